/*
 * Turns text into SQL and back for the lists: a statement is cut into its clauses, typed values
 * become Jet literals or parameters, and filter rows become a WHERE with the joins it needs.
 * ConstruitSql drives the filter side: DecoupeChamp resolves a row's field in the catalogue, joint
 * extends the FROM for a foreign table, and operateurEnSql writes the condition through ValeurSql.
 * The parameter table is shared by the rows of one call, so a name met twice is declared once.
 * Conversion errors travel as vb::Erreur inside the helpers and are caught before they reach the
 * caller. RechercheMot, which gives 1-based positions with 0 for absent, carries the clause
 * splitting.
 */
#include "lists/requete.h"

#include "core/valeurs.h"
#include "platform/dao/constantes.h"
#include "platform/dao/proprietes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/vb/numeroserreur.h"

#include <cmath>

namespace lists {

namespace {

    // The point counts as a word character so that a field such as T.FROM is not taken for the
    // keyword FROM.
    const QString kCaracteresMot = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789.");

    bool estCaractereMot(QChar c)
    {
        return kCaracteresMot.contains(c.toUpper());
    }

    bool estSeparateur(QChar c)
    {
        return c == u'\r' || c == u'\n' || c == u' ' || c == u';';
    }

    // The second loop stops at `debut`, so a text made of separators alone gives an empty text.
    QString trimSeparateurs(const QString& texte)
    {
        int debut = 0;
        int fin = texte.size();
        while (debut < fin && estSeparateur(texte.at(debut)))
            ++debut;
        while (fin > debut && estSeparateur(texte.at(fin - 1)))
            --fin;
        return texte.mid(debut, fin - debut);
    }

    // The text from the 1-based position `debut` to before the 1-based `fin` (0: the end).
    QString entre(const QString& texte, int debut, int fin)
    {
        // Positions count from 1 and mid() from 0, hence the -1. In "SELECT A FROM T", entre(sql,
        // 7, 10) takes mid(6, 3), " A ", and gives "A".
        if (fin <= 0) return texte.mid(debut - 1).trimmed();
        return texte.mid(debut - 1, fin - debut).trimmed();
    }

    // Takes off one bracket at each end, each tested on its own; brackets inside the name stay.
    QString sansCrochets(QString nom)
    {
        nom = nom.trimmed();
        if (nom.startsWith(u'[')) nom.remove(0, 1);
        if (nom.endsWith(u']')) nom.chop(1);
        return nom;
    }

    // A parameter name that can stand between brackets as it is.
    bool nomParametreSur(const QString& nom)
    {
        if (nom.trimmed().isEmpty()) return false;
        for (QChar c : nom) {
            // Jet names cannot hold these characters, and a bracket would close or reopen the
            // bracketed name in the middle.
            if (c == u'[' || c == u']' || c == u'!' || c == u'.' || c == u'`' || c.unicode() < 32)
                return false;
        }
        return true;
    }

    // The first use of a name fixes its type: a later use in another case or for a field of
    // another type adds nothing. Names beyond MaxParametresVue are not recorded.
    void noteParametre(TableauParametres& parametres, const QString& nom, int type)
    {
        for (const ParametreVue& p : parametres) {
            if (p.nom.compare(nom, Qt::CaseInsensitive) == 0) return;
        }
        if (parametres.size() < MaxParametresVue) parametres.append({ nom, type });
    }

    // The literal of a text, as the criteria forms write it: between double quotes, or between
    // single quotes when it holds a double quote.
    QString litteralTexte(const QString& valeur)
    {
        if (valeur.contains(u'"')) return jetsql::sqlTexte(valeur);
        return u'"' + valeur + u'"';
    }

    // Booleans are absent because litteral writes them as -1 or 0 before it comes to this test.
    bool estNombre(int type)
    {
        return type == dao::dbInteger || type == dao::dbLong || type == dao::dbCurrency
            || type == dao::dbSingle || type == dao::dbDouble || type == dao::dbByte;
    }

    // The literal of a number typed with "," or "." as decimal point, converted to the type;
    // raises when it is no number or does not fit.
    QString litteralNombre(const QString& valeur, int type)
    {
        const QString t = valeur.trimmed();
        QString point = t;
        point.replace(u',', u'.');
        bool ok = false;
        point.toDouble(&ok);
        // The text passes when it reads as a number once its comma is a point ("3,5" as "3.5"), or
        // when VB accepts it as typed. The error raised otherwise is what lets ValeurSql try the
        // text as a parameter name.
        if (!ok && !vb::IsNumeric(vb::Variant(t))) vb::leveErreur(vb::ErrTypeIncompatible);
        const double n = core::ValDecimale(vb::Variant(t));
        switch (type) {
        case dao::dbByte:
            return QString::number(vb::CByte(vb::Variant(n)));
        case dao::dbInteger:
            return QString::number(vb::CInt(vb::Variant(n)));
        case dao::dbLong:
            return QString::number(vb::CLng(vb::Variant(n)));
        case dao::dbSingle:
            // Called for its range check alone: the result is dropped and the literal is written
            // from the double, so no single-precision rounding shows in the statement.
            vb::CSng(vb::Variant(n));
            return jetsql::sqlNombre(n);
        default:
            return jetsql::sqlNombre(n);
        }
    }

    // The order of the tests matters. Texts go first, so an empty text stays an empty literal;
    // then an empty value of any type but a date becomes 0, before the boolean and number
    // conversions could see it. A type matched by none of the tests is written as a text.
    QString litteral(const QString& valeur, int type)
    {
        if (type == dao::dbText || type == dao::dbMemo) return litteralTexte(valeur);
        if (valeur.isEmpty() && type != dao::dbDate) return QStringLiteral("0");
        if (type == dao::dbBoolean)
            return vb::CBool(vb::Variant(valeur)) ? QStringLiteral("-1") : QStringLiteral("0");
        if (estNombre(type)) return litteralNombre(valeur, type);
        if (type == dao::dbDate) {
            // An empty date and the typed word NULL, in any case, both give the SQL NULL rather
            // than a conversion error.
            if (valeur.isEmpty() || valeur.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("NULL");
            if (!vb::IsDate(vb::Variant(valeur))) vb::leveErreur(vb::ErrTypeIncompatible);
            // The whole part of the serial is the day and the fraction is the time: 45000.75
            // becomes 45000, so a typed time does not reach the statement.
            return jetsql::sqlDate(vb::DateVB(std::floor(vb::CDate(vb::Variant(valeur)).serie)));
        }
        return litteralTexte(valeur);
    }

    // Returns what follows the field in the condition. For "Entre" it also puts "(" in front of
    // `reference`, the closing one being in the returned text, so the caller must read `reference`
    // after this call and not before.
    QString operateurEnSql(const ChampCatalogue& champ, const LigneFiltre& ligne,
        TableauParametres& parametres, QString& reference)
    {
        const QString op = ligne.operateur.trimmed().toUpper();
        const QString& v = ligne.valeur;
        static const QStringList comparaisons { QStringLiteral("="), QStringLiteral(">"),
            QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>") };
        if (comparaisons.contains(op)) return op + u' ' + ValeurSql(v, champ.type, parametres);
        // The first comma separates the bounds: "10, 20" on a Long field T.Prix gives "(T.Prix
        // BETWEEN 10 AND 20)". Without a comma the value is the upper bound and the lower one is
        // empty, which a number field writes as 0: "20" gives BETWEEN 0 AND 20.
        if (op == QLatin1String("ENTRE")) {
            const int virgule = v.indexOf(u',');
            const QString bas = virgule < 0 ? QString() : v.left(virgule).trimmed();
            const QString haut = virgule < 0 ? v.trimmed() : v.mid(virgule + 1).trimmed();
            // The parentheses keep the AND of the BETWEEN apart from the AND that joins two rows.
            reference.prepend(u'(');
            return QStringLiteral("BETWEEN ") + ValeurSql(bas, champ.type, parametres)
                + QStringLiteral(" AND ") + ValeurSql(haut, champ.type, parametres) + u')';
        }
        if (op == QLatin1String("COMME")) {
            // A date is compared with its literal as it is: a "*" added to it would no longer
            // convert to a date.
            if (champ.type == dao::dbDate)
                return QStringLiteral("LIKE ") + ValeurSql(v, champ.type, parametres);
            QString motif = v;
            // A plain text is cut to the field's size, then gets "*" if room is left: for a size
            // of 5, "AB" becomes "AB*", "ABCDE" stays and "ABCDEFG" becomes "ABCDE". A value
            // holding a wildcard or "]" is kept whole, so a "[Nom]" parameter reaches ValeurSql
            // intact.
            if (champ.taille > 0 && !motif.contains(u']') && !motif.contains(u'?') && !motif.contains(u'*')) {
                motif.truncate(champ.taille);
                if (motif.size() < champ.taille) motif += u'*';
            } else if (champ.taille == 0 && !motif.contains(u'?') && !motif.contains(u'*')) {
                motif += u'*';
            }
            // The pattern is written as a text whatever the field's type, since "12*" would not
            // convert to a number.
            return QStringLiteral("LIKE ") + ValeurSql(motif, dao::dbText, parametres);
        }
        if (op == QLatin1String("DANS")) {
            // Each part is trimmed and converted on its own: "1, 2,3" on a Long field gives IN (1,
            // 2, 3).
            QStringList parts;
            for (const QString& p : v.split(u','))
                parts << ValeurSql(p.trimmed(), champ.type, parametres);
            return QStringLiteral("IN (") + parts.join(QStringLiteral(", ")) + u')';
        }
        // An operator the forms do not offer: the value stays a literal, never raw SQL.
        return QStringLiteral("= ") + ValeurSql(v, champ.type, parametres);
    }

    // The LEFT JOIN of `table` onto `from` through the first relation linking it with the main
    // table; nothing when it is there already or unrelated.
    void joint(const dao::Database& db, QString& from, const QString& principale, const QString& table)
    {
        const QString crochets = u'[' + table + u']';
        // The blanks added at both ends let a table name at the very start or end of the FROM be
        // found as a word between blanks. The joins written below keep a blank on each side of the
        // name for the same reason.
        const QString dans = QString(u' ' + from.toUpper() + u' ');
        if (dans.contains(QString(u' ' + crochets.toUpper() + u' '))) return;
        if (dans.contains(QString(u' ' + table.toUpper() + u' '))) return;
        const QString princ = sansCrochets(principale);
        const dao::Relations relations = db.relations();
        for (int i = 0; i < relations.Count(); ++i) {
            const dao::Relation r = relations(i);
            // The main table may stand on either side of the relation. The join is a LEFT JOIN in
            // both cases, so the main table's rows are kept even without a match.
            const bool direct = r.Table().compare(princ, Qt::CaseInsensitive) == 0
                && r.ForeignTable().compare(table, Qt::CaseInsensitive) == 0;
            const bool inverse = r.ForeignTable().compare(princ, Qt::CaseInsensitive) == 0
                && r.Table().compare(table, Qt::CaseInsensitive) == 0;
            if (!direct && !inverse) continue;
            QStringList paires;
            const dao::Fields champs = r.fields();
            // A relation over several fields gives one equality per pair, the foreign field being
            // named by ForeignName. With two pairs the ON reads (A.X=B.X) AND (A.Y=B.Y).
            for (int j = 0; j < champs.Count(); ++j) {
                paires << NomComplet(r.Table(), champs(j).Name()) + u'='
                        + NomComplet(r.ForeignTable(), champs(j).ForeignName());
            }
            if (paires.size() > 1) {
                for (QString& p : paires)
                    p = u'(' + p + u')';
            }
            // Jet wants nested joins in parentheses. While `from` is still the bare main table
            // nothing is wrapped; from the second join on, what is already there goes inside "(
            // ... )".
            if (sansCrochets(from).compare(princ, Qt::CaseInsensitive) != 0)
                from = QStringLiteral("( ") + from + QStringLiteral(" )");
            from += QStringLiteral(" LEFT JOIN ") + crochets + QStringLiteral(" ON ")
                + paires.join(QStringLiteral(" AND "));
            return;
        }
    }

} // namespace

// Goes from one occurrence to the next until one passes the word and parenthesis tests. `debut` is
// a 0-based index while the result is 1-based: "FROM" in "A FROM T" is found at index 2 and
// returned as 3.
int RechercheMot(const QString& texte, const QString& mot, int debut, bool horsParentheses)
{
    if (mot.isEmpty()) return 0;
    // Found without regard to case in the text itself: no upper-case copy of a long statement
    // for each word looked for, and positions that stay the text's.
    const QString& t = texte;
    const QString& m = mot;
    // The first character decides: a search text that begins with a blank, such as " FROM ", is
    // matched as it stands because its blanks already delimit it.
    const bool motEntier = estCaractereMot(m.at(0));
    int ouvertes = 0;
    int fermees = 0;
    int compte = 0; // parentheses counted up to this index
    for (int pos = t.indexOf(m, qMax(0, debut), Qt::CaseInsensitive); pos >= 0;
         pos = t.indexOf(m, pos + 1, Qt::CaseInsensitive)) {
        if (motEntier) {
            if (pos > 0 && estCaractereMot(t.at(pos - 1))) continue;
            const int apres = pos + m.size();
            if (apres < t.size() && estCaractereMot(t.at(apres))) continue;
        }
        if (horsParentheses) {
            // The count resumes where the previous candidate left it, so the text is read once
            // however many candidates there are. It starts at index 0, not at `debut`: parentheses
            // opened before the search start count too.
            for (; compte < pos; ++compte) {
                if (t.at(compte) == u'(')
                    ++ouvertes;
                else if (t.at(compte) == u')')
                    ++fermees;
            }
            if (ouvertes != fermees) continue;
        }
        return pos + 1;
    }
    return 0;
}

// Cuts in the order PARAMETERS, SELECT, FROM, WHERE, ORDER BY. Without a leading SELECT or without
// a FROM it returns early with `select` empty, which is how callers recognise a statement they
// cannot use. Keywords are looked for outside parentheses, so those of a subquery do not cut the
// outer statement.
PartiesSql DecoupeSql(QString& sql)
{
    PartiesSql p;
    if (sql.isEmpty()) return p;
    sql = trimSeparateurs(sql);
    int pos = 0; // 0-based scan position
    if (sql.startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive)) {
        // 10 is the length of "PARAMETERS". When no ";" follows, the whole rest is taken as
        // declarations and the scan position goes to the end, so no SELECT is found.
        const int pv = sql.indexOf(u';', 10);
        p.parametres = (pv < 0 ? sql.mid(10) : sql.mid(10, pv - 10)).trimmed();
        pos = pv < 0 ? sql.size() : pv + 1;
    }
    // Declarations are commonly followed by a line break, which must be passed before SELECT is
    // tested.
    while (pos < sql.size() && estSeparateur(sql.at(pos)))
        ++pos;
    if (sql.mid(pos, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return p;
    const int debutSelect = pos + 7; // 1-based position after "SELECT"
    const int from = RechercheMot(sql, QStringLiteral("FROM"), debutSelect - 1, true);
    if (from == 0) return p;
    p.select = entre(sql, debutSelect, from);
    const int debutFrom = from + 4;
    const int where = RechercheMot(sql, QStringLiteral("WHERE"), debutFrom - 1, true);
    const int orderBy = RechercheMot(sql, QStringLiteral("ORDER BY"), debutFrom - 1, true);
    int finFrom = 0;
    // The FROM ends at whichever clause comes first, or at the end of the text when there is none.
    // In "SELECT A FROM T WHERE B=1 ORDER BY C", FROM is at 10, WHERE at 17 and ORDER BY at 27, so
    // `from` is "T" and `where` is "B=1".
    if (where > 0 && (orderBy == 0 || where < orderBy))
        finFrom = where;
    else if (orderBy > 0)
        finFrom = orderBy;
    p.from = entre(sql, debutFrom, finFrom);
    if (where > 0 && (orderBy == 0 || where < orderBy)) {
        // A GROUP BY after the WHERE ends the condition; its own text goes into none of the parts.
        // The index where + 4 is the 0-based position just after "WHERE".
        const int groupBy = RechercheMot(sql, QStringLiteral("GROUP BY"), where + 4, true);
        int fin = orderBy;
        if (groupBy > 0 && (orderBy == 0 || groupBy < orderBy)) fin = groupBy;
        p.where = entre(sql, where + 5, fin);
    }
    if (orderBy > 0) {
        // A closing WITH clause, such as Jet's WITH OWNERACCESS OPTION, is not part of the sort.
        const int with = RechercheMot(sql, QStringLiteral("WITH"), orderBy + 7, true);
        p.orderBy = entre(sql, orderBy + 8, with);
    }
    return p;
}

bool ExpressionColonne(const QString& sql, int index, QString* expression)
{
    if (sql.trimmed().isEmpty()) return false;
    // The list asks it of each column in turn: the last statement's columns are kept.
    thread_local QString dernier;
    thread_local QStringList items;
    // The blank statement was turned away above, so the first call of a thread differs from the
    // empty `dernier` and does the splitting.
    if (sql != dernier) {
        const int select = sql.indexOf(QLatin1String("SELECT "), 0, Qt::CaseInsensitive);
        const int debut = select < 0 ? 0 : select + 7;
        // The blanks are part of the search, so the result points at the blank before FROM. In
        // "SELECT A, B FROM T" it is 12, `fin` becomes 11 and mid(7, 4) gives "A, B".
        int fin = RechercheMot(sql, QStringLiteral(" FROM "), debut, true);
        fin = fin == 0 ? sql.size() : fin - 1;
        const QString t = sql.mid(debut, fin - debut).toUpper(); // the output columns only
        items.clear();
        QString courant;
        int niveau = 0;
        for (int i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == u'(')
                ++niveau;
            else if (c == u')')
                --niveau;
            // A comma inside parentheses belongs to a function call: IIF(X, 1, 2) stays one
            // column.
            if (c == u',' && niveau == 0) {
                items << courant;
                courant.clear();
            } else {
                courant += c;
            }
        }
        items << courant;
        dernier = sql;
    }
    if (index < 0 || index >= items.size()) return false;
    const QString item = items.at(index).trimmed();
    // Set as soon as the column exists, so the caller gets the text even when the answer is false.
    if (expression) *expression = item;
    static const QStringList mots
        = QStringLiteral("AS IIF + - = × * / \\ % ^ SIN COS TAN RAC ").split(u' ', Qt::SkipEmptyParts);
    // Each word with its blank after it: a field whose name ends like a word (T.BAS, T.COS) is
    // no computation.
    for (const QString& mot : mots) {
        if (item.contains(QString(mot + u' '))) return true;
    }
    return false;
}

// Brackets are added to a name that holds a blank, a "?" or the digit 1, or that reads as a
// number; a name that already has "[" is left alone. "T" and "Code client" give T.[Code client].
QString NomComplet(const QString& table, const QString& champ)
{
    const auto crochete = [](QString nom) -> QString {
        nom = nom.trimmed();
        // A number ("2", "3.5", "-4", "inf", "nan") starts with one of these: the conversion,
        // slow, is tried only then.
        const auto nombre = [&nom] {
            // The sign is stepped over so that "-4" is judged by its "4".
            const qsizetype signe = nom.startsWith(u'+') || nom.startsWith(u'-') ? 1 : 0;
            const QChar c = signe < nom.size() ? nom.at(signe) : QChar();
            if (!c.isDigit() && c != u'.' && !QStringLiteral("iInN").contains(c)) return false;
            bool ok = false;
            nom.toDouble(&ok);
            return ok;
        };
        if (!nom.contains(u'[') && (nom.contains(u' ') || nom.contains(u'?') || nom.contains(u'1') || nombre()))
            return u'[' + nom + u']';
        return nom;
    };
    return crochete(table) + u'.' + crochete(champ);
}

// Splits at the first point, or takes `table` when there is none. `r` is filled after both names
// have been found, and a catalogue error counts as an unknown field.
bool DecoupeChamp(const dao::Database& db, const QString& reference, ChampCatalogue& r, const QString& table)
{
    try {
        const int point = reference.indexOf(u'.');
        QString t = table;
        QString c = reference;
        if (point >= 0) {
            t = reference.left(point);
            c = reference.mid(point + 1);
        }
        t = sansCrochets(t);
        c = sansCrochets(c);
        if (t.isEmpty() || db.isNothing()) return false;
        if (!db.tableDefs().contains(t)) return false;
        const dao::TableDef td = db.tableDefs()(t);
        if (!td.fields().contains(c)) return false;
        const dao::Field f = td.fields()(c);
        r.table = td.Name();
        r.champ = f.Name();
        r.type = f.Type();
        r.taille = f.Size();
        return true;
    } catch (const vb::Erreur&) {
        return false;
    }
}

QString LibelleChamp(const dao::Database& db, const QString& tablePrincipale, const QString& reference)
{
    // A reference without a table has no label here; the caller then shows the reference itself.
    if (!reference.contains(u'.')) return {};
    try {
        ChampCatalogue c;
        if (!DecoupeChamp(db, reference, c)) return {};
        const dao::TableDef td = db.tableDefs()(c.table);
        const auto clair = dao::ValeurPropriete(td.fields()(c.champ), QStringLiteral("NomClair"));
        const QString nom = clair ? vb::CStr(*clair).trimmed() : QString();
        if (nom.isEmpty()) return {};
        if (c.table.compare(sansCrochets(tablePrincipale), Qt::CaseInsensitive) == 0) return nom;
        QString nomTable = c.table;
        try {
            // An error on the table's own label is caught here, so the field's label is still
            // returned, followed by the catalogue name of the table.
            if (const auto t = dao::ValeurPropriete(td, QStringLiteral("NomClair"))) nomTable = vb::CStr(*t).trimmed();
        } catch (const vb::Erreur&) {
        }
        return nom + QStringLiteral(" (") + nomTable + u')';
    } catch (const vb::Erreur&) {
        return {};
    }
}

// Tries in turn a bracketed parameter, a literal of the field's type, then a bare word as a
// parameter. On a Long field "Seuil" fails as a number, so it is recorded as a Long parameter and
// returned as [Seuil].
QString ValeurSql(const QString& valeur, int type, TableauParametres& parametres)
{
    if (valeur.size() > 2 && valeur.startsWith(u'[') && valeur.endsWith(u']')) {
        const QString nom = valeur.mid(1, valeur.size() - 2);
        if (nomParametreSur(nom)) {
            noteParametre(parametres, nom, type);
            return valeur;
        }
    }
    QString v = valeur;
    // Delimiters typed by the user go first, so "abc" typed with its quotes is not quoted twice.
    // The work is done on a copy because the call changes its argument.
    ValeurAffichee(v);
    try {
        return litteral(v, type);
    } catch (const vb::Erreur&) {
        const QString t = v.trimmed();
        if (!t.isEmpty() && t.at(0).toUpper() >= u'A' && t.at(0).toUpper() <= u'Z' && nomParametreSur(t)) {
            noteParametre(parametres, t, type);
            return u'[' + t + u']';
        }
        // Neither a value of the type nor a parameter: a literal all the same, which the
        // engine refuses with a clear type error rather than reading it as SQL.
        return jetsql::sqlTexte(v);
    }
}

QString ValeurAffichee(QString& literal)
{
    if (literal.size() >= 2 && literal.startsWith(u'#') && literal.endsWith(u'#')) {
        // The parts are swapped by position, which relies on two-digit months and days:
        // "#12/31/2024#" gives "31/" + "12/" + "2024".
        const QString d = literal.mid(1, literal.size() - 2);
        literal = d.mid(3, 3) + d.left(3) + d.mid(6);
        return literal;
    }
    if (literal.size() >= 2 && literal.startsWith(u'\'') && literal.endsWith(u'\'')) {
        literal = literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        return literal;
    }
    // Only a whole literal loses its quotes: a typed text that merely ends with one keeps it.
    if (literal.size() >= 2 && literal.startsWith(u'"') && literal.endsWith(u'"'))
        literal = literal.mid(1, literal.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return literal;
}

// These labels are also the keys of operateurEnSql, which compares them in upper case; a label
// changed here without its counterpart there would be treated as "=".
QStringList OperateursFiltre()
{
    return { QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
        QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("Entre"), QStringLiteral("Dans"),
        QStringLiteral("Comme") };
}

QString OperateurParDefaut(int type)
{
    return type == dao::dbText || type == dao::dbMemo ? QStringLiteral("Comme") : QStringLiteral(">=");
}

QString NomTypeJet(int type)
{
    switch (type) {
    case dao::dbDate:
        return QStringLiteral("DateTime");
    // A boolean is declared as an Integer, in line with the -1 and 0 that litteral writes for it.
    case dao::dbBoolean:
    case dao::dbInteger:
        return QStringLiteral("Integer");
    case dao::dbByte:
        return QStringLiteral("Byte");
    case dao::dbLong:
        return QStringLiteral("Long");
    case dao::dbSingle:
        return QStringLiteral("Single");
    case dao::dbDouble:
        return QStringLiteral("Double");
    case dao::dbCurrency:
        return QStringLiteral("Currency");
    default:
        return QStringLiteral("Text");
    }
}

// A row whose field is unknown or whose join or condition raises is left out and the others still
// count. `from` is changed in place, so the caller must write it into the statement after this
// call.
ResultatFiltre ConstruitSql(
    const dao::Database& db, const QList<LigneFiltre>& lignes, QString& from, const QString& tablePrincipale)
{
    ResultatFiltre r;
    const QString principale
        = tablePrincipale.startsWith(u'[') ? tablePrincipale : u'[' + tablePrincipale + u']';
    TableauParametres parametres;
    for (const LigneFiltre& ligne : lignes) {
        if (ligne.reference.trimmed().isEmpty()) continue;
        ChampCatalogue champ;
        if (!DecoupeChamp(db, ligne.reference, champ, sansCrochets(principale))) continue;
        try {
            if (champ.table.compare(sansCrochets(principale), Qt::CaseInsensitive) != 0)
                joint(db, from, principale, champ.table);
            QString reference = ligne.reference.trimmed();
            // Must come before `reference` is used below, as "Entre" opens its parenthesis in it.
            const QString suite = operateurEnSql(champ, ligne, parametres, reference);
            // The first condition is preceded by a blank and the next ones by AND: two rows on
            // Long fields give " T.A = 1 AND T.B > 2".
            r.where += (r.where.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + reference + u' '
                + suite;
        } catch (const vb::Erreur&) {
        }
    }
    QStringList declarations;
    for (const ParametreVue& p : parametres) {
        // A name with a blank needs its brackets in the declaration too: [Date fin] DateTime.
        const QString nom = p.nom.contains(u' ') ? u'[' + p.nom + u']' : p.nom;
        declarations << nom + u' ' + NomTypeJet(p.type);
    }
    r.parametres = declarations.join(QStringLiteral(", "));
    return r;
}

// The relation is read in full before `from` is touched, so an error leaves the text as it was.
void JointTable(const dao::Database& db, QString& from, const QString& tablePrincipale, const QString& table)
{
    try {
        joint(db, from, tablePrincipale, sansCrochets(table));
    } catch (const vb::Erreur&) {
    }
}

// Works on a copy of each rule and keeps the resolved ones in their order. A value that cannot be
// converted drops its rule just as a missing field does.
void PrepareCriteres(QList<CritereCouleur>& criteres, const dao::Database& db, const dao::Recordset& rs)
{
    QList<CritereCouleur> gardes;
    for (CritereCouleur c : criteres) {
        if (c.reference.trimmed().isEmpty()) continue;
        int position = -1;
        try {
            const dao::Fields champs = rs.fields();
            // Without a point the reference is a column name of the recordset, which may be an
            // alias. With one, the column is recognised by its source table and field, so it is
            // found even when the SELECT renames it.
            if (!c.reference.contains(u'.')) {
                if (champs.contains(c.reference)) position = champs(c.reference).OrdinalPosition();
            } else {
                ChampCatalogue cc;
                if (DecoupeChamp(db, c.reference, cc)) {
                    for (int i = 0; i < champs.Count(); ++i) {
                        const dao::Field f = champs(i);
                        if (f.SourceTable().compare(cc.table, Qt::CaseInsensitive) == 0
                            && f.SourceField().compare(cc.champ, Qt::CaseInsensitive) == 0) {
                            position = i;
                            break;
                        }
                    }
                }
            }
            if (position < 0) continue;
            const QString op = c.operateur.trimmed().toUpper();
            // These three operators keep their value as typed, since it may be a list, a pair of
            // bounds or a pattern.
            if (op != QLatin1String("ENTRE") && op != QLatin1String("DANS") && op != QLatin1String("COMME")) {
                const int type = champs(position).Type();
                // The DAO types from dbBoolean to dbDouble are consecutive and cover the numbers;
                // dbDate comes just after and is handled apart.
                if (type >= dao::dbBoolean && type <= dao::dbDouble && c.valeur.isString())
                    c.valeur = vb::Variant(core::ValDecimale(c.valeur));
                else if (type == dao::dbDate)
                    c.valeur = vb::Variant(vb::CDate(c.valeur));
            }
        } catch (const vb::Erreur&) {
            continue;
        }
        c.position = position;
        gardes << c;
    }
    criteres = gardes;
}

void RemplaceTout(QString& texte, const QString& cherche, const QString& remplace)
{
    if (cherche.isEmpty()) return;
    int pos = texte.indexOf(cherche, 0, Qt::CaseInsensitive);
    while (pos >= 0) {
        texte.replace(pos, cherche.size(), remplace);
        // Resuming after the inserted text keeps the loop finite when the replacement holds the
        // sought text, as when "a" becomes "aa".
        pos = texte.indexOf(cherche, pos + remplace.size(), Qt::CaseInsensitive);
    }
}

} // namespace lists
