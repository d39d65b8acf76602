#include "accounts/controlespreferences.h"
#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/fenetres.h"
#include "accounts/proprietaires.h"
#include "analytic/fenetres/frmrepana.h"
#include "apps/vurezo/fenetres.h"
#include "closing/archivagelegal.h"
#include "closing/fenetres/enregistrement.h"
#include "company/conversioneuro.h"
#include "company/editeurpreferences.h"
#include "company/fenetres/frmutilisateurs.h"
#include "company/fenetres/progressionconversion.h"
#include "company/liencomptable.h"
#include "consult/fenetres/frmconsult.h"
#include "consult/fenetres/frmcontrole.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/lignecommande.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/schema.h"
#include "deferred/fenetres/enregistrement.h"
#include "dialogs/fenetres/enregistrement.h"
#include "dialogs/fenetres/frmmessage.h"
#include "editions/fenetres/criteresfenetre.h"
#include "editions/fenetres/frmparam.h"
#include "entry/fenetres/frmecri.h"
#include "entry/fenetres/frmrepech.h"
#include "exchange/fenetres/enregistrement.h"
#include "exchange/fenetres/frmassistantimport.h"
#include "exchange/moteurechange.h"
#include "exports/fenetres/enregistrement.h"
#include "fax/fax.h"
#include "fax/fenetres/frmrechnumfax.h"
#include "grid/fenetres/frmscrollparam.h"
#include "installation/installation.h"
#include "lettering/fenetres/enregistrement.h"
#include "lettering/lettrage.h"
#include "lists/fenetres/ouverture.h"
#include "lists/utilitaires.h"
#include "maintenance/fenetres/frmlisteindex.h"
#include "maintenance/fenetres/frmstattable.h"
#include "maintenance/fenetres/frmutireorg.h"
#include "platform/automation/automation.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/message.h"
#include "platform/forms/pilotedistant.h"
#include "platform/vb/erreur.h"
#include "platform/vb/fuitesexternes.h"
#include "platform/win/chemins.h"
#include "print/fenetres/convrubr.h"
#include "print/fenetres/frmimprimante.h"
#include "print/fenetres/peripheriques.h"
#include "print/fenetres/polices.h"
#include "print/impression.h"
#include "session/calendrier.h"
#include "session/changementpreferences.h"
#include "session/commandes.h"
#include "session/editions.h"
#include "session/listes.h"
#include "session/miseajour.h"
#include "session/servicesdemarrage.h"
#include "shell/demarrage.h"
#include "shell/fenetres/apropos.h"
#include "shell/fenetres/astuces.h"
#include "shell/fenetres/frmmenu.h"
#include "shell/installation.h"
#include "statements/fenetres/enregistrement.h"
#include "tools/schema/structure.h"
#include "triggers/declencheurs.h"
#include "triggers/fenetres/frmdclconsole.h"
#include "vat/entretien.h"
#include "vat/fenetres/frmdeclarationtva.h"
#include "vat/fenetres/frmedittva.h"
#include "vat/fenetres/frminittva.h"
#include "vat/fenetres/frmparamrubtvaracine.h"
#include "vat/fenetres/frmtvaenc.h"
#include "vat/registre.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <memory>

namespace {

class EtapesProgramme : public shell::EtapesDemarrage
{
public:
    // The server is copied into the maker's shared folder and recorded there when that copy is
    // missing or older; the program then ends so that it is started again.
    bool InstalleServeurOLE(const QString& baseServeur, const QString& aliasProduit, bool force) override
    {
        return shell::InstalleServeurOLE(baseServeur, aliasProduit, force);
    }
    // At an ordinary start only the alias is aligned; when no shared copy is recorded (the maker's
    // folder does not exist), the library beside the program is, so that the link finds it.
    void EnregistreServeurOLE(const QString& baseServeur, const QString& aliasProduit) override
    {
        shell::EnregistreServeurOLE(baseServeur, false, aliasProduit);
        if (baseServeur.compare(shell::BaseServeurOLE, Qt::CaseInsensitive) != 0) return;
        const QString enregistree = automation::BibliothequeServeur(QStringLiteral("VELNOR.ClsProjet"));
        if (enregistree.isEmpty() || !QFileInfo::exists(enregistree))
            automation::EnregistreServeur(QCoreApplication::applicationDirPath() + QStringLiteral("/libVelnor.so"));
    }

    void ActiveSplash() override { shell::ActiveSplash(); }

    void AfficheMenu() override
    {
        // The fax settings and the shared fax database, once the main window's loading has found
        // the data folder and before it is shown (and opens a company).
        try {
            shell::frmMenu& menu = forms::Instance<shell::frmMenu>();
            forms::Load(menu);
            if (!menu.Loaded()) return;
            fax::InitFax();
            menu.Show();
        } catch (const vb::Erreur&) {
            // The main window ended the program while it loaded (no resource package).
        }
    }
};

// The start-up's services, with what a setup would have left in the data folder put in place when
// it is missing there (a folder given by "/CH:" or PROJET.INI that has never been used). PROJET.INI
// is completed when it names no folder, so that the automation server finds the same data.
class DemarrageProgramme : public session::ServicesDemarrageProgramme
{
public:
    void PrepareDossierDonnees(const QString& repDonnees) override
    {
        const QString donnees = win::cheminLinux(repDonnees);
        const QString programme = QCoreApplication::applicationDirPath();
        try {
            installation::InstalleDonnees(donnees, programme);
            installation::EnregistreDossierDonnees(programme, donnees, true);
        } catch (const vb::Erreur& e) {
            core::MsgBoite(QStringLiteral("!#Le dossier de données ") + repDonnees
                    + QStringLiteral(" n'a pas pu être préparé :@") + e.description(),
                QStringLiteral("Installation"));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (!forms::installeTraductionsQt())
        qWarning("Les boîtes de fichiers resteront en anglais : les traductions de Qt (paquet qt6-translations-l10n) "
                 "ne sont pas installées.");
    // The editions' faces, the same on every machine.
    if (const QStringList absentes = print::ChargePolicesProgramme(); !absentes.isEmpty())
        qWarning("%s", qPrintable(print::MessagePolicesAbsentes(absentes)));
    // The owner of the program's state: every subsystem's structures and the hooks registered
    // below live in it until the program ends.
    core::Processus processus;
    core::programme().LigneCommande
        = core::LigneCommande::depuisArguments(application.arguments().mid(1)).texte();
    // The logic reaches the screen through the windows layer; its boxes are the message window.
    core::installeEcranFenetres();
    forms::installePresentateur(std::make_unique<dialogs::PresentateurFrmMessage>());
    // Every window the program opens by name.
    vurezo::enregistreFenetresProgramme();
    accounts::installeControlesPreferences();
    // The lettering engine behind the voucher writers' lettering services.
    lettering::installeLettrage();
    // The VAT-on-encashment register joins the voucher writers' services, and its check the loading.
    vat::installeRegistre();
    session::installeVerificationRegistre([] { return vat::VerifieRegistre(); });
    // The company's VAT tables brought up to the current rules at each opening.
    vat::installeEntretien();
    // The legal archive of closed periods, behind the closings and the archiving wizard.
    closing::installeMoteurArchivage();
    // The print engine's devices (the system's print queues, PDF files) and its dialogs.
    print::installeImpression();
    // The fax module: its sleep around data maintenance, the fax printer of fax jobs and batches.
    fax::installeFax();
    // The triggers of the resource package, evaluated once the company is open, and their console.
    declencheurs::installe();
    // Every list code opens the list window; the preference editor offers a line's values in it.
    lists::installeListes();
    company::installeOuvreurListePreference(session::OuvreListeParam);
    // The record classes and display controllers own their management lists.
    accounts::enregistreProprietairesFiches();
    // The declared structure of every database, for the company creation, upgrade and check.
    structure::declareTout(core::schema::registre());
    // The program checks its accounts, journals and analytic posts through its automation server.
    company::etatLien().LienVoulu = true;

    // The calendar export checks each target company's rights and workstations.
    session::CiblesCalendrier ciblesCalendrier;
    dialogs::installeCiblesExport(&ciblesCalendrier);
    DemarrageProgramme servicesDemarrage;
    processus.enregistre<core::ServicesDemarrage>(&servicesDemarrage);
    // A field copied from another company's structure gets every list-view priority.
    core::installePrioriteChampVue([](dao::Database& db, const QString& table, const QString& champ) {
        lists::AffectePriorites(db, table, champ, {});
    });
    // The preference editor's changes are checked and applied by the shell; the main window's
    // clock follows AFF01.
    session::ChangementPreferences changementPreferences;
    changementPreferences.horloge = [](bool afficher) {
        auto& menu = forms::Instance<shell::frmMenu>();
        if (menu.Loaded()) menu.SetPanelMenu(afficher);
    };
    processus.enregistre<company::ServicesPreferences>(&changementPreferences);
    // The euro conversion shows its advance in the progress window, where it can be stopped, and
    // binds the franc editions of the statements to their rubric sets.
    company::ProgressionConversion progressionConversion;
    session::ServicesConversionEditions conversion(&progressionConversion);
    company::installeServicesConversion(&conversion);
    // The exchange engine beside the program: when it cannot be loaded, an exchange says so.
    exchange::MoteurBibliotheque moteurEchange;
    if (QString erreur; moteurEchange.charge(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libQORECX.so")), erreur))
        processus.enregistre<exchange::MoteurEchange>(&moteurEchange);
    else
        qWarning("%s", qPrintable(erreur));
    // Journeys drive the program from another process, keys and clicks through its standard input.
    std::unique_ptr<forms::PiloteDistant> pilote;
    if (qEnvironmentVariableIntValue("VZ_PILOTE") == 1) pilote = std::make_unique<forms::PiloteDistant>();
    EtapesProgramme etapes;
    shell::ServicesInstanceSysteme instance;
    if (shell::Main(etapes, instance) == shell::IssueDemarrage::Fin) return 0;
    // The program lives as long as its main window.
    if (!forms::Instance<shell::frmMenu>().Loaded()) return 0;
    return application.exec();
}
