#pragma once
// FrmTables, "Tables": the pick list of the company's tables for the data export. Its user fills
// it (LitTables) with the field that receives the choice, shows it (not modal) and selects the
// line of the field's current text; validating writes the chosen table into that field.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <functional>

namespace lists {

class FrmTables : public forms::Form
{
public:
    FrmTables();

    forms::ListBox Liste { this, "Liste" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // The field that receives the choice: its text is written, then it gets the focus.
    void Cible(std::function<void(const QString&)> ecrit, forms::Control* champ = nullptr);
    // Fills the list with the company database's tables a user may pick.
    void LitTables();
    // Selects the line of that text (trimmed), or the first line when it is empty.
    void Selectionne(const QString& texte);
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Deactivate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void valide();
    void cache();

    std::function<void(const QString&)> m_ecrit;
    forms::Control* m_champ = nullptr;
};

} // namespace lists
