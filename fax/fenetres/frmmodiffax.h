#pragma once
// frmModifFax, "Modification": the corrected number of a failed fax, asked by the fax manager
// before the fax is sent again. "&Valider;F2" (or Enter leaving the number) needs a number;
// Escape leaves with nothing validated. The number is not checked further: its digits are taken
// when the fax is sent.

#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace fax {

class frmModifFax : public forms::Form
{
public:
    frmModifFax();

    qorctl::StdSais SAISIE { this, QStringLiteral("SAISIE") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    qorctl::StdBout Bouton { this, QStringLiteral("Bouton") };
    // Passes the focus on to SAISIE whenever it gets it.
    qorctl::StdSais StdSais1 { this, QStringLiteral("StdSais1") };

    // Shows NumFax, opens the window modally over F; true when a number was validated, which
    // NumFax then holds (untouched otherwise).
    static bool RenvNumFax(forms::Form* F, QString& NumFax);
    void Bouton_Click();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    bool m_ok = false;
    QString m_numero;
};

} // namespace fax
