// Sets of volumes read back from their last volume: any bytes, cut into volumes at each line
// "--volume--", are joined into one archive or refused, never a crash; a joined archive is then
// checked by the zip reader as a restore does.

#include "commun.h"

#include "company/volumes.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QFileInfo>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // At most 64 volumes: the rest of the input stays in the last one.
    QList<QByteArray> volumes;
    qsizetype debut = 0;
    for (;;) {
        const qsizetype i = volumes.size() < 63 ? octets.indexOf("\n--volume--\n", debut) : -1;
        volumes.append(octets.mid(debut, i < 0 ? -1 : i - debut));
        if (i < 0) break;
        debut = i + 12;
    }
    // The disk in the unit: disk 1 first, as the user inserts it.
    const QString unite = fuzz::ecritEntree(reinterpret_cast<const uint8_t*>(volumes.first().constData()),
        static_cast<size_t>(volumes.first().size()), QStringLiteral("SOC1.zip"));
    const QString provisoire = QFileInfo(unite).absolutePath() + QStringLiteral("/joint.zip");
    const auto insere = [&](int numero) {
        const int k = numero == 0 ? static_cast<int>(volumes.size()) : numero;
        if (k > volumes.size()) {
            QFile::remove(unite);
            return true;
        }
        const QByteArray& v = volumes.at(k - 1);
        fuzz::ecritEntree(reinterpret_cast<const uint8_t*>(v.constData()), static_cast<size_t>(v.size()), QStringLiteral("SOC1.zip"));
        return true;
    };
    QString joint;
    if (company::JointVolumes(win::cheminWindows(unite), provisoire, insere, joint).ok()) {
        QStringList noms;
        company::ListeArchiveZip(win::cheminWindows(joint), noms);
        if (noms.size() > company::kEntreesMaxArchive) std::abort();
    }
    QFile::remove(provisoire);
    return 0;
}
