#pragma once
// frmParamQuery, "Paramètres de la vue": one labelled field per parameter of a view, with its
// value list (F4) where the parameter has one. What it decides is lists::ParametresVue's; the
// logic opens it through the screen (ResoutParametres), the window shows the fields, and
// "&Valider" keeps them only when the logic accepts them.

#include "lists/liste.h"
#include "lists/parametres.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace lists {

class frmParamQuery : public forms::Form, public ProprietaireListe
{
public:
    frmParamQuery();

    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };
    forms::ControlArray<qorctl::StdSais> txt { this, "txt" };
    forms::ControlArray<forms::Label> lbl { this, "lbl" };

    // Shows the fields of the logic (before the window opens).
    void Lie(ParametresVue& logique);
    void Bouton_Click(int Index);
    // The value list of field i.
    void ListeValeurs(int i);

    // ProprietaireListe: the value chosen in a list goes into the active field.
    void FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void litChamps();
    ParametresVue* m_logique = nullptr;
    int m_actif = -1;
};

// Registers frmParamQuery as the window the logic opens for a view's parameters.
void enregistreParametres();

} // namespace lists
