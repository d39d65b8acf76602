// Read by the include check's own tests, never compiled: a header of a widget library.
#include "platform/forms/fenetre.h"
