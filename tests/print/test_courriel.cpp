// The e-mail of an edition through the user's mail program: a fake xdg-email on the path records
// what it is given, or fails as the real one does.

#include "print/courriel.h"
#include "print/impression.h"
#include "tests/print/impression_support.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace print::test {
namespace {

// Runs the sending of an edition by e-mail against a shell script that plays xdg-email. Set-up
// points PATH at a private directory and creates a small PDF; a test then writes the script with
// the exit code and error text it wants, calls EnvoieMail, and looks at the recorded arguments,
// the message boxes and the copies left on disk. PATH belongs to the whole process, so it is saved
// first and restored at the end.
class CourrielTest : public ImpressionTest
{
protected:
    void SetUp() override
    {
        ImpressionTest::SetUp();
        cheminAvant = qgetenv("PATH");
        bin = temp.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // PATH is replaced, not extended, so an xdg-email installed on the machine cannot be
        // found. A test that writes no script therefore has no mail program.
        qputenv("PATH", bin.toLocal8Bit());
        pdf = temp.filePath(QStringLiteral("PDF1234.PDF"));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 grand livre");
    }
    void TearDown() override
    {
        qputenv("PATH", cheminAvant);
        ImpressionTest::TearDown();
    }
    // A fake mail program: it writes its arguments one a line, and its stderr text, then exits.
    void programme(int sortie, const QString& erreur = {})
    {
        const QString script = bin + QStringLiteral("/xdg-email");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The two strings are substituted in a single pass, so a percent sign in the path is not
        // taken for a marker; the exit code then fills the remaining one. The %s of printf is no
        // marker for arg and stays as it is.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nprintf '%s\\n' '%2' >&2\nexit %3\n")
                    .arg(temp.filePath(QStringLiteral("arguments")), erreur)
                    .arg(sortie)
                    .toUtf8());
        // Closing flushes the script and releases it: Linux refuses to execute a file that is
        // still open for writing.
        f.close();
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList arguments()
    {
        QFile f(temp.filePath(QStringLiteral("arguments")));
        // No file means that the program did not run, which reads as an empty list.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Empty lines are dropped, and an argument with line breaks spreads over several entries.
        // Positions are therefore taken from an option name or from the end of the list.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray cheminAvant;
    QString bin, pdf;
};

TEST_F(CourrielTest, LeProgrammeDeMessagerieRecoitSujetCorpsPieceJointeEtDestinataires)
{
    programme(0);
    TravailImpression t = travail(QStringLiteral("M"));
    // 80 letters exceed both limits checked below: the subject is cut to 64 and the name of the
    // attached file to 60, extension not counted.
    t.Titre = QString(80, QLatin1Char('T'));
    // Covers blanks around an address, an empty piece, an address that begins with a hyphen and
    // could pass for an option, and a final separator.
    t.DestinatairesMail = QStringLiteral(" compta@exemple.fr ; ;-x@exemple.fr;");
    ASSERT_TRUE(EnvoieMail(t, pdf));
    EXPECT_TRUE(ecran.boites().isEmpty());
    const QStringList a = arguments();
    // Guards the access from the end of the list below.
    ASSERT_GE(a.size(), 11);
    EXPECT_EQ(a.at(a.indexOf(QStringLiteral("--subject")) + 1), QString(64, QLatin1Char('T')));
    EXPECT_EQ(a.mid(a.size() - 4),
        (QStringList { "--to", "compta@exemple.fr", "--to", "-x@exemple.fr" }))
        << "one recipient per non-empty piece, each after its own --to";
    EXPECT_TRUE(a.join(u' ').contains(QStringLiteral("Adobe Acrobat Reader")));
    const QString piece = a.at(a.indexOf(QStringLiteral("--attach")) + 1);
    EXPECT_TRUE(piece.startsWith(DossierMail()));
    EXPECT_TRUE(piece.endsWith(QStringLiteral("/") + QString(60, QLatin1Char('T')) + QStringLiteral(".pdf")));
    QFile copie(piece);
    ASSERT_TRUE(copie.open(QIODevice::ReadOnly)) << "the copy stays for the mail program to read";
    EXPECT_EQ(copie.readAll(), QByteArray("%PDF-1.4 grand livre"));
    // The mask keeps the read bits of the group and of others; both must be off, as the copies
    // hold the user's documents.
    EXPECT_EQ(QFileInfo(DossierMail()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions {});
}

struct CasEchec
{
    const char* nom;
    int sortie; // -1: no program on the path
    const char* erreur;
    const char* message;
};

// The base is already a test fixture, so the parameter comes in through the interface class and
// the fake program remains available.
class EchecCourriel : public CourrielTest, public ::testing::WithParamInterface<CasEchec>
{
};

TEST_P(EchecCourriel, LeDitDansUneBoite)
{
    // With -1 no script is written, and PATH leads to an empty directory.
    if (GetParam().sortie >= 0) programme(GetParam().sortie, QString::fromUtf8(GetParam().erreur));
    TravailImpression t = travail(QStringLiteral("M"));
    EXPECT_FALSE(EnvoieMail(t, pdf));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Génération automatique du Mail"));
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QString::fromUtf8(GetParam().message)))
        << ecran.boites().at(0).texte.toStdString();
}

// Exit code 3 gives the same advice as a missing program. For code 4 the message repeats the
// program's stderr, followed by the code in parentheses.
INSTANTIATE_TEST_SUITE_P(Courriel, EchecCourriel,
    ::testing::Values(CasEchec { "SansProgramme", -1, "", "client de messagerie par défaut" },
        CasEchec { "SansClientConfigure", 3, "", "client de messagerie par défaut" },
        CasEchec { "Refus", 4, "xdg-email: action failed", "xdg-email: action failed (4)" }),
    [](const ::testing::TestParamInfo<CasEchec>& i) { return std::string(i.param.nom); });

TEST_F(CourrielTest, LesCopiesDePlusDeSeptJoursSontRetirees)
{
    programme(0);
    ASSERT_TRUE(EnvoieMail(travail(QStringLiteral("M")), pdf));
    // A sending leaves one subdirectory, so counting directories counts the copies.
    const auto copies = [] { return QDir(DossierMail()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    ASSERT_EQ(copies(), 1);
    // The purge takes the current time as an argument, so age is simulated by moving that time:
    // the copy survives at 6 days and is gone at 8.
    PurgeMail(QDateTime::currentDateTime().addDays(6));
    EXPECT_EQ(copies(), 1);
    PurgeMail(QDateTime::currentDateTime().addDays(8));
    EXPECT_EQ(copies(), 0);
}

} // namespace
} // namespace print::test
