#pragma once
// frmSyntheseRelance: at the end of a fax run of the reminders (TypeMail 0, "Résultat des
// relances par fax") or of a fax mailing (1, "Résultat des mailings par fax"), how many faxes of
// this computer went out and which were rejected (ResultatMailing of Fax.MDB). For reminders, the
// rejected ones chosen are printed again on paper by the reminder window ("&Réédition Papier").

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace fax {

class frmSyntheseRelance : public forms::Form
{
public:
    frmSyntheseRelance();

    forms::ListBox List { this, QStringLiteral("List") };
    forms::ControlArray<forms::Label> Texte { this, QStringLiteral("Texte") };
    forms::Label TextEnvoi { this, QStringLiteral("TextEnvoi") };
    forms::Label TextRejet { this, QStringLiteral("TextRejet") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Hands the rejected reminders chosen to the reminder window, printed on paper at its next
    // activation, as a re-edition.
    void Relance();
    int TypeMail() const { return m_typeMail; }
    void TypeMail(int v) { m_typeMail = v; }
    void Bouton_Click(int Index);
    // Fills the window with this computer's results and shows it; nothing when it has none.
    void ActiveForm();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    int m_typeMail = 0;
    int m_selection = 0;
};

} // namespace fax
