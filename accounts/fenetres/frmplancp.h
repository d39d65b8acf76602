#pragma once
// FrmPlanCp, "Plan comptable": the card of one account of the chart, shown by the accounts'
// controller (ClsAffCompte) from the account list or an account field. The header holds the
// number and the designation; five tabs: "&Complément" (options, prior-year totals, balance and
// dates), "&Tiers" (the address, contacts, payment terms and bank details of a third party),
// "&Analytique" (the analytic split), "&Suppléments" (the table's supplementary fields) and
// "&TVA" (the rate of a VAT account, the VAT type of a third party and its VAT roots). The card
// hands every value to the record object and never writes the account tables; what it decides
// lives in CarteCompte, RepartitionCarte (the analytic split) and comptegrilles.h (the bank
// details and VAT roots): the card asks them and obeys.

#include "accounts/cedex.h"
#include "accounts/civilite.h"
#include "accounts/comptecarte.h"
#include "accounts/comptegrilles.h"
#include "accounts/fiche.h"
#include "accounts/journalcarte.h"
#include "accounts/repartitioncarte.h"
#include "core/fenetres/outils.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "platform/forms/communs.h"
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

class ClsAffCompte;

class FrmPlanCp : public forms::Form,
                  public FicheFenetre,
                  public core::FichePrecedentSuivant,
                  public lists::ProprietaireListe,
                  public grid::EvenementsScroll
{
public:
    FrmPlanCp();
    ~FrmPlanCp() override;

    // The tabs.
    enum Page { PageComplement = 0, PageTiers = 1, PageAnalytique = 2, PageSupplements = 3, PageTva = 4 };

    forms::SSTab Onglet { this, QStringLiteral("Onglet") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> Info { this, QStringLiteral("Info") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("PrecSuiv") };
    forms::ControlArray<qorctl::StdSais> RubSup { this, QStringLiteral("RubSup") };
    forms::ControlArray<qorctl::StdLabel> TxtSup { this, QStringLiteral("TxtSup") };
    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    // Over the VAT roots grid.
    qorctl::StdLabel StdLabel3 { this, QStringLiteral("StdLabel3") };
    // The grids: the analytic split (tab 2), the bank details (tab 1, under P20 "O"), the VAT
    // roots (tab 4), each a picture, its editor and its scroll bar.
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    forms::PictureBox Picture2 { this, QStringLiteral("Picture2") };
    qorctl::StdSais Saisie2 { this, QStringLiteral("Saisie2") };
    forms::VScrollBar VScroll2 { this, QStringLiteral("VScroll2") };
    forms::PictureBox Picture3 { this, QStringLiteral("Picture3") };
    qorctl::StdSais Saisie3 { this, QStringLiteral("Saisie3") };
    forms::VScrollBar VScroll3 { this, QStringLiteral("VScroll3") };

    // Keeps the controller; false, as the other cards.
    bool SetClsAff(ClsAffCompte* controleur);
    // P16, P20 and the default payment terms of new third parties.
    void InitPreferences();
    void Bouton_Click(int Index);
    void PRECSUIV_CLICK(int Index) override;
    // Shows every value of the record object.
    void AfficheChampsCompte();

    // FicheFenetre
    bool IsLoad() const override { return m_charge; }
    void AfficheDonnees(int mode) override;
    QString CodeAffiche() const override;
    void RestaureCode() override;
    bool EstActive() const override;
    void Active() override;
    void Decharge() override;
    bool AttendPlanStandard() const override;

    // The lists the card opens (payment terms "LMODREG"): a chosen or created code comes back.
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;

    // The grids' call-backs ("ANA", "RIB", "TVA").
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    // Fills the bank-details grid from the stored rows.
    void InitDonneeScrollRib();

    grid::Scroll* Grille(const QString& nomScroll) const;
    double totalAnalytique() const { return m_repartition ? m_repartition->total() : 0; }

    CarteCompte* carte() const { return m_carte.get(); }
    // The rights applied last (what the kind of account allows).
    const CarteCompte::Droits& droits() const { return m_droits; }
    // The code of the list the payment-terms field last asked for, positioned on the typed code.
    QString rechercheReglement() const { return m_rechercheReglement; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void construitChamps();
    void construitCoches();
    void construitBoutons();
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Change(int Index);
    void Saisie_KeyDown(int Index, int& KeyCode, int Shift);
    void Saisie_Recherche(int Index);
    void Coche_Click(int Index);
    void Coche_GotFocus(int Index);
    void Coche_LostFocus(int Index);
    void RubSup_Sortie(int Index);
    // The value of a supplementary field for the record: a number for a numeric field.
    vb::Variant valeurSupplement(int Index);
    // The number applied to the card: rights, then every value.
    void AppliqueCompte(const QString& numero);
    void appliqueDroits(const CarteCompte::Droits& d);
    void afficheOngletAnalytique(bool visible);
    void afficheRib(bool grille);
    void sortieNumero();
    void sortieReglement();
    void sortieCleRib();
    // Writes a field into its member of the record object.
    void prendValeur(int Index);
    // Every field of the visible tabs taken (a button pressed while a field has the focus).
    void prendValeurs();
    QList<CarteJournal::Supplement> supplements() const;
    // The save steps shared by "&Valider;F2" and previous/next; false when refused.
    bool Enregistre();
    void selectionneOnglet(int onglet);
    // The tab control got the focus (a tab chosen with the mouse or its accelerator): once pending
    // events have run, the tab shown hands the focus to its first control and gives its help id.
    void Onglet_GotFocus();
    void ongletChoisi(int onglet);
    void focusPremierControle(int onglet);
    void piege(const QString& suffixe, bool decharge);

    struct GrilleCarte
    {
        std::unique_ptr<grid::EcranForms> ecran;
        std::unique_ptr<grid::Scroll> scroll;
    };
    void InitScrolls();
    void initScroll(GrilleCarte& g, forms::PictureBox& picture, qorctl::StdSais& saisie,
        forms::VScrollBar& barre, const QString& nom, long style, int page);
    void videGrille(grid::Scroll& g);
    void ChargeAnalytique();
    QList<QPair<QString, double>> lignesAnalytiques() const;
    void ChargeRacinesTva();
    QList<LigneRib> lignesRib() const;
    LigneRib ligneRib(grid::Scroll& g, int ligne) const;
    QStringList racinesGrille() const;
    void touchesEditeur(grid::Scroll& g, int& KeyCode, int Shift);
    int celluleAnalytique(grid::Scroll& g);
    int celluleRacine(grid::Scroll& g);
    void celluleRib(grid::Scroll& g);
    void ouvrePostes();
    void erreurGrille(grid::Scroll& g, const QString& suffixe);
    grid::Scroll* grilleOnglet() const;

    ClsAffCompte* m_controleur = nullptr;
    std::unique_ptr<CarteCompte> m_carte;
    std::unique_ptr<Adresse> m_adresse;
    std::unique_ptr<ClsCivilite> m_civilite;
    CarteCompte::Droits m_droits;
    bool m_charge = false;
    bool m_affichage = false;
    int m_mode = ModeModification;
    bool m_designationPcg = false;
    bool m_ribEnGrille = false;
    int m_dernierChamp = -1;
    bool m_focusOnglet = false; // Onglet_GotFocus runs
    forms::Control* m_dernierControle = nullptr;
    QString m_note;
    int m_etatConvertisseur = 0; // the converter's state (F8): 0 the company's currency
    QString m_rechercheReglement;
    GrilleCarte m_ana, m_rib, m_tva;
    std::unique_ptr<RepartitionCarte> m_repartition;
    bool m_ribModifie = false;
    bool m_cleAVerifier = false;
    vb::Variant m_valeurCellule;
    QString m_recherchePoste;
};

// Registers the card's opener ("FrmPlanCp") with the shell: the argument is the accounts'
// controller, as the record sheets' hosts give it.
void enregistreFrmPlanCp();

} // namespace accounts
