// The rubric set: its build from the definitions, its fill from a data file or a stored return,
// the period fields, the result file byte for byte, and the refusals that end in the report.

#include "tests/vatreturn/jeu.h"

#include "tests/support/noms.h"

#include "platform/xml/document.h"
#include "vatreturn/rapport.h"

#include "vatreturn/lecteurxml.h"

#include <QDir>
#include <QFile>

#include <bit>
#include <csignal>
#include <sys/resource.h>

using namespace vatreturn;
using namespace tvatest;

namespace {

// The long id joins the form code and the rubric code, CA3 + GG, and lookup ignores case. When two
// definitions share an id, the first one answers the search, but the second is still kept and
// written.
TEST(JeuRubriques, LaRechercheIgnoreLaCasseEtTrouveLaPremiereDefinie)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="GG" LONGUEUR="5"/><RUBRIQUE CODE="gg" LONGUEUR="6"/>)")));
    // Stops the test on a null result, because the next line dereferences the pointer. An unknown
    // id gives nullptr and does not throw.
    ASSERT_NE(jeu.calcul.GetRubriqueByIdLong(QStringLiteral("ca3gg")), nullptr);
    EXPECT_EQ(jeu.calcul.GetRubriqueByIdLong(QStringLiteral("ca3gg"))->Longueur(), 5);
    EXPECT_EQ(jeu.calcul.GetRubriqueByIdLong(QStringLiteral("CA3ZZ")), nullptr);
    // The 16 header rubrics of kEntete plus the two duplicates; neither Count nor the result text
    // merges them.
    EXPECT_EQ(jeu.calcul.Count(), 18);
    EXPECT_EQ(jeu.calcul.TexteResultat().count("CODERUBRIQUE="), 18) << "les deux sont écrites";
}

// The IMPRIME and RUBRIQUE elements here close themselves, yet what follows still belongs to them:
// the header and A go to form CA3, and the LIGNE and DEPENDANCE go to A. A's target T is defined
// further down, in form CA3A, so links can only be resolved once all definitions are read.
TEST(JeuRubriques, ElementsAutoFermantsEtDependanceVersUneRubriqueDefiniePlusBas)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(R"(<RUBRIQUESTVA><IMPRIME CODE="CA3"/>)" + kEntete
        + R"(<RUBRIQUE CODE="A"/><LIGNE COMPTE="6" TYPETAUX="9" CATEGORIEAV="9"/><DEPENDANCE CODEIMPRIME="CA3A" CODERUBRIQUE="T"/>)"
          R"(<IMPRIME CODE="CA3A"><RUBRIQUE CODE="T"/></IMPRIME><AUTRE CODE="x"/></RUBRIQUESTVA>)"));
    EXPECT_EQ(jeu.r(QStringLiteral("CA3A")).GetLignesCount(), 1) << "une RUBRIQUE auto-fermante reste courante";
    // Compares addresses: the dependency must point at the very rubric held by the set, not at a
    // copy.
    EXPECT_EQ(jeu.r(QStringLiteral("CA3A")).Dependances().at(0)->Rubrique, &jeu.r(QStringLiteral("CA3AT")));
    ASSERT_TRUE(jeu.remplit(donnees(ligne("601", "7.6"))));
    // Account 601 begins with root 6, so A takes 7.6 and rounds it to 8. T receives that 8 through
    // the dependency.
    EXPECT_EQ(jeu.n(QStringLiteral("CA3AT")), 8);
}

// The amounts are chosen so that the order of rounding and adding shows: 10.6 + 20.6 = 31.2 would
// round to 31, while the rounded sources give 11 + 21 = 32.
TEST(JeuRubriques, UnTotalSansLigneVautLaSommeDesValeursArrondiesDeSesSources)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(
        R"(<RUBRIQUE CODE="A"><LIGNE COMPTE="1" TYPETAUX="9" CATEGORIEAV="9"/><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="T"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="B"><LIGNE COMPTE="2" TYPETAUX="9" CATEGORIEAV="9"/><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="T"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="T"/>)")));
    ASSERT_TRUE(jeu.remplit(donnees(ligne("1", "10.6") + ligne("2", "20.6"))));
    EXPECT_EQ(jeu.n(QStringLiteral("CA3A")), 11);
    EXPECT_EQ(jeu.n(QStringLiteral("CA3B")), 21);
    EXPECT_EQ(jeu.n(QStringLiteral("CA3T")), 32);
    EXPECT_TRUE(jeu.calcul.Rempli());
}

// One declared period: the regime and dates put in the data file, then the title expected in
// AAPERIODEDECL and the code expected in AAPERIODE.
struct CasPeriode
{
    const char* regime;
    const char* debut;
    const char* fin;
    const char* titre;
    const char* code;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the parameter with it
// instead of dumping the bytes of the struct.
void PrintTo(const CasPeriode& c, std::ostream* os) { vztest::imprime(os, c.regime, c.debut, c.fin); }

class Periode : public ::testing::TestWithParam<CasPeriode>
{
};

TEST_P(Periode, TitreEtCodeDeLaPeriodeDeclaree)
{
    const CasPeriode& c = GetParam();
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3({})));
    // The file also supplies PERIODE="99999". No row expects that value, which proves that the
    // code computed from the regime and dates replaces the one read.
    ASSERT_TRUE(jeu.remplit(donnees({}, QByteArray("DATEDEBUT=\"") + c.debut + "\" DATEFIN=\"" + c.fin + "\"",
        QByteArray("REGIME=\"") + c.regime + "\" PERIODE=\"99999\"")));
    EXPECT_EQ(jeu.r(QStringLiteral("CA3AAPERIODEDECL")).GetAsString(), QString::fromUtf8(c.titre));
    EXPECT_EQ(jeu.r(QStringLiteral("CA3AAPERIODE")).GetAsString(), QString::fromUtf8(c.code));
}

// In these rows the code ends with the two-digit year. Before it comes the month (03), or for ET
// and RT a 3 and the quarter number (31 to 34). EM and ET put 1 in front, RM and RT put 7, and any
// other regime here puts nothing. Lower-case "em" gets no prefix, so regimes are compared with
// case. A monthly title follows the end date: December 2008 to February 2009 gives FÉVRIER 2009
// and 70209.
const CasPeriode kPeriodes[] = {
    { "RT", "2008-01-01", "2008-03-31", "TRIMESTRE JAN.-MARS 2008", "73108" },
    { "EM", "2008-03-01", "2008-03-31", "MARS 2008", "10308" },
    { "ET", "2008-10-01", "2008-12-31", "TRIMESTRE OCT.-DEC. 2008", "13408" },
    { "RM", "2008-12-01", "2009-02-28", "FÉVRIER 2009", "70209" },
    { "RT", "2008-07-01", "2008-08-31", "TRIMESTRE JUIL.-AOUT 2008", "73308" },
    { "XX", "2008-03-01", "2008-03-31", "MARS 2008", "0308" },
    { "em", "2008-08-01", "2008-08-31", "AOÛT 2008", "0808" },
};
INSTANTIATE_TEST_SUITE_P(Cas, Periode, ::testing::ValuesIn(kPeriodes), vztest::NomLisible());

// The definitions of the result test: a credit, a date never set, a text and a forced number.
const QByteArray kDefinitionsResultat = definitionsCA3(
    R"(<RUBRIQUE CODE="AATIERSNOM" TYPE="T"/>)"
    R"(<RUBRIQUE CODE="AAAPE" TYPE="T"/><RUBRIQUE CODE="AATIERSADRESSE" TYPE="T"/><RUBRIQUE CODE="AATIERSADRESSESUITE" TYPE="T"/>)"
    R"(<RUBRIQUE CODE="AATIERSCPVILLE" TYPE="T"/><RUBRIQUE CODE="AAINTRACOMMUNAUTAIRE" TYPE="T"/><RUBRIQUE CODE="AADATEDEPOT" TYPE="D"/>)"
    R"(<RUBRIQUE CODE="GH"><LIGNE COMPTE="4457" TYPETAUX="9" CATEGORIEAV="9" SENS="-1"/></RUBRIQUE>)");

// The byte \x82 sits in an ordinary literal because a raw string would keep the backslash as text.
// The one row falls under GH's root 4457, whose SENS of -1 turns -196.40 into 196.40, rounded to
// 196.
const QByteArray kDonneesResultat = R"(<?xml version="1.0" encoding="windows-1252"?><DONNEESTVA>)"
                                    R"(<PARAMS CREDITTVA="150" DATEDEBUT="2008-01-01" DATEFIN="2008-03-31" DEFINITIVE="0">)"
                                    R"(<TRESORERIE REGIME="RT"/><TIERS NOM="A&amp;B &quot;x&quot; )" "\x82" R"(">)"
                                    "</TIERS></PARAMS><DONNEES>"
                                    R"(<LIGNE COMPTE="445710" TAUXTVA="19.6" TYPETAUX="1" CATEGORIEAV="1" MONTANT="-196.40"/>)"
                                    "</DONNEES></DONNEESTVA>";

// Builds the expected file by hand, in definition order, with only the value and the forced mark
// of GH left to the caller. Any change to kEntete or kDefinitionsResultat must be repeated here,
// since the tests compare every byte.
QByteArray resultatAttendu(const char* gh, const char* forceGH)
{
    QByteArray r = R"(<?xml version="1.0" encoding="ISO-8859-1" ?><RESULTATTVA>)";
    // The value is inserted as given, so callers pass it already escaped for an XML attribute.
    auto rub = [&](const char* code, const char* valeur, const char* force = "0") {
        r += QByteArray(R"(<RUBRIQUE CODEIMPRIME="CA3" CODERUBRIQUE=")") + code + "\" VALEUR=\"" + valeur + "\" FORCE=\"" + force + "\" />";
    };
    rub("AADATEDEBUT", "2008-01-01");
    rub("AADATEFIN", "2008-03-31");
    rub("AAREGIME", "RT");
    rub("AAPERIODE", "73108");
    rub("AAPERIODEDECL", "TRIMESTRE JAN.-MARS 2008");
    rub("HD", "150");
    rub("AADEFINITIVE", "0");
    // TRESORERIE supplies only REGIME, so these stay empty. A rubric without a value is still
    // written, with an empty VALEUR.
    for (const char* code : { "AATRESORNOM", "AATRESORADRESSE", "AATRESORADRESSESUITE", "AATRESORCPVILLE", "AARECETTE",
             "AANUMDOSSIER", "AACLE", "AACDI", "AACODESERVICE" })
        rub(code, "");
    // Entities decoded on reading are escaped again on writing, and the byte \x82 comes back
    // unchanged although the result declares ISO-8859-1.
    rub("AATIERSNOM", "A&amp;B &quot;x&quot; \x82");
    rub("AAAPE", "");
    rub("AATIERSADRESSE", "");
    rub("AATIERSADRESSESUITE", "");
    rub("AATIERSCPVILLE", "");
    rub("AAINTRACOMMUNAUTAIRE", "");
    rub("AADATEDEPOT", "");
    rub("GH", gh, forceGH);
    return r + "</RESULTATTVA>";
}

// Follows the normal order of calls: build, fill, archive. The comparison is on raw bytes, so an
// added line break or a different space before "/>" fails it.
TEST(FichierResultat, OctetsExactsSansSautDeLigne)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    ASSERT_TRUE(jeu.remplit(kDonneesResultat));
    ASSERT_TRUE(jeu.calcul.Archive());
    EXPECT_EQ(vztest::contenu(jeu.calcul.m_FichierResultat), resultatAttendu("196", "0"));
    EXPECT_TRUE(jeu.ecran.boites().isEmpty());
}

// A stored result must survive being loaded and written again: values, forced marks and bytes. The
// forced 196.5 is the telling value, because a second rounding or a recomputation would change it.
TEST(FichierResultat, RelaDonneeCommeDonneesRedonneLesMemesValeursEtLesMemesOctets)
{
    Jeu ecrit;
    ASSERT_TRUE(ecrit.definit(kDefinitionsResultat));
    ASSERT_TRUE(ecrit.remplit(kDonneesResultat));
    ecrit.r(QStringLiteral("CA3GH")).SetValeur(196.5); // typed by the user: forced, not rounded
    const QByteArray resultat = ecrit.calcul.TexteResultat();
    EXPECT_EQ(resultat, resultatAttendu("196.5", "1"));

    Jeu relu;
    ASSERT_TRUE(relu.definit(kDefinitionsResultat));
    int annonces = 0;
    // Counts the change notifications, which must stay silent while a stored return is loaded.
    relu.calcul.OnRubriqueChange = [&](TItemRubrique&) { ++annonces; };
    // vurezo's rebuilt file: rows sorted by form under RUBRIQUES, one the definitions lack.
    ASSERT_TRUE(relu.remplit("<RESULTATTVA><RUBRIQUES>" + resultat.mid(resultat.indexOf("<RUBRIQUE "))
                                  .replace("</RESULTATTVA>", "")
        + R"(<RUBRIQUE CODEIMPRIME="CA3" CODERUBRIQUE="ZZ" VALEUR="1"/></RUBRIQUES></RESULTATTVA>)"));
    EXPECT_EQ(annonces, 0);
    EXPECT_TRUE(relu.calcul.Rempli());
    // The reloading state lasts only for the fill; once it ends, the set is filled and no longer
    // marked as reloading.
    EXPECT_FALSE(relu.calcul.Rechargement());
    EXPECT_EQ(relu.n(QStringLiteral("CA3GH")), 196.5) << "ni arrondi ni recalculé";
    EXPECT_TRUE(relu.r(QStringLiteral("CA3GH")).Force());
    EXPECT_FALSE(relu.r(QStringLiteral("CA3HD")).Force());
    EXPECT_EQ(relu.calcul.TexteResultat(), resultat);
}

// RESULTATTVA is met before DONNEESTVA, so the content is taken as a stored return whatever the
// root is called. PARAMS and LIGNE are then ignored: HD stays at 0 despite CREDITTVA="9", and GH
// at 0 despite the row.
TEST(FichierResultat, UnRetourStockeAvantDonneestvaSeLitCommeTelEtUnForceAbsentMarqueLaRubrique)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    ASSERT_TRUE(jeu.remplit(R"(<X><RESULTATTVA/><DONNEESTVA/><PARAMS CREDITTVA="9"/>)"
                            R"(<RUBRIQUE CODEIMPRIME="CA3" CODERUBRIQUE="AAPERIODE" VALEUR="1"/>)"
                            R"(<LIGNE COMPTE="4457" MONTANT="-10"/></X>)"));
    EXPECT_EQ(jeu.n(QStringLiteral("CA3HD")), 0);
    EXPECT_EQ(jeu.n(QStringLiteral("CA3GH")), 0);
    EXPECT_EQ(jeu.r(QStringLiteral("CA3AAPERIODE")).GetAsString(), QStringLiteral("1"));
    // The row has no FORCE attribute, and its absence counts as forced; only an explicit
    // FORCE="0", as in the round trip above, leaves the rubric unforced.
    EXPECT_TRUE(jeu.r(QStringLiteral("CA3AAPERIODE")).Force());
    EXPECT_EQ(jeu.r(QStringLiteral("CA3AAPERIODEDECL")).GetAsString(), QString()) << "pas de période calculée";
}

// "€" and "œ" through both roads of the input encoding.
struct CasEncodage
{
    const char* nom;
    QByteArray declaration;
    QByteArray nomTiers; // bytes of the NOM attribute
    const char16_t* lu;
};
void PrintTo(const CasEncodage& c, std::ostream* os) { *os << c.nom; }

class Encodage : public ::testing::TestWithParam<CasEncodage>
{
};

// Goes through the whole fill, so the expected text is what ends up in the rubric and not just
// what the XML reader returns.
TEST_P(Encodage, LeTexteLuEstCeQueDisentHuitBitsWindows1252)
{
    const CasEncodage& c = GetParam();
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    ASSERT_TRUE(jeu.remplit(c.declaration + R"(<DONNEESTVA><PARAMS><TIERS NOM=")" + c.nomTiers + R"("/></PARAMS></DONNEESTVA>)"));
    EXPECT_EQ(jeu.r(QStringLiteral("CA3AATIERSNOM")).GetAsString(), QString::fromUtf16(c.lu));
}

// Without a declaration, or declared ISO-8859-1, bytes are read as windows-1252, so \x80 is the
// euro sign. As UTF-8, which is also assumed when a declaration names no encoding, characters pass
// through eight bits: € and œ do not fit and become ¿, while é, U+00E9, does. The last row shows
// the second step: \xC2\x80 is U+0080, hence byte 0x80, which reads as €.
const CasEncodage kEncodages[] = {
    { "Windows1252Declare", R"(<?xml version="1.0" encoding="windows-1252"?>)", "\x80 \x9C\xE9", u"€ œé" },
    { "Iso88591DeclareLuCommeWindows1252", R"(<?xml version='1.0' encoding='ISO-8859-1'?>)", "\x80 \x9C\xE9", u"€ œé" },
    { "SansDeclaration", "", "\x80 \x9C\xE9", u"€ œé" },
    { "Utf8Declare", R"(<?xml version="1.0" encoding="utf-8"?>)", "\xE2\x82\xAC \xC5\x93\xC3\xA9", u"¿ ¿é" },
    { "DeclarationSansEncodage", R"(<?xml version="1.0"?>)", "\xE2\x82\xAC \xC3\xA9", u"¿ é" },
    { "Utf8CaractereDeControleLuEnWindows1252", R"(<?xml version="1.0" encoding="UTF-8"?>)", "\xC2\x80", u"€" },
};
INSTANTIATE_TEST_SUITE_P(Cas, Encodage, ::testing::ValuesIn(kEncodages), vztest::NomLisible());

// Checks the pair formed by the program's own XML writer and this reader: € and œ would turn into
// ¿ if Save produced a file that the reader takes for UTF-8.
TEST(EncodageDuProgramme, UnFichierDuDocumentXMLDuProgrammeGardeEuroEtOE)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    qorxml::Document document;
    qorxml::Element params = document.CreateRoot(QStringLiteral("DONNEESTVA")).AppendChild(QStringLiteral("PARAMS"));
    params.SetAttribute(QStringLiteral("CREDITTVA"), QStringLiteral("12.5"));
    params.AppendChild(QStringLiteral("TIERS")).SetAttribute(QStringLiteral("NOM"), QStringLiteral("Cœur & Cie 5 €"));
    document.Save(jeu.chemin(QStringLiteral("donnees.xml")));
    jeu.calcul.m_FichierDonnees = jeu.chemin(QStringLiteral("donnees.xml"));
    // Called directly because remplit would overwrite the saved document; an exception here fails
    // the test.
    jeu.calcul.FillRubriques();
    EXPECT_EQ(jeu.r(QStringLiteral("CA3AATIERSNOM")).GetAsString(), QStringLiteral("Cœur & Cie 5 €"));
    // HD has no LIGNE and takes the credit as it is, so the cents are kept where a computed rubric
    // such as GH is rounded.
    EXPECT_EQ(jeu.n(QStringLiteral("CA3HD")), 12.5);
    EXPECT_TRUE(jeu.calcul.TexteResultat().contains("VALEUR=\"C\x9C" "ur &amp; Cie 5 \x80\""));
}

TEST(Archive, UneSecondeArchiveRemplaceLaPremiere)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    ASSERT_TRUE(jeu.remplit(kDonneesResultat));
    // The old content is far longer than the new, so a write over it without truncation would
    // leave a tail of x.
    vztest::ecrit(jeu.calcul.m_FichierResultat, QByteArray(100000, 'x'));
    ASSERT_TRUE(jeu.calcul.Archive());
    jeu.r(QStringLiteral("CA3GH")).SetValeur(196.5);
    ASSERT_TRUE(jeu.calcul.Archive());
    EXPECT_EQ(vztest::contenu(jeu.calcul.m_FichierResultat), resultatAttendu("196.5", "1"));
    // The three files are the definitions, the data and the result; a fourth would be a temporary
    // file left behind.
    EXPECT_EQ(QDir(jeu.dossier.path()).entryList(QDir::Files).size(), 3) << "rien laissé à côté";
}

// A read-only result is an ordinary refusal: Archive returns false, without an exception or a box.
// The content is checked as well because replacing a file by renaming needs rights on the
// directory only, so the file's own permission would not prevent it.
TEST(Archive, UnResultatEnLectureSeuleRendFauxSansRienEcrire)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    ASSERT_TRUE(jeu.remplit(kDonneesResultat));
    vztest::ecrit(jeu.calcul.m_FichierResultat, "ancien");
    QFile::setPermissions(jeu.calcul.m_FichierResultat, QFile::ReadOwner);
    EXPECT_FALSE(jeu.calcul.Archive());
    EXPECT_EQ(vztest::contenu(jeu.calcul.m_FichierResultat), QByteArray("ancien"));
    EXPECT_TRUE(jeu.ecran.boites().isEmpty());
}

// A disk that fills up while the result is written: the file size limit of the process makes the
// write fail where a full disk would.
struct DisqueLimite
{
    rlimit avant {};
    // The handler in place before, put back by the destructor.
    void (*signalAvant)(int) = nullptr;
    explicit DisqueLimite(rlim_t octets)
    {
        getrlimit(RLIMIT_FSIZE, &avant);
        // Must come before the limit is lowered: by default SIGXFSZ kills the process, whereas
        // once it is ignored the write simply returns an error.
        signalAvant = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = avant;
        // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can
        // raise the soft one again in the destructor.
        l.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    // Both settings apply to the whole process, so leaving them would break the file writes of
    // later tests. The limit is lifted first, while the signal is still ignored.
    ~DisqueLimite()
    {
        setrlimit(RLIMIT_FSIZE, &avant);
        std::signal(SIGXFSZ, signalAvant);
    }
};

// Unlike the read-only case, a write that fails midway throws and is reported, and the earlier
// result must still be there, whole.
TEST(Archive, UnDisquePleinLaisseLeResultatPrecedentIntactEtEchoueAvecLeRapport)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(kDefinitionsResultat));
    ASSERT_TRUE(jeu.remplit(kDonneesResultat));
    ASSERT_TRUE(jeu.calcul.Archive());
    const QByteArray precedent = vztest::contenu(jeu.calcul.m_FichierResultat);
    jeu.r(QStringLiteral("CA3GH")).SetValeur(1000);
    bool echec = false;
    {
        // The result is well over 200 bytes, so the write starts and then fails. The inner block
        // lifts the limit before the checks below run, even when Archive throws.
        DisqueLimite disque(200);
        try {
            jeu.calcul.Archive();
        } catch (const std::exception&) {
            echec = true;
        }
    }
    EXPECT_TRUE(echec);
    // The size is checked on its own so that a truncated file shows up as two numbers before the
    // long byte comparison.
    EXPECT_EQ(vztest::contenu(jeu.calcul.m_FichierResultat).size(), precedent.size());
    EXPECT_EQ(vztest::contenu(jeu.calcul.m_FichierResultat), precedent);
    ASSERT_FALSE(jeu.operations().isEmpty());
    EXPECT_EQ(jeu.operations().last(), QStringLiteral("TCalculTVA::Archive"));
    EXPECT_EQ(QDir(jeu.dossier.path()).entryList(QDir::Files).size(), 3) << "rien laissé à côté";
}

// Definitions the set refuses: the operations the boxes name, innermost first, and a word of the message.
struct CasRefus
{
    const char* nom;
    QByteArray definitions;
    QByteArray donnees; // empty: the build itself fails
    QStringList operations;
    const char* message;
};
void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }

// Each case must end in an exception that definit or remplit catches, with one box recorded for
// each operation the failure passes through.
class Refus : public ::testing::TestWithParam<CasRefus>
{
};

TEST_P(Refus, SeTermineParLeRapportJamaisParUnAccesInvalide)
{
    const CasRefus& c = GetParam();
    Jeu jeu;
    // Without data the definitions themselves must be refused. With data they must be accepted
    // first, so the failure is known to come from the fill, which must leave the set unfilled.
    if (c.donnees.isEmpty()) {
        EXPECT_FALSE(jeu.definit(c.definitions));
    } else {
        ASSERT_TRUE(jeu.definit(c.definitions));
        EXPECT_FALSE(jeu.remplit(c.donnees));
        EXPECT_FALSE(jeu.calcul.Rempli());
    }
    EXPECT_EQ(jeu.operations(), c.operations);
    ASSERT_FALSE(jeu.rapports().isEmpty());
    // The last box belongs to the outermost operation, so finding the message there shows that it
    // survived every level.
    EXPECT_TRUE(jeu.rapports().last().contains(QString::fromUtf8(c.message))) << jeu.rapports().last().toStdString();
}

// The two stages at which a build can fail: reading the tags, then linking the dependencies. Both
// constants must stay above kRefus, whose rows copy them, because namespace variables of one
// source file are initialised in the order they are defined.
const QStringList kCreation { "TCalculTVA::CreateRubOnStartTag", "TCalculTVA::CreateRubriques" };
const QStringList kLiens { "TCalculTVA::InitLiensDependances", "TCalculTVA::CreateRubriques" };

// An end tag closes a rubric, so a DEPENDANCE after it has no owner, whereas one after a
// self-closed RUBRIQUE is accepted. Cycles are found whatever the case of the codes or the SENS,
// and the message names the rubrics as defined. Malformed XML shows one box because no tag handler
// is involved. In RubriquePeriodeAbsente there is no PARAMS, so the failure comes from the period
// computation.
const CasRefus kRefus[] = {
    { "LigneAvantTouteRubrique", R"(<R><IMPRIME CODE="CA3"><LIGNE COMPTE="6"/><RUBRIQUE CODE="A"/></IMPRIME></R>)", {}, kCreation,
        "Un élément LIGNE du fichier de définition des rubriques est hors de tout élément RUBRIQUE" },
    { "DependanceApresLaFinDUneRubrique", R"(<R><RUBRIQUE CODE="A"></RUBRIQUE><DEPENDANCE CODEIMPRIME="" CODERUBRIQUE="A"/></R>)", {},
        kCreation, "Un élément DEPENDANCE" },
    { "CycleDeDeuxRubriques",
        definitionsCA3(R"(<RUBRIQUE CODE="A"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="B"/></RUBRIQUE>)"
                       R"(<RUBRIQUE CODE="B"><DEPENDANCE CODEIMPRIME="ca3" CODERUBRIQUE="a" SENS="-1"/></RUBRIQUE>)"),
        {}, kLiens, "TCalculTVA : les dépendances des rubriques forment un cycle : CA3A -> CA3B -> CA3A" },
    { "RubriqueQuiDependDElleMeme", definitionsCA3(R"(<RUBRIQUE CODE="A"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="A"/></RUBRIQUE>)"),
        {}, kLiens, "forment un cycle : CA3A -> CA3A" },
    { "RubriqueEnteteAbsente", definitionsCA3({}), R"(<DONNEESTVA><PARAMS/><TIERS NOM="x"/></DONNEESTVA>)",
        { "TCalculTVA::FillRubriquesEntete", "TCalculTVA::FillRubDonneeOnStartTag", "TCalculTVA::FillRubriques" },
        "La rubrique CA3AATIERSNOM est absente du fichier de définition des rubriques" },
    { "RubriquePeriodeAbsente", R"(<R><IMPRIME CODE="CA3"><RUBRIQUE CODE="AADATEDEBUT" TYPE="D"/></IMPRIME></R>)",
        "<DONNEESTVA/>", { "TCalculTVA::FillRubriquesSpef", "TCalculTVA::FillRubriques" }, "La rubrique CA3AAREGIME est absente" },
    { "XMLMalForme", R"(<R><IMPRIME CODE="CA3"><RUBRIQUE CODE="A"></IMPRIME></R>)", {}, { "TCalculTVA::CreateRubriques" },
        "ne peut pas être lu" },
};
INSTANTIATE_TEST_SUITE_P(Cas, Refus, ::testing::ValuesIn(kRefus), vztest::NomLisible());

TEST(RefusDefinitions, UneChaineDeDependancesTropLongueEstRefuseeALaDefinition)
{
    QByteArray rubriques;
    // The bound is inclusive: with the limit of 1000 that the message names, this defines R0 to
    // R1000, 1001 rubrics in one chain. The last one points to a rubric never defined, yet the
    // refusal reported is about the length.
    for (int i = 0; i <= TCalculTVA::ProfondeurMaximale; ++i)
        rubriques += "<RUBRIQUE CODE=\"R" + QByteArray::number(i) + "\"><DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"R"
            + QByteArray::number(i + 1) + "\"/></RUBRIQUE>";
    Jeu jeu;
    EXPECT_FALSE(jeu.definit(definitionsCA3(rubriques)));
    EXPECT_EQ(jeu.operations(), kLiens);
    EXPECT_TRUE(jeu.rapports().last().contains(QStringLiteral("compte plus de 1000 rubriques")));
}

// Covers both ends: a missing definition file is an error with a report, while a data file of zero
// bytes fills successfully.
TEST(RefusDefinitions, UnFichierAbsentEchoueEtUnFichierVideEstUnDocumentVide)
{
    Jeu jeu;
    jeu.calcul.m_FichierRubriques = jeu.chemin(QStringLiteral("absent.xml"));
    // Called without definit, which would create the file and hide the exception behind its return
    // value.
    EXPECT_THROW(jeu.calcul.CreateRubriques(), Exception);
    EXPECT_TRUE(jeu.rapports().last().contains(QStringLiteral("est introuvable")));

    Jeu vide;
    ASSERT_TRUE(vide.definit(definitionsCA3({})));
    EXPECT_TRUE(vide.remplit(""));
    // No date was read, so the title is that of the zero date, in December 1899, in the monthly
    // form used when the regime is not a quarterly one.
    EXPECT_EQ(vide.r(QStringLiteral("CA3AAPERIODEDECL")).GetAsString(), QStringLiteral("DÉCEMBRE 1899"));
}

} // namespace

namespace {

// A realistic quarter of a small company on the real regime (RT): sales at 19.6 % and 5.5 %, a
// purchase of equipment, goods and services, a credit carried over. The result beside it is the
// reference a reviewer reads against the files; VZ_REECRIT_REFERENCES=1 writes it anew.
TEST(FichierResultat, UnTrimestreRealisteDonneLeResultatDeReference)
{
    const QString dossier = QStringLiteral(VZ_TVA_DONNEES);
    // Declared before calcul, as in Jeu, so that it is destroyed after it.
    core::EcranScript ecran;
    QTemporaryDir temporaire;
    TCalculTVA calcul;
    calcul.m_FichierRubriques = dossier + QStringLiteral("/rubriques-trimestre.xml");
    calcul.m_FichierDonnees = dossier + QStringLiteral("/donnees-trimestre.xml");
    // The result goes to a temporary folder, so a normal run leaves the reference folder
    // untouched.
    calcul.m_FichierResultat = temporaire.filePath(QStringLiteral("Resultat.xml"));
    calcul.CreateRubriques();
    calcul.FillRubriques();
    ASSERT_TRUE(calcul.Archive());
    const auto n = [&](const char* id) { return calcul.GetRubriqueByIdLong(QLatin1String(id))->GetAsDouble(); };
    EXPECT_EQ(n("CA3FL"), 12500);
    EXPECT_EQ(n("CA3GH"), 2901); // 2450 + 451, the rounding of 2450.08 carried
    // The exact sum is 765.97, which rounds to 766.
    EXPECT_EQ(n("CA3HB"), 766);  // 612.35 + 198.72 - 45.10
    EXPECT_EQ(n("CA3HG"), 2192); // 1176 + 766 + the credit of 250
    // The difference between the two totals above: 2901 - 2192 = 709.
    EXPECT_EQ(n("CA3KA"), 709);
    EXPECT_EQ(n("CA3JA"), 0);
    EXPECT_EQ(calcul.GetRubriqueByIdLong(QStringLiteral("CA3AATIERSNOM"))->GetAsString(), QStringLiteral("Boulangerie Le Cœur d'Or"));
    const QString reference = dossier + QStringLiteral("/resultat-trimestre.xml");
    // With the variable set, the reference is replaced just before it is compared, so that
    // comparison cannot fail in such a run; only the amounts checked above still guard the result.
    if (qgetenv("VZ_REECRIT_REFERENCES") == "1") vztest::ecrit(reference, vztest::contenu(calcul.m_FichierResultat));
    EXPECT_EQ(vztest::contenu(calcul.m_FichierResultat), vztest::contenu(reference));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

} // namespace

namespace {

// The set offers a row only to the lines whose root its account begins with: the sums, bit for
// bit, are those of every row tried against every line of every rubric in order.
TEST(JeuRubriques, LesLignesRetenuesParRacineDonnentLesSommesDeLEssaiDeToutesLesLignes)
{
    // The roots nest, from the empty one through 44, 4456 and 445660 to 4456601234, so one account
    // can match several lines of one rubric. Rubric D is a date that carries a line, which covers
    // a rubric that is not a number.
    const QByteArray definitions = definitionsCA3(
        R"(<RUBRIQUE CODE="A"><LIGNE COMPTE="" TYPETAUX="9" CATEGORIEAV="9"/><LIGNE COMPTE="4456" TYPETAUX="1" CATEGORIEAV="9" SENS="-1"/>)"
        R"(<DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="T"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="B"><LIGNE COMPTE="44" TYPETAUX="9" CATEGORIEAV="2" TYPECUMUL="-1"/><LIGNE COMPTE="445660" TYPETAUX="9" CATEGORIEAV="9"/>)"
        R"(<LIGNE COMPTE="4456601234" TYPETAUX="9" CATEGORIEAV="9"/><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="T" SENS="-1"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="D" TYPE="D"><LIGNE COMPTE="4" TYPETAUX="9" CATEGORIEAV="9"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="C" CONDITION="POSITIF"><LIGNE COMPTE="4456" TYPETAUX="9" CATEGORIEAV="9" SENS="-1"/>)"
        R"(<LIGNE COMPTE="44" TYPETAUX="2" CATEGORIEAV="1"/><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="T"/></RUBRIQUE><RUBRIQUE CODE="T"/>)");
    // Accounts shorter than, equal to and longer than the roots, plus an empty one and one outside
    // class 4.
    const char* const comptes[] = { "445660", "4456", "445", "44", "4", "", "601", "44566012345", "4456601234" };
    QByteArray lignes;
    // The cycles of 9 accounts, 4 steps of TYPETAUX and 5 of CATEGORIEAV repeat together after 180
    // rows, so 400 rows cover every combination. Dividing by 7 gives amounts such as -37/7 =
    // -5.285714, whose floating-point sum can depend on the order of the additions.
    for (int i = 0; i < 400; ++i)
        lignes += ligne(comptes[i % 9], QByteArray::number((i % 3 ? -1 : 1) * (i * 37 % 1000) / 7.0, 'f', 6).constData(),
            i % 4 ? "1" : "2", i % 5 ? "1" : "2");

    Jeu indexe;
    ASSERT_TRUE(indexe.definit(definitions));
    ASSERT_TRUE(indexe.remplit(donnees(lignes)));

    // The reference set is filled without FillRubriques: a separate reader offers each row to
    // every rubric in definition order.
    Jeu complet;
    ASSERT_TRUE(complet.definit(definitions));
    vztest::ecrit(complet.chemin(QStringLiteral("donnees.xml")), donnees(lignes));
    TLecteurXML lecteur;
    lecteur.SetFilename(complet.chemin(QStringLiteral("donnees.xml")));
    lecteur.SetOnDebut([&](const QString& nom, const TAttributs& a) {
        if (nom != QLatin1String("LIGNE")) return;
        const TItemRubrique::LigneDonnee donnee(a);
        for (int i = 0; i < complet.calcul.Count(); ++i) complet.calcul.Rubrique(i).FillFromLigneDonnee(donnee);
    });
    lecteur.Execute();
    // Does by hand the rounding that FillRubriques performs after the rows. T has no line, so it
    // is not rounded itself and only receives the rounded values of its sources.
    for (int i = 0; i < complet.calcul.Count(); ++i)
        if (complet.calcul.Rubrique(i).Type() == 'N' && complet.calcul.Rubrique(i).GetLignesCount() > 0)
            complet.calcul.Rubrique(i).Arrondir();

    for (const char* id : { "CA3A", "CA3B", "CA3C", "CA3T" }) {
        const QString rubrique = QLatin1String(id);
        // Two sets that summed nothing would agree, so a zero is refused first.
        EXPECT_NE(complet.r(rubrique).GetValeur().nombre, 0) << id;
        // Comparing the bit patterns allows no tolerance and even tells 0.0 from -0.0, so a change
        // in the order of the additions that alters the last bit is caught.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(indexe.r(rubrique).GetValeur().nombre),
            std::bit_cast<std::uint64_t>(complet.r(rubrique).GetValeur().nombre))
            << id;
    }
}

} // namespace
