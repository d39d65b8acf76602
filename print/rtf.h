#pragma once
// Rich text laid out on an output, as the print engine and the memo windows need it: from a
// character position of the document (its plain-text positions, platform/rtf/rtf.h), lines are
// laid into a rectangle, word by word, in the fonts and colours of the runs, until the next line
// does not fit; the answer is the position after the last character laid and the bottom reached.
// The same call measures (nothing drawn) or draws, so that what was measured is what prints.
//
//     const MiseEnPageRTF m = FormatRTF(document, debut, rectangle, surface, 600, ModeRTF::Mesure);
//     if (m.suivant >= document.longueur()) ... the rest fits ...

#include "platform/rtf/rtf.h"
#include "print/texte.h"

#include <QRect>

namespace print {

class SurfaceBloc;

enum class ModeRTF { Mesure, Dessin };

struct MiseEnPageRTF
{
    int suivant = 0; // the position after the last character laid (the start of the next slice)
    int bas = 0; // the bottom of the last line laid; the rectangle's top when none was
    int lignes = 0;
};

// Lays the document out from `debut` into the rectangle (units of the surface, whose vertical
// resolution is pointsParPouce). A line that does not fit in the rectangle's height is not
// laid, unless it is the first and auMoinsUneLigne: then it is laid (and drawn clipped to the
// rectangle), so that a slice always progresses. Draw mode needs a SurfaceBloc for colours.
MiseEnPageRTF FormatRTF(const rtf::Document& document, int debut, const QRect& rectangle, SurfaceTexte& surface,
    double pointsParPouce, ModeRTF mode, bool auMoinsUneLigne = false);

// The font of a run on a device of that resolution.
DescriptionFonte FonteRTF(const rtf::Format& format, double pointsParPouce);

} // namespace print
