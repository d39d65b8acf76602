/*
 * Asks for the month from which VAT is managed and hands its first day to the marking of earlier
 * movements. Loading claims the declaration option unless the wizard already holds it, then
 * proposes last month. Validating asks for confirmation, converts the month, runs the marking and
 * locks the field and its button. Unloading gives back only a claim taken here, which m_option
 * remembers. Errors caught in the handlers go to the shared error handler, whose answer decides
 * whether the window closes.
 */
#include "vat/fenetres/frminittva.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "vat/initialisation.h"

namespace vat {

namespace {

    constexpr int kAide = 6855;
    const QString kTexte = QStringLiteral(
        "Avant de commencer votre première déclaration de TVA, si vous réalisez cette déclaration en cours "
        "d'exercice, vous devez indiquer le mois à partir duquel vous souhaitez commencer à gérer votre TVA avec "
        "notre module. Les mouvements antérieurs à cette date seront considérés comme déjà déclarés en TVA, et ils "
        "ne seront pas pris en compte par l'assistant de TVA que vous allez utiliser.");
    // Another workstation running the return or this window keeps it closed here: option 148 is
    // not exclusive in the rights catalogue, so its own key is looked for besides exclusive ones.
    const QString kMotifs = QStringLiteral("*\t") + session::MotifExclusives;

} // namespace

FrmInitTVA::FrmInitTVA(bool depuisAssistant)
    : Form(QStringLiteral("FrmInitTVA"))
    , m_depuisAssistant(depuisAssistant)
{
    // The click is bound on the whole array, before Construit creates its buttons; the Index
    // passed in tells which one was pressed.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.Change = [this] { core::EffacePeriode(Saisie); };
    Saisie.Sortie = [this] { core::FermePeriode(*this); };
    Saisie.Recherche = [this](int) { core::BasculePeriode(*this); };
}

void FrmInitTVA::Construit()
{
    Caption(TitreInitialisationTVA);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 3600);
    QorShape1.Move(120, 120, 6240, 1740);
    Label1.Move(240, 210, 6000, 1560);
    Label1.WordWrap(true);
    Label1.Caption(kTexte);
    Texte.Caption(QStringLiteral("Mois de départ de la TVA"));
    Texte.Move(240, 2100, 2400, 300);
    Saisie.Move(2760, 2040, 1000, 330);
    Saisie.TypeChamp(2);
    Saisie.Format(QStringLiteral("MA"));
    Saisie.Param(QStringLiteral("D MA "));
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1560, 2580, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3300, 2580, 1500, 420);
}

void FrmInitTVA::Form_Load()
{
    try {
        HelpContextID(kAide);
        QorShape1.BackColor(qorctl::Eclaircir(forms::couleurs::vbButtonFace));
        core::EnregistrePeriode(QStringLiteral("MA"), Saisie);
        core::CentreFenetre(*this);
        // The claim comes before a month is proposed. When it is refused, the window unloads with
        // m_option still false, so Form_Unload does not release an option this window never
        // obtained.
        if (!m_depuisAssistant) {
            if (!session::VerifAccesPoste(OptionDeclarationTVA, kMotifs)) {
                forms::Unload(*this);
                return;
            }
            m_option = true;
        }
        // Proposes the month before today's: on 15/01/25, one month back is 15/12/24, shown as
        // "12/24".
        Saisie.Text(vb::Format(vb::Variant(vb::DateAdd(QStringLiteral("m"), -1, vb::Variant(vb::Date()))), QStringLiteral("mm/yy")));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmInitTVA::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QStringLiteral("F4 : Calendrier, périodes prédéfinies"));
}

// The throw for a month that is no date lands in the catch below, so a bad entry and a failed
// marking are reported the same way and both return false. `mois` is rewritten only once the date
// is accepted.
bool FrmInitTVA::MarqueMouvementsAnterieurs(QString& mois, bool& fatal)
{
    fatal = false;
    try {
        const vb::Variant premier = PremierJourMoisSaisi(mois);
        if (!vb::IsDate(premier))
            throw vb::Erreur(vb::ErrTypeIncompatible, QStringLiteral("Le mois de départ n'est pas une date"));
        mois = vb::Format(premier, QStringLiteral("dd/mm/yy"));
        // The vat:: prefix is needed: inside the class the plain name finds this method, which
        // takes other arguments and hides the free function.
        vat::MarqueMouvementsAnterieurs(vb::CDate(premier));
        return true;
    } catch (const vb::Erreur&) {
        fatal = core::GereErreur(Caption() + QStringLiteral(" (MAJMA)"));
        return false;
    }
}

void FrmInitTVA::valide()
{
    // Built from the raw text for the question alone: "05/24" is shown as "01/05/24". The date
    // itself is checked after the answer, in MarqueMouvementsAnterieurs.
    const QString premierJour = QStringLiteral("01/") + Saisie.Text().trimmed();
    // Answer 1 is "&Oui"; any other answer marks nothing and puts the user back on the month.
    if (core::MsgBoite(QuestionMouvementsAnterieurs(premierJour), TitreMiseAJourAnterieurs, QStringLiteral("&Oui;-+&Non"))
        != 1) {
        core::DonneFocusOnglet(&Saisie);
        return;
    }
    // A copy, because the call replaces its argument with the full date; the field keeps the text
    // as typed.
    QString mois = Saisie.Text();
    bool fatal = false;
    forms::Screen::MousePointer(forms::vbHourglass);
    const bool fait = MarqueMouvementsAnterieurs(mois, fatal);
    forms::Screen::MousePointer(forms::vbDefault);
    // The return matters: the lines below would otherwise work on the controls of a window already
    // unloaded.
    if (fatal) {
        forms::Unload(*this);
        return;
    }
    if (fait) core::MsgBoite(MessageInitialisationReussie, Caption());
    // One run only: the window can now only be closed.
    Saisie.Enabled(false);
    Bouton(BoutonValider).Enabled(false);
    core::DonneFocusOnglet(&Saisie);
}

void FrmInitTVA::Bouton_Click(int Index)
{
    try {
        if (Index == BoutonQuitter) {
            forms::Unload(*this);
            return;
        }
        if (Index == BoutonValider) valide();
    } catch (const vb::Erreur&) {
        // An error can leave valide while the hourglass is on, so the pointer is restored before
        // the message.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmInitTVA::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // F4 on the month opens or closes the period pop-up.
        if (KeyCode == forms::vbKeyF4 && Shift == 0 && forms::Screen::ActiveControl() == &Saisie) {
            // Zeroed so the key has no further effect, and the return keeps GereTouches from
            // handling it too.
            KeyCode = 0;
            core::BasculePeriode(*this);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmInitTVA::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmInitTVA::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
}

void FrmInitTVA::Form_Unload(int&)
{
    // A window opened from the wizard has m_option false, so the wizard's claim survives its
    // closing. Clearing the flag keeps the option from being released twice.
    if (m_option) session::LibereOption(OptionDeclarationTVA);
    m_option = false;
    core::LiberePeriodes(*this);
    core::FermeFenetre(*this);
}

void enregistreFenetreInitialisation()
{
    session::EnregistreOuvreur(QStringLiteral("FrmInitTVA"), [](const QVariantList& arguments) {
        // Without an argument, value(0) is an invalid variant and toBool gives false: the window
        // then claims the option itself.
        FrmInitTVA& f = forms::Nouvelle<FrmInitTVA>(arguments.value(0).toBool());
        try {
            forms::Load(f);
        } catch (const vb::Erreur& e) {
            // Refused at load (another workstation declares): already told, nothing opens.
            if (e.numero() == vb::ErrObjetDecharge) return;
            throw;
        }
        // Form_Load can unload the window without raising an error, so a normal return from Load
        // does not prove there is a window to show.
        if (f.Loaded()) core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace vat
