// The tip of the day: which tip shows, the wrap past the last one, and what a workstation keeps
// (the next tip, whether it opens at start).

#include "shell/astuces.h"

#include "core/ini.h"
#include "tests/session/societe_test.h"

using namespace shell;
using namespace session;

namespace {

// Both inputs of the tips are files under the test's control: the tips, one a line, in the data
// folder, and the settings in the section of workstation 01.
class TipsDuJour : public SocieteTest
{
protected:
    void astuces(const QByteArray& lignes) { ecrit(donnees() + QStringLiteral("/Astuces.dat"), lignes); }
    void reglage(const QString& cle, const QString& valeur) { core::EcritIni(QStringLiteral("Poste : 01"), cle, valeur); }
};

// The argument of ouvre tells an opening at start (true) from one asked for by the user (false);
// with no tip to show, both are refused.
TEST_F(TipsDuJour, SansFichierRienNeSOuvre)
{
    Astuces a;
    EXPECT_FALSE(a.ouvre(true));
    EXPECT_FALSE(a.ouvre(false));
    astuces("");
    EXPECT_FALSE(a.ouvre(false)) << "an empty file neither";
}

TEST_F(TipsDuJour, LesAstucesRepartentAuDebut)
{
    astuces("Un\r\nDeux\r\nTrois\r\nQuatre\r\nCinq\r\n");
    // 7 is past the five tips, so the count wraps: 7 - 5 = 2, and "Deux" shows.
    reglage(QStringLiteral("NumeroAstuce"), QStringLiteral("7"));
    Astuces a;
    ASSERT_TRUE(a.ouvre(true));
    EXPECT_EQ(a.numero(), 2);
    EXPECT_EQ(a.texte(), QStringLiteral("Deux"));
    a.ferme(true);
    // Closing stores the tip to show next time, 3, not the one just read, 2.
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("NumeroAstuce")), QStringLiteral("3"));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("CaseCochee")), QStringLiteral("1"));
    // After the last tip comes the first.
    reglage(QStringLiteral("NumeroAstuce"), QStringLiteral("5"));
    // The same object opens again and reads the stored number afresh: it shows tip 5, then
    // suivante goes to 6, which wraps to 1.
    ASSERT_TRUE(a.ouvre(false));
    a.suivante();
    EXPECT_EQ(a.texte(), QStringLiteral("Un"));
}

// A stored 0 is brought up to 1. The blank second line still counts as a tip, so numero moves to 2
// while texte stays on "Un": number and text can differ.
TEST_F(TipsDuJour, UneLigneVideGardeLAstucePrecedente)
{
    astuces("Un\r\n   \r\nTrois\r\n");
    reglage(QStringLiteral("NumeroAstuce"), QStringLiteral("0"));
    Astuces a;
    ASSERT_TRUE(a.ouvre(false));
    EXPECT_EQ(a.numero(), 1);
    a.suivante();
    EXPECT_EQ(a.numero(), 2);
    EXPECT_EQ(a.texte(), QStringLiteral("Un"));
}

TEST_F(TipsDuJour, LaCaseDecocheeNEmpecheQueLOuvertureAuDemarrage)
{
    astuces("Un\r\nDeux\r\n");
    Astuces a;
    ASSERT_TRUE(a.ouvre(true)) << "absent, the box is on";
    a.ferme(false);
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("CaseCochee")), QStringLiteral("0"));
    EXPECT_FALSE(a.ouvre(true));
    // The unticked box is looked at only for an opening at start; on request the window opens, and
    // the box still reads as unticked.
    EXPECT_TRUE(a.ouvre(false));
    EXPECT_FALSE(a.caseCochee());
}

} // namespace
