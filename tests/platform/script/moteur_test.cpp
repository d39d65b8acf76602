#include "platform/script/moteurscript.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using vbscript::MoteurScript;
using vbscript::ObjetScript;
using vbscript::Valeur;

// QString prints as its text in the failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

namespace {

QString texteDe(const Valeur& v)
{
    if (v.tableau)
        return QStringLiteral("<tableau>");
    if (v.estObjet)
        return v.objet ? v.objet->Nom() : QStringLiteral("Nothing");
    if (v.v.isNull())
        return QStringLiteral("Null");
    return vb::CStr(v.v);
}

// Runs a script, then evaluates an expression; the value as text, or the error as "#n".
QString apres(MoteurScript& m, const QString& script, const QString& expression)
{
    if (!m.ExecuteStatement(script))
        return QStringLiteral("#%1 ligne %2 : %3").arg(m.Erreur().Number).arg(m.Erreur().Line).arg(m.Erreur().Description);
    Valeur v;
    if (!m.Eval(expression, v))
        return QStringLiteral("#%1").arg(m.Erreur().Number);
    return texteDe(v);
}

struct CasEval
{
    const char* expression;
    const char* attendu; // CStr of the value
    const char* type; // TypeName
};

TEST(Declencheur, EvalueLesValeursCommeVB)
{
    const CasEval cas[] = {
        { "1+1", "2", "Integer" },
        { "CInt(2.5)", "2", "Integer" },
        { "CInt(3.5)", "4", "Integer" },
        { "CStr(CSng(2/3*100))", "66,66666", "String" },
        { "Null + 1", "Null", "Null" },
        { "CDate(0)", "30/12/1899", "Date" },
        { "Year(CDate(0)) & \"-\" & Month(CDate(0)) & \"-\" & Day(CDate(0))", "1899-12-30", "String" },
        { "32767 + 1", "32768", "Long" },
        { "-2 ^ 2", "-4", "Double" },
        { "2 ^ -1", "0,5", "Double" },
        { "7 \\ 2 & \"/\" & 7 Mod 3", "3/1", "String" },
        { "1 + 2 * 3 = 7 And Not False", "Vrai", "Boolean" },
        { "\"a\" & Null", "a", "String" },
        { "Len(\"été\") + Asc(\"A\")", "68", "Long" },
        { "TypeName(2 / 4) & (2 / 4)", "Double0,5", "String" },
        { "UBound(Split(\"a,b,c\", \",\"))", "2", "Long" },
        { "Join(Array(1, \"x\", 2.5), \"-\")", "1-x-2,5", "String" },
        { "InStrRev(\"abcabc\", \"b\")", "5", "Long" },
        { "StrComp(\"a\", \"B\", 1)", "-1", "Integer" },
        { "Replace(UCase(Trim(\"  ab \")), \"B\", \"c\")", "Ac", "String" },
        { "Mid(\"abcdef\", 2, 3) & Left(\"xy\", 1) & Right(\"xy\", 1)", "bcdxy", "String" },
        { "String(3, \"z\") & Space(2) & Chr(65)", "zzz  A", "String" },
        { "TypeName(Nothing) & TypeName(Empty) & TypeName(Array())", "NothingEmptyVariant()", "String" },
        { "VarType(\"a\") & IsNumeric(\"12,5\") & IsDate(\"31/12/2024\") & IsArray(Array())", "8VraiVraiVrai", "String" },
        { "DateDiff(\"d\", DateSerial(2024, 1, 1), DateSerial(2024, 3, 1))", "60", "Double" },
        { "Day(DateAdd(\"m\", 1, DateSerial(2024, 1, 31)))", "29", "Integer" },
        { "FormatNumber(1234.5, 2)", "1 234,50", "String" },
        { "Round(2.5) & Round(3.5) & Sgn(-3) & Abs(-2) & Int(-2.5) & Fix(-2.5)", "24-12-3-2", "String" },
        { "CByte(255) + CLng(\"12\") + CDbl(\"0,5\")", "267,5", "Double" },
        { "Nothing Is Nothing", "Vrai", "Boolean" },
    };
    MoteurScript m;
    for (const CasEval& c : cas) {
        SCOPED_TRACE(c.expression);
        Valeur v;
        ASSERT_TRUE(m.Eval(QString::fromUtf8(c.expression), v)) << m.Erreur().Description.toStdString();
        EXPECT_EQ(texteDe(v), QString::fromUtf8(c.attendu));
        if (!v.tableau && !v.estObjet)
            EXPECT_EQ(vb::TypeName(v.v), QString::fromUtf8(c.type));
    }
}

TEST(Declencheur, ResultatConditionSeLitApresLeScript)
{
    MoteurScript m;
    ASSERT_TRUE(m.ExecuteStatement(QStringLiteral("ResultatCondition = (1 + 1 = 2)")));
    Valeur v;
    ASSERT_TRUE(m.Eval(QStringLiteral("resultatcondition"), v));
    EXPECT_EQ(v.v.kind(), vb::Kind::Boolean);
    EXPECT_TRUE(vb::CBool(v.v));
    m.Reset();
    ASSERT_TRUE(m.Eval(QStringLiteral("ResultatCondition"), v));
    EXPECT_TRUE(v.v.isEmpty()); // Reset forgets the globals
}

struct CasScript
{
    const char* script;
    const char* expression;
    const char* attendu;
};

TEST(Declencheur, ExecuteChaqueFormeDInstruction)
{
    const CasScript cas[] = {
        { "Dim a(2), b\na(0) = 1 : a(2) = 3\nb = a(0) + a(2)", "b & UBound(a)", "42" },
        { "Dim m(1, 2)\nm(1, 2) = 7\nr = m(1, 2) + UBound(m, 2)", "r", "9" },
        { "Dim d()\nReDim d(1)\nd(1) = \"x\"\nReDim Preserve d(3)\nd(3) = \"y\"", "d(1) & d(3) & UBound(d)", "xy3" },
        { "Const TAUX = 20\nr = 100 * TAUX / 100", "r", "20" },
        { "x = 5\nIf x > 10 Then\n r = \"a\"\nElseIf x > 3 Then\n r = \"b\"\nElse\n r = \"c\"\nEnd If", "r", "b" },
        { "x = 1\nIf x = 1 Then r = \"un\" Else r = \"autre\"", "r", "un" },
        { "x = 0\nIf x = 1 Then r = \"un\" : s = 1 Else r = \"autre\" : s = 2", "r & s", "autre2" },
        { "r = \"\"\nFor Each v In Array(1, 5, 12, 30, \"z\")\n Select Case v\n Case 1, 2: r = r & \"a\"\n Case 3 To 10\n  r = r & \"b\"\n"
          " Case \"z\": r = r & \"z\"\n Case Is >= 30: r = r & \"d\"\n Case Else: r = r & \"c\"\n End Select\nNext",
            "r", "abcdz" },
        { "s = 0\nFor i = 10 To 1 Step -3\n s = s + i\nNext i", "s & \"/\" & i", "22/-2" },
        { "s = 0\nFor i = 1 To 10\n If i = 4 Then Exit For\n s = s + i\nNext", "s", "6" },
        { "i = 0\nDo While i < 5\n i = i + 1\nLoop", "i", "5" },
        { "i = 0\nDo\n i = i + 2\nLoop Until i >= 7", "i", "8" },
        { "i = 0\nDo Until i = 3 : i = i + 1 : Loop", "i", "3" },
        { "i = 0\nDo\n i = i + 1\n If i = 4 Then Exit Do\nLoop", "i", "4" },
        { "i = 0\nWhile i < 3\n i = i + 1\nWend", "i", "3" },
        { "Sub Double(x)\n x = x * 2\nEnd Sub\nSub Garde(ByVal x)\n x = 0\nEnd Sub\nn = 4\nDouble n\nGarde n\nCall Double(n)", "n", "16" },
        { "Function Fact(n)\n If n <= 1 Then\n  Fact = 1\n  Exit Function\n End If\n Fact = n * Fact(n - 1)\nEnd Function", "Fact(10)", "3628800" },
        { "Function F()\n Dim locale\n locale = 3\n F = locale\nEnd Function\nr = F()", "r & \"/\" & IsEmpty(locale)", "3/Vrai" },
        { "On Error Resume Next\nx = 1 / 0\nr = Err.Number\nErr.Clear\ns = Err.Number", "r & \"/\" & s", "11/0" },
        { "On Error Resume Next\nErr.Raise 1000, \"moi\", \"à moi\"\nr = Err.Number & Err.Description", "r", "1000à moi" },
        { "Sub Echoue()\n x = CInt(\"abc\")\n r = \"pas ici\"\nEnd Sub\nOn Error Resume Next\nEchoue\nq = Err.Number", "q & r", "13" },
        { "MaVar = 1\nmavar = MAVAR + 1 ' commentaire\nRem autre", "MAVAR", "2" },
        { "t = \"a\" & _\n  \"b\"\nu = 1", "t & u", "ab1" },
        { "Set o = Nothing\nr = o Is Nothing", "r", "Vrai" },
        { "a = Array(1, 2)\nb = a\nb(0) = 9", "a(0) & b(0)", "19" },
        { "x = 1\nSub S()\n Dim x\n x = 5\nEnd Sub\nFor k = 1 To 2\n S\n x = x + 1\nNext", "x", "3" },
        // an index whose evaluation replaces the array reads and writes the array it began with
        { "ReDim a(2)\na(2) = 7\nFunction F()\n ReDim a(0)\n F = 2\nEnd Function\nx = a(F())\na(F() - 2) = 1", "x & UBound(a) & a(0)", "70" },
    };
    for (const CasScript& c : cas) {
        SCOPED_TRACE(c.script);
        MoteurScript m;
        EXPECT_EQ(apres(m, QString::fromUtf8(c.script), QString::fromUtf8(c.expression)), QString::fromUtf8(c.attendu));
    }
}

struct CasErreur
{
    const char* script;
    int numero;
    int ligne;
    const char* source;
};

TEST(Declencheur, RefuseLesScriptsFauxEnNommantLaLigne)
{
    const CasErreur cas[] = {
        { "a = 1\nx = (1 +\nb = 2", 1023, 2, "x = (1 +" },
        { "a = 1\nIf a = 1 Then\n b = 2\nc = 3", 1014, 2, "If a = 1 Then" },
        { "For i = 1 To 3\n x = i", 1014, 1, "For i = 1 To 3" },
        { "Set sh = CreateObject(\"WScript.Shell\")", 1052, 1, "Set sh = CreateObject(\"WScript.Shell\")" },
        { "x = 1\nExecute \"x = 2\"", 1052, 2, "Execute \"x = 2\"" },
        { "ExecuteGlobal \"x = 2\"", 1052, 1, "ExecuteGlobal \"x = 2\"" },
        { "x = Eval(\"1\")", 1052, 1, "x = Eval(\"1\")" },
        { "Set f = GetRef(\"g\")", 1052, 1, "Set f = GetRef(\"g\")" },
        { "Class C\nEnd Class", 1052, 1, "Class C" },
        { "Set o = New C", 1052, 1, "Set o = New C" },
        { "With x\nEnd With", 1052, 1, "With x" },
        { "Set p = LoadPicture(\"c:\\a.bmp\")", 1052, 1, "Set p = LoadPicture(\"c:\\a.bmp\")" },
        { "Set r = GetObject(\"x\")", 1052, 1, "Set r = GetObject(\"x\")" },
        { "x = 1\nEnd If", 1002, 2, "End If" },
        { "x = \"pas fini", 1002, 1, "x = \"pas fini" },
        { "If x Then\n y = 1\nNext", 1002, 3, "Next" },
        { "Sub A()\nEnd Sub\nSub A()\nEnd Sub", 1041, 3, "Sub A()" },
        { "Option Explicit\nDim a\na = 1\nb = 2", 500, 4, "b = 2" },
        { "x = 1\ny = x / 0", 11, 2, "y = x / 0" },
        { "Sub S()\n  z = CLng(\"a\")\nEnd Sub\nS", 13, 2, "  z = CLng(\"a\")" },
        { "Const C = 1\nC = 2", 501, 2, "C = 2" },
        { "Dim a(2)\na(3) = 1", 9, 2, "a(3) = 1" },
        { "x = Inconnue(1)", 13, 1, "x = Inconnue(1)" },
        { "x = 1\nx.Membre = 2", 424, 2, "x.Membre = 2" },
        { "Err.Raise 5", 5, 1, "Err.Raise 5" },
    };
    for (const CasErreur& c : cas) {
        SCOPED_TRACE(c.script);
        MoteurScript m;
        EXPECT_FALSE(m.ExecuteStatement(QString::fromUtf8(c.script)));
        EXPECT_EQ(m.Erreur().Number, c.numero) << m.Erreur().Description.toStdString();
        EXPECT_EQ(m.Erreur().Line, c.ligne);
        EXPECT_EQ(m.Erreur().Source, QString::fromUtf8(c.source));
        EXPECT_FALSE(m.Erreur().Description.isEmpty());
    }
}

TEST(Declencheur, UnScriptRefuseNeTournePas)
{
    MoteurScript m;
    EXPECT_FALSE(m.ExecuteStatement(QStringLiteral("x = 1\nSet sh = CreateObject(\"WScript.Shell\")")));
    Valeur v;
    ASSERT_TRUE(m.Eval(QStringLiteral("x"), v));
    EXPECT_TRUE(v.v.isEmpty());
}

struct CasLimite
{
    const char* script;
    int numero;
};

TEST(Declencheur, BorneChaqueRunAvecSonNumero)
{
    const CasLimite cas[] = {
        { "Do : Loop", vb::ErrInterruption },
        { "On Error Resume Next\nDo\n x = 1 / 0\nLoop", vb::ErrInterruption },
        { "While True\nWend", vb::ErrInterruption },
        { "Sub R(n)\n R n + 1\nEnd Sub\nR 0", vb::ErrPileInsuffisante },
        { "Function F(n)\n If n = 0 Then F = 0 Else F = 1 + F(n - 1)\nEnd Function\nx = F(1000)", vb::ErrPileInsuffisante },
        { "On Error Resume Next\nSub R()\n R\nEnd Sub\nR", vb::ErrPileInsuffisante },
        { "x = Space(200000)", 14 },
        { "x = String(5, \"a\")\nFor i = 1 To 30\n x = x & x\nNext", 14 },
        { "Dim a(200000)", vb::ErrMemoireInsuffisante },
        { "Dim a(99, 99, 99)", vb::ErrMemoireInsuffisante },
        { "Dim a()\nFor i = 1 To 10\n ReDim Preserve a(i * 90000)\nNext", vb::ErrMemoireInsuffisante },
        { "Dim a(90000)\nFor i = 1 To 10\n a(0) = a\nNext", vb::ErrMemoireInsuffisante },
    };
    for (const CasLimite& c : cas) {
        SCOPED_TRACE(c.script);
        MoteurScript m;
        // The limits made small, as a setting can
        m.Limites().pasMax = 200000;
        m.Limites().chaineMax = 100000;
        m.Limites().elementsTableauMax = 100000;
        m.Limites().elementsTotalMax = 400000;
        EXPECT_FALSE(m.ExecuteStatement(QString::fromUtf8(c.script)));
        EXPECT_EQ(m.Erreur().Number, c.numero) << m.Erreur().Description.toStdString();
        EXPECT_GT(m.Erreur().Line, 0);
    }
}

TEST(Declencheur, TexteTropLongRefuse)
{
    MoteurScript m;
    m.Limites().lignesMax = 10;
    EXPECT_FALSE(m.ExecuteStatement(QStringLiteral("x = 1\n").repeated(11)));
    EXPECT_EQ(m.Erreur().Number, vb::ErrMemoireInsuffisante);
    EXPECT_FALSE(m.ExecuteStatement(QStringLiteral("x = 1 + 1 + 1 + 1 + 1").append(QStringLiteral(" + 1").repeated(300))));
    EXPECT_EQ(m.Erreur().Number, 1002);
}

TEST(Declencheur, LArretDemandeFinitLeRun)
{
    MoteurScript m;
    m.DemandeArret();
    EXPECT_FALSE(m.ExecuteStatement(QStringLiteral("x = 1")));
    EXPECT_EQ(m.Erreur().Number, vb::ErrInterruption);
}

// A host object as the programs give them: a property, a read-only one, a method with an optional
// argument and one changing its ByRef argument, a collection, and a way back into the engine.
class Hote : public ObjetScript
{
public:
    MoteurScript* moteur = nullptr;
    QString nom = QStringLiteral("x");
    QString manquants;
    QString Nom() const override { return QStringLiteral("Hote"); }
    bool APourMembre(const QString& m) const override
    {
        return m == QLatin1String("GETINFO") || m == QLatin1String("SETDATEPART") || m == QLatin1String("NOMHOTE");
    }
    Valeur Appelle(const QString& m, QList<Valeur>& args) override
    {
        if (m == QLatin1String("NOMHOTE"))
            return vb::Variant(nom);
        if (m == QLatin1String("VERSION"))
            return vb::Variant(3);
        if (m == QLatin1String("GETINFO")) {
            manquants.clear();
            for (const Valeur& a : args)
                manquants += a.manquant ? u'M' : (a.v.isEmpty() ? u'E' : u'V');
            return vb::Variant(manquants);
        }
        if (m == QLatin1String("SETDATEPART")) {
            if (args.size() != 2)
                vb::leveErreur(vb::ErrNombreArguments);
            args[0].v = vb::DateVB(vb::CDbl(args[0].v) + vb::CDbl(args[1].v));
            return {};
        }
        if (m == QLatin1String("ATTEND")) {
            // a modal message's nested event loop, in which a nested run happens
            QEventLoop boucle;
            QTimer::singleShot(0, &boucle, [&] {
                imbrique = moteur->ExecuteStatement(QStringLiteral("vu = compteur\ncompteur = compteur + 10"));
                imbriqueErreur = moteur->ExecuteStatement(QStringLiteral("x = 1 / 0"));
                boucle.quit();
            });
            boucle.exec();
            return {};
        }
        vb::leveErreur(vb::ErrMethodeNonGeree);
    }
    void Affecte(const QString& m, QList<Valeur>& args, const Valeur& v) override
    {
        (void)args;
        if (m == QLatin1String("NOMHOTE"))
            nom = vb::CStr(v.v);
        else if (m == QLatin1String("VERSION"))
            vb::leveErreur(vb::ErrLectureSeule);
        else
            vb::leveErreur(vb::ErrMethodeNonGeree);
    }
    QList<Valeur> Elements() override { return { vb::Variant(1), vb::Variant(2), vb::Variant(3) }; }
    bool imbrique = false;
    bool imbriqueErreur = true;
};

TEST(Declencheur, AtteintLesObjetsDonnesParLeursMembres)
{
    MoteurScript m;
    auto hote = std::make_shared<Hote>();
    m.AddObject(QStringLiteral("Host"), hote, true);
    EXPECT_EQ(apres(m, QStringLiteral("host.NomHote = \"Dupont\"\nn = Host.nomhote & \"-\" & Host.Version"), QStringLiteral("n")),
        QStringLiteral("Dupont-3"));
    EXPECT_EQ(apres(m, QStringLiteral("r = getinfo(1, , Empty)"), QStringLiteral("r")), QStringLiteral("VME"));
    EXPECT_EQ(apres(m, QStringLiteral("d = CDate(0)\nSetDatePart d, 2"), QStringLiteral("Day(d)")), QStringLiteral("1"));
    EXPECT_EQ(apres(m, QStringLiteral("s = 0\nFor Each e In Host\n s = s + e\nNext"), QStringLiteral("s")), QStringLiteral("6"));
    EXPECT_EQ(apres(m, QStringLiteral("Function NomHote()\n NomHote = \"script\"\nEnd Function"), QStringLiteral("NomHote()")),
        QStringLiteral("script"));
    EXPECT_EQ(apres(m, QStringLiteral("On Error Resume Next\nHost.Version = 4\na = Err.Number\nErr.Clear\nHost.Absent\nb = Err.Number"),
                  QStringLiteral("a & \"/\" & b")),
        QStringLiteral("383/438"));
    EXPECT_EQ(apres(m, QStringLiteral("Set h = Host\nSet g = h"), QStringLiteral("g Is Host")), QStringLiteral("Vrai"));
    EXPECT_EQ(apres(m, QStringLiteral("x = Host"), QStringLiteral("1")), QStringLiteral("#450 ligne 1 : « Set » attendu pour affecter un objet"));
}

TEST(Declencheur, UnRunImbriqueDepuisLHotePartageLesGlobales)
{
    MoteurScript m;
    auto hote = std::make_shared<Hote>();
    hote->moteur = &m;
    m.AddObject(QStringLiteral("Host"), hote);
    EXPECT_EQ(apres(m, QStringLiteral("compteur = 5\nHost.Attend\nfin = compteur + 1"), QStringLiteral("vu & \"/\" & fin")),
        QStringLiteral("5/16"));
    EXPECT_TRUE(hote->imbrique);
    EXPECT_FALSE(hote->imbriqueErreur); // the nested run's error stayed with it
    EXPECT_EQ(m.Erreur().Number, 0);
}

// A host whose call runs a text again in the engine, from inside the run of that same text.
class HoteRejoue : public ObjetScript
{
public:
    MoteurScript* moteur = nullptr;
    QString texte;
    bool imbrique = false;
    bool APourMembre(const QString& m) const override { return m == QLatin1String("REJOUE"); }
    Valeur Appelle(const QString& m, QList<Valeur>& args) override
    {
        (void)args;
        if (m != QLatin1String("REJOUE"))
            vb::leveErreur(vb::ErrMethodeNonGeree);
        imbrique = moteur->ExecuteStatement(texte);
        return {};
    }
};

TEST(Declencheur, UnTexteRejoueSeComporteCommeLaPremiereFois)
{
    MoteurScript m;
    const QString compte = QStringLiteral("n = n + 1");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m.ExecuteStatement(compte));
    EXPECT_EQ(apres(m, compte, QStringLiteral("n")), QStringLiteral("4"));
    // its procedures are defined again and reach the globals as before
    const QString sub = QStringLiteral("Sub Ajoute(x)\n x = x + 10\nEnd Sub\nAjoute n");
    ASSERT_TRUE(m.ExecuteStatement(sub));
    EXPECT_EQ(apres(m, sub, QStringLiteral("n")), QStringLiteral("24"));
    // Reset forgets what the runs made, not how the text runs
    m.Reset();
    EXPECT_EQ(apres(m, compte, QStringLiteral("n")), QStringLiteral("1"));
    // a refused text is refused each time, with its line
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(m.ExecuteStatement(QStringLiteral("x = 1\nx = (1 +")));
        EXPECT_EQ(m.Erreur().Line, 2);
    }
    // more texts than the engine keeps compiled, then the first ones again
    for (int tour = 0; tour < 2; ++tour)
        for (int i = 1; i <= 40; ++i)
            ASSERT_TRUE(m.ExecuteStatement(QStringLiteral("s = s + %1").arg(i)));
    EXPECT_EQ(apres(m, QStringLiteral("s = s + 0"), QStringLiteral("s")), QStringLiteral("1640"));
}

TEST(Declencheur, UnTexteRejoueSuitLesLimitesDuMoment)
{
    MoteurScript m;
    const QString onze = QStringLiteral("x = x + 1\n").repeated(11);
    ASSERT_TRUE(m.ExecuteStatement(onze));
    m.Limites().lignesMax = 10;
    EXPECT_FALSE(m.ExecuteStatement(onze));
    EXPECT_EQ(m.Erreur().Number, vb::ErrMemoireInsuffisante);
    m.Limites().lignesMax = 100;
    EXPECT_EQ(apres(m, onze, QStringLiteral("x")), QStringLiteral("22"));
}

TEST(Declencheur, UnTexteRejoueDansSonPropreRunGardeSesLocales)
{
    MoteurScript m;
    auto hote = std::make_shared<HoteRejoue>();
    hote->moteur = &m;
    hote->texte = QStringLiteral("Sub P(k)\n Dim loc\n loc = k * 10\n If k = 1 Then Rejoue\n r = r & loc & \";\"\nEnd Sub\n"
                                 "r = r & \"\"\nn = n + 1\nP n");
    m.AddObject(QStringLiteral("Host"), hote, true);
    // the nested run of the same text calls P on its own, between the outer P's lines
    EXPECT_EQ(apres(m, hote->texte, QStringLiteral("r & n")), QStringLiteral("20;10;2"));
    EXPECT_TRUE(hote->imbrique);
}

} // namespace

namespace {

// The host of the documented example triggers: the voucher's fields by name, and the messages.
class HoteExemple : public ObjetScript
{
public:
    QHash<QString, vb::Variant> infos;
    QStringList messages;
    Valeur Appelle(const QString& m, QList<Valeur>& args) override
    {
        if (m == QLatin1String("GETINFO"))
            return infos.value(vb::CStr(args.value(0).v));
        if (m == QLatin1String("SETINFO")) {
            infos.insert(vb::CStr(args.value(0).v), args.value(1).v);
            return {};
        }
        if (m == QLatin1String("MSGBOX")) {
            messages.append(vb::CStr(args.value(0).v));
            return vb::Variant(1);
        }
        vb::leveErreur(vb::ErrMethodeNonGeree);
    }
};

TEST(Declencheur, LesTroisExemplesDonnentLesResultatsDeVB)
{
    const QString condition = QStringLiteral(
        "Option Explicit\nConst SEUIL = 1000\nDim montant, ResultatCondition\nmontant = CCur(Host.GetInfo(\"Montant\"))\n"
        "ResultatCondition = (UCase(Host.GetInfo(\"Journal\")) = \"VT\") And montant > SEUIL\n");
    const QString libelle = QStringLiteral(
        "Dim i, libelle, mots\nmots = Split(Trim(Host.GetInfo(\"Libelle\")), \" \")\nlibelle = \"\"\n"
        "For i = 0 To UBound(mots)\n    If Len(mots(i)) > 0 Then libelle = libelle & UCase(Left(mots(i), 1)) & "
        "LCase(Mid(mots(i), 2)) & \" \"\nNext\nHost.SetInfo \"Libelle\", RTrim(libelle)\n");
    const QString echeance = QStringLiteral(
        "Function FinDeMois(d)\n    FinDeMois = DateSerial(Year(d), Month(d) + 1, 0)\nEnd Function\n\n"
        "On Error Resume Next\necheance = FinDeMois(CDate(Host.GetInfo(\"DatePiece\")))\nIf Err.Number <> 0 Then\n"
        "    Host.MsgBox \"Date incorrecte : \" & Err.Description\n    Err.Clear\nElse\n"
        "    Host.SetInfo \"Echeance\", FormatDateTime(DateAdd(\"d\", 30, echeance), 2)\nEnd If\n");
    MoteurScript m;
    auto hote = std::make_shared<HoteExemple>();
    m.AddObject(QStringLiteral("Host"), hote);
    hote->infos = { { QStringLiteral("Montant"), vb::Variant(QStringLiteral("1500,50")) },
        { QStringLiteral("Journal"), vb::Variant(QStringLiteral("vt")) },
        { QStringLiteral("Libelle"), vb::Variant(QStringLiteral("  facture  DUPONT sarl ")) },
        { QStringLiteral("DatePiece"), vb::Variant(QStringLiteral("15/01/2024")) } };
    ASSERT_TRUE(m.ExecuteStatement(condition)) << m.Erreur().Description.toStdString();
    Valeur v;
    ASSERT_TRUE(m.Eval(QStringLiteral("ResultatCondition"), v));
    EXPECT_TRUE(vb::CBool(v.v));
    ASSERT_TRUE(m.ExecuteStatement(libelle)) << m.Erreur().Description.toStdString();
    EXPECT_EQ(vb::CStr(hote->infos.value(QStringLiteral("Libelle"))), QStringLiteral("Facture Dupont Sarl"));
    ASSERT_TRUE(m.ExecuteStatement(echeance)) << m.Erreur().Description.toStdString();
    EXPECT_EQ(vb::CStr(hote->infos.value(QStringLiteral("Echeance"))), QStringLiteral("01/03/2024"));
    hote->infos.insert(QStringLiteral("DatePiece"), vb::Variant(QStringLiteral("pas une date")));
    ASSERT_TRUE(m.ExecuteStatement(echeance));
    ASSERT_EQ(hote->messages.size(), 1);
    EXPECT_TRUE(hote->messages[0].startsWith(QStringLiteral("Date incorrecte : "))) << hote->messages[0].toStdString();
}

} // namespace
