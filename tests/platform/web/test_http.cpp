// What the program fetches: an answer's charset, a file read within its bound, a web answer cut at
// its bound, a refused scheme, and a server that never answers.

#include "platform/web/http.h"
#include "tests/support/serveurweb.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Http, LeCharsetDeLaReponseDecideDuDecodage)
{
    // Quotes around the charset are removed; a type without one gives an empty text.
    const std::pair<const char*, const char*> cas[] = {
        { "text/html; charset=UTF-8", "UTF-8" },
        { "text/html;charset=\"iso-8859-1\"", "iso-8859-1" },
        { "text/plain", "" },
        { "", "" },
    };
    for (const auto& [type, attendu] : cas)
        EXPECT_EQ(web::CharsetDe(type), QString::fromLatin1(attendu)) << type;
    EXPECT_EQ(web::DecodeTexte("\xC3\xA9t\xC3\xA9", QStringLiteral("UTF-8")), QStringLiteral("été"));
    // Without a charset the bytes are read as Windows-1252: 0x80 is the euro sign there, but a
    // control character in ISO 8859-1.
    EXPECT_EQ(web::DecodeTexte("\xE9t\xE9 \x80", QString()), QStringLiteral("été €"));
    // An unknown charset name still yields text, decoded the same way here.
    EXPECT_EQ(web::DecodeTexte("\xE9", QStringLiteral("charset-inconnu")), QStringLiteral("é"));
}

TEST(Http, UnFichierSeLitDansSaBorne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile f(tmp.filePath(QStringLiteral("page.htm")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>page</p>");
    f.close();
    web::LimitesHttp limites;
    // The page is exactly 11 bytes, so the bound itself is still accepted.
    limites.tailleMax = 11;
    const web::ReponseHttp lue = web::LitAdresse(QUrl::fromLocalFile(f.fileName()), limites);
    EXPECT_TRUE(lue.recue);
    // A local file has no HTTP status; a successful read reports 200.
    EXPECT_EQ(lue.statut, 200);
    EXPECT_EQ(lue.corps, "<p>page</p>");
    // One byte less and the file is refused whole, unlike a web answer, which is cut.
    limites.tailleMax = 10;
    const web::ReponseHttp refusee = web::LitAdresse(QUrl::fromLocalFile(f.fileName()), limites);
    EXPECT_FALSE(refusee.recue);
    EXPECT_TRUE(refusee.erreur.startsWith(QStringLiteral("Le fichier dépasse 10 octets"))) << refusee.erreur.toStdString();
    EXPECT_FALSE(web::LitAdresse(QUrl::fromLocalFile(tmp.filePath(QStringLiteral("absente.htm")))).recue);
    EXPECT_FALSE(web::Poste(QUrl(QStringLiteral("ftp://127.0.0.1/")), "a=1").recue);
}

TEST(Http, UneReponseSeCoupeASaBorneEtUnServeurMuetExpire)
{
    vztest::ServeurWeb serveur;
    ASSERT_TRUE(serveur.demarre());
    // 203 rather than 200 shows that the status comes from the server.
    serveur.reponds(203, QByteArray(5000, 'x'), "text/plain; charset=UTF-8");
    web::LimitesHttp limites;
    limites.tailleMax = 1000;
    // Keeps the wait on the silent server below short.
    limites.delaiMs = 300;
    const web::ReponseHttp r = web::Lit(QUrl(serveur.adresse(QStringLiteral("/long"))), limites);
    // A cut answer still counts as received; callers have to look at its length.
    EXPECT_TRUE(r.recue);
    EXPECT_EQ(r.statut, 203);
    EXPECT_EQ(r.corps, QByteArray(1000, 'x'));
    EXPECT_EQ(r.charset, QStringLiteral("UTF-8"));
    // Stops the test here, since at(0) on an empty list is not allowed.
    ASSERT_EQ(serveur.requetes().size(), 1);
    EXPECT_EQ(serveur.requetes().at(0).methode, "GET");
    serveur.muet(true);
    const web::ReponseHttp expiree = web::Poste(QUrl(serveur.adresse()), "a=1", limites);
    EXPECT_FALSE(expiree.recue);
    EXPECT_EQ(expiree.statut, 0);
    EXPECT_TRUE(expiree.erreur.startsWith(QStringLiteral("Le serveur n'a pas répondu"))) << expiree.erreur.toStdString();
    // The silent server did get the request, so the failure is the missing answer and not the
    // sending.
    EXPECT_EQ(serveur.requetes().at(1).corps, "a=1");
}

} // namespace
