// The entry window's commands around the band of vouchers: the filter and go-to menus, deleting
// the band's voucher, the note and the line buttons on a band row, the refresh button after a
// filtered entry, the mouse wheel and the information markers.

#include "entry/fenetres/frmecri.h"

#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "entry/commandes.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmpopupsaisie.h"
#include "entry/fenetres/marqueurs.h"
#include "entry/recherche.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/qormessage.h"
#include "platform/vb/erreur.h"
#include "session/listes.h"

#include <QFontDatabase>

namespace entry {

namespace {
    // The filter items that carry a check mark.
    const int kElementsCoches[] = { filtre::Desequilibree, filtre::LibellePiece, filtre::Date, filtre::Reference,
        filtre::Compte, filtre::Libelle, filtre::Montant };
} // namespace

// ---------------------------------------------------------------------------------------------
// Filter menu

void frmEcri::AffMenuPopup()
{
    if (!m_bandeau) return;
    Bandeau& b = m_bandeau->bandeau();
    frmPopupSaisie& p = PopupSaisie();
    // The check marks belong to the popup form while the filter belongs to the band, so the two
    // are matched before the menu shows: without a filter, removal is greyed and marks left by an
    // earlier choice are cleared.
    p.MnuEcr(filtre::Supprimer).Enabled(!b.filtre().isEmpty());
    if (b.filtre().isEmpty())
        for (int i : kElementsCoches)
            p.MnuEcr(i).Checked(false);
    forms::Control& bouton = Bouton(BoutonFiltre);
    HelpContextID(268);
    PopupMenu(p.PopupEcr, bouton.Left(), bouton.Top() + bouton.Height());
    HelpContextID(25);
    // The popup form holds the answer: the title tells which menu was used and the index which
    // item. Both are copied before appliqueFiltre, which works on the same form and may open other
    // windows.
    const bool filtreChoisi = p.MnuTitre() == QLatin1String("OPTRECH");
    const int element = p.Mnuindex();
    if (filtreChoisi) appliqueFiltre(element);
    // Tested again here because the window can have been closed while a search was open in
    // appliqueFiltre.
    if (estActive() && PictureEnt.Enabled() && PictureEnt.Visible()) core::DonneFocus(PictureEnt);
}

// The filter item chosen: its search, then the band on the filtered vouchers. A criterion that
// cannot be built or run is reported and the band keeps its filter.
void frmEcri::appliqueFiltre(int element)
{
    Bandeau& b = m_bandeau->bandeau();
    frmPopupSaisie& p = PopupSaisie();
    // Kept so that the catch below can put the band back on the filter it had.
    const QString avant = b.filtre();
    QString critere;
    try {
        // The range test relies on filtre::Date to filtre::Montant being consecutive values.
        // Desequilibree lies outside that test and asks the user nothing: its criterion is built
        // from an empty request.
        if ((element >= filtre::Date && element <= filtre::Montant) || element == filtre::Desequilibree) {
            if (PictureEnt.Enabled() && PictureEnt.Visible()) core::DonneFocus(PictureEnt);
            DemandeRecherche d;
            if (element != filtre::Desequilibree) d = Recherche(element);
            // The window may have gone while the search was open; nothing of the band or the menu
            // may be touched then.
            if (!Loaded()) return;
            critere = CritereRecherche(element, d);
        } else if (element == filtre::Avancee) {
            if (PictureEnt.Enabled() && PictureEnt.Visible()) core::DonneFocus(PictureEnt);
            // The advanced search hands over to the LECR list, opened for a choice with this
            // window's name as owner. The method ends there, leaving the band's filter and the
            // check marks as they were.
            session::DemandeListe l;
            l.code = QStringLiteral("LECR");
            l.proprietaire = Name();
            l.selection = true;
            l.modeChoix = true;
            session::OuvreListe(l);
            return;
        } else if (element == filtre::Supprimer && !avant.isEmpty()) {
            supprimeFiltre();
            return;
        } else {
            return;
        }
        // One criterion applies at a time, so the old mark goes before the new one is set. An
        // empty criterion leaves nothing checked, and giving it to Filtre is also how
        // supprimeFiltre removes the filter.
        for (int i : kElementsCoches)
            p.MnuEcr(i).Checked(false);
        if (!critere.isEmpty()) p.MnuEcr(element).Checked(true);
        b.Filtre(critere);
        // Kept inside the try so that an error raised while moving to the first voucher also
        // brings the former filter back.
        DeplaceBandeau(deplacement::Debut);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie écritures (MnuPopup)"));
        b.Filtre(avant);
        DeplaceBandeau(deplacement::Debut);
    }
}

// "&Supprimer filtre": every voucher of the journal and period again, on the voucher the band
// showed (the first one when it showed none).
void frmEcri::supprimeFiltre()
{
    Bandeau& b = m_bandeau->bandeau();
    // The voucher number must be read while the filter still stands, since the rows change with
    // it. If the current row shows voucher 120, the full band reopens on 120; if the row is empty
    // or its record cannot be reached, piece stays 0 and the band goes to its start.
    long piece = 0;
    if (!b.rangee(b.courante()).vide() && b.PositionneRangee(b.courante())) piece = b.rangee(b.courante()).piece;
    for (int i : kElementsCoches)
        PopupSaisie().MnuEcr(i).Checked(false);
    b.Filtre(QString());
    if (piece != 0) DeplaceBandeau(deplacement::AllerA, piece);
    else DeplaceBandeau(deplacement::Debut);
}

// ---------------------------------------------------------------------------------------------
// Go-to menu

void frmEcri::choixAllerA()
{
    if (!m_bandeau) return;
    frmPopupSaisie& p = PopupSaisie();
    forms::Control& bouton = Bouton(BoutonAllerA);
    PopupMenu(p.PopupPiece, bouton.Left(), bouton.Top() + bouton.Height());
    const bool choisi = p.MnuTitre() == QLatin1String("ALLERPIECE");
    const int element = p.Mnuindex();
    // Item 0 searches by voucher number and item 1 by reference; a menu closed without a choice,
    // or any other index, ends here.
    if (!choisi || (element != 0 && element != 1)) return;
    if (PictureEnt.Enabled() && PictureEnt.Visible()) core::DonneFocus(PictureEnt);
    const int genre = element == 0 ? recherche::AllerPiece : recherche::AllerReference;
    const DemandeRecherche d = Recherche(genre);
    if (!Loaded() || d.vide()) return;
    const QString valeur = vb::CStr(d.Result[0]);
    long piece = 0;
    if (genre == recherche::AllerPiece) {
        piece = static_cast<long>(core::ValNum(valeur));
    } else {
        // The band moves by voucher number, so a reference is first turned into one by a query on
        // the journal typed in the header. When nothing is found, the user is told and the band
        // does not move.
        const QString journal = Saisie(ChampJournal).Text().trimmed();
        const vb::Variant trouvee = core::ValeurRequete(RequeteAllerReference(journal, valeur));
        if (core::EstVide(trouvee)) {
            core::MsgBoite(QStringLiteral("!#La référence ") + valeur
                    + QStringLiteral(" n'a pas été trouvée sur le journal@") + journal,
                QStringLiteral("Aller à"));
            return;
        }
        piece = static_cast<long>(core::ValNum(trouvee));
    }
    DeplaceBandeau(deplacement::AllerA, piece);
}

// ---------------------------------------------------------------------------------------------
// The band's voucher and line

// The band's current row read into its records, when the focus home is the band; `ligne`: the
// row must be a line row.
const RangeeBandeau* frmEcri::rangeeDuBouton(bool ligne)
{
    // Returns nullptr when the band has no usable row, which lets boutonLienLigne and
    // boutonConsultation try the grid's line instead. On success PositionneRangee has also placed
    // the band's header and line records, and callers that read b.entetes() depend on it. The
    // pointer refers to the band's own row, so use it before moving or redrawing the band.
    if (m_foyer != FoyerBande || !m_bandeau) return nullptr;
    Bandeau& b = m_bandeau->bandeau();
    const int p = b.courante();
    if (b.rangee(p).vide() || (ligne && b.rangee(p).genre != RangeeLigne)) return nullptr;
    if (!b.PositionneRangee(p)) return nullptr;
    return &b.rangee(p);
}

// "&Suppr.;Suppr.": the band's voucher deleted, checked against the other workstations' work.
void frmEcri::boutonSupprimePiece()
{
    const RangeeBandeau* r = rangeeDuBouton(false);

    if (!r) return;
    Bandeau& b = m_bandeau->bandeau();
    EntetePiece entete;
    // The row pointer served as a test; the header itself comes from the record that
    // rangeeDuBouton has just positioned.
    LitEntetePiece(b.entetes(), entete);
    // The trace takes the header before the deletion, while it can still be read; the deletion is
    // traced further down if it really took place.
    m_trace.PrendPiece(entete);
    retourFoyer();
    if (SupprimePieceSaisie(entete.Piece, &b.entetes(), &b.lignes())) m_trace.TraceModifPiece(ActionSupprEntete);
    // Redrawn whether or not the voucher was deleted.
    DeplaceBandeau(deplacement::Redessine);
    retourFoyer();
}

// "&Note;F12" on the band's voucher.
void frmEcri::noteBandeau()
{
    const RangeeBandeau* r = rangeeDuBouton(false);
    if (!r) return;
    Bandeau& b = m_bandeau->bandeau();
    EntetePiece entete;
    LitEntetePiece(b.entetes(), entete);
    const QString note = core::EstVide(entete.Note) ? QString() : vb::CStr(entete.Note);
    const QString texte
        = dialogs::SaisieMemo(note, TitreNote(entete.Piece, m_saisie.etat().options.active(option::E33)));
    if (!Loaded() || texte == note) return;
    // The trace is given a copy that already carries the new note, before anything is written;
    // entete takes the note just after, for the writer.
    m_trace.TraceModifEntete([&] {
        EntetePiece nouvelle = entete;
        nouvelle.Note = texte;
        return nouvelle;
    }());
    entete.Note = texte;
    OptionsEntete o;
    o.sansControle = true;
    o.typeJournal = m_saisie.etat().typeJournal;
    // The band is redrawn if the header was stored; otherwise its rows stay as they are.
    if (EcritEntetePiece(entete, &b.entetes(), &b.lignes(), o)) DeplaceBandeau(deplacement::Redessine);
    retourFoyer();
}

// ---------------------------------------------------------------------------------------------
// Refresh button, wheel, markers

// Shown when a line was stored for the first time under a filter: the filtered band again.
void frmEcri::btnRefresh_Click()
{
    if (!estActive() || !m_bandeau) return;
    try {
        // The voucher being entered must first agree to be left. If it does not, the focus returns
        // to the entry and the button stays visible for another try.
        if (!QuittePiece(SortieBande)) {
            focusSaisie();
            return;
        }
        Bandeau& b = m_bandeau->bandeau();
        // The filter is given its own text again: the criterion does not change, but the band is
        // taken afresh under it, with the vouchers stored since.
        b.Filtre(b.filtre());
        DeplaceBandeau(deplacement::Debut);
        // Hidden once the band has been reloaded, so an error before this point leaves the button
        // available.
        btnRefresh.Visible(false);
        nouvellePiece();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Saisie écritures (Refresh)"));
    }
}

void frmEcri::MsgHook_Message(int message, long wParam, long lParam, long& resultat)
{
    (void)lParam;
    if (message != qorctl::WM_MOUSEWHEEL || !estActive()) return;
    // The wheel's rotation is the high word of wParam and is signed, hence the cast to short:
    // 0x0078 gives 120, while 0xFF88 gives -120 and would read as 65416 without the cast.
    const int rotation = static_cast<short>((static_cast<unsigned long>(wParam) >> 16) & 0xFFFF);
    const int code = DeplacementMolette(rotation);
    if (code == 0 || !m_bandeau || m_saisie.etat().pieceUnique) return;
    try {
        DeplaceBandeau(code);
        // Set after the band has moved; when the message is ignored or the move fails, the
        // caller's value is left alone.
        resultat = 1;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie écritures (MsgHook)"));
    }
}

// Draws the information markers of a grid cell. Columns other than colonne::Ana are ignored, and
// an empty cell passes an empty string of letters. The rectangle is built from two corner points,
// which QRect counts as inside it: left 10 and right 49 make a width of 40. The four bounds come
// by reference but are not changed here.
void frmEcri::DessineRessource(const QString& nomScroll, long hdc, const QString& identifiant,
    const vb::Variant& valeur, long& gauche, long& haut, long& droite, long& bas)
{
    (void)nomScroll;
    (void)hdc;
    if (identifiant != colonne::Ana || !m_ecran) return;
    const QString lettres = core::EstVide(valeur) ? QString() : vb::CStr(valeur);
    DessineMarqueurs(*m_ecran, grid::Cible::Lignes, lettres,
        QRect(QPoint(static_cast<int>(gauche), static_cast<int>(haut)), QPoint(static_cast<int>(droite), static_cast<int>(bas))),
        m_ecran->police(grid::Cible::Lignes).taille);
}

} // namespace entry

namespace entry {

// ---------------------------------------------------------------------------------------------
// Display preferences of the band

void frmEcri::ChoixCouleur(int demande)
{
    // A demande of 0 asks the user; any other value, such as the -1 of initCommandes, just applies
    // the stored colour.
    bool choisie = false;
    if (demande == 0) {
        forms::DemandeDialogue d;
        d.type = forms::DemandeDialogue::Type::Couleur;
        d.couleur = PictureEnt.ForeColor();
        const forms::ReponseDialogue r = forms::presentateurDialogues().presente(d);
        if (r.annule) return;
        EcritCouleurBande(r.couleur);
        choisie = true;
    }
    // Both paths take the colour from the stored preference, so the dialog's answer has to be
    // written before this line.
    PictureEnt.ForeColor(CouleurBande());
    if (choisie && m_bandeau) DeplaceBandeau(deplacement::Redessine);
}

// Works like ChoixCouleur: 0 opens the dialog and stores the answer, another value goes straight
// to the stored font. Cancelling changes nothing. The font is then applied to the band and
// measured, and the band is laid out again or redrawn according to the result.
void frmEcri::ChoixPolice(int demande)
{
    if (demande == 0) {
        forms::DemandeDialogue d;
        d.type = forms::DemandeDialogue::Type::Police;
        d.police = PictureEnt.FontName();
        d.taillePolice = PictureEnt.FontSize();
        d.gras = PictureEnt.FontBold();
        d.italique = PictureEnt.FontItalic();
        d.drapeaux = 1 + 1024 + 8192;
        const forms::ReponseDialogue r = forms::presentateurDialogues().presente(d);
        if (r.annule) return;
        EcritPoliceBande({ r.police, r.taillePolice, r.gras, r.italique });
    }
    const PoliceBande p = LitPoliceBande();
    if (!p.nom.isEmpty()) {
        // A stored font that is not installed, or has no positive size, is dropped as a whole:
        // name, size, bold and italic then all come from the journal field, so that the two fonts
        // are not mixed.
        const bool connue = QFontDatabase::families().contains(p.nom, Qt::CaseInsensitive) && p.taille > 0;
        const qorctl::StdSais& modele = Saisie(ChampJournal);
        PictureEnt.FontName(connue ? p.nom : modele.FontName());
        PictureEnt.FontSize(connue ? p.taille : modele.FontSize());
        PictureEnt.FontBold(connue ? p.gras : modele.FontBold());
        PictureEnt.FontItalic(connue ? p.italique : modele.FontItalic());
    }
    if (!m_bandeau) return;
    // Measured after the font is set, and even while the window is still being built, so that the
    // band knows its row height before its first layout. Once built, a changed height needs a new
    // layout; otherwise a redraw is enough.
    const bool autreHauteur = m_bandeau->MesurePolice();
    if (!m_construite) return;
    if (autreHauteur) m_bandeau->DisposeBandeau(0);
    else DeplaceBandeau(deplacement::Redessine);
}

// What the commands set up when the window loads: the band's preferences, the wheel.
void frmEcri::initCommandes()
{
    // The handlers are in place before the hook starts watching the window, so no wheel message
    // can arrive without one.
    btnRefresh.Click = [this] { btnRefresh_Click(); };
    MsgHook.Message = [this](int message, long wParam, long lParam, long& resultat) {
        MsgHook_Message(message, wParam, lParam, resultat);
    };
    MsgHook.Surveille(*this);
    MsgHook.AjouteMessage(qorctl::WM_MOUSEWHEEL);
    ChoixCouleur(-1);
    ChoixPolice(-1);
}

} // namespace entry

namespace entry {

// ---------------------------------------------------------------------------------------------
// The border between the band and the grid, dragged with the mouse

namespace {
    // How close to an edge, in screen pixels, the mouse must be to take hold of the border.
    constexpr int kPixelsSeparateur = 3;
}

// Turns a vertical distance in pixels into the form's own scale unit, the one used by Top, Height
// and the mouse's Y.
double frmEcri::pixels(double n) const
{
    return ScaleY(n, forms::vbPixels, ScaleMode());
}

// The highest and lowest places of the border: one band row and one grid line stay visible.
std::pair<double, double> frmEcri::bornesSeparateur() const
{
    const int ligneGrille = m_grille ? m_grille->HauteurLigne() : 17;
    const int ligneBande = m_grille ? m_grille->HauteurTitre() : 17;
    // With the default heights of 17, the highest place is 34 + 1 + 17 = 52 pixels plus the date
    // field's height below the top of the band.
    const double haut = PictureEnt.Top() + pixels(2 * ligneBande) + Saisie(ChampDate).Height() + pixels(1)
        + pixels(ligneGrille);
    const double bas = Picture1.Top() + Picture1.Height() - pixels(ligneGrille);
    // In a very small window the lowest place could come out above the highest; std::clamp, which
    // the mouse handlers call with this pair, requires the first bound not to exceed the second.
    return { haut, std::max(haut, bas) };
}

// Without a button, arms the border when the pointer is near the bottom of the band or the top of
// the grid, and shows it by the cursor. With the left button held during a drag, moves the
// tracking line alone; the controls wait for Form_MouseUp.
void frmEcri::Form_MouseMove(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)X;
    if (!m_construite || m_saisie.etat().pieceUnique) return;
    if (Button == 0) {
        const double marge = pixels(kPixelsSeparateur);
        m_separateurArme = std::abs(Y - (PictureEnt.Top() + PictureEnt.Height())) < marge
            || std::abs(Y - Picture1.Top()) < marge;
        MousePointer(m_separateurArme ? forms::vbSizeNS : forms::vbDefault);
        return;
    }
    if ((Button & forms::vbLeftButton) && m_glisseSeparateur) {
        const auto [haut, bas] = bornesSeparateur();
        m_ySeparateur = std::clamp(Y, haut, bas);
        dessineSuivi(m_ySeparateur);
    }
}

// Starts a drag if the last move without a button armed the border. The place is held within the
// bounds from the start, so a click released without moving still leaves a valid position in
// m_ySeparateur.
void frmEcri::Form_MouseDown(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)X;
    if (!m_construite || m_saisie.etat().pieceUnique || !(Button & forms::vbLeftButton) || !m_separateurArme) return;
    const auto [haut, bas] = bornesSeparateur();
    m_ySeparateur = std::clamp(Y, haut, bas);
    m_glisseSeparateur = true;
    dessineSuivi(m_ySeparateur);
}

// Ends the drag: the tracking line is erased, then the grid's picture and its scroll bar take the
// new top. The border is disarmed, so another drag needs the pointer to pass near it again.
void frmEcri::Form_MouseUp(int Button, int Shift, double X, double Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    if (!m_glisseSeparateur || !(Button & forms::vbLeftButton)) return;
    m_glisseSeparateur = false;
    m_separateurArme = false;
    MousePointer(forms::vbDefault);
    effaceSuivi();
    // The bottom edge is computed before Top changes, because it must not move: with top 200 and
    // height 300 it is 500, and a border dropped at 260 gives a height of 240.
    const double bas = Picture1.Top() + Picture1.Height();
    Picture1.Top(m_ySeparateur);
    Picture1.Height(bas - m_ySeparateur);
    VScroll1.Top(m_ySeparateur);
    VScroll1.Height(bas - m_ySeparateur);
    if (m_grille) {
        // The margin is the grid's bottom less the form's height, so it is negative when the grid
        // stops above the form's lower edge: 500 - 520 gives -20.
        m_grille->MargeBas(static_cast<int>(std::lround(bas - ScaleHeight())));
        m_grille->Resize();
    }
    // The band is laid out last, once the grid's picture has its new top.
    if (m_bandeau) m_bandeau->DisposeBandeau(0);
}

} // namespace entry
