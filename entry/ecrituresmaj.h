#pragma once
// The writers of vouchers: a header, a line, a whole voucher, with the totals they keep in step
// (the header's Debit and Credit, the journal and account totals of the line's fiscal year, the
// journal's last reference), the analytic lines and the due dates of the financial module; the
// deletion of a line and of a voucher; the reference lettering.
//
// Numbering between workstations: a new voucher's number is taken inside the workstation-wide
// transaction and its header row inserted there (the primary key refuses a number another
// workstation inserted meanwhile: the next one is taken); the first line of a voucher of a journal
// numbered "A" or "S" confirms its reference in the same bracket: when another voucher of the
// journal took it meanwhile, the line gets the next one (given back in the record), and the
// journal's last reference only moves forward.
//
//     entry::EntetePiece e; entry::InitEntetePiece(e); e.Journal = "VE"; e.Date = ...;
//     QList<entry::LigneEcriture> lignes = ...;
//     if (!entry::EcritPiece(e, lignes)) ... // told to the user; nothing was written

#include "entry/ecritures.h"

#include <QList>
#include <QString>
#include <optional>

namespace entry {

// Task keys of the writers while the data folder says [RESEAU] TACHES=O.
inline constexpr int TacheEntete = 139;
inline constexpr int TacheLigne = 138;
// Registry options: a voucher being edited, being deleted; an account in lettering.
inline constexpr int OptionPieceEditee = 25;
inline constexpr int OptionPieceSupprimee = 26;
inline constexpr int OptionCompteLettre = 41;
// The vouchers another workstation of the open company holds under those two options, in the
// registry's order, each once.
QList<long> PiecesTenuesAilleurs();

// What is closed stays closed: inside their transaction the writers refuse a header or a line
// dated on or before its journal's last closed month, and any change or deletion of a validated
// voucher (Etat 2), with a message. While a PassageCloture lives, they let them through: only the
// year-end closing's own writes (carry-forward, result) take one.
class PassageCloture
{
public:
    PassageCloture();
    ~PassageCloture();
    PassageCloture(const PassageCloture&) = delete;
    PassageCloture& operator=(const PassageCloture&) = delete;
};
// The message of a write refused for that reason, or "" when the voucher (0: a new one) may
// take a line of `journal` at `date`. Reads the journal and the voucher as the database has them.
QString RefusCloture(const QString& journal, const vb::Variant& date, long piece = 0);

// The header writer's optional arguments.
struct OptionsEntete
{
    bool sansControle = false; // the record is not checked against its journal
    bool cumulsJournal = false; // the voucher's totals move between journal totals
    bool reserve = false; // a new number is reserved under option 25 for this workstation
    QString typeJournal; // "T": the lines keep their own dates when the header's date moves
};

// The line writer's optional arguments.
struct OptionsLigne
{
    bool sansControle = false;
    bool sansCumulJournal = false;
    bool sansTotauxPiece = false;
    bool sansMessageAnalytique = false;
    bool sansPieceCourante = false;
    bool sansFinancier = false;
    bool sansCumulCompte = false; // the accounts' totals are the caller's (the year-end closing)
};

// Writes the header row (a new one for Piece 0, which then gets its number in the record).
// `rsEntetes` (EcrEnt) and `rsLignes` (Ecritures) are table-type recordsets the caller keeps open
// (their current rows are put back), or nullptr for the writer's own. False when nothing was
// written (the user was told).
bool EcritEntetePiece(EntetePiece& e, dao::Recordset* rsEntetes = nullptr, dao::Recordset* rsLignes = nullptr,
    const OptionsEntete& options = {});

// Writes the line row (a new one when Numero is 0 or not found: it then gets its Numero, its
// Ligne code and, for Piece 0, a new voucher with its header). False when nothing was written.
bool EcritLigneEcriture(LigneEcriture& l, dao::Recordset* rsEntetes = nullptr,
    dao::Recordset* rsLignes = nullptr, const OptionsLigne& options = {});

// Writes a voucher: its lines (each given its line code), then its header with the totals of the
// lines, in one workstation-wide transaction: all or nothing. The records get their numbers.
bool EcritPiece(EntetePiece& e, QList<LigneEcriture>& lignes);

// Asks ("&Oui;+-&Non") and deletes one line with its links (lettering, due dates, analytic lines,
// the VAT-on-encashment register), taking its amount off the header, journal and account totals.
// The line is sought by its number when `numero` is given, else by (piece, ligne). False when
// the line is missing, the user said "Non", or the deletion failed (then nothing was deleted).
bool SupprimeLigne(dao::Recordset& rsLignes, long piece, const QString& ligne, long numero = 0);

// The same without the question, for a line the program itself made and takes back (a balancing
// line whose amount became nil).
bool SupprimeLigneSansQuestion(dao::Recordset& rsLignes, long numero);

// Asks and deletes a whole voucher in one transaction: a voucher declared for VAT is refused; a
// "Non" to the voucher's question or to any line's question deletes nothing.
bool SupprimePiece(long piece, dao::Recordset* rsEntetes = nullptr, dao::Recordset* rsLignes = nullptr);
// Deletes the vouchers, lines and headers with all that hangs on them (analytic lines, lettering,
// VAT register, due dates, totals), without any question and in one transaction: all or none.
// The caller asked and checked first.
bool SupprimePiecesSansQuestion(const QList<long>& pieces);
// The financial module's deletions a deletion committed in the books still owed when it stopped
// (the program ended between the two), played at the opening of the company: each done is
// struck off; a line whose number the books hold again is struck off without deleting. Nothing
// while the company is not linked to the module. The number left owed (the module refused), -1
// on an error (told).
int RejoueSuppressionsFinancieres();

// The totals of journals and accounts, moved from the former values (journal, amounts, year
// index 0 N / 1 N+1) to the new ones. False when a journal or account could not be loaded or
// saved (a deleted account is told to the user).
bool MajCumulJournalPiece(const QString& journal, const QString& ancienJournal, vb::Currency debit,
    vb::Currency ancienDebit, vb::Currency credit, vb::Currency ancienCredit, int exercice,
    int ancienExercice);
// `reference`: the journal's last reference becomes it when `ancienneReference` is empty (a new
// line); in numbering modes "A" and "S" it only moves forward.
bool MajCumulJournalLigne(const QString& journal, const QString& ancienJournal, vb::Currency montant,
    vb::Currency ancienMontant, int sens, int ancienSens, int exercice, int ancienExercice,
    const QString& ancienneReference = QString(), const QString& reference = QString());
bool MajCumulCompte(const QString& compte, const QString& ancienCompte, vb::Currency montant,
    vb::Currency ancienMontant, int sens, int ancienSens, int exercice, int ancienExercice);

// Adds the change of one line (signed amounts and sides) to the header's Debit and Credit and
// stamps DateDerModif.
void MajTotauxPiece(long piece, vb::Currency ancienMontant, int ancienSens, vb::Currency montant, int sens,
    dao::Recordset* rsEntetes = nullptr);
// Sets the header's printed marker back to 0 when `modifie`.
void MajEditPiece(long piece, dao::Recordset* rsEntetes, bool modifie);
// Sets the named fields of entry `numero`, then refreshes the entry windows.
bool MajChampsLigne(dao::Recordset* rsLignes, long numero, const QList<QPair<QString, vb::Variant>>& champs);

// The fields of a header (every stored field, DateDerModif stamped now) or of a line (every field
// from Piece to Commentaire, not Numero) written into the current row of a recordset of the same
// shape (EcrEnt, Ecritures and their copies EcrEntModif, EcrituresModif).
void EcritChampsEntete(dao::Recordset& rs, const EntetePiece& e);
void EcritChampsLigne(dao::Recordset& rs, const LigneEcriture& l);

// Waits for another update of entries under the task key (attendre true), or releases this
// workstation's (false). True at once in a batch without transactions.
bool AttenteMajEcritures(int tache, bool attendre);

// Tells every visible entry window to refresh its voucher (both Empty: its current one).
void PieceCourante(const vb::Variant& piece = {}, const vb::Variant& numero = {});

// Letters the entries of `compte` carrying `reference` (mode 1) or its unlettered entries (any
// other mode) when they balance; the account is reserved under option 41 meanwhile. True when a
// lettering code was given.
bool LettrageReference(int mode, const QString& compte, const QString& reference);
// The lettering of an imported entry in the mode the preference "IMPLET02" names: "R" by
// reference, "S" among the unlettered entries, "F" by reference and else among the unlettered
// ones, "D" the other way round; any other mode letters nothing. True when a code was given.
bool LettrageSelonMode(const QString& mode, const QString& compte, const QString& reference);

} // namespace entry
