// The value forms of the VAT exchange files, the roundings, the month names, the writing of a text
// into a file and the specimen text, with the report a failure shows.

#include "vatreturn/rapport.h"
#include "vatreturn/valeurs.h"

#include "core/ecranscript.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace vatreturn;

namespace {

struct CasLecture
{
    const char* texte;
    double attendu;
};
void PrintTo(const CasLecture& c, std::ostream* os) { vztest::imprime(os, c.texte); }

class LectureNombre : public ::testing::TestWithParam<CasLecture>
{
};

TEST_P(LectureNombre, GardeChiffresMoinsEtPremierPoint)
{
    core::EcranScript ecran;
    EXPECT_EQ(XMLISONombreToDouble(QString::fromUtf8(GetParam().texte)), GetParam().attendu);
    EXPECT_TRUE(ecran.boites().isEmpty());
}

const CasLecture kLectures[] = {
    { "1250", 1250 }, { "-3.50", -3.5 }, { "1,234.56", 1234.56 }, { "1 234,56", 123456 }, { "1.2.3", 1.23 },
    { "", 0 }, { "abc", 0 }, { "+12", 12 }, { "12 €", 12 }, { ".5", 0.5 }, { "7.", 7 },
    { "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001", 0 },
};
INSTANTIATE_TEST_SUITE_P(Cas, LectureNombre, ::testing::ValuesIn(kLectures), vztest::NomLisible());

class LectureNombreRefusee : public ::testing::TestWithParam<const char*>
{
};

TEST_P(LectureNombreRefusee, CiteLeTexteTelQuDonneDansLeRapport)
{
    core::EcranScript ecran;
    const QString texte = QString::fromUtf8(GetParam());
    try {
        XMLISONombreToDouble(texte);
        FAIL() << "accepté";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QLatin1Char('\'') + texte + QStringLiteral("' non convertible en double"));
    }
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("[XMLISONombreToDouble]")));
}

INSTANTIATE_TEST_SUITE_P(Cas, LectureNombreRefusee,
    ::testing::Values("12-3", "-", ".", "--1", "1 2-3 abc",
        "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"),
    vztest::NomLisible());

struct CasEcriture
{
    double valeur;
    const char* attendu;
};
void PrintTo(const CasEcriture& c, std::ostream* os) { vztest::imprime(os, c.attendu); }

class EcritureNombre : public ::testing::TestWithParam<CasEcriture>
{
};

TEST_P(EcritureNombre, DixHuitChiffresDeLaValeurBinaire)
{
    EXPECT_EQ(DoubleToXMLISONombre(GetParam().valeur), QString::fromLatin1(GetParam().attendu));
}

const CasEcriture kEcritures[] = {
    { 0, "0" }, { -0.0, "0" }, { 1250, "1250" }, { -3.5, "-3.5" }, { 0.25, "0.25" }, { -0.5, "-0.5" },
    { 0.1, "0.100000000000000006" }, { 19.6, "19.6000000000000014" }, { std::ldexp(1.0, -16), "1.52587890625E-5" },
    { 1e20, "1E20" }, { 1234567, "1234567" }, { 0.001, "0.00100000000000000002" }, { 1e18, "1E18" },
    { 123456789012345678.0, "123456789012345680" }, { -1.5e-7, "-1.49999999999999993E-7" },
};
INSTANTIATE_TEST_SUITE_P(Cas, EcritureNombre, ::testing::ValuesIn(kEcritures), vztest::NomLisible());

TEST(NombreXML, LEcritureRelueRedonneLeMemeDoubleAuBitPres)
{
    // The fixed form only: the reader drops the letter of "1E20", as it drops every letter.
    for (const double x : { 0.1, 19.6, 1.0 / 3, -2.0 / 7, 0.00123, 123456.789, 9.87654321e17, -1e-3 }) {
        const double relu = XMLISONombreToDouble(DoubleToXMLISONombre(x));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(relu), std::bit_cast<std::uint64_t>(x)) << x;
    }
}

struct CasDate
{
    const char* texte;
    double attendu; // days since 30/12/1899
    const char* refus; // "" when read
};
void PrintTo(const CasDate& c, std::ostream* os) { vztest::imprime(os, c.texte); }

class LectureDate : public ::testing::TestWithParam<CasDate>
{
};

TEST_P(LectureDate, LitAnneeMoisJourAuxPlacesFixes)
{
    core::EcranScript ecran;
    const CasDate& c = GetParam();
    if (!*c.refus) {
        EXPECT_EQ(XMLISODateToDateTime(QString::fromUtf8(c.texte)), c.attendu);
        return;
    }
    try {
        XMLISODateToDateTime(QString::fromUtf8(c.texte));
        FAIL() << "accepté";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.refus));
    }
}

const CasDate kDates[] = {
    { "2008-05-31", 39599, "" },
    { "2008/05/31", 39599, "" },
    { "2008-05-31T10:00", 39599, "" },
    { "   ", 0, "" },
    { "", 0, "" },
    { "31/05/2008", 0, "'31/0' n'est pas une valeur entière correcte" },
    { "2008-5-31", 0, "'5-' n'est pas une valeur entière correcte" },
    { "2008-02-30", 0, "Argument incorrect pour l'encodage de date" },
    { "2008-13-01", 0, "Argument incorrect pour l'encodage de date" },
    { "2008", 0, "'' n'est pas une valeur entière correcte" },
};
INSTANTIATE_TEST_SUITE_P(Cas, LectureDate, ::testing::ValuesIn(kDates), vztest::NomLisible());

TEST(DateXML, LaDateZeroSEcritVideEtSeRelitZero)
{
    EXPECT_EQ(DateTimeToXMLISODate(0), QString());
    EXPECT_EQ(XMLISODateToDateTime(DateTimeToXMLISODate(0)), 0);
    EXPECT_EQ(DateTimeToXMLISODate(39599.75), QStringLiteral("2008-05-31"));
    EXPECT_EQ(DateTimeToXMLISODate(1), QStringLiteral("1899-12-31"));
}

TEST(ValeurXML, EchappeDansLOrdreEtEntoureDeGuillemets)
{
    EXPECT_EQ(NormalizeXMLValue(QString()), QStringLiteral("\"\""));
    EXPECT_EQ(NormalizeXMLValue(QStringLiteral("A&B \"x\"")), QStringLiteral("\"A&amp;B &quot;x&quot;\""));
    EXPECT_EQ(NormalizeXMLValue(QStringLiteral("&lt;")), QStringLiteral("\"&amp;lt;\""));
    EXPECT_EQ(NormalizeXMLValue(QStringLiteral("<l'été>")), QStringLiteral("\"&lt;l&apos;été&gt;\""));
}

TEST(NomMois, CourtAvecEtSansPointEtLongDUneTableFrancaise)
{
    EXPECT_EQ(GetShortMonthName(3, true), QStringLiteral("MARS"));
    EXPECT_EQ(GetShortMonthName(1, true), QStringLiteral("JAN."));
    EXPECT_EQ(GetShortMonthName(1, false), QStringLiteral("JAN"));
    EXPECT_EQ(GetShortMonthName(2, false), QStringLiteral("FEV"));
    EXPECT_EQ(GetShortMonthName(7, true), QStringLiteral("JUIL."));
    EXPECT_EQ(GetShortMonthName(8, true), QStringLiteral("AOUT"));
    EXPECT_EQ(GetShortMonthName(12, true), QStringLiteral("DEC."));
    EXPECT_EQ(GetShortMonthName(0, true), QString());
    EXPECT_EQ(GetShortMonthName(13, false), QString());
    EXPECT_EQ(GetLongMonthName(12, true), QStringLiteral("DÉCEMBRE"));
    EXPECT_EQ(GetLongMonthName(2, false), QStringLiteral("février"));
    EXPECT_EQ(GetLongMonthName(13, true), QString());
}

struct CasArrondi
{
    double x;
    double attendu;
};
void PrintTo(const CasArrondi& c, std::ostream* os) { *os << c.x; }

class Arrondi : public ::testing::TestWithParam<CasArrondi>
{
};

TEST_P(Arrondi, LaMoitieSEloigneDeZero)
{
    EXPECT_EQ(Round(GetParam().x), GetParam().attendu);
}

const CasArrondi kArrondis[] = {
    { 12.5, 13 }, { -12.5, -13 }, { 12.49, 12 }, { -0.5, -1 }, { 0.5, 1 }, { 0.4999999999999, 0 },
    { 0.49999999999995, 1 }, { -0.49999999999995, -1 }, { 7, 7 }, { -7.4, -7 },
};
INSTANTIATE_TEST_SUITE_P(Cas, Arrondi, ::testing::ValuesIn(kArrondis), vztest::NomLisible());

TEST(NettoyageDouble, GardeNeufDecimalesEtOteLeBruitBinaire)
{
    EXPECT_EQ(CleanDouble(0.1 + 0.2), 0.3);
    EXPECT_EQ(CleanDouble(1234.5678901234), 1234.567890123);
    EXPECT_EQ(CleanDouble(-0.0000000005), -0.000000001);
}

TEST(NettoyageDouble, UnDepassementEstUneErreurPasUnInfini)
{
    core::EcranScript ecran;
    EXPECT_THROW(CleanDouble(1e300), Exception);
    ASSERT_FALSE(ecran.boites().isEmpty());
    EXPECT_TRUE(ecran.boites().last().texte.contains(QStringLiteral("[CleanDouble]")));
}

// A device that takes at most `place` bytes, as a full disk does.
class DisquePlein : public QBuffer
{
public:
    explicit DisquePlein(qint64 place)
        : m_place(place)
    {
    }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 n = std::min(len, m_place - size());
        return n <= 0 ? -1 : QBuffer::writeData(data, n);
    }

private:
    qint64 m_place;
};

TEST(EcritureFlux, EcritLesOctetsWindows1252SansTerminateur)
{
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    WriteInFileStream(tampon, QStringLiteral("€œ é"));
    EXPECT_EQ(tampon.data(), QByteArray("\x80\x9C \xE9"));
}

TEST(EcritureFlux, UneEcritureCourteEstUneErreurSignalee)
{
    core::EcranScript ecran;
    DisquePlein disque(3);
    disque.open(QIODevice::WriteOnly);
    EXPECT_THROW(WriteInFileStream(disque, QStringLiteral("<RESULTATTVA>")), Exception);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("[WriteInFileStream]")));
}

TEST(RapportErreur, TitreTexteEtBoutonDeLaBoite)
{
    core::EcranScript ecran;
    EXPECT_THROW(XMLISONombreToDouble(QStringLiteral("12-3")), Exception);
    ASSERT_EQ(ecran.boites().size(), 1);
    const vb::BoiteMessage& b = ecran.boites().at(0);
    EXPECT_EQ(b.titre, QStringLiteral("Exception signalée par QorTVAxx.dll"));
    EXPECT_EQ(b.boutons, QStringList { QStringLiteral("OK") });
    EXPECT_EQ(b.icone, vb::IconeMessage::Aucune);
    EXPECT_TRUE(b.texte.startsWith(QStringLiteral("Une exception a eu lieu dans le fichier 'qorTVAConstantes' à la ligne ")));
    EXPECT_TRUE(b.texte.endsWith(QStringLiteral(".\n\nL'opération [XMLISONombreToDouble] a échoué\n\nException: '12-3' non convertible en double")));
}

TEST(RapportErreur, LeNettoyageSignaleSansRelancer)
{
    core::EcranScript ecran;
    rapport::Nettoyage(rapport::UniteCalcul, "XMLRubrique", 7, [] { throw Exception(QStringLiteral("panne")); });
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte,
        QStringLiteral("Une exception a eu lieu dans le fichier 'TCalculTVA' à la ligne 7.\n\nErreur durant la destruction de XMLRubrique\n\nException: panne"));
}

TEST(TexteSpecimen, ContourGrisMonteA48DegresAuMilieuDeLaPage)
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter imprimante(&page);
        DrawSpecimenText(imprimante, QStringLiteral("EDITION NON AGRÉÉE"));
    }
    int gris = 0, autres = 0;
    int xMin = page.width(), xMax = 0, yDeXMin = 0, yDeXMax = 0;
    qint64 sx = 0, sy = 0;
    for (int y = 0; y < page.height(); y += 2) {
        const QRgb* ligne = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); x += 2) {
            const QRgb p = ligne[x];
            if (p == qRgb(255, 255, 255)) continue;
            if (qRed(p) < 180 || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) ++autres;
            if (p != qRgb(180, 180, 180)) continue;
            ++gris;
            sx += x;
            sy += y;
            if (x < xMin) { xMin = x; yDeXMin = y; }
            if (x > xMax) { xMax = x; yDeXMax = y; }
        }
    }
    ASSERT_GT(gris, 1000) << "rien n'est dessiné";
    EXPECT_EQ(autres, 0) << "le contour n'est que gris (180, 180, 180), sans fond";
    // Rising from left to right, across the middle of the page.
    EXPECT_GT(yDeXMin, yDeXMax + page.height() / 4);
    EXPECT_NEAR(double(sx) / gris, page.width() / 2.0, page.width() / 6.0);
    EXPECT_NEAR(double(sy) / gris, page.height() / 2.0, page.height() / 6.0);
}

} // namespace
