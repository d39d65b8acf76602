#pragma once
// The windows around the entry window, registered by name with the screen (those the logic
// opens) and with the shell's openers (those the menus open).

namespace entry {

void enregistreFenetresAutour();

} // namespace entry
