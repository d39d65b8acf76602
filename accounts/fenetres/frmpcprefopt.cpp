/*
 * Edits the default account options kept for each root. The grid holds a root column and an
 * option-string column with no place on the screen; the check boxes are the view of that string
 * for the current row. Entering a cell decodes the string into the boxes, a click encodes them
 * back, and leaving the root cell has the root checked. The edits stay in the grid until button 1
 * passes the rows to EcritPrefopt; Form_Unload writes no root. The grid and its screen adapter
 * live from Form_Load to Form_Unload, so several handlers test m_grille first.
 */
#include "accounts/fenetres/frmpcprefopt.h"

#include "accounts/prefopt.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/touchesgrille.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/societe.h"

namespace accounts {

namespace {

    const QString kColonneCompte = QStringLiteral("COMPTE");
    const QString kPrefOpt = QStringLiteral("PREFOPT");
    constexpr long StyleGrilleOptions = grid::style::Memoire | grid::style::CelluleLostFocus
        | grid::style::CelluleGotFocus | grid::style::TriParEntete | grid::style::ColonnesFixes;
    constexpr int LargeurRacine = 75;

    // Caption and top-left corner of one check box; the caption is converted from UTF-8 when
    // Construit creates the box. The index in kCoches is also the option's index in the arrays of
    // CocheClic and CelluleGotFocus.
    struct DefCoche
    {
        const char* legende;
        int x;
        int y;
    };
    // In the order of the check boxes: "Options Générales", "Complément", "Saisie des Ecritures",
    // "Options Report à nouveau".
    const DefCoche kCoches[NombreCoches] = {
        { "Echéancier", 2040, 420 }, { "Lettrable", 2040, 720 }, { "Analytique", 2040, 1020 },
        { "Cumulable", 2040, 1320 }, { "Tva/Encaissement", 2040, 2040 }, { "Echéancier", 4440, 420 },
        { "Lettrage", 4440, 720 }, { "Analytique", 4440, 1020 }, { "Quantité", 4440, 1320 },
        { "Ecritures non lettrées", 4440, 2040 }, { "Ecritures non pointées", 4440, 2340 },
    };

} // namespace

FrmPcPrefOpt::FrmPcPrefOpt()
    : Form(QStringLiteral("FrmPcPrefOpt"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Check.lie(&forms::CheckBox::Click, [this](int Index) { CocheClic(Index); });
    // Going into a check box disables button 2, which deletes the current row. The grid may not
    // exist yet when a box takes the focus, hence the test.
    Check.lie(&forms::Control::GotFocus, [this](int) {
        Bouton(2).Enabled(false);
        if (m_grille) m_grille->RefreshPicture();
    });
    // Runs while a root is being typed, so the boxes follow the text before the cell is left.
    Saisie1.Change = [this] { SaisieChange(); };
}

FrmPcPrefOpt::~FrmPcPrefOpt()
{
    // After a normal unload the grid is already gone. If the form is destroyed with it still
    // there, the grid lets go of the adapter before the members are destroyed.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmPcPrefOpt::Construit()
{
    Caption(QStringLiteral("Initialisation des Options"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7000, 3900);
    Picture1.Move(120, 120, 1680, 2700);
    Picture1.BackColor(0xFFFFFF);
    const QStringList groupes { QStringLiteral("Complément"), QStringLiteral("Saisie des Ecritures"),
        QStringLiteral("Options Générales") };
    // Read by the same index as the captions: "Complément" (0) goes to 2040, 1740 and "Options
    // Générales" (2) to 2040, 120.
    const int gx[] = { 2040, 4440, 2040 };
    const int gy[] = { 1740, 120, 120 };
    for (int i = 0; i < groupes.size(); ++i) {
        qorctl::StdLabel& l = StdLabel.cree(i);
        l.Caption(groupes.at(i));
        l.Move(gx[i], gy[i], 2300, 255);
    }
    StdLabel1.Caption(QStringLiteral("Options Report à nouveau"));
    StdLabel1.Move(4440, 1740, 2400, 255);
    for (int i = 0; i < NombreCoches; ++i) {
        qorctl::StdCoche& c = Check.cree(i);
        c.Caption(QString::fromUtf8(kCoches[i].legende));
        c.Move(kCoches[i].x, kCoches[i].y, 2300, 255);
    }
    // The position in this list is the index Bouton_Click switches on: 0 quits, 1 writes, 2
    // deletes. The buttons run from right to left on the window, 0 at 5400 and 2 at 2040.
    const QStringList legendes { QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2"),
        QStringLiteral("&Supprimer;F10") };
    const int bx[] = { 5400, 3900, 2040 };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(legendes.at(i));
        b.Move(bx[i], 2940, 1440, 420);
    }
}

void FrmPcPrefOpt::Form_Load()
{
    try {
        // The grid must exist before LitPrefopt, which writes into it without a test.
        InitScroll();
        LitPrefopt();
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Option comptes (FL)"))) forms::Unload(*this);
    }
}

void FrmPcPrefOpt::Form_Activate()
{
    // InitScroll leaves MajEcran at 0; the first activation sets it to -1 and draws the rows
    // loaded meanwhile. Later activations leave the grid and its current cell alone.
    if (m_premiereActivation && m_grille) {
        m_premiereActivation = false;
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        m_grille->GotFocus();
    }
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmPcPrefOpt::Form_Unload(int&)
{
    // The layout is stored while the grid still exists. The grid then goes before the adapter,
    // because it holds a plain pointer to it.
    if (m_grille) m_grille->StockerParametrage(false);
    m_grille.reset();
    m_ecran.reset();
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

void FrmPcPrefOpt::InitScroll()
{
    // The adapter ties the grid to the picture, the cell editor and the scroll bar. The form owns
    // it; the grid receives a plain pointer, so m_ecran has to outlive m_grille.
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->Maxligne(LignesPrefoptMax);
    m_grille->Style(StyleGrilleOptions);
    m_grille->TypeParametrage(QStringLiteral("PREFPCO"));
    auto racine = std::make_shared<grid::Colonne>();
    racine->Identifiant = kColonneCompte;
    racine->TitreLong = QStringLiteral("Racine");
    racine->TitreCourt = QStringLiteral("R.");
    racine->Largeur = LargeurRacine;
    racine->TypeSaisie(grid::types::Texte);
    racine->Localisation = grid::localisation::Grille;
    racine->Format = QStringLiteral("9;M");
    racine->Style = grid::stylecol::Saisissable | grid::stylecol::LargeurFixe;
    m_grille->AddCol(racine);
    // Carries the row's option string: width 0 and no location, so it is read and changed through
    // the check boxes alone.
    auto options = std::make_shared<grid::Colonne>();
    options->Identifiant = kPrefOpt;
    options->TitreLong = QStringLiteral("Preference");
    options->TitreCourt = QStringLiteral("Pref.");
    options->Largeur = 0;
    options->TypeSaisie(grid::types::Texte);
    options->Localisation = grid::localisation::Nulle;
    options->Format = QStringLiteral("30");
    options->Style = grid::stylecol::Popup;
    m_grille->AddCol(options);
    m_grille->FinParam();
    m_grille->MajEcran(0);
    grid::relieControles(*m_grille, *m_ecran);
}

void FrmPcPrefOpt::LitPrefopt()
{
    // The qualified name is needed: inside the class, LitPrefopt means this method, which would
    // call itself. Grid rows count from 1 and the list from 0, so racines[0] fills row 1.
    const QList<RacinePrefopt> racines = accounts::LitPrefopt();
    for (int i = 0; i < racines.size(); ++i) {
        m_grille->DonneeL(i + 1, kColonneCompte, racines[i].racine);
        m_grille->DonneeL(i + 1, kPrefOpt, racines[i].options);
    }
}

QString FrmPcPrefOpt::racineCourante()
{
    return core::TexteOuVide(m_grille->Donnee(kColonneCompte));
}

// Leaves out the current row, so that its root is not compared with itself. With 401, 411 and 512
// in the grid and row 2 current, the result is 401 and 512.
QStringList FrmPcPrefOpt::autresRacines()
{
    QStringList r;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i)
        if (i != m_grille->CurLig()) r << core::TexteOuVide(m_grille->DonneeL(i, kColonneCompte));
    return r;
}

// Takes options away and enables none: callers first set the boxes according to whether there is a
// root, then call this. The other order would give back the options refused here.
void FrmPcPrefOpt::ActiveOptions(const QString& racine)
{
    for (int c = 0; c < NombreCoches; ++c)
        if (!OptionPermise(c, racine, core::programme().SansFinancier)) Check(c).Enabled(false);
}

void FrmPcPrefOpt::SaisieChange()
{
    // Saisie1 is the editor of the whole grid, so the column is tested. Text equal to the stored
    // root leaves the boxes as CelluleGotFocus set them.
    if (!m_grille || m_grille->Curcol() != kColonneCompte) return;
    const QString t = Saisie1.Text();
    if (t == racineCourante()) return;
    for (int c = 0; c < NombreCoches; ++c) Check(c).Enabled(!t.isEmpty());
    if (!t.isEmpty()) ActiveOptions(t.toUpper());
}

void FrmPcPrefOpt::CelluleGotFocus(const QString&)
{
    try {
        const auto coches = CochesDe(core::TexteOuVide(m_grille->Donnee(kPrefOpt)));
        // Setting a box can raise its Click. Without the flag CocheClic would write the
        // half-filled boxes over the string being shown.
        m_remplissage = true;
        for (int c = 0; c < NombreCoches; ++c) Check(c).Valeur(coches[c] ? 1 : 0);
        m_remplissage = false;
        const QString racine = racineCourante();
        for (int c = 0; c < NombreCoches; ++c) Check(c).Enabled(!racine.isEmpty());
        ActiveOptions(racine);
        // CelluleLostFocus puts this root back when the new one is refused.
        m_ancienneValeur = racine;
    } catch (const vb::Erreur&) {
        // The error may come from inside the filling loop; a flag left up would make CocheClic
        // ignore later clicks.
        m_remplissage = false;
        core::GereErreur(Caption() + QStringLiteral(" (CellGF)"));
        m_grille->ErrScroll(-1);
        forms::Unload(*this);
    }
}

// Returns -1 to let the cell go and 0 to hold it. A refusal shows the message and restores the
// root the cell had on entry.
int FrmPcPrefOpt::CelluleLostFocus(const QString&)
{
    try {
        forms::Control* vers = forms::Screen::ActiveControl();
        // The way to button 0 skips the check, so a wrong root does not stop the user from
        // quitting.
        if (vers == &Bouton(0)) return -1;
        if (m_grille->Curcol() != kColonneCompte) return -1;
        bool versCoche = false;
        for (int c = 0; c < NombreCoches; ++c) versCoche = versCoche || vers == &Check(c);
        const RefusRacine refus = ControleRacinePrefopt(racineCourante(), autresRacines(), versCoche);
        if (refus.message.isEmpty()) return -1;
        core::MsgBoite(refus.message, refus.titre);
        m_grille->Donnee(kColonneCompte, m_ancienneValeur);
        return 0;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellLF)"));
        m_grille->ErrScroll(-1);
        forms::Unload(*this);
        return 0;
    }
}

// Does nothing while the boxes are being filled or when the row has no root. Otherwise the states
// of the boxes are merged into the string already stored in the row.
void FrmPcPrefOpt::CocheClic(int)
{
    if (m_remplissage || !m_grille || racineCourante().isEmpty()) return;
    std::array<bool, NombreCoches> coches {};
    for (int c = 0; c < NombreCoches; ++c) coches[c] = Check(c).Valeur() == 1;
    m_grille->Donnee(kPrefOpt, OptionsAvecCoches(core::TexteOuVide(m_grille->Donnee(kPrefOpt)), coches));
}

// Gives the focus to the first enabled box in the order passed; when none is enabled the focus
// stays where it is.
void FrmPcPrefOpt::focusGroupe(std::initializer_list<int> coches)
{
    for (const int c : coches)
        if (Check(c).Enabled()) {
            Check(c).SetFocus();
            return;
        }
}

void FrmPcPrefOpt::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        if (Shift == forms::vbCtrlMask) {
            switch (KeyCode) {
            // The key is consumed even when the group has no enabled box.
            case 'G': focusGroupe({ CocheCEch, CocheCLet, CocheCAna, CocheCCum }); KeyCode = 0; return;
            case 'E': focusGroupe({ CocheSEch, CocheSLet, CocheSAna, CocheSQte }); KeyCode = 0; return;
            case 'O': focusGroupe({ CocheCEnc }); KeyCode = 0; return;
            case 'R': focusGroupe({ CocheRLet, CocheRPoint }); KeyCode = 0; return;
            default: break;
            }
        }
        forms::Control* actif = forms::Screen::ActiveControl();
        for (int c = 0; c < NombreCoches; ++c)
            if (actif == &Check(c) && KeyCode == forms::vbKeyReturn) {
                KeyCode = 0;
                forms::SendKeys(QStringLiteral("{TAB}"));
                return;
            }
        // F10 and keys with a modifier are offered to the grid first; what it does not take goes
        // on to the common keys of the form.
        if (m_grille && (KeyCode == forms::vbKeyF10 || Shift != 0)) {
            grid::TouchesGrille touches(*m_grille);
            if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmPcPrefOpt::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmPcPrefOpt::Bouton_Click(int Index)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            return;
        case 1: {
            // What is being typed passes its check first.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            session::JournalUtilisateur(
                QStringLiteral("Initialisation"), QStringLiteral("Mise à jour des valeur par défaut des options sur compte"));
            core::SablierEcran sablier;
            QList<RacinePrefopt> racines;
            // Rows are passed as they stand, blank ones included. The window closes after the
            // write, so an exception in EcritPrefopt leaves the closing to GereErreur's answer.
            for (int i = 1; i <= m_grille->CurMaxLigne(); ++i)
                racines.append({ core::TexteOuVide(m_grille->DonneeL(i, kColonneCompte)),
                    core::TexteOuVide(m_grille->DonneeL(i, kPrefOpt)) });
            EcritPrefopt(racines);
            forms::Unload(*this);
            return;
        }
        case 2:
            m_grille->Supprime();
            m_grille->GotFocus();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

} // namespace accounts
