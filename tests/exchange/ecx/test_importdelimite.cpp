// The import of delimited files by a parameter set on a small company: the set read from
// SysImport, a title line skipped, the amount layouts, a line without date, a refused account in
// Rejets.Dat, a missing journal that leaves nothing, the completion of a treasury voucher, and
// the accounts file.

#include "exchange/delimite.h"
#include "platform/codepage/codepage.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/support/fichiers.h"

#include <QFile>

namespace {

// Tests follow one path: parametrage() stores a set in SysImport and reads it back into the shared
// member, fichier() writes the file under SOC1, the import runs with both, and the tables are read
// back. A test that skipped parametrage() would import with an unfilled set.
class ImportDelimiteTest : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        // The base class goes first: journal(), execute() and compte() below write into the
        // company it prepares.
        SocieteEcritures::SetUp();
        journal(QStringLiteral("VE"));
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("471000000"));
        // CmptSold is set apart from the suspense account given just above, so a completed BQ
        // voucher shows by its account which of the two was chosen.
        execute(QStringLiteral("UPDATE Journaux SET CmptSold = '512000000' WHERE Code = 'BQ'"));
        for (const char* c : { "411000000", "706000000", "512000000", "471000000", "514000000" })
            compte(QString::fromLatin1(c));
    }

    // A set: pièce;compte;date;journal;libellé;débit;crédit (positions 1 to 7).
    void parametrage(
        const QString& montant = QStringLiteral("1"), const QString& format = QStringLiteral("4"))
    {
        // The numbers are column positions counted from 1. Montant picks the amount layout: "1"
        // reads a debit and a credit column, "2" one signed column, "3;C" an amount and a side
        // column where C means credit. In the text %1 is FormatDate and %2 is Montant, so arg()
        // takes format before montant, the reverse of the parameters.
        execute(QStringLiteral(
            "INSERT INTO SysImport (Nom, Piece, Compte, [Date], Journal, LibManu, Debit, Credit, "
            "[Plan Compte], [Plan Nom], [PLan Cp], [PLan Ville], Separateur, ExtDos, FormatDate, "
            "Montant, FicEcr, FicPlan) VALUES ('ESSAI', 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, ';', False, "
            "'%1', '%2', 'ECR.TXT', 'PLAN.TXT')")
                    .arg(format, montant));
        // Asking for "essai" while the row says ESSAI shows that the name is matched without
        // regard to case. A fatal failure here leaves this helper but not the test that called it.
        ASSERT_TRUE(exchange::LitParametrageImport(QStringLiteral("essai"), p));
    }
    QString fichier(const QByteArray& contenu, const QString& nom = QStringLiteral("ECR.TXT"))
    {
        const QString chemin = donnees() + QStringLiteral("/SOC1/") + nom;
        vztest::ecrit(chemin, contenu);
        return chemin;
    }
    QStringList lignesEcrites()
    {
        // Rows come back in the order written, as "VE 15/02/08 411000000 1 120": journal, date,
        // full account, side (1 debit, -1 credit) and amount.
        QStringList r;
        dao::Recordset rs
            = db().OpenRecordset(QStringLiteral("SELECT Journal, Format([Date], 'dd/mm/yy'), Compte, Sens, "
                                                "Montant FROM Ecritures ORDER BY Numero"));
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(vb::CStr(rs(0).Value()), vb::CStr(rs(1).Value()), vb::CStr(rs(2).Value()))
                     .arg(vb::CLng(rs(3).Value()))
                     .arg(core::ValNum(rs(4).Value()));
        rs.Close();
        return r;
    }

    exchange::ParametrageImport p;
};

TEST_F(ImportDelimiteTest, LeParametrageEstLuParSonNom)
{
    parametrage(QStringLiteral("3;C"), QStringLiteral("10"));
    EXPECT_EQ(p.separateur, QStringLiteral(";"));
    EXPECT_EQ(p.formatDate, 10);
    EXPECT_EQ(p.typeMontant, 3);
    // Montant "3;C" is cut at its semicolon: 3 becomes the layout and C the mark of a credit.
    EXPECT_EQ(p.sensCredit, QStringLiteral("C"));
    EXPECT_EQ(p.ecr[exchange::ParametrageImport::Journal], 4);
    EXPECT_EQ(p.plan[exchange::ParametrageImport::PlanVille], 4);
    EXPECT_EQ(p.ficEcr, QStringLiteral("ECR.TXT"));
    exchange::ParametrageImport autre;
    EXPECT_FALSE(exchange::LitParametrageImport(QStringLiteral("AUTRE"), autre));
}

TEST_F(ImportDelimiteTest, TitreSansDateEtCompteRefuse)
{
    parametrage(QStringLiteral("3;C"));
    // The title line gives neither an entry nor a reject. The other lines also carry untidy input:
    // " C " with spaces still counts as credit, and the journal "ve" is taken as VE.
    const QString f = fichier("Piece;Compte;Date;Journal;Libelle;Montant;Sens\r\n"
                              "01;411000;15/02/08;VE;Facture;120;D\r\n"
                              "01;706000;15/02/08;VE;Facture;120; C \r\n"
                              "02;70!;16/02/08;VE;Faux;5;C\r\n"
                              "03;411000;;ve;Sans date;7;D\r\n"
                              "03;706000;;VE;Sans date;7;C\r\n");
    exchange::ImportDelimite import;
    // A refused line does not change the outcome: the run still ends as Integre, and the refusal
    // shows in Rejets.
    ASSERT_EQ(import.Traitement(f, p), exchange::ImportDelimite::Issue::Integre)
        << import.Raison().toStdString();
    // The two lines without a date are written on 20/03/08, which the file does not contain, and
    // 411000 is filled with zeros to nine digits.
    EXPECT_EQ(lignesEcrites(),
        QStringList({ "VE 15/02/08 411000000 1 120", "VE 15/02/08 706000000 -1 120",
            "VE 20/03/08 411000000 1 7", "VE 20/03/08 706000000 -1 7" }));
    EXPECT_EQ(import.Rejets, 1);
    EXPECT_TRUE(ecran->boites().isEmpty()); // the refused account asked nothing
    const QByteArray rejets = vztest::contenu(donnees() + QStringLiteral("/SOC1/Rejets.Dat"));
    // The literal is cut after \xE9 because the "b" of "but" is a hexadecimal digit and would be
    // read as part of the escape. The report opens with the bounds of the two fiscal years, in
    // windows-1252.
    EXPECT_TRUE(rejets.startsWith("Date D\xE9"
                                  "but Exercice : 01/01/2007\r\nDate Fin Exercice : 31/12/2008\r\n"))
        << rejets.constData();
    EXPECT_TRUE(rejets.endsWith("02;70!;16/02/08;VE;Faux;5;C\r\n"));
}

TEST_F(ImportDelimiteTest, UnJournalManquantNeLaisseRien)
{
    parametrage();
    // Voucher 01 is balanced and valid. Only voucher 02 names the unknown journal XX, so an empty
    // Ecritures afterwards proves that 01 was not kept either.
    const QString f = fichier(
        "01;411000;15/02/08;VE;A;10;\r\n01;706000;15/02/08;VE;A;;10\r\n02;411000;15/02/08;XX;B;5;\r\n");
    exchange::ImportDelimite import;
    EXPECT_EQ(import.Traitement(f, p), exchange::ImportDelimite::Issue::Abandon);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Avertissement"));
    EXPECT_TRUE(QFile::exists(f));
}

TEST_F(ImportDelimiteTest, CompletionDUnePieceDeTresorerie)
{
    // Parametre is shared state: it holds BQ just while E20 is stored, then is cleared so that
    // later preference calls do not inherit the journal.
    company::preferences().Parametre = QStringLiteral("BQ");
    company::PutPref(QStringLiteral("E20"), QStringLiteral("O"));
    company::preferences().Parametre.clear();
    parametrage(QStringLiteral("2"));
    // One line of 50 on a customer: its counterpart on CmptSold; with a "51" line, on CmptAtt.
    const QString f = fichier("01;411000;15/02/08;BQ;Client;50\r\n02;411000;16/02/08;BQ;Client;50\r\n"
                              "02;514000;16/02/08;BQ;Banque;-20\r\n");
    exchange::ImportDelimite import;
    ASSERT_EQ(import.Traitement(f, p), exchange::ImportDelimite::Issue::Integre)
        << import.Raison().toStdString();
    // Voucher 01 has a lone debit of 50, so 512000000 takes a credit of 50. Voucher 02 already has
    // 20 on 514000000, so the remaining 50 - 20 = 30 goes to 471000000.
    EXPECT_EQ(lignesEcrites(),
        QStringList({ "BQ 15/02/08 411000000 1 50", "BQ 15/02/08 512000000 -1 50",
            "BQ 16/02/08 411000000 1 50", "BQ 16/02/08 514000000 -1 20", "BQ 16/02/08 471000000 -1 30" }));
}

TEST_F(ImportDelimiteTest, FichierDeComptes)
{
    parametrage();
    const QString f = fichier(
        "Compte;Nom;CP\r\n401100;fournisseur;75001 PARIS\r\n4!;faux\r\n411200;client;69000;Lyon\r\n",
        QStringLiteral("PLAN.TXT"));
    // Answers must be queued before the call, in the order of the questions, since
    // TraitementPlan() asks them while it runs.
    ecran->reponds(QStringLiteral("&Créer"));
    ecran->reponds(QStringLiteral("&Continuer"));
    exchange::ImportDelimite import;
    ASSERT_EQ(import.TraitementPlan(f, p), exchange::ImportDelimite::Issue::Integre)
        << import.Raison().toStdString();
    EXPECT_EQ(import.Comptes, 2);
    EXPECT_EQ(import.Rejets, 1);
    // The first letter of the name is raised, and 401100 is stored as 401100000.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '401100000'"))),
        QStringLiteral("Fournisseur"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Ville FROM PlanTiers WHERE Compte = '401100000'"))),
        QStringLiteral("PARIS"));
    // This line has no town column, so "75001 PARIS" is divided between CodeP and Ville; the name
    // goes to PlanCP and the address to PlanTiers.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT CodeP FROM PlanTiers WHERE Compte = '401100000'"))),
        QStringLiteral("75001"));
}

} // namespace
