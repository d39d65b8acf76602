#pragma once
// File and folder services on Windows paths (see chemins.h): copy, move, delete, folders,
// listings with wildcards, attributes, times, whole files, temporary names.

#include "platform/win/erreurs.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace win {

enum : DWORD {
    FILE_ATTRIBUTE_READONLY = 0x01,
    FILE_ATTRIBUTE_HIDDEN = 0x02,
    FILE_ATTRIBUTE_SYSTEM = 0x04,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
    FILE_ATTRIBUTE_NORMAL = 0x80,
    INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu,
};

// Copies over an existing destination unless echecSiExiste; false when the destination's
// folder does not exist.
bool CopyFile(const QString& source, const QString& destination, bool echecSiExiste);
// Moves or renames a file or a folder; false when the destination exists.
bool MoveFile(const QString& source, const QString& destination);
bool DeleteFile(const QString& chemin);
// One level: false when the folder exists (ERROR_ALREADY_EXISTS) or its parent does not.
bool CreateDirectory(const QString& chemin);
// Only an empty folder.
bool RemoveDirectory(const QString& chemin);

// Read-only (no write permission), hidden (name beginning with "."), directory; else normal.
DWORD GetFileAttributes(const QString& chemin);
// Only the read-only attribute changes anything.
bool SetFileAttributes(const QString& chemin, DWORD attributs);

struct TempsFichier
{
    QDateTime creation; // local times; the last write when the file system keeps no creation time
    QDateTime dernierAcces;
    QDateTime derniereEcriture;
};
std::optional<TempsFichier> GetFileTime(const QString& chemin);
bool SetFileTime(const QString& chemin, const QDateTime& derniereEcriture);
// -1 when the file does not exist.
std::int64_t tailleFichier(const QString& chemin);

struct EntreeRepertoire
{
    QString nom;
    DWORD attributs = FILE_ATTRIBUTE_NORMAL;
    std::int64_t taille = 0;
    QDateTime derniereEcriture;
};
// The entries of a folder matching the last part of the pattern ("C:\Données\*.ini",
// "...\SOC?\"...): "*" any run, "?" one character, compared without regard to case; "*.*" is
// every entry. "." and ".." come first in a folder other than a drive's root, as on Windows.
QList<EntreeRepertoire> FindFiles(const QString& motif);

// VB's Dir: the first name matching the pattern (files, plus folders when vbDirectory is asked),
// then the next ones with Dir() without argument; "" when there are no more.
enum : int { vbNormal = 0, vbReadOnly = 1, vbHidden = 2, vbSystem = 4, vbDirectory = 16 };
QString Dir(const QString& motif, int attributs = vbNormal);
QString Dir();

// Whole files. Text is Windows-1252.
std::optional<QByteArray> litFichierOctets(const QString& chemin);
std::optional<QString> litFichierTexte(const QString& chemin);
bool ecritFichierOctets(const QString& chemin, const QByteArray& octets);
bool ecritFichierTexte(const QString& chemin, const QString& texte);

// Creates an empty file "<first three characters of the prefix><hex number>.TMP" in the folder
// and returns its full name; "" on failure. With `unique` other than 0 the name is made from it
// and no file is created, as Windows does.
QString GetTempFileName(const QString& dossier, const QString& prefixe, unsigned unique = 0);

// A random-access file of fixed-length records shared with other workstations (VB's
// Open ... For Random Shared): records are numbered from 1; a record past the end reads as blanks.
class FichierAleatoire
{
public:
    FichierAleatoire(const QString& chemin, int longueurEnregistrement);
    ~FichierAleatoire();
    FichierAleatoire(const FichierAleatoire&) = delete;
    FichierAleatoire& operator=(const FichierAleatoire&) = delete;

    bool ouvert() const;
    // The record's bytes (blanks where the file ends); nothing when the file is not open.
    std::optional<QByteArray> lit(std::int64_t numero) const;
    // Writes the bytes cut or padded with blanks to the record length.
    bool ecrit(std::int64_t numero, const QByteArray& octets);
    std::int64_t nombreEnregistrements() const;

private:
    std::intptr_t m_handle;
    int m_longueur;
};

} // namespace win
