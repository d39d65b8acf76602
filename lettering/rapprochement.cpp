/*
 * Turns a treasury journal's reconciliation mode, a statement amount and its link into the SQL
 * that lists the entry lines to point, and prepares the marks written on them. The mode decides
 * both the lines selected and the side, debit or credit, on which an amount is looked for.
 * RequeteRecherche builds a query without its order, and OrdreRecherche or OrdreTri supplies the
 * order to append. SansOrdre cuts that order off again, and AvecLignes widens the condition on
 * unpointed lines by matching its exact text. Nothing here opens a recordset or keeps state
 * between calls.
 */
#include "lettering/rapprochement.h"

#include "company/preferences.h"
#include "core/modbase.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/operations.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"

namespace lettering {

Mode ModeDuJournal(const QString& modeRapp)
{
    return modeRapp == QLatin1String("C") ? Mode::Compte : Mode::Contrepartie;
}

int SigneMode(Mode mode) { return mode == Mode::Compte ? -1 : 1; }

QString TypePointe(Mode mode) { return mode == Mode::Compte ? QStringLiteral("C") : QStringLiteral("J"); }

QString TypeDepointe(Mode mode) { return mode == Mode::Compte ? QStringLiteral("D") : QStringLiteral("O"); }

QString CaractereDeDate(const vb::Variant& date)
{
    const QString texte = vb::Format(date, QStringLiteral("dd/mm/yy"));
    const int mois = vb::Month(date);
    const int semaine = (vb::Day(date) - 1) / 7 + 1;
    // The letter is counted from code 64, the one just before "A", so month 3 gives "C". Days 1 to
    // 7 divide to 0 once 1 is taken off, hence the final + 1.
    return texte.right(1) + QChar(64 + mois) + QString::number(semaine);
}

Marques InitPreferences()
{
    Marques m;
    m.caractere = company::GetPref(QStringLiteral("RAPCAR"));
    // The date is trimmed, so blanks alone count as empty and mean today; the character above is
    // not, so a stored blank is a valid mark.
    const QString date = company::GetPref(QStringLiteral("RAPDTE")).trimmed();
    // A value that is no date (the preference editor offers "O"/"N" for it) counts as empty.
    const vb::Variant jour = !date.isEmpty() && vb::IsDate(vb::Variant(date))
        ? vb::Variant(vb::DateValue(vb::Variant(date)))
        : vb::Variant(vb::Date());
    m.date = vb::Format(jour, QStringLiteral("dd/mm/yy"));
    // Built from the date kept above, not always from today: a fixed RAPDTE also fixes the
    // character.
    if (m.caractere.isEmpty()) m.caractere = CaractereDeDate(jour);
    return m;
}

QString AjouteAuLien(const QString& lien, long numero)
{
    // The first number goes in bare, so a link built here never starts or ends with "@".
    return lien.isEmpty() ? QString::number(numero) : lien + QLatin1Char('@') + QString::number(numero);
}

QList<long> NumerosDuLien(const QString& lien)
{
    QList<long> n;
    // Parts that are empty or not a number are passed over: "12@@x@15" gives 12 and 15.
    for (const QString& p : lien.split(QLatin1Char('@'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long v = p.toLong(&ok);
        if (ok) n << v;
    }
    return n;
}

QString SetLienEnSql(const QString& lien)
{
    if (lien.isEmpty()) return QString();
    QString r = QStringLiteral("( ");
    QString nombre;
    for (const QChar c : lien) {
        if (c == QLatin1Char('@')) {
            // Each "@" closes the number gathered so far and announces another one, hence the OR.
            r += QStringLiteral(" Ecritures.Numero = ") + nombre + QStringLiteral(" OR ");
            nombre.clear();
        } else if (c.isDigit()) {
            nombre += c; // anything else in a link is no part of a number
        }
    }
    // The last number has no "@" after it, so it is written here together with the closing
    // parenthesis.
    if (!nombre.isEmpty()) r += QStringLiteral(" Ecritures.Numero = ") + nombre + QLatin1Char(')');
    return r;
}

QString MontantSql(vb::Currency montant)
{
    const qint64 brut = montant.raw();
    // The sign is set aside first, since the remainder of a negative division would carry it into
    // the decimals.
    const qint64 a = brut < 0 ? -brut : brut;
    // The raw value counts ten-thousandths. The decimals are padded to four digits: raw 10500
    // gives "1.0500", where an unpadded 500 would read as 1.5.
    QString t = QString::number(a / 10000) + QLatin1Char('.')
        + QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    // Trailing zeros stop at the point, so raw 100000 goes from "10.0000" to "10." and then "10";
    // the zero of the whole part stays.
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return brut < 0 ? QLatin1Char('-') + t : t;
}

vb::Currency VersMontant(const vb::Variant& v)
{
    // Null and Empty count as zero, and so does a text that cannot be read as a number; other
    // types go through CCur.
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isString()) {
        double d = 0;
        return vb::lisNombre(vb::CStr(v), d) ? vb::Currency::fromDouble(d) : vb::Currency();
    }
    return vb::CCur(v);
}

QString TexteChamp(const dao::Recordset& rs, const QString& champ)
{
    const vb::Variant v = core::ValeurChamp(rs, champ);
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
}

QString SelectionMode(Mode mode, const QString& compte)
{
    // Both forms end inside an open WHERE, so callers add their own conditions with " AND ".
    const QString c = jetsql::sqlTexte(compte);
    if (mode == Mode::Compte)
        return QStringLiteral(" FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE Ecritures.Compte =")
            + c + QLatin1Char(' ');
    // The subquery finds the vouchers having a line on the bank account; the last condition then
    // leaves out the bank account's own lines and keeps their counterparts.
    return QStringLiteral(" FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE ")
        + QStringLiteral(" Ecritures.Piece IN (SELECT Ecritures.Piece FROM Ecritures WHERE Ecritures.Compte = ") + c
        + QStringLiteral(")") + QStringLiteral(" AND Ecritures.Compte <> ") + c;
}

QString ColonnesEcritures()
{
    // Sens is 1 for a debit and -1 for a credit. Each amount fills one column of its pair and 0
    // the other, so both can be summed without testing the side.
    return QStringLiteral("Ecritures.Journal, Ecritures.Compte, Ecritures.reference, Ecritures.Date, Ecritures.Libmanu, EcrEnt.Devise,  ")
        + QStringLiteral("iif (Ecritures.Sens=1, Ecritures.Montant, 0) as Debit, ")
        + QStringLiteral("iif (Ecritures.Sens=1, Ecritures.DevMontant, 0) as DevDeb, ")
        + QStringLiteral("iif (Ecritures.Sens=-1, Ecritures.Montant, 0) as Credit, ")
        + QStringLiteral("iif (Ecritures.Sens=-1, Ecritures.DevMontant, 0) as DevCre, ")
        + QStringLiteral("iif (Ecritures.CarRap > '', 1, 0) as Pointage, ")
        + QStringLiteral("Ecritures.CarRap, Ecritures.DateRap, ")
        + QStringLiteral("Ecritures.TypeRap, Ecritures.CarLett, Ecritures.Numero ");
}

namespace {
    // AvecLignes searches queries for this exact text, blanks included, so the search and the sort
    // must share this one constant.
    const QString kNonPointees = QStringLiteral(" AND (Ecritures.CarRap = \"\" )");
} // namespace

QString RequeteRecherche(const Recherche& r)
{
    QString q = QStringLiteral("SELECT ") + ColonnesEcritures()
        + (r.mode == Mode::Compte ? QStringLiteral(", Ecritures.Piece, Ecritures.Montant")
                                  : QStringLiteral(",Ecritures.Piece ,Ecritures.Montant"))
        + SelectionMode(r.mode, r.compte);
    // A link overrides the remaining conditions: its lines are normally pointed already, and the
    // unpointed condition would hide them.
    if (!r.lien.isEmpty()) return q + QStringLiteral(" AND ") + SetLienEnSql(r.lien);
    if (!r.dejaPointees) q += kNonPointees;
    if (!r.toutesLignes && r.montant.raw() != 0) {
        // A payment of 50 is positive on the statement: account mode gives 1 x -1, a credit of the
        // bank account, and counterpart mode 1 x 1, a debit of the other account.
        const int sens = Signe(r.montant) * SigneMode(r.mode);
        q += QStringLiteral(" AND Ecritures.Sens = ") + QString::number(sens);
        // An amount in another currency is compared with DevMontant, and only on vouchers in that
        // currency. The absolute value is used because Sens already carries the direction.
        if (!r.devise.isEmpty() && r.devise != r.monnaieTenue)
            q += QStringLiteral(" AND EcrEnt.Devise = ") + jetsql::sqlTexte(r.devise) + QStringLiteral(" AND Ecritures.DevMontant = ")
                + MontantSql(Absolu(r.montant));
        else
            q += QStringLiteral(" AND Ecritures.Montant = ") + MontantSql(Absolu(r.montant));
    }
    if (!r.periode.isEmpty()) q += QStringLiteral(" AND ") + r.periode;
    return q;
}

QString OrdreRecherche(bool parMontant)
{
    return parMontant ? QStringLiteral(" ORDER BY Ecritures.Montant") : QStringLiteral(" ORDER BY Ecritures.Date");
}

QString OrdreTri(const QString& identifiant, const QString& champ, bool descendant)
{
    // Debit and Credit are computed columns, so their sort repeats the expression; an identifier
    // not listed here sorts on the field given.
    QString o;
    if (identifiant == QLatin1String("JOURNAL"))
        o = QStringLiteral(" Order by Ecritures.Journal, Ecritures.date, Ecritures.piece ");
    else if (identifiant == QLatin1String("COMPTE"))
        o = QStringLiteral(" Order by Ecritures.Compte, Ecritures.date ");
    else if (identifiant == QLatin1String("DEBIT"))
        o = QStringLiteral(" Order by  IIf(Ecritures.sens=1, Ecritures.Montant,0)  ");
    else if (identifiant == QLatin1String("CREDIT"))
        o = QStringLiteral(" Order by IIf(Ecritures.sens=-1, Ecritures.Montant,0 ) ");
    else if (identifiant == QLatin1String("POINTAGE"))
        o = QStringLiteral(" Order by  Ecritures.CarRap");
    else if (identifiant == QLatin1String("DEVISE"))
        o = QStringLiteral(" Order by  EcrEnt.Devise ");
    else
        o = QStringLiteral(" Order by Ecritures.") + champ;
    if (descendant) o += QStringLiteral(" DESC");
    return o;
}

QString SansOrdre(const QString& requete)
{
    // Case is ignored because OrdreTri writes "Order by" and OrdreRecherche "ORDER BY".
    const int i = requete.indexOf(QStringLiteral("ORDER BY"), 0, Qt::CaseInsensitive);
    return i < 0 ? requete : requete.left(i);
}

QString AvecLignes(const QString& requete, const QList<long>& numeros)
{
    // A query made from a link, or one listing pointed lines too, lacks the condition and comes
    // back unchanged.
    if (numeros.isEmpty() || !requete.contains(kNonPointees)) return requete;
    QStringList n;
    for (long i : numeros) n << QString::number(i);
    QString r = requete;
    // For 12 and 15 the condition becomes CarRap empty OR Numero IN (12,15). The parentheses keep
    // the OR from escaping the conditions around it.
    return r.replace(kNonPointees,
        QStringLiteral(" AND (Ecritures.CarRap = \"\" OR Ecritures.Numero IN (") + n.join(u',') + QStringLiteral("))"));
}

} // namespace lettering
