/*
 * Checks the small markup carried by message strings, with no window involved. A message may open
 * with an icon mark, then one # per beep, and the rest is text in which @ stands for a line break.
 * A button list is split at semicolons, with marks for the default and escape buttons. The last
 * test covers the conversion that turns carriage returns into that same @.
 */
#include "core/langagemessage.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace core;

struct CasTexte
{
    const char* message;
    IconeMessage icone;
    int bips;
    const char* texte;
    friend void PrintTo(const CasTexte& c, std::ostream* os) { *os << c.message; }
};

class TexteDuMessage : public ::testing::TestWithParam<CasTexte>
{
};

TEST_P(TexteDuMessage, DonneIconeBipsEtTexteAffiche)
{
    const CasTexte& cas = GetParam();
    const TexteMessage analyse = AnalyseTexteMessage(QString::fromUtf8(cas.message));
    EXPECT_EQ(analyse.icone, cas.icone) << cas.message;
    EXPECT_EQ(analyse.bips, cas.bips) << cas.message;
    EXPECT_EQ(analyse.texte, QString::fromUtf8(cas.texte)) << cas.message;
}

INSTANTIATE_TEST_SUITE_P(MsgBoite, TexteDuMessage,
    ::testing::Values(CasTexte { "!#Mot", IconeMessage::Avertissement, 1, "Mot" },
        CasTexte { "i##Info", IconeMessage::Information, 2, "Info" },
        CasTexte { "?Enregistrer ?", IconeMessage::Question, 0, "Enregistrer ?" },
        CasTexte { "#Bip seul", IconeMessage::Aucune, 1, "Bip seul" },
        CasTexte { "", IconeMessage::Avertissement, 0, "" },
        CasTexte { "Info sans marque", IconeMessage::Aucune, 0, "Info sans marque" },
        CasTexte { "I#Majuscule", IconeMessage::Aucune, 0, "I#Majuscule" },
        CasTexte { "!Un@deux", IconeMessage::Avertissement, 0, "Un\ndeux" },
        CasTexte { "!Dupont & Fils", IconeMessage::Avertissement, 0, "Dupont & Fils" },
        CasTexte { "!##Le compte@@ #1", IconeMessage::Avertissement, 2, "Le compte\n\n #1" }),
    vztest::NomLisible());

TEST(BoutonsDuMessage, ListeVideDonneUnOkParDefautEtEchap)
{
    // A null QString and an empty one that is not null must behave alike.
    for (const QString& liste : { QString(), QString(QLatin1String("")) }) {
        const auto boutons = AnalyseBoutons(liste);
        // Asserted rather than expected, since the next lines index into the list.
        ASSERT_EQ(boutons.size(), 1);
        EXPECT_EQ(boutons[0].legende, QStringLiteral("&Ok"));
        EXPECT_TRUE(boutons[0].defaut);
        EXPECT_TRUE(boutons[0].echap);
    }
}

TEST(BoutonsDuMessage, MarquesDansLOrdreQuelconqueEtVirguleMontreeEnPointVirgule)
{
    // A comma inside a caption is how a semicolon gets shown, because a real semicolon would start
    // another button: "&A,B" is one button reading "&A;B".
    const auto boutons = AnalyseBoutons(QStringLiteral("&Oui;+-&Non;&A,B"));
    ASSERT_EQ(boutons.size(), 3);
    EXPECT_EQ(boutons[0].legende, QStringLiteral("&Oui"));
    EXPECT_FALSE(boutons[0].defaut || boutons[0].echap);
    EXPECT_EQ(boutons[1].legende, QStringLiteral("&Non"));
    EXPECT_TRUE(boutons[1].defaut && boutons[1].echap);
    EXPECT_EQ(boutons[2].legende, QStringLiteral("&A;B"));
}

TEST(CrVersArobase, RemplaceLesRetoursChariotEtGardeLesSautsDeLigne)
{
    EXPECT_EQ(CrVersArobase(QStringLiteral("a\r\nb\rc")), QStringLiteral("a@\nb@c"));
}
