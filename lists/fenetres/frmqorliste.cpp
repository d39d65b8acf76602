/*
 * Draws a list page by page on a picture box and turns mouse, keyboard and buttons into calls on
 * the list logic, m_liste, which holds rows, position, sort and filters. Form_Load links the logic
 * to the window, loads it, then has disposition place the controls, set the page size and paint.
 * Each painting recomputes the column edges in m_defil, then refreshes the bar from the logic. Two
 * flags are shared throughout: m_charge blocks painting and keys until the load has succeeded, and
 * m_peinture keeps the scroll bars' own updates from being taken for the user's.
 */
#include "lists/fenetres/frmqorliste.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/statut.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "lists/fenetres/frmchercher.h"
#include "lists/fenetres/frmlistechamps.h"
#include "lists/fenetres/frmlistefiltre.h"
#include "lists/requete.h"
#include "lists/vues.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilotedistant.h"
#include "platform/forms/surface.h"
#include "platform/qorcmn/qorcmn.h"
#include "platform/vb/erreur.h"
#include "print/formatage.h"

#include <QFontMetrics>
#include <QWidget>
#include <functional>
#include <optional>

namespace lists {

namespace {

    // Colours hold red in the low byte and blue in the high one: 0xC0FFFF reads red FF, green FF,
    // blue C0, hence the light yellow.
    constexpr long kNoir = 0x000000;
    constexpr long kFaceBouton = 0xE0E0E0;
    constexpr long kJauneClair = 0xC0FFFF; // RGB(255, 255, 192)
    constexpr long kCurseur = 0x800000; // RGB(0, 0, 128)
    constexpr long kRougeFonce = 0x000080; // RGB(128, 0, 0)
    constexpr long kCyanClair = 0xFFFF80; // RGB(128, 255, 255)
    constexpr int kHauteurBoutonsHoriz = 30;
    constexpr int kHauteurBarre = 22;
    constexpr int kLargeurScroll = 17;
    constexpr int kLargeurRecherche = 80;
    constexpr int kLargeurLibelleRecherche = 120;
    constexpr int kEcartsRecherche = 30; // the gaps, the dialog's button and a margin
    // Given in pixels like the other widths here, because disposeBarre computes in pixels and
    // multiplies by kTwips at the Move; kTailleMinimale stays in twips as it is compared with the
    // window's own size.
    constexpr int kLargeurHScroll = 500 / core::kTwips;
    constexpr int kTailleMinimale = 2400; // twips
    constexpr int kAideListe = 20; // the help code of the lists, for a window opened without a topic

    // Gives the text a cell shows. Null and empty values give an empty text, and a value that its
    // column's format cannot take falls back to its plain conversion, so that one bad cell does
    // not stop the painting.
    QString texteCellule(const vb::Variant& v, const ColonneListe& c)
    {
        if (v.isNull() || v.isEmpty()) return {};
        QString t;
        try {
            t = c.format.isEmpty() ? vb::CStr(v) : vb::CStr(print::FormateValeur(v, c.format));
        } catch (const vb::Erreur&) {
            t = vb::CStr(v);
        }
        // Line breaks and tabs become spaces, to keep the text on one line: "a", CR, LF, "b" gives
        // "a", two spaces, "b".
        if (c.type == 12) {
            t.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
            t.replace(u'\r', u' ').replace(u'\t', u' ').replace(u'\n', u' ');
        }
        return core::TexteRTF(t);
    }

    // Answers only for the picture box of a list window; for other controls the empty optional
    // says that this reader does not apply.
    std::optional<QList<QStringList>> litPage(forms::Control& c)
    {
        auto* f = dynamic_cast<frmQORListe*>(&c.Parent());
        if (!f || &c != &f->pic) return std::nullopt;
        return f->TextesPage();
    }

} // namespace

frmQORListe::frmQORListe()
    : forms::Form(QStringLiteral("frmQORListe"))
{
    // A function-local static is initialised once, so the reader is added by the first list window
    // built and not again by the next ones.
    static const bool lecteur = [] {
        forms::PiloteDistant::ajouteLecteurGrille(litPage);
        return true;
    }();
    (void)lecteur;
}

// Returns the page as rows of text: titles, column indexes, screen edges, sort marks, row colours,
// then one row per record. A page of 3 records thus gives 5 + 3 = 8 lists. Except for the colours,
// which go by record, the lists have one entry per visible column, in the same order.
QList<QStringList> frmQORListe::TextesPage()
{
    const QList<ColonneListe>& colonnes = m_liste.colonnes();
    QList<int> vues;
    for (int j = 0; j < colonnes.size(); ++j)
        if (m_defil.Visible(j)) vues << j;
    QStringList titres, index, bords, tris;
    for (int j : vues) {
        titres << colonnes.at(j).titre;
        index << QString::number(j);
        const auto [gauche, droite] = m_defil.BordEcran(j);
        bords << QStringLiteral("%1:%2").arg(gauche).arg(droite);
        QString tri;
        for (int rang : { 0, 1 }) {
            bool descendant = false;
            // The first sort key reads "1", the second "2", with " desc" added when descending; an
            // unsorted column keeps an empty text.
            if (m_liste.ColonneTri(rang, &descendant) == j)
                tri = QString::number(rang + 1) + (descendant ? QStringLiteral(" desc") : QString());
        }
        tris << tri;
    }
    QStringList couleurs;
    for (const LignePage& l : m_liste.Page())
        couleurs << (l.couleur < 0 ? QString() : QString::number(l.couleur));
    QList<QStringList> r { titres, index, bords, tris, couleurs };
    for (const LignePage& l : m_liste.Page()) {
        QStringList cellules;
        for (int j : vues)
            cellules << (j < l.valeurs.size() ? texteCellule(l.valeurs.at(j), colonnes.at(j)) : QString());
        r << cellules;
    }
    return r;
}

void frmQORListe::Init(const InitListe& init)
{
    m_liste.Init(init);
}

void frmQORListe::Construit()
{
    Caption(QStringLiteral("Liste"));
    KeyPreview(true);
    Move(0, 0, 9000, 6600);
    pic.AutoRedraw(true);
    pic.BorderStyle(0);
    // This box sits outside the window: it takes the keyboard focus while the user works in the
    // list, leaving the search box free to tell by its own focus whether typing is meant for it.
    txtFocus.Move(-1000, -1000, 100, 100);
    lblMarques.Alignment(1);
    lblAffTotal.Alignment(1);
    lblAffTotal.ForeColor(core::GrisFonce);
    BtnStat.Caption(QStringLiteral("Σ"));
    BtnStat.ToolTipText(QStringLiteral("Totaux"));
    btnRefresh.Caption(QStringLiteral("↻"));
    btnRefresh.ToolTipText(QStringLiteral("Rafraîchir la liste"));
    btnRefresh.Visible(false);
    tim.Interval(100);
    // Stays off until Form_Load has loaded and laid out the list.
    tim.Enabled(false);
    tim.Tick = [this] {
        try {
            m_liste.Tick();
            metsAJourBarre();
            metsAJourIcones();
        } catch (const vb::Erreur&) {
        }
    };
    VScroll.Change = [this] {
        // metsAJourBarre changes this bar at each painting; without the flag, its update would
        // come back here as a move of the current row.
        if (!m_peinture) m_liste.Positionne(VScroll.Value(), 5);
    };
    HScroll.Visible(false);
    // Serves both the drag and its end. The old offset is read first because decale wants the
    // difference: going from 40 to 100 gives -60, and the columns move left.
    const auto defile = [this] {
        const int avant = m_defil.Valeur();
        if (!m_peinture && m_defil.setValeur(HScroll.Value()) && m_charge) decale(avant - m_defil.Valeur());
    };
    HScroll.Change = defile;
    HScroll.Scroll = defile;
    btnRefresh.Click = [this] { m_liste.RegenereRcs(); };
    BtnStat.Click = [this] {
        m_liste.BasculeTotaux();
        txtFocus.SetFocus();
    };
    txtRecherche.GotFocus = [this] { m_rechercheActive = true; };
    // The logic keeps the search text; metsAJourBarre writes it back into the box only when the
    // two differ, which ends the exchange after one turn.
    txtRecherche.Change = [this] { m_liste.setTexteRecherche(txtRecherche.Text()); };
    txtRecherche.LostFocus = [this] { m_rechercheActive = false; };
    // The mouse comes in twips (the surface's scale); the page is laid out in pixels.
    pic.MouseMove = [this](int bouton, int, double x, double y) {
        // The last position is kept in pixels for GetDernExpMove, which is asked later, without
        // coordinates.
        m_sourisX = int(x / core::kTwips);
        m_sourisY = int(y / core::kTwips);
        TitresMouseMove(bouton, m_sourisX, m_sourisY);
    };
    pic.MouseUp = [this](int bouton, int shift, double x, double y) {
        TitresMouseUp(bouton, shift, int(x / core::kTwips), int(y / core::kTwips));
    };
    pic.MouseDown = [this](int bouton, int shift, double x, double twips) {
        const int y = int(twips / core::kTwips);
        // Tells the keyboard logic whether the press fell on the rows, before any early return:
        // DblClick has no position of its own and relies on it. The titles then get the press
        // first, the right button opens the menu, and only what is left selects a row.
        m_clavier.Clic(y >= hautPremiereLigne());
        if (TitresMouseDown(bouton, shift, int(x / core::kTwips), y)) return;
        if (bouton == forms::vbRightButton && y >= hautPremiereLigne()) {
            AffPopupMenu(ColonneSous(int(x / core::kTwips)), int(x / core::kTwips), y);
            return;
        }
        const int ligne = ClavierListe::LigneSous(y, hautPremiereLigne(), m_hauteurLigne);
        if (ligne < 0) return;
        m_liste.Positionne(ligne - m_liste.ligneCourante());
        if (shift & forms::vbShiftMask) m_liste.Selectionne();
        txtFocus.SetFocus();
    };
    // A double click on a row goes through the same path as Enter, so both run the same button.
    pic.DblClick = [this] {
        if (!m_clavier.DoubleClicSurLigne()) return;
        int code = forms::vbKeyReturn;
        Form_KeyDown(code, 0);
    };
    // The position in this table is the button's index, on which BtnIco_Click switches; a new
    // order here needs the same change there.
    const char* icones[][2]
        = { { "F", "Appliquer un filtre à la liste" }, { "x", "Supprimer le filtre courant de la liste" },
              { "-", "Supprimer la sélection" }, { "+", "Créer un élément" },
              { "AF", "Afficher ou cacher les auto-filtres" } };
    for (int i = 0; i < 5; ++i) {
        if (!icones[i][0]) continue;
        forms::CommandButton& b = BtnIco.cree(i);
        b.Caption(QString::fromUtf8(icones[i][0]));
        b.ToolTipText(QString::fromUtf8(icones[i][1]));
    }
    // Shown only while a filter is in force; OuvreFiltreListe decides it again after each dialog.
    BtnIco(1).Visible(false);
    btnVues.Caption(QStringLiteral("Vues"));
    btnVues.ToolTipText(QStringLiteral("Gestion des vues"));
    btnVues.Click = [this] { OuvreGestionVues(); };
    BtnRech.cree(0).ToolTipText(QStringLiteral("Choisir la colonne de recherche"));
    BtnRech.cree(1).Caption(QStringLiteral("..."));
    BtnRech(1).ToolTipText(QStringLiteral("Chercher"));
    BtnRech.lie(&forms::CommandButton::Click, [this](int Index) {
        if (Index == 0)
            ChoisitColonneRecherche();
        else
            OuvreRecherche();
    });
    BtnIco.lie(&forms::CommandButton::Click, [this](int Index) { BtnIco_Click(Index); });
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Coche.lie(&forms::CheckBox::Click, [this](int Index) { Coche_Click(Index); });
}

// Common end of the handlers' catch blocks: the suffix tells in the message which handler failed,
// and the window is unloaded when GereErreur returns true. Callers must not touch the window after
// it.
void frmQORListe::erreur(const QString& suffixe)
{
    if (core::GereErreur(Caption() + suffixe) && Loaded()) forms::Unload(*this);
}

// Creates one control per button of the logic, under its action code, so that the Index received
// by Bouton_Click and Coche_Click is the action itself. Separators get no control; disposition
// only leaves room for them. A width of 0 or less falls back to 90 pixels.
void frmQORListe::creeBoutons()
{
    const InitListe& init = m_liste.init();
    m_largeurBoutons = init.LargBouton > 0 ? init.LargBouton : 90;
    for (const BoutonListe& b : m_liste.boutons()) {
        if (b.separateur) continue;
        if (b.coche) {
            qorctl::StdCoche& c = Coche.cree(b.action);
            c.Caption(b.legende);
            c.Value(b.cochee ? 1 : 0);
        } else {
            qorctl::StdBout& bt = Bouton.cree(b.action);
            bt.Caption(b.legende + u';' + b.libelleTouche);
            bt.ToolTipText(QString(b.legende).remove(u'&'));
        }
    }
}

void frmQORListe::Form_Load()
{
    try {
        // Comes before the load, during which the logic may already call the window back.
        m_liste.setEcran(this);
        creeBoutons();
        const InitListe& init = m_liste.init();
        lblMarques.Visible(init.MultiSelect);
        BtnStat.Visible(init.GestionTotaux);
        PositionListe p;
        // The saved place goes by view type and parent name. Without one, or with a width of 0,
        // the window is centred; a saved size below the minimum is raised to it.
        if (LitPositionListe(core::base().DbDossier, init.TypeVue, init.NomParent, p) && p.width > 0)
            Move(p.left, p.top, qMax(p.width, kTailleMinimale), qMax(p.height, kTailleMinimale));
        else
            core::CentreFenetre(*this);
        prepareCommandes();
        if (init.ModeStat) {
            // The period the statistics refer to: the current fiscal year.
            m_periodeStat.debut = core::dossier().DateDebutN;
            m_periodeStat.fin = core::dossier().DateFinN;
        }
        // On a failed load m_charge stays false, so resizing, painting and keys do nothing and the
        // timer is not started.
        m_charge = m_liste.Charge();
        if (!m_charge) return;
        Caption(m_liste.Caption());
        disposition();
        // A panel of buttons taller than the window: the window grows until its last one shows.
        if (const int manque = m_basPanneau - int(ScaleHeight() / core::kTwips); manque > 0) {
            // The shortfall is known only after a first layout has set m_basPanneau: a panel
            // ending at 460 in an inner height of 440 adds 20 pixels, and the second layout uses
            // them. With buttons along the bottom m_basPanneau is 0 and this never applies.
            Height(Height() + manque * core::kTwips);
            disposition();
        }
        tim.Enabled(true);
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (FL)"));
    }
}

// The whole-number scale of the small drawings and scroll steps: "AIM" at 19 pixels gives 1, at 38
// gives 2, and never less than 1.
int frmQORListe::unite() const
{
    return qMax(1, int(pic.TextWidth(QStringLiteral("AIM")) / core::kTwips / 19));
}

double frmQORListe::echelleColonnes() const
{
    // Widths were chosen for a font whose "AIM" takes 19 pixels and a digit 6: a wider font widens
    // the columns in proportion, so that a nine-digit account still shows whole.
    const double police = pic.TextWidth(QStringLiteral("AIM")) / core::kTwips / 19;
    // Ten digits are measured together so that fractions of a pixel count: 72 pixels against the
    // expected 60 give 1.2, and a column of 100 becomes 120.
    const double chiffres = pic.TextWidth(QStringLiteral("0000000000")) / core::kTwips / 60;
    return qMax(double(unite()), qMax(police, chiffres));
}

int frmQORListe::largeurColonne(const ColonneListe& c) const
{
    // A column is never narrower than its title.
    const int titre = c.titre.isEmpty() ? 0 : int(pic.TextWidth(c.titre) / core::kTwips) + 9;
    return qMax(int(qRound(c.largeur * echelleColonnes())), titre);
}

// Places everything from the window's inner size, then derives the row height and page size from
// the font and repaints. It computes in pixels and converts at each Move. The buttons take either
// a strip at the bottom or a panel on the right; the list, its scroll bar and the search bar share
// the rest. It must run again after whatever changes the height left to the rows.
void frmQORListe::disposition()
{
    const int largeur = int(ScaleWidth() / core::kTwips);
    const int hauteur = int(ScaleHeight() / core::kTwips);
    const InitListe& init = m_liste.init();
    const bool horiz = init.BoutonsHoriz;
    // A button width of 90 makes a panel of 100 pixels; buttons along the bottom take no width but
    // 30 pixels of height.
    const int panneau = horiz ? 0 : m_largeurBoutons + 10;
    const int basBoutons = horiz ? kHauteurBoutonsHoriz : 0;
    const int droite = largeur - panneau;
    const int hautBarre = hauteur - basBoutons - kHauteurBarre;
    // Buttons, along the bottom or down the right edge.
    int x = 4;
    int y = 4;
    for (const BoutonListe& b : m_liste.boutons()) {
        if (b.separateur) {
            if (horiz)
                x += 8;
            else
                y += 8;
            continue;
        }
        forms::Control& c = b.coche ? static_cast<forms::Control&>(Coche(b.action))
                                    : static_cast<forms::Control&>(Bouton(b.action));
        if (horiz) {
            // Top and size are final here; the left edge is provisional and is set again by the
            // pass from the right below.
            c.Move((droite - 4 - x - m_largeurBoutons) * core::kTwips,
                (hauteur - kHauteurBoutonsHoriz + 3) * core::kTwips, m_largeurBoutons * core::kTwips,
                24 * core::kTwips);
            x += m_largeurBoutons + 4;
        } else {
            c.Move((droite + 5) * core::kTwips, y * core::kTwips, m_largeurBoutons * core::kTwips,
                24 * core::kTwips);
            y += 28;
        }
    }
    // The 52 pixels are the period label's 4 of gap and 48 of height, so that Form_Load grows the
    // window enough to show it too.
    m_basPanneau = horiz ? 0 : y + (init.ModeStat ? 52 : 0);
    if (horiz) {
        // Right to left, in the order of the string: "&Fermer" ends up left of "&Valider".
        int xr = droite - 4;
        QList<forms::Control*> ordre;
        for (const BoutonListe& b : m_liste.boutons())
            if (!b.separateur)
                ordre << (b.coche ? static_cast<forms::Control*>(&Coche(b.action))
                                  : static_cast<forms::Control*>(&Bouton(b.action)));
        // Starting from the last button: with droite at 600 and buttons of 90, the last one lands
        // at 506 and the one before it at 412. Separators leave no gap in this pass.
        for (int i = ordre.size() - 1; i >= 0; --i) {
            xr -= m_largeurBoutons;
            ordre.at(i)->Left(xr * core::kTwips);
            xr -= 4;
        }
    }
    // Lower bounds of 1 here and below keep the sizes positive when the window is smaller than its
    // bars.
    pic.Move(0, 0, qMax(1, droite - kLargeurScroll) * core::kTwips, qMax(1, hautBarre) * core::kTwips);
    // The scroll bar stops 20 pixels short for the refresh button, and 20 more when the totals
    // button exists; both sit under it in the same column.
    VScroll.Move((droite - kLargeurScroll) * core::kTwips, 0, kLargeurScroll * core::kTwips,
        qMax(1, hautBarre - (init.GestionTotaux ? 20 : 0) - 20) * core::kTwips);
    BtnStat.Move((droite - kLargeurScroll) * core::kTwips, (hautBarre - 40) * core::kTwips,
        kLargeurScroll * core::kTwips, 20 * core::kTwips);
    btnRefresh.Move((droite - kLargeurScroll) * core::kTwips, (hautBarre - 20) * core::kTwips,
        kLargeurScroll * core::kTwips, 20 * core::kTwips);
    // Kept so that disposeBarre can run alone when the horizontal scroll bar appears or goes.
    m_droite = droite;
    m_hautBarre = hautBarre;
    disposeBarre();
    // The statistics period, in the button panel.
    LabelPeriode.Visible(init.ModeStat);
    if (init.ModeStat) {
        LabelPeriode.Caption(m_periodeStat.libelle());
        if (horiz)
            LabelPeriode.Move(4 * core::kTwips, (hauteur - kHauteurBoutonsHoriz + 7) * core::kTwips,
                260 * core::kTwips, 16 * core::kTwips);
        else
            LabelPeriode.Move((droite + 5) * core::kTwips, (y + 4) * core::kTwips,
                m_largeurBoutons * core::kTwips, 48 * core::kTwips);
    }
    // Metrics from the list's font.
    const int h = qMax(8, int(pic.TextHeight(QStringLiteral("A")) / core::kTwips));
    m_hauteurTexte = h;
    // The same bounds are applied in peint; they must agree, or the text flags and separators
    // would not fit the row height set here.
    const int n = qBound(1, m_liste.vue().lignesParEnreg, 20);
    m_hautEntete = h + 3;
    // Rows of several lines get one pixel more for the grey line under them: 3 lines of 16 make
    // 49.
    m_hauteurLigne = n * h + (n > 1 ? 1 : 0);
    // With the bar at 500, the first row at 20 and rows of 16, 480 / 16 = 30, less one: 29 rows,
    // or 28 when the totals line is shown, since it is drawn over the bottom of the page.
    const int lignes = (hautBarre - hautPremiereLigne()) / m_hauteurLigne - 1;
    m_liste.setTaillePage(qMax(1, m_liste.totauxAffiches() ? lignes - 1 : lignes));
    peint();
}

// Lays out the bar under the list from the edges disposition stored. It neither moves the picture
// box nor repaints, which is what allows peint to reach it through appliqueDefilement.
void frmQORListe::disposeBarre()
{
    const int droite = m_droite;
    const int hautBarre = m_hautBarre;
    int bx = 2;
    if (m_liste.init().MultiSelect) {
        lblMarques.Move(
            bx * core::kTwips, (hautBarre + 3) * core::kTwips, 40 * core::kTwips, 16 * core::kTwips);
        bx += 44;
    }
    // From the right: the horizontal scroll bar when shown (500 twips, widened up to 1500 twips
    // when the bar has room once the search has its full width), then the icons, the views button
    // and the total; the search takes what is left of them.
    const int finRecherche = bx + kLargeurLibelleRecherche + kLargeurRecherche + kEcartsRecherche;
    int xd = droite - 4;
    if (HScroll.Visible()) {
        // Takes the room left once the search has its full size. Without the marks counter
        // finRecherche is 2 + 120 + 80 + 30 = 232; with droite at 800, xd is 796 and 796 - 290 -
        // 232 = 274 pixels are on offer, then held between the two limits.
        const int large = qBound(kLargeurHScroll, xd - 290 - finRecherche, 3 * kLargeurHScroll);
        xd -= large;
        HScroll.Move(xd * core::kTwips, (hautBarre + 3) * core::kTwips, large * core::kTwips,
            kLargeurScroll * core::kTwips);
        xd -= 4;
    }
    // Five icons spaced 28 apart take the 140 pixels; the views button and the total follow to
    // their left, ending at xd - 286. The 290 used for the search is that edge and a gap of 4.
    int ix = xd - 140;
    for (int i : { 0, 1, 2, 3, 4 }) {
        BtnIco(i).Move(
            ix * core::kTwips, (hautBarre + 1) * core::kTwips, 26 * core::kTwips, 20 * core::kTwips);
        ix += 28;
    }
    btnVues.Move(
        (xd - 182) * core::kTwips, (hautBarre + 1) * core::kTwips, 40 * core::kTwips, 20 * core::kTwips);
    lblAffTotal.Move(
        (xd - 286) * core::kTwips, (hautBarre + 3) * core::kTwips, 100 * core::kTwips, 16 * core::kTwips);
    // The search: label, box and its button at their full widths when there is room; short of
    // room the box and the label shrink in proportion; under 600 twips the box and both buttons go.
    const int place = xd - 290 - bx;
    const bool visible = place * core::kTwips >= 600;
    int libelle = kLargeurLibelleRecherche;
    int boite = kLargeurRecherche;
    if (!visible) {
        // Only the label stays, in whatever width is left; the box and both buttons are hidden
        // below.
        libelle = qMax(0, place);
    } else if (place < finRecherche - bx) {
        // With a place of 180, 150 remain to share: the label gets 150 * 120 / 200 = 90 and the
        // box the other 60.
        const int reste = place - kEcartsRecherche; // the gaps and the dialog's button keep their size
        libelle = qMax(0, reste * kLargeurLibelleRecherche / (kLargeurLibelleRecherche + kLargeurRecherche));
        boite = qMax(0, reste - libelle);
    }
    LabelRecherche.Move(
        bx * core::kTwips, (hautBarre + 3) * core::kTwips, libelle * core::kTwips, 16 * core::kTwips);
    // The button lies exactly over the label; legendeRecherche gives both the same text.
    BtnRech(0).Move(
        bx * core::kTwips, (hautBarre + 1) * core::kTwips, libelle * core::kTwips, 20 * core::kTwips);
    txtRecherche.Move((bx + libelle + 4) * core::kTwips, (hautBarre + 1) * core::kTwips, boite * core::kTwips,
        20 * core::kTwips);
    BtnRech(1).Move((bx + libelle + boite + 6) * core::kTwips, (hautBarre + 1) * core::kTwips,
        22 * core::kTwips, 20 * core::kTwips);
    txtRecherche.Visible(visible);
    BtnRech(0).Visible(visible);
    BtnRech(1).Visible(visible);
    // The label's width has just changed, so the name has to be cut again to fit.
    legendeRecherche();
}

void frmQORListe::legendeRecherche()
{
    // The search column's name, shortened from the left to the label's width.
    const QString titre = m_liste.titreRecherche();
    const QFontMetrics mesure(LabelRecherche.widget()->font());
    const int largeur = int(LabelRecherche.Width() / core::kTwips);
    QString texte = titre;
    const QString nom = titre.trimmed();
    // Tries the whole title, then drops one letter more each time: "Montant", "... ontant", "...
    // ntant". At worst "... " alone is left, even if it is still too wide.
    for (qsizetype n = nom.size() - 1; n >= 0 && mesure.horizontalAdvance(texte) > largeur; --n)
        texte = QStringLiteral("... ") + nom.right(n);
    LabelRecherche.Caption(texte);
    BtnRech(0).Caption(texte);
}

// A minimised window is left alone, as its size says nothing of the list's; otherwise the minimum
// size is enforced before the layout.
void frmQORListe::Form_Resize()
{
    if (!m_charge || WindowState() == 1) return;
    if (Width() < kTailleMinimale) Width(kTailleMinimale);
    if (Height() < kTailleMinimale) Height(kTailleMinimale);
    disposition();
}

// Brings the bar in line with the logic; it runs at each tick and at the end of each painting. The
// total stays grey until the list has been read to its end, since it may still change.
void frmQORListe::metsAJourBarre()
{
    lblMarques.Caption(m_liste.TexteMarques());
    lblAffTotal.Caption(m_liste.TexteTotal());
    lblAffTotal.ForeColor(m_liste.lectureTerminee() ? kNoir : core::GrisFonce);
    legendeRecherche();
    // ChercherPremier and a new search column change the text of the box.
    if (txtRecherche.Text() != m_liste.texteRecherche()) txtRecherche.Text(m_liste.texteRecherche());
    m_peinture = true;
    // The bar stops at 32767: a list of 40 000 rows has its range and thumb held there. An empty
    // list gives -1, raised to 0.
    VScroll.Max(int(qBound(0L, m_liste.RecordCount() - 1, 32767L)));
    VScroll.LargeChange(qMax(1, m_liste.taillePage()));
    VScroll.ValeurMuette(int(qBound(0L, m_liste.AbsolutePosition(), 32767L)));
    m_peinture = false;
}

void frmQORListe::peintTitre(forms::Surface& s, int j, const QPair<int, int>& b)
{
    const QList<ColonneListe>& colonnes = m_liste.colonnes();
    const ColonneListe& c = colonnes.at(j);
    const auto [gauche, droite] = b;
    s.FillRect(QRect(gauche, 0, droite - gauche, m_hautEntete), kFaceBouton);
    s.Ligne(QPoint(gauche, 0), QPoint(droite, 0), forms::couleurs::vbWhite);
    s.Ligne(QPoint(gauche, 0), QPoint(gauche, m_hautEntete), forms::couleurs::vbWhite);
    s.Ligne(QPoint(droite, 0), QPoint(droite, m_hautEntete), core::GrisFonce);
    s.Ligne(QPoint(gauche, m_hautEntete), QPoint(droite, m_hautEntete), core::GrisFonce);
    // A column narrower than the two margins gives a width of 0 rather than a negative one.
    QRect t(gauche + 4, 0, qMax(0, droite - gauche - 8), m_hautEntete);
    const int aligne = c.numerique ? forms::DT_RIGHT : forms::DT_LEFT;
    // The search column's title is white. The clamp means that a search column of -1 marks the
    // first column.
    const bool recherche = j == qBound(0, m_liste.colonneRecherche(), int(colonnes.size()) - 1);
    s.DrawText(c.titre, t, aligne | forms::DT_SINGLELINE | forms::DT_VCENTER | forms::DT_NOPREFIX,
        recherche ? forms::couleurs::vbWhite : kNoir);
    // The sort marks: black on the first key, light cyan on the second.
    for (int rang : { 0, 1 }) {
        bool descendant = false;
        if (m_liste.ColonneTri(rang, &descendant) != j) continue;
        // Limited to the width the title is really drawn in, so that the triangle is placed by the
        // visible text and not by the full one.
        const int titre = qMin(int(s.TextExtent(c.titre).width()), t.width());
        const QList<QPoint> p
            = TriangleTri(gauche, droite, titre, m_hautEntete, unite(), c.numerique, descendant);
        s.Triangle(p.at(0), p.at(1), p.at(2), rang == 0 ? kNoir : kCyanClair);
    }
}

// Paints the whole page, or only the band set by decale. The order matters: the background and the
// row bars cover what lies under them, so the column lines, the line of the fixed columns and the
// totals come after the rows. The column edges are computed first, as everything else is placed by
// them.
void frmQORListe::peint()
{
    if (!m_charge || WindowState() == 1) return;
    forms::Surface& s = pic.Dessin();
    const int largeur = int(pic.ScaleWidth() / core::kTwips);
    const int hauteur = int(pic.ScaleHeight() / core::kTwips);
    const int u = unite();
    // A horizontal scroll paints only the band it uncovered (decale); a full painting has none.
    const QRect bande = m_bande;
    // Puts back the clip of the current painting, the band or none at all; dessine calls it after
    // each scrolled column, which narrows the clip.
    const auto clipBase = [&] {
        if (bande.isEmpty())
            s.SansClip();
        else
            s.Clip(bande);
    };
    clipBase();
    s.FillRect(QRect(0, 0, largeur, hauteur), forms::couleurs::vbWhite);
    const QList<ColonneListe>& colonnes = m_liste.colonnes();
    QList<int> largeurs;
    for (const ColonneListe& c : colonnes)
        largeurs << largeurColonne(c);
    m_defil.Calcule(largeurs, m_liste.vue().colFixe, largeur, u);
    // May show or hide the horizontal scroll bar; only the bar below is laid out again then, so
    // the sizes read above remain right.
    appliqueDefilement();
    QList<QPair<int, int>> bords;
    for (int j = 0; j < colonnes.size(); ++j)
        bords << m_defil.BordEcran(j);
    // The columns after the fixed ones are cut at the fixed ones' right edge; what is out of the
    // window is not drawn at all.
    const int coupe = m_defil.bordFixe() + 1;
    // Runs a drawing step on each visible column. A scrolled column is clipped at the right of the
    // fixed ones, or its text would run over them; columns outside the band are skipped.
    const auto dessine = [&](const std::function<void(int)>& colonne) {
        for (int j = 0; j < colonnes.size(); ++j) {
            if (!m_defil.Visible(j)) continue;
            const QRect cellules(bords.at(j).first, 0, bords.at(j).second - bords.at(j).first + 1, hauteur);
            if (!bande.isEmpty() && !bande.intersects(cellules)) continue;
            if (!m_defil.Fixe(j)) {
                QRect c(coupe, 0, qMax(0, largeur - coupe), hauteur);
                s.Clip(bande.isEmpty() ? c : c.intersected(bande));
            }
            colonne(j);
            if (!m_defil.Fixe(j)) clipBase();
        }
    };
    // Header.
    dessine([&](int j) { peintTitre(s, j, bords.at(j)); });
    // Fills the title strip from the last column to the edge; without columns it fills all of it.
    const int finColonnes = bords.isEmpty() ? 0 : bords.constLast().second + 1;
    if (finColonnes < largeur) s.FillRect(QRect(finColonnes, 0, largeur - finColonnes, m_hautEntete), kFaceBouton);
    // The dragged column: its title, inverted, in a light grey frame that follows the mouse.
    if (const QRect forme = FormeGlisse(); !forme.isEmpty()) {
        s.FillRect(forme, kNoir);
        QRect t = forme.adjusted(4, 0, -4, 0);
        s.DrawText(m_liste.colonnes().at(m_colGlisse).titre, t,
            forms::DT_LEFT | forms::DT_SINGLELINE | forms::DT_VCENTER | forms::DT_NOPREFIX,
            forms::couleurs::vbWhite);
        s.Rectangle(forme, 0xC0C0C0);
    }
    // The fields are controls, not drawing, and need no band: decale asks for a full painting
    // whenever they are shown.
    if (bande.isEmpty()) placeAutoFiltres(bords);
    // Rows.
    const QList<LignePage> page = m_liste.Page();
    // Must stay the same as in disposition, which derived the row height from it.
    const int n = qBound(1, m_liste.vue().lignesParEnreg, 20);
    // The message stands in for the rows only when the page is empty and a text was given.
    if (page.isEmpty() && !m_liste.MessageSiVide.isEmpty()) {
        QRect r(0, hautPremiereLigne(), largeur, hauteur - hautPremiereLigne());
        s.DrawText(m_liste.MessageSiVide, r,
            forms::DT_CENTER | forms::DT_VCENTER | forms::DT_SINGLELINE | forms::DT_NOPREFIX,
            core::GrisFonce);
    }
    for (int i = 0; i < page.size(); ++i) {
        const LignePage& l = page.at(i);
        const int top = hautPremiereLigne() + i * m_hauteurLigne;
        const bool courante = i == m_liste.ligneCourante();
        // The bar reaches the right edge: a pixel left out there would be carried left, a stale
        // line, by each scroll of the columns.
        if (courante)
            s.FillRect(QRect(1, top, largeur - 1, m_hauteurLigne), kCurseur);
        else if (l.marquee)
            s.FillRect(QRect(0, top, largeur, m_hauteurLigne), kJauneClair);
        // The current row is written in white on its dark bar, or in light yellow when it is also
        // marked, since the bar hides the marked background. Other rows use their own colour; a
        // negative one means none, hence black.
        const long couleur
            = courante ? (l.marquee ? kJauneClair : forms::couleurs::vbWhite) : (l.couleur >= 0 ? l.couleur : kNoir);
        dessine([&](int j) {
            // A row may hold fewer values than there are columns; the rest of its cells stay
            // blank.
            if (j >= l.valeurs.size()) return;
            const ColonneListe& c = colonnes.at(j);
            QRect t(bords.at(j).first + 4, top, qMax(0, bords.at(j).second - bords.at(j).first - 8),
                m_hauteurLigne);
            int drapeaux = (c.numerique ? forms::DT_RIGHT : forms::DT_LEFT) | forms::DT_NOPREFIX;
            // Rows of several lines wrap from the top; centring in height goes with a single line
            // only.
            drapeaux |= n > 1 ? forms::DT_WORDBREAK : (forms::DT_SINGLELINE | forms::DT_VCENTER);
            s.DrawText(texteCellule(l.valeurs.at(j), c), t, drapeaux, couleur);
        });
        if (n > 1)
            s.Ligne(QPoint(0, top + m_hauteurLigne - 1), QPoint(largeur, top + m_hauteurLigne - 1),
                core::GrisClair);
    }
    // Drawn after the rows, whose bars would otherwise cover the separators.
    dessine([&](int j) {
        s.Ligne(
            QPoint(bords.at(j).second, m_hautEntete), QPoint(bords.at(j).second, hauteur), core::GrisClair);
    });
    if (m_defil.colFixe() > 0) {
        // The line after the last fixed column.
        const int x = m_defil.bordFixe();
        s.Ligne(QPoint(x, m_hautEntete), QPoint(x, hauteur), kRougeFonce);
    }
    // Totals line.
    if (m_liste.totauxAffiches()) {
        // Takes the bottom of the page, for which disposition counted one row less; the white fill
        // first clears the column lines there.
        const int top = hauteur - m_hauteurLigne - 2;
        s.FillRect(QRect(0, top, largeur, m_hauteurLigne + 2), forms::couleurs::vbWhite);
        s.Ligne(QPoint(0, top), QPoint(largeur, top), 0xFF0000);
        dessine([&](int j) {
            const ColonneListe& c = colonnes.at(j);
            if (!c.totalisable || !c.numerique) return;
            QRect t(bords.at(j).first + 4, top + 1, qMax(0, bords.at(j).second - bords.at(j).first - 8),
                m_hauteurLigne);
            s.DrawText(texteCellule(vb::Variant(c.total), c), t,
                forms::DT_RIGHT | forms::DT_SINGLELINE | forms::DT_VCENTER, kNoir);
        });
    }
    // The resize line may fall outside the last clip, so the clip is lifted first.
    s.SansClip();
    // The border being dragged: a line across the titles and the rows at its new place.
    if (const int x = LigneRedim(); x >= 0) s.Ligne(QPoint(x, 0), QPoint(x, hauteur), kNoir);
    pic.Refresh();
    metsAJourBarre();
}

// Scrolls the columns by dx pixels, negative to the left, by moving what is already drawn and
// painting only the strip uncovered. The fixed columns stay out of the moved zone. A shift as wide
// as the zone leaves nothing to reuse and repaints the page.
void frmQORListe::decale(int dx)
{
    const int largeur = int(pic.ScaleWidth() / core::kTwips);
    const int hauteur = int(pic.ScaleHeight() / core::kTwips);
    const int coupe = m_defil.bordFixe() + 1;
    const QRect zone(coupe, 0, qMax(0, largeur - coupe), hauteur);
    // The auto-filter fields and a dragged title move with the columns: the page is painted again.
    if (m_autoFiltres || m_glisse || qAbs(dx) >= zone.width()) {
        peint();
        return;
    }
    // What stays seen moves over; only the band uncovered is painted.
    pic.Dessin().ScrollDC(zone, dx, 0);
    // With a zone from 101 to 500 and dx = -60, the band starts at 500 - 60 + 1 = 441 and is 60
    // wide; to the right it starts at the fixed columns' edge. A dx of 0 makes an empty band,
    // which peint takes as a full painting.
    m_bande = dx < 0 ? QRect(zone.right() + dx + 1, 0, -dx, hauteur) : QRect(coupe, 0, dx, hauteur);
    peint();
    // Cleared at once: a band left behind would limit the next ordinary painting to that strip.
    m_bande = QRect();
}

// Sets the scroll bar from m_defil, with m_peinture raised so that its events do not scroll again.
// When the bar appears or goes, disposeBarre is enough; disposition would end in another painting,
// inside the one that called this.
void frmQORListe::appliqueDefilement()
{
    const bool montre = m_defil.Max() > 0;
    m_peinture = true;
    HScroll.Max(m_defil.Max());
    HScroll.SmallChange(qMax(1, unite() * 10));
    HScroll.LargeChange(qMax(1, int(pic.ScaleWidth() / core::kTwips) / 2));
    HScroll.ValeurMuette(m_defil.Valeur());
    m_peinture = false;
    if (HScroll.Visible() != montre) {
        HScroll.Visible(montre);
        disposeBarre();
    }
}

// Returns true whenever m_defil took the arrow, even if the offset did not move, so that
// Form_KeyDown consumes the key; only a real move is drawn.
bool frmQORListe::DefileColonnes(int keyCode)
{
    const int avant = m_defil.Valeur();
    if (!m_defil.Fleche(keyCode)) return false;
    if (m_defil.Valeur() != avant && m_charge && WindowState() != 1) decale(avant - m_defil.Valeur());
    return true;
}

// Answers for the column last under the mouse, and on request describes the cell. The details are
// reset first and filled as far as the position allows: over a column but below the last row they
// hold the title only, with ligneIdentifiee left at its default.
QString frmQORListe::GetDernExpMove(DetailsCellule* details)
{
    const int colonne = m_sourisX < 0 ? -1 : m_defil.ColonneSous(m_sourisX);
    if (details) {
        *details = DetailsCellule();
        if (colonne >= 0) {
            details->titre = m_liste.colonnes().value(colonne).titre;
            const int ligne = ClavierListe::LigneSous(m_sourisY, hautPremiereLigne(), m_hauteurLigne);
            const QList<LignePage> page = m_liste.Page();
            if (ligne >= 0 && ligne < page.size()) {
                const LignePage& l = page.at(ligne);
                details->ligneIdentifiee = true;
                m_liste.ReferenceColonne(colonne, &details->table);
                // Null stands for a value the row does not have.
                details->valeur = l.valeurs.value(colonne, vb::Null);
                details->id = m_liste.GetIDSignet(l.signet);
                details->champsId = m_liste.init().ChampsID;
            }
        }
    }
    return ExpressionColonne(colonne);
}

QString frmQORListe::GetDernExpClick() const
{
    return ExpressionColonne(m_dernClic);
}

// A negative column gives an empty text. The field is qualified by its table when one is known;
// otherwise the bare reference is returned.
QString frmQORListe::ExpressionColonne(int colonne) const
{
    if (colonne < 0) return {};
    QString table;
    const QString champ = m_liste.ReferenceColonne(colonne, &table);
    return table.isEmpty() ? champ : NomComplet(table, champ);
}

void frmQORListe::placeAutoFiltres(const QList<QPair<int, int>>& bords)
{
    if (!m_autoFiltres) return;
    // The fields of columns removed meanwhile.
    for (int i = int(bords.size()); i <= saiAutoFiltre.UBound(); ++i)
        if (saiAutoFiltre.existe(i)) saiAutoFiltre(i).Visible(false);
    for (int i = 0; i < bords.size(); ++i) {
        // Fields are made the first time their column is shown, then reused. The index is captured
        // by value, so each field acts on its own position.
        if (!saiAutoFiltre.existe(i)) {
            forms::TextBox& t = saiAutoFiltre.cree(i);
            t.Locked(true);
            t.Text(AutoFiltreTous);
            t.Click = [this, i] { ChoisitAutoFiltre(i); };
            t.KeyDown = [this, i](int& KeyCode, int) {
                // Delete (46) and Backspace (8) put the column back to no choice. Every key is
                // then set to 0, as the field is filled from its list only.
                if (KeyCode == 46 || KeyCode == 8) appliqueAutoFiltre(i, AutoFiltreTous, {});
                KeyCode = 0;
            };
        }
        // Each field shows its column's choice, wherever the column went.
        saiAutoFiltre(i).Text(m_filtresAuto.choixColonne(i));
        placeAutoFiltre(i, bords.at(i));
    }
}

void frmQORListe::placeAutoFiltre(int i, const QPair<int, int>& bord, int decalage, int elargi)
{
    // A scrolled column's field starts after the fixed columns, as its column is cut there.
    const int debut = bord.first + decalage;
    // With the fixed edge at 100, a scrolled column from 60 to 180 gets its field at 102, and the
    // width is 180 - 2 - 102 = 76. A column hidden under the fixed ones comes out at 0 or less,
    // and its field is hidden.
    const int gauche = m_defil.Fixe(i) ? debut + 2 : qMax(debut, m_defil.bordFixe()) + 2;
    const int largeur = bord.second + decalage + elargi - 2 - gauche;
    saiAutoFiltre(i).Visible(largeur > 0 && m_defil.Visible(i));
    if (largeur > 0)
        saiAutoFiltre(i).Move(gauche * core::kTwips, (m_hautEntete + 2) * core::kTwips,
            largeur * core::kTwips, (2 * m_hauteurTexte - 3) * core::kTwips);
}

// During the drag of a column's border, its own field widens by the shift while those to its right
// move by it. The edges still come from m_defil as last painted, so the shift is the total since
// the start of the drag, not since the last move.
void frmQORListe::AjusteAutoFiltres(int decalage, int colonne)
{
    if (!m_autoFiltres || colonne < 0 || colonne >= m_defil.nombre()) return;
    // The column is drawn again at the release; only its fields move meanwhile.
    if (saiAutoFiltre.existe(colonne)) placeAutoFiltre(colonne, m_defil.BordEcran(colonne), 0, decalage);
    for (int i = colonne + 1; i < m_defil.nombre(); ++i)
        if (saiAutoFiltre.existe(i) && m_defil.Visible(i)) placeAutoFiltre(i, m_defil.BordEcran(i), decalage);
}

void frmQORListe::AfficheAutoFiltres(bool afficher)
{
    m_autoFiltres = afficher;
    if (!afficher) {
        // The fields stay loaded, hidden, for the next showing.
        for (int i = 0; i <= saiAutoFiltre.UBound(); ++i) {
            if (!saiAutoFiltre.existe(i)) continue;
            saiAutoFiltre(i).Visible(false);
            saiAutoFiltre(i).Text(AutoFiltreTous);
        }
        // Hiding the fields also lifts their filters; otherwise the list would stay restricted
        // with nothing on screen to show it.
        m_filtresAuto.Efface(m_liste);
        txtFocus.SetFocus();
    }
    // The first row and the page size depend on the fields being shown; the painting that follows
    // also creates or places them.
    disposition();
}

void frmQORListe::appliqueAutoFiltre(int colonne, const QString& choix, const vb::Variant& valeur)
{
    m_filtresAuto.Applique(m_liste, colonne, choix, valeur);
    if (saiAutoFiltre.existe(colonne)) saiAutoFiltre(colonne).Text(choix);
    // The logic's caption is read again, as it can change with the filter.
    Caption(m_liste.Caption());
}

void frmQORListe::ChoisitAutoFiltre(int colonne)
{
    try {
        QList<vb::Variant> valeurs;
        const QStringList choix = m_filtresAuto.Choix(m_liste, colonne, &valeurs);
        const QString pris
            = qorcmn::PopupListBox(saiAutoFiltre(colonne), choix, nullptr, -1, saiAutoFiltre(colonne).Text());
        // An empty answer means that nothing was chosen, unless the empty text is itself one of
        // the choices.
        if (pris.isEmpty() && !choix.contains(QString())) return;
        const int index = choix.indexOf(pris);
        // The choices begin with entries that have no value, then list the values: with 12 choices
        // for 10 values, fixes is 2 and choice 5 is valeurs.at(3). A fixed entry passes an empty
        // Variant.
        const int fixes = choix.size() - valeurs.size();
        appliqueAutoFiltre(colonne, pris, index >= fixes ? valeurs.at(index - fixes) : vb::Variant());
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (AF)"));
    }
}

void frmQORListe::OuvreFiltreListe()
{
    txtFocus.SetFocus();
    frmListeFiltre& d = forms::Nouvelle<frmListeFiltre>();
    d.Prepare(m_liste.GetDb(), m_liste.GetRcs(), m_liste.GetTable());
    // The dialog opens on the conditions in force, so they are edited rather than started afresh.
    d.SetValeurs(m_liste.ConditionsFiltre());
    core::OuvreFenetre(this, d);
    core::AttendFermeture(d);
    // The wait lets other events run, so the dialog may be gone by now; the list window itself is
    // tested again further down for the same reason.
    if (!d.Loaded()) return;
    if (!d.FlagSortie()) {
        QList<LigneFiltre> conditions = m_liste.ConditionsFiltre();
        // The conditions are copied out before the dialog is unloaded, and applied only once it
        // has gone.
        d.GetValeurs(conditions);
        forms::Unload(d);
        m_liste.TraiteFiltre(conditions);
    } else {
        forms::Unload(d);
    }
    if (!Loaded()) return;
    Caption(m_liste.Caption());
    BtnIco(1).Visible(m_liste.filtreEnCours());
    BtnIco(0).ToolTipText(ClavierListe::BulleFiltre(!m_liste.FiltreListe().isEmpty()));
}

// The dialog is given this window, the search column and the text already in the box; the caption
// is refreshed only if the list is still open after the wait.
void frmQORListe::OuvreRecherche()
{
    try {
        txtFocus.SetFocus();
        frmChercher& d = forms::Nouvelle<frmChercher>();
        d.Prepare(*this, m_liste.colonneRecherche(), txtRecherche.Text());
        core::OuvreFenetre(this, d);
        core::AttendFermeture(d);
        if (Loaded()) Caption(m_liste.Caption());
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (OR)"));
    }
}

void frmQORListe::ChoisitColonneRecherche()
{
    try {
        ListeChamps champs;
        champs.Db = m_liste.GetDb();
        champs.NomTable(m_liste.GetTable());
        champs.DefPriorite = 2;
        champs.Sql = m_liste.GetRequete();
        champs.Recordset(m_liste.GetRcs());
        // The chooser opens just right of the search label, a little below its top; both values
        // are in the window's own coordinates added to its place on screen.
        const double x = Left() + LabelRecherche.Left() + LabelRecherche.Width() + 2 * core::kTwips;
        const double y = Top() + LabelRecherche.Top() + 18 * core::kTwips;
        if (ChoisitChamp(this, champs, LabelRecherche, x, y) && Loaded()) {
            // ChoisitChamp leaves the chosen reference in the label's Tag. One that matches no
            // column of the query gives a negative number, and the search column then stays as it
            // was.
            const int colonne = ColonneDeReference(m_liste.GetRcs(), LabelRecherche.Tag());
            if (colonne >= 0) m_liste.setColonneRecherche(colonne, true);
            metsAJourBarre();
            // The white title marks the search column, so the header has to be drawn again.
            peint();
        }
        if (Loaded()) txtRecherche.SetFocus();
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (BR)"));
    }
}

void frmQORListe::BtnIco_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            OuvreFiltreListe();
            break;
        case 1:
            // An empty set of conditions removes the filter, and with it the need for this button.
            m_liste.TraiteFiltre({});
            Caption(m_liste.Caption());
            BtnIco(1).Visible(false);
            break;
        case 2:
            m_liste.DeselectionGlobale();
            metsAJourIcones();
            break;
        case 3:
            creeDepuisListe();
            break;
        case 4:
            AfficheAutoFiltres(!m_autoFiltres);
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (BI)"));
    }
}

// A request that comes before the load has finished, or after the window is unloaded, is dropped.
void frmQORListe::Redessine()
{
    if (m_charge && Loaded()) peint();
}

void frmQORListe::Decharge()
{
    if (Loaded()) forms::Unload(*this);
}

void frmQORListe::TitreChange(const QString& titre)
{
    if (Loaded() && !enChargement())
        Caption(titre);
    else if (Loaded())
        Caption(titre);
}

void frmQORListe::RafraichirVisible(bool visible)
{
    if (Loaded()) btnRefresh.Visible(visible);
}

void frmQORListe::creeDepuisListe()
{
    // An index of 0 means that this list offers no creation.
    if (m_liste.init().IconCreerIndex == 0) return;
    // An owner that takes the record created as chosen closes the list: the window goes, as after
    // a choice, instead of staying on a list without its rows.
    if (m_liste.EnvoieAction(m_liste.init().IconCreerIndex) && m_liste.Fermee() && Loaded())
        forms::Unload(*this);
}

void frmQORListe::Bouton_Click(int Index)
{
    try {
        // The button's state goes with the click so that the logic can judge it; its answer says
        // whether the window is to close.
        const bool ferme = m_liste.CliqueBouton(Index, Bouton(Index).Visible(), Bouton(Index).Enabled());
        // The owner may have unloaded the list inside its call-back.
        if (ferme && Loaded()) forms::Unload(*this);
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (BC)"));
    }
}

void frmQORListe::Coche_Click(int Index)
{
    try {
        m_liste.setCoche(Index, Coche(Index).Value() == 0);
        m_liste.CliqueCoche(Index);
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CC)"));
    }
}

// On success the focus goes to the list, ready for the arrows. On failure it returns to the box
// with the whole text selected, so that the next letter replaces it. The search may end with the
// window unloaded, hence the tests.
void frmQORListe::chercheDepuisBoite(bool suivant)
{
    if (m_liste.ChercheValeur(txtRecherche.Text(), suivant)) {
        if (Loaded()) txtFocus.SetFocus();
    } else if (Loaded() && txtRecherche.Visible()) {
        txtRecherche.SetFocus();
        txtRecherche.SelStart(0);
        txtRecherche.SelLength(txtRecherche.Text().size());
    }
}

// Passes a key through four stages until one takes it: the application's common keys, the window's
// own actions, the sideways scrolling, then the list logic. A key taken by the later stages is set
// to 0. The focus, drag and search states are handed over so that the same key can mean different
// things in the box and in the list.
void frmQORListe::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::TouchesRapportForm(*this, KeyCode, Shift);
        if (!m_charge) return;
        switch (m_clavier.ToucheBas(KeyCode, Shift, m_rechercheActive, m_glisse, txtRecherche.Visible())) {
        case ClavierListe::Action::Aucune:
            return;
        case ClavierListe::Action::AnnuleGlisse:
            KeyCode = 0;
            AnnuleGlisse();
            return;
        case ClavierListe::Action::ChoisitColonne:
            KeyCode = 0;
            ChoisitColonneRecherche();
            return;
        case ClavierListe::Action::Cherche:
            KeyCode = 0;
            chercheDepuisBoite(false);
            return;
        case ClavierListe::Action::ChercheSuivant:
            KeyCode = 0;
            chercheDepuisBoite(true);
            return;
        case ClavierListe::Action::FocusListe:
            // The key itself is not cleared here, unlike in the other cases: only the focus
            // changes.
            txtFocus.SetFocus();
            return;
        case ClavierListe::Action::ActiveRecherche:
            KeyCode = 0;
            txtRecherche.SetFocus();
            txtRecherche.SelStart(0);
            txtRecherche.SelLength(int(txtRecherche.Text().size()));
            return;
        case ClavierListe::Action::ReactiveVue:
            KeyCode = 0;
            m_liste.SetVue(m_liste.IDVue());
            return;
        case ClavierListe::Action::Aide:
            KeyCode = 0;
            // A topic already set on the window is kept; the general topic of lists only fills a
            // missing one.
            if (HelpContextID() == 0) HelpContextID(int(core::ContexteAide(kAideListe)));
            core::AideContexte(this);
            return;
        case ClavierListe::Action::Liste:
            break;
        }
        // Tried before the list logic, which gets the arrows only when m_defil does not take them.
        if ((KeyCode == forms::vbKeyLeft || KeyCode == forms::vbKeyRight) && DefileColonnes(KeyCode)) {
            KeyCode = 0;
            return;
        }
        const ResultatTouche r = m_liste.ToucheBas(KeyCode, Shift);
        if (!r.consommee) return;
        KeyCode = 0;
        // The key is played as a click on the button, so it goes through Bouton_Click like the
        // mouse.
        if (r.bouton >= 0 && Bouton.existe(r.bouton))
            forms::SimuleClic(Bouton(r.bouton));
        else if (r.creer)
            creeDepuisListe();
    } catch (const vb::Erreur&) {
    }
}

// Typing in the list starts or extends the search: when Caractere returns a text it goes into the
// box, which takes the focus with the caret at the end, so that the next letters follow on. A
// character can also be consumed without a search, for instance to mark the row.
void frmQORListe::Form_KeyPress(int& KeyAscii)
{
    if (!m_charge) return;
    const ClavierListe::Frappe f
        = ClavierListe::Caractere(KeyAscii, m_rechercheActive, txtRecherche.Visible(), txtRecherche.Text());
    if (!f.consommee) return;
    KeyAscii = 0;
    if (f.selectionne) m_liste.Selectionne();
    if (!f.recherche) return;
    const QString& t = *f.recherche;
    txtRecherche.Text(t);
    txtRecherche.SetFocus();
    txtRecherche.SelStart(t.size());
}

void frmQORListe::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unloading asked by the code is not questioned; only the others are put to the logic,
    // which may keep the window open.
    if (UnloadMode == forms::vbFormCode) return;
    try {
        if (m_liste.DemandeFermeture() && Loaded()) Cancel = 1;
    } catch (const vb::Erreur&) {
    }
}

void frmQORListe::Form_Unload(int& Cancel)
{
    (void)Cancel;
    *m_vivante = false;
    // Stopped before the list is closed, so that no tick reaches a closed query.
    tim.Enabled(false);
    // The list's query is closed before the window's place is written: a write makes the data
    // engine read to the end every query still open on the connection.
    const bool ecritPosition = m_charge && WindowState() == 0;
    m_liste.Ferme();
    try {
        // Only a window in its normal state is recorded: the size of a minimised or maximised one
        // would be a poor place to reopen at. A failed write is ignored and does not hold up the
        // closing.
        if (ecritPosition)
            EcritPositionListe(core::base().DbDossier, m_liste.init().TypeVue, m_liste.init().NomParent,
                { int(Left()), int(Top()), int(Width()), int(Height()) });
    } catch (const vb::Erreur&) {
    }
    // From here on, late paintings, resizes and keys find the list unloaded and return.
    m_charge = false;
    m_optionTenue.reset();
    core::FermeFenetre(*this);
}

} // namespace lists
