/*
 * Loads pictures from bitmap handles or resource names; handle 0 or undecodable data gives a null
 * pixmap.
 */
#include "shell/fenetres/ressource.h"

namespace shell {

QPixmap ImageDepuisBitmap(int bitmap)
{
    QPixmap image;
    if (bitmap != 0) image.loadFromData(session::DonneesBitmapRessource(bitmap));
    return image;
}

QPixmap ImageRessource(const QString& nom)
{
    return ImageDepuisBitmap(session::BitmapRessource(nom));
}

} // namespace shell
