#pragma once
// The lettering and bank reconciliation windows opened by name: the program registers them at
// start with the shell's openers.

namespace lettering {

void enregistreFenetres();

} // namespace lettering
