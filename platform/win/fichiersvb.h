#pragma once
// VB's file statements by file number: Open, Close, Line Input #, Input$, Print #, Get #, Put #,
// Lock #, Unlock #, Seek, LOF, EOF (Eof), FreeFile. Paths are Windows paths (see chemins.h), text is
// Windows-1252, lines end with CR LF. Errors raise vb::Erreur with VB's numbers: 52 bad file number,
// 53 file not found, 54 bad file mode, 55 file already open, 59 bad record length, 62 input past end
// of file, 63 bad record number, 67 too many files, 70 permission denied (a lock held elsewhere),
// 75 path/file access error, 76 path not found.
// A file number's locks are those of its own handle (see fichierpartage.h): two numbers on one file
// exclude each other like two workstations.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace win {

enum class ModeVB { Input, Output, Append, Binary, Random };

// The lowest free file number (1 to 255).
int FreeFile();
// Input needs an existing file; Output creates or empties it; Append, Binary and Random create it
// when missing. Random files have records of longueurEnregistrement bytes.
void Open(const QString& chemin, ModeVB mode, int numero, int longueurEnregistrement = 128);
void Close(int numero);
// Closes every file (VB's Close without number, Reset).
void Close();

// The next line without its end (CR LF, LF or CR).
QString LineInput(int numero);
// The next `nombre` characters (Input$).
QString Input(int nombre, int numero);
// Print #numero, texte (with the line end unless finDeLigne is false, as with a trailing ";").
void Print(int numero, const QString& texte = {}, bool finDeLigne = true);

// Binary: `position` is a 1-based byte position, Random a 1-based record number; 0 means where the
// file stands. Get gives `longueur` bytes (Random: the record length when 0), zeros past the end.
QByteArray Get(int numero, std::int64_t position, int longueur = 0);
void Put(int numero, std::int64_t position, const QByteArray& octets);

// Binary: bytes debut to fin; Random: records debut to fin; the other modes and debut 0: the whole file.
void Lock(int numero, std::int64_t debut = 0, std::int64_t fin = 0);
void Unlock(int numero, std::int64_t debut = 0, std::int64_t fin = 0);

std::int64_t LOF(int numero);
// VB's EOF (the C library takes that name as a macro).
bool Eof(int numero);
// The position of the next read or write: a byte (1-based), or a record for Random files.
std::int64_t Seek(int numero);
void Seek(int numero, std::int64_t position);

} // namespace win
