#pragma once
// One line of a grid (grid::Scroll) seen as the cells the line logic reads and writes; a column
// the grid does not have reads as Empty and takes nothing. LignesScroll: all its filled lines.

#include "entry/lignes.h"
#include "entry/vieligne.h"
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

// The filled lines of a grid, each as CellulesScroll.
class LignesScroll : public LignesGrille
{
public:
    explicit LignesScroll(grid::Scroll& grille)
        : m_grille(grille)
    {
    }
    int nombre() const override { return m_grille.CurMaxLigne(); }
    std::unique_ptr<CellulesLigne> ligne(int numero) override
    {
        return std::make_unique<CellulesScroll>(m_grille, numero);
    }

private:
    grid::Scroll& m_grille;
};

} // namespace entry
