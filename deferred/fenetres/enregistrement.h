#pragma once
// The windows of the deferred entry, registered with the shell's openers by name.

namespace deferred {

void enregistreFenetres();

} // namespace deferred
