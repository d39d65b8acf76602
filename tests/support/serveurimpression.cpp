#include "tests/support/serveurimpression.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace vztest {

namespace {

    // The queues' only way out: each job's file is copied into the folder that the queue's
    // address names ("fichier:/folder"), under its job number, renamed once whole.
    const char* const Sortie = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct fichier "Unknown" "Fichier"'; exit 0; fi
umask 022
dossier="${DEVICE_URI#fichier:}"
sortie="$dossier/travail-$(printf '%06d' "$1")"
if [ -n "$6" ]; then cat "$6" > "$sortie.partiel" || exit 1; else cat > "$sortie.partiel" || exit 1; fi
mv "$sortie.partiel" "$sortie"
)sh";

    bool ecritFichier(const QString& chemin, const QByteArray& octets, QFile::Permissions droits = {})
    {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size()) return false;
        f.close();
        return droits == QFile::Permissions() || f.setPermissions(droits);
    }

} // namespace

ServeurImpression::ServeurImpression(const QString& dossier)
    : m_dossier(QDir::cleanPath(QDir(dossier).absolutePath()))
{
}

ServeurImpression::~ServeurImpression()
{
    if (m_cupsd.state() == QProcess::NotRunning) return;
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(30000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(30000);
    }
}

QString ServeurImpression::adresse() const
{
    return m_dossier + QStringLiteral("/cups.sock");
}

bool ServeurImpression::demarre(const QList<FileImpression>& files)
{
    QDir d;
    for (const char* sous : { "etc/ppd", "spool", "cache", "etat", "temp", "bin/backend", "travaux" }) {
        if (!d.mkpath(m_dossier + QLatin1Char('/') + QLatin1String(sous))) {
            ADD_FAILURE() << "dossier " << m_dossier.toStdString() << " : " << sous;
            return false;
        }
    }
    // The scheduler's helpers come from the system; the queues' back end is ours, run as the
    // user who runs the server (its mode says so), so that it may write in the test's folder.
    const QString bin = m_dossier + QStringLiteral("/bin");
    for (const char* lien : { "daemon", "filter" })
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(lien), bin + QLatin1Char('/') + QLatin1String(lien));
    bool ok = ecritFichier(bin + QStringLiteral("/backend/fichier"), Sortie,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString etc = m_dossier + QStringLiteral("/etc");
    ok = ok
        && ecritFichier(etc + QStringLiteral("/cupsd.conf"),
            QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(adresse())
                .toUtf8());
    ok = ok
        && ecritFichier(etc + QStringLiteral("/cups-files.conf"),
            QStringLiteral("ServerRoot %1/etc\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                           "StateDir %1/etat\nTempDir %1/temp\nPrintcap %1/printcap\nErrorLog stderr\n"
                           "AccessLog %1/acces.log\nPageLog %1/pages.log\n")
                .arg(m_dossier)
                .toUtf8());
    QString imprimantes;
    for (const FileImpression& f : files) {
        imprimantes += QStringLiteral("<Printer %1>\nInfo %2\nDeviceURI fichier:%3/travaux\nState Idle\nAccepting Yes\n</Printer>\n")
                           .arg(f.nom, f.description, m_dossier);
    }
    ok = ok && ecritFichier(etc + QStringLiteral("/printers.conf"), imprimantes.toUtf8());
    if (!ok) {
        ADD_FAILURE() << "configuration du serveur d'impression dans " << m_dossier.toStdString();
        return false;
    }

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
        { QStringLiteral("-f"), QStringLiteral("-c"), etc + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
            etc + QStringLiteral("/cups-files.conf") });
    if (!m_cupsd.waitForStarted(30000)) {
        ADD_FAILURE() << "cupsd (paquet cups-daemon) : " << m_cupsd.errorString().toStdString();
        return false;
    }
    // The scheduler says it listens once its queues are loaded; requests wait in the socket's
    // queue from then on.
    const QDeadlineTimer limite(60000);
    while (!limite.hasExpired()) {
        while (m_cupsd.canReadLine()) {
            const QString ligne = QString::fromUtf8(m_cupsd.readLine());
            m_journal += ligne;
            if (ligne.contains(QLatin1String("Listening to"))) return true;
        }
        if (m_cupsd.state() == QProcess::NotRunning) break;
        m_cupsd.waitForReadyRead(int(std::max<qint64>(1, limite.remainingTime())));
    }
    m_journal += QString::fromUtf8(m_cupsd.readAll());
    ADD_FAILURE() << "le serveur d'impression n'a pas démarré : " << m_journal.toStdString();
    return false;
}

QStringList ServeurImpression::travaux() const
{
    const QDir d(m_dossier + QStringLiteral("/travaux"));
    QStringList fichiers;
    for (const QString& nom : d.entryList({ QStringLiteral("travail-*") }, QDir::Files, QDir::Name))
        if (!nom.endsWith(QLatin1String(".partiel"))) fichiers << d.filePath(nom);
    return fichiers;
}

QStringList ServeurImpression::attendsTravaux(int nombre, int delaiMs)
{
    QFileSystemWatcher veille({ m_dossier + QStringLiteral("/travaux") });
    QEventLoop boucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&veille, &QFileSystemWatcher::directoryChanged, &boucle, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
    limite.start(delaiMs);
    QStringList t = travaux();
    while (t.size() < nombre && limite.isActive()) {
        boucle.exec();
        t = travaux();
    }
    if (t.size() < nombre) {
        m_journal += QString::fromUtf8(m_cupsd.readAll());
        ADD_FAILURE() << t.size() << " travail(aux) reçu(s) sur " << nombre << " : " << m_journal.toStdString();
    }
    return t;
}

} // namespace vztest
