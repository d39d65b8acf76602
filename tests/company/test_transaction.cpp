#include "fixture.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"

#include "tests/support/horloge.h"
#include "tests/support/noms.h"

using namespace company;

namespace {

// An engine whose commits fail with a given number; it records the rollbacks.
class MoteurEchec : public MoteurTransactions
{
public:
    explicit MoteurEchec(int numero)
        : m_numero(numero)
    {
    }
    void BeginTrans() override { ++debuts; }
    void CommitTrans(bool) override
    {
        // Counted before the error is raised, because nothing after the raise would run.
        ++validations;
        vb::leveErreur(m_numero);
    }
    void Rollback() override { ++annulations; }
    int debuts = 0, validations = 0, annulations = 0;

private:
    int m_numero;
};

class TransactionTest : public CompanyTest
{
protected:
    // InitTache opens the task file whose byte the bracket locks, so it has to follow the base
    // set-up and come before any DebutTransaction.
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
    }
    // Whether another handle could take the transaction byte now.
    bool octetLibre()
    {
        // A handle of its own is needed: the lock held by the registry's handle then refuses this
        // one, even inside the same process.
        const win::HANDLE h = win::OuvreFichierPartage(fichierTaches());
        // First and last positions are equal, so a single byte is tried, within the 511 bytes that
        // precede the entries.
        const bool libre = win::VerrouilleOctets(h, 506, 506) == win::VerrouOk;
        // Closing also drops the lock the probe may just have taken; left open, it would make the
        // next DebutTransaction wait for the test itself.
        win::FermeFichier(h);
        return libre;
    }
};

} // namespace

// Both counters go 0, 1, 2, 1, 0, and the byte is held for as long as they are above zero.
TEST_F(TransactionTest, DeuxCrochetsImbriques)
{
    RegistreTaches& r = registre();
    ASSERT_TRUE(DebutTransaction());
    EXPECT_EQ(r.CompteVerrouTransaction, 1);
    EXPECT_FALSE(octetLibre());
    ASSERT_TRUE(DebutTransaction());
    EXPECT_EQ(r.CompteVerrouTransaction, 2);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 2);
    EXPECT_FALSE(ValideTransaction());
    // The outer engine transaction is still open: the byte stays held until the outermost end.
    EXPECT_FALSE(octetLibre());
    EXPECT_EQ(r.CompteVerrouTransaction, 1);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 1);
    EXPECT_FALSE(ValideTransaction());
    EXPECT_TRUE(octetLibre());
    EXPECT_EQ(r.CompteVerrouTransaction, 0);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
}

// Another workstation cannot start a bracket between the inner end and the outer one, whether
// the inner one commits or rolls back.
TEST_F(TransactionTest, UnAutrePosteAttendLaFinDuCrochetExterieur)
{
    auto b = autrePoste();
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_TRUE(DebutTransaction());
    ASSERT_TRUE(DebutTransaction());
    // The inner level ends once by rollback and, after a new start, once by commit. Each time the
    // level goes from 2 back to 1, so the byte must stay held.
    AnnuleTransaction();
    ASSERT_TRUE(DebutTransaction());
    EXPECT_FALSE(ValideTransaction());
    etatTransactions().delaiAttente = 30;
    // Sent without waiting for the answer: commande would block here, since the reply comes only
    // once this workstation gives the byte back.
    b->ecrit(QStringLiteral("debut"));
    EXPECT_FALSE(b->lit(300) == QStringLiteral("1"));
    EXPECT_FALSE(ValideTransaction());
    EXPECT_EQ(b->lit(), QStringLiteral("1"));
}

TEST_F(TransactionTest, ValiderSansTransactionOuverteReussitSansDescendreSous0)
{
    EXPECT_FALSE(ValideTransaction());
    EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
    EXPECT_EQ(registre().CompteVerrouTransaction, 0);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(TransactionTest, SansFichierDesTachesLeCrochetCommenceAussitot)
{
    // Undoes the InitTache of the fixture. The bracket must still count its levels when there is
    // no task file to lock.
    registre().reinitialise();
    ASSERT_TRUE(DebutTransaction());
    EXPECT_EQ(registre().CompteVerrouTransaction, 1);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 1);
    AnnuleTransaction();
    EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
}

TEST_F(TransactionTest, UnAutrePosteTientLOctetPuisLeRend)
{
    auto b = autrePoste();
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("debut")), QStringLiteral("1"));
    // The other workstation commits a second and a half into the wait.
    vztest::TempsDeTest temps;
    // The callback runs on the test clock while DebutTransaction is waiting below, so the other
    // workstation commits in the middle of that wait.
    vztest::horloge().apres(1.5, [&] { EXPECT_EQ(b->commande(QStringLiteral("valide")), QStringLiteral("0")); });
    const double debut = vztest::horloge().secondes();
    ASSERT_TRUE(DebutTransaction());
    EXPECT_GE(vztest::horloge().secondes() - debut, 1.5);
    // With the byte freed at 1.5 s, a start before 2.0 s means the wait tries again at intervals
    // shorter than half a second.
    EXPECT_LT(vztest::horloge().secondes() - debut, 2.0); // taken at the next try
    EXPECT_EQ(registre().CompteVerrouTransaction, 1);
    // While this one holds it, the other waits in turn.
    etatTransactions().delaiAttente = 30;
    b->ecrit(QStringLiteral("debut"));
    EXPECT_FALSE(b->lit(300) == QStringLiteral("1"));
    EXPECT_FALSE(ValideTransaction());
    EXPECT_EQ(b->lit(), QStringLiteral("1"));
}

TEST_F(TransactionTest, UnPosteTueRendLOctet)
{
    auto b = autrePoste();
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("debut")), QStringLiteral("1"));
    EXPECT_FALSE(octetLibre());
    b->tue();
    // Far above the 1 s limit checked below, so a start that came only from using up the wait
    // would fail the test.
    etatTransactions().delaiAttente = 5;
    vztest::TempsDeTest temps;
    const double debut = vztest::horloge().secondes();
    ASSERT_TRUE(DebutTransaction());
    EXPECT_LT(vztest::horloge().secondes() - debut, 1.0); // at once, not after the wait
    ValideTransaction();
}

TEST_F(TransactionTest, UneAttenteTropLongueRefuseLeCrochetEtLeDit)
{
    // The number is never raised, as the bracket is refused before any commit; this engine serves
    // only to count the begins.
    MoteurEchec moteur(0);
    installeMoteurTransactions(&moteur);
    auto b = autrePoste();
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("debut")), QStringLiteral("1"));
    etatTransactions().delaiAttente = 1;
    vztest::TempsDeTest temps;
    const double debut = vztest::horloge().secondes();
    EXPECT_FALSE(DebutTransaction());
    EXPECT_GE(vztest::horloge().secondes() - debut, 1.0);
    // The byte comes first and the engine second, so a refused bracket leaves no engine
    // transaction to undo.
    EXPECT_EQ(moteur.debuts, 0);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
    EXPECT_EQ(registre().CompteVerrouTransaction, 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("Le traitement est abandonné")));
}

struct CasValidation
{
    int numero;
    // Passed to ValideTransaction. It silences the box for 3022 but not for 3260, as the cases
    // below show.
    bool silencieux;
    const char* message; // part of the box shown, "" for none
};

void PrintTo(const CasValidation& c, std::ostream* os)
{
    *os << c.numero << (c.silencieux ? " silencieux" : "");
}

class ValidationEchoueeTest : public TransactionTest, public ::testing::WithParamInterface<CasValidation>
{
};

TEST_P(ValidationEchoueeTest, AnnuleRendLOctetEtLeDit)
{
    const CasValidation& c = GetParam();
    MoteurEchec moteur(c.numero);
    installeMoteurTransactions(&moteur);
    // The engine fails on each attempt, so waiting could gain nothing.
    etatTransactions().delaiAttente = 0;
    ASSERT_TRUE(DebutTransaction());
    // True reports the failure; the caller must not roll back again, since the rollback has
    // already been done once and both counters are back at 0.
    EXPECT_TRUE(ValideTransaction(c.silencieux));
    EXPECT_EQ(moteur.annulations, 1);
    EXPECT_TRUE(octetLibre());
    EXPECT_EQ(registre().CompteVerrouTransaction, 0);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
    const QStringList boites = textesBoites();
    if (QByteArray(c.message).isEmpty()) {
        EXPECT_TRUE(boites.isEmpty()) << boites.join(u'|').toStdString();
    } else {
        ASSERT_FALSE(boites.isEmpty());
        EXPECT_TRUE(boites.join(u'|').contains(QString::fromUtf8(c.message)))
            << boites.join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Transactions, ValidationEchoueeTest,
    ::testing::Values(CasValidation { 3260, false, "Les modifications de ce traitement sont annulées" },
        CasValidation { 3260, true, "Les modifications de ce traitement sont annulées" },
        CasValidation { 3022, false, "mises à jour par une autre tâche" }, CasValidation { 3022, true, "" },
        CasValidation { 3167, false, "effacées par une autre tâche" }),
    vztest::NomLisible());

TEST_F(TransactionTest, UnConflitDeVerrouPassagerEstReessaye)
{
    // Fails twice with a lock conflict, then commits.
    class MoteurPassager : public MoteurTransactions
    {
    public:
        void CommitTrans(bool) override
        {
            // Attempts 1 and 2 raise the conflict and attempt 3 returns normally, hence the count
            // of 3 expected below.
            if (++essais < 3) vb::leveErreur(3218);
        }
        void Rollback() override { ++annulations; }
        int essais = 0, annulations = 0;
    } moteur;
    installeMoteurTransactions(&moteur);
    ASSERT_TRUE(DebutTransaction());
    EXPECT_FALSE(ValideTransaction());
    EXPECT_EQ(moteur.essais, 3);
    // A retry repeats the commit alone. A rollback in between would lose the writes that the next
    // attempt is meant to commit.
    EXPECT_EQ(moteur.annulations, 0);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(TransactionTest, LeCrochetValideOuAnnuleLesEcrituresDeLaBase)
{
    dao::Database db = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/Vurezo.mdb"));
    db.Execute(QStringLiteral("CREATE TABLE Lignes (Numero LONG)"), dao::dbFailOnError);
    // Asks the table definition again at each call, so the count reflects the state after the
    // latest commit or rollback.
    auto lignes = [&] { return db.tableDefs()(QStringLiteral("Lignes")).RecordCount(); };
    ASSERT_TRUE(DebutTransaction());
    db.Execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (1)"), dao::dbFailOnError);
    AnnuleTransaction();
    EXPECT_EQ(lignes(), 0);
    ASSERT_TRUE(DebutTransaction());
    db.Execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (2)"), dao::dbFailOnError);
    EXPECT_FALSE(ValideTransaction());
    EXPECT_EQ(lignes(), 1);
    EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0);
    db.Close();
}

TEST_F(TransactionTest, LesPaquetsDeLaCoucheDAccesPassentParLeCrochetDuPoste)
{
    dao::Database db = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/Vurezo.mdb"));
    db.Execute(QStringLiteral("CREATE TABLE Lignes (Numero LONG)"), dao::dbFailOnError);
    // ExecuteSQL is given no database; it works on the one set here.
    core::base().DbDossier = db;
    ASSERT_TRUE(DebutTransaction());
    EXPECT_EQ(core::transactionsPoste().profondeur(), 1);
    // Carried from one call to the next, this is how ValideParPaquet knows how many writes have
    // gone by.
    long compteur = 0;
    for (int i = 1; i <= 250; ++i) {
        core::ExecuteSQL(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (%1)").arg(i));
        core::ValideParPaquet(compteur);
        if (i == 200) {
            // Committed and begun again: the other workstations are still kept out.
            EXPECT_FALSE(octetLibre());
            EXPECT_EQ(core::transactionsPoste().profondeur(), 1);
            EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 1);
        }
    }
    AnnuleTransaction();
    // The first 200 writes were committed by the bracket; the last 50 go with its rollback.
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Lignes")).RecordCount(), 200);
    EXPECT_EQ(core::transactionsPoste().profondeur(), 0);
    EXPECT_TRUE(octetLibre());
    core::reinitialiseBase();
    db.Close();
}

TEST_F(TransactionTest, UnePoseInstalleeParAilleursResteEnPlace)
{
    struct Comptee : core::TransactionsPoste
    {
        // No bracket is open here, so a depth of 7 can come only from this object.
        int profondeur() const override { return 7; }
    } comptee;
    core::installeTransactionsPoste(&comptee);
    brancheTransactionsPoste();
    EXPECT_EQ(core::transactionsPoste().profondeur(), 7);
    // Removing the installed object lets the next brancheTransactionsPoste put the company's own
    // in place, and the depth then follows the real bracket.
    core::installeTransactionsPoste(nullptr);
    brancheTransactionsPoste();
    ASSERT_TRUE(DebutTransaction());
    EXPECT_EQ(core::transactionsPoste().profondeur(), 1);
    AnnuleTransaction();
}

TEST_F(TransactionTest, UneErreurDansLeCrochetGardeAnnuleToutEtRendLOctetAUnAutrePoste)
{
    dao::Database db = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/Vurezo.mdb"));
    db.Execute(QStringLiteral("CREATE TABLE Lignes (Numero LONG)"), dao::dbFailOnError);
    auto b = autrePoste();
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    bool interrompu = false;
    try {
        // Declared inside the try block so that leaving it through the exception destroys the
        // object before the handler runs; with valide not reached, that rolls everything back.
        TransactionPoste transaction;
        ASSERT_TRUE(transaction.debutee());
        db.Execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (1)"), dao::dbFailOnError);
        // The table does not exist, and dbFailOnError turns that into an exception, so neither the
        // third insert nor valide runs.
        db.Execute(QStringLiteral("INSERT INTO Absente (Numero) VALUES (2)"), dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO Lignes (Numero) VALUES (3)"), dao::dbFailOnError);
        transaction.valide();
    } catch (const vb::Erreur&) {
        interrompu = true;
    }
    EXPECT_TRUE(interrompu);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Lignes")).RecordCount(), 0);
    EXPECT_EQ(etatTransactions().NiveauTransaction, 0);
    EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0);
    // A helper process obtaining the byte shows that the lock itself is gone, beyond the counters
    // of this process.
    EXPECT_EQ(b->commande(QStringLiteral("debut")), QStringLiteral("1"));
    EXPECT_EQ(b->commande(QStringLiteral("valide")), QStringLiteral("0"));
    db.Close();
}
