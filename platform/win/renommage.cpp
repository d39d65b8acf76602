#include "platform/win/renommage.h"

#include "platform/win/erreurs.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

    // A mark holds a few lines; what lies beyond is no mark's.
    constexpr qsizetype TailleMaxMarque = 65536;

    ArretRenommage& arretRenommage()
    {
        static ArretRenommage a;
        return a;
    }

    bool verrouille(int fd, bool attendre)
    {
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        while (fcntl(fd, attendre ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
            if (errno != EINTR) return false;
        }
        return true;
    }

    // The descriptor is still the file of that name (no one removed or replaced it meanwhile).
    bool memeFichier(int fd, const QByteArray& chemin)
    {
        struct stat ouvert
        {
        }, actuel {};
        return fstat(fd, &ouvert) == 0 && stat(chemin.constData(), &actuel) == 0
            && ouvert.st_ino == actuel.st_ino && ouvert.st_dev == actuel.st_dev;
    }

} // namespace

bool renomme(const QString& deLinux, const QString& versLinux)
{
    if (const ArretRenommage& arret = arretRenommage()) arret(deLinux, versLinux);
    if (::rename(QFile::encodeName(deLinux).constData(), QFile::encodeName(versLinux).constData()) == 0)
        return true;
    SetLastError(erreurDepuisErrno(errno));
    return false;
}

void definitArretRenommage(ArretRenommage arret)
{
    arretRenommage() = std::move(arret);
}

std::optional<MarqueTravail> MarqueTravail::prend(const QString& cheminLinux, bool attendre)
{
    const QByteArray chemin = QFile::encodeName(cheminLinux);
    for (;;) {
        // A link of that name is never followed: a mark is written into.
        const int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return std::nullopt;
        if (!verrouille(fd, attendre)) {
            ::close(fd);
            return std::nullopt;
        }
        // The one who held it may have ended its work and removed the file meanwhile: the mark
        // is the file of that name now.
        if (memeFichier(fd, chemin)) return MarqueTravail(fd, cheminLinux);
        ::close(fd);
    }
}

MarqueTravail::MarqueTravail(MarqueTravail&& autre) noexcept
    : m_fd(autre.m_fd)
    , m_chemin(std::move(autre.m_chemin))
    , m_retire(autre.m_retire)
{
    autre.m_fd = -1;
}

MarqueTravail::~MarqueTravail()
{
    if (m_fd < 0) return;
    // Removed while still held, so that nobody takes the lock of a file that is going.
    if (m_retire) ::unlink(QFile::encodeName(m_chemin).constData());
    ::close(m_fd);
}

QByteArray MarqueTravail::lit() const
{
    QByteArray r;
    char tampon[4096];
    for (off_t position = 0; r.size() < TailleMaxMarque;) {
        const ssize_t n = ::pread(m_fd, tampon, sizeof tampon, position);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return r;
        r.append(tampon, n);
        position += n;
    }
    return r.left(TailleMaxMarque);
}

bool MarqueTravail::ecrit(const QByteArray& contenu)
{
    if (::ftruncate(m_fd, 0) != 0) return false;
    for (qsizetype fait = 0; fait < contenu.size();) {
        const ssize_t n
            = ::pwrite(m_fd, contenu.constData() + fait, static_cast<size_t>(contenu.size() - fait), fait);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        fait += n;
    }
    return ::fdatasync(m_fd) == 0;
}

} // namespace win
