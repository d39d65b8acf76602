#pragma once
// The small limits the fuzz targets run trigger scripts under (a vbscript::LimitesScript): a text
// that loops or recurses ends in a few milliseconds.

namespace fuzz {

template <class Limites> void limitesReduites(Limites& l)
{
    l.pasMax = 20000;
    l.dureeMaxMs = 2000;
    l.profondeurMax = 64;
    l.chaineMax = 1 << 16;
    l.elementsTableauMax = 10000;
    l.elementsTotalMax = 40000;
}

} // namespace fuzz
