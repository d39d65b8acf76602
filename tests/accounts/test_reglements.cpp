// The lines of payment terms: the record's rules, the checks before writing, the grid's rules.

#include "accounts/reglements.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Exercises the rules of payment term lines at three levels: the whole set before it is written,
// one record line whose values adjust each other, and the grid row whose cells open or close by
// type. The helper here builds a record line with mode C; the table cases pass such lines to
// ControleLignesReglement and compare the text it returns. The later tests change one line or row
// in steps, so an expectation can rest on what the calls before it left behind, and their order
// matters.
LigneReglement ligne(double pour, const char* type, int nj = 0, bool moisEntier = false, int jour = 0)
{
    LigneReglement l;
    // The percentage is narrowed to float, which cannot hold 33.33 exactly. The total check
    // therefore has to accept 33.33 + 33.33 + 33.34 as 100 and still refuse 99.99.
    l.pour = float(pour);
    l.typeP = QString::fromLatin1(type);
    l.modeP = QStringLiteral("C");
    l.nj = nj;
    l.moisEntier = moisEntier;
    l.jour = jour;
    return l;
}

struct CasControle
{
    const char* nom;
    LignesDeReglement lignes;
    // Empty when the lines are accepted; otherwise the whole message, compared exactly, with its @
    // marks.
    const char* refus;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasControle; without it a failure would print the raw bytes of the case.
void PrintTo(const CasControle& c, std::ostream* os)
{
    *os << c.nom;
}

// The cases go in pairs around a limit: 3 x 33.33 makes 99.99 and is refused, while a last line of
// 33.34 reaches 100; in whole months 45 days are refused and 60 pass. Zero days are refused for
// type N but accepted for type C.
const CasControle kControles[] = {
    { "TrenteSoixanteDix", { ligne(30, "C"), ligne(70, "N", 30) }, "" },
    { "TroisTiersArrondis", { ligne(33.33, "C"), ligne(33.33, "C"), ligne(33.33, "C") },
        "La somme des pourcentages doit être égale à 100 !" },
    { "TroisTiersComplets", { ligne(33.33, "C"), ligne(33.33, "C"), ligne(33.34, "C") }, "" },
    { "MoisEntierQuaranteCinqJours", { ligne(100, "N", 45, true) },
        "Pour un type de calcul en mois entier,@le nombre de jour doit être un multiple de 30,@ 30 par exemple." },
    { "MoisEntierSoixanteJours", { ligne(100, "N", 60, true) }, "" },
    { "NetSansJours", { ligne(100, "N", 0) }, "Pour un type de paiement non compant,@le nombre de jour doit être renseigné !" },
};

class ControleReglement : public ::testing::TestWithParam<CasControle>
{
};

TEST_P(ControleReglement, AvantEcriture)
{
    EXPECT_EQ(ControleLignesReglement(GetParam().lignes), QString::fromUtf8(GetParam().refus));
}

INSTANTIATE_TEST_SUITE_P(Cas, ControleReglement, ::testing::ValuesIn(kControles), vztest::NomLisible());

} // namespace

TEST(LigneDeReglement, LesValeursSAjustentEntreElles)
{
    LigneReglement l = ligne(40, "N", 30, true, 10);
    // A percentage of 0 empties the whole line, not just its share: type, days, flag and day all
    // go back to those of a new line.
    AppliquePour(l, 0);
    EXPECT_EQ(l, LigneReglement());

    l = ligne(50, "C");
    // The days drive the type: 30 days turn a C line into N, and going back to 0 days turns it
    // into C again.
    AppliqueNj(l, 30);
    EXPECT_EQ(l.typeP, QStringLiteral("N"));
    l.moisEntier = true;
    AppliqueNj(l, 0);
    EXPECT_EQ(l.typeP, QStringLiteral("C"));

    AppliqueTypeP(l, QStringLiteral("D"));
    EXPECT_TRUE(l.moisEntier);
    // Days and day are set directly, so that the change to C below has something to clear.
    l.nj = 30;
    l.jour = 5;
    AppliqueTypeP(l, QStringLiteral("C"));
    EXPECT_EQ(l.nj, 0);
    EXPECT_EQ(l.jour, 0);
    EXPECT_FALSE(l.moisEntier);
}

TEST(GrilleDeReglement, ChaqueTypeOuvreSesCellules)
{
    // In order: the default for me, the day, the number of days and the payment mode, as the
    // expectations below show.
    const DefautsReglement d { QStringLiteral("N"), 10, 30, QStringLiteral("T") };
    LigneGrilleReglement l;
    l.pour = 50;
    l.mp = QStringLiteral("T");
    PrepareLigne(l, QStringLiteral("C"), d);
    EXPECT_EQ(l.mp, QStringLiteral("T")); // not a cash means: the default (itself a traite here)
    EXPECT_EQ(l.me, QStringLiteral("N"));
    EXPECT_FALSE(l.njOuvert);
    EXPECT_FALSE(l.jourOuvert);
    EXPECT_EQ(l.formatMP, ModesComptant + QStringLiteral(";#F"));

    l = LigneGrilleReglement();
    l.pour = 50;
    l.mp = QStringLiteral("V");
    // V is kept although the default is T: the default replaces only a mode that type C does not
    // accept.
    PrepareLigne(l, QStringLiteral("C"), d);
    EXPECT_EQ(l.mp, QStringLiteral("V"));

    l = LigneGrilleReglement();
    l.pour = 50;
    // Type N fills the empty days with the default 30, but the default day 10 is not taken because
    // that cell stays closed.
    PrepareLigne(l, QStringLiteral("N"), d);
    EXPECT_EQ(l.nj, 30);
    EXPECT_EQ(l.jour, 0);
    EXPECT_FALSE(l.jourOuvert);
    EXPECT_EQ(l.me, QStringLiteral("N"));

    l = LigneGrilleReglement();
    l.pour = 50;
    // Type F leaves the days at 0 even though a default of 30 exists.
    PrepareLigne(l, QStringLiteral("F"), d);
    EXPECT_EQ(l.nj, 0);
    EXPECT_EQ(l.formatNJ, QStringLiteral("3.0;>0;B"));

    l = LigneGrilleReglement();
    l.pour = 50;
    PrepareLigne(l, QStringLiteral("M"), d);
    EXPECT_EQ(l.jour, 10);
    EXPECT_TRUE(l.jourOuvert);

    // The same row goes on from type M. With me at O the days are brought to a multiple of 30, and
    // never to 0 here: 45 becomes 30, and so does 20.
    l.me = QStringLiteral("O");
    l.nj = 45;
    PrepareLigne(l, QStringLiteral("L"), d);
    EXPECT_EQ(l.nj, 30);
    l.nj = 20;
    PrepareLigne(l, QStringLiteral("L"), d);
    EXPECT_EQ(l.nj, 30);

    // A percentage of 0 closes the type and mode cells and clears the mode and the 30 days left by
    // the previous step.
    l.pour = 0;
    PrepareLigne(l, QString(), d);
    EXPECT_FALSE(l.tOuvert);
    EXPECT_FALSE(l.mpOuvert);
    EXPECT_TRUE(l.mp.isEmpty());
    EXPECT_EQ(l.nj, 0);
}

TEST(GrilleDeReglement, LesCellulesQuitteesSontControlees)
{
    EXPECT_EQ(ControleNombreJours(45, QStringLiteral("O"), QStringLiteral("N")),
        QStringLiteral("!#Vous avez défini un mode de calcul en mois entier.@Le nombre de jours saisis doit être un multiple de "
                       "30.@(Par exemple : 30, 60, 90...)"));
    // An empty result means the value is accepted. Zero days pass for type F but not for N, whose
    // message names the type.
    EXPECT_TRUE(ControleNombreJours(0, QStringLiteral("N"), QStringLiteral("F")).isEmpty());
    EXPECT_TRUE(ControleNombreJours(0, QStringLiteral("N"), QStringLiteral("N")).contains(QStringLiteral("(N)")));
    EXPECT_TRUE(ControleJourDuMois(0, QStringLiteral("L")).contains(QStringLiteral("'Net Le'")));
    EXPECT_TRUE(ControleJourDuMois(0, QStringLiteral("M")).contains(QStringLiteral("'Fin de mois le'")));
    EXPECT_TRUE(ControleJourDuMois(0, QStringLiteral("N")).isEmpty());
    // The proposal is what remains to reach 100: 60 already given leaves 40, and 100 leaves 0.
    EXPECT_EQ(PourcentagePropose(60), 40);
    EXPECT_EQ(PourcentagePropose(100), 0);
}
