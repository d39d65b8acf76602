// The print of a whole 2007 VAT return with every option: its four pages (the page pictures, the
// cells' texts, the specimen mark), the notice's eight pages, the stop letter with the address and
// the two pages of form 3516, 15 pages to PDF through the library's print job, against the same
// pictures, texts and outlines (recorded from one run of the job) drawn with QPainter on
// QPdfWriter directly, at the same resolution and page size. Processor time, best of the rounds.
// Prints both times and the ratio (library / QPainter, goal 2).
//   bench_tvaimpression [rounds, 5 by default]

#include "bench/echec.h"
#include "bench/mesure.h"

#include "core/fenetres/ecranfenetres.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/polices.h"
#include "print/rendu.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/impressiontva.h"
#include "vatreturn/fenetres/interfacetva.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <variant>

namespace {

const QString kMesure = QStringLiteral("impression TVA 2007 / QPainter");

// A 2007 quarter on the accounts the shipped rubric set sums.
QByteArray trimestre()
{
    // The text is plain ASCII, so its bytes agree with the windows-1252 encoding the header
    // declares.
    QByteArray d
        = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<DONNEESTVA>\n"
          "<PARAMS CREDITTVA=\"150\" DATEDEBUT=\"2007-01-01\" DATEFIN=\"2007-03-31\" DEFINITIVE=\"0\">"
          "<TRESORERIE NOM=\"SIE de Rennes\" REGIME=\"RT\"/><TIERS NOM=\"Menuiserie Durand\" "
          "ADRESSE=\"3 rue des Tanneurs\" CPVILLE=\"35000 Rennes\" INTRACOMMUNAUTAIRE=\"FR27123456789\"/>"
          "</PARAMS>\n<DONNEES>\n";
    // Tax collected (4457) is negative and deductible tax (4456) positive: 3626 + 193 = 3819
    // against 1843 + 1130 = 2973.
    const char* const lignes[]
        = { "<LIGNE COMPTE=\"445711\" TAUXTVA=\"19.6\" TYPETAUX=\"1\" MONTANT=\"-3626\"/>\n",
              "<LIGNE COMPTE=\"445712\" TAUXTVA=\"5.5\" TYPETAUX=\"2\" MONTANT=\"-193\"/>\n",
              "<LIGNE COMPTE=\"445660\" TAUXTVA=\"19.6\" TYPETAUX=\"1\" MONTANT=\"1843\"/>\n",
              "<LIGNE COMPTE=\"445620\" TAUXTVA=\"19.6\" TYPETAUX=\"1\" MONTANT=\"1130\"/>\n" };
    for (const char* l : lignes)
        d += l;
    return d + "</DONNEES>\n</DONNEESTVA>\n";
}

double processeur()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// What the job draws, in order, for the baseline to draw again.
struct Page
{
};
// Carries its own font and colour, so that it can be drawn again without replaying the selections
// that came before it. The y is the top of the text, not its baseline.
struct Texte
{
    int x, y;
    QString texte;
    QFont police;
    long couleur;
};
// Holds the picture still encoded, so the baseline pays for decoding it in each round.
struct Image
{
    QByteArray octets;
    QRect r;
};
struct Cadre
{
    QRect r;
    long crayon;
    int largeur;
    // A negative value means no fill.
    long fond;
};
// Several polylines drawn with one colour and one width.
struct Contour
{
    QList<QList<QPointF>> traces;
    long couleur;
    int largeur;
};
using Trace = std::variant<Page, Texte, Image, Cadre, Contour>;

// Red sits in the low byte and blue in the third: 0x0000FF gives red, 0xFF0000 gives blue.
QColor couleur(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont police(const print::DescriptionFonte& f)
{
    QFont p(print::FamillePolice(f.nom.isEmpty() ? QStringLiteral("Courier") : f.nom));
    // The height may come negative, so its absolute value is taken: -33 gives 33 pixels. Qt
    // refuses a pixel size of 0, hence the floor of 1.
    p.setPixelSize(std::max(1, std::abs(f.hauteur)));
    p.setBold(f.graisse >= 700);
    p.setItalic(f.italique);
    return p;
}

// Stands in front of a real surface: calls are handed on to it, and texts, frames, outlines and
// pictures are also appended to the list. The recorded run therefore still writes its PDF while
// the list fills in drawing order.
class SurfaceEnregistree : public print::SurfaceBloc
{
public:
    SurfaceEnregistree(print::SurfaceBloc& s, QList<Trace>& t)
        : m_s(s)
        , m_t(t)
    {
    }
    void selectionne(const print::DescriptionFonte& f) override
    {
        // dessine is not told the font, so the current one is kept here for the texts that follow,
        // as couleurTexte does for the colour.
        m_police = police(f);
        m_s.selectionne(f);
    }
    // Measuring leaves no mark on the page, so it is passed on without a trace.
    QSize mesure(const QString& t) const override { return m_s.mesure(t); }
    void dessine(int x, int y, const QString& t, int a, const QRect& clip) override
    {
        m_t << Texte { x, y, t, m_police, m_couleur };
        m_s.dessine(x, y, t, a, clip);
    }
    void decoupe(const QRect& z) override { m_s.decoupe(z); }
    void peint(const QRect& r, long c) override { m_s.peint(r, c); }
    void couleurTexte(long c) override
    {
        m_couleur = c;
        m_s.couleurTexte(c);
    }
    void rectangle(const QRect& r, long c, int l, long f, int d) override
    {
        m_t << Cadre { r, c, l, f };
        m_s.rectangle(r, c, l, f, d);
    }
    void ligne(const QPoint& a, const QPoint& b, long c, int l) override { m_s.ligne(a, b, c, l); }
    void contour(const QList<QList<QPointF>>& traces, long c, int l) override
    {
        m_t << Contour { traces, c, l };
        m_s.contour(traces, c, l);
    }
    bool image(const QByteArray& o, const QRect& r) override
    {
        m_t << Image { o, r };
        return m_s.image(o, r);
    }

private:
    // Neither the surface nor the list is owned; both have to outlive this object.
    print::SurfaceBloc& m_s;
    QList<Trace>& m_t;
    QFont m_police;
    long m_couleur = 0;
};

// The library's PDF device, noting what is drawn on it.
class PeripheriqueEnregistre : public print::PeripheriqueRelais
{
public:
    // Relays to a device from the same factory call as the timed rounds, so the recorded job is
    // the one that gets timed.
    explicit PeripheriqueEnregistre(QList<Trace>& t)
        : PeripheriqueRelais(print::creePeripheriquePdfQt(false))
        , m_t(t)
    {
    }
    bool debutPage() override
    {
        // Noted ahead of anything drawn on the page, since redessine opens a page at this marker
        // and draws what follows on it.
        m_t << Page {};
        return PeripheriqueRelais::debutPage();
    }
    print::SurfaceBloc* surface() override
    {
        print::SurfaceBloc* s = PeripheriqueRelais::surface();
        if (!s) return nullptr;
        // The wrapper is kept as long as the device returns the same surface. A new one at each
        // call would forget the font and colour selected earlier, and the texts would be noted
        // with the defaults.
        if (!m_enregistree || m_sous != s) m_enregistree = std::make_unique<SurfaceEnregistree>(*s, m_t);
        m_sous = s;
        return m_enregistree.get();
    }

private:
    QList<Trace>& m_t;
    print::SurfaceBloc* m_sous = nullptr;
    std::unique_ptr<SurfaceEnregistree> m_enregistree;
};

// The job the print dialog runs with every option but the definitive print.
bool imprime(vatreturn::TfrmInterfaceTVA& f, print::Peripherique& peripherique, const QString& fichier,
    const QStringList& adresse)
{
    // The recording and the timed rounds both go through this sequence, which keeps the traces
    // true to what is timed. The return page and the attached documents are drawn between debut
    // and fin, whose result tells whether the job succeeded.
    vatreturn::TravailImpression travail(peripherique);
    travail.debut(QStringLiteral("Impression de la déclaration de TVA"), fichier);
    vatreturn::PrintTVA(f, travail, true, false);
    vatreturn::PrintDocumentsJoints(travail, true, true, true, adresse);
    return travail.fin();
}

// The same drawing with QPainter on QPdfWriter.
bool redessine(const QList<Trace>& traces, const QString& fichier)
{
    QPdfWriter ecrivain(fichier);
    ecrivain.setResolution(print::ResolutionPdf);
    // With no margins the origin is the corner of the sheet, and with the resolution set above the
    // recorded coordinates are drawn without any scaling.
    ecrivain.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    ecrivain.setTitle(QStringLiteral("Impression de la déclaration de TVA"));
    QPainter p;
    bool premiere = true;
    for (const Trace& t : traces) {
        // Beginning the painter already opens the first page, so newPage serves from the second
        // marker on: 15 markers make one begin and 14 newPage. A list without a marker leaves the
        // painter inactive, and end then returns false.
        if (std::holds_alternative<Page>(t)) {
            if (premiere) {
                if (!p.begin(&ecrivain)) return false;
                premiere = false;
            } else if (!ecrivain.newPage()) {
                return false;
            }
        } else if (const auto* x = std::get_if<Texte>(&t)) {
            p.setFont(x->police);
            p.setPen(couleur(x->couleur));
            // drawText places the baseline, so the ascent is added to the recorded top: a y of 100
            // with an ascent of 30 draws at 130. The metrics are taken for the writer because the
            // ascent depends on the device.
            p.drawText(QPointF(x->x, x->y + QFontMetricsF(x->police, &ecrivain).ascent()), x->texte);
        } else if (const auto* i = std::get_if<Image>(&t)) {
            p.drawImage(i->r, QImage::fromData(i->octets));
        } else if (const auto* c = std::get_if<Cadre>(&t)) {
            // A width of 0 would be a cosmetic pen in Qt, so at least 1 is used.
            p.setPen(QPen(couleur(c->crayon), std::max(1, c->largeur)));
            p.setBrush(c->fond < 0 ? QBrush(Qt::NoBrush) : QBrush(couleur(c->fond)));
            p.drawRect(c->r);
        } else if (const auto* o = std::get_if<Contour>(&t)) {
            p.save();
            p.setPen(QPen(couleur(o->couleur), std::max(1, o->largeur)));
            p.setBrush(Qt::NoBrush);
            for (const QList<QPointF>& trace : o->traces)
                p.drawPolyline(trace.constData(), int(trace.size()));
            p.restore();
        }
    }
    // Ending the painter completes the document, so its result belongs to the success reported.
    return p.end();
}

// Counts the page objects. The character after "/Page" must not be an s, which leaves out the
// "/Pages" nodes of the tree. Latin-1 maps each byte to one character, so binary content cannot
// upset the search. An unreadable file gives 0 and fails the check on 15.
int pagesDuPdf(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return int(
        QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The 2007 library's edition, its pictures where the build placed them.
    vatreturn::ChoisitEdition(vatreturn::Edition2007());
    vatreturn::FixeDossierBibliotheque(QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
    core::installeEcranFenetres();
    forms::Pilote pilote; // a report would be answered, never waited for
    // At least one round, whatever the argument: without one, both times would stay at their
    // starting 1e300.
    const int tours = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    QTemporaryDir dir;
    const QString rubriques = QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml");
    const QString donnees = dir.filePath(QStringLiteral("DonneesTVA.xml"));
    {
        // The enclosing block closes the file, and so flushes it, before Init reads it.
        QFile f(donnees);
        if (!QFile::exists(rubriques) || !f.open(QIODevice::WriteOnly) || f.write(trimestre()) < 0)
            return vzbench::echec(kMesure, QStringLiteral("fichiers d'entrée absents"));
    }
    // The eight notice pages are looked for first, so a build without them stops here with its own
    // message instead of a wrong page count at the end.
    for (int i = 1; i <= 8; ++i)
        if (!QFile::exists(vatreturn::CheminImageTVA(
                vatreturn::Edition2007().dossierNotice, QStringLiteral("NOTCA3_%1.jpg").arg(i))))
            return vzbench::echec(kMesure, QStringLiteral("les pages de la notice ne sont pas construites"));
    // One window serves the recording and the timed rounds, so creating, filling and showing it
    // stay out of both times.
    auto& f = forms::Nouvelle<vatreturn::TfrmInterfaceTVA>();
    try {
        f.Init(donnees, rubriques, dir.filePath(QStringLiteral("Resultat.xml")));
    } catch (const std::exception& e) {
        return vzbench::echec(kMesure, QString::fromUtf8(e.what()));
    }
    f.Show();
    f.SetAccesAnnexe(true);
    const QStringList adresse { QStringLiteral("Menuiserie Durand"), QStringLiteral("3 rue des Tanneurs"),
        QString(), QStringLiteral("35000 Rennes") };
    const QString sortieMoteur = dir.filePath(QStringLiteral("moteur.pdf"));
    const QString sortieQt = dir.filePath(QStringLiteral("qt.pdf"));

    // One run noted, for the baseline's drawing.
    QList<Trace> traces;
    try {
        // This run is not timed, as noting the traces adds work the library does not do by itself.
        // The recording device is gone before the rounds start.
        PeripheriqueEnregistre enregistre(traces);
        if (!imprime(f, enregistre, sortieMoteur, adresse))
            return vzbench::echec(kMesure, QStringLiteral("le travail d'impression a échoué"));
    } catch (const std::exception& e) {
        return vzbench::echec(kMesure, QString::fromUtf8(e.what()));
    }

    double moteur = 1e300;
    double qt = 1e300;
    for (int t = 0; t < tours; ++t) {
        double debut = processeur();
        try {
            // The device is created and destroyed inside the timed span, just as redessine creates
            // and destroys its writer, so both sides pay for opening and finishing their file.
            const std::unique_ptr<print::Peripherique> pdf = print::creePeripheriquePdfQt(false);
            if (!imprime(f, *pdf, sortieMoteur, adresse))
                return vzbench::echec(kMesure, QStringLiteral("le travail d'impression a échoué"));
        } catch (const std::exception& e) {
            return vzbench::echec(kMesure, QString::fromUtf8(e.what()));
        }
        moteur = std::min(moteur, processeur() - debut);
        debut = processeur();
        if (!redessine(traces, sortieQt))
            return vzbench::echec(kMesure, QStringLiteral("QPdfWriter n'a pas écrit son document"));
        // Each side keeps its own best, so the two times of the ratio may come from different
        // rounds.
        qt = std::min(qt, processeur() - debut);
    }
    // Each round overwrites the same two files, so the counts are those of the last one.
    const int pagesMoteur = pagesDuPdf(sortieMoteur);
    const int pagesQt = pagesDuPdf(sortieQt);
    // 4 return pages, 8 of the notice, 1 letter and 2 of the form make 15. A page missing on
    // either side would make the ratio compare unequal work, so no measure is given.
    if (pagesMoteur != 15 || pagesQt != 15)
        return vzbench::echec(kMesure,
            QStringLiteral("%1 pages imprimées, %2 redessinées, 15 attendues").arg(pagesMoteur).arg(pagesQt));
    std::printf(
        "15 pages ; bibliothèque : %.3f s ; QPainter sur QPdfWriter : %.3f s (processeur, meilleur de %d)\n",
        moteur, qt, tours);
    std::printf("Documents : %lld octets et %lld octets\n",
        static_cast<long long>(QFile(sortieMoteur).size()), static_cast<long long>(QFile(sortieQt).size()));
    // The library's time is the numerator: 0.6 s against 0.4 s would give 1.5, within the goal of
    // 2.
    vzbench::mesure("impression TVA 2007 15 pages / QPainter sur QPdfWriter", moteur / qt, 2);
    forms::Unload(f);
    return 0;
}
