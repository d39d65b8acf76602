#pragma once
// The error number this library raises for XML that cannot be read (a document that is not
// well-formed, a style sheet that does not compile or a transform that fails). Missing or
// unwritable files raise VB's own file errors (53, 75, 76); using an element that is nothing
// raises 91, as calling a member of Nothing does.

namespace qorxml {

// vbObjectError + 513, the first number VB leaves to components for their own errors.
inline constexpr int ErreurXML = -2147221504 + 513;

} // namespace qorxml
