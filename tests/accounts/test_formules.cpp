// The formula language of model lines: what is accepted, what is stored, what the user is told.

#include "accounts/formules.h"

#include <gtest/gtest.h>

namespace {

using accounts::ElementFormule;

// One formula as typed on a given model line, with the verdict, the text left after the check and
// the messages expected. The parameterised test feeds each case to VerifieFormule, which rewrites
// the formula in place and fills a message list; the later tests cover the adjustable maximum and
// the splitting of a stored formula into elements.
struct CasFormule
{
    const char* nom;
    int ligne;
    const char* tapee;
    bool acceptee;
    const char* stockee;
    QStringList messages; // besides the syntax message, which `syntaxe` adds
    // Kept last with a default, so that cases without the syntax message can leave it out.
    bool syntaxe = false;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the structure.
void PrintTo(const CasFormule& c, std::ostream* os) { *os << c.nom; }

class Formules : public ::testing::TestWithParam<CasFormule>
{
};

TEST_P(Formules, EstVerifieeEtNormalisee)
{
    const CasFormule& c = GetParam();
    // The settings are shared by the whole process, so each case starts again from the defaults,
    // whatever maximum another test has set.
    accounts::reinitialiseReglagesFormules();
    QString formule = QString::fromUtf8(c.tapee);
    QStringList messages;
    EXPECT_EQ(accounts::VerifieFormule(formule, c.ligne, messages), c.acceptee);
    // The text is compared for refused formulas as well: they come back as typed, except those
    // that are too long, which come back cut.
    EXPECT_EQ(formule, QString::fromUtf8(c.stockee));
    QStringList attendus = c.messages;
    // The syntax message comes last, after any message that names the precise cause.
    if (c.syntaxe) attendus << accounts::MessageSyntaxeFormule();
    EXPECT_EQ(messages, attendus);
}

const QString kIndices4 = QStringLiteral("Les indices placés sur cette ligne doivent @ être compris entre 1 et 4");

INSTANTIATE_TEST_SUITE_P(Langage, Formules,
    ::testing::Values(CasFormule { "somme", 5, "#1+#2", true, "#1+#2", {} },
        CasFormule { "indice_hors_portee", 5, "#5", false, "#5", { kIndices4 }, true },
        CasFormule { "constante_a_virgule", 2, "#1*0,196", true, "#1*0,196", {} },
        CasFormule { "ligne_2_seulement_la_1", 2, "#2", false, "#2",
            { QStringLiteral("Les indices de lignes ne peuvent être égal qu'à la ligne #01.") }, true },
        CasFormule { "premiere_ligne_constante", 1, "100", true, "100", {} },
        CasFormule { "premiere_ligne_sans_indice", 1, "#1", false, "#1",
            { QStringLiteral("Aucun indice de lignes ne peut être placé sur cette ligne.") }, true },
        CasFormule { "indices_a_deux_chiffres", 20, "#12+#3", true, "#12+#3", {} },
        CasFormule { "indice_a_trois_chiffres", 99, "#123", false, "#123", {}, true },
        CasFormule { "produit_implicite_nombre_ligne", 5, "3#1", true, "3*#1", {} },
        CasFormule { "produit_implicite_nombre_tva", 5, "2T(#1)", true, "2*TVA(#1)", {} },
        CasFormule { "produit_implicite_groupe_tva", 5, "(#1)T(#2)", true, "(#1)*TVA(#2)", {} },
        CasFormule { "produit_implicite_ligne_groupe", 5, "#1(#2+#3)", true, "#1*(#2+#3)", {} },
        CasFormule { "produit_implicite_apres_tva", 5, "TVA(#1)#2", true, "TVA(#1)*#2", {} },
        CasFormule { "ligne_suivie_de_tva", 5, "#1TVA(#2)", false, "#1TVA(#2)", {}, true },
        CasFormule { "tva_sans_fermante", 5, "TVA(#1", true, "TVA(#1)", {} },
        CasFormule { "tva_d_une_constante", 5, "TVA(100)", false, "TVA(100)", {}, true },
        CasFormule { "tva_d_un_produit", 5, "TVA(#1*2)", false, "TVA(#1*2)", {}, true },
        CasFormule { "tva_d_un_groupe", 5, "TVA((#1))", false, "TVA((#1))", {}, true },
        CasFormule { "separateur_en_tete", 5, ".5", true, "0.5", {} },
        CasFormule { "groupe_sans_fermante", 5, "(#1+#2", true, "(#1+#2)", {} },
        CasFormule { "signe_en_tete", 5, "-#1", true, "-#1", {} },
        CasFormule { "deux_operateurs_signe", 5, "#1+-#2", true, "#1+-#2", {} },
        CasFormule { "trois_operateurs", 5, "#1+++#2", false, "#1+++#2", {}, true },
        CasFormule { "deux_operateurs_en_tete", 5, "+-#1", false, "+-#1", {}, true },
        CasFormule { "operateur_final", 5, "3+", false, "3+", {}, true },
        CasFormule { "lettre", 5, "12A", false, "12A", {}, true },
        CasFormule { "parentheses_vides", 5, "()", false, "()", {}, true },
        CasFormule { "solde", 5, "SOLDE", true, "SOLDE", {} },
        CasFormule { "solde_premiere_ligne", 1, "SOLDE", false, "SOLDE",
            { QStringLiteral("!#La formule 'SOLDE' ne doit pas se trouver sur la première ligne.") } },
        CasFormule { "solde_avec_complement", 5, "SOLDE+1", false, "SOLDE+1",
            { QStringLiteral("!#Le mot 'SOLDE' doit être saisi sans complément.") } },
        CasFormule { "quatre_groupes_tva_31_caracteres", 5, "TVA(#1)+TVA(#2)+TVA(#3)+TVA(#4)", true,
            "TVA(#1)+TVA(#2)+TVA(#3)+TVA(#4)", {} },
        CasFormule { "trop_longue_coupee_et_refusee", 9, "#1+#2+#3+#4+#5+#6+#7+#8+#1+#2+#3", false,
            "#1+#2+#3+#4+#5+#6+#7+#8+#1+#2+", { QStringLiteral("!#Formule trop longue.") } },
        // Cut at 30 characters the text still reads, but as another amount: refused all the same.
        CasFormule { "trop_longue_valide_une_fois_coupee", 9, "#1+#2+#3+#4+#5+#6+#7+#8+#1+1000", false,
            "#1+#2+#3+#4+#5+#6+#7+#8+#1+100", { QStringLiteral("!#Formule trop longue.") } },
        CasFormule { "constante_trop_grande", 5, "#1*9999999999999", false, "#1*9999999999999",
            { QStringLiteral("!#Les valeurs numériques ne peuvent pas être supérieures à 999999999999") },
            true },
        CasFormule { "vide", 5, "", true, "", {} }, CasFormule { "blancs", 5, "   ", true, "", {} }),
    [](const ::testing::TestParamInfo<CasFormule>& info) { return std::string(info.param.nom); });

TEST(ReglagesFormules, LeMaximumEstUnReglageCiteParLeMessage)
{
    accounts::reinitialiseReglagesFormules();
    accounts::reglagesFormules().ValeurNumeriqueMax = 1000;
    // Half a unit above the lowered maximum, written with a decimal comma, is enough to be
    // refused.
    QString formule = QStringLiteral("1000,5");
    QStringList messages;
    EXPECT_FALSE(accounts::VerifieFormule(formule, 3, messages));
    // Stops the test here when there is no message, since first() must not be called on an empty
    // list.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first(), QStringLiteral("!#Les valeurs numériques ne peuvent pas être supérieures à 1000"));
    // The bound itself is allowed: 1000 passes when the maximum is 1000.
    formule = QStringLiteral("1000");
    messages.clear();
    EXPECT_TRUE(accounts::VerifieFormule(formule, 3, messages));
    // Puts the shared maximum back for whatever test runs next in the same process.
    accounts::reinitialiseReglagesFormules();
}

TEST(ElementsFormule, UneFormuleStockeeSeDecoupeEnSesElements)
{
    using E = ElementFormule;
    // TVA( is a single element that includes its parenthesis, while its closing one is the same
    // kind as that of an ordinary group. Only line elements carry a number, for example 12 for
    // #12. The expected list is wrapped in parentheses because the macro would otherwise split it
    // at its commas.
    EXPECT_EQ(accounts::DecoupeFormule(QStringLiteral("2*TVA(#1+#12)-(0,5/#3)")),
        (QList<E> { { E::Nombre, "2" }, { E::Operateur, "*" }, { E::DebutTva, "TVA(" }, { E::Ligne, "#1", 1 },
            { E::Operateur, "+" }, { E::Ligne, "#12", 12 }, { E::Fermante, ")" }, { E::Operateur, "-" },
            { E::Ouvrante, "(" }, { E::Nombre, "0,5" }, { E::Operateur, "/" }, { E::Ligne, "#3", 3 },
            { E::Fermante, ")" } }));
    EXPECT_EQ(accounts::DecoupeFormule(QStringLiteral(" SOLDE ")), (QList<E> { { E::Solde, "SOLDE" } }));
    // Each line is listed once, in order of first appearance: 2, 1, 2 gives 2, 1.
    EXPECT_EQ(accounts::LignesReferencees(QStringLiteral("#2+TVA(#1+#2)")), (QList<int> { 2, 1 }));
}

} // namespace
