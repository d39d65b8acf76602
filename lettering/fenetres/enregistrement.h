#pragma once
// The windows of the bank reconciliation, registered with the shell's openers by name.

namespace lettering {

void enregistreFenetres();

} // namespace lettering
