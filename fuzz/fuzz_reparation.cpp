// The repair of a company database of any bytes: it passes, has its indexes rebuilt or is refused
// with the engine's error, never a crash.

#include "commun.h"

#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString base = fuzz::ecritEntree(data, size, QStringLiteral("VUREZO.mdb"));
    QFile::remove(base + QStringLiteral("-journal"));
    try {
        dao::DBEngine().RepairDatabase(base);
    } catch (const vb::Erreur&) {
        // Refused: the engine's error.
    }
    return 0;
}
