#pragma once
// frmPurgeFax, "Purge du journal des émissions": which sent faxes to delete from the journal,
// the cancelled sends or those sent more than a number of days ago. The window only asks; the
// fax manager deletes.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace fax {

class frmPurgeFax : public forms::Form
{
public:
    frmPurgeFax();

    forms::ControlArray<forms::OptionButton> Suppr { this, QStringLiteral("Suppr") };
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opens the window modally over the main window; true with "ANNUL" and 0, or "DUREE" and the
    // days typed; false, both left as they were, when the user quit.
    static bool GetStylePurge(QString& RetourChoix, int& ValJour);
    // 1 records the choice and closes, 0 closes.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void choix();

    QString m_choix;
    int m_jours = 0;
};

} // namespace fax
