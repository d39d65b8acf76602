// Profile (INI) files: any bytes are read as one, every section and key listed and read, and a
// key written back; nothing raises.

#include "commun.h"

#include "platform/win/profil.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("entree.ini"));
    QString sections;
    win::GetPrivateProfileString({}, {}, {}, sections, 4096, fichier);
    for (const QString& section : sections.split(QChar(0), Qt::SkipEmptyParts)) {
        QString cles;
        win::GetPrivateProfileString(section, {}, {}, cles, 4096, fichier);
        for (const QString& cle : cles.split(QChar(0), Qt::SkipEmptyParts)) {
            QString valeur;
            win::GetPrivateProfileString(section, cle, QStringLiteral("?"), valeur, 256, fichier);
        }
    }
    win::WritePrivateProfileString(
        QStringLiteral("Vurezo"), QStringLiteral("Cle"), QStringLiteral("valeur"), fichier);
    QString relu;
    win::GetPrivateProfileString(QStringLiteral("Vurezo"), QStringLiteral("Cle"), {}, relu, 256, fichier);
    return 0;
}
