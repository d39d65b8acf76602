#pragma once
// The tip of the day "Astuce ...": the tip under "Le savez-vous...", "&Suivante;F2" for the next
// one, "&Fermer;Echap", and the box "&Afficher les astuces au démarrage". What it shows and keeps
// is shell::Astuces (shell/astuces.h).

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace shell {

class Astuces;

class frmAstuces : public forms::Form
{
public:
    frmAstuces();

    qorctl::StdLabel Label1 { this, QStringLiteral("Label1") };
    qorctl::StdLabel TexteTips { this, QStringLiteral("TexteTips") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::CheckBox Coche { this, QStringLiteral("Coche") };

    void astuces(Astuces& a) { m_astuces = &a; }
    // 0 shows the next tip, 1 closes the window.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    Astuces* m_astuces = nullptr;
};

// The shell's windows that the logic opens by name ("Astuces") and the menu's about window,
// telephony and SMS set-ups; the program calls it at start.
void enregistreFenetres();

} // namespace shell
