#include "platform/win/erreurs.h"

#include <cerrno>

namespace win {
namespace {
    thread_local DWORD derniereErreur = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return derniereErreur;
}
void SetLastError(DWORD numero)
{
    derniereErreur = numero;
}

DWORD erreurDepuisErrno(int numero)
{
    switch (numero) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EAGAIN:
        return ERROR_LOCK_VIOLATION;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

} // namespace win
