#pragma once
// The pictures of the resource package, for the windows.

#include "session/ressource.h"

#include <QPixmap>
#include <QString>

namespace shell {

QPixmap ImageRessource(const QString& nom);
// The picture over a bitmap handle, which it takes over; nothing for 0.
QPixmap ImageDepuisBitmap(int bitmap);

} // namespace shell
