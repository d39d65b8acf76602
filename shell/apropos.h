#pragma once
// What the splash and about windows show: the record InfoLogiciel (title, version line with the
// program file's date and this computer's identifier, copyright, legal notice), read from the
// about file; the system's description; when the splash window goes away. The windows are
// frmSplashScreen and frmAbout (shell/fenetres/apropos.h).
//
// The about file is "APROPOS.INI" of the data folder (kept as "APROPOS.INI.TXT" like every INI
// file of the program), section "Code": "AC" copyright, "AL" legal notice, "AV" version, "AJ"
// the date used when the program file cannot be found, "AA" the beta text; each value stored
// through the program's text scrambler, "@" for a line break. A data folder without one reads
// the file the resource package names under "application_apropos", which the program is
// delivered with.

#include "platform/win/systeme.h"

#include <QString>

namespace shell {

struct InfoLogiciel
{
    QString Application; // the title given by the caller
    QString Copyright;
    QString TexteDeLoi;
    QString Version; // normalised (NormaliseVersion)
    QString VersionAff; // Beta + Version + " du " + DateExe, a line break, IdentOrdiAff
    QString Beta; // always empty: no beta is ever marked
    QString DateExe; // "dd/mm/yyyy"
    QString IdentOrdi;
    QString IdentOrdiAff; // "Identifiant ordinateur : " + IdentOrdi
};

inline const QString FichierAPropos = QStringLiteral("APROPOS.INI");
inline const QString CleAProposRessource = QStringLiteral("application_apropos");
inline const QString CleImageSplash = QStringLiteral("application_splash");

// Fills every field but Application. A missing about file leaves Copyright, TexteDeLoi,
// Version and DateExe empty.
void LitInfoLogiciel(InfoLogiciel& info);

// "8.00" gives "Version 8.00", "V8.0012" "V8.00 R12", "8.00." "Version 8.00": a release number
// in the last two characters goes after " R", "Version " comes first unless the text begins with
// "V", one final "." goes and double blanks become single ones.
QString NormaliseVersion(const QString& version);

// The running system's description and version: the system's description, " Version ",
// major.minor, " (Build " + the build number + ")".
QString VersionWindows();
QString VersionWindows(const win::VersionSysteme& systeme);

// The text up to its first null character; the whole text when it has none.
QString TexteAvantNul(const QString& texte);

// Whether the splash window goes at this tick: another window than the main window is visible,
// or more than 3 seconds have passed since it was loaded and the main window is visible.
bool FinSplash(bool autreFenetreVisible, qint64 msDepuisChargement, bool principaleVisible);

} // namespace shell
