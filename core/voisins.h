#pragma once
// What the core services and the program entry use of the subsystems built above them. Each
// such subsystem installs its implementation when the program starts; until then (and in
// tests) every call behaves as the service does when its subsystem is absent.

#include <QString>

namespace core {

class ServicesVoisins
{
public:
    virtual ~ServicesVoisins() = default;

    // Print engine: stops the running print job at once. No job runs without the engine.
    virtual void ArreteImpression() { }
};

ServicesVoisins& voisins();
// nullptr goes back to the absent services. The caller keeps ownership.
void installeVoisins(ServicesVoisins* services);

} // namespace core
