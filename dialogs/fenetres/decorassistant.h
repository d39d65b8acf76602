#pragma once
// The look of the wizards drawn on their window (the balance export and import): the banner's gradient above
// the pages with a black and a light grey rule under it, and the area of the buttons below the pages in the
// button face, edged at its top by a black and a grey rule. Drawn once, kept by the window.

#include "platform/forms/controle.h"
#include "platform/forms/fenetre.h"

namespace dialogs {

// `page` is the first page, whose place all pages take.
void DecoreAssistant(forms::Form& fenetre, const forms::Control& page);

} // namespace dialogs
