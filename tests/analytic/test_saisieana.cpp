// The analytic entry of a journal and a month: free and tied lines, the cell rules, the checks
// before the validation and the validation written whole or not at all.

#include "analytic/saisieana.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "tests/analytic/fixture_analytique.h"

using namespace analytic;
using C = SaisieAna::Colonne;

namespace {

// The tests follow the course of an entry: charge loads a journal and month, change types into
// cells, supprime drops lines and valide writes the result, which is mostly read back from the
// EcrAna table. They count on the voucher of the base fixture, in journal AC and May 2007, whose
// entry line charge carries the tied lines A1 of 120 and A2 of 80. A star marks tied lines in the
// lists of lignesAna.
class SaisieAnalytique : public SocieteAnalytique
{
protected:
    // "05/07" is month then year. The dates typed through tape are day first, those given to
    // ligneLibre month first.
    vb::Variant mai() const { return PremierJourMois(QStringLiteral("05/07")); }
    // A free line typed on line n.
    static void tape(SaisieAna& s, int n, const QString& poste, const QString& date, double debit, double credit = 0)
    {
        // An index just past the last line starts a new line, so callers number on from what is
        // loaded: with L1 alone at 0, the first typed line is 1.
        s.change(n, C::Poste, vb::Variant(poste));
        s.change(n, C::Date, vb::Variant(date));
        s.change(n, C::Compte, vb::Variant(QStringLiteral("601000")));
        // A zero is not typed at all: two zeros leave a line without an amount.
        if (debit != 0) s.change(n, C::Debit, vb::Variant(debit));
        if (credit != 0) s.change(n, C::Credit, vb::Variant(credit));
    }
};

TEST_F(SaisieAnalytique, LesLignesLibresEtLieesSeChargentParJournalEtMois)
{
    ligneLibre(QStringLiteral("L1"), QStringLiteral("05/20/2007"), 30, -1);
    ligneLibre(QStringLiteral("L2"), QStringLiteral("06/01/2007"), 40);
    ligneLibre(QStringLiteral("L3"), QStringLiteral("05/02/2007"), 50, 1, QStringLiteral("VE"));
    SaisieAna s;
    // Only L1 fits: L2 is dated in June and L3 is in journal VE. The journal is found although
    // given in lower case.
    s.charge(QStringLiteral("ac"), mai(), false);
    ASSERT_EQ(s.nombre(), 1);
    EXPECT_EQ(s.ligne(0).Poste, QStringLiteral("L1"));
    EXPECT_EQ(s.ligne(0).Credit, 30);
    s.charge(QStringLiteral("AC"), mai(), true);
    ASSERT_EQ(s.nombre(), 3);
    // Tied lines come before the free ones. They make the debit, 120 + 80 = 200, and L1, created
    // with sign -1, makes the credit of 30.
    EXPECT_TRUE(s.ligne(0).liee());
    EXPECT_EQ(s.totalDebit(), 200);
    EXPECT_EQ(s.totalCredit(), 30);
}

TEST_F(SaisieAnalytique, UneLigneLibreSaisieSEcritAvecLeRangSuivant)
{
    ligneLibre(QStringLiteral("L1"), QStringLiteral("05/20/2007"), 30);
    // Read before the validation, because B1 is expected to take this very rank.
    const int lig = SaisieAna::GetNextLig();
    SaisieAna s;
    s.charge(QStringLiteral("AC"), mai(), false);
    EXPECT_FALSE(s.modifie());
    tape(s, 1, QStringLiteral("b1"), QStringLiteral("12/05/07"), 0, 75.5);
    tape(s, 2, QStringLiteral("B2"), QStringLiteral("13/05/07"), 0); // no amount: not written
    ASSERT_TRUE(s.valide());
    EXPECT_EQ(lignesAna(QStringLiteral("NumEcr = 0")), (QStringList { QStringLiteral("L1:30.00"), QStringLiteral("B1:-75.50") }));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Lig FROM EcrAna WHERE Code = 'B1'"))), lig);
    // The credit is carried by the negative amount, -75.50 in the list above, while Signe stays 1.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Signe FROM EcrAna WHERE Code = 'B1'"))), 1);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Journal FROM EcrAna WHERE Code = 'B1'"))), QStringLiteral("AC"));
    // The entry now holds what was written; nothing more to write.
    EXPECT_FALSE(s.modifie());
    // L1 and B1 remain; B2, which had no amount, has left the entry too.
    EXPECT_EQ(s.nombre(), 2);
}

TEST_F(SaisieAnalytique, UnMontantDUnCoteEfaceLAutre)
{
    SaisieAna s;
    s.charge(QStringLiteral("AC"), mai(), false);
    tape(s, 0, QStringLiteral("B1"), QStringLiteral("12/05/07"), 50);
    EXPECT_EQ(s.totalDebit(), 50);
    // The 100 replaces the debit of 50 instead of being netted against it, and the totals follow
    // without a validation.
    s.change(0, C::Credit, vb::Variant(100));
    EXPECT_EQ(s.ligne(0).Debit, 0);
    EXPECT_EQ(s.ligne(0).Credit, 100);
    EXPECT_EQ(s.totalDebit(), 0);
    EXPECT_EQ(s.totalCredit(), 100);
}

TEST_F(SaisieAnalytique, UneLigneIncompleteArreteLaValidationAvantToute_ecriture)
{
    const struct
    {
        const char* nom;
        std::function<void(SaisieAna&)> efface;
        C colonne;
        const char* message;
    } cas[] = {
        { "poste", [](SaisieAna& s) { s.change(1, C::Poste, {}); }, C::Poste, "!#Vous devez saisir le poste analytique." },
        { "date", [](SaisieAna& s) { s.change(1, C::Date, {}); }, C::Date, "!#Vous devez saisir la date." },
        { "compte", [](SaisieAna& s) { s.change(1, C::Compte, {}); }, C::Compte, "!#Vous devez saisir le compte comptable." },
    };
    for (const auto& c : cas) {
        SaisieAna s;
        s.charge(QStringLiteral("AC"), mai(), false);
        tape(s, 0, QStringLiteral("B1"), QStringLiteral("12/05/07"), 10);
        tape(s, 1, QStringLiteral("B2"), QStringLiteral("12/05/07"), 20);
        c.efface(s);
        const auto manque = s.controle(vb::Variant(vb::DateSerial(2007, 5, 31)));
        ASSERT_TRUE(manque) << c.nom;
        EXPECT_EQ(manque->ligne, 1) << c.nom;
        EXPECT_EQ(manque->colonne, c.colonne) << c.nom;
        EXPECT_EQ(manque->message, QString::fromUtf8(c.message));
        // The missing date is still reported, but the line now carries the day passed to controle,
        // the 31st.
        if (c.colonne == C::Date) EXPECT_EQ(vb::Day(s.ligne(1).Date), 31);
        EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = 0")), 0) << c.nom;
    }
}

TEST_F(SaisieAnalytique, UneLigneLieeAvecAna100NeSeModifieNiNeSEfface)
{
    // With true, only the poste of a tied line stays open. With the default, its debit can be
    // changed as well, as the next test shows.
    SaisieAna s(true);
    s.charge(QStringLiteral("AC"), mai(), true);
    ASSERT_TRUE(s.ligne(0).liee());
    for (C c : { C::Date, C::Compte, C::Debit, C::Credit })
        EXPECT_FALSE(s.modifiable(0, c));
    EXPECT_TRUE(s.modifiable(0, C::Poste));
    EXPECT_FALSE(s.change(0, C::Debit, vb::Variant(5)));
    // supprime answers with the text of the refusal, or an empty string once the line is gone.
    EXPECT_EQ(s.supprime(0),
        QStringLiteral("Vous ne pouvez effacer une ligne liée comptablement avec une répartition analytique à 100 %"));
    EXPECT_EQ(s.nombre(), 2);
}

TEST_F(SaisieAnalytique, EffacerLaDerniereLigneLieeEnleveFlAna)
{
    SaisieAna s;
    s.charge(QStringLiteral("AC"), mai(), true);
    ASSERT_EQ(s.nombre(), 2);
    EXPECT_TRUE(s.modifiable(0, C::Debit));
    EXPECT_FALSE(s.modifiable(0, C::Date));
    ASSERT_EQ(s.supprime(0), QString());
    // supprime only takes the line out of the entry; EcrAna and FlAna follow at valide.
    ASSERT_TRUE(s.valide());
    EXPECT_TRUE(flAna(charge)); // A2 remains
    // Index 0 again: A2 moved up when A1 was removed.
    ASSERT_EQ(s.supprime(0), QString());
    ASSERT_TRUE(s.valide());
    EXPECT_FALSE(flAna(charge));
    EXPECT_EQ(nombre(QStringLiteral("EcrAna")), 0);
}

TEST_F(SaisieAnalytique, RienNeSEcritDansUnMoisClosNiSurUnePieceValidee)
{
    const struct
    {
        const char* nom;
        std::function<void()> prepare;
        const char* debut;
    } cas[] = {
        { "mois clos", [&] { clotureJournal(QStringLiteral("AC"), 2007, 5); }, "Le journal AC est clôturé" },
        { "pièce validée", [&] { execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = %1").arg(piece)); },
            "La pièce " },
    };
    for (const auto& c : cas) {
        c.prepare();
        SaisieAna s;
        s.charge(QStringLiteral("AC"), mai(), true);
        s.change(0, C::Debit, vb::Variant(100)); // the tied line
        ASSERT_TRUE(s.supprime(1).isEmpty());
        // A free line belongs to no voucher, so it is typed only for the closed month. In the
        // other case the refusal has to come from the tied lines.
        if (QString(c.nom) == QStringLiteral("mois clos")) tape(s, 1, QStringLiteral("B1"), QStringLiteral("12/05/07"), 10);
        int refusee = -2;
        // Empties the list of messages, so that the first one read below comes from this
        // validation.
        ecran->vide();
        EXPECT_FALSE(s.valide(QString(), &refusee)) << c.nom;
        ASSERT_FALSE(ecran->boites().isEmpty()) << c.nom;
        EXPECT_TRUE(ecran->boites().first().texte.startsWith(QString::fromUtf8(c.debut)))
            << qPrintable(ecran->boites().first().texte);
        EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("A1:120.00*"), QStringLiteral("A2:80.00*") })) << c.nom;
        EXPECT_TRUE(flAna(charge));
        // Undoes both preparations. With the month still closed, the second case could be refused
        // for the wrong reason.
        execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = Null"));
        execute(QStringLiteral("UPDATE EcrEnt SET Etat = 1"));
    }
}

TEST_F(SaisieAnalytique, UneValidationQuiEchoueAMiCheminNEcritRien)
{
    SaisieAna s;
    s.charge(QStringLiteral("AC"), mai(), true);
    ASSERT_TRUE(s.supprime(1).isEmpty()); // A2 goes, and with it...
    tape(s, 1, QStringLiteral("B1"), QStringLiteral("12/05/07"), 10);
    tape(s, 2, QStringLiteral("B2"), QStringLiteral("12/05/07"), 20);
    s.change(2, C::LibManu, vb::Variant(QString(60, u'x'))); // ...this label is too long for its field
    // -2 is no line index, so the 2 expected below can only have been set by valide.
    int refusee = -2;
    EXPECT_FALSE(s.valide(QString(), &refusee));
    // refusee counts from 0 and the message from 1, hence 2 here and "(ligne 3)" there.
    EXPECT_EQ(refusee, 2);
    EXPECT_TRUE(ecran->boites().last().texte.contains(QStringLiteral("(ligne 3)"))) << qPrintable(ecran->boites().last().texte);
    // A2 is still there and B1 is absent: what came before the refused line was not kept either.
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("A1:120.00*"), QStringLiteral("A2:80.00*") }));
    EXPECT_TRUE(s.modifie()); // the entry keeps its lines
}

TEST_F(SaisieAnalytique, LeRefusDuCompteNommeSaLigneEtNEcritRien)
{
    // With this flag the account refuses a debit but takes a credit: B1 with its credit of 10
    // passes, B2 with its debit of 20 is refused at index 1.
    execute(QStringLiteral("UPDATE PlanCP SET FlSGelD = True WHERE Compte = '601000'"));
    SaisieAna s;
    s.charge(QStringLiteral("AC"), mai(), false);
    tape(s, 0, QStringLiteral("B1"), QStringLiteral("12/05/07"), 0, 10);
    tape(s, 1, QStringLiteral("B2"), QStringLiteral("12/05/07"), 20);
    int refusee = -2;
    EXPECT_FALSE(s.valide(QString(), &refusee));
    EXPECT_EQ(refusee, 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = 0")), 0);
}

TEST_F(SaisieAnalytique, DeuxPostesSurUneMemeLigneLiee)
{
    company::RegistreTaches autre; // a second workstation holds the voucher
    ASSERT_TRUE(autre.InitTache());
    // The key names the voucher, not the line, so one hold covers all the lines tied to it.
    const QString cle = QStringLiteral("25=") + QString::number(piece);
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    SaisieAna s;
    s.charge(QStringLiteral("AC"), mai(), true);
    EXPECT_FALSE(s.reserve(0).isEmpty());
    // The entry takes the change without the hold; it is valide that refuses to write it.
    s.change(0, C::Poste, vb::Variant(QStringLiteral("A9")));
    EXPECT_FALSE(s.valide());
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("A1:120.00*"), QStringLiteral("A2:80.00*") }));
    // Released there, this workstation holds it while it changes the line, then writes.
    autre.EnleveTache(cle);
    EXPECT_EQ(s.reserve(0), QString());
    EXPECT_FALSE(autre.ReserveTache(cle, cle).isEmpty());
    EXPECT_TRUE(s.valide());
    // A9 was typed before the refusal and is written now without being typed again.
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("A9:120.00*"), QStringLiteral("A2:80.00*") }));
    // Emptying the entry gives up the hold taken by reserve, so the other workstation can have the
    // voucher.
    s.vide();
    EXPECT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    autre.reinitialise();
}

} // namespace
