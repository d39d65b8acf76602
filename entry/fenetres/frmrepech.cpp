/*
 * Lets the user split an amount over due dates in a grid, with the split itself held in m_rep and
 * the grid serving as its view. Ouvre loads m_rep and fills the grid; from then on the grid's
 * focus events copy a typed cell into m_rep, let m_rep accept or refuse it, and redraw the line
 * from the result. Grid lines count from 1 and m_rep.lignes from 0, hence the "- 1" at the calls.
 * The buttons act on m_rep first and redraw afterwards, and ferme releases the split and hides the
 * window. The form is kept and shown again while it stays loaded, so Ouvre must reset what the
 * previous opening left behind.
 */
#include "entry/fenetres/frmrepech.h"
#include "core/processus.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/formats.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "company/lienfinancier.h"
#include "entry/colonnes.h"
#include "entry/financier.h"
#include "entry/fenetres/repartitiongrille.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/numeroserreur.h"
#include "session/commandes.h"

namespace entry {

namespace {

    // These identifiers must match the column lists given to the grid in initGrille and the table
    // in DescriptionColonne.
    const QString kDate = QStringLiteral("DATE");
    const QString kMode = QStringLiteral("MODEP");
    const QString kPour = QStringLiteral("%");
    const QString kMontant = QStringLiteral("MT");
    const QString kRegle = QStringLiteral("MTRGL");
    const QString kLibelle = QStringLiteral("LIBMANU");
    const QString kId = QStringLiteral("ID");
    const QString kLigne = QStringLiteral("LIGNE");
    constexpr long kStyleGrille = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::Complement | grid::style::ColonnesFixes | grid::style::ForcerSortie;
    constexpr long kCouleurInverse = 65535;
    // Indexes into two different control arrays: 7 and 8 belong to Saisie, 4 and 5 to Texte.
    constexpr int kChampTotal = 7;
    constexpr int kChampReste = 8;
    constexpr int kPourcentage = 4;
    constexpr int kComplementPourcentage = 5;
    const QString kModes = QStringLiteral("&Chèque;Carte &Bancaire;&Espèces;&Prélèvement;&Virement;&L.C.R.;L.C.&R. "
                                          "papier;&Traite");

    struct Bouton
    {
        int index;
        const char* legende;
        const char* bulle;
    };
    // The order matters: Construit places a button by its rank here and expects the four left-hand
    // ones first, then the three of the right-hand panel.
    const Bouton kBoutons[] = {
        { FrmRepEch::BoutonValider, "&Valider;F2", "" },
        { FrmRepEch::BoutonQuitter, "&Quitter;Ech", "" },
        { FrmRepEch::BoutonSolder, "S&older;F3", "" },
        { FrmRepEch::BoutonCompl, "&Compl.;F6", "" },
        { FrmRepEch::BoutonInserer, "&Insérer;F9", "Insérer ligne (Ctrl Ins)" },
        { FrmRepEch::BoutonSupprimer, "&Suppr.;F10", "Supprimer ligne (Ctrl Suppr)" },
        { FrmRepEch::BoutonEuro, "Euro;F8", "Affichage Euro/francs" },
    };

} // namespace

FrmRepEch::FrmRepEch()
    : Form(QStringLiteral("FrmRepEch"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

FrmRepEch::~FrmRepEch()
{
    // The grid holds a plain pointer to the screen adapter, so the link is cut before the members
    // are destroyed.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmRepEch::Construit()
{
    Caption(QStringLiteral("Répartition échéancier"));
    KeyPreview(true);
    Move(0, 0, 7920, 4200);
    Picture1.Move(120, 120, 7200, 2000);
    VScroll1.Move(7320, 120, 240, 2000);
    // The i-th entry goes with the i-th value of hauts and gauches: the third, label 6, lands at
    // left 3840, top 2220. The first two are captions 1600 wide, the others 600. The two
    // percentages start empty and are filled by afficheTotaux.
    const QList<QPair<int, QString>> textes { { 1, QStringLiteral("Total répartition :") },
        { 2, QStringLiteral("Reste à répartir :") }, { 6, QStringLiteral("Soit:") }, { 9, QStringLiteral("Soit:") },
        { kPourcentage, QString() }, { kComplementPourcentage, QString() } };
    const int hauts[] = { 2220, 2580, 2220, 2580, 2220, 2580 };
    const int gauches[] = { 120, 120, 3840, 3840, 4440, 4440 };
    for (int i = 0; i < textes.size(); ++i) {
        qorctl::StdLabel& t = Texte.cree(textes[i].first);
        t.Caption(textes[i].second);
        t.Move(gauches[i], hauts[i], i < 2 ? 1600 : 600, 300);
    }
    for (int index : { kChampTotal, kChampReste }) {
        qorctl::StdSais& s = Saisie.cree(index);
        s.Move(1800, index == kChampTotal ? 2200 : 2560, 1800, 330);
        s.Enabled(false);
        // Amounts: the totals follow the converter with the grid's.
        s.TypeChamp(1);
        s.Tag(QStringLiteral("MS"));
    }
    // The window's buttons on the left; those of the lines and the converter on a panel kept against
    // the right edge.
    Panelbouton.Move(0, 3000, 4240, 600);
    PanelBtImage.Move(4260, 3000, 3540, 600);
    int rang = 0;
    for (const auto& b : kBoutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        if (*b.bulle) bouton.ToolTipText(QString::fromUtf8(b.bulle));
        const bool aDroite = b.index == BoutonInserer || b.index == BoutonSupprimer || b.index == BoutonEuro;
        bouton.Container(aDroite ? PanelBtImage : Panelbouton);
        // The right-hand panel starts again from its own left edge: "&Insérer" has rank 4, so
        // place 0 and left 60; "Euro" has rank 6, so place 2 and left 2140, where its width of
        // 1300 ends at 3440, inside the panel's 3540.
        const int place = aDroite ? rang - 4 : rang;
        bouton.Move(60 + place * 1040, 60, b.index == BoutonEuro ? 1300 : 1000, 420);
        ++rang;
    }
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift, false); };
    // The search key of the shared cell editor opens the calendar in the date column and does
    // nothing in the others.
    Saisie1.Recherche = [this](int) {
        if (m_grille && m_grille->Curcol() == kDate) session::PopupCalendrier(Name(), Saisie1.Name());
    };
}

void FrmRepEch::Form_Load()
{
    try {
        // Kept before Ouvre adds a provenance to the caption, so that each opening can start again
        // from the bare title.
        m_legende = Caption();
        HelpContextID(327);
        // Shown, never typed: zeros and a negative rest (a split over 100 %) show too.
        for (int index : { kChampTotal, kChampReste })
            Saisie(index).Format(FormatMontantsSignes());
        try {
            initGrille();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the grid's layouts go and it starts again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            core::RazVue(QStringLiteral("ECHREP"));
            // A failure of this second attempt goes to the outer handler, which unloads the form
            // if GereErreur returns true.
            initGrille();
        }
        PanelBtImage.Left(ScaleWidth() - PanelBtImage.Width());
        // Set last: until then Form_QueryUnload lets a close through without going by the Quitter
        // button, which needs a working grid and split.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Répartition échéance (FL)"))) forms::Unload(*this);
    }
}

void FrmRepEch::Form_Activate()
{
    core::ModeFleches(-1);
    core::AfficheStatut(QString());
}

void FrmRepEch::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmRepEch::Form_Resize()
{
    // Ouvre sets m_redimensionnable once the lines are in the grid; resizes that come earlier, or
    // while minimized, are ignored.
    if (!m_redimensionnable || !m_grille || WindowState() == forms::vbMinimized) return;
    m_grille->Resize();
    PanelBtImage.Left(ScaleWidth() - PanelBtImage.Width());
}

void FrmRepEch::initGrille()
{
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    // The number after "@" repeats the column's width in DescriptionColonne; change both together.
    m_grille->ListeColOrigine(QStringLiteral("DATE@90//MODEP@100//%@45//MT@100//"));
    m_grille->ListeComplOrigine(QStringLiteral("MTRGL//LIBMANU//"));
    // ID and LIGNE carry the split's own numbers along with the line. They have width 0 and
    // litCellule does not read them back.
    m_grille->ListeColNonGereOrigine(QStringLiteral("ID//LIGNE//"));
    // The same limit stops the Insérer button, so the grid and m_rep.lignes share one maximum.
    m_grille->Maxligne(MaxEcheances);
    // The layout's key ends with NumPoste, which keeps layouts with different values of it apart.
    m_grille->TypeParametrage(QStringLiteral("ECHREP") + core::programme().NumPoste);
    m_grille->CouleurInverse(kCouleurInverse);
    m_grille->Style(kStyleGrille);
    m_grille->FinParam(true);
    m_grille->MajEcran(-1);
    grid::relieControles(*m_grille, *m_ecran);
}

bool FrmRepEch::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // Answers the grid's request for one column by looking its identifier up in this table; an
    // unknown identifier returns false and leaves c untouched. The table is built at each call
    // because the amount format depends on the current entry options.
    struct Def
    {
        QString id;
        const char* titreLong;
        const char* titreCourt;
        int largeur, type;
        QString format;
        int style;
    };
    const QString montant = FormatMontantSaisie(OptionsSaisie()) + QStringLiteral(";B");
    const Def defs[] = {
        { kDate, "Date Echéance", "Date", 90, grid::types::Date, QStringLiteral("JMA;R;F"), grid::stylecol::Saisissable },
        { kMode, "Mode Paiement", "Mode", 100, grid::types::Choix, kModes + QStringLiteral(";#F"), grid::stylecol::Saisissable },
        { kPour, "Pourcentage", "%", 45, grid::types::Nombre, QStringLiteral("3.2;>0;<100;B"), grid::stylecol::Saisissable },
        { kMontant, "Montant", "Mt", 100, grid::types::Nombre, montant, grid::stylecol::Saisissable },
        { kRegle, "Montant Réglé", "Réglé", 80, grid::types::Nombre, montant, grid::stylecol::Popup },
        { kLibelle, "Libellé", "Lib.", 100, grid::types::Texte, QStringLiteral("60"), grid::stylecol::Saisissable },
        { kId, "Numero", "N°", 0, grid::types::Nombre, QStringLiteral("8"), grid::stylecol::Popup },
        { kLigne, "Numero", "N°", 0, grid::types::Nombre, QStringLiteral("8"), grid::stylecol::Popup },
    };
    for (int i = 0; i < int(std::size(defs)); ++i) {
        const Def& d = defs[i];
        if (d.id != identifiant) continue;
        // The number is the position in the table, from 1: MT is the fourth row and gets 4. Moving
        // a row renumbers the columns.
        c.Numero = i + 1;
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.Largeur = d.largeur;
        c.TypeSaisie(d.type);
        c.Format = d.format;
        c.Style = d.style;
        // The two amount columns alone are marked as monetary and get a separate display format;
        // the percentage and the hidden numbers are not money.
        if (d.id == kMontant || d.id == kRegle) {
            c.FormatAff = FormatAffMontants();
            c.Monetaire = true;
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- opening

bool FrmRepEch::Ouvre(forms::Form* parent, long numero, int mode, const QString& reference)
{
    // Without the financial link nothing can be split. The user is told so in Demande mode; in the
    // other modes the opening gives up silently.
    if (!moduleFinancier().Lie()) {
        if (mode == RepartitionEcheances::Demande) company::ErreurLienFinancier(true);
        return false;
    }
    // Loading comes first because Form_Load creates the grid and records the title used just
    // below.
    if (!Loaded()) forms::Load(*this);
    Caption(m_legende);
    convertisseurAZero();
    // A refusal by Charge leaves before the window is shown, and Affiche then does not wait for it
    // to close.
    if (!m_rep.Charge(numero, mode, reference)) return false;
    if (!m_rep.provenance.libelle.isEmpty())
        Caption(m_legende + QStringLiteral(" (Provenance : ") + m_rep.provenance.libelle + u')');
    core::MenuConvertisseurFenetre(*this, m_etatConvertisseur, vb::CStr(m_rep.entete.Devise));
    // When origine is set the split is for viewing: the grid takes no entry and the four buttons
    // that change lines or validate are disabled, while Quitter, Compl. and Euro stay available.
    m_grille->Saisie(m_rep.origine ? 0 : -1);
    for (int b : { BoutonValider, BoutonSolder, BoutonSupprimer, BoutonInserer })
        Bouton(b).Enabled(!m_rep.origine);
    // The format given by DescriptionColonne is replaced for a negative amount, whose shares are
    // negative too.
    if (m_rep.montant < 0) m_grille->GetCol(kMontant)->Format = FormatMontantsSignes() + QStringLiteral(";<0");
    afficheLignes();
    // Set before the window is shown, so that a resize caused by showing it already reaches the
    // grid.
    m_redimensionnable = true;
    core::OuvreFenetre(parent, *this);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    afficheTotaux();
    return true;
}

void FrmRepEch::Affiche(forms::Form* parent, long numero, int mode, const QString& reference)
{
    try {
        // Ouvre returns as soon as the window is displayed; this call adds the wait until it is
        // closed. An exception in either goes to erreur, which closes the window.
        if (Ouvre(parent, numero, mode, reference)) core::AttendFermetureForm(Name());
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (Affiche)"));
    }
}

void FrmRepEch::afficheLignes()
{
    // Rebuilds the whole grid from m_rep. Needed whenever a line disappears, since the lines below
    // it change number and redrawing a single one would leave the rest out of step.
    m_grille->EffaceDonnee();
    for (int i = 1; i <= m_rep.lignes.size(); ++i)
        afficheLigne(i);
    m_grille->CurMaxLigne(static_cast<int>(m_rep.lignes.size()));
    m_grille->Refresh(false);
}

void FrmRepEch::afficheLigne(int ligne)
{
    if (ligne < 1 || ligne > m_rep.lignes.size()) {
        for (const QString& id : { kDate, kMode, kPour, kMontant, kRegle, kLibelle, kId, kLigne })
            m_grille->DonneeL(ligne, id, QString());
        return;
    }
    const LigneEcheance& l = m_rep.lignes.at(ligne - 1);
    m_grille->DonneeL(ligne, kDate, l.date);
    m_grille->DonneeL(ligne, kMode, l.modeP);
    m_grille->DonneeL(ligne, kPour, l.pourcent);
    m_grille->DonneeL(ligne, kMontant, l.montant);
    m_grille->DonneeL(ligne, kRegle, l.regle);
    m_grille->DonneeL(ligne, kLibelle, l.libelle);
    m_grille->DonneeL(ligne, kId, static_cast<double>(l.id));
    m_grille->DonneeL(ligne, kLigne, static_cast<double>(l.ligne));
    m_grille->AffLigne(ligne);
}

void FrmRepEch::afficheTotaux()
{
    const double pct = m_rep.Pourcentage();
    Texte(kPourcentage).Caption(vb::Format(vb::Variant(pct), QStringLiteral("#,##0.00")));
    // The two captions add up to 100: 60 shows with 40, and a split of 120 shows with -20.
    Texte(kComplementPourcentage).Caption(vb::Format(vb::Variant(100 - pct), QStringLiteral("#,##0.00")));
    // As numbers: the fields show them in the converter's currency.
    Saisie(kChampTotal).ValeurNum(m_rep.Total());
    Saisie(kChampReste).ValeurNum(m_rep.Reste());
}

// ---------------------------------------------------------------- cells and lines

void FrmRepEch::CelluleGotFocus(const QString&)
{
    const QString c = m_grille->Curcol();
    const int ligne = m_grille->CurLig();
    if (c == kPour) {
        core::AfficheStatut(QString());
        // The cursor may stand on a grid line that m_rep does not have yet; the size test comes
        // first so that at() stays in range.
        const bool avecDate = ligne <= m_rep.lignes.size() && !m_rep.lignes.at(ligne - 1).date.isEmpty();
        // Entering the percentage of a dated line still at 0 calls the same Solde as the Solder
        // button, and the line is redrawn if it returns true.
        if (avecDate && m_rep.lignes.at(ligne - 1).pourcent == 0 && m_rep.Solde(ligne - 1)) afficheLigne(ligne);
    } else if (c == kMontant) {
        core::AfficheStatut(QString());
    }
    // Records the value on entry, after any change made by Solde above, for CelluleLostFocus to
    // pass on as the previous one. When m_copiee is set the flag is used up and the earlier value
    // is kept, for this one entry.
    if (m_copiee) m_copiee = false;
    else m_ancienne = m_grille->Donnee(c);
}

// The cell's value into the split's line (lines are added as the cursor reaches them).
void FrmRepEch::litCellule(int ligne, const QString& c)
{
    while (m_rep.lignes.size() < ligne)
        m_rep.lignes << LigneEcheance();
    // The reference is taken after the loop, because appending can move the list's elements.
    LigneEcheance& l = m_rep.lignes[ligne - 1];
    const vb::Variant v = m_grille->DonneeL(ligne, c);
    // An empty or null cell becomes an empty string, which the rest of this class reads as "no
    // date"; formatting it would not give that.
    if (c == kDate) l.date = v.isNull() || v.isEmpty() ? QString() : vb::Format(v, QStringLiteral("dd/mm/yy"));
    else if (c == kMode)
        l.modeP = core::TexteOuVide(v);
    else if (c == kPour) l.pourcent = core::ValNum(v);
    else if (c == kMontant) l.montant = core::ValNum(v);
    else if (c == kLibelle)
        l.libelle = core::TexteOuVide(v);
}

int FrmRepEch::CelluleLostFocus(const QString&)
{
    try {
        forms::Control* vers = forms::Screen::ActiveControl();
        const QString c = m_grille->Curcol();
        // Going to Quitter drops the typed value unread and unchecked. Going to Solder does the
        // same, except from the mode and date columns, whose values are still checked and stored
        // first.
        if (vers == &Bouton(BoutonQuitter) || (vers == &Bouton(BoutonSolder) && c != kMode && c != kDate)) return -1;
        // Checked before litCellule, so an invalid entry does not reach m_rep; returning 0 refuses
        // the exit.
        if (!Saisie1.ValideSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), QStringLiteral("Erreur saisie"), QString());
            return 0;
        }
        const int ligne = m_grille->CurLig();
        // m_rep receives the new value before the Change method is called, which is why those
        // methods are handed the old one. The redraw at the end then shows what m_rep holds,
        // whether the change was accepted or refused.
        litCellule(ligne, c);
        const int i = ligne - 1;
        bool accepte = true;
        if (c == kMode) {
            accepte = m_rep.ChangeMode(i, core::TexteOuVide(m_ancienne));
        } else if (c == kDate) {
            // Put in the same form as litCellule gives the new date, so that the two strings can
            // be compared.
            const QString ancienne = m_ancienne.isNull() || m_ancienne.isEmpty() ? QString()
                                                                                  : vb::Format(m_ancienne, QStringLiteral("dd/mm/yy"));
            bool supprimee = false;
            accepte = m_rep.ChangeDate(i, ancienne, &supprimee);
            // The date change removed the line, so "ligne" now designates another one or none.
            // Everything is redrawn and the exit allowed without looking at accepte.
            if (supprimee) {
                afficheLignes();
                afficheTotaux();
                return -1;
            }
        } else if (c == kPour) {
            accepte = m_rep.ChangePourcent(i, core::ValNum(m_ancienne));
            afficheTotaux();
        } else if (c == kMontant) {
            accepte = m_rep.ChangeMontant(i, core::ValNum(m_ancienne));
            afficheTotaux();
        } else {
            // No result is taken here, so accepte stays true and a change of label does not hold
            // the cursor.
            m_rep.ChangeLibelle(i, core::TexteOuVide(m_ancienne));
        }
        afficheLigne(ligne);
        return accepte ? -1 : 0;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

void FrmRepEch::verrouille(bool verrou)
{
    // The style belongs to the column and therefore to every line of the grid, not just the
    // current one. MTRGL is left out because it is already of the Popup style and must not become
    // editable on unlocking.
    for (const QString& id : { kDate, kMode, kPour, kMontant, kLibelle })
        if (auto c = m_grille->GetCol(id)) c->Style = verrou ? grid::stylecol::Popup : grid::stylecol::Saisissable;
}

void FrmRepEch::LigneGotFocus(const QString&)
{
    // Unlocks first, since the previous line may have left the columns locked; they are locked
    // again if EntreLigne returns a reason for refusing this line.
    verrouille(false);
    const QString refus = m_rep.EntreLigne(m_grille->CurLig() - 1);
    if (refus.isEmpty()) return;
    core::AfficheStatutAlerte(refus);
    verrouille(true);
}

bool FrmRepEch::LigneLostFocus(const QString&)
{
    try {
        // Cleared before any exit, so that a request left by an earlier line cannot trigger a
        // validation in ForcerSortie.
        m_validationAuto = false;
        forms::Control* vers = forms::Screen::ActiveControl();
        // These exits skip QuitteLigne: an incomplete line must not prevent the user from
        // quitting, deleting it or settling it.
        if (vers == &Bouton(BoutonQuitter) || vers == &Bouton(BoutonSupprimer) || vers == &Bouton(BoutonSolder)
            || m_grille->Cause() == 2)
            return true;
        const int i = m_grille->CurLig() - 1;
        if (!m_rep.QuitteLigne(i)) return false;
        afficheLigne(i + 1);
        // The validation is just noted here, while the grid is still leaving the line;
        // ForcerSortie carries it out. ValidationAutomatique is consulted only when the cause is
        // -1.
        m_validationAuto = m_grille->Cause() == -1 && m_rep.ValidationAutomatique(i);
        return true;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (LigneLf)"));
        return false;
    }
}

void FrmRepEch::ForcerSortie(const QString&)
{
    if (!m_validationAuto) return;
    // Cleared before the click, which may close the window or bring focus events back here.
    m_validationAuto = false;
    Bouton_Click(BoutonValider);
}

void FrmRepEch::retourentete2(const QString&) { }

// ---------------------------------------------------------------- buttons and keys

void FrmRepEch::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonValider:
            // The window closes only if m_rep accepts the split; otherwise it stays open with its
            // totals brought up to date.
            if (m_rep.Valide()) ferme();
            afficheTotaux();
            break;
        case BoutonQuitter:
            // Quitte can return false, in which case the window stays open with the split intact.
            if (m_rep.Quitte()) ferme();
            break;
        case BoutonSolder: {
            const int ligne = m_grille->CurLig();
            if (m_rep.Solde(ligne - 1)) afficheLigne(ligne);
            break;
        }
        case BoutonInserer: {
            if (m_rep.lignes.size() >= MaxEcheances) break;
            const int avant = m_grille->CurMaxLigne();
            m_grille->Insere();
            // The split's lines follow the grid's: the due dates below the new line move down with it.
            const int i = m_grille->CurLig() - 1;
            if (m_grille->CurMaxLigne() == avant + 1 && i <= m_rep.lignes.size()) m_rep.lignes.insert(i, LigneEcheance());
            break;
        }
        case BoutonSupprimer: {
            const int ligne = m_grille->CurLig();
            // The lines below move up, hence the full redraw.
            if (m_rep.Supprime(ligne - 1)) afficheLignes();
            afficheTotaux();
            break;
        }
        case BoutonCompl:
            m_grille->ActiveComplement();
            break;
        case BoutonEuro:
            convertisseur();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void FrmRepEch::convertisseurAZero()
{
    // Nothing to undo when neither the window's state nor the grid's rate is set. Otherwise the
    // fields and the grid are reset together, or the totals and the cells would be shown in
    // different currencies.
    if (m_etatConvertisseur == 0 && (!m_grille || m_grille->Cours() == 0)) return;
    m_etatConvertisseur = 0;
    for (int index : { kChampTotal, kChampReste }) {
        Saisie(index).Taux(0);
        Saisie(index).TauxInverse(false);
    }
    if (m_grille) {
        m_grille->TauxInverse(0);
        m_grille->Cours(0);
    }
}

void FrmRepEch::convertisseur()
{
    // The state returned is kept and handed back at the next press, so the shared function knows
    // where the converter stands.
    m_etatConvertisseur
        = ConvertisseurGrilleRepartition(*this, *m_grille, Saisie1, m_etatConvertisseur, vb::CStr(m_rep.entete.Devise));
}

void FrmRepEch::touchesEditeur(int& KeyCode, int Shift, bool complement)
{
    // F7 and F11 without Shift are refused here: the key is zeroed and a beep sounds. Other keys
    // go to the shared grid routine, with complement telling whether they come from the cell
    // editor or the complement's zones.
    if (Shift == 0 && (KeyCode == forms::vbKeyF7 || KeyCode == forms::vbKeyF11)) {
        KeyCode = 0;
        core::ecran().Bip();
        return;
    }
    TouchesGrilleRepartition(*this, *m_grille, KeyCode, Shift, m_copiee, complement);
}

void FrmRepEch::EvenementDansComplement(const QString&, int code, const vb::Variant& a, const vb::Variant& b)
{
    // Kind 4: a key down in one of the complement's zones.
    if (code != 4) return;
    try {
        int touche = vb::CInt(a);
        touchesEditeur(touche, vb::CInt(b), true);
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (FKD)"));
    }
}

void FrmRepEch::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) ferme();
    }
}

void FrmRepEch::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A close that does not come from the code is "&Quitter;Ech".
    if (UnloadMode == forms::vbFormCode || !m_charge) return;
    // The unloading itself is always refused at this point; if Quitte agrees, ferme closes the
    // window instead.
    Cancel = 1;
    Bouton_Click(BoutonQuitter);
}

void FrmRepEch::Form_Unload(int&)
{
    m_charge = false;
    try {
        // A failure to store the layout is swallowed so that it cannot stop the unloading. It is
        // stored before the grid loses its screen below.
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmRepEch::ferme()
{
    // The split is released on every way out, including after an error. The window is then taken
    // out of the chain if it is there, and hidden in both cases.
    m_rep.Libere();
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
    Hide();
}

void FrmRepEch::erreur(const QString& suffixe)
{
    // Uses the bare title, without the provenance that Caption may carry. The grid is told of the
    // error before the window is closed.
    core::GereErreur(m_legende + suffixe);
    if (m_grille) m_grille->ErrScroll(-1);
    ferme();
}

namespace {
    // The window the opener shows again while it is loaded.
    struct FenetreRepartition
    {
        FrmRepEch* fenetre = nullptr;
    };
} // namespace

void enregistreFrmRepEch()
{
    session::EnregistreOuvreur(QStringLiteral("FrmRepEch"), [](const QVariantList& a) {
        // A reference, so that a window created on the next line is stored in the process's state
        // and found again by the next call.
        FrmRepEch*& fenetre = core::processus().etat<FenetreRepartition>().fenetre;
        if (!fenetre || !fenetre->Loaded()) fenetre = &forms::Nouvelle<FrmRepEch>();
        // Arguments 1 to 3 are the number, the mode and the reference; argument 0 is not read.
        // Affiche waits, so the opener returns once the window is closed.
        fenetre->Affiche(forms::Screen::ActiveForm(), a.value(1).toInt(), a.value(2).toInt(), a.value(3).toString());
    });
}

} // namespace entry
