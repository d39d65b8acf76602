// Several connections and several processes on one file: locks, conflicts and crashes.

#include "fixture.h"
#include "platform/dao/lecture.h"

#include "tests/support/horloge.h"
#include "tests/support/processus.h"

#include <algorithm>
#include <functional>

using namespace dao;

namespace {

// The other workstation: dao_aide, built beside the tests, a separate process on the same file.
const QString kAide = QStringLiteral("dao_aide");
constexpr int kDelaiMs = 15000;

vb::Erreur erreurDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Erreur& e) {
        return e;
    }
    return vb::Erreur(0, QStringLiteral("aucune"));
}

} // namespace

TEST_F(DaoTest, EditPessimisteVerrouilleLEnregistrementJusquAUpdate)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().OpenDatabase(chemin());
    Recordset ra = a.OpenRecordset(QStringLiteral("Ecritures"));
    Recordset rb = b.OpenRecordset(QStringLiteral("Ecritures"));
    ra.setIndex(QStringLiteral("Numero"));
    rb.setIndex(QStringLiteral("Numero"));
    ra.Seek(QStringLiteral("="), 2);
    rb.Seek(QStringLiteral("="), 2);
    ra.Edit();
    EXPECT_JET(3188, rb.Edit()); // another session of this workstation
    EXPECT_JET(3188, rb.Delete());
    rb.Seek(QStringLiteral("="), 3);
    rb.Edit(); // another record is free
    rb.CancelUpdate();
    ra(QStringLiteral("Libelle")) = QStringLiteral("A");
    ra.Update();
    rb.Seek(QStringLiteral("="), 2);
    rb.Edit();
    EXPECT_EQ(vb::CStr(rb(QStringLiteral("Libelle")).Value()), QStringLiteral("A"));
    rb.CancelUpdate();
}

// A statement's writer asks, by the row's key, whether another connection holds the row in an
// edit, without taking its lock.
TEST_F(DaoTest, UnEnregistrementTenuEnEditionSeVoitParSaCle)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().OpenDatabase(chemin());
    Recordset rb = b.OpenRecordset(QStringLiteral("Ecritures"));
    rb.setIndex(QStringLiteral("Compte"));
    rb.Seek(QStringLiteral("="), QStringLiteral("ERIC"));
    ASSERT_FALSE(rb.NoMatch());
    const EnregistrementsParCle comptes(a, QStringLiteral("Ecritures"), QStringLiteral("Compte"));
    EXPECT_EQ(comptes.etat(QStringLiteral("ERIC")), EnregistrementsParCle::Libre);
    rb.Edit();
    // Compared as Seek compares it; held by the other connection, then let go.
    EXPECT_EQ(comptes.etat(QStringLiteral("eric")), EnregistrementsParCle::TenuParUnAutre);
    {
        // The question took nothing: the edit keeps its lock, this connection's own edit is refused.
        Recordset ra = a.OpenRecordset(QStringLiteral("Ecritures"));
        ra.setIndex(QStringLiteral("Compte"));
        ra.Seek(QStringLiteral("="), QStringLiteral("ERIC"));
        EXPECT_JET(3188, ra.Edit());
    }
    rb.CancelUpdate();
    EXPECT_EQ(comptes.etat(QStringLiteral("ERIC")), EnregistrementsParCle::Libre);
    EXPECT_EQ(comptes.etat(QStringLiteral("absent")), EnregistrementsParCle::Aucun);
    // Two rows under one key: neither is the writer's.
    {
        Recordset ajout = a.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
        ajoute(ajout, 4, 1, QStringLiteral("411000"), 5, 0);
    }
    EXPECT_EQ(comptes.etat(QStringLiteral("411000")), EnregistrementsParCle::Libre); // read when made
    const EnregistrementsParCle apres(a, QStringLiteral("Ecritures"), QStringLiteral("Compte"));
    EXPECT_EQ(apres.etat(QStringLiteral("411000")), EnregistrementsParCle::Plusieurs);
}

// An optimistic edit on a table-type or a dynaset recordset, the other workstation being a second
// connection to the same file.
class Optimiste : public DaoTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        creeBaseRemplie().Close();
        a = DBEngine().OpenDatabase(chemin());
        b = DBEngine().OpenDatabase(chemin());
        if (GetParam() == dbOpenTable) {
            ra = a.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
            ra.setIndex(QStringLiteral("Numero"));
        } else {
            ra = a.OpenRecordset(
                QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenDynaset, 0, dbOptimistic);
        }
        ra.setLockEdits(false);
    }
    void TearDown() override
    {
        ra = {};
        a = b = {};
        DaoTest::TearDown();
    }

    // Edits Libelle of row `numero` in ra.
    void edite(int numero, const QString& libelle)
    {
        if (GetParam() == dbOpenTable)
            ra.Seek(QStringLiteral("="), numero);
        else
            ra.FindFirst(QStringLiteral("Numero = %1").arg(numero));
        ASSERT_FALSE(ra.NoMatch());
        ra.Edit();
        ra(QStringLiteral("Libelle")) = libelle;
    }
    void parB(const QString& instruction) { b.Execute(instruction, dbFailOnError); }
    // A edits row `numero`, B changes it meanwhile: A's Update meets the conflict.
    void conflit(int numero)
    {
        edite(numero, QStringLiteral("par A"));
        parB(QStringLiteral("UPDATE Ecritures SET Libelle = 'par B', Compte = '512000' WHERE Numero = %1")
                 .arg(numero));
        EXPECT_JET(3197, ra.Update());
    }
    QString dansB(const QString& champ, int numero)
    {
        Recordset rs = b.OpenRecordset(
            QStringLiteral("SELECT %1 FROM Ecritures WHERE Numero = %2").arg(champ).arg(numero),
            dbOpenSnapshot);
        return vb::CStr(rs(0).Value());
    }

    Database a, b;
    Recordset ra;
};

// The conflict is raised once: the row as the other user left it becomes the row read, the edit
// stays pending, and the same Update made again overwrites only the fields edited here.
TEST_P(Optimiste, UnSecondUpdateEcraseLaModificationDeLAutre)
{
    EXPECT_FALSE(ra.LockEdits());
    conflit(1);
    EXPECT_EQ(ra.EditMode(), dbEditInProgress);
    EXPECT_EQ(vb::CStr(ra(QStringLiteral("Libelle")).Value()), QStringLiteral("par A"));
    EXPECT_EQ(vb::CStr(ra(QStringLiteral("Compte")).Value()), QStringLiteral("512000"));
    ra.Update();
    EXPECT_EQ(ra.EditMode(), dbEditNone);
    EXPECT_EQ(dansB(QStringLiteral("Libelle"), 1), QStringLiteral("par A"));
    EXPECT_EQ(dansB(QStringLiteral("Compte"), 1), QStringLiteral("512000"));
    ra.setBookmark(ra.LastModified());
    EXPECT_EQ(vb::CStr(ra(QStringLiteral("Compte")).Value()), QStringLiteral("512000"));
}

TEST_P(Optimiste, UneLigneEncoreChangeeEntreLesDeuxUpdateLeveEncore3197)
{
    conflit(3);
    parB(QStringLiteral("UPDATE Ecritures SET Debit = 75 WHERE Numero = 3"));
    EXPECT_JET(3197, ra.Update());
    EXPECT_EQ(dansB(QStringLiteral("Libelle"), 3), QStringLiteral("par B"));
    ra.Update();
    EXPECT_EQ(dansB(QStringLiteral("Libelle"), 3), QStringLiteral("par A"));
    EXPECT_EQ(dansB(QStringLiteral("Debit"), 3), QStringLiteral("75"));
}

TEST_P(Optimiste, UneLigneSupprimeeParLAutreLeve3167)
{
    conflit(2);
    parB(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 2"));
    EXPECT_JET(3167, ra.Update());
    EXPECT_EQ(ra.EditMode(), dbEditNone);
    EXPECT_EQ(b.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 5);
    edite(4, QStringLiteral("par A")); // deleted with no conflict before
    parB(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 4"));
    EXPECT_JET(3167, ra.Update());
    EXPECT_EQ(b.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Recordsets, Optimiste, ::testing::Values(dbOpenTable, dbOpenDynaset),
    [](const ::testing::TestParamInfo<int>& i) {
        return std::string(i.param == dbOpenTable ? "Table" : "Dynaset");
    });

// A row read while this connection holds the write lock is edited without being read again, and
// sought again on its key without a statement, only while nothing can have changed it: each way
// the row changes between the read and the edit is seen by the edit, and the value it had when
// read, set back, is written (not left out as unchanged).
struct ChangementEntreLectureEtEdition
{
    const char* nom;
    std::function<void(Database& a, Database& b, Workspace& ws)> change;
};

class LigneLueSousLeVerrou : public DaoTest,
                             public ::testing::WithParamInterface<ChangementEntreLectureEtEdition>
{
};

TEST_P(LigneLueSousLeVerrou, LEditionVoitLeChangementEtEcritLaValeurRemise)
{
    creeBaseRemplie().Close();
    DBEngine().pageTimeout = 0;
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().OpenDatabase(chemin());
    Workspace ws = DBEngine().Workspaces(0);
    ws.BeginTrans();
    a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'verrou' WHERE Numero = 6"), dbFailOnError);
    Recordset rs = a.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    rs.setIndex(QStringLiteral("Numero"));
    rs.Seek(QStringLiteral("="), 1);
    ASSERT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("411000"));
    GetParam().change(a, b, ws);
    rs.Seek(QStringLiteral("="), 1);
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("401000"));
    rs.Edit();
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("401000"));
    rs(QStringLiteral("Compte")) = QStringLiteral("411000");
    rs.Update();
    ws.CommitTrans();
    Recordset lu
        = b.OpenRecordset(QStringLiteral("SELECT Compte FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(lu(0).Value()), QStringLiteral("411000"));
}

INSTANTIATE_TEST_SUITE_P(Changements, LigneLueSousLeVerrou,
    ::testing::Values(ChangementEntreLectureEtEdition { "RequeteDeLaConnexion",
                          [](Database& a, Database&, Workspace&) {
                              a.Execute(
                                  QStringLiteral("UPDATE Ecritures SET Compte = '401000' WHERE Numero = 1"),
                                  dbFailOnError);
                          } },
        ChangementEntreLectureEtEdition { "AutreRecordsetDeLaConnexion",
            [](Database& a, Database&, Workspace&) {
                Recordset autre = a.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
                autre.setIndex(QStringLiteral("Numero"));
                autre.Seek(QStringLiteral("="), 1);
                autre.Edit();
                autre(QStringLiteral("Compte")) = QStringLiteral("401000");
                autre.Update();
            } },
        ChangementEntreLectureEtEdition { "AutrePosteEntreDeuxTransactions",
            [](Database& a, Database& b, Workspace& ws) {
                ws.CommitTrans();
                b.Execute(
                    QStringLiteral("UPDATE Ecritures SET Compte = '401000' WHERE Numero = 1"), dbFailOnError);
                ws.BeginTrans();
                a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'encore' WHERE Numero = 6"),
                    dbFailOnError);
            } }),
    [](const ::testing::TestParamInfo<ChangementEntreLectureEtEdition>& i) {
        return std::string(i.param.nom);
    });

// Sought again on its unique key, a row read under the lock whose key this connection changed
// since is no longer found there.
TEST_F(DaoTest, UneCleChangeeSousLeVerrouNEstPlusTrouvee)
{
    Database db = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    ws.BeginTrans();
    db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'verrou' WHERE Numero = 6"), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    rs.setIndex(QStringLiteral("PieceLigne"));
    rs.Seek(QStringLiteral("="), { vb::Variant(1), vb::Variant(1) });
    ASSERT_FALSE(rs.NoMatch());
    rs.Seek(QStringLiteral("="), { vb::Variant(1), vb::Variant(1) });
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 1);
    db.Execute(QStringLiteral("UPDATE Ecritures SET Ligne = 9 WHERE Numero = 1"), dbFailOnError);
    rs.Seek(QStringLiteral("="), { vb::Variant(1), vb::Variant(1) });
    EXPECT_TRUE(rs.NoMatch());
    ws.Rollback();
}

TEST_F(DaoTest, DynasetVoitLesChangementsDesAutres)
{
    creeBaseRemplie().Close();
    DBEngine().pageTimeout = 0;
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().OpenDatabase(chemin());
    Recordset ra = a.OpenRecordset(QStringLiteral("SELECT Numero, Libelle FROM Ecritures ORDER BY Numero"));
    b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'neuf' WHERE Numero = 2"), dbFailOnError);
    b.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 3"), dbFailOnError);
    ra.MoveNext();
    EXPECT_EQ(vb::CStr(ra(QStringLiteral("Libelle")).Value()), QStringLiteral("neuf"));
    ra.MoveNext();
    EXPECT_JET(3167, ra(QStringLiteral("Libelle")).Value());
    ra.MoveNext();
    EXPECT_EQ(vb::CLng(ra(QStringLiteral("Numero")).Value()), 4);
}

TEST_F(DaoTest, EcritureBloqueeParUneAutreConnexionLeveLErreurDeVerrou)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    DBEngine().Workspaces(0).BeginTrans();
    a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'A' WHERE Numero = 1"), dbFailOnError);
    // Reading goes on while the other connection writes.
    EXPECT_EQ(b.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 6);
    const double debut = vztest::horloge().secondes();
    const vb::Erreur e
        = erreurDe([&] { b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'B'"), dbFailOnError); });
    EXPECT_TRUE(e.numero() == 3188 || e.numero() == 3218 || e.numero() == 3260) << e.numero();
    // After the engine's retries (lockRetry x lockDelay on the clock of waits), not forever.
    EXPECT_LE(vztest::horloge().secondes() - debut,
        std::max(0, DBEngine().lockRetry) * std::max(1, DBEngine().lockDelay) / 1000.0 + 0.1);
    DBEngine().Workspaces(0).CommitTrans();
    b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'B'"), dbFailOnError);
    EXPECT_EQ(b.RecordsAffected(), 6);
}

TEST_F(DaoTest, OuvertureExclusive)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin(), true);
    EXPECT_JET(3051, DBEngine().OpenDatabase(chemin()));
    a.Close();
    Database b = DBEngine().OpenDatabase(chemin());
    EXPECT_JET(3051, DBEngine().OpenDatabase(chemin(), true));
    Database lecture = DBEngine().OpenDatabase(chemin(), false, true);
    EXPECT_FALSE(lecture.Updatable());
    EXPECT_JET(3027, lecture.Execute(QStringLiteral("DELETE FROM Ecritures")));
}

// A file created alone is nobody else's until it is closed, and it is made in the rollback
// journal (header bytes 18 and 19 at 1): no write-ahead log beside it.
TEST_F(DaoTest, UneBaseCreeeSeuleNeSOuvreQuApresSaFermeture)
{
    Database a = DBEngine().CreateDatabase(chemin(), dbLangGeneral, dbCreationSeule);
    a.Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
    EXPECT_JET(3051, DBEngine().OpenDatabase(chemin()));
    EXPECT_FALSE(QFile::exists(chemin() + QStringLiteral("-wal")));
    a.Close();
    QFile f(chemin());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(20).mid(18, 2), QByteArray("\x01\x01", 2));
    f.close();
    Database b = DBEngine().OpenDatabase(chemin());
    EXPECT_TRUE(b.tableDefs().contains(QStringLiteral("T")));
    Database c = DBEngine().OpenDatabase(chemin());
    c.Close();
}

TEST_F(DaoTest, VerrouDUnAutreProcessusNommeSonPoste)
{
    creeBaseRemplie().Close();
    vztest::ProcessusAide aide(
        kAide, { QStringLiteral("verrouille"), chemin(), QStringLiteral("POSTE2"), QStringLiteral("2") });
    vztest::TempsDeTest temps; // the wait for the lock runs on the test clock: the other holds it until told
    ASSERT_TRUE(aide.attend(QStringLiteral("pret"), kDelaiMs));
    Database db = DBEngine().OpenDatabase(chemin());
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("Numero"));
    rs.Seek(QStringLiteral("="), 2);
    const vb::Erreur e = erreurDe([&] { rs.Edit(); });
    EXPECT_EQ(e.numero(), 3260);
    EXPECT_TRUE(e.description().contains(QStringLiteral("ordinateur 'POSTE2'")))
        << e.description().toStdString();
    aide.fermeEntree();
    EXPECT_EQ(aide.attendFin(kDelaiMs), 0);
    rs.Edit(); // free once the other process has let go
    rs.CancelUpdate();
}

// A record another connection holds is tried again for the engine's retries (lockRetry x
// lockDelay on the clock of waits) before the lock error: a holder letting go meanwhile lets the
// edit through, and a caller retrying the error in a loop is slowed by each attempt.
TEST_F(DaoTest, UnEnregistrementTenuEstReessayeLeTempsDesReprisesDuMoteur)
{
    creeBaseRemplie().Close();
    const double delai = std::max(0, DBEngine().lockRetry) * std::max(1, DBEngine().lockDelay) / 1000.0;
    ASSERT_GT(delai, 0.004);
    for (const bool relache : { false, true }) {
        SCOPED_TRACE(relache ? "relâché pendant l'attente" : "tenu");
        Database a = DBEngine().OpenDatabase(chemin());
        Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
        Recordset ra = a.OpenRecordset(QStringLiteral("Ecritures"));
        ra.setIndex(QStringLiteral("Numero"));
        ra.Seek(QStringLiteral("="), 2);
        ra.setLockEdits(true);
        ra.Edit();
        Recordset rb = b.OpenRecordset(QStringLiteral("Ecritures"));
        rb.setIndex(QStringLiteral("Numero"));
        rb.Seek(QStringLiteral("="), 2);
        rb.setLockEdits(true);
        if (relache) vztest::horloge().apres(delai / 2, [&] { ra.CancelUpdate(); });
        const double debut = vztest::horloge().secondes();
        if (relache) {
            rb.Edit();
            EXPECT_GE(vztest::horloge().secondes() - debut, delai / 2);
            rb.CancelUpdate();
        } else {
            const vb::Erreur e = erreurDe([&] { rb.Edit(); });
            EXPECT_TRUE(e.numero() == 3188 || e.numero() == 3260) << e.numero();
            EXPECT_GE(vztest::horloge().secondes() - debut, delai - 0.001);
            EXPECT_LE(vztest::horloge().secondes() - debut, delai + 0.001);
            ra.CancelUpdate();
        }
        vztest::horloge().oublie();
    }
}

TEST_F(DaoTest, TransactionDUnAutreProcessusBloqueLEcritureEtNommeSonPoste)
{
    creeBaseRemplie().Close();
    vztest::ProcessusAide aide(kAide, { QStringLiteral("ecrit"), chemin(), QStringLiteral("POSTE3") });
    vztest::TempsDeTest temps; // the wait for the lock runs on the test clock: the other holds it until told
    ASSERT_TRUE(aide.attend(QStringLiteral("pret"), kDelaiMs));
    Database db = DBEngine().OpenDatabase(chemin());
    const vb::Erreur e = erreurDe(
        [&] { db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 6"), dbFailOnError); });
    EXPECT_EQ(e.numero(), 3260);
    EXPECT_TRUE(e.description().contains(QStringLiteral("ordinateur 'POSTE3'")))
        << e.description().toStdString();
    aide.fermeEntree();
    EXPECT_EQ(aide.attendFin(kDelaiMs), 0);
    db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 6"), dbFailOnError);
    EXPECT_EQ(db.RecordsAffected(), 1);
}

// A writer killed in its transaction; the next opening comes from this machine (WAL) or from a
// workstation of the network (rollback journal), which brings the WAL left behind into the file.
class Plantage : public DaoTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Plantage, AuMilieuDUneTransactionLaisseLeFichierCoherent)
{
    creeBaseRemplie().Close();
    {
        vztest::ProcessusAide aide(kAide, { QStringLiteral("plante"), chemin() });
        ASSERT_TRUE(aide.attend(QStringLiteral("pret"), kDelaiMs));
        EXPECT_EQ(aide.attendFin(kDelaiMs), 9);
    }
    DBEngine().journalWal = !GetParam();
    Database db = DBEngine().OpenDatabase(chemin());
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(*) AS N, Sum(Debit) AS D FROM Ecritures"), dbOpenSnapshot);
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("N")).Value()), 6);
    EXPECT_EQ(vb::CDbl(rs(QStringLiteral("D")).Value()), 160.0);
    rs.Close();
    rs = db.OpenRecordset(QStringLiteral("SELECT Credit FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_EQ(vb::CDbl(rs(0).Value()), 1.0); // committed before the crash: kept
    rs.Close();
    db.Close();
    DBEngine().RepairDatabase(chemin()); // the integrity check passes
}

INSTANTIATE_TEST_SUITE_P(Reouverture, Plantage, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Reseau" : "Local"); });

// Under the rollback journal (a data folder on the network) an unfinished read holds the file.
TEST_F(DaoTest, IdleLibereLesLecturesEnCoursPourLesAutresPostes)
{
    DBEngine().journalWal = false;
    Database a = creeBaseRemplie();
    for (int i = 0; i < 5; ++i) // 6 rows become 192, more than a recordset reads at once
        a.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte) SELECT Piece + %1, Ligne, "
                                 "Compte FROM Ecritures")
                      .arg(10 * (1 << i)),
            dbFailOnError);
    Recordset rs = a.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenDynaset);
    EXPECT_JET(3211, a.tableDefs().Delete(QStringLiteral("Ecritures")));
    Database b = DBEngine().OpenDatabase(chemin());
    const vb::Erreur e = erreurDe(
        [&] { b.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 1"), dbFailOnError); });
    EXPECT_TRUE(e.numero() == 3188 || e.numero() == 3218 || e.numero() == 3260) << e.numero();
    DBEngine().Idle(dbFreeLocks);
    b.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 2"), dbFailOnError);
    EXPECT_EQ(b.RecordsAffected(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 192); // read through, still whole
}

TEST_F(DaoTest, SousWalUneLectureEnCoursNeRetientPasLesEcrituresDesAutres)
{
    Database a = creeBaseRemplie();
    for (int i = 0; i < 5; ++i)
        a.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte) SELECT Piece + %1, Ligne, "
                                 "Compte FROM Ecritures")
                      .arg(10 * (1 << i)),
            dbFailOnError);
    Recordset rs = a.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenSnapshot);
    Database b = DBEngine().OpenDatabase(chemin());
    b.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 1"), dbFailOnError);
    EXPECT_EQ(b.RecordsAffected(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 192); // the snapshot keeps the rows it had
}

TEST_F(DaoTest, NumeroAutomatiquePrisParUnAutrePosteEntreAddNewEtUpdate)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().OpenDatabase(chemin());
    Recordset ra = a.OpenRecordset(QStringLiteral("Ecritures"));
    Recordset rb = b.OpenRecordset(QStringLiteral("Ecritures"));
    ra.AddNew();
    rb.AddNew();
    EXPECT_EQ(vb::CLng(ra(QStringLiteral("Numero")).Value()), 7);
    EXPECT_EQ(vb::CLng(rb(QStringLiteral("Numero")).Value()), 7);
    rb(QStringLiteral("Piece")) = 8;
    rb.Update();
    ra(QStringLiteral("Piece")) = 9;
    ra.Update();
    ra.setBookmark(ra.LastModified());
    EXPECT_EQ(vb::CLng(ra(QStringLiteral("Piece")).Value()), 9);
    EXPECT_EQ(vb::CLng(ra(QStringLiteral("Numero")).Value()), 8);
}

TEST_F(DaoTest, IdleRafraichitLeCacheDesDynasets)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().OpenDatabase(chemin());
    Recordset ra = a.OpenRecordset(QStringLiteral("SELECT Numero, Libelle FROM Ecritures ORDER BY Numero"));
    ra.MoveNext(); // the file's state is noted: for pageTimeout ms the rows read are trusted
    b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'neuf' WHERE Numero = 3"), dbFailOnError);
    DBEngine().Idle(dbRefreshCache);
    ra.MoveNext();
    EXPECT_EQ(vb::CStr(ra(QStringLiteral("Libelle")).Value()), QStringLiteral("neuf"));
}

// The properties a connection has read are kept; a change made elsewhere, or by its own SQL, a
// rollback or a new design, is seen by its next look-up.
struct ChangementPropriete
{
    const char* nom;
    bool parLAutre; // made through the other connection, else through the reader's own
    std::function<void(Database&)> change;
    const char* attendu; // "NomClair" of Ecritures.Debit afterwards; null: none
};

class ProprietesEnCache : public DaoTest, public ::testing::WithParamInterface<ChangementPropriete>
{
protected:
    static QString nomClair(Database& db)
    {
        try {
            return vb::CStr(db.tableDefs()(QStringLiteral("Ecritures"))
                                .fields()(QStringLiteral("Debit"))
                                .properties()(QStringLiteral("NomClair"))
                                .Value());
        } catch (const vb::Erreur& e) {
            EXPECT_EQ(e.numero(), 3270);
            return QStringLiteral("<aucune>");
        }
    }
};

TEST_P(ProprietesEnCache, LaLectureSuivanteVoitLeChangement)
{
    {
        Database db = creeBaseRemplie();
        Field f = db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Debit"));
        f.properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dbText, QStringLiteral("Débit")));
        db.Close();
    }
    Database lecteur = DBEngine().OpenDatabase(chemin());
    Database autre = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    EXPECT_EQ(nomClair(lecteur), QStringLiteral("Débit"));
    EXPECT_EQ(nomClair(autre), QStringLiteral("Débit"));
    GetParam().change(GetParam().parLAutre ? autre : lecteur);
    const QString attendu = GetParam().attendu ? QString::fromUtf8(GetParam().attendu) : QStringLiteral("<aucune>");
    EXPECT_EQ(nomClair(lecteur), attendu);
    EXPECT_EQ(nomClair(autre), attendu);
}

INSTANTIATE_TEST_SUITE_P(Changements, ProprietesEnCache,
    ::testing::Values(
        ChangementPropriete { "ModifieeParLAutre", true,
            [](Database& db) {
                db.tableDefs()(QStringLiteral("Ecritures"))
                    .fields()(QStringLiteral("Debit"))
                    .properties()(QStringLiteral("NomClair"))
                    .setValue(QStringLiteral("Montant débité"));
            },
            "Montant débité" },
        ChangementPropriete { "SupprimeeParLAutre", true,
            [](Database& db) {
                db.tableDefs()(QStringLiteral("Ecritures"))
                    .fields()(QStringLiteral("Debit"))
                    .properties()
                    .Delete(QStringLiteral("NomClair"));
            },
            nullptr },
        ChangementPropriete { "EcriteEnSqlParLAutre", true,
            [](Database& db) {
                db.Execute(QStringLiteral("UPDATE MSysVzProprietes SET Valeur = 'Par SQL' "
                                          "WHERE Objet = 'F|Ecritures|Debit' AND Nom = 'NomClair'"),
                    dbFailOnError);
            },
            "Par SQL" },
        ChangementPropriete { "EcriteEnSqlParLaMeme", false,
            [](Database& db) {
                db.Execute(QStringLiteral("UPDATE MSysVzProprietes SET Valeur = 'Par SQL' "
                                          "WHERE Objet = 'F|Ecritures|Debit' AND Nom = 'NomClair'"),
                    dbFailOnError);
            },
            "Par SQL" },
        ChangementPropriete { "AnnuleeParLaMeme", false,
            [](Database& db) {
                DBEngine().Workspaces(0).BeginTrans();
                db.tableDefs()(QStringLiteral("Ecritures"))
                    .fields()(QStringLiteral("Debit"))
                    .properties()(QStringLiteral("NomClair"))
                    .setValue(QStringLiteral("Annulé"));
                EXPECT_EQ(vb::CStr(db.tableDefs()(QStringLiteral("Ecritures"))
                                       .fields()(QStringLiteral("Debit"))
                                       .properties()(QStringLiteral("NomClair"))
                                       .Value()),
                    QStringLiteral("Annulé"));
                DBEngine().Workspaces(0).Rollback();
            },
            "Débit" },
        ChangementPropriete { "TableRefaiteParLAutre", true,
            [](Database& db) {
                db.Execute(QStringLiteral("DROP TABLE Ecritures"), dbFailOnError);
                db.Execute(QStringLiteral("CREATE TABLE Ecritures (Numero COUNTER, Debit DOUBLE)"), dbFailOnError);
            },
            nullptr },
        ChangementPropriete { "ChampRenommeParLAutre", true,
            [](Database& db) {
                db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Debit")).setName(
                    QStringLiteral("Debit2"));
                db.Execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Debit DOUBLE"), dbFailOnError);
            },
            nullptr }),
    [](const ::testing::TestParamInfo<ChangementPropriete>& i) { return std::string(i.param.nom); });

// Another process (another workstation) writes properties: the next look-up here sees them.
TEST_F(DaoTest, ProprietesEcritesParUnAutreProcessusVuesALaLectureSuivante)
{
    {
        Database db = creeBaseRemplie();
        Field f = db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Debit"));
        f.properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dbText, QStringLiteral("Débit")));
        db.Close();
    }
    Database db = DBEngine().OpenDatabase(chemin());
    const auto lue = [&](const QString& nom) {
        const Properties p
            = db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Debit")).properties();
        try {
            return vb::CStr(p(nom).Value());
        } catch (const vb::Erreur& e) {
            return QStringLiteral("<%1>").arg(e.numero());
        }
    };
    EXPECT_EQ(lue(QStringLiteral("NomClair")), QStringLiteral("Débit"));
    EXPECT_EQ(lue(QStringLiteral("Format")), QStringLiteral("<3270>"));
    vztest::ProcessusAide aide(kAide,
        { QStringLiteral("proprietes"), chemin(), QStringLiteral("Ecritures"), QStringLiteral("Debit") });
    ASSERT_EQ(aide.attendFin(kDelaiMs), 0);
    EXPECT_EQ(lue(QStringLiteral("NomClair")), QStringLiteral("Débit (autre poste)"));
    EXPECT_EQ(lue(QStringLiteral("Format")), QStringLiteral("0.00"));
}

// A grouped read sees the file as it stood at its first read; a write through the connection, or
// its end, brings the others' commits in again.
TEST_F(DaoTest, LectureGroupeeVoitUnSeulEtatJusquALaPremiereEcriture)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    const auto libelle = [&](int numero) {
        Recordset rs = a.OpenRecordset(
            QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = %1").arg(numero), dbOpenSnapshot);
        return vb::CStr(rs(0).Value());
    };
    const auto ecritB = [&](int numero, const QString& texte) {
        b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = '%1' WHERE Numero = %2").arg(texte).arg(numero),
            dbFailOnError);
    };
    ecritB(1, QStringLiteral("avant"));
    {
        const LectureGroupee lecture(a);
        EXPECT_EQ(libelle(1), QStringLiteral("avant"));
        ecritB(1, QStringLiteral("pendant"));
        EXPECT_EQ(libelle(1), QStringLiteral("avant"));
        // Its own write ends it: written at once, and the others' commits seen again.
        a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'a' WHERE Numero = 2"), dbFailOnError);
        EXPECT_EQ(libelle(1), QStringLiteral("pendant"));
        EXPECT_EQ(libelle(2), QStringLiteral("a"));
        ecritB(1, QStringLiteral("encore"));
        EXPECT_EQ(libelle(1), QStringLiteral("encore"));
    }
    {
        const LectureGroupee lecture(a);
        EXPECT_EQ(libelle(1), QStringLiteral("encore"));
        ecritB(1, QStringLiteral("après"));
    }
    EXPECT_EQ(libelle(1), QStringLiteral("après"));
    // A design changed by the other before the group is seen in it, its properties too.
    b.Execute(QStringLiteral("CREATE TABLE Nouvelle (Code TEXT(5))"), dbFailOnError);
    {
        const LectureGroupee lecture(a);
        EXPECT_TRUE(a.tableDefs().contains(QStringLiteral("Nouvelle")));
        Recordset rs = a.OpenRecordset(QStringLiteral("SELECT Code FROM Nouvelle"), dbOpenSnapshot);
        EXPECT_TRUE(rs.Eof());
    }
}

// Inside a transaction that has written, the reads see this connection's writes as always.
TEST_F(DaoTest, LectureGroupeeDansUneTransactionVoitSesEcritures)
{
    Database a = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    ws.BeginTrans();
    a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'tx' WHERE Numero = 1"), dbFailOnError);
    {
        const LectureGroupee lecture(a);
        Recordset rs
            = a.OpenRecordset(QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
        EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("tx"));
        a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'tx2' WHERE Numero = 1"), dbFailOnError);
    }
    ws.Rollback();
    Recordset rs
        = a.OpenRecordset(QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_NE(vb::CStr(rs(0).Value()), QStringLiteral("tx2"));
    // A transaction begun under a group takes the write lock as usual at its first write.
    {
        const LectureGroupee lecture(a);
        Recordset lu = a.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
        ws.BeginTrans();
        a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'commis' WHERE Numero = 1"), dbFailOnError);
        ws.CommitTrans();
    }
    Database b = DBEngine().OpenDatabase(chemin());
    Recordset vu
        = b.OpenRecordset(QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(vu(0).Value()), QStringLiteral("commis"));
}

// Under the rollback journal (a folder on the network) a grouped read takes no lock between its
// reads: the other workstations write meanwhile, and its next read sees it.
TEST_F(DaoTest, SansWalLaLectureGroupeeNeRetientPasLesEcrituresDesAutres)
{
    DBEngine().journalWal = false;
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    const auto libelle = [&] {
        Recordset rs
            = a.OpenRecordset(QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
        return vb::CStr(rs(0).Value());
    };
    const LectureGroupee lecture(a);
    (void)libelle();
    b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'autre poste' WHERE Numero = 1"), dbFailOnError);
    EXPECT_EQ(libelle(), QStringLiteral("autre poste"));
}
