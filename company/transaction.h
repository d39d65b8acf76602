#pragma once
// Workstation-wide transactions: a bracket around batch writes that takes the transaction byte
// of the task registry (offset 505 of TacheRes.Dat), so that one workstation at a time is inside
// such a bracket, and opens a transaction of the database engine, so that the work is committed
// or rolled back as one.
//
//     company::TransactionPoste transaction;
//     if (!transaction.debutee())
//         return; // the user was told; nothing was begun
//     ... writes (an error here rolls everything back) ...
//     if (!transaction.valide())
//         ... the writes were rolled back and the user told why ...
//
// A second bracket of the same program nests. Waits for another workstation, and commits that
// meet its locks, retry for at most delaiAttente seconds.

#include <QString>


namespace company {

class RegistreTaches;

// The database engine's transactions. Errors are vb::Erreur with the engine's numbers (3034: no
// transaction open). The default is workspace 0 of the data engine; tests put in engines that
// fail.
class MoteurTransactions
{
public:
    virtual ~MoteurTransactions() = default;
    virtual void BeginTrans();
    // vider: the option that makes the system flush its buffers.
    virtual void CommitTrans(bool vider);
    virtual void Rollback();
};
MoteurTransactions& moteurTransactions();
// nullptr goes back to the default; the caller keeps ownership.
void installeMoteurTransactions(MoteurTransactions* moteur);

struct EtatTransactions
{
    // Engine transactions begun by DebutTransaction and not yet ended; the access layer lets
    // the engine free its read locks only while it is 0.
    int NiveauTransaction = 0;
    // Longest wait for the byte or for a commit, in seconds.
    int delaiAttente = 120;
    // Pause between two tries, in milliseconds.
    int pauseEssais = 20;
};
EtatTransactions& etatTransactions();
void reinitialiseTransactions();

void MonteNiveauTransaction();
void BaisseNiveauTransaction();

// One step of the waits: shows the waiting text; false once the longest wait has passed since
// `debut`, a time of the access layer's clock of waits (core::InstantAttente).
bool AttenteReseau(double debut);

// Hands these brackets to the core's access layer (core::TransactionsPoste: its depth is
// NiveauTransaction, its commit and begin ValideTransaction and DebutTransaction), so that its
// read-lock release and its 200-write batches follow them. Leaves in place a stand-in that a
// caller (a test) installed; the opening of a company and every bracket call it.
void brancheTransactionsPoste();

// True when the bracket is entered (the byte held, or shared with an outer bracket, and the
// engine transaction begun). False when another workstation kept the byte past the longest
// wait or the task file cannot be used: the user is told and nothing is begun.
bool DebutTransaction(RegistreTaches& registre);
bool DebutTransaction();
// False after a commit. True when the commit failed: the work is rolled back, and the user
// told unless `silencieux` (a commit still blocked after the longest wait is always told).
bool ValideTransaction(RegistreTaches& registre, bool silencieux = false);
bool ValideTransaction(bool silencieux = false);
void AnnuleTransaction(RegistreTaches& registre);
void AnnuleTransaction();

// The bracket as a scope: the constructor enters it (DebutTransaction), the destructor rolls it
// back (AnnuleTransaction) unless valide() or annule() ended it, so that a block left by an error
// writes nothing and hands the transaction byte back. Not entered (debutee() false): the user was
// told, nothing was begun and the object ends nothing.
class TransactionPoste
{
public:
    TransactionPoste();
    explicit TransactionPoste(RegistreTaches& registre);
    ~TransactionPoste();
    TransactionPoste(const TransactionPoste&) = delete;
    TransactionPoste& operator=(const TransactionPoste&) = delete;
    bool debutee() const { return m_debutee; }
    // True when committed; false when the commit failed and the work was rolled back.
    bool valide(bool silencieux = false);
    void annule();

private:
    RegistreTaches& m_registre;
    bool m_debutee = false;
    bool m_finie = false;
};

} // namespace company
