// The import of fixed-width entries and accounts files on a small company: the journal from the
// name, the completion of unbalanced vouchers, the closed-month question, lettering, a file
// stopped or failing half way that leaves nothing, and the accounts file.

#include "exchange/importfixe.h"
#include "server/clscompte.h"
#include "tests/entry/financier_memoire.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/exchange/lignesfixes.h"
#include "tests/support/fichiers.h"

#include <unistd.h>

namespace {

using vztest::ligneASIW;
using vztest::ligneECR;

// Runs the fixed-width importer on a small company and checks what reaches its tables. The fixture
// sets up journals and accounts, writes lines to a file in the company's folder and reads the
// books back as short strings, so that an expected result is a list comparable by eye. Accounts,
// preferences and scripted answers must be in place before Traitement or TraitementPlan is called,
// because they steer the import. The file's name counts as input too, since it carries the
// journal. Tests that expect nothing to be written take the row counts before the import and
// compare them afterwards.
class ImportFixeTest : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        journal(QStringLiteral("VE"));
        // 708000000 must stay out of this list: the first test expects the import to create it and
        // counts exactly one new account.
        for (const char* c : { "411000000", "401000000", "706000000", "445710000", "471000000", "512000000" })
            compte(QString::fromLatin1(c));
        journal(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("471000"));
        // The "T" sets BQ apart from VE: the lettering test imports the same lines into both
        // journals and expects letters in BQ alone.
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
    }

    // The name is used exactly as given, blanks included, because the importer finds the journal
    // in it. The full path is returned so that the call can stand directly inside Traitement.
    QString fichier(const QString& nom, const QList<QByteArray>& lignes)
    {
        const QString chemin = donnees() + QStringLiteral("/SOC1/") + nom;
        vztest::ecrit(chemin, vztest::fichierFixe(lignes));
        return chemin;
    }
    // Stores a preference under one journal by setting Parametre around PutPref. Parametre is
    // emptied afterwards, not restored; left set, it would make later PutPref calls write for this
    // journal too.
    void prefJournal(const QString& journal, const QString& code, const QString& valeur)
    {
        company::preferences().Parametre = journal;
        company::PutPref(code, valeur);
        company::preferences().Parametre.clear();
    }
    // Gives one string per entry in Numero order, such as "VE 15/02/08 411000000 1 120": a debit
    // has sense 1 and a credit -1, with the amount beside it. The condition is pasted into the SQL
    // as it stands, and the default True takes all rows.
    QStringList lignesEcrites(const QString& condition = QStringLiteral("True"))
    {
        QStringList r;
        dao::Recordset rs = db().OpenRecordset(QStringLiteral(
            "SELECT Journal, Format([Date], 'dd/mm/yy') AS D, Compte, Sens, Montant FROM Ecritures "
            "WHERE %1 ORDER BY Numero")
                                                   .arg(condition));
        // The three texts go into a single arg call, which replaces its markers in one pass, so a
        // percent sign inside a text can't be taken for a marker. The chained calls then fill %4
        // and %5.
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(vb::CStr(rs(0).Value()), vb::CStr(rs(1).Value()), vb::CStr(rs(2).Value()))
                     .arg(vb::CLng(rs(3).Value()))
                     .arg(core::ValNum(rs(4).Value()));
        rs.Close();
        return r;
    }
    // The analytic rows written, as "post amount" in the order written.
    QString lignesAnalytiques()
    {
        QStringList r;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT Code, Montant FROM EcrAna ORDER BY Lig"), dao::dbOpenSnapshot);
        // QString::number keeps six significant digits, which hides binary rounding noise: 3.33
        // reads "3.33" and 30 reads "30". Larger amounts with cents would lose digits here.
        for (; !rs.Eof(); rs.MoveNext())
            r << vb::CStr(rs(0).Value()) + u' ' + QString::number(vb::CDbl(rs(1).Value()));
        rs.Close();
        return r.join(u'|');
    }
    // Clears the analytic keys of PlanAna along with the entries, since a table-driven test
    // inserts a new key for each case. Accounts and analytic posts stay from one case to the next.
    void videLivres()
    {
        for (const char* t : { "Ecritures", "EcrEnt", "EcrAna", "PlanAna" })
            execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }
    // Gives row counts such as "Ecritures=4", so comparing two calls shows rows added or removed
    // but not a value changed in place. A test that cares about such a value, like a journal's
    // NumPiece, must read it separately.
    QStringList livres()
    {
        QStringList l;
        for (const char* t : { "Ecritures", "EcrEnt", "EcrAna", "PlanCP", "PosteAna", "DeviseE" })
            l << QString::fromLatin1(t) + u'=' + QString::number(nombre(QString::fromLatin1(t)));
        return l;
    }
};

TEST_F(ImportFixeTest, UnFichierASIWVaDansLeJournalDeSonNom)
{
    // VE comes from the name, after ASIW. The six-digit accounts are written with nine digits,
    // 411000 becoming 411000000. The last line is cut to 340 characters to make it too short to
    // accept.
    const QString f = fichier(QStringLiteral("ASIWVE01.DAT"),
        { ligneASIW("F1", "411000", "150208", "120", ""), ligneASIW("F1", "706000", "150208", "", "120"),
            ligneASIW("F2", "411000", "160208", "30", ""), ligneASIW("F2", "708000", "160208", "", "30"),
            ligneASIW("court", "411000", "160208", "30", "").left(340) });
    exchange::ImportFixe import;
    import.Session = QStringLiteral("S1");
    ASSERT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Integre) << import.Raison().toStdString();
    EXPECT_EQ(lignesEcrites(),
        QStringList({ "VE 15/02/08 411000000 1 120", "VE 15/02/08 706000000 -1 120",
            "VE 16/02/08 411000000 1 30", "VE 16/02/08 708000000 -1 30" }));
    // Two headers for four entries: the lines are grouped by reference, F1 and F2. The Session set
    // on the importer is stamped on each header.
    EXPECT_EQ(nombre(QStringLiteral(
                  "EcrEnt WHERE OrigineCreation = 'Transfert comptable' AND SessionCreation = 'S1'")),
        2);
    EXPECT_EQ(import.Ecritures, 4);
    EXPECT_EQ(import.Rejets, 1); // the short line
    EXPECT_EQ(import.Comptes, 1); // 708000 created
    // An account the file names but the chart lacks doesn't stop the import; it is created with
    // this placeholder name.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '708000000'"))),
        QStringLiteral("Compte à définir"));
}

TEST_F(ImportFixeTest, UnFichierBRDontLeJournalEstSuiviDeBlancs)
{
    // Both lines are 688 characters long and built field by field. The amount sits at 56 on the
    // first and at 71 on the second, the two sides of a balanced voucher of 50.
    QByteArray l1 = vztest::ligneFixe(688, { { 1, "B1" }, { 9, "411000" }, { 18, "150208" }, { 56, "50" } });
    QByteArray l2 = vztest::ligneFixe(688, { { 1, "B1" }, { 9, "706000" }, { 18, "150208" }, { 71, "50" } });
    exchange::ImportFixe import;
    ASSERT_EQ(import.Traitement(fichier(QStringLiteral("BR_VE  .DAT"), { l1, l2 })),
        exchange::ImportFixe::Issue::Integre)
        << import.Raison().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'VE'")), 2);
}

TEST_F(ImportFixeTest, UnJournalManquantNEcritRienEtLeDit)
{
    const QString f
        = fichier(QStringLiteral("ASIWXX01.DAT"), { ligneASIW("F1", "411000", "150208", "10", "") });
    // Counted after the file is written and before the import, so a header or account created
    // ahead of the refusal would show up in the comparison.
    const QStringList avant = livres();
    exchange::ImportFixe import;
    EXPECT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Abandon);
    EXPECT_EQ(livres(), avant);
    // ASSERT rather than EXPECT, because at(0) on an empty list would bring down the whole test
    // program instead of failing this test.
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Avertissement"));
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("ASIWXX01.DAT")));
}

TEST_F(ImportFixeTest, CompletionDesPiecesDesequilibrees)
{
    // The voucher has 100 in debit and 80 in credit, so 20 is missing in credit. With E20 at "O" a
    // line of 20 goes to the journal's CmptAtt, or to the account in J10 when CmptAtt is empty.
    // With "N" the voucher is written unbalanced.
    const struct
    {
        const char* e20;
        const char* attente; // the journal's CmptAtt
        const char* j10;
        QStringList attendues;
    } cas[] = {
        { "O", "471000", "",
            { "OD 15/02/08 411000000 1 100", "OD 15/02/08 706000000 -1 80", "OD 15/02/08 471000000 -1 20" } },
        { "O", "", "401000",
            { "OD 15/02/08 411000000 1 100", "OD 15/02/08 706000000 -1 80", "OD 15/02/08 401000000 -1 20" } },
        { "N", "471000", "", { "OD 15/02/08 411000000 1 100", "OD 15/02/08 706000000 -1 80" } },
    };
    for (const auto& c : cas) {
        // lignesEcrites reads all entries, so rows left by the previous case would spoil the
        // comparison.
        execute(QStringLiteral("DELETE FROM Ecritures"));
        execute(QStringLiteral("DELETE FROM EcrEnt"));
        execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '%1' WHERE Code = 'OD'")
                    .arg(QString::fromLatin1(c.attente)));
        // J10 is put with no journal selected, whereas E20 just below is put under OD.
        company::PutPref(QStringLiteral("J10"), QString::fromLatin1(c.j10));
        prefJournal(QStringLiteral("OD"), QStringLiteral("E20"), QString::fromLatin1(c.e20));
        const QString f = fichier(QStringLiteral("ECR  OD.DAT"),
            { ligneECR("P1", "411000", "150208", "100", ""), ligneECR("P1", "706000", "150208", "", "80") });
        exchange::ImportFixe import;
        ASSERT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Integre)
            << import.Raison().toStdString();
        EXPECT_EQ(lignesEcrites(), c.attendues) << c.e20 << c.attente;
    }
}

TEST_F(ImportFixeTest, INCREANLaisseLeCompteurDuJournalCommeAvant)
{
    // The file's references run past the journal's counter: kept as they advance it unless INCRE is "N".
    const struct
    {
        // An empty INCRE acts like "O": only "N" brings the counter back to 000010.
        const char* incre;
        const char* attendu;
    } cas[] = { { "N", "000010" }, { "O", "000052" }, { "", "000052" } };
    for (const auto& c : cas) {
        execute(QStringLiteral("DELETE FROM Ecritures"));
        execute(QStringLiteral("DELETE FROM EcrEnt"));
        // Reset for each case, since an import that keeps the advance leaves the counter at
        // 000052.
        execute(QStringLiteral("UPDATE Journaux SET NumPiece = '000010' WHERE Code = 'VE'"));
        company::PutPref(QStringLiteral("INCRE"), QString::fromLatin1(c.incre));
        const QString f = fichier(QStringLiteral("ECR  VE.DAT"),
            { ligneECR("000051", "411000", "150208", "10", ""),
                ligneECR("000051", "706000", "150208", "", "10"),
                ligneECR("000052", "411000", "160208", "5", ""),
                ligneECR("000052", "706000", "160208", "", "5") });
        exchange::ImportFixe import;
        ASSERT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Integre)
            << import.Raison().toStdString();
        EXPECT_EQ(import.Ecritures, 4) << c.incre;
        // Compared as text, so the leading zeros count: the counter takes the form of the highest
        // reference, 000052.
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))),
            QString::fromLatin1(c.attendu))
            << c.incre;
    }
}

TEST_F(ImportFixeTest, RejeterPuisIntegrerSurUnMoisClos)
{
    clotureJournal(QStringLiteral("VE"), 2008, 3);
    // "&Rejeter": the closed month's line, and later one outside the fiscal years, without a question.
    ecran->reponds(QStringLiteral("&Rejeter"));
    exchange::ImportFixe import;
    // A falls in February, which is closed, B in 2010, outside the fiscal years, and C in April,
    // which is open. Two lines of A and one of B make the three rejects; the two lines of C are
    // written.
    ASSERT_EQ(import.Traitement(fichier(QStringLiteral("ECR  VE.DAT"),
                  { ligneECR("A", "411000", "150208", "10", ""), ligneECR("A", "706000", "150208", "", "10"),
                      ligneECR("B", "411000", "150410", "10", ""), ligneECR("C", "411000", "150408", "7", ""),
                      ligneECR("C", "706000", "150408", "", "7") })),
        exchange::ImportFixe::Issue::Integre);
    // A single box for three rejected lines: the answer given on A's first line also serves for
    // its second.
    EXPECT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Nature du rejet"));
    EXPECT_EQ(import.Rejets, 3);
    EXPECT_EQ(lignesEcrites(), QStringList({ "VE 15/04/08 411000000 1 7", "VE 15/04/08 706000000 -1 7" }));

    // "&Intégrer": 15/02 in a journal closed to 31/03 is written at 01/04.
    execute(QStringLiteral("DELETE FROM Ecritures"));
    ecran->reponds(QStringLiteral("&Intégrer"));
    exchange::ImportFixe import2;
    ASSERT_EQ(
        import2.Traitement(fichier(QStringLiteral("ECR  VE.DAT"),
            { ligneECR("A", "411000", "150208", "10", ""), ligneECR("A", "706000", "150208", "", "10") })),
        exchange::ImportFixe::Issue::Integre);
    EXPECT_EQ(lignesEcrites(), QStringList({ "VE 01/04/08 411000000 1 10", "VE 01/04/08 706000000 -1 10" }));
}

TEST_F(ImportFixeTest, UnQuitterNeLaisseRienDuFichierEtUnArretGardeLesPiecesLues)
{
    // "&Quitter" at the date question of a later line: the vouchers already read are not kept.
    // "&Oui" to the stop request ends the reading there: the vouchers read are written.
    clotureJournal(QStringLiteral("VE"), 2008, 1);
    // A is dated in February, still open, and B in January, closed. The date question therefore
    // comes up only at the third line, once A has been read in full.
    const QList<QByteArray> lignes { ligneECR("A", "411000", "150208", "10", "", { { 872, "1" } }),
        ligneECR("A", "706000", "150208", "", "10"),
        ligneECR("B", "411000", "150108", "10", "", { { 872, "1" } }),
        ligneECR("B", "706000", "150108", "", "10") };
    const QStringList avant = livres();
    // Read apart from livres, which counts rows and would miss a counter that had moved.
    const double numPiece
        = core::ValNum(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'")));
    ecran->reponds(QStringLiteral("&Quitter"));
    exchange::ImportFixe import;
    EXPECT_EQ(import.Traitement(fichier(QStringLiteral("ECR  VE.DAT"), lignes)),
        exchange::ImportFixe::Issue::Abandon);
    EXPECT_EQ(livres(), avant);
    EXPECT_EQ(
        core::ValNum(valeur(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VE'"))), numPiece);
    // The importer's own count returns to zero as well, so a caller doesn't report entries that
    // were never kept.
    EXPECT_EQ(import.Ecritures, 0);

    // The importer is given the address of this flag, so it must live as long as the import runs.
    bool arret = false;
    exchange::ImportFixe import2;
    import2.DemandeArret = &arret;
    // The "arret ||" keeps the request raised once set; a plain comparison would lower it again at
    // the second line. Although it is raised after one line, voucher A is still written with both
    // its lines.
    import2.Progression = [&arret](qint64 lues, qint64) { arret = arret || lues == 1; };
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_EQ(import2.Traitement(fichier(QStringLiteral("ECR  VE.DAT"), lignes)),
        exchange::ImportFixe::Issue::Arrete)
        << import2.Raison().toStdString();
    // The last box is taken because the screen still holds those of the first import.
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Arrêt importation"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'A'")), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'B'")), 0);
    EXPECT_EQ(import2.Ecritures, 2);
}

TEST_F(ImportFixeTest, UneLigneTropLongueAnnuleToutLeFichier)
{
    const QStringList avant = livres();
    exchange::ImportFixe import;
    // F1 is complete and balanced before the faulty line, so the unchanged counts show that
    // vouchers already read are undone too. A line that is too short is merely rejected; one that
    // is too long fails the file.
    const QString f = fichier(QStringLiteral("ASIWVE01.DAT"),
        { ligneASIW("F1", "411000", "150208", "10", ""), ligneASIW("F1", "706000", "150208", "", "10"),
            ligneASIW("F2", "411000", "150208", "10", "") + QByteArray(2000, 'x') });
    EXPECT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Echec);
    // Lines are numbered from 1 in the message.
    EXPECT_TRUE(import.Raison().contains(QStringLiteral("ligne 3"))) << import.Raison().toStdString();
    EXPECT_EQ(livres(), avant);
}

TEST_F(ImportFixeTest, LettrageALImportSelonLeJournalEtIMPLET01)
{
    execute(QStringLiteral("UPDATE PlanCP SET FlCLet = True WHERE Compte = '411000000'"));
    entry::EntetePiece e = entete(QStringLiteral("VE"), vb::DateSerial(2008, 2, 1));
    // Amounts are signed here, debit positive and credit negative, so a balanced voucher sums to
    // zero. The imported lines credit the customer with the same 120 under the same reference FA1,
    // which gives lettering a pair to match.
    QList<entry::LigneEcriture> facture { ligne(QStringLiteral("411000000"), 120, QStringLiteral("FA1")),
        ligne(QStringLiteral("706000000"), -120, QStringLiteral("FA1")) };
    ASSERT_TRUE(entry::EcritPiece(e, facture));
    company::PutPref(QStringLiteral("IMPLET02"), QStringLiteral("R"));
    const struct
    {
        const char* implet01;
        const char* nom;
        // Rows of 411000000 expected to carry a letter: 2 stands for the invoice and its payment.
        // Both conditions are needed, IMPLET01 at "O" and the journal BQ.
        long lettrees;
    } cas[] = { { "N", "ECR  BQ.DAT", 0 }, { "O", "ECR  VE.DAT", 0 }, { "O", "ECR  BQ.DAT", 2 } };
    for (const auto& c : cas) {
        execute(QStringLiteral("DELETE FROM Ecritures WHERE Journal <> 'VE' OR Reference <> 'FA1'"));
        // Letters are wiped so that each case counts only those its own import sets.
        execute(QStringLiteral("UPDATE Ecritures SET CarLett = Null"));
        company::PutPref(QStringLiteral("IMPLET01"), QString::fromLatin1(c.implet01));
        exchange::ImportFixe import;
        ASSERT_EQ(import.Traitement(fichier(QString::fromLatin1(c.nom),
                      { ligneECR("FA1", "512000", "100208", "120", ""),
                          ligneECR("FA1", "411000", "100208", "", "120") })),
            exchange::ImportFixe::Issue::Integre)
            << import.Raison().toStdString();
        // Comparing Null with '' is not true in SQL, so unlettered rows drop out without a
        // separate test.
        EXPECT_EQ(
            nombre(QStringLiteral("Ecritures WHERE Compte = '411000000' AND CarLett <> ''")), c.lettrees)
            << c.implet01 << c.nom;
    }
}

TEST_F(ImportFixeTest, VentilationEtEcheancesApresLeCommit)
{
    execute(QStringLiteral("UPDATE PlanCP SET FlCAna = True WHERE Compte = '706000000'"));
    execute(QStringLiteral("UPDATE PlanCP SET FlCEch = True WHERE Compte = '411000000'"));
    // Stands in for the financial module and collects the due dates in memory. It is installed by
    // address, so it must outlive the import.
    ModuleFinancierMemoire module;
    entry::installeModuleFinancier(&module);
    // A due date takes 26 characters, six for the date and twenty for the amount aligned right:
    // here 120 due on 30/04/2008.
    const QByteArray ech = "300408" + QByteArray("120").rightJustified(20);
    // The analytic field starts at 384 and takes 40 characters an entry, post then amount. ATELIER
    // 100 and BUREAU 20 add up to the 120 credited on the line.
    const QString f = fichier(QStringLiteral("ECR  VE.DAT"),
        { ligneECR("F7", "411000", "150208", "120", "", { { 124, ech } }),
            ligneECR("F7", "706000", "150208", "", "120",
                { { 384,
                    QByteArray("ATELIER").leftJustified(20) + QByteArray("100").rightJustified(20)
                        + QByteArray("BUREAU").leftJustified(20)
                        + QByteArray("20").rightJustified(20) } }) });
    exchange::ImportFixe import;
    ASSERT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Integre) << import.Raison().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE Compte = '706000000'")), 2);
    // An unknown post is created with a placeholder name, as an unknown account is.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PosteAna WHERE Code = 'BUREAU'"))),
        QStringLiteral("Nom à définir"));
    // The flag belongs to the entry, so one row has it although two analytic rows hang from it.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlAna = True")), 1);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlEch = True")), 1);
    ASSERT_EQ(module.echeances.size(), 1);
    EXPECT_EQ(module.echeances.at(0).mtDev, 120);
    EXPECT_EQ(module.echeances.at(0).refDoc, QStringLiteral("F7"));
    EXPECT_EQ(vb::versQDate(vb::CDate(module.echeances.at(0).dateE)), QDate(2008, 4, 30));
}

TEST_F(ImportFixeTest, VentilationParLaCleDuCompteEnCentimesQuiFontLaPartCouverte)
{
    // A line without analytic entries is shared out by its account's key as the analytic split
    // shares it: whole cents, the last post taking the rounding, so that the rows make the share
    // the key covers and ANA100 finds no cent left over to put on the post of ANAP.
    execute(QStringLiteral("UPDATE PlanCP SET FlCAna = True WHERE Compte = '706000000'"));
    // Given in lower case, while the rows come back as DIVERS: the post is put in capitals before
    // it is written.
    company::PutPref(QStringLiteral("ANAP"), QStringLiteral("divers"));
    const struct
    {
        const char* montant; // credited to the analytic account
        // With 0.05 shared 50/50, the first post gets 0.025 rounded to 0.03 and the last the
        // remaining 0.02. With 33.33 at 70 and 20, the key covers 90 percent, or 30.00 in cents;
        // P1 takes 23.33 and P2 the other 6.67.
        QList<std::pair<const char*, double>> cle;
        // Under "O" three shares of 33.33 cover 99.99 percent of 10, which rounds to 10.00, so P3
        // takes 3.34 and DIVERS gets no row. A key of 60 percent on 50 leaves a real rest of 20
        // for DIVERS.
        const char* ana100;
        const char* attendu; // post and amount of each row, in the order written
    } cas[] = {
        { "10", { { "P1", 33.33 }, { "P2", 33.33 }, { "P3", 33.34 } }, "N", "P1 3.33|P2 3.33|P3 3.34" },
        { "0.05", { { "P1", 50 }, { "P2", 50 } }, "N", "P1 0.03|P2 0.02" },
        { "33.33", { { "P1", 70 }, { "P2", 20 } }, "N", "P1 23.33|P2 6.67" },
        { "10", { { "P1", 33.33 }, { "P2", 33.33 }, { "P3", 33.33 } }, "O", "P1 3.33|P2 3.33|P3 3.34" },
        { "50", { { "P1", 60 } }, "O", "P1 30|DIVERS 20" },
        // A negative amount is written on its side as a positive one; its rows follow it.
        { "-50", { { "P1", 60 } }, "O", "P1 30|DIVERS 20" },
    };
    for (const auto& c : cas) {
        videLivres();
        company::PutPref(QStringLiteral("ANA100"), QString::fromLatin1(c.ana100));
        // arg writes the percentage with a decimal point whatever the locale, as the SQL needs; a
        // comma would read as one more value.
        for (const auto& [poste, pourcent] : c.cle)
            execute(
                QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('706000000', '%1', %2)")
                    .arg(QString::fromLatin1(poste))
                    .arg(pourcent));
        exchange::ImportFixe import;
        ASSERT_EQ(import.Traitement(fichier(QStringLiteral("ECR  VE.DAT"),
                      { ligneECR("F1", "411000", "150208", c.montant, ""),
                          ligneECR("F1", "706000", "150208", "", c.montant) })),
            exchange::ImportFixe::Issue::Integre)
            << import.Raison().toStdString();
        EXPECT_EQ(lignesAnalytiques(), QString::fromLatin1(c.attendu)) << c.montant << ' ' << c.ana100;
    }
}

TEST_F(ImportFixeTest, VentilationsDuFichierCoupeesAuMontantDansLeSensDeLaLigne)
{
    // Under ANA100 the file's analytic amounts are cut in order to the line's amount, the rest on
    // the post of ANAP; a negative line is cut as its opposite, so that its rest is negative too.
    execute(QStringLiteral("UPDATE PlanCP SET FlCAna = True WHERE Compte = '706000000'"));
    company::PutPref(QStringLiteral("ANAP"), QStringLiteral("divers"));
    // Post on 20 characters, amount on the next 20. The justify calls pad but don't cut, so a
    // longer text would shift all that follows. The return type is spelled out so that a real
    // QByteArray comes back even where Qt's string builder turns + into a proxy over temporaries.
    const auto entree = [](const QByteArray& poste, const QByteArray& montant) -> QByteArray {
        return poste.leftJustified(20) + montant.rightJustified(20);
    };
    const struct
    {
        const char* montant;
        // For a line of 100, ATELIER 70 fits and BUREAU 50 is cut to the 30 left, so DIVERS gets
        // nothing. With ATELIER 60 alone, 40 goes to DIVERS. Under "N" the file's amounts stand
        // and the uncovered 40 is left unassigned.
        QList<std::pair<QByteArray, QByteArray>> entrees;
        const char* ana100;
        const char* attendu;
    } cas[] = {
        { "100", { { "ATELIER", "70" }, { "BUREAU", "50" } }, "O", "ATELIER 70|BUREAU 30" },
        { "100", { { "ATELIER", "60" } }, "O", "ATELIER 60|DIVERS 40" },
        { "-100", { { "ATELIER", "-60" } }, "O", "ATELIER -60|DIVERS -40" },
        { "-100", { { "ATELIER", "-70" }, { "BUREAU", "-50" } }, "O", "ATELIER -70|BUREAU -30" },
        { "-100", { { "ATELIER", "-60" } }, "N", "ATELIER -60" },
    };
    for (const auto& c : cas) {
        videLivres();
        company::PutPref(QStringLiteral("ANA100"), QString::fromLatin1(c.ana100));
        // Entries follow one another without a separator; their fixed width alone tells them
        // apart.
        QByteArray champ;
        for (const auto& [poste, montant] : c.entrees)
            champ += entree(poste, montant);
        exchange::ImportFixe import;
        ASSERT_EQ(import.Traitement(fichier(QStringLiteral("ECR  VE.DAT"),
                      { ligneECR("F1", "411000", "150208", c.montant, ""),
                          ligneECR("F1", "706000", "150208", "", c.montant, { { 384, champ } }) })),
            exchange::ImportFixe::Issue::Integre)
            << import.Raison().toStdString();
        EXPECT_EQ(lignesAnalytiques(), QString::fromLatin1(c.attendu)) << c.montant << ' ' << c.ana100;
    }
}

TEST_F(ImportFixeTest, PlanComptableCreeEtMetAJour)
{
    // 512000 and 445710 are already in the chart and get updated, while 445670 is new: three
    // accounts in all. The "!!" code and the short line make the two rejects.
    const QList<QByteArray> lignes {
        vztest::ligneFixe(308, { { 1, "512000" }, { 10, "banque" }, { 303, "OOOOO" } }),
        vztest::ligneFixe(308, { { 1, "445670" }, { 10, "crédit de TVA" }, { 40, "19,6" } }),
        vztest::ligneFixe(308, { { 1, "445710" }, { 10, "TVA collectée" }, { 40, "5,5" } }),
        vztest::ligneFixe(308, { { 1, "!!" }, { 10, "faux" } }),
        QByteArray("trop court"),
    };
    const QString f = fichier(QStringLiteral("PLANCW01.DAT"), lignes);
    ecran->reponds(QStringLiteral("Créer/&M.A.J."));
    exchange::ImportFixe import;
    ASSERT_EQ(import.TraitementPlan(f), exchange::ImportFixe::Issue::Integre)
        << import.Raison().toStdString();
    EXPECT_EQ(import.Comptes, 3);
    EXPECT_EQ(import.Rejets, 2);
    // The name "banque" is stored with a capital.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '512000000'"))),
        QStringLiteral("Banque"));
    // The file gives five O's, yet FlCAna and FlCLet are expected to stay False on this account:
    // an O is not enough to set each option.
    const char* options[] = { "FlCEch", "FlCEnc", "FlCCum", "FlCAna", "FlCLet" };
    const bool attendues[] = { true, true, true, false, false };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vb::CBool(valeur(QStringLiteral("SELECT %1 FROM PlanCP WHERE Compte = '512000000'")
                                       .arg(QString::fromLatin1(options[i])))),
            attendues[i])
            << options[i];
    // The rate of 19,6 given for 445670 is not kept, while 5,5 on 445710 is read with its decimal
    // comma as 5.5.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT TxTva FROM PlanCP WHERE Compte = '445670000'")), 0);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT TxTva FROM PlanCP WHERE Compte = '445710000'")), 5.5);

    // "-&Quitter" leaves the chart as it is.
    ecran->reponds(QStringLiteral("&Quitter"));
    exchange::ImportFixe import2;
    EXPECT_EQ(import2.TraitementPlan(f), exchange::ImportFixe::Issue::Abandon);
}

TEST_F(ImportFixeTest, UnProcessusTueAuMilieuDuFichierNeLaisseRien)
{
    // In this style gtest starts the program again for the child and runs the test from its
    // beginning, instead of carrying on in a bare fork that has copied the open database handles.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QList<QByteArray> lignes;
    for (int i = 0; i < 20; ++i) {
        const QByteArray r = "P" + QByteArray::number(i);
        lignes << ligneECR(r, "411000", "150208", "10", "") << ligneECR(r, "706000", "150208", "", "10");
    }
    const QString f = fichier(QStringLiteral("ECR  VE.DAT"), lignes);
    const QStringList avant = livres();
    // _exit runs no destructors or exit handlers, so the importer gets no chance to tidy up, as
    // with a killed process. Code 3 shows that the child ended in the progress callback and not by
    // a crash or a normal finish.
    EXPECT_EXIT(
        {
        exchange::ImportFixe import;
        import.Progression = [](qint64 lues, qint64) { if (lues == 30)::_exit(3);
            };
            import.Traitement(f);
},
        ::testing::ExitedWithCode(3), "");
// The shared tables are closed before the database they belong to, which is then opened afresh so
// that the counts come from the file and not from state held in memory.
server::FermeTablesGlobales();
db().Close();
core::base().DbDossier = dao::DBEngine().OpenDatabase(base());
EXPECT_EQ(livres(), avant);
// The file is whole and imports afterwards.
exchange::ImportFixe import;
ASSERT_EQ(import.Traitement(f), exchange::ImportFixe::Issue::Integre) << import.Raison().toStdString();
// Exactly 40: entries surviving from the interrupted run would push the count higher.
EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 40);
}

} // namespace
