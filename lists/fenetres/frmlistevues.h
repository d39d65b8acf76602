#pragma once
// frmListeVues, the views manager of a list: its saved views, with "&Nouveau" and "&Modifier"
// (through the query editor frmRequête), "&Supprimer", "&Copier", "&Vue initiale" and "&Activer
// la vue". What it decides is lists::GestionVues's, which the window holds: the list window fills
// it (TypeVue, Db, Table, ChampsID, instanceListe), then shows the window as its child.

#include "lists/gestionvues.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace lists {

class frmListeVues : public forms::Form
{
public:
    frmListeVues();

    forms::ListBox lstVues { this, "lstVues" };
    forms::CheckBox chkDefaut { this, "chkDéfaut" };
    // 0 "&Nouveau", 1 "&Modifier", 2 "&Supprimer", 3 "&Copier", 4 "&Quitter", 5 "&Activer la vue".
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    GestionVues gestion;
    // Shows the views of the logic, the line `ligne` selected (after the logic is filled).
    void Remplit(int ligne = -1);
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void montreSelection();
    bool m_flag = true; // lowered while the window itself sets the box
};

} // namespace lists
