#pragma once
// FrmPcOptions, "Options sur comptes": changes in one run the options of the accounts an
// account criterion selects. Each of the eleven boxes turns Non, Oui or Inchangée by clicks;
// "&Valider;F2" asks the confirmation and runs the change (accounts/pcoptions.h). "&Restaurer;F8"
// (button 4) opens the filter window of the accounts ("Filtres"), whose conditions join the
// account criterion; the saved criteria and their restoration open by name.

#include "accounts/pcoptions.h"
#include "lists/liste.h"

namespace lists {
class FrmFiltre;
}
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace accounts {

class FrmPcOptions : public forms::Form, public lists::ProprietaireListe
{
public:
    FrmPcOptions();

    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdCoche> Check { this, QStringLiteral("Check") };
    forms::ControlArray<qorctl::StdLabel> StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void RazVarLoc();
    // The confirmation of the run; false when there is nothing to change.
    bool TestOk();
    void Traitement();
    void Bouton_Click(int Index);
    // The account list opened with F4: the accounts picked go into the account field.
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

    const ModificationOptions& modification() const { return m_modification; }
    // The filter window of the accounts, once button 4 has opened it.
    lists::FrmFiltre* filtre() const { return m_filtre; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void Check_Click(int Index);
    void Saisie_Sortie(int Index);
    void piege(const QString& suffixe);
    void afficheFiltre();
    // The picture of the filter button: 19 while a filter is set, 18 otherwise.
    void imageFiltre();

    ModificationOptions m_modification;
    forms::Control* m_dernier = nullptr;
    int m_index = -1;
    bool m_garde = false;
    bool m_charge = false;
    lists::FrmFiltre* m_filtre = nullptr;
};

// Registers the window's opener ("FrmPcOptions") with the shell.
void enregistreFrmPcOptions();

} // namespace accounts
