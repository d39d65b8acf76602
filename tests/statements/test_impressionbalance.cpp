// A general balance printed from the standard model the build ships ("EDBALG" 1, put into the
// company by the installation's routine) on the company of societe_balance.h: the pages drawn
// carry the title, one line per account, the root totals asked and the grand totals.

#include "installation/installation.h"
#include "print/etat.h"
#include "print/impression.h"
#include "session/editions.h"
#include "statements/balance.h"
#include "tests/print/impression_support.h"
#include "tests/statements/modeles_installes.h"
#include "tests/statements/societe_balance.h"

#include <gtest/gtest.h>

namespace {

// The balance window's run as logic: its criteria, its query and its verbs.
class ImpressionBalance : public statements::EditionCriteres
{
public:
    QString CodeEdition() const override { return statements::CodeBalance(criteres.fenetre); }
    QString TitreEdition() const override { return statements::TitreBalance(criteres.fenetre, criteres.typeEdition); }
    QString CreeRequete() override { return statements::RequeteBalance(criteres); }
    QString TitreCriteres() const override { return statements::CaptionBalance(criteres.fenetre, criteres.typeEdition); }
    QList<session::ElementParametrage> Parametrages() const override { return { { QStringLiteral(" 1. Standard"), 1 } }; }
    int ParametrageSelectionne() const override { return 0; }
    QString DateEdition() const override { return QStringLiteral("20/03/08"); }
    QString SortieChoisie() const override { return QStringLiteral("P"); }

    statements::CriteresBalance criteres;
    QList<int> recapitulatifs;
    QString collectif;

protected:
    void DebutEdition() override { verbes.Debut(recapitulatifs, collectif); }
    QList<QPair<QString, QString>> VariablesEdition() const override { return statements::VariablesBalance(criteres); }
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override { return verbes.Verbe(criteres, verbe, args); }
    statements::VerbesBalance verbes;
};

class ImpressionModele : public SocieteBalance
{
protected:
    void SetUp() override
    {
        SocieteBalance::SetUp();
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        modeles_installes::installe(donnees(), moteur, fabrique);
        b.criteres.du = QStringLiteral("01/03/08");
        b.criteres.au = QStringLiteral("31/03/08");
        b.FichierPDF = donnees() + QStringLiteral("/EdBalance.pdf");
    }
    void TearDown() override
    {
        modeles_installes::libere();
        SocieteBalance::TearDown();
    }
    QStringList textes() const { return fabrique.journal.textes(); }

    print::Etat& moteur = print::etatNeuf();
    print::test::FabriqueEnregistreuse fabrique;
    ImpressionBalance b;
};

TEST_F(ImpressionModele, LaBalanceGeneraleImprimeSesComptesEtSesTotaux)
{
    ASSERT_TRUE(b.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    const QStringList t = textes();
    EXPECT_TRUE(t.contains(QStringLiteral("BALANCE GENERALE"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Période du 01/03/08 au 31/03/08"))) << t.join(u'|').toStdString();
    for (const char* compte : { "101000", "401000", "411000", "622000", "999000" })
        EXPECT_TRUE(t.contains(QString::fromLatin1(compte))) << compte;
    // Debit and credit 320, balances 200 each side.
    const qsizetype total = t.indexOf(QStringLiteral("Total général"));
    ASSERT_GE(total, 0) << t.join(u'|').toStdString();
    EXPECT_EQ(t.mid(total + 1, 4), QStringList({ "320,00", "320,00", "200,00", "200,00" })) << t.join(u'|').toStdString();
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(ImpressionModele, LesTotauxDeRacinesSuiventLesCasesCochees)
{
    b.recapitulatifs = { 2 };
    ASSERT_TRUE(b.LanceEdition(QStringLiteral("P")));
    const QStringList t = textes();
    const qsizetype r40 = t.indexOf(QStringLiteral("Racine 40"));
    const qsizetype r41 = t.indexOf(QStringLiteral("Racine 41"));
    ASSERT_GE(r40, 0) << t.join(u'|').toStdString();
    ASSERT_GT(r41, r40);
    EXPECT_EQ(t.mid(r40 + 1, 4), QStringList({ "0,00", "80,00", "0,00", "80,00" }));
    EXPECT_EQ(t.mid(r41 + 1, 4), QStringList({ "150,00", "120,00", "30,00", "0,00" }));
    // The root's total comes after its last account and before the next root's first.
    EXPECT_LT(t.indexOf(QStringLiteral("401000")), r40);
    EXPECT_GT(t.indexOf(QStringLiteral("411000")), r40);
}

// The historic balance reads the closed year's tables: once March's vouchers are moved there, it
// prints them under its own title with the same totals.
TEST_F(ImpressionModele, LaBalanceHistoriqueImprimeLesTablesDeLAnneeClose)
{
    execute(QStringLiteral("INSERT INTO HEcrEnt SELECT * FROM EcrEnt"));
    execute(QStringLiteral("INSERT INTO HEcritures SELECT * FROM Ecritures"));
    execute(QStringLiteral("DELETE FROM Ecritures"));
    execute(QStringLiteral("DELETE FROM EcrEnt"));
    b.criteres.typeEdition = 1;
    ASSERT_TRUE(b.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    const QStringList t = textes();
    EXPECT_TRUE(t.contains(QStringLiteral("BALANCE HISTORIQUE"))) << t.join(u'|').toStdString();
    const qsizetype total = t.indexOf(QStringLiteral("Total général"));
    ASSERT_GE(total, 0) << t.join(u'|').toStdString();
    EXPECT_EQ(t.mid(total + 1, 4), QStringList({ "320,00", "320,00", "200,00", "200,00" })) << t.join(u'|').toStdString();
}

// A collective group of the customers' root: its accounts are printed under its header and
// followed by its own total, before the accounts after it; the grand total is unchanged.
TEST_F(ImpressionModele, LeGroupeCollectifImprimeSesComptesSousSonTotal)
{
    b.collectif = QStringLiteral("411");
    ASSERT_TRUE(b.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    const QStringList t = textes();
    const qsizetype entete = t.indexOf(QStringLiteral("Collectif"));
    const qsizetype total = t.indexOf(QStringLiteral("Total du collectif"));
    ASSERT_GE(entete, 0) << t.join(u'|').toStdString();
    ASSERT_GT(total, entete) << t.join(u'|').toStdString();
    // 411000: 120 and 120; 411100: the carry-forward's 30 on the debit.
    EXPECT_EQ(t.mid(total + 1, 4), QStringList({ "150,00", "120,00", "30,00", "0,00" })) << t.join(u'|').toStdString();
    EXPECT_GT(t.indexOf(QStringLiteral("411100")), entete);
    EXPECT_LT(t.indexOf(QStringLiteral("411100")), total);
    EXPECT_LT(t.indexOf(QStringLiteral("401000")), entete);
    EXPECT_GT(t.indexOf(QStringLiteral("445710")), total);
    const qsizetype general = t.indexOf(QStringLiteral("Total général"));
    ASSERT_GE(general, 0);
    EXPECT_EQ(t.mid(general + 1, 2), QStringList({ "320,00", "320,00" }));
}

} // namespace
