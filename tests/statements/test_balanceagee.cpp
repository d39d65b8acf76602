// The aged balance: its age columns around the reference date, the column an entry goes to, its
// query, and the shipped model printed on the company's vouchers (a column per age, one line per
// account, the group and grand totals).

#include "core/msgboite.h"
#include "platform/vb/format.h"
#include "print/deroulement.h"
#include "print/impression.h"
#include "statements/balanceagee.h"
#include "statements/criteresedition.h"
#include "tests/statements/societe_editions.h"

#include <gtest/gtest.h>

namespace {

using statements::CalculeTranches;
using statements::Tranches;

// Texts of the column labels, ready to be joined and compared in one go.
QStringList libelles(const Tranches& t)
{
    QStringList l;
    for (const vb::Variant& v : t.libelles)
        l << vb::CStr(v);
    return l;
}

// A column without a start date gives an empty text instead of being skipped, so each date keeps
// the position of its label. That is why the expected lists open with a bar.
QStringList dates(const Tranches& t)
{
    QStringList l;
    for (const vb::Variant& v : t.dates)
        l << (v.isEmpty() ? QString() : vb::Format(v, QStringLiteral("dd/mm/yy")));
    return l;
}

// c is the index of the last column, so 4 describes five columns; the two texts hold one item per
// column, separated by bars.
struct CasTranches
{
    int c;
    const char* periode;
    const char* libelles;
    const char* dates;
};

// The reference column holds the reference date, and the others are laid out on both sides. For
// 17/03/08 with period "1" and c = 4, it starts on 01/03/08 and the next on 01/04/08; "Après"
// begins on 01/05/08. A fifth step adds a column after the reference, not before it. With c at 0
// or 1 there is no "Avant", and the reference comes first, without a start date.
TEST(BalanceAgee, LesColonnesSePlacentAutourDeLaReference)
{
    const CasTranches cas[] = {
        { 4, "1", "Avant|-30|Référence|30|Après", "|01/02/08|01/03/08|01/04/08|01/05/08" },
        { 5, "1", "Avant|-30|Référence|30|60|Après", "|01/02/08|01/03/08|01/04/08|01/05/08|01/06/08" },
        { 0, "1", "Référence", "" },
        { 1, "1", "Référence|Après", "|01/04/08" },
        { 2, "4", "Avant|Référence|Après", "|17/03/08|01/04/08" },
        { 4, "2", "Avant|-45|Référence|45|Après", "|01/02/08|17/03/08|01/05/08|15/06/08" },
        { 3, "5", "Avant|Référence|7|Après", "|17/03/08|24/03/08|31/03/08" },
    };
    for (const CasTranches& k : cas) {
        const Tranches t = CalculeTranches(k.c, vb::Variant(QStringLiteral("17/03/08")), QString::fromLatin1(k.periode));
        EXPECT_EQ(libelles(t).join(u'|'), QString::fromUtf8(k.libelles)) << k.c << " " << k.periode;
        EXPECT_EQ(dates(t).join(u'|'), QString::fromLatin1(k.dates)) << k.c << " " << k.periode;
    }
}

// An index of -1 means that no column was found, and the tables cannot be sized: the error is
// raised at once. UnModeleSansColonneEstArreteAvantDImprimer follows the same case through a whole
// run.
TEST(BalanceAgee, UnModeleSansColonneNePeutPasDimensionnerLesTables)
{
    EXPECT_THROW(CalculeTranches(-1, vb::Variant(QStringLiteral("17/03/08")), QStringLiteral("1")), vb::Erreur);
}

TEST(BalanceAgee, UneEcritureVaDansLaDerniereColonneCommenceeASaDate)
{
    // The starts are 1 February, 1 March, 1 April and 1 May 2008. A start date belongs to its own
    // column, so 29/02 falls in column 1 and 01/03 in column 2. Anything earlier goes to column 0,
    // and the last column has no end: 01/01/2009 is still in 4.
    const Tranches t = CalculeTranches(4, vb::Variant(QStringLiteral("17/03/08")), QStringLiteral("1"));
    const struct
    {
        int a, m, j;
        int colonne;
    } cas[] = { { 2008, 1, 31, 0 }, { 2008, 2, 1, 1 }, { 2008, 2, 29, 1 }, { 2008, 3, 1, 2 }, { 2008, 3, 31, 2 },
        { 2008, 4, 1, 3 }, { 2008, 5, 1, 4 }, { 2009, 1, 1, 4 } };
    for (const auto& k : cas)
        EXPECT_EQ(statements::ColonneTranche(t, vb::Variant(vb::DateSerial(k.a, k.m, k.j))), k.colonne)
            << k.j << "/" << k.m << "/" << k.a;
    // An entry without a date counts as the oldest.
    EXPECT_EQ(statements::ColonneTranche(t, vb::Variant()), 0);
}

TEST(BalanceAgee, LesComptesSeGroupentParLeursDeuxPremiersCaracteres)
{
    // Account length does not matter, but 421000 yields an empty group: two leading characters are
    // not enough, they must be ones the balance knows.
    EXPECT_EQ(statements::GroupeTiers(QStringLiteral("401000")), QStringLiteral("40"));
    EXPECT_EQ(statements::GroupeTiers(QStringLiteral("411000001")), QStringLiteral("41"));
    EXPECT_EQ(statements::GroupeTiers(QStringLiteral("421000")), QString());
}

// The window's run as logic: its criteria, its query, and its blocks printed at the copy's start.
class ImpressionAgee : public statements::EditionCriteres
{
public:
    QString CodeEdition() const override { return statements::EditionAgee; }
    QString TitreEdition() const override { return QStringLiteral("Balance âgée"); }
    QString CreeRequete() override { return statements::RequeteAgee(run.criteres); }
    QString TitreCriteres() const override { return QStringLiteral("Balance âgée sur écritures"); }
    // The number 1 is what ties the run to the model stored for this edition; the test that
    // replaces the model saves it under the same number.
    QList<session::ElementParametrage> Parametrages() const override { return { { QStringLiteral(" 1. Standard"), 1 } }; }
    int ParametrageSelectionne() const override { return 0; }
    QString DateEdition() const override { return QStringLiteral("20/03/08"); }
    QString SortieChoisie() const override { return QStringLiteral("P"); }
    QList<QPair<QString, QString>> VariablesEdition() const override { return statements::VariablesAgee(run.criteres); }
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override
    {
        // The blocks are printed when the copy begins, then the base class still gets the code, so
        // that the calls it answers for itself keep working.
        if (code == print::ExemplaireDebute) run.Imprime();
        return EditionCriteres::FROMQORIMPR(code, args);
    }
    // Holds the criteria that the query, the variables and the printing share, so a test sets them
    // here once.
    statements::ImpressionAgee run;
};

class BalanceAgeeImprimee : public SocieteEditions
{
protected:
    void SetUp() override
    {
        // The company must exist first: donnees() gives the folder for the output file.
        SocieteEditions::SetUp();
        a.run.criteres.reference = QStringLiteral("20/03/08");
        a.FichierPDF = donnees() + QStringLiteral("/Agee.pdf");
    }
    // The texts after the account's number: its name and its columns.
    QStringList ligne(const QString& compte, int colonnes = 6) { return apres(compte, colonnes + 1); }
    ImpressionAgee a;
};

TEST_F(BalanceAgeeImprimee, ChaqueCompteRepartitSesEcrituresSurLesColonnesDAge)
{
    ASSERT_TRUE(a.LanceEdition(QStringLiteral("P"))) << textesBoites().join(u'\n').toStdString();
    const QStringList t = textes();
    // The header: the labels of the model's six columns.
    const qsizetype avant = t.indexOf(QStringLiteral("Avant"));
    // Stops here when the header is absent, as the positions below would mean nothing.
    ASSERT_GE(avant, 0) << t.join(u'|').toStdString();
    EXPECT_EQ(t.mid(avant, 6), QStringList({ "Avant", "-30", "Référence", "30", "60", "Après" }));
    // 411000: 240 in January, 120 - 120 + 48 (the draft) in March.
    EXPECT_EQ(ligne(QStringLiteral("411000")),
        QStringList({ "Compte 411000", "240,00", "0,00", "48,00", "0,00", "0,00", "0,00" })) << t.join(u'|').toStdString();
    // Amounts are debit minus credit, so what is owed to a supplier prints as negative.
    EXPECT_EQ(ligne(QStringLiteral("401100")),
        QStringList({ "Compte 401100", "0,00", "0,00", "-600,00", "0,00", "0,00", "0,00" }));
    // The suppliers' group closes before the customers' opens, the VAT accounts (44) come as the
    // other third parties; the grand total sums the three.
    const qsizetype fournisseurs = t.indexOf(QStringLiteral("Fournisseurs"));
    const qsizetype clients = t.indexOf(QStringLiteral("Clients"));
    EXPECT_LT(clients, t.indexOf(QStringLiteral("Autres tiers")));
    ASSERT_GE(fournisseurs, 0);
    EXPECT_LT(fournisseurs, t.indexOf(QStringLiteral("401000")));
    EXPECT_LT(t.indexOf(QStringLiteral("401100")), clients);
    // The search matches whole texts, so "Total" finds the first group total, the suppliers', and
    // never "Total général".
    EXPECT_EQ(t.mid(t.indexOf(QStringLiteral("Total")) + 1, 6),
        QStringList({ "-60,00", "0,00", "-600,00", "0,00", "0,00", "0,00" }));
    EXPECT_EQ(apres(QStringLiteral("Total général"), 6),
        QStringList({ "150,00", "0,00", "-170,00", "0,00", "0,00", "0,00" })) << t.join(u'|').toStdString();
}

TEST_F(BalanceAgeeImprimee, LesCasesFiltrentLesEcritures)
{
    // Validated only: the draft sale of 48 goes; carry-forward and lettering boxes as given.
    a.run.criteres.brouillard = false;
    // Narrowing to one account also lets the last check show that 401100 is gone. Without the
    // draft, March keeps 120 - 120 = 0.
    a.run.criteres.comptes = QStringLiteral("411000");
    ASSERT_TRUE(a.LanceEdition(QStringLiteral("P")));
    EXPECT_EQ(ligne(QStringLiteral("411000")),
        QStringList({ "Compte 411000", "240,00", "0,00", "0,00", "0,00", "0,00", "0,00" }));
    EXPECT_FALSE(textes().contains(QStringLiteral("401100")));
}

TEST_F(BalanceAgeeImprimee, RienDeTrouveNImprimeRien)
{
    a.run.criteres.nonLettrees = false; // lettered only: none is
    EXPECT_FALSE(a.LanceEdition(QStringLiteral("P")));
    // Asserted, since the next line reads the first box.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("Aucune donnée")));
}

TEST_F(BalanceAgeeImprimee, UnModeleSansColonneEstArreteAvantDImprimer)
{
    // The model's columns taken away: its "Detail" holds neither rubric 115 nor 112.
    ASSERT_TRUE(print::SupprimeModele(core::base().DbParam, statements::EditionAgee, 1));
    // A model with a bare "Detail" block, stored in place of the shipped one so that the run picks
    // it up.
    print::ModeleEdition vide;
    vide.script = QByteArrayLiteral("' rien");
    print::BlocModele detail;
    detail.nom = QByteArrayLiteral("Detail");
    vide.blocs << detail;
    ASSERT_NE(print::EnregistreModele(core::base().DbParam, statements::EditionAgee, 1, QStringLiteral("Standard"), vide), 0);
    // The result is not looked at: what counts is that a message names LBAGEE and that no account
    // is drawn.
    a.LanceEdition(QStringLiteral("P"));
    bool nomme = false;
    for (const auto& b : ecran->boites())
        nomme = nomme || b.texte.contains(QStringLiteral("LBAGEE"));
    EXPECT_TRUE(nomme) << textesBoites().join(u'\n').toStdString();
    EXPECT_FALSE(textes().contains(QStringLiteral("Compte 411000")));
}

} // namespace
