/*
 * Opens the record for the field's trimmed text once the field validates; otherwise shows the
 * field's own error message and returns its text unchanged.
 */
#include "shell/fenetres/fichesaisie.h"

#include "core/msgboite.h"
#include "platform/qorctl/stdsais.h"
#include "shell/listes.h"

namespace shell {

QString OuvreFicheSaisie(const QString& code, qorctl::StdSais& saisie)
{
    if (!saisie.ValideSaisie()) {
        core::MsgBoite(QStringLiteral("!#") + saisie.GetMessageErreur(), QStringLiteral("Erreur de saisie"));
        return saisie.Text();
    }
    return OuvreFicheListe(code, saisie.Text().trimmed());
}

} // namespace shell
