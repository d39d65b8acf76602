#pragma once
// FrmRepAna, "Répartition analytique": the distribution of one entry line over analytic posts, in
// a grid of at most ten lines (post, its name, percentage, amount), with the total distributed and
// the remainder. What it decides is analytic::Repartition (the cell rules, the check before the
// write) and analytic::PrepareRepartition (the opening by caller); it writes through
// analytic::LignesAna. Opened by the entry window ("FrmRepAna") on request or by itself after a
// line, and by the automatic-voucher generator, which write at once without the window when the
// distribution passes its check.

#include "analytic/ouverture.h"
#include "grid/evenements.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>
#include <optional>

namespace grid {
class EcranForms;
class Scroll;
} // namespace grid

namespace analytic {

class FrmRepAna : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonSolder = 4;
    static constexpr int BoutonInserer = 11;
    static constexpr int BoutonSupprimer = 12;
    static constexpr int BoutonEuro = 13;

    FrmRepAna();
    ~FrmRepAna() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::Panel Panelbouton { this, QStringLiteral("Panelbouton") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Settles the distribution of entry line `numero` and returns once it is: written at once
    // (automatic modes whose distribution passes its check), or shown until the window is left.
    // `mode`: ModeAppel; `cleModele`: the automatic-voucher model line's key.
    void Affiche(forms::Form* parent, long numero, int mode = AppelUtilisateur,
        const std::optional<QList<session::PosteRepartition>>& cleModele = std::nullopt);
    bool IsLoad() const { return m_charge; }
    const std::optional<Repartition>& repartition() const { return m_rep; }
    grid::Scroll& grille() { return *m_grille; }
    void Bouton_Click(int Index);

    // grid::EvenementsScroll
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void ForcerSortie(const QString& nomScroll) override;
    void ModificationColonnage() override { }
    // The post list "LPOSTANA" (F4, or opened on an unknown post).
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void initGrille();
    void afficheLignes();
    void afficheLigne(int ligne);
    void afficheTotaux();
    // Checks the distribution before a write (the window shown for a question or a refusal);
    // true when it may be written.
    bool controle();
    bool ecrit();
    void ferme();
    void erreur(const QString& suffixe);
    void touchesEditeur(int& KeyCode, int Shift);
    void ouvrePostes(bool positionne);
    void prendPoste(const QString& code);
    void convertisseur();

    std::optional<Repartition> m_rep;
    LigneComptable m_ligne;
    std::unique_ptr<grid::Scroll> m_grille;
    std::unique_ptr<grid::EcranForms> m_ecran;
    vb::Variant m_ancienne;
    bool m_charge = false;
    bool m_validationAuto = false;
    bool m_copiee = false; // the current cell took a value from Ctrl+L or F7
    bool m_redimensionnable = false;
    int m_etatConvertisseur = 0;
};

// Registers "FrmRepAna" (arguments: parent, line number, line, then the mode, or the model, its
// line and the mode), the post fiche "FrmFicheAna" (arguments: its controller, the parent's
// name) and the criteria windows of the analytic editions (analytic/fenetres/frmeditana.h).
void enregistreFenetres();

} // namespace analytic
