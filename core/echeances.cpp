/*
 * Computes due dates from payment terms and counts the days worked and off in a range. Incoming
 * values pass through DateSiecle and then CDate, and the helpers below do the same with each date
 * they build. CalculeEcheance needs only those helpers. CompteJoursPeriode walks its range one day
 * at a time and asks EstJourNonTravaille about each day; that function questions the
 * ServicesCalendrier in force, whose default finds the movable holidays from Paques.
 */
#include "core/echeances.h"
#include "core/processus.h"

#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace core {

namespace {

vb::DateVB date(const vb::Variant& v)
{
    return vb::CDate(DateSiecle(v));
}

// Day 0 of the following month is the last day of this one. In December the month passed is 13,
// which DateSerial carries into the next year, so the result is still 31 December.
vb::DateVB finDeMois(const vb::DateVB& d)
{
    const vb::PartiesDate p = vb::decompose(d);
    return date(vb::Variant(vb::DateSerial(p.annee, p.mois + 1, 0)));
}

// DateAdd keeps to the end of a shorter month: 31 January plus one month is the last day of
// February.
vb::DateVB plusMois(const vb::DateVB& d, int mois)
{
    return date(vb::Variant(vb::DateAdd(QStringLiteral("m"), mois, vb::Variant(d))));
}

vb::DateVB plusJours(const vb::DateVB& d, int jours)
{
    return date(vb::Variant(vb::DateAdd(QStringLiteral("d"), jours, vb::Variant(d))));
}

// The division drops the remainder: in whole months a delay of 45 adds one month and a delay of 20
// adds nothing.
vb::DateVB plusDelai(const vb::DateVB& d, int delai, bool moisEntiers)
{
    return moisEntiers ? plusMois(d, delai / 30) : plusJours(d, delai);
}

QString texteJour(const vb::DateVB& d)
{
    return vb::Format(vb::Variant(d), QStringLiteral("dd/mm/yyyy"));
}

} // namespace

vb::Variant CalculeEcheance(const vb::Variant& valeur, int delai, const QString& typeP, int jour, bool moisEntiers)
{
    const vb::Variant base = DateSiecle(valeur);
    if (base.isEmpty()) return {};
    vb::DateVB d = vb::CDate(base);
    const QString type = typeP.trimmed().toUpper();
    // Cash ignores both the delay and the given day.
    if (type == QLatin1String("C")) return vb::Variant(d);
    if (type == QLatin1String("D")) {
        const vb::PartiesDate p = vb::decompose(d);
        // The ten-day period is closed before the delay is added. 12 March becomes 20 March; a
        // delay of 30 then gives 19 April in days, or 20 April in whole months.
        d = p.jour <= 10 ? date(vb::Variant(vb::DateSerial(p.annee, p.mois, 10)))
            : p.jour <= 20 ? date(vb::Variant(vb::DateSerial(p.annee, p.mois, 20)))
                           : finDeMois(d);
        return vb::Variant(plusDelai(d, delai, moisEntiers));
    }
    if (!moisEntiers) {
        d = plusJours(d, delai);
    } else {
        const int mois = delai / 30;
        d = plusMois(d, mois);
        // For "L" and unknown letters a period of whole months ends the day before: 15 March plus
        // one month gives 14 April. With a given day of 15 the result is then 15 April; without
        // this step back, the test below would push it to 15 May.
        if (mois != 0 && type != QLatin1String("N") && type != QLatin1String("F") && type != QLatin1String("M"))
            d = plusJours(d, -1);
    }
    if (type == QLatin1String("F") || type == QLatin1String("M")) d = finDeMois(d);
    // Only "L" and "M" pay on a given day; a letter of no known type is "L" without a day.
    const bool avecJour = type == QLatin1String("L") || type == QLatin1String("M");
    if (avecJour && jour > 0) {
        vb::PartiesDate p = vb::decompose(d);
        // A date already on the given day also moves on: 10 April with day 10 gives 10 May. For
        // "M" the date is a month end, so day 10 falls in the next month.
        if (p.jour >= jour) {
            d = plusMois(date(vb::Variant(vb::DateSerial(p.annee, p.mois, 1))), 1);
            p = vb::decompose(d);
        }
        // Day 31 in a 30-day month is held at 30; DateSerial would otherwise run over into the
        // month after.
        const int dernier = vb::decompose(finDeMois(d)).jour;
        d = date(vb::Variant(vb::DateSerial(p.annee, p.mois, std::min(jour, dernier))));
    }
    return vb::Variant(d);
}

bool ServicesCalendrier::JourFerieSociete(const vb::DateVB&)
{
    return false;
}

// Integer divisions and remainders only, so the order of the terms matters. For 2024, h is 4, l is
// 5 and m is 0; the sum 123 gives month 3 and day 31, hence 31 March.
vb::DateVB Paques(int annee)
{
    const int a = annee % 19, b = annee / 100, c = annee % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mois = (h + l - 7 * m + 114) / 31, jour = (h + l - 7 * m + 114) % 31 + 1;
    return vb::DateSerial(annee, mois, jour);
}

bool ServicesCalendrier::JourFerieLegal(const vb::DateVB& d)
{
    const vb::PartiesDate p = vb::decompose(d);
    // Pairs are day, then month: { 1, 5 } is 1 May.
    static constexpr int fixes[][2] = { { 1, 1 }, { 1, 5 }, { 8, 5 }, { 14, 7 }, { 15, 8 }, { 1, 11 }, { 11, 11 }, { 25, 12 } };
    for (const auto& f : fixes)
        if (p.jour == f[0] && p.mois == f[1]) return true;
    // Signed distance from Easter, negative before it. In 2024, 1 April gives 1, 9 May gives 39
    // and 20 May gives 50.
    const long long jours = vb::DateDiff(QStringLiteral("d"), vb::Variant(Paques(p.annee)), vb::Variant(d));
    // Easter Monday, Ascension Thursday, Whit Monday.
    return jours == 1 || jours == 39 || jours == 50;
}

bool ServicesCalendrier::JourHebdo(const vb::DateVB& d)
{
    return vb::Weekday(vb::Variant(d)) == vb::vbSunday;
}

ServicesCalendrier& servicesCalendrier()
{
    return core::ServiceOuDefaut<ServicesCalendrier>();
}

void installeServicesCalendrier(ServicesCalendrier* services)
{
    core::processus().enregistre(services);
}

bool EstJourNonTravaille(const vb::Variant& valeur, bool sansHebdo)
{
    if (valeur.isEmpty() || valeur.isNull() || !vb::IsDate(valeur)) return false;
    const vb::DateVB d = vb::CDate(DateSiecle(valeur));
    ServicesCalendrier& s = servicesCalendrier();
    // Holidays are tested before sansHebdo, so a holiday that falls on the weekly closing day
    // stays a day off even when closing days count as worked.
    if (s.JourFerieSociete(d) || s.JourFerieLegal(d)) return true;
    if (sansHebdo) return false;
    return s.JourHebdo(d);
}

void CompteJoursPeriode(TypeComptageJours& c, bool sansHebdo)
{
    // Zeroed before the dates are checked, so a missing or invalid date returns zero counts.
    c.NbJours = 0;
    c.NbOuvrables = 0;
    c.NbChomes = 0;
    c.NbOuvres = 0;
    if (c.DateDu.isNull() || c.DateAu.isNull() || !vb::IsDate(c.DateDu) || !vb::IsDate(c.DateAu)) return;
    vb::DateVB du = vb::CDate(DateSiecle(c.DateDu));
    vb::DateVB au = vb::CDate(DateSiecle(c.DateAu));
    if (vb::DateDiff(QStringLiteral("d"), vb::Variant(du), vb::Variant(au)) < 0) {
        std::swap(du, au);
        std::swap(c.DateDu, c.DateAu);
    }
    // Counted in 32 bits: a range of more than 32,767 days counts as well as a short one.
    const long long n = vb::DateDiff(QStringLiteral("d"), vb::Variant(du), vb::Variant(au)) + 1;
    std::int32_t chomes = 0, exclus = 0;
    vb::Variant dernierOuvre, dernierOuvrable, dernierChome;
    for (long long i = 0; i < n; ++i) {
        const vb::DateVB jour = plusJours(du, static_cast<int>(i));
        const QString texte = texteJour(jour);
        // A day off leaves the loop before the JourExclu test. A holiday on the excluded weekday
        // is therefore subtracted once, not twice.
        if (EstJourNonTravaille(vb::Variant(jour), sansHebdo)) {
            ++chomes;
            dernierChome = vb::Variant(texte);
            continue;
        }
        dernierOuvrable = vb::Variant(texte);
        if (vb::Weekday(vb::Variant(jour)) == c.JourExclu) ++exclus;
        else dernierOuvre = vb::Variant(texte);
    }
    c.NbJours = static_cast<std::int32_t>(n);
    c.NbChomes = chomes;
    // Monday to Sunday with Saturday excluded and no holiday: 7 days, 1 day off, 6 NbOuvrables and
    // 5 NbOuvres.
    c.NbOuvrables = c.NbJours - chomes;
    c.NbOuvres = c.NbJours - chomes - exclus;
    c.DernierOuvre = dernierOuvre;
    c.DernierOuvrable = dernierOuvrable;
    c.DernierChome = dernierChome;
}

} // namespace core
