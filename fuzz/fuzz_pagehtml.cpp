// The pages of the triggers' message window: any bytes read as a page (in the charset they
// declare, in UTF-8 and in a charset named by their first line), its forms, fields and data
// islands read, the page written back as the view reads it, and the bytes set as an element's
// inner HTML; an answer decoded in that charset. Nothing is fetched; at worst a VB error.

#include "commun.h"

#include "platform/vb/erreur.h"
#include "platform/web/http.h"
#include "triggers/messagehtml.h"

namespace {

void parcourt(declencheurs::MessageHtml& m)
{
    for (const qorxml::Element& e : m.page.Elements()) {
        declencheurs::ValeurElement(e);
        m.FormToVars(e);
    }
    m.page.document.Html();
    m.page.Trouve(QStringLiteral("a"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepare();
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString charset = QString::fromLatin1(octets.left(octets.indexOf('\n')).left(40));
    auto m = std::make_shared<declencheurs::MessageHtml>();
    for (const QString& c : { QString(), QStringLiteral("UTF-8"), charset }) {
        m->MontrePage(QStringLiteral("file:///page.htm"), octets, c);
        parcourt(*m);
    }
    try {
        qorxml::Element corps = m->page.Elements(QStringLiteral("body")).value(0);
        if (corps) {
            corps.SetInnerHtml(QString::fromUtf8(octets));
            corps.InnerHtml();
        }
    } catch (const vb::Erreur&) {
    }
    web::DecodeTexte(octets, charset);
    web::CharsetDe(octets.left(200));
    return 0;
}
