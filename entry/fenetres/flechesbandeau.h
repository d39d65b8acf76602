#pragma once
// The pictures of the band's six browsing arrows (entry::fleche), raised or pressed: a bar and
// a triangle for the first and last vouchers, two triangles for a page, one for a row.

#include <QPixmap>

namespace entry {

QPixmap ImageFleche(int index, bool enfoncee, int taille = 16);

} // namespace entry
