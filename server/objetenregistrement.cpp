/*
 * Loads, checks and writes one record at a time on cursors that the server's objects share,
 * leaving the table-specific part to virtual methods. A load goes through prepare, which sees that
 * the tables and the list of supplementary fields are ready, then through charge; run-time errors
 * end in piege, which keeps the text and shows it if messages are on. Supplementary values run
 * parallel to the list of field names, so the two are rebuilt together. The free functions at the
 * end list those fields and look for free codes.
 */
#include "server/objetenregistrement.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/langagemessage.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/dao/lecture.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "server/serveur.h"
#include "platform/vb/operations.h"
#include "server/serveur.h"

namespace server {

ObjetEnregistrement::ObjetEnregistrement(
    const QString& contexte, const QString& mot, const QString& codeListe, int slotsSup)
    : m_contexte(contexte)
    , m_mot(mot)
    , m_codeListe(codeListe)
    , m_slotsSup(slotsSup)
    // A new object speaks only while the server runs in debug mode.
    , m_affMessage(core::programme().ModeDebug)
{
}

bool ObjetEnregistrement::ClasseInit()
{
    // Cleared first and set again only once the tables, the field list and the values are ready,
    // so a failure on the way makes the next prepare try again.
    m_classeInitialisee = false;
    m_dernierId.clear();
    m_modeInit = ModeLecture;
    m_affMessage = true;
    m_modifie = false;
    m_clientQor = false;
    m_champsSup.clear();
    m_valeursSup.clear();
    reinitialise();
    try {
        if (!curseurOuvert()) OuvreTablesServeur();
        const QString table = tableSupplements();
        if (!table.isEmpty()) {
            m_champsSup = ListeChampsSupplement(core::base().DbDossier, table);
            // Fields beyond the object's slots are not carried.
            while (m_champsSup.size() > m_slotsSup)
                m_champsSup.removeLast();
        }
        // One empty text per listed field, so that index i means the same field in both lists
        // before a first load.
        videSupplements();
        m_classeInitialisee = true;
    } catch (const vb::Erreur& e) {
        m_classeInitialisee = false;
        if (!piegeClasseInit()) throw;
        piege(QStringLiteral("ClasseInit"), e);
    }
    return m_classeInitialisee;
}

bool ObjetEnregistrement::prepare()
{
    OublieTablesDUneAutreBase();
    // A closed cursor reruns ClasseInit even on an initialised object, which clears its change
    // mark and switches the messages back on.
    return (m_classeInitialisee && curseurOuvert()) || ClasseInit();
}

bool ObjetEnregistrement::cherche(dao::Recordset& rs, const QString& cle)
{
    rs.Seek(QStringLiteral("="), cle);
    return !rs.NoMatch();
}

bool ObjetEnregistrement::Init(QString& id, std::optional<int> mode)
{
    if (!prepare()) return false;
    // An explicit mode wins, even with an empty identifier; without one, "" gives ModeCreation and
    // "411DUPONT" gives ModeLecture.
    m_modeInit = mode.value_or(id.isEmpty() ? ModeCreation : ModeLecture);
    debuteCharge(QStringLiteral("Init"));
    try {
        // The record and its details (third party, analytic lines...) read as one.
        const dao::LectureGroupee lecture(core::base().DbDossier);
        const bool resultat = charge(id, m_modeInit);
        // A step trapped by etape does not throw, so charge can return true after one has failed;
        // the failure mark turns that into false.
        return resultat && !chargeEchouee();
    } catch (const vb::Erreur& e) {
        piege(QStringLiteral("Init"), e);
        m_dernierId = id;
        return false;
    }
}

bool ObjetEnregistrement::Existe(const QString& id)
{
    // The switch stays off after the call, so a caller that wants messages again must use
    // SetMessage.
    silencieux();
    return Init(id, ModeLecture);
}

bool ObjetEnregistrement::LitModif(const QString& id)
{
    silencieux();
    return Init(id, ModeLecture);
}

bool ObjetEnregistrement::LitCree(const QString& id)
{
    silencieux();
    return Init(id, ModeCreation);
}

void ObjetEnregistrement::silencieux()
{
    // The class initialisation a first load runs would switch the messages on again.
    prepare();
    m_affMessage = false;
}

bool ObjetEnregistrement::Ecrit()
{
    silencieux();
    return Maj() != MajRefusee;
}

QString ObjetEnregistrement::Meserreur() const
{
    return core::CrVersArobase(m_erreur);
}

QString ObjetEnregistrement::QorListeSql() const
{
    return core::SqlListe(m_codeListe);
}

vb::Variant ObjetEnregistrement::vRubSup(int i) const
{
    if (i < 0 || i >= m_valeursSup.size()) return QString();
    return m_valeursSup.at(i);
}

void ObjetEnregistrement::setRubSup(int i, const vb::Variant& valeur)
{
    if (i < 0 || i >= m_valeursSup.size()) return;
    // The kind is compared as well, so replacing the text "5" by the number 5 is stored and marks
    // the object changed even if the two compare equal.
    if (m_valeursSup.at(i).kind() == valeur.kind() && m_valeursSup.at(i) == valeur) return;
    m_valeursSup[i] = valeur;
    m_modifie = true;
}

bool ObjetEnregistrement::verifieSaisie(
    QString& code, bool nonCreation, const std::function<bool()>& controles)
{
    // An empty entry is refused without a load, a message or a blanked name.
    if (code.isEmpty()) return false;
    bool resultat = Init(code, ModeLecture);
    if (!resultat && nonCreation) messageInexistant(code);
    if (resultat) resultat = controles();
    if (!resultat) videNom();
    return resultat;
}

int ObjetEnregistrement::boite(
    const QString& texte, const QString& titre, const QString& boutons, long aide) const
{
    if (!m_affMessage) return 0;
    return core::MsgBoite(texte, titre, boutons, aide);
}

void ObjetEnregistrement::piege(const QString& membre, const vb::Erreur& e)
{
    // Context ClsPc, member Init and error 3420 give "ClsPc (Init)", an empty line, "Erreur :3420"
    // and the description on its own line. The stored text keeps its carriage returns; only the
    // copies shown or returned by Meserreur are converted.
    m_erreur = m_contexte + QStringLiteral(" (") + membre + QStringLiteral(")\r\rErreur :")
        + QString::number(e.numero()) + u'\r' + e.description();
    boite(QStringLiteral("!") + core::CrVersArobase(m_erreur), QString());
}

bool ObjetEnregistrement::refuse(const QString& texte, const QString& titre, long aide)
{
    // Kept even when the switch is off, so a silent caller can still read the reason in VErreur.
    m_erreur = texte;
    boite(QStringLiteral("!#") + texte, titre, QString(), aide);
    return false;
}

void ObjetEnregistrement::chargeSupplements(const dao::Recordset& rs)
{
    m_valeursSup.clear();
    for (const QString& nom : std::as_const(m_champsSup)) {
        const dao::Field f = rs(nom);
        const vb::Variant v = f.Value();
        // Null becomes empty text and dates become text, so the kind of a kept value no longer
        // tells the type of its field; ecritSupplements asks the field again.
        if (v.isNull())
            m_valeursSup.append(QString());
        else if (f.Type() == dao::dbDate)
            m_valeursSup.append(vb::Format(v, QStringLiteral("dd/mm/yy")));
        else if (f.Type() == dao::dbText || f.Type() == dao::dbMemo)
            m_valeursSup.append(v);
        else
            m_valeursSup.append(core::ValNum(v));
    }
}

void ObjetEnregistrement::videSupplements()
{
    m_valeursSup.clear();
    for (int i = 0; i < m_champsSup.size(); ++i)
        m_valeursSup.append(QString());
}

void ObjetEnregistrement::ecritSupplements(dao::Recordset& rs) const
{
    for (int i = 0; i < m_champsSup.size() && i < m_valeursSup.size(); ++i) {
        dao::Field f = rs(m_champsSup.at(i));
        const vb::Variant& v = m_valeursSup.at(i);
        // An empty value goes back as "" in text and memo fields but as Null elsewhere, since a
        // number or date field cannot hold an empty text.
        if (core::EstVide(v))
            f.setValue(f.Type() == dao::dbText || f.Type() == dao::dbMemo ? vb::Variant(QString())
                                                                          : vb::Variant(vb::Null));
        else
            f.setValue(v);
    }
}

QStringList ListeChampsSupplement(const dao::Database& db, const QString& table)
{
    QStringList noms;
    try {
        const dao::Fields champs = db.tableDefs()(table).fields();
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            try {
                // Reading the property is the whole test: DAO raises an error when the field lacks
                // it, and the inner catch lets the loop go on. Its value is not looked at.
                f.properties()(QStringLiteral("Supplement"));
                noms.append(f.Name());
            } catch (const vb::Erreur&) {
                // no such property: a field of the program's own
            }
        }
    } catch (const vb::Erreur&) {
    }
    return noms;
}

QString CodeSuivant(const QString& code, int taille)
{
    int debut = code.size();
    // Walks back over the trailing digits: "CLI099" stops at 3 and leaves "099", which becomes 100
    // and gives "CLI100".
    while (debut > 0 && code.at(debut - 1).isDigit())
        --debut;
    if (debut == code.size()) return {};
    const QString chiffres = code.mid(debut);
    QString suivant = QString::number(chiffres.toULongLong() + 1);
    // Pads only a number that came out shorter: "007" gives 8, then "008". "99" gives "100", which
    // the size test below refuses when taille is 2.
    if (suivant.size() < chiffres.size()) suivant = suivant.rightJustified(chiffres.size(), u'0');
    const QString resultat = code.left(debut) + suivant;
    return resultat.size() > taille ? QString() : resultat;
}

QString CodeLibreSuivant(
    dao::Recordset& rs, const QString& champ, int taille, const QString& apres, bool afficher)
{
    const QString indexAvant = rs.Index();
    // Seek works on the current index, so it is set before the first search; the index bears the
    // field's name.
    rs.setIndex(champ);
    // Without a code to start after, the first code of the field ("00001") unless it is taken.
    QString code = apres;
    QString resultat;
    if (code.isEmpty()) {
        code = QString(taille - 1, u'0') + u'1';
        rs.Seek(QStringLiteral("="), code);
        if (rs.NoMatch()) resultat = code;
    }
    // Bounded: a run of taken codes longer than this is not a free code worth finding.
    for (int essai = 0; resultat.isEmpty() && essai < 100000; ++essai) {
        code = CodeSuivant(code, taille);
        if (code.isEmpty()) break;
        rs.Seek(QStringLiteral("="), code);
        if (rs.NoMatch()) resultat = code;
    }
    // Only the index is put back. The searches have moved the cursor, so callers cannot count on
    // still being on their record.
    if (!indexAvant.isEmpty()) rs.setIndex(indexAvant);
    if (resultat.isEmpty() && afficher) {
        core::MsgBoite(apres.isEmpty()
                ? QStringLiteral("i#Impossible de déterminer le premier@code libre.")
                : QStringLiteral("i#Impossible de déterminer le premier@code qui suit '") + apres
                    + QStringLiteral("'."),
            QStringLiteral("Premier code disponible"));
    }
    return resultat;
}

QString texteChamp(const dao::Recordset& rs, const QString& champ)
{
    const vb::Variant v = rs(champ).Value();
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
}

} // namespace server
