/*
 * Runs the dialog that picks one journal and a date range and passes them, with the purge options,
 * to LanceSimubrou. The opener at the end sets TypeOpe and TypeProv before loading the window,
 * because Form_Load shapes the controls, caption and height from them. PrepareAssistant must come
 * after the load, since it replaces values Form_Load puts in the fields. A journal code is looked
 * up in LJOURN when its field is left and again on validation, so a code set by the program is
 * checked too before the launch.
 */
#include "deferred/fenetres/frmsimubrou.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace deferred {

namespace {

    // Status bar help for Coche 2 to 6, in that order: entry 0 belongs to Coche 2 and entry 4 to
    // Coche 6. A box added or moved in Construit needs its text moved here as well.
    const char* const kAidesCoches[] = {
        "Cocher cette case pour autoriser la suppression des écritures lettrées",
        "Cocher cette case pour autoriser la suppression des écritures pointées",
        "Cocher cette case pour autoriser la suppression des écritures mouvementant l'échéancier",
        "Cocher cette case pour autoriser la suppression des écritures mouvementant l'analytique",
        ("Cocher cette case pour confirmer toute opération de délettrage, de dépointage, ou de suppression d'échéancier ou "
         "d'analytique"),
    };

} // namespace

FrmSimubrou::FrmSimubrou()
    : DialogueDiffere(QStringLiteral("FrmSimubrou"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    // The index is clamped to 2..6 before 2 is taken off, so the table is never read outside its
    // five entries.
    Coche.lie(&forms::Control::GotFocus,
        [](int Index) { core::AfficheStatut(QString::fromUtf8(kAidesCoches[qBound(2, Index, 6) - 2])); });
    // Return on the last option validates, as button 1 does. KeyCode is zeroed first so that the
    // key is spent before the operation starts.
    Coche.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (Index == 6 && KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            Bouton_Click(1);
        }
    });
}

void FrmSimubrou::Construit()
{
    Caption(QStringLiteral("Simulation/Brouillard"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6000, 4800);
    SSPanel2.Move(120, 120, 5640, 1440);
    StdLabel2.Caption(QStringLiteral("Critères principaux"));
    StdLabel2.Move(240, 60, 2400, 240);
    qorctl::StdLabel& tj = Texte.cree(0);
    tj.Caption(QStringLiteral("Journal :"));
    tj.Move(240, 420, 1080, 300);
    qorctl::StdSais& journal = Saisie.cree(ChampJournal);
    journal.Param(QStringLiteral("A5@CODE Car=M RCH"));
    journal.Move(1380, 390, 900, 330);
    forms::Label& nom = Info.cree(0);
    nom.Move(2400, 420, 3240, 300);
    qorctl::StdLabel& du = Texte1.cree(0);
    du.Caption(QStringLiteral("Date du :"));
    du.Move(240, 900, 1080, 300);
    qorctl::StdLabel& au = Texte1.cree(1);
    au.Caption(QStringLiteral("au"));
    au.Move(2460, 900, 300, 300);
    for (int i : { ChampDu, ChampAu }) {
        qorctl::StdSais& d = Saisie.cree(i);
        d.TypeChamp(2);
        d.Format(QStringLiteral("JMA;R"));
        d.Param(QStringLiteral("D JMA RCH "));
        d.Move(i == ChampDu ? 1380 : 2820, 870, 1020, 330);
    }
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.Move(3960, 870, 1680, 330);
    SSPanel1.Move(120, 1680, 5640, 1920);
    StdLabel1.Caption(QStringLiteral("Purge avec dépointage"));
    StdLabel1.Move(240, 1620, 2400, 240);
    const char* libelles[] = { "Délettrage:", "Dépointage Bancaire:", "Suppr. échéancier:", "Suppr. analytique:",
        "Confirmer dépointage :" };
    // The label of Coche n is Texte n + 3, an offset Form_Load relies on. Rows are 320 apart from
    // 1980, which puts Coche 4 at 2620 and Coche 6 at 3260.
    for (int i = 0; i < 5; ++i) {
        qorctl::StdLabel& t = Texte.cree(5 + i);
        t.Caption(QString::fromUtf8(libelles[i]));
        t.Move(240, 1980 + i * 320, 2400, 300);
        qorctl::StdCoche& c = Coche.cree(2 + i);
        c.Move(2760, 1980 + i * 320, 300, 300);
    }
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2700, 3720, 1440, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4320, 3720, 1440, 420);
}

// Built afresh on each call, so it follows TypeOpe and TypeProv as they stand at that moment.
FaceSimubrou FrmSimubrou::face() const
{
    FaceSimubrou f;
    f.typeOpe = TypeOpe;
    f.typeProv = TypeProv;
    return f;
}

// The journal field's format is the only mark of the assistant's mode; no separate flag exists.
// Giving that field another format would bring back the ordinary checks and F7, and lift the N+1
// limits.
bool FrmSimubrou::assistant() const
{
    return Saisie(ChampJournal).Format() == QLatin1String("5;M");
}

// Replaces the period of both fiscal years set by Form_Load with that of N+1 alone, then locks
// both dates. The name comes from LJOURN here because no leaving of the field has filled it yet.
void FrmSimubrou::PrepareAssistant(const QString& journal)
{
    Saisie(ChampJournal).Format(QStringLiteral("5;M"));
    Saisie(ChampJournal).Text(journal);
    Saisie(ChampPeriode).Text(QStringLiteral("Exercice N+1"));
    Saisie(ChampDu).Text(core::JjMmAa(core::dossier().DateDebutN1));
    Saisie(ChampAu).Text(core::JjMmAa(core::dossier().DateFinN1));
    Saisie(ChampDu).Enabled(false);
    Saisie(ChampAu).Enabled(false);
    Info(0).Caption(session::LibelleListe(QStringLiteral("LJOURN"), journal));
}

void FrmSimubrou::Form_Load()
{
    const bool purge = face().purge();
    SSPanel1.Visible(purge);
    StdLabel1.Visible(purge);
    for (int i = 2; i <= 6; ++i) {
        Coche(i).Enabled(purge);
        Coche(i).Visible(purge);
        Texte(3 + i).Visible(purge);
    }
    // Without the financial module, no schedule to delete: the analytic option takes its place.
    if (core::programme().SansFinancier) {
        Coche(4).Visible(false);
        Texte(7).Visible(false);
        Coche(5).Top(Coche(4).Top());
        Texte(8).Top(Texte(7).Top());
        Coche(6).Top(Coche(6).Top() - 320);
        Texte(9).Top(Texte(9).Top() - 320);
    }
    // The buttons sit 120 under the last visible panel. With Construit's sizes, a purge gives 1680
    // + 1920 = 3600 and buttons at 3720; otherwise 120 + 1440 = 1560 and buttons at 1680. The
    // window height then follows from the buttons, so this order matters.
    const int bas = purge ? SSPanel1.Top() + SSPanel1.Height() : SSPanel2.Top() + SSPanel2.Height();
    for (int i : { 0, 1 })
        Bouton(i).Top(bas + 120);
    Height(Bouton(0).Top() + Bouton(0).Height() + 600);
    Caption(face().legende());
    HelpContextID(face().aide());
    Saisie(ChampPeriode).Text(QStringLiteral("Exercices N et N+1"));
    Saisie(ChampDu).Text(core::JjMmAa(core::dossier().DateDebutExercices));
    Saisie(ChampAu).Text(core::JjMmAa(core::dossier().DateFinExercices));
    EnregistreDates(Saisie(ChampDu), Saisie(ChampAu), Saisie(ChampPeriode));
    // Centred, unless this face has a place of its own.
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this, clePlace());
}

// Each face keeps its own place on the screen.
QString FrmSimubrou::clePlace() const
{
    return Name() + QString::number(TypeOpe) + QString::number(TypeProv);
}

void FrmSimubrou::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampJournal ? QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche")
            : Index == ChampDu || Index == ChampAu ? QStringLiteral("F4 : Calendrier, périodes prédéfinies")
                                                   : QString());
}

void FrmSimubrou::Saisie_Recherche(int Index)
{
    if (Index == ChampJournal) lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true);
    else if (Index == ChampDu || Index == ChampAu)
        core::BasculePeriode(*this);
    else core::ecran().Bip();
}

// Receives the row picked in the list opened by Saisie_Recherche or Saisie_Sortie. The identifier
// is read before the list is closed; a null or empty one closes the list and leaves the field as
// it was.
void FrmSimubrou::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    if (typeListe.toUpper() != QLatin1String("LJOURN") || indexBouton != session::ActionChoixListe) return;
    const vb::Variant id = liste.GetID();
    liste.Ferme();
    if (id.isNull() || id.isEmpty()) return;
    Saisie(ChampJournal).Text(vb::CStr(id));
    Info(0).Caption(session::LibelleListe(QStringLiteral("LJOURN"), vb::CStr(id)));
}

bool FrmSimubrou::controleSelection(bool message)
{
    const QString code = Saisie(ChampJournal).Text().trimmed();
    if (code.isEmpty()) {
        if (message) core::MsgBoite(QStringLiteral("!#vous devez saisir un journal."), Caption());
        core::DonneFocus(Saisie(ChampJournal));
        return false;
    }
    const QString nom = session::LibelleListe(QStringLiteral("LJOURN"), code);
    if (nom.isEmpty()) {
        if (message) core::MsgBoite(QStringLiteral("!#Le journal ") + code + QStringLiteral(" n'existe pas."), Caption());
        core::DonneFocus(Saisie(ChampJournal));
        return false;
    }
    // Refreshes the name shown, since F7 can change the code without touching the label.
    Info(0).Caption(nom);
    if (assistant()) {
        // Bounds and typed dates all go through DateSiecle, so they compare as numbers of the same
        // kind. Both ends are included: the first and last days of N+1 pass. The empty test comes
        // before CDbl, so an empty date is refused without being converted.
        const double debut = vb::CDbl(core::DateSiecle(core::dossier().DateDebutN1));
        const double fin = vb::CDbl(core::DateSiecle(core::dossier().DateFinN1));
        for (int i : { ChampDu, ChampAu }) {
            const vb::Variant d = core::DateSiecle(Saisie(i).Text());
            if (core::EstVide(d) || vb::CDbl(d) < debut || vb::CDbl(d) > fin) {
                core::MsgBoite(QStringLiteral("!#Les dates de sélection doivent-être@ comprises dans l'intervalle de l'exercice N+1."),
                    QStringLiteral("Erreur sélection"));
                return false;
            }
        }
    }
    return true;
}

void FrmSimubrou::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // Moving to the quit button skips the checks; otherwise an empty or unknown journal would
        // hold the user in the field.
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (saisieRefusee(champ)) return;
        if (Index == ChampJournal && !assistant()) {
            if (champ.Text().trimmed().isEmpty()) {
                Info(0).Caption(QString());
                core::MsgBoite(QStringLiteral("!#vous devez saisir un journal."), Caption());
                champ.GardeFocus();
                core::DonneFocus(champ);
                return;
            }
            const QString nom = session::LibelleListe(QStringLiteral("LJOURN"), champ.Text().trimmed());
            if (nom.isEmpty()) {
                // An unknown code is replaced by the value the field had on entry, and the focus
                // is kept there before the list opens to offer a choice.
                champ.Text(champ.ValeurGotFocus());
                champ.GardeFocus();
                core::DonneFocus(champ);
                lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true);
                return;
            }
            Info(0).Caption(nom);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void FrmSimubrou::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            forms::Unload(*this);
            return;
        }
        // Nothing is launched until the selection passes; every index other than 0 ends up here.
        if (!controleSelection(true)) return;
        SelectionPieces s;
        s.journal = Saisie(ChampJournal).Text().trimmed();
        s.du = core::DateSiecle(Saisie(ChampDu).Text());
        s.au = core::DateSiecle(Saisie(ChampAu).Text());
        OptionsPurge o;
        o.lettrees = Coche(2).Valeur() == 1;
        o.pointees = Coche(3).Valeur() == 1;
        // The box is hidden without the financial module, so its value counts only while it is
        // visible.
        o.echeancier = Coche(4).Visible() && Coche(4).Valeur() == 1;
        o.analytique = Coche(5).Valeur() == 1;
        o.confirmer = Coche(6).Valeur() == 1;
        forms::Screen::MousePointer(forms::vbHourglass);
        LanceSimubrou(face(), s, o);
        forms::Screen::MousePointer(forms::vbDefault);
    } catch (const vb::Erreur&) {
        // The pointer is restored here too, since an exception skips the line after the launch.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// Returns true for F7 wherever the focus is, so the key counts as handled even when it only beeps,
// as it does outside the journal field or in the assistant's mode. An empty code returned by the
// card leaves the field unchanged.
bool FrmSimubrou::toucheFenetre(int& KeyCode, int)
{
    if (KeyCode != forms::vbKeyF7) return false;
    if (forms::Screen::ActiveControl() == &Saisie(ChampJournal) && !assistant()) {
        const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
        if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
    } else {
        core::ecran().Bip();
    }
    return true;
}

void FrmSimubrou::Form_Unload(int&)
{
    // Must precede the reset of TypeOpe below: the key contains it, and the place would otherwise
    // be kept under another face's name.
    core::MemorisePositionFiche(*this, clePlace());
    core::LiberePeriodes(*this);
    TypeOpe = 0;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmSimubrou()
{
    session::EnregistreOuvreur(QStringLiteral("FrmSimubrou"), [](const QVariantList& arguments) {
        FrmSimubrou& f = forms::Nouvelle<FrmSimubrou>();
        // Missing arguments default to 1 and 1, the purge of draft vouchers. Both are set before
        // Load, as Form_Load reads them. Without a journal in third place, the opener returns
        // without waiting for the window to close.
        f.TypeOpe = arguments.value(0, 1).toInt();
        f.TypeProv = arguments.value(1, 1).toInt();
        forms::Load(f);
        // The year-end assistant names its journal (third value) and waits for the window.
        const QString journal = arguments.value(2).toString();
        if (!journal.isEmpty()) f.PrepareAssistant(journal);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
        if (!journal.isEmpty()) core::AttendFermetureForm(QStringLiteral("FrmSimubrou"));
    });
}

} // namespace deferred
