// The standard chart of accounts: reading PCG.TXT, the labels of a number and the tree.

#include "accounts/pcg.h"
#include "platform/codepage/codepage.h"
#include "tests/support/fichiers.h"
#include "tests/support/texte.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Each test writes a small chart to a temporary folder, one number!label entry per line, and reads
// it back through LitPcg, GetLibPCG or EntreesArbrePcg. The path is passed to each lookup, so the
// chart shipped with the program plays no part here.
class PlanComptableGeneral : public ::testing::Test
{
protected:
    QString fichier(const QString& texte)
    {
        // The name is fixed, so a second call in the same test replaces the first chart.
        const QString chemin = dir.filePath(QStringLiteral("PCG.TXT"));
        // The chart is read as Windows-1252, so accented labels must be written in that encoding
        // to come back intact.
        vztest::ecrit(chemin, codepage::toCp1252(texte));
        return chemin;
    }
    // One folder per test, removed with its content when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PlanComptableGeneral, LeLibelleEstCeluiDeLaPlusLongueRacineQuelQueSoitLOrdre)
{
    // Ascending order: the class comes first, yet 401100 takes the label of 4011.
    const QString chemin = fichier(QStringLiteral("4!Comptes de tiers\r\n40!Fournisseurs et comptes ratt.\r\n"
                                                  "401!Fournisseurs\\Fournisseurs et comptes rattachés\r\n"
                                                  "4011!Fournisseurs - Achats\r\n"));
    EXPECT_EQ(GetLibPCG(QStringLiteral("401100"), false, chemin).court, QStringLiteral("Fournisseurs - Achats"));
    // Blanks around the number are ignored. 401000 starts with 4, 40 and 401 but not with 4011, so
    // 401 wins; its backslash separates the short label from the long one.
    const LibellesPcg l = GetLibPCG(QStringLiteral(" 401000 "), false, chemin);
    EXPECT_EQ(l.court, QStringLiteral("Fournisseurs"));
    EXPECT_EQ(l.long_, QStringLiteral("Fournisseurs et comptes rattachés"));
    // Without a backslash the single label serves as both the short and the long one.
    EXPECT_EQ(GetLibPCG(QStringLiteral("4011"), false, chemin).long_, QStringLiteral("Fournisseurs - Achats"));
    EXPECT_TRUE(GetLibPCG(QStringLiteral("512000"), false, chemin).court.isEmpty());
    EXPECT_TRUE(GetLibPCG(QStringLiteral("   "), false, chemin).court.isEmpty());
}

TEST_F(PlanComptableGeneral, UneEntreeMarqueeNeDonneSesLibellesQueSurDemande)
{
    const QString chemin = fichier(QStringLiteral("6!Charges\r\n607!Achats de marchandises~1\r\n"));
    // The marked entry 607 is still the longest root, so the result is empty and does not fall
    // back on the label of 6.
    EXPECT_TRUE(GetLibPCG(QStringLiteral("607000"), false, chemin).court.isEmpty());
    EXPECT_EQ(GetLibPCG(QStringLiteral("607000"), true, chemin).court, QStringLiteral("Achats de marchandises"));
}

TEST_F(PlanComptableGeneral, LesLibellesSontCoupesEtLaLectureSArreteALaPremiereLigneSansPointDExclamation)
{
    const QString long_ = QString(100, u'x');
    // The labels of 40 and 100 characters are longer than both limits. The line fin has no
    // exclamation mark and ends the reading, so 8 and 9 are never seen.
    const QString chemin = fichier(QStringLiteral("7!") + QString(40, u'v') + u'\\' + long_
        + QStringLiteral("\r\nfin\r\n8!Comptes spéciaux\r\n9!Sans saut de ligne"));
    const QList<LignePcg> lignes = LitPcg(chemin);
    ASSERT_EQ(lignes.size(), 1);
    const LibellesPcg l = GetLibPCG(QStringLiteral("7"), false, chemin);
    EXPECT_EQ(l.court.size(), LongueurLibelleCourt);
    EXPECT_EQ(l.long_.size(), LongueurLibelleLong);
    EXPECT_TRUE(GetLibPCG(QStringLiteral("8"), false, chemin).court.isEmpty());
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(LitPcg(dir.filePath(QStringLiteral("absent.txt"))).isEmpty());
}

TEST_F(PlanComptableGeneral, LArbreMontreLesEntreesDeLaDerniereLigneALaPremiere)
{
    // The file runs from 41 down to 4 and the tree turns it round: 4, 40, 401, 41.
    const QList<EntreePcg> e = EntreesArbrePcg(LitPcg(fichier(QStringLiteral("41!Clients\r\n401!Fournisseurs\r\n40!Fournisseurs et comptes ratt.\r\n4!Comptes de tiers\r\n"))));
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].texte, QStringLiteral("4 Comptes de tiers"));
    EXPECT_TRUE(e[0].sousEntrees);
    // The level is the number of digits, 3 for 401; the next entry, 41, does not start with 401,
    // so it has no children.
    EXPECT_EQ(e[2].niveau, 3);
    EXPECT_FALSE(e[2].sousEntrees);
    EXPECT_FALSE(e[3].sousEntrees);
    EXPECT_EQ(NumeroEntreePcg(e[2].texte), QStringLiteral("401"));
}

TEST(PlanComptableLivre, ChaqueEntreeSuitSaRacineMereDansLArbre)
{
    const QString chemin = QStringLiteral(VZ_DOSSIER_SOURCES "/resources/PCG.TXT");
    const QList<LignePcg> lignes = LitPcg(chemin);
    ASSERT_GT(lignes.size(), 400);
    QStringList vus;
    for (const EntreePcg& e : EntreesArbrePcg(lignes)) {
        const QString numero = NumeroEntreePcg(e.texte);
        if (numero.size() > 1) {
            bool mere = false;
            // A parent is a strictly shorter root met earlier, so a repeated number cannot count
            // as its own parent.
            for (const QString& v : vus) mere = mere || (numero.startsWith(v) && v.size() < numero.size());
            EXPECT_TRUE(mere) << numero.toStdString();
        }
        // Added after the check, so that vus only holds entries placed higher in the tree.
        vus << numero;
    }
    for (const char* classe : { "1", "2", "3", "4", "5", "6", "7", "8" })
        EXPECT_TRUE(vus.contains(QLatin1String(classe))) << classe;
    EXPECT_EQ(GetLibPCG(QStringLiteral("401100"), false, chemin).court, QStringLiteral("Fournisseurs - Achats"));
    EXPECT_EQ(GetLibPCG(QStringLiteral("445710"), false, chemin).court, QStringLiteral("TVA collectée"));
    EXPECT_EQ(GetLibPCG(QStringLiteral("512000"), false, chemin).court, QStringLiteral("Banques"));
}
