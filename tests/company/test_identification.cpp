// Two workstations on one data folder and the identifier of a computer: the one another running
// workstation holds is refused, at the login as in the identification window; a free one is
// taken; the automation server's connections are not computers to choose from.

#include "fixture.h"

#include "company/identification.h"
#include "company/poste.h"
#include "core/ini.h"

using namespace company;

namespace {

const QString kTexteUtilise
    = QStringLiteral("i#L'identifiant \"POSTE1\" est déjà@utilisé sur un autre poste.");

// The identification window as a user goes through it: each identifier in turn is validated
// (typed first when it is not listed) until one is taken; each refusal brings the window back.
class FenetreEssais : public ServicesPoste
{
public:
    explicit FenetreEssais(QStringList essais)
        : m_essais(std::move(essais))
    {
    }
    bool InitUtil() override
    {
        ++ouvertures;
        IdentificationOrdinateur id;
        id.charge();
        listes << id.identifiants();
        for (const QString& essai : std::as_const(m_essais)) {
            if (!id.identifiants().contains(essai)) id.ajoute(essai);
            const IdentificationOrdinateur::Refus r
                = id.valide(static_cast<int>(id.identifiants().indexOf(essai)));
            if (r.valide()) return true;
            refus << r;
        }
        return false;
    }
    int ouvertures = 0;
    QList<QStringList> listes;
    QList<IdentificationOrdinateur::Refus> refus;

private:
    QStringList m_essais;
};

class IdentificationTest : public CompanyTest
{
protected:
    void TearDown() override
    {
        installeServicesPoste(nullptr);
        CompanyTest::TearDown();
    }
    // The first workstation, running under POSTE1 in a process of its own.
    std::unique_ptr<vztest::ProcessusAide> premierPoste()
    {
        auto p = autrePoste();
        EXPECT_EQ(p->commande(QStringLiteral("init")), QStringLiteral("A"));
        EXPECT_EQ(p->commande(QStringLiteral("enregistre POSTE1")), QStringLiteral("OK"));
        return p;
    }
    static void reseau(int numero, const QString& identifiant)
    {
        core::EcritIni(
            QStringLiteral("Réseau"), QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')), identifiant);
    }
};

} // namespace

// A second computer, new on the data folder, while POSTE1 runs: the window refuses POSTE1 and
// stays; POSTE2 created there is taken, with the next number and its own record.
TEST_F(IdentificationTest, UnSecondPosteSeVoitRefuserLIdentifiantDuPremierPuisCreeLeSien)
{
    auto premier = premierPoste();
    FenetreEssais fenetre({ QStringLiteral("POSTE1"), QStringLiteral("POSTE2") });
    installeServicesPoste(&fenetre);
    ASSERT_TRUE(PrendLettrePoste());
    EXPECT_EQ(LettrePoste(), QStringLiteral("B"));
    EXPECT_FALSE(ConnectePoste(false));
    ASSERT_TRUE(ConnectePoste());

    EXPECT_EQ(fenetre.ouvertures, 1);
    EXPECT_EQ(fenetre.listes.value(0), QStringList { QStringLiteral("POSTE1") });
    ASSERT_EQ(fenetre.refus.size(), 1);
    EXPECT_EQ(fenetre.refus[0].message, kTexteUtilise);
    EXPECT_EQ(fenetre.refus[0].titre, QStringLiteral("Information"));
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("POSTE2"));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("01"));
    EXPECT_EQ(LitLogUtil(QStringLiteral("A")), QStringLiteral("POSTE1"));
    EXPECT_EQ(LitLogUtil(QStringLiteral("B")), QStringLiteral("POSTE2"));
}

// A computer whose stored identifier another running workstation uses is told so under the
// login's caption, and the window opens, where the same identifier is refused again.
TEST_F(IdentificationTest, UnIdentifiantEnregistreQuUnAutrePosteUtiliseEstSignalePuisLaFenetreOuverte)
{
    auto premier = premierPoste();
    EcritIdentifiant(QStringLiteral("POSTE1"));
    FenetreEssais fenetre({ QStringLiteral("POSTE1"), QStringLiteral("POSTE2") });
    installeServicesPoste(&fenetre);
    ASSERT_TRUE(PrendLettrePoste());
    EXPECT_TRUE(ConnectePoste(false));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("00"));
    ASSERT_TRUE(ConnectePoste());

    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral("L'identifiant \"POSTE1\" est déjà\nutilisé sur un autre poste."));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Identification Ordinateur"));
    EXPECT_EQ(fenetre.ouvertures, 1);
    ASSERT_EQ(fenetre.refus.size(), 1);
    EXPECT_EQ(fenetre.refus[0].message, kTexteUtilise);
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("POSTE2"));
    EXPECT_EQ(LitLogUtil(LettrePoste()), QStringLiteral("POSTE2"));
}

// A workstation killed without logging out: the next one that starts alone clears the records,
// and its identifier can be taken again.
TEST_F(IdentificationTest, LIdentifiantDUnPosteArreteBrutalementSeReprendQuandUnPosteDemarreSeul)
{
    auto premier = premierPoste();
    premier->tue();
    FenetreEssais fenetre({ QStringLiteral("POSTE1") });
    installeServicesPoste(&fenetre);
    ASSERT_TRUE(PrendLettrePoste());
    EXPECT_EQ(LettrePoste(), QStringLiteral("A"));
    ASSERT_TRUE(ConnectePoste());
    EXPECT_TRUE(fenetre.refus.isEmpty());
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("POSTE1"));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("00"));
}

// The window lists computers only: the names the automation server registers its clients'
// connections under ("COMP_" and an identifier, another program's prefix, "COMP_" alone) are
// left out, and such a name cannot be typed as a computer's.
TEST_F(IdentificationTest, LaListeNeMontreQueLesOrdinateurs)
{
    const QStringList noms { QStringLiteral("POSTE1"), QStringLiteral("COMP_POSTE1"), QStringLiteral("COMP_"),
        QStringLiteral("IMMO_POSTE1"), QStringLiteral("POSTE_2"), QStringLiteral("comp_bis"),
        QStringLiteral("AB") };
    for (int i = 0; i < noms.size(); ++i)
        reseau(i, noms[i]);
    IdentificationOrdinateur id;
    id.charge();
    EXPECT_EQ(id.identifiants(),
        (QStringList { QStringLiteral("POSTE1"), QStringLiteral("POSTE_2"), QStringLiteral("AB") }));
    EXPECT_EQ(id.ajoute(QStringLiteral(" COMP_POSTE3")),
        QStringLiteral(
            "!#Un identifiant dont le cinquième caractère est \"_\"@est réservé aux connexions des "
            "programmes."));
    EXPECT_EQ(id.ajoute(QStringLiteral("POSTE_3")), QString());
    EXPECT_EQ(id.identifiants().size(), 4);
}

// Every one of the 60 letters held by running workstations: the program is told it cannot start.
TEST_F(IdentificationTest, SansLettreLibreLeProgrammeNeDemarrePas)
{
    std::vector<std::unique_ptr<RegistreTaches>> postes;
    for (int i = 0; i < 60; ++i) {
        postes.push_back(std::make_unique<RegistreTaches>());
        ASSERT_TRUE(postes.back()->InitTache());
    }
    EXPECT_FALSE(PrendLettrePoste());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral(
            "Le nombre maximal de postes actifs est atteint.\nVeuillez réessayer lorsqu'un autre poste "
            "aura quitté le logiciel."));
    postes[3]->LiberePoste();
    EXPECT_TRUE(PrendLettrePoste());
    EXPECT_EQ(LettrePoste(), QStringLiteral("D"));
    EXPECT_EQ(ecran->boites().size(), 1);
}
