/*
 * Edits a percentage key that spreads an amount over analytic posts, either for a line of a model
 * record or for a key handed over by the caller. The registered opener picks the case and calls
 * Affiche or AfficheReimp; both load m_cle, then montre shows the window and waits until it
 * closes. Meanwhile the grid's events check each cell and carry it into m_cle, which stays the
 * reference the grid is redrawn from. Validating writes m_cle to the model record or to
 * m_postesCle; quitting writes nothing, and m_validee tells the caller which happened.
 */
#include "analytic/fenetres/frmrepanapiece.h"

#include "accounts/fenetres/frmpieces.h"
#include "accounts/pieces.h"
#include "analytic/fenetres/grilleana.h"
#include "analytic/postes.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/fenetres/repartitiongrille.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "session/analytique.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace analytic {

namespace {

    const QString kTitreAnalytique = QStringLiteral("Analytique");
    constexpr long kStyleGrilleRepartitionPiece = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::ColonnesFixes | grid::style::ForcerSortie;

    // Order here is the left-to-right order on screen, as Construit places the buttons by rank;
    // the index only identifies the button to Bouton_Click.
    const DescriptionBouton kBoutonsRepartitionPiece[] = {
        { FrmRepAnaPiece::BoutonInserer, "&Insérer;F9", "Insérer ligne (Ctrl Ins)" },
        { FrmRepAnaPiece::BoutonSupprimer, "&Suppr.;F10", "Supprimer ligne (Ctrl Suppr)" },
        { FrmRepAnaPiece::BoutonValider, "&Valider;F2", "Quitter en validant la répartition" },
        { FrmRepAnaPiece::BoutonQuitter, "&Quitter;Ech", "Quitter sans tenir compte des modifications" },
        { FrmRepAnaPiece::BoutonSolder, "S&older;F3", "Solder la répartition" },
    };

} // namespace

FrmRepAnaPiece::FrmRepAnaPiece()
    : Form(QStringLiteral("FrmRepAnaPiece"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    // ReprendCle assigns these slots by index, so they must exist before the first key arrives.
    for (int i = 0; i < MaxLignesCle; ++i)
        m_postesCle.append(PaireCle {});
}

FrmRepAnaPiece::~FrmRepAnaPiece()
{
    // The grid was given a raw pointer to m_ecran; it is withdrawn first so that the grid is not
    // left with a destroyed adapter, whichever member goes first.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmRepAnaPiece::Construit()
{
    Caption(TitreRepartition);
    KeyPreview(true);
    Move(0, 0, 4920, 4200);
    Picture1.Move(120, 120, 4440, 2400);
    VScroll1.Move(4560, 120, 240, 2400);
    const struct
    {
        int index;
        const char* legende;
        int gauche, haut;
    } textes[] = {
        { 1, "Total répartition :", 120, 2620 },
        { 2, "Reste à répartir :", 120, 2940 },
        { TexteTotal, "", 1900, 2620 },
        { TexteReste, "", 1900, 2940 },
    };
    for (const auto& t : textes) {
        qorctl::StdLabel& l = Texte.cree(t.index);
        l.Caption(QString::fromUtf8(t.legende));
        l.Move(t.gauche, t.haut, 1700, 300);
    }
    Panelbouton.Move(0, 3300, 4920, 600);
    int rang = 0;
    for (const auto& b : kBoutonsRepartitionPiece) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Container(Panelbouton);
        // Step of 960 for a width of 920: rank 0 starts at 60, rank 4 at 3900 and ends at 4820,
        // within the panel's 4920. A sixth button would not fit.
        bouton.Move(60 + rang * 960, 60, 920, 420);
        ++rang;
    }
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
    Saisie1.Recherche = [this](int) {
        if (m_grille && m_grille->Curcol() == ColonnePoste) ouvrePostes(false);
    };
}

void FrmRepAnaPiece::Form_Load()
{
    // The inner block retries the grid once, for the index error alone. Another error, or a
    // failure of the second attempt, reaches the outer block with m_charge not set, and montre
    // then shows nothing.
    try {
        try {
            initGrille();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the grid's layouts go and it starts again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            core::RazVue(QStringLiteral("ANAPIECE"));
            initGrille();
        }
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Pièces : Répartition analytique (FL)"))) forms::Unload(*this);
    }
}

void FrmRepAnaPiece::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmRepAnaPiece::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmRepAnaPiece::initGrille()
{
    // Form_Load may come here twice. The former grid lets go of its adapter before the next line
    // destroys that adapter.
    if (m_grille) m_grille->ecran(nullptr);
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    // Drawing stays off while the grid is being described; afficheLignes and montre turn it on
    // again once there are lines to show.
    m_grille->MajEcran(0);
    m_grille->Form(this);
    // Identifiers and widths repeat those of DescriptionColonne (90, 150, 35); change both
    // together.
    m_grille->ListeColOrigine(QStringLiteral("POSTE@90//DESP@150//%@35//"));
    m_grille->ListeComplOrigine(QString());
    m_grille->ListeColNonGereOrigine(QString());
    m_grille->Maxligne(MaxLignesCle);
    // The stored layout's name ends with NumPoste, so each value of it has its own layout. It
    // begins with the name Form_Load passes to RazVue.
    m_grille->TypeParametrage(QStringLiteral("ANAPIECE1") + core::programme().NumPoste);
    m_grille->CouleurInverse(CouleurInverseRepartition);
    m_grille->Style(kStyleGrilleRepartitionPiece);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
}

bool FrmRepAnaPiece::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    const DefColonne defs[] = {
        { ColonnePoste, "Poste", "P.", 90, grid::types::Texte, QString(), QStringLiteral("A8@CODE Car=M RCH"),
            grid::stylecol::Saisissable },
        { ColonneDesignation, "Désignation poste", "Dés.", 150, grid::types::Texte, QStringLiteral("30"),
            QString(), grid::stylecol::Popup },
        // 100 % is accepted: a key may put a whole amount on one post.
        { ColonnePour, "Pourcentage", "%", 35, grid::types::Nombre, QStringLiteral("3.2;>0;<=100;B"),
            QString(), grid::stylecol::Saisissable },
    };
    if (!DecritColonne(defs, c, identifiant)) return false;
    if (identifiant == ColonneDesignation) c.Champ = ColonneDesignation;
    return true;
}

// ---------------------------------------------------------------- opening and the key

void FrmRepAnaPiece::reinitialise()
{
    m_modele = nullptr;
    m_ligneModele = 0;
    m_ancienne = vb::Variant();
    m_copiee = false;
    m_validationAuto = false;
    m_montree = false;
    m_cle = CleAna();
}

// Takes the key without checking it. value(i) gives an empty pair past the end of the list: with
// two pairs received, the first two slots are filled and the others emptied; pairs beyond
// MaxLignesCle are ignored.
void FrmRepAnaPiece::ReprendCle(const QString& compte, const QList<PaireCle>& paires)
{
    m_compteCle = compte.trimmed();
    for (int i = 0; i < MaxLignesCle; ++i)
        m_postesCle[i] = paires.value(i);
}

void FrmRepAnaPiece::ReimpCompte(const QString& compte)
{
    // A free key does not depend on an account, so there is nothing to reload.
    if (m_libre) return;
    try {
        QList<PaireCle> cle;
        // The account is checked before being compared with the current one: a refused account
        // gives its message even when unchanged, and the key in place is kept.
        const QString refus = CleDuCompte(compte, &cle);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, kTitreAnalytique);
            return;
        }
        // The same account again keeps the pairs as last validated in the window.
        if (compte.trimmed() == m_compteCle) return;
        ReprendCle(compte, cle);
    } catch (const vb::Erreur&) {
        core::GereErreur(TitreRepartition + QStringLiteral(" (RC)"));
    }
}

QString FrmRepAnaPiece::ReimpAposte(int i) const
{
    // Ranks start at 1 for callers and at 0 in the list; a rank out of range gives an empty post,
    // and 0 for the percentage below.
    return i >= 1 && i <= MaxLignesCle ? m_postesCle.at(i - 1).Poste : QString();
}

double FrmRepAnaPiece::ReimpApourcent(int i) const
{
    return i >= 1 && i <= MaxLignesCle ? m_postesCle.at(i - 1).Pourcent : 0;
}

void FrmRepAnaPiece::Affiche(accounts::ClsPiece* modele, int ligne)
{
    reinitialise();
    // Lowered before the first early return, so that a null model or a refused account reads as
    // not validated.
    m_validee = false;
    if (!modele) return;
    try {
        const QString compte = modele->vCmpt(ligne).trimmed();
        // Only the refusal matters here, hence the null list: the pairs come from the model line
        // itself.
        const QString refus = CleDuCompte(compte, nullptr);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, kTitreAnalytique);
            return;
        }
        m_modele = modele;
        m_ligneModele = ligne;
        m_compteCle = compte;
        QList<PaireCle> paires;
        for (int i = 1; i <= MaxLignesCle; ++i)
            paires.append({ modele->vAposte(ligne, i), modele->vApourcent(ligne, i) });
        // A model line without any pair starts from the window's key.
        m_cle.charge(paires.first().Poste.trimmed().isEmpty() ? m_postesCle : paires);
        // Returns once the window is closed; enregistre has by then used m_modele, which the final
        // reinitialise drops.
        montre(forms::Screen::ActiveForm());
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (Affiche)"));
    }
    reinitialise();
}

void FrmRepAnaPiece::AfficheReimp(forms::Form* appelant)
{
    reinitialise();
    m_validee = false;
    // With neither an account nor a free key there is nothing to distribute; the caller finds
    // m_validee false.
    if (m_compteCle.isEmpty() && !m_libre) return;
    try {
        m_cle.charge(m_postesCle);
        montre(appelant ? appelant : forms::Screen::ActiveForm());
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (Affiche)"));
    }
    reinitialise();
}

void FrmRepAnaPiece::montre(forms::Form* appelant)
{
    // Loading runs Form_Load, which builds the grid and sets m_charge; the lines below dereference
    // m_grille and rely on it.
    if (!Loaded()) forms::Load(*this);
    if (!m_charge) return;
    // Bouton_Click ignores clicks while this is false, so it must be set before the window opens.
    m_montree = true;
    afficheLignes();
    core::OuvreFenetre(appelant, *this);
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    m_grille->CurLig(1);
    afficheTotaux();
    // An error handled while the first cell takes the focus can already have hidden the window
    // through ferme; waiting is only for a window still on screen.
    if (Loaded() && Visible()) core::AttendFermetureForm(Name());
}

void FrmRepAnaPiece::afficheLignes()
{
    m_grille->MajEcran(0);
    m_grille->EffaceDonnee();
    for (int i = 1; i <= MaxLignesCle; ++i)
        afficheLigne(i);
    // The grid's line count follows the key's, so that lines removed from the key do not remain at
    // the bottom.
    m_grille->CurMaxLigne(m_cle.nombre());
    m_grille->MajEcran(-1);
    m_grille->Refresh(false);
}

void FrmRepAnaPiece::afficheLigne(int ligne)
{
    // Grid lines count from 1, key lines from 0.
    const PaireCle p = m_cle.ligne(ligne - 1);
    if (p.Poste.isEmpty()) {
        // An empty key line blanks its cells only where the grid already has that line; beyond its
        // last line nothing is written.
        if (ligne <= m_grille->CurMaxLigne())
            for (const QString& id : { ColonnePoste, ColonneDesignation, ColonnePour })
                m_grille->DonneeL(ligne, id, QString());
        return;
    }
    m_grille->DonneeL(ligne, ColonnePoste, p.Poste);
    m_grille->DonneeL(ligne, ColonneDesignation, session::LibelleListe(ListePostes, p.Poste));
    m_grille->DonneeL(ligne, ColonnePour, p.Pourcent);
    m_grille->AffLigne(ligne);
}

void FrmRepAnaPiece::afficheTotaux()
{
    Texte(TexteTotal).Caption(m_cle.texteTotal());
    Texte(TexteReste).Caption(m_cle.texteReste());
}

// ---------------------------------------------------------------- cells and lines

void FrmRepAnaPiece::CelluleGotFocus(const QString&)
{
    try {
        // m_ancienne is the value CelluleLostFocus compares with and restores. After a copy into
        // the cell, the earlier value is kept, otherwise the copied one would pass for unchanged.
        if (m_copiee)
            m_copiee = false;
        else
            m_ancienne = m_grille->Donnee(m_grille->Curcol());
        const QString c = m_grille->Curcol();
        const int i = m_grille->CurLig() - 1;
        if (c == ColonnePoste) {
            core::AfficheStatut(QStringLiteral("F4:Recherche; F7:Accès Fiche"));
        } else if (c == ColonnePour) {
            core::AfficheStatut(QString());
            const double propose = m_cle.proposition(i);
            // The proposal goes to the cell only; the key takes it when the cell is left, so
            // quitting from here does not alter m_cle.
            if (propose != m_cle.ligne(i).Pourcent) m_grille->Donnee(ColonnePour, propose);
        }
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellGF)"));
    }
}

// Returns -1 to let the cell go and 0 to stay in it. The percentage or post reaches m_cle here.
int FrmRepAnaPiece::CelluleLostFocus(const QString&)
{
    try {
        // Tested before the entry check, otherwise an invalid cell would prevent quitting.
        if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return -1;
        if (!Saisie1.ValideSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), QStringLiteral("Erreur saisie"));
            return 0;
        }
        const QString c = m_grille->Curcol();
        const int ligne = m_grille->CurLig();
        const int i = ligne - 1;
        const vb::Variant valeur = m_grille->Donnee(c);
        if (c == ColonnePour) {
            // Stored without comparing with m_ancienne, which was read before the proposal was
            // written: a proposal accepted as it stands must reach the key too.
            m_cle.changePourcent(i, core::ValNum(valeur));
            afficheTotaux();
            return -1;
        }
        if (c != ColonnePoste) return -1;
        // Compared trimmed and in capitals: " ab1 " over "AB1" counts as unchanged and skips the
        // checks below.
        const QString code = core::TexteOuVide(valeur).trimmed().toUpper();
        if (code == core::TexteOuVide(m_ancienne).trimmed().toUpper()) return -1;
        if (code.isEmpty()) {
            // An emptied post: its line goes and the following ones move up.
            m_cle.changePoste(i, code);
            afficheLignes();
            afficheTotaux();
            // The lines have moved, so the cell now shows another line's post; the focus stays
            // there.
            return 0;
        }
        if (!PosteExiste(code)) {
            // The former post is put back before the list opens, so that the unknown code does not
            // remain in the grid if nothing is chosen.
            m_grille->Donnee(ColonnePoste, m_ancienne);
            ouvrePostes(true);
            return 0;
        }
        // A line typed below the last: the lines between stay empty in the key.
        while (m_cle.nombre() < i && m_cle.insere(m_cle.nombre()))
            ;
        const QString refus = m_cle.changePoste(std::min(i, m_cle.nombre()), code);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("Erreur Saisie"));
            m_grille->Donnee(ColonnePoste, m_ancienne);
            return 0;
        }
        afficheLigne(ligne);
        return -1;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

bool FrmRepAnaPiece::LigneLostFocus(const QString&)
{
    try {
        m_validationAuto = false;
        if (forms::Screen::ActiveControl() == &Bouton(BoutonSupprimer) || m_grille->Cause() == grid::cause::Supprime)
            return true;
        const int ligne = m_grille->CurLig();
        if (ligne >= MaxLignesCle) return true;
        // Automatic validation needs a complete key, the focus still in the cell editor and a move
        // to the next line. A click elsewhere or a move upwards therefore does not validate.
        // ForcerSortie acts on the result.
        m_validationAuto = m_cle.complete(ligne - 1, core::dossier().NbDecimalesDossier)
            && forms::Screen::ActiveControl() == &Saisie1 && m_grille->Cause() == grid::deplacement::Suivante;
        return true;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (LigneLf)"));
        return false;
    }
}

void FrmRepAnaPiece::ForcerSortie(const QString&)
{
    if (!m_validationAuto) return;
    // Serves once: lowered before the click, whose own lost-focus processing may come back through
    // LigneLostFocus.
    m_validationAuto = false;
    Bouton_Click(BoutonValider);
}

void FrmRepAnaPiece::ouvrePostes(bool positionne)
{
    OuvrePostes(*this, this, Saisie1.Text(), positionne);
}

void FrmRepAnaPiece::prendPoste(const QString& code)
{
    if (code.isEmpty() || !m_grille) return;
    // Only the cells change here; m_cle takes the post when CelluleLostFocus accepts it.
    m_grille->Donnee(ColonnePoste, code);
    m_grille->Donnee(ColonneDesignation, session::LibelleListe(ListePostes, code));
}

void FrmRepAnaPiece::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    try {
        ChoixPoste(liste, typeListe, action, [this](const QString& code) { prendPoste(code); });
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (FQL)"));
    }
}

// ---------------------------------------------------------------- buttons and keys

bool FrmRepAnaPiece::controle()
{
    const CleAna::Controle c = m_cle.controle();
    switch (c.issue) {
    case CleAna::Controle::Accepte: return true;
    case CleAna::Controle::Question:
        // Anything but the first button, "Oui", counts as a refusal and leaves the window open.
        return core::MsgBoite(c.message, kTitreAnalytique, QStringLiteral("&Oui;-+&Non")) == 1;
    case CleAna::Controle::Refuse: core::MsgBoite(c.message, QStringLiteral("Mise à jour")); return false;
    }
    return false;
}

void FrmRepAnaPiece::enregistre()
{
    const QList<PaireCle> paires = m_cle.paires();
    if (m_modele) {
        // Every slot is written, blanks included, so that pairs of the former key do not survive a
        // shorter one. A post at 0 % is dropped without closing the gap: A 60, B 0, C 40 leaves
        // slot 2 empty and C in slot 3.
        for (int i = 1; i <= MaxLignesCle; ++i) {
            const PaireCle p = m_cle.ligne(i - 1);
            const bool garde = !p.Poste.isEmpty() && p.Pourcent != 0;
            m_modele->setAposte(m_ligneModele, i, garde ? p.Poste : QString());
            m_modele->setApourcent(m_ligneModele, i, garde ? p.Pourcent : 0);
        }
    } else {
        m_postesCle = paires;
    }
    // Set last: if writing to the model throws, the key is not reported as validated.
    m_validee = true;
}

void FrmRepAnaPiece::Bouton_Click(int Index)
{
    if (!m_montree) return;
    try {
        const int i = m_grille->CurLig() - 1;
        switch (Index) {
        case BoutonValider:
            // Clicking may come before the current cell was processed; this carries it into the
            // key first, and a refused cell stops the validation.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            if (controle()) {
                enregistre();
                ferme();
            } else if (Saisie1.Visible() && Saisie1.Enabled()) {
                Saisie1.SetFocus();
            }
            return;
        case BoutonQuitter: ferme(); return;
        case BoutonSolder:
            m_cle.solde(i);
            afficheLigne(i + 1);
            m_ancienne = m_grille->Donnee(m_grille->Curcol());
            afficheTotaux();
            return;
        case BoutonInserer: {
            if (m_cle.nombre() >= MaxLignesCle) return;
            const int avant = m_grille->CurMaxLigne();
            m_grille->Insere();
            const int n = m_grille->CurLig() - 1;
            // The grid inserts first and may decline, so the key follows only if one line was
            // really gained. The current line is read again after the insertion. With three key
            // lines, rank 3 adds at the end; rank 4 lies below the key and leaves it unchanged.
            if (m_grille->CurMaxLigne() == avant + 1 && n <= m_cle.nombre()) m_cle.insere(n);
            return;
        }
        case BoutonSupprimer:
            // A grid line below the key's last has nothing to remove.
            if (i < 0 || i >= m_cle.nombre()) return;
            m_cle.supprime(i);
            afficheLignes();
            afficheTotaux();
            return;
        default: return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) ferme();
    }
}

void FrmRepAnaPiece::touchesEditeur(int& KeyCode, int Shift)
{
    // Post-column keys come first; the common grid keys see only what these did not handle. Both
    // receive m_copiee, which CelluleGotFocus reads and lowers.
    if (TouchesPoste(*m_grille, ColonnePoste, KeyCode, Shift, m_copiee, [this] { ouvrePostes(false); }))
        return;
    entry::TouchesGrilleRepartition(*this, *m_grille, KeyCode, Shift, m_copiee);
}

void FrmRepAnaPiece::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // F7 alone ends here with a beep and does not reach GereTouches; with a modifier it goes
        // through.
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

void FrmRepAnaPiece::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmRepAnaPiece::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is "&Quitter;Ech".
    if (UnloadMode == forms::vbFormCode || !m_charge || !m_montree) return;
    // The unload is refused and quitting hides the window instead, so the caller can still read
    // the key and Validee. An unload asked by code, such as the opener's at the end, goes through.
    Cancel = 1;
    Bouton_Click(BoutonQuitter);
}

void FrmRepAnaPiece::Form_Unload(int&)
{
    m_charge = false;
    try {
        // Saved before the screen is detached; a failure here is swallowed so that it cannot
        // prevent closing.
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmRepAnaPiece::ferme()
{
    // Hidden, not unloaded: the key stays readable by the caller.
    if (core::EstDansChaine(*this)) core::FermeFenetre(*this);
    Hide();
}

void FrmRepAnaPiece::erreur(const QString& suffixe)
{
    // The window closes only when GereErreur returns true; otherwise the user stays in it with the
    // key as it was.
    if (core::GereErreur(TitreRepartition + suffixe)) {
        if (m_grille) m_grille->ErrScroll(-1);
        ferme();
    }
}

void enregistreRepAnaPiece()
{
    session::EnregistreOuvreur(QStringLiteral("FrmRepAnaPiece"), [](const QVariantList& a) {
        // The caller by its name: the active window when it has that name (several model windows
        // may be open), else the open window of that name.
        const QString nom = a.value(0).toString();
        forms::Form* appelant = forms::Screen::ActiveForm();
        if (!appelant || appelant->Name().compare(nom, Qt::CaseInsensitive) != 0) {
            appelant = nullptr;
            // No stop at the first match: with several loaded windows of that name, the last in
            // the collection is taken.
            for (forms::Form* f : forms::Forms())
                if (f->Name().compare(nom, Qt::CaseInsensitive) == 0 && f->Loaded()) appelant = f;
        }
        // The second argument's type chooses the case: a void pointer is a CleRepartitionSaisie to
        // fill in, anything else a line number of the caller's model.
        if (a.value(1).typeId() != QMetaType::VoidStar) {
            // The model window and its line: the model record takes the key.
            auto* pieces = dynamic_cast<accounts::frmPieces*>(appelant);
            if (!pieces || !pieces->Cls()) return;
            // One shared window serves the model lines, whereas the other case creates its own and
            // unloads it.
            forms::Instance<FrmRepAnaPiece>().Affiche(pieces->Cls(), a.value(1).toInt());
            return;
        }
        // Read now and written after the window closes: the caller must keep the structure alive
        // until the opener returns.
        auto* cle = static_cast<session::CleRepartitionSaisie*>(a.value(1).value<void*>());
        if (!cle) return;
        auto& f = forms::Nouvelle<FrmRepAnaPiece>();
        QList<PaireCle> paires;
        for (const session::PosteRepartition& p : std::as_const(cle->postes))
            paires.append({ p.poste, p.pourcent });
        // Must precede ReimpCompte, which keeps these pairs if the account is the same and
        // replaces them if it differs.
        f.ReprendCle(cle->compteCle, paires);
        f.ModifCompte(cle->libre);
        if (!cle->libre) f.ReimpCompte(cle->compte);
        f.AfficheReimp(appelant);
        // Copied back even after quitting, when the pairs are those from before the window opened;
        // the caller relies on validee to tell. The list always gets MaxLignesCle entries, empty
        // ones included.
        cle->compteCle = f.CompteCle();
        cle->postes.clear();
        for (int i = 1; i <= MaxLignesCle; ++i)
            cle->postes.append({ f.ReimpAposte(i), f.ReimpApourcent(i) });
        cle->validee = f.Validee();
        if (f.Loaded()) forms::Unload(f);
    });
}

} // namespace analytic
