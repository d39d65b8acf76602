// The web conventions of the trigger scripts: encodings, the addresses FormatURL makes, the
// "ACTION:" links read and the lock of a message window's navigation.

#include "core/processus.h"
#include "triggers/declencheurs.h"
#include "triggers/web.h"

#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

// Checks text-in, text-out functions on tables of cases, with no window opened and nothing sent.
// Two encoders are kept apart: CorpsFormulaire joins fields in the light form encoding, which
// leaves é as it is, while FormatURL adds its fields in the strict form of EncodeURL, where é
// becomes %E9. AnalyseLien cuts an address into a CommandeLien, and NavigationRefusee decides from
// the address, two flags and the current page. Only the FormatURL test relies on shared state, the
// current trigger file.
TEST(WebDeclencheurs, LesChampsDeFormulaireNEncodentQueQuatreSignes)
{
    // A space becomes "+", so a real "+" has to become %2B to stay distinct; "=" and "&" are
    // encoded because they separate fields. The letter é and "%" go through unchanged.
    EXPECT_EQ(EncodeChampFormulaire(QStringLiteral("a=b+c d&é%")), QStringLiteral("a%3Db%2Bc+d%26é%"));
    const ChampsWeb champs { { QStringLiteral("a"), QStringLiteral("1") }, { QStringLiteral("b"), QStringLiteral("x y") },
        { QStringLiteral("c"), QStringLiteral("&") } };
    EXPECT_EQ(CorpsFormulaire(champs), QStringLiteral("a=1&b=x+y&c=%26"));
    EXPECT_EQ(CorpsFormulaire({}), QString());
}

TEST(WebDeclencheurs, EncodeUrlEcritLesCodesWindows1252EnHexadecimal)
{
    struct Cas
    {
        const char16_t* texte;
        bool strict;
        const char16_t* attendu;
    };
    // The strict flag decides whether the signs that structure an address (/ ? = &) are encoded
    // too: a/b?c=d&e stays whole without it and becomes a%2Fb%3Fc%3Dd%26e with it. A character
    // with no Windows-1252 code, such as Ω, is first replaced by "?", hence %3F.
    const Cas cas[] = {
        { u"é a", true, u"%E9+a" },
        { u"a/b?c=d&e", false, u"a/b?c=d&e" },
        { u"a/b?c=d&e", true, u"a%2Fb%3Fc%3Dd%26e" },
        { u"\n", false, u"%0A" },
        { u"€", false, u"%80" },
        { u"Ω", false, u"%3F" },
        { u"(x){y}~$:._-", true, u"(x){y}~$:._-" },
        { u"%", false, u"%25" },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(EncodeURL(QString::fromUtf16(c.texte), c.strict), QString::fromUtf16(c.attendu)) << QString::fromUtf16(c.texte).toStdString();
}

TEST(WebDeclencheurs, FormatUrlFaitUneAdresseDeChaqueFormeReconnue)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    // LOCAL: addresses are resolved against the folder of this file, so page.htm becomes
    // /srv/paquet/page.htm.
    etatDeclencheurs().FichierCourant = QStringLiteral("/srv/paquet/dcl_a.xml");
    const std::pair<const char*, const char*> cas[] = {
        { "www.brennac.fr/a.htm", "http://www.brennac.fr/a.htm" },
        { "HTTP://brennac.fr/x", "HTTP://brennac.fr/x" },
        { "https://brennac.fr/x", "https://brennac.fr/x" },
        { "\\\\serveur\\partage\\p.htm", "file://serveur/partage/p.htm" },
        { "FILE:/tmp/p.htm", "file:///tmp/p.htm" },
        { "file:///tmp/d\\p.htm", "file:///tmp/d/p.htm" },
        { "LOCAL:page.htm", "file:///srv/paquet/page.htm" },
        { "local:sous\\page.htm", "file:///srv/paquet/sous/page.htm" },
        { "Local:page.htm", "Local:page.htm" },
        { "autre chose", "autre chose" },
    };
    for (const auto& [url, attendu] : cas)
        EXPECT_EQ(FormatURL(QString::fromUtf8(url)), QString::fromUtf8(attendu)) << url;
    const ChampsWeb champs { { QStringLiteral("n"), QStringLiteral("é a") }, { QStringLiteral("v/w"), QStringLiteral("1&2") } };
    // Names are encoded as well as values: v/w gives v%2Fw, and 1&2 gives 1%262, which is %26
    // followed by the 2.
    EXPECT_EQ(FormatURL(QStringLiteral("www.b.fr"), champs), QStringLiteral("http://www.b.fr?n=%E9+a&v%2Fw=1%262"));
}

TEST(WebDeclencheurs, LesLiensActionSeLisentMotParMot)
{
    using C = CommandeLien;
    struct Cas
    {
        const char* adresse;
        C::Genre genre;
        const char* reference;
        const char* attribut;
        const char* cle;
    };
    // Command words ignore case, but a reference keeps its own. A lone word that is no command is
    // taken as an action's reference, spaces included. After FILLTAG the parts are reference,
    // attribute, then key, and the key keeps its slashes: POSTE/USERNAME stays in one piece.
    // FILLXML gives the same kind as FILLTAG.
    const Cas cas[] = {
        { "ACTION:CLOSE", C::Fermer, "", "", "" },
        { "action:close", C::Fermer, "", "", "" },
        { "ACTION:FillForms", C::RemplirFormulaires, "", "", "" },
        { "ACTION:LOCKNAV", C::Bloquer, "", "", "" },
        { "ACTION:unlocknav", C::Debloquer, "", "", "" },
        { "ACTION:2", C::Action, "2", "", "" },
        { "ACTION:Envoi Final", C::Action, "Envoi Final", "", "" },
        { "ACTION:postrequest/Ilot", C::Poster, "Ilot", "", "" },
        { "ACTION:FILLFORM/Fiche", C::RemplirFormulaire, "Fiche", "", "" },
        { "ACTION:FILLTAG/nom", C::RemplirBalise, "nom", "", "" },
        { "ACTION:FILLTAG/nom/VALUE/POSTE/USERNAME", C::RemplirBalise, "nom", "VALUE", "POSTE/USERNAME" },
        { "ACTION:FILLXML/ilot/code", C::RemplirBalise, "ilot", "code", "" },
        { "ACTION:AUTRE/x", C::Rien, "", "", "" },
    };
    for (const Cas& c : cas) {
        const std::optional<CommandeLien> lu = AnalyseLien(QString::fromUtf8(c.adresse));
        // An unknown command before a slash still gives a result, of kind Rien; no result at all
        // means the address is not an ACTION: link. The assertion also protects the dereferences
        // below.
        ASSERT_TRUE(lu) << c.adresse;
        EXPECT_EQ(lu->genre, c.genre) << c.adresse;
        EXPECT_EQ(lu->reference, QString::fromUtf8(c.reference)) << c.adresse;
        EXPECT_EQ(lu->attribut, QString::fromUtf8(c.attribut)) << c.adresse;
        EXPECT_EQ(lu->cle, QString::fromUtf8(c.cle)) << c.adresse;
    }
    EXPECT_FALSE(AnalyseLien(QStringLiteral("http://brennac.fr/ACTION:CLOSE")));
    EXPECT_FALSE(AnalyseLien(QStringLiteral("ACTION")));
}

TEST(WebDeclencheurs, UneFenetreVerrouilleeResteSousSaPage)
{
    const QString page = QStringLiteral("file:///d/page.htm");
    struct Cas
    {
        const char* adresse;
        bool charge, bloquee, refusee;
    };
    // A refusal needs both flags true: the last two rows repeat the first address with one flag
    // off and pass. Under lock, an anchor within the current page and the mailto:, JavaScript: and
    // about: addresses still pass, but another file of the same folder does not.
    const Cas cas[] = {
        { "http://ailleurs.fr/", true, true, true },
        { "file:///d/page.htm#bas", true, true, false },
        { "file:///d/autre.htm", true, true, true },
        { "mailto:a@b.fr", true, true, false },
        { "JavaScript:void(0)", true, true, false },
        { "about:blank", true, true, false },
        { "http://ailleurs.fr/", true, false, false },
        { "http://ailleurs.fr/", false, true, false },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NavigationRefusee(QString::fromUtf8(c.adresse), c.charge, c.bloquee, page), c.refusee) << c.adresse;
}

} // namespace
} // namespace declencheurs::test
