#include "print/services.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/vb/erreur.h"
#include "dialogs/saisie.h"
#include "platform/vb/numeroserreur.h"
#include "print/archivage.h"
#include "print/modele.h"
#include "print/courriel.h"
#include "print/exportedition.h"
#include "print/fax.h"
#include "print/etat.h"
#include "print/imprimante.h"
#include "print/page.h"
#include "print/paramrub.h"

namespace print {

namespace {
    const QString TitreImpression = QStringLiteral("Impression");

    // What the neighbouring subsystem would do is not there yet: say so, and cancel.
    bool indisponible(const QString& quoi)
    {
        core::MsgBoite(QStringLiteral("i#%1 n'est pas encore disponible.").arg(quoi), TitreImpression);
        return false;
    }
} // namespace

bool ServicesImpression::PrepareEdition(TravailImpression& travail, int& numero)
{
    // The model stored for the edition, when there is one; without, the job's script alone runs.
    dao::Database& db = core::base().DbParam;
    if (db.isNothing() || travail.TypeEdition.trimmed().isEmpty()) return false;
    if (RechargeModeleSerie(db, travail.TypeEdition, numero)) return false;
    try {
        if (!ChercheParametrage(db, travail.TypeEdition, numero)) return false;
    } catch (const vb::Erreur&) {
        return false;
    }
    return !ChargeModele(db, travail.TypeEdition, numero);
}

int ServicesImpression::OrientationEdition(const QString& edition)
{
    // The landscape flag of the edition's rubric settings; an edition without settings is upright.
    EditionRubriques e;
    return ChargeRubriques(edition, e) ? e.paysage : 0;
}

void ServicesImpression::InitScript(bool garderGlobales)
{
    script::InitScript(garderGlobales);
}

void ServicesImpression::VariablesSysteme(const TravailImpression& travail, int exemplaire, int page)
{
    (void)page; // the engine counts the pages in "Page" from 0
    script::InitVariablesSysteme(travail, exemplaire);
}

int ServicesImpression::EvalueScript(const QString& script)
{
    const TravailImpression& t = etat().Travail;
    const QString texte = script.trimmed().isEmpty() ? script::etatScript().ScriptModele : script;
    if (texte.trimmed().isEmpty()) {
        // Neither the job nor a loaded model gives a script: the copy prints the job's title.
        ImprimeLigne(t.Titre.isEmpty() ? t.TypeEdition : t.Titre);
        return 0;
    }
    return script::LanceScriptEdition(texte, t.TypeEdition);
}

void ServicesImpression::LibereVariablesGlobales()
{
    script::LibereVariablesGlobales();
}

bool ServicesImpression::SaisieTelecopie(TravailImpression& travail)
{
    if (const auto& saisie = crochetsFax().saisie) return saisie(travail);
    return indisponible(QStringLiteral("L'envoi par télécopie"));
}

void ServicesImpression::TelecopieDuLot(TravailImpression& travail)
{
    // Without the fax module the job keeps its own values, which the capture reads as they are.
    if (const auto& lot = crochetsFax().lot) lot(travail);
}

QString ServicesImpression::IdentifiantOrdinateur()
{
    if (const auto& identifiant = crochetsFax().identifiant) return identifiant();
    return {};
}

bool ServicesImpression::SaisieAdresseMail(QString& adresses)
{
    (void)adresses;
    return indisponible(QStringLiteral("L'envoi par e-mail"));
}

void ServicesImpression::EnvoieFichierMail(const QString& fichierPdf, const TravailImpression& travail)
{
    EnvoieMail(travail, fichierPdf);
}

bool ServicesImpression::DemandeFichierPDF(QString& fichier, const QString& titre)
{
    (void)fichier;
    (void)titre;
    return false;
}

bool ServicesImpression::ArchiveEdition(TravailImpression& travail)
{
    return ArchiveEditionTravail(travail);
}

bool ServicesImpression::OuvreBibliotheque(TravailImpression& travail)
{
    return RestaureEditionTravail(travail);
}

bool ServicesImpression::DemandeBibliotheque(QString& fichier, const QString& titre)
{
    (void)fichier;
    (void)titre;
    return false;
}

bool ServicesImpression::SaisieParametresListe(TravailImpression& travail, const dao::Recordset& vue)
{
    (void)travail;
    (void)vue;
    return true;
}

bool ServicesImpression::SaisieNomArchive(QString& nom)
{
    dialogs::DemandeSaisie d;
    d.legende = QStringLiteral("Enregistrer sous...");
    d.libelle = QStringLiteral("Nom de l'archive");
    d.texte = nom.left(LongueurNomArchive);
    d.videPermis = true; // an empty name gets its own message
    if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide) return false;
    nom = d.texte.left(LongueurNomArchive);
    return true;
}

void ServicesImpression::ExporteEdition(const TravailImpression& travail)
{
    (void)travail;
    FinExportEdition(etat().Export.Document);
}

bool ServicesImpression::DemandeFichierExport(QString& fichier, const QString& extension, const QString& titre)
{
    (void)fichier;
    (void)extension;
    (void)titre;
    return false;
}

void ServicesImpression::OuvreTableur(const QString& classeur)
{
    if (!core::ecran().OuvreFichierBureau(classeur))
        core::MsgBoite(QStringLiteral("!#Aucun tableur ne peut ouvrir le classeur exporté :@") + classeur, QStringLiteral("Export"));
}

void ServicesImpression::Apercu(int code)
{
    if (code == ExemplaireTermine) indisponible(QStringLiteral("L'aperçu avant impression"));
}

} // namespace print
