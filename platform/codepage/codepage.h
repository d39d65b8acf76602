#pragma once
// The code pages of the files the program shares with Windows workstations and printers.
// Every INI file, flat file and fixed-length record is Windows-1252; text-mode printers speak
// OEM 437 or 850. Binary strings keep their bytes 0-255 as they are (see toLatin1Bytes).

#include <QByteArray>
#include <QString>

namespace codepage {

enum class Page { Windows1252, Oem437, Oem850 };

// Encodes text; a character the page cannot hold becomes '?'.
QByteArray encode(const QString& text, Page page = Page::Windows1252);
QString decode(const QByteArray& bytes, Page page = Page::Windows1252);
// The same, over n bytes from octets, and appended to a text already there.
QString decode(const char* octets, qsizetype n, Page page = Page::Windows1252);
void appendEncoded(QByteArray& out, QStringView text, Page page = Page::Windows1252);

inline QByteArray toCp1252(const QString& text) { return encode(text, Page::Windows1252); }
inline QString fromCp1252(const QByteArray& bytes) { return decode(bytes, Page::Windows1252); }

// One character of Windows-1252: the code of a character (-1 when the page lacks it),
// and the character of a code 0-255 (VB's Asc and Chr).
int cp1252Code(QChar c);
QChar cp1252Char(int code);

// Binary strings: each byte 0-255 held as the character of the same number, and back.
QString fromBytesAsLatin1(const QByteArray& bytes);
QByteArray toLatin1Bytes(const QString& binary);

} // namespace codepage
