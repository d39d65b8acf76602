#pragma once
// How an error raised inside a registered function reaches the caller of sqlite3_step, and the
// dialect's number-to-text conversion.

#include <QString>

namespace jetsql {

// A function of the dialect that meets a VB error (type mismatch 13, division by zero 11,
// invalid use of Null 94...) fails the statement with the message "vb:<number>:<text>".
// Reads such a message back; false for SQLite's own messages.
bool erreurDeFonction(const QString& message, int& numero, QString& description);

// The dialect's Str, which the exchange files also write numbers with: "." as the decimal point
// whatever the convention, a blank for the sign of a positive number, no zero before the point
// (" 0", " .5", "-.25", "-200").
QString texteStr(double x);

} // namespace jetsql
