/*
 * Draws and drives the band of voucher rows shown with the entry grid, and opens the row chosen
 * there in the entry window. The picture box, the arrows and the repeat timer are wired once in
 * the constructor; their handlers move m_bandeau, which holds the rows, the current position and
 * the recordsets, then repaint and recompute the totals. Columns are taken from the grid, so title
 * and cells line up with it. Opening goes by a request: Enter or a mouse press raises
 * demandeOuverture, and OuvreRangee() consumes it, reads the header into the window's shared
 * EtatSaisie and has ChargePiece() reserve the voucher and load its lines. Layout and drawing work
 * in pixels and convert to the controls' scales at the edges.
 */
#include "entry/fenetres/bandeauecritures.h"
#include "core/fenetres/couleurs.h"
#include "core/processus.h"

#include "core/etat.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/commandes.h"
#include "entry/dispositionbandeau.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/flechesbandeau.h"
#include "entry/fenetres/frmecri.h"
#include "entry/fenetres/marqueurs.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/colonne.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilotedistant.h"
#include "platform/forms/surface.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"

#include <QHash>
#include <QWidget>

namespace entry {

namespace {

    // Divisor for text widths and for any band measure not in pixels, vertical ones included. If
    // it is 15, a height of 300 becomes 20 pixels.
    constexpr int kTwips = forms::Screen::TwipsPerPixelX;
    // The pale yellow of a header row in mode 0.
    constexpr long kCouleurEntete = 0xA8F7F7;
    // The grid's mode while its complement or a popup holds the focus.
    constexpr int kModeSansBande = 104;
    const QString kStatutBande = QStringLiteral(" Entrée : Modification de la pièce ; Inser : Créer une pièce");

    // The bands on the screen by their picture, for the program's driver.
    struct BandeauxAffiches
    {
        // The pointers are not owned: a band enters the table at the end of its constructor and
        // leaves it in its destructor.
        QHash<const forms::Control*, BandeauEcritures*> table;
    };
    // The table is kept in the process state, so the constructor, the destructor and the driver's
    // reader work on the same entries.
    QHash<const forms::Control*, BandeauEcritures*>& bandeauxAffiches()
    {
        return core::processus().etat<BandeauxAffiches>().table;
    }

    // A control that is not a band gives nullopt, which the driver can tell from a band with
    // nothing to show, whose list is merely empty.
    std::optional<QList<QStringList>> litBandeau(forms::Control& c)
    {
        BandeauEcritures* b = bandeauxAffiches().value(&c);
        if (!b) return std::nullopt;
        return b->Textes();
    }

} // namespace

// The handlers capture `this` and reach the controls through m_f, so the window's controls must
// exist before the band is built, and the handlers hold good only while the band lives.
BandeauEcritures::BandeauEcritures(frmEcri& f)
    : m_f(f)
    , m_bandeau(this)
{
    forms::PictureBox& p = m_f.PictureEnt;
    p.AutoRedraw(true);
    p.GotFocus = [this] { gotFocus(); };
    p.LostFocus = [this] { lostFocus(); };
    p.KeyDown = [this](int& k, int s) { keyDown(k, s); };
    p.MouseDown = [this](int b, int s, double x, double y) { mouseDown(b, s, x, y); };
    p.MouseMove = [this](int b, int s, double x, double y) { mouseMove(b, s, x, y); };
    p.MouseUp = [this](int b, int s, double x, double y) { mouseUp(b, s, x, y); };
    p.Click = [this] { click(); };
    p.DblClick = [this] { OuvreRangee(); };
    m_f.flechePanel.BorderStyle(0);
    m_f.flechePanel.TabStop(false);
    // A click between two arrows leaves the focus where it is.
    if (QWidget* w = m_f.flechePanel.widget()) w->setFocusPolicy(Qt::NoFocus);
    // Each arrow starts with its released picture; flecheEnfoncee() and flecheRelachee() swap it
    // afterwards.
    for (forms::Image* i : m_f.PicFleche.tous())
        i->Picture(ImageFleche(i->Index(), false, largeurFleches()));
    m_f.PicFleche.lie(&forms::Control::MouseDown,
        [this](int index, int bouton, int, double, double) { flecheEnfoncee(index, bouton); });
    m_f.PicFleche.lie(&forms::Control::MouseUp, [this](int index, int, int, double, double) { flecheRelachee(index); });
    m_f.TimerFleche.Tick = [this] { repeteFleche(); };
    // A function-local static is initialised once, so the reader is registered with the driver a
    // single time however many entry windows are opened. It finds the right band through the
    // table.
    static const bool lecteur = [] {
        forms::PiloteDistant::ajouteLecteurGrille(litBandeau);
        return true;
    }();
    (void)lecteur;
    bandeauxAffiches().insert(&p, this);
}

BandeauEcritures::~BandeauEcritures()
{
    bandeauxAffiches().remove(&m_f.PictureEnt);
}

bool BandeauEcritures::actif() const
{
    return m_f.estActive();
}

void BandeauEcritures::Ferme()
{
    m_bandeau.Ferme();
}

// ---------------------------------------------------------------------------------------------
// Layout

int BandeauEcritures::hauteurTitre() const
{
    // Until MesurePolice() has run, m_hauteurLigne is not positive and the grid's title height is
    // used, or 20 when there is no grid yet.
    if (m_hauteurLigne > 0) return m_hauteurLigne;
    return m_f.m_grille ? m_f.m_grille->HauteurTitre() : 20;
}

// Once the font is measured, title and rows share one height. Before that the grid's line height
// is used, kept to at least 1 so that rows never collapse onto each other.
int BandeauEcritures::hauteurLigne() const
{
    if (m_hauteurLigne > 0) return m_hauteurLigne;
    return m_f.m_grille ? std::max(1, m_f.m_grille->HauteurLigne()) : 17;
}

// Derives the row height from the height of a letter in the band's font and gives the grid's title
// the same height. The result tells only whether the band's own height changed: a grid whose title
// differed is adjusted even when false is returned.
bool BandeauEcritures::MesurePolice()
{
    const int h = HauteurLigneBande(souris(m_f.PictureEnt.TextHeight(QStringLiteral("A"))));
    const bool changee = h != m_hauteurLigne;
    m_hauteurLigne = h;
    grid::Scroll* g = m_f.m_grille.get();
    if (g && g->HauteurTitre() != h) {
        g->HauteurTitre(h);
        // The grid's lines start under its new title.
        if (g->InitFnctTaille(true)) g->Refresh();
    }
    return changee;
}

// Four pixels less than the control's outer width, the same allowance as bordBande in
// DisposeBandeau().
int BandeauEcritures::largeur() const
{
    return static_cast<int>(enPixels(m_f.PictureEnt.Width())) - 4;
}

// Positions and sizes of the window's controls are in its scale.
double BandeauEcritures::enPixels(double v) const
{
    return m_f.ScaleX(v, m_f.ScaleMode(), forms::vbPixels);
}

// The band's mouse positions are in its own scale.
double BandeauEcritures::souris(double v) const
{
    return m_f.PictureEnt.ScaleMode() == forms::vbPixels ? v : v / kTwips;
}

// The inverse of enPixels(), for values given back to the window's controls; values for what
// stands inside the band go through dansBande().
double BandeauEcritures::depuisPixels(double v) const
{
    return m_f.ScaleX(v, forms::vbPixels, m_f.ScaleMode());
}

// Rows count from 0 at the top and start one pixel under the title. With title and rows of 17
// pixels, row 0 starts at 18 and row 2 at 17 + 34 + 1 = 52.
int BandeauEcritures::HautLigne(int p) const
{
    return hauteurTitre() + p * hauteurLigne() + 1;
}

// Also passed to the layout as the height of an arrow, so changing it alters both dimensions.
int BandeauEcritures::largeurFleches() const
{
    return 16;
}

// What is left to the rows beside the arrows: a control 604 pixels wide gives a width of 600 and
// rows of 584.
int BandeauEcritures::largeurRangees() const
{
    return largeur() - largeurFleches();
}

double BandeauEcritures::dansBande(int pixels) const
{
    return m_f.PictureEnt.ScaleMode() == forms::vbPixels ? pixels : static_cast<double>(pixels) * kTwips;
}

// Collects the measures in pixels, lets CalculeDisposition() decide, then converts the result back
// for each control. An argument of -1 lays the controls out without redrawing the rows; any other
// value redraws them when the band is shown.
void BandeauEcritures::DisposeBandeau(int argument)
{
    const EtatSaisie& e = m_f.m_saisie.etat();
    const bool etendue = e.enteteEtendue();
    for (int i : { frmEcri::ChampLibelle, frmEcri::ChampDate, frmEcri::ChampDevise }) {
        m_f.Saisie(i).Enabled(etendue);
        m_f.Saisie(i).Visible(etendue);
        m_f.Texte(i).Visible(etendue);
    }
    forms::PictureBox& bande = m_f.PictureEnt;
    const auto pixels = [this](double v) { return static_cast<int>(std::lround(enPixels(v))); };
    MesuresBandeau m;
    m.pieceUnique = e.pieceUnique;
    m.champs = etendue;
    m.hauteurChamp = pixels(m_f.Saisie(frmEcri::ChampDate).Height());
    m.hautBande = pixels(bande.Top());
    m.hautGrille = pixels(m_f.Picture1.Top());
    m.hauteurTitre = hauteurTitre();
    m.bordBande = 4;
    m.hauteurLigne = hauteurLigne();
    // Under the grid: the totals and the buttons, with the margin they keep to the window's edge.
    double bas = m_f.PanelInfo.Top() + m_f.PanelInfo.Height();
    // The panel and the buttons may end at different heights; the lowest bottom counts.
    for (const forms::Control* b : m_f.Bouton.tous())
        bas = std::max(bas, b->Top() + b->Height());
    // If the grid ends at 400 pixels and the lowest button at 440, the room kept under the grid is
    // 40 + 8 = 48 pixels.
    m.sousGrille = pixels(bas - m_f.Picture1.Top() - m_f.Picture1.Height()) + 8;
    // The part of the window's height outside its client area, so that the minimal height can be
    // stated for the whole window.
    m.bordFenetre = static_cast<int>(m_f.Height() / forms::Screen::TwipsPerPixelY) - pixels(m_f.ScaleHeight());
    m.hauteurFleche = largeurFleches();
    const DispositionBandeau d = CalculeDisposition(m);
    m_f.m_hauteurMinimale = static_cast<double>(d.hauteurMinimale) * forms::Screen::TwipsPerPixelY;

    if (e.pieceUnique) {
        bande.Visible(false);
        const double haut = depuisPixels(d.hautGrille);
        // The grid grows by as much as its top rises, so its bottom stays put: top 200 and height
        // 300 moved to top 80 give height 420, still ending at 500. The height must be set first,
        // since it is computed from the old top.
        m_f.Picture1.Height(m_f.Picture1.Height() + m_f.Picture1.Top() - haut);
        m_f.Picture1.Top(haut);
    } else {
        bande.Visible(true);
        bande.Height(depuisPixels(d.hauteurBande));
        // The number of rows is set before the redraw below, which has to work with the new count.
        m_bandeau.LignesVisibles(d.rangees);
        m_f.flechePanel.Move(dansBande(largeurRangees()), dansBande(d.hautFleches), dansBande(largeurFleches()),
            dansBande(d.hauteurFleches));
        // An arrow without room is moved out of sight above its panel rather than hidden, so the
        // next layout only has to move it back.
        for (int i = 0; i < fleche::Nombre; ++i)
            m_f.PicFleche(i).Move(0, d.fleches[i] == fleche::Cachee ? -1000 : dansBande(d.fleches[i]));
        // Reinitialise() passes -1 because the rows still belong to the former journal or period
        // at this point; it positions the band itself once configured.
        if (argument != -1) m_bandeau.Deplace(deplacement::Redessine);
    }
    if (!etendue) return;
    for (int i : { frmEcri::ChampLibelle, frmEcri::ChampDate, frmEcri::ChampDevise }) {
        m_f.Saisie(i).Top(depuisPixels(d.hautChamps));
        m_f.Texte(i).Top(depuisPixels(d.hautChamps + 2));
    }
}

// The layout comes first so that the band knows how many rows it shows before it is configured and
// moved to the end of the journal. Without a journal there is nowhere to move, and the band is
// only painted.
void BandeauEcritures::Reinitialise()
{
    const EtatSaisie& e = m_f.m_saisie.etat();
    DisposeBandeau(-1);
    m_bandeau.Configure(e.journal, e.debutPeriode, e.finPeriode, e.options.modeBandeau);
    if (!e.journal.isEmpty()) m_bandeau.Deplace(deplacement::Fin);
    else MontreBandeau();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void BandeauEcritures::dessineTitre()
{
    if (!m_f.m_grille) return;
    grid::Scroll& g = *m_f.m_grille;
    forms::Surface& s = m_f.PictureEnt.Dessin();
    s.FillRect(QRect(0, 0, largeur(), hauteurTitre()), forms::GetSysColor(15));
    for (int position = 1; position <= g.NbCol(); ++position) {
        const grid::ColonnePtr c = g.colonne(position);
        if (!c || !c->affichee()) continue;
        // Asking the grid for the cell's zone keeps the band's columns under the grid's current
        // positions and widths. A column without width is skipped.
        const QRect zone = g.zoneSaisie(position, 1);
        if (zone.width() <= 0) continue;
        QRect r(zone.x() + 2, 0, zone.width() - 4, hauteurTitre());
        s.DrawText(c->TitreCourt.isEmpty() ? c->TitreLong : c->TitreCourt, r,
            forms::DT_SINGLELINE | forms::DT_VCENTER | forms::DT_NOPREFIX | forms::DT_CENTER, 0);
        s.Ligne(QPoint(zone.right() + 1, 0), QPoint(zone.right() + 1, hauteurTitre()), core::GrisFonce);
    }
    s.Ligne(QPoint(0, hauteurTitre()), QPoint(largeur(), hauteurTitre()), core::GrisFonce);
}

// Shared by the drawing and by Textes(), so the driver reads texts made under the same settings as
// those on the screen. The account-name callback captures `this`: the context is meant for
// immediate use, not for keeping.
ContexteTexteBandeau BandeauEcritures::contexteTexte() const
{
    const EtatSaisie& e = m_f.m_saisie.etat();
    ContexteTexteBandeau ctx;
    ctx.mode = m_bandeau.mode();
    // Dates are given in full when no month is memorised, or for a bank statement even when one
    // is.
    ctx.dateComplete = e.moisMemorise.isEmpty() || e.releveBancaire();
    ctx.formatMontants = FormatAffMontants();
    ctx.libelleCompte = [this](const QString& compte) {
        return m_f.GetLibelle(vb::Variant(colonne::Compte), vb::Variant(compte));
    };
    return ctx;
}

// The first list holds the identifiers of the displayed columns, and each non-empty row adds a
// list in the same order: three visible rows, one of them empty, give three lists in all. A header
// row is listed even in Simple mode, where the drawing leaves it blank.
QList<QStringList> BandeauEcritures::Textes() const
{
    QList<QStringList> lignes;
    if (!m_f.m_grille) return lignes;
    grid::Scroll& g = *m_f.m_grille;
    QStringList identifiants;
    for (int position = 1; position <= g.NbCol(); ++position) {
        const grid::ColonnePtr c = g.colonne(position);
        if (c && c->affichee()) identifiants << c->Identifiant;
    }
    lignes << identifiants;
    const ContexteTexteBandeau ctx = contexteTexte();
    for (int p = 0; p < m_bandeau.lignesVisibles(); ++p) {
        const RangeeBandeau& r = m_bandeau.rangee(p);
        if (r.vide()) continue;
        QStringList cellules;
        for (const QString& id : identifiants) {
            int alignement = 0;
            cellules << TexteChamp(id, r, ctx, alignement);
        }
        lignes << cellules;
    }
    return lignes;
}

void BandeauEcritures::DessineLigneBandeau(int p)
{
    if (!m_f.m_grille) return;
    grid::Scroll& g = *m_f.m_grille;
    forms::Surface& s = m_f.PictureEnt.Dessin();
    const RangeeBandeau& r = m_bandeau.rangee(p);
    const QRect ligne(0, HautLigne(p), largeurRangees(), hauteurLigne());
    // Painting white first wipes what the row showed before, so an empty row, or a header row in
    // Simple mode, can simply return.
    s.FillRect(ligne, forms::couleurs::vbWhite);
    if (r.vide()) return;
    const int mode = m_bandeau.mode();
    bool surlignee = false;
    if (r.genre == RangeeEntete) {
        if (mode == bandeau::Simple) return;
        // Only Normal mode colours the header row. The flag is kept for the markers, whose
        // background must be cleared in the same colour.
        if (mode == bandeau::Normal) {
            surlignee = true;
            s.FillRect(ligne, kCouleurEntete);
            s.Ligne(QPoint(ligne.right() - 1, ligne.top()), QPoint(ligne.right() - 1, ligne.bottom()), forms::couleurs::vbWhite);
        }
    }
    // A separator between two vouchers.
    const RangeeBandeau& voisine = m_bandeau.rangee(p == 0 ? 1 : p - 1);
    // A row is compared with the one above it; the top row, having none, is compared with the one
    // below. For line rows of vouchers 12, 12 and 15 the separator is drawn above the third only.
    // A header row gets it whatever its neighbour.
    if (r.genre == RangeeEntete || (!voisine.vide() && voisine.piece != r.piece))
        s.Ligne(ligne.topLeft(), ligne.topRight(), core::GrisFonce);
    const ContexteTexteBandeau ctx = contexteTexte();
    for (int position = 1; position <= g.NbCol(); ++position) {
        const grid::ColonnePtr c = g.colonne(position);
        if (!c || !c->affichee()) continue;
        const QRect zone = g.zoneSaisie(position, 1);
        if (zone.width() <= 0) continue;
        int alignement = 0;
        const QString t = TexteChamp(c->Identifiant, r, ctx, alignement);
        if (t.isEmpty()) continue;
        QRect cellule(zone.x() + 2, ligne.top(), zone.width() - 5, hauteurLigne());
        // The columns the window draws itself show the line's markers, as in the grid.
        if (c->Style & grid::stylecol::DessineeParHote) {
            dessineMarqueurs(t, cellule, surlignee);
            continue;
        }
        s.DrawText(t, cellule,
            forms::DT_SINGLELINE | forms::DT_VCENTER | forms::DT_NOPREFIX
                | (alignement == 1 ? forms::DT_RIGHT : forms::DT_LEFT),
            0);
    }
}

// The markers of a row's cell: first the room of eight boxes cleared with the row's background.
void BandeauEcritures::dessineMarqueurs(const QString& lettres, const QRect& cellule, bool surlignee)
{
    forms::PictureBox& p = m_f.PictureEnt;
    // Built at the first marker drawn and kept for the later ones.
    if (!m_ecranMarqueurs) m_ecranMarqueurs = std::make_unique<grid::EcranForms>(m_f, p, m_f.Saisie1);
    if (!m_f.m_saisie.etat().pieceUnique) {
        // A box is the width of a letter plus 3 pixels: with a letter of 8 pixels, eight boxes
        // take 88, cut to the cell's width if that is smaller.
        const int boite = static_cast<int>(p.TextWidth(QStringLiteral("A")) / kTwips) + 3;
        QRect fond = cellule;
        fond.setWidth(std::min(cellule.width(), 8 * boite));
        p.Dessin().FillRect(fond, surlignee ? kCouleurEntete : forms::couleurs::vbWhite);
    }
    DessineMarqueurs(*m_ecranMarqueurs, grid::Cible::Lignes, lettres,
        QRect(cellule.topLeft(), QPoint(cellule.right(), cellule.bottom())), p.FontSize());
}

// Nothing is framed when the band has no rows or the position lies past the last one. The frame's
// look tells whether the band has the focus, hence the repaint in gotFocus() and lostFocus().
void BandeauEcritures::dessineCurseur()
{
    const int p = m_bandeau.courante();
    if (m_bandeau.derniere() < 0 || p > m_bandeau.derniere()) return;
    const QRect r(0, HautLigne(p), largeurRangees(), hauteurLigne());
    m_f.PictureEnt.Dessin().Rectangle(r, m_focus ? 0 : core::GrisFonce, m_focus ? 1 : 3);
}

void BandeauEcritures::MontreBandeau()
{
    forms::Surface& s = m_f.PictureEnt.Dessin();
    // The whole surface is cleared, not just the rows, so nothing remains below the last one when
    // there are fewer rows than before. The 4 pixels are those largeur() takes off.
    s.FillRect(QRect(0, 0, largeur() + 4, static_cast<int>(enPixels(m_f.PictureEnt.Height()))), forms::couleurs::vbWhite);
    dessineTitre();
    for (int p = 0; p <= m_bandeau.derniere(); ++p)
        DessineLigneBandeau(p);
    // The frame comes after the rows, because each row's background would paint over it.
    dessineCurseur();
    s.Refresh();
}

void BandeauEcritures::FocusGrille()
{
    if (m_f.Saisie1.Enabled() && m_f.Saisie1.Visible()) core::DonneFocus(m_f.Saisie1);
}

// ---------------------------------------------------------------------------------------------
// Events

void BandeauEcritures::gotFocus()
{
    // Noted before the tests below, so the window knows the band has the focus even when the rest
    // is skipped.
    m_f.m_foyer = frmEcri::FoyerBande;
    if (!actif() || (m_f.m_grille && m_f.m_grille->CurMode() == kModeSansBande)) return;
    try {
        m_focus = true;
        m_f.AfficheStatut(kStatutBande);
        // While an opening is pending the window is not put on a new voucher.
        if (!m_bandeau.demandeOuverture) m_f.nouvellePiece();
        AfficheTotaux(false, true);
        MontreBandeau();
        m_f.etatBoutons();
    } catch (const vb::Erreur&) {
        m_f.piege(m_f.Caption() + QStringLiteral(" (BGF)"));
    }
}

void BandeauEcritures::lostFocus()
{
    // When the window itself is no longer active the band keeps its focused look and its status
    // text; only a move of the focus within the active window changes them.
    if (!actif()) return;
    m_focus = false;
    MontreBandeau();
    m_f.AfficheStatut(QString());
}

// The totals come after the move because they read the account of the row that has become current.
void BandeauEcritures::deplace(int code)
{
    m_bandeau.Deplace(code);
    AfficheTotaux(false, true);
}

// The key is passed by reference: a handled key is set to 0 so that it is not processed further,
// an unknown one is left untouched. Ctrl matters only for Page Up and Page Down, which then go to
// the first or last row.
void BandeauEcritures::keyDown(int& touche, int shift)
{
    if (!actif()) return;
    const bool ctrl = (shift & forms::vbCtrlMask) != 0;
    int code = 0;
    switch (touche) {
    case forms::vbKeyReturn:
        touche = 0;
        // Enter comes without a mouse press, so it has to raise the request itself; otherwise
        // OuvreRangee() would stop before opening.
        m_bandeau.demandeOuverture = true;
        OuvreRangee();
        return;
    case forms::vbKeyUp: code = deplacement::Precedente; break;
    case forms::vbKeyDown: code = deplacement::Suivante; break;
    case forms::vbKeyPageUp: code = ctrl ? deplacement::PremiereRangee : deplacement::PagePrecedente; break;
    case forms::vbKeyPageDown: code = ctrl ? deplacement::DerniereRangee : deplacement::PageSuivante; break;
    case forms::vbKeyHome: code = deplacement::Debut; break;
    case forms::vbKeyEnd: code = deplacement::Fin; break;
    case forms::vbKeyInsert:
        touche = 0;
        m_f.Bouton_Click(frmEcri::BoutonCreer);
        return;
    case forms::vbKeyDelete:
        touche = 0;
        m_f.Bouton_Click(6);
        return;
    default:
        return;
    }
    touche = 0;
    deplace(code);
}

void BandeauEcritures::mouseDown(int bouton, int shift, double x, double y)
{
    if (!actif()) return;
    const double py = souris(y);
    // Remembered until the release: a press in the title belongs to the grid, and mouseUp() must
    // send it the release even if the pointer has left the title by then.
    m_enTitre = py <= hauteurTitre();
    if (m_enTitre) {
        if (m_f.m_grille) m_f.m_grille->MouseDown(bouton, shift, souris(x), py, true);
        return;
    }
    if (bouton != forms::vbLeftButton) return;
    int clique = -1;
    for (int p = 0; p <= m_bandeau.derniere(); ++p) {
        // The first row whose bottom reaches the pointer is taken. With title and rows of 17
        // pixels, a press at 40 passes row 0, which ends at 35, and falls in row 1, which ends at
        // 52. Below the last row there is only a beep.
        if (HautLigne(p) + hauteurLigne() >= py) {
            clique = p;
            break;
        }
    }
    if (clique < 0) {
        core::ecran().Bip();
        return;
    }
    // The press only notes the row and the request: click() makes the row current, and the
    // double-click opens it.
    m_bandeau.demandeOuverture = true;
    m_bandeau.cliquee = clique;
}

void BandeauEcritures::mouseMove(int bouton, int shift, double x, double y)
{
    if (actif() && m_f.m_grille) m_f.m_grille->MouseMove(bouton, shift, souris(x), souris(y), true);
}

void BandeauEcritures::mouseUp(int bouton, int shift, double x, double y)
{
    // There is no test of the active window here, so a press already passed to the grid gets its
    // release in any case.
    if (!m_enTitre || !m_f.m_grille) return;
    m_enTitre = false;
    m_f.m_grille->MouseUp(bouton, shift, souris(x), souris(y));
}

void BandeauEcritures::click()
{
    if (!actif() || (m_f.m_grille && m_f.m_grille->CurMode() == kModeSansBande)) return;
    const int clique = m_bandeau.cliquee;
    // The row noted at the press is checked again against the last row, as the band may have
    // changed since. A click on the current row moves nothing, but the new voucher and the totals
    // below still follow.
    if (clique >= 0 && clique != m_bandeau.courante() && clique <= m_bandeau.derniere()) {
        m_bandeau.setCourante(clique);
        m_bandeau.cliquee = -1;
        MontreBandeau();
    }
    m_f.nouvellePiece();
    AfficheTotaux(false, true);
}

// ---------------------------------------------------------------------------------------------
// The arrows

void BandeauEcritures::flecheEnfoncee(int index, int bouton)
{
    if (!actif() || !(bouton & forms::vbLeftButton)) return;
    m_f.retourFoyer();
    // Noted before the move, so that a release handled during it can reset the value and keep the
    // timer from starting.
    m_flecheTenue = index;
    m_f.PicFleche(index).Picture(ImageFleche(index, true, largeurFleches()));
    try {
        m_f.DeplaceBandeau(DeplacementFleche(index));
    } catch (const vb::Erreur&) {
        // A move that failed returns before the timer is started, so it is not repeated.
        m_f.piege(m_f.Caption() + QStringLiteral(" (CellDpl)"));
        return;
    }
    // The move may have given the hand to a message box, during which the arrow was released.
    if (FlecheRepetee(index) && m_flecheTenue == index && m_f.Loaded()) m_f.TimerFleche.Enabled(true);
}

void BandeauEcritures::flecheRelachee(int index)
{
    // The timer stops whichever arrow is released, but the held arrow is forgotten only if it is
    // this one.
    m_f.TimerFleche.Enabled(false);
    if (m_flecheTenue == index) m_flecheTenue = -1;
    if (m_f.PicFleche.existe(index)) m_f.PicFleche(index).Picture(ImageFleche(index, false, largeurFleches()));
}

// Each tick of the timer while the arrow is shown pressed: its move once more.
void BandeauEcritures::repeteFleche()
{
    // The timer also stops by itself when no repeating arrow is held or the window is no longer
    // active, so it does not depend on the release being received.
    if (m_flecheTenue < 0 || !FlecheRepetee(m_flecheTenue) || !actif()) {
        m_f.TimerFleche.Enabled(false);
        return;
    }
    try {
        m_f.DeplaceBandeau(DeplacementFleche(m_flecheTenue));
    } catch (const vb::Erreur&) {
        // Stopped before the error is reported, so that no further tick tries the failing move
        // meanwhile.
        m_f.TimerFleche.Enabled(false);
        m_f.piege(m_f.Caption() + QStringLiteral(" (CellDpl)"));
    }
}

// ---------------------------------------------------------------------------------------------
// Opening a voucher of the band

void BandeauEcritures::OuvreRangee()
{
    if (!actif()) return;
    try {
        EtatSaisie& e = m_f.m_saisie.etat();
        const RefusOuverture rapprochement = RefusRapprochement(e.journal);
        if (rapprochement.refuse()) {
            core::MsgBoite(rapprochement.texte, rapprochement.titre);
            return;
        }
        if (m_bandeau.derniere() < 0) return;
        // A copy, since the calls below may move or reload the band while the row's kind and
        // header are still needed.
        const RangeeBandeau rangee = m_bandeau.rangee(m_bandeau.courante());
        const RefusOuverture declaration = RefusDeclaration(rangee.entete);
        if (declaration.refuse()) {
            core::MsgBoite(declaration.texte, declaration.titre);
            // The refused voucher must not stay the window's current one, so its number is cleared
            // before the window goes to a new voucher.
            e.entete.Piece = 0;
            m_f.nouvellePiece();
            return;
        }
        // Without a request nothing is opened. It is withdrawn before the work starts, so one key
        // press or double-click opens at most once, even if the opening fails.
        if (!m_bandeau.demandeOuverture) return;
        m_bandeau.demandeOuverture = false;
        if (rangee.vide()) {
            core::ecran().Bip();
            return;
        }
        // This puts the recordsets on the row, and LitEntetePiece() below reads the current header
        // record, so the order matters. When the row cannot be reached the window goes to a new
        // voucher.
        if (!m_bandeau.PositionneRangee(m_bandeau.courante())) {
            m_f.nouvellePiece();
            return;
        }
        // Raised while the header fields are filled from the record, so that these texts can be
        // told from typed ones; lowered before the header's cells are updated.
        if (m_f.m_cellules) m_f.m_cellules->remplissageEntete = true;
        LitEntetePiece(m_bandeau.entetes(), e.entete);
        e.enteteModifiee = false;
        m_f.Saisie(frmEcri::ChampDate).Text(m_f.m_saisie.TexteDate());
        m_f.Saisie(frmEcri::ChampDevise).Text(e.devisePiece());
        if (e.enteteEtendue()) m_f.Saisie(frmEcri::ChampLibelle).Text(e.libPiece());
        if (m_f.m_cellules) m_f.m_cellules->remplissageEntete = false;
        m_f.majEnteteCellules();
        // A line row passes its entry number, so that the grid stops on that line; a header row
        // passes 0, which also sends the focus to the label below when that field is enabled.
        const long numero = rangee.genre == RangeeLigne
            ? static_cast<long>(core::ValNum(m_bandeau.lignes()(QStringLiteral("Numero")).Value()))
            : 0;
        if (!ChargePiece(numero)) return;
        AfficheTotaux(false, false);
        if (numero == 0 && m_f.Saisie(frmEcri::ChampLibelle).Enabled()) core::DonneFocus(m_f.Saisie(frmEcri::ChampLibelle));
        else m_f.focusSaisie();
    } catch (const vb::Erreur&) {
        m_f.piege(m_f.Caption() + QStringLiteral(" (BDC)"));
    }
}

// Loads the voucher already placed in the shared state and moves the grid to entry `numero`, if
// one is given. False means that the voucher was refused, the user was told and the window has
// gone to a new voucher.
bool BandeauEcritures::ChargePiece(long numero)
{
    EtatSaisie& e = m_f.m_saisie.etat();
    const long piece = e.entete.Piece;
    // Only an existing voucher that has lines is reserved, and before its lines are loaded. An
    // empty text from ReservePiece() means it was granted.
    if (piece != 0 && PieceALignes(piece, m_f.m_rsLignes)) {
        const QString refus = ReservePiece(piece, m_f.m_pieceReservee);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("Accès pièce ") + QString::number(piece) + QStringLiteral(" refusé"));
            e.entete.Piece = 0;
            m_f.nouvellePiece();
            return false;
        }
    }
    m_f.chargePiece();
    if (!m_f.m_grille || numero == 0) return true;
    // Grid lines are found by entry number, not by position in the band. If the number is absent
    // the grid stays where it is and the load still counts as done.
    for (int i = 1; i <= m_f.m_grille->CurMaxLigne(); ++i) {
        if (static_cast<long>(core::ValNum(m_f.m_grille->DonneeL(i, colonne::Numero))) == numero) {
            m_f.m_grille->CurLig(i);
            break;
        }
    }
    return true;
}

// Passes the band what happened to the voucher just left. The mark of written entries is cleared
// once passed on, so the same writes are not reported again at the next exit. With a single
// voucher there is no band to inform and the mark is left alone.
void BandeauEcritures::ApresSortie(int mode, const EntetePiece& piece, bool supprimee)
{
    EtatSaisie& e = m_f.m_saisie.etat();
    if (e.pieceUnique) return;
    if (m_bandeau.ApresSortie(mode, piece, supprimee, e.ecrituresEcrites)) m_f.btnRefresh.Visible(false);
    e.ecrituresEcrites = false;
}

// ---------------------------------------------------------------------------------------------
// Totals

void BandeauEcritures::AfficheTotaux(bool bascule, bool depuisBande)
{
    EtatSaisie& e = m_f.m_saisie.etat();
    // For a treasury journal with its account, the window's caption carries the balance, debit
    // less credit: 1500 and 400 give 1100. The account is loaded anew at each call.
    if (!e.compteTresorerie.isEmpty() && e.typeJournal == QLatin1String("T")) {
        server::ClsCompte c;
        if (c.Init(e.compteTresorerie)) {
            const double solde = vb::CDbl(vb::Variant(c.vDebit(2))) - vb::CDbl(vb::Variant(c.vCredit(2)));
            m_f.Caption(m_f.m_saisie.LegendeTresorerie(c.vCompte(), c.vNom(), solde));
        }
    }
    const QString mois = m_f.Saisie(frmEcri::ChampMois).Text().trimmed();
    // A toggle goes to the next kind of totals. Otherwise the journal decides, unless the journal
    // field is empty, in which case the last kind stays.
    if (bascule) m_genreTotaux = GenreTotauxSuivant(m_genreTotaux, !mois.isEmpty(), e.journal);
    else if (!m_f.Saisie(frmEcri::ChampJournal).Text().trimmed().isEmpty()) m_genreTotaux = GenreTotaux(e.journal);

    ContexteTotaux ctx;
    ctx.journal = e.journal;
    ctx.nomJournal = e.nomJournal;
    ctx.mois = mois;
    ctx.debut = e.debutPeriode;
    ctx.fin = e.finPeriode;
    // The grid's totals replace the amounts in this copy only; the header in the shared state
    // keeps its own.
    ctx.entete = e.entete;
    // The voucher's totals as its lines stand in the grid, typed lines included.
    ctx.entete.Debit = vb::Currency::fromDouble(core::Arrondi(m_f.m_totaux.debit, core::dossier().NbDecimalesDossier));
    ctx.entete.Credit = vb::Currency::fromDouble(core::Arrondi(m_f.m_totaux.credit, core::dossier().NbDecimalesDossier));
    ctx.numeroPiece = e.options.active(option::E33);
    if (m_f.m_grille) {
        const int ligne = m_f.m_grille->CurLig() > 0 ? m_f.m_grille->CurLig() : 1;
        ctx.compte = core::TexteOuVide(m_f.m_grille->DonneeL(ligne, colonne::Compte));
    }
    // Seen from the band, a line row gives its own account in place of the grid's. A header row,
    // or a row that cannot be reached, leaves the grid's account. The recordset must be positioned
    // before its field is read.
    if (depuisBande && m_bandeau.rangee(m_bandeau.courante()).genre == RangeeLigne
        && m_bandeau.PositionneRangee(m_bandeau.courante()))
        ctx.compte = core::TexteOuVide(m_bandeau.lignes()(QStringLiteral("Compte")).Value());
    if (!ctx.compte.isEmpty()) {
        server::ClsCompte c;
        if (c.Init(ctx.compte)) ctx.nomCompte = c.vNom();
    }
    const TotauxAffiches t = CalculeTotaux(m_genreTotaux, ctx);
    // The title is fitted to the panel's width less 4 pixels, measured with the band's font.
    forms::Panel& titre = m_f.info(0);
    titre.Caption(TitreTotaux(t.titre, enPixels(titre.Width()) - 4,
        [this](const QString& s) { return m_f.PictureEnt.TextWidth(s) / kTwips; }));
    const QString format = FormatAffMontants();
    // When the chosen kind has no amounts, the three panels show their labels alone.
    const auto montant = [&](const vb::Currency& m) {
        return t.montants ? vb::Format(vb::Variant(m), format) + u' ' : QString();
    };
    m_f.info(1).Caption(QStringLiteral("Total Débit ") + montant(t.debit));
    m_f.info(2).Caption(QStringLiteral("Total Crédit ") + montant(t.credit));
    m_f.info(3).Caption(QStringLiteral("Solde ") + montant(t.solde()));
}

// ---------------------------------------------------------------------------------------------
// What the window offers the other commands

void frmEcri::DeplaceBandeau(int code, long piece)
{
    // The window may have no band yet, and with a single voucher the band is hidden; in both cases
    // the move is ignored. The arrows come through here too.
    if (!m_bandeau || m_saisie.etat().pieceUnique) return;
    m_bandeau->bandeau().Deplace(code, piece);
    m_bandeau->AfficheTotaux(false, true);
}

void frmEcri::AfficheTotaux(bool bascule, bool depuisBande)
{
    if (m_bandeau) m_bandeau->AfficheTotaux(bascule, depuisBande);
}

} // namespace entry
