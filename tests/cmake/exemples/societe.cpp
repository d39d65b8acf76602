// Read by the include check's own tests, never compiled: a header of the company layer.
#include "company/poste.h"
