#pragma once
// Small routines that the windows of every subsystem share: the hourglass with its status text,
// and a few text routines. The routines that act on controls (focus, tabs, sizes) are the
// windows layer's (core/fenetres/aides.h).

#include <QString>

namespace core {

// The hourglass, and "Veuillez patientez Svp... " followed by the text in the status strip.
void SablierDebut(const QString& texte);
// The default pointer back, the status text cleared.
void SablierFin();
// Does nothing: for callers that need a routine ignoring its argument.
template <class T> void ProcedureVide(const T&) { }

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
