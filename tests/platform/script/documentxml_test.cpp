/*
 * Drives an XML document object from scripts and checks what the scripts can see of it. A helper
 * runs a script, evaluates an expression and turns the value or the error into one text, which the
 * tests compare. They cover the document's members, the path rule that the host supplies for
 * loading and saving, and the limits on size. Within a test one engine keeps its document from one
 * script to the next, so the order of the steps matters.
 */
#include "platform/script/documentxml.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vbscript::DocumentXmlScript;
using vbscript::MoteurScript;
using vbscript::ReglesDocumentXml;
using vbscript::Valeur;

namespace {

// Runs a script that uses the document `Doc`, then evaluates an expression; the value as text, or
// the error as "#n ligne l".
QString scriptXml(MoteurScript& m, const QString& script, const QString& expression)
{
    // A failing script returns here with its line, before the expression is looked at. That is why
    // rows expecting an error can use "1" as a dummy expression.
    if (!m.ExecuteStatement(script))
        return QStringLiteral("#%1 ligne %2").arg(m.Erreur().Number).arg(m.Erreur().Line);
    Valeur v;
    if (!m.Eval(expression, v)) return QStringLiteral("#%1").arg(m.Erreur().Number);
    // An object is reported by its name and an empty reference as "Nothing", since neither can go
    // through CStr.
    if (v.estObjet) return v.objet ? v.objet->Nom() : QStringLiteral("Nothing");
    // Null is tested before the conversion; it is what getAttribute gives for a missing attribute.
    return v.v.isNull() ? QStringLiteral("Null") : vb::CStr(v.v);
}

struct CasDom
{
    // May be empty: the row then just reads what the earlier rows left in the document.
    const char* script;
    const char* expression;
    const char* attendu;
};

TEST(DocumentXmlScript, LesMembresDuDomQueLesScriptsUtilisent)
{
    // The rows depend on one another: the first builds the Dcl document that the next five read,
    // and the failed loadXML leaves no root for the row after it. Values appear in the program's
    // convention, 1.5 as "1,5" and True as "Vrai". Items count from 0, so item(1) is "b", and an
    // index past the end gives Nothing instead of an error.
    const CasDom cas[] = {
        // building a document; a node appended stays the script's handle on it
        { "Set r = Doc.createElement(\"Dcl\")\nDoc.appendChild r\nr.setAttribute \"id\", \"T1\"\n"
          "Set v = Doc.createElement(\"Var\")\nr.appendChild v\nv.setAttribute \"value\", 1.5\nv.text = \"a<b\"",
            "Doc.xml", "<Dcl id=\"T1\">\n  <Var value=\"1,5\">a&lt;b</Var>\n</Dcl>" },
        { "", "Doc.documentElement.nodeName & \"/\" & Doc.documentElement.childNodes.length", "Dcl/1" },
        { "", "Doc.documentElement.getAttribute(\"absent\")", "Null" },
        { "", "Doc.selectSingleNode(\"/Dcl/Var\").text", "a<b" },
        { "", "Doc.documentElement.selectSingleNode(\"Rien\") Is Nothing", "Vrai" },
        { "", "Doc.parseError.errorCode", "0" },
        // reading text, walking a selection by index and with For Each
        { "ok = Doc.loadXML(\"<m><Resource name='a'/><g><Resource name='b'/></g></m>\")\nn = \"\"\n"
          "For Each e In Doc.selectNodes(\"//Resource\")\n n = n & e.getAttribute(\"name\")\nNext",
            "ok & n & Doc.selectNodes(\"//Resource\").item(1).getAttribute(\"name\")", "Vraiabb" },
        { "", "Doc.selectNodes(\"//Resource\").item(5) Is Nothing", "Vrai" },
        { "Doc.async = False", "Doc.async", "Faux" },
        // a text that does not parse: False, the parse error's line and reason
        { "ok = Doc.loadXML(\"<a>\" & vbCrLf & \"<b></a>\")", "ok & \"/\" & Doc.parseError.line & \"/\" & (Doc.parseError.errorCode <> 0)",
            "Faux/2/Vrai" },
        { "", "Doc.documentElement Is Nothing", "Vrai" },
        // errors reach the script
        { "Doc.loadXML \"<a/>\"\nDoc.appendChild Doc.createElement(\"b\")", "1", "#5 ligne 2" },
        { "Set r = Doc.documentElement\nr.appendChild r", "1", "#5 ligne 2" },
        { "Doc.selectNodes \"//[\"", "1", "#5 ligne 1" },
        { "Doc.documentElement.appendChild 3", "1", "#13 ligne 1" },
        { "Doc.save \"/tmp/x.xml\"", "1", "#70 ligne 1" },
        { "ok = Doc.load(\"/etc/passwd\")", "ok & Doc.parseError.errorCode", "Faux70" },
    };
    MoteurScript m;
    // No path rule is given here, so save raises error 70, while load returns False and puts 70 in
    // parseError.
    auto doc = std::make_shared<DocumentXmlScript>();
    m.AddObject(QStringLiteral("Doc"), doc);
    // The rows below use vbCrLf, so it is assigned once in the engine, where it stays for the
    // later scripts.
    m.ExecuteStatement(QStringLiteral("vbCrLf = Chr(13) & Chr(10)"));
    for (const CasDom& c : cas)
        EXPECT_EQ(scriptXml(m, QString::fromUtf8(c.script), QString::fromUtf8(c.expression)).toStdString(), c.attendu)
            << c.script;
}

TEST(DocumentXmlScript, LesFichiersPassentParLaRegleDeLHote)
{
    QTemporaryDir dossier;
    QStringList demandes;
    ReglesDocumentXml regles;
    // Called with the path as the script wrote it and a flag for writing. It returns the path to
    // open, or raises an error that reaches the script.
    regles.RegleChemin = [&](const QString& chemin, bool ecriture) {
        // Noted before the check, so that a refused request appears in the list as well.
        demandes << (ecriture ? QStringLiteral("E:") : QStringLiteral("L:")) + chemin;
        if (chemin.contains(u'/')) vb::leveErreur(vb::ErrPermissionRefusee);
        return QDir(dossier.path()).filePath(chemin);
    };
    MoteurScript m;
    m.AddObject(QStringLiteral("Doc"), std::make_shared<DocumentXmlScript>(regles));
    // "<x/>" replaces the document between save and load, so finding "r/e" afterwards proves that
    // it was read back from the file.
    EXPECT_EQ(scriptXml(m,
                  QStringLiteral("Doc.loadXML \"<r><e>é</e></r>\"\nDoc.save \"sortie.xml\"\nDoc.loadXML \"<x/>\"\n"
                                 "ok = Doc.load(\"sortie.xml\")"),
                  QStringLiteral("ok & Doc.selectSingleNode(\"r/e\").text")),
        QStringLiteral("Vraié"));
    EXPECT_EQ(scriptXml(m, QStringLiteral("Doc.save \"../ailleurs.xml\""), QStringLiteral("1")), QStringLiteral("#70 ligne 1"));
    // Three requests and no more: loadXML takes its text from the script and does not consult the
    // rule.
    EXPECT_EQ(demandes, QStringList({ "E:sortie.xml", "L:sortie.xml", "E:../ailleurs.xml" }));
    QFile f(QDir(dossier.path()).filePath(QStringLiteral("sortie.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // In Windows-1252 "é" is the single byte E9; UTF-8 would have written C3 A9.
    EXPECT_TRUE(f.readAll().contains("<e>\xE9</e>")); // a new document is Windows-1252
}

TEST(DocumentXmlScript, UnDocumentEstBorne)
{
    ReglesDocumentXml regles;
    // Set low so that a short script reaches them: the loop asks for 1000 elements, and the text
    // further down has 2000 characters.
    regles.elementsMax = 100;
    regles.caracteresMax = 1000;
    MoteurScript m;
    m.AddObject(QStringLiteral("Doc"), std::make_shared<DocumentXmlScript>(regles));
    EXPECT_EQ(scriptXml(m,
                  QStringLiteral("Set r = Doc.createElement(\"r\")\nDoc.appendChild r\nFor i = 1 To 1000\n"
                                 " r.appendChild Doc.createElement(\"e\")\nNext"),
                  QStringLiteral("1")),
        QStringLiteral("#7 ligne 4"));
    // Uses the root "r" left by the previous script, which failed without losing what it had
    // already added.
    EXPECT_EQ(scriptXml(m, QStringLiteral("Doc.documentElement.text = String(2000, \"x\")"), QStringLiteral("1")),
        QStringLiteral("#7 ligne 1"));
    // an entity that would expand without end is refused as the library refuses it
    const QString bombe = QStringLiteral(
        "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">"
        "<!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\">"
        "<!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\">"
        "<!ENTITY w \"&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;\">"
        "<!ENTITY v \"&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;\">]><a>&v;&v;&v;</a>");
    // Doubles the quotes, as a script literal requires. The copy is needed because replace works
    // in place and bombe is const.
    const QString litteral = QLatin1Char('"') + QString(bombe).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    // Here loadXML returns False with the library's own code in parseError, unlike the two limits
    // above, which raise an error in the script.
    EXPECT_EQ(scriptXml(m, QStringLiteral("ok = Doc.loadXML(%1)").arg(litteral), QStringLiteral("ok & Doc.parseError.errorCode")),
        QStringLiteral("Faux%1").arg(qorxml::ErreurXML));
}

} // namespace
