#pragma once
// What a folder holds, to show that a run left it untouched: every file and folder under it with
// its bytes and its modification time (to the nanosecond), and the differences between two such
// pictures, named by their paths.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace vztest {

struct EtatFichier
{
    QByteArray empreinte; // of the bytes; empty for a folder
    qint64 modification = 0; // nanoseconds since the epoch
    bool operator==(const EtatFichier&) const = default;
};
using Instantane = QMap<QString, EtatFichier>;

inline Instantane instantane(const QString& dossier)
{
    Instantane resultat;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    const auto etat = [](const QString& chemin, bool estDossier) {
        EtatFichier e;
        std::error_code erreur;
        const auto moment = std::filesystem::last_write_time(chemin.toStdString(), erreur);
        if (!erreur)
            e.modification
                = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
        if (!estDossier) {
            QFile f(chemin);
            if (f.open(QIODevice::ReadOnly))
                e.empreinte = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        }
        return e;
    };
    resultat.insert(QStringLiteral("."), etat(dossier, true));
    while (it.hasNext()) {
        const QString chemin = it.next();
        resultat.insert(QDir(dossier).relativeFilePath(chemin), etat(chemin, it.fileInfo().isDir()));
    }
    return resultat;
}

// The paths added, removed, rewritten or touched between the two pictures.
inline QStringList differences(const Instantane& avant, const Instantane& apres)
{
    QStringList d;
    for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
        if (!apres.contains(it.key()))
            d << QStringLiteral("- ") + it.key();
        else if (apres.value(it.key()).empreinte != it.value().empreinte)
            d << QStringLiteral("octets ") + it.key();
        else if (apres.value(it.key()).modification != it.value().modification)
            d << QStringLiteral("date ") + it.key();
    }
    for (auto it = apres.cbegin(); it != apres.cend(); ++it)
        if (!avant.contains(it.key())) d << QStringLiteral("+ ") + it.key();
    return d;
}

// A copy of a folder and everything under it.
inline bool copieDossier(const QString& source, const QString& destination)
{
    std::error_code erreur;
    std::filesystem::copy(source.toStdString(), destination.toStdString(),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, erreur);
    return !erreur;
}

} // namespace vztest
