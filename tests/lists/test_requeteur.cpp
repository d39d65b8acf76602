// The view query editor's logic: a view's SELECT taken into the grid (or left as a text when the
// grid cannot show it), the statement built back, the checks of "&Valider", and what a view may
// read.

#include "lists/requeteur.h"
#include "tests/lists/base_listes.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Opens a view query editor on the test database and flattens its grid into text, so that a whole
// expected grid fits on one line of a case. editeur() loads a statement; champs(), filtres() and
// tris() then read the editor's three public lists and join their entries with '|'. The loading
// and validation suites below derive from this class. Message boxes go through the inherited ecran
// object, which takes the planned answers and keeps the boxes shown.
class EditeurRequeteTest : public BaseListesTest
{
protected:
    // Database, table, keys and view name are set before Sql, because loading the statement
    // depends on them: an unknown field such as PlanCp.Inconnu sends the editor to the SQL mode,
    // and a key missing from the SELECT is appended to the fields. With the default argument that
    // key is Compte.
    EditeurRequete editeur(const QString& sql, const QStringList& cles = { QStringLiteral("Compte") })
    {
        EditeurRequete e;
        e.Db = db();
        e.Table(QStringLiteral("PlanCp"));
        e.ChampsID(cles);
        e.NomSQL(QStringLiteral("Ma vue"));
        e.Sql(sql);
        return e;
    }
    // Each field becomes reference/position. The position is the 1-based place in the SELECT, and
    // 0 marks a key that the load added itself, as in "PlanTiers.Ville/1|PlanCp.Compte/0".
    static QString champs(const EditeurRequete& e)
    {
        QStringList l;
        for (const ChampAffiche& c : e.champs)
            l << c.reference + u'/' + QString::number(c.position);
        return l.join(u'|');
    }
    // Rows with a blank reference are skipped, since an emptied filter row stays in the list. The
    // operator shown is the grid's word, such as Comme or Entre, not the SQL one.
    static QString filtres(const EditeurRequete& e)
    {
        QStringList l;
        for (const FiltreRequete& f : e.filtres)
            if (!f.reference.isEmpty()) l << f.reference + u' ' + f.operateur + u' ' + f.valeur;
        return l.join(u'|');
    }
    // An ascending key has no suffix: "PlanCp.Compte|PlanTiers.Ville DESC" is a first key
    // ascending and a second one descending.
    static QString tris(const EditeurRequete& e)
    {
        QStringList l;
        for (const TriRequete& t : e.tris)
            if (!t.reference.isEmpty()) l << t.reference + (t.descendant ? QStringLiteral(" DESC") : QString());
        return l.join(u'|');
    }
};

struct CasChargement
{
    const char* nom;
    const char* sql;
    bool texte; // falls to the SQL mode
    // The three grid strings keep their empty default in the cases that fall to the SQL mode,
    // where they are not read. In a grid case an empty string is a real expectation: no filter, or
    // no sort.
    const char* champs = "";
    const char* filtres = "";
    const char* tris = "";
};

// The fixture already brings in ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ChargementRequete : public EditeurRequeteTest, public ::testing::WithParamInterface<CasChargement>
{
};

TEST_P(ChargementRequete, RemplitLaGrilleOuPasseEnModeSql)
{
    const CasChargement& c = GetParam();
    const EditeurRequete e = editeur(QString::fromUtf8(c.sql));
    EXPECT_EQ(e.ModeSql(), c.texte);
    if (c.texte) {
        // A statement kept as a text comes back as written, without the brackets that a rebuild
        // from the grid puts around the main table.
        EXPECT_EQ(e.GetSql(), QString::fromUtf8(c.sql).trimmed());
        return;
    }
    EXPECT_EQ(champs(e), QString::fromUtf8(c.champs));
    EXPECT_EQ(filtres(e), QString::fromUtf8(c.filtres));
    EXPECT_EQ(tris(e), QString::fromUtf8(c.tris));
}

// AND separates conditions outside quotes, and the AND of a BETWEEN belongs to its condition. The
// date literal is read month first, so #01/15/2008# shows as 15/01/2008. Two sort keys fit in the
// grid but three do not, and five conditions are too many. LIKE "411" stays a text: the grid
// writes the value Paris back as LIKE "Paris*", so a plain 411 shown there would come back as a
// wider filter. LIKE without quotes and IN without parentheses are left as a text too.
INSTANTIATE_TEST_SUITE_P(Requeteur, ChargementRequete,
    ::testing::Values(
        CasChargement { "FiltreCommeEtTriDescendant",
            "SELECT PlanCp.Compte, PlanCp.Intitule FROM PlanCp WHERE PlanCp.Compte LIKE \"41*\" ORDER BY "
            "PlanCp.Intitule DESC",
            false, "PlanCp.Compte/1|PlanCp.Intitule/2", "PlanCp.Compte Comme 41*", "PlanCp.Intitule DESC" },
        CasChargement { "EntreEntreParenthesesDansEtDate",
            "SELECT PlanCp.Compte FROM PlanCp WHERE (PlanCp.Classe BETWEEN 4 AND 6) AND PlanCp.Classe IN (4, 5) "
            "AND PlanCp.Creation >= #01/15/2008#;",
            false, "PlanCp.Compte/1",
            "PlanCp.Classe Entre 4, 6|PlanCp.Classe Dans 4, 5|PlanCp.Creation >= 15/01/2008" },
        CasChargement { "UnEtDansUnTexteNeSepareRien",
            "SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Intitule = \"Achats AND ventes\"", false,
            "PlanCp.Compte/1", "PlanCp.Intitule = Achats AND ventes" },
        CasChargement { "ChampDUneTableLieeEtCleAjoutee",
            "SELECT PlanTiers.Ville FROM PlanCp LEFT JOIN PlanTiers ON PlanCp.Compte = PlanTiers.Compte "
            "ORDER BY PlanCp.Compte, PlanTiers.Ville DESC",
            false, "PlanTiers.Ville/1|PlanCp.Compte/0", "", "PlanCp.Compte|PlanTiers.Ville DESC" },
        CasChargement { "ParametreEnValeur",
            "PARAMETERS Seuil Double;\r\nSELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Solde >= [Seuil]", false,
            "PlanCp.Compte/1", "PlanCp.Solde >= [Seuil]" },
        CasChargement { "ColonneCalculee", "SELECT PlanCp.Compte, PlanCp.Solde * 2 AS Double FROM PlanCp", true },
        CasChargement { "CinqConditions",
            "SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Classe = 1 AND PlanCp.Classe = 2 AND PlanCp.Classe = 3 "
            "AND PlanCp.Classe = 4 AND PlanCp.Classe = 5",
            true },
        CasChargement { "TroisCles",
            "SELECT PlanCp.Compte FROM PlanCp ORDER BY PlanCp.Classe, PlanCp.Compte, PlanCp.Intitule", true },
        CasChargement { "CommeSansGuillemets", "SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Compte LIKE 41", true },
        CasChargement { "CommeSansJokerPlusCourtQueLeChamp",
            "SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Compte LIKE \"411\"", true },
        CasChargement { "DansSansParentheses", "SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Classe IN 4", true },
        CasChargement { "ConditionOu",
            "SELECT PlanCp.Compte FROM PlanCp WHERE PlanCp.Classe = 4 OR PlanCp.Classe = 5", true },
        CasChargement { "Regroupement", "SELECT PlanCp.Classe FROM PlanCp GROUP BY PlanCp.Classe", true },
        CasChargement { "JointureInterne",
            "SELECT PlanCp.Compte FROM PlanCp INNER JOIN PlanTiers ON PlanCp.Compte = PlanTiers.Compte", true },
        CasChargement { "Etoile", "SELECT * FROM PlanCp", true },
        CasChargement { "SelectInto", "SELECT PlanCp.Compte INTO Copie FROM PlanCp", true },
        CasChargement { "ChampInconnu", "SELECT PlanCp.Inconnu FROM PlanCp", true }),
    [](const ::testing::TestParamInfo<CasChargement>& i) { return std::string(i.param.nom); });

TEST_F(EditeurRequeteTest, LaGrilleRedonneLaRequeteQuElleAChargee)
{
    const EditeurRequete e = editeur(QStringLiteral(
        "SELECT PlanCp.Compte, PlanCp.Intitule FROM PlanCp WHERE PlanCp.Compte LIKE \"41*\" AND PlanCp.Classe "
        "IN (4, 5) ORDER BY PlanCp.Intitule DESC"));
    // The rebuilt statement differs from the loaded one by the brackets around the main table;
    // Comme and Dans have been turned back into LIKE and IN.
    const QString attendu = QStringLiteral(
        "SELECT PlanCp.Compte, PlanCp.Intitule FROM [PlanCp] WHERE PlanCp.Compte LIKE \"41*\" AND PlanCp.Classe "
        "IN (4, 5) ORDER BY PlanCp.Intitule DESC");
    EXPECT_EQ(e.GetSql(), attendu);
    // Loaded again, it gives the same grid and the same statement.
    EXPECT_EQ(editeur(attendu).GetSql(), attendu);
}

TEST_F(EditeurRequeteTest, LaRequeteConstruiteJointUneFoisEtGardeLesBlancsDesValeurs)
{
    EditeurRequete e = editeur(QString());
    EXPECT_FALSE(e.ModeSql());
    e.champs.clear();
    // No displayed field: every field of the main table.
    EXPECT_EQ(e.GetSql(), QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Classe, PlanCp.Solde, "
                                         "PlanCp.Creation FROM [PlanCp]"));
    ASSERT_TRUE(e.AjouteChamp(QStringLiteral("PlanCp.Compte")));
    // The bracketed spelling names the same field, so the comparison must see through it or the
    // column would be displayed twice.
    EXPECT_FALSE(e.AjouteChamp(QStringLiteral("[PlanCp].[Compte]"))); // once
    // Choosing a field also sets a starting operator, Comme for this name and >= for the balance
    // below. A different operator is therefore set after the field.
    e.ChoisitFiltre(0, QStringLiteral("Nom (Tiers)"), QStringLiteral("PlanTiers.Nom"));
    EXPECT_EQ(e.filtres[0].operateur, QStringLiteral("Comme"));
    e.filtres[0].operateur = QStringLiteral("=");
    // The two blanks between the words must reach the statement intact: reduced to one inside the
    // literal, they would make the filter look for another name.
    e.filtres[0].valeur = QStringLiteral("Dupont  et fils");
    e.ChoisitFiltre(1, QStringLiteral("Ville (Tiers)"), QStringLiteral("PlanTiers.Ville"));
    // The operator stays Comme here, so the value is written with a final wildcard and Paris gives
    // LIKE "Paris*".
    e.filtres[1].valeur = QStringLiteral("Paris");
    e.ChoisitFiltre(2, QStringLiteral("Solde"), QStringLiteral("PlanCp.Solde"));
    EXPECT_EQ(e.filtres[2].operateur, QStringLiteral(">="));
    // A value in brackets is a parameter, not a literal: it is written without quotes and gets a
    // PARAMETERS declaration in front of the SELECT, here as a Double.
    e.filtres[2].valeur = QStringLiteral("[Seuil minimum]");
    e.ChoisitTri(0, QStringLiteral("Solde"), QStringLiteral("PlanCp.Solde"));
    e.tris[0].descendant = true;
    const QString sql = e.GetSql();
    // Two filters refer to PlanTiers but the table is joined once. The join comes from the
    // filters, as the one displayed field belongs to PlanCp.
    EXPECT_EQ(sql, QStringLiteral("PARAMETERS [Seuil minimum] Double;\r\nSELECT PlanCp.Compte FROM [PlanCp] LEFT "
                                  "JOIN [PlanTiers] ON PlanCp.Compte=PlanTiers.Compte WHERE PlanTiers.Nom = "
                                  "\"Dupont  et fils\" AND PlanTiers.Ville LIKE \"Paris*\" AND PlanCp.Solde >= "
                                  "[Seuil minimum] ORDER BY PlanCp.Solde DESC"));
    // A blank field empties its row; the statement the engine reads.
    e.ChoisitFiltre(2, QString(), QString());
    EXPECT_EQ(e.filtres[2].operateur, QString());
    // OpenRecordset is given no parameter value here, so the filter on [Seuil minimum] had to be
    // emptied first.
    EXPECT_NO_THROW(db().OpenRecordset(e.GetSql(), dao::dbOpenDynaset));
}

TEST_F(EditeurRequeteTest, UneCleAbsenteSAjouteEnFinEtNePeutEtreRetiree)
{
    EditeurRequete e = editeur(QStringLiteral("SELECT PlanCp.Intitule, PlanCp.Solde FROM PlanCp"));
    // The SELECT lacks the key Compte, which is appended in third place with position 0. The size
    // must be right before champs[2] is read, hence the ASSERT.
    ASSERT_EQ(champs(e), QStringLiteral("PlanCp.Intitule/1|PlanCp.Solde/2|PlanCp.Compte/0"));
    EXPECT_EQ(e.champs[2].libelle, QStringLiteral("N° de compte"));
    // Index 2 is the added key. The refusal leaves it in the list and shows the box checked below.
    EXPECT_FALSE(e.SupprimeChamp(2));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Ce champ doit figurer obligatoirement dans la liste."));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Attention"));
    // DeplaceChamp takes an index and a step, and returns the new index. The key goes from 2 to 1,
    // giving Intitule, Compte, Solde; removing index 0 then leaves Compte and Solde.
    EXPECT_EQ(e.DeplaceChamp(2, -1), 1);
    EXPECT_TRUE(e.SupprimeChamp(0));
    // The position still tells the place in the loaded SELECT: Solde keeps its 2 after the move
    // and the removal, nothing is renumbered.
    EXPECT_EQ(champs(e), QStringLiteral("PlanCp.Compte/0|PlanCp.Solde/2"));
}

TEST_F(EditeurRequeteTest, LeModeSqlDemandeConfirmationEtMontreLaRequete)
{
    EditeurRequete e = editeur(QStringLiteral("SELECT PlanCp.Compte FROM PlanCp ORDER BY PlanCp.Compte"));
    // The answer is planned before the call, because the box opens inside ActiveModeSql. Answer 2
    // declines and leaves the grid in use; answer 1, below, confirms.
    ecran->reponds(2);
    EXPECT_FALSE(e.ActiveModeSql());
    EXPECT_FALSE(e.ModeSql());
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mode SQL"));
    ecran->reponds(1);
    EXPECT_TRUE(e.ActiveModeSql());
    // On confirmation the grid's statement is copied into the text, brackets included, so that
    // typing starts from what the grid held.
    EXPECT_EQ(e.texteSql, QStringLiteral("SELECT PlanCp.Compte FROM [PlanCp] ORDER BY PlanCp.Compte"));
    e.texteSql = QStringLiteral("SELECT Compte FROM PlanCp WHERE Solde > 0");
    // In the SQL mode GetSql returns the text itself: the unqualified Compte stays unqualified and
    // the table gets no brackets.
    EXPECT_EQ(e.GetSql(), e.texteSql);
}

struct CasValidation
{
    const char* nom;
    const char* nomVue;
    const char* sql; // typed in the SQL mode
    const char* message; // "" when accepted
};

class ValidationRequete : public EditeurRequeteTest, public ::testing::WithParamInterface<CasValidation>
{
};

TEST_P(ValidationRequete, RefuseCeQuiNePeutEtreUneVue)
{
    const CasValidation& c = GetParam();
    EditeurRequete e = editeur(QStringLiteral("SELECT PlanCp.Compte FROM PlanCp"));
    // The name is written straight to nom, as if typed, while the name given to NomSQL by
    // editeur() remains "Ma vue".
    e.nom = QString::fromUtf8(c.nomVue);
    ecran->reponds(1);
    ASSERT_TRUE(e.ActiveModeSql());
    e.texteSql = QString::fromUtf8(c.sql);
    const bool accepte = e.Valide();
    EXPECT_EQ(accepte, QString::fromUtf8(c.message).isEmpty());
    EXPECT_EQ(e.valide, accepte);
    if (!accepte) {
        // Box 0 is the confirmation of the SQL mode and box 1 the refusal, so a refused view gives
        // a single message.
        ASSERT_EQ(ecran->boites().size(), 2);
        EXPECT_EQ(ecran->boites()[1].texte, QString::fromUtf8(c.message));
    }
}

// A name made of one blank counts as missing, and the reserved name is recognised in lower case.
// SELECT INTO is refused although it starts with SELECT, since it writes a table. A system table
// is found inside a sub-query and between brackets too, and the message names it without them.
INSTANTIATE_TEST_SUITE_P(Requeteur, ValidationRequete,
    ::testing::Values(CasValidation { "SelectSimple", "Vue", "SELECT Compte FROM PlanCp", "" },
        CasValidation { "SansNom", " ", "SELECT Compte FROM PlanCp", "Vous devez saisir un nom de vue." },
        CasValidation { "NomReserve", "standard", "SELECT Compte FROM PlanCp",
            " 'Standard' est un nom de vue réservé !\nVous devez en choisir un différent." },
        CasValidation { "Suppression", "Vue", "DELETE FROM PlanCp", "Seules les requêtes de type SELECT sont acceptées." },
        CasValidation { "SelectInto", "Vue", "SELECT Compte INTO Copie FROM PlanCp",
            "Seules les requêtes de type SELECT sont acceptées." },
        CasValidation { "TableDesUtilisateurs", "Vue", "SELECT Nom, Codeutil FROM SysUtil",
            "Une vue ne peut pas lire la table système \"SysUtil\"." },
        CasValidation { "SousRequeteSurLesDroits", "Vue",
            "SELECT Compte FROM PlanCp WHERE Intitule IN (SELECT DROITS FROM [SysUtil])",
            "Une vue ne peut pas lire la table système \"SysUtil\"." }),
    [](const ::testing::TestParamInfo<CasValidation>& i) { return std::string(i.param.nom); });

TEST_F(EditeurRequeteTest, LaVueStandardGardeSonNomEtLeNomStandardEstRefuse)
{
    EditeurRequete e = editeur(QStringLiteral("SELECT PlanCp.Compte FROM PlanCp"));
    EXPECT_EQ(e.Caption(), QStringLiteral("Plan comptable : Vue \"Ma vue\""));
    // nom holds the name being typed while the loaded name stays "Ma vue". Taking the reserved
    // name is refused, in capitals as well, and the title of the box still shows the loaded name.
    e.nom = QStringLiteral("STANDARD");
    EXPECT_FALSE(e.NomAccepte());
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Plan comptable : Vue \"Ma vue\""));
    // Given through NomSQL, Standard is the view's own name: it is accepted, but can no longer be
    // changed.
    e.NomSQL(QStringLiteral("Standard"));
    EXPECT_FALSE(e.nomModifiable());
    EXPECT_TRUE(e.NomAccepte());
    e.NomSQL(QString());
    EXPECT_EQ(e.Caption(), QStringLiteral("Plan comptable : Nouvelle vue"));
    // The name is still empty at this point, so ModeVue 0 takes precedence over the "Nouvelle vue"
    // caption.
    e.ModeVue = 0;
    EXPECT_EQ(e.Caption(), QStringLiteral("Plan comptable : Modification de la requête courante"));
}

struct CasBlancs
{
    const char* nom;
    const char* texte;
    const char* attendu;
};

class ReductionBlancs : public ::testing::TestWithParam<CasBlancs>
{
};

TEST_P(ReductionBlancs, HorsDesLitterauxSeulement)
{
    EXPECT_EQ(ReduitBlancs(QString::fromUtf8(GetParam().texte)), QString::fromUtf8(GetParam().attendu));
}

// A run of blanks becomes one blank, even at the end of the text, where it is not trimmed away. In
// the doubled-quote case the inner "" pairs do not end the literal, so the two blanks between them
// stay. A literal that is never closed runs to the end of the text, and nothing after its opening
// quote is reduced.
INSTANTIATE_TEST_SUITE_P(Requeteur, ReductionBlancs,
    ::testing::Values(CasBlancs { "Instruction", "SELECT  A   FROM  T", "SELECT A FROM T" },
        CasBlancs { "Guillemets", "WHERE  A = \"x  y\"  AND B = 'p  q'", "WHERE A = \"x  y\" AND B = 'p  q'" },
        CasBlancs { "GuillemetsDoubles", "WHERE A = \"x \"\"  \"\" y\"  ", "WHERE A = \"x \"\"  \"\" y\" " },
        CasBlancs { "Crochets", "SELECT  [Nom  long]  FROM T", "SELECT [Nom  long] FROM T" },
        CasBlancs { "LitteralNonFerme", "WHERE A = \"x  y", "WHERE A = \"x  y" }),
    [](const ::testing::TestParamInfo<CasBlancs>& i) { return std::string(i.param.nom); });

struct CasVue
{
    const char* nom;
    const char* sql;
    // The view's own main table. It may be read even when it is a system table, as SysImport is in
    // a case below.
    const char* table;
    bool refusee;
};

class RequetesDeVue : public ::testing::TestWithParam<CasVue>
{
};

TEST_P(RequetesDeVue, UneSeuleLectureSansTableSysteme)
{
    const CasVue& c = GetParam();
    // RefusRequeteVue returns the reason for a refusal, empty when the statement is accepted. The
    // decision is compared here, not the wording.
    EXPECT_EQ(!RefusRequeteVue(QString::fromUtf8(c.sql), QString::fromUtf8(c.table)).isEmpty(), c.refusee);
}

// A PARAMETERS clause may come before the SELECT. System tables are looked for beyond the first
// table, in a join and in a sub-query of the FROM clause, and the engine's own MSysObjects is
// refused like the Sys tables.
INSTANTIATE_TEST_SUITE_P(Requeteur, RequetesDeVue,
    ::testing::Values(CasVue { "Lecture", "SELECT * FROM PlanCp ORDER BY Compte", "PlanCp", false },
        CasVue { "Parametres", "PARAMETERS X Long; SELECT * FROM PlanCp WHERE Classe = X", "PlanCp", false },
        CasVue { "SaPropreTableSysteme", "SELECT * FROM SysImport", "SysImport", false },
        CasVue { "TableDesDroits", "SELECT * FROM PlanCp LEFT JOIN SysGroupe ON PlanCp.Compte = SysGroupe.Code",
            "PlanCp", true },
        CasVue { "SousRequeteDansFrom", "SELECT * FROM (SELECT Nom FROM SysUtil) AS U", "PlanCp", true },
        CasVue { "CatalogueDuMoteur", "SELECT * FROM MSysObjects", "PlanCp", true },
        CasVue { "SelectInto", "SELECT * INTO Copie FROM PlanCp", "PlanCp", true },
        CasVue { "MiseAJour", "UPDATE PlanCp SET Solde = 0", "PlanCp", true },
        // The engine refuses the text after a statement itself when the view is checked.
        CasVue { "TexteApres", "SELECT * FROM PlanCp; DELETE FROM PlanCp", "PlanCp", false }),
    [](const ::testing::TestParamInfo<CasVue>& i) { return std::string(i.param.nom); });

} // namespace
