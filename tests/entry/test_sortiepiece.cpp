// Leaving a voucher: balanced, balanced by a line on the suspense, rounding or treasury account,
// refused, or left unbalanced, by the journal's options E20, E21, E28 and E35.

#include "company/preferences.h"
#include "entry/lignes.h"
#include "entry/sortiepiece.h"
#include "platform/vb/format.h"
#include "tests/entry/societe_ecritures.h"

#include <gtest/gtest.h>

namespace {

// Drives entry::SoldePiece, which decides whether a voucher may be left and may write the line
// that balances it. A test sets the journal's options, writes a voucher with EcritPiece, describes
// it in a PieceASolder with its totals, and queues the answer to a question if one is expected. It
// then checks the returned IssueSortie, the message boxes and the rows in Ecritures. Options,
// accounts and answers must be in place before SoldePiece runs. The last tests cover
// DateEnteteLignesDatees, which works on plain values and needs no company.
const vb::Variant kMai2007 = vb::DateSerial(2007, 5, 3);

class Sortie : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        // The base comes first: it prepares the company that plan() then fills.
        SocieteEcritures::SetUp();
        plan();
    }
    // Both options are given on each call, "O" for on and "N" for off, so a test never depends on
    // a default.
    static void options(const QString& e20, const QString& e21)
    {
        company::PutPref(QStringLiteral("E20"), e20);
        company::PutPref(QStringLiteral("E21"), e21);
    }
    // A voucher of journal `code` written line by line, as the window leaves it: debit `debit` on
    // 411000, credit `credit` on 706000.
    entry::PieceASolder piece(double debit, double credit, const QString& code = QStringLiteral("VE"))
    {
        m_entete = entete(code, kMai2007);
        // The sign of the amount chooses the side: a positive amount is a debit and a negative one
        // a credit, hence the minus before `credit`.
        QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), debit, QStringLiteral("FA1")),
            ligne(QStringLiteral("706000"), -credit, QStringLiteral("FA1")) };
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(entry::EcritPiece(m_entete, l));
        entry::PieceASolder p;
        p.entete = &m_entete;
        // The totals are handed over as the window would have them; they must match the lines just
        // written.
        p.debit = vb::Currency::fromDouble(debit);
        p.credit = vb::Currency::fromDouble(credit);
        // The suspense account is read here, once. A test that needs one must update CmptAtt
        // before calling piece(), or the voucher carries an empty account.
        p.compteAttente = vb::CStr(valeur(
            QStringLiteral("SELECT CmptAtt FROM Journaux WHERE Code = '") + code + QStringLiteral("'")));
        p.reference = QStringLiteral("FA1");
        p.libelle = QStringLiteral("Vente");
        return p;
    }
    // Debit minus credit over every line of the account: a credit of 100 gives -100. SQL's Sum
    // skips Null, so a line whose Signe is empty would not be counted here.
    double solde(const QString& compte)
    {
        return somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures WHERE Compte = '")
            + compte + QStringLiteral("'"));
    }

    // The treasury journal BQ under E35, its treasury account 512000: the header of a voucher of
    // May 2007 and its two lines, 300 on 411000 and 200 on 411100.
    QList<entry::LigneEcriture> lignesTresorerie()
    {
        // The journal row must exist before the UPDATE below, which would otherwise match nothing
        // and leave BQ without its treasury account.
        journal(QStringLiteral("BQ"), QStringLiteral("T"));
        compte(QStringLiteral("512000"));
        compte(QStringLiteral("411100"));
        execute(QStringLiteral("UPDATE Journaux SET cmptsold = '512000' WHERE Code = 'BQ'"));
        // E20 and E21 are both on, so the absence of any question in the tests that use this shows
        // that E35 settles the voucher by itself.
        options(QStringLiteral("O"), QStringLiteral("O"));
        company::PutPref(QStringLiteral("E35"), QStringLiteral("O"));
        m_entete = entete(QStringLiteral("BQ"), kMai2007);
        return { ligne(QStringLiteral("411000"), 300, QStringLiteral("RG")), ligne(QStringLiteral("411100"), 200, QStringLiteral("RG")) };
    }
    // That voucher as the window leaves it, 500 on the debit.
    entry::PieceASolder pieceTresorerie()
    {
        // Call it after lignesTresorerie(), which fills m_entete. The credit and the suspense
        // account keep their defaults: the treasury line, still to be made, is what will balance
        // the 500.
        entry::PieceASolder p;
        p.entete = &m_entete;
        p.debit = vb::Currency::fromDouble(500);
        p.typeJournal = QStringLiteral("T");
        p.compteTresorerie = QStringLiteral("512000");
        p.reference = QStringLiteral("RG");
        return p;
    }

    // Kept in the fixture because PieceASolder holds only a pointer to it: a local in piece()
    // would be gone once the function returned. SoldePiece also updates it, which is how the tests
    // see the new totals.
    entry::EntetePiece m_entete;
};

TEST_F(Sortie, UnePieceSoldeeSeQuitteSansQuestion)
{
    // Both options are on, so only the equal totals can explain that nothing is asked or written.
    options(QStringLiteral("O"), QStringLiteral("O"));
    entry::PieceASolder p = piece(100, 100);
    const entry::IssueSortie r = entry::SoldePiece(p);
    EXPECT_TRUE(r.quitter);
    EXPECT_FALSE(r.ligneEcrite);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Sortie, LeCompteDAttenteSoldeLaPieceApresLaQuestion)
{
    // Before piece(), which copies the account into the voucher.
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'VE'"));
    options(QStringLiteral("O"), QStringLiteral("O"));
    entry::PieceASolder p = piece(1000, 900);
    // The answer is queued first, since the box is raised and answered inside SoldePiece. It is
    // the button's caption, with its "&" access key.
    ecran->reponds(QStringLiteral("&Oui"));
    const entry::IssueSortie r = entry::SoldePiece(p);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Confirmation de sortie"));
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral(
            "La pièce n'est pas soldée.\nLe compte d'attente 471000 va être mouvementé pour le solde,\n soit "
            "100,00 E.\nSouhaitez-vous quitter la saisie ?"));
    EXPECT_TRUE(r.quitter);
    ASSERT_TRUE(r.ligneEcrite);
    EXPECT_EQ(vb::CStr(r.ligne.LibManu), QStringLiteral("Régularisation"));
    // The debit exceeds the credit by 1000 - 900 = 100, so the line goes on the credit: Montant
    // stays positive at 100 and Sens carries the side.
    EXPECT_EQ(vb::CLng(r.ligne.Sens), -1);
    EXPECT_EQ(vb::CDbl(r.ligne.Montant), 100);
    EXPECT_EQ(vb::CDate(r.ligne.Date).serie, vb::CDate(kMai2007).serie);
    EXPECT_EQ(vb::CStr(r.ligne.Reference), QStringLiteral("FA1"));
    EXPECT_EQ(solde(QStringLiteral("471000")), -100);
    // The header read back carries the balanced totals.
    EXPECT_EQ(vb::CDbl(m_entete.Debit), 1000);
    EXPECT_EQ(vb::CDbl(m_entete.Credit), 1000);
}

TEST_F(Sortie, NonGardeLaPieceSansRienEcrire)
{
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'VE'"));
    options(QStringLiteral("O"), QStringLiteral("O"));
    entry::PieceASolder p = piece(1000, 900);
    ecran->reponds(QStringLiteral("&Non"));
    // The question comes before the write, so refusing leaves no line on the suspense account to
    // undo.
    EXPECT_FALSE(entry::SoldePiece(p).quitter);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '471000'")), 0);
}

TEST_F(Sortie, SansCompteDAttenteLaSortieEstAnnulee)
{
    options(QStringLiteral("O"), QStringLiteral("O"));
    entry::PieceASolder p = piece(1000, 900);
    // The journal has no suspense account here, so SoldePiece has nowhere to put the difference:
    // it informs, keeps the user in the voucher and writes nothing.
    EXPECT_FALSE(entry::SoldePiece(p).quitter);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Sortie annulée."));
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral(
            "Vous n'avez pas défini le compte d'attente de ce journal.\nVeuillez équilibrer votre saisie "
            "manuellement."));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
}

TEST_F(Sortie, SansE21LaLigneEstEcriteSansQuestion)
{
    execute(QStringLiteral("UPDATE Journaux SET CmptAtt = '471000' WHERE Code = 'VE'"));
    options(QStringLiteral("O"), QStringLiteral("N"));
    // The totals are reversed on purpose: with 100 missing on the debit, the line takes Sens 1 and
    // the account ends at +100. This covers the side that the test with a question does not.
    entry::PieceASolder p = piece(900, 1000);
    const entry::IssueSortie r = entry::SoldePiece(p);
    EXPECT_TRUE(r.quitter);
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_EQ(vb::CLng(r.ligne.Sens), 1);
    EXPECT_EQ(solde(QStringLiteral("471000")), 100);
}

struct CasDesequilibre
{
    const char* nom;
    const char* reponse;
    bool quitter;
};

// Inherits from Sortie to reuse its helpers, and takes the answer and the expected outcome as
// parameter.
class SortieDesequilibree : public Sortie, public ::testing::WithParamInterface<CasDesequilibre>
{
};

TEST_P(SortieDesequilibree, AvertitSansEquilibrer)
{
    // With E20 off no balancing line is written; E21 alone only warns, and the answer decides
    // whether to leave.
    options(QStringLiteral("N"), QStringLiteral("O"));
    entry::PieceASolder p = piece(1000, 900);
    ecran->reponds(QString::fromUtf8(GetParam().reponse));
    EXPECT_EQ(entry::SoldePiece(p).quitter, GetParam().quitter);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Pièce déséquilibrée"));
    // Two lines whichever the answer: leaving does not balance the voucher behind the user's back.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
}

// googletest accepts only letters, digits and underscores in test names, so the names come from
// `nom` and not from the captions, which hold an "&".
INSTANTIATE_TEST_SUITE_P(Sortie, SortieDesequilibree,
    ::testing::Values(CasDesequilibre { "Oui", "&Oui", true }, CasDesequilibre { "Non", "&Non", false }),
    [](const ::testing::TestParamInfo<CasDesequilibre>& info) { return std::string(info.param.nom); });

TEST_F(Sortie, SansE20NiE21LaPieceSeQuitteDesequilibree)
{
    options(QStringLiteral("N"), QStringLiteral("N"));
    entry::PieceASolder p = piece(1000, 900);
    EXPECT_TRUE(entry::SoldePiece(p).quitter);
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Sortie, LeJournalDeTresorerieAvecE35RefaitSesLignesDeTresorerie)
{
    QList<entry::LigneEcriture> l = lignesTresorerie();
    // One line is moved to 12 May while the header stays on 3 May, to see which date the treasury
    // line takes.
    l[1].Date = vb::DateSerial(2007, 5, 12);
    ASSERT_TRUE(entry::EcritPiece(m_entete, l));
    entry::PieceASolder p = pieceTresorerie();
    const entry::IssueSortie r = entry::SoldePiece(p);
    EXPECT_TRUE(r.quitter);
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_EQ(solde(QStringLiteral("512000")), -500);
    // Date literals between # signs are read month first: this is 12 May, not 5 December.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '512000' AND [Date] = #05/12/2007#")), 1);

    // A line changed to 250: the treasury line follows.
    l[0].Montant = vb::Currency::fromDouble(250);
    // Only this line is rewritten; the treasury line still holds the old 500 until SoldePiece runs
    // again.
    ASSERT_TRUE(entry::EcritLigneEcriture(l[0], nullptr, nullptr, { true }));
    // 250 + 200 = 450 on the debit, against the 500 of the old treasury line on the credit. The
    // outcome must be one line of 450, not the old line plus a correction of 50.
    p.debit = vb::Currency::fromDouble(450);
    p.credit = vb::Currency::fromDouble(500);
    EXPECT_TRUE(entry::SoldePiece(p).quitter);
    EXPECT_EQ(solde(QStringLiteral("512000")), -450);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '512000'")), 1);

    // The other lines gone, the treasury line goes too.
    ASSERT_TRUE(entry::SupprimeLigneSansQuestion(lignes(), l[0].Numero));
    ASSERT_TRUE(entry::SupprimeLigneSansQuestion(lignes(), l[1].Numero));
    p.debit = {};
    // Only the treasury line is left, so its 450 is the whole credit. With nothing to balance it
    // must be deleted, not rebuilt, and the header's totals fall back to zero.
    p.credit = vb::Currency::fromDouble(450);
    EXPECT_TRUE(entry::SoldePiece(p).quitter);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(entete(m_entete.Piece, QStringLiteral("Debit")), 0);
    EXPECT_EQ(entete(m_entete.Piece, QStringLiteral("Credit")), 0);
}

// A line of an older form whose Signe was left empty counts with its amount as it stands: the
// treasury line rebuilt by E35 takes it in.
TEST_F(Sortie, LaTresorerieRefaiteParE35CompteUneLigneAuSigneVide)
{
    QList<entry::LigneEcriture> l = lignesTresorerie();
    ASSERT_TRUE(entry::EcritPiece(m_entete, l));
    // Emptied once the line is stored. In SQL a product with Null is Null and Sum skips it, so a
    // plain total would miss these 200 and rebuild the treasury line at 300 instead of 500.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = Null WHERE Compte = '411100'"));
    entry::PieceASolder p = pieceTresorerie();
    EXPECT_TRUE(entry::SoldePiece(p).quitter);
    EXPECT_EQ(solde(QStringLiteral("512000")), -500);
}

TEST_F(Sortie, UnEcartDArrondiVaSurLeCompteDeRegularisation)
{
    options(QStringLiteral("O"), QStringLiteral("O"));
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro, DeviseIn) VALUES ('E', 'Euro', 1, True)"));
    // The rate is in francs per euro: 3 / 6.55957 gives 0.457, rounded to 0.46, while 1 / 6.55957
    // gives 0.152, rounded to 0.15, and three times that is 0.45.
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, valeuro, DeviseIn) VALUES ('F', 'Franc', 6.55957, True)"));
    // Three francs on the debit are 0,46 euro; one franc three times on the credit, 0,45.
    m_entete = entete(QStringLiteral("VE"), kMai2007);
    m_entete.Devise = QStringLiteral("F");
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("411000"), 0.46), ligne(QStringLiteral("706000"), -0.15),
        ligne(QStringLiteral("706000"), -0.15), ligne(QStringLiteral("445710"), -0.15) };
    // The amounts in francs balance exactly, 3 against 1 + 1 + 1; only their conversions differ.
    l[0].devMontant = vb::Currency::fromDouble(3);
    for (int i = 1; i < 4; ++i)
        l[i].devMontant = vb::Currency::fromDouble(1);
    ASSERT_TRUE(entry::EcritPiece(m_entete, l));
    entry::PieceASolder p;
    p.entete = &m_entete;
    p.debit = vb::Currency::fromDouble(0.46);
    p.credit = vb::Currency::fromDouble(0.45);
    // Equal totals in the voucher's currency mark the 0.01 as a rounding difference. That is why
    // the line goes to 471EURO00 although a suspense account is given just below.
    p.debitDevise = vb::Currency::fromDouble(3);
    p.creditDevise = vb::Currency::fromDouble(3);
    p.compteAttente = QStringLiteral("471000");
    ecran->reponds(QStringLiteral("&Oui"));
    const entry::IssueSortie r = entry::SoldePiece(p);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("La pièce n'est pas soldée.\nLe compte de régularisation d'arrondis 471EURO00\n va être "
                       "mouvementé pour le solde, soit 0,01.\nSouhaitez-vous quitter la saisie ?"));
    EXPECT_TRUE(r.quitter);
    EXPECT_EQ(vb::CStr(r.ligne.Compte), QStringLiteral("471EURO00"));
    EXPECT_EQ(solde(QStringLiteral("471EURO00")), -0.01);
    // The rounding account must be in the chart exactly once, since the new line refers to it.
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '471EURO00'")), 1);
    EXPECT_EQ(vb::CDbl(m_entete.Debit), vb::CDbl(m_entete.Credit));
}

TEST_F(Sortie, UnePieceSansLignesPerdSonEntete)
{
    entry::PieceASolder p = piece(100, 100);
    // While lines remain, the call refuses and leaves the header alone; the deletions below need
    // it still there.
    EXPECT_FALSE(entry::SupprimePieceSansLignes(m_entete.Piece));
    // The lowest number is looked up again for each deletion, so the same query gives the first
    // line and then the second.
    ASSERT_TRUE(entry::SupprimeLigneSansQuestion(
        lignes(), vb::CLng(valeur(QStringLiteral("SELECT Min(Numero) FROM Ecritures")))));
    ASSERT_TRUE(entry::SupprimeLigneSansQuestion(
        lignes(), vb::CLng(valeur(QStringLiteral("SELECT Min(Numero) FROM Ecritures")))));
    EXPECT_TRUE(entry::SupprimePieceSansLignes(m_entete.Piece));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    // The journal's running total must come back to zero along with the voucher.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN")), 0);
    EXPECT_TRUE(ecran->boites().isEmpty());
    (void)p;
}

} // namespace

namespace {

// Lines dated one by one: the header takes the earliest of its date and the lines' dates.
struct CasDateEntete
{
    const char* nom;
    const char* entete;
    // The date cells as typed: a full date, a day alone, an empty cell or something unreadable.
    QStringList cellules;
    // Month as MM/yy that completes a cell holding only a day; empty when the cells carry full
    // dates.
    QString mois;
    const char* attendue;
};

// A plain test fixture: the rule is computed from its arguments, so no company is opened.
class DateEntete : public ::testing::TestWithParam<CasDateEntete>
{
};

TEST_P(DateEntete, PrendLaPlusAncienneDesDates)
{
    const CasDateEntete& c = GetParam();
    const vb::Variant d = entry::DateEnteteLignesDatees(vb::Variant(QString::fromLatin1(c.entete)), c.cellules, c.mois);
    EXPECT_EQ(vb::Format(d, QStringLiteral("dd/mm/yyyy")), QString::fromLatin1(c.attendue));
}

// The header's date only ever moves back. With the month 03/08, "2" reads as 02/03/2008 and wins
// over the 5th, while "12" is later and changes nothing. Empty or invalid cells are passed over,
// so a voucher with no usable cell keeps its header's date.
INSTANTIATE_TEST_SUITE_P(Lignes, DateEntete,
    ::testing::Values(
        // The example of the rule: lines on the 3rd and the 12th, the header on the 5th.
        CasDateEntete { "LaLigneDuTroisPasseAvantLEnteteDuCinq", "05/03/2008", { "03/03/2008", "12/03/2008" }, {},
            "03/03/2008" },
        CasDateEntete { "DesLignesPlusTardivesLaissentLEntete", "05/03/2008", { "12/03/2008", "" }, {}, "05/03/2008" },
        CasDateEntete { "UnJourSeLitDansLeMoisDeLEntete", "05/03/2008", { "2", "12" }, QStringLiteral("03/08"),
            "02/03/2008" },
        CasDateEntete { "UneCelluleInvalideNeComptePas", "05/03/2008", { "xx/03/2008", "" }, {},
            "05/03/2008" }),
    [](const ::testing::TestParamInfo<CasDateEntete>& i) { return std::string(i.param.nom); });

} // namespace
