/*
 * Hands an edition's PDF to the user's mail program through xdg-email. EnvoieMail first purges old
 * copies, then copies the PDF into a new folder under DossierMail, composes the message from the
 * job and passes it to LanceMail. LanceMail turns the message into arguments, runs the program,
 * waits for its answer and shows the user a message box for each way it can fail. A false result
 * therefore needs no second message, except for an empty PDF path, which is refused silently.
 */
#include "print/courriel.h"

#include "core/msgboite.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/impression.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace print {

namespace {
    const QString TitreMail = QStringLiteral("Génération automatique du Mail");
    const QString ProgrammeMail = QStringLiteral("xdg-email");
    // xdg-email's answer when no mail program is set up.
    constexpr int OutilAbsent = 3;
    constexpr int AttenteMaxMs = 120000;
    constexpr int LongueurNomPieceJointe = 60;

    void restreint(const QString& chemin)
    {
        QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The attachment's name as the recipient sees it: the title, its unsafe characters replaced.
    QString nomPieceJointe(const QString& titre)
    {
        // Letters and digits of any alphabet stay, as do space, "-" and "_"; a "/" becomes "_",
        // which keeps the name inside its folder. "Bilan 3/4" gives "Bilan 3_4.pdf".
        QString nom;
        for (const QChar c : titre.left(LongueurNomPieceJointe))
            nom += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : QChar(u'_');
        nom = nom.trimmed();
        return (nom.isEmpty() ? QStringLiteral("Edition") : nom) + QStringLiteral(".pdf");
    }

    void echecLancement(const QString& titre)
    {
        core::MsgBoite(QStringLiteral("!#Vous devez paramétrer un client de messagerie par défaut.@Dans Internet "
                                      "Explorer, ouvez Outils\\Options Internet.@Puis dans Programmes, choisissez "
                                      "le client de messagerie par défaut."),
            titre);
    }

    void erreurProgramme(const QString& description, int numero, const QString& titre = TitreMail)
    {
        core::MsgBoite(QStringLiteral("!#L'erreur MAPI suivante s'est produite : @") + description + QStringLiteral(" (")
                + QString::number(numero) + QStringLiteral(")@@Réinstallez votre client de messagerie par défaut@afin "
                                                           "de résoudre votre problème."),
            titre);
    }
} // namespace

MessageMail ComposeMail(const TravailImpression& travail, const QString& fichier)
{
    MessageMail m;
    m.sujet = travail.Titre.left(LongueurSujetMail);
    m.corps = QStringLiteral("La lecture du fichier joint nécessite la présence sur votre machine du logiciel Adobe "
                             "Acrobat Reader.\r\nVous pouvez le télécharger gratuitement sur "
                             "https://get.adobe.com/fr/reader/\r\n");
    // Blank pieces between separators are dropped: "A; ;B" gives the two recipients A and B.
    for (const QString& piece : travail.DestinatairesMail.split(QLatin1Char(';'))) {
        const QString d = piece.trimmed();
        if (!d.isEmpty()) m.destinataires << d;
    }
    if (!fichier.isEmpty()) m.fichiers << fichier;
    return m;
}

QStringList ArgumentsMail(const MessageMail& message)
{
    QStringList a { QStringLiteral("--utf8"), QStringLiteral("--subject"), message.sujet, QStringLiteral("--body"),
        message.corps };
    for (const QString& f : message.fichiers)
        a << QStringLiteral("--attach") << f;
    // The recipients last, each its own argument: an address is never read as an option.
    for (const QString& d : message.destinataires) a << QStringLiteral("--to") << d;
    return a;
}

QString DossierMail()
{
    const QString dossier = QDir(win::cheminLinux(win::GetTempPath())).filePath(QStringLiteral("vurezo-courriel"));
    if (!QDir().mkpath(dossier)) return {};
    // Set again at each call, so a folder that already existed gets these rights too.
    restreint(dossier);
    return dossier;
}

void PurgeMail(const QDateTime& maintenant)
{
    const QString dossier = DossierMail();
    // Needed before the removal below: QDir on an empty path means the current directory, whose
    // subfolders would then be deleted.
    if (dossier.isEmpty()) return;
    const QDateTime limite = maintenant.addDays(-JoursConservationMail);
    // Each sent copy has its own subfolder, removed with its content: one last changed eight days
    // ago goes, one changed six days ago stays.
    for (const QFileInfo& i : QDir(dossier).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (i.lastModified() < limite) QDir(i.absoluteFilePath()).removeRecursively();
}

bool EnvoieMail(const TravailImpression& travail, const QString& fichierPdf)
{
    if (fichierPdf.trimmed().isEmpty()) return false;
    PurgeMail();
    const QString source = win::cheminLinux(fichierPdf);
    QString copie;
    if (QFile::exists(source)) {
        QTemporaryDir dossier(QDir(DossierMail()).filePath(QStringLiteral("XXXXXX")));
        // Otherwise the folder and the copy would vanish at the end of this block, before the mail
        // program has read the attachment.
        dossier.setAutoRemove(false);
        copie = dossier.isValid() ? dossier.filePath(nomPieceJointe(travail.Titre)) : QString();
        if (copie.isEmpty() || !QFile::copy(source, copie)) {
            erreurProgramme(QStringLiteral("Le document PDF n'a pu être préparé pour l'envoi"), 0);
            return false;
        }
    }
    return LanceMail(ComposeMail(travail, copie), TitreMail);
}

bool LanceMail(const MessageMail& message, const QString& titre)
{
    const QString programme = QStandardPaths::findExecutable(ProgrammeMail);
    if (programme.isEmpty()) {
        echecLancement(titre);
        return false;
    }
    QProcess p;
    // Keeps the error output apart from the normal one, so that the description read further down
    // holds only the program's errors.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programme, ArgumentsMail(message));
    if (!p.waitForStarted()) {
        echecLancement(titre);
        return false;
    }
    // Blocks the caller for at most 120000 ms, two minutes; past that the program is killed and
    // waited for, so that no running process is left when p is destroyed.
    if (!p.waitForFinished(AttenteMaxMs)) {
        p.kill();
        p.waitForFinished();
        erreurProgramme(QStringLiteral("Le programme de messagerie ne répond pas"), -1, titre);
        return false;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    if (p.exitCode() == OutilAbsent) {
        echecLancement(titre);
        return false;
    }
    // Only the first line is kept, as the text goes into a one-sentence message; a program that
    // says nothing gets a general wording.
    QString description = QString::fromLocal8Bit(p.readAllStandardError()).trimmed().section(QLatin1Char('\n'), 0, 0);
    if (description.isEmpty()) description = QStringLiteral("Le programme de messagerie a refusé le message");
    erreurProgramme(description, p.exitCode(), titre);
    return false;
}

} // namespace print
