#pragma once
// FrmListeRelance, "Sélection": the customer accounts to remind, one row each with its balance
// and its proposed level (the row's last character, typed "1" to "3" unless the level is
// automatic), selected by hand or all at once with F9. F2 leaves the result string in the
// window's Tag (empty when no row is selected), Escape an empty Tag; the window then hides and
// its caller prints at its next activation.

#include "fax/relances.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace fax {

class FrmListeRelance : public forms::Form
{
public:
    FrmListeRelance();

    forms::Label TitreSel { this, QStringLiteral("TitreSel") };
    forms::ListBox List { this, QStringLiteral("List") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The balances to list, and how their levels are proposed; the list is built at the next
    // activation.
    void Snap(dao::Recordset soldes, bool automatique, int parametrage);
    void Bouton_Click(int Index);
    const SelectionRelance& selection() const { return m_selection; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplit();
    void compte();
    void cache();
    void List_KeyPress(int& KeyAscii);
    dao::Recordset m_soldes;
    SelectionRelance m_selection;
    bool m_automatique = true;
    int m_parametrage = 1;
    bool m_rempli = false;
};

} // namespace fax
