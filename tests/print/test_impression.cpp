// The print job's life: kinds, printer modes, copies and their call-backs, refusals and stops.

#include "core/ini.h"
#include "print/imprimante.h"
#include "print/impression.h"
#include "print/script.h"
#include "tests/print/impression_support.h"

#include <QCoreApplication>
#include <QFile>

namespace print::test {
namespace {

// Jobs are run against scripted services and a recording device, then judged by what was recorded:
// the codes sent to the owner, the journal of document and page events, and the boxes shown. A
// test fills a TravailImpression, hands it to ImprimeEdition and reads the engine's state in
// moteur, either afterwards or from a call-back while the job is still running. Runs of several
// jobs are held together by a SerieEditions object, whose scope marks the run's beginning and end.
// This first row pairs an output letter asked for with the one the engine keeps.
struct CasSortie
{
    const char* nom;
    const char* demandee;
    char normalisee;
};

class Normalisation : public ::testing::TestWithParam<CasSortie>
{
};

TEST_P(Normalisation, DonneLeGenreDuTravail)
{
    EXPECT_EQ(NormaliseSortie(QString::fromLatin1(GetParam().demandee)), QChar::fromLatin1(GetParam().normalisee));
}

// Lower case is accepted. An unknown letter, an empty or blank text and a text of two letters all
// fall back to E, the preview; "IR" is not read as its first letter.
INSTANTIATE_TEST_SUITE_P(Sorties, Normalisation,
    ::testing::Values(CasSortie { "MinusculeConnue", "x", 'X' }, CasSortie { "Inconnue", "Z", 'E' },
        CasSortie { "Vide", "", 'E' }, CasSortie { "Blanc", " ", 'E' }, CasSortie { "Mail", "m", 'M' },
        CasSortie { "Ouverture", "O", 'E' }, CasSortie { "DeuxLettres", "IR", 'E' }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(ImpressionTest, LeProprietaireRecoitLesCodesDansLOrdre)
{
    TravailImpression t = travail(QStringLiteral("I"), 2);
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    // 0 and 5 frame the job, 1 and 4 frame each copy, and the 6 between them marks the end of its
    // page. Two copies of one page therefore give 1, 6, 4 twice.
    EXPECT_EQ(proprietaire.codes, (QList<int> { 0, 1, 6, 4, 1, 6, 4, 5 }));
    EXPECT_EQ(fabrique.journal.textes(), (QStringList { "copie 1", "copie 2" }));
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 1);
    EXPECT_EQ(fabrique.journal.evenements.first(), QStringLiteral("document Vurezo - Pièces"));
    EXPECT_FALSE(moteur.ImpressionEnCours);
    EXPECT_FALSE(moteur.DCImpression) << "the printer is released at the end of a printing job";
}

// A company close asked from inside the job's event loop (the preview lets events through):
// the job sees the stop first and ends; the close runs after it, from the event loop.
TEST_F(ImpressionTest, UneFermetureDemandeePendantLeTravailAttendSaFin)
{
    // Three copies are asked for, so that the single copy counted below shows the job was cut
    // short.
    TravailImpression t = travail(QStringLiteral("I"), 3);
    bool ferme = false;
    bool travailEnCours = true;
    services.script = [&](int) {
        // Called from inside a copy, this keeps the function for later and answers true. The
        // script then returns 0, so it is the stop and not a script error that ends the job.
        const bool differee = DiffereApresImpression([&] {
            ferme = true;
            travailEnCours = moteur.ImpressionEnCours;
        });
        EXPECT_TRUE(differee);
        EXPECT_FALSE(ferme) << "nothing goes while the job is below on the stack";
        return 0;
    };
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t)) << "the job was stopped";
    EXPECT_EQ(services.copies, 1) << "the stop ends the job before its next copy";
    EXPECT_FALSE(ferme) << "nor under the job's callers";
    // The kept function waits in the event loop, so ferme can change only once the loop has had a
    // turn.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ferme);
    EXPECT_FALSE(travailEnCours);
    // This function would set ferme back to false if it ran. The turn of the event loop that
    // follows shows that it was not queued either: on a false answer the caller has to do the work
    // itself.
    EXPECT_FALSE(DiffereApresImpression([&] { ferme = false; })) << "with no job the caller closes at once";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ferme);
}

// A preview shows from its first page on: until then the print dialog stands for it, so that a
// script that loops before printing anything can be stopped by its "Interrompre".
class ServicesApercuLent : public ServicesScript
{
public:
    // The stop is asked for as soon as the window shows, but being queued it reaches the job only
    // if the looping script lets events through. Without that the test would never end.
    void MontreStatut(const QString& legende) override
    {
        statuts << legende;
        // As the dialog's "Interrompre" does: queued, run when the events get a turn.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { ArreteImpression(); }, Qt::QueuedConnection);
    }
    void FermeStatut() override { ++fermetures; }
    void Apercu(int code) override { apercus << code; }
    QStringList statuts;
    int fermetures = 0;
    QList<int> apercus;
};

TEST_F(ImpressionTest, UnApercuDontLeScriptBoucleAvantSaPremierePageSInterrompt)
{
    ServicesApercuLent s;
    // fini is set only after a loop that cannot end by itself. Its absence at the end proves that
    // the stop broke off the evaluation, and did not merely leave the loop and run the rest.
    s.script = [](int) {
        script::InitScript();
        script::EvalueScript(QStringLiteral("Tant Que Vrai\nFin Tant Que\nfini = 1"));
        return 0;
    };
    moteur.Services = &s;
    TravailImpression t = travail(QStringLiteral("E"));
    t.Titre = QStringLiteral("Balance");
    moteurImpression().ImprimeEdition(t);
    // The engine holds a pointer to the local s, so the fixture's services are put back before s
    // goes out of scope.
    moteur.Services = &services;
    EXPECT_EQ(s.statuts, QStringList { QStringLiteral("Préparation de l'aperçu \"Balance\"") });
    EXPECT_TRUE(moteur.ArretUtilisateur);
    EXPECT_GE(s.fermetures, 1) << "the dialog goes with the job";
    EXPECT_FALSE(moteur.ImpressionEnCours);
    EXPECT_FALSE(s.apercus.contains(PageTerminee));
    script::Valeur v;
    EXPECT_FALSE(script::ChercheVariable(QStringLiteral("fini"), v)) << "the script stops where it was";
}

// The status window and the edition's settings as the jobs see them.
class ServicesStatut : public ServicesScript
{
public:
    void MontreStatut(const QString&) override { ++ouvertures; }
    void FermeStatut() override { ++fermetures; }
    int OrientationEdition(const QString&) override
    {
        ++orientations;
        return 0;
    }
    int ouvertures = 0;
    int fermetures = 0;
    int orientations = 0;
};

// Letters printed one job each as one run: the status stays up from one job to the next and
// closes once, at the run's end; the edition's settings are read for the first job only. Outside
// a run each job closes its own.
TEST_F(ImpressionTest, UneSerieDeTravauxGardeLeStatutJusquASaFin)
{
    ServicesStatut s;
    moteur.Services = &s;
    {
        // The braces are the run: it ends when serie is destroyed at the closing one. That is why
        // the closings are counted once inside the braces and once after them.
        const SerieEditions serie;
        for (int i = 0; i < 3; ++i) {
            TravailImpression t = travail(QStringLiteral("I"));
            EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
        }
        // Each job asks for the status again, so there are 3 openings for the single closing at
        // the run's end.
        EXPECT_EQ(s.ouvertures, 3);
        EXPECT_EQ(s.fermetures, 0) << "the status stays up between the run's jobs";
        EXPECT_EQ(s.orientations, 1);
    }
    EXPECT_EQ(s.fermetures, 1) << "the run's end closes it";
    // A lone job after the run reads the settings again and closes its own status, which takes
    // both counters from 1 to 2.
    TravailImpression t = travail(QStringLiteral("I"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    moteur.Services = &services;
    EXPECT_EQ(s.fermetures, 2);
    EXPECT_EQ(s.orientations, 2);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 4) << "each job is its own document";
}

TEST_F(ImpressionTest, ZeroExemplaireImprimeUneCopieEtLaPremierePageEstUne)
{
    // Zero copies and a first page of zero are both raised to 1. The number of copies is corrected
    // in the caller's own t, where the test reads it back.
    TravailImpression t = travail(QStringLiteral("I"), 0);
    t.PremierePage = 0;
    // No page has this number, so the 1 expected below must have been read by the script during
    // the job.
    int premierePage = -1;
    services.script = [&](int) {
        premierePage = moteur.Page;
        return 0;
    };
    ImprimeEdition(t);
    EXPECT_EQ(services.copies, 1);
    EXPECT_EQ(t.Exemplaires, 1);
    EXPECT_EQ(premierePage, 1);
}

TEST_F(ImpressionTest, LePremierTravailSurUneFileEcritSonModeAuto)
{
    TravailImpression t = travail(QStringLiteral("I"));
    ImprimeEdition(t);
    // The test writes no mode itself: the job adds the entry, under the name of the print queue.
    EXPECT_EQ(core::LitIni(QStringLiteral("Modes Imprimantes"), QStringLiteral("Bureau")), QStringLiteral("Auto"));
}

struct CasMode
{
    const char* nom;
    // The text as stored in the settings: a word or a single letter, in either case.
    const char* mode;
    const char* demandee;
    const char* resultat;
};

class ModeImprimante : public ImpressionTest, public ::testing::WithParamInterface<CasMode>
{
};

// The mode chooses between the printer's careful and raw printing, for a preview too; a PDF, a
// mail, a fax or an export stays what was asked.
TEST_P(ModeImprimante, ForceLesImpressionsEtLesApercus)
{
    // Written under "Bureau", the queue the fixture's jobs print on, so that
    // AppliqueModeImprimante finds it.
    core::EcritIni(QStringLiteral("Modes Imprimantes"), QStringLiteral("Bureau"), vb::Variant(QString::fromLatin1(GetParam().mode)));
    TravailImpression t = travail(QString::fromLatin1(GetParam().demandee));
    AppliqueModeImprimante(t);
    EXPECT_EQ(t.ModeSortie, QString::fromLatin1(GetParam().resultat));
}

// "Rapide", "R" and "r" force R, and "I" forces I; "Auto" and a letter that is no mode, such as X,
// leave the request alone. Only the requests I, R and E are changed: under R a preview becomes R,
// while P, M, T and X keep their letter.
INSTANTIATE_TEST_SUITE_P(Modes, ModeImprimante,
    ::testing::Values(CasMode { "RapideSurSoignee", "Rapide", "I", "R" },
        CasMode { "SoigneeSurRapide", "I", "R", "I" }, CasMode { "AutoLaisse", "Auto", "I", "I" },
        CasMode { "MinusculeLue", "r", "i", "R" }, CasMode { "PdfReste", "R", "P", "P" },
        CasMode { "MailReste", "R", "M", "M" }, CasMode { "FaxReste", "R", "T", "T" },
        CasMode { "ExportReste", "R", "X", "X" }, CasMode { "ApercuEnRapide", "R", "E", "R" },
        CasMode { "ApercuEnSoignee", "I", "E", "I" }, CasMode { "ApercuEnAuto", "Auto", "E", "E" },
        CasMode { "AutreLettreIgnoree", "X", "I", "I" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(ImpressionTest, UnSecondTravailPendantLePremierEstRefuse)
{
    int fins = 0;
    proprietaire.pendant = [&](int code) {
        // The second job is started from the first one's own call-back, while the first is still
        // on the stack with its copy begun.
        if (code == ExemplaireDebute) {
            TravailImpression second = travail(QStringLiteral("I"));
            // Without an owner the second job cannot send codes to this call-back, so fins counts
            // the end of the first job alone.
            second.Proprietaire = nullptr;
            EXPECT_FALSE(moteurImpression().ImprimeEdition(second));
        }
        if (code == ImpressionTerminee) ++fins;
    };
    TravailImpression t = travail(QStringLiteral("I"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    // ASSERT leaves the test here if no box was shown, since at(0) below needs an element in the
    // list.
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Impossible !"));
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("Une impression est déjà en cours...")));
    EXPECT_EQ(fins, 1);
    EXPECT_EQ(fabrique.journal.textes(), QStringList { "copie 1" }) << "the running job goes on";
}

TEST_F(ImpressionTest, PageDebutSortDepuisCettePage)
{
    TravailImpression t = travail(QStringLiteral("I"));
    // Pages 1 and 2 go through the script but not to the device, so the journal shows 2 pages
    // where the owner receives 4 page ends.
    t.PageDebut = 3;
    services.script = [](int) {
        for (int p = 1; p <= 4; ++p) {
            ImprimeLigne(QStringLiteral("page %1").arg(p));
            // Every page is ended by the script, the last one included. The count of 4 below also
            // shows that the end of the copy adds no empty fifth page.
            FinPageCourante();
        }
        return 0;
    };
    ImprimeEdition(t);
    EXPECT_EQ(fabrique.journal.textes(), (QStringList { "page 3", "page 4" }));
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 2);
    EXPECT_EQ(proprietaire.codes.count(PageTerminee), 4) << "pages not drawn are still run and counted";
}

TEST_F(ImpressionTest, UneErreurDeScriptArreteLesCopiesSuivantes)
{
    TravailImpression t = travail(QStringLiteral("I"), 3);
    services.script = [](int copie) {
        ServicesScript::ImprimeLigneCopie(copie);
        // Any value but 0 is an error here: copy 2 has printed its line when it fails, and copy 3
        // is never started.
        return copie == 2 ? 13 : 0;
    };
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(services.copies, 2);
    // The failed copy gets its 1 and its 4 but no 6, since its page is not ended. The 5 still
    // comes last.
    EXPECT_EQ(proprietaire.codes, (QList<int> { 0, 1, 6, 4, 1, 4, 5 }));
    // The copies share one document, so the error in copy 2 drops the whole of it, copy 1
    // included.
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("abandon")), 1);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 0);
}

TEST_F(ImpressionTest, LArretDemandePendantUneCopieAbandonneLeDocument)
{
    TravailImpression t = travail(QStringLiteral("I"), 2);
    services.script = [](int copie) {
        ServicesScript::ImprimeLigneCopie(copie);
        // The script still returns 0, so the false answer of ImprimeEdition comes from the stop
        // alone.
        ArreteImpression();
        return 0;
    };
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    // The stop can still be read once the job is over; the loops over a run rely on this to know
    // when to leave.
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_EQ(services.copies, 1);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("abandon")), 1);
}

TEST_F(ImpressionTest, UnMailSansDestinataireLeDemandeEtUnAbandonNImprimeRien)
{
    TravailImpression t = travail(QStringLiteral("M"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    // The address is asked for once, before any copy. Without an answer the job ends there, and
    // the owner receives 5 although no 0 came first.
    EXPECT_EQ(services.demandesAdresse, 1);
    EXPECT_EQ(services.copies, 0);
    EXPECT_TRUE(fabrique.journal.evenements.isEmpty());
    EXPECT_EQ(proprietaire.codes, QList<int> { 5 }) << "FinImpression still runs";
    EXPECT_FALSE(moteur.ImpressionEnCours);
}

TEST_F(ImpressionTest, UnMailAvecDestinatairesEnvoieLePdfPuisLEfface)
{
    TravailImpression t = travail(QStringLiteral("M"));
    t.DestinatairesMail = QStringLiteral("compta@exemple.fr");
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(services.demandesAdresse, 0);
    ASSERT_EQ(services.mails, QStringList { "compta@exemple.fr" });
    const QString fichier = services.fichiersMail.at(0);
    EXPECT_TRUE(fichier.endsWith(QLatin1String(".PDF")));
    EXPECT_FALSE(QFile::exists(fichier)) << "the temporary PDF is deleted once sent";
    // The device is asked for a PDF although the job is a mail, because the mail carries the
    // edition as a PDF file.
    EXPECT_EQ(fabrique.demandes.at(0).genre, GenreSortie::Pdf);
}

TEST_F(ImpressionTest, UnPdfSansFichierDemandeLeNomPuisLeGarde)
{
    services.fichierPdf = temp.filePath(QStringLiteral("edition.pdf"));
    TravailImpression t = travail(QStringLiteral("P"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(services.titresDialogue, QStringList { "Enregistrer l'édition sous" });
    EXPECT_TRUE(fabrique.journal.evenements.contains(QStringLiteral("fichier ") + services.fichierPdf));
    // This job names no file either: it takes over the name given for the first one, so the box
    // count stays at 1.
    TravailImpression suivant = travail(QStringLiteral("P"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(suivant));
    EXPECT_EQ(services.titresDialogue.size(), 1) << "the last name is proposed without asking";
}

TEST_F(ImpressionTest, UnPdfDontLeNomEstRefuseNImprimeRien)
{
    TravailImpression t = travail(QStringLiteral("P"));
    // The file name is settled before the document begins, so a refusal leaves the journal empty
    // and no copy run.
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    EXPECT_EQ(services.copies, 0);
    EXPECT_TRUE(fabrique.journal.evenements.isEmpty());
}

// Jobs of a run writing a PDF file (a letter per account): one document, opened by the first job
// under the name asked once, every job's pages in it in order, closed at the run's end only. A
// job outside a run still writes its own document.
TEST_F(ImpressionTest, UneSerieDeTravauxEnPdfEcritUnSeulDocument)
{
    services.fichierPdf = temp.filePath(QStringLiteral("lettres.pdf"));
    {
        const SerieEditions serie;
        for (int i = 0; i < 3; ++i) {
            TravailImpression t = travail(QStringLiteral("P"));
            EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
        }
        EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 0) << "the document stays open between the jobs";
    }
    EXPECT_EQ(services.titresDialogue.size(), 1);
    EXPECT_EQ(fabrique.demandes.size(), 1) << "one device for the run";
    // One document and one file event, then a page block for each job, and a single end. The copy
    // number goes on from one job to the next, which makes the order of the pages visible.
    EXPECT_EQ(fabrique.journal.evenements,
        (QStringList { "document Vurezo - Pièces", "fichier " + services.fichierPdf, "page", "texte copie 1", "fin page", "page",
            "texte copie 2", "fin page", "page", "texte copie 3", "fin page", "fin document" }));
    EXPECT_FALSE(moteur.DocumentSerie);
    EXPECT_EQ(proprietaire.codes.count(5), 3) << "each job still ends for its owner";

    // Emptied so that the counts below belong to the lone job only.
    fabrique.journal.evenements.clear();
    TravailImpression seul = travail(QStringLiteral("P"));
    EXPECT_TRUE(moteurImpression().ImprimeEdition(seul));
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("document Vurezo - Pièces")), 1);
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 1);
}

// A job of the run naming another file closes the run's document there and opens its own, which
// the later jobs without a name go on in.
TEST_F(ImpressionTest, UnTravailDeLaSerieNommantUnAutreFichierOuvreUnAutreDocument)
{
    const QString a = temp.filePath(QStringLiteral("a.pdf"));
    const QString b = temp.filePath(QStringLiteral("b.pdf"));
    {
        const SerieEditions serie;
        // The third job has no name and goes on in b, the document open at that moment, and not in
        // the run's first file.
        for (const QString& fichier : { a, b, QString() }) {
            TravailImpression t = travail(QStringLiteral("P"));
            t.FichierPDF = fichier;
            EXPECT_TRUE(moteurImpression().ImprimeEdition(t));
        }
    }
    const QStringList& ev = fabrique.journal.evenements;
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), 2);
    // The end of a's document has to come before b's opening: the run has one document open at a
    // time.
    EXPECT_LT(ev.indexOf(QStringLiteral("fin document")), ev.indexOf("fichier " + b));
    EXPECT_EQ(ev.mid(ev.indexOf("fichier " + b)),
        (QStringList { "fichier " + b, "page", "texte copie 2", "fin page", "page", "texte copie 3", "fin page", "fin document" }));
    EXPECT_TRUE(services.titresDialogue.isEmpty());
}

// Where the device is made to fail: when the document's file is opened, or when it is finished at
// the run's end.
enum class Panne { Aucune, Ouverture, Fermeture };

// Jobs are numbered from 1, because arretAu and erreurAu are compared with the copy number, which
// goes on through the run's one-copy jobs. 0 therefore matches no job.
struct CasSeriePdf
{
    const char* nom;
    int travaux;
    int arretAu; // the job whose copy asks to stop; 0: none
    int erreurAu; // the job whose script fails; 0: none
    bool garde; // the document is closed whole (else dropped)
    Panne panne = Panne::Aucune; // where its file cannot be written
};

class SeriePdf : public ImpressionTest, public ::testing::WithParamInterface<CasSeriePdf>
{
};

// A run stopped or failing on the way: the letters printed before stay in the file, which is
// closed at the run's end; a run of which no job ended whole leaves no file, as a lone job. A
// file that cannot be written, at its opening or at the run's end, is said once, stops the run
// and makes its end answer false.
TEST_P(SeriePdf, UnArretGardeLesTravauxFinisDuDocument)
{
    const CasSeriePdf& cas = GetParam();
    services.fichierPdf = temp.filePath(QStringLiteral("lettres.pdf"));
    fabrique.pannes.ouverture = cas.panne == Panne::Ouverture;
    fabrique.pannes.fermeture = cas.panne == Panne::Fermeture;
    services.script = [&cas](int copie) {
        ServicesScript::ImprimeLigneCopie(copie);
        // The stop comes after the job's line is printed, yet that job does not count as whole. A
        // stop in job 2 keeps the file thanks to job 1; a stop in the only job drops it.
        if (copie == cas.arretAu) ArreteImpression();
        return copie == cas.erreurAu ? 1 : 0;
    };
    int imprimes = 0;
    bool ecrit = false;
    {
        SerieEditions serie;
        // A stop ends the job under way, not the caller's loop, so the loop must ask
        // ImpressionArretee before starting the next job.
        for (int i = 0; i < cas.travaux && !ImpressionArretee(); ++i) {
            TravailImpression t = travail(QStringLiteral("P"));
            if (moteurImpression().ImprimeEdition(t)) ++imprimes;
        }
        // Termine ends the run while serie is still in scope, because its answer is needed and a
        // destructor cannot return one.
        ecrit = serie.Termine();
    }
    const bool ouvert = cas.panne != Panne::Ouverture;
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("document Vurezo - Pièces")), 1) << "the file tried once";
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("fin document")), cas.garde ? 1 : 0);
    // A document that never opened leaves nothing to drop, so "abandon" is expected only when the
    // file was opened and then not kept.
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("abandon")), cas.garde || !ouvert ? 0 : 1);
    EXPECT_EQ(fabrique.journal.textes().contains(QStringLiteral("copie 1")), ouvert);
    EXPECT_FALSE(moteur.DocumentSerie);
    // Only a failure at the end makes Termine answer false here. A failed opening shows in the
    // jobs instead: none of them succeeds and imprimes stays 0.
    EXPECT_EQ(ecrit, cas.panne != Panne::Fermeture);
    if (cas.panne == Panne::Ouverture) EXPECT_EQ(imprimes, 0);
    // A stop or a script error shows no box in these rows; a box is expected only for a file that
    // cannot be written.
    if (cas.panne == Panne::Aucune) {
        EXPECT_TRUE(ecran.boites().isEmpty());
        return;
    }
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(services.fichierPdf)) << ecran.boites().at(0).texte.toStdString();
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Impression"));
}

// A script error does not stop the run: in the second row job 1 fails, job 2 is still printed
// whole, and the file is kept. In the last row garde is true because the end of the document is
// attempted, and so recorded, even though it fails.
INSTANTIATE_TEST_SUITE_P(Series, SeriePdf,
    ::testing::Values(CasSeriePdf { "ArretAuDeuxiemeTravail", 3, 2, 0, true },
        CasSeriePdf { "ErreurAuPremierPuisUnTravailEntier", 2, 0, 1, true },
        CasSeriePdf { "ArretDuSeulTravail", 1, 1, 0, false }, CasSeriePdf { "ErreurDeChaqueTravail", 1, 0, 1, false },
        CasSeriePdf { "FichierImpossibleAOuvrir", 3, 0, 0, false, Panne::Ouverture },
        CasSeriePdf { "FichierImpossibleAFinir", 3, 0, 0, true, Panne::Fermeture }),
    [](const auto& i) { return std::string(i.param.nom); });

// The file box cancelled for a run's first job: nothing is printed and the run stops there, the
// box asked once. Outside a run a cancel is no stop.
TEST_F(ImpressionTest, UneSerieDontLeFichierEstRefuseSArreteSansLeRedemander)
{
    {
        const SerieEditions serie;
        // Cancelling the box sets the stop, so the loop is left after one turn out of three and
        // the box is not shown again.
        for (int i = 0; i < 3 && !ImpressionArretee(); ++i) {
            TravailImpression t = travail(QStringLiteral("P"));
            EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
        }
    }
    EXPECT_EQ(services.titresDialogue.size(), 1);
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_EQ(services.copies, 0);
    EXPECT_TRUE(fabrique.journal.evenements.isEmpty());
    // The stop left by the run is still set at this point. A job outside a run clears it, and its
    // own cancel does not set it again.
    TravailImpression seul = travail(QStringLiteral("P"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(seul));
    EXPECT_FALSE(ImpressionArretee());
}

struct CasFilePdf
{
    const char* nom;
    const char* imprimante;
    const char* sortie;
    bool refuse;
};

class FilePdf : public ImpressionTest, public ::testing::WithParamInterface<CasFilePdf>
{
};

// A queue named like a PDF printer makes only PDF files: a print, a preview or a mail on it is
// refused before anything starts; a silent analysis prints nothing and runs. The program's own PDF
// printer, the current one of a computer without printers, keeps its previews.
TEST_P(FilePdf, RefuseToutSaufLePdf)
{
    const QString nom = QString::fromLatin1(GetParam().imprimante);
    // The second field is the same in every row, so the queue's name and the output asked for are
    // what make the difference between them.
    moteur.Courante = { nom, QStringLiteral("CUPS-PDF"), nom + u':' };
    // The file name and the address are both ready, so a PDF or a mail row cannot stop for want of
    // an answer, and a refusal can only come from the queue.
    services.fichierPdf = temp.filePath(QStringLiteral("e.pdf"));
    services.adresse = QStringLiteral("a@b.fr");
    TravailImpression t = travail(QString::fromLatin1(GetParam().sortie));
    moteurImpression().ImprimeEdition(t);
    // The refusal is recognised by its text, so a box shown for another reason does not count as
    // one.
    const bool refuse = !ecran.boites().isEmpty()
        && ecran.boites().at(0).texte.contains(QStringLiteral("Veuillez sélectionner une autre imprimante"));
    EXPECT_EQ(refuse, GetParam().refuse);
    EXPECT_EQ(services.copies, GetParam().refuse ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Sorties, FilePdf,
    ::testing::Values(CasFilePdf { "Soignee", "Sortie pdf", "I", true },
        CasFilePdf { "Rapide", "Sortie pdf", "r", true }, CasFilePdf { "Pdf", "Sortie pdf", "P", false },
        CasFilePdf { "Mail", "Sortie pdf", "M", true }, CasFilePdf { "Apercu", "Sortie pdf", "E", true },
        CasFilePdf { "Analyse", "Sortie pdf", "A", false },
        CasFilePdf { "ApercuSurLePdfDuProgramme", "PDF", "E", false }),
    [](const auto& i) { return std::string(i.param.nom); });

struct CasCours
{
    const char* nom;
    const char* monnaie;
    bool multiDevise;
    // The rate given by the job; with 0 the engine may fill in its own.
    double cours;
    double attendu;
    // True only in the row where the engine fills in the rate itself.
    bool diviseur;
};

class Cours : public ImpressionTest, public ::testing::WithParamInterface<CasCours>
{
};

TEST_P(Cours, LeTauxDuFrancSeulementPourUneSocieteEnFrancs)
{
    core::dossier().MonnaieDossier = QString::fromLatin1(GetParam().monnaie);
    core::dossier().MultiDevise = GetParam().multiDevise;
    TravailImpression t = travail(QStringLiteral("A"));
    t.Cours = GetParam().cours;
    // The job is started without being run, so that moteur.Travail can be read between its start
    // and its end. 0 means that it started.
    ASSERT_EQ(DebutImpression(t), 0);
    EXPECT_DOUBLE_EQ(moteur.Travail.Cours, GetParam().attendu);
    EXPECT_EQ(moteur.Travail.CoursDiviseur, GetParam().diviseur);
    // Closes the job opened by DebutImpression, since no ImprimeEdition is there to do it.
    FinImpression();
}

// 6.55957, the number of francs in one euro, is filled in only for a company in francs, without
// multi-currency and with no rate given. With MultiDevise the rate stays at 0, and a rate given by
// the job, here 2, is kept.
INSTANTIATE_TEST_SUITE_P(Societes, Cours,
    ::testing::Values(CasCours { "Euros", "E", false, 0, 0, false }, CasCours { "Francs", "F", false, 0, 6.55957, true },
        CasCours { "FrancsMultiDevise", "F", true, 0, 0, false }, CasCours { "CoursDonne", "F", false, 2, 2, false }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(ImpressionTest, LAnalyseNeCreeNiImprimanteNiDocument)
{
    // The script runs through one copy as for a real job, but no device is asked for, and
    // ModeAnalyse is off again on return.
    ArchiveEdition(QStringLiteral("LJOURN"), QStringLiteral("Imprime"));
    EXPECT_EQ(services.copies, 1);
    EXPECT_TRUE(fabrique.demandes.isEmpty());
    EXPECT_TRUE(fabrique.journal.evenements.isEmpty());
    EXPECT_FALSE(moteur.ModeAnalyse);
}

TEST_F(ImpressionTest, LeRefusDuCrochetDeDebutNeDemarreRien)
{
    class Refus : public RappelsImpression
    {
    public:
        // Answering false gives the job up before the owner has received any code, so not even the
        // final 5 is sent, unlike the mail without an address.
        bool CrochetDebutImpression(TravailImpression&, ContexteImpression&) override { return false; }
        // The end hook answers only a start that was accepted, so fins has to stay at 0.
        void CrochetFinImpression(ContexteImpression&) override { ++fins; }
        int fins = 0;
    } refus;
    moteur.Rappels = &refus;
    TravailImpression t = travail(QStringLiteral("I"));
    EXPECT_FALSE(moteurImpression().ImprimeEdition(t));
    EXPECT_TRUE(proprietaire.codes.isEmpty());
    EXPECT_EQ(refus.fins, 0);
}

TEST_F(ImpressionTest, LaSourceSaitQuUneEditionEstEnCours)
{
    class Source : public SourceEdition
    {
    public:
        // The states are kept in order, so the test sees true at the start and false at the end,
        // not just the last value.
        void FixeEditionEnCours(bool e) override { etats << e; }
        QList<bool> etats;
    } source;
    TravailImpression t = travail(QStringLiteral("I"));
    t.Source = &source;
    ImprimeEdition(t);
    EXPECT_EQ(source.etats, (QList<bool> { true, false }));
    TravailImpression autre = travail(QStringLiteral("I"));
    autre.Source = &source;
    // Naming another source makes the engine leave the Source object alone, so the list stays at
    // the 2 states of the first job.
    autre.SourceAutre = QStringLiteral("Requete");
    ImprimeEdition(autre);
    EXPECT_EQ(source.etats.size(), 2) << "another source drops the list";
}

TEST_F(ImpressionTest, SansMoteurDeFaxNiApercuLeDireSimplement)
{
    TravailImpression fax = travail(QStringLiteral("T"));
    // With no services at all the engine has to refuse the fax by itself: one box that says so,
    // then the code 5 for the owner, and no copy started.
    moteur.Services = nullptr;
    EXPECT_FALSE(moteurImpression().ImprimeEdition(fax));
    ASSERT_EQ(ecran.boites().size(), 1) << ecran.boites().last().texte.toStdString();
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("télécopie")));
    EXPECT_EQ(proprietaire.codes, QList<int> { 5 });
}

} // namespace
} // namespace print::test
