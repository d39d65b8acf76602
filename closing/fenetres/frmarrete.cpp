/*
 * Runs the closing that moves a franc company to euros: an opener registered under the window's
 * name reserves the monthly closing's option, then loads and shows the form. Loading fills the
 * month, the output and the list of parameter sets, and turns the balance test on. Validating goes
 * through the checks, then hands the month and that test to an ImpressionArrete job; the
 * conversion starts only if the job ran and reports the journals closed. Errors caught in the
 * handlers may unload the window, and unloading gives the option back.
 */
#include "closing/fenetres/frmarrete.h"
#include "closing/fenetres/commandes.h"
#include "closing/fenetres/editioncloture.h"

#include "closing/arrete.h"
#include "company/conversioneuro.h"
#include "company/reservations.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "print/impression.h"
#include "print/parametresedition.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/miseajour.h"
#include "session/sortieedition.h"

#include <QScopeGuard>

namespace closing {

namespace {

    constexpr int kAideArrete = 6206;
    // Serves both to test the user's right and to launch the backup in ControleSauvegarde, so the
    // option checked is the option run.
    constexpr int kOptionSauvegarde = 115;

    // A label's caption as shown: without the "^" that marks a lead line.
    QString LigneDeTete(const QString& legende)
    {
        // Strips one mark at most: "^Cette option" gives "Cette option", and a caption without the
        // mark comes back unchanged.
        return legende.startsWith(u'^') ? legende.mid(1) : legende;
    }

} // namespace

QString NoteArrete()
{
    static const char* const lignes[] = {
        "Si vous utilisez un logiciel d'immobilisations chaîné avec notre comptabilité dans une version antérieure",
        "une mise à jour vers la version 3 ou déconnectez le lien jusqu'à cette mise à jour.",
        "",
        "Le  logiciel  va  effectuer  tout  d'abord  une  clôture  mensuelle  jusqu'au  mois  (inclus) renseigné",
        "ci-dessus. Une fois l'arrêté effectué, les écritures clôturées (donc antérieures à la date d'arrêté) ne",
        "seront plus modifiables. Puis,  votre  dossier basculera en euros : votre monnaie de référence sera",
        "l 'euro. Il sera toujours possible de saisir des écritures en francs ou en devises mais celles-ci seront",
        "converties en euros et non plus en francs.",
        "",
        "Enfin , l 'intégralité  des  écritures  saisies  après  cette  date  d'arrêté  sera  convertie  en  euros,",
        "la  monnaie  de  référence  de  la  pièce  étant  conservée. Il  s'agit  d'une bascule  à l'euro  par",
        "rétropolation d 'écritures. Avant de lancer cet arrêté intermédiaire : vérifiez que vos journaux sont",
        "bien équilibrés, effectuez une édition de vos journaux, grand-livre et balances. Vérifiez le compte",
        "d 'écart d'arrondi euro dans les préférences (général / profil).Rréalisez une sauvegarde sûre que",
        "vous conserverez (nous vous conseillons de doubler cette sauvegarde).",
        "",
        "Attention, cet arrêté est une action irréversible.",
        "Note importante : il sera possible de basculer votre comptabilité ultérieurement lors de la clôture",
        "annuelle. Toutefois, tenez compte que votre comptabilité doit obligatoirement être en euro à",
        "compter du 1er janvier 2002.",
    };
    // The replacement made after the loop looks for the exact end of the first line. If that line
    // is reworded, nothing is found and the sentence loses its "effectuez".
    QString note;
    // The line break goes before each line, so the note opens with an empty line and the ""
    // entries show as blank ones.
    for (const char* l : lignes) note += QStringLiteral("\r\n") + QString::fromUtf8(l);
    // The first line names the version the second one asks for.
    note.replace(QStringLiteral("dans une version antérieure"), QStringLiteral("dans une version antérieure à la version 3, effectuez"));
    return note;
}

frmArrete::frmArrete()
    : Form(QStringLiteral("frmArrete"))
{
    // Bound on the arrays, not on their elements: Construit creates the buttons and fields later,
    // and the handlers tell them apart by index.
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampMois) session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
    });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampMois) core::ActiveSaisies(*this, Saisie(ChampMois), Saisie(ChampSortie));
    });
    // Remembers the field last entered, so that Valider or a click on the panel can put the focus
    // back there. The list records itself in the same way, but when it loses the focus.
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        core::AfficheStatut(QString());
        m_dernierControle = &Saisie(Index);
    });
}

void frmArrete::Construit()
{
    Caption(TitreArrete);
    BorderStyle(forms::vbFixedDialog);
    // Lets the form see the keys before the focused control does; Form_KeyDown needs this to catch
    // F7 whichever field is active.
    KeyPreview(true);
    Move(0, 0, 9000, 7560);
    // The button panel spans the client area.
    TailleClient(9000, ScaleHeight());
    // A leading "^" marks the window's lead line, drawn in bold: it is not part of the text shown.
    StdLabel1.Caption(LigneDeTete(
        QStringLiteral("^Cette option vous permet de procéder au passage à l'euro de votre comptabilité, par un arrêté.")));
    StdLabel1.FontBold(true);
    StdLabel1.Move(120, 120, 8640, 255);
    qorctl::StdLabel& lMois = Texte.cree(0);
    lMois.Caption(QStringLiteral("Date de passage :"));
    lMois.Move(240, 540, 1800, 255);
    qorctl::StdSais& mois = Saisie.cree(ChampMois);
    mois.TypeChamp(2);
    mois.Format(QStringLiteral("MA;R"));
    mois.Param(QStringLiteral("D MA RCH"));
    mois.Move(2100, 510, 900, 315);
    qorctl::StdLabel& lSimu = Texte.cree(1);
    lSimu.Caption(QStringLiteral("Exclure simulation:"));
    lSimu.Move(3300, 540, 1800, 255);
    // Form_Load hides and clears this box by its index, so it has to exist before then.
    Coche.cree(1).Move(5160, 540, 255, 255);
    Text1.MultiLine(true);
    Text1.Locked(true);
    Text1.ScrollBars(2);
    Text1.Move(120, 960, 8640, 3840);
    StdLabel2.Caption(QStringLiteral("Rapport de clôture"));
    StdLabel2.FontBold(true);
    StdLabel2.Move(120, 4920, 3000, 255);
    qorctl::StdLabel& lSortie = Texte.cree(8);
    lSortie.Caption(QStringLiteral("Sortie sur :"));
    lSortie.Move(240, 5310, 1800, 255);
    qorctl::StdSais& sortie = Saisie.cree(ChampSortie);
    sortie.TypeChamp(3);
    sortie.Move(2100, 5280, 2700, 315);
    qorctl::StdLabel& lParam = Texte.cree(9);
    lParam.Caption(QStringLiteral("Paramétrage:"));
    lParam.Move(240, 5700, 1800, 255);
    lstParam.Move(2100, 5670, 4500, 780);
    lstParam.GotFocus = [this] { lstParam.BackColor(forms::couleurs::vbWhite); };
    lstParam.LostFocus = [this] {
        lstParam.BackColor(core::FondListe());
        m_dernierControle = &lstParam;
    };
    lstParam.KeyDown = [this](int& KeyCode, int) {
        // Up leaves the list from its first row, or when no row is selected (index -1); down
        // leaves it from the last, so at index 2 with 3 rows. An empty list gives -1 >= -1 and
        // lets go as well. The key is zeroed so that the list does not handle it too.
        if (KeyCode == forms::vbKeyUp && lstParam.ListIndex() <= 0) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampSortie));
        } else if (KeyCode == forms::vbKeyDown && lstParam.ListIndex() >= lstParam.ListCount() - 1) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampMois));
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            core::SimuleClic(Bouton(BoutonValider));
        }
    };
    lstParam.DblClick = [this] { core::SimuleClic(Bouton(BoutonValider)); };
    PanelBouton.Move(0, 6600, 9000, 540);
    PanelBouton.Click = [this] {
        if (m_dernierControle) core::DonneFocus(*m_dernierControle);
    };
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    // Inside the panel, positions count from the panel's corner: top 60 and height 420 leave 60
    // free below in its 540.
    valider.Container(PanelBouton);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.ToolTipText(QStringLiteral("Lancer l'arrêté intermédiaire"));
    valider.Move(5640, 60, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Container(PanelBouton);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.ToolTipText(QStringLiteral("Quitter"));
    quitter.Move(7260, 60, 1500, 420);
}

void frmArrete::Form_Load()
{
    try {
        m_dernierControle = nullptr;
        m_tousJournauxClotures = false;
        core::CentreFenetre(*this);
        HelpContextID(kAideArrete);

        ChargeEditionCloture(lstParam, Saisie(ChampSortie));

        Saisie(ChampMois).Text(MoisParDefaut());
        m_controleEquilibre = true;

        Texte(1).Visible(false);
        Coche(1).Visible(false);
        Coche(1).Valeur(0);
        Text1.Text(NoteArrete());
        lstParam.BackColor(core::FondListe());
    } catch (const vb::Erreur&) {
        // When GereErreur answers true the window is unloaded; the opener then finds it not loaded
        // and does not show it.
        if (core::GereErreur(QStringLiteral("Arrête intermédiaire (FL)"))) forms::Unload(*this);
    }
}

void frmArrete::Form_Activate()
{
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

// Called from the catch blocks of the handlers: the suffix added to the caption tells which one
// failed. The pointer is restored first because the error may come from the middle of a run. The
// window may be unloaded on return, so a caller must not touch it afterwards.
void frmArrete::piege(const QString& suffixe)
{
    forms::Screen::MousePointer(forms::vbDefault);
    if (core::GereErreur(Caption() + suffixe)) forms::Unload(*this);
}

// The one way out with true is an empty text from TexteDerniereSauvegarde. Nothing is read back
// from the backup launched here: the loop asks for the text again, so as long as there is one the
// question returns.
bool frmArrete::ControleSauvegarde()
{
    for (;;) {
        const QString texte = TexteDerniereSauvegarde();
        if (texte.isEmpty()) return true;
        // Button 1 is "&Sauvegarder"; another answer gives up the closing.
        if (core::MsgBoite(texte + SuiteSauvegarde, TitreArrete, QStringLiteral("&Sauvegarder;+-&Abandonner")) != 1) return false;
        if (!session::OptionAutorisee(kOptionSauvegarde)) {
            core::MsgBoite(MessageSansDroitSauvegarde, Caption());
            return false;
        }
        auto* principale = dynamic_cast<session::FenetreCommandes*>(core::FenetrePrincipale());
        if (!principale) return false;
        Bouton(BoutonQuitter).Enabled(false);
        Bouton(BoutonValider).Enabled(false);
        // The buttons are off so that they cannot be clicked during the backup. The guard puts
        // them back on even if the launch throws, and at the end of this pass, before the question
        // can come up again.
        const auto boutons = qScopeGuard([this] {
            Bouton(BoutonQuitter).Enabled(true);
            Bouton(BoutonValider).Enabled(true);
        });
        // Declared after the guard, so it is destroyed before the buttons come back.
        const DroitsLeves droits;
        session::LanceOption(*principale, kOptionSauvegarde);
    }
}

// The backup comes last because it can start a long operation of its own; the plain refusals are
// settled before it. The first failure stops the sequence, and no journal has been closed at that
// point.
bool frmArrete::ControlesAvantCloture()
{
    if (core::dossier().MonnaieDossier == core::CodeEuro) {
        core::MsgBoite(MessageDejaEuro, TitreArrete);
        return false;
    }
    // The month proposed at opening may lie after year N: it is checked again.
    QString refus = ControleMoisArrete(Saisie(ChampMois).Text());
    if (!refus.isEmpty()) {
        core::MsgErreurSaisie(Saisie(ChampMois), refus);
        return false;
    }
    if (!session::VerifParametrageEdition(
            EditionCloture, ParametragesListe(lstParam), lstParam.ListIndex())) {
        core::DonneFocus(lstParam);
        return false;
    }
    if (!ControleSauvegarde()) return false;
    Refresh();
    return true;
}

// Reached by a real click, by SimuleClic from F7 or the list, and directly from Form_QueryUnload.
// An index other than the two buttons does nothing.
void frmArrete::Bouton_Click(int Index)
{
    try {
        if (Index == BoutonQuitter) {
            forms::Unload(*this);
            return;
        }
        if (Index != BoutonValider) return;
        if (m_dernierControle) core::DonneFocus(*m_dernierControle);
        if (!ControlesAvantCloture()) return;
        m_tousJournauxClotures = false;
        const int parametrage = ParametrageChoisi(lstParam);
        ImpressionArrete job(vb::Variant(Saisie(ChampMois).Text().trimmed()), m_controleEquilibre);
        job.Lance(parametrage, Saisie(ChampSortie).Text().trimmed().toUpper());
        forms::Screen::MousePointer(forms::vbDefault);
        if (job.execute() && job.aucunBlocImprime()) core::MsgBoite(MessageArreteTermine, Caption());
        // Both answers count: a job that did not run cannot vouch for the journals. If it ran but
        // tousClotures is false, ConvertitEnEuro is not called and the refusal message is shown.
        m_tousJournauxClotures = job.execute() && job.tousClotures();
        if (m_tousJournauxClotures && ConvertitEnEuro()) {
            core::ecran().RafraichitFenetreActive();
            // The company now in euros: the menu no longer offers this closing.
            session::AppliqueMenusDossier();
            core::MsgBoite(MessageArreteRealise);
        } else {
            core::MsgBoite(MessageArreteRefuse);
        }
    } catch (const company::ConversionInterrompue&) {
        // Caught apart from the other errors: the user is told and the window stays open, without
        // going through piege.
        core::MsgBoite(company::MessageConversionInterrompue, Caption());
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (BC)"));
    }
}

void frmArrete::Saisie_Sortie(int Index)
{
    // Leaving the month for Quitter is not checked, otherwise a wrong month would hold back a user
    // who wants to leave.
    if (Index != ChampMois || !Visible() || forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return;
    try {
        qorctl::StdSais& s = Saisie(Index);
        if (s.Text().trimmed().isEmpty()) {
            QString t = MessageMoisVide;
            core::MsgErreurSaisie(s, t);
            return;
        }
        if (qorctl::ErreurSaisie()) {
            // The field has rejected what was typed: the value it had on entry comes back before
            // the message.
            s.Text(s.ValeurGotFocus());
            QString t;
            core::MsgErreurSaisie(s, t);
            return;
        }
        QString refus = ControleMoisArrete(s.Text());
        if (refus.isEmpty()) return;
        // A month refused for its value is replaced by the one held on entry; an empty month is
        // left as it is.
        if (refus != MessageMoisVide) s.Text(s.ValeurGotFocus());
        core::MsgErreurSaisie(s, refus);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (SLF)"));
    }
}

void frmArrete::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // F7 validates without the per-voucher balance test. The flag has to be cleared before the
        // click, because Bouton_Click hands its value to the job.
        if (KeyCode == forms::vbKeyF7 && (Shift & forms::vbShiftMask) == 0) {
            KeyCode = 0;
            // The per-voucher balance test stays off until the window closes.
            m_controleEquilibre = false;
            core::SimuleClic(Bouton(BoutonValider));
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FKD)"));
    }
}

void frmArrete::Form_KeyPress(int& KeyAscii)
{
    // Swallows the Escape character so that it does not reach the focused control; Form_KeyDown
    // has already seen the key.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmArrete::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // An unload asked for by code goes through. Other requests, such as the title bar's close
    // button, are cancelled and replaced by a click on Quitter, whose Unload comes back here with
    // vbFormCode.
    if (UnloadMode == forms::vbFormCode) return;
    Cancel = 1;
    Bouton_Click(BoutonQuitter);
}

void frmArrete::Form_Unload(int&)
{
    // Released only if held, and the flag is cleared at once so that the same hold is not released
    // twice.
    if (m_optionTenue) session::LibereOption(OptionClotureMensuelle);
    m_optionTenue = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmArrete()
{
    session::EnregistreOuvreur(QStringLiteral("frmArrete"), [](const QVariantList&) {
        // The monthly closing's option: this window and the closing wizard exclude each other on
        // every workstation.
        if (!session::VerifAccesPoste(OptionClotureMensuelle, MotifsClotureMensuelle)) return;
        frmArrete& f = forms::Nouvelle<frmArrete>();
        // Done before Load, so that a load that fails and unloads the window still gives the
        // option back in Form_Unload.
        f.TientOption();
        forms::Load(f);
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace closing
