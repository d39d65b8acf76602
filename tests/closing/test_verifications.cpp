// The checks before a year-end closing and their results; the end of the new year typed.

#include "closing/verifications.h"
#include "company/sauvegarde.h"
#include "tests/closing/societe_exercice.h"

#include <gtest/gtest.h>

namespace {

// Puts a company in a state where the checks before closing find nothing to object to, then spoils
// one thing per test and looks at the result code and the box shown. The answer to a box is
// scripted before the call that raises it, and the same check can give different codes depending
// on the button. Entries are booked before toutEnOrdre, which closes the journals and marks the
// vouchers printed. Two parameterised groups test the month comparison and the typed end of year
// by themselves, after moving the end of N to 31 December 2008.
class Verifications : public SocieteExercice
{
protected:
    // Every journal closed through the end of N, every voucher printed, a backup of today.
    void toutEnOrdre(bool sauvegarde = true)
    {
        for (const char* c : { "AC", "BQ", "OD", "VT" })
            clotureJournal(QString::fromLatin1(c), 2007, 12);
        // Marks only the vouchers that exist at this moment; one added later has to be marked on
        // its own.
        execute(QStringLiteral("UPDATE EcrEnt SET Edit = 1"));
        if (sauvegarde) company::EcritDateSauvegarde();
    }
    // The last argument is the first day of the new year's last month; the check turns 1 December
    // 2008 into the end date 31/12/2008.
    closing::Verification verifie(bool simulation = false)
    {
        return closing::VerifAvantCloture(QStringLiteral("OD"), simulation, vb::Variant(vb::DateSerial(2008, 1, 1)),
            vb::Variant(vb::DateSerial(2008, 12, 1)));
    }
};

struct CasMois
{
    // Null stands for a journal without a closed month and is passed on as an empty Variant.
    const char* dernMoisClot;
    bool cloture;
};

class JournalClos : public Verifications, public ::testing::WithParamInterface<CasMois>
{
};

// The months are compared as dates, not as text: 28/02/2009 counts as closed against 31/12/2008,
// though "28" sorts before "31". The last month of N itself is enough, and an empty value means
// not closed.
TEST_P(JournalClos, ComparesTheLastClosedMonthWithTheLastMonthOfN)
{
    core::dossier().DateFinN = vb::Variant(vb::DateSerial(2008, 12, 31));
    EXPECT_EQ(closing::JournalCloture(GetParam().dernMoisClot ? vb::Variant(QString::fromLatin1(GetParam().dernMoisClot)) : vb::Variant()),
        GetParam().cloture);
}

INSTANTIATE_TEST_SUITE_P(Mois, JournalClos,
    ::testing::Values(CasMois { "28/02/2009", true }, CasMois { "31/12/2008", true }, CasMois { "30/11/2008", false },
        CasMois { nullptr, false }));

// The end is typed as month/year, and an empty message means that it is accepted.
struct CasFin
{
    const char* fin;
    const char* message;
};

class FinExercice : public Verifications, public ::testing::WithParamInterface<CasFin>
{
};

TEST_P(FinExercice, TheNewYearLastsAtMostTwentyFourMonths)
{
    core::dossier().DateFinN = vb::Variant(vb::DateSerial(2008, 12, 31));
    EXPECT_EQ(closing::ControleFinExercice(vb::Variant(vb::DateSerial(2009, 1, 1)), QString::fromLatin1(GetParam().fin)),
        QString::fromUtf8(GetParam().message));
}

// From January 2009, 12/10 is the 24th month and still passes, while 01/11 is the 25th and is
// refused. 11/08 falls before the start and gets a different message.
INSTANTIATE_TEST_SUITE_P(Fins, FinExercice,
    ::testing::Values(CasFin { "12/09", "" }, CasFin { "12/10", "" },
        CasFin { "01/11",
            "!#La durée de votre nouvel exercice comptable@ne peut excéder 24 mois.@Vous devez saisir une date de fin "
            "d'exercice@comprise entre le 01/09 et le 12/10." },
        CasFin { "11/08", "!#Vous devez saisir une date supérieure ou égale@à la date de début de votre nouvel exercice : 01/09" }));

// Nothing is put in order first, yet the only box is about the journal: a wrong journal ends the
// checks at once.
TEST_F(Verifications, AJournalThatIsNotOfTypeODIsAnInputError)
{
    const closing::Verification v = closing::VerifAvantCloture(QStringLiteral("VT"), false,
        vb::Variant(vb::DateSerial(2008, 1, 1)), vb::Variant(vb::DateSerial(2008, 12, 1)));
    EXPECT_EQ(v.resultat, closing::VerifSaisie);
    EXPECT_EQ(textesBoites(), QStringList({ vu(QStringLiteral("!#Le journal VT n'est pas un journal d'OD.@Veuillez re-saisir un journal d'OD.")) }));
}

// The expense of 100 is never carried to a result account, so 601000000 still has a balance. The
// button decides between computing the result and giving up.
TEST_F(Verifications, AnUnbalancedIncomeAccountAsksForTheResult)
{
    ecrit(vb::DateSerial(2007, 5, 2), { { "601000000", 100 }, { "512000000", -100 } });
    toutEnOrdre();
    ecran->reponds(QStringLiteral("&Calculer"));
    EXPECT_EQ(verifie().resultat, closing::VerifResultat);
    EXPECT_TRUE(textesBoites().last().startsWith(vu(QStringLiteral("?#Attention ! Le compte 601000000 Compte 601000000@n'a pas été soldé."))));
    ecran->reponds(QStringLiteral("&Abandonner"));
    EXPECT_EQ(verifie().resultat, closing::VerifAbandon);
}

TEST_F(Verifications, AJournalNotClosedAsksForTheResultComputation)
{
    toutEnOrdre();
    // Replaces the December closing set by toutEnOrdre, leaving BQ one month short.
    clotureJournal(QStringLiteral("BQ"), 2007, 11);
    ecran->reponds(QStringLiteral("&Oui"));
    const closing::Verification v = verifie();
    // The same code as for an unbalanced account: here an open journal leads to the result
    // computation, whereas VerifieCalculResultat offers the monthly closing for it.
    EXPECT_EQ(v.resultat, closing::VerifResultat);
    EXPECT_EQ(textesBoites().last(),
        vu(QStringLiteral("?#Le journal BQ n'est pas clôturé jusqu'au 31/12/07.@Le calcul du bénéfice n'est pas réalisé.@Souhaitez-vous "
                          "procéder au calcul du bénéfice ?")));
    EXPECT_FALSE(closing::JournauxClotures());
    EXPECT_EQ(closing::DetailJournauxClotures(), QStringLiteral("Les journaux non clôturés sont : \r\nBQ\tJournal BQ\r\n"));
}

// The wording is tested on lists given by hand, with no question for an empty list; the voucher
// added afterwards tests how the journals are found.
TEST_F(Verifications, UnprintedVouchersAreNamedOneOrMany)
{
    toutEnOrdre();
    EXPECT_EQ(closing::QuestionEditions({}), QString());
    EXPECT_TRUE(closing::QuestionEditions({ "OD" }).startsWith(QStringLiteral("?#Le journal \r\n - OD\r\n n'a pas été entièrement édité.@")));
    EXPECT_TRUE(closing::QuestionEditions({ "AC", "OD" })
                    .startsWith(QStringLiteral("?#Les journaux \r\n - AC\r\n - OD\r\n n'ont pas été entièrement édités.@")));
    piece(QStringLiteral("OD"), 3, 3, 2007);
    execute(QStringLiteral("UPDATE EcrEnt SET Edit = 0"));
    EXPECT_EQ(closing::JournauxNonEdites(), QStringList({ "OD" }));
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_EQ(verifie().resultat, closing::VerifAbandon);
}

// The entry touches only 512000000 and 101000000, so no income account stops the checks before
// they reach the simulated carry-forward. The journal to purge is returned in journalAPurger for
// the caller to act on.
TEST_F(Verifications, ASimulatedCarryForwardInTheNextYearIsFoundForItsPurge)
{
    ecrit(vb::DateSerial(2007, 5, 2), { { "512000000", 100 }, { "101000000", -100 } });
    toutEnOrdre();
    ASSERT_EQ(reporte(true).issue, closing::IssueReport::Termine);
    EXPECT_EQ(closing::JournalSimulationReport(), QStringLiteral("OD"));
    ecran->reponds(QStringLiteral("&Oui"));
    const closing::Verification v = verifie();
    EXPECT_EQ(v.resultat, closing::VerifSimulation);
    EXPECT_EQ(v.journalAPurger, QStringLiteral("OD"));
}

// Everything else is in order, so the missing backup alone stops the closing. The result
// computation, by contrast, only advises a backup.
TEST_F(Verifications, ACompanyNeverBackedUpCannotBeClosed)
{
    toutEnOrdre(false);
    ASSERT_TRUE(core::EstVide(closing::DateDerniereSauvegarde()));
    ecran->reponds(QStringLiteral("&Abandonner"));
    EXPECT_EQ(verifie().resultat, closing::VerifAbandon);
    EXPECT_EQ(textesBoites().last(),
        vu(QStringLiteral("!#Aucune sauvegarde n'a été réalisée !@La procédure de clôture ne peut se poursuivre.@vous devez "
                          "obligatoirement réaliser une sauvegarde@et l'archiver.")));
    EXPECT_EQ(closing::DetailSauvegarde(), QStringLiteral("La société n'a jamais été sauvegardée !"));
}

TEST_F(Verifications, WithEverythingInOrderTheUserConfirms)
{
    toutEnOrdre();
    ecran->reponds(QStringLiteral("&Confirmer"));
    const closing::Verification v = verifie();
    EXPECT_EQ(v.resultat, closing::VerifOk);
    EXPECT_EQ(vb::Format(v.fin, QStringLiteral("dd/mm/yyyy")), QStringLiteral("31/12/2008"));
    EXPECT_TRUE(textesBoites().last().startsWith(QStringLiteral("La dernière sauvegarde a été réalisée le 20/03/08 ")));
    EXPECT_EQ(closing::DetailJournauxClotures(), QStringLiteral("Tous les journaux sont clôturés au 31/12/2007"));
    // A simulation stops after the result check.
    EXPECT_EQ(verifie(true).resultat, closing::VerifOk);
}

// The functions follow DefSte from one call to the next: the computation dated 31/12/2007 counts
// for a new year starting the day after, and writing the backup date turns the second mark true.
TEST_F(Verifications, TheAssistantsMarksFollowTheResultAndTheBackup)
{
    EXPECT_FALSE(closing::ResultatCalcule(vb::Variant(vb::DateSerial(2008, 1, 1))));
    EXPECT_EQ(closing::DetailResultat(), QStringLiteral("Le résultat n'a jamais été calculé."));
    execute(QStringLiteral("UPDATE DefSte SET RegulGestion = #12/31/2007#"));
    EXPECT_TRUE(closing::ResultatCalcule(vb::Variant(vb::DateSerial(2008, 1, 1))));
    EXPECT_EQ(closing::DetailResultat(), QStringLiteral("Le résultat a été calculé au 31/12/2007"));
    EXPECT_FALSE(closing::SauvegardeAJour());
    company::EcritDateSauvegarde();
    EXPECT_TRUE(closing::SauvegardeAJour());
}

} // namespace
