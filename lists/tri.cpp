/*
 * Reads and rewrites the sort list and the column list of an SQL statement as text, without a full
 * parser. Everything rests on one scan that skips literals, bracketed names and whatever stands in
 * parentheses, so the keywords and commas of a subquery or function call are not mistaken for
 * those of the outer statement. The sort functions cut the statement before its ORDER BY and put a
 * new list behind the head. The column functions split it into the text before the items, the
 * items and the text after them, change the items and join the three again.
 */
#include "lists/tri.h"
#include "lists/utilitaires.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace lists {

namespace {

    bool estMot(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    // Calls `f(i)` for each index of `texte` that stands outside parentheses, brackets and
    // literals; `f` returns false to stop.
    template <class F> void pourChaqueLibre(const QString& texte, F f)
    {
        int niveau = 0;
        const int n = int(texte.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = texte.at(i);
            if (c == u'"' || c == u'\'' || c == u'#') {
                int j = i + 1;
                while (j < n) {
                    if (texte.at(j) == c) {
                        // A doubled quote inside a literal is one character of it, so 'l''an' is
                        // skipped as a whole. Dates between # marks have no such doubling.
                        if (c != u'#' && j + 1 < n && texte.at(j + 1) == c) {
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    ++j;
                }
                // The loop's own increment then steps past the closing mark. Without a closing
                // mark, j equals n and the scan ends.
                i = j;
                continue;
            }
            if (c == u'[') {
                const int fin = texte.indexOf(u']', i + 1);
                i = fin < 0 ? n : fin;
                continue;
            }
            if (c == u'(') {
                ++niveau;
                continue;
            }
            if (c == u')') {
                --niveau;
                continue;
            }
            // Delimiters have all been handled above, so f never receives a quote, a bracket or a
            // parenthesis.
            if (niveau == 0 && !f(i)) return;
        }
    }

    // The positions of a keyword ("ORDER BY" with any blanks between its words) outside
    // parentheses, brackets and literals, as a whole word.
    QList<QPair<int, int>> motsLibres(const QString& texte, const QString& mot)
    {
        QList<QPair<int, int>> trouves;
        // Each keyword's expression is compiled once, and tried only where its first letter stands.
        static QMutex verrou;
        static QHash<QString, QRegularExpression> expressions;
        QRegularExpression re;
        {
            // The lock covers the shared table only: the expression is copied out and the matching
            // runs without it.
            const QMutexLocker garde(&verrou);
            auto it = expressions.find(mot);
            if (it == expressions.end()) {
                QString motif;
                for (const QString& p : mot.split(u' '))
                    motif += (motif.isEmpty() ? QString() : QStringLiteral("\\s+")) + QRegularExpression::escape(p);
                // \G ties the match to the offset given to match(); without it the expression
                // could find the keyword further on, perhaps inside a literal.
                it = expressions.insert(
                    mot, QRegularExpression(QStringLiteral("\\G") + motif, QRegularExpression::CaseInsensitiveOption));
            }
            re = *it;
        }
        const QChar premiere = mot.isEmpty() ? QChar() : mot.at(0).toUpper();
        pourChaqueLibre(texte, [&](int i) {
            if (i > 0 && estMot(texte.at(i - 1))) return true;
            if (!mot.isEmpty() && texte.at(i).toUpper() != premiere) return true;
            const QRegularExpressionMatch m = re.match(texte, i);
            if (!m.hasMatch()) return true;
            const int fin = i + int(m.capturedLength());
            if (fin < texte.size() && estMot(texte.at(fin))) return true;
            trouves.append({ i, fin });
            return true;
        });
        return trouves;
    }

    // The statement cut before its ORDER BY: the head and the list (empty when not sorted).
    void separeTri(const QString& sql, QString& tete, QString& liste)
    {
        const QList<QPair<int, int>> ordres = motsLibres(sql, QStringLiteral("ORDER BY"));
        if (ordres.isEmpty()) {
            tete = sql.trimmed();
            liste.clear();
            return;
        }
        // The last free ORDER BY is the one that counts; one inside a parenthesised subquery is
        // never in the list.
        tete = sql.left(ordres.last().first).trimmed();
        liste = sql.mid(ordres.last().second).trimmed();
        if (liste.endsWith(u';')) liste.chop(1);
        liste = liste.trimmed();
    }

} // namespace

QStringList DecoupeVirgules(const QString& liste)
{
    QStringList items;
    int debut = 0;
    pourChaqueLibre(liste, [&](int i) {
        if (liste.at(i) == u',') {
            items << liste.mid(debut, i - debut).trimmed();
            debut = i + 1;
        }
        return true;
    });
    items << liste.mid(debut).trimmed();
    // A blank list gives no item rather than one empty item, which DecoupeColonnes relies on to
    // refuse a SELECT without columns.
    if (items.size() == 1 && items.first().isEmpty()) items.clear();
    return items;
}

void SepareOrderBy(const QString& liste, QString& premiere, QString& reste)
{
    int virgule = -1;
    pourChaqueLibre(liste, [&](int i) {
        if (liste.at(i) != u',') return true;
        virgule = i;
        return false;
    });
    if (virgule < 0) {
        premiere = liste.trimmed();
        reste.clear();
    } else {
        // Only the first comma cuts: "a, b, c" gives "a" and "b, c", so the rest may hold several
        // keys.
        premiere = liste.left(virgule).trimmed();
        reste = liste.mid(virgule + 1).trimmed();
    }
}

QString CleSansSens(const QString& cle, bool* descendant)
{
    QString c = cle.trimmed();
    bool desc = false;
    // The leading blank is part of the test, so a field named XDESC keeps its whole name.
    if (c.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
        c.chop(5);
        desc = true;
    } else if (c.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
        c.chop(4);
    }
    if (descendant) *descendant = desc;
    return c.trimmed();
}

QString ChampDeOrderBy(const QString& orderBy, const QString& table)
{
    QString premiere;
    QString reste;
    SepareOrderBy(orderBy, premiere, reste);
    const QString champ = CleSansSens(premiere);
    // A key that already has a dot is taken as qualified and returned as it stands.
    if (champ.isEmpty() || champ.contains(u'.')) return champ;
    const bool crochets = champ.startsWith(u'[');
    const QString t = table.contains(u' ') ? u'[' + table + u']' : table;
    // Brackets are added only where a blank calls for them: "Nom client DESC" on table Clients
    // gives Clients.[Nom client].
    return t + u'.' + (crochets || !champ.contains(u' ') ? champ : u'[' + champ + u']');
}

QString OrderByDe(const QString& sql)
{
    QString tete;
    QString liste;
    separeTri(sql, tete, liste);
    return liste;
}

QString TrieSur(const QString& sql, const QString& cle, bool remplace)
{
    QString tete;
    QString liste;
    separeTri(sql, tete, liste);
    QString k1;
    QString k2;
    SepareOrderBy(liste, k1, k2);
    if (remplace || k1.isEmpty()) {
        QString r = tete + QStringLiteral(" ORDER BY ") + cle;
        const QString x = CleSansSens(cle).toUpper();
        // The later keys survive only when the new key is the current first one, as when its
        // direction changes: on "a, b", the key "a DESC" gives "a DESC, b", while "c" gives "c"
        // alone.
        if (!k2.isEmpty() && CleSansSens(k1).toUpper() == x && CleSansSens(k2).toUpper() != x)
            r += QStringLiteral(", ") + k2;
        return r;
    }
    // The new key takes the place of everything after the first: "a, b" with "c" gives "a, c".
    return tete + QStringLiteral(" ORDER BY ") + k1 + QStringLiteral(", ") + cle;
}

QString RetireCleTri(const QString& sql, int rang)
{
    QString tete;
    QString liste;
    separeTri(sql, tete, liste);
    if (liste.isEmpty()) return sql.trimmed();
    QString k1;
    QString k2;
    SepareOrderBy(liste, k1, k2);
    // Removing rank 0 moves the remaining keys up, and the ORDER BY goes altogether when none is
    // left. Any other rank keeps the first key alone.
    if (rang == 0) return k2.isEmpty() ? tete : tete + QStringLiteral(" ORDER BY ") + k2;
    return tete + QStringLiteral(" ORDER BY ") + k1;
}

bool DecoupeColonnes(const QString& sql, ListeColonnes& colonnes)
{
    const QList<QPair<int, int>> selects = motsLibres(sql, QStringLiteral("SELECT"));
    if (selects.isEmpty()) return false;
    int debut = selects.first().second;
    // The predicates stay before the items.
    static const QRegularExpression predicats(QStringLiteral("\\G\\s*(DISTINCTROW|DISTINCT|ALL|TOP\\s+\\d+(\\s+PERCENT)?)(?=\\s)"),
        QRegularExpression::CaseInsensitiveOption);
    // Predicates can follow one another, as in "DISTINCT TOP 10", so they are consumed until none
    // matches. The blank required after each keeps a column such as ALLEE from being read as ALL.
    for (QRegularExpressionMatch m = predicats.match(sql, debut); m.hasMatch(); m = predicats.match(sql, debut))
        debut += int(m.capturedLength());
    int fin = -1;
    for (const QPair<int, int>& f : motsLibres(sql, QStringLiteral("FROM"))) {
        if (f.first >= debut) {
            fin = f.first;
            break;
        }
    }
    if (fin < 0) return false;
    // Both outer parts carry the blank next to the items, which lets JoinColonnes put them
    // together without adding any.
    colonnes.avant = sql.left(debut).trimmed() + u' ';
    colonnes.items = DecoupeVirgules(sql.mid(debut, fin - debut));
    colonnes.apres = u' ' + sql.mid(fin).trimmed();
    return !colonnes.items.isEmpty();
}

QString JoinColonnes(const ListeColonnes& colonnes)
{
    return colonnes.avant + colonnes.items.join(QStringLiteral(", ")) + colonnes.apres;
}

QString InsereColonne(const QString& sql, const QString& item, int avant)
{
    ListeColonnes c;
    if (!DecoupeColonnes(sql, c)) return sql;
    // A place outside the list means the end.
    if (avant < 0 || avant > c.items.size()) avant = int(c.items.size());
    c.items.insert(avant, item.trimmed());
    return JoinColonnes(c);
}

QString RetireColonne(const QString& sql, int colonne)
{
    ListeColonnes c;
    // The only column left is never removed, since a SELECT needs at least one.
    if (!DecoupeColonnes(sql, c) || colonne < 0 || colonne >= c.items.size() || c.items.size() < 2) return sql;
    c.items.removeAt(colonne);
    return JoinColonnes(c);
}

int PlaceApresDeplacement(int de, int vers, int nombre)
{
    // Dropping on the right-hand neighbour means passing it. Among four items, 1 to 2 becomes 3,
    // then 2 once the item is taken out; without this step the item would return to its old place.
    if (vers == de + 1) vers = qMin(vers + 1, nombre);
    // Taking the item out shifts those after it one place left. From 0 to 3 thus gives 2, just
    // before the item that stood at 3.
    if (de < vers) --vers;
    return vers;
}

QString DeplaceColonne(const QString& sql, int de, int vers)
{
    ListeColonnes c;
    if (!DecoupeColonnes(sql, c) || de == vers || c.items.size() < 2) return sql;
    const int n = int(c.items.size());
    if (de < 0 || de >= n || vers < 0 || vers >= n) return sql;
    const QString item = c.items.takeAt(de);
    // The place is computed for the list already shortened by takeAt, so the item must be taken
    // out first.
    c.items.insert(PlaceApresDeplacement(de, vers, n), item);
    return JoinColonnes(c);
}

QString SansAlias(const QString& item)
{
    const QList<QPair<int, int>> as = motsLibres(item, QStringLiteral("AS"));
    // An AS inside parentheses is not seen, so only the alias of the whole item is cut: "Sum(x) AS
    // total" gives "Sum(x)".
    return as.isEmpty() ? item.trimmed() : item.left(as.last().first).trimmed();
}

int ItemDeReference(const QString& sql, const QString& reference)
{
    ListeColonnes c;
    if (!DecoupeColonnes(sql, c)) return -1;
    const QString ref = ReferenceNormalisee(reference);
    const QString champ = ref.section(u'.', -1);
    for (int i = 0; i < c.items.size(); ++i) {
        const QString item = ReferenceNormalisee(SansAlias(c.items.at(i)));
        // Fields are compared without their table as soon as one side names none; two references
        // with different tables do not match. The first item that fits wins, even if a later one
        // is an exact match.
        if (item == ref || (!ref.contains(u'.') && item.section(u'.', -1) == champ)
            || (!item.contains(u'.') && item == champ))
            return i;
    }
    return -1;
}

} // namespace lists
