/*
 * Checks the formulas that compute a period. EvalueFormule turns a formula, a given day and a
 * field format into two dates, VerifieFormule accepts or refuses the text of a formula, and
 * ControleDefinition checks a name and a formula together. The day is passed in, so the expected
 * dates do not depend on the clock. Refusals come back as text in the result, except for an
 * unknown predefined period, which is told in a box recorded by the scripted screen.
 */
#include "dialogs/periodeformule.h"

#include "core/ecranscript.h"
#include "core/processus.h"
#include "platform/vb/dates.h"

#include <gtest/gtest.h>

using namespace dialogs;

namespace {

// Google Test builds a new fixture for each test, so the boxes recorded by ecran start from none.
// Members are built in the order declared: processus exists before ecran and is destroyed after
// it.
class FormuleTest : public ::testing::Test
{
protected:
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
};

// Dates are compared as the field would show them, so the format counts: under MA, 29 February
// 2024 reads 02/24. A date left empty reads as an empty text.
QString texte(const vb::Variant& d, const QString& format) { return TexteDateChamp(d, format); }

} // namespace

TEST_F(FormuleTest, DatesDesFormulesSelonAujourdhui)
{
    struct Cas
    {
        const char* aujourdhui;
        const char* formule;
        const char* format;
        const char* debut;
        const char* fin;
    };
    // A plain count runs from or to the given day: -15 JOURS on 15 June gives 31 May to 15 June,
    // and 15 J gives 15 to 30 June. With C, whole months are taken: -1 MOIS,C is May alone,
    // whereas a positive count includes the current month, so +1 gives June and +2 gives June and
    // July. A month back from 31 March stops at 29 February, the last day there is. VIDE leaves
    // one end open, the start when it follows a minus sign.
    const Cas cas[] = {
        { "2024-06-15", "-15 JOURS", "JMA", "31/05/24", "15/06/24" },
        { "2024-06-15", "+1 MOIS", "JMA", "15/06/24", "15/07/24" },
        { "2024-06-15", "-1 SEMAINE", "JMA", "08/06/24", "15/06/24" },
        { "2024-06-15", "15 J", "JMA", "15/06/24", "30/06/24" },
        { "2024-06-15", "MOIS,C", "JMA", "01/06/24", "30/06/24" },
        { "2024-06-15", "0 MOIS,C", "JMA", "01/06/24", "30/06/24" },
        { "2024-06-15", "+1 MOIS,C", "JMA", "01/06/24", "30/06/24" },
        { "2024-06-15", "+2 MOIS,C", "JMA", "01/06/24", "31/07/24" },
        { "2024-06-15", "-1 MOIS,C", "JMA", "01/05/24", "31/05/24" },
        { "2024-06-15", "-1 mois,complet,", "JMA", "01/05/24", "31/05/24" },
        { "2024-06-15", "-3 MOIS,C", "JMA", "01/03/24", "31/05/24" },
        { "2024-06-15", "-1 ANNEE,C", "JMA", "01/01/24", "31/12/24" },
        { "2024-06-15", "-VIDE", "JMAF", "", "15/06/24" },
        { "2024-06-15", "VIDE", "JMAF", "15/06/24", "" },
        { "2024-03-31", "-1 MOIS", "JMA", "29/02/24", "31/03/24" },
        { "2024-03-31", "-1 MOIS", "MA", "02/24", "03/24" },
        { "2024-06-15", "0 JOURS", "JMA", "15/06/24", "15/06/24" },
    };
    for (const Cas& c : cas) {
        const QDate t = QDate::fromString(QString::fromLatin1(c.aujourdhui), Qt::ISODate);
        const QString format = QString::fromLatin1(c.format);
        const DatesFormule r = EvalueFormule(QString::fromUtf8(c.formule), t, format);
        EXPECT_TRUE(r.change) << c.formule;
        EXPECT_TRUE(r.message.isEmpty()) << c.formule;
        EXPECT_EQ(texte(r.debut, format), QString::fromLatin1(c.debut)) << c.formule << " " << c.aujourdhui;
        EXPECT_EQ(texte(r.fin, format), QString::fromLatin1(c.fin)) << c.formule << " " << c.aujourdhui;
    }
}

TEST_F(FormuleTest, VideSansFormatFVideLesDeuxChampsAvecUnMessage)
{
    // The same word is accepted under JMAF in the table above. Here change is true although there
    // is a message: the caller has two empty dates to put in the fields as well as a text to show.
    const DatesFormule r = EvalueFormule(QStringLiteral("VIDE"), QDate(2024, 6, 15), QStringLiteral("JMA"));
    EXPECT_TRUE(r.change);
    EXPECT_EQ(r.titre, QStringLiteral("Date"));
    EXPECT_EQ(r.message,
        QStringLiteral("!#La date doit être renseignée.@Vous ne pouvez pas utiliser le mot clef 'vide' pour son calcul."));
    EXPECT_TRUE(r.debut.isEmpty());
    EXPECT_TRUE(r.fin.isEmpty());
}

// REFAUTO: the window that owns the fields gives its own period, even when another one (or none)
// is the active window.
TEST_F(FormuleTest, LaReferenceAutomatiqueVientDeLaFenetreDuChamp)
{
    // Gives April 2024 while the day passed is in June, so the expected dates can only come from
    // the pointer handed to EvalueFormule.
    struct Fenetre : core::SourcePeriode
    {
        void GetPeriode(vb::Variant& debut, vb::Variant& fin) override
        {
            debut = vb::Variant(vb::depuisQDate(QDate(2024, 4, 1)));
            fin = vb::Variant(vb::depuisQDate(QDate(2024, 4, 30)));
        }
    } proprietaire;
    const DatesFormule r = EvalueFormule(QStringLiteral("REFAUTO"), QDate(2024, 6, 15), QStringLiteral("JMA"), &proprietaire);
    EXPECT_TRUE(r.change);
    EXPECT_EQ(texte(r.debut, QStringLiteral("JMA")), QStringLiteral("01/04/24"));
    EXPECT_EQ(texte(r.fin, QStringLiteral("JMA")), QStringLiteral("30/04/24"));
}

TEST_F(FormuleTest, UneFormuleVideNeChangeRien)
{
    // Spaces alone count as no formula; change stays false, which tells the caller to leave the
    // fields as they are.
    EXPECT_FALSE(EvalueFormule(QStringLiteral("  "), QDate(2024, 6, 15), QStringLiteral("JMA")).change);
}

TEST_F(FormuleTest, FormulesAccepteesEtRefusees)
{
    const QString incorrecte = QStringLiteral("!#La formule de calcul des dates est incorrecte.");
    struct Cas
    {
        const char* formule;
        bool acceptee;
        QString message;
    };
    // After the comma only C or COMPLET passes, with or without a closing comma, and only behind a
    // count of months or years: days and the predefined EXEN are refused, each with its own text.
    // For ABC+1 MOIS, the message ends with the part that was not understood, ABC.
    const Cas cas[] = {
        { "-15 JOURS", true, {} },
        { "+1 MOIS", true, {} },
        { "15 J", true, {} },
        { "-1 MOIS,C", true, {} },
        { "-1 MOIS,COMPLET", true, {} },
        { "-1 MOIS,COMPLET,", true, {} },
        { "EXEN", true, {} },
        { "-1 JOURS,C", false, QStringLiteral("!#Seul le calcul en mois ou en année peut être déclaré comme 'complet'.") },
        { "EXEN,C", false,
            QStringLiteral("!#Seul le calcul en mois ou en année peut être déclaré comme 'complet'.@Il ne peut être "
                           "ajouté à une période prédéfinie.") },
        { "-1 MOIS,X", false,
            QStringLiteral("!#Modifiez X,@Après le séparateur ',' seule l 'indication 'COMPLET' ou 'C' peut être ajoutée.") },
        { "ABC+1 MOIS", false,
            incorrecte
                + QStringLiteral("@Elle doit commencer par le nombre de périodes (-15 Jours,@ +1 Mois) ; ou être égale au "
                                 "nom d'une période prédéfinie.@@Vérifiez :ABC") },
        { "-99999 JOURS", false, incorrecte },
    };
    for (const Cas& c : cas) {
        const VerificationFormule v = VerifieFormule(QString::fromLatin1(c.formule));
        EXPECT_EQ(v.acceptee, c.acceptee) << c.formule;
        EXPECT_EQ(v.message, c.message) << c.formule;
    }
    // These refusals travel in the result only; no box was opened on the way.
    EXPECT_TRUE(ecran.boites().isEmpty());
}

// A name the fiscal periods do not know is told by their own message, listing the known ones.
TEST_F(FormuleTest, UnePeriodePredefinieInconnueEstRefusee)
{
    // The text has already been shown in a box, so message stays empty: a caller has to test
    // acceptee, not the message, to know of a refusal.
    const VerificationFormule v = VerifieFormule(QStringLiteral("TRIM1"));
    EXPECT_FALSE(v.acceptee);
    EXPECT_TRUE(v.message.isEmpty());
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.contains(QStringLiteral("TRIM1")));
}

TEST_F(FormuleTest, ControleDefinitionNomFormuleEtSautsDeLigne)
{
    // The formula is passed as a variable because ControleDefinition rewrites it: the three line
    // breaks at its end are removed.
    QString formule = QStringLiteral("-1 MOIS,C\r\n\r\n\r\n");
    ControleDefinitionResultat r = ControleDefinition(QStringLiteral("Mois dernier"), formule, QStringLiteral("Définition du Filtre"));
    EXPECT_TRUE(r.acceptee);
    EXPECT_EQ(formule, QStringLiteral("-1 MOIS,C"));

    // A name made of a space counts as missing. The formula left by the call above is valid, so
    // the name alone causes the refusal, under the title given by the caller.
    r = ControleDefinition(QStringLiteral(" "), formule, QStringLiteral("Définition du Filtre"));
    EXPECT_EQ(r.message, QStringLiteral("!#Vous devez saisir un nom de paramètrage."));
    EXPECT_EQ(r.titre, QStringLiteral("Définition du Filtre"));

    // Once its line break is removed nothing is left, so this is reported as a missing formula,
    // not as an incorrect one.
    formule = QStringLiteral("\r\n");
    r = ControleDefinition(QStringLiteral("Vide"), formule, QStringLiteral("Définition du Filtre"));
    EXPECT_EQ(r.message, QStringLiteral("!#Vous devez définir le paramètrage."));

    // A formula that is present but refused is titled Erreur instead of the caller's title.
    formule = QStringLiteral("-1 JOURS,C");
    r = ControleDefinition(QStringLiteral("Hier"), formule, QStringLiteral("Définition du Filtre"));
    EXPECT_FALSE(r.acceptee);
    EXPECT_EQ(r.titre, QStringLiteral("Erreur"));
}

// A count that leaves the calendar (beyond year 9999) is told, and the fields are left alone.
TEST_F(FormuleTest, UnNombreQuiSortDuCalendrierEstRefuse)
{
    // 2024 + 9000 makes 11024. Unlike the VIDE refusal, which empties the fields, this one has
    // change false.
    const DatesFormule r = EvalueFormule(QStringLiteral("+9000 ANNEES"), QDate(2024, 6, 15), QStringLiteral("JMA"));
    EXPECT_FALSE(r.change);
    EXPECT_EQ(r.message, QStringLiteral("!#La formule de calcul des dates est incorrecte."));
}
