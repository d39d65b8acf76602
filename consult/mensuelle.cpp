/*
 * Builds the text of a monthly totals statement and the period and conditions that go with it;
 * nothing is run here. RequeteMensuelle has the criteria turned into one WHERE clause, then
 * decides from the dates which tables to read and repeats the same select for each. It writes the
 * dates back into the criteria it receives, and the choice of tables depends on those rewritten
 * texts.
 */
#include "consult/mensuelle.h"

#include "core/montantsigne.h"
#include "core/periodes.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"

namespace consult {

namespace {

    vb::Variant date(const QString& texte)
    {
        return texte.trimmed().isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(texte.trimmed()));
    }

    // Both dates must hold a value, so callers test for Empty and Null first.
    bool avant(const vb::Variant& a, const vb::Variant& b)
    {
        return vb::CDate(a).serie < vb::CDate(b).serie;
    }

    // The months are grouped on a number and each is formatted once: formatting every line's
    // date to group on the text costs the statement as much as reading the lines.
    QString select(const QString& table, const QString& where)
    {
        // The group key is a number, 202403 for March 2024. The month's text goes through
        // Min(Date) because Date itself is not grouped, and any date of the group gives the same
        // month.
        return QStringLiteral("SELECT Sum(") + core::SqlDebitSigne() + QStringLiteral(") as Debit,")
            + QStringLiteral("Sum(") + core::SqlCreditSigne() + QStringLiteral(") as Credit,")
            + QStringLiteral("Format(Min(Date),\"YYYY/MM\") as Mois") + QStringLiteral(" FROM ") + table
            + u' ' + where + QStringLiteral(" GROUP BY Year(Date)*100+Month(Date) ");
    }

} // namespace

RequeteMois RequeteMensuelle(CriteresMois& c, const vb::Variant& debutN)
{
    core::ChampPeriode du { c.dateDebut, QStringLiteral("JMA") };
    core::ChampPeriode au { c.dateFin, QStringLiteral("JMA") };
    QString condition;
    const QString dates = core::FiltreDate(&du, &au, QString(), QStringLiteral("Date"));
    // The filter works on the two texts through pointers, so they are copied back before the dates
    // are read below; otherwise the tables would be chosen from a period other than the one
    // filtered.
    c.dateDebut = du.texte;
    c.dateFin = au.texte;
    if (!dates.isEmpty()) condition += QStringLiteral(" AND ") + dates;
    if (!c.compte.trimmed().isEmpty())
        condition += QStringLiteral(" AND Compte =") + jetsql::sqlTexte(c.compte.trimmed()) + u' ';
    if (!c.journal.trimmed().isEmpty())
        condition += QStringLiteral(" AND Journal =") + jetsql::sqlTexte(c.journal.trimmed()) + u' ';
    // Each condition starts with " AND", and dropping those four characters lets the first one
    // follow WHERE.
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.mid(4);

    RequeteMois r;
    const vb::Variant debut = date(c.dateDebut);
    const vb::Variant fin = date(c.dateFin);
    const bool sansN = debutN.isEmpty() || debutN.isNull();
    // With N starting on 01/01/24, a period from 01/11/23 to 29/02/24 reads both tables, one
    // ending on 31/12/23 only the archive, and one starting on 01/01/24 only the open years. A
    // missing bound leaves its side open, so the table on that side is read.
    r.archive = debut.isEmpty() || sansN || avant(debut, debutN);
    r.courante = fin.isEmpty() || sansN || !avant(fin, debutN);
    if (r.courante) r.texte = select(QStringLiteral("Ecritures"), where);
    if (r.archive) {
        if (r.courante) r.texte += QStringLiteral(" UNION ALL ");
        r.texte += select(QStringLiteral("Hecritures"), where);
    }
    // A union is sorted by its output column's name, while a single select repeats the expression.
    // Year before month makes the text sort in calendar order.
    r.texte += r.courante && r.archive ? QStringLiteral(" ORDER BY Mois ")
                                       : QStringLiteral(" ORDER BY Format(Min(Date),\"YYYY/MM\") ");
    return r;
}

PeriodeDefaut PeriodeConsultation(int moisCPER, const vb::Variant& aujourdhui, const vb::Variant& debutExercices,
    const vb::Variant& finExercices)
{
    const QString format = QStringLiteral("dd/mm/yy");
    const auto texte = [&](const vb::Variant& d) { return d.isEmpty() || d.isNull() ? QString() : vb::Format(d, format); };
    if (moisCPER == 0) return { texte(debutExercices), texte(finExercices) };
    // Passing today through its day text drops any time of day. With 3 months and 15/05/24, the
    // period runs from 15/02/24 to 15/05/24.
    const vb::Variant au = core::DateSiecle(vb::Variant(vb::Format(aujourdhui, format)));
    const vb::Variant du = core::DateSiecle(vb::Variant(vb::DateAdd(QStringLiteral("m"), -moisCPER, au)));
    return { texte(du), texte(au) };
}

// Only one of the two fields is used, even when both are filled: " jou " selects the journal, and
// any other value, blank included, the account.
QString ConditionEditionMois(const QString& quoi, const QString& compte, const QString& journal)
{
    // The account's condition names PlanCp's own key, Compte; an empty field asks no condition.
    if (quoi.trimmed().toUpper() == QLatin1String("JOU"))
        return journal.trimmed().isEmpty() ? QString() : QStringLiteral("Journaux.Code =") + jetsql::sqlTexte(journal.trimmed());
    return compte.trimmed().isEmpty() ? QString() : QStringLiteral("PlanCp.Compte =") + jetsql::sqlTexte(compte.trimmed());
}

} // namespace consult
