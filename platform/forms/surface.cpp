#include "platform/forms/surface.h"

#include <QCursor>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include "platform/forms/fenetre.h"
#include "platform/forms/interne.h"

namespace forms {

namespace {
    std::optional<QRect>& confinement()
    {
        static std::optional<QRect> r;
        return r;
    }
} // namespace

long GetSysColor(int index)
{
    return couleurVb(couleurQt(0x80000000L | (index & 0xFF)));
}

void SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
}

void ConfineSouris(QWidget* w, const QRect& r)
{
    confinement() = QRect(w->mapToGlobal(r.topLeft()), r.size());
}
void LibereSouris()
{
    confinement().reset();
}
std::optional<QRect> confinementSouris()
{
    return confinement();
}

Surface::Surface(Form* form, QWidget* cible)
    : m_form(form)
    , m_cible(cible)
{
    m_echelleX = [this] { return m_form ? m_form->echelleX() : 1.0; };
    m_echelleY = [this] { return m_form ? m_form->echelleY() : 1.0; };
    redimensionne(cible->size());
}

Surface::~Surface() = default;

void Surface::echelles(std::function<double()> x, std::function<double()> y)
{
    m_echelleX = std::move(x);
    m_echelleY = std::move(y);
}

void Surface::persistante(bool v)
{
    m_persistante = v;
}

QColor Surface::fond() const
{
    if (m_backColor != -1) return couleurQt(m_backColor);
    if (m_form) return couleurQt(m_form->BackColor());
    return m_cible->palette().color(QPalette::Window);
}

void Surface::BackColor(long v)
{
    m_backColor = v;
    Cls();
}

void Surface::redimensionne(const QSize& taille)
{
    const QSize t = taille.expandedTo(QSize(1, 1));
    if (m_image.size() == t) return;
    QImage nouvelle(t, QImage::Format_RGB32);
    nouvelle.fill(fond());
    if (!m_image.isNull()) {
        QPainter p(&nouvelle);
        p.drawImage(0, 0, m_image);
    }
    m_image = nouvelle;
}

void Surface::peintSur(QPainter& p)
{
    if (m_image.size() != m_cible->size()) redimensionne(m_cible->size());
    if (!m_persistante && m_form && !m_peinture) {
        // The window draws again what a real screen would have lost.
        m_peinture = true;
        m_image.fill(fond());
        if (!m_form->Picture().isNull()) {
            QPainter q(&m_image);
            q.drawPixmap(0, 0, m_form->Picture());
        }
        protege([this] { m_form->evtPaint(); });
        m_peinture = false;
    }
    p.drawImage(0, 0, m_image);
}

QFont Surface::Font() const
{
    return m_font ? *m_font : m_cible->font();
}

void Surface::Refresh()
{
    m_cible->update();
}

QPointF Surface::enPixels(double x, double y) const
{
    return QPointF(x * m_echelleX() / kTwips, y * m_echelleY() / kTwips);
}

QPen Surface::crayon(long couleur, int epaisseur, int style) const
{
    QPen pen(couleurQt(couleur));
    pen.setWidth(epaisseur);
    switch (style) {
    case vbDash:
        pen.setStyle(Qt::DashLine);
        break;
    case vbDot:
        pen.setStyle(Qt::DotLine);
        break;
    case vbDashDot:
        pen.setStyle(Qt::DashDotLine);
        break;
    case vbDashDotDot:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case vbInvisible:
        pen.setStyle(Qt::NoPen);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
    }
    return pen;
}

void Surface::prepare(QPainter& p) const
{
    if (m_clip) p.setClipRect(*m_clip);
    if (m_drawMode == vbXorPen)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (m_drawMode == vbInvert)
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
}

void Surface::fait(const std::function<void(QPainter&)>& dessin)
{
    if (m_image.size() != m_cible->size()) redimensionne(m_cible->size());
    {
        QPainter p(&m_image);
        dessin(p);
    }
    if (!m_peinture) m_cible->update();
}

void Surface::Cls()
{
    fait([this](QPainter& p) {
        p.fillRect(m_image.rect(), fond());
        if (m_form && !m_form->Picture().isNull()) p.drawPixmap(0, 0, m_form->Picture());
    });
    m_x = m_y = 0;
}

void Surface::PSet(double x, double y, long couleur)
{
    const QPointF pt = enPixels(x, y);
    fait([&](QPainter& p) {
        prepare(p);
        p.setPen(crayon(couleur == -1 ? m_foreColor : couleur, m_drawWidth, vbSolid));
        p.drawPoint(pt);
    });
    m_x = x;
    m_y = y;
}

void Surface::Line(double x1, double y1, double x2, double y2, long couleur, Boite boite)
{
    const long c = couleur == -1 ? m_foreColor : couleur;
    const QPointF a = enPixels(x1, y1);
    const QPointF b = enPixels(x2, y2);
    fait([&](QPainter& p) {
        prepare(p);
        p.setPen(crayon(c, m_drawWidth, m_drawStyle));
        if (boite == Boite::Non) {
            p.drawLine(a, b);
            return;
        }
        const QRectF r = QRectF(a, b).normalized();
        if (boite == Boite::BF) {
            p.fillRect(r.adjusted(0, 0, 1, 1), couleurQt(c));
            return;
        }
        if (m_fillStyle == 0) p.setBrush(couleurQt(m_fillColor));
        p.drawRect(r);
    });
    m_x = x2;
    m_y = y2;
}

void Surface::LineVers(double x2, double y2, long couleur, Boite boite)
{
    Line(m_x, m_y, x2, y2, couleur, boite);
}

void Surface::Print(const QString& texte)
{
    const QPointF pt = enPixels(m_x, m_y);
    const QFont f = Font();
    const QFontMetrics fm(f);
    fait([&](QPainter& p) {
        prepare(p);
        p.setFont(f);
        p.setPen(couleurQt(m_foreColor));
        if (!m_fontTransparent)
            p.fillRect(QRectF(pt, QSizeF(fm.horizontalAdvance(texte), fm.height())), fond());
        p.drawText(QPointF(pt.x(), pt.y() + fm.ascent()), texte);
    });
    // Like VB, the next Print starts on the next line at the left edge.
    m_x = 0;
    m_y += fm.height() * double(kTwips) / m_echelleY();
}

void Surface::PaintPicture(const QPixmap& image, double x, double y, double largeur, double hauteur)
{
    const QPointF pt = enPixels(x, y);
    // A size left out keeps the picture's own along that axis.
    QSizeF taille = image.size();
    const QPointF bout
        = enPixels(x + (largeur == kAbsent ? 0 : largeur), y + (hauteur == kAbsent ? 0 : hauteur));
    if (largeur != kAbsent) taille.setWidth(bout.x() - pt.x());
    if (hauteur != kAbsent) taille.setHeight(bout.y() - pt.y());
    fait([&](QPainter& p) {
        prepare(p);
        p.drawPixmap(QRectF(pt, taille), image, image.rect());
    });
}

double Surface::TextWidth(const QString& texte) const
{
    return QFontMetrics(Font()).horizontalAdvance(texte) * double(kTwips) / m_echelleX();
}

double Surface::TextHeight(const QString& texte) const
{
    const int lignes = std::max<qsizetype>(1, texte.count(QLatin1Char('\r')) + 1);
    return lignes * QFontMetrics(Font()).height() * double(kTwips) / m_echelleY();
}

// GDI calls ---------------------------------------------------------------------------------------

void Surface::FillRect(const QRect& r, long couleur)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.fillRect(r, couleurQt(couleur));
    });
}

void Surface::Triangle(QPoint a, QPoint b, QPoint c, long couleur)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurQt(couleur));
        const QPoint points[] = { a, b, c };
        p.drawPolygon(points, 3);
    });
}

void Surface::Rectangle(const QRect& r, long couleur, int epaisseur, int style)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.setPen(crayon(couleur, epaisseur, style));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    });
}

void Surface::Ligne(QPoint a, QPoint b, long couleur, int epaisseur, int style)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.setPen(crayon(couleur, epaisseur, style));
        p.drawLine(a, b);
    });
}

void Surface::LigneXor(QPoint a, QPoint b, long couleur, int epaisseur)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // The XOR of a solid band: an odd width keeps drawing twice exact.
        const QRect r = QRect(a, b).normalized();
        if (a.x() == b.x())
            p.fillRect(QRect(a.x(), r.top(), epaisseur, r.height() + 1), couleurQt(couleur));
        else if (a.y() == b.y())
            p.fillRect(QRect(r.left(), a.y(), r.width() + 1, epaisseur), couleurQt(couleur));
        else {
            p.setPen(QPen(couleurQt(couleur), epaisseur));
            p.drawLine(a, b);
        }
    });
}

void Surface::RectangleXor(const QRect& r, long couleur)
{
    LigneXor(r.topLeft(), r.topRight(), couleur);
    LigneXor(QPoint(r.left(), r.bottom()), r.bottomRight(), couleur);
    if (r.height() > 2) {
        LigneXor(QPoint(r.left(), r.top() + 1), QPoint(r.left(), r.bottom() - 1), couleur);
        LigneXor(QPoint(r.right(), r.top() + 1), QPoint(r.right(), r.bottom() - 1), couleur);
    }
}

void Surface::InvertRect(const QRect& r)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(r, QColor(255, 255, 255));
    });
}

int Surface::DrawText(const QString& texte, QRect& r, int drapeaux, long couleur)
{
    int f = 0;
    f |= drapeaux & DT_RIGHT ? Qt::AlignRight : drapeaux & DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    if (drapeaux & DT_SINGLELINE)
        f |= drapeaux & DT_VCENTER ? Qt::AlignVCenter : drapeaux & DT_BOTTOM ? Qt::AlignBottom : Qt::AlignTop;
    else
        f |= Qt::AlignTop;
    if ((drapeaux & DT_WORDBREAK) && !(drapeaux & DT_SINGLELINE)) f |= Qt::TextWordWrap;
    if (drapeaux & DT_EXPANDTABS) f |= Qt::TextExpandTabs;
    if (!(drapeaux & DT_NOCLIP)) f |= 0;
    QString t = texte;
    if (drapeaux & DT_SINGLELINE)
        t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!(drapeaux & DT_NOPREFIX)) {
        // "&x" underlines x, "&&" is one "&".
        f |= Qt::TextShowMnemonic;
    }
    const QFont police = Font();
    const QFontMetrics fm(police);
    if (drapeaux & DT_END_ELLIPSIS) t = fm.elidedText(t, Qt::ElideRight, r.width());
    if (drapeaux & DT_CALCRECT) {
        // Measured as the text is laid out: whole lines of the font's height, and a single line as wide as
        // its advance, so that a measured rectangle matches TextExtent whatever the font's fractional metrics.
        const QRect b = fm.boundingRect(
            QRect(r.left(), r.top(), (f & Qt::TextWordWrap) ? r.width() : 100000, 100000), f, t);
        const int lignes = std::max(1, qRound(b.height() / QFontMetricsF(police).lineSpacing()));
        int largeur = b.width();
        if (!t.contains(QLatin1Char('\n')) && !(f & Qt::TextWordWrap && b.height() > fm.lineSpacing() * 1.5)) {
            QString vu = t;
            if (f & Qt::TextShowMnemonic) {
                vu.clear();
                for (qsizetype i = 0; i < t.size(); ++i) {
                    if (t.at(i) == QLatin1Char('&') && i + 1 < t.size()) ++i;
                    vu += t.at(i);
                }
            }
            largeur = fm.horizontalAdvance(vu);
        }
        r.setWidth(largeur);
        r.setHeight(lignes * fm.height());
        return r.height();
    }
    QRect occupe;
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        if (!(drapeaux & DT_NOCLIP)) p.setClipRect(m_clip ? m_clip->intersected(r) : r);
        p.setFont(police);
        p.setPen(couleurQt(couleur == -1 ? m_foreColor : couleur));
        p.drawText(r, f, t, &occupe);
    });
    return occupe.height();
}

QSize Surface::TextExtent(const QString& texte) const
{
    const QFontMetrics fm(Font());
    return QSize(fm.horizontalAdvance(texte), fm.height());
}

void Surface::BitBlt(const QRect& source, QPoint destination)
{
    const QImage copie = m_image.copy(source);
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.drawImage(destination, copie);
    });
}

void Surface::ScrollDC(const QRect& r, int dx, int dy)
{
    const QImage copie = m_image.copy(r);
    fait([&](QPainter& p) {
        p.setClipRect(r);
        p.fillRect(r, fond());
        p.drawImage(r.topLeft() + QPoint(dx, dy), copie);
    });
}

void Surface::Clip(const QRect& r)
{
    m_clip = r;
}
void Surface::SansClip()
{
    m_clip.reset();
}

void Surface::Gradient(const QRect& r, long couleur1, long couleur2, bool vertical)
{
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, couleurQt(couleur1));
    g.setColorAt(1, couleurQt(couleur2));
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.fillRect(r, g);
    });
}

void Surface::Picture(const QRect& r, const QPixmap& image)
{
    fait([&](QPainter& p) {
        if (m_clip) p.setClipRect(*m_clip);
        p.drawPixmap(r, image);
    });
}

} // namespace forms
