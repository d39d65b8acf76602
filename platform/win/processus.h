#pragma once
// Programs: starting one, finding the running ones, and the windows other programs would
// activate by title.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace win {

// VB's window styles; accepted and ignored: the started program chooses how it shows itself.
enum : int {
    vbHide = 0,
    vbNormalFocus = 1,
    vbMinimizedFocus = 2,
    vbMaximizedFocus = 3,
    vbNormalNoFocus = 4,
    vbMinimizedNoFocus = 6,
};

// Starts a program from a Windows command line ("C:\Prog\Fin.exe /Uti:X", the program in quotes
// when its path holds blanks, or unquoted as Windows also accepts) without waiting for it; the
// program is found without regard to case, with or without its ".exe", in its folder or the
// PATH. No shell reads the line. The process id, 0 when the program could not be started.
qint64 Shell(const QString& ligneDeCommande, int style = vbNormalFocus);

// The program of that name or path (Windows or Linux form, with or without ".exe"), found in its
// folder or on the PATH: its Linux path, "" when there is none.
QString TrouveProgramme(const QString& nom);
// Starts a program with its arguments, each handed over as it is (no shell, no command line to
// cut), without waiting for it. The process id, 0 when it could not be started.
qint64 LanceProgramme(const QString& programme, const QStringList& arguments = {});

// A Windows command line read as Shell reads it: the program found (a Linux path) and its
// arguments; nothing when no program of that name exists.
struct ProgrammeEtArguments
{
    QString programme;
    QStringList arguments;
};
std::optional<ProgrammeEtArguments> LitLigneDeCommande(const QString& ligneDeCommande);
// Starts the program of the line (no shell reads it) and waits for its end, calling
// `pendantAttente` every 50 ms meanwhile. Its exit code; -1 when it could not be started or
// did not end normally.
int ExecuteEtAttend(const QString& ligneDeCommande, const std::function<void()>& pendantAttente = {});
// Starts the program with its arguments, each handed over as it is (no shell), and waits for
// its end, at most `limiteMs` milliseconds (0: no limit), calling `pendantAttente` every 50 ms
// meanwhile; when that answers true the program is stopped. Its exit code; -1 when it could not
// be started or did not end normally; ProgrammeArrete when it was stopped (time limit or asked).
inline constexpr int ProgrammeArrete = -2;
int ExecuteProgrammeEtAttend(const QString& programme, const QStringList& arguments, int limiteMs,
    const std::function<bool()>& pendantAttente = {});

// The Windows command line cut into its words (blanks separate, double quotes group).
QStringList motsLigneDeCommande(const QString& ligne);

struct Processus
{
    qint64 pid = 0;
    QString executable; // the executable's full path, in Windows form
};
// The running processes of the computer whose executable can be read.
QList<Processus> listeProcessus();
// Whether a program of that name ("VUREZO.EXE", "vurezo") runs, compared without regard to case
// and with or without ".exe".
bool programmeEnCours(const QString& nomExecutable);

// The windows a title can reach. Only this program's own windows exist for it: the forms run
// time installs the list; without it, no window is found.
class FenetresPropres
{
public:
    virtual ~FenetresPropres() = default;
    virtual QStringList titres() const { return {}; }
    // Brings the window of that title to the front; false when there is none.
    virtual bool active(const QString& /*titre*/) { return false; }
};
void installeFenetresPropres(FenetresPropres* fenetres); // nullptr: none again
// AppActivate: brings our own window of that exact title (without regard to case) to the front.
bool AppActivate(const QString& titre);
// The titles of the top-level windows.
QStringList titresFenetres();

} // namespace win
