// Screen, window and system services: the company folders of the data folder, the free-space
// warning, folder paths, temporary files, WIN.INI, placing controls and scrolled bands.

#include "core/ecran.h"

#include "core/etat.h"
#include "core/ini.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/forms/surface.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "platform/win/profil.h"

#include "tests/support/noms.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FrmPlace : public forms::Form
{
public:
    FrmPlace()
        : Form(QStringLiteral("FrmPlace"))
    {
    }
    forms::CommandButton Bouton { this, QStringLiteral("Bouton") };
    forms::Frame Cadre { this, QStringLiteral("Cadre") };
    forms::CommandButton Dedans { this, QStringLiteral("Dedans") };
    forms::Label Texte { this, QStringLiteral("Texte") };
    forms::ListBox Liste { this, QStringLiteral("Liste") };

protected:
    void Construit() override
    {
        BorderStyle(forms::vbSizable);
        Move(0, 0, 9000, 6000);
        AutoRedraw(true);
        Bouton.Move(1500, 1500, 1500, 450);
        Cadre.Move(300, 300, 4500, 3000);
        Dedans.Container(Cadre);
        Dedans.Move(150, 300, 900, 300);
        Texte.Move(300, 4000, 1200, 255);
        Liste.Move(4500, 300, 3000, 2000);
    }
};

class Ecran : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        core::reinitialiseEtat();
        core::programme().RepDonnees = QStringLiteral("C:\\VUREZO\\");
        core::programme().LgCodeDossier = 8;
        QDir().mkpath(linux(QStringLiteral("C:\\VUREZO")));
    }
    void TearDown() override
    {
        core::installeChargeurDeclencheurs(nullptr);
        core::reinitialiseEtat();
        win::definitRacineMachine(QString());
    }
    static QString linux(const QString& windows) { return win::cheminLinux(windows); }
    // A folder of the data folder with a marker file whose first line is the company name.
    void societe(const QString& dossier, const QString& marqueur, const QString& nom)
    {
        const QString d = linux(QStringLiteral("C:\\VUREZO\\") + dossier);
        QDir().mkpath(d);
        if (marqueur.isEmpty()) return;
        QFile f(d + u'/' + marqueur);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(codepage::toCp1252(nom + QStringLiteral("\r\nautre ligne\r\n")));
    }
    FrmPlace& fenetre()
    {
        FrmPlace& f = forms::Instance<FrmPlace>();
        f.Show();
        return f;
    }
    QTemporaryDir temp;
    forms::Pilote pilote;
};

TEST_F(Ecran, LesDossiersDeSocietesAvecLeurRaisonSociale)
{
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Société Abcd"));
    societe(QStringLiteral("ZED"), QStringLiteral("STE.DAT"), QStringLiteral("Zed SA"));
    societe(QStringLiteral("A.B"), QStringLiteral("Ste.Dat"), QStringLiteral("Point"));
    societe(QStringLiteral("ABCDEFGHI"), QStringLiteral("Ste.Dat"), QStringLiteral("Neuf lettres"));
    societe(QStringLiteral("VIDE"), QStringLiteral("Ste.Dat"), QString());
    societe(QStringLiteral("SANS"), QString(), QString());
    QFile fichier(linux(QStringLiteral("C:\\VUREZO\\FICHIER")));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();

    EXPECT_EQ(core::EntreesDossiers(false),
        (QStringList { QStringLiteral("ABCD    \tSociété Abcd"), QStringLiteral("ZED     \tZed SA") }));

    core::dossier().RepDossier = QStringLiteral("C:\\VUREZO\\abcd\\");
    EXPECT_EQ(core::EntreesDossiers(true), QStringList { QStringLiteral("ZED     \tZed SA") });
    EXPECT_EQ(core::EntreesDossiers(false).size(), 2);
}

TEST_F(Ecran, AvecDesCodesADeuxCaracteresSeulsLesDossiersSOC)
{
    core::programme().LgCodeDossier = 2;
    societe(QStringLiteral("SOC01"), QStringLiteral("Ste01.Dat"), QStringLiteral("Première"));
    societe(QStringLiteral("soc02"), QStringLiteral("Ste.Dat"), QStringLiteral("Mauvais marqueur"));
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Hors gamme"));
    EXPECT_EQ(core::EntreesDossiers(false), QStringList { QStringLiteral("01\tPremière") });
}

// Before any entry point has set the length, codes are padded as the eight-character scheme does.
TEST_F(Ecran, SansLongueurDeCodeLesCodesSontCompletesAHuit)
{
    core::programme().LgCodeDossier = 0;
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Société Abcd"));
    EXPECT_EQ(core::EntreesDossiers(false), QStringList { QStringLiteral("ABCD    \tSociété Abcd") });
}

TEST_F(Ecran, LaListeDesDossiersRemplitLaListe)
{
    societe(QStringLiteral("ABCD"), QStringLiteral("Ste.Dat"), QStringLiteral("Société Abcd"));
    FrmPlace& f = fenetre();
    f.Liste.AddItem(QStringLiteral("ancien"));
    core::ListeDossiers(f.Liste, false);
    ASSERT_EQ(f.Liste.ListCount(), 1);
    EXPECT_EQ(f.Liste.List(0), QStringLiteral("ABCD    \tSociété Abcd"));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
}

struct CasPlace
{
    double libres;
    int reponse; // 0: no box expected
    bool resultat;
};

void PrintTo(const CasPlace& c, std::ostream* os)
{
    vztest::imprime(os, c.libres, c.reponse, c.resultat);
}
class PlaceDisque : public Ecran, public ::testing::WithParamInterface<CasPlace>
{
};

TEST_P(PlaceDisque, AvertitSousUnMillionDOctets)
{
    const CasPlace& c = GetParam();
    if (c.reponse) pilote.messages().reponds(c.reponse);
    EXPECT_EQ(core::VerifPlaceDisque(c.libres), c.resultat);
    ASSERT_EQ(pilote.messages().boites().size(), c.reponse ? 1 : 0);
    if (c.reponse) {
        const forms::BoiteMessage& b = pilote.messages().boites().first();
        EXPECT_EQ(b.titre, QStringLiteral("Place Disque"));
        EXPECT_TRUE(b.texte.startsWith(QStringLiteral("Attention ! Votre disque dur arrive à saturation.")));
    }
}

INSTANTIATE_TEST_SUITE_P(Ecran, PlaceDisque,
    ::testing::Values(CasPlace { 999999, 2, true }, CasPlace { 999999, 1, false },
        CasPlace { 1000000, 0, true }, CasPlace { 0, 0, true }),
    vztest::NomLisible());

TEST_F(Ecran, LaPlaceDuDisqueDesDonneesSuffitIci)
{
    EXPECT_TRUE(core::VerifPlaceDisque());
    EXPECT_TRUE(pilote.messages().boites().isEmpty());
}

TEST_F(Ecran, LeCheminSeCreeDeLaRacineAuBout)
{
    core::CreeChemin(QStringLiteral("C:\\VUREZO\\Sauve\\2026\\Janvier"));
    EXPECT_TRUE(QFileInfo(linux(QStringLiteral("C:\\VUREZO\\Sauve\\2026\\Janvier"))).isDir());
    // Everything there already: nothing to do, nothing raised.
    EXPECT_NO_THROW(core::CreeChemin(QStringLiteral("C:\\VUREZO\\Sauve\\2026\\Janvier\\")));
    core::CreeChemin(QStringLiteral("\\\\SERVEUR\\Partage\\Dossier"));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("reseau/SERVEUR"))));
}

TEST_F(Ecran, UnFichierTemporaireVideAuPrefixeCourt)
{
    const QString nom = core::FichierTemp(QStringLiteral("dkimage"));
    ASSERT_FALSE(nom.isEmpty());
    const QFileInfo info(linux(nom));
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.size(), 0);
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("dki"), Qt::CaseInsensitive));
    EXPECT_NE(core::FichierTemp(QStringLiteral("dk")), nom);
}

TEST_F(Ecran, DossiersEtProfilDuSysteme)
{
    EXPECT_EQ(core::RepertoireWindows(), win::GetWindowsDirectory());
    EXPECT_EQ(core::RepertoireSysteme(), win::GetSystemDirectory());
    ASSERT_TRUE(
        win::WriteProfileString(QStringLiteral("Essai"), QStringLiteral("sDecimal"), QStringLiteral(",")));
    ASSERT_TRUE(
        win::WriteProfileString(QStringLiteral("Essai"), QStringLiteral("sList"), QStringLiteral(";")));
    EXPECT_EQ(core::LitWinIni(QStringLiteral("essai"), QStringLiteral("SDECIMAL")), QStringLiteral(","));
    EXPECT_EQ(core::LitWinIni(QStringLiteral("Essai"), QStringLiteral("absente")), QString());
    EXPECT_EQ(core::LitWinIni(QStringLiteral("Essai"), QString()),
        QStringLiteral("sDecimal") + QChar(0) + QStringLiteral("sList") + QChar(0));
}

TEST_F(Ecran, RazCleIniEcritZeroSousLaRegleTxt)
{
    const QString ini = QStringLiteral("C:\\VUREZO\\ESSAI.INI");
    core::EcritProfil(QStringLiteral("Poste : 01"), QStringLiteral("Fax"), QStringLiteral("5"), ini);
    core::RazCleIni(ini, QStringLiteral("Poste : 01"), QStringLiteral("Fax"));
    QString valeur;
    core::LitProfil(QStringLiteral("Poste : 01"), QStringLiteral("Fax"), QString(), valeur, 100, ini);
    EXPECT_EQ(valeur, QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(linux(ini + QStringLiteral(".TXT"))));
}

TEST_F(Ecran, AncreAGaucheEtEnBasGardeLaTaille)
{
    FrmPlace& f = fenetre();
    const double largeur = f.Bouton.Width();
    const double hauteur = f.Bouton.Height();
    core::AncreControle(f.Bouton, 0, -1, -1, 0);
    EXPECT_EQ(f.Bouton.Left(), 0);
    EXPECT_EQ(f.Bouton.Width(), largeur);
    EXPECT_EQ(f.Bouton.Height(), hauteur);
    EXPECT_DOUBLE_EQ(f.Bouton.Top() + hauteur, f.ScaleHeight());
}

TEST_F(Ecran, AncreDesDeuxCotesEtireLeControle)
{
    FrmPlace& f = fenetre();
    core::AncreControle(f.Bouton, 10, 20, 10, -1);
    EXPECT_DOUBLE_EQ(f.Bouton.Left(), 150);
    EXPECT_DOUBLE_EQ(f.Bouton.Top(), 300);
    EXPECT_DOUBLE_EQ(f.Bouton.Width(), f.ScaleWidth() - 300);
    EXPECT_DOUBLE_EQ(f.Bouton.Height(), 450);
    // Inside a frame, the frame's inner area counts.
    core::AncreControle(f.Dedans, -1, -1, 0, -1);
    EXPECT_DOUBLE_EQ(f.Dedans.Left() + f.Dedans.Width(), f.Cadre.zoneClient()->width() * 15.0);
}

TEST_F(Ecran, CentreSurLesAxesChoisis)
{
    FrmPlace& f = fenetre();
    core::CentreControle(f.Bouton, true, false);
    EXPECT_NEAR(f.Bouton.Left(), (f.ScaleWidth() - 1500) / 2, 15);
    EXPECT_DOUBLE_EQ(f.Bouton.Top(), 1500);
    core::CentreControle(f.Bouton, false, false);
    core::CentreControle(f.Bouton, false, true);
    EXPECT_NEAR(f.Bouton.Top(), (f.ScaleHeight() - 450) / 2, 15);
}

TEST_F(Ecran, BordsEtCadreDeLaFenetre)
{
    FrmPlace& f = fenetre();
    EXPECT_EQ(core::HauteurCadre(), 23);
    EXPECT_EQ(core::PixelsEcranY(300), 300);
    const core::Bords b = core::BordsFenetre(f);
    EXPECT_EQ(b.largeur, 2 * 4 + 1);
    EXPECT_EQ(b.hauteur, 19 + 2 * 4 + 1);
}

TEST_F(Ecran, LeLibelleSeTailleASonTexte)
{
    FrmPlace& f = fenetre();
    f.Texte.Caption(QStringLiteral("Un libellé assez long pour tenir sur plusieurs lignes une fois coupé"));
    core::TailleLabel(f.Texte);
    const double uneLigne = f.Texte.Height();
    EXPECT_GT(f.Texte.Width(), 1200);
    core::TailleLabel(f.Texte, 1200);
    EXPECT_DOUBLE_EQ(f.Texte.Width(), 1200);
    EXPECT_TRUE(f.Texte.WordWrap());
    EXPECT_GT(f.Texte.Height(), uneLigne);
}

struct CasDefile
{
    int dx, dy;
    core::RECT decouverte;
};

void PrintTo(const CasDefile& c, std::ostream* os)
{
    vztest::imprime(os, c.dx, c.dy);
}
class Defilement : public Ecran, public ::testing::WithParamInterface<CasDefile>
{
};

TEST_P(Defilement, LaBandeDecouverteResteAPeindre)
{
    FrmPlace& f = fenetre();
    core::DefileZone(f.Dessin(), { 10, 20, 110, 220 }, GetParam().dx, GetParam().dy);
    EXPECT_EQ(core::ZoneDecouverte(), GetParam().decouverte);
}

INSTANTIATE_TEST_SUITE_P(Ecran, Defilement,
    ::testing::Values(CasDefile { 0, 15, { 10, 20, 110, 35 } }, CasDefile { 0, -15, { 10, 205, 110, 220 } },
        CasDefile { 7, 0, { 10, 20, 17, 220 } }, CasDefile { -7, 0, { 103, 20, 110, 220 } }),
    vztest::NomLisible());

TEST_F(Ecran, LesDeclencheursNeSeChargentQueDansUnDossierNormal)
{
    int chargements = 0;
    core::ChargeDeclencheursSiOuvert(); // nothing installed: nothing happens
    core::installeChargeurDeclencheurs([&] { ++chargements; });
    core::dossier().EtatDossier = 1;
    core::ChargeDeclencheursSiOuvert();
    EXPECT_EQ(chargements, 0);
    core::dossier().EtatDossier = 0;
    core::ChargeDeclencheursSiOuvert();
    EXPECT_EQ(chargements, 1);
}

TEST_F(Ecran, LIconeDuProgrammeVientDuFichierQuandIlExiste)
{
    FrmPlace& f = fenetre();
    core::IconeApplication(f, QStringLiteral("C:\\VUREZO\\absente.ico"));
    EXPECT_TRUE(f.Icon().isNull());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(linux(QStringLiteral("C:\\VUREZO\\vurezo.ico")), "ICO"));
    core::IconeApplication(f, QStringLiteral("C:\\VUREZO\\vurezo.ico"));
    ASSERT_FALSE(f.Icon().isNull());
    EXPECT_EQ(f.Icon().pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::darkBlue));
}

TEST_F(Ecran, LApplicationActiveEstCelleDeSesFenetres)
{
    EXPECT_FALSE(core::ApplicationActive());
    FrmPlace& f = fenetre();
    if (!pilote.attend([&] { return forms::Screen::ActiveForm() == &f; }))
        GTEST_SKIP() << "la plate-forme n'active pas la fenêtre";
    EXPECT_TRUE(core::ApplicationActive());
}

} // namespace
