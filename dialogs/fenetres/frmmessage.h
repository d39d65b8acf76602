#pragma once
// frmMessage, the window of the system's message box. MsgBoite hands it a box (icon, caption,
// help id, text, one button per caption); the window lays itself out to fit them, shows itself
// modally and tells which button closed it.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/message.h"
#include "platform/forms/tableau.h"

#include <functional>

namespace dialogs {

class frmMessage : public forms::Form
{
public:
    frmMessage();

    forms::PictureBox Icone { this, QStringLiteral("Icone") };
    forms::Label lbl { this, QStringLiteral("lbl") };
    forms::ControlArray<forms::CommandButton> cmd { this, QStringLiteral("cmd") };

    // The icon painted by Icone: 0 none, 1 warning, 2 information, 3 question.
    int IndexImageSel() const { return m_indexImage; }
    void IndexImageSel(int index);

    // Fills and lays out the window for a box (loading it), as MsgBoite does before showing it.
    void Prepare(const forms::BoiteMessage& boite);
    // Shows it modally; the 1-based number of the button that closed it.
    int Affiche();
    int DelaiAvantTouchesMs() const override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void cmd_Click(int Index);
    void ouvreAide();
    forms::CommandButton* boutonMarque(const QString& marque);
    bool tropTot() const;

    int m_indexImage = 0;
    double m_momentChargement = 0;
    bool m_active = false;
    std::function<void(int)> m_ouvreAide;
};

// The width in twips a window needs for its title bar to show `legende` whole: the text in the
// title font (bold, as window managers draw it), with room for the window's icon before it and
// its buttons after it.
double LargeurLegende(const QString& legende);

// The presenter that shows every box of the program in frmMessage.
class PresentateurFrmMessage : public forms::PresentateurMessages
{
public:
    int presente(const forms::BoiteMessage& boite) override;
};

// The picture of an icon of the message window (1 warning, 2 information, 3 question).
QPixmap ImageIcone(int index);

} // namespace dialogs
