// The web helpers: browser version, addresses handed to the desktop, HTML on the clipboard in
// the Windows layout, XML references, table cells in the house style, XSL transforms.

#include "core/fenetres/html.h"

#include "core/registre.h"
#include "platform/forms/pilote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "tests/support/noms.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Records the addresses the desktop is asked to open.
class Ouvertures : public QObject
{
    Q_OBJECT
public:
    Ouvertures()
    {
        // From here on these schemes no longer reach the desktop, so no browser or mail program
        // starts during a test. Qt calls the method by its name, so the string "ouvre" must follow
        // the slot if that is renamed.
        for (const char* schema : { "http", "https", "mailto", "file", "ftp" })
            QDesktopServices::setUrlHandler(QLatin1String(schema), this, "ouvre");
    }
    // The handlers point to this object, so they must be removed before it goes.
    ~Ouvertures() override
    {
        for (const char* schema : { "http", "https", "mailto", "file", "ftp" })
            QDesktopServices::unsetUrlHandler(QLatin1String(schema));
    }
    QList<QUrl> adresses;
public Q_SLOTS:
    void ouvre(const QUrl& u) { adresses << u; }
};

class Html : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The registry and the files used by these tests belong to this root, which is why a
        // version written by one case is not found by the next.
        win::definitRacineMachine(temp.path());
    }
    void TearDown() override { win::definitRacineMachine(QString()); }
    QTemporaryDir temp;
    forms::Pilote pilote;
};

const QString kCleIE = QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer");

// A version text as stored in the registry, and the number expected from it.
struct CasVersion
{
    const char* valeur; // nullptr: no value
    int version;
};

void PrintTo(const CasVersion& c, std::ostream* os)
{
    vztest::imprime(os, c.valeur, c.version);
}
class VersionNavigateur : public Html, public ::testing::WithParamInterface<CasVersion>
{
};

TEST_P(VersionNavigateur, LesChiffresAvantLePremierPoint)
{
    // A null value writes nothing, so that case reads a registry without the entry and expects 0.
    if (GetParam().valeur)
        core::EcritRegistre(core::HKEY_LOCAL_MACHINE, kCleIE, QStringLiteral("Version"),
            QLatin1String(GetParam().valeur), true);
    EXPECT_EQ(core::VersionIE(), GetParam().version);
    // Version 4 is still too old; 5 is the first one accepted.
    EXPECT_EQ(core::VersionIEValide(), GetParam().version > 4);
}

// "5.50.4134.0600" gives 5, and "11", which has no point, is read whole. "x.1" has no digits
// before its point and gives 0.
INSTANTIATE_TEST_SUITE_P(Html, VersionNavigateur,
    ::testing::Values(CasVersion { "5.50.4134.0600", 5 }, CasVersion { nullptr, 0 },
        CasVersion { "4.72.3110.8", 4 }, CasVersion { "11", 11 }, CasVersion { "x.1", 0 }),
    vztest::NomLisible());

TEST_F(Html, SansVersionLeControleLeDit)
{
    EXPECT_FALSE(core::ControleVersionIE());
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_TRUE(pilote.messages().boites().first().texte.startsWith(
        QStringLiteral("La version d'Internet Explorer sur ce système n'est correcte.")));
    core::EcritRegistre(
        core::HKEY_LOCAL_MACHINE, kCleIE, QStringLiteral("Version"), QStringLiteral("6.0.2900.2180"), true);
    EXPECT_TRUE(core::ControleVersionIE());
    // The count is still 1, the box from the first call: a valid version adds no message.
    EXPECT_EQ(pilote.messages().boites().size(), 1);
}

struct CasAdresse
{
    const char* saisie;
    const char* ouverte;
};

void PrintTo(const CasAdresse& c, std::ostream* os)
{
    vztest::imprime(os, c.saisie);
}
class AdresseWeb : public Html, public ::testing::WithParamInterface<CasAdresse>
{
};

TEST_P(AdresseWeb, LeSchemaWebSAjouteQuandIlManque)
{
    // Must exist before the call, so that the address is recorded here instead of being opened.
    Ouvertures o;
    core::OuvreURL(QString::fromUtf8(GetParam().saisie));
    ASSERT_EQ(o.adresses.size(), 1);
    EXPECT_EQ(o.adresses.first(), QUrl(QString::fromUtf8(GetParam().ouverte)));
}

INSTANTIATE_TEST_SUITE_P(Html, AdresseWeb,
    ::testing::Values(CasAdresse { "www.brennac.fr", "http://www.brennac.fr" },
        CasAdresse { "https://www.brennac.fr/aide", "https://www.brennac.fr/aide" },
        CasAdresse { "ftp://depot.brennac.fr", "ftp://depot.brennac.fr" },
        CasAdresse { "C:\\Aide", "http://C:\\Aide" }),
    vztest::NomLisible());

TEST_F(Html, UneAdresseWebNeLancePasDeProgramme)
{
    Ouvertures o;
    QFile programme(win::cheminLinux(QStringLiteral("C:\\outil")));
    ASSERT_TRUE(programme.open(QIODevice::WriteOnly));
    const QString trace = temp.filePath(QStringLiteral("lance"));
    // The script leaves a trace file when it runs, which makes a launch visible to the test.
    programme.write("#!/bin/sh\ntouch '" + trace.toUtf8() + "'\n");
    // Closing writes the content out, and Linux refuses to run a file that is still open for
    // writing.
    programme.close();
    programme.setPermissions(programme.permissions() | QFile::ExeOwner);
    // Makes sure that the spelling with two backslashes does lead to a runnable file. Otherwise
    // the missing trace below would prove nothing.
    ASSERT_TRUE(QFileInfo(win::cheminLinux(QStringLiteral("C:\\\\outil"))).isExecutable());
    core::OuvreURL(QStringLiteral("C:\\\\outil"));
    EXPECT_TRUE(o.adresses.isEmpty());
    // A launched program would run on its own, so the test waits for the trace and expects that
    // wait to run out.
    EXPECT_FALSE(pilote.attend([&] { return QFile::exists(trace); }, 500));
}

TEST_F(Html, LAdresseMailEstNettoyee)
{
    Ouvertures o;
    core::OuvreMail(QStringLiteral("  compta@brennac.fr "));
    ASSERT_EQ(o.adresses.size(), 1);
    // The blanks at both ends are gone and the mailto scheme has been added.
    EXPECT_EQ(o.adresses.first(), QUrl(QStringLiteral("mailto:compta@brennac.fr")));
}

TEST(HtmlPressePapiers, LesDecalagesDuFormatHtml)
{
    // The header is 105 characters long, and its ten-digit offsets keep that length fixed. The
    // opening tags take 33, so the fragment starts at 138; its 10 characters end at 148, and the
    // 33 closing characters bring the total to 181.
    const QString texte = core::TexteHTMLPressePapiers(QStringLiteral("0123456789"));
    EXPECT_TRUE(
        texte.startsWith(QStringLiteral("Version:1.0\r\nStartHTML:0000000105\r\nEndHTML:0000000181\r\n"
                                        "StartFragment:0000000138\r\nEndFragment:0000000148\r\n")));
    EXPECT_EQ(texte.size(), 181);
    EXPECT_EQ(texte.mid(105, 33), QStringLiteral("<HTML><BODY><!--StartFragment -->"));
    EXPECT_TRUE(texte.endsWith(QStringLiteral("0123456789<!--EndFragment --></BODY></HTML>")));
    EXPECT_EQ(core::FragmentHTMLPressePapiers(texte), QStringLiteral("0123456789"));
    // Text without the header has no offsets to follow and gives an empty string.
    EXPECT_EQ(core::FragmentHTMLPressePapiers(QStringLiteral("<b>sans en-tête</b>")), QString());
}

TEST_F(Html, LeFragmentFaitLAllerRetourParLePressePapiers)
{
    ASSERT_NE(core::FormatPressePapiersHTML(), 0u);
    // Asking again must return the same number, since writer and reader each look the format up.
    EXPECT_EQ(core::FormatPressePapiersHTML(), core::FormatPressePapiersHTML());
    const QString fragment
        = QStringLiteral("<table><tr><td>Société Générale</td><td>1 250,00 €</td></tr></table>");
    core::CopieHTMLPressePapiers(fragment);
    EXPECT_EQ(core::LitHTMLPressePapiers(), fragment);
    // The desktop's programs get plain HTML.
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(d && d->hasHtml());
    EXPECT_TRUE(d->html().contains(fragment));
    EXPECT_FALSE(d->html().contains(QStringLiteral("StartHTML:")));
}

TEST_F(Html, LeHtmlDUnAutreProgrammeSeLitAussi)
{
    auto* d = new QMimeData;
    // Here there is no offset header, and the markers lack the blank before their closing dashes
    // that our own text has. The reader must find the fragment by these markers too.
    d->setHtml(
        QStringLiteral("<html><body><!--StartFragment--><i>copié</i><!--EndFragment--></body></html>"));
    // The clipboard takes ownership of the object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(d);
    EXPECT_EQ(core::LitHTMLPressePapiers(), QStringLiteral("<i>copié</i>"));
    QGuiApplication::clipboard()->setText(QStringLiteral("texte seul"));
    // Plain text is not offered as HTML.
    EXPECT_EQ(core::LitHTMLPressePapiers(), QString());
}

struct CasEntites
{
    const char* texte;
    const char* decode;
};

void PrintTo(const CasEntites& c, std::ostream* os)
{
    vztest::imprime(os, c.texte);
}
class Entites : public ::testing::TestWithParam<CasEntites>
{
};

TEST_P(Entites, SeDecodent)
{
    EXPECT_EQ(
        core::DecodeEntitesXML(QString::fromUtf8(GetParam().texte)), QString::fromUtf8(GetParam().decode));
}

// Three-digit references and the five XML names are decoded, while HTML names such as &eacute;
// stay. Decoding is done once: &amp;lt; becomes &lt; and not a bare sign. Code 128 gives the euro
// sign, its place in code page 1252, and &#038; shows that a leading zero is accepted.
INSTANTIATE_TEST_SUITE_P(Html, Entites,
    ::testing::Values(CasEntites { "caf&#233;&eacute;", "café&eacute;" },
        CasEntites { "&lt;PIECE&gt; &quot;A&quot; &apos;B&apos;", "<PIECE> \"A\" 'B'" },
        CasEntites { "&amp;lt; reste", "&lt; reste" }, CasEntites { "&#128; &#038;", "€ &" },
        CasEntites { "sans référence", "sans référence" }),
    vztest::NomLisible());

TEST(HtmlEntites, UneReferenceDUneAutreLongueurEstUneErreur)
{
    try {
        // The reference has two digits instead of three. Number 13 is VB's "Type mismatch".
        core::DecodeEntitesXML(QStringLiteral("A&#65;"));
        FAIL() << "pas d'erreur";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 13);
    }
}

// The arguments of one table cell and the exact HTML expected, blanks included.
struct CasCellule
{
    const char* texte;
    int genre;
    int colonnes;
    const char* largeur;
    const char* alignement;
    const char* cellule;
};

void PrintTo(const CasCellule& c, std::ostream* os)
{
    vztest::imprime(os, c.texte, c.genre, c.colonnes, c.largeur, c.alignement);
}
class Cellules : public ::testing::TestWithParam<CasCellule>
{
};

TEST_P(Cellules, AuStyleDeLaMaison)
{
    const CasCellule& c = GetParam();
    // A named variable is needed because CelluleHTML can change the text it is given, as the test
    // on empty text shows.
    QString texte = QString::fromUtf8(c.texte);
    EXPECT_EQ(
        core::CelluleHTML(texte, c.genre, c.colonnes, QLatin1String(c.largeur), QLatin1String(c.alignement)),
        QString::fromUtf8(c.cellule));
}

// The kind picks the tag, the colours and the bold type. Kinds 1 and 2 give th cells, the others
// td. Kinds 2 and 3 span 7 columns although 1 is passed, whereas kind 4 uses the number given, 3.
// The unknown kind 9 still yields a cell, with empty colours and plain text.
INSTANTIATE_TEST_SUITE_P(Html, Cellules,
    ::testing::Values(CasCellule { "", 0, 1, "", "",
                          " <td  bgcolor =\"#FFFFFF\" ><font color=\"#000000\" size=\"2\" face=\"Tahoma\" "
                          ">&nbsp; </font></td>\r\n" },
        CasCellule { "", 5, 1, "", "",
            " <td  bgcolor =\"#000000\" ><font color=\"#FFFFFF\" size=\"2\" face=\"Tahoma\" "
            "><strong></strong> "
            "</font></td>\r\n" },
        CasCellule { "Libellé", 1, 1, "70", "",
            " <th  width =\"70%\" bgcolor =\"#0080C0\" ><font color=\"#FFFFFF\" size=\"2\" face=\"Tahoma\" "
            "><strong>Libellé</strong> </font></th>\r\n" },
        CasCellule { "JOURNAL : AC", 2, 1, "10", "center",
            " <th  align =\"center\" width =\"10%\" colspan = \"7\"  bgcolor =\"#74B4F3\" ><font "
            "color=\"#FFFFFF\" "
            "size=\"2\" face=\"Tahoma\" ><strong>JOURNAL : AC</strong> </font></th>\r\n" },
        CasCellule { "", 3, 1, "", "",
            " <td  height = \"4 \"  colspan = \"7\"  bgcolor =\"#0080C0\" ><font color=\"#FFFFFF\" "
            "size=\"2\" "
            "face=\"Tahoma\" > </font></td>\r\n" },
        CasCellule { "Total", 4, 3, "100", "right",
            " <td  align =\"right\" width =\"100%\" colspan = \"3\"  bgcolor =\"#74B4F3\" ><font "
            "color=\"#000000\" "
            "size=\"2\" face=\"Tahoma\" ><strong>Total</strong> </font></td>\r\n" },
        CasCellule { "x", 9, 1, "", "",
            " <td  bgcolor =\"\" ><font color=\"\" size=\"2\" face=\"Tahoma\" >x </font></td>\r\n" }),
    vztest::NomLisible());

TEST(HtmlCellules, LeTexteVideDuGenreZeroDevientUnBlanc)
{
    QString texte;
    // The caller's own string is changed, so an empty cell of kind 0 comes back holding the blank.
    // Kind 5 leaves it empty.
    core::CelluleHTML(texte, 0);
    EXPECT_EQ(texte, QStringLiteral("&nbsp;"));
    QString autre;
    core::CelluleHTML(autre, 5);
    EXPECT_EQ(autre, QString());
}

const char* const kXml = "<?xml version=\"1.0\"?><SOC><NOM>Brennac</NOM></SOC>";
// The output method is text, so the result has no tags or XML declaration. The accents are UTF-8
// bytes, which is why this constant is read with fromUtf8 while the ASCII kXml can go through
// QLatin1String.
const char* const kXsl = "<?xml version=\"1.0\"?>"
                         "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                         "<xsl:output method=\"text\"/>"
                         "<xsl:template match=\"/\">Société <xsl:value-of select=\"SOC/NOM\"/></xsl:template>"
                         "</xsl:stylesheet>";

TEST_F(Html, LaTransformationDeFichiers)
{
    // Writes a file and returns its Windows path, the form TransformeXSL takes. The QFile is
    // closed when the lambda ends, so the content is on disk before the transform reads it. EXPECT
    // is used because ASSERT cannot leave a function that returns a value.
    const auto ecrit = [this](const QString& nom, const QByteArray& contenu) {
        QFile f(temp.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return win::cheminWindows(f.fileName());
    };
    const QString xml = ecrit(QStringLiteral("soc.xml"), kXml);
    const QString xsl = ecrit(QStringLiteral("soc.xsl"), kXsl);
    const QString html = win::cheminWindows(temp.filePath(QStringLiteral("soc.txt")));
    EXPECT_TRUE(core::TransformeXSL(xml, xsl, html));
    QFile resultat(temp.filePath(QStringLiteral("soc.txt")));
    ASSERT_TRUE(resultat.open(QIODevice::ReadOnly));
    // The result file is read as UTF-8, so the accents also check the output encoding.
    EXPECT_EQ(QString::fromUtf8(resultat.readAll()), QStringLiteral("Société Brennac"));

    // A truncated stylesheet, like the missing source file further down, is reported by a false
    // result and not by an exception.
    const QString casse = ecrit(QStringLiteral("casse.xsl"), "<xsl:stylesheet");
    EXPECT_FALSE(core::TransformeXSL(xml, casse, html));
    EXPECT_FALSE(
        core::TransformeXSL(win::cheminWindows(temp.filePath(QStringLiteral("absent.xml"))), xsl, html));
}

TEST(HtmlTransformation, LeTexteRevientCompleteDeBlancs)
{
    const QString resultat = core::TransformeXSLTexte(QLatin1String(kXml), QString::fromUtf8(kXsl));
    // The text comes back padded to a fixed 32768 characters, so a caller has to trim it. A source
    // that is not XML gives an empty string without padding.
    EXPECT_EQ(resultat.size(), 32768);
    EXPECT_EQ(resultat.trimmed(), QStringLiteral("Société Brennac"));
    EXPECT_EQ(core::TransformeXSLTexte(QStringLiteral("<pas du xml"), QString::fromUtf8(kXsl)), QString());
}

} // namespace

#include "test_html.moc"
