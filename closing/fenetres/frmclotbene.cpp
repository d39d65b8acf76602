/*
 * Runs the window that calculates the year's result: it proposes a journal, a date, a label and a
 * profit and a loss account, checks them as they are left, then starts the calculation. Construit
 * lays out the fields and Form_Load fills them. Leaving a field goes through valideChamp, where
 * the journal check keeps the roots that the account checks need. On "&Valider", the answer of
 * VerifieCalculResultat drives the rest: a monthly closing or a backup may have to run before the
 * calculation itself. Option 81 is held for as long as the window is loaded.
 */
#include "closing/fenetres/frmclotbene.h"

#include "closing/fenetres/commandes.h"
#include "company/reservations.h"
#include "core/divers.h"
#include "core/etat.h"
#include "company/fenetres/frmpreference.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/formulaires.h"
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
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/listes.h"

namespace closing {

namespace {

    constexpr int kAideBenefice = 6210;

} // namespace

// The handlers are bound to the control arrays before any element exists; Construit creates the
// elements later, and each handler receives the index of the one concerned.
FrmClotBene::FrmClotBene()
    : FenetreCloture(QStringLiteral("FrmClotBene"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
}

// Each row adds 420 to y, so six rows take it from 150 to 2670. The buttons then sit at 2790 and
// the final Height is 3810, which replaces the 3900 given to Move.
void FrmClotBene::Construit()
{
    Caption(TitreCalculResultat);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6900, 3900);
    const struct
    {
        int index;
        const char* libelle;
        int largeur;
    } champs[] = { { ChampJournal, "Journal :", 900 }, { ChampReference, "Référence:", 1200 }, { ChampDate, "Date:", 1100 },
        { ChampLibelle, "Libellé:", 3400 }, { ChampBenefice, "Compte Bénéfice:", 1300 }, { ChampPerte, "Compte Perte :", 1300 } };
    int y = 150;
    for (const auto& c : champs) {
        qorctl::StdLabel& t = Texte.cree(c.index);
        t.Caption(QString::fromUtf8(c.libelle));
        t.Move(120, y + 30, 1700, 300);
        Saisie.cree(c.index).Move(1900, y, c.largeur, 330);
        // Only these three fields get a name label, so info() must not be used with the other
        // indexes. It starts 420 after the field and stops at 6700: for the journal, x is 3220 and
        // the width 3480.
        if (c.index == ChampJournal || c.index == ChampBenefice || c.index == ChampPerte)
            info.cree(c.index).Move(1900 + c.largeur + 420, y + 30, 6700 - (1900 + c.largeur + 420), 300);
        y += 420;
    }
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    Saisie(ChampReference).Param(QStringLiteral("A8 Car=M"));
    Saisie(ChampDate).TypeChamp(2);
    Saisie(ChampDate).Format(QStringLiteral("JMA"));
    Saisie(ChampDate).Param(QStringLiteral("D JMA RCH "));
    Saisie(ChampLibelle).Param(QStringLiteral("A30"));
    for (int i : { ChampBenefice, ChampPerte })
        Saisie(i).Param(QStringLiteral("A9@CODE Car=M RCH"));
    const struct
    {
        int index;
        const char* legende;
        int x;
    } boutons[] = { { 8, "&Préférences", 120 }, { 1, "&Valider;F2", 3420 }, { 0, "&Quitter;Ech", 5100 } };
    // The indexes, not the positions, are what Bouton_Click switches on: 8 preferences, 1
    // validate, 0 quit.
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.x, y + 120, 1600, 420);
    }
    Height(y + 120 + 420 + 10 * 15 + 450);
}

void FrmClotBene::Form_Load()
{
    m_droits.emplace(company::controleDroits().SansControleDroits);
    HelpContextID(kAideBenefice);
    // Option 81 stays with this workstation while the window is open.
    m_option = session::VerifAccesPoste(OptionCalculResultat);
    // A refused option unloads the window from inside its own loading, which is why the opener
    // tests Loaded() before showing it.
    if (!m_option) {
        forms::Unload(*this);
        return;
    }
    // Sets the journal and the two accounts; the date and the label are filled just below, only at
    // loading, so a later call of InitPreferences leaves what the user typed there.
    InitPreferences();
    const ParametresResultat p = ResultatParDefaut();
    Saisie(ChampDate).Text(core::EstVide(p.date) ? QString() : vb::Format(p.date, QStringLiteral("dd/mm/yy")));
    Saisie(ChampLibelle).Text(p.libelle);
    core::RestaurePositionFiche(*this);
}

// Also called on return from the preferences window, where it replaces whatever was typed in the
// journal and account fields. Captions are set here too, because they do not follow the text by
// themselves.
void FrmClotBene::InitPreferences()
{
    const ParametresResultat p = ResultatParDefaut();
    Saisie(ChampJournal).Text(p.journal);
    Saisie(ChampBenefice).Text(p.compteBenefice);
    Saisie(ChampPerte).Text(p.comptePerte);
    info(ChampJournal).Caption(LibelleJournal(p.journal));
    info(ChampBenefice).Caption(LibelleCompte(p.compteBenefice));
    info(ChampPerte).Caption(LibelleCompte(p.comptePerte));
}

// Reads the screen afresh at each call. The date and the accounts get the same DateSiecle and
// nine-character CompleteZeros conversions as in valideChamp, so that the calculation works on the
// form that was checked.
ParametresResultat FrmClotBene::parametres()
{
    ParametresResultat p;
    p.journal = Saisie(ChampJournal).Text().trimmed().toUpper();
    p.reference = Saisie(ChampReference).Text().trimmed().toUpper();
    p.date = core::DateSiecle(Saisie(ChampDate).Text());
    p.libelle = Saisie(ChampLibelle).Text();
    p.compteBenefice = core::CompleteZeros(Saisie(ChampBenefice).Text().toUpper(), 9, false);
    p.comptePerte = core::CompleteZeros(Saisie(ChampPerte).Text().toUpper(), 9, false);
    return p;
}

void FrmClotBene::Saisie_GotFocus(int Index)
{
    // Fields without a hint send an empty text, which clears the hint left by the previous field.
    core::AfficheStatut(Index == ChampJournal ? QStringLiteral("F4 : Recherche journal ; F7 : Accès Fiche")
            : Index == ChampDate              ? QStringLiteral("F4 : Calendrier")
                                              : QString());
}

void FrmClotBene::Saisie_Recherche(int Index)
{
    if (Index == ChampJournal) {
        // The filter offers only type 'D' journals, the same type that valideChamp passes to
        // InitIdSaisi.
        lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), false, QStringLiteral(" Journaux.Type = 'D'"));
    } else if (Index == ChampDate) {
        session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
    } else if (Index == ChampBenefice || Index == ChampPerte) {
        // Both accounts use the same list, and FromQorListe is told only the list type; the target
        // field must therefore be noted before the list opens.
        m_compteListe = Index;
        // Keeps the accounts whose code starts with 12: 120 or 129 are offered, 110 is not.
        lists::ChoixDansVue(*this, QStringLiteral("LPC"), false, QStringLiteral(" PlanCp.Compte like '12*'"));
    }
}

void FrmClotBene::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Other buttons of the list are ignored; only a choice fills a field.
    if (indexBouton != session::ActionChoixListe) return;
    const vb::Variant id = liste.GetID();
    // With no row chosen the list stays open. The identifier is read before Ferme, while the list
    // still holds its selection.
    if (core::EstVide(id)) return;
    liste.Ferme();
    if (typeListe.compare(QStringLiteral("LJOURN"), Qt::CaseInsensitive) == 0) {
        Saisie(ChampJournal).Text(vb::CStr(id));
        info(ChampJournal).Caption(LibelleJournal(vb::CStr(id)));
    } else if (typeListe.compare(QStringLiteral("LPC"), Qt::CaseInsensitive) == 0) {
        Saisie(m_compteListe).Text(vb::CStr(id));
        info(m_compteListe).Caption(LibelleCompte(vb::CStr(id)));
    }
}

// Returns true when the field may be left. A refusal by InitIdSaisi just puts the focus back and
// returns false; the other refusals set a message, shown at the end with MsgErreurSaisie.
bool FrmClotBene::valideChamp(int Index)
{
    qorctl::StdSais& champ = Saisie(Index);
    const QString texte = champ.Text().trimmed().toUpper();
    QString message;
    switch (Index) {
    case ChampJournal: {
        if (texte.isEmpty()) {
            info(ChampJournal).Caption(QString());
            message = QStringLiteral("!#Vous devez renseigner le journal à mouvementer.");
            break;
        }
        server::ClsJournal j;
        QString code = texte;
        vb::Variant date = core::dossier().DateDebutN1;
        if (!j.InitIdSaisi(code, &date, QStringLiteral("D"))) {
            core::DonneFocus(champ);
            return false;
        }
        info(ChampJournal).Caption(j.vNom());
        // Kept for the account checks, which pass these roots to ClsCompte along with the journal
        // code. They change only when a journal is accepted here.
        m_racines = j.vRacines();
        return true;
    }
    // An empty text from ControleDateResultat means that the date is accepted.
    case ChampDate: message = ControleDateResultat(core::DateSiecle(champ.Text())); break;
    case ChampBenefice:
    case ChampPerte: {
        if (texte.isEmpty()) {
            info(Index).Caption(QString());
            message = QStringLiteral("!#Vous devez renseigner le compte de résultat à mouvementer.");
            break;
        }
        server::ClsCompte c;
        QString code = core::CompleteZeros(texte, 9, false);
        // The second argument tells the two accounts apart: -1 for the profit account, 1 for the
        // loss account.
        if (!c.InitIdSaisi(code, Index == ChampBenefice ? -1 : 1, Saisie(ChampJournal).Text().trimmed().toUpper(), m_racines)) {
            core::DonneFocus(champ);
            return false;
        }
        info(Index).Caption(c.vNom());
        return true;
    }
    // The reference and the label are accepted as typed, even empty.
    default: return true;
    }
    if (message.isEmpty()) return true;
    core::MsgErreurSaisie(champ, message);
    return false;
}

void FrmClotBene::Saisie_Sortie(int Index)
{
    // m_dernier moves only when champQuitte accepts the exit, so Bouton_Click can send the focus
    // back to the last accepted field.
    if (champQuitte(Saisie(Index), Bouton(0), [this, Index] { return valideChamp(Index); })) m_dernier = Index;
}

void FrmClotBene::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0: forms::Unload(*this); return;
        case 8: {
            core::DonneFocus(Saisie(m_dernier));
            // Lives until the end of this block, and so covers the whole wait on the preferences
            // window and the refresh after it.
            DroitsLeves leves;
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("CLOT"));
            core::AttendFenetre(preferences.hWnd());
            InitPreferences();
            return;
        }
        // Leaves this switch only, to reach the loop below.
        case 1: break;
        default: return;
        }
        // Each pass checks again with the current fields. A "break" in the inner switch leaves the
        // switch and not the loop: the check may ask for the monthly closing, then on the next
        // pass for the backup, then answer Execute. Every other way out is a return.
        for (;;) {
            switch (VerifieCalculResultat(parametres())) {
            case ModeCalcul::Abandon: forms::Unload(*this); return;
            case ModeCalcul::Execute:
                CalculeResultat(parametres());
                forms::Unload(*this);
                return;
            case ModeCalcul::ClotureMensuelle:
                // The right to option 80 is tested before opening the closing; without it the
                // window stays open with its fields intact.
                if (!session::OptionAutorisee(80)) {
                    core::MsgBoite(QStringLiteral("!#La procédure de calcul du résultat ne peut être effectuée.@Vous n'avez pas le "
                                                  "droit d'accéder@à l'option clôture mensuelle."),
                        Caption());
                    core::DonneFocus(Saisie(m_dernier));
                    return;
                }
                // Asks for the closing up to the last month of year N: an end date of 31/12/2023
                // gives "12/23". If OuvreEtAttend returns false, the calculation is dropped but
                // the window stays.
                if (!OuvreEtAttend(QStringLiteral("frmClotM"), { vb::Format(core::dossier().DateFinN, QStringLiteral("mm/yy")) })) return;
                break;
            case ModeCalcul::Sauvegarde:
                if (!session::OptionAutorisee(115)) {
                    core::MsgBoite(QStringLiteral("!#La procédure de calcul du résultat ne peut être effectuée.@Vous n'avez pas le "
                                                  "droit d'accéder@à l'option sauvegarde."),
                        Caption());
                    core::DonneFocus(Saisie(m_dernier));
                    return;
                }
                // Nothing is concluded here from the backup; the next VerifieCalculResultat
                // decides whether to go on.
                LanceSauvegarde();
                break;
            case ModeCalcul::Reste: core::DonneFocus(Saisie(m_dernier)); return;
            }
        }
    } catch (const vb::Erreur&) {
        // The window closes only if GereErreur returns true; otherwise the user keeps the entries
        // and can try again.
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmClotBene::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (KeyCode == forms::vbKeyF7) {
            // Cleared before the work, so that F7 is consumed whatever field is active, even when
            // it only beeps.
            KeyCode = 0;
            forms::Control* actif = forms::Screen::ActiveControl();
            if (actif == &Saisie(ChampJournal)) {
                const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
                if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
            } else if (actif == &Saisie(ChampBenefice) || actif == &Saisie(ChampPerte)) {
                // The cast is valid because actif has just been compared with these two StdSais
                // fields.
                auto& champ = static_cast<qorctl::StdSais&>(*actif);
                const QString code = session::OuvreFicheListe(QStringLiteral("LPC"), champ.Text().trimmed());
                // An empty code coming back from the record leaves the typed account unchanged.
                if (!code.isEmpty()) champ.Text(code);
            } else {
                core::ecran().Bip();
            }
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmClotBene::Form_Unload(int&)
{
    m_droits.reset();
    // Form_Unload also runs after a refused loading; the flag prevents releasing an option that
    // this window never obtained.
    if (m_option) session::LibereOption(OptionCalculResultat);
    m_option = false;
    fermeFenetre();
}

void enregistreFrmClotBene()
{
    session::EnregistreOuvreur(QStringLiteral("FrmClotBene"), [](const QVariantList&) {
        FrmClotBene& f = forms::Nouvelle<FrmClotBene>();
        // Loading comes first, on its own, so that Form_Load can refuse before anything is shown.
        forms::Load(f);
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace closing
