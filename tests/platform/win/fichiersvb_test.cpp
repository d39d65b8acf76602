#include "platform/vb/erreur.h"
#include "platform/win/fichiersvb.h"
#include "racine.h"

using namespace win;

namespace {

class FichiersVBTest : public RacineTemporaire
{
protected:
    void TearDown() override
    {
        Close();
        RacineTemporaire::TearDown();
    }
    // The VB error number an instruction raises, 0 when it raises none.
    template <typename F> static int erreurDe(F&& instruction)
    {
        try {
            instruction();
        } catch (const vb::Erreur& e) {
            return e.numero();
        }
        return 0;
    }
};

} // namespace

TEST_F(FichiersVBTest, LignesEcritesPuisRelues)
{
    const QString fichier = donneesWin() + u"STE.JNL";
    Open(fichier, ModeVB::Output, 1);
    Print(1, QStringLiteral("130408:1015 ERREUR 3021(Aucun enregistrement en cours)"));
    Print(1, QStringLiteral("       Txt:"), false);
    Print(1, QStringLiteral("Société"));
    Close(1);
    Open(fichier, ModeVB::Append, 1);
    Print(1, QStringLiteral("fin"));
    Close(1);
    EXPECT_EQ(contenu(donnees() + u"/STE.JNL"),
        QByteArray(
            "130408:1015 ERREUR 3021(Aucun enregistrement en cours)\r\n       Txt:Soci\xe9t\xe9\r\nfin\r\n"));

    Open(fichier, ModeVB::Input, 2);
    EXPECT_EQ(LOF(2), 81);
    EXPECT_EQ(LineInput(2), QStringLiteral("130408:1015 ERREUR 3021(Aucun enregistrement en cours)"));
    EXPECT_EQ(LineInput(2), QStringLiteral("       Txt:Société"));
    EXPECT_FALSE(Eof(2));
    EXPECT_EQ(LineInput(2), QStringLiteral("fin"));
    EXPECT_TRUE(Eof(2));
    EXPECT_EQ(erreurDe([] { LineInput(2); }), 62);
}

TEST_F(FichiersVBTest, FinsDeLigneDeToutesSortes)
{
    ecrit(donnees() + u"/l.txt", "a\nb\r\rc\r\nd");
    Open(donneesWin() + u"L.TXT", ModeVB::Input, 1);
    QStringList lignes;
    while (!Eof(1))
        lignes.append(LineInput(1));
    EXPECT_EQ(lignes,
        QStringList({ QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c"),
            QStringLiteral("d") }));
    Close(1);
    Open(donneesWin() + u"l.txt", ModeVB::Input, 1);
    EXPECT_EQ(Input(3, 1), QStringLiteral("a\nb"));
    EXPECT_EQ(erreurDe([] { Input(20, 1); }), 62);
}

TEST_F(FichiersVBTest, ErreursDOuverture)
{
    EXPECT_EQ(erreurDe([&] { Open(donneesWin() + u"absent.txt", ModeVB::Input, 1); }), 53);
    EXPECT_EQ(erreurDe([&] { Open(donneesWin() + u"absent\\x.txt", ModeVB::Output, 1); }), 76);
    EXPECT_EQ(erreurDe([&] { Open(donneesWin(), ModeVB::Output, 1); }), 75);
    EXPECT_EQ(erreurDe([&] { Open(donneesWin() + u"x.txt", ModeVB::Output, 0); }), 52);
    Open(donneesWin() + u"x.txt", ModeVB::Output, 1);
    EXPECT_EQ(erreurDe([&] { Open(donneesWin() + u"y.txt", ModeVB::Output, 1); }), 55);
    EXPECT_EQ(erreurDe([&] { Open(donneesWin() + u"X.TXT", ModeVB::Append, 2); }), 55);
    EXPECT_EQ(erreurDe([] { LineInput(1); }), 54);
    EXPECT_EQ(erreurDe([] { Print(3, QStringLiteral("x")); }), 52);
    EXPECT_EQ(FreeFile(), 2);
}

TEST_F(FichiersVBTest, BinaireEtEnregistrements)
{
    const QString fichier = donneesWin() + u"LOGUTIL.DAT";
    Open(fichier, ModeVB::Random, 1, 20);
    Put(1, 3, "COMPTA");
    EXPECT_EQ(LOF(1), 46);
    EXPECT_EQ(Get(1, 3), QByteArray("COMPTA") + QByteArray(14, '\0'));
    EXPECT_EQ(Seek(1), 4);
    EXPECT_EQ(Get(1, 5), QByteArray(20, '\0')); // past the end
    EXPECT_EQ(erreurDe([] { Put(1, 1, QByteArray(21, 'x')); }), 59);
    Close(1);

    Open(fichier, ModeVB::Binary, 1);
    Put(1, 1, "A");
    EXPECT_EQ(Get(1, 41, 6), QByteArray("COMPTA"));
    EXPECT_EQ(Seek(1), 47);
    EXPECT_TRUE(Eof(1));
    Seek(1, 1);
    EXPECT_EQ(Input(1, 1), QStringLiteral("A"));
}

TEST_F(FichiersVBTest, DeuxNumerosSurUnFichierSExcluent)
{
    const QString fichier = donneesWin() + u"qor1.tmp";
    Open(fichier, ModeVB::Binary, 1);
    Open(fichier, ModeVB::Binary, 2);
    Put(1, 1, "A");
    Lock(1, 1, 1);
    EXPECT_EQ(erreurDe([] { Lock(2, 1, 1); }), 70);
    EXPECT_EQ(erreurDe([] { Lock(2, 2, 2); }), 0);
    EXPECT_EQ(erreurDe([] { Unlock(2, 1, 1); }), 70);
    Unlock(1, 1, 1);
    EXPECT_EQ(erreurDe([] { Lock(2, 1, 1); }), 0);
    EXPECT_EQ(erreurDe([] { Lock(1); }), 70); // the whole file holds the bytes of number 2
    Close(2); // which frees them
    EXPECT_EQ(erreurDe([] { Lock(1); }), 0);
    Close(1);
    Open(fichier, ModeVB::Input, 3);
    EXPECT_EQ(erreurDe([] { Lock(3); }), 0);
}
