/*
 * Turns a request into a SELECT and its columns, then gives the rows either as one list with group
 * headers and totals or in blocks from an open recordset. Init has to run first: sql() assembles
 * the texts it leaves, and each row's values are matched to m_colonnes by position. The public
 * contexte (grouping, hidden columns, filter) is read again at each call, so a change shows at the
 * next read, and it is what SysContextes stores. Imprime reuses the same SELECT through a model
 * stored for the job only. A list of registered windows, shared by the process, is told to refresh
 * its contexts.
 */
#include "editions/editionecran.h"

#include "core/msgboite.h"
#include "core/processus.h"
#include "editions/couleurs.h"
#include "platform/codepage/codepage.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "core/modbase.h"
#include "lists/impression.h"
#include "lists/liste.h"
#include "print/impression.h"
#include "print/modele.h"
#include "print/proprietaire.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace editions {

namespace {

    const QString kTitreErreur = QStringLiteral("Erreur");

    // Only currency and floating-point columns are summed; an integer column, often a code or a
    // number, gets no total.
    bool estSomme(int type)
    {
        return type == dao::dbCurrency || type == dao::dbDouble || type == dao::dbSingle;
    }

    // Takes off one pair of brackets, so " [Lignes] " and "Lignes" both give "Lignes" and can be
    // compared with the names in TableDefs.
    QString nomTable(const QString& texte)
    {
        QString t = texte.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) t = t.mid(1, t.size() - 2);
        return t;
    }

    bool tableExiste(dao::Database& db, const QString& nom)
    {
        const dao::TableDefs tables = db.tableDefs();
        for (int i = 0; i < tables.Count(); ++i)
            if (tables(i).Name().compare(nom, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    bool champDeTable(dao::Database& db, const QString& table, const QString& champ)
    {
        // A vb::Erreur raised by the lookup counts as "not a field of this table", which lets Init
        // probe a name without a handler of its own.
        try {
            return db.tableDefs()(table).fields().contains(champ);
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    // Null and Empty add nothing and do not become zero: a column holding only Nulls keeps an
    // empty total. Empty, then Null, then 5, then Null gives 5. The first real value already goes
    // through CDbl, so a total is a Double whatever the column's type.
    vb::Variant additionne(const vb::Variant& a, const vb::Variant& b)
    {
        if (vb::IsNull(b) || vb::IsEmpty(b)) return a;
        if (vb::IsNull(a) || vb::IsEmpty(a)) return vb::Variant(vb::CDbl(b));
        return vb::Variant(vb::CDbl(a) + vb::CDbl(b));
    }

    // Null and the empty text share one key, so rows of either kind that follow each other fall in
    // the same group.
    QString cleGroupe(const vb::Variant& v)
    {
        return vb::IsNull(v) ? QString() : vb::CStr(v);
    }

    struct EtatEdEcran
    {
        // Plain pointers, not owned: a window must be taken out with retireRafraichissement before
        // it is destroyed.
        QList<RafraichitContextes*> fenetres;
    };
    EtatEdEcran& etatEditionEcran()
    {
        return core::processus().etat<EtatEdEcran>();
    }

} // namespace

// One "key=value" line per part, written even when the part is empty: grouping by Ville then Code
// gives "Groupes=Ville;Code". lit() reads this form back.
QByteArray ContexteEdEcran::serialise() const
{
    QString t;
    t += QStringLiteral("Groupes=") + groupes.join(u';') + u'\n';
    t += QStringLiteral("Masquees=") + masquees.join(u';') + u'\n';
    t += QStringLiteral("Filtre=") + filtre + u'\n';
    return t.toUtf8();
}

ContexteEdEcran ContexteEdEcran::lit(const QByteArray& octets)
{
    ContexteEdEcran c;
    // At most 1,048,576 bytes (1 << 20) are decoded, which bounds the work on an oversized value.
    for (const QString& ligne : QString::fromUtf8(octets.left(1 << 20)).split(u'\n')) {
        // The first "=" ends the key, so the ones inside a filter stay in it: "Filtre=[Prix]=10"
        // gives "[Prix]=10". The empty piece after the last line break has no "=" and is passed
        // over.
        const int egal = ligne.indexOf(u'=');
        if (egal < 0) continue;
        const QString cle = ligne.left(egal);
        const QString valeur = ligne.mid(egal + 1);
        // Without SkipEmptyParts, "Groupes=" would give a list holding one empty name instead of
        // an empty list.
        if (cle == QLatin1String("Groupes")) c.groupes = valeur.split(u';', Qt::SkipEmptyParts);
        else if (cle == QLatin1String("Masquees")) c.masquees = valeur.split(u';', Qt::SkipEmptyParts);
        else if (cle == QLatin1String("Filtre")) c.filtre = valeur;
    }
    return c;
}

EditionEcran::EditionEcran(session::ParamEdEcran param)
    : m_param(std::move(param))
{
}

QString EditionEcran::titre() const
{
    return m_param.Titre.isEmpty() ? QStringLiteral("Edition Dynamique") : m_param.Titre;
}

void EditionEcran::Init(dao::Database& db)
{
    // Cleared first so that Init can run again on the same object without doubling the columns or
    // keeping the former main table.
    m_colonnes.clear();
    m_table.clear();
    QString source = m_param.Sql.value_or(QString()).trimmed();
    if (source.isEmpty()) source = m_param.Requete.trimmed();
    // Recognises only a bare read of one table, such as "SELECT * FROM [Lignes];", where group 1
    // is "[Lignes]". A WHERE, a join or a list of fields makes the match fail, and the request is
    // then used whole as a sub-query.
    static const QRegularExpression selectTout(
        QStringLiteral("^SELECT\\s+\\*\\s+FROM\\s+(\\[[^\\]]+\\]|\\w+)\\s*;?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = selectTout.match(source);
    if (m.hasMatch()) m_table = nomTable(m.captured(1));
    else if (!source.contains(u' ') && tableExiste(db, nomTable(source))) m_table = nomTable(source);

    QStringList libelles;
    if (!m_table.isEmpty()) {
        m_select = NomQualifie(m_table, QString()) + QStringLiteral(".*");
        m_from = NomQualifie(m_table, QString());
        for (const session::ChampTableEdEcran& c : m_param.ChampsTables) {
            // The main table's own fields already come with its ".*"; selecting them again would
            // double the columns.
            if (c.table.compare(m_table, Qt::CaseInsensitive) == 0) continue;
            libelles << NomQualifie(c.table, c.champ);
        }
        QString fromAvecJointures = m_from;
        if (!libelles.isEmpty()) AjouteJointures(libelles.join(QStringLiteral(", ")), fromAvecJointures, RelationsRequete(m_param));
        // Only the label fields whose table was joined are kept.
        const QString presentes = TablesReferencees(fromAvecJointures, true);
        for (const QString& l : std::as_const(libelles)) {
            // Cuts the table with its brackets out of the reference: "[Clients].[Ville]" gives
            // "[Clients]". The column is then selected AS [Clients_Ville], an alias the loop on
            // the fields can take apart again.
            const QString table = l.left(l.indexOf(QLatin1String("].")) + 1);
            if (presentes.toUpper().contains(u' ' + table.toUpper() + u' '))
                m_select += QStringLiteral(", ") + l + QStringLiteral(" AS [") + l.mid(1, l.indexOf(u']') - 1) + u'_'
                    + l.mid(l.lastIndexOf(u'[') + 1).chopped(1) + u']';
        }
        m_from = fromAvecJointures;
    } else {
        m_select = QStringLiteral("*");
        // As a derived table named Q, the request can take a WHERE after it whatever clauses it
        // holds itself.
        m_from = u'(' + source + QStringLiteral(") AS Q");
    }
    // WHERE False brings back no row, but the recordset still describes its fields, which is all
    // that is needed here.
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM ") + m_from
            + QStringLiteral(" WHERE False"),
        dao::dbOpenSnapshot);
    const dao::Fields champs = rs.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs(i);
        ColonneEdEcran c;
        c.champ = f.Name();
        c.type = f.Type();
        QString table = f.SourceTable();
        QString champ = f.SourceField();
        // First fallback when the recordset names no source table: a field of the same name in the
        // main table is taken as the origin.
        if (table.isEmpty() && !m_table.isEmpty() && champDeTable(db, m_table, c.champ)) {
            table = m_table;
            champ = c.champ;
        }
        // Last fallback, on the alias form "Table_Champ": the first "_" separates the two, so
        // "Clients_Code_Postal" gives the table Clients and the field Code_Postal.
        if (table.isEmpty() && c.champ.contains(u'_')) {
            table = c.champ.section(u'_', 0, 0);
            champ = c.champ.section(u'_', 1);
        }
        if (!table.isEmpty()) c.reference = NomQualifie(table, champ.isEmpty() ? c.champ : champ);
        // The display name is looked up only for a known origin; the recordset's name stands in
        // when there is no origin or no display name, so the title is not left blank on that
        // account.
        c.titre = c.reference.isEmpty() ? c.champ : NomClairChamp(db, m_table, c.reference);
        if (c.titre.isEmpty()) c.titre = c.champ;
        c.alignement = AlignementTypeChamp(c.type);
        c.totalisable = estSomme(c.type);
        m_colonnes.append(c);
    }
    rs.Close();
}

// Compares without regard to case. The -1 matters to callers: a saved context may name a column
// that this request does not have, and sql(), lignes() and Imprime then leave that grouping out.
int EditionEcran::indexColonne(const QString& champ) const
{
    for (int i = 0; i < m_colonnes.size(); ++i)
        if (m_colonnes[i].champ.compare(champ, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString EditionEcran::sql() const
{
    QString texte = QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM ") + m_from;
    // The filter goes inside the inner SELECT, before any sort is wrapped around it, so it can
    // still name the tables of the FROM.
    if (!contexte.filtre.trimmed().isEmpty()) texte += QStringLiteral(" WHERE ") + contexte.filtre;
    // Grouping by Ville then Code ends the text with "AS T ORDER BY [Ville], [Code]". The outer
    // SELECT * keeps the order of the columns, on which reading the values by position depends.
    QStringList ordre;
    for (const QString& g : contexte.groupes) {
        const int i = indexColonne(g);
        if (i < 0) continue;
        ordre << u'[' + m_colonnes[i].champ + u']';
    }
    // Sorted by the names the rows carry, over the request as a table: a column's own reference
    // may name a table the request gives another name, which the engine would take for a parameter.
    if (!ordre.isEmpty())
        texte = QStringLiteral("SELECT * FROM (") + texte + QStringLiteral(") AS T ORDER BY ") + ordre.join(QStringLiteral(", "));
    return texte;
}

// Builds the list in one pass by comparing each row's group keys with those of the open groups.
// This works only because sql() sorts on the same columns in the same order; unsorted rows would
// open the same group several times.
QList<LigneEdEcran> EditionEcran::lignes(dao::Database& db) const
{
    QList<int> groupes;
    for (const QString& g : contexte.groupes)
        if (const int i = indexColonne(g); i >= 0) groupes << i;
    const int n = m_colonnes.size();
    bool somme = false;
    for (const ColonneEdEcran& c : m_colonnes)
        somme = somme || c.totalisable;

    QList<LigneEdEcran> resultat;
    // The sub-totals under way, one per level, and the grand total.
    QList<LigneEdEcran> sousTotaux;
    LigneEdEcran total { LigneEdEcran::Total, 0, QList<vb::Variant>(n) };
    // cles and sousTotaux grow and shrink together: entry k of each belongs to the group open at
    // level k.
    QStringList cles;
    // Closes from the deepest level up, so an inner sub-total comes before that of the group
    // around it.
    const auto fermeNiveaux = [&](int depuis) {
        while (sousTotaux.size() > depuis) {
            resultat.append(sousTotaux.takeLast());
            cles.removeLast();
        }
    };
    dao::Recordset rs = db.OpenRecordset(sql(), dao::dbOpenSnapshot);
    const dao::Fields champs = rs.fields();
    while (!rs.Eof()) {
        QList<vb::Variant> valeurs(n);
        for (int i = 0; i < n; ++i)
            valeurs[i] = champs(i).Value();
        // Finds the outermost level whose key changes. With "Lyon", "A" open, a row "Lyon", "B"
        // stops at 1 and closes only the inner group; a row "Nice", "A" stops at 0 and closes
        // both, although the inner key is the same.
        int rupture = 0;
        while (rupture < cles.size() && cles[rupture] == cleGroupe(valeurs[groupes[rupture]]))
            ++rupture;
        fermeNiveaux(rupture);
        // Each level from the break down gets its header at once, while its sub-total line is only
        // begun and waits in sousTotaux until the group closes. Both carry the group's value in
        // its own column.
        for (int niveau = rupture; niveau < groupes.size(); ++niveau) {
            LigneEdEcran entete { LigneEdEcran::Groupe, niveau, QList<vb::Variant>(n) };
            entete.valeurs[groupes[niveau]] = valeurs[groupes[niveau]];
            resultat.append(entete);
            LigneEdEcran st { LigneEdEcran::SousTotal, niveau, QList<vb::Variant>(n) };
            st.valeurs[groupes[niveau]] = valeurs[groupes[niveau]];
            sousTotaux.append(st);
            cles.append(cleGroupe(valeurs[groupes[niveau]]));
        }
        // Done after the new groups are opened, so a row counts in its own group. Each value goes
        // straight into every open level: 10 and 5 under "A" and 7 under "B", both in Lyon, give
        // 15, 7 and 22 for Lyon.
        for (int i = 0; i < n; ++i) {
            if (!m_colonnes[i].totalisable) continue;
            total.valeurs[i] = additionne(total.valeurs[i], valeurs[i]);
            for (LigneEdEcran& st : sousTotaux)
                st.valeurs[i] = additionne(st.valeurs[i], valeurs[i]);
        }
        resultat.append(LigneEdEcran { LigneEdEcran::Detail, static_cast<int>(groupes.size()), valeurs });
        rs.MoveNext();
    }
    rs.Close();
    // No row follows the last one to cause a break, so the groups still open are closed here,
    // ahead of the grand total.
    fermeNiveaux(0);
    // The grand total depends on the columns, not on the rows: with a column that sums it appears
    // even when the request returns nothing.
    if (somme) resultat.append(total);
    return resultat;
}

// A dynaset, where lignes() takes a snapshot: its rows are fetched as the cursor reaches them,
// which suits a grid that reads while it scrolls.
dao::Recordset EditionEcran::ouvre(dao::Database& db) const
{
    return db.OpenRecordset(sql(), dao::dbOpenDynaset);
}

// The recordset is left on the first row not yet read, so successive calls continue from one
// another; for a positive n, fewer than n rows means the end was reached. These are detail rows
// only, without headers or totals.
QList<LigneEdEcran> EditionEcran::litLignes(dao::Recordset& rs, int n) const
{
    const int colonnes = int(m_colonnes.size());
    QList<LigneEdEcran> lues;
    const dao::Fields champs = rs.fields();
    for (int k = 0; k < n && !rs.Eof(); ++k) {
        LigneEdEcran l { LigneEdEcran::Detail, 0, QList<vb::Variant>(colonnes) };
        for (int i = 0; i < colonnes; ++i)
            l.valeurs[i] = champs(i).Value();
        lues.append(l);
        rs.MoveNext();
    }
    return lues;
}

QList<EditionEcran::ContexteSauve> EditionEcran::contextesSauves(dao::Database& db) const
{
    QList<ContexteSauve> liste;
    // The recordset itself is not used: the table is opened through this function first because
    // the SELECT below needs SysContextes to be there.
    OuvreSysContextes(db).Close();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nom, Defaut FROM SysContextes WHERE Type = ")
            + jetsql::sqlTexte(m_param.TypeEdition.toUpper()) + QStringLiteral(" ORDER BY Nom"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        liste.append({ vb::CStr(rs.fields()(0).Value()), vb::CBool(rs.fields()(1).Value()) });
        rs.MoveNext();
    }
    rs.Close();
    return liste;
}

void EditionEcran::sauveContexte(dao::Database& db, const QString& nom, bool defaut)
{
    const QString type = m_param.TypeEdition.toUpper();
    dao::Recordset rs = OuvreSysContextes(db);
    if (rs.isNothing()) throw vb::Erreur(3011, QStringLiteral("La table des contextes ne peut être créée."));
    rs.Close();
    // At most one context per type is the default, so the flag is taken off all of them before the
    // new row is added with its own.
    if (defaut)
        db.Execute(QStringLiteral("UPDATE SysContextes SET Defaut = False WHERE Type = ") + jetsql::sqlTexte(type), dao::dbFailOnError);
    // Deleting the row of that name first makes a save under an existing name a replacement.
    supprimeContexte(db, nom);
    // Read after the deletion, so the number of a replaced last context can serve again: with 1, 2
    // and 3, replacing 3 finds 2 and gives 3. Max is Null when the type has no row left, and
    // numbering then starts at 1.
    const vb::Variant id = db.OpenRecordset(QStringLiteral("SELECT Max(Id) FROM SysContextes WHERE Type = ") + jetsql::sqlTexte(type),
                                  dao::dbOpenSnapshot)
                               .fields()(0)
                               .Value();
    dao::Recordset ajout = db.OpenRecordset(QStringLiteral("SysContextes"), dao::dbOpenTable);
    ajout.AddNew();
    ajout.fields()(QStringLiteral("Type")).setValue(vb::Variant(type));
    ajout.fields()(QStringLiteral("Id")).setValue(vb::Variant(static_cast<std::int32_t>(vb::IsNull(id) ? 1 : vb::CLng(id) + 1)));
    ajout.fields()(QStringLiteral("Nom")).setValue(vb::Variant(nom.left(50)));
    ajout.fields()(QStringLiteral("Defaut")).setValue(vb::Variant(defaut));
    ajout.fields()(QStringLiteral("Contexte")).setValue(vb::Variant(contexte.serialise()));
    ajout.Update();
    ajout.Close();
}

// When no context has this name, the current one is left as it was and the answer is false.
bool EditionEcran::restaureContexte(dao::Database& db, const QString& nom)
{
    OuvreSysContextes(db).Close();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Contexte FROM SysContextes WHERE Type = ")
            + jetsql::sqlTexte(m_param.TypeEdition.toUpper()) + QStringLiteral(" AND Nom = ") + jetsql::sqlTexte(nom),
        dao::dbOpenSnapshot);
    const bool trouve = !rs.Eof();
    if (trouve) {
        const vb::Variant v = rs.fields()(0).Value();
        // A binary field is taken as it is and any other kind goes through text to UTF-8, so lit()
        // receives the same bytes either way.
        contexte = ContexteEdEcran::lit(v.kind() == vb::Kind::Bytes ? v.octetsBrut() : vb::CStr(v).toUtf8());
    }
    rs.Close();
    return trouve;
}

bool EditionEcran::restaureContexteDefaut(dao::Database& db)
{
    for (const ContexteSauve& c : contextesSauves(db))
        if (c.defaut) return restaureContexte(db, c.nom);
    return false;
}

QStringList NomsContextes(dao::Database& db, const QString& type)
{
    // contextesSauves reads nothing but the type code, so an edition that never went through Init
    // is enough here.
    session::ParamEdEcran p;
    p.TypeEdition = type;
    QStringList noms;
    for (const EditionEcran::ContexteSauve& c : EditionEcran(p).contextesSauves(db))
        noms << c.nom;
    return noms;
}

// Deleting a name that is not saved removes no row and raises no error, which sauveContexte relies
// on for a new name.
void EditionEcran::supprimeContexte(dao::Database& db, const QString& nom)
{
    db.Execute(QStringLiteral("DELETE FROM SysContextes WHERE Type = ") + jetsql::sqlTexte(m_param.TypeEdition.toUpper())
            + QStringLiteral(" AND Nom = ") + jetsql::sqlTexte(nom),
        dao::dbFailOnError);
}

namespace {
    // The rows of a screen edition as its model's script walks them ("Liste Courante").
    class SourceEdEcran : public print::SourceEdition
    {
    public:
        SourceEdEcran(const EditionEcran& edition, dao::Database& db)
            : m_edition(edition)
            , m_db(db)
        {
        }
        dao::Recordset JeuEnregistrements() override
        {
            // Opened at the first request and kept, so later requests give the same recordset and
            // do not start the rows again.
            if (m_lignes.isNothing()) m_lignes = m_edition.ouvre(m_db);
            return m_lignes;
        }

    private:
        // The edition and the database are only referred to; both must outlive the print job.
        const EditionEcran& m_edition;
        dao::Database& m_db;
        dao::Recordset m_lignes;
    };

    // The group and total zones of the pattern: "SYS_GROUPE" (the group's title), "SYS_TOTALCOL"
    // (a group's sub-total) and "SYS_TOTALGENERAL" (the grand total).
    const QByteArray ZoneGroupe = QByteArrayLiteral("SYS_GROUPE");
    const QByteArray ZoneTotalColonne = QByteArrayLiteral("SYS_TOTALCOL");
    const QByteArray ZoneTotalGeneral = QByteArrayLiteral("SYS_TOTALGENERAL");
    // The script variable holding the current group's title, which the group's header and foot show.
    const QString VariableGroupe = QStringLiteral("Groupe Edition");

    // A text as a literal of the edition script.
    QString litteralScript(const QString& texte)
    {
        // Quotes are doubled inside the literal: Prix "net" becomes "Prix ""net""".
        return u'"' + QString(texte).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    }

    // The script of a grouped print: the rows in the grouping order, a header when the group's
    // key changes, the group's foot printed when the next group starts, the grand total at the end.
    QString scriptGroupes(const QStringList& champs, const QStringList& titres, const QString& variable)
    {
        // champs and titres go in pairs and must not be empty, or the key expression would have no
        // operand. For Ville the key part is Src.[Ville] and the title part is "Ville : " &
        // Src.[Ville].
        QStringList cle, titre;
        for (qsizetype i = 0; i < champs.size(); ++i) {
            const QString valeur = variable + QStringLiteral(".[") + champs[i] + u']';
            cle << valeur;
            titre << litteralScript(titres[i] + QStringLiteral(" : ")) + QStringLiteral(" & ") + valeur;
        }
        // All the levels form one key, so a change in any of them starts a group with a single
        // header such as "Ville : Lyon - Code : A". ImprimerDifferes comes before the title
        // changes, because the waiting foot must still show the ending group. Premier forces the
        // first header and stays true without rows, which then leaves out the grand total.
        return QStringLiteral("PageDef \"HautPage...BasPage\"\n")
            + variable + QStringLiteral(" = Liste Courante : Cle = \"\" : Premier = Vrai\n")
            + QStringLiteral("Pour Chaque ") + variable + u'\n'
            + QStringLiteral(" Nouvelle = \"\" & ") + cle.join(QStringLiteral(" & \" | \" & ")) + u'\n'
            + QStringLiteral(" Si Premier Ou Nouvelle <> Cle Alors\n")
            + QStringLiteral("  ImprimerDifferes\n")
            + QStringLiteral("  Cle = Nouvelle : Premier = Faux\n")
            + QStringLiteral("  [") + VariableGroupe + QStringLiteral("] = ") + titre.join(QStringLiteral(" & \" - \" & ")) + u'\n'
            + QStringLiteral("  Imprimer \"EnteteGroupe...PiedGroupe\" Différé\n")
            + QStringLiteral(" Fin Si\n")
            + QStringLiteral(" Imprimer \"Détail,(PiedGroupe),(TotalGeneral)\"\n")
            + QStringLiteral("Boucler\n")
            + QStringLiteral("ImprimerDifferes\n")
            + QStringLiteral("Si Non Premier Alors Imprimer TotalGeneral\n");
    }

    // Fills the group and total zones of a model generated from the pattern: the group's title
    // in the header, a sub-total and a grand total under every column that sums, where the
    // column's value stands in the detail. A zone the pattern lacks is left out.
    void remplitGroupesEtTotaux(print::ModeleEdition& m, const QList<QByteArray>& totalisables, const QByteArray& variable)
    {
        // Where each column's value stands in the detail.
        QHash<QByteArray, QPair<qint32, qint32>> positions;
        for (const print::ControleModele& c : m.controles)
            if (c.source == variable && !c.champ.isEmpty()) positions.insert(c.champ.toLower(), { c.gauche, c.droite });
        // Counted before any copy is added, so the totals appended below are not themselves taken
        // for zones.
        const qsizetype nombre = m.controles.size();
        for (qsizetype b = 0; b < m.blocs.size(); ++b) {
            print::BlocModele& bloc = m.blocs[b];
            // A copy of the list, since bloc.controles grows while the loop runs; the zone below
            // is copied too, as appending to m.controles can move its elements.
            const QList<qint32> controles = bloc.controles;
            for (qint32 i : controles) {
                if (i < 0 || i >= nombre) continue;
                const print::ControleModele zone = m.controles[i];
                if (zone.libelle == ZoneGroupe) {
                    print::ControleModele& titre = m.controles[i];
                    titre.type = print::ControleLibelle;
                    titre.libelle = codepage::toCp1252(u'[' + VariableGroupe + u']');
                    titre.champ.clear();
                } else if (zone.libelle == ZoneTotalColonne || zone.libelle == ZoneTotalGeneral) {
                    for (const QByteArray& champ : totalisables) {
                        const auto p = positions.constFind(champ.toLower());
                        // A column without a place in the detail has nothing to align its total
                        // with and gets none.
                        if (p == positions.cend()) continue;
                        print::ControleModele total = zone;
                        total.type = print::ControleChamp;
                        total.libelle = champ;
                        total.champ = champ;
                        total.source = variable;
                        total.gauche = p->first;
                        total.droite = p->second;
                        // The sum is asked for only when the pattern's zone does not already
                        // choose a statistic.
                        if ((total.options & print::OptionStatistiques) == 0) total.options |= 4; // Somme
                        bloc.controles << qint32(m.controles.size());
                        m.controles << total;
                    }
                }
            }
            // Rebuilt after the additions, so that it keeps one character per control of the
            // block.
            bloc.bords = QByteArray(bloc.controles.size(), ' ');
        }
    }

    // The zones of the pattern that the generated model does not fill print nothing rather than
    // their names.
    void retireZonesNonRemplies(print::ModeleEdition& m)
    {
        // Has to run after remplitGroupesEtTotaux, which finds its zones by these same names. The
        // total zones it copied from still carry them and are blanked here, while the copies bear
        // their column's name.
        for (print::ControleModele& c : m.controles)
            if (c.libelle.startsWith("SYS_")) {
                c.libelle.clear();
                c.champ.clear();
                c.type = print::ControleLibelle;
            }
    }
} // namespace

bool EditionEcran::Imprime(dao::Database& baseEditions)
{
    print::ModeleEdition modele;
    bool trouve = false;
    try {
        trouve = !baseEditions.isNothing() && print::LitModele(baseEditions, TypeModeleEdEcran, 1, modele, &trouve) && trouve;
    } catch (const vb::Erreur&) {
        // An edition database without its models' table: the model is missing all the same.
        trouve = false;
    }
    if (!trouve) {
        core::MsgBoite(MessageModeleAbsent, kTitreErreur);
        return false;
    }
    // The model of the grid's visible columns on the pattern of "SYS_EDEC" 1, its script walking
    // the rows as "Src"; stored for the job and deleted after it, as a list's direct print does.
    QList<lists::ColonneListe> colonnes;
    for (const ColonneEdEcran& c : m_colonnes) {
        if (contexte.masquees.contains(c.champ, Qt::CaseInsensitive)) continue;
        lists::ColonneListe l;
        l.nom = c.champ;
        l.titre = c.titre;
        l.type = c.type;
        l.numerique = c.alignement == AlignementDroite;
        // Eight units per character of the title, kept between 60 and 200: 5 characters give 60
        // instead of 40, 12 give 96, and 30 give 200 instead of 240.
        l.largeur = static_cast<int>(std::clamp<qsizetype>(c.titre.size() * 8, 60, 200));
        colonnes << l;
    }
    const QString variable = QStringLiteral("Src");
    print::ModeleEdition genere = lists::ModeleColonnes(colonnes, titre(), variable, modele);
    // The pattern's own script serves a print without groups; it is replaced further down when at
    // least one grouping column is usable.
    genere.script = modele.script;
    QList<QByteArray> totalisables;
    for (const ColonneEdEcran& c : m_colonnes)
        if (c.totalisable && !contexte.masquees.contains(c.champ, Qt::CaseInsensitive))
            totalisables << codepage::toCp1252(c.champ);
    QStringList champsGroupes, titresGroupes;
    for (const QString& g : contexte.groupes) {
        const int i = indexColonne(g);
        // A name holding "]" cannot be written in the script: that column does not group the print.
        if (i < 0 || m_colonnes[i].champ.contains(u']')) continue;
        champsGroupes << m_colonnes[i].champ;
        titresGroupes << m_colonnes[i].titre;
    }
    if (!champsGroupes.isEmpty())
        genere.script = codepage::toCp1252(scriptGroupes(champsGroupes, titresGroupes, variable));
    remplitGroupesEtTotaux(genere, totalisables, codepage::toCp1252(variable));
    retireZonesNonRemplies(genere);
    const int numero = print::EnregistreModele(baseEditions, TypeModeleEdEcran, -99, titre(), genere);
    // Nothing was stored in this case, so there is no model to delete.
    if (numero <= 0) return false;
    // The rows come from the company database, while the model was stored in the edition database.
    SourceEdEcran source(*this, core::base().DbDossier);
    print::TravailImpression t;
    t.TypeEdition = TypeModeleEdEcran;
    t.NumEdition = numero;
    t.Titre = titre();
    t.Source = &source;
    t.ModeSortie = sortie.isEmpty() ? print::moteurImpression().ModeSortieCourant() : sortie;
    bool imprime = false;
    try {
        imprime = print::moteurImpression().ImprimeEdition(t);
    } catch (const vb::Erreur&) {
        // The stored model is deleted on the error path as well, before the error goes on to the
        // caller.
        print::SupprimeModele(baseEditions, TypeModeleEdEcran, numero);
        throw;
    }
    print::SupprimeModele(baseEditions, TypeModeleEdEcran, numero);
    return imprime;
}

bool ServicesEdEcran::OuvreEdEcran(session::ParamEdEcran& param)
{
    // Changed in the caller's own record; the queries on SysContextes use the upper-case code too.
    param.TypeEdition = param.TypeEdition.toUpper();
    EditionEcran edition(param);
    return core::ecran().OuvreFenetre(edition, core::OuvertureNonModale);
}

void installeEditionEcran()
{
    // Static because the session is given its address and goes on using it after this function
    // returns.
    static ServicesEdEcran services;
    session::installeServicesEditionEcran(&services);
}

void enregistreRafraichissement(RafraichitContextes* fenetre)
{
    // A window registered twice is kept once, so it refreshes once per round.
    if (!etatEditionEcran().fenetres.contains(fenetre)) etatEditionEcran().fenetres.append(fenetre);
}

void retireRafraichissement(RafraichitContextes* fenetre)
{
    etatEditionEcran().fenetres.removeAll(fenetre);
}

void InitListeParamContextPartout()
{
    // The loop walks a copy, so a window that registers or retires one during its refresh does not
    // disturb the iteration.
    const QList<RafraichitContextes*> fenetres = etatEditionEcran().fenetres;
    for (RafraichitContextes* f : fenetres)
        f->InitListeParamContext();
}

} // namespace editions
