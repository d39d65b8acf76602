/*
 * Runs the entry sheet of one analytic budget: header fields, a grid of monthly lines, totals and
 * buttons. The opener ties the sheet to a budget object, and AfficheDonnees copies that object's
 * record into the fields and into m_calcul, the working copy from which the grid and totals are
 * drawn. Leaving a header field or an editable cell updates m_calcul and redraws. Header values
 * also go to the object at that moment, whereas the monthly lines reach it only on validation.
 * Form_Unload clears m_objet and the grid, so event handlers test m_objet before touching the
 * record.
 */
#include "analytic/fenetres/frmbudget.h"

#include "accounts/budgets.h"
#include "analytic/fenetres/grilleana.h"
#include "analytic/postes.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "entry/colonnes.h"
#include "grid/fenetres/ecranforms.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/numeroserreur.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace analytic {

namespace {

    // Base of the window caption. AfficheDonnees appends the mode to it, and the error messages
    // start with the resulting caption.
    const QString kTitreBudget = QStringLiteral("Budgétaire");
    // Option number under which Form_Unload releases the reserved budget code.
    constexpr int OptionBudgets = 93;
    constexpr long StyleGrilleBudget = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::RetourEntete | grid::style::PopupColonnes | grid::style::ModificationColonnage;

    // These identifiers must match the strings in the column list given to the grid in InitScroll,
    // because DescriptionColonne returns false for a name it does not find.
    const QString kMois = QStringLiteral("MOIS");
    const QString kPrevu = QStringLiteral("PREVU");
    const QString kPourc = QStringLiteral("POURC");
    const QString kMtPess = QStringLiteral("MTPESS");
    const QString kPourcPess = QStringLiteral("POURCPESS");
    const QString kRealise = QStringLiteral("REALISE");
    const QString kEcart = QStringLiteral("ECART");
    const QString kPourcMois = QStringLiteral("POURCMOIS");
    const QString kPourcExe = QStringLiteral("POURCEXE");

    QString texteMontant(double x)
    {
        return vb::Format(x, QStringLiteral("#,##0.00"));
    }

    // Columns whose typed value triggers a recalculation. Keep the list in step with the editable
    // flags in DescriptionColonne: CelluleLostFocus ignores a change in a column that is missing
    // here.
    bool estColonneSaisie(const QString& c) { return c == kPrevu || c == kPourc || c == kMtPess || c == kPourcPess; }

} // namespace

// The handlers are bound to the control arrays before Construit creates the elements, and they
// receive the index of the element that raised the event.
frmBudget::frmBudget()
    : FicheFormulaire(QStringLiteral("frmBudget"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisieGotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { saisieSortie(Index); });
    // Only the poste field has a list to search. Passing false opens that list without positioning
    // it on the typed text.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampPoste) ouvrePostes(false);
    });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index != ChampCode || !m_charge) return;
        try {
            core::ActiveSaisies(*this, Saisie(ChampCode), Saisie(ChampLibelle));
        } catch (const vb::Erreur&) {
            erreur(QStringLiteral(" (SC)"));
        }
    });
    comptes.GotFocus = [this] {
        // The text on entry is kept so that sortieComptes can tell whether it changed, and can put
        // it back when the user leaves for the preferences.
        m_comptesSauves = comptes.Text();
        m_dernier = &comptes;
        core::AfficheStatut(QString());
    };
    comptes.LostFocus = [this] { sortieComptes(); };
    // Saisie1 is the editor that the grid lays over its cells. KeyCode is passed by reference, so
    // the handler can cancel a key by setting it to zero.
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
}

frmBudget::~frmBudget()
{
    // The grid holds a plain pointer to the screen object. Cutting it here makes the order in
    // which the two members are destroyed irrelevant.
    if (m_grille) m_grille->ecran(nullptr);
}

void frmBudget::Construit()
{
    Caption(kTitreBudget);
    BorderStyle(forms::vbFixedDialog);
    // Lets the form see keys before the active control does, which Form_KeyDown relies on for F7,
    // F11 and the page keys.
    KeyPreview(true);
    Move(0, 0, 9600, 7500);
    const struct
    {
        int index;
        const char* legende;
        double x, y, l;
    } libelles[] = {
        { 0, "Code:", 120, 150, 700 }, { 1, "Libellé:", 2280, 150, 800 }, { 2, "Poste analytique :", 120, 540, 1500 },
        { 3, "Prévision exercice :", 3360, 540, 1600 }, { 4, "Comptes :", 120, 930, 1500 }, { 5, "Totaux :", 120, 6000, 900 },
    };
    for (const auto& l : libelles) {
        qorctl::StdLabel& t = Texte.cree(l.index);
        t.Caption(QString::fromUtf8(l.legende));
        t.Move(l.x, l.y, l.l, 255);
    }
    const struct
    {
        int index;
        const char* param;
        double x, y, l;
    } champs[] = {
        { ChampCode, "A8@CODE Car=M", 840, 120, 1200 },
        { ChampLibelle, "A30 Car=m", 3120, 120, 3600 },
        { ChampPoste, "A8@CODE Car=M RCH", 1680, 510, 1200 },
        { ChampPrevision, "N14.2", 5040, 510, 1680 },
    };
    for (const auto& c : champs) {
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Param(QString::fromLatin1(c.param));
        s.Move(c.x, c.y, c.l, 315);
    }
    Saisie(ChampPrevision).TypeChamp(1);
    comptes.MultiLine(true);
    comptes.ScrollBars(2);
    comptes.MaxLength(30000);
    comptes.Move(1680, 900, 7560, 600);
    Picture1.Move(120, 1620, 9000, 4260);
    Picture1.BackColor(0xFFFFFF);
    VScroll1.Move(9120, 1620, 240, 4260);
    // One total for each grid column except the month. These positions are provisional:
    // ModificationColonnage moves the labels under their columns once the grid can give its
    // measures.
    for (int i = 0; i < 8; ++i) {
        qorctl::StdLabel& t = Total.cree(i);
        t.Alignment(1);
        t.Move(1200 + i * 1000, 6000, 960, 255);
    }
    const struct
    {
        int index;
        const char* legende;
        const char* bulle;
    } boutons[] = {
        { BoutonQuitter, "&Quitter;Ech", "" }, { BoutonValider, "&Valider;F2", "" }, { BoutonCalculer, "&Calculer;F3", "" },
        { BoutonEuro, "&Euro;F8", "Affichage Euro/francs" }, { BoutonNote, "&Note;F12", "Notes" },
        { BoutonPreferences, "&Préférences", "Préférences" }, { BoutonGraphiques, "&Restaurer;F8", "Graphiques" },
    };
    // Buttons are placed by their order in the table, not by their index: the third one has rang 2
    // and so starts at 120 + 2 * 1020 = 2160.
    int rang = 0;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        if (*b.bulle) bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(120 + rang * 1020, 6420, 960, 420);
        ++rang;
    }
    const QStringList suivants { QStringLiteral("Budget précédent"), QStringLiteral("Budget suivant") };
    // Index 0 is the previous budget and 1 the next; PRECSUIV_CLICK depends on that order.
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = Precsuiv.cree(i);
        b.Caption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        b.ToolTipText(suivants[i]);
        b.Move(7860 + i * 600, 6420, 540, 420);
    }
}

// Runs at load and again as the callback of the preferences window, so a changed preference takes
// effect while the sheet is open.
void frmBudget::InitPreferences()
{
    m_calcul.pessimisteDefaut = core::ValNum(vb::Variant(company::GetPref(QStringLiteral("BUD100"))));
    // Automatic calculation is the default: an empty preference or any text other than N turns it
    // on. Blanks and case do not count, so " n " turns it off.
    m_realiseAuto = company::GetPref(QStringLiteral("BUD101")).trimmed().toUpper() != QLatin1String("N");
    // The manual button is of use only when the realised amounts are not recalculated
    // automatically.
    if (Bouton.existe(BoutonCalculer)) Bouton(BoutonCalculer).Enabled(!m_realiseAuto);
}

void frmBudget::Form_Load()
{
    try {
        HelpContextID(108);
        Saisie(ChampPrevision).Format(entry::FormatMontantsSignes());
        // Must come before InitPreferences, which stores the default pessimistic percentage in
        // m_calcul; building m_calcul afterwards would lose it.
        m_calcul = CalculBudget::PourDossier(QString());
        InitPreferences();
        try {
            InitScroll();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the layouts go and the grid starts again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            core::RazVue(QStringLiteral("BUDGETB"));
            InitScroll();
        }
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // Set last, so that handlers testing m_charge ignore the events raised while the sheet is
        // still being prepared.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Budgétaire  (FL)"))) m_charge = false;
    }
}

// Fills in the column asked for by its identifier and returns false when the identifier is
// unknown. The column number is the rank in the table, from 1, so PREVU gets 2; moving a row
// renumbers the columns.
bool frmBudget::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    struct Def
    {
        QString id;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        QString format;
        bool editable;
        long curseur;
        bool montant;
    };
    const QString fm = entry::FormatMontantsSignes();
    const Def defs[] = {
        { kMois, "Mois", "M", 50, QString(), false, 0, false },
        { kPrevu, "Prévu", "P", 75, fm, true, 0, true },
        { kPourc, "%", "%", 45, QStringLiteral("2.2;M;>0;<100"), true, 0, false },
        { kMtPess, "Prev. Pess.", "MP", 75, fm, true, 0, true },
        { kPourcPess, "%Pessimiste", "PP", 45, QStringLiteral("2.2;M;>0;<100"), true, 0, false },
        { kRealise, "Réalisé ", "R", 80, fm, false, 0xC0FFFF, true },
        { kEcart, "Ecart", "E", 80, fm, false, 0xC0FFFF, true },
        { kPourcMois, "% Mois", "%M", 45, QStringLiteral("2.2;M;G"), false, 0xC0FFC0, false },
        { kPourcExe, "% Exercice", "%E", 45, QStringLiteral("2.2;M;G"), false, 0xC0FFC0, false },
    };
    for (int i = 0; i < int(std::size(defs)); ++i) {
        const Def& d = defs[i];
        if (d.id != identifiant) continue;
        c.Identifiant = identifiant;
        c.Numero = i + 1;
        c.TitreLong = QString::fromUtf8(d.titreLong);
        c.TitreCourt = QString::fromUtf8(d.titreCourt);
        c.Largeur = d.largeur;
        // The month is the only text column; the other columns are numeric.
        c.TypeSaisie(i == 0 ? grid::types::Texte : grid::types::Nombre);
        c.Format = d.format;
        c.Style = d.editable ? grid::stylecol::Saisissable : grid::stylecol::Popup;
        if (i == 0) c.Localisation = grid::localisation::Grille;
        // Zero means that no colour is imposed and the grid keeps its own.
        if (d.curseur) c.CouleurInv = d.curseur;
        if (d.montant) {
            c.FormatAff = entry::FormatAffMontants();
            c.Monetaire = true;
        }
        return true;
    }
    return false;
}

// Builds the grid from nothing. It can run twice in one load, since Form_Load calls it again after
// clearing a stored layout that no longer fits.
void frmBudget::InitScroll()
{
    // On a second run the old grid still points to the old screen object, which the next line
    // destroys, so the link is cut first.
    if (m_grille) m_grille->ecran(nullptr);
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->MajEcran(0);
    m_grille->Form(this);
    // Default order and widths of the columns. The widths repeat those in DescriptionColonne and
    // should be changed in both places.
    m_grille->ListeColOrigine(QStringLiteral("MOIS@50//PREVU@75//POURC@45//MTPESS@75//POURCPESS@45//REALISE@80//"
                                             "ECART@80//POURCMOIS@45//POURCEXE@45//"));
    m_grille->ListeComplOrigine(QString());
    m_grille->ListeColNonGereOrigine(QString());
    m_grille->Maxligne(LignesBudget);
    // The layout is stored under a key that ends with the workstation number, so workstations do
    // not share their column settings.
    m_grille->TypeParametrage(QStringLiteral("BUDGETB") + core::programme().NumPoste);
    m_grille->CouleurInverse(65535);
    m_grille->Style(StyleGrilleBudget);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
}

void frmBudget::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmBudget::Form_Deactivate() { core::AfficheStatut(QString()); }

void frmBudget::Form_Unload(int&)
{
    // The code and the layout are saved from live controls and a live grid, so this precedes the
    // teardown. An exception here is swallowed so that the sheet still closes completely.
    try {
        // The reservation of a new code goes with the sheet.
        if (!Saisie(ChampCode).Text().isEmpty()) session::LibereOptionContexte(OptionBudgets, Saisie(ChampCode).Text());
        if (m_grille) m_grille->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    // The grid is detached and destroyed before the screen object it draws on.
    if (m_grille) m_grille->ecran(nullptr);
    m_grille.reset();
    m_ecran.reset();
    // This pointer designates a control of this form and must not outlive it.
    m_dernier = nullptr;
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
    m_charge = false;
    if (m_objet) {
        // Whatever caused the unload, the object is told that the sheet was quit before the link
        // between the two is cut.
        m_objet->indexBouton(accounts::BoutonQuitte);
        m_objet->AttacheFiche(nullptr);
    }
    m_objet = nullptr;
}

// Common exit for serious errors: reports, stops the grid and unloads the sheet. The suffix
// identifies the failing method in the message. Since Form_Unload releases the grid and the
// object, callers must return straight afterwards without using either.
void frmBudget::erreur(const QString& suffixe)
{
    core::GereErreur(Caption() + suffixe);
    if (m_grille) m_grille->ErrScroll(-1);
    forms::Unload(*this);
}

// ---------------------------------------------------------------- the record

void frmBudget::AfficheDonnees(int mode)
{
    // Fills the sheet from the attached object for a creation, a copy or a modification. It may
    // run several times on the same open sheet, so it resets what an earlier record left behind.
    if (!m_objet) return;
    try {
        m_mode = mode;
        // A copy keeps the other values of its source but, like a creation, starts without a code;
        // the one typed next is reserved when the field is left.
        if (mode == accounts::ModeCreation || mode == accounts::ModeCopie) m_objet->setCode(QString());
        const bool modification = mode == accounts::ModeModification;
        Precsuiv(0).Enabled(modification);
        Precsuiv(1).Enabled(modification);
        // The months of an existing budget count as entered by the user, so changing its yearly
        // forecast asks how to spread it. A new or copied budget starts with an even spread and no
        // question.
        m_moisModifies = modification;
        // An earlier display in modification mode may have left the field disabled.
        Saisie(ChampCode).Enabled(true);
        Saisie(ChampCode).Text(m_objet->vCode());
        Saisie(ChampLibelle).Text(m_objet->vNom());
        Saisie(ChampPoste).Text(m_objet->vPosteAna());
        comptes.Text(m_objet->vComptes());
        m_comptesSauves = comptes.Text();
        m_note = m_objet->vNote();
        // PourDossier returns a new calculation object, so the default pessimistic percentage read
        // from the preferences is carried across by hand.
        const double pessimiste = m_calcul.pessimisteDefaut;
        m_calcul = CalculBudget::PourDossier(m_objet->vComptes());
        m_calcul.pessimisteDefaut = pessimiste;
        m_calcul.prevExer = m_objet->vPrevExer();
        for (int i = 1; i <= LignesBudget; ++i) {
            LigneBudget& l = m_calcul.ligne(i);
            // Only the forecast and the two pessimistic values come from the record. The remaining
            // columns keep the defaults of LigneBudget until a calculation fills them.
            l = LigneBudget();
            l.prevu = m_objet->vPrevu(i);
            l.pourcPess = m_objet->vPourcPess(i);
            l.mtPess = m_objet->vMtPess(i);
        }
        affichePrevision();
        afficheLignes();
        const QString legende = kTitreBudget
            + (mode == accounts::ModeCopie ? QStringLiteral(" [Copier]")
                    : modification         ? QStringLiteral(" [Modifier]")
                                           : QStringLiteral(" [Créer]"));
        if (Caption() != legende) Caption(legende);
        core::ActiveSaisies(*this, Saisie(ChampCode), Saisie(ChampLibelle));
        if (EstActive()) {
            // In modification the focus goes to the label, because the code field is about to be
            // disabled.
            forms::Control& cible = modification ? static_cast<forms::Control&>(Saisie(ChampLibelle)) : Saisie(ChampCode);
            m_dernier = &cible;
            cible.SetFocus();
        }
        Bouton(BoutonNote).Image(m_note.isEmpty() ? 9 : 10);
        // The code of an existing budget never changes.
        if (modification) Saisie(ChampCode).Enabled(false);
        // For a creation the calculation waits until the accounts field is left; a copy or an
        // existing budget already has its accounts.
        if (m_realiseAuto && mode != accounts::ModeCreation) RealBudget();
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (AD)"));
    }
}

// Writes the forecast without thousands separators, since the field's text is later read back as a
// number by sortiePrevision and RealBudget.
void frmBudget::affichePrevision()
{
    Saisie(ChampPrevision).Text(vb::Format(m_calcul.prevExer, QStringLiteral("0.00")));
}

// Copies lines of m_calcul into the grid, with drawing suspended between the two MajEcran calls.
// Edits not yet taken into m_calcul are overwritten. The totals are refreshed even when a single
// line was asked for, because they depend on it.
void frmBudget::afficheLignes(int premiere, int derniere)
{
    m_grille->MajEcran(0);
    const vb::Variant debut = core::dossier().DateDebutN;
    for (int i = premiere; i <= derniere; ++i) {
        const LigneBudget& l = m_calcul.ligne(i);
        const vb::Variant mois = MoisLigne(debut, i);
        // A line without a date shows an empty month rather than a formatted empty value.
        m_grille->DonneeL(i, kMois, vb::Variant(mois.isEmpty() ? QString() : vb::Format(mois, QStringLiteral("mmm/yy"))));
        m_grille->DonneeL(i, kPrevu, vb::Variant(l.prevu));
        m_grille->DonneeL(i, kPourc, vb::Variant(l.pourc));
        m_grille->DonneeL(i, kMtPess, vb::Variant(l.mtPess));
        m_grille->DonneeL(i, kPourcPess, vb::Variant(l.pourcPess));
        m_grille->DonneeL(i, kRealise, vb::Variant(l.realise));
        m_grille->DonneeL(i, kEcart, vb::Variant(l.ecart));
        m_grille->DonneeL(i, kPourcMois, vb::Variant(l.pourcMois));
        m_grille->DonneeL(i, kPourcExe, vb::Variant(l.pourcExe));
    }
    m_grille->MajEcran(-1);
    m_grille->Refresh();
    afficheTotaux();
}

void frmBudget::afficheTotaux()
{
    const LigneBudget t = m_calcul.Totaux();
    // The order must match the column list in ModificationColonnage: label i is filled from entry
    // i here and placed under entry i there.
    const double v[8] = { t.prevu, t.pourc, t.mtPess, t.pourcPess, t.realise, t.ecart, t.pourcMois, t.pourcExe };
    for (int i = 0; i < 8; ++i)
        Total(i).Caption(texteMontant(v[i]));
}

// Puts the typed accounts into their normal form, then checks them. An empty message means they
// are accepted; otherwise the focus returns to the field and the result is false. An exception
// unloads the sheet and also gives false, so the caller stops in both cases.
bool frmBudget::AnalyseComptes()
{
    try {
        const QString saisi = ComptesSaisis(comptes.Text());
        if (saisi != comptes.Text()) comptes.Text(saisi);
        const QString message = ControleRacines(saisi);
        if (message.isEmpty()) return true;
        core::DonneFocus(comptes);
        core::MsgBoite(QStringLiteral("!#") + message, core::TitreErreurSaisie);
        return false;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (AC)"));
        return false;
    }
}

// Recalculates the realised amounts for the accounts and poste shown in the fields, then redraws
// the grid. Unlike most handlers here, an error is only reported and the sheet stays open.
void frmBudget::RealBudget()
{
    try {
        forms::Screen::MousePointer(forms::vbHourglass);
        if (!RacinesBudget(comptes.Text()).isEmpty()) core::AfficheStatut(QStringLiteral("Calcul en cours..."));
        // The nature of the budget and the yearly forecast are brought up to date first, so that
        // PoseRealise works with what the fields show now.
        m_calcul.charges = BudgetDeCharges(comptes.Text());
        m_calcul.prevExer = core::ValNum(vb::Variant(Saisie(ChampPrevision).Text()));
        m_calcul.PoseRealise(analytic::RealiseBudget(comptes.Text(), Saisie(ChampPoste).Text()));
        afficheLignes();
        core::AfficheStatut(QString());
        forms::Screen::MousePointer(forms::vbDefault);
    } catch (const vb::Erreur&) {
        forms::Screen::MousePointer(forms::vbDefault);
        core::GereErreur(Caption() + QStringLiteral(" (RB)"));
    }
}

// Checks made before validation. The first required field found empty gets the focus and ends the
// test; then the monthly forecasts are compared with the yearly one, and any difference needs the
// user's agreement.
bool frmBudget::TestOk()
{
    try {
        if (Saisie(ChampLibelle).Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!# La zone Nom doit être renseignée !"));
            core::DonneFocus(Saisie(ChampLibelle));
            return false;
        }
        if (Saisie(ChampPrevision).Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!# La zone Prévision Exercice doit être renseignée !"));
            core::DonneFocus(Saisie(ChampPrevision));
            return false;
        }
        if (comptes.Text().trimmed().isEmpty()) {
            core::MsgBoite(QStringLiteral("!# La zone Comptes doit être renseignée !"));
            core::DonneFocus(comptes);
            return false;
        }
        // The sign selects the wording. With months adding up to 12,500 for a yearly forecast of
        // 12,000, the difference is 500 and the message says "supérieure".
        const double d = m_calcul.EcartPrevuN();
        if (d == 0) return true;
        const double s = m_calcul.SommePrevuN();
        const QString question = QStringLiteral("?# La somme des prévisions mensuelles (") + vb::CStr(vb::Variant(s)).trimmed()
            + QStringLiteral(") est ") + (d > 0 ? QStringLiteral("supérieure") : QStringLiteral("inférieure"))
            + QStringLiteral("@ à la prévision totale de l'exercice (") + vb::CStr(vb::Variant(m_calcul.prevExer)).trimmed()
            + QStringLiteral(") pour un") + QStringLiteral("@ montant de ") + vb::Format(d).trimmed() + QStringLiteral(".@")
            + QStringLiteral(" Confirmez-vous la validation ? ");
        // Answer 1 is Oui: the months win, and the yearly forecast takes their sum in m_calcul,
        // the field and the object. The lines are then recalculated against the new figure. Any
        // other answer stops the validation and returns to the forecast.
        if (core::MsgBoite(question, QStringLiteral("Validation"), QStringLiteral("&Oui;+-&Non")) == 1) {
            m_calcul.prevExer = s;
            affichePrevision();
            m_objet->setPrevExer(s);
            m_calcul.Calculs(1, LignesBudget, QStringLiteral("0"));
            afficheLignes();
            return true;
        }
        core::DonneFocus(Saisie(ChampPrevision));
        return false;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (TO)"));
        return false;
    }
}

// ---------------------------------------------------------------- the grid

void frmBudget::CelluleGotFocus(const QString&)
{
    core::AfficheStatut(m_grille->CurLig() >= 2 ? QStringLiteral("Ctrl+L:Copie ligne précédente") : QString());
}

// Takes the value of the cell being left into m_calcul. It returns 0 after an entry error or an
// exception, and -1 in the other cases, including those where there was nothing to do.
int frmBudget::CelluleLostFocus(const QString&)
{
    try {
        // A user on the way to the quit button is not held back by an unfinished entry, which is
        // neither checked nor applied.
        if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return -1;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(QStringLiteral("!#") + core::ControleSaisie(Saisie1), core::TitreErreurSaisie);
            return 0;
        }
        const QString col = m_grille->Curcol();
        if (!estColonneSaisie(col)) return -1;
        const int i = m_grille->CurLig();
        if (i < 1 || i > LignesBudget) return -1;
        // The grid already holds the typed value while m_calcul still holds the previous one.
        // Comparing them avoids recalculating, and marking the months as modified, when the user
        // merely passes through a cell.
        const double nouveau = core::ValNum(m_grille->Donnee(col));
        LigneBudget& l = m_calcul.ligne(i);
        m_calcul.charges = BudgetDeCharges(comptes.Text());
        if (col == kPrevu && nouveau != l.prevu) {
            // Only the forecast and its percentage set this flag. It makes a later change of the
            // yearly forecast ask before replacing the months; edits of the pessimistic columns
            // leave it alone.
            m_moisModifies = true;
            m_calcul.ChangePrevu(i, nouveau);
        } else if (col == kPourc && nouveau != l.pourc) {
            m_moisModifies = true;
            m_calcul.ChangePourc(i, nouveau);
        } else if (col == kMtPess && nouveau != l.mtPess) {
            m_calcul.ChangeMtPess(i, nouveau);
        } else if (col == kPourcPess && nouveau != l.pourcPess) {
            m_calcul.ChangePourcPess(i, nouveau);
        } else {
            return -1;
        }
        // The field and the object are both realigned on the yearly forecast held by m_calcul
        // after the change.
        affichePrevision();
        afficheLignes(i, i);
        if (m_objet) m_objet->setPrevExer(m_calcul.prevExer);
        return -1;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CLF)"));
        return 0;
    }
}

void frmBudget::LigneGotFocus(const QString&) { }

// Keeps the totals aligned with the grid when its columns are moved or resized. Construit creates
// the labels from 0 to 7, so finding number 7 shows that all eight exist.
void frmBudget::ModificationColonnage()
{
    if (!m_grille || !Total.existe(7)) return;
    const QString colonnes[8] = { kPrevu, kPourc, kMtPess, kPourcPess, kRealise, kEcart, kPourcMois, kPourcExe };
    // The controls are placed in the form's scale, the grid's measures in pixels.
    const double echelle = Picture1.Width() > 0 && Picture1.ScaleWidth() > 0 ? Picture1.Width() / Picture1.ScaleWidth() : 1.0;
    for (int i = 0; i < 8; ++i) {
        const int gauche = m_grille->DimColonne(0, colonnes[i]);
        const int largeur = m_grille->DimColonne(1, colonnes[i]);
        // The label is 3 pixels narrower than its column, so a column of 3 pixels or less would
        // leave it no width; the total is hidden with it.
        if (largeur <= 3) {
            Total(i).Visible(false);
            continue;
        }
        Total(i).Visible(true);
        // With 15 form units per pixel, a column 50 pixels from the left and 75 wide gives a label
        // 750 units to the right of the picture's edge and (75 - 3) * 15 = 1080 units wide.
        Total(i).Move(Picture1.Left() + gauche * echelle, Total(i).Top(), (largeur - 3) * echelle, Total(i).Height());
    }
}

// Nothing is checked at line level, so leaving a line is always allowed; values are checked cell
// by cell.
bool frmBudget::LigneLostFocus(const QString&)
{
    core::AfficheStatut(QString());
    return true;
}

void frmBudget::retourentete2(const QString&)
{
    // The code field is disabled for an existing budget and cannot take the focus then.
    if (Saisie(ChampCode).Enabled())
        Saisie(ChampCode).SetFocus();
    else
        Saisie(ChampLibelle).SetFocus();
    core::DonneFocus(comptes);
}

// Special keys of the cell editor. Setting KeyCode to zero consumes the key; those not handled
// here keep their normal effect.
void frmBudget::touchesEditeur(int& KeyCode, int Shift)
{
    // Form_KeyDown lets F7 pass when the focus is outside the poste field, so it is dropped here
    // without a sound.
    if (KeyCode == forms::vbKeyF7) {
        KeyCode = 0;
        return;
    }
    if (KeyCode == forms::vbKeyF11) {
        core::ecran().Bip();
        KeyCode = 0;
        return;
    }
    if (Shift == (forms::vbCtrlMask | forms::vbAltMask) && KeyCode == 'O') {
        KeyCode = 0;
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->MajEcran(-1);
        return;
    }
    // An exact comparison: Ctrl combined with Shift or Alt does not reach the shortcuts below.
    if (Shift != forms::vbCtrlMask) return;
    if (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete) {
        // Lines are never inserted or deleted: the 24 months stay.
        KeyCode = 0;
        core::ecran().Bip();
        return;
    }
    if (KeyCode == 'L') {
        KeyCode = 0;
        if (m_grille->CurLig() <= 1) {
            core::ecran().Bip();
            return;
        }
        const QString col = m_grille->Curcol();
        m_grille->Donnee(col, m_grille->DonneeL(m_grille->CurLig() - 1, col));
    }
}

// ---------------------------------------------------------------- the header

void frmBudget::saisieGotFocus(int Index)
{
    if (!m_charge) return;
    core::AfficheStatut(Index == ChampCode ? QStringLiteral("F11 : Premier code libre")
            : Index == ChampPoste          ? QStringLiteral("F4 : Recherche; F7:Accès Fiche  - (Champ facultatif)")
                                           : QString());
    // Remembered so that the buttons can give the focus back to the field the user was working in.
    m_dernier = &Saisie(Index);
}

// Checks a header field when it is left and passes its value to the budget object. Nothing happens
// while the sheet is inactive, without a record, or when the user is going to the quit button.
void frmBudget::saisieSortie(int Index)
{
    if (!EstActive() || !m_objet) return;
    if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            // The value held on entry is put back before the message, so the field does not keep
            // text that failed the check.
            champ.Text(champ.ValeurGotFocus());
            core::MsgErreurSaisie(champ, t);
            return;
        }
        m_dernier = &champ;
        switch (Index) {
        case ChampCode:
            // An existing budget keeps its code, so there is nothing to check or reserve.
            if (m_mode == accounts::ModeModification) return;
            if (champ.Text().trimmed().isEmpty()) {
                QString t = QStringLiteral("!#Vous devez saisir le code du budget !");
                core::MsgErreurSaisie(champ, t);
                return;
            }
            // Reserves the code for this workstation; refused when another one holds it.
            m_objet->setCode(champ.Text());
            // A different code in the object means that the typed one was not accepted. The field
            // then shows the code the object holds and takes the focus again.
            if (m_objet->vCode() != champ.Text()) {
                champ.Text(m_objet->vCode());
                core::DonneFocus(champ);
            }
            return;
        case ChampLibelle:
            m_objet->setNom(champ.Text());
            return;
        case ChampPoste:
            sortiePoste();
            return;
        case ChampPrevision:
            sortiePrevision();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (SALF)"));
    }
}

// Handles a new yearly forecast. Zero only recalculates the lines; another value is spread over
// the months, evenly or in proportion to what they already hold. Cancelling puts the old figure
// back.
void frmBudget::sortiePrevision()
{
    const double valeur = core::ValNum(vb::Variant(Saisie(ChampPrevision).Text()));
    m_objet->setPrevExer(valeur);
    if (valeur == m_calcul.prevExer) return;
    // Kept for cancellation: going from 12,000 to 24,000 and then choosing Annuler restores 12,000
    // in m_calcul, the field and the object.
    const double ancienne = m_calcul.prevExer;
    m_calcul.prevExer = valeur;
    m_calcul.charges = BudgetDeCharges(comptes.Text());
    if (valeur == 0) {
        m_calcul.Calculs(1, LignesBudget, QStringLiteral("0"));
    } else {
        // Without months entered by the user, the even spread is applied with no question, since
        // no entry would be lost.
        int choix = 1;
        if (m_moisModifies)
            choix = core::MsgBoite(QStringLiteral("?# Vous venez de modifier la prévision pour l'exercice.")
                    + QStringLiteral("@Souhaitez-vous réaliser une répartition Constante @par mois ou au Prorata des "
                                     "prévisions déjà saisies ?"),
                QStringLiteral("Répartition Budgétaire"), QStringLiteral("&Constante;&Prorata;-&Annuler"));
        if (choix == 1) {
            // After an even spread the months no longer count as the user's own, so the next
            // change of forecast asks nothing. A proportional spread keeps them as such and the
            // question returns.
            m_moisModifies = false;
            m_calcul.RepartitionConstante();
        } else if (choix == 2) {
            m_moisModifies = true;
            m_calcul.RepartitionProrata();
        } else {
            m_calcul.prevExer = ancienne;
            affichePrevision();
            m_objet->setPrevExer(ancienne);
            return;
        }
    }
    afficheLignes();
}

// The poste is optional, so a blank is accepted without a lookup. An unknown one is refused: the
// previous value comes back, the list opens and the object is not updated.
void frmBudget::sortiePoste()
{
    qorctl::StdSais& champ = Saisie(ChampPoste);
    const QString poste = champ.Text().trimmed();
    if (champ.Text() != champ.ValeurGotFocus()) {
        if (!poste.isEmpty() && !PosteExiste(poste)) {
            champ.Text(champ.ValeurGotFocus());
            core::DonneFocus(champ);
            ouvrePostes(true);
            return;
        }
        // The poste takes part in the calculation of the realised amounts, which without any
        // account would have nothing to add up.
        if (m_realiseAuto && !comptes.Text().trimmed().isEmpty()) RealBudget();
    }
    m_objet->setPosteAna(champ.Text());
}

// Handles the end of entry in the accounts field. Text that did not change since entry is not
// analysed again, which spares a recalculation.
void frmBudget::sortieComptes()
{
    if (!EstActive() || !m_objet || !m_charge) return;
    // At this point the active control is already the one receiving the focus, which tells where
    // the user is going.
    forms::Control* vers = forms::Screen::ActiveControl();
    if (vers == &Bouton(BoutonQuitter)) return;
    try {
        // Opening the preferences abandons the current edit: the text held on entry comes back and
        // no check message gets in the way.
        if (vers == &Bouton(BoutonPreferences)) {
            comptes.Text(m_comptesSauves);
            return;
        }
        m_dernier = &comptes;
        m_objet->setComptes(comptes.Text());
        if (comptes.Text() == m_comptesSauves) return;
        if (!AnalyseComptes()) return;
        // Passed a second time because AnalyseComptes may have rewritten the text in its normal
        // form.
        m_objet->setComptes(comptes.Text());
        m_comptesSauves = comptes.Text();
        m_calcul.charges = BudgetDeCharges(comptes.Text());
        // RealBudget redraws the lines itself; without automatic calculation, the percentages and
        // differences are recalculated from the amounts already known.
        if (m_realiseAuto) {
            RealBudget();
        } else {
            m_calcul.Calculs(1, LignesBudget, QStringLiteral("0"));
            afficheLignes();
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (Comptes LF)"))) forms::Unload(*this);
    }
}

// Opens the selection list of postes on behalf of this sheet. The choice does not come back from
// here: it arrives through FromQorListe.
void frmBudget::ouvrePostes(bool positionne)
{
    session::DemandeListe d;
    d.code = ListePostes;
    d.proprietaire = Name();
    d.selection = true;
    const QString cherche = Saisie(ChampPoste).Text();
    if (session::OuvreListe(d) && positionne) lists::ChercherPremierListe(this, QStringLiteral("Code"), cherche);
}

// Receives the answer of a list opened by this sheet; other list types are ignored. It only fills
// in the poste field, whose check and recalculation take place when the field is left.
void frmBudget::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    if (typeListe.compare(ListePostes, Qt::CaseInsensitive) != 0) return;
    try {
        if (action == session::ActionChoixListe) {
            const vb::Variant id = liste.GetID();
            // A list row without an identifier leaves the field as it was.
            if (!core::EstVide(id)) Saisie(ChampPoste).Text(vb::CStr(id));
        } else if (action == 2) {
            liste.Ferme();
            Saisie(ChampPoste).Text(session::OuvreFicheListe(ListePostes, QString()));
        }
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (FQL)"));
    }
}

// ---------------------------------------------------------------- buttons and keys

void frmBudget::Bouton_Click(int Index)
{
    if (!EstActive() || !m_objet) return;
    try {
        switch (Index) {
        case BoutonQuitter:
            // Releases the reservation of a new code at once.
            m_objet->setCode(QString());
            m_objet->indexBouton(accounts::BoutonQuitte);
            return;
        case BoutonValider: {
            // A cell still being edited is processed first, so that its value reaches m_calcul
            // before the checks and the save. A refusal stops the validation.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            // TestOk comes first because it may change the yearly forecast and the lines, which
            // are copied to the object further down.
            if (!TestOk() || !AnalyseComptes()) return;
            m_objet->setNom(Saisie(ChampLibelle).Text());
            m_objet->setComptes(comptes.Text());
            m_objet->setPosteAna(Saisie(ChampPoste).Text());
            const vb::Variant debut = core::dossier().DateDebutN;
            // The whole working copy goes to the object at this point. The lines also receive the
            // code and the month, since both are derived from the sheet and not stored in
            // m_calcul.
            for (int i = 1; i <= LignesBudget; ++i) {
                const LigneBudget& l = m_calcul.ligne(i);
                m_objet->setCodeLig(i, Saisie(ChampCode).Text());
                m_objet->setMois(i, MoisLigne(debut, i));
                m_objet->setPrevu(i, l.prevu);
                m_objet->setPourcPess(i, l.pourcPess);
                m_objet->setMtPess(i, l.mtPess);
            }
            // When nothing was written, the sheet stays open with the user's entry and the object
            // is not told of a validation.
            if (m_objet->Maj() == accounts::MajNonEcrite) return;
            m_objet->indexBouton(accounts::BoutonValide);
            return;
        }
        case BoutonCalculer:
            // Clicking moved the focus to the button; it goes back to the last field used,
            // provided that field is still enabled.
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            if (Saisie(ChampCode).Text().trimmed().isEmpty()) {
                if (Saisie(ChampCode).Enabled()) Saisie(ChampCode).SetFocus();
                return;
            }
            RealBudget();
            return;
        case BoutonGraphiques:
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { QStringLiteral("BUDGET"), Saisie(ChampCode).Text() });
            return;
        case BoutonPreferences: {
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            auto& f = forms::Instance<company::FrmPreference>();
            // The callback applies the new preferences to this sheet without reopening it.
            f.Affiche(this, QStringLiteral("BUDGET"), [this] { InitPreferences(); });
            return;
        }
        case BoutonNote:
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            m_note = dialogs::SaisieMemo(m_note, Caption());
            // The picture on the button shows whether there is a note: 9 without, 10 with.
            Bouton(BoutonNote).Image(m_note.isEmpty() ? 9 : 10);
            m_objet->setNote(m_note);
            return;
        case BoutonEuro:
            // The grid shows its amounts in the other currency (not typed while converted).
            m_etatConvertisseur = core::PanneauConvertisseurFenetre(*this, m_etatConvertisseur, QString(), [this](double taux, bool inverse) {
                // Runs when the converter supplies a rate. Only the grid's display settings
                // change; the amounts in m_calcul stay in their own currency.
                m_grille->TauxInverse(inverse ? -1 : 0);
                m_grille->Cours(taux);
                m_grille->Refresh();
            });
            if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmBudget::PRECSUIV_CLICK(int Index)
{
    if (!m_objet) return;
    try {
        // The click handler can be reached by code as well as by the mouse, so the state of the
        // button is tested here too. AfficheDonnees enables both buttons only in modification.
        if (!Precsuiv(Index).Enabled()) {
            core::ecran().Bip();
            return;
        }
        // The update comes before the move; if it reports that nothing was written, the sheet
        // stays on the current budget.
        if (m_objet->Maj() == accounts::MajNonEcrite) return;
        if (Index == 0)
            m_objet->Precedent();
        else
            m_objet->SUIVANT();
        if (m_dernier && m_dernier->Enabled()) m_dernier->SetFocus();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (PS C)"));
        forms::Unload(*this);
    }
}

// Sees keys before the active control does. Zeroing KeyCode keeps a key from the control; what is
// not handled here goes on to the common shortcuts in GereTouches.
void frmBudget::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!EstActive()) return;
    try {
        if (KeyCode == forms::vbKeyPageUp || KeyCode == forms::vbKeyPageDown) {
            core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            return;
        }
        if (KeyCode == forms::vbKeyF7) {
            // Returning without clearing KeyCode lets F7 continue to the control that has the
            // focus.
            if (forms::Screen::ActiveControl() != &Saisie(ChampPoste)) return;
            KeyCode = 0;
            const QString code = session::OuvreFicheListe(ListePostes, Saisie(ChampPoste).Text());
            if (!code.isEmpty()) Saisie(ChampPoste).Text(code);
            return;
        }
        if (KeyCode == forms::vbKeyF11) {
            KeyCode = 0;
            // The code proposed is only placed in the field. Leaving the field then passes it to
            // the object like a typed one. Anywhere else the key just beeps.
            if (forms::Screen::ActiveControl() == &Saisie(ChampCode) && m_objet)
                Saisie(ChampCode).Text(m_objet->NextFreeCode(Saisie(ChampCode).Text()));
            else
                core::ecran().Bip();
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmBudget::Form_KeyPress(int& KeyAscii)
{
    // Dropped at the character stage so that no control receives Escape as input.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// ---------------------------------------------------------------- the opener

void enregistreFenetreBudget()
{
    session::EnregistreOuvreur(QStringLiteral("frmBudget"), [](const QVariantList& arguments) {
        // Argument 0 carries the budget object and argument 1 the name of the calling form. A
        // missing or unsuitable first argument gives a null pointer, and no sheet is created.
        auto* objet = dynamic_cast<accounts::ClsBudget*>(arguments.value(0).value<accounts::HoteFiche*>());
        if (!objet) return;
        frmBudget& f = forms::Nouvelle<frmBudget>();
        // The object is set before loading so that handlers find a record as soon as the sheet is
        // live.
        f.SetCls(objet);
        forms::Load(f);
        // A failed load leaves nothing to show, and the object has not been attached yet, so there
        // is nothing to undo.
        if (!f.IsLoad()) return;
        objet->AttacheFiche(&f);
        // The sheet is attached before it opens; if the opening is refused, the link is removed so
        // that the object does not keep a sheet that is not shown.
        if (!core::OuvreFenetre(forms::InstanceParNom(arguments.value(1).toString()), f)) objet->AttacheFiche(nullptr);
    });
}

} // namespace analytic
