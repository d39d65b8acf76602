/*
 * Shows the product picture in two windows, one while the program starts and one on request with
 * the version and legal texts. The splash is displayed without taking the activation, then a
 * half-second timer asks FinSplash whether it may go and unloads it. The about window is filled
 * completely before it is opened through the window chain, and leaves that chain when it unloads.
 * Both take their picture from the resource package and keep their built-in layout when there is
 * none. Sizes are in twips, so pixel sizes are multiplied by Tpp.
 */
#include "shell/fenetres/apropos.h"

#include "core/environnement.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/commandes.h"
#include "shell/fenetres/ressource.h"
#include "session/ressource.h"

namespace shell {

namespace {

    // A null pixmap stands for no picture, and both callers test for it before resizing anything.
    QPixmap imageProduit()
    {
        const QString nom = session::LitCleRessource(CleImageSplash);
        return nom.isEmpty() ? QPixmap() : ImageRessource(nom);
    }

    // 1440 twips to the inch over 96 pixels to the inch gives 15.
    constexpr int Tpp = 15; // twips per pixel

} // namespace

// ---------------------------------------------------------------------------------------------
// Splash window

frmSplashScreen::frmSplashScreen()
    : Form(QStringLiteral("frmSplashScreen"))
{
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmSplashScreen::Construit()
{
    BorderStyle(forms::vbBSNone);
    // Size used when there is no picture. The picture box leaves one pixel free on each side: 6000
    // - 2 * 15 = 5970 twips wide.
    Move(0, 0, 6000, 4000);
    PicQor.BorderStyle(0);
    PicQor.Move(Tpp, Tpp, 6000 - 2 * Tpp, 4000 - 2 * Tpp);
    Timer1.Interval(500);
}

void frmSplashScreen::Form_Load()
{
    core::CentreFenetre(*this, true);
    if (!session::InitRessource()) {
        // The package layer has said why: the program cannot start without its package.
        core::QuitteApplication();
        return;
    }
    const QPixmap image = imageProduit();
    if (!image.isNull()) {
        PicQor.Picture(image);
        PicQor.Move(Tpp, Tpp, image.width() * Tpp, image.height() * Tpp);
        // The window is the picture plus the one-pixel margin on both sides: a picture 400 pixels
        // wide takes 6000 twips and the window 6030. Left and top are unchanged by this resize, so
        // the window has to be centred again afterwards.
        Move(Left(), Top(), (image.width() + 2) * Tpp, (image.height() + 2) * Tpp);
    }
    core::CentreFenetre(*this, true);
    // Taken at the end of loading, so the time spent reading the picture does not count towards
    // the display time.
    m_chargement = vb::Timer();
}

void frmSplashScreen::ActiveSplash()
{
    // Above the main window until its timer closes it, which keeps the activation.
    SansActivation();
    Show();
    // Lets the window paint itself now, since the start-up work that follows may keep the thread
    // from handling events.
    forms::DoEvents();
    PremierPlan();
    forms::Screen::MousePointer(forms::vbHourglass);
}

void frmSplashScreen::FinSplashScreen()
{
    if (Loaded()) forms::Unload(*this);
}

void frmSplashScreen::Timer1_Timer()
{
    double ecoule = vb::Timer() - m_chargement;
    // vb::Timer counts seconds since midnight and restarts at 0. Loaded at 86399.5 and checked at
    // 1.0, the difference is -86398.5, and adding 86400 gives the true 1.5 seconds, passed on as
    // 1500 ms.
    if (ecoule < 0) ecoule += 86400; // past midnight
    const forms::Form* principale = core::FenetrePrincipale();
    // The splash itself is passed to AucuneFenetreOuverte so that it can be told apart from the
    // other windows. The main window may not exist yet, hence the null test before Visible.
    if (FinSplash(!core::AucuneFenetreOuverte(this), static_cast<qint64>(ecoule * 1000),
            principale && principale->Visible()))
        FinSplashScreen();
}

void ActiveSplash()
{
    forms::Instance<frmSplashScreen>().ActiveSplash();
}

// ---------------------------------------------------------------------------------------------
// About window

frmAbout::frmAbout()
    : Form(QStringLiteral("frmAbout"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmAbout::Construit()
{
    Caption(QStringLiteral("A propos..."));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 6900);
    LabelTitre.Move(240, 120, 6000, 360);
    LabelTitre.FontSize(12);
    LabelTitre.FontBold(true);
    LabelTitre.Alignment(2);
    panVersion.BevelOuter(1);
    panVersion.Move(240, 540, 6000, 600);
    // The label is placed in its panel first, because the position that follows is relative to the
    // panel: 60 + 5880 leaves 60 twips on the right of its 6000.
    LabelVersion.Container(panVersion);
    LabelVersion.Move(60, 45, 5880, 510);
    LabelVersion.Alignment(2);
    LabelVersion.WordWrap(true);
    ImageProduit.Move(240, 1260, 6000, 2700);
    ImageProduit.Stretch(true);
    LabelCopyright.Move(240, 4080, 6000, 480);
    LabelCopyright.Alignment(2);
    LabelCopyright.WordWrap(true);
    LabelTexteLoi.Move(240, 4620, 6000, 1020);
    LabelTexteLoi.WordWrap(true);
    LabelTexteLoi.FontSize(7);
    PanBottom.Align(2);
    PanBottom.BevelOuter(0);
    PanBottom.Height(720);
    Separateur.Container(PanBottom);
    Separateur.Shape(0);
    Separateur.BorderColor(0x808080);
    Separateur.Move(120, 30, 6240, Tpp);
    qorctl::StdBout& b = Bouton.cree(0);
    b.Container(PanBottom);
    b.Caption(QStringLiteral("&Fermer;F2"));
    b.Move(2550, 150, 1400, 420);
}

// Loading comes first so that the controls are built before they are filled, and opening comes
// last so that the window appears complete. Application is set before LitInfoLogiciel receives the
// structure.
void frmAbout::ActiveAbout(forms::Form* appelant, const QString& ANomApplic)
{
    forms::Load(*this);
    m_info = {};
    m_info.Application = ANomApplic;
    LitInfoLogiciel(m_info);
    LabelTitre.Caption(m_info.Application);
    LabelVersion.Caption(m_info.VersionAff);
    LabelCopyright.Caption(m_info.Copyright);
    LabelTexteLoi.Caption(m_info.TexteDeLoi);
    const QPixmap image = imageProduit();
    if (!image.isNull()) {
        // The picture keeps its proportions within its place.
        const double echelle = std::min(1.0,
            std::min(ImageProduit.Width() / (image.width() * double(Tpp)),
                ImageProduit.Height() / (image.height() * double(Tpp))));
        const int largeur = int(image.width() * Tpp * echelle);
        const int hauteur = int(image.height() * Tpp * echelle);
        ImageProduit.Move(240 + (6000 - largeur) / 2, ImageProduit.Top(), largeur, hauteur);
        ImageProduit.Picture(image);
    }
    core::CentreFenetre(*this);
    core::OuvreFenetre(appelant, *this);
}

void frmAbout::Bouton_Click(int Index)
{
    (void)Index;
    forms::Unload(*this);
}

void frmAbout::Form_KeyDown(int& KeyCode, int Shift)
{
    // Escape closes the window as F2 does.
    if (KeyCode == forms::vbKeyEscape) KeyCode = forms::vbKeyF2;
    core::GereTouches(*this, KeyCode, Shift);
}

void frmAbout::Form_KeyPress(int& KeyAscii)
{
    // The key press that follows the key down is cancelled too, so that the Escape character does
    // not reach the control holding the focus.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmAbout::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // An error while leaving the window chain must not stop the window from closing.
    try {
        core::FermeFenetre(*this);
    } catch (const vb::Erreur&) {
    }
}

void enregistreFenetresAPropos()
{
    session::EnregistreOuvreur(QStringLiteral("frmAbout"), [](const QVariantList&) {
        try {
            // A new window is made for each opening. The catch takes every exception, so that a
            // failure is reported here and does not travel up into the menu.
            forms::Nouvelle<frmAbout>().ActiveAbout(forms::Screen::ActiveForm(), core::programme().TitreApplication);
        } catch (...) {
            core::GereErreur(QStringLiteral("A propos... (FL)"));
        }
    });
}

} // namespace shell
