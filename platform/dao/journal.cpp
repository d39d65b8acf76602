#include "platform/dao/journal.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <sys/vfs.h>

namespace dao::detail {

bool systemeDeFichiersReseau(unsigned long magique)
{
    static constexpr std::array<unsigned long, 17> kReseau = {
        0x6969, // NFS
        0x517B, // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2
        0x564C, // NCP
        0x73757245, // Coda
        0x5346414F, // AFS
        0x6B414653, // kAFS
        0x01021997, // 9P (virtual machines' shared folders too)
        0x786F4256, // VirtualBox shared folders
        0x65735546, // FUSE: sshfs, virtiofs... the far end is unknown
        0x00C36400, // Ceph
        0x01161970, // GFS2
        0x7461636F, // OCFS2
        0x0BD00BD0, // Lustre
        0x47504653, // GPFS
        0x20030528, // OrangeFS
    };
    for (unsigned long m : kReseau)
        if ((magique & 0xFFFFFFFFul) == m) return true;
    return false;
}

bool surReseau(const QString& cheminFichier)
{
    struct statfs fs = {};
    const QByteArray dossier = QFile::encodeName(QFileInfo(cheminFichier).absolutePath());
    if (::statfs(dossier.constData(), &fs) != 0) return true;
    return systemeDeFichiersReseau(static_cast<unsigned long>(fs.f_type));
}

QString cheminJournalWal(const QString& cheminBase)
{
    return cheminBase + QStringLiteral("-wal");
}

} // namespace dao::detail
