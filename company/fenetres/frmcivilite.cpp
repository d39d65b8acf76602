/*
 * Loads the stored civilities into a one-column grid, checks the column for duplicates and hands
 * the result back for saving. Form_Load builds the grid, fills it from ChargeCivilites and keeps
 * that list in m_lues. The grid calls CelluleLostFocus when a cell is left, and the duplicate
 * check there looks at the whole column. Valider sends both m_lues and the lines now in the grid
 * to EnregistreCivilites. Form_Unload frees the grid and then the screen object it draws through,
 * before the window leaves the chain.
 */
#include "company/fenetres/frmcivilite.h"

#include "company/civilites.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/touchesgrille.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace company {

namespace {

    const QString kColonne = QStringLiteral("Libelle");
    constexpr int AideCivilites = 157;
    // The grid's line limit and the bound of the loading loop, so that RemplitScroll does not
    // write past the last line.
    constexpr int LignesMax = 500;
    constexpr long StyleGrille = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::TriParEntete | grid::style::ColonnesFixes;
    constexpr int LargeurColonne = 167;
    constexpr int MargeBasPixels = 10;

} // namespace

frmCivilite::frmCivilite()
    : Form(QStringLiteral("frmCivilite"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

// A window freed without its unload (the end of the program) drops its grid without touching
// controls that are gone.
frmCivilite::~frmCivilite()
{
    if (m_grille) m_grille->ecran(nullptr);
}

void frmCivilite::Construit()
{
    Caption(QStringLiteral("Civilités"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 3525, 5000);
    PictScroll.Move(120, 120, 3195, 3840);
    PictScroll.BackColor(0xFFFFFF);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(120, 4080, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(1815, 4080, 1500, 420);
    // A blank typed first in an empty cell is no civility.
    Cellule.KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == ' ' && Cellule.Text().isEmpty()) KeyAscii = 0;
    };
}

void frmCivilite::Form_Load()
{
    try {
        HelpContextID(AideCivilites);
        // Sizes in twips, before the grid puts the window in pixels.
        const int bas = static_cast<int>(Bouton(0).Top() + Bouton(0).Height()) + MargeBasPixels * forms::Screen::TwipsPerPixelY;
        // Height() is the outer height and ScaleHeight() the inner one; the difference is the
        // title bar and borders. It is added back below because the bottom was computed in inner
        // coordinates: 4080 + 420 = 4500, plus 10 pixels, which makes 4650 at 15 twips a pixel.
        const int cadre = static_cast<int>(Height() - ScaleHeight());
        OpenCloseRcs(true);
        // Needs the grid that OpenCloseRcs(true) has just built.
        RemplitScroll();
        Height(bas + cadre);
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void frmCivilite::Form_Activate()
{
    // Done at the first activation alone, so that coming back to the window does not redraw the
    // grid or move the focus. The grid is null when the loading failed.
    if (m_premiereActivation && m_grille) {
        m_premiereActivation = false;
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        m_grille->GotFocus();
    }
    core::AfficheStatut(QStringLiteral("F9 : Insertion ; F10 : Suppression"));
    forms::Screen::MousePointer(forms::vbDefault);
}

void frmCivilite::Form_KeyDown(int& KeyCode, int Shift)
{
    // The grid is offered F9, F10 and shifted keys first; other keys go straight to the window's
    // general handling.
    if (m_grille && (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10 || Shift != 0)) {
        grid::TouchesGrille touches(*m_grille);
        if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
        // The two line keys stop here even when the grid did not take them, so GereTouches does
        // not give them another meaning.
        if (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10) return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmCivilite::Form_KeyPress(int& KeyAscii)
{
    // Escape is treated as a key in Form_KeyDown; its character is dropped before a control
    // receives it.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmCivilite::Form_Unload(int&)
{
    OpenCloseRcs(false);
    core::FermeFenetre(*this);
}

// ---------------------------------------------------------------- the grid

void frmCivilite::InitScroll()
{
    // The grid keeps a plain pointer to the screen object, so m_ecran is made first and must
    // outlive m_grille. The column is added before FinParam closes the settings.
    m_ecran = std::make_unique<grid::EcranForms>(*this, PictScroll, Cellule, &ScBarre);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->Maxligne(LignesMax);
    m_grille->Style(StyleGrille);
    m_grille->TypeParametrage(QStringLiteral("CIVILITE"));
    auto c = std::make_shared<grid::Colonne>();
    c->Identifiant = kColonne;
    c->TitreLong = QStringLiteral("Libellé");
    c->TitreCourt = QStringLiteral("Libellé");
    c->Largeur = LargeurColonne;
    c->TypeSaisie(grid::types::Texte);
    c->Localisation = grid::localisation::Grille;
    c->Format = QStringLiteral("m;15");
    c->Style = grid::stylecol::Saisissable;
    m_grille->AddCol(c);
    m_grille->FinParam();
    m_grille->MajEcran(0);
    grid::relieControles(*m_grille, *m_ecran);
}

void frmCivilite::OpenCloseRcs(bool ouvre)
{
    if (ouvre) {
        InitScroll();
        return;
    }
    // The layout is read from the grid, so it is stored while the grid still exists.
    if (m_grille) m_grille->StockerParametrage(false);
    // The grid goes before the controls it draws on.
    m_grille.reset();
    m_ecran.reset();
}

void frmCivilite::RemplitScroll()
{
    m_lues = ChargeCivilites();
    for (int i = 0; i < m_lues.size() && i < LignesMax; ++i) m_grille->DonneeL(i + 1, kColonne, m_lues[i]);
}

QStringList frmCivilite::lignes()
{
    QStringList r;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
        const vb::Variant v = m_grille->DonneeL(i, kColonne);
        // A null or empty cell gives an empty string instead of being skipped, so that entry i of
        // the result stays line i + 1.
        r.append(v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
    }
    return r;
}

bool frmCivilite::TestOk()
{
    return CiviliteUnique(lignes(), m_grille->CurLig() - 1);
}

int frmCivilite::CelluleLostFocus(const QString&)
{
    // Returning -1 accepts the cell and 0 refuses it.
    if (TestOk()) return -1;
    // Read before the cell is emptied, for the message to quote the duplicate.
    const vb::Variant v = m_grille->Donnee(kColonne);
    core::MsgBoite(MessageDoublon(v.isNull() || v.isEmpty() ? QString() : vb::CStr(v)), QStringLiteral("Erreur de saisie"));
    m_grille->Donnee(kColonne, QString());
    return 0;
}

void frmCivilite::CelluleGotFocus(const QString&) { }

bool frmCivilite::MajCivilite()
{
    // The cell being typed in is taken first, through its own check: Valider pressed from the
    // grid keeps what was typed.
    if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return false;
    // False keeps the window open with the edit still in the grid.
    return EnregistreCivilites(m_lues, lignes());
}

void frmCivilite::Bouton_Click(int Index)
{
    try {
        // MajCivilite runs for Valider alone; Quitter goes directly to the unloading.
        if (Index == 1 && !MajCivilite()) return;
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

} // namespace company
