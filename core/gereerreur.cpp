#include "core/gereerreur.h"

#include "core/conseilerreur.h"
#include "core/etat.h"
#include "core/journal.h"
#include "core/lignecommande.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/voisins.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/systeme.h"

#include <cmath>
#include <exception>
#include <new>

namespace core {

namespace {

    constexpr int kErreurInterne = 51;

    QString lignesForms()
    {
        return ecran().LegendesFenetres().join(QLatin1Char(','));
    }

    // What an error interrupts is not kept: the pending transactions are rolled back, innermost
    // first, so that a voucher or a batch is written whole or not at all. Gives how many were.
    int annuleTransactionsEnCours()
    {
        int annulees = 0;
        try {
            dao::Workspace espace = dao::DBEngine().Workspaces(0);
            for (int reste = espace.transactionDepth(); reste > 0; --reste) {
                espace.Rollback();
                ++annulees;
            }
        } catch (const vb::Erreur&) {
            // One that cannot be rolled back is left to the engine, which ends it with the session.
        }
        // The access layer's record brackets had their levels among them.
        base().TransactionsEnregistrement.clear();
        return annulees;
    }

    template <class Etape> void sansEchec(Etape&& etape)
    {
        try {
            etape();
        } catch (...) {
        }
    }

} // namespace

void MemoireSysteme(long& physique, long& disponible, long& utilisee)
{
    const win::EtatMemoire etat = win::GlobalMemoryStatus();
    physique = std::lround(etat.physiqueTotale / 1024.0);
    disponible = std::lround(etat.physiqueDisponible / 1024.0);
    utilisee = physique - disponible;
}

bool GereErreur(const QString& contexte)
{
    const std::exception_ptr courante = std::current_exception();
    if (!courante) return false;
    try {
        std::rethrow_exception(courante);
    } catch (const vb::Erreur& e) {
        return GereErreur(contexte, e.numero(), e.description());
    } catch (const std::bad_alloc&) {
        return GereErreur(contexte, 7, vb::Erreur::descriptionStandard(7));
    } catch (const std::exception& e) {
        return GereErreur(contexte, kErreurInterne, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return GereErreur(contexte, kErreurInterne, QString());
    }
}

bool GereErreur(const QString& contexte, int numero, const QString& description)
{
    if (numero == 0) return false;
    const QString blancs(7, QLatin1Char(' '));
    sansEchec([] { OuvreJournal(); });
    sansEchec([&] { EcritJournal(QStringLiteral("ERREUR %1(%2)").arg(numero).arg(description)); });
    sansEchec([&] { EcritJournal(blancs + QStringLiteral("Txt:") + contexte); });
    sansEchec([&] {
        long physique = 0, disponible = 0, utilisee = 0;
        MemoireSysteme(physique, disponible, utilisee);
        EcritJournal(blancs
            + QStringLiteral("MemPhys:%1 KO, MemDispo:%2 KO, MemUtil:%3 KO")
                  .arg(physique)
                  .arg(disponible)
                  .arg(utilisee));
    });
    sansEchec([&] { EcritJournal(blancs + QStringLiteral("Rep:") + dossier().RepDossier); });
    sansEchec([&] { EcritJournal(blancs + QStringLiteral("Forms:") + lignesForms()); });
    // Before the message: while it is shown, other events could write into what was left open.
    const int annulees = annuleTransactionsEnCours();
    if (annulees > 0)
        sansEchec([&] { EcritJournal(blancs + QStringLiteral("Transactions annulées:%1").arg(annulees)); });
    sansEchec([] { FermeJournal(); });

    const ConseilErreur conseil = ConseilPourErreur(numero, description);
    bool fatal = conseil.fatal;
    if (fatal && LigneCommande(programme().LigneCommande).contient(u"DEBUG")) fatal = false;

    sansEchec([&] {
        MsgBoite(QStringLiteral("!##")
                + (conseil.fatal ? QStringLiteral("L'exécution du logiciel ne peut être poursuivie.@@")
                                 : QStringLiteral("Erreur en cours d'exécution :@@"))
                + conseil.texte + QStringLiteral("@@Référence : %1 ").arg(numero) + contexte,
            QStringLiteral("Erreur"));
    });
    sansEchec([] { voisins().ArreteImpression(); });
    sansEchec([] { AfficheStatut(QString()); });
    return fatal;
}

} // namespace core
