// The regularisation import as a user meets it: the wizard's three pages from the menu's opener,
// the file recognised or refused, the information report and the rejects report in the preview,
// the import accepted or stopped; the preview's other kinds (the ECR files of an export, a
// plug-in's text, an empty export). Pictures when VZ_IMAGES names a folder.

#include "company/taches.h"
#include "core/fenetres/html.h"
#include "exchange/ecr.h"
#include "exchange/fenetres/frmapercuexpert.h"
#include "exchange/fenetres/frmassistantimport.h"
#include "exchange/fenetres/frmimportecx.h"
#include "exchange/moteurlocal.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/platform/forms/decor.h"
#include "tests/support/fichiers.h"

#include <QFileInfo>
#include <QTextBrowser>

namespace {

using exchange::FrmApercu_Expert;
using exchange::FrmAssistantImport;

// The real windows run against a test company, with Pilote in the user's place: it clicks, types,
// answers the boxes and reacts to windows opened during a run. The import engine works in the same
// process, and the database is then read to see what was written.
class FenetresImport : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        ecran.reset(); // the boxes go to the windows' script
        pilote = std::make_unique<forms::Pilote>();
        // The engine is given a folder, not a file: absolutePath drops the schema's file name from
        // the path.
        moteur = std::make_unique<exchange::MoteurLocal>(
            QFileInfo(QStringLiteral(VZ_SCHEMA_ECX)).absolutePath());
        // The registry receives a bare pointer while the fixture keeps ownership, so moteur must
        // live as long as a window may ask for the engine.
        processus->enregistre<exchange::MoteurEchange>(moteur.get());
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        core::programme().RepDonnees = donneesWin();
        // Needed before a test opens a window, since they are opened by name.
        exchange::enregistreFenetresImport();
        plan();
        // OD is created here and CABINET1 is not: that is what makes the second piece of the
        // accountant's file a reject.
        journal(QStringLiteral("OD"), QStringLiteral("D"));
    }
    void TearDown() override
    {
        // Errors raised inside the windows are collected by the pilot, so they must be read before
        // it is destroyed; otherwise they would pass unnoticed.
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        // The pilot goes before the base class takes the company down.
        pilote.reset();
        SocieteEcritures::TearDown();
    }

    // The accountant's file: a piece of OD whose second line is nil, and a piece of an unknown
    // journal.
    QString regularisation()
    {
        const QString chemin = donnees() + QStringLiteral("/regul.ecx");
        // Four lines in two pieces. In OD, 50 on each side balances around a nil line; the
        // CABINET1 piece has a single line. The import should thus write 2 lines and reject 2.
        vztest::ecrit(chemin,
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION VERSIONECX=\"V3.00\" "
            "EMETTEUR=\"Cabinet\"/>"
            "<JOURNAL CODE=\"OD\"><PIECE DATEECR=\"2008-02-29\" LIBPIECE=\"Regularisation\">"
            "<LIGNE COMPTE=\"411000\" SENS=\"1\" MONTANTREF=\" 50\" MONTANT=\" 50\" LIBMANU=\"Avoir "
            "client\"/>"
            "<LIGNE COMPTE=\"706000\" SENS=\"-1\" MONTANTREF=\" 0\" MONTANT=\" 0\" LIBMANU=\"Ligne nulle\"/>"
            "<LIGNE COMPTE=\"706000\" SENS=\"-1\" MONTANTREF=\" 50\" MONTANT=\" 50\" LIBMANU=\"Produit\"/>"
            "</PIECE></JOURNAL>"
            "<JOURNAL CODE=\"CABINET1\"><PIECE DATEECR=\"2008-02-29\">"
            "<LIGNE COMPTE=\"411000\" SENS=\"1\" MONTANTREF=\" 5\" MONTANT=\" 5\"/>"
            "</PIECE></JOURNAL></ECX>\n");
        return chemin;
    }
    // Counts the stored lines, to check the database apart from what the windows say.
    long ecritures() { return nombre(QStringLiteral("Ecritures")); }
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        // An ordinary run, without the variable, takes no picture and creates no folder.
        if (dossier.isEmpty()) return;
        const QString d = QString::fromLocal8Bit(dossier) + QStringLiteral("/echange");
        QDir().mkpath(d);
        EXPECT_TRUE(pilote->capture(f, QDir(d).filePath(nom)));
    }
    // Goes through the same opening by name as the menu. The cast gives null if the window did not
    // open or is of another class.
    FrmAssistantImport& ouvreAssistant()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistantImport")));
        auto* f
            = dynamic_cast<FrmAssistantImport*>(forms::Pilote::fenetre(QStringLiteral("FrmAssistantImport")));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The boxes pile up over the whole test, so the last text is the latest question and an
    // unchanged count means that nothing was asked.
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }

    std::unique_ptr<forms::Pilote> pilote;
    std::unique_ptr<exchange::MoteurLocal> moteur;
};

// The wizard's look: the separating rules, the buttons' band below the pages, the gradients of
// the side panel and of pages 1 and 2.
TEST_F(FenetresImport, LAssistantDessineSesReglesEtLeFondDuPanneauEtDesPages)
{
    FrmAssistantImport& w = ouvreAssistant();
    // Page 0 is passed for the rules and the band; the list holds the surfaces that must carry a
    // gradient.
    vztest::verifieDecorAssistant(w, w.Page(0), { &w.PictureLeft, &w.Page(1), &w.Page(2) });
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonQuitter));
}

TEST_F(FenetresImport, LAssistantReconnaitLeFichierMontreLesRejetsEtImporte)
{
    // Checked first: a window still listed as unconnected would not be reached from the menu.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmAssistantImport")));
    const QString f = regularisation();
    FrmAssistantImport& w = ouvreAssistant();
    ASSERT_TRUE(w.Loaded());
    EXPECT_EQ(w.Caption(), QStringLiteral("Intégration de régularisations"));
    EXPECT_EQ(w.PageCourante(), 0);
    EXPECT_TRUE(w.Text1(0).Caption().contains(QStringLiteral("liste des formats référencés.")));
    EXPECT_FALSE(w.Bouton(FrmAssistantImport::BoutonPrecedent).Enabled());

    pilote->clique(w.Bouton(FrmAssistantImport::BoutonSuivant));
    ASSERT_EQ(w.PageCourante(), 1);
    EXPECT_FALSE(w.Bouton(FrmAssistantImport::BoutonTerminer).Enabled());
    // A file that is not there, then one of no known format, then the accountant's.
    const QString autre = donnees() + QStringLiteral("/notes.txt");
    // This file exists, unlike absent.ecx, which separates the "not recognised" answer from the
    // "not found" one.
    vztest::ecrit(autre, "Bonjour\r\n");
    const struct
    {
        QString fichier;
        const char* texte;
        bool terminer;
    } cas[] = {
        { donnees() + QStringLiteral("/absent.ecx"),
            "Ce fichier n'a pas été trouvé, vérifiez qu'il est bien présent à l'endroit spécifié.", false },
        { autre, "Ce fichier n'a pas été reconnu, vous ne pouvez pas l'intégrer par ce module.", false },
        { f,
            "Ce fichier a été reconnu comme étant de format : Format ECX (VANTELIS, CORDALIS, TOLVARIN, "
            "ZENTRO)",
            true },
    };
    // The order matters: two refusals first, to show that the buttons stay off, then the good
    // file, whose recognition the rest of the test relies on.
    for (const auto& c : cas) {
        pilote->saisit(w.Saisie(0), c.fichier);
        // Leaving the field is what starts the recognition; the label and the buttons are read
        // right after.
        pilote->touche(forms::vbKeyTab);
        EXPECT_EQ(w.lbl(2).Caption(), QString::fromUtf8(c.texte));
        EXPECT_EQ(w.Bouton(FrmAssistantImport::BoutonTerminer).Enabled(), c.terminer) << c.texte;
        // The report button follows the same condition as Terminer, so one expected value serves
        // for both.
        EXPECT_EQ(w.Bouton(FrmAssistantImport::BoutonInformations).Enabled(), c.terminer) << c.texte;
    }

    // The information report in the preview.
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonInformations));
    auto* apercu
        = dynamic_cast<FrmApercu_Expert*>(forms::Pilote::fenetre(QStringLiteral("FrmApercu_Expert")));
    ASSERT_NE(apercu, nullptr);
    EXPECT_EQ(apercu->Caption(), QStringLiteral("Informations sur le fichier..."));
    EXPECT_EQ(apercu->ModeAffichage(), FrmApercu_Expert::ModeWeb);
    // The page is compared as plain text, free of the report's HTML tags.
    const QString infos = apercu->navigateur()->toPlainText();
    for (const char* t :
        { "Nombre de pièces", "2 pièces comptables", "4 écritures comptables", "Taille du fichier" })
        EXPECT_TRUE(infos.contains(QString::fromUtf8(t))) << t << "\n" << infos.toStdString();
    // The count covers the file as it stands, 3 lines plus 1, with the nil line and the unknown
    // journal still included.
    EXPECT_EQ(w.GetNbLignes_OLD(), 4);
    pilote->clique(apercu->Bouton(FrmApercu_Expert::BoutonQuitter));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmApercu_Expert")));
    // Reading the information must not have written anything yet.
    EXPECT_EQ(ecritures(), 0);

    // Terminer: the rejects shown, "&Oui", the valid lines written.
    QString rejetsVus;
    // Set before the key is pressed, because the preview opens in the middle of the run and holds
    // it until closed. The callback reads the rejects and closes the window with Escape, which
    // lets the run reach its question.
    pilote->quandAffichee(QStringLiteral("FrmApercu_Expert"), [&](forms::Form& a) {
        auto& p = dynamic_cast<FrmApercu_Expert&>(a);
        EXPECT_EQ(p.Caption(), QStringLiteral("Ecritures rejetées"));
        // Copied out because the window no longer exists when the checks are made.
        rejetsVus = p.navigateur()->toPlainText();
        pilote->touche(forms::vbKeyEscape);
    });
    // Queued ahead for the same reason: the question comes while the key below is still being
    // handled.
    pilote->messages().reponds(QStringLiteral("Oui"));
    // F2 stands for Terminer here; the interrupted import test uses the button itself.
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(rejetsVus.contains(QStringLiteral("Le total de la pièce est nul.")))
        << rejetsVus.toStdString();
    EXPECT_TRUE(rejetsVus.contains(QStringLiteral("Le journal 'CABINET1' n'existe pas")));
    EXPECT_TRUE(textes().contains(QStringLiteral(
        "Les écritures rejetées ne seront pas intégrées.\nVoulez-vous lancer l'intégration ?")))
        << textes().join(u'|').toStdString();
    EXPECT_EQ(w.PageCourante(), 2);
    EXPECT_TRUE(w.Page(2).Visible());
    // The 4 lines of the file are split: the two of 50 are written, the nil one and the CABINET1
    // one are rejected.
    EXPECT_EQ(w.Texte0(2).Caption(), QStringLiteral("Import terminé : 2 écritures traitées, 2 rejets."));
    // Once the import is over nothing can be launched again or gone back to with the buttons.
    for (int b : { FrmAssistantImport::BoutonPrecedent, FrmAssistantImport::BoutonSuivant,
             FrmAssistantImport::BoutonTerminer, FrmAssistantImport::BoutonInformations })
        EXPECT_FALSE(w.Bouton(b).Enabled()) << b;
    EXPECT_EQ(ecritures(), 2);
    // The voucher's header must keep a trace that it came from an import.
    EXPECT_EQ(
        vb::CStr(valeur(QStringLiteral("SELECT OrigineCreation FROM EcrEnt"))), QStringLiteral("Import"));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("ImportECX")));

    // Quitter on the end page: no question; the option given back.
    const int boites = pilote->messages().boites().size();
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonQuitter));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmAssistantImport")));
    // The number of boxes has not moved, so closing from the end page asked nothing.
    EXPECT_EQ(pilote->messages().boites().size(), boites);
    // A successful check takes the option, which shows that the wizard had released it; it must
    // therefore be given back on the next line.
    EXPECT_TRUE(session::VerifAccesPoste(FrmAssistantImport::Option));
    session::LibereOption(FrmAssistantImport::Option);
}

// Two ways to end with nothing written, told apart by the end page: refusing the rejects still
// reports their number, while stopping the run announces a cancellation. The same wizard window
// serves for both runs.
TEST_F(FenetresImport, LImportInterrompuNeLaisseRienEtLeDit)
{
    const QString f = regularisation();
    FrmAssistantImport& w = ouvreAssistant();
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonSuivant));
    pilote->saisit(w.Saisie(0), f);
    pilote->touche(forms::vbKeyTab);
    // The rejects refused: nothing written, the end page says what was done.
    pilote->quandAffichee(QStringLiteral("FrmApercu_Expert"), [&](forms::Form& a) { forms::Unload(a); });
    // Refuses the question that follows the rejects; like the callback, it has to be ready before
    // the click.
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonTerminer));
    // The 2 rejects are counted although the user gave up, but the valid lines count as 0 because
    // they were not written.
    EXPECT_EQ(w.Texte0(2).Caption(), QStringLiteral("Import terminé : 0 écritures traitées, 2 rejets."));
    EXPECT_EQ(ecritures(), 0);
    // "Cliquez ici", then the run stopped from the import window: "L'import a été annulé...".
    pilote->clique(w.TexteClic(2));
    // Back on the file page the name is not typed again: the file recognised earlier still serves
    // for the second run.
    ASSERT_EQ(w.PageCourante(), 1);
    // The import window exists only during the run, so its button can be reached only from this
    // callback. The answer is queued just before the click that raises the question.
    pilote->quandAffichee(QStringLiteral("ImportECX"), [&](forms::Form& i) {
        auto& imp = dynamic_cast<exchange::FrmImportECX&>(i);
        pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->clique(imp.Bouton(0));
    });
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonTerminer));
    EXPECT_EQ(w.Texte0(2).Caption(), QStringLiteral("L'import a été annulé..."));
    // Stopping must leave the table as empty as the refusal did.
    EXPECT_EQ(ecritures(), 0);
    // Quitter elsewhere than the end page asks.
    pilote->clique(w.TexteClic(2));
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonQuitter));
    // Answering no has to leave the wizard open; the yes given further down closes it.
    EXPECT_TRUE(w.Loaded());
    EXPECT_EQ(
        textes().last(), QStringLiteral("Etes-vous sûr de vouloir fermer\nl'assistant Expert comptable ?"));
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->clique(w.Bouton(FrmAssistantImport::BoutonQuitter));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmAssistantImport")));
}

TEST_F(FenetresImport, LAssistantNeSOuvrePasQuandUnAutrePosteImporte)
{
    // A second task register plays the other workstation and takes the import's reservation before
    // the wizard tries to.
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    // An empty answer means that the reservation was granted. If it were not, the refusal expected
    // below would prove nothing.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("X 143"), QStringLiteral("X ")).isEmpty());
    // True even though the wizard will not stay: the name was found and the refusal is made by the
    // window itself.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmAssistantImport")));
    // Lets the pending events run, so that the window is looked for only once its refusal has been
    // carried through.
    forms::DoEvents();
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("FrmAssistantImport")), nullptr);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Accès refusé"));
    autre.reinitialise();
}

TEST_F(FenetresImport, LApercuMontreChaqueGenreDeFichier)
{
    // The final slash is needed, as file names are simply added to the end.
    const QString dossier = donnees() + QStringLiteral("/export/");
    QDir().mkpath(dossier);
    // The ECR files where the export writes them, written by the export's own conversion.
    vztest::ecrit(dossier + QStringLiteral("export.ecx"),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VE\"><PIECE "
        "DATEECR=\"2008-02-01\">"
        "<LIGNE COMPTE=\"411000000\" SENS=\"1\" MONTANTREF=\" 10\" MONTANT=\" 0\"/>"
        "<LIGNE COMPTE=\"706000000\" SENS=\"-1\" MONTANTREF=\" 10\" MONTANT=\" 0\"/></PIECE></JOURNAL>"
        "<JOURNAL CODE=\"AC\"><PIECE DATEECR=\"2008-02-01\">"
        "<LIGNE COMPTE=\"401000000\" SENS=\"-1\" MONTANTREF=\" 5\" MONTANT=\" "
        "0\"/></PIECE></JOURNAL></ECX>\n");
    // Two journals in the file give two ECR files in the folder, which is the number the first
    // case expects in the list.
    ASSERT_TRUE(exchange::EcritFichiersECR(dossier + QStringLiteral("export.ecx"), dossier));
    // No line break in this text: the last check on it depends on that.
    vztest::ecrit(dossier + QStringLiteral("greffon.txt"), "une seule ligne");
    const struct
    {
        const char* nom;
        QString genre, chemin, sens;
        QString legende, mode, attente;
        // Entries expected in the file list. Only the ECR kind with its folder present has some;
        // the missing folder gives an empty list, not an error.
        int fichiers;
    } cas[] = {
        { "ECR", QStringLiteral("qorecr"), dossier + QStringLiteral("export.ecx"), QStringLiteral("EXPORT"),
            QStringLiteral("Aperçu avant export"), FrmApercu_Expert::ModeTexte, QString(), 2 },
        { "ECR sans dossier", QStringLiteral("qorecr"), donnees() + QStringLiteral("/vide/export.ecx"),
            QStringLiteral("EXPORT"), QStringLiteral("Aperçu avant export"), FrmApercu_Expert::ModeTexte,
            QString(), 0 },
        { "greffon", QStringLiteral("/opt/qorsage.so"), dossier + QStringLiteral("greffon.txt"),
            QStringLiteral("IMPORT"), QStringLiteral("Aperçu avant import"), FrmApercu_Expert::ModeTexte,
            QString(), 0 },
        { "greffon absent", QStringLiteral("/opt/qorsage.so"), dossier + QStringLiteral("absent.txt"),
            QStringLiteral("EXPORT"), QStringLiteral("Aperçu avant export"), FrmApercu_Expert::ModeTexte,
            QString(), 0 },
        { "vide", QStringLiteral("Fichier vide"), QString(), QStringLiteral("IMPORT"),
            QStringLiteral("Veuillez patienter ..."), FrmApercu_Expert::ModeRien,
            QStringLiteral("Aucune écriture à importer n'a été trouvée."), 0 },
    };
    // Each preview is opened, checked and closed before the next one, since the window is found
    // again by its name alone.
    for (const auto& c : cas) {
        // The arguments are the calling window, the kind, the path and the direction. The caller
        // stays the export wizard even for IMPORT, so the caption has to come from the direction.
        ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmApercu_Expert"),
            { QStringLiteral("FrmAssistantExport"), c.genre, c.chemin, c.sens }));
        auto* p = dynamic_cast<FrmApercu_Expert*>(forms::Pilote::fenetre(QStringLiteral("FrmApercu_Expert")));
        ASSERT_NE(p, nullptr) << c.nom;
        EXPECT_EQ(p->Caption(), c.legende) << c.nom;
        EXPECT_EQ(p->ModeAffichage(), c.mode) << c.nom;
        // Printing is offered in the text mode, even when the text is empty, but not when the
        // preview has nothing to display.
        EXPECT_EQ(p->Bouton(FrmApercu_Expert::BoutonImprimer).Enabled(), c.mode != FrmApercu_Expert::ModeRien)
            << c.nom;
        // An empty expected text means that the waiting label is not checked for this case.
        if (!c.attente.isEmpty()) EXPECT_EQ(p->lblWait.Caption(), c.attente) << c.nom;
        EXPECT_EQ(p->lvFichiers.ListCount(), c.fichiers) << c.nom;
        if (QLatin1String(c.nom) == QLatin1String("ECR")) {
            EXPECT_TRUE(p->panelTexteGauche.Visible());
            pilote->clique(p->lvFichiers);
            // The second entry is the VE file although VE comes first in export.ecx, so the list
            // does not follow the order of the journals there. The journal code takes four places
            // in the name, hence the two spaces.
            p->lvFichiers.ListIndex(1);
            EXPECT_EQ(p->lvFichiers.List(1), QStringLiteral("ecrVE  .dat"));
            // Two records, each followed by a line break of two characters, which is why 2 is
            // added to the record length.
            EXPECT_EQ(p->rtbTexte.Text().size(), 2 * (exchange::kLongueurLigneECR + 2));
            // The account takes the nine characters from offset 8 of the record.
            EXPECT_EQ(p->rtbTexte.Text().mid(8, 9), QStringLiteral("411000000"))
                << p->rtbTexte.Text().left(30).toStdString();
            // The record length plus 1 is the start of the second line; 6 more characters make
            // column 7, as columns count from 1.
            p->rtbTexte.SelStart(exchange::kLongueurLigneECR + 1 + 6); // the box counts a line break once
            p->MajPosition();
            EXPECT_EQ(p->labelBas.Caption(), QStringLiteral("Ligne 2      Colonne 7"));
            image(*p, QStringLiteral("apercu-fichiers-ecr.png"));
        }
        if (QLatin1String(c.nom) == QLatin1String("greffon")) {
            EXPECT_EQ(p->rtbTexte.Text(), QStringLiteral("une seule ligne"));
            p->MajPosition(); // no line break: the position is not shown
            EXPECT_TRUE(p->labelBas.Caption().isEmpty());
        }
        // A missing plug-in file still opens the preview in text mode, with no text.
        if (QLatin1String(c.nom) == QLatin1String("greffon absent"))
            EXPECT_TRUE(p->rtbTexte.Text().isEmpty());
        pilote->touche(forms::vbKeyEscape);
        EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmApercu_Expert"))) << c.nom;
    }
}

TEST_F(FenetresImport, LApercuEstLaProgressionDuTravailEtImprime)
{
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmApercu_Expert")));
    auto* p = dynamic_cast<FrmApercu_Expert*>(forms::Pilote::fenetre(QStringLiteral("FrmApercu_Expert")));
    ASSERT_NE(p, nullptr);
    auto* suivi = dynamic_cast<exchange::ProgressionEchange*>(
        forms::InstanceParNom(QStringLiteral("FrmApercu_Expert")));
    // The object found by name as a progress is the very window shown, not a second one.
    ASSERT_EQ(suivi, p);
    // Shared so that a run can keep the progress after the window is destroyed; the end of the
    // test depends on it.
    const std::shared_ptr<exchange::ProgressionEchange> progression = p->progression();
    progression->vEcrituresMax(40);
    EXPECT_EQ(p->vEcrituresMax(), 40);
    // Giving a maximum is what brings the gauge into view.
    EXPECT_TRUE(p->prgBar.Visible());
    EXPECT_TRUE(progression->IncrementeEcritures(12));
    EXPECT_EQ(p->prgBar.Value(), 12);
    EXPECT_TRUE(progression->IncrementeEcritures(41)); // above the maximum: left
    EXPECT_EQ(p->prgBar.Value(), 12);
    // The file shown: the bar's gauge hidden; printing the page through the HTML printer.
    const QString rapport = donnees() + QStringLiteral("/rejets.xml");
    ASSERT_TRUE(
        exchange::EcritRapportRejets({ { QStringLiteral("VE"), QStringLiteral("Cause"), {}, {},
                                         QStringLiteral("01/02/08"), {}, QStringLiteral("1.00"), {} } },
            rapport));
    p->Affiche(nullptr, QStringLiteral("ecxrejets"), rapport, QStringLiteral("IMPORT"));
    EXPECT_FALSE(p->prgBar.Visible());
    // The XML report is turned into an HTML page written in the data folder, and that page is what
    // the preview shows.
    EXPECT_TRUE(QFileInfo::exists(donnees() + QStringLiteral("/rejetsecx.html")));
    const QString pdf = donnees() + QStringLiteral("/apercu.pdf");
    core::ImpressionHTMLPdf impression(pdf);
    // The printer is a local object installed by address, so it is removed again right after the
    // key, before it goes out of scope.
    core::installeImpressionHTML(&impression);
    pilote->touche(forms::vbKeyF3);
    core::installeImpressionHTML(nullptr);
    // QFileInfo gives 0 for a missing file, so this also proves that the PDF was made.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Quitter: the run holding the progress reads the stop after the window has gone.
    pilote->clique(p->Bouton(FrmApercu_Expert::BoutonQuitter));
    EXPECT_TRUE(progression->vIsInterrompu());
    // Still true after the stop: a run cannot learn from this result that it must end, it has to
    // read vIsInterrompu.
    EXPECT_TRUE(progression->IncrementeEcritures(3));
}

} // namespace
