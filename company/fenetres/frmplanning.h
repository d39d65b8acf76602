#pragma once
// FrmPlanning, "Planning": the weekly backup plan of the open company, the method run each
// weekday when the program closes. Each day lists the first nine methods and accepts a typed
// name; Valider stores the seven days in table SauveGarde, Méthode opens the methods window on the
// method of the day left last. The plan is read again whenever the window comes back to the front.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace company {

class FrmPlanning : public forms::Form
{
public:
    FrmPlanning();

    forms::ControlArray<forms::Label> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<forms::ComboBox> saisie { this, QStringLiteral("saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);
    // Every day names one of the first nine methods, or nothing; else a message and the focus
    // on the first day that does not.
    bool TestOk();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void ChargePlanning();
    void OuvreMethodes();

    QString m_dernierJour; // the text of the day list left last
};

} // namespace company
