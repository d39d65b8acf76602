#pragma once
// French bank details (RIB): bank code (5), branch code (5), account number (11, letters
// allowed) and key (2). The key is right when the 23-digit number bank + branch + account + key,
// the account's letters replaced by digits, is a multiple of 97.

#include <QString>

namespace core {

inline constexpr int kLongueurBanque = 5;
inline constexpr int kLongueurGuichet = 5;
inline constexpr int kLongueurCompteBancaire = 11;
inline constexpr int kLongueurCleRib = 2;

// Each part trimmed and padded on the left with zeros to its width (a longer part keeps its
// rightmost characters); a RIB whose bank, branch and account are all zeros becomes empty.
void NormaliseRib(QString& banque, QString& guichet, QString& compte, QString& cle);

// The key check of a 23-character RIB. `avertir` tells the user (under "Attention") and makes an
// empty RIB an error; `tolerant` turns a refusal into a warning (the result is then true).
// The message shown is kept in core::messages().DernierMessage.
bool VerifCleRib(const QString& rib, bool avertir, bool tolerant = false);

// The remainder modulo 97 of the RIB with its letters replaced by digits; -1 when it holds a
// character other than a digit or an upper-case letter.
int ResteRib(const QString& rib);

} // namespace core
