// The HTML views of the exchange as a reader sees them, for the notes: an ECX file as rows in the
// house's cells (GetECXHTML), the same file through the built-in ECX sheet, and a rejects report.
// Pictures when VZ_IMAGES names a folder.

#include "core/processus.h"
#include "exchange/fenetres/vueecx.h"
#include "exchange/feuillesecx.h"
#include "tests/support/fichiers.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

const QByteArray kExport
    = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION DOSSIER=\"DEMO\"/>"
      "<JOURNAL CODE=\"VT\" NOM=\"Ventes\"><PIECE DEVISE=\"E\">"
      "<LIGNE REFERENCE=\"F0312\" COMPTE=\"411DUPONT\" DATEECR=\"2008-03-05\" LIBMANU=\"Facture Dupont &amp; "
      "fils\" SENS=\"1\" MONTANTREF=\" 1196\"/>"
      "<LIGNE REFERENCE=\"F0312\" COMPTE=\"706000\" DATEECR=\"2008-03-05\" LIBMANU=\"Prestations de mars\" "
      "SENS=\"-1\" MONTANTREF=\" 1000\"/>"
      "<LIGNE REFERENCE=\"F0312\" COMPTE=\"445710\" DATEECR=\"2008-03-05\" LIBMANU=\"TVA collect\xE9"
      "e\" SENS=\"-1\" MONTANTREF=\" 196\"/>"
      "</PIECE></JOURNAL><JOURNAL CODE=\"AC\" NOM=\"Achats\"><PIECE DEVISE=\"E\">"
      "<LIGNE COMPTE=\"606100\" DATEECR=\"2008-03-07\" LIBMANU=\"\xC9lectricit\xE9\" SENS=\"1\" "
      "MONTANTREF=\" 84.5\"/>"
      "<LIGNE COMPTE=\"401EDF\" DATEECR=\"2008-03-07\" LIBMANU=\"\xC9lectricit\xE9\" SENS=\"-1\" "
      "MONTANTREF=\" 84.5\"/>"
      "</PIECE></JOURNAL></ECX>\n";

const QByteArray kRejets
    = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<REJETS><ENTETE><TITRE>Rejets de l'import du "
      "15/03/2008</TITRE></ENTETE>"
      "<JOURNAL><CODE>VT</CODE><ECRITURE><ELEMENT><ID>COMPTE</ID><VALEUR>411INCONNU</VALEUR></ELEMENT>"
      "<ELEMENT><ID>DATEECR</ID><VALEUR>2008-02-30</VALEUR></ELEMENT><ELEMENT><ID>REFERENCE</ID><VALEUR/></"
      "ELEMENT>"
      "</ECRITURE></JOURNAL><JOURNAL><CODE>AC</CODE><ECRITURE><ELEMENT><ID>MONTANTREF</ID><VALEUR>douze</"
      "VALEUR></ELEMENT>"
      "</ECRITURE></JOURNAL></REJETS>\n";

// The page drawn as a browser shows it, saved as PNG. Qt's HTML reader wants attributes without
// blanks around "=", knows no system colour ("buttonface", the face of a button), and, unlike a
// browser, lets the width of a cell spanning the row make the whole table's width.
bool photographie(QString html, const QString& chemin)
{
    html.replace(QRegularExpression(QStringLiteral("\\s*=\\s*\"")), QStringLiteral("=\""));
    html.replace(QRegularExpression(QStringLiteral("width=\"\\d+%\"(\\s*colspan)")), QStringLiteral("\\1"));
    html.replace(QStringLiteral("\"buttonface\""), QStringLiteral("\"#F0F0F0\""));
    QTextBrowser vue;
    vue.setHtml(html);
    vue.resize(760, 300);
    vue.show();
    QApplication::processEvents();
    return vue.grab().save(chemin, "PNG");
}

TEST(ApercusECX, Images)
{
    const QString images = qEnvironmentVariable("VZ_IMAGES");
    if (images.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("export.ecx"));
    const QString rejets = tmp.filePath(QStringLiteral("rejets.xml"));
    vztest::ecrit(ecx, kExport);
    vztest::ecrit(rejets, kRejets);
    const QString dossier = images + QStringLiteral("/echange/");
    QDir().mkpath(dossier);
    const QString lignes = exchange::GetECXHTML(ecx);
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_TRUE(photographie(
        QStringLiteral("<table width=\"100%\" cellspacing=\"1\">") + lignes + QStringLiteral("</table>"),
        dossier + QStringLiteral("apercu-ecx-cellules.png")));
    EXPECT_TRUE(
        photographie(exchange::TransformeECX(ecx, QString()), dossier + QStringLiteral("apercu-ecx.png")));
    EXPECT_TRUE(photographie(
        exchange::TransformeRejetsECX(rejets, QString()), dossier + QStringLiteral("apercu-rejets.png")));
}

} // namespace
