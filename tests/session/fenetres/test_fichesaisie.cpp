// F7 on an entry field: the field checks its text before the sheet of that code is asked for.

#include "session/fenetres/fichesaisie.h"

#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/exports.h"
#include "platform/qorctl/stdsais.h"
#include "session/listes.h"

#include <gtest/gtest.h>

using namespace session;

namespace {

class FrmCompte : public forms::Form
{
public:
    FrmCompte()
        : Form(QStringLiteral("frmCompte"))
    {
        Compte.Move(120, 120, 1800, 300);
        Compte.TypeChamp(4);
        Compte.Format(QStringLiteral("R;F"));
        Compte.Param(QStringLiteral("A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* "));
    }
    qorctl::StdSais Compte { this, QStringLiteral("Compte") };
};

// The sheets as a test plugs them in: it notes what is asked and shows none.
class FichesNotees : public ServicesListes
{
public:
    bool FicheBranchee(const QString& code) override
    {
        demandes << code;
        return false;
    }
    QStringList demandes;
};

class FicheSaisie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qorctl::reinitialiseEtat();
        installeServicesListes(&fiches);
    }
    void TearDown() override
    {
        forms::Unload(f);
        installeServicesListes(nullptr);
        // The field refused last is the entry fields' state: it goes with the window.
        qorctl::reinitialiseEtat();
    }
    QList<forms::BoiteMessage> boites() { return pilote.messages().boites(); }

    forms::Pilote pilote;
    FichesNotees fiches;
    FrmCompte& f = forms::Instance<FrmCompte>();
};

TEST_F(FicheSaisie, UnTexteRefuseParLeChampNOuvreRienEtLeDit)
{
    f.Compte.Text(QStringLiteral("A1"));
    EXPECT_EQ(OuvreFicheSaisie(QStringLiteral("LPC"), f.Compte), QStringLiteral("A1"));
    ASSERT_EQ(boites().size(), 1);
    EXPECT_EQ(boites().at(0).titre, QStringLiteral("Erreur de saisie"));
    EXPECT_TRUE(fiches.demandes.isEmpty());
}

TEST_F(FicheSaisie, UnTexteAccepteDemandeLaFicheDeSonCode)
{
    f.Compte.Text(QStringLiteral("401000000"));
    EXPECT_EQ(OuvreFicheSaisie(QStringLiteral("LPC"), f.Compte), QStringLiteral("401000000"));
    EXPECT_EQ(fiches.demandes, QStringList { QStringLiteral("LPC") });
}

} // namespace
