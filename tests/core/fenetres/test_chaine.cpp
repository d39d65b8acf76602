// The window chain: a child disables its caller until it closes, a window in use cannot be
// opened twice, and the chain gives back focus, colours, arrow mode and list windows.

#include "tests/core/fenetres/test_chaine_fenetres.h"

#include "platform/forms/clavier.h"

#include "tests/support/noms.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

using namespace chainetest;
using core::etatChaine;
using core::FermeFenetre;
using core::OuvreFenetre;

namespace {

constexpr long Gris = 0xC0C0C0;

class Chaine : public AvecChaine
{
};

TEST_F(Chaine, UnEnfantDesactiveSonAppelantJusquASaFermeture)
{
    core::installeServicesChaine(&espion);
    FrmTest& appelant = montre(QStringLiteral("FrmPiece"));
    qorctl::GestFleches(0);
    FrmTest& enfant = nouvelle(QStringLiteral("FrmCompte"));

    ASSERT_TRUE(OuvreFenetre(&appelant, enfant, &appelant.Champ));
    forms::DoEvents();
    EXPECT_TRUE(enfant.Visible());
    EXPECT_FALSE(appelant.Enabled());
    EXPECT_EQ(appelant.Bouton(0).ForeColor(), Gris);
    EXPECT_TRUE(core::EstDansChaine(enfant));
    EXPECT_FALSE(core::EstDansChaine(appelant));
    EXPECT_TRUE(core::ChaineOccupee());
    EXPECT_EQ(qorctl::modeFleches(), -1);
    EXPECT_EQ(etatChaine().chaine[0].hWndAppelant, appelant.hWnd());
    EXPECT_EQ(etatChaine().chaine[0].hWndFille, enfant.hWnd());

    forms::Unload(enfant);
    forms::DoEvents();
    EXPECT_TRUE(appelant.Enabled());
    EXPECT_EQ(appelant.Bouton(0).ForeColor(), 0);
    EXPECT_FALSE(core::ChaineOccupee());
    EXPECT_EQ(qorctl::modeFleches(), 0);
    EXPECT_EQ(forms::Screen::ActiveControl(), &appelant.Champ);
    EXPECT_EQ(espion.appels,
        (QStringList { QStringLiteral("InfoBulle"), QStringLiteral("MajMenus FrmCompte ouverture"),
            QStringLiteral("MajMenus FrmCompte fermeture") }));
}

TEST_F(Chaine, UneFenetreChargeeEstOuverteSansEtreChargeeParLaQuestion)
{
    core::installeServicesChaine(&espion);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmPeriode")));
    FrmTest& f = nouvelle(QStringLiteral("FrmPeriode"));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmperiode"))) << "created, not loaded";
    EXPECT_FALSE(f.Loaded());
    f.Show();
    EXPECT_TRUE(core::FenetreOuverte(QStringLiteral("frmperiode")));
    forms::Unload(f);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmPeriode")));
    core::RazSurvolIcones();
    EXPECT_EQ(espion.appels.last(), QStringLiteral("RazSurvol"));
}

TEST_F(Chaine, UnEnfantDeLaFenetrePrincipaleNePrendAucuneEntree)
{
    FrmMenu& menu = forms::Instance<FrmMenu>();
    menu.Show();
    FrmTest& enfant = nouvelle(QStringLiteral("FrmPlanCp"));
    ASSERT_TRUE(OuvreFenetre(&menu, enfant));
    EXPECT_TRUE(enfant.Visible());
    EXPECT_TRUE(menu.Enabled());
    EXPECT_FALSE(core::ChaineOccupee());
}

TEST_F(Chaine, UneFenetreQuiADejaUnEnfantEstRefuseeDepuisUneAutreFenetre)
{
    FrmTest& a = montre(QStringLiteral("FrmA"), QStringLiteral("Saisie des pièces"));
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    FrmTest& c = montre(QStringLiteral("FrmC"));
    ASSERT_TRUE(OuvreFenetre(&a, b));
    pilote->messages().reponds(1);

    EXPECT_FALSE(OuvreFenetre(&c, a));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("La fenêtre Saisie des pièces est déjà en cours d'utilisation"));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès refusé"));
    EXPECT_TRUE(c.Enabled());
    EXPECT_TRUE(b.Visible());
}

TEST_F(Chaine, DepuisLaFenetrePrincipaleLaChaineEstRameneeEtSaFenetreLaPlusProfondeActivee)
{
    FrmMenu& menu = forms::Instance<FrmMenu>();
    menu.Show();
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    FrmTest& c = nouvelle(QStringLiteral("FrmC"));
    ASSERT_TRUE(OuvreFenetre(&a, b));
    ASSERT_TRUE(OuvreFenetre(&b, c));
    b.Visible(false);
    const long handleA = a.hWnd();

    EXPECT_TRUE(OuvreFenetre(&menu, a));
    forms::DoEvents();
    EXPECT_EQ(a.hWnd(), handleA);
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(forms::Screen::ActiveForm(), &c);
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

struct CasReouverture
{
    int mode;
    bool recharge;
};

void PrintTo(const CasReouverture& c, std::ostream* os)
{
    vztest::imprime(os, c.mode, c.recharge);
}
class Reouverture : public AvecChaine, public ::testing::WithParamInterface<CasReouverture>
{
};

TEST_P(Reouverture, UneFenetreAfficheeSansEnfantEstRechargeeSaufAvecLeBit4)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& b = montre(QStringLiteral("FrmB"));
    b.Champ.Text(QStringLiteral("saisi"));
    const long avant = b.hWnd();
    ASSERT_TRUE(OuvreFenetre(&a, b, nullptr, GetParam().mode));
    EXPECT_EQ(b.hWnd() != avant, GetParam().recharge);
    EXPECT_EQ(b.Champ.Text().isEmpty(), GetParam().recharge);
    EXPECT_TRUE(b.Visible());
}
INSTANTIATE_TEST_SUITE_P(Modes, Reouverture,
    ::testing::Values(CasReouverture { 0, true }, CasReouverture { core::ModeLaisseAffichee, false }),
    vztest::NomLisible());

TEST_F(Chaine, LaCentUniemeEntreeEstLaDerniere)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    auto& etat = etatChaine();
    // Entries 0 to 99 held by other windows: the 101st entry is still free.
    for (int i = 0; i < core::TailleChaine - 1; ++i)
        etat.chaine[i] = { 100000 + i, 200000 + i, 0, nullptr };
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    ASSERT_TRUE(OuvreFenetre(&a, b));
    EXPECT_EQ(etat.chaine[100].hWndFille, b.hWnd());

    FrmTest& c = nouvelle(QStringLiteral("FrmC"));
    pilote->messages().reponds(1);
    EXPECT_FALSE(OuvreFenetre(&b, c));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(
        pilote->messages().boites().at(0).texte, QStringLiteral("Nombre maximum de fenêtres atteint..."));
    EXPECT_EQ(pilote->messages().boites().at(0).bips, 1);
    EXPECT_FALSE(c.Visible());
    EXPECT_TRUE(b.Enabled());
}

TEST_F(Chaine, UneFenetreQuiSeDechargeAuChargementRendLeFocusAuControle)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    b.dechargeAuChargement = true;
    EXPECT_FALSE(OuvreFenetre(&a, b, &a.Champ));
    forms::DoEvents(); // frees the unloaded window: only its name is asked after this
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmB")), nullptr);
    EXPECT_FALSE(core::ChaineOccupee());
    EXPECT_TRUE(a.Enabled());
    EXPECT_EQ(forms::Screen::ActiveControl(), &a.Champ);
}

TEST_F(Chaine, FermerLAppelantFermeDAbordSonEnfant)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    FrmTest& c = nouvelle(QStringLiteral("FrmC"));
    ASSERT_TRUE(OuvreFenetre(&a, b));
    ASSERT_TRUE(OuvreFenetre(&b, c));
    forms::Unload(a);
    EXPECT_FALSE(c.Loaded());
    EXPECT_FALSE(b.Loaded());
    EXPECT_FALSE(core::ChaineOccupee());
}

TEST_F(Chaine, UnAppelantDisparuLibereQuandMemeLEntree)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    ASSERT_TRUE(OuvreFenetre(&a, b));
    // The caller goes without the chain's knowledge (its unload does not call FermeFenetre).
    auto& etat = etatChaine();
    etat.chaine[0].hWndAppelant = 987654;
    etat.appelants[0] = nullptr;
    forms::Unload(b);
    EXPECT_FALSE(core::ChaineOccupee());
}

TEST_F(Chaine, LaFenetreListeDeLAppelantEstDesactiveePuisRendue)
{
    core::installeServicesChaine(&espion);
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& liste = montre(QStringLiteral("frmQORListe"));
    espion.liste = &liste;
    espion.proprietaire = &a;
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    ASSERT_TRUE(OuvreFenetre(&a, b));
    EXPECT_FALSE(liste.Enabled());
    EXPECT_EQ(liste.Bouton(1).ForeColor(), Gris);
    EXPECT_EQ(etatChaine().chaine[0].listeAppelant, &liste);
    forms::Unload(b);
    EXPECT_TRUE(liste.Enabled());
    EXPECT_EQ(liste.Bouton(1).ForeColor(), 0);
}

TEST_F(Chaine, UnEnfantModalLaisseLAppelantGrisPendantSonAffichage)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    FrmTest& b = nouvelle(QStringLiteral("FrmB"));
    long couleurPendant = -1;
    bool chaineePendant = false;
    pilote->pendantModal([&](forms::Form& f) {
        couleurPendant = a.Bouton(0).ForeColor();
        chaineePendant = core::EstDansChaine(f);
        pilote->touche(forms::vbKeyEscape);
    });
    b.legendes = { QStringLiteral("&Quitter;Echap") };
    b.quitterDecharge = true;
    ASSERT_TRUE(OuvreFenetre(&a, b, nullptr, core::ModeModal));
    EXPECT_EQ(couleurPendant, Gris);
    EXPECT_TRUE(chaineePendant);
    EXPECT_FALSE(b.Loaded());
    EXPECT_EQ(a.Bouton(0).ForeColor(), 0);
    EXPECT_FALSE(core::ChaineOccupee());
    EXPECT_EQ(pilote->modalesBloquees(), 0);
}

struct CasMenu
{
    const char* nom;
    bool minimisee;
    const char* autre; // another visible window, or null
    const char* tag;
    bool ouvreMenu;
};
class RetourMenu : public AvecChaine, public ::testing::WithParamInterface<CasMenu>
{
};

TEST_P(RetourMenu, LaDerniereFenetreFermeeRameneLeMenu)
{
    const CasMenu& cas = GetParam();
    core::installeServicesChaine(&espion);
    FrmMenu& menu = forms::Instance<FrmMenu>();
    menu.Show();
    if (cas.autre) {
        FrmTest& autre = montre(QString::fromUtf8(cas.autre));
        autre.Tag(QString::fromUtf8(cas.tag));
    }
    FrmTest& a = nouvelle(QStringLiteral("FrmA"));
    ASSERT_TRUE(OuvreFenetre(&menu, a));
    if (cas.minimisee) menu.WindowState(forms::vbMinimized);
    espion.appels.clear();
    forms::Unload(a);
    EXPECT_EQ(espion.appels.contains(QStringLiteral("OuvreMenu")), cas.ouvreMenu);
}
INSTANTIATE_TEST_SUITE_P(Cas, RetourMenu,
    ::testing::Values(CasMenu { "seule", false, nullptr, "", true },
        CasMenu { "minimisee", true, nullptr, "", false }, CasMenu { "autre", false, "FrmAutre", "", false },
        CasMenu { "infobulle", false, "InfoBull", "", true },
        CasMenu { "tag", false, "FrmAutre", "NO FOCUS MENU AUTO", true }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Chaine, AttendFermetureFormRevientQuandLaFenetreEstCacheeOuFermee)
{
    FrmTest& a = montre(QStringLiteral("FrmConsMois"));
    QTimer::singleShot(50, [&a] { a.Visible(false); });
    core::AttendFermetureForm(QStringLiteral("FRMCONSMOIS"));
    EXPECT_FALSE(a.Visible());

    FrmTest& b = montre(QStringLiteral("FrmB"));
    QTimer::singleShot(50, [&b] { forms::Unload(b); });
    core::AttendFermeture(b);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("FrmB")), nullptr) << "unloaded, and freed by the run time";
    core::AttendFermetureForm(QStringLiteral("FrmAbsente"));
}

// A caller waiting for a window to close has its turn before whatever follows the close: the
// user's next command, which would otherwise find the option the window ran under still held.
TEST_F(Chaine, LAttenteDUneFermetureFinitAvantCeQuiLaSuit)
{
    struct Attente
    {
        const char* nom;
        std::function<void(FrmTest&)> attend;
    };
    const std::vector<Attente> attentes = {
        { "AttendFermeture", [](FrmTest& f) { core::AttendFermeture(f); } },
        { "AttendFermetureForm", [](FrmTest& f) { core::AttendFermetureForm(f.Name()); } },
        { "AttendFermetureHwnd", [](FrmTest& f) { core::AttendFermetureHwnd(f.hWnd()); } },
        { "AttendFenetre", [](FrmTest& f) { core::AttendFenetre(f.hWnd()); } },
    };
    for (const Attente& a : attentes) {
        for (const bool decharge : { false, true }) {
            FrmTest& f = montre(QStringLiteral("FrmAttendue"));
            bool attenteFinie = false;
            std::optional<bool> suivanteApresLAttente;
            QTimer::singleShot(30, [&] {
                if (decharge)
                    forms::Unload(f);
                else
                    f.Visible(false);
                QTimer::singleShot(0, [&] { suivanteApresLAttente = attenteFinie; });
            });
            a.attend(f);
            attenteFinie = true;
            while (!suivanteApresLAttente)
                forms::DoEvents();
            EXPECT_TRUE(*suivanteApresLAttente) << a.nom << (decharge ? ", déchargée" : ", cachée");
            if (!decharge) forms::Unload(f);
        }
    }
}

TEST_F(Chaine, CentreFenetreSurLEcranSansPositionNegative)
{
    FrmTest& a = montre(QStringLiteral("FrmA"));
    a.Move(0, 0, 3000, 2000);
    core::CentreFenetre(a, true);
    // Positions fall on whole pixels (15 twips).
    EXPECT_NEAR(a.Left(), (forms::Screen::Width() - 3000) / 2, 15);
    EXPECT_NEAR(a.Top(), (forms::Screen::Height() - 2000) / 2, 15);
    a.Move(0, 0, forms::Screen::Width() + 3000, 2000);
    core::CentreFenetre(a, true);
    EXPECT_DOUBLE_EQ(a.Left(), 0);
}

TEST_F(Chaine, CentreSurLaFenetreDeReferenceSansPositionNegative)
{
    FrmTest& reference = montre(QStringLiteral("FrmA"));
    reference.Move(3000, 1500, 9000, 6000);
    FrmTest& b = montre(QStringLiteral("FrmB"));
    b.Move(0, 0, 4000, 2000);
    core::CentreSur(reference, b);
    EXPECT_NEAR(b.Left(), reference.Left() + 2500, 15);
    EXPECT_NEAR(b.Top(), reference.Top() + 2000, 15);
    // Larger than a window at the corner: at the corner too, not before it.
    reference.Move(0, 0, 3000, 2000);
    b.Move(600, 600, 6000, 3000);
    core::CentreSur(reference, b);
    EXPECT_DOUBLE_EQ(b.Left(), 0);
    EXPECT_DOUBLE_EQ(b.Top(), 0);
}

// A person's look at a chained child: the caller greyed and disabled behind it.
TEST_F(Chaine, ImageDUneFenetreEtDeSonEnfant)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    FrmTest& a = montre(QStringLiteral("FrmPiece"), QStringLiteral("Saisie des pièces"));
    a.Move(0, 0, 7800, 4500);
    FrmTest& b = nouvelle(QStringLiteral("FrmCompte"), QStringLiteral("Fiche compte"));
    b.legendes = { QStringLiteral("&Valider;F2"), QStringLiteral("&Quitter;Echap"),
        QStringLiteral("&Supprimer;F9") };
    ASSERT_TRUE(OuvreFenetre(&a, b, &a.Champ));
    b.Move(1800, 1500, 5400, 2400);
    a.Champ.Text(QStringLiteral("411"));
    forms::DoEvents();
    // The driver pictures one window at a time: the child is laid over its caller where it stands.
    QTemporaryDir temp;
    const QString cheminA = temp.filePath(QStringLiteral("a.png"));
    const QString cheminB = temp.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(pilote->capture(a, cheminA));
    ASSERT_TRUE(pilote->capture(b, cheminB));
    const QImage imageA(cheminA);
    const QImage imageB(cheminB);
    const QPoint decalage(
        static_cast<int>((b.Left() - a.Left()) / 15), static_cast<int>((b.Top() - a.Top()) / 15));
    QImage image(
        imageA.size().expandedTo(imageB.size() + QSize(decalage.x(), decalage.y())), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter peintre(&image);
        peintre.drawImage(QPoint(0, 0), imageA);
        peintre.drawImage(decalage, imageB);
    }
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + QStringLiteral("/chaine-fenetre-enfant.png")));
}

} // namespace
