#pragma once
// The company list "Liste des dossiers": where the user picks the company file to work in,
// creates one or deletes one. Choosing closes the company open so far, marks the chosen one in
// use for this workstation, opens it and hands over to the loading of the shell; leaving
// without a company ends the program. What it decides is ChoixSociete's (company/choixsoc.h);
// the window binds the list and the buttons to it.

#include "company/choixsoc.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QVariant>

namespace company {

class frmChoixSoc : public forms::Form
{
public:
    frmChoixSoc();

    forms::ListBox LstSoc { this, "LstSoc" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // 0 leave, 1 open the selected company, 2 create one, 3 delete the selected one.
    void Bouton_Click(int Index);
    // Opens the company CodeDossier. `premier`: keep the window open (and CodeDossier empty)
    // after a successful opening; both arguments go on to the opening.
    void valideSoc(bool premier = false, const QVariant& second = {});

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void legendeBouton0();
    bool active() const;
    // The central error handler; unloads the window when the error is fatal.
    void erreur(const QString& suffixe);
    void ouvre();
    void cree();
    void supprime();
    void quitte();

    ChoixSociete m_choix;
};

} // namespace company
