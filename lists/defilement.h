#pragma once
// The horizontal layout of the list window's page. The page is as wide as all its columns; the
// window shows a part of it. The first `colFixe` columns stay in place while the others move
// left by the horizontal scroll value, and a column scrolled under the fixed ones is cut at
// their right edge. The window paints the columns where this places them, so a scroll paints
// only what is seen.
//
//     DefilementColonnes d;
//     d.Calcule(largeursEnPixels, vue.colFixe, largeurVisible, unite);
//     HScroll.Max(d.Max());  HScroll.Visible(d.Max() > 0);
//     d.Fleche(39);                    // Right: the next column comes in after the fixed ones
//     const QPair<int, int> b = d.BordEcran(3);

#include <QList>
#include <QPair>
#include <QPoint>

namespace lists {

class DefilementColonnes
{
public:
    // `largeurs`: the columns' widths in pixels, in their order; `unite`: the column unit.
    void Calcule(const QList<int>& largeurs, int colFixe, int largeurVisible, int unite);

    int nombre() const { return int(m_bords.size()); }
    // The page: the right edge of the last column plus one unit, at least the visible width.
    int largeurPage() const { return m_largeurPage; }
    // The scroll bar's maximum: what the page exceeds the visible width by (0: no bar).
    int Max() const { return qMax(0, m_largeurPage - m_largeurVisible); }
    int Valeur() const { return m_valeur; }
    // Kept within 0..Max(); false when the value did not change.
    bool setValeur(int valeur);
    int colFixe() const { return m_colFixe; }
    // The right edge of the last fixed column, -1 when none is fixed.
    int bordFixe() const;

    // A column's left and right edges on the page, and on the window.
    QPair<int, int> BordPage(int colonne) const { return m_bords.at(colonne); }
    QPair<int, int> BordEcran(int colonne) const;
    bool Fixe(int colonne) const { return colonne < m_colFixe; }
    // Whether any of the column is seen beside the fixed ones and within the window.
    bool Visible(int colonne) const;
    // The first column whose right edge reaches `x` (window pixels): `x` as is over the fixed
    // columns, plus the scroll value over the others; -1 past the last one.
    int ColonneSous(int x) const;

    // Left (37) and Right (39): while there is a bar, the scroll goes to the previous or the next
    // column's edge, so that one more or one less column stands after the fixed ones. True when
    // the key is consumed (the bar is shown).
    bool Fleche(int keyCode);

private:
    QList<QPair<int, int>> m_bords;
    int m_colFixe = 0;
    int m_largeurVisible = 0;
    int m_largeurPage = 0;
    int m_valeur = 0;
    // The scroll values at which each column after the fixed ones comes first.
    QList<int> crans() const;
};

// The sort mark in a column title: a triangle 9 units wide, after the title (before it for a
// right-aligned column, never left of the cell), pointing down for an ascending sort and up for
// a descending one. `titre`: the title's width; `haut`: the header's height. Three points.
QList<QPoint> TriangleTri(
    int gauche, int droite, int titre, int haut, int unite, bool alignDroite, bool descendant);

} // namespace lists
