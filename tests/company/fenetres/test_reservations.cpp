/*
 * Checks how a wait for a task or record held by a second registry ends: the holder lets go, the
 * user gives up, or the time limit passes. The waiting calls block until they finish, so each test
 * that acts during the wait schedules its action first, and the action then runs inside the wait
 * window. Durations are read on the same test clock that triggers those actions, so the bounds
 * hold without real delays.
 */
#include "tests/company/fenetres/fixture.h"

#include "company/poste.h"
#include "dialogs/fenetres/frmwait.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/support/horloge.h"

using namespace company;
using dialogs::FrmWait;

namespace {

class ReservationsTest : public CompanyFenetresTest
{
protected:
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        // A second program on the same data folder (the automation server in this process).
        ASSERT_TRUE(autre.InitTache());
        // Letter B shows that the second registry counts as another workstation beside the one
        // registered just before, so the order of the two InitTache calls matters.
        ASSERT_EQ(autre.LettrePoste(), QStringLiteral("B"));
    }
    void TearDown() override
    {
        autre.reinitialise();
        CompanyFenetresTest::TearDown();
    }
    // Runs the action in the wait window once it has waited `ms` milliseconds (of the test clock,
    // on which its pauses take no real time).
    void pendantAttente(int ms, std::function<void(FrmWait&)> action)
    {
        // The clock takes seconds, so 300 ms becomes 0.3. The action is captured by copy because
        // it runs after this method has returned; if no wait window is open by then, the assertion
        // fails and the action is skipped.
        vztest::horloge().apres(ms / 1000.0, [this, action] {
            auto* w = dynamic_cast<FrmWait*>(pilote->fenetre(QStringLiteral("FrmWait")));
            ASSERT_NE(w, nullptr);
            action(*w);
        });
    }

    RegistreTaches autre;
};

} // namespace

TEST_F(ReservationsTest, AttendreLaFinDUneTacheDUnAutrePoste)
{
    autre.IgnorePostePropre = true;
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    QString premiere;
    pendantAttente(300, [&](FrmWait& w) {
        premiere = w.Wtache(0).Caption();
        autre.EnleveTache(QStringLiteral("MAJECR"));
    });
    const double debut = vztest::horloge().secondes();
    registre().IgnorePostePropre = true;
    EXPECT_TRUE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"),
        QStringLiteral("Une mise à jour des écritures est en cours. Veuillez patienter.")));
    EXPECT_GE(vztest::horloge().secondes() - debut, 0.3) << "waited until the other workstation let go";
    // The holder's entry was removed during the wait, so the one counted here was taken by the
    // successful wait itself.
    EXPECT_EQ(nombre(QStringLiteral("MAJECR")), 1);
    // The holder's line breaks become blanks there.
    EXPECT_TRUE(
        premiere.startsWith(QStringLiteral("Traitement non autorisé pour l'instant. Travail en cours")))
        << premiere.toStdString();
    EXPECT_FALSE(premiere.contains(u'\n')) << premiere.toStdString();
    EXPECT_FALSE(premiere.contains(u'@')) << premiere.toStdString();
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmWait")), nullptr);
}

TEST_F(ReservationsTest, AbandonnerLAttente)
{
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    pendantAttente(200, [&](FrmWait& w) { pilote->clique(w.Bouton(0)); });
    EXPECT_FALSE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez")));
    EXPECT_EQ(nombre(QStringLiteral("MAJECR")), 1); // the other's entry only
    // The holder's entry is still in place, so this second wait blocks again without a new
    // reservation, this time ended by Escape instead of the button.
    pendantAttente(200, [&](FrmWait&) { pilote->touche(forms::vbKeyEscape); });
    EXPECT_FALSE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez")));
}

TEST_F(ReservationsTest, LAttenteLaPlusLongueExpire)
{
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    const double debut = vztest::horloge().secondes();
    // Nothing is scheduled to release the task, so only the limit of 1 second can end this call.
    EXPECT_FALSE(AttendFinTache(
        QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez"), 1));
    // Given up after the second asked, at the first try past it.
    EXPECT_GE(vztest::horloge().secondes() - debut, 1);
    EXPECT_LT(vztest::horloge().secondes() - debut, 1.5);
}

TEST_F(ReservationsTest, AttendreUnEnregistrementReserveAilleurs)
{
    // The entry's name joins the number and the key passed to VerrouEnregistrementAttente below:
    // 25 and VT000012 give "25=VT000012".
    autre.ReserveTache(QStringLiteral("25=VT000012"), QString());
    QString premiere, seconde;
    pendantAttente(300, [&](FrmWait& w) {
        premiere = w.Wtache(0).Caption();
        seconde = w.Wtache(1).Caption();
        autre.EnleveTache(QStringLiteral("25=VT000012"));
    });
    const QString legende = QStringLiteral(
        "La pièce (VT000012) est indisponible. Il faut la libérer afin que le traitement continue.");
    EXPECT_TRUE(VerrouEnregistrementAttente(25, QStringLiteral("VT000012"), legende));
    EXPECT_EQ(nombre(QStringLiteral("25=VT000012")), 1);
    // Unlike in the task wait, the first label keeps its line breaks here; the caller's text goes
    // to the second label.
    EXPECT_TRUE(premiere.contains(u'\n'));
    EXPECT_FALSE(premiere.contains(u'@'));
    EXPECT_EQ(seconde, legende);
}
