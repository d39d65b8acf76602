#pragma once
// The French advice the error handler gives for each run-time error number, and whether the
// error stops the window that met it.

#include <QString>

namespace core {

struct ConseilErreur
{
    QString texte; // in the message language ("@" line breaks)
    bool fatal = true;
};

// `description` is the error's own text, used for numbers outside the table.
ConseilErreur ConseilPourErreur(int numero, const QString& description);

} // namespace core
