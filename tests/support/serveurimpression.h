#pragma once
// A computer's printers in tests: a print server of the test's own (CUPS's scheduler started in
// a folder of the test, listening on a local socket, reaching nothing of the machine's), whose
// queues keep each job they receive as a file. A program sees its queues, and only them, when
// its environment holds adresse():
//
//     vztest::ServeurImpression cups(m_temp->filePath(QStringLiteral("cups")));
//     ASSERT_TRUE(cups.demarre({ { QStringLiteral("Bureau"), QStringLiteral("Imprimante du bureau") } }));
//     ... the program started with cups.environnement() prints ...
//     const QStringList travaux = cups.attendsTravaux(1); // the job's file, as the printer got it
//
// The queues are raw: a job's file holds the bytes the program sent (a PDF from Qt's print
// support).

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vztest {

struct FileImpression
{
    QString nom; // the queue's name, as programs list it
    QString description;
};

class ServeurImpression
{
public:
    // dossier: a folder of the test's, made if needed, that the server keeps everything in.
    explicit ServeurImpression(const QString& dossier);
    ~ServeurImpression();
    ServeurImpression(const ServeurImpression&) = delete;
    ServeurImpression& operator=(const ServeurImpression&) = delete;

    // Starts the server with those queues and returns once it accepts requests; on a failure
    // records it with what the server said, and returns false.
    bool demarre(const QList<FileImpression>& files);
    // The server's socket, for the CUPS_SERVER of a program.
    QString adresse() const;
    // "CUPS_SERVER=..." for a program's environment.
    QStringList environnement() const { return { QStringLiteral("CUPS_SERVER=") + adresse() }; }
    // The files of the jobs received so far, in their order of arrival.
    QStringList travaux() const;
    // Waits (bounded) until at least `nombre` jobs have been received; their files.
    QStringList attendsTravaux(int nombre, int delaiMs = 60000);

private:
    QString m_dossier;
    QProcess m_cupsd;
    QString m_journal;
};

} // namespace vztest
