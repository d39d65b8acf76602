// Recognising an ECX file and checking it against the schema shipped with the program, the
// plug-in folder rule, the head of a file, an element's name, and the entry lines of an ECX text
// as a table.

#include "exchange/greffons.h"
#include "exchange/lectureecx.h"
#include "platform/vb/convention.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the reading side of ECX: whether a file is whole, whether it follows the schema, what its
// head and tags say, and how its entry lines become a table. The tests on files write their input
// with fichier and pass the path on; LitNomBalise and ECXEnTableau work on text already in memory.
// Refusals come back as false, an empty text or a message, so the tests compare those rather than
// expect exceptions. The rule for plug-ins is tested here too, as it needs the same temporary
// folder.
class LectureECX : public ::testing::Test
{
protected:
    // The name may include a subfolder, as in greffons/QorSage.so; the plug-in test creates its
    // folders before calling this. A name used again replaces the earlier content, which the loops
    // over cases rely on.
    QString fichier(const char* nom, const QByteArray& contenu)
    {
        const QString chemin = tmp.filePath(QString::fromLatin1(nom));
        vztest::ecrit(chemin, contenu);
        return chemin;
    }
    QTemporaryDir tmp;
    // The macro comes from the build and must expand to a string literal, or QStringLiteral will
    // not compile.
    const QString schema = QStringLiteral(VZ_SCHEMA_ECX);
};

// A file cut short (a copy or a transfer that stopped) is told by the closing tag its document
// element lacks and the line where the file ends, from its ends alone; a whole file, whatever
// blanks or comment follow its end, is left to the reader.
TEST_F(LectureECX, UnFichierCoupeNommeLaBaliseManquanteEtSaDerniereLigne)
{
    const QByteArray debut
        = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<!-- export -->\n<ECX>\n"
          "<INFORMATION VERSIONECX=\"V3.00\"/>\n<JOURNAL CODE=\"VE\">\n<PIECE DATEECR=\"2008-02-15\">\n"
          "<LIGNE COMPTE=\"411\" SENS=\"1\"/>\n";
    const struct
    {
        const char* nom;
        QByteArray contenu;
        const char* attendu;
    } cas[] = {
        { "coupé après une balise", debut + "</PIECE>\n",
            "incomplet : la balise de fermeture </ECX> manque, le fichier s'arrête à la ligne 8" },
        { "coupé dans un attribut", debut + "<LIGNE COMPTE=\"7",
            "incomplet : la balise de fermeture </ECX> manque, le fichier s'arrête à la ligne 8" },
        { "coupé dans la balise de fin", debut + "</PIECE></JOURNAL>\r\n</EC",
            "incomplet : la balise de fermeture </ECX> manque, le fichier s'arrête à la ligne 9" },
        { "entier", debut + "</PIECE></JOURNAL></ECX>\r\n\r\n", "" },
        { "entier, blanc dans la balise de fin", debut + "</PIECE></JOURNAL></ECX >", "" },
        { "entier, suivi d'un commentaire", debut + "</PIECE></JOURNAL></ECX>\n<!-- fin -->\n", "" },
        { "autre racine coupée", "<DOC><A/>",
            "incomplet : la balise de fermeture </DOC> manque, le fichier s'arrête à la ligne 1" },
        { "vide", "", "" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(exchange::FinManquanteECX(fichier("coupe.ecx", c.contenu)), QString::fromUtf8(c.attendu))
            << c.nom;
}

TEST_F(LectureECX, SchemaAccepteLArbreComplet)
{
    // The blocks stand in the order INFORMATION, DOSSIER, PC, JOURNAL. The order counts, since a
    // DOSSIER after PC is refused in the next test.
    const QString f = fichier("complet.ecx",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
        "<ECX><INFORMATION VERSIONECX=\"V3.00\" DOSSIER=\"Caf\xE9\"/>"
        "<DOSSIER><DEVISE CODE=\"E\" VALEURO=\" 1\"><LIGNEDEVISE DATEVALEUR=\"2008-01-01\" VALEURO=\" 1\"/></DEVISE>"
        "<AXEANALYTIQUE LIBELLE=\"STANDARD\"><POSTEANA CODE=\"P1\" LIBELLE=\"\" DIVERS=\"1\"/></AXEANALYTIQUE></DOSSIER>"
        "<PC><COMPTE COMPTE=\"411\" OPTIONS=\"3\"><COMPTEADRESSE ADR=\"1 rue\"/><COMPTERIB RIB1=\"1\"/>"
        "<COMPTETVA COMPTEAV=\"4457\"/></COMPTE></PC>"
        "<JOURNAL CODE=\"VT\"><PIECE ETAT=\"0\"><LIGNE COMPTE=\"411\" SENS=\"1\"><ECHEANCE MONTANT=\" 10\"/>"
        "<VENTILANA POSTE=\"P1\"/><REGLEMENT LIBELLE=\"x\"/><ENCAISSEMENT COMPTE=\"411\"/></LIGNE></PIECE></JOURNAL></ECX>\n");
    QString message;
    EXPECT_TRUE(exchange::VerifieSchemaECX(f, schema, message)) << message.toStdString();
    EXPECT_TRUE(exchange::EstFichierECX(f));
}

TEST_F(LectureECX, SchemaRefuseAvecLaRaison)
{
    // Only a fragment of the message is looked for, so its wording may change as long as it still
    // names the cause. In the last case the entities grow tenfold at each level, from 10
    // characters to 10000, and the attribute would reach 40000; the message must speak of the
    // entity, not of the unknown X that follows.
    const struct {
        const char* nom;
        QByteArray contenu;
        const char* raison;
    } cas[] = {
        { "inconnu.ecx", "<ECX><JOURNAL><INCONNU/></JOURNAL></ECX>", "INCONNU" },
        { "attribut.ecx", "<ECX><PC><COMPTE COULEUR=\"1\"/></PC></ECX>", "COULEUR" },
        { "ordre.ecx", "<ECX><PC/><DOSSIER/></ECX>", "DOSSIER" },
        { "texte.ecx", "<ECX><PC>texte</PC></ECX>", "PC" },
        { "tronque.ecx", "<ECX><PC>", "Ligne" },
        { "entites.ecx", "<!DOCTYPE ECX [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                         "<ECX><PC><COMPTE NOM=\"&d;&d;&d;&d;\"/><X/></PC></ECX>",
            "entity" },
    };
    for (const auto& c : cas) {
        QString message;
        EXPECT_FALSE(exchange::VerifieSchemaECX(fichier(c.nom, c.contenu), schema, message)) << c.nom;
        EXPECT_TRUE(message.contains(QLatin1String(c.raison))) << c.nom << ": " << message.toStdString();
    }
}

TEST_F(LectureECX, SchemaAbsentDitPourquoi)
{
    QString message;
    // The document itself is trivial and the schema's path names no file: being unable to check
    // must count as a refusal, with the schema named in the message.
    EXPECT_FALSE(exchange::VerifieSchemaECX(fichier("a.ecx", "<ECX/>"), tmp.filePath(QStringLiteral("ecx.xsd")), message));
    EXPECT_TRUE(message.contains(QStringLiteral("Schéma ECX"))) << message.toStdString();
}

TEST_F(LectureECX, GreffonAccepteSeulementDansSonDossier)
{
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("greffons/sous")));
    const QString dossier = tmp.filePath(QStringLiteral("greffons"));
    fichier("greffons/QorSage.so", "x");
    fichier("greffons/sous/autre.so", "x");
    fichier("greffons/lisezmoi.txt", "x");
    fichier("dehors.so", "x");
    EXPECT_TRUE(exchange::Greffon::accepte(dossier + QStringLiteral("/QorSage.so"), dossier));
    // The path is judged after its dots are resolved: this one leads back into the folder and is
    // accepted, while the one through the parent is refused although its text begins with the
    // folder's.
    EXPECT_TRUE(exchange::Greffon::accepte(dossier + QStringLiteral("/sous/../QorSage.so"), dossier));
    // Only files directly in the folder count, not those of its subfolders.
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/sous/autre.so"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/lisezmoi.txt"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/../dehors.so"), dossier));
    EXPECT_FALSE(exchange::Greffon::accepte(dossier + QStringLiteral("/absent.so"), dossier));
    // Without a folder there is nothing to belong to, so every name must be refused, even one that
    // is a plug-in's elsewhere.
    EXPECT_FALSE(exchange::Greffon::accepte(QStringLiteral("QorSage.so"), QString()));
    // A file that is no library is accepted by place but never loads.
    const exchange::Greffon g(dossier + QStringLiteral("/QorSage.so"), dossier);
    EXPECT_FALSE(g.charge());
    // Asking a plug-in that did not load for a symbol gives a null pointer, so a caller has to
    // test it before the call.
    EXPECT_EQ(g.symbole("IsImportQOR"), nullptr);
}

TEST_F(LectureECX, LEnteteSArreteAuBlocQuiOuvreLeDossier)
{
    const QByteArray debut = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<ECX><INFORMATION DOSSIER=\"Caf\xE9\"/>";
    // "<DOSSIER" astride the first two blocks of 1000 characters.
    QByteArray acheval = debut;
    // The padding brings the text to 997 characters, so the first block ends with the first three
    // of the tag and the second begins with SSIER. The tag is found only if the search spans both
    // blocks.
    acheval += QByteArray(997 - acheval.size(), ' ') + "<DOSSIER>" + QByteArray(3000, ' ');
    // Reading stops at the end of the block that completes the tag, hence 1000 or 2000. The
    // DOSSIER attribute of INFORMATION does not stop it, nor does the tag in small letters, whose
    // file is read to its end; a file without the tag is cut at kTeteECXMax.
    const struct {
        const char* nom;
        QByteArray contenu;
        qsizetype taille; // of the head read
    } cas[] = {
        { "premier bloc", debut + "<DOSSIER>" + QByteArray(5000, ' '), 1000 },
        { "a cheval", acheval, 2000 },
        { "tronque avant le dossier", debut, debut.size() },
        { "sans dossier, sans fin", QByteArray(3 * exchange::kTeteECXMax, 'A'), exchange::kTeteECXMax },
        { "minuscules", debut + "<dossier>" + QByteArray(1500, ' '), debut.size() + 9 + 1500 },
        { "vide", QByteArray(), 0 },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString t = exchange::LitEnteteECX(fichier("tete.ecx", c.contenu));
        EXPECT_EQ(t.size(), c.taille);
        // Only the contents built on debut hold the attribute. Its accent is a single Windows-1252
        // byte in the file, so this also checks the decoding.
        if (c.contenu.startsWith("<?xml")) EXPECT_TRUE(t.contains(QStringLiteral("DOSSIER=\"Café\"")));
    }
    EXPECT_EQ(exchange::LitEnteteECX(QString()), QString());
    EXPECT_EQ(exchange::LitEnteteECX(tmp.filePath(QStringLiteral("absent.ecx"))), QString());
    // A folder is treated like a missing file: an empty text and no exception.
    EXPECT_EQ(exchange::LitEnteteECX(tmp.path()), QString());
}

TEST_F(LectureECX, LeNomDUneBaliseEtLaPositionQuiSuit)
{
    // The position is the index just after the closing bracket, where a next search can start: 5
    // for the five characters of ECX in its brackets. A closing bracket before any opening one is
    // passed over. Without a complete tag the name is empty and the position is the text's length,
    // so a loop over tags comes to an end.
    const struct {
        const char* texte;
        const char* nom;
        qsizetype position;
    } cas[] = {
        { "<LIGNE COMPTE=\"411\" SENS=\"1\" />\r\n<X/>", "LIGNE", 31 },
        { "<ECX>", "ECX", 5 },
        { "<LIGNE/>", "LIGNE", 8 },
        { "</PIECE>", "/PIECE", 8 },
        { "\r\n  <PIECE DEVISE=\"E\">", "PIECE", 22 },
        { "a > b <C D=\"1\">", "C", 15 },
        { "<  JOURNAL >", "", 12 },
        { "texte sans balise", "", 17 },
        { "<LIGNE COMPTE=\"411\"", "", 19 },
        { "", "", 0 },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // Both results start with values that no case expects, so one that is left unwritten fails
        // the test.
        QString nom = QStringLiteral("avant");
        qsizetype position = -1;
        exchange::LitNomBalise(QString::fromLatin1(c.texte), nom, position);
        EXPECT_EQ(nom, QString::fromLatin1(c.nom));
        EXPECT_EQ(position, c.position);
    }
}

TEST_F(LectureECX, LesLignesDUnTexteECXEnTableau)
{
    // The expected amounts have a decimal comma, so a convention left by an earlier test must not
    // remain in force.
    vb::reinitialiseConvention();
    // The second entry is in small letters, to show that case is ignored, and the third lacks a
    // date and an amount: its date stays empty and both amounts are 0. Each entry takes the
    // currency of its own PIECE, so USD must replace E for the last one.
    const QString texte = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<ECX>\r\n<JOURNAL CODE=\"VE\" NOM=\"Ventes\">"
        "<PIECE DATEECR=\"2008-01-02\" DEVISE=\"E\">\r\n"
        "<LIGNE DATEECR=\"2008-01-02\" REFERENCE=\"F12\" COMPTE=\"411000\" MONTANT=\" 120.5\" SENS=\"1\" "
        "LIBMANU=\"Vente &lt;A&gt; &amp; &#233;t&#233;\" MONTANTREF=\" 120.5\"><VENTILANA POSTE=\"P1\" MONTANT=\" 3\"/></LIGNE>\r\n"
        "<ligne dateecr=\"2008-01-02\" compte=\"706000\" sens=\"-1\" libmanu=\"\" montantref=\" .5\"/>"
        "</PIECE><PIECE DEVISE=\"USD\"><LIGNE COMPTE=\"512000\" SENS=\"1\"/></PIECE></JOURNAL></ECX>");
    // A tab follows every column, the last one included, before the line break.
    EXPECT_EQ(exchange::ECXEnTableau(texte),
        QStringLiteral("REFERENCE\tCOMPTE\tDATE\tDEVISE\tLIBELLE\tDEBIT\tCREDIT\t\r\n"
                       "F12\t411000\t2008-01-02\tE\tVente <A> & été\t120,5\t0\t\r\n"
                       "\t706000\t2008-01-02\tE\t\t0\t0,5\t\r\n"
                       "\t512000\t\tUSD\t\t0\t0\t\r\n"));
    // No line: the header alone.
    EXPECT_EQ(exchange::ECXEnTableau(QStringLiteral("<ECX><PIECE DEVISE=\"E\"/>")),
        QStringLiteral("REFERENCE\tCOMPTE\tDATE\tDEVISE\tLIBELLE\tDEBIT\tCREDIT\t\r\n"));
}

} // namespace
