#include "platform/win/supports.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace win {

namespace {
    QMutex g_garde;
    QStringList g_racines;

    QString utilisateur()
    {
        const QString nom = qEnvironmentVariable("USER");
        return nom.isEmpty() ? QDir::home().dirName() : nom;
    }

    QStringList racines()
    {
        {
            QMutexLocker verrou(&g_garde);
            if (!g_racines.isEmpty()) return g_racines;
        }
        const QString reglage = qEnvironmentVariable("VZ_SUPPORTS");
        if (!reglage.isEmpty()) return reglage.split(u':', Qt::SkipEmptyParts);
        const QString nom = utilisateur();
        if (nom.isEmpty() || nom.contains(u'/')) return {};
        return { QStringLiteral("/media/") + nom, QStringLiteral("/run/media/") + nom };
    }
} // namespace

QList<SupportAmovible> supportsAmovibles()
{
    QList<SupportAmovible> supports;
    for (const QString& racine : racines()) {
        const auto dossiers = QDir(racine).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& d : dossiers)
            supports.append({ d.fileName(), d.absoluteFilePath() });
    }
    return supports;
}

void definitRacinesSupports(const QStringList& racines)
{
    QMutexLocker verrou(&g_garde);
    g_racines = racines;
}

} // namespace win
