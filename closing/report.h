#pragma once
// The year-end carry-forward: the opening voucher of the new year, the vouchers of the closed year
// moved to history (or deleted), the yearly totals shifted by one year and the fiscal dates of the
// company moved on.
//
// A real closing runs in one workstation-wide transaction from the first write to the last: any
// error leaves the company exactly as it was, in the old year, with its entries (the user is still
// told to fall back on the backup). The fiscal dates in memory move only once it is committed.
// No other workstation may have the company open meanwhile; the progress cannot interrupt it.
// A simulation only adds the opening voucher as a simulation voucher (Etat 0); stopped from its
// progress, it leaves nothing.
//
//     closing::ParametresReport p;
//     p.journal = "OD"; p.debut = ...; p.fin = ...; p.reference = "RAN";
//     const closing::ResultatReport r = closing::ReportAnouveau(p, &progression);
//     if (r.issue == closing::IssueReport::Termine) ... // committed; the company is in the new year
//
// Each balance-sheet account (any account whose number does not begin with 6 or 7) gets one line
// per class of its entries of N (lettered and pointed, lettered only, pointed only, neither), or,
// where its options FlRLet / FlRPoint ask for it, one line per entry still open for lettering or
// pointing, carried with its own label, reference and marks. A balance line of lettered (pointed)
// entries carries the code "***" and the last day of N.
//
// The opening entries fill as many vouchers as their lines need (a voucher holds 46,656 lines),
// numbered one after the other, all in the same journal at the same date and each balanced on its
// own: a voucher that is full ends with a line "Report à nouveau (suite)" carrying its balance on
// the account being carried, and the next voucher opens with the opposite line on that account.
// Both lines are marked lettered and pointed ("***"), so they net to nothing on the account and
// leave its open items as they were.

#include "platform/vb/variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace closing {

// The option of the year-end closing (carry-forward window and assistant).
inline constexpr int OptionClotureExercice = 82;

// The labels of the balance lines.
inline const QString LibelleReportLP = QStringLiteral("Report à nouveau (L.P.)");
inline const QString LibelleReportL = QStringLiteral("Report à nouveau (L.)");
inline const QString LibelleReportP = QStringLiteral("Report à nouveau (P.)");
inline const QString LibelleReport = QStringLiteral("Report à nouveau ");
// The label of the two lines that carry a full voucher's balance into the next one.
inline const QString LibelleReportSuite = QStringLiteral("Report à nouveau (suite)");
// The lettering (pointing) code of a balance line of settled entries.
inline const QString CodeReport = QStringLiteral("***");

// The fiscal dates after a real closing: N is the new year [debut, end of the month of fin]; N+1
// follows it and lasts 24 months less N's, none when N lasts 24 months.
struct DatesExercices
{
    vb::Variant debutN, finN, debutN1, finN1;
};
DatesExercices NouvellesDates(const vb::Variant& debut, const vb::Variant& fin);

// Whether an account takes no carry-forward (expenses and income).
bool CompteDeGestion(const QString& compte);

// The progress of the run (the progress window, or nothing). DoProgress returning false stops a
// simulation (nothing is left); a real closing asks `sansInterruption` first and goes on whatever
// DoProgress answers.
class SuiviReport
{
public:
    virtual ~SuiviReport() = default;
    virtual void sansInterruption() { }
    virtual void SetProgress(const QString& legende, long total, long compteur, const QString& titre,
        const QString& texte)
    {
        (void)legende, (void)total, (void)compteur, (void)titre, (void)texte;
    }
    virtual bool DoProgress(long compteur, const QString& titre, const QString& texte)
    {
        (void)compteur, (void)titre, (void)texte;
        return true;
    }
    virtual void FinProgress() { }
};

struct ParametresReport
{
    QString journal; // an OD journal
    bool simulation = false;
    vb::Variant debut; // first day of the new year
    vb::Variant fin; // a day of the last month of the new year
    QString reference; // the reference of the balance lines
    // The answer to the currency question (-1 convert, 0 go on, 1 abandon); asked when absent.
    std::optional<int> euro;
};

enum class IssueReport {
    Termine, // committed
    Abandon, // the currency question said stop: nothing written
    Interrompu, // a simulation, or the euro conversion of a real closing, stopped from its progress: nothing left
    Echec, // refused or failed (the user was told): nothing written
};
struct ResultatReport
{
    IssueReport issue = IssueReport::Echec;
    long piece = 0; // the (first) opening voucher (0: nothing to carry)
    QList<long> pieces; // every opening voucher, in their order
    long lignes = 0; // the lines written, those carrying a voucher's balance into the next included
    bool converti = false; // the company went over to the euro
};

inline const QString MessageErreurReport
    = QStringLiteral("!## Une erreur est survenue pendant votre opération de clôture !"
                     "@Vous devez IMPERATIVEMENT faire appel à votre dernière"
                     "@sauvegarde avant de recommencer la création des reports.");

// The euro conversion of a real closing stopped by the user: the whole closing is rolled back.
inline const QString MessageConversionClotureInterrompue
    = QStringLiteral("i#La conversion Euro a été interrompue.@La clôture de l'exercice est annulée :"
                     "@votre société est restée telle qu'elle était, en Francs.");

ResultatReport ReportAnouveau(const ParametresReport& p, SuiviReport* suivi = nullptr);

} // namespace closing
