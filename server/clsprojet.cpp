/*
 * Links a client program to the accounting data: it works out the client's family, publisher and
 * range, finds the program and data folders, then opens, creates, lists and closes companies.
 * Naming the client leads to IdentifieClient, which runs Init once the range is known;
 * DossierOuvre then needs the client's family, its folder and, unless creating, the workstation
 * user. The open company and the task flag are shared by the project objects of the process, and
 * the last one destroyed gives the workstation back. Init and DossierOuvre report failure as
 * false, with a text for Meserreur. Automation clients reach the same methods by name through lit,
 * ecrit and appelle.
 */
#include "server/clsprojet.h"
#include "core/processus.h"
#include "server/objetbase.h"

#include "company/poste.h"
#include "company/societes.h"
#include "company/taches.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/langagemessage.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/registre.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "platform/automation/automation.h"
#include "platform/dao/constantes.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/processus.h"
#include "platform/win/profil.h"
#include "server/serveur.h"
#include "session/produits.h"
#include "session/repertoireapplication.h"
#include "session/ressource.h"
#include "session/societe.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>

namespace server {
namespace {

    // Held in the process state rather than in a project object, so the folder set once serves
    // every ClsProJet of the process.
    struct EmplacementDossierBibliotheque
    {
        QString valeur {};
    };
    // Gives back a reference, so the same accessor serves reading in DossierBibliotheque and
    // writing in definitDossierBibliotheque.
    QString& etatDossierBibliotheque()
    {
        return core::processus().etat<EmplacementDossierBibliotheque>().valeur;
    }

    // The option of an accounting link held through the server.
    const QString kTacheLien = QStringLiteral("131");

    // Start of the refusal messages; the callers add the reason, so the text must read on
    // naturally after the server's title.
    QString lien()
    {
        return QStringLiteral("Le lien avec ") + ClsProJet::titreServeur();
    }

    // `quoi` is put into the sentence as it is and must carry its own article, as "le logiciel"
    // does.
    QString messageIntrouvable(const QString& quoi)
    {
        return QStringLiteral("Impossible de trouver ") + quoi
            + QStringLiteral(
                " Zavovuzuziro.@Le logiciel a pu être désinstallé, il a pu être déplacé, ou le "
                "répertoire n'est plus accessible.@Sortez du logiciel pour réinstaller le logiciel "
                "Zavovuzuziro.");
    }

    // Writes a number with a leading space in place of the plus sign, as Str does in VB: 5 gives "
    // 5" and -3 gives "-3". The trace keys and error texts of this class depend on that form.
    QString numeroSigne(qint32 n)
    {
        return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n);
    }

} // namespace

// Three sources in turn: the folder set by definitDossierBibliotheque, the registered library,
// then the file the loader mapped. The two detected answers end with a separator, so callers add a
// file name directly. An empty result means that none was found.
QString DossierBibliotheque()
{
    // A folder set by hand wins over detection and is returned as it was given, so it must already
    // end with its separator.
    if (!etatDossierBibliotheque().isEmpty()) return etatDossierBibliotheque();
    // Where the class is registered, as the client found the library. The loader gives back the
    // library already loaded when the same file is registered again under another name (a link
    // in another folder), and the loader's record then names the first one, which may be gone.
    const QString inscrite = automation::BibliothequeServeur(ClsProJet::titreServeur() + QStringLiteral(".ClsProjet"));
    // A registration can outlive its file; the existence test lets such an entry fall through to
    // the loader's answer.
    if (!inscrite.isEmpty() && QFileInfo::exists(inscrite))
        return win::cheminWindows(QFileInfo(inscrite).absolutePath() + u'/');
    // The address of this very function lies inside the library, so dladdr names the file the
    // library was loaded from, whatever the host program is.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&DossierBibliotheque), &info) && info.dli_fname)
        return win::cheminWindows(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/');
    return {};
}

// Setting an empty folder brings the automatic search back, since DossierBibliotheque takes empty
// as not set.
void definitDossierBibliotheque(const QString& dossier)
{
    etatDossierBibliotheque() = dossier;
}

bool ClsProJet::CodeDossierValide(const QString& code)
{
    return session::CodeDossierValide(code);
}

// Counts the live project objects of the process; the destructor relies on this count to know when
// the shared resources may go.
ClsProJet::ClsProJet()
{
    core::programme().LgCodeDossier = 8;
    ++etat().projetsVivants;
}

// Gives back in two stages: first this object's own claim on the accounting option, then, for the
// last object alone, the tables and the workstation shared by all of them.
ClsProJet::~ClsProJet()
{
    // An exception leaving a destructor would end the process, so failures to release are
    // swallowed here and below.
    try {
        // Its own claim only; the company stays open until DossierFerme or the end of the process.
        if (m_taches > 0) company::LibereOption(131);
    } catch (...) {
    }
    m_taches = 0;
    // The count goes down even when the release above failed; otherwise the last object would not
    // be recognised and the workstation would stay taken.
    if (--etat().projetsVivants > 0) return;
    // The last project object of the process gives back what the server took as a workstation.
    try {
        FermeTablesGlobales();
        // The flag is set by Init once the tasks are ready. Clearing it lets a project object
        // created later in the same process run InitTache again.
        if (etat().TachesInitialisees) {
            company::EffaceLogUtil();
            company::LiberePoste();
            etat().TachesInitialisees = false;
        }
    } catch (...) {
    }
}

void ClsProJet::setDebugMode(bool debug)
{
    core::programme().ModeDebug = debug;
}

QString ClsProJet::Dossier() const
{
    return core::dossier().CodeDossier;
}

// Empty when no company database is open, and also when the database object can no longer give its
// name.
QString ClsProJet::NomDb() const
{
    const dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return {};
    try {
        return db.Name();
    } catch (const vb::Erreur&) {
        return {};
    }
}

QString ClsProJet::RepertDossier() const
{
    return core::dossier().RepDossier;
}

QString ClsProJet::Meserreur() const
{
    return core::CrVersArobase(m_erreur);
}

QString ClsProJet::TitleExe() const
{
    return core::programme().TitreApplication;
}

QString ClsProJet::GetDbParamName() const
{
    return etat().BaseParametres;
}

// The three values are copied from the shared state as they stand; the method does not check that
// a company is open.
void ClsProJet::GetRensGen(vb::Variant& dateDebut, vb::Variant& dateFin, qint16& decimales) const
{
    dateDebut = etat().DateDebutN;
    dateFin = etat().DateFinN;
    decimales = etat().NbDecimalesDossier;
}

void ClsProJet::FermetureRecordsetsGlobaux()
{
    // Another program is about to change the database: the clients' recordsets let it go too.
    InvalideObjetsBase();
    FermeTablesGlobales();
}

// ---------------------------------------------------------------------------------------------
// Client and initialisation

void ClsProJet::setAppClient(const QString& nom)
{
    // Upper case matters: IdentifieClient compares this name exactly with the upper-cased code of
    // the running program. Setting the name can run the whole of Init at once, when the range is
    // already known.
    m_appClient = nom.toUpper();
    IdentifieClient();
}

namespace {

    // The two client programs of the range that serve every publisher: the annual tax forms and
    // the fixed assets.
    const QString kLiasse = QStringLiteral("LIASSE");
    const QString kImmobilisations = QStringLiteral("IMMO");

    // For these clients the product table alone does not settle which publisher they work with, so
    // IdentifieClient goes on to DetecteEditeur.
    bool clientMultiEditeur(const QString& programme)
    {
        const QString p = programme.toUpper();
        return p == kLiasse || p == kImmobilisations;
    }

    // The accounting program of a publisher and range, as the product table names it.
    QString programmeComptable(const QString& editeur, const QString& gamme)
    {
        // Family "C" is the accounting one. The first row that matches publisher and range wins,
        // and the letter case of those two is ignored.
        for (const session::Produit& p : session::TableProduits())
            if (p.famille == u"C" && p.marque.compare(editeur, Qt::CaseInsensitive) == 0
                && p.gamme.compare(gamme, Qt::CaseInsensitive) == 0)
                return p.code;
        return {};
    }

    // Its program file is in the folder recorded for that publisher and range.
    bool programmeComptableInstalle(const QString& editeur, const QString& gamme)
    {
        // Installed means three things together: the table knows a program for the pair, a folder
        // is recorded for it, and the .EXE is really there. A recorded folder whose program has
        // been removed does not count.
        const QString code = programmeComptable(editeur, gamme);
        if (code.isEmpty()) return false;
        const QString dossier = session::RepertoireApplication(editeur, gamme, false);
        return !dossier.isEmpty() && core::FichierExiste(dossier + code + QStringLiteral(".EXE"));
    }

    // The folder of the running program of that name (its file name without regard to case,
    // ".exe" or not), with its trailing "\"; "" when it does not run.
    QString dossierProgrammeEnCours(const QString& exeName)
    {
        // Takes the first running process that matches. For exeName "IMMO", a process
        // "C:\APP\IMMO.EXE" or "C:\APP\immo" gives "C:\APP\".
        for (const win::Processus& p : win::listeProcessus()) {
            const QString nom = p.executable.section(u'\\', -1);
            if (nom.compare(exeName + QStringLiteral(".EXE"), Qt::CaseInsensitive) != 0
                && nom.compare(exeName, Qt::CaseInsensitive) != 0)
                continue;
            // Cuts exactly the length of the file name from the end, which leaves the trailing
            // backslash in place.
            return p.executable.left(p.executable.size() - nom.size());
        }
        return {};
    }

    // The publisher the tax-forms program works for: "LogicielVurezo" of section "DIVERS" of its
    // own INI file in its data folder (read as they are, without the ".TXT" rule).
    QString editeurLiasse(const QString& dossier, const QString& exeName)
    {
        // A missing file, section or key gives the empty default, so the callers below need only
        // test for empty.
        const auto lit = [](const QString& section, const QString& cle, const QString& fichier) {
            QString valeur;
            win::GetPrivateProfileString(section, cle, QString(), valeur, 500, fichier);
            return valeur.trimmed();
        };
        // The network path is tried first. The local one under "Nom" replaces it when it is
        // missing or its folder cannot be found.
        QString donnees
            = lit(QStringLiteral("CHEMIN"), QStringLiteral("UNC"), dossier + QStringLiteral("PROJET.INI"));
        if (donnees.isEmpty() || !core::DossierExiste(donnees))
            donnees = lit(
                QStringLiteral("CHEMIN"), QStringLiteral("Nom"), dossier + QStringLiteral("PROJET.INI"));
        if (donnees.isEmpty()) return {};
        // For exeName "LIASSE" and data in "D:\DATA", the file read is "D:\DATA\LIASSE.INI". An
        // empty answer leaves the publisher as DetecteEditeur found it.
        return lit(QStringLiteral("DIVERS"), QStringLiteral("LogicielVurezo"),
            core::AvecAntislash(donnees) + exeName + QStringLiteral(".INI"));
    }

    // The publisher the fixed-assets program works for, from the name of its folder.
    QString editeurImmobilisations(const QString& dossier)
    {
        // The tests run in order and the first hit decides, so a path holding both WINQOR and
        // CORDALIS counts as VANTELIS. An unknown folder name gives an empty publisher.
        const QString d = dossier.toUpper();
        if (d.contains(QStringLiteral("WINQOR")) || d.contains(QStringLiteral("VANTELIS")))
            return QStringLiteral("VANTELIS");
        if (d.contains(QStringLiteral("CORDALIS"))) return QStringLiteral("CORDALIS");
        if (d.contains(QStringLiteral("TOLVAR"))) return QStringLiteral("TOLVAR");
        return {};
    }

} // namespace

// Turns the client's name into family, publisher and range, and starts Init when the range is
// known. While the range stays unknown nothing is initialised, and DossierListe may later ask the
// user for it through DemandeGamme.
void ClsProJet::IdentifieClient()
{
    // After an Init, successful or not, the identity is fixed; a later change of client name no
    // longer alters the family, publisher or range.
    if (m_initialise) return;
    // Must come before the product lookups below, which read the table this folder is given for.
    session::DossierProduitsSansProgramme(DossierBibliotheque());
    if (m_appClient.isEmpty()) m_appClient = session::ProduitClientActif();
    // Without a name nothing can be looked up; the object stays unidentified and a later call may
    // still succeed.
    if (m_appClient.isEmpty()) return;
    etat().FamilleClient = session::FamilleProduit(m_appClient);
    m_editeur = session::MarqueProduit(m_appClient);
    m_typeGamme = session::GammeProduit(m_appClient);
    m_exeName = m_appClient;
    // The accounting program itself, when the table does not list it under that name.
    const QString exe = core::programme().CodeAppClient.toUpper();
    // Applies only when the table gave no family and the client is the running program itself;
    // publisher and range are then taken from the program's own identity.
    if (etat().FamilleClient.isEmpty() && !exe.isEmpty() && m_appClient == exe) {
        etat().FamilleClient = QStringLiteral("C");
        m_editeur = core::programme().NomEditeur;
        m_typeGamme = core::programme().TypeGamme;
    }
    if (clientMultiEditeur(m_exeName)) DetecteEditeur();
    // A client that serves both ranges can still have an empty range here, and Init would have no
    // program folder to look for.
    if (!m_typeGamme.trimmed().isEmpty()) Init(etat().FamilleClient, m_editeur, m_typeGamme, m_exeName);
}

// Deduces the publisher from the accounting programs really installed. With one publisher present
// it is taken, and the range too if just one edition is there; with both present the client's own
// folder decides the publisher. With none, the values from the product table stay.
void ClsProJet::DetecteEditeur()
{
    const QString haute = QStringLiteral("HAUTE");
    const QString basse = QStringLiteral("BASSE");
    const QString vantelis = QStringLiteral("VANTELIS");
    const QString cordalis = QStringLiteral("CORDALIS");
    const bool cordalisHaute = programmeComptableInstalle(cordalis, haute);
    const bool cordalisBasse = programmeComptableInstalle(cordalis, basse);
    const bool vantelisHaute = programmeComptableInstalle(vantelis, haute);
    const bool vantelisBasse = programmeComptableInstalle(vantelis, basse);
    const bool cordalisTrouve = cordalisHaute || cordalisBasse;
    const bool vantelisTrouve = vantelisHaute || vantelisBasse;
    // Sets the range when exactly one edition is installed. With both, the choice is ambiguous and
    // m_typeGamme is left alone, so that DemandeGamme can ask: (true, false) gives HAUTE, (true,
    // true) changes nothing.
    const auto gamme = [&](bool h, bool b) {
        if (h != b) m_typeGamme = h ? haute : basse;
    };
    if (!cordalisTrouve && vantelisTrouve) {
        m_editeur = vantelis;
        gamme(vantelisHaute, vantelisBasse);
    } else if (cordalisTrouve && !vantelisTrouve) {
        m_editeur = cordalis;
        gamme(cordalisHaute, cordalisBasse);
    } else if (cordalisTrouve && vantelisTrouve) {
        // Both publishers' programs: the running client's own folder tells which one it serves.
        const QString dossier = dossierProgrammeEnCours(m_exeName);
        // The client's folder is known from its running process alone; when it is not running
        // under that name, the publisher from the product table is kept.
        if (dossier.isEmpty()) return;
        const QString editeur = m_exeName.compare(kLiasse, Qt::CaseInsensitive) == 0
            ? editeurLiasse(dossier, m_exeName)
            : editeurImmobilisations(dossier);
        // An unrecognised folder or a missing INI entry must not wipe the publisher already known.
        if (!editeur.isEmpty()) m_editeur = editeur;
    }
}

QString ClsProJet::RepertEXE(bool rechercherSiNonTrouve) const
{
    return session::RepertoireApplication(m_editeur, m_typeGamme, rechercherSiNonTrouve, m_exeName);
}

// Without `chemin` it reads the current data folder; with one it switches to that folder, if it
// qualifies, and gives it back. A refused folder raises no error: the caller sees the refusal
// because the current folder is returned instead.
QString ClsProJet::RepertDonnees(const std::optional<QString>& chemin, bool pourCetteSession)
{
    const QString programme = RepertEXE(false);
    const QString projet = core::AvecAntislash(programme) + QStringLiteral("PROJET.INI");
    // With no program folder there is no PROJET.INI to read, and the answer is empty.
    const auto litCle = [&](const QString& cle) {
        QString valeur;
        if (!programme.trimmed().isEmpty())
            core::LitProfil(QStringLiteral("Chemin"), cle, QString(), valeur, 500, projet);
        return valeur.trimmed();
    };
    QString cle = QStringLiteral("UNC");
    QString valeur = litCle(cle);
    bool unc = false;
    // Testing a network path can raise an error when the share is not reachable; that counts as no
    // network path, and the local one is used.
    try {
        unc = !valeur.isEmpty() && core::DossierExiste(valeur);
    } catch (const vb::Erreur&) {
        unc = false;
    }
    // `cle` changes along with the value, so that a new folder is later written under the same key
    // the current one was read from.
    if (!unc) {
        cle = QStringLiteral("Nom");
        valeur = litCle(cle);
    }
    if (!valeur.isEmpty() && !valeur.endsWith(u'\\')) valeur += u'\\';
    // A folder chosen by the client through this object takes precedence over the one recorded in
    // PROJET.INI.
    const QString enCours = m_donneesClient.isEmpty() ? valeur : m_donneesClient;
    if (!chemin) return enCours;
    // Only an existing data folder (it holds the data folder's settings or master database) is
    // taken: the server works there from its next Init on.
    const QString c = core::AvecAntislash(*chemin);
    const bool dossierDonnees = !chemin->trimmed().isEmpty() && core::DossierExiste(*chemin)
        && (core::FichierExiste(c + QStringLiteral("VUREZO.ini"))
            || core::FichierExiste(c + QStringLiteral("VUREZO.ini.TXT"))
            || core::FichierExiste(c + QStringLiteral("VUREZO.mdb")));
    // Nothing has been changed at this point, neither the session's folder nor PROJET.INI.
    if (!dossierDonnees) return enCours;
    // Kept with its trailing backslash; Init hands it to the environment, which is why the change
    // takes effect at the next Init.
    m_donneesClient = c;
    // A folder for this session only (the program started on another data folder) leaves
    // PROJET.INI as it is, as the program's own "/CH:" does.
    if (*chemin != valeur && !pourCetteSession && !programme.trimmed().isEmpty())
        core::EcritProfil(QStringLiteral("Chemin"), cle, *chemin, projet);
    return *chemin;
}

// Checks what can fail before touching the environment: program folder, data folder, then library
// version. The environment comes next, and the tasks last, once per process. Each refusal leaves
// its text in m_erreur.
bool ClsProJet::Init(
    const QString& codeLogiciel, const QString& editeur, const QString& typeGamme, const QString& exeName)
{
    // Set before the checks, so even a failed Init stops IdentifieClient and DemandeGamme from
    // starting another by themselves. To try again the client has to call Init directly.
    m_initialise = true;
    etat().FamilleClient = codeLogiciel;
    m_editeur = editeur;
    m_typeGamme = typeGamme;
    m_exeName = exeName;

    const QString programme = RepertEXE(false);
    if (programme.trimmed().isEmpty()) {
        m_erreur = messageIntrouvable(QStringLiteral("le logiciel"));
        return false;
    }
    const QString donnees = RepertDonnees();
    if (donnees.trimmed().isEmpty()) {
        m_erreur = messageIntrouvable(QStringLiteral("les données du logiciel"));
        return false;
    }
    // Other families use the common copy of the library. When the copy in the data folder is
    // newer, this workstation has not been updated yet, and Init refuses until the accounting
    // program has been started here. If either file is missing, there is no comparison and Init
    // goes on.
    if (codeLogiciel != QLatin1String("C")) {
        const QString nom = QStringLiteral("libVelnor.so");
        const QString commun
            = core::AvecAntislash(core::RepertoireFichiersCommuns()) + QStringLiteral("BRENNAC\\") + nom;
        if (core::FichierExiste(donnees + nom) && core::FichierExiste(commun)
            && core::DateFichier(donnees + nom).serie > core::DateFichier(commun).serie) {
            m_erreur = QStringLiteral(
                "Une version plus récente du logiciel de comptabilité a été détectée.@ Veuillez "
                "fermer tout les logiciels ouverts et lancer le logiciel de comptabilité depuis "
                "ce poste.");
            return false;
        }
    }
    // m_donneesClient is empty unless the client chose another data folder through RepertDonnees.
    if (!core::InitEnvironnement(programme, m_donneesClient)) {
        m_erreur = QStringLiteral("Erreur lors de l'initialisation du serveur OLE (QOR_INIT)");
        return false;
    }
    AffichageServeur(true);
    // The tasks and the workstation belong to the process. A second project object, or a second
    // Init, skips this block and uses what the first one set up.
    if (!etat().TachesInitialisees) {
        if (!company::InitTache(60)) {
            m_erreur = QStringLiteral("Erreur sur initialisation des taches (InitTache)");
            trace(QStringLiteral("tache"));
            return false;
        }
        // Set after InitTache has succeeded, since the last destructor gives back the workstation
        // on the strength of this flag.
        etat().TachesInitialisees = true;
        session::LitIdentiteApplication();
        core::Programme& p = core::programme();
        // Must follow LitIdentiteApplication, which supplies the names: publisher "X" and
        // application "Y" give "X - Y".
        p.TitreApplication = p.NomEditeur + QStringLiteral(" - ") + p.NomApplication;
        core::ecran().IconeProgramme(programme, m_exeName);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Companies

bool ClsProJet::DossierOuvre(const QString& dossier, bool flagCreation)
{
    // Stays false through every refusal below; each branch leaves its reason in m_message, copied
    // to m_erreur at the end.
    bool resultat = false;
    // Emptied first, so that a text found there at the end comes from this opening and not from an
    // earlier one.
    core::messages().MessageNonAffiche.clear();
    try {
        core::EcritIni(
            QStringLiteral("Espion"), QStringLiteral("Début dossier ouvre"), QStringLiteral("..."));
        m_erreur.clear();
        m_message.clear();
        core::DossierOuvert& d = core::dossier();
        const QString t = titreServeur();
        // The same code in another data folder (the client gave another one to Init) is another
        // company: the one open is closed first.
        const bool memeDossier = dossier == d.CodeDossier
            && d.FichierIniSte.compare(core::programme().RepDonnees + dossier + QStringLiteral("\\Ste.ini"),
                   Qt::CaseInsensitive)
                == 0;
        if (memeDossier) {
            resultat = true;
            trace(QStringLiteral("G_Dossierdossier"));
        } else {
            // The open company is closed before the new request is checked. A refused opening
            // therefore leaves no company open, not the former one.
            if (!d.CodeDossier.isEmpty()) DossierFerme();
            // An empty code is the way to ask for closing alone, and it succeeds.
            if (dossier.isEmpty()) {
                resultat = true;
                trace(QStringLiteral("dossiervide"));
            } else if (etat().FamilleClient.trimmed().isEmpty()) {
                m_message
                    = lien() + QStringLiteral(" n'a pu être effectué :@identifiant manquant (nom client)");
                trace(QStringLiteral("AppclientVide"));
            } else if (m_appClientRepert.trimmed().isEmpty()) {
                m_message = lien()
                    + QStringLiteral(" n'a pu être effectué :@identifiant manquant (répertoire client)");
                trace(QStringLiteral("repclientVide"));
            } else if (m_utilisateurMachine.isEmpty() && !flagCreation) {
                // The workstation user is not required when creating a company.
                m_message = lien()
                    + QStringLiteral(" n'a pu être effectué.@Le nom de l'utilisateur n'a pas été défini.");
                trace(QStringLiteral("utilVide"));
            } else if (dossier.trimmed().isEmpty()) {
                // Reached by a code made of blanks only, for instance "  "; the truly empty code
                // was handled above as a request to close.
                m_message = QStringLiteral("Veuillez établir le lien avec ") + t
                    + QStringLiteral("@en indiquant le nom du dossier dans les renseignements généraux.");
                trace(QStringLiteral("DossierVide"));
            } else if (!CodeDossierValide(dossier)) {
                // A code is a folder name of the data folder: nothing else may reach the disk.
                m_message = lien() + QStringLiteral(" n'a pu être effectué.@Le code dossier ") + dossier
                    + QStringLiteral(" n'est pas valide.");
                trace(QStringLiteral("codeinvalide"));
            } else {
                // The code has passed CodeDossierValide by now, so it can be joined to the data
                // folder as a single folder name.
                const QString repertoire = core::programme().RepDonnees + dossier;
                bool pret = true;
                if (core::DossierExiste(repertoire)) {
                    d.FichierIniSte = repertoire + QStringLiteral("\\Ste.ini");
                } else if (flagCreation) {
                    pret = DossierCree(dossier);
                } else {
                    m_message = lien() + QStringLiteral(" n'a pu être effectué.@Le répertoire ") + dossier
                        + QStringLiteral(" n'existe pas.@Veuillez rétablir le chemin avec ") + t;
                    trace(QStringLiteral("Repertinexistant"));
                    pret = false;
                }
                // The workstation is registered before the company is opened; a refusal here stops
                // before CodeDossier is set for an existing folder.
                if (pret && !company::EnregistrePoste(m_utilisateurMachine)) {
                    m_message = QStringLiteral("Le poste ") + m_utilisateurMachine
                        + QStringLiteral(" n'a pu être initialisé.");
                    trace(QStringLiteral("postephy"));
                    pret = false;
                }
                if (pret) {
                    trace(QStringLiteral("av ouvre"));
                    // OuvreSte receives no company code, so the shared state and the registry key
                    // must name the company before the call.
                    d.CodeDossier = dossier;
                    company::registre().CleSociete(dossier);
                    OuvreSte(true, m_utilisateur, m_motDePasse);
                    // Zero is the state of a company opened correctly. With anything else the
                    // half-opened company is closed again, so that CodeDossier does not go on
                    // naming it.
                    if (d.EtatDossier != 0) {
                        DossierFerme();
                        m_message = lien()
                            + QStringLiteral(" n'a pu être effectué :@Erreur sur l'ouverture du dossier ")
                            + dossier;
                        trace(QStringLiteral("ouveture nook"));
                    } else {
                        trace(QStringLiteral("Ok"));
                        resultat = true;
                        // Records where this client lives, once the opening has succeeded;
                        // DossierLien writes the same entry on request.
                        core::EcritIniAux(QStringLiteral("APPCLI"), m_appClient, m_appClientRepert);
                    }
                }
            }
        }
        // The parts are joined without a space: code ABC gives "Fin dossier ouvre ABCTrue".
        traceNumerotee(QStringLiteral("Fin dossier ouvre ") + d.CodeDossier
            + (resultat ? QStringLiteral("True") : QStringLiteral("False")));
        if (!resultat) {
            // The reason found here comes first. A message that was held back instead of shown is
            // used when no reason was set, so that a client without windows still gets it.
            m_erreur = m_message;
            const QString nonAffiche = core::messages().MessageNonAffiche;
            if (m_erreur.isEmpty() && !nonAffiche.isEmpty()) m_erreur = nonAffiche;
        }
    } catch (const vb::Erreur& e) {
        // An error raised on the way becomes a text with its number, such as " 53 " followed by
        // the description, and does not reach the client as an exception.
        m_erreur = numeroSigne(e.numero()) + u' ' + e.description();
        resultat = false;
    }
    return resultat;
}

// Creates the folder and fills it with copies of the master files of the data folder. A creation
// that fails partway removes the folder again.
bool ClsProJet::DossierCree(const QString& dossier)
{
    bool resultat = false;
    const QString donnees = core::programme().RepDonnees;
    const QString repertoire = donnees + dossier;
    company::RegistreTaches& registre = company::registre();
    // Under the registry's edit guard: two clients creating the same company take turns.
    const bool garde = registre.SelectionneFichierTaches();
    try {
        // Tested again under the guard: a client that waited while another one created the same
        // company finds it here and reports success without copying over it.
        if (core::DossierExiste(repertoire)) {
            resultat = true;
        } else if (!core::CreeDossierComplet(repertoire)) {
            m_message = lien() + QStringLiteral(" n'a pu être effectué.@Le dossier ") + dossier
                + QStringLiteral(" n'a pu être créé.");
        } else {
            const QString dest = repertoire + u'\\';
            // The copy stands to the left of &&, so each file is attempted even after an earlier
            // one has failed, and one failure is enough to make the result false.
            bool copies = true;
            copies = core::CopieFichier(
                         donnees + QStringLiteral("VUREZO.mdb"), dest + QStringLiteral("VUREZO.mdb"))
                && copies;
            copies = core::CopieFichier(
                         donnees + QStringLiteral("PrmEdt.mdb"), dest + QStringLiteral("PrmEdt.mdb"))
                && copies;
            // The master file takes the name STE.DAT in the company; that file is what
            // DossierListe looks for to recognise a company folder.
            copies
                = core::CopieFichier(donnees + QStringLiteral("VUREZO.DAT"), dest + QStringLiteral("STE.DAT"))
                && copies;
            if (copies) {
                // DossierLetRaisonSociale builds the database path from CodeDossier and returns
                // without doing anything while it is empty.
                core::dossier().CodeDossier = dossier;
                try {
                    // The company name is the first line of the client's Ste.dat: "Exemple
                    // SA\r\n..." gives "Exemple SA". It is optional: if the file cannot be read or
                    // the update fails, the company is created all the same and keeps the master's
                    // name.
                    const QString nom
                        = core::LitFichier(core::AvecAntislash(m_appClientRepert) + QStringLiteral("Ste.dat"))
                              .section(u'\n', 0, 0)
                              .remove(u'\r');
                    DossierLetRaisonSociale(nom);
                } catch (const vb::Erreur&) {
                }
                core::dossier().FichierIniSte = repertoire + QStringLiteral("\\Ste.ini");
                resultat = true;
            } else {
                m_message = lien()
                    + QStringLiteral(" n'a pu être créé.@La copie des fichiers maîtres ne peut s'effectuer.");
                // A partial folder must not remain: the next DossierOuvre would see that it exists
                // and try to open it as a finished company.
                QDir(win::cheminLinux(repertoire)).removeRecursively();
            }
        }
    } catch (const vb::Erreur& e) {
        m_message = lien() + QStringLiteral(" n'a pu être effectué.@") + e.description();
        QDir(win::cheminLinux(repertoire)).removeRecursively();
        resultat = false;
    }
    // Runs on the failure paths too, since the errors were caught above; a guard left taken would
    // hold up the other clients. It is given back only if it was obtained.
    if (garde) registre.LibereVerrouEdition();
    if (!resultat) m_erreur = m_message;
    traceNumerotee(
        QStringLiteral("Fin dossier cree") + (resultat ? QStringLiteral("True") : QStringLiteral("False")));
    return resultat;
}

void ClsProJet::DossierFerme()
{
    FermeDossierServeur();
    traceNumerotee(QStringLiteral("Fin dossier Ferme --"));
}

// Claims the accounting link for this object, counted: the registry is asked for the first claim
// only, and later ones raise the counter. Empty means granted, otherwise the text to show.
QString ClsProJet::AjouteTacheVurezo()
{
    if (m_taches > 0) {
        ++m_taches;
        return {};
    }
    // ReserveTache answers with an empty text when it grants the task, and anything else is a
    // refusal.
    const QString entree = company::registre().ReserveTache(kTacheLien, QStringLiteral("X "));
    // A refusal stays a refusal: only a granted claim is counted.
    if (!entree.isEmpty())
        return QStringLiteral(
            "La liaison avec la société comptable n'a pu être établie suite à un traitement "
            "exclusif en comptabilité.");
    ++m_taches;
    return {};
}

// Counterpart of AjouteTacheVurezo. After two claims the first call goes from 2 to 1 and keeps the
// option; the second releases it and reaches 0. Extra calls do nothing, so the option is not
// released twice.
void ClsProJet::EnleveTacheVurezo()
{
    if (m_taches <= 0) return;
    if (m_taches == 1) company::LibereOption(131);
    --m_taches;
}

// Writes to OLEERR.INI beside the library, in a section for each client name. A numbered trace
// adds a new key each time; the other form overwrites one set of keys with the current state.
void ClsProJet::Espion(const QString& txt, bool numerote)
{
    try {
        const QString fichier = DossierBibliotheque() + QStringLiteral("OLEERR.INI");
        const QString section = QStringLiteral("C-") + m_appClient;
        const auto ecrit = [&](const QString& cle, const QString& valeur) {
            core::EcritProfil(section, cle, valeur, fichier);
        };
        if (numerote) {
            ++m_traces;
            // numeroSigne brings its own space, so the first key is "resultat  1" with two spaces.
            ecrit(QStringLiteral("resultat ") + numeroSigne(m_traces), txt);
            return;
        }
        ecrit(QStringLiteral("sub-txt"), txt);
        ecrit(QStringLiteral("Utilisateur"), m_utilisateur);
        // The password never goes into the trace.
        ecrit(QStringLiteral("MotPasse"), m_motDePasse.isEmpty() ? QString() : QStringLiteral("****"));
        ecrit(QStringLiteral("Erreur"), m_erreur);
        ecrit(QStringLiteral("ClientRep"), m_appClientRepert);
        ecrit(QStringLiteral("Dossier"), core::dossier().CodeDossier);
    } catch (const vb::Erreur&) {
        // The trace never stops the work it follows.
    }
}

// Gives one text for all companies: each is its code in capitals, a space, its name, then
// character 255 as terminator. Folder "demo" whose Ste.Dat starts with "Exemple SA" gives "DEMO
// Exemple SA" and that character. Errors are not reported; the companies gathered so far are
// returned.
QString ClsProJet::DossierListe()
{
    QString liste;
    try {
        // A client that cannot be identified may still get the list, provided the data folder is
        // known.
        IdentifieClient();
    } catch (const vb::Erreur&) {
    }
    try {
        // Asked here because a client without a known range has not run Init yet, and Init is what
        // sets up the data folder read just below.
        DemandeGamme();
        const QString donnees = core::programme().RepDonnees;
        if (donnees.isEmpty()) return {};
        const QDir dossier(win::cheminLinux(donnees));
        for (const QString& nom : dossier.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
            // A company folder has no dot in its name, so a folder such as "DEMO.OLD" is passed
            // over.
            if (nom.contains(u'.')) continue;
            const std::optional<QString> steDat
                = win::litFichierTexte(win::cheminLinux(donnees + nom + QStringLiteral("\\Ste.Dat")));
            // No Ste.Dat means that the folder is not a company; an empty first line below leaves
            // it out as well, having no name to show.
            if (!steDat) continue;
            const QString ligne = steDat->section(u'\n', 0, 0).remove(u'\r');
            if (ligne.isEmpty()) continue;
            liste += nom.toUpper() + u' ' + ligne + QChar(255);
        }
    } catch (const vb::Erreur&) {
    }
    return liste;
}

// Asks the user for the edition when detection could not settle it, then runs Init with the
// answer. It applies to the multi-publisher clients alone, and no longer after an Init.
void ClsProJet::DemandeGamme()
{
    if (m_initialise || !m_typeGamme.trimmed().isEmpty() || !clientMultiEditeur(m_appClient)) return;
    const QString haute = programmeComptable(m_editeur, QStringLiteral("HAUTE"));
    const QString basse = programmeComptable(m_editeur, QStringLiteral("BASSE"));
    // The question names the publisher's two editions; only the two publishers with both have it.
    if (m_editeur.compare(QLatin1String("VANTELIS"), Qt::CaseInsensitive) != 0
        && m_editeur.compare(QLatin1String("CORDALIS"), Qt::CaseInsensitive) != 0)
        return;
    // Both program names are needed as the labels of the two buttons.
    if (haute.isEmpty() || basse.isEmpty()) return;
    AffichageServeur(true);
    const int reponse = core::MsgBoite(
        QStringLiteral("?#Veuillez indiquer à quel logiciel de comptabilité vous essayez de vous lier ?"),
        QStringLiteral("Liaison Comptable"),
        QStringLiteral("+&1 ") + haute + QStringLiteral(";-&2 ") + basse);
    AffichageServeur(false);
    // Any other answer leaves the range empty; no Init follows, and the next DossierListe asks
    // again.
    if (reponse == 1)
        m_typeGamme = QStringLiteral("HAUTE");
    else if (reponse == 2)
        m_typeGamme = QStringLiteral("BASSE");
    if (!m_typeGamme.isEmpty()) Init(etat().FamilleClient, m_editeur, m_typeGamme, m_exeName);
}

// Records the client's folder under its own name and under its family, so that it can be found
// again from either.
void ClsProJet::DossierLien()
{
    if (!m_appClient.isEmpty()) core::EcritIniAux(QStringLiteral("APPCLI"), m_appClient, m_appClientRepert);
    const QString famille = etat().FamilleClient;
    if (famille.isEmpty()) return;
    // Looks through the numbered entries 1 to 20 for the one naming this family. If none does, the
    // family's folder is not written.
    for (int i = 1; i <= 20; ++i) {
        const QString cle = QString::number(i);
        if (core::LitIniAux(QStringLiteral("AppClientV5"), cle) != famille) continue;
        core::EcritIniAux(QStringLiteral("AppClientV5"), cle, famille);
        core::EcritIniAux(QStringLiteral("AppClientV5"), famille, m_appClientRepert);
        break;
    }
}

// Opens the company's database on its own connection, so it also works while the company is being
// created and is not open yet. The update has no condition and sets the name in every row of
// DefSte.
void ClsProJet::DossierLetRaisonSociale(const QString& nom)
{
    if (core::dossier().CodeDossier.isEmpty()) return;
    const QString base
        = core::programme().RepDonnees + core::dossier().CodeDossier + QStringLiteral("\\VUREZO.mdb");
    dao::Database db = dao::DBEngine().Workspaces(0).OpenDatabase(base);
    try {
        // sqlTexte turns the name into an SQL literal, which a name with an apostrophe, such as
        // "L'Exemple", needs. dbFailOnError makes a failed update raise an error instead of
        // passing unnoticed.
        db.Execute(QStringLiteral("UPDATE DefSte SET Nom = ") + jetsql::sqlTexte(nom), dao::dbFailOnError);
    } catch (const vb::Erreur&) {
        // Closed before the error goes on, so the file is not held open; DossierCree, for one, may
        // still have to work in that folder.
        db.Close();
        throw;
    }
    db.Close();
}

// ---------------------------------------------------------------------------------------------
// By name

ResultatMembre ClsProJet::lit(const QString& m)
{
    // Property reads by name. The Cls_ members and GetDb hand out objects, the others plain
    // values.
    if (estMembre(m, QLatin1StringView("Cls_Jou")))
        return ResultatMembre::deObjet(ObjetServeurOLE(QStringLiteral("CLSJOURNAL")));
    if (estMembre(m, QLatin1StringView("Cls_Ana")))
        return ResultatMembre::deObjet(ObjetServeurOLE(QStringLiteral("POSTEANA")));
    if (estMembre(m, QLatin1StringView("Cls_Cmpt")))
        return ResultatMembre::deObjet(ObjetServeurOLE(QStringLiteral("CLSCOMPTE")));
    if (estMembre(m, QLatin1StringView("Dossier"))) return vb::Variant(Dossier());
    if (estMembre(m, QLatin1StringView("NomDb"))) return vb::Variant(NomDb());
    if (estMembre(m, QLatin1StringView("RepertDossier"))) return vb::Variant(RepertDossier());
    if (estMembre(m, QLatin1StringView("Meserreur"))) return vb::Variant(Meserreur());
    if (estMembre(m, QLatin1StringView("TitleExe"))) return vb::Variant(TitleExe());
    // Not a plain read: each access by this name claims the link and raises the counter, so it
    // needs its own EnleveTacheVurezo.
    if (estMembre(m, QLatin1StringView("AjouteTacheVurezo"))) return vb::Variant(AjouteTacheVurezo());
    if (estMembre(m, QLatin1StringView("GetDbParamName"))) return vb::Variant(GetDbParamName());
    if (estMembre(m, QLatin1StringView("GetDb"))) return ResultatMembre::deObjet(ObjetBaseDossier());
    // No return follows, so membreInconnu has to leave by raising its error.
    membreInconnu(m);
}

void ClsProJet::ecrit(const QString& m, const vb::Variant& v)
{
    // Order matters to the client: this assignment may already run Init, before the other
    // properties have been given.
    if (estMembre(m, QLatin1StringView("AppClient"))) return setAppClient(core::TexteOuVide(v));
    if (estMembre(m, QLatin1StringView("AppClientRepert"))) return setAppClientRepert(core::TexteOuVide(v));
    if (estMembre(m, QLatin1StringView("Utilisateur"))) return setUtilisateur(core::TexteOuVide(v));
    if (estMembre(m, QLatin1StringView("UtilisateurMachine")))
        return setUtilisateurMachine(core::TexteOuVide(v));
    if (estMembre(m, QLatin1StringView("MotdePasse"))) return setMotdePasse(core::TexteOuVide(v));
    if (estMembre(m, QLatin1StringView("DebugMode"))) return setDebugMode(vb::CBool(v));
    membreInconnu(m);
}

ResultatMembre ClsProJet::appelle(const QString& m, QList<vb::Variant>& a)
{
    // An argument left out reads as an empty text, so optional ones need no test of their own.
    const auto arg = [&](int i) { return i < a.size() ? core::TexteOuVide(a.at(i)) : QString(); };
    if (estMembre(m, QLatin1StringView("Init"))) {
        // The count is checked before any argument is used; the branches that index the list
        // directly rely on this.
        verifieArguments(a, 4, 4, m);
        return vb::Variant(Init(arg(0), arg(1), arg(2), arg(3)));
    }
    if (estMembre(m, QLatin1StringView("DossierOuvre"))) {
        verifieArguments(a, 2, 3, m);
        return vb::Variant(DossierOuvre(arg(0), vb::CBool(a.at(1))));
    }
    if (estMembre(m, QLatin1StringView("DossierFerme"))) {
        verifieArguments(a, 0, 0, m);
        DossierFerme();
        return {};
    }
    if (estMembre(m, QLatin1StringView("EnleveTacheVurezo"))) {
        verifieArguments(a, 0, 0, m);
        EnleveTacheVurezo();
        return {};
    }
    if (estMembre(m, QLatin1StringView("Espion"))) {
        verifieArguments(a, 1, 2, m);
        Espion(arg(0), a.size() > 1);
        return {};
    }
    if (estMembre(m, QLatin1StringView("DossierListe"))) {
        verifieArguments(a, 0, 0, m);
        return vb::Variant(DossierListe());
    }
    if (estMembre(m, QLatin1StringView("DossierLien"))) {
        verifieArguments(a, 0, 0, m);
        DossierLien();
        return {};
    }
    if (estMembre(m, QLatin1StringView("DossierLetRaisonSociale"))) {
        verifieArguments(a, 1, 1, m);
        DossierLetRaisonSociale(arg(0));
        return {};
    }
    if (estMembre(m, QLatin1StringView("RepertDonnees"))) {
        verifieArguments(a, 0, 2, m);
        // No argument at all means read the current folder. An empty text is a given path, which
        // fails the folder test and also brings back the current one.
        return vb::Variant(RepertDonnees(
            a.isEmpty() ? std::nullopt : std::optional<QString>(arg(0)), a.size() > 1 && vb::CBool(a.at(1))));
    }
    if (estMembre(m, QLatin1StringView("RepertEXE"))) {
        verifieArguments(a, 0, 1, m);
        return vb::Variant(RepertEXE(!a.isEmpty() && vb::CBool(a.at(0))));
    }
    if (estMembre(m, QLatin1StringView("GetRensGen"))) {
        verifieArguments(a, 3, 3, m);
        qint16 decimales = 0;
        // The results travel back through the caller's own argument list. The dates are written
        // there directly; the decimals need a local first, because the method wants a qint16 and
        // not a Variant.
        GetRensGen(a[0], a[1], decimales);
        a[2] = vb::Variant(decimales);
        return {};
    }
    if (estMembre(m, QLatin1StringView("FermetureRecordsetsGlobaux"))) {
        verifieArguments(a, 0, 0, m);
        FermetureRecordsetsGlobaux();
        return {};
    }
    // Properties may be read as calls without arguments, as automation allows.
    if (a.isEmpty()) return lit(m);
    // Reached only with arguments, since a name without any went to lit, which raises the same
    // error for an unknown one.
    membreInconnu(m);
}

} // namespace server
