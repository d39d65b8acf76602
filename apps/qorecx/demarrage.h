#pragma once
// The engine's own state, made at the first call of any of its C entries.

namespace qorecx {

void initialise();

} // namespace qorecx
