/*
 * Runs the chart-of-accounts card: it builds the fields, option boxes, tabs and three grids in
 * code, shows one account in them and feeds entries back to the record as each field, box or cell
 * is left. SetClsAff supplies the controller and creates the CarteCompte, which holds the account,
 * and the analytic split built on it. AfficheDonnees puts an account on show, and Enregistre
 * collects the grids and supplementary fields before the card writes. m_affichage is raised while
 * code fills controls, so that change handlers stand aside; m_charge is raised at the end of
 * Form_Load and lowered in Form_Unload.
 */
#include "accounts/fenetres/frmplancp.h"
#include "accounts/fenetres/champstdsais.h"

#include <iterator>

#include "accounts/affichage.h"
#include "accounts/fenetres/frmpcg.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/html.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/supplements.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/rib.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/touchesgrille.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "server/clsana.h"
#include "server/clscompte.h"
#include "session/commandes.h"
#include "session/fenetres/telephonie.h"
#include "session/listes.h"

#include <QVariant>

namespace accounts {

namespace {

    using server::ClsCompte;

    using namespace champscarte;
    // Number of elements created in RubSup and TxtSup. A table with more supplementary fields is
    // cut to its first ten, so valid indexes run from 0 to 9 and the loops over these arrays stop
    // there.
    constexpr int kSupplementsMax = 10;

    // The buttons.
    constexpr int kEuro = 13;

    // The grids and their columns.
    const QString kAna = QStringLiteral("ANA");
    // The three grids share one set of call-backs. Each grid receives its name in initScroll, and
    // the call-backs compare nomScroll with these constants to tell which grid is speaking.
    const QString kRib = QStringLiteral("RIB");
    const QString kTva = QStringLiteral("TVA");
    const QString kPoste = QStringLiteral("Poste");
    const QString kDesPoste = QStringLiteral("Desposte");
    const QString kPourcent = QStringLiteral("P");
    const QString kRacine = QStringLiteral("Racine");
    const QString kLibelle = QStringLiteral("Libelle");
    const QString kSelect = QStringLiteral("Select");
    // The order of these five columns is repeated in InitDonneeScrollRib and ligneRib, which pair
    // them by position with the members of LigneRib. Reordering one of the three alone would put
    // values in the wrong columns.
    const QString kColonnesRib[] = { QStringLiteral("Domi"), QStringLiteral("Banque"),
        QStringLiteral("Guichet"), QStringLiteral("CompteBqe"), QStringLiteral("Rib") };
    // Serves both as the grid's row limit and as the bound when its rows are read back, so the two
    // cannot drift apart.
    constexpr int kLignesAnalytiques = CarteCompte::LignesAnalytiques;
    constexpr int kEditable = grid::stylecol::Saisissable;
    constexpr int kVerrouillee = grid::stylecol::Popup;

    // A cell that was never filled holds null or empty and gives an empty string. Other values are
    // trimmed, so a cell holding nothing but spaces compares equal to an empty one.
    QString texteCellule(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
    }
    // A blank percentage counts as 0, which lets the split's arithmetic use a row that has no
    // percentage yet.
    double nombreCellule(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? 0 : core::ValNum(v);
    }

    // One row per entry field. The index is also the number handed to CarteCompte::PrendChamp and
    // TexteChamp, so it cannot be changed here alone. Several labels have a number different from
    // their field's, which is why both are kept.
    struct ChampCompte
    {
        int index;
        int texte; // the label's index, -1 for none
        const char* libelle;
        // Format string given to StdSais::Param. It is empty for kHorsPlace, kTypeTva and
        // kTypeTaux, which construitChamps sets up as choice fields with a list of options
        // instead.
        const char* param;
        int onglet; // -1: the header
        int ligne;
        int colonne; // 0 or 1
        int largeur;
    };

    // The layout: rows of 380 twips inside the tabs, two columns.
    const ChampCompte kChampsCompte[] = {
        { kCompte, 0, "Compte Comptable :",
            "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=N Plg=[0-9][0-9]* ", -1, 0, 0, 1500 },
        { kNom, 1, "Désignation :", "A30 Car=m ", -1, 1, 0, 4500 },
        { kDebitP1, 14, "Débit/Crédit N-1:", "N15.2 AFF=0: Plg=0->", 0, 8, 0, 1500 },
        { kCreditP1, -1, "", "N15.2 AFF=0: Plg=0->", 0, 8, 1, 1500 },
        { kDebitP2, 15, "Débit/Crédit N-2:", "N15.2 AFF=0: Plg=0->", 0, 9, 0, 1500 },
        { kCreditP2, -1, "", "N15.2 AFF=0: Plg=0->", 0, 9, 1, 1500 },
        { kUnite, 43, "Unité:", "A3 ", 0, 5, 1, 600 },
        { kCivilite, 50, "Civilité:", "A15 Sel=-1 ", 1, 0, 0, 2000 },
        { 51, 51, "Interlocuteur:", "A30 Sel=-1 ", 1, 1, 0, 3000 },
        { 52, 52, "Adresse:", "A30 Sel=-1 ", 1, 2, 0, 3000 },
        { 53, 53, "Suite:", "A30 Sel=-1 ", 1, 3, 0, 3000 },
        { kCodePostal, 54, "CP/ Ville:", "A10 Sel=-1 ", 1, 4, 0, 900 },
        { kVille, -1, "", "A30 Sel=-1 ", 1, 4, 0, 2040 },
        { 56, 56, "Pays:", "A30 Sel=-1 ", 1, 5, 0, 3000 },
        { kTel, 57, "Téléphone:", "A30 Sel=-1 RCH=TEL", 1, 6, 0, 2000 },
        { kFax, 58, "Télécopie:", "A30 Sel=-1 RCH=TEL", 1, 7, 0, 2000 },
        { kMobile, 16, "Tél. mobile", "A30 Sel=-1 RCH=TEL", 1, 8, 0, 2000 },
        { kMail, 59, "E-mail", "A100 Sel=-1 RCH=EMAIL", 1, 9, 0, 3000 },
        { kSite, 62, "Site Internet", "A255 Sel=-1 RCH=HTTP", 1, 10, 0, 3000 },
        { 60, 60, "N°Ident.:", "A30 Sel=-1 ", 1, 11, 0, 3000 },
        { kReglement, 80, "Règlement:", "A4@CODE Car=M RCH", 1, 0, 1, 800 },
        { kHorsPlace, 3, "H/S Place :", "", 1, 1, 1, 2400 },
        { kPlafond, 86, "Plafond encours:", "N15.2 AFF=0: ", 1, 2, 1, 1500 },
        { kDomi, 81, "Domiciliation:", "A30 Sel=-1 ", 1, 4, 1, 2600 },
        { 82, 82, "Banque", "A5 Car=M Sel=-1 ", 1, 5, 1, 800 },
        { 83, 83, "Guichet", "A5 Car=M Sel=-1 ", 1, 6, 1, 800 },
        { 84, 84, "Compte", "A11 Car=M Sel=-1 ", 1, 7, 1, 1500 },
        { kCleRib, 2, "Clé RIB", "A2 Car=M Sel=-1 ", 1, 8, 1, 450 },
        { kTauxTva, 91, "Taux T.V.A:", "N2.2 AFF=0: Plg=0->", 4, 0, 0, 800 },
        { kTypeTva, 10, "Catégorie Achats / Ventes", "", 4, 2, 0, 3000 },
        { kTypeTaux, 17, "Type de taux", "", 4, 3, 0, 3000 },
    };

    constexpr double kHautLigne = 380;
    // Top of a row inside a tab: row 0 is at 480 and row 5 at 480 + 5 * 380 = 2380. The boxes and
    // grids use the same function, so they stay level with the fields.
    double ligneY(int ligne)
    {
        return 480 + ligne * kHautLigne;
    }
    double colonneLibelle(int colonne)
    {
        return colonne == 0 ? 120 : 5160;
    }
    // With colonneLibelle this leaves 1800 - 120 = 1680 twips for a label in the left column and
    // 6800 - 5160 = 1640 in the right one.
    double colonneChamp(int colonne)
    {
        return colonne == 0 ? 1800 : 6800;
    }

    // Gives the focus to a control that can take it (the value a field had on entering is
    // remembered anew, unlike core::DonneFocus, which gives the focus back after a refusal).
    void focus(forms::Control& c)
    {
        // A hidden or disabled control is passed over silently, so callers may name a target whose
        // state depends on the account without testing it themselves.
        if (c.Visible() && c.Enabled()) c.SetFocus();
    }

} // namespace

// Ties each control array's events to one handler that receives the element's index. The editors
// of the grids, Saisie1 to Saisie3, get their handlers later in initScroll, because those need the
// grid to exist.
FrmPlanCp::FrmPlanCp()
    : Form(QStringLiteral("FrmPlanCp"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::KeyDown,
        [this](int Index, int& KeyCode, int Shift) { Saisie_KeyDown(Index, KeyCode, Shift); });
    Coche.lie(&forms::Control::Click, [this](int Index) { Coche_Click(Index); });
    Coche.lie(&forms::Control::GotFocus, [this](int Index) { Coche_GotFocus(Index); });
    Coche.lie(&forms::Control::LostFocus, [this](int Index) { Coche_LostFocus(Index); });
    // A supplementary field that takes the focus brings its tab forward. The m_charge test ignores
    // focus moves that happen while the window is being loaded or taken down.
    RubSup.lie(&forms::Control::GotFocus, [this](int) {
        if (!m_charge) return;
        core::AfficheStatut(QString());
        if (Onglet.Tab() != PageSupplements) selectionneOnglet(PageSupplements);
    });
    RubSup.lie(&qorctl::StdSais::Sortie, [this](int Index) { RubSup_Sortie(Index); });
    Onglet.GotFocus = [this] { Onglet_GotFocus(); };
}

FrmPlanCp::~FrmPlanCp() = default;

// ---------------------------------------------------------------- building

void FrmPlanCp::Construit()
{
    Caption(QStringLiteral("Plan comptable"));
    BorderStyle(forms::vbFixedDialog);
    // The form receives keys before the focused control does. Form_KeyDown depends on this for F5,
    // F7, F9 to F11 and the page keys.
    KeyPreview(true);
    Move(0, 0, 10200, 7900);
    Onglet.Move(120, 960, 9840, 5820);
    // PageTva is the highest page number, so the count is one more. The pages have to exist before
    // their captions are set and controls are placed on them.
    Onglet.Tabs(PageTva + 1);
    Onglet.TabCaption(PageComplement, QStringLiteral("&Complément"));
    Onglet.TabCaption(PageTiers, QStringLiteral("&Tiers"));
    Onglet.TabCaption(PageAnalytique, QStringLiteral("&Analytique"));
    Onglet.TabCaption(PageSupplements, QStringLiteral("&Suppléments"));
    Onglet.TabCaption(PageTva, QStringLiteral("&TVA"));
    construitChamps();
    construitCoches();
    construitBoutons();
    struct G
    {
        forms::PictureBox& picture;
        forms::VScrollBar& barre;
        int onglet;
        double x, y, largeur, hauteur;
    };
    // Each grid is a picture box with its scroll bar set against the right edge. The analytic one
    // runs from 120 to 120 + 5400 = 5520, and its bar takes the next 255 twips. The bank grid
    // starts at the row of the bank fields it replaces.
    const G grilles[] = {
        { Picture1, VScroll1, PageAnalytique, 120, ligneY(0), 5400, 3600 },
        { Picture2, VScroll2, PageTiers, colonneLibelle(1), ligneY(4), 4200, 1900 },
        { Picture3, VScroll3, PageTva, 120, ligneY(5), 3600, 2400 },
    };
    for (const G& g : grilles) {
        g.picture.Move(g.x, g.y, g.largeur, g.hauteur);
        g.picture.BackColor(0xFFFFFF);
        g.barre.Move(g.x + g.largeur, g.y, 255, g.hauteur);
        Onglet.placeDansOnglet(g.picture, g.onglet);
        Onglet.placeDansOnglet(g.barre, g.onglet);
    }
}

// Creates each field of kChampsCompte with its label. Column and row give the position, then a few
// fields that share a row with another are shifted by hand.
void FrmPlanCp::construitChamps()
{
    for (const ChampCompte& c : kChampsCompte) {
        // Header rows are 420 twips apart starting at 120, so the account number sits at 120 and
        // the name at 540. Fields inside a tab use ligneY.
        const double y = c.onglet < 0 ? 120 + c.ligne * 420 : ligneY(c.ligne);
        double x = colonneChamp(c.colonne);
        // The labels of the "&TVA" tab are longer.
        if (c.onglet == PageTva) x += 1100;
        // The town follows the postal code on the same row: 1800 + 960 = 2760, just past the
        // code's box, which ends at 1800 + 900 = 2700.
        if (c.index == kVille) x += 960;
        // The credit stands beside its debit, whatever column the table gives: 1800 + 1620 = 3420,
        // while the debit box ends at 1800 + 1500 = 3300.
        if (c.index == kCreditP1 || c.index == kCreditP2) x = colonneChamp(0) + 1620;
        if (c.texte >= 0) {
            qorctl::StdLabel& t = Texte.cree(c.texte);
            t.Caption(QString::fromUtf8(c.libelle));
            // The label stops 60 twips short of its field. For x = 1800 it is 1800 - 120 - 60 =
            // 1620 wide; on the VAT tab x is 2900 and the label grows to 2720.
            t.Move(colonneLibelle(c.colonne), y + 30, x - colonneLibelle(c.colonne) - 60, 300);
            if (c.onglet >= 0) Onglet.placeDansOnglet(t, c.onglet);
        }
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Move(x, y, c.largeur, 330);
        // The three choice fields take a list of options with marked letters instead of a Param
        // string. prendValeur must treat the same three apart, reading them through
        // core::LettreChoisie and not through Text.
        if (c.index == kHorsPlace) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Sur place;&Hors place"));
        } else if (c.index == kTypeTva) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&France;&Corse;&DOM-TOM;CEE &Intracommunautaire;&Export"));
        } else if (c.index == kTypeTaux) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("Taux &Normal;Taux &Réduit;Autre Taux &1;Autre Taux &2;Autre Taux &3"));
        } else {
            s.Param(QString::fromUtf8(c.param));
        }
        if (c.onglet >= 0) Onglet.placeDansOnglet(s, c.onglet);
    }
    // The read-only labels: the payment terms' name, the balance and the two dates.
    struct Lecture
    {
        int info;
        int texte;
        const char* libelle;
        int onglet;
        double x, y;
    };
    const Lecture lectures[] = {
        { 1, -1, "", PageTiers, colonneChamp(1) + 900, ligneY(0) + 30 },
        { 2, 87, "Encours:", PageComplement, colonneChamp(0), ligneY(10) + 30 },
        { 3, 5, "Date création:", PageComplement, colonneChamp(0), ligneY(11) + 30 },
        { 4, 6, "Date modification :", PageComplement, colonneChamp(0), ligneY(12) + 30 },
    };
    // Info(1) has no label of its own because it completes the payment terms field: it starts at
    // 6800 + 900 = 7700, right after the code's box, which ends at 7600.
    for (const Lecture& l : lectures) {
        qorctl::StdLabel& info = Info.cree(l.info);
        info.Move(l.x, l.y, 2400, 300);
        Onglet.placeDansOnglet(info, l.onglet);
        if (l.texte < 0) continue;
        qorctl::StdLabel& t = Texte.cree(l.texte);
        t.Caption(QString::fromUtf8(l.libelle));
        t.Move(colonneLibelle(0), l.y, colonneChamp(0) - 180, 300);
        Onglet.placeDansOnglet(t, l.onglet);
    }
    // All ten pairs are created whatever the table holds. Form_Load then gives the used ones their
    // caption and format, and AfficheChampsCompte hides those past the table's last field.
    for (int i = 0; i < kSupplementsMax; ++i) {
        qorctl::StdLabel& t = TxtSup.cree(i);
        t.Caption(QStringLiteral("Rubrique supplém. ") + QString::number(i + 1) + u':');
        t.Move(colonneLibelle(0), ligneY(i) + 30, 2200, 300);
        qorctl::StdSais& s = RubSup.cree(i);
        s.Param(QStringLiteral("A30000"));
        s.Move(colonneChamp(0) + 600, ligneY(i), 5400, 330);
        Onglet.placeDansOnglet(t, PageSupplements);
        Onglet.placeDansOnglet(s, PageSupplements);
    }
}

void FrmPlanCp::construitCoches()
{
    struct C
    {
        int index;
        const char* legende;
        int onglet;
        int ligne;
        int colonne;
    };
    // Column 0 holds the general options and column 1 their counterparts during entry. The
    // schedule, matching and analytic options keep the same row in both columns, so each pair
    // reads across.
    const C coches[] = {
        { kEcheancier, "Echéancier:", PageComplement, 1, 0 },
        { kLettrage, "Lettrage:", PageComplement, 2, 0 },
        { kAnalytique, "Analytique:", PageComplement, 3, 0 },
        { kCumulable, "Cumulable:", PageComplement, 4, 0 },
        { kReportPointage, "Ecritures non pointées:", PageComplement, 5, 0 },
        { kReportLettrage, "Ecritures non lettrées:", PageComplement, 6, 0 },
        { kEcheancierSaisie, "Echéancier en saisie:", PageComplement, 1, 1 },
        { kLettrageSaisie, "Lettrage en saisie:", PageComplement, 2, 1 },
        { kAnalytiqueSaisie, "Analytique en saisie:", PageComplement, 3, 1 },
        { kQuantite, "Quantité:", PageComplement, 4, 1 },
        { kSommeil, "En Sommeil :", PageComplement, 7, 0 },
        { kEncaissement, "T.V.A./Encaissement:", PageTva, 1, 0 },
    };
    for (const C& c : coches) {
        qorctl::StdCoche& coche = Coche.cree(c.index);
        coche.Caption(QString::fromUtf8(c.legende));
        coche.Move(colonneLibelle(c.colonne), ligneY(c.ligne), 3000, 330);
        Onglet.placeDansOnglet(coche, c.onglet);
    }
    StdLabel1.Caption(QStringLiteral("Options générales"));
    StdLabel1.Move(colonneLibelle(0), ligneY(0) + 30, 3000, 300);
    Onglet.placeDansOnglet(StdLabel1, PageComplement);
    StdLabel2.Caption(QStringLiteral("Options en saisie"));
    StdLabel2.Move(colonneLibelle(1), ligneY(0) + 30, 3000, 300);
    Onglet.placeDansOnglet(StdLabel2, PageComplement);
    StdLabel3.Caption(QStringLiteral("Racine des bases HT associées :"));
    // Row 4, one row above the grid of VAT roots, which starts at row 5.
    StdLabel3.Move(120, ligneY(4) + 30, 3600, 300);
    Onglet.placeDansOnglet(StdLabel3, PageTva);
}

void FrmPlanCp::construitBoutons()
{
    struct B
    {
        int index;
        const char* legende;
        const char* bulle;
    };
    const B boutons[] = {
        { core::kValider, "&Valider;F2", "" },
        { core::kQuitter, "&Quitter;Ech", "" },
        { core::kNote, "&Note;F12", "Notes" },
        { core::kPreferences, "&Préférences", "Préférences" },
        { kEuro, "&Euro;F8", "Affichage Euro/franc" },
        { core::kGraphique, "&Graphique", "Graphiques" },
    };
    int colonne = 0;
    // The buttons are laid left to right in table order, 1140 twips apart: 120, 1260, 2400 and so
    // on up to 5820 for the sixth. Adding a row to the table shifts those after it.
    for (const B& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Move(120 + colonne++ * 1140, 6960, 1080, 420);
    }
    // Index 0 is the previous account and index 1 the next one; PRECSUIV_CLICK tells the direction
    // from this index.
    qorctl::StdBout& precedent = Precsuiv.cree(0);
    precedent.Caption(QStringLiteral("<"));
    precedent.ToolTipText(QStringLiteral("Compte précèdent"));
    precedent.Move(8760, 120, 540, 360);
    qorctl::StdBout& suivant = Precsuiv.cree(1);
    suivant.Caption(QStringLiteral(">"));
    suivant.ToolTipText(QStringLiteral("Compte suivant"));
    suivant.Move(9360, 120, 540, 360);
}

// The split was built from the old card, so it is released before that card is replaced. A null
// controller leaves the window without a card, and the handlers then return at their first test.
// The result is false in both cases.
bool FrmPlanCp::SetClsAff(ClsAffCompte* controleur)
{
    m_controleur = controleur;
    m_repartition.reset();
    m_carte = controleur ? std::make_unique<CarteCompte>(*controleur) : nullptr;
    if (m_carte) m_repartition = std::make_unique<RepartitionCarte>(*m_carte);
    return false;
}

// Common end of the handlers' catch blocks. The error may have struck while m_affichage was
// raised, which would leave the change handlers deaf, so it is lowered first. The window closes
// when GereErreur asks for it or when the caller passes decharge; the suffix tells which handler
// failed.
void FrmPlanCp::piege(const QString& suffixe, bool decharge)
{
    m_affichage = false;
    if (core::GereErreur(Caption() + suffixe) || decharge) forms::Unload(*this);
}

// ---------------------------------------------------------------- loading

void FrmPlanCp::Form_Load()
{
    try {
        m_dernierChamp = -1;
        m_dernierControle = nullptr;
        m_note.clear();
        InitPreferences();
        m_adresse = std::make_unique<Adresse>();
        RemplitCivilites();
        m_civilite = std::make_unique<ClsCivilite>();
        // Hidden until an account is shown; AfficheChampsCompte decides from the record whether
        // the tab has anything to offer.
        Onglet.TabVisible(PageSupplements, false);
        // The table's supplementary fields take their captions and formats; the tab shows with the account.
        QList<core::RubriqueSupplementaire> rubriques;
        if (m_controleur) rubriques = m_controleur->RubSupInit(core::LargeurCaractereRubSup(RubSup));
        // A longer list is shortened before DisposeRubSup, as there are no controls for an
        // eleventh field.
        if (rubriques.size() > kSupplementsMax) rubriques = rubriques.mid(0, kSupplementsMax);
        if (!rubriques.isEmpty()) core::DisposeRubSup(rubriques, TxtSup, RubSup);
        core::RestaurePositionFiche(*this);
        InitScrolls();
        // The converter (F8) shows the prior-year totals and the credit limit in the other currency.
        for (int i : { kDebitP1, kCreditP1, kDebitP2, kCreditP2, kPlafond })
            Saisie(i).Tag(QStringLiteral("MS"));
        m_etatConvertisseur = 0;
        core::MenuConvertisseurFenetre(*this, m_etatConvertisseur);
        // Raised last, so that focus and change events caused by the steps above are ignored by
        // the handlers that test it. If loading fails it stays down.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Compte comptable (FL)"))) forms::Unload(*this);
    }
}

// Runs at load and again as the call-back given to the preferences window, so it must be
// repeatable on an open card. P16 decides the flag passed to QuitteNumero, and P20 chooses between
// bank fields and bank grid.
void FrmPlanCp::InitPreferences()
{
    CarteCompte::AssureReglementsParDefaut();
    m_designationPcg = company::GetPref(QStringLiteral("P16")) == QLatin1String("O");
    afficheRib(company::GetPref(QStringLiteral("P20")) == QLatin1String("O"));
}

// The bank details occupy one place on the tab, either as five fields or as a grid, and this
// switches between them. The loop relies on the field numbers from kDomi to kCleRib being
// consecutive. The labels need a list because the key's label is number 2.
void FrmPlanCp::afficheRib(bool grille)
{
    m_ribEnGrille = grille;
    for (int i = kDomi; i <= kCleRib; ++i) {
        Saisie(i).Visible(!grille);
        Saisie(i).Enabled(!grille);
    }
    for (int t : { 81, 82, 83, 84, 2 })
        Texte(t).Visible(!grille);
    Picture2.Visible(grille);
    VScroll2.Visible(grille);
}

void FrmPlanCp::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
    // An enabled and empty number means an account is being created, so typing starts there. In
    // the other cases the focus is left where it was.
    if (Saisie(kCompte).Enabled() && Saisie(kCompte).Text().isEmpty()) {
        m_dernierControle = &Saisie(kCompte);
        focus(Saisie(kCompte));
    }
}

void FrmPlanCp::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

// ---------------------------------------------------------------- showing

void FrmPlanCp::AfficheDonnees(int mode)
{
    if (!m_carte) return;
    m_mode = mode;
    if (mode != ModeModification) Saisie(kCompte).Enabled(true);
    const QString numero = m_carte->compte().vCompte();
    // The number is written by code here, so Saisie_Change must not take it for something typed.
    m_affichage = true;
    Saisie(kCompte).Text(numero);
    m_affichage = false;
    m_carte->Recommence();
    if (m_repartition) m_repartition->Oublie();
    // Bank lines not yet saved and a key still to be checked belong to the account shown before,
    // so both flags are cleared before the new one is applied.
    m_ribModifie = false;
    m_cleAVerifier = false;
    AppliqueCompte(numero);
    const QString titre = CarteCompte::Titre(mode);
    if (Caption() != titre) Caption(titre);
    // Moving to a neighbouring account requires an existing account and a controller that names no
    // parent form. The chart button follows the same condition.
    const bool navigation
        = mode == ModeModification && m_controleur && m_controleur->vFormeParent().isEmpty();
    Precsuiv(0).Enabled(navigation);
    Precsuiv(1).Enabled(navigation);
    Bouton(core::kGraphique).Enabled(navigation);
    // The number can be typed except in modification mode. That is also why the focus goes to the
    // name in that mode and to the number otherwise.
    Saisie(kCompte).Enabled(mode != ModeModification);
    forms::Control& cible
        = mode == ModeModification ? static_cast<forms::Control&>(Saisie(kNom)) : Saisie(kCompte);
    m_dernierControle = &cible;
    // The tab left open by the previous account may not exist for this one.
    if (!Onglet.TabVisible(Onglet.Tab())) Onglet.Tab(PageComplement);
    focus(cible);
}

// Puts the record of a number on screen. The rights must come before the fields: ChargeRacinesTva
// looks at whether the VAT tab is visible and InitDonneeScrollRib at whether the bank grid is in
// use, and appliqueDroits sets both. When the card reports that nothing was applied, the screen is
// left untouched.
void FrmPlanCp::AppliqueCompte(const QString& numero)
{
    bool applique = false;
    const CarteCompte::Droits d = m_carte->ChangeCompte(numero, m_mode, &applique);
    if (!applique) return;
    appliqueDroits(d);
    AfficheChampsCompte();
    Info(1).Caption(CarteCompte::NomReglement(m_carte->compte().tiers(ClsCompte::CodeRgl)));
}

// Enables boxes, fields and tabs according to what the card allows for this account. The rights
// are kept in m_droits because Enregistre consults them again when it decides whether to send the
// VAT roots.
void FrmPlanCp::appliqueDroits(const CarteCompte::Droits& d)
{
    m_droits = d;
    Coche(kReportPointage).Enabled(d.rapprochement);
    Coche(kAnalytique).Enabled(d.analytique);
    Coche(kAnalytiqueSaisie).Enabled(d.analytique);
    Coche(kEcheancier).Enabled(d.echeancier);
    Coche(kEcheancierSaisie).Enabled(d.echeancier);
    Saisie(kTauxTva).Enabled(d.tauxTva);
    Texte(kTauxTva).Enabled(d.tauxTva);
    Coche(kEncaissement).Enabled(d.tvaEncaissement);
    Onglet.TabVisible(PageTva, d.ongletTva);
    for (int i : { kTypeTva, kTypeTaux })
        Saisie(i).Enabled(d.ongletTiers);
    Texte(10).Enabled(d.ongletTiers);
    Texte(17).Enabled(d.ongletTiers);
    // The bank fields are touched when the tab's visibility changes: they are disabled along with
    // a hidden tab, and come back enabled unless the grid is taking their place.
    if (Onglet.TabVisible(PageTiers) != d.ongletBanque) {
        Onglet.TabVisible(PageTiers, d.ongletBanque);
        for (int i = kDomi; i <= kCleRib; ++i)
            Saisie(i).Enabled(d.ongletBanque && !m_ribEnGrille);
    }
    afficheOngletAnalytique(d.ongletAnalytique);
    // Comes after the tab's own update, because afficheRib sets the visibility and state of the
    // same bank fields for the mode this account calls for.
    if (d.ribEnGrille != m_ribEnGrille) afficheRib(d.ribEnGrille);
    if (!Onglet.TabVisible(Onglet.Tab())) Onglet.Tab(PageComplement);
}

// Does nothing when the tab is already in the wanted state. When the tab in front is the one being
// hidden, the first page takes over.
void FrmPlanCp::afficheOngletAnalytique(bool visible)
{
    if (Onglet.TabVisible(PageAnalytique) == visible) return;
    Onglet.TabVisible(PageAnalytique, visible);
    if (!visible && Onglet.Tab() == PageAnalytique) Onglet.Tab(PageComplement);
}

// Copies the whole record to the screen under m_affichage. Since that silences Coche_Click, the
// controls that depend on a box are enabled here by hand. The grids come last, and the flag is
// lowered once they are filled.
void FrmPlanCp::AfficheChampsCompte()
{
    if (!m_carte) return;
    const ClsCompte& c = m_carte->compte();
    m_affichage = true;
    // Each value on its own: one that cannot be shown leaves the others.
    auto montre = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const vb::Erreur&) {
        }
    };
    // vRubSupMax is the last index, not a count, and a negative value means there are none. With 2
    // the loop fills fields 0, 1 and 2; with -1 it does not run; larger values stop at 9.
    const int supplements = std::min(c.vRubSupMax(), kSupplementsMax - 1);
    for (int i = 0; i <= supplements; ++i)
        montre([&] {
            const vb::Variant v = c.vRubSup(i);
            if (RubSup(i).TypeChamp() == 1)
                RubSup(i).ValeurNum(core::ValNum(v));
            else
                RubSup(i).Text(v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
        });
    // The window keeps its own copy of the note for the memo dialog and for the button's picture,
    // which differs between an empty and a filled note.
    m_note = c.vNote();
    montre([&] { Saisie(kNom).Text(c.vNom()); });
    montre([&] { Saisie(kTauxTva).ValeurNum(c.vTva()); });
    // Index 3 of the record's totals feeds the N-1 fields and index 4 the N-2 fields.
    montre([&] { Saisie(kDebitP1).ValeurNum(c.vDebit(3).toDouble()); });
    montre([&] { Saisie(kCreditP1).ValeurNum(c.vCredit(3).toDouble()); });
    montre([&] { Saisie(kDebitP2).ValeurNum(c.vDebit(4).toDouble()); });
    montre([&] { Saisie(kCreditP2).ValeurNum(c.vCredit(4).toDouble()); });
    for (int i : { kEncaissement, kEcheancier, kLettrage, kAnalytique, kCumulable, kEcheancierSaisie,
             kLettrageSaisie, kAnalytiqueSaisie, kQuantite, kReportLettrage, kReportPointage })
        montre([&] { Coche(i).Value(m_carte->ValeurCoche(i) ? 1 : 0); });
    for (int i : { kUnite, kCivilite, kCodePostal, kVille, 51, 52, 53, 56, kTel, kFax, kMail, 60, kMobile, kSite,
             kDomi, kReglement, 82, 83, 84, kCleRib })
        montre([&] { Saisie(i).Text(m_carte->TexteChamp(i)); });
    montre([&] { Saisie(kHorsPlace).Valeur(vb::Variant(c.tiers(ClsCompte::HsPlace))); });
    montre([&] { Saisie(kPlafond).ValeurNum(c.vTPlaf().toDouble()); });
    montre([&] { Info(2).Caption(m_carte->Encours()); });
    montre([&] { Info(3).Caption(CarteCompte::DateCourte(c.vDateCreat())); });
    montre([&] { Info(4).Caption(CarteCompte::DateCourte(c.vDateModif())); });
    montre([&] { Coche(kSommeil).Value(c.vEnSommeil() ? 1 : 0); });
    montre([&] { Saisie(kTypeTva).Valeur(vb::Variant(c.vTypeTva())); });
    montre([&] { Saisie(kTypeTaux).Valeur(vb::Variant(c.vTvaTypeTaux())); });
    montre([&] { Bouton(core::kNote).Image(m_note.isEmpty() ? 9 : 10); });
    // The boxes that depend on another follow it.
    montre([&] {
        Coche(kLettrageSaisie).Enabled(Coche(kLettrage).Value() == 1);
        Saisie(kUnite).Enabled(Coche(kQuantite).Value() == 1);
        Texte(kUnite).Enabled(Coche(kQuantite).Value() != 0);
    });
    // The supplementary fields the table has.
    for (int i = 0; i < kSupplementsMax; ++i) {
        // Compared with the last index, so a value of 2 shows three fields and a negative one
        // hides all ten.
        RubSup(i).Visible(i <= c.vRubSupMax());
        TxtSup(i).Visible(i <= c.vRubSupMax());
    }
    Onglet.TabVisible(PageSupplements, c.vRubSupMax() >= 0);
    montre([&] { InitDonneeScrollRib(); });
    montre([&] { ChargeAnalytique(); });
    montre([&] { ChargeRacinesTva(); });
    m_affichage = false;
}

// ---------------------------------------------------------------- fields

void FrmPlanCp::Saisie_GotFocus(int Index)
{
    if (!m_charge) return;
    try {
        // Form_KeyDown uses this number to tell which field F5, F7 and F11 act on.
        m_dernierChamp = Index;
        QString statut;
        long aide = 0;
        if (Index == kCompte) {
            statut = QStringLiteral("F4: Recherche dans PCG; F11 : Dernier compte");
            aide = 284;
        } else if (Index == kNom) {
            statut = QStringLiteral("F5 : Désignation PCG");
            aide = 284;
        } else if (Index == kReglement) {
            statut = QStringLiteral("F4 : Recherche; F7:Accès Fiche");
        }
        core::AfficheStatut(statut);
        if (aide) HelpContextID(aide);
        // The tab follows the focus.
        const int onglet = Onglet.ongletDe(Saisie(Index));
        // The header fields belong to no tab and give a negative page, which leaves the tab alone.
        // A hidden tab is not brought forward either.
        if (onglet >= 0 && Onglet.Tab() != onglet && Onglet.TabVisible(onglet)) selectionneOnglet(onglet);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SGF)"), true);
    }
}

void FrmPlanCp::Saisie_Change(int Index)
{
    // Text written by code under m_affichage must not start the town or title helpers, which are
    // meant to react to typing.
    if (m_affichage || !m_charge) return;
    try {
        // The address helper writes into these fields itself. Testing EcritureEnCours keeps its
        // own writing from calling it again through this handler.
        if (Index == kVille && m_adresse && !m_adresse->EcritureEnCours()) {
            ChampStdSais cp(Saisie(kCodePostal)), ville(Saisie(kVille));
            m_adresse->VilleChange(cp, ville);
        } else if (Index == kCivilite && m_civilite) {
            ChampStdSais civilite(Saisie(kCivilite));
            m_civilite->Change(civilite);
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (S Ch"), false);
    }
}

void FrmPlanCp::Saisie_KeyDown(int Index, int& KeyCode, int)
{
    // The key reaches the helpers before the text change it causes arrives in Saisie_Change, so
    // they know which key lies behind that change.
    try {
        if (Index == kVille && m_adresse) m_adresse->PrKeyDown(KeyCode);
        if (Index == kCivilite && m_civilite) m_civilite->KeyDown(KeyCode);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (S Ch"), false);
    }
}

// Takes a field's value into the record when it is left. Nothing happens while code fills the
// fields or when another window is active, since losing the focus to another window does not count
// as leaving the field.
void FrmPlanCp::Saisie_Sortie(int Index)
{
    if (!m_carte || m_affichage || !EstActive()) return;
    // Moving to the Quit button skips the checks, so that the card can be abandoned with a wrong
    // value still in a field.
    if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        // A value the control itself rejects goes no further: the field gets back what it held on
        // entry, the message is shown, and the record is not changed.
        if (qorctl::ErreurSaisie()) {
            QString t;
            m_affichage = true;
            champ.Text(champ.ValeurGotFocus());
            m_affichage = false;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        m_dernierControle = &champ;
        core::AfficheStatut(QString());
        switch (Index) {
        case kCompte:
            sortieNumero();
            return;
        case kReglement:
            sortieReglement();
            return;
        case kCleRib:
            sortieCleRib();
            return;
        case kCivilite:
            // The title helper is consulted when the text differs from what it was on entry. What
            // it returns replaces the typed text and is then taken into the record.
            if (champ.Text() != champ.ValeurGotFocus() && m_civilite) {
                const QString civilite = m_civilite->LostFocus(champ.Text());
                m_affichage = true;
                champ.Text(civilite);
                m_affichage = false;
            }
            prendValeur(kCivilite);
            return;
        // Leaving either field may fill the other, so both are taken into the record whichever was
        // left. The writing is covered by m_affichage, otherwise a new town would start
        // VilleChange.
        case kCodePostal:
        case kVille:
            if (m_adresse) {
                ChampStdSais cp(Saisie(kCodePostal)), ville(Saisie(kVille));
                m_affichage = true;
                if (Index == kCodePostal)
                    m_adresse->CPLostFocus(cp, ville);
                else
                    m_adresse->VilleLostFocus(cp, ville);
                m_affichage = false;
            }
            prendValeur(kCodePostal);
            prendValeur(kVille);
            return;
        default:
            prendValeur(Index);
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"), false);
    }
}

// The card judges the number. A refusal restores the old one and keeps the focus there; otherwise
// a name may be proposed, and the record of the new number is shown when the card asks for it. A
// disabled number, as in modification mode, is not examined.
void FrmPlanCp::sortieNumero()
{
    qorctl::StdSais& champ = Saisie(kCompte);
    if (!champ.Enabled()) return;
    const QString numero = champ.Text();
    const CarteCompte::NumeroQuitte r
        = m_carte->QuitteNumero(numero, champ.ValeurGotFocus(), m_mode, m_designationPcg);
    if (r.refuse) {
        RestaureCode();
        return;
    }
    if (r.nom) Saisie(kNom).Text(*r.nom);
    if (r.appliquer) AppliqueCompte(numero);
}

// There are three outcomes: an unchanged code is stored without a check; a recognised one is
// stored with its name shown; an unknown one is withdrawn, the focus stays, and the list of terms
// opens. The choice made there arrives in FromQorListe.
void FrmPlanCp::sortieReglement()
{
    qorctl::StdSais& champ = Saisie(kReglement);
    ClsCompte& c = m_carte->compte();
    if (champ.Text() == champ.ValeurGotFocus()) {
        c.setTiers(ClsCompte::CodeRgl, champ.Text());
        return;
    }
    Info(1).Caption(QString());
    QString code = champ.Text();
    QString nom;
    if (CarteCompte::ControleReglement(code, nom)) {
        Info(1).Caption(nom);
        c.setTiers(ClsCompte::CodeRgl, code);
        return;
    }
    // Unknown terms: the field keeps the record's code and the list opens on the typed one.
    m_rechercheReglement = code;
    m_affichage = true;
    champ.Text(champ.ValeurGotFocus());
    m_affichage = false;
    Info(1).Caption(CarteCompte::NomReglement(champ.Text()));
    champ.GardeFocus();
    core::DonneFocus(champ);
    // Set by hand, so that F7 still applies to this field once the list has closed.
    m_dernierChamp = kReglement;
    session::DemandeListe d;
    d.code = QStringLiteral("LMODREG");
    d.proprietaire = Name();
    d.selection = true;
    // The list opens on the code typed.
    if (session::OuvreListe(d)) lists::ChercherPremierListe(this, QStringLiteral("Code"), m_rechercheReglement);
}

// The key is stored first, even when unchanged. If it changed, all four parts are checked
// together.
void FrmPlanCp::sortieCleRib()
{
    qorctl::StdSais& champ = Saisie(kCleRib);
    ClsCompte& c = m_carte->compte();
    c.setTrib(4, champ.Text());
    if (champ.Text() == champ.ValeurGotFocus()) return;
    QString banque = Saisie(82).Text(), guichet = Saisie(83).Text(), compte = Saisie(84).Text(),
            cle = champ.Text();
    // The parts are passed as variables the check can rewrite, so all four fields are refilled
    // afterwards. A refused key goes back to its value on entry, while the other parts keep what
    // the check left in them.
    const bool accepte = CarteCompte::ControleCleRib(banque, guichet, compte, cle);
    m_affichage = true;
    Saisie(82).Text(banque);
    Saisie(83).Text(guichet);
    Saisie(84).Text(compte);
    if (!accepte) cle = champ.ValeurGotFocus();
    champ.Text(cle);
    m_affichage = false;
    // Brings the record into line with the four fields as they now stand, including the key after
    // a refusal.
    for (int i = 82; i <= kCleRib; ++i)
        prendValeur(i);
    if (accepte) return;
    champ.GardeFocus();
    core::DonneFocus(champ);
}

// Hands one field to the card in the form its kind requires: the chosen letter for the three
// choice fields, the text for the others, plus the number for the five amounts. For fields that
// are not amounts the number is 0.
void FrmPlanCp::prendValeur(int Index)
{
    qorctl::StdSais& champ = Saisie(Index);
    const bool choix = Index == kHorsPlace || Index == kTypeTva || Index == kTypeTaux;
    const bool montant = Index == kDebitP1 || Index == kCreditP1 || Index == kDebitP2 || Index == kCreditP2
        || Index == kPlafond;
    // An amount is read as the number the field holds, whatever the converter shows.
    m_carte->PrendChamp(
        Index, choix ? core::LettreChoisie(champ) : champ.Text(), montant ? champ.ValeurNum() : 0);
}

void FrmPlanCp::prendValeurs()
{
    // The field being typed in has not been left: its value goes in first.
    forms::Control* actif = ActiveControl();
    for (const ChampCompte& ch : kChampsCompte) {
        // These four fields have exit steps of their own that check or replace the typed text, so
        // their raw content is not copied here.
        if (ch.index == kCompte || ch.index == kReglement || ch.index == kCleRib || ch.index == kCivilite)
            continue;
        if (actif == &Saisie(ch.index)) prendValeur(ch.index);
    }
    ClsCompte& c = m_carte->compte();
    // Every supplementary field is read again, focused or not. The first condition follows the
    // table's last index, the second the number of controls.
    for (int i = 0; i <= c.vRubSupMax() && i < kSupplementsMax; ++i)
        c.setRubSup(i, valeurSupplement(i));
}

vb::Variant FrmPlanCp::valeurSupplement(int Index)
{
    qorctl::StdSais& champ = RubSup(Index);
    // A number in the company's currency, whatever the converter shows.
    if (champ.TypeChamp() == 1) return vb::Variant(champ.ValeurNum());
    return vb::Variant(champ.Text());
}

// Follows the same steps as Saisie_Sortie for a supplementary field, except that an error closes
// the window. Restoring the text needs no m_affichage here, because the constructor ties no change
// handler to this array.
void FrmPlanCp::RubSup_Sortie(int Index)
{
    if (!m_carte || m_affichage || !EstActive()) return;
    if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return;
    try {
        qorctl::StdSais& champ = RubSup(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            champ.Text(champ.ValeurGotFocus());
            core::MsgErreurSaisie(champ, t);
            return;
        }
        m_dernierControle = &champ;
        core::AfficheStatut(QString());
        m_carte->compte().setRubSup(Index, valeurSupplement(Index));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"), true);
    }
}

void FrmPlanCp::Saisie_Recherche(int Index)
{
    try {
        switch (Index) {
        case kCompte: {
            // The chosen account number is placed in the field and nothing more. The record
            // follows when the field is left, through sortieNumero; an empty choice leaves what
            // was typed.
            const QString choisi = frmPcg::PcgRecherche(this, Saisie(kCompte).Text());
            if (!choisi.isEmpty()) Saisie(kCompte).Text(choisi);
            return;
        }
        case kTel:
        case kFax:
        case kMobile:
            session::MenuTelephone(Saisie(Index));
            return;
        case kMail:
            core::OuvreAdresseMail(Saisie(Index));
            return;
        case kSite:
            core::OuvreAdresseWeb(Saisie(Index));
            return;
        case kReglement: {
            m_dernierChamp = kReglement;
            session::DemandeListe d;
            d.code = QStringLiteral("LMODREG");
            d.proprietaire = Name();
            d.selection = true;
            // The list opens on the current code. The row picked there comes back through
            // FromQorListe, since this window is named as the owner.
            if (session::OuvreListe(d)) lists::ChercherPremierListe(this, QStringLiteral("Code"), Saisie(Index).Text());
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"), false);
    }
}

void FrmPlanCp::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    const bool postes = typeListe.compare(QStringLiteral("LPOSTANA"), Qt::CaseInsensitive) == 0;
    const bool reglements = typeListe.compare(QStringLiteral("LMODREG"), Qt::CaseInsensitive) == 0;
    // Two lists are understood, analytic posts and payment terms, and any other is ignored. A post
    // also needs the analytic grid, because it is written into that grid's current row.
    if (!m_carte || !(postes || reglements) || (postes && !m_ana.scroll)) return;
    try {
        // The row chosen, or the record created from the list's creation button.
        QString code;
        if (action == session::ActionChoixListe) {
            const vb::Variant id = liste.GetID();
            if (id.isNull() || id.isEmpty()) return;
            code = vb::CStr(id);
        } else if (action == 2) {
            liste.Ferme();
            code = session::OuvreFicheListe(typeListe, QString());
        } else {
            return;
        }
        if (postes) {
            // The post goes into the current row together with its name, and into the record under
            // the same row number, so the two stay in step without waiting for the cell to be
            // left.
            grid::Scroll& g = *m_ana.scroll;
            g.Donnee(kPoste, code);
            g.Donnee(kDesPoste, session::LibelleListe(QStringLiteral("LPOSTANA"), code));
            m_carte->compte().setAposte(g.CurLig(), code);
            return;
        }
        Saisie(kReglement).Text(code);
        Info(1).Caption(CarteCompte::NomReglement(code));
        m_carte->compte().setTiers(ClsCompte::CodeRgl, code);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FQL)"), false);
    }
}

// ---------------------------------------------------------------- option boxes

void FrmPlanCp::Coche_Click(int Index)
{
    // Clicking adjusts what the box governs on screen; the value of the box itself is taken into
    // the record by Coche_LostFocus.
    if (m_affichage || !m_carte) return;
    try {
        const bool coche = Coche(Index).Value() == 1;
        CarteCompte::Droits d;
        // The analytic option goes into the record at once because DroitsCourants works from the
        // record, and its answer decides whether the analytic tab appears. Without an account
        // number there is nothing to decide.
        if (Index == kAnalytique) {
            if (Saisie(kCompte).Text().isEmpty()) return;
            m_carte->compte().setOption(ClsCompte::CAna, coche);
            d = m_carte->DroitsCourants();
            m_droits.ongletAnalytique = d.ongletAnalytique;
            afficheOngletAnalytique(d.ongletAnalytique);
        }
        // A negative result means no other control depends on this box.
        const int dependante = CarteCompte::Dependante(Index);
        if (dependante < 0) return;
        const bool active = CarteCompte::DependanteActive(Index, coche, d, core::programme().SansFinancier);
        // The dependent of the quantity box is an entry field with a label, while the other
        // dependents are boxes, hence the two branches.
        if (dependante == kUnite) {
            Saisie(kUnite).Enabled(active);
            Texte(kUnite).Enabled(Coche(Index).Value() != 0);
        } else {
            Coche(dependante).Enabled(active);
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (CLF)"), false);
    }
}

void FrmPlanCp::Coche_GotFocus(int Index)
{
    if (!m_charge) return;
    const int onglet = CarteCompte::OngletOption(Index);
    if (Onglet.Tab() != onglet) selectionneOnglet(onglet);
    core::AfficheStatut(CarteCompte::AideOption(Index));
}

// Gives the box's value to the card, which may answer with another box and the state it must take.
// That one is set under m_affichage so that it does not pass through Coche_Click. Leaving for the
// Quit button records nothing.
void FrmPlanCp::Coche_LostFocus(int Index)
{
    if (!m_carte || m_affichage) return;
    if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return;
    try {
        m_dernierControle = &Coche(Index);
        const auto suite = m_carte->PrendCoche(Index, Coche(Index).Value() != 0);
        if (!suite) return;
        m_affichage = true;
        Coche(suite->first).Value(suite->second ? 1 : 0);
        m_affichage = false;
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (CLF)"), false);
    }
}

// ---------------------------------------------------------------- tabs and keys

void FrmPlanCp::selectionneOnglet(int onglet)
{
    // Selected directly: "&Tiers" and "&TVA" share their accelerator.
    if (Onglet.TabVisible(onglet)) Onglet.Tab(onglet);
}

// Hands the tab's focus to core::OngletRecoitFocus, with m_focusOnglet as the state it keeps
// between calls and ongletChoisi as the action for the page in front.
void FrmPlanCp::Onglet_GotFocus()
{
    if (m_charge) core::OngletRecoitFocus(*this, m_focusOnglet, [this] { ongletChoisi(Onglet.Tab()); });
}

void FrmPlanCp::ongletChoisi(int onglet)
{
    // One help context per page number, so the order must follow the page constants. A 0, or a
    // page beyond the table, leaves the current context unchanged.
    static constexpr long kAides[] = { 172, 174, 176, 0, 6208 };
    if (onglet >= 0 && onglet < int(std::size(kAides)) && kAides[onglet] != 0) HelpContextID(kAides[onglet]);
    focusPremierControle(onglet);
    // The bank details shown again from the record, unless lines typed are not saved yet.
    if (onglet == PageTiers && !m_ribModifie) InitDonneeScrollRib();
}

// Chooses the control that receives the focus when a page comes forward. On the first page it is
// the first enabled box of the four; if all are disabled the focus does not move. On the VAT page
// the rate gives way to the category when it is disabled.
void FrmPlanCp::focusPremierControle(int onglet)
{
    switch (onglet) {
    case PageComplement:
        for (int i : { kEcheancier, kLettrage, kAnalytique, kCumulable })
            if (Coche(i).Enabled()) {
                focus(Coche(i));
                return;
            }
        return;
    case PageTiers:
        focus(Saisie(kCivilite));
        return;
    case PageSupplements:
        focus(RubSup(0));
        return;
    case PageTva:
        focus(Saisie(kTauxTva).Enabled() ? Saisie(kTauxTva) : Saisie(kTypeTva));
        return;
    default:
        core::PremierControleOnglet(*this, Onglet);
        return;
    }
}

// Handles the card's own keys, then leaves the rest to core::GereTouches. KeyCode is set to 0 for
// a key dealt with here, so that the focused control does not act on it as well.
void FrmPlanCp::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!m_carte || !EstActive()) return;
    try {
        forms::Control* actif = ActiveControl();
        // The remembered field must still hold the focus. Otherwise F5, F7 and F11 would act on a
        // field left behind for a box, a button or a grid.
        const bool surChamp = actif && m_dernierChamp >= 0 && Saisie.existe(m_dernierChamp)
            && actif == &Saisie(m_dernierChamp);
        if (KeyCode == forms::vbKeyPageDown || KeyCode == forms::vbKeyPageUp) {
            // Inside the tabs and without a modifier, the page keys move to a neighbouring page,
            // chosen with the list of visible ones. Elsewhere they go to the card's shortcuts.
            if (actif && Shift == 0 && core::EstDansOnglet(*this, *actif, Onglet)) {
                QList<bool> visibles;
                for (int i = 0; i < Onglet.Tabs(); ++i)
                    visibles << Onglet.TabVisible(i);
                const int onglet
                    = CarteJournal::OngletVoisin(Onglet.Tab(), visibles, KeyCode == forms::vbKeyPageDown);
                Onglet.Tab(onglet);
                ongletChoisi(onglet);
            } else {
                core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            }
            KeyCode = 0;
            return;
        }
        if (KeyCode == forms::vbKeyF9 || KeyCode == forms::vbKeyF10) {
            grid::Scroll* g = grilleOnglet();
            // F10 applies to whichever grid the page shows, F9 to the analytic grid alone. On a
            // page without a grid both go on to the common handling below.
            if (g && (KeyCode == forms::vbKeyF10 || g == m_ana.scroll.get())) {
                // The split must learn the percentage of the row being removed before the grid
                // handles the key, as the current row is no longer that one afterwards.
                if (KeyCode == forms::vbKeyF10 && g == m_ana.scroll.get())
                    m_repartition->LigneSupprimee(nombreCellule(g->Donnee(kPourcent)));
                if (KeyCode == forms::vbKeyF10 && g == m_rib.scroll.get()) m_ribModifie = true;
                grid::TouchesGrille touches(*g);
                if (core::GereTouchesGrille(touches, KeyCode, Shift)) return;
            }
        }
        if (Shift == 0 && KeyCode == forms::vbKeyF5) {
            // F5 replaces the name with the one from the standard chart and puts it in both name
            // members of the record at once. On any other control it beeps.
            if (surChamp && m_dernierChamp == kNom) {
                const QString libelle = CarteCompte::LibellePcg(Saisie(kCompte).Text());
                Saisie(kNom).Text(libelle);
                m_carte->compte().setNom(libelle);
                m_carte->compte().setNomc(libelle);
            } else {
                core::ecran().Bip();
            }
            KeyCode = 0;
            return;
        }
        if (Shift == 0 && KeyCode == forms::vbKeyF7) {
            if (surChamp && m_dernierChamp == kReglement) {
                const QString code
                    = session::OuvreFicheListe(QStringLiteral("LMODREG"), Saisie(kReglement).Text());
                Saisie(kReglement).Text(code);
                Info(1).Caption(CarteCompte::NomReglement(code));
                m_carte->compte().setTiers(ClsCompte::CodeRgl, code);
            } else {
                core::ecran().Bip();
            }
            KeyCode = 0;
            return;
        }
        if (Shift == 0 && KeyCode == forms::vbKeyF11) {
            // F11 proposes the next free number starting from what is typed. A locked number gets
            // the beep.
            if (surChamp && m_dernierChamp == kCompte && Saisie(kCompte).Enabled())
                Saisie(kCompte).Text(m_carte->compte().NextFreeCode(Saisie(kCompte).Text()));
            else
                core::ecran().Bip();
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"), false);
    }
}

void FrmPlanCp::Form_KeyPress(int& KeyAscii)
{
    // Drops the Escape character, which Form_KeyDown has already seen as a key.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// ---------------------------------------------------------------- saving

QList<CarteJournal::Supplement> FrmPlanCp::supplements() const
{
    QList<CarteJournal::Supplement> r;
    // All ten fields are listed, each with its visibility, so the receiver can tell those the
    // table uses from those it does not.
    for (int i = 0; i < kSupplementsMax; ++i)
        r.append({ TxtSup(i).Caption(), RubSup(i).Format(), RubSup(i).Text(), RubSup(i).Visible(), RubSup(i).TypeChamp() });
    return r;
}

bool FrmPlanCp::Enregistre()
{
    // A cell being typed in is left first: its checks run.
    for (GrilleCarte* g : { &m_ana, &m_rib, &m_tva })
        if (g->scroll && g->scroll->DansScroll() && !g->scroll->TraitementLostFocus()) return false;
    // Runs after the grids, so a cell that refuses to be left stops the save before the focused
    // field or any supplementary field is copied.
    prendValeurs();
    CarteCompte::Sauvegarde sauvegarde;
    // The split is sent when it has been loaded. Otherwise that part of the request stays as it
    // was created, and empty rows of an unloaded grid are not passed off as the account's split.
    if (m_repartition->chargee()) sauvegarde.analytique = lignesAnalytiques();
    if (m_ribEnGrille && m_ribModifie)
        sauvegarde.rib = lignesRib();
    else if (company::GetPref(QStringLiteral("P20")) == QLatin1String("N"))
        // Bank details kept in the card's fields: the account's grid rows go.
        sauvegarde.rib = QList<LigneRib>();
    sauvegarde.supplements = supplements();
    // The roots are read when the tab is shown and the account has the matching right.
    if (Onglet.TabVisible(PageTva) && m_droits.ongletTiers) sauvegarde.racinesTva = racinesGrille();
    // Noted before the write, because the card clears the bank part of the request once it has
    // written it. If it was asked for and is now gone, the lines are stored, even when the save as
    // a whole reports failure.
    const bool ribDemande = sauvegarde.rib.has_value();
    const bool ecrit = m_carte->Enregistre(sauvegarde);
    // Written bank details are written again only once they change.
    if (ribDemande && !sauvegarde.rib) m_ribModifie = false;
    return ecrit;
}

// Acts on the buttons once a card and a controller are present. Validating saves, frees the
// reserved number and reports to the controller; a failed save leaves the window open. Quitting
// frees the number and reports without saving.
void FrmPlanCp::Bouton_Click(int Index)
{
    if (!m_carte || !m_controleur) return;
    try {
        switch (Index) {
        case core::kValider:
            if (!Enregistre()) return;
            // The account now exists: its number needs no reservation.
            m_carte->LibereNumero();
            m_controleur->indexBouton(BoutonValide);
            return;
        case core::kQuitter:
            m_carte->LibereNumero();
            m_controleur->indexBouton(BoutonQuitte);
            return;
        case core::kPreferences: {
            auto& f = forms::Instance<company::FrmPreference>();
            f.Affiche(this, QStringLiteral("PLANCP"), [this] { InitPreferences(); });
            return;
        }
        case core::kNote:
            m_note = dialogs::SaisieMemo(m_note, Caption());
            Bouton(core::kNote).Image(m_note.isEmpty() ? 9 : 10);
            m_carte->compte().setNote(m_note);
            return;
        case core::kGraphique:
            session::OuvreFenetreParNom(
                QStringLiteral("FrmGraphique"), { QStringLiteral("LPC"), Saisie(kCompte).Text() });
            return;
        case kEuro: {
            // The monetary supplementary fields are converted with the amounts.
            QStringList tags;
            // The tags gathered by this call are handed to the second one, so the two must stay on
            // either side of the converter and share the same list.
            core::BasculeTagRubSup(RubSup, 0, tags, kSupplementsMax - 1);
            m_etatConvertisseur = core::PanneauConvertisseurFenetre(*this, m_etatConvertisseur);
            core::BasculeTagRubSup(RubSup, -1, tags, kSupplementsMax - 1);
            return;
        }
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (BC)"), false);
    }
}

void FrmPlanCp::PRECSUIV_CLICK(int Index)
{
    if (!m_controleur || !m_carte) return;
    // The buttons are disabled when there is no neighbour to go to. A disabled button raises no
    // click, so this test serves calls that arrive another way, such as a keyboard shortcut.
    if (!Precsuiv(Index).Enabled()) {
        core::ecran().Bip();
        return;
    }
    try {
        // The page and the focus are noted before the move, because showing the next account
        // changes both. They are put back afterwards so that the same field can be followed from
        // one account to the next.
        const bool surNom = ActiveControl() == &Saisie(kNom);
        const int onglet = Onglet.Tab();
        // The account is saved before leaving it. If the save fails, the window stays on it.
        if (!Enregistre()) return;
        if (Index == 0)
            m_controleur->Precedent();
        else
            m_controleur->SUIVANT();
        // The next account may lack the page. Coming from the VAT page to an account without one
        // leads to the first page.
        const int cible = Onglet.TabVisible(onglet) ? onglet : PageComplement;
        Onglet.Tab(cible);
        if (surNom)
            focus(Saisie(kNom));
        else
            focusPremierControle(cible);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (PS C)"), true);
    }
}

// ---------------------------------------------------------------- the grids

void FrmPlanCp::initScroll(GrilleCarte& g, forms::PictureBox& picture, qorctl::StdSais& saisie,
    forms::VScrollBar& barre, const QString& nom, long style, int page)
{
    // The screen object joins the picture, the editor and the scroll bar, and the grid draws
    // through it. The grid holds a plain pointer to it, so the screen must outlive the grid's use
    // of it.
    g.ecran = std::make_unique<grid::EcranForms>(*this, picture, saisie, &barre);
    g.scroll = std::make_unique<grid::Scroll>();
    grid::Scroll& s = *g.scroll;
    s.ecran(g.ecran.get());
    s.Form(this);
    s.NomScroll(nom);
    s.Style(style);
    s.CouleurInverse(0xFFFF);
    // Screen updating is off while the columns are declared, and is turned on again after FinParam
    // once the controls are connected.
    s.MajEcran(0);
    struct D
    {
        QString id;
        const char* titreLong;
        const char* titreCourt;
        int largeur;
        int type;
        const char* format;
        const char* formatAff;
        const char* param;
        int style;
    };
    QList<D> colonnes;
    if (nom == kAna) {
        s.TypeParametrage(QStringLiteral("PLANCPANA"));
        // The analytic grid has a fixed maximum of rows. The bank and VAT grids are given none
        // here.
        s.Maxligne(kLignesAnalytiques);
        // The name column is locked because code fills it from the post. The other two are typed.
        colonnes = { { kPoste, "Poste", "P.", 90, grid::types::Texte, "", "", "A8@CODE Car=M RCH",
                         kEditable },
            { kDesPoste, "Désignation poste", "Dés.", 190, grid::types::Texte, "30", "", "", kVerrouillee },
            { kPourcent, "Pourcentage", "%", 45, grid::types::Nombre, "3.2;>0;<100;B", "###.00;;#", "",
                kEditable } };
    } else if (nom == kRib) {
        s.TypeParametrage(QStringLiteral("PLANRIB"));
        colonnes = { { kColonnesRib[0], "Domiciliation", "Domi.", 125, grid::types::Texte, "30", "", "",
                         kEditable },
            { kColonnesRib[1], "Code Banque", "Banque", 42, grid::types::Texte, "5;M", "", "", kEditable },
            { kColonnesRib[2], "Code Guichet", "guichet", 42, grid::types::Texte, "5;M", "", "", kEditable },
            { kColonnesRib[3], "Compte Banque", "Cmpt Bqe", 80, grid::types::Texte, "11;M", "", "",
                kEditable },
            { kColonnesRib[4], "Clé RIB", "RIB", 25, grid::types::Texte, "2;M", "", "", kEditable },
            { kSelect, "Principal", "P.", 25, grid::types::Choix, "&Non;&Oui", "", "", kEditable } };
    } else {
        s.TypeParametrage(QStringLiteral("PLANCPTVA"));
        colonnes = { { kRacine, "Racine", "Racine", 75, grid::types::Texte, "9;M", "", "", kEditable },
            { kLibelle, "Libellé", "Libellé", 125, grid::types::Texte, "30", "", "", kVerrouillee } };
    }
    for (const D& d : colonnes) {
        auto c = std::make_shared<grid::Colonne>();
        c->Identifiant = d.id;
        c->TitreLong = QString::fromUtf8(d.titreLong);
        c->TitreCourt = QString::fromUtf8(d.titreCourt);
        c->Largeur = d.largeur;
        c->TypeSaisie(d.type);
        c->Localisation = grid::localisation::Grille;
        c->Format = QString::fromUtf8(d.format);
        c->FormatAff = QString::fromUtf8(d.formatAff);
        c->Param = QString::fromUtf8(d.param);
        c->Style = d.style;
        s.AddCol(c);
    }
    s.FinParam();
    // Must precede the two assignments below. The focus handler it installs on the editor is
    // captured there and still called once the tab has come forward.
    grid::relieControles(s, *g.ecran);
    s.MajEcran(-1);
    // The handler keeps a reference to the grid, so Form_Unload clears it before the grid is
    // destroyed.
    saisie.KeyDown = [this, &s](int& KeyCode, int Shift) { touchesEditeur(s, KeyCode, Shift); };
    // The grid's tab comes to the front before the grid takes the focus.
    saisie.GotFocus = [this, page, grille = saisie.GotFocus] {
        if (m_charge && Onglet.Tab() != page && Onglet.TabVisible(page)) selectionneOnglet(page);
        if (grille) grille();
    };
}

// Creates the three grids with the call-backs each one needs. The VAT grid does without the row
// call-backs, since LigneGotFocus and LigneLostFocus have nothing to do for it.
void FrmPlanCp::InitScrolls()
{
    constexpr long StyleAna = grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::LigneGotFocus | grid::style::LigneLostFocus | grid::style::RetourEntete
        | grid::style::ColonnesFixes;
    constexpr long StyleRib = grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::LigneGotFocus | grid::style::LigneLostFocus | grid::style::RetourEntete;
    constexpr long StyleTva = grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::RetourEntete | grid::style::ColonnesFixes;
    initScroll(m_ana, Picture1, Saisie1, VScroll1, kAna, StyleAna, PageAnalytique);
    initScroll(m_rib, Picture2, Saisie2, VScroll2, kRib, StyleRib, PageTiers);
    initScroll(m_tva, Picture3, Saisie3, VScroll3, kTva, StyleTva, PageTva);
    // The search key opens the list of posts when the cursor is in the post column, and does
    // nothing in the others.
    Saisie1.Recherche = [this](int) {
        if (m_ana.scroll && m_ana.scroll->Curcol() == kPoste) ouvrePostes();
    };
}

// Returns null for an unknown name and also before the grids are built or after they are released,
// so callers test the result.
grid::Scroll* FrmPlanCp::Grille(const QString& nomScroll) const
{
    if (nomScroll == kAna) return m_ana.scroll.get();
    if (nomScroll == kRib) return m_rib.scroll.get();
    if (nomScroll == kTva) return m_tva.scroll.get();
    return nullptr;
}

// The grid that F9 and F10 act on. The bank page has one when the details are shown as a grid, not
// when they are in fields.
grid::Scroll* FrmPlanCp::grilleOnglet() const
{
    switch (Onglet.Tab()) {
    case PageAnalytique:
        return m_ana.scroll.get();
    case PageTiers:
        return m_ribEnGrille ? m_rib.scroll.get() : nullptr;
    case PageTva:
        return m_tva.scroll.get();
    default:
        return nullptr;
    }
}

// Deletes the first row until none is left, the others moving up each time. Screen updating is
// left off, and the caller turns it on again after filling the grid.
void FrmPlanCp::videGrille(grid::Scroll& g)
{
    g.MajEcran(0);
    while (g.CurMaxLigne() > 0)
        g.SupprimeDirect(1);
}

// The grid is emptied even when the details are shown in fields, so rows of an earlier account do
// not remain.
void FrmPlanCp::InitDonneeScrollRib()
{
    if (!m_rib.scroll || !m_carte) return;
    grid::Scroll& g = *m_rib.scroll;
    videGrille(g);
    m_ribModifie = false;
    if (m_ribEnGrille) {
        bool reprises = false;
        int n = 0;
        for (const LigneRib& l : LignesRibCompte(m_carte->compte(), &reprises)) {
            ++n;
            const QString valeurs[] = { l.domi, l.banque, l.guichet, l.compte, l.cle };
            for (int i = 0; i < 5; ++i)
                g.DonneeL(n, kColonnesRib[i], valeurs[i]);
            g.DonneeL(n, kSelect, l.principal ? QStringLiteral("O") : QStringLiteral("N"));
        }
        // When LignesRibCompte sets the flag, the grid counts as modified even though nothing was
        // typed, so the next save writes its lines.
        m_ribModifie = reprises;
    }
    g.MajEcran(-1);
    g.Refresh();
}

// Rows count from 1 and the list from 0, so row 3 becomes element 2. Empty rows are kept, which
// preserves that correspondence for LignesADemarquer.
QList<LigneRib> FrmPlanCp::lignesRib() const
{
    QList<LigneRib> r;
    grid::Scroll& g = *m_rib.scroll;
    for (int n = 1; n <= g.CurMaxLigne(); ++n)
        r << ligneRib(g, n);
    return r;
}

LigneRib FrmPlanCp::ligneRib(grid::Scroll& g, int n) const
{
    LigneRib l;
    QString* champs[] = { &l.domi, &l.banque, &l.guichet, &l.compte, &l.cle };
    for (int i = 0; i < 5; ++i)
        *champs[i] = texteCellule(g.DonneeL(n, kColonnesRib[i]));
    l.principal = texteCellule(g.DonneeL(n, kSelect)) == QLatin1String("O");
    return l;
}

// Fills the grid with what the split loads for the account. This load is also what Enregistre
// looks for, through chargee(), before sending the analytic lines.
void FrmPlanCp::ChargeAnalytique()
{
    if (!m_ana.scroll || !m_repartition) return;
    grid::Scroll& g = *m_ana.scroll;
    videGrille(g);
    int n = 0;
    for (const RepartitionCarte::Ligne& l : m_repartition->Charge()) {
        ++n;
        g.DonneeL(n, kPoste, l.poste);
        g.DonneeL(n, kDesPoste, l.nom);
        g.DonneeL(n, kPourcent, l.pourcent);
    }
    g.MajEcran(-1);
    g.Refresh();
}

// Blank rows are included as an empty post with 0, so an element's place still tells its row
// number.
QList<QPair<QString, double>> FrmPlanCp::lignesAnalytiques() const
{
    QList<QPair<QString, double>> r;
    grid::Scroll& g = *m_ana.scroll;
    for (int n = 1; n <= g.CurMaxLigne() && n <= kLignesAnalytiques; ++n)
        r.append({ texteCellule(g.DonneeL(n, kPoste)), nombreCellule(g.DonneeL(n, kPourcent)) });
    return r;
}

void FrmPlanCp::ChargeRacinesTva()
{
    if (!m_tva.scroll || !m_carte) return;
    grid::Scroll& g = *m_tva.scroll;
    videGrille(g);
    const QString numero = m_carte->compte().vCompte();
    // Without the VAT tab or an account number the grid stays empty. The tab's visibility must
    // therefore be settled before this runs, which appliqueDroits does.
    if (Onglet.TabVisible(PageTva) && !numero.isEmpty()) {
        int n = 0;
        // The namespace is needed: inside the class the plain name would find this method and not
        // the function that reads the roots.
        for (const RacineTva& r : accounts::ChargeRacinesTva(numero)) {
            ++n;
            g.DonneeL(n, kRacine, r.racine);
            g.DonneeL(n, kLibelle, r.libelle);
        }
    }
    g.MajEcran(-1);
    g.Refresh();
}

// Empty rows stay in the list, because celluleRacine points to the current one by its row number
// minus 1.
QStringList FrmPlanCp::racinesGrille() const
{
    QStringList r;
    grid::Scroll& g = *m_tva.scroll;
    for (int n = 1; n <= g.CurMaxLigne(); ++n)
        r << texteCellule(g.DonneeL(n, kRacine));
    return r;
}

// Used by the cell call-backs. Unlike piege it closes the window whatever GereErreur answers,
// after signalling the error to the grid, which is still in the middle of its own call.
void FrmPlanCp::erreurGrille(grid::Scroll& g, const QString& suffixe)
{
    core::GereErreur(Caption() + suffixe);
    g.ErrScroll(-1);
    forms::Unload(*this);
}

void FrmPlanCp::CelluleGotFocus(const QString& nomScroll)
{
    grid::Scroll* g = Grille(nomScroll);
    if (!g) return;
    try {
        const QString col = g->Curcol();
        if (nomScroll == kAna) {
            if (col == kPoste) {
                core::AfficheStatut(QStringLiteral("F4:Recherche; F7:Accès Fiche"));
            } else if (col == kPourcent && !texteCellule(g->Donnee(kPoste)).isEmpty()) {
                // On a row that has a post, the split may propose a percentage; 0 means no
                // proposal and leaves the cell as it is.
                const double propose = m_repartition->EntreePourcentage(g->CurLig(), nombreCellule(g->Donnee(kPourcent)));
                if (propose != 0) g->Donnee(kPourcent, propose);
            } else {
                core::AfficheStatut(QString());
            }
        }
        // Read after the proposal has been written, so a proposed percentage accepted as it stands
        // counts as unchanged when the cell is left.
        m_valeurCellule = g->Donnee(col);
    } catch (const vb::Erreur&) {
        erreurGrille(*g, QStringLiteral(" (CellGF)"));
    }
}

// Returns -1 to let the cell be left and 0 to hold the cursor in it. Going to the Quit button
// skips the checks, and a value the editor rejects gives the message and holds the cell.
int FrmPlanCp::CelluleLostFocus(const QString& nomScroll)
{
    grid::Scroll* g = Grille(nomScroll);
    if (!g || !m_carte) return -1;
    try {
        if (forms::Screen::ActiveControl() == &Bouton(core::kQuitter)) return -1;
        qorctl::StdSais& editeur = nomScroll == kAna ? Saisie1 : nomScroll == kRib ? Saisie2 : Saisie3;
        if (qorctl::ErreurSaisie()) {
            core::MsgBoite(QStringLiteral("!#") + core::ControleSaisie(editeur), core::TitreErreurSaisie);
            return 0;
        }
        if (nomScroll == kAna) return celluleAnalytique(*g);
        if (nomScroll == kTva) return celluleRacine(*g);
        celluleRib(*g);
        return -1;
    } catch (const vb::Erreur&) {
        erreurGrille(*g, QStringLiteral(" (CellLF)"));
        return 0;
    }
}

int FrmPlanCp::celluleAnalytique(grid::Scroll& g)
{
    const QString col = g.Curcol();
    if (col == kPourcent) {
        // The split receives the percentage noted on entry and the one now in the cell, so it can
        // work from the difference between the two.
        m_repartition->QuittePourcentage(g.CurLig(), nombreCellule(m_valeurCellule), nombreCellule(g.Donnee(kPourcent)));
        return -1;
    }
    if (col != kPoste) return -1;
    // The posts of all rows, the current one and blanks included, go along with the row number so
    // that a repeated post can be found.
    QStringList postes;
    for (int n = 1; n <= g.CurMaxLigne(); ++n)
        postes << texteCellule(g.DonneeL(n, kPoste));
    const RepartitionCarte::PosteQuitte r = m_repartition->QuittePoste(
        g.CurLig(), texteCellule(m_valeurCellule), texteCellule(g.Donnee(kPoste)), postes);
    switch (r.resultat) {
    case RepartitionCarte::Poste::Inchange:
        return -1;
    case RepartitionCarte::Poste::Vide:
        g.Donnee(kDesPoste, QString());
        return -1;
    case RepartitionCarte::Poste::Inconnu:
        // The list of posts opens on the typed one.
        m_recherchePoste = r.poste;
        // The cell takes back its old value and keeps the cursor. The post picked in the list is
        // then written to this same row by FromQorListe.
        g.Donnee(kPoste, m_valeurCellule);
        ouvrePostes();
        return 0;
    // A post already used in another row is withdrawn without opening the list, and the cursor
    // stays for another try.
    case RepartitionCarte::Poste::EnDouble:
        g.Donnee(kPoste, m_valeurCellule);
        return 0;
    case RepartitionCarte::Poste::Accepte:
        g.Donnee(kPoste, r.poste);
        g.Donnee(kDesPoste, r.nom);
        return -1;
    }
    return -1;
}

int FrmPlanCp::celluleRacine(grid::Scroll& g)
{
    if (g.Curcol() != kRacine) return -1;
    // The function counts from 0, so grid row 3 is passed as 2.
    const RacineQuittee r = QuitteRacine(racinesGrille(), texteCellule(g.Donnee(kRacine)), g.CurLig() - 1);
    switch (r.resultat) {
    case RacineQuittee::Vide:
    case RacineQuittee::Acceptee:
        g.Donnee(kLibelle, r.libelle);
        return -1;
    // A conflict restores the old root and holds the cell; a refusal restores it too but lets the
    // cursor go.
    case RacineQuittee::EnConflit:
        g.Donnee(kRacine, m_valeurCellule);
        return 0;
    case RacineQuittee::Refusee:
        g.Donnee(kRacine, m_valeurCellule);
        return -1;
    }
    return -1;
}

// Leaving a bank cell unchanged does nothing. Any change marks the grid for saving, and one
// outside the principal column also asks for the key to be checked when the row is left.
void FrmPlanCp::celluleRib(grid::Scroll& g)
{
    const QString col = g.Curcol();
    if (texteCellule(g.Donnee(col)) == texteCellule(m_valeurCellule)) return;
    m_ribModifie = true;
    if (col != kSelect) {
        m_cleAVerifier = true;
        return;
    }
    // One principal line: marking this one unmarks the others.
    const QList<int> demarquees = LignesADemarquer(lignesRib(), g.CurLig() - 1);
    if (texteCellule(g.Donnee(kSelect)) != QLatin1String("O")) return;
    // The list gives positions from 0, so position 2 is grid row 3. The rows are touched when this
    // one has just been marked, not when its mark was removed.
    for (int n : demarquees)
        g.DonneeL(n + 1, kSelect, QStringLiteral("N"));
    g.Refresh(false);
}

void FrmPlanCp::LigneGotFocus(const QString& nomScroll)
{
    grid::Scroll* g = Grille(nomScroll);
    if (!g) return;
    // The cursor in a still empty first row is sent to the post, since a percentage means nothing
    // before one is chosen.
    if (nomScroll == kAna && g->CurLig() == 1 && texteCellule(g->Donnee(kPoste)).isEmpty()
        && g->Curcol() != kPoste)
        g->Curcol(kPoste);
}

// Returns true to let the row go. It concerns the bank grid, where QuitteLigneRib judges the row
// and may hold it. The Quit and Validate buttons pass without this check.
bool FrmPlanCp::LigneLostFocus(const QString& nomScroll)
{
    if (nomScroll != kRib || !m_rib.scroll) return true;
    forms::Control* vers = forms::Screen::ActiveControl();
    if (vers == &Bouton(core::kQuitter) || vers == &Bouton(core::kValider)) return true;
    grid::Scroll& g = *m_rib.scroll;
    const LigneRib ligne = ligneRib(g, g.CurLig());
    // A row with nothing in it must not keep a principal mark, so its cell is cleared.
    if (LigneRibVide(ligne)) g.Donnee(kSelect, QString());
    if (!QuitteLigneRib(ligne, m_cleAVerifier)) return false;
    // Lowered once the row has been accepted. After a refusal it stays raised, so the next attempt
    // checks the key again.
    m_cleAVerifier = false;
    core::AfficheStatut(QString());
    return true;
}

// Chooses where the focus goes when a grid hands it back to the fields before it. From the
// analytic grid that is the third-party page if it is shown, otherwise the unit or the quantity
// box. From the bank grid it is the credit limit, and from the VAT grid the collection box or the
// rate type.
void FrmPlanCp::retourentete2(const QString& nomScroll)
{
    if (nomScroll == kAna) {
        if (Onglet.TabVisible(PageTiers)) {
            selectionneOnglet(PageTiers);
            if (Saisie(kCleRib).Visible() && Saisie(kCleRib).Enabled())
                focus(Saisie(kCleRib));
            else
                focus(Saisie(kPlafond));
            return;
        }
        selectionneOnglet(PageComplement);
        if (Saisie(kUnite).Enabled())
            focus(Saisie(kUnite));
        else
            focus(Coche(kQuantite));
        return;
    }
    if (nomScroll == kRib) {
        focus(Saisie(kPlafond));
        return;
    }
    if (Coche(kEncaissement).Enabled())
        focus(Coche(kEncaissement));
    else
        focus(Saisie(kTypeTaux));
}

// Opens the list of posts for this window; the choice comes back through FromQorListe.
void FrmPlanCp::ouvrePostes()
{
    session::DemandeListe d;
    d.code = QStringLiteral("LPOSTANA");
    d.proprietaire = Name();
    d.selection = true;
    session::OuvreListe(d);
}

// Keys typed in a grid's editor. Each one handled is set to 0. F7 opens the post's record, and the
// Ctrl keys apply to the analytic grid alone.
void FrmPlanCp::touchesEditeur(grid::Scroll& g, int& KeyCode, int Shift)
{
    const bool analytique = &g == m_ana.scroll.get();
    if (Shift == 0 && KeyCode == forms::vbKeyF7) {
        KeyCode = 0;
        if (!analytique || g.Curcol() != kPoste) {
            core::ecran().Bip();
            return;
        }
        const QString code
            = session::OuvreFicheListe(QStringLiteral("LPOSTANA"), texteCellule(g.Donnee(kPoste)));
        if (!code.isEmpty()) g.Donnee(kPoste, code);
        return;
    }
    if (Shift == 0 && KeyCode == forms::vbKeyF11) {
        KeyCode = 0;
        core::ecran().Bip();
        return;
    }
    // Space or the letter O marks the row as principal straight away. celluleRib is called
    // directly so that the other rows lose their mark now and not when the cell is left.
    if (Shift == 0 && (KeyCode == u' ' || KeyCode == u'O') && &g == m_rib.scroll.get()
        && g.Curcol() == kSelect) {
        KeyCode = 0;
        g.Donnee(kSelect, QStringLiteral("O"));
        celluleRib(g);
        return;
    }
    if (Shift != forms::vbCtrlMask || !analytique) return;
    if (KeyCode == u'L') {
        KeyCode = 0;
        // Ctrl+L copies the cell above into the current one; the first row has none above and gets
        // the beep.
        if (g.CurLig() <= 1) {
            core::ecran().Bip();
            return;
        }
        const QString col = g.Curcol();
        g.Donnee(col, g.DonneeL(g.CurLig() - 1, col));
        return;
    }
    if (KeyCode == u'M') {
        KeyCode = 0;
        // Ctrl+M asks the split for the percentage that completes the row. No answer leaves the
        // cell alone.
        const std::optional<double> pourcent = m_repartition->Complete(g.CurLig(), nombreCellule(g.Donnee(kPourcent)));
        if (!pourcent) return;
        g.Donnee(kPourcent, *pourcent);
        // Leaving the cell finds nothing more to count.
        m_valeurCellule = *pourcent;
    }
}

// ---------------------------------------------------------------- the sheet

QString FrmPlanCp::CodeAffiche() const
{
    return Saisie(kCompte).Text();
}

// True when the number is still blank and the standard chart window is loaded and visible. A
// number already typed settles the answer without searching the open windows.
bool FrmPlanCp::AttendPlanStandard() const
{
    if (!Saisie(kCompte).Text().trimmed().isEmpty()) return false;
    for (forms::Form* f : forms::Forms())
        if (f->Name().compare(QLatin1String("frmPcg"), Qt::CaseInsensitive) == 0 && f->Loaded()
            && f->Visible())
            return true;
    return false;
}

// Puts back the number the field held on entry and keeps the focus on it. It has no effect when
// the number is locked.
void FrmPlanCp::RestaureCode()
{
    qorctl::StdSais& champ = Saisie(kCompte);
    if (!champ.Enabled()) return;
    m_affichage = true;
    champ.Text(champ.ValeurGotFocus());
    m_affichage = false;
    champ.GardeFocus();
    core::DonneFocus(champ);
}

// The exit handlers and Form_KeyDown rely on this to ignore events that come while another window
// is in front.
bool FrmPlanCp::EstActive() const
{
    return forms::Screen::ActiveForm() == this;
}

void FrmPlanCp::Active()
{
    Show();
}

void FrmPlanCp::Decharge()
{
    forms::Unload(*this);
}

// Takes the window apart in a fixed order: events are silenced, the grids released, the position
// saved, the controller told, and the card freed last. The steps that may raise an error have
// their own guard, so a failure in one does not stop the rest.
void FrmPlanCp::Form_Unload(int&)
{
    m_charge = false;
    try {
        // The reserved number is freed here as well, which covers a window closed without its
        // buttons.
        if (m_carte) m_carte->LibereNumero();
        if (m_ana.scroll) m_ana.scroll->StockerParametrage(false);
    } catch (const vb::Erreur&) {
    }
    // The controls go after this: their events must no longer reach the grids.
    for (qorctl::StdSais* e : { &Saisie1, &Saisie2, &Saisie3 }) {
        e->GotFocus = nullptr;
        e->LostFocus = nullptr;
        e->KeyDown = nullptr;
        e->Deplacement = nullptr;
        e->Recherche = nullptr;
    }
    for (forms::PictureBox* p : { &Picture1, &Picture2, &Picture3 }) {
        p->MouseDown = nullptr;
        p->MouseMove = nullptr;
        p->MouseUp = nullptr;
        p->Resize = nullptr;
    }
    for (forms::VScrollBar* b : { &VScroll1, &VScroll2, &VScroll3 }) {
        b->Change = nullptr;
        b->GotFocus = nullptr;
    }
    for (GrilleCarte* g : { &m_ana, &m_rib, &m_tva }) {
        // The grid lets go of its screen first, then it is destroyed, then the screen, since the
        // grid draws through a pointer to it.
        if (g->scroll) g->scroll->ecran(nullptr);
        g->scroll.reset();
        g->ecran.reset();
    }
    try {
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
    m_charge = false;
    m_dernierControle = nullptr;
    if (m_controleur) {
        // The controller hears that the card was quit while the sheet is still attached, and is
        // then detached so that it keeps no pointer to a closed window.
        m_controleur->indexBouton(BoutonQuitte);
        m_controleur->AttacheFiche(nullptr);
    }
    m_carte.reset();
    m_civilite.reset();
    m_adresse.reset();
    m_controleur = nullptr;
}

// Registers the opener under the window's name. The first argument must be a HoteFiche that is in
// fact a ClsAffCompte; otherwise nothing opens. The controller is set before the window opens,
// because Form_Load asks it for the supplementary fields.
void enregistreFrmPlanCp()
{
    session::EnregistreOuvreur(QStringLiteral("FrmPlanCp"), [](const QVariantList& arguments) {
        auto* controleur = dynamic_cast<ClsAffCompte*>(arguments.value(0).value<HoteFiche*>());
        if (!controleur) return;
        auto& f = forms::Instance<FrmPlanCp>();
        f.SetClsAff(controleur);
        controleur->AttacheFiche(&f);
        core::OuvreFenetre(nullptr, f);
    });
}

} // namespace accounts
