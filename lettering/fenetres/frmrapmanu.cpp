/*
 * Lets the user tick, or untick, the entry lines of one treasury journal against the bank. Leaving
 * the journal field looks the journal up, reserves it and opens the grid; entering the grid or
 * pressing F2 then turns the header's criteria into a query and loads its lines into memory.
 * Space, a double click and the two mass buttons all end in PointeLignes, which passes the grid to
 * PointeLignesManuel through a LignesGrille adapter. The chosen journal, its reservation and the
 * text of the last query are shared by these steps, so nothing is selected or pointed until a
 * journal has been accepted, and closing the window gives the reservation back.
 */
#include "lettering/fenetres/frmrapmanu.h"

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/periodes.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "grid/fenetres/ecranforms.h"
#include "lettering/fenetres/colonnes.h"
#include "lettering/fenetres/lignesgrille.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace lettering {

namespace {

    const QString kGrille = QStringLiteral("RAPPJN");
    const QString kTitreRapprochement = QStringLiteral("Rapprochement bancaire");

    // The first text of each row is the key by which LignesGrille and RemplitGrille reach the
    // cells, and by which the lists in InitScroll name the columns. Renaming one here means
    // renaming it there as well.
    const DefColonne kColonnesRapprochement[] = {
        { "JOURNAL", 1, 0, "Journal", "Journal", "J.", 0, "", 100, 0, JauneClair },
        { "COMPTE", 2, 4, "Compte", "Compte", "C.", 60, "", 100, 0, JauneClair },
        { "REF", 3, 0, "Reference", "Référence", "Réf.", 60, "8", 36, 0, JauneClair },
        { "DATE", 4, 2, "date", "Date", "D.", 56, "JMA", 36, 0, JauneClair },
        { "LIBM", 5, 0, "Libmanu", "Libellé écriture", "Lib.", 100, "60", 36, 0, JauneClair },
        { "DEBIT", 6, 1, "Debit", "Débit", "D.", 80, "$", 36, 9, VertClair },
        { "CREDIT", 7, 1, "Credit", "Crédit", "C.", 80, "$", 36, 9, VertClair },
        { "POINTAGE", 8, 1, "Pointage", "Pointage", "P.", 30, "", 180, 9, 0 },
        { "CARRAP", 9, 0, "CarRap", "Caractères pointage", "Car.", 30, "3", 4, 2, 0 },
        { "DATERAP", 10, 2, "daterap", "Date Pointage", "D.P", 56, "JMA", 4, 2, 0 },
        { "TYPERAP", 11, 0, "TypeRap", "Type pointage", "T.", 30, "1", 4, 2, 0 },
        { "CARLETT", 12, 0, "CarLett", "Caract. Lettrage", "C.L.", 30, "3", 36, 2, 0 },
        { "DEVISE", 13, 0, "Devise", "Devise", "Dev.", 60, "8", 36, 2, JauneClair },
        { "DEVDEB", 14, 1, "DevDeb", "Débit Devise", "D. Dev.", 80, "$", 36, 2, VertClair },
        { "DEVCRE", 15, 1, "DevCre", "Crédit Devise", "C. Dev.", 80, "$", 36, 2, VertClair },
        { "PIECE", 16, 0, "Piece", "Pièce", "P", 60, "8", 36, 2, 0 },
        // The entry number each write aims at, never shown.
        { "NUMERO", 17, 1, "Numero", "", "", 0, "", 36, 4, 0 },
    };

} // namespace

frmRapManu::frmRapManu()
    : DialogueDiffere(QStringLiteral("frmRapManu"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    // F4 on the journal field lists the journals of type 'T'; the choice comes back through
    // FromQorListe. On the two date fields it toggles the calendar instead.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == 0) lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true, QStringLiteral("Journaux.Type = 'T'"));
        else if (Index == 2 || Index == 3) core::BasculePeriode(*this);
    });
    // Reaching a header field means the grid has been left: the flag is cleared so that the next
    // entry checks the criteria again, the field is remembered for donneFocusDernier, and the
    // buttons that act on the lines are switched off.
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        m_dansGrille = false;
        m_dernier = &Saisie(Index);
        ActiveBouton(false);
        if (Index == 0) core::AfficheStatut(QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche") + QStringLiteral("; PgDn : écritures"));
        else if (Index == 2 || Index == 3) core::AfficheStatut(QStringLiteral("F4 : Calendrier") + QStringLiteral("; PgDn : écritures"));
        else if (Index == 4) core::AfficheStatut(QStringLiteral("Caractère de pointage"));
    });
    Coche.lie(&forms::CheckBox::Click, [this](int Index) { Coche_Click(Index); });
    Coche.lie(&forms::Control::GotFocus, [this](int Index) {
        m_dansGrille = false;
        ActiveBouton(false);
        (void)Index;
    });
    // A box is remembered when it loses the focus, except when the focus goes to the Quit button,
    // since the window is then about to close.
    Coche.lie(&forms::Control::LostFocus, [this](int Index) {
        if (forms::Screen::ActiveControl() != &Bouton(BoutonQuitter)) m_dernier = &Coche(Index);
    });
}

// Detaches the grid from its screen object before the members are destroyed. After Form_Unload
// m_grille is already null and nothing remains to be done.
frmRapManu::~frmRapManu()
{
    if (m_grille) m_grille->ecran(nullptr);
}

void frmRapManu::Construit()
{
    Caption(QStringLiteral("Rapprochement bancaire Pointage/dépointage manuel"));
    KeyPreview(true);
    Move(0, 0, 10200, 7200);
    const struct {
        int index;
        const char* libelle;
        const char* param;
        int gauche, haut, largeur;
    } champs[] = { { 0, "Journal:", "A5@CODE Car=M RCH Obl=O", 120, 120, 900 },
        { 1, "", "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Rch Obl=O Plg=5[0-9]*", 120, 120, 900 },
        { 2, "Date début:", "D JMA RCH ", 120, 510, 1100 }, { 3, "Date fin :", "D JMA RCH ", 2700, 510, 1100 },
        { 4, "Caractère :", "A3 Car=M ", 7800, 510, 600 } };
    // A label and its input share one index, the input standing 1150 twips to the right of its
    // label: for index 2 the label is at 120 and the field at 1270.
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, c.haut + 30, 1100, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Param(QString::fromLatin1(c.param));
        s.Move(c.gauche + 1150, c.haut, c.largeur, 330);
    }
    // Field 1 lies at the same place as the journal field and stays hidden; choisitJournal writes
    // the journal's account into it.
    Texte(1).Visible(false);
    Saisie(1).Visible(false);
    const struct {
        int index;
        const char* libelle;
        int gauche;
    } coches[] = { { 0, "Non Pointées:", 5100 }, { 1, "Pointées:", 6500 } };
    // The labels of the boxes take indices 10 and 11, clear of the field labels 0 to 4 in the same
    // array.
    for (const auto& c : coches) {
        qorctl::StdLabel& l = Texte.cree(10 + c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(c.gauche, 540, 1100, 300);
        Coche.cree(c.index).Move(c.gauche + 1100, 540, 255, 255);
    }
    lblInfosCompte.Move(2300, 150, 6000, 300);
    Picture1.BackColor(0xFFFFFF);
    Picture1.Move(120, 960, 9600, 4800);
    VScroll1.Move(9720, 960, 255, 4800);
    const struct {
        int index;
        const char* legende;
    } boutons[] = { { 3, "&Tout Pointer;F9" }, { 4, "Tout &Dépointer;F10" }, { 2, "&Complément;F6" }, { 8, "&Préférences" },
        { 13, "&Euro;F8" }, { 0, "&Quitter;Ech" } };
    // The table's order gives the position and its index the command, matching the Bouton
    // constants of the class. Each step of 1620 leaves 60 twips after a button 1560 wide, so the
    // six start at 120, 1740, 3360, 4980, 6600 and 8220.
    int x = 120;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(x, 6000, 1560, 420);
        x += 1620;
    }
}

// Sets the opening state: whole range of the company's financial years, unpointed lines, grid
// closed. An error on the way is reported and the window unloaded, so it is not left half
// prepared.
void frmRapManu::Form_Load()
{
    try {
        m_marques = InitPreferences();
        Caption(QStringLiteral("Rapprochement d'un journal bancaire : Pointages/dépointages manuels"));
        HelpContextID(50);
        Saisie(0).Text(QString());
        Saisie(1).Text(QString());
        Saisie(2).Text(core::JjMmAa(core::dossier().DateDebutExercices));
        Saisie(3).Text(core::JjMmAa(core::dossier().DateFinExercices));
        // Ties both dates to the period calendar; LiberePeriodes in Form_Unload is the
        // counterpart.
        core::EnregistrePeriode(QStringLiteral("JMA"), Saisie(2), &Saisie(3));
        // Unpointed lines first; the pointed ones on demand.
        Coche(0).Valeur(1);
        Coche(1).Valeur(0);
        // The pointing character is a criterion of the pointed lines, so its field follows the
        // second box, which starts unticked.
        Saisie(4).Enabled(false);
        InitScroll();
        // The grid stays closed until choisitJournal accepts a journal. Page Down and the double
        // click test this same state.
        Picture1.Enabled(false);
        ActiveBouton(false);
        m_etatConvertisseur = 0;
        core::MenuConvertisseurFenetre(*this, m_etatConvertisseur);
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Rapprochement bancaire manuel (FL)"));
        forms::Unload(*this);
    }
}

void frmRapManu::InitScroll()
{
    chargeImagesGrille(Ressource, QStringLiteral("select_coche.png"));
    // The screen object is made before the grid, which receives a bare pointer to it below. Its
    // lifetime must therefore cover the grid's.
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1, nullptr, &Ressource);
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->MajEcran(0);
    m_grille->ecran(m_ecran.get());
    m_grille->Form(this);
    m_grille->CouleurInverse(65535);
    m_grille->NomScroll(kGrille);
    // The lines of a selection are held in memory: pointing writes each line itself and shows
    // the marks here; the grid never writes a line back.
    m_grille->Maxligne(32000);
    // RemplitGrille stops at the same 32000 lines; the two limits have to change together.
    m_grille->Style(grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus | grid::style::LigneGotFocus
        | grid::style::LigneLostFocus | grid::style::RetourEntete | grid::style::PopupColonnes | grid::style::Complement);
    m_grille->TypeParametrage(QStringLiteral("RAPPJN0") + core::PosteDeuxChiffres());
    m_grille->ListeColOrigine(QStringLiteral("COMPTE@90//REF@60//DATE@56//LIBM@100//DEBIT@80//CREDIT@80//POINTAGE@30//"));
    m_grille->ListeComplOrigine(QStringLiteral("CARRAP//DATERAP//TYPERAP//DEVISE//DEVDEB//DEVCRE//"));
    // These columns are kept out of the user's layout but still hold data: espace tests PIECE, and
    // LignesGrille reads NUMERO to tell which entry a line stands for.
    m_grille->ListeColNonGereOrigine(QStringLiteral("CARLETT//PIECE//NUMERO//"));
    m_grille->FinParam(true);
    m_grille->Saisie(0);
    // Has to come before the assignments below: each captures the handler already present on the
    // control and calls it first. Connecting the grid afterwards could replace these wrappers.
    grid::relieControles(*m_grille, *m_ecran);
    // A double click below the title row acts as Space on the line the press moved to.
    Picture1.MouseDown = [this, grille = Picture1.MouseDown](int bouton, int shift, double x, double y) {
        // DblClick carries no coordinates, so the height of the last press is kept for doubleClic
        // to tell the title row from the lines.
        m_ySouris = y;
        if (grille) grille(bouton, shift, x, y);
    };
    Picture1.DblClick = [this] { doubleClic(); };
    // Entering the grid runs the selection of the criteria.
    Saisie1.GotFocus = [this, grille = Saisie1.GotFocus] {
        // The grid's own focus handling goes first, because entreGrille may send the focus back to
        // the header.
        if (grille) grille();
        entreGrille();
    };
    m_grille->MajEcran(-1);
    m_grille->Refresh();
}

// Fills a column's description from the table above and returns false for an identifier the table
// lacks. The adjustments that follow touch pictures and titles, not identifiers.
bool frmRapManu::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    if (!decrit(std::begin(kColonnesRapprochement), std::end(kColonnesRapprochement), c, identifiant))
        return false;
    // LignesGrille::marque stores 0 or 1 in this column, and the two values are shown as pictures.
    if (identifiant == QLatin1String("POINTAGE")) imagesParValeur(c, 2);
    // Without multi-currency the same three columns remain, under titles that speak of "Monnaie"
    // instead of "Devise".
    if (!core::dossier().MultiDevise) {
        if (identifiant == QLatin1String("DEVISE")) {
            c.TitreLong = QStringLiteral("Monnaie");
            c.TitreCourt = QStringLiteral("Mon.");
        } else if (identifiant == QLatin1String("DEVDEB")) {
            c.TitreLong = QStringLiteral("Débit Monnaie");
            c.TitreCourt = QStringLiteral("D. Mon.");
        } else if (identifiant == QLatin1String("DEVCRE")) {
            c.TitreLong = QStringLiteral("Crédit Monnaie");
            c.TitreCourt = QStringLiteral("C. Mon.");
        }
    }
    return true;
}

QString frmRapManu::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) { return LibelleCodeGrille(cle, valeur); }

// These three buttons act on loaded lines, so entreGrille enables them once a selection is in
// place and the header controls disable them when they take the focus.
void frmRapManu::ActiveBouton(bool actif)
{
    for (int i : { BoutonToutPointer, BoutonToutDepointer, BoutonComplement })
        Bouton(i).Enabled(actif);
}

// ---------------------------------------------------------------- header

void frmRapManu::Saisie_Sortie(int Index)
{
    try {
        // Leaving for the Quit button skips the check, so that a wrong code cannot hold the user
        // in the window.
        if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
        if (Index != 0) return;
        const QString code = Saisie(0).Text().trimmed().toUpper();
        // An empty code or the journal already chosen needs no work; in particular the journal is
        // not reserved a second time.
        if (code.isEmpty() || (m_journal && code == m_journal->code)) return;
        if (!choisitJournal(code)) {
            // After a refusal the field shows the journal still in force, or nothing. Either value
            // passes the test above on the next exit, so the user is not locked in the field.
            Saisie(0).Text(m_journal ? m_journal->code : QString());
            Saisie(0).GardeFocus();
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (SLF)"));
    }
}

// Switches to another journal, or returns false with the present one untouched: the members change
// after both the lookup and the reservation have succeeded.
bool frmRapManu::choisitJournal(const QString& code)
{
    const std::optional<JournalPointe> j = LitJournalPointe(code);
    if (!j) {
        core::MsgBoite(MessageJournalInconnu(code), QStringLiteral("Accès impossible"));
        return false;
    }
    // The new journal is reserved before the old one is released. If another user holds it, the
    // window keeps the reservation it had.
    const QString refus = ReserveJournalPointe(j->code);
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Accès impossible"));
        return false;
    }
    // The comparison protects a journal chosen again under the same code, whose reservation has
    // just been taken and must not be released.
    if (!m_journalReserve.isEmpty() && m_journalReserve != j->code) LibereJournalPointe(m_journalReserve);
    m_journalReserve = j->code;
    m_journal = j;
    Saisie(0).Text(j->code);
    Saisie(1).Text(j->compte);
    lblInfosCompte.Caption(TexteCompteMode(*j));
    Picture1.Enabled(true);
    return true;
}

// Keeps at least one box ticked, since a selection with neither would ask for no lines. With "Non
// Pointées" alone ticked, unticking it ticks "Pointées", and the reverse holds for the other box.
void frmRapManu::Coche_Click(int Index)
{
    const bool pointees = Coche(1).Valeur() == 1;
    const bool nonPointees = Coche(0).Valeur() == 1;
    if (Index == 1) {
        Saisie(4).Enabled(pointees);
        if (!pointees) Coche(0).Valeur(1);
    } else {
        // Asking for the unpointed lines clears the character, which would otherwise still narrow
        // the query if the pointed lines are asked for too.
        if (nonPointees) Saisie(4).Text(QString());
        else Coche(1).Valeur(1);
        // The box is read again here because the branch above may just have ticked it; `pointees`
        // holds the earlier value.
        Saisie(4).Enabled(Coche(1).Valeur() == 1);
    }
}

// Builds the condition on the entries' date. FiltreDate receives local copies, so the two fields
// keep the text the user typed.
QString frmRapManu::periode()
{
    core::ChampPeriode debut { Saisie(2).Text(), QStringLiteral("JMA") };
    core::ChampPeriode fin { Saisie(3).Text(), QStringLiteral("JMA") };
    return core::FiltreDate(&debut, &fin, QStringLiteral("Ecritures"), QStringLiteral("Date"));
}

void frmRapManu::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (indexBouton != session::ActionChoixListe) return;
    // The chosen id is read before the list is closed. It is simply put in the field: lookup and
    // reservation wait until the field is left.
    const vb::Variant id = liste.GetID();
    liste.Ferme();
    if (id.isNull() || id.isEmpty()) return;
    if (typeListe.toUpper() == QLatin1String("LJOURN")) Saisie(0).Text(vb::CStr(id).trimmed());
}

// The remembered control may be null before any focus, or disabled since, as the character field
// is when "Pointées" is unticked; the focus then stays where it is.
void frmRapManu::donneFocusDernier()
{
    if (m_dernier && m_dernier->Enabled()) core::DonneFocus(*m_dernier);
}

// ---------------------------------------------------------------- selection

bool frmRapManu::AppliqueCriteres()
{
    if (!m_journal) return false;
    CriteresPointage c;
    c.mode = m_journal->mode;
    c.compte = m_journal->compte;
    c.periode = periode();
    c.nonPointees = Coche(0).Valeur() == 1;
    c.pointees = Coche(1).Valeur() == 1;
    c.caractere = c.pointees ? Saisie(4).Text() : QString();
    c.ordre = company::GetPref(QStringLiteral("RAP04"));
    const QString requete = SelectionPointage(c);
    // Unchanged criteria keep the lines as they stand, with their sort order. A line pointed by
    // hand thus remains in view, although a fresh search for unpointed lines would drop it.
    if (requete == m_selection) return true;
    // The first selection loads without a question; a later one replaces lines on show and needs
    // the first button, "Oui". After a refusal m_selection is unchanged, so the same new criteria
    // raise the question again.
    if (!m_selection.isEmpty()
        && core::MsgBoite(
               QStringLiteral(
                   "?#Vous avez modifié les critères d'affichage@la sélection en cours va être annulée.")
                   + QStringLiteral("@Confirmez-vous votre demande ?"),
               kTitreRapprochement, QStringLiteral("&Oui;+-&Non"))
            != 1) {
        donneFocusDernier();
        return false;
    }
    remplit(requete);
    // Stored once the lines are loaded. If loading throws, the old text remains and the next
    // attempt does not take the new query as done.
    m_selection = requete;
    return true;
}

void frmRapManu::remplit(const QString& requete) { RemplitGrille(*m_grille, LitLignes(requete)); }

void frmRapManu::TriScroll(const QString&, const QString& identifiant, const QString& champ, bool& croissant)
{
    // Sorting runs the search again, so it needs a query to start from. The ordering of that query
    // is removed before the one of the clicked column is added.
    if (m_selection.isEmpty()) return;
    // The selection text stays: a later selection with the same criteria keeps the sorted lines.
    remplit(SansOrdre(m_selection) + OrdreTri(identifiant, champ, !croissant));
}

// Runs the selection once per entry into the grid. The flag is raised before the question box of
// AppliqueCriteres can move the focus, so a GotFocus arriving meanwhile returns at once; a refusal
// lowers it again.
void frmRapManu::entreGrille()
{
    if (m_dansGrille) return;
    m_dansGrille = true;
    if (!AppliqueCriteres()) {
        m_dansGrille = false;
        return;
    }
    ActiveBouton(true);
    core::AfficheStatut(QStringLiteral("Espace = (dé)sélectionner, flèches = déplacement"));
}

// ---------------------------------------------------------------- pointing

int frmRapManu::PointeLignes(bool pointer, std::optional<int> ligne)
{
    if (!m_journal || !m_grille) return 0;
    int n = 0;
    // Without a line number the whole selection is meant, and the user has to confirm. A single
    // line is written at once, with no question before and no result message after.
    if (!ligne) {
        m_grille->CurLig(1);
        ContextePointage c;
        c.mode = m_journal->mode;
        c.compte = m_journal->compte;
        c.journal = m_journal->code;
        // These fields feed the text of the confirmation and nothing else. Passing the dates
        // through DateSiecle and back shows the period in its normalised form.
        c.debut = core::JjMmAa(core::DateSiecle(vb::Variant(Saisie(2).Text())));
        c.fin = core::JjMmAa(core::DateSiecle(vb::Variant(Saisie(3).Text())));
        c.caractere = Saisie(4).Text().trimmed();
        c.marques = m_marques;
        if (core::MsgBoite(TexteConfirmation(pointer, c), kTitreRapprochement, QStringLiteral("&Oui;+-&Non"))
            != 1)
            return -1;
    }
    {
        // The block ends the hourglass before the result message opens.
        core::SablierEcran sablier;
        core::AfficheStatut(QStringLiteral("Procédure de ") + (pointer ? QString() : QStringLiteral("dé"))
            + QStringLiteral("pointage en cours..."));
        // The adapter lets PointeLignesManuel read the lines and set their marks without knowing
        // the grid. The Refresh after it shows all the new marks together.
        LignesGrille lignes(*m_grille);
        n = PointeLignesManuel(lignes, pointer, m_marques, m_journal->mode, ligne);
        m_grille->Refresh();
    }
    if (!ligne) {
        donneFocusDernier();
        core::MsgBoite(TexteResultat(pointer, n), QStringLiteral("Rapprochement"));
    }
    core::AfficheStatut(QString());
    entry::PieceCourante();
    return n;
}

void frmRapManu::espace()
{
    const int i = m_grille->CurLig();
    // With no lines loaded the last line is 0, so no position passes this test.
    if (i < 1 || i > m_grille->CurMaxLigne()) return;
    const QString piece = celluleGrille(m_grille->DonneeL(i, QStringLiteral("PIECE"))).trimmed();
    // Lines are written under the reservation of their voucher, so a line without a voucher number
    // is refused with two beeps.
    if (piece.isEmpty() || piece == QLatin1String("0")) {
        core::ecran().Bip();
        core::ecran().Bip();
        return;
    }
    // The pointing character decides the direction: a line bearing one is unpointed, a line with
    // none is pointed.
    const bool pointee = !celluleGrille(m_grille->DonneeL(i, QStringLiteral("CARRAP"))).isEmpty();
    PointeLignes(!pointee, i);
}

// ---------------------------------------------------------------- grid call-backs

void frmRapManu::SortieScroll(const QString&) { }

void frmRapManu::retourentete2(const QString&)
{
    // Going up out of the grid leads to the character field or, when that is disabled, to the
    // "Pointées" box beside it, which stays usable.
    if (Saisie(4).Enabled()) core::DonneFocus(Saisie(4));
    else core::DonneFocus(Coche(1));
}

// ---------------------------------------------------------------- commands and keys

void frmRapManu::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter:
            forms::Unload(*this);
            return;
        case BoutonComplement:
            donneFocusDernier();
            if (m_grille) m_grille->ActiveComplement();
            return;
        case BoutonToutPointer:
            PointeLignes(true);
            return;
        case BoutonToutDepointer:
            PointeLignes(false);
            return;
        case BoutonPreferences: {
            // The pointing character and date are read again only once the editor is closed.
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("RAPBQE"));
            core::AttendFermeture(preferences);
            m_marques = InitPreferences();
            return;
        }
        case BoutonEuro:
            donneFocusDernier();
            // The converter's new step is kept for the next press of the button. The callback may
            // run without a grid, which MontreTauxGrille accepts.
            m_etatConvertisseur = core::PanneauConvertisseurFenetre(*this, m_etatConvertisseur, QString(),
                [this](double taux, bool inverse) { MontreTauxGrille(m_grille.get(), taux, inverse); });
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

// Sees the window's keys first and returns true for those it has dealt with. Keys pressed in the
// grid and not taken here go on to toucheGrille.
bool frmRapManu::toucheFenetre(int& KeyCode, int Shift)
{
    forms::Control* actif = forms::Screen::ActiveControl();
    const bool dansGrille = actif == &Saisie1;
    // In the grid the flag is lowered first, otherwise entreGrille would return at once. From the
    // header F2 checks the criteria without enabling the buttons on the lines.
    if (KeyCode == forms::vbKeyF2) {
        if (dansGrille) {
            m_dansGrille = false;
            entreGrille();
        } else {
            AppliqueCriteres();
        }
        return true;
    }
    // F7 has a meaning in the journal field alone; elsewhere it beeps and is consumed, like F11.
    if (KeyCode == forms::vbKeyF11 || (KeyCode == forms::vbKeyF7 && actif != &Saisie(0))) {
        core::ecran().Bip();
        return true;
    }
    if (KeyCode == forms::vbKeyF7) {
        const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(0).Text().trimmed());
        if (!code.isEmpty()) Saisie(0).Text(code);
        return true;
    }
    // Page Down in the header moves into the grid, whose GotFocus then runs the selection. Inside
    // the grid the key is left to the grid.
    if (KeyCode == forms::vbKeyPageDown && !dansGrille) {
        if (Picture1.Enabled()) m_grille->SetFocus();
        return true;
    }
    if (dansGrille) {
        return toucheGrille(KeyCode, Shift);
    }
    return false;
}

bool frmRapManu::toucheGrille(int KeyCode, int Shift)
{
    const bool ctrl = Shift & forms::vbCtrlMask;
    if (!m_grille) return false;
    // Space with Shift, Ctrl or Alt does not toggle the line.
    if (KeyCode == forms::vbKeySpace && Shift == 0) {
        espace();
        return true;
    }
    // The lines come from a search and cannot be inserted or deleted here, so these keys beep and
    // go no further.
    if (KeyCode == forms::vbKeyF7 || KeyCode == forms::vbKeyF11
        || (ctrl && (KeyCode == forms::vbKeyInsert || KeyCode == forms::vbKeyDelete))) {
        core::ecran().Bip();
        return true;
    }
    // Ctrl+Alt+O: the grid's first layout back.
    if (ctrl && (Shift & forms::vbAltMask) && KeyCode == 'O') {
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->Refresh();
        return true;
    }
    return false;
}

void frmRapManu::EvenementDansComplement(const QString&, int code, const vb::Variant& a, const vb::Variant& b)
{
    // Kind 4: a key down in one of the complement's zones.
    if (code != 4) return;
    try {
        // The two values are the key code and the Shift state, in the order toucheGrille expects.
        // Space in a complement zone therefore toggles the current line too.
        toucheGrille(static_cast<int>(core::ValNum(a)), static_cast<int>(core::ValNum(b)));
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (EDC)"));
    }
}

void frmRapManu::doubleClic()
{
    // A press at or above the bottom of the title row belongs to the column titles and must not
    // toggle the current line.
    if (!m_grille || !Picture1.Enabled() || m_ySouris <= m_grille->HauteurTitre()) return;
    try {
        espace();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (DblClick)"));
    }
}

void frmRapManu::Form_Unload(int&)
{
    // Releases what the window holds. The layout is stored while the grid still exists, and the
    // grid goes before the screen object it points to.
    if (!m_journalReserve.isEmpty()) LibereJournalPointe(m_journalReserve);
    m_journalReserve.clear();
    core::LiberePeriodes(*this);
    if (m_grille) m_grille->StockerParametrage(false);
    m_grille.reset();
    m_ecran.reset();
    m_journal.reset();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmRapManu()
{
    // Makes the window available by name to the session's openers. Each call creates a new window
    // and ignores the arguments passed.
    session::EnregistreOuvreur(QStringLiteral("frmRapManu"), [](const QVariantList&) {
        frmRapManu& f = forms::Nouvelle<frmRapManu>();
        forms::Load(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace lettering
