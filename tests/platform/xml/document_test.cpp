#include "platform/xml/document.h"

#include "outils.h"
#include "tests/support/noms.h"

namespace {

// An icon-bar layout as the workstations keep it: Windows-1252, CRLF, indented, an element
// written with an end tag, accents and an entity.
const QByteArray kBarreCp1252 = "<?xml version='1.0' encoding='Windows-1252' standalone=\"yes\"?>\r\n"
                                "<toolbar version=\"5\">\r\n"
                                "  <items>\r\n"
                                "    <item type=\"bouton\" tag=\"Pr\xE9"
                                "f\xE9rences &amp; co\"/>\r\n"
                                "    <item type=\"separateur\"></item>\r\n"
                                "    <item type=\"bouton\" tag=\"Calendrier\"/>\r\n"
                                "  </items>\r\n"
                                "  <!-- d\xE9"
                                "faut -->\r\n"
                                "  <note>\x80 et \x9C</note>\r\n"
                                "</toolbar>\r\n";

struct FichierType
{
    const char* nom;
    QByteArray octets;
};

void PrintTo(const FichierType& f, std::ostream* os)
{
    *os << f.nom;
}

class AllerRetour : public DossierXml, public ::testing::WithParamInterface<FichierType>
{
};

TEST_P(AllerRetour, UnchangedDocumentKeepsItsBytes)
{
    Document doc;
    doc.Load(ecrit(QStringLiteral("entree.xml"), GetParam().octets));
    doc.Save(chemin(QStringLiteral("sortie.xml")));
    EXPECT_EQ(lit(QStringLiteral("sortie.xml")), GetParam().octets);
}

INSTANTIATE_TEST_SUITE_P(Fichiers, AllerRetour,
    ::testing::Values(FichierType { "windows1252_crlf", kBarreCp1252 },
        FichierType { "utf8_sans_declaration_ni_fin_de_ligne", "<a x=\"\xC3\xA9\"><b/><c>t</c></a>" },
        FichierType { "utf8_avec_bom",
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\xE2\x82\xAC</r>\n" },
        FichierType {
            "latin1_compact", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r n=\"\xE9t\xE9\"/>" }),
    [](const auto& info) { return std::string(info.param.nom); });

class DocumentXml : public DossierXml
{
};

TEST_F(DocumentXml, Windows1252AccentsAreReadAndWrittenAsSingleBytes)
{
    Document doc;
    doc.Load(ecrit(QStringLiteral("barre.xml"), kBarreCp1252));
    EXPECT_EQ(doc.Encoding(), QStringLiteral("Windows-1252"));
    Element racine = doc.Root();
    EXPECT_EQ(
        racine.FindNode(QStringLiteral("items/item/@type = bouton")).GetAttribute(QStringLiteral("tag")),
        QStringLiteral("Préférences & co"));
    EXPECT_EQ(racine.GetChildText(QStringLiteral("note")), QStringLiteral("€ et œ"));

    // Ω has no Windows-1252 byte: it is written as a character reference and read back the same.
    racine.SetChildText(QStringLiteral("note"), QStringLiteral("Égalité € œ Ω"));
    doc.Save(chemin(QStringLiteral("barre.xml")));
    EXPECT_TRUE(lit(QStringLiteral("barre.xml")).contains("<note>\xC9galit\xE9 \x80 \x9C &#937;</note>\r\n"));
    Document relu;
    relu.Load(chemin(QStringLiteral("barre.xml")));
    EXPECT_EQ(relu.Root().GetChildText(QStringLiteral("note")), QStringLiteral("Égalité € œ Ω"));
}

TEST_F(DocumentXml, NewDocumentIsDeclaredWindows1252AndIndented)
{
    Document doc;
    Element racine = doc.CreateRoot(QStringLiteral("FORMREPORT"));
    racine.SetChildText(QStringLiteral("FORMTYPE/CAPTION"), QStringLiteral("Saisie d'écritures"));
    racine.AppendChild(QStringLiteral("CONTROLES"))
        .AppendChild(QStringLiteral("StdBout"))
        .SetAttribute(QStringLiteral("NAME"), "Bouton(0)");
    doc.Save(chemin(QStringLiteral("rapport.xml")));
    EXPECT_EQ(lit(QStringLiteral("rapport.xml")),
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                   "<FORMREPORT>\n"
                   "  <FORMTYPE>\n"
                   "    <CAPTION>Saisie d'\xE9"
                   "critures</CAPTION>\n"
                   "  </FORMTYPE>\n"
                   "  <CONTROLES>\n"
                   "    <StdBout NAME=\"Bouton(0)\"/>\n"
                   "  </CONTROLES>\n"
                   "</FORMREPORT>\n"));
}

const QByteArray kBarre
    = "<toolbar version=\"5\"><items>"
      "<item type=\"bouton\" tag=\"Calendrier\"/><item type=\"separateur\"/>"
      "<item type=\"bouton\" tag=\"Aide\"/></items><infos><nom>Test</nom></infos></toolbar>";

struct CasRecherche
{
    const char* expression;
    const char* trouve; // name and index of the element found, "" for Nothing
};

void PrintTo(const CasRecherche& c, std::ostream* os)
{
    *os << c.expression;
}

class Recherche : public ::testing::TestWithParam<CasRecherche>
{
};

TEST_P(Recherche, FindsTheFirstElementThePathAndValueDesignate)
{
    Document doc;
    doc.LoadXml(QString::fromLatin1(kBarre));
    const Element trouve = doc.Root().FindNode(QString::fromUtf8(GetParam().expression));
    const QString decrit
        = trouve ? trouve.Name() + QLatin1Char(' ') + QString::number(trouve.Index()) : QString();
    EXPECT_EQ(decrit, QString::fromUtf8(GetParam().trouve));
}

INSTANTIATE_TEST_SUITE_P(Chemins, Recherche,
    ::testing::Values(CasRecherche { "items/item/@tag = Aide", "item 2" },
        CasRecherche { "items/item/tag = Aide", "item 2" },
        CasRecherche { "items/item/@tag = 'Calendrier'", "item 0" },
        CasRecherche { "items/item/@tag=\"Calendrier\"", "item 0" },
        CasRecherche { "items/item/@type = separateur", "item 1" },
        // A separator has no tag: a missing attribute is not an empty one.
        CasRecherche { "items/item/@tag = ''", "" }, CasRecherche { "items/item/@tag = Inconnu", "" },
        CasRecherche { "infos/nom = Test", "infos 1" }, CasRecherche { "nom = Test", "" },
        CasRecherche { "items/item/@tag", "item 0" }, CasRecherche { "*/item/@tag = Aide", "item 2" },
        CasRecherche { "items/@tag", "" }, CasRecherche { "inconnu/item/@tag", "" },
        CasRecherche { "@version = 5", "toolbar 0" }),
    vztest::NomLisible());

TEST(DocumentNavigation, ChildrenParentSiblingsAndAttributes)
{
    Document doc;
    doc.LoadXml(QString::fromLatin1(kBarre));
    const Element racine = doc.Root();
    const Element items = racine.FirstChild(QStringLiteral("items"));
    EXPECT_EQ(racine.ChildCount(), 2);
    EXPECT_EQ(items.ChildCount(QStringLiteral("item")), 3);
    EXPECT_EQ(items.ChildCount(QStringLiteral("autre")), 0);
    EXPECT_EQ(
        items.Child(QStringLiteral("item"), 2).GetAttribute(QStringLiteral("tag")), QStringLiteral("Aide"));
    EXPECT_TRUE(items.Child(QStringLiteral("item"), 3).IsNothing());
    EXPECT_TRUE(items.Child(QStringLiteral("item"), -1).IsNothing());
    EXPECT_EQ(racine.ChildAt(1).Name(), QStringLiteral("infos"));
    EXPECT_EQ(items.Children().size(), 3);
    EXPECT_EQ(items.FirstChild().NextSibling(QStringLiteral("item")).Index(), 1);
    EXPECT_TRUE(items.Child(QStringLiteral("item"), 2).NextSibling().IsNothing());
    EXPECT_TRUE(items.FirstChild().Parent() == items);
    EXPECT_TRUE(racine.Parent().IsNothing());

    EXPECT_EQ(racine.GetAttribute(QStringLiteral("version"), QStringLiteral("4")), QStringLiteral("5"));
    EXPECT_EQ(
        racine.GetAttribute(QStringLiteral("ctlname"), QStringLiteral("défaut")), QStringLiteral("défaut"));
    EXPECT_TRUE(racine.GetAttributeValue(QStringLiteral("ctlname")).isEmpty());
    EXPECT_EQ(vb::CStr(racine.GetAttributeValue(QStringLiteral("version"))), QStringLiteral("5"));
    EXPECT_EQ(racine.AttributeNames(), QStringList { QStringLiteral("version") });
}

struct CasDeplacement
{
    int de;
    int vers;
    const char* ordre;
};

void PrintTo(const CasDeplacement& c, std::ostream* os)
{
    *os << c.de << " vers " << c.vers;
}

class Deplacement : public ::testing::TestWithParam<CasDeplacement>
{
};

TEST_P(Deplacement, MoveToPutsTheElementAtTheIndexAmongItsSiblings)
{
    Document doc;
    doc.LoadXml(
        QStringLiteral("<items><i t=\"A\"/><i t=\"B\"/><!-- c --><i t=\"C\"/>texte<i t=\"D\"/></items>"));
    Element items = doc.Root();
    Element deplace = items.ChildAt(GetParam().de);
    deplace.MoveTo(GetParam().vers);
    QString ordre;
    for (const Element& e : items.Children())
        ordre += e.GetAttribute(QStringLiteral("t"));
    EXPECT_EQ(ordre, QString::fromLatin1(GetParam().ordre));
    EXPECT_EQ(deplace.Index(), std::min(GetParam().vers, 3));
}

INSTANTIATE_TEST_SUITE_P(Places, Deplacement,
    ::testing::Values(CasDeplacement { 0, 2, "BCAD" }, CasDeplacement { 3, 0, "DABC" },
        CasDeplacement { 1, 9, "ACDB" }, CasDeplacement { 2, 2, "ABCD" }, CasDeplacement { 0, 1, "BACD" }),
    vztest::NomLisible());

// The conversion of an older icon-bar layout, as the icon bar does it, then a save and a reload.
TEST_F(DocumentXml, OlderLayoutIsRewrittenInPlace)
{
    Document doc;
    doc.Load(ecrit(QStringLiteral("MENUICO01.XML"),
        "<BARRE>\n  <BOUTONS>\n    <BOUTON BOUTON=\"BOUTONICO\" INDEXBOUTON=\"3\"/>\n"
        "    <BOUTON BOUTON=\"-\" INDEXBOUTON=\"0\"/>\n  </BOUTONS>\n</BARRE>\n"));
    Element racine = doc.Root();
    racine.SetName(QStringLiteral("toolbar"));
    racine.SetAttribute(QStringLiteral("version"), 5);
    racine.SetAttribute(QStringLiteral("ctlname"), "BOUTONICO");
    Element anciens = racine.FirstChild(QStringLiteral("BOUTONS"));
    Element items = racine.AppendChild(QStringLiteral("items"));
    for (const Element& b : anciens.Children(QStringLiteral("BOUTON"))) {
        Element item = items.AppendChild(QStringLiteral("item"));
        if (b.GetAttribute(QStringLiteral("BOUTON")) == QStringLiteral("-")) {
            item.SetAttribute(QStringLiteral("type"), "separateur");
        } else {
            item.SetAttribute(QStringLiteral("type"), "bouton");
            item.SetAttribute(QStringLiteral("tag"), "Saisie écritures");
        }
    }
    anciens.Remove();
    EXPECT_TRUE(anciens.Parent().IsNothing());
    EXPECT_EQ(anciens.ChildCount(), 2); // a removed element can still be read
    doc.Save(chemin(QStringLiteral("MENUICO01.XML")));

    Document relu;
    relu.Load(chemin(QStringLiteral("MENUICO01.XML")));
    Element r = relu.Root();
    EXPECT_EQ(r.Name(), QStringLiteral("toolbar"));
    EXPECT_EQ(r.GetAttribute(QStringLiteral("version")), QStringLiteral("5"));
    EXPECT_TRUE(r.FirstChild(QStringLiteral("BOUTONS")).IsNothing());
    EXPECT_EQ(r.FindNode(QStringLiteral("items/item/@tag"), QStringLiteral("Saisie écritures")).Index(), 0);
    EXPECT_EQ(r.FirstChild(QStringLiteral("items"))
                  .Child(QStringLiteral("item"), 1)
                  .GetAttribute(QStringLiteral("type")),
        QStringLiteral("separateur"));
}

TEST(DocumentTexte, ChildTextByPathWithDefaultAndCreation)
{
    Document doc;
    doc.LoadXml(QStringLiteral("<GC><INFORMATION><EXE>gc.exe</EXE><DB></DB></INFORMATION></GC>"));
    Element racine = doc.Root();
    EXPECT_EQ(racine.GetChildText(QStringLiteral("INFORMATION/EXE")), QStringLiteral("gc.exe"));
    EXPECT_EQ(racine.GetChildText(QStringLiteral("INFORMATION/DB"), QStringLiteral("x")), QString());
    EXPECT_EQ(racine.GetChildText(QStringLiteral("INFORMATION/TYPE"), QStringLiteral("aucun")),
        QStringLiteral("aucun"));

    racine.SetChildText(QStringLiteral("INFORMATION/TYPE"), QStringLiteral("GESTION"));
    racine.SetChildText(QStringLiteral("INFORMATION/EXE"), QStringLiteral("a<b & \"c\"\x01"));
    EXPECT_EQ(racine.FirstChild(QStringLiteral("INFORMATION")).ChildCount(QStringLiteral("EXE")), 1);
    Document relu;
    relu.LoadXml(doc.Xml());
    EXPECT_EQ(relu.Root().GetChildText(QStringLiteral("INFORMATION/TYPE")), QStringLiteral("GESTION"));
    // Characters XML cannot hold become '?' rather than making the file unreadable.
    EXPECT_EQ(relu.Root().GetChildText(QStringLiteral("INFORMATION/EXE")), QStringLiteral("a<b & \"c\"?"));
}

TEST(DocumentTexte, ValuesAreWrittenAsTheProgramWritesThem)
{
    Document doc;
    Element e = doc.CreateRoot(QStringLiteral("C"));
    e.SetAttribute(QStringLiteral("entier"), 5);
    e.SetAttribute(QStringLiteral("reel"), 12.5);
    e.SetAttribute(QStringLiteral("nul"), vb::Variant(vb::Null));
    e.SetAttribute(QStringLiteral("latin"), QLatin1String("x"));
    e.SetText(vb::Variant(true));
    EXPECT_EQ(e.GetAttribute(QStringLiteral("entier")), QStringLiteral("5"));
    EXPECT_EQ(e.GetAttribute(QStringLiteral("reel")), vb::CStr(12.5));
    EXPECT_EQ(e.GetAttribute(QStringLiteral("nul"), QStringLiteral("absent")), QString());
    EXPECT_EQ(e.Text(), vb::CStr(true));
    e.SetAttribute(QStringLiteral("entier"), 6);
    EXPECT_EQ(e.AttributeNames().count(QStringLiteral("entier")), 1);
}

TEST_F(DocumentXml, CopyOfAnElementMakesASettingsFileOfItsOwn)
{
    Document compat;
    compat.Load(ecrit(QStringLiteral("COMPATIBILITE.XML"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<CLIENTS><G><INFORMATION><EXE>g.exe</EXE>"
        "<DB>G\xE9n\xE9ral.mdb</DB><TYPE>GESTION</TYPE></INFORMATION></G><P/></CLIENTS>\n"));
    Document client;
    Element copie = client.AppendCopy(compat.Root().FirstChild(QStringLiteral("G")));
    compat.Root()
        .FirstChild(QStringLiteral("G"))
        .SetChildText(QStringLiteral("INFORMATION/DB"), QStringLiteral("autre"));
    client.Save(chemin(QStringLiteral("OLEVUREZO.XML_G.XML")));

    Document relu;
    relu.Load(chemin(QStringLiteral("OLEVUREZO.XML_G.XML")));
    EXPECT_EQ(relu.Root().Name(), QStringLiteral("G"));
    EXPECT_EQ(relu.Root().GetChildText(QStringLiteral("INFORMATION/DB")), QStringLiteral("Général.mdb"));
    EXPECT_EQ(copie.GetChildText(QStringLiteral("INFORMATION/TYPE")), QStringLiteral("GESTION"));
}

TEST(DocumentTexte, XmlOfAnElementIsReadAndReplacedWhole)
{
    Document doc;
    doc.LoadXml(QStringLiteral("<historique><sauvegardes><sauvegarde><defste><ancien/></defste></sauvegarde>"
                               "</sauvegardes></historique>"));
    Element defste = doc.Root()
                         .FirstChild(QStringLiteral("sauvegardes"))
                         .FirstChild(QStringLiteral("sauvegarde"))
                         .FirstChild(QStringLiteral("defste"));
    Element ancien = defste.FirstChild();
    defste.SetXml(QStringLiteral("<DOCUMENT><SOURCE TYPE=\"Recordset\"/><DATA>é</DATA></DOCUMENT>"));
    EXPECT_EQ(defste.Name(), QStringLiteral("DOCUMENT"));
    defste.SetName(QStringLiteral("defste"));
    EXPECT_EQ(defste.Xml(), QStringLiteral("<defste><SOURCE TYPE=\"Recordset\"/><DATA>é</DATA></defste>"));
    EXPECT_EQ(
        doc.Root().FindNode(QStringLiteral("sauvegardes/sauvegarde/defste/SOURCE/@TYPE = Recordset")).Name(),
        QStringLiteral("SOURCE"));
    EXPECT_EQ(ancien.Name(), QStringLiteral("ancien"));
    EXPECT_TRUE(ancien.Parent().IsNothing());
}

TEST(DocumentTexte, EmptyElementsHoldNoChildNode)
{
    Document doc;
    doc.LoadXml(QStringLiteral(
        "<pref><spef tag=\"X\"></spef><spef tag=\"Y\"/><spef tag=\"Z\"><nom>n</nom></spef></pref>"));
    const QList<Element> spefs = doc.Root().Children(QStringLiteral("spef"));
    EXPECT_FALSE(spefs.at(0).HasChildNodes());
    EXPECT_FALSE(spefs.at(1).HasChildNodes());
    EXPECT_TRUE(spefs.at(2).HasChildNodes());
}

struct CasErreur
{
    const char* nom;
    std::function<void(const QString& dossier)> action;
    int numero;
};

void PrintTo(const CasErreur& c, std::ostream* os)
{
    *os << c.nom;
}

class Erreurs : public DossierXml, public ::testing::WithParamInterface<CasErreur>
{
};

TEST_P(Erreurs, FailuresRaiseTheirRunTimeError)
{
    QFile mal(chemin(QStringLiteral("mal.xml")));
    ASSERT_TRUE(mal.open(QIODevice::WriteOnly));
    mal.write("<a>\n<b></a>");
    mal.close();
    ecrit(QStringLiteral("vide.xml"), {});
    const QString d = dossier.path();
    EXPECT_EQ(numeroErreur([&] { GetParam().action(d); }), GetParam().numero);
}

const int kXml = qorxml::ErreurXML;

INSTANTIATE_TEST_SUITE_P(Cas, Erreurs,
    ::testing::Values(
        CasErreur { "fichier_absent", [](const QString& d) { Document().Load(d + "/absent.xml"); }, 53 },
        CasErreur { "dossier_absent", [](const QString& d) { Document().Load(d + "/non/absent.xml"); }, 76 },
        CasErreur { "mal_forme", [](const QString& d) { Document().Load(d + "/mal.xml"); }, kXml },
        CasErreur { "fichier_vide", [](const QString& d) { Document().Load(d + "/vide.xml"); }, kXml },
        CasErreur {
            "texte_mal_forme", [](const QString&) { Document().LoadXml(QStringLiteral("<a>")); }, kXml },
        CasErreur { "enregistrement_impossible",
            [](const QString& d) {
                Document doc;
                doc.CreateRoot(QStringLiteral("a"));
                doc.Save(d + "/non/a.xml");
            },
            75 },
        CasErreur { "element_rien", [](const QString&) { Element().Name(); }, 91 },
        CasErreur { "racine_absente",
            [](const QString&) { Document().Root().AppendChild(QStringLiteral("a")); }, 91 },
        CasErreur { "nom_incorrect",
            [](const QString&) {
                Document().CreateRoot(QStringLiteral("r")).AppendChild(QStringLiteral("1a"));
            },
            5 },
        CasErreur { "attribut_incorrect",
            [](const QString&) {
                Document().CreateRoot(QStringLiteral("r")).SetAttribute(QStringLiteral("a b"), "x");
            },
            5 },
        CasErreur { "position_negative",
            [](const QString&) {
                Document().CreateRoot(QStringLiteral("r")).AppendChild(QStringLiteral("a")).MoveTo(-1);
            },
            5 }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(DocumentXml, FailedLoadLeavesAnEmptyDocumentAndTheFileUntouched)
{
    Document doc;
    doc.LoadXml(QStringLiteral("<ancien/>"));
    const QByteArray mal = "<a><b></a>";
    ecrit(QStringLiteral("mal.xml"), mal);
    EXPECT_EQ(numeroErreur([&] { doc.Load(chemin(QStringLiteral("mal.xml"))); }), qorxml::ErreurXML);
    EXPECT_TRUE(doc.Root().IsNothing());
    EXPECT_EQ(lit(QStringLiteral("mal.xml")), mal);
}

TEST_F(DocumentXml, ExternalEntitiesAreNeverRead)
{
    ecrit(QStringLiteral("secret.txt"), "SECRET");
    Document doc;
    doc.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"%1\">]><r>&x;</r>")
                    .arg(chemin(QStringLiteral("secret.txt"))));
    EXPECT_FALSE(doc.Root().Text().contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(doc.Xml().contains(QStringLiteral("SECRET")));
}

// Documents whose entities would expand to gigabytes when their text is read.
struct Bombe
{
    const char* nom;
    QByteArray octets;
};

void PrintTo(const Bombe& b, std::ostream* os)
{
    *os << b.nom;
}

// A 50 KB entity referenced 50,000 times in a 200 KB document: 2.5 GB of text.
QByteArray grandeEntite(const QByteArray& corps)
{
    return "<!DOCTYPE r [<!ENTITY e \"" + QByteArray(50 * 1024, 'x') + "\">]>" + corps;
}

// Ten levels of ten references each: the text of the last is ten billion characters.
QByteArray entitesImbriquees()
{
    QByteArray dtd = "<!DOCTYPE r [<!ENTITY e0 \"xxxxxxxxxx\">";
    for (int i = 1; i <= 10; ++i)
        dtd += "<!ENTITY e" + QByteArray::number(i) + " \""
            + QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    return dtd + "]><r>&e10;</r>";
}

const Bombe bombes[] = {
    { "GrandeEntiteDansLeTexte", grandeEntite("<r>" + QByteArray("&e;").repeated(50000) + "</r>") },
    { "GrandeEntiteDansUnAttribut", grandeEntite("<r a=\"" + QByteArray("&e;").repeated(50000) + "\"/>") },
    { "GrandeEntiteDansDesElements",
        grandeEntite("<r>" + QByteArray("<i>&e;</i>").repeated(20000) + "</r>") },
    { "EntitesImbriquees", entitesImbriquees() },
};

class Bombes : public DossierXml, public ::testing::WithParamInterface<Bombe>
{
};

TEST_P(Bombes, AreRefusedAtLoadWithAClearError)
{
    Document doc;
    try {
        doc.Load(ecrit(QStringLiteral("bombe.xml"), GetParam().octets));
        FAIL() << "chargé ; Text() ferait " << doc.Root().Text().size() << " caractères";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), qorxml::ErreurXML);
        EXPECT_TRUE(e.description().contains(QStringLiteral("bombe.xml"))) << e.description().toStdString();
    }
    EXPECT_EQ(numeroErreur([&] { doc.LoadXml(QString::fromUtf8(GetParam().octets)); }), qorxml::ErreurXML);
}

INSTANTIATE_TEST_SUITE_P(Entites, Bombes, ::testing::ValuesIn(bombes),
    [](const ::testing::TestParamInfo<Bombe>& i) { return std::string(i.param.nom); });

TEST(DocumentTexte, EntitiesUsedInMeasureAreExpanded)
{
    Document doc;
    doc.LoadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY s \"soci\u00e9t\u00e9\"><!ENTITY d \"&s; &s;\">]>"
                               "<r a=\"&s;\"><n>&d;</n>&amp;</r>"));
    EXPECT_EQ(doc.Root().Text(), QStringLiteral("soci\u00e9t\u00e9 soci\u00e9t\u00e9&"));
    EXPECT_EQ(doc.Root().GetAttribute(QStringLiteral("a")), QStringLiteral("soci\u00e9t\u00e9"));
}

TEST(DocumentReferences, HandlesShareTheDocumentAndOutliveReloads)
{
    Document doc;
    Document autre = doc;
    Element racine = doc.CreateRoot(QStringLiteral("a"));
    EXPECT_TRUE(autre.Root() == racine);
    doc.LoadXml(QStringLiteral("<b/>"));
    EXPECT_EQ(autre.Root().Name(), QStringLiteral("b"));
    EXPECT_EQ(racine.Name(), QStringLiteral("a")); // the element keeps the document it came from
}

} // namespace
