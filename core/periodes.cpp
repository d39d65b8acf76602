/*
 * Converts between the text of a pair of period fields and dates, in both directions. FiltreDate
 * reads the two texts into dates, puts them in order and writes an SQL condition; AppliquePeriode
 * takes dates from DatesPeriode and writes them back as text. Both depend on EstChampMois to tell
 * a month field from a full date. The table of predefined periods is created separately, on the
 * open company database.
 */
#include "core/periodes.h"

#include "core/divers.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"

namespace core {

namespace {

    // A month is read as its first day; FiltreDate moves the end of the period to the last day
    // itself.
    vb::Variant valeurChampPeriode(const ChampPeriode* c)
    {
        if (!c || EstVide(vb::Variant(c->texte.trimmed()))) return {};
        if (EstChampMois(c->format))
            return DateSiecle(vb::Variant(QStringLiteral("01/") + c->texte.trimmed()));
        return DateSiecle(vb::Variant(c->texte.trimmed()));
    }

QString texteChamp(const ChampPeriode& c, const vb::Variant& d)
{
    if (d.isEmpty()) return {};
    return vb::Format(d, EstChampMois(c.format) ? QStringLiteral("mm/yy") : QStringLiteral("dd/mm/yyyy"));
}

} // namespace

bool EstChampMois(const QString& format)
{
    // The added ";" lets one search match "MA" at the start of the format or right after any later
    // ";".
    return QString(QStringLiteral(";") + format.toUpper()).contains(QStringLiteral(";MA"));
}

QString FiltreDate(ChampPeriode* debut, ChampPeriode* fin, const QString& table, const QString& champ)
{
    QString colonne;
    if (!table.isEmpty() && !champ.isEmpty()) colonne = table + u'.' + champ;
    else if (table.isEmpty()) colonne = champ;
    else colonne = table + u'.';

    vb::Variant du = valeurChampPeriode(debut);
    vb::Variant au = valeurChampPeriode(fin);
    // The exchange must come before the month end is worked out: "03/24" to "01/24" becomes
    // 01/01/2024 to 31/03/2024. Only the texts are exchanged; each field keeps its format.
    if (!du.isEmpty() && !au.isEmpty() && vb::DateDiff(QStringLiteral("d"), au, du) > 0) {
        std::swap(du, au);
        std::swap(debut->texte, fin->texte);
    }
    // One month on, one day back: "02/24" is 01/02/2024, then 01/03/2024, then 29/02/2024.
    if (!au.isEmpty() && fin && EstChampMois(fin->format))
        au = DateSiecle(vb::Variant(vb::DateAdd(QStringLiteral("d"), -1,
            DateSiecle(vb::Variant(vb::DateAdd(QStringLiteral("m"), 1, au))))));

    QString condition;
    if (du.isEmpty() && au.isEmpty()) return {};
    if (du.isEmpty()) condition = colonne + QStringLiteral(" <= ") + jetsql::sqlDate(vb::CDate(au));
    else if (au.isEmpty()) condition = colonne + QStringLiteral(" >= ") + jetsql::sqlDate(vb::CDate(du));
    else if (vb::DateDiff(QStringLiteral("d"), du, au) == 0)
        condition = colonne + QStringLiteral(" = ") + jetsql::sqlDate(vb::CDate(du));
    else
        condition = colonne + QStringLiteral(" between ") + jetsql::sqlDate(vb::CDate(du)) + QStringLiteral(" AND ")
            + jetsql::sqlDate(vb::CDate(au));
    return u'(' + condition + u')';
}

bool AppliquePeriode(ChampPeriode& debut, ChampPeriode* fin, const QString& periode)
{
    QString code = periode.trimmed().section(u' ', 0, 0).toUpper();
    if (code.isEmpty()) return false;
    int type = 0;
    vb::Variant du, au;
    // The code is compared again after the call, so a period found under a changed code is refused
    // before either field is written.
    if (!DatesPeriode(code, type, du, au) || code != periode.trimmed().section(u' ', 0, 0).toUpper()) return false;
    debut.texte = texteChamp(debut, du);
    if (fin) fin->texte = texteChamp(*fin, au);
    return true;
}

void CreeSysSaisie()
{
    try {
        dao::Database& db = base().DbDossier;
        if (db.isNothing() || db.tableDefs().contains(QStringLiteral("SysSaisie"))) return;
        schema::Registre local;
        schema::declareStructureCore(local);
        if (const schema::Table* t = local.table(schema::BaseDossier, QStringLiteral("SysSaisie")))
            schema::CreeTable(db, *t);
    } catch (const vb::Erreur&) {
        // A database that cannot take the table leaves the pop-up without predefined periods.
    }
}

} // namespace core
