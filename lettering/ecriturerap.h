#pragma once
// The treasury entry made from a statement amount that matches no booked line (a bank charge, a
// direct debit not entered yet): the entry dialog's lines and checks, and PasseEcriture, which
// writes the voucher, its bank line, its counterpart lines, their pointing marks and their
// analytic splits in one transaction, all or nothing.

#include "core/servicesecran.h"
#include "lettering/montants.h"
#include "lettering/rapprochement.h"

#include <QString>
#include <array>
#include <optional>

namespace lettering {

inline constexpr int LignesEcritureRap = 5;

// What the entry dialog hands back.
struct SaisieEcritureRap
{
    bool abandon = true;
    QString journal;
    vb::Variant date;
    QString reference;
    std::array<QString, LignesEcritureRap> comptes;
    std::array<QString, LignesEcritureRap> libelles;
    std::array<vb::Currency, LignesEcritureRap> montants;
};

// The entry dialog "frmRapEcriture", opened modal by the reconciliation window: what it is
// given, and what it hands back (abandon unless validated).
class DemandeEcritureRap : public core::LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("frmRapEcriture"); }
    vb::Currency prMontant; // the absolute value of the statement amount
    int prSens = 1; // 1: the counterpart lines are debits
    vb::Variant prDateEcr;
    QString prJournal;
    QString prReference;
    SaisieEcritureRap retour;
};

// The checks of "&Valider;F2": "" when the entry may be written, else the message (shown under
// "Validation"). Only lines with an account count in the total, which must equal `montant`;
// the date must lie between the bounds the journal allows (Empty: no bound).
QString ValideEcriture(const SaisieEcritureRap& s, vb::Currency montant, const vb::Variant& dateMin,
    const vb::Variant& dateMax);

// The entry date against the bounds the journal allows (Empty: no bound): "" when it lies
// between them, else the message of the bound it crosses (without its final full stop).
QString RefusDateEcriture(const vb::Variant& date, const vb::Variant& dateMin, const vb::Variant& dateMax);

// A blank typed in the entry label after one or two characters takes them as the code of an
// automatic label: the cell's new text is the label and a blank, or nothing when the code has no
// label. No value when the blank is an ordinary one (no text, or a longer one).
std::optional<QString> LibelleAutoEcriture(const QString& saisi);

// EcritMontant: what remains of `montant` once the lines' amounts are taken.
vb::Currency ResteEcriture(const std::array<vb::Currency, LignesEcritureRap>& montants, vb::Currency montant);

// The label of the bank line: the counterparts' one when they all carry the same, else
// "Ecr. de regroupement (Réf: <reference>)".
QString LibelleBanque(const SaisieEcritureRap& s);

// The voucher written for the statement amount `m` (its signed amount, currency and date), under
// the journal's reconciliation mode `modeRapp` ("C" account, "T" counterpart, other values the
// counterpart mode without link).
struct EcritureGeneree
{
    bool ecrite = false;
    long piece = 0;
    QString lien; // the lines pointed for the amount
};
EcritureGeneree PasseEcriture(const SaisieEcritureRap& s, const MontantReleve& m, const QString& modeRapp,
    const QString& compteBanque, const Marques& marques, const QString& monnaieTenue);

} // namespace lettering
