/*
 * Decides, for a company the calendar set-up is to be exported to, whether the current user may
 * write there, and holds that company for the time of the copy. The right is read from the
 * target's own Vurezo.mdb, while the claim goes through the shared task registry, pointed at the
 * target and then back at the open company. A successful Reserve needs a Libere on the same code,
 * otherwise the task stays registered there.
 */
#include "session/calendrier.h"

#include "company/postepropre.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/acces.h"
#include "session/societe.h"
#include "session/utilisateurs.h"

namespace session {

namespace {
    const QString TacheExport = QStringLiteral("CALEND");

    // Runs `f` with the registry working on the company `code`, then back on the open one.
    template <class F> auto dansSociete(const QString& code, F f)
    {
        company::RegistreTaches& r = company::registre();
        r.CleSociete(code);
        struct Retour
        {
            company::RegistreTaches& r;
            // Runs on return and on an exception alike, after f has given its result, so the
            // registry does not stay on the target company.
            ~Retour() { r.CleSociete(core::dossier().CodeDossier); }
        } retour { r };
        return f(r);
    }
} // namespace

bool CiblesCalendrier::Autorisee(const QString& code)
{
    try {
        const QString base = core::AvecAntislash(core::programme().RepDonnees) + code + QStringLiteral("\\Vurezo.mdb");
        dao::Database db = dao::DBEngine().OpenDatabase(win::cheminLinux(base), false, true);
        bool autorisee = true;
        {
            // The block ends the life of stock, which works on db, before db is closed.
            const StockUtilisateurs stock(db);
            if (stock.protection() == Protection::DroitsSelectifs) {
                const std::optional<FicheUtilisateur> fiche = stock.lit(session().UtilisateurCourant);
                // No record for the user in that base counts as a refusal.
                autorisee = fiche && !DroitRefuse(fiche->droits, OptionCalendrierExport);
            }
        }
        db.Close();
        return autorisee;
    } catch (const vb::Erreur&) {
        // A company whose users cannot be read is not written either.
        return false;
    }
}

bool CiblesCalendrier::Reserve(const QString& code)
{
    return dansSociete(code, [](company::RegistreTaches& r) {
        const company::PostePropreIgnore postePropre(true, r);
        // ReserveTache answers with what stands in the way; an empty answer means the task is
        // reserved.
        return r.ReserveTache(TacheExport, MotifSocieteUtilisee + QLatin1Char('\t') + MotifExclusives).isEmpty();
    });
}

void CiblesCalendrier::Libere(const QString& code)
{
    dansSociete(code, [](company::RegistreTaches& r) {
        r.EnleveTache(TacheExport);
        return true;
    });
}

} // namespace session
