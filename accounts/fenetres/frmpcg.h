#pragma once
// frmPcg, "Plan comptable général": the standard chart of accounts (PCG.TXT, accounts/pcg.h) as
// a tree. Opened from the menu it is read only; opened by PcgRecherche it lets the user choose a
// number ("&Valider;F2", or Enter on a leaf), which the caller receives.

#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace accounts {

class frmPcg : public forms::Form
{
public:
    frmPcg();

    forms::TreeView Outline { this, QStringLiteral("Outline") };
    forms::ImageList Images { this, QStringLiteral("Images") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Shows the tree as a child of `parent` and waits until it closes: the number chosen, else
    // `valeur`.
    static QString PcgRecherche(forms::Form* parent, const QString& valeur = QString());

    // 1 "&Valider;F2": the selected entry's number is chosen; 0 "&Quitter;Ech": nothing is. Both
    // close the window.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void bascule(forms::Node n);
    void imageDossier(forms::Node n);
    bool remplit();
};

} // namespace accounts
