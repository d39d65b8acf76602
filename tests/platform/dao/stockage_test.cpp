// Files, metadata and definitions: what is created reads back, after reopening too.

#include "fixture.h"

#include "platform/vb/dates.h"

#include <QFile>
#include <functional>

using namespace dao;

namespace {

QString cstr(const vb::Variant& v)
{
    return vb::CStr(v);
}

} // namespace

// A table is declared with one field per type, then read back through a second Database after a
// close, so what is compared comes from the file and not from the objects that wrote it. The row
// inserted at the end sets L alone, which leaves T and Dt to their defaults.
TEST_F(DaoTest, CreeEtRouvreAvecLesTypesTaillesEtAttributsDeJet)
{
    Database db = DBEngine().CreateDatabase(chemin(), QString::fromLatin1(dbLangGeneral));
    TableDef td = db.CreateTableDef(QStringLiteral("Types"));
    // The row order matters: the check after reopening compares field i with champs[i]. A size of
    // 0 leaves the size to the type, so L is created with 0 and reads back as 4, while T keeps its
    // 13.
    const struct
    {
        const char* nom;
        int type;
        int taille;
    } champs[] = { { "B", dbBoolean, 0 }, { "O", dbByte, 0 }, { "I", dbInteger, 0 }, { "L", dbLong, 0 },
        { "C", dbCurrency, 0 }, { "S", dbSingle, 0 }, { "D", dbDouble, 0 }, { "Dt", dbDate, 0 },
        { "T", dbText, 13 }, { "Bin", dbLongBinary, 0 }, { "M", dbMemo, 0 }, { "G", dbGUID, 0 } };
    for (const auto& c : champs)
        td.fields().Append(td.CreateField(QString::fromUtf8(c.nom), c.type, c.taille));
    // T is changed after its append to td but before td joins the database. The handle must
    // therefore act on td's own field, or Required and the default would be missing after
    // reopening.
    Field t = td.fields()(QStringLiteral("T"));
    t.setRequired(true);
    t.setAllowZeroLength(true);
    // A default is an expression, not a value: these two quote characters are the literal for an
    // empty string. Setting an empty QString would not say the same thing.
    t.setDefaultValue(QStringLiteral("\"\""));
    // Jet date literals put the month first, so this is 31 December 2008 at 10:30.
    td.fields()(QStringLiteral("Dt")).setDefaultValue(QStringLiteral("#12/31/2008 10:30:00#"));
    db.tableDefs().Append(td);
    db.Close();

    db = DBEngine().OpenDatabase(chemin());
    TableDef lu = db.tableDefs()(QStringLiteral("TYPES"));
    // This one is an ASSERT because the loop below goes through twelve positions; with fewer
    // fields it would ask for absent ones.
    ASSERT_EQ(lu.fields().Count(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(lu.fields()(i).Name(), QString::fromUtf8(champs[i].nom));
        EXPECT_EQ(lu.fields()(i).Type(), champs[i].type) << champs[i].nom;
    }
    EXPECT_EQ(lu.fields()(QStringLiteral("t")).Size(), 13);
    EXPECT_EQ(lu.fields()(QStringLiteral("L")).Size(), 4);
    EXPECT_TRUE(lu.fields()(QStringLiteral("T")).Required());
    EXPECT_TRUE(lu.fields()(QStringLiteral("T")).AllowZeroLength());
    EXPECT_EQ(lu.fields()(QStringLiteral("T")).DefaultValue(), QStringLiteral("\"\""));

    // The defaults apply to rows added by the object model and by SQL alike.
    db.Execute(QStringLiteral("INSERT INTO Types (L) VALUES (1)"), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Types"), dbOpenSnapshot);
    // The kind is checked before the text, to tell an empty string from Null. T is also required,
    // so the insert above relies on this default.
    EXPECT_EQ(rs(QStringLiteral("T")).Value().kind(), vb::Kind::String);
    EXPECT_EQ(cstr(rs(QStringLiteral("T")).Value()), QString());
    EXPECT_EQ(rs(QStringLiteral("Dt")).Value().kind(), vb::Kind::Date);
    // The day is the whole part of the serial and the time its fraction: 10:30 is 10.5 hours, and
    // 10.5 / 24 = 0.4375.
    EXPECT_DOUBLE_EQ(
        rs(QStringLiteral("Dt")).Value().reelBrut(), vb::DateSerial(2008, 12, 31).serie + 10.5 / 24);
    EXPECT_EQ(rs(QStringLiteral("L")).Value().kind(), vb::Kind::Long);
}

TEST_F(DaoTest, ValeursRelues)
{
    creeBase();
    Database db = DBEngine().OpenDatabase(chemin());
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    // The assignments below fill a pending row, which joins the table at Update.
    rs.AddNew();
    rs(QStringLiteral("Piece")) = 7;
    rs(QStringLiteral("Lettre")) = true;
    rs(QStringLiteral("Debit")) = 0.1;
    rs(QStringLiteral("DateEcr")) = vb::Variant(vb::DateSerial(2008, 2, 29));
    rs(QStringLiteral("Compte")) = QStringLiteral("411Zoé");
    rs.Update();
    // In DAO, Update after AddNew does not make the new row current. The table was empty before,
    // so MoveFirst lands on the row just written.
    rs.MoveFirst();
    EXPECT_EQ(rs(QStringLiteral("Lettre")).Value().kind(), vb::Kind::Boolean);
    EXPECT_EQ(rs(QStringLiteral("Lettre")).Value().entierBrut(), -1);
    // The comparison is exact on purpose. Debit is a double, and 0.1 must come back as the same
    // double; a detour through Single or a shortened text would show here.
    EXPECT_EQ(vb::CDbl(rs(QStringLiteral("Debit")).Value()), 0.1);
    EXPECT_EQ(rs(QStringLiteral("DateEcr")).Value().reelBrut(), vb::DateSerial(2008, 2, 29).serie);
    EXPECT_EQ(cstr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("411Zoé"));
    // Credit was never assigned and reads as Null, not as zero.
    EXPECT_TRUE(rs(QStringLiteral("Credit")).Value().isNull());
    // Stored as Jet stores them, for SQL and outside readers: True is -1, a date its serial.
    Recordset brut = db.OpenRecordset(
        QStringLiteral("SELECT Lettre * 1 AS L, DateEcr * 1 AS D FROM Ecritures"), dbOpenSnapshot);
    // Multiplying by 1 makes the column a computed one, so the raw number shows instead of a
    // Boolean or a Date converted from the field's type.
    EXPECT_EQ(vb::CLng(brut(QStringLiteral("L")).Value()), -1);
    EXPECT_EQ(vb::CDbl(brut(QStringLiteral("D")).Value()), vb::DateSerial(2008, 2, 29).serie);
}

TEST_F(DaoTest, ValeurTropLongueOuDeMauvaisType)
{
    Database db = creeBase();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.AddNew();
    // Fourteen characters are more than Compte holds. The error comes at the assignment itself, as
    // does the one for a text that is no number, without waiting for Update.
    EXPECT_JET(3163, rs(QStringLiteral("Compte")) = QStringLiteral("12345678901234"));
    EXPECT_JET(3421, rs(QStringLiteral("Debit")) = QStringLiteral("abc"));
    rs(QStringLiteral("Piece")) = QStringLiteral("12"); // a number in text converts
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Piece")).Value()), 12);
    // The pending row is dropped, so none of these trial values reaches the table.
    rs.CancelUpdate();
}

TEST_F(DaoTest, FichierQuiNEstPasUneBaseRefuseSansEtreTouche)
{
    QFile f(chemin(QStringLiteral("Jet.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end: 4 bytes plus the 15 of "Standard Jet DB" make 19.
    const QByteArray contenu = QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2000, 'x');
    f.write(contenu);
    f.close();
    EXPECT_JET(3343, DBEngine().OpenDatabase(chemin(QStringLiteral("Jet.mdb"))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), contenu);
}

// A file that starts as a database but is damaged further on fails at its first read: the
// message names the file, the failed open leaves no lock file beside it, and the file itself
// byte for byte as it was (its journal mode above all).
TEST_F(DaoTest, UneBaseEndommageeEstRefuseeEnLaNommantSansLaisserDeVerrou)
{
    // The content is a function, not a byte array, so each damaged file is built when its turn
    // comes in the loop.
    struct Cas
    {
        const char* nom;
        std::function<QByteArray()> contenu;
    };
    // Gives the bytes of a freshly made database. The model is removed first because two cases
    // call this and creating over an existing file is refused. It is closed before being read, so
    // that its content is in the file. The check inside is an EXPECT, since ASSERT returns without
    // a value and cannot stand in a lambda that returns one.
    const auto baseValide = [this] {
        QFile::remove(chemin(QStringLiteral("Modele.mdb")));
        creeBase(QStringLiteral("Modele.mdb")).Close();
        QFile m(chemin(QStringLiteral("Modele.mdb")));
        EXPECT_TRUE(m.open(QIODevice::ReadOnly));
        return m.readAll();
    };
    const Cas cas[] = {
        { "EnTeteSeul",
            []() -> QByteArray { return QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x'); } },
        { "PagesEcrasees",
            [&] {
                // The 100 bytes of the SQLite header stay valid and all that follows is
                // overwritten. The pattern varies with the position: at i = 100, 700 is 0x2BC, and
                // its low byte 0xBC xor 0xA5 gives 0x19.
                QByteArray b = baseValide();
                for (qsizetype i = 100; i < b.size(); ++i)
                    b[i] = char(0xA5 ^ (i * 7));
                return b;
            } },
        { "PremierePageIntacteLesAutresEcrasees",
            [&] {
                QByteArray b = baseValide();
                // SQLite keeps the page size in bytes 16 and 17, high byte first: 0x10 0x00 reads
                // as 4096. The casts to quint8 keep a byte above 0x7F from turning negative where
                // char is signed.
                const int page = (quint8(b[16]) << 8) | quint8(b[17]);
                // Offset `page` is where the second page starts, so the first one, with the header
                // and the root of the schema, stays whole and the damage lies beyond it.
                for (qsizetype i = page; i < b.size(); ++i)
                    b[i] = char(0x5A ^ (i * 13));
                return b;
            } },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = chemin(QStringLiteral("Abimee.mdb"));
        QFile f(nom);
        // The cases share one file name, and Truncate clears what the previous case left. A case
        // that needs a valid database builds it under another name, so it does not disturb this
        // open file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray avant = c.contenu();
        f.write(avant);
        f.close();
        // The exception is caught by hand because two error numbers are accepted, depending on
        // where the damage is met, and the message is checked too.
        try {
            DBEngine().OpenDatabase(nom);
            // ADD_FAILURE notes the failure and goes on, so the checks on the lock and on the
            // bytes still run.
            ADD_FAILURE() << "ouverte";
        } catch (const vb::Erreur& e) {
            EXPECT_TRUE(e.numero() == 3343 || e.numero() == 3049) << e.numero();
            EXPECT_TRUE(e.description().contains(nom)) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("Abimee.ldb"))));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray apres = f.readAll();
        f.close();
        EXPECT_EQ(apres.size(), avant.size());
        // The header is compared apart, in hex, so that a changed byte can be read in the report.
        // The whole content is compared through EXPECT_TRUE below, which avoids printing thousands
        // of bytes on a mismatch.
        EXPECT_EQ(apres.left(100).toHex(' '), avant.left(100).toHex(' ')) << "the header, journal mode included";
        EXPECT_TRUE(apres == avant) << "the refused file is left as it was";
    }
}

// A lock file that was there before the failed open stays: others may be using it.
TEST_F(DaoTest, UnVerrouDejaPresentResteApresUneOuvertureRatee)
{
    QFile f(chemin(QStringLiteral("Abimee.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x'));
    f.close();
    // The lock is an empty file that the test makes itself. The engine must tell a lock it found
    // from one it created, and remove only the latter.
    QFile verrou(chemin(QStringLiteral("Abimee.ldb")));
    ASSERT_TRUE(verrou.open(QIODevice::WriteOnly));
    verrou.close();
    EXPECT_THROW(DBEngine().OpenDatabase(chemin(QStringLiteral("Abimee.mdb"))), vb::Erreur);
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("Abimee.ldb"))));
}

TEST_F(DaoTest, ErreursDOuverture)
{
    // A missing file in an existing folder and a missing folder give different errors, 3024 and
    // 3044. Creating over an existing database gives 3204.
    EXPECT_JET(3024, DBEngine().OpenDatabase(chemin(QStringLiteral("Absent.mdb"))));
    EXPECT_JET(3044, DBEngine().OpenDatabase(chemin(QStringLiteral("Absent/Vurezo.mdb"))));
    creeBase();
    EXPECT_JET(3204, DBEngine().CreateDatabase(chemin()));
}

TEST_F(DaoTest, CheminsWindowsEtCasseDifferente)
{
    creeBase(QStringLiteral("Compta.MDB"));
    QString windows = chemin(QStringLiteral("compta.mdb")).toUpper();
    windows.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Only the file name's case differs on disk here; the folders' case is kept.
    QString p = chemin(QStringLiteral("compta.mdb"));
    // The path now has backslashes and a lowercase name, while the file was created as Compta.MDB.
    // Opening must resolve both differences, even on a file system that is sensitive to case.
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    Database db = DBEngine().OpenDatabase(p);
    EXPECT_TRUE(db.tableDefs().contains(QStringLiteral("ecritures")));
}

TEST_F(DaoTest, IndexNomsParTableEtDrapeaux)
{
    Database db = creeBase();
    // Another table with an index of the same Jet name.
    db.Execute(QStringLiteral("CREATE TABLE Autre (Code TEXT(10), Compte TEXT(13))"), dbFailOnError);
    // Jet index names are unique per table, SQLite's across the whole database. The engine stores
    // the other one as Ecritures_Compte, as the repair tests show, so both tables can own a
    // Compte.
    db.Execute(QStringLiteral("CREATE UNIQUE INDEX Compte ON Autre (Compte)"), dbFailOnError);
    db.Close();
    db = DBEngine().OpenDatabase(chemin());
    Indexes ix = db.tableDefs()(QStringLiteral("Ecritures")).indexes();
    ASSERT_EQ(ix.Count(), 4);
    EXPECT_TRUE(ix(QStringLiteral("numero")).Primary());
    EXPECT_TRUE(ix(QStringLiteral("PIECELIGNE")).Unique());
    EXPECT_FALSE(ix(QStringLiteral("PieceLigne")).Primary());
    EXPECT_FALSE(ix(QStringLiteral("Compte")).Unique());
    EXPECT_EQ(ix(QStringLiteral("PieceLigne")).fields().Count(), 2);
    // Positions count from 0, so 1 is the second field of the index. Their order counts, as Seek
    // takes its keys in that order.
    EXPECT_EQ(ix(QStringLiteral("PieceLigne")).fields()(1).Name(), QStringLiteral("Ligne"));
    // Attributes is a set of bits, hence the mask before the comparison.
    EXPECT_EQ(ix(QStringLiteral("CompteDesc")).fields()(0).Attributes() & dbDescending, dbDescending);
    EXPECT_TRUE(db.tableDefs()(QStringLiteral("Autre")).indexes()(QStringLiteral("compte")).Unique());
    EXPECT_JET(3265, ix(QStringLiteral("Absent")));

    // Dropping by name and table must take away the index of Autre alone; its namesake on
    // Ecritures is checked just after.
    db.Execute(QStringLiteral("DROP INDEX Compte ON Autre"), dbFailOnError);
    EXPECT_FALSE(db.tableDefs()(QStringLiteral("Autre")).indexes().contains(QStringLiteral("Compte")));
    EXPECT_TRUE(db.tableDefs()(QStringLiteral("Ecritures")).indexes().contains(QStringLiteral("Compte")));
    db.tableDefs()(QStringLiteral("Ecritures")).indexes().Delete(QStringLiteral("CompteDesc"));
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).indexes().Count(), 3);
}

TEST_F(DaoTest, ProprietesPersonnaliseesAvecLeurType)
{
    Database db = creeBase();
    TableDef td = db.tableDefs()(QStringLiteral("Ecritures"));
    Field f = td.fields()(QStringLiteral("Debit"));
    EXPECT_JET(3270, f.properties()(QStringLiteral("NomClair")));
    // CreateProperty only builds the property; it belongs to the field once appended. Before that,
    // asking for it gives 3270.
    f.properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dbText, QStringLiteral("Débit")));
    f.properties().Append(f.CreateProperty(QStringLiteral("Monetaire"), dbBoolean, true));
    f.properties().Append(f.CreateProperty(QStringLiteral("Priorite"), dbInteger, 5));
    td.properties().Append(td.CreateProperty(QStringLiteral("Supplement"), dbBoolean, true));
    // The property is made by the table but appended to an index: the collection that receives it
    // decides its owner.
    td.indexes()(QStringLiteral("Compte"))
        .properties()
        .Append(td.CreateProperty(QStringLiteral("Supplement"), dbBoolean, true));
    db.properties().Append(
        db.CreateProperty(QStringLiteral("VersionStructure"), dbText, QStringLiteral("x")));
    // Names are compared without case, so "nomclair" collides with "NomClair" and is refused with
    // 3367.
    EXPECT_JET(3367,
        f.properties().Append(f.CreateProperty(QStringLiteral("nomclair"), dbText, QStringLiteral("y"))));
    db.Close();

    db = DBEngine().OpenDatabase(chemin());
    Field lu = db.tableDefs()(QStringLiteral("ecritures")).fields()(QStringLiteral("debit"));
    EXPECT_EQ(vb::CStr(lu.properties()(QStringLiteral("nomclair")).Value()), QStringLiteral("Débit"));
    EXPECT_EQ(lu.properties()(QStringLiteral("Monetaire")).Type(), dbBoolean);
    EXPECT_EQ(lu.properties()(QStringLiteral("Monetaire")).Value().kind(), vb::Kind::Boolean);
    // The value's kind follows the type declared at creation: the 5 passed with dbInteger comes
    // back as an Integer, not as a Long.
    EXPECT_EQ(lu.properties()(QStringLiteral("Priorite")).Value().kind(), vb::Kind::Integer);
    lu.properties()(QStringLiteral("Priorite")).setValue(3);
    EXPECT_EQ(vb::CLng(lu.properties()(QStringLiteral("Priorite")).Value()), 3);
    // The field's built-in properties answer in the same collection as the added ones.
    EXPECT_EQ(vb::CLng(lu.properties()(QStringLiteral("Type")).Value()), dbDouble);
    EXPECT_TRUE(vb::CBool(
        db.tableDefs()(QStringLiteral("Ecritures")).properties()(QStringLiteral("Supplement")).Value()));
    EXPECT_TRUE(vb::CBool(db.tableDefs()(QStringLiteral("Ecritures"))
                              .indexes()(QStringLiteral("Compte"))
                              .properties()(QStringLiteral("Supplement"))
                              .Value()));
    EXPECT_EQ(vb::CStr(db.properties()(QStringLiteral("VersionStructure")).Value()), QStringLiteral("x"));
    // A query column answers the properties of the field it reads.
    Recordset rs
        = db.OpenRecordset(QStringLiteral("SELECT E.Debit AS Montant FROM Ecritures AS E"), dbOpenSnapshot);
    // The aliases E and Montant are traced back to the real table and field; the properties of the
    // column are then found through them.
    EXPECT_EQ(rs(QStringLiteral("Montant")).SourceTable(), QStringLiteral("Ecritures"));
    EXPECT_EQ(rs(QStringLiteral("Montant")).SourceField(), QStringLiteral("Debit"));
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Montant")).properties()(QStringLiteral("NomClair")).Value()),
        QStringLiteral("Débit"));
    lu.properties().Delete(QStringLiteral("NomClair"));
    EXPECT_JET(3270, lu.properties()(QStringLiteral("NomClair")));
}

TEST_F(DaoTest, TableDefsRechercheEnumerationAjoutSuppressionRenommage)
{
    Database db = creeBaseRemplie();
    EXPECT_TRUE(db.tableDefs().contains(QStringLiteral("ECRITURES")));
    EXPECT_JET(3265, db.tableDefs()(QStringLiteral("Absente")));
    bool vue = false;
    for (int i = 0; i < db.tableDefs().Count(); ++i) {
        TableDef t = db.tableDefs()(i);
        if (t.Name().startsWith(QLatin1String("MSys"))) {
            EXPECT_EQ(t.Attributes() & dbSystemObject, dbSystemObject);
        }
        // Looking a table up ignores case, but its Name keeps the spelling it was created with,
        // which is what this compares.
        vue = vue || t.Name() == QLatin1String("Ecritures");
    }
    EXPECT_TRUE(vue);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 6);

    // A field added to an existing table.
    TableDef td = db.tableDefs()(QStringLiteral("Ecritures"));
    Field f = td.CreateField(QStringLiteral("Analytique"), dbText, 10);
    f.setDefaultValue(QStringLiteral("\"\""));
    f.setAllowZeroLength(true);
    // The table already exists, so this append changes it at once, with no append to tableDefs.
    // Nine fields become ten.
    td.fields().Append(f);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).fields().Count(), 10);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Analytique")).Size(), 10);
    EXPECT_JET(3191, td.fields().Append(td.CreateField(QStringLiteral("analytique"), dbText, 10)));

    TableDef dupl = db.CreateTableDef(QStringLiteral("ecritures"));
    // A field is added so that the name, which differs from the existing one by case alone, is
    // what the append has to refuse.
    dupl.fields().Append(dupl.CreateField(QStringLiteral("X"), dbLong));
    EXPECT_JET(3010, db.tableDefs().Append(dupl));

    // The new name takes effect at once and must carry the rows and indexes along. The checks
    // below cover the count of 6, the presence of PieceLigne and a search through it.
    db.tableDefs()(QStringLiteral("Ecritures")).setName(QStringLiteral("EcrArchive"));
    EXPECT_FALSE(db.tableDefs().contains(QStringLiteral("Ecritures")));
    EXPECT_EQ(db.tableDefs()(QStringLiteral("EcrArchive")).RecordCount(), 6);
    EXPECT_TRUE(
        db.tableDefs()(QStringLiteral("EcrArchive")).indexes().contains(QStringLiteral("PieceLigne")));
    Recordset rs = db.OpenRecordset(QStringLiteral("EcrArchive"));
    rs.setIndex(QStringLiteral("PieceLigne"));
    // The keys follow the fields of PieceLigne: Piece 2, Ligne 1.
    rs.Seek(QStringLiteral("="), 2, 1);
    EXPECT_FALSE(rs.NoMatch());
    rs.Close();

    db.tableDefs().Delete(QStringLiteral("ecrarchive"));
    EXPECT_FALSE(db.tableDefs().contains(QStringLiteral("EcrArchive")));
    EXPECT_JET(3265, db.tableDefs().Delete(QStringLiteral("EcrArchive")));
}

TEST_F(DaoTest, RelationsPersistentDansLeurOrdre)
{
    Database db = creeBase();
    db.Execute(QStringLiteral("CREATE TABLE PlanCp (Compte TEXT(13), Intitule TEXT(30))"), dbFailOnError);
    db.Execute(QStringLiteral("CREATE TABLE Journaux (Code TEXT(3))"), dbFailOnError);
    // Builds a relation on one pair of fields and appends it. `champ` belongs to `table`,
    // `champEtr` to `etrangere`. The relations are not enforced, so neither a unique index on the
    // first side nor matching rows are needed.
    auto cree = [&](const char* nom, const char* table, const char* etrangere, const char* champ,
                    const char* champEtr) {
        Relation r = db.CreateRelation(QString::fromUtf8(nom), QString::fromUtf8(table),
            QString::fromUtf8(etrangere), dbRelationDontEnforce);
        Field f = r.CreateField(QString::fromUtf8(champ));
        f.setForeignName(QString::fromUtf8(champEtr));
        r.fields().Append(f);
        db.relations().Append(r);
    };
    // Zeta comes before Alpha so that creation order and alphabetical order differ; the positions
    // read after reopening then show which one was kept.
    cree("Zeta", "PlanCp", "Ecritures", "Compte", "Compte");
    cree("Alpha", "Journaux", "Ecritures", "Code", "Libelle");
    // The refused duplicate must leave nothing behind: the count after reopening is still 2.
    EXPECT_JET(3012, cree("zeta", "PlanCp", "Ecritures", "Compte", "Compte"));
    db.Close();
    db = DBEngine().OpenDatabase(chemin());
    ASSERT_EQ(db.relations().Count(), 2);
    EXPECT_EQ(db.relations()(0).Name(), QStringLiteral("Zeta"));
    EXPECT_EQ(db.relations()(0).Table(), QStringLiteral("PlanCp"));
    EXPECT_EQ(db.relations()(0).ForeignTable(), QStringLiteral("Ecritures"));
    EXPECT_EQ(db.relations()(0).Attributes(), dbRelationDontEnforce);
    EXPECT_EQ(db.relations()(0).fields()(0).Name(), QStringLiteral("Compte"));
    EXPECT_EQ(db.relations()(1).fields()(0).ForeignName(), QStringLiteral("Libelle"));
    // Positions close up after a deletion: Alpha moves from 1 to 0.
    db.relations().Delete(QStringLiteral("ZETA"));
    ASSERT_EQ(db.relations().Count(), 1);
    EXPECT_EQ(db.relations()(0).Name(), QStringLiteral("Alpha"));
    EXPECT_JET(3265, db.relations().Delete(QStringLiteral("Zeta")));
}

TEST_F(DaoTest, CompactageCopieToutEtExigeLeFichierLibre)
{
    Database db = creeBaseRemplie();
    Field f = db.tableDefs()(QStringLiteral("Ecritures")).fields()(QStringLiteral("Debit"));
    f.properties().Append(f.CreateProperty(QStringLiteral("QORFormat"), dbText, QStringLiteral("#,##0.00")));
    // The source is still open through db, so compacting is refused with 3356. The same call
    // passes once db is closed.
    EXPECT_JET(3356, DBEngine().CompactDatabase(chemin(), chemin(QStringLiteral("Copie.mdb"))));
    db.Close();
    DBEngine().CompactDatabase(chemin(), chemin(QStringLiteral("Copie.mdb")));
    // An existing destination is never overwritten: the copy made just above causes 3204.
    EXPECT_JET(3204, DBEngine().CompactDatabase(chemin(), chemin(QStringLiteral("Copie.mdb"))));
    Database copie = DBEngine().OpenDatabase(chemin(QStringLiteral("Copie.mdb")));
    TableDef td = copie.tableDefs()(QStringLiteral("Ecritures"));
    EXPECT_EQ(td.RecordCount(), 6);
    EXPECT_TRUE(td.indexes()(QStringLiteral("PieceLigne")).Unique());
    EXPECT_EQ(
        vb::CStr(td.fields()(QStringLiteral("Debit")).properties()(QStringLiteral("QORFormat")).Value()),
        QStringLiteral("#,##0.00"));
    DBEngine().RepairDatabase(chemin());
}

TEST_F(DaoTest, RequetesEnregistreesEtParametres)
{
    Database db = creeBaseRemplie();
    // An empty name makes a temporary query. It is not saved, which is why the list of names at
    // the end holds only Lignes1.
    QueryDef q = db.CreateQueryDef(QString(),
        QStringLiteral(
            "PARAMETERS [Num] Long; SELECT Compte FROM Ecritures WHERE Piece = [Num] ORDER BY Ligne"));
    q.setParameter(QStringLiteral("[Num]"), 2);
    Recordset rs = q.OpenRecordset(dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("Éric"));
    // Parameter values belong to one QueryDef, not to its SQL: a second one made from the same
    // text has none, and opening it gives 3061.
    QueryDef sansValeur = db.CreateQueryDef(QString(), q.SQL());
    EXPECT_JET(3061, sansValeur.OpenRecordset(dbOpenSnapshot));
    // The syntax is checked when the query is created, before any opening.
    EXPECT_JET(
        3075, db.CreateQueryDef(QString(), QStringLiteral("SELECT Compte FROM Ecritures WHERE (Piece = ")));
    db.CreateQueryDef(QStringLiteral("Lignes1"), QStringLiteral("SELECT * FROM Ecritures WHERE Piece = 1"));
    Recordset r1 = db.OpenRecordset(QStringLiteral("lignes1"));
    // In DAO, RecordCount on such a recordset counts the rows reached so far, so the total is
    // known only after MoveLast.
    r1.MoveLast();
    EXPECT_EQ(r1.RecordCount(), 2);
    EXPECT_EQ(db.queryDefNames(), QStringList { QStringLiteral("Lignes1") });
}

TEST_F(DaoTest, RequeteSurUneAutreBaseNommeeDansLeSql)
{
    creeBaseRemplie(QStringLiteral("Autre.mdb")).Close();
    Database db = creeBase();
    QString autre = chemin(QStringLiteral("Autre.mdb"));
    // Both databases have a table Ecritures but only Autre.mdb has rows, so any row found proves
    // that the other file was read.
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Compte FROM Ecritures IN '") + autre
            + QStringLiteral("' WHERE Piece = 1 ORDER BY Ligne"),
        dbOpenSnapshot);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("411000"));
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 2);
    // The second way to name a file is the path in brackets before the table. The target was
    // empty, so its 6 rows are those of the other database.
    db.Execute(
        QStringLiteral("INSERT INTO Ecritures SELECT * FROM [") + autre + QStringLiteral("].Ecritures"),
        dbFailOnError);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 6);
}
