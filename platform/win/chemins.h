#pragma once
// The path service. The business code builds Windows paths ("C:\Données\VUREZO.ini",
// "\\SERVEUR\Partage\...", mixed case, "\" separators); this turns them into Linux paths.
// A drive letter stands for a folder (see lecteur()), Z: for the Linux root as Wine does, a UNC
// path for <machine root>/reseau/<server>/<share>; a path already written the Linux way ("/srv/x")
// is taken as it is. Existing files and folders are found without regard to case; the part of a
// path that does not exist yet keeps the case it was given, so a new file takes that name.

#include <QString>
#include <cstdint>

namespace win {

QString cheminLinux(const QString& chemin);

// The file's own name in a path of either form: what follows its last "\" or "/" (the whole text
// when it has none). Points, extensions and name lengths are read there, never in the folders.
QString nomDuFichier(const QString& chemin);

// The Windows form of a Linux path: under a drive's folder, that drive's letter; else Z:.
// A trailing "/" becomes a trailing "\".
QString cheminWindows(const QString& cheminLinux);

// A path as a user of this computer reads it: through a drive this computer has, its Linux path;
// through a drive it lacks or a network share, as the program names it.
QString cheminPourUtilisateur(const QString& chemin);
// A text for the user (a message, a caption) with each path in it that goes through a drive of
// this computer ("C:\Données\SOC01\Ste.ini") written as its Linux path. A path runs to the end of
// the longest of its prefixes, cut at a blank or a punctuation, that exists (a name with blanks is
// taken whole); when none does, to the end of the shortest one whose folder (below the drive's
// root) exists; else to the first blank. A line break ("@", a new line) and quotes always end it.
QString cheminsPourUtilisateur(const QString& texte);
// A path a user typed, as the program keeps it: a Linux path ("/home/...") in its Windows form;
// anything else as it is.
QString cheminDuProgramme(const QString& saisi);

// GetDriveType of a root ("A:\", "a:", "C:\Données\..."; a UNC path is a network drive; a folder
// of a mounted removable medium, supports.h, is on a removable unit).
unsigned GetDriveType(const QString& racine);

// Free bytes for the caller and total bytes of the file system holding the path (of the medium
// for a folder of a mounted removable medium); false when the path's drive does not exist.
bool GetDiskFreeSpaceEx(const QString& chemin, std::uint64_t& libresAppelant, std::uint64_t& total);

// The short (8.3) form of a path: Linux has none, so the path itself when it exists, "" otherwise.
QString GetShortPathName(const QString& chemin);

} // namespace win
