#pragma once
// One line of a grid (grid::Scroll) seen as the cells the line logic reads and writes; a column
// the grid does not have reads as Empty and takes nothing.

#include "entry/lignes.h"
#include "grid/scroll.h"

namespace entry {

class CellulesScroll : public CellulesLigne
{
public:
    CellulesScroll(grid::Scroll& grille, int ligne)
        : m_grille(grille)
        , m_ligne(ligne)
    {
    }
    vb::Variant cellule(const QString& identifiant) const override
    {
        if (m_grille.GetNumCol(identifiant, false) < 1) return {};
        return m_grille.DonneeL(m_ligne, identifiant);
    }
    void fixe(const QString& identifiant, const vb::Variant& valeur) override
    {
        if (m_grille.GetNumCol(identifiant, false) < 1) return;
        m_grille.DonneeL(m_ligne, identifiant, valeur);
    }

private:
    grid::Scroll& m_grille;
    int m_ligne;
};

} // namespace entry
