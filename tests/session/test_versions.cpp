// Version files, the version gate, the scrambler and the users' password hash.

#include "core/etat.h"
#include "core/journal.h"
#include "core/ecranscript.h"
#include "core/processus.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"
#include "session/acces.h"
#include "session/motdepasse.h"
#include "session/utilitaires.h"
#include "session/versions.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace session;

namespace {

struct CasVersion
{
    // Becomes the end of the test's name, so it must be unique in the list and hold only letters
    // and digits.
    const char* nom;
    const char* texte;
    // The parts packed in one number: first x 10000 + second x 1000 + third, so "2.1.5" gives
    // 20000 + 1000 + 5 = 21005.
    qint32 valeur;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of CasVersion;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const CasVersion& c, std::ostream* os)
{
    *os << c.nom;
}

class ValeurVersionCas : public ::testing::TestWithParam<CasVersion>
{
};

TEST_P(ValeurVersionCas, Valeur)
{
    EXPECT_EQ(ValeurVersion(QString::fromUtf8(GetParam().texte)), GetParam().valeur);
}

// A label before the colon is dropped, text without a dot is taken as an already packed number,
// and text without a number gives 0. With a single dot the second part still counts in thousands:
// "2.1" gives 21000.
INSTANTIATE_TEST_SUITE_P(Versions, ValeurVersionCas,
    ::testing::Values(CasVersion { "LigneLibellee", "Version : 2.1.5", 21005 },
        CasVersion { "TexteSeul", "2.1.5", 21005 }, CasVersion { "NombreStocke", "21005", 21005 },
        CasVersion { "UnSeulPointCompteSaSecondePartie", "2.1", 21000 },
        CasVersion { "Vide", "", 0 }, CasVersion { "TroisZero", "3.0.0", 30000 },
        CasVersion { "BlancsAutour", " Structure :  1.1.5 ", 11005 },
CasVersion { "SansNombre", "abc", 0 }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Versions, LesPartiesSeComparentUneAUne)
{
    // The numbers would put 1.10.0 level with 2.0.0.
    EXPECT_LT(LitVersion(QStringLiteral("1.10.0")), LitVersion(QStringLiteral("2.0.0")));
    // 10 is above 9 as a number; compared as text, "1.10.0" would come first.
    EXPECT_GT(LitVersion(QStringLiteral("1.10.0")), LitVersion(QStringLiteral("1.9.9")));
    EXPECT_LT(LitVersion(QStringLiteral("2.0")), LitVersion(QStringLiteral("2.1")));
    // A stored number is read back into its parts.
    EXPECT_EQ(LitVersion(QStringLiteral("21005")), LitVersion(QStringLiteral("2.1.5")));
}

TEST(Brouilleur, LeTexteRevientSaufLeCaractere255QuiDevientUnBlanc)
{
    const Brouilleur b(QByteArrayLiteral("AbCdEfGh"));
    // Accents and the euro sign, which lies outside Latin-1, must survive the round trip as well
    // as the slashes of a rights text.
    const QString tous = QStringLiteral("Société /3/17/25/ àéèç ~ ") + QString(QChar(0x20AC));
    const QString brouille = b.brouille(tous);
    EXPECT_NE(brouille, tous);
    EXPECT_EQ(b.debrouille(brouille), tous);
    // The one loss: character 255 goes in and a blank comes back, so a text holding it is not
    // restored exactly.
    EXPECT_EQ(b.debrouille(b.brouille(QString(QChar(0xFF)))), QStringLiteral(" "));
    EXPECT_EQ(CrypteDroit(QStringLiteral("x")) == CrypteTexte(QStringLiteral("x")), false)
        << "the two instances have their own keys";
}

// 64 bytes are two SHA-256 blocks of 32, so the vector also checks that the second block is
// numbered and joined correctly.
TEST(MotDePasse, VecteursDeLaNorme)
{
    // RFC 7914, section 11: PBKDF2-HMAC-SHA256("passwd", "salt", 1, 64).
    EXPECT_EQ(Pbkdf2Sha256("passwd", "salt", 1, 64).toHex(),
        QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                   "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST(MotDePasse, EmpreinteSaleeEtAncienneFormeRemplacee)
{
    const QString e1 = EmpreinteMotDePasse(QStringLiteral("Secret"));
    const QString e2 = EmpreinteMotDePasse(QStringLiteral("Secret"));
    // Since two hashes of one password differ, stored values cannot be compared with each other; a
    // check has to go through VerifieMotDePasse.
    EXPECT_NE(e1, e2) << "each hash has its own salt";
    EXPECT_FALSE(e1.contains(QStringLiteral("Secret")));
    EXPECT_TRUE(VerifieMotDePasse(e1, QStringLiteral("Secret")).accepte);
    EXPECT_FALSE(VerifieMotDePasse(e1, QStringLiteral("secret")).accepte);
    // `aRemplacer` stays false for the current form, so a normal login does not rewrite the stored
    // value.
    EXPECT_FALSE(VerifieMotDePasse(e1, QStringLiteral("Secret")).aRemplacer);
    // The scrambled form of older files is accepted once and must be replaced.
    const ControleMotDePasse ancien = VerifieMotDePasse(CrypteDroit(QStringLiteral("Secret")), QStringLiteral("Secret"));
    EXPECT_TRUE(ancien.accepte);
    EXPECT_TRUE(ancien.aRemplacer);
    EXPECT_FALSE(VerifieMotDePasse(CrypteDroit(QStringLiteral("Secret")), QStringLiteral("Autre")).accepte);
}

// Stored values no hashing of ours writes: each refuses every password, the empty one first, and
// says so in the journal.
struct CasEmpreinteMalFormee
{
    const char* nom;
    // A QString and not a literal, because some cases are computed by `empreinteForgee`.
    QString stocke;
};

// Builds a stored value with a true hash of `motDePasse`, in the form prefix$iterations$salt$hash.
// As the hash matches, a refusal can only come from the iterations or the shape, not from a wrong
// password.
QString empreinteForgee(int iterations, const QByteArray& sel, const QString& motDePasse)
{
    // The stored form has no "=" padding: a 32-byte hash takes 43 characters instead of 44.
    constexpr auto b64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(sel.toBase64(b64)),
            QString::fromLatin1(Pbkdf2Sha256(motDePasse.toUtf8(), sel, iterations, 32).toBase64(b64)));
}

class EmpreintesMalFormees : public ::testing::TestWithParam<CasEmpreinteMalFormee>
{
};

TEST_P(EmpreintesMalFormees, RefusentToutMotDePasseEtLeJournalisent)
{
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("STE.JNL"));
    core::OuvreJournalLocal(journal);
    // The empty password comes first because it is the one the forged hashes really match.
    EXPECT_FALSE(VerifieMotDePasse(GetParam().stocke, QString()).accepte);
    EXPECT_FALSE(VerifieMotDePasse(GetParam().stocke, QStringLiteral("x")).accepte);
    // The journal is closed before it is read back, so that its text is in the file.
    core::FermeJournal();
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text searched stops before the accented letter, so the check does not depend on how the
    // journal encodes it.
    EXPECT_TRUE(f.readAll().contains("Mot de passe enregistr")) << "the refusal is journaled";
}

// The count of two billion must be refused before any hashing, or the test would hardly end. The
// single iteration and the extra part carry a hash that matches the empty password, so only the
// check of the form can refuse them. An empty hash must not pass as equal to an empty result.
INSTANTIATE_TEST_SUITE_P(Cas, EmpreintesMalFormees,
    ::testing::Values(CasEmpreinteMalFormee { "SelEtEmpreinteVides", QStringLiteral("pbkdf2-sha256$1$$") },
        CasEmpreinteMalFormee { "SeulLePrefixe", QStringLiteral("pbkdf2-sha256$") },
        CasEmpreinteMalFormee { "IterationsNonNumeriques", QStringLiteral("pbkdf2-sha256$abc$c2VsLXNlbA$aGFjaGU") },
        CasEmpreinteMalFormee { "DeuxMilliardsDIterations",
            QStringLiteral("pbkdf2-sha256$2000000000$c2Vsc2Vsc2Vs$aGFjaGVoYWNoZWhhY2hlaGFjaGU") },
        CasEmpreinteMalFormee { "UneSeuleIteration", empreinteForgee(1, "selselselsel", QString()) },
        CasEmpreinteMalFormee { "EmpreinteVide", QStringLiteral("pbkdf2-sha256$120000$c2Vsc2Vsc2Vs$") },
        CasEmpreinteMalFormee { "PartieEnTrop", empreinteForgee(1000, "selselselsel", QString()) + u'$' }),
    [](const ::testing::TestParamInfo<CasEmpreinteMalFormee>& i) { return std::string(i.param.nom); });

// 1000 iterations are accepted where the single one above is refused, which keeps the lower limit
// from rising past 1000. The same value with another password still fails, so being well formed is
// not enough.
TEST(MotDePasse, UneEmpreinteBienFormeeAuxBornesEstVerifiee)
{
    const QString stocke = empreinteForgee(1000, "selselselsel", QStringLiteral("Secret"));
    EXPECT_TRUE(VerifieMotDePasse(stocke, QStringLiteral("Secret")).accepte);
    EXPECT_FALSE(VerifieMotDePasse(stocke, QString()).accepte);
}

// A data folder with the program's VUREZO.dat and a company SOC1.
class FichiersVersion : public ::testing::Test
{
protected:
    // Files are written under the real temporary path, while the code under test gets the same
    // folder in its Windows form, which must end with a separator because the tests append
    // "SOC1\..." to it directly.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("donnees/SOC1"));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
        core::programme().RepDonnees = vztest::dossierWindows(tmp.path() + QStringLiteral("/donnees"));
        // The reference for the whole fixture: second line the structure, third line the
        // parameters. The EcritVersion... functions copy these lines into the company's file.
        ecrit(QStringLiteral("VUREZO.dat"), "VUREZO\r\nStructure : 2.1.5\r\nParametres : 4.0.0\r\n");
        // An empty file is enough: the version functions only need the base to be there, and
        // without it the company reads as 0.
        ecrit(QStringLiteral("SOC1/VUREZO.mdb"), "");
    }
    // The machine root points into `tmp`, which is deleted with the fixture, so it is reset for
    // the tests that follow.
    void TearDown() override { win::definitRacineMachine({}); }
    void ecrit(const QString& nom, const QByteArray& octets)
    {
        vztest::ecrit(tmp.path() + QStringLiteral("/donnees/") + nom, octets);
    }
    // Raw bytes, so the comparisons also cover the line ends and the absence of extra lines.
    QByteArray ste() const { return vztest::contenu(tmp.path() + QStringLiteral("/donnees/SOC1/Ste.Dat")); }

    // Declared first and so destroyed last: the folder is still there while the members below are
    // destroyed.
    QTemporaryDir tmp;
    core::EcranScript ecran;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(FichiersVersion, LireLesLignesDeVersion)
{
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nStructure : 1.10.0\r\nParam : 4.0.0\r\nVersion Soc Appli : 21005\r\n");
    // An empty company code reads the program's VUREZO.dat, hence 2.1.5 and not the 1.10.0 of
    // SOC1.
    EXPECT_EQ(VersionSte(QString()), 21005);
    EXPECT_EQ(VersionParam(QStringLiteral("SOC1")), 40000);
    // Labels are matched whatever their case, and the next line shows that a missing label reads
    // as 0.
    EXPECT_EQ(LitLigneVersion(QStringLiteral("SOC1"), QStringLiteral("version soc appli")), 21005);
    EXPECT_EQ(LitLigneVersion(QStringLiteral("SOC1"), QStringLiteral("Version Prm Appli")), 0);
    // Each flag starts at the opposite of the expected result, so one left unset by VerifVersions
    // is caught.
    bool structure = true, parametres = false, reponse = true;
    // The fourth argument is false: the versions are compared and no question is asked, so
    // `reponse` comes back false for the outdated structure.
    VerifVersions(QStringLiteral("SOC1"), structure, parametres, false, reponse);
    EXPECT_FALSE(structure) << "1.10.0 is older than 2.1.5";
    EXPECT_TRUE(parametres);
    EXPECT_FALSE(reponse);
}

TEST_F(FichiersVersion, UneSocieteSansBaseSeLitZeroEtNeSEcritPas)
{
    // Ste.Dat stays in place; only the base is missing, and that alone makes the version 0 and the
    // write a no-op.
    QFile::remove(tmp.path() + QStringLiteral("/donnees/SOC1/VUREZO.mdb"));
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nStructure : 2.1.5\r\n");
    EXPECT_EQ(VersionSte(QStringLiteral("SOC1")), 0);
    EcritLigneVersion(QStringLiteral("SOC1"), QStringLiteral("Version Soc Appli"), QStringLiteral("1"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nStructure : 2.1.5\r\n"));
}

TEST_F(FichiersVersion, EcrireUneLigneLibellee)
{
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\nVersion Soc Appli : 1\r\nX:2\r\nversion soc appli : 2\r\n");
    // Every line with this label is rewritten, whatever its case, and keeps its own spelling;
    // "X:2" between them is untouched.
    EcritLigneVersion(QStringLiteral("SOC1"), QStringLiteral("Version Soc Appli"), QStringLiteral("30000"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\nVersion Soc Appli : 30000\r\nX:2\r\n"
                                "version soc appli : 30000\r\n"));
    // A label that is not in the file yet is added at the end.
    EcritLigneVersion(QStringLiteral("SOC1"), QStringLiteral("Version Prm Appli"), QStringLiteral("40000"));
    EXPECT_TRUE(ste().endsWith("Version Prm Appli : 40000\r\n"));
}

TEST_F(FichiersVersion, LaVersionAvantReorganisationSeGardeUneFois)
{
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nStructure : 1.0.0\r\nParam : 1.0.0\r\n");
    EcritVersionSte(QStringLiteral("SOC1"));
    // The second call must not replace the kept 1.0.0 by the 2.1.5 just written: the version
    // before reorganisation would be lost.
    EcritVersionSte(QStringLiteral("SOC1"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nStructure : 2.1.5\r\nParam : 1.0.0\r\nVersion PreReorg : 1.0.0\r\n"));
    SupprimeVersionPreReorg(QStringLiteral("SOC1"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nStructure : 2.1.5\r\nParam : 1.0.0\r\n"));
    // A fourth line that is a labelled line stays the fourth line; the later ones go.
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\nVersion Soc Appli : 5\r\nVersion Prm Appli : 6\r\n");
    // Here the fourth line is already taken, so no "Version PreReorg" line is added and the old
    // 1.0.0 is not kept.
    EcritVersionSte(QStringLiteral("SOC1"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nStructure : 2.1.5\r\nP : 1.0.0\r\nVersion Soc Appli : 5\r\n"));
    // Writing the parameters' version keeps the first two lines, replaces the third and drops what
    // follows, so the "Version Soc Appli" line goes.
    EcritVersionParam(QStringLiteral("SOC1"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nStructure : 2.1.5\r\nParametres : 4.0.0\r\n"));
}

TEST_F(FichiersVersion, UnFichierEnLectureSeuleSEcritSansQuestion)
{
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\nX : 1\r\n");
    const QString chemin = core::programme().RepDonnees + QStringLiteral("SOC1\\Ste.Dat");
    ASSERT_TRUE(win::SetFileAttributes(chemin, win::FILE_ATTRIBUTE_READONLY));
    // The fourth line goes whatever its label, here "X : 1". The read-only mark must neither block
    // the write nor open a box.
    SupprimeVersionPreReorg(QStringLiteral("SOC1"));
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\n"));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(FichiersVersion, LaQuestionDeReorganisationRefuseeLaisseLaSocieteEnEtat1)
{
    // The parameters match the program's 4.0.0, so the old structure alone brings the question.
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nStructure : 1.0.0\r\nParam : 4.0.0\r\n");
    // The answer is given before the call, because the box is answered while VerifVersions runs.
    ecran.reponds(QStringLiteral("Annuler"));
    bool structure = true, parametres = false, reponse = true;
    VerifVersions(QStringLiteral("SOC1"), structure, parametres, true, reponse);
    EXPECT_FALSE(reponse);
    EXPECT_EQ(core::dossier().EtatDossier, 1);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().first().texte.contains(QStringLiteral("Cette société a été créée")));
    ecran.reponds(QStringLiteral("Réorganiser"));
    // Put back to 0 by hand, so the last check shows that agreeing to reorganise does not set the
    // state to 1 again.
    core::dossier().EtatDossier = 0;
    VerifVersions(QStringLiteral("SOC1"), structure, parametres, true, reponse);
    EXPECT_TRUE(reponse);
    EXPECT_EQ(core::dossier().EtatDossier, 0);
}

TEST_F(FichiersVersion, FichiersRecents)
{
    // The recent files are kept in the company's ini file, so its path must be set before the
    // first call.
    core::dossier().FichierIniSte = core::programme().RepDonnees + QStringLiteral("SOC1\\Ste.ini");
    EXPECT_EQ(ListeFichiersRecents(SectionExportBalance), QStringLiteral("Choisir un fichier ... "));
    // Added from f9 down to f0: the latest goes first, so the list reads f0 to f9.
    for (int i = 9; i >= 0; --i)
        AjouteFichierRecent(SectionExportBalance, QStringLiteral("f%1").arg(i));
    EXPECT_EQ(ListeFichiersRecents(SectionExportBalance),
        QStringLiteral("f0;f1;f2;f3;f4;f5;f6;f7;f8;f9;Autre fichier ... "));
    // A name already listed moves to the front instead of appearing twice; adding it again while
    // it is first changes nothing.
    AjouteFichierRecent(SectionExportBalance, QStringLiteral("f3"));
    EXPECT_EQ(ListeFichiersRecents(SectionExportBalance),
        QStringLiteral("f3;f0;f1;f2;f4;f5;f6;f7;f8;f9;Autre fichier ... "));
    AjouteFichierRecent(SectionExportBalance, QStringLiteral("f3"));
    // The list holds ten names: the eleventh pushes out the last one, f9.
    AjouteFichierRecent(SectionExportBalance, QStringLiteral("nouveau"));
    EXPECT_EQ(ListeFichiersRecents(SectionExportBalance),
        QStringLiteral("nouveau;f3;f0;f1;f2;f4;f5;f6;f7;f8;Autre fichier ... "));
}

} // namespace

TEST_F(FichiersVersion, LesLignesDeVersionDuProgrammeSEcriventUneFois)
{
    // These two functions take no company code; they write to the current one, so it must be set
    // first.
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    ecrit(QStringLiteral("SOC1/Ste.Dat"), "Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\nVersion Prm Appli : 7\r\n");
    EcritVersionSocAppli(21005);
    EcritVersionPrmAppli(40000);
    // Unlike EcritLigneVersion, these leave an existing line alone: 21005 stays although 30000 is
    // given, and the 7 already in the file is not replaced by 40000.
    EcritVersionSocAppli(30000);
    EXPECT_EQ(ste(), QByteArray("Exemple\r\nS : 1.0.0\r\nP : 1.0.0\r\nVersion Prm Appli : 7\r\n"
                                "Version Soc Appli : 21005\r\n"));
}
