#pragma once
// What a VAT declaration locks. A voucher whose header carries a declaration reference
// (EcrEnt.DeclarationTVA not empty) keeps the lines the return was computed from: the writers of
// entry lines ask here, inside their transaction, before adding a line to it, deleting one of its
// lines or changing a line's account, amount, side or date. Lettering, pointing and the other
// marks of a line stay free.
//
//     const QString refus = server::RefusPieceDeclaree(piece);
//     if (!refus.isEmpty()) ... // told to the user, nothing written

#include <QString>

namespace server {

// The declaration reference voucher `piece`'s header carries, trimmed; "" when none (Null and ""
// alike) or when there is no such voucher.
QString DeclarationDePiece(long piece);

// The message ("!#...") refusing a change to the lines of voucher `piece`, or "" when no
// declaration took it.
QString RefusPieceDeclaree(long piece);

// The same for the first voucher declared among those `requetePieces` (a SELECT of one column of
// voucher numbers) gives, or "".
QString RefusPiecesDeclarees(const QString& requetePieces);

} // namespace server
