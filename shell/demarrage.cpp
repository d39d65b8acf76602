/*
 * Takes the process from its command line to the main window, or ends it early. Main sets the
 * order: package, identity and switches, automation server, instance guard, then splash and menu.
 * EtapesDemarrage and ServicesInstance carry out the outside steps, so the sequence itself stays
 * in Main. What Main and ControleInstanceUnique find out is kept in the one EtatDemarrage returned
 * by demarrage(). RepriseTravauxInterrompus is not part of that sequence and has to be called
 * separately, once the data folder is known.
 */
#include "shell/demarrage.h"

#include "closing/archivagelegal.h"
#include "company/sauvegarde.h"
#include "core/etat.h"
#include "core/lignecommande.h"
#include "core/processus.h"
#include "core/registre.h"
#include "maintenance/reorganisation.h"
#include "platform/vb/erreur.h"
#include "platform/win/instance.h"
#include "platform/win/machine.h"
#include "session/ressource.h"
#include "shell/installation.h"

namespace shell {

namespace {

    // Windows takes a backslash in a mutex name as the end of a namespace prefix such as Local, so
    // a maker or product name holding one could not be used as it is: "A\B" becomes "A_B".
    QString remplaceAntislash(const QString& texte)
    {
        QString resultat = texte;
        return resultat.replace(QLatin1Char('\\'), QLatin1Char('_'));
    }
} // namespace

EtatDemarrage& demarrage()
{
    return core::processus().etat<EtatDemarrage>();
}

void EtapesDemarrage::EnregistreCheminProduit(const QString& editeur, const QString& gamme)
{
    // The entry runs before the main window's loading sets RepProgramme: the running program's folder.
    shell::EnregistreCheminProduit(editeur, gamme, win::dossierProgramme());
}

// False means nothing was installed, which lets Main go on past its unforced call.
bool EtapesDemarrage::InstalleServeurOLE(const QString&, const QString&, bool)
{
    return false;
}

void EtapesDemarrage::EnregistreServeurOLE(const QString&, const QString&) { }

std::uint32_t ServicesInstanceSysteme::RegisterWindowMessage(const QString& nom)
{
    return win::RegisterWindowMessage(nom);
}

bool ServicesInstanceSysteme::CreeMutexInstance(const QString& nom)
{
    // Held until the process ends: the system frees it then. Any failure counts as another
    // instance holding it.
    try {
        // CreateMutex also returns a valid handle when the mutex already exists, and only the last
        // error tells the two cases apart. Clearing it first keeps an older code from being read
        // as the answer.
        win::SetLastError(win::ERROR_SUCCESS);
        const win::HANDLE mutex = win::CreateMutex(true, nom);
        return mutex != 0 && win::GetLastError() != win::ERROR_ALREADY_EXISTS;
    } catch (const vb::Erreur&) {
        return false;
    }
}

void ServicesInstanceSysteme::Diffuse(std::uint32_t message)
{
    win::diffuseMessage(message);
}

QString IdentifiantInstance(const QString& editeur, const QString& gamme, const QString& application)
{
    return remplaceAntislash(editeur + QLatin1Char('_') + gamme + QLatin1Char('_') + application);
}

// Reads ModeDebug, so Main must set that before calling. The message is registered before the
// guard is decided because both outcomes use it: it is returned when this instance may run and
// broadcast when it may not.
std::uint32_t ControleInstanceUnique(const QString& identifiant, ServicesInstance& instance)
{
    const QString nom = remplaceAntislash(identifiant);
    const core::LigneCommande ligne(core::programme().LigneCommande);
    // "/NOMUTEX" alone does not hold "/MUTEX", so it leaves the guard off as well.
    demarrage().SansMutex
        = !ligne.contient(u"/MUTEX") || ligne.contient(u"/NOMUTEX") || core::programme().ModeDebug;
    const std::uint32_t message = instance.RegisterWindowMessage(nom);
    if (demarrage().SansMutex) return message;
    demarrage().MutexTenu = instance.CreeMutexInstance(QStringLiteral("Mutex_") + nom);
    if (demarrage().MutexTenu) return message;
    // Another instance runs: it comes to the front when it hears the message; this one ends
    // without a word.
    instance.Diffuse(message);
    return 0;
}

IssueDemarrage Main(EtapesDemarrage& etapes, ServicesInstance& instance)
{
    core::Programme& p = core::programme();
    p.LgCodeDossier = 8;
    demarrage().LienComptableActif = true;
    const core::LigneCommande ligne(p.LigneCommande);

    // When the package cannot be opened this whole block is skipped, server and guard included,
    // and the start goes straight to the menu.
    if (session::InitRessource()) {
        session::LitIdentiteApplication();
        demarrage().ModeSilencieux = ligne.contient(u"/SILENT");
        demarrage().EnregistrementServeur = ligne.contient(u"/REGSERVEROLE");
        // Set here because the server branch below and the instance guard both read it; the same
        // assignment after the block covers the path where the package failed.
        p.ModeDebug = ligne.contient(u"/DEBUG");
        demarrage().DemarrageDerSoc = ligne.contient(u"/DERSOC");
        etapes.EnregistreCheminProduit(p.NomEditeur, p.TypeGamme);
        const QString serveur = QStringLiteral("VELNOR");
        if (demarrage().EnregistrementServeur) {
            // With "/REGSERVEROLE" the run exists only to install the server, so it ends whatever
            // the call returns. The unforced call below ends the program only when it did install
            // something.
            etapes.InstalleServeurOLE(serveur, p.ServeurVurezoProduit, true);
            return IssueDemarrage::Fin;
        }
        if (etapes.InstalleServeurOLE(serveur, p.ServeurVurezoProduit, false)) return IssueDemarrage::Fin;
        etapes.EnregistreServeurOLE(serveur, p.ServeurVurezoProduit);
        if (p.ModeDebug) {
            p.ServeurFinancier = session::LitCleRessource(QStringLiteral("APPLICATIF/OLEFIN"));
            etapes.EnregistreServeurOLE(p.ServeurFinancier, p.ServeurFinancierProduit);
        }
        demarrage().MessageInstance
            = ControleInstanceUnique(IdentifiantInstance(session::LitCleRessource(QStringLiteral("company_name")),
                                         session::LitCleRessource(QStringLiteral("application_gamme")),
                                         session::LitCleRessource(QStringLiteral("application_name"))),
                instance);
        if (demarrage().MessageInstance == 0) return IssueDemarrage::Fin;
    }
    p.ModeDebug = ligne.contient(u"/DEBUG");
    demarrage().DemarrageDerSoc = ligne.contient(u"/DERSOC");
    if (!p.ModeDebug && !demarrage().DemarrageDerSoc) etapes.ActiveSplash();
    etapes.AfficheMenu();
    return IssueDemarrage::Continue;
}

// Reads RepDonnees at the time of the call, so the data folder must be settled before this runs.
void RepriseTravauxInterrompus()
{
    company::RepriseSauvegardes();
    maintenance::RepriseReorganisations(core::programme().RepDonnees);
    closing::RepriseArchivages(core::programme().RepDonnees);
}

} // namespace shell
