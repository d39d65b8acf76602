// lists::Liste: sorting by the column titles and editing the columns (add, remove, move,
// resize). Each edit rewrites the view's SELECT (lists/tri.h), reopens the rows and gives every
// column back its title, width, format and totalisable flag in the new order.

#include "core/msgboite.h"
#include "lists/liste.h"
#include "lists/tri.h"
#include "lists/utilitaires.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"

namespace lists {

namespace {

    // The field a sort key names: its text without direction, without a Left$(..., n) around it.
    QString champCle(const QString& cle)
    {
        // ModifOrderBy and TriMemos wrap memo keys in Left$, so the wrapper has to come off before
        // a key can be matched with a column: "Left$(Clients.Note, 50) DESC" gives "Clients.Note".
        QString c = CleSansSens(cle);
        const QString u = c.toUpper();
        for (const char* f : { "LEFT$(", "LEFT(" }) {
            if (u.startsWith(QLatin1String(f)) && c.endsWith(u')')) {
                const QString dedans = c.mid(int(qstrlen(f)), c.size() - int(qstrlen(f)) - 1);
                const QStringList parties = DecoupeVirgules(dedans);
                if (!parties.isEmpty()) return parties.first();
            }
        }
        return c;
    }

} // namespace

// A column taken straight from a table gives its field name, in brackets when it holds a space,
// with the table returned apart. A computed column gives its expression from the SELECT and leaves
// the table empty, which is how callers tell the two apart. An empty result means no such column,
// no open recordset or a DAO error.
QString Liste::ReferenceColonne(int colonne, QString* table, bool garderAlias) const
{
    if (table) table->clear();
    if (colonne < 0 || m_rs.isNothing()) return {};
    try {
        if (colonne >= m_rs.fields().Count()) return {};
        const dao::Field f = m_rs.fields()(colonne);
        ListeColonnes items;
        const bool calcule = ExpressionColonne(m_sql, colonne);
        if (!calcule && !f.SourceTable().isEmpty()) {
            if (table) *table = f.SourceTable();
            const QString champ = f.SourceField().trimmed();
            return champ.contains(u' ') ? u'[' + champ + u']' : champ;
        }
        // The recordset's own name serves when the SELECT cannot be cut into columns or has fewer
        // items than the recordset has fields.
        if (!DecoupeColonnes(m_sql, items) || colonne >= items.items.size()) return f.Name();
        return garderAlias ? items.items.at(colonne) : SansAlias(items.items.at(colonne));
    } catch (const vb::Erreur&) {
        return {};
    }
}

// Finds the column by comparing normalised references, since the ORDER BY may write a field in
// several ways. Rank 1 reads the second sort key, any other rank the first; -1 means no such key,
// or a key that matches none of the columns.
int Liste::ColonneTri(int rang, bool* descendant) const
{
    if (descendant) *descendant = false;
    QString k1;
    QString k2;
    SepareOrderBy(OrderByDe(m_sqlRcs), k1, k2);
    QString cle = k1;
    if (rang == 1) SepareOrderBy(k2, cle, k2);
    if (cle.isEmpty()) return -1;
    bool desc = false;
    CleSansSens(cle, &desc);
    const QString champ = ReferenceNormalisee(champCle(cle));
    for (int i = 0; i < m_colonnes.size(); ++i) {
        QString table;
        const QString ref = ReferenceColonne(i, &table);
        const QString complet
            = table.isEmpty() ? ReferenceNormalisee(ref) : ReferenceNormalisee(table + u'.' + ref);
        // A key matches by table and field, by the column's name, or by the bare field if it
        // belongs to the list's main table. Without that last condition a bare "Nom" could pick
        // the same-named field of a joined table.
        const bool trouve = champ == complet || champ == ReferenceNormalisee(m_colonnes.at(i).nom)
            || (!champ.contains(u'.') && !table.isEmpty() && champ == ReferenceNormalisee(ref)
                && table.compare(m_init.Table, Qt::CaseInsensitive) == 0);
        if (trouve) {
            if (descendant) *descendant = desc;
            return i;
        }
    }
    return -1;
}

QString Liste::GetChampFromOrderBy() const
{
    return ChampDeOrderBy(OrderByDe(m_sqlRcs), m_init.Table);
}

// Order 20 sorts descending, any other value ascending. The new key goes into m_sql through
// TrieSur, and the columns are rebuilt only once SetSql has accepted the statement.
bool Liste::ModifOrderBy(int ordre, int colonne, bool triPrimaire)
{
    if (colonne < 0 || colonne >= m_colonnes.size() || m_rs.isNothing()) return false;
    int type = 0;
    QString table;
    QString champ;
    try {
        const dao::Field f = m_rs.fields()(colonne);
        type = f.Type();
        table = f.SourceTable();
        champ = f.SourceField();
    } catch (const vb::Erreur&) {
        return false;
    }
    if (type == dao::dbLongBinary || m_colonnes.at(colonne).format == QLatin1String("{RTF}")) {
        core::MsgBoite(QStringLiteral("i#Pas de tri possible un champ de type rtf ou binaire."), QStringLiteral("Tri"));
        return false;
    }
    QString cle;
    const bool alias = m_sql.contains(QLatin1String(" AS "), Qt::CaseInsensitive) && ExpressionColonne(m_sql, colonne);
    // A computed column is sorted on its expression, as it has no source field to name. A memo is
    // sorted on its first 50 characters, the same form that TriMemos produces.
    if (table.isEmpty() || alias) {
        cle = ReferenceColonne(colonne);
    } else {
        cle = NomComplet(table, champ);
        if (type == dao::dbMemo) cle = QStringLiteral("Left$(") + cle + QStringLiteral(", 50)");
    }
    if (cle.isEmpty()) return false;
    if (ordre == 20) cle += QStringLiteral(" DESC");
    const QString sql = TrieSur(m_sql, cle, triPrimaire);
    if (!SetSql(sql)) return false;
    construitColonnes();
    m_ecran->Redessine();
    return true;
}

// A plain click sets the first key, Shift the second, and a repeated click reverses an ascending
// key. With column 2 sorted ascending, a click on 2 makes it descending; Shift and a click on 4
// then adds 4 as ascending second key, and the same again turns 4 descending. Shift counts for
// nothing when there is no first key yet or when the column is already that key.
bool Liste::CliqueTitre(int colonne, bool shift)
{
    bool desc1 = false;
    bool desc2 = false;
    // Both keys are read before ModifOrderBy, which rewrites the ORDER BY they come from.
    const int premiere = ColonneTri(0, &desc1);
    const int seconde = ColonneTri(1, &desc2);
    bool fait = false;
    if (premiere < 0 || colonne == premiere || !shift)
        fait = ModifOrderBy(colonne == premiere && !desc1 ? 20 : 21, colonne, true);
    else
        fait = ModifOrderBy(colonne == seconde && !desc2 ? 20 : 21, colonne, false);
    if (fait) setColonneRecherche(colonne);
    return fait;
}

// The last remaining column stays, and so do the main table's fields named in ChampsID. Fields of
// other tables may go, even under the same name as one of those.
bool Liste::ColonneRetirable(int colonne) const
{
    if (colonne < 0 || colonne >= m_colonnes.size() || m_colonnes.size() < 2) return false;
    QString table;
    const QString champ = ReferenceColonne(colonne, &table);
    if (table.compare(m_init.Table, Qt::CaseInsensitive) != 0) return true;
    for (const QString& cle : m_init.ChampsID)
        if (ReferenceNormalisee(cle) == ReferenceNormalisee(champ)) return false;
    return true;
}

// Common end of adding, removing and moving a column. The attributs must already be in the column
// order of the new SELECT, since everything is matched by position. An unchanged statement returns
// false without reopening anything.
bool Liste::appliqueColonnes(const QString& sql, const QList<ColonneListe>& attributs, int recherche)
{
    if (ReferenceNormalisee(sql) == ReferenceNormalisee(m_sql)) return false;
    // The copy brings the view back if SetSql refuses the statement. It holds the view as the
    // caller left it, so changes made before the call are for the caller to undo, as RetireColonne
    // does.
    const Vue avant = m_vue;
    m_vue.titres.clear();
    m_vue.largeurs.clear();
    m_vue.formats.clear();
    m_vue.totalisables.clear();
    for (const ColonneListe& c : attributs) {
        m_vue.titres << c.titre;
        // A negative width becomes an empty entry, which asks for the default width of the
        // column's type.
        m_vue.largeurs << (c.largeur < 0 ? QString() : QString::number(c.largeur));
        m_vue.formats << c.format;
        m_vue.totalisables << (c.totalisable ? QStringLiteral("-1") : QStringLiteral("0"));
    }
    if (!SetSql(sql)) {
        m_vue = avant;
        return false;
    }
    construitColonnes();
    // Totals are not among the lists stored in the view, so they are copied over after the columns
    // are rebuilt.
    for (int i = 0; i < m_colonnes.size() && i < attributs.size(); ++i)
        m_colonnes[i].total = attributs.at(i).total;
    m_colonneRecherche = qBound(0, recherche, int(qMax(qsizetype(0), m_colonnes.size() - 1)));
    m_vueModifiee = true;
    m_ecran->Redessine();
    return true;
}

bool Liste::AjouteColonne(const QString& reference, int avant)
{
    if (reference.trimmed().isEmpty() || m_rs.isNothing()) return false;
    const int present = ItemDeReference(m_sql, reference);
    // A width of 0 or 1 counts as hidden; a column already visible is refused rather than added
    // twice.
    if (present >= 0) {
        // Already in the list: a hidden column is shown again.
        if (present >= m_colonnes.size() || m_colonnes.at(present).largeur > 1) return false;
        int taille = 0;
        try {
            taille = m_rs.fields()(present).Size();
        } catch (const vb::Erreur&) {
        }
        m_colonnes[present].largeur = LargeurParDefaut(m_colonnes.at(present).type, taille);
        m_vueModifiee = true;
        m_ecran->Redessine();
        return true;
    }
    if (avant < 0 || avant > m_colonnes.size()) avant = int(m_colonnes.size());
    QList<ColonneListe> attributs = m_colonnes;
    ColonneListe nouvelle;
    nouvelle.largeur = -1; // the width of its type
    attributs.insert(avant, nouvelle);
    // An insertion at or before the search column pushes it right: with search on 3, inserting at
    // 2 gives 4, inserting at 5 leaves 3.
    const int recherche = m_colonneRecherche >= avant ? m_colonneRecherche + 1 : m_colonneRecherche;
    return appliqueColonnes(InsereColonne(m_sql, reference, avant), attributs, recherche);
}

bool Liste::RetireColonne(int colonne)
{
    if (!ColonneRetirable(colonne)) return false;
    QString table;
    const QString champ = ReferenceColonne(colonne, &table);
    const QString reference = table.isEmpty() ? champ : NomComplet(table, champ);
    // The qualifier reaches the free function that edits the SELECT; inside the class the bare
    // name would find this method.
    QString sql = lists::RetireColonne(m_sql, colonne);
    // The removed column's sort key goes with it. ColonneTri still sees the old columns here,
    // because nothing has been applied yet.
    if (ColonneTri(0) == colonne)
        sql = RetireCleTri(sql, 0);
    else if (ColonneTri(1) == colonne)
        sql = RetireCleTri(sql, 1);
    QList<ColonneListe> attributs = m_colonnes;
    attributs.removeAt(colonne);
    const Vue avant = m_vue;
    // Colour rules on the removed field are dropped as well, compared by normalised reference.
    QList<RegleCouleur> regles;
    for (const RegleCouleur& r : m_vue.couleurs)
        if (ReferenceNormalisee(r.champ) != ReferenceNormalisee(reference)) regles << r;
    m_vue.couleurs = regles;
    if (m_vue.colFixe > colonne) m_vue.colFixe = colonne;
    int recherche = m_colonneRecherche;
    if (recherche >= colonne) recherche = qMax(0, recherche - 1);
    if (!appliqueColonnes(sql, attributs, recherche)) {
        // appliqueColonnes restores only what it changed itself, so the rules and the fixed
        // columns are put back here.
        m_vue.couleurs = avant.couleurs;
        m_vue.colFixe = avant.colFixe;
        return false;
    }
    return true;
}

bool Liste::DeplaceColonne(int de, int vers)
{
    const int n = int(m_colonnes.size());
    if (de == vers || n < 2 || de < 0 || de >= n || vers < 0 || vers >= n) return false;
    // The final index can differ from vers, so the attributes and the search column follow place,
    // while the SELECT function is given vers itself.
    const int place = PlaceApresDeplacement(de, vers, n);
    QList<ColonneListe> attributs = m_colonnes;
    attributs.move(de, place);
    int recherche = m_colonneRecherche;
    // The search stays on the same column: moving 1 to place 4 takes a search on 3 to 2, and
    // moving 4 to place 1 takes it from 3 to 4.
    if (recherche == de)
        recherche = place;
    else if (de < recherche && place >= recherche)
        --recherche;
    else if (de > recherche && place <= recherche)
        ++recherche;
    return appliqueColonnes(lists::DeplaceColonne(m_sql, de, vers), attributs, recherche);
}

void Liste::LargeurColonne(int colonne, int largeur)
{
    if (colonne < 0 || colonne >= m_colonnes.size()) return;
    m_colonnes[colonne].largeur = qMax(0, largeur);
    m_vueModifiee = true;
    m_ecran->Redessine();
}

void Liste::SetTitreColonne(int colonne, const QString& titre)
{
    if (colonne < 0 || colonne >= m_colonnes.size()) return;
    ColonneListe& c = m_colonnes[colonne];
    c.titre = titre.trimmed();
    if (c.titre.isEmpty()) {
        // Back to the field's display name, as a view without a title shows it.
        QString table;
        const QString reference = ReferenceColonne(colonne, &table);
        if (!table.isEmpty()) c.titre = LibelleChamp(m_db, m_init.Table, reference);
        // A computed column has no table to look up, and a field may lack a display name; the
        // column's name then serves.
        if (c.titre.isEmpty()) c.titre = c.nom;
    }
    m_vueModifiee = true;
    m_ecran->Redessine();
}

void Liste::SetFormatColonne(int colonne, const QString& format)
{
    if (colonne < 0 || colonne >= m_colonnes.size()) return;
    ColonneListe& c = m_colonnes[colonne];
    // A rich text keeps its own format: it is drawn as such.
    if (c.format == QLatin1String("{RTF}")) return;
    QString f = format.trimmed();
    // An empty text or "Défaut" asks for the field's own format, found by column name; if that
    // fails the format is left blank.
    if (f.isEmpty() || f.compare(QLatin1String("Défaut"), Qt::CaseInsensitive) == 0) {
        try {
            f = FormatChamp(m_rs.fields()(c.nom));
        } catch (const vb::Erreur&) {
            f.clear();
        }
    }
    c.format = f;
    m_vueModifiee = true;
    m_ecran->Redessine();
}

void Liste::BasculeColonneFixe(int colonne)
{
    if (colonne < 0 || colonne >= m_colonnes.size()) return;
    // colFixe is a number of columns from the left. Fixing column 2 gives 3, so 0 to 2 are fixed;
    // releasing it gives 2, and 0 and 1 stay fixed.
    m_vue.colFixe = ColonneFixe(colonne) ? colonne : colonne + 1;
    m_vueModifiee = true;
    m_ecran->Redessine();
}

// Rewrites memo sort keys to their first 50 characters: with Note a memo, the keys "Note DESC,
// Nom" become "Left$(Note, 50) DESC, Nom".
QString Liste::TriMemos(const QString& sql) const
{
    QString s = sql;
    const PartiesSql parties = DecoupeSql(s);
    // The result is built by replacing the end of the text, so a statement that does not end with
    // its sort keys is returned as it came.
    if (parties.orderBy.isEmpty() || !s.endsWith(parties.orderBy)) return sql;
    ListeColonnes colonnes;
    DecoupeColonnes(s, colonnes);
    QStringList cles = DecoupeVirgules(parties.orderBy);
    bool change = false;
    for (QString& cle : cles) {
        bool descendant = false;
        const QString champ = CleSansSens(cle, &descendant);
        if (champ.startsWith(QLatin1String("LEFT"), Qt::CaseInsensitive)) continue;
        // A key may name a column by its alias.
        QString reference = champ;
        // An alias is replaced by the expression it stands for, because the catalogue lookup below
        // needs a field. The last " AS " is taken, as the alias closes the item.
        for (const QString& item : std::as_const(colonnes.items)) {
            const qsizetype as = item.lastIndexOf(QLatin1String(" AS "), -1, Qt::CaseInsensitive);
            if (as > 0 && ReferenceNormalisee(item.mid(as + 4)) == ReferenceNormalisee(champ))
                reference = item.left(as).trimmed();
        }
        ChampCatalogue c;
        if (!DecoupeChamp(m_db, reference, c, m_init.Table) || c.type != dao::dbMemo) continue;
        cle = QStringLiteral("Left$(") + reference + QStringLiteral(", 50)")
            + (descendant ? QStringLiteral(" DESC") : QString());
        change = true;
    }
    if (!change) return sql;
    return s.left(s.size() - parties.orderBy.size()) + cles.join(QStringLiteral(", "));
}

} // namespace lists
