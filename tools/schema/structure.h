#pragma once
// Every library's declaration of the tables it owns, in one call: the program runs it once at
// start, the master-database tool at build time.

namespace core::schema {
class Registre;
}

namespace structure {

// Declares the structure of every database into the registry.
void declareTout(core::schema::Registre& r);

} // namespace structure
