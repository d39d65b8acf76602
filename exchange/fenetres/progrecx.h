#pragma once
// The progress window "progrEcx" ("Export Ecr / Ecx"): the accounts and entries gauges with their
// counts and time left, the due-date and payment counters, and "&Quitter;Ech". While a run goes
// on, Quit asks before interrupting it. What it holds and decides is exchange::ProgressionEcx; the
// window shows it.
//
// A run is handed `progression()`, not the window: the window object goes once unloaded, while
// the progress object lives as long as someone holds it, so a run still holding it after the user
// stopped it sees the interruption (and every increment answers false).

#include "exchange/progression.h"
#include "platform/forms/communs.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QElapsedTimer>
#include <memory>

namespace exchange {

class progrEcx : public forms::Form
{
public:
    progrEcx();
    ~progrEcx() override;

    // The captions of the 3-D panels, in this order.
    enum Cadre {
        CadreComptes,
        CadreEcritures,
        CadreEcheances,
        CadreReglements,
        CadreEnCours,
        CadreTemps,
        NombreCadres
    };

    forms::ControlArray<forms::Panel> Cadres { this, QStringLiteral("Cadres") };
    forms::Panel pnlTempsComptes { this, QStringLiteral("pnlTempsComptes") };
    forms::Panel pnlTempsEcritures { this, QStringLiteral("pnlTempsEcritures") };
    forms::ProgressBar pbComptes { this, QStringLiteral("pbComptes") };
    forms::ProgressBar pbEcritures { this, QStringLiteral("pbEcritures") };
    qorctl::StdLabel txtEnrComptes { this, QStringLiteral("txtEnrComptes") };
    qorctl::StdLabel txtEnrEcritures { this, QStringLiteral("txtEnrEcritures") };
    qorctl::StdLabel txtEch { this, QStringLiteral("txtEch") };
    qorctl::StdLabel txtReg { this, QStringLiteral("txtReg") };
    qorctl::StdLabel txtTempsComptes { this, QStringLiteral("txtTempsComptes") };
    qorctl::StdLabel txtTempsEcritures { this, QStringLiteral("txtTempsEcritures") };
    qorctl::StdBout btQuitter { this, QStringLiteral("btQuitter") };

    // The member set a run reports to.
    std::shared_ptr<ProgressionEchange> progression() const;
    const ProgressionEcx& etat() const;

    void btQuitter_Click();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    class Suivi;
    friend class Suivi;

    // The state shown again: gauges and texts.
    void montre();
    void montreJauges();
    // Lets the pending clicks and keys run, at most every few hundredths of a second.
    void laissePasser();

    std::shared_ptr<Suivi> m_suivi;
    QElapsedTimer m_evenements;
    bool m_quitteParBouton = false;
};

} // namespace exchange
