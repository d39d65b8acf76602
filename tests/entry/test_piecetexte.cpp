// The elements of a voucher described by a text, read one at a time.

#include "entry/piecetexte.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace entry;

// LitBaliseXML() reads the next element of a text from a position, fills in its name and
// attributes, and moves the position past it, so calling it until it returns false walks through
// the whole text. The caller keeps the position between calls and starts it at 0. Names come out
// in capitals however they were written, while attribute values keep their case.
TEST(LitBaliseXMLTest, UnElementALaFoisAvecSesAttributsEnMajuscules)
{
    const QString texte = QStringLiteral("\r\n<Journal code=\"VT\"/>\r\n<PIECE DATE='14/03/08' DEVISE=\"E\" ETAT=\"1\">"
                                         "</PIECE><!-- note --><LIGNE COMPTE=\"411000\" LIBMANU=\"R&amp;D &gt; 2\" SENS=\"1\"/>");
    QString balise;
    AttributsXML attributs;
    qsizetype position = 0;
    ASSERT_TRUE(LitBaliseXML(texte, balise, attributs, position));
    EXPECT_EQ(balise, QStringLiteral("JOURNAL"));
    EXPECT_EQ(AttributXML(attributs, QStringLiteral("CODE")), QStringLiteral("VT"));
    ASSERT_TRUE(LitBaliseXML(texte, balise, attributs, position));
    EXPECT_EQ(balise, QStringLiteral("PIECE"));
    EXPECT_EQ(AttributXML(attributs, QStringLiteral("DATE")), QStringLiteral("14/03/08"));
    EXPECT_EQ(AttributXML(attributs, QStringLiteral("ETAT")), QStringLiteral("1"));
    // Between the second element and this one stand a closing tag and a comment; neither is
    // returned as an element.
    ASSERT_TRUE(LitBaliseXML(texte, balise, attributs, position));
    EXPECT_EQ(balise, QStringLiteral("LIGNE"));
    // Entities are decoded in the values: "&amp;" gives "&" and "&gt;" gives ">".
    EXPECT_EQ(AttributXML(attributs, QStringLiteral("LIBMANU")), QStringLiteral("R&D > 2"));
    EXPECT_TRUE(AttributXML(attributs, QStringLiteral("ABSENT")).isEmpty());
    EXPECT_FALSE(LitBaliseXML(texte, balise, attributs, position));
    // When nothing is left, the position rests at the end of the text.
    EXPECT_EQ(position, texte.size());
}

TEST(LitBaliseXMLTest, UnSuperieurDansUneValeurNeFermePasLaBalise)
{
    const QString texte = QStringLiteral("<LIGNE LIBMANU=\"a>b\" SENS=\"-1\"/><FIN/>");
    QString balise;
    AttributsXML attributs;
    qsizetype position = 0;
    ASSERT_TRUE(LitBaliseXML(texte, balise, attributs, position));
    EXPECT_EQ(AttributXML(attributs, QStringLiteral("LIBMANU")), QStringLiteral("a>b"));
    EXPECT_EQ(AttributXML(attributs, QStringLiteral("SENS")), QStringLiteral("-1"));
    // Reading FIN next shows that the position stopped after the real end of LIGNE and not after
    // the ">" inside the quotes.
    ASSERT_TRUE(LitBaliseXML(texte, balise, attributs, position));
    EXPECT_EQ(balise, QStringLiteral("FIN"));
}
