#pragma once
// frmRapManu ("Rapprochement d'un journal bancaire : Pointages/dépointages manuels"): the lines
// of a treasury journal over a period, pointed or unpointed by hand, one line with the space bar
// or the whole selection with "&Tout Pointer;F9" and "Tout &Dépointer;F10". Each line is written
// at once under its voucher's reservation (lettering/pointagemanuel.h); the grid shows what was
// written. The journal is held under option 51 from its choice until the window closes.

#include "deferred/fenetres/dialogue.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lettering/pointagemanuel.h"
#include "platform/forms/controles.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <memory>
#include <optional>

namespace grid {
class EcranForms;
}

namespace lettering {

class frmRapManu : public deferred::DialogueDiffere, public grid::EvenementsScroll
{
public:
    frmRapManu();
    ~frmRapManu() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::Label lblInfosCompte { this, QStringLiteral("lblInfosCompte") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::PictureBox Ressource { this, QStringLiteral("Ressource") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonComplement = 2;
    static constexpr int BoutonToutPointer = 3;
    static constexpr int BoutonToutDepointer = 4;
    static constexpr int BoutonPreferences = 8;
    static constexpr int BoutonEuro = 13;

    grid::Scroll& grille() const { return *m_grille; }
    const QString& selection() const { return m_selection; }
    const std::optional<JournalPointe>& journal() const { return m_journal; }
    const Marques& marques() const { return m_marques; }

    void ActiveBouton(bool actif);
    void Bouton_Click(int Index) override;
    bool OptionCompte() const { return false; }
    static Marques InitPreferences() { return lettering::InitPreferences(); }
    // Runs the selection of the criteria (F2, entering the grid); false when the user kept the
    // lines shown.
    bool AppliqueCriteres();
    // Points (or unpoints) line `ligne`, or the whole selection after confirmation; how many
    // lines were written (-1 when the user did not confirm).
    int PointeLignes(bool pointer, std::optional<int> ligne = std::nullopt);

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString&) override { }
    int CelluleLostFocus(const QString&) override { return -1; }
    void LigneGotFocus(const QString&) override { }
    bool LigneLostFocus(const QString&) override { return true; }
    void SortieScroll(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // A key down in a zone of the grid's complement is a key of the grid.
    void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a = {},
        const vb::Variant& b = {}) override;
    // The converter's step (0: the company's currency shown).
    int etatConvertisseur() const { return m_etatConvertisseur; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    void InitScroll();
    void Saisie_Sortie(int Index);
    void Coche_Click(int Index);
    void entreGrille();
    void espace();
    // The keys of the grid (its input's, or a zone's of its complement); true when handled.
    bool toucheGrille(int KeyCode, int Shift);
    void doubleClic();
    bool choisitJournal(const QString& code);
    void remplit(const QString& requete);
    void donneFocusDernier();
    QString periode();

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    std::optional<JournalPointe> m_journal;
    QString m_journalReserve;
    Marques m_marques;
    QString m_selection; // the query last loaded into the grid
    forms::Control* m_dernier = nullptr;
    bool m_dansGrille = false;
    int m_etatConvertisseur = 0;
    double m_ySouris = 0; // where the grid was last pressed, in twips
};

void enregistreFrmRapManu();

} // namespace lettering
