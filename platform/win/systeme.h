#pragma once
// What the program asks of the computer: its name, the user's name, memory, system version.

#include <QString>
#include <cstdint>

namespace win {

// The computer's name as Windows gives it: the host name without its domain, in upper case,
// at most 15 characters.
QString GetComputerName();
// The login name of the user running the program.
QString GetUserName();

struct EtatMemoire
{
    std::uint32_t chargePourcent = 0; // part of the physical memory in use
    std::uint64_t physiqueTotale = 0; // bytes
    std::uint64_t physiqueDisponible = 0;
    std::uint64_t echangeTotal = 0;
    std::uint64_t echangeDisponible = 0;
};
EtatMemoire GlobalMemoryStatus();

// The system, reported truthfully: "Linux", the kernel's version numbers and the distribution.
struct VersionSysteme
{
    QString nom; // "Linux"
    int majeure = 0;
    int mineure = 0;
    int build = 0;
    QString description; // e.g. "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))"
};
VersionSysteme GetVersionEx();
// The system's name and version as the program shows them: "Linux 6.1.0 (Debian...) Version 6.1
// (Build 0)"; "Linux (Unknown)" when nothing is known.
QString TexteVersion(const VersionSysteme& systeme);

} // namespace win
