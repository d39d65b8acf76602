// The recordset XML document of single values and tables of values, its content kinds, and
// whether the desktop has a spreadsheet program to send a document to.

#include "print/documentxml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print::test {
namespace {

// One case of the description test: the value given, then the type and size expected back. Scale
// and label are not in the case because the test expects 0 and an empty label for every value.
struct CasValeur
{
    // Becomes the last part of the test's name, so it must be letters and digits only and differ
    // from case to case.
    const char* nom;
    vb::Variant valeur;
    const char* type;
    // For a text, its length but at least 255: 3 characters give 255, 256 give 256, 300 give 300.
    // The other kinds expect 0.
    int taille;
};

class DescriptionValeur : public ::testing::TestWithParam<CasValeur>
{
};

TEST_P(DescriptionValeur, TypeEtTailleSelonLaValeur)
{
    QString nom, type, libelle;
    // Both start at -1, a value no case expects, so a 0 read afterwards was really written by the
    // call.
    int taille = -1, echelle = -1;
    DescriptionValeurXML(GetParam().valeur, nom, type, taille, echelle, libelle);
    EXPECT_EQ(nom, QStringLiteral("Value"));
    EXPECT_EQ(type, QString::fromLatin1(GetParam().type));
    EXPECT_EQ(taille, GetParam().taille);
    EXPECT_EQ(echelle, 0);
    EXPECT_TRUE(libelle.isEmpty());
}

// The sizes 3, 256 and 300 stand on both sides of the 255 floor. A boolean is described as an
// integer, and an empty variant still gets a type, "unknown".
INSTANTIATE_TEST_SUITE_P(Valeurs, DescriptionValeur,
    ::testing::Values(CasValeur { "TexteCourt", vb::Variant(QStringLiteral("abc")), "string", 255 },
        CasValeur { "Texte300", vb::Variant(QString(300, u'x')), "string", 300 },
        CasValeur { "Texte256", vb::Variant(QString(256, u'x')), "string", 256 },
        CasValeur { "Reel", vb::Variant(1.5), "number", 0 }, CasValeur { "Entier", vb::Variant(42), "integer", 0 },
        CasValeur { "Booleen", vb::Variant(true), "integer", 0 }, CasValeur { "Vide", vb::Variant(), "unknown", 0 }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(DocumentValeur, UnTexteDeTroisCentsCaracteresEstUneColonneValue)
{
    int genre = 0;
    const QString texte(300, u'a');
    qorxml::Document d = DocumentXMLValeur(vb::Variant(texte), genre);
    EXPECT_EQ(genre, GenreDocumentTableau);
    EXPECT_EQ(d.Root().Name(), QStringLiteral("DOCUMENT"));
    EXPECT_EQ(d.Root().FirstChild(QStringLiteral("SOURCE")).GetAttribute(QStringLiteral("TYPE")), QStringLiteral("Values"));
    const QList<qorxml::Element> colonnes = d.Root().FirstChild(QStringLiteral("COLUMNS")).Children(QStringLiteral("COLUMN"));
    // Stops here when the count is wrong, since the lines below index the list.
    ASSERT_EQ(colonnes.size(), 1);
    EXPECT_EQ(colonnes[0].GetAttribute(QStringLiteral("NAME")), QStringLiteral("Value"));
    EXPECT_EQ(colonnes[0].GetAttribute(QStringLiteral("TYPE")), QStringLiteral("string"));
    EXPECT_EQ(colonnes[0].GetAttribute(QStringLiteral("SIZE")), QStringLiteral("300"));
    EXPECT_EQ(colonnes[0].GetAttribute(QStringLiteral("SCALE")), QStringLiteral("0"));
    // Rows lie under DATA, then ROWS, one ROW each.
    const qorxml::Element ligne = d.Root().FirstChild(QStringLiteral("DATA")).FirstChild(QStringLiteral("ROWS")).FirstChild(QStringLiteral("ROW"));
    ASSERT_FALSE(ligne.IsNothing());
    EXPECT_EQ(ligne.GetAttribute(QStringLiteral("C")), texte) << "the value is the row's attribute";
    // A single value sits in the attribute C with no child element, whereas the rows of a table,
    // tested below, carry their cells as C children.
    EXPECT_EQ(ligne.ChildCount(), 0);
}

TEST(DocumentValeur, UnTexteRicheEstDuGenreQuinze)
{
    int genre = 0;
    DocumentXMLValeur(vb::Variant(QStringLiteral("{\\rtf1\\ansi Bonjour}")), genre);
    EXPECT_EQ(genre, GenreDocumentTexteRiche);
    // genre still holds the rich text kind from the call before, so finding the table kind here
    // shows that each call sets it again.
    DocumentXMLValeur(vb::Variant(QStringLiteral("{\\RTF1 Bonjour}")), genre);
    EXPECT_EQ(genre, GenreDocumentTableau) << "the marker counts case";
    DocumentXMLValeur(vb::Variant(12.5), genre);
    EXPECT_EQ(genre, GenreDocumentTableau);
    // Four characters, the start of the marker without its f: a text shorter than the marker is
    // refused.
    EXPECT_FALSE(EstTexteRTF(QStringLiteral("{\\rt")));
}

TEST(DocumentTableau, LesNomsDecriventLesColonnesEtLesLignesSuivent)
{
    // With true passed below, the first row gives the column names and only the second is data.
    // The spaces around the first name are there to be trimmed.
    const QList<QList<vb::Variant>> lignes { { vb::Variant(QStringLiteral(" Informations ")), vb::Variant(QStringLiteral("Valeurs")) },
        { vb::Variant(QStringLiteral("Fichier")), vb::Variant() } };
    qorxml::Document d = DocumentXMLTableau(lignes, true);
    const QList<qorxml::Element> colonnes = d.Root().FirstChild(QStringLiteral("COLUMNS")).Children(QStringLiteral("COLUMN"));
    ASSERT_EQ(colonnes.size(), 2);
    EXPECT_EQ(colonnes[0].GetAttribute(QStringLiteral("NAME")), QStringLiteral("Informations"));
    EXPECT_EQ(colonnes[0].GetAttribute(QStringLiteral("SIZE")), QStringLiteral("255"));
    const QList<qorxml::Element> rangs = d.Root().FirstChild(QStringLiteral("DATA")).FirstChild(QStringLiteral("ROWS")).Children(QStringLiteral("ROW"));
    // Two rows went in and one comes out: the names are not repeated as data.
    ASSERT_EQ(rangs.size(), 1);
    const QList<qorxml::Element> cellules = rangs[0].Children(QStringLiteral("C"));
    // The empty variant still gets its C element, so cells stay in step with the columns.
    ASSERT_EQ(cellules.size(), 2);
    EXPECT_EQ(cellules[0].Text(), QStringLiteral("Fichier"));
    EXPECT_TRUE(cellules[1].Text().isEmpty());
}

// A fake xdg-mime on the path answers the desktop's handler of workbooks.
class ApplicationBureau : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        cheminAvant = qgetenv("PATH");
        // The path is replaced, not extended, so an xdg-mime installed on the machine cannot
        // answer in place of the fake one.
        qputenv("PATH", temp.path().toLocal8Bit());
    }
    // The environment belongs to the whole process: without this, later tests would look for their
    // programs in a deleted folder.
    void TearDown() override { qputenv("PATH", cheminAvant); }
    // Writes the fake program, which prints reponse for "query default" and exits with 2 for other
    // requests. The text becomes a printf format between single quotes, so it must hold no quote
    // and no stray percent sign.
    void xdgMime(const QString& reponse)
    {
        const QString script = temp.filePath(QStringLiteral("xdg-mime"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] || exit 2\nprintf '%1'\n").arg(reponse).toUtf8());
        f.close();
        // Without the owner's execute right the script could not be started, and would look like a
        // missing program.
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QTemporaryDir temp;
    QByteArray cheminAvant;
};

TEST_F(ApplicationBureau, SeulLeTableurEstProposeQuandLeBureauSaitOuvrirUnClasseur)
{
    // The doubled backslash leaves \n in the script, which the shell's printf turns into a line
    // end, as the real program ends its answer.
    xdgMime(QStringLiteral("libreoffice-calc.desktop\\n"));
    EXPECT_TRUE(ApplicationInstallee(1));
    EXPECT_FALSE(ApplicationInstallee(0)) << "no word processor is sent to";
    EXPECT_FALSE(ApplicationInstallee(2));
    EXPECT_FALSE(ApplicationInstallee(3));
}

TEST_F(ApplicationBureau, SansProgrammePourLesClasseursRienNEstPropose)
{
    // An empty answer with a successful exit: the program is there but no handler is registered.
    xdgMime(QString());
    EXPECT_FALSE(ApplicationInstallee(1));
    QFile::remove(temp.filePath(QStringLiteral("xdg-mime")));
    EXPECT_FALSE(ApplicationInstallee(1)) << "xdg-mime missing";
}

} // namespace
} // namespace print::test
