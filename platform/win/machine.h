#pragma once
// The machine root: a folder that holds what Windows keeps per computer (see docs/ARCHITECTURE.md,
// "Machine root"). The setting VZ_MACHINE chooses it; tests give each case its own folder.

#include <QList>
#include <QString>
#include <optional>

namespace win {

// The machine root (a Linux folder, created on first use with its standard contents).
QString racineMachine();
// Chooses another machine root (tests, tools); an empty path goes back to the setting.
void definitRacineMachine(const QString& dossier);

// Drive types, as GetDriveType answers them.
enum TypeLecteur : unsigned {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
};

struct Lecteur
{
    QChar lettre; // upper case
    QString dossier; // the Linux folder that stands for the drive's root
    TypeLecteur type = DRIVE_FIXED;
    // The stated size of the medium (key `Taille`), or -1: the file system's own. A drive with a
    // stated size stands for a removable medium: it holds one only while its folder exists.
    qint64 taille = -1;
};

// The drive of a letter (any case), from "lecteurs.ini" of the machine root, else the defaults:
// A and B removable, C fixed, Z the Linux root. Nothing for a letter that has no drive.
std::optional<Lecteur> lecteur(QChar lettre);
// Every drive, in the order of their letters.
QList<Lecteur> lecteurs();

// Standard folders in Windows form, as the Windows calls give them.
QString GetWindowsDirectory(); // "C:\WINDOWS"
QString GetSystemDirectory(); // "C:\WINDOWS\SYSTEM32"
QString GetTempPath(); // "C:\WINDOWS\TEMP\" (with its backslash)

// The program folder: the folder of the running executable, in Windows form, without a trailing "\".
QString dossierProgramme();
// Tests and tools may name another program folder; an empty path goes back to the executable's.
void definitDossierProgramme(const QString& dossierLinux);
// The running executable's file name ("vurezo").
QString nomExecutable();

} // namespace win
