// Mailing to third parties: which third parties the selection keeps, which controls the output
// and the document kind enable, what is refused before a run, the fax run started by the timer
// at its moment and interrupted from the list of the faxes prepared, the clean-up of the queue,
// and the model "MAILCLI" printed once per third party.

#include "company/poste.h"
#include "core/ini.h"
#include "fax/fax.h"
#include "fax/mailing.h"
#include "fax/relances.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "print/etat.h"
#include "print/impression.h"
#include "tests/fax/relances/societe_relances.h"
#include "tests/statements/modeles_installes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using fax::CriteresMailing;

class Mailing : public SocieteRelances
{
protected:
    // Runs the selection's query and gives "account=name" for each row, in the query's order. A
    // selection that keeps nobody gives an empty list.
    QStringList tiers(const CriteresMailing& c)
    {
        QStringList comptes;
        dao::Recordset rs = db().OpenRecordset(fax::RequeteMailing(c), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            comptes << vb::CStr(rs(QStringLiteral("Compte")).Value()) + u'=' + vb::CStr(rs(QStringLiteral("Nom")).Value());
        rs.Close();
        return comptes;
    }
    // Criteria with only the type required; accounts and filter left out are empty strings, which
    // restrict nothing.
    static CriteresMailing criteres(int type, const char* comptes = "", const char* filtre = "")
    {
        CriteresMailing c;
        c.typeEdition = type;
        c.comptes = QString::fromUtf8(comptes);
        c.filtre = QString::fromUtf8(filtre);
        return c;
    }
};

TEST_F(Mailing, LaSelectionSuitLeTypeLesCriteresEtLeFiltre)
{
    // The type applies on top of the accounts: 401X asked for among the clients gives nobody. A
    // range includes both its ends, "Tout" leaves the accounts open, and the filter adds its own
    // condition. In the last case the quote must remain part of the account's text: read as SQL,
    // the OR would bring back rows, where an empty list is expected.
    const struct
    {
        const char* nom;
        CriteresMailing c;
        QStringList attendus;
    } cas[] = {
        { "clients", criteres(fax::MailingClients),
            { "411A=Client 411A", "411B=Client 411B", "411C=Client 411C", "411D=Client 411D", "411E=Client 411E" } },
        { "fournisseurs", criteres(fax::MailingFournisseurs), { "401X=Client 401X" } },
        { "liste de comptes", criteres(fax::MailingClients, "411A,411C"), { "411A=Client 411A", "411C=Client 411C" } },
        { "plage", criteres(fax::MailingClients, "411B-411C"), { "411B=Client 411B", "411C=Client 411C" } },
        { "un fournisseur demandé en mailing clients", criteres(fax::MailingClients, "401X"), {} },
        { "filtre", criteres(fax::MailingClients, "Tout", "PlanTiers.Fax Like '*0D'"), { "411D=Client 411D" } },
        { "critère piégé", criteres(fax::MailingClients, "411A' OR ''='"), {} },
    };
    // The lists are compared in order, so the sort of the query is checked along with its rows.
    for (const auto& x : cas) EXPECT_EQ(tiers(x.c), x.attendus) << x.nom;
    EXPECT_EQ(fax::LegendeMailing(fax::MailingClients), QStringLiteral("Mailing Clients"));
    EXPECT_EQ(fax::LegendeMailing(fax::MailingFournisseurs), QStringLiteral("Mailing Fournisseurs"));
    EXPECT_EQ(fax::FiltreTiersMailing(fax::MailingFournisseurs), QStringLiteral("PlanTiers.Compte Like '40*'"));
}

TEST(ChampsMailing, LaSortieEtLeGenreDeDocumentCommandentLesChamps)
{
    // Outputs "E" and "V" force the document back to "P" and lock the choice: "E" with "W" gives
    // "P", false, false. With "I", "T" or "P" the choice is open and "W" is kept, a small "w"
    // becoming a capital. An empty document counts as "P".
    const struct
    {
        const char* sortie;
        const char* document;
        const char* attendu;
        bool documentActif, traitementTexte;
    } cas[] = {
        { "E", "W", "P", false, false },
        { "V", "W", "P", false, false },
        { "I", "W", "W", true, true },
        { "T", "W", "W", true, true },
        { "P", "w", "W", true, true },
        { "I", "P", "P", true, false },
        { "", "", "P", true, false },
    };
    for (const auto& x : cas) {
        const fax::ChampsMailing e = fax::EtatChampsMailing(QString::fromLatin1(x.sortie), QString::fromLatin1(x.document));
        EXPECT_EQ(e.document, QString::fromLatin1(x.attendu)) << x.sortie << x.document;
        EXPECT_EQ(e.documentActif, x.documentActif) << x.sortie << x.document;
        EXPECT_EQ(e.traitementTexteActif, x.traitementTexte) << x.sortie << x.document;
        // The model's settings and the word processor exclude each other: exactly one of the two
        // is enabled in each case.
        EXPECT_EQ(e.parametrageActif, !x.traitementTexte) << x.sortie << x.document;
    }
}

// ---------------------------------------------------------------- runs

// An engine that notes each job and what the model would ask.
class MoteurMailing : public print::MoteurImpression
{
public:
    QList<print::TravailImpression> travaux;
    QStringList requetes;
    std::function<void(print::TravailImpression&)> pendant;
    // Notes the job and asks its owner for the query at once, because a fax run changes the
    // current third party from one job to the next. Asked after the run, the query would no longer
    // be that of the job.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        // The stop flag belongs to the shared print state. Clearing it at each job keeps a value
        // left earlier from weighing on what follows.
        print::etat().ArretUtilisateur = false;
        QList<vb::Variant> aucun;
        requetes << vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("INITSQL"), aucun));
        // The hook is optional. It runs while the job is still in progress, so a test can look at
        // the shared state or change it in mid-run.
        if (pendant) pendant(travail);
        return true;
    }
};

// A workstation "POSTE-A" with an open fax database and a recording engine. By default the
// selection keeps three of the five clients, so a run for each third party gives three jobs.
class MailingExecute : public Mailing
{
protected:
    void SetUp() override
    {
        Mailing::SetUp();
        core::programme().RepDonnees = donneesWin();
        core::programme().FichierIni = donneesWin() + QStringLiteral("VUREZO.ini");
        // Written before LitReglagesFax reads the settings, so that the mode is already among them
        // when InitFax runs.
        fax::EcritParamFax(fax::SectionFax, QStringLiteral("FAXMODE"), QStringLiteral("1"));
        fax::LitReglagesFax();
        company::EcritIdentifiant(QStringLiteral("POSTE-A"));
        fax::InitFax();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // the fax database.
        ASSERT_FALSE(fax::etatFax().BaseFax.isNothing());
        avant = print::installeMoteurImpression(&moteur);
        mailing.criteres = criteres(fax::MailingClients, "411A,411C,411D");
    }
    void TearDown() override
    {
        print::installeMoteurImpression(avant);
        // The database hangs from the shared fax state and would outlive the fixture, so it is
        // closed here, before the base fixture is taken down.
        core::FermeBase(fax::etatFax().BaseFax);
        Mailing::TearDown();
    }
    // A mailing fax waiting in the queue, with its picture; its picture's path.
    QString faxEnFile(const char* concepteur, bool mailing, const char* enCours)
    {
        // Static, so that the names M1, M2 and so on differ between calls and between tests. Two
        // faxes sharing a picture would spoil the checks on which files were deleted.
        static int n = 0;
        // The record keeps this path relative to the data folder, with its Windows separator. The
        // full path, converted for Linux, serves to create the file and is what the caller gets
        // back.
        const QString relatif = QStringLiteral("FIC\\M%1.PCX").arg(++n);
        const QString chemin = win::cheminLinux(core::programme().RepDonnees + relatif);
        QDir().mkpath(QFileInfo(chemin).path());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PCX");
        f.close();
        dao::Recordset rs = fax::etatFax().BaseFax.OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("NumFax")) = vb::Variant(QStringLiteral("0102030405"));
        rs(QStringLiteral("DateHeureCreat")) = vb::Variant(vb::Now());
        rs(QStringLiteral("Concepteur")) = vb::Variant(QString::fromLatin1(concepteur));
        rs(QStringLiteral("FichierPCX")) = vb::Variant(relatif);
        rs(QStringLiteral("Mailing")) = vb::Variant(mailing);
        // The values the tests use are an empty text, "N" and "O". The clean-up removes the first
        // two and leaves "O", a fax already taken for sending.
        rs(QStringLiteral("EnCours")) = vb::Variant(QString::fromLatin1(enCours));
        // A record begun with AddNew is saved by Update; without this call it would be lost when
        // the recordset closes.
        rs.Update();
        rs.Close();
        return chemin;
    }
    // Counts the whole queue, whatever the workstation or the kind of fax, so that a deletion too
    // many shows up as well.
    int faxEnFile()
    {
        dao::Recordset rs = fax::etatFax().BaseFax.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ListeFax"), dao::dbOpenSnapshot);
        const int n = vb::CLng(rs(0).Value());
        rs.Close();
        return n;
    }
    // A VB date counts days, with the time as a fraction of a day, so the two serials add up:
    // 14:30 brings 14.5 / 24, about 0.604.
    static vb::DateVB instant(const char* jour, const char* heure)
    {
        return vb::DateVB(vb::DateValue(vb::Variant(QString::fromLatin1(jour))).serie
            + vb::TimeValue(vb::Variant(QString::fromLatin1(heure))).serie);
    }

    MoteurMailing moteur;
    print::MoteurImpression* avant = nullptr;
    // The same object must serve for Imprime and ExecuteFaxEnAttente: it carries the announced fax
    // from one call to the other.
    fax::MailingTiers mailing;
};

// With the model, a printed mailing is a single job: the query covers the whole selection and the
// model goes through its rows. A fax run, in contrast, makes one job per third party.
TEST_F(MailingExecute, LeModeleSImprimeEnUnSeulTravailSurLaSelection)
{
    ASSERT_TRUE(mailing.Imprime(QStringLiteral("I")));
    ASSERT_EQ(moteur.travaux.size(), 1);
    const print::TravailImpression& t = moteur.travaux.at(0);
    EXPECT_EQ(t.TypeEdition, QStringLiteral("MAILCLI"));
    EXPECT_EQ(t.Titre, QStringLiteral("Mailing Fax Client"));
    EXPECT_EQ(t.ModeSortie, QStringLiteral("I"));
    EXPECT_EQ(moteur.requetes.at(0), fax::RequeteMailing(mailing.criteres));
    QList<vb::Variant> aucun;
    // MYSQL and INITSQL get the same query, and the lower-case spelling shows that names are
    // matched whatever their case. A name the mailing does not know gets an empty answer.
    EXPECT_EQ(mailing.Proprietaire(QStringLiteral("MYSQL"), aucun), mailing.Proprietaire(QStringLiteral("initsql"), aucun));
    EXPECT_TRUE(mailing.Proprietaire(QStringLiteral("AUTRE"), aucun).isEmpty());
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(MailingExecute, CeQuiEstRefuseAvantLaMoindreImpression)
{
    const QString absent = tmp.filePath(QStringLiteral("absent.odt"));
    const QString present = tmp.filePath(QStringLiteral("lettre.odt"));
    QFile f(present);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has only to exist: the merge is replaced just below, so nothing reads this content
    // as a document.
    f.write("PK");
    f.close();
    int fusions = 0;
    // Counts the merges and reports success, the counter being above zero after the increment.
    mailing.fusion = [&](const QString&, const fax::ValeursFusion&, const QString&, const QString&) { return ++fusions > 0; };
    // 411Z matches no third party. In the other two cases the selection is full and the document
    // is at fault; a path made of spaces counts as empty. Each refusal has its own text, and the
    // titles differ between selection and document.
    const struct
    {
        const char* nom;
        const char* comptes;
        QString document, chemin;
        const char* boite;
        const char* titre;
    } cas[] = {
        { "aucun tiers", "411Z", fax::DocumentModele, QString(), "Aucune Edition n'est possible\nselon les critères spécifiés.",
            "Mailing Clients" },
        { "document vide", "Tout", fax::DocumentTraitementTexte, QStringLiteral("  "),
            "Vous devez saisir un fichier WORD ou cliquer sur le bouton 'Création d'un Document WORD' afin d'en créer un.",
            "Erreur à l'ouverture de Word" },
        { "document absent", "Tout", fax::DocumentTraitementTexte, absent,
            "Le fichier que vous avez saisi n'existe pas ou n'est pas valide.", "Erreur à l'ouverture de Word" },
    };
    for (const auto& x : cas) {
        // Empties the list of boxes, so that the count of one below concerns this case alone.
        ecran->vide();
        mailing.criteres.comptes = QString::fromLatin1(x.comptes);
        mailing.document = x.document;
        mailing.cheminDocument = x.chemin;
        EXPECT_FALSE(mailing.Imprime(QStringLiteral("I"))) << x.nom;
        ASSERT_EQ(ecran->boites().size(), 1) << x.nom;
        EXPECT_EQ(ecran->boites().at(0).texte, QString::fromUtf8(x.boite)) << x.nom;
        EXPECT_EQ(ecran->boites().at(0).titre, QString::fromUtf8(x.titre)) << x.nom;
    }
    EXPECT_TRUE(moteur.travaux.isEmpty());
    EXPECT_EQ(fusions, 0);
    // A document that is there: one merge per third party.
    mailing.criteres.comptes = QStringLiteral("411A,411C,411D");
    // The document kind is not set again: the last case of the loop left it on the word processor,
    // and this path completes it.
    mailing.cheminDocument = present;
    EXPECT_TRUE(mailing.Imprime(QStringLiteral("I")));
    EXPECT_EQ(fusions, 3);
}

TEST_F(MailingExecute, LeFaxAttendSonMomentPuisPartUnTiersApresLAutre)
{
    // The answer is queued before the call that shows the box, since Imprime waits for it.
    ecran->reponds(QStringLiteral("Continuer"));
    mailing.dateEnvoi = QStringLiteral("20/03/08");
    mailing.heureEnvoi = QStringLiteral("14:30");
    // A result left by an earlier mailing of the same workstation. The run must clear it, which is
    // why the total read at the end is 0.
    fax::etatFax().BaseFax.Execute(QStringLiteral("INSERT INTO ResultatMailing (Utilisateur, IdTiers, NomTiers, TitreFax, Resultat) "
                                                  "VALUES ('POSTE-A', 'X', 'ancien', 'T', 'Emission du document réalisée')"));
    // For a fax, Imprime announces without sending: it warns, writes the workstation's name in the
    // ini file and returns true with no job made.
    ASSERT_TRUE(mailing.Imprime(QStringLiteral("T")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("La passerelle fax devra être\nallumée lors de l'envoi du mailing."));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Attention"));
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QStringLiteral("POSTE-A"));
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("NbFax")), QStringLiteral("0"));
    EXPECT_TRUE(moteur.travaux.isEmpty());
    // One second before the moment nothing starts and the request stays. At 14:30:00 exactly the
    // run begins, so the limit is included.
    EXPECT_FALSE(mailing.ExecuteFaxEnAttente(instant("20/03/2008", "14:29:59"))) << "not yet";
    EXPECT_TRUE(moteur.travaux.isEmpty());
    bool pendantLeMailing = false;
    // Both flags are read from inside a job, because they hold during the run and are down again
    // when it returns.
    moteur.pendant = [&](print::TravailImpression&) { pendantLeMailing = fax::etatFax().MailingEnCours && fax::etatFax().FaxDeMailing; };
    ASSERT_TRUE(mailing.ExecuteFaxEnAttente(instant("20/03/2008", "14:30:00")));
    EXPECT_TRUE(pendantLeMailing);
    ASSERT_EQ(moteur.travaux.size(), 3);
    // Job 1 is the second of 411A, 411C and 411D. It carries that third party's own number, name
    // and account, with the date and time as they were typed.
    const print::TravailImpression& t = moteur.travaux.at(1);
    EXPECT_EQ(t.ModeSortie, QStringLiteral("T"));
    EXPECT_EQ(t.NumeroFax, QStringLiteral("01 02 03 04 0C"));
    EXPECT_EQ(t.NomTiers, QStringLiteral("Client 411C"));
    EXPECT_EQ(t.IdTiers, QStringLiteral("411C"));
    EXPECT_EQ(t.DateEnvoi, QStringLiteral("20/03/08"));
    EXPECT_EQ(t.HeureEnvoi, QStringLiteral("14:30"));
    // While a fax is being made the owner's query is narrowed to the current account, so the model
    // prints that one letter.
    EXPECT_EQ(moteur.requetes.at(1), fax::RequeteMailing(mailing.criteres, QStringLiteral("411C")));
    EXPECT_FALSE(fax::etatFax().MailingEnCours);
    EXPECT_FALSE(fax::etatFax().FaxDeMailing);
    EXPECT_FALSE(print::LotFaxEnCours());
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString());
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("NbFax")), QStringLiteral("0"));
    EXPECT_EQ(fax::LitSyntheseMailing(fax::etatFax().BaseFax, QStringLiteral("POSTE-A")).total(), 0);
    // The moment is well past, yet nothing starts: the run used up its request.
    EXPECT_FALSE(mailing.ExecuteFaxEnAttente(instant("20/03/2008", "15:00:00"))) << "one run only";
}

TEST_F(MailingExecute, UnDocumentFusionnePartParFaxAvecLeDestinataireDeChaqueTiers)
{
    const QString document = tmp.filePath(QStringLiteral("lettre.odt"));
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK");
    f.close();
    QStringList envois;
    mailing.document = fax::DocumentTraitementTexte;
    mailing.cheminDocument = document;
    // The fax's recipient is not passed to the merge; it is read from the shared fax state. The
    // run must therefore set it before calling the merge for each third party, which the expected
    // lines check one by one.
    mailing.fusion = [&](const QString& doc, const fax::ValeursFusion& valeurs, const QString& sortie, const QString&) {
        // The recipient as FixeParamFax keeps it: the number's digits only.
        const fax::ParamEnvoiFax& p = fax::etatFax().Param;
        QString nom;
        // The merge values are pairs of field and value, searched here for the third party's name.
        for (const auto& [champ, valeur] : valeurs)
            if (champ == QLatin1String("Nom")) nom = valeur;
        envois << sortie + u' ' + p.NumFax + u' ' + p.NomTiers + u' ' + p.IdTiers + u' ' + nom + u' ' + QFileInfo(doc).fileName();
        return true;
    };
    ecran->reponds(QStringLiteral("Continuer"));
    ASSERT_TRUE(mailing.Imprime(QStringLiteral("T")));
    EXPECT_TRUE(envois.isEmpty()) << "the fax waits for the timer";
    // No date or time was typed, so the fax is due as soon as the timer looks.
    ASSERT_TRUE(mailing.ExecuteFaxEnAttente(vb::Now()));
    // The number "01 02 03 04 0C" loses its spaces and its letter and becomes 010203040. The other
    // two numbers differ by that letter alone, so the three lines show the same digits.
    EXPECT_EQ(envois,
        QStringList({ "T 010203040 Client 411A 411A Client 411A lettre.odt", "T 010203040 Client 411C 411C Client 411C lettre.odt",
            "T 010203040 Client 411D 411D Client 411D lettre.odt" }));
}

TEST_F(MailingExecute, AvecUnModemLaQuestionLeNommeEtAnnulerNAnnonceRien)
{
    // With a port set, the warning speaks of the modem where the other runs speak of the fax
    // gateway.
    fax::etatFax().PortFax = QStringLiteral("1");
    ecran->reponds(QStringLiteral("Annuler"));
    // Refusing the warning makes Imprime fail and leaves no trace: no request in the ini file and
    // no fax waiting for the timer.
    EXPECT_FALSE(mailing.Imprime(QStringLiteral("T")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Votre modem devra être\nallumé lors de l'envoi du mailing."));
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString());
    EXPECT_FALSE(mailing.faxEnAttente());
}

TEST_F(MailingExecute, LInterruptionPoursuivieOuConfirmee)
{
    // Going on gives the three jobs and leaves the queue of four untouched. Interrupting stops
    // after the first job and removes one fax from the queue: 4 - 1 = 3.
    const struct
    {
        const char* reponse;
        int travaux;
        int restants;
    } cas[] = { { "Poursuivre", 3, 4 }, { "Interrompre", 1, 3 } };
    for (const auto& x : cas) {
        // Each case starts from an empty queue and an empty list of jobs, or the counts of the
        // first would add to those of the second.
        fax::etatFax().BaseFax.Execute(QStringLiteral("DELETE FROM ListeFax"));
        moteur.travaux.clear();
        // Of these four faxes only the first may go: the others are already being sent, belong to
        // another workstation or are not part of a mailing. The engine of the test adds none, so a
        // change in the count comes from the clean-up.
        const QString attente = faxEnFile("POSTE-A", true, "");
        const QString envoye = faxEnFile("POSTE-A", true, "O");
        faxEnFile("POSTE-B", true, "");
        faxEnFile("POSTE-A", false, "");
        ecran->vide();
        ecran->reponds(QStringLiteral("Continuer"));
        ASSERT_TRUE(mailing.Imprime(QStringLiteral("T")));
        int n = 0;
        // The counter is captured by reference and belongs to this turn of the loop; the next turn
        // replaces the hook before any job runs. Raising the flag at the first job alone puts the
        // question before the second.
        moteur.pendant = [&](print::TravailImpression&) {
            // The user closes the list of the faxes prepared during the first fax.
            if (++n == 1) fax::etatFax().InterruptionMailingDemandee = true;
        };
        // Queued after the announcement has used up "Continuer", so this answer goes to the
        // interruption box.
        ecran->reponds(QString::fromLatin1(x.reponse));
        // An interrupted run still returns true: it did take place, unlike one refused at its
        // start.
        ASSERT_TRUE(mailing.ExecuteFaxEnAttente(vb::Now())) << x.reponse;
        EXPECT_EQ(moteur.travaux.size(), x.travaux) << x.reponse;
        // The warning and one question, even when the user goes on: the request to interrupt is
        // used up by its answer and does not come back at the next fax.
        ASSERT_EQ(ecran->boites().size(), 2) << x.reponse;
        EXPECT_EQ(ecran->boites().at(1).texte, QStringLiteral("Confirmez l'interruption de l'envoi de fax"));
        EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Interruption"));
        EXPECT_EQ(faxEnFile(), x.restants) << x.reponse;
        // A count of 4 identifies the case that goes on. The picture shares the fate of its
        // record: kept with it, deleted with it.
        EXPECT_EQ(QFile::exists(attente), x.restants == 4) << x.reponse;
        EXPECT_TRUE(QFile::exists(envoye)) << "another workstation sends it";
        EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("NbFax")), QStringLiteral("0"));
        EXPECT_FALSE(fax::etatFax().MailingEnCours);
    }
}

TEST_F(MailingExecute, SansPiloteDeFaxLeMailingSArreteEtLeDit)
{
    // Fax services whose printer cannot be prepared, which makes the run fail at its start.
    struct Refus : print::ServicesLotFax
    {
        bool PrepareImprimanteFax() override { return false; }
    } refus;
    print::FixeServicesLotFax(&refus);
    ecran->reponds(QStringLiteral("Continuer"));
    // The announcement does not touch the printer, so it succeeds; the refusal comes when the run
    // is due.
    ASSERT_TRUE(mailing.Imprime(QStringLiteral("T")));
    EXPECT_FALSE(mailing.ExecuteFaxEnAttente(vb::Now()));
    // The services are held by pointer, so the local object is withdrawn before it goes out of
    // scope. installeFax follows so that the next tests do not find the place empty.
    print::FixeServicesLotFax(nullptr);
    fax::installeFax();
    EXPECT_TRUE(moteur.travaux.isEmpty());
    // The first box is the announcement's warning, hence the last one is read.
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Problème avec les drivers Fax"));
    // The request is erased although nothing was sent, so the failed mailing is not announced any
    // longer.
    EXPECT_EQ(core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")), QString());
    EXPECT_FALSE(fax::etatFax().MailingEnCours);
}

TEST_F(MailingExecute, LeNettoyageNeTouchePasAuxFaxDesAutresNiAuFaxEnvoye)
{
    const QString attente = faxEnFile("POSTE-A", true, "");
    const QString interrompu = faxEnFile("POSTE-A", true, "N");
    const QString envoye = faxEnFile("POSTE-A", true, "O");
    const QString autre = faxEnFile("POSTE-B", true, "");
    const QString simple = faxEnFile("POSTE-A", false, "");
    // Two faxes go, the one not started and the one marked "N", and the returned count says so. Of
    // the five queued, three remain with their pictures.
    EXPECT_EQ(fax::SupprimeFaxMailingEnAttente(), 2);
    EXPECT_FALSE(QFile::exists(attente));
    EXPECT_FALSE(QFile::exists(interrompu));
    for (const QString& reste : { envoye, autre, simple }) EXPECT_TRUE(QFile::exists(reste)) << reste.toStdString();
    EXPECT_EQ(faxEnFile(), 3);
}

// ---------------------------------------------------------------- the shipped model

class MailingImprime : public Mailing
{
protected:
    void SetUp() override
    {
        Mailing::SetUp();
        core::programme().RepDonnees = donneesWin();
        // The shipped models are printed by the real engine through a recording factory, so the
        // tests read the texts and pages actually produced.
        modeles_installes::installe(donnees(), moteur, fabrique);
        moteur.Courante = { QStringLiteral("Bureau"), QStringLiteral("Laser"), QStringLiteral("Bureau:") };
        // Only 411C gets this address, so finding it in the print shows that it was read from that
        // third party's record.
        execute(QStringLiteral("UPDATE PlanTiers SET Adresse = '12 rue des Lilas', CodeP = '75011', Ville = 'PARIS' WHERE Compte = '411C'"));
    }
    void TearDown() override
    {
        // Released while the engine and the factory of the fixture still exist.
        modeles_installes::libere();
        Mailing::TearDown();
    }
    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
};

TEST_F(MailingImprime, UneLettreParTiersAvecSonAdresse)
{
    fax::MailingTiers mailing;
    mailing.criteres = criteres(fax::MailingClients, "411A,411C,411D");
    // Number 1 exists once the models are installed; the last test covers the numbers that are
    // refused.
    ASSERT_TRUE(fax::VerifParametrageMailing(1));
    ASSERT_TRUE(mailing.Imprime(QStringLiteral("I"))) << textesBoites().join(u'|').toStdString();
    const QStringList t = fabrique.journal.textes();
    for (const char* nom : { "Client 411A", "Client 411C", "Client 411D" })
        EXPECT_TRUE(t.contains(QString::fromLatin1(nom))) << nom << ' ' << t.join(u'|').toStdString();
    // 411B lies between two chosen accounts, so its absence shows that the list is not taken as a
    // range.
    EXPECT_FALSE(t.contains(QStringLiteral("Client 411B")));
    EXPECT_TRUE(t.contains(QStringLiteral("12 rue des Lilas")));
    EXPECT_TRUE(t.contains(QStringLiteral("PARIS")));
    // Three third parties, three pages: each letter starts on its own page.
    EXPECT_EQ(fabrique.journal.nombre(QStringLiteral("page")), 3);
}

TEST_F(MailingImprime, LeParametrageChoisiDoitExister)
{
    // -1 stands for having no settings at all and sends the user to create some, while 7 is a
    // number that none of them bears. The title is the same for both.
    const struct
    {
        int numero;
        const char* boite;
    } cas[] = { { -1, "Il n'existe aucun paramétrage, vous devez en créer un.\nPour cela rendez vous dans le paramétrage des éditions." },
        { 7, "Le numéro de paramétrage n'existe pas." } };
    for (const auto& x : cas) {
        ecran->vide();
        EXPECT_FALSE(fax::VerifParametrageMailing(x.numero));
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(ecran->boites().at(0).texte, QString::fromUtf8(x.boite));
        EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Validation"));
    }
}

} // namespace
