#include "platform/xml/xslt.h"

#include "outils.h"

using qorxml::QorXSLTransform;
using qorxml::QorXSLTransformStrings;

namespace {

// A rejects report as the import writes it, in Windows-1252.
const QByteArray kRapport
    = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
      "<RAPPORT><ENTETE><TITRE>Rapport d'int\xE9gration</TITRE></ENTETE>"
      "<JOURNAL><CODE>AC</CODE><ECRITURE><ELEMENT><ID>Cause</ID><VALEUR>Compte \x80 non valide</VALEUR>"
      "</ELEMENT></ECRITURE></JOURNAL></RAPPORT>\r\n";

const char* const kFeuilleHtml = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="ISO-8859-1"/>
<xsl:template match="/">
<html><body><b><xsl:value-of select="RAPPORT/ENTETE/TITRE"/></b>
<table><xsl:for-each select="//ELEMENT"><tr><td><xsl:value-of select="ID"/></td><td><xsl:value-of select="VALEUR"/></td></tr></xsl:for-each></table>
</body></html>
</xsl:template>
</xsl:stylesheet>
)";

const char* const kFeuilleTexte
    = R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text"/>
<xsl:template match="/">[<xsl:value-of select="/a/b"/>]</xsl:template>
</xsl:stylesheet>)";

class TransformeXsl : public DossierXml
{
};

TEST_F(TransformeXsl, FileTransformWritesTheEncodingTheSheetAsksFor)
{
    QorXSLTransform(ecrit(QStringLiteral("rejets.xml"), kRapport),
        ecrit(QStringLiteral("rejets.xsl"), kFeuilleHtml), chemin(QStringLiteral("rejets.html")));
    const QByteArray html = lit(QStringLiteral("rejets.html"));
    EXPECT_TRUE(html.contains("<b>Rapport d'int\xE9gration</b>")) << html.constData();
    // The euro sign has no ISO-8859-1 byte: it becomes a character reference.
    EXPECT_TRUE(html.contains("<tr>\n<td>Cause</td>\n<td>Compte &#8364; non valide</td>\n</tr>")
        || html.contains("<tr><td>Cause</td><td>Compte &#8364; non valide</td></tr>"))
        << html.constData();
}

TEST(TransformeXslTexte, ResultGoesIntoTheBufferWithItsLength)
{
    QString tampon(10, QLatin1Char('x'));
    const int n = QorXSLTransformStrings(
        QStringLiteral("<a><b>Réglé €</b></a>"), QString::fromUtf8(kFeuilleTexte), tampon, 32);
    EXPECT_EQ(n, 9);
    // As in a buffer of the original call: what follows the result is left as it was.
    EXPECT_EQ(tampon, QStringLiteral("[Réglé €]x") + QString(22, QLatin1Char(' ')));

    QString court = QStringLiteral("abcd");
    EXPECT_EQ(QorXSLTransformStrings(
                  QStringLiteral("<a><b>Réglé €</b></a>"), QString::fromUtf8(kFeuilleTexte), court, 4),
        -9);
    EXPECT_EQ(court, QStringLiteral("abcd"));
}

TEST(TransformeXslTexte, HtmlResultIsDecodedFromTheSheetsEncoding)
{
    QString tampon;
    const int n
        = QorXSLTransformStrings(QString::fromLatin1(kRapport).replace(QLatin1Char('\x80'), QChar(0x20AC)),
            QString::fromUtf8(kFeuilleHtml), tampon, 32768);
    ASSERT_GT(n, 0);
    EXPECT_TRUE(tampon.left(n).contains(QStringLiteral("<b>Rapport d'intégration</b>")))
        << qPrintable(tampon.left(n));
}

struct CasEchec
{
    const char* nom;
    QByteArray xml; // empty: the file is missing
    QByteArray xsl;
    int numero;
};

void PrintTo(const CasEchec& c, std::ostream* os)
{
    *os << c.nom;
}

class EchecsXsl : public DossierXml, public ::testing::WithParamInterface<CasEchec>
{
};

// A transform that fails raises its error and leaves the previous result file as it was.
TEST_P(EchecsXsl, FailureRaisesAndKeepsThePreviousResult)
{
    const CasEchec& c = GetParam();
    const QString xml
        = c.xml.isEmpty() ? chemin(QStringLiteral("absent.xml")) : ecrit(QStringLiteral("d.xml"), c.xml);
    const QString xsl = ecrit(QStringLiteral("f.xsl"), c.xsl);
    ecrit(QStringLiteral("sortie.html"), "ancien");
    EXPECT_EQ(
        numeroErreur([&] { QorXSLTransform(xml, xsl, chemin(QStringLiteral("sortie.html"))); }), c.numero);
    EXPECT_EQ(lit(QStringLiteral("sortie.html")), QByteArray("ancien"));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("ecrit.txt"))));
}

INSTANTIATE_TEST_SUITE_P(Cas, EchecsXsl,
    ::testing::Values(CasEchec { "xml_absent", {}, kFeuilleTexte, 53 },
        CasEchec { "xml_mal_forme", "<a><b></a>", kFeuilleTexte, qorxml::ErreurXML },
        CasEchec { "pas_une_feuille", "<a/>", "<html/>", qorxml::ErreurXML },
        CasEchec { "feuille_incorrecte", "<a/>",
            R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:template match="/"><xsl:value-of select="(("/></xsl:template></xsl:stylesheet>)",
            qorxml::ErreurXML },
        CasEchec { "arret_demande", "<a/>",
            R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:template match="/"><xsl:message terminate="yes">stop</xsl:message></xsl:template></xsl:stylesheet>)",
            qorxml::ErreurXML },
        // A sheet may neither write files of its own nor read from the network.
        CasEchec { "ecriture_interdite", "<a/>",
            R"(<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:template match="/"><xsl:document href="ecrit.txt" method="text">x</xsl:document></xsl:template></xsl:stylesheet>)",
            qorxml::ErreurXML },
        CasEchec { "lecture_reseau_interdite", "<a/>",
            R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:template match="/"><xsl:copy-of select="document('http://example.com/a.xml')"/></xsl:template></xsl:stylesheet>)X",
            qorxml::ErreurXML }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(TransformeXsl, SheetsMayIncludeLocalSheets)
{
    ecrit(QStringLiteral("commun.xsl"),
        R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:template match="b">(<xsl:value-of select="."/>)</xsl:template></xsl:stylesheet>)");
    const QString xsl = ecrit(QStringLiteral("principal.xsl"),
        R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"><xsl:include href="commun.xsl"/><xsl:output method="text"/><xsl:template match="/"><xsl:apply-templates select="a/b"/></xsl:template></xsl:stylesheet>)");
    QorXSLTransform(
        ecrit(QStringLiteral("d.xml"), "<a><b>1</b><b>2</b></a>"), xsl, chemin(QStringLiteral("r.txt")));
    EXPECT_EQ(lit(QStringLiteral("r.txt")), QByteArray("(1)(2)"));
}

} // namespace
