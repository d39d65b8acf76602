// The previews' built-in style sheets: an ECX file and a rejects report turned into HTML.

#include "core/processus.h"
#include "exchange/feuillesecx.h"
#include "platform/vb/erreur.h"
#include "tests/support/fichiers.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Turns small ECX and rejects files into HTML and checks what a reader would see. Each test writes
// its input into the temporary folder with fichier, passes that path and a sheet's path to
// TransformeECX or TransformeRejetsECX, and reduces the HTML to plain text with cellules. A sheet
// path that is empty or names no file falls back on the built-in sheet, whereas a missing input
// file throws.
class FeuillesECX : public ::testing::Test
{
protected:
    QString fichier(const char* nom, const QByteArray& contenu)
    {
        const QString chemin = tmp.filePath(QString::fromLatin1(nom));
        vztest::ecrit(chemin, contenu);
        return chemin;
    }
    // The text of the cells of the HTML, blanks squeezed: what a reader sees in order.
    static QString cellules(QString html)
    {
        // A tag becomes a blank rather than nothing, so that the texts of neighbouring cells do
        // not join. Entities are not decoded: a no-break space written as an entity stays as
        // literal text, which the tests look for.
        html.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
        return html.simplified();
    }
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir tmp;
};

TEST_F(FeuillesECX, LignesDebitCreditEtReferenceVide)
{
    const QString ecx = fichier("export.ecx",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><JOURNAL CODE=\"VT\" NOM=\"Ventes\"><PIECE DEVISE=\"E\">"
        "<LIGNE REFERENCE=\"\" COMPTE=\"411\" DATEECR=\"2008-03-05\" LIBMANU=\"Caf\xE9\" SENS=\"1\" MONTANTREF=\" 120\"/>"
        "<LIGNE REFERENCE=\"F12\" COMPTE=\"706\" DATEECR=\"2008-03-05\" LIBMANU=\"Vente\" SENS=\"-1\" MONTANTREF=\" 100\"/>"
        "</PIECE></JOURNAL></ECX>\n");
    const QString html = exchange::TransformeECX(ecx, tmp.filePath(QStringLiteral("absente.xsl")));
    EXPECT_TRUE(html.contains(QStringLiteral("ecrx.css")));
    EXPECT_TRUE(html.contains(QStringLiteral("&nbsp;"))) << html.toStdString();
    const QString vu = cellules(html);
    EXPECT_TRUE(vu.contains(QStringLiteral("JOURNAL :VT Ventes"))) << vu.toStdString();
    EXPECT_TRUE(vu.contains(QStringLiteral("REFERENCE COMPTE DATE DEVISE LIBELLE DEBIT CREDIT")));
    // SENS 1 puts MONTANTREF in the debit column and 0 in the credit column; SENS -1 does the
    // reverse. The E comes from DEVISE on the enclosing PIECE.
    EXPECT_TRUE(vu.contains(QStringLiteral("411 2008-03-05 E Café 120 0"))) << vu.toStdString();
    EXPECT_TRUE(vu.contains(QStringLiteral("F12 706 2008-03-05 E Vente 0 100"))) << vu.toStdString();
}

TEST_F(FeuillesECX, RapportSansRejet)
{
    const QString rejets = fichier("rejets.xml",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<REJETS><ENTETE><TITRE>Rejets de l'import</TITRE></ENTETE>"
        "<JOURNAL><CODE>Aucun rejet</CODE></JOURNAL></REJETS>\n");
    const QString vu = cellules(exchange::TransformeRejetsECX(rejets, QString()));
    // The whole text is compared, so a journal without ECRITURE must bring no heading or row of
    // its own.
    EXPECT_EQ(vu, QStringLiteral("Rejets de l'import JOURNAL :Aucun rejet"));
}

TEST_F(FeuillesECX, ElementSansValeurEtFeuilleFournie)
{
    const QString rejets = fichier("rejets.xml",
        "<REJETS><JOURNAL><CODE>AC</CODE><ECRITURE><ELEMENT><ID>COMPTE</ID><VALEUR/></ELEMENT></ECRITURE></JOURNAL></REJETS>");
    const QString html = exchange::TransformeRejetsECX(rejets, QString());
    EXPECT_TRUE(cellules(html).contains(QStringLiteral("Ecriture rejetée COMPTE &nbsp;"))) << html.toStdString();
    // A sheet file that exists is the one used.
    const QString xsl = fichier("propre.xsl",
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/><xsl:template match=\"/\">propre</xsl:template></xsl:stylesheet>");
    // The text output method yields the bare word, so any markup from the built-in sheet would
    // show here.
    EXPECT_EQ(exchange::TransformeRejetsECX(rejets, xsl), QStringLiteral("propre"));
    EXPECT_THROW(exchange::TransformeECX(tmp.filePath(QStringLiteral("absent.ecx")), QString()), vb::Erreur);
}

} // namespace
