// The products of the range and the client applications of a company: the table's exact codes,
// the folders recorded in Ste.ini, the settings file read once per code, the pseudo-code "S", the
// conversion of the older section.

#include "shell/produits.h"

#include "core/etat.h"
#include "core/ini.h"
#include "tests/company/fixture.h"

#include <QFile>

using namespace shell;

namespace {

// The products table and the remembered application types outlive a test, so both are reset before
// and after each one. The table has two rows of one brand: GESCOM with family G and PAIE with
// family P. No application is linked until a test calls lieGestion() or writes the ini section
// itself.
class AppClients : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        QDir(tmp.path()).mkpath(QStringLiteral("gestion/SOC1"));
        core::dossier().FichierIniSte = donneesWin() + QStringLiteral("Ste.ini");
        DefinitProduits({ { QStringLiteral("GESCOM"), QStringLiteral("G"), QStringLiteral("BRENNAC"), QStringLiteral("HAUTE") },
            { QStringLiteral("PAIE"), QStringLiteral("P"), QStringLiteral("BRENNAC"), QStringLiteral("BASSE") } });
        // Types are remembered by code, so a type read for G in an earlier test would otherwise
        // answer for this one.
        OublieTypeAppClient();
    }
    void TearDown() override
    {
        DefinitProduits({});
        OublieTypeAppClient();
        CompanyTest::TearDown();
    }
    // The folder comes back in Windows form with its final separator: the tests append
    // "Gestion.mdb" to it directly.
    QString dossierGestion() const { return vztest::dossierWindows(tmp.path() + QStringLiteral("/gestion/SOC1")); }
    // Links an application under code G. In the AppClientV5 section the numbered key "1" gives the
    // code, and the key named by that code gives the folder. The settings file lies one level
    // above the company folder and carries the code in its name and root element. Another type
    // makes G something other than the management application.
    void lieGestion(const QByteArray& type = "GESTION")
    {
        core::EcritIniAux(QStringLiteral("AppClientV5"), QStringLiteral("1"), QStringLiteral("G"));
        core::EcritIniAux(QStringLiteral("AppClientV5"), QStringLiteral("G"), dossierGestion());
        ecrit(tmp.path() + QStringLiteral("/gestion/OLEVUREZO.XML_G.XML"),
            "<G><INFORMATION><EXE>GesCom.exe</EXE><DB>Gestion.mdb</DB><TYPE>" + type + "</TYPE></INFORMATION></G>");
    }
};

TEST_F(AppClients, LesCodesDeProduitSontExacts)
{
    EXPECT_EQ(FamilleProduit(QStringLiteral("GESCOM")), QStringLiteral("G"));
    EXPECT_EQ(GammeProduit(QStringLiteral("PAIE")), QStringLiteral("BASSE"));
    // Product codes are compared with their case, and a code that is not found gives an empty
    // text.
    EXPECT_TRUE(FamilleProduit(QStringLiteral("gescom")).isEmpty());
    EXPECT_TRUE(MarqueProduit(QStringLiteral("AUTRE")).isEmpty());
}

TEST_F(AppClients, UneApplicationLieeEtSesReglages)
{
    lieGestion();
    EXPECT_EQ(RepertoireAppClient(QStringLiteral("G")), dossierGestion());
    // With true, the last folder is dropped: gestion/SOC1 becomes gestion, where the settings file
    // lies.
    EXPECT_EQ(RepertoireAppClient(QStringLiteral("G"), true), vztest::dossierWindows(tmp.path() + QStringLiteral("/gestion")));
    EXPECT_EQ(ExeAppClient(QStringLiteral("G")), QStringLiteral("GesCom.exe"));
    EXPECT_EQ(CheminBaseAppClient(QStringLiteral("G")), dossierGestion() + QStringLiteral("Gestion.mdb"));
    EXPECT_EQ(AppClientParType(QStringLiteral("GESTION")), QStringLiteral("G"));
    EXPECT_EQ(RepertoireAppClient(QStringLiteral("S")), dossierGestion()) << "S is the linked management application";
}

TEST_F(AppClients, LeTypeEstLuUneFoisParCode)
{
    lieGestion();
    EXPECT_TRUE(EstTypeAppClient(QStringLiteral("G"), QStringLiteral("GESTION")));
    // With the file gone, the next answer can only come from memory. It is asked with "g", so
    // application codes, unlike product codes, are found whatever their case.
    QFile::remove(tmp.path() + QStringLiteral("/gestion/OLEVUREZO.XML_G.XML"));
    EXPECT_TRUE(EstTypeAppClient(QStringLiteral("g"), QStringLiteral("GESTION")));
    EXPECT_FALSE(EstTypeAppClient(QString(), QStringLiteral("GESTION")));
}

TEST_F(AppClients, SansApplicationDeGestionSRestVide)
{
    // G is linked but its type is PAIE, so "S" finds no application of type GESTION and its
    // folder, database and settings file all come back empty.
    lieGestion("PAIE");
    EXPECT_TRUE(RepertoireAppClient(QStringLiteral("S")).isEmpty());
    EXPECT_TRUE(CheminBaseAppClient(QStringLiteral("S"), false, true).isEmpty());
    EXPECT_TRUE(FichierOleVurezo(QStringLiteral("S")).isEmpty());
}

TEST_F(AppClients, LAncienneSectionEstConvertie)
{
    // The old section is keyed by product code, the new one by family: PAIE becomes P and GESCOM
    // becomes G. PAIE is written first, yet G gets number 1, as in the products table.
    core::EcritIniAux(QStringLiteral("AppClient"), QStringLiteral("PAIE"), QStringLiteral("C:\\PAIE\\"));
    core::EcritIniAux(QStringLiteral("AppClient"), QStringLiteral("GESCOM"), QStringLiteral("C:\\GESCOM\\"));
    ConvertitAppClient();
    EXPECT_EQ(core::LitIniAux(QStringLiteral("AppClientV5"), QStringLiteral("1")), QStringLiteral("G"));
    EXPECT_EQ(core::LitIniAux(QStringLiteral("AppClientV5"), QStringLiteral("2")), QStringLiteral("P"));
    EXPECT_EQ(core::LitIniAux(QStringLiteral("AppClientV5"), QStringLiteral("P")), QStringLiteral("C:\\PAIE\\"));
}

TEST_F(AppClients, UnProgrammeQuiNeTournePas)
{
    EXPECT_FALSE(ProgrammeEnCours(QStringLiteral("PROGRAMME_INEXISTANT.EXE")));
    EXPECT_TRUE(ProduitClientActif().isEmpty());
}

// The delivered file's rows: comments and blank lines skipped, a malformed row left out, the
// range in upper case, and no more than 256 rows.
TEST(LitProduits, LignesBorneesEtMalFormeesLaissees)
{
    // Two rows survive. PAIE has three fields, the next row has no code, IMMO has a family of two
    // letters and the last one dropped has a code of 41 characters. LIASSE stays because its
    // fourth field is present, though empty. Both line endings are accepted, and the accented byte
    // in the comment line does no harm.
    const QList<Produit> l = LitProduits("# en-t\xEAte\r\n\r\nGESCOM;G;BRENNAC;toute\r\nPAIE;P;BRENNAC\n;X;BRENNAC;HAUTE\n"
                                         "IMMO;IM;BRENNAC;HAUTE\n" + QByteArray(41, 'A') + ";A;BRENNAC;HAUTE\nLIASSE;L;BRENNAC;\n");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).code, QStringLiteral("GESCOM"));
    EXPECT_EQ(l.at(0).gamme, QStringLiteral("TOUTE"));
    EXPECT_EQ(l.at(1).code, QStringLiteral("LIASSE"));
    EXPECT_EQ(l.at(1).gamme, QString());
    QByteArray beaucoup;
    // P0 to P299 are all well formed, so only the limit can bring 300 rows down to 256.
    for (int i = 0; i < 300; ++i) beaucoup += "P" + QByteArray::number(i) + ";P;BRENNAC;BASSE\n";
    EXPECT_EQ(LitProduits(beaucoup).size(), 256);
}

} // namespace
