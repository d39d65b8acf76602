#pragma once
// The life of an entry line: what happens when the cursor leaves a line of the entry grid. The
// window hands over the cells of the line, where the focus goes and its marks, and gets back
// what to do (write the line, delete the stored line, refuse with a message, empty what it
// proposed on a blank line, release the line's reserved account, leave the voucher); the same
// for the write itself (the refusal of the checks, the header written first) and what follows it
// (the reference another workstation took proposed again, the voucher ended under E32). The
// window performs the answers; the rules stay here, where tests reach them without a display.

#include "entry/lignes.h"
#include "entry/options.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace entry {

// Where the focus goes when the cursor leaves a line, as the line rules tell the places apart.
enum class VersLigne {
    Grille, // the grid's input field: another line of the grid
    Ailleurs, // the header, the band or a button the rules do not name
    Quitter, // "&Quitter;Ech"
    Consultation, // "Consultation"
    Complement, // "C&ompl..;F6"
    SupprLigne, // "&Suppr.;F10"
    LienLigne, // "&Analytiq.", "Lettrage;F3", "Règlement": the buttons that work on the line's account
    Filtre, // "&Filtre"
};

// What the window tells of the line the cursor leaves.
struct SortieLigne
{
    VersLigne vers = VersLigne::Grille;
    bool modifiee = false; // a cell changed since the cursor entered the line
    bool retireeParGrille = false; // the grid is removing the line
    bool modeleEnCours = false; // an automatic voucher model is being laid into the grid
    bool modeleApplique = false; // the voucher was made from an automatic voucher model
    // The right to delete lines, asked only when a stored line is to be deleted.
    std::function<bool()> droitSuppression;
    // Who holds the account in manual lettering (this workstation included), "" when nobody:
    // asked only when the focus goes to "&Suppr.;F10".
    std::function<QString(const QString& compte)> lettrageEnCours;
};

enum class ActionLigne {
    Aucune, // the cursor goes, nothing is written
    Enregistre, // the line is checked and written (enregistrement() and suite())
    Supprime, // the stored line is deleted (with the question of the deletion)
    RefuseSuppression, // the stored line comes back from the database, the message is shown, the cursor stays
    Refuse, // the message is shown under its title, the cursor stays
    EffacePropositions, // the cells the window proposed on entering the line are emptied (ColonnesProposees)
};

// The answer, performed in this order: the action (a failed one keeps the cursor on the line),
// the line-changed mark cleared, the voucher left (a refusal keeps the cursor), the line's
// reserved account released.
struct DecisionSortie
{
    ActionLigne action = ActionLigne::Aucune;
    QString message; // RefuseSuppression, Refuse
    QString titre; // Refuse
    bool effaceModification = false;
    bool quittePiece = false;
    bool libereCompte = false;
    bool videLibellePiece = false; // the voucher's label field is emptied
};

// What the window does to write a line: a refusal ("" none) is shown under "Validation" and keeps
// the cursor; otherwise the header is written first when it must be.
struct PlanEcriture
{
    QString refus;
    bool ecritEntete = false;
};

// The lines of the grid, for the rules that look past the current line.
class LignesGrille
{
public:
    virtual ~LignesGrille() = default;
    virtual int nombre() const = 0; // the filled lines (1 to nombre())
    virtual std::unique_ptr<CellulesLigne> ligne(int numero) = 0;
};

// What the E32 rule (a saved line that balances the voucher ends it) reads after a write.
struct FinAutomatique
{
    bool premiereEcriture = false; // the line was stored for the first time by this write
    bool avance = false; // the cursor moves forward and the focus stays in the grid
    int ligne = 0; // the grid line written
    int lignesModele = 0; // the lines of the applied automatic voucher model (0 none)
    // The voucher's currency is not the company's and is in the euro: asked only when it counts.
    std::function<bool()> deviseZoneEuro;
    TotauxLignes totaux;
    int decimales = 2; // the company's
};

class VieLigne
{
public:
    explicit VieLigne(const OptionsSaisie& options)
        : m_options(options)
    {
    }

    // The cursor leaves the line of cells `c`.
    DecisionSortie sortie(const CellulesLigne& c, const SortieLigne& s) const;

    // The checks of a changed line and whether the voucher's header goes first: a voucher without
    // number yet or a changed header.
    PlanEcriture enregistrement(const CellulesLigne& c, const ContexteLignes& ctx, bool colonnesDeviseVisibles,
        bool multiDevise, bool enteteModifiee, long piece,
        const QList<RubriqueObligatoire>& obligatoires = {}) const;

    // After the write: when the reference written differs from the one the REF cell held
    // (another workstation took it meanwhile, the writer gave the next one), every line that held
    // the old one shows the new one. True when the voucher's reference changed so.
    static bool ReprendReference(LignesGrille& lignes, const QString& tapee, const QString& ecrite);

    // The E32 rule after a write: the forced exit pending flag to set, or nothing when it keeps
    // its value. A line stored for the first time starts from a cleared flag; one saved again
    // ends the voucher only while no stored line follows it.
    std::optional<bool> finAutomatique(const FinAutomatique& f, LignesGrille& lignes) const;

    // The cells a blank line loses when the cursor leaves it: those the window filled on entering it.
    static const QStringList& ColonnesProposees();

private:
    DecisionSortie suppression(const SortieLigne& s) const;

    const OptionsSaisie& m_options;
};

} // namespace entry
