#include "shell/demarrage.h"

#include "core/etat.h"
#include "core/lignecommande.h"
#include "core/registre.h"
#include "platform/win/instance.h"
#include "platform/win/machine.h"
#include "shell/installation.h"
#include "shell/ressource.h"
#include "shell/telephonie.h"

namespace shell {

namespace {
    EtatDemarrage g_etat;

    QString remplaceAntislash(const QString& texte)
    {
        QString resultat = texte;
        return resultat.replace(QLatin1Char('\\'), QLatin1Char('_'));
    }
} // namespace

EtatDemarrage& demarrage()
{
    return g_etat;
}
void reinitialiseDemarrage()
{
    g_etat = EtatDemarrage {};
}

void EtapesDemarrage::EnregistreCheminProduit(const QString& editeur, const QString& gamme)
{
    // The entry runs before the main window's loading sets RepProgramme: the running program's folder.
    shell::EnregistreCheminProduit(editeur, gamme, win::dossierProgramme());
}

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
        win::SetLastError(win::ERROR_SUCCESS);
        const win::HANDLE mutex = win::CreateMutex(true, nom);
        return mutex != 0 && win::GetLastError() != win::ERROR_ALREADY_EXISTS;
    } catch (...) {
        return false;
    }
}

void ServicesInstanceSysteme::Diffuse(std::uint32_t message)
{
    win::diffuseMessage(message);
}

bool ServicesDemarrageProgramme::InitRessource()
{
    return shell::InitRessource();
}

QString ServicesDemarrageProgramme::FichierAide(const QString& courant)
{
    return shell::LitCleRessource(QStringLiteral("application_helpfile"), vb::Variant(courant));
}

void ServicesDemarrageProgramme::FermeRessource()
{
    shell::FermeRessource();
}

QString ServicesDemarrageProgramme::LitCleRessource(const QString& cle)
{
    return shell::LitCleRessource(cle);
}

QString ServicesDemarrageProgramme::ExtraitFichierRessource(const QString& nom)
{
    if (shell::ExtraitFichierRessource(nom, QString()) == 0) return {};
    return shell::DossierTravailRessource() + nom;
}

void ServicesDemarrageProgramme::StopCTI()
{
    ArreteTelephonie();
}

QString IdentifiantInstance(const QString& editeur, const QString& gamme, const QString& application)
{
    return remplaceAntislash(editeur + QLatin1Char('_') + gamme + QLatin1Char('_') + application);
}

std::uint32_t ControleInstanceUnique(const QString& identifiant, ServicesInstance& instance)
{
    const QString nom = remplaceAntislash(identifiant);
    const core::LigneCommande ligne(core::programme().LigneCommande);
    // "/NOMUTEX" alone does not hold "/MUTEX", so it leaves the guard off as well.
    g_etat.SansMutex
        = !ligne.contient(u"/MUTEX") || ligne.contient(u"/NOMUTEX") || core::programme().ModeDebug;
    const std::uint32_t message = instance.RegisterWindowMessage(nom);
    if (g_etat.SansMutex) return message;
    g_etat.MutexTenu = instance.CreeMutexInstance(QStringLiteral("Mutex_") + nom);
    if (g_etat.MutexTenu) return message;
    // Another instance runs: it comes to the front when it hears the message; this one ends
    // without a word.
    instance.Diffuse(message);
    return 0;
}

IssueDemarrage Main(EtapesDemarrage& etapes, ServicesInstance& instance)
{
    core::Programme& p = core::programme();
    p.LgCodeDossier = 8;
    g_etat.LienComptableActif = true;
    const core::LigneCommande ligne(p.LigneCommande);

    if (InitRessource()) {
        LitIdentiteApplication();
        g_etat.ModeSilencieux = ligne.contient(u"/SILENT");
        g_etat.EnregistrementServeur = ligne.contient(u"/REGSERVEROLE");
        p.ModeDebug = ligne.contient(u"/DEBUG");
        g_etat.DemarrageDerSoc = ligne.contient(u"/DERSOC");
        etapes.EnregistreCheminProduit(p.NomEditeur, p.TypeGamme);
        const QString serveur = QStringLiteral("VELNOR");
        if (g_etat.EnregistrementServeur) {
            etapes.InstalleServeurOLE(serveur, p.ServeurVurezoProduit, true);
            return IssueDemarrage::Fin;
        }
        if (etapes.InstalleServeurOLE(serveur, p.ServeurVurezoProduit, false)) return IssueDemarrage::Fin;
        etapes.EnregistreServeurOLE(serveur, p.ServeurVurezoProduit);
        if (p.ModeDebug) {
            p.ServeurFinancier = LitCleRessource(QStringLiteral("APPLICATIF/OLEFIN"));
            etapes.EnregistreServeurOLE(p.ServeurFinancier, p.ServeurFinancierProduit);
        }
        g_etat.MessageInstance
            = ControleInstanceUnique(IdentifiantInstance(LitCleRessource(QStringLiteral("company_name")),
                                         LitCleRessource(QStringLiteral("application_gamme")),
                                         LitCleRessource(QStringLiteral("application_name"))),
                instance);
        if (g_etat.MessageInstance == 0) return IssueDemarrage::Fin;
    }
    p.ModeDebug = ligne.contient(u"/DEBUG");
    g_etat.DemarrageDerSoc = ligne.contient(u"/DERSOC");
    if (!p.ModeDebug && !g_etat.DemarrageDerSoc) etapes.ActiveSplash();
    etapes.AfficheMenu();
    return IssueDemarrage::Continue;
}

} // namespace shell
