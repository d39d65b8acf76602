#include "platform/win/instance.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace win {
namespace {

    struct Ecoute
    {
        int fd = -1;
        QByteArray chemin;
        QSocketNotifier* notificateur = nullptr;
        std::function<void()> rappel;
        ~Ecoute()
        {
            // The listening may stop inside its own call-back: the notifier goes once that returns.
            if (notificateur) {
                notificateur->setEnabled(false);
                notificateur->deleteLater();
            }
            if (fd >= 0) ::close(fd);
            if (!chemin.isEmpty()) ::unlink(chemin.constData());
        }
    };

    QHash<unsigned, std::shared_ptr<Ecoute>>& ecoutes()
    {
        static QHash<unsigned, std::shared_ptr<Ecoute>> e;
        return e;
    }

    // A name as a file name: letters, digits, "_", "-" and "." stay, the rest is %XX of UTF-8.
    QString nomDeFichier(const QString& nom)
    {
        QString r;
        for (const char c : nom.toUtf8()) {
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                || u == '-' || u == '.')
                r += QChar(u);
            else
                r += QStringLiteral("%%1").arg(u, 2, 16, QChar(u'0'));
        }
        return r;
    }

    bool adresse(const QByteArray& chemin, sockaddr_un& a)
    {
        a = {};
        a.sun_family = AF_UNIX;
        if (chemin.size() >= static_cast<qsizetype>(sizeof a.sun_path)) return false;
        std::memcpy(a.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
        return true;
    }

    QString prefixeMessage(unsigned message)
    {
        return QStringLiteral("msg-%1-").arg(message);
    }

} // namespace

QString dossierSession()
{
    QString d = qEnvironmentVariable("VZ_SESSION");
    // Qt's runtime folder is $XDG_RUNTIME_DIR, else a folder of /tmp that it checks is the user's own.
    if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/vurezo";
    QDir().mkpath(d);
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return d;
}

HANDLE CreateMutex(bool proprietaireInitial, const QString& nom)
{
    const QString chemin = dossierSession() + u"/mutex-" + nomDeFichier(nom);
    const HANDLE h
        = CreateFile(chemin, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS);
    if (h == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    // The mutex exists while a handle holds the lock of its file's first byte.
    if (!LockFile(h, 0, 1)) {
        CloseHandle(h);
        SetLastError(ERROR_ALREADY_EXISTS);
        return 0;
    }
    if (!proprietaireInitial) UnlockFile(h, 0, 1);
    return h;
}

bool ReleaseMutex(HANDLE mutex)
{
    return UnlockFile(mutex, 0, 1);
}

unsigned RegisterWindowMessage(const QString& nom)
{
    // FNV-1a of the upper-case name: the same number in every process, without a shared table.
    std::uint32_t h = 2166136261u;
    for (const char c : nom.toUpper().toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return 0xC000u + h % 0x4000u;
}

int diffuseMessage(unsigned message)
{
    const QDir d(dossierSession());
    const QString prefixe = prefixeMessage(message);
    const QString propre = prefixe + QString::number(::getpid());
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    int atteints = 0;
    for (const QString& nom : d.entryList({ prefixe + u'*' }, QDir::System | QDir::Files | QDir::Hidden)) {
        if (nom == propre) continue;
        const QByteArray chemin = QFile::encodeName(d.filePath(nom));
        sockaddr_un a;
        if (!adresse(chemin, a)) continue;
        const char octet = 1;
        if (::sendto(fd, &octet, 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), sizeof a) == 1)
            ++atteints;
        else if (errno == ECONNREFUSED)
            ::unlink(chemin.constData()); // left by a process that ended
    }
    ::close(fd);
    return atteints;
}

bool ecouteMessage(unsigned message, std::function<void()> rappel)
{
    if (const auto deja = ecoutes().value(message)) {
        deja->rappel = std::move(rappel);
        return true;
    }
    auto e = std::make_shared<Ecoute>();
    e->rappel = std::move(rappel);
    const QByteArray chemin
        = QFile::encodeName(dossierSession() + u'/' + prefixeMessage(message) + QString::number(::getpid()));
    sockaddr_un a;
    if (!adresse(chemin, a)) return false;
    e->fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (e->fd < 0) return false;
    ::unlink(chemin.constData());
    if (::bind(e->fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    e->chemin = chemin;
    e->notificateur = new QSocketNotifier(e->fd, QSocketNotifier::Read);
    const int fd = e->fd;
    QObject::connect(e->notificateur, &QSocketNotifier::activated, [fd, message] {
        char tampon[16];
        bool recu = false;
        while (::recv(fd, tampon, sizeof tampon, 0) > 0)
            recu = true;
        const auto ecoute = ecoutes().value(message);
        if (recu && ecoute && ecoute->rappel) {
            const auto rappel = ecoute->rappel;
            rappel();
        }
    });
    ecoutes().insert(message, e);
    return true;
}

void arreteEcoute(unsigned message)
{
    ecoutes().remove(message);
}

} // namespace win
