/*
 * Builds the grid of due subscription entries, lets the user change the date and selection of each
 * line, and hands the lines to the generator. Affiche loads the window, has chargeAbonnements fill
 * it and waits for it to close; the grid is created on the first fill. Lines live in two places:
 * m_lignes keeps the full records, the grid holds the editable cells, and ligne() merges the two.
 * A changed date is checked when its cell is left, so validation has to finish the current cell
 * before reading the lines. Form_Unload drops the grid and the state.
 */
#include "entry/fenetres/frmecrauto.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/generateur.h"
#include "grid/fenetres/ecranforms.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "session/commandes.h"
#include "session/societe.h"
#include "session/versions.h"

namespace entry {

namespace {

    const QString kCode = QStringLiteral("CODE");
    const QString kNom = QStringLiteral("NOM");
    const QString kType = QStringLiteral("TYPE");
    const QString kJournal = QStringLiteral("JOURNAL");
    const QString kDate = QStringLiteral("DATE");
    const QString kSel = QStringLiteral("SEL");
    const QString kObs = QStringLiteral("OBS");
    constexpr long kCouleurFixe = 0xC0FFFF;
    // Limits the grid itself and the loop that fills it.
    constexpr int kLignesMax = 2000;

} // namespace

FrmEcrAuto::FrmEcrAuto()
    : Form(QStringLiteral("FrmEcrAuto"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

FrmEcrAuto::~FrmEcrAuto()
{
    // After Form_Unload the grid is already gone, so this concerns a window freed while it still
    // holds one: detached first, the grid has no controls to reach during destruction.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmEcrAuto::Construit()
{
    Caption(QStringLiteral("Ecritures automatiques"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 11400, 4200);
    Picture1.Move(120, 120, 10860, 3000);
    Picture1.BackColor(0xFFFFFF);
    VScroll1.Move(10980, 120, 255, 3000);
    const struct {
        int index;
        const char* legende;
    } boutons[] = { { 1, "&Valider;F2" }, { 2, "&Dates initiales;F3" }, { 3, "&Affichage complet;F5" },
        { 0, "&Quitter;Ech" } };
    // Buttons are 1900 wide with a gap of 120, hence the step of 2020: lefts are 120, 2140, 4160
    // and 6180. The table's order sets the position and the index sets the action, so Quit (0)
    // comes last.
    int gauche = 120;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(gauche, 3240, 1900, 420);
        gauche += 2020;
    }
}

void FrmEcrAuto::initGrille()
{
    // The screen is created first because the grid keeps a plain pointer to it; it must live as
    // long as the grid uses it.
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->Maxligne(kLignesMax);
    m_grille->Style(grid::style::CelluleLostFocus | grid::style::CelluleGotFocus | grid::style::Memoire
        | grid::style::SansLigneLibre | grid::style::TriParEntete | grid::style::ColonnesFixes);
    m_grille->CouleurInverse(0xFFFF);
    // The layout key ends with the last two characters of the workstation number, padded with
    // zeros: "7" gives ECRAUTO07 and "123" gives ECRAUTO23. Workstations with the same ending
    // share a key.
    m_grille->TypeParametrage(QStringLiteral("ECRAUTO") + core::programme().NumPoste.right(2).rightJustified(2, u'0'));
    const struct {
        QString id;
        const char* titre;
        const char* court;
        int largeur;
        int type;
        const char* format;
        bool saisie;
    } colonnes[] = {
        { kCode, "Code", "C.", 70, grid::types::Texte, "", false },
        { kNom, "Nom", "N.", 120, grid::types::Texte, "30", false },
        { kType, "Type", "T.", 80, grid::types::Choix, "&Achat;&Vente;O.&D.;&Trésorerie", false },
        { kJournal, "Journal", "J.", 60, grid::types::Texte, "", false },
        { kDate, "Date", "D.", 70, grid::types::Date, "JMA;F", true },
        { kSel, "Sélection", "S.", 100, grid::types::Choix, "&Attente;&Générer;&Supprimer", true },
        { kObs, "Observation", "O.", 210, grid::types::Texte, "", false },
    };
    for (const auto& d : colonnes) {
        auto c = std::make_shared<grid::Colonne>();
        c->Identifiant = d.id;
        c->TitreLong = QString::fromUtf8(d.titre);
        c->TitreCourt = QString::fromUtf8(d.court);
        c->Largeur = d.largeur;
        c->TypeSaisie(d.type);
        c->Localisation = grid::localisation::Grille;
        c->Format = QString::fromUtf8(d.format);
        // Only the date and the selection can be typed into; the other columns also get the fixed
        // colour that tells them apart.
        c->Style = d.saisie ? grid::stylecol::Saisissable : grid::stylecol::Popup;
        if (!d.saisie) c->CouleurInv = kCouleurFixe;
        m_grille->AddCol(c);
    }
    m_grille->FinParam();
    // Drawing stays off until chargeAbonnements has filled the lines and turns it on again.
    m_grille->MajEcran(0);
    grid::relieControles(*m_grille, *m_ecran);
}

void FrmEcrAuto::ecritLigne(int n, const LigneAbonnement& l)
{
    m_grille->DonneeL(n, kCode, l.code);
    m_grille->DonneeL(n, kNom, l.nom);
    m_grille->DonneeL(n, kType, l.type);
    m_grille->DonneeL(n, kJournal, l.journal);
    m_grille->DonneeL(n, kDate, core::JjMmAa(l.date));
    m_grille->DonneeL(n, kSel, l.selection);
    m_grille->DonneeL(n, kObs, l.observation);
}

LigneAbonnement FrmEcrAuto::ligne(int n) const
{
    LigneAbonnement l = n >= 1 && n <= m_lignes.size() ? m_lignes.at(n - 1) : LigneAbonnement();
    const QString date = core::TexteOuVide(m_grille->DonneeL(n, kDate)).trimmed();
    l.date = date.isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(date));
    l.selection = core::TexteOuVide(m_grille->DonneeL(n, kSel)).trimmed().toUpper();
    l.observation = core::TexteOuVide(m_grille->DonneeL(n, kObs));
    return l;
}

QList<LigneAbonnement> FrmEcrAuto::Lignes() const
{
    QList<LigneAbonnement> lignes;
    if (!m_grille) return lignes;
    for (int n = 1; n <= m_lignes.size(); ++n)
        lignes.append(ligne(n));
    return lignes;
}

bool FrmEcrAuto::chargeAbonnements()
{
    const QList<LigneAbonnement> lignes = ChargeAbonnements(m_complet);
    // Decided before the grid is built: in automatic mode an empty list leaves nothing to show. In
    // normal mode an empty grid is still displayed.
    if (m_automatique && lignes.isEmpty()) return false;
    if (!m_grille) initGrille();
    // A reload starts from the list just read; dates and selections changed in the window before
    // it are not carried over.
    m_grille->EffaceDonnee(0, std::nullopt, true);
    m_lignes = lignes;
    for (int n = 1; n <= lignes.size() && n <= kLignesMax; ++n)
        ecritLigne(n, lignes.at(n - 1));
    m_grille->ModePlacementInitial(-1);
    m_grille->CurLig(1);
    m_grille->Curcol(m_grille->GetFirstSaisissable());
    m_grille->ModePlacementInitial(0);
    m_grille->SaisieSansTraite(-1);
    Caption(m_complet
            ? QStringLiteral("Ecritures d'abonnement")
            : QStringLiteral("Ecritures d'abonnements du ") + core::JjMmAa(vb::Variant(vb::Date())));
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    return true;
}

bool FrmEcrAuto::Affiche(forms::Form* appelant, bool automatique)
{
    try {
        core::SablierEcran sablier;
        m_automatique = automatique;
        m_complet = false;
        if (session::VersionSte(core::dossier().CodeDossier) != session::VersionSte(QString())) {
            forms::Unload(*this);
            return false;
        }
        forms::Load(*this);
        Bouton(3).Visible(!automatique);
        if (!chargeAbonnements()) {
            forms::Unload(*this);
            return false;
        }
        core::CentreFenetre(*this);
        core::OuvreFenetre(appelant, *this);
        core::AttendFermetureForm(QStringLiteral("FrmEcrAuto"));
        return true;
    } catch (const vb::Erreur&) {
        // GereErreur decides whether the window closes; the caller gets false either way.
        if (core::GereErreur(QStringLiteral("Ecritures automatiques (FL)"))) forms::Unload(*this);
        return false;
    }
}

void FrmEcrAuto::Form_Activate()
{
    core::AfficheStatut(QString());
    // Affiche's SablierEcran is still in scope while the window is open, so the pointer is put
    // back here.
    forms::Screen::MousePointer(forms::vbDefault);
    if (m_grille) m_grille->GotFocus();
}

void FrmEcrAuto::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmEcrAuto::Form_KeyPress(int& KeyAscii)
{
    // Cancels the character so that the focused control does not receive it; the key itself goes
    // through Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmEcrAuto::Form_Unload(int&)
{
    // The layout is saved while the grid still exists, then the grid goes before the screen it
    // points to.
    if (m_grille) m_grille->StockerParametrage(false);
    m_grille.reset();
    m_ecran.reset();
    m_lignes.clear();
    m_automatique = m_complet = false;
    m_valeurEntree = vb::Variant();
    core::FermeFenetre(*this);
}

void FrmEcrAuto::CelluleGotFocus(const QString&)
{
    // Kept so that CelluleLostFocus can put it back when the new date is refused.
    m_valeurEntree = m_grille->Donnee(m_grille->Curcol());
}

int FrmEcrAuto::CelluleLostFocus(const QString&)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // Returning -1 lets the cursor leave and 0 holds it in the cell. Going to Quit skips the
        // checks, so an invalid entry cannot keep the user in the window.
        if (destination && destination == &Bouton(0)) return -1;
        if (!Saisie1.ValideSaisie()) {
            core::MsgBoite(QStringLiteral("!#") + core::ControleSaisie(Saisie1), QStringLiteral("Erreur saisie"));
            return 0;
        }
        const int n = m_grille->CurLig();
        // Only the date has a rule beyond its format; a changed selection is picked up from its
        // cell by ligne().
        if (m_grille->Curcol() != kDate || n < 1 || n > m_lignes.size()) return -1;
        LigneAbonnement l = ligne(n);
        l.selection = core::TexteOuVide(m_grille->DonneeL(n, kSel)).trimmed().toUpper();
        QString message;
        const QString saisie = core::TexteOuVide(m_grille->Donnee(kDate)).trimmed();
        // The check works on the copy l, so a refusal leaves m_lignes untouched and only the cell
        // is restored. A blank date is passed as an empty variant.
        if (!ControleDateAbonnement(l, saisie.isEmpty() ? vb::Variant() : vb::Variant(saisie), message)) {
            core::MsgBoite(message, QStringLiteral("Erreur saisie"), QString(), HelpContextID());
            m_grille->Donnee(kDate, m_valeurEntree);
            return 0;
        }
        // Once accepted, the record and the cells are updated together, because ligne() reads from
        // both.
        m_lignes[n - 1] = l;
        m_grille->DonneeL(n, kSel, l.selection);
        m_grille->DonneeL(n, kObs, l.observation);
        m_grille->AffLigne(n);
        return -1;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (CellLF)"))) {
            m_grille->ErrScroll(-1);
            forms::Unload(*this);
        }
        return 0;
    }
}

void FrmEcrAuto::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            return;
        case 1: {
            // With the cursor still in a cell, its leaving checks run first; if they refuse,
            // nothing is generated and the window stays open.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            session::JournalUtilisateur(QStringLiteral("Quotidien"),
                QStringLiteral("Création d'écriture par génération de pièce automatique"));
            const QList<LigneAbonnement> lignes = Lignes();
            {
                core::SablierEcran sablier;
                GenerateurAbonnements generateur;
                // Every line is passed on in list order, whatever its selection. An error stops
                // the loop, so the lines after it are not handed over.
                for (const LigneAbonnement& l : lignes)
                    generateur.GenereAbonnement(l);
            }
            forms::Unload(*this);
            return;
        }
        case 2:
            m_grille->GotFocus();
            for (int n = 1; n <= m_lignes.size(); ++n) {
                // Record and cell both return to the calculated date, since ligne() takes the date
                // from the cell. Selection and observation stay as they are.
                m_lignes[n - 1].date = m_lignes.at(n - 1).dateCalculee;
                m_grille->DonneeL(n, kDate, core::JjMmAa(m_lignes.at(n - 1).dateCalculee));
            }
            m_grille->Refresh();
            return;
        case 3:
            m_complet = true;
            // The result can be ignored: false comes only in automatic mode, where Affiche hides
            // this button.
            chargeAbonnements();
            m_grille->GotFocus();
            // Disabled once the focus has moved to the grid, as a disabled button cannot hold it.
            Bouton(3).Enabled(false);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void enregistreFrmEcrAuto()
{
    session::EnregistreOuvreur(QStringLiteral("FrmEcrAuto"), [](const QVariantList& arguments) {
        FrmEcrAuto& f = forms::Nouvelle<FrmEcrAuto>();
        // The first argument selects automatic mode; when it is absent, value(0).toBool() gives
        // false and the window opens in normal mode.
        f.Affiche(forms::Screen::ActiveForm(), arguments.value(0).toBool());
    });
}

} // namespace entry
