// The page viewer: the pages of a captured fax read back as drawn, one at a time; the paths it
// leaves empty and the pictures it refuses to read.

#include "fax/fenetres/frmpic.h"
#include "platform/forms/clavier.h"
#include "print/fax.h"
#include "tests/fax/fenetres/support_fenetres.h"

#include <QFile>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Checks the page viewer by drawing a two-page fax in memory, writing it as a PCX file and
// comparing what the viewer shows with the drawing. The two pages carry different shapes, so a
// page shown in place of the other is noticed. One test reaches the viewer from the manager's
// error list, the other gives it paths directly, good and bad.
class Visionneuse : public FenetresFax
{
protected:
    // Two pages, a black band across the first one's top and a square on the second.
    print::ImageMono pagesDessinees()
    {
        // One tall image: the second page starts at row FaxHauteurA4, right under the first.
        print::ImageMono image = print::ImageMono::blanche(print::FaxLargeurA4, 2 * print::FaxHauteurA4);
        for (int y = 100; y < 140; ++y)
            for (int x = 50; x < 1500; ++x) image.fixeNoir(x, y);
        for (int y = print::FaxHauteurA4 + 300; y < print::FaxHauteurA4 + 500; ++y)
            for (int x = 300; x < 500; ++x) image.fixeNoir(x, y);
        return image;
    }
    // Returns nothing because gtest's ASSERT can only be used in a void function.
    void ecrit(const QString& relatif, const QByteArray& octets)
    {
        QFile f(donnees(relatif));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // Cuts page n out of the tall image. Rows follow one another, each taking octetsParLigne
    // bytes, so a page is one unbroken run of bytes: page 1 starts after FaxHauteurA4 rows. The
    // width is unchanged, so the copied header fields stay right.
    print::ImageMono page(const print::ImageMono& image, int n)
    {
        print::ImageMono p = image;
        p.hauteur = print::FaxHauteurA4;
        p.bits = image.bits.mid(qsizetype(n) * print::FaxHauteurA4 * image.octetsParLigne,
            qsizetype(print::FaxHauteurA4) * image.octetsParLigne);
        return p;
    }
};

TEST_F(Visionneuse, VoirUnFaxEnErreurMontreSesPagesUneAUne)
{
    const print::ImageMono dessin = pagesDessinees();
    // Written before the view is asked for, since the viewer reads the pages from the file.
    ecrit(QStringLiteral("FIC/T1.PCX"), print::EcritPcx(dessin));
    enErreur(QStringLiteral("0102030405"));
    frmFax& g = gestionnaire();
    g.Onglet.Tab(frmFax::OngletErreurs);
    g.ListErreur.ListIndex(0);
    pilote->clique(g.BtErreur(1));
    frmPic* v = nullptr;
    // The manager creates the viewer itself, so it is found among the open windows by its type.
    for (forms::Form* f : forms::Forms())
        if (auto* p = dynamic_cast<frmPic*>(f)) v = p;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->pages(), 2);
    EXPECT_TRUE(v->PicImage.Visible());
    EXPECT_EQ(v->pageMontree(), page(dessin, 0));
    image(*v, QStringLiteral("visionneuse.png"));
    // The manager has its own use for Page Down, changing tabs, so the viewer must have the focus
    // first.
    v->SetFocus();
    pilote->touche(forms::vbKeyPageDown);
    EXPECT_EQ(v->page(), 1);
    EXPECT_EQ(v->pageMontree(), page(dessin, 1));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(Visionneuse, UnCheminQuiNEstPasUneImageDeFaxLaisseLaVisionneuseVide)
{
    const print::ImageMono dessin = pagesDessinees();
    ecrit(QStringLiteral("FIC/T1.pcx"), print::EcritPcx(dessin));
    ecrit(QStringLiteral("Dehors.PCX"), print::EcritPcx(dessin));
    ecrit(QStringLiteral("FIC/Abime.PCX"), QByteArray("pas une image"));
    const QString rep = core::programme().RepDonnees;
    // The extension may be in small letters. Another extension or a blank path leaves the viewer
    // empty without a word. A picture outside FIC is refused with a message, even when the path
    // starts in FIC and climbs out with two dots, and so is a file whose content is not a picture.
    const struct
    {
        QString chemin;
        bool montree;
        bool message;
    } cas[] = {
        { rep + QStringLiteral("FIC\\T1.pcx"), true, false },
        { rep + QStringLiteral("FIC\\T1.bmp"), false, false },
        { QStringLiteral("  "), false, false },
        { rep + QStringLiteral("Dehors.PCX"), false, true },
        { rep + QStringLiteral("FIC\\..\\Dehors.PCX"), false, true },
        { rep + QStringLiteral("FIC\\Abime.PCX"), false, true },
    };
    for (const auto& c : cas) {
        ecran.vide();
        // A new viewer each time, so a page shown by an earlier case cannot be taken for this
        // one's.
        frmPic& v = forms::Nouvelle<frmPic>();
        forms::Load(v);
        v.Show();
        v.AffPicture(c.chemin);
        EXPECT_EQ(!v.pageMontree().estVide(), c.montree) << c.chemin.toStdString();
        EXPECT_EQ(ecran.boites().size(), c.message ? 1 : 0) << c.chemin.toStdString();
        // Unloads only a viewer that is still open, whatever AffPicture did with it.
        if (v.Loaded()) forms::Unload(v);
    }
}

} // namespace
} // namespace fax::test
