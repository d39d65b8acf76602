#pragma once
// Each test gets its own machine root and data folder, a program that never logged in, and the
// scripted message boxes of the forms test driver. AutrePoste is a second workstation: a
// separate process on the same data folder.

#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/forms/pilote.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// A registry entry as the file holds it.
inline QByteArray entree(const QString& societe, const QString& cle, char lettre)
{
    return societe.leftJustified(8, u' ').toLatin1() + cle.leftJustified(31, u' ', true).toLatin1() + lettre;
}

class AutrePoste
{
public:
    AutrePoste(const QString& racine, const QString& donneesWin)
    {
        QString dossier = qEnvironmentVariable("VZ_TEST_BIN");
        if (dossier.isEmpty()) dossier = QCoreApplication::applicationDirPath();
        m_p.start(dossier + QStringLiteral("/vz_company_aide"), { racine, donneesWin });
        EXPECT_TRUE(m_p.waitForStarted(30000));
    }
    ~AutrePoste() { tue(); }

    // Sends one command and returns its answer line.
    QString commande(const QString& c)
    {
        m_p.write((c + QLatin1Char('\n')).toUtf8());
        m_p.waitForBytesWritten();
        return reponse();
    }
    // The next answer line (a command that answers twice).
    QString reponse(int delaiMs = 30000)
    {
        while (!m_p.canReadLine())
            if (!m_p.waitForReadyRead(delaiMs)) return QStringLiteral("<rien>");
        return QString::fromUtf8(m_p.readLine()).chopped(1);
    }
    void ecrit(const QString& c)
    {
        m_p.write((c + QLatin1Char('\n')).toUtf8());
        m_p.waitForBytesWritten();
    }
    // Ends it as a crash would: the system frees its locks, its entries stay.
    void tue()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(30000);
        }
    }

private:
    QProcess m_p;
};

class CompanyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("donnees"));
        win::definitRacineMachine(racine());
        core::reinitialiseEtat();
        core::Programme& p = core::programme();
        p.RepDonnees = donneesWin();
        p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
        p.LgCodeDossier = 8;
        p.TitreApplication = QStringLiteral("Vurezo");
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        company::registre().reinitialise();
        company::reinitialiseTransactions();
        company::etatTransactions().pauseEssais = 5;
        company::controleDroits() = {};
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        pilote.reset();
        core::reinitialiseBase();
        dao::DBEngine().reinitialise();
        company::registre().reinitialise();
        company::installeMoteurTransactions(nullptr);
        win::definitRacineMachine({});
    }

    QString racine() const { return tmp.path() + QStringLiteral("/machine"); }
    QString donnees() const { return tmp.path() + QStringLiteral("/donnees"); }
    QString donneesWin() const
    {
        return QStringLiteral("Z:") + QString(donnees()).replace(u'/', u'\\') + u'\\';
    }
    QString fichierTaches() const { return donnees() + QStringLiteral("/TacheRes.Dat"); }
    std::unique_ptr<AutrePoste> autrePoste() { return std::make_unique<AutrePoste>(racine(), donneesWin()); }

    static QByteArray contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void ecrit(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // How many entries of the main program's registry hold that key.
    static int nombre(const QString& cle)
    {
        int n = 0;
        for (const QString& e : company::registre().entrees())
            if (e.mid(8, 31).trimmed() == cle) ++n;
        return n;
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const forms::BoiteMessage& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }

    QTemporaryDir tmp;
    std::unique_ptr<forms::Pilote> pilote;
};
