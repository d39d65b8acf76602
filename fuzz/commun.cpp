#include "commun.h"

#include "platform/vb/convention.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>

namespace fuzz {

namespace {
    QTemporaryDir& dossier()
    {
        static QTemporaryDir d;
        return d;
    }
}

void prepare()
{
    static const bool fait = [] {
        setenv("TZ", "Europe/Paris", 1);
        vb::reinitialiseConvention();
        // A machine root of its own, as the replays are given: a fuzzing run never writes the user's.
        if (dossier().isValid() && qEnvironmentVariableIsEmpty("VZ_MACHINE"))
            qputenv("VZ_MACHINE", QFile::encodeName(dossier().filePath(QStringLiteral("machine"))));
        return dossier().isValid();
    }();
    (void)fait;
}

QString ecritEntree(const uint8_t* data, size_t size, const QString& nom)
{
    const QString chemin = dossier().filePath(nom);
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return chemin;
}

} // namespace fuzz
