/*
 * Computes the figures of a 24-month budget sheet and reads the realised amounts from the books. A
 * list of accounts is split into roots, which are checked, turned into a parameterised SQL
 * condition and summed by month; the result is an array that PoseRealise copies into the lines.
 * CalculBudget holds the lines and the fiscal-year forecast prevExer, and its editing methods
 * change one figure, then bring the dependent ones up to date, mostly through Calculs. PourDossier
 * leaves prevExer at 0, so it must be set before a spread is asked for.
 */
#include "analytic/budgets.h"

#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/operations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace analytic {

namespace {

    // Limit in both directions for a month's share, applied by Calculs and by ChangePourc.
    constexpr double PourcentageMaximal = 999.99;

    // A blank, a tab, a line break: what separates two roots.
    bool estSeparateur(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

    double arrondi(double x, int decimales) { return core::Arrondi(x, decimales); }

    // Sums as Currency amounts do (4 decimals, no binary drift).
    struct SommeMonetaire
    {
        // Counts ten-thousandths: 0.1 and 0.2 are held as 1000 and 2000 and give exactly 0.3,
        // which lets RepartitionConstante compare the sum with the expected total.
        std::int64_t brut = 0;
        void ajoute(double x) { brut += vb::Currency::fromDouble(x).raw(); }
        double valeur() const { return vb::Currency::fromRaw(brut).toDouble(); }
    };

} // namespace

// ---------------------------------------------------------------- roots

QStringList RacinesBudget(const QString& comptes)
{
    QStringList racines;
    QString courante;
    for (const QChar c : comptes) {
        if (estSeparateur(c)) {
            // Two separators in a row leave courante empty, so no empty root enters the list.
            // ControleRacines counts on this when it reads the first character of each root.
            if (!courante.isEmpty()) racines << courante;
            courante.clear();
        } else {
            courante += c;
        }
    }
    // The last root has no separator after it and is added here.
    if (!courante.isEmpty()) racines << courante;
    return racines;
}

QString ComptesSaisis(const QString& comptes)
{
    QString t = comptes.trimmed();
    // Two characters replace two, so the length of the text after trimming does not change, and
    // RacinesBudget finds the same roots before and after.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    return t;
}

QString ControleRacines(const QString& comptes)
{
    const QStringList racines = RacinesBudget(comptes);
    if (racines.isEmpty()) return {};
    bool six = false, sept = false;
    for (const QString& r : racines) {
        six = six || r.startsWith(u'6');
        sept = sept || r.startsWith(u'7');
    }
    // This check comes before the others because the whole budget has one direction:
    // BudgetDeCharges looks at the first character only and could not describe a mixed list.
    if (six && sept) return QStringLiteral("Vous ne pouvez pas mélanger des comptes @ de racine 6 et 7 dans un même budget.");
    // A root that another one begins with: that other one is already inside it.
    for (int i = 0; i < racines.size(); ++i)
        for (int j = 0; j < racines.size(); ++j)
            if (i != j && racines.at(j).startsWith(racines.at(i)))
                return QStringLiteral("La racine \"") + racines.at(i) + QStringLiteral("\" inclut déjà l'élément \"")
                    + racines.at(j) + QStringLiteral("\".");
    for (const QString& r : racines) {
        // Nine characters is also the size of the Compte field in the PlanTva table.
        if (r.size() >= 10) return QStringLiteral("Un compte ne peut être constitué @ de plus de 9 caractères.");
        if (r.at(0) != u'6' && r.at(0) != u'7') return QStringLiteral("La racine des comptes doit être 6 ou 7.");
        // isDigit also accepts digits of other scripts, hence the limit to codes below 128. A root
        // of one character, "6" or "7", skips this test.
        if (r.size() > 1 && !(r.at(1).isDigit() && r.at(1).unicode() < 128) && r.at(1) != u'?')
            return QStringLiteral("Les 2 premiers caractères doivent être numériques.");
        for (qsizetype k = 2; k < r.size(); ++k) {
            const char16_t c = r.at(k).unicode();
            if (!(c == u'?' || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
                return QStringLiteral(
                    "Liste de comptes invalide,@les comptes ou les racines doivent être séparés par des espaces.");
        }
    }
    return {};
}

bool BudgetDeCharges(const QString& comptes) { return comptes.trimmed().startsWith(u'6'); }

SelectionRacines ConditionRacines(const QStringList& racines, const QString& champ)
{
    SelectionRacines s;
    if (racines.isEmpty()) {
        // An empty list would give "()", which is not valid SQL; "False" keeps the query valid and
        // selects no line.
        s.condition = QStringLiteral("False");
        return s;
    }
    QStringList termes;
    for (int i = 0; i < racines.size(); ++i) {
        const QString p = QStringLiteral("pRacine") + QString::number(i);
        termes << champ + QStringLiteral(" Like ") + p;
        s.declarations << p + QStringLiteral(" Text");
        // The root travels as a parameter value with its wildcard: 601 becomes "601*" and matches
        // 601 and 601000.
        s.valeurs.append({ p, vb::Variant(racines.at(i) + u'*') });
    }
    // The parentheses are needed because SommesMensuelles adds AND terms after this. AND binds
    // tighter than OR, so without them the dates would filter the last root only.
    s.condition = u'(' + termes.join(QStringLiteral(" OR ")) + u')';
    return s;
}

// ---------------------------------------------------------------- months

int MoisEntre(const vb::Variant& debut, const vb::Variant& fin)
{
    if (debut.isNull() || debut.isEmpty() || fin.isNull() || fin.isEmpty()) return 0;
    // DateDiff counts the month changes, 11 from 1 January to 31 December, and adding 1 gives 12
    // months. An end before the start can give 0 or less, which RepartitionConstante brings back
    // to 0.
    return static_cast<int>(1 + vb::DateDiff(QStringLiteral("m"), debut, fin));
}

vb::Variant MoisLigne(const vb::Variant& debutN, int i)
{
    if (debutN.isNull() || debutN.isEmpty()) return {};
    return core::FinDeMois(vb::Variant(vb::DateAdd(QStringLiteral("m"), i - 1, debutN)));
}

// ---------------------------------------------------------------- the sheet's figures

CalculBudget CalculBudget::PourDossier(const QString& comptes)
{
    CalculBudget c;
    const core::DossierOuvert& d = core::dossier();
    c.decimales = d.NbDecimalesDossier;
    c.moisN = MoisEntre(d.DateDebutN, d.DateFinN);
    c.moisN1 = MoisEntre(d.DateDebutN1, d.DateFinN1);
    // The direction is fixed from the accounts given here; if the list changes class later,
    // charges has to be set again.
    c.charges = BudgetDeCharges(comptes);
    c.pessimisteDefaut = core::ValNum(vb::Variant(company::GetPref(QStringLiteral("BUD100"))));
    return c;
}

double CalculBudget::montantPessimiste(double prevu, double pourcentage) const
{
    // The pessimistic case is more expense or less revenue: 1000 at 10 % gives 1100 for an expense
    // budget and 900 for a revenue one.
    const double a = arrondi(prevu * pourcentage / 100, decimales);
    return arrondi(charges ? prevu + a : prevu - a, decimales);
}

void CalculBudget::Calculs(int premiere, int derniere, const QString& colonne)
{
    const double f = prevExer;
    // The bounds are cut to 1 and 24, so a range that overflows the sheet is shortened instead of
    // making ligne throw.
    for (int i = std::max(premiere, 1); i <= std::min(derniere, LignesBudget); ++i) {
        LigneBudget& l = ligne(i);
        if (colonne == QLatin1String("POURC")) {
            // The percentage is the source here and stays as it is; in the other branches prevu is
            // the source.
            l.prevu = f * l.pourc / 100;
        } else if (f == 0) {
            // With no fiscal-year forecast there is nothing to divide by, so the month's forecast
            // is cleared along with its share.
            l.pourc = 0;
            l.prevu = 0;
        } else {
            l.pourc = arrondi(100 * l.prevu / f, 2);
            if (l.pourc > PourcentageMaximal || l.pourc < -PourcentageMaximal) {
                // Both figures are brought back together so that they still agree: with a forecast
                // of 1 and a month of 50, 5000 % becomes 999.99 % and prevu becomes 10.
                l.pourc = l.pourc > 0 ? PourcentageMaximal : -PourcentageMaximal;
                l.prevu = arrondi(f * l.pourc / 100, decimales);
            }
        }
        // A percentage of 0 counts as not filled in and takes the preference. This must come
        // before the pessimistic amount, which uses it.
        if (l.pourcPess == 0) l.pourcPess = pessimisteDefaut;
        l.mtPess = montantPessimiste(l.prevu, l.pourcPess);
        // Positive when the realised amount exceeds the forecast, for expenses and revenues alike.
        l.ecart = arrondi(l.realise - l.prevu, decimales);
        l.pourcMois = l.prevu == 0 ? 0 : arrondi(100 * l.realise / l.prevu, 2);
        l.pourcExe = f == 0 ? 0 : arrondi(100 * l.realise / f, 2);
    }
}

void CalculBudget::RepartitionConstante()
{
    const int n = std::clamp(moisN, 0, LignesBudget);
    // N is served first, and N+1 gets at most the lines left out of 24.
    const int n1 = std::clamp(moisN1, 0, LignesBudget - n);
    SommeMonetaire somme;
    for (int i = 1; i <= n + n1; ++i) {
        LigneBudget& l = ligne(i);
        // The divisor is never 0: a line up to n exists only if n is positive, and a later one
        // only if n1 is.
        l.prevu = arrondi(prevExer / (i <= n ? n : n1), decimales);
        somme.ajoute(l.prevu);
    }
    // Each year receives the full forecast, so two years must add up to twice prevExer.
    const double attendu = prevExer * (n1 > 0 ? 2 : 1);
    if (n + n1 > 0 && somme.valeur() != attendu) {
        LigneBudget& derniere = ligne(n + n1);
        derniere.prevu = arrondi(derniere.prevu + attendu - somme.valeur(), decimales);
    }
    // "0" names no column, so the forecasts just spread are kept and the percentages are derived
    // from them.
    Calculs(1, LignesBudget, QStringLiteral("0"));
}

void CalculBudget::ChangePrevu(int i, double nouveau)
{
    LigneBudget& l = ligne(i);
    // The old amount is replaced in the total before Calculs runs, since the share is taken from
    // the new total. With 1200 in all, changing a month from 100 to 150 gives 1250 and a share of
    // 12 %.
    prevExer = prevExer - l.prevu + nouveau;
    l.prevu = nouveau;
    Calculs(i, i, QStringLiteral("PREVU"));
}

void CalculBudget::ChangePourc(int i, double nouveau)
{
    LigneBudget& l = ligne(i);
    prevExer -= l.prevu;
    l.pourc = std::clamp(nouveau, -PourcentageMaximal, PourcentageMaximal);
    Calculs(i, i, QStringLiteral("POURC"));
    prevExer += l.prevu;
}

void CalculBudget::ChangeMtPess(int i, double nouveau)
{
    LigneBudget& l = ligne(i);
    l.mtPess = nouveau;
    // The gap is taken without its sign because montantPessimiste chooses the direction from
    // charges: 1100 against a forecast of 1000 gives 10.
    l.pourcPess = l.prevu == 0 ? 0 : arrondi(100 * std::abs(l.mtPess - l.prevu) / l.prevu, decimales);
}

void CalculBudget::ChangePourcPess(int i, double nouveau)
{
    LigneBudget& l = ligne(i);
    l.pourcPess = nouveau;
    // Only the amount follows; prevu and prevExer do not depend on the pessimistic percentage.
    l.mtPess = montantPessimiste(l.prevu, l.pourcPess);
}

void CalculBudget::PoseRealise(const std::array<double, LignesBudget>& realise)
{
    for (int i = 1; i <= LignesBudget; ++i)
        ligne(i).realise = realise.at(static_cast<size_t>(i - 1));
    // The forecasts stay the source, so new realised amounts change the difference and the
    // realised percentages.
    Calculs(1, LignesBudget, QStringLiteral("0"));
}

LigneBudget CalculBudget::Totaux() const
{
    SommeMonetaire t[8];
    for (const LigneBudget& l : lignes) {
        // The order must be that of the fields of LigneBudget, because the result is built by
        // position.
        const double v[8] = { l.prevu, l.pourc, l.mtPess, l.pourcPess, l.realise, l.ecart, l.pourcMois, l.pourcExe };
        for (int k = 0; k < 8; ++k)
            t[k].ajoute(v[k]);
    }
    return { t[0].valeur(), t[1].valeur(), t[2].valeur(), t[3].valeur(), t[4].valeur(), t[5].valeur(), t[6].valeur(),
        t[7].valeur() };
}

double CalculBudget::SommePrevuN() const
{
    SommeMonetaire s;
    // Lines of N+1 are left out, as prevExer is the forecast of a single year.
    for (int i = 1; i <= std::clamp(moisN, 0, LignesBudget); ++i)
        s.ajoute(ligne(i).prevu);
    return s.valeur();
}

// Positive when the months of N add up to more than the fiscal-year forecast.
double CalculBudget::EcartPrevuN() const { return arrondi(SommePrevuN() - prevExer, decimales); }

// ---------------------------------------------------------------- realised amounts

int NumeroMois(const vb::Variant& date) { return vb::Year(date) * 12 + vb::Month(date) - 1; }

// Int rounds down, so adding a half first rounds to the nearest. The extra 0.000001 catches halves
// that binary storage leaves just short: 1.005 times 100 is slightly under 100.5 and still gives
// 1.01.
QString SqlArrondiLigne(int sensNaturel, int decimales)
{
    QString facteur = QStringLiteral("1");
    for (int i = 0; i < decimales; ++i)
        facteur += u'0';
    return QStringLiteral("Int(%1 * %2 * %3 + 0.500001) / %3")
        .arg(sensNaturel)
        .arg(core::SqlMontantSigne(), facteur);
}

QHash<int, double> SommesMensuelles(const QString& table, const QStringList& racines, const QString& poste,
    const QString& condition, const vb::Variant& debut, const vb::Variant& finExclue, int sensNaturel,
    int decimales)
{
    QHash<int, double> sommes;
    // No root means no amount, so the query is not run at all.
    if (racines.isEmpty()) return sommes;
    SelectionRacines s = ConditionRacines(racines);
    QStringList declarations = s.declarations;
    declarations << QStringLiteral("pDebut DateTime") << QStringLiteral("pFin DateTime");
    s.valeurs.append({ QStringLiteral("pDebut"), debut });
    s.valeurs.append({ QStringLiteral("pFin"), finExclue });
    // The end is excluded, so an entry carrying a time on the last day is still counted.
    QString where = s.condition + QStringLiteral(" AND [Date] >= pDebut AND [Date] < pFin");
    if (!poste.trimmed().isEmpty()) {
        declarations << QStringLiteral("pPoste Text");
        s.valeurs.append({ QStringLiteral("pPoste"), vb::Variant(poste.trimmed()) });
        where += QStringLiteral(" AND Code = pPoste");
    }
    // The condition is added as it stands: one that contains OR must bring its own parentheses.
    if (!condition.isEmpty()) where += QStringLiteral(" AND ") + condition;
    const QString sql = QStringLiteral("PARAMETERS ") + declarations.join(QStringLiteral(", "))
        + QStringLiteral("; SELECT Year([Date]) AS Annee, Month([Date]) AS NumMois, Sum(")
        + SqlArrondiLigne(sensNaturel, decimales) + QStringLiteral(") AS Total FROM ") + table
        + QStringLiteral(" WHERE ") + where + QStringLiteral(" GROUP BY Year([Date]), Month([Date])");
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(), sql);
    // Each name declared in the PARAMETERS clause must have its value before the query is opened,
    // or the engine refuses to run it.
    for (const auto& [nom, valeur] : std::as_const(s.valeurs))
        q.setParameter(nom, valeur);
    dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        // Must stay the same formula as NumeroMois, because RealiseBudget subtracts one from the
        // other. The grouping gives one row a month, so insert overwrites nothing.
        const int mois = vb::CInt(rs(QStringLiteral("Annee")).Value()) * 12
            + vb::CInt(rs(QStringLiteral("NumMois")).Value()) - 1;
        sommes.insert(mois, arrondi(core::ValNum(rs(QStringLiteral("Total")).Value()), decimales));
        rs.MoveNext();
    }
    rs.Close();
    return sommes;
}

std::array<double, LignesBudget> RealiseBudget(const QString& comptes, const QString& poste, const vb::Variant& debutN)
{
    std::array<double, LignesBudget> realise {};
    // Only an Empty date falls back to the company's start of N; a Null one passes through and
    // gives 24 zeros on the next line.
    const vb::Variant debut = debutN.isEmpty() ? core::dossier().DateDebutN : debutN;
    if (debut.isNull() || debut.isEmpty()) return realise;
    const int decimales = core::dossier().NbDecimalesDossier;
    const bool charges = BudgetDeCharges(comptes);
    const bool analytique = !poste.trimmed().isEmpty();
    // Lines after the 24th month belong to no line.
    const vb::Variant fin(vb::DateSerial(vb::Year(debut), vb::Month(debut) + LignesBudget, 1));
    // Nz is needed because a comparison with Null is not true, and entries whose FlReport is Null
    // would drop out of the sum. The sign makes the usual side positive, debit for expenses and
    // credit for revenues.
    const QHash<int, double> sommes
        = SommesMensuelles(analytique ? QStringLiteral("EcrAna") : QStringLiteral("Ecritures"),
            RacinesBudget(comptes), poste, analytique ? QString() : QStringLiteral("Nz(FlReport, 0) <> -1"),
            debut, fin, charges ? 1 : -1, decimales);
    const int origine = NumeroMois(debut);
    for (auto it = sommes.cbegin(); it != sommes.cend(); ++it) {
        // The distance from the first month is the index: for a start in April 2024 (24291), June
        // (24293) gives 2, the third line. Months without entries keep their 0.
        const int i = it.key() - origine;
        if (i >= 0 && i < LignesBudget) realise.at(static_cast<size_t>(i)) = it.value();
    }
    return realise;
}

} // namespace analytic
