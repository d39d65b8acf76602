#pragma once
// The lettering windows opened by name: the program registers them at start.

namespace lettering {

void enregistreFenetres();

} // namespace lettering
