// The grey tracking line that follows the mouse while the border between the band and the grid
// is dragged: a one-pixel strip laid over the window's controls across the band's width, moved
// at each step of the drag and removed when the button is released. While it shows, the mouse is
// kept within the band's width and the border's bounds.
//
// Also the grid following the window's size, with the scroll bar, the totals and the buttons
// kept under it, and the first layout given back to a window found lower than its least height.

#include "entry/fenetres/frmecri.h"

#include "grid/scroll.h"
#include "platform/forms/execution.h"
#include "platform/forms/surface.h"

#include <QPalette>

namespace entry {

void frmEcri::dessineSuivi(double y)
{
    QWidget* zone = zoneClient();
    if (!zone) return;
    if (!m_suivi) {
        m_suivi = new QWidget(zone);
        m_suivi->setObjectName(QStringLiteral("traitSuivi"));
        m_suivi->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_suivi->setAutoFillBackground(true);
        QPalette p = m_suivi->palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        m_suivi->setPalette(p);
        // Gone with the release, or with the window in the middle of a drag: the mouse is free.
        QObject::connect(m_suivi, &QObject::destroyed, [] { forms::LibereSouris(); });
    }
    const int gauche = static_cast<int>(std::lround(ScaleX(PictureEnt.Left(), ScaleMode(), forms::vbPixels)));
    const int largeur = static_cast<int>(std::lround(ScaleX(PictureEnt.Width(), ScaleMode(), forms::vbPixels)));
    if (!forms::confinementSouris()) {
        const auto [haut, bas] = bornesSeparateur();
        const auto enPixels = [this](double v) { return static_cast<int>(std::lround(ScaleY(v, ScaleMode(), forms::vbPixels))); };
        forms::ConfineSouris(zone, QRect(QPoint(gauche, enPixels(haut)), QPoint(gauche + largeur - 1, enPixels(bas))));
    }
    const int haut = static_cast<int>(std::lround(ScaleY(y, ScaleMode(), forms::vbPixels)));
    m_suivi->setGeometry(gauche + 1, haut, std::max(1, largeur - 2), 1);
    m_suivi->raise();
    m_suivi->show();
}

void frmEcri::effaceSuivi()
{
    if (m_suivi) delete m_suivi.data();
}

int frmEcri::traitSuivi() const
{
    return m_suivi && m_suivi->isVisible() ? m_suivi->y() : -1;
}

namespace {
    // Between the grid's bottom and the totals, as the window is designed (twips).
    constexpr double kEcartTotaux = 60;
}

void frmEcri::grilleSuitFenetre()
{
    if (!m_grille || WindowState() == forms::vbMinimized) return;
    m_grille->Resize();
    placeSousGrille();
}

void frmEcri::placeSousGrille()
{
    VScroll1.Move(Picture1.Left() + Picture1.Width(), Picture1.Top(), VScroll1.Width(), Picture1.Height());
    const double ecart = ScaleY(kEcartTotaux, forms::vbTwips, ScaleMode());
    const double dy = Picture1.Top() + Picture1.Height() + ecart - PanelInfo.Top();
    if (dy == 0) return;
    PanelInfo.Top(PanelInfo.Top() + dy);
    PanelBtImage.Top(PanelBtImage.Top() + dy);
    for (forms::Control* b : Bouton.tous())
        b->Top(b->Top() + dy);
}

// A window left lower than its least height (the band took the grid's room since): the grid and
// the window go back to their first layout, the band and the controls under the grid with them.
void frmEcri::restitueDisposition()
{
    if (!m_grille || Height() >= m_hauteurMinimale) return;
    m_grille->RestitutionEnvironnementOrigine();
    placeSousGrille();
    if (m_bandeau) m_bandeau->DisposeBandeau(0);
}

} // namespace entry
