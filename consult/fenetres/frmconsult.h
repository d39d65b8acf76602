#pragma once
// frmConsult, "Consultation": the entry lines of an account, a journal, or all of them over a
// period, narrowed by a reference, a lettering code, an amount with its tolerance and the
// lettered or unlettered state (consult/requete.h), in a read-only grid over the query, with a
// running balance on the current line, coloured lines and the badges of their information
// letters (consult/presentation.h), and the totals of the lines shown and of the account or
// journal below (consult/totaux.h). From a line it opens the voucher, its analytic split, its due
// dates, the lettering of its account and its reversal. One consultation at a time; opened from
// the menu, from the entry window on a line's account and journal, and owner of the list "LECR".

#include "consult/requete.h"
#include "consult/totaux.h"
#include "entry/fenetres/appelantsaisie.h"
#include "grid/evenements.h"
#include "grid/scroll.h"
#include "lists/liste.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <QList>
#include <memory>

namespace grid {
class EcranForms;
}

namespace consult {

class frmConsult : public forms::Form,
                   public grid::EvenementsScroll,
                   public lists::ProprietaireListe,
                   public entry::AppelantSaisie
{
public:
    static constexpr int ChampDebut = 0;
    static constexpr int ChampFin = 1;
    static constexpr int ChampCompte = 2;
    static constexpr int ChampJournal = 3;
    static constexpr int ChampLettrage = 6;
    static constexpr int ChampReference = 7;
    static constexpr int ChampMontant = 8;
    static constexpr int ChampTolerance = 9;
    static constexpr int CocheNonLettree = 0;
    static constexpr int CocheLettree = 1;
    // The least size of the window, in twips.
    static constexpr int LargeurMin = 10050;
    static constexpr int HauteurMin = 3560;

    enum BoutonConsult
    {
        BoutonQuitter = 0,
        BoutonCompl = 2,
        BoutonModifier = 3,
        BoutonEditer = 4,
        BoutonAnalytique = 5,
        BoutonLettrage = 6,
        BoutonEcheances = 7,
        BoutonPreferences = 8,
        BoutonContrepasse = 9,
        BoutonMois = 10,
        BoutonVdr = 11,
        BoutonEuro = 13
    };

    frmConsult();
    ~frmConsult() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::CheckBox> Coche { this, QStringLiteral("Coche") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    // The totals: labels of the two rows, the count, the period's and the fiscal years'.
    forms::ControlArray<forms::Label> PanelLigne { this, QStringLiteral("PanelLigne") };
    forms::ControlArray<forms::Label> SaisiePan { this, QStringLiteral("SaisiePan") };
    forms::Label Totaux { this, QStringLiteral("Totaux") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    forms::ControlArray<qorctl::StdBout> Precsuiv { this, QStringLiteral("Precsuiv") };

    // Set before the window loads: what to consult (each marks the window as opened with them).
    void ConsCompte(const QString& compte);
    void Consjou(const QString& journal);
    void ConsDDate(const vb::Variant& date);
    void ConsFDate(const vb::Variant& date);
    // A refresh asked by the windows opened from a line; true also forgets the query shown.
    void prForcerRefreshSql(bool oublie) override;

    // Runs the query of the criteria; the grid goes to `ligne` (1 when beyond the last line).
    void LanceConsultation(int ligne = 1);
    // The query of the criteria; `compte` replaces the account field, `versTable` fills the
    // dynamic edition's table.
    Requete GetNewRequete(const QString& codeTri = QString(), const std::optional<QString>& compte = std::nullopt,
        bool versTable = false);
    void Bouton_Click(int Index);
    void Precsuiv_Click(int Index);
    void ModifiePiece();

    grid::Scroll* grille() const { return m_grille.get(); }
    const QString& requeteCourante() const { return m_requeteCourante; }
    const QString& clauseTri() const { return m_clauseTri; }
    // The running balance of a grid line (from 1); none beyond the lines.
    std::optional<vb::Currency> soldeCumule(int ligne) { return m_soldes.solde(ligne); }
    Criteres criteres() const;

    // The grid's call-backs.
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void SortieScroll(const QString& nomScroll) override;
    void SetFormatLigne(const QString& nomScroll, double ligne) override;
    void DessineRessource(const QString& nomScroll, long hdc, const QString& identifiant, const vb::Variant& valeur,
        long& gauche, long& haut, long& droite, long& bas) override;
    void retourentete2(const QString& nomScroll) override;
    void TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    // The totals panels under the DEBIT and CREDIT columns.
    void ModificationColonnage() override;
    // The account and journal lists chosen from (F4), and the list "LECR" of entry lines.
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The print engine's call-backs: 11 (with the output) prints the lines shown through the
    // edition "CONSULT", or with "D" runs the dynamic edition; 1 and 4 open and close the entry
    // lines the amount rubrics read; 2 the query of the lines shown; 3 the rubrics (2 and 3 the
    // first and last dates, 20 to 25 a line's amounts); 12 and 13 a converted amount.
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    // "&VDR": the saved views of the screen edition "CONSULT" in a pop-up, then the dynamic
    // edition with the one chosen (straight to it when there is none; nothing when the pop-up is
    // left without a choice).
    void AffPopupMenuVDR();
    // The six totals shown in the other currency of the euro and the franc, or back ("Euro;F8"
    // passes `bouton`); without it only while the grid shows converted amounts.
    void Convertisseur_Panel(bool bouton = false);
    // The saved view chosen for the dynamic edition, from 1; 0 for none.
    int vueChoisie() const { return m_vue; }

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
    void InitScroll();
    void InitPeriode(bool apresPreferences = false);
    void AfficheTitre();
    void ActiveBoutons(bool actif);
    void calculeTotaux();
    void calculeSoldes();
    void editionDynamique();
    void Editer();
    void ouvreFiche();
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Change(int Index);
    void Saisie_Recherche(int Index);
    // The account or journal list to choose from, its cursor on the search kept.
    void ouvreChoix(const QString& code);
    void Coche_Click(int Index);
    void grilleActivee();
    void disposeBas();
    vb::Variant valeurLigne(const QString& identifiant) const;

    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<grid::Scroll> m_grille;
    QString m_requeteCourante, m_clauseTri, m_codeTri;
    SoldesProgressifs m_soldes;
    QList<QString> m_supplements;
    bool m_parametresRecus = false;
    bool m_premiereActivation = false;
    bool m_rafraichirDemande = false;
    bool m_droitModif = false;
    bool m_redimActif = false;
    bool m_cocheEnCours = false;
    int m_numeroEdition = 0; // the parameter set chosen in the print dialog
    int m_vue = 0; // the saved view of the dynamic edition, from 1
    int m_etatConvertisseur = 0;
    // What the account and journal lists seek when they open: F4 on the account sets the column
    // "Compte", the account field's text is the text; an unknown code sets both.
    QString m_colonneRecherche, m_texteRecherche;
    // The totals as computed, in the company's currency: the converter starts from them.
    vb::Currency m_totaux[6];
    // The entry lines the amount rubrics read while a job prints.
    dao::Recordset m_lignesImpression;
    forms::Control* m_dernierControle = nullptr;
    QString m_compteRecu, m_journalRecu;
    vb::Variant m_debutRecu, m_finRecu;
    dao::Recordset m_entetes;
};

// Registers the opener of "frmConsult" and the owner of the list "LECR".
void enregistreFenetres();

} // namespace consult
