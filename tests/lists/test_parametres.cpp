// The parameters of a view: their declarations, their values written into the statement (only
// bracketed references outside literals, as escaped literals), the neutral values, the
// validation, the predefined parameters of PARAMDEF.MDB, and a list whose view asks for them.

#include "lists/liste.h"
#include "lists/parametres.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// The lone x has no type word and is dropped, so six entries give five parameters. Brackets are
// stripped from the names, and a bare name such as Racine is accepted too.
TEST(DeclarationsParametres, NomsEtTypesDansLOrdre)
{
    const QList<ParametreRequete> p = DecoupeDeclarations(
        QStringLiteral("[Date début] DateTime, [n] Integer, Racine Text, x, [m] Long, [c] Currency"));
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0].nom, QStringLiteral("Date début"));
    EXPECT_EQ(p[0].type, dao::dbDate);
    EXPECT_EQ(p[1].type, dao::dbInteger);
    EXPECT_EQ(p[2].nom, QStringLiteral("Racine"));
    EXPECT_EQ(p[2].type, dao::dbText);
    EXPECT_EQ(p[3].nom, QStringLiteral("m"));
    EXPECT_EQ(p[3].type, 0); // an undeclared type follows the number rule
    EXPECT_EQ(p[4].type, dao::dbCurrency);
}

struct CasRemplacement
{
    const char* nom;
    const char* sql;
    int type;
    const char* valeur;
    const char* attendu;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the structure.
void PrintTo(const CasRemplacement& c, std::ostream* os) { *os << c.nom; }

class Remplacement : public ::testing::TestWithParam<CasRemplacement>
{
};

// The parameter is named p in lower case while one case refers to [P], so the match must ignore
// case.
TEST_P(Remplacement, SeulesLesReferencesEntreCrochetsHorsLitteraux)
{
    const CasRemplacement& c = GetParam();
    ParametreRequete p;
    p.nom = QStringLiteral("p");
    p.type = c.type;
    p.valeur = QString::fromUtf8(c.valeur);
    EXPECT_EQ(RemplaceParametres(QString::fromUtf8(c.sql), { p }), QString::fromUtf8(c.attendu));
}

// Each value is written with a space on both sides, so B=[p] becomes B= 'abc' followed by a space;
// the expected texts must keep these spaces. Apostrophes are doubled, a decimal comma becomes a
// point, and the day-first date 31/12/2008 turns into #12/31/2008#. With type 0, a text that is
// not a number is quoted, so 1 OR 1=1 stays a single value. A [p] next to a dot is a field or
// table name and is left as it is.
INSTANTIATE_TEST_SUITE_P(Parametres, Remplacement,
    ::testing::Values(
        CasRemplacement { "Texte", "SELECT A FROM T WHERE B=[p]", dao::dbText, "abc",
            "SELECT A FROM T WHERE B= 'abc' " },
        CasRemplacement { "TexteAvecLesDeuxGuillemets", "WHERE B=[P]", dao::dbText, "l'a \"b\"",
            "WHERE B= 'l''a \"b\"' " },
        CasRemplacement { "DeuxFois", "WHERE B>[p] AND C<[p]", dao::dbInteger, "12", "WHERE B> 12  AND C< 12 " },
        CasRemplacement { "DecimaleAvecVirgule", "WHERE B=[p]", dao::dbDouble, "12,5", "WHERE B= 12.5 " },
        CasRemplacement { "NombreVide", "WHERE B=[p]", dao::dbInteger, "", "WHERE B= 0 " },
        CasRemplacement { "PasUnNombre", "WHERE B=[p]", 0, "1 OR 1=1", "WHERE B= '1 OR 1=1' " },
        CasRemplacement { "Date", "WHERE B=[p]", dao::dbDate, "31/12/2008", "WHERE B= #12/31/2008# " },
        CasRemplacement { "DansUnLitteral", "WHERE B='[p]' AND C=\"x [p]\"", dao::dbText, "v",
            "WHERE B='[p]' AND C=\"x [p]\"" },
        CasRemplacement { "NomSansCrochets", "WHERE p=[p]", dao::dbInteger, "3", "WHERE p= 3 " },
        CasRemplacement { "ChampQualifie", "WHERE T.[p]=[T].[x] AND [p].y=1", dao::dbInteger, "3",
            "WHERE T.[p]=[T].[x] AND [p].y=1" }),
    vztest::NomLisible());

TEST(ResolutionParametres, SansDeclarationLInstructionResteTelle)
{
    // The declarations decide what is a parameter: with none, [y] is left in place and the call
    // still succeeds.
    QString sql = QStringLiteral("SELECT A FROM T WHERE x = [y]");
    EXPECT_TRUE(ResoutParametres(sql, QString()));
    EXPECT_EQ(sql, QStringLiteral("SELECT A FROM T WHERE x = [y]"));
}

TEST(ResolutionParametres, SansSaisieDesValeursNeutres)
{
    QString sql = QStringLiteral("PARAMETERS [t] Text, [d] DateTime, [n] Long; SELECT A FROM T WHERE a=[t] AND b=[d] "
                                 "AND c=[n]");
    // The last argument asks for resolution without entry. Text becomes an empty literal, a date
    // 01/01/1980 and a number 0, and the PARAMETERS clause disappears because no reference to it
    // remains.
    EXPECT_TRUE(ResoutParametres(sql, QStringLiteral("[t] Text, [d] DateTime, [n] Long"), nullptr, {}, true));
    EXPECT_EQ(sql, QStringLiteral("SELECT A FROM T WHERE a= ''  AND b= #01/01/1980#  AND c= 0 "));
}

// A linked window that refuses the validation of a predefined parameter and records the values
// chosen in a list.
class FeuilleScript : public FeuilleParametres
{
public:
    // Mode -1 is the call made while a parameter is added, mode 0 the one made at validation.
    // Returning 0 refuses the validation, -1 says that champ was filled here, and -2 leaves the
    // value already found, as the test on predefined parameters shows for id 3.
    int QORListe_ParamDef(long id, ChampParametre& champ, int mode) override
    {
        appels << QStringLiteral("%1:%2").arg(id).arg(mode);
        if (mode == 0 && refuse) return 0;
        if (mode == -1 && id == 7) {
            champ.texte = QStringLiteral("411000");
            return -1;
        }
        return -2;
    }
    // One id:mode entry per call, in call order, which lets a test check both who was asked and
    // when.
    QStringList appels;
    bool refuse = false;
};

class ParametresTest : public BaseListesTest
{
protected:
    // Answers are remembered beyond a single ParametresVue, so they are forgotten before and after
    // each test; otherwise one test's entry would be proposed in the next. The base set-up runs
    // first, and the year's dates are set after it because the predefined DebutN takes its value
    // from them.
    void SetUp() override
    {
        BaseListesTest::SetUp();
        ParametresVue::oublieValeurs();
        core::dossier().DateDebutN = vb::Variant(vb::DateSerial(2008, 1, 1));
        core::dossier().DateFinN = vb::Variant(vb::DateSerial(2008, 12, 31));
    }
    void TearDown() override
    {
        ParametresVue::oublieValeurs();
        BaseListesTest::TearDown();
    }
    // Builds PARAMDEF.MDB in the test's folder from its declared schema. A test that relies on
    // predefined parameters must call it before any parameter is added or resolved.
    void creeParametresPredefinis()
    {
        core::schema::Registre r;
        declareParametresPredefinis(r);
        core::schema::CreeBase(dossier() + QStringLiteral("/PARAMDEF.MDB"), *r.base(BaseParametres));
    }
    // The window answers with these texts (in the order of the fields), validated or cancelled.
    void repondParametres(const QStringList& textes, bool valider = true, QStringList* libelles = nullptr)
    {
        // The handler runs after this function has returned, hence the capture by copy. Only the
        // pointer libelles is copied, so the list it points to must outlive the opening. When
        // there are fewer texts than fields, the remaining fields keep what they proposed.
        ecran->quandOuverture(QStringLiteral("frmParamQuery"), [=](core::LogiqueFenetre& l, core::ModeOuverture) {
            auto& p = dynamic_cast<ParametresVue&>(l);
            for (int i = 0; i < p.champs().size() && i < textes.size(); ++i) {
                if (libelles) *libelles << p.champs()[i].libelle + u'=' + p.champs()[i].texte;
                p.champs()[i].texte = textes.at(i);
            }
            // Closing without Valide is what the caller sees as a cancelled entry.
            if (valider) p.Valide();
            return true;
        });
    }
};

TEST_F(ParametresTest, UneDateVideEstRefuseeUnNombreVideVautZero)
{
    ParametresVue p;
    p.AddParam(DecoupeDeclarations(QStringLiteral("[Jusqu'au] DateTime, [Montant] Double")));
    EXPECT_TRUE(p.SaisieNecessaire());
    ASSERT_EQ(p.champs().size(), 2);
    EXPECT_EQ(p.champs()[0].libelle, QStringLiteral("Jusqu'au :"));
    // Validation stops at the empty date: a single box appears, although the second field is empty
    // as well.
    EXPECT_FALSE(p.Valide());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Erreur de saisie"));
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Le paramètre \"Jusqu'au\" doit être de type Date."));
    p.champs()[0].texte = QStringLiteral("31/12/2008");
    p.champs()[1].texte = QStringLiteral("douze");
    EXPECT_FALSE(p.Valide());
    // The boxes accumulate in the order shown, so the second refusal is read at index 1.
    EXPECT_EQ(ecran->boites()[1].texte, QStringLiteral("Le paramètre \"Montant\" doit être de type Numérique."));
    // An emptied number passes where an empty date did not, since it has a value to fall back on,
    // 0.
    p.champs()[1].texte.clear();
    EXPECT_TRUE(p.Valide());
    EXPECT_TRUE(p.Tag);
}

TEST_F(ParametresTest, LesValeursDonneesSontProposeesALaSaisieSuivante)
{
    QStringList vus;
    int fois = 0;
    // The same handler serves both openings and captures by reference, so vus and fois gather what
    // each one displayed before its text was overwritten.
    ecran->quandOuverture(QStringLiteral("frmParamQuery"), [&](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& p = dynamic_cast<ParametresVue&>(l);
        vus << p.Caption + u':' + p.champs()[0].libelle + u'=' + p.champs()[0].texte;
        p.champs()[0].texte = QStringLiteral("41");
        if (++fois == 1) p.Valide(); // the second entry is cancelled
        return true;
    });
    QString sql = QStringLiteral("SELECT A FROM T WHERE a=[Racine]");
    EXPECT_TRUE(ResoutParametres(sql, QStringLiteral("[Racine] Text")));
    EXPECT_EQ(sql, QStringLiteral("SELECT A FROM T WHERE a= '41' "));
    // The first call replaced the reference inside sql, so the statement is written again before
    // the second.
    sql = QStringLiteral("SELECT A FROM T WHERE a=[Racine]");
    // The fourth argument is the name quoted in the window's caption. The field must propose 41,
    // kept from the validated first entry, and the cancellation makes the call return false.
    EXPECT_FALSE(ResoutParametres(sql, QStringLiteral("[Racine] Text"), nullptr, QStringLiteral("Clients")));
    EXPECT_EQ(vus,
        QStringList({ QStringLiteral("Paramètres de la vue:Racine :="),
            QStringLiteral("Paramètres de \"Clients\":Racine :=41") }));
}

TEST_F(ParametresTest, LesParametresPredefinisPrennentLeurLibelleEtLeurValeur)
{
    creeParametresPredefinis();
    FeuilleScript feuille;
    ParametresVue p;
    p.FeuilleLiee = &feuille;
    // The four names cover the different origins: DebutN is answered by the program, Journal
    // brings a width and a list type, Compte is filled by the linked window, and Autre is not
    // predefined, so its id is -1.
    p.AddParam(DecoupeDeclarations(QStringLiteral("[DebutN] DateTime, [Journal] Text, [Compte] Text, [Autre] Text")));
    ASSERT_EQ(p.champs().size(), 4);
    EXPECT_EQ(p.champs()[0].libelle, QStringLiteral("Début de l'exercice N :"));
    EXPECT_EQ(p.champs()[0].texte, QStringLiteral("01/01/08")); // the program's answer
    EXPECT_EQ(p.champs()[1].largeur, 50);
    EXPECT_EQ(p.champs()[1].predefini.listeType, QStringLiteral("LJOURN"));
    EXPECT_EQ(p.champs()[2].texte, QStringLiteral("411000")); // the linked window's answer
    EXPECT_EQ(p.champs()[3].id, -1);
    // The linked window is consulted once for each predefined parameter, in declaration order;
    // Autre never reaches it.
    EXPECT_EQ(feuille.appels, QStringList({ "3:-1", "1:-1", "7:-1" }));
    feuille.refuse = true;
    // A refusal by the linked window fails the validation with no message box from the parameters
    // window itself.
    EXPECT_FALSE(p.Valide());
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(ParametresTest, DesValeursToutesFourniesParLeProgrammeNeDemandentRien)
{
    creeParametresPredefinis();
    {
        // Flagging DebutN as Système is what lets its value be used without showing it. The base
        // is closed at the end of this block, before ResoutParametres needs it.
        dao::Database base = dao::DBEngine().OpenDatabase(dossier() + QStringLiteral("/PARAMDEF.MDB"));
        base.Execute(QStringLiteral("UPDATE ParamDef SET Système = True WHERE Code = 'DebutN'"), dao::dbFailOnError);
        base.Close();
    }
    QString sql = QStringLiteral("SELECT A FROM T WHERE d >= [DebutN]");
    EXPECT_TRUE(ResoutParametres(sql, QStringLiteral("[DebutN] DateTime")));
    // Two spaces follow the operator: the one typed in the statement and the one the replacement
    // adds.
    EXPECT_EQ(sql, QStringLiteral("SELECT A FROM T WHERE d >=  #01/01/2008# "));
    EXPECT_TRUE(ecran->fenetresDemandees().isEmpty());
}

TEST_F(ParametresTest, LaListeDemandeLesParametresDeSaVueUneSeuleFois)
{
    Vue v;
    v.typeVue = QStringLiteral("LPC");
    v.table = QStringLiteral("PlanCp");
    v.nom = QStringLiteral("Par racine");
    v.sql = QStringLiteral("PARAMETERS [Racine] Text, [Solde mini] Double; SELECT PlanCp.Compte, PlanCp.Solde FROM "
                           "PlanCp WHERE PlanCp.Compte Like [Racine] & \"*\" AND PlanCp.Solde >= [Solde mini] ORDER BY "
                           "PlanCp.Compte");
    // The list below is given no SqlDefaut, so it has to find its statement through this stored
    // default view.
    v.defaut = true;
    CreeTablesVues(db());
    EnregistreVue(db(), v);
    repondParametres({ QStringLiteral("41"), QStringLiteral("20") });
    Liste l;
    InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    i.Titre = QStringLiteral("Plan comptable");
    l.Init(i);
    ASSERT_TRUE(l.Charge());
    EXPECT_EQ(ecran->fenetresDemandees(), QStringList({ "frmParamQuery" }));
    QStringList comptes;
    for (const LignePage& p : l.Page())
        comptes << vb::CStr(p.valeurs.at(0));
    // The answers 41 and 20 must both take effect: the first keeps the accounts starting with 41,
    // the second removes those whose balance is below 20, which leaves 411000.
    EXPECT_EQ(comptes, QStringList({ "411000" }));
    // The list's own text keeps its PARAMETERS clause, so the answers have not replaced the
    // references for good.
    EXPECT_TRUE(l.GetRequete().startsWith(QLatin1String("PARAMETERS")));
    // A filter opens the statement again with the same values, without asking.
    l.setFiltreListe(QStringLiteral("PlanCp.Solde < 1000"));
    EXPECT_EQ(ecran->fenetresDemandees().size(), 1);
    EXPECT_EQ(l.RecordCount(), 1);
}

TEST_F(ParametresTest, AbandonnerLaSaisieNOuvrePasLaVue)
{
    Vue v;
    v.typeVue = QStringLiteral("LPC");
    v.table = QStringLiteral("PlanCp");
    v.sql = QStringLiteral("PARAMETERS [Racine] Text; SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Compte Like [Racine]");
    v.defaut = true;
    CreeTablesVues(db());
    EnregistreVue(db(), v);
    // With no texts and no validation, the window opens and closes unanswered. Charge must then
    // fail silently, since giving up is not an error.
    repondParametres({}, false);
    Liste l;
    InitListe i;
    i.TypeVue = QStringLiteral("LPC");
    i.Table = QStringLiteral("PlanCp");
    l.Init(i);
    EXPECT_FALSE(l.Charge());
    EXPECT_TRUE(ecran->boites().isEmpty());
}

} // namespace
