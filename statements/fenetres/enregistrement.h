#pragma once
// The criteria windows of the editions, registered with the shell's openers and the windows' screen.

namespace statements {

// Every criteria window of this folder; calling it again changes nothing.
void enregistreFenetres();

} // namespace statements
