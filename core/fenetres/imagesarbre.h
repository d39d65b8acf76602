#pragma once
// The small pictures of the tree views: a folder, closed or open, for an item that holds others.

#include <QPixmap>

namespace core {

QPixmap ImageDossier(bool ouvert);

} // namespace core
