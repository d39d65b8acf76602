#pragma once
// The reversal of a voucher: a new voucher, in a journal and at a date the user chooses, whose
// lines cancel those of the reversed voucher, written with its analytic lines in one
// workstation-wide transaction. Kind "S" puts each line on the opposite side with the same amount;
// kind "N" keeps the side and negates the amounts (a negative amount, as the sign rule stores it).
// The new voucher is a draft of its own: not validated, without legal number, not printed, not
// declared for VAT, and without the origin of a transferred voucher.
//
//     entry::EntetePiece e;
//     if (entry::LitPieceAContrePasser(piece, e) && entry::ControleContrePassation(e, "OD", date).isEmpty())
//         entry::ContrePassePiece(e, "OD", date, entry::ContrePassationSensOppose);

#include "entry/ecritures.h"

#include <QString>

namespace entry {

inline const QString ContrePassationSensOppose = QStringLiteral("S");
inline const QString ContrePassationNegative = QStringLiteral("N");

// The entry option the reversal needs (voucher entry).
inline constexpr int OptionSaisieEcritures = 25;

// The header of voucher `piece` (DeclarationTVA emptied); false when there is none.
bool LitPieceAContrePasser(long piece, EntetePiece& e);

// Whether the current user may reverse vouchers; the refusal is told under "Droit d'accès".
bool DroitContrePassation();

// Reserves the voucher for this workstation (option 25; 25 and 26 conflict): "" when reserved,
// else the other workstation's task.
QString ReserveContrePassation(long piece);
void LibereContrePassation(long piece);

// The journal's first date open for entry at or after `date` (Empty when the journal cannot be
// read or accepts none).
vb::Variant DateContrePassation(const QString& journal, const vb::Variant& date);

// The checks of the validation: "" when the reversal may be written, else the message ("!#"):
// the journal does not exist, does not accept the date, or the voucher carries a balance forward.
QString ControleContrePassation(const EntetePiece& reversee, const QString& journal, const vb::Variant& date);

// The new voucher's header and a line of it, from the reversed ones.
EntetePiece EnteteContrePassee(
    const EntetePiece& reversee, const QString& journal, const vb::Variant& date, const QString& genre);
LigneEcriture LigneContrePassee(
    const LigneEcriture& reversee, const QString& journal, const vb::Variant& date, const QString& genre);

// Writes the reversal and tells the outcome: the new voucher's number, 0 when nothing was written.
// The analytic warning (a split asked for without a default post) is shown before the
// transaction begins.
long ContrePassePiece(const EntetePiece& reversee, const QString& journal, const vb::Variant& date, const QString& genre);

} // namespace entry
