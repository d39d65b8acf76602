#pragma once
// The import of the fixed-width files other programs of the range leave for the accounting
// (exchange/fixe.h): an entries file of the ASIW, BR or ECR layout becomes vouchers of the
// journal its name gives, with their analytic rows, lettering and due dates; an accounts file
// creates or updates accounts.
//
// A file is imported whole or not at all: everything it writes (vouchers, lines, analytic rows,
// accounts, posts, currencies, lettering, the journal's counter) is in one workstation-wide
// transaction, committed at its end. An answer "&Quitter", a missing journal or an error rolls
// the file back; the caller then leaves it where it was. The user's stop ("&Oui" to the stop
// request) ends the reading instead: the voucher under way is completed and what was read is
// committed, so that the caller may put the file aside.
// The due dates go to the separate financial module only after the commit. No value of a file
// builds SQL: lookups and writes take them as parameters.

#include <QString>
#include <functional>
#include <memory>

namespace exchange {

struct CompteFixe;

enum class IssueImport {
    Integre, // written and committed: the file may be put aside
    Arrete, // stopped by the user: the lines read before the stop written and committed
    Abandon, // the user stopped, or the journal is missing: nothing written, the run ends
    Echec, // an error: nothing written, the run ends
};

// Runs `corps` (the writes of one file) in one workstation-wide transaction with the journal and
// account totals held until its end: committed when it answers Integre, rolled back otherwise or
// on an error. `raison` receives why an Echec came (corps may set it itself). `apres`, when
// given, runs once the totals are written, still inside the transaction; false rolls all back.
IssueImport ImportEnTransaction(const QString& chemin, QString& raison,
    const std::function<IssueImport()>& corps, const std::function<bool()>& apres = {});

// The question before an accounts file: 1 "-&Quitter", 2 "Créer/&M.A.J." (existing accounts
// rewritten), 3 "+&Créer" (only missing accounts created).
int DemandeModePlan();

// Writes the accounts of an imported accounts file, inside the caller's transaction: a missing
// account created, an existing one rewritten only under `miseAJour`; the name with an upper-case
// first letter ("Compte à définir" when empty); a VAT account (4456, 4457, not 44567) its line's
// rate or the preference P1; the options the line switches on (analytic only on class 6 and 7,
// lettering never on 51) switched on, an option on staying on.
class EcrivainComptes
{
public:
    explicit EcrivainComptes(bool miseAJour);
    ~EcrivainComptes();
    // `numero` the checked account; `ecrit` whether it was created or rewritten. False with the
    // reason when it could not be written.
    bool ecrit(const CompteFixe& compte, const QString& numero, bool& ecrit, QString& raison);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_miseAJour;
    double m_tauxDefaut;
};

class ImportFixe
{
public:
    using Issue = IssueImport;

    // The run's stamp (the vouchers' SessionCreation).
    QString Session;
    // The window's stop request: read after each line; the import asks "Voulez-vous stopper
    // l'importation ?" and clears it on "&Non".
    bool* DemandeArret = nullptr;
    // After each line with the lines read and the lines the file holds (its size over the line
    // length): the caller shows the progress, its counters, and lets pending events run.
    std::function<void(qint64 lues, qint64 total)> Progression;

    // The entries file at `chemin`, its layout and journal from its name.
    Issue Traitement(const QString& chemin);
    // The accounts file at `chemin`, after the create/update question ("-&Quitter" is an
    // Abandon: the file stays as it is).
    Issue TraitementPlan(const QString& chemin);

    // Counters of the last file (0 after a file rolled back): accounts created or updated, lines
    // written, lines rejected.
    long Comptes = 0, Ecritures = 0, Rejets = 0;
    const QString& Raison() const { return m_raison; }

private:
    QString m_raison;
};

} // namespace exchange
