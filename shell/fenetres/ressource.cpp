#include "shell/fenetres/ressource.h"

namespace shell {

QPixmap ImageDepuisBitmap(int bitmap)
{
    QPixmap image;
    if (bitmap != 0) image.loadFromData(DonneesBitmapRessource(bitmap));
    return image;
}

QPixmap ImageRessource(const QString& nom)
{
    return ImageDepuisBitmap(BitmapRessource(nom));
}

} // namespace shell
