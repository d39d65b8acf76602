#pragma once
// The export windows opened by name: the program registers them at start with the shell's openers.

namespace exports {

void enregistreFenetres();

} // namespace exports
