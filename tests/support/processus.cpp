#include "tests/support/processus.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace vztest {

namespace {

    void prepare(QProcess& p, const QStringList& environnement)
    {
        if (environnement.isEmpty()) return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : environnement) {
            const qsizetype egal = e.indexOf(QLatin1Char('='));
            env.insert(e.left(egal), egal < 0 ? QString() : e.mid(egal + 1));
        }
        p.setProcessEnvironment(env);
    }

    int codeDeSortie(QProcess& p, int delaiMs)
    {
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(delaiMs)) return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

} // namespace

QString programmeAide(const QString& nom)
{
    if (nom.contains(QLatin1Char('/'))) return nom;
    QString dossier = qEnvironmentVariable("VZ_TEST_BIN");
    if (dossier.isEmpty()) dossier = QCoreApplication::applicationDirPath();
    return dossier + QLatin1Char('/') + nom;
}

ProcessusAide::ProcessusAide(
    const QString& nom, const QStringList& arguments, const QStringList& environnement)
{
    prepare(m_p, environnement);
    m_p.start(programmeAide(nom), arguments);
    m_demarre = m_p.waitForStarted(30000);
    if (!m_demarre) ADD_FAILURE() << m_p.program().toStdString() << " : " << m_p.errorString().toStdString();
}

ProcessusAide::~ProcessusAide()
{
    tue();
}

void ProcessusAide::ecrit(const QString& ligne)
{
    m_p.write((ligne + QLatin1Char('\n')).toUtf8());
    m_p.waitForBytesWritten();
}

QString ProcessusAide::lit(int delaiMs)
{
    while (!m_p.canReadLine())
        if (!m_p.waitForReadyRead(delaiMs)) return QStringLiteral("<rien>");
    QByteArray ligne = m_p.readLine();
    while (ligne.endsWith('\n') || ligne.endsWith('\r'))
        ligne.chop(1);
    return QString::fromUtf8(ligne);
}

QString ProcessusAide::commande(const QString& ligne, int delaiMs)
{
    ecrit(ligne);
    return lit(delaiMs);
}

bool ProcessusAide::attend(const QString& attendue, int delaiMs)
{
    const QString ligne = m_demarre ? lit(delaiMs) : QStringLiteral("<rien>");
    if (ligne == attendue) return true;
    ADD_FAILURE() << m_p.program().toStdString() << " : " << ligne.toStdString() << " "
                  << m_p.errorString().toStdString() << " " << erreurs().toStdString();
    return false;
}

void ProcessusAide::fermeEntree()
{
    m_p.closeWriteChannel();
}

int ProcessusAide::attendFin(int delaiMs)
{
    return codeDeSortie(m_p, delaiMs);
}

void ProcessusAide::tue()
{
    if (m_p.state() != QProcess::NotRunning) {
        m_p.kill();
        m_p.waitForFinished(30000);
    }
}

QString ProcessusAide::erreurs()
{
    return QString::fromUtf8(m_p.readAllStandardError());
}

ResultatOutil lanceOutil(const QString& programme, const QStringList& arguments, const OptionsOutil& options)
{
    QProcess p;
    prepare(p, options.environnement);
    if (!options.dossierTravail.isEmpty()) p.setWorkingDirectory(options.dossierTravail);
    p.start(programme, arguments);
    if (!p.waitForStarted(30000)) return { -1, {}, p.errorString() };
    p.write(options.entree);
    p.closeWriteChannel();
    ResultatOutil r;
    r.statut = codeDeSortie(p, options.delaiMs);
    if (r.statut == -1 && p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(30000);
    }
    r.sortie = QString::fromUtf8(p.readAllStandardOutput());
    r.erreur = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace vztest
