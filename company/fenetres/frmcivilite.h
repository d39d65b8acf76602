#pragma once
// frmCivilite, "Civilités": the list of civilities edited in a one-column grid. The user types,
// inserts (F9) and deletes (F10) lines; a civility typed twice is refused as soon as its cell is
// left; "&Valider;F2" writes the edit (company/civilites.h), "&Quitter;Ech" discards it.
// Nothing is written before Valider.

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QStringList>
#include <memory>

namespace grid {
class EcranForms;
}

namespace company {

class frmCivilite : public forms::Form, public grid::EvenementsScroll
{
public:
    frmCivilite();
    ~frmCivilite() override;

    forms::PictureBox PictScroll { this, QStringLiteral("PictScroll") };
    forms::VScrollBar ScBarre { this, QStringLiteral("ScBarre") };
    qorctl::StdSais Cellule { this, QStringLiteral("Cellule") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 1 writes the edit; both close the window.
    void Bouton_Click(int Index);
    // The grid, while the window is loaded.
    grid::Scroll* Grille() const { return m_grille.get(); }

    // The grid's call-backs.
    int CelluleLostFocus(const QString& nomScroll) override;
    void CelluleGotFocus(const QString& nomScroll) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void OpenCloseRcs(bool ouvre);
    void RemplitScroll();
    bool MajCivilite();
    bool TestOk();
    QStringList lignes();

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QStringList m_lues;
    bool m_premiereActivation = true;
};

} // namespace company
