/*
 * Drives the journal functions against a real file in a temporary folder and compares the bytes
 * left on disk. The fixture points the dossier at that folder and freezes the clock at 3 December
 * 2026, 14:05, so the stamp on a line is known in advance. Tests of content go through open,
 * write, close, then read back, because the file is compared once the journal has let go of it.
 * The last test looks at how the path is built and touches no file.
 */
#include "core/etat.h"
#include "core/journal.h"

#include "core/processus.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

class Journal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossierTemp.isValid());
        dossier().RepDossier = dossierTemp.path() + QLatin1Char('/');
        // A DateVB serial counts days, so the time is a fraction of one: 14 * 60 + 5 = 845 minutes
        // out of 1440. Lines written then start with "031226:1405".
        vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2026, 12, 3).serie + (14 * 60 + 5) / 1440.0));
    }
    void TearDown() override
    {
        // Runs after each test, including those that closed the journal themselves or did not open
        // it, so closing twice has to be harmless. It also comes before the temporary folder is
        // destroyed.
        FermeJournal();
        vb::Horloge::libere();
    }
    // A missing file and an empty one both give an empty array; a test that must tell them apart
    // checks existence instead.
    QByteArray contenu() const
    {
        QFile f(dossierTemp.filePath(QStringLiteral("STE.JNL")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void prepare(const QByteArray& octets) const
    {
        QFile f(dossierTemp.filePath(QStringLiteral("STE.JNL")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    QTemporaryDir dossierTemp;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(Journal, EcritUneLigneDateeEnWindows1252)
{
    OuvreJournal();
    EcritJournal(QStringLiteral("ERREUR 53(Fichier introuvable é)"));
    FermeJournal();
    EXPECT_EQ(contenu(), QByteArray("031226:1405 ERREUR 53(Fichier introuvable \xe9)\r\n"));
}

TEST_F(Journal, SansJournalOuvertRienNEstEcrit)
{
    EcritJournal(QStringLiteral("perdu"));
    EXPECT_FALSE(QFile::exists(dossierTemp.filePath(QStringLiteral("STE.JNL"))));
}

TEST_F(Journal, AuDelaDe10000OctetsNeGardeQueLes5000Derniers)
{
    // One byte over the limit. The B sits at index 5001, the first of the last 5000 bytes, so a
    // cut that is off by one shows at once.
    QByteArray ancien(10001, 'a');
    ancien.replace(10001 - 5000, 1, "B");
    prepare(ancien);
    OuvreJournal();
    EcritJournal(QStringLiteral("x"));
    FermeJournal();
    const QByteArray attendu = ancien.right(5000) + "031226:1405 x\r\n";
    EXPECT_EQ(contenu(), attendu);
    EXPECT_EQ(contenu().at(0), 'B');
}

TEST_F(Journal, A10000OctetsExactementOnAjouteSeulement)
{
    prepare(QByteArray(10000, 'a'));
    OuvreJournal();
    EcritJournal(QStringLiteral("x"));
    FermeJournal();
    // The 15 added bytes are 11 for the stamp, a blank, the x, then CR and LF. Exactly 10000 bytes
    // is still within the limit, so nothing is cut.
    EXPECT_EQ(contenu().size(), 10000 + 15);
}

TEST_F(Journal, CodesDeDeuxCaracteresEcriventDansSOCSuffixeJNL)
{
    programme().LgCodeDossier = 2;
    dossier().SuffixeJournal = QStringLiteral("AB");
    EXPECT_EQ(CheminJournal(), dossier().RepDossier + QStringLiteral("SOCAB.JNL"));
    // The suffix is still AB here, yet the name goes back to STE.JNL: the length of the code
    // decides, not the presence of a suffix.
    programme().LgCodeDossier = 8;
    EXPECT_EQ(CheminJournal(), dossier().RepDossier + QStringLiteral("STE.JNL"));
    dossier().RepDossier.clear();
    EXPECT_EQ(CheminJournal(), QStringLiteral("STE.JNL"));
}
