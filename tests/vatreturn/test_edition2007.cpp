// The 2007 edition of the library: its record, the year it is approved for, and the
// assimilated-taxes sum of its annex over X1 and HC, read as JF and JE in the definitions of an
// upgraded company; the other rules answer as in 2008.

#include "vatreturn/calcultva.h"
#include "vatreturn/controletva.h"
#include "vatreturn/edition.h"
#include "vatreturn/itemrubrique.h"

#include "core/ecranscript.h"
#include "platform/codepage/codepage.h"
#include "tests/support/fichiers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vatreturn;

namespace {

// Expected text of the annex total rule, shared by the three cases below where that total is
// wrong. The comparison is on the whole string, accents included.
const QString kRegle20Annexe2007 = QStringLiteral(
    "Annexe A: La somme des Taxes assimilées des lignes 47 à 71 est différente du total de ces lignes");

// A set of every rubric the amounts' rules read, the annex's two edition boxes under the codes
// given; "POSITIF" on X1 when it is there.
QByteArray Definitions2007(const QString& premier, const QString& second)
{
    // AAPERIODE is left out of this list because it is text and gets its own element below; the
    // codes here become TYPE="N".
    const QStringList ca3
        = QStringLiteral("FL GL FB GB GF FM GM FN GN GP GC GD GG GH HA HB HC HD HG JA JB JC KA KB KC KD KE")
              .split(QLatin1Char(' '));
    QStringList annexe
        = QStringLiteral("BA BB BC BD BE BF BJ BK BM BP BQ BR BN CA CB CC CD CE CF CJ CK CM CP CQ CR "
                         "CN FA FB HE FE FF FG JD FJ JB JC HG FP HF FR FS FT FU FV HH HI HL FZ HA X3 HB")
              .split(QLatin1Char(' '));
    // Only the pair passed in is declared: with JF and JE given, the definitions hold no X1 or HC
    // at all, so a rule that asks for those two has to go through the edition's mapping.
    annexe << premier << second;
    QString x = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><RUBRIQUESTVA><IMPRIME CODE=\"CA3\">"
        "<RUBRIQUE CODE=\"AAPERIODE\" TYPE=\"T\"/>");
    for (const QString& c : ca3)
        x += QStringLiteral("<RUBRIQUE CODE=\"%1\" TYPE=\"N\"/>").arg(c);
    x += QStringLiteral("</IMPRIME><IMPRIME CODE=\"CA3A\">");
    // The condition follows the code, not the position: JF declared in place of X1 gets no
    // POSITIF.
    for (const QString& c : annexe)
        x += QStringLiteral("<RUBRIQUE CODE=\"%1\" TYPE=\"N\"%2/>")
                 .arg(c, c == QLatin1String("X1") ? QStringLiteral(" CONDITION=\"POSITIF\"") : QString());
    x += QStringLiteral("</IMPRIME></RUBRIQUESTVA>");
    // The bytes have to match the windows-1252 encoding announced in the XML prolog.
    return codepage::toCp1252(x);
}

struct CasMontants2007
{
    const char* nom;
    bool annexe;
    // Pairs of long id and value, posed in order. The long id is the form's code followed by the
    // rubric's: CA3ABE is BE of form CA3A, while CA3GL is GL of form CA3.
    std::vector<std::pair<const char*, const char*>> valeurs;
    QString message; // empty: the amounts hold
};

// Construit has to run before Pose or Arithmetique, since calcul is null until then. Members are
// destroyed in reverse order, so calcul goes before the temporary folder and the scripted screen
// it was created under.
class Edition2007Test : public ::testing::Test
{
protected:
    // Each call replaces calcul with a new one, which drops the values posed so far and
    // invalidates rubric pointers obtained earlier.
    void Construit(
        const QString& premier = QStringLiteral("X1"), const QString& second = QStringLiteral("HC"))
    {
        const QString fichier = dir.filePath(QStringLiteral("rubriques.xml"));
        vztest::ecrit(fichier, Definitions2007(premier, second));
        calcul = std::make_unique<TCalculTVA>();
        calcul->m_FichierRubriques = fichier;
        calcul->CreateRubriques();
    }
    void Pose(const char* id, const char* valeur)
    {
        TItemRubrique* r = calcul->GetRubriqueByIdLong(QString::fromLatin1(id));
        // ASSERT_NE needs a function returning void, and it leaves only Pose: the calling test
        // goes on after a missing rubric, with the failure recorded under its id.
        ASSERT_NE(r, nullptr) << id;
        r->SetAsXML(QString::fromLatin1(valeur));
    }
    // Turns the verdict into one string: empty when the amounts hold, the message otherwise. That
    // is why an empty message in the table of cases means success.
    QString Arithmetique(bool annexe)
    {
        TControleTVA controle(calcul.get(), Edition2007());
        QString message;
        controle.AvecAnnexe(annexe);
        return controle.ControleArithmetique(message) ? QString() : message;
    }

    core::EcranScript ecran;
    QTemporaryDir dir;
    std::unique_ptr<TCalculTVA> calcul;
};

TEST_F(Edition2007Test, LeRecordDeLEdition)
{
    const Edition& e = Edition2007();
    EXPECT_EQ(e.annee, QStringLiteral("07"));
    EXPECT_EQ(e.millesimeMaximal, 7);
    EXPECT_EQ(e.resultatParDefaut, QStringLiteral("D:\\Resultat.xml"));
    // The year code is appended to the letter folder, so annee "07" decides the last directory of
    // the path.
    EXPECT_EQ(e.dossierAnnee(e.dossierLettre), QStringLiteral(".\\TVA\\Lettre\\07\\"));
    EXPECT_EQ(e.pagesNotice, 8);
    EXPECT_EQ(Edition2008().millesimeMaximal, 8);
    // Addresses are compared, so the current edition has to be the very object Edition2008()
    // returns, not an equal copy.
    EXPECT_EQ(&EditionCourante(), &Edition2008()) << "sans choix, l'édition 2008";
}

TEST_F(Edition2007Test, MillesimeLimiteASept)
{
    Construit();
    const struct
    {
        const char* periode;
        const Edition& edition;
        bool passe;
        // Year quoted in the refusal; read only when passe is false, hence empty in the accepted
        // cases.
        const char* annee;
    } cas[] = { { "12/07", Edition2007(), true, "" }, { "01/08", Edition2007(), false, "2007" },
        { "7", Edition2007(), true, "" }, { "2007", Edition2007(), false, "2007" },
        { "01/08", Edition2008(), true, "" }, { "01/09", Edition2008(), false, "2008" } };
    // The rubrics are built once and only the period is overwritten. The same "01/08" is refused
    // under the 2007 edition and accepted under 2008, so the limit comes from the edition handed
    // to the control. A bare "7" passes where "2007" is refused: the four-digit year is not
    // reduced to two digits.
    for (const auto& c : cas) {
        Pose("CA3AAPERIODE", c.periode);
        TControleTVA controle(calcul.get(), c.edition);
        QString message;
        EXPECT_EQ(controle.ControleMillesime(message), c.passe) << c.periode;
        if (!c.passe)
            EXPECT_EQ(message,
                QStringLiteral("La période est postérieure à l'agrément du module de TVA (%1)")
                    .arg(QLatin1String(c.annee)));
    }
}

TEST_F(Edition2007Test, ReglesDesMontants)
{
    // The definitions carry no dependencies, so a case must pose its totals itself: tax 6 in GB is
    // repeated in GH, KA and KE. Taxes are compared once rounded to the unit: 0.9% of 50 is 0.45,
    // giving 0; 5.5% of 100 is 5.5, giving 6; 1.75% of 200 is 3.5, giving 4. X1 at 5 and HC at 3
    // need HB at 8, while X1 at -5 counts as 0 and agrees with HB at 0.
    const CasMontants2007 cas[] = {
        { "tout a zero", true, {}, {} },
        { "0,9% de 50 arrondi a 0", true, { { "CA3ABE", "50" }, { "CA3ACE", "0" }, { "CA3ABN", "50" } }, {} },
        { "0,9% de 50 ne donne pas 1", true, { { "CA3ABE", "50" }, { "CA3ACE", "1" } },
            QStringLiteral("Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base "
                           "et taxe due "
                           "à 0,90%") },
        { "5,5% de 100 arrondi a 6", false,
            { { "CA3FB", "100" }, { "CA3GB", "6" }, { "CA3GH", "6" }, { "CA3KA", "6" }, { "CA3KE", "6" } },
            {} },
        { "1,75% de 200 arrondi a 4", true,
            { { "CA3ABQ", "200" }, { "CA3ACQ", "4" }, { "CA3ABN", "200" }, { "CA3ACN", "4" } }, {} },
        { "base nulle et taxe 5", false, { { "CA3GL", "5" } },
            QStringLiteral("Incohérence arithmétique entre base et taxe due à 19,6%") },
        { "total de l'annexe faux sans l'annexe", false, { { "CA3AHB", "12" } }, {} },
        { "X1 et HC dans la somme", true, { { "CA3AX1", "5" }, { "CA3AHC", "3" }, { "CA3AHB", "8" } }, {} },
        { "X1 oublie du total", true, { { "CA3AX1", "5" }, { "CA3AHB", "0" } }, kRegle20Annexe2007 },
        { "HC oublie du total", true, { { "CA3AHC", "3" }, { "CA3AHB", "0" } }, kRegle20Annexe2007 },
        { "X1 negatif POSITIF compte 0", true, { { "CA3AX1", "-5" }, { "CA3AHB", "0" } }, {} },
    };
    for (const CasMontants2007& c : cas) {
        // Rebuilding puts the rubrics back to zero; otherwise amounts of one case would enter the
        // sums of the next.
        Construit();
        for (const auto& [id, valeur] : c.valeurs)
            Pose(id, valeur);
        EXPECT_EQ(Arithmetique(c.annexe), c.message) << c.nom;
    }
}

// A company upgraded to 2008 holds JF and JE where 2007 has X1 and HC: the 2007 edition reads them.
TEST_F(Edition2007Test, SocieteMiseAJourJFEtJELusPourX1EtHC)
{
    Construit(QStringLiteral("JF"), QStringLiteral("JE"));
    EXPECT_EQ(CodeAnnexeDeclare(Edition2007(), *calcul, QStringLiteral("X1")), QStringLiteral("JF"));
    EXPECT_EQ(CodeAnnexeDeclare(Edition2007(), *calcul, QStringLiteral("HC")), QStringLiteral("JE"));
    // JF stays at zero, so the sum rests on JE alone: 3 against HB 3 holds, then 3 against HB 0
    // fails with the same message as for X1 and HC.
    Pose("CA3AJE", "3");
    Pose("CA3AHB", "3");
    EXPECT_EQ(Arithmetique(true), QString());
    Pose("CA3AHB", "0");
    EXPECT_EQ(Arithmetique(true), kRegle20Annexe2007);
}

} // namespace
