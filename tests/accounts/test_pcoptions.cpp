// The batch change of account options as logic: the three states of a box, the confirmation
// only when something is to change (an option or a distribution key), the account criterion as
// an SQL condition, and the run over the selected accounts (one held elsewhere is skipped).

#include "accounts/pcoptions.h"
#include "server/serveur.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// The text of a box announces its present state and what one or two more clicks would give, so it
// has to follow the same cycle as EtatSuivant.
TEST(EtatsOption, TroisClicsRamenentLaCaseAInchangee)
{
    EtatOption e = EtatOption::Inchangee;
    QStringList textes;
    // Starting from unchanged, the clicks give no, yes, then unchanged again; the text is taken
    // after each one.
    for (int i = 0; i < 3; ++i) {
        e = EtatSuivant(e);
        textes << TexteEtatOption(QStringLiteral("Lettrable"), e);
    }
    EXPECT_EQ(e, EtatOption::Inchangee);
    EXPECT_EQ(textes,
        QStringList({ "Option Lettrable Non, un click =Oui, deux click = inchangée",
            "Option Lettrable Oui, un click =Inchangée, deux click = non",
            "Option Lettrable Inchangée, un click =Non, deux click = Oui" }));
}

// A criterion as typed, the SQL condition expected from it, and whether it must be refused.
struct CasCritere
{
    const char* nom;
    const char* critere;
    const char* condition;
    bool refuse;
};

void PrintTo(const CasCritere& c, std::ostream* os)
{
    *os << c.nom;
}

class CritereTest : public ::testing::TestWithParam<CasCritere>
{
};

TEST_P(CritereTest, LeCritereDeComptesDevientUneCondition)
{
    const CasCritere& c = GetParam();
    QString erreur;
    EXPECT_EQ(
        ConditionCritereComptes(QString::fromLatin1(c.critere), &erreur), QString::fromLatin1(c.condition));
    // An empty condition has two meanings: all accounts for Tout or a blank, or a refused
    // criterion. Only the error text tells them apart, so a caller must look at it before using
    // the condition.
    EXPECT_EQ(!erreur.isEmpty(), c.refuse) << erreur.toStdString();
}

// 401* gives a LIKE, 401-411 two inclusive bounds, 6> a lower bound only. Ranges and lists are put
// in parentheses so that they stay whole next to other conditions. A star in the middle, an
// apostrophe or a range running backwards, such as 6-4, is refused.
INSTANTIATE_TEST_SUITE_P(Cas, CritereTest,
    ::testing::Values(CasCritere { "Tout", "Tout", "", false }, CasCritere { "Vide", " ", "", false },
        CasCritere { "Racine", "401*", "PlanCp.Compte LIKE '401*'", false },
        CasCritere { "Compte", "512000", "PlanCp.Compte = '512000'", false },
        CasCritere { "Intervalle", "401-411", "(PlanCp.Compte >= '401' AND PlanCp.Compte <= '411')", false },
        CasCritere { "APartirDe", "6>", "PlanCp.Compte >= '6'", false },
        CasCritere {
            "Liste", "401*,512000", "(PlanCp.Compte LIKE '401*' OR PlanCp.Compte = '512000')", false },
        CasCritere { "EtoileAuMilieu", "4*1", "", true }, CasCritere { "Apostrophe", "4'1", "", true },
        CasCritere { "IntervalleInverse", "6-4", "", true }),
    [](const ::testing::TestParamInfo<CasCritere>& i) { return std::string(i.param.nom); });

// Three accounts are in the chart, two starting with 4 and one with 6, so a criterion such as 4*
// has both accounts to take and one to leave.
class ModificationOptionsTest : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        for (const char* c : { "401000", "411000", "601000" })
            execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('%1', 'x', 'x')")
                        .arg(QLatin1String(c)));
    }
    void TearDown() override
    {
        SocieteComptes::TearDown();
    }
    // Lists the accounts whose FLCLET flag is set, which is how the tests see the effect of
    // etats[1].
    QStringList lettrables()
    {
        return textes(QStringLiteral("SELECT Compte FROM PlanCP WHERE FLCLET <> 0 ORDER BY Compte"));
    }
};

TEST_F(ModificationOptionsTest, SansRienAModifierAucuneConfirmationNEstDemandee)
{
    // A new object has every option unchanged and no distribution key, so there is nothing to
    // confirm.
    ModificationOptions m;
    EXPECT_FALSE(m.TestOk());
    EXPECT_EQ(textesBoites(),
        QStringList({ "Aucune option n'est à modifier.\nIndiquez les nouveaux états des options." }));

    ecran->vide();
    // Keys that are empty or made of blanks count as no key at all.
    m.repartition = { { QString(), 0 }, { QStringLiteral("  "), 0 } };
    EXPECT_FALSE(m.TestOk()) << "an empty distribution key changes nothing";

    // Either change is enough by itself to bring up the confirmation: one option set to no, or one
    // named distribution key.
    for (const auto& prepare : std::initializer_list<std::function<void(ModificationOptions&)>> {
             [](ModificationOptions& o) { o.etats[1] = EtatOption::Non; },
             [](ModificationOptions& o) {
                 o.repartition = { { QStringLiteral("A"), 100 } };
             } }) {
        ModificationOptions o;
        prepare(o);
        ecran->vide();
        // The answer is queued after the screen is cleared and before TestOk asks its question.
        ecran->reponds(QStringLiteral("Oui"));
        EXPECT_TRUE(o.TestOk());
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Modification"));
        EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral("Confirmez-vous votre choix ?")));
    }
}

TEST_F(ModificationOptionsTest, LesComptesChoisisPrennentLOptionEtUnCompteTenuAilleursEstLaisse)
{
    // The key 14= followed by the account is held by the other workstation during the whole run.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("14=411000"), QStringLiteral("14=411000")).isEmpty());
    ModificationOptions m;
    m.etats[1] = EtatOption::Oui;
    // 4* selects 401000 and 411000, but the result counts only the accounts changed: 411000 is
    // held elsewhere, which leaves 1. The run goes on past it and the closing message gives the
    // same count.
    EXPECT_EQ(m.Traitement(QStringLiteral("4*")), 1);
    EXPECT_EQ(lettrables(), QStringList({ "401000" }));
    EXPECT_EQ(textesBoites(),
        QStringList(
            { "Le compte 411000 est indisponible. Il faut le libérer afin que le traitement s'effectue.",
                "Mise à jour terminée.\nUn compte" }));
}

TEST_F(ModificationOptionsTest, DesCriteresSansCompteNeChangentRien)
{
    ModificationOptions m;
    m.etats[1] = EtatOption::Oui;
    // No account starts with 7: the run returns 0 with one message and no closing count.
    EXPECT_EQ(m.Traitement(QStringLiteral("7*")), 0);
    EXPECT_EQ(textesBoites(), QStringList({ "Aucune donnée correspondant aux critères saisis." }));
    EXPECT_TRUE(lettrables().isEmpty());
}

} // namespace
