// Page files of restored archives: any bytes counted and read page by page as the replay reads
// them, every page ending within the file and the walk always moving forward.

#include "commun.h"

#include "print/fichierpages.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    QFile f(fuzz::ecritEntree(data, size, QStringLiteral("ED.tmp")));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The count a direct output takes first never exceeds the headers the file can hold.
    const int pages = print::FichierPages::comptePages(f);
    if (pages < 0 || qint64(pages) * print::TailleEntetePage > f.size()) std::abort();
    qint64 position = 1;
    while (position > 0) {
        qint64 suivante = 0;
        QRect boite;
        QList<print::BlocPage> blocs;
        if (!print::FichierPages::lisPage(f, position, suivante, boite, blocs)) break;
        qint64 octets = 0;
        for (const print::BlocPage& b : blocs) octets += b.valeurs.size();
        if (octets > f.size()) std::abort();
        if (suivante != 0 && suivante <= position) std::abort();
        position = suivante;
    }
    return 0;
}
