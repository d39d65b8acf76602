#pragma once
// A grid window's set-up that starts again from its own layout when the layout stored for it no
// longer fits.

#include "core/divers.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QString>

namespace core {

// Runs `initialise`; when it fails with error 9 (subscript out of range), the layouts stored
// under `code` go for every workstation (RazVue) and it runs once more. Other errors pass.
template <typename F> void InitialiseOuRazVue(const QString& code, F&& initialise)
{
    try {
        initialise();
    } catch (const vb::Erreur& e) {
        if (e.numero() != vb::ErrIndiceHorsSelection) throw;
        RazVue(code);
        initialise();
    }
}

} // namespace core
