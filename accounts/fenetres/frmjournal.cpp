/*
 * Shows and edits one journal through a CarteJournal built on the controller that SetClsAff
 * receives, which must happen before the window is used. AfficheDonnees copies the ClsJournal
 * record into the fields; fields give their values back as they are left, and prendValeurs
 * collects them again before a save or a move. m_affichage is raised while the code itself writes
 * to fields, so that the change and exit handlers do not take this for typing. m_dernierChamp
 * remembers the last card field entered, for the function keys and for the account list, whose
 * answer arrives after the focus has gone elsewhere. Unloading releases the code, detaches the
 * controller and drops the CarteJournal.
 */
#include "accounts/fenetres/frmjournal.h"
#include "accounts/affichage.h"
#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/frmpcoptions.h"
#include "accounts/fenetres/frmplancp.h"
#include "company/fenetres/frmpreference.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/supplements.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "lists/fenetres/ouverture.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"
#include "session/commandes.h"
#include "session/fenetres/fichesaisie.h"
#include "session/listes.h"

#include <QVariant>

namespace accounts {

namespace {

    // The fields of the card (Saisie), by role.
    constexpr int kCode = 0;
    constexpr int kNom = 1;
    constexpr int kChampType = 10;
    constexpr int kRacines = 11;
    constexpr int kPremierCompte = 12; // to 20: the nine parameterised accounts
    constexpr int kAttente = 21;
    constexpr int kNumerotation = 22;
    constexpr int kDerniereRef = 23;
    constexpr int kCaisse = 30; // Coche
    constexpr int kDomi = 31; // 31 to 35: domiciliation, bank, branch, account, key
    constexpr int kEmet = 36;
    constexpr int kTranspac = 37;
    constexpr int kTresorerie = 38;
    constexpr int kDecouvert = 39;
    constexpr int kModeRapp = 40;
    constexpr int kSupplementsMax = 9;

    // The buttons.
    constexpr int kEtebac = 2;
    constexpr int kBoutonMois = 10;
    constexpr int kEuro = 13;

    // The help of the preferences window.
    constexpr int kAidePreferences = 9;

    constexpr int kColonneLibelle = 120;
    constexpr int kColonneChamp = 2400;

    // One line of the layout table. ligne counts rows from the top of the tab, or of the header,
    // and param serves only the plain text fields: Construit gives the choice fields and the
    // overdraft their formats itself.
    struct PlaceChamp
    {
        int index;
        const char* libelle;
        const char* param;
        int onglet; // -1: the header
        int ligne;
        int colonne;
        int largeur;
    };

    // The layout: rows of 420 twips inside the tabs.
    const PlaceChamp kPlacesChamps[] = {
        { kCode, "Code Journal:", "A5 Car=M", -1, 0, 0, 900 },
        { kNom, "Désignation:", "A50", -1, 1, 0, 4200 },
        { kChampType, "Type:", "", 0, 0, 0, 4500 },
        { kRacines, "Racines autorisées:", "A100 Car=M", 0, 1, 0, 4500 },
        { kAttente, "Compte d'attente", "A13 Car=M Fil=[A-Z][0-9]", 0, 2, 0, 1500 },
        { kNumerotation, "Numérotation", "", 0, 3, 0, 4500 },
        { kDerniereRef, "Dernière référence :", "A8 Car=M", 0, 4, 0, 1200 },
        { kTresorerie, "Compte Trésorerie associé :", "A13 Car=M Fil=[A-Z][0-9]", 1, 0, 0, 1500 },
        { kDomi, "Domiciliation:", "A30", 1, 2, 0, 3600 },
        { kDomi + 1, "Code Banque :", "A5 Car=M", 1, 3, 0, 900 },
        { kDomi + 2, "Code Guichet :", "A5 Car=M", 1, 4, 0, 900 },
        { kDomi + 3, "Compte Banque :", "A11 Car=M", 1, 5, 0, 1800 },
        { kDomi + 4, "Clé RIB :", "A2 Car=M", 1, 6, 0, 600 },
        { kEmet, "Emetteur:", "A6 Car=M", 1, 7, 0, 1000 },
        { kTranspac, "Numéro Transpac:", "A20", 1, 8, 0, 2400 },
        { kDecouvert, "Montant autorisé de découvert :", "", 1, 9, 0, 1800 },
        { kModeRapp, "Mode de rapprochement :", "", 1, 10, 0, 3600 },
    };

    // Rows in a tab start at 600 and are 420 apart, so row 3 is at 1860. Header rows use the same
    // step from 120.
    double ligneY(int ligne) { return 600 + ligne * 420; }

} // namespace

frmjournal::frmjournal()
    : Form(QStringLiteral("frmjournal"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Precsuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&forms::Control::LostFocus, [this](int Index) { Saisie_LostFocus(Index); });
    Coche.lie(&forms::Control::Click, [this](int Index) { Coche_Click(Index); });
    // A supplementary field that takes the focus brings its own tab to the front. These fields do
    // not go through Saisie_GotFocus, so m_dernierChamp keeps the last Saisie field.
    RubSup.lie(&forms::Control::GotFocus, [this](int Index) {
        core::AfficheStatut(QString());
        core::DonneFocusOnglet(&Onglet, CarteJournal::PageSupplement);
        (void)Index;
    });
    Onglet.GotFocus = [this] { Onglet_GotFocus(); };
}

frmjournal::~frmjournal() = default;

// Accepts 12 to 21 (the nine accounts and the suspense account) and 38 (the treasury account). F4,
// F7 and the answer of the account list rely on this test, so a new account field must be added
// here.
bool frmjournal::estCompte(int index)
{
    return (index >= kPremierCompte && index <= kAttente) || index == kTresorerie;
}

void frmjournal::Construit()
{
    Caption(QStringLiteral("Journal"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 8400, 7800);
    Onglet.Move(120, 1020, 8040, 5700);
    Onglet.Tabs(CarteJournal::PageSupplement + 1);
    Onglet.TabCaption(CarteJournal::PageComplement, QStringLiteral("&Complément"));
    Onglet.TabCaption(CarteJournal::PageTresorerie, QStringLiteral("&Trésorerie"));
    Onglet.TabCaption(CarteJournal::PageSupplement, QStringLiteral("&Supplément"));
    for (const PlaceChamp& c : kPlacesChamps) {
        qorctl::StdLabel& t = Texte.cree(c.index);
        t.Caption(QString::fromUtf8(c.libelle));
        qorctl::StdSais& s = Saisie.cree(c.index);
        const double y = c.onglet < 0 ? 120 + c.ligne * 420 : ligneY(c.ligne);
        t.Move(kColonneLibelle, y + 30, 2200, 300);
        s.Move(kColonneChamp, y, c.largeur, 330);
        // The order of these tests matters little, but a field absent from them is plain text: its
        // empty or filled param is then applied as its format.
        if (c.index == kChampType) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Achat;&Trésorerie;&Vente;Opérations &Diverses;"));
        } else if (c.index == kNumerotation) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Manuelle;&Semi-Automatique;&Automatique;"));
        } else if (c.index == kModeRapp) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Compte;Con&trepartie;"));
        } else if (c.index == kDecouvert) {
            s.TypeChamp(1);
            s.Format(QStringLiteral("15.2"));
        } else {
            s.TypeChamp(0);
            s.Param(QString::fromUtf8(c.param));
        }
        // Header fields stay on the form itself and so remain visible whichever tab is chosen.
        if (c.onglet >= 0) {
            Onglet.placeDansOnglet(t, c.onglet);
            Onglet.placeDansOnglet(s, c.onglet);
        }
    }
    // The nine parameterised accounts, under "Comptes paramétrés", three to a row.
    for (int i = 0; i < 9; ++i) {
        // For i = 4 the index is 16 and the caption "5:"; the row is 6 + 4 / 3 = 7, at 3540, and
        // the column 4 % 3 = 1, at 2720.
        const int index = kPremierCompte + i;
        qorctl::StdLabel& t = Texte.cree(index);
        t.Caption(QString::number(i + 1) + u':');
        qorctl::StdSais& s = Saisie.cree(index);
        s.TypeChamp(0);
        s.Param(QStringLiteral("A13 Car=M Fil=[A-Z][0-9]"));
        const double y = ligneY(6 + i / 3);
        const double x = kColonneLibelle + (i % 3) * 2600;
        t.Move(x, y + 30, 300, 300);
        s.Move(x + 360, y, 1800, 330);
        Onglet.placeDansOnglet(t, CarteJournal::PageComplement);
        Onglet.placeDansOnglet(s, CarteJournal::PageComplement);
    }
    qorctl::StdCoche& caisse = Coche.cree(kCaisse);
    caisse.Caption(QStringLiteral("Journal de caisse:"));
    caisse.Move(kColonneLibelle, ligneY(1), 2600, 330);
    Onglet.placeDansOnglet(caisse, CarteJournal::PageTresorerie);
    // All nine places are created even if the table defines fewer fields, because Form_Load and
    // supplements() go through the nine indexes without testing that they exist.
    for (int i = 0; i < kSupplementsMax; ++i) {
        qorctl::StdLabel& t = TxtSup.cree(i);
        t.Caption(QStringLiteral("Rubrique supplém. ") + QString::number(i + 1) + u':');
        t.Move(kColonneLibelle, ligneY(i) + 30, 2200, 300);
        qorctl::StdSais& s = RubSup.cree(i);
        s.TypeChamp(0);
        s.Param(QStringLiteral("A50"));
        s.Move(kColonneChamp, ligneY(i), 4200, 330);
        Onglet.placeDansOnglet(t, CarteJournal::PageSupplement);
        Onglet.placeDansOnglet(s, CarteJournal::PageSupplement);
    }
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
        { core::kGraphique, "&Graphique;F8", "Graphiques" },
        { kBoutonMois, "m&ois", "Consultation Mensuelle" },
        { kEtebac, "&Etebac", "Paramétrage Carte EteBac" },
    };
    int colonne = 0;
    for (const B& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        // The position follows the order of the table, not the button's index: the first is at
        // 120, the second at 1140, the third at 2160.
        bouton.Move(120 + colonne++ * 1020, 6840, 960, 420);
    }
    qorctl::StdBout& precedent = Precsuiv.cree(0);
    precedent.Caption(QStringLiteral("<"));
    precedent.ToolTipText(QStringLiteral("Journal précédent"));
    precedent.Move(6960, 120, 540, 360);
    qorctl::StdBout& suivant = Precsuiv.cree(1);
    suivant.Caption(QStringLiteral(">"));
    suivant.ToolTipText(QStringLiteral("Journal suivant"));
    suivant.Move(7560, 120, 540, 360);
}

// A new controller replaces the CarteJournal of the previous one. A null controller leaves none,
// and the handlers that test m_carte then return at once.
bool frmjournal::SetClsAff(ClsAffJournal* controleur)
{
    m_controleur = controleur;
    m_carte = controleur ? std::make_unique<CarteJournal>(*controleur) : nullptr;
    return false;
}

// GereErreur is evaluated first, so the error is handled even when decharge already imposes the
// unloading. With decharge false, its answer alone decides whether the card closes.
void frmjournal::piege(const QString& suffixe, bool decharge)
{
    if (core::GereErreur(Caption() + suffixe) || decharge) forms::Unload(*this);
}

void frmjournal::Form_Load()
{
    try {
        // Forgets the type applied to an earlier journal, so that ChangeTypeJournal does not take
        // the tabs for already set.
        m_typeApplique.clear();
        // -1 means that no field has been entered yet; the users of m_dernierChamp test for it
        // before indexing Saisie.
        m_dernierChamp = -1;
        InitPreferences();
        // The card shows no bank-communication parameters nor monthly view (the journal list
        // offers it): both stay hidden.
        for (int i : { kEtebac, kBoutonMois }) {
            Bouton(i).Enabled(false);
            Bouton(i).Visible(false);
        }
        // The Transpac number is not kept here; the treasury account takes its row.
        Saisie(kTranspac).Enabled(false);
        Saisie(kTranspac).Visible(false);
        Texte(kTranspac).Visible(false);
        // The treasury account thus moves from the first row, at 600, to row 8 of its tab, at
        // 3960.
        Saisie(kTresorerie).Top(Saisie(kTranspac).Top());
        Texte(kTresorerie).Top(Texte(kTranspac).Top());
        // The table's supplementary fields take the card's nine places, with their captions and formats.
        QList<core::RubriqueSupplementaire> rubriques;
        if (m_controleur) rubriques = m_controleur->RubSupInit(core::LargeurCaractereRubSup(RubSup));
        // The card has nine places, so further fields of the table are cut off before they are
        // laid out.
        if (rubriques.size() > kSupplementsMax) rubriques = rubriques.mid(0, kSupplementsMax);
        // The result is the index of the last place used, below zero when there is none. With 2,
        // places 0 to 2 are shown, the other six are hidden and the tab is visible.
        m_dernierSupplement = core::DisposeRubSup(rubriques, TxtSup, RubSup);
        bool montant = false;
        for (int i = 0; i < kSupplementsMax; ++i) {
            RubSup(i).Visible(i <= m_dernierSupplement);
            TxtSup(i).Visible(i <= m_dernierSupplement);
            if (i <= m_dernierSupplement && RubSup(i).Tag().contains(QStringLiteral("MS"))) montant = true;
        }
        Onglet.TabVisible(CarteJournal::PageSupplement, m_dernierSupplement >= 0);
        // The converter (F8) shows the overdraft and the monetary supplementary fields in the
        // other currency.
        Saisie(kDecouvert).Tag(QStringLiteral("MS"));
        m_etatConvertisseur = 0;
        core::MenuConvertisseurFenetre(*this, m_etatConvertisseur);
        // F8 is of use only if an amount can be converted: a monetary supplementary field or an
        // enabled overdraft.
        Bouton(kEuro).Enabled(montant || Saisie(kDecouvert).Enabled());
        core::RestaurePositionFiche(*this);
        m_charge = true;
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"), false);
    }
}

void frmjournal::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmjournal::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

// Fills the numbering and the suspense account from the preferences for the code and type on the
// card. It runs at loading, after a code is reserved and when the preferences window calls back.
// Only the fields change here; the record receives the values when a field is left or through
// prendValeurs. When no preferences are found, both fields are left alone.
void frmjournal::InitPreferences()
{
    if (!m_carte) return;
    CarteJournal::Preferences p;
    if (!CarteJournal::InitPreferences(Saisie(kCode).Text(), core::LettreChoisie(Saisie(kChampType)), p))
        return;
    Saisie(kNumerotation).Valeur(p.numerotation);
    Saisie(kAttente).Text(p.compteAttente);
}

// ---------------------------------------------------------------- showing

void frmjournal::AfficheDonnees(int mode)
{
    if (!m_carte) return;
    server::ClsJournal& j = m_carte->journal();
    // Raised until the fields and their states are all set, so that these writes do not run the
    // logic of Saisie_Change or Coche_Click on a half-filled card.
    m_affichage = true;
    m_mode = mode;
    Caption(CarteJournal::Titre(mode));
    Saisie(kCode).Text(j.vCode());
    Saisie(kNom).Text(j.vNom());
    Saisie(kChampType).Valeur(j.vType());
    Saisie(kRacines).Text(j.vRacines());
    for (int i = 1; i <= 9; ++i)
        Saisie(kPremierCompte + i - 1).Text(j.vCmpt(i));
    Saisie(kAttente).Text(j.vCmptAtt());
    Saisie(kNumerotation).Valeur(j.vNumauto());
    Saisie(kDerniereRef).Text(j.vNumPiece());
    Saisie(kDomi).Text(j.vDomi());
    // The record numbers the bank details from 1: vRib(1) goes to field 32 and vRib(4) to field
    // 35. Field 31 is the domiciliation.
    for (int i = 1; i <= 4; ++i)
        Saisie(kDomi + i).Text(j.vRib(i));
    Saisie(kEmet).Text(j.vEmet());
    Saisie(kTranspac).Text(j.vTranspac());
    Saisie(kTresorerie).Text(j.vCmpts());
    Saisie(kDecouvert).ValeurNum(vb::CDbl(vb::Variant(j.vMtDecouvert())));
    Saisie(kModeRapp).Valeur(j.vModeRapp());
    Coche(kCaisse).Value(j.vFlCaisse() ? 1 : 0);
    m_note = j.vNote();
    // Image 9 stands for an empty note and 10 for a written one; Bouton_Click makes the same
    // choice after an edit.
    Bouton(core::kNote).Image(m_note.isEmpty() ? 9 : 10);
    // Both bounds are last indexes, hence the <=. The loop stops at the shorter of the record's
    // fields and the places in use.
    for (int i = 0; i <= j.vRubSupMax() && i <= m_dernierSupplement; ++i) {
        const vb::Variant v = j.vRubSup(i);
        if (RubSup(i).TypeChamp() == 1)
            RubSup(i).ValeurNum(core::ValNum(v));
        else
            RubSup(i).Text(v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
    }
    // Comes after the fields are filled, since it reads the treasury account from its field and
    // may empty the bank details just written.
    AppliqueCaisse(j.vFlCaisse());
    // Cleared so that the type is applied again even if the previous journal had the same one.
    m_typeApplique.clear();
    ChangeTypeJournal(j.vType());
    AppliqueNumerotation();
    // A journal with vouchers keeps its type.
    const bool ecritures = mode == ModeModification && CarteJournal::ADesEcritures(j.vCode());
    core::ActiveSaisies(*this, Saisie(kCode), Saisie(kNom));
    // These states are set after ActiveSaisies, so they have the last word: the code is open only
    // outside modification, and the type needs a code and a journal without vouchers.
    Saisie(kCode).Enabled(mode != ModeModification);
    Saisie(kChampType).Enabled(!ecritures && !Saisie(kCode).Text().isEmpty());
    Precsuiv(0).Enabled(mode == ModeModification);
    Precsuiv(1).Enabled(mode == ModeModification);
    // Lowered before the focus moves, so that the field events which follow are treated as the
    // user's.
    m_affichage = false;
    core::DonneFocus(mode == ModeModification ? static_cast<forms::Control&>(Saisie(kNom))
                                              : static_cast<forms::Control&>(Saisie(kCode)));
}

void frmjournal::ChangeTypeJournal(const QString& type)
{
    // Setting the same type again would change nothing, so the tabs are touched only on a real
    // change.
    if (type == m_typeApplique) return;
    m_typeApplique = type;
    const bool tresorerie = CarteJournal::OngletTresorerie(type);
    Onglet.TabVisible(CarteJournal::PageTresorerie, tresorerie);
    Bouton(kEtebac).Enabled(tresorerie);
    // The treasury tab has just been hidden; if it was the current one, the card falls back on the
    // Complément tab.
    if (!tresorerie && Onglet.Tab() == CarteJournal::PageTresorerie) Onglet.Tab(CarteJournal::PageComplement);
}

void frmjournal::AppliqueNumerotation()
{
    // The choice is read from the field and not from the record, because Saisie_Change calls this
    // before the record has received the new numbering.
    const bool active = CarteJournal::DerniereReferenceActive(core::LettreChoisie(Saisie(kNumerotation)));
    Saisie(kDerniereRef).Enabled(active);
    Texte(kDerniereRef).Enabled(active);
}

// BasculeCaisse decides from the box and the current treasury account; this method only carries
// the answer to the fields. The record is not changed here, so Coche_Click stores the box and the
// account itself, and emptied bank details reach the record through prendValeurs.
void frmjournal::AppliqueCaisse(bool caisse)
{
    const CarteJournal::Caisse c = CarteJournal::BasculeCaisse(caisse, Saisie(kTresorerie).Text());
    for (int i = kDomi; i <= kTranspac; ++i) {
        if (c.videBanque) Saisie(i).Text(QString());
        // The Transpac field is hidden and stays disabled whatever the answer for the bank fields.
        Saisie(i).Enabled(c.champsBanque && i != kTranspac);
        Texte(i).Enabled(c.champsBanque);
    }
    Saisie(kTresorerie).Text(c.compteTresorerie);
    // Kept for Saisie_Recherche, which limits the treasury account's list to these roots.
    m_racinesTresorerie = c.racinesCompte;
}

// ---------------------------------------------------------------- field events

void frmjournal::Saisie_Change(int Index)
{
    // Ignores the writes made by the card itself; only typing or a user's choice goes further.
    if (m_affichage || !m_carte) return;
    try {
        if (Index == kCode) {
            core::ActiveSaisies(*this, Saisie(kCode), Saisie(kNom));
        } else if (Index == kChampType) {
            const QString type = core::LettreChoisie(Saisie(kChampType));
            // The type is handed over as soon as it changes, without waiting for the field to be
            // left. The default branch of prendValeur therefore does nothing for it.
            const CarteJournal::Type t = m_carte->ChangeType(type, m_mode);
            // The writes below would otherwise come back into this handler. That is why the
            // numbering's effect is applied explicitly once the flag is down.
            m_affichage = true;
            Saisie(kTresorerie).Text(t.compteTresorerie);
            // An empty numbering means that the new type proposes none, so the user's choice is
            // kept.
            if (!t.numerotation.isEmpty()) Saisie(kNumerotation).Valeur(t.numerotation);
            Saisie(kRacines).Text(m_carte->journal().vRacines());
            m_affichage = false;
            AppliqueNumerotation();
            ChangeTypeJournal(m_carte->journal().vType());
        } else if (Index == kNumerotation) {
            AppliqueNumerotation();
        }
    } catch (const vb::Erreur&) {
        // The error may have struck between the two settings of the flag; left raised, it would
        // make the handlers ignore the user's entries.
        m_affichage = false;
        piege(QStringLiteral(" (SC)"), true);
    }
}

void frmjournal::Saisie_GotFocus(int Index)
{
    try {
        // Recorded on entry and not cleared on exit, so a button, a key or a list can still find
        // the field after the focus has left it.
        m_dernierChamp = Index;
        const CarteJournal::Focus f = CarteJournal::FocusChamp(Index);
        core::AfficheStatut(f.statut);
        if (f.aide) HelpContextID(f.aide);
        // The tab is changed only if it is visible and not already current, for instance when the
        // focus reaches a field of another tab. Header fields need no tab.
        if (f.onglet >= 0 && Onglet.TabVisible(f.onglet) && Onglet.Tab() != f.onglet)
            core::DonneFocusOnglet(&Onglet, f.onglet);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SGF)"), true);
    }
}

void frmjournal::Onglet_GotFocus()
{
    if (m_carte) core::OngletRecoitFocus(*this, m_focusOnglet, [this] { ongletChoisi(Onglet.Tab()); });
}

void frmjournal::ongletChoisi(int onglet)
{
    // A hidden or disabled control is skipped, and the focus then stays where it is.
    const auto donne = [](forms::Control& c) {
        if (c.Visible() && c.Enabled()) c.SetFocus();
    };
    switch (onglet) {
    case CarteJournal::PageComplement:
        // Set before the focus moves, so that Saisie_GotFocus can replace this page help with the
        // help of the field.
        HelpContextID(181);
        // The type is disabled once the journal has vouchers; the authorised roots are then the
        // first usable field.
        donne(Saisie(kChampType).Enabled() ? Saisie(kChampType) : Saisie(kRacines));
        break;
    case CarteJournal::PageTresorerie:
        donne(Coche(kCaisse));
        HelpContextID(183);
        break;
    case CarteJournal::PageSupplement:
        if (RubSup.existe(0)) donne(RubSup(0));
        HelpContextID(184);
        break;
    default:
        break;
    }
}

void frmjournal::Saisie_LostFocus(int Index)
{
    if (!m_carte || m_affichage) return;
    try {
        server::ClsJournal& j = m_carte->journal();
        const QString texte = Saisie(Index).Text();
        switch (Index) {
        case kCode:
            // In modification the code is locked, so there is nothing to reserve.
            if (!Saisie(kCode).Enabled()) return;
            // The record takes the code only once it is reserved. On a refusal the former code
            // comes back and the focus stays on the field.
            if (!m_carte->ReserveCode(texte)) {
                RestaureCode();
                return;
            }
            j.setCode(texte);
            // The preferences depend on the code, so they are looked up again for the one just
            // accepted.
            InitPreferences();
            return;
        case kNom:
            j.setNom(texte);
            return;
        case kRacines: {
            QString racines = texte;
            // setRacines is called only for a changed value. When it refuses, the field goes back
            // to the roots the record still holds.
            if (racines != j.vRacines() && !j.setRacines(racines)) {
                Saisie(kRacines).Text(j.vRacines());
                return;
            }
            // The field is read again from the record, so it shows the roots as they were kept,
            // not as they were typed.
            Saisie(kRacines).Text(j.vRacines());
            return;
        }
        default:
            prendValeur(Index);
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"), true);
    }
}

// Stores one field in the record; it serves the exit from a field, the choice in the account list
// and prendValeurs. The code, name, roots and type are not handled here: an index without a case
// is silently ignored.
void frmjournal::prendValeur(int Index)
{
    server::ClsJournal& j = m_carte->journal();
    const QString texte = Saisie(Index).Text();
    if (Index >= kPremierCompte && Index < kAttente) {
        // Field 12 gives account 1 and field 20 account 9. Field 21, the suspense account, is
        // outside the range and has its own case below.
        j.setCmpt(Index - kPremierCompte + 1, texte);
    } else if (Index > kDomi && Index <= kDomi + 4) {
        // The reverse of AfficheDonnees: field 32 gives detail 1 and field 35 detail 4.
        j.setRib(Index - kDomi, texte);
    } else {
        switch (Index) {
        case kAttente: j.setCmptAtt(texte); break;
        case kNumerotation:
            j.setNumauto(core::LettreChoisie(Saisie(Index)));
            break;
        case kDerniereRef: j.setNumPiece(texte); break;
        case kDomi: j.setDomi(texte); break;
        case kEmet: j.setEmet(texte); break;
        case kTranspac: j.setTranspac(texte); break;
        case kTresorerie: j.setCmpts(texte); break;
        case kDecouvert:
            // In the company's currency, whatever the converter shows.
            j.setMtDecouvert(vb::Currency::fromDouble(
                core::Arrondi(Saisie(Index).ValeurNum(), core::dossier().NbDecimalesDossier)));
            break;
        case kModeRapp:
            j.setModeRapp(core::LettreChoisie(Saisie(Index)));
            break;
        default: break;
        }
    }
}

// Takes the whole card again, because a save or a move asked for by a key can come while a field
// still has the focus and has not been stored. The code, type and roots are left out: their own
// handlers have already checked and stored them.
void frmjournal::prendValeurs()
{
    server::ClsJournal& j = m_carte->journal();
    // The name has index 1, outside the loop that starts at 12, so it is stored apart.
    j.setNom(Saisie(kNom).Text());
    // The indexes have gaps: no Saisie field exists from 24 to 30, and 30 is the check box. Hence
    // the test before prendValeur, which reads the field.
    for (int i = kPremierCompte; i <= kModeRapp; ++i)
        if (Saisie.existe(i) && i != kRacines && i != kChampType) prendValeur(i);
    j.setFlCaisse(Coche(kCaisse).Value() == 1);
    // Same bounds as in AfficheDonnees, so a field that was not shown is not overwritten. Numeric
    // fields give a number and the others their text.
    for (int i = 0; i <= j.vRubSupMax() && i <= m_dernierSupplement; ++i)
        j.setRubSup(i, RubSup(i).TypeChamp() == 1 ? vb::Variant(RubSup(i).ValeurNum()) : vb::Variant(RubSup(i).Text()));
}

void frmjournal::Coche_Click(int Index)
{
    if (Index != kCaisse || m_affichage || !m_carte) return;
    try {
        const bool caisse = Coche(kCaisse).Value() == 1;
        AppliqueCaisse(caisse);
        m_carte->journal().setFlCaisse(caisse);
        // AppliqueCaisse may have replaced the treasury account, so the record takes the field's
        // new content along with the box.
        m_carte->journal().setCmpts(Saisie(kTresorerie).Text());
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (CLF)"), false);
    }
}

QList<CarteJournal::Supplement> frmjournal::supplements() const
{
    QList<CarteJournal::Supplement> r;
    // The nine places are all passed on, hidden ones included; the visibility in each entry tells
    // Valide which ones are in use.
    for (int i = 0; i < kSupplementsMax; ++i)
        r.append({ TxtSup(i).Caption(), RubSup(i).Format(), RubSup(i).Text(), RubSup(i).Visible(), RubSup(i).TypeChamp() });
    return r;
}

// ---------------------------------------------------------------- keys

void frmjournal::Form_KeyDown(int& KeyCode, int Shift)
{
    // Keys are handled only while the card is the active form and has a journal to work on.
    if (!m_carte || forms::Screen::ActiveForm() != this) return;
    try {
        forms::Control* actif = ActiveControl();
        const int champ = m_dernierChamp;
        // The remembered field must still be the active control. After a move to a button or to a
        // supplementary field this is false, and the keys for codes, roots and accounts do not act
        // on the old field.
        const bool surChamp = actif && champ >= 0 && Saisie.existe(champ) && actif == &Saisie(champ);
        if (KeyCode == forms::vbKeyPageDown || KeyCode == forms::vbKeyPageUp) {
            // Inside the tabs, Page Up and Page Down alone change tab. In the header, or with
            // Shift, Ctrl or Alt, they go to the shortcut common to the cards.
            if (actif && Shift == 0 && core::EstDansOnglet(*this, *actif, Onglet)) {
                // One flag per tab, hidden ones included, so that positions in the list match the
                // tab numbers OngletVoisin works with.
                QList<bool> visibles;
                for (int i = 0; i < Onglet.Tabs(); ++i) visibles << Onglet.TabVisible(i);
                Onglet.Tab(CarteJournal::OngletVoisin(Onglet.Tab(), visibles, KeyCode == forms::vbKeyPageDown));
                // Setting the tab does not place the focus, so the page's first usable field is
                // given it here.
                ongletChoisi(Onglet.Tab());
            } else {
                core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            }
            KeyCode = 0;
            return;
        }
        if (Shift == 0 && KeyCode == forms::vbKeyF5) {
            if (surChamp && champ == kRacines) {
                QString racines = m_carte->RacinesParDefaut();
                // The default roots go through setRacines like typed ones, and the field changes
                // only if they are accepted.
                if (m_carte->journal().setRacines(racines)) Saisie(kRacines).Text(m_carte->journal().vRacines());
            } else {
                core::ecran().Bip();
            }
            KeyCode = 0;
            return;
        }
        if (Shift == 0 && KeyCode == forms::vbKeyF11) {
            // A free code is proposed only where it can be typed, so not in modification. It is
            // reserved later, when the field is left.
            if (surChamp && champ == kCode && Saisie(kCode).Enabled())
                Saisie(kCode).Text(m_carte->PremierCodeLibre());
            else
                core::ecran().Bip();
            KeyCode = 0;
            return;
        }
        if (Shift == 0 && KeyCode == forms::vbKeyF7) {
            if (surChamp && estCompte(champ)) {
                const QString compte = session::OuvreFicheSaisie(QStringLiteral("LPC"), Saisie(champ));
                // An empty answer means that no account was brought back, and the field keeps its
                // content.
                if (!compte.isEmpty()) Saisie(champ).Text(compte);
            } else {
                core::ecran().Bip();
            }
            KeyCode = 0;
            return;
        }
        // Unlike F5, F7 and F11, F4 does not beep elsewhere: on a field that is not an account it
        // goes on to GereTouches.
        if (Shift == 0 && KeyCode == forms::vbKeyF4 && surChamp && estCompte(champ)) {
            Saisie_Recherche(champ);
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"), false);
    }
}

void frmjournal::Saisie_Recherche(int Index)
{
    session::DemandeListe d;
    d.code = QStringLiteral("LPC");
    // The form's name makes this card the owner of the list; the choice comes back through
    // FromQorListe.
    d.proprietaire = Name();
    d.selection = true;
    // Only the treasury account has a filtered list, built from the roots AppliqueCaisse kept. The
    // other accounts open the full list.
    if (Index == kTresorerie) {
        m_dernierFiltre = CarteJournal::FiltreCompteTresorerie(m_racinesTresorerie);
        d.parametre = m_dernierFiltre;
        d.avecParametre = true;
    }
    // The list opens on the account typed in the field.
    if (session::OuvreListe(d)) lists::ChercherPremierListe(this, QStringLiteral("Compte"), Saisie(Index).Text());
}

void frmjournal::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    if (!m_carte || typeListe.compare(QStringLiteral("LPC"), Qt::CaseInsensitive) != 0) return;
    // The answer goes to the last field entered, so it is dropped if that field does not hold an
    // account.
    if (!(m_dernierChamp >= 0 && estCompte(m_dernierChamp))) return;
    try {
        QString compte;
        if (action == session::ActionChoixListe) {
            const vb::Variant id = liste.GetID();
            if (id.isNull() || id.isEmpty()) return;
            compte = vb::CStr(id);
        } else if (action == 2) {
            // The list is closed before the account card opens and is not used afterwards; the
            // account comes from the card, started with an empty code.
            liste.Ferme();
            compte = session::OuvreFicheListe(QStringLiteral("LPC"), QString());
        } else {
            return;
        }
        if (compte.isEmpty()) return;
        Saisie(m_dernierChamp).Text(compte);
        // Stored at once, since the field may have lost the focus before the list answered and no
        // exit would then follow.
        prendValeur(m_dernierChamp);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FQL)"), false);
    }
}

// Takes the focus off the button and back to the last field entered, if it can still receive it,
// before the note or the preferences open.
void frmjournal::redonneFocus()
{
    if (m_dernierChamp < 0 || !Saisie.existe(m_dernierChamp)) return;
    qorctl::StdSais& s = Saisie(m_dernierChamp);
    if (s.Visible() && s.Enabled()) core::DonneFocus(s);
}

void frmjournal::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

// ---------------------------------------------------------------- buttons

void frmjournal::Bouton_Click(int Index)
{
    if (!m_carte || !m_controleur) return;
    try {
        switch (Index) {
        case core::kValider: {
            // The record must be complete before Valide examines it.
            prendValeurs();
            const CarteJournal::Refus r = m_carte->Valide(supplements(), Saisie(kCode).Text());
            // This is the one refusal that moves the focus here, to the treasury account on its
            // tab.
            if (r == CarteJournal::Refus::CompteTresorerie) core::DonneFocusOnglet(&Saisie(kTresorerie));
            return;
        }
        case core::kQuitter:
            // As on the label card, quitting empties the record's code and reports the button; the
            // controller does the rest.
            m_carte->journal().setCode(QString());
            m_controleur->indexBouton(BoutonQuitte);
            return;
        case core::kGraphique:
            session::OuvreFenetreParNom(QStringLiteral("FrmGraphique"), { QStringLiteral("LJOURN"), Saisie(kCode).Text() });
            return;
        case kBoutonMois:
            // The monthly view of this journal (no account, the default period).
            session::OuvreFenetreParNom(
                QStringLiteral("frmConsMois"), { QString(), Saisie(kCode).Text(), QString(), QString() });
            return;
        case core::kNote:
            redonneFocus();
            // The edited note goes to the card, the button's image and the record, but it is
            // written only with the next save.
            m_note = dialogs::SaisieMemo(m_note, Caption());
            Bouton(core::kNote).Image(m_note.isEmpty() ? 9 : 10);
            m_carte->journal().setNote(m_note);
            return;
        case core::kPreferences: {
            redonneFocus();
            auto& f = forms::Instance<company::FrmPreference>();
            // The callback fills the numbering and the suspense account again once the preferences
            // have been dealt with.
            f.Affiche(this, QStringLiteral("JOURNAUX"), [this] { InitPreferences(); });
            HelpContextID(kAidePreferences);
            return;
        }
        case kEuro:
            // The two calls frame the conversion of the supplementary fields' tags:
            // m_tagsSupplements carries them from the first, made with 0, to the second, made with
            // -1. The converter must run between them, and its returned state is kept for the next
            // F8.
            core::BasculeTagRubSup(RubSup, 0, m_tagsSupplements, m_dernierSupplement);
            m_etatConvertisseur = core::PanneauConvertisseurFenetre(*this, m_etatConvertisseur);
            core::BasculeTagRubSup(RubSup, -1, m_tagsSupplements, m_dernierSupplement);
            return;
        case kEtebac:
            EteBacParam();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (BC)"), false);
    }
}

void frmjournal::PRECSUIV_CLICK(int Index)
{
    if (!m_controleur || !m_carte) return;
    if (!Precsuiv(Index).Enabled()) {
        core::ecran().Bip();
        return;
    }
    try {
        // Noted before the move, because showing the other journal shifts the focus.
        const bool surNom = ActiveControl() == &Saisie(kNom);
        prendValeurs();
        // A journal that could not be written stays on the card, and no move takes place.
        if (m_controleur->Maj() == MajNonEcrite) return;
        if (Index == 0)
            m_controleur->Precedent();
        else
            m_controleur->SUIVANT();
        // The new journal may not have the tab that was open, such as the treasury one, and
        // Complément then replaces it. A user who was on the name stays on the name.
        if (!surNom && !Onglet.TabVisible(Onglet.Tab())) Onglet.Tab(CarteJournal::PageComplement);
        if (surNom) core::DonneFocus(Saisie(kNom));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (PS C)"), true);
    }
}

// ---------------------------------------------------------------- the sheet

QString frmjournal::CodeAffiche() const
{
    return Saisie(kCode).Text();
}

void frmjournal::RestaureCode()
{
    // In modification the code cannot have been changed, so there is nothing to restore.
    if (!Saisie(kCode).Enabled()) return;
    // The former code is put back under the flag, so that Saisie_Change does not treat it as a new
    // entry.
    m_affichage = true;
    Saisie(kCode).Text(Saisie(kCode).ValeurGotFocus());
    m_affichage = false;
    Saisie(kCode).GardeFocus();
    core::DonneFocus(Saisie(kCode));
}

bool frmjournal::EstActive() const
{
    return forms::Screen::ActiveForm() == this;
}

void frmjournal::Active()
{
    Show();
}

void frmjournal::Decharge()
{
    forms::Unload(*this);
}

void frmjournal::Form_Unload(int&)
{
    // The reserved code is released while the CarteJournal still exists; it is dropped further
    // down.
    if (m_carte) m_carte->LibereCode();
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
    m_charge = false;
    if (m_controleur) {
        // The controller hears of the closing and then forgets the card, so it holds no pointer to
        // an unloaded form.
        m_controleur->indexBouton(BoutonQuitte);
        m_controleur->AttacheFiche(nullptr);
    }
    // The CarteJournal goes before the pointer to the controller it was built on. Late events then
    // find m_carte empty and return.
    m_carte.reset();
    m_controleur = nullptr;
}

// Registers the openers of the chart of accounts, its options and the journal card. Each must be
// registered before a window can be opened by its name.
void enregistreFenetres()
{
    enregistreFrmPlanCp();
    enregistreFrmPcOptions();
    session::EnregistreOuvreur(QStringLiteral("frmjournal"), [](const QVariantList& arguments) {
        // An argument that is absent or not a ClsAffJournal gives null, and nothing is opened.
        auto* controleur = dynamic_cast<ClsAffJournal*>(arguments.value(0).value<HoteFiche*>());
        if (!controleur) return;
        auto& f = forms::Instance<frmjournal>();
        // The controller is set before the window opens, because Form_Load asks it for the
        // supplementary fields.
        f.SetClsAff(controleur);
        controleur->AttacheFiche(&f);
        core::OuvreFenetre(nullptr, f);
    });
}

} // namespace accounts
