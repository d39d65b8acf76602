/*
 * Builds and reads the lines of a company list and carries out opening, creating, deleting and
 * leaving. The steps share core::dossier().CodeDossier, where an empty code means that no company
 * is open. To open one, choisit sets the code, valide takes the workstation's access and opens the
 * database, and charge runs only after valide has returned true. The work on the database and the
 * access rights goes through servicesSociete(), and registre() must point at the company before
 * its access is checked.
 */
#include "company/choixsoc.h"

#include "company/poste.h"
#include "company/societes.h"
#include "company/taches.h"
#include "core/ecran.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"

namespace company {

namespace {
    int longueurCode()
    {
        return core::programme().LongueurCodeDossier();
    }
} // namespace

QString ChoixSociete::LegendeQuitter()
{
    return core::dossier().CodeDossier.isEmpty() ? QStringLiteral("&Quitter;Echap")
                                                 : QStringLiteral("&Annuler;Echap");
}

QString ChoixSociete::Entree(const QString& code, const QString& nom)
{
    // With a code length of 8, "AB" becomes "AB", six spaces, a TAB and the name. leftJustified
    // does not cut a longer code, which is why CodeDeLigne looks for the TAB and does not count
    // characters.
    return code.leftJustified(longueurCode(), QLatin1Char(' ')) + QLatin1Char('\t') + nom;
}

QString ChoixSociete::CodeDeLigne(const QString& ligne)
{
    // Up to the TAB: a two-character code is padded to 2 only, and the name follows at once.
    const int tab = ligne.indexOf(QLatin1Char('\t'));
    return (tab >= 0 ? ligne.left(tab) : ligne.left(8)).trimmed();
}

int ChoixSociete::LigneInitiale(const QStringList& lignes)
{
    const QString code = core::dossier().CodeDossier;
    if (!code.isEmpty()) {
        for (int i = 0; i < lignes.size(); ++i) {
            if (lignes.at(i).left(longueurCode()).trimmed() == code) return i;
        }
    }
    // Also reached when the open company is no longer in the list; the first line is then
    // selected.
    return lignes.isEmpty() ? -1 : 0;
}

void ChoixSociete::debutAttente(const QString& texte)
{
    core::ecran().PointeurSouris(core::PointeurSablier);
    core::AfficheStatut(QStringLiteral("Veuillez patientez Svp... ") + texte);
}

void ChoixSociete::finAttente()
{
    core::ecran().PointeurSouris(core::PointeurDefaut);
    core::AfficheStatut(QString());
}

bool ChoixSociete::choisit(const QString& ligneChoisie, int nombreLignes)
{
    ServicesSociete& s = servicesSociete();
    core::DossierOuvert& d = core::dossier();
    // The previous company is closed and its option -1, the one valide takes, is released before
    // CodeDossier is overwritten with the new choice.
    if (!d.CodeDossier.isEmpty()) {
        debutAttente(QStringLiteral("Fermeture du dossier précédent"));
        s.FermeDossier();
        s.LibereOption(-1);
    }
    d.CodeDossier = CodeDeLigne(ligneChoisie);
    // A folder without its database is told by the opening (another workstation may have deleted
    // the company since the list was filled).
    const QString raison = d.CodeDossier.isEmpty() ? QString() : core::RaisonDossierIllisible(d.CodeDossier);
    // Told here only if the database file exists but cannot be used. When the file is missing, the
    // code goes through and valide reports the deleted company.
    if (!raison.isEmpty()
        && core::FichierExiste(
            core::programme().RepDonnees + d.CodeDossier + QStringLiteral("\\VUREZO.mdb"))) {
        core::MsgBoite(QStringLiteral("!#Le dossier ") + d.CodeDossier
                + QStringLiteral(" ne peut pas être ouvert :@") + raison
                + QStringLiteral(".@@Restaurez-le à partir d'une sauvegarde, ou supprimez-le."),
            QStringLiteral("Sociétés"));
        // Emptied so that the refused company does not count as open in the later tests of
        // CodeDossier.
        d.CodeDossier.clear();
        return false;
    }
    if (!d.CodeDossier.isEmpty()) {
        core::AfficheStatut(QStringLiteral("Ouverture du dossier en cours ..."));
        return true;
    }
    core::MsgBoite(nombreLignes > 0 ? QStringLiteral("!#Vous devez d'abord sélectionner une société.")
                                    : QStringLiteral("!#Vous devez créer au moins une société !"),
        QStringLiteral("Sociétés"));
    return false;
}

bool ChoixSociete::confirmeCreation()
{
    // MsgBoite gives the number of the button pressed, counted from 1, so 1 is "Oui".
    return core::MsgBoite(QStringLiteral("?#Confirmez-vous la création d'un nouveau dossier ?"),
               QStringLiteral("Création de dossier"), QStringLiteral("&Oui;+-&Non"))
        == 1;
}

ChoixSociete::Creation ChoixSociete::cree()
{
    ServicesSociete& s = servicesSociete();
    core::DossierOuvert& d = core::dossier();
    Creation c;
    debutAttente(QStringLiteral("Création d'un nouveau dossier"));
    if (!d.CodeDossier.isEmpty()) {
        s.FermeDossier();
        s.LibereOption(-1);
        d.CodeDossier.clear();
    }
    // On failure both lines of `c` stay empty, which tells the window that there is nothing to
    // add.
    if (!s.DossierNouveau()) {
        finAttente();
        return c;
    }
    d.RaisonSocialeDossier = QStringLiteral("Votre raison sociale");
    // With two-character codes the list shows the code without its "SOC" prefix: "SOC01" is shown
    // as "01". With other lengths the code is shown whole.
    const QString codeAffiche
        = longueurCode() == 2 && d.CodeDossier.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive)
        ? d.CodeDossier.mid(3)
        : d.CodeDossier;
    c.entreeProvisoire = Entree(codeAffiche, d.RaisonSocialeDossier);
    // Kept apart because CodeDossier is shared and is read again after the opening steps below;
    // the registry key is set back from this copy.
    const QString codeCree = d.CodeDossier;
    registre().CleSociete(codeCree);
    // On refusal the provisional line is already filled and the final one stays empty: the folder
    // exists but was not opened.
    if (!s.VerifAccesPoste(7)) {
        d.CodeDossier.clear();
        finAttente();
        return c;
    }
    s.OuvreSte();
    s.OuvreRensGen();
    // The key is put back on the code under which option 7 was taken, so that the release applies
    // to the same company. Only then does it follow CodeDossier.
    registre().CleSociete(codeCree);
    s.LibereOption(7);
    registre().CleSociete(d.CodeDossier);
    c.entreeFinale = Entree(d.CodeDossier, d.RaisonSocialeDossier);
    s.FermeDossier();
    finAttente();
    return c;
}

bool ChoixSociete::supprime(const QString& ligne)
{
    ServicesSociete& s = servicesSociete();
    const QString code = CodeDeLigne(ligne);
    const int tab = ligne.indexOf(QLatin1Char('\t'));
    // Without a TAB the line is read as 8 characters of code, one separator, then the name from
    // position 9.
    const QString nom = tab >= 0 ? ligne.mid(tab + 1) : ligne.mid(9);
    // The permission is tested first, so the user is not asked to confirm a deletion that would be
    // refused.
    if (!s.SuppressionDossierPermise(code)
        || core::MsgBoite(QStringLiteral("?#Confirmez la suppression du@dossier \"") + nom + QLatin1Char('"'),
               QStringLiteral("Suppression"), QStringLiteral("&Supprimer;+-&Annuler"))
            != 1)
        return false;
    core::ecran().RafraichitFenetreActive();
    // A vb::Erreur is reported to the user and counts as not deleted; other exceptions pass
    // through to the caller.
    try {
        return s.DossierEffacer(code);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Suppression société"));
    }
    return false;
}

bool ChoixSociete::quitteSansDossier()
{
    // With a company still open, leaving the list only returns to it, so rights, user log and
    // workstation are kept.
    if (!core::dossier().CodeDossier.isEmpty()) return false;
    servicesSociete().VideDroits();
    EffaceLogUtil();
    LiberePoste();
    return true;
}

void ChoixSociete::termine()
{
    servicesSociete().QuitteApplication();
}

bool ChoixSociete::valide(bool premier, const QVariant& second)
{
    ServicesSociete& s = servicesSociete();
    core::DossierOuvert& d = core::dossier();
    core::ecran().PointeurSouris(core::PointeurSablier);
    registre().CleSociete(d.CodeDossier);
    const bool inscrit = s.VerifAccesPoste(-1);
    bool reussi = false;
    if (inscrit) {
        // Looked for after the access has been taken, since another workstation may have deleted
        // the company between the choice and this point.
        if (!core::FichierExiste(
                core::programme().RepDonnees + d.CodeDossier + QStringLiteral("\\Vurezo.mdb"))) {
            core::MsgBoite(QStringLiteral("!#Cette société a été supprimée@par un autre poste !"),
                QStringLiteral("Sociétés"));
        } else {
            s.OuvreSte(true, premier, second);
            // EtatDossier is set by the opening; the value 1 is taken as a failure.
            reussi = d.EtatDossier != 1;
        }
        // Inside the `inscrit` branch, because an access that was refused leaves nothing to
        // release.
        if (!reussi) s.LibereOption(-1);
    }
    core::ecran().PointeurSouris(core::PointeurDefaut);
    // With `premier` even a successful opening falls through: the code is emptied and false keeps
    // the list open.
    if (reussi && !premier) return true;
    d.CodeDossier.clear();
    return false;
}

void ChoixSociete::charge()
{
    if (core::programme().ServeurAutomation) return;
    ServicesSociete& s = servicesSociete();
    // The code is stored behind a "#", so "SOC01" is written as "#SOC01"; whatever reads DerSoc
    // has to allow for it.
    core::EcritIni(core::SectionPoste(), QStringLiteral("DerSoc"),
        QString(QStringLiteral("#") + core::dossier().CodeDossier));
    s.RafraichitCalendrier();
    s.TraitementChargement();
}

} // namespace company
