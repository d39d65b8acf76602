#pragma once
// The rewrites of a view's SELECT when the user sorts a list by its column titles or edits its
// columns: the ORDER BY list (first key, second key, the keys kept or dropped) and the SELECT
// list (an item inserted, removed or moved). Pure text work over the statement, with the commas
// and keywords found outside parentheses, brackets and literals.

#include <QString>
#include <QStringList>

namespace lists {

// The items of a list separated by the commas that stand outside parentheses, brackets and
// literals, each trimmed.
QStringList DecoupeVirgules(const QString& liste);

// The first key of an ORDER BY list and the rest (the keys after it), both trimmed.
void SepareOrderBy(const QString& liste, QString& premiere, QString& reste);

// A sort key without its direction (" DESC" or " ASC"); `descendant` tells which it was.
QString CleSansSens(const QString& cle, bool* descendant = nullptr);

// The first sort field of an ORDER BY list, qualified with the list's table when it names none.
QString ChampDeOrderBy(const QString& orderBy, const QString& table);

// The statement's ORDER BY list ("" when it is not sorted).
QString OrderByDe(const QString& sql);

// The statement sorted on `cle` (its text, with " DESC" when descending). As first key
// (`remplace`): the previous keys go, except that sorting again on the first key keeps the
// further ones. As second key: after the first key, further keys dropped.
QString TrieSur(const QString& sql, const QString& cle, bool remplace);

// The statement without its first (rang 0: the second one, if any, becomes the first) or its
// second sort key (rang 1: only the first stays).
QString RetireCleTri(const QString& sql, int rang);

// A statement's SELECT list: what stands before its items ("SELECT ", with DISTINCT, TOP...),
// the items, what follows them (" FROM ..."). False when the statement has no SELECT list.
struct ListeColonnes
{
    QString avant;
    QStringList items;
    QString apres;
};
bool DecoupeColonnes(const QString& sql, ListeColonnes& colonnes);
QString JoinColonnes(const ListeColonnes& colonnes);

// An item inserted before item `avant` (at the end for -1 or beyond).
QString InsereColonne(const QString& sql, const QString& item, int avant);
// Item `colonne` taken out.
QString RetireColonne(const QString& sql, int colonne);
// Item `de` moved where item `vers` stands (dropped on its right neighbour, it goes after it).
// The statement unchanged when `de` equals `vers` or an index is out of the list.
QString DeplaceColonne(const QString& sql, int de, int vers);
// The index of the item that shows a field reference ("T.C", "[T].[C]", "C"...), -1 when none.
int ItemDeReference(const QString& sql, const QString& reference);
// An item without its alias (the text before " AS ").
QString SansAlias(const QString& item);
// The position of an item the move gives, for `de` dropped on `vers`.
int PlaceApresDeplacement(int de, int vers, int nombre);

} // namespace lists
