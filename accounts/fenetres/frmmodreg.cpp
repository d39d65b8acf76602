/*
 * Edits one payment mode: a code, a label, a note and a grid of lines whose percentages should
 * reach 100. AfficheDonnees copies the record object m_objet into the controls, the grid callbacks
 * adjust the current line and the running total m_total, and EcritLignes copies the grid back
 * before m_objet->Maj() saves. The label and code reach the record when their field is left, the
 * lines only on Valider or on moving to another mode. The opener at the end must supply the record
 * object and load the form before showing it; handlers do nothing useful without m_objet.
 */
#include "accounts/fenetres/frmmodreg.h"

#include "accounts/rgl.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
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
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/acces.h"
#include "session/commandes.h"

namespace accounts {

namespace {

    constexpr int OptionReglements = 24;
    constexpr long StyleGrilleReglements = grid::style::Memoire | grid::style::CelluleLostFocus
        | grid::style::CelluleGotFocus | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::RetourEntete | grid::style::ColonnesFixes | grid::style::ForcerSortie;
    // The two states PrepareLigne gives a column: Editable when the line's payment type opens the
    // field, Verrouillee when it closes it.
    constexpr int Editable = grid::stylecol::Saisissable;
    constexpr int Verrouillee = grid::stylecol::Popup;
    // Column identifiers, used as keys for Donnee, DonneeL and GetCol. They must stay equal to the
    // ids in the column table of InitScroll, otherwise reads and writes address a column that was
    // not declared.
    const QString kPour = QStringLiteral("%");
    const QString kType = QStringLiteral("T");
    const QString kMois = QStringLiteral("ME");
    const QString kJours = QStringLiteral("NJ");
    const QString kJour = QStringLiteral("JOUR");
    const QString kMode = QStringLiteral("MP");

    // One row of the column table in InitScroll. Texts are plain char pointers converted there,
    // while format is a QString because some formats are built by appending to a shared list of
    // choices.
    struct DefColonne
    {
        const char* id;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        int type;
        QString format;
        const char* formatAff;
    };

} // namespace

frmModReg::frmModReg()
    : Form(QStringLiteral("frmModReg"))
{
    // Handlers are bound to the control arrays here, while Construit creates the elements; each
    // handler receives the element's Index and sorts out which control it concerns.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisieGotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { saisieSortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index != ChampCode) return;
        try {
            core::ActiveSaisies(*this, Saisie(ChampCode), Saisie(ChampCode));
        } catch (const vb::Erreur&) {
            if (core::GereErreur(Caption() + QStringLiteral(" (SC)"))) forms::Unload(*this);
        }
    });
    // Saisie1 is the single editor that the grid shares between its cells, so both handlers ask
    // the grid for the current column to know what is being typed.
    Saisie1.Change = [this] { celluleChange(); };
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
}

frmModReg::~frmModReg()
{
    // After a normal unload m_grille is already null. Otherwise the grid is detached from its
    // screen adapter first, so that destroying the members cannot make it use an adapter already
    // gone.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmModReg::Construit()
{
    Caption(QStringLiteral("Mode règlement"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 4395);
    const QStringList legendes { QStringLiteral("Code:"), QStringLiteral("Libellé:"), QStringLiteral("%") };
    const int lx[] = { 120, 1680, 4560 };
    for (int i = 0; i < legendes.size(); ++i) {
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(legendes.at(i));
        // The third label is the unit of the total, not a field title: it sits on the total's row
        // at 3120 and starts at 4560, just after the total, which ends at 3480 + 1020 = 4500.
        l.Move(lx[i], i == 2 ? 3120 : 180, i == 2 ? 240 : 700, 255);
    }
    qorctl::StdSais& code = Saisie.cree(ChampCode);
    code.Param(QStringLiteral("A4@CODE Car=M"));
    code.Move(780, 120, 780, 315);
    qorctl::StdSais& libelle = Saisie.cree(ChampLibelle);
    libelle.Param(QStringLiteral("A30 Car=m"));
    libelle.Move(2400, 120, 3360, 315);
    Picture1.Move(120, 540, 5580, 2460);
    Picture1.BackColor(0xFFFFFF);
    qorctl::StdLabel& total = Info.cree(0);
    total.Alignment(1);
    total.Move(3480, 3120, 1020, 255);
    // The numbers are the indexes Bouton_Click switches on and have gaps. Tips and positions
    // follow the place in the list instead: button 9 is the fifth entry, takes the fifth tip and
    // lands at 120 + 4 * 810 = 3360. Inserting a button therefore means inserting a tip at the
    // same place.
    const QList<QPair<int, QString>> boutons { { 0, QStringLiteral("&Quitter;Ech") }, { 1, QStringLiteral("&Valider;F2") },
        { 7, QStringLiteral("&Graphiques") }, { 8, QStringLiteral("&Préférences") }, { 9, QStringLiteral("&Note;F12") },
        { 11, QStringLiteral("&Insérer;F9") }, { 12, QStringLiteral("&Suppr.;F10") } };
    const QStringList bulles { QString(), QString(), QStringLiteral("Graphiques"), QStringLiteral("Préférences"),
        QStringLiteral("Notes"), QStringLiteral("Insérer ligne (Ctrl Ins)"), QStringLiteral("Supprimer ligne (Ctrl Suppr)") };
    for (int i = 0; i < boutons.size(); ++i) {
        qorctl::StdBout& b = Bouton.cree(boutons[i].first);
        b.Caption(boutons[i].second);
        if (!bulles[i].isEmpty()) b.ToolTipText(bulles[i]);
        b.Move(120 + i * 810, 3480, 780, 420);
    }
    const QStringList suivants { QStringLiteral("Mode précédent"), QStringLiteral("Mode suivant") };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(i == 0 ? QStringLiteral("Précèdent") : QStringLiteral("Suivant"));
        b.ToolTipText(suivants[i]);
        b.Move(120 + i * 1080, 3060, 1020, 360);
    }
}

// Reads the defaults that PrepareLigne passes on when it fills a line. It runs at load and again
// as the callback of the preferences window; lines already in the grid are not revisited here,
// they meet the new defaults the next time they are prepared.
void frmModReg::InitPreferences()
{
    m_defauts.moisEntier = company::GetPref(QStringLiteral("MODRME"));
    m_defauts.jour = int(core::ValNum(company::GetPref(QStringLiteral("MODRJ"))));
    m_defauts.nj = int(core::ValNum(company::GetPref(QStringLiteral("MODRNJ"))));
    m_defauts.modeP = company::GetPref(QStringLiteral("MODRMP"));
}

void frmModReg::Form_Load()
{
    try {
        m_note.clear();
        m_total = 0;
        InitPreferences();
        InitScroll();
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Set last, once the grid exists: the opener tests it through IsLoad before showing the
        // card, and the focus handlers ignore events until then.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Mode de règlement (FL)"))) m_charge = false;
    }
}

// Builds the grid and its screen adapter. The adapter is created first because the grid keeps a
// plain pointer to it, which also sets the order of release in Form_Unload.
void frmModReg::InitScroll()
{
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    // The grid accepts as many rows as the record has lines, so the loop in EcritLignes covers
    // every row that can be typed.
    m_grille->Maxligne(LignesReglement);
    m_grille->Style(StyleGrilleReglements);
    // The workstation number is part of the key under which the grid's settings are kept, so each
    // workstation has its own; Form_Unload stores them.
    m_grille->TypeParametrage(QStringLiteral("MODER") + core::programme().NumPoste);
    const DefColonne colonnes[] = {
        { "%", "Pourcentage", "%", 47, grid::types::Nombre, QStringLiteral("3.2;>0;<100;B"), "" },
        { "T", "Type paiement", "T.", 93, grid::types::Choix, TypesPaiement + QStringLiteral(";#F"), "" },
        { "ME", "Mois entier", "Mois", 41, grid::types::Choix, QStringLiteral("&Non;&Oui;#F"), "" },
        { "NJ", "Nbre J.", "NJ", 50, grid::types::Nombre, QStringLiteral("3.0;>1;B"), "###;B" },
        { "JOUR", "Jour", "J.", 26, grid::types::Nombre, QStringLiteral("2.0;>1;<31;B"), "##;B" },
        { "MP", "Mode paiement", "Mode", 98, grid::types::Choix, ModesPaiement + QStringLiteral(";#F"), "" },
    };
    for (const DefColonne& d : colonnes) {
        auto c = std::make_shared<grid::Colonne>();
        c->Identifiant = QString::fromLatin1(d.id);
        c->TitreLong = QString::fromUtf8(d.titreLong);
        c->TitreCourt = QString::fromUtf8(d.titreCourt);
        c->Largeur = d.largeur;
        c->TypeSaisie(d.type);
        c->Localisation = grid::localisation::Grille;
        c->Format = d.format;
        c->FormatAff = QString::fromLatin1(d.formatAff);
        c->Style = Editable;
        m_grille->AddCol(c);
    }
    m_grille->FinParam();
    m_grille->MajEcran(0);
    // Must come before the wrapper below, which copies the GotFocus handler Saisie1 has at that
    // moment and calls it first. A handler assigned to Saisie1.GotFocus later would replace the
    // wrapper, and the line buttons would stay grey.
    grid::relieControles(*m_grille, *m_ecran);
    // The grid's editor with the focus: the lines' help, and the line buttons the header greyed.
    Saisie1.GotFocus = [this, grille = Saisie1.GotFocus] {
        if (grille) grille();
        if (!m_charge) return;
        HelpContextID(219);
        Bouton(11).Enabled(true);
        Bouton(12).Enabled(true);
    };
}

void frmModReg::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmModReg::Form_Unload(int&)
{
    // Releasing the code and storing the grid settings are best effort: an error there is
    // swallowed so that the rest of the unload still detaches the record object. The code is read
    // from the field, since the Quitter button has already emptied the one in the record.
    try {
        if (!Saisie(ChampCode).Text().isEmpty()) session::LibereOptionContexte(OptionReglements, Saisie(ChampCode).Text());
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    // The grid goes before the adapter it points to.
    m_grille.reset();
    m_ecran.reset();
    m_dernier = nullptr;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
    m_charge = false;
    // The record object outlives the card, so it is told that the card was quit and loses its
    // pointer to it before the card forgets the record.
    if (m_objet) {
        m_objet->indexBouton(BoutonQuitte);
        m_objet->AttacheFiche(nullptr);
    }
    m_objet = nullptr;
}

// ---------------------------------------------------------------- the record

void frmModReg::AfficheDonnees(int mode)
{
    if (!m_objet) return;
    m_mode = mode;
    // A copy keeps the label, note and lines of the source and loses only its code, which the user
    // must supply. This has to precede filling the code field below.
    if (mode == ModeCreation || mode == ModeCopie) m_objet->setCode(QString());
    const bool modification = mode == ModeModification;
    Saisie(ChampCode).Enabled(!modification);
    Saisie(ChampCode).Text(m_objet->vCode());
    Saisie(ChampLibelle).Text(m_objet->vNom());
    m_note = m_objet->vNote();
    ChargeLignes();
    const QString legende = QStringLiteral("Mode règlement")
        + (mode == ModeCopie ? QStringLiteral(" [Copier]") : modification ? QStringLiteral(" [Modifier]") : QStringLiteral(" [Créer]"));
    if (Caption() != legende) Caption(legende);
    Precsuiv(0).Enabled(modification);
    Precsuiv(1).Enabled(modification);
    Bouton(7).Enabled(modification);
    Bouton(9).Image(m_note.isEmpty() ? 9 : 10);
    // Focus is moved only when this card is the active form. The code field is disabled in
    // modification, so the label takes the focus there; m_dernier remembers the choice for
    // PRECSUIV_CLICK.
    if (EstActive()) {
        forms::Control& cible = modification ? static_cast<forms::Control&>(Saisie(ChampLibelle)) : Saisie(ChampCode);
        m_dernier = &cible;
        cible.SetFocus();
    }
}

void frmModReg::ChargeLignes()
{
    m_grille->MajEcran(0);
    while (m_grille->CurMaxLigne() > 0) m_grille->SupprimeDirect(1);
    m_total = 0;
    int g = 0;
    for (int n = 1; n <= LignesReglement; ++n) {
        const LigneReglement& l = m_objet->ligne(n);
        if (l.pour == 0) continue;
        ++g;
        m_grille->DonneeL(g, kPour, l.pour);
        m_grille->DonneeL(g, kMode, l.modeP);
        m_grille->DonneeL(g, kType, l.typeP);
        m_grille->DonneeL(g, kJours, l.nj);
        m_grille->DonneeL(g, kJour, l.jour);
        m_grille->DonneeL(g, kMois, l.moisEntier ? QStringLiteral("O") : QStringLiteral("N"));
        m_total = Total2(m_total + l.pour);
    }
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    afficheTotal();
}

// Copies the grid to the record, row n to line n. Lines beyond the last row only get a percentage
// of 0, which is enough for ChargeLignes to skip them; their other fields keep their old values.
void frmModReg::EcritLignes()
{
    for (int n = 1; n <= LignesReglement; ++n) {
        const bool tenue = n <= m_grille->CurMaxLigne();
        m_objet->setPour(n, tenue ? core::ValNum(m_grille->DonneeL(n, kPour)) : 0);
        if (!tenue) continue;
        m_objet->setTypeP(n, core::TexteOuVide(m_grille->DonneeL(n, kType)));
        m_objet->setNj(n, int(core::ValNum(m_grille->DonneeL(n, kJours))));
        m_objet->setJour(n, int(core::ValNum(m_grille->DonneeL(n, kJour))));
        m_objet->setMoisEntier(n, core::TexteOuVide(m_grille->DonneeL(n, kMois)) == u"O");
        m_objet->setModeP(n, core::TexteOuVide(m_grille->DonneeL(n, kMode)));
    }
}

void frmModReg::afficheTotal()
{
    Info(0).Caption(vb::Format(m_total, QStringLiteral("#,##0.00")));
}

// ---------------------------------------------------------------- the grid

void frmModReg::PrepareLigne(const QString& type)
{
    LigneGrilleReglement l;
    l.pour = core::ValNum(m_grille->Donnee(kPour));
    l.t = core::TexteOuVide(m_grille->Donnee(kType));
    l.me = core::TexteOuVide(m_grille->Donnee(kMois));
    l.nj = int(core::ValNum(m_grille->Donnee(kJours)));
    l.jour = int(core::ValNum(m_grille->Donnee(kJour)));
    l.mp = core::TexteOuVide(m_grille->Donnee(kMode));
    l.formatNJ = m_grille->GetCol(kJours)->Format;
    // The namespace is needed: without it the member function would hide the free one.
    accounts::PrepareLigne(l, type, m_defauts);
    m_grille->Donnee(kType, l.t);
    m_grille->Donnee(kMois, l.me);
    m_grille->Donnee(kJours, l.nj);
    m_grille->Donnee(kJour, l.jour);
    m_grille->Donnee(kMode, l.mp);
    m_grille->GetCol(kType)->Style = l.tOuvert ? Editable : Verrouillee;
    m_grille->GetCol(kMois)->Style = l.meOuvert ? Editable : Verrouillee;
    m_grille->GetCol(kJours)->Style = l.njOuvert ? Editable : Verrouillee;
    m_grille->GetCol(kJour)->Style = l.jourOuvert ? Editable : Verrouillee;
    m_grille->GetCol(kMode)->Style = l.mpOuvert ? Editable : Verrouillee;
    m_grille->GetCol(kMode)->Format = l.formatMP;
    m_grille->GetCol(kJours)->Format = l.formatNJ;
}

// Common exit for errors in grid callbacks: report, tell the grid, then unload. The caption is
// read before the unload, and callers return straight afterwards because the card is closing.
void frmModReg::erreurGrille(const QString& suffixe)
{
    core::GereErreur(Caption() + suffixe);
    m_grille->ErrScroll(-1);
    forms::Unload(*this);
}

void frmModReg::CelluleGotFocus(const QString&)
{
    try {
        core::AfficheStatut(m_grille->CurLig() >= 2 ? QStringLiteral("Ctrl+L:Copie ligne précédente") : QString());
        // An empty percentage receives a proposal while the total is below 100, and the total is
        // set to 100 at once. The proposal must be in the cell before its value is remembered
        // below: if 40 is proposed and the user types 30, CelluleLostFocus gets 100 + 30 - 40 =
        // 90.
        if (m_grille->Curcol() == kPour && core::ValNum(m_grille->Donnee(kPour)) == 0 && m_total < 100) {
            m_grille->Donnee(kPour, PourcentagePropose(m_total));
            m_total = 100;
            afficheTotal();
        }
        // After a paste the value from before it is kept, so that the total is corrected by the
        // real difference when the cell is left.
        if (m_valeurCollee)
            m_valeurCollee = false;
        else
            m_ancienneValeur = m_grille->Donnee(m_grille->Curcol());
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellGF)"));
    }
}

// Checks the cell being left: 0 goes with every refusal or error, -1 with acceptance. Validation
// relies on it through TraitementLostFocus.
int frmModReg::CelluleLostFocus(const QString&)
{
    try {
        // Going to Quitter skips the checks, so a half-typed value cannot hold the user in the
        // card.
        if (forms::Screen::ActiveControl() == &Bouton(0)) return -1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(
                QStringLiteral("!#") + core::ControleSaisie(Saisie1), core::TitreErreurSaisie, QString());
            return 0;
        }
        const QString col = m_grille->Curcol();
        const QString type = core::TexteOuVide(m_grille->Donnee(kType));
        QString refus;
        if (col == kPour) {
            // Only the difference is applied, without summing the rows again: with a total of 100,
            // changing a cell from 50 to 30 gives 100 + 30 - 50 = 80. This depends on
            // m_ancienneValeur holding the amount already counted for this cell.
            m_total
                = Total2(m_total + core::ValNum(m_grille->Donnee(kPour)) - core::ValNum(m_ancienneValeur));
            PrepareLigne(type);
            afficheTotal();
        } else if (col == kJours) {
            refus = ControleNombreJours(int(core::ValNum(m_grille->Donnee(kJours))),
                core::TexteOuVide(m_grille->Donnee(kMois)), type);
        } else if (col == kJour) {
            refus = ControleJourDuMois(int(core::ValNum(m_grille->Donnee(kJour))), type);
        }
        if (refus.isEmpty()) return -1;
        core::MsgBoite(refus, core::TitreErreurSaisie, QString());
        return 0;
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

// Follows the typing so that the other fields of the row open, close and fill before the cell is
// left. The total is not touched here; CelluleLostFocus corrects it once the value is final.
void frmModReg::celluleChange()
{
    // m_garde ignores a Change raised by the handler's own writes to the grid, which would
    // otherwise call it again.
    if (m_garde || !m_grille || !m_grille->DansScroll()) return;
    const QString col = m_grille->Curcol();
    const QString tape = Saisie1.Text();
    if (tape == core::TexteOuVide(m_grille->Donnee(col))) return;
    m_garde = true;
    try {
        if (col == kPour) {
            const double pour = core::ValNum(tape);
            QString type = core::TexteOuVide(m_grille->Donnee(kType));
            // A first percentage on a blank row gives it type C; going back to 0 passes an empty
            // type instead, so the row is prepared as one without a type.
            if (pour != 0 && type.isEmpty()) type = QStringLiteral("C");
            m_grille->Donnee(kPour, pour);
            PrepareLigne(pour == 0 ? QString() : type);
        } else if (col == kType) {
            PrepareLigne(core::TexteOuVide(Saisie1.Valeur()));
        }
    } catch (const vb::Erreur&) {
        // The guard is released before the error goes on to the caller; left set, it would make
        // the handler ignore all later typing.
        m_garde = false;
        throw;
    }
    m_garde = false;
}

void frmModReg::LigneGotFocus(const QString&)
{
    try {
        // Column styles still describe the row just left, hence the new preparation. It is skipped
        // when LigneLostFocus has announced a validation, as the user is leaving the grid.
        if (!m_validationAttendue) PrepareLigne(core::TexteOuVide(m_grille->Donnee(kType)));
    } catch (const vb::Erreur&) {
        erreurGrille(QStringLiteral(" (LigneGF)"));
    }
}

bool frmModReg::LigneLostFocus(const QString&)
{
    core::AfficheStatut(QString());
    m_validationAttendue = false;
    if (forms::Screen::ActiveControl() == &Bouton(12)) return true;
    // In creation, moving on to the next row with the total at 100 means the entry is complete.
    // The flag is only raised here; ForcerSortie does the validation. Rounding to 2 decimals keeps
    // tiny floating-point remainders from defeating the comparison.
    if (m_mode == ModeCreation && core::Arrondi(m_total, 2) == 100 && m_grille->Cause() == grid::deplacement::Suivante)
        m_validationAttendue = true;
    return true;
}

void frmModReg::ForcerSortie(const QString&)
{
    if (!m_validationAttendue) return;
    // Lowered before the click, so that a refused save does not leave a validation pending for the
    // next move.
    m_validationAttendue = false;
    Bouton_Click(1);
}

void frmModReg::retourentete2(const QString&)
{
    if (Saisie(ChampCode).Enabled())
        Saisie(ChampCode).SetFocus();
    else
        Saisie(ChampLibelle).SetFocus();
}

void frmModReg::touchesEditeur(int& KeyCode, int Shift)
{
    if (KeyCode == forms::vbKeyF7 || KeyCode == forms::vbKeyF11) {
        core::ecran().Bip();
        KeyCode = 0;
        return;
    }
    if (Shift != forms::vbCtrlMask) return;
    if (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete) {
        // KeyCode is a reference and is zeroed to consume the key, so the choice is noted first.
        const int touche = KeyCode == forms::vbKeyInsert ? forms::vbKeyF9 : forms::vbKeyF10;
        KeyCode = 0;
        Bouton_Click(touche == forms::vbKeyF9 ? 11 : 12);
        return;
    }
    if (KeyCode == 'L') {
        KeyCode = 0;
        if (m_grille->CurLig() <= 1) {
            core::ecran().Bip();
            return;
        }
        const QString col = m_grille->Curcol();
        // Ctrl+L copies the same column from the row above, which is why row 1 only beeps.
        m_grille->Donnee(col, m_grille->DonneeL(m_grille->CurLig() - 1, col));
        m_valeurCollee = true;
        return;
    }
    if (KeyCode == 'M') {
        KeyCode = 0;
        if (core::Arrondi(m_total, 2) == 100) return;
        // Ctrl+M gives this row what the other rows leave: with a total of 70 of which 20 is here,
        // 100 - (70 - 20) = 50.
        m_grille->Donnee(kPour, core::Arrondi(100 - (m_total - core::ValNum(m_grille->Donnee(kPour))), 2));
        m_total = 100;
        afficheTotal();
        m_valeurCollee = true;
    }
}

// ---------------------------------------------------------------- the header and buttons

void frmModReg::saisieGotFocus(int Index)
{
    // The focus moving while the card unloads reaches controls already gone.
    if (!m_charge) return;
    HelpContextID(16);
    // Inserting and deleting act on a grid row, so both buttons are greyed while a header field
    // has the focus; the editor's GotFocus in InitScroll enables them again.
    Bouton(11).Enabled(false);
    Bouton(12).Enabled(false);
    core::AfficheStatut(Index == ChampCode ? QStringLiteral("F11 : Premier code libre") : QString());
}

void frmModReg::saisieSortie(int Index)
{
    if (!EstActive() || !m_objet) return;
    if (forms::Screen::ActiveControl() == &Bouton(0)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            // An invalid entry is replaced by the value the field had on entry and does not reach
            // the record.
            champ.Text(champ.ValeurGotFocus());
            core::MsgErreurSaisie(champ, t);
            return;
        }
        m_dernier = &champ;
        if (Index == ChampLibelle) m_objet->setNom(champ.Text());
        // In modification the code is the identity of an existing record, so it is not handed
        // over.
        if (Index == ChampCode && m_mode != ModeModification) m_objet->setCode(champ.Text());
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// Commands of the card, also called by the grid keys and ForcerSortie. Nothing happens unless the
// card is the active form and has a record.
void frmModReg::Bouton_Click(int Index)
{
    if (!EstActive() || !m_objet) return;
    try {
        switch (Index) {
        case 0:
            // The record's empty code and button index tell its owner that the entry was
            // abandoned; the card does not unload itself here.
            m_objet->setCode(QString());
            m_objet->indexBouton(BoutonQuitte);
            return;
        case 1:
            // The cell still being edited goes through its checks first, and a refusal stops the
            // validation.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            // A shortcut can validate while the label keeps the focus, before saisieSortie has
            // handed its text to the record.
            if (forms::Screen::ActiveControl() == &Saisie(ChampLibelle)) m_objet->setNom(Saisie(ChampLibelle).Text());
            EcritLignes();
            // When nothing was written the card stays as it is, with the entry intact for
            // correction.
            if (m_objet->Maj() == MajNonEcrite) return;
            m_objet->indexBouton(BoutonValide);
            return;
        case 7:
            session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { QStringLiteral("LMODREG"), Saisie(ChampCode).Text() });
            return;
        case 8: {
            HelpContextID(6230);
            auto& f = forms::Instance<company::FrmPreference>();
            f.Affiche(this, QStringLiteral("MODR"), [this] { InitPreferences(); });
            return;
        }
        case 9:
            m_note = dialogs::SaisieMemo(m_note, Caption());
            Bouton(9).Image(m_note.isEmpty() ? 9 : 10);
            m_objet->setNote(m_note);
            return;
        case 11:
            m_grille->Insere();
            return;
        case 12:
            // Subtracted before the deletion, while the current row is still the one to be
            // removed.
            m_total = Total2(m_total - core::ValNum(m_grille->Donnee(kPour)));
            m_grille->Supprime();
            afficheTotal();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Saves the current mode, then moves to the neighbouring one; if the save writes nothing, the card
// stays on this record.
void frmModReg::PRECSUIV_CLICK(int Index)
{
    if (!m_objet) return;
    try {
        if (!Precsuiv(Index).Enabled()) {
            core::ecran().Bip();
            return;
        }
        EcritLignes();
        if (m_objet->Maj() == MajNonEcrite) return;
        if (Index == 0)
            m_objet->Precedent();
        else
            m_objet->SUIVANT();
        // The last field may have been disabled since, as the code field is in modification, so it
        // is tested before taking the focus.
        if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (PS C)"));
        forms::Unload(*this);
    }
}

// The order matters: page keys, F7 and F11 are settled here, F9 and F10 are offered to the grid,
// and only what remains reaches the general shortcuts.
void frmModReg::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!EstActive()) return;
    try {
        if (KeyCode == forms::vbKeyPageUp || KeyCode == forms::vbKeyPageDown) {
            core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            return;
        }
        if (KeyCode == forms::vbKeyF7) {
            core::ecran().Bip();
            KeyCode = 0;
            return;
        }
        if (KeyCode == forms::vbKeyF11) {
            KeyCode = 0;
            // F11 proposes a free code starting from the text typed, and only from the code field;
            // elsewhere it beeps.
            if (forms::Screen::ActiveControl() == &Saisie(ChampCode) && m_objet)
                Saisie(ChampCode).Text(m_objet->NextFreeCode(Saisie(ChampCode).Text()));
            else
                core::ecran().Bip();
            return;
        }
        if (m_grille && (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10)) {
            grid::TouchesGrille touches(*m_grille);
            if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmModReg::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// ---------------------------------------------------------------- the sheet

QString frmModReg::CodeAffiche() const
{
    // The cast is needed because the control array gives access to its elements only on a
    // non-const form; nothing is modified.
    return const_cast<frmModReg*>(this)->Saisie(ChampCode).Text();
}

void frmModReg::RestaureCode()
{
    qorctl::StdSais& code = Saisie(ChampCode);
    // In modification the code is disabled and cannot have changed, so there is nothing to
    // restore.
    if (!code.Enabled()) return;
    code.Text(code.ValeurGotFocus());
    code.SetFocus();
}

bool frmModReg::EstActive() const
{
    return forms::Screen::ActiveForm() == this;
}

void frmModReg::Active()
{
    SetFocus();
}

void frmModReg::Decharge()
{
    forms::Unload(*this);
}

// Registers how to open the card by name. The first argument carries the record object as a
// HoteFiche pointer, the second the name of the parent form; a missing or unsuitable object makes
// the request end silently.
void enregistreFrmModReg()
{
    session::EnregistreOuvreur(QStringLiteral("frmModReg"), [](const QVariantList& arguments) {
        auto* objet = dynamic_cast<ClsRgl*>(arguments.value(0).value<HoteFiche*>());
        if (!objet) return;
        frmModReg& f = forms::Nouvelle<frmModReg>();
        f.SetCls(objet);
        forms::Load(f);
        if (!f.IsLoad()) return;
        // Attached before the window opens, so the record object already knows its card while it
        // is being shown, and detached again if the opening fails.
        objet->AttacheFiche(&f);
        if (!core::OuvreFenetre(forms::InstanceParNom(arguments.value(1).toString()), f)) objet->AttacheFiche(nullptr);
    });
}

} // namespace accounts
