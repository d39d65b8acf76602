#pragma once
// The virtual fax device of fax mode 1: an A4 page at 204 × 196 points per inch, each page drawn
// on a grey picture, made black and white at its end and handed to the engine's fax, which stacks
// and queues the pages (print/fax.h).

#include "print/pcx.h"
#include "print/peripherique.h"

#include <QImage>
#include <memory>

namespace print {

std::unique_ptr<Peripherique> creePeripheriqueFax(bool paysage);

// A black-and-white picture as the fax keeps it (1 white, 0 black), and back for showing it.
ImageMono ImageFax(const QImage& image);
QImage ImageAffichable(const ImageMono& image);

} // namespace print
