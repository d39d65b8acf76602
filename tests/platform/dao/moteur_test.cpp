// The engine's own services and what the access layer relies on: enumeration of what is
// open, settings, action-query options, design changes, positions, chunks, error texts, paths.

#include "fixture.h"

#include "platform/codepage/codepage.h"
#include "platform/dao/erreurs.h"
#include "platform/vb/dates.h"
#include "platform/win/machine.h"

#include "tests/support/horloge.h"
#include "tests/support/noms.h"
#include <QDir>
#include <QFile>

using namespace dao;

namespace {

// The database that owns a recordset, found as the access layer finds it: through every
// workspace, every database of each and every recordset of each.
Database proprietaire(const Recordset& rs)
{
    for (int w = 0; w < DBEngine().workspaceCount(); ++w)
        for (const Database& db : DBEngine().Workspaces(w).Databases())
            for (const Recordset& r : db.Recordsets())
                if (r == rs) return db;
    return {};
}

long valeurLong(Recordset& rs, const char* champ)
{
    return vb::CLng(rs(QString::fromUtf8(champ)).Value());
}

} // namespace

TEST_F(DaoTest, EnumerationDesWorkspacesDesBasesEtDeLeursRecordsets)
{
    Database a = creeBaseRemplie(QStringLiteral("A.mdb"));
    creeBase(QStringLiteral("B.mdb")).Close();
    Workspace autre = DBEngine().CreateWorkspace(QStringLiteral("Poste"));
    Database b = autre.OpenDatabase(chemin(QStringLiteral("B.mdb")));
    ASSERT_EQ(DBEngine().workspaceCount(), 2);
    EXPECT_EQ(DBEngine().Workspaces(1).Name(), QStringLiteral("Poste"));
    EXPECT_JET(3265, DBEngine().Workspaces(2));
    EXPECT_EQ(DBEngine().Workspaces(0).Databases(), QList<Database> { a });
    EXPECT_EQ(DBEngine().Workspaces(1).Databases(), QList<Database> { b });

    Recordset ra = a.OpenRecordset(QStringLiteral("Ecritures"));
    Recordset rb = b.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures"), dbOpenSnapshot);
    Recordset copie = rb; // the same object: it is found too
    EXPECT_EQ(proprietaire(ra), a);
    EXPECT_EQ(proprietaire(copie), b);
    EXPECT_EQ(rb.Parent(), b);
    Recordset clone = ra.Clone();
    EXPECT_EQ(proprietaire(clone), a);

    // What is closed is no longer listed.
    rb.Close();
    EXPECT_TRUE(proprietaire(rb).isNothing());
    b.Close();
    EXPECT_TRUE(DBEngine().Workspaces(1).Databases().isEmpty());
    a.Close();
    EXPECT_TRUE(proprietaire(ra).isNothing());
    EXPECT_TRUE(DBEngine().Workspaces(0).Databases().isEmpty());
}

TEST_F(DaoTest, SetOptionRegleLesEssaisAvantLErreurDeVerrou)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    DBEngine().Workspaces(0).BeginTrans();
    a.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'a'"), dbFailOnError);

    DBEngine().SetOption(dbLockRetry, 4);
    DBEngine().SetOption(dbLockDelay, vb::Variant(QStringLiteral("60"))); // VB passes what it has
    const double debut = vztest::horloge().secondes();
    try {
        b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'b'"), dbFailOnError);
        ADD_FAILURE() << "l'écriture aurait dû attendre puis échouer";
    } catch (const vb::Erreur& e) {
        EXPECT_TRUE(e.numero() == 3188 || e.numero() == 3218 || e.numero() == 3260) << e.numero();
    }
    // The retries were made for lockRetry x lockDelay, on the clock of waits.
    EXPECT_GE(vztest::horloge().secondes() - debut, 4 * 0.060);
    DBEngine().Workspaces(0).CommitTrans();
    b.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = 'b'"), dbFailOnError);
    EXPECT_EQ(b.RecordsAffected(), 6);
    DBEngine().SetOption(dbPageTimeout, 250);
    EXPECT_EQ(DBEngine().pageTimeout, 250);
    DBEngine().SetOption(999, 1); // a Jet setting without equivalent is accepted
}

struct CasExecute
{
    const char* sql;
    int options;
    long affectes;
    long restantes;
};

void PrintTo(const CasExecute& c, std::ostream* os)
{
    *os << c.sql << " / " << c.options;
}

class ExecuteTest : public DaoTest, public ::testing::WithParamInterface<CasExecute>
{
};

TEST_P(ExecuteTest, AccepteLesOptionsEtCompteLesLignes)
{
    const CasExecute& c = GetParam();
    Database db = creeBaseRemplie();
    db.Execute(QString::fromUtf8(c.sql), c.options);
    EXPECT_EQ(db.RecordsAffected(), c.affectes);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), c.restantes);
    // A QueryDef counts its own rows.
    QueryDef q = db.CreateQueryDef(QString(), QStringLiteral("UPDATE Ecritures SET Lettre = True"));
    q.Execute(c.options);
    EXPECT_EQ(q.RecordsAffected(), c.restantes);
}

INSTANTIATE_TEST_SUITE_P(Options, ExecuteTest,
    ::testing::Values(CasExecute { "UPDATE Ecritures SET Libelle = 'x' WHERE Piece = 2", 0, 2, 6 },
        CasExecute { "UPDATE Ecritures SET Libelle = 'x'", dbFailOnError, 6, 6 },
        CasExecute { "DELETE * FROM Ecritures WHERE Piece = 1", dbFailOnError + dbInconsistent, 2, 4 },
        CasExecute { "DELETE FROM Ecritures WHERE Compte Like 'e*'", dbConsistent, 2, 4 }, // not "Éric"
        CasExecute { "INSERT INTO Ecritures (Piece, Ligne) VALUES (9, 1)", dbSeeChanges, 1, 7 },
        CasExecute { "INSERT INTO Ecritures (Piece, Ligne) SELECT Piece + 10, Ligne FROM Ecritures",
            dbFailOnError + dbSeeChanges, 6, 12 },
        CasExecute { "UPDATE Ecritures SET Debit = 0 WHERE Piece = 99", dbDenyWrite + dbFailOnError, 0, 6 }),
    vztest::NomLisible());

TEST_F(DaoTest, RenommerUneTableVersUnNomPrisOuEnUsageEchoue)
{
    Database db = creeBaseRemplie();
    db.Execute(QStringLiteral("CREATE TABLE Autre (Code TEXT(3))"), dbFailOnError);
    EXPECT_JET(3012, db.tableDefs()(QStringLiteral("Ecritures")).setName(QStringLiteral("AUTRE")));
    EXPECT_TRUE(db.tableDefs().contains(QStringLiteral("Ecritures")));
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    EXPECT_JET(3211, db.tableDefs()(QStringLiteral("Ecritures")).setName(QStringLiteral("Ecr2")));
    rs.Close();
    // Only the case changes: the same table under its new spelling.
    db.tableDefs()(QStringLiteral("Ecritures")).setName(QStringLiteral("ECRITURES"));
    EXPECT_EQ(db.tableDefs()(QStringLiteral("ecritures")).Name(), QStringLiteral("ECRITURES"));
    EXPECT_EQ(db.tableDefs()(QStringLiteral("ecritures")).RecordCount(), 6);
}

TEST_F(DaoTest, ChampAjouteAUneTableQuiADesLignes)
{
    Database db = creeBaseRemplie();
    TableDef td = db.tableDefs()(QStringLiteral("Ecritures"));
    // Required, without default: the rows already there keep no value, new rows must give one.
    Field code = td.CreateField(QStringLiteral("Code"), dbText, 4);
    code.setRequired(true);
    td.fields().Append(code);
    Field quantite = td.CreateField(QStringLiteral("Quantite"), dbLong);
    quantite.setDefaultValue(QStringLiteral("0"));
    td.fields().Append(quantite);
    db.Execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Note TEXT(20)"), dbFailOnError);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("note")).Size(), 20);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 12);

    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.MoveFirst();
    EXPECT_EQ(rs.fields().Count(), 12);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("411000"));
    rs.AddNew();
    rs(QStringLiteral("Piece")) = 8;
    rs(QStringLiteral("Ligne")) = 1;
    EXPECT_JET(3314, rs.Update());
    rs(QStringLiteral("Code")) = QStringLiteral("AB");
    rs.Update();
    Recordset lu = db.OpenRecordset(
        QStringLiteral("SELECT Code, Quantite, Note FROM Ecritures WHERE Piece = 8"), dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(lu(QStringLiteral("Code")).Value()), QStringLiteral("AB"));
    EXPECT_EQ(valeurLong(lu, "Quantite"), 0);
    EXPECT_TRUE(lu(QStringLiteral("Note")).Value().isNull());

    // And the field goes again.
    rs.Close();
    lu.Close();
    db.tableDefs()(QStringLiteral("Ecritures")).fields().Delete(QStringLiteral("Note"));
    EXPECT_FALSE(db.tableDefs()(QStringLiteral("Ecritures")).fields().contains(QStringLiteral("Note")));
    db.Close();
    db = DBEngine().OpenDatabase(chemin());
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 11);
    EXPECT_TRUE(db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Code")).Required());
}

struct CasSource
{
    const char* sql;
    const char* champ;
    const char* table;
    const char* source;
};

void PrintTo(const CasSource& c, std::ostream* os)
{
    *os << c.sql << " : " << c.champ;
}

class SourceTest : public DaoTest, public ::testing::WithParamInterface<CasSource>
{
};

TEST_P(SourceTest, LaColonneNommeSaTableEtSonChamp)
{
    const CasSource& c = GetParam();
    Database db = creeBaseRemplie();
    db.Execute(QStringLiteral("CREATE TABLE PlanCP (Compte TEXT(13), Intitule TEXT(30))"), dbFailOnError);
    Recordset rs = db.OpenRecordset(QString::fromUtf8(c.sql), dbOpenSnapshot);
    Field f = rs(QString::fromUtf8(c.champ));
    EXPECT_EQ(f.SourceTable(), QString::fromUtf8(c.table));
    EXPECT_EQ(f.SourceField(), QString::fromUtf8(c.source));
}

INSTANTIATE_TEST_SUITE_P(Requetes, SourceTest,
    ::testing::Values(CasSource { "SELECT Libelle FROM Ecritures", "Libelle", "Ecritures", "Libelle" },
        CasSource { "SELECT E.Debit AS Montant FROM Ecritures AS E", "Montant", "Ecritures", "Debit" },
        CasSource { "SELECT E.Piece, P.Intitule FROM Ecritures AS E INNER JOIN PlanCP AS P ON E.Compte = "
                    "P.Compte",
            "Intitule", "PlanCP", "Intitule" },
        CasSource { "SELECT E.Piece, P.Intitule FROM Ecritures AS E LEFT JOIN PlanCP AS P ON E.Compte = "
                    "P.Compte",
            "Piece", "Ecritures", "Piece" },
        CasSource { "SELECT Debit - Credit AS Solde FROM Ecritures", "Solde", "", "" },
        CasSource { "SELECT Sum(Debit) AS Total FROM Ecritures", "Total", "", "" }),
    vztest::NomLisible());

TEST_F(DaoTest, ChampDUnRecordsetTableNommeSaTable)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("ecritures"));
    EXPECT_EQ(rs(QStringLiteral("debit")).SourceTable(), QStringLiteral("Ecritures"));
    EXPECT_EQ(rs(QStringLiteral("debit")).SourceField(), QStringLiteral("Debit"));
    EXPECT_EQ(rs(QStringLiteral("debit")).Name(), QStringLiteral("Debit"));
}

TEST_F(DaoTest, MoveDepuisUnSignetDansLOrdreDeLIndex)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("PieceLigne"));
    rs.Seek(QStringLiteral("="), 2, 1);
    const QByteArray signet = rs.Bookmark();
    rs.MoveFirst();
    rs.Move(2, signet);
    EXPECT_EQ(valeurLong(rs, "Piece"), 3);
    EXPECT_EQ(valeurLong(rs, "Ligne"), 1);
    rs.Move(-2, signet);
    EXPECT_EQ(valeurLong(rs, "Piece"), 1);
    EXPECT_EQ(valeurLong(rs, "Ligne"), 1);
    rs.Move(10, signet);
    EXPECT_TRUE(rs.Eof());
    rs.Move(-10, signet);
    EXPECT_TRUE(rs.Bof());
    rs.setBookmark(signet);
    rs.setAbsolutePosition(0);
    EXPECT_EQ(valeurLong(rs, "Piece"), 1);
    EXPECT_EQ(valeurLong(rs, "Ligne"), 1);

    // The same on a snapshot, whose positions are its own rows.
    Recordset s = db.OpenRecordset(
        QStringLiteral("SELECT Piece, Ligne FROM Ecritures ORDER BY Piece DESC, Ligne DESC"), dbOpenSnapshot);
    s.setAbsolutePosition(5);
    EXPECT_EQ(valeurLong(s, "Piece"), 1);
    EXPECT_EQ(valeurLong(s, "Ligne"), 1);
    const QByteArray dernier = s.Bookmark();
    s.Move(-4, dernier);
    EXPECT_EQ(valeurLong(s, "Piece"), 3);
    EXPECT_EQ(valeurLong(s, "Ligne"), 1);
    EXPECT_EQ(s.AbsolutePosition(), 1);
}

TEST_F(DaoTest, LesSignetsMontentSurToutUnParcours)
{
    Database db = creeBase();
    Recordset t = db.OpenRecordset(QStringLiteral("Ecritures"));
    DBEngine().Workspaces(0).BeginTrans(); // one commit rather than 700
    for (int i = 1; i <= 700; ++i)
        ajoute(t, i, 1, QStringLiteral("%1").arg(1000 - i), 1, 0);
    DBEngine().Workspaces(0).CommitTrans();
    auto nombre = [](const QByteArray& b) {
        return static_cast<quint32>(static_cast<unsigned char>(b[0]))
            | static_cast<quint32>(static_cast<unsigned char>(b[1])) << 8
            | static_cast<quint32>(static_cast<unsigned char>(b[2])) << 16
            | static_cast<quint32>(static_cast<unsigned char>(b[3])) << 24;
    };
    for (int type : { dbOpenDynaset, dbOpenSnapshot }) {
        SCOPED_TRACE(type);
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Compte"), type);
        QByteArray precedent;
        int vus = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++vus) {
            const QByteArray b = rs.Bookmark();
            ASSERT_GE(b.size(), 4);
            if (!precedent.isEmpty()) {
                ASSERT_LT(nombre(precedent), nombre(b)) << vus;
            }
            precedent = b;
        }
        EXPECT_EQ(vus, 700);
    }
}

TEST_F(DaoTest, MorceauxDUnChampBinaire)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE Images (Id LONG, Image LONGBINARY, Note MEMO)"), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("Images"));
    rs.AddNew();
    rs(QStringLiteral("Id")) = 1;
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs(QStringLiteral("Image")).FieldSize(), 0); // Null
    EXPECT_TRUE(rs(QStringLiteral("Image")).GetChunk(0, 10).isEmpty());

    // After Edit, the first chunk replaces the value and the next ones add to it.
    rs.Edit();
    rs(QStringLiteral("Image")).AppendChunk(QByteArray("abc"));
    rs(QStringLiteral("Image")).AppendChunk(QByteArray("def"));
    rs.Update();
    rs.Edit();
    rs(QStringLiteral("Image")).AppendChunk(QByteArray("XY"));
    rs(QStringLiteral("Image")).AppendChunk(QByteArray("Z"));
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs(QStringLiteral("Image")).FieldSize(), 3);
    EXPECT_EQ(rs(QStringLiteral("Image")).GetChunk(0, 100), QByteArray("XYZ")); // past the end: the rest
    EXPECT_EQ(rs(QStringLiteral("Image")).GetChunk(2, 1), QByteArray("Z"));
    EXPECT_TRUE(rs(QStringLiteral("Image")).GetChunk(5, 1).isEmpty());

    // A memo takes its text in chunks too.
    rs.Edit();
    rs(QStringLiteral("Note")).AppendChunk(codepage::toCp1252(QStringLiteral("Débit ")));
    rs(QStringLiteral("Note")).AppendChunk(codepage::toCp1252(QStringLiteral("Crédit")));
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Note")).Value()), QStringLiteral("Débit Crédit"));
    EXPECT_EQ(rs(QStringLiteral("Note")).FieldSize(), 12);
    EXPECT_EQ(rs(QStringLiteral("Note")).GetChunk(1, 4), codepage::toCp1252(QStringLiteral("ébit")));
    EXPECT_JET(3020, rs(QStringLiteral("Image")).AppendChunk(QByteArray("x"))); // outside Edit
}

class ErreurTest : public ::testing::TestWithParam<int>
{
};

TEST_P(ErreurTest, ADesTexteFrancaisDeJet)
{
    const int n = GetParam();
    const QStringList args { QStringLiteral("Ecritures"), QStringLiteral("Admin"), QStringLiteral("POSTE2") };
    const QString texte = descriptionJet(n, args);
    EXPECT_FALSE(texte.isEmpty());
    EXPECT_NE(texte, vb::Erreur::descriptionStandard(n)) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QLatin1Char('|'))) << texte.toStdString();
    try {
        leveJet(n, args);
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), n);
        EXPECT_EQ(e.description(), texte);
    }
}

INSTANTIATE_TEST_SUITE_P(Numeros, ErreurTest,
    ::testing::Values(3000, 3003, 3009, 3010, 3011, 3012, 3019, 3020, 3021, 3022, 3024, 3027, 3034, 3044,
        3046, 3049, 3051, 3061, 3065, 3078, 3158, 3159, 3163, 3164, 3167, 3186, 3187, 3188, 3189, 3197, 3202,
        3204, 3211, 3212, 3218, 3251, 3260, 3261, 3262, 3263, 3265, 3270, 3301, 3314, 3315, 3343, 3356, 3367,
        3420, 3421, 3624),
    vztest::NomLisible());

TEST(ErreurVerrou, NommeLePosteQuiTientLeVerrouQuandIlEstConnu)
{
    for (int n : { 3186, 3187, 3189, 3212, 3260, 3261, 3262 })
        EXPECT_TRUE(
            descriptionJet(n, { QStringLiteral("T"), QStringLiteral("Admin"), QStringLiteral("POSTE2") })
                .contains(QStringLiteral("ordinateur 'POSTE2'"))
            || descriptionJet(n, { QStringLiteral("Admin"), QStringLiteral("POSTE2") })
                   .contains(QStringLiteral("ordinateur 'POSTE2'")))
            << n;
    EXPECT_TRUE(
        descriptionJet(3624, { QStringLiteral("POSTE2") }).contains(QStringLiteral("ordinateur 'POSTE2'")));
    // Holder unknown: no empty name for the access layer to read.
    EXPECT_FALSE(descriptionJet(3624).contains(QStringLiteral("''")));
}

TEST_F(DaoTest, CreateDatabaseAccepteLesChainesDeLangue)
{
    const QString langues[] = { QString::fromLatin1(dbLangGeneral),
        QStringLiteral(";LANGID=0x040C;CP=1252;COUNTRY=0"), QStringLiteral("dbLangGeneral"), QString() };
    int i = 0;
    for (const QString& langue : langues) {
        const QString nom = QStringLiteral("L%1.mdb").arg(i++);
        Database db = DBEngine().CreateDatabase(chemin(nom), langue);
        db.Execute(QStringLiteral("CREATE TABLE T (Nom TEXT(10))"), dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO T VALUES ('Éric')"), dbFailOnError);
        // The general order whatever the string: case and accents as Jet compares them.
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM T WHERE Nom = 'ERIC'"));
        EXPECT_EQ(valeurLong(rs, "N"), 0) << nom.toStdString();
        Recordset rs2 = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM T WHERE Nom = 'éRIC'"));
        EXPECT_EQ(valeurLong(rs2, "N"), 1) << nom.toStdString();
    }
}

TEST_F(DaoTest, RepareEtCompacteDemandentLeFichierLibre)
{
    Database db = creeBaseRemplie();
    EXPECT_JET(3356, DBEngine().RepairDatabase(chemin()));
    db.Close();
    DBEngine().RepairDatabase(chemin());
    db = DBEngine().OpenDatabase(chemin());
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 6);
    db.Close();
    QFile f(chemin(QStringLiteral("Jet.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'j'));
    f.close();
    EXPECT_JET(3343, DBEngine().RepairDatabase(chemin(QStringLiteral("Jet.mdb"))));
    EXPECT_JET(3024,
        DBEngine().CompactDatabase(chemin(QStringLiteral("Absent.mdb")), chemin(QStringLiteral("C.mdb"))));
    EXPECT_JET(3044, DBEngine().CompactDatabase(chemin(), chemin(QStringLiteral("Absent/C.mdb"))));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("C.mdb"))));
    DBEngine().CompactDatabase(chemin(), chemin(QStringLiteral("C.mdb")));
    EXPECT_EQ(QDir(m_dir.path()).entryList({ QStringLiteral("*compactage*") }), QStringList());
}

// Paths as the business code writes them: a drive letter, "\" and any case.
class CheminsWindowsTest : public DaoTest
{
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        win::definitRacineMachine(m_dir.filePath(QStringLiteral("machine")));
        QDir().mkpath(win::racineMachine() + QStringLiteral("/C/Qor/Données/SOC1"));
    }
    void TearDown() override
    {
        DaoTest::TearDown();
        win::definitRacineMachine(QString());
    }
    QString surDisque(const QString& nom) const
    {
        return win::racineMachine() + QStringLiteral("/C/Qor/Données/SOC1/") + nom;
    }
};

TEST_F(CheminsWindowsTest, LecteurBarresEtCasseDifferente)
{
    Database cree = DBEngine().CreateDatabase(QStringLiteral("C:\\Qor\\Données\\SOC1\\Vurezo.mdb"));
    cree.Execute(QStringLiteral("CREATE TABLE T (Code TEXT(3))"), dbFailOnError);
    cree.Execute(QStringLiteral("INSERT INTO T VALUES ('A')"), dbFailOnError);
    cree.Close();
    ASSERT_TRUE(QFile::exists(surDisque(QStringLiteral("Vurezo.mdb"))));

    Database db = DBEngine().OpenDatabase(QStringLiteral("c:\\QOR\\DONNÉES\\soc1\\VUREZO.MDB"));
    EXPECT_EQ(db.Name(), QStringLiteral("c:\\QOR\\DONNÉES\\soc1\\VUREZO.MDB")); // the name as given
    EXPECT_TRUE(db.tableDefs().contains(QStringLiteral("t")));
    EXPECT_JET(3051, DBEngine().OpenDatabase(QStringLiteral("C:\\qor\\données\\Soc1\\vurezo.mdb"), true));

    // The same file named in SQL.
    Database autre = DBEngine().CreateDatabase(QStringLiteral("C:\\Qor\\Données\\SOC1\\Autre.mdb"));
    Recordset rs = autre.OpenRecordset(
        QStringLiteral("SELECT Code FROM T IN 'C:\\QOR\\Données\\SOC1\\vurezo.mdb'"), dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Code")).Value()), QStringLiteral("A"));
    rs.Close();
    autre.Close();
    db.Close();

    DBEngine().CompactDatabase(QStringLiteral("c:\\qor\\données\\soc1\\vurezo.mdb"),
        QStringLiteral("C:\\Qor\\Données\\SOC1\\Compact.mdb"));
    EXPECT_TRUE(QFile::exists(surDisque(QStringLiteral("Compact.mdb"))));
    DBEngine().RepairDatabase(QStringLiteral("C:\\QOR\\DONNÉES\\SOC1\\COMPACT.MDB"));
    EXPECT_JET(3044, DBEngine().OpenDatabase(QStringLiteral("C:\\Qor\\Absent\\Vurezo.mdb")));
    EXPECT_JET(3024, DBEngine().OpenDatabase(QStringLiteral("C:\\Qor\\Données\\SOC1\\Absent.mdb")));
}

struct CasValeur
{
    const char* type; // in CREATE TABLE
    vb::Variant ecrite;
    vb::Kind genre; // what a read gives back
    const char* texte; // CStr of the read value; null: the value written
};

void PrintTo(const CasValeur& c, std::ostream* os)
{
    *os << c.type;
}

class ValeurTest : public DaoTest, public ::testing::WithParamInterface<CasValeur>
{
};

TEST_P(ValeurTest, RelueAvecLeGenreDuChamp)
{
    const CasValeur& c = GetParam();
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE T (V %1)").arg(QString::fromUtf8(c.type)), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("T"));
    rs.AddNew();
    rs(QStringLiteral("V")) = c.ecrite;
    rs.Update();
    db.Close();
    db = DBEngine().OpenDatabase(chemin());
    for (int type : { dbOpenTable, dbOpenDynaset, dbOpenSnapshot }) {
        Recordset lu = db.OpenRecordset(
            type == dbOpenTable ? QStringLiteral("T") : QStringLiteral("SELECT V FROM T"), type);
        lu.MoveFirst();
        const vb::Variant v = lu(QStringLiteral("V")).Value();
        EXPECT_EQ(v.kind(), c.genre) << type;
        if (!v.isNull()) {
            EXPECT_EQ(vb::CStr(v), c.texte ? QString::fromUtf8(c.texte) : vb::CStr(c.ecrite)) << type;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ValeurTest,
    ::testing::Values(CasValeur { "YESNO", vb::Variant(true), vb::Kind::Boolean, "Vrai" },
        CasValeur { "BYTE", vb::Variant(200), vb::Kind::Byte, "200" },
        CasValeur { "SHORT", vb::Variant(-32768), vb::Kind::Integer, "-32768" },
        CasValeur { "LONG", vb::Variant(2147483647), vb::Kind::Long, "2147483647" },
        CasValeur { "CURRENCY", vb::Variant::currency(1234.5678), vb::Kind::Currency, "1234,5678" },
        CasValeur { "SINGLE", vb::Variant(0.1f), vb::Kind::Single, "0,1" },
        CasValeur { "DOUBLE", vb::Variant(0.1), vb::Kind::Double, "0,1" },
        CasValeur { "DATETIME", vb::Variant(vb::DateVB(45322.75)), vb::Kind::Date, "31/01/2024 18:00:00" },
        CasValeur { "TEXT(10)", vb::Variant(QStringLiteral("Zoé")), vb::Kind::String, "Zoé" },
        CasValeur { "MEMO", vb::Variant(QString(300, u'm')), vb::Kind::String, nullptr },
        CasValeur { "DOUBLE", vb::Variant(vb::Null), vb::Kind::Null, nullptr }),
    vztest::NomLisible());

TEST_F(DaoTest, DynasetSurUneJointureModifieLeCoteDeLaTable)
{
    Database db = creeBaseRemplie();
    db.Execute(QStringLiteral("CREATE TABLE PlanCp (Compte TEXT(13), Intitule TEXT(30))"), dbFailOnError);
    db.Execute(QStringLiteral("INSERT INTO PlanCp VALUES ('411000', 'Clients')"), dbFailOnError);
    Recordset rs
        = db.OpenRecordset(QStringLiteral("SELECT Ecritures.Numero, Ecritures.Libelle, PlanCp.Intitule "
                                          "FROM Ecritures INNER JOIN PlanCp ON Ecritures.Compte = "
                                          "PlanCp.Compte"),
            dbOpenDynaset);
    ASSERT_TRUE(rs.Updatable());
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Intitule")).Value()), QStringLiteral("Clients"));
    rs.Edit();
    rs(QStringLiteral("Libelle")) = QStringLiteral("Réglé");
    rs.Update();
    Recordset lu = db.OpenRecordset(QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = 1"));
    EXPECT_EQ(vb::CStr(lu(QStringLiteral("Libelle")).Value()), QStringLiteral("Réglé"));
}

TEST_F(DaoTest, DrapeauxDesIndexRelusApresReouverture)
{
    Database db = creeBase();
    db.Execute(QStringLiteral("CREATE INDEX Lettre ON Ecritures (Lettre) WITH IGNORE NULL"), dbFailOnError);
    TableDef td = db.tableDefs()(QStringLiteral("Ecritures"));
    Index i = td.CreateIndex(QStringLiteral("Libelle"));
    i.setFields(QStringLiteral("Libelle"));
    i.setIgnoreNulls(true);
    i.setRequired(true);
    td.indexes().Append(i);
    db.Close();
    db = DBEngine().OpenDatabase(chemin());
    Indexes ix = db.tableDefs()(QStringLiteral("Ecritures")).indexes();
    EXPECT_TRUE(ix(QStringLiteral("lettre")).IgnoreNulls());
    EXPECT_TRUE(ix(QStringLiteral("Libelle")).IgnoreNulls());
    EXPECT_TRUE(ix(QStringLiteral("Libelle")).Required());
    EXPECT_FALSE(ix(QStringLiteral("Compte")).IgnoreNulls());
    EXPECT_TRUE(ix(QStringLiteral("Numero")).Primary());
}

TEST_F(DaoTest, SeekAvecUnMauvaisNombreDeClesOuUneMauvaiseComparaison)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("PieceLigne"));
    EXPECT_JET(3001, rs.Seek(QStringLiteral("="), 1, 1, 1)); // more keys than the index has fields
    EXPECT_JET(3001, rs.Seek(QStringLiteral("="), QList<vb::Variant> {}));
    EXPECT_JET(3001, rs.Seek(QStringLiteral("<>"), 1));
    rs.Seek(QStringLiteral("="), 1, 2);
    EXPECT_FALSE(rs.NoMatch());
}

TEST_F(DaoTest, MoveZeroRelitLEnregistrementCourant)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    Recordset rs = a.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("PieceLigne"));
    rs.Seek(QStringLiteral("="), 2, 1);
    ASSERT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("Éric"));
    b.Execute(
        QStringLiteral("UPDATE Ecritures SET Compte = 'Autre' WHERE Piece = 2 AND Ligne = 1"), dbFailOnError);
    rs.Move(0);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("Autre"));
    b.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 2 AND Ligne = 1"), dbFailOnError);
    EXPECT_JET(3167, rs.Move(0));
    rs.MoveNext();
    EXPECT_EQ(valeurLong(rs, "Ligne"), 2);
}

TEST_F(DaoTest, EtatsDEditionVerrouillageEtSignetsSelonLeType)
{
    Database db = creeBaseRemplie();
    Recordset opt
        = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures"), dbOpenDynaset, 0, dbOptimistic);
    EXPECT_FALSE(opt.LockEdits());
    Recordset pes = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable, 0, dbPessimistic);
    EXPECT_TRUE(pes.LockEdits());
    pes.MoveFirst();
    EXPECT_EQ(pes.EditMode(), dbEditNone);
    pes.Edit();
    EXPECT_EQ(pes.EditMode(), dbEditInProgress);
    pes.CancelUpdate();
    EXPECT_EQ(pes.EditMode(), dbEditNone);
    pes.AddNew();
    EXPECT_EQ(pes.EditMode(), dbEditAdd);
    pes.MoveLast(); // moving away drops the new record
    EXPECT_EQ(pes.EditMode(), dbEditNone);
    EXPECT_EQ(pes.RecordCount(), 6);

    EXPECT_TRUE(pes.Bookmarkable());
    EXPECT_TRUE(opt.Bookmarkable());
    EXPECT_FALSE(
        db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures"), dbOpenForwardOnly).Bookmarkable());

    // A clone of a table-type recordset takes the same bookmarks.
    pes.setIndex(QStringLiteral("PieceLigne"));
    pes.Seek(QStringLiteral("="), 3, 1);
    Recordset clone = pes.Clone();
    clone.setBookmark(pes.Bookmark());
    EXPECT_EQ(valeurLong(clone, "Piece"), 3);
    EXPECT_EQ(valeurLong(clone, "Ligne"), 1);
}

TEST_F(DaoTest, UnRetourArriereDefaitAussiLesDefinitionsEtLesLignesLues)
{
    Database db = creeBaseRemplie();
    Workspace ws = DBEngine().Workspaces(0);
    Recordset dyn
        = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenDynaset);
    ws.BeginTrans();
    TableDef td = db.CreateTableDef(QStringLiteral("Neuve"));
    td.fields().Append(td.CreateField(QStringLiteral("Code"), dbText, 5));
    db.tableDefs().Append(td);
    Field f = db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Debit"));
    f.properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dbText, QStringLiteral("Débit")));
    dyn.Edit();
    dyn(QStringLiteral("Libelle")) = QStringLiteral("annulé");
    dyn.Update();
    Recordset t = db.OpenRecordset(QStringLiteral("Ecritures"));
    t.AddNew();
    t(QStringLiteral("Piece")) = 9;
    t.Update();
    ws.Rollback();

    EXPECT_FALSE(db.tableDefs().contains(QStringLiteral("Neuve")));
    EXPECT_JET(3270,
        db.tableDefs()(QStringLiteral("Ecritures"))
            .fields()(QStringLiteral("Debit"))
            .properties()(QStringLiteral("NomClair")));
    dyn.MoveFirst();
    EXPECT_EQ(vb::CStr(dyn(QStringLiteral("Libelle")).Value()), QString());
    EXPECT_EQ(t.RecordCount(), 6);
    t.AddNew();
    t(QStringLiteral("Piece")) = 9;
    t.Update();
    t.setBookmark(t.LastModified());
    EXPECT_EQ(valeurLong(t, "Piece"), 9);
    db.Execute(QStringLiteral("CREATE TABLE Neuve (Code TEXT(5))"), dbFailOnError); // the name is free again
}

TEST_F(DaoTest, UneDefinitionChangeeParUnAutrePosteEstVue)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    EXPECT_EQ(a.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 9);
    b.Execute(QStringLiteral("CREATE TABLE Neuve (Code TEXT(5))"), dbFailOnError);
    b.Execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Note TEXT(10)"), dbFailOnError);
    b.Execute(QStringLiteral("UPDATE Ecritures SET Note = 'n' WHERE Numero = 1"), dbFailOnError);
    a.tableDefs().Refresh();
    EXPECT_TRUE(a.tableDefs().contains(QStringLiteral("Neuve")));
    EXPECT_EQ(a.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 10);
    Recordset rs
        = a.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Note")).Value()), QStringLiteral("n"));
    Recordset t = a.OpenRecordset(QStringLiteral("Ecritures"));
    t.MoveFirst();
    EXPECT_EQ(vb::CStr(t(QStringLiteral("Note")).Value()), QStringLiteral("n"));
    rs.Close();
    t.Close();

    // Without Refresh: the next statement sees the new design all the same.
    b.Execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Note2 TEXT(10)"), dbFailOnError);
    b.Execute(QStringLiteral("UPDATE Ecritures SET Note2 = 'm' WHERE Numero = 1"), dbFailOnError);
    Recordset rs2
        = a.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(rs2(QStringLiteral("Note2")).Value()), QStringLiteral("m"));
    Recordset t2 = a.OpenRecordset(QStringLiteral("Ecritures"));
    t2.MoveFirst();
    EXPECT_EQ(vb::CStr(t2(QStringLiteral("Note2")).Value()), QStringLiteral("m"));
}

TEST_F(DaoTest, UneTableCreeeApresUnChangementDUnAutrePosteLaisseVoirLesDeux)
{
    creeBaseRemplie().Close();
    Database a = DBEngine().OpenDatabase(chemin());
    Database b = DBEngine().CreateWorkspace(QStringLiteral("Autre")).OpenDatabase(chemin());
    EXPECT_EQ(a.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 9);
    b.Execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Note TEXT(10)"), dbFailOnError);
    b.Execute(QStringLiteral("CREATE TABLE DeLAutre (Code TEXT(5))"), dbFailOnError);

    // Then this connection creates a table with indexes: its design and the other's are both seen.
    TableDef td = a.CreateTableDef(QStringLiteral("Neuve"));
    td.fields().Append(td.CreateField(QStringLiteral("Code"), dbText, 5));
    td.fields().Append(td.CreateField(QStringLiteral("Nom"), dbText, 30));
    for (const char* n : { "Code", "Nom" }) {
        Index i = td.CreateIndex(QString::fromUtf8(n));
        i.setFields(QString::fromUtf8(n));
        td.indexes().Append(i);
    }
    a.tableDefs().Append(td);

    EXPECT_EQ(a.tableDefs()(QStringLiteral("Neuve")).indexes().Count(), 2);
    EXPECT_TRUE(a.tableDefs().contains(QStringLiteral("DeLAutre")));
    EXPECT_EQ(a.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 10);
    EXPECT_TRUE(b.tableDefs().contains(QStringLiteral("Neuve")));
    Recordset t = a.OpenRecordset(QStringLiteral("Neuve"));
    t.setIndex(QStringLiteral("Nom"));
    t.AddNew();
    t(QStringLiteral("Code")) = QStringLiteral("C1");
    t(QStringLiteral("Nom")) = QStringLiteral("Premier");
    t.Update();
    t.Seek(QStringLiteral("="), QStringLiteral("Premier"));
    EXPECT_FALSE(t.NoMatch());
}

TEST_F(DaoTest, SeekSurUnIndexDeSeptChamps)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(
        QStringLiteral("CREATE TABLE Cumuls (Exercice SHORT, Journal TEXT(3), Mois BYTE, Compte TEXT(13), "
                       "Devise TEXT(3), Sens SHORT, Jour DATETIME, Montant CURRENCY)"),
        dbFailOnError);
    db.Execute(
        QStringLiteral("CREATE UNIQUE INDEX Cle ON Cumuls (Exercice, Journal, Mois, Compte, Devise, Sens, "
                       "Jour DESC)"),
        dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("Cumuls"));
    int n = 0;
    for (const char* journal : { "ACH", "VTE" })
        for (int mois = 1; mois <= 2; ++mois)
            for (int jour = 1; jour <= 3; ++jour) {
                rs.AddNew();
                rs(QStringLiteral("Exercice")) = static_cast<short>(2024);
                rs(QStringLiteral("Journal")) = QString::fromUtf8(journal);
                rs(QStringLiteral("Mois")) = mois;
                rs(QStringLiteral("Compte")) = QStringLiteral("411000");
                rs(QStringLiteral("Devise")) = QStringLiteral("EUR");
                rs(QStringLiteral("Sens")) = static_cast<short>(1);
                rs(QStringLiteral("Jour")) = vb::Variant(vb::DateSerial(2024, mois, jour));
                rs(QStringLiteral("Montant")) = vb::Variant::currency(++n);
                rs.Update();
            }
    rs.setIndex(QStringLiteral("cle"));
    auto montant = [&] { return vb::CDbl(rs(QStringLiteral("Montant")).Value()); };
    rs.Seek(QStringLiteral("="), 2024, QStringLiteral("vte"), 2, QStringLiteral("411000"),
        QStringLiteral("eur"), 1, vb::Variant(vb::DateSerial(2024, 2, 2)));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(montant(), 11);
    // A partial key: the first match in the index's order, the latest day first.
    rs.Seek(
        QStringLiteral("="), 2024, QStringLiteral("ACH"), 2, QStringLiteral("411000"), QStringLiteral("EUR"));
    EXPECT_EQ(montant(), 6);
    rs.Seek(QStringLiteral(">"), 2024, QStringLiteral("ACH"), 2, QStringLiteral("411000"),
        QStringLiteral("EUR"), 1, vb::Variant(vb::DateSerial(2024, 2, 2)));
    EXPECT_EQ(montant(), 4);
    rs.Seek(QStringLiteral("<="), 2024, QStringLiteral("VTE"), 1);
    EXPECT_EQ(montant(), 7);
    rs.Seek(QStringLiteral("="), 2024, QStringLiteral("VTE"), 3);
    EXPECT_TRUE(rs.NoMatch());
}
