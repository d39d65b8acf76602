// The value forms and codes of the ECX file, and the escape of the previews.

#include "core/processus.h"
#include "exchange/formesecx.h"
#include "platform/vb/dates.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using exchange::NombreECX;

// Checks the conversions that give values their form in an ECX file, and the escape used by the
// previews. Each function is called directly with a value and its returned text or code compared,
// mostly from a table of cases; no file is written and no result passes between tests.
TEST(FormesECX, NombresAuFormatStr)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    // A number that is not negative keeps a blank where the sign would be, and a fraction has no
    // zero before its point. Null and an unset Variant give an empty text, not the 0 of a real
    // zero.
    const struct {
        vb::Variant valeur;
        const char* attendu;
    } cas[] = {
        { 0.0, " 0" }, { 0.5, " .5" }, { -0.25, "-.25" }, { -200.0, "-200" }, { 1234.56, " 1234.56" },
        { vb::Variant(vb::Null), "" }, { vb::Variant(), "" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(NombreECX(c.valeur), QString::fromLatin1(c.attendu)) << c.attendu;
}

TEST(FormesECX, DatesEntiersEtTextes)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    EXPECT_EQ(exchange::DateECX(vb::Variant(vb::depuisQDate(QDate(2008, 3, 5)))), QStringLiteral("2008-03-05"));
    EXPECT_EQ(exchange::DateECX(vb::Variant(vb::Null)), QString());
    EXPECT_EQ(exchange::EntierECX(vb::Variant(-1)), QStringLiteral("-1"));
    // Whole numbers have no leading blank, unlike those of NombreECX.
    EXPECT_EQ(exchange::EntierECX(vb::Variant(1)), QStringLiteral("1"));
    EXPECT_EQ(exchange::TexteECX(vb::Variant(vb::Null)), QString());
    EXPECT_EQ(exchange::TexteECX(vb::Variant(QStringLiteral(" Dupont "))), QStringLiteral(" Dupont "));
}

TEST(FormesECX, CoursDeviseAuSeparateurDuPoste)
{
    EXPECT_EQ(exchange::CoursECX(1.0, u'.'), QStringLiteral("1"));
    EXPECT_EQ(exchange::CoursECX(1.0, u','), QStringLiteral("1"));
    // Four decimals are kept, rounded: 6.55957 becomes 6,5596. Trailing zeros go, and the
    // separator with them when nothing follows it.
    EXPECT_EQ(exchange::CoursECX(6.55957, u','), QStringLiteral("6,5596"));
    EXPECT_EQ(exchange::CoursECX(0.152449, u'.'), QStringLiteral("0.1524"));
    EXPECT_EQ(exchange::CoursECX(1.5, u','), QStringLiteral("1,5"));
}

TEST(FormesECX, CategorieAVDuTypeTva)
{
    const struct {
        const char* type;
        const char* categorie;
    } cas[] = { { "", "" }, { "F", "0" }, { "I", "2" }, { "E", "4" }, { "1", "5" }, { "2", "5" }, { "4", "5" },
        { "X", "5" } };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::CategorieAV(QString::fromLatin1(c.type)), QString::fromLatin1(c.categorie)) << c.type;
}

TEST(FormesECX, EtatDeLaPiece)
{
    // The carried-forward flag counts only when the state is neither 0 nor 1: it then gives 8, or
    // 0 without the flag.
    const struct {
        int etat;
        bool report;
        int attendu;
    } cas[] = { { 1, false, 0 }, { 1, true, 0 }, { 0, false, 1 }, { 0, true, 1 }, { 2, true, 8 }, { 2, false, 0 },
        { -1, true, 8 } };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::EtatECX(c.etat, c.report), c.attendu) << c.etat << ' ' << c.report;
}

TEST(FormesECX, OptionsBitParBit)
{
    const QStringList champs { "FlCEch", "FlSEch", "FlCLet", "FlSLet", "FlCAna", "FlSAna", "FlCCum", "FlSGelD",
        "FlSGelC", "FlCEnc", "FlSQte" };
    // Paired with champs by index; 512 and 1024 belong to no option.
    const int bits[] = { 1, 2, 4, 8, 16, 32, 64, 128, 256, 2048, 4096 };
    for (qsizetype i = 0; i < champs.size(); ++i)
        EXPECT_EQ(exchange::OptionsECX([&](const QString& champ) { return champ == champs[i]; }), bits[i])
            << champs[i].toStdString();
    EXPECT_EQ(exchange::OptionsECX([](const QString&) { return false; }), 0);
    // Thirteen bits make 8191; without the two unused ones 6655 remain.
    EXPECT_EQ(exchange::OptionsECX([](const QString&) { return true; }), 8191 - 512 - 1024);
}

TEST(FormesECX, EchappementDesApercus)
{
    // The ampersands that begin the new entities must not be escaped again.
    EXPECT_EQ(exchange::EchappeXML(QStringLiteral("a<b & é")), QStringLiteral("a&lt;b &amp; &#233;"));
    EXPECT_EQ(exchange::EchappeXML(QStringLiteral("\"x\" > 'y'")), QStringLiteral("&quot;x&quot; &gt; 'y'"));
    // Below 160 (the euro is 128 in Windows-1252) characters stay; the no-break space is 160.
    EXPECT_EQ(exchange::EchappeXML(QStringLiteral("5 €\u00A0")), QStringLiteral("5 €&#160;"));
}

} // namespace
