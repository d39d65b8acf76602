#pragma once
// The splash window, which shows the product picture while the program starts and goes away by
// itself, and the about window "A propos...", which shows what shell::InfoLogiciel holds
// (shell/apropos.h) above the same picture.

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "shell/apropos.h"

namespace shell {

class frmSplashScreen : public forms::Form
{
public:
    frmSplashScreen();

    forms::PictureBox PicQor { this, QStringLiteral("PicQor") };
    forms::Timer Timer1 { this, QStringLiteral("Timer1") };

    // Shows the window above the others, without taking the focus, with the hourglass.
    void ActiveSplash();
    void FinSplashScreen();
    void Timer1_Timer();

protected:
    void Construit() override;
    void Form_Load() override;

private:
    double m_chargement = 0; // vb::Timer() at loading
};

class frmAbout : public forms::Form
{
public:
    frmAbout();

    qorctl::StdLabel LabelTitre { this, QStringLiteral("LabelTitre") };
    forms::Panel panVersion { this, QStringLiteral("panVersion") };
    qorctl::StdLabel LabelVersion { this, QStringLiteral("LabelVersion") };
    qorctl::StdLabel LabelCopyright { this, QStringLiteral("LabelCopyright") };
    qorctl::StdLabel LabelTexteLoi { this, QStringLiteral("LabelTexteLoi") };
    forms::Image ImageProduit { this, QStringLiteral("ImageProduit") };
    forms::Panel PanBottom { this, QStringLiteral("PanBottom") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    qorctl::QorShape Separateur { this, QStringLiteral("Separateur") };

    // Opens the window as a child of the caller, filled anew.
    void ActiveAbout(forms::Form* appelant, const QString& ANomApplic);
    void Bouton_Click(int Index);
    const InfoLogiciel& info() const { return m_info; }

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    InfoLogiciel m_info;
};

// The splash window of the start, shown unless the command line says otherwise.
void ActiveSplash();
// The menu item "A propos..." ("frmAbout"), registered with the shell's other windows.
void enregistreFenetresAPropos();

} // namespace shell
