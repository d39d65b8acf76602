// Read by the include check's own tests, never compiled: a header of the list subsystem.
#include "lists/liste.h"
