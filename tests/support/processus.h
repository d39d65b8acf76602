#pragma once
// Other processes in tests: a helper program of the test's own, started beside the test program
// and talked to line by line (a second workstation, a lock holder), and command-line tools run
// to their end with their output read back.

#include "tests/support/horloge.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vztest {

// A helper program built beside the test program (VZ_TEST_BIN, else the test program's folder).
QString programmeAide(const QString& nom);

// A helper process, killed when the object goes. While it stands the process's waits take real
// time (vztest::TempsReel): the helper works in real time beside the test.
class ProcessusAide
{
public:
    // nom: a program beside the test program, or a path. environnement: "NOM=valeur" entries
    // added to the test's own environment.
    ProcessusAide(const QString& nom, const QStringList& arguments, const QStringList& environnement = {});
    ~ProcessusAide();
    ProcessusAide(const ProcessusAide&) = delete;
    ProcessusAide& operator=(const ProcessusAide&) = delete;

    bool demarre() const { return m_demarre; }
    // Sends one line.
    void ecrit(const QString& ligne);
    // The next line it prints, without its line end; "<rien>" when none comes in time.
    QString lit(int delaiMs = 30000);
    // Sends one line and returns the line it answers.
    QString commande(const QString& ligne, int delaiMs = 30000);
    // Waits for the line `attendue` (a helper saying it is ready); on another line or none, records
    // a test failure naming the program and what it wrote on its error output.
    bool attend(const QString& attendue, int delaiMs = 30000);
    // Closes its input: a helper that holds something until then lets it go and ends.
    void fermeEntree();
    // Waits for its end; its exit code, -1 when it does not end in time or crashed.
    int attendFin(int delaiMs = 30000);
    // Ends it as a crash would: the system frees its locks, what it wrote stays.
    void tue();
    // What it wrote on its error output so far.
    QString erreurs();
    QProcess& processus() { return m_p; }

private:
    TempsReel m_tempsReel;
    QProcess m_p;
    bool m_demarre = false;
};

// A command-line tool run to its end.
struct OptionsOutil
{
    QString dossierTravail;
    QStringList environnement; // "NOM=valeur" entries added to the test's own environment
    QByteArray entree; // given on its standard input, which is then closed
    int delaiMs = 60000;
};
struct ResultatOutil
{
    int statut = -1; // exit code; -1 when it did not end in time or crashed
    QString sortie, erreur;
};
ResultatOutil lanceOutil(
    const QString& programme, const QStringList& arguments, const OptionsOutil& options = {});

} // namespace vztest
