#pragma once
// frmListeFiltre, "Filtres réalisés": up to three lines of field, operator and value that filter
// a list window. The list loads its conditions into it, shows it, waits, and unless the dialog
// was left with Escape reads them back (GetValeurs) and filters its rows.

#include "lists/requete.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

namespace lists {

class frmListeFiltre : public forms::Form
{
public:
    frmListeFiltre();

    static constexpr int Lignes = 3;

    forms::ControlArray<forms::Label> Label { this, "Label" };
    forms::ControlArray<forms::ComboBox> TxtFiltre { this, "TxtFiltre" }; // the fields of lines 0 to 2
    forms::ControlArray<forms::ComboBox> Combo { this, "Combo" }; // operators
    forms::ControlArray<forms::TextBox> Valeur { this, "Valeur" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Before showing: the list's database, recordset and main table.
    void Prepare(const dao::Database& db, const dao::Recordset& rs, const QString& table);
    bool FlagSortie() const { return m_sortie; }
    void SetValeurs(const QList<LigneFiltre>& conditions);
    // The complete lines (field and operator set); `conditions` unchanged when left by Escape.
    void GetValeurs(QList<LigneFiltre>& conditions) const;
    void RAZFiltre();

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void champChange(int ligne);
    QString reference(int ligne) const;

    dao::Database m_db;
    QString m_table;
    QStringList m_references; // per entry of the field boxes (after the blank one)
    bool m_sortie = false;
};

} // namespace lists
