// The workstation's background: which picture file a call uses, the shared default taken once,
// the pop-up menu's items by what is shown, the aspects and the default picture of a new
// workstation.

#include "shell/fond.h"

#include "tests/session/societe_test.h"
#include "tests/support/noms.h"

#include <QFile>

using namespace shell;
using namespace session;

namespace {

// Tests name a picture by its bare file name and look for it in the data folder, because the path
// returned and the file on disk can disagree and are checked apart.
class Fond : public SocieteTest
{
protected:
    QString fichier(const QString& nom) const { return donnees() + u'/' + nom; }
    bool existe(const QString& nom) const { return QFile::exists(fichier(nom)); }
};

TEST_F(Fond, LeFondCommunSeDonneUneSeuleFoisAuPoste)
{
    ecrit(fichier(QStringLiteral("ImgF.DAT")), "commun");
    // On this first call the workstation has no picture of its own: the call still answers
    // ImgF.DAT while copying it to ImgF010.DAT, so the copy is the answer from the second call on.
    const QString f = FichierImageFond();
    EXPECT_TRUE(f.endsWith(QStringLiteral("ImgF.DAT"))) << "the shared file is the one of this call";
    EXPECT_EQ(contenu(fichier(QStringLiteral("ImgF010.DAT"))), QByteArray("commun"));
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("FondDefautInit")), QStringLiteral("O"));
    EXPECT_TRUE(FichierImageFond().endsWith(QStringLiteral("ImgF010.DAT")));
    // Its own picture deleted, the default does not come back.
    QFile::remove(fichier(QStringLiteral("ImgF010.DAT")));
    // ImgF.DAT is still there, so the "O" in FondDefautInit is what prevents a second copy. The
    // path comes back although no file is behind it, and a caller must expect that.
    EXPECT_TRUE(FichierImageFond().endsWith(QStringLiteral("ImgF010.DAT")));
    EXPECT_FALSE(existe(QStringLiteral("ImgF010.DAT")));
}

TEST_F(Fond, SansFondCommunLaPremiereImageChoisieDevientLeFondCommun)
{
    const QString f = FichierImageFond();
    EXPECT_TRUE(f.endsWith(QStringLiteral("ImgF.DAT")));
    // With nothing to copy the mark stays unwritten, which leaves the single copy available for a
    // shared picture that arrives later.
    EXPECT_TRUE(ini(QStringLiteral("Poste : 01"), QStringLiteral("FondDefautInit")).isEmpty());
    ecrit(fichier(QStringLiteral("ImgF.DAT")), "choisie"); // what the menu's "Image..." copies there
    EXPECT_TRUE(FichierImageFond().endsWith(QStringLiteral("ImgF.DAT")));
    EXPECT_EQ(contenu(fichier(QStringLiteral("ImgF010.DAT"))), QByteArray("choisie"));
}

TEST_F(Fond, LesAspectsEtLaCouleurSEcriventDansLaSectionDuPoste)
{
    EXPECT_EQ(AspectImageFond(), QStringLiteral("O"));
    EXPECT_FALSE(CouleurFond().has_value());
    EXPECT_TRUE(ChoisitAspectFond(QStringLiteral("IMG_STRETCH")));
    // The menu key is stored as one letter: IMG_STRETCH gives "E", and IMG_TILE below reads back
    // as "M".
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("AspectImage")), QStringLiteral("E"));
    EXPECT_TRUE(ImageFondEtiree());
    EXPECT_TRUE(ChoisitAspectFond(QStringLiteral("IMG_TILE")));
    EXPECT_EQ(AspectImageFond(), QStringLiteral("M"));
    EXPECT_FALSE(ImageFondEtiree());
    // COULEUR is a key of the same menu but no aspect, so it is refused with false.
    EXPECT_FALSE(ChoisitAspectFond(QStringLiteral("COULEUR")));
    // Written straight into the section, since the point is a value that the menu would not have
    // stored.
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("AspectImage"), QStringLiteral("Z"));
    EXPECT_EQ(AspectImageFond(), QStringLiteral("O")) << "an unknown aspect is natural size";
    EcritCouleurFond(12632256);
    EXPECT_EQ(CouleurFond(), 12632256L);
}

// Flattens the menu into one line that can be compared whole: "parent/key", then "*" when ticked,
// joined by spaces. An item with an empty key under IMG therefore shows as "IMG/".
QString menu(bool image, const char* aspect)
{
    QStringList t;
    for (const ElementMenuFond& e : MenuFond(image, QString::fromLatin1(aspect)))
        t << (e.parent.isEmpty() ? QString() : e.parent + u'/') + e.cle + (e.coche ? QStringLiteral("*") : QString());
    return t.join(u' ');
}

TEST(MenuDuFond, SesElementsSuiventLImageMontreeEtSonAspect)
{
    EXPECT_EQ(menu(false, "O"), QStringLiteral("COULEUR IMG_LOAD"));
    EXPECT_EQ(menu(true, "O"),
        QStringLiteral("COULEUR IMG IMG/IMG_LOAD IMG/ IMG/IMG_ORGSIZE* IMG/IMG_STRETCH IMG/ IMG/IMG_DELETE"));
    EXPECT_EQ(menu(true, "E"),
        QStringLiteral("COULEUR IMG IMG/IMG_LOAD IMG/ IMG/IMG_ORGSIZE IMG/IMG_STRETCH* IMG/ IMG/IMG_DELETE"));
    // The load command is at index 1 when no picture is shown and at index 2, inside IMG, when one
    // is; its caption changes with it.
    EXPECT_EQ(MenuFond(false, QStringLiteral("O")).at(1).legende, QStringLiteral("Image..."));
    EXPECT_EQ(MenuFond(true, QStringLiteral("O")).at(2).legende, QStringLiteral("Changer d'image..."));
}

TEST_F(Fond, UnNouveauPosteRecoitLImageDuProgramme)
{
    // Workstation "03" owns ImgF030.DAT, as "01" owns ImgF010.DAT. The first call must leave no
    // empty file behind when vurezo.bmp is missing.
    InitImageFond(QStringLiteral("03"), QStringLiteral("vurezo"));
    EXPECT_FALSE(existe(QStringLiteral("ImgF030.DAT"))) << "no picture of the program: nothing";
    ecrit(fichier(QStringLiteral("vurezo.bmp")), "BM");
    InitImageFond(QStringLiteral("03"), QStringLiteral("vurezo"));
    EXPECT_EQ(contenu(fichier(QStringLiteral("ImgF030.DAT"))), QByteArray("BM"));
}

} // namespace
