// The streaming ECX writer: the document it writes, its tolerance of stray end tags, what it
// refuses, and a document given up leaving no file.

#include "exchange/ecrivainecx.h"
#include "tests/support/fichiers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A chart holding one account without attributes.
const QByteArray kPlanUnCompte = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX>\n\t<PC>\n\t\t<COMPTE/>\n\t</PC>\n</ECX>\n";

// The fixture bears the same name as the class it tests, so the member's type has to be qualified
// with its namespace. Members are destroyed in reverse order: the writer goes before the temporary
// folder, so a document still open is given up while its folder exists. Each test gets a fresh
// pair.
class EcrivainECX : public ::testing::Test
{
protected:
    QString fichier() const { return tmp.filePath(QStringLiteral("export.ecx")); }
    QTemporaryDir tmp;
    exchange::EcrivainECX e;
};

// Follows one document through the writer: an attribute goes to the element begun last, and an
// element ended without children is written as a self-closing tag. The euro sign exists in
// Windows-1252 as byte 0x80, whereas the omega does not and comes out as the character reference
// &#937;.
TEST_F(EcrivainECX, DocumentDeclareEnWindows1252SousECX)
{
    ASSERT_TRUE(e.ouvre(fichier())) << e.erreur().toStdString();
    ASSERT_TRUE(e.commence(QStringLiteral("INFORMATION")));
    ASSERT_TRUE(e.attribut(QStringLiteral("DOSSIER"), QStringLiteral("Café <Dupont> & \"fils\"")));
    ASSERT_TRUE(e.attribut(QStringLiteral("VERSIONECX"), QStringLiteral("V3.00")));
    ASSERT_TRUE(e.termine(QStringLiteral("INFORMATION")));
    ASSERT_TRUE(e.commence(QStringLiteral("JOURNAL")));
    ASSERT_TRUE(e.attribut(QStringLiteral("CODE"), QStringLiteral("AC")));
    ASSERT_TRUE(e.commence(QStringLiteral("PIECE")));
    ASSERT_TRUE(e.termine(QStringLiteral("PIECE")));
    ASSERT_TRUE(e.commence(QStringLiteral("PIECE")));
    ASSERT_TRUE(e.attribut(QStringLiteral("LIBPIECE"), QStringLiteral("5 € Ω")));
    // PIECE and JOURNAL are still open here; closing the document ends them, then ECX, which the
    // caller never began itself.
    ASSERT_TRUE(e.ferme()) << e.erreur().toStdString();
    const QByteArray attendu = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                               "<ECX>\n"
                               "\t<INFORMATION DOSSIER=\"Caf\xE9 &lt;Dupont&gt; &amp; &quot;fils&quot;\" VERSIONECX=\"V3.00\"/>\n"
                               "\t<JOURNAL CODE=\"AC\">\n"
                               "\t\t<PIECE/>\n"
                               "\t\t<PIECE LIBPIECE=\"5 \x80 &#937;\"/>\n"
                               "\t</JOURNAL>\n"
                               "</ECX>\n";
    EXPECT_EQ(vztest::contenu(fichier()), attendu);
}

// The plug-ins' Windows-1252 texts give the same document as the program's own texts; a name
// that is not an XML name is refused the same way.
TEST_F(EcrivainECX, TextesWindows1252DesModulesCommeLesTextesDuProgramme)
{
    ASSERT_TRUE(e.ouvre(fichier())) << e.erreur().toStdString();
    ASSERT_TRUE(e.commence("JOURNAL"));
    ASSERT_TRUE(e.attribut("CODE", "AC"));
    ASSERT_TRUE(e.commence("PIECE"));
    // A hexadecimal escape takes in every hexadecimal digit that follows it, so the characters
    // after \xE9 and \x80 must not be digits or letters from a to f.
    ASSERT_TRUE(e.attribut("LIBPIECE", "Caf\xE9 <5 \x80> & \"fils\""));
    ASSERT_TRUE(e.attribut("VIDE", ""));
    EXPECT_FALSE(e.attribut("2X", "a"));
    EXPECT_FALSE(e.commence("a:b"));
    ASSERT_TRUE(e.termine("PIECE"));
    ASSERT_TRUE(e.termine("INCONNU"));
    // JOURNAL is still open, but its start tag was completed when PIECE began, so it can take no
    // more attributes.
    EXPECT_FALSE(e.attribut("TARD", "x")) << "after an end tag";
    ASSERT_TRUE(e.ferme()) << e.erreur().toStdString();
    const QByteArray attendu = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                               "<ECX>\n"
                               "\t<JOURNAL CODE=\"AC\">\n"
                               "\t\t<PIECE LIBPIECE=\"Caf\xE9 &lt;5 \x80&gt; &amp; &quot;fils&quot;\" VIDE=\"\"/>\n"
                               "\t</JOURNAL>\n"
                               "</ECX>\n";
    EXPECT_EQ(vztest::contenu(fichier()), attendu);
}

// Ending JOURNAL, which is not among the open elements, succeeds and closes nothing: PC and COMPTE
// stay open. Ending PC then closes COMPTE first, which gives the same text as a properly nested
// document.
TEST_F(EcrivainECX, FinDeBaliseNonOuverteToleree)
{
    ASSERT_TRUE(e.ouvre(fichier()));
    ASSERT_TRUE(e.commence(QStringLiteral("PC")));
    ASSERT_TRUE(e.commence(QStringLiteral("COMPTE")));
    EXPECT_TRUE(e.termine(QStringLiteral("JOURNAL")));
    // The end of an outer element closes those inside it.
    ASSERT_TRUE(e.termine(QStringLiteral("PC")));
    ASSERT_TRUE(e.ferme());
    EXPECT_EQ(vztest::contenu(fichier()), kPlanUnCompte);
}

// A refused call must leave no trace in the document: the result is the same as if only the
// accepted calls had been made.
TEST_F(EcrivainECX, RefusDesNomsIncorrectsEtDesAttributsTardifs)
{
    ASSERT_TRUE(e.ouvre(fichier()));
    EXPECT_FALSE(e.commence(QStringLiteral("A B")));
    EXPECT_FALSE(e.commence(QStringLiteral("")));
    EXPECT_FALSE(e.commence(QStringLiteral("<X")));
    ASSERT_TRUE(e.commence(QStringLiteral("PC")));
    // PC can still take attributes at this point, so it is the name that causes the refusal, not
    // the moment.
    EXPECT_FALSE(e.attribut(QStringLiteral("A=\"1\""), QStringLiteral("x")));
    ASSERT_TRUE(e.commence(QStringLiteral("COMPTE")));
    ASSERT_TRUE(e.termine(QStringLiteral("COMPTE")));
    // PC already has a child: its start tag is written.
    EXPECT_FALSE(e.attribut(QStringLiteral("NOM"), QStringLiteral("x")));
    // The refusals leave a reason to read but do not block the writer, which still closes the
    // document successfully.
    EXPECT_FALSE(e.erreur().isEmpty());
    ASSERT_TRUE(e.ferme());
    EXPECT_EQ(vztest::contenu(fichier()), kPlanUnCompte);
}

// Covers both ways of giving up a document: the explicit call, and the destruction of a writer
// that was never closed.
TEST_F(EcrivainECX, DocumentAbandonneSansFichier)
{
    ASSERT_TRUE(e.ouvre(fichier()));
    ASSERT_TRUE(e.commence(QStringLiteral("JOURNAL")));
    e.abandonne();
    EXPECT_FALSE(QFile::exists(fichier()));
    {
        // Reopens the path just abandoned, with a second writer whose destructor runs at the end
        // of this block; the check that follows must therefore stay outside it.
        exchange::EcrivainECX autre;
        ASSERT_TRUE(autre.ouvre(fichier()));
        ASSERT_TRUE(autre.commence(QStringLiteral("JOURNAL")));
    }
    EXPECT_FALSE(QFile::exists(fichier()));
}

// The writer does not create a missing folder. After a failed opening, later calls are refused
// rather than writing to a file that is not there.
TEST_F(EcrivainECX, DossierAbsentRefuseAvecLaRaison)
{
    EXPECT_FALSE(e.ouvre(tmp.filePath(QStringLiteral("absent/export.ecx"))));
    EXPECT_TRUE(e.erreur().contains(QStringLiteral("Impossible de créer"))) << e.erreur().toStdString();
    EXPECT_FALSE(e.commence(QStringLiteral("PC")));
}

} // namespace
