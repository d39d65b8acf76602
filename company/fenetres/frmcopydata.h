#pragma once
// The window "frmCopyData" over company::CopieDonnees (company/copiedonnees.h): the company to
// copy from (dossier mode), the kinds of data with their "Ajouter"/"Remplacer" mode, and the
// buttons "&Quitter;Echap", "&Valider;F2", select or deselect all, and "&Préférences".

#include "company/copiedonnees.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <memory>

namespace company {

class frmCopyData : public forms::Form
{
public:
    frmCopyData();

    qorctl::StdCarre CadreSoc { this, QStringLiteral("CadreSoc") };
    qorctl::StdLabel LabelSoc { this, QStringLiteral("LabelSoc") };
    forms::ListBox LstSoc { this, QStringLiteral("LstSoc") };
    qorctl::StdLabel LabelTables { this, QStringLiteral("LabelTables") };
    forms::ListBox Tables { this, QStringLiteral("Tables") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // 0 standard mode, 1 dossier mode; set before the window loads.
    int TypeEdition() const { return m_type; }
    void TypeEdition(int type) { m_type = type; }
    void Bouton_Click(int Index);
    CopieDonnees* copie() { return m_copie.get(); }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void erreur(const QString& suffixe);
    void remplitTables();
    void basculeTout();
    void Tables_KeyDown(int& KeyCode, int Shift);
    void LstSoc_KeyDown(int& KeyCode, int Shift);

    int m_type = CopieStandard;
    std::unique_ptr<CopieDonnees> m_copie;
};

// Opens the copy window in the mode given (0 standard, 1 dossier): the menu's "frmCopyData".
void OuvreCopieDonnees(int mode);

} // namespace company
