#pragma once
// frmChercher, "Chercher": one condition and the buttons that move the list to the first,
// previous, next or last row meeting it, or filter the list on it ("&Tous"). Opened from the
// search box with the search column and the typed text filled in: in that direct mode it closes
// after the first row found.

#include "lists/liste.h"
#include "lists/requete.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace lists {

class frmQORListe;

class frmChercher : public forms::Form, public ProprietaireListe
{
public:
    frmChercher();

    forms::ControlArray<forms::Label> Label { this, "Label" };
    // 0: the field (text the display name, Tag the reference, F4 or its button the field
    // chooser); 4: the value.
    forms::ControlArray<qorctl::StdSais> TxtFiltre { this, "TxtFiltre" };
    forms::ComboBox Combo { this, "Combo" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Before showing: the list, the field to search (its index among the list's columns, -1 for
    // none) and the text typed.
    void Prepare(frmQORListe& liste, int colonne, const QString& texte);
    bool ModeDirect = false;
    // Enables the search buttons when the condition is whole; "&Premier" is then the default.
    void TestBoutons();
    // The button Enter presses, shown bold.
    void SetBoutonDef(int indBouton);
    int boutonDefaut() const { return m_boutonDefaut; }
    // The value's list (F4 on the value, when its field has one): the row chosen gives the value.
    void ChoisitValeur();
    void FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The field chooser (search mode), the field box as its target.
    void ChoisitChamp();
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    LigneFiltre condition() const;
    void champChange();
    frmQORListe* m_liste = nullptr;
    int m_boutonDefaut = -1;
    bool m_active = false;
};

} // namespace lists
