#pragma once
// The last-error number of the Windows calls this layer stands in for, with the numbers the
// callers test. Each call that fails sets it; a call that succeeds leaves it alone, as Windows does.

#include <cstdint>

namespace win {

using DWORD = std::uint32_t;
using LONG = std::int32_t;

enum : DWORD {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_WRITE_PROTECT = 19,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_LOCK_VIOLATION = 33,
    ERROR_HANDLE_EOF = 38,
    ERROR_FILE_EXISTS = 80,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_DIR_NOT_EMPTY = 145,
    ERROR_NOT_LOCKED = 158,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_MORE_DATA = 234,
    ERROR_NO_MORE_ITEMS = 259,
    ERROR_KEY_DELETED = 1018,
};

DWORD GetLastError();
void SetLastError(DWORD numero);

// The Windows number of a Linux errno value (the closest one; ERROR_ACCESS_DENIED when none fits).
DWORD erreurDepuisErrno(int numero);

} // namespace win
