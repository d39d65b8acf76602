// Workspace transactions and action queries.

#include "fixture.h"

#include "platform/dao/transaction.h"

using namespace dao;

namespace {

long compte(Database& db, const QString& where = QString())
{
    Recordset rs
        = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Ecritures") + where, dbOpenSnapshot);
    return vb::CLng(rs(QStringLiteral("N")).Value());
}

} // namespace

// ---------------------------------------------------------------- the transaction as an object

TEST_F(DaoTest, UneErreurEntreDeuxEcrituresNeLaisseRienDuBlocGarde)
{
    Database db = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    bool interrompu = false;
    try {
        Transaction transaction(ws);
        db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 1"), dbFailOnError);
        db.Execute(QStringLiteral("DELETE FROM Absente"), dbFailOnError);
        db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 2"), dbFailOnError);
        transaction.valide();
    } catch (const vb::Erreur&) {
        interrompu = true;
    }
    EXPECT_TRUE(interrompu);
    EXPECT_EQ(ws.transactionDepth(), 0);
    EXPECT_EQ(compte(db), 6);
}

TEST_F(DaoTest, LeBlocGardeValideFinitAvecLuiUnNiveauLaisseOuvertDedans)
{
    Database db = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    {
        Transaction transaction(ws);
        db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 1"), dbFailOnError);
        ws.BeginTrans();
        db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 2"), dbFailOnError);
        transaction.valide();
        EXPECT_FALSE(transaction.ouverte());
    }
    EXPECT_EQ(ws.transactionDepth(), 0);
    EXPECT_EQ(compte(db, QStringLiteral(" WHERE Piece IN (1, 2)")), 0);
}

TEST_F(DaoTest, LeBlocGardeNeFinitJamaisUnNiveauExterieur)
{
    Database db = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    ws.BeginTrans();
    db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 1"), dbFailOnError);
    {
        // Its level is ended by someone else (the central error handler does so): neither the
        // commit nor the destructor may then reach the outer level.
        Transaction transaction(ws);
        db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 2"), dbFailOnError);
        ws.Rollback();
        EXPECT_FALSE(transaction.ouverte());
        EXPECT_JET(3034, transaction.valide());
    }
    EXPECT_EQ(ws.transactionDepth(), 1);
    // A begin refused beyond five levels leaves the open ones alone.
    for (int i = 2; i <= 5; ++i)
        ws.BeginTrans();
    EXPECT_JET(3003, Transaction transaction(ws));
    EXPECT_EQ(ws.transactionDepth(), 5);
    for (int i = 5; i >= 2; --i)
        ws.CommitTrans();
    EXPECT_EQ(compte(db, QStringLiteral(" WHERE Piece = 1")), 0);
    EXPECT_EQ(compte(db, QStringLiteral(" WHERE Piece = 2")), 2);
    ws.CommitTrans();
    EXPECT_EQ(compte(db), 4);
}

TEST_F(DaoTest, TransactionsImbriqueesCinqNiveaux)
{
    Database db = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    EXPECT_JET(3034, ws.CommitTrans());
    EXPECT_JET(3034, ws.Rollback());
    ws.BeginTrans();
    db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 1"), dbFailOnError);
    for (int i = 2; i <= 5; ++i)
        ws.BeginTrans();
    EXPECT_JET(3003, ws.BeginTrans());
    EXPECT_EQ(ws.transactionDepth(), 5);
    db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 2"), dbFailOnError);
    ws.Rollback(); // level 5: Piece 2 comes back
    EXPECT_EQ(compte(db), 4);
    db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 3"), dbFailOnError);
    ws.CommitTrans(); // level 4
    ws.CommitTrans(dbForceOSFlush);
    ws.CommitTrans();
    EXPECT_EQ(compte(db), 2);
    ws.Rollback(); // level 1 undoes the inner commits
    EXPECT_EQ(compte(db), 6);
    EXPECT_EQ(ws.transactionDepth(), 0);
}

TEST_F(DaoTest, TransactionSurToutesLesBasesDuWorkspace)
{
    Database a = creeBaseRemplie(QStringLiteral("A.mdb"));
    Database b = creeBaseRemplie(QStringLiteral("B.mdb"));
    Workspace ws = DBEngine().Workspaces(0);
    ws.BeginTrans();
    a.Execute(QStringLiteral("DELETE FROM Ecritures"), dbFailOnError);
    Recordset rs = b.OpenRecordset(QStringLiteral("Ecritures"));
    rs.MoveFirst();
    rs.Delete();
    ws.Rollback();
    EXPECT_EQ(compte(a), 6);
    EXPECT_EQ(compte(b), 6);
    ws.BeginTrans();
    a.Execute(QStringLiteral("DELETE FROM Ecritures"), dbFailOnError);
    ws.CommitTrans();
    a.Close();
    a = DBEngine().OpenDatabase(chemin(QStringLiteral("A.mdb")));
    EXPECT_EQ(compte(a), 0);
}

TEST_F(DaoTest, ExecuteAvecEtSansEchecSurErreur)
{
    Database db = creeBaseRemplie();
    db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'x' WHERE Piece = 2"), dbFailOnError);
    EXPECT_EQ(db.RecordsAffected(), 2);
    // A duplicate key: with fail-on-error nothing is written; without, the other rows are.
    const QString sql
        = QStringLiteral("INSERT INTO Ecritures (Piece, Ligne) SELECT Piece + 1, Ligne FROM Ecritures");
    EXPECT_JET(3022, db.Execute(sql, dbFailOnError + dbInconsistent));
    EXPECT_EQ(compte(db), 6);
    db.Execute(sql);
    EXPECT_EQ(db.RecordsAffected(), 2); // only voucher 4 was free
    EXPECT_EQ(compte(db), 8);
    EXPECT_JET(3065, db.Execute(QStringLiteral("SELECT * FROM Ecritures")));
    EXPECT_JET(3078, db.OpenRecordset(QStringLiteral("Absente"), dbOpenTable));
}

TEST_F(DaoTest, SommesExactesEtSelectInto)
{
    Database db = creeBase();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    for (int i = 0; i < 10; ++i)
        ajoute(rs, 1, i, QStringLiteral("512"), 0.1, 0);
    ajoute(rs, 2, 1, QStringLiteral("512"), 1, 0);
    Recordset s = db.OpenRecordset(
        QStringLiteral("SELECT Piece FROM Ecritures GROUP BY Piece HAVING Sum(Debit) = 1"), dbOpenSnapshot);
    s.MoveLast();
    EXPECT_EQ(s.RecordCount(), 2);
    db.Execute(QStringLiteral("SELECT Piece, Sum(Debit) AS Total INTO Totaux FROM Ecritures GROUP BY Piece"),
        dbFailOnError);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Totaux")).RecordCount(), 2);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Totaux")).fields()(QStringLiteral("Total")).Type(), dbDouble);
    db.Execute(QStringLiteral("CREATE INDEX Piece ON Totaux (Piece)"), dbFailOnError);
    Recordset t = db.OpenRecordset(QStringLiteral("Totaux"));
    t.setIndex(QStringLiteral("Piece"));
    t.Seek(QStringLiteral("="), 2);
    EXPECT_FALSE(t.NoMatch());
    EXPECT_JET(3010, db.Execute(QStringLiteral("SELECT Piece INTO Totaux FROM Ecritures"), dbFailOnError));
}
