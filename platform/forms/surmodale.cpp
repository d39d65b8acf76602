#include "platform/forms/surmodale.h"

#include "platform/forms/fenetre.h"
#include "platform/forms/interne.h"

namespace forms {

void MontreSurModale(Form& fenetre)
{
    auto& ex = Execution::get();
    if (!ex.modales.isEmpty() && !ex.modales.contains(&fenetre)) ex.modales.append(&fenetre);
    fenetre.Show();
}

void RetireDeModale(Form& fenetre)
{
    auto& ex = Execution::get();
    // Only a window this file counted: a real modal display stays in its loop's hands.
    if (!ex.modales.isEmpty() && ex.modales.last() == &fenetre && !fenetre.Visible()) ex.modales.removeAll(&fenetre);
}

} // namespace forms
