// Read by the include check's own tests, never compiled: a header of the shell proper.
#include "shell/fenetres/frmmenu.h"
