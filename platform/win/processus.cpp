#include "platform/win/processus.h"

#include "platform/win/chemins.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace win {
namespace {

    FenetresPropres& fenetresParDefaut()
    {
        static FenetresPropres aucune;
        return aucune;
    }

    FenetresPropres* fenetresInstallees = nullptr;

    FenetresPropres& fenetres()
    {
        return fenetresInstallees ? *fenetresInstallees : fenetresParDefaut();
    }

    bool finitParExe(const QString& nom)
    {
        return nom.endsWith(u".exe", Qt::CaseInsensitive);
    }

    // The Linux program a Windows program name stands for, or "".
    QString programmeLinux(const QString& nom)
    {
        if (nom.isEmpty()) return {};
        QStringList candidats { nom };
        if (finitParExe(nom)) candidats.append(nom.chopped(4));
        for (const QString& c : std::as_const(candidats)) {
            if (c.contains(u'\\') || c.contains(u'/') || c.contains(u':')) {
                const QFileInfo info(cheminLinux(c));
                if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
            } else {
                const QString trouve = QStandardPaths::findExecutable(c);
                if (!trouve.isEmpty()) return trouve;
            }
        }
        return {};
    }

} // namespace

QStringList motsLigneDeCommande(const QString& ligne)
{
    QStringList mots;
    QString courant;
    bool dansGuillemets = false;
    bool mot = false;
    for (QChar c : ligne) {
        if (c == u'"') {
            dansGuillemets = !dansGuillemets;
            mot = true;
        } else if (c.isSpace() && !dansGuillemets) {
            if (mot) mots.append(courant);
            courant.clear();
            mot = false;
        } else {
            courant += c;
            mot = true;
        }
    }
    if (mot) mots.append(courant);
    return mots;
}

QString TrouveProgramme(const QString& nom)
{
    return programmeLinux(nom.trimmed());
}

qint64 LanceProgramme(const QString& programme, const QStringList& arguments)
{
    const QString chemin = programmeLinux(programme.trimmed());
    if (chemin.isEmpty()) return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(chemin, arguments, QFileInfo(chemin).absolutePath(), &pid)) return 0;
    return pid;
}

std::optional<ProgrammeEtArguments> LitLigneDeCommande(const QString& ligneDeCommande)
{
    const QString ligne = ligneDeCommande.trimmed();
    ProgrammeEtArguments r;
    if (ligne.startsWith(u'"')) {
        const QStringList mots = motsLigneDeCommande(ligne);
        if (mots.isEmpty()) return std::nullopt;
        r.programme = programmeLinux(mots.first());
        r.arguments = mots.mid(1);
    } else {
        // Unquoted, the program is the shortest run of words that names an existing program,
        // as Windows reads "C:\Program Files\X\fin.exe /a".
        const QStringList morceaux = ligne.split(u' ');
        for (qsizetype n = 1; n <= morceaux.size() && r.programme.isEmpty(); ++n) {
            r.programme = programmeLinux(morceaux.mid(0, n).join(u' '));
            if (!r.programme.isEmpty()) r.arguments = motsLigneDeCommande(morceaux.mid(n).join(u' '));
        }
    }
    if (r.programme.isEmpty()) return std::nullopt;
    return r;
}

qint64 Shell(const QString& ligneDeCommande, int /*style*/)
{
    const std::optional<ProgrammeEtArguments> p = LitLigneDeCommande(ligneDeCommande);
    if (!p) return 0;
    qint64 pid = 0;
    if (!QProcess::startDetached(p->programme, p->arguments, QFileInfo(p->programme).absolutePath(), &pid)) return 0;
    return pid;
}

int ExecuteEtAttend(const QString& ligneDeCommande, const std::function<void()>& pendantAttente)
{
    const std::optional<ProgrammeEtArguments> p = LitLigneDeCommande(ligneDeCommande);
    if (!p) return -1;
    QProcess processus;
    processus.setProgram(p->programme);
    processus.setArguments(p->arguments);
    processus.setWorkingDirectory(QFileInfo(p->programme).absolutePath());
    processus.setProcessChannelMode(QProcess::ForwardedChannels);
    processus.start();
    if (!processus.waitForStarted()) return -1;
    // The events run meanwhile may see the end first: the state, not waitForFinished's answer,
    // says when to stop.
    while (processus.state() != QProcess::NotRunning && !processus.waitForFinished(50))
        if (pendantAttente) pendantAttente();
    if (processus.exitStatus() != QProcess::NormalExit) return -1;
    return processus.exitCode();
}

int ExecuteProgrammeEtAttend(
    const QString& programme, const QStringList& arguments, int limiteMs, const std::function<bool()>& pendantAttente)
{
    QProcess processus;
    processus.setProgram(programme);
    processus.setArguments(arguments);
    processus.setProcessChannelMode(QProcess::ForwardedChannels);
    processus.start();
    if (!processus.waitForStarted()) return -1;
    QDeadlineTimer limite = limiteMs > 0 ? QDeadlineTimer(limiteMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    while (processus.state() != QProcess::NotRunning && !processus.waitForFinished(50)) {
        if ((pendantAttente && pendantAttente()) || limite.hasExpired()) {
            processus.kill();
            processus.waitForFinished(5000);
            return ProgrammeArrete;
        }
    }
    if (processus.exitStatus() != QProcess::NormalExit) return -1;
    return processus.exitCode();
}

QList<Processus> listeProcessus()
{
    QList<Processus> liste;
    const QStringList entrees = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entrees) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok) continue;
        const QString exe = QFile::symLinkTarget(u"/proc/" + e + u"/exe");
        if (exe.isEmpty()) continue;
        liste.append({ pid, cheminWindows(exe) });
    }
    return liste;
}

bool programmeEnCours(const QString& nomExecutable)
{
    QString cherche = nomExecutable.trimmed();
    if (finitParExe(cherche)) cherche.chop(4);
    for (const Processus& p : listeProcessus()) {
        QString nom = p.executable.mid(p.executable.lastIndexOf(u'\\') + 1);
        if (finitParExe(nom)) nom.chop(4);
        if (nom.compare(cherche, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void installeFenetresPropres(FenetresPropres* f)
{
    fenetresInstallees = f;
}

bool AppActivate(const QString& titre)
{
    return fenetres().active(titre);
}

QStringList titresFenetres()
{
    return fenetres().titres();
}

} // namespace win
