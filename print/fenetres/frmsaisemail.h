#pragma once
// frmSaisEmail, "Saisie adresse e-mail du destinataire": the address of an edition sent by e-mail
// when its job names none. "&Valider;F2" (or Enter on a filled field) with an empty address says
// so and stays; otherwise the window hides with its answer, which SaisieAdresse reads before
// unloading it. Any non-empty text is taken, several addresses separated by ";" included.
// "&Carnet;F4" (or F4) edits the recipients over the address book of the company's third parties;
// Ctrl+K only resolves the names typed.

#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace print {

class frmSaisEmail : public forms::Form
{
public:
    frmSaisEmail();

    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    qorctl::StdBout BtCarnetAdresse { this, QStringLiteral("BtCarnetAdresse") };

    // Shows the window modally over the main window with the address proposed; the address typed
    // comes back in `adresse`. True when validated.
    static bool SaisieAdresse(QString& adresse);
    // The ";"-separated recipients in `email` resolved over the address book (a text with "@" is
    // taken as it is, a name or account of a third party gives its address) and, unless
    // `completion`, edited in the address-book dialog; true with the recipients written back.
    // Cancelled or an unknown recipient: false, silently, `email` unchanged; another error is said.
    static bool SaisieDansCarnetAdresse(QString& email, bool completion = false);
    // 1 validates, 0 leaves.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // The address book (F4, the button) or the names resolved (Ctrl+K) into the field.
    void ouvreCarnet(bool completion);

    bool m_ok = false;
};

} // namespace print
