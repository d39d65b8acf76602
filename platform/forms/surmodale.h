#pragma once
// A window shown over the modal display in progress without waiting for it: the progress window
// of a run that a modal window started (a company copy from its modal window). Showing a
// modeless window then would be refused (error 401, as on Windows); this one is counted with the
// modal displays until RetireDeModale, or its unload.

namespace forms {

class Form;

void MontreSurModale(Form& fenetre);
void RetireDeModale(Form& fenetre);

} // namespace forms
