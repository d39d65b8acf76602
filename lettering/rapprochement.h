#pragma once
// What every bank-reconciliation window shares: the marks pointing writes on an entry line
// (CarRap, DateRap, TypeRap), the pointing character and date, the reconciliation mode of a
// treasury journal and the lines it reconciles, the sign of statement amounts, the link between
// an amount and its pointed lines, and the search of the lines of an amount.
//
// Statement amounts are positive when money leaves the bank account. The statement value of a
// booked line is (debit - credit) x s, with s -1 in account mode ("C": the lines of the bank
// account) and +1 in counterpart mode (any other mode: the other lines of the vouchers that have
// a line on the bank account).

#include "platform/vb/variant.h"

namespace dao {
class Recordset;
}

#include <QList>
#include <QString>

namespace lettering {

enum class Mode { Compte, Contrepartie };

// "C" is the account mode; every other value, the empty one included, the counterpart mode.
Mode ModeDuJournal(const QString& modeRapp);
// The factor s of the statement values: -1 account mode, +1 counterpart mode.
int SigneMode(Mode mode);
// TypeRap written when a line is pointed ("C" / "J") and unpointed ("D" / "O").
QString TypePointe(Mode mode);
QString TypeDepointe(Mode mode);

// Registry option of the journal being reconciled, and of its bank account (the entry window
// refuses the lines of an account held under it).
inline constexpr int OptionJournalRapproche = 50;
inline constexpr int OptionCompteRapproche = 46;

// The pointing character and date ("dd/mm/yy") written by every pointing.
struct Marques
{
    QString caractere;
    QString date;
};
// The character built from a date: last digit of the year, letter of the month ("A" January),
// week of the month (1 for days 1 to 7 ... 5 for 29 to 31). 15/03/08 gives "8C3".
QString CaractereDeDate(const vb::Variant& date);
// From the preferences RAPCAR (as stored, blanks kept) and RAPDTE (today when empty or not a
// date); the character is built from the date when RAPCAR is empty.
Marques InitPreferences();

// The link: the entry numbers pointed for an amount, joined by "@".
QString AjouteAuLien(const QString& lien, long numero);
QList<long> NumerosDuLien(const QString& lien);
// "(  Ecritures.Numero = 12 OR  Ecritures.Numero = 15)" for "12@15"; "" for "".
QString SetLienEnSql(const QString& lien);

// An amount written into SQL with "." as decimal separator (texts go through jetsql::sqlTexte).
QString MontantSql(vb::Currency montant);

// Currency amounts as exact sums: ten-thousandths.
inline vb::Currency Plus(vb::Currency a, vb::Currency b) { return vb::Currency::fromRaw(a.raw() + b.raw()); }
inline vb::Currency Moins(vb::Currency a, vb::Currency b) { return vb::Currency::fromRaw(a.raw() - b.raw()); }
inline vb::Currency Fois(vb::Currency a, int k) { return vb::Currency::fromRaw(a.raw() * k); }
inline vb::Currency Absolu(vb::Currency a) { return vb::Currency::fromRaw(a.raw() < 0 ? -a.raw() : a.raw()); }
inline int Signe(vb::Currency a) { return a.raw() < 0 ? -1 : (a.raw() > 0 ? 1 : 0); }
vb::Currency VersMontant(const vb::Variant& v);
// A text field, "" for Null.
QString TexteChamp(const dao::Recordset& rs, const QString& champ);

// Record code of a movement line in Releve.
inline constexpr int CodeMouvementReleve = 4;

// The FROM and WHERE of the lines a mode reconciles on the bank account.
QString SelectionMode(Mode mode, const QString& compte);

// The columns of the entries grid's query, before the search's own.
QString ColonnesEcritures();

// The search of the lines of a statement amount.
struct Recherche
{
    Mode mode = Mode::Compte;
    QString compte; // the journal's bank account
    QString lien; // the amount's link: when given, exactly those lines
    vb::Currency montant; // signed; 0 with toutesLignes drops the amount conditions
    QString devise; // the amount's currency
    QString monnaieTenue; // the company's keeping currency
    bool toutesLignes = false;
    bool dejaPointees = false; // RAP03 "O": lines pointed already are listed too
    QString periode; // the condition on Ecritures.Date, "" for none
};
// The query without its order.
QString RequeteRecherche(const Recherche& r);
// " ORDER BY Ecritures.Montant" (RAP04 "M") or " ORDER BY Ecritures.Date".
QString OrdreRecherche(bool parMontant);
// The order of a sort of the entries grid by a column (its identifier and field).
QString OrdreTri(const QString& identifiant, const QString& champ, bool descendant);
// The query cut before its "ORDER BY", when it has one.
QString SansOrdre(const QString& requete);
// A search's query that also keeps the lines of those numbers, pointed meanwhile: the lines a
// sort reads again are the lines shown, pointed or not.
QString AvecLignes(const QString& requete, const QList<long>& numeros);

} // namespace lettering
