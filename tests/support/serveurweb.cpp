// The test's web server (serveurweb.h).

#include "tests/support/serveurweb.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace vztest {

ServeurWeb::ServeurWeb()
    : m_serveur(new QTcpServer(this))
{
    connect(m_serveur, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_serveur->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { lit(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_recus.remove(s);
                s->deleteLater();
            });
        }
    });
}

ServeurWeb::~ServeurWeb() = default;

bool ServeurWeb::demarre()
{
    return m_serveur->listen(QHostAddress::LocalHost, 0);
}

quint16 ServeurWeb::port() const
{
    return m_serveur->serverPort();
}

QString ServeurWeb::adresse(const QString& chemin) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(chemin);
}

void ServeurWeb::reponds(int statut, const QByteArray& corps, const QByteArray& typeContenu)
{
    m_statut = statut;
    m_corps = corps;
    m_type = typeContenu;
}

void ServeurWeb::lit(QTcpSocket* socket)
{
    QByteArray& recu = m_recus[socket];
    recu += socket->readAll();
    const qsizetype finEntetes = recu.indexOf("\r\n\r\n");
    if (finEntetes < 0) return;
    Requete r;
    const QList<QByteArray> lignes = recu.left(finEntetes).split('\n');
    const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
    r.methode = premiere.value(0);
    r.chemin = premiere.value(1);
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const qsizetype deuxPoints = lignes.at(i).indexOf(':');
        if (deuxPoints > 0) r.entetes.insert(lignes.at(i).left(deuxPoints).trimmed().toLower(), lignes.at(i).mid(deuxPoints + 1).trimmed());
    }
    const qsizetype longueur = r.entetes.value("content-length", "0").toLongLong();
    if (recu.size() < finEntetes + 4 + longueur) return;
    r.corps = recu.mid(finEntetes + 4, longueur);
    recu.clear();
    m_requetes << r;
    if (m_muet) return;
    QByteArray reponse = "HTTP/1.1 " + QByteArray::number(m_statut) + " Statut\r\nContent-Type: " + m_type
        + "\r\nContent-Length: " + QByteArray::number(m_corps.size()) + "\r\nConnection: close\r\n\r\n" + m_corps;
    socket->write(reponse);
    socket->disconnectFromHost();
}

} // namespace vztest
