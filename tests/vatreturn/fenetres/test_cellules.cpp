// The cells of the 2008 form as data, and as the 2007 edition places them: their count by page,
// their names and rubrics, their tab order, their places on the page and over the boxes of the
// page pictures, and the reading of a table.

#include "vatreturn/edition.h"
#include "vatreturn/fenetres/cellules.h"

#include "platform/vb/erreur.h"

#include <QHash>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace vatreturn;

TEST(CellulesFormulaire2008, CentSoixanteCinqCellulesSurQuatrePages)
{
    const QList<CelluleTVA>& cellules = cellules2008();
    ASSERT_EQ(cellules.size(), 165);
    int parPage[5] = {};
    for (const CelluleTVA& c : cellules) {
        ASSERT_GE(c.page, 1);
        ASSERT_LE(c.page, kNbPages2008);
        ++parPage[c.page];
    }
    EXPECT_EQ(parPage[1], 40);
    EXPECT_EQ(parPage[2], 51);
    EXPECT_EQ(parPage[3], 46);
    EXPECT_EQ(parPage[4], 28);
}

TEST(CellulesFormulaire2008, NomsRubriquesEtOrdreDeTabulation)
{
    QSet<QString> noms;
    int page = 0;
    int tabulation = -1;
    for (const CelluleTVA& c : cellules2008()) {
        EXPECT_FALSE(noms.contains(c.nom.toUpper())) << c.nom.toStdString();
        noms.insert(c.nom.toUpper());
        if (c.page != page) {
            EXPECT_GT(c.page, page) << "pages dans l'ordre";
            page = c.page;
            tabulation = -1;
        }
        EXPECT_GT(c.tabulation, tabulation) << c.nom.toStdString();
        tabulation = c.tabulation;
        if (!c.codeRubrique.isEmpty()) {
            // A bound cell is named after its rubric's long identifier.
            EXPECT_EQ(c.nom, QStringLiteral("Sai") + c.idLong());
            EXPECT_EQ(c.codeImprime, c.page <= 2 ? QStringLiteral("CA3") : QStringLiteral("CA3A"))
                << c.nom.toStdString();
        } else if (c.nom.startsWith(QLatin1String("Sai"))) {
            EXPECT_TRUE(c.nom.startsWith(QLatin1String("SaiCA3AAINTRACOMMUNAUTAIRE"))) << c.nom.toStdString();
            EXPECT_TRUE(c.a(CelluleTVA::UnCaractere));
        } else {
            // The print fills the others.
            EXPECT_TRUE(c.a(CelluleTVA::Impression) && c.a(CelluleTVA::Cachee) && c.a(CelluleTVA::Inactive))
                << c.nom.toStdString();
        }
    }
    // The eighteen boxes of the VAT number: letters, then digits.
    for (int k = 1; k <= 18; ++k) {
        const auto it = std::find_if(cellules2008().begin(), cellules2008().end(), [k](const CelluleTVA& c) {
            return c.nom == QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE%1").arg(k);
        });
        ASSERT_NE(it, cellules2008().end()) << k;
        EXPECT_EQ(it->a(CelluleTVA::Lettres), k <= 2);
        EXPECT_EQ(it->a(CelluleTVA::Chiffres), k > 2);
    }
}

TEST(CellulesFormulaire2008, ChaqueCelluleDansSaPage)
{
    for (const CelluleTVA& c : cellules2008()) {
        // The page picture starts at (10, 10) of its panel.
        const QRect page(QPoint(0, 0), taillePage2008(c.page) + QSize(20, 20));
        EXPECT_TRUE(page.contains(c.place)) << c.nom.toStdString();
    }
}

TEST(CellulesFormulaire2008, UneTableMalFormeeDitSaLigne)
{
    const auto erreur = [](const char* texte) {
        try {
            lisCellules(QByteArray(texte));
        } catch (const vb::Erreur& e) {
            return e.description();
        }
        return QString();
    };
    EXPECT_EQ(lisCellules("# commentaire\n\n1;0;SaiCA3CA;CA3;CA;1;2;3;4;lecture,sanstab\n").size(), 1);
    EXPECT_EQ(erreur("# c\n1;0;SaiCA3CA;CA3;CA;1;2;3\n"),
        QStringLiteral("Table des cellules, ligne 2 : 10 champs attendus"));
    EXPECT_EQ(erreur("1;x;SaiCA3CA;CA3;CA;1;2;3;4;\n"),
        QStringLiteral("Table des cellules, ligne 1 : nombre incorrect 'x'"));
    EXPECT_EQ(erreur("1;0;SaiCA3CA;CA3;CA;1;2;3;4;gras\n"),
        QStringLiteral("Table des cellules, ligne 1 : drapeau inconnu 'gras'"));
    const CelluleTVA c = lisCellules("2;7;SaiCA3DA;CA3;DA;628;92;95;15;lecture,sanstab\n").at(0);
    EXPECT_EQ(c.idLong(), QStringLiteral("CA3DA"));
    EXPECT_EQ(c.place, QRect(628, 92, 95, 15));
    EXPECT_TRUE(c.a(CelluleTVA::LectureSeule));
    EXPECT_TRUE(c.a(CelluleTVA::SansTabulation));
    EXPECT_FALSE(c.a(CelluleTVA::Majuscules));
}

namespace {

// Each page picture of the edition at its size, and each cell of the edition within its page
// and over the box drawn for it.
void cellulesSurLesCasesDesImages(const Edition& edition)
{
    const QList<CelluleTVA>& cellules = cellulesEdition(edition);
    for (int page = 1; page <= kNbPages2008; ++page) {
        const QByteArray image = imagePage(edition, page);
        ASSERT_FALSE(image.isEmpty()) << page;
        QSvgRenderer rendu(image);
        ASSERT_TRUE(rendu.isValid()) << page;
        EXPECT_EQ(rendu.defaultSize(), taillePage(edition, page));
        // The boxes of each page picture, by the cell they were drawn for.
        QHash<QString, QRectF> cases;
        QXmlStreamReader xml(image);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("rect"))
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("class")) != QLatin1String("case")) continue;
            cases.insert(a.value(QLatin1String("id")).toString(),
                QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                    a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble()));
        }
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        for (const CelluleTVA& c : cellules) {
            if (c.page != page) continue;
            ASSERT_TRUE(cases.contains(c.nom)) << c.nom.toStdString();
            // The cell, in the picture's place (10, 10) of the panel, lies over its box.
            const QRectF cellule = QRectF(c.place).translated(-10, -10);
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(rendu.defaultSize())).contains(cellule))
                << c.nom.toStdString();
            EXPECT_TRUE(cases.value(c.nom).adjusted(-1, -1, 1, 1).contains(cellule)) << c.nom.toStdString();
        }
    }
}

} // namespace

TEST(CellulesFormulaire2008, ChaqueCelluleSurUneCaseDeSonImage)
{
    cellulesSurLesCasesDesImages(Edition2008());
}

// The 2007 pages: their own heights, X1 and HC in the annex's boxes, the activity code 50 wide.
TEST(CellulesFormulaire2007, ChaqueCelluleSurUneCaseDeSonImage)
{
    const Edition& edition = Edition2007();
    EXPECT_EQ(taillePage(edition, 1), QSize(739, 1085));
    EXPECT_EQ(taillePage(edition, 2), QSize(724, 1090));
    EXPECT_EQ(taillePage(edition, 3), QSize(740, 1087));
    EXPECT_EQ(taillePage(edition, 4), taillePage2008(4));
    EXPECT_NE(imagePage(edition, 4), imagePage2008(4));
    cellulesSurLesCasesDesImages(edition);
    const auto place = [&](const char* nom) {
        for (const CelluleTVA& c : cellulesEdition(edition))
            if (c.nom == QLatin1String(nom)) return c.place;
        return QRect();
    };
    EXPECT_EQ(place("SaiCA3AAAPE"), QRect(606, 424, 50, 15));
    EXPECT_EQ(place("SaiCA3AX1").topLeft(), QPoint(660, 124));
    EXPECT_EQ(place("SaiCA3AHC").topLeft(), QPoint(660, 408));
    EXPECT_TRUE(place("SaiCA3AJF").isNull());
}
