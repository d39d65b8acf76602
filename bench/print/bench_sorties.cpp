// The general ledger of bench_grandlivre on two other outputs against the same ledger to PDF, in the
// same run: the raw text printer writing into its file sink (a queue "fichier:<path>", the
// sequences of a dot-matrix printer: 10 characters an inch, 17 condensed), and the edition export written as comma-separated
// text. Each output runs the same script over the same entries; processor time, the best of three
// rounds of each. Run on demand (offscreen): QT_QPA_PLATFORM=offscreen bench_sorties [lines]
// (100,000 by default; 1000000 for the ledger of the goals).

#include "bench/mesure.h"
#include "bench/print/grandlivre.h"
#include "core/ecranscript.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/ini.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/exportedition.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

using namespace vzbench::grandlivre;

// Qt's devices, with a PDF page standing for the raw printer "Texte": an A4 page measured as the
// PDF output's, so that both lay out the same pages.
class FabriqueBanc : public print::FabriquePeripheriquesQt
{
public:
    std::unique_ptr<print::Peripherique> cree(const print::DemandePeripherique& d) override
    {
        if (d.genre == print::GenreSortie::Imprimante && d.imprimante == QLatin1String("Texte"))
            return print::creePeripheriquePdf(d.paysage);
        return FabriquePeripheriquesQt::cree(d);
    }
};

double pdf(const QString& fichier, int lignes)
{
    FabriqueBanc fabrique;
    return Imprime(QStringLiteral("P"), lignes, fabrique,
        [&fichier](print::Etat&, print::TravailImpression& t, Services&) { t.FichierPDF = fichier; });
}

double brut(const QString& fichier, int lignes)
{
    FabriqueBanc fabrique;
    return Imprime(QStringLiteral("R"), lignes, fabrique, [&fichier](print::Etat& e, print::TravailImpression&, Services&) {
        e.Courante = { QStringLiteral("Texte"), QStringLiteral("Generic"), QStringLiteral("fichier:") + fichier };
    });
}

double export_(const QString& fichier, int lignes)
{
    FabriqueBanc fabrique;
    return Imprime(QStringLiteral("X"), lignes, fabrique, [&fichier](print::Etat&, print::TravailImpression&, Services& s) {
        s.fichierExport = fichier;
        print::DebutExportEdition(print::ExportTexte);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int lignes = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    QTemporaryDir dossier;
    dossier.setAutoRemove(qEnvironmentVariableIsEmpty("VZ_BANC_GARDE"));
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    core::environnement().FichierSeqTexte = win::cheminWindows(dossier.filePath(QStringLiteral("SeqTexte.ini")));
    for (const auto& [cle, valeur] : { std::pair { "Lpi", "6" }, { "Cpi1", "17" }, { "Cpi2", "10" }, { "Cpi3", "5" },
             { "DEdit", "27 40 115 49 48 72" }, { "FEdit", "27 69" }, { "Font1", "15" }, { "Font2", "18" },
             { "Font3", "14" }, { "Eject", "12" }, { "LPage", "66" } })
        core::EcritProfil(QStringLiteral("Texte"), QString::fromLatin1(cle), QString::fromLatin1(valeur),
            core::environnement().FichierSeqTexte);
    dao::Database db = dao::DBEngine().CreateDatabase(dossier.filePath(QStringLiteral("bench.mdb")));
    Remplit(db, lignes, 20000);
    core::base().DbDossier = db;
    const QString fichierPdf = dossier.filePath(QStringLiteral("grandlivre.pdf"));
    const QString fichierBrut = dossier.filePath(QStringLiteral("grandlivre.prn"));
    const QString fichierTexte = dossier.filePath(QStringLiteral("grandlivre.txt"));

    // One round of each, in turn, three times (once for a long ledger): the machine's load meets
    // all three alike.
    double tPdf = 1e300, tBrut = 1e300, tTexte = 1e300;
    for (int tour = 0; tour < (lignes > 200000 ? 1 : 3); ++tour) {
        tPdf = std::min(tPdf, pdf(fichierPdf, lignes));
        tBrut = std::min(tBrut, brut(fichierBrut, lignes));
        tTexte = std::min(tTexte, export_(fichierTexte, lignes));
    }
    const auto taille = [](const QString& f) { return static_cast<long long>(QFile(f).size()); };
    // Each output holds the ledger's last entry: none stopped early.
    const auto contient = [](const QString& f, const QByteArray& texte) {
        QFile lu(f);
        return lu.open(QIODevice::ReadOnly) && lu.readAll().contains(texte);
    };
    const QByteArray derniere = QStringLiteral("Facture %1").arg(lignes - 1).toLatin1();
    if (taille(fichierPdf) == 0 || !contient(fichierBrut, derniere)
        || !contient(fichierTexte, '"' + derniere + '"')) {
        std::printf("an output is incomplete: PDF %lld, raw %lld, text %lld bytes (in %s)\n", taille(fichierPdf),
            taille(fichierBrut), taille(fichierTexte), qPrintable(dossier.path()));
        return 1;
    }
    std::printf("Grand livre de %d lignes   PDF %9.0f ms (%lld octets)\n", lignes, tPdf, taille(fichierPdf));
    std::printf("  imprimante texte (fichier) %9.0f ms (%lld octets)   rapport %5.2f (cible <= 1.0)\n", tBrut,
        taille(fichierBrut), tBrut / tPdf);
    std::printf("  export texte séparé         %9.0f ms (%lld octets)   rapport %5.2f (cible <= 1.5)\n", tTexte,
        taille(fichierTexte), tTexte / tPdf);
    vzbench::mesure("imprimante texte (fichier) contre PDF", tBrut / tPdf, 1.0);
    vzbench::mesure("export texte séparé contre PDF", tTexte / tPdf, 1.5);
    // The export writes its pages as they come: the whole run's peak stays that of the ledger's
    // data, whatever its number of lines.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("  mémoire maximale du processus %ld Ko\n", usage.ru_maxrss);
    core::base().DbDossier = dao::Database();
    return 0;
}
