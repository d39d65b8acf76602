#pragma once
// The consolidation of another company of the data folder into the open one, over a period: its
// vouchers with their lines (entries), or its analytic lines (analytic).
//
// The other company is opened read-only and only after its login was accepted (the password is
// the login window's, never kept here); its journal codes, accounts and lettering codes reach
// queries as parameters. The copy is one workstation-wide transaction in the open company: a
// failure or a killed workstation leaves it as it was; a stop asked by the user keeps the vouchers
// copied whole until then. Each copied voucher records its origin (OrigineDossier the other
// company's code, Origineinfo its voucher number) and a voucher already copied from that company
// is passed over, so that a second run adds nothing twice. Analytic lines carry no origin: a line
// of the other company whose like (date, side, amount, post, journal, account, labels) is here
// unlinked in the period counts as copied, each line here standing for one line of the other. A
// lettered group of the other company that balances within the period arrives under the next free
// code of the account here; any other arrives unlettered with TypeLett "O". Nothing is written in
// a month a journal here has closed.

#include "platform/vb/variant.h"

#include <QString>

namespace consult {

inline constexpr int OptionConsolidation = 124;

enum GenreConsolidation { ConsoEcritures = 0, ConsoAnalytique = 1 };

QString LegendeConsolidation(int genre);

// The refusal of a period outside the open fiscal years ("" when inside), for the entries.
QString RefusPeriodeConsolidation(const vb::Variant& debut, const vb::Variant& fin);

// What the window shows of a run, and the user's stop.
class SuiviConsolidation
{
public:
    virtual ~SuiviConsolidation() = default;
    // After each voucher or analytic line: the progress of the journal (or of the lines), 0 to 100.
    virtual void avance(int pourcent) { (void)pourcent; }
    // The records created so far: journals, accounts, analytic posts.
    virtual void compteurs(int journaux, int comptes, int postes)
    {
        (void)journaux;
        (void)comptes;
        (void)postes;
    }
    // Quit or Escape was pressed (the run then asks whether to stop).
    virtual bool arretDemande() { return false; }
};

struct ResultatConsolidation
{
    bool lancee = false; // the run began (its end message was shown)
    int pieces = 0; // vouchers created
    int lignesAna = 0; // analytic lines created
    int journaux = 0, comptes = 0, postes = 0;
    int dejaCopiees = 0; // vouchers passed over, copied by an earlier run
    int lignesAnaDejaCopiees = 0; // analytic lines passed over, alike to one here
};

// "!#Traitement terminé. @0 pièce créée." and the analytic form.
QString MessageFinConsolidation(int genre, int nombre);

// Valider: checks, confirmation, the lock on the other company, the run and its end message.
// `source`: the other company's code (the list's row; its first 8 characters count).
ResultatConsolidation Consolide(int genre, const QString& source, vb::Variant debut, vb::Variant fin,
    SuiviConsolidation* suivi = nullptr);

} // namespace consult
