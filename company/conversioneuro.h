#pragma once
// The one-way conversion of a company whose books are in francs to the euro. The closing offers
// it (DemandeConversionEuro asks, with a long warning); ConvertitDossierEuro converts the company's
// tables one after the other, adds the vouchers of the rounding and lettering differences, and
// binds the franc editions of the financial statements. Every amount is divided by 6.55957 and
// rounded to the company's decimals.
//
// The whole conversion runs inside one workstation-wide transaction: any failure rolls every step
// back, and the company stays in francs exactly as it was. So does a stop asked from the progress
// window: the conversion then raises ConversionInterrompue once everything is rolled back, and the
// caller says so (MessageConversionInterrompue); inside the year-end closing's transaction the
// closing is rolled back with it. Recording the euro as the currency of
// the books (DefSte) is the caller's part, once ConvertitDossierEuro answered True.
//
// The steps walk the tables that exist in the company: a table of a part of the program not built
// yet (automatic vouchers, budgets, bank statements, earlier years' vouchers) is passed over.

#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QString>
#include <functional>

namespace company {

// What the conversion needs around it: the progress window, the binding of the franc editions of
// the financial statements (print engine) and a look after each step. The defaults show the step
// in the status text and bind nothing.
class ServicesConversion
{
public:
    virtual ~ServicesConversion() = default;
    virtual void SetProgress(const QString& etape, int total);
    // False when the user confirmed the interruption: the conversion stops and rolls back.
    virtual bool DoProgress(int compteur)
    {
        (void)compteur;
        return true;
    }
    virtual void FinProgress();
    // Binds "ED_BILAN_STDFRS" to "BILAN", "ED_COMPTERESULT_STDFRS" to "RESCOMPT", "ED_SIG_STDFRS"
    // to "SIG", "ED_CAFDETAIL_STDFRS" to "CAF" and brings the parameter version up to the program's.
    virtual void LieRubriquesFrancs() { }
    // After each step, with its name ("ConvertitEcrAnaEuro"...); an error raised here stops the
    // conversion as an error of the step would.
    virtual void ApresEtape(const QString& etape) { (void)etape; }
};
ServicesConversion& servicesConversion();

// The conversion stopped by the user (VB's "user interrupt", 18), raised after the rollback.
class ConversionInterrompue : public vb::Erreur
{
public:
    ConversionInterrompue();
};
inline const QString MessageConversionInterrompue
    = QStringLiteral("i#La conversion Euro a été interrompue.@Votre société est restée en Francs, telle qu'elle était.");
void installeServicesConversion(ServicesConversion* services); // nullptr: the defaults

// -1 convert now, 0 go on without converting, 1 abandon. `debut` and `fin`: the new period.
int DemandeConversionEuro(bool afficherMessages, const vb::Variant& debut, const vb::Variant& fin);
// Every currency of DeviseE has a euro value today, each asked in code order to the currency
// check installed (the currencies window's, which lets the user type a missing rate); the first
// one refused abandons.
bool VerifieParitesEuro();
using VerificationCours = std::function<bool(const QString& code, const vb::Variant& date)>;
void installeVerificationCours(VerificationCours verification); // empty: the rates as they stand
// True when the conversion ran, False when the books were already in euro. An error of a step
// reaches the caller after everything was rolled back.
bool ConvertitDossierEuro(int inutilise = 0);
// The rounding account: preference "EUROA", "471EURO00" when blank.
QString CompteArrondiEuro();
// Creates the account when missing ("Régularisation d'arrondis - Conversion passif" for a 477
// account, "... actif" otherwise).
void CreeCompteArrondi(const QString& compte);
// "I" when the currency became a sub-unit of the euro (DeviseE.DeviseIn), else "O".
QString TypeDeviseEuro(const QString& devise);

// The steps, in the order ConvertitDossierEuro runs them.
void ConvertitEcrAnaEuro();
void ConvertitPiecesAutoEuro();
void ConvertitBudgetsEuro();
void ConvertitPlanCpEuro();
void ConvertitEcrituresEuro();
void ConvertitRapprochementEuro();
void ConvertitReglementsTiersEuro();
void ConvertitHistoriqueEuro();

// The journal of the conversion differences and its vouchers' text.
inline const QString JournalConversion = QStringLiteral("CONVEURO");
inline const QString TexteEcartEquilibre = QStringLiteral("ECARTEQUILIBRE");

} // namespace company
