/*
 * Places columns of given widths side by side on a page and works out, from one scroll value,
 * where each stands in the window and which one lies under a point. Calcule comes first: it builds
 * the edges that the other methods read and brings the kept scroll value back into the new range.
 * Fleche picks a stop from crans() and passes it to setValeur, so the value stays within 0..Max().
 * TriangleTri uses none of this state.
 */
#include "lists/defilement.h"

namespace lists {

void DefilementColonnes::Calcule(const QList<int>& largeurs, int colFixe, int largeurVisible, int unite)
{
    m_bords.clear();
    int gauche = 0;
    for (int l : largeurs) {
        // A negative width counts as zero, and the next column starts one pixel further: widths
        // 50, 0, 30 give the edges 0-50, 51-51 and 52-82.
        const int droite = gauche + qMax(0, l);
        m_bords.append({ gauche, droite });
        gauche = droite + 1;
    }
    m_colFixe = qBound(0, colFixe, int(m_bords.size()));
    m_largeurVisible = qMax(0, largeurVisible);
    const int derniere = m_bords.isEmpty() ? 0 : m_bords.constLast().second;
    m_largeurPage = qMax(derniere + qMax(1, unite), m_largeurVisible);
    m_valeur = qBound(0, m_valeur, Max());
}

bool DefilementColonnes::setValeur(int valeur)
{
    const int v = qBound(0, valeur, Max());
    if (v == m_valeur) return false;
    m_valeur = v;
    return true;
}

int DefilementColonnes::bordFixe() const
{
    return m_colFixe > 0 ? m_bords.at(m_colFixe - 1).second : -1;
}

QPair<int, int> DefilementColonnes::BordEcran(int colonne) const
{
    const QPair<int, int> b = m_bords.at(colonne);
    if (Fixe(colonne)) return b;
    return { b.first - m_valeur, b.second - m_valeur };
}

bool DefilementColonnes::Visible(int colonne) const
{
    const QPair<int, int> b = BordEcran(colonne);
    if (b.second <= b.first) return false;
    if (Fixe(colonne)) return b.first < m_largeurVisible;
    // A column partly under the fixed ones still counts. With none fixed, bordFixe() is -1, so a
    // right edge at 0 is still seen.
    return b.second > bordFixe() && b.first < m_largeurVisible;
}

int DefilementColonnes::ColonneSous(int x) const
{
    const bool surFixes = m_colFixe > 0 && x <= bordFixe();
    const int xPage = surFixes ? x : x + m_valeur;
    for (int i = surFixes ? 0 : m_colFixe; i < m_bords.size(); ++i)
        if (xPage <= m_bords.at(i).second) return i;
    return -1;
}

QList<int> DefilementColonnes::crans() const
{
    QList<int> c { 0 };
    if (m_colFixe >= m_bords.size()) return c;
    const int origine = m_bords.at(m_colFixe).first;
    for (int i = m_colFixe + 1; i < m_bords.size(); ++i) {
        const int v = m_bords.at(i).first - origine;
        if (v > c.constLast()) c.append(v);
    }
    return c;
}

bool DefilementColonnes::Fleche(int keyCode)
{
    if (Max() <= 0) return false;
    const QList<int> c = crans();
    int cible = m_valeur;
    if (keyCode == 39) {
        // Past the last stop the scroll goes to the end; a stop beyond Max() is cut down by
        // setValeur.
        cible = Max();
        for (int v : c)
            if (v > m_valeur) {
                cible = v;
                break;
            }
    } else if (keyCode == 37) {
        // The stops increase, so the last one below the current value is the nearest on the left.
        cible = 0;
        for (int v : c)
            if (v < m_valeur) cible = v;
    } else {
        return false;
    }
    setValeur(cible);
    return true;
}

QList<QPoint> TriangleTri(
    int gauche, int droite, int titre, int haut, int unite, bool alignDroite, bool descendant)
{
    const int largeur = 9 * qMax(1, unite);
    const int hauteur = largeur / 2;
    int x = alignDroite ? droite - 4 - titre - 4 - largeur : gauche + 4 + titre + 4;
    x = qMax(x, gauche + 1);
    const int y = (haut - hauteur) / 2;
    if (descendant) return { QPoint(x, y + hauteur), QPoint(x + largeur, y + hauteur), QPoint(x + largeur / 2, y) };
    return { QPoint(x, y), QPoint(x + largeur, y), QPoint(x + largeur / 2, y + hauteur) };
}

} // namespace lists
