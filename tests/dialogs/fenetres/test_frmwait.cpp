// The wait window on its own: what it asks again and again, and what it leaves in its tag.

#include "dialogs/fenetres/frmwait.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// Frees the way at the n-th try; remembers what it was asked.
class ReservationApres : public ReservationAttendue
{
public:
    explicit ReservationApres(int n)
        : m_n(n)
    {
    }
    QString ReserveTache(const QString& tache, const QString& conflits) override
    {
        derniere = { tache, conflits };
        return ++essais >= m_n ? QString() : QStringLiteral("POSTE2");
    }
    int essais = 0;
    QStringList derniere;

private:
    int m_n;
};

class AttenteSeule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        installeReservationAttendue(nullptr);
        pilote.reset();
    }
    // Opens the window modally over `tag`; its tag once it has closed itself.
    QString attend(const QString& tag, ReservationAttendue* propre, double delaiMaxi = 0)
    {
        FrmWait& w = forms::Instance<FrmWait>();
        if (propre) w.utiliseReservation(*propre);
        forms::Load(w);
        w.Tag(tag);
        w.AffecteDelaiAttenteMaxi(delaiMaxi);
        w.Show(forms::vbModal);
        const QString issue = w.Tag();
        forms::Unload(w);
        return issue;
    }
    std::unique_ptr<forms::Pilote> pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

} // namespace

TEST_F(AttenteSeule, LaVoieLibreeDonneTrueEtLaTacheEstSepareeDeSesConflits)
{
    ReservationApres r(3);
    EXPECT_EQ(attend(QStringLiteral("MAJECR\t25=*\t14=*"), &r), QStringLiteral("True"));
    EXPECT_EQ(r.essais, 3);
    EXPECT_EQ(r.derniere, (QStringList { QStringLiteral("MAJECR"), QStringLiteral("25=*\t14=*") }));
}

TEST_F(AttenteSeule, LaReservationInstalleeSertQuandLaFenetreNEnAPasDePropre)
{
    ReservationApres r(1);
    installeReservationAttendue(&r);
    EXPECT_EQ(attend(QStringLiteral("MAJECR"), nullptr), QStringLiteral("True"));
    EXPECT_EQ(r.derniere, (QStringList { QStringLiteral("MAJECR"), QString() }));
    // An activation that comes once the window has hidden itself does not try again.
    forms::DoEvents();
    EXPECT_EQ(r.essais, 1);
}

// Without a registry nothing can be claimed: the window waits out its longest wait and says so.
TEST_F(AttenteSeule, SansRegistreLAttenteExpireSurFalse)
{
    EXPECT_EQ(attend(QStringLiteral("MAJECR\t*"), nullptr, 0.3), QStringLiteral("False"));
}
