/*
 * Copies chosen kinds of settings (accounts, journals, vouchers, print parameters, rights,
 * preferences) into the current company, either from the standard base or from another company.
 * Charge takes the option and builds the list of kinds, bascule switches a kind between adding and
 * replacing, Valide checks, confirms and runs the copy, and Decharge gives the option back. Valide
 * opens the source with ouvreSource, hands each selected kind to copieGenre in list order, then
 * closes the source. The table kinds all pass through copieTable, steered by a Regles that names
 * the key, the skipped fields and an optional filter. The source bases are opened read-only and
 * held in members, which fermeSource resets.
 */
#include "company/copiedonnees.h"

#include "company/preferences.h"
#include "company/societes.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <functional>

namespace company {

namespace {

    // These two words are only shown in the list; the choice itself is held by the remplacer flag
    // of the element.
    const QString MotAjouter = QStringLiteral("Ajouter");
    const QString MotRemplacer = QStringLiteral("Remplacer");

    bool tableExiste(const dao::Database& db, const QString& table)
    {
        return !db.isNothing() && db.tableDefs().contains(table);
    }

    // The fields of an index of a table, in order; empty when the index is missing.
    QStringList champsIndex(const dao::Database& db, const QString& table, const QString& index)
    {
        // The table has to exist before this is called, because its definition is fetched by name
        // without a test. The order of the fields is that of the index.
        QStringList champs;
        const dao::Indexes indexes = db.tableDefs()(table).indexes();
        for (int i = 0; i < indexes.Count(); ++i) {
            const dao::Index x = indexes(i);
            if (x.Name().compare(index, Qt::CaseInsensitive) != 0) continue;
            const dao::Fields f = x.fields();
            for (int j = 0; j < f.Count(); ++j)
                champs << f(j).Name();
        }
        return champs;
    }

    using Valeurs = QHash<QString, vb::Variant>; // by the destination's field name, upper case

    // How one table is copied: its key, the fields the source does not give, and what may change
    // or refuse a record on its way (false leaves it out).
    struct Regles
    {
        Regles(QString t, QStringList c, QStringList i = {})
            : table(std::move(t))
            , cle(std::move(c))
            , ignores(std::move(i))
        {
        }
        QString table;
        QStringList cle;
        QStringList ignores;
        std::function<bool(Valeurs&)> ajuste;
        // Another name the source may give a field ("Commentaire" was once "Comment").
        QHash<QString, QString> ancienNom;
    };

    // Builds the WHERE text that finds the destination record with the same key. A null, empty or
    // absent value becomes "Is Null", because in SQL a comparison "= Null" is never true: the
    // record would not be found and each run would add it again. With the key TypParam and
    // NumParam and a null NumParam, the text ends in "AND [NumParam] Is Null". The key list must
    // not be empty, or the WHERE would have no condition.
    QString conditionCle(const QStringList& cle, const Valeurs& v)
    {
        QStringList conditions;
        for (const QString& k : cle) {
            const vb::Variant valeur = v.value(k.toUpper());
            conditions << (valeur.isNull() || valeur.isEmpty()
                    ? QStringLiteral("[%1] Is Null").arg(k)
                    : QStringLiteral("[%1] = %2").arg(k, jetsql::sqlValeur(valeur)));
        }
        return conditions.join(QStringLiteral(" AND "));
    }

    // Copies the source's records into the destination's table; the number written. A table
    // missing on either side copies nothing.
    int copieTable(const dao::Database& source, dao::Database& destination, const Regles& r, bool remplacer)
    {
        if (!tableExiste(source, r.table) || !tableExiste(destination, r.table)) return 0;
        const dao::Fields champsSource = source.tableDefs()(r.table).fields();
        const dao::Fields champsDestination = destination.tableDefs()(r.table).fields();
        QStringList copies; // destination names
        QHash<QString, QString> nomSource;
        QSet<QString> sansTexteVide; // fields where an empty text is written as Null
        // The destination decides which fields are copied: a field known only to the source is
        // dropped, and one known only to the destination is left out of the copy, so a new record
        // gets its default and a replaced one keeps its value.
        for (int i = 0; i < champsDestination.Count(); ++i) {
            const dao::Field f = champsDestination(i);
            // Counter fields are numbered by the database engine, so the source's number is not
            // carried over.
            if (f.Attributes() & dao::dbAutoIncrField) continue;
            if (r.ignores.contains(f.Name(), Qt::CaseInsensitive)) continue;
            QString nom = f.Name();
            if (!champsSource.contains(nom)) {
                // The former name is tried only when the current one is absent from the source;
                // nomSource then remembers under which name to read the value.
                nom = r.ancienNom.value(f.Name().toUpper());
                if (nom.isEmpty() || !champsSource.contains(nom)) continue;
            }
            copies << f.Name();
            nomSource.insert(f.Name().toUpper(), nom);
            // Such a field refuses an empty text but accepts Null, so the empty text has to be
            // turned into Null before the write. A required field is left out of the set, since
            // Null would be refused there too.
            if ((f.Type() == dao::dbText || f.Type() == dao::dbMemo) && !f.AllowZeroLength() && !f.Required()) sansTexteVide.insert(f.Name().toUpper());
        }
        int ecrits = 0;
        dao::Database src = source;
        dao::Recordset rs = src.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(r.table), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            Valeurs v;
            for (const QString& c : copies)
                v.insert(c.toUpper(), rs(nomSource.value(c.toUpper())).Value());
            // The adjustment comes before the empty texts are turned into Null, because garde
            // blanks a value by writing an empty text. It also comes before the key lookup, so the
            // lookup uses the values as they will be stored.
            if (r.ajuste && !r.ajuste(v)) continue;
            for (const QString& c : sansTexteVide)
                if (v.value(c).isString() && vb::CStr(v.value(c)).isEmpty()) v.insert(c, vb::Null);
            // The destination is searched again for each source record, so records written earlier
            // in this loop are found too. If two source records share a key, the first one stays
            // when adding and the last one wins when replacing.
            dao::Recordset d = destination.OpenRecordset(
                QStringLiteral("SELECT * FROM [%1] WHERE %2").arg(r.table, conditionCle(r.cle, v)), dao::dbOpenDynaset);
            const bool nouveau = d.Eof();
            if (nouveau || remplacer) {
                if (nouveau) d.AddNew();
                else d.Edit();
                // Key fields are written on a new record only; on an existing one the lookup has
                // just matched them. When adding, an existing record is neither changed nor
                // counted.
                for (const QString& c : copies)
                    if (nouveau || !r.cle.contains(c, Qt::CaseInsensitive)) d(c).setValue(v.value(c.toUpper()));
                d.Update();
                ++ecrits;
            }
            d.Close();
        }
        rs.Close();
        return ecrits;
    }

    // A table missing from the base counts as a value not found, so garde then empties the field
    // and presente refuses the record.
    bool valeurExiste(
        dao::Database& db, const QString& table, const QString& champ, const vb::Variant& valeur)
    {
        if (!tableExiste(db, table)) return false;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE [%1] = %3").arg(champ, table, jetsql::sqlValeur(valeur)),
            dao::dbOpenSnapshot);
        const bool trouve = !rs.Eof();
        rs.Close();
        return trouve;
    }

    // A value naming a record of the destination stays when the record is there; else empty.
    void garde(dao::Database& db, Valeurs& v, const QString& champ, const QString& table, const QString& cle)
    {
        const vb::Variant valeur = v.value(champ.toUpper());
        if (valeur.isNull() || valeur.isEmpty() || vb::CStr(valeur).isEmpty()) return;
        if (!valeurExiste(db, table, cle, valeur)) v.insert(champ.toUpper(), QString());
    }

    // The strict counterpart of garde: a null or unknown value answers false, which the callers
    // use to leave the whole record out.
    bool presente(dao::Database& db, const Valeurs& v, const QString& champ, const QString& table, const QString& cle)
    {
        const vb::Variant valeur = v.value(champ.toUpper());
        return !valeur.isNull() && !valeur.isEmpty() && valeurExiste(db, table, cle, valeur);
    }

    // Fields of an account that belong to the company holding it, such as its debit and credit
    // totals. Skipping them leaves a replaced account with its own totals and starts a new one
    // with the table's defaults.
    const QStringList TotauxComptes { QStringLiteral("DebitN"), QStringLiteral("Debitn1"), QStringLiteral("DebitP1"),
        QStringLiteral("DebitP2"), QStringLiteral("CreditN"), QStringLiteral("Creditn1"), QStringLiteral("CreditP1"),
        QStringLiteral("CreditP2"), QStringLiteral("DateCreation"), QStringLiteral("DateDerModif") };
    // The same for a journal: its totals, last closed month and voucher number follow the
    // company's own entries, so the source's values would contradict them.
    const QStringList TotauxJournaux { QStringLiteral("TotDebN"), QStringLiteral("TotDebN1"), QStringLiteral("TotCredN"),
        QStringLiteral("TotCredN1"), QStringLiteral("DernMoisClot"), QStringLiteral("NumPiece"),
        QStringLiteral("DateDerModif") };

} // namespace

QString LibelleProgression(GenreCopie genre)
{
    switch (genre) {
    case GenreCopie::PostesAnalytiques: return QStringLiteral("Postes analytiques");
    case GenreCopie::PlanComptable: return QStringLiteral("Plan Comptable");
    case GenreCopie::Journaux: return QStringLiteral("Journaux");
    case GenreCopie::PiecesAutomatiques: return QStringLiteral("Pièces automatiques");
    case GenreCopie::LibellesAutomatiques: return QStringLiteral("Libellés automatiques");
    case GenreCopie::ParametrageEditions: return QStringLiteral("Paramétrage des éditions");
    case GenreCopie::Exports: return QStringLiteral("Exports");
    case GenreCopie::Imports: return QStringLiteral("Imports");
    case GenreCopie::Droits: return QStringLiteral("Droits");
    case GenreCopie::Preferences: return QStringLiteral("Préférences");
    }
    return {};
}

// A mode other than CopieDossier falls back to the standard copy, so the other methods only have
// two cases to tell apart.
CopieDonnees::CopieDonnees(int mode)
    : m_mode(mode == CopieDossier ? CopieDossier : CopieStandard)
{
}

CopieDonnees::~CopieDonnees()
{
    fermeSource();
}

QString CopieDonnees::legende() const
{
    return m_mode == CopieDossier ? QStringLiteral("Copie de données (dossier)") : QStringLiteral("Copie de données (standard)");
}

int CopieDonnees::aide() const
{
    return m_mode == CopieDossier ? 144 : 143;
}

// Must succeed before the list is used: when the option is refused the list stays empty and false
// is returned. The option taken here is held until Decharge.
bool CopieDonnees::Charge()
{
    m_elements.clear();
    m_optionPrise = VerifAccesPoste(OptionCopieDonnees, QStringLiteral("-1"));
    if (!m_optionPrise) return false;
    // The preference sets only the starting choice: "A", in either case and with spaces around it,
    // starts the kinds on adding; another value starts them on replacing.
    m_defautAjouter = GetPref(QStringLiteral("COPDON")).trimmed().toUpper() == QLatin1String("A");
    m_avecEcritures = false;
    dao::Database& db = core::base().DbDossier;
    if (tableExiste(db, QStringLiteral("Ecritures"))) {
        // One record is enough to know that the company has entries. The answer is read once here
        // and used again by copieGenre.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM Ecritures"), dao::dbOpenSnapshot);
        m_avecEcritures = !rs.Eof();
        rs.Close();
    }
    // A kind that depends on entries is locked on adding as soon as the company has some, whatever
    // the preference says. With entries present and a preference other than "A", the chart of
    // accounts starts on adding and locked, while the exports start on replacing.
    auto element = [&](GenreCopie g, const char* libelle, bool selonEcritures) {
        ElementCopie e { g, QString::fromUtf8(libelle) };
        e.verrouille = selonEcritures && m_avecEcritures;
        e.remplacer = !e.verrouille && !m_defautAjouter;
        m_elements << e;
    };
    // Preferences are a whole file rather than records, so there is nothing to merge; they start
    // on replacing without regard to the preference, and copieGenre does not look at the flag for
    // them.
    auto preferences = [&](const char* libelle) {
        ElementCopie e { GenreCopie::Preferences, QString::fromUtf8(libelle) };
        e.remplacer = true;
        m_elements << e;
    };
    if (m_mode == CopieStandard) {
        element(GenreCopie::PlanComptable, "Plan comptable", true);
        element(GenreCopie::PiecesAutomatiques, "Pièces automatiques", false);
        element(GenreCopie::ParametrageEditions, "Paramétrage des éditions", false);
        element(GenreCopie::Exports, "Export de données", false);
        preferences("Préférences");
    } else {
        // The order of the list is the order of the copy, and it matters. Account splits are kept
        // only for posts already in the company, journals keep only known accounts, and vouchers
        // need their journal. Moving a kind ahead of the one it refers to would lose those
        // references when both are copied together.
        element(GenreCopie::PostesAnalytiques, "Postes analytiques", true);
        element(GenreCopie::PlanComptable, "Plan comptable", true);
        element(GenreCopie::Journaux, "Journaux", true);
        element(GenreCopie::PiecesAutomatiques, "Pieces automatiques", false);
        element(GenreCopie::LibellesAutomatiques, "Libellés automatiques", false);
        element(GenreCopie::ParametrageEditions, "Paramétrages des éditions", false);
        element(GenreCopie::Exports, "Export de données", false);
        element(GenreCopie::Imports, "Import de données", false);
        element(GenreCopie::Droits, "Gestion des droits", false);
        preferences("Préférences");
    }
    return true;
}

// Needed after a Charge that succeeded, since the destructor closes the source but does not
// release the option. A second call releases nothing more.
void CopieDonnees::Decharge()
{
    fermeSource();
    if (m_optionPrise) LibereOption(OptionCopieDonnees);
    m_optionPrise = false;
}

// Labels are padded to the longest one plus two, so that the second column lines up. In the
// standard list the longest, "Paramétrage des éditions", has 24 characters, so "Plan comptable"
// with 14 receives 12 spaces before the tab. The index must be within the list.
QString CopieDonnees::texteElement(int index) const
{
    qsizetype largeur = 0;
    for (const ElementCopie& e : m_elements)
        largeur = std::max(largeur, e.libelle.size());
    const ElementCopie& e = m_elements.at(index);
    return e.libelle.leftJustified(largeur + 2, u' ') + u'\t' + (e.remplacer ? MotRemplacer : MotAjouter);
}

// False tells the caller that nothing changed, either because the index is out of the list or
// because the element is locked.
bool CopieDonnees::bascule(int index)
{
    if (index < 0 || index >= m_elements.size() || m_elements.at(index).verrouille) return false;
    m_elements[index].remplacer = !m_elements.at(index).remplacer;
    return true;
}

// The code is the first eight characters of the first column, without its padding: "SOC1", spaces,
// a tab and a label give "SOC1". An empty entry gives an empty code, which Valide refuses.
QString CopieDonnees::CodeDeLEntree(const QString& entree)
{
    return entree.section(u'\t', 0, 0).left(8).trimmed();
}

// Works in two stages. Up to the opening of the source nothing has been written, so a refusal or
// an error there answers Refusee. From the copy on, an error or a stop answers Interrompue, and
// the kinds already finished stay copied.
CopieDonnees::Issue CopieDonnees::Valide(const QString& entreeSource, bool listeVide, ProgressionCopie& progression)
{
    QString code;
    try {
        if (m_mode == CopieDossier) {
            if (listeVide) {
                core::MsgBoite(QStringLiteral("!#Aucun dossier à copier n'a été trouvé"), legende());
                return Issue::Refusee;
            }
            code = CodeDeLEntree(entreeSource);
            if (code.isEmpty()) {
                core::MsgBoite(QStringLiteral("!#Sélectionnez un dossier émetteur"), legende());
                return Issue::Refusee;
            }
        }
        bool une = false;
        for (const ElementCopie& e : m_elements)
            une = une || e.selectionne;
        if (!une) {
            core::MsgBoite(QStringLiteral("!#Vous devez sélectionner au moins une table !"), QStringLiteral("Attention"));
            return Issue::SansSelection;
        }
        const QString courant = core::dossier().CodeDossier;
        const QString question = m_mode == CopieDossier
            ? QStringLiteral("?#Confirmez-vous la copie des données du dossier %1@ sur le dossier courant %2 ?").arg(code, courant)
            : QStringLiteral("?#Confirmez-vous la copie des données standard @ sur le dossier courant %1 ?").arg(courant);
        // 1 is the first button, Oui; another answer gives up before the source is opened.
        if (core::MsgBoite(question, QStringLiteral("Confirmation"), QStringLiteral("&Oui;+-&Non")) != 1) return Issue::Refusee;
        if (!ouvreSource(code)) return Issue::Refusee;
    } catch (const vb::Erreur&) {
        core::GereErreur(legende() + QStringLiteral(" (TO)"));
        fermeSource();
        return Issue::Refusee;
    }

    bool interrompue = false;
    try {
        core::SablierEcran sablier;
        int etapes = 0;
        for (const ElementCopie& e : m_elements)
            if (e.selectionne) ++etapes;
        // Only the selected elements are counted, so that the total matches the number of calls to
        // Etape in the loop below.
        progression.Debut(etapes);
        for (ElementCopie& e : m_elements) {
            if (!e.selectionne) continue;
            progression.Etape(LibelleProgression(e.genre));
            copieGenre(e);
            // The stop is looked at between two kinds, never inside one, so a kind is not cut in
            // the middle by the user.
            if (progression.Interrompue()) {
                interrompue = true;
                break;
            }
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(legende() + QStringLiteral(" (CD)"));
        interrompue = true;
    }
    // Reached after a normal end, a stop and an error alike, so the source is closed and the
    // progress ended before the final message waits for the user.
    fermeSource();
    progression.Fin();
    core::MsgBoite(interrompue ? QStringLiteral("i#Procédure interrompue.") : QStringLiteral("i#Procédure terminée."), legende());
    return interrompue ? Issue::Interrompue : Issue::Terminee;
}

// Leaves the members ready for copieGenre: m_base, m_baseParam when there is one, the source
// folder and m_maitre. False means the user has already been told or has declined the login. In
// standard mode the code is empty and is not used to find the base.
bool CopieDonnees::ouvreSource(const QString& code)
{
    fermeSource();
    const QString donnees = win::cheminLinux(core::programme().RepDonnees);
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    if (m_mode == CopieStandard) {
        m_dossierSource = donnees;
        const QString standard = win::cheminLinux(core::programme().RepDonnees + QStringLiteral("STANDARD.MDB"));
        if (!QFileInfo::exists(standard)) {
            core::MsgBoite(QStringLiteral("!#La base standard STANDARD.MDB est introuvable."), legende());
            return false;
        }
        // The last two arguments open the base shared and read-only.
        m_base = ws.OpenDatabase(standard, false, true);
        // No login takes place on the standard base, so nobody counts as master there; the
        // standard list does not offer the rights either.
        m_maitre = false;
    } else {
        const QString dossier = win::cheminLinux(core::programme().RepDonnees + code);
        if (!QFileInfo(dossier).isDir()) {
            core::MsgBoite(QStringLiteral("!#Le dossier %1 a été supprimé !").arg(code), QStringLiteral("Utilitaires"));
            return false;
        }
        m_dossierSource = dossier;
        m_base = ws.OpenDatabase(win::cheminLinux(core::programme().RepDonnees + code + QStringLiteral("\\Vurezo.mdb")), false, true);
        // The other company's login: nothing is taken from it without.
        DemandeConnexionSource connexion;
        // The window receives the base already opened, as the login is checked against the source
        // company. That is why a refusal has to close it again.
        connexion.base = m_base;
        core::ecran().OuvreFenetre(connexion, core::OuvertureModale);
        if (!connexion.accepte) {
            fermeSource();
            return false;
        }
        m_maitre = connexion.maitre;
    }
    m_source = code;
    const QString prm = m_dossierSource + QStringLiteral("/PrmEdt.mdb");
    const QString prmTrouve = win::cheminLinux(win::cheminWindows(prm));
    // The print parameters base is optional. Without it m_baseParam stays unset, and copying the
    // print settings writes nothing.
    if (QFileInfo::exists(prmTrouve)) m_baseParam = ws.OpenDatabase(prmTrouve, false, true);
    return true;
}

// Can be called at any time and more than once, as each base is reset after closing. Close errors
// are swallowed because the destructor calls this too, and an exception leaving a destructor would
// end the program.
void CopieDonnees::fermeSource()
{
    for (dao::Database* db : { &m_base, &m_baseParam }) {
        if (db->isNothing()) continue;
        try {
            db->Close();
        } catch (const vb::Erreur&) {
        }
        *db = dao::Database();
    }
}

// Copies one kind. Preferences are handled first as a file, outside the transaction; then come the
// refusals and questions, and only after them the transaction in which the tables are written.
// False means that the kind was refused or not completed.
bool CopieDonnees::copieGenre(ElementCopie& e)
{
    dao::Database& dst = core::base().DbDossier;
    bool remplacer = e.remplacer;
    if (e.genre == GenreCopie::Preferences) {
        // The source's file replaces the company's; without one the company goes back to the
        // default preferences.
        const QString cible = win::cheminLinux(MagasinPreferences::cheminFichier());
        // In standard mode the path stays empty, which leads straight to the removal of the
        // company's own file.
        const QString source = m_mode == CopieDossier ? win::cheminLinux(win::cheminWindows(m_dossierSource + QStringLiteral("/StePref.Dat"))) : QString();
        if (!source.isEmpty() && QFileInfo(source).isFile()) {
            QFile lu(source);
            // QSaveFile writes to a temporary file and puts it in place at commit, so a failed
            // copy leaves the company's present preferences as they were.
            QSaveFile ecrit(cible);
            if (!lu.open(QIODevice::ReadOnly) || !ecrit.open(QIODevice::WriteOnly)) return false;
            ecrit.write(lu.readAll());
            return ecrit.commit();
        }
        // Having no file to remove already is the wanted state, hence true.
        return !QFileInfo::exists(cible) || QFile::remove(cible);
    }
    if (e.genre == GenreCopie::Droits && !m_maitre) {
        core::MsgBoite(QStringLiteral("!#Vous n'avez pas les droits nécessaires@ pour copier la gestion des droits."),
            QStringLiteral("Copie refusée"));
        return false;
    }
    // A locked element cannot be switched by bascule, so this guards the case where replacing was
    // set by other means. Replacing would overwrite records the entries rely on; the user may go
    // on by adding or give up the kind. Only the local flag changes, so the list keeps its
    // setting.
    if (remplacer && m_avecEcritures && (e.genre == GenreCopie::PlanComptable || e.genre == GenreCopie::Journaux)) {
        const QString quoi = e.genre == GenreCopie::PlanComptable ? QStringLiteral("comptes") : QStringLiteral("journaux");
        if (core::MsgBoite(QStringLiteral("!#Vous ne pouvez pas réaliser un remplacement@des %1 lorsque des écritures ont "
                                          "été saisies.@@Souhaitez-vous rajouter ces informations ?")
                               .arg(quoi),
                {}, QStringLiteral("&Oui;+-&Non"))
            != 1)
            return false;
        remplacer = false;
    }

    // Each kind has its own transaction, opened after the questions so that it is not held while a
    // message waits for an answer.
    TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    switch (e.genre) {
    case GenreCopie::PostesAnalytiques:
        copieTable(m_base, dst, { QStringLiteral("PosteAna"), { QStringLiteral("Code") } }, remplacer);
        break;
    case GenreCopie::PlanComptable: {
        copieTable(m_base, dst, { QStringLiteral("PlanCP"), { QStringLiteral("Compte") }, TotauxComptes }, remplacer);
        copieTable(m_base, dst, { QStringLiteral("PlanTiers"), { QStringLiteral("Compte") }, TotauxComptes }, remplacer);
        // The analytic split of an account comes with it, on the posts the company has; a
        // replaced account takes the source's split whole.
        if (remplacer && tableExiste(m_base, QStringLiteral("PlanAna")) && tableExiste(dst, QStringLiteral("PlanAna"))) {
            // Clearing comes before the copy because copieTable never deletes. If the company
            // splits an account on posts A and B and the source on A only, rewriting A alone would
            // leave B behind. Accounts without a split in the source are not touched.
            dao::Recordset rs = m_base.OpenRecordset(QStringLiteral("SELECT DISTINCT Compte FROM PlanAna"), dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                dst.Execute(QStringLiteral("DELETE FROM PlanAna WHERE Compte = %1").arg(jetsql::sqlValeur(rs(0).Value())));
            rs.Close();
        }
        Regles ana { QStringLiteral("PlanAna"), { QStringLiteral("Compte"), QStringLiteral("Code") }, TotauxComptes };
        // A split line without its post would mean nothing, so the line is left out rather than
        // blanked.
        ana.ajuste = [&](Valeurs& v) { return presente(dst, v, QStringLiteral("Code"), QStringLiteral("PosteAna"), QStringLiteral("Code")); };
        copieTable(m_base, dst, ana, remplacer);
        break;
    }
    case GenreCopie::Journaux: {
        Regles j { QStringLiteral("Journaux"), { QStringLiteral("Code") }, TotauxJournaux };
        // Accounts named by a journal are blanked when the chart lacks them, but the journal is
        // still copied. The test on v skips columns that are not part of the copy, which garde
        // would otherwise have no use for.
        j.ajuste = [&](Valeurs& v) {
            QStringList comptes { QStringLiteral("CmptAtt"), QStringLiteral("cmptsold") };
            for (int i = 1; i <= 9; ++i)
                comptes << QStringLiteral("cmpt%1").arg(i);
            for (const QString& c : comptes)
                if (v.contains(c.toUpper())) garde(dst, v, c, QStringLiteral("PlanCP"), QStringLiteral("Compte"));
            return true;
        };
        copieTable(m_base, dst, j, remplacer);
        break;
    }
    case GenreCopie::PiecesAutomatiques: {
        // A voucher comes with its lines when its journal is the company's; lines on accounts
        // or posts the company lacks leave them empty.
        QStringList copiees;
        // The filter also fills copiees with the code of each accepted voucher, so the vouchers
        // have to be copied before their lines.
        Regles piece { QStringLiteral("PieceE"), { QStringLiteral("Code") }, { QStringLiteral("DateDerModif") } };
        piece.ajuste = [&](Valeurs& v) {
            if (v.contains(QStringLiteral("JOURNAL")) && !presente(dst, v, QStringLiteral("Journal"), QStringLiteral("Journaux"), QStringLiteral("Code")))
                return false;
            copiees << vb::CStr(v.value(QStringLiteral("CODE")));
            return true;
        };
        copieTable(m_base, dst, piece, remplacer);
        // The key of the lines is read from the destination's own index, so that a line is
        // recognised by what makes it unique there.
        for (const auto& [table, index] : { std::pair { QStringLiteral("PieceL"), QStringLiteral("CodeLig") },
                 std::pair { QStringLiteral("PieceA"), QStringLiteral("CodeLigLigA") } }) {
            // Tested before champsIndex, which needs the table to exist.
            if (!tableExiste(dst, table)) continue;
            Regles lignes { table, champsIndex(dst, table, index) };
            // Without the index there would be no key field, and the lookup in copieTable would
            // have an empty condition.
            if (lignes.cle.isEmpty()) lignes.cle = { QStringLiteral("Code") };
            lignes.ajuste = [&](Valeurs& v) {
                // Lines of a voucher that was left out are dropped with it.
                if (!copiees.contains(vb::CStr(v.value(QStringLiteral("CODE"))))) return false;
                if (v.contains(QStringLiteral("COMPTE"))) garde(dst, v, QStringLiteral("Compte"), QStringLiteral("PlanCP"), QStringLiteral("Compte"));
                if (v.contains(QStringLiteral("POSTE"))) garde(dst, v, QStringLiteral("Poste"), QStringLiteral("PosteAna"), QStringLiteral("Code"));
                return true;
            };
            copieTable(m_base, dst, lignes, remplacer);
        }
        break;
    }
    case GenreCopie::LibellesAutomatiques:
        copieTable(m_base, dst, { QStringLiteral("LibAuto"), { QStringLiteral("Code") } }, remplacer);
        break;
    case GenreCopie::ParametrageEditions:
        // This kind goes from one parameters base to another, not into the company's base as the
        // other tables do.
        if (!m_baseParam.isNothing())
            copieTable(m_baseParam, core::base().DbParam,
                { QStringLiteral("Param"), { QStringLiteral("TypParam"), QStringLiteral("NumParam") } }, remplacer);
        break;
    case GenreCopie::Exports:
        copieTable(m_base, dst, { QStringLiteral("Export"), { QStringLiteral("Nom") } }, remplacer);
        break;
    case GenreCopie::Imports: {
        Regles imports { QStringLiteral("SysImport"), { QStringLiteral("Nom") } };
        // The key is the destination's field name in upper case, as copieTable looks it up; the
        // value is the name to read in the source.
        imports.ancienNom.insert(QStringLiteral("COMMENTAIRE"), QStringLiteral("Comment"));
        copieTable(m_base, dst, imports, remplacer);
        break;
    }
    case GenreCopie::Droits:
        copieTable(m_base, dst, { QStringLiteral("SysUtil"), { QStringLiteral("Nom") } }, remplacer);
        break;
    case GenreCopie::Preferences:
        break;
    }
    // Reached only when no copy raised an error, so the kind is committed as a whole.
    return transaction.valide();
}

} // namespace company
