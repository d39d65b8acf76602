// Read by the include check's own tests, never compiled: includes within its declared folders.
#include "core/msgboite.h"
#include "exemple.h"
#include <QString>
