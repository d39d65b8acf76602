#pragma once
// What the program fetches from the web, in the HTTP object's and the browser control's stead:
// an address read ("file:" from the disk, "http:" and "https:" by GET) or a form posted, each
// within bounds. The request runs in a local event loop that lets no user input through, so no
// window event of the user's runs while the program waits; certificates are checked.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace web {

struct LimitesHttp
{
    qint64 tailleMax = 1024 * 1024; // bytes of an answer or a page read, the rest left unread
    int delaiMs = 30000; // the whole request, from the start to the last byte
};

struct ReponseHttp
{
    bool recue = false; // an answer came (of any status)
    int statut = 0; // HTTP status; 0 without an answer
    QByteArray corps; // at most tailleMax bytes
    bool tronquee = false;
    QString charset; // as the answer declares it, "" when none
    QString erreur; // in French, when no answer came
};

// Whether the address is one the HTTP object speaks to.
bool EstAdresseWeb(const QUrl& adresse);

// A POST with "Content-type: application/x-www-form-urlencoded" and that body (none when empty).
ReponseHttp Poste(const QUrl& adresse, const QByteArray& corps, const LimitesHttp& limites = {});
// A GET for a page or a picture.
ReponseHttp Lit(const QUrl& adresse, const LimitesHttp& limites = {});
// A "file:" address read from the disk (at most tailleMax bytes, else refused), or a web one by
// GET; any other scheme refused. `statut` is 200 for a file read.
ReponseHttp LitAdresse(const QUrl& adresse, const LimitesHttp& limites = {});

// The charset of a Content-Type header ("text/html; charset=UTF-8" gives "UTF-8"), "" when none.
QString CharsetDe(const QByteArray& typeContenu);
// An answer's text: in its declared charset when Qt knows it, else Windows-1252.
QString DecodeTexte(const QByteArray& octets, const QString& charset);

} // namespace web
