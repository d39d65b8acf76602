#pragma once
// The look of a wizard as its window keeps it drawn: the black rule under the header, the
// buttons' area below the pages in the button face with its black and grey rules, and the
// gradients of its panels (a colour at the top that is not the one at the bottom).

#include "platform/forms/controle.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/surface.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>
#include <initializer_list>

namespace vztest {

// The colour drawn at a place given in twips, without its alpha.
inline QRgb couleurDessinee(const QImage& image, double x, double y)
{
    return image.pixel(
               std::clamp(int(x / 15), 0, image.width() - 1), std::clamp(int(y / 15), 0, image.height() - 1))
        & 0xFFFFFF;
}

inline void verifieDecorAssistant(
    forms::Form& fenetre, const forms::Control& page, std::initializer_list<forms::PictureBox*> degrades)
{
    const QImage& image = fenetre.Dessin().image();
    ASSERT_FALSE(image.isNull()) << "nothing drawn on the window";
    const QRgb noir = 0x000000;
    const QRgb face = forms::couleurQt(forms::couleurs::vbButtonFace).rgb() & 0xFFFFFF;
    const double x = fenetre.ScaleWidth() / 2;
    EXPECT_EQ(couleurDessinee(image, x, page.Top() - 45), noir) << "the rule under the header";
    const double bas = page.Top() + page.Height() + 60;
    EXPECT_EQ(couleurDessinee(image, x, bas), noir) << "the rule over the buttons";
    EXPECT_EQ(couleurDessinee(image, x, bas + 15), 0xA0A0A0u) << "the grey rule over the buttons";
    EXPECT_EQ(couleurDessinee(image, 30, fenetre.ScaleHeight() - 30), face) << "the buttons' area";
    for (forms::PictureBox* p : degrades) {
        const QImage& fond = p->Dessin().image();
        ASSERT_FALSE(fond.isNull()) << p->Name().toStdString() << " has no gradient";
        // A gradient passes through several colours down the middle of the panel.
        QSet<QRgb> couleurs;
        for (int y = 0; y < fond.height(); ++y)
            couleurs.insert(fond.pixel(fond.width() / 2, y) & 0xFFFFFF);
        EXPECT_GE(couleurs.size(), 4) << p->Name().toStdString() << " has no gradient";
    }
}

} // namespace vztest
