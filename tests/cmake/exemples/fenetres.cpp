// Read by the include check's own tests, never compiled: a window header its library does not declare.
#include "core/fenetres/chainefenetre.h"
