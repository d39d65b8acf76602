#include "platform/win/fichierpartage.h"
#include "racine.h"

#include <memory>

using namespace win;

namespace {

class VerrousTest : public RacineTemporaire
{
protected:
    void SetUp() override
    {
        RacineTemporaire::SetUp();
        fichier = donnees() + u"/TacheRes.Dat";
    }
    HANDLE ouvre() { return OuvreFichierPartage(fichier); }

    // A second workstation: locks the bytes a to b and keeps them while it runs.
    std::unique_ptr<vztest::ProcessusAide> autrePoste(int a, int b, int& resultat)
    {
        auto p = std::make_unique<vztest::ProcessusAide>(aide(),
            QStringList { QStringLiteral("verrou"), fichier, QString::number(a), QString::number(b) });
        resultat = p->lit().trimmed().toInt();
        return p;
    }

    QString fichier;
};

} // namespace

TEST_F(VerrousTest, DeuxHandlesDuMemeProcessus)
{
    const HANDLE h1 = ouvre();
    const HANDLE h2 = ouvre();
    ASSERT_NE(h1, INVALID_HANDLE_VALUE);
    ASSERT_NE(h2, h1);
    EXPECT_EQ(VerrouilleOctets(h1, 506, 506), VerrouOk);
    EXPECT_EQ(VerrouilleOctets(h2, 506, 506), DetenuAilleurs);
    EXPECT_EQ(VerrouilleOctets(h2, 500, 510), DetenuAilleurs); // overlapping range
    EXPECT_EQ(VerrouilleOctets(h2, 507, 507), VerrouOk); // the next byte is free
    EXPECT_EQ(DeverrouilleOctets(h1, 506, 506), VerrouOk);
    EXPECT_EQ(VerrouilleOctets(h2, 506, 506), VerrouOk);
    CloseHandle(h1);
    CloseHandle(h2);
}

TEST_F(VerrousTest, LeMemeHandleNeReprendPasUnOctetQuIlTient)
{
    const HANDLE h = ouvre();
    EXPECT_EQ(VerrouilleOctets(h, 1, 1), VerrouOk);
    EXPECT_EQ(VerrouilleOctets(h, 1, 1), DetenuAilleurs);
    // The edit guard frees a byte its own handle kept from an interrupted operation.
    EXPECT_EQ(DeverrouilleOctets(h, 1, 1), VerrouOk);
    EXPECT_EQ(VerrouilleOctets(h, 1, 1), VerrouOk);
    FermeFichier(h);
}

TEST_F(VerrousTest, DeverrouillerCeQuOnNeTientPasEchoue)
{
    const HANDLE h1 = ouvre();
    const HANDLE h2 = ouvre();
    EXPECT_TRUE(LockFile(h1, 10, 5));
    EXPECT_FALSE(UnlockFile(h2, 10, 5));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_FALSE(UnlockFile(h1, 10, 4)); // only the exact range
    EXPECT_FALSE(LockFile(h2, 14, 1));
    EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
    EXPECT_TRUE(UnlockFile(h1, 10, 5));
    EXPECT_FALSE(UnlockFile(h1, 10, 5));
    CloseHandle(h1);
    CloseHandle(h2);
}

TEST_F(VerrousTest, FermerLeHandleLibereSesVerrousSeulement)
{
    const HANDLE h1 = ouvre();
    const HANDLE h2 = ouvre();
    const HANDLE h3 = ouvre();
    EXPECT_EQ(VerrouilleOctets(h1, 2, 2), VerrouOk);
    EXPECT_EQ(VerrouilleOctets(h2, 3, 3), VerrouOk);
    CloseHandle(h1);
    EXPECT_EQ(VerrouilleOctets(h3, 2, 2), VerrouOk);
    EXPECT_EQ(VerrouilleOctets(h3, 3, 3), DetenuAilleurs); // h2's lock survives the close of h1
    CloseHandle(h2);
    CloseHandle(h3);
}

TEST_F(VerrousTest, PlageTropGrandeEtHandleInvalide)
{
    const HANDLE h = ouvre();
    EXPECT_EQ(VerrouilleOctets(h, 1, 2147483648LL), PlageTropGrande);
    EXPECT_EQ(VerrouilleOctets(h, 1, 2147483647LL), VerrouOk);
    // Another failure never reads as a lock taken; an unlock that fails so is still quiet.
    EXPECT_EQ(VerrouilleOctets(INVALID_HANDLE_VALUE, 1, 1), VerrouImpossible);
    EXPECT_EQ(VerrouilleOctets(h, 0, 1), VerrouImpossible);
    EXPECT_EQ(DeverrouilleOctets(INVALID_HANDLE_VALUE, 1, 1), VerrouOk);
    QByteArray tampon(4, 'x');
    EXPECT_EQ(LitOctets(INVALID_HANDLE_VALUE, 1, tampon), 0);
    EXPECT_EQ(tampon, QByteArray("    "));
    FermeFichier(h);
}

TEST_F(VerrousTest, UnAutreProcessus)
{
    int resultat = -1;
    auto autre = autrePoste(506, 506, resultat);
    EXPECT_EQ(resultat, VerrouOk);
    const HANDLE h = ouvre();
    EXPECT_EQ(VerrouilleOctets(h, 506, 506), DetenuAilleurs);
    EXPECT_EQ(VerrouilleOctets(h, 2, 2), VerrouOk);
    int resultatAutre = -1;
    auto troisieme = autrePoste(2, 2, resultatAutre);
    EXPECT_EQ(resultatAutre, DetenuAilleurs);
    autre->fermeEntree();
    ASSERT_EQ(autre->attendFin(), 0);
    EXPECT_EQ(VerrouilleOctets(h, 506, 506), VerrouOk);
    troisieme->fermeEntree();
    troisieme->attendFin();
    FermeFichier(h);
}

TEST_F(VerrousTest, UnProcessusTueLibereSesVerrous)
{
    int resultat = -1;
    auto autre = autrePoste(1, 61, resultat);
    EXPECT_EQ(resultat, VerrouOk);
    const HANDLE h = ouvre();
    EXPECT_EQ(VerrouilleOctets(h, 30, 30), DetenuAilleurs);
    autre->tue();
    EXPECT_EQ(VerrouilleOctets(h, 30, 30), VerrouOk);
    FermeFichier(h);
}

TEST_F(VerrousTest, LectureEtEcritureAuxPositions)
{
    const HANDLE h = ouvre();
    EXPECT_EQ(TailleFichier(h), 0);
    EXPECT_EQ(EcritOctets(h, 512, QByteArray("SOC1    -1") + QByteArray(29, ' ') + 'A'), 40);
    EXPECT_EQ(TailleFichier(h), 551);
    QByteArray tampon(50, '\0');
    EXPECT_EQ(LitOctets(h, 512, tampon), 40);
    EXPECT_EQ(tampon.left(10), QByteArray("SOC1    -1"));
    EXPECT_EQ(tampon.right(10), QByteArray(10, ' ')); // past the end: blanks
    EXPECT_EQ(LitOctets(h, 552, tampon), 0);
    QByteArray debut(4, '\0');
    EXPECT_EQ(LitOctets(h, 1, debut), 4);
    EXPECT_EQ(debut, QByteArray(4, '\0'));
    FermeFichier(h);
}

TEST_F(VerrousTest, PointeurDeFichier)
{
    const HANDLE h = CreateFile(fichier, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "abcdef", 6, n));
    EXPECT_EQ(SetFilePointer(h, -2, FILE_CURRENT), 4);
    char lu[8] = {};
    EXPECT_TRUE(ReadFile(h, lu, 8, n));
    EXPECT_EQ(n, 2u);
    EXPECT_STREQ(lu, "ef");
    EXPECT_EQ(SetFilePointer(h, 3, FILE_BEGIN), 3);
    EXPECT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h), 3);
    CloseHandle(h);
    EXPECT_EQ(CreateFile(fichier, GENERIC_READ, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    const HANDLE lecture = CreateFile(fichier, GENERIC_READ, 0, OPEN_EXISTING);
    EXPECT_FALSE(WriteFile(lecture, "x", 1, n));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(lecture);
}
