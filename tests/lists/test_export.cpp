// The export of a list's rows: the row forms (clipboard, delimited, fixed width), the table
// export and its refusals and commits, the workbook's cells and the XML document.

#include "lists/export.h"
#include "lists/liste.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "platform/xml/document.h"
#include "print/classeur.h"
#include "print/documentxml.h"
#include "tests/lists/base_listes.h"
#include "tests/support/noms.h"
#include "tests/support/classeur.h"
#include "tests/support/texte.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace lists;

namespace {

// The screen's questions of the export, answered by the test.
class DemandesScript : public DemandesExport
{
public:
    // An empty fichier plays the user who cancels: the answer is then false.
    bool ChoisitBase(QString& f) override
    {
        f = fichier;
        return !fichier.isEmpty();
    }
    bool ChoisitFichier(QString& f, const QString& ext) override
    {
        f = fichier;
        // Keeps the extension that the export proposes, so that a test can check it for its
        // format.
        extension = ext;
        return !fichier.isEmpty();
    }
    bool DemandeNomTable(QString& nom) override
    {
        // The calls are counted because a refused destination must end the export before any table
        // name is asked for; the count then stays at 0.
        ++nomsDemandes;
        nom = table;
        return true;
    }
    // Holds the text in a member and leaves the system clipboard alone, so the test can compare it
    // with the export's own result.
    void MetPressePapiers(const QString& t) override { pressePapiers = t; }
    QString fichier;
    QString table;
    QString extension;
    QString pressePapiers;
    int nomsDemandes = 0;
};

// Raw bytes, without any decoding, so that the code page and the line ends are compared as they
// were written. A file that cannot be opened gives an empty array, which no expected content
// equals.
QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


// ---------------------------------------------------------------- row forms

struct CasLargeur
{
    const char* nom;
    // The DAO type and the size of a field, then the number of positions its column must take in
    // the fixed-width form.
    int type;
    long taille;
    int largeur;
};
// Lets GoogleTest show the case by its name in a failure message.
void PrintTo(const CasLargeur& c, std::ostream* os)
{
    *os << c.nom;
}

class LargeurFixeExport : public ::testing::TestWithParam<CasLargeur>
{
};

TEST_P(LargeurFixeExport, SuitLeTypeDuChamp)
{
    EXPECT_EQ(LargeurFixe(GetParam().type, GetParam().taille), GetParam().largeur);
}

// Text follows the size of its field, 9 giving 9, and falls back to 100 when that size is 0. The
// numeric types have widths of their own that hold their longest value: 3 for 255, 6 for -32768,
// 11 for -2147483648.
const CasLargeur kLargeurs[] = {
    { "Octet", dao::dbByte, 1, 3 },
    { "Entier", dao::dbInteger, 2, 6 },
    { "EntierLong", dao::dbLong, 4, 11 },
    { "Monetaire", dao::dbCurrency, 8, 16 },
    { "Reel", dao::dbDouble, 8, 16 },
    { "Date", dao::dbDate, 8, 8 },
    { "TexteDeTaille9", dao::dbText, 9, 9 },
    { "TexteDeTailleZero", dao::dbText, 0, 100 },
    { "Memo", dao::dbMemo, 0, 200 },
    { "Booleen", dao::dbBoolean, 1, 10 },
};
INSTANTIATE_TEST_SUITE_P(Types, LargeurFixeExport, ::testing::ValuesIn(kLargeurs), vztest::NomLisible());

TEST(LignesExport, ChaqueFormeSepareEtTermineSaLigne)
{
    const QStringList abc = { "a", "b", "c" };
    // Each value is quoted, the last one included, and the separator stands between values only.
    // All three forms end their line with CR LF.
    EXPECT_EQ(LigneDelimitee(abc), QStringLiteral("\"a\";\"b\";\"c\"\r\n"));
    EXPECT_EQ(LignePressePapiers(abc), QStringLiteral("a\tb\tc\r\n"));
    // A Long takes 11 positions and a Text of size 0 takes 100, the last column as the others.
    const QString fixe = LigneLargeurFixe({ "12", "Banque" }, { 11, 100 });
    EXPECT_EQ(fixe,
        QStringLiteral("12") + QString(9, u' ') + QStringLiteral("Banque") + QString(94, u' ') + "\r\n");
    // A value longer than its column is cut on the right, so that the columns after it keep their
    // position.
    EXPECT_EQ(LigneLargeurFixe({ "123456" }, { 3 }), QStringLiteral("123\r\n"));
    // A quote inside a delimited value does not end it.
    EXPECT_EQ(LigneDelimitee({ "pouce 2\"", "x" }), QStringLiteral("\"pouce 2\"\"\";\"x\"\r\n"));
}

// What a spreadsheet would run as a formula is written as text; numbers stay numbers.
struct CasNeutre
{
    const char* nom;
    const char* valeur;
    const char* ecrit;
};

class TextesNeutres : public ::testing::TestWithParam<CasNeutre>
{
};

TEST_P(TextesNeutres, DansLesLignesDelimiteesEtLePressePapiers)
{
    const QString valeur = QString::fromUtf8(GetParam().valeur);
    const QString ecrit = QString::fromUtf8(GetParam().ecrit);
    EXPECT_EQ(LignePressePapiers({ valeur, "x" }), ecrit + "\tx\r\n");
    // The neutral text is the same in both forms, but the delimited one then doubles the quotes
    // inside it: ="a" first gets its apostrophe, and each of its two quotes is then written twice.
    EXPECT_EQ(LigneDelimitee({ valeur }), u'"' + QString(ecrit).replace(u'"', QStringLiteral("\"\"")) + "\"\r\n");
}

// An apostrophe goes in front of a text that starts with =, +, -, @, a tab or a carriage return,
// unless the whole text reads as a number. So -2+3 gets one, while -1234,50 and +12 do not, nor
// does -1 234,50 with its thousands blank. An equals sign further inside the text changes nothing,
// and an empty value stays empty.
const CasNeutre kNeutres[] = {
    { "Egal", "=1+1", "'=1+1" },
    { "PlusCommande", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0" },
    { "MoinsFormule", "-2+3", "'-2+3" },
    { "Arobase", "@SUM(A1)", "'@SUM(A1)" },
    { "Tabulation", "\t=1", "'\t=1" },
    { "RetourChariot", "\r=1", "'\r=1" },
    { "GuillemetsDansLaFormule", "=\"a\"", "'=\"a\"" },
    { "MontantNegatif", "-1234,50", "-1234,50" },
    { "MontantNegatifAvecMilliers", "-1 234,50", "-1 234,50" },
    { "MontantSigne", "+12", "+12" },
    { "TexteOrdinaire", "Banque", "Banque" },
    { "EgalAuMilieu", "a=b", "a=b" },
    { "Vide", "", "" },
};
INSTANTIATE_TEST_SUITE_P(Cas, TextesNeutres, ::testing::ValuesIn(kNeutres),
    [](const ::testing::TestParamInfo<CasNeutre>& i) { return std::string(i.param.nom); });

TEST(CellulesExport, LesSautsDeLigneDeviennentDesBlancsEtLeFormatSApplique)
{
    // CR LF counts as one line break and gives one blank, not two; a lone LF gives one as well.
    EXPECT_EQ(TexteCellule(vb::Variant(QStringLiteral("ligne 1\r\nligne 2\nfin")), QString()),
        QStringLiteral("ligne 1 ligne 2 fin"));
    EXPECT_EQ(TexteCellule(vb::Variant(1234.5), QStringLiteral("0.00")), QStringLiteral("1234,50"));
    // {RTF} is not a number format: it strips the markup and keeps the plain text.
    EXPECT_EQ(TexteCellule(vb::Variant(QStringLiteral("{\\rtf1\\ansi Gras\\par}")), QStringLiteral("{RTF}")),
        QStringLiteral("Gras"));
    // A DAO field name cannot contain a dot, so the one between table and field becomes an
    // underscore.
    EXPECT_EQ(NomChampExporte(QStringLiteral("PlanCp.Compte")), QStringLiteral("PlanCp_Compte"));
}

// ---------------------------------------------------------------- exporting a list

class ExportTest : public BaseListesTest
{
protected:
    // Opens the list on its own statement or, when widths are given, on a default view saved with
    // them. That view is stored under the same type and table as the list, before Init and Charge,
    // so that the loaded list shows its columns. The widths are separated by tabs, and 0 hides a
    // column: 9, 20, 0, 10 leaves out Classe.
    std::unique_ptr<Liste> ouvre(const QString& largeurs = {})
    {
        if (!largeurs.isEmpty()) {
            Vue v;
            v.typeVue = QStringLiteral("LPC");
            v.table = QStringLiteral("PlanCp");
            v.sql = kSql;
            v.defaut = true;
            v.largeurs = largeurs.split(u'\t');
            CreeTablesVues(db());
            EnregistreVue(db(), v);
        }
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.SqlDefaut = kSql;
        i.Boutons = QStringLiteral("1,&Fermer,Ech,27");
        // Several tests mark more than one row, which a single-choice list would not offer.
        i.MultiSelect = true;
        i.Titre = QStringLiteral("Plan comptable");
        l->Init(i);
        EXPECT_TRUE(l->Charge());
        return l;
    }
    // Adds n accounts of class 7 that sort after the 4xxxxx and 5xxxxx ones, so 401000 stays the
    // first row. Solde is never set and remains Null, which the table export relies on for its
    // check of raw values. The transaction groups all the insertions into one commit.
    void ajouteComptes(int n, const QString& intitule = QStringLiteral("Compte"))
    {
        dao::Workspace ws = dao::DBEngine().Workspaces(0);
        ws.BeginTrans();
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("PlanCp"), dao::dbOpenTable);
        for (int k = 0; k < n; ++k) {
            rs.AddNew();
            // The counter is padded with zeros to five digits after the 7: k = 0 gives 700000 and
            // k = 12 gives 700012.
            rs(QStringLiteral("Compte")) = vb::Variant(QStringLiteral("7%1").arg(k, 5, 10, QChar(u'0')));
            rs(QStringLiteral("Intitule")) = vb::Variant(intitule);
            rs(QStringLiteral("Classe")) = vb::Variant(7);
            rs.Update();
        }
        rs.Close();
        ws.CommitTrans();
    }
    QString fichier(const QString& nom) const { return QDir(dossier()).filePath(nom); }
    const QString kSql = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Classe, PlanCp.Solde "
                                        "FROM PlanCp ORDER BY PlanCp.Compte");
    DemandesScript demandes;
};

TEST_F(ExportTest, LeTexteDelimiteNExporteQueLesLignesMarqueesEtLesColonnesVisibles)
{
    // The quotes must come out doubled in the delimited file, and the accented letter as a single
    // CP1252 byte.
    execute(QStringLiteral("UPDATE PlanCp SET Intitule = 'Crédit \"court\"' WHERE Compte = '512000'"));
    auto l = ouvre(QStringLiteral("9\t20\t0\t10\t")); // Classe has no width
    l->Positionne(1);
    l->Selectionne();
    // Positionne moves from the current row: 1 reaches 411000, then 2 more reach 512000 and pass
    // over 411DUP, which stays unmarked.
    l->Positionne(2);
    l->Selectionne();
    demandes.fichier = fichier(QStringLiteral("comptes.txt"));
    const ResultatExport r = ExporteListe(*l, QStringLiteral("ASCIIDEL"), demandes);
    EXPECT_TRUE(r.termine);
    EXPECT_EQ(demandes.extension, QStringLiteral("TXT"));
    // The file has no title line, and the amounts are written as the list shows them, with two
    // decimals and a comma.
    EXPECT_EQ(lit(demandes.fichier),
        codepage::toCp1252(QStringLiteral("\"411000\";\"Clients\";\"100,50\"\r\n"
                                          "\"512000\";\"Crédit \"\"court\"\"\";\"-3,00\"\r\n")));
    EXPECT_EQ(ecran->inattendues(), 0);
}

TEST_F(ExportTest, LaLargeurFixeSuitLesTypesEtLeMemePourLaDerniereColonne)
{
    auto l = ouvre();
    demandes.fichier = fichier(QStringLiteral("fixe.txt"));
    ExporteListe(*l, QStringLiteral("ASCII"), demandes);
    const QString texte = codepage::fromCp1252(lit(demandes.fichier));
    const QStringList lignes = texte.split(QStringLiteral("\r\n"));
    // Five rows, each ended by CR LF, split into six pieces, the last one empty.
    ASSERT_EQ(lignes.size(), 6);
    // Compte (Text 9), Intitule (Text 30), Classe (Integer, 6), Solde (Double, 16).
    EXPECT_EQ(lignes[0], QStringLiteral("401000   Fournisseurs                  4     0,00            "));
    // 61 positions in all: the blanks that fill the last column must not be trimmed.
    EXPECT_EQ(lignes[0].size(), 9 + 30 + 6 + 16);
}

TEST_F(ExportTest, LePressePapiersSArreteApresSoixanteMilleCaracteres)
{
    // A row takes at least 42 characters (6 for the account, 30 for the title, 1 for the class, 3
    // tabs and the line end), so 2000 rows make 84000, well past the limit.
    ajouteComptes(2000, QString(30, u'x'));
    auto l = ouvre();
    const ResultatExport r = ExporteListe(*l, QStringLiteral("CLIPBOARD"), demandes);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("n'ont pu être copiées")));
    // What reaches the clipboard is exactly the shortened text of the result, in addition to the
    // warning shown to the user.
    EXPECT_EQ(demandes.pressePapiers, r.texte);
    EXPECT_GT(r.texte.size(), LimitePressePapiers);
    // The table holds 2005 rows, five of its own and the 2000 added, so a smaller count proves
    // that the export stopped early.
    EXPECT_LT(r.lignes, 2005);
    // The row that passed the limit is the last one kept.
    const qsizetype avantDerniere = r.texte.lastIndexOf(QStringLiteral("\r\n"), r.texte.size() - 3);
    // The backward search starts three characters before the end, ahead of the final CR LF, and so
    // finds the end of the row before the last. The text up to there, with the 2 characters of
    // that line end, was still within the limit; only the last row passed it.
    EXPECT_LE(avantDerniere + 2, LimitePressePapiers);
    EXPECT_TRUE(r.texte.startsWith(QStringLiteral("401000\tFournisseurs\t4\t0,00\r\n")));
}

TEST_F(ExportTest, LaTableExporteeValideApresLes51eEt102eLignesEtALaFin)
{
    ajouteComptes(115);
    auto l = ouvre(QStringLiteral("9\t20\t0\t10\t"));
    demandes.fichier = fichier(QStringLiteral("export")); // gets ".mdb"
    // The blanks around the name must be trimmed, since the table is looked up below as Comptes.
    demandes.table = QStringLiteral("  Comptes  ");
    const ResultatExport r = ExporteListe(*l, QStringLiteral("ACCESS97"), demandes);
    ASSERT_TRUE(r.termine);
    EXPECT_EQ(r.lignes, 120);
    // 115 added accounts and the five of the base make 120 rows. Commits come after 51 and after
    // 102, and the last one covers the remaining 18.
    EXPECT_EQ(r.validations, QList<long>({ 51, 102, 120 }));
    dao::Database cible = dao::DBEngine().OpenDatabase(fichier(QStringLiteral("export.mdb")));
    const dao::TableDef t = cible.tableDefs()(QStringLiteral("Comptes"));
    ASSERT_EQ(t.fields().Count(), 3); // Classe has no width
    // Solde is the fourth column of the list but the third field of the table: the hidden column
    // leaves no gap, and type and size follow the source field.
    EXPECT_EQ(t.fields()(2).Name(), QStringLiteral("Solde"));
    EXPECT_EQ(t.fields()(2).Type(), dao::dbDouble);
    EXPECT_EQ(t.fields()(0).Size(), 9);
    dao::Recordset rs
        = cible.OpenRecordset(QStringLiteral("SELECT Solde FROM Comptes WHERE Compte = '700000'"));
    EXPECT_TRUE(rs(QStringLiteral("Solde")).Value().isNull()); // raw values: a Null stays Null
    rs.Close();
    cible.Close();
}

TEST_F(ExportTest, LaTableRefuseUneBaseDeLaSocieteEtUnFichierQuiNEnEstPasUne)
{
    // The presence of this table is what makes the test's own database a company database, which
    // the export refuses as a destination.
    execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(30))"));
    auto l = ouvre();
    demandes.table = QStringLiteral("Comptes");
    demandes.fichier = chemin(); // the company database: it holds DefSte
    EXPECT_FALSE(ExporteListe(*l, QStringLiteral("ACCESS97"), demandes).termine);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral(
            "Cette base de données est une base QOR.\nElle ne peut être choisie comme destination..."));
    EXPECT_EQ(demandes.nomsDemandes, 0);

    const QString texte = fichier(QStringLiteral("notes.mdb"));
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The extension says database but the content is plain text: the content must decide.
    f.write("Ceci n'est pas une base de données, mais un texte assez long pour le dire.\n");
    f.close();
    demandes.fichier = texte;
    EXPECT_FALSE(ExporteListe(*l, QStringLiteral("ACCESS97"), demandes).termine);
    // The boxes add up over the whole test, so the second refusal is the one at index 1.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(ecran->boites().at(1).texte.contains(QStringLiteral("n'est pas une base de données")));
    // The refused file must keep its content and not be replaced by a new database.
    EXPECT_EQ(lit(texte).left(4), QByteArray("Ceci"));
    EXPECT_EQ(demandes.nomsDemandes, 0);
}

TEST_F(ExportTest, RemplacerUneTableDemandeEnNommantLaTableEtLeFichier)
{
    auto l = ouvre();
    const QString base = fichier(QStringLiteral("cible.mdb"));
    {
        dao::Database d = dao::DBEngine().CreateDatabase(base);
        // The old table has one field and one row, so a table kept as it was and a replaced one
        // are easy to tell apart.
        d.Execute(QStringLiteral("CREATE TABLE Comptes (Ancien TEXT(10))"));
        d.Execute(QStringLiteral("INSERT INTO Comptes VALUES ('garde')"));
        // Closed before the export opens the same file.
        d.Close();
    }
    demandes.fichier = base;
    demandes.table = QStringLiteral("Comptes");
    // The answer is queued before the call, because the question is put while the export runs.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(ExporteListe(*l, QStringLiteral("ACCESS97"), demandes).termine);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(
        QStringLiteral("La table \"Comptes\" existe déjà dans \"") + base));
    {
        dao::Database d = dao::DBEngine().OpenDatabase(base);
        // After Non the old field and its row are still there.
        EXPECT_EQ(vb::CStr(d.OpenRecordset(QStringLiteral("SELECT Ancien FROM Comptes"))(0).Value()),
            QStringLiteral("garde"));
        d.Close();
    }
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(ExporteListe(*l, QStringLiteral("ACCESS97"), demandes).termine);
    dao::Database d = dao::DBEngine().OpenDatabase(base);
    // After Oui the four columns of the list take the place of the single field Ancien; they are
    // not added to it.
    EXPECT_EQ(d.tableDefs()(QStringLiteral("Comptes")).fields().Count(), 4);
    d.Close();
}

TEST_F(ExportTest, LeClasseurMetLesTitresEnLigneUnEtLesLignesDesLaTroisieme)
{
    // The tests need texts that a spreadsheet could take for something else: a title that looks
    // like a formula, and just below an account with leading zeros and a title that starts with a
    // plus sign. 000123 sorts first, so it fills row 3, 401000 row 4 and 411000 row 5.
    execute(QStringLiteral("UPDATE PlanCp SET Intitule = '=HYPERLINK(\"x\")' WHERE Compte = '401000'"));
    execute(QStringLiteral(
        "INSERT INTO PlanCp (Compte, Intitule, Classe, Solde) VALUES ('000123', '+33 1', 0, 0)"));
    auto l = ouvre(QStringLiteral("9\t20\t0\t10\t"));
    demandes.fichier = fichier(QStringLiteral("classeur")); // gets ".xlsx"
    const ResultatExport r = ExporteListe(*l, QStringLiteral("EXCEL97"), demandes);
    ASSERT_TRUE(r.termine);
    EXPECT_EQ(demandes.extension, QStringLiteral("XLSX"));
    const vztest::ClasseurLu c = vztest::litClasseur(fichier(QStringLiteral("classeur.xlsx")));
    ASSERT_TRUE(c.lisible);
    EXPECT_EQ(c.texte(QStringLiteral("A1")), QStringLiteral("N° de compte"));
    // A reference of two characters ending in 2, such as B2, is a cell of row 2; the size test
    // keeps A12 from counting as one.
    for (const QString& ref : c.cellules.keys())
        EXPECT_FALSE(ref.endsWith(QLatin1Char('2')) && ref.size() == 2) << "row 2 stays empty: " << ref.toStdString();
    // Leading zeros kept, a formula-like text stays text, a number is a number. The workbook is
    // written as its rows come: a text is held in its cell (an inline string).
    EXPECT_EQ(c.type(QStringLiteral("A3")), QStringLiteral("inlineStr"));
    EXPECT_EQ(c.texte(QStringLiteral("A3")), QStringLiteral("000123"));
    EXPECT_EQ(c.texte(QStringLiteral("B3")), QStringLiteral("+33 1"));
    bool lien = false;
    // The title is searched for by type and content together: the right text in a cell of another
    // type would not do.
    for (const vztest::CelluleLue& v : c.cellules)
        lien = lien || (v.type == QLatin1String("inlineStr") && v.texte == QStringLiteral("=HYPERLINK(\"x\")"));
    EXPECT_TRUE(lien);
    EXPECT_EQ(c.type(QStringLiteral("C5")), QStringLiteral("n"));
    // Row 5 is 411000, and Solde is in column C because the hidden Classe takes none. The raw
    // number is stored with a dot, not as the list shows it, 100,50.
    EXPECT_EQ(c.texte(QStringLiteral("C5")), QStringLiteral("100.5"));
    EXPECT_FALSE(c.formule);
    for (const QString& ref : c.cellules.keys())
        EXPECT_FALSE(ref.startsWith(QLatin1Char('D'))) << "the column without width is not exported";
}

TEST_F(ExportTest, UnFichierExistantNEstRemplaceQuApresAccord)
{
    auto l = ouvre();
    demandes.fichier = fichier(QStringLiteral("liste.xls"));
    QFile f(demandes.fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A known content that tells later whether the file was replaced.
    f.write("avant");
    f.close();
    // Refusing the replacement must end the export and leave the file as it is.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(ExporteListe(*l, QStringLiteral("EXCELSTD"), demandes).termine);
    EXPECT_EQ(lit(demandes.fichier), QByteArray("avant"));
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(QStringLiteral("Le fichier \"") + demandes.fichier));
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(ExporteListe(*l, QStringLiteral("EXCELSTD"), demandes).termine);
    qorxml::Document d;
    // Under its .xls name the file is an XML document, so the XML reader can open it.
    d.Load(demandes.fichier);
    // With no row marked, the document is built from the recordset and says so in TYPE; marked
    // rows give Values, as the next test shows.
    EXPECT_EQ(d.Root().FirstChild(QStringLiteral("SOURCE")).GetAttribute(QStringLiteral("TYPE")),
        QStringLiteral("Recordset"));
    EXPECT_EQ(d.Root().FirstChild(QStringLiteral("COLUMNS")).ChildCount(QStringLiteral("COLUMN")), 4);
    const qorxml::Element lignes
        = d.Root().FirstChild(QStringLiteral("DATA")).FirstChild(QStringLiteral("ROWS"));
    ASSERT_EQ(lignes.ChildCount(QStringLiteral("ROW")), 5);
    // The children are numbered from 0: ROW 1 is the second account, 411000, and C 3 its fourth
    // column, Solde.
    EXPECT_EQ(lignes.Child(QStringLiteral("ROW"), 1).Child(QStringLiteral("C"), 3).Text(),
        QStringLiteral("100,50"));
    EXPECT_TRUE(lit(demandes.fichier).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_F(ExportTest, ExcelStandardAvecDesMarquesEcritLesTitresPuisLesLignesMarquees)
{
    auto l = ouvre();
    // Three rows on from the first one is 512000.
    l->Positionne(3);
    l->Selectionne();
    demandes.fichier = fichier(QStringLiteral("marques.xls"));
    ASSERT_TRUE(ExporteListe(*l, QStringLiteral("EXCELSTD"), demandes).termine);
    qorxml::Document d;
    d.Load(demandes.fichier);
    EXPECT_EQ(d.Root().FirstChild(QStringLiteral("SOURCE")).GetAttribute(QStringLiteral("TYPE")),
        QStringLiteral("Values"));
    // The titles are the display names of the columns and not the names of their fields: the
    // second reads Intitulé.
    EXPECT_EQ(d.Root().FirstChild(QStringLiteral("COLUMNS")).ChildAt(1).GetAttribute(QStringLiteral("NAME")),
        QStringLiteral("Intitulé"));
    const qorxml::Element lignes
        = d.Root().FirstChild(QStringLiteral("DATA")).FirstChild(QStringLiteral("ROWS"));
    // The titles belong to COLUMNS, so the single marked row is the only ROW.
    ASSERT_EQ(lignes.ChildCount(QStringLiteral("ROW")), 1);
    EXPECT_EQ(lignes.ChildAt(0).ChildAt(0).Text(), QStringLiteral("512000"));
}

// Every row marked but one: the rows are read forward by the list's statement, the one left out
// by its key, and the file holds the same bytes as when the same rows are marked one by one.
TEST_F(ExportTest, ToutMarquerSaufUneLigneEcritLesMemesOctetsQueLesLignesMarqueesUneAUne)
{
    for (const QString& code :
        { QStringLiteral("EXCELSTD"), QStringLiteral("ASCIIDEL"), QStringLiteral("EXCEL97") }) {
        SCOPED_TRACE(code.toStdString());
        const QString extension = code == QLatin1String("ASCIIDEL") ? QStringLiteral(".txt")
            : code == QLatin1String("EXCEL97")                      ? QStringLiteral(".xlsx")
                                                                    : QStringLiteral(".xls");
        const QString saufUne = fichier(code + QStringLiteral("_sauf_une") + extension);
        const QString uneAUne = fichier(code + QStringLiteral("_une_a_une") + extension);
        // A new list for each format, so that the marks of the one before do not carry over.
        auto l = ouvre();
        l->SelectionneTout();
        l->Positionne(1);
        // Selectionne toggles: on a list marked as a whole it takes the mark off this row, 411000,
        // which leaves four of the five.
        l->Selectionne();
        demandes.fichier = saufUne;
        const ResultatExport toutes = ExporteListe(*l, code, demandes);
        ASSERT_TRUE(toutes.termine);
        EXPECT_EQ(toutes.lignes, 4);
        EXPECT_EQ(l->AbsolutePosition(), 1) << "the list keeps its place";
        l->DeselectionGlobale();
        // Clears the marks and goes back to the first row, from which the moves below are counted.
        l->Positionne(0, 0);
        // Moves of 0, 2, 1 and 1 land on rows 0, 2, 3 and 4, and so skip row 1, the one left out
        // in the first export.
        for (const long saut : { 0, 2, 1, 1 }) {
            l->Positionne(saut);
            l->Selectionne();
        }
        demandes.fichier = uneAUne;
        ASSERT_TRUE(ExporteListe(*l, code, demandes).termine);
        if (code == QLatin1String("EXCEL97")) {
            // The workbook's archive differs by its dates: its cells are compared.
            const vztest::ClasseurLu a = vztest::litClasseur(saufUne);
            const vztest::ClasseurLu b = vztest::litClasseur(uneAUne);
            ASSERT_TRUE(a.lisible);
            // The same number of cells, and the same text under each reference of the second
            // workbook, together mean the same content.
            EXPECT_EQ(a.cellules.size(), b.cellules.size());
            for (auto i = b.cellules.cbegin(); i != b.cellules.cend(); ++i)
                EXPECT_EQ(a.texte(i.key()), i->texte) << i.key().toStdString();
            continue;
        }
        const QByteArray octets = lit(uneAUne);
        // Two equal files could both hold the wrong rows. This makes sure that 411DUP was written
        // and 411000 left out before the files are compared.
        EXPECT_TRUE(octets.contains("411DUP") && !octets.contains("411000")) << octets.toStdString();
        EXPECT_EQ(lit(saufUne), octets);
    }
}

// The XML documents of the export are written as the rows come: the same bytes as the document
// built in memory and saved, whatever the texts hold, and an empty recordset too.
TEST_F(ExportTest, LesDocumentsXmlEcritsEnFluxSontCeuxConstruitsEnMemoire)
{
    execute(QStringLiteral("UPDATE PlanCp SET Intitule = 'A & B <c> \"d\" ''e''' WHERE Compte = '401000'"));
    {
        dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM PlanCp ORDER BY Compte"), dao::dbOpenDynaset);
        // Edit works on the current record, which is the first one after opening: the lowest
        // account, 401000.
        rs.Edit();
        // Line breaks, a tab, a control character that XML 1.0 does not allow, accents and the
        // sequence ]]> are where two XML writers would most easily differ.
        rs(QStringLiteral("Intitule")) = vb::Variant(QStringLiteral("ligne\r\nsuite\ttab \u0001 été ]]>"));
        rs.Update();
    }
    const QString enFlux = fichier(QStringLiteral("flux.xls")), enMemoire = fichier(QStringLiteral("memoire.xls"));
    for (const QString& sql : { QStringLiteral("SELECT * FROM PlanCp ORDER BY Compte"),
             QStringLiteral("SELECT * FROM PlanCp WHERE Compte = 'aucun'") }) {
        SCOPED_TRACE(sql.toStdString());
        dao::Recordset r = db().OpenRecordset(sql, dao::dbOpenDynaset);
        print::EcritDocumentXMLRecordset(r, enFlux, { 1, 0, 3 });
        // Both writers get the same recordset and the same column numbers, out of order and with a
        // gap. The first has already read through the rows, so the second must start again from
        // the beginning.
        print::DocumentXMLRecordset(r, { 1, 0, 3 }).Save(enMemoire);
        EXPECT_EQ(lit(enFlux), lit(enMemoire));
    }
    // The first line holds the titles. The others bring markup, a Variant without a value, a line
    // without cells, a number and an empty text.
    const QList<QList<vb::Variant>> lignes { { vb::Variant(QStringLiteral(" N° ")), vb::Variant(QStringLiteral("a\"b")) },
        { vb::Variant(QStringLiteral("<1>")), vb::Variant() }, {}, { vb::Variant(12.5), vb::Variant(QString()) } };
    {
        // The streaming writer takes the titles first and then the rows from index 1, whereas the
        // in-memory one below gets the whole table in one call.
        print::DocumentXMLTableauEnFlux d(enFlux, lignes.first());
        for (qsizetype i = 1; i < lignes.size(); ++i)
            d.AjouteLigne(lignes[i]);
        // The document reaches its file only through Termine, so it has to be called before the
        // bytes are compared.
        d.Termine();
    }
    print::DocumentXMLTableau(lignes, true).Save(enMemoire);
    EXPECT_EQ(lit(enFlux), lit(enMemoire));
    // Titles without a single row: the part that holds the rows must be closed in the same way by
    // both writers.
    print::DocumentXMLTableauEnFlux(enFlux, { vb::Variant(QStringLiteral("X")) }).Termine();
    print::DocumentXMLTableau({ { vb::Variant(QStringLiteral("X")) } }, true).Save(enMemoire);
    EXPECT_EQ(lit(enFlux), lit(enMemoire));
}

// A document left unfinished (an error while the rows are read) leaves the file as it was; a
// file that cannot be written raises error 75.
TEST_F(ExportTest, UnDocumentXmlInterrompuLaisseLeFichierCommeIlEtait)
{
    const QString chemin = fichier(QStringLiteral("avant.xls"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("avant");
    f.close();
    {
        print::DocumentXMLTableauEnFlux d(chemin, { vb::Variant(QStringLiteral("X")) });
        // 20000 rows of 45 characters make some 900000 characters, so the document is far advanced
        // when the object is destroyed at the end of the block without Termine.
        for (int i = 0; i < 20000; ++i)
            d.AjouteLigne({ vb::Variant(QStringLiteral("une ligne assez longue pour remplir le tampon")) });
    }
    EXPECT_EQ(lit(chemin), QByteArray("avant"));
    try {
        print::DocumentXMLTableauEnFlux d(QStringLiteral("/dossier-absent/x.xls"), {});
        // The error may come from the constructor or from here; the failure on the next line is
        // reached only if neither raises it.
        d.Termine();
        ADD_FAILURE() << "no error";
    } catch (const vb::Erreur& e) {
        // 75 is Visual Basic's number for a path or file access error.
        EXPECT_EQ(e.numero(), 75);
    }
}

// The workbook written as its rows come: texts stay texts (inline), numbers are numbers, a cell
// of a row already written is ignored, and a workbook that cannot be written is reported
// without leaving a file.
TEST_F(ExportTest, LeClasseurEnFluxEcritSesLignesDansLOrdre)
{
    const QString chemin = fichier(QStringLiteral("flux.xlsx"));
    {
        print::ClasseurEnFlux c(chemin, QStringLiteral("Plan [comptable]"));
        c.EcritTexte(1, 1, QStringLiteral("00123"));
        c.EcritNombre(1, 2, 12.5);
        c.EcritTexte(3, 1, QStringLiteral("=1+1"));
        // Longer than a cell may hold: the text must be cut to LongueurTexteMaximum and not make
        // the workbook fail.
        c.EcritTexte(3, 2, QString(40000, QLatin1Char('x')));
        // Row 3 has been started, and a file written forward cannot go back to row 2: the call is
        // ignored without an error.
        c.EcritTexte(2, 1, QStringLiteral("trop tard"));
        // Rows are numbered from 1, so row 0 is outside the sheet and ignored too.
        c.EcritTexte(0, 1, QStringLiteral("hors feuille"));
        // An empty text writes no cell, which is why A4 is missing from the keys below.
        c.EcritTexte(4, 1, QString());
        QString erreur;
        ASSERT_TRUE(c.Termine(erreur)) << erreur.toStdString();
    }
    const vztest::ClasseurLu lu = vztest::litClasseur(chemin);
    ASSERT_TRUE(lu.lisible);
    EXPECT_FALSE(lu.formule);
    // A sheet name cannot contain square brackets. The first one becomes a blank, which makes two
    // in a row, and nothing is left of the one at the end.
    EXPECT_EQ(lu.nomFeuille, QStringLiteral("Plan  comptable"));
    // The references are sorted as text, so A3 comes before B1.
    EXPECT_EQ(lu.cellules.keys(),
        QStringList({ QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("B1"), QStringLiteral("B3") }));
    EXPECT_EQ(lu.type(QStringLiteral("A1")), QStringLiteral("inlineStr"));
    EXPECT_EQ(lu.texte(QStringLiteral("A1")), QStringLiteral("00123"));
    EXPECT_EQ(lu.type(QStringLiteral("B1")), QStringLiteral("n"));
    EXPECT_EQ(lu.texte(QStringLiteral("B1")), QStringLiteral("12.5"));
    EXPECT_EQ(lu.texte(QStringLiteral("A3")), QStringLiteral("=1+1"));
    EXPECT_EQ(lu.texte(QStringLiteral("B3")).size(), print::Classeur::LongueurTexteMaximum);

    print::ClasseurEnFlux impossible(QStringLiteral("/dossier-absent/x.xlsx"));
    // Writing into a folder that does not exist raises nothing here: the failure is told by
    // Termine, through its result and the message it fills in.
    impossible.EcritTexte(1, 1, QStringLiteral("x"));
    QString erreur;
    EXPECT_FALSE(impossible.Termine(erreur));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/dossier-absent/x.xlsx")));
}

} // namespace
