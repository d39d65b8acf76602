/*
 * Lets the user type a period and deletes the historical entries it covers, once that period is
 * accepted and found in an archive. Validating puts the two dates in order, asks for a refusal
 * text, then hands over to the purge step, which either offers archiving and stops or asks for
 * confirmation and deletes. The fields are the only store for the dates, so each step reads them
 * again. The window also carries an access option, tracked by one flag, which must be released
 * exactly once whichever way the window goes away.
 */
#include "consult/fenetres/frmpurge.h"
#include "consult/fenetres/periode.h"

#include "consult/purge.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/commandes.h"

#include <utility>

namespace consult {

FrmPurge::FrmPurge()
    : Form(QStringLiteral("FrmPurge"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [](int Index) {
        core::AfficheStatut(
            Index == ChampPeriode ? QString() : QStringLiteral("F4 : Calendrier, Périodes prédefinies"));
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index != ChampPeriode) core::BasculePeriode(*this);
    });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index != ChampPeriode) core::EffacePeriode(Saisie(Index));
    });
}

void FrmPurge::Construit()
{
    Caption(TitrePurge);
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 2700);
    Label1.Caption(QStringLiteral(
        "Les écritures historiques sélectionnées seront définitivement supprimées, vous ne pourrez "
        "plus effectuer d'éditions sur les historiques."));
    Label1.WordWrap(true);
    Label1.Move(120, 120, 5940, 480);
    CreeChampsPeriode(Texte1, Saisie, 720, QStringLiteral("30"), QStringLiteral("Exercice N-1"));
    Info.Move(120, 1260, 5940, 255);
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2940, 1680, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4560, 1680, 1500, 420);
}

void FrmPurge::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        core::EnregistrePeriode(
            QStringLiteral("JMAH"), Saisie(ChampDebut), &Saisie(ChampFin), &Saisie(ChampPeriode));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmPurge::Bouton_Click(int Index)
{
    try {
        if (Index == BoutonQuitter) {
            forms::Unload(*this);
            return;
        }
        if (Index != BoutonValider) return;
        // An empty date skips the swap and goes on to the refusal check below. With 31/12/23 as
        // the start and 01/01/23 as the end, the texts themselves are exchanged, so the user sees
        // the corrected order and the later reads of the fields get it too.
        vb::Variant debut = DateChamp(Saisie(ChampDebut)), fin = DateChamp(Saisie(ChampFin));
        if (!core::EstVide(debut) && !core::EstVide(fin) && vb::CDate(debut).serie > vb::CDate(fin).serie) {
            const QString t = Saisie(ChampDebut).Text();
            Saisie(ChampDebut).Text(Saisie(ChampFin).Text());
            Saisie(ChampFin).Text(t);
        }
        // Read from the fields again because the swap may have changed them; debut and fin still
        // hold the old order.
        const QString refus = RefusPeriodePurge(DateChamp(Saisie(ChampDebut)), DateChamp(Saisie(ChampFin)));
        if (!refus.isEmpty()) {
            core::MsgBoite(refus);
            return;
        }
        Annulation();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) return;
    }
}

void FrmPurge::Annulation()
{
    const vb::Variant debut = DateChamp(Saisie(ChampDebut)), fin = DateChamp(Saisie(ChampFin));
    // Starts false so that an error in the archive check leads to the archiving offer and never
    // straight to the deletion.
    bool archivee = false;
    try {
        archivee = PeriodeArchivee(fin);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Erreur VA"));
    }
    if (!archivee) {
        // 1 is the first button, Oui; every other answer leaves the history untouched.
        if (core::MsgBoite(QuestionArchivagePurge, Caption(), QStringLiteral("+&Oui;-&Non")) != 1) return;
        // The archiving runs with this window hidden and out of the window chain; it comes back
        // as the main window's child, and the purge is asked again afterwards.
        if (m_optionTenue) session::LibereOption(OptionPurge);
        // Cleared together with the release, so that an unload before the option is taken again
        // does not release it a second time.
        m_optionTenue = false;
        Hide();
        core::FermeFenetre(*this);
        // Caught here so that a failed archiving still reaches the line that puts this window back
        // in the chain.
        try {
            session::OuvreFenetreParNom(QStringLiteral("LanceArchivage"), { QString(), true });
        } catch (const vb::Erreur&) {
            core::GereErreur(Caption() + QStringLiteral(" (BC)"));
        }
        core::OuvreFenetre(core::FenetrePrincipale(), *this);
        // The option was given up during the archiving and may be refused now. The flag is still
        // false in that case, so the unload releases nothing.
        if (!session::VerifAccesPoste(OptionPurge)) {
            forms::Unload(*this);
            return;
        }
        m_optionTenue = true;
        // Nothing is deleted on this pass: the user must validate again, which repeats the archive
        // check.
        return;
    }
    if (core::MsgBoite(QuestionPurge, QStringLiteral("Annulation saisie"), QStringLiteral("&Oui;&Non")) != 1)
        return;
    Refresh();
    core::SablierEcran sablier;
    Info.Caption(QStringLiteral("Traitement en cours..."));
    const ResultatPurge r = PurgeHistorique(debut, fin);
    // Without r.fait the progress text is wiped, so the window never announces an end that was not
    // reached.
    Info.Caption(r.fait ? QStringLiteral("Traitement terminé") : QString());
}

void FrmPurge::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmPurge::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void FrmPurge::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    core::LiberePeriodes(*this);
    if (m_optionTenue) session::LibereOption(OptionPurge);
    m_optionTenue = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmPurge()
{
    session::EnregistreOuvreur(QStringLiteral("FrmPurge"), [](const QVariantList&) {
        if (!session::VerifAccesPoste(OptionPurge)) return;
        FrmPurge& f = forms::Nouvelle<FrmPurge>();
        // Said before Load, so that if Form_Load fails and unloads the window, Form_Unload already
        // knows it has an option to release.
        f.TientOption();
        forms::Load(f);
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace consult
