#pragma once
// What the consultation computes over the lines it shows: the running balance of each grid
// line, the totals of the period, and the stored totals of the consulted account or journal
// for the fiscal year or years the period covers. Both walks are one pass over a copy of the
// grid's record set: no second query, and no query computes the running balance.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace consult {

// The grid holds at most this many lines; the running balances stop there.
inline constexpr int LignesGrilleMax = 32760;
// Above this many lines the totals show their progress.
inline constexpr long SeuilProgression = 200;

// The running balance of each row (`Solde` summed in the record set's order), from its first row,
// for at most `maximum` rows. The record set is left on its first row.
QList<vb::Currency> SoldesCumules(dao::Recordset& rs, int maximum = LignesGrilleMax);

// The running balances read as the grid needs them: the copy of the grid's record set is walked
// only as far as the line asked, once, so that the first page of a long consultation costs its
// first rows only.
class SoldesProgressifs
{
public:
    // Takes a copy (clone) of the record set; `maximum` lines at most.
    void ouvre(const dao::Recordset& rs, int maximum = LignesGrilleMax);
    void ferme();
    // The running balance of line `ligne` (from 1); none beyond the rows or the maximum.
    std::optional<vb::Currency> solde(int ligne);
    // The balances walked so far.
    const QList<vb::Currency>& lus() const { return m_soldes; }

private:
    dao::Recordset m_copie;
    QList<vb::Currency> m_soldes;
    std::int64_t m_cumul = 0;
    int m_maximum = 0;
    bool m_fin = true;
};

struct TotauxPeriode
{
    vb::Currency debit, credit;
    long lignes = 0;
    bool interrompu = false;
    vb::Currency solde() const { return vb::Currency::fromRaw(debit.raw() - credit.raw()); }
};

// What the totals walk tells, and how it is stopped.
class SuiviTotaux
{
public:
    virtual ~SuiviTotaux() = default;
    // Called once the count is known and above SeuilProgression.
    virtual void debut(long total) { Q_UNUSED(total); }
    // After each row while shown; false stops the walk (the totals then read 0).
    virtual bool avance() { return true; }
    // Every 10 rows.
    virtual void partiel(const TotauxPeriode& t) { Q_UNUSED(t); }
    virtual void fin() { }
};

// The debit and credit totals and the count of the rows (all of them, beyond the grid's lines).
TotauxPeriode CalculeTotaux(dao::Recordset& rs, SuiviTotaux* suivi = nullptr);

// The stored totals of the fiscal year or years the period covers.
struct TotauxExercice
{
    vb::Currency debit, credit;
    QString libelle; // "compte sur exercice N"... ; empty with neither account nor journal
    vb::Currency solde() const { return vb::Currency::fromRaw(debit.raw() - credit.raw()); }
};
struct DatesExercices
{
    vb::Variant debutN, finN, debutN1;
};
DatesExercices DatesOuvertes();
// From PlanCP for an account, else from Journaux for a journal; `dateDebut` and `dateFin` as the
// fields hold them.
TotauxExercice TotauxStockes(dao::Database& db, const QString& compte, const QString& journal, const QString& dateDebut,
    const QString& dateFin, const DatesExercices& d);

// The period text of the fiscal-year row's label: "exercices N et N+1", "exercice N-1",
// "exercice N+1", else "exercice N".
QString PeriodeDuLibelle(const QString& libelle);

} // namespace consult
