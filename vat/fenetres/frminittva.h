#pragma once
// FrmInitTVA, "Initialisation des mouvements antérieurs de TVA": the first month the company
// manages its VAT with the return; "&Valider" asks, then marks every undeclared movement before
// that month "INIT" (vat/initialisation.h), once: the window can then only be closed. It holds
// option 148 (one declaration at a time) from load to unload; opened from the VAT return wizard,
// which holds it already, it shares the wizard's claim and leaves it to the wizard.
// Opened by name ("FrmInitTVA"; argument true: from the wizard) from the menu's first-declaration
// advice, the "&TVA" button of the general information and the wizard's "&Initialiser".

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace vat {

class FrmInitTVA : public forms::Form
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    // `depuisAssistant`: the wizard holds option 148 for this window.
    explicit FrmInitTVA(bool depuisAssistant = false);

    forms::PictureBox QorShape1 { this, QStringLiteral("QorShape1") };
    qorctl::StdLabel Label1 { this, QStringLiteral("Label1") };
    qorctl::StdLabel Texte { this, QStringLiteral("Texte") };
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 closes, 1 asks and marks.
    void Bouton_Click(int Index);
    // The marking of the month typed (in: "MM/YY"; out: the first day "01/MM/YY"); false when it
    // failed, told through the error handler (nothing then marked). `fatal`: the handler said stop.
    bool MarqueMouvementsAnterieurs(QString& mois, bool& fatal);
    // Whether this window holds option 148 itself.
    bool detientOption() const { return m_option; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void valide();
    bool m_depuisAssistant = false;
    bool m_option = false;
};

// Registers "FrmInitTVA" with the shell's openers.
void enregistreFenetreInitialisation();

} // namespace vat
