#include "platform/dao/verrous.h"

#include "platform/dao/erreurs.h"
#include "platform/vb/attente.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

    // Layout of the lock file. Names and holder marks are file content; the rest are locks
    // on bytes that are never written.
    constexpr off_t kNoms = 0; // 64 bytes per slot: the workstation name
    constexpr int kSlots = 255;
    constexpr off_t kOctetsSlots = 0x4000; // one lock byte per slot, held while connected
    constexpr off_t kPresence = 0x4200; // shared by every connection, exclusive for an exclusive open
    constexpr off_t kEcrivain = 0x4400; // 2 bytes: slot + 1 of the connection writing last
    constexpr off_t kMode = 0x4600; // exclusive while a connection chooses or leaves its journal
    constexpr off_t kRetourArriere = 0x4601; // shared by connections that keep the rollback journal
    constexpr off_t kAttente = 0x4602; // shared by connections waiting for another's lock
    constexpr off_t kDetenteurs = 0x10000; // 2 bytes per hashed record: slot + 1 of the holder
    constexpr std::uint32_t kCasesDetenteurs = 65536;
    constexpr off_t kRecords = 0x40000000; // record locks

    bool designeFichier(int fd, const QByteArray& chemin)
    {
        struct stat ouvert = {}, nomme = {};
        return ::fstat(fd, &ouvert) == 0 && ::stat(chemin.constData(), &nomme) == 0
            && ouvert.st_dev == nomme.st_dev && ouvert.st_ino == nomme.st_ino;
    }

    bool verrou(int fd, short type, off_t debut, off_t longueur)
    {
        struct flock fl = {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = debut;
        fl.l_len = longueur;
        return fcntl(fd, F_OFD_SETLK, &fl) == 0;
    }

    bool conflit(int fd, short type, off_t debut)
    {
        struct flock fl = {};
        fl.l_type = type;
        fl.l_whence = SEEK_SET;
        fl.l_start = debut;
        fl.l_len = 1;
        return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    }

} // namespace

FichierVerrous::~FichierVerrous()
{
    ferme();
}

QString FichierVerrous::cheminPour(const QString& cheminBase)
{
    const QFileInfo fi(cheminBase);
    const QString suffixe = fi.suffix();
    if (suffixe.isEmpty()) return cheminBase + QStringLiteral(".ldb");
    return cheminBase.left(cheminBase.size() - suffixe.size()) + QStringLiteral("ldb");
}

void FichierVerrous::ouvre(const QString& cheminBase, bool exclusif, const QString& nomOrdinateur)
{
    ferme();
    m_nom = nomOrdinateur;
    m_chemin = cheminPour(cheminBase).toLocal8Bit();
    int fd = -1;
    for (int essai = 0; essai < 5 && fd < 0; ++essai) {
        fd = ::open(m_chemin.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        m_cree = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(m_chemin.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return;
        if (!verrou(fd, exclusif ? F_WRLCK : F_RDLCK, kPresence, 1)) {
            ::close(fd);
            leveJet(3051, { cheminBase });
        }
        // A connection whose open failed may have removed the file meanwhile (see abandonne):
        // the lock must be on the file that the name designates now.
        if (!designeFichier(fd, m_chemin)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) return;
    for (int i = 0; i < kSlots; ++i) {
        if (verrou(fd, F_WRLCK, kOctetsSlots + i, 1)) {
            m_slot = i;
            break;
        }
    }
    m_fd = fd;
    if (m_slot >= 0) {
        QByteArray nom = m_nom.toUtf8().left(63);
        nom.append(QByteArray(64 - nom.size(), '\0'));
        (void)!::pwrite(m_fd, nom.constData(), 64, kNoms + 64 * m_slot);
    }
}

void FichierVerrous::abandonne()
{
    // Alone in the file (nobody else holds the presence byte): remove it while still holding it.
    if (m_fd >= 0 && m_cree && verrou(m_fd, F_WRLCK, kPresence, 1)) ::unlink(m_chemin.constData());
    ferme();
}

void FichierVerrous::ferme()
{
    if (m_fd >= 0) ::close(m_fd); // closing the description frees every lock it holds
    m_fd = -1;
    m_slot = -1;
    m_attente = false;
}

bool FichierVerrous::tenuParUnAutre(std::int64_t octet) const
{
    return m_fd >= 0 && conflit(m_fd, F_WRLCK, static_cast<off_t>(octet));
}

bool FichierVerrous::prendMode(int delaiMs)
{
    if (m_fd < 0) return false;
    vb::HorlogeAttente& horloge = vb::HorlogeAttente::courante();
    const double debut = horloge.secondes();
    for (int pause = 1;; pause = std::min(2 * pause, 8)) {
        if (verrou(m_fd, F_WRLCK, kMode, 1)) return true;
        if ((horloge.secondes() - debut) * 1000 >= delaiMs) return false;
        horloge.pause(pause);
    }
}

void FichierVerrous::rendMode()
{
    if (m_fd >= 0) verrou(m_fd, F_UNLCK, kMode, 1);
}

void FichierVerrous::noteRetourArriere()
{
    if (m_fd >= 0) verrou(m_fd, F_RDLCK, kRetourArriere, 1);
}

bool FichierVerrous::autreEnRetourArriere() const
{
    return tenuParUnAutre(kRetourArriere);
}

void FichierVerrous::noteAttente()
{
    if (m_fd < 0 || m_attente) return;
    m_attente = verrou(m_fd, F_RDLCK, kAttente, 1);
}

void FichierVerrous::rendAttente()
{
    verrou(m_fd, F_UNLCK, kAttente, 1);
    m_attente = false;
}

bool FichierVerrous::autreEnAttente() const
{
    return tenuParUnAutre(kAttente);
}

std::uint32_t FichierVerrous::cle(const QString& table, std::int64_t rowid) const
{
    // FNV-1a over the table name without regard to case, then the row id.
    std::uint32_t h = 2166136261u;
    for (QChar c : table) {
        h ^= c.toLower().unicode();
        h *= 16777619u;
    }
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint8_t>(rowid >> (8 * i));
        h *= 16777619u;
    }
    return h % 0x3FFFFFFFu;
}

QString FichierVerrous::nomDuSlot(int slot) const
{
    if (slot < 0 || slot >= kSlots || m_fd < 0) return {};
    char nom[64] = {};
    if (::pread(m_fd, nom, 63, kNoms + 64 * slot) <= 0) return {};
    return QString::fromUtf8(nom);
}

bool FichierVerrous::verrouille(const QString& table, std::int64_t rowid, QString* detenteur)
{
    if (m_fd < 0) return true;
    const std::uint32_t h = cle(table, rowid);
    if (verrou(m_fd, F_WRLCK, kRecords + h, 1)) {
        const unsigned char marque[2] = { static_cast<unsigned char>((m_slot + 1) & 0xff), 0 };
        (void)!::pwrite(m_fd, marque, 2, kDetenteurs + 2 * (h % kCasesDetenteurs));
        return true;
    }
    if (detenteur) {
        unsigned char marque[2] = {};
        if (::pread(m_fd, marque, 2, kDetenteurs + 2 * (h % kCasesDetenteurs)) == 2 && marque[0] > 0)
            *detenteur = nomDuSlot(marque[0] - 1);
    }
    return false;
}

void FichierVerrous::deverrouille(const QString& table, std::int64_t rowid)
{
    if (m_fd >= 0) verrou(m_fd, F_UNLCK, kRecords + cle(table, rowid), 1);
}

bool FichierVerrous::enregistrementTenu(const QString& table, std::int64_t rowid) const
{
    return tenuParUnAutre(kRecords + cle(table, rowid));
}

void FichierVerrous::noteEcrivain()
{
    if (m_fd < 0 || m_slot < 0) return;
    const unsigned char marque[2] = { static_cast<unsigned char>(m_slot + 1), 0 };
    (void)!::pwrite(m_fd, marque, 2, kEcrivain);
}

QString FichierVerrous::ecrivain() const
{
    if (m_fd < 0) return {};
    unsigned char marque[2] = {};
    if (::pread(m_fd, marque, 2, kEcrivain) != 2 || marque[0] == 0) return {};
    return nomDuSlot(marque[0] - 1);
}

} // namespace dao::detail
