#pragma once
// The wait window "Patientez...": shown while another workstation holds a task or a record
// this one needs. Its caller puts into Tag the task key, a TAB and the conflict patterns, and
// into the labels Wtache(0) and Wtache(1) what blocks and why it matters; on its first
// activation the window tries to register the task again and again until it succeeds (Tag
// "True"), or the user gives up with Escape or "Abandonner", or the longest wait passes (Tag
// "False"), and closes itself. The caller reads Tag and unloads it. The logic opens it through
// the screen with an AttenteReservation (dialogs/attente.h), which enregistreFenetres binds.

#include "dialogs/attente.h"
#include "dialogs/fenetres/interruption.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace dialogs {

class FrmWait : public forms::Form
{
public:
    FrmWait();

    forms::ControlArray<forms::Label> Wtache { this, "Wtache" };
    forms::Image IFiche { this, "IFiche" };
    forms::Timer Time { this, "Time" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Longest wait in seconds; 0: no limit.
    void AffecteDelaiAttenteMaxi(double secondes) { m_delaiMaxi = secondes; }
    // The test this window asks (the installed one by default).
    void utiliseReservation(ReservationAttendue& r) { m_reservation = &r; }

    // The animation's pictures "TIME1" to "TIME4" (1 to 4).
    static QPixmap image(int numero);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void attente();
    void ferme();

    ReservationAttendue* m_reservation = nullptr;
    double m_delaiMaxi = 0;
    int m_image = 1;
    bool m_demarre = false; // the wait is under way
    bool m_lancee = false; // the wait has run since the window was loaded
    bool m_abandon = false;
    GuetteurInterruption m_guetteur;
};

} // namespace dialogs
