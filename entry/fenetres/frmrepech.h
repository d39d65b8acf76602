#pragma once
// FrmRepEch, "Répartition échéancier": the due dates of one entry line in a grid of at most five
// lines (date, mode of payment, percentage, amount; paid amount and label in the complement),
// each written to the financial module as its line is left. One window for the program, hidden
// when left. What it decides is entry::RepartitionEcheances; this class binds the grid to it.

#include "entry/repartitionecheances.h"
#include "grid/evenements.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
class Scroll;
} // namespace grid

namespace entry {

class FrmRepEch : public forms::Form, public grid::EvenementsScroll
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonCompl = 3;
    static constexpr int BoutonSolder = 4;
    static constexpr int BoutonInserer = 11;
    static constexpr int BoutonSupprimer = 12;
    static constexpr int BoutonEuro = 13;

    FrmRepEch();
    ~FrmRepEch() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::Panel Panelbouton { this, QStringLiteral("Panelbouton") };
    forms::Panel PanelBtImage { this, QStringLiteral("PanelBtImage") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opens the split of entry `numero` from `parent` and waits until it is left. `mode` 1 for an
    // automatic opening; `reference`: the origin reference (read-only split). Without a linked
    // financial module it ends at once.
    void Affiche(forms::Form* parent, long numero, int mode = RepartitionEcheances::Demande,
        const QString& reference = {});
    // The opening without the wait: true when the window is shown.
    bool Ouvre(forms::Form* parent, long numero, int mode = RepartitionEcheances::Demande,
        const QString& reference = {});
    bool IsLoad() const { return m_charge; }
    RepartitionEcheances& repartition() { return m_rep; }
    grid::Scroll& grille() { return *m_grille; }
    void Bouton_Click(int Index);

    // grid::EvenementsScroll
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void ForcerSortie(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void ModificationColonnage() override { }
    void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a = {},
        const vb::Variant& b = {}) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void initGrille();
    void afficheLignes();
    void afficheLigne(int ligne);
    void afficheTotaux();
    void litCellule(int ligne, const QString& colonne);
    void verrouille(bool verrou);
    void ferme();
    void erreur(const QString& suffixe);
    // The keys of the grid's input (in the grid or in its complement).
    void touchesEditeur(int& KeyCode, int Shift, bool complement);
    // "Euro;F8": the amounts shown in the other currency (the grid's input off meanwhile).
    void convertisseur();
    void convertisseurAZero();

    RepartitionEcheances m_rep;
    std::unique_ptr<grid::Scroll> m_grille;
    std::unique_ptr<grid::EcranForms> m_ecran;
    vb::Variant m_ancienne;
    bool m_charge = false;
    bool m_validationAuto = false;
    bool m_redimensionnable = false; // the window was shown once: its resizing moves the grid
    bool m_copiee = false; // the current cell took the line above's value (Ctrl+L)
    int m_etatConvertisseur = 0; // 0: the voucher's currency
    QString m_legende;
};

// Registers "FrmRepEch" with the shell (arguments: parent, line number, mode, origin reference).
void enregistreFrmRepEch();

} // namespace entry
