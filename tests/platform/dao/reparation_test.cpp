// The repair of a database: a sound one is only read; an index that no longer matches its table,
// as a crash or a changed sort order leaves it, is rebuilt; a damage no rebuild mends is refused.

#include "fixture.h"

#include "platform/jetsql/jetsql.h"

#include <QFile>
#include <sqlite3.h>

using namespace dao;

namespace {

// What SQLite alone says of the file, with the engine's sort order and functions.
QStringList integriteSqlite(const QString& fichier)
{
    QStringList lignes;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        jetsql::registerFunctions(db);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                lignes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return lignes;
}

// Rewrites the design SQLite keeps of the file, its pages left as they are.
void reecritSchema(const QString& fichier, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(fichier).constData(), &db), SQLITE_OK);
    char* erreur = nullptr;
    const int rc = sqlite3_exec(db, QByteArray(QByteArray("PRAGMA writable_schema=ON;") + sql).constData(), nullptr, nullptr, &erreur);
    EXPECT_EQ(rc, SQLITE_OK) << (erreur ? erreur : "");
    sqlite3_free(erreur);
    sqlite3_close(db);
}

QByteArray octetsDuFichier(const QString& fichier)
{
    QFile f(fichier);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct IndexAbime
{
    const char* nom;
    const char* sql;
    friend void PrintTo(const IndexAbime& i, std::ostream* os) { *os << i.nom; }
};

} // namespace

class ReparationIndex : public DaoTest, public ::testing::WithParamInterface<IndexAbime>
{
};

// Each damage here passes SQLite's quick check and fails its full one.
TEST_P(ReparationIndex, EstReconstruitEtLaBaseRedevientIntegre)
{
    creeBaseRemplie().Close();
    reecritSchema(chemin(), GetParam().sql);
    ASSERT_NE(integriteSqlite(chemin()), QStringList { QStringLiteral("ok") });
    DBEngine().RepairDatabase(chemin());
    EXPECT_EQ(integriteSqlite(chemin()), QStringList { QStringLiteral("ok") });
    Database db = DBEngine().OpenDatabase(chemin());
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(Dommages, ReparationIndex,
    ::testing::Values(
        // The entries of another field.
        IndexAbime { "EntreesDUnAutreChamp",
            "UPDATE sqlite_master SET sql = replace(sql, '(\"Compte\")', '(\"Libelle\")') WHERE name = 'Ecritures_Compte'" },
        // The same entries in the order of another collation, as a changed sort order leaves them.
        IndexAbime { "EntreesDansUnAutreOrdre",
            "UPDATE sqlite_master SET sql = replace(sql, '(\"Compte\")', '(\"Compte\" COLLATE BINARY)') WHERE name = "
            "'Ecritures_Compte'" },
        // A descending index read as ascending.
        IndexAbime { "SensInverse",
            "UPDATE sqlite_master SET sql = replace(sql, '\"Compte\" DESC', '\"Compte\"') WHERE name = 'Ecritures_CompteDesc'" },
        // Two indexes of the table that swapped their pages.
        IndexAbime { "PagesEchangees",
            "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master WHERE name IN ('Ecritures_Compte', "
            "'Ecritures_PieceLigne')) - rootpage WHERE name IN ('Ecritures_Compte', 'Ecritures_PieceLigne')" }),
    [](const ::testing::TestParamInfo<IndexAbime>& i) { return std::string(i.param.nom); });

TEST_F(DaoTest, ReparationRefuseUnIndexUniqueQueDesDoublonsEmpechent)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    ajoute(rs, 4, 1, QStringLiteral("411000"), 1, 0);
    rs.Close();
    db.Close();
    reecritSchema(chemin(), "UPDATE sqlite_master SET sql = replace(sql, 'CREATE INDEX', 'CREATE UNIQUE INDEX') WHERE name = 'Ecritures_Compte'");
    EXPECT_JET(3022, DBEngine().RepairDatabase(chemin()));
}

namespace {

// The page and page size of a table of the closed file.
void pageDeTable(const QString& fichier, const char* table, int& page, int& taillePage)
{
    sqlite3* brut = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(fichier).constData(), &brut), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(brut, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    page = sqlite3_column_int(s, 0);
    taillePage = sqlite3_column_int(s, 1);
    sqlite3_finalize(s);
    sqlite3_close(brut);
}

} // namespace

TEST_F(DaoTest, ReparationRefuseUneTableEndommagee)
{
    creeBaseRemplie().Close();
    int page = 0, taillePage = 0;
    pageDeTable(chemin(), "Ecritures", page, taillePage);
    QFile f(chemin());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(qint64(page - 1) * taillePage + 8);
    f.write(QByteArray(64, '\xA5'));
    f.close();
    EXPECT_JET(3049, DBEngine().RepairDatabase(chemin()));
}

TEST_F(DaoTest, ReparationDUneBaseSaineLaLitSansLEcrire)
{
    Database db = creeBaseRemplie();
    TableDef td = db.tableDefs()(QStringLiteral("Ecritures"));
    // Amounts whole and not: stored as integers and as reals alike.
    Index i = td.CreateIndex(QStringLiteral("MontantsDesc"));
    i.setFields(QStringLiteral("-Debit;+Credit"));
    td.indexes().Append(i);
    db.Close();
    const QByteArray avant = octetsDuFichier(chemin());
    DBEngine().RepairDatabase(chemin());
    EXPECT_TRUE(octetsDuFichier(chemin()) == avant);
}
