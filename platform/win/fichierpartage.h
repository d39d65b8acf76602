#pragma once
// Shared files opened by handle, with byte-range locks as Windows has them: a lock belongs to the
// handle, not to the process. A byte locked through one handle cannot be locked through another,
// in this process or another, nor locked again through the same handle; only the exact range a
// handle locked can be unlocked through it; closing the handle or ending the process frees its
// locks. Every open is shared for reading and writing (the share mode is accepted and not
// enforced: the program opens all its shared files so).

#include "platform/win/erreurs.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace win {

using HANDLE = std::intptr_t;
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;

enum : DWORD { GENERIC_READ = 0x80000000u, GENERIC_WRITE = 0x40000000u };
enum : DWORD { FILE_SHARE_READ = 1, FILE_SHARE_WRITE = 2, FILE_SHARE_DELETE = 4 };
enum : DWORD { CREATE_NEW = 1, CREATE_ALWAYS = 2, OPEN_EXISTING = 3, OPEN_ALWAYS = 4, TRUNCATE_EXISTING = 5 };
enum : DWORD { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };

// INVALID_HANDLE_VALUE on failure (GetLastError tells why).
HANDLE CreateFile(const QString& chemin, DWORD acces, DWORD partage, DWORD creation);
bool CloseHandle(HANDLE h);

// False with ERROR_LOCK_VIOLATION when any byte of the range is locked, through this handle or
// another; false with ERROR_NOT_LOCKED when this handle did not lock exactly that range.
bool LockFile(HANDLE h, std::uint64_t offset, std::uint64_t longueur);
bool UnlockFile(HANDLE h, std::uint64_t offset, std::uint64_t longueur);

// The handle's file pointer: the new position, -1 on failure.
std::int64_t SetFilePointer(HANDLE h, std::int64_t distance, DWORD methode);
// Reads and writes at the file pointer, which moves on; a read at the end gives 0 bytes and true.
bool ReadFile(HANDLE h, char* tampon, DWORD aLire, DWORD& lus);
bool WriteFile(HANDLE h, const char* donnees, DWORD aEcrire, DWORD& ecrits);
// -1 on failure.
std::int64_t GetFileSize(HANDLE h);
bool SetEndOfFile(HANDLE h);

// The low-level operations of the task registry, with 1-based positions.
// Opens read and write, shared, creating the file when it does not exist.
HANDLE OuvreFichierPartage(const QString& chemin);
std::int64_t TailleFichier(HANDLE h);
void FermeFichier(HANDLE h);

enum ResultatVerrou : int {
    VerrouOk = 0, // locked (or unlocked); for an unlock, also any failure other than the two below
    PlageTropGrande = 1, // b - a exceeds 2,147,483,646: nothing done
    DetenuAilleurs = 2, // a byte of the range is held through another handle (or this one)
    // A lock the system refused for another reason (a closed handle, no lock service): nothing is
    // held, so it must never read as locked, or two workstations would write at once.
    VerrouImpossible = 3,
};
// Locks (unlocks) the bytes a to b.
int VerrouilleOctets(HANDLE h, std::int64_t a, std::int64_t b);
int DeverrouilleOctets(HANDLE h, std::int64_t a, std::int64_t b);
// Fills the buffer with blanks, then reads its length of bytes at the position; bytes past the end
// stay blanks. Returns the number of bytes read (0 at the end of the file).
int LitOctets(HANDLE h, std::int64_t position, QByteArray& tampon);
// Writes the bytes at the position; returns the number written.
int EcritOctets(HANDLE h, std::int64_t position, const QByteArray& octets);

} // namespace win
