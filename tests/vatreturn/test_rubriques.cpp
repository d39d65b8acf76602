// One rubric: its kind and length, the data rows its lines let through, the change it carries
// into the rubrics that depend on it, "POSITIF", the forced mark and the notification.

#include "tests/vatreturn/jeu.h"

#include "vatreturn/lecteurxml.h"

#include "tests/support/noms.h"

using namespace vatreturn;
using namespace tvatest;

namespace {

struct CasType
{
    // Spliced as is into the RUBRIQUE element after its CODE, so it has to be valid XML attribute
    // text.
    const char* attributs;
    char type;
    int longueur;
};
void PrintTo(const CasType& c, std::ostream* os) { vztest::imprime(os, c.attributs); }

class TypeRubrique : public ::testing::TestWithParam<CasType>
{
};

// Reads the definition back through the long id CA3X. An explicit LONGUEUR replaces the default
// length of the kind, for a date as well as for a text.
TEST_P(TypeRubrique, LaPremiereLettreDuTypeDecideSensibleALaCasse)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(QByteArray("<RUBRIQUE CODE=\"X\" ") + GetParam().attributs + "/>")));
    EXPECT_EQ(jeu.r(QStringLiteral("CA3X")).Type(), GetParam().type);
    EXPECT_EQ(jeu.r(QStringLiteral("CA3X")).Longueur(), GetParam().longueur);
}

// Default lengths are 9 for N, 10 for D and 40 for T. A leading space is skipped (" D" is a date),
// but a lower-case "d" is not recognised and, like the unknown "X" or an empty type, falls back to
// N.
const CasType kTypes[] = {
    { "", 'N', 9 }, { "TYPE=\"\"", 'N', 9 }, { "TYPE=\"Date\"", 'D', 10 }, { "TYPE=\" D\"", 'D', 10 },
    { "TYPE=\"d\"", 'N', 9 }, { "TYPE=\"date\"", 'N', 9 }, { "TYPE=\"X\"", 'N', 9 }, { "TYPE=\"Texte\"", 'T', 40 },
    { "TYPE=\"T\" LONGUEUR=\"12\"", 'T', 12 }, { "TYPE=\"D\" LONGUEUR=\"12\"", 'D', 12 },
};
INSTANTIATE_TEST_SUITE_P(Cas, TypeRubrique, ::testing::ValuesIn(kTypes), vztest::NomLisible());

TEST(Rubrique, UneLongueurQuiNEstPasUnEntierFaitEchouerLaDefinition)
{
    Jeu jeu;
    EXPECT_FALSE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="X" LONGUEUR="1x"/>)")));
    // Reports run from the innermost operation outwards: the constructor fails first, then each
    // caller adds its own name as the exception passes through.
    EXPECT_EQ(jeu.operations(),
        (QStringList { "TItemRubrique::TItemRubrique", "TCalculTVA::CreateRubOnStartTag", "TCalculTVA::CreateRubriques" }));
    EXPECT_TRUE(jeu.rapports().at(0).endsWith(QStringLiteral("Exception: '1x' n'est pas une valeur entière correcte")));
    // The rubric whose construction failed must not remain reachable by its id.
    EXPECT_EQ(jeu.calcul.GetRubriqueByIdLong(QStringLiteral("CA3X")), nullptr);
}

// A line of rubric L and one data row: what L holds after the row (before any rounding).
struct CasLigne
{
    const char* nom;
    const char* ligne;  // attributes of the LIGNE of the definitions
    const char* donnee; // attributes of the data row
    // Compared before rounding, so 120.50 is expected as 120.5 and not 121.
    double attendu;
};
void PrintTo(const CasLigne& c, std::ostream* os) { *os << c.nom; }

class LigneRubrique : public ::testing::TestWithParam<CasLigne>
{
};

// Feeds one row straight to FillFromLigneDonnee through a real XML reader, because the method
// takes the reader's attributes. Going through the whole filling would round the result and hide
// the raw sum. The exact comparison of doubles is sound here since 120.5 and the whole amounts
// have exact binary forms.
TEST_P(LigneRubrique, AjouteLeMontantDesLignesDeDonneesQuiPassent)
{
    const CasLigne& c = GetParam();
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(QByteArray("<RUBRIQUE CODE=\"L\"><LIGNE ") + c.ligne + "/></RUBRIQUE>")));
    TItemRubrique& l = jeu.r(QStringLiteral("CA3L"));
    vztest::ecrit(jeu.chemin(QStringLiteral("ligne.xml")), QByteArray("<LIGNE ") + c.donnee + "/>");
    TLecteurXML lecteur;
    lecteur.SetFilename(jeu.chemin(QStringLiteral("ligne.xml")));
    // The tag name is ignored: the file holds a single element, so the callback runs for that row
    // alone.
    lecteur.SetOnDebut([&](const QString&, const TAttributs& a) { l.FillFromLigneDonnee(a); });
    lecteur.Execute();
    EXPECT_EQ(l.GetAsDouble(), c.attendu);
}

// A 9 in TYPETAUX or CATEGORIEAV lets any value through, while an absent one accepts only a row
// where it is absent too. COMPTE is a prefix: 4456 takes 445660 but not 445.
#define RACINE R"(COMPTE="4456" TYPETAUX="9" CATEGORIEAV="9" SENS="1" TYPECUMUL="1")"
// SENS selects rows by the sign of their amount, and TYPECUMUL gives the sign under which the
// magnitude is added. So -30 with SENS -1 gives 30 by default and -30 with TYPECUMUL -1, while 30
// with SENS 1 and TYPECUMUL -1 gives -30. Both count as 1 when absent, and so does a SENS of -2.
const CasLigne kLignes[] = {
    { "Racine4456Sur445660", RACINE, R"(COMPTE="445660" TYPETAUX="2" CATEGORIEAV="3" MONTANT="120.50")", 120.5 },
    { "MontantNegatifHorsSens", RACINE, R"(COMPTE="445660" MONTANT="-30")", 0 },
    { "CompteCourtQueLaRacine", RACINE, R"(COMPTE="445" MONTANT="120")", 0 },
    { "MontantNul", RACINE, R"(COMPTE="445660" MONTANT="0")", 0 },
    { "SensMoinsCumulMoinsSurNegatif", R"(COMPTE="" TYPETAUX="9" CATEGORIEAV="9" SENS="-1" TYPECUMUL="-1")", R"(COMPTE="6" MONTANT="-30")", -30 },
    { "SensMoinsSurPositif", R"(TYPETAUX="9" CATEGORIEAV="9" SENS="-1" TYPECUMUL="-1")", R"(COMPTE="6" MONTANT="30")", 0 },
    { "SensMoinsCumulPlusRendPositif", R"(TYPETAUX="9" CATEGORIEAV="9" SENS="-1")", R"(COMPTE="6" MONTANT="-30")", 30 },
    { "CumulMoinsSensPlus", R"(TYPETAUX="9" CATEGORIEAV="9" TYPECUMUL="-1")", R"(COMPTE="6" MONTANT="30")", -30 },
    { "TypeTauxDifferent", R"(TYPETAUX="1" CATEGORIEAV="9")", R"(COMPTE="6" TYPETAUX="2" MONTANT="30")", 0 },
    { "TypeTauxEgal", R"(TYPETAUX="2" CATEGORIEAV="9")", R"(COMPTE="6" TYPETAUX="2" MONTANT="30")", 30 },
    { "CategorieDifferente", R"(TYPETAUX="9" CATEGORIEAV="1")", R"(COMPTE="6" CATEGORIEAV="2" MONTANT="30")", 0 },
    { "TypeTauxVideNeVaQuAVide", R"(CATEGORIEAV="9")", R"(COMPTE="6" TYPETAUX="1" MONTANT="30")", 0 },
    { "RacineSensibleALaCasse", R"(COMPTE="A" TYPETAUX="9" CATEGORIEAV="9")", R"(COMPTE="a1" MONTANT="30")", 0 },
    { "SensAutreQueMoinsUnVautPlusUn", R"(TYPETAUX="9" CATEGORIEAV="9" SENS="-2")", R"(COMPTE="6" MONTANT="30")", 30 },
};
INSTANTIATE_TEST_SUITE_P(Cas, LigneRubrique, ::testing::ValuesIn(kLignes), vztest::NomLisible());

TEST(LignesRubrique, DeuxLignesQuiPassentAjoutentDeuxFoisEtUneRubriqueDateNeLitPasLeMontant)
{
    Jeu jeu;
    // Both roots of L match 445660, so 10.25 is added twice. Account 9 is refused by L and reaches
    // only the date and text rubrics, whose empty COMPTE takes any account.
    ASSERT_TRUE(jeu.definit(definitionsCA3(
        R"(<RUBRIQUE CODE="L"><LIGNE COMPTE="44" TYPETAUX="9" CATEGORIEAV="9"/><LIGNE COMPTE="4456" TYPETAUX="9" CATEGORIEAV="9"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="D" TYPE="D"><LIGNE COMPTE="" TYPETAUX="9" CATEGORIEAV="9"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="T" TYPE="T"><LIGNE COMPTE="" TYPETAUX="9" CATEGORIEAV="9"/></RUBRIQUE>)")));
    // The amount "1-2" is unreadable, yet filling succeeds: the amount is converted only when a
    // line of a number rubric takes the row.
    ASSERT_TRUE(jeu.remplit(donnees(ligne("445660", "10.25") + ligne("9", "1-2"))));
    EXPECT_EQ(jeu.n(QStringLiteral("CA3L")), 21); // 20.5, rounded
    EXPECT_EQ(jeu.r(QStringLiteral("CA3D")).GetAsXML(), QString());
    EXPECT_EQ(jeu.r(QStringLiteral("CA3T")).GetAsXML(), QString());
}

TEST(LignesRubrique, UnMontantIllisibleQuUneLignePrendEchoueAvecTousLesRapports)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="L"><LIGNE TYPETAUX="9" CATEGORIEAV="9"/></RUBRIQUE>)")));
    EXPECT_FALSE(jeu.remplit(donnees(ligne("6", "12-3"))));
    // The conversion error is reported at each of the five levels it crosses, innermost first; a
    // reordered or missing name means an operation on the way no longer reports.
    EXPECT_EQ(jeu.operations(),
        (QStringList { "XMLISONombreToDouble", "TItemRubrique::FillFromLigneDonnee", "TCalculTVA::FillRubriquesFromLigneDonnee",
            "TCalculTVA::FillRubDonneeOnStartTag", "TCalculTVA::FillRubriques" }));
    // A failed filling must not leave the return marked as filled.
    EXPECT_FALSE(jeu.calcul.Rempli());
}

// The issue's line and its dependency: 120.50 counts, -30 and 445 do not; rounded to 121, carried as -121.
TEST(Propagation, LaRubriqueArrondieEstPorteeAvecLeSensDeLaDependance)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(
        R"(<RUBRIQUE CODE="L"><LIGNE COMPTE="4456" TYPETAUX="9" CATEGORIEAV="9" SENS="1" TYPECUMUL="1"/>)"
        R"(<DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="M" SENS="-1"/></RUBRIQUE><RUBRIQUE CODE="M"/>)")));
    ASSERT_TRUE(jeu.remplit(donnees(ligne("445660", "120.50") + ligne("445660", "-30") + ligne("445", "120"))));
    EXPECT_EQ(jeu.n(QStringLiteral("CA3L")), 121);
    // The carried amount is the rounded one times the dependency's SENS: 121 times -1. Rounding
    // therefore has to come before propagation, or the two rubrics could disagree by a unit.
    EXPECT_EQ(jeu.n(QStringLiteral("CA3M")), -121);
    // An amount computed from the data rows is not a forced one; the mark comes with changes made
    // after filling, as the next test shows.
    EXPECT_FALSE(jeu.r(QStringLiteral("CA3L")).Force());
}

TEST(Propagation, ChaqueChangementPorteSaDifferenceEnProfondeurDAbord)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(
        R"(<RUBRIQUE CODE="A"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="B" SENS="-1"/><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="D"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="B"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="C"/></RUBRIQUE>)"
        R"(<RUBRIQUE CODE="C"/><RUBRIQUE CODE="D"/>)")));
    ASSERT_TRUE(jeu.remplit(donnees({})));
    QStringList ordre;
    // Installed after the filling, so that the list records only the changes set off by SetValeur.
    jeu.calcul.OnRubriqueChange = [&](TItemRubrique& r) { ordre << r.CodeRubrique(); };
    TItemRubrique& a = jeu.r(QStringLiteral("CA3A"));
    a.SetValeur(100);
    // A rubric announces itself before its dependents, and B's own dependent C comes before A's
    // second one, D; a breadth-first walk would give A, B, D, C.
    EXPECT_EQ(ordre, (QStringList { "A", "B", "C", "D" }));
    EXPECT_EQ(jeu.n(QStringLiteral("CA3B")), -100);
    EXPECT_EQ(jeu.n(QStringLiteral("CA3C")), -100);
    a.SetValeur(40);
    // Only the difference travels: going from 100 to 40 carries -60, so B moves from -100 by +60
    // to -40, and D from 100 to 40.
    EXPECT_EQ(jeu.n(QStringLiteral("CA3B")), -40);
    EXPECT_EQ(jeu.n(QStringLiteral("CA3D")), 40);
    // C was never set directly: a change that arrives through a dependency is enough to mark it as
    // forced.
    EXPECT_TRUE(jeu.r(QStringLiteral("CA3C")).Force());

    ordre.clear();
    a.SetValeur(40);
    EXPECT_TRUE(ordre.isEmpty()) << "la valeur courante ne change rien";
}

TEST(Propagation, UneRubriquePositiveNegativeAnnonceZeroPuisPasseLaHausseDepuisZero)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(
        R"(<RUBRIQUE CODE="P" CONDITION="POSITIF"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="T"/></RUBRIQUE><RUBRIQUE CODE="T"/>)")));
    ASSERT_TRUE(jeu.remplit(donnees({})));
    TItemRubrique& p = jeu.r(QStringLiteral("CA3P"));
    p.SetValeur(-5);
    EXPECT_EQ(p.GetAsDouble(), 0);
    EXPECT_EQ(p.GetAsXML(), QStringLiteral("0"));
    // POSITIF masks the value on reading but does not alter what is stored: -5 is still there
    // behind the 0 of GetAsDouble and GetAsXML.
    EXPECT_EQ(p.GetValeur().nombre, -5);
    EXPECT_EQ(jeu.n(QStringLiteral("CA3T")), 0);
    p.SetValeur(3);
    // The difference is taken between the values as read, 0 then 3, so T receives 3. Using the
    // stored -5 would carry 8 and leave T wrong.
    EXPECT_EQ(jeu.n(QStringLiteral("CA3T")), 3);
    EXPECT_TRUE(jeu.calcul.TexteResultat().contains(R"(CODERUBRIQUE="P" VALEUR="3" FORCE="1")"));
}

TEST(Propagation, UneDependanceVersUneRubriqueInconnueEstIgnoreeSansMessage)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="A"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="ZZ"/></RUBRIQUE>)")));
    ASSERT_TRUE(jeu.remplit(donnees({})));
    jeu.r(QStringLiteral("CA3A")).SetValeur(5);
    // The dependency stays in the list with a null target, so code that walks Dependances() has to
    // test Rubrique before using it.
    EXPECT_EQ(jeu.r(QStringLiteral("CA3A")).Dependances().at(0)->Rubrique, nullptr);
    EXPECT_TRUE(jeu.ecran.boites().isEmpty());
}

TEST(Rubrique, ValeursParDefautEtLecturesXMLVides)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="N"/><RUBRIQUE CODE="D" TYPE="D"/>)")));
    TItemRubrique& d = jeu.r(QStringLiteral("CA3D"));
    EXPECT_EQ(d.GetAsXML(), QString());
    // Date zero of the Delphi calendar, which the display text shows for a date never set; the XML
    // form is empty instead, so the two readings are not interchangeable.
    EXPECT_EQ(d.GetAsString(), QStringLiteral("30/12/1899"));
    d.SetAsXML(QStringLiteral("2008-03-31"));
    EXPECT_EQ(d.GetAsString(), QStringLiteral("31/03/2008"));
    // Empty XML text brings the date back to its unset state, so a value written and read back as
    // XML stays empty.
    d.SetAsXML(QString());
    EXPECT_EQ(d.GetAsXML(), QString());
    TItemRubrique& n = jeu.r(QStringLiteral("CA3N"));
    n.SetAsXML(QStringLiteral("19.6"));
    // The XML form prints 18 significant digits, which exposes the double nearest to 19.6.
    // Shortening the format would change the text written for such values.
    EXPECT_EQ(n.GetAsXML(), QStringLiteral("19.6000000000000014"));
    n.SetAsXML(QString());
    EXPECT_EQ(n.GetAsDouble(), 0);
}

TEST(Rubrique, UnTexteQuiNEstPasUnNombreLaisseLaRubriqueNombreInchangee)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="N"/>)")));
    TItemRubrique& n = jeu.r(QStringLiteral("CA3N"));
    n.SetValeur(7);
    // The conversion has to fail before anything is stored, which is why 7 survives. The error is
    // both reported, once, and thrown to the caller.
    EXPECT_THROW(n.SetValeur(TValeur::Texte(QStringLiteral("sept"))), std::exception);
    EXPECT_EQ(n.GetAsDouble(), 7);
    EXPECT_EQ(jeu.operations(), QStringList { "TItemRubrique::SetValeur" });
}

} // namespace

namespace {

TEST(Propagation, UnEchecDuProprietaireRemonteDansLeSetValeurQuiLAPorte)
{
    Jeu jeu;
    ASSERT_TRUE(jeu.definit(definitionsCA3(R"(<RUBRIQUE CODE="A"><DEPENDANCE CODEIMPRIME="CA3" CODERUBRIQUE="B"/></RUBRIQUE><RUBRIQUE CODE="B"/>)")));
    ASSERT_TRUE(jeu.remplit(donnees({})));
    // Throws for B only: A's own notification succeeds, and the failure happens one level down,
    // while the change is being carried.
    jeu.calcul.OnRubriqueChange = [](TItemRubrique& r) {
        if (r.CodeRubrique() == QLatin1String("B")) throw Exception(QStringLiteral("cellule absente"));
    };
    EXPECT_THROW(jeu.r(QStringLiteral("CA3A")).SetValeur(5), Exception);
    // Read from the inside out: B's notification fails inside B's SetValeur, called by B's
    // Ajouter, called by A's SetValeur. DoOnChange appears once because A had already been
    // announced.
    EXPECT_EQ(jeu.operations(),
        (QStringList { "TCalculTVA::DoOnRubriqueChange", "TItemRubrique::DoOnChange", "TItemRubrique::SetValeur",
            "TItemRubrique::Ajouter", "TItemRubrique::SetValeur" }));
    // The first report comes from the deepest operation and still ends with the owner's own
    // message.
    EXPECT_TRUE(jeu.rapports().at(0).endsWith(QStringLiteral("Exception: cellule absente")));
}

} // namespace
