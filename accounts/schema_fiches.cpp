#include "accounts/schema_comptes.h"

namespace accounts {

void declareTablesFiches(core::schema::Registre&)
{
}

} // namespace accounts
