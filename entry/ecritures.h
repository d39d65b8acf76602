#pragma once
// ModEcritures: the vouchers of the open fiscal years as records (EntetePiece for an EcrEnt row,
// LigneEcriture for an Ecritures row) and what every window reads them with: the copies between
// a recordset and a record, the amount of a line by kind, the state filter of the editions, the
// three-character codes of lines and lettering, the fiscal year of a date.
//
// Amounts: `Montant` and `devMontant` carry their sign (a credit typed negative is stored
// negative, with `Signe` 1), `Sens` the side (1 debit, -1 credit); older rows may hold a positive
// amount with `Signe` -1. Whoever reads an amount uses `Sens` x `Signe` x `Montant`, right for both.
//
// The writers, deletions and totals are in entry/ecrituresmaj.h.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>
#include <array>

namespace entry {

// Voucher states (`Etat`).
inline constexpr int EtatSimulation = 0;
inline constexpr int EtatBrouillard = 1;
inline constexpr int EtatValide = 2;

// Amount kinds of MontantLigne.
inline constexpr int MontantDebit = 20;
inline constexpr int MontantCredit = 21;
inline constexpr int MontantSigne = 22;
inline constexpr int MontantDebitDevise = 23;
inline constexpr int MontantCreditDevise = 24;
inline constexpr int MontantSigneDevise = 25;

// How many supplementary fields of Ecritures a line record carries.
inline constexpr int NombreSupplements = 11;

// One EcrEnt row in memory.
struct EntetePiece
{
    long Piece = 0; // 0: a voucher without a number yet
    vb::Variant Journal, Date, Devise, LibPiece, Etat, Edit, Note, Debit, Credit, FlReport;
    QString Travail; // a work text of the window, not stored
    vb::Variant OrigineCreation, SessionCreation, DateValid, IdentDGI, OrigineLogiciel, OrigineDossier,
        OrigineTypePiece, OrigineIdentDGI, Origineinfo, DeclarationTVA;
};

// One Ecritures row in memory; every field but Numero and Piece is a Variant, so that Null and
// Empty survive a round trip.
struct LigneEcriture
{
    long Numero = 0; // 0: a line not stored yet
    long Piece = 0;
    vb::Variant Ligne, Date, Journal, Reference, Compte, Montant, Sens, Signe, LibManu, FlReport, FlEch,
        FlEnc, FlAna, FlGenere, CarRap, DateRap, TypeRap, CarLett, DateLett, TypeLett, TxTVA, NivRelance,
        devMontant, Qte, Unite, Commentaire;
    std::array<vb::Variant, NombreSupplements> Supplements;
    vb::Variant DateCreation, DateDerModif;
};

// The initial values of a new voucher (Etat 1, the company's currency...) or line (Sens and
// Signe 1, amounts 0, texts empty); the supplementary values and creation dates of a line stay.
void InitEntetePiece(EntetePiece& e);
void InitLigneEcriture(LigneEcriture& l);
// Every field Empty or zero, without defaults.
void EffaceEntetePiece(EntetePiece& e);
void EffaceLigneEcriture(LigneEcriture& l);

// Copies the current row of an EcrEnt (Ecritures) recordset into the record. The line's TxTVA is
// rounded to 4 decimals; its supplementary values are the company's supplementary fields of the
// recordset, in order (a Null reads as the field type's empty value; one that cannot be read is
// skipped).
void LitEntetePiece(const dao::Recordset& rs, EntetePiece& e);
void LitLigneEcriture(const dao::Recordset& rs, LigneEcriture& l);

// The amount of entry `numero` by kind (MontantDebit...MontantSigneDevise; any other kind 0),
// from its signed amount Signe x Montant (x Sens for the signed kinds). The recordset is a
// table-type Ecritures recordset; the last entry sought is remembered so that the kinds of one
// line cost one seek. Numero 0 forgets it and gives 0; an entry not found gives 0.
vb::Currency MontantLigne(dao::Recordset& rs, long numero, int genre);

// The SQL condition on `<table>.Etat` keeping the chosen states; "" when all three are chosen.
// FiltreEtat("EcrEnt", true, true, false) is "( EcrEnt.Etat <> 0 )".
QString FiltreEtat(const QString& table, bool valides, bool brouillards, bool simulations);

// Whether the voucher of entry `numero` (a table-type recordset of `table`, "Ecritures" or
// "HEcritures") passes the same choice of states; false when the entry or its voucher is missing.
bool EtatEcriture(
    bool valides, bool brouillards, bool simulations, dao::Recordset& rs, const QString& table, long numero);

// The code after `code` among "000".."ZZZ" (digits then capitals, rightmost fastest); an empty or
// blank code gives "000", "ZZZ" gives "" (no code left).
QString CodeSuivant(const QString& code);
// How many lines a voucher can hold: one per code from "000" to "ZZZ".
inline constexpr long LignesMaxParPiece = 36L * 36L * 36L;

// True when the date is given and lies in fiscal year N (bounds included): totals index 0, else 1.
bool DateDansExerciceN(const vb::Variant& date);
int IndiceExercice(const vb::Variant& date);

// The current bookmark as text; "" when there is none.
QString SignetTexte(const dao::Recordset& rs);

// Whether the voucher has at least one line (`rs` a table-type Ecritures recordset; its index
// becomes PieceLigne).
bool PieceALignes(long piece, dao::Recordset& rs);
// The line code after the voucher's highest; "000" for a voucher without lines; "" when none is left.
QString LigneSuivante(long piece, dao::Recordset& rs);

// The signed amount of a line: Sens x Signe x Montant (devMontant with `devise`).
vb::Currency MontantSigneLigne(const LigneEcriture& l, bool devise = false);

} // namespace entry
