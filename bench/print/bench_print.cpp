// The print engine against its baselines, in the same run, on the same work: prints each time and
// the ratio (engine / baseline) with its target. Run on demand (offscreen):
//   QT_QPA_PLATFORM=offscreen bench_print

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/print/pagespdf.h"
#include "bench/societe_bench.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "platform/vb/convention.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/formatage.h"
#include "print/impression.h"
#include "print/page.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// The best of a few runs of each, in turns, so that the machine's load falls on both alike.
std::pair<double, double> paire(int fois, const std::function<void()>& moteur, const std::function<void()>& base)
{
    double a = 1e300, b = 1e300;
    for (int i = 0; i < fois; ++i) {
        double d = vzbench::cpuMs();
        moteur();
        a = std::min(a, vzbench::cpuMs() - d);
        d = vzbench::cpuMs();
        base();
        b = std::min(b, vzbench::cpuMs() - d);
    }
    return { a, b };
}

vzbench::Controles controles;

void ligne(const char* nom, double m, double b, double cible, bool memeTravail, const QString& pourquoi)
{
    if (!controles.accord(QString::fromUtf8(nom), memeTravail, pourquoi)) return;
    std::printf("%-40s moteur %9.2f ms   base %9.2f ms   rapport %5.2f (cible <= %.1f)\n", nom, m, b, m / b, cible);
    vzbench::mesure(nom, m / b, cible);
}

// 1,000,000 amounts and 1,000 pages; fewer in a run on small sizes.
const int Montants = vzbench::taille(1000000, 20000);

const int Pages = vzbench::taille(1000, 50);

// One line on each page: the script the engine runs for the copy.
class UneLigneParPage : public print::ServicesImpressionFenetres
{
public:
    int EvalueScript(const QString&) override
    {
        for (int p = 1; p <= Pages; ++p) {
            print::ImprimeLigne(QStringLiteral("Ligne de la page %1").arg(p));
            print::FinPageCourante();
        }
        return 0;
    }
};

void formatage()
{
    qsizetype totalMoteur = 0, totalBase = 0;
    const QString masque = QStringLiteral("#,0.00;-#,0.00");
    const QLocale locale(QLocale::French, QLocale::France);
    const auto [m, b] = paire(
        3,
        [&] {
            for (int i = 0; i < Montants; ++i) totalMoteur += print::FormateValeur(vb::Variant(i * 1.37 - 5000), masque).texteBrut().size();
        },
        [&] {
            for (int i = 0; i < Montants; ++i) totalBase += locale.toString(i * 1.37 - 5000, 'f', 2).size();
        });
    // Both sides wrote the same characters, as many times.
    ligne("FormateValeur de 1 000 000 montants", m, b, 2, totalMoteur == totalBase,
        QStringLiteral("%1 caractères formatés contre %2").arg(totalMoteur).arg(totalBase));
}

void pdf(const QTemporaryDir& dossier)
{
    print::Etat& etat = print::etatNeuf();
    print::FabriquePeripheriquesQt fabrique;
    UneLigneParPage script;
    etat.Fabrique = &fabrique;
    etat.Services = &script;
    const QString fichierMoteur = dossier.filePath(QStringLiteral("moteur.pdf"));
    const QString fichierBase = dossier.filePath(QStringLiteral("base.pdf"));
    // Each run of either side writes its file anew: a run that wrote nothing is seen.
    QList<qint64> ecritsMoteur, ecritsBase;
    const auto [m, b] = paire(
        3,
        [&] {
            QFile::remove(fichierMoteur);
            print::TravailImpression t;
            t.ModeSortie = QStringLiteral("P");
            t.FichierPDF = fichierMoteur;
            t.Titre = QStringLiteral("Banc");
            print::ImprimeEdition(t);
            ecritsMoteur.append(QFileInfo(fichierMoteur).size());
        },
        [&] {
            QFile::remove(fichierBase);
            {
            QPdfWriter w(fichierBase);
            w.setResolution(print::ResolutionPdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF());
            QPainter p(&w);
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSizeF(10);
            for (int i = 1; i <= Pages; ++i) {
                if (i > 1) w.newPage();
                p.setFont(f);
                p.drawText(0, QFontMetrics(f, &w).ascent(), QStringLiteral("Ligne de la page %1").arg(i));
            }
            }
            ecritsBase.append(QFileInfo(fichierBase).size());
        });
    print::etatNeuf();
    const qsizetype pagesMoteur = vzbench::pagesPdf(fichierMoteur), pagesBase = vzbench::pagesPdf(fichierBase);
    const auto vide = [](const QList<qint64>& tailles) { return std::count(tailles.begin(), tailles.end(), 0); };
    // The engine's own writer puts its texts as literal strings: every page's line is in its file.
    const QByteArray flux = vzbench::fluxPdf(fichierMoteur);
    int lignesMoteur = 0;
    for (int i = 1; i <= Pages; ++i)
        lignesMoteur
            += flux.contains(QByteArray(QByteArray("(Ligne de la page ") + QByteArray::number(i) + ')'));
    ligne("PDF de 1 000 pages d'une ligne", m, b, 2,
        pagesMoteur == Pages && pagesBase == Pages && vide(ecritsMoteur) == 0 && vide(ecritsBase) == 0
            && lignesMoteur == Pages,
        QStringLiteral("%1 pages par le moteur, %2 par la base, attendu %3 ; fichiers vides : %4 du moteur, "
                       "%5 de la base ; "
                       "%6 lignes dans le PDF du moteur")
            .arg(pagesMoteur)
            .arg(pagesBase)
            .arg(Pages)
            .arg(vide(ecritsMoteur))
            .arg(vide(ecritsBase))
            .arg(lignesMoteur));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir dossier;
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    core::EcranScript ecran;
    formatage();
    pdf(dossier);
    return controles.code();
}
