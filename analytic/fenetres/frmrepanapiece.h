#pragma once
// FrmRepAnaPiece, "Répartition analytique": a distribution key of up to ten posts and
// percentages in a grid, with the total and what remains to reach 100 %. Two modes:
// - a model voucher line's key (Affiche): validation writes the pairs into the model record
//   (accounts::ClsPiece), which the model window saves with the model;
// - a key held by the window (ReimpCompte, AfficheReimp): loaded from an account's key or started
//   empty (ModifCompte), read back by the caller (ReimpAposte, ReimpApourcent). The window never
//   writes the account record.
// What it decides is analytic::CleAna.

#include "analytic/cleana.h"
#include "grid/evenements.h"
#include "lists/liste.h"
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

namespace accounts {
class ClsPiece;
}

namespace analytic {

class FrmRepAnaPiece : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonSolder = 4;
    static constexpr int BoutonInserer = 11;
    static constexpr int BoutonSupprimer = 12;
    static constexpr int TexteTotal = 3;
    static constexpr int TexteReste = 4;

    FrmRepAnaPiece();
    ~FrmRepAnaPiece() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::Panel Panelbouton { this, QStringLiteral("Panelbouton") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Model-line mode: the key of line `ligne` of `modele`, shown until the window is left.
    void Affiche(accounts::ClsPiece* modele, int ligne);
    // Key mode: shows the window's key as a child of the active window until it is left; nothing
    // when no account was loaded and the key is not free.
    void AfficheReimp(forms::Form* appelant);
    // A free key: ReimpCompte loads nothing.
    void ModifCompte(bool libre) { m_libre = libre; }
    // Loads the account's key, unless it is the account loaded last (the pairs edited are kept).
    void ReimpCompte(const QString& compte);
    // The key as the caller kept it from an earlier use of the window (its account and pairs).
    void ReprendCle(const QString& compte, const QList<PaireCle>& paires);
    QString ReimpAposte(int i) const;
    double ReimpApourcent(int i) const;
    QString CompteCle() const { return m_compteCle; }
    // The key was left by "&Valider;F2" the last time it was shown.
    bool Validee() const { return m_validee; }

    const CleAna& cle() const { return m_cle; }
    grid::Scroll& grille() { return *m_grille; }
    bool IsLoad() const { return m_charge; }
    void Bouton_Click(int Index);

    // grid::EvenementsScroll
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString&) override { }
    bool LigneLostFocus(const QString& nomScroll) override;
    void ForcerSortie(const QString& nomScroll) override;
    void ModificationColonnage() override { }
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void initGrille();
    void reinitialise();
    void montre(forms::Form* appelant);
    void afficheLignes();
    void afficheLigne(int ligne);
    void afficheTotaux();
    bool controle();
    void enregistre();
    void ferme();
    void erreur(const QString& suffixe);
    void touchesEditeur(int& KeyCode, int Shift);
    void ouvrePostes(bool positionne);
    void prendPoste(const QString& code);

    QList<PaireCle> m_postesCle; // the key of key mode
    QString m_compteCle;
    accounts::ClsPiece* m_modele = nullptr;
    int m_ligneModele = 0;
    bool m_libre = false;
    bool m_validee = false;
    CleAna m_cle; // what the grid shows
    std::unique_ptr<grid::Scroll> m_grille;
    std::unique_ptr<grid::EcranForms> m_ecran;
    vb::Variant m_ancienne;
    bool m_charge = false;
    bool m_montree = false;
    bool m_copiee = false;
    bool m_validationAuto = false;
};

// Registers "FrmRepAnaPiece": arguments the model window's name and its line (model-line mode), or
// the caller's name and a pointer to its session::CleRepartitionSaisie (key mode).
void enregistreRepAnaPiece();

} // namespace analytic
