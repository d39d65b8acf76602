#include "core/gereerreur.h"

#include "core/conseilerreur.h"
#include "core/etat.h"
#include "core/journal.h"
#include "core/lignecommande.h"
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

    void valideTransactionsEnCours()
    {
        // One commit per nesting level, stopping at the first that fails: none is left.
        for (int niveau = 0; niveau < 5; ++niveau) {
            try {
                dao::Workspace espace = dao::DBEngine().Workspaces(0);
                if (espace.transactionDepth() <= 0) return;
                espace.CommitTrans(dao::dbForceOSFlush);
            } catch (...) {
                return;
            }
        }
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
    sansEchec([] { valideTransactionsEnCours(); });
    sansEchec([] { voisins().ArreteImpression(); });
    sansEchec([] { AfficheStatut(QString()); });
    return fatal;
}

} // namespace core
