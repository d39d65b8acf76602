#pragma once
// FrmEcrAuto, "Ecritures automatiques": the due subscription entries (entry/abonnements.h) in a
// grid, one line per occurrence, whose date and selection ("G" generate, "S" skip for good, "A"
// wait) the user may change; "&Valider;F2" hands every line to the generator (entry/generateur.h).
// Opened after a company is loaded in automatic mode (shown only when something is due, without
// "&Affichage complet;F5") and from the daily-work menu in normal mode (always shown).

#include "entry/abonnements.h"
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

namespace entry {

class FrmEcrAuto : public forms::Form, public grid::EvenementsScroll
{
public:
    FrmEcrAuto();
    ~FrmEcrAuto() override;

    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Lists the occurrences and, when there is something to show (always in normal mode), opens
    // the window over `appelant` and waits until it closes. False when nothing was shown.
    bool Affiche(forms::Form* appelant, bool automatique);
    // 0 quit, 1 validate (then close), 2 initial dates, 3 full display.
    void Bouton_Click(int Index);

    grid::Scroll* Grille() const { return m_grille.get(); }
    // The lines as the grid holds them.
    QList<LigneAbonnement> Lignes() const;

    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void initGrille();
    bool chargeAbonnements();
    void ecritLigne(int ligne, const LigneAbonnement& l);
    LigneAbonnement ligne(int ligne) const;

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QList<LigneAbonnement> m_lignes; // as listed: what the grid does not show
    bool m_automatique = false;
    bool m_complet = false;
    vb::Variant m_valeurEntree;
};

void enregistreFrmEcrAuto();

} // namespace entry
