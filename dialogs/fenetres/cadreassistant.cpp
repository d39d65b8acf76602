/*
 * Lays out a wizard window from controls its caller owns, then marks the current step. The frame
 * holds only references, so those controls must outlive it. construit makes the parts, the wizard
 * adds its own controls through place, and arrierePlans comes once they exist. place fills the
 * per-page lists that montreControles reads to show one page's controls and hide the others'.
 */
#include "dialogs/fenetres/cadreassistant.h"

#include "platform/forms/controle.h"
#include "platform/qorctl/exports.h"

namespace dialogs {

// One empty list per page is made here; their number then decides how many page boxes construit
// creates.
CadreAssistant::CadreAssistant(ControlesCadre controles, int pages)
    : m_c(controles)
    , m_controlesPage(pages)
{
}

void CadreAssistant::construit(const QString& legende, const QString& titre, const QString& sousTitre,
    const QStringList& etapes, Etapes disposition)
{
    forms::Form& f = m_c.fenetre;
    f.Caption(legende);
    f.BorderStyle(forms::vbFixedDialog);
    f.KeyPreview(true);
    f.Move(0, 0, 9960, 7200);
    // The title band spans the client area.
    f.TailleClient(9960, f.ScaleHeight());
    f.BackColor(forms::couleurs::vbWhite);
    f.FontName(QStringLiteral("Tahoma"));

    m_c.bandeau.Move(0, 0, 9960, 900);
    m_c.bandeau.BackColor(forms::couleurs::vbWhite);
    m_c.bandeau.TabStop(false);
    m_c.titre.Caption(titre);
    m_c.titre.FontBold(true);
    m_c.titre.FontSize(12);
    place(m_c.titre, ZoneTitre, 240, 150, 7000, 330);
    m_c.sousTitre.Caption(sousTitre);
    place(m_c.sousTitre, ZoneTitre, 480, 510, 7000, 255);

    m_c.colonne.Move(0, PageHaut, 2340, PageHauteur);
    m_c.colonne.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
    m_c.colonne.TabStop(false);
    for (int i = 0; i < etapes.size(); ++i) {
        qorctl::StdLabel& l = m_c.etapes.cree(i);
        l.WordWrap(true);
        l.Caption(etapes.at(i));
        // With haut 200 and pas 400, step 2 lands at 1000 in the column, so at 1960 in the window.
        place(l, ZoneEtapes, 420, disposition.haut + i * disposition.pas, 1860, disposition.hauteur);
    }
    m_c.fleche.Caption(QStringLiteral("►"));
    place(m_c.fleche, ZoneEtapes, 120, disposition.haut, 270, 255);

    for (int p = 0; p < m_controlesPage.size(); ++p) {
        forms::PictureBox& page = m_c.pages.cree(p);
        replace(page);
        page.BackColor(forms::couleurs::vbWhite);
        page.Visible(p == 0);
        page.TabStop(false);
    }
}

void CadreAssistant::construitBoutons(const double (&gauches)[4], double haut, double largeur)
{
    const char* const legendes[] = { "&Quitter;Ech", "&Précédent", "&Suivant;F2", "&Terminer;F2" };
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& bouton = m_c.boutons.cree(i);
        bouton.Caption(QString::fromUtf8(legendes[i]));
        bouton.Move(gauches[i], haut, largeur, 420);
    }
}

void CadreAssistant::arrierePlans()
{
    // ZOrder(1) sends a control to the back; in front, these filled boxes would cover the controls
    // laid over them.
    for (int p = 0; p < m_controlesPage.size(); ++p)
        m_c.pages(p).ZOrder(1);
    m_c.bandeau.ZOrder(1);
    m_c.colonne.ZOrder(1);
}

// Positions end up in window coordinates, even for a page's controls: x 240, y 150 in zone 0
// becomes 2640, 1110. Only page zones are recorded, so montreControles leaves the title alone.
void CadreAssistant::place(forms::Control& c, int zone, double x, double y, double largeur, double hauteur)
{
    double gauche = 0, haut = 0;
    if (zone == ZoneEtapes) haut = PageHaut;
    if (zone >= 0) {
        gauche = PageGauche;
        haut = PageHaut;
    }
    c.Move(gauche + x, haut + y, largeur, hauteur);
    if (zone >= 0 && zone < m_controlesPage.size()) m_controlesPage[zone] << &c;
}

void CadreAssistant::montreControles(int page, const QList<forms::Control*>& caches)
{
    // Each page needs a step of the same index. A control in `caches` is skipped and keeps its
    // present visibility; the page boxes themselves are not switched here.
    for (int p = 0; p < m_controlesPage.size(); ++p) {
        for (forms::Control* c : m_controlesPage.at(p))
            if (!caches.contains(c)) c->Visible(p == page);
        m_c.etapes(p).FontBold(p == page);
    }
}

void CadreAssistant::flecheSur(int page)
{
    // Arrow and steps were placed in the same zone, so Top is copied without an offset.
    m_c.fleche.Top(m_c.etapes(page).Top());
}

void CadreAssistant::replace(forms::PictureBox& page)
{
    page.Move(PageGauche, PageHaut, PageLargeur, PageHauteur);
}

} // namespace dialogs
