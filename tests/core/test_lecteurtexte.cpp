// The read-to-the-end text reader: page moves, the last line reached, a text without lines.

#include "core/lecteurtexte.h"

#include <gtest/gtest.h>

namespace {

// Each line ends with its own CR LF, so the text holds exactly as many breaks as lines asked for.
QString texteDe(int lignes)
{
    QString t;
    for (int i = 0; i < lignes; ++i)
        t += QStringLiteral("ligne\r\n");
    return t;
}

TEST(LecteurTexte, LesPagesSuivantesMarquentLeTexteLu)
{
    core::LecteurTexte l;
    l.Initialise(texteDe(40), 130);
    EXPECT_EQ(l.LignesParPage(), 10);
    EXPECT_FALSE(l.IsTexteLu());
    int barre = l.TexteDeplacement(34, 0, 0);
    EXPECT_EQ(barre, 8);
    QList<int> lignes;
    // The size test bounds the loop: should the text not come to count as read, the test fails on
    // the list instead of hanging.
    while (!l.IsTexteLu() && lignes.size() < 10) {
        barre = l.TexteDeplacement(34, barre, 0);
        lignes << barre;
    }
    // Each move adds 8 although a page holds 10 lines. The text counts as read on reaching 32,
    // without the position having to get to 40.
    EXPECT_EQ(lignes, (QList<int> { 16, 24, 32 }));
    EXPECT_TRUE(l.IsTexteLu());
}

TEST(LecteurTexte, FlechesEtRetourAuDebut)
{
    core::LecteurTexte l;
    l.Initialise(texteDe(5), 130);
    EXPECT_EQ(l.TexteDeplacement(38, 0, 0), 0);
    EXPECT_EQ(l.TexteDeplacement(40, 3, 0), 4);
    EXPECT_FALSE(l.IsTexteLu());
    // With code 0 the position comes from the third argument, so 5 is taken as it is. Position 4
    // was not enough for a text of five lines; 5 is.
    EXPECT_EQ(l.TexteDeplacement(0, 0, 5), 5);
    EXPECT_TRUE(l.IsTexteLu());
    EXPECT_EQ(l.TexteDeplacement(33, 5, 0), 0);
}

TEST(LecteurTexte, UnTexteSansLigneEstLuAuPremierMouvement)
{
    core::LecteurTexte l;
    l.Initialise(QStringLiteral("une seule ligne"), 130);
    EXPECT_FALSE(l.IsTexteLu());
    // With no line break there is nowhere to scroll, so a change to position 0 has to be enough to
    // mark the text as read.
    l.ScrollChange(0);
    EXPECT_TRUE(l.IsTexteLu());
}

TEST(LecteurTexte, UnTexteDejaMontreCompteCommeLu)
{
    core::LecteurTexte l;
    l.Initialise(texteDe(40), 130);
    l.FirstAffiche();
    EXPECT_FALSE(l.IsTexteLu());
    // The first FirstAffiche leaves the text unread; it takes FirstAff(false) beforehand for the
    // same call to mark it as read.
    l.FirstAff(false);
    l.FirstAffiche();
    EXPECT_TRUE(l.IsTexteLu());
    EXPECT_EQ(core::LecteurTexte::GetMessageTexteNonLu().left(38), QStringLiteral("!#Vous devez lire le texte en entier@a"));
}

} // namespace
