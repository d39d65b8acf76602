#pragma once
// FrmSaisieAna, "Saisie des écritures analytiques": the analytic lines of one journal and one
// month in a grid (post, reference, date, account, debit, credit, the link to an entry line),
// free lines created, changed and deleted, and with "Lien Comptable :" the lines tied to entry
// lines corrected within their limits. What it decides is analytic::SaisieAna: "&Valider;F2"
// writes every pending change in one transaction, then the open entry windows are told.

#include "analytic/saisieana.h"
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

namespace analytic {

class FrmSaisieAna : public forms::Form, public grid::EvenementsScroll, public lists::ProprietaireListe
{
public:
    static constexpr int ChampJournal = 0;
    static constexpr int ChampMois = 1;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonComplement = 4;
    static constexpr int BoutonPreferences = 8;
    static constexpr int BoutonNote = 9;
    static constexpr int BoutonInserer = 11;
    static constexpr int BoutonSupprimer = 12;

    FrmSaisieAna();
    ~FrmSaisieAna() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Info { this, QStringLiteral("Info") };
    qorctl::StdCoche LienCoche { this, QStringLiteral("LienCoche") };
    forms::PictureBox picture1 { this, QStringLiteral("picture1") };
    // The pictures of the "LIEN" column side by side: 1 a tied line, 2 a free one.
    forms::PictureBox Ressource { this, QStringLiteral("Ressource") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::Panel Panelbouton { this, QStringLiteral("Panelbouton") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<forms::Label> infoTotaux { this, QStringLiteral("infoTotaux") };

    const SaisieAna& saisie() const { return m_saisie; }
    grid::Scroll& grille() { return *m_grille; }
    bool IsLoad() const { return m_charge; }

    // Writes the pending lines under `journal` (the journal field when empty); false when a line
    // is incomplete or the write was refused.
    bool ValideAnalytique(const QString& journal = QString());
    // Deletes the current line.
    void SuppressionLigne();
    // Empties the grid, the month back to today's, the journal emptied, the box unticked.
    void EffaceForm();
    void Bouton_Click(int Index);

    // grid::EvenementsScroll
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void SortieScroll(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void ModificationColonnage() override;
    void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b) override;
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
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    void entreeGrille();
    void chargeLignes();
    void afficheLignes();
    void afficheLigne(int ligne);
    void afficheTotaux();
    void gestionColonne();
    void boutonsGrille(bool actifs);
    void touchesEditeur(int& KeyCode, int Shift);
    bool libelleAutomatique(qorctl::StdSais& champ, const QString& fin);
    void ouvreListe(const QString& code, const QString& filtre = QString(), bool positionne = false);
    void erreur(const QString& suffixe);

    SaisieAna m_saisie;
    std::unique_ptr<grid::Scroll> m_grille;
    std::unique_ptr<grid::EcranForms> m_ecran;
    QString m_journalCharge; // the journal field as last checked
    QString m_moisCharge;
    vb::Variant m_ancienne;
    QString m_note;
    QString m_listeCible; // the field a list's choice goes to: "JOURNAL" or a grid column
    bool m_charge = false;
    bool m_dansGrille = false;
    bool m_aRecharger = true;
    bool m_copiee = false;
    bool m_formatSaisieE90 = false; // "E90" "O": amounts are typed in the signed format
};

// Registers "FrmSaisieAna" (no arguments).
void enregistreFrmSaisieAna();

} // namespace analytic
