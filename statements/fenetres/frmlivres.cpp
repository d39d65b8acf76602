/*
 * Builds four dialog windows that collect print criteria, and runs the logic behind three of the
 * books. In the ledger, journal and centralising windows, Construit lays out numbered controls,
 * Form_Load adapts them to TypeEdition, and Criteres reads them back by the same numbers, so an
 * index changed in one place must change in the others. For the ledger and the journals,
 * RequeteVide creates the object that owns the run, and Verbe then passes the models' requests to
 * it; until it exists they get an empty Variant. The centralising window answers its single verb
 * itself, and the free edition leaves the data to its model. The function at the end makes the
 * windows available by name.
 */
#include "statements/fenetres/frmlivres.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/positions.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "print/deroulement.h"
#include "session/commandes.h"
#include "statements/fenetres/placement.h"
#include "statements/libre.h"
#include "statements/requetes.h"

#include <QApplication>

namespace statements {

namespace {

    // "Imprimer / page :" under the edition group.
    double parPage(FenetreCriteresEdition& f, double y)
    {
        // Number 9 is fixed here, and the ledger and journal windows both return Saisie(9) from
        // AvantListeParametrages, so a window using that override must call this helper. The
        // result is the top of the next free row.
        placement::libelle(f.Texte1.cree(13), QStringLiteral("Imprimer / page :"), placement::Libelle, y);
        placement::champ(f.Saisie, 9, QStringLiteral("N4.0 AFF=0: Cad=G Plg=0->"), placement::Champ, y, 800);
        return y + placement::Ligne;
    }

    // A box the window never created counts as unchecked. The existence test has to come first, so
    // that Coche(index) is evaluated only for an index that is there.
    bool coche1(const FenetreCriteresEdition& f, int index)
    {
        return f.Coche.existe(index) && f.Coche(index).Valeur() == 1;
    }

} // namespace

// ---------------------------------------------------------------- FrmEditGdL

FrmEditGdL::FrmEditGdL()
    : FenetreCriteresEdition(QStringLiteral("FrmEditGdL"))
{
}

// Rows are stacked with y as the running top, so a row added or removed shifts those below it.
// Numbers do not follow the screen order; they are what Criteres(), the checks and the arrow keys
// refer to.
void FrmEditGdL::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Edition du Grand Livre"));
    Move(0, 0, 7400, 7000);
    // The period runs from field 0 to field 3 here, where the journal windows use 0 and 1, because
    // number 1 goes to a hidden field further down.
    double y = placement::periode(*this, 0, 3, QStringLiteral("D JMA RCH"), 420);
    placement::libelle(Texte.cree(4), QStringLiteral("Comptes :"), placement::Libelle, y);
    placement::champ(
        Saisie, 4, QStringLiteral("A255 @FILTRE RCH Sel=-1"), placement::Champ, y, 5280, editions::Tout);
    y += placement::Ligne;
    placement::libelle(Texte.cree(6), QStringLiteral("Classement:"), placement::Libelle, y);
    qorctl::StdSais& classement = Saisie.cree(6);
    classement.TypeChamp(3);
    classement.Format(QStringLiteral("&Compte;&Désignation;#F"));
    classement.Text(QStringLiteral("C"));
    classement.Move(placement::Champ, y, 1800, 315);
    y += placement::Ligne;
    // The collective account, hidden in every variant.
    placement::libelle(Texte.cree(5), QStringLiteral("Collectifs :"), placement::Libelle, y);
    // The field has to exist even though it is hidden, since Criteres() and VariablesEdition()
    // both read Saisie(5).
    placement::champ(Saisie, 5, QStringLiteral("A8@CODE Car=M RCH"), placement::Champ, y, 1200)
        .Visible(false);
    placement::champ(Saisie, 1, QStringLiteral("A30"), 3240, y, 3960).Visible(false);
    Texte(5).Visible(false);
    // "Comptes cumulés :" takes the collective's row.
    placement::coche(*this, 6, QStringLiteral("Comptes cumulés :"), placement::Libelle, y + 30, 0);
    y += placement::Ligne + 120;
    // The top of the states group is kept because the right-hand boxes 4 and 5 are placed from it,
    // beside the column that ConstruitEtats builds.
    const double etats = y;
    double bas = ConstruitEtats(etats);
    placement::coche(*this, 3, QStringLiteral("Report à nouveau:"), placement::Libelle, bas + 30);
    bas += 300;
    placement::coche(*this, 4, QStringLiteral("Lettrées :"), 3840, etats + 330);
    placement::coche(*this, 5, QStringLiteral("Non Lettrées :"), 3840, etats + 630);
    // The edition group starts below the taller of the two columns. The right one ends at etats +
    // 930, its last box at 630 plus a 300 row; if the left one ends at etats + 1200, that wins and
    // the group starts at etats + 1320.
    bas = ConstruitEdition(std::max(bas, etats + 930) + 120, 7, 8);
    bas = parPage(*this, bas + 60);
    ConstruitBoutons(bas, QStringLiteral("&Filtre;F6"), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
}

// TypeEdition must be set before this runs, since the caption, help page, period, account range
// and table of lines all derive from it.
void FrmEditGdL::Form_Load()
{
    try {
        const DescriptionGrandLivre& d = DescriptionVariante(TypeEdition);
        Caption(d.caption);
        HelpContextID(d.aide);
        if (d.historique) Saisie(2).Text(QStringLiteral("Exercice N-1"));
        // Simulated vouchers are never printed from here.
        Coche(2).Valeur(0);
        // Unchecking alone would let the user tick the box again, so it is also disabled and
        // hidden with its label. Criteres() sets simulations to false without reading it.
        Coche(2).Enabled(false);
        Coche(2).Visible(false);
        Texte1(2).Visible(false);
        // Only the wording changes for the bank variant: boxes 4 and 5 still fill lettrees and
        // nonLettrees in Criteres().
        Texte1(4).Caption(banque() ? QStringLiteral("Pointées :") : QStringLiteral("Lettrées :"));
        Texte1(5).Caption(banque() ? QStringLiteral("Non Pointées :") : QStringLiteral("Non Lettrées :"));
        DeclarePeriode(d.historique ? QStringLiteral("JMAH") : QStringLiteral("JMA"), 0, 3, 2);
        DeclareSelection(4, QStringLiteral("LPC"), QStringLiteral("F4 : Liste des comptes"), PlageComptes(TypeEdition, QString(), true));
        ChargeCadre(TableLignes(TypeEdition));
    } catch (const vb::Erreur&) {
        // An error skips the set-up steps after the failing call, so the window may reach this
        // point with only part of its declarations made.
        piege(QStringLiteral(" (FL)"));
    }
}

// Handles three moves only: Down from box 6 to box 0, Down from box 3 to field 7, and Up from box
// 0 back to box 6. With Shift, Ctrl or Alt held, or from another control, the key is left as it
// came.
void FrmEditGdL::ToucheFenetre(int& KeyCode, int Shift)
{
    if (Shift != 0 || (KeyCode != forms::vbKeyDown && KeyCode != forms::vbKeyUp)) return;
    forms::Control* actif = forms::Screen::ActiveControl();
    const bool bas = KeyCode == forms::vbKeyDown;
    forms::Control* cible = nullptr;
    if (bas && actif == &Coche(6))
        cible = &Coche(0);
    else if (bas && actif == &Coche(3))
        cible = &Saisie(7);
    else if (!bas && actif == &Coche(0))
        cible = &Coche(6);
    if (!cible) return;
    // Clearing the code consumes the arrow, so it is not processed a second time once the focus
    // has moved.
    KeyCode = 0;
    core::DonneFocus(*cible);
}

// Takes a fresh snapshot of the fields on each call. CreeRequete() and RequeteVide() each take
// their own, so the query and the run agree only as long as the fields do not change in between.
CriteresGrandLivre FrmEditGdL::Criteres() const
{
    CriteresGrandLivre c;
    c.typeEdition = TypeEdition;
    c.du.texte = Saisie(0).Text();
    c.au.texte = Saisie(3).Text();
    c.comptes = Saisie(4).Text();
    // Typed case and surrounding blanks do not matter: " c " is read as "C", the value Construit
    // puts in the field.
    c.classement = Saisie(6).Text().trimmed().toUpper();
    c.collectif = Saisie(5).Text().trimmed();
    c.cumules = coche1(*this, 6);
    c.valides = coche1(*this, 0);
    c.brouillards = coche1(*this, 1);
    c.simulations = false;
    c.lettrees = coche1(*this, 4);
    c.nonLettrees = coche1(*this, 5);
    c.reports = coche1(*this, 3);
    c.filtre = FiltreSupplementaire();
    c.dateEdition = DateEdition();
    return c;
}

// With neither box 4 nor box 5 checked no entry could qualify, so the run is refused; one or both
// is accepted. The last argument of RefuseCritere is the number of the first box of the pair.
bool FrmEditGdL::ControleGroupes()
{
    if (coche1(*this, 4) || coche1(*this, 5)) return true;
    RefuseCritere(banque() ? QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @pointée,non pointée ou les deux.")
                           : QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @lettrée,non lettrée ou les deux."),
        4);
    return false;
}

// True means there is nothing to print. An empty sql is what CreeRequete() gives when the criteria
// yield no query, and Prepare() reports success, hence the negation.
bool FrmEditGdL::RequeteVide(const QString& sql)
{
    if (sql.isEmpty()) return true;
    // The run's owner: the current query and the balances brought forward.
    m_livre = std::make_unique<GrandLivre>(Criteres());
    // The object outlives this call on purpose: Verbe() and GetReport() use it during the run, and
    // the next preparation replaces it.
    return !m_livre->Prepare();
}

// Trimmed in the same way as the collectif of Criteres(), so the model and the query see the same
// text.
QList<QPair<QString, QString>> FrmEditGdL::VariablesEdition() const
{
    return { { QStringLiteral("Collectif"), Saisie(5).Text().trimmed() } };
}

vb::Variant FrmEditGdL::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    return m_livre ? m_livre->Proprietaire(verbe, args) : vb::Variant();
}

// ---------------------------------------------------------------- frmEditjou

frmEditjou::frmEditjou()
    : FenetreCriteresEdition(QStringLiteral("frmEditjou"))
{
}

void frmEditjou::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Edition des Journaux"));
    Move(0, 0, 7400, 7600);
    double y = placement::periode(*this, 0, 1, QStringLiteral("D JMA RCH Obl=N"), 420);
    // The order of this table is the order of the rows on screen; index numbers both the label and
    // its field, and must match what Form_Load declares and Criteres() reads.
    const struct
    {
        int index;
        const char* libelle;
    } selections[] = { { 3, "Journaux:" }, { 4, "Comptes :" }, { 5, "Monnaie:" } };
    for (const auto& s : selections) {
        placement::libelle(Texte.cree(s.index), QString::fromUtf8(s.libelle), placement::Libelle, y);
        placement::champ(Saisie, s.index, QStringLiteral("A255 @FILTRE RCH Sel=-1"), placement::Champ, y,
            5280, editions::Tout);
        y += placement::Ligne;
    }
    placement::libelle(Texte.cree(7), QStringLiteral("Récapitulatif:"), placement::Libelle, y);
    // The boxes are numbered from 1, and the number is also their caption and their slot in the
    // recap criteria. At a step of 540 the ninth starts at Champ + 4320 and ends at Champ + 4800,
    // inside the 5280 width of the fields above.
    for (int i = 1; i <= 9; ++i) {
        qorctl::StdCoche& r = Recap.cree(i);
        r.Caption(QString::number(i));
        r.Move(placement::Champ + (i - 1) * 540, y, 480, 255);
    }
    y += placement::Ligne + 120;
    const double etats = y;
    double bas = ConstruitEtats(etats);
    placement::coche(*this, 5, QStringLiteral("Reports à nouveau:"), placement::Libelle, bas + 30);
    bas += 300;
    placement::coche(*this, 3, QStringLiteral("Editées:"), 3840, etats + 330);
    placement::coche(*this, 4, QStringLiteral("Non Editées:"), 3840, etats + 630);
    placement::coche(*this, 6, QStringLiteral("Lettrées:"), 3840, etats + 930);
    placement::coche(*this, 7, QStringLiteral("Non Lettrées:"), 3840, etats + 1230);
    // Four boxes make the right column here, the last at 1230, so it ends at etats + 1530; the
    // larger of that and the left column's end sets the start of the edition group.
    bas = ConstruitEdition(std::max(bas, etats + 1530) + 120, 7, 8);
    bas = parPage(*this, bas + 60);
    ConstruitBoutons(bas, QStringLiteral("&Filtre;F6"), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
}

// A nonzero TypeEdition selects the past year throughout: its description, its period type and the
// HEcritures table instead of Ecritures. Criteres() applies the same test to set historique.
void frmEditjou::Form_Load()
{
    try {
        const DescriptionJournaux& d = DescriptionJournal(TypeEdition != 0);
        Caption(d.caption);
        Saisie(2).Text(d.periodeDefaut);
        DeclarePeriode(TypeEdition != 0 ? QStringLiteral("JMAH") : QStringLiteral("JMA"), 0, 1, 2,
            QStringLiteral("F4 : Calendrier, Périodes prédefinies"));
        DeclareSelection(3, QStringLiteral("LJOURN"), QString());
        DeclareSelection(4, QStringLiteral("LPC"), QString());
        DeclareSelection(5, QStringLiteral("LDEVISEENT"), QString());
        ChargeCadre(TypeEdition != 0 ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures"));
        // A single-currency company: "Monnaie:" is locked, neither listed nor checked.
        if (!core::dossier().MultiDevise) Saisie(5).Enabled(false);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

// The box numbers differ from the ledger's: here 3 and 4 are the printed state, 5 the balances
// brought forward, and 6 and 7 the lettering, whereas the ledger uses 3 for the balances and 4 and
// 5 for the lettering.
CriteresJournaux frmEditjou::Criteres() const
{
    CriteresJournaux c;
    c.historique = TypeEdition != 0;
    c.du.texte = Saisie(0).Text();
    c.au.texte = Saisie(1).Text();
    c.journaux = Saisie(3).Text();
    c.comptes = Saisie(4).Text();
    c.monnaies = Saisie(5).Enabled() ? Saisie(5).Text() : editions::Tout; // locked: a single currency
    // Box i goes to slot i, so slot 0 is not filled from the window.
    for (int i = 1; i <= 9; ++i)
        c.recap[std::size_t(i)] = Recap(i).Valeur() == 1;
    c.valides = coche1(*this, 0);
    c.brouillards = coche1(*this, 1);
    c.simulations = coche1(*this, 2);
    c.editees = coche1(*this, 3);
    c.nonEditees = coche1(*this, 4);
    c.lettrees = coche1(*this, 6);
    c.nonLettrees = coche1(*this, 7);
    c.reports = coche1(*this, 5);
    c.filtre = FiltreSupplementaire();
    c.dateEdition = DateEdition();
    return c;
}

void frmEditjou::AvantControle()
{
    // The loop only ever turns the flag on, so without this reset a box unchecked since the last
    // check would still count in Recapitulatif().
    m_recap = false;
    for (int i = 1; i <= 9; ++i)
        m_recap = m_recap || Recap(i).Valeur() == 1;
}

// The two pairs are independent and each needs at least one box. The first empty pair stops the
// check, so with all four boxes unchecked only the printed-state message appears.
bool frmEditjou::ControleGroupes()
{
    if (!coche1(*this, 3) && !coche1(*this, 4)) {
        RefuseCritere(QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @éditée,non éditée ou les deux."), 3);
        return false;
    }
    if (!coche1(*this, 6) && !coche1(*this, 7)) {
        RefuseCritere(QStringLiteral("!#Sélectionnez au moins un état d'écriture comptable @lettrée,non lettrée ou les deux."), 6);
        return false;
    }
    return true;
}

bool frmEditjou::RequeteVide(const QString& sql)
{
    if (sql.isEmpty()) return true;
    // Built anew from the current fields for each run, then kept, because Verbe() and FinEdition()
    // need the same object until the run is over.
    m_journaux = std::make_unique<EditionJournaux>(Criteres());
    return !m_journaux->Prepare();
}

vb::Variant frmEditjou::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    return m_journaux ? m_journaux->Proprietaire(verbe, args) : vb::Variant();
}

void frmEditjou::FinEdition(bool imprime, const QString& sortie)
{
    // The test covers an end reached before RequeteVide() created the owner, for example when the
    // query was empty.
    if (m_journaux) m_journaux->FinImpression(imprime, sortie);
}

// ---------------------------------------------------------------- frmEditjoce

frmEditjoce::frmEditjoce()
    : FenetreCriteresEdition(QStringLiteral("frmEditjoce"))
{
}

// Shorter than the journal window: there are no account, currency or root-total fields and no
// lettering boxes, and the period is entered in months.
void frmEditjoce::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(QStringLiteral("Editions des journaux centralisateurs"));
    Move(0, 0, 7400, 6000);
    double y = placement::periode(*this, 0, 1, QStringLiteral("D MA RCH Obl=N"), 420);
    placement::libelle(Texte.cree(3), QStringLiteral("Journaux:"), placement::Libelle, y);
    placement::champ(
        Saisie, 3, QStringLiteral("A255 @FILTRE RCH Sel=-1"), placement::Champ, y, 5280, editions::Tout);
    y += placement::Ligne + 120;
    const double bas = ConstruitEtats(y);
    ConstruitBoutons(ConstruitEdition(bas + 120, 7, 8), QStringLiteral("&Filtre;F6"), QStringLiteral("&Sauvegarder;F7"),
        QStringLiteral("&Restaurer;F8"));
    Texte1(11).Caption(QStringLiteral("Sortie:"));
    // A double click in the parameter list does nothing here; Enter validates.
    lstParam.DblClick = [] { };
}

void frmEditjoce::Form_Load()
{
    try {
        const DescriptionJournaux& d = DescriptionCentralisateur(TypeEdition != 0);
        Caption(d.caption);
        Saisie(2).Text(d.periodeDefaut);
        // Both variants use the month type; only the caption, default period and table of lines
        // depend on TypeEdition.
        DeclarePeriode(QStringLiteral("MA"), 0, 1, 2);
        DeclareSelection(3, QStringLiteral("LJOURN"), QString());
        ChargeCadre(TypeEdition != 0 ? QStringLiteral("HEcritures") : QStringLiteral("Ecritures"));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

CriteresCentralisateur frmEditjoce::Criteres() const
{
    CriteresCentralisateur c;
    c.historique = TypeEdition != 0;
    // Month fields; a full date (the archive's) is read as its month.
    auto mois = [](const QString& t) {
        const vb::Variant d = core::DateSiecle(vb::Variant(t));
        // Two slashes mark a full date: "15/03/2024" becomes "03/24", while "03/24" has one slash
        // and passes as typed. A text with two slashes that is not a date is also left unchanged.
        return t.count(u'/') == 2 && vb::IsDate(d) ? vb::Format(d, QStringLiteral("mm/yy")) : t;
    };
    c.du.texte = mois(Saisie(0).Text());
    c.au.texte = mois(Saisie(1).Text());
    c.journaux = Saisie(3).Text();
    c.valides = coche1(*this, 0);
    c.brouillards = coche1(*this, 1);
    c.simulations = coche1(*this, 2);
    c.filtre = FiltreSupplementaire();
    c.dateEdition = DateEdition();
    return c;
}

// No object owns a run here, so the one verb the window knows is accepted outright and the others
// get an empty Variant.
vb::Variant frmEditjoce::Verbe(const QString& verbe, QList<vb::Variant>& args)
{
    (void)args;
    if (verbe == QLatin1String("ESTOK")) return vb::Variant(true);
    return {};
}

// ---------------------------------------------------------------- FrmEditLibre

FrmEditLibre::FrmEditLibre()
    : FenetreCriteresEdition(QStringLiteral("FrmEditLibre"))
{
}

QString FrmEditLibre::CodeEdition() const
{
    return CodeEditionLibre;
}

void FrmEditLibre::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Caption(CaptionEditionLibre);
    Move(0, 0, 6600, 3600);
    // The edition group without its date: the output and the parameter sets.
    const double bas = ConstruitEdition(-300, 9, 0);
    // The date field and its labels are hidden rather than left out, because ConstruitEdition
    // builds the group as a whole; the negative top passed to it moves the group up by 300.
    Saisie(9).Visible(false);
    Texte1(10).Visible(false);
    StdLabel1.Visible(false);
    ConstruitBoutons(bas, QString(), QStringLiteral("&Sauvegarder;F7"), QStringLiteral("&Restaurer;F8"));
    Bouton(BoutonSauver).ToolTipText(QStringLiteral("Sauvegarde des critères d'édition"));
    Bouton(BoutonRestaurer).ToolTipText(QStringLiteral("Restauration des critères d'édition"));
    // No filter in this window.
    Bouton(BoutonFiltre).Visible(false);
    Bouton(BoutonFiltre).Enabled(false);
}

void FrmEditLibre::Form_Load()
{
    try {
        // With the date field hidden, the index is set to -1, which matches no field of this
        // window; this is done before ChargeCadre sets up the frame.
        m_indexDate = -1;
        ChargeCadre(QStringLiteral("Ecritures"));
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

bool FrmEditLibre::RequeteVide(const QString& sql)
{
    (void)sql;
    // CreeRequete() returns an empty text in this window, which the ledger and journal windows
    // treat as nothing to print; answering false lets the run go ahead.
    return false; // the model says it itself when it printed nothing
}

void FrmEditLibre::FinEdition(bool imprime, const QString& sortie)
{
    (void)sortie;
    // The message is limited to a run reported as printed that produced no block; a run that did
    // not print ends without it.
    if (imprime && print::AucunBlocImprime()) core::MsgBoite(AucuneDonnee, Caption());
}

void FrmEditLibre::ToucheFenetre(int& KeyCode, int Shift)
{
    (void)Shift;
    // F6 is the filter key in the other windows. Here it only beeps, whatever the Shift state, and
    // is then consumed; other keys pass through.
    if (KeyCode != forms::vbKeyF6) return;
    QApplication::beep();
    KeyCode = 0;
}

// ---------------------------------------------------------------- openers

namespace {

    // Accepts either a Boolean or a number. True gives 1, not the -1 of a VB True, and a missing
    // argument gives an invalid QVariant, which toInt() turns into 0.
    int typeEditionDemandee(const QVariantList& a)
    {
        const QVariant v = a.value(0);
        return v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toInt();
    }

} // namespace

// The names must stay the same as those the constructors pass to the base class. Calling this is
// what makes the windows reachable by name, so it has to run before the first request to open one.
void enregistreFenetresLivres()
{
    session::EnregistreOuvreur(QStringLiteral("FrmEditGdL"),
        [](const QVariantList& a) { OuvreCriteres<FrmEditGdL>(typeEditionDemandee(a)); });
    session::EnregistreOuvreur(QStringLiteral("frmEditjou"),
        [](const QVariantList& a) { OuvreCriteres<frmEditjou>(typeEditionDemandee(a)); });
    session::EnregistreOuvreur(QStringLiteral("frmEditjoce"),
        [](const QVariantList& a) { OuvreCriteres<frmEditjoce>(typeEditionDemandee(a)); });
    // The free edition has no variants: its argument is ignored and TypeEdition is 0.
    session::EnregistreOuvreur(QStringLiteral("FrmEditLibre"), [](const QVariantList&) { OuvreCriteres<FrmEditLibre>(0); });
    // These three are also registered for archive printing, a separate registry from the openers;
    // a window added above is not covered here unless it gets its own line.
    core::enregistreFenetre(QStringLiteral("FrmEditGdL"), ImprimeArchiveCriteres<FrmEditGdL>);
    core::enregistreFenetre(QStringLiteral("frmEditjou"), ImprimeArchiveCriteres<frmEditjou>);
    core::enregistreFenetre(QStringLiteral("frmEditjoce"), ImprimeArchiveCriteres<frmEditjoce>);
}

} // namespace statements
