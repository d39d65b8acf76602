/*
 * Draws the engine's blocks into a PDF through the program's own writer. The surface receives
 * positions in device units and multiplies them by m_k to give the writer points, while text
 * widths come from the standard faces' metrics. The device at the end owns both writer and
 * surface, opens the file at the document's start and hands out the drawing surface only while a
 * page is open. Font and text colour are state kept on the surface between calls, so they must be
 * set before the text they apply to.
 */
#include "print/fenetres/surfacepdf.h"

#include "print/fenetres/peripheriques.h"
#include "print/fenetres/surfacepeintre.h"
#include "print/modele.h"

#include <QCryptographicHash>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <cmath>

namespace print {

namespace {

    // The samples of a picture as the writer takes them: RGB, rows packed, transparency laid on
    // the white of the page.
    QByteArray echantillons(const QImage& source)
    {
        QImage image = source;
        if (image.hasAlphaChannel()) {
            QImage fond(image.size(), QImage::Format_RGB32);
            fond.fill(Qt::white);
            QPainter p(&fond);
            p.drawImage(0, 0, image);
            p.end();
            image = fond;
        }
        image = image.convertToFormat(QImage::Format_RGB888);
        // QImage pads its scan lines to four bytes: a row 5 pixels wide holds 15 bytes of samples
        // in 16 bytes of memory. Rows are therefore copied one by one at their packed length.
        const qsizetype ligne = qsizetype(image.width()) * 3;
        QByteArray rgb(ligne * image.height(), Qt::Uninitialized);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(rgb.data() + y * ligne, image.constScanLine(y), size_t(ligne));
        return rgb;
    }

} // namespace

SurfacePdf::SurfacePdf(EcrivainPdf& ecrivain, double pointsParPixel)
    : m_ecrivain(ecrivain)
    , m_k(pointsParPixel)
{
}

void SurfacePdf::selectionne(const DescriptionFonte& f)
{
    // m_choisie forces the first selection through: a first request equal to the default
    // description would otherwise leave the face and size at their initial values.
    if (m_choisie && f == m_description) return;
    m_choisie = true;
    m_description = f;
    m_famille = FamilleStandard(f.nom);
    m_face = FacePdf(m_famille, f.graisse >= 700, f.italique);
    // The sign of the height is dropped, and a height of 0 becomes 1 so that the text size never
    // falls to zero.
    m_pixels = std::max(1, std::abs(f.hauteur));
}

QSize SurfacePdf::mesure(const QString& texte) const
{
    if (texte.isEmpty()) return QSize(0, 0);
    // Widths are in thousandths of an em: 2500 units at 83 pixels give 207.5, returned as 208.
    const double largeur = double(LargeurTextePdf(m_face, texte)) * m_pixels / 1000;
    const double hauteur = (AscendantPdf(m_famille) + DescendantPdf(m_famille)) * m_pixels;
    // Rounding up keeps the text inside its measured box; the tiny subtraction stops
    // floating-point noise from turning an exact 208 into 209.
    return QSize(int(std::ceil(largeur - 1e-9)), int(std::ceil(hauteur - 1e-9)));
}

// Offsets are fractions of an em from the baseline, with y growing downwards. At 83 pixels the
// underline starts 6.225 units below the baseline and is 4.15 thick.
void SurfacePdf::traits(double gauche, double ligneDeBase, double largeur)
{
    // Underline and strike-out as the standard faces place them (a twentieth of an em thick).
    const double epaisseur = std::max(1.0, m_pixels / 20);
    if (m_description.souligne)
        m_ecrivain.remplit(gauche * m_k, (ligneDeBase + m_pixels * 0.075) * m_k, largeur * m_k, epaisseur * m_k, m_texte);
    if (m_description.barre)
        m_ecrivain.remplit(gauche * m_k, (ligneDeBase - m_pixels * 0.28) * m_k, largeur * m_k, epaisseur * m_k, m_texte);
}

void SurfacePdf::dessine(int x, int y, const QString& texte, int alignement, const QRect& clip)
{
    if (texte.isEmpty()) return;
    // Measured and turned into Windows-1252 in one pass, for the writer to take as they are.
    if (m_octets.size() < texte.size()) m_octets.resize(texte.size());
    // The view is taken after the resize, which may move the buffer, and is read only once
    // OctetsPdf has filled it. It covers one byte per character of the text, since the buffer may
    // be longer from an earlier call.
    const QByteArrayView octets(m_octets.constData(), texte.size());
    const double largeur = double(OctetsPdf(m_face, texte, m_octets.data())) * m_pixels / 1000;
    // x is the anchor, not always the left edge: with x at 1000 and a width of 300, the text
    // starts at 1000 for alignment 0, 850 for 1 (centred) and 700 for 2 (right).
    const double gauche = alignement == 2 ? x - largeur : alignement == 1 ? x - largeur / 2 : x;
    const double ligneDeBase = y + AscendantPdf(m_famille) * m_pixels;
    const double taille = m_pixels * m_k;
    // The edges are computed as left plus width and top plus height because QRect's right() and
    // bottom() fall one unit short of them.
    if (gauche >= clip.left() && gauche + largeur <= clip.left() + clip.width() && y >= clip.top()
        && ligneDeBase <= clip.top() + clip.height()) {
        // Most texts fit their control, but for the descenders of a face as tall as the line:
        // as on the other devices they are not clipped.
        m_ecrivain.texte(m_face, taille, gauche * m_k, ligneDeBase * m_k, octets, m_texte, largeur * m_k);
    } else {
        m_ecrivain.texteDecoupe(m_face, taille, gauche * m_k, ligneDeBase * m_k, octets, m_texte, clip.left() * m_k,
            clip.top() * m_k, clip.width() * m_k, clip.height() * m_k, largeur * m_k);
    }
    if (m_description.souligne || m_description.barre) traits(gauche, ligneDeBase, largeur);
}

void SurfacePdf::decoupe(const QRect& zone)
{
    // An empty zone lifts the clipping instead of hiding everything.
    if (zone.isEmpty())
        m_ecrivain.retireDecoupe();
    else
        m_ecrivain.decoupe(zone.left() * m_k, zone.top() * m_k, zone.width() * m_k, zone.height() * m_k);
}

void SurfacePdf::peint(const QRect& r, long couleur)
{
    m_ecrivain.remplit(r.left() * m_k, r.top() * m_k, r.width() * m_k, r.height() * m_k, couleur & 0xFFFFFF);
}

void SurfacePdf::couleurTexte(long couleur) { m_texte = couleur & 0xFFFFFF; }

void SurfacePdf::rectangle(const QRect& r, long crayon, int largeur, long fond, int diametre)
{
    // A fond of -1 means no fill and must escape the mask, which would turn it into 0xFFFFFF,
    // white. The corner diameter is halved into the radius the writer takes, 0 giving square
    // corners.
    m_ecrivain.cadre(r.left() * m_k, r.top() * m_k, r.width() * m_k, r.height() * m_k, std::max(1, largeur) * m_k,
        crayon & 0xFFFFFF, fond == -1 ? -1 : fond & 0xFFFFFF, diametre > 0 ? diametre / 2.0 * m_k : 0);
}

void SurfacePdf::ligne(const QPoint& a, const QPoint& b, long couleur, int largeur)
{
    m_ecrivain.ligne(a.x() * m_k, a.y() * m_k, b.x() * m_k, b.y() * m_k, std::max(1, largeur) * m_k, couleur & 0xFFFFFF);
}

void SurfacePdf::contour(const QList<QList<QPointF>>& traces, long couleur, int largeur)
{
    const double epaisseur = std::max(1, largeur) * m_k;
    // Each trace is an open polyline: it closes only if its last point repeats the first, and a
    // trace of fewer than two points draws nothing.
    for (const QList<QPointF>& trace : traces)
        for (qsizetype i = 1; i < trace.size(); ++i)
            m_ecrivain.ligne(trace[i - 1].x() * m_k, trace[i - 1].y() * m_k, trace[i].x() * m_k, trace[i].y() * m_k,
                epaisseur, couleur & 0xFFFFFF);
}

bool SurfacePdf::image(const QByteArray& octets, const QRect& r)
{
    return imagePdf(octets, r, false);
}

bool SurfacePdf::imageMonochrome(const QByteArray& octets, const QRect& r)
{
    return imagePdf(octets, r, true);
}

bool SurfacePdf::imagePdf(const QByteArray& octets, const QRect& r, bool monochrome)
{
    // A logo printed on every page is written into the file once (once in each of its colourings).
    QByteArray cle = QCryptographicHash::hash(octets, QCryptographicHash::Sha1);
    // The suffix keeps the monochrome samples from being taken for the coloured ones of the same
    // bytes.
    if (monochrome) cle += "N";
    // The lookup comes before decoding, so a repeated picture costs only its hash.
    if (m_ecrivain.imageConnue(cle, r.left() * m_k, r.top() * m_k, r.width() * m_k, r.height() * m_k)) return true;
    QImage i = QImage::fromData(octets);
    if (i.isNull()) return false; // a format Qt cannot read (WMF, EMF) draws nothing
    if (monochrome) i = ImageMonochrome(i);
    m_ecrivain.image(echantillons(i), i.width(), i.height(), r.left() * m_k, r.top() * m_k, r.width() * m_k,
        r.height() * m_k, cle);
    return true;
}

bool SurfacePdf::codeBarre(int symbologie, int orientation, bool texte, const QString& valeur, const QRect& r)
{
    if (r.isEmpty()) return false;
    const QImage i = ImageCodeBarre(symbologie, orientation, texte, valeur);
    if (i.isNull()) return false;
    // No key is passed, so bar codes do not take part in the reuse of pictures.
    m_ecrivain.image(echantillons(i), i.width(), i.height(), r.left() * m_k, r.top() * m_k, r.width() * m_k,
        r.height() * m_k);
    return true;
}

bool FacesStandardSuffisent(const QList<ControleModele>& controles)
{
    // One unknown face is enough to refuse the whole list; an empty list is accepted.
    for (const ControleModele& c : controles) {
        bool connue = false;
        // The faces that have a stand-in are named in ASCII, the same in Windows-1252 as in Latin-1.
        FamilleStandard(QString::fromLatin1(c.police), &connue);
        if (!connue) return false;
    }
    return true;
}

namespace {

    class PeripheriquePdfStandard : public Peripherique
    {
    public:
        explicit PeripheriquePdfStandard(bool paysage)
            : m_mise(MisePagePdf(paysage))
            , m_surface(m_ecrivain, 72.0 / ResolutionPdf)
        {
        }
        MesuresPeripherique mesures() const override { return MesuresPdf(m_mise); }
        bool debutDocument(const QString& nomDocument, const QString& fichierSortie) override
        {
            if (fichierSortie.isEmpty()) return false;
            // The last argument is the part of the name before the first " - ", or the whole name
            // when there is no such separator.
            m_ouvert = m_ecrivain.ouvre(fichierSortie, nomDocument, nomDocument.section(QStringLiteral(" - "), 0, 0));
            return m_ouvert;
        }
        bool debutPage() override
        {
            if (!m_ouvert) return false;
            const QRectF page = m_mise.fullRect(QPageLayout::Point);
            m_ecrivain.debutPage(page.width(), page.height());
            return true;
        }
        void finPage() override { m_ecrivain.finPage(); }
        bool finDocument() override
        {
            if (!m_ouvert) return false;
            // Cleared before closing, so that the document counts as finished even if ferme()
            // fails; a second call returns false.
            m_ouvert = false;
            return m_ecrivain.ferme();
        }
        void abandonne() override
        {
            m_ouvert = false;
            m_ecrivain.abandonne();
        }
        void texte(int x, int y, const QString& t, const Fonte& fonte) override
        {
            if (!m_ecrivain.pageOuverte()) return;
            selectionne(fonte);
            // The text is placed by its top left corner, and the clip is made so large that it
            // takes the unclipped path.
            m_surface.dessine(x, y, t, 0, QRect(x, y, 1 << 24, 1 << 24));
        }
        int largeurTexte(const QString& t, const Fonte& fonte) const override
        {
            selectionne(fonte);
            return m_surface.mesure(t).width();
        }
        // Null outside a page, so callers must test it; surfaceMesure() answers at any time, which
        // lets text be measured before the first page.
        SurfaceBloc* surface() override { return m_ecrivain.pageOuverte() ? &m_surface : nullptr; }
        SurfaceBloc* surfaceMesure() override { return &m_surface; }

    private:
        // A device font: its size in points at the device's resolution.
        void selectionne(const Fonte& fonte) const
        {
            DescriptionFonte d;
            d.nom = fonte.nom;
            // 10 points become 10 * 600 / 72 = 83.3, rounded to 83 units; a size of zero or less
            // is taken as 10 points.
            d.hauteur = int(std::lround((fonte.taille > 0 ? fonte.taille : 10) * ResolutionPdf / 72.0));
            d.graisse = fonte.gras ? 700 : 400;
            d.italique = fonte.italique;
            m_surface.selectionne(d);
        }

        QPageLayout m_mise;
        // Declared before the surface, which keeps a reference to it: members are built in this
        // order and destroyed in reverse.
        EcrivainPdf m_ecrivain;
        // Mutable because largeurTexte() is const yet has to select a font. That selection is
        // shared with the surface handed to callers, so they must select their own font again
        // after texte() or largeurTexte().
        mutable SurfacePdf m_surface;
        bool m_ouvert = false;
    };

} // namespace

std::unique_ptr<Peripherique> creePeripheriquePdfStandard(bool paysage)
{
    return std::make_unique<PeripheriquePdfStandard>(paysage);
}

} // namespace print
