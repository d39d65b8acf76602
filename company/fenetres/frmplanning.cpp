/*
 * Edits the backup method planned for each day of the week. The same index, 0 for Monday to 6 for
 * Sunday, runs through the labels, the day lists and the string lists exchanged with LitPlanning,
 * JourInvalide and EcritPlanning. Form_Load prepares the table and the position, and each
 * activation refills the lists from the stored plan. Valider writes after TestOk has accepted the
 * seven texts. The text of the day list left last is remembered, so that the methods window can
 * open on it.
 */
#include "company/fenetres/frmplanning.h"

#include "company/fenetres/methodesauve.h"
#include "company/methodessauvegarde.h"
#include "company/sauvegarde.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"

namespace company {

namespace {

    constexpr long CouleurBouton = 0xC0C0C0;
    constexpr int NombreJours = 7;
    const char* const kJours[NombreJours]
        = { "Lundi :", "Mardi :", "Mercredi :", "Jeudi :", "Vendredi :", "Samedi :", "Dimanche :" };

} // namespace

FrmPlanning::FrmPlanning()
    : forms::Form(QStringLiteral("FrmPlanning"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    saisie.lie(&forms::Control::GotFocus, [this](int Index) { saisie(Index).BackColor(0xFFFFFF); });
    saisie.lie(&forms::Control::LostFocus, [this](int Index) {
        // Pressing Méthode takes the focus away from the day list, so the name is recorded here,
        // before OuvreMethodes needs it.
        m_dernierJour = saisie(Index).Text();
        saisie(Index).BackColor(qorctl::Eclaircir(CouleurBouton));
    });
    saisie.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        if (KeyCode != forms::vbKeyReturn) return;
        KeyCode = 0;
        // Enter goes to the next day and from Sunday back to Monday: (6 + 1) % 7 = 0.
        saisie((Index + 1) % NombreJours).SetFocus();
    });
}

void FrmPlanning::Construit()
{
    Caption(QStringLiteral("Planning"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 4020);
    // Rows are 420 twips apart. The last list starts at 120 + 6 * 420 = 2640 and ends at 2970,
    // above the buttons at 3180.
    for (int i = 0; i < NombreJours; ++i) {
        forms::Label& l = Texte.cree(i);
        l.Caption(QString::fromUtf8(kJours[i]));
        l.Move(120, 180 + i * 420, 1200, 300);
        forms::ComboBox& c = saisie.cree(i);
        c.Move(1380, 120 + i * 420, 3780, 330);
    }
    qorctl::StdBout& methode = Bouton.cree(2);
    methode.Caption(QStringLiteral("&Méthode;F7"));
    methode.Move(120, 3180, 1500, 420);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2040, 3180, 1500, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(3660, 3180, 1500, 420);
}

void FrmPlanning::Form_Load()
{
    try {
        // Comes before the first Form_Activate, which reads the plan.
        CreeTableSauvegarde();
        core::CentreFenetre(*this);
        // After the centring, so that a remembered position wins over it.
        core::RestaurePositionFiche(*this);
        for (int i = 0; i < NombreJours; ++i)
            saisie(i).BackColor(qorctl::Eclaircir(CouleurBouton));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void FrmPlanning::Form_Activate()
{
    try {
        // Runs at each activation, not just the first: method names changed in the methods window
        // appear in the lists, and the day texts are those stored.
        ChargePlanning();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FA)"))) forms::Unload(*this);
    }
}

void FrmPlanning::ChargePlanning()
{
    const QStringList noms = NomsMethodes(MethodesPlanifiables);
    const QStringList jours = LitPlanning();
    for (int i = 0; i < NombreJours; ++i) {
        forms::ComboBox& c = saisie(i);
        c.Clear();
        for (const QString& nom : noms)
            c.AddItem(nom);
        // Set after the list is refilled, since Clear comes first. value(i) gives an empty text
        // when the stored plan has fewer than seven entries.
        c.Text(jours.value(i));
    }
}

bool FrmPlanning::TestOk()
{
    QStringList jours;
    for (int i = 0; i < NombreJours; ++i)
        jours << saisie(i).Text();
    // The index of the first day refused, negative when all are accepted; it serves directly as
    // the control's index.
    const int invalide = JourInvalide(jours);
    if (invalide < 0) return true;
    core::MsgBoite(QStringLiteral("!#La méhode saisie n'existe pas."), Caption());
    saisie(invalide).SetFocus();
    return false;
}

void FrmPlanning::Bouton_Click(int Index)
{
    // A click that arrives while another window is in front is ignored.
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            break;
        case 1: {
            // TestOk has shown the message and moved the focus; the window stays open and nothing
            // is written.
            if (!TestOk()) return;
            QStringList jours;
            for (int i = 0; i < NombreJours; ++i)
                jours << saisie(i).Text();
            EcritPlanning(jours);
            forms::Unload(*this);
            break;
        }
        case 2:
            OuvreMethodes();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void FrmPlanning::OuvreMethodes()
{
    auto& methodes = forms::Instance<MethodeSauve>();
    core::OuvreFenetre(this, methodes);
    // Without a name to show, or if the methods window did not stay loaded, there is nothing to
    // fill in.
    if (m_dernierJour.isEmpty() || !methodes.Loaded()) return;
    // The name goes in before LireMethode is called for each of the plannable numbers, starting
    // from 0.
    methodes.Nom.Text(m_dernierJour);
    for (int n = 0; n < MethodesPlanifiables; ++n)
        methodes.LireMethode(n);
}

void FrmPlanning::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        switch (KeyCode) {
        case forms::vbKeyF2:
            // The key is consumed before the click is simulated, as the click may unload the
            // window.
            KeyCode = 0;
            core::SimuleClic(Bouton(1));
            return;
        case forms::vbKeyF7:
            KeyCode = 0;
            core::SimuleClic(Bouton(2));
            return;
        case forms::vbKeyEscape:
            KeyCode = 0;
            core::SimuleClic(Bouton(0));
            return;
        default:
            core::GereTouches(*this, KeyCode, Shift);
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmPlanning::Form_Unload(int&)
{
    // The position is taken while the window is still in place, before FermeFenetre.
    core::MemorisePositionFiche(*this);
    core::FermeFenetre(*this);
}

} // namespace company
