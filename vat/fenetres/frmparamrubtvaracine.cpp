/*
 * Edits the account roots of one VAT rubric in a five-column grid and saves them as a whole.
 * OuvreFicheRubTVA fills m_rubrique first, because Form_Load takes the code, the label and the
 * lines from it. InitScroll then builds the grid on its screen adapter, and the grid calls back
 * DescriptionColonne for its columns and CelluleLostFocus for its checks. Validating reads the
 * lines back from the grid, not from m_rubrique, and saves them under the code field. The adapter
 * must outlive its link with the grid, hence the detaching before either is replaced or destroyed.
 */
#include "vat/fenetres/frmparamrubtvaracine.h"
#include "platform/vb/numeroserreur.h"
#include "vat/fenetres/frmparamtva.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/divers.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "grid/fenetres/ecranforms.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"

namespace vat {

namespace {

    const QString kCaption = QStringLiteral("Paramétrage Rubriques TVA");
    // These two indexes share the Bouton array and the switch of Bouton_Click with core::kQuitter
    // and core::kValider, so they must differ from both.
    constexpr int kInserer = 11;
    constexpr int kSupprimer = 12;
    // Key code of the letter O, used with Ctrl+Alt in touchesEditeur.
    constexpr int ToucheO = 79;
    // The default size (twips), the height of the button panel, and the room the line buttons keep
    // from the right edge of the window.
    constexpr int kLargeur = 7500;
    constexpr int kHauteur = 4500;
    constexpr int kHauteurBoutons = 600;
    constexpr int kMargeDroite = 150;
    constexpr long StyleGrille = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus | grid::style::Memoire;

    const QString kRacine = QStringLiteral("RACINE");
    const QString kTypeTaux = QStringLiteral("TYPETAUX");
    const QString kCategorie = QStringLiteral("CATEGAV");
    const QString kSens = QStringLiteral("SENS");
    const QString kModeCumul = QStringLiteral("MODECUMUL");

    // One grid column. `id` is a reference to one of the constants above, not a copy, and the
    // texts are UTF-8 bytes that DescriptionColonne converts.
    struct DescriptionRacine
    {
        const QString& id;
        int numero;
        int type;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        const char* format;
        const char* param;
    };
    // The identifiers must be the ones named in the ListeColOrigine string of InitScroll:
    // DescriptionColonne looks a column up here and answers false for one it does not find. In the
    // choice columns, `format` holds the list of choices, separated by semicolons.
    const DescriptionRacine kColonnes[] = {
        { kRacine, 1, grid::types::Code, "Racine", "Rac.", 100, "",
            "A9 Car=M Aff=0: Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=[1-9][0-9]* " },
        { kTypeTaux, 2, grid::types::Choix, "Type Taux", "Tx", 100,
            "&Tous;Taux &Normal;Taux &Réduit;Autre Taux &1;Autre Taux &2;Autre Taux &3", "" },
        { kCategorie, 3, grid::types::Choix, "Catég. Achat/Ventes", "Cat. A/V.", 100,
            "&Tous;&France;&Corse;&DOM-TOM;CEE &Intracommunautaire;&Export", "" },
        { kSens, 4, grid::types::Choix, "Montant", "Mt.", 80, "&Débiteur;&Créditeur", "" },
        { kModeCumul, 5, grid::types::Choix, "Mode Cumul", "Mode", 80, "&Ajouter;&Soustraire;#F", "" },
    };

    // Gives an empty string for an empty cell, so that a row with nothing in it compares equal to
    // a default LigneRacine in lignesGrille.
    QString texteCellule(const vb::Variant& v) { return core::EstVide(v) ? QString() : vb::CStr(v); }

} // namespace

frmParamRubTVARacine::frmParamRubTVARacine()
    : Form(QStringLiteral("frmParamRubTVARacine"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
}

frmParamRubTVARacine::~frmParamRubTVARacine()
{
    // Cuts the link while the adapter and the controls still exist. Members are destroyed in
    // reverse order of declaration, so the grid then goes before its adapter.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmParamRubTVARacine::Construit()
{
    Caption(kCaption);
    KeyPreview(true);
    Move(0, 0, kLargeur, kHauteur);
    const QStringList legendes { QStringLiteral("Code"), QStringLiteral("Libellé") };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(legendes.at(i));
        l.Move(120, 150 + i * 400, 800, 255);
    }
    qorctl::StdSais& code = saisie.cree(0);
    code.Param(QStringLiteral("A40"));
    code.Move(960, 120, 1500, 315);
    // The code under which the lines are saved: the rubric's, or another one typed over it.
    qorctl::StdSais& libelle = saisie.cree(1);
    libelle.Param(QStringLiteral("A255"));
    libelle.Move(960, 520, 6240, 315);
    Picture1.Move(120, 960, 7080, 2520);
    Picture1.BackColor(0xFFFFFF);
    PanelBouton.Move(0, kHauteur - kHauteurBoutons, kLargeur, kHauteurBoutons);
    PanelBtImage.Container(PanelBouton);
    // Starts at 7500 - 2400 - 150 = 4950, the same sum placeBoutons redoes when the width changes.
    PanelBtImage.Move(kLargeur - 2400 - kMargeDroite, 0, 2400, kHauteurBoutons);
    // `gauche` counts from the left of the button's own container: Insérer, at 60 in a sub-panel
    // placed at 4950, stands at 5010 in the foot panel.
    const struct
    {
        int index;
        const char* legende;
        const char* bulle;
        int gauche;
    } boutons[] = { { core::kQuitter, "&Quitter;Ech", "", 120 }, { core::kValider, "&Valider;F2", "", 1320 },
        { kInserer, "&Insérer;F9", "Insérer une ligne", 60 },
        { kSupprimer, "&Suppr.;F10", "Supprimer une ligne", 1260 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Container(b.index == kInserer || b.index == kSupprimer ? PanelBtImage : PanelBouton);
        bouton.Move(b.gauche, 100, 1100, 400);
    }
}

// A rubric that cannot be loaded is reported and no window opens.
void frmParamRubTVARacine::OuvreFicheRubTVA(forms::Form* appelant, const QString& code, const QString& imprime)
{
    try {
        core::SablierEcran sablier;
        m_rubrique = ChargeRubriqueTVA(code, imprime);
        // Puts back the code that was asked for, whatever the loaded rubric carries, since
        // Form_Load derives the saving key from it.
        m_rubrique.code = code;
    } catch (const vb::Erreur&) {
        core::GereErreur(kCaption + QStringLiteral(" (INIT)"));
        return;
    }
    core::OuvreFenetre(appelant, *this);
}

void frmParamRubTVARacine::Form_Load()
{
    try {
        // This field is more than a display: Bouton_Click reads it back as the code to save under.
        saisie(0).Text(CleRacines(m_rubrique.imprime, m_rubrique.code));
        saisie(1).Text(m_rubrique.libelle);
        // Only the out-of-range error earns a second try. The first attempt may leave a half-built
        // grid, which InitScroll discards on entry; a second failure goes to the outer catch.
        try {
            InitScroll();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the layouts of this grid start again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            core::RazVue(QStringLiteral("RUBTVA"));
            InitScroll();
        }
        chargeGrille();
        // Centred the first time, then where the user left it on this workstation.
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Comes after the position is restored, because the width may no longer be the default
        // one.
        placeBoutons();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kCaption + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Can be called again after a failure. The old grid is detached and destroyed before m_ecran is
// replaced, otherwise it would keep a pointer to a deleted adapter.
void frmParamRubTVARacine::InitScroll()
{
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    double hauteur = kHauteur, largeur = kLargeur;
    core::TailleFormulaire(*this, hauteur, largeur, &PanelBouton);
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->MajEcran(0);
    // Names the same five columns as kColonnes; a column added to one must be added to the other.
    m_grille->ListeColOrigine(QStringLiteral("RACINE@85//TYPETAUX@86//CATEGAV@143//SENS@68//MODECUMUL@74//"));
    m_grille->Saisie(true);
    m_grille->Form(this);
    // The layout key starts with the last two characters of the workstation number, padded with a
    // zero: "7" gives "07RUBTVA" and "123" gives "23RUBTVA". Workstations whose numbers end alike
    // use the same key.
    m_grille->TypeParametrage(core::programme().NumPoste.right(2).rightJustified(2, u'0') + QStringLiteral("RUBTVA"));
    m_grille->Maxligne(MaxLignesRacines);
    m_grille->Style(StyleGrille);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

void frmParamRubTVARacine::placeBoutons()
{
    // Moves only the sub-panel: at a width of 9000 it goes to 9000 - 2400 - 150 = 6450, and its
    // buttons follow.
    PanelBtImage.Left(Width() - PanelBtImage.Width() - kMargeDroite);
}

void frmParamRubTVARacine::Form_Resize()
{
    // A resize may arrive before InitScroll has built the grid, and a minimized window has no
    // useful size to fit.
    if (!m_grille || WindowState() == forms::vbMinimized) return;
    m_grille->Resize();
    placeBoutons();
}

void frmParamRubTVARacine::chargeGrille()
{
    m_grille->EffaceDonnee();
    // The list counts from 0 and the grid from 1: lignes.at(0) fills row 1. Loading stops at
    // MaxLignesRacines, the limit given to the grid in InitScroll.
    for (int i = 0; i < m_rubrique.lignes.size() && i < MaxLignesRacines; ++i) {
        const LigneRacine& l = m_rubrique.lignes.at(i);
        m_grille->DonneeL(i + 1, kRacine, l.racine);
        m_grille->DonneeL(i + 1, kTypeTaux, l.typeTaux);
        m_grille->DonneeL(i + 1, kCategorie, l.categorie);
        m_grille->DonneeL(i + 1, kSens, l.sens);
        m_grille->DonneeL(i + 1, kModeCumul, l.modeCumul);
    }
    m_grille->Refresh();
}

// Rows left blank between two others are dropped as well: with rows 1 and 3 filled, two lines come
// back, in grid order. A row with a single filled cell is kept.
QList<LigneRacine> frmParamRubTVARacine::lignesGrille() const
{
    QList<LigneRacine> lignes;
    if (!m_grille) return lignes;
    const int courante = m_grille->CurLig();
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
        auto cellule = [&](const QString& id) {
            // The current row is read through Donnee, which takes no row number; the other rows
            // are read by number.
            return texteCellule(i == courante ? m_grille->Donnee(id) : m_grille->DonneeL(i, id));
        };
        const LigneRacine l { cellule(kRacine), cellule(kTypeTaux), cellule(kCategorie), cellule(kSens), cellule(kModeCumul) };
        // The free line the grid keeps for typing is no line.
        if (l != LigneRacine {}) lignes << l;
    }
    return lignes;
}

// Answers the grid's request for one column by copying its row of kColonnes. Each column described
// here can be typed in.
bool frmParamRubTVARacine::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    for (const DescriptionRacine& d : kColonnes) {
        if (identifiant != d.id) continue;
        c.Identifiant = identifiant;
        c.Numero = d.numero;
        c.TypeSaisie(d.type);
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.Largeur = d.largeur;
        c.Format = QString::fromUtf8(d.format);
        c.Param = QString::fromUtf8(d.param);
        c.Style = grid::stylecol::Saisissable;
        c.Localisation = 9;
        return true;
    }
    return false;
}

void frmParamRubTVARacine::CelluleGotFocus(const QString&) { }

// Returns -1 to accept the cell and 0 to refuse it.
int frmParamRubTVARacine::CelluleLostFocus(const QString&)
{
    try {
        // Going to Quitter accepts whatever was typed; otherwise an invalid entry would hold the
        // user in the cell and prevent leaving.
        if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return -1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), QStringLiteral("Erreur saisie"));
            return 0;
        }
        return -1;
    } catch (const vb::Erreur&) {
        core::GereErreur(kCaption + QStringLiteral(" (CellLF)"));
        if (m_grille) m_grille->ErrScroll(-1);
        // Unlike the other handlers, this one closes the window whatever the error handler
        // answers.
        forms::Unload(*this);
        return 0;
    }
}

void frmParamRubTVARacine::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmParamRubTVARacine::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Taken before GereTouches and whatever the Shift state, so both keys follow the same path
        // as a click on their button.
        if (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10) {
            Bouton_Click(KeyCode == forms::vbKeyF9 ? kInserer : kSupprimer);
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kCaption + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmParamRubTVARacine::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// Filters the keys of the cell editor before they take effect. F7, F11, Ctrl+Insert and
// Ctrl+Delete are refused with a beep, and the space is dropped silently.
void frmParamRubTVARacine::touchesEditeur(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyF7 || KeyCode == forms::vbKeyF11) {
        core::ecran().Bip();
        KeyCode = 0;
    } else if (KeyCode == forms::vbKeySpace) {
        KeyCode = 0;
    } else if (KeyCode == ToucheO && Shift == (forms::vbCtrlMask | forms::vbAltMask)) {
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->MajEcran(-1);
        KeyCode = 0;
    } else if ((KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete)
        && Shift == forms::vbCtrlMask) {
        core::ecran().Bip();
        KeyCode = 0;
    }
}

void frmParamRubTVARacine::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            return;
        case core::kValider: {
            // The cell being typed is checked first; a refused cell keeps the window open.
            if (m_grille && m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            core::SablierEcran sablier;
            // The lines go under the code shown (the rubric's long identifier for the annex).
            const QString code = saisie(0).Text().trimmed();
            if (code.isEmpty()) {
                core::MsgBoite(QStringLiteral("!#Vous devez saisir le code de la rubrique."), kCaption);
                core::DonneFocus(saisie(0));
                return;
            }
            // A false answer leaves the window open with its lines intact. The CA3 form is passed
            // for the annex too, because the code field already holds the annex's full key, such
            // as "CA3ABN".
            if (!EnregistreRacinesTVA(code, lignesGrille(), ImprimeCA3)) return;
            forms::Unload(*this);
            return;
        }
        case kInserer:
            // The grid is missing if its construction failed and the window stayed open.
            if (m_grille) m_grille->Insere();
            return;
        case kSupprimer:
            if (m_grille) m_grille->Supprime();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kCaption + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmParamRubTVARacine::Form_Unload(int&)
{
    // Failing to store the position or the layout is ignored on purpose: the closing steps below
    // must still run.
    try {
        core::MemorisePositionFiche(*this);
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFenetres()
{
    // The VAT settings, which open the roots of their rubrics.
    enregistreFenetreParametres();
    session::EnregistreOuvreur(QStringLiteral("frmParamRubTVARacine"), [](const QVariantList& arguments) {
        auto& f = forms::Nouvelle<frmParamRubTVARacine>();
        const QString imprime = arguments.value(1).toString();
        // An absent second argument and an empty one both end as CA3, since toString gives an
        // empty string in either case.
        f.OuvreFicheRubTVA(forms::Screen::ActiveForm(), arguments.value(0).toString(), imprime.isEmpty() ? ImprimeCA3 : imprime);
    });
}

} // namespace vat
