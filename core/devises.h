#pragma once
// Currency conversion. A company keeps its books in francs or in euros (MonnaieDossier "F" or
// "E"); with the several-currencies preference (MultiDevise) entries may carry another currency
// of the table DeviseE, whose dated rates are in DeviseL. The franc and the euro convert through
// the fixed rate; another currency X converts through the franc for dates up to the cut-off
// (DateButoirDevise, the last day of franc entries) and through the euro after it.
//
// DeviseE.valeuro is a currency's value for one euro (6.55957 for the franc, 1 for the euro);
// DeviseL holds dated values of the same kind.

#include "platform/dao/dao.h"
#include "platform/vb/variant.h"

#include <QString>

namespace core {

inline constexpr double kFrancsParEuro = 6.55957;
inline const QString CodeEuro = QStringLiteral("E");
inline const QString CodeFranc = QStringLiteral("F");

// 6.55957. TauxEuroTable first makes sure the franc's row exists in DeviseE (creating the two
// reserved rows when it is missing), on the table given or on one opened here.
double TauxEuro();
double TauxEuroTable(dao::Recordset* table = nullptr);

// Adds the euro's row when missing, then writes the franc's value (adding its row when
// missing). An existing franc row keeps its DateDerModif.
void CreeDevisesEuroFranc(double francsPourUnEuro, dao::Recordset* table = nullptr);

// "DateButoir" of section "Devise" of the data folder's INI file (dd/mm/yy), 31/12/1998 when
// empty or missing.
vb::DateVB DateButoirDevise();
// "OutEnEuro" of section "Devise": false only for "N" or "NON" in any case.
bool SortieEnEuro();

// The two forms of a currency's rate.
enum class FormeTaux {
    ParEuro, // units of the currency for one euro
    Franc, // francs for one unit of the currency
};
// The rate of a currency at a date: a euro-zone currency from its DateIn on keeps its fixed
// value; another takes the latest DeviseL value dated on or before the date, else its DeviseE
// value. Error 3021 (with the code named) for a currency the table does not hold, 11 for a zero rate.
double TauxDevise(const QString& devise, const vb::Variant& date, FormeTaux forme = FormeTaux::ParEuro);

// The rate that takes an amount from `source` to `cible` at a date (today when Empty): the
// amount becomes amount x taux, or amount / taux when `inverse`.
struct TauxConversionDevise
{
    double taux = 1;
    bool inverse = false;
};
TauxConversionDevise TauxConversion(const QString& source, const QString& cible, const vb::Variant& date = {});

// The amount in `cible`, rounded (Arrondi) to `decimales` (NbDecimalesDossier when negative),
// as a four-decimal fixed-point value. 0 comes back as it came; the same currency only rounds.
vb::Currency ConvertitMontant(double montant, const vb::Variant& date, const QString& source, const QString& cible,
    int decimales = -1);
vb::Currency ConvertitMontantDevise(double montant, const vb::Variant& date, const QString& source,
    const QString& cible, int decimales = -1);

// What one unit of the currency is worth in francs: 1 for the franc, 6.55957 for the euro.
double ValeurEnFrancs(const QString& devise, const vb::Variant& date);
// The currency's symbol (its name when it has none); "" for a code the table does not hold.
QString LibelleDevise(const QString& devise);

// ---------------------------------------------------------------- currency inputs

// How a currency input is set up: a 4-character code with a search button in several-currencies
// mode, else a choice between franc and euro, the company's currency first.
struct ReglageSaisieDevise
{
    int typeChamp = 0; // 0 text, 3 choice
    QString format;
    QString param;
    QString valeur;
    QString libelle; // "Devise:" or "Monnaie:"
    int largeur = 0; // 0: unchanged
};
ReglageSaisieDevise ReglageDevise(bool modeFiltre = false);

// ---------------------------------------------------------------- the converter (F8)

// What the converter button offers in a state, and the picture of the currency shown.
struct EtapeConvertisseur
{
    QString offre; // "Convertir en Euro"...
    QString imageBouton; // MONNAIE_EURO, MONNAIE_FRANC or MONNAIE_DEVISE
    QString imageMonnaie;
};
inline const QString LegendeConvertisseur = QStringLiteral("Convertisseur&z;F8");
// `devise` empty: MonnaieDossier.
EtapeConvertisseur MenuConvertisseur(int etat, const QString& devise = QString());

// One press of the converter: the next state and the rate the window's amounts take (rate 0:
// shown unconverted).
struct PressionConvertisseur
{
    int etat = 0;
    TauxConversionDevise taux;
};
PressionConvertisseur PanneauConvertisseur(int etat, const QString& devise = QString());

} // namespace core
