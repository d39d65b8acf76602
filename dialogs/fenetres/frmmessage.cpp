/*
 * Turns a described box into a modal window and gives back the number of the button that closed
 * it. presente makes a window and calls Prepare, which fills and sizes it, then Affiche, which
 * opens it through the window chain. Clicks, accelerator letters, Escape and Enter lead to
 * cmd_Click, which leaves the button's index in the form's Tag and hides the window; Affiche then
 * reads that Tag. Prepare also marks the default and escape buttons in their own Tags, where the
 * focus and key handlers look for them.
 */
#include "dialogs/fenetres/frmmessage.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/horloge.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace dialogs {

namespace {
    constexpr double kTwipsX = forms::Screen::TwipsPerPixelX;
    constexpr double kTwipsY = forms::Screen::TwipsPerPixelY;
    // Keys typed before the box has been up this long belong to what the user was doing.
    constexpr double kDelaiTouches = 0.4;
    // In twips: a wider text is cut to this width and wrapped.
    constexpr double kLargeurMaxTexte = 6000;
    const QString kAide = QStringLiteral("Aide");

    QString doubleEsperluettes(QString texte)
    {
        return texte.replace(QLatin1Char('&'), QStringLiteral("&&"));
    }

    // The letter after the first ampersand, in upper case: "&ok" gives O. A caption with no
    // ampersand, or with one at its very end, gives a null character.
    QChar lettreAccelerateur(const QString& legende)
    {
        const qsizetype i = legende.indexOf(QLatin1Char('&'));
        return i >= 0 && i + 1 < legende.size() ? legende.at(i + 1).toUpper() : QChar();
    }
} // namespace

QPixmap ImageIcone(int index)
{
    QStyle::StandardPixmap genre;
    switch (index) {
    case 1:
        genre = QStyle::SP_MessageBoxWarning;
        break;
    case 2:
        genre = QStyle::SP_MessageBoxInformation;
        break;
    case 3:
        genre = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        // Index 0 and unknown indexes give an empty pixmap, which is how IndexImageSel(0) clears
        // the icon.
        return {};
    }
    return QApplication::style()->standardIcon(genre).pixmap(32, 32);
}

double LargeurLegende(const QString& legende)
{
    QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police.setBold(true);
    const double texte = QFontMetricsF(police).horizontalAdvance(legende);
    const int barre = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Rounded up to a whole pixel before the conversion to twips: a text of 120.3 pixels with a
    // bar of 30 gives 240.3, so 241 pixels.
    return std::ceil(texte + 4 * barre) * kTwipsX;
}

frmMessage::frmMessage()
    : Form(QStringLiteral("frmMessage"))
{
    cmd.lie(&forms::CommandButton::Click, [this](int Index) { cmd_Click(Index); });
}

void frmMessage::Construit()
{
    Caption(QStringLiteral("Message"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Width(4000);
    Height(1800);
    Icone.Move(240, 240, 480, 480);
    lbl.Move(960, 300, 2000, 255);
    lbl.AutoSize(true);
    lbl.WordWrap(false);
    forms::CommandButton& premier = cmd.cree(0);
    premier.Move(120, 900, 1200, 375);
    premier.Caption(QStringLiteral("&Ok"));
}

void frmMessage::IndexImageSel(int index)
{
    m_indexImage = index;
    Icone.Picture(ImageIcone(index));
}

void frmMessage::Form_Load()
{
    // Starts the clock that DelaiAvantTouchesMs measures against.
    m_momentChargement = vb::Timer();
    m_active = false;
}

void frmMessage::Form_Activate()
{
    // Only the first activation places the focus; coming back to the box later leaves it where the
    // user had moved it.
    if (m_active) return;
    m_active = true;
    if (forms::CommandButton* b = boutonMarque(QStringLiteral("FOCUS"))) {
        b->SetFocus();
        return;
    }
    // With no default button the focus goes where the system puts it in a dialog: the first
    // button, so that Enter answers every box.
    for (forms::Control* c : cmd.elementsParCreation()) {
        if (c->Visible() && c->Enabled()) {
            c->SetFocus();
            return;
        }
    }
}

// Finds the first button, in creation order, whose Tag holds the marker. Prepare writes the
// markers in lower case, hence the case-insensitive search, and one button may carry both. Null
// when the box names no such button.
forms::CommandButton* frmMessage::boutonMarque(const QString& marque)
{
    for (forms::Control* c : cmd.elementsParCreation()) {
        if (c->Tag().contains(marque, Qt::CaseInsensitive)) return static_cast<forms::CommandButton*>(c);
    }
    return nullptr;
}

bool frmMessage::tropTot() const
{
    return DelaiAvantTouchesMs() > 0;
}

// Milliseconds left before keys count, 0 once the delay is over: 0.1 s after loading, about 300
// remain. Timer restarts at midnight, so a box loaded at 86399.9 and tested at 0.1 gets -86399.8 +
// 86400, about 0.2 s.
int frmMessage::DelaiAvantTouchesMs() const
{
    double ecoule = vb::Timer() - m_momentChargement;
    if (ecoule < 0) ecoule += 86400; // past midnight
    return ecoule < kDelaiTouches ? static_cast<int>(std::ceil((kDelaiTouches - ecoule) * 1000)) : 0;
}

void frmMessage::Form_KeyDown(int& KeyCode, int Shift)
{
    core::TouchesRapportForm(*this, KeyCode, Shift);
    if (Shift != 0) return;
    if (tropTot()) {
        KeyCode = 0;
        return;
    }
    switch (KeyCode) {
    case forms::vbKeyEscape:
        // Without an escape button the key is swallowed and the box stays open.
        if (forms::CommandButton* b = boutonMarque(QStringLiteral("ESC"))) forms::SimuleClic(*b);
        KeyCode = 0;
        break;
    case forms::vbKeyF1:
        KeyCode = 0;
        ouvreAide();
        break;
    case forms::vbKeyReturn:
        // Enter presses the button that has the focus, which need not be the default one once the
        // user has moved.
        if (forms::Control* actif = ActiveControl();
            actif && actif->TypeName() == QLatin1String("CommandButton"))
            forms::SimuleClic(*actif);
        KeyCode = 0;
        break;
    case forms::vbKeyF10:
        KeyCode = 0;
        break;
    default:
        break;
    }
}

void frmMessage::Form_KeyPress(int& KeyAscii)
{
    // A letter typed with the box's first keys is as unwanted as the keys themselves.
    if (tropTot()) {
        KeyAscii = 0;
        return;
    }
    const QChar tape = QChar(KeyAscii).toUpper();
    for (forms::Control* c : cmd.elementsParCreation()) {
        const auto* b = static_cast<forms::CommandButton*>(c);
        // The ampersand test matters: a caption without one yields a null character, which a
        // KeyAscii of 0 would match. If two captions share a letter, the first created wins.
        if (b->Visible() && b->Caption().contains(QLatin1Char('&'))
            && lettreAccelerateur(b->Caption()) == tape) {
            KeyAscii = 0;
            cmd_Click(c->Index());
            return;
        }
    }
}

void frmMessage::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Unloads asked for by the program go through; only the window's own close box is turned into
    // Escape.
    if (UnloadMode != forms::vbFormControlMenu) return;
    // Closing the box means pressing its Escape button.
    Cancel = 1;
    m_active = false;
    forms::SendKeys(QStringLiteral("{ESC}"));
}

void frmMessage::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

void frmMessage::cmd_Click(int Index)
{
    // The help button is known by its caption and leaves the box open, with no answer recorded.
    if (cmd(Index).Caption() == kAide) {
        ouvreAide();
        return;
    }
    Tag(QString::number(Index));
    Hide();
}

void frmMessage::ouvreAide()
{
    // A box may come without a help function, and calling an empty std::function throws.
    if (m_ouvreAide) m_ouvreAide(HelpContextID());
}

void frmMessage::Prepare(const forms::BoiteMessage& boite)
{
    int icone = 0;
    switch (boite.icone) {
    case forms::IconeMessage::Avertissement:
    case forms::IconeMessage::Critique:
        icone = 1;
        break;
    case forms::IconeMessage::Information:
        icone = 2;
        break;
    case forms::IconeMessage::Question:
        icone = 3;
        break;
    case forms::IconeMessage::Aucune:
        break;
    }
    IndexImageSel(icone);
    Caption(boite.titre);
    HelpContextID(boite.aide);
    m_ouvreAide = boite.ouvreAide;

    QString texte = boite.texte;
    // The CR LF pair goes first: replacing lone CRs before it would turn each pair into two line
    // breaks.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lbl.WordWrap(false);
    lbl.Caption(doubleEsperluettes(texte));
    // The label was first measured unwrapped, so short texts keep their natural width.
    if (lbl.Width() > kLargeurMaxTexte) {
        lbl.Width(kLargeurMaxTexte);
        lbl.WordWrap(true);
    }
    // At least as wide as its caption, which the title bar would cut otherwise.
    Width(std::max(lbl.Left() + lbl.Width() + 400, LargeurLegende(boite.titre)));

    QStringList legendes = boite.boutons;
    if (legendes.isEmpty()) legendes.append(QStringLiteral("&Ok"));
    // Help comes last so that it does not shift the numbers of the caller's buttons.
    if (boite.aide != 0) legendes.append(kAide);
    // The answer if the window closes without a button being pressed: the escape button's index,
    // or an empty Tag.
    Tag(boite.echap >= 0 ? QString::number(boite.echap) : QString());
    double largeur = 0;
    for (int n = 0; n < legendes.size(); ++n) {
        forms::CommandButton& b = n == 0 ? cmd(0) : cmd.Load(n);
        b.Tag(QString());
        if (n == boite.defaut) b.Tag(b.Tag() + QStringLiteral(" focus"));
        if (n == boite.echap) b.Tag(b.Tag() + QStringLiteral(" esc"));
        b.Caption(legendes.at(n));
        largeur = std::max(largeur, TextWidth(legendes.at(n)));
    }
    const int nombre = static_cast<int>(legendes.size());
    // All buttons share the width of the widest caption plus 33 pixels, 10 pixels apart. Three
    // buttons with a widest caption of 60 pixels are 93 wide each, and the row takes 3 * 93 + 2 *
    // 10 = 299.
    const double c = largeur + 33 * kTwipsX;
    const double pas = c + 10 * kTwipsX;
    const double rangee = nombre * c + (nombre - 1) * 10 * kTwipsX;
    // The row needs the label's left margin on both sides; when it forces a wider window, the
    // label is stretched to follow.
    if (rangee + 2 * lbl.Left() > Width()) {
        Width(rangee + 2 * lbl.Left());
        lbl.Width(Width() - 400 - lbl.Left());
    }

    // The buttons go under the lower of text and icon, so a one-line text does not bring them up
    // over the icon.
    const double haut = std::max(lbl.Top() + lbl.Height(), Icone.Top() + Icone.Height()) + 20 * kTwipsY;
    const double gauche = (ScaleWidth() - rangee) / 2;
    for (int n = 0; n < nombre; ++n) {
        forms::CommandButton& b = cmd(n);
        b.Move(gauche + n * pas, haut, c);
        b.Visible(true);
    }
    const double legendeFenetre = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) * kTwipsY;
    Height(haut + 1.5 * cmd(0).Height() + legendeFenetre);
    core::CentreFenetre(*this);
}

int frmMessage::Affiche()
{
    // Modal in front of the main window, through the chain like every window.
    core::OuvreFenetre(core::FenetrePrincipale(), *this, nullptr, core::ModeModal);
    // Indexes start at 0 and answers at 1: Tag "2" gives 3. An empty Tag converts to 0 and so
    // answers 1.
    const int resultat = Tag().toInt() + 1;
    core::FermeFenetre(*this);
    IndexImageSel(0);
    return resultat;
}

int PresentateurFrmMessage::presente(const forms::BoiteMessage& boite)
{
    frmMessage& fenetre = forms::Nouvelle<frmMessage>();
    fenetre.Prepare(boite);
    for (int i = 0; i < boite.bips; ++i)
        QApplication::beep();
    const int resultat = fenetre.Affiche();
    // Affiche has already closed the window through the chain; it is unloaded here only if still
    // loaded.
    if (fenetre.Loaded()) forms::Unload(fenetre);
    return resultat;
}

} // namespace dialogs
