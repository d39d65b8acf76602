// The resource package: any bytes are opened as a package, its keys and stored files read; a
// package refused or read, never a crash, a hang or gigabytes allocated.

#include "commun.h"

#include "platform/res/qorres.h"
#include "platform/win/chemins.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QString fichier = fuzz::ecritEntree(data, size, QStringLiteral("entree.ars"));
    const int h = qorres::cfg_Init(win::cheminWindows(fichier));
    if (!h) return 0;
    for (const QString& ligne : qorres::listeContenu(h)) {
        const QString nom = ligne.section(u'=', 0, 0);
        QString valeur;
        qorres::cfg_GetStr(h, nom, valeur);
        QByteArray octets;
        if (qorres::cfg_GetFileSize(h, nom) >= 0) qorres::cfg_GetBinaryData(h, nom, octets, 1 << 20);
    }
    qorres::cfg_Close(h);
    return 0;
}
