#pragma once
// A registry kept in files under the machine root ("registre/HKLM.reg", "HKCU.reg", "HKCR.reg"),
// with the calls and results of the Windows registry: keys and value names without regard to
// case (a key keeps the case it was created with), the default value under the empty name,
// REG_SZ, REG_MULTI_SZ and REG_DWORD values. Each call reads the hive file again and each change
// rewrites it under a lock, so that several processes may use the registry at once.

#include "platform/win/erreurs.h"

#include <QString>
#include <cstdint>

namespace win {

using HKEY = std::uint32_t;
// The roots, with their 32-bit handle values.
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

enum : DWORD { REG_NONE = 0, REG_SZ = 1, REG_DWORD = 4, REG_MULTI_SZ = 7 };

struct ValeurRegistre
{
    DWORD type = REG_NONE;
    QString texte; // REG_SZ; REG_MULTI_SZ with its strings separated by NUL characters
    DWORD nombre = 0; // REG_DWORD

    static ValeurRegistre sz(const QString& t) { return { REG_SZ, t, 0 }; }
    static ValeurRegistre dword(DWORD n) { return { REG_DWORD, {}, n }; }
};

// Results are Windows error numbers: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such key or value),
// ERROR_INVALID_HANDLE, ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_ACCESS_DENIED (deleting a key
// that has subkeys).
LONG RegOpenKeyEx(HKEY racine, const QString& sousCle, HKEY& resultat);
// Opens the key, creating it and its missing parents.
LONG RegCreateKeyEx(HKEY racine, const QString& sousCle, HKEY& resultat);
LONG RegCloseKey(HKEY cle);

LONG RegQueryValueEx(HKEY cle, const QString& nom, ValeurRegistre& valeur);
// The same into a buffer of `taille` bytes: ERROR_MORE_DATA when the value does not fit (a
// string takes its Windows-1252 length plus its terminating NUL). `taille` receives the size
// the value needs.
LONG RegQueryValueEx(HKEY cle, const QString& nom, ValeurRegistre& valeur, DWORD& taille);
LONG RegSetValueEx(HKEY cle, const QString& nom, const ValeurRegistre& valeur);
LONG RegDeleteValue(HKEY cle, const QString& nom);
// Deletes a subkey that has no subkeys of its own, with its values.
LONG RegDeleteKey(HKEY cle, const QString& sousCle);
// Deletes a subkey with everything below it.
LONG RegDeleteTree(HKEY cle, const QString& sousCle);

// The index-th subkey or value, in the order of their names; ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY cle, DWORD index, QString& nom);
LONG RegEnumValue(HKEY cle, DWORD index, QString& nom, ValeurRegistre& valeur);

} // namespace win
