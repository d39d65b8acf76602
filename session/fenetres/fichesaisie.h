#pragma once
// The record sheet of the code typed in an entry field (F7 on a journal or account field): the
// field checks its text first, then the shell's OuvreFicheListe opens the sheet of that code.

#include <QString>

namespace qorctl {
class StdSais;
}

namespace session {

// When the field's own check fails, its message ("!#" in front) under "Erreur de saisie" and the
// field's text back; otherwise OuvreFicheListe on the field's text, trimmed.
QString OuvreFicheSaisie(const QString& code, qorctl::StdSais& saisie);

} // namespace session
