// The output choice of the editions from the company preferences, and the check of the chosen
// parameter set.

#include "tests/session/societe_complete.h"

#include "company/preferences.h"
#include "session/sortieedition.h"

using namespace session;

namespace {

// The preferences and the output state are global, so they are reset after the base fixture has
// prepared the company, and the preferences once more before it is taken down. A parameter set
// left out of Param is as important here as the one inserted.
class SortieEdition : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        company::preferences().reinitialise();
        etatSortiesEdition() = {};
        dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
        // Number 2 is the only set added for EDBALG. Number 3, offered by the list in the last
        // test, has no row and must be refused.
        prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES ('EDBALG', 2, 'Balance')"), dao::dbFailOnError);
        prm.Close();
    }
    void TearDown() override
    {
        company::preferences().reinitialise();
        SocieteComplete::TearDown();
    }
};

TEST_F(SortieEdition, SansPreferenceSeulLEcran)
{
    // The menu has seven fixed places separated by semicolons, then "#F". An output that isn't
    // offered leaves its place empty, so the positions of the others don't move.
    EXPECT_EQ(MenuSortieEdition(), QStringLiteral(";&Ecran;;;;;;#F"));
    EXPECT_EQ(etatSortiesEdition().ListeSorties, QStringLiteral(";&Ecran;;;;;"));
}

TEST_F(SortieEdition, LesPreferencesOffrentLeursSorties)
{
    company::PutPref(QStringLiteral("EDIT01"), QStringLiteral("O"));
    company::PutPref(QStringLiteral("EDIT08"), QStringLiteral("O"));
    company::PutPref(QStringLiteral("EDIT04"), QStringLiteral("O"));
    company::PutPref(QStringLiteral("EDIT05"), QStringLiteral("O"));
    EXPECT_EQ(MenuSortieEdition(), QStringLiteral(";&Ecran;&Imprimante soignée;;;;Envoi d'e-&mail;#F"));
    EXPECT_TRUE(etatSortiesEdition().Edit05);
    etatSortiesEdition().FaxActif = true;
    // The fax appears in the sixth place once FaxActif is set. With these arguments the dynamic
    // edition fills the first place and the screen entry disappears.
    EXPECT_EQ(MenuSortieEdition(false, false, true),
        QStringLiteral("Edition &dynamique;;&Imprimante soignée;;;Envoi &télécopie;Envoi d'e-&mail;#F"));
}

TEST_F(SortieEdition, VerificationDuParametrage)
{
    // Each entry pairs a label with its set number, while the function receives the position in
    // the list: position 1 is set 2 and position 2 is set 3.
    const QList<ElementParametrage> liste { { NouveauContexte, 0 }, { QStringLiteral(" 2. Balance"), 2 },
        { QStringLiteral(" 3. Perdue"), 3 } };
    EXPECT_FALSE(VerifParametrageEdition(QStringLiteral("EDBALG"), {}, -1));
    EXPECT_TRUE(core::messages().DernierMessage.startsWith(QStringLiteral("!#Veuillez créer un paramétrage")));
    // Position -1 means no selection. An empty list asks the user to create a set, a filled one to
    // select a set.
    EXPECT_FALSE(VerifParametrageEdition(QStringLiteral("EDBALG"), liste, -1));
    EXPECT_TRUE(core::messages().DernierMessage.startsWith(QStringLiteral("!Veuillez sélectionner")));
    EXPECT_FALSE(VerifParametrageEdition(QStringLiteral("EDBALG"), liste, 2));
    EXPECT_EQ(core::messages().DernierMessage, QStringLiteral("!#Le numéro de paramétrage n'existe pas."));
    // The new context has number 0 and no row in Param, yet it is accepted.
    EXPECT_TRUE(VerifParametrageEdition(QStringLiteral("EDBALG"), liste, 0));
    EXPECT_TRUE(VerifParametrageEdition(QStringLiteral("EDBALG"), liste, 1));
    EXPECT_TRUE(core::messages().DernierMessage.isEmpty());
    // The last argument replaces the type used for the lookup, and set 2 doesn't exist under
    // "AUTRE".
    EXPECT_FALSE(VerifParametrageEdition(QStringLiteral("EDBALG"), liste, 1, true, QStringLiteral("AUTRE")));
    // False skips the check in the database, so the missing set 3 passes.
    EXPECT_TRUE(VerifParametrageEdition(QStringLiteral("EDBALG"), liste, 2, false));
    // One box for each of the four refusals above; the accepted calls show none.
    EXPECT_EQ(ecran->boites().size(), 4);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Validation"));
}

} // namespace
