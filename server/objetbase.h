#pragma once
// The open company database as a client of the server drives it by member name (GetDb of the
// project object): a database object over the server's own connection, the recordsets it opens,
// their Fields and each Field. A client's objects share the server's connection: a client's Close
// gives back its own object and the recordsets it opened, never the server's database; when the
// server closes its company or its shared recordsets (DossierFerme, FermetureRecordsetsGlobaux),
// every client object fails from then on with the engine's error 3420, writing nothing.

#include "server/objetautomation.h"

#include <memory>

namespace server {

// A new database object over the open company database; Nothing when no company is open.
std::shared_ptr<ObjetAutomation> ObjetBaseDossier();

// Closes the recordsets the clients opened and leaves their objects failing.
void InvalideObjetsBase();

} // namespace server
