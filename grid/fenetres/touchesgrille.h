#pragma once
// The grid under the common grid shortcuts of the windows (F9 inserts a line, F10 deletes the
// current one, Ctrl+Alt+O brings back the arrangement the window built):
//
//   void frmX::Form_KeyDown(int& KeyCode, int Shift) {
//       grid::TouchesGrille touches(m_grille);
//       if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
//       ...

#include "core/fenetres/touches.h"
#include "grid/scroll.h"

namespace grid {

class TouchesGrille : public core::GrilleTouches
{
public:
    explicit TouchesGrille(Scroll& grille)
        : m_grille(grille)
    {
    }
    long Style() const override { return m_grille.Style(); }
    void Insere() override { m_grille.Insere(); }
    void Supprime() override { m_grille.Supprime(); }
    void RestitutionEnvironnementOrigine() override { m_grille.RestitutionEnvironnementOrigine(); }
    void MajEcran(bool tout) override
    {
        m_grille.MajEcran(-1);
        if (tout) m_grille.Refresh();
    }

private:
    Scroll& m_grille;
};

} // namespace grid
