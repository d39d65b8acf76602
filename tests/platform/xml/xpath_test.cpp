#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/document.h"
#include "tests/platform/xml/outils.h"

#include <gtest/gtest.h>

namespace {

Document exemple()
{
    Document d;
    d.LoadXml(QStringLiteral("<manifeste><groupe><Resource name=\"dcl_a.xml\"/><note>x</note></groupe>"
                             "<Resource name=\"dcl_b.xml\"/><Resource/></manifeste>"));
    return d;
}

struct CasXPath
{
    const char* depuis; // "doc" or "racine"
    const char* xpath;
    const char* noms; // the `name` attributes, or element names, of the selection
};

TEST(XPath, SelectionneLesElementsDansLOrdreDuDocument)
{
    const CasXPath cas[] = {
        { "doc", "//Resource", "dcl_a.xml,dcl_b.xml," },
        { "racine", "//Resource", "dcl_a.xml,dcl_b.xml," },
        { "doc", "manifeste/Resource", "dcl_b.xml," },
        { "racine", "Resource[@name]", "dcl_b.xml" },
        { "racine", "groupe/*", "dcl_a.xml,note" },
        { "doc", "/manifeste/absent", "" },
        { "racine", "//Resource/@name", "" }, // attributes are not elements
        { "racine", "count(//Resource)", "" }, // a number selects nothing
    };
    const Document d = exemple();
    for (const CasXPath& c : cas) {
        const QList<Element> e = QLatin1String(c.depuis) == QLatin1String("doc")
            ? d.SelectNodes(QString::fromUtf8(c.xpath))
            : d.Root().SelectNodes(QString::fromUtf8(c.xpath));
        QStringList noms;
        for (const Element& x : e)
            noms << (x.Name() == QLatin1String("Resource") ? x.GetAttribute(QStringLiteral("name")) : x.Name());
        EXPECT_EQ(noms.join(u','), QString::fromUtf8(c.noms)) << c.depuis << " " << c.xpath;
    }
    EXPECT_EQ(d.SelectSingleNode(QStringLiteral("//note")).Text(), QStringLiteral("x"));
    EXPECT_TRUE(d.Root().SelectSingleNode(QStringLiteral("rien")).IsNothing());
}

TEST(XPath, RefuseLesExpressionsFaussesTropLonguesOuTropLarges)
{
    const Document d = exemple();
    EXPECT_EQ(numeroErreur([&] { d.SelectNodes(QStringLiteral("//[")); }), vb::ErrAppelIncorrect);
    EXPECT_EQ(numeroErreur([&] { d.SelectNodes(QString(5000, u'a')); }), vb::ErrMemoireInsuffisante);
    EXPECT_EQ(numeroErreur([&] { d.SelectNodes(QStringLiteral("//Resource"), 2); }), vb::ErrMemoireInsuffisante);
    EXPECT_EQ(numeroErreur([&] { Element().SelectNodes(QStringLiteral("*")); }), vb::ErrObjetNonDefini);
}

TEST(XPath, UnTravailSansFinEstArrete)
{
    Document d;
    Element r = d.CreateRoot(QStringLiteral("r"));
    for (int i = 0; i < 300; ++i)
        r.AppendChild(QStringLiteral("e")).AppendChild(QStringLiteral("f"));
    // every node against every node, three times over: far past the bound of work
    EXPECT_EQ(numeroErreur([&] { d.SelectNodes(QStringLiteral("//*[count(//*[count(//*) > 0]) > 0]")); }),
        vb::ErrMemoireInsuffisante);
}

} // namespace
