// The edition export: an "X" job's document of pages, blocks and controls, its rows written as
// comma-separated text, and the spreadsheet's table of columns.

#include "platform/codepage/codepage.h"
#include "print/classeur.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/exportedition.h"
#include "print/modele.h"
#include "print/pagesedition.h"
#include "print/script.h"
#include "tests/print/impression_support.h"
#include "tests/support/classeur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace print::test {
namespace {

// Services handed to the print engine by these tests. They load the model held here, answer the
// file question with the path held here, and note each extension asked for. A test drives an
// export by changing `fichier` or the inherited `script` before it starts the job.
class ServicesExport : public ServicesScript
{
public:
    bool PrepareEdition(TravailImpression&, int&) override
    {
        // The model must be filled before the job prints, as the script names its blocks. The
        // edition goes on after this false: the rows checked below are printed with it.
        ChargeModeleEdition(modele);
        return false;
    }
    bool DemandeFichierExport(QString& f, const QString& extension, const QString&) override
    {
        // Noted before the answer is known, so a question answered without a file still counts in
        // the list.
        extensions << extension;
        f = fichier;
        // An empty path stands for a choice given up, and DebutExportEdition then returns false.
        return !fichier.isEmpty();
    }
    ModeleEdition modele;
    QString fichier;
    QStringList extensions;
};

class ExportEditionTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        // The engine keeps a pointer to this fixture's member, set after the base class has done
        // its own set-up. From here on the job's model, script and file question come from
        // `exporte`.
        moteur.Services = &exporte;
        ControleModele a = zoneModele(ControleLibelle, 10, 0, 100, 20);
        // The bracketed name is replaced by the script variable of that name: with A set to "a",
        // the exported text is "a".
        a.libelle = "[A]";
        a.cadrage = 0;
        ControleModele b = zoneModele(ControleLibelle, 200, 0, 300, 20);
        b.libelle = "[B]";
        b.cadrage = 2;
        ControleModele cadre = zoneModele(ControleRectangle, 0, 0, 310, 22);
        // The order matters: blocks refer to their controls by index in this list, so a control
        // put in front would shift the 0, 1, 2 used by "Ligne".
        exporte.modele.controles = { a, b, cadre };
        BlocModele ligne;
        ligne.nom = "Ligne";
        ligne.nomCourt = "L";
        ligne.hauteur = 24;
        ligne.controles = { 0, 1, 2 };
        // A block with a height but neither controls nor a short name. It still appears in the XML
        // document, yet adds no line to the text file.
        BlocModele vide;
        vide.nom = "Vide";
        vide.hauteur = 10;
        exporte.modele.blocs = { ligne, vide };
        services.script = nullptr;
        exporte.script = [](int) {
            // The variables are set before ImprimeBlocs because the labels take the values they
            // have when their block is printed. The quote inside B shows how each format treats
            // it: unchanged in the XML, doubled in the text file.
            script::AffecteVariable(QStringLiteral("A"), vb::Variant(QStringLiteral("a")));
            script::AffecteVariable(QStringLiteral("B"), vb::Variant(QStringLiteral("x\"y")));
            ImprimeBlocs(QStringLiteral("Ligne"));
            ImprimeBlocs(QStringLiteral("Vide"));
            return 0;
        };
    }
    // An edition of 300 rows over several pages, the text of A made by `a`: its whole document,
    // exported as XML.
    qorxml::Document editionLongue(QString (*a)(int))
    {
        // The function pointer is captured by value and the script stays installed after this
        // method returns. The caller can therefore run a second export, in another mode, over the
        // same 300 rows.
        exporte.script = [a](int) {
            for (int i = 0; i < 300; ++i) {
                script::AffecteVariable(QStringLiteral("A"), vb::Variant(a(i)));
                // B carries its own quotes, for example "14" with quotes at row 2, so each row of
                // the text export has quotes to double.
                script::AffecteVariable(QStringLiteral("B"), vb::Variant(QStringLiteral("\"%1\"").arg(i * 7)));
                ImprimeBlocs(QStringLiteral("Ligne"));
                // Breaks fall after rows 39, 79 and so on up to 279, seven in all, and the last is
                // followed by twenty more rows. The edition thus has several pages whatever number
                // of rows a page could hold.
                if (i % 40 == 39) SautPage();
            }
            return 0;
        };
        // The path is left in `exporte.fichier`. A caller that exports to a file afterwards sets
        // its own path first, or it would write over this one.
        exporte.fichier = temp.filePath(QStringLiteral("entier.xml"));
        EXPECT_TRUE(DebutExportEdition(ExportXml));
        TravailImpression t = travail(QStringLiteral("X"));
        moteurImpression().ImprimeEdition(t);
        qorxml::Document entier;
        entier.Load(exporte.fichier);
        EXPECT_GT(entier.Root().ChildCount(QStringLiteral("Page")), 2) << "the edition runs over several pages";
        return entier;
    }
    QByteArray lu(const QString& chemin) const
    {
        // A file that cannot be opened reads as empty, so a comparison with expected bytes fails
        // instead of stopping the run.
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ServicesExport exporte;
};

TEST_F(ExportEditionTest, UnTravailXDonneSesPagesSesBlocsEtSesControles)
{
    exporte.fichier = temp.filePath(QStringLiteral("releve.xml"));
    // This call comes before the job, as it chooses the mode and asks for the file that the "X"
    // job then writes.
    ASSERT_TRUE(DebutExportEdition(ExportXml));
    EXPECT_EQ(exporte.extensions, QStringList { QStringLiteral("xml") });
    TravailImpression t = travail(QStringLiteral("X"));
    moteurImpression().ImprimeEdition(t);
    EXPECT_EQ(DonneModeExport(), ExportXml) << "the mode goes back to 0";
    qorxml::Document d;
    d.Load(exporte.fichier);
    const qorxml::Element racine = d.Root();
    EXPECT_EQ(racine.Name(), QStringLiteral("Edition"));
    EXPECT_EQ(racine.GetAttribute(QStringLiteral("Titre")), QStringLiteral(" \"Pièces\""));
    const QList<qorxml::Element> pages = racine.Children(QStringLiteral("Page"));
    ASSERT_EQ(pages.size(), 1);
    const QList<qorxml::Element> blocs = pages[0].Children(QStringLiteral("Bloc"));
    ASSERT_EQ(blocs.size(), 2);
    EXPECT_EQ(blocs[0].GetAttribute(QStringLiteral("Nom")), QStringLiteral("Ligne"));
    EXPECT_EQ(blocs[0].GetAttribute(QStringLiteral("NomCourt")), QStringLiteral("L"));
    EXPECT_TRUE(blocs[0].HasAttribute(QStringLiteral("Y")));
    const QList<qorxml::Element> controles = blocs[0].Children(QStringLiteral("Control"));
    ASSERT_EQ(controles.size(), 3);
    // Lists compare in order, so this fixes the sequence of the attributes as well as their names.
    // Adding or moving an attribute in the export means changing this list.
    EXPECT_EQ(controles[0].AttributeNames(),
        (QStringList { "Type", "FontName", "FontSize", "FontBold", "FontItalic", "FontUnderline", "X", "Y", "W", "H",
            "Cadrage", "FgColor", "BgColor", "Format", "Texte" }))
        << "a plain label has no Src";
    EXPECT_EQ(controles[0].GetAttribute(QStringLiteral("Type")), QStringLiteral("LABEL"));
    EXPECT_EQ(controles[1].GetAttribute(QStringLiteral("Texte")), QStringLiteral("x\"y"));
    EXPECT_EQ(controles[2].GetAttribute(QStringLiteral("Type")), QStringLiteral("SHAPE"));
    EXPECT_EQ(blocs[1].ChildCount(), 0) << "a block without controls";
    EXPECT_EQ(blocs[1].AttributeNames(), (QStringList { "Nom", "NomCourt", "Y" }));
}

TEST_F(ExportEditionTest, LeTexteEcritUneLigneParRangEntreGuillemets)
{
    exporte.fichier = temp.filePath(QStringLiteral("releve.txt"));
    ASSERT_TRUE(DebutExportEdition(ExportTexte));
    EXPECT_EQ(exporte.extensions, QStringList { QStringLiteral("txt") });
    TravailImpression t = travail(QStringLiteral("X"));
    moteurImpression().ImprimeEdition(t);
    // Each label becomes a quoted field, a quote within it is doubled, and a comma separates the
    // fields: a and x"y give "a","x""y" and a line end. The rectangle adds no field and the empty
    // block no line.
    EXPECT_EQ(lu(exporte.fichier), QByteArray("\"a\",\"x\"\"y\"\r\n"));
}

// A text export of many pages, written page by page as the run goes, holds the same bytes as the
// whole edition's document made into text at once.
TEST_F(ExportEditionTest, LeTexteDePlusieursPagesEgaleCeluiDuDocumentEntier)
{
    // Accents, a character outside Windows-1252 and one XML cannot hold, as the document has them.
    const qorxml::Document entier
        = editionLongue([](int i) { return QStringLiteral("écriture %1 \u0151\u0001€").arg(i); });
    // The expected bytes come from the document of the XML export, turned into lines and then into
    // Windows-1252. Both paths must treat the characters that code page lacks in the same way.
    QByteArray attendu;
    for (const QString& ligne : LignesTexteExport(entier)) attendu += codepage::toCp1252(ligne) + "\r\n";
    // One line per printed row, with nothing added by the page breaks. It also rules out two empty
    // results passing as equal.
    ASSERT_EQ(attendu.count("\r\n"), 300);

    // The script left by editionLongue prints the same rows again, this time to a path of its own.
    exporte.fichier = temp.filePath(QStringLiteral("pages.txt"));
    ASSERT_TRUE(DebutExportEdition(ExportTexte));
    TravailImpression texte = travail(QStringLiteral("X"));
    moteurImpression().ImprimeEdition(texte);
    EXPECT_EQ(lu(exporte.fichier), attendu);
    EXPECT_LE(etat().Export.Document.Root().ChildCount(QStringLiteral("Page")), 1) << "only the last page was kept";
}

// A text file that cannot be written is said at the end, and the job leaves no file.
TEST_F(ExportEditionTest, UnTexteImpossibleAEcrireEstSignale)
{
    // The folder "absent" is not created, so the file cannot be opened. The start of the export
    // still succeeds, and the failure shows only once the job has run.
    exporte.fichier = temp.filePath(QStringLiteral("absent/releve.txt"));
    ASSERT_TRUE(DebutExportEdition(ExportTexte));
    TravailImpression t = travail(QStringLiteral("X"));
    moteurImpression().ImprimeEdition(t);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().first().texte,
        QStringLiteral("Une erreur est survenue lors de l'export : Erreur d'accès au chemin/fichier"));
    EXPECT_FALSE(QFile::exists(exporte.fichier));
}

// `fichier` is left empty here, so the file question is answered with false. The list still holds
// only "txt" after the spreadsheet has started, which shows that this mode asks nothing. A mode
// number outside the known ones is refused.
TEST_F(ExportEditionTest, SansFichierChoisiLExportNeCommencePas)
{
    EXPECT_FALSE(DebutExportEdition(ExportTexte));
    EXPECT_TRUE(DonneCheminExport().isEmpty());
    EXPECT_TRUE(DebutExportEdition(ExportTableur)) << "the spreadsheet needs no file";
    EXPECT_EQ(exporte.extensions, QStringList { QStringLiteral("txt") });
    EXPECT_FALSE(DebutExportEdition(3));
}

using vztest::partieZip;

// Reads the spreadsheet table back as rows of texts, following DATA, ROWS, ROW and C. Empty cells
// stay in the list as empty strings, so an index in a row is also the column, counted from 0.
QList<QStringList> cellules(const qorxml::Document& d)
{
    QList<QStringList> rangs;
    for (const qorxml::Element& r : d.Root().FirstChild(QStringLiteral("DATA")).FirstChild(QStringLiteral("ROWS")).Children(QStringLiteral("ROW"))) {
        QStringList l;
        for (const qorxml::Element& c : r.Children(QStringLiteral("C"))) l << c.Text();
        rangs << l;
    }
    return rangs;
}

// The spreadsheet export: the edition's rows as a workbook opened by the desktop, whose cells are
// all texts.
TEST_F(ExportEditionTest, LeTableurSOuvreAvecDesCellulesDeTexte)
{
    // Two texts a spreadsheet would change if it were left to interpret them: 00123 would lose its
    // zeros as a number, and =1+1 would become a formula.
    exporte.script = [](int) {
        script::AffecteVariable(QStringLiteral("A"), vb::Variant(QStringLiteral("00123")));
        script::AffecteVariable(QStringLiteral("B"), vb::Variant(QStringLiteral("=1+1")));
        ImprimeBlocs(QStringLiteral("Ligne"));
        return 0;
    };
    ASSERT_TRUE(DebutExportEdition(ExportTableur));
    TravailImpression t = travail(QStringLiteral("X"));
    moteurImpression().ImprimeEdition(t);
    // When no workbook was opened, the failure message shows the text of the first message box, if
    // there is one. The assertion also protects the call to first() that follows.
    ASSERT_EQ(ecran.fichiersOuverts().size(), 1) << (ecran.boites().isEmpty() ? std::string() : ecran.boites().first().texte.toStdString());
    const QString classeur = ecran.fichiersOuverts().first();
    EXPECT_TRUE(classeur.endsWith(QStringLiteral(".xlsx")));
    const QByteArray feuille = partieZip(classeur, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(feuille.isEmpty());
    EXPECT_FALSE(feuille.contains("<f>")) << "no formula: " << feuille.toStdString();
    // Written as its rows come, the workbook holds each text in its cell.
    EXPECT_EQ(feuille.count("t=\"inlineStr\""), 2) << "two text cells: " << feuille.toStdString();
    EXPECT_TRUE(feuille.contains(">00123<")) << feuille.toStdString();
    EXPECT_TRUE(feuille.contains(">=1+1<")) << feuille.toStdString();
    // The test gave no path for this workbook, so it removes the one the export reports.
    QFile::remove(classeur);
}

// Gives the name of a cell from its column and row, both counted from 1: column 26 is Z and column
// 28 is AB. A column of 0 would give no letters.
QString referenceCellule(int colonne, int ligne)
{
    QString lettres;
    // The letters have no zero, hence the subtraction before each division. For 28, 27 % 26 = 1
    // gives B and 27 / 26 = 1 leaves 1, which gives A in front: AB. For 26, 25 gives Z and nothing
    // is left.
    for (int c = colonne; c > 0; c = (c - 1) / 26)
        lettres.prepend(QChar(u'A' + (c - 1) % 26));
    return lettres + QString::number(ligne);
}

// A spreadsheet export of many pages, its rows kept in a file as the run goes, has the cells of
// the table made from the whole edition's document at once; the document keeps one page.
TEST_F(ExportEditionTest, LeTableurDePlusieursPagesALesCellulesDuDocumentEntier)
{
    // One row in three has an empty A. Its B must stay in its own column and not slide into the
    // free place.
    const qorxml::Document entier
        = editionLongue([](int i) { return i % 3 == 0 ? QString() : QStringLiteral("écriture %1 \u0151").arg(i); });
    // Only cells with text are expected. As the two maps must be equal, a workbook that listed its
    // empty cells would fail too.
    QMap<QString, QString> attendues;
    const QList<QStringList> rangs = cellules(DocumentTableurExport(entier));
    ASSERT_EQ(rangs.size(), 300);
    // The table counts from 0 and the sheet from 1, so the first printed row is expected in row 1,
    // with no heading line above it.
    for (qsizetype l = 0; l < rangs.size(); ++l)
        for (qsizetype c = 0; c < rangs[l].size(); ++c)
            if (!rangs[l][c].isEmpty())
                attendues.insert(referenceCellule(int(c) + 1, int(l) + 1), rangs[l][c]);

    ASSERT_TRUE(DebutExportEdition(ExportTableur));
    TravailImpression tableur = travail(QStringLiteral("X"));
    moteurImpression().ImprimeEdition(tableur);
    EXPECT_LE(etat().Export.Document.Root().ChildCount(QStringLiteral("Page")), 1)
        << "only the last page was kept";
    ASSERT_EQ(ecran.fichiersOuverts().size(), 1);
    const vztest::ClasseurLu lu = vztest::litClasseur(ecran.fichiersOuverts().first());
    // Removed as soon as it is read, before an assertion can leave the test and keep the file on
    // disk.
    QFile::remove(ecran.fichiersOuverts().first());
    ASSERT_TRUE(lu.lisible);
    QMap<QString, QString> trouvees;
    for (auto i = lu.cellules.cbegin(); i != lu.cellules.cend(); ++i) trouvees.insert(i.key(), i->texte);
    EXPECT_EQ(trouvees, attendues);
}

// The workbook writer itself: texts stay texts, numbers are numbers, cells land where asked,
// and the sheet takes a name a spreadsheet accepts.
TEST(Classeur, LesTextesRestentDesTextesEtLesNombresDesNombres)
{
    // The process number in the name keeps test programs running at the same time from sharing one
    // file.
    const QString fichier = QDir::temp().filePath(QStringLiteral("vz_classeur_%1.xlsx").arg(QCoreApplication::applicationPid()));
    Classeur c(QStringLiteral("Plan [comptable]: 2008/2009 et un titre bien trop long"));
    c.EcritTexte(1, 1, QStringLiteral("=1+2"));
    c.EcritTexte(1, 2, QStringLiteral("00123"));
    c.EcritNombre(1, 3, 12.5);
    c.EcritTexte(1, 28, QStringLiteral("<a & \"b\">"));
    c.EcritTexte(3, 1, QStringLiteral("@SUM(A1)"));
    // Longer than a cell may hold. The writer cuts it to LongueurTexteMaximum and the save still
    // succeeds.
    c.EcritTexte(3, 2, QString(40000, QLatin1Char('x')));
    // Rows and columns count from 1, so this write falls outside the sheet and is dropped. The six
    // cells counted below are A1, B1, C1, AB1, A3 and B3.
    c.EcritTexte(0, 1, QStringLiteral("hors feuille"));
    QString erreur;
    ASSERT_TRUE(c.Enregistre(fichier, erreur)) << erreur.toStdString();
    const vztest::ClasseurLu lu = vztest::litClasseur(fichier);
    QFile::remove(fichier);
    ASSERT_TRUE(lu.lisible);
    EXPECT_FALSE(lu.formule);
    EXPECT_EQ(lu.cellules.size(), 6);
    EXPECT_EQ(lu.type(QStringLiteral("A1")), QStringLiteral("s"));
    EXPECT_EQ(lu.texte(QStringLiteral("A1")), QStringLiteral("=1+2"));
    EXPECT_EQ(lu.texte(QStringLiteral("B1")), QStringLiteral("00123"));
    EXPECT_EQ(lu.type(QStringLiteral("C1")), QStringLiteral("n"));
    EXPECT_EQ(lu.texte(QStringLiteral("C1")), QStringLiteral("12.5"));
    // Column 28 lands in AB, and the characters that have a meaning in XML come back as they were
    // given.
    EXPECT_EQ(lu.texte(QStringLiteral("AB1")), QStringLiteral("<a & \"b\">"));
    EXPECT_EQ(lu.texte(QStringLiteral("A3")), QStringLiteral("@SUM(A1)"));
    EXPECT_EQ(lu.texte(QStringLiteral("B3")).size(), Classeur::LongueurTexteMaximum);
    // The brackets, the colon and the slash each become a space. The result fits a cut at 31
    // characters, the limit of spreadsheets for a sheet name: the cut would end on the space after
    // "et", and that space is gone, leaving 30.
    EXPECT_EQ(lu.nomFeuille, QStringLiteral("Plan  comptable   2008 2009 et"));
}

// Forbidden characters become spaces, and apostrophes or spaces at the ends are removed. If
// nothing is left, the default name is used: "[]" becomes two spaces, then nothing, then Feuille1.
TEST(Classeur, UnNomDeFeuilleEstRenduValide)
{
    EXPECT_EQ(Classeur::NomFeuilleValide(QString()), QStringLiteral("Feuille1"));
    EXPECT_EQ(Classeur::NomFeuilleValide(QStringLiteral("'Liste'")), QStringLiteral("Liste"));
    EXPECT_EQ(Classeur::NomFeuilleValide(QStringLiteral("a?b*c")), QStringLiteral("a b c"));
    EXPECT_EQ(Classeur::NomFeuilleValide(QStringLiteral("[]")), QStringLiteral("Feuille1"));
}

// A file that cannot be written is reported and leaves nothing behind.
TEST(Classeur, UnFichierImpossibleAEcrireEstSignale)
{
    Classeur c;
    c.EcritTexte(1, 1, QStringLiteral("x"));
    QString erreur;
    EXPECT_FALSE(c.Enregistre(QStringLiteral("/nonexistent-folder/x.xlsx"), erreur));
    EXPECT_FALSE(erreur.isEmpty());
}

// A document made by hand: one block whose text controls are (X, Y, W, H, text).
struct Zone
{
    int x, y, w, h;
    const char* texte;
};

// Builds one page with the control attributes set below, without running a print job. Each inner
// list is a block, and `cadrage` applies to all its labels.
qorxml::Document documentDe(const QList<QList<Zone>>& blocs, int cadrage = 0)
{
    qorxml::Document d;
    qorxml::Element page = d.CreateRoot(QStringLiteral("Edition")).AppendChild(QStringLiteral("Page"));
    for (const QList<Zone>& zones : blocs) {
        qorxml::Element bloc = page.AppendChild(QStringLiteral("Bloc"));
        for (const Zone& z : zones) {
            qorxml::Element c = bloc.AppendChild(QStringLiteral("Control"));
            c.SetAttribute(QStringLiteral("Type"), QStringLiteral("LABEL"));
            c.SetAttribute(QStringLiteral("X"), QString::number(z.x));
            c.SetAttribute(QStringLiteral("Y"), QString::number(z.y));
            c.SetAttribute(QStringLiteral("W"), QString::number(z.w));
            c.SetAttribute(QStringLiteral("H"), QString::number(z.h));
            c.SetAttribute(QStringLiteral("Cadrage"), QString::number(cadrage));
            c.SetAttribute(QStringLiteral("Texte"), QString::fromUtf8(z.texte));
        }
        // Each block also gets a shape without position or text. It must produce neither a field
        // nor a cell, so the expected rows below hold labels only.
        qorxml::Element forme = bloc.AppendChild(QStringLiteral("Control"));
        forme.SetAttribute(QStringLiteral("Type"), QStringLiteral("SHAPE"));
    }
    return d;
}

// One block and the text lines expected from it. `nom` becomes part of the test's name, so it may
// hold only letters and digits.
struct CasRangs
{
    const char* nom;
    QList<Zone> zones;
    QStringList lignes;
};

class RangsDuBloc : public ::testing::TestWithParam<CasRangs>
{
};

TEST_P(RangsDuBloc, LesControlesSeRangentEnLignes)
{
    EXPECT_EQ(LignesTexteExport(documentDe({ GetParam().zones })), GetParam().lignes);
}

// Labels are grouped in rows by height, then ordered by X. In "MemeHauteur", b at Y 0 and a at Y 2
// share a row, and a comes first with X 10 against 200. In "TroisRangs" the zones are given out of
// order: Y 0, 30 and 60 give three lines, and "un bis" joins "un" on the first.
INSTANTIATE_TEST_SUITE_P(Blocs, RangsDuBloc,
    ::testing::Values(CasRangs { "MemeHauteur", { { 200, 0, 50, 20, "b" }, { 10, 2, 50, 20, "a" } }, { "\"a\",\"b\"" } },
        CasRangs { "LUnSousLAutre", { { 10, 40, 50, 20, "bas" }, { 60, 0, 50, 20, "haut" } }, { "\"haut\"", "\"bas\"" } },
        CasRangs { "TroisRangs",
            { { 10, 0, 50, 20, "un" }, { 20, 60, 50, 20, "trois" }, { 30, 30, 50, 20, "deux" }, { 40, 0, 50, 20, "un bis" } },
            { "\"un\",\"un bis\"", "\"deux\"", "\"trois\"" } },
        CasRangs { "Guillemets", { { 10, 0, 50, 20, "x\"y" } }, { "\"x\"\"y\"" } }),
    [](const auto& i) { return std::string(i.param.nom); });

// The labels reach from 0 to 1000 and make ten columns, so each matches a width of 100: X 500
// falls at index 5 and X 900 at index 9. The second block has a single label, and its row is
// filled with empty cells up to the same ten.
TEST(TableurExport, TroisCellulesDonnentDixColonnesALeurPlace)
{
    const qorxml::Document t = DocumentTableurExport(
        documentDe({ { { 0, 0, 100, 20, "a" }, { 500, 0, 100, 20, "b" }, { 900, 0, 100, 20, "c" } }, { { 0, 0, 100, 20, "d" } } }));
    EXPECT_EQ(t.Root().Name(), QStringLiteral("Document"));
    EXPECT_EQ(t.Root().FirstChild(QStringLiteral("COLUMNS")).ChildCount(QStringLiteral("COLUMN")), 10);
    const QList<QStringList> rangs = cellules(t);
    ASSERT_EQ(rangs.size(), 2);
    EXPECT_EQ(rangs[0], (QStringList { "a", "", "", "", "", "b", "", "", "", "c" }));
    EXPECT_EQ(rangs[1].size(), 10) << "every row padded to the columns";
    EXPECT_EQ(rangs[1].first(), QStringLiteral("d"));
}

TEST(TableurExport, UnLongTexteEstCoupeEtUnRangLargeGardeToutesSesCellules)
{
    const QByteArray long300(300, 'z');
    QList<Zone> quatorze;
    // Fourteen labels side by side, from X 0 to 650, need more than the ten columns of the
    // previous case. Zone keeps only a pointer, so `long300` must live until documentDe has copied
    // the text.
    for (int k = 0; k < 14; ++k) quatorze << Zone { k * 50, 0, 40, 20, k == 0 ? long300.constData() : "v" };
    const qorxml::Document t = DocumentTableurExport(documentDe({ quatorze }));
    EXPECT_GE(t.Root().FirstChild(QStringLiteral("COLUMNS")).ChildCount(QStringLiteral("COLUMN")), 14);
    const QList<QStringList> rangs = cellules(t);
    ASSERT_EQ(rangs.size(), 1);
    // The 300 characters are cut to 255, while the thirteen short texts all keep a cell.
    EXPECT_EQ(rangs[0].first().size(), 255);
    EXPECT_EQ(rangs[0].count(QStringLiteral("v")), 13);
}

} // namespace
} // namespace print::test
