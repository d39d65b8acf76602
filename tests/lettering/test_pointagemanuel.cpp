// Manual pointing of a treasury journal's lines: the selection the boxes and the character build,
// the texts of a run, the lines pointed and unpointed one by one under their voucher's
// reservation, and the journal held under option 51 against the reconciliation window's 50.

#include "company/taches.h"
#include "lettering/pointagemanuel.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

// Books vouchers in a test company, reads them back through SelectionPointage and LitLignes, and
// hands the rows to PointeLignesManuel, after which the marks are read again from the Ecritures
// table. Where a case needs a line pointed beforehand, the marks are written by plain SQL, so the
// setup does not depend on the code under test. The texts shown to the user are compared as raw
// strings. The later fixture adds a second task registry, which takes reservation keys first so
// that the calls made here meet a refusal.
class PointageManuel : public SocieteRapprochement
{
protected:
    // Joins character, date and type so that one comparison covers the three fields: a line never
    // pointed reads "||", one unpointed in account mode "||D". This overload hides the inherited
    // marques() without argument, which the using line below brings back because the tests call
    // both.
    QString marques(long numero)
    {
        return marque(numero, QStringLiteral("CarRap")) + u'|' + marque(numero, QStringLiteral("DateRap")) + u'|'
            + marque(numero, QStringLiteral("TypeRap"));
    }
    using SocieteRapprochement::marques;
    // The fixed date of 15 March differs from the 20/03/08 that marques() supplies, so a test can
    // tell a line left alone from one that was written again.
    void pointe(long numero, const QString& car)
    {
        // Jet reads a date between # signs month first, so #03/15/2008# comes back as 15/03/08.
        execute(QStringLiteral("UPDATE Ecritures SET CarRap = '%1', TypeRap = 'C', DateRap = #03/15/2008# WHERE Numero = %2")
                    .arg(car)
                    .arg(numero));
    }
    // Account and month are fixed here; a test varies only the mode, the two boxes, the character
    // and the order. The rows returned are a copy in memory, which PointeLignesManuel updates
    // along with the table.
    lettering::LignesMemoire selection(Mode mode, bool nonPointees, bool pointees, const QString& car, const QString& ordre = QString())
    {
        lettering::CriteresPointage c;
        c.mode = mode;
        c.compte = QStringLiteral("512000");
        // BETWEEN takes both ends, so 1 and 31 March belong to the period.
        c.periode = QStringLiteral("Ecritures.Date BETWEEN #03/01/2008# AND #03/31/2008#");
        c.nonPointees = nonPointees;
        c.pointees = pointees;
        c.caractere = car;
        c.ordre = ordre;
        return lettering::LitLignes(lettering::SelectionPointage(c));
    }
    // The list is taken by value, so sorting leaves the caller's list as it was.
    static QList<long> tries(QList<long> n)
    {
        std::sort(n.begin(), n.end());
        return n;
    }
};

TEST_F(PointageManuel, LaSelectionSuitLesCasesEtLeCaractereEstUnMotifLike)
{
    const long libre = mouvement(100);
    const long p8 = mouvement(200);
    const long p9 = mouvement(300);
    const long etoile = mouvement(400);
    // Dated 2 April, just outside the period: it is in none of the expected lists, whatever the
    // boxes and the character.
    const long avril = mouvement(500, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 4, 2)));
    pointe(p8, QStringLiteral("8C3"));
    pointe(p9, QStringLiteral("9A1"));
    pointe(etoile, QStringLiteral("*"));
    (void)avril;
    // The character filters pointed lines, while the first box lets unpointed lines in whatever
    // the character: "8C3" with both boxes gives libre and p8. With neither box the result is that
    // of the first box alone. Blanks around the character are dropped. "*" also matches an empty
    // mark, so libre comes back even when only pointed lines are asked for, and "?A1" keeps 9A1
    // but not 8C3.
    const struct {
        const char* nom;
        bool nonPointees, pointees;
        const char* car;
        QList<long> attendues;
    } cas[] = {
        { "aucune case: seulement les non pointees", false, false, "", { libre } },
        { "non pointees", true, false, "8C3", { libre } },
        { "pointees sans caractere", false, true, "", { p8, p9, etoile } },
        { "pointees 8C3", false, true, "8C3", { p8 } },
        { "pointees 8C3 avec blancs", false, true, " 8C3 ", { p8 } },
        { "les deux avec 8C3", true, true, "8C3", { libre, p8 } },
        { "les deux sans caractere", true, true, "", { libre, p8, p9, etoile } },
        { "le pourcent n'est qu'un caractere", false, true, "8%", {} },
        { "l'etoile choisit tout, le vide compris", false, true, "*", { libre, p8, p9, etoile } },
        { "8 suivi de tout", false, true, "8*", { p8 } },
        { "un caractere quelconque", true, true, "?A1", { libre, p9 } },
        { "une apostrophe ne casse rien", true, true, "O'K", { libre } },
    };
    for (const auto& c : cas) {
        const lettering::LignesMemoire l
            = selection(Mode::Compte, c.nonPointees, c.pointees, QString::fromLatin1(c.car));
        // No order was asked for, so both sides are sorted and only the content counts.
        EXPECT_EQ(tries(numeros(l)), tries(c.attendues)) << c.nom;
    }
}

// Dates and amounts run in opposite directions here, so D and M must give reversed lists and
// neither can pass by booking order alone.
TEST_F(PointageManuel, LOrdreVientDeRap04EtLeModeContrepartieListeLesContreparties)
{
    const long a = mouvement(300, QStringLiteral("401000"), vb::Variant(vb::DateSerial(2008, 3, 5)));
    const long b = mouvement(100, QStringLiteral("627000"), vb::Variant(vb::DateSerial(2008, 3, 20)));
    EXPECT_EQ(numeros(selection(Mode::Compte, true, false, QString(), QStringLiteral("D"))), (QList<long> { a, b }));
    // Bank lines are credits of 300 and 100: by amount the 100 first.
    EXPECT_EQ(numeros(selection(Mode::Compte, true, false, QString(), QStringLiteral("M"))), (QList<long> { b, a }));
    // An unknown order code gives an empty string, which leaves the query without an order clause.
    EXPECT_EQ(lettering::OrdrePointage(QStringLiteral("X")), QString());
    // The same bookings now return the other side of each voucher, although the criteria still
    // name account 512000.
    const lettering::LignesMemoire c = selection(Mode::Contrepartie, true, false, QString(), QStringLiteral("D"));
    EXPECT_EQ(numeros(c), (QList<long> { contrepartieDe(a), contrepartieDe(b) }));
    // Rows are counted from 1, so ligne(1) is the first element of the list above.
    EXPECT_EQ(c.ligne(1).compte, QStringLiteral("401000"));
}

// The mode decides whether the text names the account or the journal. Pointing announces the
// character and date about to be written, taken from the marks; unpointing names the character
// used to choose the lines and gives no date.
TEST_F(PointageManuel, LesTextesDeConfirmationEtDeResultat)
{
    lettering::ContextePointage c;
    c.compte = QStringLiteral("512000");
    c.journal = QStringLiteral("BQ");
    c.debut = QStringLiteral("01/03/08");
    c.fin = QStringLiteral("31/03/08");
    c.marques = marques();
    const struct {
        bool pointer;
        Mode mode;
        const char* car;
        const char* texte;
    } cas[] = {
        { true, Mode::Compte, "", "!#Attention ! Vous avez demandé à effectuer un pointage @sur la période du 01/03/08 au 31/03/08."
                                  "@Le caractère et la date de pointage seront 8C3 et 20/03/08@@Toutes les écritures non pointées du "
                                  "compte 512000,@vont être pointées sur cette période.@Confirmez-vous la procédure de pointage ? " },
        { true, Mode::Contrepartie, "", "!#Attention ! Vous avez demandé à effectuer un pointage @sur la période du 01/03/08 au 31/03/08."
                                        "@Le caractère et la date de pointage seront 8C3 et 20/03/08@@Toutes les écritures non pointées "
                                        "du journal BQ,@vont être pointées sur cette période.@Confirmez-vous la procédure de pointage ? " },
        { false, Mode::Compte, "8C3", "!#Attention ! Vous avez demandé à effectuer un dépointage @sur la période du 01/03/08 au "
                                      "31/03/08.@@Toutes les écritures du compte 512000,pointées avec le caractère 8C3,@vont être "
                                      "dépointées sur cette période.@Confirmez-vous la procédure de dépointage ? " },
        { false, Mode::Contrepartie, "8C3", "!#Attention ! Vous avez demandé à effectuer un dépointage @sur la période du 01/03/08 "
                                            "au 31/03/08.@@Toutes les écritures du journal BQ,@pointées avec le caractère 8C3,@vont "
                                            "être dépointées sur cette période.@Confirmez-vous la procédure de dépointage ? " },
    };
    for (const auto& x : cas) {
        c.mode = x.mode;
        c.caractere = QString::fromLatin1(x.car);
        // The whole string is compared, with its leading signs, its @ separators and its final
        // blank. The expected texts hold accents and are therefore decoded as UTF-8, while the
        // characters are plain ASCII.
        EXPECT_EQ(lettering::TexteConfirmation(x.pointer, c), QString::fromUtf8(x.texte));
    }
    // The count picks one of three wordings: several, exactly one, or none. What follows the
    // leading i differs as well.
    EXPECT_EQ(lettering::TexteResultat(true, 2), QStringLiteral("i 2 écritures ont été pointées."));
    EXPECT_EQ(lettering::TexteResultat(true, 1), QStringLiteral("i#Une seule écriture a été pointée."));
    EXPECT_EQ(lettering::TexteResultat(false, 0), QStringLiteral("iAucune écriture n'a été dépointée."));
}

TEST_F(PointageManuel, ToutPointerEcritChaqueLigneEtNeCompteQueLesChangees)
{
    const long a = mouvement(100);
    const long b = mouvement(200);
    const long c = mouvement(300);
    pointe(b, QStringLiteral("9A1"));
    lettering::LignesMemoire l = selection(Mode::Compte, true, true, QString());
    ASSERT_EQ(l.nombre(), 3);
    // Without a row number the call covers the whole selection. Of the three rows b already bears
    // 9A1, so it is skipped and the count is 2, not 3.
    EXPECT_EQ(lettering::PointeLignesManuel(l, true, marques(), Mode::Compte), 2);
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_EQ(marques(b), QStringLiteral("9A1|15/03/08|C"));
    EXPECT_EQ(marques(c), QStringLiteral("8C3|20/03/08|C"));
    // The lines show what was written.
    EXPECT_EQ(l.ligne(1).carRap, QStringLiteral("8C3"));
    // Space on a line pointed 8C3: unpointed, the trace of the mode kept.
    EXPECT_EQ(lettering::PointeLignesManuel(l, false, marques(), Mode::Compte, 1), 1);
    // Character and date are emptied, but the type becomes D, the unpointed letter of account
    // mode.
    EXPECT_EQ(marques(a), QStringLiteral("||D"));
    // Unpointing lines that are not pointed changes nothing.
    lettering::LignesMemoire libres = selection(Mode::Compte, true, false, QString());
    // Only a is unpointed at this stage, and its D does not make it count as pointed.
    EXPECT_EQ(lettering::PointeLignesManuel(libres, false, marques(), Mode::Compte), 0);
    // In counterpart mode pointing writes J.
    const long contre = contrepartieDe(mouvement(50, QStringLiteral("627000"), vb::Variant(vb::DateSerial(2008, 3, 11)), QStringLiteral("BT")));
    lettering::LignesMemoire cp = selection(Mode::Contrepartie, true, false, QString());
    // Keeps just the counterpart of the voucher booked above, so that the count of 1 and the
    // letter J are about that line alone.
    cp.lignes.erase(std::remove_if(cp.lignes.begin(), cp.lignes.end(), [&](const lettering::LigneRap& x) { return x.numero != contre; }),
        cp.lignes.end());
    ASSERT_EQ(cp.nombre(), 1);
    EXPECT_EQ(lettering::PointeLignesManuel(cp, true, marques(), Mode::Contrepartie), 1);
    EXPECT_EQ(marques(contre), QStringLiteral("8C3|20/03/08|J"));
}

// An unknown code gives an empty optional, to be tested before it is dereferenced. BQ and BT share
// account 512000, so the difference between their two texts comes from the journal's mode.
TEST_F(PointageManuel, UnJournalInconnuEtLeCompteDuMode)
{
    EXPECT_FALSE(lettering::LitJournalPointe(QStringLiteral("XX")));
    EXPECT_EQ(lettering::MessageJournalInconnu(QStringLiteral("XX")), QStringLiteral("!#Le Journal XX n'existe pas."));
    const std::optional<lettering::JournalPointe> bq = lettering::LitJournalPointe(QStringLiteral("BQ"));
    ASSERT_TRUE(bq);
    EXPECT_EQ(lettering::TexteCompteMode(*bq), QStringLiteral("Compte 512000 - Rapprochement sur compte"));
    const std::optional<lettering::JournalPointe> bt = lettering::LitJournalPointe(QStringLiteral("BT"));
    ASSERT_TRUE(bt);
    EXPECT_EQ(lettering::TexteCompteMode(*bt), QStringLiteral("Compte 512000 - Rapprochement sur contrepartie"));
}

// A second workstation: its reconciliation window (option 50) or its manual pointing (51) on
// the journal, and a voucher it holds under 25 while the whole selection is pointed here.
class PointageManuelDeuxPostes : public PointageManuel
{
protected:
    // The base fixture is set up first and torn down last, so the second registry exists only
    // while the company does.
    void SetUp() override
    {
        PointageManuel::SetUp();
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        autre.reinitialise();
        PointageManuel::TearDown();
    }
    // Lives in the same process, yet its reservations count as those of another holder.
    company::RegistreTaches autre;
};

TEST_F(PointageManuelDeuxPostes, LesOptions50Et51SExcluentSurUnJournal)
{
    for (const char* cle : { "50=BQ", "51=BQ" }) {
        const QString c = QString::fromLatin1(cle);
        // ReserveTache takes the key wanted and a tab-separated list of the keys that conflict
        // with it; an empty result means the key was obtained.
        ASSERT_TRUE(autre.ReserveTache(c, c).isEmpty()) << cle;
        EXPECT_TRUE(lettering::ReserveJournalPointe(QStringLiteral("BQ")).startsWith(u'!')) << cle;
        // Must be given back on each turn, or the next key and the successful reservation after
        // the loop would be refused.
        autre.EnleveTache(c);
    }
    EXPECT_EQ(lettering::ReserveJournalPointe(QStringLiteral("BQ")), QString());
    // Held here under 51: the reconciliation window of the other workstation is refused.
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("50=BQ"), QStringLiteral("50=BQ\t51=BQ")).isEmpty());
    lettering::LibereJournalPointe(QStringLiteral("BQ"));
    // The same request passes once 51 is released, which shows that the earlier refusal came from
    // that key alone.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("50=BQ"), QStringLiteral("50=BQ\t51=BQ")).isEmpty());
}

TEST_F(PointageManuelDeuxPostes, UnePieceTenueAilleursGardeSesMarquesEtNEstPasComptee)
{
    const long a = mouvement(100);
    const long b = mouvement(200);
    lettering::LignesMemoire l = selection(Mode::Compte, true, false, QString());
    // The key is built from the voucher of the second row, which is b; each movement has a voucher
    // of its own, so a stays free.
    const QString cle = QStringLiteral("25=") + QString::number(l.ligne(2).piece);
    ASSERT_TRUE(autre.ReserveTache(cle, cle).isEmpty());
    EXPECT_EQ(lettering::PointeLignesManuel(l, true, marques(), Mode::Compte), 1);
    // The held voucher brings up the wait form once; the run then goes on without that voucher
    // instead of failing as a whole.
    EXPECT_EQ(ecran->fenetresDemandees(), QStringList { QStringLiteral("FrmWait") });
    EXPECT_EQ(marques(a), QStringLiteral("8C3|20/03/08|C"));
    EXPECT_EQ(marques(b), QStringLiteral("||"));
    // The row in memory must stay unpointed too, or the list would show a mark that the table does
    // not hold.
    EXPECT_FALSE(l.ligne(2).pointee());
}

} // namespace
