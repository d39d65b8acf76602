#include "platform/win/supports.h"

#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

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

    // The capacity stated for a label, -1 when none is.
    qint64 tailleDeclaree(const QString& libelle)
    {
        const QString fichier = racineMachine() + QStringLiteral("/supports.ini");
        if (!QFileInfo::exists(fichier)) return -1;
        QString valeur;
        GetPrivateProfileString(libelle, QStringLiteral("Taille"), QString(), valeur, 64, fichier);
        bool lu = false;
        const qint64 taille = valeur.trimmed().toLongLong(&lu);
        return lu && taille > 0 ? taille : -1;
    }
} // namespace

QList<SupportAmovible> supportsAmovibles()
{
    QList<SupportAmovible> supports;
    for (const QString& racine : racines()) {
        const auto dossiers = QDir(racine).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& d : dossiers)
            supports.append({ d.fileName(), d.absoluteFilePath(), tailleDeclaree(d.fileName()) });
    }
    return supports;
}

void definitRacinesSupports(const QStringList& racines)
{
    QMutexLocker verrou(&g_garde);
    g_racines = racines;
}

std::optional<SupportAmovible> supportDe(const QString& chemin)
{
    if (chemin.trimmed().isEmpty()) return std::nullopt;
    const QString linux = QDir::cleanPath(cheminLinux(chemin.trimmed())) + u'/';
    for (const SupportAmovible& s : supportsAmovibles())
        if (linux.startsWith(QDir::cleanPath(s.dossier) + u'/')) return s;
    return std::nullopt;
}

namespace {
    // The root of media and the label a path lies under; empty when none.
    std::pair<QString, QString> placeSupport(const QString& chemin)
    {
        if (chemin.trimmed().isEmpty()) return {};
        const QString linux = QDir::cleanPath(cheminLinux(chemin.trimmed()));
        for (const QString& racine : racines()) {
            const QString r = QDir::cleanPath(racine) + u'/';
            if (!linux.startsWith(r)) continue;
            const QString libelle = linux.mid(r.size()).section(u'/', 0, 0);
            if (!libelle.isEmpty()) return { r, libelle };
        }
        return {};
    }
} // namespace

QString libelleSupport(const QString& chemin)
{
    return placeSupport(chemin).second;
}

QString dossierSupport(const QString& chemin)
{
    const auto [racine, libelle] = placeSupport(chemin);
    return libelle.isEmpty() ? QString() : racine + libelle;
}

bool espaceSupport(const SupportAmovible& support, std::uint64_t& libres, std::uint64_t& total)
{
    if (!QFileInfo(support.dossier).isDir()) return false;
    if (support.taille > 0) {
        qint64 occupe = 0;
        QDirIterator it(
            support.dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            occupe += it.nextFileInfo().size();
        total = static_cast<std::uint64_t>(support.taille);
        libres = static_cast<std::uint64_t>(qMax<qint64>(0, support.taille - occupe));
        return true;
    }
    const QStorageInfo info(support.dossier);
    if (!info.isValid()) return false;
    libres = static_cast<std::uint64_t>(info.bytesAvailable());
    total = static_cast<std::uint64_t>(info.bytesTotal());
    return true;
}

} // namespace win
