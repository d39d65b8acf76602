#pragma once
// The central error handler: every event handler traps its run-time errors and calls
// GereErreur with its context (the window's caption, a blank and the handler's abbreviation,
// "(BC)", "(FL)"...). The error is journaled in STE.JNL, pending transactions are rolled back
// (and the journal says how many), the user is advised in French, and the result tells whether
// the error is fatal:
//
//     try { ... } catch (...) {
//         if (core::GereErreur(Caption() + QStringLiteral(" (BC)")))
//             Unload();
//     }

#include <QString>
#include <QStringList>

namespace core {

// Inside a catch block: the exception being handled is the current run-time error
// (vb::Erreur; std::bad_alloc counts as error 7). Outside one there is no current error and
// the result is false, with nothing written or shown.
bool GereErreur(const QString& contexte);
// The same with the error given.
bool GereErreur(const QString& contexte, int numero, const QString& description);

// Physical, available and used memory in kilobytes.
void MemoireSysteme(long& physique, long& disponible, long& utilisee);

} // namespace core
