#pragma once
// The amounts of the lines of an automatic voucher model, computed from their formulas
// (accounts/formules.h for the language). The entry window and the subscription generator each
// evaluate a formula in their own way; what they share is here: the balance rule of "SOLDE",
// the tax-included mark of a referenced amount, the VAT of an amount, and the writing of an
// amount back into a formula's text. The generator's own evaluation is `EvalueLigneModele`.
//
// Amounts follow the voucher lines' sign rule: a negative result is a negative amount on the
// line's side.
//
//     QList<entry::LigneModeleCalculee> avant { { "613200", 1000, 1 } };
//     entry::EvalueLigneModele("TVA(#1)", 1, 19.6, avant)   // 196, debit

#include "platform/vb/variant.h"

#include <QList>
#include <QString>

namespace entry {

struct MontantCalcule
{
    vb::Currency montant;
    int sens = 1; // 1 debit, -1 credit
};

// The line that balances `solde` (debits - credits of the amounts already there): |solde| as a
// credit when it is positive or nil, as a debit when negative; when `negatifs` (some of those
// amounts are negative), -|solde| on the other side. Either way the voucher balances.
MontantCalcule MontantSolde(vb::Currency solde, bool negatifs);

// A "#n" amount is tax-included when the account of line n begins with "4" or "5".
bool MontantTtc(const QString& compte);

// The VAT of `montant` at `taux` percent: contained in it (a - a / (1 + t/100)) when `ttc`, due on
// it (a x t / 100) otherwise; four decimals.
vb::Currency TvaMontant(vb::Currency montant, double taux, bool ttc);

// An amount written into a formula's text: "." as decimal point, a leading blank when positive
// or nil (" 1000.5", "-30"), as VB's Str writes it.
QString TexteNombreFormule(vb::Currency montant);

// Rounded to the company's decimals.
vb::Currency ArrondiDossier(vb::Currency montant);

// A model line already computed by the generator.
struct LigneModeleCalculee
{
    QString compte;
    vb::Currency montant;
    int sens = 1;
};

// The generator's evaluation of the formula of a model line, the lines above it computed in
// `lignesAuDessus` (index 0 is line 1):
// - "SOLDE" balances the lines above (MontantSolde of their amounts x sides);
// - otherwise "#n" is the amount of line n without its side (0 for this line or a later one), a
//   VAT group "TVA(...)" is computed whole at the account's rate `tauxCompte`, as tax-included
//   when one of its references is (MontantTtc), and the line keeps the model's side.
// An empty formula gives 0. A VAT group left open takes the rest of the text.
MontantCalcule EvalueLigneModele(const QString& formule, int sensModele, double tauxCompte,
    const QList<LigneModeleCalculee>& lignesAuDessus);

} // namespace entry
