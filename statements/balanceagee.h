#pragma once
// The aged balance of the third parties (FrmEditAgee, edition "LBAGEE"): the age columns placed
// around a reference date, the query of the entries and the run, which prints the blocks itself.
//
// The number of columns comes from the model: the attribute byte of the last control of rubric 115
// (and of 112) in its block "Detail", the larger of the two. Column 0 is "Avant" (no start date),
// column c div 2 "Référence", column c "Après"; an entry goes to the last column whose start date
// is on or before its date, to column 0 before them all.
//
// The run prints "HautPage...BasPage" as the page, then for each group of accounts ("40", "41",
// the others) "DebutTypeTiers", one "Detail" per account and "FinTypeTiers", and "TotalGeneral" at
// the end. Before each of these blocks the column values are forced into the model's rubrics:
// 115 the amounts in the company's currency (Montant), 112 in the entries' currency (devMontant),
// each control's attribute byte naming its column; rubric 114 gives the header's column labels.
// The source "TIERS" holds the account being printed: Compte, Nom, NomC, Groupe, LibelleGroupe.

#include "platform/vb/variant.h"
#include "print/proprietaire.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace statements {

inline const QString EditionAgee = QStringLiteral("LBAGEE");
inline constexpr int RubriqueTrancheDossier = 115;
inline constexpr int RubriqueTrancheDevise = 112;
inline constexpr int RubriqueLibelleTranche = 114;
inline const QString MessageModeleSansTranche = QStringLiteral(
    "!#L'édition LBAGEE ne peut pas être imprimée :@son modèle n'a, dans le bloc \"Detail\",@aucune rubrique 115 ni 112.");

// The age columns, indexed 0 to c.
struct Tranches
{
    QList<vb::Variant> libelles; // "Avant", a number of days, "Référence", "Après"
    QList<vb::Variant> dates; // the start of each column; Empty for column 0
    int nombre() const { return int(libelles.size()); }
};

// c as the loaded model gives it: the larger attribute byte of the last controls of rubrics 115
// and 112 in its block "Detail"; -1 when it has neither.
int NombreTranchesModele();

// The columns for c (0 and above), a reference date (read with the two-digit-year rule) and a
// period code "1" monthly, "2" 45 days, "3" 30 days, "4" 15 days, "5" 7 days (another reads as "1").
// c below 0 raises vb::Erreur 9: the tables cannot be sized.
Tranches CalculeTranches(int c, const vb::Variant& reference, const QString& periode);

// The column of a date: the last whose start is on or before it; 0 before all (or without date).
int ColonneTranche(const Tranches& t, const vb::Variant& date);

// The group of an account of third parties: "40", "41" or "" (the others).
QString GroupeTiers(const QString& compte);
QString LibelleGroupeTiers(const QString& groupe);

struct CriteresAgee
{
    QString reference; // "Date de Référence:"
    QString periode = QStringLiteral("1");
    QString comptes = QStringLiteral("Tout");
    bool validees = true, brouillard = true;
    bool reports = true; // "Report à nouveau:"
    bool lettrees = true, nonLettrees = true;
    QString filtre; // the filter window's condition
};

// The entries of the third-party accounts the criteria keep, ordered by account and date. The
// account filter goes through the criteria service; the further filter must read as one condition.
QString RequeteAgee(const CriteresAgee& c);

// The job's variable "Date Reference" (the reference date as typed, "dd/mm/yy" when it reads).
QList<QPair<QString, QString>> VariablesAgee(const CriteresAgee& c);

// The run's totals: per account, per group and overall, in the company's and the entries' currency.
class TotauxAgee
{
public:
    void Dimensionne(int colonnes);
    void Ajoute(int colonne, double montant, double devMontant);
    void FinCompte(); // the account's columns go into its group's
    void FinGroupe(); // the group's go into the grand total
    QList<double> compte, compteDevise, groupe, groupeDevise, general, generalDevise;
};

// The owner's side of the job: prints at the start of the copy. The query is run then.
class ImpressionAgee
{
public:
    CriteresAgee criteres;
    // Computes the columns from the loaded model and prints every block; false when the model has
    // no column (the edition is stopped, its error shown) or nothing was found.
    bool Imprime();
    const Tranches& tranches() const { return m_tranches; }
    const TotauxAgee& totaux() const { return m_totaux; }

private:
    void force(const QList<double>& dossier, const QList<double>& devise);
    Tranches m_tranches;
    TotauxAgee m_totaux;
};

} // namespace statements
