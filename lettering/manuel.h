#pragma once
// What the manual lettering window decides, without a window: the code filter of its first field,
// the query of its grid, the sums of the selection and the balance it shows, the kind of a
// difference and the checks of "&Valider;F2"; and the defaults and checks of the difference entry
// window (frmLettragePiece).

#include "platform/vb/variant.h"

#include <QString>

namespace lettering {

// The largest number of lines the grid holds.
inline constexpr int MaxLignesManuel = 32000;
inline const QString MessagePlusDeLignes = QStringLiteral(
    "i@Plus de 32000 lignes à lettrer ont été trouvées pour ce compte.@Seules les 32000 premières lignes seront "
    "sélectionnées.");

// ---------------------------------------------------------------- code filter

// The filter typed in field 0, trimmed: blank (every line), "N" (unlettered), "L" (lettered) or a
// code of three capitals. "" when accepted, else the message to show.
QString LettrageTestCaraLet(const QString& valeur);
// The condition on Ecritures.CarLett of an accepted filter (" AND ..." or "").
QString ConditionCode(const QString& filtre);
// The grid's query over the account, the period and the filter, sorted by absolute amount.
QString RequeteManuel(const QString& compte, const vb::Variant& debut, const vb::Variant& fin, const QString& filtre);

// ---------------------------------------------------------------- selection

// A line of the grid as the selection counts it.
struct LigneSelection
{
    vb::Currency debit, credit, debitDevise, creditDevise;
    QString devise;
    bool deviseIn = false;
};

struct Selection
{
    vb::Currency debit, credit, debitDevise, creditDevise;
    int lignesDevise = 0; // currency outside the euro, other than the company's
    int lignesDeviseIn = 0; // a currency that joined the euro, other than the company's
    int nombre = 0;

    // `signe` 1 selects, -1 unselects.
    void compte(const LigneSelection& l, const QString& monnaieDossier, int signe);
    // Debit less credit, brought to the company's decimals.
    vb::Currency solde(int decimales) const;
    bool soldeDevise() const { return debitDevise == creditDevise; }
};

// The side label of a balance: " au débit", " au crédit", " soldé" (zero, lines selected) or "".
QString LibelleSolde(vb::Currency solde, int nombre);

// ---------------------------------------------------------------- difference

enum class GenreEcart { Reglement = 0, Conversion = 1, Change = 2 };
// Exchange when foreign lines balance in their currencies, conversion when euro-currency lines do,
// settlement otherwise.
GenreEcart ClasseEcart(const Selection& s);
QString LegendeEcart(GenreEcart g);

// The preferences "&Valider;F2" reads.
struct ReglesValidation
{
    vb::Currency maxiReglement; // L17
    vb::Currency maxiConversion; // L20
    int decimales = 2;
};
ReglesValidation LitReglesValidation();

// The message refusing a validation ("" when it may go on): nothing selected, or a difference
// above its limit (L20 for a conversion difference, L17 otherwise).
QString RefusValidation(const Selection& s, const ReglesValidation& r);

// The difference entry window's account field by kind and side (`typeCompte` 1: charge side).
struct CompteEcart
{
    QString format;
    QString compte;
};
CompteEcart CompteParDefaut(int typeEcart, int typeCompte);
// The company's OD journal (DefSte.JournalOD).
QString JournalODDossier();
// The check of "&Valider;F2" of the difference entry window: "" when it passes. The date must lie
// in the open fiscal years and after the journal's last closed month.
QString ControleEcart(const QString& journal, const QString& compte, const vb::Variant& date);
// Its steps one by one, as each field is left: the account exists; the journal exists; the date
// lies in the years and after the journal's closing.
QString ControleCompteEcart(const QString& compte);
QString ControleJournalEcart(const QString& journal);
QString ControleDateEcart(const QString& journal, const vb::Variant& date);

} // namespace lettering
