// Recordsets of the four kinds: order, positions, seeks, finds and changes.

#include "fixture.h"
#include "platform/dao/compteur.h"
#include "platform/dao/fichier.h"
#include "tests/support/noms.h"

#include <QFile>
#include <tuple>

using namespace dao;

namespace {

QString compte(Recordset& rs)
{
    const vb::Variant v = rs(QStringLiteral("Compte")).Value();
    return v.isNull() ? QStringLiteral("<Null>") : vb::CStr(v);
}

QStringList comptesEnAvant(Recordset& rs)
{
    QStringList r;
    rs.MoveFirst();
    while (!rs.Eof()) {
        r << compte(rs);
        rs.MoveNext();
    }
    return r;
}

QStringList comptesEnArriere(Recordset& rs)
{
    QStringList r;
    rs.MoveLast();
    while (!rs.Bof()) {
        r << compte(rs);
        rs.MovePrevious();
    }
    return r;
}

} // namespace

TEST_F(DaoTest, TableParIndexDansLOrdreDeJet)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    EXPECT_EQ(rs.Type(), dbOpenTable);
    // Physical order without an index.
    EXPECT_EQ(comptesEnAvant(rs), (QStringList { "411000", "706000", "Éric", "eric", "Erica", "<Null>" }));
    rs.setIndex(QStringLiteral("compte"));
    const QStringList attendu { "<Null>", "411000", "706000", "eric", "Éric", "Erica" };
    EXPECT_EQ(comptesEnAvant(rs), attendu);
    QStringList inverse = attendu;
    std::reverse(inverse.begin(), inverse.end());
    EXPECT_EQ(comptesEnArriere(rs), inverse);
    rs.setIndex(QStringLiteral("CompteDesc"));
    EXPECT_EQ(comptesEnAvant(rs), inverse);
    EXPECT_EQ(comptesEnArriere(rs), attendu);
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.setAbsolutePosition(4); // in the index's order
    EXPECT_EQ(compte(rs), QStringLiteral("411000"));
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    EXPECT_JET(3800, rs.setIndex(QStringLiteral("Absent")));
}

struct CasSeek
{
    const char* index;
    const char* op;
    QList<vb::Variant> cles;
    bool trouve;
    int piece;
    int ligne;
};

void PrintTo(const CasSeek& c, std::ostream* os)
{
    *os << c.index << ' ' << c.op << ' ' << c.cles.size() << " cle(s)";
}

class SeekTest : public DaoTest, public ::testing::WithParamInterface<CasSeek>
{
};

TEST_P(SeekTest, SeekPositionneSurLaBonneLigne)
{
    const CasSeek& c = GetParam();
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    rs.setIndex(QString::fromUtf8(c.index));
    rs.Seek(QString::fromUtf8(c.op), c.cles);
    ASSERT_EQ(!rs.NoMatch(), c.trouve);
    if (!c.trouve) {
        EXPECT_JET(3021, rs(QStringLiteral("Piece")).Value());
        return;
    }
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Piece")).Value()), c.piece);
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Ligne")).Value()), c.ligne);
}

INSTANTIATE_TEST_SUITE_P(Cas, SeekTest,
    ::testing::Values(CasSeek { "PieceLigne", "=", { 2, 2 }, true, 2, 2 },
        CasSeek { "PieceLigne", "=", { 2, 3 }, false, 0, 0 },
        CasSeek { "PieceLigne", "=", { 2 }, true, 2, 1 }, // a partial key: the first match
        CasSeek { "PieceLigne", ">=", { 2, 3 }, true, 3, 1 },
        CasSeek { "PieceLigne", ">", { 2, 2 }, true, 3, 1 }, CasSeek { "PieceLigne", ">", { 2 }, true, 3, 1 },
        CasSeek { "PieceLigne", "<", { 2, 1 }, true, 1, 2 },
        CasSeek { "PieceLigne", "<=", { 2, 1 }, true, 2, 1 },
        CasSeek { "PieceLigne", "<", { 1, 1 }, false, 0, 0 },
        CasSeek { "PieceLigne", ">", { 3, 2 }, false, 0, 0 },
        CasSeek { "Compte", "=", { QStringLiteral("ERIC") }, true, 2, 2 }, // without regard to case
        CasSeek { "Compte", "=", { QStringLiteral("5") }, false, 0, 0 }, // between two keys
        CasSeek { "Compte", "=", { QStringLiteral("zzz") }, false, 0, 0 }, // after the last
        CasSeek { "Compte", ">", { QStringLiteral("eric") }, true, 2, 1 }, // "Éric" just after "eric"
        CasSeek { "Compte", ">=", { QStringLiteral("5") }, true, 1, 2 },
        CasSeek { "Compte", "<", { QStringLiteral("411000") }, true, 3, 2 }, // Null comes first
        CasSeek { "CompteDesc", ">=", { QStringLiteral("F") }, true, 3, 1 },
        CasSeek { "Numero", "=", { QStringLiteral("4") }, true, 2, 2 }),
    vztest::NomLisible()); // converted to the key's type

TEST_F(DaoTest, SeekPuisParcoursDansLIndex)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    EXPECT_JET(3019, rs.Seek(QStringLiteral("="), 1));
    rs.setIndex(QStringLiteral("PieceLigne"));
    rs.Seek(QStringLiteral(">="), 2);
    QStringList vus;
    while (!rs.Eof() && vb::CLng(rs(QStringLiteral("Piece")).Value()) == 2) {
        vus << compte(rs);
        rs.MoveNext();
    }
    EXPECT_EQ(vus, (QStringList { "Éric", "eric" }));
    rs.Seek(QStringLiteral("<"), 3);
    rs.MovePrevious();
    EXPECT_EQ(compte(rs), QStringLiteral("Éric"));
    // "=" on an index that is not unique, once seeks are followed by walks, reads the rows after
    // the one found with it: the walk goes on past the key to the end, and back; a key between
    // two others or after the last is still no match.
    rs.setIndex(QStringLiteral("Compte"));
    for (int fois = 0; fois < 2; ++fois) {
        rs.Seek(QStringLiteral("="), QStringLiteral("706000"));
        vus.clear();
        for (; !rs.Eof(); rs.MoveNext())
            vus << compte(rs);
        EXPECT_EQ(vus, (QStringList { "706000", "eric", "Éric", "Erica" }));
    }
    rs.Seek(QStringLiteral("="), QStringLiteral("Éric"));
    rs.MovePrevious();
    EXPECT_EQ(compte(rs), QStringLiteral("eric"));
    rs.Seek(QStringLiteral("="), QStringLiteral("ERIC"));
    rs.MoveNext();
    EXPECT_EQ(compte(rs), QStringLiteral("Éric"));
    for (const char* absent : { "5", "zzz" }) {
        rs.Seek(QStringLiteral("="), QString::fromUtf8(absent));
        EXPECT_TRUE(rs.NoMatch()) << absent;
    }
    EXPECT_JET(3251, rs.FindFirst(QStringLiteral("Piece = 1")));
}

// Backwards in an index whose fields hold Nulls: Null comes first, in every field of the key, as
// the walk forwards says; the seeks before a key and the walk backwards find the same rows.
TEST_F(DaoTest, VersLArriereLesNullsDeLIndexViennentEnPremier)
{
    Database db = creeBase();
    db.Execute(QStringLiteral("CREATE TABLE T (A LONG, B TEXT(10))"), dbFailOnError);
    db.Execute(QStringLiteral("CREATE INDEX AB ON T (A, B)"), dbFailOnError);
    for (const char* valeurs : { "3, 'c'", "1, 'x'", "1, Null", "2, Null", "2, 'b'", "Null, 'z'", "2, 'a'", "Null, Null" })
        db.Execute(QStringLiteral("INSERT INTO T (A, B) VALUES (%1)").arg(QString::fromUtf8(valeurs)), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("T"), dbOpenTable);
    rs.setIndex(QStringLiteral("AB"));
    const auto cle = [&]() -> QString {
        const auto texte = [](const vb::Variant& v) -> QString { return v.isNull() ? QStringLiteral("-") : vb::CStr(v); };
        return texte(rs(QStringLiteral("A")).Value()) + u'|' + texte(rs(QStringLiteral("B")).Value());
    };
    const QStringList ordre { "-|-", "-|z", "1|-", "1|x", "2|-", "2|a", "2|b", "3|c" };
    QStringList vus;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        vus << cle();
    EXPECT_EQ(vus, ordre);
    vus.clear();
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious())
        vus.prepend(cle());
    EXPECT_EQ(vus, ordre);
    struct Cas
    {
        const char* op;
        QList<vb::Variant> cles;
        const char* attendu; // nullptr: no match
    };
    for (const Cas& c : { Cas { "<=", { 2, QStringLiteral("a") }, "2|a" }, Cas { "<", { 2, QStringLiteral("a") }, "2|-" },
             Cas { "<", { 2 }, "1|x" }, Cas { "<=", { 1 }, "1|x" }, Cas { "<", { 1, QStringLiteral("x") }, "1|-" },
             Cas { "<", { 1 }, "-|z" }, Cas { "<", { 0, QStringLiteral("a") }, "-|z" }, Cas { "<=", { 9 }, "3|c" } }) {
        rs.Seek(QString::fromUtf8(c.op), c.cles);
        SCOPED_TRACE(std::string(c.op) + " " + vb::CStr(c.cles.value(0)).toStdString());
        ASSERT_EQ(rs.NoMatch(), c.attendu == nullptr);
        if (c.attendu) {
            EXPECT_EQ(cle(), QString::fromUtf8(c.attendu));
        }
    }
}

TEST_F(DaoTest, DynasetSnapshotEtForwardOnly)
{
    Database db = creeBaseRemplie();
    const QString sql = QStringLiteral("SELECT * FROM Ecritures WHERE Piece >= 2 ORDER BY Compte");
    for (int type : { dbOpenDynaset, dbOpenSnapshot, dbOpenForwardOnly }) {
        SCOPED_TRACE(type);
        Recordset rs = db.OpenRecordset(sql, type);
        EXPECT_EQ(rs.Updatable(), type == dbOpenDynaset) << type;
        QStringList vus;
        while (!rs.Eof()) {
            vus << compte(rs);
            rs.MoveNext();
        }
        EXPECT_EQ(vus, (QStringList { "<Null>", "eric", "Éric", "Erica" })) << type;
        EXPECT_JET(3021, rs.MoveNext());
        if (type == dbOpenForwardOnly) {
            EXPECT_JET(3251, rs.MovePrevious());
            EXPECT_JET(3251, rs.Bookmark());
        }
    }
    Recordset vide = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures WHERE Piece = 99"));
    EXPECT_TRUE(vide.Bof());
    EXPECT_TRUE(vide.Eof());
    EXPECT_EQ(vide.RecordCount(), 0);
    EXPECT_JET(3021, vide.MoveFirst());
    EXPECT_JET(3021, vide(QStringLiteral("Compte")).Value());
}

TEST_F(DaoTest, RecordCountPositionEtSignets)
{
    Database db = creeBaseRemplie();
    Recordset rs
        = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero DESC"), dbOpenDynaset);
    EXPECT_EQ(rs.RecordCount(), 1); // the rows reached so far
    rs.MoveNext();
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 4);
    const QByteArray b2 = rs.Bookmark();
    rs.MoveNext();
    const QByteArray b3 = rs.Bookmark();
    auto nombre = [](const QByteArray& b) {
        return static_cast<quint32>(static_cast<unsigned char>(b[0])) | static_cast<unsigned char>(b[1]) << 8
            | static_cast<unsigned char>(b[2]) << 16 | static_cast<unsigned char>(b[3]) << 24;
    };
    EXPECT_LT(nombre(b2), nombre(b3)); // bookmarks rise in the recordset's order
    Recordset clone = rs.Clone();
    clone.setBookmark(b2);
    EXPECT_EQ(vb::CLng(clone(QStringLiteral("Numero")).Value()), 4);
    rs.Move(-2, b3);
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 5);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_JET(3021, rs.MovePrevious());
    EXPECT_JET(3001, rs.setAbsolutePosition(10));
    EXPECT_JET(3159, rs.setBookmark(QByteArray("xx")));
}

TEST_F(DaoTest, FindAvecUneConditionJet)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenDynaset);
    rs.FindFirst(QStringLiteral("Compte = 'ERIC'"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 4); // case does not count, accents do
    rs.FindNext(QStringLiteral("Compte Like 'e*'"));
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 5);
    rs.FindLast(QStringLiteral("Debit > 0"));
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 5);
    rs.FindPrevious(QStringLiteral("Debit > 0 AND Piece = 1"));
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 1);
    rs.FindNext(QStringLiteral("Compte = 'absent'"));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 1); // the position stays
    rs.FindFirst(QStringLiteral("IsNull(Compte)"));
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 6);
}

TEST_F(DaoTest, AjoutModificationSuppression)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("Numero"));
    rs.MoveFirst();
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), dbEditAdd);
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 7); // readable right after AddNew
    rs(QStringLiteral("Piece")) = 4;
    rs(QStringLiteral("Ligne")) = 1;
    rs.Update();
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 1); // the current record stays
    EXPECT_EQ(CompteurAjoute(rs), 7); // the added row's AutoNumber, the position kept
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 1);
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Piece")).Value()), 4);

    rs.Edit();
    rs(QStringLiteral("Libelle")) = QStringLiteral("Modifié");
    EXPECT_JET(3164, rs(QStringLiteral("Numero")) = 99);
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    EXPECT_JET(3021, CompteurAjoute(rs)); // an Edit adds no row
    EXPECT_JET(3020, rs.Update());

    rs.AddNew();
    rs(QStringLiteral("Piece")) = 4;
    rs(QStringLiteral("Ligne")) = 1;
    EXPECT_JET(3022, rs.Update());
    rs.CancelUpdate();

    rs.Seek(QStringLiteral("="), 7);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Libelle")).Value()), QStringLiteral("Modifié"));
    rs.Delete();
    EXPECT_JET(3167, rs(QStringLiteral("Piece")).Value());
    EXPECT_JET(3167, rs.Edit());
    rs.MovePrevious();
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 6);
    EXPECT_EQ(db.tableDefs()(QStringLiteral("Ecritures")).RecordCount(), 6);

    // A dynaset over a query adds at its end and edits the table's row.
    Recordset dyn = db.OpenRecordset(
        QStringLiteral("SELECT Numero, Piece, Ligne, Compte FROM Ecritures WHERE Piece = 1"));
    dyn.AddNew();
    dyn(QStringLiteral("Piece")) = 1;
    dyn(QStringLiteral("Ligne")) = 3;
    dyn.Update();
    dyn.MoveLast();
    EXPECT_EQ(vb::CLng(dyn(QStringLiteral("Ligne")).Value()), 3);
    dyn.MoveFirst();
    dyn.Edit();
    dyn(QStringLiteral("Compte")) = QStringLiteral("401000");
    dyn.Update();
    Recordset verif
        = db.OpenRecordset(QStringLiteral("SELECT Compte FROM Ecritures WHERE Numero = 1"), dbOpenSnapshot);
    EXPECT_EQ(compte(verif), QStringLiteral("401000"));
    EXPECT_JET(3027, verif.Edit());
    Recordset groupe
        = db.OpenRecordset(QStringLiteral("SELECT Piece, Sum(Debit) AS D FROM Ecritures GROUP BY Piece"));
    EXPECT_FALSE(groupe.Updatable());
}

// An edit writes only the columns whose value changed; what the row reads after it is what every
// assignment asked, a case-only change and a zero-length text over a Null included.
TEST_F(DaoTest, UneModificationRelitCeQueChaqueAffectationDemande)
{
    Database db = creeBaseRemplie();
    {
        Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
        rs.setIndex(QStringLiteral("Numero"));
        // Line 6 has a Null account, label and mark.
        rs.Seek(QStringLiteral("="), 6);
        rs.Edit();
        rs(QStringLiteral("Credit")) = rs(QStringLiteral("Credit")).Value();
        rs(QStringLiteral("Libelle")) = QString();
        rs(QStringLiteral("Lettre")) = vb::Variant();
        rs.Update();
        rs.Seek(QStringLiteral("="), 3);
        rs.Edit();
        rs(QStringLiteral("Piece")) = rs(QStringLiteral("Piece")).Value();
        rs(QStringLiteral("Compte")) = QStringLiteral("ÉRIC");
        rs.Update();
    }
    Recordset lu = db.OpenRecordset(QStringLiteral("SELECT Numero, Piece, Compte, Credit, Libelle, Lettre "
                                                   "FROM Ecritures WHERE Numero IN (3, 6) ORDER BY Numero"),
        dbOpenSnapshot);
    EXPECT_EQ(compte(lu), QStringLiteral("ÉRIC")) << "a change of case alone is written";
    EXPECT_EQ(vb::CLng(lu(QStringLiteral("Piece")).Value()), 2);
    lu.MoveNext();
    EXPECT_EQ(compte(lu), QStringLiteral("<Null>"));
    EXPECT_EQ(vb::CDbl(lu(QStringLiteral("Credit")).Value()), 10);
    const vb::Variant libelle = lu(QStringLiteral("Libelle")).Value();
    EXPECT_TRUE(libelle.isString() && libelle.texteBrut().isEmpty()) << "a zero-length text is not a Null";
    EXPECT_TRUE(lu(QStringLiteral("Lettre")).Value().isNull());
}

// A field named by a text that is then changed where it lies is found under its new name: a
// name seen before is known by where its characters are, and checked for what they say.
TEST_F(DaoTest, UnNomDeChampReecritSurPlaceDesigneSonNouveauChamp)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("Numero"));
    rs.MoveFirst();
    rs.AddNew();
    QString nom = QString::fromLatin1("Compte");
    rs(nom) = QStringLiteral("411000");
    const QChar* avant = nom.constData();
    nom.replace(0, 6, QStringLiteral("Credit"));
    EXPECT_EQ(nom.constData(), avant) << "the test means the same characters rewritten";
    rs(nom) = 12.5;
    nom.replace(0, 6, QStringLiteral("compte")); // no longer the exact name: found by its lower case
    EXPECT_EQ(vb::CStr(rs(nom).Value()), QStringLiteral("411000"));
    nom.replace(0, 6, QStringLiteral("cREDIT")); // a name found by its lower case, rewritten
    EXPECT_EQ(vb::CDbl(rs(nom).Value()), 12.5);
    rs(QStringLiteral("Piece")) = 9;
    rs(QStringLiteral("Ligne")) = 1;
    rs.Update();
    Recordset verif = db.OpenRecordset(
        QStringLiteral("SELECT Compte, Credit FROM Ecritures WHERE Piece = 9"), dbOpenSnapshot);
    EXPECT_EQ(compte(verif), QStringLiteral("411000"));
    EXPECT_EQ(vb::CDbl(verif(QStringLiteral("Credit")).Value()), 12.5);
}

// Many names at as many addresses, in every case: each finds its field, however many the
// recordset has already seen.
TEST_F(DaoTest, DesCentainesDeNomsDeChampsDifferentsTrouventChacunLeLeur)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"));
    rs.setIndex(QStringLiteral("PieceLigne"));
    rs.Seek(QStringLiteral("="), QList<vb::Variant> { 1, 2 });
    ASSERT_FALSE(rs.NoMatch());
    const QList<QPair<QString, vb::Variant>> attendus { { QStringLiteral("Compte"),
                                                            QStringLiteral("706000") },
        { QStringLiteral("Credit"), 100.0 }, { QStringLiteral("Piece"), 1 }, { QStringLiteral("Ligne"), 2 } };
    QStringList gardes; // kept alive: each name at an address of its own
    for (int tour = 0; tour < 60; ++tour) {
        for (const auto& [nom, valeur] : attendus) {
            gardes << (tour % 3 == 0 ? nom.toUpper()
                    : tour % 3 == 1  ? nom.toLower()
                                     : QString(nom.constData(), nom.size()));
            EXPECT_EQ(vb::CStr(rs(gardes.last()).Value()), vb::CStr(valeur)) << gardes.last().toStdString();
        }
    }
}

TEST_F(DaoTest, ChampRequisEtLongueurNulle)
{
    Database db = DBEngine().CreateDatabase(chemin());
    TableDef td = db.CreateTableDef(QStringLiteral("T"));
    Field code = td.CreateField(QStringLiteral("Code"), dbText, 5);
    code.setRequired(true);
    td.fields().Append(code);
    td.fields().Append(td.CreateField(QStringLiteral("Nom"), dbText, 5));
    db.tableDefs().Append(td);
    Recordset rs = db.OpenRecordset(QStringLiteral("T"));
    rs.AddNew();
    EXPECT_JET(3314, rs.Update());
    rs(QStringLiteral("Code")) = QStringLiteral("A");
    rs(QStringLiteral("Nom")) = QString();
    EXPECT_JET(3315, rs.Update());
    rs(QStringLiteral("Nom")) = vb::Variant(vb::Null);
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(DaoTest, DonneesBinairesParMorceaux)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE Images (Id LONG, Image LONGBINARY)"), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("Images"));
    rs.AddNew();
    rs(QStringLiteral("Id")) = 1;
    rs(QStringLiteral("Image")).AppendChunk(QByteArray("\x00\x01\x02", 3));
    rs(QStringLiteral("Image")).AppendChunk(QByteArray("\xff", 1));
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs(QStringLiteral("Image")).FieldSize(), 4);
    EXPECT_EQ(rs(QStringLiteral("Image")).GetChunk(1, 2), QByteArray("\x01\x02", 2));
    EXPECT_EQ(rs(QStringLiteral("Image")).Type(), dbLongBinary);
}

namespace {

// A file of that many bytes, each a different value from its neighbours.
QByteArray ecritFichierMotif(const QString& chemin, int taille, char graine)
{
    QByteArray octets(taille, Qt::Uninitialized);
    for (int i = 0; i < taille; ++i)
        octets[i] = static_cast<char>(graine + i * 7 + i / 251);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return octets;
}

} // namespace

// A file loaded into a long binary goes into the row whole, over several pieces, at AddNew and
// at Edit; in a transaction rolled back it leaves nothing.
TEST_F(DaoTest, UnFichierChargeDansUnChampBinaireEstEcritEntierDansSaLigne)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE Images (Id LONG, Image LONGBINARY)"), dbFailOnError);
    const QString grand = chemin() + QStringLiteral(".grand"), petit = chemin() + QStringLiteral(".petit");
    const QByteArray octetsGrand = ecritFichierMotif(grand, 700001, 3);
    const QByteArray octetsPetit = ecritFichierMotif(petit, 10, 5);
    Recordset rs = db.OpenRecordset(QStringLiteral("Images"), dbOpenTable);
    rs.AddNew();
    rs(QStringLiteral("Id")) = 1;
    ChargeFichier(rs(QStringLiteral("Image")), grand);
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs(QStringLiteral("Image")).Value().octetsBrut(), octetsGrand);

    rs.Edit();
    ChargeFichier(rs(QStringLiteral("Image")), grand);
    ChargeFichier(rs(QStringLiteral("Image")), petit);
    rs.Update();
    EXPECT_EQ(rs(QStringLiteral("Image")).Value().octetsBrut(), octetsPetit);
    // A value set after the file wins.
    rs.Edit();
    ChargeFichier(rs(QStringLiteral("Image")), grand);
    rs(QStringLiteral("Image")) = vb::Variant::bytes(QByteArray("ab"));
    rs.Update();
    EXPECT_EQ(rs(QStringLiteral("Image")).Value().octetsBrut(), QByteArray("ab"));

    DBEngine().Workspaces(0).BeginTrans();
    rs.AddNew();
    rs(QStringLiteral("Id")) = 2;
    ChargeFichier(rs(QStringLiteral("Image")), grand);
    rs.Update();
    DBEngine().Workspaces(0).Rollback();
    Recordset n = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Images"));
    EXPECT_EQ(vb::CLng(n(QStringLiteral("N")).Value()), 1);
}

// A table-type walk leaves the long binaries on the disk until one is read: from then on every
// row gives its own, on the page being walked, on the pages after it and after a Seek.
TEST_F(DaoTest, UnBinaireLongLuEnCoursDeParcoursDonneLaValeurDeChaqueLigne)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE Archives (Id LONG, Contenu LONGBINARY)"), dbFailOnError);
    db.Execute(QStringLiteral("CREATE UNIQUE INDEX Id ON Archives (Id)"), dbFailOnError);
    const auto contenu = [](int id) { return QByteArray(5000 + id, static_cast<char>('a' + id)); };
    {
        Recordset rs = db.OpenRecordset(QStringLiteral("Archives"), dbOpenTable);
        for (int id = 1; id <= 40; ++id) {
            rs.AddNew();
            rs(QStringLiteral("Id")) = id;
            rs(QStringLiteral("Contenu")) = vb::Variant::bytes(contenu(id));
            rs.Update();
        }
    }
    Recordset rs = db.OpenRecordset(QStringLiteral("Archives"), dbOpenTable);
    rs.setIndex(QStringLiteral("Id"));
    rs.Seek(QStringLiteral("="), { vb::Variant(30) });
    ASSERT_FALSE(rs.NoMatch());
    rs.MoveFirst();
    for (int id = 1; id <= 12; ++id, rs.MoveNext()) ASSERT_EQ(vb::CLng(rs(QStringLiteral("Id")).Value()), id);
    for (int id = 13; id <= 40; ++id, rs.MoveNext()) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs(QStringLiteral("Contenu")).Value().octetsBrut(), contenu(id)) << "row " << id;
    }
    // A Seek of the same shape as before the binary was read.
    rs.Seek(QStringLiteral("="), { vb::Variant(30) });
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs(QStringLiteral("Contenu")).Value().octetsBrut(), contenu(30));
    EXPECT_EQ(rs(QStringLiteral("Contenu")).FieldSize(), contenu(30).size());
}

// CreateDatabase with dbPages64Ko makes a file of 64 KB pages (bytes 16 and 17 of the header, 1
// standing for 65536); without it the pages are SQLite's 4 KB. Both are read and written alike.
TEST_F(DaoTest, UneBaseCreeeEnPagesDe64KoSOuvreCommeLesAutres)
{
    const auto taillePage = [](const QString& fichier) {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        const QByteArray entete = f.read(18);
        const int valeur = (static_cast<unsigned char>(entete.at(16)) << 8) | static_cast<unsigned char>(entete.at(17));
        return valeur == 1 ? 65536 : valeur;
    };
    const QString grandes = chemin() + QStringLiteral(".grandes.mdb");
    for (const auto& [fichier, options, attendue] :
        { std::tuple { chemin(), 0, 4096 }, std::tuple { grandes, dbPages64Ko, 65536 } }) {
        Database db = DBEngine().CreateDatabase(fichier, dbLangGeneral, options);
        db.Execute(QStringLiteral("CREATE TABLE T (Id LONG, B LONGBINARY)"), dbFailOnError);
        db.Close();
        EXPECT_EQ(taillePage(fichier), attendue) << fichier.toStdString();
        db = DBEngine().OpenDatabase(fichier);
        Recordset rs = db.OpenRecordset(QStringLiteral("T"), dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Id")) = 1;
        rs(QStringLiteral("B")) = vb::Variant::bytes(QByteArray(200000, 'x'));
        rs.Update();
        rs.MoveFirst();
        EXPECT_EQ(rs(QStringLiteral("B")).FieldSize(), 200000);
        rs.Close();
        db.Close();
    }
}

// A file that cannot be read is refused at Update: no row, and the edit can go on without it.
TEST_F(DaoTest, UnFichierIntrouvableNAjouteAucuneLigne)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE Images (Id LONG, Image LONGBINARY)"), dbFailOnError);
    Recordset rs = db.OpenRecordset(QStringLiteral("Images"), dbOpenTable);
    rs.AddNew();
    rs(QStringLiteral("Id")) = 1;
    ChargeFichier(rs(QStringLiteral("Image")), chemin() + QStringLiteral(".absent"));
    EXPECT_JET(3043, rs.Update());
    EXPECT_EQ(rs.RecordCount(), 0);
    rs(QStringLiteral("Image")) = vb::Variant::bytes(QByteArray("ok"));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);
    // Only a long binary of a table-type recordset takes a file.
    rs.AddNew();
    EXPECT_JET(3421, ChargeFichier(rs(QStringLiteral("Id")), chemin()));
    rs.CancelUpdate();
    Recordset d = db.OpenRecordset(QStringLiteral("Images"), dbOpenDynaset);
    d.AddNew();
    EXPECT_JET(3251, ChargeFichier(d(QStringLiteral("Image")), chemin()));
}

TEST_F(DaoTest, RequeryEtRecordsetsDeLaBase)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures WHERE Piece = 1"), dbOpenDynaset);
    Recordset autre = db.OpenRecordset(QStringLiteral("Ecritures"));
    EXPECT_TRUE(db.Recordsets().contains(rs));
    EXPECT_EQ(rs.Parent(), db);
    db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne) VALUES (1, 9)"), dbFailOnError);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.Requery();
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 3);
    autre.Close();
    EXPECT_FALSE(db.Recordsets().contains(autre));
    EXPECT_JET(3420, autre.MoveFirst());
    db.Close();
    EXPECT_JET(3420, rs.MoveFirst());
}

TEST_F(DaoTest, UnSnapshotNeVoitPasSesLignesBougerPendantQuOnEcrit)
{
    Database db = creeBase();
    db.Execute(QStringLiteral("CREATE TABLE Codes (Code LONG)"), dbFailOnError);
    db.Execute(QStringLiteral("CREATE UNIQUE INDEX Code ON Codes (Code)"), dbFailOnError);
    Recordset t = db.OpenRecordset(QStringLiteral("Codes"));
    for (int i = 1; i <= 200; ++i) {
        t.AddNew();
        t(QStringLiteral("Code")) = i;
        t.Update();
    }
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Code FROM Codes WHERE Code > 0 ORDER BY Code"), dbOpenSnapshot);
    int vus = 0;
    while (!rs.Eof() && vus < 1000) {
        db.Execute(QStringLiteral("UPDATE Codes SET Code = Code + 1000 WHERE Code = %1")
                       .arg(vb::CLng(rs(QStringLiteral("Code")).Value())),
            dbFailOnError);
        ++vus;
        rs.MoveNext();
    }
    EXPECT_EQ(vus, 200);
}

namespace {

// A value with its kind, to compare what two recordsets read.
QString decrit(const vb::Variant& v)
{
    QString t = QString::number(static_cast<int>(v.kind())) + u':';
    switch (v.kind()) {
    case vb::Kind::String:
        return t + (v.texteBrut().isNull() ? QStringLiteral("<nul>") : v.texteBrut());
    case vb::Kind::Bytes:
        return t + QString::fromLatin1(v.octetsBrut().toHex());
    case vb::Kind::Null:
    case vb::Kind::Empty:
        return t;
    default:
        return t + QString::number(vb::CDbl(v), 'g', 17);
    }
}

QStringList ligneDecrite(Recordset& rs)
{
    QStringList r;
    const Fields f = rs.fields();
    for (int i = 0; i < f.Count(); ++i)
        r << decrit(rs(i).Value());
    return r;
}

} // namespace

// Dynasets, snapshots and forward-only recordsets keep their rows as SQLite gave them and make
// the values when they are read: each kind must read what a table-type recordset reads, for
// every type and odd storage (a number in a text field, a text in a number field, a binary,
// Null, "", a memo longer than a block of the store), over enough rows to fill several blocks.
TEST_F(DaoTest, ToutesLesSortesDeRecordsetLisentLesMemesValeurs)
{
    Database db = DBEngine().CreateDatabase(chemin());
    db.Execute(QStringLiteral("CREATE TABLE V (Id LONG, Texte TEXT(50), Memo MEMO, Entier LONG, Court SHORT, "
                              "Oui BIT, Montant CURRENCY, Reel DOUBLE, Jour DATETIME, Image LONGBINARY)"),
        dbFailOnError);
    db.Execute(QStringLiteral("CREATE UNIQUE INDEX Id ON V (Id)"), dbFailOnError);
    DBEngine().Workspaces(0).BeginTrans();
    {
        Recordset t = db.OpenRecordset(QStringLiteral("V"), dbOpenTable);
        for (int i = 1; i <= 3000; ++i) {
            t.AddNew();
            t(QStringLiteral("Id")) = i;
            t(QStringLiteral("Texte")) = QStringLiteral("Ligne %1").arg(i);
            t(QStringLiteral("Entier")) = i * 100003;
            t(QStringLiteral("Court")) = i % 300;
            t(QStringLiteral("Oui")) = i % 2 == 1;
            t(QStringLiteral("Montant")) = vb::Currency::fromRaw(i * 12345LL);
            t(QStringLiteral("Reel")) = i / 7.0;
            t(QStringLiteral("Jour")) = vb::Variant::date(39448.0 + i % 12);
            t.Update();
        }
    }
    DBEngine().Workspaces(0).CommitTrans();
    db.Execute(QStringLiteral("UPDATE V SET Texte = 12, Entier = 'douze', Reel = 'x', Memo = Null WHERE Id = 12"),
        dbFailOnError);
    db.Execute(QStringLiteral("UPDATE V SET Texte = Null, Montant = Null, Jour = Null WHERE Id = 13"), dbFailOnError);
    db.Execute(QStringLiteral("UPDATE V SET Reel = 2.5, Texte = 3.25 WHERE Id = 14"), dbFailOnError);
    db.Execute(QStringLiteral("UPDATE V SET Memo = '', Texte = '' WHERE Id = 16"), dbFailOnError);
    {
        Recordset t = db.OpenRecordset(QStringLiteral("V"), dbOpenTable);
        t.setIndex(QStringLiteral("Id"));
        t.Seek(QStringLiteral("="), 15);
        t.Edit();
        t(QStringLiteral("Memo")) = QString(70000, u'é');
        t(QStringLiteral("Image")).AppendChunk(QByteArray("\x00\x01\xff", 3));
        t.Update();
    }
    Recordset table = db.OpenRecordset(QStringLiteral("V"), dbOpenTable);
    table.setIndex(QStringLiteral("Id"));
    QList<QStringList> attendues;
    for (; !table.Eof(); table.MoveNext())
        attendues << ligneDecrite(table);
    ASSERT_EQ(attendues.size(), 3000);
    EXPECT_EQ(attendues[11][1], QStringLiteral("8:12")); // the text of a number, as Jet reads it
    EXPECT_EQ(attendues[11][3], QStringLiteral("8:douze"));
    for (const QString& source : { QStringLiteral("V"), QStringLiteral("SELECT * FROM V ORDER BY Id") })
        for (int type : { dbOpenDynaset, dbOpenSnapshot, dbOpenForwardOnly }) {
            SCOPED_TRACE(qPrintable(source + u' ' + QString::number(type)));
            Recordset rs = db.OpenRecordset(source, type);
            QList<QStringList> lues;
            for (; !rs.Eof(); rs.MoveNext())
                lues << ligneDecrite(rs);
            EXPECT_EQ(lues, attendues);
            if (type == dbOpenForwardOnly) continue;
            // Back and forth, by bookmark and by position, in a store read through.
            rs.MoveLast();
            EXPECT_EQ(ligneDecrite(rs), attendues.last());
            rs.setAbsolutePosition(14);
            const QByteArray signet = rs.Bookmark();
            EXPECT_EQ(ligneDecrite(rs), attendues[14]);
            rs.MoveFirst();
            rs.setBookmark(signet);
            EXPECT_EQ(ligneDecrite(rs), attendues[14]);
            rs.FindFirst(QStringLiteral("Entier = 'douze'"));
            EXPECT_FALSE(rs.NoMatch());
            EXPECT_EQ(ligneDecrite(rs), attendues[11]);
        }
}

// A row changed through a dynaset reads back changed in the dynaset and its clones; a row deleted
// is skipped by the count and raises 3167 when reached again.
TEST_F(DaoTest, UneLigneChangeeDansLeDynasetEtSesClones)
{
    Database db = creeBaseRemplie();
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures ORDER BY Numero"), dbOpenDynaset);
    Recordset clone = rs.Clone();
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 6);
    rs.MoveFirst();
    rs.MoveNext();
    const QByteArray deuxieme = rs.Bookmark();
    rs.Edit();
    rs(QStringLiteral("Libelle")) = QStringLiteral("Changé");
    rs.Update();
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Libelle")).Value()), QStringLiteral("Changé"));
    clone.setBookmark(deuxieme);
    EXPECT_EQ(vb::CStr(clone(QStringLiteral("Libelle")).Value()), QStringLiteral("Changé"));
    rs.MoveNext();
    const QByteArray troisieme = rs.Bookmark();
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_JET(3167, clone.setBookmark(troisieme));
    rs.MoveFirst();
    rs.Move(1);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Libelle")).Value()), QStringLiteral("Changé"));
}

// Seeks keep their statements, which name only the columns read so far: a column read for the
// first time after them has its value in the row found and in those found by the next seeks,
// those that bring the following rows with them ("=" on an index that is not unique, followed by
// walks) and those that bring the row alone.
TEST_F(DaoTest, UnChampLuPourLaPremiereFoisApresDesSeeksALaValeurDeSaLigne)
{
    Database db = creeBase();
    {
        Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
        for (int i = 1; i <= 40; ++i)
            ajoute(rs, i, 1, QStringLiteral("4%1").arg(i % 5, 5, 10, QLatin1Char('0')), i, 0,
                vb::Variant(QStringLiteral("Ligne %1").arg(i)));
    }
    struct Cas
    {
        const char* index;
        int nouvelle; // the seek after which the label is read for the first time
    };
    for (const Cas& c : { Cas { "Compte", 3 }, Cas { "PieceLigne", 3 } }) {
        SCOPED_TRACE(c.index);
        Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
        rs.setIndex(QString::fromUtf8(c.index));
        const bool parCompte = qstrcmp(c.index, "Compte") == 0;
        for (int k = 1; k <= 6; ++k) {
            if (parCompte)
                rs.Seek(QStringLiteral("="), QStringLiteral("4%1").arg(k % 5, 5, 10, QLatin1Char('0')));
            else
                rs.Seek(QStringLiteral("="), k * 3, 1);
            ASSERT_FALSE(rs.NoMatch());
            // The rows of the key, walked: the lines whose number gives this account.
            for (int vus = 0; vus < 3 && !rs.Eof(); ++vus, rs.MoveNext()) {
                const int piece = vb::CLng(rs(QStringLiteral("Piece")).Value());
                EXPECT_EQ(vb::CDbl(rs(QStringLiteral("Debit")).Value()), piece);
                if (k >= c.nouvelle) {
                    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Libelle")).Value()), QStringLiteral("Ligne %1").arg(piece));
                }
                if (!parCompte) break;
            }
        }
    }
}

// A table-type walk takes from SQLite only the columns its caller has read: a column read for the
// first time in the middle of a page has every row's own value, an edit keeps the columns never
// read, and a row another connection deleted after its page was read is found deleted when the
// new column is asked.
TEST_F(DaoTest, UnChampLuPourLaPremiereFoisEnCoursDeParcoursALaValeurDeSaLigne)
{
    Database db = creeBase();
    {
        DBEngine().Workspaces(0).BeginTrans();
        Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
        for (int i = 1; i <= 200; ++i)
            ajoute(rs, i, 1, QStringLiteral("4%1").arg(i, 5, 10, QLatin1Char('0')), i, 0,
                vb::Variant(QStringLiteral("Ligne %1").arg(i)));
        rs.Close();
        DBEngine().Workspaces(0).CommitTrans();
    }
    Database autre = DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("UPDATE Ecritures SET DateEcr = #01/15/2009#"), dbFailOnError);

    Recordset rs = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    rs.setIndex(QStringLiteral("PieceLigne"));
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        ASSERT_EQ(vb::CDbl(rs(QStringLiteral("Debit")).Value()), n);
        if (n >= 30) {
            ASSERT_EQ(vb::CStr(rs(QStringLiteral("Libelle")).Value()), QStringLiteral("Ligne %1").arg(n));
        }
        if (n == 50) {
            rs.Edit();
            rs(QStringLiteral("Debit")) = -1.0;
            rs.Update();
        }
        if (n == 90) {
            // The page read after the edit holds row 100: the other connection deletes it meanwhile.
            autre.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Piece = 100"), dbFailOnError);
        }
        if (n == 99) break;
    }
    rs.MoveNext();
    ASSERT_EQ(vb::CLng(rs(QStringLiteral("Piece")).Value()), 100);
    EXPECT_JET(3167, rs(QStringLiteral("DateEcr")).Value());
    rs.MoveNext();
    EXPECT_EQ(vb::CDate(rs(QStringLiteral("DateEcr")).Value()).serie, 39828);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Compte")).Value()), QStringLiteral("400101"));

    Recordset relu = db.OpenRecordset(QStringLiteral("SELECT * FROM Ecritures WHERE Piece = 50"));
    EXPECT_EQ(vb::CDbl(relu(QStringLiteral("Debit")).Value()), -1);
    EXPECT_EQ(vb::CStr(relu(QStringLiteral("Libelle")).Value()), QStringLiteral("Ligne 50"));
    EXPECT_EQ(vb::CStr(relu(QStringLiteral("Compte")).Value()), QStringLiteral("400050"));
    EXPECT_EQ(vb::CDate(relu(QStringLiteral("DateEcr")).Value()).serie, 39828);
}

namespace {

struct RelanceCas
{
    const char* nom;
    int type;
};

class RelanceRequete : public DaoTest, public ::testing::WithParamInterface<RelanceCas>
{
};

QStringList comptesLus(Recordset& rs)
{
    QStringList c;
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant v = rs(QStringLiteral("Compte")).Value();
        c << (v.isNull() ? QStringLiteral("(Null)") : vb::CStr(v));
    }
    return c;
}

} // namespace

TEST_P(RelanceRequete, LitLesLignesDeSesNouveauxParametresAvecLesMemesChamps)
{
    Database db = creeBaseRemplie();
    QueryDef q = db.CreateQueryDef(QString(),
        QStringLiteral("SELECT Compte, Debit FROM Ecritures WHERE Piece = [Num] ORDER BY Ligne"));
    q.setParameter(QStringLiteral("Num"), 1);
    Recordset rs = q.OpenRecordset(GetParam().type, dbReadOnly);
    Field compte = rs(QStringLiteral("Compte"));
    EXPECT_EQ(vb::CStr(compte.Value()), QStringLiteral("411000"));
    rs.MoveNext();
    // Left half read, then run again for another voucher: the field got before reads its rows.
    EXPECT_TRUE(rs.Relance({ { QStringLiteral("[Num]"), 2 } }));
    EXPECT_EQ(vb::CStr(compte.Value()), QStringLiteral("Éric"));
    EXPECT_EQ(comptesLus(rs), (QStringList { "Éric", "eric" }));
    // Written meanwhile: seen by the next run.
    db.Execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Compte) VALUES (3, 9, '401000')"), dbFailOnError);
    EXPECT_TRUE(rs.Relance({ { QStringLiteral("num"), 3 } }));
    EXPECT_EQ(comptesLus(rs), (QStringList { "Erica", "(Null)", "401000" }));
    // No row, then a missing value.
    EXPECT_TRUE(rs.Relance({ { QStringLiteral("Num"), 99 } }));
    EXPECT_TRUE(rs.Eof());
    EXPECT_JET(3061, rs.Relance({}));
}

INSTANTIATE_TEST_SUITE_P(Types, RelanceRequete,
    ::testing::Values(RelanceCas { "EnAvant", dbOpenForwardOnly }, RelanceCas { "Instantane", dbOpenSnapshot },
        RelanceCas { "FeuilleDynamique", dbOpenDynaset }),
    [](const ::testing::TestParamInfo<RelanceCas>& i) { return std::string(i.param.nom); });

TEST_F(DaoTest, UneRequeteRelanceeApresUnChangementDeDessinEstDecriteDeNouveau)
{
    Database db = creeBaseRemplie();
    QueryDef q = db.CreateQueryDef(QString(), QStringLiteral("SELECT * FROM Ecritures WHERE Piece = [Num]"));
    q.setParameter(QStringLiteral("Num"), 1);
    Recordset rs = q.OpenRecordset(dbOpenSnapshot);
    Recordset copie = rs.Clone();
    const int avant = rs.fields().Count();
    // Another connection adds a field to the table read.
    Database autre = DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("ALTER TABLE Ecritures ADD COLUMN Extra TEXT(10)"), dbFailOnError);
    autre.Execute(QStringLiteral("UPDATE Ecritures SET Extra = 'x' WHERE Piece = 2"), dbFailOnError);
    autre.Close();
    EXPECT_FALSE(rs.Relance({ { QStringLiteral("Num"), 2 } }));
    EXPECT_EQ(rs.fields().Count(), avant + 1);
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Extra")).Value()), QStringLiteral("x"));
    // The clone keeps the rows it shared.
    copie.MoveLast();
    EXPECT_EQ(copie.RecordCount(), 2);
    EXPECT_EQ(vb::CStr(copie(QStringLiteral("Compte")).Value()), QStringLiteral("706000"));
    Recordset table = db.OpenRecordset(QStringLiteral("Ecritures"), dbOpenTable);
    EXPECT_JET(3251, table.Relance({}));
}
