#pragma once
// frmChoixFax, "Configuration Télécopie": the fax mode of this workstation ("Aucun", "Composant
// Fax intégré"; the Windows fax service is shown, disabled, where it does not exist), the
// dialling prefix, and "&Gestionnaire..." which opens the fax manager of the chosen mode. The
// choice takes effect on "&Valider;F2" only: the settings are written and the fax module set up
// again, so that the fax output of the editions follows it.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace fax {

class frmChoixFax : public forms::Form
{
public:
    frmChoixFax();

    forms::Label Entete { this, QStringLiteral("Entete") };
    forms::ControlArray<forms::OptionButton> optFax { this, QStringLiteral("optFax") };
    forms::ControlArray<forms::Label> lblFax { this, QStringLiteral("lblFax") };
    qorctl::StdCarre Numerotation { this, QStringLiteral("Numerotation") };
    qorctl::StdCoche chkPrefix { this, QStringLiteral("chkPrefix") };
    forms::TextBox editPrefix { this, QStringLiteral("editPrefix") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 leaves without saving, 1 saves and leaves, 2 opens the fax manager of the chosen mode.
    void Bouton_Click(int Index);
    // The mode of the option chosen (not yet in effect before "&Valider;F2").
    int modeChoisi() const { return m_mode; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void rafraichit();

    bool m_ok = false;
    int m_mode = 0;
    // The mode found at loading, put back when the window closes without Valider.
    int m_modeCharge = 0;
};

} // namespace fax
