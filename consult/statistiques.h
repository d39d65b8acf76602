#pragma once
// The statistics editions' statements: the turnover of customer, supplier, charge or product
// accounts over a period (alone, or compared with the two periods before it), the last operation
// of accounts whose latest line is older than a date, and the selection of the margins. Lines of
// the open fiscal years come from Ecritures and EcrEnt, older ones from HEcritures and HEcrEnt.
// An amount counts Sens x Signe x Montant x the class's sign, so a debit balance of a customer or
// charge account and a credit balance of a supplier or product account come out positive. The
// criteria typed reach the text through the criteria service and the quoting helpers only.

#include "platform/vb/variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace consult {

// The kinds of the account statistics (TypeEdition) and their edition codes.
enum : int { StatCA = 0, StatFamille = 1, StatComparative = 2, StatComparativeFamille = 3 };
QString CodeEditionStat(int typeEdition);
// The window caption of a kind ("Statistiques" for an unknown one), its help id and the choices
// of "Type Compte :".
QString TitreStat(int typeEdition);
int AideStat(int typeEdition);
QString ChoixTypeCompte(int typeEdition);
QString SectionsPreferencesStat(int typeEdition);
// Whether the kind groups the accounts by family (1 and 3).
bool EstStatFamille(int typeEdition);
// What names an account's family in the family statistics: its family code, the key of the
// family table it joins.
inline const QString ExpressionFamille = QStringLiteral("PlanCp.CodeFam");

// The total balance of each family of a family statistic, walking its rows in their order: a new
// entry each time the family differs from the previous row's (the rows come sorted by family).
struct CumulFamille
{
    QString famille;
    double solde = 0;
};
QList<CumulFamille> CumulsParFamille(const QList<CumulFamille>& lignes);
// The total of `famille` ("CUMUL" of the family statistic): the first entry of that family; 0
// for the family 0, Empty when no entry matches.
vb::Variant CumulDeFamille(const QList<CumulFamille>& cumuls, const vb::Variant& famille);

// An account class by its letter ("C", "F", "H", "P", any case): its accounts' LIKE pattern, its
// family table, its family list, its sign and its turnover sort. Unknown letters give nothing.
struct ClasseComptes
{
    QString motif; // "41*"
    QString tableFamille; // "FamCli", empty for charges and products
    QString listeFamille; // "LFAMCLI"
    int signe = 1;
    QString triCA; // " ASC" or " DESC"
};
std::optional<ClasseComptes> ClasseDeLettre(const QString& lettre);

// What the account statistics read of their window and of the preferences.
struct CriteresStat
{
    int typeEdition = StatCA;
    QString typeCompte = QStringLiteral("C");
    vb::Variant debut, fin; // dates (Empty: no bound)
    QString comptes = QStringLiteral("Tout");
    QString familles = QStringLiteral("Tout");
    int niveauFamille = 0;
    QString montantMinimum; // as typed; 0 or blank asks nothing
    QString classement = QStringLiteral("O"); // O account, L name, C turnover
    bool validees = true, brouillard = true, simulation = false;
    QString prefJournaux; // STGEN01
    QString prefTypeD; // STGEN02
};

// The SQL of the statistic (CreeRequete): `debutExercices` is the start of the open fiscal years;
// `famille` the expression naming an account's family (the family variant); `periode` makes one
// member of a comparison (the column Période); sorting is added without `periode` or with 2.
QString RequeteStat(const CriteresStat& c, const vb::Variant& debutExercices,
    const std::optional<QString>& famille = std::nullopt, std::optional<int> periode = std::nullopt);

// The period a period is compared with (GetCompPeriode): a year, six, three, two or one months,
// a week before it, else as many days before it as it spans; it ends the day before `debut`.
QPair<vb::DateVB, vb::DateVB> PeriodeComparee(const vb::DateVB& debut, const vb::DateVB& fin);

// The comparative statistic: the user's period (Période 0) united with the two periods before it
// (1 and 2), sorted once. `memberVide` tells whether a member selects nothing: with `toujours`
// (STCOMP01 "O") False and an empty first member, the answer is that member alone and `arret`
// becomes true (the print job is stopped). The comparison periods come back in `comp1`/`comp2`.
struct Comparaison
{
    QString sql;
    bool arret = false;
    QPair<vb::DateVB, vb::DateVB> comp1, comp2;
};
template <class F> Comparaison RequeteComparative(const CriteresStat& c, const vb::Variant& debutExercices,
    bool toujours, F&& membreVide, const std::optional<QString>& famille = std::nullopt);

// The last operations (frmStatDernOpe): the customer, supplier, charge and product accounts whose
// latest line is before `avant`, from the open years, else from the archived years when the
// account has no line in the open years; by the accounts criteria and the entry states, sorted
// by "C" account, "L" name, "D" date (oldest first).
struct CriteresDernOpe
{
    vb::Variant avant;
    QString comptes = QStringLiteral("Tout");
    QString classement = QStringLiteral("C");
    bool validees = true, brouillard = true, simulation = false;
};
QString RequeteDernOpe(const CriteresDernOpe& c);

// The margins' selection condition on Ecritures: the months from `moisDebut` to `moisFin`
// ("mm/yy") widened to whole months, and the vouchers of the chosen states.
QString ConditionMarges(const QString& moisDebut, const QString& moisFin, bool validees, bool brouillard, bool simulation);
// The margins by account root: one row per root of `niveau` characters (at least 1) of the
// product and charge accounts under `condition`, with its class ("7" or "6") and its amount on
// the class's natural side; products first, then charges, each by root.
QString RequeteMarges(const QString& condition, int niveau);
// Whether the first day of the month typed ("mm/yy") lies before `debutN`.
bool MoisAvantExercice(const QString& mois, const vb::Variant& debutN);
// The label of an account root for the margins: "" for none, the standard chart's long label,
// else "Racine " and the root.
QString LibelleRacine(const QString& racine);

// ---- template body

template <class F> Comparaison RequeteComparative(const CriteresStat& c, const vb::Variant& debutExercices,
    bool toujours, F&& membreVide, const std::optional<QString>& famille)
{
    Comparaison r;
    const QString joint = famille ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION ");
    r.sql = RequeteStat(c, debutExercices, famille, 0);
    if (!toujours && membreVide(r.sql)) {
        r.arret = true;
        return r;
    }
    // Without both dates there is no period to compare with.
    if (c.debut.isEmpty() || c.fin.isEmpty()) return r;
    CriteresStat p = c;
    r.comp1 = PeriodeComparee(vb::CDate(c.debut), vb::CDate(c.fin));
    p.debut = vb::Variant(r.comp1.first);
    p.fin = vb::Variant(r.comp1.second);
    r.sql += joint + RequeteStat(p, debutExercices, famille, 1);
    r.comp2 = PeriodeComparee(r.comp1.first, r.comp1.second);
    p.debut = vb::Variant(r.comp2.first);
    p.fin = vb::Variant(r.comp2.second);
    r.sql += joint + RequeteStat(p, debutExercices, famille, 2);
    return r;
}

} // namespace consult
