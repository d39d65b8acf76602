#pragma once
// Small text routines that the windows of every subsystem share.

#include <QString>

namespace core {

// The text cut to its first n characters when longer.
QString TronqueTexte(int n, const QString& texte);
// The trimmed text padded with zeros to n characters: on the left, keeping its rightmost n
// characters ("45" to 5 gives "00045", "1234567" gives "34567"); on the right, up to n
// characters ("45" gives "45000"), a longer text being given back trimmed as it is.
QString CompleteZeros(const QString& texte, int n, bool aGauche);
// Upper case, the accented capitals replaced by their letter ("Réglé à Noël" gives "REGLE A NOEL").
QString SansAccents(const QString& texte);
// "X" (either case) is the company's number of decimals; anything else its leading number.
int NombreDecimales(const QString& valeur, int decimalesDossier);
// A value of at most 500 characters of an INI file, "" when missing.
QString LitValeurIni(const QString& fichier, const QString& section, const QString& cle);
// Appends one line to the error journal.
void JournaliseTexte(const QString& texte);

} // namespace core
