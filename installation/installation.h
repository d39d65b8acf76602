#pragma once
// What a setup program leaves on a computer for Vurezo to start, done by the program's own code:
// the program's files in their folder, the data folder with its master databases, the standard
// chart and the program's version file, PROJET.INI naming the data folder, the program folder
// under the maker's registry key, and the shared copy of the automation server, registered.
//
// `./run` calls it through `vzinstalle` before each start; the program calls `InstalleDonnees`
// itself at start for whatever is missing; the tests' fixtures use it as they are. Every step is
// idempotent and none replaces a file a user may have changed: a master database, the chart or
// the version file already there stay (the version file only has its version lines brought up
// to the program's).

#include <QString>
#include <QStringList>

namespace installation {

// The program's own levels, as its version file says them (a company upgraded to them needs no
// further step).
inline const QString VersionStructure = QStringLiteral("6.0.0");
inline const QString VersionParametres = QStringLiteral("6.0.0");
// The first line of the version file: the name a new company starts with, until its general
// information names it.
inline const QString NomSocieteDefaut = QStringLiteral("Votre raison sociale");

// The VAT rubric set of the 2008 return (form 3310-CA3 and its annex 3310 A), in the program
// folder: the rubric definitions the master databases' rubric tables are filled from.
inline const QString RubriquesTVA2008 = QStringLiteral("rubriques-2008.xml");

// The files of the program folder, which an installation into another folder takes along, with
// every page of its help book (the folder "aide").
QStringList FichiersProgramme();
inline const QString DossierAide = QStringLiteral("aide");

// Folders are Linux paths. Each function returns what it did, one line each, in French (for the
// tool's output); nothing when all was in place. A failure throws vb::Erreur with its reason.

// The program's files copied from `source` into `programme` (hard links where the file system
// allows), each one missing or older there.
QStringList InstalleFichiersProgramme(const QString& source, const QString& programme);

// The data folder: the folder, the edition masters "PrmEdt.mdb" (the models) and "ParamRub.Dat"
// from the program folder, the other master databases made from the declared structure (and
// PrmEdt.mdb too when the program folder has none), the standard chart "PCG.TXT" from the
// program folder, the version file "VUREZO.dat", and the settings of a new installation.
QStringList InstalleDonnees(const QString& donnees, const QString& programme);

// The data folder's settings file "VUREZO.ini" of a new installation (none there yet): section
// "DIVERS", "TVAV5" = "O" (the VAT menu) and "EDIFACT" = "V2" (the EDIFACT exports); section
// "Méthode 0", the backup method "Dossier Sauvegardes Vurezo" (zip archives into "Sauvegardes
// Vurezo" of the user's documents, a dated one per backup: "Archives datées" = "O"), which
// companies take as their default. A file
// already there, whatever it holds, is the user's and stays as it is.
QStringList EcritReglagesNouvelleInstallation(const QString& donnees);

// The edition masters of the program folder, "PrmEdt.mdb" (the models made from the editions'
// content) and "ParamRub.Dat" (their rubric settings), put into the data folder when it lacks them.
QStringList InstalleMaitresEditions(const QString& donnees, const QString& programme);

// The data folder's version file "VUREZO.dat": written when missing; a version line older than the
// program's brought up to it, the name and the lines after them kept.
QStringList EcritFichierVersion(const QString& donnees);

// The program folder's "PROJET.INI" (section "Chemin", "Nom"): the data folder, written when it
// names another one or none. With `siAbsent`, written only when it names no existing folder.
QStringList EnregistreDossierDonnees(const QString& programme, const QString& donnees, bool siAbsent = false);

// The registry and the maker's shared folder: the program folder under the maker's key, and the
// automation server copied into the shared folder and registered there when that copy is
// missing or older. Needs the resource package of the program folder (publisher and range).
QStringList InstalleServeur(const QString& programme);

// Everything above, for a program folder and a data folder; `source`, when not empty, is where
// the program's files come from (the build's program folder).
QStringList Installe(const QString& programme, const QString& donnees, const QString& source = QString());

} // namespace installation
