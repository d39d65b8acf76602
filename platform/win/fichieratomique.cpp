#include "platform/win/fichieratomique.h"

#include "platform/win/erreurs.h"
#include "platform/win/renommage.h"

#include <QFile>
#include <QList>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

    bool verrouilleEnEcriture(int fd)
    {
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        while (fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
            if (errno != EINTR) return false;
        }
        return true;
    }

    bool ecritTout(int fd, const QByteArray& donnees)
    {
        const char* p = donnees.constData();
        qsizetype reste = donnees.size();
        while (reste > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(reste));
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            p += n;
            reste -= n;
        }
        return true;
    }

    bool litTout(int fd, QByteArray& contenu)
    {
        contenu.clear();
        char tampon[65536];
        for (;;) {
            const ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) return true;
            contenu.append(tampon, n);
        }
    }

    // Removes the temporary files that writers of this file left when they were killed between
    // creating one and renaming it. Called under the file's lock, when no live writer can have
    // one: a writer makes its temporary only after it holds that lock on the current file.
    void retireRestesDEcritures(const QByteArray& dossier, const QByteArray& prefixe)
    {
        DIR* d = ::opendir(dossier.isEmpty() ? "." : dossier.constData());
        if (!d) return;
        while (const dirent* e = ::readdir(d)) {
            const QByteArray nom(e->d_name);
            if (nom.startsWith(prefixe)) ::unlinkat(::dirfd(d), e->d_name, 0);
        }
        ::closedir(d);
    }

    bool echec()
    {
        SetLastError(erreurDepuisErrno(errno));
        return false;
    }

} // namespace

void retireRestesEcritures(const QString& dossierLinux)
{
    const QByteArray dossier = QFile::encodeName(dossierLinux) + '/';
    QList<QByteArray> fichiers;
    if (DIR* d = ::opendir(dossier.constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray nom(e->d_name);
            const qsizetype marque = nom.lastIndexOf(".~");
            if (nom.startsWith('.') && marque > 1) fichiers.append(nom.mid(1, marque - 1));
        }
        ::closedir(d);
    }
    for (const QByteArray& fichier : std::as_const(fichiers)) {
        const QByteArray chemin = dossier + fichier;
        const int fd = ::open(chemin.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        if (verrouilleEnEcriture(fd)) retireRestesDEcritures(dossier, '.' + fichier + ".~");
        ::close(fd);
    }
}

bool metAJourFichier(const QString& cheminLinux, const ChangementFichier& change)
{
    const QByteArray chemin = QFile::encodeName(cheminLinux);
    static std::atomic<unsigned> compteur { 0 };
    for (;;) {
        bool existait = true;
        int fd = ::open(chemin.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            existait = false;
            fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        }
        if (fd < 0) return echec();
        if (!verrouilleEnEcriture(fd)) {
            const bool r = echec();
            ::close(fd);
            return r;
        }
        // Another writer may have replaced the file while this one waited: work on the new one.
        struct stat ouvert
        {
        }, actuel {};
        if (fstat(fd, &ouvert) != 0 || stat(chemin.constData(), &actuel) != 0
            || ouvert.st_ino != actuel.st_ino || ouvert.st_dev != actuel.st_dev) {
            ::close(fd);
            continue;
        }
        QByteArray contenu;
        if (!litTout(fd, contenu)) {
            const bool r = echec();
            ::close(fd);
            return r;
        }
        existait = existait || !contenu.isEmpty();
        const std::optional<QByteArray> nouveau = change(contenu, existait);
        if (!nouveau) {
            if (!existait) ::unlink(chemin.constData());
            ::close(fd);
            return true;
        }
        // Hidden from listings while it exists.
        const qsizetype barre = chemin.lastIndexOf('/');
        const QByteArray prefixe = '.' + chemin.mid(barre + 1) + ".~";
        retireRestesDEcritures(chemin.left(barre + 1), prefixe);
        const QByteArray temporaire = chemin.left(barre + 1) + prefixe + QByteArray::number(::getpid()) + '-'
            + QByteArray::number(compteur.fetch_add(1));
        const int fdTemp = ::open(temporaire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdTemp < 0) {
            const bool r = echec();
            ::close(fd);
            return r;
        }
        fchmod(fdTemp, ouvert.st_mode & 07777);
        const bool ecrit = ecritTout(fdTemp, *nouveau) && ::fdatasync(fdTemp) == 0;
        const int errnoEcriture = errno;
        ::close(fdTemp);
        if (!ecrit || !renomme(QFile::decodeName(temporaire), cheminLinux)) {
            if (ecrit)
                SetLastError(erreurDepuisErrno(errno));
            else
                SetLastError(erreurDepuisErrno(errnoEcriture));
            ::unlink(temporaire.constData());
            ::close(fd);
            return false;
        }
        ::close(fd);
        return true;
    }
}

std::optional<QByteArray> litFichierEntier(const QString& cheminLinux)
{
    // The reason is the open's own: a file that another writer creates a moment later was
    // still missing, not refused.
    const int fd = ::open(QFile::encodeName(cheminLinux).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : erreurDepuisErrno(errno));
        return std::nullopt;
    }
    QByteArray contenu;
    const bool lu = litTout(fd, contenu);
    const int errnoLecture = errno;
    ::close(fd);
    if (!lu) {
        SetLastError(erreurDepuisErrno(errnoLecture));
        return std::nullopt;
    }
    return contenu;
}

} // namespace win
