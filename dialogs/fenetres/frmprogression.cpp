/*
 * Shows how far a long job has got and lets the user stop it, and provides a small three-line
 * status window. SetProgress opens the window, restarts the tracker m_suivi and passes the first
 * position to DoProgress, which the job then calls as it advances. A false result means the user
 * confirmed the stop and FinProgress has already run. m_dansChaine records that the window was
 * opened through core::OuvreFenetre, and the closing methods use it to know whether to call
 * FermeFenetre.
 */
#include "dialogs/fenetres/frmprogression.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/surmodale.h"
#include "platform/vb/erreur.h"

namespace dialogs {

frmProgression::frmProgression()
    : forms::Form(QStringLiteral("frmProgression"))
{
}

frmProgression& Progression()
{
    return forms::Instance<frmProgression>();
}

void frmProgression::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2500);
    PanelTitre.Move(120, 120, 5040, 360);
    PanelTitre.BevelOuter(1);
    NomFic.Move(120, 540, 5040, 300);
    TexteDefaut.Caption(QStringLiteral("Travail en cours..."));
    TexteDefaut.Move(120, 300, 5040, 300);
    Progress.Move(120, 900, 5040, 300);
    Progress.Min(0);
    Progress.Max(100);
    TimeRest.Caption(QStringLiteral("10 secondes restantes ..."));
    TimeRest.Move(120, 1320, 3300, 300);
    Bouton.Caption(QStringLiteral("&Interrompre;Ech"));
    Bouton.Move(3600, 1320, 1560, 420);
}

namespace {
    // Both windows show the program's own icon, the one the main window carries.
    void prendIconePrincipale(forms::Form& f)
    {
        if (forms::Form* principale = core::FenetrePrincipale()) f.Icon(principale->Icon());
    }
} // namespace

void frmProgression::Form_Load()
{
    core::CentreFenetre(*this);
    prendIconePrincipale(*this);
}

bool frmProgression::SetProgress(const QString& legende, long long total, long long position,
    const std::optional<QString>& titre, const std::optional<QString>& fichier, bool estimation)
{
    forms::Load(*this);
    const bool avecTitre = titre.has_value();
    NomFic.Visible(avecTitre);
    PanelTitre.Visible(avecTitre);
    TexteDefaut.Visible(!avecTitre);
    if (avecTitre) {
        PanelTitre.Caption(*titre);
        NomFic.Caption(fichier.value_or(QString()));
    }
    // A further SetProgress while m_dansChaine is set keeps the open window and only resets texts,
    // total and bar. Over a modal window the flag stays false, so this block runs at each call.
    if (!m_dansChaine) {
        // Started from a modal window (the company copy), the run shows its progress over it.
        if (forms::fenetreModale()) {
            forms::MontreSurModale(*this);
        } else {
            core::OuvreFenetre(forms::Screen::ActiveForm(), *this);
            m_dansChaine = true;
        }
        // surveille forgets an unread request and m_echap is cleared with it, so an Escape left
        // from an earlier run cannot stop this one.
        m_guetteur.surveille(widget(), Bouton.widget());
        m_echap = false;
    }
    m_legende = legende;
    Caption(legende);
    // The tracker takes an int: a total above 2147483647 is capped there and a negative one
    // becomes 0.
    m_suivi.demarre(static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max())), estimation);
    Progress.Value(0);
    TimeRest.Visible(false);
    Refresh();
    return DoProgress(position);
}

bool frmProgression::DoProgress(long long position, const std::optional<QString>& fichier, const std::optional<QString>& titre)
{
    // Once the window is unloaded, a call does nothing and tells the job to go on.
    if (!Loaded()) return true;
    if (forms::Screen::MousePointer() != forms::vbHourglass) forms::Screen::MousePointer(forms::vbHourglass);
    if (fichier) {
        NomFic.Caption(*fichier);
        NomFic.Refresh();
        if (titre) {
            PanelTitre.Caption(*titre);
            PanelTitre.Refresh();
        }
    }
    // With no total there is nothing to measure: the window closes, and the result is true because
    // nobody asked to stop.
    if (m_suivi.total() == 0) {
        FinProgress();
        return true;
    }
    const SuiviProgression::Etape e = m_suivi.avance(position);
    if (e.pourcentageChange) Progress.Value(e.pourcentage);
    if (e.masqueTemps) TimeRest.Visible(false);
    if (e.temps) {
        TimeRest.Caption(*e.temps);
        TimeRest.Visible(true);
        forms::DoEvents();
    }
    // Escape or a release on the button, seen as the events passed or still pending.
    const bool vu = m_guetteur.leve() || m_echap;
    m_echap = false;
    // ToucheEnAttente stands first so that it runs even when vu is already true; with the operands
    // swapped, the short circuit would skip it.
    if (core::ToucheEnAttente(forms::vbKeyEscape, Bouton.hWnd()) || vu) {
        // The tracker stays paused while the question is open, and resumes only if the user lets
        // the run continue.
        WaitTime(true);
        const int reponse = core::MsgBoite(QStringLiteral("!#Confirmez-vous l'interruption ?"), m_legende,
            QStringLiteral("&Interrompre;+-&Poursuivre"));
        if (reponse == 1) {
            FinProgress();
            return false;
        }
        WaitTime(false);
    }
    return true;
}

void frmProgression::WaitTime(bool pause)
{
    m_suivi.pause(pause);
    if (!pause) Refresh();
}

// Undoes either way of showing the window, in the chain or over a modal one. Clearing m_dansChaine
// makes the next SetProgress open it again.
void frmProgression::FinProgress_Hide()
{
    if (m_dansChaine) core::FermeFenetre(*this);
    if (Loaded()) Hide();
    forms::RetireDeModale(*this);
    m_dansChaine = false;
    forms::Screen::MousePointer(0);
}

void frmProgression::FinProgress()
{
    FinProgress_Hide();
    if (Loaded()) forms::Unload(*this);
}

void frmProgression::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == forms::vbKeyEscape) {
        // The key is only noted here; DoProgress asks for confirmation at its next call.
        m_echap = true;
        KeyCode = 0;
    }
}

void frmProgression::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is refused, since DoProgress returns true without a window and the job would
    // run on unseen.
    if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

void frmProgression::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // After FinProgress the flag is already false, so this closes the chain only for an unload
    // that came another way.
    if (m_dansChaine) core::FermeFenetre(*this);
    m_dansChaine = false;
    m_legende.clear();
    m_suivi.demarre(0);
}

// ---------------------------------------------------------------- frmTraitement

frmTraitement::frmTraitement()
    : forms::Form(QStringLiteral("frmTraitement"))
{
}

void frmTraitement::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5400, 2200);
    // The rows are 360 apart, with tops at 120, 480 and 840; their indexes 0 to 2 are the range to
    // which indice clamps.
    for (int i = 0; i < 3; ++i) {
        Texte.cree(i).Move(120, 120 + i * 360, 2400, 300);
        Affiche.cree(i).Move(2640, 120 + i * 360, 2520, 300);
    }
    qorctl::StdBout& annuler = Bouton.cree(0);
    annuler.Caption(QStringLiteral("&Annuler;Ech"));
    annuler.Move(3600, 1260, 1560, 420);
    // The click only raises a flag. Deload lowers it again, so Quitter has to be read before
    // Deload.
    Bouton.lie(&forms::CommandButton::Click, [this](int) { m_quitter = true; });
}

void frmTraitement::Form_Load()
{
    prendIconePrincipale(*this);
}

void frmTraitement::Deload()
{
    m_quitter = false;
    m_indice = 0;
    core::FermeFenetre(*this);
    if (Loaded()) Hide();
}

void frmTraitement::Form_KeyDown(int& KeyCode, int Shift)
{
    if (forms::Screen::ActiveForm() != this) return;
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        // A vb::Erreur from the key handling goes no further than this method, and the window is
        // unloaded only if GereErreur returns true.
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmTraitement::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmTraitement::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

} // namespace dialogs
