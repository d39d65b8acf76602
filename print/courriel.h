#pragma once
// The e-mail of an edition (kind "M"): its PDF handed to the user's own mail program through
// xdg-email, with the subject, body and recipients of the job. The mail program reads the file
// after the call returns, so the PDF is kept for it in a private folder of the user's and
// removed after seven days.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace print {

struct TravailImpression;

struct MessageMail
{
    QString sujet;
    QString corps;
    QStringList destinataires;
    QStringList fichiers; // the attachments, Linux paths
};

inline constexpr int LongueurSujetMail = 64;
inline constexpr int JoursConservationMail = 7;

// The message of a job: the first 64 characters of its title, the reader's notice, one recipient
// per non-empty piece of DestinatairesMail between ";".
MessageMail ComposeMail(const TravailImpression& travail, const QString& fichier);
// The arguments of xdg-email for that message.
QStringList ArgumentsMail(const MessageMail& message);

// Hands the message to the user's mail program (xdg-email, never through a shell) and waits for
// it to take the message; false, with the message the user reads under that title, when no mail
// program is set up, it cannot be started or it refuses.
bool LanceMail(const MessageMail& message, const QString& titre);
// Sends the job's PDF: a copy kept for the mail program, the program started; false, with the
// message the user reads, when it cannot be started or refuses.
bool EnvoieMail(const TravailImpression& travail, const QString& fichierPdf);
// The folder of the kept copies, private to the user.
QString DossierMail();
// Removes the copies older than seven days before that moment.
void PurgeMail(const QDateTime& maintenant = QDateTime::currentDateTime());

} // namespace print
