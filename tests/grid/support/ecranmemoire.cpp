/*
 * Stands in for a real screen by remembering what was drawn, so that tests can ask which texts,
 * pictures and cursors are showing. Texts and pictures are stored under their top-left corner;
 * filling an area erases them and scrolling moves the texts. The counters dessins and decalages
 * tell how much drawing took place.
 */
#include "tests/grid/support/ecranmemoire.h"

namespace grid {

EcranMemoire::EcranMemoire(int largeur, int hauteur, bool barre, int entete)
    : avecBarre(barre)
    , largeurP(largeur)
    , hauteurP(hauteur)
    , largeurE(entete > 0 ? largeur : 0)
    , hauteurE(entete)
{
}

void EcranMemoire::dimensionne(Cible c, int l, int h)
{
    if (c == Cible::Entete)
        largeurE = l, hauteurE = h;
    else
        largeurP = l, hauteurP = h;
}

void EcranMemoire::remplit(Cible c, const QRect& r, long)
{
    ++dessins;
    if (c == Cible::Entete) return;
    for (auto i = m_textes.begin(); i != m_textes.end();) {
        // Only the top-left corner decides: a text starting outside the area survives even if it
        // reaches into it.
        if (r.contains(QPoint(i.key().first, i.key().second)))
            i = m_textes.erase(i);
        else
            ++i;
    }
    for (auto i = images.begin(); i != images.end();) {
        if (r.contains(QPoint(i.key().first, i.key().second)))
            i = images.erase(i);
        else
            ++i;
    }
}

void EcranMemoire::texte(Cible c, const QString& t, const QRect& r, int, long couleur, const Police&)
{
    ++dessins;
    // Text within the top three pixels counts as a title too, but is still stored.
    if (c == Cible::Entete || r.top() < 3) {
        textesTitres.append(t);
        if (c == Cible::Entete) return;
    }
    m_textes[{ r.left(), r.top() }] = t;
    m_couleurs[{ r.left(), r.top() }] = couleur;
}

void EcranMemoire::rectangleXor(const QRect& r, long, long, int)
{
    ++dessins;
    // Drawing the same cursor twice removes it, as XOR does on a real screen.
    m_curseurs[r.top()] ^= 1;
}

QList<int> EcranMemoire::curseurs() const
{
    QList<int> r;
    for (auto i = m_curseurs.begin(); i != m_curseurs.end(); ++i)
        if (i.value()) r.append(i.key());
    return r;
}

void EcranMemoire::decale(const QRect& r, int dy)
{
    ++decalages;
    QMap<QPair<int, int>, QString> textes;
    for (auto i = m_textes.begin(); i != m_textes.end(); ++i) {
        const QPoint p(i.key().first, i.key().second);
        if (!r.contains(p)) {
            textes[i.key()] = i.value();
            continue;
        }
        // With dy = -20, a text at y 60 moves to 40, or vanishes if that lies outside the area.
        const QPoint q = p + QPoint(0, dy);
        if (r.contains(q)) textes[{ q.x(), q.y() }] = i.value();
    }
    m_textes = textes;
}

void EcranMemoire::ressource(int k, int n, QPoint p)
{
    images[{ p.x(), p.y() }] = QString::number(k) + QLatin1Char('/') + QString::number(n);
}

QStringList EcranMemoire::elementsVisibles() const
{
    QStringList r;
    if (menus.isEmpty()) return r;
    for (const auto& e : menus.last())
        if (e.visible) r.append(e.cle.isEmpty() ? e.legende : e.cle);
    return r;
}

} // namespace grid
