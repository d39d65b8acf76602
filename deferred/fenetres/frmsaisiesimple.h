#pragma once
// FrmSaisieSimple and FrmSaisieSimpleTres: the deferred entry of one purchase, sales or treasury
// journal, one line per document in a grid, stored into EcrSimple apart from the books
// (deferred/differees.h). On the purchase and sales faces a document whose TTC amount exceeds
// its VAT and HT amounts continues on linked lines until they balance; the panel shows the
// current document's totals. On the treasury face each line is a receipt or an expense, with the
// running balances of both. Lines that cannot be stored are named and stay on screen.

#include "deferred/differees.h"
#include "deferred/fenetres/dialogue.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/controles.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>

namespace grid {
class EcranForms;
}

namespace deferred {

class FrmSaisieSimple : public DialogueDiffere, public grid::EvenementsScroll
{
public:
    // The purchase or sales face (FrmSaisieSimple, TypeEdition 0 or 1), or the treasury one
    // (FrmSaisieSimpleTres).
    explicit FrmSaisieSimple(Face face);
    ~FrmSaisieSimple() override;

    qorctl::StdLabel Texte0 { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Info { this, QStringLiteral("Info") };
    forms::PictureBox picture1 { this, QStringLiteral("picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<forms::Label> Montant { this, QStringLiteral("Montant") };
    // The pop-up of the journal's preset accounts ("Ctrl n", account, name), hidden off the window.
    forms::ListBox Grid1 { this, QStringLiteral("Grid1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    Face face() const { return m_face; }
    grid::Scroll& grille() const { return *m_grille; }
    // The lines as the grid holds them.
    QList<LigneSimple> lignes() const;
    const JournalSaisie* journal() const { return m_journal ? &*m_journal : nullptr; }
    // 0 quit, 1 store, 4 complement, 8 preferences, 9 note, 11 insert, 12 delete.
    void Bouton_Click(int Index) override;
    // Stores the grid under the journal shown; true when every non-empty line was stored.
    bool ValideDonnee();

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void SortieScroll(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    void EvenementDansComplement(
        const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b) override;

    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // Never below its smallest size; the grid follows the window, the panels below it.
    void Form_Resize() override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    // The grid set up on the window's own arrangement and its stored layout; stored layouts that
    // no longer fit are reset first (RazVue) and the set-up made again.
    void initGrille();
    void metEnPlaceGrille();
    // The key of the stored layouts: "ECRSA"/"ECRSV" and the workstation, or the workstation and
    // "ECRST"; what a reset deletes.
    QString cleParametrage() const;
    QString codeRazVue() const;
    void Saisie_Sortie(int Index);
    void Saisie1_KeyPress(int& KeyAscii);
    void Saisie1_Recherche();
    // F4 and F7 of a cell on the text typed there.
    void rechercheCellule(const QString& texte);
    void Saisie1_Fiche(const QString& texte);
    // The keys of a cell (Ctrl+ combinations); true when handled.
    bool toucheCellule(int KeyCode, int Shift, bool complement);
    static bool ctrlAltO(int KeyCode, int Shift);
    void restitueColonnes();
    // Builds the pop-up from the journal's preset accounts (construit) or places it at the account
    // cell of column `id`, with the accounts of that column only.
    void AfficheGrid(bool construit, const QString& id = QString());
    void masquePopup();
    void remplitPopup(const QStringList& comptes);
    // Puts the pop-up's account of that row (0-based) in the current account cell.
    void choisitPopup(int rang);
    void Grid1_KeyDown(int& KeyCode, int Shift);
    void chargeJournal();
    void ecritLigne(int n, const LigneSimple& l);
    LigneSimple ligne(int n) const;
    bool ligneVide(int n) const;
    bool coursDevise(int n);
    // The current document's totals; `horsCellule` is taken out of its VAT and HT total.
    void afficheCumuls(double horsCellule = 0);
    void recalculSoldes();
    void styleEntete(int n);
    // The header cells of line n are open: a head line, after a balanced document or the first.
    bool enteteOuverte(int n) const;
    void lirePreferences();
    QString pref(const char* code) const;
    bool grilleVide() const;
    void efface();
    void boutonNote();
    void dispose();

    Face m_face;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    std::optional<JournalSaisie> m_journal;
    vb::Variant m_valeurEntree;
    QString m_dateMemorisee;
    bool m_modifiee = false;
    bool m_enteteOuverte = true;
    bool m_insertionLieeDue = false;
    bool m_suppression = false;
    bool m_actif = false;
    bool m_redimensionnable = false; // once the grid is set up
    bool m_redimensionne = false; // a resize under way
    static constexpr int kLargeurMinimale = 7000;
    static constexpr int kHauteurMinimale = 4500;
    static constexpr int kHauteurMinimaleTresorerie = 6285;
    // The note button's look says whether the note holds text.
    static constexpr int kImageNoteEcrite = 9;
    static constexpr int kImageNoteVide = 10;
    QString m_note;
    // The list window's "&Créer": the card of a new record instead of a row.
    static constexpr int kActionCreer = 2;
    // The events of the complement zone's fields.
    static constexpr int kComplementToucheBas = 4;
    static constexpr int kComplementCaractere = 8;
    static constexpr int kComplementRecherche = 32;
    QStringList m_popup; // the accounts the pop-up lists
};

void enregistreFrmSaisieSimple();

} // namespace deferred
