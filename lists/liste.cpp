/*
 * Shows the rows of a table through a stored view and lets an owner window act on them: it opens
 * the view's statement, pages, marks, deletes, totals, searches and handles keys. Init must come
 * first, then Charge, which opens the database and activates a view; SetSql then adds the owner's
 * and the user's conditions and opens a recordset. That recordset's single cursor is the current
 * row, so methods that need another row move it and put it back by bookmark. Marks, page and
 * counts belong to one recordset and start again in nouveauRecordset. Calls to the owner go
 * through EnvoieAction and may destroy the list.
 */
#include "lists/liste.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/saisie.h"
#include "lists/requete.h"
#include "lists/requeteur.h"
#include "lists/utilitaires.h"
#include "platform/dao/constantes.h"
#include "platform/dao/lecture.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/vb/touches.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <optional>

namespace lists {

namespace {

    const QString kExecutionRequete = QStringLiteral("Exécution de requête");

    using namespace vb::touches;
    const QString kFiltreEnCours = QStringLiteral(" [Filtre en cours...]");

    // Decides which columns can be totalled: construitColonnes keeps the answer in `numerique`,
    // which BasculeTotaux and CalculeTotaux test. Dates, booleans and texts are left out.
    bool estNombre(int type)
    {
        return type == dao::dbByte || type == dao::dbInteger || type == dao::dbLong || type == dao::dbCurrency
            || type == dao::dbSingle || type == dao::dbDouble;
    }

    // The 1-based position of the first of the keywords after `depuis`, outside parentheses; 0 when none.
    int premierMot(const QString& sql, const QStringList& mots, int depuis)
    {
        // The smallest position wins, whatever the order of the keywords in the list; 0 means
        // nothing found yet, so it must not take part in the comparison.
        int meilleur = 0;
        for (const QString& m : mots) {
            const int p = RechercheMot(sql, m, depuis, true);
            if (p > 0 && (meilleur == 0 || p < meilleur)) meilleur = p;
        }
        return meilleur;
    }

    // Brings a view's text to one form, so that SetSql can tell by a plain comparison that it has
    // already checked and prepared it. Line breaks become blanks first, so that they are reduced
    // with the others.
    QString normalise(QString sql)
    {
        sql.replace(u'\r', u' ').replace(u'\n', u' ');
        sql.replace(QStringLiteral(". ["), QStringLiteral(".["))
            .replace(QStringLiteral("] ."), QStringLiteral("]."));
        // Blanks inside literals are part of the values the view compares with.
        return ReduitBlancs(sql).trimmed();
    }

    // Whether a row's value meets a colour rule; a rule that cannot be evaluated never matches.
    bool regleVerifiee(const CritereCouleur& c, const vb::Variant& valeur)
    {
        try {
            const QString op = c.operateur.trimmed().toUpper();
            // A null value is treated as an empty text. For texts, ENTRE, DANS and COMME compare
            // in upper case on both sides.
            const bool texte = valeur.isString() || valeur.isNull();
            // Turns one piece of the rule's text into the type of the row's value (upper-case
            // text, date or number), so that the comparison is made between like types.
            const auto partie = [&](const QString& p) -> vb::Variant {
                if (texte) return vb::Variant(p.trimmed().toUpper());
                if (vb::VarType(valeur) == int(vb::Kind::Date))
                    return vb::Variant(vb::CDate(vb::Variant(p.trimmed())));
                return vb::Variant(core::ValDecimale(vb::Variant(p.trimmed())));
            };
            const vb::Variant v = valeur.isNull() ? vb::Variant(QString()) : valeur;
            const vb::Variant vt = texte ? vb::Variant(vb::CStr(v).toUpper()) : v;
            // The value is cut at its first comma and both bounds are included: "10,20" accepts
            // 10, 15 and 20. Without a comma, or when either comparison gives no result, the rule
            // does not match.
            if (op == QLatin1String("ENTRE")) {
                const int virgule = vb::CStr(c.valeur).indexOf(u',');
                if (virgule < 0) return false;
                const QString s = vb::CStr(c.valeur);
                const auto bas = vb::Compare(vt, partie(s.left(virgule)));
                const auto haut = vb::Compare(vt, partie(s.mid(virgule + 1)));
                return bas && haut && *bas >= 0 && *haut <= 0;
            }
            if (op == QLatin1String("DANS")) {
                for (const QString& p : vb::CStr(c.valeur).split(u','))
                    if (vb::Compare(vt, partie(p)) == 0) return true; // nullopt is not 0
                return false;
            }
            if (op == QLatin1String("COMME")) {
                // On a date column, a pattern that reads as a date is that date; any other
                // ("*/2008") is matched as text against the date as shown.
                const QString motif = vb::CStr(c.valeur).trimmed();
                if (vb::VarType(valeur) == int(vb::Kind::Date) && !vb::IsDate(vb::Variant(motif)))
                    return vb::Like(vb::CStr(vt), motif);
                return vb::Like(vb::CStr(vt), vb::CStr(partie(motif)));
            }
            const std::optional<int> comparaison = vb::Compare(v, c.valeur);
            // No result from the comparison means no match for any of the operators below, "<>"
            // included.
            if (!comparaison) return false;
            const int r = *comparaison;
            if (op == QLatin1String("=")) return r == 0;
            if (op == QLatin1String("<")) return r < 0;
            if (op == QLatin1String(">")) return r > 0;
            if (op == QLatin1String("<=")) return r <= 0;
            if (op == QLatin1String(">=")) return r >= 0;
            if (op == QLatin1String("<>")) return r != 0;
        } catch (const vb::Erreur&) {
        }
        // Reached with an unknown operator, or when a conversion above raised an error: the row
        // then simply keeps looking for another rule.
        return false;
    }

    // What a statement's columns are before a view dresses them (their fields, keys, titles and
    // formats from the design), and the statement a view's text runs as: read from the design
    // once for a state of the file, they serve every opening of a list on that statement until
    // the file changes.
    struct ColonneDecrite
    {
        QString nom;
        int type = 0;
        int taille = 0;
        bool calcule = false;
        // "Table.Field" for a field read from a table, the bare name for a calculated one;
        // construitColonnes uses it to recognise a column after a rebuild.
        QString cle;
        QString titre; // the field's own title, else its name
        QString format; // the field's own format
    };
    struct ColonnesLues
    {
        // The state of the file taken before the columns were read. An entry is used only while
        // the file still has this same state.
        dao::EtatFichier etat;
        QList<ColonneDecrite> colonnes;
    };
    // A view's text as TriMemos rewrote it, with the state of the file it was made from.
    struct TriLu
    {
        dao::EtatFichier etat;
        QString sql;
    };
    // Held by the process, so one instance serves the lists of every thread. Each access to the
    // three tables takes the lock, and results are copied out before it is released.
    struct EtatListes
    {
        QMutex verrou; // lists are opened from worker threads too
        QHash<QString, ColonnesLues> colonnes;
        QHash<QString, TriLu> tris;
        // These entries carry no file state because they depend on texts alone; see the key built
        // in RequeteComplete.
        QHash<QString, QString> requetes; // the complete statements, by what makes them
    };
    EtatListes& etatListes()
    {
        return core::processus().etat<EtatListes>();
    }
    // The size at which each of the three tables is emptied as a whole before the next insertion.
    // No entry is lost for good: it is worked out again when next needed.
    constexpr qsizetype kGardees = 64;

} // namespace

// Reads the owner's button text: entries separated by ";", fields by ",". "3,Choisir,F2,113" is a
// button for action 3 with the key label F2 and key code 113; "5,Détail,1" has exactly three
// fields, so it is a check box, ticked. A blank entry between two ";" is a separator.
QList<BoutonListe> DecoupeBoutons(const QString& boutons)
{
    QList<BoutonListe> liste;
    if (boutons.trimmed().isEmpty()) return liste;
    for (const QString& entree : boutons.split(u';')) {
        BoutonListe b;
        if (entree.trimmed().isEmpty()) {
            b.separateur = true;
            liste << b;
            continue;
        }
        const QStringList f = entree.split(u',');
        bool ok = false;
        b.action = f.at(0).trimmed().toInt(&ok);
        // Drops entries whose action is not a number, is out of range or has fewer than three
        // fields. The range check matters beyond this function, since Init uses the action as an
        // index into m_coches.
        if (!ok || b.action < 0 || b.action >= ActionsListe || f.size() < 3) continue;
        b.legende = f.at(1);
        if (f.size() == 3) {
            b.coche = true;
            b.cochee = f.at(2).trimmed() == QLatin1String("1");
        } else {
            b.libelleTouche = f.at(2);
            b.codeTouche = f.at(3).trimmed().toInt();
            if (f.size() > 4) b.image = f.at(4).trimmed();
            // "-1" in the sixth field says that the button changes data; CliqueBouton then sets
            // FlagModif before calling the owner.
            b.modifie = f.size() > 5 && f.at(5).trimmed() == QLatin1String("-1");
        }
        liste << b;
    }
    return liste;
}

// The flag is shared and not a plain member so that it outlives the list: EnvoieAction and
// RegenereRcs hold a copy during a call to the owner, and read false in it if the list was
// destroyed meanwhile.
Liste::Liste()
    : m_vivante(std::make_shared<bool>(true))
{
}

Liste::~Liste()
{
    *m_vivante = false;
    Ferme();
}

// Only stores the settings and prepares the buttons; no database is touched until Charge.
void Liste::Init(const InitListe& init)
{
    m_init = init;
    m_boutons = DecoupeBoutons(init.Boutons);
    // One place per action number, not per button, so that Coche can be asked with the action
    // directly.
    m_coches = QList<bool>(ActionsListe, false);
    for (const BoutonListe& b : m_boutons)
        if (b.coche) m_coches[b.action] = b.cochee;
    // With this set, each new recordset starts with all its rows marked. It needs MultiSelect,
    // otherwise the user could not unmark a row.
    m_inverseDefaut = init.ToutSelectionner && init.MultiSelect;
    m_caption = init.Titre.isEmpty() ? QStringLiteral("Liste") : init.Titre;
}

// Opens the list's database, makes sure that a view exists, finds the key fields and activates a
// view. Returns false when a database is not open or the view cannot be loaded or run.
bool Liste::Charge()
{
    // Views are kept in the company's database even when the rows come from another file named by
    // NomDb, which is why both databases are needed below.
    dao::Database& societe = core::base().DbDossier;
    if (m_init.NomDb.trimmed().isEmpty()) {
        m_db = societe;
    } else {
        m_db = core::OuvreBase(m_init.NomDb);
        // Marks the database as opened here, so that Ferme closes it; the company's database is
        // shared and must stay open.
        m_dbPropre = true;
    }
    if (m_db.isNothing() || societe.isNothing()) return false;
    // The opening's reads (views, design, first rows) as one read of each file.
    const dao::LectureGroupee lecture(societe);
    // A second grouped read is needed only when the rows are in a file of their own. Both last
    // until Charge returns, so the view's opening is covered too.
    std::optional<dao::LectureGroupee> lectureListe;
    if (m_dbPropre) lectureListe.emplace(m_db);
    CreeTablesVues(societe);
    Vue v;
    if (!ChargeVue(societe, m_init.TypeVue, 0, v))
        CreeVueStandard(societe, m_init.TypeVue, m_init.Table, m_init.SqlDefaut);
    // When the owner names no key, the fields of the table's primary key are taken. If they cannot
    // be read the key stays empty, and GetID then returns Null for every row.
    if (m_init.ChampsID.isEmpty()) {
        try {
            const dao::Indexes index = m_db.tableDefs()(m_init.Table).indexes();
            for (int i = 0; i < index.Count(); ++i) {
                if (!index(i).Primary()) continue;
                const dao::Fields champs = index(i).fields();
                for (int j = 0; j < champs.Count(); ++j)
                    m_init.ChampsID << champs(j).Name();
            }
        } catch (const vb::Erreur&) {
        }
    }
    // The initial view, read above, is shown unless another one is forced.
    if (m_init.NumVueForcee <= 0 && v.id != 0) return activeVue(v);
    return SetVue(m_init.NumVueForcee);
}

// May run twice, once on request and again from the destructor, so each part tests whether it
// still has something to close. The recordset goes before the database it was opened on.
void Liste::Ferme()
{
    m_fermee = true;
    if (!m_rs.isNothing()) core::FermeRecordset(m_rs);
    if (m_dbPropre && !m_db.isNothing()) {
        core::FermeBase(m_db);
        m_dbPropre = false;
    }
}

// Gives the key code of the action's push button, 0 when it has no button or the button has no
// key. Callers that look for a key must therefore exclude 0.
int Liste::codeToucheAction(int action) const
{
    for (const BoutonListe& b : m_boutons)
        if (!b.separateur && !b.coche && b.action == action) return b.codeTouche;
    return 0;
}

bool Liste::Coche(int action) const
{
    return action >= 0 && action < m_coches.size() && m_coches.at(action);
}

// Changes the state without telling the owner, unlike CliqueCoche. An action out of range is
// ignored.
void Liste::setCoche(int action, bool valeur)
{
    if (action >= 0 && action < m_coches.size()) m_coches[action] = valeur;
}

// ---------------------------------------------------------------- owner protocol

bool Liste::EnvoieAction(int action)
{
    // With no owner there is nobody to act or to destroy the list, so the call counts as done.
    if (!m_init.Feuille) return true;
    // Cleared before each call, so that the value found afterwards is this call's answer and not
    // that of an earlier one.
    NoUnload = false;
    const std::shared_ptr<bool> vivante = m_vivante;
    int index = action;
    m_init.Feuille->FromQorListe(*this, m_init.TypeVue, index);
    // False means that the owner destroyed the list during the call. The caller must then return
    // without touching a member.
    return *vivante;
}

// Passes a click to the owner and returns true when the window should close: the owner did not set
// NoUnload, and the button is action 0 or has Escape or F2 as its key.
bool Liste::CliqueBouton(int action, bool visible, bool actif)
{
    if (!visible || !actif || !m_init.Feuille) return false;
    const BoutonListe* bouton = nullptr;
    for (const BoutonListe& b : m_boutons)
        if (!b.separateur && !b.coche && b.action == action) bouton = &b;
    if (!bouton) return false;
    const int code = bouton->codeTouche;
    if (bouton->modifie) FlagModif = true;
    QString legende = bouton->legende.toUpper();
    // Takes out the first "&" so that the access key does not hide the word tested below:
    // "&Imprimer" becomes "IMPRIMER". When there is none, a length of 0 leaves the text as it is.
    legende.remove(legende.indexOf(u'&'), legende.contains(u'&') ? 1 : 0);
    // A print button first reads the rows again if changes are pending. Not when rows are marked,
    // since a new reading would lose the marks that say what to print.
    if (NbrSelect() == 0 && legende.startsWith(QLatin1String("IMPR")) && (FlagModif || m_refreshVisible))
        RegenereRcs();
    if (!EnvoieAction(action)) return false;
    return !NoUnload && (code == vbKeyEscape || code == vbKeyF2 || action == 0);
}

void Liste::CliqueCoche(int action)
{
    if (action < 0 || action >= m_coches.size()) return;
    // Switched before the owner is told, so that it reads the new state through Coche.
    m_coches[action] = !m_coches[action];
    EnvoieAction(action);
}

// Treats the closing of the window as a click on the button whose key is Escape, or action 0 when
// there is none. Returns true when the owner wants the window kept open; false also when the list
// has been destroyed, as nothing is left to keep.
bool Liste::DemandeFermeture()
{
    if (!m_init.Feuille) return false;
    int action = 0;
    for (int i = 0; i < ActionsListe; ++i) {
        if (codeToucheAction(i) == vbKeyEscape) {
            action = i;
            break;
        }
    }
    if (!EnvoieAction(action)) return false;
    return NoUnload;
}

vb::Variant Liste::FROMQORIMPR(int& msg, QList<vb::Variant>& args)
{
    if (!m_init.Feuille) return {};
    return m_init.Feuille->FROMQORIMPR(msg, args);
}

// ---------------------------------------------------------------- views and SQL

void Liste::TitreListe(const QString& texte)
{
    m_titreVue = texte.isEmpty() ? m_init.Titre : texte;
    QString c = m_init.Titre.isEmpty() ? QStringLiteral("Liste") : m_init.Titre;
    // The view's name is added only when it says more than the title: "Clients" with the view "Par
    // ville" gives "Clients : Par ville", with the view "Clients" just "Clients". The filter mark
    // comes last.
    if (!texte.isEmpty() && texte != m_init.Titre) c += QStringLiteral(" : ") + texte;
    if (filtreEnCours()) c += kFiltreEnCours;
    m_caption = c;
    m_ecran->TitreChange(c);
}

bool Liste::SetVue(long id)
{
    // Unsaved changes are offered for saving before another view replaces them, while m_vue and
    // m_colonnes still describe the old one.
    if (m_vueModifiee && id != m_vue.id) EnregPropListe(false, true);
    Vue v;
    if (!ChargeVue(core::base().DbDossier, m_init.TypeVue, id, v)) return false;
    return activeVue(v);
}

bool Liste::activeVue(const Vue& v)
{
    // The new view must be in m_vue before SetSql runs, because the parameters are resolved with
    // its id and name. If SetSql fails the old view is put back, and it still matches the
    // recordset, which SetSql replaces only on success.
    const Vue ancienne = m_vue;
    m_vue = v;
    m_parametresDe.clear(); // a view activated asks for its parameters again
    if (!SetSql(v.sql)) {
        m_vue = ancienne;
        return false;
    }
    TitreListe(v.nom);
    // After SetSql, as the columns are read from the new recordset and dressed with the new view's
    // titles, widths and formats.
    construitColonnes();
    m_ecran->Redessine();
    return true;
}

// Joins the owner's permanent condition, its current one, the dialog's filter and the automatic
// filter. Each is put in brackets so that an OR stays inside its own condition: "a=1 OR b=2" and
// "c=3" give "(a=1 OR b=2) AND (c=3)".
QString Liste::conditions() const
{
    QStringList c;
    for (const QString& w : { m_wherePrincipal, m_whereListe, m_filtreListe, m_filtreAuto })
        if (!w.trimmed().isEmpty()) c << u'(' + w.trimmed() + u')';
    return c.join(QStringLiteral(" AND "));
}

QString Liste::triMemosLu(const QString& sql) const
{
    const QString cle = m_init.Table + u'\n' + sql;
    // Taken before the design is read: if the file changes during the reading, the entry carries
    // the older state and is not served again. A state whose connexion is 0 is never served from
    // memory.
    const dao::EtatFichier etat = dao::etatFichier(m_db);
    EtatListes& e = etatListes();
    {
        const QMutexLocker garde(&e.verrou);
        if (const auto i = e.tris.constFind(cle);
            i != e.tris.constEnd() && i->etat == etat && etat.connexion != 0)
            return i->sql;
    }
    // Done without the lock, so that a slow reading does not hold up lists in other threads. Two
    // threads may do the same work once; the second result replaces the first.
    const QString tri = TriMemos(sql);
    const QMutexLocker garde(&e.verrou);
    if (e.tris.size() >= kGardees) e.tris.clear();
    e.tris.insert(cle, { etat, tri });
    return tri;
}

QString Liste::RequeteComplete(const QString& sql) const
{
    // A text of texts: the same ones give the same statement.
    QString cle = sql + u'\x1f' + conditions() + u'\x1f' + m_fromFiltre;
    // The view's own text decides whether the filter's joins are applied, so it belongs to the key
    // once there are such joins. Any further member that composeRequete comes to read must be
    // added to this key, otherwise a statement made under other settings would be returned.
    if (!m_fromFiltre.isEmpty()) cle += u'\x1f' + m_sql;
    if (m_distinctRow) cle += QStringLiteral("\x1f*");
    EtatListes& e = etatListes();
    {
        const QMutexLocker garde(&e.verrou);
        if (const auto i = e.requetes.constFind(cle); i != e.requetes.constEnd()) return *i;
    }
    const QString r = composeRequete(sql);
    const QMutexLocker garde(&e.verrou);
    if (e.requetes.size() >= kGardees) e.requetes.clear();
    e.requetes.insert(cle, r);
    return r;
}

// Rebuilds a statement with the list's conditions in its WHERE. It finds the clauses outside
// parentheses, so subqueries are left alone, then writes PARAMETERS, SELECT, FROM, WHERE and the
// remaining clauses in that order. A text in which no SELECT is found is returned unchanged.
QString Liste::composeRequete(const QString& sql) const
{
    QString s = sql;
    const PartiesSql parties = DecoupeSql(s);
    if (parties.select.isEmpty()) return s;
    QString parametres;
    if (!parties.parametres.isEmpty())
        parametres = QStringLiteral("PARAMETERS ") + parties.parametres + QStringLiteral("; ");
    const int select = RechercheMot(s, QStringLiteral("SELECT"), 0, true);
    const int from = RechercheMot(s, QStringLiteral("FROM"), select + 6, true);
    const QStringList suites { QStringLiteral("GROUP BY"), QStringLiteral("HAVING"),
        QStringLiteral("ORDER BY") };
    const int where = RechercheMot(s, QStringLiteral("WHERE"), from + 3, true);
    const int suite = premierMot(s, suites, from + 3);
    // The FROM clause ends at WHERE, or at the first of GROUP BY, HAVING and ORDER BY when one
    // comes earlier; 0 means that it runs to the end of the text.
    const int finFrom = where > 0 && (suite == 0 || where < suite) ? where : suite;
    // Positions count from 1 while mid counts from 0, so from + 3 is the character just after
    // "FROM". In "SELECT a FROM t WHERE b=1", from is 10 and finFrom is 17: mid(13, 3) takes " t
    // ", trimmed to "t".
    QString fromTexte
        = finFrom > 0 ? s.mid(from + 3, finFrom - from - 4).trimmed() : s.mid(from + 3).trimmed();
    // The joins the dialog's filter needs go on the view's own FROM.
    if (!m_fromFiltre.isEmpty() && DecoupeSql(m_sql).from == fromTexte) fromTexte = m_fromFiltre;
    QString whereTexte;
    if (where > 0 && (suite == 0 || where < suite)) {
        const int finWhere = premierMot(s, suites, where + 4);
        whereTexte
            = finWhere > 0 ? s.mid(where + 4, finWhere - where - 5).trimmed() : s.mid(where + 4).trimmed();
    }
    // Everything from the first closing clause on is kept as one piece, so grouping and sort stay
    // behind the new WHERE.
    const QString reste = suite > 0 ? s.mid(suite - 1).trimmed() : QString();
    QString conds = conditions();
    // The view's own condition is put in brackets before others are joined to it, for the same
    // reason as in conditions(). Alone, it is left as written.
    if (!whereTexte.isEmpty())
        conds = conds.isEmpty() ? whereTexte : u'(' + whereTexte + QStringLiteral(") AND ") + conds;
    QString liste = parties.select;
    // The test on "DISTINCT" also covers a list that already starts with DISTINCTROW.
    if (m_distinctRow && !liste.startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive))
        liste = QStringLiteral("DISTINCTROW ") + liste;
    QString r = parametres + QStringLiteral("SELECT ") + liste + QStringLiteral(" FROM ") + fromTexte;
    if (!conds.isEmpty()) r += QStringLiteral(" WHERE ") + conds;
    if (!reste.isEmpty()) r += u' ' + reste;
    return r;
}

QString Liste::OrderBy() const
{
    // Read from the statement really open, not from the view's text.
    return DecoupeSql(m_sqlRcs).orderBy;
}

// Checks, prepares, completes and opens a statement. A refused text, unresolved parameters or a
// failed opening return false, and the previous recordset, its statement and its page stay in use.
bool Liste::SetSql(const QString& sql)
{
    QString texte = normalise(sql);
    // The check and the preparation are skipped for a text that has just passed them, as when only
    // a condition changes. m_sqlPrepare always goes with m_sqlVerifie, so the two must be set
    // together.
    if (texte != m_sqlVerifie) {
        // A view is one read-only statement that reads no table of rights and users, whoever
        // wrote it.
        if (const QString refus = RefusRequeteVue(texte, m_init.Table); !refus.isEmpty()) {
            if (!m_silencieux) core::MsgBoite(refus, QStringLiteral("Erreur"));
            return false;
        }
        m_sqlVerifie = texte;
        m_sqlPrepare = triMemosLu(texte);
    }
    texte = m_sqlPrepare;
    QString complete = RequeteComplete(texte);
    if (!resoutParametres(complete)) return false;
    dao::Recordset rs;
    QElapsedTimer chrono;
    chrono.start();
    // The status line says the query runs while it opens, then shows again what it showed.
    const QString statut = core::TexteStatut();
    core::AfficheStatut(kExecutionRequete);
    try {
        // A dynaset, because the list deletes through this recordset and relies on its bookmarks
        // and on FindFirst.
        rs = m_db.OpenRecordset(complete, dao::dbOpenDynaset);
    } catch (const vb::Erreur& e) {
        core::AfficheStatut(statut);
        if (!m_silencieux)
            core::MsgBoite(QStringLiteral("!#Erreur dans la formulation de la requête :@@Référence ")
                    + QString::number(e.numero()) + u'@' + e.description(),
                kExecutionRequete);
        return false;
    }
    core::AfficheStatut(statut);
    // In seconds. TestRecordCount uses it to decide whether the list is quick enough to be read
    // again unasked.
    m_dureeOuverture = chrono.elapsed() / 1000.0;
    // The old recordset is closed only now that the new one is open; closing it earlier would
    // leave the list empty after an error.
    if (!m_rs.isNothing()) core::FermeRecordset(m_rs);
    m_rs = rs;
    m_sql = texte;
    m_sqlRcs = complete;
    // Must follow the assignments above, since it may compute the totals from m_rs and m_sql.
    nouveauRecordset();
    m_ligne = 0;
    m_haut.clear();
    if (!m_rs.Eof()) m_haut = m_rs.Bookmark();
    return true;
}

// Replaces the parameters in `complete` by their values. The values are asked for once per view
// and parameter list, then reused when a filter or condition makes the statement anew; activeVue
// forgets them.
bool Liste::resoutParametres(QString& complete)
{
    const PartiesSql parties = DecoupeSql(complete);
    if (parties.parametres.isEmpty()) return true;
    const QString cle = QString::number(m_vue.id) + u'\n' + parties.parametres;
    if (cle == m_parametresDe) {
        const int select = RechercheMot(complete, QStringLiteral("SELECT"), 0, true);
        // Cuts off the PARAMETERS clause before the values are put in. The position counts from 1,
        // hence the - 1; qMax covers the case where no SELECT is found.
        complete = RemplaceParametres(complete.mid(qMax(0, select - 1)), m_parametres);
        return true;
    }
    QList<ParametreRequete> valeurs;
    if (!ResoutParametres(complete, parties.parametres, m_init.Feuille, m_vue.nom, false, &valeurs)) return false;
    m_parametres = valeurs;
    m_parametresDe = cle;
    return true;
}

namespace {

    // The columns of the recordset `rs` opened on `sqlRcs`, the view's text `sql` completed, in a
    // list of the table `table` of `db`.
    QList<ColonneDecrite> colonnesDecrites(dao::Database& db, dao::Recordset& rs, const QString& table,
        const QString& sql, const QString& sqlRcs)
    {
        // Describes each field from the recordset and the design, or returns the description kept
        // from an earlier opening. The key holds the table and both texts, so another filter makes
        // another entry.
        QList<ColonneDecrite> r;
        const QString cle = table + u'\n' + sql + u'\n' + sqlRcs;
        const dao::EtatFichier etat = dao::etatFichier(db);
        EtatListes& e = etatListes();
        {
            const QMutexLocker garde(&e.verrou);
            if (const auto i = e.colonnes.constFind(cle);
                i != e.colonnes.constEnd() && i->etat == etat && etat.connexion != 0)
                return i->colonnes;
        }
        const dao::Fields champs = rs.fields();
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            ColonneDecrite c;
            c.nom = f.Name();
            c.type = f.Type();
            c.taille = int(f.Size());
            c.calcule = ExpressionColonne(sql, i);
            const QString source = f.SourceTable();
            // An expression has no source field to name, so its column name is its only identity.
            c.cle = c.calcule || source.isEmpty() ? c.nom : source + u'.' + f.SourceField();
            if (!source.isEmpty() && !c.calcule)
                c.titre = LibelleChamp(db, table, NomComplet(source, f.SourceField()));
            if (c.titre.isEmpty()) c.titre = c.nom;
            c.format = FormatChamp(f);
            r << c;
        }
        const QMutexLocker garde(&e.verrou);
        if (e.colonnes.size() >= kGardees) e.colonnes.clear();
        e.colonnes.insert(cle, { etat, r });
        return r;
    }

} // namespace

// Makes the columns from the design, then lays the view's widths, titles, formats and total flags
// over them by position. The totals already computed are carried over from the former columns.
void Liste::construitColonnes()
{
    const QList<ColonneListe> anciennes = m_colonnes;
    m_colonnes.clear();
    if (m_rs.isNothing()) return;
    const QList<ColonneDecrite> decrites = colonnesDecrites(m_db, m_rs, m_init.Table, m_sql, m_sqlRcs);
    for (int i = 0; i < decrites.size(); ++i) {
        const ColonneDecrite& d = decrites.at(i);
        ColonneListe c;
        c.nom = d.nom;
        c.type = d.type;
        c.numerique = estNombre(c.type);
        c.cle = d.cle;
        // The view's lists may be shorter than the columns, for instance when nothing has been
        // saved for them; a missing entry reads as empty and takes the default.
        const auto entree = [i](const QStringList& l) { return i < l.size() ? l.at(i) : QString(); };
        bool ok = false;
        c.largeur = entree(m_vue.largeurs).toInt(&ok);
        if (!ok || c.largeur < 0) c.largeur = LargeurParDefaut(c.type, d.taille); // 0: hidden
        c.titre = entree(m_vue.titres);
        if (c.titre.isEmpty()) c.titre = d.titre;
        c.format = entree(m_vue.formats);
        // An empty format or "Défaut" gives the field's own format. A field whose own format is
        // "{RTF}" keeps it whatever the view says.
        if (c.format.isEmpty() || c.format.compare(QLatin1String("Défaut"), Qt::CaseInsensitive) == 0)
            c.format = d.format;
        else if (d.format == QLatin1String("{RTF}"))
            c.format = d.format;
        c.totalisable = vb::CBool(vb::Variant(
            entree(m_vue.totalisables).isEmpty() ? QStringLiteral("0") : entree(m_vue.totalisables)));
        // Matched by key and not by position, so a total follows its column when the order
        // changes.
        for (const ColonneListe& a : anciennes)
            if (a.cle == c.cle) c.total = a.total;
        m_colonnes << c;
    }
    // The defaults stay in memory: the shared view is written only when the user changes it.
    compileCouleurs();
    if (m_colonneRecherche >= m_colonnes.size()) m_colonneRecherche = 0;
}

// Saves the current columns and text into the view. A view that may not be changed is saved as a
// new one, after a question and a name; another is saved after a question, or directly with
// flForce. Any refusal leaves m_vueModifiee set, so the changes stay pending.
void Liste::EnregPropListe(bool flForce, bool avantAutreVue)
{
    if (!m_vueModifiee && !flForce) return;
    Vue v = m_vue;
    if (!m_vue.modifiable) {
        if (core::MsgBoite(QStringLiteral("?#Vous avez modifié certains éléments de la requête@mais la vue courante "
                                          "n'est pas modifiable.@Voulez-vous créer une nouvelle vue ?"),
                QStringLiteral("Attention"), QStringLiteral("+&Oui;-&Non"))
            != 1)
            return;
        dialogs::DemandeSaisie nom;
        nom.legende = QStringLiteral("Création d'une vue");
        nom.libelle = QStringLiteral("Nom de la nouvelle vue");
        nom.texte = (m_vue.nom.isEmpty() ? NomVueStandard : m_vue.nom) + QStringLiteral(" (Copie)");
        core::ecran().OuvreFenetre(nom, core::OuvertureModale);
        if (!nom.valide || nom.texte.trimmed().isEmpty()) return;
        // The copy takes no identity from the original: no id, no default status, and this list's
        // own type and parameter type.
        v.id = 0;
        v.nom = nom.texte.trimmed();
        v.typeVue = m_init.TypeVue;
        v.modifiable = true;
        v.defaut = false;
        v.paramType = m_init.ParamType;
    } else if (!flForce) {
        const QString question = QStringLiteral("?#La vue a été modifiée.@Voulez-vous enregistrer les changements")
            + (avantAutreVue ? QStringLiteral("@avant d'en activer une autre") : QString()) + QStringLiteral(" ?");
        if (core::MsgBoite(question, QStringLiteral("Attention"), QStringLiteral("+&Oui;-&Non")) != 1) return;
    }
    v.sql = m_sql;
    v.titres.clear();
    v.largeurs.clear();
    v.formats.clear();
    v.totalisables.clear();
    for (const ColonneListe& c : m_colonnes) {
        v.titres << c.titre;
        v.largeurs << QString::number(c.largeur);
        v.formats << c.format;
        // Written as "-1" or "0", the texts that construitColonnes turns back into a boolean.
        v.totalisables << (c.totalisable ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    if (v.table.isEmpty()) v.table = m_init.Table;
    try {
        // m_vue is replaced only after the saving succeeded; after an error the list still works
        // on the view as it was.
        EnregistreVue(core::base().DbDossier, v);
    } catch (const vb::Erreur& e) {
        ErreurMajVue(e.numero());
        return;
    }
    m_vue = v;
    m_vueModifiee = false;
    TitreListe(m_vue.nom);
}

// Makes the view's rules ready for the rows. It needs the recordset open, as PrepareCriteres works
// on it, and has to run again when the rules or the columns change.
void Liste::compileCouleurs()
{
    m_criteres.clear();
    for (const RegleCouleur& r : m_vue.couleurs)
        m_criteres << CritereCouleur { r.champ, r.operateur, vb::Variant(r.valeur), r.couleur, -1 };
    PrepareCriteres(m_criteres, m_db, m_rs);
}

void Liste::SetCouleurs(const QList<RegleCouleur>& regles)
{
    m_vue.couleurs = regles;
    compileCouleurs();
    m_vueModifiee = true;
    m_ecran->Redessine();
}

void Liste::SetLignesParEnreg(int lignes)
{
    // Kept between 1 and 20: 0 gives 1 and 50 gives 20.
    m_vue.lignesParEnreg = qBound(1, lignes, 20);
    m_vueModifiee = true;
    m_ecran->Redessine();
}

// ---------------------------------------------------------------- conditions

void Liste::reconstruitFiltree(const QString& condition)
{
    // Rows the filter lets through are shown from the first one, not around the current row.
    m_depuisPremiere = true;
    // The flag makes RegenereRcs forget the current row. It is taken off straight afterwards,
    // otherwise ordinary readings would also jump to the first row.
    RegenereRcs(condition);
    m_depuisPremiere = false;
}

void Liste::AddWherePrincipal(const QString& condition)
{
    // The owner's permanent condition replaces its previous conditions; the rows are read again
    // by the owner's next AddWhere (or at loading), not here.
    m_wherePrincipal = condition;
    m_whereListe.clear();
}

void Liste::AddWhere(const QString& condition, bool distinctRow)
{
    // Stays in force for each later statement, until the next AddWhere sets it again.
    m_distinctRow = distinctRow;
    if (m_rs.isNothing()) {
        // Before loading: the condition waits for the first reading.
        m_whereListe = condition;
        return;
    }
    reconstruitFiltree(condition);
}

void Liste::setFiltreListe(const QString& condition)
{
    m_filtreListe = condition;
    // The owner's condition is passed unchanged on purpose: with a condition RegenereRcs composes
    // the statement anew, while without one it would only repeat the open statement and miss the
    // new filter.
    reconstruitFiltree(m_whereListe);
    TitreListe(m_vue.nom);
}

// Turns the lines of the filter dialog into a condition and, where they use other tables, into a
// FROM with more joins. The filter is tried silently; if it cannot be opened, the former filter is
// put back and its rows are read again.
void Liste::TraiteFiltre(const QList<LigneFiltre>& conditions)
{
    QList<LigneFiltre> lignes;
    for (const LigneFiltre& l : conditions)
        if (!l.reference.trimmed().isEmpty()) lignes << l;
    // ConstruitSql may extend `from` with joins. Comparing it with the view's own FROM tells
    // whether m_fromFiltre is needed.
    QString from = DecoupeSql(m_sql).from;
    const QString fromVue = from;
    const QString nouveau
        = lignes.isEmpty() ? QString() : ConstruitSql(m_db, lignes, from, m_init.Table).where.trimmed();
    m_conditionsFiltre = lignes;
    if (nouveau == m_filtreListe) return;
    const QString ancien = m_filtreListe;
    const QString ancienFrom = m_fromFiltre;
    m_filtreListe = nouveau;
    m_fromFiltre = from == fromVue ? QString() : from;
    m_silencieux = true;
    // RegenereRcs returns nothing, so success is seen from the statement: SetSql changes m_sqlRcs
    // only when the new one opened.
    const QString requete = m_sqlRcs;
    reconstruitFiltree(m_whereListe);
    m_silencieux = false;
    if (m_sqlRcs == requete && !nouveau.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Erreur dans la composition du filtre."), QStringLiteral("Erreur"));
        m_filtreListe = ancien;
        m_fromFiltre = ancienFrom;
        RegenereRcs(m_whereListe);
    }
    // The re-reading told the owner of its new current row.
    TitreListe(m_vue.nom);
}

void Liste::setFiltreAuto(const QString& condition)
{
    m_filtreAuto = condition;
    reconstruitFiltree(m_whereListe);
    TitreListe(m_vue.nom);
}

// ---------------------------------------------------------------- rows

void Liste::nouveauRecordset()
{
    // Bookmarks are valid for one recordset only, so the marks and the place of the background
    // reading are dropped with the old one.
    m_luJusquAuBout = false;
    m_compteLu = 0;
    m_refreshVisible = false;
    m_ecran->RafraichirVisible(false);
    m_signetLecture.clear();
    m_pasLecture = 10;
    m_marques.clear();
    m_inverse = m_inverseDefaut;
    // No position has this value, as AbsolutePosition gives -1 when there is no row; the next
    // notifieLigne is therefore sure to see a change.
    m_derniereNotifiee = -2;
    FlagModif = false;
    m_eof = m_bof = false;
    if (m_totauxAffiches) CalculeTotaux();
}

// Empty when there is no current row. Callers keep it before moving the cursor and give it back to
// vaA.
QByteArray Liste::signetCourant() const
{
    try {
        if (m_rs.isNothing() || m_rs.Eof() || m_rs.Bof()) return {};
        return m_rs.Bookmark();
    } catch (const vb::Erreur&) {
        return {};
    }
}

// Finds the value of a "Table.Field" reference for the current row in three steps: a column with
// that source, a column linked to it by a relation, then a direct reading of the list's own table
// by key. Returns false, without a message, when none applies.
bool Liste::ValeurChoisie(const QString& reference, vb::Variant& valeur)
{
    const QList<vb::Variant> cle = GetIDValeurs();
    // A Null in the key would not identify the row, so nothing is looked up.
    if (cle.isEmpty() || cle.contains(vb::Null)) return false;
    const QString voulue = reference.toUpper();
    try {
        const dao::Fields champs = m_rs.fields();
        const auto valeurDe = [&](const QString& nomComplet) {
            for (int i = 0; i < champs.Count(); ++i) {
                const dao::Field f = champs(i);
                if (NomComplet(f.SourceTable(), f.SourceField()).toUpper() != nomComplet.toUpper()) continue;
                valeur = f.Value();
                return true;
            }
            return false;
        };
        if (valeurDe(voulue)) return true;
        const int point = reference.lastIndexOf(u'.');
        if (point < 0) return false;
        // A field the list shows on the other side of a relation of the reference's table (the
        // accounts' list chosen from for a third party's account).
        for (const QString& lie : ChampsLiesParRelation(m_db, reference))
            if (valeurDe(lie)) return true;
        // Not shown by the view: that field of the list's table, at the row's key.
        const QString champ = NomComplet(m_init.Table, reference.mid(point + 1).remove(u'[').remove(u']'));
        // The direct reading is valid only for the list's own table; the row's key says nothing
        // about another one.
        if (champ.toUpper() != voulue) return false;
        QStringList conditions;
        // The values come in the order of ChampsID, so both lists are walked with the same index.
        for (int i = 0; i < m_init.ChampsID.size() && i < cle.size(); ++i)
            conditions << NomComplet(m_init.Table, m_init.ChampsID.at(i)) + QStringLiteral(" = ")
                    + jetsql::sqlValeur(cle.at(i));
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM [")
                + m_init.Table + QStringLiteral("] WHERE ") + conditions.join(QStringLiteral(" AND ")),
            dao::dbOpenSnapshot);
        const bool trouve = !rs.Eof();
        if (trouve) valeur = rs(0).Value();
        core::FermeRecordset(rs);
        return trouve;
    } catch (const vb::Erreur&) {
        return false;
    }
}

// Moves to the row just long enough to read its key, then returns. Null when the bookmark is empty
// or no longer leads to a row.
vb::Variant Liste::GetIDSignet(const QByteArray& signet)
{
    const QByteArray avant = signetCourant();
    vb::Variant id = vb::Null;
    if (vaA(signet)) id = GetID();
    vaA(avant);
    return id;
}

// Moves the cursor alone: no page change, no notice to the owner, no redraw. Use Positionne when
// the user should see the move.
bool Liste::vaA(const QByteArray& signet)
{
    if (signet.isEmpty()) return false;
    try {
        m_rs.setBookmark(signet);
        return true;
    } catch (const vb::Erreur&) {
        return false;
    }
}

// Reads the first four bytes with the lowest first: 5, 1, 0, 0 gives 5 + 256 = 261. The marks are
// kept in the order of this number. The cast to quint8 keeps a byte above 127 from turning
// negative.
long Liste::BkmToLong(const QByteArray& s)
{
    quint32 v = 0;
    for (int i = 0; i < 4 && i < s.size(); ++i)
        v |= quint32(quint8(s.at(i))) << (8 * i);
    return long(qint32(v));
}

void Liste::setTaillePage(int lignes)
{
    m_taillePage = qMax(1, lignes);
    // When the page becomes too short for the current line, the current row moves to the top of
    // the page.
    if (m_ligne >= m_taillePage) recalePage(0);
}

long Liste::AbsolutePosition() const
{
    try {
        return m_rs.isNothing() ? -1 : long(m_rs.AbsolutePosition());
    } catch (const vb::Erreur&) {
        return -1;
    }
}

// Chooses the top row so that the current row falls on the wanted line, then puts the cursor back.
void Liste::recalePage(int ligne)
{
    const QByteArray courant = signetCourant();
    if (courant.isEmpty()) {
        m_haut.clear();
        m_ligne = 0;
        return;
    }
    const long pos = AbsolutePosition();
    m_ligne = int(qBound(0L, long(ligne), qMin(pos, long(m_taillePage - 1))));
    try {
        if (m_ligne > 0) m_rs.Move(-m_ligne);
        m_haut = m_rs.Bookmark();
    } catch (const vb::Erreur&) {
        m_haut = courant;
        m_ligne = 0;
    }
    vaA(courant);
}

// The first rule that matches gives the colour, so the order of the rules counts; -1 means no
// colour. A rule whose column cannot be read is passed over.
long Liste::couleurLigne()
{
    for (const CritereCouleur& c : m_criteres) {
        vb::Variant v;
        try {
            v = m_rs(c.position).Value();
            // A rich-text column compares on its plain text.
            if (c.position >= 0 && c.position < m_colonnes.size()
                && m_colonnes.at(c.position).format.compare(QLatin1String("{RTF}"), Qt::CaseInsensitive) == 0
                && !v.isNull())
                v = vb::Variant(core::TexteRTF(vb::CStr(v)));
        } catch (const vb::Erreur&) {
            continue;
        }
        if (regleVerifiee(c, v)) return c.couleur;
    }
    return -1;
}

// Reads one screen of rows from m_haut with the list's own cursor, then puts it back. Values, mark
// and colour are taken together while the cursor is on the row, because IsMarque and couleurLigne
// depend on it.
QList<LignePage> Liste::Page()
{
    QList<LignePage> page;
    if (m_rs.isNothing() || m_haut.isEmpty()) return page;
    const QByteArray courant = signetCourant();
    // The top row may have been deleted since; the page then starts from the first row.
    if (!vaA(m_haut)) {
        try {
            m_rs.MoveFirst();
        } catch (const vb::Erreur&) {
            return page;
        }
    }
    const int n = m_rs.fields().Count();
    for (int i = 0; i < m_taillePage && !m_rs.Eof(); ++i) {
        LignePage l;
        try {
            l.signet = m_rs.Bookmark();
            l.valeurs.reserve(n);
            for (int j = 0; j < n; ++j)
                l.valeurs << m_rs(j).Value();
            l.marquee = IsMarque(l.signet);
            l.couleur = couleurLigne();
            page << l;
        } catch (const vb::Erreur&) {
            // A row deleted elsewhere is left out of the page.
        }
        m_rs.MoveNext();
    }
    // With no row to return to, the cursor has run past the end of the page's rows and is brought
    // back by one.
    if (!vaA(courant)) {
        try {
            if (!m_rs.Bof()) m_rs.MovePrevious();
        } catch (const vb::Erreur&) {
        }
    }
    return page;
}

// Moves the current row and makes the page follow. typePosit 0 is the first row, 1 the last, 2 and
// 5 a bookmark or else a row number, 4 a bookmark; any other value moves by `saut`. Returns
// whether the position changed, which MoveNext and MovePrevious use to detect the end.
bool Liste::Positionne(long saut, int typePosit, const QByteArray& signet)
{
    if (m_rs.isNothing()) return false;
    const long avant = AbsolutePosition();
    try {
        if (m_rs.Eof() && m_rs.Bof()) return false;
        switch (typePosit) {
        case 0:
            m_rs.MoveFirst();
            break;
        case 1:
            m_rs.MoveLast();
            // Going to the last row has read them all, so the background reading is over.
            luJusquAuBout();
            break;
        case 2:
        case 5:
            if (!signet.isEmpty())
                m_rs.setBookmark(signet);
            else
                m_rs.setAbsolutePosition(double(qBound(0L, saut, qMax(0L, m_rs.RecordCount() - 1))));
            break;
        case 4:
            m_rs.setBookmark(signet);
            break;
        default:
            if (avant < 0) m_rs.MoveFirst();
            m_rs.Move(saut);
            // A move past either end stops on the end row, so the list always keeps a current row
            // when it has one.
            if (m_rs.Eof())
                m_rs.MoveLast();
            else if (m_rs.Bof())
                m_rs.MoveFirst();
            break;
        }
    } catch (const vb::Erreur&) {
        try {
            if (m_rs.Eof()) m_rs.MoveLast();
            if (m_rs.Bof()) m_rs.MoveFirst();
        } catch (const vb::Erreur&) {
        }
    }
    m_eof = m_rs.Eof();
    m_bof = m_rs.Bof();
    const long apres = AbsolutePosition();
    // While the display is suspended only the cursor moves; SynchroAff sets the page right later.
    if (!m_affichage) return apres != avant;
    const long delta = apres - avant;
    const long nouvelle = m_ligne + delta;
    if (typePosit != 2 && nouvelle >= 0 && nouvelle < m_taillePage) {
        m_ligne = int(nouvelle);
        if (delta != 0 && m_ligne == 0) m_haut = signetCourant();
    } else if (typePosit != 2 && typePosit != 1 && nouvelle >= -m_taillePage && nouvelle < 2 * m_taillePage) {
        recalePage(delta > 0 ? m_taillePage - 1 : 0);
    } else if (delta < 0) {
        recalePage(0);
    } else {
        recalePage(m_taillePage / 2);
    }
    notifieLigne();
    m_ecran->Redessine();
    return apres != avant;
}

void Liste::notifieLigne()
{
    const long pos = AbsolutePosition();
    // The owner is told once per position. Code that changes the row but not its number, such as a
    // deletion, must first reset m_derniereNotifiee to -2.
    if (pos == m_derniereNotifiee) return;
    m_derniereNotifiee = pos;
    if (m_relecture || !m_init.Feuille || !m_affichage) return;
    if (!m_init.Feuille->RecoitChangementsLigne()) return;
    try {
        EnvoieAction(ActionLigneChangee);
    } catch (const vb::Erreur&) {
        // A failing owner does not stop the list.
    }
}

// A single key field gives its own value and type; several are joined as text, 12 and "A" giving
// "12;A". Null when the key cannot be read.
vb::Variant Liste::GetID(bool flAff)
{
    const QList<vb::Variant> valeurs = GetIDValeurs(flAff);
    if (valeurs.isEmpty()) return vb::Null;
    if (valeurs.size() == 1) return valeurs.first();
    QStringList textes;
    for (const vb::Variant& v : valeurs)
        textes << vb::CStr(v);
    return vb::Variant(textes.join(u';'));
}

QList<vb::Variant> Liste::GetIDValeurs(bool flAff)
{
    try {
        QList<vb::Variant> valeurs;
        for (const QString& cle : m_init.ChampsID) {
            if (m_rs.fields().contains(cle)) {
                valeurs << m_rs(cle).Value();
                continue;
            }
            // A view may show the key under another name, so the source field is searched when no
            // column has the name itself.
            const dao::Fields champs = m_rs.fields();
            bool trouve = false;
            for (int i = 0; i < champs.Count() && !trouve; ++i) {
                if (champs(i).SourceField().compare(cle, Qt::CaseInsensitive) == 0) {
                    valeurs << champs(i).Value();
                    trouve = true;
                }
            }
            // Raised to reach the handler below: a key with one part missing is returned as empty
            // rather than incomplete, as it would match several rows.
            if (!trouve) vb::leveErreur(3265);
        }
        return valeurs;
    } catch (const vb::Erreur& e) {
        if (flAff) core::MsgBoite(QStringLiteral("!#") + e.description(), QStringLiteral("Erreur"));
        return {};
    }
}

bool Liste::EnregValide()
{
    try {
        if (m_rs.isNothing() || m_rs.Eof() || m_rs.Bof()) return false;
        // The reading is the test: a row deleted by someone else still has its place in a dynaset,
        // but reading its field raises an error.
        m_rs(0).Value();
        return true;
    } catch (const vb::Erreur&) {
        return false;
    }
}

// Goes to the first row of the selection: among the marked rows when there are any, among all the
// rows otherwise. Returns its key, or Null when there is none. MoveLast, MoveNext and MovePrevious
// follow the same rule.
vb::Variant Liste::MoveFirst()
{
    m_bof = m_eof = true;
    if (m_marques.isEmpty() && !m_inverse) {
        if (m_rs.isNothing() || (m_rs.Eof() && m_rs.Bof())) return vb::Null;
        Positionne(0, 0);
    } else {
        int d = 1;
        const QByteArray s = chercheMarque(d, 0);
        if (s.isEmpty()) return vb::Null;
        Positionne(0, 4, s);
    }
    if (EnregValide()) {
        m_bof = m_eof = false;
        return GetID();
    }
    // The first row has been deleted elsewhere; the next readable one is taken.
    return MoveNext();
}

vb::Variant Liste::MoveLast()
{
    m_bof = m_eof = true;
    if (m_marques.isEmpty() && !m_inverse) {
        if (m_rs.isNothing() || (m_rs.Eof() && m_rs.Bof())) return vb::Null;
        Positionne(0, 1);
    } else {
        int d = -1;
        const QByteArray s = chercheMarque(d, 1);
        if (s.isEmpty()) return vb::Null;
        Positionne(0, 4, s);
    }
    if (EnregValide()) {
        m_bof = m_eof = false;
        return GetID();
    }
    return MovePrevious();
}

vb::Variant Liste::MoveNext()
{
    m_eof = false;
    for (;;) {
        if (m_marques.isEmpty() && !m_inverse) {
            // Positionne stops on the last row, so a move that changes nothing means that the end
            // is reached; this is also what ends the loop.
            if (!Positionne(1)) {
                m_eof = true;
                return vb::Null;
            }
        } else {
            int d = 1;
            const QByteArray s = chercheMarque(d, 3);
            if (s.isEmpty()) {
                m_eof = true;
                return vb::Null;
            }
            Positionne(0, 4, s);
        }
        if (EnregValide()) return GetID();
    }
}

vb::Variant Liste::MovePrevious()
{
    m_bof = false;
    for (;;) {
        if (m_marques.isEmpty() && !m_inverse) {
            if (!Positionne(-1)) {
                m_bof = true;
                return vb::Null;
            }
        } else {
            int d = -1;
            const QByteArray s = chercheMarque(d, 3);
            if (s.isEmpty()) {
                m_bof = true;
                return vb::Null;
            }
            Positionne(0, 4, s);
        }
        if (EnregValide()) return GetID();
    }
}

// Finds a marked row without leaving the cursor on it: mode 0 the first, 1 the last, 3 the next
// from the current row in the direction of d. Returns an empty bookmark and sets m_eof or m_bof
// when there is none.
QByteArray Liste::chercheMarque(int& d, int mode)
{
    const QByteArray b = signetCourant();
    QByteArray trouve;
    // In an inverted selection m_marques holds the exceptions, so the rows themselves are walked
    // until one is not in it.
    if (m_inverse) {
        try {
            if (mode == 0) {
                m_rs.MoveFirst();
                d = 1;
            } else if (mode == 1) {
                m_rs.MoveLast();
                d = -1;
            } else if (d == 1) {
                m_rs.MoveNext();
            } else {
                m_rs.MovePrevious();
            }
            while (!m_rs.Eof() && !m_rs.Bof()) {
                const QByteArray s = m_rs.Bookmark();
                if (!m_marques.contains(s)) {
                    trouve = s;
                    break;
                }
                if (d == 1)
                    m_rs.MoveNext();
                else
                    m_rs.MovePrevious();
            }
        } catch (const vb::Erreur&) {
        }
    } else if (!m_marques.isEmpty()) {
        const long v = BkmToLong(b);
        if (mode == 0) {
            d = 1;
            trouve = m_marques.first();
        } else if (mode == 1) {
            d = -1;
            trouve = m_marques.last();
        } else if (d == 1) {
            // Relies on the order kept by Selectionne. With marks 3, 8 and 12 and the current row
            // 8, going forward finds 12 and going back finds 3. The current row need not be marked
            // itself.
            for (const QByteArray& m : m_marques)
                if (BkmToLong(m) > v) {
                    trouve = m;
                    break;
                }
        } else {
            for (auto it = m_marques.crbegin(); it != m_marques.crend(); ++it)
                if (BkmToLong(*it) < v) {
                    trouve = *it;
                    break;
                }
        }
    }
    // The cursor goes back so that the caller's Positionne measures the move from the row on
    // screen.
    vaA(b);
    if (trouve.isEmpty() || (trouve == b && mode == 3)) {
        if (d > 0)
            m_eof = true;
        else
            m_bof = true;
        return {};
    }
    return trouve;
}

// Reads the rows again and returns to the same row on the same line. Without a condition the owner
// is told first and the open statement is repeated; with one, SetSql composes and opens a new
// statement. Marks are lost in both cases when the reading succeeds.
void Liste::RegenereRcs(const std::optional<QString>& nouvelleCondition)
{
    if (m_rs.isNothing()) return;
    m_relecture = true;
    // The current row is kept by its key, and the next one in case the current row is gone
    // once read again (another workstation deleted it).
    QStringList criteres;
    const int ligne = m_ligne;
    const auto critereCourant = [this]() {
        QStringList parts;
        for (const QString& cle : m_init.ChampsID) {
            if (!m_rs.fields().contains(cle)) continue;
            // NomComplet writes the field name as SQL wants it behind a dummy table "x"; mid(2)
            // takes off the table and its dot.
            parts << NomComplet(QStringLiteral("x"), cle).mid(2) + QStringLiteral(" = ")
                    + jetsql::sqlValeur(m_rs(cle).Value());
        }
        return parts.join(QStringLiteral(" AND "));
    };
    try {
        while (!m_rs.Eof() && !m_rs.Bof() && !EnregValide())
            m_rs.MoveNext();
        if (EnregValide()) {
            const QByteArray b = m_rs.Bookmark();
            criteres << critereCourant();
            m_rs.MoveNext();
            if (EnregValide()) criteres << critereCourant();
            vaA(b);
        }
    } catch (const vb::Erreur&) {
    }
    // A view that shows none of the key fields gives empty criteria, which could not be searched
    // for.
    criteres.removeAll(QString());
    if (m_depuisPremiere) criteres.clear();
    const std::shared_ptr<bool> vivante = m_vivante;
    if (!nouvelleCondition) {
        try {
            EnvoieAction(ActionAvantRelecture);
        } catch (const vb::Erreur&) {
        }
        // The owner may have destroyed the list in answer to the notice.
        if (!*vivante) return;
        try {
            m_rs.Requery();
            nouveauRecordset();
            // The rows read again hold every change made so far, the owner's own (a record its
            // sheet created) as well: the change watch starts again from them.
            if (m_indicateur >= 0) m_indicateur = compteTable();
        } catch (const vb::Erreur&) {
        }
    } else {
        const QString ancienne = m_whereListe;
        m_whereListe = *nouvelleCondition;
        // On failure the old recordset is still open, so its condition is put back to agree with
        // it.
        if (!SetSql(m_sql.isEmpty() ? m_vue.sql : m_sql)) m_whereListe = ancienne;
    }
    m_ligne = 0;
    m_haut.clear();
    try {
        bool place = false;
        // Tries the former current row, then the one that followed it; failing both, the first row
        // is taken.
        for (const QString& critere : criteres) {
            if (place || (m_rs.Eof() && m_rs.Bof())) break;
            m_rs.FindFirst(critere);
            place = !m_rs.NoMatch();
        }
        if (place) {
            recalePage(ligne);
        } else if (!(m_rs.Eof() && m_rs.Bof())) {
            m_rs.MoveFirst();
            m_haut = m_rs.Bookmark();
        }
    } catch (const vb::Erreur&) {
    }
    m_relecture = false;
    // Even at the same position the row may now be another one, so the owner is told again.
    m_derniereNotifiee = -2;
    notifieLigne();
    m_ecran->Redessine();
}

// With false, remembers the current row and stops page changes and redraws, so that a loop can run
// through the rows. With true, returns to the remembered row, or to the last one if it is gone. A
// repeated false does not overwrite the remembered row.
void Liste::SynchroAff(bool x)
{
    if (!x) {
        if (m_affichage) m_signetSuspendu = signetCourant();
        m_affichage = false;
        return;
    }
    if (m_affichage) return;
    m_affichage = true;
    if (!vaA(m_signetSuspendu) || !EnregValide()) {
        try {
            if (!(m_rs.Eof() && m_rs.Bof())) m_rs.MoveLast();
        } catch (const vb::Erreur&) {
        }
    }
    recalePage(m_ligne);
    notifieLigne();
    m_ecran->Redessine();
}

// ---------------------------------------------------------------- background reading, change watch

long Liste::RecordCount() const
{
    // Until the end has been reached, a dynaset counts only the rows visited so far, so this
    // number grows while Tick reads.
    try {
        if (m_rs.isNothing()) return 0;
        // Once read to the end the count is known, wherever the cursor stands.
        return m_luJusquAuBout ? qMax(m_compteLu, long(m_rs.RecordCount())) : m_rs.RecordCount();
    } catch (const vb::Erreur&) {
        return 0;
    }
}

QString Liste::TexteTotal() const
{
    return QString::number(RecordCount());
}

void Liste::luJusquAuBout()
{
    m_luJusquAuBout = true;
    // The change watch starts from the table as it stands once the rows are read.
    if (m_indicateur < 0) m_indicateur = compteTable();
    try {
        // The cursor must visit the last row for the count to be exact; it is put back at once.
        if (!(m_rs.Eof() && m_rs.Bof())) {
            const QByteArray b = signetCourant();
            m_rs.MoveLast();
            m_compteLu = m_rs.RecordCount();
            vaA(b);
        } else {
            m_compteLu = 0;
        }
    } catch (const vb::Erreur&) {
    }
}

// One short step of background work per call: first reading on to the end of the rows, then, once
// they are all read, watching the table for changes. No watch is kept while the refresh offer is
// showing.
void Liste::Tick()
{
    if (m_rs.isNothing()) return;
    if (!m_luJusquAuBout) {
        const QByteArray courant = signetCourant();
        try {
            if (m_rs.Eof() && m_rs.Bof()) {
                luJusquAuBout();
                return;
            }
            // Goes on from where the last step stopped; without a valid place, from the last row
            // already read.
            if (!vaA(m_signetLecture)) m_rs.setAbsolutePosition(double(qMax(0L, m_rs.RecordCount() - 1)));
            QElapsedTimer chrono;
            chrono.start();
            m_rs.Move(m_pasLecture);
            // A step done in less than 60 ms makes the next one half as long again: 10, 15, 22,
            // 33. A slower step leaves the size as it is.
            if (chrono.elapsed() < 60) m_pasLecture = m_pasLecture * 3 / 2;
            if (m_rs.Eof()) {
                luJusquAuBout();
                m_signetLecture.clear();
            } else {
                m_signetLecture = m_rs.Bookmark();
            }
        } catch (const vb::Erreur&) {
            // An error ends the reading, otherwise each following call would meet it again.
            luJusquAuBout();
        }
        if (!vaA(courant)) {
            try {
                if (!(m_rs.Eof() && m_rs.Bof())) m_rs.MoveFirst();
            } catch (const vb::Erreur&) {
            }
        }
        return;
    }
    if (!m_refreshVisible) TestRecordCount();
}

// Counts the whole table, whatever the view's conditions. The watch built on it sees added and
// deleted rows, not a change that leaves the count equal. Gives -1 when the table cannot be
// counted.
long Liste::compteTable() const
{
    try {
        return const_cast<dao::Database&>(m_db).tableDefs()(m_init.Table).RecordCount();
    } catch (const vb::Erreur&) {
        return -1;
    }
}

bool Liste::TestRecordCount()
{
    if (!m_luJusquAuBout) return false;
    const long n = compteTable();
    // The table is counted once the rows are read, not while the list opens: a large table's
    // count would cost more than the first page.
    if (m_indicateur < 0) m_indicateur = n;
    if (n == m_indicateur) return false;
    // Stored before anything is done, so one change is handled once.
    m_indicateur = n;
    // The rows are read again unasked only if no mark would be lost, the opening took under half a
    // second and no edition is under way. Otherwise the user is offered the refresh.
    if (NbrSelect() == 0 && m_dureeOuverture < 0.5 && !EditionEnCours) {
        RegenereRcs();
        return true;
    }
    m_refreshVisible = true;
    m_ecran->RafraichirVisible(true);
    return false;
}

// ---------------------------------------------------------------- marks

bool Liste::IsMarque(const QByteArray& signet) const
{
    // m_marques lists the marked rows, or the unmarked ones when the selection is inverted; the
    // comparison covers both cases.
    return m_marques.contains(signet) != m_inverse;
}

// Switches the current row in m_marques, or only removes it with deselectionSeule. The place is
// found by binary search on BkmToLong, and inserting there keeps the order that chercheMarque
// needs.
void Liste::Selectionne(bool deselectionSeule)
{
    if (!m_init.MultiSelect) return;
    const QByteArray b = signetCourant();
    if (b.isEmpty()) return;
    const long v = BkmToLong(b);
    auto it = std::lower_bound(m_marques.begin(), m_marques.end(), v,
        [](const QByteArray& m, long valeur) { return BkmToLong(m) < valeur; });
    if (it != m_marques.end() && *it == b) {
        m_marques.erase(it);
    } else if (!deselectionSeule) {
        if (m_marques.size() >= CapaciteMarques) {
            core::MsgBoite(QStringLiteral("!#Vous ne pouvez pas marquer plus de ")
                    + QString::number(CapaciteMarques) + QStringLiteral(" lignes."),
                QStringLiteral("Marquage"));
            return;
        }
        m_marques.insert(it, b);
    }
    // The last mark is gone, so the next Shift+arrow starts a new range.
    if (m_marques.isEmpty()) m_ancre = 0;
    m_ecran->Redessine();
}

long Liste::NbrTotal()
{
    if (m_rs.isNothing()) return 0;
    // An exact total needs all the rows, so this may read a long list to its end.
    if (!m_luJusquAuBout) {
        const QByteArray b = signetCourant();
        try {
            if (!(m_rs.Eof() && m_rs.Bof())) m_rs.MoveLast();
        } catch (const vb::Erreur&) {
        }
        luJusquAuBout();
        vaA(b);
    }
    return RecordCount();
}

long Liste::NbrSelect()
{
    return m_inverse ? NbrTotal() - m_marques.size() : m_marques.size();
}

QString Liste::TexteMarques() const
{
    if (m_inverse)
        return m_luJusquAuBout ? QString::number(RecordCount() - m_marques.size()) : QStringLiteral("???");
    return m_marques.isEmpty() ? QString() : QString::number(m_marques.size());
}

void Liste::SelectionneTout()
{
    if (!m_init.MultiSelect) return;
    // No row is marked one by one: an empty list of exceptions means all, which costs nothing and
    // stays under the limit on marks.
    m_marques.clear();
    m_inverse = true;
    m_ecran->Redessine();
}

void Liste::InverseSelection()
{
    if (!m_init.MultiSelect) return;
    m_inverse = !m_inverse;
    m_ecran->Redessine();
}

long Liste::DeselectionGlobale()
{
    // The result is the number of stored marks less one, so -1 when there were none.
    const long n = m_marques.size() - 1;
    m_marques.clear();
    m_ancre = 0;
    // The default is dropped as well, so later readings no longer start with all rows marked.
    m_inverse = m_inverseDefaut = false;
    m_ecran->Redessine();
    return n;
}

// Deletes the current row and settles on the next one, or on the last readable one. Returns 0 or
// the DAO error number, 3021 being "no current record".
int Liste::Delete()
{
    if (m_rs.isNothing()) return 3021;
    // Noted before the mark is removed, as the end of the method still needs to know it. The
    // bookmark leaves m_marques before the row disappears.
    const bool marquee = IsMarque(signetCourant());
    if (m_marques.contains(signetCourant())) Selectionne(true);
    try {
        m_rs.Delete();
    } catch (const vb::Erreur& e) {
        return e.numero();
    }
    // The table has one row less through this list itself; without this, TestRecordCount would
    // take it for a change made elsewhere.
    --m_indicateur;
    m_derniereNotifiee = -2;
    bool suivante = false;
    try {
        m_rs.MoveNext();
        suivante = !m_rs.Eof();
    } catch (const vb::Erreur&) {
    }
    if (!suivante) {
        try {
            if (m_rs.RecordCount() > 0 || !m_rs.Bof()) m_rs.MoveLast();
            while (!m_rs.Bof() && !EnregValide())
                m_rs.MovePrevious();
        } catch (const vb::Erreur&) {
        }
    }
    if (m_compteLu > 0) --m_compteLu;
    if (m_affichage) {
        const int ligne = m_ligne;
        recalePage(ligne);
        m_ecran->Redessine();
    }
    // When a marked row was deleted and others remain, the cursor goes on to the next marked one,
    // so repeated deletions follow the selection.
    if (marquee && !IsMarque(signetCourant()) && NbrSelect() > 0)
        MoveNext();
    else
        notifieLigne();
    return 0;
}

// Deletes the marked rows in one transaction with the display suspended. A row that fails does not
// stop the others: the deletions that succeeded are committed, and the last error number is
// returned.
int Liste::DeleteSelect()
{
    int erreur = 0;
    // Counted beforehand because each deletion shrinks the selection. It bounds the loop, which
    // starts each time from the first row still marked.
    const long n = NbrSelect();
    if (n == 0) return 0;
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    const bool live = m_affichage;
    SynchroAff(false);
    for (long i = 0; i < n; ++i) {
        if (MoveFirst().isNull() && m_eof) break;
        const int e = Delete();
        if (e != 0) erreur = e;
    }
    transaction.valide(dao::dbForceOSFlush);
    // Only if it was on at the start, so that a caller which had suspended the display keeps it
    // so.
    if (live) SynchroAff(true);
    return erreur;
}

// ---------------------------------------------------------------- totals

void Liste::setTotalisable(int colonne, bool oui)
{
    if (colonne < 0 || colonne >= m_colonnes.size()) return;
    m_colonnes[colonne].totalisable = oui;
    m_vueModifiee = true;
}

bool Liste::BasculeTotaux()
{
    m_totauxAffiches = !m_totauxAffiches;
    if (!m_totauxAffiches) {
        m_ecran->Redessine();
        return true;
    }
    bool une = false;
    for (const ColonneListe& c : m_colonnes)
        une = une || (c.totalisable && c.numerique);
    // Totals need a column that is both marked for it and numeric. Otherwise the display goes back
    // to off, and the user is told why.
    if (!une) {
        m_totauxAffiches = false;
        core::MsgBoite(QStringLiteral("i#Aucune colonne n'est marquée à totaliser."),
            QStringLiteral("Calcul des totaux"));
        m_ecran->Redessine();
        return false;
    }
    CalculeTotaux();
    m_ecran->Redessine();
    return true;
}

// Computes the totals with one statement that has a SUM for each numeric column and no grouping or
// sort. Columns not marked for totals are summed too, so marking one later finds its figure ready.
void Liste::CalculeTotaux()
{
    QStringList termes;
    // Links each term to its column, since columns that are not numeric have no term.
    QList<int> indices;
    const PartiesSql p = DecoupeSql(m_sql);
    for (int i = 0; i < m_colonnes.size(); ++i) {
        if (!m_colonnes.at(i).numerique) continue;
        QString expression;
        const bool calcule = ExpressionColonne(m_sql, i, &expression);
        const dao::Field f = m_rs.fields()(i);
        if (!calcule && !f.SourceTable().isEmpty()) {
            termes << QStringLiteral("SUM(") + NomComplet(f.SourceTable(), f.SourceField()) + u')';
        } else {
            QString e = expression;
            const int as = RechercheMot(e, QStringLiteral("AS"), 0, true);
            // Drops the alias, which cannot stand inside a SUM: "Qte*Prix AS Montant" gives
            // "SUM(Qte*Prix)". An expression that is already a SUM is taken as it is, as sums
            // cannot be nested.
            const QString sansAlias = as > 0 ? e.left(as - 1).trimmed() : e;
            if (sansAlias.startsWith(QLatin1String("SUM"), Qt::CaseInsensitive))
                termes << sansAlias;
            else
                termes << QStringLiteral("SUM(") + sansAlias + u')';
        }
        indices << i;
    }
    if (termes.isEmpty()) return;
    QString from = p.from;
    const int group = from.toUpper().indexOf(QLatin1String("GROUP BY"));
    if (group >= 0) from = from.left(group).trimmed();
    QString sql = QStringLiteral("SELECT ") + termes.join(u',') + QStringLiteral(" FROM ") + from;
    if (!p.where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + p.where;
    if (!p.parametres.isEmpty())
        sql = QStringLiteral("PARAMETERS ") + p.parametres + QStringLiteral("; ") + sql;
    try {
        // The list's own database: a list of another file totals that file's rows.
        dao::Recordset rs = m_db.OpenRecordset(RequeteComplete(sql), dao::dbOpenSnapshot);
        if (!rs.Eof()) {
            for (int k = 0; k < indices.size(); ++k)
                m_colonnes[indices.at(k)].total = core::ValNum(rs(k).Value());
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
        // The totals keep their previous values.
    }
}

// ---------------------------------------------------------------- search

void Liste::setColonneRecherche(int colonne, bool garderTexte)
{
    // A change of column clears the typed text, which was meant for the former column, unless the
    // caller asks to keep it.
    if (colonne < 0 || colonne >= m_colonnes.size() || colonne == m_colonneRecherche) return;
    m_colonneRecherche = colonne;
    if (!garderTexte) m_texteRecherche.clear();
}

QString Liste::titreRecherche() const
{
    if (m_colonneRecherche < 0 || m_colonneRecherche >= m_colonnes.size()) return {};
    return u' ' + m_colonnes.at(m_colonneRecherche).titre;
}

// Looks for the text in the search column, from the first row or after the current one with
// `suivant`, which repeats the last criterion. On failure the cursor returns to where it was. With
// `silencieux` no message is shown, and a text that is not found still returns true.
bool Liste::ChercheValeur(const QString& texte, bool suivant, bool silencieux)
{
    if (m_rs.isNothing() || m_colonnes.isEmpty()) return false;
    const QByteArray b = signetCourant();
    try {
        if (!suivant) {
            const dao::Field f = m_rs.fields()(m_colonneRecherche);
            const int type = f.Type();
            QString nom = f.Name();
            nom = NomComplet(QStringLiteral("x"), nom).mid(2);
            QString valeur;
            QString op;
            if (type == dao::dbText || type == dao::dbMemo) {
                QString x = texte;
                if (f.Size() > 0) x.truncate(f.Size());
                // The typed text is matched as itself; a leading "*" still searches inside.
                const bool dedans = x.startsWith(u'*');
                if (dedans) x.remove(0, 1);
                // Searches by beginning: "DUP" becomes the pattern "DUP*", and "*DUP" becomes
                // "*DUP*". Only these added stars act as wildcards.
                valeur = jetsql::sqlTexte(
                    (dedans ? QStringLiteral("*") : QString()) + jetsql::motifLitteral(x) + u'*');
                op = QStringLiteral("LIKE");
            } else {
                TableauParametres p;
                valeur = ValeurSql(texte, type, p);
                // A parameter here means that the typed text is not a plain value; the error leads
                // to the "invalid expression" message.
                if (!p.isEmpty()) vb::leveErreur(3075);
                op = QStringLiteral("=");
            }
            m_critereRecherche = nom + u' ' + op + u' ' + valeur;
            m_rs.FindFirst(m_critereRecherche);
        } else {
            if (m_critereRecherche.isEmpty()) return false;
            m_rs.FindNext(m_critereRecherche);
        }
    } catch (const vb::Erreur&) {
        vaA(b);
        if (!silencieux)
            core::MsgBoite(
                QStringLiteral("!#Expression de recherche invalide."), QStringLiteral("Recherche"));
        return false;
    }
    if (m_rs.NoMatch()) {
        vaA(b);
        if (silencieux) return true;
        core::MsgBoite(
            QStringLiteral("i#\"") + texte + QStringLiteral("\" non trouvé."), QStringLiteral("Recherche"));
        return false;
    }
    const QByteArray trouve = m_rs.Bookmark();
    // Back to the starting row first: Positionne works out the scrolling from the distance between
    // the old and the new row.
    vaA(b);
    Positionne(0, 4, trouve);
    return true;
}

// The search is silent, so true means that the column exists and the search could run, not that
// the value was found.
bool Liste::ChercherPremier(const QString& champ, const vb::Variant& valeur)
{
    for (int i = 0; i < m_colonnes.size(); ++i) {
        if (m_colonnes.at(i).nom.compare(champ, Qt::CaseInsensitive) == 0) {
            setColonneRecherche(i);
            m_texteRecherche = vb::CStr(valeur);
            return ChercheValeur(m_texteRecherche, false, true);
        }
    }
    return false;
}

// ---------------------------------------------------------------- keys

ResultatTouche Liste::ToucheBas(int keyCode, int shift)
{
    ResultatTouche r;
    const bool avecShift = shift & vbShiftMask;
    const bool avecCtrl = shift & vbCtrlMask;
    if (keyCode == vbKeyReturn && avecShift) {
        r.consommee = true;
        return r;
    }
    switch (keyCode) {
    case 40:
    case 38: {
        const int sens = keyCode == 40 ? 1 : -1;
        r.consommee = true;
        // With Ctrl the arrows jump between marked rows, when there are any, instead of going row
        // by row.
        if (avecCtrl) {
            if (sens > 0)
                MoveNext();
            else
                MovePrevious();
        } else if (avecShift && m_init.MultiSelect) {
            // m_ancre keeps the arrow that began the range. Shift+Down on row 5 marks 5, moves to
            // 6 and marks it. Shift+Up then unmarks 6 and goes back to 5, which stays marked.
            if (m_ancre == 0) {
                Selectionne();
                m_ancre = keyCode;
            } else if (keyCode != m_ancre) {
                Selectionne();
            }
            const bool bouge = Positionne(sens);
            if (bouge && keyCode == m_ancre) Selectionne();
        } else {
            Positionne(sens);
        }
        return r;
    }
    case 34:
    case 33:
        Positionne(keyCode == 34 ? m_taillePage : -m_taillePage);
        r.consommee = true;
        return r;
    case 36:
        MoveFirst();
        // MoveFirst stops on the first marked row, which is what Ctrl+Home wants; without Ctrl the
        // list goes on to its real first row.
        if (!avecCtrl) Positionne(0, 0);
        r.consommee = true;
        return r;
    case 35:
        if (avecCtrl)
            MoveLast();
        else
            Positionne(0, 1);
        r.consommee = true;
        return r;
    default:
        break;
    }
    if (shift != 0) return r;
    int trouve = -1;
    // Key 0 is excluded because codeToucheAction gives 0 for an action without a key, which would
    // match the first such action.
    for (int i = 0; i < ActionsListe && trouve < 0; ++i)
        if (codeToucheAction(i) == keyCode && keyCode != 0) trouve = i;
    // Enter and F2 stand in for each other when the pressed one has no button. If several buttons
    // qualify, the one with the highest action number is taken.
    if (trouve < 0 && (keyCode == vbKeyReturn || keyCode == vbKeyF2)) {
        for (int i = 0; i < ActionsListe; ++i) {
            const int c = codeToucheAction(i);
            if (c == vbKeyReturn || c == vbKeyF2) trouve = i;
        }
    }
    if (trouve >= 0) {
        r.consommee = true;
        r.bouton = trouve;
    } else if (keyCode == vbKeyInsert && m_init.IconCreerIndex != 0) {
        r.consommee = true;
        r.creer = true;
    }
    return r;
}

} // namespace lists
