/*
 * Checks that settings asked for under an .ini name are kept in a file with .TXT added to that
 * name. NomsIni tests the naming rule alone; FichiersIni points the two shared names at a
 * temporary folder, then compares the values read with the raw bytes on disk. LitIni and EcritIni
 * work on programme().FichierIni, LitIniAux and EcritIniAux on dossier().FichierIniSte, while the
 * profile functions are given the file name by the caller.
 */
#include "core/etat.h"
#include "core/ini.h"

#include "core/processus.h"
#include "platform/vb/convention.h"

#include "tests/support/noms.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

struct CasNomIni
{
    const char* nom;
    const char* utilise;
    friend void PrintTo(const CasNomIni& c, std::ostream* os) { *os << c.nom; }
};
class NomsIni : public ::testing::TestWithParam<CasNomIni>
{
};
TEST_P(NomsIni, PrennentTXTQuandIlsFinissentParINI)
{
    EXPECT_EQ(NomIniTxt(QString::fromUtf8(GetParam().nom)), QString::fromUtf8(GetParam().utilise));
}
// Only an ending in .ini counts, in any mix of capitals. Ste.ini.bak stays as it is, and so does
// Calend.ini.TXT, so applying the rule twice does not add a second .TXT.
INSTANTIATE_TEST_SUITE_P(RegleTXT, NomsIni,
    ::testing::Values(CasNomIni { "C:\\D\\VUREZO.ini", "C:\\D\\VUREZO.ini.TXT" },
        CasNomIni { "Ste.INI", "Ste.INI.TXT" }, CasNomIni { "x.iNi", "x.iNi.TXT" },
        CasNomIni { "Ste.ini.bak", "Ste.ini.bak" }, CasNomIni { "QOR.inix", "QOR.inix" },
        CasNomIni { "Calend.ini.TXT", "Calend.ini.TXT" }, CasNomIni { "", "" }),
    vztest::NomLisible());

class FichiersIni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Numbers are written in the regional format, so the shared convention is reset before
        // each test.
        vb::reinitialiseConvention();
        ASSERT_TRUE(temp.isValid());
        // The names are stored without .TXT; the reading and writing functions add it themselves.
        programme().FichierIni = chemin(QStringLiteral("VUREZO.ini"));
        dossier().FichierIniSte = chemin(QStringLiteral("Ste.ini"));
    }
    QString chemin(const QString& nom) const { return temp.path() + QLatin1Char('/') + nom; }
    void ecrit(const QString& nom, const QByteArray& octets) const
    {
        QFile f(chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QByteArray lit(const QString& nom) const
    {
        QFile f(chemin(nom));
        // A missing file gives empty bytes, the same as an empty one, so absence is tested with
        // QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir temp;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(FichiersIni, UnFichierSimpleSeulEstDeplaceSousSonNomTXTALaPremiereLecture)
{
    ecrit(QStringLiteral("Ste.ini"), "[TVA]\r\nPREMIEREFOIS=N\r\n");
    // This read is what moves the file: afterwards the plain name is gone and the same bytes are
    // under the .TXT name.
    EXPECT_EQ(LitIniAux(QStringLiteral("TVA"), QStringLiteral("PREMIEREFOIS")), QStringLiteral("N"));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("Ste.ini"))));
    EXPECT_EQ(lit(QStringLiteral("Ste.ini.TXT")), QByteArray("[TVA]\r\nPREMIEREFOIS=N\r\n"));
}

TEST_F(FichiersIni, AvecLesDeuxFichiersSeulLeTXTEstLuEtEcrit)
{
    ecrit(QStringLiteral("Ste.ini"), "[A]\r\nK=simple\r\n");
    ecrit(QStringLiteral("Ste.ini.TXT"), "[A]\r\nK=txt\r\n");
    EXPECT_EQ(LitIniAux(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("txt"));
    EcritIniAux(QStringLiteral("A"), QStringLiteral("K"), vb::Variant(QStringLiteral("nouveau")));
    // The plain file, once a .TXT exists, is neither read, moved nor updated, so its old value
    // stays on disk.
    EXPECT_EQ(lit(QStringLiteral("Ste.ini")), QByteArray("[A]\r\nK=simple\r\n"));
    EXPECT_TRUE(lit(QStringLiteral("Ste.ini.TXT")).contains("K=nouveau"));
}

TEST_F(FichiersIni, EcritIniCreeLeFichierTXTEnWindows1252EtLesNombresAuFormatRegional)
{
    EcritIni(QStringLiteral("Réseau"), QStringLiteral("POSTE12"), vb::Variant(QStringLiteral("03")));
    EcritIni(QStringLiteral("Devise"), QStringLiteral("Taux"), vb::Variant(6.55957));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("VUREZO.ini"))));
    const QByteArray octets = lit(QStringLiteral("VUREZO.ini.TXT"));
    // The é takes one byte, E9; in UTF-8 it would take two and this comparison would fail.
    EXPECT_TRUE(octets.contains("[R\xe9seau]\r\nPOSTE12=03\r\n")) << octets.toStdString();
    EXPECT_TRUE(octets.contains("Taux=6,55957")) << octets.toStdString();
    // Section and key are found without regard to case, accented letters included: RÉSEAU matches
    // Réseau.
    EXPECT_EQ(LitIni(QStringLiteral("RÉSEAU"), QStringLiteral("poste12")), QStringLiteral("03"));
}

TEST_F(FichiersIni, UneValeurLueFaitAuPlus499Caracteres)
{
    ecrit(QStringLiteral("VUREZO.ini.TXT"), "[S]\r\nK=" + QByteArray(600, 'x') + "\r\n");
    // Of the 600 characters stored, 499 come back and the rest is dropped without an error.
    EXPECT_EQ(LitIni(QStringLiteral("S"), QStringLiteral("K")), QString(499, QLatin1Char('x')));
    EXPECT_EQ(LitIni(QStringLiteral("S"), QStringLiteral("absente")), QString());
}

TEST_F(FichiersIni, LitProfilRendLeDefautEtLeNombreDeCaracteres)
{
    QString retour;
    // The file does not exist yet, so the default is copied into retour and its length, 6, is
    // returned. The caller takes that many characters from retour, as left(6) does below, and does
    // not rely on its total length.
    EXPECT_EQ(LitProfil(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("defaut"), retour, 500,
                  programme().FichierIni),
        6);
    EXPECT_EQ(retour.left(6), QStringLiteral("defaut"));
    // A non-zero result means that the value was written, here to a file that did not exist
    // before.
    EXPECT_NE(
        EcritProfil(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), programme().FichierIni),
        0);
}
