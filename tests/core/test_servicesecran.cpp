#include "core/ecranscript.h"
#include "core/processus.h"
#include "core/etat.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"

#include <gtest/gtest.h>

using namespace core;

namespace {
class Attente : public LogiqueFenetre
{
public:
    QString nomFenetre() const override { return QStringLiteral("FrmWait"); }
    bool issue = false;
};
} // namespace

// Without a screen installed nothing is shown: a box is answered as Escape, no window opens.
TEST(EcranAbsent, UneBoiteRendLeBoutonDEchapSansRienMontrer)
{
    Processus processus { Processus::Plateforme::Neuve };
    ASSERT_EQ(installeEcran(nullptr), nullptr);
    EXPECT_EQ(MsgBoite(QStringLiteral("?Continuer ?"), std::nullopt, QStringLiteral("+&Oui;-&Non")), 2);
    EXPECT_EQ(MsgBoite(QStringLiteral("!Sans bouton d'échap"), std::nullopt, QStringLiteral("+&Ok")), 0);
    Attente attente;
    EXPECT_FALSE(ecran().OuvreFenetre(attente, OuvertureModale));
    EXPECT_TRUE(ecran().LegendesFenetres().isEmpty());
}

TEST(EcranScripte, LeSablierRevientAuPointeurDAvant)
{
    EcranScript script;
    script.PointeurSouris(PointeurDefaut);
    {
        SablierEcran sablier;
        EXPECT_EQ(ecran().PointeurSouris(), PointeurSablier);
    }
    EXPECT_EQ(ecran().PointeurSouris(), PointeurDefaut);
    EXPECT_EQ(script.pointeurs(), (QList<int> { PointeurDefaut, PointeurSablier, PointeurDefaut }));
}

TEST(EcranScripte, UneFenetreSOuvreParLActionDonneePourSonNom)
{
    EcranScript script;
    Attente attente;
    EXPECT_FALSE(ecran().OuvreFenetre(attente, OuvertureModale)); // nothing given for it yet
    script.quandOuverture(QStringLiteral("frmwait"), [](LogiqueFenetre& l, ModeOuverture mode) {
        static_cast<Attente&>(l).issue = mode == OuvertureModale;
        return true;
    });
    EXPECT_TRUE(ecran().OuvreFenetre(attente, OuvertureModale));
    EXPECT_TRUE(attente.issue);
    EXPECT_EQ(script.fenetresDemandees(), (QStringList { QStringLiteral("FrmWait"), QStringLiteral("FrmWait") }));
}

TEST(EcranScripte, RemetLEcranPrecedentEnPartant)
{
    ServicesEcran* avant = &ecran();
    {
        EcranScript script;
        EXPECT_EQ(&ecran(), &script);
    }
    EXPECT_EQ(&ecran(), avant);
}
