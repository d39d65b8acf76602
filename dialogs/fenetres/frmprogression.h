#pragma once
// The progress window "frmProgression": a bar, an optional title and file name, the time left,
// and "&Interrompre;Ech". A long run drives it by SetProgress (caption, total, first position),
// DoProgress (each position; false once the user confirmed the interruption) and FinProgress.
// The button has no click handler: DoProgress drains the pending input and sees Escape or a
// release on it. Its percentage and time left come from dialogs::SuiviProgression.
//
// frmTraitement: three lines of a label and a value with "&Annuler;Ech", read back by Quitter.

#include "dialogs/fenetres/interruption.h"
#include "dialogs/progression.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <optional>

namespace dialogs {

class frmProgression : public forms::Form
{
public:
    frmProgression();

    forms::Panel PanelTitre { this, QStringLiteral("PanelTitre") };
    qorctl::StdLabel NomFic { this, QStringLiteral("NomFic") };
    forms::Label TexteDefaut { this, QStringLiteral("TexteDefaut") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    qorctl::StdLabel TimeRest { this, QStringLiteral("TimeRest") };
    qorctl::StdBout Bouton { this, QStringLiteral("Bouton") };

    void FinProgress_Hide();
    bool DoProgress(long long position, const std::optional<QString>& fichier = std::nullopt,
        const std::optional<QString>& titre = std::nullopt);
    void FinProgress();
    bool SetProgress(const QString& legende, long long total, long long position,
        const std::optional<QString>& titre = std::nullopt, const std::optional<QString>& fichier = std::nullopt,
        bool estimation = true);
    void WaitTime(bool pause);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    SuiviProgression m_suivi;
    GuetteurInterruption m_guetteur;
    bool m_echap = false;
    QString m_legende;
    bool m_dansChaine = false;
};

// The window a long run of the program reports to: one per process.
frmProgression& Progression();

class frmTraitement : public forms::Form
{
public:
    frmTraitement();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> Affiche { this, QStringLiteral("Affiche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    bool Quitter() const { return m_quitter; }
    int indice() const { return m_indice; }
    void indice(int i) { m_indice = std::clamp(i, 0, 2); }
    void ZoneTexte(const QString& texte) { Texte(m_indice).Caption(texte); }
    void ZoneAffiche(const QString& texte) { Affiche(m_indice).Caption(texte); }
    void Deload();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    bool m_quitter = false;
    int m_indice = 0;
};

} // namespace dialogs
