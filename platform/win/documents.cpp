#include "platform/win/documents.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace win {

QString dossierDocuments()
{
    const QString maison = QDir::homePath();
    const QString documents = QDir(maison).filePath(QStringLiteral("Documents"));
    // Unset in the desktop's settings, the answer is the home folder itself: ~/Documents is
    // better when it is there.
    const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (!xdg.isEmpty()) {
        QProcess p;
        p.start(xdg, { QStringLiteral("DOCUMENTS") });
        if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            const QString dossier = QDir::cleanPath(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed());
            if (!dossier.isEmpty() && QFileInfo(dossier).isDir() && dossier != QDir::cleanPath(maison)) return dossier;
        } else {
            p.kill();
            p.waitForFinished(1000);
        }
    }
    if (QFileInfo(documents).isDir()) return documents;
    return maison;
}

} // namespace win
