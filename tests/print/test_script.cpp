// The edition script language: expressions with VB's values, statements in French and English
// against a recording engine, scopes, sources, errors with their lines, and the models of the
// journal, the general ledger and the reminder letter.

#include "core/processus.h"
#include "print/script.h"

#include "platform/vb/convention.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "print/etat.h"
#include "print/proprietaire.h"

#include <gtest/gtest.h>

namespace print::script {
namespace {

using vb::Variant;

// Rows in memory; a field missing from the row is unknown.
class SourceMemoire : public Source
{
public:
    // Rows keep the order they are given in, and their keys must be in capitals, because Champ
    // looks a name up by its capitals.
    explicit SourceMemoire(QList<QHash<QString, Variant>> lignes)
        : m_lignes(std::move(lignes))
    {
    }
    void LitPremier() override { m_pos = 0; }
    // The cursor stops one place past the last row, so with two rows it goes 0, 1, 2 and stays at
    // 2, where FinSource answers true.
    void LitSuivant() override { m_pos = std::min<int>(m_pos + 1, static_cast<int>(m_lignes.size())); }
    // Going back stops at -1, the place before the first row that DebutSource tests for.
    void LitPrecedent() override { m_pos = std::max(m_pos - 1, -1); }
    // On an empty source this gives -1, so DebutSource is true and FinSource false, whereas
    // LitPremier leaves 0 and makes FinSource true.
    void LitDernier() override { m_pos = static_cast<int>(m_lignes.size()) - 1; }
    bool FinSource() const override { return m_pos >= m_lignes.size(); }
    bool DebutSource() const override { return m_pos < 0; }
    int NbEnregistrements() const override { return static_cast<int>(m_lignes.size()); }
    bool Champ(const QString& nom, Variant& valeur) const override
    {
        // The first row alone decides which fields exist. A source without rows therefore knows no
        // field and answers false for whatever name is asked.
        if (m_lignes.isEmpty() || !m_lignes[0].contains(nom.toUpper()))
            return false;
        // Off either end a known field still counts as found and reads as empty text, so a script
        // reading past the last row gets no unknown-field error. A key missing from a later row
        // gives a default Variant.
        valeur = (m_pos < 0 || m_pos >= m_lignes.size()) ? Variant(QString()) : m_lignes[m_pos].value(nom.toUpper());
        return true;
    }

private:
    QList<QHash<QString, Variant>> m_lignes;
    // Runs from -1 to the number of rows. Starting at 0 lets a script read the first row straight
    // after opening the source, without calling LitPremier.
    int m_pos = 0;
};

// Records every verb as "NOM(arg1|arg2)"; queries answer the rows given for them.
class MoteurEnregistreur : public MoteurScript
{
public:
    // The call is written to the journal before the answer is chosen, so a verb that triggers the
    // stop is itself recorded. Names are compared exactly, which relies on the script handing them
    // over in capitals.
    Variant Verbe(const QString& nom, QList<Variant>& args) override
    {
        QStringList a;
        for (const Variant& v : args)
            a << (v.isNull() ? QStringLiteral("Null") : vb::CStr(v));
        journal << nom + u'(' + a.join(u'|') + u')';
        // This return comes before the stop test below: the question adds to the journal's size,
        // but it cannot raise the interruption itself; the next verb does.
        if (nom == QLatin1String("ESPACEINSUFFISANT"))
            return Variant(espaceInsuffisant);
        // Zero turns the stop off. With 3, the third recorded verb raises the flag, and later
        // verbs keep raising it because the test is "at least".
        if (arretApres > 0 && journal.size() >= arretApres)
            etat().InterruptionImpression = true;
        return {};
    }
    std::shared_ptr<Source> OuvreRequete(const QString& sql) override
    {
        requetes << sql;
        // The SQL must match a prepared key character for character, spaces included. An
        // unprepared query gives a null source, which differs from a prepared query with an empty
        // list of rows: that one opens and is at its end at once.
        if (!lignes.contains(sql))
            return {};
        // Each opening builds a new source with its own cursor, so opening the same query twice
        // starts from the first row both times.
        return std::make_shared<SourceMemoire>(lignes.value(sql));
    }
    // The current list shares the table of query answers, under the default-constructed key; a
    // test fills it by inserting rows there.
    std::shared_ptr<Source> ListeCourante() override { return std::make_shared<SourceMemoire>(lignes.value({})); }
    QStringList journal;
    QStringList requetes;
    QHash<QString, QList<QHash<QString, Variant>>> lignes;
    bool espaceInsuffisant = false;
    int arretApres = 0;
};

// Answers verbs from a table and records "VERBE(args)".
class ProprietaireEnregistreur : public ProprietaireImpression
{
public:
    // Verbs are recorded as they arrive, without changing their case, so the journal shows exactly
    // what the script passed on.
    Variant Proprietaire(const QString& verbe, QList<Variant>& args) override
    {
        QStringList a;
        for (const Variant& v : args)
            a << vb::CStr(v);
        journal << verbe + u'(' + a.join(u'|') + u')';
        // ESTOK accepts an entry unless its number, the first argument, is in refuses. It bypasses
        // the answer table, so a value put in reponses for ESTOK would have no effect.
        if (verbe == QLatin1String("ESTOK"))
            return Variant(!refuses.contains(vb::CLng(args.value(0))));
        // A verb with no prepared answer gives a default Variant rather than a failure, as DATEFIN
        // does in the reminder letter test.
        return reponses.value(verbe);
    }
    QStringList journal;
    QHash<QString, Variant> reponses;
    QList<int> refuses;
};

// Gives each test a fresh process, engine and owner. The state and the edition receive plain
// pointers to the two recorders, which are members here so that they live as long as the test body
// that runs the scripts.
class Script : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_etat.Script.Moteur = &moteur;
        // Calling this again within a test starts a second script on the same engine: the reminder
        // letter test does so and goes on recording in moteur.
        InitScript();
        FixeFormeEdition(&owner);
    }

    // Runs a script; fails the test on an error.
    void lance(const QString& texte)
    {
        // A script error does not come back as an exception or as the result; it is left in the
        // state's Script fields, so those are what has to be tested after the call.
        const Variant r = EvalueScript(texte);
        // A fatal assertion leaves only this helper, not the test that called it. The test body
        // goes on after a failed script, so its later expectations may fail as well.
        ASSERT_EQ(m_etat.Script.ErreurNumero, 0)
            << m_etat.Script.ErreurTexte.toStdString() << " ligne " << m_etat.Script.ErreurLigne;
        (void)r;
    }
    Variant globale(const QString& nom)
    {
        Valeur v;
        // The check is not fatal: a missing variable marks the test as failed and the function
        // still returns the value of a default Valeur.
        EXPECT_TRUE(ChercheVariable(nom, v)) << nom.toStdString();
        return v.v;
    }

    // Must stay declared before m_etat. Members are initialised in declaration order, so the
    // process exists by the time etat() is called for the reference, and it is destroyed after the
    // recorders.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
    Etat& m_etat = etat();
    MoteurEnregistreur moteur;
    ProprietaireEnregistreur owner;
};

// ---------------------------------------------------------------------------------------------
// Expressions

struct CasExpression
{
    // Becomes the suffix of the test's name, so it has to be unique in its list and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* nom;
    const char* expression;
    const char* attendu; // CStr of the value, or "Null"
    // VB's VarType codes: 1 Null, 2 Integer, 3 Long, 4 Single, 5 Double, 8 String, 11 Boolean.
    // Checking the type separates results whose text is the same, such as the Integer 3 and the
    // Double 3.
    int type; // VarType
};

// Script itself takes no parameter, so it also serves the plain TEST_F cases; the parameter
// interface is added only in the derived fixtures.
class Expressions : public Script, public ::testing::WithParamInterface<CasExpression>
{
};

TEST_P(Expressions, DonneLaValeurDeVB)
{
    // The true argument has the text evaluated as a single expression whose value is returned;
    // without it the text is run as statements.
    const Variant v = EvalueScript(QString::fromUtf8(GetParam().expression), true);
    ASSERT_EQ(m_etat.Script.ErreurNumero, 0) << m_etat.Script.ErreurTexte.toStdString();
    // Null is compared by name, as the recorder does, and other values through CStr, which writes
    // French text here: "Vrai" for True and a decimal comma in "3,5".
    EXPECT_EQ(v.isNull() ? QStringLiteral("Null") : vb::CStr(v), QString::fromUtf8(GetParam().attendu));
    EXPECT_EQ(vb::VarType(v), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Valeurs, Expressions,
    ::testing::Values(CasExpression { "PuissanceAvantMoinsUnaire", "-2 ^ 2", "-4", 5 },
        CasExpression { "MultiplicationAvantAddition", "1 + 2 * 3", "7", 2 },
        CasExpression { "DivisionEntiereApresMultiplication", "7 \\ 2 * 2", "1", 2 },
        CasExpression { "ModuloApresDivisionEntiere", "10 Mod 7 \\ 2", "1", 2 },
        CasExpression { "ConcatenationApresAddition", "1 + 2 & 3", "33", 8 },
        CasExpression { "ComparaisonApresConcatenation", "\"a\" & \"b\" = \"ab\"", "Vrai", 11 },
        CasExpression { "EtAvantOu", "Vrai Ou Faux Et Faux", "Vrai", 11 },
        CasExpression { "AndOrAnglais", "True Or False And False", "Vrai", 11 },
        CasExpression { "NonSurLaComparaison", "Non 1 = 2", "Vrai", 11 },
        CasExpression { "NotAnglais", "NOT 1 = 1", "Faux", 11 },
        CasExpression { "SoustractionAGauche", "10 - 3 - 2", "5", 2 },
        CasExpression { "NullDansLArithmetique", "Null + 1", "Null", 1 },
        CasExpression { "NullDansLaConcatenation", "Null & \"x\"", "x", 8 },
        CasExpression { "NullCompare", "Null = 1", "Null", 1 },
        CasExpression { "NullOuVrai", "Null Ou Vrai", "Vrai", 11 },
        CasExpression { "Hexadecimal", "&H1F", "31", 2 },
        CasExpression { "HexadecimalNegatif", "&HFFFF", "-1", 2 },
        CasExpression { "DateMoisDAbord", "Month(#12/31/2008#) & \"/\" & Day(#12/31/2008#)", "12/31", 8 },
        CasExpression { "EntierLong", "40000", "40000", 3 },
        CasExpression { "Reel", "1.5 * 2", "3", 5 },
        CasExpression { "ChaineAvecGuillemets", "\"il dit \"\"oui\"\"\"", "il dit \"oui\"", 8 },
        CasExpression { "CommeMotif", "\"4011\" Comme \"40*\"", "Vrai", 11 },
        CasExpression { "LikeAnglais", "\"512\" Like \"40*\"", "Faux", 11 },
        CasExpression { "FonctionsVB", "UCase(Left(\"journal\", 3)) & Len(\"abc\")", "JOU3", 8 },
        CasExpression { "IIf", "IIf(2 > 1, \"oui\", \"non\")", "oui", 8 },
        CasExpression { "MotsClesSansAccent", "VRAI Et vrai", "Vrai", 11 },
        CasExpression { "Parentheses", "(1 + 2) * 3", "9", 2 },
        CasExpression { "DivisionDEntiersEnSingle", "7 / 2", "3,5", 4 },
        CasExpression { "NombreVersTexte", "1 & \"\"", "1", 8 },
        CasExpression { "VariableInconnueVide", "Inconnue & \"x\"", "x", 8 },
        CasExpression { "FormateValeurDuSysteme", "FormateValeur(21, \"{LETTRES}\")", "vingt et un francs", 8 },
        CasExpression { "FormateValeurDate", "FormateValeur(#3/5/2008#, \"dd/mm/yy\")", "05/03/08", 8 },
        CasExpression { "DateSiecleDeuxChiffres", "Year(DateSiecle(\"15/03/29\"))", "2029", 2 },
        CasExpression { "DateSiecleSansDate", "IsEmpty(DateSiecle(\"abc\"))", "Vrai", 11 },
        CasExpression { "EstErreurDivisionParZero", "EstErreur(1 / 0)", "Vrai", 11 },
        CasExpression { "EstErreurValeurSaine", "EstErreur(1 / 2)", "Faux", 11 },
        CasExpression { "ArrondiMoitieVersLeHaut", "Arrondi(2.5) & \" \" & Arrondi(1.005, 2)", "3 1,01", 8 },
        CasExpression { "RoundDeVBAuPair", "Round(2.5)", "2", 5 }),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasErreurExpression
{
    const char* nom;
    const char* expression;
    int numero;
};

class ErreursExpression : public Script, public ::testing::WithParamInterface<CasErreurExpression>
{
};

TEST_P(ErreursExpression, LeveLeNumeroDeVB)
{
    // The returned value is ignored, since a failed evaluation is judged by the number left in the
    // state.
    EvalueScript(QString::fromUtf8(GetParam().expression), true);
    EXPECT_EQ(m_etat.Script.ErreurNumero, GetParam().numero);
}

// Numbers 6, 11, 13 and 450 are VB's own: overflow, division by zero, type mismatch and wrong
// number of arguments. The script's 1001 covers text that cannot be compiled, whether a
// parenthesis or string is left open or a function name is unknown.
INSTANTIATE_TEST_SUITE_P(Erreurs, ErreursExpression,
    ::testing::Values(CasErreurExpression { "DivisionParZero", "1 / 0", 11 },
        CasErreurExpression { "TexteNonNumerique", "\"abc\" * 2", 13 },
        CasErreurExpression { "DebordementMonetaire", "CCur(1E300)", 6 },
        CasErreurExpression { "ParentheseNonFermee", "(1 + 2", 1001 },
        CasErreurExpression { "FonctionInconnue", "Lenn(\"a\")", 1001 },
        CasErreurExpression { "MauvaisNombreDArguments", "Left(\"a\")", 450 },
        CasErreurExpression { "ChaineNonFermee", "\"abc", 1001 }),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------------
// Statements, in French and in VB's English

struct CasInstructions
{
    const char* nom;
    const char* script;
    // Empty when the script must call no verb at all, as with a condition that is Null.
    const char* journal; // the engine's verbs joined by " ; "
};

class Instructions : public Script, public ::testing::WithParamInterface<CasInstructions>
{
};

TEST_P(Instructions, AppellentLeMoteur)
{
    lance(QString::fromUtf8(GetParam().script));
    // The whole journal is compared, so an extra verb, a missing one or a changed order fails the
    // case, not just a wrong argument.
    EXPECT_EQ(moteur.journal.join(QStringLiteral(" ; ")), QString::fromUtf8(GetParam().journal));
}

// The second argument of IMPRIMEBLOCS is the print mode: 0 for SIMPLE, 1 when nothing is said, 2
// for Différé. A bare word after Imprimer is the block's name itself, while parentheses hold
// expressions: with b = "Ligne", Imprimer(b & "1", 2) prints Ligne1 in mode 2. EJECTEPAGE and
// NouvellePage share the verb SAUTPAGE and differ by Faux or Vrai. Pour i = 1 A 5 Pas 2 includes
// its upper bound and gives L1, L3, L5.
INSTANTIATE_TEST_SUITE_P(Grammaire, Instructions,
    ::testing::Values(
        CasInstructions { "ImprimerListeEnTexte", "Imprimer Détail", "IMPRIMEBLOCS(Détail|1)" },
        CasInstructions { "ImprimerChaineDifferee", "Imprimer \"Entete...Total\" Différé",
            "IMPRIMEBLOCS(Entete...Total|2)" },
        CasInstructions { "ImprimerSimple", "IMPRIMER Detail SIMPLE", "IMPRIMEBLOCS(Detail|0)" },
        CasInstructions { "ImprimerExpressions", "b = \"Ligne\" : Imprimer(b & \"1\", 2)", "IMPRIMEBLOCS(Ligne1|2)" },
        CasInstructions { "PageDefTexte", "PageDef \"HautPage...BasPage\"", "ENREGISTREDEFINITIONPAGE(HautPage...BasPage)" },
        CasInstructions { "EjecteEtNouvellePage", "EJECTEPAGE : NouvellePage", "SAUTPAGE(Faux) ; SAUTPAGE(Vrai)" },
        CasInstructions { "ModifBlocSansParentheses", "MODIFBLOC \"Texte\" & 2, \"TEMP,-C\"",
            "MODIFBLOC(Texte2|TEMP,-C)" },
        CasInstructions { "ModifBlocAvecParentheses", "ModifBloc(\"A\", \"B\")", "MODIFBLOC(A|B)" },
        CasInstructions { "SiSinonSiSinon",
            "x = 2\nSi x = 1 Alors\n Imprimer Un\nSinonSi x = 2 Alors\n Imprimer Deux\nSinon\n Imprimer Autre\nFin Si",
            "IMPRIMEBLOCS(Deux|1)" },
        CasInstructions { "IfElseIfElseAnglais",
            "x = 3\nIf x = 1 Then\n Print Un\nElseIf x = 2 Then\n Print Deux\nElse\n Print Autre\nEnd If",
            "IMPRIMEBLOCS(Autre|1)" },
        CasInstructions { "SiSurUneLigne", "Si Vrai Alors Imprimer A : Imprimer B", "IMPRIMEBLOCS(A|1) ; IMPRIMEBLOCS(B|1)" },
        CasInstructions { "SiNullEstFaux", "Si Null Alors Imprimer A", "" },
        CasInstructions { "PourAvecPas", "Pour i = 1 A 5 Pas 2\n Imprimer(\"L\" & i)\nSuivant i",
            "IMPRIMEBLOCS(L1|1) ; IMPRIMEBLOCS(L3|1) ; IMPRIMEBLOCS(L5|1)" },
        CasInstructions { "ForStepNegatifAnglais", "For i = 2 To 1 Step -1\n Print(\"L\" & i)\nNext",
            "IMPRIMEBLOCS(L2|1) ; IMPRIMEBLOCS(L1|1)" },
        CasInstructions { "TantQue", "n = 0\nTant Que n < 2\n n = n + 1 : Imprimer(\"T\" & n)\nFin Tant Que",
            "IMPRIMEBLOCS(T1|1) ; IMPRIMEBLOCS(T2|1)" },
        CasInstructions { "WhileWend", "n = 0\nWhile n < 1\n n = n + 1 : Print(\"W\")\nWend", "IMPRIMEBLOCS(W|1)" },
        CasInstructions { "SortirPour", "Pour i = 1 A 9\n Si i = 2 Alors Sortir Pour\n Imprimer(i)\nSuivant",
            "IMPRIMEBLOCS(1|1)" },
        CasInstructions { "SortirScript", "Imprimer A\nSortir Script\nImprimer B", "IMPRIMEBLOCS(A|1)" },
        CasInstructions { "ProcedureAvecParametres",
            "Appeler Entete(\"Jou\", 3)\nProcedure Entete(nom, n)\n Imprimer(nom & n)\nFin Procedure",
            "IMPRIMEBLOCS(Jou3|1)" },
        CasInstructions { "SubCallAnglais", "Sub P\n Print X\n Exit Sub\n Print Y\nEnd Sub\nCall P",
            "IMPRIMEBLOCS(X|1)" },
        CasInstructions { "CommentairesEtRem", "Imprimer A ' un commentaire\nRem Imprimer B\nImprimer \"C'est\"",
            "IMPRIMEBLOCS(A|1) ; IMPRIMEBLOCS(C'est|1)" },
        CasInstructions { "LigneContinuee", "Imprimer( _\n \"A\", _\n 2)", "IMPRIMEBLOCS(A|2)" },
        CasInstructions { "NomsEntreCrochets", "[Titre Edition] = \"Grand livre\"\nImprimer([titre edition])",
            "IMPRIMEBLOCS(Grand livre|1)" },
        CasInstructions { "SoitEtSet", "Soit a = 1 : Set b = 2 : Imprimer(a + b)", "IMPRIMEBLOCS(3|1)" },
        CasInstructions { "FonctionDuMoteurEnInstruction", "Si EspaceInsuffisant(\"Detail\") Alors EJECTEPAGE",
            "ESPACEINSUFFISANT(Detail)" },
        CasInstructions { "VerbesSansArgument", "ImprimerDifferes : RazStatistique",
            "IMPRIMERDIFFERES() ; RAZSTATISTIQUE()" }),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------------
// Errors: refused at compile time with their line, before anything prints

struct CasErreurScript
{
    const char* nom;
    const char* script;
    int numero;
    // Counted from 1 in the text as written, with blank lines and continued lines included.
    int ligne;
};

class ErreursScript : public Script, public ::testing::WithParamInterface<CasErreurScript>
{
};

TEST_P(ErreursScript, NommentLeNumeroEtLaLigne)
{
    // Called directly rather than through lance, which would fail the test on the very error
    // expected here.
    EvalueScript(QString::fromUtf8(GetParam().script));
    EXPECT_EQ(m_etat.Script.ErreurNumero, GetParam().numero) << m_etat.Script.ErreurTexte.toStdString();
    EXPECT_EQ(m_etat.Script.ErreurLigne, GetParam().ligne);
}

INSTANTIATE_TEST_SUITE_P(Erreurs, ErreursScript,
    ::testing::Values(CasErreurScript { "FinSiManquant", "Imprimer A\nSi x Alors\n Imprimer B\n", 1002, 2 },
        CasErreurScript { "BouclerManquant", "Ecr = Liste Courante\nPour Chaque Ecr\n Imprimer B", 1002, 2 },
        CasErreurScript { "InstructionInconnue", "Imprimer A\n\nFaisCeci 3", 1001, 3 },
        CasErreurScript { "FinSiSansSi", "Imprimer A\nFin Si", 1001, 2 },
        CasErreurScript { "LigneApresContinuation", "Imprimer( _\n\"A\")\nx = (1", 1001, 3 },
        CasErreurScript { "ContinuationEnFinDeTexte", "Imprimer A\nx = ( _", 1001, 2 },
        CasErreurScript { "ProcedureInconnue", "\nAppeler Rien", 1001, 2 },
        CasErreurScript { "DivisionParZeroALaLigne", "a = 1\nb = a / 0", 11, 2 },
        CasErreurScript { "SourceNonOuverte", "x = 1\nPour Chaque Ecr\nBoucler", 1004, 2 },
        CasErreurScript { "RequeteQuiNEstPasUnSelect", "r = Requete(\"DELETE FROM Ecritures\")", 1006, 1 },
        CasErreurScript { "RequetesEnchainees", "r = Requete(\"SELECT 1; DELETE FROM Ecritures\")", 1006, 1 },
        CasErreurScript { "ErreurDansUneProcedure", "Appeler P\nProcedure P\n x = \"a\" * 2\nFin Procedure", 13, 3 }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Script, UneErreurDeSyntaxeNImprimeRien)
{
    EvalueScript(QStringLiteral("Imprimer A\nSi x Alors\nImprimer B"));
    EXPECT_TRUE(moteur.journal.isEmpty());
    EXPECT_EQ(m_etat.Script.ErreurLigneTexte, QStringLiteral("Si x Alors"));
    // The message joins three parts with @: the number with the edition's name, the description,
    // then the line's number and text. Changing any part of this layout breaks the comparison.
    EXPECT_EQ(MessageErreur(m_etat.Script, QStringLiteral("EDJOU")),
        QStringLiteral("!#Erreur 1002 dans le script de l'édition EDJOU@Bloc « Si » non fermé@Ligne 2 : Si x Alors"));
}

TEST_F(Script, LesVariablesSystemeDUnExemplaire)
{
    TravailImpression t;
    t.Titre = QStringLiteral("Journal");
    // A request for 0 copies must read as 1 in the script, which the expected text below shows.
    t.Exemplaires = 0;
    t.Variables = { { QStringLiteral("INITSQL"), QStringLiteral("SELECT 1") } };
    InitVariablesSysteme(t, 2);
    lance(QStringLiteral("Imprimer([Titre Edition] & Page & [Nombre exemplaires] & [Exemplaire courant] & Len([Date Edition]) & InitSql)"));
    // Read in pieces: title "Journal", Page 0, number of copies 1, current copy 2, a date 8
    // characters long, then the job's own INITSQL variable.
    EXPECT_EQ(moteur.journal, QStringList { QStringLiteral("IMPRIMEBLOCS(Journal0128SELECT 1|1)") });
}

// ---------------------------------------------------------------------------------------------
// Scopes

TEST_F(Script, LaProcedureEcritDansLesGlobalesSaufSesLocales)
{
    // The call stands before the procedure, which is allowed. Total is not declared Local, so the
    // procedure changes the global: 1 + 5 gives 6.
    lance(QStringLiteral("Total = 1\nAppeler P(5)\nProcedure P(n)\n Local t\n t = n\n Total = Total + t\nFin Procedure"));
    EXPECT_EQ(vb::CLng(globale(QStringLiteral("total"))), 6);
    Valeur v;
    // Both the declared local and the parameter must be gone once the procedure returns; neither
    // may have leaked into the globals.
    EXPECT_FALSE(ChercheVariable(QStringLiteral("T"), v));
    EXPECT_FALSE(ChercheVariable(QStringLiteral("N"), v));
}

// The same statements run in turn in different scopes, while variables are created and freed:
// each name finds the variable of the scope it runs in.
TEST_F(Script, UnNomRetrouveSuitLesPorteesQuiChangent)
{
    // Total goes 10, 110, 130, 230, 260, 360: each turn adds n * 10 from the procedure's local t,
    // then 100 from the global t. Tard is created in the second turn, so the set of globals grows
    // while the loop is running.
    lance(QStringLiteral("Total = 0 : t = 100\n"
                         "Pour i = 1 A 3\n"
                         " Appeler Ajoute(i)\n"
                         " Si i = 2 Alors Tard = t\n"
                         " Total = Total + t\n"
                         "Suivant\n"
                         "Procedure Ajoute(n)\n"
                         " Local t\n"
                         " t = n * 10\n"
                         " Total = Total + t\n"
                         "Fin Procedure"));
    EXPECT_EQ(vb::CLng(globale(QStringLiteral("total"))), 360) << "60 from the locals, 300 from the global t";
    // Tard must be 100, the global t. A value of 20 would mean the name had kept pointing at the
    // procedure's local from the call just before.
    EXPECT_EQ(vb::CLng(globale(QStringLiteral("tard"))), 100);
    // One compiled script run twice, the globals freed in between.
    const auto programme = Compile(QStringLiteral("Total = Total + 1"));
    // Total does not exist yet, so it counts as Empty and this run leaves 1.
    Execute(*programme, m_etat.Script);
    LibereVariablesGlobales();
    // The name now belongs to a newly created variable. The second run must find this one and give
    // 10 + 1 = 11; a compiled script that held on to the freed variable would miss it.
    AffecteVariable(QStringLiteral("Total"), Variant(10));
    Execute(*programme, m_etat.Script);
    EXPECT_EQ(vb::CLng(globale(QStringLiteral("total"))), 11);
}

TEST_F(Script, AffecteVariableEtLesVariablesDeLEditionSontVuesDuScript)
{
    // The name is trimmed and put in capitals when stored, so the script finds it as [Date
    // Relance] and LitVariable gives it back as DATE RELANCE.
    DefinitVariableEdition(QStringLiteral(" date relance "), Variant("01/02/2009"));
    AffecteVariable(QStringLiteral("Page"), Variant(3));
    DefinitVariableScript(QStringLiteral("Niveau"), Variant(2));
    lance(QStringLiteral("Imprimer([Date Relance] & \"-\" & page & \"-\" & niveau)"));
    EXPECT_EQ(moteur.journal, QStringList { QStringLiteral("IMPRIMEBLOCS(01/02/2009-3-2|1)") });
    QString nom;
    Valeur v;
    // LitVariable returns the index it was asked for, in order of creation, or -1 past the last
    // variable. That makes it usable for walking through the variables from 0 until -1.
    EXPECT_EQ(LitVariable(0, nom, v), 0);
    EXPECT_EQ(nom, QStringLiteral("DATE RELANCE"));
    EXPECT_EQ(LitVariable(1, nom, v), 1);
    EXPECT_EQ(LitVariable(2, nom, v), 2);
    EXPECT_EQ(nom, QStringLiteral("NIVEAU"));
    EXPECT_EQ(LitVariable(3, nom, v), -1);
    // Clears the variables set from outside the script too, whichever of the three functions
    // created them, so index 0 no longer exists.
    LibereVariablesGlobales();
    EXPECT_EQ(LitVariable(0, nom, v), -1);
}

TEST_F(Script, AuDelaDe256VariablesErreur1005)
{
    QString texte;
    for (int i = 0; i <= VariablesMaxParPortee; ++i)
        texte += QStringLiteral("v%1 = %1\n").arg(i);
    EvalueScript(texte);
    EXPECT_EQ(m_etat.Script.ErreurNumero, 1005);
    EXPECT_EQ(m_etat.Script.ErreurLigne, VariablesMaxParPortee + 1);
}

TEST_F(Script, LaRecursionSansFinEstArretee)
{
    EvalueScript(QStringLiteral("Appeler P\nProcedure P\n Appeler P\nFin Procedure"));
    // VB's number for running out of stack space. The endless calls must end as an ordinary script
    // error instead of exhausting the real stack and taking the program down.
    EXPECT_EQ(m_etat.Script.ErreurNumero, 28);
}

// ---------------------------------------------------------------------------------------------
// Sources

TEST_F(Script, UneRequeteSelectPeutFinirParUnPointVirgule)
{
    // The key has neither the outer spaces nor the semicolon of the script's text. As the engine
    // matches exactly, the row is found only if Requete has trimmed the SQL before passing it on.
    moteur.lignes.insert(QStringLiteral("SELECT * FROM Ecritures"), { { { QStringLiteral("N"), Variant(4) } } });
    lance(QStringLiteral("r = Requete(\" SELECT * FROM Ecritures ; \")\nImprimer(r.N)"));
    EXPECT_EQ(moteur.requetes, QStringList { QStringLiteral("SELECT * FROM Ecritures") });
    EXPECT_EQ(moteur.journal, QStringList { QStringLiteral("IMPRIMEBLOCS(4|1)") });
}

TEST_F(Script, ValeurChampSourceSansSourceOuChampInconnu)
{
    AffecteSource(QStringLiteral("Ecr"),
        std::make_shared<SourceMemoire>(QList<QHash<QString, Variant>> { { { QStringLiteral("COMPTE"), Variant("401") } } }));
    EXPECT_EQ(vb::CStr(ValeurChampSource(QStringLiteral("ecr"), QStringLiteral("Compte"))), QStringLiteral("401"));
    // A failed lookup returns a small code in place of the value: 1 when no source has that name,
    // 2 when the source lacks the field. Source names ignore case, as "ecr" shows above.
    EXPECT_EQ(vb::CLng(ValeurChampSource(QStringLiteral("Autre"), QStringLiteral("Compte"))), 1);
    EXPECT_EQ(vb::CLng(ValeurChampSource(QStringLiteral("Ecr"), QStringLiteral("Absent"))), 2);
}

TEST_F(Script, LitSuivantSansNomAvanceLaSourcePrincipale)
{
    auto s = std::make_shared<SourceMemoire>(QList<QHash<QString, Variant>> {
        { { QStringLiteral("N"), Variant(1) } }, { { QStringLiteral("N"), Variant(2) } } });
    // One object is registered as both the main source and S. Moving it without a name therefore
    // also changes what S.N reads.
    FixeSourcePrincipale(s);
    AffecteSource(QStringLiteral("S"), s);
    // The first LitSuivant moves from row 0 to row 1, where N is 2 and the end is not reached:
    // "2Faux". The second moves past the last row, and FinSource() without a name answers Vrai for
    // the main source.
    lance(QStringLiteral("LitSuivant\nImprimer(S.N & FinSource(S))\nLitSuivant\nImprimer(FinSource())"));
    EXPECT_EQ(moteur.journal.join(u';'), QStringLiteral("IMPRIMEBLOCS(2Faux|1);IMPRIMEBLOCS(Vrai|1)"));
}

TEST_F(Script, LArretDeLImpressionTermineLaBoucleSansErreur)
{
    QList<QHash<QString, Variant>> lignes;
    for (int i = 0; i < 10; ++i)
        lignes.append({ { QStringLiteral("N"), Variant(i) } });
    moteur.lignes.insert({}, lignes);
    // Ten rows are ready, but the third Imprimer raises the interruption. The journal must stop at
    // 3, so neither a fourth Detail nor the Imprimer Total after the loop may run.
    moteur.arretApres = 3;
    lance(QStringLiteral("L = Liste Courante\nPour Chaque L\n Imprimer Detail\nBoucler\nImprimer Total"));
    EXPECT_EQ(moteur.journal.size(), 3);
    EXPECT_EQ(m_etat.Script.ErreurNumero, 0);
}

// ---------------------------------------------------------------------------------------------
// The models

QHash<QString, Variant> ecriture(int numero, const char* journal, const char* compte, double debit, double credit)
{
    // Keys are in capitals with their accents kept, because Champ only changes case: Ecr.[Débit]
    // is looked up as DÉBIT and would not match DEBIT.
    return { { QStringLiteral("NUMERO"), Variant(numero) }, { QStringLiteral("JOURNAL"), Variant(journal) },
        { QStringLiteral("COMPTE"), Variant(compte) }, { QStringLiteral("DÉBIT"), Variant(debit) },
        { QStringLiteral("CRÉDIT"), Variant(credit) } };
}

TEST_F(Script, LeModeleDuJournalImprimeUnEnteteParJournal)
{
    // The owner's answer must be the same text as the key given to the engine below, since the
    // script passes it from one to the other through Requete.
    owner.reponses.insert(QStringLiteral("MYSQL"), Variant("SELECT * FROM Ecritures"));
    // Entry 2 is refused in the middle of journal AC, which shows that a skipped row prints no
    // detail and does not start a new header.
    owner.refuses = { 2 };
    moteur.lignes.insert(QStringLiteral("SELECT * FROM Ecritures"),
        { ecriture(1, "AC", "401", 10, 0), ecriture(2, "AC", "401", 5, 0), ecriture(3, "AC", "607", 0, 10),
            ecriture(4, "VE", "411", 20, 0) });
    lance(QString::fromUtf8("' A. Journal\n"
                            "PageDef \"HautPage...BasPage\"\n"
                            "Ecr = Requete(Proprietaire(\"MYSQL\")) : Jou = \"\"\n"
                            "Pour Chaque Ecr\n"
                            " Si Proprietaire(\"ESTOK\", Ecr.Numero) Alors\n"
                            "  Si Ecr.Journal <> Jou Alors\n"
                            "   Imprimer \"EnteteJournal...TotalJournal\" Différé\n"
                            "   Jou = Ecr.Journal\n"
                            "  Fin Si\n"
                            "  Imprimer \"Detail,(TotalJournal)\"\n"
                            " Fin Si\n"
                            "Boucler\n"
                            "ImprimerDifferes\n"
                            "Imprimer TotalGeneral\n"));
    // Entries 1 and 3 share one AC header, entry 2 leaves no trace, and entry 4 brings the VE
    // header. The headers carry mode 2 for deferred printing and the details mode 1.
    EXPECT_EQ(moteur.journal,
        QStringList({ QStringLiteral("ENREGISTREDEFINITIONPAGE(HautPage...BasPage)"),
            QStringLiteral("IMPRIMEBLOCS(EnteteJournal...TotalJournal|2)"), QStringLiteral("IMPRIMEBLOCS(Detail,(TotalJournal)|1)"),
            QStringLiteral("IMPRIMEBLOCS(Detail,(TotalJournal)|1)"),
            QStringLiteral("IMPRIMEBLOCS(EnteteJournal...TotalJournal|2)"), QStringLiteral("IMPRIMEBLOCS(Detail,(TotalJournal)|1)"),
            QStringLiteral("IMPRIMERDIFFERES()"), QStringLiteral("IMPRIMEBLOCS(TotalGeneral|1)") }));
}

TEST_F(Script, LeModeleDuGrandLivreTientLeSoldeParCompte)
{
    owner.reponses.insert(QStringLiteral("INITSQL"), Variant("SELECT * FROM Ecritures ORDER BY Compte"));
    // The table answers by verb alone, so both accounts start from the same carried balance of
    // 100.
    owner.reponses.insert(QStringLiteral("GETREPORT"), Variant(100));
    moteur.lignes.insert(QStringLiteral("SELECT * FROM Ecritures ORDER BY Compte"),
        { ecriture(1, "AC", "401", 10, 0), ecriture(2, "AC", "401", 0, 4), ecriture(3, "VE", "411", 1, 0) });
    // Makes each space check answer Vrai, so a page is ejected at each change of account.
    moteur.espaceInsuffisant = true;
    lance(QString::fromUtf8("PageDef \"HautPage...BasPage\"\n"
                            "Ecr = Requete(Proprietaire(\"INITSQL\")) : Cpt = \"\" : Solde = 0\n"
                            "Pour Chaque Ecr\n"
                            " Si Proprietaire(\"ESTOK\", Ecr.Numero) Alors\n"
                            "  Si Ecr.Compte <> Cpt Alors\n"
                            "   ImprimerDifferes ' the previous account's total\n"
                            "   Cpt = Ecr.Compte : Solde = Proprietaire(\"GETREPORT\", Cpt)\n"
                            "   Si ESPACEINSUFFISANT(\"EnteteCompte,Detail,Detail\") Alors EJECTEPAGE\n"
                            "   Imprimer \"EnteteCompte...TotalCompte\" Différé\n"
                            "  Fin Si\n"
                            "  Solde = Solde + Ecr.[Débit] - Ecr.[Crédit]\n"
                            "  Imprimer Detail\n"
                            " Fin Si\n"
                            "Boucler\n"
                            "ImprimerDifferes\n"
                            "Imprimer TotalGeneral\n"));
    // The balance restarts at each account. Account 401 ends at 100 + 10 - 4 = 106, then 411
    // starts again from 100 and its debit of 1 gives the final 101.
    EXPECT_EQ(vb::CDbl(globale(QStringLiteral("Solde"))), 101.0);
    EXPECT_EQ(moteur.journal.count(QStringLiteral("SAUTPAGE(Faux)")), 2);
    // Account 401 has two entries but one call: the carried balance is asked for at the change of
    // account, not for each row.
    EXPECT_EQ(owner.journal.count(QStringLiteral("GETREPORT(401)")), 1);
    EXPECT_EQ(moteur.journal.count(QStringLiteral("IMPRIMEBLOCS(Detail|1)")), 3);
}

// The owner tells its verbs apart in capitals, however the script writes them.
TEST_F(Script, LeVerbeDuProprietaireLuiArriveEnCapitales)
{
    lance(QString::fromUtf8("a = Proprietaire(\"ESTOK\", 1)\n"
                            "b = Proprietaire(\"estOk\", 2)\n"
                            "c = Proprietaire(\"réPort\")\n"
                            "d = Proprietaire(\"Étage 2\")\n"));
    // Accented letters are raised too, é to É, while digits and spaces pass unchanged. A call
    // without further arguments is recorded with empty parentheses.
    EXPECT_EQ(owner.journal,
        QStringList({ QStringLiteral("ESTOK(1)"), QStringLiteral("ESTOK(2)"), QString::fromUtf8("RÉPORT()"),
            QString::fromUtf8("ÉTAGE 2()") }));
}

TEST_F(Script, LaLettreDeRelanceSArreteSansLigne)
{
    owner.reponses.insert(QStringLiteral("MYSQLRELANCE"), Variant("SELECT * FROM Relances"));
    owner.reponses.insert(QStringLiteral("NIVEAU"), Variant(2));
    const QString lettre = QString::fromUtf8("Lig = Requete(Proprietaire(\"MYSQLRELANCE\"))\n"
                                             "Si FinSource(Lig) Alors Sortir Script\n"
                                             "Niveau = Proprietaire(\"NIVEAU\") : [Date Relance] = Proprietaire(\"DATEFIN\")\n"
                                             "Imprimer EnteteLettre\n"
                                             "MODIFBLOC \"TexteNiveau\" & Niveau, \"TEMP,-C\"\n"
                                             "Imprimer \"TexteNiveau1,TexteNiveau2,TexteNiveau3\"\n"
                                             "Pour Chaque Lig\n"
                                             " Imprimer \"LigneRelance,(TotalRelance)\"\n"
                                             " Proprietaire \"RELANCE\", Lig.Numero, Niveau\n"
                                             "Boucler\n"
                                             "Imprimer TotalRelance\n"
                                             "Imprimer Signature ' at the page's foot\n");
    // The query is known but has no rows, so it opens and FinSource is true immediately. Leaving
    // the key out would make the engine return a null source, which is a different case.
    moteur.lignes.insert(QStringLiteral("SELECT * FROM Relances"), {});
    lance(lettre);
    EXPECT_TRUE(moteur.journal.isEmpty());

    // Inserting under the same key replaces the empty list. The recorders are not cleared, but the
    // first run printed nothing, so positions in the engine's journal still count from the second
    // run.
    moteur.lignes.insert(QStringLiteral("SELECT * FROM Relances"), { ecriture(7, "VE", "411", 5, 0), ecriture(8, "VE", "411", 6, 0) });
    InitScript();
    lance(lettre);
    // Position 0 is EnteteLettre, so the block change comes before the text blocks it affects are
    // printed. value() gives empty text if the journal is too short, which fails the comparison
    // without reading out of range.
    EXPECT_EQ(moteur.journal.value(1), QStringLiteral("MODIFBLOC(TexteNiveau2|TEMP,-C)"));
    // Proprietaire is used here as a statement, without parentheses and with its result dropped.
    // Finding entry 8 shows that the loop reached the last row, with the level 2 obtained earlier.
    EXPECT_TRUE(owner.journal.contains(QStringLiteral("RELANCE(8|2)")));
    EXPECT_EQ(moteur.journal.back(), QStringLiteral("IMPRIMEBLOCS(Signature|1)"));
}

// ---------------------------------------------------------------------------------------------
// Preparation

TEST(PrepareScript, GardeLesNumerosDeLigne)
{
    // The text mixes CRLF, LF and a lone CR, each of which ends one line, to give five physical
    // lines.
    const QList<LigneSource> l = LignesPreparees(QStringLiteral("a = 1 _\r\n + 2\tx\r\nRem rien\n' rien\rb = \"'\" ' fin"));
    // Fatal on purpose: the checks below index up to 4 and must not run on a shorter list.
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].numero, 1);
    EXPECT_EQ(l[0].texte, QStringLiteral("a = 1  + 2     x"));
    EXPECT_EQ(l[1].numero, 2);
    // The joined line leaves an empty entry behind, as do the two comment lines. Entry i thus
    // stays line i + 1, which is what lets errors name the right line.
    EXPECT_EQ(l[1].texte, QString());
    EXPECT_EQ(l[2].texte, QString());
    EXPECT_EQ(l[3].texte, QString());
    EXPECT_EQ(l[4].numero, 5);
    // The apostrophe inside the string is text; only the one after the closing quote starts a
    // comment. The space before that comment is kept.
    EXPECT_EQ(l[4].texte, QStringLiteral("b = \"'\" "));
}

TEST(PrepareScript, MotsClesSansCasseNiAccent)
{
    EXPECT_EQ(CleMotCle(QStringLiteral("Différé")), QStringLiteral("DIFFERE"));
    // English keywords are turned into the French key, so ElseIf and SinonSi reach the grammar as
    // the same word. Accents are dropped for keywords only; the owner's verbs keep theirs.
    EXPECT_EQ(CleMotCle(QStringLiteral("ElseIf")), QStringLiteral("SINONSI"));
}

} // namespace
} // namespace print::script
