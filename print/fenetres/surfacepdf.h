#pragma once
// PDF files written by our own writer (print/ecrivainpdf.h) for editions whose faces the standard
// PDF faces stand in for: the block surface measures text with the faces' own widths, so that the
// layout and the file agree; pictures and bar codes are decoded by Qt and written as samples.
// Other editions go through Qt's PDF engine (peripheriques.h).

#include "print/ecrivainpdf.h"
#include "print/peripherique.h"
#include "print/rendu.h"

namespace print {

struct ControleModele;

class SurfacePdf : public SurfaceBloc
{
public:
    // pointsParPixel: the size of a device unit in points.
    SurfacePdf(EcrivainPdf& ecrivain, double pointsParPixel);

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

private:
    void traits(double gauche, double ligneDeBase, double largeur);
    bool imagePdf(const QByteArray& octets, const QRect& r, bool monochrome);

    EcrivainPdf& m_ecrivain;
    double m_k;
    DescriptionFonte m_description;
    bool m_choisie = false;
    int m_face = 0;
    FamillePdf m_famille = FamillePdf::Courier;
    double m_pixels = 1;
    long m_texte = 0;
    QByteArray m_octets; // the text being drawn, in Windows-1252
};

// Whether every face the controls name has a standard PDF face to stand for it.
bool FacesStandardSuffisent(const QList<ControleModele>& controles);

// A PDF device on our writer: A4 pages (landscape when asked) at 600 dots an inch.
std::unique_ptr<Peripherique> creePeripheriquePdfStandard(bool paysage);

} // namespace print
