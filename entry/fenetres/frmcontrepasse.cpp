/*
 * Runs the dialog that reverses a voucher. Affiche reads the voucher, reserves it and opens the
 * form; the journal and date are checked as their fields are left and again at validation, where
 * ContrePassePiece does the work and its result goes to m_nouvelle. The reservation is tracked by
 * m_piece and m_reservee together and released in Form_Unload, which is why quitting, validating
 * and a close from outside all end in an Unload. m_entete must be set before the form loads, as
 * Form_Load fills the fields from it.
 */
#include "entry/fenetres/frmcontrepasse.h"

#include "company/preferences.h"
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
#include "entry/contrepassation.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/jetsql/quote.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

#include <QTimer>

namespace entry {

namespace {

    constexpr int kAide = 56;
    // Heads the error titles; each handler adds its own suffix, such as (SLF) in Saisie_Sortie,
    // which tells where the error was caught.
    const QString kTitre = QStringLiteral("Contrepassation");

} // namespace

FrmContrePasse::FrmContrePasse()
    : Form(QStringLiteral("FrmContrepasse"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
}

void FrmContrePasse::Construit()
{
    Caption(QStringLiteral("Contrepassation pièce"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2550);
    const char* libelles[] = { "Journal :", "Date:", "Contrepassation:" };
    // Label i and field i share a row, so the order of the captions must match the Champ
    // constants. Rows are 420 apart: the third field's top is 150 + 2 * 420 = 990.
    for (int i = 0; i < 3; ++i) {
        qorctl::StdLabel& t = Texte.cree(i);
        t.Caption(QString::fromUtf8(libelles[i]));
        t.Move(120, 180 + i * 420, 1500, 300);
        qorctl::StdSais& s = Saisie.cree(i);
        s.Move(1680, 150 + i * 420, i == ChampGenre ? 1800 : 1200, 330);
    }
    Saisie(ChampJournal).TypeChamp(0);
    Saisie(ChampJournal).Param(QStringLiteral("A5@CODE Car=M RCH"));
    Saisie(ChampDate).TypeChamp(2);
    Saisie(ChampDate).Format(QStringLiteral("JMA;R"));
    Saisie(ChampDate).Param(QStringLiteral("D JMA RCH "));
    Saisie(ChampGenre).TypeChamp(3);
    Saisie(ChampGenre).Format(QStringLiteral("&Sens opposé;&Négative;#F"));
    forms::Label& info = Info.cree(0);
    info.Move(3000, 180, 2250, 300);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1080, 1560, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(2760, 1560, 1500, 420);
}

// Answers false when the voucher cannot be reversed, when the right is missing, when the
// reservation is refused or when an error occurs. Both refusals unload the form.
bool FrmContrePasse::Affiche(forms::Form* appelant, long piece)
{
    try {
        EntetePiece e;
        if (!LitPieceAContrePasser(piece, e) || !DroitContrePassation()) {
            forms::Unload(*this);
            return false;
        }
        // An empty answer means the voucher is now reserved; otherwise the text is the reason
        // shown to the user.
        const QString bloque = ReserveContrePassation(piece);
        if (!bloque.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#") + bloque, QStringLiteral("Accès impossible"));
            forms::Unload(*this);
            return false;
        }
        // When the form already holds another voucher, that one is released only once the new one
        // is reserved. For the same voucher nothing is released, since that would drop the
        // reservation just taken.
        if (m_reservee && m_piece != piece) LibereContrePassation(m_piece);
        m_piece = piece;
        m_reservee = true;
        m_entete = e;
        forms::Load(*this);
        core::OuvreFenetre(appelant, *this);
        core::AttendFermetureForm(QStringLiteral("FrmContrepasse"));
        return true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (FL)"))) forms::Unload(*this);
        return false;
    }
}

void FrmContrePasse::Form_Load()
{
    // The kind can be changed only when preference E90 is "O"; otherwise the field keeps the
    // opposite-sense value set below.
    Saisie(ChampGenre).Enabled(company::GetPref(QStringLiteral("E90")).trimmed().toUpper() == QLatin1String("O"));
    HelpContextID(kAide);
    Saisie(ChampJournal).Text(core::EstVide(m_entete.Journal) ? QString() : vb::CStr(m_entete.Journal));
    Saisie(ChampDate).Text(core::JjMmAa(m_entete.Date));
    Saisie(ChampGenre).Text(ContrePassationSensOppose);
    Caption(QStringLiteral("Contrepasser pièce N°") + QString::number(m_piece));
    afficheJournal();
    core::RestaurePositionFiche(*this);
}

void FrmContrePasse::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

// The status text of a field is this window's only.
void FrmContrePasse::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmContrePasse::afficheJournal()
{
    const QString code = Saisie(ChampJournal).Text().trimmed();
    // An empty code clears the label without a lookup.
    Info(0).Caption(code.isEmpty() ? QString() : session::LibelleListe(QStringLiteral("LJOURN"), code));
}

void FrmContrePasse::Saisie_GotFocus(int Index)
{
    // The kind field has no hint, so entering it clears the one left by the previous field.
    core::AfficheStatut(Index == ChampJournal ? QStringLiteral("F4 : Recherche journal ; F7 : Accès Fiche")
            : Index == ChampDate              ? QStringLiteral("F4 : Calendrier")
                                              : QString());
}

void FrmContrePasse::Saisie_Recherche(int Index)
{
    if (Index == ChampJournal) lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true);
    else if (Index == ChampDate) session::PopupCalendrier(Name(), Saisie(ChampDate).Name(), ChampDate);
    else core::ecran().Bip();
}

void FrmContrePasse::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // Answers from another list, or from a button other than the choice, are ignored.
    if (typeListe.toUpper() != QLatin1String("LJOURN") || indexBouton != session::ActionChoixListe) return;
    const vb::Variant id = liste.GetID();
    if (id.isNull() || id.isEmpty()) return;
    // The identifier has been read by now: it must be taken before the list is closed.
    liste.Ferme();
    Saisie(ChampJournal).Text(vb::CStr(id));
    afficheJournal();
}

void FrmContrePasse::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // Leaving for the Quit button skips the checks, so that a wrong entry does not hold the
        // user in the dialog.
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // The value the field had on entry is put back before the message is shown.
            champ.Text(champ.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        switch (Index) {
        case ChampJournal: {
            const QString code = champ.Text().trimmed();
            if (code.isEmpty()) {
                Info(0).Caption(QString());
                return;
            }
            // Gives the date to use for this journal, starting from the one in the date field; an
            // empty result means the journal is refused.
            const vb::Variant date = DateContrePassation(code, Saisie(ChampDate).Text());
            if (core::EstVide(date)) {
                // A journal that does not exist (or accepts nothing): back to the former one,
                // and the list to choose from, on the first code at or after the one typed.
                champ.Text(champ.ValeurGotFocus());
                champ.GardeFocus();
                core::DonneFocus(champ);
                // Over this dialog the list may be modal too: it is put on that code once it
                // shows, from its own event loop.
                const QString suivant = core::TexteOuVide(
                    core::ValeurRequete(QStringLiteral("SELECT Min(Code) FROM Journaux WHERE Code >= ")
                        + jetsql::sqlTexte(code.toUpper())));
                // Queued before the list is opened, because a modal opening returns only after the
                // list has closed. With widget() as context, Qt drops the call if that widget is
                // destroyed first.
                QTimer::singleShot(0, widget(),
                    [this, suivant] { lists::ChercherPremierListe(this, QStringLiteral("Code"), suivant); });
                lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true);
                return;
            }
            afficheJournal();
            // The date field takes the date found for the journal, which can differ from the one
            // typed.
            Saisie(ChampDate).Text(core::JjMmAa(date));
            return;
        }
        case ChampDate: {
            // An unchanged date is let through without a check.
            if (champ.Text() == champ.ValeurGotFocus()) return;
            const vb::Variant date = core::DateSiecle(champ.Text());
            const vb::Variant ouverte = DateContrePassation(Saisie(ChampJournal).Text().trimmed(), date);
            // The date stands only if the one found for the journal is that very day. floor drops
            // the time from the typed date, so 45000.75 counts as 45000; the date found is
            // compared as it is. Otherwise the former date comes back and the field keeps the
            // focus.
            if (!core::EstVide(ouverte) && !core::EstVide(date)
                && vb::CDate(ouverte).serie == std::floor(vb::CDate(date).serie))
                return;
            champ.Text(champ.ValeurGotFocus());
            champ.GardeFocus();
            core::DonneFocus(champ);
            return;
        }
        case ChampGenre:
            // Enter in the last field validates, by the same path as the Valider button.
            if (qorctl::KeyLostFocus() == forms::vbKeyReturn) Bouton_Click(1);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// Index 0 quits; any other index validates.
void FrmContrePasse::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            forms::Unload(*this);
            return;
        }
        const QString journal = Saisie(ChampJournal).Text().trimmed();
        const vb::Variant date = core::DateSiecle(Saisie(ChampDate).Text());
        // Journal and date are checked together against the voucher. A non-empty answer is the
        // refusal to show: the dialog stays open and nothing is reversed.
        const QString refus = ControleContrePassation(m_entete, journal, date);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("Erreur de Saisie"));
            core::DonneFocus(Saisie(ChampJournal));
            return;
        }
        session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Contrepassation d'écritures"));
        // Any text other than the negative kind falls back to the opposite sense.
        const QString genre = Saisie(ChampGenre).Text().trimmed().toUpper() == ContrePassationNegative
            ? ContrePassationNegative
            : ContrePassationSensOppose;
        m_nouvelle = ContrePassePiece(m_entete, journal, date, genre);
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmContrePasse::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // F7 is consumed whichever field has the focus, but opens a record only from the journal
        // field; elsewhere it beeps. An empty code on return leaves the field unchanged.
        if (KeyCode == forms::vbKeyF7) {
            KeyCode = 0;
            if (forms::Screen::ActiveControl() == &Saisie(ChampJournal)) {
                const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
                if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
                afficheJournal();
            } else {
                core::ecran().Bip();
            }
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(kTitre + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmContrePasse::Form_KeyPress(int& KeyAscii)
{
    // Drops the Escape character; the key itself has already gone through GereTouches in
    // Form_KeyDown.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmContrePasse::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Bouton_Click(0) unloads by code and so comes back through here; without this exit the form
    // would cancel its own unload.
    if (UnloadMode == forms::vbFormCode) return;
    // A close from outside is Escape: "&Quitter;Ech".
    Cancel = 1;
    Bouton_Click(0);
}

void FrmContrePasse::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    // The flag is needed because a form refused in Affiche is unloaded before it has reserved
    // anything. Clearing it keeps a second unload from releasing the voucher again.
    if (m_reservee) LibereContrePassation(m_piece);
    m_reservee = false;
    core::FermeFenetre(*this);
}

void enregistreFrmContrePasse()
{
    // The voucher number is the second argument; when it is absent, value(1) is an invalid
    // QVariant and the number passed to Affiche is 0.
    session::EnregistreOuvreur(QStringLiteral("FrmContrepasse"), [](const QVariantList& arguments) {
        FrmContrePasse& f = forms::Nouvelle<FrmContrePasse>();
        f.Affiche(forms::Screen::ActiveForm(), static_cast<long>(arguments.value(1).toLongLong()));
    });
}

} // namespace entry
