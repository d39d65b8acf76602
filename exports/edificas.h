#pragma once
// The EDIFICAS file: one interchange carrying either the entry lines of every journal over the
// open fiscal years (message "ENTREC") or the trial balance of chosen accounts (message
// "BALANC"), as fixed-position records one a line. Each line is upper-cased without accents,
// written in Windows-1252 and ended by CR LF. The file is written beside its target and put in
// its place only when whole: a stopped or failed run leaves the former file, or none.

#include "exports/disposition.h"

#include "platform/vb/variant.h"

#include <QHash>
#include <QString>

namespace exports {

// The record layouts of both messages, by record code; amounts labelled with `devise` ("EUR",
// "FRF").
QHash<QString, Disposition> DispositionsEdificas(const QString& devise);
// The company's currency code: "FRF" for books still kept in francs, else "EUR".
QString DeviseDossier();

// The 16-character period: both dates (two-digit years by the century rule) as "yyyymmdd".
QString FormatDate(const vb::Variant& debut, const vb::Variant& fin);
// The end of a path after its last "\", "/" or ":", or the whole path when that end is empty.
QString ExtraitNomFichier(const QString& chemin);
// The amount when sens is 1 and it is above 0, its absolute value when sens is -1 and it is
// below 0, else 0.
double SoldePositif(double montant, int sens);

// What the window chose of the entries.
struct SelectionEcritures
{
    QString du, au; // the date range as typed ("" for open)
    bool reports = false; // carry-forward lines included
    bool valides = true, brouillards = true, simulations = false;
};

// What the window chose of the accounts.
struct SelectionComptes
{
    QString comptes = QStringLiteral("Tout");
    bool mouvementes = true, nonMouvementes = true;
    bool soldes = true, nonSoldes = true;
};

// Told of the run's progress; `avance` returning false stops the run, which then writes nothing.
class SuiviExport
{
public:
    virtual ~SuiviExport() = default;
    virtual void debut(long total) { (void)total; }
    virtual bool avance(long position)
    {
        (void)position;
        return true;
    }
};

struct ResultatExport
{
    bool ecrit = false; // the file was written whole and put in place
    bool interrompu = false; // stopped through the progress
    long enregistrements = 0; // the count of entry lines, or of accounts
    QString message; // what to show at the end ("i#...", "!#..."); "" for nothing
};

// Writes the "ENTREC" file to `chemin` (a path as the user typed it). Database errors propagate;
// an amount too wide for its field stops the run with a message naming the record and the account.
ResultatExport ExporteEcritures(const QString& chemin, const SelectionEcritures& selection, SuiviExport* suivi = nullptr);
// Writes the "BALANC" file; no account, or more than 9999, writes nothing and says so.
ResultatExport ExporteBalance(const QString& chemin, const SelectionComptes& selection, SuiviExport* suivi = nullptr);

// The most accounts one balance file carries.
inline constexpr long MaxComptesBalance = 9999;

} // namespace exports
