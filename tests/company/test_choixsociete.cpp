// What the company list decides, without its window: the line of the open company, the code of
// a line, the refusals, and the opening's steps through the list's neighbours.

#include "tests/company/fixture.h"

#include "company/choixsoc.h"
#include "company/societes.h"
#include "core/ini.h"

using namespace company;

namespace {

// The neighbours of the list, recorded; the opening succeeds unless told otherwise.
class Voisins : public ServicesSociete
{
public:
    // The code is recorded as it stands at the time of the call, which shows whether the old
    // company was closed before the new code replaced it.
    void FermeDossier() override { appels << QStringLiteral("FermeDossier ") + core::dossier().CodeDossier; }
    // The outcome travels through EtatDossier, not a return value: 0 for an opened company, 1 for
    // a failed one.
    void OuvreSte(bool, bool, const QVariant&) override
    {
        appels << QStringLiteral("OuvreSte ") + core::dossier().CodeDossier;
        core::dossier().EtatDossier = ouvertureRatee ? 1 : 0;
    }
    // Deletion always succeeds here, so the result of supprime() depends on the answer to the
    // confirmation box.
    bool DossierEffacer(const QString& code) override
    {
        appels << QStringLiteral("DossierEffacer ") + code;
        return true;
    }
    void VideDroits() override { appels << QStringLiteral("VideDroits"); }
    void QuitteApplication() override { appels << QStringLiteral("QuitteApplication"); }
    void TraitementChargement() override { appels << QStringLiteral("TraitementChargement"); }
    // Calls are kept in order, so comparing the whole list checks the sequence and also that
    // nothing else was called.
    QStringList appels;
    bool ouvertureRatee = false;
};

class ChoixSocieteTest : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The base set-up leaves SOC1 as the current company; clearing it lets each test start
        // with none open.
        core::dossier().CodeDossier.clear();
        ASSERT_TRUE(registre().InitTache());
        installeServicesSociete(&voisins);
    }
    // The recorder is a member of this fixture, so its pointer is withdrawn before the base
    // teardown ends the process state and before the member is destroyed.
    void TearDown() override
    {
        installeServicesSociete(nullptr);
        CompanyTest::TearDown();
    }
    // A company exists on disk as a folder named after its code and holding Vurezo.mdb. One byte
    // is enough, since the recorder replaces the real opening.
    void societe(const QString& code)
    {
        QDir(donnees()).mkpath(code);
        ecrit(donnees() + u'/' + code + QStringLiteral("/Vurezo.mdb"), "x");
    }
    ChoixSociete choix;
    Voisins voisins;
};

} // namespace

TEST_F(ChoixSocieteTest, LaLigneDuDossierOuvertSinonLaPremiere)
{
    const QStringList lignes { ChoixSociete::Entree(QStringLiteral("DEMO"), QStringLiteral("Démonstration")),
        ChoixSociete::Entree(QStringLiteral("SOC1"), QStringLiteral("Boulangerie")) };
    // With LgCodeDossier at 8, "SOC1" is padded with four blanks before the tab.
    EXPECT_EQ(lignes.at(1), QStringLiteral("SOC1    \tBoulangerie"));
    EXPECT_EQ(ChoixSociete::CodeDeLigne(lignes.at(1)), QStringLiteral("SOC1"));
    EXPECT_EQ(ChoixSociete::LigneInitiale(lignes), 0);
    EXPECT_EQ(ChoixSociete::LegendeQuitter(), QStringLiteral("&Quitter;Echap"));
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    EXPECT_EQ(ChoixSociete::LigneInitiale(lignes), 1);
    EXPECT_EQ(ChoixSociete::LegendeQuitter(), QStringLiteral("&Annuler;Echap"));
    EXPECT_EQ(ChoixSociete::LigneInitiale({}), -1);
}

TEST_F(ChoixSocieteTest, SansLigneChoisieLeMessageDitQuoiFaire)
{
    // The second argument is the number of lines in the list: with 0 the message asks to create a
    // company, with 2 to select one.
    EXPECT_FALSE(choix.choisit(QString(), 0));
    EXPECT_FALSE(choix.choisit(QString(), 2));
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Vous devez créer au moins une société !"));
    EXPECT_EQ(ecran->boites().at(1).texte, QStringLiteral("Vous devez d'abord sélectionner une société."));
    EXPECT_TRUE(voisins.appels.isEmpty());
}

TEST_F(ChoixSocieteTest, ChoisirFermeLaSocietePrecedenteEtLaLibere)
{
    core::dossier().CodeDossier = QStringLiteral("DEMO");
    registre().CleSociete(QStringLiteral("DEMO"));
    // Puts a "-1" entry in the registry for DEMO, the mark of a company in use, which choisit()
    // must then remove.
    ASSERT_TRUE(VerifAccesPoste(-1, QStringLiteral("X ")));
    EXPECT_EQ(nombre(QStringLiteral("-1")), 1);
    EXPECT_TRUE(choix.choisit(QStringLiteral("SOC1    \tBoulangerie"), 2));
    // DEMO, not SOC1: the closing comes before the current code changes.
    EXPECT_EQ(voisins.appels, QStringList { QStringLiteral("FermeDossier DEMO") });
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
}

TEST_F(ChoixSocieteTest, UneOuvertureReussieFermeLaListeEtChargeLaSociete)
{
    societe(QStringLiteral("SOC1"));
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    // valide() opens the company and reserves it; the loading waits for charge(), so the two are
    // called in this order.
    ASSERT_TRUE(choix.valide());
    EXPECT_EQ(nombre(QStringLiteral("-1")), 1); // the company is in use by this workstation
    choix.charge();
    EXPECT_EQ(voisins.appels, (QStringList { QStringLiteral("OuvreSte SOC1"), QStringLiteral("TraitementChargement") }));
    // The last company is remembered per workstation, in a section named after its number, with
    // "#" before the code.
    EXPECT_EQ(core::LitIni(QStringLiteral("Poste : ") + core::programme().NumPoste, QStringLiteral("DerSoc")),
        QStringLiteral("#SOC1"));
    EXPECT_EQ(ecran->pointeurs().last(), core::PointeurDefaut);
}

// A failed opening, or a company deleted meanwhile, leaves no company chosen and nothing held.
TEST_F(ChoixSocieteTest, UneOuvertureQuiEchoueLibereLaSociete)
{
    societe(QStringLiteral("SOC1"));
    voisins.ouvertureRatee = true;
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    EXPECT_FALSE(choix.valide());
    EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);

    // No folder was made for this code, so valide() refuses it before any opening; the call list
    // below still holds only the SOC1 attempt.
    core::dossier().CodeDossier = QStringLiteral("SUPPRIME");
    EXPECT_FALSE(choix.valide());
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Cette société a été supprimée\npar un autre poste !"));
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);
    EXPECT_EQ(voisins.appels, QStringList { QStringLiteral("OuvreSte SOC1") });
}

// Another workstation running an exclusive option in the company keeps this one out.
TEST_F(ChoixSocieteTest, UneOptionExclusiveAilleursRefuseLaSociete)
{
    societe(QStringLiteral("SOC1"));
    // A second registry object on the same data folder plays the other workstation, without
    // starting another process.
    RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    autre.CleSociete(QStringLiteral("SOC1"));
    autre.ReserveTache(QStringLiteral("X 124"), QString());
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    EXPECT_FALSE(choix.valide());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Accès refusé"));
    // The refusal comes before OuvreSte, and the next check shows that this workstation keeps no
    // reservation of its own.
    EXPECT_TRUE(voisins.appels.isEmpty());
    EXPECT_EQ(nombre(QStringLiteral("-1")), 0);
    autre.reinitialise();
}

TEST_F(ChoixSocieteTest, SupprimerDemandeConfirmation)
{
    const QString ligne = ChoixSociete::Entree(QStringLiteral("SOC1"), QStringLiteral("Boulangerie"));
    // Answers are set before the call because the box is answered while supprime() runs.
    ecran->reponds(QStringLiteral("Annuler"));
    EXPECT_FALSE(choix.supprime(ligne));
    ecran->reponds(QStringLiteral("Supprimer"));
    EXPECT_TRUE(choix.supprime(ligne));
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Confirmez la suppression du\ndossier \"Boulangerie\""));
    // Two requests but one deletion: the cancelled one never reached DossierEffacer. The box shows
    // the name, while the deletion receives the code.
    EXPECT_EQ(voisins.appels, QStringList { QStringLiteral("DossierEffacer SOC1") });
}

TEST_F(ChoixSocieteTest, UnCodeCourtSeLitJusquALaTabulation)
{
    // Codes of the older scheme are padded to two characters only: the name follows at once.
    core::programme().LgCodeDossier = 2;
    const QString ligne = ChoixSociete::Entree(QStringLiteral("01"), QStringLiteral("Boulangerie"));
    EXPECT_EQ(ligne, QStringLiteral("01\tBoulangerie"));
    // Here the tab is at index 2 instead of 8, so both the code and the name shown in the box must
    // be found from the tab, not from a fixed width.
    EXPECT_EQ(ChoixSociete::CodeDeLigne(ligne), QStringLiteral("01"));
    ecran->reponds(QStringLiteral("Supprimer"));
    EXPECT_TRUE(choix.supprime(ligne));
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Confirmez la suppression du\ndossier \"Boulangerie\""));
    EXPECT_EQ(voisins.appels, QStringList { QStringLiteral("DossierEffacer 01") });
}

TEST_F(ChoixSocieteTest, QuitterSansSocieteLibereLePosteEtFinitLeProgramme)
{
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    // With a company still open, quitting only leaves the list: the result is false and no
    // neighbour is called.
    EXPECT_FALSE(choix.quitteSansDossier());
    EXPECT_TRUE(voisins.appels.isEmpty());
    core::dossier().CodeDossier.clear();
    EXPECT_TRUE(choix.quitteSansDossier());
    choix.termine();
    // The rights are emptied before the application is asked to quit; the comparison fixes that
    // order.
    EXPECT_EQ(voisins.appels, (QStringList { QStringLiteral("VideDroits"), QStringLiteral("QuitteApplication") }));
}
