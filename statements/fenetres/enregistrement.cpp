#include "statements/fenetres/enregistrement.h"

#include "statements/fenetres/frmeditbal.h"

namespace statements {

void enregistreFenetres()
{
    enregistreFenetresBalances();
}

} // namespace statements
