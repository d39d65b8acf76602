#pragma once
// Profile (INI) files as the Windows profile functions read and write them. Files are
// Windows-1252 with CR LF line ends; sections and keys are compared without regard to case; the
// first of two equal keys (or sections) wins; blanks around keys and values are dropped and a
// value between matching quotes loses them. Writes are safe against other processes writing
// the same file at the same moment. A file name without a folder lies in the Windows folder.

#include <QString>
#include <functional>
#include <optional>

namespace win {

// Reads a value into `retour` and returns the number of characters written there: at most
// taille - 1 (the C string's terminator takes the last place). An absent key gives the default,
// without its trailing blanks. With an empty key, `retour` gets the section's key names, with an
// empty section the file's section names, each followed by a NUL character; when the list does
// not fit, it is cut and the result is taille - 2.
int GetPrivateProfileString(const QString& section, const QString& cle, const QString& defaut,
    QString& retour, int taille, const QString& fichier);

// Writes key=value, creating the file, the section (at the end of the file) or the key (at the
// end of its section). A Null value (std::nullopt) deletes the key, a Null key the whole section.
// Line breaks inside keys and values are written as blanks, so that a value cannot add entries.
// Returns false when the file cannot be written (GetLastError tells why).
bool WritePrivateProfileString(const QString& section, const std::optional<QString>& cle,
    const std::optional<QString>& valeur, const QString& fichier);

// Several reads and writes of one profile file as one change: `change` reads and writes the
// file's content as the two functions above do, under the file's exclusive lock, and the whole
// result replaces the file in one rename (or nothing when `change` returns false or writes
// nothing). Another process sees every write of the change or none of them.
class ChangementProfil
{
public:
    virtual ~ChangementProfil() = default;
    virtual QString lit(const QString& section, const QString& cle) const = 0;
    virtual void ecrit(
        const QString& section, const std::optional<QString>& cle, const std::optional<QString>& valeur)
        = 0;
};
bool ChangeProfil(const QString& fichier, const std::function<bool(ChangementProfil&)>& change);

// The same on the machine's own profile file, WIN.INI of the Windows folder.
int GetProfileString(
    const QString& section, const QString& cle, const QString& defaut, QString& retour, int taille);
bool WriteProfileString(
    const QString& section, const std::optional<QString>& cle, const std::optional<QString>& valeur);

} // namespace win
