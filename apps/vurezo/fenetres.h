#pragma once
// Every window the program opens by name or for its logic, registered in the one registry of
// windows (core/registrefenetres.h): the program calls it at start, and the test that walks every
// name the code opens checks each against what it registers.

namespace vurezo {

void enregistreFenetresProgramme();

} // namespace vurezo
