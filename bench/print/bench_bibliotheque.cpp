// Archiving into an edition library against copying the same page file, in the same run: a
// page file of 20,000 pages (the ledger's size) stored by ArchiveDansBibliotheque into a new
// library, and into that library again, against QFile::copy of that file flushed to the disk.
// Five rounds of the three in turn, the best of each: the machine's load meets all alike. Run on
// demand: bench_bibliotheque

#include "bench/mesure.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "platform/vb/convention.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/bibliotheque.h"
#include "print/fichierpages.h"
#include "print/rendu.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// 20,000 pages; 500 in a run on small sizes.
const int Pages = vzbench::taille(20000, 500);
constexpr int BlocsParPage = 50;

// The bytes this process has sent to the disk so far (/proc/self/io "write_bytes": a page counts
// once each time it is made dirty, so a blank overwritten before it reached the disk counts once).
long long octetsVersDisque()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("write_bytes:")) return l.mid(12).trimmed().toLongLong();
    return -1;
}

double ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dossier;
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    const QString pages = dossier.filePath(QStringLiteral("ED1.tmp"));
    {
        print::FichierPages f(pages);
        for (int p = 0; p < Pages; ++p) {
            f.nouvellePage();
            for (int b = 0; b < BlocsParPage; ++b) {
                QByteArray valeurs;
                print::AjouteValeurEnregistree(valeurs, QStringLiteral("Ligne %1.%2 ..... 1 234,56").arg(p).arg(b));
                f.ecrit(print::EnregistrementBloc(1, b * 20, false, -1, -1, valeurs));
            }
            f.finPage(QRect(0, 0, 700, 1000));
        }
        f.ferme();
    }
    const qint64 taille = QFile(pages).size();
    // The page file on the disk before anything is timed: its own write-back does not fall on
    // whichever measure comes first.
    {
        QFile ecrit(pages);
        if (!ecrit.open(QIODevice::ReadWrite) || fsync(ecrit.handle()) != 0) return 1;
    }

    print::ParametrageArchive p;
    p.type = QStringLiteral("GDLIVRE");
    p.numero = 1;
    p.nom = QStringLiteral("Standard");
    p.version = QStringLiteral("0");
    p.donnees = QByteArray(4096, 'm');
    print::EditionArchivee e;
    e.titre = QStringLiteral("Grand livre");
    double copie = 1e300, nouvelle = 1e300, existante = 1e300;
    long long disqueCopie = 0, disqueNouvelle = 0;
    for (int tour = 0; tour < 5; ++tour) {
        // The baseline is a durable copy, as the library's write is: the copy is flushed to the disk.
        const QString copieFaite = dossier.filePath(QStringLiteral("copie%1.tmp").arg(tour));
        const long long avantCopie = octetsVersDisque();
        double t0 = ms();
        if (!QFile::copy(pages, copieFaite)) return 1;
        {
            QFile copieEcrite(copieFaite);
            if (!copieEcrite.open(QIODevice::ReadWrite) || fsync(copieEcrite.handle()) != 0) return 1;
        }
        copie = std::min(copie, ms() - t0);
        disqueCopie = octetsVersDisque() - avantCopie;
        QFile::remove(copieFaite);

        const QString bibliotheque
            = win::cheminWindows(dossier.filePath(QStringLiteral("SauveEdt%1.Fae").arg(tour)));
        const auto archive = [&](int numero) {
            const double debut = ms();
            if (print::ArchiveDansBibliotheque(bibliotheque, p, e, win::cheminWindows(pages)) != numero) return -1.0;
            return ms() - debut;
        };
        // Into a new library (created with its tables), then into that library once it holds one.
        const long long avantArchive = octetsVersDisque();
        const double dansNouvelle = archive(1);
        disqueNouvelle = octetsVersDisque() - avantArchive;
        const double dansExistante = archive(2);
        if (dansNouvelle < 0 || dansExistante < 0) return 1;
        nouvelle = std::min(nouvelle, dansNouvelle);
        existante = std::min(existante, dansExistante);
        QFile::remove(win::cheminLinux(bibliotheque));
    }
    std::printf("page file %lld bytes (%d pages): copy %.0f ms, archive into a new library %.0f ms (ratio %.2f), "
                "into the same library again %.0f ms (ratio %.2f) (goal 2)\n",
        static_cast<long long>(taille), Pages, copie, nouvelle, nouvelle / copie, existante, existante / copie);
    // The library's pages reach the disk once: about the copy's bytes, not twice them.
    std::printf("bytes sent to the disk: copy %lld, archive into a new library %lld (ratio %.2f)\n", disqueCopie,
        disqueNouvelle, double(disqueNouvelle) / double(disqueCopie));
    vzbench::mesure("archivage dans une bibliothèque neuve", nouvelle / copie, 2.0);
    vzbench::mesure("archivage dans la même bibliothèque", existante / copie, 2.0);
    vzbench::mesureIndicative("octets écrits sur le disque", double(disqueNouvelle) / double(disqueCopie));
    return 0;
}
