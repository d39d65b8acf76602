/*
 * Shows and edits one automatic entry model, held by a ClsPiece: header fields, an optional
 * subscription block and a grid of lines. The opener attaches the object and loads the form;
 * AfficheDonnees then copies the object into the controls. Header fields write back to the object
 * as they are left, whereas the grid is gathered by RecupereLignes, which has to run before Maj.
 * Validate and quit do not close the window here: they report a button code to the object.
 * m_dernier remembers the field to return to after a button, and m_charge holds back handlers
 * until loading is done.
 */
#include "accounts/fenetres/frmpieces.h"

#include "accounts/controledevise.h"
#include "accounts/pieces.h"
#include "accounts/piecesgrille.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/touchesgrille.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace accounts {

namespace {

    // Each number indexes both the box in Coche and its label in Texte, so it must stay clear of
    // the field indexes that also create labels in Texte.
    constexpr int CocheAbonnement = 2;
    constexpr int CocheSimulation = 4;
    constexpr int OptionModeles = 21;
    constexpr int LignesGrille = 119;
    constexpr long StyleGrillePieces = grid::style::Memoire | grid::style::CelluleLostFocus
        | grid::style::CelluleGotFocus | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::RetourEntete | grid::style::PopupColonnes | grid::style::Complement
        | grid::style::SansLigneLibre;
    // Help topic of the header, set when a header field takes the focus; AideGrille replaces it
    // when the cell editor does.
    constexpr int AideFiche = 23;
    constexpr int AideGrille = 237;
    const QString kCaption = QStringLiteral("Pièce automatique");

    // One grid column as DescriptionColonne hands it out, with texts in UTF-8. The identifier has
    // to match the names used in the layout strings of InitGrille.
    struct DescriptionPiece
    {
        const char* id;
        int numero;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        int type;
        const char* format;
        int style;
        int localisation;
        int largeurCompl; // in letters "A"; 0: none
    };
    const DescriptionPiece kColonnes[] = {
        { "LIGNE", 1, "Ligne", "Lig.", 25, grid::types::Nombre, "2", 4, 9, 0 },
        { "COMPTE", 2, "Compte", "Cmpt", 90, grid::types::Code, "R;F", 66, 9, 9 },
        { "DESCOMPTE", 3, "Désignation Compte", "Dés.", 90, grid::types::Texte, "30", 4, 1, 30 },
        { "LIBAUTO", 4, "Libellé auto", "L.", 35, grid::types::Texte, "2;M;R", 66, 1, 30 },
        { "DESLIBAUTO", 5, "Désignation libellé", "D.", 90, grid::types::Texte, "30", 4, 2, 30 },
        { "LIBMANU", 6, "Libellé écriture", "Lib. m.", 90, grid::types::Texte, "30", 2, 1, 30 },
        { "SENS", 7, "Sens", "S.", 47, grid::types::Choix, "&Débit;&Crédit;#F", 2, 1, 10 },
        { "FORMULE", 8, "Formule", "F.", 100, grid::types::Texte, "100;M", 2, 1, 50 },
        { "REPARTANNAL", 9, "Repartition analytique", "Repart. Analyt.", 50, grid::types::Choix,
            "&Aucun;&Compte comptable;&Pièce automatique;#F", 4, 1, 50 },
    };

    // The columns that carry model data, in the form used to load, gather and blank lines. LIGNE
    // is left out: it is just the row number, rewritten by the code. The list is built once, at
    // the first call.
    const QStringList& colonnesLigne()
    {
        static const QStringList l { colonnes_piece::Compte, colonnes_piece::DesCompte,
            colonnes_piece::LibAuto, colonnes_piece::DesLibAuto, colonnes_piece::LibManu,
            colonnes_piece::Sens, colonnes_piece::Formule, colonnes_piece::Repartition };
        return l;
    }

    // Position, label and entry rules of one header field. An empty format or param is not
    // applied.
    struct DefChamp
    {
        int index;
        const char* libelle;
        const char* format;
        const char* param;
        int gauche, haut, largeur;
        bool programme;
    };
    // The currency row has neither format nor param: InitSaisieDevise sets that field up in
    // Form_Load.
    const DefChamp kChampsPiece[] = {
        { frmPieces::ChampCode, "Code:", "", "A8@CODE Car=M", 120, 120, 1200, false },
        { frmPieces::ChampLibelle, "Libellé:", "30;m", "A30 Car=m ", 2400, 120, 3600, false },
        { frmPieces::ChampType, "Type:", "&Achat;&Vente;&Trésorerie;&Divers#O",
            "M \"&Achat;&Vente;&Trésorerie;&Divers\" Rch=O ", 120, 540, 1600, false },
        { frmPieces::ChampDevise, "Monnaie:", "", "", 2400, 540, 1200, false },
        { frmPieces::ChampJournal, "Code Journal:", "", "A5@CODE Car=M RCH", 240, 1380, 900, true },
        { frmPieces::ChampDebut, "Date début:", "MA", "D MA ", 2040, 1380, 900, true },
        { frmPieces::ChampFin, "Date Fin:", "MA", "D MA ", 3840, 1380, 900, true },
        { frmPieces::ChampDerniere, "Der. Création:", "JMA;F", "D JMA Obl=N ", 240, 1860, 1200, true },
        { frmPieces::ChampJour, "Jour du mois:", "2;B;<31;>0;G", "N2.0 AFF=0: Cad=G Plg=0->31", 2040, 1860,
            600, true },
        { frmPieces::ChampIntervalle, "Intervalle:", "2;B;>0;<24;G", "N2.0 AFF=0: Cad=G Plg=0->24", 3840,
            1860, 600, true },
    };
    // The fields AfficheAbonnement shows and enables with the subscription box. A field added to
    // the subscription block belongs here too, or it stays visible without the frame.
    const int kProgramme[] = { frmPieces::ChampJournal, frmPieces::ChampDebut, frmPieces::ChampFin,
        frmPieces::ChampDerniere, frmPieces::ChampJour, frmPieces::ChampIntervalle };

} // namespace

frmPieces::frmPieces()
    : Form(QStringLiteral("frmPieces"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisieGotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { saisieSortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { saisieRecherche(Index); });
    // A change of code re-evaluates which fields can be entered, since a sheet without a code has
    // its subscription fields disabled. m_charge keeps this out of the time when the controls are
    // still being built.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index != ChampCode || !m_charge) return;
        try {
            core::ActiveSaisies(*this, Saisie(ChampCode), Saisie(ChampLibelle));
            if (!Saisie(ChampCode).Text().isEmpty()) AfficheAbonnement();
        } catch (const vb::Erreur&) {
            piege(QStringLiteral(" (SC)"));
        }
    });
    // The click changes the display at once; the object gets the value in cocheSortie or on
    // validation.
    Coche.lie(&forms::CheckBox::Click, [this](int Index) {
        if (Index == CocheAbonnement && m_charge) AfficheAbonnement();
    });
    Coche.lie(&forms::Control::LostFocus, [this](int Index) { cocheSortie(Index); });
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
    Saisie1.KeyPress = [this](int& KeyAscii) { frappeEditeur(KeyAscii); };
}

frmPieces::~frmPieces()
{
    // Form_Unload normally has dropped the grid already. Otherwise the link to the adapter is cut
    // before the members are destroyed.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmPieces::Construit()
{
    Caption(kCaption);
    KeyPreview(true);
    Move(0, 0, kLargeurDefaut, kHauteurDefaut);
    for (const DefChamp& d : kChampsPiece) {
        qorctl::StdLabel& l = Texte.cree(d.index);
        l.Caption(QString::fromUtf8(d.libelle));
        qorctl::StdSais& s = Saisie.cree(d.index);
        // Type 3 is the choice list, whose value valeurChamp reads through LettreChoisie; the
        // other fields are read as text.
        if (d.index == ChampType) s.TypeChamp(3);
        if (d.index == ChampJour || d.index == ChampIntervalle) s.TypeChamp(1);
        if (d.index == ChampDebut || d.index == ChampFin || d.index == ChampDerniere) s.TypeChamp(2);
        if (*d.format) s.Format(QString::fromUtf8(d.format));
        if (*d.param) s.Param(QString::fromUtf8(d.param));
        // The label sits 30 lower than the field to line up with its text, and the field starts
        // 1140 to the right: "Code:" at 120, 120 has its label at 120, 150 and its field at 1260,
        // 120.
        l.Move(d.gauche, d.haut + 30, 1100, 255);
        s.Move(d.gauche + 1140, d.haut, d.largeur, 315);
    }
    Frame1.Caption(QStringLiteral("Abonnement"));
    Frame1.Move(120, 1020, 5760, 1260);
    const struct
    {
        int index;
        const char* libelle;
        int gauche, haut;
    } coches[] = { { CocheAbonnement, "Abonnement:", 4200, 540 }, { CocheSimulation, "Simulation:", 6000, 540 } };
    for (const auto& c : coches) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, c.haut + 30, 1000, 255);
        forms::CheckBox& b = Coche.cree(c.index);
        b.Move(c.gauche + 1020, c.haut, 300, 285);
    }
    // The grid takes the height the header and the buttons leave at the window's default size.
    Picture1.Move(120, 2400, 7620, 2400);
    Picture1.BackColor(0xFFFFFF);
    // The index is the case Bouton_Click runs, not the rank on the window. Image 0 and an empty
    // tooltip leave the button without them.
    const struct
    {
        int index;
        const char* legende;
        int image;
        const char* bulle;
    } boutons[] = { { 1, "&Valider;F2", 1, "" }, { 0, "&Quitter;Ech", 2, "" }, { 5, "&Compl..;F6", 5, "" },
        { 4, "&Ana.;F5", 0, "" }, { 9, "&Note;F12", 9, "Notes" }, { 11, "&Insérer;F9", 7, "Insérer ligne (Ctrl Ins)" },
        { 12, "&Suppr.;F10", 6, "Supprimer ligne (Ctrl Suppr)" } };
    // Buttons are 780 wide with a gap of 30. Seven of them from 120 put the last at 4980 and the
    // two arrows at 5790 and 6420; dispose rearranges them later.
    int x = 120;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        if (b.image) bouton.Image(b.image);
        if (*b.bulle) bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(x, 4980, 780, 420);
        x += 810;
    }
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(i == 0 ? QStringLiteral("Précèdent") : QStringLiteral("suivant"));
        b.Image(i == 0 ? 11 : 12);
        b.Move(x, 4980, 600, 420);
        x += 630;
    }
}

void frmPieces::Form_Load()
{
    try {
        m_note.clear();
        m_dernier = nullptr;
        // The simulation box stays hidden; the currency takes the place of its label.
        Coche(CocheSimulation).Visible(false);
        Coche(CocheSimulation).Enabled(false);
        Texte(CocheSimulation).Visible(false);
        // The default size goes in as the starting values for TailleFormulaire.
        double hauteur = kHauteurDefaut, largeur = kLargeurDefaut;
        core::TailleFormulaire(*this, hauteur, largeur, nullptr);
        try {
            InitGrille();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the layouts of the grid go and it starts again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            core::RazVue(QStringLiteral("PIECEAUT"));
            InitGrille();
        }
        core::InitSaisieDevise(Saisie(ChampDevise), &Texte(ChampDevise));
        // These three act on the current grid line, so they stay disabled until the cell editor
        // takes the focus.
        for (int i : { 4, 11, 12 }) Bouton(i).Enabled(false);
        core::CentreFenetre(*this);
        // Raised once the grid and fields exist, because Form_Resize, the code field's Change and
        // saisieGotFocus rely on them. dispose then records the size Form_Resize compares with.
        m_charge = true;
        dispose();
    } catch (const vb::Erreur&) {
        // When GereErreur asks for the end, m_charge falls again and the handlers that test it
        // stay quiet.
        if (core::GereErreur(QStringLiteral("Pieces automatiques  (FL)"))) m_charge = false;
    }
}

void frmPieces::Form_Resize()
{
    if (!m_charge || m_redimensionne || WindowState() == forms::vbMinimized) return;
    // Showing the window is no change of its size: the grid and its entry stay as they are.
    if (Width() == m_taille.width() && Height() == m_taille.height()) return;
    // Setting the height can raise Resize again; the flag stops that inner call.
    m_redimensionne = true;
    if (WindowState() == forms::vbNormal && Height() < kHauteurMinimale) Height(kHauteurMinimale);
    // The grid is resized before the buttons, since dispose places them from the bounds of
    // Picture1.
    if (m_grille) m_grille->Resize();
    dispose();
    m_redimensionne = false;
}

// The buttons under the grid, which follows the window: the picture buttons held to its right
// edge. The gaps are in twips, the window's scale may be pixels.
void frmPieces::dispose()
{
    // Remembered so that Form_Resize can tell a real change of size from the mere showing of the
    // window.
    m_taille = QSizeF(Width(), Height());
    const auto x = [this](double twips) { return ScaleX(twips, forms::vbTwips, ScaleMode()); };
    const double haut = Picture1.Top() + Picture1.Height() + ScaleY(180, forms::vbTwips, ScaleMode());
    // The left group keeps its horizontal places and just follows the bottom of the grid.
    for (int i : { 1, 0, 5, 4 })
        Bouton(i).Top(haut);
    // Placed from right to left, each button taking its width and then a gap of 30. In twips, with
    // the default right edge at 7740, the arrows land at 7140 and 6510, then buttons 12, 11 and 9
    // at 5700, 4890 and 4080.
    double droite = Picture1.Left() + Picture1.Width();
    const auto place = [&](forms::Control& b) {
        droite -= b.Width();
        b.Move(droite, haut, b.Width(), b.Height());
        droite -= x(30);
    };
    place(Precsuiv(1));
    place(Precsuiv(0));
    for (int i : { 12, 11, 9 })
        place(Bouton(i));
}

void frmPieces::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    // Drawing stays off from InitGrille until a load or this first activation turns it on. Later
    // activations do not redraw, so the cell being edited is left alone.
    if (m_premiereActivation && m_grille) {
        m_premiereActivation = false;
        m_grille->MajEcran(-1);
        m_grille->Refresh();
    }
}

void frmPieces::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void frmPieces::Form_Unload(int&)
{
    try {
        // Uses the code shown on the sheet and not the object's, which button 0 has already
        // emptied by then.
        if (!Saisie(ChampCode).Text().isEmpty()) session::LibereOptionContexte(OptionModeles, Saisie(ChampCode).Text());
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    // The grid goes first because it holds a plain pointer to the adapter.
    m_grille.reset();
    m_ecran.reset();
    m_dernier = nullptr;
    core::FermeFenetre(*this);
    m_charge = false;
    // The object hears of the closing as a quit and then loses its pointer to this sheet. Clearing
    // m_objet makes the handlers that test it return at once.
    if (m_objet) {
        m_objet->indexBouton(BoutonQuitte);
        m_objet->AttacheFiche(nullptr);
    }
    m_objet = nullptr;
}

// For errors in header handlers: reports, then closes the window whatever GereErreur answers. Grid
// errors go through erreurGrille instead.
void frmPieces::piege(const QString& suffixe)
{
    core::GereErreur(Caption() + suffixe);
    forms::Unload(*this);
}

// ---------------------------------------------------------------- the model

void frmPieces::AfficheDonnees(int mode)
{
    // Copies the object into the controls and needs the grid, which ChargeLignes uses without a
    // test. Without an object nothing is shown.
    if (!m_objet) return;
    m_mode = mode;
    // A copy keeps the other data of its source but gets a blank code, so the user has to give it
    // one of its own.
    if (mode == ModeCreation || mode == ModeCopie) m_objet->setCode(QString());
    const bool modification = mode == ModeModification;
    // Moving to the previous or next model makes sense for a stored one, so the arrows are off in
    // creation and copy.
    Precsuiv(0).Enabled(modification);
    Precsuiv(1).Enabled(modification);
    // Enabled while the field is filled and may take the focus; the last line locks it again for a
    // stored model.
    Saisie(ChampCode).Enabled(true);
    Saisie(ChampCode).Text(m_objet->vCode());
    Saisie(ChampLibelle).Text(m_objet->vNom());
    Saisie(ChampType).Valeur(vb::Variant(m_objet->vType()));
    Coche(CocheSimulation).Value(m_objet->vSimul() ? 1 : 0);
    // The currency field is a choice list or a plain text according to how InitSaisieDevise set it
    // up, and the two are filled by different calls.
    if (Saisie(ChampDevise).TypeChamp() == 3)
        Saisie(ChampDevise).Valeur(vb::Variant(m_objet->vDevise()));
    else
        Saisie(ChampDevise).Text(m_objet->vDevise());
    Coche(CocheAbonnement).Value(m_objet->vAuto());
    Saisie(ChampDebut).Text(core::MmAa(m_objet->vDebProg()));
    Saisie(ChampFin).Text(core::MmAa(m_objet->vFinProg()));
    Saisie(ChampDerniere).Text(core::JjMmAa(m_objet->vDateProg()));
    Saisie(ChampJour).ValeurNum(m_objet->vJourProg());
    Saisie(ChampIntervalle).ValeurNum(m_objet->vInter());
    Saisie(ChampJournal).Text(m_objet->vJournal());
    m_note = m_objet->vNote();
    ChargeLignes();
    core::ActiveSaisies(*this, Saisie(ChampCode), Saisie(ChampLibelle));
    // Comes after the box and the code are filled, as it reads both.
    AfficheAbonnement();
    const QString legende = kCaption
        + (mode == ModeCopie ? QStringLiteral(" [Copier]") : modification ? QStringLiteral(" [Modifier]") : QStringLiteral(" [Créer]"));
    if (Caption() != legende) Caption(legende);
    Bouton(9).Image(m_note.isEmpty() ? 9 : 10);
    // The focus moves only when this window is the active one. A stored model starts on the label,
    // its code being locked; a new one or a copy starts on the code.
    if (EstActive()) {
        forms::Control& cible = modification ? static_cast<forms::Control&>(Saisie(ChampLibelle)) : Saisie(ChampCode);
        m_dernier = &cible;
        cible.SetFocus();
    }
    // A model's code never changes.
    Saisie(ChampCode).Enabled(!modification);
}

void frmPieces::AfficheAbonnement()
{
    // Visibility depends on the box alone, entry also on a code being there. With the box ticked
    // and no code, the subscription fields show but are disabled.
    const bool abonnement = Coche(CocheAbonnement).Value() == 1 && !Saisie(ChampCode).Text().isEmpty();
    Frame1.Visible(Coche(CocheAbonnement).Value() == 1);
    for (int i : kProgramme) {
        Saisie(i).Visible(Coche(CocheAbonnement).Value() == 1);
        Saisie(i).Enabled(abonnement);
        Texte(i).Visible(Coche(CocheAbonnement).Value() == 1);
        Texte(i).Enabled(abonnement);
    }
}

// Gives the letter chosen in a choice list and the trimmed text otherwise, so callers compare it
// directly with the object's values. The cast is there because Saisie cannot be indexed from a
// const method.
QString frmPieces::valeurChamp(int Index) const
{
    const qorctl::StdSais& s = const_cast<frmPieces*>(this)->Saisie(Index);
    return s.TypeChamp() == 3 ? core::LettreChoisie(s) : s.Text().trimmed();
}

// ---------------------------------------------------------------- the grid

void frmPieces::InitGrille()
{
    // Form_Load may call this twice. The old grid is detached and dropped before the new adapter
    // replaces the one it points to.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->MajEcran(0);
    m_grille->Maxligne(LignesGrille);
    m_grille->Style(StyleGrillePieces);
    m_grille->CouleurInverse(65535);
    // Layouts are kept by workstation: the last two characters of NumPoste, padded with a zero.
    // "7" gives PIECEAUT07 and "123" gives PIECEAUT23.
    m_grille->TypeParametrage(QStringLiteral("PIECEAUT") + core::programme().NumPoste.right(2).rightJustified(2, QLatin1Char('0')));
    // Default layout, as identifier@width entries ended by "//". An identifier used here has to
    // exist in kColonnes, or DescriptionColonne answers false for it.
    m_grille->ListeColOrigine(
        QStringLiteral("LIGNE@25//COMPTE@90//DESCOMPTE@30//LIBAUTO@45//LIBMANU@90//SENS@47//FORMULE@120//REPARTANNAL@100//"));
    m_grille->ListeComplOrigine(QStringLiteral("DESLIBAUTO//"));
    m_grille->ListeColNonGereOrigine(QString());
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
    // Entering a cell enables the line buttons and makes the editor the place to return to after a
    // button, then lets the grid do its own part. Without an active window nothing is changed.
    Saisie1.GotFocus = [this] {
        if (!m_ecran->fenetreActive()) return;
        HelpContextID(AideGrille);
        m_dernier = &Saisie1;
        for (int i : { 4, 11, 12 }) Bouton(i).Enabled(true);
        m_grille->GotFocus();
    };
}

// Fills the grid's column object from kColonnes and answers false for an identifier not found
// there, leaving the column untouched.
bool frmPieces::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    for (const DescriptionPiece& d : kColonnes) {
        if (identifiant != QLatin1String(d.id)) continue;
        c.Identifiant = identifiant;
        c.Numero = d.numero;
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.Largeur = d.largeur;
        c.TypeSaisie(d.type);
        c.Format = QString::fromUtf8(d.format);
        c.Style = d.style;
        c.Localisation = d.localisation;
        // The complement width is measured in the form's font: 9 becomes the width of nine letters
        // A. With 0 the column keeps the width it came with.
        if (d.largeurCompl > 0) c.LargeurDansCompl = TextWidth(QString(d.largeurCompl, QLatin1Char('A')));
        return true;
    }
    return false;
}

void frmPieces::ChargeLignes()
{
    const QList<LigneGrillePiece> lignes = LignesDuModele(*m_objet);
    // Drawing is off while the rows are filled. The old data is erased first, or a shorter model
    // would leave rows of the previous one below its own.
    m_grille->MajEcran(0);
    m_grille->EffaceDonnee(0, std::nullopt, true);
    for (int i = 1; i <= lignes.size(); ++i) {
        // Rows count from 1 and the list from 0: row 1 takes lignes.at(0).
        m_grille->DonneeL(i, colonnes_piece::Ligne, i);
        for (const QString& id : colonnesLigne()) m_grille->DonneeL(i, id, lignes.at(i - 1).valeur(id));
    }
    m_grille->CurLig(1);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

// Returns LignesModele lines, blank ones included, so that a line's place in the list is its
// number in the model. Dropping the blanks would shift the lines below them.
QList<LigneGrillePiece> frmPieces::lignesGrille() const
{
    QList<LigneGrillePiece> lignes;
    for (int i = 1; i <= LignesModele; ++i) {
        LigneGrillePiece l;
        for (const QString& id : colonnesLigne())
            l.definit(id, core::TexteOuVide(m_grille->DonneeL(i, id)));
        lignes << l;
    }
    return lignes;
}

// The grid's labels and sides reach the object here and not when their cells are left, so this
// precedes Maj and the analytic window.
void frmPieces::RecupereLignes()
{
    accounts::RecupereLignes(*m_objet, lignesGrille());
}

// Grid counterpart of piege: the grid is told of the error through ErrScroll before the window
// closes.
void frmPieces::erreurGrille(const QString& suffixe)
{
    core::GereErreur(Caption() + suffixe);
    m_grille->ErrScroll(-1);
    forms::Unload(*this);
}

// Refreshes the analytic summary of the current row. TypeRepartition reads the object, so the
// account or key has to be stored there for the summary to follow it.
void frmPieces::recalculeRepartition()
{
    m_grille->Donnee(colonnes_piece::Repartition,
        TypeRepartition(
            *m_objet, m_grille->CurLig(), core::TexteOuVide(m_grille->Donnee(colonnes_piece::Compte))));
}

void frmPieces::CelluleGotFocus(const QString&)
{
    try {
        const int ligne = m_grille->CurLig();
        // Rows past the model's last line have no counterpart in the object, so neither the entry
        // value nor the help line is touched.
        if (ligne > LignesModele) return;
        // A cell filled by a list, F7 or Ctrl+L keeps its earlier entry value. If it held 401 and
        // the list wrote 512, m_valeurEntree stays 401, so CelluleLostFocus sees a change and
        // checks 512; overwritten with 512, it would go unchecked.
        if (m_celluleRemplie)
            m_celluleRemplie = false;
        else
            m_valeurEntree = core::TexteOuVide(m_grille->Donnee(m_grille->Curcol()));
        // Row 1 has no row above it to copy, so the hint starts at row 2.
        const QString prefixe = ligne >= 2 ? QStringLiteral("Ctrl+L:Copie ligne Précédente") : QString();
        const QString colonne = m_grille->Curcol();
        if (colonne == colonnes_piece::Compte || colonne == colonnes_piece::LibAuto) {
            core::AfficheStatut(QStringLiteral("F4:Recherche; F7:Accès Fiche;") + prefixe);
        } else if (colonne == colonnes_piece::LibManu) {
            // The label's text is selected whole: typing replaces it, a blank after a code expands it.
            Saisie1.SelStart(0);
            Saisie1.SelLength(int(Saisie1.Text().size()));
        } else {
            core::AfficheStatut(prefixe);
        }
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellGF)"));
    }
}

// Checks the cell being left and passes accounts, automatic labels and formulas to the object.
// Returns -1 to let the cell go and 0 to hold it; a value refused by its column's check is
// replaced by the one the cell had on entry.
int frmPieces::CelluleLostFocus(const QString&)
{
    try {
        const int ligne = m_grille->CurLig();
        if (ligne > LignesModele || !m_objet) return -1;
        // The way to button 0 skips the checks, so a wrong cell does not keep the user from
        // quitting.
        if (forms::Screen::ActiveControl() == &Bouton(0)) return -1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(
                QStringLiteral("!#") + core::ControleSaisie(Saisie1), core::TitreErreurSaisie, QString());
            return 0;
        }
        const QString colonne = m_grille->Curcol();
        QString valeur = core::TexteOuVide(m_grille->Donnee(colonne));
        if (colonne == colonnes_piece::Compte) {
            if (valeur != m_valeurEntree && !valeur.isEmpty()) {
                // The journal counts in the check just when its field is enabled, which means a
                // ticked subscription and a code; otherwise an empty one is passed.
                const QString journal = Saisie(ChampJournal).Enabled() ? Saisie(ChampJournal).Text().trimmed() : QString();
                QString nom;
                if (!ControleCompteModele(valeur, journal, valeurChamp(ChampType), nom)) {
                    // The cell gets its old account back, while valeur keeps the typed text to
                    // start the search in the list.
                    m_grille->Donnee(colonnes_piece::Compte, m_valeurEntree);
                    recalculeRepartition();
                    ouvreListe(QStringLiteral("LPC"), true, valeur);
                    return 0;
                }
                m_grille->Donnee(colonnes_piece::Compte, valeur);
                m_grille->Donnee(colonnes_piece::DesCompte, nom);
            }
            // An emptied account skips the check but must not leave the former name beside it.
            if (valeur.isEmpty()) m_grille->Donnee(colonnes_piece::DesCompte, QString());
            // Stored before the summary is worked out, because TypeRepartition also looks at the
            // object.
            m_objet->setCmpt(ligne, valeur);
            recalculeRepartition();
        } else if (colonne == colonnes_piece::LibAuto) {
            if (valeur != m_valeurEntree && !valeur.isEmpty()) {
                QString nom;
                // An unknown code is refused without opening the list, unlike an account.
                if (!LibelleAutomatique(valeur, nom)) {
                    m_grille->Donnee(colonnes_piece::LibAuto, m_valeurEntree);
                    return 0;
                }
                m_grille->Donnee(colonnes_piece::DesLibAuto, nom);
            }
            if (valeur.isEmpty()) m_grille->Donnee(colonnes_piece::DesLibAuto, QString());
            m_objet->setLibA(ligne, valeur);
        } else if (colonne == colonnes_piece::LibManu) {
            // When NormaliseIdem accepts the text, the manual label takes over and the automatic
            // one is cleared with its description.
            if (NormaliseIdem(valeur)) {
                m_grille->Donnee(colonnes_piece::LibManu, valeur);
                m_grille->Donnee(colonnes_piece::LibAuto, QString());
                m_grille->Donnee(colonnes_piece::DesLibAuto, QString());
            }
        } else if (colonne == colonnes_piece::Formule) {
            // The formula is checked on leaving even when it has not changed, as the test does not
            // look at the entry value.
            if (!m_objet->IsFormuleOk(valeur, ligne)) {
                m_grille->Donnee(colonnes_piece::Formule, m_valeurEntree);
                return 0;
            }
            m_objet->setFormule(ligne, valeur);
            m_grille->Donnee(colonnes_piece::Formule, valeur);
        }
        return -1;
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

// The grid calls this on entering a row; nothing needs preparing there.
void frmPieces::LigneGotFocus(const QString&) { }

void frmPieces::EvenementDansComplement(const QString&, int code, const vb::Variant& a, const vb::Variant& b)
{
    // Kind 4: a key down, consumed by setting it to 0.
    if (code != 4) return;
    int touche = vb::CInt(a);
    touchesEditeur(touche, vb::CInt(b));
}

// Clears a side left alone on a line without other content, so that choosing Débit or Crédit and
// moving on leaves a blank line. The row can be left in either case.
bool frmPieces::LigneLostFocus(const QString&)
{
    LigneGrillePiece l;
    for (const QString& id : colonnesLigne())
        l.definit(id, core::TexteOuVide(m_grille->Donnee(id)));
    if (l.sansContenu() && !l.sens.isEmpty()) m_grille->Donnee(colonnes_piece::Sens, QString());
    core::AfficheStatut(QString());
    return true;
}

// Leaving the grid upwards goes to the code, or to the label when the code is locked, as it is for
// a stored model.
void frmPieces::retourentete2(const QString&)
{
    if (Saisie(ChampCode).Enabled())
        Saisie(ChampCode).SetFocus();
    else
        Saisie(ChampLibelle).SetFocus();
}

// Finds the description of a code for the two columns that have one; cle is the column identifier.
// Other columns get an empty text.
QString frmPieces::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur)
{
    const QString colonne = core::TexteOuVide(cle);
    if (colonne == colonnes_piece::Compte)
        return session::LibelleListe(QStringLiteral("LPC"), core::TexteOuVide(valeur));
    if (colonne == colonnes_piece::LibAuto)
        return session::LibelleListe(QStringLiteral("LLIBAUTO"), core::TexteOuVide(valeur));
    return {};
}

void frmPieces::insereOuSupprime(bool insere)
{
    // The click took the focus to the button; it goes back to the last field before the current
    // row is read.
    if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
    const int ligne = m_grille->CurLig();
    if (insere) {
        // The lines below move down one: none may fall off the model.
        if (!InsertionPossible(lignesGrille())) {
            core::MsgBoite(QStringLiteral("i#Nombre de ligne maximum atteint !"), QStringLiteral("Attention"));
            return;
        }
        // The grid and the object shift at the same row. If one moved alone, what the object keeps
        // by line number, such as the analytic key, would belong to another line.
        m_grille->Insere();
        m_objet->InsereLigneEnMemoire(ligne);
    } else {
        m_grille->Supprime();
        m_objet->EnleveLigneEnMemoire(ligne);
    }
    m_grille->ModePlacementInitial(-1);
    // The shift carried the old numbers along. After an insertion at row 3 the former row 3 is row
    // 4, so the numbers are rewritten from 1.
    for (int i = 1; i <= LignesModele; ++i)
        m_grille->DonneeL(i, colonnes_piece::Ligne, i);
    // The grid holds the model's lines, and no more.
    for (int i = LignesModele + 1; i <= m_grille->CurMaxLigne(); ++i)
        for (const QString& id : colonnesLigne()) m_grille->DonneeL(i, id, QString());
    // The last used row is set back to the model's size, whatever the insertion or deletion made
    // of it.
    m_grille->CurMaxLigne(LignesModele);
    m_grille->ModePlacementInitial(0);
    m_grille->Refresh();
}

// Keys of the cell editor, also called for keys pressed in the complement. KeyCode is set to 0 for
// each key handled, and the caller then sees it as consumed.
void frmPieces::touchesEditeur(int& KeyCode, int Shift)
{
    if (!m_grille) return;
    const QString colonne = m_grille->Curcol();
    if (Shift == 0 && KeyCode == forms::vbKeyF7) {
        KeyCode = 0;
        if (colonne == colonnes_piece::Compte || colonne == colonnes_piece::LibAuto) {
            const QString code
                = colonne == colonnes_piece::Compte ? QStringLiteral("LPC") : QStringLiteral("LLIBAUTO");
            const QString choisi
                = session::OuvreFicheListe(code, core::TexteOuVide(m_grille->Donnee(colonne)));
            if (!choisi.isEmpty()) {
                m_grille->Donnee(colonne, choisi);
                // Marks the value as put in by the code, so that the cell is still checked when it
                // is left.
                m_celluleRemplie = true;
                if (colonne == colonnes_piece::Compte) recalculeRepartition();
            }
        } else {
            core::ecran().Bip();
        }
        return;
    }
    if (Shift == 0 && KeyCode == forms::vbKeyF4) {
        KeyCode = 0;
        // Read before the list opens: what has been typed so far becomes its first search.
        const QString tape = core::TexteOuVide(m_grille->Donnee(colonne));
        if (colonne == colonnes_piece::Compte)
            ouvreListe(QStringLiteral("LPC"), true, tape);
        else if (colonne == colonnes_piece::LibAuto)
            ouvreListe(QStringLiteral("LLIBAUTO"), true, tape);
        else if (colonne == colonnes_piece::LibManu)
            ouvreListe(QStringLiteral("LLIBAUTO"), false);
        return;
    }
    // F11 proposes a free code in the header; in a cell it has no use and beeps.
    if (Shift == 0 && KeyCode == forms::vbKeyF11) {
        KeyCode = 0;
        core::ecran().Bip();
        return;
    }
    // Ctrl+Alt+O puts the original column layout back, then turns the drawing on.
    if (Shift == forms::vbCtrlMask + forms::vbAltMask && KeyCode == 'O') {
        KeyCode = 0;
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->MajEcran(-1);
        return;
    }
    // From here on the keys need Ctrl alone.
    if (Shift != forms::vbCtrlMask) return;
    if (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete) {
        const bool insere = KeyCode == forms::vbKeyInsert;
        KeyCode = 0;
        // Goes through the button's handler to share its guards and its error report.
        Bouton_Click(insere ? 11 : 12);
        return;
    }
    if (KeyCode == 'L') {
        KeyCode = 0;
        if (m_grille->CurLig() <= 1) {
            core::ecran().Bip();
            return;
        }
        // Copies the cell of the same column from the row above: on row 3, row 2's value. The mark
        // makes CelluleLostFocus check it like a typed one.
        m_grille->Donnee(colonne, m_grille->DonneeL(m_grille->CurLig() - 1, colonne));
        m_celluleRemplie = true;
    }
}

// Makes a blank typed after a label code expand it. This applies to the manual label column alone,
// and other characters pass unchanged.
void frmPieces::frappeEditeur(int& KeyAscii)
{
    if (KeyAscii != ' ' || !m_grille || m_grille->Curcol() != colonnes_piece::LibManu) return;
    try {
        // The text before the caret: a blank typed inside a label is an ordinary one.
        const QString texte = Saisie1.Text();
        if (Saisie1.SelStart() < texte.size() && Saisie1.SelLength() == 0) return;
        // A selection counts as an empty text, since typing would replace it; otherwise the whole
        // text is looked up. With "AB" and the caret at 2, "AB" is passed.
        const std::optional<QString> raccourci = RaccourciLibelle(Saisie1.SelLength() > 0 ? QString() : texte);
        if (!raccourci) return;
        // The blank is dropped because the expanded label takes its place, with the caret at its
        // end and nothing selected.
        KeyAscii = 0;
        Saisie1.Text(*raccourci);
        Saisie1.SelStart(int(raccourci->size()));
        Saisie1.SelLength(0);
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (KP)"));
    }
}

// ---------------------------------------------------------------- the lists

void frmPieces::ouvreListe(const QString& code, bool creation, const QString& recherche)
{
    // Opens a list owned by this window, so the choice comes back to FromQorListe. creation is
    // true for the accounts, the journals and the label column; false asks for a plain choice. If
    // the list does not open, no search is sent.
    session::DemandeListe d;
    d.code = code;
    d.proprietaire = Name();
    d.selection = true;
    d.modeChoix = !creation;
    if (!session::OuvreListe(d)) return;
    // The list's first search: the text typed where the list was asked for.
    lists::ChercherPremierListe(
        this, code == QLatin1String("LPC") ? QStringLiteral("Compte") : QStringLiteral("Code"), recherche.trimmed());
}

// Receives the choice made in a list, or the request to create a record (button 2). Header fields
// get their text here and reach the object later, through their own exit check; grid cells are
// filled together with their description.
void frmPieces::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    try {
        const QString code = typeListe.toUpper();
        const vb::Variant id = liste.GetID();
        const QString valeur = core::TexteOuVide(id);
        if (indexBouton == session::ActionChoixListe) {
            // Without an identifier the field keeps what it had.
            if (id.isNull() || valeur.isEmpty()) return;
            if (code == QLatin1String("LJOURN")) {
                Saisie(ChampJournal).Text(valeur);
            } else if (code == QLatin1String("LDEVISEENT")) {
                Saisie(ChampDevise).Text(valeur);
            } else if (code == QLatin1String("LPC") && m_grille) {
                m_grille->Donnee(colonnes_piece::Compte, valeur);
                m_grille->Donnee(colonnes_piece::DesCompte, session::LibelleListe(code, valeur));
                m_celluleRemplie = true;
            } else if (code == QLatin1String("LLIBAUTO") && m_grille) {
                m_grille->Donnee(colonnes_piece::LibAuto, valeur);
                m_grille->Donnee(colonnes_piece::DesLibAuto, session::LibelleListe(code, valeur));
                m_celluleRemplie = true;
            }
        } else if (indexBouton == 2) {
            // The list is closed before the record's sheet opens, and it is not used after that.
            liste.Ferme();
            const QString cree = session::OuvreFicheListe(code, QString());
            // An empty answer means no record came back, and the line stays as it was.
            if (cree.isEmpty()) return;
            if (code == QLatin1String("LJOURN")) {
                Saisie(ChampJournal).Text(cree);
            } else if (code == QLatin1String("LPC") && m_grille) {
                m_grille->Donnee(colonnes_piece::Compte, cree);
                m_grille->Donnee(colonnes_piece::DesCompte, session::LibelleListe(code, cree));
                recalculeRepartition();
            } else if (code == QLatin1String("LLIBAUTO") && m_grille) {
                m_grille->Donnee(colonnes_piece::LibAuto, cree);
                m_grille->Donnee(colonnes_piece::DesLibAuto, session::LibelleListe(code, cree));
            }
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FQL)"));
    }
}

// ---------------------------------------------------------------- the header

void frmPieces::saisieGotFocus(int Index)
{
    if (!m_charge) return;
    HelpContextID(AideFiche);
    // A header field has the focus, so no grid line is being edited and the line buttons go off.
    for (int i : { 4, 11, 12 }) Bouton(i).Enabled(false);
    if (Index == ChampCode)
        core::AfficheStatut(QStringLiteral("F11 : Premier code libre"));
    else if (Index == ChampJournal)
        core::AfficheStatut(QStringLiteral("F4 : Recherche; F7:Accès Fiche"));
    else if (Index == ChampDevise)
        core::AfficheStatut(QStringLiteral("F4 : Recherche"));
    else
        core::AfficheStatut(QString());
}

void frmPieces::saisieRecherche(int Index)
{
    if (Index == ChampDevise) ouvreListe(QStringLiteral("LDEVISEENT"), false, Saisie(Index).Text());
    else if (Index == ChampJournal) ouvreListe(QStringLiteral("LJOURN"), true, Saisie(Index).Text());
}

// Checks a header field as it is left and stores it in the object. Nothing is checked when another
// window is active or when the focus goes to button 0, so quitting is not held up by a wrong
// entry.
void frmPieces::saisieSortie(int Index)
{
    if (!EstActive() || !m_objet) return;
    if (forms::Screen::ActiveControl() == &Bouton(0)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            // An entry the control rejects goes back to the text it had on entry, and the object
            // is not touched.
            champ.Text(champ.ValeurGotFocus());
            core::MsgErreurSaisie(champ, t);
            return;
        }
        // Noted after the entry is accepted, so buttons return to a field whose text could be
        // read.
        m_dernier = &champ;
        switch (Index) {
        case ChampCode:
            if (m_mode == ModeModification) return;
            if (champ.Text().trimmed().isEmpty()) {
                core::MsgBoite(QStringLiteral("!#Vous devez saisir le code de la pièce !"), QStringLiteral("Attention"));
                champ.SetFocus();
                return;
            }
            m_objet->setCode(champ.Text());
            return;
        case ChampLibelle: m_objet->setNom(champ.Text()); return;
        case ChampType: sortieType(); return;
        case ChampDevise: sortieDevise(); return;
        case ChampJournal: sortieJournal(); return;
        case ChampDebut:
        case ChampFin: {
            QString debut = Saisie(ChampDebut).Text(), fin = Saisie(ChampFin).Text();
            // The two dates are put in order once both can be judged. Going from the start
            // straight to the end waits, since the user is about to type the end; leaving the end,
            // or leaving the start for another field, orders them.
            if (Index == ChampFin || forms::Screen::ActiveControl() != &Saisie(ChampFin)) {
                core::OrdonneDates(QStringLiteral("MA"), debut, fin);
                Saisie(ChampDebut).Text(debut);
                Saisie(ChampFin).Text(fin);
            }
            // Both dates are stored, because ordering may have changed the one that was not being
            // left.
            m_objet->setDebProg(vb::Variant(Saisie(ChampDebut).Text()));
            m_objet->setFinProg(vb::Variant(Saisie(ChampFin).Text()));
            return;
        }
        case ChampJour: m_objet->setJourProg(int(core::ValNum(vb::Variant(champ.Text())))); return;
        case ChampIntervalle: m_objet->setInter(int(core::ValNum(vb::Variant(champ.Text())))); return;
        case ChampDerniere: m_objet->setDateProg(vb::Variant(champ.Text())); return;
        default: return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"));
    }
}

// A type that clashes with the journal's own raises a question. Going from Achat to Vente with an
// Achat journal, answer 1 puts Achat back and keeps the journal; another answer empties the
// journal and stores Vente. A journal whose type is not found raises no question.
void frmPieces::sortieType()
{
    const QString type = valeurChamp(ChampType);
    const QString journal = Saisie(ChampJournal).Text().trimmed();
    if (type != m_objet->vType() && !journal.isEmpty()) {
        const QString typeJournal = TypeJournal(journal);
        if (!typeJournal.isEmpty() && typeJournal != type) {
            const int r = core::MsgBoite(MessageJournal(journal, typeJournal, type), QStringLiteral("Journal"),
                QStringLiteral("&Pièce;+-&Journal"));
            if (r == 1) {
                // The model keeps its type.
                Saisie(ChampType).Valeur(vb::Variant(m_objet->vType()));
                Saisie(ChampDevise).SetFocus();
                return;
            }
            Saisie(ChampJournal).Text(QString());
            m_objet->setJournal(QString());
        }
    }
    m_objet->setType(type);
}

void frmPieces::sortieDevise()
{
    qorctl::StdSais& champ = Saisie(ChampDevise);
    QString devise = valeurChamp(ChampDevise);
    if (devise == m_objet->vDevise()) return;
    if (devise.isEmpty()) {
        // An emptied currency becomes the currency of the accounting file, which then skips the
        // check below.
        devise = core::dossier().MonnaieDossier;
        if (champ.TypeChamp() == 3)
            champ.Valeur(vb::Variant(devise));
        else
            champ.Text(devise);
    }
    // A foreign currency has to pass InitIdSaisi; if refused, the former text returns and the
    // field keeps the focus.
    if (devise != core::dossier().MonnaieDossier && !InitIdSaisi(devise, vb::Variant(vb::Date()))) {
        champ.Text(champ.ValeurGotFocus());
        champ.SetFocus();
        return;
    }
    m_objet->setDevise(devise);
}

// A journal without a known type is refused and its list opens on the typed text. One whose type
// differs from the model's asks which to change: answer 1 gives the model the journal's type and
// stores the journal, another answer restores the former journal. An empty journal is stored
// without a check.
void frmPieces::sortieJournal()
{
    qorctl::StdSais& champ = Saisie(ChampJournal);
    const QString journal = champ.Text().trimmed();
    if (journal == m_objet->vJournal()) return;
    if (!journal.isEmpty()) {
        const QString typeJournal = TypeJournal(journal);
        if (typeJournal.isEmpty()) {
            champ.Text(m_objet->vJournal());
            champ.SetFocus();
            ouvreListe(QStringLiteral("LJOURN"), true, journal);
            return;
        }
        const QString type = valeurChamp(ChampType);
        if (typeJournal != type) {
            const int r = core::MsgBoite(MessageJournal(journal, typeJournal, type), QStringLiteral("Journal"),
                QStringLiteral("Modifier &Pièce;+-Modifier &Journal"));
            if (r == 1) {
                Saisie(ChampType).Valeur(vb::Variant(typeJournal));
                m_objet->setType(typeJournal);
            } else {
                champ.Text(m_objet->vJournal());
            }
            champ.SetFocus();
            // After answer 1 the run goes on to store the journal, though the focus has been put
            // back in the field.
            if (r != 1) return;
        }
    }
    m_objet->setJournal(journal);
}

// Passes a box to the object when it is left; before that, a click shows on the screen alone.
void frmPieces::cocheSortie(int Index)
{
    if (!EstActive() || !m_objet || forms::Screen::ActiveControl() == &Bouton(0)) return;
    try {
        if (Index == CocheAbonnement) m_objet->setAuto(Coche(CocheAbonnement).Value());
        if (Index == CocheSimulation) m_objet->setSimul(Coche(CocheSimulation).Value());
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (CLF)"))) forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- buttons and keys

void frmPieces::Bouton_Click(int Index)
{
    if (!EstActive() || !m_objet) return;
    try {
        switch (Index) {
        case 0:
            // The object loses its code before it hears of the quit; the window itself is not
            // closed here.
            m_objet->setCode(QString());
            m_objet->indexBouton(BoutonQuitte);
            return;
        case 1:
            // A cell that fails its check stops the validation with the window still open.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            // The field being typed gives its value before the model is written.
            if (auto* champ = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl()); champ && champ != &Saisie1) {
                for (qorctl::StdSais* s : Saisie.tous())
                    if (s == champ) saisieSortie(s->Index());
            }
            // Repeated here because F2 can come while the box still has the focus, before
            // cocheSortie has run.
            m_objet->setAuto(Coche(CocheAbonnement).Value());
            RecupereLignes();
            // When Maj writes nothing, the object is not told of a validation and the sheet stays
            // open with its entries.
            if (m_objet->Maj() == MajNonEcrite) return;
            m_objet->indexBouton(BoutonValide);
            return;
        case 4:
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            // The analytic key of the model's line, in the model record; its summary follows.
            if (!m_objet || !m_grille) return;
            // The object needs the grid's current lines before the analytic window opens on one of
            // them.
            RecupereLignes();
            session::OuvreFenetreParNom(QStringLiteral("FrmRepAnaPiece"), { Name(), m_grille->CurLig() });
            // This window may have been closed while the other one was open, and its grid with it.
            if (Loaded()) recalculeRepartition();
            return;
        case 5:
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            m_grille->ActiveComplement();
            return;
        case 9:
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            m_note = dialogs::SaisieMemo(m_note, Caption());
            // Picture 10 marks a model that has a note, 9 one without.
            Bouton(9).Image(m_note.isEmpty() ? 9 : 10);
            m_objet->setNote(m_note);
            return;
        case 11:
        case 12: insereOuSupprime(Index == 11); return;
        default: return;
        }
    } catch (const vb::Erreur&) {
        // The error is reported and the window stays open, so the entries are not lost.
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void frmPieces::PRECSUIV_CLICK(int Index)
{
    if (!m_objet) return;
    try {
        // The arrows are disabled in creation and copy; a call that comes all the same beeps.
        if (!Precsuiv(Index).Enabled()) {
            core::ecran().Bip();
            return;
        }
        // The grid's lines go with the model written before it moves on.
        if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
        RecupereLignes();
        // The move depends on the write: if the current model is not written, the sheet stays on
        // it.
        if (m_objet->Maj() == MajNonEcrite) return;
        if (Index == 0)
            m_objet->Precedent();
        else
            m_objet->SUIVANT();
        if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (PS C)"));
        forms::Unload(*this);
    }
}

void frmPieces::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!EstActive()) return;
    try {
        forms::Control* actif = forms::Screen::ActiveControl();
        // Saisie1 is of the same class as the header fields, so it is ruled out by its address.
        const bool dansEntete = actif && actif != &Saisie1 && dynamic_cast<qorctl::StdSais*>(actif);
        // Page Down goes from the header to the grid when there is no next model to go to, as in
        // creation and copy. With the arrow enabled, the common handler below takes the key.
        if (KeyCode == forms::vbKeyPageDown && Shift == 0 && dansEntete && !Precsuiv(1).Enabled()) {
            KeyCode = 0;
            Saisie1.SetFocus();
            return;
        }
        if (KeyCode == forms::vbKeyPageUp || KeyCode == forms::vbKeyPageDown) {
            core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            return;
        }
        if (KeyCode == forms::vbKeyF11 && Shift == 0) {
            KeyCode = 0;
            if (actif == &Saisie(ChampCode) && Saisie(ChampCode).Enabled())
                Saisie(ChampCode).Text(m_objet->NextFreeCode(Saisie(ChampCode).Text()));
            else
                core::ecran().Bip();
            return;
        }
        // The form sees keys before its controls. F7 in a cell is left for touchesEditeur; in the
        // header it opens the journal's sheet and beeps on other fields.
        if (KeyCode == forms::vbKeyF7 && Shift == 0 && actif != &Saisie1) {
            KeyCode = 0;
            if (actif == &Saisie(ChampJournal)) {
                const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
                if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
            } else {
                core::ecran().Bip();
            }
            return;
        }
        // F9 and F10 are consumed wherever the focus is but act from the cell editor alone, where
        // a current line exists.
        if (m_grille && (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10) && Shift == 0) {
            const bool insere = KeyCode == forms::vbKeyF9;
            KeyCode = 0;
            if (actif == &Saisie1) Bouton_Click(insere ? 11 : 12);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmPieces::Form_KeyPress(int& KeyAscii)
{
    // Escape is dropped as a character, so it does not reach the field.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// ---------------------------------------------------------------- the sheet

QString frmPieces::CodeAffiche() const
{
    return const_cast<frmPieces*>(this)->Saisie(ChampCode).Text();
}

// Puts back the code the field had on entry and returns to it. With the code locked, as for a
// stored model, there is nothing to restore.
void frmPieces::RestaureCode()
{
    qorctl::StdSais& code = Saisie(ChampCode);
    if (!code.Enabled()) return;
    code.Text(code.ValeurGotFocus());
    code.SetFocus();
}

bool frmPieces::EstActive() const
{
    return forms::Screen::ActiveForm() == this;
}

void frmPieces::Active()
{
    SetFocus();
}

void frmPieces::Decharge()
{
    forms::Unload(*this);
}

// The opener expects the model object as a HoteFiche pointer and the name of the owner window. An
// object that is not a ClsPiece opens nothing.
void enregistreFrmPieces()
{
    session::EnregistreOuvreur(QStringLiteral("frmPieces"), [](const QVariantList& arguments) {
        auto* objet = dynamic_cast<ClsPiece*>(arguments.value(0).value<HoteFiche*>());
        if (!objet) return;
        frmPieces& f = forms::Nouvelle<frmPieces>();
        // The object is set before the load, so the form has it as soon as its handlers run.
        f.SetCls(objet);
        forms::Load(f);
        // A form that failed to load is not attached to the object.
        if (!f.IsLoad()) return;
        // Attached before the window opens, so the object can reach its sheet from the start; if
        // the opening fails, the link is taken back.
        objet->AttacheFiche(&f);
        if (!core::OuvreFenetre(forms::InstanceParNom(arguments.value(1).toString()), f)) objet->AttacheFiche(nullptr);
    });
}

} // namespace accounts
