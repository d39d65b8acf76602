#pragma once
// The openers of the year-end closing windows, registered by the program at start.

namespace closing {

void enregistreFenetres();

} // namespace closing
