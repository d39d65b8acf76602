#pragma once
// The table SysScroll, in which the grid keeps its named column layouts: made in a company
// database that lacks it, from its declaration.

namespace core {

// Creates SysScroll in DbDossier when it is missing; an existing table, whatever its structure,
// is left alone. Every error is ignored.
void CreeSysScroll();

} // namespace core
