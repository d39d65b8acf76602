#include "company/societes.h"
#include "core/processus.h"

#include "company/reservations.h"
#include "company/sauvegarde.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

#include <QFile>
#include <QFileInfo>

namespace company {

namespace {

    // Opens one database of the company folder, waiting while other workstations keep it from
    // being opened; the engine's error description when it fails.
    QString ouvreBase(dao::Database& db, const QString& chemin)
    {
        try {
            db = core::OuvreBase(chemin);
            return {};
        } catch (const vb::Erreur& e) {
            db = dao::Database();
            return e.description().isEmpty() ? QStringLiteral("Erreur %1").arg(e.numero()) : e.description();
        }
    }

    // The company's databases and the shared recordsets on them.
    void fermeBases()
    {
        core::FermeBase(core::base().DbDossier);
        core::FermeBasesAux();
        core::FermeBaseCedex();
    }

    // The company's version file, when it is there but cannot be read or holds nothing: why, else
    // empty. Read as version 0, it would run every upgrade step on a company that is up to date.
    QString defautFichierVersion(const QString& chemin)
    {
        const QFileInfo info(win::cheminLinux(chemin));
        if (!info.exists() && !info.isSymLink()) return {};
        QFile f(info.filePath());
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) return QStringLiteral("illisible");
        // Its lines are short: the start tells whether anything is there.
        const QByteArray debut = f.read(64 * 1024);
        if (f.error() != QFileDevice::NoError) return QStringLiteral("illisible");
        if (debut.trimmed().isEmpty()) return QStringLiteral("vide");
        return {};
    }

    QString messageFichierVersion(const QString& code, const QString& chemin, const QString& defaut)
    {
        return QStringLiteral("!#Le fichier de version de la société ") + code + QStringLiteral(" est ")
            + defaut + QStringLiteral(" :@") + win::cheminPourUtilisateur(chemin)
            + QStringLiteral(
                "@@La société n'est pas ouverte et rien n'y a été écrit.@Restaurez ce fichier (ou la "
                "société) depuis une sauvegarde, puis ouvrez-la de nouveau.");
    }

} // namespace

bool VerifAccesPoste(int option, const QString& conflits)
{
    if (controleDroits().SansControleDroits) return true;
    RegistreTaches& r = registre();
    r.TacheIgnoree = QStringLiteral("-1");
    const QString conflit = r.ReserveTache(QString::number(option), conflits);
    r.TacheIgnoree.clear();
    if (conflit.isEmpty()) return true;
    core::MsgBoite(QStringLiteral("i#") + DescriptionTache(conflit), QStringLiteral("Accès refusé"));
    return false;
}

void LibereOption(int option)
{
    if (controleDroits().SansControleDroits) return;
    registre().EnleveTache(QString::number(option));
}

void ServicesSociete::FermeDossier()
{
    const core::SablierEcran sablier;
    const core::Programme& p = core::programme();
    if (!core::dossier().CodeDossier.isEmpty()) {
        // Each close that fails is passed over, so that the next company opens on a clean slate;
        // under DEBUG the error goes up to the caller.
        try {
            fermeBases();
            if (!p.ServeurAutomation) {
                core::ServicesEcran& ecran = core::ecran();
                const QString titre = ecran.LegendePrincipale();
                const int crochet = titre.indexOf(QLatin1String(" ["));
                if (crochet >= 0) ecran.LegendePrincipale(titre.left(crochet));
            }
        } catch (const vb::Erreur&) {
            if (p.ModeDebug) throw;
        }
    }
}

QString QuestionEchecOuverture()
{
    // The automation server writes the company with a capital, as it always did.
    const QString societe
        = core::programme().ServeurAutomation ? QStringLiteral("Société") : QStringLiteral("société");
    return QStringLiteral("!#Une Erreur est survenue à l'ouverture de la ") + societe
        + QStringLiteral(".@@Vous pouvez soit poursuivre pour réorganiser ou@restaurer, soit abandonner.@");
}

void ServicesSociete::OuvreSte(bool connexion, bool sansFiche, const QVariant& resultatConnexion)
{
    (void)sansFiche;
    (void)resultatConnexion;
    core::Programme& p = core::programme();
    core::DossierOuvert& d = core::dossier();
    core::EtatBase& b = core::base();
    d.EtatDossier = 0;
    d.RepDossier = p.RepDonnees + d.CodeDossier + QLatin1Char('\\');
    AnnonceReprise(RepriseRemplacementDossier(d.RepDossier));
    d.FichierIniSte = d.RepDossier + QStringLiteral("Ste.ini");
    const QString version = d.RepDossier + QStringLiteral("Ste.Dat");
    if (const QString defaut = defautFichierVersion(version); !defaut.isEmpty()) {
        d.EtatDossier = 1;
        core::MsgBoite(messageFichierVersion(d.CodeDossier, version, defaut), QStringLiteral("ATTENTION"));
        return;
    }
    core::environnement().SortieParDefaut = QStringLiteral("E");
    if (!core::FichierExiste(d.RepDossier + QStringLiteral("PrmEdt.mdb")))
        core::CopieFichier(
            p.RepDonnees + QStringLiteral("PrmEdt.mdb"), d.RepDossier + QStringLiteral("PrmEdt.mdb"));
    // The batch writes of the access layer go through this layer's workstation-wide bracket.
    brancheTransactionsPoste();
    // Both are tried, as the opening always did; the last failure is the one reported.
    QString erreur = ouvreBase(b.DbDossier, d.RepDossier + QStringLiteral("VUREZO.mdb"));
    const QString erreurParam = ouvreBase(b.DbParam, d.RepDossier + QStringLiteral("PrmEdt.mdb"));
    if (!erreurParam.isEmpty()) erreur = erreurParam;
    if (!erreur.isEmpty()) {
        d.EtatDossier = 1;
        if (core::MsgBoite(QuestionEchecOuverture(), QStringLiteral("ATTENTION"),
                QStringLiteral("-+&Abandonner;&Poursuivre"))
            == 2)
            d.EtatDossier = 2;
        core::EcritIni(QStringLiteral("Ole"), QStringLiteral("Erreur"),
            QString(QStringLiteral("OuvreSte_1: ") + erreur));
        // An abandoned opening leaves no company open, and nobody would close what did open.
        if (d.EtatDossier == 1) fermeBases();
        return;
    }
    if (connexion && !p.ServeurAutomation)
        core::EcritIni(core::SectionPoste(), QStringLiteral("DerSoc"),
            QString(QStringLiteral("#") + d.CodeDossier));
}

ServicesSociete& servicesSociete()
{
    return core::ServiceOuDefaut<ServicesSociete>();
}
void installeServicesSociete(ServicesSociete* services)
{
    core::processus().enregistre(services);
}

} // namespace company
