// What the printer choice, margins and text-mode windows decide: the rows of the printer list,
// the margins kept in WIN.INI, the text-mode definitions and their two conversions.

#include "core/environnement.h"
#include "core/ini.h"
#include "platform/win/profil.h"
#include "print/choiximprimante.h"
#include "print/imprimante.h"
#include "tests/print/impression_support.h"

#include <QFile>

namespace print::test {
namespace {

    // Exercises the printer-choice helpers. Two tables drive the conversion between printer codes
    // and readable text, one per direction. The fixture tests then write devices, margins and
    // text-mode definitions to profile storage and read them back, both through the helpers and,
    // for margins, straight from the stored key. The path of the definitions file and the current
    // printer are global state, so the fixture sets them before a test runs. The closing test
    // needs no storage and checks number formats and the warning on characters per inch.
    struct CasConversion
    {
        const char* nom;
        const char* entree;
        const char* sortie;
    };

    // An empty fixture of its own gives this direction its own parameter table, although both
    // directions share the same case structure.
    class VersTexte : public ::testing::TestWithParam<CasConversion>
    {
    };

    TEST_P(VersTexte, CodesLisibles)
    {
        EXPECT_EQ(
            CodesVersTexte(QString::fromLatin1(GetParam().entree)), QString::fromLatin1(GetParam().sortie));
    }

    // Codes 13 and 10 come out as numbers in parentheses, not as mnemonics, and a blank is written
    // (32) because a bare blank is the separator. In "abc 300 -1 65" the word, the number above
    // the range and the negative one are dropped without an error, which leaves 65, "A".
    INSTANTIATE_TEST_SUITE_P(Codes, VersTexte,
        ::testing::Values(CasConversion { "EscArobaseCrLf", "27 64 13 10", "Esc @ (13) (10)" },
            CasConversion { "EspaceEntreParentheses", "32", "(32)" },
            CasConversion { "HorsBornesEtMotsIgnores", "abc 300 -1 65", "A" },
            CasConversion { "BlancsMultiples", "  27   69 ", "Esc E" }, CasConversion { "Vide", "", "" }),
        [](const auto& i) { return std::string(i.param.nom); });

    class VersCodes : public ::testing::TestWithParam<CasConversion>
    {
    };

    TEST_P(VersCodes, TexteEnCodes)
    {
        EXPECT_EQ(
            TexteVersCodes(QString::fromLatin1(GetParam().entree)), QString::fromLatin1(GetParam().sortie));
    }

    // This direction accepts more than the other one produces: cr and lf in lower case, or "AB"
    // without a blank, which splits into 65 and 66. A number in parentheses is taken as a code,
    // while a parenthesis alone is the character itself, 40. The round-trip case feeds back the
    // exact output of the first case of the other table.
    INSTANTIATE_TEST_SUITE_P(Textes, VersCodes,
        ::testing::Values(CasConversion { "MnemoniquesSansCasse", "esc @ cr lf", "27 64 13 10" },
            CasConversion { "DeuxLettres", "AB", "65 66" },
            CasConversion { "CodeEntreParentheses", "(200)", "200" }, CasConversion { "Espace", "Spc", "32" },
            CasConversion { "AllerRetour", "Esc @ (13) (10)", "27 64 13 10" },
            CasConversion { "ParentheseSeule", "(", "40" }),
        [](const auto& i) { return std::string(i.param.nom); });

    class ChoixImprimante : public ImpressionTest
    {
    protected:
        void SetUp() override
        {
            ImpressionTest::SetUp();
            // The file name is appended without a separator, so the helper's directory must
            // already end with one.
            core::environnement().FichierSeqTexte
                = vztest::dossierWindows(temp.path()) + QStringLiteral("SeqTexte.ini");
            // Starts with no current printer; a test that needs one sets it itself.
            moteur.Courante = {};
        }
        void TearDown() override
        {
            // The path sits in the global environment, so it is cleared before the temporary
            // directory of this test stops being valid for others.
            core::environnement().FichierSeqTexte.clear();
            ImpressionTest::TearDown();
        }
        // Reads the profile directly instead of going through LitMarges, so that a test can check
        // the stored form and not merely that writing and reading agree.
        static QString litWinIni(const QString& section, const QString& cle)
        {
            QString v;
            // The call returns the length read, and the buffer is cut to it. The default is empty,
            // so a missing key gives an empty string.
            const int n = win::GetProfileString(section, cle, QString(), v, 256);
            return v.left(n);
        }
    };

    TEST_F(ChoixImprimante, LesMargesSontEcritesSousImprimanteEtPortSansDeuxPoints)
    {
        // With nothing stored yet, the answer is four zeros and not an empty list, so callers can
        // index it.
        EXPECT_EQ(LitMarges(QStringLiteral("X"), QStringLiteral("LPT2:")), (QList<int> { 0, 0, 0, 0 }));
        ASSERT_TRUE(EcritMarges(QStringLiteral("X"), QStringLiteral("LPT2:"), { 10, 5, 10, 5 }));
        EXPECT_EQ(
            litWinIni(QStringLiteral("X,LPT2"), QStringLiteral("Marges QOR")), QStringLiteral("10,5,10,5"));
        // The port is passed with its colon again: reading has to drop it just as writing did, or
        // the section "X,LPT2" would not be found.
        EXPECT_EQ(LitMarges(QStringLiteral("X"), QStringLiteral("LPT2:")), (QList<int> { 10, 5, 10, 5 }));
        // What the engine reads when it sets the printer up.
        EXPECT_EQ(MargesImprimante({ QStringLiteral("X"), QStringLiteral("EPSON"), QStringLiteral("LPT2:") }),
            (QList<double> { 10, 5, 10, 5 }));
    }

    TEST_F(ChoixImprimante, UneImprimanteADeuxPortsDonneDeuxLignesEtLeChoixCourantEstRetrouve)
    {
        // The value holds the driver, then the ports, separated by commas. Two ports on one device
        // must give two rows.
        win::WriteProfileString(
            QStringLiteral("Devices"), QStringLiteral("HP Laser"), QStringLiteral("HPPCL,LPT1:,LPT2:"));
        win::WriteProfileString(
            QStringLiteral("Devices"), QStringLiteral("Bureau"), QStringLiteral("CUPS,Bureau:"));
        // The second port is chosen on purpose: a match on the name alone would select row 0
        // instead of row 1.
        moteur.Courante = { QStringLiteral("HP Laser"), QStringLiteral("HPPCL"), QStringLiteral("LPT2:") };
        // A definition has sixteen fields. Its mere presence for this printer is what puts "Oui"
        // in the middle column of its row below.
        EcritModeTexte(QStringLiteral("Bureau"),
            { "27 64", "", "12", "", "", "", "", "", "", "", "N", "6", "66", "17", "12", "10" });
        int choisie = -1;
        // Plays the lookup of network shares. An empty answer means that the port has no share and
        // is shown alone.
        const auto partage = [](const QString& port) {
            return port == QLatin1String("LPT1:") ? QStringLiteral("\\\\serveur\\hp") : QString();
        };
        const QList<LigneImprimante> l = LignesImprimantes(choisie, partage);
        // Stops here on a wrong count, because the lines below index the list.
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(choisie, 1);
        // The columns are separated by tabs: name, text-mode mark, port. Without a definition the
        // mark is empty, hence two tabs in a row.
        EXPECT_EQ(l[0].entree(), QStringLiteral("HP Laser\t\t\\\\serveur\\hp (LPT1:)"));
        EXPECT_EQ(l[0].port, QStringLiteral("LPT1:")); // the port kept is the local one
        EXPECT_EQ(l[1].entree(), QStringLiteral("HP Laser\t\tLPT2:"));
        EXPECT_EQ(l[2].entree(), QStringLiteral("Bureau\tOui\tBureau:"));
        // Part of the name in another case is enough, and the port then decides between the two
        // rows of the same printer.
        EXPECT_EQ(TrouveImprimante(l, QStringLiteral("hp"), QStringLiteral("LPT2:")), 1);
        // A wildcard works too, and an empty port puts no condition on the row.
        EXPECT_EQ(TrouveImprimante(l, QStringLiteral("Bur*"), QString()), 2);
        EXPECT_EQ(TrouveImprimante(l, QStringLiteral("Canon"), QString()), -1);
        EXPECT_EQ(MessageImprimanteIntrouvable(QStringLiteral("Canon"), QStringLiteral("LPT1:")),
            QStringLiteral("!#Imprimante \"Canon\" sur le port \"LPT1:\" non trouvée."));
    }

    // The definitions live in "SeqTexte.ini.TXT": the list of defined printers comes from there,
    // not from a plain "SeqTexte.ini" that the INI access has moved away.
    TEST_F(ChoixImprimante, LesImprimantesDefiniesViennentDuFichierReellementLu)
    {
        EXPECT_TRUE(ImprimantesDefinies().isEmpty());
        // Sixteen empty strings, the size of a full definition; one field is filled so that
        // reading back can be told from a blank answer.
        QStringList v(16);
        v[11] = QStringLiteral("6");
        EcritModeTexte(QStringLiteral("EPSON LQ"), v);
        EcritModeTexte(QStringLiteral("OKI"), v);
        EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("SeqTexte.ini"))));
        EXPECT_EQ(ImprimantesDefinies(), (QStringList { QStringLiteral("EPSON LQ"), QStringLiteral("OKI") }));
        QStringList lu;
        EXPECT_TRUE(LitModeTexte(QStringLiteral("OKI"), lu));
        EXPECT_EQ(lu.at(11), QStringLiteral("6"));
        EXPECT_FALSE(LitModeTexte(QStringLiteral("Absente"), lu));
        // The name is looked up without regard to case, although it was stored in capitals.
        EXPECT_TRUE(ModeTexteDefini(QStringLiteral("oki")));
    }

    TEST(ModeTexte, NombresInvariantsEtAvertissementDesCaracteresParPouce)
    {
        EXPECT_EQ(NombreInvariant(QStringLiteral("12,5")), QStringLiteral("12.5"));
        EXPECT_EQ(NombreInvariant(QStringLiteral(" 66")), QStringLiteral("66"));
        // The way back for display: the point becomes a comma again.
        EXPECT_EQ(NombreRegional(QStringLiteral("12.5")), QStringLiteral("12,5"));
        // 15 is the first value without a warning; 12 lies below the limit and gives the full
        // message.
        EXPECT_TRUE(AvertissementCpi(QStringLiteral("15")).isEmpty());
        EXPECT_EQ(AvertissementCpi(QStringLiteral("12")),
            QStringLiteral(
                "!#Vous avez choisi une police de 12 car./pouce pour@le mode \"normal\" (polices graphiques "
                "de 8 à 12 pts).@@Un nombre de car./pouce inférieur à 15 peut provoquer@une perte de "
                "caractères lors de l'édition en mode \"rapide\"."));
    }

} // namespace
} // namespace print::test
