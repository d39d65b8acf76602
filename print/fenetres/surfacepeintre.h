#pragma once
// The block renderer's surface on a QPainter (printer, PDF, fax page, preview picture): fonts
// measured on the output device, frames, lines, pictures decoded by Qt and bar codes by libzint.

#include "print/rendu.h"

#include <QFont>
#include <QImage>
#include <QPainter>

class QPaintDevice;

namespace print {

class SurfacePeintre : public SurfaceBloc
{
public:
    // The painter must be active on the device.
    SurfacePeintre(QPainter& peintre, QPaintDevice& support);

    void selectionne(const DescriptionFonte& fonte) override;
    QSize mesure(const QString& texte) const override;
    void dessine(int x, int y, const QString& texte, int alignement, const QRect& clip) override;
    void decoupe(const QRect& zone) override;
    void peint(const QRect& r, long couleur) override;
    void couleurTexte(long couleur) override;
    void rectangle(const QRect& r, long crayon, int largeur, long fond, int diametre) override;
    void ligne(const QPoint& a, const QPoint& b, long couleur, int largeur) override;
    void contour(const QList<QList<QPointF>>& traces, long couleur, int largeur) override;
    bool image(const QByteArray& octets, const QRect& r) override;
    bool imageMonochrome(const QByteArray& octets, const QRect& r) override;
    bool codeBarre(int symbologie, int orientation, bool texte, const QString& valeur, const QRect& r) override;

    static QColor couleur(long rgb);

private:
    QPainter& m_peintre;
    QPaintDevice& m_support;
    QFont m_police;
    DescriptionFonte m_description;
    bool m_choisie = false;
    QColor m_texte = Qt::black;
    QRect m_zone;
};

// A picture's colours as a monochrome output prints them (CouleurImageMonochrome); its
// transparency is kept.
QImage ImageMonochrome(const QImage& image);

// The picture of a bar code of the designer's symbology, made by libzint; null when it cannot be made.
QImage ImageCodeBarre(int symbologie, int orientation, bool texte, const QString& valeur);

} // namespace print
