/*
 * Runs a dialog that collects the voucher data of a compensating entry and hands it back to its
 * caller. Demande creates the window, sets the side and kind of difference, loads it and waits for
 * it to close. Form_Load fills in the defaults, Saisie_Sortie checks journal, account and date as
 * they are left, and Bouton_Click checks them together before unloading. Form_Unload copies the
 * fields and the abandon flag into a shared answer, which Demande reads without touching the
 * window.
 */
#include "lettering/fenetres/frmlettragepiece.h"

#include "company/preferences.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisieerronee.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lettering/manuel.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "session/commandes.h"
#include "session/fenetres/fichesaisie.h"
#include "session/listes.h"

namespace lettering {

namespace {

    const QString kContexte = QStringLiteral("Piece (Let)");
    const QString kTitreValidation = QStringLiteral("Validation");
    // The list's request to start on the text typed.
    constexpr int kActionPositionne = -3;

} // namespace

frmLettragePiece::frmLettragePiece()
    : Form(QStringLiteral("frmLettragePiece"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
}

void frmLettragePiece::Construit()
{
    Caption(QStringLiteral("Ecriture"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 3300);
    // In the tab order: reference, journal, label, date, account.
    const int ordre[] = { ChampReference, ChampJournal, ChampLibelle, ChampDate, ChampCompte };
    // Indexed by field number, not by row. On the second row rang is 1 and i is ChampJournal, 0,
    // so the caption is libelles[0] and its top is 180 + 420 = 600.
    const char* libelles[] = { "Journal d'OD:", "Référence:", "Libellé écriture :", "Date écriture :", "Compte :" };
    for (int rang = 0; rang < 5; ++rang) {
        const int i = ordre[rang];
        qorctl::StdLabel& t = Texte.cree(i);
        t.Caption(QString::fromUtf8(libelles[i]));
        t.Move(120, 180 + rang * 420, 1700, 300);
        qorctl::StdSais& s = Saisie.cree(i);
        s.Move(1900, 150 + rang * 420, i == ChampLibelle ? 3300 : 1500, 330);
    }
    Saisie(ChampReference).Format(QStringLiteral("M;8"));
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    Saisie(ChampLibelle).Format(QStringLiteral("30"));
    Saisie(ChampDate).TypeChamp(2);
    Saisie(ChampDate).Format(QStringLiteral("JMA;R"));
    Saisie(ChampDate).Param(QStringLiteral("D JMA RCH "));
    Saisie(ChampCompte).TypeChamp(4); // an account: its format names its roots
    Saisie(ChampCompte).Param(QStringLiteral("RCH"));
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1080, 2340, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(2760, 2340, 1500, 420);
}

// The default account and its format depend on m_typeEcart and m_typeCompte, so both must be set
// before the window loads. With an empty format, neither is written and the account field stays as
// Construit left it.
void frmLettragePiece::Form_Load()
{
    try {
        m_abandon = false;
        const CompteEcart defaut = CompteParDefaut(m_typeEcart, m_typeCompte);
        if (!defaut.format.isEmpty()) {
            Saisie(ChampCompte).Format(defaut.format);
            Saisie(ChampCompte).Text(defaut.compte);
        }
        Saisie(ChampJournal).Text(JournalODDossier());
        // The year shows on two digits; litChamps and the date check both pass the text through
        // core::DateSiecle before using it.
        Saisie(ChampDate).Text(vb::Format(vb::Variant(vb::Now()), QStringLiteral("dd/mm/yy")));
        Saisie(ChampLibelle).Text(company::GetPref(QStringLiteral("L10")));
        Saisie(ChampReference).Text(QString());
        core::CentreFenetre(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kContexte + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

// Runs on each button click and again in Form_Unload, so the answer holds the fields as they stand
// when the window goes. Reference, journal and account lose their outer spaces; the label keeps
// them.
void frmLettragePiece::litChamps()
{
    m_ecart.reference = Saisie(ChampReference).Text().trimmed();
    m_ecart.journal = Saisie(ChampJournal).Text().trimmed();
    m_ecart.compte = Saisie(ChampCompte).Text().trimmed();
    m_ecart.libelle = Saisie(ChampLibelle).Text();
    m_ecart.date = core::DateSiecle(Saisie(ChampDate).Text());
}

void frmLettragePiece::Bouton_Click(int Index)
{
    try {
        litChamps();
        if (Index == 0) {
            m_abandon = true;
            forms::Unload(*this);
            return;
        }
        m_abandon = false;
        // An empty text means the three values passed. Any other text is shown and the window
        // stays open with its fields unchanged.
        const QString refus = ControleEcart(m_ecart.journal, m_ecart.compte, m_ecart.date);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, kTitreValidation);
            return;
        }
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kContexte + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmLettragePiece::Saisie_GotFocus(int Index)
{
    // FromQorListe writes the code picked in a list into this field, because the focus has gone to
    // the list by then.
    m_dernierChamp = Index;
    core::AfficheStatut(Index == ChampJournal || Index == ChampCompte ? QStringLiteral("F4 : Recherche ; F7 : Accès Fiche")
            : Index == ChampDate                                     ? QStringLiteral("F4 : Calendrier")
                                                                     : QString());
}

void frmLettragePiece::Saisie_Recherche(int Index)
{
    if (Index == ChampJournal) {
        lists::ChoixDansVue(
            *this, QStringLiteral("LJOURN"), true, QStringLiteral("Journaux.type Like 'D'"), true);
    } else if (Index == ChampDate) {
        session::PopupCalendrier(Name(), Saisie(ChampDate).Name(), ChampDate);
    } else if (Index == ChampCompte) {
        // The side is read from the account field's format: a 6 anywhere in it lists the accounts
        // beginning with 6; anything else, an empty format included, lists those beginning with 7.
        const bool charge = Saisie(ChampCompte).Format().contains(u'6');
        lists::ChoixDansVue(*this, QStringLiteral("LPC"), true,
            charge ? QStringLiteral("Plancp.Compte Like '6*'") : QStringLiteral("Plancp.Compte Like '7*'"),
            true);
        // The list starts on the account typed.
        lists::ChercherPremierListe(this, QStringLiteral("Compte"), Saisie(ChampCompte).Text().trimmed());
    } else {
        core::ecran().Bip();
    }
}

void frmLettragePiece::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const bool comptes = typeListe.trimmed().toUpper() == QLatin1String("LPC");
    if (indexBouton == session::ActionChoixListe) {
        const vb::Variant id = liste.GetID();
        // Without a selected line the list stays open and the field keeps its text.
        if (core::EstVide(id)) return;
        liste.Ferme();
        Saisie(m_dernierChamp).Text(vb::CStr(id));
    } else if (indexBouton == session::ActionCreerListe) {
        // A new account or journal on its record sheet; its code goes into the field.
        liste.Ferme();
        // Here the type of list picks the field, not the last focus. An empty code back from the
        // sheet leaves the field alone.
        const int champ = comptes ? ChampCompte : ChampJournal;
        const QString code
            = session::OuvreFicheListe(comptes ? QStringLiteral("LPC") : QStringLiteral("LJOURN"), QString());
        if (!code.isEmpty()) Saisie(champ).Text(code);
    } else if (indexBouton == kActionPositionne && comptes) {
        lists::ChercherPremierListe(this, QStringLiteral("Compte"), Saisie(ChampCompte).Text().trimmed());
    }
}

void frmLettragePiece::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // Leaving for the Quitter button skips the checks, so a wrong or empty field cannot hold
        // back a user who gives up.
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (core::RemetSaisieErronee(champ)) return;
        const QString valeur = champ.Text().trimmed();
        // A refusal keeps the focus on the field.
        const auto refuse = [&champ](const QString& message) {
            core::MsgBoite(message, kTitreValidation);
            core::DonneFocus(champ);
        };
        switch (Index) {
        case ChampJournal:
            if (valeur.isEmpty())
                refuse(QStringLiteral("!#Le journal est obligatoire."));
            else if (const QString refus = ControleJournalEcart(valeur); !refus.isEmpty())
                refuse(refus);
            return;
        case ChampCompte: {
            if (valeur.isEmpty()) {
                refuse(QStringLiteral("!#Le compte est obligatoire."));
                return;
            }
            if (valeur != m_compteReserve) {
                // The new account is reserved before the old one is released. On a refusal the
                // earlier reservation therefore still stands, and the field goes back to the value
                // it had on entry. Releasing first would leave neither account held.
                const QString refus = ReserveCompte(valeur);
                if (!refus.isEmpty()) {
                    core::MsgBoite(
                        refus, QStringLiteral("Accès Compte ") + valeur + QStringLiteral(" refusé"));
                    champ.Text(champ.ValeurGotFocus());
                    return;
                }
                LibereCompte(m_compteReserve);
                m_compteReserve = valeur;
            }
            // Runs even when the account has not changed, so a refused account is refused again at
            // each exit.
            if (const QString refus = ControleCompteEcart(valeur); !refus.isEmpty()) refuse(refus);
            return;
        }
        case ChampDate:
            // The date is checked against the journal typed at this moment. If the journal changes
            // later, the pair goes through ControleEcart on validation.
            if (const QString refus
                = ControleDateEcart(Saisie(ChampJournal).Text(), core::DateSiecle(valeur));
                !refus.isEmpty())
                refuse(refus);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kContexte + QStringLiteral(" (SL)"))) forms::Unload(*this);
    }
}

void frmLettragePiece::Form_KeyDown(int& KeyCode, int Shift)
{
    // F7: the record sheet of the account or the journal typed; the one shown there fills the field.
    if (KeyCode == forms::vbKeyF7 && Shift == 0) {
        forms::Control* actif = forms::Screen::ActiveControl();
        const int champ = actif == &Saisie(ChampCompte) ? ChampCompte
            : actif == &Saisie(ChampJournal)            ? ChampJournal
                                                        : -1;
        // A zeroed KeyCode cancels the key, whether or not a field answers to it.
        KeyCode = 0;
        if (champ < 0) {
            core::ecran().Bip();
            return;
        }
        const QString code = session::OuvreFicheSaisie(
            champ == ChampCompte ? QStringLiteral("LPC") : QStringLiteral("LJOURN"), Saisie(champ));
        if (!code.isEmpty()) Saisie(champ).Text(code);
        return;
    }
    core::GereTouches(*this, KeyCode, Shift);
}

void frmLettragePiece::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmLettragePiece::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Bouton_Click unloads by code and must pass here; without this test, its own unload would be
    // cancelled and the click run again.
    if (UnloadMode == forms::vbFormCode) return;
    // A close from outside is Escape: "&Quitter;Ech".
    Cancel = 1;
    Bouton_Click(0);
}

void frmLettragePiece::Form_Unload(int&)
{
    litChamps();
    // m_reponse is set by Demande alone; a window opened otherwise has no answer to fill.
    if (m_reponse) {
        m_reponse->abandon = m_abandon;
        m_reponse->ecart = m_ecart;
    }
    // Each way out ends here, validated or abandoned, so the reservation does not outlive the
    // window.
    LibereCompte(m_compteReserve);
    m_compteReserve.clear();
    core::FermeFenetre(*this);
}

std::optional<Ecart> frmLettragePiece::Demande(forms::Form* appelant, int typeCompte, int typeEcart, const QString& legende)
{
    // The window and this function share the answer, so it outlives the window. Its abandon flag
    // starts true: a window that closes without filling it counts as given up.
    const auto reponse = std::make_shared<Reponse>();
    frmLettragePiece& f = forms::Nouvelle<frmLettragePiece>();
    f.m_reponse = reponse;
    f.prTypeCompte(typeCompte);
    f.prTypeEcart(typeEcart);
    forms::Load(f);
    // Set after loading, because Construit gives the window its own caption.
    f.Caption(legende);
    core::OuvreFenetre(appelant, f);
    core::AttendFermetureForm(QStringLiteral("frmLettragePiece"));
    if (reponse->abandon) return std::nullopt;
    return reponse->ecart;
}

} // namespace lettering
