// What the about window shows: the record read from the about file (the data folder's, else the
// one delivered in the resource package), the version's normal form, the system's description,
// and when the splash window goes.

#include "shell/apropos.h"

#include "company/poste.h"
#include "core/ini.h"
#include "platform/codepage/codepage.h"
#include "platform/res/qorres.h"
#include "session/ressource.h"
#include "session/versions.h"
#include "tests/session/paquet_test.h"
#include "tests/session/societe_test.h"
#include "tests/support/noms.h"

#include <QDateTime>
#include <QFile>

using namespace shell;
using namespace session;

namespace {

// Puts a program folder inside the temporary directory beside the company data of SocieteTest, so
// each test chooses which sources LitInfoLogiciel finds: about-file entries through code(), the
// program file's date through fichierProgramme(), or the resource package.
class APropos : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        QDir().mkpath(programme());
        core::programme().RepProgramme = vztest::dossierWindows(programme());
        core::programme().RepProgramme.chop(1); // without its trailing "\\"
        // A fixed identifier keeps the last line of VersionAff the same on whatever machine runs
        // the tests.
        company::EcritIdentifiant(QStringLiteral("PC-COMPTA"));
    }
    QString programme() const { return tmp.path() + QStringLiteral("/programme"); }
    // A scrambled entry of the data folder's about file.
    void code(const QString& cle, const QString& valeur)
    {
        // Only the value is scrambled; section and key stay plain. RepDonnees and FichierAPropos
        // are joined as they are, so the separator has to come from one of them.
        core::EcritProfil(QStringLiteral("Code"), cle, CrypteTexte(valeur),
            core::programme().RepDonnees + FichierAPropos);
    }
    // The content is a placeholder, since the tests look only at the file's presence and date. A
    // failed ASSERT leaves this helper alone, not the calling test, which then goes on without the
    // file.
    void fichierProgramme(const QString& nom, const QDateTime& date)
    {
        QFile f(programme() + u'/' + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ELF");
        // Flushed before the date is set: bytes still buffered would be written at close and move
        // the modification time to now.
        f.flush();
        f.setFileTime(date, QFileDevice::FileModificationTime);
    }
};

// With both dates at hand, the program file's (9 March 2026) beats the AJ entry (1 February 2003).
// In the law text "@" stands for a line break.
TEST_F(APropos, LeFichierDuDossierDeDonneesDonneCopyrightLoiVersionEtDate)
{
    code(QStringLiteral("AC"), QStringLiteral("© 2026 BRENNAC"));
    code(QStringLiteral("AL"), QStringLiteral("Reproduction interdite.@Article L122-4."));
    code(QStringLiteral("AV"), QStringLiteral("8.0012"));
    code(QStringLiteral("AJ"), QStringLiteral("01/02/2003"));
    fichierProgramme(QStringLiteral("vurezo"), QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    InfoLogiciel info;
    // Set by the caller beforehand to show that reading the record leaves Application alone.
    info.Application = QStringLiteral("BRENNAC - Vurezo");
    LitInfoLogiciel(info);
    EXPECT_EQ(info.Application, QStringLiteral("BRENNAC - Vurezo"));
    EXPECT_EQ(info.Copyright, QStringLiteral("© 2026 BRENNAC"));
    EXPECT_EQ(info.TexteDeLoi, QStringLiteral("Reproduction interdite.\nArticle L122-4."));
    // "8.0012" splits after the two decimals: "8.00" is the version and "12" the revision, and
    // "Version " is put in front as the text has no "V".
    EXPECT_EQ(info.Version, QStringLiteral("Version 8.00 R12"));
    EXPECT_EQ(info.DateExe, QStringLiteral("09/03/2026")) << "the program file's date, not AJ";
    EXPECT_EQ(info.Beta, QString());
    EXPECT_EQ(info.IdentOrdi, QStringLiteral("PC-COMPTA"));
    EXPECT_EQ(info.VersionAff,
        QStringLiteral("Version 8.00 R12 du 09/03/2026\nIdentifiant ordinateur : PC-COMPTA"));
}

// No program file is created, so the date falls back to the AJ entry. "V2.00" keeps its own "V"
// and gets no "Version " prefix.
TEST_F(APropos, SansFichierProgrammeLaDateEstCelleDuFichier)
{
    code(QStringLiteral("AV"), QStringLiteral("V2.00"));
    code(QStringLiteral("AJ"), QStringLiteral("01/02/2003"));
    InfoLogiciel info;
    LitInfoLogiciel(info);
    EXPECT_EQ(info.DateExe, QStringLiteral("01/02/2003"));
    EXPECT_EQ(info.VersionAff, QStringLiteral("V2.00 du 01/02/2003\nIdentifiant ordinateur : PC-COMPTA"));
}

// The program file exists here, yet DateExe stays empty: its date is used only once a record has
// been read. VersionAff still joins its fixed parts, which leaves " du " between two empty texts.
TEST_F(APropos, SansFichierSeulLIdentifiantEstDit)
{
    fichierProgramme(QStringLiteral("vurezo"), QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    InfoLogiciel info;
    LitInfoLogiciel(info);
    EXPECT_TRUE(info.Copyright.isEmpty());
    EXPECT_TRUE(info.TexteDeLoi.isEmpty());
    EXPECT_TRUE(info.Version.isEmpty());
    EXPECT_TRUE(info.DateExe.isEmpty());
    EXPECT_EQ(info.VersionAff, QStringLiteral(" du \nIdentifiant ordinateur : PC-COMPTA"));
}

// The package is built from the source tree into the temporary folder, then opened with
// InitRessource before the reading, which has no other about file to turn to at that point.
TEST_F(APropos, LeFichierLivreDansLePaquetSertQuandLeDossierNEnAPas)
{
    QStringList erreurs;
    const QString paquet = tmp.path() + QStringLiteral("/config.ars");
    ASSERT_TRUE(qorres::construitPaquet(QStringLiteral(VZ_SOURCES "/resources/config"), paquet, erreurs))
        << erreurs.join(u'\n').toStdString();
    ASSERT_TRUE(InitRessource(paquet));
    InfoLogiciel info;
    LitInfoLogiciel(info);
    EXPECT_EQ(info.Version, QStringLiteral("Version 1.00"));
    EXPECT_TRUE(info.Copyright.startsWith(QStringLiteral("Copyright © "))) << info.Copyright.toStdString();
    EXPECT_TRUE(info.Copyright.contains(QStringLiteral("BRENNAC")));
    EXPECT_TRUE(info.TexteDeLoi.contains(QStringLiteral("propriété intellectuelle.\nToute reproduction")))
        << info.TexteDeLoi.toStdString();
    // The data folder's own file wins.
    code(QStringLiteral("AV"), QStringLiteral("9.00"));
    InfoLogiciel locale;
    LitInfoLogiciel(locale);
    EXPECT_EQ(locale.Version, QStringLiteral("Version 9.00"));
    EXPECT_TRUE(locale.Copyright.isEmpty());
}

// The texts are held as UTF-8 bytes and decoded in the test, which the accented "édition" case
// depends on.
struct CasVersion
{
    const char* nom;
    const char* texte;
    const char* attendu;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the structure.
void PrintTo(const CasVersion& c, std::ostream* os) { *os << c.nom; }

class VersionNormalisee : public ::testing::TestWithParam<CasVersion>
{ };

TEST_P(VersionNormalisee, CommeLaFenetreLaMontre)
{
    EXPECT_EQ(NormaliseVersion(QString::fromUtf8(GetParam().texte)), QString::fromUtf8(GetParam().attendu));
}

// The cases cover the prefix, the revision and the clean-up. In "8.0003" the digits after "8.00"
// keep their leading zero and give "R03"; a final dot is dropped, outer blanks are trimmed and a
// double blank inside becomes one.
INSTANTIATE_TEST_SUITE_P(Versions, VersionNormalisee,
    ::testing::Values(CasVersion { "SansLettre", "8.00", "Version 8.00" },
        CasVersion { "AvecV_EtRevision", "V8.0012", "V8.00 R12" },
        CasVersion { "PointFinal", "8.00.", "Version 8.00" },
        CasVersion { "RevisionSansV", "8.0003", "Version 8.00 R03" },
        CasVersion { "BlancsAutour", "  8.10  ", "Version 8.10" },
        CasVersion { "DoublesBlancs", "V8  édition", "V8 édition" }),
    vztest::NomLisible());

// The description comes first, then major, minor and build, here 6, 1 and 42. A default structure
// gives "Linux (Unknown)" rather than a version made of zeros.
TEST(SystemeEnMarche, DescriptionVersionEtBuild)
{
    win::VersionSysteme v;
    v.nom = QStringLiteral("Linux");
    v.majeure = 6;
    v.mineure = 1;
    v.build = 42;
    v.description = QStringLiteral("Linux 6.1.42 (Debian GNU/Linux 12 (bookworm))");
    EXPECT_EQ(VersionWindows(v), QStringLiteral("Linux 6.1.42 (Debian GNU/Linux 12 (bookworm)) Version 6.1 (Build 42)"));
    EXPECT_EQ(VersionWindows(win::VersionSysteme {}), QStringLiteral("Linux (Unknown)"));
    // Without an argument the real system is described, so only the start of the text can be
    // foreseen.
    EXPECT_TRUE(VersionWindows().startsWith(QStringLiteral("Linux"))) << "the running system";
    // The NUL is added as a QChar because a QString can hold one in its middle; the text is cut
    // there and "reste" is lost.
    EXPECT_EQ(TexteAvantNul(QStringLiteral("Service Pack 6") + QChar(0) + QStringLiteral("reste")),
        QStringLiteral("Service Pack 6"));
}

// The arguments are whether another window has opened, the elapsed milliseconds and whether the
// main window shows. The limit is strict: 3000 ms keeps the splash, 3001 ends it. Time alone is
// not enough, as 60000 ms without the main window still keeps it, while another window ends it at
// once.
TEST(FenetreDeDemarrage, PartAvecUneAutreFenetreOuApresTroisSecondes)
{
    EXPECT_TRUE(FinSplash(true, 500, false)) << "the company list opened before 3 s";
    EXPECT_FALSE(FinSplash(false, 2900, true));
    EXPECT_FALSE(FinSplash(false, 3000, true));
    EXPECT_TRUE(FinSplash(false, 3001, true));
    EXPECT_FALSE(FinSplash(false, 60000, false)) << "the main window not shown yet";
}

} // namespace
