/*
 * Moves a finished accounting year into the next from a single dialog. Loading proposes the twelve
 * months after the end of year N and the journal held in the preferences. Validation repeats the
 * pre-closing checks, with a side step in between when they ask for one, until they pass or the
 * user gives up, and then runs the carry-forward. The last check result stays in the window and
 * supplies the dates of the run, so the checks must come first. The shared base's SansTransaction
 * flag is changed while the window is loaded and put back when it unloads.
 */
#include "closing/fenetres/frmclotexe.h"

#include "closing/fenetres/commandes.h"
#include "closing/resultat.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lists/fenetres/ouverture.h"
#include "platform/dao/dao.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/listes.h"

namespace closing {

namespace {

} // namespace

FrmClotExe::FrmClotExe()
    : FenetreCloture(QStringLiteral("FrmClotExe"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
}

void FrmClotExe::Construit()
{
    Caption(QStringLiteral("Report à nouveau"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 3300);
    qorctl::StdLabel& options = Texte.cree(10);
    options.Caption(QStringLiteral("Options de clôture"));
    options.Move(120, 60, 3000, 300);
    // A label takes the index of its field, so Texte(n) describes Saisie(n). The two headings use
    // 10 and 11 to stay clear of the field indexes 0, 1, 5 and 6.
    const struct
    {
        int index;
        const char* libelle;
        int y, largeur;
    } champs[] = { { ChampDebut, "Date début nouvel exercice:", 420, 1000 }, { ChampFin, "Date fin nouvel exercice:", 840, 1000 },
        { ChampJournal, "Journal :", 1560, 900 }, { ChampReference, "Référence:", 1980, 1200 } };
    for (const auto& c : champs) {
        qorctl::StdLabel& t = Texte.cree(c.index);
        t.Caption(QString::fromUtf8(c.libelle));
        t.Move(120, c.y + 30, 2500, 300);
        Saisie.cree(c.index).Move(2700, c.y, c.largeur, 330);
    }
    qorctl::StdLabel& ecriture = Texte.cree(11);
    ecriture.Caption(QStringLiteral("Ecriture de report"));
    ecriture.Move(120, 1230, 3000, 300);
    info.cree(ChampJournal).Move(4020, 1590, 2200, 300);
    for (int i : { ChampDebut, ChampFin }) {
        Saisie(i).Param(QStringLiteral("D MA RCH "));
        Saisie(i).Format(QStringLiteral("MA"));
    }
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    Saisie(ChampReference).Param(QStringLiteral("A8 Car=M"));
    qorctl::StdCoche& simulation = Coche.cree(CocheSimulation);
    simulation.Caption(QStringLiteral("Simulation de clôture  :"));
    simulation.Move(120, 1260, 2500, 300);
    const struct
    {
        int index;
        const char* legende;
        int x;
    } boutons[] = { { 8, "&Préférences", 120 }, { 1, "&Valider;F2", 2600 }, { 0, "&Quitter;Ech", 4400 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.x, 2500, 1600, 420);
    }
    // Replaces the 3300 given to Move above: 2500 + 420 + 150 + 450 = 3520, which leaves room
    // under the buttons, whose lower edge is at 2920.
    Height(2500 + 420 + 150 + 450);
}

void FrmClotExe::Form_Load()
{
    core::EtatBase& b = core::base();
    // The former value must be read before it is overwritten: Form_Unload puts m_transaction back,
    // and the flag belongs to the shared base, not to this window.
    m_transaction = b.SansTransaction;
    b.SansTransaction = true;
    HelpContextID(6220);
    InitPreferences();
    const vb::Variant finN = core::dossier().DateFinN;
    // The new year starts the day after year N ends: 31/12/2023 gives 01/01/2024. With no end date
    // m_debut stays empty and both date fields are proposed blank.
    m_debut = core::EstVide(finN) ? vb::Variant() : vb::Variant(vb::DateVB(vb::CDate(finN).serie + 1));
    Saisie(ChampDebut).Text(core::MmAa(m_debut));
    // Twelve months after the end of N, shown as month and year. From 28/02/2023 this gives
    // 28/02/2024, which is not the month's last day, but the field keeps just the month.
    Saisie(ChampFin).Text(core::EstVide(finN)
            ? QString()
            : core::MmAa(core::DateSiecle(vb::Variant(vb::DateAdd(QStringLiteral("m"), 12, finN)))));
    // A closing from this window is never a simulation.
    Coche(CocheSimulation).Visible(false);
    Coche(CocheSimulation).Enabled(false);
    Coche(CocheSimulation).Value(0);
    core::RestaurePositionFiche(*this);
}

// Runs on loading and again after the preferences window, so a journal typed by hand in the
// meantime is replaced by the preferred one.
void FrmClotExe::InitPreferences()
{
    const QString journal = company::GetPref(QStringLiteral("CLOTBJOU"));
    Saisie(ChampJournal).Text(journal);
    info(ChampJournal).Caption(LibelleJournal(journal));
}

void FrmClotExe::Saisie_GotFocus(int Index)
{
    core::AfficheStatut(Index == ChampJournal ? QStringLiteral("F4 : Recherche journal ; F7 : Accès Fiche")
            : Index == ChampDebut || Index == ChampFin ? QStringLiteral("F4 : Calendrier")
                                                       : QString());
}

void FrmClotExe::Saisie_Recherche(int Index)
{
    if (Index == ChampJournal) {
        // Held until the end of this branch, hence for as long as the list is being opened. The
        // chosen journal comes back through FromQorListe.
        DroitsLeves leves;
        lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), false, QStringLiteral(" Journaux.Type = 'D'"));
    } else if (Index == ChampDebut || Index == ChampFin) {
        session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
    }
}

void FrmClotExe::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Other actions and other lists are ignored. An empty choice below leaves the list open, and
    // the identifier is read before the list is closed.
    if (indexBouton != session::ActionChoixListe || typeListe.compare(QStringLiteral("LJOURN"), Qt::CaseInsensitive) != 0) return;
    const vb::Variant id = liste.GetID();
    if (core::EstVide(id)) return;
    liste.Ferme();
    Saisie(ChampJournal).Text(vb::CStr(id));
    info(ChampJournal).Caption(LibelleJournal(vb::CStr(id)));
}

// The fields hold a month and a year, so "12/24" becomes "01/12/24". The end field also yields the
// first day of its month, not the last.
vb::Variant FrmClotExe::premierJour(int Index)
{
    return core::DateSiecle(QString(QStringLiteral("01/") + Saisie(Index).Text().trimmed()));
}

// The journal check shows its own message and fills in the label. The end month is compared with
// m_debut, worked out on loading. The start and reference fields have no rule here and are
// accepted.
bool FrmClotExe::valideChamp(int Index)
{
    qorctl::StdSais& champ = Saisie(Index);
    QString message;
    if (Index == ChampJournal) {
        return ValideJournalReport(champ, info(ChampJournal));
    } else if (Index == ChampFin) {
        message = ControleFinExercice(m_debut, champ.Text());
    }
    if (message.isEmpty()) return true;
    core::MsgErreurSaisie(champ, message);
    return false;
}

void FrmClotExe::Saisie_Sortie(int Index)
{
    // m_dernier moves on only when champQuitte accepts the exit. It is the field that gets the
    // focus back after the preferences or after checks that end without a usable result.
    if (champQuitte(Saisie(Index), Bouton(0), [this, Index] { return valideChamp(Index); })) m_dernier = Index;
}

int FrmClotExe::VerifAvantCloture(const QString& journal, bool simulation, const vb::Variant& debut, const vb::Variant& fin)
{
    // The whole result is kept, not just the code returned: ReportAnouveau takes its dates from it
    // and journalAPurger its journal. Each call replaces the one before.
    m_verification = closing::VerifAvantCloture(journal, simulation, debut, fin, &m_progression);
    return m_verification.resultat;
}

ResultatReport FrmClotExe::ReportAnouveau(const QString& journal, bool simulation, const vb::Variant& debut,
    const vb::Variant& fin, const QString& reference, std::optional<int> euro)
{
    ParametresReport p;
    p.journal = journal;
    p.simulation = simulation;
    // Dates settled by the checks win over those passed in, which serve only when the checks left
    // them empty.
    p.debut = core::EstVide(m_verification.debut) ? debut : m_verification.debut;
    p.fin = core::EstVide(m_verification.fin) ? fin : m_verification.fin;
    // Callers other than the field can pass any text, so it is brought to the field's form here: "
    // report2024 " becomes "REPORT20".
    p.reference = reference.trimmed().toUpper().left(8);
    p.euro = euro;
    return closing::ReportAnouveau(p, &m_progression);
}

void FrmClotExe::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0: forms::Unload(*this); return;
        case 8: {
            core::DonneFocus(Saisie(m_dernier));
            DroitsLeves leves;
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("CLOT"));
            // The preferences must be finished with before InitPreferences reads them again,
            // otherwise the old journal would be shown.
            core::AttendFenetre(preferences.hWnd());
            InitPreferences();
            return;
        }
        case 1: break;
        default: return;
        }
        if (!valideChamp(ChampFin)) return;
        const QString journal = Saisie(ChampJournal).Text().trimmed().toUpper();
        const bool simulation = Coche(CocheSimulation).Value() != 0;
        const vb::Variant debut = premierJour(ChampDebut);
        const vb::Variant fin = premierJour(ChampFin);
        // The "break" of a case leaves the switch, not the loop: once a side step is done, the
        // checks start over from the beginning, because that step may have changed what they look
        // at. A refused side step returns and leaves the window open. Journal and dates are read
        // once before the loop, the reference only when the run starts.
        for (;;) {
            switch (VerifAvantCloture(journal, simulation, debut, fin)) {
            case VerifAbandon: forms::Unload(*this); return;
            case VerifOk:
                ReportAnouveau(journal, simulation, debut, fin, Saisie(ChampReference).Text());
                m_progression.cache();
                forms::Unload(*this);
                return;
            case VerifResultat:
                if (!CalculResultatAutorise(Caption())) return;
                break;
            case VerifSauvegarde:
                if (!SauvegardeAutorisee(Caption())) return;
                break;
            case VerifSimulation:
                // The journal passed is the one recorded by the checks just made, so it has to be
                // read after VerifAvantCloture.
                if (!session::OuvreFenetreParNom(QStringLiteral("FrmSimubrou"), { 1, 0, journalAPurger() })) return;
                break;
            default: core::DonneFocus(Saisie(m_dernier)); return;
            }
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmClotExe::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (KeyCode == forms::vbKeyF7) {
            KeyCode = 0;
            // F7 opens the record of the journal only. From another control it beeps, and the key
            // is consumed in both cases.
            if (forms::Screen::ActiveControl() == &Saisie(ChampJournal)) {
                const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
                if (!code.isEmpty()) {
                    Saisie(ChampJournal).Text(code);
                    info(ChampJournal).Caption(LibelleJournal(code));
                }
            } else {
                core::ecran().Bip();
            }
            return;
        }
        // Shift is a bit mask, so the combination is recognised even if another modifier is held
        // along with Ctrl.
        if (KeyCode == forms::vbKeyF12 && (Shift & forms::vbCtrlMask)) {
            KeyCode = 0;
            AjouteProprieteNull();
            return;
        }
        // The reference is the last field to fill in, so Enter there validates the window instead
        // of reaching the general key handling.
        if (KeyCode == forms::vbKeyReturn && forms::Screen::ActiveControl() == &Saisie(ChampReference)) {
            KeyCode = 0;
            Bouton_Click(1);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmClotExe::Form_Unload(int&)
{
    core::base().SansTransaction = m_transaction;
    fermeFenetre();
}

void enregistreFrmClotExe()
{
    session::EnregistreOuvreur(QStringLiteral("FrmClotExe"), [](const QVariantList&) {
        FrmClotExe& f = forms::Nouvelle<FrmClotExe>();
        forms::Load(f);
        // Loading can end with the window already unloaded, for instance after an error, and then
        // there is nothing to show.
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace closing
