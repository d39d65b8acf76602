#pragma once
// The figures of a budget as its sheet computes them: the account roots and their checks, the
// 24 months of fiscal years N and N+1, the even spread of a fiscal-year forecast, the month
// percentages and the pessimistic amounts, the totals, and the realised amounts read from the
// books (entry lines, or the analytic lines of the budget's post). The record itself (tables
// Budget and BudgLig) is accounts::ClsBudget's.
//
//     analytic::CalculBudget c = analytic::CalculBudget::PourDossier(comptes);
//     c.prevExer = 1000;
//     c.RepartitionConstante();              // 83.33 a month, the rest on the last month
//     c.PoseRealise(analytic::RealiseBudget(comptes, poste));

#include "platform/vb/variant.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

namespace analytic {

inline constexpr int LignesBudget = 24;

// ---- account roots

// The roots of an accounts list: the words between blanks, line breaks counting as blanks and
// runs of blanks as one.
QStringList RacinesBudget(const QString& comptes);
// The accounts field as it is written back after a check: trimmed, each CR LF pair as two blanks.
QString ComptesSaisis(const QString& comptes);
// "" when the list is accepted (an empty list is), else the message (without its "!#"): two
// classes mixed, a root that includes another (a root written twice too), more than 9
// characters, a class other than 6 or 7, a second character other than a digit or "?", a
// further character other than a capital letter, a digit or "?".
QString ControleRacines(const QString& comptes);
// An expense budget: its trimmed list begins with "6"; any other is a revenue budget.
bool BudgetDeCharges(const QString& comptes);

// The condition selecting the accounts of `champ` by the roots, as query parameters (each root
// followed by "*", "?" one character); an empty list selects nothing ("False").
struct SelectionRacines
{
    QString condition; // "(Compte Like pRacine0 OR Compte Like pRacine1)"
    QStringList declarations; // "pRacine0 Text", ...
    QList<QPair<QString, vb::Variant>> valeurs;
};
SelectionRacines ConditionRacines(const QStringList& racines, const QString& champ = QStringLiteral("Compte"));

// ---- months

// 1 + the month boundaries between the two dates; 0 when either is empty.
int MoisEntre(const vb::Variant& debut, const vb::Variant& fin);
// The last day of line i (1 to 24): the month beginning i - 1 months after `debutN`.
vb::Variant MoisLigne(const vb::Variant& debutN, int i);

// ---- the figures of the sheet

struct LigneBudget
{
    double prevu = 0; // PREVU
    double pourc = 0; // POURC: the month's share of the fiscal-year forecast
    double mtPess = 0; // MTPESS
    double pourcPess = 0; // POURCPESS
    double realise = 0; // REALISE
    double ecart = 0; // ECART
    double pourcMois = 0; // POURCMOIS
    double pourcExe = 0; // POURCEXE
};

// The 24 lines of the sheet and what it computes on them. The column names are the grid's
// ("PREVU", "POURC", "MTPESS", "POURCPESS"; "0" for none).
class CalculBudget
{
public:
    // The company's decimals, months of N and N+1 and the preference BUD100.
    static CalculBudget PourDossier(const QString& comptes);

    std::array<LigneBudget, LignesBudget> lignes {};
    double prevExer = 0; // the fiscal-year forecast field
    bool charges = true;
    double pessimisteDefaut = 0;
    int decimales = 2;
    int moisN = 12, moisN1 = 12;

    LigneBudget& ligne(int i) { return lignes.at(static_cast<size_t>(i - 1)); }
    const LigneBudget& ligne(int i) const { return lignes.at(static_cast<size_t>(i - 1)); }

    // Recomputes lines premiere to derniere (1-based) from `colonne`: "POURC" takes the forecast
    // from the percentage, any other column the percentage from the forecast (clamped to
    // +-999.99); then the pessimistic amount, the difference and the realised percentages.
    void Calculs(int premiere, int derniere, const QString& colonne);
    // The even spread: each month of N its share of the forecast, each month of N+1 its share,
    // the rounding left on the last month, then every line recomputed.
    void RepartitionConstante();
    // The spread in proportion to the percentages kept.
    void RepartitionProrata() { Calculs(1, LignesBudget, QStringLiteral("POURC")); }

    // A cell changed by hand on line i; the fiscal-year forecast follows the month's forecast.
    void ChangePrevu(int i, double nouveau);
    void ChangePourc(int i, double nouveau);
    void ChangeMtPess(int i, double nouveau);
    void ChangePourcPess(int i, double nouveau);

    // The realised amounts of the 24 months, then every line recomputed.
    void PoseRealise(const std::array<double, LignesBudget>& realise);
    // The sum of each column.
    LigneBudget Totaux() const;
    // The sum of the forecasts of the months of N, and its difference to the fiscal-year
    // forecast (rounded): what Valider asks about when it is not 0.
    double SommePrevuN() const;
    double EcartPrevuN() const;

private:
    double montantPessimiste(double prevu, double pourcentage) const;
};

// ---- realised amounts

// The realised amount of each of the 24 months from `debutN` (the company's start of N when
// Empty): with a post, its analytic lines (EcrAna); without, the entry lines (Ecritures) but the
// carry-forward ones (FlReport -1). Signed Sens x Signe x Montant, credits negative for an
// expense budget and debits for a revenue budget; each month's amount rounded to the company's
// decimals after each line. An empty list gives 0 everywhere; lines after the 24th month are
// left out.
std::array<double, LignesBudget> RealiseBudget(
    const QString& comptes, const QString& poste, const vb::Variant& debutN = vb::Variant());

// The sums of the lines of `table` ("Ecritures" or "EcrAna") on the roots, dated from `debut` to
// before `finExclue`, by month (year x 12 + month - 1): each line's Sens x Signe x Montant times
// `sensNaturel` (1 or -1), the month's sum rounded to `decimales` after each line; with a post,
// only its lines (EcrAna); `condition` adds a fixed condition ("" for none).
// A sum already on the grid of `decimales` rounded with a line added is that sum plus the line
// rounded, so the engine adds the lines rounded one by one, in any order.
QHash<int, double> SommesMensuelles(const QString& table, const QStringList& racines, const QString& poste,
    const QString& condition, const vb::Variant& debut, const vb::Variant& finExclue, int sensNaturel,
    int decimales);
// The SQL of one line's Sens x Signe x Montant times `sensNaturel`, rounded to `decimales` as
// Arrondi rounds it.
QString SqlArrondiLigne(int sensNaturel, int decimales);
// A date's month as SommesMensuelles numbers it.
int NumeroMois(const vb::Variant& date);

} // namespace analytic
