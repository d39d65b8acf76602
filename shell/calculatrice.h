#pragma once
// The calculator of the icon bar. The program is this workstation's own choice: the one named in
// its registry (HKEY_LOCAL_MACHINE "SOFTWARE\BRENNAC\ORVELIA\Calculatrice", values "Programme"
// and "Arguments"), else the first desktop calculator found on the PATH. A command line held in
// the company's shared preferences is never run; the program is started with its arguments,
// never through a shell, and once: a second click while it runs starts no other.

#include <QString>
#include <QStringList>

namespace shell {

inline const QString CleCalculatrice = QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\Calculatrice");

struct ProgrammeCalculatrice
{
    QString programme; // as named (a path or a program name); "" when none is known
    QStringList arguments;
};
// The calculators looked for on the PATH, in order.
const QStringList& CalculatricesConnues();
ProgrammeCalculatrice CalculatriceDuPoste();

// Starts the calculator, or leaves the one it started running; tells the user when none can be
// started. True when a calculator runs.
bool Calculatrice();
// Forgets the calculator started (tests).
void oublieCalculatrice();

} // namespace shell
