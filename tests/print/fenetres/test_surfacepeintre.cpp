// Texts on a painted page: one wider than its control is cut at the control's edges, one that
// fits is drawn whole, with or without a clip of its own.

#include "print/fenetres/surfacepeintre.h"

#include <QImage>
#include <gtest/gtest.h>

namespace print::test {
namespace {

    // The columns holding a dark pixel.
    QList<int> colonnesEncrees(const QImage& image)
    {
        QList<int> colonnes;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    colonnes << x;
                    break;
                }
        return colonnes;
    }

    QImage page(const QString& texte, const QRect& controle, int alignement)
    {
        QImage image(400, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter peintre(&image);
        SurfacePeintre s(peintre, image);
        DescriptionFonte f;
        f.nom = QStringLiteral("Liberation Sans");
        f.hauteur = -20;
        f.graisse = 400;
        s.selectionne(f);
        const int x = alignement == 2 ? controle.right() + 1 : controle.left();
        s.dessine(x, controle.top(), texte, alignement, controle);
        return image;
    }

    TEST(SurfacePeintreTest, UnTexteTropLargeEstCoupeAuxBordsDeSonControle)
    {
        struct Cas {
            const char* nom;
            int alignement;
        };
        for (const Cas& c : { Cas { "à gauche", 0 }, Cas { "à droite", 2 } }) {
            SCOPED_TRACE(c.nom);
            const QRect controle(100, 10, 60, 30);
            const QList<int> encre = colonnesEncrees(page(QStringLiteral("WWWWWWWWWWWWWWWW"), controle, c.alignement));
            ASSERT_FALSE(encre.isEmpty());
            EXPECT_GE(encre.first(), controle.left());
            EXPECT_LE(encre.last(), controle.right());
        }
    }

    TEST(SurfacePeintreTest, UnTexteQuiTientEstDessineEntier)
    {
        const QRect large(100, 10, 200, 30);
        const QImage libre = page(QStringLiteral("Banque 512"), large, 0);
        const QList<int> encre = colonnesEncrees(libre);
        ASSERT_FALSE(encre.isEmpty());
        EXPECT_GE(encre.first(), large.left());
        EXPECT_LT(encre.last(), large.left() + 200);
        // A control shorter than the capitals: cut at its foot, the text still runs whole across.
        const QList<int> serre = colonnesEncrees(page(QStringLiteral("Banque 512"), QRect(100, 10, 200, 12), 0));
        ASSERT_FALSE(serre.isEmpty());
        EXPECT_NEAR(serre.first(), encre.first(), 1);
        EXPECT_NEAR(serre.last(), encre.last(), 1);
    }

} // namespace
} // namespace print::test
