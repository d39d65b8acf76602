#pragma once
// The record objects as the clients of the server meet them: ClsCompte, ClsJournal and ClsAna
// driven by member name. Indexed properties are read as "vDebit(2)" or by a call with the index
// as argument, and written as "vDebit(2)"; optional arguments may be left out or given Empty.

#include "server/objetautomation.h"

namespace server {

// Installs the factories of "CLSCOMPTE", "CLSJOURNAL" and "POSTEANA" (ObjetServeurOLE).
void installeObjetsEnregistrement();

} // namespace server
