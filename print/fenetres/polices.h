#pragma once
// The faces of the editions Qt draws (printers, previews, PDF files in other faces): the program's
// own, from Debian's fonts-liberation2, loaded by file into the application's font database and
// asked by their exact families, so that an edition gives the same pages on every machine
// whatever other faces fontconfig sees (fonts-urw-base35 answers "Helvetica" with another face).
//
//     QFont p(print::FamillePolice(QStringLiteral("Arial"))); // "Liberation Sans"

#include <QFont>
#include <QString>
#include <QStringList>

namespace print {

// Where fonts-liberation2 puts its faces.
inline const QString DossierPolicesProgramme = QStringLiteral("/usr/share/fonts/truetype/liberation2");

// Loads the program's twelve faces (Liberation Sans, Serif and Mono, each plain, bold, italic and
// bold italic) once; every call gives the files that could not be loaded.
QStringList ChargePolicesProgramme();

// The family Qt is asked for a model's face name: the program's face standing for it (Arial,
// Helvetica, Tahoma: Liberation Sans; Times, Times New Roman: Liberation Serif; Courier, Courier
// New: Liberation Mono), else the name when the font database has that family, else Liberation
// Sans.
QString FamillePolice(const QString& nom);

// Their hinting: vertical only, whatever the machine's fontconfig says, so that the advances of
// the words (and with them the places of the words on a line) do not depend on it.
inline constexpr QFont::HintingPreference PreferenceLissage = QFont::PreferVerticalHinting;

// The warning of a machine without them.
QString MessagePolicesAbsentes(const QStringList& absentes);

} // namespace print
