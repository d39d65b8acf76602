// Pages and answers fetched with bounds (http.h).

#include "platform/web/http.h"

#include "platform/codepage/codepage.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

namespace web {

namespace {

    enum class Methode { Get, Post };

    // Reads what comes, up to the bound; past it the request is abandoned with what was read.
    void litDisponible(QNetworkReply& reponse, ReponseHttp& r, qint64 tailleMax)
    {
        const qint64 reste = tailleMax - r.corps.size();
        if (reste > 0) r.corps += reponse.read(reste);
        if (reponse.bytesAvailable() > 0 && r.corps.size() >= tailleMax) {
            r.tronquee = true;
            reponse.abort();
        }
    }

    ReponseHttp envoie(Methode methode, const QUrl& adresse, const QByteArray& corps, const LimitesHttp& limites)
    {
        ReponseHttp r;
        if (!EstAdresseWeb(adresse)) {
            r.erreur = QStringLiteral("Adresse refusée : %1").arg(adresse.toString());
            return r;
        }
        QNetworkAccessManager reseau;
        reseau.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkRequest requete(adresse);
        requete.setMaximumRedirectsAllowed(5);
        QNetworkReply* reponse = nullptr;
        if (methode == Methode::Post) {
            requete.setRawHeader("Content-type", "application/x-www-form-urlencoded");
            reponse = reseau.post(requete, corps);
        } else {
            reponse = reseau.get(requete);
        }
        QEventLoop boucle;
        QTimer delai;
        delai.setSingleShot(true);
        bool expire = false;
        QObject::connect(&delai, &QTimer::timeout, &boucle, [&] {
            expire = true;
            reponse->abort();
        });
        QObject::connect(reponse, &QNetworkReply::readyRead, &boucle, [&] { litDisponible(*reponse, r, limites.tailleMax); });
        QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
        delai.start(limites.delaiMs);
        if (!reponse->isFinished()) boucle.exec(QEventLoop::ExcludeUserInputEvents);
        if (!r.tronquee && !expire) litDisponible(*reponse, r, limites.tailleMax);
        const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!expire && statut.isValid()) {
            r.recue = true;
            r.statut = statut.toInt();
            r.charset = CharsetDe(reponse->rawHeader("Content-Type"));
        } else {
            r.corps.clear();
            r.erreur = expire ? QStringLiteral("Le serveur n'a pas répondu dans le délai de %1 secondes").arg(limites.delaiMs / 1000)
                              : reponse->errorString();
        }
        delete reponse;
        return r;
    }

} // namespace

bool EstAdresseWeb(const QUrl& adresse)
{
    const QString schema = adresse.scheme().toLower();
    return adresse.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https")) && !adresse.host().isEmpty();
}

ReponseHttp Poste(const QUrl& adresse, const QByteArray& corps, const LimitesHttp& limites)
{
    return envoie(Methode::Post, adresse, corps, limites);
}

ReponseHttp Lit(const QUrl& adresse, const LimitesHttp& limites)
{
    return envoie(Methode::Get, adresse, {}, limites);
}

ReponseHttp LitAdresse(const QUrl& adresse, const LimitesHttp& limites)
{
    if (!adresse.isLocalFile()) return Lit(adresse, limites);
    ReponseHttp r;
    const QString chemin = adresse.toLocalFile();
    QFile f(chemin);
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
        r.erreur = QStringLiteral("Fichier introuvable : %1").arg(chemin);
        return r;
    }
    if (f.size() > limites.tailleMax) {
        r.erreur = QStringLiteral("Le fichier dépasse %1 octets : %2").arg(limites.tailleMax).arg(chemin);
        return r;
    }
    r.corps = f.read(limites.tailleMax);
    r.recue = true;
    r.statut = 200;
    return r;
}

QString CharsetDe(const QByteArray& typeContenu)
{
    for (const QByteArray& partie : typeContenu.split(';')) {
        const QByteArray p = partie.trimmed();
        if (p.toLower().startsWith("charset=")) {
            QByteArray valeur = p.mid(8).trimmed();
            if (valeur.startsWith('"') && valeur.endsWith('"') && valeur.size() >= 2) valeur = valeur.mid(1, valeur.size() - 2);
            return QString::fromLatin1(valeur);
        }
    }
    return {};
}

QString DecodeTexte(const QByteArray& octets, const QString& charset)
{
    if (!charset.isEmpty()) {
        QStringDecoder decodeur(charset.toLatin1().constData());
        if (decodeur.isValid()) return decodeur.decode(octets);
    }
    return codepage::fromCp1252(octets);
}

} // namespace web
