/*
 * Draws texts, shapes, pictures and bar codes through a QPainter that it refers to but does not
 * own, so the painter and its device must outlive it. A text takes three settings: selectionne
 * gives the font that mesure and dessine share, couleurTexte the pen, and decoupe a zone that
 * holds until the next decoupe. Shapes save and restore the painter's state, which leaves the font
 * and pen of the texts as they were. Pictures and bar codes become a QImage first, then are
 * stretched to their rectangle.
 */
#include "print/fenetres/surfacepeintre.h"

#include "print/fenetres/polices.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <cmath>
#include <memory>
#include <zint.h>

namespace print {

SurfacePeintre::SurfacePeintre(QPainter& peintre, QPaintDevice& support)
    : m_peintre(peintre)
    , m_support(support)
{
}

QColor SurfacePeintre::couleur(long rgb)
{
    // Red sits in the low byte, the reverse of a QRgb: 255 is pure red and 16711680 pure blue.
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void SurfacePeintre::selectionne(const DescriptionFonte& f)
{
    if (m_choisie && f == m_description) return; // the device already uses that font
    // Without this flag, a first request equal to a default-built description would return early
    // with m_police still the default QFont.
    m_choisie = true;
    m_description = f;
    QFont p(FamillePolice(f.nom.isEmpty() ? QStringLiteral("Courier") : f.nom));
    // The sign is dropped, so -13 and 13 both give 13 pixels; 0 becomes 1 because QFont refuses a
    // pixel size below 1.
    p.setPixelSize(std::max(1, std::abs(f.hauteur)));
    p.setBold(f.graisse >= 700);
    p.setItalic(f.italique);
    p.setUnderline(f.souligne);
    p.setStrikeOut(f.barre);
    p.setHintingPreference(PreferenceLissage);
    m_police = QFont(p, &m_support);
}

QSize SurfacePeintre::mesure(const QString& texte) const
{
    if (texte.isEmpty()) return QSize(0, 0);
    const QFontMetricsF m(m_police, &m_support);
    return QSize(int(std::ceil(m.horizontalAdvance(texte))), int(std::ceil(m.height())));
}

void SurfacePeintre::dessine(int x, int y, const QString& texte, int alignement, const QRect& clip)
{
    if (texte.isEmpty()) return;
    const QFontMetricsF m(m_police, &m_support);
    const double largeur = m.horizontalAdvance(texte);
    // x is the right edge for 2, the centre for 1 and the left edge otherwise: with x at 100 and a
    // width of 30, the text starts at 70, 85 or 100.
    const double gauche = alignement == 2 ? x - largeur : alignement == 1 ? x - largeur / 2 : x;
    if (m_peintre.font() != m_police) m_peintre.setFont(m_police);
    if (m_peintre.pen() != QPen(m_texte)) m_peintre.setPen(m_texte);
    const QPointF origine(gauche, y + m.ascent());
    if (gauche >= clip.left() && gauche + largeur <= clip.left() + clip.width() && y >= clip.top()
        && y + m.ascent() <= clip.top() + clip.height()) {
        // Most texts fit their control, but for the descenders of a font as tall as the line:
        // they get no clip of their own (the zone's, if any, still holds), which spares the PDF
        // engine a saved and restored graphics state for every value.
        m_peintre.drawText(origine, texte);
        return;
    }
    m_peintre.save();
    // setClipRect replaces the current clip, so the zone has to be intersected by hand; restore
    // then brings the zone's own clip back.
    m_peintre.setClipRect(m_zone.isEmpty() ? clip : clip.intersected(m_zone));
    m_peintre.drawText(origine, texte);
    m_peintre.restore();
}

void SurfacePeintre::decoupe(const QRect& zone)
{
    m_zone = zone;
    if (zone.isEmpty())
        m_peintre.setClipping(false);
    else
        m_peintre.setClipRect(zone);
}

void SurfacePeintre::peint(const QRect& r, long c) { m_peintre.fillRect(r, couleur(c)); }

void SurfacePeintre::couleurTexte(long c) { m_texte = couleur(c); }

void SurfacePeintre::rectangle(const QRect& r, long crayon, int largeur, long fond, int diametre)
{
    m_peintre.save();
    QPen pen(couleur(crayon));
    // Qt takes a width of 0 as a cosmetic pen, one device pixel whatever the scale, hence the
    // floor of 1.
    pen.setWidth(std::max(1, largeur));
    pen.setJoinStyle(Qt::MiterJoin);
    m_peintre.setPen(pen);
    // -1 means no fill and must be tested before couleur, which would turn it into white.
    m_peintre.setBrush(fond == -1 ? QBrush(Qt::NoBrush) : QBrush(couleur(fond)));
    if (diametre > 0)
        m_peintre.drawRoundedRect(r, diametre / 2.0, diametre / 2.0);
    else
        m_peintre.drawRect(r);
    m_peintre.restore();
}

void SurfacePeintre::ligne(const QPoint& a, const QPoint& b, long c, int largeur)
{
    m_peintre.save();
    QPen pen(couleur(c));
    pen.setWidth(std::max(1, largeur));
    m_peintre.setPen(pen);
    m_peintre.drawLine(a, b);
    m_peintre.restore();
}

void SurfacePeintre::contour(const QList<QList<QPointF>>& traces, long c, int largeur)
{
    m_peintre.save();
    QPen pen(couleur(c));
    pen.setWidth(std::max(1, largeur));
    m_peintre.setPen(pen);
    m_peintre.setBrush(Qt::NoBrush);
    for (const QList<QPointF>& trace : traces) m_peintre.drawPolyline(trace.constData(), int(trace.size()));
    m_peintre.restore();
}

bool SurfacePeintre::image(const QByteArray& octets, const QRect& r)
{
    const QImage i = QImage::fromData(octets);
    if (i.isNull()) return false; // a format Qt cannot read (WMF, EMF) draws nothing
    m_peintre.drawImage(r, i);
    return true;
}

bool SurfacePeintre::imageMonochrome(const QByteArray& octets, const QRect& r)
{
    const QImage i = QImage::fromData(octets);
    if (i.isNull()) return false;
    m_peintre.drawImage(r, ImageMonochrome(i));
    return true;
}

QImage ImageMonochrome(const QImage& image)
{
    QImage m = image.convertToFormat(QImage::Format_ARGB32);
    // A picture has few colours next to its pixels: each is looked up once.
    QHash<QRgb, QRgb> faites;
    for (int y = 0; y < m.height(); ++y) {
        QRgb* ligne = reinterpret_cast<QRgb*>(m.scanLine(y));
        for (int x = 0; x < m.width(); ++x) {
            // The key is made opaque so that pixels of one colour share an entry whatever their
            // alpha: 0x80FF0000 is looked up as 0xFFFF0000, and gets its 0x80 back when it is
            // stored.
            const QRgb p = ligne[x] | 0xFF000000u;
            auto f = faites.constFind(p);
            if (f == faites.constEnd()) {
                // RGB longs are r + 256 g + 65536 b.
                const long c = CouleurImageMonochrome(long(qRed(p)) | long(qGreen(p)) << 8 | long(qBlue(p)) << 16);
                f = faites.insert(p, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
            }
            ligne[x] = (*f & 0x00FFFFFFu) | (ligne[x] & 0xFF000000u);
        }
    }
    return m;
}

QImage ImageCodeBarre(int symbologie, int orientation, bool texte, const QString& valeur)
{
    // The designer's list: Code 39, Code 128, Code-128(A), Code-128(B), EAN-13, EAN-8, UPC-A,
    // 2 parmi 5 entrelacé, EAN128(A).
    static const int kSymboles[] = { BARCODE_CODE39, BARCODE_CODE128, BARCODE_CODE128, BARCODE_CODE128B, BARCODE_EANX,
        BARCODE_EANX, BARCODE_UPCA, BARCODE_C25INTER, BARCODE_GS1_128 };
    // The range check must come before kSymboles is indexed. EAN-13 and EAN-8 share BARCODE_EANX,
    // where libzint chooses by the number of digits.
    if (symbologie < 0 || symbologie > 8 || valeur.isEmpty()) return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
    if (!z) return {};
    z->symbology = kSymboles[symbologie];
    z->show_hrt = texte ? 1 : 0;
    z->input_mode = symbologie == 8 ? GS1_MODE : UNICODE_MODE;
    QByteArray donnees = valeur.toUtf8();
    if (symbologie == 8 && !donnees.startsWith('[')) donnees.prepend("[01]"); // an application identifier
    const int angle = (orientation & 3) * 90;
    // Codes below ZINT_ERROR are warnings, which still leave a bitmap to use.
    if (ZBarcode_Encode_and_Buffer(z.get(), reinterpret_cast<const unsigned char*>(donnees.constData()),
            int(donnees.size()), angle)
        >= ZINT_ERROR)
        return {};
    // The line length is given because QImage would otherwise expect lines padded to four bytes: a
    // width of 101 makes 303 bytes here, not 304.
    const QImage image(z->bitmap, z->bitmap_width, z->bitmap_height, z->bitmap_width * 3, QImage::Format_RGB888);
    // `image` borrows the bitmap that ZBarcode_Delete frees on return, so the caller needs a copy
    // with its own pixels.
    return image.copy();
}

bool SurfacePeintre::codeBarre(int symbologie, int orientation, bool texte, const QString& valeur, const QRect& r)
{
    if (r.isEmpty()) return false;
    const QImage image = ImageCodeBarre(symbologie, orientation, texte, valeur);
    if (image.isNull()) return false;
    m_peintre.drawImage(r, image);
    return true;
}

} // namespace print
