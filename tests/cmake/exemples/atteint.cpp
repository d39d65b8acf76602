// Read by the include check's own tests, never compiled: a header of a library that the target
// reaches only through another one it declares.
#include "platform/vb/variant.h"
