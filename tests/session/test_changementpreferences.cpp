// What a preference change checks and sets off: the library file's extension, the currencies
// entered, the collective roots rewritten, the bank details taken from the third parties, the
// clock of the main window, and a code without a rule.

#include "platform/win/chemins.h"
#include "session/changementpreferences.h"

#include "core/divers.h"
#include "tests/session/societe_complete.h"

using namespace session;

namespace {

// Each test passes AppliquePreferences a code, the old value and the new one, then reads what came
// of it: the return value, the boxes kept by ecran, and the ini, the open company or its tables.
class ChangementDePreference : public SocieteComplete
{
protected:
    QStringList textes() const
    {
        QStringList t;
        for (const auto& b : ecran->boites()) t << b.texte;
        return t;
    }
    // Leaves a table that already exists as it is, rows included, so a test that counts on exact
    // contents has to empty it first, as the one on DeviseE does.
    void table(const QString& nom, const QString& creation)
    {
        if (!core::TableExiste(nom)) execute(creation);
    }
};

TEST_F(ChangementDePreference, LaBibliothequeDesEditionsVeutSonExtension)
{
    EXPECT_FALSE(AppliquePreferences(QStringLiteral("EDIT07"), {}, QStringLiteral("C:\\Temp\\SauvEdt.mdb")));
    ASSERT_EQ(ecran->boites().size(), 1);
    // The example reads as a path of this computer.
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral("L'extension du fichier doit être Fae.\n\n(Exemple : ")
            + win::cheminPourUtilisateur(QStringLiteral("C:\\Temp\\SauvEdt.Fae")) + u')');
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Erreur Saisie"));
    // Read before the accepted call, this shows that a refused path is not stored; the same key
    // holds the .Fae path only afterwards.
    EXPECT_TRUE(core::LitIniAux(QStringLiteral("SvgEdition"), QStringLiteral("CheminSvgDefaut")).isEmpty());
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("EDIT07"), {}, QStringLiteral("C:\\Temp\\SauvEdt.Fae")));
    EXPECT_EQ(core::LitIniAux(QStringLiteral("SvgEdition"), QStringLiteral("CheminSvgDefaut")), QStringLiteral("C:\\Temp\\SauvEdt.Fae"));
}

TEST_F(ChangementDePreference, UneSeuleMonnaieRefuseeQuandDAutresDevisesExistent)
{
    table(QStringLiteral("DeviseE"), QStringLiteral("CREATE TABLE DeviseE (Code TEXT(4), Nom TEXT(30))"));
    // The outcome depends on which currencies the table holds, so rows left by an existing DeviseE
    // must go first.
    execute(QStringLiteral("DELETE FROM DeviseE"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom) VALUES ('E', 'Euro')"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom) VALUES ('F', 'Franc')"));
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("E10"), QStringLiteral("O"), QStringLiteral("N")));
    EXPECT_FALSE(core::dossier().MultiDevise);
    // With E and F alone, multi-currency could be switched off. One further code, USD, is enough
    // for the same change from O to N to be refused.
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom) VALUES ('USD', 'Dollar')"));
    EXPECT_FALSE(AppliquePreferences(QStringLiteral("E10"), QStringLiteral("O"), QStringLiteral("N")));
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Gestion Multi-devise"));
    // Switching on is accepted with the same three currencies in place; only switching off looks
    // at them.
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("E10"), QStringLiteral("N"), QStringLiteral("O")));
    EXPECT_TRUE(core::dossier().MultiDevise);
}

TEST_F(ChangementDePreference, LesRacinesDesCollectifsSuiventLaPreference)
{
    table(QStringLiteral("Collectifs"), QStringLiteral("CREATE TABLE Collectifs (Code TEXT(8), Nom TEXT(30), Racines MEMO)"));
    // A row with other contents is put in so that the rewriting shows: value 1 gives the
    // three-digit roots 401 and 411, value 2 the two-digit ones 40 and 41, one root per line.
    execute(QStringLiteral("INSERT INTO Collectifs (Code, Nom, Racines) VALUES ('C1', 'Ancien', '4')"));
    ASSERT_TRUE(AppliquePreferences(QStringLiteral("P11"), {}, QStringLiteral("1")));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Racines FROM Collectifs"))), QStringLiteral("401\r\n411"));
    ASSERT_TRUE(AppliquePreferences(QStringLiteral("P21"), {}, QStringLiteral("2")));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Racines FROM Collectifs"))), QStringLiteral("40\r\n41"));
    // The name changes from 'Ancien' as well, so a label typed by hand does not survive a change
    // of roots.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM Collectifs"))), QStringLiteral("Collectif"));
}

TEST_F(ChangementDePreference, LesRacinesDesComptesSontVerifiees)
{
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("PAC"), {}, QStringLiteral("401,411")));
    // Checked before the refused call, because boxes accumulate in ecran. A list of roots
    // separated by commas passes silently, while 4A1, with a letter among its digits, brings up a
    // box.
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_FALSE(AppliquePreferences(QStringLiteral("PVE"), {}, QStringLiteral("4A1")));
    EXPECT_FALSE(ecran->boites().isEmpty());
}

TEST_F(ChangementDePreference, LHorlogeEtLesCodesSansRegle)
{
    // Records every call of the clock callback in order, so a missing, repeated or inverted call
    // fails the comparison: N must give false, then O true.
    QList<bool> horloge;
    const auto suit = [&](bool v) { horloge << v; };
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("AFF01"), QStringLiteral("O"), QStringLiteral("N"), suit));
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("AFF01"), QStringLiteral("N"), QStringLiteral("O"), suit));
    EXPECT_EQ(horloge, QList<bool>({ false, true }));
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("ZZ99"), QStringLiteral("a"), QStringLiteral("b")));
    // A treasury journal may be left empty without any check.
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("E25"), QStringLiteral("BQ"), QString()));
    // Covers all four calls above: neither the clock, nor the unknown code, nor the emptied
    // journal shows a box.
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(ChangementDePreference, LesCoordonneesBancairesDesTiersSontReprises)
{
    // Two third parties, one with bank details and one with empty fields: only 411DUPONT may reach
    // PlanRib, hence the count of 1 below.
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Domi, Banque, Guichet, CompteBqe, Rib) "
                           "VALUES ('411DUPONT', 'BNP Rennes', '30004', '00123', '00012345678', '12')"));
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Domi, Banque, Guichet, CompteBqe, Rib) "
                           "VALUES ('411SANS', '', '', '', '', '')"));
    ASSERT_TRUE(AppliquePreferences(QStringLiteral("P20"), QStringLiteral("N"), QStringLiteral("O")));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Compte FROM PlanRib"))), QStringLiteral("411DUPONT"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM PlanRib"))), 1);
    // Accounts that have their bank details already are left alone.
    ASSERT_TRUE(AppliquePreferences(QStringLiteral("P20"), QStringLiteral("N"), QStringLiteral("O")));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM PlanRib"))), 1);
}

TEST_F(ChangementDePreference, LesReglementsParDefautDoiventExister)
{
    // Without the record classes every code passes; with them, only existing terms (or none).
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("P13"), {}, QStringLiteral("XX")));
    QStringList demandes;
    // From here on the rule asks this function, which knows only 30J and notes each code it is
    // asked about.
    installeControleReglement([&](const QString& code) {
        demandes << code;
        return code == QLatin1String("30J");
    });
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("P13"), QStringLiteral("30J"), QString()));
    // P14 follows the same rule as P13, and the spaces around the value are removed before the
    // question is put.
    EXPECT_TRUE(AppliquePreferences(QStringLiteral("P14"), {}, QStringLiteral(" 30J ")));
    // The preference code is recognised in lower case too; otherwise p13 would pass as a code
    // without a rule.
    EXPECT_FALSE(AppliquePreferences(QStringLiteral("p13"), {}, QStringLiteral("XX")));
    // The function holds a reference to the local list, so it must be removed before the test
    // ends. The expectations above do not stop the test when they fail, so this line is still
    // reached.
    installeControleReglement({});
    // Two questions for three calls: the empty value was accepted without asking, and 30J arrived
    // without its spaces.
    EXPECT_EQ(demandes, QStringList({ "30J", "XX" }));
}

} // namespace
