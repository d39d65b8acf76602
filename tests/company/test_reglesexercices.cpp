// The fiscal-year and currency rules of the general information: the two open years, their
// bounds by the recorded vouchers and the closed months, and the legal dates of the euro.

#include "company/reglesexercices.h"
#include "platform/vb/convention.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

using namespace company;

namespace {

// One call of ControleExercices: the year N entered as two dates, and the bounds expected for N
// and the year after it.
struct CasExercices
{
    const char* nom;
    const char* debut;
    const char* fin;
    // Decides which date gives way when the end comes before the start. With 1 the end is kept, so
    // 01/07/08 to 31/12/07 becomes 01/07 to 12/07; with 0 the start is kept and N becomes 07/08 to
    // 06/09.
    int declencheur;
    // Start and end of N, then start and end of the next year, as month and year. The last two are
    // empty when N takes all 24 months.
    const char* mois; // the four fields, "|" between them
    int resultat;
};

// GoogleTest finds this overload by the type's namespace and prints the case name in its messages
// instead of the bytes of the structure.
void PrintTo(const CasExercices& c, std::ostream* os)
{
    *os << c.nom;
}

// The two years together make 24 months: N of 18 months (01/08 to 06/09) leaves 6 for the next
// one, and N of 24 leaves none. The last case asks for 27 months, over the limit, and N is cut
// back to 12, ending in 12/08.
const CasExercices kCas[] = {
    { "DouzeMoisPuisDouze", "01/01/08", "31/12/08", 1, "01/08|12/08|01/09|12/09", 0 },
    { "DixHuitMoisPuisSix", "01/01/08", "30/06/09", 1, "01/08|06/09|07/09|12/09", 0 },
    { "VingtQuatreMoisSansSuivant", "01/01/08", "31/12/09", 1, "01/08|12/09||", 0 },
    { "FinAvantDebutRameneLeDebut", "01/07/08", "31/12/07", 1, "01/07|12/07|01/08|12/08", 0 },
    { "FinAvantDebutRameneLaFin", "01/07/08", "31/12/07", 0, "07/08|06/09|07/09|06/10", 0 },
    { "TropLongRameneADouze", "01/01/08", "31/03/10", 0, "01/08|12/08|01/09|12/09", 0 },
};

class Exercices : public ::testing::TestWithParam<CasExercices>
{
protected:
    void SetUp() override { vb::reinitialiseConvention(); }
};

TEST_P(Exercices, LesDeuxExercicesCouvrentVingtQuatreMois)
{
    const CasExercices& cas = GetParam();
    const ExercicesControles r = ControleExercices(
        QString::fromLatin1(cas.debut), QString::fromLatin1(cas.fin), cas.declencheur, ContexteExercices());
    EXPECT_EQ(r.resultat, cas.resultat);
    EXPECT_EQ(r.mois.join(u'|'), QString::fromLatin1(cas.mois));
}

INSTANTIATE_TEST_SUITE_P(Regles, Exercices, ::testing::ValuesIn(kCas), vztest::NomLisible());

TEST(ReglesExercices, VingtQuatreMoisCochentNEtFigentLesPeriodes)
{
    ContexteExercices c;
    ExercicesControles r = ControleExercices(QStringLiteral("01/01/08"), QStringLiteral("31/12/09"), 1, c);
    // With N filling both years there is no second year to choose: N is ticked, the next one is
    // not, the period boxes are disabled and the start of the second year is an invalid date.
    EXPECT_TRUE(r.vingtQuatreMois);
    EXPECT_TRUE(r.exerciceN);
    EXPECT_FALSE(r.exerciceN1);
    EXPECT_FALSE(r.periodesActives);
    EXPECT_FALSE(r.debutN1.isValid());
    // The focus on a period box, not reached with Enter, leaves them enabled.
    c.focusSurPeriodes = true;
    r = ControleExercices(QStringLiteral("01/01/08"), QStringLiteral("31/12/09"), 1, c);
    // The result -2 is separate from the refusal, -1: the dates are acceptable, but the boxes
    // cannot be disabled while one of them has the focus. Arriving there with Enter gives 0 again.
    EXPECT_EQ(r.resultat, -2);
    EXPECT_TRUE(r.periodesActives);
    c.arriveeParEntree = true;
    EXPECT_EQ(ControleExercices(QStringLiteral("01/01/08"), QStringLiteral("31/12/09"), 1, c).resultat, 0);
}

TEST(ReglesExercices, LesEcrituresEtLesMoisClosBornentLExercice)
{
    ContexteExercices c;
    c.premiereEcriture = QDate(2007, 3, 15);
    c.derniereEcriture = QDate(2008, 5, 20);
    // N and the following year run from 01/04/07 to 31/03/09, so the first voucher, dated
    // 15/03/07, falls outside and the dates are refused.
    ExercicesControles r = ControleExercices(QStringLiteral("01/04/07"), QStringLiteral("31/03/08"), 1, c);
    EXPECT_EQ(r.resultat, -1);
    EXPECT_EQ(r.refus.message,
        QStringLiteral(
            "!# La nouvelle période comptable doit englober  @les dates des écritures déja enregistrées du "
            "@15/03/07 au 20/05/08."));
    EXPECT_EQ(r.refus.titre, QStringLiteral("Dates incorrectes"));
    // The last voucher, 20/05/08, is after the end of N but inside the following year, 2008, which
    // is enough.
    EXPECT_EQ(ControleExercices(QStringLiteral("01/01/07"), QStringLiteral("31/12/07"), 1, c).resultat, 0);
    c.dernierMoisCloture = QDate(2008, 6, 30);
    // The vouchers fit here, but the closed month is checked against N alone: 31/03/08 is before
    // 30/06/08. An end on 30/06/08 itself is accepted below.
    r = ControleExercices(QStringLiteral("01/01/07"), QStringLiteral("31/03/08"), 1, c);
    EXPECT_EQ(r.resultat, -1);
    EXPECT_EQ(r.refus.message,
        QStringLiteral(
            "!# La date de fin de l'exercice N doit être supérieure @ ou égale au dernier mois clôturé : "
            "06/08."));
    EXPECT_EQ(ControleExercices(QStringLiteral("01/01/07"), QStringLiteral("30/06/08"), 1, c).resultat, 0);
}

// An existing company is refused a year that its currency cannot keep; a company being created
// is warned and its currency box taken back.
TEST(ReglesExercices, LaMonnaieSuitLesDatesLegales)
{
    vb::reinitialiseConvention();
    ContexteExercices c;
    // The default context has the euro as its currency, and this year starts before 01/01/99.
    ExercicesControles r = ControleExercices(QStringLiteral("01/07/98"), QStringLiteral("30/06/99"), 1, c);
    EXPECT_EQ(r.resultat, -1);
    EXPECT_TRUE(r.refus.message.endsWith(QStringLiteral("Saisissez un exercice N antérieur au 31/12/98.")));
    EXPECT_EQ(r.refus.titre, QStringLiteral("Dates exercice et Monnaie de référence"));
    c.creation = true;
    r = ControleExercices(QStringLiteral("01/07/98"), QStringLiteral("30/06/99"), 1, c);
    // The same dates now pass: during creation the euro box is cleared and a single warning
    // replaces the refusal.
    EXPECT_EQ(r.resultat, 0);
    EXPECT_TRUE(r.euroDecoche);
    ASSERT_EQ(r.avertissements.size(), 1);
    EXPECT_TRUE(
        r.avertissements.at(0).message.contains(QStringLiteral("légale qu'à partir du 01 janvier 1999.")))
        << r.avertissements.at(0).message.toStdString();
    // A fresh context also puts creation back to false, so the franc is first tested on an
    // existing company.
    c = ContexteExercices();
    c.franc = true;
    c.euro = false;
    r = ControleExercices(QStringLiteral("01/01/02"), QStringLiteral("31/12/02"), 1, c);
    EXPECT_EQ(r.resultat, -1);
    EXPECT_TRUE(r.refus.message.contains(QStringLiteral("inférieure au 01/01/2002")));
    c.creation = true;
    r = ControleExercices(QStringLiteral("01/01/02"), QStringLiteral("31/12/02"), 1, c);
    EXPECT_TRUE(r.francDecoche);
    EXPECT_EQ(r.resultat, 0);
}

TEST(ReglesExercices, LesCasesDeMonnaie)
{
    vb::reinitialiseConvention();
    const QDate butoir(1998, 12, 31);
    // Euro for a year starting 01/07/98: the legal date, and the franc comes back.
    DecisionMonnaie d = ChangementMonnaie(true, true, QDate(1998, 7, 1), butoir);
    EXPECT_EQ(d.genre, DecisionMonnaie::Refusee);
    EXPECT_TRUE(d.texte.message.contains(QStringLiteral("légale qu'à partir du 01 janvier 1999.")));
    EXPECT_EQ(d.texte.titre, QStringLiteral("Monnaie de référence"));
    // Unticking the franc is asking for the euro.
    EXPECT_EQ(ChangementMonnaie(false, false, QDate(1998, 7, 1), butoir).genre, DecisionMonnaie::Refusee);
    // From 01/01/99 on, the irreversible choice is asked, for the euro and for the franc.
    d = ChangementMonnaie(true, true, QDate(1999, 1, 1), butoir);
    EXPECT_EQ(d.genre, DecisionMonnaie::Question);
    EXPECT_EQ(d.boutons, QStringLiteral("&Oui;+-&Non"));
    EXPECT_TRUE(d.texte.message.startsWith(QStringLiteral("!#Ce choix est irréversible.")));
    EXPECT_EQ(ChangementMonnaie(false, true, QDate(1999, 1, 1), butoir).genre, DecisionMonnaie::Question);
    // Before the euro's legal date the franc is the only possible currency, so it is accepted
    // without a question.
    EXPECT_EQ(ChangementMonnaie(false, true, QDate(1998, 7, 1), butoir).genre, DecisionMonnaie::Acceptee);
    EXPECT_EQ(MonnaieDesCases(true), QStringLiteral("F"));
    EXPECT_EQ(MonnaieDesCases(false), QStringLiteral("E"));
}

TEST(ReglesExercices, UnePeriodeResteOuverte)
{
    bool n = false, n1 = false;
    // Both boxes are off on entry. The last argument picks the one to switch back on, the second
    // when true and the first when false, so that one period stays ticked.
    CochePeriodes(n, n1, true);
    EXPECT_FALSE(n);
    EXPECT_TRUE(n1);
    n = n1 = false;
    CochePeriodes(n, n1, false);
    EXPECT_TRUE(n);
    EXPECT_FALSE(n1);
}

} // namespace
