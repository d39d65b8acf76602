#pragma once
// frmRapBanque ("Rapprochement bancaire"): the bank account of one treasury journal reconciled
// against the bank's statement. The statement amounts are typed, imported (QIF) or reloaded in
// the right-hand grid "MONTANT"; for the current amount the booked lines of the same amount are
// listed in the left-hand grid "ECRITURE", where the space bar points them. An amount that
// matches nothing can be dropped, kept, pointed by hand against several lines or turned into a
// treasury entry. The journal is held under option 50 and its bank account under option 46 while
// the window is open.

#include "deferred/fenetres/dialogue.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lettering/montants.h"
#include "lettering/pointage.h"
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

class frmRapBanque : public deferred::DialogueDiffere, public grid::EvenementsScroll
{
public:
    frmRapBanque();
    ~frmRapBanque() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Info { this, QStringLiteral("Info") };
    forms::Label lblInfosCompte { this, QStringLiteral("lblInfosCompte") };
    forms::ControlArray<forms::PictureBox> Picture1 { this, QStringLiteral("Picture1") };
    forms::ControlArray<forms::PictureBox> Ressource { this, QStringLiteral("Ressource") };
    forms::ControlArray<qorctl::StdSais> Saisie1 { this, QStringLiteral("Saisie1") };
    forms::ControlArray<forms::VScrollBar> VScroll1 { this, QStringLiteral("VScroll1") };
    forms::ControlArray<forms::Label> PanelSaisie { this, QStringLiteral("PanelSaisie") };
    forms::ControlArray<forms::Label> InfoP { this, QStringLiteral("InfoP") };
    forms::Label InfoFinal { this, QStringLiteral("InfoFinal") };
    // The splitter between the two grids, dragged with the mouse.
    forms::PictureBox Picture2 { this, QStringLiteral("Picture2") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    enum class Focus { Aucune, Ecritures, Montants };

    grid::Scroll& ecritures() const { return *m_ecritures; }
    grid::Scroll& montants() const { return *m_montants; }
    const QString& journal() const { return m_journal; }
    Mode mode() const { return m_mode; }
    bool grand() const { return m_grand; }
    const Panneaux& panneaux() const { return m_panneaux; }
    const Pointage* pointage() const { return m_pointage ? &*m_pointage : nullptr; }
    // The pointing character and date read from the preferences.
    const Marques& marques() const { return m_marques; }
    // The statement lines as the grid holds them.
    QList<MontantReleve> lignesMontants() const;
    // The smallest size of the window, in twips.
    static constexpr int LargeurMin = 10875;
    static constexpr int HauteurMin = 7170;
    // Where the splitter stands (its middle, in twips from the window's inner left edge).
    int splitter() const { return m_splitter; }

    // 0 quit, 2 validate the pointing, 3 search the amount, 4 complement, 5 invert, 7 compute,
    // 8 preferences, 11 QIF import.
    void Bouton_Click(int Index) override;
    // The public members the other reconciliation windows call.
    void SetPointage();
    void TraitementInversion();
    void InitPanelEcr(bool calcul);
    bool SaveMontant();
    void DeleteMontant();
    bool PasseEcriture();
    static QString SetLienEnSql(const QString& lien) { return lettering::SetLienEnSql(lien); }
    bool OptionCompte() const { return false; }

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void SortieScroll(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    bool toucheFenetre(int& KeyCode, int Shift) override;

private:
    // Places the grids, their totals and the splitter for the window's inner size, the splitter at
    // `x` (kept so that each grid keeps a usable width).
    void dispose(int x);
    void Splitter_MouseDown(int Button, int Shift, double X, double Y);
    void Splitter_MouseUp(int Button, int Shift, double X, double Y);
    // A press on a grid (0 entries, 1 statement); false when it must not reach the grid.
    bool appuiGrille(int i);
    void doubleClicGrille(int i);
    void InitScroll();
    void Saisie_Sortie(int Index);
    void Saisie1_GotFocus(int Index);
    bool choisitJournal(const QString& code);
    void libereReservations();
    void chargeMontants();
    void ecritLigneMontant(int n, const MontantReleve& m);
    MontantReleve ligneMontant(int n) const;
    // The current statement line's amount becomes A; false when it already was.
    bool prendMontant();
    bool RechercheEcritures(bool toutesLignes, bool garderFocus);
    void rechercheMontant();
    void videEcritures();
    void remplitEcritures(const LignesMemoire& lignes);
    void espace();
    void supprimeMontant(bool demander);
    void majMontantCourant();
    void majPanneaux();
    void AfficheEcart();
    void CalculTotauxMontants();
    void majCommandes();
    void donneFocus(Focus f);
    QString periode();

    std::unique_ptr<grid::EcranForms> m_ecranEcritures, m_ecranMontants;
    std::unique_ptr<grid::Scroll> m_ecritures, m_montants;
    std::optional<Pointage> m_pointage;
    Marques m_marques;
    Panneaux m_panneaux;
    QString m_journal, m_compte, m_journalReserve, m_compteReserve;
    Mode m_mode = Mode::Compte;
    QString m_modeRapp; // the journal's ModeRapp, as stored
    Focus m_focus = Focus::Aucune;
    QString m_requete; // Q: the entries grid's query without its order
    bool m_montre = false;
    bool m_grand = true;
    bool m_calculer = false;
    bool m_dansEntree = false;
    bool m_chargement = false; // the window is opening: its size changes are not acted on
    bool m_redimension = false;
    bool m_glisse = false; // the splitter is being dragged
    int m_splitter = 0;
    double m_largeur = 0, m_hauteur = 0; // the size last laid out
    double m_ySouris[2] {}; // where each grid was last pressed, in twips
    int m_ligneMontant = 0; // the statement line A was taken from
    vb::Currency m_avantEdition;
    QString m_deviseAvantEdition;
};

void enregistreFrmRapBanque();

} // namespace lettering
