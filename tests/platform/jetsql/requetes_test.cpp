// Jet statements as the business code writes them, run on a small database.

#include "base_test.h"

#include "platform/vb/erreur.h"

#include "tests/support/noms.h"
#include <gtest/gtest.h>

using namespace jetsql;
using namespace jetsql::test;
using namespace Qt::StringLiterals;

namespace {

// Runs tables of Jet statements through the dialect and compares what comes out. Statements
// expected to work go through lignes, which translates and executes them on the fixture's database
// and returns the rows as one text. Statements expected to be refused go straight to translate
// with a schema, and the error's number and message are checked. The last part tests size: huge
// statements must be refused, moderately nested ones must still translate, and long flat chains
// must also execute.
struct Cas
{
    // Written as the business code would write it, in UTF-8, since names and values carry accents.
    const char* jet;
    // Columns are separated by | and rows by a semicolon; a missing value reads Null and an error
    // raised while running reads ERR and its number. Dates come out as day numbers, so 1 February
    // 2024 at noon is 45323.5. Reals print with a point, but a number that the statement itself
    // turns into text takes a comma: 1.5 & '' gives 1,5.
    const char* attendu;
};

// A failing case is reported by its statement, which is enough to find its row in the table.
void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.jet;
}

using Requetes = AvecBase<Cas>;

// The whole result is compared as one text, so row order and number formatting count as much as
// the values. A new case that returns several rows needs an ORDER BY unless its order is certain
// otherwise.
TEST_P(Requetes, DonneLesLignesDeJet)
{
    const Cas& c = GetParam();
    EXPECT_EQ(lignes(QString::fromUtf8(c.jet)), QString::fromUtf8(c.attendu));
}

// TOP keeps ties on the sort key: TOP 1 Piece ordered by Piece gives 1;1;1, one per line of piece
// 1, but a single 1 without ORDER BY. TOP 50 PERCENT of 7 rows is 3.5, rounded up to 4. Mod rounds
// its operands first, so 5.5 Mod 2 is 6 Mod 2, or 0. Round goes to the even neighbour, 2.5 to 2.
// Power binds tighter than minus, so -2 ^ 2 is -4. Var divides by n - 1: Sens of 1, -1, 1 gives
// 2.667 / 2 = 1.333.
const Cas selects[] = {
    // Literals
    { R"(SELECT Code FROM Journaux WHERE Type = "A")", "ACH" },
    { R"(SELECT Count(*) AS NB FROM Journaux WHERE Nom <> "")", "3" },
    { "SELECT 'L''Oréal', \"dit \"\"oui\"\"\"", "L'Oréal|dit \"oui\"" },
    { "SELECT 'SELECT * FROM [x] WHERE a & b' AS T", "SELECT * FROM [x] WHERE a & b" },
    { "SELECT Piece FROM EcrEnt WHERE Date >= #02/01/2024# ORDER BY Piece", "2;3" },
    { "SELECT Piece FROM EcrEnt WHERE Date = #02/01/2024 12:00:00#", "3" },
    { "SELECT #2024-02-01 12:00#, #1/2/24#, #12:00:00 PM#", "45323.5|45293|0.5" },
    // Two-digit years read in 1950-2049; four digits stand.
    { "SELECT #1/15/30#, #12/31/49#, #1/1/50#, #3/15/2045#, #2/29/00#", "47498|54788|18264|53036|36585" },
    { "SELECT Count(*) FROM PlanCP WHERE Lettrable = True", "3" },
    { "SELECT Count(*) FROM PlanCP WHERE Not Lettrable", "6" },
    { "SELECT Count(*) FROM PlanCP WHERE Lettrable = Yes Or Lettrable = On", "3" },
    { "SELECT (1 = 1) AS V, (1 = 2) AS F, True, Off", "-1|0|-1|0" },
    { "SELECT .5 + 1, &H10", "1.5|16" },
    // Names
    { "SELECT plancp.COMPTE FROM PLANCP WHERE compte = '512000';", "512000" },
    { "SELECT J.* FROM Journaux AS J WHERE J.Code = 'VTE'", "VTE|Ventes|V|Null" },
    { "SELECT * FROM Journaux WHERE Code = 'VTE'", "VTE|Ventes|V|Null" },
    { "SELECT [Débit], [crédit] FROM Ecritures WHERE Numero = 2", "0|120.5" },
    { "SELECT EcrEnt.Date FROM EcrEnt WHERE EcrEnt.Piece = 1", "45292" },
    // Text order and comparisons
    { "SELECT Compte FROM PlanCP WHERE Compte Like '411*' ORDER BY Compte",
        "411000;4110eric;4110éric;4110erica;411DUP" },
    { "SELECT Compte FROM PlanCP WHERE Compte Like '411d*'", "411DUP" },
    { "SELECT Compte FROM PlanCP WHERE Compte Like '4110é*'", "4110éric" },
    { "SELECT Compte FROM PlanCP WHERE Compte Like '4110E*' ORDER BY Compte", "4110eric;4110erica" },
    { "SELECT Compte FROM PlanCP WHERE Compte Like '?0*' ORDER BY Compte", "401000;607000;707000" },
    { "SELECT Compte FROM PlanCP WHERE Compte Not Like '4*' ORDER BY Compte", "512000;607000;707000" },
    { "SELECT Compte FROM PlanCP WHERE Compte Between '40' And '49ZZZZZZZ' ORDER BY Compte",
        "401000;411000;4110eric;4110éric;4110erica;411DUP" },
    { "SELECT Nom FROM PlanCP WHERE Nom = 'eric'", "Eric" },
    { "SELECT Nom FROM PlanCP WHERE UCase(Nom) = 'eric'", "Eric" },
    { "SELECT Compte FROM PlanCP WHERE Left(Compte, 3) = '411' AND Right(Compte, 3) = 'dup'", "411DUP" },
    { "SELECT Code FROM Journaux WHERE Code In ('ach', 'vte') ORDER BY Code", "ACH;VTE" },
    { "SELECT Code FROM Journaux WHERE DernMoisClot Is Null ORDER BY Code DESC", "VTE;BQ1" },
    { "SELECT Code FROM Journaux WHERE DernMoisClot Is Not Null", "ACH" },
    // Operators
    { "SELECT Code & DernMoisClot & '!' FROM Journaux ORDER BY Code", "ACH31/01/2024!;BQ1!;VTE!" },
    { "SELECT DernMoisClot & DernMoisClot, Code & DernMoisClot FROM Journaux WHERE Code = 'VTE'",
        "Null|VTE" },
    { "SELECT Code + Null, 'a' + 'b', 1 + '2', 1.5 & '' FROM Journaux WHERE Code = 'ACH'", "Null|ab|3|1,5" },
    { "SELECT 7 Mod 3, 7 \\ 2, 2 ^ 3, -2 ^ 2, 7 / 2, 5.5 Mod 2", "1|3|8|-4|3.5|0" },
    { "SELECT Numero FROM Ecritures WHERE IIf(Sens = 1, [Débit] > 50, [Crédit] > 100) ORDER BY Numero",
        "1;2;4;5;6" },
    { "SELECT IIf(Sens = 1, 'D', 'C') FROM Ecritures WHERE Piece = 1 ORDER BY Numero", "D;C;D" },
    { "SELECT IsNull(DernMoisClot) FROM Journaux ORDER BY Code", "0;-1;-1" },
    { "SELECT Nz(CarLett, 'x'), Nz(CarLett) FROM Ecritures WHERE Numero = 6", "x|" },
    // Functions
    { "SELECT Str(0.5), Str(12), Str(-3), Str(-0.25)", " .5| 12|-3|-.25" },
    { "SELECT Format(Date, 'YYYY/MM'), Format(Date, \"mm/yyyy\"), Format(Date, 'DD-MM-YYYY'), Format(Date, "
      "'yyyymm') "
      "FROM EcrEnt WHERE Piece = 2",
        "2024/02|02/2024|01-02-2024|202402" },
    { "SELECT Format(1234.5, '0.00'), Format(DateSerial(2024, 2, 30), 'dd/mm/yyyy')", "1234,50|01/03/2024" },
    { "SELECT Left$(Compte, 3), Mid(Compte, 4), Mid(Compte, 2, 2), Len(Compte), InStr(Compte, 'dup') "
      "FROM PlanCP WHERE Compte = '411dup'",
        "411|DUP|11|6|4" },
    // Len counts the UTF-16 units of a text, accented or not, and of a number's text.
    { "SELECT Len(''), Len('abc'), Len('Éric'), Len('a𝄞'), Len(12.5), IsNull(Len(Null))", "0|3|4|3|4|-1" },
    { "SELECT Trim('  a  '), LTrim('  a'), RTrim('a  '), UCase('é'), LCase('AB'), Space(2) & '|', Chr(65), "
      "Asc('a')",
        "a|a|a|É|ab|  ||A|97" },
    { "SELECT Val('12,5'), Val(' 1 2.5'), CLng('12'), CInt(2.5), CDbl('1,5'), CStr(1.5)",
        "12|12.5|12|2|1.5|1,5" },
    // Int on integers, reals, Null and a text: the same answers whichever way it reads them.
    { "SELECT Int(7), Int(-7.25), Int(2.999), IsNull(Int(Null)), Int('2,5'), Int(-2147483648)",
        "7|-8|2|-1|2|-2147483648" },
    { "SELECT Int(-2.5), Fix(-2.5), Abs(-3), Sgn(-3), Round(2.5), Round(0.125, 2)", "-3|-2|3|-1|2|0.12" },
    { "SELECT Year(Date), Month(Date), Day(Date), Weekday(Date) FROM EcrEnt WHERE Piece = 2", "2024|2|1|5" },
    { "SELECT DateSerial(2024, 2, 30), DateAdd('m', 1, #01/31/2024#), DateDiff('d', #01/01/2024#, "
      "#02/01/2024#), "
      "DatePart('q', #05/05/2024#)",
        "45352|45351|31|2" },
    { "SELECT CDate('31/01/2024'), CVDate(Null)", "45322|Null" },
    { "SELECT Count(*) FROM Journaux WHERE DernMoisClot < Date AND DernMoisClot < Now()", "1" },
    // Aggregates
    { "SELECT Count(*), Min(Compte), Max(Compte), First(Numero), Last(Numero) FROM Ecritures",
        "7|401000|707000|1|7" },
    { "SELECT Avg(Montant), Sum(Sens), Count(CarLett) FROM Ecritures", "142.285714285714|1|6" },
    { "SELECT Piece FROM Ecritures GROUP BY Piece HAVING Sum([Débit]) <> Sum([Crédit])", "3" },
    { "SELECT Count(*) FROM Ecritures HAVING Count(*) > 5", "7" },
    { "SELECT Compte, SUM(Montant*Sens) AS Somme FROM Ecritures WHERE CarLett <> '' GROUP BY Compte "
      "HAVING ABS(SUM(Montant*Sens)) <= 500 ORDER BY Compte",
        "401000|-120.5;411000|300" },
    { "SELECT Left(Compte, 1) AS C, Count(*) AS N FROM PlanCP GROUP BY Left(Compte, 1) ORDER BY Left(Compte, "
      "1)",
        "4|6;5|1;6|1;7|1" },
    { "SELECT 1 AS K, Count(*) FROM Ecritures GROUP BY 1", "1|7" },
    { "SELECT StDev(Sens), Var(Sens) FROM Ecritures WHERE Piece = 1", "1.15470053837925|1.33333333333333" },
    // Select shapes
    { "SELECT DISTINCT Piece FROM Ecritures WHERE CarLett = 'AA' ORDER BY Piece", "1;2" },
    { "SELECT DISTINCTROW Code FROM Journaux WHERE Code = 'ACH'", "ACH" },
    { "SELECT TOP 2 Numero FROM Ecritures ORDER BY Numero DESC", "7;6" },
    { "SELECT TOP 1 Piece FROM Ecritures ORDER BY Piece", "1;1;1" },
    { "SELECT TOP 1 Piece, Sum(Montant) AS T FROM Ecritures GROUP BY Piece ORDER BY Sum(Montant) DESC",
        "2|600" },
    { "SELECT TOP 1 Piece FROM Ecritures", "1" },
    { "SELECT TOP 50 PERCENT Numero FROM Ecritures ORDER BY Numero DESC", "7;6;5;4" },
    { "SELECT Piece, ([Débit] - [Crédit]) AS Solde, Solde * 2 AS Double FROM Ecritures WHERE Numero = 1",
        "1|100.5|201" },
    { "SELECT Compte, [Débit] - [Crédit] AS Solde FROM Ecritures WHERE Piece = 1 ORDER BY Solde",
        "401000|-120.5;445660|20;607000|100.5" },
    { "SELECT Numero FROM Ecritures WHERE Piece = 1 ORDER BY -(Numero)", "3;2;1" },
    { "SELECT Numero FROM Ecritures WHERE Piece = 3 ORDER BY Compte DESC, Numero", "6;7" },
    { "SELECT EcrEnt.Piece, Journaux.Nom FROM EcrEnt INNER JOIN Journaux On EcrEnt.Journal=Journaux.Code "
      "ORDER BY EcrEnt.Journal, EcrEnt.Date",
        "1|Achats;3|Banque;2|Ventes" },
    { "SELECT E.Numero, P.Nom, J.Code FROM ((Ecritures AS E INNER JOIN EcrEnt ON (E.Piece = EcrEnt.Piece)) "
      "LEFT JOIN PlanCP AS P ON (E.Compte = P.Compte)) INNER JOIN Journaux AS J ON (EcrEnt.Journal = J.Code) "
      "AND (J.Type <> 'X') WHERE E.Numero <= 3 ORDER BY E.Numero",
        "1|Achats|ACH;2|Fournisseurs|ACH;3|Null|ACH" },
    { "SELECT J.Code, E.Piece FROM Journaux AS J LEFT JOIN EcrEnt AS E ON J.Code = E.Journal AND E.Debit > "
      "100 "
      "ORDER BY J.Code",
        "ACH|1;BQ1|Null;VTE|2" },
    { "SELECT Journaux.Code FROM EcrEnt RIGHT JOIN Journaux ON EcrEnt.Journal = Journaux.Code WHERE "
      "EcrEnt.Piece = 3",
        "BQ1" },
    { "SELECT HE.Piece FROM EcrEnt HE, Journaux WHERE HE.Journal = Journaux.Code AND Journaux.Type = 'T'",
        "3" },
    { "SELECT Piece, (SELECT Count(*) FROM Ecritures WHERE Ecritures.Piece = EcrEnt.Piece) AS N FROM EcrEnt "
      "ORDER BY Piece",
        "1|3;2|2;3|2" },
    { "SELECT Code FROM Journaux WHERE Code IN (SELECT Journal FROM EcrEnt WHERE Debit <> Credit)", "BQ1" },
    { "SELECT Code FROM Journaux WHERE Not Exists (SELECT * FROM EcrEnt WHERE EcrEnt.Journal = Journaux.Code "
      "AND Debit = Credit)",
        "BQ1" },
    { "SELECT Code AS X FROM Journaux WHERE Code = 'ACH' UNION SELECT Compte FROM PlanCP WHERE Compte = "
      "'512000' "
      "ORDER BY X",
        "512000;ACH" },
    { "SELECT Type FROM Journaux WHERE Code <> 'BQ1' UNION ALL SELECT 'a' ORDER BY 1 DESC", "V;A;a" },
    { "SELECT Code FROM Journaux WHERE Code = 'VTE' WITH OWNERACCESS OPTION;", "VTE" },
    { "SELECT S.Piece FROM (SELECT Piece, Sum(Montant) AS T FROM Ecritures GROUP BY Piece) AS S WHERE S.T > "
      "400",
        "2" },
    { "SELECT S.R FROM (SELECT UCase(Left(Compte, 4)) AS R FROM PlanCP) AS S WHERE S.R = '411d' ORDER BY S.R",
        "411D" },
    { "SELECT EcrEnt.piece, Min(EcrEnt.Date), Min(Ecritures.Date) AS MinDate FROM EcrEnt INNER JOIN "
      "Ecritures ON "
      "EcrEnt.Piece = Ecritures.Piece GROUP BY EcrEnt.piece HAVING Min(Ecritures.Date) <> Min(EcrEnt.Date)",
        "" },
    { "SELECT Instr(LibPiece, 'facture') FROM EcrEnt WHERE Piece = 1", "1" },
    { "SELECT count(DernMoisClot) as NB From Journaux Where Journaux.DernMoisClot < #02/01/2024#", "1" },
    { "SELECT Count(numero) as nb FROM Ecritures WHERE Ecritures.Date<= #01/31/2024#", "3" },
    // Errors raised by the functions while the statement runs
    { "SELECT 1 / 0", "ERR 11" },
    { "SELECT Left('abc', -1)", "ERR 5" },
    { "SELECT CLng('abc')", "ERR 13" },
};

INSTANTIATE_TEST_SUITE_P(Selects, Requetes, ::testing::ValuesIn(selects), vztest::NomLisible());

struct CasErreur
{
    // Also the text that the error message must quote, apart from spaces at its ends.
    const char* jet;
    int numero;
};

void PrintTo(const CasErreur& c, std::ostream* os)
{
    *os << c.jet;
}

using Erreurs = AvecBase<CasErreur>;

// Calls translate directly, so the error has to come from parsing or from checking names against
// schema, before anything is executed. This differs from the ERR rows of the previous table, such
// as 1 / 0, which translate well and fail while running.
TEST_P(Erreurs, LeveLErreurDeJetQuiNommeLInstruction)
{
    const CasErreur& c = GetParam();
    try {
        translate(QString::fromUtf8(c.jet), schema);
        // Reached only if translate returns normally. An exception of another type is not caught
        // here and also fails the test.
        FAIL() << "aucune erreur";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), c.numero) << e.description().toStdString();
        // The message has to contain the full statement, so that a log line alone tells which one
        // failed. Both the number and this text are checked, since several mistakes share a
        // number.
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.jet).trimmed()))
            << e.description().toStdString();
    }
}

// The clause being read decides the number: a broken expression gives 3075, nothing after FROM
// 3131, ORDER without BY 3138, an unknown first word 3129. Names are looked up in schema: Inconnue
// gives 3078, Foo 3085, and Nom, present in both PlanCP and Journaux, 3079. Table names clash
// whatever their case, so creating journaux gives 3010. Journaux has four columns, so two values
// without a column list give 3346, as do two listed columns fed by one value.
const CasErreur erreurs[] = {
    { "SELECT Code FROM Journaux WHERE Code = = 'A'", 3075 },
    { "SELECT Code FROM Journaux WHERE Nom = 'abc", 3075 },
    { "SELECT Code FROM Journaux WHERE (Code = 'A'", 3075 },
    { "SELECT Code FROM Journaux WHERE Date = #13/45/2024#", 3075 },
    { "SELECT Code FROM", 3131 },
    { "SELECT Code FROM Journaux ORDER Code", 3138 },
    { "SELEC Code FROM Journaux", 3129 },
    { "", 3129 },
    { "SELECT Code FROM Inconnue", 3078 },
    { "SELECT Foo(Code) FROM Journaux", 3085 },
    { "SELECT Nom FROM PlanCP, Journaux", 3079 },
    { "SELECT Code FROM Journaux WHERE Code = 'A' garbage", 3075 },
    { "INSERT INTO Journaux (Code, Inconnu) VALUES ('X', 1)", 3127 },
    { "INSERT Journaux VALUES (1)", 3134 },
    { "UPDATE Journaux Code = 'X'", 3144 },
    { "CREATE TABLE T (A FOO)", 3292 },
    { "DROP Journaux", 3295 },
    { "DROP TABLE Absente", 3376 },
    { "DELETE * FROM Journaux WHERE Code Like", 3075 },
    { "CREATE TABLE journaux (A TEXT)", 3010 },
    { "SELECT Code FROM Journaux UNION SELECT Code, Nom FROM Journaux", 3307 },
    { "INSERT INTO Journaux VALUES ('X', 'Y')", 3346 },
    { "INSERT INTO Journaux (Code, Nom) VALUES ('X')", 3346 },
    { "INSERT INTO Journaux SELECT Compte FROM PlanCP", 3346 },
    { "INSERT INTO Journaux (Code, Nom) SELECT Compte FROM PlanCP", 3346 },
    { "DELETE FROM Journaux INNER JOIN EcrEnt ON Journaux.Code = EcrEnt.Journal", 3128 },
};

INSTANTIATE_TEST_SUITE_P(Syntaxe, Erreurs, ::testing::ValuesIn(erreurs), vztest::NomLisible());

// Statements of 100,000 nested or chained elements: each is refused with Jet's error in bounded
// time and stack, whichever recursive path (parser, translator, tree) it would take.
struct Demesure
{
    // Becomes the test name as it stands, so it must be unique and hold only letters, digits or
    // underscores.
    const char* nom;
    QString jet;
    int erreur;
};

// Prints the short name instead of the statement, which can run to hundreds of thousands of
// characters or more and would flood the report.
void PrintTo(const Demesure& d, std::ostream* os)
{
    *os << d.nom;
}

// Builds fois elements with the operator between them, so there is one operator fewer than
// elements. Each %1 in element becomes the index, counted from 0: "%1 = 1" joined three times by "
// OR " gives 0 = 1 OR 1 = 1 OR 2 = 1.
QString chaine(const QString& element, const QString& operateur, int fois)
{
    QStringList l;
    for (int i = 0; i < fois; ++i)
        l.append(element.arg(i));
    return l.join(operateur);
}

constexpr int kElements = 100000;

// Builds a short statement whose aliases each use the previous one twice. With fois at 2 it gives
// SELECT 'xxxxxxxx' AS a0, a0 & a0 AS a1, a1 & a1 AS a2. Replacing aliases by their text would put
// 2^40 copies of the first literal in a40, although the statement itself stays under a thousand
// characters.
QString aliasQuiDoublent(int fois)
{
    QString jet = u"SELECT 'xxxxxxxx' AS a0"_s;
    for (int i = 1; i <= fois; ++i)
        jet += u", a%1 & a%1 AS a%2"_s.arg(i - 1).arg(i);
    return jet;
}

// Nesting inside brackets or function calls in an expression is refused with 3075, as a syntax
// error, while long operator chains and repeated prefix operators give 3360. Brackets opened in
// FROM or before a SELECT give the number of that place, 3131 or 3141, and those two rows never
// close them. InImbrique closes one bracket more than kElements because its prefix already opens
// one. A case added here should build its text with repeated or chaine so that its size follows
// kElements.
const Demesure demesures[] = {
    { "Parentheses", u"SELECT "_s + u"("_s.repeated(kElements) + u'1' + u")"_s.repeated(kElements), 3075 },
    { "Not", u"SELECT 1 WHERE "_s + u"NOT "_s.repeated(kElements) + u"1 = 1"_s, 3360 },
    { "MoinsUnaire", u"SELECT "_s + u"- "_s.repeated(kElements) + u'1', 3360 },
    { "PlusUnaire", u"SELECT "_s + u"+"_s.repeated(kElements) + u'1', 3360 },
    { "ExposantSigne", u"SELECT 2"_s + u" ^ -2"_s.repeated(kElements), 3360 },
    { "LeftImbrique",
        u"SELECT "_s + u"Left("_s.repeated(kElements) + u"'a'"_s + u", 1)"_s.repeated(kElements), 3075 },
    { "IIfImbrique",
        u"SELECT "_s + u"IIf(1 = 1, "_s.repeated(kElements) + u'1' + u", 0)"_s.repeated(kElements), 3075 },
    { "InImbrique",
        u"SELECT 1 WHERE 1 IN ("_s + u"1 IN ("_s.repeated(kElements) + u'1' + u")"_s.repeated(kElements + 1),
        3075 },
    { "SousRequetes", u"SELECT "_s + u"(SELECT "_s.repeated(kElements) + u'1' + u")"_s.repeated(kElements),
        3075 },
    { "JointuresEntreParentheses", u"SELECT * FROM "_s + u"("_s.repeated(kElements) + u"Journaux"_s, 3131 },
    { "UnionsEntreParentheses", u"("_s.repeated(kElements) + u"SELECT 1"_s, 3141 },
    { "Ou", u"SELECT 1 WHERE "_s + chaine(u"%1 = 1"_s, u" OR "_s, kElements), 3360 },
    { "Et", u"SELECT 1 WHERE "_s + chaine(u"%1 = 1"_s, u" AND "_s, kElements), 3360 },
    { "Concatenation", u"SELECT "_s + chaine(u"'%1'"_s, u" & "_s, kElements), 3360 },
    { "Addition", u"SELECT "_s + chaine(u"%1"_s, u" + "_s, kElements), 3360 },
    // Not past the parser's chain limit, but past the depth the translation and SQLite take.
    { "AdditionsSousLaLimiteDesChaines", u"SELECT "_s + chaine(u"%1"_s, u" + "_s, 2000), 3360 },
    { "NotSousLaLimiteDesChaines", u"SELECT 1 WHERE "_s + u"NOT "_s.repeated(2000) + u"1 = 1"_s, 3360 },
    // Each alias used twice in the next: the inlined text would double 40 times.
    { "AliasQuiDoublent", aliasQuiDoublent(40), 3360 },
};

// Needs no database, because these statements must be refused during translation.
class Demesures : public ::testing::TestWithParam<Demesure>
{
};

TEST_P(Demesures, SontRefuseesAvecLErreurDeJet)
{
    SchemaTest schema;
    try {
        translate(GetParam().jet, schema);
        FAIL() << "pas d'erreur";
    } catch (const vb::Erreur& e) {
        // The description is cut to 300 characters in the failure output, in case it does quote
        // the statement.
        EXPECT_EQ(e.numero(), GetParam().erreur) << e.description().left(300).toStdString();
        // Here the message may not carry the whole statement, unlike in the Erreurs tests, where
        // short statements are quoted in full. The bound of 3000 leaves room for an excerpt and
        // the error text.
        EXPECT_LT(e.description().size(), 3000) << "le message cite l'instruction entière";
    }
}

// The names come from nom, since the statements are far too long and hold characters a test name
// cannot.
INSTANTIATE_TEST_SUITE_P(CentMilleElements, Demesures, ::testing::ValuesIn(demesures),
    [](const ::testing::TestParamInfo<Demesure>& i) { return std::string(i.param.nom); });

// Counterpart of Demesures: the limits must not refuse ordinary nesting. 50 brackets around a
// value and 150 nested Left calls have to pass, so a lower depth limit in the parser or translator
// would show here. The statements are translated and recognised as selects, but not executed.
TEST(Profondeur, UneImbricationRaisonnableSeTraduit)
{
    SchemaTest schema;
    const QString raisonnable = QStringLiteral("SELECT ") + QString(50, u'(') + u'1' + QString(50, u')');
    EXPECT_EQ(translate(raisonnable, schema).genre, Genre::Select);
    EXPECT_EQ(
        translate(u"SELECT "_s + u"Left("_s.repeated(150) + u"'abc'"_s + u", 2)"_s.repeated(150), schema)
            .genre,
        Genre::Select);
}

using Bornes = AvecBase<int>;

// Long chains run in SQLite too: And and Or up to the documented 4000 operators, with Jet's
// meaning (bitwise on numbers from the left until a condition joins in), & as one flat join.
TEST_F(Bornes, LesLonguesChainesSExecutent)
{
    // The indices 0 to 899 are 10 of one digit, 90 of two and 800 of three: 10 + 180 + 2400 = 2590
    // characters. A lost or repeated element changes the length.
    EXPECT_EQ(lignes(u"SELECT "_s + chaine(u"'%1'"_s, u" & "_s, 900)).size(), 2590);
    // A Null operand of & counts as empty text as long as another operand has a value, wherever it
    // stands in the chain: first, in the middle or last.
    EXPECT_EQ(lignes(u"SELECT Null & Null & Code & Null & '.' & Null FROM Journaux WHERE Code = 'ACH'"_s), u"ACH."_s);
    EXPECT_EQ(lignes(u"SELECT Code & '-' & Nom & '-' & Type & Null & '.' FROM Journaux WHERE Code = 'ACH'"_s),
        u"ACH-Achats-A."_s);
    // None of the 3000 numbers is a journal code, so the row is found by the very last condition
    // alone. A chain cut short would count 0.
    EXPECT_EQ(lignes(u"SELECT Count(*) FROM Journaux WHERE "_s + chaine(u"Code = '%1'"_s, u" OR "_s, 3000)
                  + u" OR Code = 'ACH'"_s),
        u"1"_s);
    // Each of the three journals differs from all 3000 numbers, so all three must remain.
    EXPECT_EQ(lignes(u"SELECT Count(*) FROM Journaux WHERE "_s + chaine(u"Code <> '%1'"_s, u" AND "_s, 3000)),
        u"3"_s);
    // On numbers the operators work bit by bit: 12 OR 3 is 15, then OR 16 is 31; 12 AND 6 is 4,
    // then AND 4 is 4. In the last column 1 AND 2 share no bit and give 0, so joining the true
    // condition 1 = 1 leaves 0. Treating 1 and 2 as two true values would give -1 instead.
    EXPECT_EQ(lignes(u"SELECT 12 OR 3 OR 16, 12 AND 6 AND 4, 1 AND 2 AND 1 = 1"_s), u"31|4|0"_s);
}

} // namespace
