/*
 * Lets the user rearrange an icon bar by dragging tiles from a palette or elements of the bar
 * itself. Loading lays the bar out, turns its mouse events over to the editor and builds the
 * palette from the bar's own buttons. Presses on tiles and on bar elements both start a drag
 * through debut, whose shared state depose reads when the button is released to insert, move or
 * remove an element. Unloading ends any drag, then gives the bar back its normal behaviour and
 * forgets it.
 */
#include "shell/fenetres/icoparam.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/images.h"
#include "platform/vb/erreur.h"
#include "shell/barreicones.h"
#include "shell/fenetres/frmmenu.h"

#include <QWidget>
#include <algorithm>

namespace shell {

namespace {

// A bar button showing this image counts as a separator, whatever its index or tag.
constexpr int kGenreSeparateur = 26;
constexpr int kTuile = 24; // pixels
constexpr int kEcart = 2; // pixels
constexpr int kLargeurPalette = 3600;
// A tile with a gap above and below: 24 + 2 * 2 = 28 pixels, in twips.
constexpr int kHauteurSep = (kTuile + 2 * kEcart) * core::kTwips;

// The main window's bar, when the editor is opened without Init.
BarreEditee barrePrincipale()
{
    BarreEditee b;
    forms::Form* f = core::FenetrePrincipale();
    auto* menu = dynamic_cast<frmMenu*>(f);
    // A main window of another class leaves boutons null, which makes Form_Load close the editor.
    if (!menu) return b;
    b.boutons = &menu->BoutonIco;
    b.conteneur = &menu->IconePanel;
    b.cle = CleBarrePrincipale;
    // These functions hold a bare pointer to the menu, so the main window must outlive the
    // editor's use of the bar.
    b.charge = [menu] { menu->ChargeBarreIcones(true); };
    b.edition = [menu](IcoParam* editeur) { menu->EditeurBarre = editeur; };
    b.retablit = [menu] { menu->Etat().MajBarreIcones(); };
    return b;
}

} // namespace

IcoParam::IcoParam()
    : forms::Form(QStringLiteral("IcoParam"))
{
}

IcoParam::~IcoParam() = default;

// Call it before the window loads. A bar without buttons leaves m_init false, so Form_Load
// replaces it with the main window's bar.
void IcoParam::Init(const BarreEditee& barre)
{
    m_barre = barre;
    m_barre.cle = barre.cle.trimmed();
    m_init = barre.boutons != nullptr;
}

void IcoParam::Construit()
{
    Caption(QStringLiteral("Paramétrage de la barre d'icônes"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, kLargeurPalette + 600, 6300);
    PictureSep.Move(60, 60, kLargeurPalette, kHauteurSep);
    Conteneur.Move(60, 60 + kHauteurSep + 30, kLargeurPalette, 4500);
    // Picture1 may grow taller than Conteneur; the scroll bar slides it inside that frame.
    Picture1.Container(Conteneur);
    Picture1.Move(0, 0, kLargeurPalette - 255, 4500);
    VScroll1.Container(Conteneur);
    VScroll1.Move(kLargeurPalette - 255, 0, 255, 4500);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Echap"));
    quitter.Move(kLargeurPalette - 1240, 60 + kHauteurSep + 30 + 4500 + 90, 1300, 420);
    Bouton.lie(&forms::CommandButton::Click, [this](int) { forms::Unload(*this); });
    // The separator's tile, then one tile per button of the bar, made when the window loads.
    forms::PictureBox& sep = Bt.cree(0);
    sep.Container(PictureSep);
    sep.Move(kEcart * core::kTwips, kEcart * core::kTwips, 22 * core::kTwips, 22 * core::kTwips);
    sep.Picture(qorctl::imageBouton(kGenreSeparateur, 22));
    qorctl::StdLabel& l = lbl.cree(0);
    l.Container(PictureSep);
    l.Caption(QStringLiteral("(Séparateur)"));
    l.Move((kEcart * 2 + 22) * core::kTwips, kEcart * core::kTwips, kLargeurPalette - 600, 22 * core::kTwips);
    // The handlers are tied to the array and receive the tile's index, because construitPalette
    // adds tiles 1 and up only later.
    Bt.lie(
        &forms::Control::MouseDown, [this](int Index, int, int, double, double) { debut(Index, false, -1); });
    // The mouse position is relative to the tile, so it is turned into a screen point that can be
    // compared with the bar.
    Bt.lie(&forms::Control::MouseMove, [this](int Index, int, int, double x, double y) {
        if (Glisse && Bt.existe(Index)) deplace(globalDe(Bt(Index), x, y));
    });
    Bt.lie(&forms::Control::MouseUp, [this](int Index, int, int, double x, double y) {
        if (Glisse && Bt.existe(Index)) depose(globalDe(Bt(Index), x, y));
    });
    // The value counts rows of 26 pixels: a value of 2 moves the palette up by 52 pixels, in
    // twips.
    VScroll1.Change = [this] { Picture1.Top(-VScroll1.Value() * (kTuile + kEcart) * core::kTwips); };
}

void IcoParam::Form_Load()
{
    if (!m_init) Init(barrePrincipale());
    if (!m_barre.boutons) {
        forms::Unload(*this);
        return;
    }
    try {
        // The layout comes first because the palette is read from the buttons it sets up. All are
        // then enabled, separators included, so that any of them can be dragged.
        if (m_barre.charge) m_barre.charge();
        for (qorctl::StdBout* b : m_barre.boutons->tous())
            b->Enabled(true);
        if (m_barre.edition) m_barre.edition(this);
        construitPalette();
        core::CentreFenetre(*this);
        PremierPlan();
    } catch (...) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void IcoParam::Form_Activate()
{
    PremierPlan();
}

// Tile 0 is the separator made in Construit, so button n gets tile n + 1. Tiles that already exist
// are reused, since loading the same index twice must not happen.
void IcoParam::construitPalette()
{
    int top = kEcart;
    int tuiles = 0;
    for (qorctl::StdBout* b : m_barre.boutons->tous()) {
        if (b->Index() < 0 || b->Image() == kGenreSeparateur) continue;
        const int a = b->Index() + 1;
        forms::PictureBox& t = Bt.existe(a) ? Bt(a) : Bt.Load(a);
        t.Container(Picture1);
        t.Move(kEcart * core::kTwips, top * core::kTwips, kTuile * core::kTwips, kTuile * core::kTwips);
        t.Picture(qorctl::imageBouton(b->Image(), kTuile));
        qorctl::StdLabel& l = lbl.existe(a) ? lbl(a) : lbl.Load(a);
        l.Container(Picture1);
        l.Caption(b->Tag());
        l.Move((kEcart * 2 + kTuile) * core::kTwips, top * core::kTwips, kLargeurPalette - 900,
            kTuile * core::kTwips);
        // A button with a blank tag keeps a hidden tile and takes no row: top, in pixels, moves on
        // only for visible tiles.
        const bool visible = !b->Tag().trimmed().isEmpty();
        t.Visible(visible);
        l.Visible(visible);
        if (visible) top += kTuile + kEcart;
        ++tuiles;
    }
    Picture1.Height(std::max(4500, top * core::kTwips));
    const int pas = (kTuile + kEcart) * core::kTwips;
    // The range is the tile count plus one, less the whole rows that fit in Conteneur: 20 tiles
    // with 11 rows fitting give 10. It stops at 0 for a short palette.
    VScroll1.Max(std::max(0, tuiles + 1 - static_cast<int>(Conteneur.Height() / pas)));
}

// Scales the control's mouse units to twips, then to pixels, before mapping to the screen. A
// control without a widget gives the point (0, 0).
QPoint IcoParam::globalDe(forms::Control& c, double x, double y) const
{
    QWidget* w = c.widgetCree();
    if (!w) return {};
    return w
        ->mapToGlobal(QPointF(x * c.echelleSourisX() / core::kTwips, y * c.echelleSourisY() / core::kTwips))
        .toPoint();
}

int IcoParam::PlaceSous(const QPoint& global) const
{
    if (!m_barre.boutons || !m_barre.conteneur || !m_barre.conteneur->widgetCree()) return -1;
    QWidget* zone = m_barre.conteneur->widgetCree();
    const QPoint p = zone->mapFromGlobal(global);
    // Only the height is tested: a point level with the bar but beyond its left or right end still
    // gives the first or last place.
    if (p.y() < 0 || p.y() > zone->height()) return -1;
    int place = 0;
    for (qorctl::StdBout* b : m_barre.boutons->tous()) {
        QWidget* w = b->widgetCree();
        if (!b->Visible() || !w) continue;
        const QPoint coin = w->mapTo(zone, QPoint(0, 0));
        // With three visible elements 24 pixels wide from x = 0, x = 30 has passed only the first
        // and gives place 1. Hidden elements do not count.
        if (coin.x() + w->width() <= p.x()) ++place;
    }
    return place;
}

// place is -1 for a drag from the palette, where only the tile matters.
void IcoParam::debut(int tuile, bool depuisBarre, int place)
{
    Glisse = true;
    IndexGlisse = tuile;
    DepuisBarre = depuisBarre;
    PlaceGlissee = place;
}

void IcoParam::deplace(const QPoint& global)
{
    (void)global;
}

void IcoParam::depose(const QPoint& global)
{
    if (!Glisse) return;
    // Cleared before the bar is touched, so the same drag cannot be dropped twice, even after an
    // error.
    Glisse = false;
    const int place = PlaceSous(global);
    try {
        BarreIcones& barre = barreIcones();
        if (place >= 0) {
            if (DepuisBarre) {
                barre.DeplaceElementBarre(PlaceGlissee, place);
            } else {
                // Undoes the palette's shift: tile 5 is button 4, while tile 0 gives -1, hence an
                // empty tag and the separator flag.
                const int element = IndexGlisse - 1;
                const QString tag = element >= 0 && m_barre.boutons->existe(element) ? (*m_barre.boutons)(element).Tag()
                                                                                      : QString();
                barre.PlaceBoutonBarre(place, tag, IndexGlisse == 0);
            }
        } else if (DepuisBarre) {
            // Dropping a bar element outside removes it; a palette tile dropped outside changes
            // nothing.
            barre.SupprimeElementBarre(PlaceGlissee);
        }
    } catch (...) {
        core::GereErreur(Caption() + QStringLiteral(" (DD)"));
    }
    IndexGlisse = -1;
    PlaceGlissee = -1;
    // The drop lays the bar out again, so every element is enabled once more for the next drag.
    if (m_barre.boutons)
        for (qorctl::StdBout* b : m_barre.boutons->tous())
            b->Enabled(true);
}

void IcoParam::SourisBarre(int type, int index, int bouton, double x, double y)
{
    if (!m_barre.boutons || !m_barre.boutons->existe(index)) return;
    qorctl::StdBout& b = (*m_barre.boutons)(index);
    const QPoint g = globalDe(b, x, y);
    // Type 0 is a press, 1 a move, any other a release. The press takes its place from the
    // element's top left corner, not the pointer, so the result is the element's own place.
    if (type == 0) {
        if (!(bouton & forms::vbLeftButton)) return;
        // The element under the press and its place; its tile serves as the drag image.
        debut(b.Image() == kGenreSeparateur ? 0 : index + 1, true, PlaceSous(globalDe(b, 0, 0)));
    } else if (type == 1) {
        if (Glisse) deplace(g);
    } else if (Glisse) {
        depose(g);
    }
}

void IcoParam::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void IcoParam::ferme()
{
    if (Glisse && m_barre.boutons) {
        // A drag in progress ends as a drop outside the bar.
        depose(QPoint(-10000, -10000));
    }
    // Done after the drop above, because depose enables every element. The bar then stops sending
    // its events here, and the user's rights are applied last.
    if (m_barre.boutons)
        for (qorctl::StdBout* b : m_barre.boutons->tous())
            if (b->Image() == kGenreSeparateur) b->Enabled(false);
    if (m_barre.edition) m_barre.edition(nullptr);
    if (m_barre.retablit) m_barre.retablit();
}

void IcoParam::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Also reached when Form_Load found no bar, which ferme accepts. A vb::Erreur is swallowed so
    // that the cleanup below still runs.
    try {
        ferme();
    } catch (const vb::Erreur&) {
    }
    // The next load needs a new Init, or it edits the main window's bar; no pointer to the old bar
    // is kept.
    m_init = false;
    m_barre = BarreEditee();
    core::FermeFenetre(*this);
}

} // namespace shell
