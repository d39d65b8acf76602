// The distribution window's rules without the window: loading from the stored rows or from a
// key, the cell rules, the remainder and the check before the write.

#include "analytic/repartition.h"

#include <gtest/gtest.h>

using namespace analytic;

namespace {

// Exercises the distribution rules in memory, without a database or a window. A Repartition is
// built for a signed amount, loaded by charge from stored rows or a key, changed cell by cell, and
// judged by controle before a write. Changes answer with an empty string when accepted and a
// message when refused. The tests compare the lines as post, percentage and amount, so an amount
// that no longer matches its percentage shows up at once.
QStringList vue(const Repartition& r)
{
    QStringList v;
    for (const LigneRepartition& l : r.lignes())
        v << QStringLiteral("%1:%2:%3").arg(l.Poste).arg(l.Pourcent, 0, 'f', 2).arg(l.Montant, 0, 'f', 2);
    return v;
}

TEST(Repartition, ChargementDepuisLaTableOuLaCle)
{
    const struct
    {
        const char* nom;
        double montant;
        // Decides who bears a difference. For stored rows of 50 and 150 on an amount of 250, true
        // raises the last line to 200 and leaves 0; false keeps 150 and leaves 50 to distribute.
        bool anaCent;
        // Stored rows keep their amounts, and the percentages are worked out again from the
        // current amount: 50 is 25 % of 200 but 20 % of 250.
        QList<LigneAna> stockees;
        QList<session::PosteRepartition> cle;
        QStringList attendu;
        // The amount less what the lines hold: 200 - 120 = 80 for a key of 60 %.
        double reste;
    } cas[] = {
        { "clé 60 % avec ANA100: la dernière ligne prend la différence", 200, true, {},
            { { QStringLiteral("A"), 60 } }, { QStringLiteral("A:100.00:200.00") }, 0 },
        { "clé 60 % sans ANA100: le reste s'affiche", 200, false, {}, { { QStringLiteral("A"), 60 } },
            { QStringLiteral("A:60.00:120.00") }, 80 },
        { "les lignes stockées passent avant la clé", 200, false,
            { { 1, QStringLiteral("B"), 50, 1, 1 }, { 2, QStringLiteral("C"), 150, 1, 1 } },
            { { QStringLiteral("A"), 60 } },
            { QStringLiteral("B:25.00:50.00"), QStringLiteral("C:75.00:150.00") }, 0 },
        { "montant de l'écriture changé, ANA100: la différence sur la dernière", 250, true,
            { { 1, QStringLiteral("B"), 50, 1, 1 }, { 2, QStringLiteral("C"), 150, 1, 1 } }, {},
            { QStringLiteral("B:20.00:50.00"), QStringLiteral("C:80.00:200.00") }, 0 },
        { "montant de l'écriture changé sans ANA100: le reste", 250, false,
            { { 1, QStringLiteral("B"), 50, 1, 1 }, { 2, QStringLiteral("C"), 150, 1, 1 } }, {},
            { QStringLiteral("B:20.00:50.00"), QStringLiteral("C:60.00:150.00") }, 50 },
        { "une ligne d'un ancien écrivain (Signe -1) se lit signée", -200, false,
            { { 1, QStringLiteral("B"), 200, 1, -1 } }, {}, { QStringLiteral("B:100.00:-200.00") }, 0 },
    };
    for (const auto& c : cas) {
        Repartition r(c.montant, 2, c.anaCent);
        r.charge(c.stockees, c.cle);
        EXPECT_EQ(vue(r), c.attendu) << c.nom;
        EXPECT_EQ(r.reste(), c.reste) << c.nom;
        EXPECT_EQ(r.depuisLaTable(), !c.stockees.isEmpty()) << c.nom;
    }
}

TEST(Repartition, ReglesDesCellules)
{
    Repartition r(200, 2, false);
    r.charge({}, { { QStringLiteral("A"), 60 } });
    // A post typed twice is refused; a new post goes on a new line.
    EXPECT_EQ(
        r.changePoste(1, QStringLiteral("a")), QStringLiteral("!# Ce poste analytique est déjà utilisé."));
    // The comparison of posts ignores case, and the refused post leaves no empty line behind. An
    // index equal to the number of lines is what adds a line, as the next call does.
    EXPECT_EQ(r.lignes().size(), 1);
    EXPECT_EQ(r.changePoste(1, QStringLiteral("b")), QString());
    // Entering the % of a line with 0 % gives it the remainder.
    r.solde(1);
    EXPECT_EQ(vue(r), (QStringList { QStringLiteral("A:60.00:120.00"), QStringLiteral("B:40.00:80.00") }));
    EXPECT_EQ(r.reste(), 0);
    // A's amount follows its percentage and becomes 100, while B keeps 80: a change on one line
    // does not rebalance the others, so the total falls to 180.
    r.changePourcent(0, 50);
    EXPECT_EQ(r.montantReparti(), 180);
    EXPECT_EQ(r.pourcentReparti(), 90);
    EXPECT_EQ(r.changeMontant(1, -5), QStringLiteral("!#Le montant doit être positif."));
    EXPECT_EQ(r.changeMontant(1, 90.004), QString());
    EXPECT_EQ(vue(r).at(1), QStringLiteral("B:45.00:90.00"));
    // With nothing left the remainder is 0.
    r.solde(1);
    EXPECT_EQ(vue(r).at(1), QStringLiteral("B:50.00:100.00"));
    r.changeMontant(0, 150);
    r.solde(1);
    EXPECT_EQ(vue(r).at(1), QStringLiteral("B:25.00:50.00"));
    // An amount above the entry line is accepted in the cell. B then gets 0 and not 200 - 250 =
    // -50, which would break the sign rule.
    r.changeMontant(0, 250);
    r.solde(1);
    EXPECT_EQ(vue(r).at(1), QStringLiteral("B:0.00:0.00"));
    // An emptied post deletes its line and lowers the total.
    EXPECT_EQ(r.changePoste(0, QString()), QString());
    EXPECT_EQ(vue(r), QStringList { QStringLiteral("B:0.00:0.00") });
    EXPECT_EQ(r.montantReparti(), 0);
    // Ten lines at most.
    for (int i = 1; i < MaxLignesRepartition; ++i)
        EXPECT_EQ(r.changePoste(i, QStringLiteral("P%1").arg(i)), QString());
    EXPECT_FALSE(r.changePoste(MaxLignesRepartition, QStringLiteral("Z")).isEmpty());
    EXPECT_EQ(r.lignes().size(), MaxLignesRepartition);
}

TEST(Repartition, UneLigneNegativeNAccepteQueDesMontantsNegatifs)
{
    Repartition r(-200, 2, false);
    r.charge({}, { { QStringLiteral("A"), 60 } });
    EXPECT_EQ(vue(r), QStringList { QStringLiteral("A:60.00:-120.00") });
    // The sign rule follows the amount of the entry line, so here a positive amount is the one
    // refused.
    EXPECT_EQ(r.changeMontant(0, 50), QStringLiteral("!#Le montant doit être négatif."));
    EXPECT_EQ(r.changeMontant(0, -50), QString());
    r.changePoste(1, QStringLiteral("B"));
    // The remainder keeps the sign: -200 - (-50) = -150, which is 75 %.
    r.solde(1);
    EXPECT_EQ(vue(r).at(1), QStringLiteral("B:75.00:-150.00"));
}

TEST(Repartition, ControleAvantEcriture)
{
    using C = Repartition::Controle;
    const struct
    {
        const char* nom;
        bool anaCent;
        QString defaut;
        double montantA;
        // When empty, A stays the only line, which leaves 80 for the check to deal with.
        QString posteB;
        double montantB;
        // A post without an amount is refused before the total is looked at: 120 out of 200 would
        // otherwise lead to the question. With ANA100 an excess is refused even if a default post
        // exists, as with 120 + 100 = 220.
        C::Issue issue;
        QString message; // its beginning
        // Given for the accepted cases; when empty the lines are not compared.
        QStringList lignes;
    } cas[] = {
        { "complète", false, {}, 120, QStringLiteral("B"), 80, C::Accepte, {},
            { QStringLiteral("A:60.00:120.00"), QStringLiteral("B:40.00:80.00") } },
        { "poste sans montant", false, {}, 120, QStringLiteral("B"), 0, C::Refuse,
            QStringLiteral(
                "!#Veuillez renseigner le montant de la répartition pour@le poste B(2 ième ligne)."),
            {} },
        { "90 % sans ANA100: la question", false, {}, 120, QStringLiteral("B"), 60, C::Question,
            QStringLiteral(
                "?#Le montant réparti 180 n'est pas@égal au montant de l'écriture 200@Confirmez-vous"),
            {} },
        { "ANA100 et poste par défaut: une ligne de 80 sur le poste divers", true, QStringLiteral("Z"), 120,
            {}, 0, C::Accepte, {}, { QStringLiteral("A:60.00:120.00"), QStringLiteral("Z:40.00:80.00") } },
        { "ANA100 sans poste par défaut: refusée", true, {}, 120, {}, 0, C::Refuse,
            QStringLiteral(
                "!#Vous n'avez pas saisi le poste analytique à utiliser@pour atteindre une répartition de "
                "100%.Veuillez saisir une répartition complète du montant comptable 200."),
            {} },
        { "ANA100 et trop réparti: refusée", true, QStringLiteral("Z"), 120, QStringLiteral("B"), 100,
            C::Refuse,
            QStringLiteral(
                "!#Le montant total réparti est différent du montant à répartir,@Modifiez votre saisie."),
            {} },
    };
    for (const auto& c : cas) {
        Repartition r(200, 2, c.anaCent);
        r.charge({}, { { QStringLiteral("A"), 60 } });
        // Needed for the ANA100 cases: loading the 60 % key there has already raised A to the full
        // 200, and this brings it back to 120 so that something is missing.
        r.changeMontant(0, c.montantA);
        if (!c.posteB.isEmpty()) {
            // The post comes first, because it creates the line that the amount is then set on.
            r.changePoste(1, c.posteB);
            r.changeMontant(1, c.montantB);
        }
        // The check can change the lines: with ANA100 and a default post Z it adds Z with the
        // missing 80. The lines must therefore be read after this call.
        const C controle = r.controle(c.defaut);
        EXPECT_EQ(controle.issue, c.issue) << c.nom;
        EXPECT_TRUE(controle.message.startsWith(c.message)) << c.nom << ' ' << qPrintable(controle.message);
        if (!c.lignes.isEmpty()) EXPECT_EQ(vue(r), c.lignes) << c.nom;
    }
}

} // namespace
