/*
 * Shows the preferences as a tree of sections beside a grid of labels and values, and writes the
 * changed values back. EditeurPreferences supplies the tree, the lines and the rules; the window
 * keeps copies in m_arbre and m_lignes, where the key "k<i>" is entry i of the tree and grid line
 * i + 1 is entry i of the lines. Choosing a section first writes the current one, then changes
 * m_editeur.Section and refills the grid. Typed values live in the grid until litValeurs copies
 * them to m_lignes. The grid asks the window, through its call-backs, for each line's type, format
 * and colour.
 */
#include "company/fenetres/frmpreference.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/html.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "grid/fenetres/ecranforms.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

#include <algorithm>

namespace company {

namespace {

    // Grid columns by identifier: label, value, note, code, condition, test of the value.
    const QString kLibelle = QStringLiteral("0");
    // These identifiers are not the column numbers given in colonneDecrite: the value has
    // identifier "4" and number 5. They are also written in stored layouts, so changing one would
    // break the match with a layout already saved.
    const QString kId = QStringLiteral("1");
    const QString kCondition = QStringLiteral("2");
    const QString kNote = QStringLiteral("3");
    const QString kValeur = QStringLiteral("4");
    const QString kTester = QStringLiteral("5");
    constexpr int LignesMax = 100;
    constexpr long StyleGrille = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::SansLigneLibre | grid::style::FormatParCellule | grid::style::ColonnesFixes;
    constexpr long CouleurCurseur = 0xFFFF;
    constexpr int LargeurMini = 9540;
    constexpr int HauteurMini = 5580;

    // Builds a column from its description. The width decides where it goes: 0 makes it a hidden
    // carrier of data, any other width puts it in the grid.
    grid::ColonnePtr colonne(const QString& id, int numero, const QString& titre, const QString& court,
        int largeur, int type, const QString& format, int style)
    {
        auto c = std::make_shared<grid::Colonne>();
        c->Identifiant = id;
        c->Numero = numero;
        c->TitreLong = titre;
        c->TitreCourt = court;
        c->Largeur = largeur;
        c->TypeSaisie(type);
        c->Format = format;
        c->Style = style;
        c->Localisation = largeur ? grid::localisation::Grille : grid::localisation::Nulle;
        return c;
    }

} // namespace

FrmPreference::FrmPreference()
    : Form(QStringLiteral("FrmPreference"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // Moving through the tree only selects: Enter or a double click chooses the item.
    Outline.DblClick = [this] {
        const forms::Node n = Outline.SelectedItem();
        if (n.existe()) noeudChoisi(n);
    };
    // The entry field's search opens the same list of values as F4 in Form_KeyDown.
    Saisie1.Recherche = [this](int) { OuvreListeValeurs(); };
}

FrmPreference::~FrmPreference()
{
    // After a normal unload the grid is already gone. Otherwise it is detached from its screen
    // here, so that its own destruction does not reach controls being destroyed.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmPreference::Construit()
{
    Caption(QStringLiteral("Préférences"));
    KeyPreview(true);
    Move(0, 0, LargeurMini, HauteurMini);
    Outline.Move(120, 120, 3000, 3600);
    Picture1.Move(3240, 120, 6060, 3600);
    Picture1.BackColor(0xFFFFFF);
    information.MultiLine(true);
    information.ScrollBars(2);
    information.Locked(true);
    information.Move(120, 3840, 9180, 780);
    // Placed left of the visible area: it serves to take the focus out of the grid in
    // ChoisitElement.
    SaisieOut.Move(-2000, 4700, 100, 300);
    const QStringList legendes { QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2"),
        QStringLiteral("Valeur &Défaut;F3"), QStringLiteral("&Imprimer;F6") };
    // Indexed by button number, so the order on screen is reversed: Imprimer at 3000, Valeur
    // Défaut at 4500, Valider at 6300 and Quitter at 7800.
    const int positions[] = { 7800, 6300, 4500, 3000 };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(legendes.at(i));
        b.Move(positions[i], 4740, i == 2 ? 1700 : 1400, 420);
    }
}

void FrmPreference::Form_Load()
{
    try {
        const long face = 0xF0F0F0;
        information.BackColor(qorctl::Eclaircir(qorctl::Eclaircir(face)));
        information.ForeColor(qorctl::Assombrir(qorctl::Assombrir(face)));
        // Given to the editor before it is asked for anything else.
        m_editeur.PersonnalisationRefusee = core::dossier().PersonnalisationRefusee != 0;
        m_editeur.definitionsOubliees();
        PrepareGrille();
        ConstruitArbre();
        // Set after the tree is built, so the tree sees the empty section and the grid's first
        // filling sees "VIDE". Affiche replaces it with its own section.
        if (m_editeur.Section.isEmpty()) m_editeur.Section = QStringLiteral("VIDE");
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmPreference::Form_Activate()
{
    try {
        if (m_editeur.ParametreName.isEmpty()) Caption(QStringLiteral("Préférences"));
        forms::Screen::MousePointer(forms::vbDefault);
        // Later activations stop here: refilling the grid would lose values typed but not yet
        // written, for instance on returning from a list of values.
        if (!m_premiereActivation) return;
        m_premiereActivation = false;
        // A layout stored without the value shown (earlier versions of this window stored such
        // layouts) leaves nothing to type in: the window's own arrangement takes its place, and
        // is stored instead when the window closes.
        const grid::ColonnePtr valeur = m_grille->GetCol(kValeur);
        if (!valeur || !valeur->saisissable()) m_grille->RestitutionEnvironnementOrigine();
        AfficheSection();
        RafraichitGrille();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FA)"))) forms::Unload(*this);
    }
}

void FrmPreference::Affiche(
    forms::Form* parent, const QString& section, std::function<void()> initPreferences)
{
    // Loaded first, as calling a member of a window does: the section given replaces the
    // loading's "VIDE".
    if (!Loaded()) forms::Load(*this);
    m_editeur.Section = section;
    m_initPreferences = std::move(initPreferences);
    Outline.Clear();
    // While this is set noeudChoisi ignores the tree, so no section is written or loaded from a
    // half-built one.
    m_construction = true;
    ConstruitArbre();
    m_construction = false;
    // A window already in the chain is not opened a second time; its tree has just been rebuilt
    // for the new section.
    if (!core::EstDansChaine(*this)) core::OuvreFenetre(parent, *this);
}

void FrmPreference::Parametre(const QString& parametre)
{
    m_editeur.Parametre = parametre;
    // Uses ParametreName, which must be set beforehand. Form_Activate puts back the plain title
    // when that name is empty.
    Caption(QStringLiteral("Préférences pour ") + m_editeur.ParametreName + QLatin1Char(' ') + parametre);
}

void FrmPreference::SectionExclue(const QString& liste, const QString& code, const QString& valeur)
{
    // The three criteria are kept in upper case and cleared by Form_Unload, so they hold for one
    // opening and must be given again for the next.
    m_editeur.SectionsExclues = liste.toUpper();
    m_editeur.CodeExclusion = code.toUpper();
    m_editeur.ValeurExclusion = valeur.toUpper();
}

vb::Variant FrmPreference::GetDonnee(const QString& idPref)
{
    // Reads the grid, not m_lignes, so a value typed but not yet written is returned. Only the
    // section displayed is searched; an identifier not found there gives Null.
    for (int i = 0; i < m_lignes.size(); ++i)
        if (m_lignes.at(i).id == idPref) return m_grille->DonneeL(i + 1, kValeur);
    return vb::Null;
}

// ---------------------------------------------------------------- tree

void FrmPreference::ConstruitArbre()
{
    Outline.Clear();
    try {
        m_arbre = m_editeur.ConstruitArbre();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (Err_COL)"))) return;
    }
    // The size of this list is the depth reached. For indents 1, 2, 3, 2 the items are k0 at the
    // root, k1 under k0 and k2 under k1; for k3 the list is cut back to k0 alone, so k3 goes under
    // k0.
    QList<QString> parents; // the key of the last item of each indent
    for (int i = 0; i < m_arbre.size(); ++i) {
        const ElementArbrePreference& e = m_arbre.at(i);
        const QString cle = QStringLiteral("k") + QString::number(i);
        // An indent of 0 or less counts as 1, the root level.
        const int niveau = qMax(1, e.retrait);
        while (parents.size() >= niveau)
            parents.removeLast();
        // An item that skips a level has no parent to hang from and goes to the root: after a
        // single item of indent 1, an indent of 3 finds one parent where two are needed.
        if (parents.isEmpty() || parents.size() < niveau - 1)
            Outline.Add(cle, e.nom);
        else
            Outline.Add(parents.last(), forms::tvwChild, cle, e.nom);
        parents.append(cle);
    }
    // Without items there is no "k0" to select.
    if (m_arbre.isEmpty()) return;
    forms::Node premier = Outline.node(QStringLiteral("k0"));
    Outline.SelectedItem(premier);
    // With a section given, its first item is opened at once to show what it contains.
    if (!m_editeur.Section.isEmpty() && m_arbre.first().sousElements) premier.Expanded(true);
}

void FrmPreference::noeudChoisi(const forms::Node& noeud)
{
    if (m_construction) return;
    // The key carries the position in m_arbre: "k12" gives 12. The bounds are checked before it is
    // used.
    const int position = noeud.Key().mid(1).toInt();
    if (position < 0 || position >= m_arbre.size()) return;
    if (m_arbre.at(position).sousElements) {
        // A section with sections inside: the grid empties, pending values are dropped.
        forms::Node n = noeud;
        n.Expanded(!n.Expanded());
        m_lignes.clear();
        m_grille->EffaceDonnee();
        m_grille->Refresh();
        return;
    }
    ChoisitElement(position);
}

void FrmPreference::ChoisitElement(int position)
{
    try {
        // Taking the focus out of the grid makes the cell being typed in go through its leaving
        // check; DoEvents lets that focus change take effect before the values are written.
        SaisieOut.SetFocus();
        forms::DoEvents();
        EcritValeurs();
        // Changed after EcritValeurs, since the values still in the grid belong to the section
        // being left.
        m_editeur.Section = m_arbre.at(position).section;
        AfficheSection();
        RafraichitGrille();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- grid

void FrmPreference::PrepareGrille()
{
    // The screen object is made first and freed last, because the grid holds a plain pointer to
    // it.
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    // The label takes two thirds of the picture, the value the rest; measured once, before the
    // grid gives the picture its scale in pixels.
    const int largeur = static_cast<int>(Picture1.ScaleWidth()) / forms::Screen::TwipsPerPixelX;
    // Rounded to the nearest pixel, the value column taking what is left so that both fill the
    // width exactly: 404 pixels give 269 for the label and 135 for the value.
    m_largeurLibelle = static_cast<int>(largeur * 2.0 / 3.0 + 0.5);
    m_largeurValeur = largeur - m_largeurLibelle;
    // colonneDecrite uses the two widths just measured, so the columns cannot be described
    // earlier.
    for (const QString& id : { kLibelle, kValeur, kNote, kId, kCondition, kTester })
        m_grille->AddCol(colonneDecrite(id));
    // The layouts, in the form the grid stores them: the label and the value shown with their
    // widths, the other columns never shown.
    m_grille->ListeColOrigine(kLibelle + QLatin1Char('@') + QString::number(m_largeurLibelle)
        + QStringLiteral("//") + kValeur + QLatin1Char('@') + QString::number(m_largeurValeur)
        + QStringLiteral("//"));
    m_grille->ListeColNonGereOrigine(kNote + QStringLiteral("//") + kId + QStringLiteral("//") + kCondition
        + QStringLiteral("//") + kTester + QStringLiteral("//"));
    m_grille->TypeParametrage(QStringLiteral("PREFERE"));
    m_grille->CouleurInverse(CouleurCurseur);
    m_grille->Maxligne(LignesMax);
    m_grille->Style(StyleGrille);
    m_grille->FinParam(true);
    m_grille->MajEcran(0);
    grid::relieControles(*m_grille, *m_ecran);
    // Distances from the bottom edge, measured on the initial arrangement; Form_Resize uses them
    // to keep the note and the buttons at the same distance.
    m_margeInformation = ScaleHeight() - information.Top();
    m_margeBoutons = ScaleHeight() - Bouton(0).Top();
    // Form_Resize does nothing before this point, as it needs the margins and the grid.
    m_dispositionPrete = true;
}

// The single description of each column, shared by PrepareGrille and DescriptionColonne so that a
// restored layout gets the same columns as a new one. An unknown identifier gives a null pointer.
grid::ColonnePtr FrmPreference::colonneDecrite(const QString& identifiant) const
{
    if (identifiant == kLibelle) {
        auto c = colonne(kLibelle, 1, QStringLiteral("Libellé"), QStringLiteral("L."), m_largeurLibelle, 0,
            QStringLiteral("70"), grid::stylecol::Popup);
        c->CouleurInv = 0xC0FFFF;
        return c;
    }
    if (identifiant == kValeur)
        return colonne(kValeur, 5, QStringLiteral("Valeur"), QStringLiteral("V."), m_largeurValeur, 0,
            QStringLiteral("50;R"), grid::stylecol::Saisissable);
    if (identifiant == kNote)
        return colonne(
            kNote, 2, QStringLiteral("Note"), QStringLiteral("Note"), 0, 0, QStringLiteral("500"), 132);
    if (identifiant == kId)
        return colonne(kId, 3, QStringLiteral("Id"), QStringLiteral("Id"), 0, 0, QStringLiteral("1"), 132);
    if (identifiant == kCondition)
        return colonne(kCondition, 4, QStringLiteral("Condition"), QStringLiteral("C."), 0, 0,
            QStringLiteral("50"), 132);
    if (identifiant == kTester)
        return colonne(
            kTester, 6, QStringLiteral("Tester"), QStringLiteral("T."), 0, 1, QStringLiteral("2"), 132);
    return nullptr;
}

bool FrmPreference::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // A stored layout names its columns by identifier: each is described again as the window
    // builds it.
    const grid::ColonnePtr d = colonneDecrite(identifiant);
    // False tells the grid that the stored layout names a column this window does not have; c is
    // then left as it was.
    if (!d) return false;
    c = *d;
    return true;
}

void FrmPreference::AfficheSection()
{
    RemplitGrille();
}

void FrmPreference::RemplitGrille()
{
    m_grille->EffaceDonnee(0, std::nullopt, true);
    m_lignes = m_editeur.RemplitGrille();
    // Cut to the grid's own limit, so that each entry of m_lignes has a line in the grid and the
    // index rule holds.
    if (m_lignes.size() > LignesMax) m_lignes = m_lignes.mid(0, LignesMax);
    // The hidden columns are filled as well as the visible ones, so each line carries its code,
    // condition and note with it.
    for (int i = 0; i < m_lignes.size(); ++i) {
        const LignePreference& l = m_lignes.at(i);
        m_grille->DonneeL(i + 1, kLibelle, l.nom);
        m_grille->DonneeL(i + 1, kId, l.id);
        m_grille->DonneeL(i + 1, kCondition, l.condition);
        m_grille->DonneeL(i + 1, kNote, l.note);
        m_grille->DonneeL(i + 1, kTester, l.testervaleur ? QStringLiteral("1") : QStringLiteral("0"));
        m_grille->DonneeL(i + 1, kValeur, l.valeur);
    }
}

void FrmPreference::RafraichitGrille()
{
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    // The grid takes the focus when it has lines, its entry field with it.
    if (!m_lignes.isEmpty() && Visible()) m_grille->SetFocus();
}

int FrmPreference::ligneCourante() const
{
    // Converts the grid's line, counted from 1, to an index in m_lignes. It is -1 without a grid
    // and may lie outside the list, so callers check the bounds before indexing.
    return m_grille ? m_grille->CurLig() - 1 : -1;
}

void FrmPreference::litValeurs()
{
    // The grid is the reference for values: whatever m_lignes held is replaced, and empty cells
    // become empty texts. Called before the lines are written or a default is worked out.
    for (int i = 0; i < m_lignes.size(); ++i)
        m_lignes[i].valeur = core::TexteOuVide(m_grille->DonneeL(i + 1, kValeur));
}

void FrmPreference::SetFormatCol(const QString&, int& ligne, grid::Colonne& c)
{
    // The grid calls this for a cell about to be used. The value column mixes lines of different
    // kinds, so its type and format are set again from the line concerned.
    const int i = ligne - 1;
    if (i < 0 || i >= m_lignes.size()) return;
    const LignePreference& l = m_lignes.at(i);
    if (c.Identifiant == kValeur) {
        if (c.TypeSaisie() != l.TypeSaisie) c.TypeSaisie(l.TypeSaisie);
        if (c.Format != l.Format) c.Format = l.Format;
        return;
    }
    c.ForeColor = l.style().couleur;
    // The label is drawn with its line's own style (GetStyles).
    c.MultiColor = true;
}

void FrmPreference::GetStyles(
    int& ligne, const QString& identifiant, QString&, long& couleur, grid::Police& police)
{
    const int i = ligne - 1;
    // The value column keeps the grid's own look; the other columns take the colour and
    // underlining of their line.
    if (identifiant == kValeur || i < 0 || i >= m_lignes.size()) return;
    const StyleLignePreference style = m_lignes.at(i).style();
    couleur = style.couleur;
    police.souligne = style.souligne;
}

bool FrmPreference::OuvreListeValeurs()
{
    const int i = ligneCourante();
    // Returns false without opening anything when there is no line or the line cannot be edited.
    // Form_KeyDown then lets F4 go on to the general handling.
    if (i < 0 || i >= m_lignes.size() || !m_lignes.at(i).saisissable()) return false;
    return OuvreListePreference(m_lignes.at(i).Vue, Name());
}

void FrmPreference::ActionListe(core::ListeRendue& liste, const QString&, int& indexBouton)
{
    // The list's choice (action 0) of a row; an empty row leaves the value typed.
    constexpr int kChoixListe = 0;
    if (indexBouton != kChoixListe) return;
    const vb::Variant id = liste.GetID();
    if (id.isNull()) return;
    // The choice goes into the entry field as if typed, so it still passes through
    // CelluleLostFocus before being accepted.
    Saisie1.Text(vb::CStr(id));
}

void FrmPreference::CelluleGotFocus(const QString&)
{
    // Kept so that CelluleLostFocus can compare with it and put it back after a refusal.
    m_valeurEntree = core::TexteOuVide(m_grille->Donnee(kValeur));
}

int FrmPreference::CelluleLostFocus(const QString&)
{
    try {
        // Leaving by Quitter skips the checks, so that a wrong value does not hold the user in the
        // window.
        if (ActiveControl() == &Bouton(0)) return -1;
        if (qorctl::ErreurSaisie()) {
            QString message = core::ControleSaisie(Saisie1);
            // The control's own message is used when ControleSaisie gives none. Returning 0 then
            // keeps the user in the cell.
            if (message.isEmpty()) message = Saisie1.GetMessageErreur();
            core::MsgBoite(QStringLiteral("!#") + message, QStringLiteral("Erreur saisie"));
            return 0;
        }
        const int i = ligneCourante();
        // Only the value of an existing line has to be checked; anything else is accepted.
        if (m_grille->Curcol() != kValeur || i < 0 || i >= m_lignes.size()) return -1;
        m_lignes[i].valeur = core::TexteOuVide(m_grille->Donnee(kValeur));
        // The new value is already in m_lignes and the old one is passed beside it. On a refusal
        // the old value goes back into the grid and the cell keeps the focus.
        if (!m_editeur.ValeurChangee(m_lignes, i, m_valeurEntree)) {
            m_grille->Donnee(kValeur, m_valeurEntree);
            return 0;
        }
        // Brings all the lines in step with the grid before the redraw, because the colours and
        // underlining come from m_lignes.
        litValeurs();
        m_grille->RefreshPicture();
        return -1;
    } catch (const vb::Erreur&) {
        m_grille->ErrScroll(-1);
        if (core::GereErreur(Caption() + QStringLiteral(" (CellLF)"))) forms::Unload(*this);
        return 0;
    }
}

void FrmPreference::LigneGotFocus(const QString&)
{
    try {
        const int i = ligneCourante();
        if (i < 0 || i >= m_lignes.size()) return;
        // Entry is switched on or off for each line: -1 when its value can be typed, 0 for a line
        // that only shows text.
        m_grille->SaisieSansTraite(m_lignes.at(i).saisissable() ? -1 : 0);
        information.Text(EditeurPreferences::TexteNote(m_lignes.at(i).note));
    } catch (const vb::Erreur&) {
        m_grille->ErrScroll(-1);
        if (core::GereErreur(Caption() + QStringLiteral(" (LigneGf)"))) forms::Unload(*this);
    }
}

bool FrmPreference::LigneLostFocus(const QString&)
{
    return true;
}

// ---------------------------------------------------------------- buttons and keys

void FrmPreference::EcritValeurs()
{
    // The grid is empty after a section with sections inside was chosen; there is then nothing to
    // write.
    if (m_lignes.isEmpty()) return;
    // If the cell being typed in is refused, none of the section's values are written.
    if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
    litValeurs();
    m_editeur.EcritValeurs(m_lignes);
}

void FrmPreference::Bouton_Click(int Index)
{
    // Ignores a click that arrives while another window, such as a list of values, is in front.
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            return;
        case 1:
            EcritValeurs();
            // Called after the writing, so that the caller can read the new values. An error in it
            // is absorbed, and the window closes all the same.
            if (m_initPreferences) {
                try {
                    m_initPreferences();
                } catch (const vb::Erreur&) {
                }
            }
            forms::Unload(*this);
            return;
        case 2: {
            const int i = ligneCourante();
            // The other lines' typed values are taken in first, so that the default is worked out
            // on what the grid shows now.
            litValeurs();
            if (m_editeur.ValeurDefaut(m_lignes, i)) {
                // Only the current line is put back into the grid, and only when ValeurDefaut
                // reports a change. Nothing is stored until the values are written.
                m_grille->DonneeL(i + 1, kValeur, m_lignes.at(i).valeur);
                m_grille->RefreshPicture();
            }
            // The click took the focus from the grid; it is given back so that typing can go on.
            if (!m_lignes.isEmpty()) m_grille->GotFocus();
            return;
        }
        case 3:
            ImprimePreferences();
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmPreference::ImprimePreferences()
{
    try {
        const QString crlf = QStringLiteral("\r\n");
        QString html
            = QStringLiteral(
                  "<HTML><BODY><table border=1 cellpadding=0 cellspacing=0 width=\"100%\" "
                  "bordercolor=\"#0080C0\" bordercolordark=\"#006595\" bordercolorlight=\"#A6E2FF\">")
            + crlf;
        // The text is taken by value: CelluleHTML works on a copy and the printed lines stay as
        // they are.
        auto cellule
            = [](QString t, int genre, int colonnes, const QString& largeur, const QString& cadrage) {
                  return core::CelluleHTML(t, genre, colonnes, largeur, cadrage);
              };
        // The three widths, 70, 15 and 15, add up to the 100 used by the headings that span all
        // three columns.
        html += QStringLiteral("<tr>")
            + cellule(QStringLiteral("Libellé"), 1, 1, QStringLiteral("70"), QStringLiteral("center"))
            + cellule(
                QStringLiteral("Valeur par défaut"), 1, 1, QStringLiteral("15"), QStringLiteral("center"))
            + cellule(QStringLiteral("Valeur modifiée"), 1, 1, QStringLiteral("15"), QStringLiteral("center"))
            + QStringLiteral("</tr>") + crlf;
        for (const LigneImprimee& l : m_editeur.LignesImprimees()) {
            html += QStringLiteral("<tr>");
            // Levels 0 and 1 are headings over the whole width, the first centred and the second
            // on the left. Deeper levels are preferences, with a cell of their own for the default
            // and for the changed value, the latter marked differently when it is filled.
            if (l.niveau == 0)
                html += cellule(l.nom, 1, 3, QStringLiteral("100"), QStringLiteral("center"));
            else if (l.niveau == 1)
                html += cellule(l.nom, 4, 3, QStringLiteral("100"), QStringLiteral("left"));
            else
                html += cellule(l.nom, 0, 1, QStringLiteral("70"), QStringLiteral("left"))
                    + cellule(l.defaut, 0, 1, QStringLiteral("15"), QStringLiteral("left"))
                    + cellule(l.valeur, l.valeur.isEmpty() ? 0 : 5, 1, QStringLiteral("15"),
                        QStringLiteral("left"));
            html += QStringLiteral("</tr>") + crlf + crlf;
        }
        html += QStringLiteral("</table></BODY></HTML>");
        const QString fichier = core::dossier().RepDossier + QStringLiteral("editpref.html");
        // The page has to be on disk first, as the printing works from the file's path.
        core::EcritFichier(fichier, html);
        if (core::ImprimeFichierHTML(fichier))
            core::MsgBoite(QStringLiteral("iL'impression a été correctement générée."));
    } catch (const vb::Erreur&) {
        // The result is not used: an error in printing is reported and the window stays open with
        // its values.
        core::GereErreur(Caption() + QStringLiteral(" (Impression)"));
    }
}

void FrmPreference::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // The list is tried last, after the key and the field have been checked, and the key is
        // consumed only if it did open.
        if (KeyCode == forms::vbKeyF4 && Shift == 0 && ActiveControl() == &Saisie1 && OuvreListeValeurs()) {
            KeyCode = 0;
            return;
        }
        // The grid keeps Tab for its cells; from its first line, where it has nowhere to go
        // back to, Shift+Tab leaves it for the tree, so that the keyboard alone reaches the
        // sections.
        if (KeyCode == forms::vbKeyTab && Shift == forms::vbShiftMask && ActiveControl() == &Saisie1
            && m_grille && m_grille->CurLig() == 1) {
            KeyCode = 0;
            Outline.SetFocus();
            return;
        }
        // In the tree Enter does the same as a double click. It is consumed even when no item is
        // selected, so the general handling does not use it to change field.
        if (KeyCode == forms::vbKeyReturn && ActiveControl() == &Outline) {
            const forms::Node n = Outline.SelectedItem();
            if (n.existe()) noeudChoisi(n);
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmPreference::Form_KeyPress(int& KeyAscii)
{
    // The key itself was handled in Form_KeyDown; its character is kept from the controls.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmPreference::Form_Resize()
{
    // Skipped before PrepareGrille has finished, once Form_Unload has begun, and while minimized,
    // when the size says nothing about the arrangement.
    if (!m_dispositionPrete || !m_grille || WindowState() == forms::vbMinimized) return;
    // Smaller than its controls need, the window is brought back to its least size.
    if (Width() < LargeurMini || Height() < HauteurMini)
        Move(Left(), Top(), std::max<double>(Width(), LargeurMini), std::max<double>(Height(), HauteurMini));
    // A window 300 units taller moves the note and the buttons down by 300, their distance to the
    // bottom being constant.
    information.Top(ScaleHeight() - m_margeInformation);
    for (int i = 0; i < 4; ++i)
        Bouton(i).Top(ScaleHeight() - m_margeBoutons);
    m_grille->Resize();
    // Leaves the same margin on the right as on the left.
    information.Width(ScaleWidth() - 2 * information.Left());
    // After the grid's own resizing, so that the tree takes the picture's new height and not the
    // old one.
    Outline.Height(Picture1.Height());
}

void FrmPreference::Form_Unload(int&)
{
    // Cleared first, so that a resize during the unloading does not touch a grid being freed.
    m_dispositionPrete = false;
    try {
        m_editeur.SectionsExclues.clear();
        m_editeur.CodeExclusion.clear();
        m_editeur.ValeurExclusion.clear();
        m_editeur.Parametre.clear();
        // The layout is stored while the grid exists; then the grid goes before the screen it
        // draws on.
        if (m_grille) m_grille->StockerParametrage(false);
        m_grille.reset();
        m_ecran.reset();
        m_editeur.Section.clear();
        // Releases the caller's function and whatever it holds, so that a later opening does not
        // run it again.
        m_initPreferences = {};
    } catch (const vb::Erreur&) {
    }
    // Outside the try block: the window leaves the chain even when storing the layout has failed.
    core::FermeFenetre(*this);
}

} // namespace company
