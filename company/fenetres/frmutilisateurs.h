#pragma once
// The window "Identification Ordinateur": the user picks this computer's identifier among those
// of the data folder, types a new one or deletes one nobody runs under. A thin window over
// IdentificationOrdinateur.

#include "company/identification.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace company {

// The windows of this folder that the logic opens through the screen (core::ecran()),
// registered with the windows' screen: "frmUtilisateurs" for a DemandeIdentification. The
// program calls it at start, after core::installeEcranFenetres; calling it again changes nothing.
void enregistreFenetres();

class frmUtilisateurs : public forms::Form
{
public:
    frmUtilisateurs();

    forms::ListBox ListUtil { this, "ListUtil" };
    qorctl::StdCarre PanSaisie { this, "PanSaisie" };
    forms::Label LblSaisie { this, "LblSaisie" };
    forms::TextBox Saisie { this, "Saisie" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    void Bouton_Click(int Index);
    // Closed validated (an identifier was registered).
    bool valide() const { return m_valide; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void cree();
    void remplit(int selection);
    // The field left with a value; false when it was refused (the field keeps the focus).
    bool sortieSaisie(bool parEntree);
    void refuse(const IdentificationOrdinateur::Refus& r);
    bool gereErreur(const QString& suffixe);

    IdentificationOrdinateur m_identification;
    bool m_active = false;
    bool m_valide = false;
};

} // namespace company
