/*
 * Wraps engine transactions in brackets that exclude other workstations: a bracket locks the
 * transaction byte of the shared task file, begins a transaction on the first DAO workspace, and
 * ends with a commit or rollback that gives the byte back. DebutTransaction must return true
 * before ValideTransaction or AnnuleTransaction is called. Nested brackets of one registry share
 * the byte through CompteVerrouTransaction, while NiveauTransaction counts the open brackets of
 * the process. With the secondary context selected, the byte is left alone and only the engine
 * transaction remains. TransactionPoste ties a bracket to a scope and rolls back one left
 * unfinished.
 */
#include "company/transaction.h"
#include "core/processus.h"

#include "company/taches.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace company {

namespace {

    MoteurTransactions g_moteurDefaut;
    // Returns a reference to the process-wide pointer, so installeMoteurTransactions can assign
    // through it.
    MoteurTransactions*& crochetMoteur()
    {
        return core::processus().crochet<MoteurTransactions*>();
    }

    // The engine's lock errors, as the access layer retries them; a rollback does not wait on 3187.
    bool conflitVerrou(int numero, bool validation)
    {
        // For a rollback, 3187 therefore goes to GereErreur at once instead of being retried.
        if (numero == 3187 && !validation) return false;
        return core::EstErreurVerrou(numero);
    }

    // The status text is put back on every way out.
    class StatutSauve
    {
    public:
        // The text is read here, before AttenteReseau can overwrite it. For the automation server
        // an empty text is kept instead, so the destructor clears the status.
        StatutSauve()
            : m_texte(core::programme().ServeurAutomation ? QString() : core::TexteStatut())
        {
        }
        ~StatutSauve() { core::AfficheStatut(m_texte); }

    private:
        QString m_texte;
    };

    void pause()
    {
        core::PauseAttente(std::max(0, etatTransactions().pauseEssais));
    }

    QString titreApplication()
    {
        return core::programme().TitreApplication;
    }

    // The end of a bracket: the byte of the main context is held until the outermost end, so
    // that no other workstation starts a bracket while an outer engine transaction is open.
    void relacheOctet(RegistreTaches& r)
    {
        // DebutTransaction took no byte for the secondary context, so the count must not move here
        // either.
        if (r.contexteSecondaire()) return;
        r.CompteVerrouTransaction = std::max(0, r.CompteVerrouTransaction - 1);
        // Two nested brackets bring the count to 2: the inner end lowers it to 1 and leaves here,
        // the outer end lowers it to 0 and unlocks.
        if (r.CompteVerrouTransaction > 0) return;
        const win::HANDLE h = r.principal().handle;
        // The same position as in DebutTransaction: with block 0 at 512 it is 506, 1-based, the
        // byte at offset 505. Both places must change together.
        const qint64 position = r.principal().premierBloc - 6;
        if (h != 0 && h != win::INVALID_HANDLE_VALUE) win::DeverrouilleOctets(h, position, position);
    }

    // Rolls back what a failed commit left open; an error here changes nothing more.
    void annuleApresEchec()
    {
        try {
            moteurTransactions().Rollback();
        } catch (const vb::Erreur&) {
        }
    }

    // Turns an engine exception into its number, 0 meaning success, so that the retry loops can
    // choose by number. Exceptions of other types pass through.
    int numeroErreur(const std::function<void()>& action, QString& description)
    {
        try {
            action();
            return 0;
        } catch (const vb::Erreur& e) {
            description = e.description();
            return e.numero();
        }
    }

    // Lets the core end and reopen a bracket on the main program's registry through its own
    // interface.
    class TransactionsSociete : public core::TransactionsPoste
    {
    public:
        int profondeur() const override { return etatTransactions().NiveauTransaction; }
        void valide() override { ValideTransaction(); }
        void debute() override { DebutTransaction(); }
    };

} // namespace

void brancheTransactionsPoste()
{
    static TransactionsSociete transactions;
    // Only the core's default (a program without workstation-wide brackets) gives way.
    const core::TransactionsPoste& actuelles = core::transactionsPoste();
    // The exact type is compared, so a derived class already installed is kept. That makes the
    // call from each DebutTransaction harmless after the first.
    if (typeid(actuelles) == typeid(core::TransactionsPoste))
        core::installeTransactionsPoste(&transactions);
}

void MoteurTransactions::BeginTrans()
{
    dao::DBEngine().Workspaces(0).BeginTrans();
}

void MoteurTransactions::CommitTrans(bool vider)
{
    // The flush option makes the system write the changes to disk before the commit returns;
    // ValideTransaction asks for it, so this happens before the byte is released.
    dao::DBEngine().Workspaces(0).CommitTrans(vider ? dao::dbForceOSFlush : 0);
}

void MoteurTransactions::Rollback()
{
    dao::DBEngine().Workspaces(0).Rollback();
}

MoteurTransactions& moteurTransactions()
{
    return crochetMoteur() ? *crochetMoteur() : g_moteurDefaut;
}
void installeMoteurTransactions(MoteurTransactions* moteur)
{
    // Only the pointer is kept: the engine must outlive its use, and a null pointer brings the
    // default engine back.
    crochetMoteur() = moteur;
}

EtatTransactions& etatTransactions()
{
    return core::processus().etat<EtatTransactions>();
}

void reinitialiseTransactions()
{
    etatTransactions() = EtatTransactions();
}

void MonteNiveauTransaction()
{
    ++etatTransactions().NiveauTransaction;
}
void BaisseNiveauTransaction()
{
    etatTransactions().NiveauTransaction = std::max(0, etatTransactions().NiveauTransaction - 1);
}

bool AttenteReseau(double debut)
{
    core::AfficheStatut(QStringLiteral("Transaction en cours, veuillez patienter ... "));
    // The wait is measured from the caller's start, so retries do not lengthen it. With a delay of
    // 0, the first conflict already ends it.
    return core::InstantAttente() - debut < etatTransactions().delaiAttente;
}

bool DebutTransaction(RegistreTaches& r)
{
    brancheTransactionsPoste();
    StatutSauve statut;
    const double debut = core::InstantAttente();
    bool octetPris = false;
    if (!r.contexteSecondaire()) {
        RegistreTaches::Contexte& c = r.principal();
        const qint64 position = c.premierBloc - 6;
        // Checked before anything is taken: on a false return there is no byte, no engine
        // transaction and no level to undo.
        if (c.handle == win::INVALID_HANDLE_VALUE) {
            core::MsgBoite(
                QStringLiteral("!#Le fichier des tâches partagé ne peut pas être ouvert.@@Le traitement est "
                               "abandonné : il ne peut pas@s'accorder avec les autres postes."),
                QStringLiteral("Transaction"));
            return false;
        }
        // Without a task file (not logged in) there is nobody to exclude.
        for (bool fini = c.handle == 0; !fini;) {
            const int res = win::VerrouilleOctets(c.handle, position, position);
            if (res == win::VerrouOk) {
                r.CompteVerrouTransaction = 1;
                octetPris = true;
                // The lock is refused even to the handle that already holds it, so a conflict with
                // a count above 0 is taken as a nested bracket and joins the byte held.
                fini = true;
            } else if (res == win::DetenuAilleurs && r.CompteVerrouTransaction > 0) {
                ++r.CompteVerrouTransaction;
                octetPris = true;
                fini = true;
            } else if (res == win::DetenuAilleurs) {
                if (!AttenteReseau(debut)) {
                    core::MsgBoite(QStringLiteral("!#Un autre poste effectue une mise à jour depuis plus de ")
                            + QString::number(etatTransactions().delaiAttente)
                            + QStringLiteral(" secondes.@@Le traitement est abandonné ; vous pourrez@le "
                                             "relancer lorsque cet autre poste aura terminé."),
                        QStringLiteral("Transaction"));
                    return false;
                }
                // Frees the byte when this very handle kept it from an unbalanced bracket.
                win::DeverrouilleOctets(c.handle, position, position);
                pause();
            } else {
                MessageErreurVerrou(res);
                return false;
            }
        }
        // The count still goes to 1, to match the decrement in relacheOctet, which then unlocks
        // nothing because the handle is 0.
        if (c.handle == 0) r.CompteVerrouTransaction = 1;
    }
    try {
        moteurTransactions().BeginTrans();
    } catch (const vb::Erreur&) {
        // Gives back the share taken above, otherwise the other workstations would stay shut out.
        // The level has not been raised yet, and the caller receives the engine's exception.
        if (octetPris) relacheOctet(r);
        throw;
    }
    MonteNiveauTransaction();
    return true;
}

bool DebutTransaction()
{
    return DebutTransaction(registre());
}

// Returns true when the commit failed, the reverse of TransactionPoste::valide. Byte and level are
// given back in both cases, so the caller must not cancel afterwards.
bool ValideTransaction(RegistreTaches& r, bool silencieux)
{
    bool resultat = false;
    {
        StatutSauve statut;
        const double debut = core::InstantAttente();
        for (;;) {
            QString description;
            const int numero = numeroErreur([] { moteurTransactions().CommitTrans(true); }, description);
            // 3034 is the engine's error for a commit or rollback with no transaction open:
            // nothing is left to commit, so it ends the loop like a success.
            if (numero == 0 || numero == 3034) break;
            resultat = true;
            if (conflitVerrou(numero, true) && AttenteReseau(debut)) {
                // A conflict that will be retried is not yet a failure: if the next attempt
                // succeeds, the result must be false.
                resultat = false;
                pause();
                continue;
            }
            // Rolls back before any box opens, so the engine's transaction does not stay open
            // while the user reads it.
            annuleApresEchec();
            // This box appears even when silencieux is set; the flag covers only the other errors.
            if (conflitVerrou(numero, true)) {
                core::MsgBoite(
                    QStringLiteral("!#Les données n'ont pas pu être enregistrées :@d'autres postes les "
                                   "utilisent encore.@@Les modifications de ce traitement sont annulées."),
                    QStringLiteral("Mise à jour"));
            } else if (numero == 3022) {
                if (!silencieux)
                    core::MsgBoite(QStringLiteral("!# Les données ont été mises à jour par une autre tâche."),
                        QStringLiteral("Mise à jour"));
            } else if (numero == 3167) {
                if (!silencieux)
                    core::MsgBoite(
                        QStringLiteral(
                            "!# Les données à mettre à jour@ont été effacées par une autre tâche."),
                        QStringLiteral("Mise à jour"));
            } else if (!silencieux) {
                core::GereErreur(titreApplication() + QStringLiteral(" (T_CA)"), numero, description);
            }
            break;
        }
    }
    relacheOctet(r);
    BaisseNiveauTransaction();
    return resultat;
}

bool ValideTransaction(bool silencieux)
{
    return ValideTransaction(registre(), silencieux);
}

void AnnuleTransaction(RegistreTaches& r)
{
    {
        StatutSauve statut;
        const double debut = core::InstantAttente();
        for (;;) {
            QString description;
            const int numero = numeroErreur([] { moteurTransactions().Rollback(); }, description);
            if (numero == 0 || numero == 3034) break;
            if (conflitVerrou(numero, false)) {
                // Past the delay the loop ends without a box, and the byte and level are still
                // given back below.
                if (!AttenteReseau(debut)) break;
                pause();
                continue;
            }
            core::GereErreur(titreApplication() + QStringLiteral(" (T_RA)"), numero, description);
            break;
        }
    }
    relacheOctet(r);
    BaisseNiveauTransaction();
}

void AnnuleTransaction()
{
    AnnuleTransaction(registre());
}

TransactionPoste::TransactionPoste()
    : TransactionPoste(registre())
{
}

// A refused start leaves m_debutee false, which makes the destructor and annule do nothing.
TransactionPoste::TransactionPoste(RegistreTaches& r)
    : m_registre(r)
    , m_debutee(DebutTransaction(r))
{
}

TransactionPoste::~TransactionPoste()
{
    if (!m_debutee || m_finie) return;
    try {
        AnnuleTransaction(m_registre);
    } catch (...) {
        // A destructor lets nothing through: AnnuleTransaction has told its own errors, and the
        // engine ends a level it could not roll back when the workspace closes.
    }
}

bool TransactionPoste::valide(bool silencieux)
{
    // Set before the commit, so the destructor does not end the same bracket a second time, even
    // if the commit throws.
    m_finie = true;
    return !ValideTransaction(m_registre, silencieux);
}

void TransactionPoste::annule()
{
    if (!m_debutee || m_finie) return;
    m_finie = true;
    AnnuleTransaction(m_registre);
}

} // namespace company
