#pragma once
// The windows of the period closing opened by name: the program registers them at start with the
// shell's openers.

namespace closing {

void enregistreFenetres();

} // namespace closing
