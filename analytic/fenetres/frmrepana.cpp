/*
 * Edits how one accounting entry is split between analytic posts, in a grid of post, percentage
 * and amount. Affiche prepares the distribution, loads the window, fills the grid and waits until
 * it is closed. The Repartition object in m_rep holds the real values: each cell left is applied
 * to it, then the line and totals are shown again from it. Validation checks the distribution
 * before writing it, and closing only hides the window, so that Affiche resumes and cleans up. The
 * end of the code registers the openers of the analytic windows.
 */
#include "analytic/fenetres/frmrepana.h"

#include "analytic/fenetres/frmeditana.h"

#include "accounts/affichage.h"
#include "accounts/pieces.h"
#include "analytic/fenetres/frmbudget.h"
#include "analytic/fenetres/frmeditbudg.h"
#include "analytic/fenetres/frmficheana.h"
#include "analytic/fenetres/frmrepanapiece.h"
#include "analytic/fenetres/frmsaisieana.h"
#include "analytic/fenetres/frmsupprana.h"
#include "analytic/fenetres/grilleana.h"
#include "analytic/postes.h"
#include "company/clespreferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/fenetres/repartitiongrille.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/numeroserreur.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace analytic {

namespace {

    // These identifiers tie together the column lists given to the grid, the descriptions in
    // DescriptionColonne and the cells filled by afficheLigne; a changed one must match in all
    // three.
    const QString kMontant = QStringLiteral("MT");
    const QString kLig = QStringLiteral("LIG");
    const QString kValidation = QStringLiteral("Validation");
    constexpr long kStyleGrilleRepartition = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::PopupColonnes | grid::style::ForcerSortie | grid::style::PremiereColonneFixe;
    // 7 and 8 are indices in the Saisie array, while the two percentage constants below are
    // indices in Texte.
    constexpr int kChampTotal = 7;
    constexpr int kChampReste = 8;
    constexpr int kPourcentage = 4;
    constexpr int kComplementPourcentage = 5;

    // The order here is the order from left to right on the panel; the index in each row is what
    // Bouton_Click receives.
    const DescriptionBouton kBoutonsRepartition[] = {
        { FrmRepAna::BoutonValider, "&Valider;F2", "Quitter en validant la répartition" },
        { FrmRepAna::BoutonQuitter, "&Quitter;Ech", "Quitter sans tenir compte des modifications" },
        { FrmRepAna::BoutonSolder, "S&older;F3", "Solder la répartition" },
        { FrmRepAna::BoutonInserer, "&Insérer;F9", "Insérer ligne (Ctrl Ins)" },
        { FrmRepAna::BoutonSupprimer, "&Suppr.;F10", "Supprimer ligne (Ctrl Suppr)" },
        { FrmRepAna::BoutonEuro, "Euro;F8", "Affichage Euro/franc" },
    };

} // namespace

FrmRepAna::FrmRepAna()
    : Form(QStringLiteral("FrmRepAna"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

FrmRepAna::~FrmRepAna()
{
    // The grid lets go of its screen before the members are destroyed, so it does not keep a
    // pointer to an object that is going away.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmRepAna::Construit()
{
    Caption(TitreRepartition);
    KeyPreview(true);
    Move(0, 0, 6000, 3900);
    Picture1.Move(120, 120, 5460, 1560);
    VScroll1.Move(5580, 120, 240, 1560);
    const QList<QPair<int, QString>> textes { { 1, QStringLiteral("Total répartition :") },
        { 2, QStringLiteral("Reste à répartir :") }, { 6, QStringLiteral("Soit") }, { 9, QStringLiteral("Soit") },
        { kPourcentage, QString() }, { kComplementPourcentage, QString() }, { 10, QStringLiteral("%") },
        { 11, QStringLiteral("%") } };
    // Both arrays run parallel to textes and need one entry per label. For i = 4, label
    // kPourcentage goes to 3960, 1800 with a width of 800, since only the first four labels have
    // widths of their own.
    const int hauts[] = { 1800, 2160, 1800, 2160, 1800, 2160, 1800, 2160 };
    const int gauches[] = { 120, 120, 3480, 3480, 3960, 3960, 4800, 4800 };
    for (int i = 0; i < textes.size(); ++i) {
        qorctl::StdLabel& t = Texte.cree(textes[i].first);
        t.Caption(textes[i].second);
        t.Move(gauches[i], hauts[i], i < 2 ? 1560 : (i < 4 ? 460 : 800), 300);
    }
    for (int index : { kChampTotal, kChampReste }) {
        qorctl::StdSais& s = Saisie.cree(index);
        s.Move(1740, index == kChampTotal ? 1780 : 2140, 1600, 330);
        s.Enabled(false);
        s.TypeChamp(1);
        s.Tag(QStringLiteral("MS"));
    }
    Panelbouton.Move(0, 2640, 6000, 600);
    int rang = 0;
    for (const auto& b : kBoutonsRepartition) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Container(Panelbouton);
        // Buttons are 900 wide and 940 apart: the third one, rang 2, starts at 60 + 2 * 940 =
        // 1940.
        bouton.Move(60 + rang * 940, 60, 900, 420);
        ++rang;
    }
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
    Saisie1.Recherche = [this](int) {
        // The grid is created in Form_Load, later than this handler, hence the test. A search
        // means something only in the post column.
        if (m_grille && m_grille->Curcol() == ColonnePoste) ouvrePostes(false);
    };
}

void FrmRepAna::Form_Load()
{
    try {
        for (int index : { kChampTotal, kChampReste })
            Saisie(index).Format(entry::FormatMontantsSignes());
        try {
            initGrille();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the grid's layouts go and it starts again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            core::RazVue(QStringLiteral("ANAREP"));
            initGrille();
        }
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(TitreRepartition + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmRepAna::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmRepAna::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmRepAna::Form_Resize()
{
    // Affiche sets m_redimensionnable once the lines are in place, so the size changes that come
    // earlier are ignored. A minimised window is ignored too.
    if (!m_redimensionnable || !m_grille || WindowState() == forms::vbMinimized) return;
    m_grille->Resize();
}

void FrmRepAna::initGrille()
{
    // Form_Load may call this twice. The old grid is detached first, because the next assignment
    // destroys the screen it was using.
    if (m_grille) m_grille->ecran(nullptr);
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->MajEcran(0);
    m_grille->Form(this);
    // Four columns are listed for display. LIG goes into the separate non-managed list: it carries
    // the number of the stored row.
    m_grille->ListeColOrigine(QStringLiteral("POSTE@90//DESP@150//%@50//MT@100//"));
    m_grille->ListeComplOrigine(QString());
    m_grille->ListeColNonGereOrigine(QStringLiteral("LIG//"));
    m_grille->Maxligne(MaxLignesRepartition);
    // The workstation number is part of the layout's name, so each workstation has its own.
    m_grille->TypeParametrage(QStringLiteral("ANAREP") + core::programme().NumPoste);
    m_grille->CouleurInverse(CouleurInverseRepartition);
    m_grille->Style(kStyleGrilleRepartition);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
}

// Returns false for an identifier missing from the table. The amount formats are fetched at each
// call and not stored.
bool FrmRepAna::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    const DefColonne defs[] = {
        { ColonnePoste, "Poste", "P.", 90, grid::types::Texte, QString(), QStringLiteral("A8@CODE Car=M RCH"),
            grid::stylecol::Saisissable },
        { ColonneDesignation, "Désignation poste", "Dés. P.", 150, grid::types::Texte, QStringLiteral("30"),
            QString(), grid::stylecol::Popup },
        // 100 % is accepted: the window itself writes it on a line that takes the whole amount.
        { ColonnePour, "Pourcentage", "%", 45, grid::types::Nombre, QStringLiteral("3.2;>0;<=100;B"),
            QString(), grid::stylecol::Saisissable },
        { kMontant, "Montant", "Mt", 100, grid::types::Nombre, entry::FormatMontants() + QStringLiteral(";B"),
            QString(), grid::stylecol::Saisissable },
        { kLig, "Ligne", "Lig", 0, grid::types::Nombre, QString(), QString(), grid::stylecol::Popup },
    };
    if (!DecritColonne(defs, c, identifiant)) return false;
    // What the table rows do not carry is added afterwards, for the column being asked about.
    if (identifiant == ColonneDesignation) c.Champ = ColonneDesignation;
    if (identifiant == kLig) c.Localisation = 4;
    if (identifiant == kMontant) {
        c.FormatAff = entry::FormatAffMontants();
        c.Monetaire = true;
    }
    return true;
}

// ---------------------------------------------------------------- opening

void FrmRepAna::Affiche(forms::Form* parent, long numero, int mode,
    const std::optional<QList<session::PosteRepartition>>& cleModele)
{
    // True when the window was not loaded on entry. This call is then the one that has to unload
    // it, on the early return as well as at the end.
    const bool chargee = !Loaded();
    try {
        Ouverture o = PrepareRepartition(numero, mode, cleModele);
        // The preparation can settle the matter without any window, in which case nothing is
        // displayed.
        if (o.suite != Ouverture::Fenetre) {
            if (chargee && Loaded()) forms::Unload(*this);
            return;
        }
        // Loading must come before the lines below, because Form_Load is what creates m_grille.
        if (!Loaded()) forms::Load(*this);
        m_ligne = o.ligne;
        m_rep = o.repartition;
        m_validationAuto = false;
        m_copiee = false;
        m_ancienne = vb::Variant();
        Caption(QStringLiteral("Répartition Analytique"));
        QString format = entry::FormatMontants() + QStringLiteral(";B");
        // The sign of the amount to distribute decides the format: a negative one adds the "<0"
        // condition to the amount column for this opening.
        if (m_rep->montantARepartir() < 0) format += QStringLiteral(";<0");
        if (auto c = m_grille->GetCol(kMontant)) c->Format = format;
        afficheLignes();
        m_redimensionnable = true;
        core::OuvreFenetre(parent, *this);
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        afficheTotaux();
        m_grille->CurLig(1);
        // An automatic distribution that did not pass its check: the user sees why.
        if (o.controle.issue == Repartition::Controle::Question) {
            // Answer 1 is the first button, "Oui". The window closes only if the write succeeds;
            // otherwise it stays open for correction.
            if (core::MsgBoite(o.controle.message, kValidation, QStringLiteral("&Oui;+-&Non")) == 1 && ecrit()) ferme();
        } else if (o.controle.issue == Repartition::Controle::Refuse && !o.controle.message.isEmpty()) {
            core::MsgBoite(o.controle.message, kValidation);
        }
        // Waits here until the window is closed. If the question above has already led to ferme,
        // the window is hidden and there is nothing to wait for.
        if (Loaded() && Visible()) core::AttendFermetureForm(Name());
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (Affiche)"));
    }
    // From here on the handlers that test m_rep do nothing, so the unload that follows cannot
    // start another validation.
    m_rep.reset();
    if (chargee && Loaded()) forms::Unload(*this);
}

void FrmRepAna::afficheLignes()
{
    // Everything is wiped and written again, so a line removed from the distribution leaves no
    // trace. Without a distribution the grid ends up empty.
    m_grille->EffaceDonnee();
    const int n = m_rep ? static_cast<int>(m_rep->lignes().size()) : 0;
    for (int i = 1; i <= n; ++i)
        afficheLigne(i);
    m_grille->CurMaxLigne(n);
    m_grille->Refresh(false);
}

void FrmRepAna::afficheLigne(int ligne)
{
    if (!m_rep || ligne < 1 || ligne > m_rep->lignes().size()) {
        for (const QString& id : { ColonnePoste, ColonneDesignation, ColonnePour, kMontant, kLig })
            m_grille->DonneeL(ligne, id, QString());
        return;
    }
    const LigneRepartition& l = m_rep->lignes().at(ligne - 1);
    m_grille->DonneeL(ligne, ColonnePoste, l.Poste);
    // The designation is looked up from the post's code each time; it is not part of the
    // distribution line.
    m_grille->DonneeL(ligne, ColonneDesignation,
        l.Poste.isEmpty() ? QString() : session::LibelleListe(ListePostes, l.Poste));
    m_grille->DonneeL(ligne, ColonnePour, l.Pourcent);
    m_grille->DonneeL(ligne, kMontant, l.Montant);
    m_grille->DonneeL(ligne, kLig, static_cast<double>(l.Lig));
    m_grille->AffLigne(ligne);
}

void FrmRepAna::afficheTotaux()
{
    // The second percentage is what is missing to reach 100: with 62.5 distributed, the labels
    // receive 62.5 and 37.5.
    if (!m_rep) return;
    const double pct = m_rep->pourcentReparti();
    Texte(kPourcentage).Caption(vb::Format(vb::Variant(pct), QStringLiteral("#,##0.00")));
    Texte(kComplementPourcentage).Caption(vb::Format(vb::Variant(100 - pct), QStringLiteral("#,##0.00")));
    Saisie(kChampTotal).ValeurNum(m_rep->montantReparti());
    Saisie(kChampReste).ValeurNum(m_rep->reste());
}

// ---------------------------------------------------------------- cells and lines

void FrmRepAna::CelluleGotFocus(const QString&)
{
    try {
        const QString c = m_grille->Curcol();
        // Index in the distribution, one less than the grid line. It may lie past the end when the
        // cursor is on a free line.
        const int i = m_grille->CurLig() - 1;
        if (c == ColonnePoste) {
            core::AfficheStatut(QStringLiteral("F4:Recherche; F7:Accès Fiche"));
        } else {
            core::AfficheStatut(QString());
            // Entering the percentage of a line that has a post but still stands at 0 settles that
            // line at once, so the user finds a proposal instead of an empty cell.
            if (c == ColonnePour && m_rep && i < m_rep->lignes().size()
                && !m_rep->lignes().at(i).Poste.isEmpty() && m_rep->lignes().at(i).Pourcent == 0) {
                m_rep->solde(i);
                afficheLigne(i + 1);
                afficheTotaux();
            }
        }
        // After a copy the older m_ancienne is kept for one entry. Taking the copied value as the
        // starting point would make CelluleLostFocus see no change and skip it.
        if (m_copiee)
            m_copiee = false;
        else
            m_ancienne = m_grille->Donnee(c);
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellGF)"));
    }
}

// Applies the cell just left to the distribution. The result is 0 after a refusal or an error and
// -1 in the other cases, including an unchanged value.
int FrmRepAna::CelluleLostFocus(const QString&)
{
    try {
        // Going to Quitter abandons the entry, so it is neither checked nor applied.
        if (!m_rep || forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return -1;
        if (!Saisie1.ValideSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), core::TitreErreurSaisie);
            return 0;
        }
        const QString c = m_grille->Curcol();
        const int ligne = m_grille->CurLig();
        const int i = ligne - 1;
        const vb::Variant valeur = m_grille->Donnee(c);
        if (c == ColonnePoste) {
            const QString code = core::TexteOuVide(valeur).trimmed().toUpper();
            // Both codes are compared trimmed and in capitals, so "p1" typed over "P1" is not a
            // change.
            if (code == core::TexteOuVide(m_ancienne).trimmed().toUpper()) return -1;
            if (code.isEmpty()) {
                // An emptied post: its line goes.
                m_rep->changePoste(i, code);
                afficheLignes();
                afficheTotaux();
                return -1;
            }
            if (!PosteExiste(code)) {
                // The former post returns to the cell and the list opens for a choice, which comes
                // back through prendPoste.
                m_grille->Donnee(ColonnePoste, m_ancienne);
                ouvrePostes(true);
                return 0;
            }
            while (m_rep->lignes().size() < i && m_rep->insere(static_cast<int>(m_rep->lignes().size())))
                ;
            const QString refus = m_rep->changePoste(i, code);
            if (!refus.isEmpty()) {
                core::MsgBoite(refus, core::TitreErreurSaisie);
                m_grille->Donnee(ColonnePoste, m_ancienne);
                return 0;
            }
        } else if (c == ColonnePour || c == kMontant) {
            const double nombre = core::ValNum(valeur);
            // An unchanged number stops here, so merely passing through a cell does not
            // recalculate its line.
            if (nombre == core::ValNum(m_ancienne)) return -1;
            // Unlike the loop for posts, this one goes on until line i itself exists: for i = 3
            // the distribution must have four lines before a number can be set.
            while (m_rep->lignes().size() <= i && m_rep->insere(static_cast<int>(m_rep->lignes().size())))
                ;
            if (c == ColonnePour) {
                m_rep->changePourcent(i, nombre);
            } else if (const QString refus = m_rep->changeMontant(i, nombre); !refus.isEmpty()) {
                core::MsgBoite(refus, core::TitreErreurSaisie);
                m_grille->Donnee(kMontant, m_ancienne);
                return 0;
            }
        }
        // The whole line is shown again from the distribution, since a new percentage or amount
        // may alter the other value.
        afficheLigne(ligne);
        afficheTotaux();
        return -1;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

void FrmRepAna::LigneGotFocus(const QString&) { }

bool FrmRepAna::LigneLostFocus(const QString&)
{
    try {
        // The decision is made afresh at each line exit, so an earlier one cannot trigger a
        // validation later.
        m_validationAuto = false;
        // A line being deleted must not count as a completed one.
        if (!m_rep || forms::Screen::ActiveControl() == &Bouton(BoutonSupprimer)
            || m_grille->Cause() == grid::cause::Supprime)
            return true;
        const int ligne = m_grille->CurLig();
        const bool suivanteLibre = ligne >= m_rep->lignes().size() || m_rep->lignes().at(ligne).Poste.isEmpty();
        // The distribution complete and the cursor going on to a free line: it is validated.
        m_validationAuto = ligne < MaxLignesRepartition && suivanteLibre && !m_rep->lignes().isEmpty()
            && m_rep->reste() == 0 && forms::Screen::ActiveControl() == &Saisie1
            && m_grille->Cause() == grid::deplacement::Suivante;
        return true;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (LigneLf)"));
        return false;
    }
}

// Second half of the automatic validation: LigneLostFocus raises the flag and the validation takes
// place here.
void FrmRepAna::ForcerSortie(const QString&)
{
    if (!m_validationAuto) return;
    // Lowered before the click, because validating may process the current cell again and must not
    // find the flag still up.
    m_validationAuto = false;
    Bouton_Click(BoutonValider);
}

void FrmRepAna::ouvrePostes(bool positionne)
{
    OuvrePostes(*this, this, Saisie1.Text(), positionne);
}

void FrmRepAna::prendPoste(const QString& code)
{
    if (code.isEmpty() || !m_grille) return;
    // Only the grid cells are filled. The distribution learns of the post when the cell is left,
    // with the same checks as for a typed code.
    m_grille->Donnee(ColonnePoste, code);
    m_grille->Donnee(ColonneDesignation, session::LibelleListe(ListePostes, code));
}

void FrmRepAna::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    try {
        ChoixPoste(liste, typeListe, action, [this](const QString& code) { prendPoste(code); });
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (FQL)"));
    }
}

// ---------------------------------------------------------------- buttons and keys

bool FrmRepAna::controle()
{
    // The check may itself add a line for the default post, which is why the lines and totals are
    // displayed again below.
    Repartition::Controle c
        = m_rep->controle(servicesOuverture().Preference(company::prefs::PosteAnalytiqueDefaut));
    if (c.posteDefautAjoute) {
        // The default post is created when it is missing; it could not be: nothing is written.
        if (!AssurePosteDefaut(servicesOuverture().Preference(company::prefs::PosteAnalytiqueDefaut)))
            return false;
        afficheLignes();
        afficheTotaux();
    }
    switch (c.issue) {
    case Repartition::Controle::Accepte:
        return true;
    case Repartition::Controle::Question:
        // A question answered with "Oui" counts as accepted; any other answer leaves the window
        // open.
        return core::MsgBoite(c.message, kValidation, QStringLiteral("&Oui;+-&Non")) == 1;
    case Repartition::Controle::Refuse:
        core::MsgBoite(c.message, kValidation);
        return false;
    }
    return false;
}

bool FrmRepAna::ecrit()
{
    // The user journal is written first and does not depend on the outcome; the result returned is
    // that of the write alone.
    session::JournalUtilisateur(
        QStringLiteral("Analytique"), QStringLiteral("Mise à jour analytique par répartition d'une écriture comptable"));
    return LignesAna::EcritRepartition(m_ligne.Numero, m_rep->parts());
}

void FrmRepAna::Bouton_Click(int Index)
{
    // Without a distribution, before Affiche has prepared one or after it has finished, the
    // buttons have no effect.
    if (!m_rep) return;
    try {
        const int i = m_grille->CurLig() - 1;
        switch (Index) {
        case BoutonValider:
            // The cell being edited is applied first. Otherwise F2 would validate without the last
            // value typed; if that value is refused, the validation stops.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            if (controle() && ecrit()) ferme();
            else afficheTotaux();
            break;
        case BoutonQuitter:
            // A distribution read from the table must still pass the check on quitting, since
            // lines deleted with Supprimer are already gone from it. In the other case the entry
            // is marked as not distributed and the window closes without a check.
            if (m_rep->depuisLaTable()) {
                if (controle()) ferme();
            } else {
                LignesAna::MarqueVentilee(m_ligne.Numero, false);
                ferme();
            }
            break;
        case BoutonSolder:
            m_rep->solde(i);
            afficheLigne(i + 1);
            afficheTotaux();
            break;
        case BoutonInserer: {
            if (m_rep->lignes().size() >= MaxLignesRepartition) break;
            const int avant = m_grille->CurMaxLigne();
            m_grille->Insere();
            const int n = m_grille->CurLig() - 1;
            // The distribution follows only if the grid really gained a line, for example from 3
            // to 4, and only where no gap would appear. The position is read again after the
            // insertion, as the cursor may have moved.
            if (m_grille->CurMaxLigne() == avant + 1 && n <= m_rep->lignes().size()) m_rep->insere(n);
            break;
        }
        case BoutonSupprimer: {
            if (i < 0 || i >= m_rep->lignes().size()) break;
            // A stored row goes at once.
            const int lig = m_rep->lignes().at(i).Lig;
            // Lig is 0 for a line not stored yet, which needs no deletion in the table. If a
            // stored row cannot be deleted, the line stays on display.
            if (lig != 0 && !LignesAna::SupprimeLigne(m_ligne.Numero, lig)) break;
            m_rep->supprime(i);
            afficheLignes();
            afficheTotaux();
            break;
        }
        case BoutonEuro:
            convertisseur();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) ferme();
    }
}

void FrmRepAna::convertisseur()
{
    // The state returned is kept and handed back at the next call, so successive presses follow on
    // from one another.
    m_etatConvertisseur = entry::ConvertisseurGrilleRepartition(*this, *m_grille, Saisie1, m_etatConvertisseur, QString());
}

void FrmRepAna::touchesEditeur(int& KeyCode, int Shift)
{
    if (Shift == forms::vbCtrlMask && KeyCode == 'P') {
        KeyCode = 0;
        core::ecran().Bip();
        return;
    }
    // The post column's keys have priority; a key handled there does not go on to the general grid
    // keys.
    if (TouchesPoste(*m_grille, ColonnePoste, KeyCode, Shift, m_copiee, [this] { ouvrePostes(false); }))
        return;
    entry::TouchesGrilleRepartition(*this, *m_grille, KeyCode, Shift, m_copiee);
}

void FrmRepAna::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (Shift == 0 && KeyCode == forms::vbKeyF7) {
            KeyCode = 0;
            core::ecran().Bip();
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) ferme();
    }
}

void FrmRepAna::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmRepAna::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is "&Quitter;Ech".
    if (UnloadMode == forms::vbFormCode || !m_charge || !m_rep) return;
    // The close is refused and treated as Quitter, so its check applies and may keep the window
    // open. If it accepts, the window is hidden and Affiche does the unloading.
    Cancel = 1;
    Bouton_Click(BoutonQuitter);
}

void FrmRepAna::Form_Unload(int&)
{
    m_charge = false;
    // A failure to store the grid's layout is ignored, so that the rest of the closing still takes
    // place.
    try {
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    if (m_grille) m_grille->ecran(nullptr);
}

// The window is hidden, not unloaded: that ends the wait in Affiche, which still needs the object.
// An error can lead here before the window has joined the chain, hence the test.
void FrmRepAna::ferme()
{
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
    Hide();
}

// An error in a grid event closes the window every time, whereas Bouton_Click closes it only when
// GereErreur says so.
void FrmRepAna::erreur(const QString& suffixe)
{
    core::GereErreur(TitreRepartition + suffixe);
    if (m_grille) m_grille->ErrScroll(-1);
    ferme();
}

void enregistreFenetres()
{
    enregistreFenetresEditions();
    session::EnregistreOuvreur(QStringLiteral("FrmRepAna"), [](const QVariantList& a) {
        std::optional<QList<session::PosteRepartition>> cle;
        // The arguments have two forms. With fewer than six, the fourth is the mode; with six or
        // more, the fourth is a pointer to the model, the fifth its line and the sixth the mode.
        int mode = a.value(3).toInt();
        if (a.size() >= 6) {
            // The automatic-voucher model and its line: that line's key applies.
            mode = a.value(5).toInt();
            // The cast from void* is unchecked, so the caller must have stored a pointer to a
            // ClsPiece. A null one leaves cle without a value, which differs from an empty list.
            if (const auto* modele = static_cast<const accounts::ClsPiece*>(a.value(3).value<void*>())) {
                const int ligne = a.value(4).toInt();
                QList<session::PosteRepartition> postes;
                for (int j = 1; j <= MaxLignesRepartition; ++j) {
                    const QString poste = modele->vAposte(ligne, j).trimmed();
                    // The first blank post ends the key: posts A, B, blank, D give A and B only.
                    if (poste.isEmpty()) break;
                    postes.append({ poste, modele->vApourcent(ligne, j) });
                }
                cle = postes;
            }
        }
        // Each opening creates a new distribution window, whereas the post fiche below uses one
        // shared instance.
        auto& f = forms::Nouvelle<FrmRepAna>();
        f.Affiche(forms::Screen::ActiveForm(), a.value(1).toInt(), mode, cle);
    });
    enregistreRepAnaPiece();
    enregistreFrmSupprAna();
    enregistreFrmSaisieAna();
    // The post fiche, opened by the posts' controller with itself as host.
    session::EnregistreOuvreur(QStringLiteral("FrmFicheAna"), [](const QVariantList& a) {
        auto* controleur = dynamic_cast<accounts::ClsAffPosteAna*>(a.value(0).value<accounts::HoteFiche*>());
        // A host of another kind is ignored and no fiche opens.
        if (!controleur) return;
        auto& f = forms::Instance<FrmFicheAna>();
        f.SetClsAff(controleur);
        controleur->AttacheFiche(&f);
        // The fiche is attached before it opens, so a failed opening has to undo the link; after a
        // successful one Form_Unload does it.
        if (!core::OuvreFenetre(forms::InstanceParNom(a.value(1).toString()), f)) controleur->AttacheFiche(nullptr);
    });
    enregistreFenetreEditionBudget();
    enregistreFenetreBudget();
}

} // namespace analytic
