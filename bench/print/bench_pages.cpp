// The page file against Qt alone, in the same run, on the same work: 100,000 blocks of 12 text
// controls recorded into the page file then replayed into a PDF, against the same texts drawn
// with QPainter on QPdfWriter at the same places and page breaks. Run on demand (offscreen):
//   QT_QPA_PLATFORM=offscreen bench_pages

#include "bench/echec.h"
#include "bench/mesure.h"
#include "bench/print/pagespdf.h"
#include "core/etat.h"
#include "platform/vb/convention.h"
#include "platform/win/machine.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/fichierpages.h"
#include "print/pagesedition.h"
#include "print/rendu.h"
#include "print/script.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

// 100,000 blocks; 2,000 in a run on small sizes.
const int Blocs = vzbench::taille(100000, 2000);
constexpr int Controles = 12;
constexpr int HauteurBloc = 20;
constexpr int HauteurPage = 1100;

double ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long rssKo()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString valeur(int bloc, int c) { return QStringLiteral("Valeur %1.%2").arg(bloc).arg(c); }

print::ModeleEdition modele()
{
    print::ModeleEdition m;
    print::BlocModele b;
    b.nom = "Detail";
    b.hauteur = HauteurBloc;
    for (int c = 0; c < Controles; ++c) {
        print::ControleModele z;
        z.type = print::ControleLibelle;
        z.libelle = "[V" + QByteArray::number(c) + "]";
        z.gauche = 5 + c * 58;
        z.droite = z.gauche + 56;
        z.haut = 2;
        z.bas = 18;
        z.cadrage = 0;
        b.controles << qint32(m.controles.size());
        m.controles << z;
    }
    b.bords = QByteArray(Controles, ' ');
    m.blocs << b;
    return m;
}

void pdf(const QString& fichier, QPdfWriter& w)
{
    (void)fichier;
    w.setResolution(600);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF());
}

// Records then replays: the time of both.
double moteur(const QString& dossier, int blocs)
{
    print::Etat& e = print::etat();
    e.Pages = std::make_unique<print::FichierPages>(dossier + QStringLiteral("/pages.tmp"));
    e.PageCourante = print::EtatPage();
    e.PageCourante.hauteurPage = HauteurPage;
    e.PageCourante.largeurPage = 700;
    e.Travail.ModeSortie = QStringLiteral("E");
    e.EchelleSortieX = e.EchelleSortieY = 1;
    const double debut = ms();
    print::EtatPage& p = e.PageCourante;
    print::NouvellePage();
    for (int i = 0; i < blocs; ++i) {
        for (int c = 0; c < Controles; ++c)
            print::script::AffecteVariable(QStringLiteral("V%1").arg(c), vb::Variant(valeur(i, c)));
        if (p.positionY + HauteurBloc > HauteurPage) print::SautPage(true);
        print::ImprBlocDirect(0, p.colonneX, p.positionY);
    }
    print::FinPage();
    // Replayed on the program's PDF device through Qt's engine, as the baseline writes: the device
    // turns the pages, which a bare painter on the writer never did (every page drawn on the first).
    e.Travail.ModeSortie = QStringLiteral("I");
    e.DCImpression = print::creePeripheriquePdfQt(false);
    if (!e.DCImpression->debutDocument(QStringLiteral("Banc"), dossier + QStringLiteral("/moteur.pdf")))
        return -1;
    e.DocumentOuvert = true;
    e.EchelleSortieX = e.EchelleSortieY = 6.25f;
    print::RejoueEdition();
    const bool ecrit = e.DCImpression->finDocument();
    e.DocumentOuvert = false;
    e.DCImpression.reset();
    p.surface = nullptr;
    if (!ecrit) return -1;
    return ms() - debut;
}

// The same texts with QPainter, placed and broken into pages alike.
double base(const QString& dossier, int blocs)
{
    const double debut = ms();
    QPdfWriter w(dossier + QStringLiteral("/base.pdf"));
    pdf(QString(), w);
    QPainter peintre(&w);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(67);
    peintre.setFont(police);
    int y = 0;
    for (int i = 0; i < blocs; ++i) {
        if (y + HauteurBloc > HauteurPage) {
            w.newPage();
            y = 0;
        }
        for (int c = 0; c < Controles; ++c) {
            peintre.save();
            peintre.setClipRect(QRect((5 + c * 58) * 25 / 4, (y + 2) * 25 / 4, 56 * 25 / 4, 16 * 25 / 4));
            peintre.drawText((5 + c * 58) * 25 / 4, (y + 2) * 25 / 4 + 60, valeur(i, c));
            peintre.restore();
        }
        y += HauteurBloc;
    }
    peintre.end();
    return ms() - debut;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    win::definitRacineMachine(dossier.path());
    vb::reinitialiseConvention();
    print::script::InitScript();
    print::ChargeModeleEdition(modele());
    vzbench::Controles controles;
    for (const int n : { Blocs / 5, Blocs }) {
        const long avant = rssKo();
        const double m = moteur(dossier.path(), n);
        const long apres = rssKo();
        const double b = base(dossier.path(), n);
        // Both files hold the same pages, broken alike.
        const qsizetype pagesMoteur = vzbench::pagesPdf(dossier.filePath(QStringLiteral("moteur.pdf")));
        const qsizetype pagesBase = vzbench::pagesPdf(dossier.filePath(QStringLiteral("base.pdf")));
        const QByteArray nom = QByteArray::number(n).append(" blocs");
        if (!controles.accord(QString::fromLatin1(nom), pagesMoteur > 0 && pagesMoteur == pagesBase,
                QStringLiteral("%1 pages par le moteur, %2 par la base").arg(pagesMoteur).arg(pagesBase)))
            continue;
        std::printf("%6d blocs de %d contrôles   moteur (enregistre + rejoue) %9.0f ms   base QPainter %9.0f ms   "
                    "rapport %5.2f (cible <= 2.0)   mémoire +%ld Ko\n",
            n, Controles, m, b, m / b, apres - avant);
        vzbench::mesure(nom.constData(), m / b, 2.0);
    }
    return controles.code();
}
