#pragma once
// FrmPcPrefOpt, "Initialisation des Options": the default options of new accounts by root. A
// grid of roots, the eleven options of the current root in check boxes; "&Valider;F2" sorts the
// roots and writes Prefopt.dat (accounts/prefopt.h), "&Quitter;Ech" drops the changes,
// "&Supprimer;F10" takes the current root out.

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace accounts {

class FrmPcPrefOpt : public forms::Form, public grid::EvenementsScroll
{
public:
    FrmPcPrefOpt();
    ~FrmPcPrefOpt() override;

    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdCoche> Check { this, QStringLiteral("Check") };
    forms::ControlArray<qorctl::StdLabel> StdLabel { this, QStringLiteral("StdLabel") };
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);
    grid::Scroll* Grille() const { return m_grille.get(); }

    // The grid's call-backs.
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void LitPrefopt();
    void ActiveOptions(const QString& racine);
    void CocheClic(int Index);
    void SaisieChange();
    QString racineCourante();
    QStringList autresRacines();
    void focusGroupe(std::initializer_list<int> coches);

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QString m_ancienneValeur;
    bool m_premiereActivation = true;
    bool m_remplissage = false;
};

} // namespace accounts
