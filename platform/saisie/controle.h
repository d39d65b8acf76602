#pragma once
// Checking, normalising and showing what is typed in an entry field, by its description.
// Numbers follow the program's regional convention (decimal comma, blank thousands); dates
// are typed and shown with two-digit years ("dd/mm/yy"), read in vb's window (1950-2049).

#include "platform/saisie/parametres.h"

#include <QDate>
#include <QVariant>
#include <optional>

namespace saisie {

struct Resultat
{
    bool valide = true;
    // The text the field shows once the input is accepted (padded, upper-cased, formatted).
    QString texte;
    // By kind: double for a number, QDate for a day or month, seconds (int) for a time or a
    // duration, the accelerator letter for a choice, the text otherwise; invalid when empty.
    QVariant valeur;
    // Why the input is refused, in French, "@" between lines (MsgBoite's language).
    QString message;
};

// The whole check made when the field is left. `aujourdhui` completes a partial date.
Resultat verifie(const ParametresSaisie& p, const QString& texte, const QDate& aujourdhui);

// Numbers.
// Reads a typed number: blanks ignored, "," or "." as decimal point, a sign in front or
// behind; the empty text reads 0. No value when the text is not a number.
std::optional<double> lisNombre(const QString& texte);
// Shows a number with the field's decimals, thousands separated unless "Mil=N", and a zero
// as the field's zero text when "AFF=0:".
QString ecritNombre(const ParametresSaisie& p, double valeur);
// The largest value the digits allow: n nines, a point, d nines.
double plafondChiffres(const ParametresSaisie& p);

// Dates and times.
std::optional<QDate> lisDate(const QString& texte, GenreDate genre, const QDate& aujourdhui);
QString ecritDate(const QDate& date, GenreDate genre);
// Seconds of a typed time ("14:30", "1430", "14h30") or duration ("125:30").
std::optional<int> lisHeure(const QString& texte, GenreDate genre);
QString ecritHeure(int secondes, GenreDate genre);

// Choices: "Taux &Normal" is shown "Taux Normal" and chosen by "N".
QChar toucheChoix(const QString& libelle);
QString libelleChoix(const QString& libelle);
// The position of the choice whose accelerator, or whole caption, is `texte`; -1 when none.
int indexChoix(const ParametresSaisie& p, const QString& texte);

// Typing.
// The character that enters the text for a key typed, or none when the field refuses it
// (upper case for "Car=M", "." becomes the decimal comma of a number).
std::optional<QChar> filtreCaractere(const ParametresSaisie& p, QChar c);
// Whether a text being typed may stand as it is (length, digits before and after the comma).
bool texteEnCoursAdmis(const ParametresSaisie& p, const QString& texte);
// "Fil=": bracketed ranges, plain characters, "@C" (digits), "@L" (letters), "${n}" (the character of code n).
bool caractereAutorise(const QString& filtre, QChar c);
// VB's Like on a whole text: "*", "?", "#", "[a-z]", "[!0-9]".
bool correspondMotif(const QString& texte, const QString& motif);

} // namespace saisie
