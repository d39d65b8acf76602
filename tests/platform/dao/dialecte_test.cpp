// Jet statements as the business code writes them, run through the object model on a real
// file: OpenRecordset, Execute, QueryDefs and Find.

#include "fixture.h"

#include "platform/vb/dates.h"
#include "platform/win/chemins.h"
#include "tests/support/noms.h"

using namespace dao;

namespace {

// Rows as "a|b;c|d", values as CStr writes them, Null as "Null".
QString lignes(Recordset rs)
{
    // Reading starts at the recordset's current row and runs to Eof, so a caller gets the whole
    // result just after opening it. No rows gives an empty string, which is how the cases below
    // write "nothing found".
    QStringList r;
    while (!rs.Eof()) {
        QStringList l;
        for (int i = 0; i < rs.fields().Count(); ++i) {
            // Null is tested before the conversion, so a Null column shows as a word and stays
            // distinct from an empty text, which leaves nothing between the bars.
            const vb::Variant v = rs(i).Value();
            l << (v.isNull() ? QStringLiteral("Null") : vb::CStr(v));
        }
        r << l.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return r.join(QLatin1Char(';'));
}

// Shared base of the suites here. GoogleTest builds a fresh fixture for each test and each
// parameter, so a statement that deletes rows or drops a table does not affect the next case.
class Dialecte : public DaoTest
{
protected:
    void SetUp() override
    {
        // The parent's set-up comes first because the database is created on top of it. The
        // Ecritures table queried below is not in the list that follows: it comes with
        // creeBaseRemplie.
        DaoTest::SetUp();
        base = creeBaseRemplie();
        // Order matters: tables first, the unique index before the rows, so that the inserts go
        // through it. The expected results depend on these exact rows: 7 in PlanCp, 3 each in
        // EcrEnt, SysScroll and PlanAna, 2 in SysVues. Adding a row means recounting them. Mixed
        // case ('411abc', '411ABD', 'ecri2') and the 18:30 time on piece 2 are there to exercise
        // text comparison and date bounds.
        for (const char* sql : {
                 "CREATE TABLE PlanCp (Compte TEXT(13), Intitule TEXT(30), Lettrable YESNO)",
                 "CREATE UNIQUE INDEX Compte ON PlanCp (Compte)",
                 "CREATE TABLE EcrEnt (Piece LONG, Journal TEXT(3), DateEcr DATETIME, Montant CURRENCY)",
                 "CREATE TABLE SysVues (TypeVue TEXT(20), Nom TEXT(50), [SQL] MEMO)",
                 "CREATE TABLE SysScroll (TypeVue TEXT(20), Colonne SHORT)",
                 "CREATE TABLE PlanAna (Compte TEXT(13), Code TEXT(10), Pourcent DOUBLE)",
                 "INSERT INTO PlanCp VALUES ('401000', 'Fournisseurs', True)",
                 "INSERT INTO PlanCp VALUES ('411000', 'Clients', True)",
                 "INSERT INTO PlanCp VALUES ('411abc', 'Client abc', False)",
                 "INSERT INTO PlanCp VALUES ('411ABD', \"\", False)",
                 "INSERT INTO PlanCp VALUES ('49ZZ', 'Provisions', False)",
                 "INSERT INTO PlanCp VALUES ('512000', 'Banque', False)",
                 "INSERT INTO PlanCp VALUES ('706000', 'Ventes', False)",
                 "INSERT INTO EcrEnt VALUES (1, 'VTE', #01/15/2024#, 100)",
                 "INSERT INTO EcrEnt VALUES (2, 'ACH', #01/31/2024 18:30:00#, 50)",
                 "INSERT INTO EcrEnt VALUES (3, 'BQ', #02/01/2024#, 10)",
                 "INSERT INTO SysVues VALUES ('LECRENT', 'Défaut', 'SELECT * FROM EcrEnt, Journaux')",
                 "INSERT INTO SysVues VALUES ('LPC', 'Comptes', 'SELECT * FROM PlanCp')",
                 "INSERT INTO SysScroll VALUES ('ECRITURES', 1)",
                 "INSERT INTO SysScroll VALUES ('ecri2', 2)",
                 "INSERT INTO SysScroll VALUES ('LPC', 3)",
                 "INSERT INTO PlanAna VALUES ('411000', 'A1', 60)",
                 "INSERT INTO PlanAna VALUES ('411000', 'A2', 40)",
                 "INSERT INTO PlanAna VALUES ('401000', 'A1', 100)",
             })
            base.Execute(QString::fromUtf8(sql), dbFailOnError);
    }

    // The statement with "%DOSSIER%" standing for the test folder in Windows form.
    QString avecDossier(const char* sql) const
    {
        // The separator is added before conversion, so a file name can directly follow the marker,
        // as in "%DOSSIER%VUREZO.MDB". A statement without the marker comes back unchanged, which
        // lets a suite pass all its cases through here.
        return QString::fromUtf8(sql).replace(
            QStringLiteral("%DOSSIER%"), win::cheminWindows(m_dir.path() + QLatin1Char('/')));
    }

    // Opened again by SetUp for each test; statements run through this handle unless a test opens
    // another database.
    Database base;
};

// One query and the rows it must give, both as UTF-8.
struct CasSelect
{
    const char* jet;
    // In the notation of lignes: columns split by a bar, rows by a semicolon. Row order counts, so
    // a query giving several rows needs a defined order.
    const char* attendu;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be shown as raw bytes instead of its statement. The other
// case structs have theirs for the same reason.
void PrintTo(const CasSelect& c, std::ostream* os)
{
    *os << c.jet;
}

class Selects : public Dialecte, public ::testing::WithParamInterface<CasSelect>
{
};

// Runs one statement through three kinds of recordset, which must agree on the rows and on their
// order.
TEST_P(Selects, DonnentLesLignesDeJet)
{
    const CasSelect& c = GetParam();
    // The forward-only kind is why lignes uses nothing but MoveNext to travel.
    for (int type : { dbOpenDynaset, dbOpenSnapshot, dbOpenForwardOnly }) {
        // EXPECT rather than ASSERT lets the remaining kinds run after a failure; the streamed
        // type tells which one differed.
        EXPECT_EQ(lignes(base.OpenRecordset(avecDossier(c.jet), type)), QString::fromUtf8(c.attendu)) << type;
    }
}

// Some results worth tracing. Instr gives 10 because "SELECT * " fills positions 1 to 9. In the
// IIf filter, piece 1 passes on 100 > 60, piece 2 fails with 50, and piece 3, the BQ one, passes
// on 10 < 20. In the LEFT JOIN, Montant > 20 sits in the ON clause, so piece 3 keeps its row with
// a Null. For piece 2, 30 days plus 18.5/24 gives 30,77083..., and one month after 31 January
// stops at 29 February. Dates come out day first and decimals with a comma, though the literals
// are month first.
INSTANTIATE_TEST_SUITE_P(DuProgramme, Selects,
    ::testing::Values(
        // Literals and names
        CasSelect { "SELECT Count(*) AS N FROM PlanCp WHERE Intitule <> \"\"", "6" },
        CasSelect {
            "SELECT Compte FROM PLANCP WHERE Lettrable = Yes ORDER BY plancp.COMPTE;", "401000;411000" },
        CasSelect { "SELECT [Compte], [Intitule] FROM [PlanCp] WHERE [PlanCp].[Compte] = 'L''absent'", "" },
        CasSelect { "SELECT Piece FROM EcrEnt WHERE DateEcr Between #01/01/2024# And #01/31/2024 23:59:59# "
                    "ORDER BY Piece",
            "1;2" },
        // The Jet text order
        CasSelect {
            "SELECT Compte FROM PlanCp WHERE PlanCp.compte BetWeen '40' AND '49ZZZZZZZ' ORDER BY Compte",
            "401000;411000;411abc;411ABD;49ZZ" },
        CasSelect { "SELECT Compte FROM PlanCp WHERE PlanCp.Compte like '411A*' ORDER BY Compte DESC",
            "411ABD;411abc" },
        CasSelect { "SELECT Compte FROM PlanCp WHERE Compte Like '4[!0]1*' AND Compte Not Like '*[a-c]' "
                    "ORDER BY Compte",
            "411000;411ABD" },
        CasSelect { "SELECT Intitule FROM PlanCp WHERE Intitule = 'CLIENTS'", "Clients" },
        // Functions and operators
        CasSelect {
            "SELECT Instr(SQL, 'FROM EcrEnt, Journaux') FROM SysVues WHERE TypeVue = 'LECRENT'", "10" },
        CasSelect {
            "SELECT Format(DateEcr, 'YYYY/MM') & ' ' & Journal, Year(DateEcr) FROM EcrEnt WHERE Piece = 2",
            "2024/01 ACH|2024" },
        CasSelect { "SELECT Piece, IIf(Montant > 20, 'G', 'P') AS T FROM EcrEnt WHERE IIf(Journal = 'BQ', "
                    "Montant < 20, Montant > 60)",
            "1|G;3|P" },
        CasSelect { "SELECT Piece, (Montant * 2) AS Deux, Deux + 1 AS Plus FROM EcrEnt WHERE Piece = 1",
            "1|200|201" },
        CasSelect { "SELECT Nz(Libelle, 'x') & '|' & Str(Debit) FROM Ecritures WHERE Numero = 1", "| 100" },
        // Shapes
        CasSelect { "SELECT TOP 100 [PlanCp].[Compte] FROM PlanCp WHERE PlanCp.Compte Like '41*' GROUP BY "
                    "[PlanCp].[Compte]",
            "411000;411abc;411ABD" },
        CasSelect { "SELECT DISTINCTROW PlanCp.Compte FROM PlanCp INNER JOIN Ecritures ON PlanCp.Compte = "
                    "Ecritures.Compte ORDER BY PlanCp.Compte",
            "411000;706000" },
        CasSelect { "SELECT Piece FROM Ecritures GROUP BY Piece HAVING SUM(Debit) <> SUM(Credit)", "" },
        CasSelect { "SELECT Max(Piece) FROM Ecritures WHERE Piece = 99", "Null" },
        CasSelect { "SELECT DateEcr + 1, DateEcr - #01/01/2024#, DateAdd('m', 1, DateEcr) FROM EcrEnt WHERE "
                    "Piece = 2",
            "01/02/2024 18:30:00|30,7708333333358|29/02/2024 18:30:00" },
        CasSelect {
            "SELECT E.Piece, J.Journal FROM Ecritures AS E LEFT JOIN EcrEnt AS J ON (E.Piece = J.Piece) "
            "AND (J.Montant > 20) WHERE E.Ligne = 1 ORDER BY E.Piece",
            "1|VTE;2|ACH;3|Null" },
        CasSelect {
            "SELECT P.Compte, (SELECT Count(*) FROM PlanAna WHERE PlanAna.Compte = P.Compte) AS N FROM "
            "PlanCp AS P WHERE P.Compte Like '4?1*' ORDER BY P.Compte",
            "401000|1;411000|2;411abc|0;411ABD|0" },
        CasSelect {
            "SELECT Journal AS Code FROM EcrEnt WHERE Piece < 3 UNION SELECT TypeVue FROM SysVues ORDER BY "
            "Code",
            "ACH;LECRENT;LPC;VTE" },
        // Grouped members of a de-duplicating union, sorted on a text column.
        CasSelect { "SELECT Journal, Max(Piece) AS M FROM EcrEnt GROUP BY Journal HAVING Max(Piece) > 0 UNION SELECT "
                    "TypeVue, 0 FROM SysVues GROUP BY TypeVue ORDER BY Journal",
            "ACH|2;BQ|3;LECRENT|0;LPC|0;VTE|1" },
        CasSelect { "SELECT Nom FROM [%DOSSIER%VUREZO.MDB].SysVues WHERE TypeVue = 'LPC'", "Comptes" },
        CasSelect {
            "SELECT Count(*) FROM SysScroll IN '%DOSSIER%vurezo.mdb' WHERE TypeVue Like 'ecri*'", "2" }),
    vztest::NomLisible());

// A statement that changes the database, then a query whose rows prove the change.
struct CasEcriture
{
    const char* jet;
    // A negative value means the count is not checked; the ALTER and DROP cases use -1.
    long affectes;
    // Passed on as it stands, without folder substitution, so it cannot use the %DOSSIER% marker.
    const char* verification;
    const char* attendu;
};

void PrintTo(const CasEcriture& c, std::ostream* os)
{
    *os << c.jet;
}

class Ecritures : public Dialecte, public ::testing::WithParamInterface<CasEcriture>
{
};

// Checks both what the statement reports and what it leaves behind, since a right count alone
// would not show that the right rows were touched.
TEST_P(Ecritures, LaissentLaBaseCommeJet)
{
    const CasEcriture& c = GetParam();
    base.Execute(avecDossier(c.jet), dbFailOnError);
    // The count is read before the checking query is opened, so that it belongs to the Execute
    // just above.
    if (c.affectes >= 0) {
        EXPECT_EQ(base.RecordsAffected(), c.affectes);
    }
    EXPECT_EQ(lignes(base.OpenRecordset(QString::fromUtf8(c.verification), dbOpenSnapshot)),
        QString::fromUtf8(c.attendu));
}

// The two-table UPDATE counts joined rows: pieces 1 and 2 have a Montant of 100 and 50, so both
// pass >= 50 with two lines each, giving 4, while piece 3 with 10 is left alone. LIKE 'ECRI*'
// removes both 'ECRITURES' and 'ecri2', since case is ignored, and NOT LIKE removes the one other
// row. After ADD COLUMN, Count(Libelle) is 0 against 3 for Count(*): existing rows hold Null in
// the new column.
INSTANTIATE_TEST_SUITE_P(DuProgramme, Ecritures,
    ::testing::Values(CasEcriture { "DELETE * FROM SysScroll WHERE SysScroll.TypeVue LIKE 'ECRI*'", 2,
                          "SELECT TypeVue FROM SysScroll", "LPC" },
        CasEcriture { "DELETE * FROM SysScroll WHERE SysScroll.TypeVue NOT LIKE 'ECRI*'", 1,
            "SELECT Count(*) FROM SysScroll", "2" },
        CasEcriture {
            "delete * From PlanAna where Compte = \"411000\"", 2, "SELECT Compte FROM PlanAna", "401000" },
        CasEcriture {
            "DELETE * FROM SysVues Where TypeVue = 'LECRENT'", 1, "SELECT TypeVue FROM SysVues", "LPC" },
        CasEcriture {
            "UPDATE EcrEnt, Ecritures SET Ecritures.Libelle = EcrEnt.Journal & '-' & Ecritures.Ligne "
            "WHERE EcrEnt.Piece = Ecritures.Piece AND EcrEnt.Montant >= 50",
            4, "SELECT Libelle FROM Ecritures WHERE Libelle <> '' ORDER BY Numero",
            "VTE-1;VTE-2;ACH-1;ACH-2" },
        CasEcriture {
            "UPDATE Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece SET Ecritures.Lettre = "
            "True WHERE EcrEnt.Journal = 'BQ'",
            2, "SELECT Numero FROM Ecritures WHERE Lettre ORDER BY Numero", "5;6" },
        CasEcriture {
            "DELETE Ecritures.* FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE "
            "EcrEnt.Journal = 'ACH'",
            2, "SELECT DISTINCT Piece FROM Ecritures ORDER BY Piece", "1;3" },
        CasEcriture { "INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('512000', 'B''1', 12.5)", 1,
            "SELECT Code, Pourcent FROM PlanAna WHERE Compte = '512000'", "B'1|12,5" },
        CasEcriture {
            "INSERT INTO SysVues SELECT * FROM [%DOSSIER%Vurezo.mdb].SysVues WHERE TypeVue LIKE 'LPC' "
            "AND INSTR(Nom, 'Comptes') <> 0",
            1, "SELECT Count(*) FROM SysVues WHERE TypeVue = 'LPC'", "2" },
        CasEcriture { "SELECT Compte, Intitule INTO Copie FROM PlanCp WHERE Compte Like '41*'", 3,
            "SELECT Compte FROM Copie WHERE Intitule Is Not Null ORDER BY Compte", "411000;411abc;411ABD" },
        CasEcriture { "ALTER TABLE PlanAna ADD COLUMN Libelle TEXT(20)", -1,
            "SELECT Count(Libelle), Count(*) FROM PlanAna", "0|3" },
        CasEcriture { "DROP INDEX Compte ON PlanCp", -1, "SELECT Count(*) FROM PlanCp", "7" },
        CasEcriture { "DROP TABLE PlanAna", -1, "SELECT Count(*) FROM SysScroll", "3" }),
    vztest::NomLisible());

// A table made by SELECT INTO must behave like a declared one: it keeps the source's column type
// and size, takes a unique index, and can be searched through it.
TEST_F(Dialecte, SelectIntoPuisUnIndexSurLaNouvelleTable)
{
    base.Execute(QStringLiteral("SELECT Compte, Intitule INTO Copie FROM PlanCp"), dbFailOnError);
    base.Execute(QStringLiteral("CREATE UNIQUE INDEX Compte ON Copie (Compte)"), dbFailOnError);
    TableDef td = base.tableDefs()(QStringLiteral("Copie"));
    EXPECT_EQ(td.fields()(QStringLiteral("Compte")).Type(), dbText);
    // 13 is the size declared for PlanCp.Compte; it has to survive the copy.
    EXPECT_EQ(td.fields()(QStringLiteral("Compte")).Size(), 13);
    Recordset rs = base.OpenRecordset(QStringLiteral("Copie"));
    // Seek works on the current index, so the index has to be chosen first.
    rs.setIndex(QStringLiteral("Compte"));
    rs.Seek(QStringLiteral("="), QStringLiteral("411ABC")); // the Jet order: without regard to case
    // ASSERT, because a failed Seek leaves no current record for the next line to read.
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Intitule")).Value()), QStringLiteral("Client abc"));
    // The unique index compares like Seek does: '411ABC' collides with the copied '411abc', hence
    // the duplicate key error.
    EXPECT_JET(
        3022, base.Execute(QStringLiteral("INSERT INTO Copie (Compte) VALUES ('411ABC')"), dbFailOnError));
}

// IN applies to the destination here, while the FROM clause still reads the database that runs the
// statement. Both have a SysScroll table, so mixing them up would show in the counts.
TEST_F(Dialecte, InsertDansUneAutreBaseNommeeParIn)
{
    // This file stays open while the other database writes to it, and the rows are then read
    // through this same handle. The statement spells the name AUTRE.MDB, so the file must be found
    // without regard to case.
    Database autre = DBEngine().CreateDatabase(chemin(QStringLiteral("Autre.mdb")));
    autre.Execute(QStringLiteral("CREATE TABLE SysScroll (TypeVue TEXT(20), Colonne SHORT)"), dbFailOnError);
    base.Execute(avecDossier("INSERT INTO SysScroll IN '%DOSSIER%AUTRE.MDB' SELECT TypeVue, Colonne FROM "
                             "SysScroll WHERE Colonne > 1"),
        dbFailOnError);
    // Colonne holds 1, 2 and 3, so > 1 keeps two rows. The count is asked of the database that ran
    // the statement, not of the one that received the rows.
    EXPECT_EQ(base.RecordsAffected(), 2);
    EXPECT_EQ(lignes(autre.OpenRecordset(
                  QStringLiteral("SELECT TypeVue, Colonne FROM SysScroll ORDER BY Colonne"), dbOpenSnapshot)),
        QStringLiteral("ecri2|2;LPC|3"));
    // The source table still has its three rows: nothing was inserted into it by mistake.
    EXPECT_EQ(base.tableDefs()(QStringLiteral("SysScroll")).RecordCount(), 3);
}

TEST_F(Dialecte, QueryDefAvecParametresTexteEtDate)
{
    // In DAO a query created with an empty name is temporary and is not added to the saved
    // queries.
    QueryDef q = base.CreateQueryDef(QString(),
        QStringLiteral("PARAMETERS [Jnl] Text, [Du] DateTime; SELECT Piece FROM EcrEnt WHERE Journal = [Jnl] "
                       "AND DateEcr >= [Du] WITH OWNERACCESS OPTION;"));
    // Names come back in the order of the PARAMETERS clause and without their brackets.
    EXPECT_EQ(q.parameterNames(), (QStringList { QStringLiteral("Jnl"), QStringLiteral("Du") }));
    q.setParameter(QStringLiteral("Jnl"), QStringLiteral("ach"));
    // The brackets are accepted here, and left out further down for the same parameter. Midnight
    // on 31 January lets in piece 2, dated that day at 18:30, and 'ach' matches its 'ACH'.
    q.setParameter(QStringLiteral("[Du]"), vb::Variant(vb::DateSerial(2024, 1, 31)));
    EXPECT_EQ(lignes(q.OpenRecordset(dbOpenSnapshot)), QStringLiteral("2"));
    // Jnl keeps the value given earlier; with the date moved to 1 February, the ACH piece falls
    // out and no row remains.
    q.setParameter(QStringLiteral("Du"), vb::Variant(vb::DateSerial(2024, 2, 1)));
    EXPECT_EQ(lignes(q.OpenRecordset(dbOpenSnapshot)), QString());
    // A text typed by a user stays a value.
    q.setParameter(QStringLiteral("Jnl"), QStringLiteral("' OR 1=1 OR '"));
    // The early date lets every piece through, so an empty result can come only from Jnl being
    // compared as plain text. Were it pasted into the statement, OR 1=1 would bring rows back.
    q.setParameter(QStringLiteral("Du"), vb::Variant(vb::DateSerial(2000, 1, 1)));
    EXPECT_EQ(lignes(q.OpenRecordset(dbOpenSnapshot)), QString());
}

struct CasFind
{
    // Written like a WHERE clause without the word WHERE.
    const char* condition;
    const char* numeros; // every match, by FindFirst then FindNext
};

void PrintTo(const CasFind& c, std::ostream* os)
{
    *os << c.condition;
}

class Finds : public Dialecte, public ::testing::WithParamInterface<CasFind>
{
};

// Collects every match by walking the recordset, so it checks the search order and the stopping
// point as well as the condition itself.
TEST_P(Finds, TrouventCommeJet)
{
    const CasFind& c = GetParam();
    // The same searches run on a sorted query and on the bare table name, and both must meet the
    // rows in the same order.
    for (const char* source : { "SELECT * FROM Ecritures ORDER BY Numero", "Ecritures" }) {
        Recordset rs = base.OpenRecordset(QString::fromUtf8(source), dbOpenDynaset);
        QStringList vus;
        // FindFirst searches from the start and FindNext from after the current record. NoMatch is
        // tested before the value is read, as a failed search has no matching record to offer.
        rs.FindFirst(QString::fromUtf8(c.condition));
        while (!rs.NoMatch()) {
            vus << vb::CStr(rs(QStringLiteral("Numero")).Value());
            rs.FindNext(QString::fromUtf8(c.condition));
        }
        EXPECT_EQ(vus.join(QLatin1Char(';')), QString::fromUtf8(c.numeros)) << source;
    }
}

// Three cases on Compte narrow each other down: equality with 'ERIC' finds 4, the prefix 'e*' adds
// 5, and "*RIC*" adds 3, all without regard to case. Record 6 has a Null Compte, so Is Null finds
// it and the comparisons on Compte do not.
INSTANTIATE_TEST_SUITE_P(Conditions, Finds,
    ::testing::Values(CasFind { "Compte = 'ERIC'", "4" }, CasFind { "Compte Like 'e*'", "4;5" },
        CasFind { "[Compte] Like \"*RIC*\"", "3;4;5" }, CasFind { "Piece = 2 And Debit > 0", "3" },
        CasFind { "Compte Is Null", "6" },
        CasFind { "IsNull(DateEcr) And Nz(Lettre, 0) = 0 And Piece = 3", "5;6" },
        CasFind { "Compte Between '4' And '5'", "1" }, CasFind { "Libelle = ''", "1;2;3;4;5" },
        CasFind { "Compte = 'l''absent'", "" },
        CasFind { "Debit + Credit = 100 Or Debit In (10, 50)", "1;2;3;5" }),
    vztest::NomLisible());

} // namespace

namespace {

// Within the translation's limits but deeper than SQLite reads (its parser's stack, its expression
// depth): SQLite's own bounds are Jet's "query too complex" too.
TEST_F(Dialecte, UneExpressionTropProfondePourSQLiteEstTropComplexe)
{
    // Builds "SELECT Not Not ... 1 AS N" with n nested operators, so one number sets the depth.
    const auto nots = [](int n) -> QString {
        return QStringLiteral("SELECT ") + QStringLiteral("Not ").repeated(n) + QStringLiteral("1 AS N");
    };
    EXPECT_JET(3360, base.OpenRecordset(nots(150), dbOpenSnapshot));
    // Not works on bits, so Not 1 is -2 and Not -2 is 1 again. An odd depth such as 15 ends on -2;
    // it also shows that moderate nesting is still accepted.
    EXPECT_EQ(lignes(base.OpenRecordset(nots(15), dbOpenSnapshot)), QStringLiteral("-2"));
}

// A statement that must fail, with the Jet error number it must raise.
struct CasRefus
{
    const char* jet;
    int numero;
};

void PrintTo(const CasRefus& c, std::ostream* os)
{
    *os << c.jet;
}

class Refus : public Dialecte, public ::testing::WithParamInterface<CasRefus>
{
};

// Besides the error number, checks that the failed statement left PlanCp as it was, with its 7
// rows and its single index.
TEST_P(Refus, LeveLErreurDeJetSansRienChanger)
{
    const CasRefus& c = GetParam();
    EXPECT_JET(c.numero, base.Execute(QString::fromUtf8(c.jet), dbFailOnError));
    // This matters most for INSERT ... SELECT, which may have added rows before meeting the
    // duplicate key; those must be undone. For the UPDATE case the row count would not change
    // anyway, so there the error number carries the test.
    EXPECT_EQ(lignes(base.OpenRecordset(QStringLiteral("SELECT Count(*) FROM PlanCp"), dbOpenSnapshot)),
        QStringLiteral("7"));
    // The one index is the unique one from SetUp. A second would mean that the refused CREATE
    // INDEX had gone through.
    EXPECT_EQ(base.tableDefs()(QStringLiteral("PlanCp")).indexes().Count(), 1);
}

// Names are compared without regard to case, so "compte" clashes with the existing index and
// column, and "plancp" with the table. An unknown name in a condition gives 3061 because Jet takes
// it for a parameter without a value. A SELECT is refused with 3065, as Execute takes only
// statements that return no rows.
INSTANTIATE_TEST_SUITE_P(Instructions, Refus,
    ::testing::Values(CasRefus { "DROP INDEX Absent ON PlanCp", 3265 },
        CasRefus { "DROP TABLE Absente", 3376 },
        CasRefus { "CREATE INDEX compte ON PlanCp (Intitule)", 3375 },
        CasRefus { "CREATE TABLE plancp (X LONG)", 3010 },
        CasRefus { "INSERT INTO PlanCp (Compte) VALUES ('401000')", 3022 },
        CasRefus {
            "INSERT INTO PlanCp (Compte) SELECT Compte FROM Ecritures WHERE Compte Is Not Null", 3022 },
        CasRefus { "UPDATE Absente SET X = 1", 3078 }, CasRefus { "SELECT * FROM PlanCp", 3065 },
        CasRefus { "DELETE FROM PlanCp WHERE Inconnu = 1", 3061 },
        CasRefus { "DELETE FROM PlanCp WHERE (Compte = '1'", 3075 },
        CasRefus { "ALTER TABLE PlanCp ADD COLUMN compte TEXT(5)", 3191 },
        CasRefus { "UPDATE PlanCp SET Compte = '411000' WHERE Compte = '401000'", 3022 }),
    vztest::NomLisible());

} // namespace

namespace {

struct CasType
{
    // Placed as the single column X of a SELECT on Ecritures, so it may use that table's columns,
    // aggregates or a subquery.
    const char* expression;
    int type;
};

void PrintTo(const CasType& c, std::ostream* os)
{
    *os << c.expression;
}

class Types : public Dialecte, public ::testing::WithParamInterface<CasType>
{
};

// The access layer replaces a Null by the Null value of the field's type (0 for numbers,
// "" for texts): a computed column must say what it holds, even when no row has a value.
TEST_P(Types, UneColonneCalculeeDitSonType)
{
    // No record has Piece 99. An aggregate then still yields one row, while a plain expression
    // such as Debit - Credit yields none, so the type has to come from the expression and not from
    // a value.
    const CasType& c = GetParam();
    Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT %1 AS X FROM Ecritures WHERE Piece = 99").arg(QString::fromUtf8(c.expression)),
        dbOpenSnapshot);
    // Read without moving or testing Eof: the field's type must be available even when there is no
    // current row.
    EXPECT_EQ(rs(QStringLiteral("X")).Type(), c.type);
}

// Aggregates such as Max, Min and Sum keep the type of their column here, so Max(Lettre) stays a
// boolean. Nz(Sum(Debit), 0) must still be a double although its fallback is a whole number, and
// the subquery carries the currency type of Montant out to X.
INSTANTIATE_TEST_SUITE_P(Expressions, Types,
    ::testing::Values(CasType { "Sum(Debit)", dbDouble }, CasType { "Max(DateEcr)", dbDate },
        CasType { "Min(Compte)", dbText }, CasType { "Count(*)", dbLong },
        CasType { "Max(Lettre)", dbBoolean }, CasType { "Compte & Libelle", dbText },
        CasType { "Debit - Credit", dbDouble }, CasType { "Nz(Sum(Debit), 0)", dbDouble },
        CasType { "(SELECT Max(Montant) FROM EcrEnt)", dbCurrency }),
    vztest::NomLisible());

} // namespace
