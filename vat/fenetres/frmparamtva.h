#pragma once
// frmParamTVA, "Paramétrage TVA": the company's VAT settings, a modal child of the company
// information window. Tab "&Général": the VAT-on-encashment switch, the tax office's address
// and the regime's references; tab "&Rubriques": the visible rubrics of the return, whose
// account roots "&Note" (F12) or a double click opens. "&Valider" writes only these fields
// (vat/parametrestva.h); nothing of DefSte is held while the window is open.

#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "vat/parametrestva.h"

#include <memory>

namespace accounts {
class Adresse;
}

namespace vat {

class frmParamTVA : public forms::Form
{
public:
    frmParamTVA();
    ~frmParamTVA() override;

    forms::SSTab Onglets { this, QStringLiteral("Onglets") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> saisie { this, QStringLiteral("saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ListBox ListRub { this, QStringLiteral("ListRub") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);
    // The settings as the fields show them.
    ParametresTVA parametres();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    // The handlers act only while this window is the active one.
    bool active() const { return forms::Screen::ActiveForm() == this; }
    void etiquette(int index, const QString& texte, double x, double y, double largeur = 1700);
    void champ(int index, const QString& param, double x, double y, double largeur);
    void affiche(const ParametresTVA& p);
    void ouvreRacines();
    void sortieChamp(int index);
    void changeVille();
    bool gereErreur(const QString& suffixe);

    std::unique_ptr<accounts::Adresse> m_adresse;
    bool m_affichage = false;
};

// Opens the window, modal, as a child of `appelant` (the active window when null).
void OuvreParametresTVA(forms::Form* appelant);
// Registers "frmParamTVA".
void enregistreFenetreParametres();

} // namespace vat
