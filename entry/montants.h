#pragma once
// The amounts of the entry grid that the window decides rather than takes as typed: which amount
// cells of a line may be typed, the counter-value in euros or francs of an amount being typed, an
// automatic voucher model laid into the grid, the amount of a model line computed from its
// formula, and the amount proposed for a line (the VAT of the line above, or the balance).
//
// The formula of a model line is evaluated here as the entry window does it: a reference "#n" is
// the amount of the block's line n as it stands in the grid (its side dropped, "T" after it for a
// third-party or financial account, "H" otherwise), the VAT rate is the TXTVA cell of the line,
// each term of "TVA(" is a VAT-included ("T") or VAT-excluded ("H") amount, and SOLDE balances
// the whole voucher. The subscription generator evaluates the same formulas its own way.
//
//     entry::ContexteFormuleSaisie ctx;
//     ctx.premiere = 1; ctx.ligne = 2; ctx.tauxTva = 19.6;
//     ctx.lireLigne = [&](int g) { return entry::LigneFormule { "411000", 1196, 0 }; };
//     entry::EvalueFormuleSaisie("TVA(#1)", -1, ctx)   // { credit, 196 }

#include "entry/cellules.h"
#include "entry/lignes.h"
#include "platform/vb/variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace accounts {
class ClsPiece;
}
namespace grid {
class Scroll;
}

namespace entry {

// ---------------------------------------------------------------- which amount cells may be typed

// The Style (style::Saisie or style::Affichage) of the four amount columns of a line.
struct StylesLigneMontants
{
    int debit, devDebit, credit, devCredit;
    bool operator==(const StylesLigneMontants&) const = default;
};
// `sansCompte`: the line has no account; `debit`, `credit`: its company amounts; `e40`: option
// E40 (company amounts of a foreign line computed); `deviseDossier`: the line is in the company's
// currency.
StylesLigneMontants StylesMontantsLigne(bool sansCompte, double debit, double credit, bool e40, bool deviseDossier);

// ---------------------------------------------------------------- counter-value

// The caption of the counter-value panel for `montant` typed in a voucher in `devise` of a company
// keeping its books in `monnaie`: "" for 0, the euros of a franc amount (" EUR") or the francs of
// a euro amount (" FRF") at `date`; nothing for any other pair (the panel stays as it was).
std::optional<QString> TexteContreValeur(double montant, const QString& monnaie, const QString& devise, const vb::Variant& date);

// ---------------------------------------------------------------- formulas of model lines

// A grid line as a formula reads it: its account and its amounts in the columns the computed
// line works on (the currency columns for a line in a foreign currency).
struct LigneFormule
{
    QString compte;
    double debit = 0, credit = 0;
};

struct ContexteFormuleSaisie
{
    int premiere = 1; // the block's first grid line
    int ligne = 1; // the grid line computed
    double tauxTva = 0; // its TXTVA cell, in percent
    double totalDebit = 0, totalCredit = 0; // the voucher's running totals of those columns
    bool negatifsPermis = false; // option E90
    int decimales = 2;
    std::function<LigneFormule(int ligneGrille)> lireLigne;
};

// The amount of a model line as the entry window computes it (the generator's is `MontantCalcule`).
struct MontantFormuleSaisie
{
    bool debit = true;
    double montant = 0;
    bool operator==(const MontantFormuleSaisie&) const = default;
};

// The formula with every "#n" replaced by its line's value (" 1000H", " 1196T", "-50H"...).
QString RemplaceReferencesSaisie(const QString& formule, const ContexteFormuleSaisie& ctx);
// The text with every "TVA(...)" replaced by the VAT of its terms at `tauxPourcent`.
QString RemplaceTvaSaisie(const QString& texte, double tauxPourcent);
// The amount of a model line on side `sensModele` (1 debit, any other value credit) rounded to
// the company's decimals; SOLDE chooses its own side.
MontantFormuleSaisie EvalueFormuleSaisie(const QString& formule, int sensModele, const ContexteFormuleSaisie& ctx);

// ---------------------------------------------------------------- proposed amount

struct ContexteProposition
{
    int ligne = 1; // the grid line proposed for
    double tauxTva = 0; // its TXTVA cell, in percent
    QString comptePrecedent; // the account of the line above
    double montantPrecedent = 0; // its debit - credit (currency columns for a foreign voucher)
    double totalDebit = 0, totalCredit = 0; // the other lines' totals of those columns
    int decimales = 2;
};
struct Proposition
{
    double debit = 0, credit = 0;
    bool bip = false; // a rate on the first line: nothing above to take the VAT from
    bool operator==(const Proposition&) const = default;
};
// The VAT in (customer or supplier above) or on (any other account above) the line above when the
// line has a rate, nothing after a VAT line, the balance of the other lines otherwise. The VAT goes
// on the side opposite to a customer or supplier above and on the same side as any other account
// above (collected VAT credited after a sale, deductible VAT debited after a purchase); negative
// totals put a negative amount on the excess side.
Proposition ProposeMontant(const ContexteProposition& ctx);

// ---------------------------------------------------------------- in the grid

// The window around the amounts: what PieceAuto changes of the header and shows.
class HoteMontants
{
public:
    virtual ~HoteMontants() = default;
    // The model found: its name goes to the voucher label, the state to the header (0 simulation,
    // 1 draft), its currency to the header's currency field.
    virtual void EnteteModele(const QString& libelle, int etat, const QString& devise);
    // The model code was not found: the voucher label is emptied.
    virtual void ModeleInconnu();
    // The header's Devise takes the model's currency (after the checks).
    virtual void DeviseEntete(const QString& devise);
    // The model panel ("" hides it).
    virtual void PanneauModele(const QString& texte);
};

// The REF column's input format while a model block lasts: without its search key (F4, the list
// of the models); its own format comes back when the block ends.
inline const QString FormatReferenceModele = QStringLiteral("8;M;S");

// The amounts of the entry window's grid, over its cells' state (totals, options, header, model
// block and marks).
class MontantsSaisie
{
public:
    MontantsSaisie(grid::Scroll& grille, CellulesSaisie& cellules, HoteCellules& hote, HoteMontants& hoteMontants);
    ~MontantsSaisie();

    // The Styles of DEBIT, DEVDEB, CREDIT and DEVCRE for line `ligne`; `colonne` ("DEBIT" or
    // "CREDIT") and `valeur`: the amount being typed replaces that cell's.
    void StylesMontants(int ligne, const QString& colonne = {}, double valeur = 0);
    // The cursor enters a line: the model block ends beyond its last line, the amount cells' styles
    // follow the line, the proposal is turned on again.
    void LigneEntree(int ligne);
    // The model line's formula of a grid line of the block, written into its amount.
    void CalculeFormule(int ligne);
    // The proposed amount of a line (Ctrl+M, option E22, automatic lines).
    void MontantAutomatique(int ligne);
    // False once the line got its proposal, until the cursor enters a line again.
    bool PropositionPermise(int ligne) const { return ligne != m_ligneProposee; }
    // The model line of a grid line of the active block.
    std::optional<LigneModele> ligneModele(int ligne) const;
    // Lays model `code` into the grid ("" the last one applied); false when it was not applied.
    bool PieceAuto(const QString& code);
    // The model of the active block (nullptr when none), and the code of the last one applied.
    accounts::ClsPiece* modele() const { return m_cellules.nbLignesModele > 0 ? m_modele.get() : nullptr; }
    const QString& dernierModele() const { return m_dernierModele; }
    // The block ends (another model, the window closes).
    void FinBloc();

private:
    bool ligneEnDevise(int ligne) const;
    LigneFormule lireLigne(int ligne, bool devise) const;
    bool racinesAdmises(const QString& racines) const;

    grid::Scroll& m_grille;
    CellulesSaisie& m_cellules;
    HoteCellules& m_hote;
    HoteMontants& m_hoteMontants;
    std::unique_ptr<accounts::ClsPiece> m_modele;
    QString m_dernierModele;
    QString m_formatReference; // the REF column's format before the block (null: no block)
    int m_ligneProposee = 0;
};

} // namespace entry
