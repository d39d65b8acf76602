#pragma once
// The lettering engine: the company-wide sequence of lettering codes, the condition a set of
// entry lines must meet, the marking of a set and the unlettering of a code on an account. The
// manual window, the automatic runs, the unlettering window and the reference lettering of the
// voucher writers all go through it.
//
// A set is written all or nothing: first every voucher of the set is reserved for this
// workstation (option 25, the wait window while another holds one); then, inside one
// workstation-wide transaction, the code is taken and stored in DefSte, the compensating voucher
// written (when there is one), every line marked and the VAT-on-encashment register told; the
// reservations are released after the commit. A voucher the user gives up waiting for leaves the
// whole set unlettered. So every lettered set of an account sums to zero under one code of its own.
//
//     lettering::Ensemble e;
//     e.compte = "411000001"; e.numeros = { 12, 57 }; e.type = "M"; e.date = aujourdhui;
//     const lettering::Issue r = lettering::LettreEnsemble(e);
//     if (!r.fait) ... r.refus says why (shown already when it was a box) ...

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace lettering {

// Registry options: a voucher being written, being deleted; an account being lettered, and the
// options that hold an account against a lettering (reconciliation windows, entry).
inline constexpr int OptionPiece = 25;
inline constexpr int OptionPieceSupprimee = 26;
inline constexpr int OptionCompte = 41;
inline constexpr int OptionSaisieCompte = 130;
inline constexpr int OptionRapprochement = 46;
inline constexpr int OptionPointage = 47;

// The carry-forward's code, which the sequence never hands out.
inline const QString CodeReport = QStringLiteral("***");

// ---------------------------------------------------------------- codes

// The code after `code`: "" or blanks give "AAA", AAZ gives ABA, AZZ BAA, ZZZ "AAA".
QString mtCalLettre(const QString& code);
// The code after DefSte.DernCarLett (Null reads as ""). Writes nothing.
QString mtLireCarLetSuiv();
// Stores `code` as the last one handed out, DateDerModif now. False when the company record
// could not be updated (the conflict was told).
bool mtEcrireCarLet(const QString& code);
// A code three capitals A to Z.
bool CodeValide(const QString& code);
// The next code of the sequence that no line of the account bears (the sequence wraps), stored as
// the last handed out; "" when every code is in use on the account. Called inside the
// workstation-wide transaction of the lettering, so that two workstations never take one code.
QString PrendCode(const QString& compte);

// ---------------------------------------------------------------- accounts

// Whether the account exists and is lettrable (PlanCp.FlCLet).
bool CompteLettrable(const QString& compte);
// Reserves the account for a lettering on this workstation: "" when reserved, else the message
// that names the holder (another lettering, a reconciliation or an entry on it).
QString ReserveCompte(const QString& compte, bool ignorePostePropre = false);
void LibereCompte(const QString& compte);

// ---------------------------------------------------------------- a set

// The compensating voucher of a difference: two lines, one on the lettered account for the
// difference (it joins the set), one on `compte`.
struct Ecart
{
    QString journal;
    vb::Variant date;
    QString libelle;
    QString reference;
    QString compte;
};

struct Ensemble
{
    QString compte;
    QList<long> numeros; // entry lines (Numero)
    QString type; // TypeLett: "M", "V", "R", "S", "C"
    vb::Variant date; // the lettering date; Empty: the latest date of the set's lines
    std::optional<Ecart> ecart; // needed when the lines do not balance
    // The wait message of a held voucher, "%1" the voucher, "%2" its journal, "%3" its reference.
    QString attente = QStringLiteral(
        "La pièce %1 (Journal %2, référence %3) est indisponible. Il faut la libérer afin que le traitement continue.");
    bool ignorePostePropre = false; // this workstation's own reservations are no conflict
};

// The lines of a set as the condition reads them.
struct LigneLettrage
{
    long numero = 0;
    long piece = 0;
    QString compte;
    QString journal;
    QString reference;
    QString carLett;
    vb::Variant date;
    vb::Currency solde; // Montant × Sens, in the account's currency
};

struct Issue
{
    bool fait = false;
    QString code;
    QString refus; // why nothing was written ("" when done)
    long pieceEcart = 0; // the compensating voucher
};

// The lines of the numbers given, read from Ecritures; a missing line is left out.
QList<LigneLettrage> LitLignes(const QList<long>& numeros);
// The signed sum of lines.
vb::Currency Solde(const QList<LigneLettrage>& lignes);
// "" when the lines may be lettered together on `compte` (with `ecart`: the difference is then
// settled by the compensating voucher), else the refusal.
QString ConditionLettrage(const QString& compte, const QList<LigneLettrage>& lignes, const QList<long>& numeros,
    bool ecart);
// The whole set or nothing (see above). The refusal is set in the status line.
Issue LettreEnsemble(const Ensemble& ensemble);
// Several sets, each whole or not at all, their outcomes in the order given. Consecutive sets of
// one account without a compensating voucher share one reservation of their vouchers and one
// workstation-wide transaction (up to 100 sets a bracket), so another workstation sees all of
// them lettered or none; a set refused (a line lettered meanwhile, a voucher given up) is left out
// and the others are written.
QList<Issue> LettreEnsembles(const QList<Ensemble>& ensembles);

// ---------------------------------------------------------------- unlettering

// Takes `code` off every line of the account (other accounts' lines untouched) in one
// transaction, each voucher reserved first, and the VAT-on-encashment rows of those lines
// removed. False when nothing was changed (a voucher given up, a failed commit).
bool mtDLettreEcritures(const QString& compte, const QString& code);

// Installs the engine behind the voucher writers' lettering services.
void installeLettrage();

} // namespace lettering
