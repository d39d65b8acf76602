#pragma once
// QorRes, the resource package of the program: identity keys, pictures and files by name, in
// "<program>.ars" or "config.ars" beside the program. The calls and results are those of the
// maker's library; the package format is ours (see docs/ARCHITECTURE.md, "Resource package"):
// a zip archive holding "cles.txt" (UTF-8 lines "key=value", a key being "name" or
// "section/name"), "dependances.txt" (lines "file=dependency;dependency") and the stored files.
// A folder laid out the same way can be opened as a package too.
// Keys and stored names are looked up without regard to case; values hold at most 255 characters.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qorres {

inline constexpr int kLongueurMaxValeur = 255;
// What a package may hold: a stored file of at most 64 MB, and 256 MB in all. A package that
// announces more, or sizes its data cannot hold (a zip bomb), is refused by cfg_Init.
inline constexpr qint64 kTailleMaxFichier = qint64(64) << 20;
inline constexpr qint64 kTailleMaxPaquet = qint64(256) << 20;
// A stored name longer than this is refused too: no file system would take it.
inline constexpr qsizetype kLongueurMaxNom = 255;

// A handle, 0 on failure.
int cfg_Init(const QString& chemin);
// The length of the value put into `valeur` (cut at taille characters), negative on failure.
int cfg_GetStr(int handle, const QString& cle, QString& valeur, int taille = kLongueurMaxValeur);
// Adds or replaces a key in the package file; positive on success.
int cfg_SetStr(int handle, const QString& cle, const QString& valeur);
// A bitmap handle over a stored picture, 0 on failure; the picture's bytes are given by
// donneesBitmap until cfg_ReleaseBitmap, which returns -1 on success.
int cfg_GetBitmap(int handle, const QString& nom);
int cfg_ReleaseBitmap(int handle, int bitmap);
QByteArray donneesBitmap(int bitmap);
// The size of a stored file, negative on failure.
int cfg_GetFileSize(int handle, const QString& nom);
// The stored file's bytes (at most taille - 1 of them); non-zero on success.
int cfg_GetBinaryData(int handle, const QString& nom, QByteArray& donnees, int taille);
// Extracts a stored file into a folder (a Windows path; empty: the temporary working folder),
// replacing a file of that name; non-zero on success.
int cfg_ExtractFile(int handle, const QString& nom, const QString& dossier);
// The same with the stored files it depends on ("dependances.txt", followed to any depth);
// `chemin` receives the extracted file's full Windows path. Positive on success.
int cfg_ExtractWithDependencies(
    int handle, const QString& nom, const QString& dossier, QString& chemin, int taille = kLongueurMaxValeur);
// The package's own temporary working folder, with its trailing "\"; made on first request and
// removed with its content by cfg_Close. Positive on success.
int cfg_GetTempWorkingDirectory(int handle, QString& dossier, int taille = kLongueurMaxValeur);
// Non-zero on success.
int cfg_Close(int handle);
// The French text of the last failure; the length put into the buffer.
int cfg_GetLastErrorMessage(QString& message, int taille = kLongueurMaxValeur);

// What a package holds, for the tool: its keys as "key=value", then its stored file names.
QStringList listeContenu(int handle);

// Builds a package from a source folder (its "cles.txt", "dependances.txt" and other files);
// false with the reasons, one per line, in `erreurs` when the folder is not a valid package
// (duplicate or empty keys, values over 255 characters, a dependency on a missing file).
bool construitPaquet(const QString& dossierSource, const QString& paquet, QStringList& erreurs);

} // namespace qorres
