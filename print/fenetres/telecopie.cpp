/*
 * Draws each page of a job on an A4 grey QImage and, when the page ends, reduces it to one bit per
 * pixel for AjoutePageFax. debutPage opens the painter and the surface that drawing needs; finPage
 * closes them and hands the page over, while abandonne closes them and drops it. Measuring also
 * works with no page open, on a tiny picture of the same resolution. ImageFax and ImageAffichable
 * convert between QImage and ImageMono.
 */
#include "print/fenetres/telecopie.h"

#include "print/fax.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/surfacepeintre.h"
#include "print/imprimante.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstring>

namespace print {

namespace {
    class PeripheriqueFax : public Peripherique
    {
    public:
        explicit PeripheriqueFax(bool paysage)
            : m_largeur(paysage ? FaxHauteurA4 : FaxLargeurA4)
            , m_hauteur(paysage ? FaxLargeurA4 : FaxHauteurA4)
        {
        }
        MesuresPeripherique mesures() const override
        {
            MesuresPeripherique m;
            m.pointsParPouceX = FaxPointsParPouceX;
            m.pointsParPouceY = FaxPointsParPouceY;
            m.largeurPhysique = m.largeurImprimable = m_largeur;
            m.hauteurPhysique = m.hauteurImprimable = m_hauteur;
            return m;
        }
        bool debutDocument(const QString&, const QString&) override { return true; }
        bool debutPage() override
        {
            // A page still open is handed over first; m_page must not be replaced while the
            // painter is active on it.
            finPage();
            m_page = QImage(m_largeur, m_hauteur, QImage::Format_Grayscale8);
            // QImage keeps its resolution per metre: 204 points per inch become 8031, and 196
            // become 7717.
            m_page.setDotsPerMeterX(qRound(FaxPointsParPouceX / 0.0254));
            m_page.setDotsPerMeterY(qRound(FaxPointsParPouceY / 0.0254));
            // A new QImage holds undefined pixels until it is filled.
            m_page.fill(Qt::white);
            if (!m_peintre.begin(&m_page)) return false;
            m_surface = std::make_unique<SurfacePeintre>(m_peintre, m_page);
            return true;
        }
        void finPage() override
        {
            // This guard lets debutPage and finDocument call finPage freely: a page already ended
            // is not handed over twice.
            if (!m_peintre.isActive()) return;
            m_surface.reset();
            m_peintre.end();
            AjoutePageFax(ImageFax(m_page));
            m_page = QImage();
        }
        bool finDocument() override
        {
            finPage();
            return true;
        }
        void abandonne() override
        {
            m_surface.reset();
            if (m_peintre.isActive()) m_peintre.end();
            m_page = QImage();
        }
        void texte(int x, int y, const QString& t, const Fonte& fonte) override
        {
            if (!m_peintre.isActive()) return;
            const QFont p = PoliceFonte(fonte);
            m_peintre.setFont(p);
            m_peintre.setPen(Qt::black);
            m_peintre.drawText(x, y + QFontMetrics(p, &m_page).ascent(), t);
        }
        int largeurTexte(const QString& t, const Fonte& fonte) const override
        {
            return QFontMetrics(PoliceFonte(fonte), &m_page).horizontalAdvance(t);
        }
        SurfaceBloc* surface() override { return m_surface.get(); }
        SurfaceBloc* surfaceMesure() override
        {
            // The open page's surface serves for measuring too, so a font selected to measure
            // stays selected for the drawing that follows.
            if (m_surface) return m_surface.get();
            // A page's resolution and format, to measure on before any page is drawn.
            if (m_mesure.isNull()) {
                m_mesure = QImage(1, 1, QImage::Format_Grayscale8);
                m_mesure.setDotsPerMeterX(qRound(FaxPointsParPouceX / 0.0254));
                m_mesure.setDotsPerMeterY(qRound(FaxPointsParPouceY / 0.0254));
                // m_peintreMesure is never begun: this surface is for measuring, not for drawing.
                m_mesureur = std::make_unique<SurfacePeintre>(m_peintreMesure, m_mesure);
            }
            return m_mesureur.get();
        }

    private:
        int m_largeur, m_hauteur;
        // Declaration order counts: members are destroyed in reverse, so the surface goes before
        // its painter, and the painter before the picture it draws on.
        QImage m_page;
        QPainter m_peintre;
        std::unique_ptr<SurfacePeintre> m_surface;
        QImage m_mesure;
        QPainter m_peintreMesure;
        std::unique_ptr<SurfacePeintre> m_mesureur;
    };
} // namespace

std::unique_ptr<Peripherique> creePeripheriqueFax(bool paysage)
{
    return std::make_unique<PeripheriqueFax>(paysage);
}

ImageMono ImageFax(const QImage& image)
{
    // ThresholdDither sends each pixel to black or white without a dot pattern, so greys are lost
    // but text edges stay sharp.
    const QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    ImageMono i = ImageMono::blanche(mono.width(), mono.height());
    if (i.estVide()) return i;
    // The colour of bit 1 depends on the conversion's colour table.
    const QList<QRgb> couleurs = mono.colorTable();
    const bool unEstBlanc = couleurs.size() < 2 || qGray(couleurs.at(1)) >= qGray(couleurs.at(0));
    const int octets = (mono.width() + 7) / 8;
    for (int y = 0; y < mono.height(); ++y) {
        // Lines are copied one by one because QImage pads its own to four bytes, which need not
        // match octetsParLigne.
        char* ligne = i.bits.data() + qsizetype(y) * i.octetsParLigne;
        std::memcpy(ligne, mono.constScanLine(y), static_cast<size_t>(octets));
        // Inverting also flips the padding bits, so they are set afterwards: at a width of 10,
        // reste is 2 and 0xFF >> 2 sets the last six bits of the second byte.
        if (!unEstBlanc)
            for (int k = 0; k < octets; ++k) ligne[k] = static_cast<char>(~ligne[k]);
        // Bits past the width stay white.
        if (const int reste = mono.width() % 8)
            ligne[octets - 1] = static_cast<char>(ligne[octets - 1] | (0xFF >> reste));
    }
    return i;
}

QImage ImageAffichable(const ImageMono& image)
{
    QImage q(image.largeur, image.hauteur, QImage::Format_Mono);
    if (q.isNull()) return q;
    // Entry 0 black and entry 1 white match the bits of ImageMono, so the lines are copied without
    // inversion.
    q.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    const int octets = (image.largeur + 7) / 8;
    for (int y = 0; y < image.hauteur; ++y)
        std::memcpy(q.scanLine(y), image.bits.constData() + qsizetype(y) * image.octetsParLigne, static_cast<size_t>(octets));
    return q;
}

} // namespace print
