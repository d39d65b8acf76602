// The HTML view of an ECX file built without a style sheet.

#include "exchange/fenetres/vueecx.h"
#include "tests/support/fichiers.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(VueECX, JournauxPiecesEtLignes)
{
    QTemporaryDir tmp;
    const QString ecx = tmp.filePath(QStringLiteral("export.ecx"));
    vztest::ecrit(ecx,
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION/><JOURNAL CODE=\"VT\"><PIECE DEVISE=\"E\">"
        "<LIGNE COMPTE=\"411\" DATEECR=\"2008-03-05\" LIBMANU=\"a&lt;b \xE9\" SENS=\"1\" MONTANTREF=\" 120\"/>"
        "<LIGNE REFERENCE=\"F12\" COMPTE=\"706\" DATEECR=\"2008-03-05\" LIBMANU=\"Vente\" SENS=\"-1\" MONTANTREF=\" 100\"/>"
        "</PIECE><PIECE DEVISE=\"USD\"/></JOURNAL></ECX>\n");
    const QString html = exchange::GetECXHTML(ecx);
    QString vu = html;
    vu.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    vu = vu.simplified();
    EXPECT_EQ(vu, QStringLiteral("JOURNAL : VT &nbsp; 411 2008-03-05 E a&lt;b &#233; 120 0 F12 706 2008-03-05 E Vente 0 100"))
        << html.toStdString();
    // Separators: before the journal and before each voucher after the first element.
    EXPECT_EQ(html.count(QStringLiteral("height = \"4 \"")), 3);
    EXPECT_EQ(exchange::GetECXHTML(tmp.filePath(QStringLiteral("absent.ecx"))), QString());
}

} // namespace
