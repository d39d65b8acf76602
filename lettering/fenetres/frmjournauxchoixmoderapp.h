#pragma once
// frmJournauxChoixModeRapp ("Choix du type de rapprochement"): the wizard the company loading
// opens while treasury journals have no reconciliation mode. Page 0 asks whether bank
// reconciliation is wanted; page 1 sets the journals without a mode one at a time, in code order;
// page 2 ends, page 1 passed over once no journal is left without a mode. "Non" then
// "&Quitter;Ech" gives the account mode to the journals without one. The window holds option 141
// while open and cannot be left before every journal has its mode.

#include "dialogs/ordrepages.h"
#include "lettering/modesrapprochement.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace lettering {

class frmJournauxChoixModeRapp : public forms::Form
{
public:
    frmJournauxChoixModeRapp();

    forms::ControlArray<forms::PictureBox> Page { this, QStringLiteral("Page") };
    forms::Label Txt1 { this, QStringLiteral("Txt1") };
    forms::ControlArray<forms::CheckBox> chRappOuiNon { this, QStringLiteral("chRappOuiNon") };
    forms::ControlArray<forms::Label> Text1 { this, QStringLiteral("Text1") };
    forms::ControlArray<forms::Label> Titre { this, QStringLiteral("Titre") };
    forms::ControlArray<forms::Label> Texte0 { this, QStringLiteral("Texte0") };
    forms::ControlArray<forms::Label> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<forms::Label> lblVert { this, QStringLiteral("lblVert") };
    forms::ControlArray<forms::CheckBox> chModeRapp { this, QStringLiteral("chModeRapp") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonPrecedent = 1;
    static constexpr int BoutonSuivant = 2;

    bool vIsLoad() const { return true; }
    int page() const { return m_pages.courante(); }
    const QString& journal() const { return m_journal; }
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
    void montrePage(int page);
    void etatsPage0();
    void chargeJournal();
    void clic(int bouton);

    dialogs::OrdrePages m_pages { 2 };
    QString m_journal;
    bool m_option = false;
};

// Registers the window with the screen for the company loading.
void enregistreFrmJournauxChoixModeRapp();

} // namespace lettering
