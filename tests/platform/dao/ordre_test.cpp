// A table's fields put in another order: SQLite keeps columns where they were created, so the
// table is made again; its rows, row ids, indexes, counter and properties must all come over, and
// a rebuild that fails on the way must leave the table as it was.

#include "fixture.h"

#include "platform/jetsql/jetsql.h"

#include <QFile>
#include <sqlite3.h>

using namespace dao;

namespace {

// The columns as SQLite itself lays them out in the closed file.
QStringList colonnesSqlite(const QString& fichier, const char* table)
{
    QStringList noms;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fichier).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW)
                noms << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return noms;
}

// Runs SQL on the closed file behind the engine's back, with its sort order and functions.
void brut(const QString& fichier, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(fichier).constData(), &db), SQLITE_OK);
    jetsql::registerFunctions(db);
    char* erreur = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &erreur), SQLITE_OK) << (erreur ? erreur : "");
    sqlite3_free(erreur);
    sqlite3_close(db);
}

QStringList nomsChamps(const TableDef& t)
{
    QStringList noms;
    for (int i = 0; i < t.fields().Count(); ++i)
        noms << t.fields()(i).Name();
    return noms;
}

// Every row, field by field, by name: the same whatever the columns' order.
QStringList lignes(Database& db)
{
    QStringList texte;
    Recordset rs
        = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList ligne;
        for (const char* nom : { "Numero", "Piece", "Ligne", "Compte", "Libelle", "Debit", "Credit",
                 "DateEcr", "Lettre", "Journal" }) {
            const vb::Variant v = rs(QString::fromLatin1(nom)).Value();
            ligne << QString::fromLatin1(nom) + u'=' + (v.isNull() ? QStringLiteral("Null") : vb::CStr(v));
        }
        texte << ligne.join(u' ');
    }
    rs.Close();
    return texte;
}

QStringList index(const TableDef& t)
{
    QStringList texte;
    for (int i = 0; i < t.indexes().Count(); ++i) {
        const Index x = t.indexes()(i);
        QStringList champs;
        for (int k = 0; k < x.fields().Count(); ++k)
            champs << ((x.fields()(k).Attributes() & dbDescending) ? u'-' : u'+') + x.fields()(k).Name();
        texte << QStringLiteral("%1 %2 p%3 u%4")
                     .arg(x.Name(), champs.join(u';'))
                     .arg(x.Primary())
                     .arg(x.Unique());
    }
    return texte;
}

const QStringList kOrdreVoulu { QStringLiteral("Numero"), QStringLiteral("Journal"), QStringLiteral("Piece"),
    QStringLiteral("Ligne"), QStringLiteral("Compte"), QStringLiteral("Libelle"), QStringLiteral("Debit"),
    QStringLiteral("Credit"), QStringLiteral("DateEcr"), QStringLiteral("Lettre") };

} // namespace

class OrdreDesChamps : public DaoTest
{
protected:
    // The filled table, then "Journal" added at its end: required without a default (so left
    // open to Null by SQLite, as the rows that predate it hold), described, set on one row.
    Database baseAvecJournal()
    {
        Database db = creeBaseRemplie();
        TableDef t = db.tableDefs()(QStringLiteral("Ecritures"));
        Field j = t.CreateField(QStringLiteral("Journal"), dbText, 3);
        j.setRequired(true);
        t.fields().Append(j);
        const Field ajoute = t.fields()(QStringLiteral("Journal"));
        ajoute.properties().Append(ajoute.CreateProperty(
            QStringLiteral("NomClair"), dbText, vb::Variant(QStringLiteral("Journal"))));
        db.Execute(QStringLiteral("UPDATE Ecritures SET Journal = 'VT' WHERE Piece = 1 AND Ligne = 2"));
        // The highest number deleted: the counter must still not give it again.
        db.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = 6"));
        return db;
    }
};

TEST_F(OrdreDesChamps, UnChampAjouteEnFinVientASaPlaceAvecSesLignesSesIndexEtSonCompteur)
{
    Database db = baseAvecJournal();
    const QStringList avant = lignes(db), indexAvant = index(db.tableDefs()(QStringLiteral("Ecritures")));
    ASSERT_EQ(avant.size(), 5);
    db.tableDefs()(QStringLiteral("Ecritures")).OrdonneChamps(kOrdreVoulu);

    const TableDef t = db.tableDefs()(QStringLiteral("Ecritures"));
    EXPECT_EQ(nomsChamps(t), kOrdreVoulu);
    EXPECT_EQ(t.fields()(QStringLiteral("Journal")).OrdinalPosition(), 1);
    EXPECT_TRUE(t.fields()(QStringLiteral("Journal")).Required());
    EXPECT_EQ(
        vb::CStr(t.fields()(QStringLiteral("Journal")).properties()(QStringLiteral("NomClair")).Value()),
        QStringLiteral("Journal"));
    Recordset tout = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures"), dbOpenSnapshot);
    EXPECT_EQ(tout.fields()(1).Name(), QStringLiteral("Journal"));
    tout.Close();
    EXPECT_EQ(lignes(db), avant);
    EXPECT_EQ(index(t), indexAvant);
    // The unique index still refuses a second line 1 of voucher 1, and the counter goes on.
    EXPECT_JET(3022,
        db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal) VALUES (1, 1, 'AC')"),
            dbFailOnError));
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    rs.AddNew();
    rs("Piece") = 4;
    rs("Ligne") = static_cast<short>(1);
    rs("Journal") = QStringLiteral("AC");
    const vb::Variant numero = rs("Numero").Value();
    rs.Update();
    rs.Close();
    EXPECT_EQ(vb::CLng(numero), 7);
    db.Close();

    EXPECT_EQ(colonnesSqlite(chemin(), "Ecritures"), kOrdreVoulu);
    // Another connection sees the same design and rows.
    Database autre = DBEngine().OpenDatabase(chemin());
    EXPECT_EQ(nomsChamps(autre.tableDefs()(QStringLiteral("Ecritures"))), kOrdreVoulu);
    EXPECT_EQ(lignes(autre).mid(0, 5), avant);
    EXPECT_FALSE(autre.tableDefs().contains(QStringLiteral("MSysVzOrdre_Ecritures")));
    autre.Close();
}

TEST_F(OrdreDesChamps, UneReconstructionQuiEchoueEnRouteLaisseLaTableCommeElleEtait)
{
    baseAvecJournal().Close();
    // The unique index gone from the file behind the engine, and a duplicate written: the rows
    // copy, but the index cannot be made again on the new table.
    brut(chemin(),
        "DROP INDEX Ecritures_PieceLigne; INSERT INTO Ecritures (Piece, Ligne, Compte) VALUES (1, 1, "
        "'double')");
    const QStringList colonnesAvant = colonnesSqlite(chemin(), "Ecritures");
    Database db = DBEngine().OpenDatabase(chemin());
    const QStringList avant = lignes(db),
                      champsAvant = nomsChamps(db.tableDefs()(QStringLiteral("Ecritures")));
    ASSERT_EQ(avant.size(), 6);
    EXPECT_JET(3022, db.tableDefs()(QStringLiteral("Ecritures")).OrdonneChamps(kOrdreVoulu));

    EXPECT_EQ(nomsChamps(db.tableDefs()(QStringLiteral("Ecritures"))), champsAvant);
    EXPECT_EQ(lignes(db), avant);
    EXPECT_FALSE(db.tableDefs().contains(QStringLiteral("MSysVzOrdre_Ecritures")));
    // The connection goes on writing as before.
    db.Execute(QStringLiteral("UPDATE Ecritures SET Journal = 'OD' WHERE Compte = 'double'"), dbFailOnError);
    db.Close();
    EXPECT_EQ(colonnesSqlite(chemin(), "Ecritures"), colonnesAvant);
    Database autre = DBEngine().OpenDatabase(chemin());
    EXPECT_EQ(nomsChamps(autre.tableDefs()(QStringLiteral("Ecritures"))), champsAvant);
    EXPECT_EQ(lignes(autre).size(), 6);
    autre.Close();
}

TEST_F(OrdreDesChamps, UneListeQuiNeNommePasChaqueChampUneFoisEstRefusee)
{
    Database db = baseAvecJournal();
    const TableDef t = db.tableDefs()(QStringLiteral("Ecritures"));
    struct Cas
    {
        const char* nom;
        QStringList liste;
        int erreur;
    };
    QStringList double_ = kOrdreVoulu;
    double_[2] = QStringLiteral("journal");
    QStringList inconnu = kOrdreVoulu;
    inconnu[2] = QStringLiteral("Pieces");
    const Cas cas[] = {
        { "un champ oublié", kOrdreVoulu.mid(1), 3265 },
        { "un champ nommé deux fois", double_, 3191 },
        { "un champ que la table n'a pas", inconnu, 3265 },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_JET(c.erreur, t.OrdonneChamps(c.liste));
    }
    const QStringList ordre = nomsChamps(db.tableDefs()(QStringLiteral("Ecritures")));
    EXPECT_EQ(ordre.last(), QStringLiteral("Journal"));
    db.Close();
}
