#pragma once
// What the entry window decides about the lines of its grid: the display text of a line's
// fields and its info letters, a stored line put into the cells (with the running totals kept),
// the cells read back into a line record, when a line counts as empty and why a changed line is
// refused. The cells are reached through CellulesLigne, so that the grid or a table in a test
// holds them alike.

#include "entry/ecritures.h"
#include "entry/options.h"

#include <QString>
#include <QStringList>

namespace entry {

// The cells of one grid line, by column identifier.
class CellulesLigne
{
public:
    virtual ~CellulesLigne() = default;
    virtual vb::Variant cellule(const QString& identifiant) const = 0;
    virtual void fixe(const QString& identifiant, const vb::Variant& valeur) = 0;
    QString texte(const QString& identifiant) const;
    double nombre(const QString& identifiant) const;
};

// The running totals of the voucher's lines in the grid.
struct TotauxLignes
{
    double debit = 0, credit = 0, devDebit = 0, devCredit = 0;
};

// What the line side reads of the window's header.
struct ContexteLignes
{
    OptionsSaisie options;
    QString typeJournal;
    QString journal;
    QString compteTresorerie;
    QString mois; // the header's month field, "mm/yy" ("" when the voucher is dated by date)
    QString devise; // the header's currency field
    bool deviseDossier = true; // that currency is the company's
    // The account of the line: due dates and analytic split allowed.
    bool compteEcheances = false;
    bool compteAnalytique = false;
    // Extra fields in use: their column numbers, the creator's and modifier's, the user.
    QList<int> rubriques;
    int rubriqueCreateur = -1;
    int rubriqueModificateur = -1;
    QString utilisateur;
    bool raz_rapprochement = false;
};

// The letters of the ANA cell: A, B, E, G, L, R, T (twice when both marks hold), then N, S, C of
// the voucher header when given.
QString LettresInfo(const LigneEcriture& l, bool tvaEncaissement, const EntetePiece* entete = nullptr);
// A band header row: N, R, S, C.
QString LettresEntete(const EntetePiece& e);

// The DATE cell of a line: the day when the header works by month ("1" for a date outside that
// month), else the full date.
QString CelluleDate(const vb::Variant& date, const QString& mois);
// The date a DATE cell stands for: a full date, or a day of the header's month.
vb::Variant DateDeCellule(const QString& texte, const QString& mois);
// Lines dated one by one (E35): the header's date becomes the earliest of its own date and the
// valid dates of the lines' DATE cells (full dates, or days of `mois`, "mm/yy"). Empty or invalid
// cells count for nothing; the header's date is given back when no line is earlier.
vb::Variant DateEnteteLignesDatees(const vb::Variant& dateEntete, const QStringList& cellulesDate, const QString& mois);

// Puts a line into the cells; the totals follow the amount the cells held before.
void LigneVersCellules(const LigneEcriture& l, CellulesLigne& c, TotauxLignes& totaux, const ContexteLignes& ctx,
    const QString& lettres);

// Empty: no account, comment, amount, (quantities) and no label but an automatic one.
bool LigneVide(const CellulesLigne& c, const OptionsSaisie& options);

// Why a changed line cannot be written ("" when it can): no account, no amount (with the
// columns to add for a foreign-currency voucher under E40), a mandatory extra field left empty.
struct RubriqueObligatoire
{
    int numero = 0;
    QString titre;
};
QString ControleLigne(const CellulesLigne& c, const ContexteLignes& ctx, bool colonnesDeviseVisibles,
    bool multiDevise, const QList<RubriqueObligatoire>& obligatoires = {});

// Fills the line record from the cells (the record was initialised by the caller).
void CellulesVersLigne(const CellulesLigne& c, LigneEcriture& l, ContexteLignes& ctx);

} // namespace entry
