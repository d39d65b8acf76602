#pragma once
// The control of the books and the rebuild of their stored totals.
//
// The control sums what the accounts (PlanCp), the journals (Journaux) and the entry lines
// (Ecritures) hold, takes the voucher headers (EcrEnt) off them and finds the books balanced when
// what is left balances at the company's decimals; it then stamps DefSte.ctrlsoldes.
//
// The rebuild reads every line once, works out every total in memory, and writes them in one
// workstation-wide transaction while no other workstation is in the company: the account, journal
// and voucher totals take the lines' sums (0 where no line is), missing accounts and journals are
// added as "Nom à définir", the lines of voucher 0 left without header are deleted, and the lines
// of carry-forward vouchers take their account's VAT rate. A faulty line (no header, no account,
// no journal) stops it before anything is written; a failure while writing rolls it all back.
//
// Amounts are counted exactly, in ten-thousandths (vb::Currency), by the lines' sign rule: a line
// counts Signe x Montant on its side (Sens).

#include "platform/vb/variant.h"

#include <QString>
#include <array>
#include <cstdint>

namespace consult {

// The rights option of the window; also the key under which the rebuild holds the company.
inline constexpr int OptionControle = 114;

// The rows of the control, in the window's order.
enum Rang {
    RangSoldesN2,
    RangSoldesN1,
    RangComptes,
    RangJournaux,
    RangEcritures,
    RangBrouillard,
    RangValide,
    NombreRangs
};

struct Totaux
{
    std::int64_t debit = 0; // ten-thousandths
    std::int64_t credit = 0;
    vb::Currency Debit() const { return vb::Currency::fromRaw(debit); }
    vb::Currency Credit() const { return vb::Currency::fromRaw(credit); }
    vb::Currency Solde() const { return vb::Currency::fromRaw(debit - credit); }
    friend bool operator==(const Totaux&, const Totaux&) = default;
};
using RangsControle = std::array<Totaux, NombreRangs>;

// An amount in ten-thousandths rounded to `decimales` as Arrondi rounds (halves up).
std::int64_t ArrondiBrut(std::int64_t brut, int decimales);
// Debit and credit equal once each is rounded to `decimales`.
bool Equilibre(const Totaux& t, int decimales);

// What a window shows of a run, and the user's stop.
class SuiviControle
{
public:
    virtual ~SuiviControle() = default;
    // The rows as they stand and the progress, 0 to 100.
    virtual void affiche(const RangsControle& rangs, int progression)
    {
        (void)rangs;
        (void)progression;
    }
    // Quit was pressed (the control stops at its next test; the rebuild does not stop).
    virtual bool arretDemande() { return false; }
};

inline const QString TexteTermine = QStringLiteral("Procédure terminée");
inline const QString TexteInterrompu = QStringLiteral("Procédure interrompue");

enum class FinControle { Equilibree, Desequilibree, Interrompue };
struct ResultatControle
{
    RangsControle rangs {};
    FinControle fin = FinControle::Interrompue;
    int rangDesequilibre = -1; // the first of rows 2, 3, 4 found unbalanced
    vb::Variant dateControle; // the stamp written, Empty when none
};

// Runs the control; the unbalanced books' box unless `sansMessage`.
ResultatControle ControleComptabilite(SuiviControle* suivi = nullptr, bool sansMessage = false);
// The last stamp of a balanced control (Empty when none).
vb::Variant DernierControle();

enum class FinReorg {
    Terminee, // rebuilt, the validated vouchers balance
    Desequilibree, // rebuilt, but the validated vouchers do not balance (told)
    Interrompue, // a faulty line or a failed write: nothing changed
    Refusee, // another workstation is in the company, or the transaction could not begin
};
struct ResultatReorg
{
    RangsControle rangs {};
    FinReorg fin = FinReorg::Refusee;
    QString defaut; // the faulty line's short text ("Donnée défectueuse : ...")
    int lignesSansPiece = 0; // lines of voucher 0 without header, deleted
    int comptesAjoutes = 0;
    int journauxAjoutes = 0;
    // What the window's label shows, and whether in red.
    QString libelle() const;
    bool rouge() const { return fin == FinReorg::Interrompue; }
};

// Rebuilds every stored total from the lines; the boxes unless `sansMessage`.
ResultatReorg ReorganiseCumuls(SuiviControle* suivi = nullptr, bool sansMessage = false);

} // namespace consult
