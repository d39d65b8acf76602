// The accountant's balance brought in as the N-1 totals: each line judged on its own, the file's
// bounds and line ends, and the run on a small company: accounts created or updated, the suspense
// account balancing the file, an account on two lines, nothing written when nothing can balance
// it, and an account refused or a workstation killed in the middle leaving every account as it was.

#include "exports/importbalance.h"
#include "tests/exports/societe_exports.h"
#include "tests/support/lecturebornee.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace exports;

namespace {

// Each row passes through DecoupeLigne with no other line around it. The rows fix the rules: nine
// characters in the account once quotes are gone (a quoted 1010000 is nine with its quotes and
// still rejected), no account in 6 or 7, a label and a debit present. An empty credit counts as
// zero if its separator is there.
TEST(LigneBalanceTest, ChaqueLigneEstJugeeSeule)
{
    // "Capital" has 7 characters, so 23 blanks bring it to the label width of 30.
    const QString blancs23 = QString(23, u' ');
    const struct
    {
        const char* ligne;
        const char* compte; // "" for a rejected line
        const char* libelle;
        // Amounts are expected as text, net and on one side: 500 debit with 200 credit gives 300
        // and 0, while 200 with 200 nets to nothing and the line is rejected. A point or a comma
        // in the file both come out as a comma.
        const char* debit;
        const char* credit;
    } cas[] = {
        { "101000000;Capital;0;80000;", "101000000", "Capital", "0", "80000" },
        { "411000000;Clients;500;200", "411000000", "Clients", "300", "0" },
        { "  411000000 ;Clients;12;", "411000000", "Clients", "12", "0" },
        { "101000000;\"Capital social\";\"0\";\"80000\";", "101000000", "Capital social", "0", "80000" },
        { "101000000;Capital;1,5;0", "101000000", "Capital", "1,5", "0" },
        { "101000000;Capital;1.5;0", "101000000", "Capital", "1,5", "0" },
        { "411000000;Clients;200;200", "", "", "", "" },
        { "601000000;Achats;10;0", "", "", "", "" },
        { "706000000;Ventes;0;10", "", "", "", "" },
        { "10100000;Capital;0;10", "", "", "", "" },
        { "1010000000;Capital;0;10", "", "", "", "" },
        { "\"1010000\";Capital;0;10", "", "", "", "" },
        { "Compte;Libellé;Débit;Crédit", "", "", "", "" },
        { "101000000 Capital 0 10", "", "", "", "" },
        { "101000000;;0;10", "", "", "", "" },
        { "101000000;Capital;;10", "", "", "", "" },
        { "101000000;Capital;0", "", "", "", "" },
        { "101000000;\";\";\"", "", "", "", "" },
        { "101000000;Capital;1e300;0", "", "", "", "" },
    };
    for (const auto& c : cas) {
        const LigneBalance l = DecoupeLigne(QString::fromUtf8(c.ligne));
        EXPECT_EQ(l.compte, QString::fromUtf8(c.compte)) << c.ligne;
        // A line wrongly rejected has already failed on its account just above, so skipping here
        // hides nothing; the other fields of a rejected line are not pinned.
        if (!l.acceptee()) continue;
        EXPECT_EQ(l.libelle, QString::fromUtf8(c.libelle).leftJustified(30)) << c.ligne;
        EXPECT_EQ(l.debit, QString::fromUtf8(c.debit)) << c.ligne;
        EXPECT_EQ(l.credit, QString::fromUtf8(c.credit)) << c.ligne;
    }
    // The padding is checked once against blanks counted by hand, since the loop builds its
    // expectation with leftJustified.
    EXPECT_EQ(DecoupeLigne(QStringLiteral("101000000;Capital;0;80000;")).libelle, QStringLiteral("Capital") + blancs23);
}

TEST(LectureBalanceTest, FinsDeLigneLignesVidesEtLigneTropLongue)
{
    // One buffer mixes CRLF, a blank line, a lone CR, a lone LF and a last line with no end at
    // all. The accent is the single byte E9, not UTF-8. Four accounts are given but 1 against 1
    // nets to zero, so three lines remain.
    const LectureBalance l = LitBalance(QByteArray("101000000;Capital;0;80000;\r\n\r\n106000000;R\xe9serves;0;8000;\r"
                                                   "512000000;Banque;88000;0\n411000000;Clients;1;1"));
    ASSERT_TRUE(l.erreur.isEmpty());
    ASSERT_EQ(l.lignes.size(), 3);
    EXPECT_EQ(l.lignes[1].libelle.trimmed(), QStringLiteral("Réserves"));
    EXPECT_EQ(l.lignes[2].compte, QStringLiteral("512000000"));

    QByteArray longue = "101000000;Capital;0;80000;\r\n";
    // The label alone takes up the limit, so the account and separators push the line over it.
    longue += "101000000;" + QByteArray(LongueurMaxLigneBalance, 'x') + ";0;1\r\n";
    const LectureBalance refus = LitBalance(longue);
    // The valid first line must not survive: one overlong line refuses the file as a whole, and a
    // caller never gets a partial balance.
    EXPECT_TRUE(refus.lignes.isEmpty());
    EXPECT_TRUE(refus.erreur.startsWith(QStringLiteral("!#La ligne 2 du fichier dépasse 4 Ko"))) << refus.erreur.toStdString();
}

TEST(LectureBalanceTest, UnPetitFichierNeReserveQueCeQuIlTient)
{
    // The parsed result is ignored here; only the size of the reads matters. For the empty content
    // the bound is 0, for the other 26 bytes, so a fixed-size buffer request would fail both.
    for (const QByteArray& contenu : { QByteArray(), QByteArray("401000;Fournisseurs;10;0\r\n") }) {
        vztest::LectureEspionnee f(contenu);
        LitBalance(f);
        EXPECT_LE(f.plusGrandeDemande(), contenu.size()) << contenu.constData();
    }
}

TEST(LectureBalanceTest, UnCompteSurDeuxLignesGardeLaDerniereEtSeulementElleCompte)
{
    const QList<LigneBalance> lignes = LignesRetenues(LitBalance("101000000;Capital;0;500\r\n512000000;Banque;300;0\r\n"
                                                                 "101000000;Capital;0;300\r\n")
                                                          .lignes);
    ASSERT_EQ(lignes.size(), 2);
    // The later line replaces the earlier one, and the account still comes first in the list.
    EXPECT_EQ(lignes[0].credit, QStringLiteral("300"));
    const TotauxBalance t = Totaux(lignes);
    // 300 debit meets 300 credit. Had the replaced line been counted too, the credit would be 800
    // and the file would look unbalanced.
    EXPECT_EQ(t.debit, t.credit);
}

// Gives each test a company whose suspense account is set to 471000000 but not created, with
// helpers to write the file and read back the chart and the message boxes.
class ImportBalanceTest : public SocieteExports
{
protected:
    void SetUp() override
    {
        SocieteExports::SetUp();
        company::PutPref(QStringLiteral("J10"), QStringLiteral("471000000"));
    }
    QString fichier(const QByteArray& contenu)
    {
        const QString chemin = donnees() + QStringLiteral("/balance.txt");
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        // The QFile closes as it goes out of scope, so the content is flushed before the import
        // opens the path. A second call in the same test overwrites the first file.
        return chemin;
    }
    // The column and account are pasted into the SQL as they are, so pass plain literals without
    // quotes.
    double n1(const QString& champ, const QString& compte)
    {
        return somme(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM PlanCP WHERE Compte = '") + compte + u'\'');
    }
    QString nom(const QString& compte)
    {
        // Imported labels are padded to 30 characters, hence the trim before comparing.
        return vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '") + compte + u'\'')).trimmed();
    }
    QStringList textes() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : ecran->boites())
            t << b.texte;
        return t;
    }
};

TEST_F(ImportBalanceTest, LesComptesPrennentLeursMontantsNMoinsUnSansMessageQuandLaBalanceEstEquilibree)
{
    // The bank account exists beforehand and the capital account does not, so one run covers both
    // an update and a creation.
    compte(QStringLiteral("512000000"));
    const ResultatImportBalance r = ImporteBalance(fichier("101000000;Capital;0;80000;\r\n512000000;Banque;80000;0;\r\n"));
    ASSERT_TRUE(r.ecrit) << textes().join(u'|').toStdString();
    EXPECT_EQ(r.comptes, 2);
    EXPECT_TRUE(textes().isEmpty()) << textes().join(u'|').toStdString();
    EXPECT_EQ(nom(QStringLiteral("101000000")), QStringLiteral("Capital"));
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 80000);
    EXPECT_EQ(n1(QStringLiteral("DebitP1"), QStringLiteral("101000000")), 0);
    EXPECT_EQ(nom(QStringLiteral("512000000")), QStringLiteral("Banque"));
    EXPECT_EQ(n1(QStringLiteral("DebitP1"), QStringLiteral("512000000")), 80000);
    // With nothing to balance, the suspense account must not even be created.
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '471000000'")), 0);
}

TEST_F(ImportBalanceTest, UnDesequilibreVaSurLeCompteDAttenteCreeEtPAFFN1Revient)
{
    company::PutPref(QStringLiteral("PAFFN1"), QStringLiteral("O"));
    // Debits exceed credits by 1150 - 1000 = 150, so the suspense account has to receive 150 on
    // the credit side.
    const ResultatImportBalance r = ImporteBalance(fichier("512000000;Banque;1150;0\r\n101000000;Capital;0;1000\r\n"));
    ASSERT_TRUE(r.ecrit) << textes().join(u'|').toStdString();
    // Comparing the whole list also proves that no second box was shown.
    EXPECT_EQ(textes(), QStringList { QStringLiteral("La pièce de report à nouveau générée à partir\nde cette balance est déséquilibrée.\nLe compte "
                                                     "471000000 sera imputé du montant\nde ce déséquilibre.") });
    EXPECT_EQ(nom(QStringLiteral("471000000")), QStringLiteral("Compte d'attente"));
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("471000000")), 150);
    EXPECT_EQ(n1(QStringLiteral("DebitP1"), QStringLiteral("471000000")), 0);
    EXPECT_EQ(company::GetPref(QStringLiteral("PAFFN1")), QStringLiteral("O"));
}

TEST_F(ImportBalanceTest, UnCompteDAttenteExistantGardeSonNomEtUnCompteSurDeuxLignesSaDerniere)
{
    compte(QStringLiteral("471000000"));
    // Only the last capital line counts: 400 - 300 leaves 100 to credit. Keeping the first line
    // instead would put 100 on the debit, and adding both would put 400 there.
    const ResultatImportBalance r = ImporteBalance(fichier("101000000;Capital;0;500\r\n512000000;Banque;400;0\r\n101000000;Capital;0;300\r\n"));
    ASSERT_TRUE(r.ecrit) << textes().join(u'|').toStdString();
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 300);
    EXPECT_EQ(nom(QStringLiteral("471000000")), QStringLiteral("Compte 471000000"));
    EXPECT_EQ(n1(QStringLiteral("DebitP1"), QStringLiteral("471000000")), 0);
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("471000000")), 100);
}

TEST_F(ImportBalanceTest, SansCompteDAttenteUnFichierDesequilibreNEcritRien)
{
    // Clears the suspense account set by the fixture, which leaves the import nowhere to post the
    // difference.
    company::PutPref(QStringLiteral("J10"), QString());
    const ResultatImportBalance r = ImporteBalance(fichier("512000000;Banque;1150;0\r\n101000000;Capital;0;1000\r\n"));
    EXPECT_FALSE(r.ecrit);
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes()[0].contains(QStringLiteral("aucun compte d'attente"))) << textes()[0].toStdString();
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte IN ('512000000', '101000000')")), 0);
}

TEST_F(ImportBalanceTest, UnCompteRefuseArreteToutEtEstNomme)
{
    // A customer whose bank details have a wrong key: the account object refuses it.
    compte(QStringLiteral("411000001"));
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Banque, GuiChet, comptebqe, Rib) "
                           "VALUES ('411000001', '30002', '00550', '0000157841Z', '99')"));
    company::PutPref(QStringLiteral("PAFFN1"), QStringLiteral("O"));
    // The file balances at 500, so no imbalance message can mix with the refusal. The capital line
    // comes before the refused one, which makes its absence from the chart below a real check that
    // earlier work is undone.
    const ResultatImportBalance r = ImporteBalance(fichier("101000000;Capital;0;500\r\n411000001;Client;500;0\r\n"));
    EXPECT_FALSE(r.ecrit);
    EXPECT_EQ(r.compteEnEchec, QStringLiteral("411000001"));
    // The import's message alone: the account object keeps its own box to itself.
    ASSERT_EQ(textes().size(), 1) << textes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(textes().last().startsWith(QStringLiteral("Le compte 411000001 n'a pas pu être mis à jour."))) << textes().last().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '101000000'")), 0);
    EXPECT_EQ(n1(QStringLiteral("DebitP1"), QStringLiteral("411000001")), 0);
    EXPECT_EQ(company::GetPref(QStringLiteral("PAFFN1")), QStringLiteral("O"));
}

TEST_F(ImportBalanceTest, UnCompteRefuseApresSonEcritureAuMilieuDuFichierLaisseChaqueCompteCommeAvant)
{
    // The supplier's details cannot be written (a required field no import fills): its chart row
    // is already written when the account is refused.
    compte(QStringLiteral("101000000"), QStringLiteral("CreditP1"), QStringLiteral("700"));
    // A NOT NULL column with no default makes an insert that omits it fail, which brings the
    // failure after the chart row is written.
    execute(QStringLiteral("ALTER TABLE PlanTiers ADD COLUMN Exige TEXT(2) NOT NULL"));
    // The refused supplier sits between an existing account and a new one, and 500 balances 200 +
    // 300, so only the refusal can stop the run.
    const ResultatImportBalance r = ImporteBalance(
        fichier("101000000;Capital;0;500\r\n401000001;Fournisseur;200;0\r\n512000000;Banque;300;0\r\n"));
    EXPECT_FALSE(r.ecrit);
    // The count goes back to zero even though the capital account was handled before the failure.
    EXPECT_EQ(r.comptes, 0);
    EXPECT_EQ(r.compteEnEchec, QStringLiteral("401000001"));
    // Unlike the previous test, the number of boxes is left open; only the last one has to name
    // the account.
    ASSERT_FALSE(textes().isEmpty());
    EXPECT_TRUE(textes().last().startsWith(QStringLiteral("Le compte 401000001 n'a pas pu être mis à jour.")))
        << textes().last().toStdString();
    // 700 is the amount set before the run; 500 here would mean the first line had stayed written.
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 700);
    EXPECT_EQ(nom(QStringLiteral("101000000")), QStringLiteral("Compte 101000000"));
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte IN ('401000001', '512000000')")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanTiers")), 0);
}

TEST_F(ImportBalanceTest, UnPosteTueEnCoursDImportLaisseLesComptesCommeAvant)
{
    compte(QStringLiteral("101000000"));
    QByteArray contenu = "101000000;Capital;0;2100\r\n";
    // Builds 411000000 to 411000020, 21 customers at 100 each, which balance the 2100 of capital.
    // That makes 22 lines, enough for the progress count to reach 20 before the end.
    for (int i = 0; i < 21; ++i)
        contenu += QStringLiteral("4110%1;Client;100;0\r\n").arg(i, 5, 10, QChar(u'0')).toLatin1();
    const QString chemin = fichier(contenu);
    // The fast style forks and runs the statement directly, so the child works on the company and
    // file this test has just prepared.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            ImporteBalance(chemin, [](long fait, long) {
                // SIGKILL cannot be caught: no destructor or rollback code runs in the child, as
                // with a real crash. If the count never reached 20, the exit with 0 below would
                // fail the test.
                if (fait >= 20) ::raise(SIGKILL);
            });
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    // The parent reads the same company after the child's death, so amounts left half written
    // would show here.
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte LIKE '4110*'")), 0);
    // The next run is whole.
    ASSERT_TRUE(ImporteBalance(chemin).ecrit) << textes().join(u'|').toStdString();
    EXPECT_EQ(n1(QStringLiteral("CreditP1"), QStringLiteral("101000000")), 2100);
    // The full 21 customers show that the killed run left nothing behind that blocks or shortens
    // the next one.
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte LIKE '4110*'")), 21);
}

} // namespace
