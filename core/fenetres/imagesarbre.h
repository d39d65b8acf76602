#pragma once
// The small pictures of the tree views: a folder, closed or open, for an item that holds others,
// and a page for one that does not.

#include <QPixmap>

namespace core {

QPixmap ImageDossier(bool ouvert);
// A page with its corner folded, for an item that holds no other.
QPixmap ImageDocument();

} // namespace core
