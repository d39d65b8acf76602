// The access layer against another workstation: a second process holding a lock on the same file.

#include "test_modbase.h"

#include "tests/support/horloge.h"
#include "tests/support/processus.h"

using namespace core;

namespace {

// The other workstation: modbase_aide, built beside the tests, ready once it says "pret"; it
// holds its lock until told to let go (libere), and the waits of this process run on the test
// clocks meanwhile, so the test decides at which moment of a wait it lets go.
struct AutrePoste : vztest::ProcessusAide
{
    explicit AutrePoste(const QStringList& arguments)
        : ProcessusAide(QStringLiteral("modbase_aide"), arguments)
    {
        m_pret = attend(QStringLiteral("pret"), 10000);
    }
    bool pret() const { return m_pret; }
    // Lets go of the lock and ends: done once this returns.
    void libere()
    {
        fermeEntree();
        attendFin(15000);
    }
    int fin()
    {
        fermeEntree();
        return attendFin(15000);
    }

private:
    bool m_pret = false;
    vztest::TempsDeTest m_temps;
};

} // namespace

// The lock clears a second and a half into the wait: the update is retried and made.
TEST_F(BaseTest, UnAutrePosteQuiLibereSonVerrouLaisseLaMiseAJourSeFaire)
{
    AutrePoste poste({ QStringLiteral("verrouille"), chemin(), QStringLiteral("POSTE2"), QStringLiteral("1") });
    ASSERT_TRUE(poste.pret());
    horloge.pas = 0.5;
    horloge.avantLecture = [&](int lecture) {
        if (lecture == 4) poste.libere();
    };
    installeHorlogeAttente(&horloge);
    dao::Recordset rs = enEdition(1, QStringLiteral("Fournisseurs France"));
    EXPECT_EQ(MajEnregistrement(rs), StatutOk);
    EXPECT_EQ(poste.fin(), 0);
    EXPECT_EQ(nomDe(1), QStringLiteral("Fournisseurs France"));
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_TRUE(statut.textes.contains(QStringLiteral("Transaction en cours, veuillez patienter ... ")));
    EXPECT_EQ(statut.texte(), QString());
}

// The other workstation keeps its lock: after the default wait the update gives up, silently,
// and the caller learns that nothing was written.
TEST_F(BaseTest, UnAutrePosteQuiGardeSonVerrouFaitAbandonnerSansEcrire)
{
    AutrePoste poste({ QStringLiteral("verrouille"), chemin(), QStringLiteral("POSTE2"), QStringLiteral("1") });
    ASSERT_TRUE(poste.pret());
    horloge.pas = 20;
    installeHorlogeAttente(&horloge);
    dao::Recordset rs = enEdition(1, QStringLiteral("Jamais"));
    EXPECT_EQ(MajEnregistrement(rs), StatutAbandon);
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_EQ(nomDe(1), QStringLiteral("Fournisseurs"));
}

TEST_F(BaseTest, LaQuestionDuDelaiNommeLAutrePoste)
{
    AutrePoste poste({ QStringLiteral("verrouille"), chemin(), QStringLiteral("POSTE2"), QStringLiteral("1") });
    ASSERT_TRUE(poste.pret());
    horloge.pas = 20;
    installeHorlogeAttente(&horloge);
    script->reponds(2);
    script->reponds(1);
    dao::Recordset rs = sur(db(), 1);
    EXPECT_EQ(EditeEnregistrement(rs, false, 30), StatutAbandon);
    EXPECT_EQ(profondeur(), 0);
    ASSERT_EQ(script->boites().size(), 2);
    EXPECT_TRUE(script->boites().first().texte.contains(QStringLiteral("par le poste POSTE2.")))
        << script->boites().first().texte.toStdString();
}

// A statement meets the other workstation's write transaction and runs once it is committed, a
// second into the wait.
TEST_F(BaseTest, UneInstructionAttendLaFinDeLaTransactionDUnAutrePoste)
{
    AutrePoste poste({ QStringLiteral("ecrit"), chemin(), QStringLiteral("POSTE2") });
    ASSERT_TRUE(poste.pret());
    horloge.pas = 0.5;
    horloge.avantLecture = [&](int lecture) {
        if (lecture == 3) poste.libere();
    };
    installeHorlogeAttente(&horloge);
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Comptes SET Solde = Solde * 10 WHERE Numero = 2")),
        StatutOk);
    EXPECT_EQ(poste.fin(), 0);
    EXPECT_EQ(vb::CDbl(ValeurRequete(QStringLiteral("SELECT Solde FROM Comptes WHERE Numero = 2"))), 210.0);
    EXPECT_EQ(profondeur(), 0);
}
