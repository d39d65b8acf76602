// The persistent variables: names, type words and text forms, the file written and read back
// (good, corrupt, partial, too big), and the context's scopes.

#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "triggers/contexte.h"
#include "triggers/variables.h"

#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

// Feeds tables of inputs to the variable functions and compares plain text, so one string can
// carry either a value or a refusal. messageDe gives that text for exceptions: "#", the error
// number (DCL for ErrDeclencheur) and the description, or an empty string when nothing was thrown.
// The store tests pass a MagasinVariables through EcritVariables and LitVariables, or hand raw
// bytes to the reader, then look at the groups that come back. The context test is one sequence on
// a single DclClsContext, where each check depends on the Push, SetVar and Pop calls before it.
QString messageDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Erreur& e) {
        return QStringLiteral("#%1 %2").arg(e.numero() == ErrDeclencheur ? QStringLiteral("DCL") : QString::number(e.numero()), e.description());
    }
    return {};
}

TEST(VariablesPersistantes, LesNomsSontEnCapitalesDeLettresChiffresEtSouligne)
{
    // The refusals quote the name in capitals ('A B' for "a b"), so the message shows the
    // converted name, not the one typed. An accented letter is refused like a space, a leading
    // digit too, while a leading underscore passes. The empty name has its own wording.
    const std::pair<const char*, const char*> cas[] = {
        { "abc", "ABC" },
        { "_x1", "_X1" },
        { "Total_2", "TOTAL_2" },
        { "1A", "#DCL Nom de variable persistente incorrecte : '1A'" },
        { "é", "#DCL Nom de variable persistente incorrecte : 'É'" },
        { "a b", "#DCL Nom de variable persistente incorrecte : 'A B'" },
        { "", "#DCL Nom de variable persistente incorrecte : le nom ne peut pas être vide !" },
    };
    for (const auto& c : cas) {
        QString obtenu;
        // When the call throws, obtenu is never assigned; the message then takes its place in the
        // comparison, which lets one column hold both outcomes.
        const QString erreur = messageDe([&] { obtenu = NormaliseNomVariable(QString::fromUtf8(c.first)); });
        EXPECT_EQ((erreur.isEmpty() ? obtenu : erreur).toStdString(), c.second) << c.first;
    }
}

TEST(VariablesPersistantes, ChaqueValeurASonTypeEtSaFormeTexte)
{
    struct Cas
    {
        vb::Variant valeur;
        const char* type;
        const char* texte;
    };
    // Empty and Null share the word "null" and an empty text, both integer widths give "int" and
    // both floating widths "dbl". Currency has no word of its own: it is written as "str", with a
    // decimal comma (2,5) where a Double keeps the point (1.5). The date row adds two serials,
    // whole days plus a fraction of a day for 09:30.
    const Cas cas[] = {
        { vb::Variant(), "null", "" },
        { vb::Variant(vb::Null), "null", "" },
        { vb::Variant(short(12)), "int", "12" },
        { vb::Variant(-70000), "int", "-70000" },
        { vb::Variant(1.5), "dbl", "1.5" },
        { vb::Variant(1.5f), "dbl", "1.5" },
        { vb::Variant(true), "bool", "1" },
        { vb::Variant(false), "bool", "0" },
        { vb::Variant(vb::DateVB(vb::DateSerial(2008, 1, 31).serie + vb::TimeSerial(9, 30, 0).serie)), "date", "31/01/2008 09:30:00" },
        { vb::Variant(QStringLiteral("texte")), "str", "texte" },
        { vb::Variant::currency(2.5), "str", "2,5" },
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(TypeVariable(c.valeur).toStdString(), c.type) << c.texte;
        EXPECT_EQ(ValeurTexte(c.valeur).toStdString(), c.texte) << c.type;
    }
}

TEST(VariablesPersistantes, ConvertitValeurSelonLeMotDeType)
{
    struct Cas
    {
        const char* type;
        const char* texte;
        const char* attendu; // TypeName:ValeurTexte, then " !" and the message when refused
    };
    // For "bool", empty text, "faux", "FALSE" and "0" give false, and other text such as "Non"
    // gives true. An unreadable "int" is reported and leaves Empty, but an unreadable "dbl" gives
    // 0 with no error. An unknown type word is read as a string. A day past the end of the month
    // is brought back to its last day: 31/02 becomes 29/02 in 2008 and 28/02 in 2009. A refused
    // date still returns a Date, so only the error tells it from a good one.
    const Cas cas[] = {
        { "bool", "", "Boolean:0" },
        { "bool", "faux", "Boolean:0" },
        { "bool", "FALSE", "Boolean:0" },
        { "bool", "0", "Boolean:0" },
        { "bool", "Non", "Boolean:1" },
        { "int", "12", "Long:12" },
        { "int", "douze", "Empty: ! Type de variable incompatible : entier attendu" },
        { "dbl", "1.5", "Double:1.5" },
        { "dbl", "1,25", "Double:1.25" },
        { "dbl", "rien", "Double:0" },
        { "null", "x", "Null:" },
        { "str", "a b", "String:a b" },
        { "inconnu", "a", "String:a" },
        { "date", "31/01/2008", "Date:31/01/2008 00:00:00" },
        { "date", "31/02/2008 10:00:00", "Date:29/02/2008 10:00:00" },
        { "date", "31/02/2009 10:00:00", "Date:28/02/2009 10:00:00" },
        { "date", "2008-01-31", "Date:20/12/1999 00:00:00 ! Type de variable incompatible : date attendue (jj/mm/yyyy hh:mm:ss)" },
        { "date", "1/2/2008 10:00:00", "Date:30/11/1999 00:00:00 ! Type de variable incompatible : date attendue (jj/mm/yyyy hh:mm:ss)" },
    };
    for (const Cas& c : cas) {
        // A new error object for each row, so that a refusal in one row cannot show up in the
        // next.
        ErreurDeclencheur erreur;
        const vb::Variant v = ConvertitValeur(QString::fromLatin1(c.type), QString::fromUtf8(c.texte), &erreur);
        QString obtenu = v.typeName() + u':' + ValeurTexte(v);
        if (erreur.presente()) {
            // The expected column holds only the description, hence the separate check of the
            // number.
            EXPECT_EQ(erreur.numero, vb::ErrTypeIncompatible);
            obtenu += QStringLiteral(" ! ") + erreur.description;
        }
        EXPECT_EQ(obtenu.toStdString(), c.attendu) << c.type << " " << c.texte;
    }
}

TEST(VariablesPersistantes, LeFichierSEcritSansDeclarationEtSeRelit)
{
    MagasinVariables m;
    m.groupes.append({ QStringLiteral("T1"), { { QStringLiteral("ABC"), vb::Variant(12) } } });
    // A group with no variables is left out of the file: three groups go in, two come back.
    m.groupes.append({ QStringLiteral("vide"), {} });
    // The quote in the id and the characters of S each need care in an XML attribute.
    m.groupes.append({ QStringLiteral("T\"2"),
        { { QStringLiteral("D"), vb::Variant(1.5) }, { QStringLiteral("B"), vb::Variant(true) },
            { QStringLiteral("S"), vb::Variant(QStringLiteral("é<\n>\tΩ")) } } });
    const QByteArray octets = EcritVariables(m);
    // The letter é is the single byte E9, while Ω, which has no code in that character set,
    // becomes &#937;. The line feed and the tab are written as &#10; and &#9; because an XML
    // reader turns raw ones in an attribute into spaces.
    EXPECT_EQ(octets,
        QByteArray("<DclVariables><Dcl id=\"T1\"><Var name=\"ABC\" type=\"int\" value=\"12\"/></Dcl>"
                   "<Dcl id=\"T&quot;2\"><Var name=\"D\" type=\"dbl\" value=\"1.5\"/><Var name=\"B\" type=\"bool\" value=\"1\"/>"
                   "<Var name=\"S\" type=\"str\" value=\"\xE9&lt;&#10;&gt;&#9;&#937;\"/></Dcl></DclVariables>"));
    const LectureVariables lu = LitVariables(octets);
    ASSERT_TRUE(lu.complete) << lu.probleme.toStdString();
    // Stops the test here if a group is missing, since the next lines index into the list.
    ASSERT_EQ(lu.magasin.groupes.size(), 2);
    EXPECT_EQ(lu.magasin.groupes[1].id, QStringLiteral("T\"2"));
    const ListeVariables& v = lu.magasin.groupes[1].variables;
    ASSERT_EQ(v.size(), 3);
    // The type word in the file restores the kind: "dbl" comes back as a Double, not as the text
    // 1.5.
    EXPECT_EQ(v[0].second.kind(), vb::Kind::Double);
    EXPECT_EQ(vb::CDbl(v[0].second), 1.5);
    EXPECT_TRUE(vb::CBool(v[1].second));
    EXPECT_EQ(vb::CStr(v[2].second), QStringLiteral("é<\n>\tΩ"));
    // a file another program wrote in UTF-8 reads the same
    EXPECT_EQ(vb::CStr(LitVariables(QStringLiteral("<DclVariables><Dcl id=\"x\"><Var name=\"S\" type=\"str\" value=\"é\"/></Dcl></DclVariables>").toUtf8())
                  .magasin.groupes.value(0).variables.value(0).second),
        QStringLiteral("é"));
}

TEST(VariablesPersistantes, UnFichierLuEnPartieLeDit)
{
    struct Cas
    {
        const char* nom;
        QByteArray octets;
        bool complete;
        const char* lus; // groups and names read
    };
    // A fault costs only the element it is in: X without a value is dropped, yet Y and group b are
    // kept ("a:Y b:Z"). A group without an id goes with its variables, and a 70000-character value
    // is dropped while its group stays. Bad XML, another root or 5 MiB of content give no group at
    // all. An integer that cannot be read does not make the file partial: X is still listed.
    const Cas cas[] = {
        { "vide", "", false, "" },
        { "pas du XML", "<DclVariables><Dcl", false, "" },
        { "autre racine", "<Autre><Dcl id=\"a\"/></Autre>", false, "" },
        { "variable sans valeur",
            "<DclVariables><Dcl id=\"a\"><Var name=\"X\" type=\"int\"/><Var name=\"Y\" type=\"int\" value=\"2\"/></Dcl>"
            "<Dcl id=\"b\"><Var name=\"Z\" type=\"str\" value=\"z\"/></Dcl></DclVariables>",
            false, "a:Y b:Z" },
        { "groupe sans id", "<DclVariables><Dcl><Var name=\"X\" type=\"int\" value=\"1\"/></Dcl><Dcl id=\"b\"/></DclVariables>", false, "b:" },
        { "valeur trop longue",
            "<DclVariables><Dcl id=\"a\"><Var name=\"X\" type=\"str\" value=\"" + QByteArray(70000, 'x') + "\"/></Dcl></DclVariables>", false,
            "a:" },
        { "trop grand", "<DclVariables>" + QByteArray(5 * 1024 * 1024, ' ') + "</DclVariables>", false, "" },
        { "entier illisible, lu vide", "<DclVariables><Dcl id=\"a\"><Var name=\"X\" type=\"int\" value=\"z\"/></Dcl></DclVariables>", true,
            "a:X" },
        { "racine seule", "<DclVariables/>", true, "" },
    };
    for (const Cas& c : cas) {
        const LectureVariables lu = LitVariables(c.octets);
        EXPECT_EQ(lu.complete, c.complete) << c.nom;
        // The two results must agree: a problem text is present exactly when the reading is not
        // complete.
        EXPECT_EQ(lu.probleme.isEmpty(), c.complete) << c.nom;
        QStringList lus;
        for (const GroupeVariables& g : lu.magasin.groupes) {
            QStringList noms;
            for (const auto& v : g.variables)
                noms << v.first;
            // A group whose variables were all dropped still shows, as its id and a bare colon
            // ("a:").
            lus << g.id + u':' + noms.join(u',');
        }
        EXPECT_EQ(lus.join(u' ').toStdString(), c.lus) << c.nom;
    }
}

TEST(Contexte, LesPorteesSEmpilentEtSeDepilent)
{
    DclClsContext c;
    const auto lit = [&](const char* nom) { return vb::CStr(c.GetVar(QString::fromLatin1(nom)).v); };
    c.SetVar(QStringLiteral("A"), vb::Variant(9)); // no scope yet: nothing stored
    EXPECT_TRUE(c.GetVar(QStringLiteral("A")).v.isEmpty());
    c.Push();
    c.SetVar(QStringLiteral("A"), vb::Variant(1));
    // The inner scope starts without an A of its own, so the lookup goes on to the outer one and
    // finds 1.
    c.Push();
    EXPECT_EQ(lit("A"), QStringLiteral("1"));
    // Writes to the innermost scope only: the outer A is hidden, not changed, and is 1 again after
    // Pop.
    c.SetVar(QStringLiteral("A"), vb::Variant(2));
    EXPECT_EQ(lit("A"), QStringLiteral("2"));
    EXPECT_TRUE(c.GetVar(QStringLiteral("a")).v.isEmpty()); // names keep their case
    c.Pop();
    EXPECT_EQ(lit("A"), QStringLiteral("1"));
    c.Pop();
    EXPECT_TRUE(c.GetVar(QStringLiteral("A")).v.isEmpty());

    c.Push();
    c.SetVar(QStringLiteral("x"), vb::Variant(1));
    c.SetVar(QStringLiteral("y"), vb::Variant(2));
    c.SetVar(QStringLiteral("z"), vb::Variant(3));
    // Count gives two for each variable, so 6 for three, whereas Item and ItemName take positions
    // 1 to 3. A loop up to Count would run past the end, where Item returns Empty.
    EXPECT_EQ(c.Count(), 6);
    EXPECT_EQ(vb::CStr(c.Item(3).v), QStringLiteral("3"));
    EXPECT_EQ(c.ItemName(3), QStringLiteral("z"));
    EXPECT_TRUE(c.Item(4).v.isEmpty());
    // The removal closes the gap: z moves from position 3 to 2 and Count falls by two, to 4.
    c.SetVar(QStringLiteral("y"), vb::Variant()); // Empty removes
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.ItemName(2), QStringLiteral("z"));
}

} // namespace
} // namespace declencheurs::test
