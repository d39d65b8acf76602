/*
 * Runs the grid window in which deferred entries are typed for one journal, in a purchase, sales
 * or treasury face. Leaving the journal field stores the lines of the previous journal, then loads
 * those of the new one; grid call-backs complete and check each cell and line, and validation
 * hands all lines to EnregistreJournal. Cells are the working copy: ligne and ecritLigne convert
 * between a grid row and a LigneSimple. A purchase or sales document may cover several rows, the
 * later ones carrying in LIGNELIEE the row number of their head, so whatever moves rows must
 * renumber those links. m_actif tells whether the cursor is in the grid and gates the line
 * commands, while m_journal is empty until a journal is accepted.
 */
#include "deferred/fenetres/frmsaisiesimple.h"

#include "accounts/controledevise.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/saisies.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "entry/colonnes.h"
#include "entry/fenetres/grilleecritures.h"
#include "grid/fenetres/ecranforms.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

#include <QTimer>
#include <cmath>

namespace deferred {

namespace {

    // Column identifiers.
    const QString REF = QStringLiteral("REF"), DATE = QStringLiteral("DATE"), TYPE = QStringLiteral("TYPE"),
                  LIBMANU = QStringLiteral("LIBMANU"), COMPTE = QStringLiteral("COMPTE"), SOLDE = QStringLiteral("SOLDE"),
                  CMPTTVA = QStringLiteral("CMPTTVA"), SOLDETVA = QStringLiteral("SOLDETVA"), CMPTAV = QStringLiteral("CMPTAV"),
                  SOLDEAV = QStringLiteral("SOLDEAV"), DESCOMPTE = QStringLiteral("DESCOMPTE"),
                  DESCMPTTVA = QStringLiteral("DESCMPTTVA"), DESCMPTAV = QStringLiteral("DESCMPTAV"),
                  DEVISE = QStringLiteral("DEVISE"), COMMENT = QStringLiteral("COMMENT"), COMPTEUR = QStringLiteral("COMPTEUR"),
                  LIGNELIEE = QStringLiteral("LIGNELIEE"), CMPTREC = QStringLiteral("CMPTREC"), MTREC = QStringLiteral("MTREC"),
                  CMPTDEP = QStringLiteral("CMPTDEP"), MTDEP = QStringLiteral("MTDEP"), SOLDEREC = QStringLiteral("SOLDEREC"),
                  SOLDEDEP = QStringLiteral("SOLDEDEP"), DESCMPTREC = QStringLiteral("DESCMPTREC"),
                  DESCMPTDEP = QStringLiteral("DESCMPTDEP");

    // The preset-accounts pop-up: its three columns (450, 950 and 2000 twips) and rows of 16 pixels.
    constexpr int kLargeurPopup = 450 + 950 + 2000;
    // Pixels become twips at 15 to the pixel, so a row is 240 twips high. AfficheGrid converts
    // this to the window's scale before comparing it with control positions.
    constexpr int kHauteurLignePopup = 16 * 15;
    // Twips kept free between the pop-up and the right edge of the grid's surface, 375 in all.
    constexpr int kMargePopup = 25 * 15;
    // A column as the window describes it to the grid. Widths in pixels, or, negative, in letters
    // "A" of the window's font; the complement's width in letters, 0 when the grid chooses.
    struct DefColonne
    {
        // Points at one of the identifier constants above. DescriptionColonne dereferences it
        // without a test, so a row of the tables must not leave it null.
        const QString* id;
        int numero;
        const char* titre;
        const char* court;
        int type;
        const char* format; // "M" the amount entry format
        // The sign chooses the unit: 56 is taken as it stands, while -35 becomes the width of 35
        // letters "A" measured in the window's font.
        int largeur;
        // Style the column starts with. For the head, VAT and currency columns, and the treasury
        // account and amount columns, styleEntete replaces it each time a line is entered, so a
        // change made here alone does not last for them.
        int style;
        int localisation;
        int lettresCompl;
        long couleur;
    };

    // Columns of the purchase and sales faces. The last two have an empty short title and no
    // width: COMPTEUR carries the stored line's counter, 0 being treated as a line not stored yet,
    // and LIGNELIEE the row number of the document's head, 0 on the head itself. An identifier
    // added here also needs a place in kDispositionAchatsVentes, and a cell in both ecritLigne and
    // ligne if it is to be stored.
    const DefColonne kAchatsVentes[] = {
        { &REF, 1, "Référence", "Réf.", 0, "8;M", 56, 2, 9, 0, 0 },
        { &DATE, 2, "Date", "Date", 2, "JMA", 56, 2, 9, 0, 0 },
        { &TYPE, 3, "Type", "Typ.", 3, "&Facture;&Avoir", 45, 2, 9, 9, 0 },
        { &LIBMANU, 4, "Libellé écriture", "Lib.", 0, "60;R", 160, 2, 1, 30, 0 },
        { &COMPTE, 5, "Compte TTC", "Cmpt TTC", 4, "R;F", 70, 66, 9, 0, 0 },
        { &SOLDE, 6, "Montant TTC", "Mt. TTC", 1, "M", 70, 2, 9, 10, 0 },
        { &CMPTTVA, 7, "Compte TVA", "Cmpt TVA", 4, "R;F", 70, 66, 9, 10, 0 },
        { &SOLDETVA, 8, "Montant TVA", "Mt TVA", 1, "M", 70, 2, 9, 10, 0 },
        { &CMPTAV, 9, "Compte HT", "Cmpt HT", 4, "R;F", 70, 66, 9, 10, 0 },
        { &SOLDEAV, 10, "Montant HT", "Mt HT", 1, "M", 70, 2, 9, 10, 0 },
        { &DESCOMPTE, 11, "Désignation Compte TTC", "Dés. Cmpt TTC", 0, "30", -35, 4, 2, 40, 0xC0FFFF },
        { &DESCMPTTVA, 12, "Désignation Compte TVA", "Dés. Cmpt TVA", 0, "30", -35, 4, 2, 40, 0xC0FFFF },
        { &DESCMPTAV, 13, "Désignation Compte HT", "Dés. Cmpt HT", 0, "30", -35, 4, 2, 40, 0xC0FFFF },
        { &DEVISE, 14, "Monnaie", "Mon.", 3, "&Euro;&Franc", 70, 2, 2, 10, 0 },
        { &COMMENT, 15, "Commentaire", "Comment.", 0, "50", -50, 2, 2, 50, 0 },
        { &COMPTEUR, 16, "Compteur", "", 1, "", 0, 0, 4, 0, 0 },
        { &LIGNELIEE, 17, "LigneLiée", "", 1, "", 0, 0, 4, 0, 0 },
    };
    // Columns of the treasury face. The receipt pair and the expense pair travel in the
    // Compte/Montant and CompteTva/MontantTva members of LigneSimple. SOLDEREC and SOLDEDEP are
    // running totals that recalculSoldes fills, and ligne does not read them back. There is no
    // LIGNELIEE here, so code using that column must first exclude this face.
    const DefColonne kTresorerie[] = {
        { &REF, 1, "Référence", "Réf.", 0, "8;M", 56, 2, 9, 8, 0 },
        { &DATE, 2, "Date", "Date", 2, "JMA", 56, 2, 9, 10, 0 },
        { &LIBMANU, 3, "Libellé écriture", "Lib.", 0, "60;R", 200, 2, 1, 30, 0 },
        { &CMPTREC, 4, "Compte Recette", "Cmpt recette", 4, "R;F", 70, 66, 9, 10, 0 },
        { &MTREC, 5, "Recette", "Recette", 1, "M", 70, 2, 9, 10, 0 },
        { &CMPTDEP, 6, "Compte dépense", "Cmpt dépense", 4, "R;F", -10, 66, 9, 10, 0 },
        { &MTDEP, 7, "Montant dépense", "Dépense", 1, "M", -10, 2, 9, 10, 0 },
        { &SOLDEREC, 8, "Solde Recette", "Solde Rec.", 1, "M", 70, 4, 1, 12, 0xC0FFC0 },
        { &SOLDEDEP, 9, "Solde dépense", "Solde dép.", 1, "M", 70, 4, 1, 12, 0xC0FFC0 },
        { &DESCMPTREC, 10, "Désignation Recette", "Dés. Rec.", 0, "30", -35, 4, 2, 40, 0xC0FFFF },
        { &DESCMPTDEP, 11, "Désignation Dépense", "Dés. Dép.", 0, "30", -35, 4, 2, 35, 0xC0FFFF },
        { &DEVISE, 12, "Monnaie", "Mon.", 3, "&Euro;&Franc", 70, 2, 2, 8, 0 },
        { &COMMENT, 13, "Commentaire", "Comment.", 0, "50", -50, 2, 2, 50, 0 },
        { &COMPTEUR, 14, "Compteur", "", 1, "", 0, 0, 4, 0, 0 },
    };

    // The window's own arrangement, given to the grid before a stored layout applies.
    struct Disposition
    {
        // Columns shown in the grid, each written as identifier, "@", width and "//", in display
        // order. The two lists below carry identifiers without widths: the columns of the
        // complement zone, then those the user is not offered.
        const char* colonnes;
        const char* complement;
        const char* nonGerees;
    };
    const Disposition kDispositionAchatsVentes {
        "REF@56//DATE@56//TYPE@45//LIBMANU@160//COMPTE@70//SOLDE@70//CMPTTVA@70//"
        "SOLDETVA@70//CMPTAV@70//SOLDEAV@70//",
        "DESCOMPTE//DESCMPTTVA//DESCMPTAV//DEVISE//COMMENT//", "COMPTEUR//LIGNELIEE//"
    };
    const Disposition kDispositionTresorerie {
        "REF@56//DATE@56//LIBMANU@200//CMPTREC@70//MTREC@70//CMPTDEP@70//MTDEP@70//"
        "SOLDEREC@70//SOLDEDEP@70//",
        "DESCMPTREC//DESCMPTDEP//DEVISE//COMMENT//", "COMPTEUR//"
    };

    double nombre(const vb::Variant& v)
    {
        // Amount, counter and link cells are all read through here, so the rest of the code
        // compares plain numbers with 0. ecritLigne leaves the cell of a zero amount blank, and
        // ligne gets the amount back by this route.
        return core::ValDecimale(v);
    }
    QString montant(double v)
    {
        return vb::Format(vb::Variant(v), core::formatsMontant().FormatMontant);
    }
    QString deviseDossier()
    {
        // Any company currency other than "F" gives "E". LigneGotFocus and restitueColonnes use it
        // to fill an empty currency cell.
        return core::dossier().MonnaieDossier == QLatin1String("F") ? QStringLiteral("F")
                                                                    : QStringLiteral("E");
    }
    bool estCompte(const QString& id)
    {
        // The identifiers of both faces can be tested together because none of the five is used
        // for anything else. A column accepted here gets the account search, the card, the
        // existence check, the designation and the preset accounts; a new account column must also
        // be added to indiceFiltre and designation.
        return id == COMPTE || id == CMPTTVA || id == CMPTAV || id == CMPTREC || id == CMPTDEP;
    }
    // The journal's list filter of an account column: TTC or receipt, VAT or expense, HT.
    int indiceFiltre(const QString& id)
    {
        if (id == COMPTE || id == CMPTREC) return 0;
        if (id == CMPTTVA || id == CMPTDEP) return 1;
        // Whatever is not recognised ends up here, so the caller tests estCompte first. The result
        // indexes the filters of the journal.
        return 2;
    }
    QString designation(const QString& id)
    {
        // Gives the column that shows the name of the account typed in id. Writing an account and
        // writing its name go together throughout, otherwise the old name would stay beside the
        // new code. The last return takes any unrecognised column, so estCompte must hold for id.
        if (id == COMPTE) return DESCOMPTE;
        if (id == CMPTTVA) return DESCMPTTVA;
        if (id == CMPTAV) return DESCMPTAV;
        if (id == CMPTREC) return DESCMPTREC;
        return DESCMPTDEP;
    }

} // namespace

FrmSaisieSimple::FrmSaisieSimple(Face face)
    : DialogueDiffere(face == Face::Tresorerie ? QStringLiteral("FrmSaisieSimpleTres") : QStringLiteral("FrmSaisieSimple"))
    , m_face(face)
{
    // The handlers live as long as the controls and capture this window. Those of the grid itself
    // are set later, in metEnPlaceGrille, because relieControles installs its own first.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int, int) {
        // The list shows only journals of the face's type. The choice does not come back from this
        // call but through FromQorListe, which fills the field; the journal is loaded when the
        // field is left.
        lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true,
            QStringLiteral("Journaux.Type = '") + TypeJournal(m_face) + QStringLiteral("'"), true);
    });
    // A row is taken by a double click on the purchase and sales faces, by a click on the
    // treasury face.
    Grid1.DblClick = [this] {
        if (m_face != Face::Tresorerie) choisitPopup(Grid1.ListIndex());
    };
    Grid1.MouseUp = [this](int Button, int, double, double) {
        if (m_face == Face::Tresorerie && Button == forms::vbLeftButton) choisitPopup(Grid1.ListIndex());
    };
    Grid1.KeyDown = [this](int& KeyCode, int Shift) { Grid1_KeyDown(KeyCode, Shift); };
    Saisie.lie(&forms::Control::GotFocus, [this](int) {
        // Once the journal field has the focus, insert, delete and the cell keys must no longer
        // act on the grid. The flag is set again by CelluleGotFocus.
        m_actif = false;
        core::AfficheStatut(QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche"));
    });
}

FrmSaisieSimple::~FrmSaisieSimple()
{
    // The grid was given a bare pointer to m_ecran. It is cut here so that the grid holds no
    // pointer to the screen while the members are being destroyed, whichever of the two goes
    // first.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmSaisieSimple::Construit()
{
    Caption(m_face == Face::Achats ? QStringLiteral("Saisie des écritures différées - Journaux Achats")
            : m_face == Face::Ventes ? QStringLiteral("Saisie des écritures différées - Journaux Ventes")
                                     : QStringLiteral("Saisie des écritures différées - Journaux Trésorerie"));
    KeyPreview(true);
    Move(0, 0, 11730, 6345);
    Texte0.Caption(QStringLiteral("Journal:"));
    Texte0.Move(120, 150, 900, 300);
    qorctl::StdSais& journal = Saisie.cree(0);
    journal.Param(QStringLiteral("A5@CODE Car=M RCH"));
    journal.Move(1080, 120, 900, 330);
    forms::Label& nom = Info.cree(0);
    nom.Move(2100, 150, 4000, 300);
    picture1.Move(120, 540, 11100, 4140);
    // The pop-up of preset accounts waits hidden beyond the left edge; AfficheGrid moves it next
    // to the cell editor and masquePopup sends it back.
    Grid1.Move(-1000, 0, kLargeurPopup, kHauteurLignePopup);
    Grid1.Visible(false);
    picture1.BackColor(0xFFFFFF);
    VScroll1.Move(11220, 540, 255, 4140);
    const int hautPanel = 4740;
    // The treasury face creates no Montant control, which is why dispose and afficheCumuls test
    // the face before touching one. On the others, label 0 is the left-aligned caption and labels
    // 1 to 3 are right-aligned amounts, placed at 5880, 7680 and 9480 twips.
    if (m_face != Face::Tresorerie) {
        const char* titres[] = { "Débit/Crédit/Solde", "", "", "" };
        for (int i = 0; i < 4; ++i) {
            forms::Label& m = Montant.cree(i);
            m.Caption(QString::fromUtf8(titres[i]));
            m.Alignment(i == 0 ? 0 : 1);
            m.Move(i == 0 ? 120 : 5880 + (i - 1) * 1800, hautPanel, i == 0 ? 5700 : 1750, 300);
        }
    }
    const struct {
        int index;
        const char* legende;
        int gauche;
    } boutons[] = { { 1, "&Valider;F2", 120 }, { 4, "&Compl.;F6", 1620 }, { 8, "&Préférences", 5280 }, { 9, "&Note;F12", 6780 },
        { 11, "&Insérer;F9", 8280 }, { 12, "&Suppr.;F10", 9780 }, { 0, "&Quitter;Ech", 3120 } };
    // The index is the number that Bouton_Click switches on, and the same numbers are used to
    // recognise the control that takes the focus from the grid. The positions are provisional:
    // dispose sets the height of all the buttons, and the left of 8, 9, 11 and 12.
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.gauche, 5160, 1440, 420);
    }
    Bouton(8).ToolTipText(QStringLiteral("Préférences"));
    Bouton(9).ToolTipText(QStringLiteral("Note"));
    Bouton(11).ToolTipText(QStringLiteral("Insérer Ligne (Control + Inser)"));
    Bouton(12).ToolTipText(QStringLiteral("Supprimer Ligne (Control + Suppr)"));
}

QString FrmSaisieSimple::pref(const char* code) const
{
    // Codes are compared with single capital letters everywhere, hence the trimming and the upper
    // case. Nothing is cached, so a preference changed while the window is open acts at the next
    // use.
    return company::GetPref(QString::fromLatin1(code)).trimmed().toUpper();
}

void FrmSaisieSimple::Form_Load()
{
    HelpContextID(m_face == Face::Achats ? 271 : m_face == Face::Ventes ? 272 : 273);
    lirePreferences();
    try {
        // Needs the controls made by Construit. If the grid cannot be set up, the error handler's
        // answer decides whether the window closes, and the rest of the loading is skipped either
        // way, leaving m_redimensionnable unset so that Form_Resize does nothing.
        initGrille();
    } catch (const vb::Erreur&) {
        const QString contexte = m_face == Face::Tresorerie
            ? QStringLiteral("Saisie Différée Trésorerie (FL)")
            : QStringLiteral("Saisie Différée Achat/Vente (FL)");
        if (core::GereErreur(contexte)) forms::Unload(*this);
        return;
    }
    // Complement, insert and delete act on the current cell, so they stay disabled until
    // CelluleGotFocus runs.
    for (int i : { 4, 11, 12 })
        Bouton(i).Enabled(false);
    m_redimensionnable = true;
    dispose();
    core::CentreFenetre(*this);
}

void FrmSaisieSimple::Form_Resize()
{
    // The first flag holds back any resize until the controls and the grid exist. The second one
    // stops recursion, since setting Width or Height below can raise this event again. A minimized
    // window has no useful size to lay out.
    if (!m_redimensionnable || m_redimensionne || WindowState() == forms::vbMinimized) return;
    m_redimensionne = true;
    // The minimum size is imposed in the normal state only; a maximized window takes its size from
    // the screen.
    if (WindowState() == forms::vbNormal) {
        if (Width() < kLargeurMinimale) Width(kLargeurMinimale);
        const int hauteur = m_face == Face::Tresorerie ? kHauteurMinimaleTresorerie : kHauteurMinimale;
        if (Height() < hauteur) Height(hauteur);
    }
    // The grid adapts to the new size first, because dispose places everything from the resulting
    // position of picture1 and VScroll1.
    if (m_grille) m_grille->Resize();
    dispose();
    m_redimensionne = false;
}

// Under the grid, which follows the window: the totals across its width, Montant(0) taking what
// the three amounts leave; then the buttons, the picture buttons held to the right edge. The gaps
// are in twips, the window's scale may be pixels.
void FrmSaisieSimple::dispose()
{
    const auto x = [this](double twips) { return ScaleX(twips, forms::vbTwips, ScaleMode()); };
    const auto y = [this](double twips) { return ScaleY(twips, forms::vbTwips, ScaleMode()); };
    const double bas = picture1.Top() + picture1.Height();
    const double gauche = picture1.Left();
    const double droite = VScroll1.Left() + VScroll1.Width();
    if (m_face != Face::Tresorerie) {
        const double largeurMontant = Montant(1).Width();
        // Each amount takes its width plus a gap of 50 twips, and one more gap follows the
        // caption. With the sizes set in Construit: 11475 - 120 - 3 * 1800 - 50 = 5905 for the
        // caption, so the amounts start at 6075, 7875 and 9675. The lower bound of 0 avoids a
        // negative width when the window is narrow.
        const double largeur0 = std::max(0.0, droite - gauche - 3 * (largeurMontant + x(50)) - x(50));
        Montant(0).Move(gauche, bas + y(60), largeur0, Montant(0).Height());
        for (int i = 1; i <= 3; ++i)
            Montant(i).Move(gauche + largeur0 + x(50) + (i - 1) * (largeurMontant + x(50)), bas + y(60),
                largeurMontant, Montant(i).Height());
    }
    const double haut = bas + y(480);
    for (int i : { 1, 4, 0 })
        Bouton(i).Top(haut);
    double droiteBouton = droite;
    // Laid from the right edge inwards, so the order of this list is the reverse of what is seen.
    // With a right edge at 11475 and buttons of 1440, button 12 goes to 10035, 11 to 8535, 9 to
    // 7035 and 8 to 5535.
    for (int i : { 12, 11, 9, 8 }) {
        droiteBouton -= Bouton(i).Width();
        Bouton(i).Move(droiteBouton, haut, Bouton(i).Width(), Bouton(i).Height());
        droiteBouton -= x(60);
    }
}

// The settings the window keeps rather than reads where they are used: with SIMP07 "D" the
// remembered date is today's.
void FrmSaisieSimple::lirePreferences()
{
    // Any other value leaves the remembered date as it is: chargeJournal sets it on the treasury
    // face and CelluleLostFocus replaces it by each accepted date. Called at loading and again
    // after the preferences window closes.
    if (pref("SIMP07") == QLatin1String("D")) m_dateMemorisee = core::JjMmAa(vb::Variant(vb::Date()));
}

QString FrmSaisieSimple::cleParametrage() const
{
    // The layout is stored per workstation and per face. Workstation "7" gives "07", hence
    // "ECRSA07" for purchases, "ECRSV07" for sales and "07ECRST" for treasury. codeRazVue relies
    // on this placing of the number, so both methods change together.
    const QString poste = core::programme().NumPoste.right(2).rightJustified(2, u'0');
    if (m_face == Face::Tresorerie) return poste + QStringLiteral("ECRST");
    return (m_face == Face::Achats ? QStringLiteral("ECRSA") : QStringLiteral("ECRSV")) + poste;
}

QString FrmSaisieSimple::codeRazVue() const
{
    // The purchase and sales layouts of every workstation begin with "ECRS"; a treasury key
    // begins with its workstation, so it is its own key that goes.
    return m_face == Face::Tresorerie ? cleParametrage() : QStringLiteral("ECRS");
}

void FrmSaisieSimple::initGrille()
{
    // Tries the stored layout once and, if it does not fit, erases it and starts over with the
    // window's own columns. Only the "index out of range" error leads to that second attempt, and
    // metEnPlaceGrille raises the same error itself for a layout without a column to type in. Any
    // other error, or a failure of the second attempt, goes up to Form_Load.
    try {
        metEnPlaceGrille();
    } catch (const vb::Erreur& e) {
        // Stored layouts that no longer fit the window: they go and the grid starts again.
        if (e.numero() != vb::ErrIndiceHorsSelection) throw;
        core::RazVue(codeRazVue());
        metEnPlaceGrille();
    }
}

void FrmSaisieSimple::metEnPlaceGrille()
{
    // May run twice in a row, from initGrille, so the former grid lets go of its screen before it
    // is destroyed and before m_ecran is replaced.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    m_ecran = std::make_unique<grid::EcranForms>(*this, picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    // Screen updating is off while the grid is being described and comes back on after the columns
    // have been checked, just before the controls are connected.
    m_grille->MajEcran(0);
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    const Disposition& d = m_face == Face::Tresorerie ? kDispositionTresorerie : kDispositionAchatsVentes;
    // The three original lists go in before TypeParametrage names the stored layout, so that the
    // grid has them as the starting point and can return to them when restitueColonnes asks.
    m_grille->ListeColOrigine(QString::fromLatin1(d.colonnes));
    m_grille->ListeComplOrigine(QString::fromLatin1(d.complement));
    m_grille->ListeColNonGereOrigine(QString::fromLatin1(d.nonGerees));
    m_grille->Maxligne(32000);
    m_grille->TypeParametrage(cleParametrage());
    // Among other things, these flags ask for the cell and line focus events that the methods
    // further down answer, and for the complement zone. Removing one silences the matching checks
    // or proposals.
    m_grille->Style(grid::style::CelluleLostFocus | grid::style::CelluleGotFocus | grid::style::Memoire
        | grid::style::LigneGotFocus | grid::style::LigneLostFocus | grid::style::RetourEntete
        | grid::style::PopupColonnes | grid::style::Complement);
    m_grille->FinParam(true);
    // A stored layout that leaves no column to type in no longer fits the window.
    if (m_grille->GetFirstSaisissable().isEmpty()) vb::leveErreur(vb::ErrIndiceHorsSelection);
    m_grille->MajEcran(-1);
    grid::relieControles(*m_grille, *m_ecran);
    // A click on the grid before a journal is chosen says what is missing.
    const auto versGrille = picture1.MouseDown;
    // Must come after relieControles: the handler installed there was kept in versGrille and is
    // called once a journal code is present. With an empty field the click stops here and the
    // focus goes to the journal.
    picture1.MouseDown = [this, versGrille](int b, int s, double x, double y) {
        if (Saisie(0).Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez saisir un journal !"), QStringLiteral("Attention"));
            core::DonneFocus(Saisie(0));
            return;
        }
        if (versGrille) versGrille(b, s, x, y);
    };
    // Also set after relieControles, so that these two handlers of the cell editor are the ones in
    // force.
    Saisie1.KeyPress = [this](int& KeyAscii) { Saisie1_KeyPress(KeyAscii); };
    Saisie1.Recherche = [this](int) { Saisie1_Recherche(); };
    m_grille->Refresh();
}

// F4 in a cell: the accounts of the journal's filter for that column, the automatic labels, the
// currencies; other columns open nothing.
void FrmSaisieSimple::Saisie1_Recherche()
{
    // Ignores a search raised while the cursor is not in the grid or while another window is in
    // front, since the list would then write into a cell nobody is typing in.
    if (!m_actif || !m_grille || forms::Screen::ActiveForm() != this) return;
    rechercheCellule(Saisie1.Text());
}

void FrmSaisieSimple::rechercheCellule(const QString& texte)
{
    const QString id = m_grille->Curcol();
    if (estCompte(id)) {
        // Each account column has its own filter in the journal, so the VAT column does not offer
        // the same accounts as the HT column. Without a journal the filter is empty. The choice
        // returns through FromQorListe.
        const QString filtre = m_journal ? m_journal->filtres.at(static_cast<std::size_t>(indiceFiltre(id))) : QString();
        const QString tape = texte.trimmed();
        lists::ChoixDansVue(*this, QStringLiteral("LPC"), true, filtre, true);
        // The list opens on the account typed in the cell.
        if (!tape.isEmpty()) lists::ChercherPremierListe(this, QStringLiteral("Compte"), tape);
    } else if (id == LIBMANU) {
        lists::ChoixDansVue(*this, QStringLiteral("LLIBAUTO"), true, QString(), true);
    } else if (id == DEVISE) {
        lists::ChoixDansVue(*this, QStringLiteral("LDEVISEENT"), true, QString(), true);
    }
}

// F7 in a cell: the card of the account or automatic label typed there; what the card shows when
// it closes goes into the cell. Other columns have no card.
void FrmSaisieSimple::Saisie1_Fiche(const QString& texte)
{
    const QString id = m_grille->Curcol();
    const QString liste = estCompte(id) ? QStringLiteral("LPC")
        : id == LIBMANU                 ? QStringLiteral("LLIBAUTO")
                                        : QString();
    if (liste.isEmpty()) {
        core::ecran().Bip();
        return;
    }
    const QString code = session::OuvreFicheListe(liste, texte.trimmed()).trimmed();
    // An empty code means that there is nothing to take from the card. m_grille is tested again
    // because this window may have been unloaded while the card was open, and Form_Unload destroys
    // the grid.
    if (code.isEmpty() || !m_grille) return;
    m_grille->Donnee(id, code);
    if (estCompte(id)) m_grille->Donnee(designation(id), NomCompte(code));
    m_grille->Refresh();
}

// A blank typed after the code of an automatic label (up to 3 characters on the purchase and
// sales faces, 2 on the treasury face) gives the label, a blank, and the caret at its end.
void FrmSaisieSimple::Saisie1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ' ' || !m_actif || !m_grille || forms::Screen::ActiveForm() != this) return;
    if (m_grille->Curcol() != LIBMANU) return;
    const std::optional<QString> libelle = LibelleAutomatique(Saisie1.Text(), m_face == Face::Tresorerie ? 2 : 3);
    if (!libelle) return;
    // The blank is added here together with the label, so the key is cancelled below; otherwise a
    // second blank would be typed. When the text is not the code of a label, the method has
    // already returned and the blank is typed normally.
    Saisie1.Text(*libelle + u' ');
    Saisie1.SelStart(static_cast<int>(Saisie1.Text().size()));
    KeyAscii = 0;
}

bool FrmSaisieSimple::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // Turns a number of letters "A" into a width in the window's font. Zero is passed on unchanged
    // because it means that the grid chooses.
    const auto lettres = [this](int n) { return n == 0 ? 0 : entry::LargeurTexteFenetre(*this)(n, u'A'); };
    const bool plusieursDevises = core::dossier().MultiDevise;
    const auto decrit = [&](const DefColonne& d) {
        c.Identifiant = *d.id;
        c.Numero = d.numero;
        c.TitreLong = QString::fromUtf8(d.titre);
        c.TitreCourt = QString::fromUtf8(d.court);
        c.TypeSaisie(d.type);
        // "M" is a marker, not a format for the grid: it is replaced by the amount format, signed
        // amounts being allowed when preference E90 is "O", and such columns also get a display
        // format.
        const bool montant = qstrcmp(d.format, "M") == 0;
        const bool secondFormat
            = company::GetPref(QStringLiteral("E90")).trimmed().toUpper() == QLatin1String("O");
        c.Format = montant
            ? (secondFormat ? entry::FormatMontantsSignes() : entry::FormatMontants()) + QStringLiteral(";B")
            : QString::fromUtf8(d.format);
        if (montant) c.FormatAff = entry::FormatAffMontants();
        c.Largeur = d.largeur >= 0 ? d.largeur : lettres(-d.largeur);
        c.Style = d.style;
        c.Localisation = d.localisation;
        c.CouleurInv = d.couleur;
        c.LargeurDansCompl = lettres(d.lettresCompl);
        if (*d.id == DEVISE) {
            // As the company's currency inputs: a currency code with its search when it allows
            // several currencies, otherwise the choice of the euro and the franc.
            const core::ReglageSaisieDevise r = core::ReglageDevise(false);
            // These settings override the ones just copied from the table, so they must stay after
            // them. With a single currency the title "Monnaie" and the table's width remain; with
            // several the column is retitled and takes the width of 10 letters.
            c.Champ = QStringLiteral("Devise");
            c.Format = r.format;
            c.Param = r.param;
            c.TypeSaisie(r.typeChamp);
            if (plusieursDevises) {
                c.TitreLong = QStringLiteral("Devise");
                c.TitreCourt = QStringLiteral("Dev.");
                c.Largeur = lettres(10);
            }
        }
        return true;
    };
    // Looks the identifier up without regard to case in the table of the face. The result false
    // tells the grid that the window does not know the column, as with an identifier that belongs
    // to the other face.
    const auto cherche = [&](const auto& table) {
        for (const DefColonne& d : table)
            if (d.id->compare(identifiant, Qt::CaseInsensitive) == 0) return decrit(d);
        return false;
    };
    return m_face == Face::Tresorerie ? cherche(kTresorerie) : cherche(kAchatsVentes);
}

QString FrmSaisieSimple::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur)
{
    // Gives a text for account columns and an empty string for the others, so the grid shows no
    // label beside a date or an amount.
    return estCompte(core::TexteOuVide(cle)) ? NomCompte(core::TexteOuVide(valeur)) : QString();
}

// ---------------------------------------------------------------- lines and grid

void FrmSaisieSimple::ecritLigne(int n, const LigneSimple& l)
{
    // Writes one line to row n, counted from 1, and is the inverse of ligne: a member written here
    // and not read there would be lost at the next save. The designations are looked up again from
    // the account codes rather than carried by the line. Treasury running totals are not written,
    // so recalculSoldes must follow.
    m_grille->DonneeL(n, COMPTEUR, vb::Variant(static_cast<int>(l.Compteur)));
    m_grille->DonneeL(n, REF, l.Reference);
    m_grille->DonneeL(n, DATE, core::JjMmAa(l.Date));
    m_grille->DonneeL(n, LIBMANU, l.LibManu);
    m_grille->DonneeL(n, DEVISE, l.Devise);
    m_grille->DonneeL(n, COMMENT, l.Commentaire);
    // A zero amount is shown as a blank cell; ligne reads it back as 0.
    const auto montantCellule = [](double v) { return v == 0 ? vb::Variant(QString()) : vb::Variant(v); };
    if (m_face == Face::Tresorerie) {
        m_grille->DonneeL(n, CMPTREC, l.Compte);
        m_grille->DonneeL(n, DESCMPTREC, NomCompte(l.Compte));
        m_grille->DonneeL(n, MTREC, montantCellule(l.Montant));
        m_grille->DonneeL(n, CMPTDEP, l.CompteTva);
        m_grille->DonneeL(n, DESCMPTDEP, NomCompte(l.CompteTva));
        m_grille->DonneeL(n, MTDEP, montantCellule(l.MontantTva));
        return;
    }
    m_grille->DonneeL(n, TYPE, l.Type.isEmpty() ? QStringLiteral("F") : l.Type);
    m_grille->DonneeL(n, COMPTE, l.Compte);
    m_grille->DonneeL(n, DESCOMPTE, NomCompte(l.Compte));
    m_grille->DonneeL(n, SOLDE, montantCellule(l.Montant));
    m_grille->DonneeL(n, CMPTTVA, l.CompteTva);
    m_grille->DonneeL(n, DESCMPTTVA, NomCompte(l.CompteTva));
    m_grille->DonneeL(n, SOLDETVA, montantCellule(l.MontantTva));
    m_grille->DonneeL(n, CMPTAV, l.CompteHT);
    m_grille->DonneeL(n, DESCMPTAV, NomCompte(l.CompteHT));
    m_grille->DonneeL(n, SOLDEAV, montantCellule(l.MontantHT));
    m_grille->DonneeL(n, LIGNELIEE, vb::Variant(l.LigneLiee));
}

LigneSimple FrmSaisieSimple::ligne(int n) const
{
    // Builds the line from the cells at each call, so the caller gets a copy and a change to it
    // does not reach the grid. An empty date stays an empty value, which the line checks test for.
    LigneSimple l;
    l.Compteur = static_cast<long>(nombre(m_grille->DonneeL(n, COMPTEUR)));
    l.Reference = core::TexteOuVide(m_grille->DonneeL(n, REF)).trimmed();
    const QString date = core::TexteOuVide(m_grille->DonneeL(n, DATE)).trimmed();
    l.Date = date.isEmpty() ? vb::Variant() : core::DateSiecle(vb::Variant(date));
    l.LibManu = core::TexteOuVide(m_grille->DonneeL(n, LIBMANU));
    l.Devise = core::TexteOuVide(m_grille->DonneeL(n, DEVISE)).trimmed();
    // A line read here gets the company's currency when its cell is blank. Code that needs to know
    // whether the cell itself is blank therefore reads DEVISE directly, as coursDevise and
    // LigneGotFocus do.
    if (l.Devise.isEmpty()) l.Devise = core::dossier().MonnaieDossier;
    l.Commentaire = core::TexteOuVide(m_grille->DonneeL(n, COMMENT));
    if (m_face == Face::Tresorerie) {
        l.Compte = core::TexteOuVide(m_grille->DonneeL(n, CMPTREC)).trimmed();
        l.Montant = nombre(m_grille->DonneeL(n, MTREC));
        l.CompteTva = core::TexteOuVide(m_grille->DonneeL(n, CMPTDEP)).trimmed();
        l.MontantTva = nombre(m_grille->DonneeL(n, MTDEP));
        return l;
    }
    // Keeps the first letter, so "Facture" and "f" both give "F", and an empty type counts as an
    // invoice.
    l.Type = core::TexteOuVide(m_grille->DonneeL(n, TYPE)).trimmed().toUpper().left(1);
    if (l.Type.isEmpty()) l.Type = QStringLiteral("F");
    l.Compte = core::TexteOuVide(m_grille->DonneeL(n, COMPTE)).trimmed();
    l.Montant = nombre(m_grille->DonneeL(n, SOLDE));
    l.CompteTva = core::TexteOuVide(m_grille->DonneeL(n, CMPTTVA)).trimmed();
    l.MontantTva = nombre(m_grille->DonneeL(n, SOLDETVA));
    l.CompteHT = core::TexteOuVide(m_grille->DonneeL(n, CMPTAV)).trimmed();
    l.MontantHT = nombre(m_grille->DonneeL(n, SOLDEAV));
    l.LigneLiee = static_cast<int>(nombre(m_grille->DonneeL(n, LIGNELIEE)));
    return l;
}

QList<LigneSimple> FrmSaisieSimple::lignes() const
{
    // Rows of the grid count from 1 and the list from 0: row n is l.at(n - 1). LigneLiee keeps the
    // row number, so a link of 3 designates l.at(2). Empty rows are included to keep this
    // correspondence.
    QList<LigneSimple> l;
    if (!m_grille) return l;
    for (int n = 1; n <= m_grille->CurMaxLigne(); ++n)
        l.append(ligne(n));
    return l;
}

bool FrmSaisieSimple::ligneVide(int n) const
{
    return ligne(n).vide();
}

bool FrmSaisieSimple::grilleVide() const
{
    for (const LigneSimple& l : lignes())
        if (!l.vide()) return false;
    return true;
}

void FrmSaisieSimple::afficheCumuls(double horsCellule)
{
    if (m_face == Face::Tresorerie || !m_grille) return;
    const QList<LigneSimple> l = lignes();
    const int n = m_grille->CurLig();
    // A row outside the list gives zero totals rather than a read beyond its end.
    Cumul c = n >= 1 && n <= l.size() ? CumulMontant(l, n) : Cumul();
    // The amount of the cell being typed is taken out of the VAT and HT total, so that the
    // difference shown includes what the cell may take. For a total of 120 with VAT 20 and HT 100,
    // entering the HT cell passes 100 and the second figure shows 20.
    c.tvaHt -= horsCellule;
    Montant(1).Caption(montant(c.ttc));
    Montant(2).Caption(montant(c.tvaHt));
    Montant(3).Caption(montant(c.ecart()));
}

void FrmSaisieSimple::recalculSoldes()
{
    // Rewrites both running totals from the first row, so it must follow any insertion, deletion
    // or change of amount. Receipts of 100 then 50 followed by an expense of 30 give 100, 150, 150
    // on one side and 0, 0, 30 on the other. Empty rows show blanks and carry the totals through.
    // The sums stay unrounded; rounding to 4 decimals applies to the cells.
    if (m_face != Face::Tresorerie) return;
    double recettes = 0, depenses = 0;
    for (int n = 1; n <= m_grille->CurMaxLigne(); ++n) {
        const LigneSimple l = ligne(n);
        if (l.vide()) {
            m_grille->DonneeL(n, SOLDEREC, QString());
            m_grille->DonneeL(n, SOLDEDEP, QString());
            continue;
        }
        recettes += l.Montant;
        depenses += l.MontantTva;
        m_grille->DonneeL(n, SOLDEREC, vb::Variant(core::Arrondi(recettes, 4)));
        m_grille->DonneeL(n, SOLDEDEP, vb::Variant(core::Arrondi(depenses, 4)));
    }
}

bool FrmSaisieSimple::enteteOuverte(int n) const
{
    // Tells whether the head columns of row n can be typed in. A linked row says no, since its
    // head holds them; an unlinked first row says yes; any other depends on m_enteteOuverte, which
    // LigneLostFocus sets when the document just left is balanced.
    return nombre(m_grille->DonneeL(n, LIGNELIEE)) == 0 && (m_enteteOuverte || n == 1);
}

void FrmSaisieSimple::styleEntete(int n)
{
    if (m_face == Face::Tresorerie) {
        // A line is a receipt or an expense.
        const LigneSimple l = ligne(n);
        // The receipt wins when both accounts are filled, because depense requires an empty
        // Compte. With neither filled, both pairs stay open and the user decides by typing in one
        // of them. The closed pair takes the Popup style.
        const bool recette = !l.Compte.isEmpty();
        const bool depense = !l.CompteTva.isEmpty() && l.Compte.isEmpty();
        for (const QString& id : { CMPTDEP, MTDEP })
            m_grille->GetCol(id)->Style = recette ? grid::stylecol::Popup : grid::stylecol::Saisissable | (estCompte(id) ? 64 : 0);
        for (const QString& id : { CMPTREC, MTREC })
            m_grille->GetCol(id)->Style = depense ? grid::stylecol::Popup : grid::stylecol::Saisissable | (estCompte(id) ? 64 : 0);
        return;
    }
    // A style belongs to a column, not to a cell, so it is set again for every line entered or it
    // would stay as the previous line left it. The HT account and amount are absent here because
    // they remain open on every line.
    const bool liee = nombre(m_grille->DonneeL(n, LIGNELIEE)) != 0;
    const bool ouvertes = enteteOuverte(n);
    for (const QString& id : { REF, TYPE, LIBMANU, DATE, COMPTE, SOLDE })
        m_grille->GetCol(id)->Style = ouvertes ? grid::stylecol::Saisissable | (estCompte(id) ? 64 : 0) : grid::stylecol::Popup;
    // VAT is closed in one case: an unlinked line whose head is closed, when SIMP05 is not "T". A
    // continuation line can thus carry its own VAT account.
    const bool tvaOuverte = ouvertes || pref("SIMP05") == QLatin1String("T") || liee;
    for (const QString& id : { CMPTTVA, SOLDETVA })
        m_grille->GetCol(id)->Style = tvaOuverte ? grid::stylecol::Saisissable | (estCompte(id) ? 64 : 0) : grid::stylecol::Popup;
    m_grille->GetCol(DEVISE)->Style = liee ? grid::stylecol::Popup : grid::stylecol::Saisissable;
}

// ---------------------------------------------------------------- journal

void FrmSaisieSimple::chargeJournal()
{
    // Needs m_journal set and a grid in place. Old rows are cleared first, because the new journal
    // may have fewer lines than the old one.
    m_grille->EffaceDonnee(0, std::nullopt, true);
    const QList<LigneSimple> l = ChargeJournal(m_journal->code, m_face);
    for (int n = 1; n <= l.size(); ++n)
        ecritLigne(n, l.at(n - 1));
    // On the treasury face entry continues at the date of the last stored line, or today when the
    // journal is empty. With SIMP07 "D" the date set by lirePreferences is kept.
    if (m_face == Face::Tresorerie && pref("SIMP07") != QLatin1String("D"))
        m_dateMemorisee = l.isEmpty() ? core::JjMmAa(vb::Variant(vb::Date())) : core::JjMmAa(l.last().Date);
    recalculSoldes();
    // Loading is not a change by the user, so the flag is cleared once the rows are written;
    // quitting straight away then asks nothing.
    m_modifiee = false;
    m_enteteOuverte = true;
    // The cursor is put on the first reference in initial placement mode. The line is really
    // entered later, by CelluleGotFocus, when the cell editor takes the focus.
    m_grille->ModePlacementInitial(-1);
    m_grille->CurLig(1);
    m_grille->Curcol(REF);
    m_grille->ModePlacementInitial(0);
    m_grille->Refresh();
    afficheCumuls();
}

void FrmSaisieSimple::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // Going to "&Quitter" must work with an empty or wrong journal, so nothing is checked in
        // that case.
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (saisieRefusee(champ)) return;
        const QString code = champ.Text().trimmed().toUpper();
        const QString avant = champ.ValeurGotFocus().trimmed().toUpper();
        if (code.isEmpty()) {
            champ.Text(champ.ValeurGotFocus());
            core::MsgBoite(QStringLiteral("!#Vous devez saisir un journal."), Caption());
            champ.GardeFocus();
            core::DonneFocus(champ);
            return;
        }
        // The same code is not loaded twice, which would discard what has been typed. The test on
        // m_journal matters after efface, where typing the same code must load the journal again.
        if (code == avant && m_journal) return;
        // The lines of the journal left are stored first; a line that cannot be stored keeps
        // the window on that journal.
        if (m_journal && !ValideDonnee()) {
            champ.Text(m_journal->code);
            return;
        }
        const ChoixJournal choix = ChoisitJournal(code, m_face);
        // Common end of a refused code: the field and the name return to the journal still loaded,
        // or to blanks, and the focus is held. m_journal has not been touched at this point, so
        // the grid goes on showing the right lines.
        const auto refuse = [&](const QString& message) {
            champ.Text(m_journal ? m_journal->code : QString());
            Info(0).Caption(m_journal ? m_journal->nom : QString());
            if (!message.isEmpty()) core::MsgBoite(message, Caption());
            champ.GardeFocus();
            core::DonneFocus(champ);
        };
        if (choix.inconnu && m_face == Face::Tresorerie) {
            refuse(QStringLiteral("!#Ce journal n'existe pas."));
            return;
        }
        if (choix.inconnu) {
            // The journals of the face, from the first code at or after the one typed.
            refuse(QString());
            lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true,
                QStringLiteral("Journaux.Type = '") + TypeJournal(m_face) + u'\'', true);
            lists::ChercherPremierListe(this, QStringLiteral("Code"), code);
            return;
        }
        if (!choix.journal) {
            refuse(choix.refus);
            return;
        }
        // From here the code is accepted. The journal is set before AfficheGrid, which reads its
        // preset accounts, and before chargeJournal, which reads its code.
        m_journal = choix.journal;
        champ.Text(m_journal->code);
        Info(0).Caption(m_journal->nom);
        AfficheGrid(true);
        chargeJournal();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

bool FrmSaisieSimple::ValideDonnee()
{
    // Returns true when the caller may go on, which includes having nothing to store. False means
    // that the recording stopped or that lines were refused; Saisie_Sortie then keeps the journal,
    // and Bouton_Click keeps the window or the lines.
    if (!m_journal || !m_grille) return true;
    QList<LigneSimple> l = lignes();
    const ResultatEnregistrement r = EnregistreJournal(*m_journal, l, m_face);
    if (r.arrete) return false;
    // The counters found in l after the recording go back to the grid before the test on refused
    // lines. A line that did get stored is thus known by its counter at the next attempt, even if
    // another line was refused. m_modifiee stays set in that case, so quitting still asks.
    for (int n = 1; n <= l.size(); ++n)
        m_grille->DonneeL(n, COMPTEUR, vb::Variant(static_cast<int>(l.at(n - 1).Compteur)));
    if (!r.refusees.isEmpty()) return false;
    m_modifiee = false;
    return true;
}

void FrmSaisieSimple::efface()
{
    // Screen updating is off while the rows are removed, then one refresh shows the empty grid.
    // Dropping m_journal matters as much as clearing the cells: a save run now finds nothing to
    // store, and the next journal code is loaded even if it is the same.
    m_grille->MajEcran(0);
    m_grille->EffaceDonnee(0, std::nullopt, true);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    m_journal.reset();
    Saisie(0).Text(QString());
    Info(0).Caption(QString());
    m_modifiee = false;
    afficheCumuls();
    core::DonneFocus(Saisie(0));
}

// ---------------------------------------------------------------- grid call-backs

void FrmSaisieSimple::CelluleGotFocus(const QString&)
{
    try {
        // The grid becomes active with its editor's focus: the line it was placed on while it was
        // inactive (the first one, once a journal is loaded) is entered now, so that it gets its
        // type, currency and styles like any other.
        const bool etaitActif = m_actif;
        m_actif = true;
        if (!etaitActif) LigneGotFocus(QString());
        for (int i : { 4, 11, 12 })
            Bouton(i).Enabled(true);
        const QString id = m_grille->Curcol();
        const int n = m_grille->CurLig();
        // Taken before any proposal below is written. When CelluleLostFocus compares the cell with
        // this value, an accepted proposal therefore counts as a change and sets m_modifiee.
        m_valeurEntree = m_grille->Donnee(id);
        const bool premiere = n == 1;
        QString statut;
        if (id == REF) {
            statut = premiere ? QString() : QStringLiteral("Ctrl+L : Copie Référence ligne précédente");
            if (!premiere && pref("SIMP06") == QLatin1String("O")
                && core::TexteOuVide(m_grille->Donnee(REF)).trimmed().isEmpty()
                && nombre(m_grille->Donnee(COMPTEUR)) == 0 && nombre(m_grille->DonneeL(n, LIGNELIEE)) == 0) {
                // A reference is proposed under SIMP06 "O" for a new, unlinked row after the first
                // one, and only into an empty cell, so neither a typed reference nor a stored line
                // is altered.
                const QString proposee = ReferenceProposee(lignes(), n);
                if (!proposee.isEmpty()) m_grille->Donnee(REF, proposee);
            }
        } else if (estCompte(id)) {
            statut = premiere ? QStringLiteral("F4 : Recherche compte ; F7 : Accès fiche")
                              : QStringLiteral("Ctrl+L : Copie Compte ligne précédente ; F4 : Recherche ; F7 : Accès fiche");
            // Shows the preset accounts that suit this column. Further down, entering any other
            // column hides the pop-up.
            if (pref("SIMP01") == QLatin1String("O")) AfficheGrid(false, id);
        } else if (id == DATE) {
            // A document not begun yet (nothing in its totals) takes the date typed last.
            const QList<LigneSimple> toutes = lignes();
            const Cumul c
                = m_face != Face::Tresorerie && n <= toutes.size() ? CumulMontant(toutes, n) : Cumul();
            // The date is proposed for a new line only, and not with SIMP07 "D". In that case
            // LigneLostFocus puts today's date if the user leaves the cell empty and the line has
            // an account.
            if (core::TexteOuVide(m_grille->Donnee(DATE)).trimmed().isEmpty()
                && nombre(m_grille->Donnee(COMPTEUR)) == 0 && !m_dateMemorisee.isEmpty()
                && pref("SIMP07") != QLatin1String("D") && c.ttc == 0 && c.tvaHt == 0)
                m_grille->Donnee(DATE, m_dateMemorisee);
        } else if (id == SOLDETVA && m_face != Face::Tresorerie) {
            statut = QStringLiteral("Ctrl+M : Recalcul du montant");
            const LigneSimple l = ligne(n);
            // The document's totals, less what this cell holds: what is left for it.
            afficheCumuls(l.MontantTva);
            // VAT is worked out from the rate of the VAT account when the amount is still 0, so a
            // typed amount is kept. Ctrl+M runs the same calculation on request and overwrites the
            // cell.
            if (l.MontantTva == 0 && !l.CompteTva.isEmpty()) {
                const double tva = MontantTvaPropose(l, l.LigneLiee == 0, TauxTva(l.CompteTva), core::dossier().NbDecimalesDossier);
                if (tva != 0) m_grille->Donnee(SOLDETVA, vb::Variant(tva));
            }
        } else if (id == SOLDEAV && m_face != Face::Tresorerie) {
            statut = QStringLiteral("Ctrl+M : Recalcul du montant");
            const LigneSimple l = ligne(n);
            afficheCumuls(l.MontantHT);
            if (pref("SIMP02") == QLatin1String("O") && !l.CompteHT.isEmpty() && l.MontantHT == 0) {
                const double ht = MontantHtPropose(lignes(), n, TauxTva(l.CompteTva), core::dossier().NbDecimalesDossier);
                // A zero or negative proposal is dropped here, meaning that nothing is left to
                // distribute. Ctrl+M does not make this test.
                if (ht > 0) m_grille->Donnee(SOLDEAV, vb::Variant(ht));
            }
        } else if (id == LIBMANU) {
            statut = premiere
                ? QString()
                : QStringLiteral(
                    "Ctrl+L : Copie Compte ligne précédente ; Ctrl + D : Copie Désignation Compte");
        } else if (id != DEVISE) {
            statut = premiere ? QString() : QStringLiteral("Ctrl+L : Copie donnée de la ligne précédente");
        }
        if (!estCompte(id) && pref("SIMP01") == QLatin1String("O")) masquePopup();
        // A proposed reference or amount is typed over at once.
        if ((id == REF && !premiere) || ((id == SOLDETVA || id == SOLDEAV) && m_face != Face::Tresorerie)) {
            // The whole text is selected so that the first key replaces the proposal instead of
            // being added to it.
            Saisie1.SelStart(0);
            Saisie1.SelLength(static_cast<int>(Saisie1.texteVisible().size()));
        }
        core::AfficheStatut(statut);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellGF)"));
        m_grille->ErrScroll(-1);
    }
}

// The line's currency must have a rate at its date (a linked line's date is its head's); the
// currencies window may be offered to give it one. True when there is one, or nothing to check.
bool FrmSaisieSimple::coursDevise(int n)
{
    const QList<LigneSimple> toutes = lignes();
    if (n < 1 || n > toutes.size()) return true;
    const LigneSimple& l = toutes.at(n - 1);
    // Read from the cell and not from l.Devise, which ligne fills with the company's currency when
    // the cell is blank. A blank cell or a missing date leaves nothing to check.
    const QString devise = core::TexteOuVide(m_grille->DonneeL(n, DEVISE)).trimmed().toUpper();
    const vb::Variant date = m_face == Face::Tresorerie ? l.Date : toutes.at(TeteDe(toutes, n) - 1).Date;
    if (devise.isEmpty() || core::EstVide(date)) return true;
    return accounts::InitIdSaisi(devise, date, true, true);
}

int FrmSaisieSimple::CelluleLostFocus(const QString&)
{
    try {
        // An emptied cell is no format error.
        if (forms::Screen::ActiveControl() != &Bouton(0) && !Saisie1.Text().trimmed().isEmpty()
            && !Saisie1.ValideSaisie()) {
            // The result tells the grid what to do: 0 keeps the cursor in the cell, -1 lets it go.
            // Checks that refuse show their message first, and the format check is skipped on the
            // way to "&Quitter".
            core::MsgBoite(core::ControleSaisie(Saisie1), core::TitreErreurSaisie);
            return 0;
        }
        const QString id = m_grille->Curcol();
        const vb::Variant valeur = m_grille->Donnee(id);
        if (core::TexteOuVide(valeur) != core::TexteOuVide(m_valeurEntree)) m_modifiee = true;
        if (id == DATE && !core::TexteOuVide(valeur).trimmed().isEmpty() && m_journal) {
            const vb::Variant d = core::DateSiecle(valeur);
            // An unusable date becomes 0, which lies before the journal's first date and so falls
            // under the same refusal. Both ends of the period are accepted.
            const double s = core::EstVide(d) ? 0 : vb::CDbl(d);
            if (s < vb::CDbl(core::DateSiecle(m_journal->premiereDate)) || s > vb::CDbl(core::DateSiecle(m_journal->derniereDate))) {
                core::MsgBoite(QStringLiteral("!#Vous devez saisir une date @incluse dans  cette période :")
                        + core::JjMmAa(m_journal->premiereDate) + QStringLiteral(" - ")
                        + core::JjMmAa(m_journal->derniereDate),
                    QStringLiteral("Saisie Date"));
                return 0;
            }
            m_dateMemorisee = core::JjMmAa(d);
        } else if (estCompte(id)) {
            const QString compte = core::TexteOuVide(valeur).trimmed();
            const QString nom = NomCompte(compte);
            if (!compte.isEmpty() && !CompteExiste(compte)) {
                core::MsgBoite(QStringLiteral("!#Le compte ") + compte + QStringLiteral(" n'existe pas."), QStringLiteral("Saisie Compte"));
                return 0;
            }
            // Rewritten on each exit from an account column, so an emptied account also clears its
            // name.
            m_grille->Donnee(designation(id), nom);
            if (compte.isEmpty()) {
                // Without an account the amount beside it goes.
                const QString montantAssocie = id == COMPTE ? SOLDE : id == CMPTTVA ? SOLDETVA : id == CMPTAV ? SOLDEAV
                    : id == CMPTREC                         ? MTREC
                                                            : MTDEP;
                // Each account column is paired with its amount. An amount left without an account
                // would still count in the totals and in the recording.
                m_grille->Donnee(montantAssocie, QString());
            } else if (m_face == Face::Tresorerie && pref("SIMP04") == QLatin1String("T")
                && core::TexteOuVide(m_grille->Donnee(LIBMANU)).trimmed().isEmpty()) {
                // With SIMP04 "T" on the treasury face, an empty label takes the name of the
                // account just typed. A label already present is kept.
                m_grille->Donnee(LIBMANU, nom);
            }
        }
        // Leaving for "&Quitter" asks no more of the line: the window asks whether to store it.
        if (forms::Screen::ActiveControl() == &Bouton(0)) {
            // The account, date and format tests above have had their say; the compulsory amount
            // and the currency rate below are skipped.
            afficheCumuls();
            return -1;
        }
        if (id == SOLDE && m_face != Face::Tresorerie) {
            const LigneSimple l = ligne(m_grille->CurLig());
            // A head with an account needs its total. A linked line is exempt, because the total
            // of the document stands on its head. LigneLostFocus repeats the test for a line left
            // without passing through this cell.
            if (l.LigneLiee == 0 && !l.Compte.isEmpty() && l.Montant == 0) {
                core::MsgBoite(
                    QStringLiteral("!#Ce montant est obligatoire."), QStringLiteral("Saisie Montant TTC"));
                return 0;
            }
        }
        // Both columns matter, since a rate is looked up for a currency at a date; changing either
        // may leave the line without one.
        if ((id == DEVISE || id == DATE) && !coursDevise(m_grille->CurLig())) return 0;
        afficheCumuls();
        return -1;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellLF)"));
        m_grille->ErrScroll(-1);
        return -1;
    }
}

void FrmSaisieSimple::LigneGotFocus(const QString&)
{
    try {
        // While the grid is inactive the line is not completed. CelluleGotFocus calls this method
        // again when the editor gets the focus.
        if (!m_actif) return;
        const int n = m_grille->CurLig();
        // Second half of the insertion requested by LigneLostFocus, done now that the cursor is on
        // the next row. Say row 3 is an unfinished document and row 4 heads another, with row 5
        // linked to 4. On entering 4, the head found is 3; a blank row is inserted at 4, the old
        // rows become 5 and 6, the link 4 of row 6 becomes 5, and row 4 is linked to 3.
        if (m_insertionLieeDue && m_face != Face::Tresorerie) {
            m_insertionLieeDue = false;
            int tete = static_cast<int>(nombre(m_grille->DonneeL(n, LIGNELIEE)));
            if (tete == 0 && n > 1) {
                tete = static_cast<int>(nombre(m_grille->DonneeL(n - 1, LIGNELIEE)));
                if (tete == 0) tete = n - 1;
            }
            m_grille->Insere();
            // Links hold row numbers, so those that point at or below the insertion point grow by
            // one. Rows above need no change because a link points upwards.
            for (int i = n + 1; i <= m_grille->CurMaxLigne(); ++i) {
                const int lien = static_cast<int>(nombre(m_grille->DonneeL(i, LIGNELIEE)));
                if (lien >= n) m_grille->DonneeL(i, LIGNELIEE, vb::Variant(lien + 1));
            }
            m_grille->DonneeL(n, LIGNELIEE, vb::Variant(tete));
        }
        if (m_face != Face::Tresorerie) {
            const int tete = static_cast<int>(nombre(m_grille->DonneeL(n, LIGNELIEE)));
            if (tete > 0) {
                m_enteteOuverte = false;
                // A linked line repeats its head's designation and currency, whose columns
                // styleEntete closes below. They are copied at each entry, so a change of the
                // head's currency is followed.
                m_grille->DonneeL(n, DESCOMPTE, m_grille->DonneeL(tete, DESCOMPTE));
                m_grille->DonneeL(n, DEVISE, m_grille->DonneeL(tete, DEVISE));
            } else {
                if (core::TexteOuVide(m_grille->DonneeL(n, TYPE)).trimmed().isEmpty())
                    m_grille->DonneeL(n, TYPE, QStringLiteral("F"));
                // With SIMP04 "P" an empty label takes that of the row above. The same rule is
                // written a second time for the treasury face.
                if (n > 1 && pref("SIMP04") == QLatin1String("P")
                    && core::TexteOuVide(m_grille->DonneeL(n, LIBMANU)).trimmed().isEmpty())
                    m_grille->DonneeL(n, LIBMANU, m_grille->DonneeL(n - 1, LIBMANU));
            }
        } else if (n > 1 && pref("SIMP04") == QLatin1String("P")
            && core::TexteOuVide(m_grille->DonneeL(n, LIBMANU)).trimmed().isEmpty()) {
            m_grille->DonneeL(n, LIBMANU, m_grille->DonneeL(n - 1, LIBMANU));
        }
        if (core::TexteOuVide(m_grille->DonneeL(n, DEVISE)).trimmed().isEmpty())
            m_grille->DonneeL(n, DEVISE, deviseDossier());
        // Comes after the link, the type and the currency have been set, since the styles depend
        // on the link of the row.
        styleEntete(n);
        afficheCumuls();
        // A document begun on this line starts at its reference: the cursor that came in on the
        // VAT account goes there once the grid has finished entering the line.
        if (m_face != Face::Tresorerie && m_grille->Curcol() == CMPTTVA && enteteOuverte(n))
            QTimer::singleShot(0, widget(), [this, n] {
                // The move waits for the event loop, and by then the user may have gone elsewhere
                // or closed the window. Each condition is therefore tested again, and the move is
                // dropped if the cursor is no longer where it was.
                if (Loaded() && m_grille && m_actif && m_grille->CurLig() == n
                    && m_grille->Curcol() == CMPTTVA)
                    m_grille->MoveCellule(n, REF);
            });
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (LigneGF)"));
        m_grille->ErrScroll(-1);
    }
}

bool FrmSaisieSimple::LigneLostFocus(const QString&)
{
    try {
        // Deleting rewrites the whole grid; the line being left may then be incomplete and must
        // not be refused. Bouton_Click sets the flag and clears it.
        if (m_suppression) return true;
        forms::Control* destination = forms::Screen::ActiveControl();
        // These buttons either come back to the same line or close the window, so the line is not
        // judged yet. Insert, delete and validate are absent from the list: the checks run for
        // them. The same goes for the pop-up below, where the user is still choosing an account.
        for (int i : { 0, 4, 8, 9 })
            if (destination == &Bouton(i)) return true;
        if (destination == &Grid1) return true;
        const int n = m_grille->CurLig();
        const int cause = m_grille->Cause();
        LigneSimple l = ligne(n);
        if (m_face == Face::Tresorerie) {
            // A treasury line with an account and no date takes today's. There is no balance to
            // verify on this face, so the line can always be left.
            if (!l.vide() && l.Date.isEmpty() && (!l.Compte.isEmpty() || !l.CompteTva.isEmpty()))
                m_grille->DonneeL(n, DATE, core::JjMmAa(vb::Variant(vb::Date())));
            recalculSoldes();
            masquePopup();
            return true;
        }
        if (l.vide()) {
            // An empty continuation line cannot be left downwards, since the document still lacks
            // an amount. Leaving upwards gives it up: the link is cleared, along with the
            // reference, date, label and comment that may have been proposed.
            if (l.LigneLiee != 0 && cause != grid::deplacement::Haut) return false;
            m_grille->DonneeL(n, LIGNELIEE, vb::Variant(0));
            for (const QString& id : { REF, DATE, LIBMANU, COMMENT })
                m_grille->DonneeL(n, id, QString());
            return true;
        }
        if (l.LigneLiee == 0) {
            if (l.Date.isEmpty() && !l.Compte.isEmpty())
                m_grille->DonneeL(n, DATE, core::JjMmAa(vb::Variant(vb::Date())));
            // Account and total go together on a head: either one without the other is refused. A
            // linked line skips this because it has no total of its own.
            if (l.Compte.isEmpty() && l.Montant != 0) {
                core::MsgBoite(QStringLiteral("!#Vous devez renseigner le compte TTC."), Caption());
                return false;
            }
            if (!l.Compte.isEmpty() && l.Montant == 0) {
                core::MsgBoite(QStringLiteral("!#Vous devez renseigner le Montant TTC."), Caption());
                return false;
            }
        }
        masquePopup();
        // Read again after the date may have been filled in above. The totals are those of the
        // whole document to which row n belongs, not of the row alone.
        const QList<LigneSimple> toutes = lignes();
        const Cumul c = CumulMontant(toutes, n);
        const int tete = TeteDe(toutes, n);
        if (cause == grid::deplacement::Haut) {
            // Going up from an unbalanced head is refused, unless the user is heading for the
            // delete button. A linked line may be left upwards, to correct the rows above it. The
            // tolerance of 0.00005 is half a unit of the fourth decimal and absorbs binary
            // rounding.
            if (l.LigneLiee == 0 && std::fabs(c.ecart()) >= 0.00005 && destination != &Bouton(12)) return false;
            return true;
        }
        // The document is not fully distributed: with a total of 120 and a first row of VAT 10 and
        // HT 50, 60 remain and a further row is needed. The head must have a reference, and the
        // head columns are closed for the next row.
        if (c.ttc > c.tvaHt + 0.00005) {
            m_enteteOuverte = false;
            if (core::TexteOuVide(m_grille->DonneeL(tete, REF)).trimmed().isEmpty()) {
                core::MsgBoite(QStringLiteral("!#Référence obligatoire pour une pièce sur plusieurs lignes."), Caption());
                return false;
            }
            // When the next row already heads a filled document it cannot be taken over, so
            // LigneGotFocus will insert a row in between. Otherwise, as when that row is empty or
            // already linked, it simply receives the link to this head.
            if (n < m_grille->CurMaxLigne() && !ligneVide(n + 1) && nombre(m_grille->DonneeL(n + 1, LIGNELIEE)) == 0)
                m_insertionLieeDue = true;
            else
                m_grille->DonneeL(n + 1, LIGNELIEE, vb::Variant(tete));
        } else if (c.ttc < c.tvaHt - 0.00005) {
            core::MsgBoite(QStringLiteral("!#Le montant TTC est inférieur au montant HT plus le montant TVA"), QStringLiteral("Erreur montant"));
            return false;
        } else {
            // Balanced: the next unlinked row starts a new document and its head columns open.
            m_enteteOuverte = true;
        }
        return true;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (LigneLf)"));
        m_grille->ErrScroll(-1);
        return true;
    }
}

void FrmSaisieSimple::SortieScroll(const QString&)
{
    forms::Control* destination = forms::Screen::ActiveControl();
    // These buttons act on the current cell and test m_actif, so the grid stays active when the
    // focus goes to them; disabling them now would cancel the click.
    for (int i : { 4, 11, 12 })
        if (destination == &Bouton(i)) return;
    // The pop-up belongs to the entry in progress. Preferences and note leave m_actif as it was,
    // which lets boutonNote know whether to return to the grid. Any other control ends the grid's
    // activity.
    if (destination == &Grid1) m_actif = true;
    else if (destination != &Bouton(8) && destination != &Bouton(9)) m_actif = false;
    for (int i : { 4, 11, 12 })
        Bouton(i).Enabled(m_actif);
}

void FrmSaisieSimple::retourentete2(const QString&)
{
    core::DonneFocus(Saisie(0));
}

void FrmSaisieSimple::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const QString liste_ = typeListe.toUpper();
    QString code;
    if (indexBouton == kActionCreer) {
        // The list gives way to the card of a new record, whose code comes back.
        liste.Ferme();
        code = session::OuvreFicheListe(liste_, QString()).trimmed();
    } else if (indexBouton == session::ActionChoixListe) {
        // The identifier is read before the list is closed. A list without a selected row gives a
        // null or empty value and changes nothing.
        const vb::Variant id = liste.GetID();
        liste.Ferme();
        if (id.isNull() || id.isEmpty()) return;
        code = vb::CStr(id).trimmed();
    } else {
        return;
    }
    if (code.isEmpty()) return;
    if (liste_ == QLatin1String("LJOURN")) {
        // Only the field and the name change here. m_journal stays on the former journal until the
        // field is left and Saisie_Sortie stores, checks and loads.
        Saisie(0).Text(code);
        Info(0).Caption(session::LibelleListe(QStringLiteral("LJOURN"), code));
    } else if (liste_ == QLatin1String("LPC") && m_grille && estCompte(m_grille->Curcol())) {
        // Reached when the cursor is still in an account column, tested above, so the code cannot
        // land in a date or an amount. The name is written with it.
        m_grille->Donnee(m_grille->Curcol(), code);
        m_grille->Donnee(designation(m_grille->Curcol()), NomCompte(code));
        m_valeurEntree = code;
    } else if (liste_ == QLatin1String("LLIBAUTO") && m_grille) {
        m_grille->Donnee(LIBMANU, session::LibelleListe(QStringLiteral("LLIBAUTO"), code));
    } else if (liste_ == QLatin1String("LDEVISEENT") && m_grille) {
        m_grille->Donnee(DEVISE, code);
    }
    if (m_grille) m_grille->Refresh();
}

// ---------------------------------------------------------------- preset accounts

void FrmSaisieSimple::remplitPopup(const QStringList& comptes)
{
    // m_popup and the rows of Grid1 must stay in the same order: a row number, or the digit of
    // Ctrl+1 to Ctrl+9, is used as an index into m_popup. The first entry is shown as "Ctrl  1"
    // and has index 0.
    m_popup = comptes;
    Grid1.Clear();
    for (int i = 0; i < comptes.size(); ++i)
        Grid1.AddItem(QStringLiteral("Ctrl  %1   %2   %3").arg(i + 1).arg(comptes.at(i), NomCompte(comptes.at(i))));
    if (!comptes.isEmpty()) Grid1.ListIndex(0);
}

void FrmSaisieSimple::masquePopup()
{
    Grid1.Visible(false);
    Grid1.Left(-1000);
}

void FrmSaisieSimple::AfficheGrid(bool construit, const QString& id)
{
    masquePopup();
    if (!m_journal) return;
    if (construit) {
        // Called this way when a journal is accepted: the pop-up is filled with all its preset
        // accounts but stays hidden.
        remplitPopup(m_journal->comptesPredefinis);
        return;
    }
    const QStringList comptes = ComptesProposes(m_journal->comptesPredefinis, id, m_face);
    // Done even when no account suits the column, so that m_popup does not keep the accounts of
    // the previous column for the Ctrl+digit keys.
    remplitPopup(comptes);
    if (comptes.isEmpty()) return;
    // Measured in the window's scale: the editor sits in the grid's surface, the pop-up on the
    // window. Under the editor when it fits in the surface, else above it, else with a row fewer.
    const auto x = [this](double twips) { return ScaleX(twips, forms::vbTwips, ScaleMode()); };
    const auto y = [this](double twips) { return ScaleY(twips, forms::vbTwips, ScaleMode()); };
    const double largeur = x(kLargeurPopup), hauteurLigne = y(kHauteurLignePopup), marge = x(kMargePopup);
    const bool dansSurface = Saisie1.Container() == &picture1;
    const double origineX = dansSurface ? picture1.Left() : 0, origineY = dansSurface ? picture1.Top() : 0;
    const double haut = picture1.Top(), bas = picture1.Top() + picture1.Height();
    const double editeurHaut = origineY + Saisie1.Top(), editeurBas = editeurHaut + Saisie1.Height();
    // Take a surface from 540 to 4680 twips, an editor from 2520 to 2760 and 10 accounts of 240.
    // Ten rows end at 5160 below or start at 120 above, and nine fail likewise; eight rows end
    // exactly at 4680, so the pop-up opens at 2760 with that height. The list still holds all ten.
    // If not even one row fits, it stays hidden.
    for (int lignes = static_cast<int>(comptes.size()); lignes > 0; --lignes) {
        const double hauteur = lignes * hauteurLigne;
        double top = -1;
        if (editeurBas + hauteur <= bas)
            top = editeurBas;
        else if (editeurHaut - hauteur >= haut)
            top = editeurHaut - hauteur;
        if (top < 0) continue;
        double gauche = origineX + Saisie1.Left();
        const double droite = picture1.Left() + picture1.Width() - marge;
        // Slides the pop-up left when it would pass the margin. For a surface ending at 11220, the
        // limit is 10845: an editor at 9000 gives 9000 + 3400 = 12400, so the pop-up starts at
        // 7445.
        if (gauche + largeur > droite) gauche = droite - largeur;
        Grid1.Move(gauche, top, largeur, hauteur);
        Grid1.Visible(true);
        Grid1.ZOrder(0);
        return;
    }
}

void FrmSaisieSimple::choisitPopup(int rang)
{
    // A row number of -1, when nothing is selected, or one beyond the list is ignored, as is a
    // choice made while the cursor is not in an account column.
    if (!m_grille || rang < 0 || rang >= m_popup.size()) return;
    const QString id = m_grille->Curcol();
    if (!estCompte(id)) return;
    const QString compte = m_popup.at(rang);
    m_grille->Donnee(id, compte);
    m_grille->Donnee(designation(id), NomCompte(compte));
    m_grille->Refresh();
}

void FrmSaisieSimple::Grid1_KeyDown(int& KeyCode, int)
{
    if (KeyCode == forms::vbKeyReturn) {
        // Enter takes the selected account and gives the focus back to the grid. Setting KeyCode
        // to 0 keeps the key from being handled a second time; the down arrow does the same after
        // moving the selection itself, with a beep on the last row.
        choisitPopup(Grid1.ListIndex());
        m_grille->SetFocus();
        KeyCode = 0;
    } else if (KeyCode == forms::vbKeyDown) {
        if (Grid1.ListIndex() >= Grid1.ListCount() - 1) core::ecran().Bip();
        else Grid1.ListIndex(Grid1.ListIndex() + 1);
        KeyCode = 0;
    }
}

// ---------------------------------------------------------------- buttons and keys

void FrmSaisieSimple::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            // The question is put only for a journal with changes and at least one filled line.
            // Answer 1 is the first choice, "&Oui"; if the recording then fails, the window stays
            // open with its lines.
            if (m_journal && m_modifiee && !grilleVide()
                && core::MsgBoite(QStringLiteral("?#Voulez-vous enregistrer ces données ?"), QStringLiteral("Enregistrement"),
                       QStringLiteral("&Oui;&Non"))
                    == 1
                && !ValideDonnee())
                return;
            forms::Unload(*this);
            return;
        case 1:
            session::JournalUtilisateur(QStringLiteral("Quotidien"), Caption());
            // The grid is cleared once everything is stored. After a refusal the lines remain so
            // that they can be corrected.
            if (ValideDonnee()) efface();
            return;
        case 11:
            if (!m_actif) return;
            // On the treasury face a blank row is already there to type in, so no second one is
            // inserted.
            if (m_face == Face::Tresorerie && ligneVide(m_grille->CurLig())) {
                m_grille->SetFocus();
                return;
            }
            {
                const int n = m_grille->CurLig();
                m_grille->Insere();
                // Links follow the rows they designate. Inserting on row 2, above a head at 3 with
                // a second line at 4, moves them to 4 and 5, and the link 3 becomes 4.
                if (m_face != Face::Tresorerie)
                    for (int i = n + 1; i <= m_grille->CurMaxLigne(); ++i) {
                        const int lien = static_cast<int>(nombre(m_grille->DonneeL(i, LIGNELIEE)));
                        if (lien >= n) m_grille->DonneeL(i, LIGNELIEE, vb::Variant(lien + 1));
                    }
                recalculSoldes();
                m_grille->Refresh();
            }
            m_grille->SetFocus();
            return;
        case 12: {
            if (!m_actif) return;
            // Makes LigneLostFocus let the line go without checks while the grid is emptied and
            // filled again. Every way out of this case must clear it.
            m_suppression = true;
            QList<LigneSimple> l = lignes();
            const int n = m_grille->CurLig();
            // The deletion is done on the list, then the whole grid is rewritten from it, links
            // included. If SupprimeLigne returns false the grid is left as it is.
            if (n <= l.size() && SupprimeLigne(l, n)) {
                m_grille->EffaceDonnee(0, std::nullopt, true);
                for (int i = 1; i <= l.size(); ++i)
                    ecritLigne(i, l.at(i - 1));
                recalculSoldes();
                // Keeps the cursor on a row of the list: deleting row 5 of 5 when 4 remain puts it
                // on 4, and an empty list puts it on 1.
                m_grille->CurLig(std::min<int>(n, std::max<int>(1, static_cast<int>(l.size()))));
                m_grille->Refresh();
            }
            m_suppression = false;
            afficheCumuls();
            m_grille->SetFocus();
            return;
        }
        case 4:
            if (!m_grille) return;
            m_grille->ActiveComplement();
            // The entry goes on in the cell the complement was opened from.
            if (Loaded() && m_actif) m_grille->SetFocus();
            return;
        case 8: {
            // The deferred entry's own preferences, over this window; read again once closed.
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("SAISIE/DIFFEREE"));
            core::AttendFermeture(preferences);
            // This window may have been closed while the preferences were open. Only SIMP07 needs
            // reading again, the other settings being read at each use.
            if (Loaded()) lirePreferences();
            return;
        }
        case 9:
            boutonNote();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        // An error during a deletion would otherwise leave the flag set, and later lines would be
        // left without any check.
        m_suppression = false;
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// The note is the window's own: kept while it stays open, never stored.
void FrmSaisieSimple::boutonNote()
{
    // Noted before the note window opens, so that the focus returns to the cell the user came
    // from; otherwise it starts from the journal field.
    const bool dansGrille = m_actif && m_grille;
    if (!dansGrille) core::DonneFocus(Saisie(0));
    m_note = dialogs::SaisieMemo(m_note, Caption());
    // The window may have been closed meanwhile, in which case the button and the grid must not be
    // touched.
    if (!Loaded()) return;
    Bouton(9).Image(m_note.isEmpty() ? kImageNoteVide : kImageNoteEcrite);
    if (dansGrille) m_grille->SetFocus();
}

bool FrmSaisieSimple::toucheFenetre(int& KeyCode, int Shift)
{
    // The result true means that the key has been dealt with. F7 opens the card of the journal or
    // of the cell's content according to the control that has the focus, and beeps elsewhere. A
    // journal code brought back this way is loaded when the field is left.
    if (KeyCode == forms::vbKeyF7) {
        if (forms::Screen::ActiveControl() == &Saisie(0)) {
            const QString code
                = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(0).Text().trimmed());
            if (!code.isEmpty()) Saisie(0).Text(code);
        } else if (m_actif && m_grille && forms::Screen::ActiveControl() == &Saisie1) {
            Saisie1_Fiche(Saisie1.Text());
        } else {
            core::ecran().Bip();
        }
        return true;
    }
    // The remaining keys act on a cell, so they pass through untouched while the cursor is outside
    // the grid.
    if (!m_actif || !m_grille) return false;
    if (ctrlAltO(KeyCode, Shift)) {
        restitueColonnes();
        return true;
    }
    return toucheCellule(KeyCode, Shift, false);
}

bool FrmSaisieSimple::ctrlAltO(int KeyCode, int Shift)
{
    return (Shift & forms::vbCtrlMask) && (Shift & forms::vbAltMask) && KeyCode == 'O';
}

// Back to the window's own columns (the grid leaves them be while the complement is shown); the
// current line keeps its currency, or gets the company's when it has none.
void FrmSaisieSimple::restitueColonnes()
{
    m_grille->RestitutionEnvironnementOrigine();
    m_grille->MajEcran(-1);
    const int n = m_grille->CurLig();
    if (n >= 1 && core::TexteOuVide(m_grille->DonneeL(n, DEVISE)).trimmed().isEmpty())
        m_grille->DonneeL(n, DEVISE, deviseDossier());
    m_grille->Refresh();
}

// The keys of a cell, typed in the grid's editor or in a field of the complement zone.
bool FrmSaisieSimple::toucheCellule(int KeyCode, int Shift, bool complement)
{
    const bool ctrl = Shift & forms::vbCtrlMask;
    const QString id = m_grille->Curcol();
    const int n = m_grille->CurLig();
    if (ctrl && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete)) {
        // The line commands are the grid's own: not from the complement.
        if (!complement) Bouton_Click(KeyCode == forms::vbKeyInsert ? 11 : 12);
        // True when the key has been used, false to let it follow its normal course. From the
        // complement, insert and delete therefore keep their usual effect in the field being
        // typed.
        return !complement;
    }
    if (ctrl && KeyCode == 'P') {
        if (!complement) return false;
        core::ecran().Bip();
        return true;
    }
    // Ctrl+1 to Ctrl+9, on the top row or the numeric pad.
    const int chiffre = KeyCode >= '1' && KeyCode <= '9'                                     ? KeyCode - '0'
        : KeyCode >= forms::vbKeyNumpad0 + 1 && KeyCode <= forms::vbKeyNumpad0 + 9 ? KeyCode - forms::vbKeyNumpad0
                                                                                         : 0;
    if (ctrl && chiffre > 0) {
        // Digit 1 designates index 0 of the pop-up list. The key is consumed even when no account
        // has that number, with a beep.
        if (estCompte(id) && chiffre <= m_popup.size()) choisitPopup(chiffre - 1);
        else core::ecran().Bip();
        return true;
    }
    if (ctrl && KeyCode == 'L') {
        // The first row has nothing above it to copy. On the reference the key empties the cell
        // instead, and elsewhere it beeps.
        if (n == 1) {
            if (id == REF) m_grille->Donnee(REF, QString());
            else core::ecran().Bip();
            return true;
        }
        int source = n - 1;
        if (m_face != Face::Tresorerie) {
            // If the row above continues a document, its head is copied from, because that is
            // where the reference, date and total account are. On row 5, with row 4 linked to 2,
            // the source is row 2. Treasury rows are not linked, so the row above serves directly.
            const int tete = static_cast<int>(nombre(m_grille->DonneeL(source, LIGNELIEE)));
            if (tete > 0) source = tete;
        }
        m_grille->Donnee(id, m_grille->DonneeL(source, id));
        if (estCompte(id))
            m_grille->Donnee(designation(id), NomCompte(core::TexteOuVide(m_grille->Donnee(id))));
        m_grille->Refresh();
        return true;
    }
    if (ctrl && KeyCode == 'M' && m_face != Face::Tresorerie) {
        const LigneSimple l = ligne(n);
        const int dec = core::dossier().NbDecimalesDossier;
        // Recalculates and overwrites, whatever the cell holds, unlike the proposals made by
        // CelluleGotFocus, which leave a non-zero amount alone.
        if (id == SOLDETVA) m_grille->Donnee(SOLDETVA, vb::Variant(MontantTvaPropose(l, l.LigneLiee == 0, TauxTva(l.CompteTva), dec)));
        else if (id == SOLDEAV) m_grille->Donnee(SOLDEAV, vb::Variant(MontantHtPropose(lignes(), n, TauxTva(l.CompteTva), dec)));
        else core::ecran().Bip();
        m_grille->Refresh();
        return true;
    }
    if (ctrl && KeyCode == 'D') {
        if (id == LIBMANU) {
            QString nom;
            // Only the columns present on this face are read, and the first account that has a
            // name is kept. On the treasury face the receipt account thus comes before the expense
            // account.
            for (const QString& c : { COMPTE, CMPTREC, CMPTDEP })
                if (m_grille->GetNumCol(c, false) > 0 && nom.isEmpty())
                    nom = NomCompte(core::TexteOuVide(m_grille->Donnee(c)));
            // The name is added after the existing label, with a blank between them. The outer
            // trimming removes that blank when either part is empty.
            m_grille->Donnee(LIBMANU,
                QString(core::TexteOuVide(m_grille->Donnee(LIBMANU)).trimmed() + QLatin1Char(' ') + nom)
                    .trimmed());
            m_grille->Refresh();
        } else {
            core::ecran().Bip();
        }
        return true;
    }
    return false;
}

// The fields of the complement zone hand their events here: the keys and the search of a cell
// act on the field's column of the current line.
void FrmSaisieSimple::EvenementDansComplement(
    const QString&, int code, const vb::Variant& a, const vb::Variant& b)
{
    // The field is found through the focus, so events that arrive while another kind of control is
    // active are ignored. A loaded journal is required as well, since the searches and proposals
    // depend on it.
    auto* zone = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl());
    if (!zone || !m_grille || !m_journal) return;
    // Arguments may be null or empty, depending on the event; they then count as 0, which matches
    // none of the keys tested.
    const auto entier
        = [](const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0 : static_cast<int>(vb::CLng(v)); };
    try {
        if (code == kComplementToucheBas) {
            const int touche = entier(a), etat = entier(b);
            if (touche == forms::vbKeyF7)
                Saisie1_Fiche(zone->Text());
            else if (ctrlAltO(touche, etat))
                restitueColonnes();
            else
                toucheCellule(touche, etat, true);
        } else if (code == kComplementCaractere && entier(a) == ' ' && m_grille->Curcol() == LIBMANU) {
            // The field types the blank itself after this call.
            if (const std::optional<QString> libelle = LibelleAutomatique(zone->Text(), 3)) {
                zone->Text(*libelle);
                zone->SelStart(static_cast<int>(zone->Text().size()));
            }
        } else if (code == kComplementRecherche) {
            // Shares its search with the grid cells. The current column of the grid decides which
            // list opens, not the field itself.
            rechercheCellule(zone->Text());
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (Compl)"));
    }
}

void FrmSaisieSimple::Form_Unload(int&)
{
    // The layout is stored while the grid still exists. The grid is then destroyed before the
    // screen it points to.
    if (m_grille) m_grille->StockerParametrage(false);
    m_grille.reset();
    m_ecran.reset();
    m_journal.reset();
    // A call arriving after the unload finds m_actif false and m_grille null, the two conditions
    // that the key and search handlers test first.
    m_actif = m_modifiee = m_insertionLieeDue = m_suppression = false;
    m_popup.clear();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmSaisieSimple()
{
    // Registers the openers under the window names, so other parts of the program can open these
    // windows without knowing the class. The first argument chooses the face: 0, or no argument,
    // gives purchases and any other number gives sales.
    session::EnregistreOuvreur(QStringLiteral("FrmSaisieSimple"), [](const QVariantList& arguments) {
        FrmSaisieSimple& f = forms::Nouvelle<FrmSaisieSimple>(arguments.value(0).toInt() == 0 ? Face::Achats : Face::Ventes);
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
    // The treasury face is the same class under its own name, matching the one its constructor
    // passes to the base class. It takes no argument.
    session::EnregistreOuvreur(QStringLiteral("FrmSaisieSimpleTres"), [](const QVariantList&) {
        FrmSaisieSimple& f = forms::Nouvelle<FrmSaisieSimple>(Face::Tresorerie);
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace deferred
