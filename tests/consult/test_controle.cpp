// The control of the stored totals and their rebuild from the lines.

#include "tests/consult/societe_controle.h"

#include <csignal>

namespace {

using consult::FinControle;
using consult::FinReorg;
using consult::RangsControle;

// Exercises consult::ControleComptabilite, which compares the stored totals of accounts, journals
// and headers with the lines, and consult::ReorganiseCumuls, which rebuilds them from the lines.
// The tests bring the books to a known state, through the writers or by rows put straight into the
// tables, run one of the two and compare its rows, its end and the totals read by cumuls(). rang()
// turns one row into debit/credit text for this. In two tests the control follows the rebuild on
// the same books and must find them balanced. Observers passed to a run stop it or kill it midway.
QString rang(const RangsControle& r, int i)
{
    return QStringLiteral("%1/%2").arg(r[i].Debit().toDouble()).arg(r[i].Credit().toDouble());
}

class ControleLivres : public SocieteControle
{
};

TEST_F(ControleLivres, DesLivresVidesSontEquilibresEtLeControleEstDate)
{
    // Half a day added to the serial puts the clock at noon on 20/03/2008. The date read back
    // below must keep the .5, the time as well as the day.
    vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2008, 3, 20).serie + 0.5));
    const consult::ResultatControle r = consult::ControleComptabilite();
    EXPECT_EQ(r.fin, FinControle::Equilibree);
    for (int i = 0; i < consult::NombreRangs; ++i)
        EXPECT_EQ(rang(r.rangs, i), QStringLiteral("0/0")) << i;
    EXPECT_EQ(vb::CDate(consult::DernierControle()).serie, vb::DateSerial(2008, 3, 20).serie + 0.5);
    EXPECT_TRUE(textesBoites().isEmpty());
}

// Rows 2 to 4 show what the accounts, journals and lines hold beyond the headers; a header counts
// in row 5 unless validated (Etat 2, row 6).
TEST_F(ControleLivres, LesRangsMontrentCeQuiResteAuDelaDesEntetes)
{
    // compteDebit and compteCredit are the totals stored on 411000, while headers, journals and
    // lines stay at 100 in the five cases. rangDesequilibre is -1 when no row is out of balance.
    struct Cas
    {
        const char* nom;
        int etat;
        double compteDebit, compteCredit;
        FinControle fin;
        int rangDesequilibre;
        const char* rang2;
        const char* rang5;
        const char* rang6;
    };
    // With 150 on the accounts and 100 in the headers, row 2 shows 50/50. The case of 150.004
    // keeps its thousandths in the row yet is balanced, since 0.004 vanishes at two decimals.
    // 150/140 leaves 50/40, and the accounts are named as the row at fault. Etat 0 counts in row 5
    // just as Etat 1 does.
    const Cas cas[] = {
        { "brouillard", 1, 150, 150, FinControle::Equilibree, -1, "50/50", "100/100", "0/0" },
        { "simulation", 0, 150, 150, FinControle::Equilibree, -1, "50/50", "100/100", "0/0" },
        { "validé", 2, 150, 150, FinControle::Equilibree, -1, "50/50", "0/0", "100/100" },
        { "écart au-delà des décimales", 1, 150.004, 150, FinControle::Equilibree, -1, "50.004/50", "100/100",
            "0/0" },
        { "comptes déséquilibrés", 1, 150, 140, FinControle::Desequilibree, consult::RangComptes, "50/40",
            "100/100", "0/0" },
    };
    for (const Cas& c : cas) {
        execute(QStringLiteral("DELETE FROM EcrEnt"));
        execute(QStringLiteral("DELETE FROM Ecritures"));
        // The unbalanced case comes last and expects no control date; without this reset it would
        // find the date left by the case before.
        execute(QStringLiteral("UPDATE DefSte SET ctrlsoldes = Null"));
        ecran->vide();
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES "
                               "(1, 'VE', #6/1/2007#, %1, 100, 100)")
                    .arg(c.etat));
        // Row 2 adds up the whole chart, so each account goes back to 0 before 411000 alone
        // receives the totals of the case.
        execute(QStringLiteral("UPDATE PlanCP SET DebitN = 0, CreditN = 0"));
        execute(QStringLiteral("UPDATE PlanCP SET DebitN = %1, CreditN = %2 WHERE Compte = '411000'")
                    .arg(c.compteDebit)
                    .arg(c.compteCredit));
        // 60 for N and 40 for N+1 make 100 on each side: row 3 adds both years, and nothing
        // remains beyond the headers.
        execute(
            QStringLiteral("UPDATE Journaux SET TotDebN = 60, TotCredN = 60, TotDebN1 = 40, TotCredN1 = 40"));
        ligneBrute(1, QStringLiteral("411000"), QStringLiteral("VE"), 100, 1);
        ligneBrute(1, QStringLiteral("706000"), QStringLiteral("VE"), 100, -1);

        const consult::ResultatControle r = consult::ControleComptabilite();
        EXPECT_EQ(r.fin, c.fin) << c.nom;
        EXPECT_EQ(r.rangDesequilibre, c.rangDesequilibre) << c.nom;
        EXPECT_EQ(rang(r.rangs, consult::RangComptes), QString::fromUtf8(c.rang2)) << c.nom;
        EXPECT_EQ(rang(r.rangs, consult::RangJournaux), QStringLiteral("0/0")) << c.nom;
        EXPECT_EQ(rang(r.rangs, consult::RangEcritures), QStringLiteral("0/0")) << c.nom;
        EXPECT_EQ(rang(r.rangs, consult::RangBrouillard), QString::fromUtf8(c.rang5)) << c.nom;
        EXPECT_EQ(rang(r.rangs, consult::RangValide), QString::fromUtf8(c.rang6)) << c.nom;
        // A control that ends unbalanced leaves no date and shows one box; a balanced one is dated
        // and shows none.
        EXPECT_EQ(core::EstVide(consult::DernierControle()), c.fin != FinControle::Equilibree) << c.nom;
        EXPECT_EQ(textesBoites().size(), c.fin == FinControle::Equilibree ? 0 : 1) << c.nom;
    }
}

TEST_F(ControleLivres, LesLignesComptentParLaRegleDuSigne)
{
    ligneBrute(1, QStringLiteral("411000"), QStringLiteral("VE"), 100, 1);
    // An older row: the same credit of 30 written as a debit of 30 with Signe -1 counts -30 on
    // the credit side... as the writers count it: Signe x Montant on its side.
    execute(
        QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) "
                       "VALUES (1, '009', #6/1/2007#, 'VE', '706000', 30, -1, -1)"));
    // There is no header to deduct here, so row 4 shows the lines whole: 100 on the debit side and
    // 30 x -1 = -30 on the credit side.
    const consult::ResultatControle r = consult::ControleComptabilite(nullptr, true);
    EXPECT_EQ(rang(r.rangs, consult::RangEcritures), QStringLiteral("100/-30"));
    EXPECT_EQ(r.fin, FinControle::Desequilibree);
    EXPECT_TRUE(textesBoites().isEmpty()); // no box when told so
}

// Lets arretApres questions pass, then answers yes: with 2, the third question is the first to get
// a stop.
class SuiviArret : public consult::SuiviControle
{
public:
    int arretApres = 0;
    int appels = 0;
    bool arretDemande() override { return ++appels > arretApres; }
};

TEST_F(ControleLivres, QuitterPendantLeControleLInterromptSansDater)
{
    // Left alone, these empty books would come out balanced and dated. The control therefore has
    // to ask at least five times even without rows, since with 4 the stop comes at the fifth
    // question.
    for (int apres : { 0, 1, 2, 3, 4 }) {
        SuiviArret s;
        s.arretApres = apres;
        const consult::ResultatControle r = consult::ControleComptabilite(&s);
        EXPECT_EQ(r.fin, FinControle::Interrompue) << apres;
        EXPECT_TRUE(core::EstVide(consult::DernierControle())) << apres;
    }
    EXPECT_TRUE(textesBoites().isEmpty());
}

// deuxFactures() yields totals written by the normal writers, which serve as the reference a
// rebuild from the lines has to reach again.
class ReorganisationCumuls : public SocieteControle
{
protected:
    // Two invoices through the writers, the day before N+1 and that day, and the totals they
    // wrote.
    QStringList deuxFactures()
    {
        // The two dates stand on either side of the year change, so one invoice of 120 goes into
        // the N columns and the other into N+1.
        facture(vb::Variant(vb::DateSerial(2007, 12, 31)));
        facture(vb::Variant(vb::DateSerial(2008, 1, 1)), nullptr, QStringLiteral("FA2"));
        // cumuls() does not read Etat, so this leaves the reference unchanged. It splits the
        // headers between rows 5 and 6, 120 in each.
        execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = 1"));
        return cumuls();
    }
};

TEST_F(ReorganisationCumuls, DesLivresVidesSeTerminent)
{
    // No line supports this 5: the rebuild must also reset accounts that have no line at all.
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = 5"));
    const consult::ResultatReorg r = consult::ReorganiseCumuls();
    EXPECT_EQ(r.fin, FinReorg::Terminee);
    EXPECT_EQ(r.libelle(), QStringLiteral("Procédure terminée"));
    EXPECT_EQ(somme(QStringLiteral("SELECT Sum(DebitN) FROM PlanCP")), 0);
}

TEST_F(ReorganisationCumuls, LesCumulsAbimesRedeviennentCeuxDesLignes)
{
    const QStringList attendus = deuxFactures();
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 120);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN1"), QStringLiteral("411000")), 120);
    abimeCumuls();
    // If spoiling changed nothing, the equality after the rebuild would prove nothing.
    ASSERT_NE(cumuls(), attendus);
    const consult::ResultatReorg r = consult::ReorganiseCumuls();
    EXPECT_EQ(r.fin, FinReorg::Terminee);
    EXPECT_EQ(cumuls(), attendus);
    // Here the row holds the full sum of the lines, 120 + 120, whereas the control shows in the
    // same row what remains once the headers are deducted.
    EXPECT_EQ(rang(r.rangs, consult::RangEcritures), QStringLiteral("240/240"));
    EXPECT_EQ(rang(r.rangs, consult::RangValide), QStringLiteral("120/120"));
    EXPECT_EQ(rang(r.rangs, consult::RangBrouillard), QStringLiteral("120/120"));
    // And the control then finds them balanced.
    EXPECT_EQ(consult::ControleComptabilite().fin, FinControle::Equilibree);
    EXPECT_TRUE(textesBoites().isEmpty());
}

TEST_F(ReorganisationCumuls, UnCompteAbsentDuPlanEstAjouteAvecSonMontant)
{
    // The header starts at 0/0 and ligneBrute() updates no total, so the figures of 80 checked
    // below come from the rebuild.
    execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES "
                           "(7, 'VE', #1/1/2008#, 1, 0, 0)"));
    // 467000 is missing from the chart. The line is dated the first day of N+1, so its 80 belongs
    // in DebitN1 and DebitN stays at 0.
    ligneBrute(7, QStringLiteral("467000"), QStringLiteral("VE"), 80, 1, QStringLiteral("#1/1/2008#"));
    ligneBrute(7, QStringLiteral("706000"), QStringLiteral("VE"), 80, -1, QStringLiteral("#1/1/2008#"));
    const consult::ResultatReorg r = consult::ReorganiseCumuls(nullptr, true);
    EXPECT_EQ(r.fin, FinReorg::Terminee);
    EXPECT_EQ(r.comptesAjoutes, 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '467000'"))),
        QStringLiteral("Nom à définir"));
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN1"), QStringLiteral("467000")), 80);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("467000")), 0);
    EXPECT_EQ(entete(7, QStringLiteral("Debit")), 80);
    EXPECT_EQ(totalJournal(QStringLiteral("TotCredN1")), 80);
}

TEST_F(ReorganisationCumuls, LesLignesDeLaPieceZeroSansEnteteSontSupprimeesEtComptees)
{
    const QStringList attendus = deuxFactures();
    // Lines of voucher 0 without a header are deleted and counted. A line of another voucher that
    // does not exist, such as 99 in the next test, stops the rebuild instead.
    ligneBrute(0, QStringLiteral("411000"), QStringLiteral("VE"), 10, 1);
    ligneBrute(0, QStringLiteral("706000"), QStringLiteral("VE"), 10, -1);
    const consult::ResultatReorg r = consult::ReorganiseCumuls(nullptr, true);
    EXPECT_EQ(r.fin, FinReorg::Terminee);
    EXPECT_EQ(r.lignesSansPiece, 2);
    EXPECT_EQ(r.libelle(), QStringLiteral("Procédure terminée (2 lignes sans pièce supprimées)"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = 0")), 0);
    // The 10 on each side must not have entered any total before the lines were deleted.
    EXPECT_EQ(cumuls(), attendus);
}

// A faulty line stops the rebuild before anything is written: the totals stay as they were,
// spoilt or not, and the label says the run was stopped.
TEST_F(ReorganisationCumuls, UneLigneDefectueuseLaisseLesCumulsCommeIlsEtaient)
{
    // A null compte or journal reaches the table as SQL Null through ligneBrute(). defaut is
    // compared with the result's whole text, message with a part of the box.
    struct Cas
    {
        const char* nom;
        long piece;
        const char* compte;
        const char* journal;
        double montant;
        const char* defaut;
        const char* message;
    };
    // The line without a journal carries 0 and still stops the rebuild. A missing account does so
    // with an amount of 5 but not with 0, as the end of the test shows.
    const Cas cas[] = {
        { "pièce inexistante", 99, "411000", "VE", 5, "Donnée défectueuse : Pièce non existante.",
            "La Pièce 99 n'existe plus, la base est endommagée." },
        { "sans compte", 1, nullptr, "VE", 5, "Donnée défectueuse : Compte non renseigné.",
            "L'écriture référence 'R1' de la pièce 1 n'a pas de compte." },
        { "sans journal", 1, "411000", nullptr, 0, "Donnée défectueuse : Journal non renseigné.",
            "L'écriture référence 'R1' de la pièce 1 n'a pas de journal." },
    };
    deuxFactures();
    abimeCumuls();
    // The reference is the spoilt state, not the right one: had the rebuild mended a single total
    // before stopping, the texts would differ.
    const QStringList abimes = cumuls();
    for (const Cas& c : cas) {
        ecran->vide();
        ligneBrute(c.piece, c.compte ? QString::fromLatin1(c.compte) : QString(),
            c.journal ? QString::fromLatin1(c.journal) : QString(), c.montant, 1);
        const consult::ResultatReorg r = consult::ReorganiseCumuls();
        EXPECT_EQ(r.fin, FinReorg::Interrompue) << c.nom;
        EXPECT_TRUE(r.rouge()) << c.nom;
        EXPECT_EQ(r.libelle(), QStringLiteral("Procédure interrompue")) << c.nom;
        EXPECT_EQ(r.defaut, QString::fromUtf8(c.defaut)) << c.nom;
        EXPECT_EQ(cumuls(), abimes) << c.nom;
        ASSERT_EQ(ecran->boites().size(), 1) << c.nom;
        EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Arrêt de la procédure")) << c.nom;
        EXPECT_TRUE(ecran->boites().first().texte.contains(QString::fromUtf8(c.message)))
            << ecran->boites().first().texte.toStdString();
        // R1 is the reference ligneBrute() gives by default. The faulty line has to go before the
        // next case, or its defect could be reported in place of the new one.
        execute(QStringLiteral("DELETE FROM Ecritures WHERE Reference = 'R1'"));
    }
    // A line without account and without amount passes.
    ligneBrute(1, QString(), QStringLiteral("VE"), 0, 1);
    EXPECT_EQ(consult::ReorganiseCumuls(nullptr, true).fin, FinReorg::Terminee);
}

TEST_F(ReorganisationCumuls, DesPiecesValideesDesequilibreesLeDisent)
{
    deuxFactures();
    // Voucher 1 is validated, and this lone debit brings it to 125 against 120.
    ligneBrute(1, QStringLiteral("411000"), QStringLiteral("VE"), 5, 1);
    const consult::ResultatReorg r = consult::ReorganiseCumuls();
    EXPECT_EQ(r.fin, FinReorg::Desequilibree);
    // Unlike a faulty line, an imbalance does not keep the rebuilt totals from being written: the
    // header already shows 120 + 5.
    EXPECT_EQ(entete(1, QStringLiteral("Debit")), 125);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Contrôle"));
    EXPECT_TRUE(ecran->boites().first().texte.contains(QStringLiteral("Les Données sont endommagées!")));
}

// An import's amounts beyond the company's two decimals: each line counts for its amount rounded
// (an older row's Signe applied after), so vouchers balanced to the cent are balanced, the rebuilt
// totals are those of the rounded lines and the control then finds nothing to say.
TEST_F(ReorganisationCumuls, LesMontantsAuDelaDesDecimalesComptentArrondisLigneParLigne)
{
    // Added up first and rounded afterwards, the debits with the older row below would give 3 x
    // 10.004 - 2.003 = 28.009, so 28.01 against a credit of 28. Rounded line by line they give 3 x
    // 10 - 2 = 28.
    for (long piece : { 1, 2, 3 }) {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit) VALUES "
                               "(%1, 'VE', #6/1/2007#, 2, 0, 0)")
                    .arg(piece));
        ligneBrute(piece, QStringLiteral("411000"), QStringLiteral("VE"), 10.004, 1);
        ligneBrute(piece, QStringLiteral("706000"), QStringLiteral("VE"), 10, -1);
    }
    // An older row: a debit of -2.003 written as Montant 2.003 with Signe -1, and its credit.
    execute(
        QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) "
                       "VALUES (1, '901', #6/1/2007#, 'VE', '411000', 2.003, 1, -1)"));
    execute(
        QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe) "
                       "VALUES (1, '902', #6/1/2007#, 'VE', '706000', 2, -1, -1)"));
    const consult::ResultatReorg r = consult::ReorganiseCumuls();
    EXPECT_EQ(r.fin, FinReorg::Terminee) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(rang(r.rangs, consult::RangValide), QStringLiteral("28/28"));
    // The older row belongs to voucher 1, so its header is 10 - 2.
    EXPECT_EQ(entete(1, QStringLiteral("Debit")), 8);
    EXPECT_EQ(entete(2, QStringLiteral("Debit")), 10);
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN"), QStringLiteral("411000")), 28);
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 28);
    const consult::ResultatControle c = consult::ControleComptabilite();
    EXPECT_EQ(c.fin, FinControle::Equilibree);
    // The control has to round the lines in the same way: 28 less the 28 of the headers leaves
    // nothing.
    EXPECT_EQ(rang(c.rangs, consult::RangEcritures), QStringLiteral("0/0"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

// Killed while it writes, the rebuild leaves the totals as they were.
class SuiviTue : public consult::SuiviControle
{
public:
    void affiche(const consult::RangsControle&, int progression) override
    {
        // Both limits are left out, so the kill falls inside the second half of the progress and
        // not once the run has reached 100.
        if (progression > 50 && progression < 100) ::raise(SIGKILL);
    }
};

TEST_F(ReorganisationCumuls, UnPosteTuePendantLEcritureLaisseLesCumulsCommeIlsEtaient)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    deuxFactures();
    // Forty more accounts, 600000 to 600039, give the rebuild more rows to write. Should no
    // progress between 50 and 100 be reported, the child would leave through _Exit(0) and the
    // death test would fail.
    for (int i = 0; i < 40; ++i)
        compte(QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')));
    abimeCumuls();
    const QStringList abimes = cumuls();
    EXPECT_EXIT(
        {
            SuiviTue s;
            consult::ReorganiseCumuls(&s, true);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    // The parent reads the database the child was writing: no account may be rebuilt while others
    // are still spoilt.
    EXPECT_EQ(cumuls(), abimes);
    // What the killed run left behind must not block the next one either.
    EXPECT_EQ(consult::ReorganiseCumuls(nullptr, true).fin, FinReorg::Terminee);
    EXPECT_NE(cumuls(), abimes);
}

} // namespace

// The window registers the option when it opens and frees it when it closes; the rebuild, which
// registers it too, leaves the window's entry alone, whatever the length of the company codes in
// the task registry.
TEST_F(ReorganisationCumuls, LOptionDejaTenueParLaFenetreLeResteApres)
{
    // This length is shared by the whole program, so it is saved here and put back after the loop.
    const int longueurAvant = core::programme().LgCodeDossier;
    const QString cle = QStringLiteral("X %1").arg(consult::OptionControle);
    // Entries are decoded before the comparison, since their layout depends on the length in force
    // when they are read.
    const auto tenues = [&] {
        int n = 0;
        for (const QString& e : company::registre().entrees())
            n += company::DecodeTache(e).Tache == cle ? 1 : 0;
        return n;
    };
    QList<int> apres;
    // SOC1 is shorter than the length of 8, while AB fills the length of 2 exactly.
    for (const auto& [longueur, societe] : { std::pair { 8, "SOC1" }, std::pair { 2, "AB" } }) {
        core::programme().LgCodeDossier = longueur;
        company::registre().CleSociete(QString::fromLatin1(societe));
        // Plays the window's part; an empty text means the reservation was granted.
        ASSERT_EQ(company::registre().ReserveTache(cle, QString()), QString()) << longueur;
        EXPECT_EQ(consult::ReorganiseCumuls(nullptr, true).fin, FinReorg::Terminee) << longueur;
        // The count has to come before EnleveTachesPoste(), which removes the workstation's
        // entries and gives the next pass a clear start.
        apres << tenues();
        company::registre().EnleveTachesPoste();
    }
    core::programme().LgCodeDossier = longueurAvant;
    // At least one entry left shows that the rebuild did not free what the window holds, and equal
    // counts show the same outcome at both lengths.
    EXPECT_GE(apres.value(0), 1);
    EXPECT_EQ(apres.value(1), apres.value(0));
}
