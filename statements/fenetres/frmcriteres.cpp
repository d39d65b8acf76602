/*
 * Common behaviour of the edition criteria windows: it lays out the shared controls, fills their
 * defaults, routes field, list and button events, and starts editions, also for the archive. A
 * derived window first builds its controls and declares its fields; ChargeCadre then works from
 * those declarations, so it has to come after them. The same declarations later decide, by field
 * index, the status help, what a search opens and what is checked when a field is left.
 * m_champListe links the opening of a list to its answer, and m_dernierControle remembers the
 * control last left or refused. Handlers that catch vb::Erreur mostly pass it to piege, which may
 * unload the window.
 */
#include "statements/fenetres/frmcriteres.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/impression.h"
#include "print/parametresedition.h"
#include "session/listes.h"

namespace statements {

namespace {

    const QString AidePeriode = QStringLiteral("F4 : Calendrier, périodes prédéfinies");

    // The period code of a period-code field's text.
    QString codeDuTexte(const QString& texte)
    {
        // Outer spaces, repeated inner spaces and case do not matter: "  Exercice   n " becomes
        // "EXERCICE N" and gives EXEN. Text that matches no name gives an empty code, which
        // AppliqueCodePeriode takes as nothing to apply.
        const QString t = texte.simplified().toUpper();
        if (t == QLatin1String("EXERCICES N ET N+1")) return QStringLiteral("EXENN1");
        if (t == QLatin1String("EXERCICE N")) return QStringLiteral("EXEN");
        if (t == QLatin1String("EXERCICE N+1")) return QStringLiteral("EXEN1");
        if (t == QLatin1String("EXERCICE N-1")) return QStringLiteral("EXEP1");
        return {};
    }

} // namespace

FenetreCriteresEdition::FenetreCriteresEdition(const QString& nom)
    : Form(nom)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Coche.lie(&forms::Control::LostFocus, [this](int Index) { Coche_LostFocus(Index); });
    // CocheCliquee is called straight from the lambda, so the error trap sits here; Bouton_Click,
    // Saisie_Sortie and Saisie_Recherche have their own.
    Coche.lie(&forms::CheckBox::Click, [this](int Index) {
        try {
            CocheCliquee(Index);
        } catch (const vb::Erreur&) {
            piege(QStringLiteral(" (CC)"));
        }
    });
}

FenetreCriteresEdition::~FenetreCriteresEdition() = default;

// ---------------------------------------------------------------- design

double FenetreCriteresEdition::ConstruitEtats(double haut, double gauche)
{
    // The boxes are stacked 300 apart and the result is the first free height below them: with
    // haut at 1000 the rows start at 1330, 1630 and 1930, and 2230 is returned for the next block.
    StdLabel2.Caption(QStringLiteral("Etat des écritures"));
    StdLabel2.FontBold(true);
    StdLabel2.Move(gauche, haut, 3000, 255);
    const char* const libelles[] = { "\tValidées:", "Brouillard:", "Simulation:" };
    for (int i = 0; i < 3; ++i) {
        // Labels 0 to 2 belong to this block and 10 to 12 to ConstruitEdition, so both can share
        // Texte1. The box indexes are the ones Etats reads back: 0 validated, 1 draft, 2
        // simulation.
        qorctl::StdLabel& l = Texte1.cree(i);
        l.Caption(QString::fromUtf8(libelles[i]).trimmed());
        l.Move(gauche + 240, haut + 330 + i * 300, 1500, 255);
        qorctl::StdCoche& c = Coche.cree(i);
        c.Move(gauche + 1800, haut + 330 + i * 300, 255, 255);
        // Only the validated entries are ticked at the start.
        c.Valeur(i == 0 ? 1 : 0);
    }
    return haut + 330 + 3 * 300;
}

double FenetreCriteresEdition::ConstruitEdition(double haut, int date, int sortie)
{
    // The two indexes are kept because ChargeCadre, DateEdition and SortieChoisie find the fields
    // through them; a negative index means that the window has no such field.
    m_indexDate = date;
    m_indexSortie = sortie;
    StdLabel1.Caption(QStringLiteral("Edition"));
    StdLabel1.FontBold(true);
    StdLabel1.Move(120, haut, 3000, 255);
    qorctl::StdLabel& ld = Texte1.cree(10);
    ld.Caption(QStringLiteral("Date d'édition:"));
    ld.Move(360, haut + 330, 1500, 255);
    qorctl::StdSais& d = Saisie.cree(date);
    d.Param(QStringLiteral("D JMA"));
    d.Move(1920, haut + 300, 1200, 315);
    qorctl::StdLabel& ls = Texte1.cree(11);
    ls.Caption(QStringLiteral("Sortie sur :"));
    ls.Move(360, haut + 690, 1500, 255);
    qorctl::StdSais& s = Saisie.cree(sortie);
    s.TypeChamp(3);
    s.Move(1920, haut + 660, 2700, 315);
    qorctl::StdLabel& lp = Texte1.cree(12);
    lp.Caption(QStringLiteral("Paramétrage:"));
    lp.Move(360, haut + 1050, 1500, 255);
    lstParam.Move(1920, haut + 1020, 4200, 900);
    // The list is white while it has the focus and goes back to the colour of core::FondListe when
    // it loses it; leaving it also records it as the last control.
    lstParam.GotFocus = [this] { lstParam.BackColor(forms::couleurs::vbWhite); };
    lstParam.LostFocus = [this] {
        lstParam.BackColor(core::FondListe());
        m_dernierControle = &lstParam;
    };
    lstParam.KeyDown = [this](int& KeyCode, int Shift) { lstParam_KeyDown(KeyCode, Shift); };
    // A double click on a parameter set takes the same path as the Valider button, including its
    // error trap.
    lstParam.DblClick = [this] { Bouton_Click(BoutonValider); };
    return haut + 1020 + 900;
}

void FenetreCriteresEdition::ConstruitBoutons(
    double haut, const QString& filtre, const QString& sauver, const QString& restaurer)
{
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(120, haut + 120, 1380, 420);
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1620, haut + 120, 1380, 420);
    struct Petit
    {
        int index;
        QString legende;
        const char* bulle;
    };
    const Petit petits[] = { { BoutonSauver, sauver, "Sauvegarde critères d'édition" },
        { BoutonRestaurer, restaurer, "Restauration critères d'édition" }, { BoutonFiltre, filtre, "Autres Filtres" } };
    // Square buttons with their picture, or wider ones when they carry a caption.
    const bool legendes = !filtre.isEmpty() || !sauver.isEmpty() || !restaurer.isEmpty();
    // One caption is enough to widen all three buttons. The row is then placed from the right
    // edge, so Width must be set before this call: for a width of 9000, captioned buttons start at
    // 9000 - 240 - 3 * 1200 = 5160, and picture buttons at 9000 - 240 - 3 * 480 = 7320.
    const double largeur = legendes ? 1140 : 420;
    double gauche = Width() - 240 - 3 * (largeur + 60);
    for (const Petit& p : petits) {
        qorctl::StdBout& b = Bouton.cree(p.index);
        b.Caption(p.legende);
        b.ToolTipText(QString::fromUtf8(p.bulle));
        b.Move(gauche, haut + 120, largeur, 420);
        gauche += largeur + 60;
    }
    Bouton(BoutonFiltre).Image(editions::ImageSansFiltre);
    // The height: the bottom of Quitter, the button margin, the caption and the borders.
    Height(haut + 120 + 420 + 150 + 450);
}

// ---------------------------------------------------------------- declarations and load

void FenetreCriteresEdition::DeclarePeriode(const QString& genre, int debut, int fin, int code, const QString& aide)
{
    // A negative fin declares a single date and a negative code a period without a period-code
    // box. The help text goes to the date fields only, with the calendar hint when none is given.
    m_periodes << Periode { genre, debut, fin, code };
    m_aides.insert(debut, aide.isEmpty() ? AidePeriode : aide);
    if (fin >= 0) m_aides.insert(fin, aide.isEmpty() ? AidePeriode : aide);
}

void FenetreCriteresEdition::DeclareSelection(int index, const QString& codeListe, const QString& aide, const QString& condition)
{
    // The last member marks a selection criterion: its text is checked by Saisie_Sortie and filled
    // from the list's selection. DeclareCode stores false there, and the field then receives the
    // ID of one record without that check.
    m_selections.insert(index, Selection { codeListe, condition, true });
    m_aides.insert(index, aide);
}

void FenetreCriteresEdition::DeclareCode(int index, const QString& codeListe, const QString& aide, const QString& condition)
{
    m_selections.insert(index, Selection { codeListe, condition, false });
    m_aides.insert(index, aide);
}

void FenetreCriteresEdition::ChargeParametrages()
{
    lstParam.Clear();
    const int defaut = print::ParametrageDefautPoste(CodeEdition());
    int choisie = -1;
    // The first row is held as a fallback until the default number turns up: with sets 3, 5 and 8
    // and default 5, the choice goes from row 0 to row 1 and stays there. An unknown default
    // leaves the first row, and an empty list selects nothing.
    for (const print::EntreeParametrage& e : print::EntreesParametrage(CodeEdition(), QString())) {
        lstParam.AddItem(e.texte);
        // The set's number travels with its row, and Parametrages reads it back from there.
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        if (choisie < 0 || e.numero == defaut) choisie = lstParam.NewIndex();
    }
    if (choisie >= 0) lstParam.ListIndex(choisie);
}

void FenetreCriteresEdition::ChargeCadre(const QString& tableEdition)
{
    // The parameter sets of the edition, the workstation's default selected.
    ChargeParametrages();
    // The outputs the preferences allow.
    if (m_indexSortie >= 0) {
        // The menu is set before the text because the null test on Valeur below relies on it to
        // tell whether the default output is on offer.
        Saisie(m_indexSortie).Format(session::MenuSortieEdition());
        // The workstation's default output of the edition, else the program's; the screen when
        // the preferences do not offer it.
        qorctl::StdSais& sortie = Saisie(m_indexSortie);
        const QString defaut = print::SortieDefautPoste(CodeEdition());
        sortie.Text(defaut.isEmpty() ? print::moteurImpression().ModeSortieCourant() : defaut);
        if (sortie.Valeur().isNull()) sortie.Text(QString(print::sortie::Apercu));
    }
    // The criteria record, registered (it restores the saved criteria of its key).
    m_fenetreCriteres = std::make_unique<editions::FenetreCriteresForm>(
        *this, Bouton.existe(BoutonFiltre) ? &Bouton(BoutonFiltre) : nullptr);
    const int rang = m_indexDate >= 0 ? Saisie(m_indexDate).TabIndex() : 0;
    // The periods and the edition date first: restored criteria then override them.
    for (const Periode& p : m_periodes) {
        // With its period-code box: a period chosen in the pop-up writes its name there, a date
        // typed empties it.
        core::EnregistrePeriode(p.genre, Saisie(p.debut), p.fin >= 0 ? &Saisie(p.fin) : nullptr,
            p.code >= 0 ? core::ChampCodePeriode(&Saisie(p.code)) : core::ChampCodePeriode());
        if (p.code >= 0) AppliqueCodePeriode(p.code);
    }
    if (m_indexDate >= 0) Saisie(m_indexDate).Text(vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")));
    // The criteria object is passed as a plain pointer; the window keeps ownership through
    // m_fenetreCriteres, which therefore has to live as long as m_param uses it.
    PrepareParamEdition(m_fenetreCriteres.get(), Bouton.existe(BoutonFiltre), tableEdition, rang);
    // The archive selects its set by name, or none.
    if (ModeArchivage) lstParam.ListIndex(IndexParametrage(Parametrages(), LibelParametrageArchivage));
    core::RestaurePositionFiche(*this);
    lstParam.BackColor(core::FondListe());
}

void FenetreCriteresEdition::AppliqueCodePeriode(int code)
{
    // The loop does not stop at the first match, so several periods may share one period-code
    // field. Unrecognised text leaves their dates as they are.
    for (const Periode& p : m_periodes) {
        if (p.code != code) continue;
        const QString c = codeDuTexte(Saisie(code).Text());
        if (!c.isEmpty()) core::AppliquePeriode(Saisie(p.debut), c);
    }
}

// ---------------------------------------------------------------- what the logic reads

QList<session::ElementParametrage> FenetreCriteresEdition::Parametrages() const
{
    // The order of the list is kept, so a position found in this result can be used directly as a
    // ListIndex, as ChargeCadre does for the archive.
    QList<session::ElementParametrage> l;
    for (int i = 0; i < lstParam.ListCount(); ++i)
        l << session::ElementParametrage { lstParam.List(i), static_cast<int>(lstParam.ItemData(i)) };
    return l;
}

QString FenetreCriteresEdition::DateEdition() const
{
    if (m_indexDate < 0) return vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy"));
    // DateSiecle is applied to the typed text before the date test. Text that still is not a date
    // is returned as typed, and a window without a date field gives today's date.
    const vb::Variant d = core::DateSiecle(vb::Variant(Saisie(m_indexDate).Text()));
    return vb::IsDate(d) ? vb::Format(d, QStringLiteral("dd/mm/yy")) : Saisie(m_indexDate).Text();
}

std::optional<EtatsEcritures> FenetreCriteresEdition::Etats() const
{
    // No value means that the window has no state boxes, which differs from boxes that are all
    // unticked. Only the value 1 counts as ticked.
    if (!Coche.existe(0)) return std::nullopt;
    EtatsEcritures e;
    e.validees = Coche(0).Valeur() == 1;
    e.brouillard = Coche.existe(1) && Coche(1).Valeur() == 1;
    e.simulation = Coche.existe(2) && Coche(2).Valeur() == 1;
    return e;
}

QString FenetreCriteresEdition::SortieChoisie() const
{
    // The field's text is compared as a trimmed capital letter or code, so " e " reads as "E"; a
    // window without an output field also answers "E".
    return m_indexSortie >= 0 ? Saisie(m_indexSortie).Text().trimmed().toUpper() : QStringLiteral("E");
}

void FenetreCriteresEdition::FocusApresRefusParametrage()
{
    // The control is remembered even when the window is hidden, but the focus moves only when it
    // is visible: ImprimeArchive loads the window without showing it.
    m_dernierControle = &lstParam;
    if (Visible()) core::DonneFocus(lstParam);
}

void FenetreCriteresEdition::FocusApresRefus(int coche)
{
    if (!Coche.existe(coche)) return;
    m_dernierControle = &Coche(coche);
    if (Visible()) core::DonneFocus(Coche(coche));
}

// ---------------------------------------------------------------- events

bool FenetreCriteresEdition::piege(const QString& suffixe)
{
    // True means that the window has just been unloaded, so a caller should not touch its controls
    // afterwards.
    if (!core::GereErreur(ContexteErreur(suffixe))) return false;
    forms::Unload(*this);
    return true;
}

bool FenetreCriteresEdition::estPeriode(int Index) const
{
    for (const Periode& p : m_periodes)
        if (p.debut == Index || p.fin == Index) return true;
    return false;
}

bool FenetreCriteresEdition::quitteVersQuitter() const
{
    // The checks on leaving a field are skipped when another window has become active or the focus
    // went to Quitter; otherwise an invalid entry would hold the user back from leaving.
    return forms::Screen::ActiveForm() != this
        || (Bouton.existe(BoutonQuitter) && forms::Screen::ActiveControl() == &Bouton(BoutonQuitter));
}

void FenetreCriteresEdition::Form_Activate()
{
    core::ModeFleches(-1);
    core::AfficheStatut(QString());
}

void FenetreCriteresEdition::Form_Deactivate()
{
    core::FermePeriode(*this);
}

void FenetreCriteresEdition::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(m_aides.value(Index));
}

void FenetreCriteresEdition::Saisie_Change(int Index)
{
    if (estPeriode(Index)) core::EffacePeriode(Saisie(Index));
}

void FenetreCriteresEdition::Saisie_Recherche(int Index)
{
    try {
        // The derived window is asked first, then the period pop-up, then the declared lists; a
        // field known to none of them does nothing.
        if (RechercheFenetre(Index)) return;
        if (estPeriode(Index)) {
            core::BasculePeriode(*this);
            return;
        }
        const auto s = m_selections.constFind(Index);
        if (s == m_selections.constEnd()) return;
        // The index must be stored before the list opens, because FromQorListe uses it to know
        // which field receives the answer.
        m_champListe = Index;
        m_dernierControle = &Saisie(Index);
        lists::ChoixDansVue(*this, s->codeListe, !s->critere, s->condition);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void FenetreCriteresEdition::Saisie_Sortie(int Index)
{
    if (quitteVersQuitter()) return;
    try {
        qorctl::StdSais& s = Saisie(Index);
        // An entry error ends the handling here: the field is not recorded as the last control,
        // and neither the criterion check nor SaisieQuittee runs.
        if (qorctl::ErreurSaisie()) {
            if (RestaureSurErreurSaisie()) s.Text(s.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(s, texte);
            return;
        }
        m_dernierControle = &s;
        if (estPeriode(Index)) core::FermePeriode(*this);
        const auto sel = m_selections.constFind(Index);
        if (sel != m_selections.constEnd() && sel->critere) {
            QString critere = s.Text();
            editions::ControleCritereOptions options;
            options.longueur = LongueurElement(sel->codeListe);
            const bool valide = editions::ControleCritere(critere, options);
            // The checked copy is written back before the result is tested, so the field shows
            // what the check left in it even when the criterion is refused. A refusal then returns
            // the focus and withholds SaisieQuittee.
            s.Text(critere);
            if (!valide) {
                core::DonneFocus(s);
                return;
            }
        }
        SaisieQuittee(Index);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"));
    }
}

void FenetreCriteresEdition::Coche_LostFocus(int Index)
{
    if (quitteVersQuitter()) return;
    m_dernierControle = &Coche(Index);
}

forms::Control* FenetreCriteresEdition::AvantListeParametrages()
{
    if (m_indexSortie >= 0) return &Saisie(m_indexSortie);
    return nullptr;
}

forms::Control* FenetreCriteresEdition::ApresListeParametrages()
{
    // Starts from the lowest index and passes over gaps as well as hidden or disabled fields.
    // Without a candidate the result is null, and lstParam_KeyDown leaves the arrow key to the
    // list.
    for (int i = 0; i <= Saisie.UBound(); ++i)
        if (Saisie.existe(i) && Saisie(i).Visible() && Saisie(i).Enabled()) return &Saisie(i);
    return nullptr;
}

void FenetreCriteresEdition::lstParam_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    try {
        if (KeyCode == forms::vbKeyReturn) {
            // KeyCode is a reference, so replacing Enter with F2 here changes the key that the
            // window's handler receives.
            KeyCode = forms::vbKeyF2;
            return; // the window's own key handling presses Valider
        }
        forms::Control* cible = nullptr;
        // An arrow leaves the list only at its ends: Up from row 0, or with no selection (-1), and
        // Down from the last row. In an empty list both tests hold, since ListIndex and ListCount
        // - 1 are both -1. The key is cleared after the move so that it is not handled again.
        if (KeyCode == forms::vbKeyUp && lstParam.ListIndex() <= 0) cible = AvantListeParametrages();
        if (KeyCode == forms::vbKeyDown && lstParam.ListIndex() >= lstParam.ListCount() - 1) cible = ApresListeParametrages();
        if (cible) {
            core::DonneFocus(*cible);
            KeyCode = 0;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void FenetreCriteresEdition::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // The derived window sees the key first and stops the common handling by setting it to
        // zero.
        ToucheFenetre(KeyCode, Shift);
        if (KeyCode == 0) return;
        // Enter in the parameter-set list validates.
        if (KeyCode == forms::vbKeyReturn && forms::Screen::ActiveControl() == &lstParam) KeyCode = forms::vbKeyF2;
        core::GereTouches(*this, KeyCode, Shift);
        // The small buttons whose captions do not carry their key (a caption that carries it was
        // pressed by GereTouches already: pressing it again would open its dialog twice).
        const int bouton = KeyCode == forms::vbKeyF6 ? BoutonFiltre
            : KeyCode == forms::vbKeyF7              ? BoutonSauver
            : KeyCode == forms::vbKeyF8              ? BoutonRestaurer
                                                     : -1;
        // A semicolon in a caption separates the text from its key, as in "&Valider;F2". Only
        // captions without one, the empty ones of picture buttons included, are pressed from here,
        // and only when the button is visible and enabled.
        if (bouton >= 0 && Bouton.existe(bouton) && !Bouton(bouton).Caption().contains(u';') && Bouton(bouton).Visible()
            && Bouton(bouton).Enabled()) {
            KeyCode = 0;
            core::SimuleClic(Bouton(bouton));
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void FenetreCriteresEdition::Form_KeyPress(int& KeyAscii)
{
    // Only the character is dropped; the Escape key itself has already gone through Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FenetreCriteresEdition::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter:
            forms::Unload(*this);
            return;
        case BoutonValider:
            ValideFenetre();
            return;
        case BoutonSauver:
            editions::SauveDonneesCritere(m_param);
            return;
        case BoutonRestaurer:
            editions::ParametreMasque(m_param);
            return;
        case BoutonFiltre:
            editions::AfficheFiltre(m_param);
            return;
        default:
            // Indexes beyond the five shared buttons belong to the derived window, whose errors
            // are trapped here too.
            BoutonFenetre(Index);
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (BC)"));
    }
}

void FenetreCriteresEdition::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    if (indexBouton != session::ActionChoixListe) return;
    try {
        const int champ = m_champListe;
        // A declared code field takes the record's ID, with a null or empty ID clearing the field.
        // Criterion fields, and fields whose list was not declared here, take the selection built
        // by ListeSelection.
        const auto sel = m_selections.constFind(champ);
        QString texte;
        if (sel != m_selections.constEnd() && !sel->critere) {
            const vb::Variant id = liste.GetID();
            texte = id.isNull() || id.isEmpty() ? QString() : vb::CStr(id);
        } else {
            texte = editions::ListeSelection(liste);
        }
        // The list is closed only after its ID or selection has been read into texte.
        liste.Ferme();
        if (champ >= 0 && Saisie.existe(champ)) {
            Saisie(champ).Text(texte);
            // The list answers before it closes, while it keeps this window disabled: the field,
            // which had the focus when F4 opened the list, has it back when the list closes.
            if (Enabled()) core::DonneFocus(Saisie(champ));
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FQL)"));
    }
}

vb::Variant FenetreCriteresEdition::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    try {
        return EditionCriteres::FROMQORIMPR(code, args);
    } catch (const vb::Erreur&) {
        // A failed launch is reported here and answered with false. Errors under other codes go on
        // to the caller, which has to handle them.
        if (code == CodeLanceEdition) {
            piege(QStringLiteral(" (CR)"));
            return vb::Variant(false);
        }
        throw;
    }
}

vb::Variant FenetreCriteresEdition::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    return EditionCriteres::Proprietaire(verbe, args);
}

// Prints one archived edition through the hidden window: members, load, criteria, launch, unload,
// in that order. A Boolean edition type is mapped by hand to 1 or 0, because CInt would turn True
// into -1 as VB does; an empty type gives 0.
void FenetreCriteresEdition::ImprimeArchive(const session::DemandeEditionArchive& demande)
{
    // The members are set before the window loads.
    TypeEdition = demande.edition.TypeEdition.isEmpty() || demande.edition.TypeEdition.kind() == vb::Kind::Boolean
        ? (vb::CBool(demande.edition.TypeEdition) ? 1 : 0)
        : vb::CInt(demande.edition.TypeEdition);
    ModeArchivage = demande.ModeArchivage;
    LibelParametrageArchivage = demande.LibelParametrageArchivage;
    FichierPDF = demande.FichierPDF;
    forms::Load(*this);
    const auto date = [](const vb::Variant& v) {
        return v.isEmpty() || v.isNull() ? QString() : vb::Format(core::DateSiecle(v), QStringLiteral("dd/mm/yyyy"));
    };
    // The requested dates are written after the load so that they replace what loading put in the
    // fields. Field 0 must exist as the start date, while the end date is skipped if its field is
    // absent; an empty or null date gives empty text.
    Saisie(0).Text(date(demande.debut));
    if (Saisie.existe(demande.edition.saisieFin)) Saisie(demande.edition.saisieFin).Text(date(demande.fin));
    // At most three values are used, and a shorter list leaves the remaining boxes as loaded.
    for (int i = 0; i < demande.coches.size() && i < 3; ++i)
        if (Coche.existe(i)) Coche(i).Valeur(demande.coches.at(i));
    int code = CodeLanceEdition;
    QList<vb::Variant> args { vb::Variant(demande.sortie) };
    FROMQORIMPR(code, args);
    // The launch may already have unloaded the window, for example through piege after an error,
    // hence the test.
    if (Loaded()) forms::Unload(*this);
}

void FenetreCriteresEdition::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Each cleanup step has its own trap, so a failure in one does not keep the following ones, or
    // the final close, from running.
    try {
        editions::VideFiltre(m_param);
    } catch (const vb::Erreur&) {
    }
    try {
        core::LiberePeriodes(*this);
    } catch (const vb::Erreur&) {
    }
    try {
        DechargeFenetre();
    } catch (const vb::Erreur&) {
    }
    try {
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    // The pointer refers to a control of this window, so it is cleared before the close;
    // TypeEdition goes back to 0 so that an archive's value does not carry over to the next load.
    m_dernierControle = nullptr;
    TypeEdition = 0;
    core::FermeFenetre(*this);
}

} // namespace statements
