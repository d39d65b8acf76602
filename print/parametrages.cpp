/*
 * Manages the numbered parameter sets of one edition code, between the caller's actions and the
 * calls that read and write models in the table Param. Creating, copying and importing differ only
 * in where the model comes from: each ends in stocke, which takes the first free number and writes
 * the record. The sets are read again from the table at each call, so nothing is cached between
 * two calls. Refusals are shown here as messages, and the caller only gets 0, false or an empty
 * text.
 */
#include "print/parametrages.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "platform/win/chemins.h"
#include "print/impression.h"
#include "print/modelesource.h"
#include "print/paramrub.h"
#include "print/script.h"

#include <QFile>
#include <QFileInfo>

namespace print {

namespace {

    const QString kTitre = QStringLiteral("Paramétrages des éditions");

    void refuseParametrage(const QString& message)
    {
        core::MsgBoite(QStringLiteral("!#") + message, kTitre);
    }

} // namespace

// The menu is a block of TailleMenuRubriques bytes at the start of the file, with codes separated
// by tabs. For example "A", tab, tab, "B " gives A and B. Order and duplicates are kept, and a
// failed seek gives an empty list.
QStringList LitMenuRubriques(QIODevice& fichier)
{
    if (!fichier.seek(0)) return {};
    const QByteArray menu = fichier.read(TailleMenuRubriques);
    QStringList codes;
    for (const QByteArray& ligne : menu.split('\t')) {
        const QString code = codepage::fromCp1252(ligne).trimmed();
        if (!code.isEmpty()) codes << code;
    }
    return codes;
}

QStringList EditionsDuMenu()
{
    // The folder and the file name are joined as they are, so the separator must already be in one
    // of them.
    QFile f(win::cheminLinux(core::programme().RepDonnees + FichierParamRub()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return LitMenuRubriques(f);
}

// Only a reference to the database is kept, so it must outlive this object. The code is normalised
// once here, and every later search uses that form.
ParametragesEdition::ParametragesEdition(dao::Database& db, const QString& code)
    : m_db(db)
    , m_code(code.trimmed().toUpper())
{
}

// Walks the index TypNum, whose order is code then number. The list therefore comes out in
// ascending number, which NumeroLibre depends on.
QList<Parametrage> ParametragesEdition::Liste() const
{
    QList<Parametrage> liste;
    dao::Recordset rs = core::OuvreRecordsetTable(m_db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
    // -32768 is the lowest value a dbInteger field holds, so the search starts before any number
    // the code can have, negative ones included.
    if (core::ChercheCle(rs, QStringLiteral(">="), { vb::Variant(m_code), vb::Variant(-32768) })) {
        for (; !rs.Eof(); rs.MoveNext()) {
            // The search may land on a later code when this one has no set. The test then ends the
            // loop at the first record and the list stays empty.
            if (vb::CStr(rs(QStringLiteral("TypParam")).Value()).trimmed().compare(m_code, Qt::CaseInsensitive) != 0) break;
            Parametrage p;
            p.numero = int(vb::CLng(rs(QStringLiteral("NumParam")).Value()));
            p.nom = vb::CStr(core::ValeurChamp(rs, QStringLiteral("NomParam")));
            liste << p;
        }
    }
    rs.Close();
    return liste;
}

// Advances the candidate over the sorted numbers until a gap appears. With 0, 1, 2 and 4, the 0 is
// skipped, 1 and 2 move the candidate to 3, and 4 stops the loop: the answer is 3. Numbers below 1
// are never proposed.
int ParametragesEdition::NumeroLibre() const
{
    int attendu = 1;
    for (const Parametrage& p : Liste()) {
        if (p.numero < attendu) continue;
        if (p.numero > attendu) break;
        ++attendu;
    }
    // When 1 to 32767 are all taken the candidate has reached 32768, which the field NumParam
    // cannot hold.
    return attendu <= NumeroMaxParametrage ? attendu : 0;
}

// Callers must store propre, not nom: the length is checked on the trimmed text. The limit matches
// the 50 characters of the field NomParam.
bool ParametragesEdition::nomValide(const QString& nom, QString& propre) const
{
    propre = nom.trimmed();
    if (propre.isEmpty()) {
        refuseParametrage(QStringLiteral("Le nom du paramétrage doit être renseigné."));
        return false;
    }
    if (propre.size() > LongueurMaxNomParametrage) {
        refuseParametrage(QStringLiteral("Le nom du paramétrage ne peut dépasser %1 caractères.")
                              .arg(LongueurMaxNomParametrage));
        return false;
    }
    return true;
}

// The name is not checked here, so callers prepare it first. Any number other than the one asked
// for counts as a failed write and gives 0.
int ParametragesEdition::stocke(const QString& nom, const ModeleEdition& modele)
{
    const int numero = NumeroLibre();
    if (numero == 0) {
        refuseParametrage(QStringLiteral("L'édition %1 a déjà tous ses numéros de paramétrage.").arg(m_code));
        return 0;
    }
    return EnregistreModele(m_db, m_code, numero, nom, modele) == numero ? numero : 0;
}

int ParametragesEdition::Cree(const QString& nom)
{
    QString propre;
    if (!nomValide(nom, propre)) return 0;
    ModeleEdition modele;
    bool trouve = false;
    // The flag trouve separates a missing template, reported here, from a template that was found
    // but could not be read, for which no message is added.
    if (!LitModele(m_db, TypeModeleStandard, 0, modele, &trouve)) {
        if (!trouve)
            refuseParametrage(QStringLiteral(
                "Le paramétrage modèle n'existe pas.@Veuillez effectuer une réorganisation de la société."));
        return 0;
    }
    EditionRubriques e;
    if (ChargeRubriques(m_code, e)) {
        // A blank script in the rubric settings leaves the template's script in place, whereas the
        // orientation is taken whenever the settings load.
        if (!e.script.trimmed().isEmpty()) modele.script = e.script;
        modele.paysage = e.paysage;
    }
    return stocke(propre, modele);
}

int ParametragesEdition::Copie(int numero, const QString& nom)
{
    QString propre;
    if (!nomValide(nom, propre)) return 0;
    ModeleEdition modele;
    bool trouve = false;
    if (!LitModele(m_db, m_code, numero, modele, &trouve)) {
        if (!trouve) refuseParametrage(QStringLiteral("Le numéro de paramétrage n'existe pas."));
        return 0;
    }
    return stocke(propre, modele);
}

// Changes only the field NomParam of the existing record, so the number and the model data stay as
// they are.
bool ParametragesEdition::Renomme(int numero, const QString& nom)
{
    QString propre;
    if (!nomValide(nom, propre)) return false;
    dao::Recordset rs = core::OuvreRecordsetTable(m_db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
    // Optimistic locking: the record is held only while the update is written, not from Edit
    // onwards.
    rs.setLockEdits(false);
    bool fait = false;
    if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(m_code), vb::Variant(numero) })) {
        rs.Edit();
        rs(QStringLiteral("NomParam")) = vb::Variant(propre);
        fait = core::MajEnregistrement(rs) == 0;
    } else {
        refuseParametrage(QStringLiteral("Le numéro de paramétrage n'existe pas."));
    }
    rs.Close();
    return fait;
}

bool ParametragesEdition::Supprime(int numero)
{
    if (core::MsgBoite(QStringLiteral("?#Supprimer le paramétrage n° %1 de l'édition %2 ?").arg(numero).arg(m_code), kTitre,
            QStringLiteral("&Oui;-+&Non"))
        != 1)
        return false;
    return SupprimeModele(m_db, m_code, numero);
}

// An empty text means either an empty script or a set that could not be read.
QString ParametragesEdition::Script(int numero) const
{
    ModeleEdition modele;
    if (!LitModele(m_db, m_code, numero, modele)) return {};
    return codepage::fromCp1252(modele.script);
}

QString ParametragesEdition::ScriptEssai(const ModeleEdition& modele)
{
    QString script;
    for (const BlocModele& b : modele.blocs) {
        const QString nom = codepage::fromCp1252(b.nom).trimmed();
        // Quotes inside a name are doubled so that it stays one string literal: the block Pied "A"
        // gives Imprimer "Pied ""A""". Blocks with a blank name get no line, since the script
        // calls blocks by name.
        if (!nom.isEmpty()) script += QStringLiteral("Imprimer \"") + QString(nom).replace(u'"', QLatin1String("\"\"")) + QStringLiteral("\"\n");
    }
    return script;
}

bool ParametragesEdition::Essai(int numero, const QString& sortie)
{
    ModeleEdition modele;
    QString nom;
    for (const Parametrage& p : Liste())
        if (p.numero == numero) nom = p.nom;
    if (!LitModele(m_db, m_code, numero, modele)) return false;
    TravailImpression t;
    t.TypeEdition = m_code;
    t.NumEdition = numero;
    t.Titre = QStringLiteral("Essai : ") + (nom.isEmpty() ? m_code : nom);
    t.Essai = true;
    t.ModeSortie = sortie;
    t.Script = ScriptEssai(modele);
    if (t.Script.isEmpty()) {
        refuseParametrage(QStringLiteral("Ce paramétrage n'a aucun bloc à imprimer."));
        return false;
    }
    return moteurImpression().ImprimeEdition(t);
}

// The script is compiled and the result dropped; nothing is run. Only vb::Erreur is turned into a
// message, any other exception goes through to the caller.
QString ParametragesEdition::VerifieScript(const QString& script, int* ligne)
{
    if (ligne) *ligne = 0;
    try {
        script::Compile(script);
    } catch (const vb::Erreur& e) {
        const int l = script::LigneErreur(e);
        if (ligne) *ligne = l;
        return l > 0 ? QStringLiteral("Erreur %1 dans le script, ligne %2 :@%3").arg(e.numero()).arg(l).arg(e.description())
                     : QStringLiteral("Erreur %1 dans le script :@%2").arg(e.numero()).arg(e.description());
    }
    return {};
}

// The whole model is read and written back with only its script replaced, so the blocks are kept.
// A script that does not compile is refused before the table is touched.
bool ParametragesEdition::EnregistreScript(int numero, const QString& script)
{
    const QString erreur = VerifieScript(script);
    if (!erreur.isEmpty()) {
        refuseParametrage(erreur);
        return false;
    }
    ModeleEdition modele;
    if (!LitModele(m_db, m_code, numero, modele)) return false;
    QString normalise = script;
    // Existing CR LF pairs are first reduced to LF, otherwise the second replacement would turn
    // them into CR CR LF. Mixed line ends all come out as CR LF.
    normalise.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\n', QLatin1String("\r\n"));
    modele.script = codepage::toCp1252(normalise);
    // Converting back and comparing detects characters that code page 1252 lacks, which would
    // otherwise be altered in the stored script.
    if (codepage::fromCp1252(modele.script) != normalise) {
        refuseParametrage(
            QStringLiteral("Le script contient des caractères qu'une édition ne peut pas garder."));
        return false;
    }
    // The write takes the name along with the model, so the current one is looked up to be written
    // back unchanged.
    QString nom;
    for (const Parametrage& p : Liste())
        if (p.numero == numero) nom = p.nom;
    return EnregistreModele(m_db, m_code, numero, nom, modele) == numero;
}

bool ParametragesEdition::Exporte(int numero, const QString& dossier, QString& chemin)
{
    SourceModele s;
    s.type = m_code;
    s.numero = numero;
    bool trouve = false;
    if (!LitModele(m_db, m_code, numero, s.modele, &trouve)) {
        if (!trouve)
            refuseParametrage(
                QStringLiteral("Le paramétrage courant a été supprimé !@Impossible d'effectuer l'export."));
        return false;
    }
    for (const Parametrage& p : Liste())
        if (p.numero == numero) s.nom = p.nom;
    QString erreur;
    if (!EcritFichierSourceModele(dossier, s, chemin, erreur)) {
        refuseParametrage(QStringLiteral("Problème durant l'export :@%1").arg(erreur));
        return false;
    }
    return true;
}

// Nothing is stored until the file has been read, its edition code matches and its scripts are
// verified. The number in the file is ignored, so an import does not replace an existing set.
int ParametragesEdition::Importe(const QString& fichier)
{
    SourceModele s;
    QString erreur;
    if (!LitFichierSourceModele(fichier, s, erreur)) {
        refuseParametrage(QStringLiteral("Ce paramétrage n'est pas un fichier valide !@%1").arg(erreur));
        return 0;
    }
    if (s.type.compare(m_code, Qt::CaseInsensitive) != 0) {
        refuseParametrage(QStringLiteral("Ce paramétrage est celui de l'édition %1,@pas de l'édition %2.")
                              .arg(s.type, m_code));
        return 0;
    }
    const QString verification = VerifieScriptsModele(s.modele, erreur) ? QString() : erreur;
    if (!verification.isEmpty()) {
        refuseParametrage(
            QStringLiteral("Ce paramétrage n'est pas un fichier valide !@%1").arg(verification));
        return 0;
    }
    // Unlike a typed name, the name from the file is cut to 50 characters rather than refused.
    return stocke(s.nom.trimmed().left(LongueurMaxNomParametrage), s.modele);
}

void declareStructureParam(core::schema::Registre& r)
{
    using namespace core::schema;
    Table param(QStringLiteral("Param"), QStringLiteral("print"));
    param.champs = {
        texte(QStringLiteral("TypParam"), 20).obligatoire(),
        champ(QStringLiteral("NumParam"), dao::dbInteger),
        texte(QStringLiteral("NomParam"), 50).videPermis(),
        texte(QStringLiteral("Version"), 20).videPermis(),
        champ(QStringLiteral("Data"), dao::dbLongBinary),
        champ(QStringLiteral("Modifiable"), dao::dbBoolean).parDefaut(QStringLiteral("0")),
    };
    // Liste and Renomme open the table on this index by name, and their search keys follow its
    // field order.
    param.index = { indexSur(QStringLiteral("TypNum"), QStringLiteral("TypParam;NumParam"), true, true) };
    r.declare(BaseEditions, param);
}

} // namespace print
