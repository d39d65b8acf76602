#pragma once
// VB's string functions on QString. Positions are 1-based as in VB; a start or a length
// below what VB accepts raises 5 (invalid procedure call). Codes (Asc, Chr) are
// Windows-1252's; AscW and ChrW are UTF-16's. Texts with Null go through "& """ or CStr first.

#include "platform/vb/operations.h"

#include <QStringList>

namespace vb {

QString Left(const QString& s, int longueur);
QString Right(const QString& s, int longueur);
// From position debut (1-based), longueur characters or all the rest (-1).
QString Mid(const QString& s, int debut, int longueur = -1);
// The Mid statement: overwrites characters of cible from debut, no more than longueur
// (-1: all of remplacement), never past the end of cible, whose length stays the same.
void Mid(QString& cible, int debut, int longueur, const QString& remplacement);
int Len(const QString& s);

// 0 when not found; a start past the end gives 0, an empty search gives the start.
int InStr(const QString& s, const QString& cherche, Comparaison mode = vbBinaryCompare);
int InStr(int debut, const QString& s, const QString& cherche, Comparaison mode = vbBinaryCompare);
// From the end, or from position debut backwards (-1: the end).
int InStrRev(const QString& s, const QString& cherche, int debut = -1, Comparaison mode = vbBinaryCompare);
// VB's Replace returns the text from debut onwards, with at most nombre replacements (-1: all).
QString Replace(const QString& s, const QString& cherche, const QString& par, int debut = 1, int nombre = -1,
    Comparaison mode = vbBinaryCompare);

// Trim removes blanks (spaces only, as VB does: not tabs).
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
// UCase keeps the length and the code page: "ß" and "µ" stay as they are, "ÿ" gives "Ÿ".
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int nombre);
// nombre copies of the first character of modele (String(3, "ab") is "aaa"), or of a code.
QString String(int nombre, const QString& modele);
QString String(int nombre, int code);
QString StrReverse(const QString& s);

// An empty text gives an empty list; limite caps the number of parts (-1: no cap).
QStringList Split(const QString& s, const QString& separateur = QStringLiteral(" "), int limite = -1,
    Comparaison mode = vbBinaryCompare);
QString Join(const QStringList& parties, const QString& separateur = QStringLiteral(" "));
// -1, 0 or 1.
int StrComp(const QString& a, const QString& b, Comparaison mode = vbBinaryCompare);

// Code of the first character; 5 on an empty text.
int Asc(const QString& s);
int AscW(const QString& s);
// 5 outside 0-255 (Chr) or 0-65535 (ChrW).
QString Chr(int code);
QString ChrW(int code);

// VB's Str: a leading blank for a positive number, "." as the decimal point whatever the
// convention (it is the machine-neutral form).
QString Str(const Variant& v);

// LSet and RSet of a fixed-width field: the text left- or right-aligned in the width of
// cible, cut to it.
QString LSet(const QString& cible, const QString& texte);
QString RSet(const QString& cible, const QString& texte);

} // namespace vb
