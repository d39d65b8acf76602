/*
 * Brings the program from nothing to a usable environment, and closes it down again.
 * InitEnvironnement settles the program folder, then the data folder, then the settings file
 * inside it, leaving the results in programme() for the steps that follow, so their order matters.
 * Most steps run through etape and may fail quietly, while a failed mandatory check ends the start
 * with false. Work that belongs to higher subsystems goes through servicesDemarrage(), so a
 * replacement must be installed before the start. QuitteApplication saves the last company, closes
 * files and databases, then hands over to the same services to end the process.
 */
#include "core/environnement.h"
#include "core/processus.h"

#include "core/ecran.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/lignecommande.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/sortiesedition.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/fichiersvb.h"
#include "platform/win/machine.h"

#include <cstdlib>

namespace core {

namespace {
    // The process state is asked for by type; as this type is local to the file, other code
    // reaches the value through environnement().
    struct EmplacementEnvironnement
    {
        Environnement valeur {};
    };
    Environnement& etatEnvironnement()
    {
        return core::processus().etat<EmplacementEnvironnement>().valeur;
    }

    // The system colour of button faces (VB's vbButtonFace).
    constexpr long kCouleurBoutons = 0x8000000F;

    bool automation()
    {
        return programme().ServeurAutomation;
    }

    // A step's run-time error never stops the start: the next step runs.
    template <class F> void etape(F&& f)
    {
        try {
            f();
        } catch (const vb::Erreur&) {
        }
    }

    // The refusals of the start-up: critical icon, after a beep; none inside the automation server.
    void refus(const QString& texte, const QString& titre)
    {
        if (automation()) return;
        BoiteMessage boite;
        boite.titre = titre;
        boite.texte = texte;
        boite.icone = IconeMessage::Critique;
        boite.boutons = QStringList { QStringLiteral("OK") };
        // Enter and Escape both fall on the single button.
        boite.defaut = 0;
        boite.echap = 0;
        boite.bips = 1;
        ecran().MontreMessage(boite);
    }

    // A Linux path given for the data folder takes its Windows form, so that the rest of the
    // program can add names after a "\".
    QString formeWindows(const QString& chemin)
    {
        // A leading "/" marks the Linux form; a path such as "C:\DATA" passes unchanged.
        if (chemin.startsWith(u'/')) return win::cheminWindows(chemin);
        return chemin;
    }

    // A missing key and a blank one both come back empty, which is what the callers test for.
    QString litProjet(const QString& fichier, const QString& cle, int taille)
    {
        QString valeur;
        LitProfil(QStringLiteral("Chemin"), cle, QString(), valeur, taille, fichier);
        return valeur.trimmed();
    }

    // The program's own convention from the profile's regional settings; the machine's and the
    // desktop's settings are read only, never rewritten.
    void ajusteRegional()
    {
        // Read as with a buffer of four characters: three at the most.
        vb::ajusteConvention(LitWinIni(QStringLiteral("Intl"), QStringLiteral("sDecimal")).left(3),
            LitWinIni(QStringLiteral("Intl"), QStringLiteral("sThousand")).left(3));
    }

    // Byte locks must work in the data folder's world: a lock that the system refuses with
    // "permission denied" means the program cannot share its files.
    bool verrouillageDisponible()
    {
        // Without a temporary file the test cannot be made, and locking is taken as available.
        const QString fichier = FichierTemp(QStringLiteral("qor"));
        if (fichier.isEmpty()) return true;
        int erreur = 0;
        const int numero = win::FreeFile();
        etape([&] {
            win::Open(fichier, win::ModeVB::Binary, numero);
            win::Put(numero, 1, QByteArray("A"));
            // The lock has its own handler because its error number is the result. A failure of
            // Open or Put goes to the outer etape and leaves the number at 0.
            try {
                win::Lock(numero, 1, 1);
            } catch (const vb::Erreur& e) {
                erreur = e.numero();
            }
            // Unlocking may fail in its turn when the lock was refused; that error must not hide
            // the first one.
            etape([&] { win::Unlock(numero, 1, 1); });
        });
        // Outside the step above, so that the number is released and the file closed before its
        // deletion even when writing failed.
        etape([&] { win::Close(numero); });
        win::DeleteFile(fichier);
        // 70 is VB's "Permission denied"; another lock error does not stop the start.
        return erreur != 70;
    }

    // Needs FichierIni, so it runs once the data folder is settled.
    void reglagesMoteur()
    {
        const QString& ini = programme().FichierIni;
        const QString isam = QStringLiteral("ISAM");
        for (const auto& [cle, defaut] : { std::pair { QStringLiteral("LockRetry"), QStringLiteral("1") },
                 std::pair { QStringLiteral("CommitLockRetry"), QStringLiteral("1") },
                 std::pair { QStringLiteral("Pause"), QStringLiteral("2") } }) {
            QString valeur;
            LitProfil(isam, cle, QString(), valeur, 500, ini);
            // Only an absent or empty key is written: a value already chosen stays.
            if (valeur.isEmpty()) EcritProfil(isam, cle, defaut, ini);
        }
        // The engine takes its lock retries from the data folder's settings file.
        QString retries;
        LitProfil(isam, QStringLiteral("LockRetry"), QStringLiteral("1"), retries, 500, ini);
        bool ok = false;
        const int n = retries.trimmed().toInt(&ok);
        // "3" sets three retries; "abc" or "-1" leaves the engine's own setting alone.
        if (ok && n >= 0) dao::DBEngine().SetOption(dao::dbLockRetry, n);
    }

    // With data in "C:\A\B\" the file is "C:\A\SeqTexte.ini". A path without a "\" to cut at
    // serves as its own parent. A copy found in the data folder is taken over once, while the
    // parent has none.
    void fichierSeqTexte()
    {
        const QString rep = SansAntislash(programme().RepDonnees);
        const int coupe = rep.lastIndexOf(u'\\');
        const QString parent = coupe >= 0 ? rep.left(coupe) : rep;
        if (!EstRepertoire(parent)) CreeDossierComplet(AvecAntislash(parent));
        etatEnvironnement().FichierSeqTexte = parent + QStringLiteral("\\SeqTexte.ini");
        const QString local = programme().RepDonnees + QStringLiteral("SeqTexte.ini");
        if (!FichierExisteBrut(etatEnvironnement().FichierSeqTexte) && FichierExisteBrut(local))
            CopieFichier(local, etatEnvironnement().FichierSeqTexte);
    }
} // namespace

Environnement& environnement()
{
    return etatEnvironnement();
}

ServicesDemarrage& servicesDemarrage()
{
    return core::ServiceOuDefaut<ServicesDemarrage>();
}
void installeServicesDemarrage(ServicesDemarrage* services)
{
    core::processus().enregistre(services);
}

bool ServicesDemarrage::VerifPlaceDisque()
{
    return core::VerifPlaceDisque();
}

void ServicesDemarrage::FinProcessus()
{
    // std::exit does not unwind the stack: local objects of the callers are not destroyed.
    std::exit(0);
}

// The folder comes back in upper case, since it is cut from the upper-cased line.
QString DossierLigneCommande(const QString& ligne)
{
    // The folder is read from the upper-cased line stripped of its trailing blanks.
    QString texte = MajusculesMemeLongueur(ligne);
    while (texte.endsWith(u' '))
        texte.chop(1);
    const QString cle = QStringLiteral("/CH:");
    const QString valeur = LigneCommande(texte).valeur(cle);
    // Stopped by another switch, the value is trimmed; the last switch keeps the rest of the line.
    const bool suivieDUnInterrupteur = texte.indexOf(cle) + cle.size() + valeur.size() < texte.size();
    // In "/CH:C:\A /X" the switch (4) and its value end before the line's 11 characters, so the
    // blank ahead of "/X" is trimmed off.
    return suivieDUnInterrupteur ? valeur.trimmed() : valeur;
}

QString MessageDossierLigneCommande(const QString& dossier)
{
    return QStringLiteral("Le répertoire ") + dossier + u'\r'
        + QStringLiteral("indiqué sur la ligne de commande n'est pas correct.") + u'\r'
        + QStringLiteral("Veuillez le modifier.");
}

QString MessageDossierProjetIni(const QString& dossier, const QString& fichierProjet)
{
    return QStringLiteral("Le répertoire ") + dossier + u'\r' + QStringLiteral("indiqué dans le fichier ")
        + fichierProjet + u'\r' + QStringLiteral("Section Chemin, entrée Nom n'est pas correct.") + u'\r'
        + QStringLiteral("Veuillez le modifier.");
}

// Returns false at the first mandatory check that fails: program folder, resource package, data
// folder, disk space or file locking. Values set before that point stay set.
bool InitEnvironnement(const QString& repertoire, const QString& donnees)
{
    auto& prog = programme();
    auto& services = servicesDemarrage();

    prog.RepProgramme
        = SansAntislash((repertoire.isEmpty() ? win::dossierProgramme() : repertoire).trimmed());
    if (!EstRepertoire(prog.RepProgramme)) return false;

    // Starts false, so an error raised by InitRessource stops the start. The disk and lock checks
    // below start true: an error there counts as a pass.
    bool ressource = false;
    etape([&] { ressource = services.InitRessource(); });
    if (!ressource) return false;
    etape([&] { prog.FichierAide = services.FichierAide(prog.FichierAide); });
    etape([&] { ecran().IconeProgramme(prog.RepProgramme); });

    messages().AffichageMessages = false;
    etatEnvironnement().SeuilCB = 20;
    etatEnvironnement().SortieParDefaut = QStringLiteral("E");
    prog.NumPoste = QStringLiteral("01");
    // A length already set by the program entry is kept.
    if (prog.LgCodeDossier == 0) prog.LgCodeDossier = 2;
    etatEnvironnement().DelaiServeurOccupe = 25000;
    etatEnvironnement().DelaiRequeteEnAttente = 15000;

    etape(ajusteRegional);

    // The data folder is the program folder until a command line or PROJET.INI names another.
    prog.RepDonnees = prog.RepProgramme + u'\\';
    etape([] { ecran().FichierAide(QString()); });

    const QString fichierProjet = prog.RepProgramme + QStringLiteral("\\PROJET.INI");
    QString dossier;
    bool depuisLigne = false;
    bool depuisUnc = false;
    // `donnees` wins over the command line, and both count as given for this run, which keeps them
    // out of PROJET.INI. An error here leaves the folder empty and PROJET.INI is read instead.
    etape([&] {
        dossier = donnees.isEmpty() ? DossierLigneCommande(prog.LigneCommande) : donnees;
        depuisLigne = !dossier.isEmpty();
    });
    if (!depuisLigne) {
        etape([&] {
            dossier = litProjet(fichierProjet, QStringLiteral("UNC"), 500);
            // The UNC entry serves only if its folder can be reached; otherwise "Nom" is tried,
            // without a message.
            depuisUnc = !dossier.isEmpty() && EstRepertoire(dossier);
            if (!depuisUnc) dossier = litProjet(fichierProjet, QStringLiteral("Nom"), 500);
        });
    }
    if (!dossier.isEmpty()) {
        dossier = formeWindows(dossier);
        const QString rep = dossier.endsWith(u'\\') ? dossier : dossier + u'\\';
        if (!EstRepertoire(rep)) {
            if (depuisLigne)
                refus(MessageDossierLigneCommande(dossier), QStringLiteral("Client/Serveur"));
            else
                refus(MessageDossierProjetIni(dossier, fichierProjet), QStringLiteral("Client/Serveur"));
            return false;
        }
        prog.RepDonnees = rep;
    }
    // A folder given on the command line holds for this run only: PROJET.INI keeps its own.
    if (!depuisLigne) {
        // Writes the folder back with its "\" under the entry it came from. When PROJET.INI named
        // none, the program folder is recorded under "Nom".
        etape([&] {
            EcritProfil(QStringLiteral("Chemin"), depuisUnc ? QStringLiteral("UNC") : QStringLiteral("Nom"),
                prog.RepDonnees, fichierProjet);
        });
    }
    prog.FichierIni = prog.RepDonnees + QStringLiteral("VUREZO.ini");
    etape([&] { services.PrepareDossierDonnees(prog.RepDonnees); });

    bool place = true;
    etape([&] { place = services.VerifPlaceDisque(); });
    if (!place) return false;

    bool verrous = true;
    etape([&] { verrous = verrouillageDisponible(); });
    if (!verrous) {
        refus(QStringLiteral("SHARE ou VSHARE ABSENT"), prog.TitreApplication);
        return false;
    }

    // Both steps rely on RepDonnees or FichierIni, final by now.
    etape(reglagesMoteur);
    etape(fichierSeqTexte);

    sortiesEdition().ListeSorties = ListeSortiesDefaut;
    etatEnvironnement().PinceauFond = kCouleurBoutons;
    etatEnvironnement().PinceauCree = true;
    return true;
}

// Inside the automation server the databases stay open and the process goes on: the function
// returns after closing the files. Elsewhere the last call ends the process by default.
void QuitteApplication()
{
    auto& prog = programme();
    auto& services = servicesDemarrage();
    if (!automation() && !dossier().CodeDossier.isEmpty()) {
        etape([&] {
            EcritProfil(QStringLiteral("Poste : ") + prog.NumPoste, QStringLiteral("DerSoc"),
                QStringLiteral("-") + dossier().CodeDossier, prog.FichierIni);
        });
    }
    etape([] { win::Close(); });
    if (!automation()) {
        // Recordsets close before their database, and each close is a step of its own, so that one
        // failure does not keep the others open.
        etape([] {
            for (dao::Database db : dao::DBEngine().Workspaces(0).Databases()) {
                for (dao::Recordset rs : db.Recordsets())
                    etape([&] { rs.Close(); });
                etape([&] { db.Close(); });
            }
        });
    }
    etatEnvironnement().PinceauCree = false;
    if (automation()) return;
    etape([&] { services.FermeRessource(); });
    etape([&] { services.StopCTI(); });
    services.FinProcessus();
}

void reinitialiseEnvironnement()
{
    // Resets these values alone; programme(), dossier() and messages() have reinitialiseEtat().
    etatEnvironnement() = Environnement {};
}

} // namespace core
