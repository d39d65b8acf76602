#pragma once
// A web server of the test's own, on 127.0.0.1 at a free port, served by the test's event loop
// (so by the program's own waiting loops too): it answers every request with what the test set,
// or never answers at all, and keeps each request it read.
//
//     vztest::ServeurWeb serveur;
//     ASSERT_TRUE(serveur.demarre());
//     serveur.reponds(200, "merci");
//     ... the program posts to serveur.adresse("/envoi") ...
//     EXPECT_EQ(serveur.requetes().at(0).corps, "a=1");

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace vztest {

class ServeurWeb : public QObject
{
public:
    struct Requete
    {
        QByteArray methode;
        QByteArray chemin;
        QHash<QByteArray, QByteArray> entetes; // names in small letters
        QByteArray corps;
    };

    ServeurWeb();
    ~ServeurWeb() override;

    bool demarre();
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    QString adresse(const QString& chemin = QStringLiteral("/")) const;

    void reponds(int statut, const QByteArray& corps, const QByteArray& typeContenu = "text/html; charset=windows-1252");
    // Reads requests and never answers them.
    void muet(bool muet) { m_muet = muet; }
    const QList<Requete>& requetes() const { return m_requetes; }

private:
    void lit(QTcpSocket* socket);

    QTcpServer* m_serveur;
    QHash<QTcpSocket*, QByteArray> m_recus;
    QList<Requete> m_requetes;
    int m_statut = 200;
    QByteArray m_corps;
    QByteArray m_type;
    bool m_muet = false;
};

} // namespace vztest
