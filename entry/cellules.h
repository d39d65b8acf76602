#pragma once
// The cells of the voucher entry grid: what happens when the cursor enters a cell (the prefill
// from the line and the voucher, the moves over cells already complete or to the side the line
// is posted on, the status text) and the checks when it leaves one (the account, its posting
// rules and its reservation, the amounts and their currency counterparts, the reference, the
// currency, the label), with their messages.
//
// The entry window owns the grid and one CellulesSaisie over it; it forwards the grid's
// CelluleGotFocus and CelluleLostFocus here, keeps `entete` and `options` up to date, and
// answers the calls of HoteCellules (the header, the totals, and the checks of the neighbouring
// routines). The marks (line changed, header changed, reconciliation reset) and the line's
// VAT-on-encashment mark are read and cleared by the line validation.

#include "entry/lignes.h"
#include "entry/options.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace grid {
class Scroll;
}
namespace server {
class ClsCompte;
}

namespace entry {

enum class Cote { Debit, Credit };

// The side a line is usually posted on, when the cursor enters its debit column: the model
// line's side (`sensModele` 1 or -1, 0 none), else the journal's roots with "d" or "c" for the
// longest prefix of the account, else the account's nature (`attribut`, bits of ClsCompte) in
// that type of journal ("A", "V", "T"...), else the debit.
Cote CoteLigne(int sensModele, const QString& racines, const QString& compte, int attribut, const QString& typeJournal);

// The status text of a cell of `ligne` (from 1): "Esc : Retour " and the keys of the column and
// of the line. `enteteSaisie`: option EENT (the header's label is offered on the first line).
QString TexteStatut(const QString& colonne, int ligne, bool enteteSaisie);

// Events of the entry field handed to CellulesSaisie::EvenementGrille.
namespace evenement {
    constexpr int Texte = 2; // the text changed
    constexpr int ToucheBas = 4; // key down: key code, shift state (1 Shift, 2 Ctrl, 4 Alt)
    constexpr int Caractere = 8; // key press: character code
    constexpr int Recherche = 32; // the search request (F4)
} // namespace evenement

// A line of the automatic voucher model being applied.
struct LigneModele
{
    int sens = 0; // 1 debit, -1 credit, 0 free
    QString compte;
    QString libelleManuel; // "IDEM": the label of the line above
    QString libelleAuto; // code of the automatic label list "LLIBAUTO"
};

// What the cells read of the voucher's header and journal.
struct EnteteCellules
{
    QString journal; // Saisie(0)
    QString typeJournal; // "A", "V", "T", "D"
    QChar numerotation; // "A", "S" or "M"
    QString racines; // allowed roots, "," between them, "d" or "c" after a root
    QString referencePiece; // the reference proposed for the voucher ("" in numbering "M")
    long piece = 0; // the voucher's number, 0 while it is not written
    QStringList comptesRaccourcis; // the journal's shortcut accounts, packed (index 0 is Ctrl+1)
    QString libelle; // Saisie(10)
    QString date; // Saisie(11): the date, or the day in entry by month
    QString devise; // Saisie(12)
    vb::Variant dateEcriture; // the header's full date, for conversions
};

// The window and the routines around the cells. Every member has the behaviour of a window
// without that routine: the check passes, nothing is shown.
class HoteCellules
{
public:
    virtual ~HoteCellules() = default;

    // Checks of the neighbouring routines; false refuses (they show their own message).
    virtual bool ChangeDevisePiece(const QString& devise);
    virtual bool DateJourValide(int ligne);
    virtual bool ControleReferenceLettrage(int ligne);
    virtual bool ControleAnteriorite(int ligne, const QString& reference);
    // The separate financial module (not linked: true).
    virtual bool ControleFinancier(int ligne, const QString& quoi, const QString& compte, double debit, double credit);
    // Removes a lettering code from every entry of the account; false when it could not (the
    // default: the voucher writers' lettering service).
    virtual bool DelettreCode(const QString& code, const QString& compte);

    // Amounts (automatic lines and formulas).
    virtual void StylesMontants(int ligne);
    virtual void CalculeFormule(int ligne);
    virtual void MontantAutomatique(int ligne);
    // False when the amount proposal is turned off for the line.
    virtual bool PropositionMontant(int ligne);

    // What the window shows.
    virtual void AfficheStatut(const QString& texte);
    virtual void AfficheTotaux();
    virtual void AfficheGrilleComptes();
    virtual void FermeGrilleComptes();
    virtual void AfficheContreValeur(int ligne, const QString& colonne);
    virtual void CacheContreValeur();
    virtual void AideFenetre(long rubrique);
    virtual void SelectionneSaisie();
    // The voucher's label changed from the first line: the header's label field and LibPiece.
    virtual void LibellePiece(const QString& libelle);
    // The line's information letters (its ANA cell): "E" a due-date split.
    virtual QString InformationsLigne(int ligne);
    // The model line of a grid line, while a model is applied.
    virtual std::optional<LigneModele> ligneModele(int ligne);
    // The text of a code in a list ("LLIBAUTO").
    virtual QString LibelleCode(const QString& liste, const QString& code);

    // The keys of the cells.
    virtual void Bip();
    // The record card of a list ("LPC", "LLIBAUTO") on the active control; the code it gives
    // back, nothing when none.
    virtual std::optional<QString> OuvreFicheListe(const QString& liste);
    // A list opened for a choice: "LPIECES" (parameter: journal type, character 255, journal),
    // "LPC", "LLIBAUTO" (`creation`: the list may create), "LDEVISEENT".
    virtual void OuvreListe(const QString& liste, const QString& parametre, bool creation);
    // The window's own key handling (F9 insert a line, F10 delete it).
    virtual void ToucheFenetre(int codeTouche);
    // The styles of the amount columns while an amount is typed on a side ("DEBIT", "CREDIT").
    virtual void StylesMontantsSaisie(const QString& cote, double montant);
    // The active control's text is replaced and its caret sent to the end.
    virtual void TexteControleActif(const QString& texte);
    // The calendar on the active control (F4 in DATE); the chosen date goes into the control.
    virtual void Calendrier();
};

class CellulesSaisie
{
public:
    CellulesSaisie(grid::Scroll& grille, HoteCellules& hote);
    ~CellulesSaisie();
    CellulesSaisie(const CellulesSaisie&) = delete;
    CellulesSaisie& operator=(const CellulesSaisie&) = delete;

    // The grid's call-backs.
    void CelluleGotFocus();
    // False keeps the cursor in the cell. `erreurSaisie`: the input control's message for an
    // input it refuses ("" when valid); `versQuitter`: the focus goes to "&Quitter;Ech".
    bool CelluleLostFocus(const QString& erreurSaisie = {}, bool versQuitter = false);

    // An event of the entry field (or of a complement zone's field, `complement`): the keys of the
    // cells. For key down `valeur1` is the key code and `valeur2` the shift state, for key press
    // `valeur1` the character: a key the cells handle is given back as 0 (consumed). `texte` and
    // `montant` are the active control's text and numeric value (none when it cannot give one).
    void EvenementGrille(int genre, bool complement, int& valeur1, int& valeur2, const QString& texte = {},
        std::optional<double> montant = std::nullopt);
    // The entry field asks to move: a first forward move of a line turns the guided mode on
    // (option E23); the grid moves.
    void DemandeDeplacement(int code);
    // The entry field's text changed while the cursor is in COMPTE.
    void TexteCompteChange(const QString& texte);
    // The account text last typed and the list field the account list is positioned on (F4).
    QString texteCompte;
    QString champListe;

    // Completes a cell from the line and the voucher; true when the cursor may pass over it.
    bool PreRemplitCellule(int ligne, const QString& colonne, bool sansPreRemplissage = false);
    // Loads the account into the window's account object (again with `force`); false when the
    // account does not exist.
    bool ChargeCompte(const QString& compte, bool force = false);
    server::ClsCompte& compte();

    // Releases the account reserved for the current line (the window leaves or the voucher ends).
    void LibereCompteReserve();
    // The grid was emptied for a new voucher: the values the cells had when the cursor entered
    // them went with it, so that an account typed again on the first line is an account typed.
    void GrilleVidee();

    EnteteCellules entete;
    OptionsSaisie options;

    // 0 normal, 1 guided, 2 automatic line.
    int modeLigne = 0;
    // Model block: number of lines (0: none), its first grid line, the applying flag, and
    // whether the labels of the model are prefilled while it is applied.
    int nbLignesModele = 0;
    int premiereLigneModele = 0;
    bool applique = false;
    bool libellesModele = false;
    // Set while "&Suppr.;F10" removes a grid line: the cells do nothing.
    bool suspendu = false;
    // Set while the window fills the header from a voucher being opened.
    bool remplissageEntete = false;

    // Marks read by the line validation.
    bool celluleModifiee = false;
    bool ligneModifiee = false;
    bool enteteModifiee = false;
    bool razRapprochement = false;
    // VAT on encashment of the line's account: the line record's FlEnc.
    bool FlEnc = false;
    // The name of the last customer or supplier account loaded.
    QString nomTiers;
    // The account of the current line reserved for this workstation (option 130), "" when none.
    QString compteReserve;

    // Running totals of the voucher, corrected as amounts are typed: the cells' own, or the
    // window's (`utiliseTotaux`), so that the lines and the cells keep one set.
    TotauxLignes& totaux() { return *m_totaux; }
    void utiliseTotaux(TotauxLignes& totaux) { m_totaux = &totaux; }
    // Left positions of the amount columns (0 for a currency column not in the grid).
    int gaucheDebit = 0, gaucheCredit = 0, gaucheDevDebit = 0, gaucheDevCredit = 0;

    // The value a cell had when the cursor entered it.
    vb::Variant valeurEntree(const QString& colonne) const;
    // "&Suppr.;F10" removed the current grid line: the values kept at the entry of a cell start
    // again from the cell now under the cursor.
    void LigneRetiree();

private:
    bool blocModele() const { return nbLignesModele > 0; }
    vb::Variant& entree(const QString& colonne);
    void fixe(int ligne, const QString& colonne, const vb::Variant& valeur);
    void rend(int ligne, const QString& colonne);

    bool prerempliDateDevise(int ligne, const QString& colonne, const QString& valeurEntete);
    bool prerempliRef(int ligne, bool sans);
    bool prerempliCompte(int ligne, bool sans);
    bool prerempliLibelle(int ligne, bool sans);
    bool prerempliMontant(int ligne);

    bool deplaceSurCellule(int ligne, const QString& colonne, bool r);
    bool deplaceVersCote(int ligne, const QString& colonne, const QString& debit, const QString& credit);

    bool quitteDate(int ligne);
    bool quitteDevise(int ligne);
    void quitteLibelle(int ligne);
    bool quitteRef(int ligne);
    bool quitteCompte(int ligne);
    bool reserveCompte(int ligne, const QString& nouveau);
    bool controleComptePose(int ligne, const QString& nouveau, const QString& ancien);
    bool quitteMontant(int ligne, const QString& colonne);
    bool quitteMontantDevise(int ligne, const QString& colonne);
    bool controleMontant(int ligne, const QString& colonne);
    bool mouvementPermis(const QString& compte, int sens, double montant);
    bool memeCellule(int ligne, const QString& colonne) const;

    void montantTape(int ligne, const QString& colonne, std::optional<double> montant);
    bool toucheBas(int ligne, const QString& colonne, bool complement, int& touche, int& etat, const QString& texte);
    bool toucheCtrl(int ligne, const QString& colonne, bool complement, int& touche, int& etat, const QString& texte);
    void referenceSuivante(int ligne);
    bool libelleAutomatique(const QString& texte);
    void recherche(int ligne, const QString& colonne, const QString& texte);
    bool m_reentreeMontant = false;
    TotauxLignes m_totauxPropres;
    TotauxLignes* m_totaux = &m_totauxPropres;
    // The cell the cursor last left with its value accepted.
    QString m_colonneQuittee;
    int m_ligneQuittee = 0;

    grid::Scroll& m_grille;
    HoteCellules& m_hote;
    std::unique_ptr<server::ClsCompte> m_compte;
    vb::Variant m_entreeDebit, m_entreeCredit, m_entreeDevDebit, m_entreeDevCredit, m_entree;
    QString m_designationEntree;
    bool m_suitQuantites = false;
};

} // namespace entry
