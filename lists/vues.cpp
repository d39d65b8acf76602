/*
 * Stores the views of the lists (SQL, titles, widths, formats, colour rules) and the remembered
 * window positions in the tables SysVues and SysPositListes. A row becomes a Vue through lit and
 * goes back through ecrit, its per-column lists packed as tab-separated text. The queries name the
 * tables directly, so a database without them needs CreeTablesVues first. ChargeVue picks one view
 * from a reading cached per list code and shared between threads under a mutex, while VuesDuType
 * reads the table at each call. Errors in saving a view leave EnregistreVue as exceptions, whose
 * number ErreurMajVue can turn into a message; errors on positions are swallowed.
 */
#include "lists/vues.h"

#include "core/divers.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "platform/dao/constantes.h"
#include "platform/dao/lecture.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <optional>

namespace lists {

namespace {

    const QString kListes = QStringLiteral("lists");

    // The views of a list code as last read, with the state of the file they were read from:
    // a list opened again while nothing was written to the file does not read them again.
    struct VuesLues
    {
        // Compared with the file's present state before the views are served again; a difference
        // means a new reading.
        dao::EtatFichier etat;
        QList<Vue> vues;
    };

    // The databases whose view tables were checked in this run, and the views read last.
    struct EtatVues
    {
        // Database names in upper case, so that two spellings of one path count once.
        QSet<QString> basesVues;
        QMutex verrou; // the views are read from the lists' background readings too
        // The key is the list code alone. Nothing in it names the database, so an entry counts
        // only while its `etat` equals that of the database asked about.
        QHash<QString, VuesLues> lues;
    };
    EtatVues& etatVues()
    {
        return core::processus().etat<EtatVues>();
    }

    core::schema::Champ memoVide(const QString& nom)
    {
        using namespace core::schema;
        return champ(nom, dao::dbMemo).videPermis();
    }

    core::schema::Champ booleen(const QString& nom)
    {
        using namespace core::schema;
        return champ(nom, dao::dbBoolean).parDefaut(QStringLiteral("0"));
    }

    // A view the master database delivers, in the order of the fields below; the counter ID, last,
    // numbers it.
    QList<vb::Variant> vueMaitre(const char* type, const char* table, const QString& nom, const QString& sql,
        const QString& totalisables = QString(), bool defaut = false)
    {
        // Sixteen values matched by position with the fields of tableVues, whose seventeenth, ID,
        // is left out. A field added or moved there needs the same change here, or the values
        // after it land in the wrong columns.
        return { QString::fromLatin1(type), QString::fromLatin1(table), nom, sql, QString(), QString(),
            QString(), QString(), 0, 1, true, defaut, QString(), 0, totalisables, QString() };
    }

    // The standard views of the chart of accounts, the entries and the journals, and the views the
    // program ships beside them.
    QList<QList<vb::Variant>> vuesMaitres()
    {
        // The placeholder takes a Jet pattern: "411*" gives LIKE '411*', the accounts whose number
        // begins with 411.
        const QString comptes
            = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Nom FROM PlanCp WHERE PlanCp.Compte LIKE '%1' "
                             "ORDER BY PlanCp.Compte");
        // Each list code has one unnamed view, marked as default, whose SQL comes from
        // core::SqlListe; the named ones leave the mark off. In "Par compte" the totals text has
        // seven entries for seven columns, with -1 on Débit, Crédit and Solde. Its three
        // expressions go through a single arg call, which replaces them together, so a % sign
        // inside one is not taken for a placeholder.
        return {
            vueMaitre("LPC", "PlanCp", QString(), core::SqlListe(QStringLiteral("LPC")), {}, true),
            vueMaitre("LPC", "PlanCp", QStringLiteral("Clients"), comptes.arg(QStringLiteral("411*"))),
            vueMaitre("LPC", "PlanCp", QStringLiteral("Fournisseurs"), comptes.arg(QStringLiteral("401*"))),
            vueMaitre("LPC", "PlanCp", QStringLiteral("Trésorerie"), comptes.arg(QStringLiteral("5*"))),
            vueMaitre("LECR", "Ecritures", QString(), core::SqlListe(QStringLiteral("LECR")), {}, true),
            vueMaitre("LECR", "Ecritures", QStringLiteral("Par compte"),
                QStringLiteral(
                    "SELECT Ecritures.Compte, Ecritures.Date, Ecritures.Journal, %1 AS Débit, %2 AS Crédit, %3 AS "
                    "Solde, Ecritures.Numero FROM Ecritures ORDER BY Ecritures.Compte, Ecritures.Date, "
                    "Ecritures.Numero")
                    .arg(core::SqlDebitSigne(QStringLiteral("Ecritures")), core::SqlCreditSigne(QStringLiteral("Ecritures")),
                        core::SqlMontantSigne(QStringLiteral("Ecritures"))),
                QStringLiteral("0\t0\t0\t-1\t-1\t-1\t0\t")),
            vueMaitre("LJOURN", "Journaux", QString(), core::SqlListe(QStringLiteral("LJOURN")), {}, true),
            vueMaitre("LJOURN", "Journaux", QStringLiteral("Par type"),
                QStringLiteral(
                    "SELECT Journaux.Type, Journaux.Code, Journaux.Nom FROM Journaux ORDER BY Journaux.Type, "
                    "Journaux.Code")),
        };
    }

    core::schema::Table tableVues()
    {
        using namespace core::schema;
        Table vues(TableVues, kListes);
        // The order of these fields is the one vueMaitre fills its rows in. The names are also
        // those lit and ecrit use, accents included.
        vues.champs = {
            texte(QStringLiteral("TypeVue"), 10),
            texte(QStringLiteral("Table"), 30).videPermis(),
            texte(QStringLiteral("Nom"), 50).videPermis(),
            champ(QStringLiteral("Sql"), dao::dbMemo),
            memoVide(QStringLiteral("Titres")),
            memoVide(QStringLiteral("Largeurs")),
            memoVide(QStringLiteral("Formats")),
            memoVide(QStringLiteral("Couleurs")),
            champ(QStringLiteral("ColFixe"), dao::dbByte).parDefaut(QStringLiteral("0")),
            champ(QStringLiteral("nLigParEnreg"), dao::dbByte).parDefaut(QStringLiteral("1")),
            booleen(QStringLiteral("Modifiable")),
            booleen(QStringLiteral("Défaut")),
            texte(QStringLiteral("ParamType"), 10).videPermis(),
            champ(QStringLiteral("ParamNum"), dao::dbByte).parDefaut(QStringLiteral("0")),
            memoVide(QStringLiteral("TotalisableCol")),
            texte(QStringLiteral("ModeSortie"), 1).videPermis(),
            compteur(QStringLiteral("ID")),
        };
        vues.lignes = vuesMaitres();
        vues.index = {
            indexSur(QStringLiteral("Primaire"), QStringLiteral("ID"), true, true),
            indexSur(QStringLiteral("TypeVue"), QStringLiteral("TypeVue;Nom")),
            indexSur(QStringLiteral("Défaut"), QStringLiteral("TypeVue;Défaut")),
            indexSur(QStringLiteral("ParamTypeNum"), QStringLiteral("ParamType;ParamNum")),
        };
        return vues;
    }

    core::schema::Table tablePositions()
    {
        using namespace core::schema;
        // The four measures are 16-bit integers and NomParent holds 30 characters, which is why
        // the reader and the writer cut the name and the writer bounds the numbers.
        Table positions(TablePositions, kListes);
        positions.champs = {
            texte(QStringLiteral("TypeVue"), 10),
            texte(QStringLiteral("NomParent"), 30).videPermis(),
            champ(QStringLiteral("Left"), dao::dbInteger),
            champ(QStringLiteral("Top"), dao::dbInteger),
            champ(QStringLiteral("Width"), dao::dbInteger),
            champ(QStringLiteral("Height"), dao::dbInteger),
        };
        positions.index = { indexSur(QStringLiteral("ID"), QStringLiteral("TypeVue;NomParent")) };
        return positions;
    }

    // A column the table lacks reads as empty, just like a null. This lets lit work on a table to
    // which CreeTablesVues could not add the newer columns.
    QString texteChampSiPresent(const dao::Recordset& rs, const QString& nom)
    {
        if (!rs.fields().contains(nom)) return {};
        const vb::Variant v = rs(nom).Value();
        return v.isNull() ? QString() : vb::CStr(v);
    }

    // Same tolerance for numbers: `defaut` stands in for a missing column and for a null, but a
    // stored 0 stays 0.
    long nombreChamp(const dao::Recordset& rs, const QString& nom, long defaut = 0)
    {
        if (!rs.fields().contains(nom)) return defaut;
        const vb::Variant v = rs(nom).Value();
        return v.isNull() ? defaut : vb::CLng(v);
    }

    Vue lit(const dao::Recordset& rs)
    {
        Vue v;
        v.id = nombreChamp(rs, QStringLiteral("ID"));
        v.typeVue = texteChampSiPresent(rs, QStringLiteral("TypeVue"));
        v.table = texteChampSiPresent(rs, QStringLiteral("Table"));
        v.nom = texteChampSiPresent(rs, QStringLiteral("Nom"));
        v.sql = texteChampSiPresent(rs, QStringLiteral("Sql"));
        v.titres = DecoupeListeVue(texteChampSiPresent(rs, QStringLiteral("Titres")));
        v.largeurs = DecoupeListeVue(texteChampSiPresent(rs, QStringLiteral("Largeurs")));
        v.formats = DecoupeListeVue(texteChampSiPresent(rs, QStringLiteral("Formats")));
        v.totalisables = DecoupeListeVue(texteChampSiPresent(rs, QStringLiteral("TotalisableCol")));
        v.couleurs = DecoupeReglesCouleur(texteChampSiPresent(rs, QStringLiteral("Couleurs")));
        v.colFixe = int(nombreChamp(rs, QStringLiteral("ColFixe")));
        // The default is 1 and the bounds are 1 to 20: a missing column gives 1, a stored 0 gives
        // 1 and a stored 50 gives 20.
        v.lignesParEnreg = int(qBound(1L, nombreChamp(rs, QStringLiteral("nLigParEnreg"), 1), 20L));
        // Tested against 0 and not against 1, because a true Boolean converts to -1 in VB.
        v.modifiable = nombreChamp(rs, QStringLiteral("Modifiable")) != 0;
        v.defaut = nombreChamp(rs, QStringLiteral("Défaut")) != 0;
        v.paramType = texteChampSiPresent(rs, QStringLiteral("ParamType"));
        v.paramNum = int(nombreChamp(rs, QStringLiteral("ParamNum")));
        v.modeSortie = texteChampSiPresent(rs, QStringLiteral("ModeSortie"));
        return v;
    }

    // Fills the record being edited: the caller must have called AddNew or Edit, and must call
    // Update afterwards for anything to be stored. ID is not written, since the counter sets it.
    void ecrit(dao::Recordset& rs, const Vue& v)
    {
        rs(QStringLiteral("TypeVue")) = vb::Variant(v.typeVue);
        rs(QStringLiteral("Table")) = vb::Variant(v.table);
        rs(QStringLiteral("Nom")) = vb::Variant(v.nom);
        rs(QStringLiteral("Sql")) = vb::Variant(v.sql);
        rs(QStringLiteral("Titres")) = vb::Variant(JoinListeVue(v.titres));
        rs(QStringLiteral("Largeurs")) = vb::Variant(JoinListeVue(v.largeurs));
        rs(QStringLiteral("Formats")) = vb::Variant(JoinListeVue(v.formats));
        rs(QStringLiteral("Couleurs")) = vb::Variant(JoinReglesCouleur(v.couleurs));
        // A Byte column holds 0 to 255, so a value outside is brought to the nearest end before it
        // is assigned.
        rs(QStringLiteral("ColFixe")) = vb::Variant(qBound(0, v.colFixe, 255));
        rs(QStringLiteral("nLigParEnreg")) = vb::Variant(qBound(1, v.lignesParEnreg, 20));
        rs(QStringLiteral("Modifiable")) = vb::Variant(v.modifiable);
        rs(QStringLiteral("Défaut")) = vb::Variant(v.defaut);
        rs(QStringLiteral("ParamType")) = vb::Variant(v.paramType);
        rs(QStringLiteral("ParamNum")) = vb::Variant(qBound(0, v.paramNum, 255));
        if (rs.fields().contains(QStringLiteral("TotalisableCol")))
            rs(QStringLiteral("TotalisableCol")) = vb::Variant(JoinListeVue(v.totalisables));
    }

    // The views of a list code in the order of the index TypeVue.
    dao::Recordset ouvreVues(
        const dao::Database& db, const QString& typeVue, const QString& suite = QString())
    {
        // `suite` lands between the WHERE condition and ORDER BY, so it has to be a further
        // condition that begins with a space, such as " AND ...". The cast is there because
        // OpenRecordset needs a non-const database.
        return const_cast<dao::Database&>(db).OpenRecordset(
            QStringLiteral("SELECT * FROM SysVues WHERE TypeVue = ") + jetsql::sqlTexte(typeVue) + suite
                + QStringLiteral(" ORDER BY Nom, ID"),
            dao::dbOpenDynaset);
    }

} // namespace

void declareStructureListes(core::schema::Registre& r)
{
    // Declared with its shipped rows, unlike the copy CreeTablesVues empties before creating the
    // table.
    r.declare(core::schema::BaseDossier, tableVues());
    r.declare(core::schema::BaseDossier, tablePositions());
}

void CreeTablesVues(dao::Database& db)
{
    const QString cle = db.Name().toUpper();
    QSet<QString>& bases = etatVues().basesVues;
    if (bases.contains(cle)) return;
    // Noted before the work is done: a database where the check fails is not tried again in this
    // run, and later calls return at once.
    bases.insert(cle);
    try {
        // Refreshed so that the tests below see tables created since the collection was last read.
        // If that fails, the collection is used as it stands.
        db.tableDefs().Refresh();
    } catch (const vb::Erreur&) {
    }
    core::schema::Table vues = tableVues();
    // The shipped views are the master database's: a company that lacks the table starts empty
    // and gets its standard views from its lists.
    vues.lignes.clear();
    for (const core::schema::Table& t : { vues, tablePositions() }) {
        // The try is inside the loop, so a failure on the views table still leaves the positions
        // table its turn. Within one table, the first error gives up the columns that remain.
        try {
            // A missing table is created from its whole declaration, so the column check below
            // concerns only a table that was already there.
            if (!db.tableDefs().contains(t.nom)) {
                core::schema::CreeTable(db, t);
                continue;
            }
            if (t.nom != TableVues) continue;
            for (const char* nom : { "nLigParEnreg", "TotalisableCol", "ModeSortie" }) {
                // Type and size come from the declaration in tableVues, so a name listed here must
                // exist there too.
                const core::schema::Champ* c = t.champ(QString::fromUtf8(nom));
                if (core::ChampExiste(db, t.nom, c->nom)) continue;
                dao::TableDef td = db.tableDefs()(t.nom);
                dao::Field f = core::ChampParDefaut(td, c->nom, c->type, c->taille);
                // Rows already in the table have no value for the new column, so it cannot be
                // required; lit reads their null as empty or as its default.
                f.setRequired(false);
                td.fields().Append(f);
            }
        } catch (const vb::Erreur&) {
            // A table another workstation is creating, or a read-only database: the list
            // works with what there is.
        }
    }
}

QStringList DecoupeListeVue(const QString& texte)
{
    // "0\t-1\t" becomes "0", "-1" and two empty ends, which are dropped. An empty entry between
    // two filled ones stays, so the later entries keep their column's position.
    QStringList entrees = QString(texte + u'\t').split(u'\t');
    // The tab after the last entry, and the one the reader adds, leave empty ends.
    while (!entrees.isEmpty() && entrees.constLast().isEmpty())
        entrees.removeLast();
    return entrees;
}

// Each entry is closed by a tab, the last one included. Empty entries at the end are written but
// do not come back from DecoupeListeVue, so the list read can be shorter than the one saved.
QString JoinListeVue(const QStringList& entrees)
{
    QString texte;
    for (const QString& e : entrees)
        texte += e + u'\t';
    return texte;
}

QList<RegleCouleur> DecoupeReglesCouleur(const QString& texte)
{
    QList<RegleCouleur> regles;
    for (const QString& regle : texte.split(u'\t', Qt::SkipEmptyParts)) {
        const QStringList p = regle.split(u'\n');
        // A rule is four parts separated by line feeds: "Solde\n<\n0\n255" gives the field Solde,
        // the operator <, the value 0 and the colour 255. Rules with fewer parts or a blank field
        // are skipped, parts beyond the fourth are ignored, and a colour that is not a number
        // reads as 0.
        if (p.size() < 4 || p.at(0).trimmed().isEmpty()) continue;
        regles.append({ p.at(0), p.at(1), p.at(2), p.at(3).trimmed().toLong() });
    }
    return regles;
}

// The inverse of DecoupeReglesCouleur. Tabs and line feeds are the separators and nothing escapes
// them, so the texts of a rule must contain neither.
QString JoinReglesCouleur(const QList<RegleCouleur>& regles)
{
    QString texte;
    for (const RegleCouleur& r : regles)
        texte
            += r.champ + u'\n' + r.operateur + u'\n' + r.valeur + u'\n' + QString::number(r.couleur) + u'\t';
    return texte;
}

// Goes to the table without consulting or filling the cache of vuesEnOrdre. An error in opening or
// reading goes up to the caller.
QList<Vue> VuesDuType(const dao::Database& db, const QString& typeVue)
{
    QList<Vue> vues;
    dao::Recordset rs = ouvreVues(db, typeVue);
    for (; !rs.Eof(); rs.MoveNext())
        vues << lit(rs);
    rs.Close();
    return vues;
}

namespace {

    QList<Vue> vuesEnOrdre(const dao::Database& db, const QString& typeVue)
    {
        EtatVues& e = etatVues();
        QMutex& verrou = e.verrou;
        QHash<QString, VuesLues>& lues = e.lues;
        // Taken before the query: if the file is written while the rows are read, the stored state
        // is already out of date and the next call reads again. Taken afterwards, it could mark
        // old views as current.
        const dao::EtatFichier etat = dao::etatFichier(db);
        {
            // The lock covers the lookup and not the query, so a slow reading does not hold up
            // other threads. Two threads may then read the same code at once, and the later insert
            // replaces the earlier.
            const QMutexLocker garde(&verrou);
            const auto i = lues.constFind(typeVue);
            // A state whose `connexion` is 0 is never served from the cache, even when it equals
            // the stored one.
            if (i != lues.constEnd() && i->etat == etat && etat.connexion != 0) return i->vues;
        }
        dao::Recordset rs = const_cast<dao::Database&>(db).OpenRecordset(
            QStringLiteral("SELECT * FROM SysVues WHERE TypeVue = ") + jetsql::sqlTexte(typeVue)
                + QStringLiteral(" ORDER BY Nom, ID"),
            dao::dbOpenSnapshot);
        QList<Vue> vues;
        for (; !rs.Eof(); rs.MoveNext())
            vues << lit(rs);
        rs.Close();
        const QMutexLocker garde(&verrou);
        lues.insert(typeVue, { etat, vues });
        return vues;
    }

} // namespace

bool ChargeVue(const dao::Database& db, const QString& typeVue, long id, Vue& vue)
{
    // The view of that ID, else the initial one, else the first.
    const QList<Vue> vues = vuesEnOrdre(db, typeVue);
    // `vue` is left as it was when the code has no view.
    if (vues.isEmpty()) return false;
    // The whole list is searched for the ID before a default is considered. An `id` of 0 or less
    // matches nothing and goes straight to the default view; an ID that no longer exists ends
    // there too.
    for (const Vue& v : vues)
        if (id > 0 && v.id == id) {
            vue = v;
            return true;
        }
    for (const Vue& v : vues)
        if (v.defaut) {
            vue = v;
            return true;
        }
    // Without a default, the first in the order of Nom then ID.
    vue = vues.first();
    return true;
}

long CreeVueStandard(dao::Database& db, const QString& typeVue, const QString& table, const QString& sql)
{
    Vue v;
    v.typeVue = typeVue;
    v.table = table;
    v.sql = sql;
    v.modifiable = true;
    v.defaut = true;
    // EnregistreVue takes the view by reference and puts the new row's counter in it, which is the
    // value returned.
    EnregistreVue(db, v);
    return v.id;
}

void EnregistreVue(dao::Database& db, Vue& vue)
{
    dao::Recordset rs;
    // An ID of 0 means a view not stored yet: it is added and receives its ID. Another value
    // updates the existing row.
    if (vue.id == 0) {
        rs = db.OpenRecordset(QStringLiteral("SysVues"), dao::dbOpenTable);
        rs.AddNew();
        ecrit(rs, vue);
        // Jet gives the counter its value at AddNew, so it is read before Update; after Update the
        // recordset is no longer placed on the new row.
        vue.id = vb::CLng(rs(QStringLiteral("ID")).Value());
        rs.Update();
    } else {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM SysVues WHERE ID = ") + QString::number(vue.id),
            dao::dbOpenDynaset);
        // The row is gone, deleted since the view was read. 3167 is the number ErreurMajVue
        // reports as a view removed by another workstation.
        if (rs.Eof()) vb::leveErreur(3167);
        rs.Edit();
        ecrit(rs, vue);
        rs.Update();
    }
    rs.Close();
}

void ErreurMajVue(int numero)
{
    try {
        // Lets the engine release its read locks before a message box that may stay open for long.
        // A failure here must not hide the error being reported.
        dao::DBEngine().Idle(dao::dbFreeLocks);
    } catch (const vb::Erreur&) {
    }
    // The numbers handled as a conflict with another workstation, both ranges with their ends
    // included: 3188 and 3260 give the warning. A number that is neither in this set nor 3167
    // shows nothing.
    const bool verrou = numero == 3046 || numero == 3158 || (numero >= 3186 && numero <= 3189) || numero == 3197
        || numero == 3202 || numero == 3211 || numero == 3212 || numero == 3218 || (numero >= 3260 && numero <= 3263);
    if (verrou)
        core::MsgBoite(QStringLiteral("!# Attention, un autre poste est en modification@sur cette vue !"),
            QStringLiteral("Mise à jour"));
    else if (numero == 3167)
        core::MsgBoite(
            QStringLiteral("!# Cette vue vient d'être supprimée par un autre poste !"), QStringLiteral("Mise à jour"));
}

bool LitPositionListe(
    const dao::Database& db, const QString& typeVue, const QString& nomParent, PositionListe& p)
{
    try {
        dao::Recordset rs = const_cast<dao::Database&>(db).OpenRecordset(
            QStringLiteral("SELECT * FROM SysPositListes WHERE TypeVue = ") + jetsql::sqlTexte(typeVue)
                + QStringLiteral(" AND NomParent = ") + jetsql::sqlTexte(nomParent.left(30)),
            dao::dbOpenDynaset);
        // Kept in a variable because the recordset is closed before the result is returned. `p`
        // changes only when a row is found, so the caller's values remain otherwise.
        const bool trouve = !rs.Eof();
        if (trouve) {
            p.left = int(nombreChamp(rs, QStringLiteral("Left")));
            p.top = int(nombreChamp(rs, QStringLiteral("Top")));
            p.width = int(nombreChamp(rs, QStringLiteral("Width")));
            p.height = int(nombreChamp(rs, QStringLiteral("Height")));
        }
        rs.Close();
        return trouve;
    } catch (const vb::Erreur&) {
        // An error, such as a missing table, counts as no remembered position.
        return false;
    }
}

void EcritPositionListe(
    dao::Database& db, const QString& typeVue, const QString& nomParent, const PositionListe& p)
{
    try {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM SysPositListes WHERE TypeVue = ")
                + jetsql::sqlTexte(typeVue) + QStringLiteral(" AND NomParent = ")
                + jetsql::sqlTexte(nomParent.left(30)),
            dao::dbOpenDynaset);
        // One row per list code and parent: the keys are written on a new row only, and an
        // existing one just gets new measures. The name is cut to 30 characters in the search as
        // in the row, or a longer one would never be found again and each save would add a row.
        if (rs.Eof()) {
            rs.AddNew();
            rs(QStringLiteral("TypeVue")) = vb::Variant(typeVue);
            rs(QStringLiteral("NomParent")) = vb::Variant(nomParent.left(30));
        } else {
            rs.Edit();
        }
        // Bounded before the cast to 16 bits: 40000 is stored as 32767, where the cast alone would
        // turn it into -25536.
        const auto borne = [](int v) { return vb::Variant(qint16(qBound(-32768, v, 32767))); };
        rs(QStringLiteral("Left")) = borne(p.left);
        rs(QStringLiteral("Top")) = borne(p.top);
        rs(QStringLiteral("Width")) = borne(p.width);
        rs(QStringLiteral("Height")) = borne(p.height);
        rs.Update();
        rs.Close();
    } catch (const vb::Erreur&) {
        // A position that cannot be written is simply not remembered.
    }
}

} // namespace lists
