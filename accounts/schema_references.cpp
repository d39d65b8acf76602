#include "accounts/schema_comptes.h"

namespace accounts {

void declareTablesReferences(core::schema::Registre&)
{
}

} // namespace accounts
