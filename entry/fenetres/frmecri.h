#pragma once
// frmEcri, "Saisie des écritures": the voucher entry window. At its top the header fields
// (journal, month and, when the journal asks for them, the voucher label, its day or date and
// its currency), under them the band of the journal's vouchers, then the grid of the current
// voucher's lines and the command buttons. The main menu opens a new one at each request; the
// account consultation opens one on a given voucher. What the window decides about its header
// lives in entry::SaisieEcritures, what becomes of a line the cursor leaves in entry::VieLigne;
// this class binds the fields to them, shows their refusals and does what they answer.

#include "entry/calculmodele.h"
#include "entry/cellules.h"
#include "entry/colonnes.h"
#include "entry/datesaisie.h"
#include "entry/fenetres/bandeauecritures.h"
#include "entry/lignes.h"
#include "entry/montants.h"
#include "entry/piecetexte.h"
#include "entry/raisonsmodif.h"
#include "entry/saisie.h"
#include "entry/vieligne.h"
#include "entry/voisinsecritures.h"
#include "grid/evenements.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/qormessage.h"
#include "platform/qorctl/stdsais.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace grid {
class EcranForms;
class Scroll;
} // namespace grid

namespace entry {

class frmEcri : public forms::Form,
                public grid::EvenementsScroll,
                public lists::ProprietaireListe,
                public HoteCellules,
                public FenetreEcritures
{
public:
    // The header fields (Saisie), by role.
    static constexpr int ChampJournal = 0;
    static constexpr int ChampMois = 1;
    static constexpr int ChampLibelle = 10;
    static constexpr int ChampDate = 11;
    static constexpr int ChampDevise = 12;
    // The buttons.
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    static constexpr int BoutonCreer = 2;
    static constexpr int BoutonAnalytique = 20;
    static constexpr int BoutonConsultation = 23;
    static constexpr int BoutonCompl = 3;
    static constexpr int BoutonFiltre = 4;
    static constexpr int BoutonSupprLigne = 12;
    static constexpr int BoutonLettrage = 21;
    static constexpr int BoutonEcheances = 22;
    static constexpr int BoutonReglement = 26;
    static constexpr int BoutonPieces = 5;
    static constexpr int BoutonSupprPiece = 6;
    static constexpr int BoutonPreferences = 8;
    static constexpr int BoutonNote = 9;
    static constexpr int BoutonInserer = 11;
    static constexpr int BoutonTotaux = 25;
    static constexpr int BoutonAllerA = 27;
    static constexpr int BoutonTvaEncaissement = 28;
    // QuittePiece modes.
    static constexpr int SortieQuitter = 0;
    static constexpr int SortieFinie = 1;
    static constexpr int SortieBande = 2;
    static constexpr int SortieMois = 3;

    frmEcri();
    ~frmEcri() override;

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<forms::Label> Label { this, QStringLiteral("Label") };
    forms::ListBox Liste { this, QStringLiteral("Liste") };
    forms::PictureBox PictureEnt { this, QStringLiteral("PictureEnt") };
    qorctl::StdBout btnRefresh { this, QStringLiteral("btnRefresh") };
    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };
    forms::Panel PanelInfo { this, QStringLiteral("PanelInfo") };
    // The totals: title, debit, credit, balance.
    forms::ControlArray<forms::Panel> info { this, QStringLiteral("info") };
    forms::Panel PanelBtImage { this, QStringLiteral("PanelBtImage") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };
    // The window's messages watched: the mouse wheel moves the band.
    qorctl::QorMessage MsgHook { this, QStringLiteral("MsgHook") };

    // Opens the window from `appelant`; on a given voucher (and entry), in single-voucher mode.
    // False when the voucher is refused: the window is then not shown.
    bool Affiche(forms::Form* appelant, long piece = 0, long numero = 0);
    // Another window or a record writer changed entries: the grid line showing `numero` is read
    // again; the entries-written mark is set.
    void Courante(const vb::Variant& piece, const vb::Variant& numero) override;
    bool Visible() const override { return forms::Form::Visible(); }
    // Reads the current voucher's header again from EcrEnt.
    void MajTypeScroll();
    // Moves the band of vouchers (entry::deplacement codes; the voucher number for AllerA) and
    // shows the totals again.
    void DeplaceBandeau(int code, long piece = 0);
    // The caption and the totals panels; `bascule` ("&Totaux"): the next kind of totals.
    void AfficheTotaux(bool bascule, bool depuisBande = false);
    BandeauEcritures* bandeau() { return m_bandeau.get(); }
    // Not 0: the current line's columns cannot be changed (its account is held by another
    // workstation); 0: they get back their description (frmecri_verrou.cpp).
    void SetLigneFalse(int verrou);

    // The filter menu under "&Filtre": the item chosen carried out.
    void AffMenuPopup();
    // The band's text colour and font kept for this workstation: -1 applied, 0 chosen first.
    void ChoixCouleur(int demande);
    void ChoixPolice(int demande);

    SaisieEcritures& saisie() { return m_saisie; }
    const EtatSaisie& etat() const { return m_saisie.etat(); }

    grid::Scroll& grille() { return *m_grille; }
    CellulesSaisie& cellules() { return *m_cellules; }
    // Whether the voucher may be left (mode: SortieQuitter...): balanced, or balanced by the
    // journal's rules, or left unbalanced with the user's consent.
    bool QuittePiece(int mode);
    // Enters a voucher described by a text of XML elements (JOURNAL, PIECE, LIGNE) on the journal
    // of the header, then leaves it; false when an element was refused.
    bool SaisiePieceTexte(const QString& texte);

    // grid::EvenementsScroll
    void retourentete2(const QString& nomScroll) override;
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    void SortieScroll(const QString& nomScroll) override;
    void ModificationColonnage() override;
    // The events of the complement zone's fields go to the cells' keys as the entry field's do
    // (frmecri_saisie1.cpp); the key cannot be consumed there.
    void EvenementDansComplement(
        const QString& nomScroll, int code, const vb::Variant& a = {}, const vb::Variant& b = {}) override;
    void ForcerSortie(const QString& nomScroll) override;
    bool SimpleClick(const QString& nomScroll, QString& identifiant, double ligne) override;
    void SetFormatLigne(const QString& nomScroll, double ligne) override;
    void SetFormatCol(const QString& nomScroll, int& ligne, grid::Colonne& colonne) override;
    void DessineRessource(const QString& nomScroll, long hdc, const QString& identifiant, const vb::Variant& valeur,
        long& gauche, long& haut, long& droite, long& bas) override;
    void GetStyles(int& ligne, const QString& identifiant, QString& texte, long& couleur, grid::Police& police) override;
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;

    // HoteCellules
    void AfficheStatut(const QString& texte) override;
    void AfficheTotaux() override;
    void LibellePiece(const QString& libelle) override;
    bool ChangeDevisePiece(const QString& devise) override;
    bool DateJourValide(int ligne) override;
    bool ControleAnteriorite(int ligne, const QString& reference) override;
    QString InformationsLigne(int ligne) override;
    // Amounts and automatic lines (frmecri_montants.cpp).
    void StylesMontants(int ligne) override;
    void StylesMontantsSaisie(const QString& cote, double montant) override;
    void CalculeFormule(int ligne) override;
    void MontantAutomatique(int ligne) override;
    bool PropositionMontant(int ligne) override;
    void AfficheContreValeur(int ligne, const QString& colonne) override;
    void CacheContreValeur() override;
    // The whole text of the grid's entry field selected: a value the cell proposes is typed over.
    void SelectionneSaisie() override;
    std::optional<LigneModele> ligneModele(int ligne) override;
    // Lays automatic voucher model `code` into the grid ("" the last one applied).
    void PieceAuto(const QString& code);
    MontantsSaisie& montants();
    // Links of a line (frmecri_liens.cpp): the buttons and the line validation open them.
    bool ControleFinancier(int ligne, const QString& quoi, const QString& compte, double debit, double credit) override;
    bool ControleReferenceLettrage(int ligne) override;
    void LettrageLigne(const QString& compte, long numero, bool automatique = false);
    void AnalytiqueLigne(const QString& compte, long numero, bool automatique = false);
    bool EcheancierLigne(const QString& compte, long numero, const QString& reference, bool automatique = false,
        const QString& argument = {});
    // After grid line `ligne` was written: the due dates, lettering and analytic split its account
    // opens by itself.
    void LiensApresEcriture(int ligne, bool premiereEcriture, int vers);
    // The keys of the cells (frmecri_saisie1.cpp).
    std::optional<QString> OuvreFicheListe(const QString& liste) override;
    void OuvreListe(const QString& liste, const QString& parametre, bool creation) override;
    void Calendrier() override;
    void ToucheFenetre(int codeTouche) override;
    void TexteControleActif(const QString& texte) override;
    QString LibelleCode(const QString& liste, const QString& code) override;
    // The journal's shortcut accounts beside the grid's input (frmecri_grillecomptes.cpp).
    void AfficheGrilleComptes() override;
    void FermeGrilleComptes() override;

    // lists::ProprietaireListe
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;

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
    // The border between the band and the grid, dragged with the mouse.
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;
    void Form_MouseUp(int Button, int Shift, double X, double Y) override;

private:
    friend class BandeauEcritures;
    void Bouton_Click(int Index);
    void Saisie_Change(int Index);
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_KeyDown(int Index, int& KeyCode, int Shift);
    void Saisie_KeyPress(int Index, int& KeyAscii);
    void Saisie_Recherche(int Index);
    void Liste_Choix();

    // The grid's entry field (frmecri_saisie1.cpp): its focus, move requests, keys, text changes
    // and search requests go to the grid and to the cells' keys.
    void relieSaisie1();
    void Saisie1_KeyDown(int& KeyCode, int Shift);
    void Saisie1_KeyPress(int& KeyAscii);
    void Saisie1_Change();
    void Saisie1_Recherche();
    // The amount a field's text gives, as the cells read it: 0 when empty, none when no number.
    static std::optional<double> montantSaisi(qorctl::StdSais& champ);
    // A row chosen in a list opened from a cell of the grid; false for a list of the header.
    bool choixListeGrille(const QString& typeListe, const vb::Variant& id);
    // The band on the voucher of the entry numbered `numero` (the entries list's choice).
    void allerALEcriture(const vb::Variant& numero);
    // The line's account reserved when the cursor enters the line, or the line locked.
    void reserveCompteLigne(const QString& compte);
    bool m_ligneVerrouillee = false;
    // A saved line balanced the voucher (E32): the grid's next ForcerSortie validates it; the
    // line and cell call-backs do nothing meanwhile.
    void demandeSortieForcee(int ligne, bool premiereEcriture, int vers);
    bool m_sortieForcee = false;

    void sortieJournal();
    // False when the month was refused or the voucher could not be left: the field keeps the focus.
    bool sortieMois();
    bool versPiece() const;
    // Puts back the value the field had at its focus and shows the refusal.
    void refuse(int index, QString texte);
    void afficheEntete();
    void configureChampDate();
    void configureChampDate(const ChampJour& champ);
    // The day or date field's value as the voucher's new date (the value may be rewritten).
    class HoteDate;
    bool dateJourValide(QString& valeur);
    bool controleAnteriorite(const vb::Variant& date);
    void activeComplement();
    void nouvellePiece();
    void initGrille();
    void majEnteteCellules();
    void chargePiece();
    // The line of the grid, as cells the line logic reads and writes.
    class CellulesGrille;
    ContexteLignes contexteLignes();
    QList<RubriqueObligatoire> rubriquesObligatoires() const;
    bool enregistreLigne(int ligne, int vers = FoyerGrille);
    bool supprimeLigneVide(int ligne);
    static VersLigne versLigne(int vers);
    void relitLigne(int ligne);
    int destination() const;
    void focusSaisie();
    void signaleAppelant();
    void montreRafraichir();
    void dateEnteteLignesDatees();
    bool soldePiece(int mode);
    void afficheLigneSolde(const LigneEcriture& l);
    bool ligneDeTexte(int ligne, const AttributsXML& attributs, QList<LigneModeleCalculee>& calculees);
    bool estActive() const;
    bool focusVersQuitter() const;
    void piege(const QString& contexte, bool decharge = false);

    // Commands of the buttons and menus (frmecri_commandes.cpp).
    bool boutonCommande(int Index);
    void boutonComplement();
    void boutonPieces();
    void boutonPreferences();
    void boutonNote();
    void boutonInsereLigne();
    void boutonSupprimeLigne();
    void boutonConsultation();
    void boutonTvaEncaissement();
    void boutonLienLigne(int bouton);
    void etatBoutons();
    forms::Control* controleFoyer();
    void retourFoyer();
    std::optional<int> ligneDuBouton(bool compteSeul);
    void appliqueFiltre(int element);
    void supprimeFiltre();
    void choixAllerA();
    const RangeeBandeau* rangeeDuBouton(bool ligne);
    void boutonSupprimePiece();
    void noteBandeau();
    void btnRefresh_Click();
    void MsgHook_Message(int message, long wParam, long lParam, long& resultat);
    void initCommandes();
    double pixels(double n) const;
    std::pair<double, double> bornesSeparateur() const;
    bool m_separateurArme = false;
    bool m_glisseSeparateur = false;
    double m_ySeparateur = 0;
    // The grey tracking line shown across the band's width while the border is dragged
    // (frmecri_separateur.cpp): drawn at y (the window's scale), then removed.
    void dessineSuivi(double y);
    void effaceSuivi();
    QPointer<QWidget> m_suivi;
    // The grid follows the window's size, keeping its margins; the scroll bar, the totals and the
    // buttons follow the grid. A window found lower than its least height when activated gets
    // back its first layout.
    void grilleSuitFenetre();
    void placeSousGrille();
    void restitueDisposition();
    // The trail copies of a transferred voucher (the legal trail of its changes).
    TraceModifications m_trace;

    // The zone that had the focus last (a header field's index, the band or the grid): the
    // buttons work on it.
    static constexpr int FoyerBande = -2;
    static constexpr int FoyerGrille = -3;
    int m_foyer = ChampJournal;

    SaisieEcritures m_saisie;
    std::unique_ptr<grid::Scroll> m_grille;
    std::unique_ptr<grid::EcranForms> m_ecran;
    std::unique_ptr<CellulesSaisie> m_cellules;
    std::unique_ptr<BandeauEcritures> m_bandeau;
    ContexteColonnes m_colonnes;
    LigneEcriture m_ligne;
    // The running totals of the voucher's lines, shared with the cells.
    TotauxLignes m_totaux;
    dao::Recordset m_rsEntetes, m_rsLignes;
    long m_pieceReservee = -1;
    QString m_referenceDerniere, m_libelleDernier; // the reference and label of the line last edited
    forms::Form* m_appelant = nullptr;
    bool m_construite = false;
    bool m_redimensionne = false;
    double m_hauteurMinimale = 0;
    QString m_statut;
    // The amounts and the models applied (frmecri_montants.cpp).
    class HoteMontantsFenetre;
    std::shared_ptr<HoteMontantsFenetre> m_hoteMontants; // shared: defined in frmecri_montants.cpp only
    std::unique_ptr<MontantsSaisie> m_montants;
    CellulesSaisie* m_cellulesMontants = nullptr;

public:
    forms::Panel PanelEuro { this, QStringLiteral("PanelEuro") };
    forms::Panel PanelPieceAuto { this, QStringLiteral("PanelPieceAuto") };
    // The browsing arrows on their panel at the band's right (entry::fleche: first voucher, page
    // up, row up, row down, page down, last vouchers), and the timer that repeats the move of an
    // arrow held down (its Interval, in milliseconds, set at design).
    forms::PictureBox flechePanel { this, QStringLiteral("flechePanel") };
    forms::ControlArray<forms::Image> PicFleche { this, QStringLiteral("PicFleche") };
    forms::Timer TimerFleche { this, QStringLiteral("TimerFleche") };
    // The least outer height of the window (twips), from the last layout of the band.
    double hauteurMinimale() const { return m_hauteurMinimale; }
    // The y of the grey tracking line of a border drag, in pixels of the window; -1 when none.
    int traitSuivi() const;
    vb::Variant m_dateAnterieure; // the voucher's date before its last move
};

// Registers "frmEcri" with the shell: each request opens a new entry window from the active one.
void enregistreFenetres();

} // namespace entry
