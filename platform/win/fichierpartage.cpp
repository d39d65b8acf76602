#include "platform/win/fichierpartage.h"

#include "platform/win/chemins.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {
namespace {

    struct Plage
    {
        std::uint64_t debut;
        std::uint64_t longueur;
        bool chevauche(std::uint64_t d, std::uint64_t l) const
        {
            return d < debut + longueur && debut < d + l;
        }
    };

    // One open file description per handle: open-file-description locks then conflict between two
    // handles of one process as between processes, and die with the description. The table of the
    // ranges each handle holds adds what those locks lack: no second lock of a held byte through
    // the same handle, and unlocking only what was locked.
    struct Ouvert
    {
        int fd = -1;
        bool lecture = true;
        bool ecriture = true;
        std::int64_t position = 0;
        std::vector<Plage> verrous;
    };

    struct TableHandles
    {
        QMutex garde;
        QHash<HANDLE, Ouvert> ouverts;
        HANDLE prochain = 4;
    };

    // Never destroyed: objects with static lifetime (the task registry) close their handles in
    // their destructors, which run at exit in an order no library controls. The descriptors
    // themselves end with the process.
    TableHandles& tableHandles()
    {
        static TableHandles* const t = new TableHandles;
        return *t;
    }

    bool echecAvecErreur(DWORD numero)
    {
        SetLastError(numero);
        return false;
    }

    bool verrouSysteme(int fd, short genre, std::uint64_t offset, std::uint64_t longueur)
    {
        struct flock fl
        {
        };
        fl.l_type = genre;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(offset);
        fl.l_len = static_cast<off_t>(longueur);
        while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            if (errno != EINTR) return false;
        }
        return true;
    }

    constexpr std::uint64_t kMaxOffset = static_cast<std::uint64_t>(INT64_MAX);

} // namespace

HANDLE CreateFile(const QString& chemin, DWORD acces, DWORD /*partage*/, DWORD creation)
{
    int drapeaux = O_CLOEXEC;
    switch (creation) {
    case CREATE_NEW:
        drapeaux |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        drapeaux |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        drapeaux |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        drapeaux |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const QByteArray nom = QFile::encodeName(cheminLinux(chemin));
    const bool ecriture = (acces & GENERIC_WRITE) != 0;
    // Read and write whenever the file allows it, so that a handle opened for reading can still
    // take exclusive locks, as on Windows.
    int fd = ::open(nom.constData(), drapeaux | O_RDWR, 0666);
    if (fd < 0 && !ecriture && (errno == EACCES || errno == EROFS))
        fd = ::open(nom.constData(), drapeaux | O_RDONLY, 0666);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : erreurDepuisErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st
    {
    };
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto& t = tableHandles();
    QMutexLocker verrou(&t.garde);
    const HANDLE h = t.prochain;
    t.prochain += 4;
    Ouvert o;
    o.fd = fd;
    o.lecture = (acces & GENERIC_READ) != 0 || acces == 0;
    o.ecriture = ecriture;
    t.ouverts.insert(h, o);
    return h;
}

bool CloseHandle(HANDLE h)
{
    auto& t = tableHandles();
    QMutexLocker verrou(&t.garde);
    const auto it = t.ouverts.find(h);
    if (it == t.ouverts.end()) return echecAvecErreur(ERROR_INVALID_HANDLE);
    ::close(it->fd);
    t.ouverts.erase(it);
    return true;
}

bool LockFile(HANDLE h, std::uint64_t offset, std::uint64_t longueur)
{
    auto& t = tableHandles();
    QMutexLocker verrou(&t.garde);
    const auto it = t.ouverts.find(h);
    if (it == t.ouverts.end()) return echecAvecErreur(ERROR_INVALID_HANDLE);
    if (longueur == 0 || offset > kMaxOffset || longueur > kMaxOffset - offset)
        return echecAvecErreur(ERROR_INVALID_PARAMETER);
    for (const Plage& p : it->verrous) {
        if (p.chevauche(offset, longueur)) return echecAvecErreur(ERROR_LOCK_VIOLATION);
    }
    const short genre = (it->ecriture || fcntl(it->fd, F_GETFL) & O_RDWR) ? F_WRLCK : F_RDLCK;
    if (!verrouSysteme(it->fd, genre, offset, longueur))
        return echecAvecErreur(
            errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION : erreurDepuisErrno(errno));
    it->verrous.push_back({ offset, longueur });
    return true;
}

bool UnlockFile(HANDLE h, std::uint64_t offset, std::uint64_t longueur)
{
    auto& t = tableHandles();
    QMutexLocker verrou(&t.garde);
    const auto it = t.ouverts.find(h);
    if (it == t.ouverts.end()) return echecAvecErreur(ERROR_INVALID_HANDLE);
    auto& v = it->verrous;
    for (auto p = v.begin(); p != v.end(); ++p) {
        if (p->debut == offset && p->longueur == longueur) {
            verrouSysteme(it->fd, F_UNLCK, offset, longueur);
            v.erase(p);
            return true;
        }
    }
    return echecAvecErreur(ERROR_NOT_LOCKED);
}

std::int64_t SetFilePointer(HANDLE h, std::int64_t distance, DWORD methode)
{
    auto& t = tableHandles();
    QMutexLocker verrou(&t.garde);
    const auto it = t.ouverts.find(h);
    if (it == t.ouverts.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    std::int64_t base = 0;
    if (methode == FILE_CURRENT) {
        base = it->position;
    } else if (methode == FILE_END) {
        struct stat st
        {
        };
        if (fstat(it->fd, &st) != 0) {
            SetLastError(erreurDepuisErrno(errno));
            return -1;
        }
        base = st.st_size;
    } else if (methode != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (base + distance < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    it->position = base + distance;
    return it->position;
}

namespace {

    // The descriptor and the file pointer of a handle, taken under the table's guard.
    enum class Acces { Aucun, Lecture, Ecriture };

    bool prends(HANDLE h, int& fd, std::int64_t& position, Acces acces)
    {
        auto& t = tableHandles();
        QMutexLocker verrou(&t.garde);
        const auto it = t.ouverts.find(h);
        if (it == t.ouverts.end()) return echecAvecErreur(ERROR_INVALID_HANDLE);
        if ((acces == Acces::Ecriture && !it->ecriture) || (acces == Acces::Lecture && !it->lecture))
            return echecAvecErreur(ERROR_ACCESS_DENIED);
        fd = it->fd;
        position = it->position;
        return true;
    }

    void avance(HANDLE h, std::int64_t position)
    {
        auto& t = tableHandles();
        QMutexLocker verrou(&t.garde);
        const auto it = t.ouverts.find(h);
        if (it != t.ouverts.end()) it->position = position;
    }

    // Reads or writes at a position, going on after short transfers; -1 on failure. Locks are
    // advisory here: the program never reads or writes the bytes it uses as locks.
    std::int64_t transfere(int fd, std::int64_t position, char* tampon, std::int64_t taille, bool ecrire)
    {
        std::int64_t fait = 0;
        while (fait < taille) {
            const ssize_t n = ecrire
                ? ::pwrite(fd, tampon + fait, static_cast<size_t>(taille - fait), position + fait)
                : ::pread(fd, tampon + fait, static_cast<size_t>(taille - fait), position + fait);
            if (n < 0) {
                if (errno == EINTR) continue;
                SetLastError(erreurDepuisErrno(errno));
                return -1;
            }
            if (n == 0) break;
            fait += n;
        }
        return fait;
    }

} // namespace

bool ReadFile(HANDLE h, char* tampon, DWORD aLire, DWORD& lus)
{
    lus = 0;
    int fd;
    std::int64_t position;
    if (!prends(h, fd, position, Acces::Lecture)) return false;
    const std::int64_t n = transfere(fd, position, tampon, aLire, false);
    if (n < 0) return false;
    lus = static_cast<DWORD>(n);
    avance(h, position + n);
    return true;
}

bool WriteFile(HANDLE h, const char* donnees, DWORD aEcrire, DWORD& ecrits)
{
    ecrits = 0;
    int fd;
    std::int64_t position;
    if (!prends(h, fd, position, Acces::Ecriture)) return false;
    const std::int64_t n = transfere(fd, position, const_cast<char*>(donnees), aEcrire, true);
    if (n < 0) return false;
    ecrits = static_cast<DWORD>(n);
    avance(h, position + n);
    return true;
}

std::int64_t GetFileSize(HANDLE h)
{
    int fd;
    std::int64_t position;
    if (!prends(h, fd, position, Acces::Aucun)) return -1;
    struct stat st
    {
    };
    if (fstat(fd, &st) != 0) {
        SetLastError(erreurDepuisErrno(errno));
        return -1;
    }
    return st.st_size;
}

bool SetEndOfFile(HANDLE h)
{
    int fd;
    std::int64_t position;
    if (!prends(h, fd, position, Acces::Ecriture)) return false;
    if (::ftruncate(fd, position) != 0) return echecAvecErreur(erreurDepuisErrno(errno));
    return true;
}

HANDLE OuvreFichierPartage(const QString& chemin)
{
    return CreateFile(chemin, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
}

std::int64_t TailleFichier(HANDLE h)
{
    return GetFileSize(h);
}

void FermeFichier(HANDLE h)
{
    CloseHandle(h);
}

namespace {

    int resultatVerrou(bool fait, int autreEchec)
    {
        if (fait) return VerrouOk;
        const DWORD e = GetLastError();
        return e == ERROR_ACCESS_DENIED || e == ERROR_LOCK_VIOLATION ? DetenuAilleurs : autreEchec;
    }

} // namespace

int VerrouilleOctets(HANDLE h, std::int64_t a, std::int64_t b)
{
    if (b - a > 2147483646) return PlageTropGrande;
    if (a < 1 || b < a) return resultatVerrou(echecAvecErreur(ERROR_INVALID_PARAMETER), VerrouImpossible);
    return resultatVerrou(
        LockFile(h, static_cast<std::uint64_t>(a - 1), static_cast<std::uint64_t>(b - a + 1)),
        VerrouImpossible);
}

int DeverrouilleOctets(HANDLE h, std::int64_t a, std::int64_t b)
{
    if (b - a > 2147483646) return PlageTropGrande;
    if (a < 1 || b < a) return resultatVerrou(echecAvecErreur(ERROR_INVALID_PARAMETER), VerrouOk);
    return resultatVerrou(
        UnlockFile(h, static_cast<std::uint64_t>(a - 1), static_cast<std::uint64_t>(b - a + 1)), VerrouOk);
}

int LitOctets(HANDLE h, std::int64_t position, QByteArray& tampon)
{
    tampon.fill(' ');
    int fd;
    std::int64_t courante;
    if (position < 1 || !prends(h, fd, courante, Acces::Lecture)) return 0;
    const std::int64_t n = transfere(fd, position - 1, tampon.data(), tampon.size(), false);
    return n < 0 ? 0 : static_cast<int>(n);
}

int EcritOctets(HANDLE h, std::int64_t position, const QByteArray& octets)
{
    int fd;
    std::int64_t courante;
    if (position < 1 || !prends(h, fd, courante, Acces::Ecriture)) return 0;
    const std::int64_t n
        = transfere(fd, position - 1, const_cast<char*>(octets.constData()), octets.size(), true);
    return n < 0 ? 0 : static_cast<int>(n);
}

} // namespace win
