#include "company/liencomptable.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"

namespace company {
namespace {

    QList<vb::Variant> argumentsInit()
    {
        const core::Programme& p = core::programme();
        return { vb::Variant("C"), vb::Variant(p.NomEditeur), vb::Variant(p.TypeGamme), vb::Variant(p.CodeAppClient) };
    }

    // The server works in the program's data folder, for this session only: never in the folder
    // PROJET.INI names when the program was started on another ("/CH:"). True when it took it.
    bool donneesAuServeur(const automation::Objet& o)
    {
        const QString donnees = core::programme().RepDonnees;
        try {
            QList<vb::Variant> arguments { vb::Variant(donnees), vb::Variant(true) };
            const QString pris = vb::CStr(o.appelle(QStringLiteral("RepertDonnees"), arguments));
            return core::AvecAntislash(pris).compare(core::AvecAntislash(donnees), Qt::CaseInsensitive) == 0;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    QString meserreur(const automation::Objet& o)
    {
        try {
            return vb::CStr(o.lit(QStringLiteral("Meserreur")));
        } catch (const vb::Erreur& e) {
            return e.description();
        }
    }

} // namespace

EtatLien& etatLien()
{
    return core::processus().etat<EtatLien>();
}

void reinitialiseLien()
{
    etatLien() = EtatLien {};
}

namespace {
    void etablitLien()
    {
        SansErreurLien([] {
            EtatLien& l = etatLien();
            if (!l.LienVoulu) return;
            core::AfficheStatut(QStringLiteral("Etablissement du lien comptable ..."));
            if (l.LienComptable.IsNothing()) {
                try {
                    l.LienComptable = automation::CreateObject(
                        core::programme().CodeAppClient + QStringLiteral(".ClsProjet"));
                } catch (const vb::Erreur&) {
                    try {
                        l.LienComptable = automation::CreateObject(QStringLiteral("VELNOR.ClsProjet"));
                    } catch (const vb::Erreur&) {
                    }
                }
            }
            if (!l.LienComptable.IsNothing() && !donneesAuServeur(l.LienComptable)) {
                l.MessageLien
                    = QStringLiteral("!#Le serveur comptabilité ne peut pas travailler dans le dossier de "
                                     "données@")
                    + win::cheminPourUtilisateur(core::programme().RepDonnees);
                core::MsgBoite(l.MessageLien, QStringLiteral("Lien comptable"));
                l.LienComptable = automation::Objet();
                return;
            }
            if (TesteInitComptable()) {
                QList<vb::Variant> arguments = argumentsInit();
                if (!vb::CBool(l.LienComptable.appelle(QStringLiteral("Init"), arguments))) {
                    l.MessageLien = QStringLiteral("!#") + meserreur(l.LienComptable);
                    core::MsgBoite(l.MessageLien, QStringLiteral("Lien comptable"));
                    l.LienComptable = automation::Objet();
                    return;
                }
            }
            core::AfficheStatut(QString());
            if (l.LienComptable.IsNothing()) {
                l.MessageLien = QStringLiteral(
                    "!#Le serveur comptabilité n'a pas été trouvé@Veuillez procéder à sa réinstallation).");
                core::MsgBoite(l.MessageLien, QStringLiteral("Dossier comptabilité"));
            }
        });
    }

} // namespace

void EtablitLienComptable()
{
    // In "/DEBUG" mode its errors (outside the trapped first Init) go to the error handler.
    try {
        etablitLien();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("CliCmp_INOV"));
    }
}

bool TesteInitComptable()
{
    if (etatLien().LienComptable.IsNothing()) return false;
    try {
        QList<vb::Variant> arguments = argumentsInit();
        etatLien().LienComptable.appelle(QStringLiteral("Init"), arguments);
        return true;
    } catch (const vb::Erreur&) {
        return false;
    }
}

bool OuvreDossierComptable(const QString& code, const std::optional<QString>& monnaie)
{
    EtatLien& l = etatLien();
    const core::SablierEcran sablier;
    const QString devise = monnaie.value_or(core::dossier().MonnaieDossier);
    if (devise.isEmpty()) core::ecran().Bip();
    if (l.LienComptable.IsNothing()) return false;
    bool resultat = false;
    core::SablierDebut(QStringLiteral("Ouverture du dossier de comptabilité"));
    SansErreurLien([&] {
        const core::Programme& p = core::programme();
        automation::Objet& o = l.LienComptable;
        o.ecrit(QStringLiteral("AppClient"), vb::Variant(p.CodeAppClient));
        o.ecrit(QStringLiteral("AppClientRepert"), vb::Variant(core::dossier().RepDossier));
        o.ecrit(QStringLiteral("Utilisateur"), vb::Variant(l.UtilisateurCourant));
        // The computer identifier this workstation's number stands for.
        o.ecrit(QStringLiteral("UtilisateurMachine"),
            vb::Variant(
                QStringLiteral("COMP_") + core::LitIni(QStringLiteral("Réseau"), p.NumPoste).trimmed()));
        o.ecrit(QStringLiteral("MotdePasse"), vb::Variant(l.MotDePasseCourant));
        QList<vb::Variant> arguments { vb::Variant(code), vb::Variant(false), vb::Variant(devise) };
        if (!vb::CBool(o.appelle(QStringLiteral("DossierOuvre"), arguments))) {
            core::MsgBoite(QStringLiteral("!#") + meserreur(o), QStringLiteral("Lien Comptable"));
            l.LienComptable = automation::Objet();
            return;
        }
        resultat = true;
    });
    core::SablierFin();
    return resultat;
}

bool VerifieLienComptable(bool silencieux)
{
    EtatLien& l = etatLien();
    bool resultat = false;
    l.MessageLien.clear();
    SansErreurLien([&] {
        if (l.LienVoulu) {
            if (l.LienComptable.IsNothing()) {
                l.MessageLien = QStringLiteral("!#Le lien avec le module comptabilité n'a pu être établi@");
            } else if (!vb::CStr(l.LienComptable.lit(QStringLiteral("Dossier"))).isEmpty()) {
                resultat = true;
            } else {
                l.MessageLien = QStringLiteral("!#Le dossier comptable n'a pu être ouvert@");
            }
            if (!resultat) l.MessageLien += QStringLiteral("Vérifier les définitions du lien comptable : @");
        } else {
            l.MessageLien = QStringLiteral("!#Le lien avec le module comptabilité n'a pas été défini@");
        }
        if (!resultat) l.MessageLien += QStringLiteral("Reportez vous à l'aide pour comprendre les raisons de cette erreur.");
    });
    if (!silencieux && !l.MessageLien.isEmpty()) core::MsgBoite(l.MessageLien, QStringLiteral("zavovuzuziro"));
    return resultat;
}

void FermeDossierComptable()
{
    const core::SablierEcran sablier;
    if (etatLien().LienComptable.IsNothing()) return;
    SansErreurLien([] { etatLien().LienComptable.appelle(QStringLiteral("DossierFerme")); });
}

void LibereComptable()
{
    const core::SablierEcran sablier;
    etatLien().LienComptable = automation::Objet();
}

void OuvreLienComptable()
{
    if (!etatLien().LienVoulu || core::programme().ServeurAutomation) return;
    if (etatLien().LienComptable.IsNothing()) EtablitLienComptable();
    if (!OuvreDossierComptable(core::dossier().CodeDossier)) LibereComptable();
}

void FermeLienComptable()
{
    if (core::programme().ServeurAutomation) return;
    FermeDossierComptable();
    LibereComptable();
}

automation::Objet ObjetServeurOLE(const QString& type)
{
    automation::Objet& o = etatLien().LienComptable;
    if (o.IsNothing()) return {};
    try {
        if (type == QLatin1String("CLSCOMPTE")) return o.litObjet(QStringLiteral("Cls_Cmpt"));
        if (type == QLatin1String("CLSJOURNAL")) return o.litObjet(QStringLiteral("Cls_Jou"));
        if (type == QLatin1String("POSTEANA")) return o.litObjet(QStringLiteral("Cls_Ana"));
    } catch (const vb::Erreur&) {
    }
    return {};
}

} // namespace company
