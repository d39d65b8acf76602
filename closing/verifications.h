#pragma once
// The checks before a year-end closing: the carry-forward journal is an OD journal, the result of
// N is computed (classes 6 and 7 balanced), every journal is closed through the end of N, every
// voucher of N printed, no simulated carry-forward left in N+1, a recent backup. The carry-forward
// window loops on VerifAvantCloture; the assistant shows three marks (JournauxClotures,
// ResultatCalcule, SauvegardeAJour) with their details. The checks change nothing.
//
//     closing::Verification v = closing::VerifAvantCloture(journal, false, debut, fin, &suivi);
//     if (v.resultat == closing::VerifOk) closing::ReportAnouveau(...);

#include "closing/report.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>

namespace closing {

// The results of VerifAvantCloture.
enum ResultatVerification {
    VerifAbandon = 0, // the user stopped
    VerifOk = 1, // the carry-forward may run
    VerifResultat = 2, // the result must be computed (option 81) first
    VerifSauvegarde = 4, // a backup (option 115) first
    VerifSaisie = 8, // the journal is wrong (told)
    VerifSimulation = 16, // simulated carry-forward vouchers of `journalAPurger` are in N+1
};

struct Verification
{
    int resultat = VerifAbandon;
    QString journalAPurger;
    // The new year the run will take: its start, and the last day of the month of its end.
    vb::Variant debut, fin;
};

Verification VerifAvantCloture(const QString& journal, bool simulation, const vb::Variant& debut,
    const vb::Variant& fin, SuiviReport* suivi = nullptr);

// Check 1 alone (the assistant's journal page), with its messages under "Validation".
bool ValideJournalOD(const QString& journal);

// A journal closed through the end of N: its last closed month is not before N's last month.
bool JournalCloture(const vb::Variant& dernMoisClot);
bool JournauxClotures();
QString DetailJournauxClotures();
// The result computed for the year before the new one (DefSte.RegulGestion the day before the
// first day of the month of `debutNouveau`).
bool ResultatCalcule(const vb::Variant& debutNouveau);
QString DetailResultat();
// A backup made after the result computation and after the last change of an entry line.
bool SauvegardeAJour();
QString DetailSauvegarde();
// The date and time of the last backup of the company, Empty when none.
vb::Variant DateDerniereSauvegarde();

// The journals with vouchers of N not printed yet, and the question about them ("" when none).
QStringList JournauxNonEdites();
QString QuestionEditions(const QStringList& journaux);
// The printed-vouchers check alone: true when every voucher is printed or the user said "&Oui".
bool VerificationEditionsLegales(SuiviReport* suivi = nullptr);

// The simulated carry-forward vouchers in N+1 (Etat 0, FlReport set): their journal, "" when none.
QString JournalSimulationReport();

// What the assistant does on the answers of its own checks (the rights are the caller's to test).
class ActionsAssistant
{
public:
    virtual ~ActionsAssistant() = default;
    // "&Calculer" or "&Oui": the result computation, waited for.
    virtual void CalculeResultat() { }
    // "&Sauvegarder": a backup, waited for.
    virtual void Sauvegarde() { }
    // The three marks shown again.
    virtual void MajControles() { }
};
// The assistant's checks page left forward: the result (classes 6 and 7 balanced and computed for
// the year before `debutNouveau`), the monthly closing, the backup, each asked in turn and acted
// on through `actions`; true when the three marks pass.
bool VerifClotureAssistant(const vb::Variant& debutNouveau, ActionsAssistant& actions, SuiviReport* suivi = nullptr);

// The end of the new year typed in the carry-forward window ("mm/yy"): "" when accepted, else
// the message; the new year lasts at most 24 months from `debut`.
QString ControleFinExercice(const vb::Variant& debut, const QString& fin);

} // namespace closing
