// The key arithmetic of FrmRepAnaPiece: the total and the remainder, the percentage proposed,
// "S&older;F3", the cell rules and the check before the key is kept.

#include "analytic/cleana.h"

#include <gtest/gtest.h>

using namespace analytic;

namespace {

CleAna cle(std::initializer_list<double> pourcents)
{
    QList<PaireCle> p;
    int i = 1;
    for (double v : pourcents)
        p.append({ QStringLiteral("P%1").arg(i++), v });
    CleAna c;
    c.charge(p);
    return c;
}

TEST(CleRepartition, ControleDuTotal)
{
    const struct
    {
        std::initializer_list<double> pourcents;
        CleAna::Controle::Issue issue;
        const char* message;
    } cas[] = {
        { { 60, 40 }, CleAna::Controle::Accepte, "" },
        { { 100 }, CleAna::Controle::Accepte, "" },
        { {}, CleAna::Controle::Accepte, "" },
        { { 60, 30 }, CleAna::Controle::Question,
            "?#La répartition analytique est différente de 100%.@(répartition de 90,00%).@Confirmez-vous votre saisie ?" },
        { { 60, 50.5 }, CleAna::Controle::Question,
            "?#La répartition analytique est différente de 100%.@(répartition de 110,50%).@Confirmez-vous votre saisie ?" },
        { { 60, 0 }, CleAna::Controle::Refuse,
            "i#Veuillez vérifier que chaque poste analytique@ait bien son pourcentage de répartition." },
    };
    for (const auto& c : cas) {
        CleAna k;
        QList<PaireCle> p;
        int i = 1;
        for (double v : c.pourcents)
            p.append({ QStringLiteral("P%1").arg(i++), v });
        k.charge(p);
        const CleAna::Controle r = k.controle();
        EXPECT_EQ(r.issue, c.issue) << c.message;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    }
}

TEST(CleRepartition, TotalResteEtProposition)
{
    CleAna c = cle({ 60, 30 });
    EXPECT_EQ(c.texteTotal(), QStringLiteral("90,00"));
    EXPECT_EQ(c.texteReste(), QStringLiteral("10,00"));
    // A new line: its post typed, its "%" cell proposes the remainder.
    EXPECT_EQ(c.changePoste(2, QStringLiteral("p3")), QString());
    EXPECT_EQ(c.ligne(2).Poste, QStringLiteral("P3"));
    EXPECT_DOUBLE_EQ(c.proposition(2), 10);
    // A line that has its percentage keeps it; a complete key proposes nothing.
    EXPECT_DOUBLE_EQ(c.proposition(0), 60);
    c.changePourcent(2, 10);
    EXPECT_DOUBLE_EQ(c.total(), 100);
    EXPECT_TRUE(c.complete(2, 2));
    EXPECT_FALSE(c.complete(1, 2)); // a line follows
}

TEST(CleRepartition, SolderDonneLeResteDansLesBornes)
{
    const struct
    {
        std::initializer_list<double> pourcents;
        int ligne;
        double attendu;
    } cas[] = {
        { { 50, 70 }, 0, 30 },
        { { 20, 110 }, 0, 0 }, // -10 is out of range
        { { 60, 30, 0 }, 2, 10 },
        { { 33.33, 33.33, 0 }, 2, 33.34 },
    };
    for (const auto& c : cas) {
        CleAna k = cle(c.pourcents);
        k.solde(c.ligne);
        EXPECT_DOUBLE_EQ(k.ligne(c.ligne).Pourcent, c.attendu) << c.ligne;
    }
}

TEST(CleRepartition, ReglesDesCellules)
{
    CleAna c = cle({ 20, 30, 50 });
    // Emptying the post of line 2 removes it: line 3 moves up.
    EXPECT_EQ(c.changePoste(1, QString()), QString());
    ASSERT_EQ(c.nombre(), 2);
    EXPECT_EQ(c.ligne(1), (PaireCle { QStringLiteral("P3"), 50 }));
    // A post typed twice is refused and the line keeps its post.
    EXPECT_EQ(c.changePoste(1, QStringLiteral("P1")), QStringLiteral("!# Ce poste analytique est déjà utilisé."));
    EXPECT_EQ(c.ligne(1).Poste, QStringLiteral("P3"));
    // No line beyond the tenth.
    CleAna dix = cle({ 10, 10, 10, 10, 10, 10, 10, 10, 10, 10 });
    EXPECT_FALSE(dix.changePoste(10, QStringLiteral("X")).isEmpty());
    EXPECT_FALSE(dix.insere(3));
    EXPECT_EQ(dix.nombre(), 10);
}

TEST(CleRepartition, LesPairesGardeesSontTasseesSurDix)
{
    CleAna c = cle({ 60, 40 });
    ASSERT_TRUE(c.insere(1));
    const QList<PaireCle> p = c.paires();
    ASSERT_EQ(p.size(), 10);
    EXPECT_EQ(p.at(0), (PaireCle { QStringLiteral("P1"), 60 }));
    EXPECT_EQ(p.at(1), (PaireCle { QStringLiteral("P2"), 40 }));
    EXPECT_EQ(p.at(2), PaireCle {});
    EXPECT_FALSE(CleVide(p));
    EXPECT_TRUE(CleVide(CleAna().paires()));
}

} // namespace
