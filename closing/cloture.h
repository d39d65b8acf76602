#pragma once
// What a monthly closing means in the company database, and the validation of one journal.
//
// A journal is closed up to the last day of a month (Journaux.DernMoisClot, moved only forward,
// through the journal object). Its vouchers of the closable period get Etat 2 (validated), their
// legal number IdentDGI, DateValid and Edit 0, and the closing log Clotures gets one row.
//
// Legal numbers: one sequence for the whole company file. The next number is 1 + the greatest of
// the last number drawn (DefSte.DernIdentDGI), MAX(IdentDGI) of EcrEnt and of HEcrEnt, so that the
// sequence goes on across years even when the carry-forward deleted the history. A voucher that
// already carries a number keeps it.
//
// One journal is validated in one workstation-wide transaction: an error, a refusal or a stopped
// program leaves the journal exactly as it was, so numbers never skip nor repeat. The vouchers
// another workstation holds open are waited for first (the wait window); the user giving up
// leaves the journal unclosed.
//
//     const closing::Periode p = closing::PeriodeCloturable(code, moisChoisi);
//     const closing::ResultatValidation r = closing::ValideJournal(code, p.debut, p.fin);
//     if (r.issue != closing::IssueValidation::Validee) ... // the journal is as it was

#include "platform/vb/variant.h"

#include <QString>

namespace closing {

// The option of the monthly closing (also held by the intermediate closing).
inline constexpr int OptionClotureMensuelle = 80;
// What it conflicts with in the task registry: the same option on another workstation, whatever the
// rights catalogue says of it, and any exclusive option.
inline const QString MotifsClotureMensuelle = QStringLiteral("*\tX ");

// The first day a journal may close: the day after its last closed month (DernMoisClot, Null
// when never closed), never before the start of fiscal year N.
vb::DateVB PremierJourCloturable(const vb::Variant& dernMoisClot);

// The closable period of a journal up to the end of the month of `mois` (any day of it, or a
// "mm/yy" text).
struct Periode
{
    vb::DateVB debut;
    vb::DateVB fin;
};
Periode PeriodeCloturable(const vb::Variant& dernMoisClot, const vb::Variant& mois);

// The check of the month a journal is to be closed up to ("mm/yy"): "" when accepted (an empty
// month leaves the journal out), else the message to show under "Erreur saisie".
QString ControleMoisJournal(const vb::Variant& dernMoisClot, const QString& mois);

// Anomalies that keep a journal from being closed.
enum Anomalie {
    AucuneAnomalie = 0,
    AnomalieSimulation = 1, // a simulation voucher while simulations are excluded
    AnomalieDesequilibre = 2, // a voucher whose debit and credit differ
};
// The conversion marker of the vouchers made by the franc-to-euro conversion of older company
// files: the word "CONVERSION" and a blank, in any case, whatever follows.
bool MarqueConversion(const QString& note);
// The anomaly of one voucher (its state, totals and note), amounts compared at `decimales`.
Anomalie AnomaliePiece(int etat, double debit, double credit, const QString& note, bool exclureSimulation,
    int decimales);

// The last legal number given (0 when none): the greatest of DefSte.DernIdentDGI and of
// MAX(IdentDGI) of EcrEnt and HEcrEnt.
long DernierIdentDGI();

// Progress of a validation, one call per voucher validated (the run shows it in its status
// line). The default does nothing.
class SuiviValidation
{
public:
    virtual ~SuiviValidation() = default;
    virtual void pieceValidee(long piece, long identDGI)
    {
        (void)piece;
        (void)identDGI;
    }
};

enum class IssueValidation {
    Validee, // committed: vouchers numbered, DernMoisClot moved, Clotures row written
    PieceTenue, // a voucher held open elsewhere was not freed: nothing written
    Echec, // refused or failed (the user was told): nothing written
};
struct ResultatValidation
{
    IssueValidation issue = IssueValidation::Echec;
    long pieces = 0; // vouchers that changed
    long premierNumero = 0; // first and last legal numbers drawn (0: none)
    long dernierNumero = 0;
    long pieceTenue = 0; // the voucher held elsewhere
};

// The whole validation of one journal for [debut, fin], as one transaction.
ResultatValidation ValideJournal(
    const QString& code, const vb::DateVB& debut, const vb::DateVB& fin, SuiviValidation* suivi = nullptr);

// The same for the intermediate closing: every voucher of the period, validated or not, gets Etat 2
// and Edit 0 only (no legal number, no validation date, no closing log); the closed month moves
// forward.
ResultatValidation ValideJournalArrete(const QString& code, const vb::DateVB& debut, const vb::DateVB& fin);

// The vouchers of a journal in a period, as the closing selects them, in (Date, Piece) order: the
// columns given (every one by default).
QString SelectionPieces(const QString& code, const vb::DateVB& debut, const vb::DateVB& fin,
    const QString& colonnes = QStringLiteral("EcrEnt.*"));

} // namespace closing
