#pragma once
// The drawing surface of a window or a picture box, for owner-drawn windows (grids, lists,
// print preview). It keeps an image of what was drawn: with AutoRedraw the image persists; without
// it, the image is cleared before each Paint event, which draws it again.
//
// Two families of calls: VB's graphic methods (Cls, Line, PSet, Print, PaintPicture) in the
// owner's scale, and the GDI calls the owner-drawn windows make (FillRect, DrawText, BitBlt,
// ScrollDC, InvertRect), in pixels.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "platform/forms/controle.h"

class QPainter;
class QWidget;

namespace forms {

class Form;

// DrawText flags.
constexpr int DT_LEFT = 0x0;
constexpr int DT_CENTER = 0x1;
constexpr int DT_RIGHT = 0x2;
constexpr int DT_VCENTER = 0x4;
constexpr int DT_BOTTOM = 0x8;
constexpr int DT_WORDBREAK = 0x10;
constexpr int DT_SINGLELINE = 0x20;
constexpr int DT_EXPANDTABS = 0x40;
constexpr int DT_NOCLIP = 0x100;
constexpr int DT_CALCRECT = 0x400;
constexpr int DT_NOPREFIX = 0x800;
constexpr int DT_END_ELLIPSIS = 0x8000;

// DrawMode and DrawStyle.
constexpr int vbInvert = 6;
constexpr int vbXorPen = 7;
constexpr int vbCopyPen = 13;
constexpr int vbSolid = 0;
constexpr int vbDash = 1;
constexpr int vbDot = 2;
constexpr int vbDashDot = 3;
constexpr int vbDashDotDot = 4;
constexpr int vbInvisible = 5;
constexpr int vbInsideSolid = 6;

// Line's box argument.
enum class Boite { Non, B, BF };

class Surface
{
public:
    Surface(Form* form, QWidget* cible);
    ~Surface();

    // Scales of the owner (twips per unit).
    void echelles(std::function<double()> x, std::function<double()> y);
    void persistante(bool v);
    bool persistante() const { return m_persistante; }
    void redimensionne(const QSize& taille);
    // Called from the owner's paint: a non-persistent surface is cleared and Paint runs first.
    void peintSur(QPainter& p);
    const QImage& image() const { return m_image; }

    // Drawing state.
    long ForeColor() const { return m_foreColor; }
    void ForeColor(long v) { m_foreColor = v; }
    long BackColor() const { return m_backColor; }
    void BackColor(long v);
    long FillColor() const { return m_fillColor; }
    void FillColor(long v) { m_fillColor = v; }
    // 0 solid, 1 transparent (VB's default).
    int FillStyle() const { return m_fillStyle; }
    void FillStyle(int v) { m_fillStyle = v; }
    int DrawWidth() const { return m_drawWidth; }
    void DrawWidth(int v) { m_drawWidth = std::max(1, v); }
    int DrawStyle() const { return m_drawStyle; }
    void DrawStyle(int v) { m_drawStyle = v; }
    int DrawMode() const { return m_drawMode; }
    void DrawMode(int v) { m_drawMode = v; }
    double CurrentX() const { return m_x; }
    void CurrentX(double v) { m_x = v; }
    double CurrentY() const { return m_y; }
    void CurrentY(double v) { m_y = v; }
    bool FontTransparent() const { return m_fontTransparent; }
    void FontTransparent(bool v) { m_fontTransparent = v; }
    QFont Font() const;
    void Font(const QFont& f) { m_font = f; }

    // VB's graphic methods, in the owner's scale.
    void Cls();
    void PSet(double x, double y, long couleur = -1);
    void Line(double x1, double y1, double x2, double y2, long couleur = -1, Boite boite = Boite::Non);
    // Line -(x, y): from the current point.
    void LineVers(double x2, double y2, long couleur = -1, Boite boite = Boite::Non);
    void Print(const QString& texte);
    void PaintPicture(
        const QPixmap& image, double x, double y, double largeur = kAbsent, double hauteur = kAbsent);
    double TextWidth(const QString& texte) const;
    double TextHeight(const QString& texte) const;

    // The GDI calls, in pixels; colours are VB colours (system colours included).
    void FillRect(const QRect& r, long couleur);
    // A filled triangle (the GDI's Polygon with a solid brush of that colour and no outline).
    void Triangle(QPoint a, QPoint b, QPoint c, long couleur);
    void Rectangle(const QRect& r, long couleur, int epaisseur = 1, int style = vbSolid);
    void Ligne(QPoint a, QPoint b, long couleur, int epaisseur = 1, int style = vbSolid);
    // Drawing twice in XOR erases.
    void LigneXor(QPoint a, QPoint b, long couleur = 0xFFFFFF, int epaisseur = 1);
    void RectangleXor(const QRect& r, long couleur = 0xFFFFFF);
    void InvertRect(const QRect& r);
    // Returns the height of the text; with DT_CALCRECT nothing is drawn and r gets the size.
    int DrawText(const QString& texte, QRect& r, int drapeaux, long couleur = -1);
    QSize TextExtent(const QString& texte) const;
    void BitBlt(const QRect& source, QPoint destination);
    // Moves the pixels of r by (dx, dy); the uncovered band is filled with the back colour.
    void ScrollDC(const QRect& r, int dx, int dy);
    void Clip(const QRect& r);
    void SansClip();
    void Gradient(const QRect& r, long couleur1, long couleur2, bool vertical);
    void Picture(const QRect& r, const QPixmap& image);

    // Asks the owner's widget to show what was drawn.
    void Refresh();

private:
    void prepare(QPainter& p) const;
    QPen crayon(long couleur, int epaisseur, int style) const;
    QPointF enPixels(double x, double y) const;
    void fait(const std::function<void(QPainter&)>& dessin);
    QColor fond() const;

    Form* m_form;
    QWidget* m_cible;
    QImage m_image;
    std::function<double()> m_echelleX, m_echelleY;
    bool m_persistante = false;
    bool m_peinture = false;
    long m_foreColor = 0;
    long m_backColor = -1;
    long m_fillColor = 0;
    int m_fillStyle = 1;
    int m_drawWidth = 1;
    int m_drawStyle = vbSolid;
    int m_drawMode = vbCopyPen;
    double m_x = 0, m_y = 0;
    bool m_fontTransparent = true;
    std::optional<QFont> m_font;
    std::optional<QRect> m_clip;
};

// The colour of a system colour index (GetSysColor: COLOR_BTNFACE 15, COLOR_HIGHLIGHT 13...), as
// a VB colour.
long GetSysColor(int index);
// Moves the mouse pointer to a point of the screen, in pixels (SetCursorPos).
void SetCursorPos(int x, int y);

// Keeps the mouse inside a rectangle of a widget (ClipCursor): mouse events reaching windows
// carry positions clamped to it, until LibereSouris.
void ConfineSouris(QWidget* w, const QRect& rectangle);
void LibereSouris();
// The rectangle in global pixels, when confined.
std::optional<QRect> confinementSouris();

} // namespace forms
