// The mailing window driven as a user drives it: customers or suppliers, the fields that follow
// the output and the document kind, a criterion refused, the model printed to PDF one page per
// third party, the fax mailing started by the timer and interrupted from the list of the faxes
// prepared, and the question when a mailing is already running.

#include "company/poste.h"
#include "company/preferences.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "fax/fax.h"
#include "fax/fenetres/frmannuaire.h"
#include "fax/fenetres/frmmailing.h"
#include "fax/fenetres/frmrechnumfax.h"
#include "fax/fenetres/frmsyntheserelance.h"
#include "fax/mailing.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/sortieedition.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/statements/modeles_installes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The engine as the window sees it: each job kept with the query the model asks.
class MoteurNote : public print::MoteurImpression
{
public:
    // Nothing is printed. The job is copied, its owner is asked for the INITSQL query, and both
    // are appended together, so travaux and requetes share the same index. Returning true tells
    // the caller that the job succeeded, which lets a batch go on to the next third party.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        QList<vb::Variant> aucun;
        requetes << vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("INITSQL"), aucun));
        // Called after the job was recorded, so a callback that acts on the windows does so as if
        // a print were in progress.
        if (pendant) pendant(travail);
        return true;
    }
    QString ModeSortieCourant() override { return QStringLiteral("I"); }
    QList<print::TravailImpression> travaux;
    QStringList requetes;
    // Optional; when it is empty, jobs are just recorded.
    std::function<void(print::TravailImpression&)> pendant;
};

// Opens the window on a company with three customers (411A, 411C, 411D) and one supplier (401F),
// and puts a recording engine in place of the print engine. Counts of 3 or 1 in the tests come
// from these accounts. Tests that install another engine or factory must put a living one back
// before their locals disappear, because TearDown runs after them.
class FenetreMailing : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        modeles_installes::installe(donnees(), moteur, fabrique);
        // The previous engine is kept so that TearDown can put it back; note belongs to the
        // fixture and outlives the test body.
        avant = print::installeMoteurImpression(&note);
        // The mode is written before LitReglagesFax reads the settings; in the other order the
        // value would not be seen.
        fax::EcritParamFax(fax::SectionFax, QStringLiteral("FAXMODE"), QStringLiteral("1"));
        fax::LitReglagesFax();
        // This identifier is the one expected later in the Demande entry, and the one carried by
        // the row added to ResultatMailing.
        company::EcritIdentifiant(QStringLiteral("POSTE-A"));
        fax::InitFax();
        for (const char* p : { "EDIT01", "EDIT02", "EDIT04" }) company::PutPref(QString::fromLatin1(p), QStringLiteral("O"));
        session::etatSortiesEdition().FaxActif = true;
        ASSERT_FALSE(fax::etatFax().BaseFax.isNothing());
        for (const char* c : { "411A", "411C", "411D", "401F" }) {
            const QString compte = QString::fromLatin1(c);
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'Tiers %1')").arg(compte));
            // The last character of the account ends the fax number, so 411A gets 010203040A and
            // every third party has a different one.
            execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Fax, Ville) VALUES ('%1', '010203040%2', 'LYON')")
                        .arg(compte, compte.right(1)));
        }
        // The fax module and its windows are registered last, once the base, the settings and the
        // accounts are in place.
        fax::installeFax();
        fax::enregistreFenetres();
    }
    void TearDown() override
    {
        // Windows are unloaded while the fax base and the engine are still there, since closing a
        // window may use them. The base is closed next, then the earlier engine is put back, and
        // the company goes last.
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        session::RetireOuvreur(QStringLiteral("frmMailing"));
        core::FermeBase(fax::etatFax().BaseFax);
        print::installeMoteurImpression(avant);
        modeles_installes::libere();
        SocieteFenetres::TearDown();
    }
    // Goes through the session's opening by name, as a menu command would, then lets pending
    // events run before handing back the loaded instance. The opening is expected to succeed, so a
    // refusal must be tested without this helper.
    fax::frmMailing& ouvre(int type = fax::MailingClients)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmMailing"), { type }));
        forms::DoEvents();
        return forms::Instance<fax::frmMailing>();
    }
    // Sets the value by code instead of keystrokes; the events run afterwards so that dependent
    // fields have caught up before a test reads them.
    static void choisit(qorctl::StdSais& champ, const char* valeur)
    {
        champ.Text(QString::fromLatin1(valeur));
        forms::DoEvents();
    }

    // A fresh print state is taken for each test, as GoogleTest builds a new fixture every time.
    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
    MoteurNote note;
    print::MoteurImpression* avant = nullptr;
};

TEST_F(FenetreMailing, LesFournisseursSeulsSontOffertsEtImprimes)
{
    fax::frmMailing& f = ouvre(fax::MailingFournisseurs);
    EXPECT_EQ(f.Caption(), QStringLiteral("Mailing Fournisseurs"));
    EXPECT_FALSE(f.Saisie(fax::frmMailing::ChampFamilles).Visible());
    // With the families field hidden, the accounts field moves up into its place and leaves no
    // gap.
    EXPECT_EQ(f.Saisie(fax::frmMailing::ChampComptes).Top(), f.Saisie(fax::frmMailing::ChampFamilles).Top());
    // The expected date is a fixed text, so this check holds only with the clock set to that day.
    EXPECT_EQ(f.Saisie(fax::frmMailing::ChampDateEnvoi).Text(), QStringLiteral("20/03/08"));
    EXPECT_EQ(f.Saisie(fax::frmMailing::ChampHeureEnvoi).Text(), QStringLiteral("00:00"));
    EXPECT_EQ(f.Bouton(2).Caption(), QStringLiteral("&Sauvegarde;F7"));
    EXPECT_EQ(f.Bouton(2).ToolTipText(), QStringLiteral("Sauvegarde critères d'édition"));
    EXPECT_EQ(vb::CStr(f.Saisie(fax::frmMailing::ChampDocument).Valeur()), QStringLiteral("P"));
    EXPECT_FALSE(f.Saisie(fax::frmMailing::ChampChemin).Enabled());
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "I");
    pilote->focus(f.Saisie(fax::frmMailing::ChampComptes));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(note.travaux.size(), 1) << textesBoites().join(u'|').toStdString();
    // The type of edition is MAILCLI for suppliers as well; what tells them apart is the query.
    EXPECT_EQ(note.travaux.at(0).TypeEdition, QStringLiteral("MAILCLI"));
    // The recorded query is run for real on the company's base. Getting 401F alone proves that the
    // query itself leaves out the three customer accounts.
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(note.requetes.at(0), dao::dbOpenSnapshot);
    QStringList comptes;
    for (; !rs.Eof(); rs.MoveNext()) comptes << vb::CStr(rs(QStringLiteral("Compte")).Value());
    rs.Close();
    EXPECT_EQ(comptes, QStringList { QStringLiteral("401F") });
}

TEST_F(FenetreMailing, LesChampsSuiventLaSortieEtLeGenreDeDocument)
{
    fax::frmMailing& f = ouvre();
    image(f, QStringLiteral("mailing-clients-modele.png"));
    qorctl::StdSais& document = f.Saisie(fax::frmMailing::ChampDocument);
    // Puts the document kind and five enabled states into one text, with 1 for enabled and 0 for
    // disabled, so a single comparison covers the whole screen and a failure shows every field.
    // The controls are read again at each call.
    const auto etat = [&] {
        return QStringLiteral("%1 doc=%2 chemin=%3 parcourir=%4 creation=%5 param=%6")
            .arg(vb::CStr(document.Valeur()))
            .arg(document.Enabled())
            .arg(f.Saisie(fax::frmMailing::ChampChemin).Enabled())
            .arg(f.BoutonParcourir.Enabled())
            .arg(f.Bouton(5).Enabled())
            .arg(f.lstParam.Enabled());
    };
    EXPECT_EQ(etat(), QStringLiteral("P doc=0 chemin=0 parcourir=0 creation=0 param=1")) << "the screen at loading";
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "I");
    EXPECT_EQ(etat(), QStringLiteral("P doc=1 chemin=0 parcourir=0 creation=0 param=1"));
    // Kind W needs a file, so the path, the browse button and Bouton(5) become available, while
    // the parameter list, used with kind P, is disabled.
    choisit(document, "W");
    EXPECT_EQ(etat(), QStringLiteral("W doc=1 chemin=1 parcourir=1 creation=1 param=0"));
    image(f, QStringLiteral("mailing-clients-document.png"));
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "T");
    EXPECT_EQ(etat(), QStringLiteral("W doc=1 chemin=1 parcourir=1 creation=1 param=0")) << "still W";
    // Output E forces the kind back to P and locks it, which also closes the path fields; T, just
    // before, left W alone.
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "E");
    EXPECT_EQ(etat(), QStringLiteral("P doc=0 chemin=0 parcourir=0 creation=0 param=1"));
}

TEST_F(FenetreMailing, UnCritereRefuseGardeLeFocus)
{
    fax::frmMailing& f = ouvre();
    qorctl::StdSais& comptes = f.Saisie(fax::frmMailing::ChampComptes);
    pilote->focus(comptes);
    pilote->tape(QStringLiteral("4110000000001"));
    // Leaving the field is what triggers the check. Once the events have run, the focus must be
    // back on the same control and one message shown.
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_EQ(forms::Screen::ActiveControl(), &comptes);
    EXPECT_EQ(textesBoites().size(), 1);
}

TEST_F(FenetreMailing, SansDocumentLeMailingWordEstRefuse)
{
    fax::frmMailing& f = ouvre();
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "I");
    choisit(f.Saisie(fax::frmMailing::ChampDocument), "W");
    // Kind W was chosen but the path left blank, so F2 must stop at the message and no job may
    // reach the engine.
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Erreur à l'ouverture de Word"));
    EXPECT_TRUE(note.travaux.isEmpty());
}

TEST_F(FenetreMailing, LeModeleSImprimeEnPdfUnePageParTiers)
{
    const QString pdf = donnees() + QStringLiteral("/mailing.pdf");
    // The recording engine is taken away here, because this test needs a real file.
    print::installeMoteurImpression(nullptr);
    print::FabriquePeripheriquesQt fabriqueQt;
    print::ServicesImpressionFenetres services;
    // The engine is lent two local objects by pointer. They must be taken back before the test
    // returns, since TearDown still runs with moteur.
    moteur.Fabrique = &fabriqueQt;
    moteur.Services = &services;
    moteur.DernierFichierPDF = pdf;
    fax::frmMailing& f = ouvre();
    // The PDF output, as the print dialog gives it.
    pilote->dialogues().repondsFichier(win::cheminWindows(pdf));
    int code = 11;
    QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
    EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args)));
    forms::DoEvents();
    // Done before the first assertion that can leave the function, so that the state never keeps a
    // pointer to a destroyed local.
    moteur.Fabrique = &fabrique;
    moteur.Services = nullptr;
    // A missing file has size 0 in Qt, so this one test covers both a file not written and one
    // nearly empty.
    ASSERT_GT(QFileInfo(pdf).size(), 1000) << textesBoites().join(u'|').toStdString() << pilote->dialogues().demandes().size();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    // This also fails when pdfinfo cannot be started, so the tool must be installed on the machine
    // running the test.
    ASSERT_TRUE(info.waitForFinished(30000));
    // Three pages for the three customers, the supplier being left out. The line end in the
    // pattern keeps 30 or 31 pages from matching.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    // The picture is made on request, when VZ_IMAGES names a folder; its result is not checked, so
    // a missing pdftoppm does not fail the test.
    if (!images.isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                                                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                                                pdf, QDir(images).filePath(QStringLiteral("lettre-modele")) });
        p.waitForFinished(30000);
    }
}

TEST_F(FenetreMailing, LeFaxPartAuTopEtSInterrompDepuisLaListeDesFaxPrepares)
{
    fax::frmMailing& f = ouvre();
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "T");
    // Answers are queued before the key is pressed, because the question is asked while the key is
    // being handled.
    pilote->messages().reponds(QStringLiteral("Continuer"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(note.travaux.isEmpty()) << "the fax waits for the timer";
    // F2 just leaves a request under the station's name; the sending itself happens when the timer
    // finds that request.
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QStringLiteral("POSTE-A"));
    int n = 0;
    // Runs inside the printing of each fax, which is the moment when a user could press Escape in
    // the list.
    note.pendant = [&](print::TravailImpression&) {
        // Escape in the list of the faxes prepared during the first fax.
        fax::frmAnnuaire& liste = forms::Instance<fax::frmAnnuaire>();
        // The counter limits Escape to the first job. If the batch wrongly went on, the later jobs
        // would add to the count checked below instead of asking again.
        if (++n == 1 && liste.Loaded()) {
            pilote->focus(liste.Bouton(0));
            pilote->touche(forms::vbKeyEscape);
            forms::DoEvents();
        }
    };
    pilote->messages().reponds(QStringLiteral("Interrompre"));
    // The timer's handler is called directly, so the test does not wait for real time to pass.
    f.Timer1_Timer();
    forms::DoEvents();
    // Three customers were due; one job shows that the interruption stopped the batch after the
    // fax in progress.
    EXPECT_EQ(note.travaux.size(), 1) << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(textesBoites().contains(QStringLiteral("Confirmez l'interruption de l'envoi de fax")));
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("NbFax")), QStringLiteral("0"));
    // The request is erased on interruption; otherwise the next tick would start the mailing
    // again, which the second call to the handler checks.
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString());
    EXPECT_FALSE(fax::etatFax().MailingEnCours);
    f.Timer1_Timer();
    EXPECT_EQ(note.travaux.size(), 1) << "nothing pending";
}

// The print engine itself, noting after each job what the list of the faxes prepared shows.
class MoteurRegarde : public print::MoteurImpression
{
public:
    // The real printing runs first and the list is read afterwards, so each view shows the state
    // left by that job. Caption and lines are joined with "|", giving one text per job.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        const bool imprime = print::MoteurImpression::ImprimeEdition(travail);
        fax::frmAnnuaire& liste = forms::Instance<fax::frmAnnuaire>();
        // A closed list gives the single mark "<fermée>", and the loop below is then not entered.
        QStringList vue { liste.Loaded() ? liste.Caption() : QStringLiteral("<fermée>") };
        for (int i = 0; liste.Loaded() && i < liste.ListEnvoi.ListCount(); ++i)
            vue << liste.ListEnvoi.List(i);
        vues << vue.join(u'|');
        return imprime;
    }
    QStringList vues;
};

// Each fax job of the batch records its recipient through the fax module, which reports it to
// the list of the faxes prepared: the caption names the fax being printed, the list those before.
TEST_F(FenetreMailing, LeMailingParFaxDUnModeleListeSesFaxPrepares)
{
    // Each number uses a different separator, so the views also check the clean-up: "01 11",
    // "02.22" and "03-33" must appear as 0111, 0222 and 0333.
    const char* faxes[][2] = { { "411A", "01 11" }, { "411C", "02.22" }, { "411D", "03-33" } };
    for (const auto& [compte, numero] : faxes)
        execute(QStringLiteral("UPDATE PlanTiers SET Fax = '%1' WHERE Compte = '%2'")
                    .arg(QString::fromLatin1(numero), QString::fromLatin1(compte)));
    MoteurRegarde regarde;
    // regarde is a local object, so note is installed again as soon as the batch is over, before
    // regarde goes out of scope.
    print::installeMoteurImpression(&regarde);
    fax::frmMailing& f = ouvre();
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "T");
    pilote->messages().reponds(QStringLiteral("Continuer"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    f.Timer1_Timer();
    forms::DoEvents();
    print::installeMoteurImpression(&note);
    // One view per customer in account order. The fax being printed is in the caption and enters
    // the list at the next job, so the first view has no line and the third has two.
    EXPECT_EQ(regarde.vues,
        QStringList({ QStringLiteral("Fax en cours : 0111 (Tiers 411A) "),
            QStringLiteral("Fax en cours : 0222 (Tiers 411C) |0111\tTiers 411A"),
            QStringLiteral("Fax en cours : 0333 (Tiers 411D) |0111\tTiers 411A|0222\tTiers 411C") }))
        << textesBoites().join(u'|').toStdString();
    // The end of the batch closes the list; the mailing is over.
    EXPECT_FALSE(forms::Instance<fax::frmAnnuaire>().Loaded());
    EXPECT_FALSE(fax::etatFax().MailingEnCours);
}

TEST_F(FenetreMailing, UnMailingEnCoursEstProposeALAnnulation)
{
    fax::etatFax().MailingEnCours = true;
    pilote->messages().reponds(QStringLiteral("Non"));
    // The session is called directly because ouvre would expect success, whereas "Non" must leave
    // the window unloaded and the running mailing untouched.
    session::OuvreFenetreParNom(QStringLiteral("frmMailing"), { 0 });
    forms::DoEvents();
    ASSERT_FALSE(textesBoites().isEmpty());
    EXPECT_EQ(textesBoites().at(0), QStringLiteral("Procedure de mailing en cours.\nSouhaitez-vous l'annuler!"));
    EXPECT_FALSE(forms::Instance<fax::frmMailing>().Loaded());
    EXPECT_TRUE(fax::etatFax().MailingEnCours);
    // With "Oui" the same opening goes through and clears the flag, so the earlier mailing is
    // given up before the new window is used.
    pilote->messages().reponds(QStringLiteral("Oui"));
    ouvre();
    EXPECT_TRUE(forms::Instance<fax::frmMailing>().Loaded());
    EXPECT_FALSE(fax::etatFax().MailingEnCours);
}

} // namespace

#include "fax/fenetres/wordenr8.h"
#include "fax/fusion.h"
#include "tests/fax/mailing/fusion_support.h"

namespace {

TEST_F(FenetreMailing, SansMoteurDeFusionLaPreparationLeDitEtSeFerme)
{
    const QByteArray path = qgetenv("PATH");
    // With a PATH that leads nowhere the merge engine cannot be found. The real value is put back
    // before the assertions, as a failed ASSERT leaves the function and would keep the broken PATH
    // for later tests.
    qputenv("PATH", "/rien");
    fax::frmMailing& f = ouvre();
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "I");
    choisit(f.Saisie(fax::frmMailing::ChampDocument), "W");
    pilote->focus(f.Saisie(fax::frmMailing::ChampChemin));
    pilote->touche(forms::vbKeyInsert);
    forms::DoEvents();
    qputenv("PATH", path);
    ASSERT_EQ(textesBoites().size(), 1);
    // The message constant is not shown as it stands: its first character is dropped and each @
    // becomes a line break, so the test applies the same changes before comparing.
    EXPECT_EQ(textesBoites().at(0), fax::MessageMoteurAbsent.mid(1).replace(u'@', u'\n'));
    // The preparation window must close by itself, and the mailing window behind it must stay
    // open.
    EXPECT_FALSE(forms::Instance<fax::WordEnr8>().Loaded());
    EXPECT_TRUE(f.Loaded());
}

TEST_F(FenetreMailing, LeDocumentPrepareEstFusionnePourChaqueClient)
{
    // Created before the window is used, so that the stub is already on the PATH when the engine
    // is looked for.
    fusion_test::SofficeFactice soffice;
    QTemporaryDir dossier;
    const QString document = dossier.filePath(QStringLiteral("lettre.odt"));
    fax::frmMailing& f = ouvre();
    choisit(f.Saisie(fax::frmMailing::ChampSortie), "I");
    choisit(f.Saisie(fax::frmMailing::ChampDocument), "W");
    pilote->focus(f.Saisie(fax::frmMailing::ChampChemin));
    // Insert in the path field opens the preparation of a document, provided the kind is W, which
    // enables that field.
    pilote->touche(forms::vbKeyInsert);
    forms::DoEvents();
    fax::WordEnr8& w = forms::Instance<fax::WordEnr8>();
    ASSERT_TRUE(w.Visible()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(w.Caption(), QStringLiteral("Mailing Microsoft Word"));
    image(w, QStringLiteral("mailing-microsoft-word.png"));
    pilote->focus(w.Saisie);
    w.Saisie.Text(win::cheminWindows(document));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_FALSE(w.Loaded());
    ASSERT_TRUE(QFileInfo(document).isFile());
    // An OpenDocument file is a zip archive whose text is in content.xml; the merge fields are
    // looked for there by their names between guillemets.
    const QByteArray champs = vztest::partieZip(document, "content.xml");
    EXPECT_TRUE(champs.contains("«Compte»")) << champs.toStdString();
    EXPECT_TRUE(champs.contains("«Nom»"));
    // The saved path is kept in two places: as the last document in the settings, and in the
    // mailing window, from which the next F2 takes it.
    EXPECT_EQ(core::LitIni(QStringLiteral("Publipostage"), QStringLiteral("LastDoc")), win::cheminWindows(document));
    EXPECT_EQ(f.Saisie(fax::frmMailing::ChampChemin).Text(), win::cheminWindows(document));
    pilote->focus(f.Saisie(fax::frmMailing::ChampComptes));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    // One merged job for each of the three customers; the supplier gets none.
    ASSERT_EQ(note.travaux.size(), 3) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(note.travaux.at(0).TypeEdition, QStringLiteral("SYS_FUSION"));
    // The stub numbers documents from 0, so 1 is the second one received, which must hold the data
    // of the second customer, 411C.
    EXPECT_TRUE(soffice.contenuRecu(1).contains("Tiers 411C")) << soffice.contenuRecu(1).toStdString();
}

} // namespace

namespace {

TEST_F(FenetreMailing, FermerLaFenetreLaisseLaDemandeDUnAutrePoste)
{
    // The request carries another station's name. This station is POSTE-A, so unloading its window
    // must leave the entry as it is; erasing it would cancel the other station's mailing.
    core::EcritIni(QStringLiteral("Mailing"), QStringLiteral("Demande"), vb::Variant(QStringLiteral("POSTE-B")));
    fax::frmMailing& f = ouvre();
    forms::Unload(f);
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QStringLiteral("POSTE-B"));
}

TEST_F(FenetreMailing, EchapDansLesResultatsFermeAussiLeMailing)
{
    fax::frmMailing& f = ouvre();
    // The row belongs to POSTE-A, the current station, so that the results window has something to
    // show.
    fax::etatFax().BaseFax.Execute(
        QStringLiteral("INSERT INTO ResultatMailing (Utilisateur, IdTiers, NomTiers, TitreFax, Resultat) "
                       "VALUES ('POSTE-A', '411A', 'Tiers 411A', 'Mailing', 'Le numéro de fax est occupé')"));
    fax::frmSyntheseRelance& r = forms::Instance<fax::frmSyntheseRelance>();
    // The type is set before the window is activated, so that it is known when the window appears.
    r.TypeMail(1);
    r.ActiveForm();
    forms::DoEvents();
    ASSERT_TRUE(r.Visible());
    pilote->touche(forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_FALSE(r.Loaded());
    // One Escape closes both: the results window and the mailing window opened before it.
    EXPECT_FALSE(f.Loaded());
}

} // namespace
