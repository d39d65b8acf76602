/*
 * Carries out a grid's requests on real form controls: the line picture, the entry field and, when
 * the host has them, a header picture, a scroll bar and a strip of resource pictures. Drawing goes
 * into each picture's persistent surface, which reaches the screen when copie asks for a repaint.
 * In the other direction, relieControles hooks the controls' events to the grid and records the
 * grid in a process-wide table keyed by its line picture. The program's driver reads grid contents
 * through that table, and the destructor takes the entry out.
 */
#include "grid/fenetres/ecranforms.h"
#include "core/processus.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "grid/scroll.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/pilotedistant.h"
#include "platform/forms/surface.h"
#include "platform/qorctl/exports.h"
#include "platform/qorctl/stdsais.h"
#include "platform/qorcmn/qorpopupmenu.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QWidget>

namespace grid {

namespace {
    // The grids on the screen by their line picture, for the program's driver.
    struct GrillesAffichees
    {
        // The pointers are not owned: relieControles adds an entry and the EcranForms destructor
        // removes it, so a grid must live as long as its entry.
        QHash<const forms::Control*, Scroll*> table;
    };
    QHash<const forms::Control*, Scroll*>& grillesAffichees()
    {
        // The table lives in the process state object rather than in a global, so all callers
        // share one instance.
        return core::processus().etat<GrillesAffichees>().table;
    }

    // Returns a grid as rows of text for the driver, or nullopt when the control is not the line
    // picture of a recorded grid. The first row holds the column identifiers, then comes one row
    // per line, and last the cursor's row: "curseur", its line and its column. A grid of 2 columns
    // and 3 lines thus gives 5 rows.
    std::optional<QList<QStringList>> litGrille(forms::Control& c)
    {
        Scroll* g = grillesAffichees().value(&c);
        if (!g) return std::nullopt;
        QList<QStringList> lignes;
        QStringList identifiants;
        for (int i = 1; i <= g->NbCol(); ++i) identifiants << g->GetIdentifiant(i);
        lignes << identifiants;
        // Lines and columns count from 1 up to and including NbLigne and NbCol; an empty grid
        // gives just the identifiers and the cursor row.
        for (int l = 1; l <= g->NbLigne(); ++l) {
            QStringList cellules;
            for (const QString& id : identifiants) cellules << vb::CStr(g->DonneeL(l, id));
            lignes << cellules;
        }
        lignes << QStringList { QStringLiteral("curseur"), QString::number(g->CurLig()), g->Curcol() };
        return lignes;
    }
    // Used both to draw and to measure, so that largeurTexte agrees with what texte puts on the
    // picture.
    QFont qfont(const Police& p)
    {
        QFont f(p.nom);
        // Qt refuses a point size of zero or less, so such a size becomes 8, the default of
        // Police; 9.75 stays 9.75.
        f.setPointSizeF(p.taille > 0 ? p.taille : 8);
        f.setBold(p.gras);
        f.setItalic(p.italique);
        f.setUnderline(p.souligne);
        return f;
    }
    constexpr long Noir = 0;
} // namespace

// The picture and the entry field are required, hence references; the bar, the header and the
// resource strip may be null, and the methods that use them test for it.
EcranForms::EcranForms(forms::Form& form, forms::PictureBox& picture, qorctl::StdSais& saisie, forms::ScrollBar* barre,
    forms::PictureBox* entete, forms::PictureBox* ressources)
    : m_form(form)
    , m_picture(picture)
    , m_saisie(saisie)
    , m_barre(barre)
    , m_entete(entete)
    , m_ressources(ressources)
{
    // Taken before the grid can call lectureSeule, which overwrites the field's own setting with 0
    // or 1.
    m_indicateur = m_saisie.LectureSeule();
}

// Without a header picture, anything aimed at Entete lands on the line picture, so callers that
// must tell them apart ask aEntete first.
forms::PictureBox& EcranForms::cible(Cible c) const
{
    return c == Cible::Entete && m_entete ? *m_entete : m_picture;
}

// ---------------------------------------------------------------- pictures

void EcranForms::preparePicture(Cible c)
{
    forms::PictureBox& p = cible(c);
    p.AutoRedraw(true);
    p.ScaleMode(forms::vbPixels);
    p.TabStop(false);
    if (c == Cible::Lignes) {
        // The field and the bar become children of the line picture, because the grid places them
        // in that picture's coordinates. The container is set only when it differs.
        if (m_saisie.Container() != &m_picture) m_saisie.Container(m_picture);
        if (m_barre && m_barre->Container() != &m_picture) m_barre->Container(m_picture);
        if (m_ressources) {
            m_ressources->AutoRedraw(true);
            // The strip is a mere source of images for ressource and is never shown itself.
            m_ressources->Visible(false);
        }
    }
}

int EcranForms::largeur(Cible c) const
{
    return static_cast<int>(cible(c).Width());
}

int EcranForms::hauteur(Cible c) const
{
    return static_cast<int>(cible(c).Height());
}

int EcranForms::scaleWidth(Cible c) const
{
    return static_cast<int>(cible(c).ScaleWidth());
}

int EcranForms::scaleHeight(Cible c) const
{
    return static_cast<int>(cible(c).ScaleHeight());
}

int EcranForms::gauche() const
{
    return static_cast<int>(m_picture.Left());
}

int EcranForms::haut() const
{
    return static_cast<int>(m_picture.Top());
}

void EcranForms::dimensionne(Cible c, int largeur, int hauteur)
{
    // Left and Top are passed back unchanged, so only the size changes.
    cible(c).Move(cible(c).Left(), cible(c).Top(), largeur, hauteur);
}

long EcranForms::backColor(Cible c) const
{
    return cible(c).BackColor();
}

void EcranForms::backColor(Cible c, long couleur)
{
    cible(c).BackColor(couleur);
    // The control and its drawing surface each hold a background colour; both are set so that
    // later drawing matches the property.
    cible(c).Dessin().BackColor(couleur);
}

long EcranForms::foreColor() const
{
    return m_picture.ForeColor();
}

void EcranForms::foreColor(long couleur)
{
    m_picture.ForeColor(couleur);
    m_picture.Dessin().ForeColor(couleur);
}

Police EcranForms::police(Cible c) const
{
    const forms::PictureBox& p = cible(c);
    return Police { p.FontName(), p.FontSize(), p.FontBold(), p.FontItalic(), p.FontUnderline() };
}

// ---------------------------------------------------------------- drawing

void EcranForms::remplit(Cible c, const QRect& r, long couleur)
{
    cible(c).Dessin().FillRect(r, couleur);
}

void EcranForms::ligne(Cible c, QPoint a, QPoint b, long couleur)
{
    cible(c).Dessin().Ligne(a, b, couleur);
}

void EcranForms::texte(Cible c, const QString& t, const QRect& r, int drapeaux, long couleur, const Police& p)
{
    // Empty text returns before any font is built or swapped.
    if (t.isEmpty()) return;
    forms::Surface& s = cible(c).Dessin();
    const QFont avant = s.Font();
    s.Font(qfont(p));
    QRect zone = r;
    s.DrawText(t, zone, drapeaux, couleur);
    // The surface keeps its font between calls, so the previous one is put back for whatever draws
    // next.
    s.Font(avant);
}

int EcranForms::largeurTexte(const QString& t, const Police& p) const
{
    return QFontMetrics(qfont(p)).horizontalAdvance(t);
}

void EcranForms::rectangleXor(const QRect& r, long fond, long bord, int styleBord)
{
    forms::Surface& s = m_picture.Dessin();
    const int mode = s.DrawMode();
    // The mode stays on the surface, so it is saved and put back around the fill; left in XOR,
    // ordinary drawing that follows would mix with the pixels below.
    s.DrawMode(forms::vbXorPen);
    s.Line(r.left(), r.top(), r.right(), r.bottom(), fond, forms::Boite::BF);
    s.DrawMode(mode);
    // The border is a second XOR pass over the fill. An invisible style skips it, and the call
    // that erases must be given the same style and colours as the one that drew.
    if (styleBord != StyleTraitInvisible) s.RectangleXor(r, bord);
}

void EcranForms::ligneXor(Cible c, QPoint a, QPoint b, long couleur)
{
    cible(c).Dessin().LigneXor(a, b, couleur);
}

void EcranForms::cadre(const QRect& r, long couleur, int style)
{
    // The rectangle passed on is one pixel wider and taller than r: 20 by 15 becomes 21 by 16.
    m_picture.Dessin().Rectangle(r.adjusted(0, 0, 1, 1), couleur, 1, style);
}

void EcranForms::decale(const QRect& r, int dy)
{
    m_picture.Dessin().ScrollDC(r, 0, dy);
}

// Cuts square k out of the strip. With a strip 64 pixels wide and n = 4, the side is 16, and k = 2
// copies from x = 16. Nothing is drawn without a strip, or when it is narrower than n pixels,
// which covers a strip with no picture.
void EcranForms::ressource(int k, int n, QPoint p)
{
    if (!m_ressources || n < 1) return;
    const QPixmap bande = m_ressources->Picture();
    const int s = bande.width() / n;
    if (s < 1) return;
    m_picture.Dessin().Picture(QRect(p, QSize(s, s)), bande.copy(s * (k - 1), 0, s, s));
}

int EcranForms::largeurRessources() const
{
    return m_ressources ? m_ressources->Picture().width() : 0;
}

// The surface shows what was drawn at the widget's next paint: the copy asks for it.
void EcranForms::copie(Cible c, const QRect&)
{
    // The rectangle is not used: the whole widget is marked for repainting, and Qt merges repeated
    // requests into one paint. Before the widget exists there is nothing to refresh.
    if (QWidget* w = cible(c).widgetCree()) w->update();
}

// The ghost is drawn into the persistent image itself, so the pixels under it are saved first for
// restaure. There is one saved copy: each ghost must be taken away by restaure before the next is
// drawn, or the copy would hold the earlier ghost.
void EcranForms::fantome(Cible c, const QRect& zone, QPoint source)
{
    forms::Surface& s = cible(c).Dessin();
    m_sousFantome = s.image().copy(zone);
    // The cell starts at row 2 of the picture and is one pixel narrower and two shorter than the
    // zone. A zone at x = 50 of 80 by 20 receives 79 by 18 pixels at (50, 2), which are then
    // inverted and framed in black.
    s.BitBlt(QRect(source, QSize(zone.width() - 1, zone.height() - 2)), QPoint(zone.left(), 2));
    s.InvertRect(QRect(zone.left(), 2, zone.width() - 1, zone.height() - 2));
    s.Rectangle(zone, Noir);
}

void EcranForms::restaure(Cible c, const QRect& zone)
{
    // Does nothing when no ghost is pending, so a repeated call is harmless. The zone must be the
    // one given to fantome, since the saved pixels are put back there.
    if (m_sousFantome.isNull()) return;
    cible(c).Dessin().Picture(zone, QPixmap::fromImage(m_sousFantome));
    m_sousFantome = QImage();
}

// ---------------------------------------------------------------- scroll bar

int EcranForms::largeurBarre() const
{
    return m_barre ? static_cast<int>(m_barre->Width()) : 0;
}

void EcranForms::largeurBarre(int v)
{
    if (m_barre) m_barre->Width(v);
}

void EcranForms::placeBarre(int gauche, int haut, int hauteur)
{
    // A picture too short for the bar can give a height of zero or less; the bar then keeps one
    // pixel.
    if (m_barre) m_barre->Move(gauche, haut, m_barre->Width(), std::max(1, hauteur));
}

void EcranForms::barre(int min, int max, int valeur)
{
    if (!m_barre) return;
    // The limits go first, so that the value is set against the new range and not the old one.
    m_barre->Min(min);
    m_barre->Max(max);
    m_barre->Value(valeur);
}

void EcranForms::maxBarre(int max)
{
    // Writes only a real change, which spares the bar needless updates when the grid repeats the
    // same maximum.
    if (m_barre && m_barre->Max() != max) m_barre->Max(max);
}

void EcranForms::valeurBarre(int v)
{
    if (m_barre) m_barre->Value(v);
}

int EcranForms::valeurBarre() const
{
    return m_barre ? m_barre->Value() : 0;
}

void EcranForms::pasBarre(int petit, int grand)
{
    if (!m_barre) return;
    m_barre->SmallChange(petit);
    // A large step of 0 becomes 1, the smallest a VB scroll bar accepts.
    m_barre->LargeChange(std::max(1, grand));
}

void EcranForms::barreActive(bool v)
{
    if (m_barre) m_barre->Enabled(v);
}

// ---------------------------------------------------------------- entry field

QString EcranForms::texteSaisie() const
{
    return m_saisie.Text();
}

void EcranForms::texteSaisie(const QString& t)
{
    m_saisie.Text(t);
}

double EcranForms::valeurSaisie() const
{
    return m_saisie.ValeurNum();
}

void EcranForms::valeurSaisie(double v)
{
    m_saisie.ValeurNum(v);
}

QString EcranForms::defautSaisie() const
{
    return m_saisie.Text();
}

void EcranForms::defautSaisie(const QString& v)
{
    m_saisie.Text(v);
}

int EcranForms::typeChamp() const
{
    return m_saisie.TypeChamp();
}

void EcranForms::typeChamp(int v)
{
    m_saisie.TypeChamp(v);
}

QString EcranForms::formatSaisie() const
{
    return m_saisie.Format();
}

void EcranForms::formatSaisie(const QString& v)
{
    m_saisie.Format(v);
}

QString EcranForms::paramSaisie() const
{
    return m_saisie.Param();
}

void EcranForms::paramSaisie(const QString& v)
{
    m_saisie.Param(v);
}

void EcranForms::aideSaisie(long id)
{
    m_saisie.HelpContextID(static_cast<int>(id));
}

void EcranForms::lectureSeule(bool v)
{
    m_saisie.LectureSeule(v ? 1 : 0);
}

void EcranForms::dateSaisie(int& jour, int& mois, int& annee) const
{
    m_saisie.DateSaisie(jour, mois, annee);
}

void EcranForms::messageSaisie(int message)
{
    m_saisie.Message(message);
}

void EcranForms::prepareSaisie(int hauteur)
{
    m_saisie.TabStop(true);
    // Makes the field report navigation keys through its Deplacement event, which relieControles
    // passes to the grid.
    m_saisie.GereDeplacements(true);
    m_saisie.Height(hauteur);
}

int EcranForms::gaucheSaisie() const
{
    return static_cast<int>(m_saisie.Left());
}

int EcranForms::hautSaisie() const
{
    return static_cast<int>(m_saisie.Top());
}

void EcranForms::placeSaisie(int x, int y, int largeur)
{
    // No height is passed: the one set by prepareSaisie stays. A column squeezed to nothing still
    // gives the field a width of 1.
    m_saisie.Move(x, y, std::max(1, largeur));
}

void EcranForms::parqueSaisie()
{
    // The field is moved aside, not hidden: it stays visible and enabled, so saisieDisponible does
    // not tell whether it is parked. placeSaisie brings it back.
    m_saisie.Left(GaucheParquee);
}

bool EcranForms::saisieDisponible() const
{
    // The form must be visible too, since a visible field on a hidden form cannot take the focus.
    return m_saisie.Visible() && m_saisie.Enabled() && m_form.Visible();
}

void EcranForms::focusSaisie()
{
    m_saisie.SetFocus();
}

void EcranForms::rendFocusSaisie()
{
    if (!saisieDisponible()) return;
    // Must come before SetFocus, so that the field already knows it is to keep its value when the
    // focus arrives.
    m_saisie.GardeFocus();
    m_saisie.SetFocus();
}

// ---------------------------------------------------------------- host window and screen

void EcranForms::echellePixels()
{
    m_form.ScaleMode(forms::vbPixels);
}

int EcranForms::scaleWidthFenetre() const
{
    return static_cast<int>(m_form.ScaleWidth());
}

int EcranForms::scaleHeightFenetre() const
{
    return static_cast<int>(m_form.ScaleHeight());
}

int EcranForms::largeurFenetre() const
{
    return static_cast<int>(m_form.Width());
}

int EcranForms::hauteurFenetre() const
{
    return static_cast<int>(m_form.Height());
}

void EcranForms::tailleFenetre(int largeur, int hauteur)
{
    m_form.Move(m_form.Left(), m_form.Top(), largeur, hauteur);
}

bool EcranForms::fenetreReduite() const
{
    return m_form.WindowState() == forms::vbMinimized;
}

bool EcranForms::fenetreActive() const
{
    // relieControles uses this to drop mouse and focus events that reach the controls while
    // another form is active.
    return forms::Screen::ActiveForm() == &m_form;
}

Ecran::Focus EcranForms::focus() const
{
    const forms::Control* c = m_form.ActiveControl();
    // The null tests matter: when no control is active c is null, and comparing it with a missing
    // header would answer Picture instead of Autre. The bar's test below serves the same end.
    if (c == &m_picture || (m_entete && c == m_entete)) return Focus::Picture;
    if (c == &m_saisie) return Focus::Saisie;
    if (m_barre && c == m_barre) return Focus::Barre;
    return Focus::Autre;
}

QRect EcranForms::onglet() const
{
    // A host without a tab control gives an empty rectangle.
    if (!m_onglet) return {};
    return QRect(static_cast<int>(m_onglet->Left()), static_cast<int>(m_onglet->Top()), static_cast<int>(m_onglet->Width()),
        static_cast<int>(m_onglet->Height()));
}

void EcranForms::dimensionneOnglet(int largeur, int hauteur)
{
    if (m_onglet) m_onglet->Move(m_onglet->Left(), m_onglet->Top(), largeur, hauteur);
}

int EcranForms::twipsParPixelX() const
{
    return forms::Screen::TwipsPerPixelX;
}

int EcranForms::twipsParPixelY() const
{
    return forms::Screen::TwipsPerPixelY;
}

int EcranForms::pixelsEcranY(double taille) const
{
    return core::PixelsEcranY(taille);
}

long EcranForms::couleurBoutons() const
{
    return forms::GetSysColor(15);
}

long EcranForms::eclaircir(long c) const
{
    return qorctl::Eclaircir(c);
}

long EcranForms::assombrir(long c) const
{
    return qorctl::Assombrir(c);
}

void EcranForms::bip()
{
    QApplication::beep();
}

// Translates the grid's pointer numbers to standard ones: 102 gives the horizontal sizing arrows,
// 105, 106 and 208 the plain arrow, 11 the hourglass, and any other number the default pointer.
// Both pictures receive the same one.
void EcranForms::pointeur(int p)
{
    int v = forms::vbDefault;
    if (p == pointeurs::Bordure) v = forms::vbSizeWE;
    else if (p == pointeurs::TriCroissant || p == pointeurs::TriDecroissant || p == pointeurs::ColonneDeplacee)
        v = forms::vbArrow;
    else if (p == pointeurs::Sablier)
        v = forms::vbHourglass;
    m_picture.MousePointer(v);
    if (m_entete) m_entete->MousePointer(v);
}

int EcranForms::pointeurEcran() const
{
    return forms::Screen::MousePointer();
}

void EcranForms::pointeurEcran(int p)
{
    forms::Screen::MousePointer(p);
}

void EcranForms::confineSouris(Cible c, const QRect& r)
{
    // The rectangle is in the picture's own coordinates, hence the widget passed with it. When the
    // widget is not yet created, the mouse is left as it was.
    if (r.isNull() || r.isEmpty())
        forms::LibereSouris();
    else if (QWidget* w = cible(c).widgetCree())
        forms::ConfineSouris(w, r);
}

void EcranForms::placeSouris(Cible c, QPoint p)
{
    if (QWidget* w = cible(c).widgetCree()) {
        // The cursor is set in screen coordinates, while p is relative to the picture.
        const QPoint g = w->mapToGlobal(p);
        forms::SetCursorPos(g.x(), g.y());
    }
}

bool EcranForms::aFenetre() const
{
    return m_form.Loaded();
}

void EcranForms::hautPicture(int haut)
{
    m_picture.Top(haut);
}

int EcranForms::largeurEcran() const
{
    return static_cast<int>(forms::Screen::Width());
}

bool EcranForms::fenetreAgrandie() const
{
    return m_form.WindowState() == forms::vbMaximized;
}

void EcranForms::centreFenetre()
{
    core::CentreFenetre(m_form, true);
}

QString EcranForms::menuContextuel(const QList<ElementMenu>& elements)
{
    qorcmn::QorPopupMenu menu;
    for (const ElementMenu& e : elements) {
        menu.AddItem(e.legende, e.cle, {}, e.coche);
        // Visibility and data are attached by key, so the item must be added first, and a
        // separator, having no key, takes neither.
        if (!e.cle.isEmpty()) {
            menu.Visible(e.cle, e.visible);
            menu.UserData(e.cle, static_cast<int>(e.donnee));
        }
    }
    // The mouse position is already in screen coordinates.
    const QPoint p = QCursor::pos();
    return menu.Execute(p.x(), p.y(), nullptr);
}

void EcranForms::activeBoutonComplement(bool actif)
{
    if (m_boutonComplement) m_boutonComplement->Enabled(actif);
}

// ---------------------------------------------------------------- forwarding

EcranForms::~EcranForms()
{
    // After this litGrille answers nullopt for the picture instead of following a pointer to the
    // grid.
    grillesAffichees().remove(&m_picture);
}

// Connects one grid to its controls. The handlers keep references to the grid and the screen
// object, so both must outlive any event the controls can still raise. Calling it again for the
// same picture replaces its table entry and its handlers.
void relieControles(Scroll& grille, EcranForms& ecran)
{
    // The static initialiser runs once per process, so the driver gets a single reader however
    // many grids are connected; the reader finds the right grid through the table.
    static const bool lecteur = [] {
        forms::PiloteDistant::ajouteLecteurGrille(litGrille);
        return true;
    }();
    (void)lecteur;
    grillesAffichees().insert(&ecran.picture(), &grille);
    forms::PictureBox& p = ecran.picture();
    p.MouseDown = [&grille, &ecran](int b, int s, double x, double y) {
        if (ecran.fenetreActive()) grille.MouseDown(b, s, x, y);
    };
    p.MouseMove = [&grille, &ecran](int b, int s, double x, double y) {
        if (ecran.fenetreActive()) grille.MouseMove(b, s, x, y);
    };
    // Unlike the press and the move, the release is passed on even when the window is no longer
    // active, so that a drag begun earlier can still end.
    p.MouseUp = [&grille](int b, int s, double x, double y) { grille.MouseUp(b, s, x, y); };
    if (forms::PictureBox* e = ecran.pictureEntete()) {
        e->MouseDown = [&grille, &ecran](int b, int s, double x, double y) {
            // The last argument tells the grid that the coordinates belong to the header picture,
            // not to the lines.
            if (ecran.fenetreActive()) grille.MouseDown(b, s, x, y, true);
        };
        e->MouseMove = [&grille, &ecran](int b, int s, double x, double y) {
            if (ecran.fenetreActive()) grille.MouseMove(b, s, x, y, true);
        };
        e->MouseUp = [&grille](int b, int s, double x, double y) { grille.MouseUp(b, s, x, y); };
    }
    if (forms::ScrollBar* b = ecran.scrollBar()) {
        // Not filtered by the active window, unlike the focus event below.
        b->Change = [&grille] { grille.VScrollChange(); };
        // The bar taking the focus counts as the grid taking it, just as for the entry field.
        b->GotFocus = [&grille, &ecran] {
            if (ecran.fenetreActive()) grille.GotFocus();
        };
    }
    qorctl::StdSais& s = ecran.saisie();
    s.GotFocus = [&grille, &ecran] {
        if (ecran.fenetreActive()) grille.GotFocus();
    };
    // The focus passing through another control and straight back (after a drop-down's answer)
    // leaves no cell: the cell would be checked, and its missing amount asked, before the user
    // typed it.
    s.LostFocus = [&grille] {
        if (!forms::focusEnPassage()) grille.SaisieLostFocus();
    };
    s.Deplacement = [&grille](int code) { grille.Deplacement(code); };
}

} // namespace grid
