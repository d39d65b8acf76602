#pragma once
// frmRequête, the view query editor: the fields a view shows and their order, two sort keys and
// four filter rows, or the statement as a free text (the SQL mode). What it decides is
// lists::EditeurRequete's; the views manager opens it through the screen with the view loaded,
// and reads the logic back once the window is hidden ("&Valider" sets `valide`).

#include "lists/champs.h"
#include "lists/requeteur.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace lists {

class frmRequete : public forms::Form
{
public:
    frmRequete();

    forms::ControlArray<forms::Label> Titre { this, "Titre" };
    forms::TextBox TxtNom { this, "TxtNom" };
    forms::Frame panSql1 { this, "panSql1" };
    forms::ListBox lstChampsAff { this, "lstChampsAff" };
    forms::Frame panBoutonsListeChamp { this, "panBoutonsListeChamp" };
    forms::Frame panSql3 { this, "panSql3" };
    forms::ControlArray<qorctl::StdSais> TxtClass { this, "TxtClass" };
    // The options before their frames: a window unloads its controls in this order.
    forms::ControlArray<forms::OptionButton> OptSens { this, "OptSens" };
    forms::ControlArray<forms::Frame> panCroissant { this, "panCroissant" };
    forms::ControlArray<qorctl::StdSais> TxtFiltre { this, "TxtFiltre" };
    forms::ControlArray<forms::ComboBox> Combo { this, "Combo" };
    forms::Frame panSql2 { this, "panSql2" };
    forms::TextBox txtSql { this, "txtSql" };
    forms::Frame BottomPanel { this, "BottomPanel" };
    // 0 "&Quitter", 1 "&Valider", 2 "&SQL", 3 "&Ajouter", 4 "&Supprimer", 5 and 6 up and down.
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Shows the logic (before the window opens) and edits it until the window is hidden.
    void Lie(EditeurRequete& logique);
    void Bouton_Click(int Index);
    // The field chooser of a sort field (TxtClass), a filter field (TxtFiltre 0 to 3) or the
    // predefined parameters for a value (TxtFiltre 4 to 7).
    void ChoisitChampTri(int rang);
    void ChoisitChampFiltre(int Index);

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void montreChamps(int selection = -1);
    void montreLigneFiltre(int ligne);
    void montreTri(int rang);
    void DisposePanneaux();
    void appliqueModeAffichage();
    ListeChamps listeChamps(int priorite) const;
    EditeurRequete* m_e = nullptr;
    bool m_remplissage = false;
};

// Registers frmRequête as the window the logic opens for a view's statement.
void enregistreRequete();

} // namespace lists
