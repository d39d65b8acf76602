/*
 * Prints payment letters, for cheques when TypeEdition is 0 and for bills when it is 1, and can
 * then write and match the treasury payments. FrmLettre checks the criteria, reserves the treasury
 * journal if entries are to be generated, searches the lines and shows them in FrmLettre2.
 * Validating there calls the parent's FROMQORIMPR to launch the edition; DebutEdition copies the
 * ticked lines into m_run for printing, and FinEdition runs Lettrage after a completed print and
 * frees the journal. The two windows share lines by position: row i of ListeEcr is line i of
 * m_lignes.
 */
#include "statements/fenetres/frmlettre.h"

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/valeurs.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "editions/criteres.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/impression.h"
#include "print/proprietaire.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "statements/fenetres/placement.h"

#include <cmath>

namespace statements {

namespace {

    // The bold heading of a frame of criteria, at the window's left.
    void titreCadre(qorctl::StdLabel& l, const QString& texte, double haut)
    {
        l.Caption(texte);
        l.FontBold(true);
        l.Move(120, haut, 3000, 255);
    }

} // namespace

// ================================================================ FrmLettre2

FrmLettre2::FrmLettre2()
    : Form(QStringLiteral("FrmLettre2"))
{
    // One handler serves the whole button array; the index it receives is the one given to
    // Bouton.cree in Construit.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void FrmLettre2::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Ecritures à éditer"));
    Move(0, 0, 9600, 6600);
    Entetes.Caption(QStringLiteral("Compte\tRéférence\tDate\tLibellé\tMontant\tEd. créée"));
    Entetes.Move(120, 120, 9240, 255);
    ListeEcr.MultiSelect(2);
    ListeEcr.Move(120, 420, 9240, 4920);
    const char* const legendes[] = { "&Quitter;Ech", "&Valider;F2", "&Sélection;F9" };
    // The order of the captions fixes the indexes that Bouton_Click switches on: 0 quits, 1
    // validates, 2 toggles the selection. The buttons stand 1500 apart, at 120, 1620 and 3120. The
    // captions hold accents, hence fromUtf8.
    for (int i = 0; i < 3; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(120 + i * 1500, 5520, 1380, 420);
    }
}

void FrmLettre2::Form_Load()
{
    try {
        ListeEcr.TabStops({ 60, 100, 145, 260, 300 });
        m_image = QStringLiteral("SELECT");
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Edition Lettre (FL)"));
    }
}

void FrmLettre2::Form_Activate()
{
    core::ecran().PointeurSouris(core::PointeurDefaut);
}

void FrmLettre2::ImageSelection(const QString& image, const QString& legende)
{
    m_image = image;
    Bouton(2).Caption(legende);
}

// Toggles between all lines and none, with the state kept in the list's Tag: "-1" for all
// selected, "0" for none. An empty Tag, as GetEcriture leaves it, counts as all selected. With 3
// lines ticked, the first press sets "0", clears them and offers "Sélection"; the second finds
// "0", sets "-1", ticks the 3 and offers "Désélection".
void FrmLettre2::Selection()
{
    const int avant = ListeEcr.SelCount();
    // Hidden during the loop so that the list is not redrawn for each row.
    ListeEcr.Visible(false);
    const QString tag = ListeEcr.Tag();
    ListeEcr.Tag(tag != QLatin1String("-1") && !tag.isEmpty() ? QStringLiteral("-1") : QStringLiteral("0"));
    const bool tout = ListeEcr.Tag() == QLatin1String("-1");
    for (int i = 0; i < ListeEcr.ListCount(); ++i)
        ListeEcr.Selected(i, tout);
    ListeEcr.Visible(true);
    if (avant > 0) ImageSelection(QStringLiteral("SELECT"), QStringLiteral("&Sélection;F9"));
    else ImageSelection(QStringLiteral("DESELECT"), QStringLiteral("&Désélection;F9"));
    // Keeps the count taken before the toggle, not the number of lines now selected.
    m_selectionnees = avant;
}

void FrmLettre2::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            // Hides without unloading: the parent created this window at its own load, reuses it
            // for each search and unloads it when it closes.
            Hide();
            return;
        case 1:
            valide();
            return;
        case 2:
            Selection();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

void FrmLettre2::valide()
{
    // Hidden before printing starts. The list keeps its rows and ticks, which the parent still
    // reads through TableEcritures during the run.
    Hide();
    if (!m_parent) return;
    // Each selected line's account is totalled whole from its entry: a negative total, or no line
    // selected, prints nothing.
    if (!SelectionImprimable(m_parent->TableEcritures())) return;
    // FROMQORIMPR takes its code and arguments by non-const reference, so both need variables
    // here.
    int code = CodeLanceEdition;
    QList<vb::Variant> args { vb::Variant(m_parent->SortieChoisie()) };
    m_parent->FROMQORIMPR(code, args);
}

// F2, Escape and F9 act as buttons 1, 0 and 2, and the key is then zeroed so that the focused
// control does not act on it too. Other keys pass through untouched.
void FrmLettre2::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    const int bouton = KeyCode == forms::vbKeyF2 ? 1
        : KeyCode == forms::vbKeyEscape          ? 0
        : KeyCode == forms::vbKeyF9              ? 2
                                                 : -1;
    if (bouton < 0) return;
    KeyCode = 0;
    Bouton_Click(bouton);
}

void FrmLettre2::Form_KeyPress(int& KeyAscii)
{
    // Escape also arrives as character 27, after Form_KeyDown has dealt with the key; it is
    // dropped so that the focused control does not receive it.
    if (KeyAscii == 27) KeyAscii = 0;
}

void FrmLettre2::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Drops the link to the criteria window, after which valide does nothing; GetEcriture sets it
    // again before each showing.
    m_parent = nullptr;
}

// ================================================================ FrmLettre

FrmLettre::FrmLettre()
    : FenetreCriteresEdition(QStringLiteral("FrmLettre"))
{
    CocheEcr.Click = [this] {
        try {
            generationChange();
        } catch (const vb::Erreur&) {
            piege(QStringLiteral(" (CC)"));
        }
    };
    BtPref.Click = [this] {
        auto& p = forms::Nouvelle<company::FrmPreference>();
        p.Affiche(this, QStringLiteral("EDITLETTRE"));
    };
}

FrmLettre::~FrmLettre() = default;

void FrmLettre::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7400, 8400);
    double y = placement::periode(*this, 0, 1, QStringLiteral("D JMA RCH Obl=N "), 420);
    placement::libelle(Texte.cree(5), QStringLiteral("Comptes :"), 360, y);
    placement::champ(
        Saisie, 5, QStringLiteral("A255 @FILTRE RCH Sel=-1"), placement::Champ, y, 5280, editions::Tout);
    y += placement::Ligne + 120;
    // From here each block starts at the height the previous one returned or reached, so a row
    // added above moves everything below it.
    double bas = ConstruitEtats(y);

    bas += 120;
    titreCadre(Cadre4,
        TypeEdition == 1 ? QStringLiteral("Informations traite") : QStringLiteral("Informations chèque"),
        bas);
    bas += 330;
    CocheEcr.Caption(QStringLiteral("&Génération des écritures de trésorerie"));
    CocheEcr.Move(360, bas, 4800, 255);
    bas += placement::Ligne;
    placement::libelle(Texte.cree(6), QStringLiteral("Journal :"), 360, bas);
    placement::champ(Saisie, 6, QStringLiteral("A5@CODE Car=M RCH"), placement::Champ, bas, 1200);
    bas += placement::Ligne;
    placement::libelle(Texte.cree(3), QStringLiteral("Numéro Chèque:"), 360, bas);
    placement::champ(Saisie, 3, QStringLiteral("N8.0 AFF=0: "), placement::Champ, bas, 1200);
    bas += placement::Ligne;
    CocheLet.Caption(QStringLiteral("Lettrage automatique des écritures"));
    CocheLet.Move(360, bas, 4800, 255);
    bas += placement::Ligne;
    placement::libelle(Texte.cree(8), QStringLiteral("Date d'échéance:"), 360, bas);
    placement::champ(Saisie, 8, QStringLiteral("D Obl=N "), placement::Champ, bas, 1200);
    bas += placement::Ligne + 120;
    // Box 4 is the edition date, which ControleGroupes and Lettrage read back by that number.
    bas = ConstruitEdition(bas, 4, 7);
    ConstruitBoutons(bas);
    BtPref.Caption(QStringLiteral("&Préférences"));
    // Takes its height from button 0, so ConstruitBoutons has to run first.
    BtPref.Move(3120, Bouton(0).Top(), 1380, 420);
}

void FrmLettre::Form_Load()
{
    try {
        Caption(TypeEdition == 1 ? QStringLiteral("Edition des lettres traites") : QStringLiteral("Edition des lettres chèques"));
        HelpContextID(TypeEdition == 1 ? 115 : 114);
        // Read and kept: neither changes what the letters write.
        m_edtlet = company::GetPref(QStringLiteral("EDTLET")).trimmed().toUpper() == QLatin1String("O");
        m_jalod = company::GetPref(QStringLiteral("JALOD")).trimmed().toUpper() == QLatin1String("O");
        // The window of lines is created once and kept hidden; TableEcritures reads its ticks, so
        // it lives until DechargeFenetre.
        m_choix = &forms::Nouvelle<FrmLettre2>();
        forms::Load(*m_choix);
        m_choix->FormeParent(this);
        Coche(2).Valeur(0);
        Coche(2).Enabled(false);
        Coche(2).Visible(false);
        Texte1(2).Visible(false);
        DeclarePeriode(QStringLiteral("JMA"), 0, 1, 2);
        DeclareSelection(5, QStringLiteral("LPC"), QStringLiteral("F4 : Sélection Filtre Comptes"),
            QStringLiteral("PlanCp.Compte Like '40*'"));
        DeclareCode(6, QStringLiteral("LJOURN"), QStringLiteral("F4 : Sélection Journal"), QStringLiteral("Journaux.Type = 'T'"));
        ChargeCadre(QStringLiteral("Ecritures"));
        // After the period-code box and the saved criteria: only dates they leave empty.
        const QString aujourdhui = vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy"));
        for (int i : { 0, 1 })
            if (Saisie(i).Text().trimmed().isEmpty()) Saisie(i).Text(aujourdhui);
        if (TypeEdition == 1) DispositionTraite();
        else {
            Saisie(8).Visible(false);
            Texte(8).Visible(false);
        }
        CocheEcr.Valeur(0);
        // Called directly so that the dependent fields match the unticked box, whatever it held
        // before. It comes after DispositionTraite because it has the last word on the cheque
        // number's visibility.
        generationChange();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// The bill layout has no cheque number: the matching box takes its row and the due date comes just
// under it. With the number at 3000, the matching box goes to 3000, the due date to 3315 and its
// label to 3345, lowered by 30. The matching box must move first, since the other two are placed
// from its new top.
void FrmLettre::DispositionTraite()
{
    Texte(3).Visible(false);
    Saisie(3).Visible(false);
    CocheLet.Move(CocheLet.Left(), Saisie(3).Top());
    Texte(8).Move(Texte(8).Left(), CocheLet.Top() + 315 + 30);
    Saisie(8).Move(Saisie(8).Left(), CocheLet.Top() + 315);
    Texte(8).Visible(true);
    Saisie(8).Visible(true);
    Saisie(8).Enabled(true);
    Cadre4.Caption(QStringLiteral("Informations traite"));
}

// Matching works on the generated entries, so without generation its box is cleared as well as
// disabled, and a hidden tick cannot reach Lettrage. The journal shows only with generation, the
// cheque number only with generation and TypeEdition 0.
void FrmLettre::generationChange()
{
    const bool generation = CocheEcr.Valeur() == 1;
    if (!generation) CocheLet.Valeur(0);
    CocheLet.Enabled(generation);
    Texte(6).Visible(generation);
    Saisie(6).Visible(generation);
    Saisie(6).Enabled(generation);
    const bool cheque = generation && TypeEdition == 0;
    Texte(3).Visible(cheque);
    Saisie(3).Visible(cheque);
    Saisie(3).Enabled(cheque);
}

// Gathers the window's state in a plain structure for ControleLettres, which returns the refusal's
// text or nothing. The cheque number goes as text, so that an entry that is not a number can still
// be refused.
bool FrmLettre::ControleGroupes()
{
    SaisieLettres s;
    s.typeEdition = TypeEdition;
    s.validees = Coche(0).Valeur() == 1;
    s.brouillard = Coche(1).Valeur() == 1;
    s.comptes = Saisie(5).Text();
    s.dateEdition = Saisie(4).Text();
    s.journal = Saisie(6).Text();
    s.numeroCheque = numeroCheque();
    s.generation = CocheEcr.Valeur() == 1;
    s.lettrage = CocheLet.Valeur() == 1;
    if (const std::optional<QString> refus = ControleLettres(s)) {
        RefuseCritere(*refus, -1);
        return false;
    }
    return true;
}

// Validating here opens the list of lines instead of printing; the edition is launched from
// FrmLettre2::valide.
void FrmLettre::ValideFenetre()
{
    if (!ControleCriteres()) return;
    if (forms::Control* c = DernierControle(); c && c->Enabled() && c->Visible()) core::DonneFocus(*c);
    GetEcriture();
}

// Leaving the journal box accepts an empty code, puts the former text back if no treasury journal
// (type "T") matches, and otherwise rewrites the code. For cheques the next number of that journal
// then replaces whatever the number box held.
void FrmLettre::SaisieQuittee(int Index)
{
    if (Index != 6) return;
    QString code = Saisie(6).Text().trimmed().toUpper();
    if (code.isEmpty()) return;
    server::ClsJournal journal;
    if (!journal.InitIdSaisi(code, nullptr, QStringLiteral("T"))) {
        Saisie(6).Text(Saisie(6).ValeurGotFocus());
        core::DonneFocus(Saisie(6));
        return;
    }
    Saisie(6).Text(code);
    if (TypeEdition == 0) Saisie(3).Text(ChequeSuivant(code));
}

void FrmLettre::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    FenetreCriteresEdition::FromQorListe(liste, typeListe, indexBouton);
    // A journal picked from the list goes through the same check as a typed one, and so brings its
    // next cheque number too. The base class handles the choice first.
    if (indexBouton == session::ActionChoixListe && typeListe.trimmed().toUpper() == QLatin1String("LJOURN")) SaisieQuittee(6);
}

// Returns an empty text when the journal is reserved or no entries are to be generated, otherwise
// the refusal to show. The reservation of an earlier search is freed first, so changing the
// journal between two searches does not leave the old one held.
QString FrmLettre::reserveJournal()
{
    libereJournal();
    if (CocheEcr.Valeur() != 1) return {};
    const QString journal = Saisie(6).Text().trimmed();
    const QString refus = ReserveJournalLettres(journal);
    if (refus.isEmpty()) m_journalReserve = journal;
    return refus;
}

void FrmLettre::libereJournal()
{
    // An empty m_journalReserve means nothing is held, which makes repeated calls harmless: the
    // end of the edition, an error and the closing of the window all come here.
    if (m_journalReserve.isEmpty()) return;
    LibereJournalLettres(m_journalReserve);
    m_journalReserve.clear();
}

void FrmLettre::GetEcriture()
{
    core::SablierEcran sablier;
    try {
        // The treasury journal is this run's until its payments are written.
        if (const QString refus = reserveJournal(); !refus.isEmpty()) {
            core::MsgBoite(refus, TitreValidation);
            return;
        }
        CriteresLettres c;
        c.typeEdition = TypeEdition;
        c.du = Saisie(0).Text();
        c.au = Saisie(1).Text();
        c.comptes = Saisie(5).Text();
        c.validees = Coche(0).Valeur() == 1;
        c.brouillard = Coche(1).Valeur() == 1;
        c.simulation = false;
        c.journauxOD = m_jalod;
        c.filtre = FiltreSupplementaire();
        m_lignes = ChercheEcritures(c);
        FrmLettre2& f = *m_choix;
        // Emptying the Tag with the rows makes the first press of F9 clear the lines rather than
        // select them, in step with the "Désélection" caption set below.
        f.ListeEcr.Clear();
        f.ListeEcr.Tag(QString());
        // Rows are added in the order of m_lignes and must stay so: TableEcritures finds a line's
        // tick by its position, not by the entry number kept in ItemData.
        for (const LigneLettre& l : m_lignes) {
            f.ListeEcr.AddItem(TexteLigne(l));
            f.ListeEcr.ItemData(f.ListeEcr.NewIndex(), l.numero);
            f.ListeEcr.Selected(f.ListeEcr.NewIndex(), l.selectionnee);
        }
        if (!m_lignes.isEmpty()) f.ImageSelection(QStringLiteral("DESELECT"), QStringLiteral("&Désélection;F9"));
        f.FormeParent(this);
        core::CentreFenetre(f);
        f.Show();
    } catch (const vb::Erreur&) {
        core::ecran().PointeurSouris(core::PointeurDefaut);
        libereJournal();
        piege(QStringLiteral(" (GE)"));
    }
}

// Returns a copy of the lines found, with the ticks as they stand in the list now; m_lignes keeps
// those of the search. Without the list window, or past its last row, a line counts as not
// selected.
QList<LigneLettre> FrmLettre::TableEcritures() const
{
    QList<LigneLettre> l = m_lignes;
    const FrmLettre2* f = m_choix;
    for (qsizetype i = 0; i < l.size(); ++i)
        l[i].selectionnee = f && i < f->ListeEcr.ListCount() && f->ListeEcr.Selected(int(i));
    return l;
}

QString FrmLettre::numeroCheque() const
{
    const QString texte = Saisie(3).Text().trimmed();
    // Empty, or not a number: the text as it stands, for the checks to say so.
    if (texte.isEmpty() || vb::IsNull(Saisie(3).Valeur())) return texte;
    // Rounded to a whole number, so 1234 gives "1234" with no decimals or display format.
    return QString::number(std::llround(Saisie(3).ValeurNum()));
}

long FrmLettre::GetNumCheque(const QString& compte) const
{
    // A number that cannot be read counts as 0, here as in DebutEdition and Lettrage.
    return statements::GetNumCheque(TableEcritures(), compte, NumeroCheque(numeroCheque()).value_or(0));
}

QString FrmLettre::CreeRequete()
{
    QStringList numeros { QStringLiteral("0") };
    for (const LigneLettre& l : TableEcritures())
        if (l.selectionnee) numeros << QString::number(l.numero);
    return QStringLiteral("SELECT * FROM Ecritures WHERE Ecritures.Numero IN (") + numeros.join(u',')
        + QStringLiteral(") ORDER BY Ecritures.Compte, Ecritures.Date");
}

// Copies the ticks and boxes into m_run before the first letter, so that printing works from
// values fixed at the start of the run.
void FrmLettre::DebutEdition()
{
    m_lettrageFait = false;
    m_run.lignes = TableEcritures();
    m_run.typeEdition = TypeEdition;
    m_run.premierCheque = NumeroCheque(numeroCheque()).value_or(0);
    m_run.journal = Saisie(6).Text().trimmed();
    m_run.dateEdition = DateEdition();
    m_run.dateEcheance = Saisie(8).Text().trimmed();
}

vb::Variant FrmLettre::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    // The start of a copy prints the letters from what DebutEdition stored; the launch code sent
    // by FrmLettre2 goes on to the base class.
    if (code == print::ExemplaireDebute) {
        m_run.Imprime();
        return {};
    }
    return FenetreCriteresEdition::FROMQORIMPR(code, args);
}

void FrmLettre::FinEdition(bool imprime, const QString& sortie)
{
    (void)sortie;
    // A job refused or stopped writes nothing.
    if (imprime && !print::ImpressionArretee()) Lettrage();
    // Freed whether or not the letters were printed, and only after Lettrage, so that the journal
    // stays reserved while its payments are written.
    libereJournal();
}

// Reads the window again rather than m_run, with both dates passed through DateSiecle. Ticks,
// journal and first cheque number come from the same controls as for the print.
bool FrmLettre::Lettrage()
{
    m_edtlet = company::GetPref(QStringLiteral("EDTLET")).trimmed().toUpper() == QLatin1String("O");
    ParametresLettrage p;
    p.typeEdition = TypeEdition;
    p.journal = Saisie(6).Text().trimmed();
    p.premierCheque = NumeroCheque(numeroCheque()).value_or(0);
    p.generation = CocheEcr.Valeur() == 1;
    p.lettrage = CocheLet.Valeur() == 1;
    p.dateEdition = core::DateSiecle(vb::Variant(Saisie(4).Text()));
    p.dateEcheance = core::DateSiecle(vb::Variant(Saisie(8).Text()));
    const IssueLettrage r = statements::Lettrage(TableEcritures(), p);
    m_lettrageFait = r.fait;
    // Once the cheque payments are written, the box is moved on to the journal's next number,
    // ready for another run.
    if (r.fait && p.generation && TypeEdition == 0) Saisie(3).Text(ChequeSuivant(p.journal));
    return r.fait;
}

void FrmLettre::DechargeFenetre()
{
    // The journal may still be reserved if the window closes between a search and the end of an
    // edition.
    libereJournal();
    if (m_choix) {
        forms::Unload(*m_choix);
        // Cleared so that TableEcritures no longer reads a window that has been unloaded.
        m_choix = nullptr;
    }
}

void enregistreFenetresLettres()
{
    session::EnregistreOuvreur(
        QStringLiteral("FrmLettre"), [](const QVariantList& a) { OuvreCriteres<FrmLettre>(a.value(0).toInt()); });
}

} // namespace statements
