#pragma once
// FrmFicheAna, "Poste analytique": the fiche of one analytic post (its code and its name), shown
// by the posts' controller accounts::ClsAffPosteAna from the post list "LPOSTANA" and from every
// F7 on a post field. The fiche hands the values to the controller's post object and never writes
// the database; a code typed for a new post is reserved for this workstation (option 83) until
// another replaces it, the fiche is validated or it closes.

#include "accounts/fenetres/ficheformulaire.h"
#include "accounts/fiche.h"
#include "core/fenetres/outils.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace accounts {
class ClsAffPosteAna;
}
namespace server {
class ClsAna;
}

namespace analytic {

class FrmFicheAna : public accounts::FicheFormulaire, public core::FichePrecedentSuivant
{
public:
    static constexpr int ChampCode = 0;
    static constexpr int ChampNom = 1;

    FrmFicheAna();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("Precsuiv") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Keeps the controller; false, as the other fiches.
    bool SetClsAff(accounts::ClsAffPosteAna* controleur);
    QString codeReserve() const { return m_reserve; }

    // accounts::FicheFenetre
    bool IsLoad() const override { return m_charge; }
    void AfficheDonnees(int mode) override;

    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index) override;

protected:
    qorctl::StdSais& champCode() override { return Saisie(0); }
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    server::ClsAna* poste() const;
    void saisieGotFocus(int Index);
    void saisieSortie(int Index);
    void codeChange();
    void libereReserve();

    accounts::ClsAffPosteAna* m_controleur = nullptr;
    int m_mode = accounts::ModeModification;
    bool m_charge = false;
    QString m_reserve;
    forms::Control* m_dernier = nullptr;
};

} // namespace analytic
