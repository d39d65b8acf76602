#pragma once
// frmParamRubTVARacine, "Paramétrage Rubriques TVA": the account roots of one rubric of the CA3
// form or of its annex in a grid (root, rate type, category, direction, add or subtract), saved whole by
// "&Valider" under the code the window was opened on (vat/rubriques.h decides).

#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "vat/rubriques.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace vat {

class frmParamRubTVARacine : public forms::Form, public grid::EvenementsScroll
{
public:
    frmParamRubTVARacine();
    ~frmParamRubTVARacine() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> saisie { this, QStringLiteral("saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    // Quitter and Valider at the foot; Insérer and Suppr. on a sub-panel kept against the right edge.
    forms::Panel PanelBouton { this, QStringLiteral("PanelBouton") };
    forms::Panel PanelBtImage { this, QStringLiteral("PanelBtImage") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Loads the rubric of the form and opens the window as a child of `appelant`; the code field
    // shows the code under which the roots are kept ("CA3ABN" for the annex's BN).
    void OuvreFicheRubTVA(forms::Form* appelant, const QString& code, const QString& imprime = ImprimeCA3);
    void Bouton_Click(int Index);
    grid::Scroll* Grille() const { return m_grille.get(); }
    // The lines of the grid as the user left them.
    QList<LigneRacine> lignesGrille() const;

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void InitScroll();
    void placeBoutons();
    void chargeGrille();
    void touchesEditeur(int& KeyCode, int Shift);

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    RubriqueTVA m_rubrique;
};

// Registers "frmParamRubTVARacine" (arguments: the rubric code, and the form, "CA3" when absent) and the
// VAT settings "frmParamTVA".
void enregistreFenetres();

} // namespace vat
