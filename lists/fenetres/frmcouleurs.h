#pragma once
// frmCouleurs, "Couleurs des lignes": five rules of field, operator, value and colour that
// colour the text of a list's rows. The list fills it (Prepare, SetValeurs), shows it, waits
// until it is hidden, and reads the rules back (GetValeurs). What it decides is
// lists::EditionCouleurs.

#include "lists/couleurs.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QPointF>

namespace lists {

class frmCouleurs : public forms::Form
{
public:
    frmCouleurs();

    forms::ControlArray<forms::Label> Label { this, "Label" };
    forms::ControlArray<forms::ComboBox> TxtFiltre { this, "TxtFiltre" }; // the field of each rule
    forms::ControlArray<forms::ComboBox> Combo { this, "Combo" }; // its operator
    forms::ControlArray<forms::TextBox> Valeur { this, "Valeur" }; // its value
    forms::ControlArray<forms::Label> txtCouleur { this, "txtCouleur" }; // its colour sample
    forms::Frame panCouleurs { this, "panCouleurs" };
    forms::ControlArray<forms::Label> Coul { this, "Coul" };
    forms::Label CurseurCoul { this, "CurseurCoul" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Before showing: the list's database, recordset (its columns are the fields offered) and
    // main table.
    void Prepare(const dao::Database& db, const dao::Recordset& rs, const QString& table);
    void SetValeurs(const QList<RegleCouleur>& regles);
    QList<RegleCouleur> GetValeurs();

    // A click on a rule's sample, then on a palette cell.
    void ChoisitEchantillon(int ligne);
    void ChoisitCouleur(int index);

protected:
    void Construit() override;
    void Form_Click() override;
    void Form_MouseUp(int Button, int Shift, double X, double Y) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void litLigne(int ligne);
    void montreLigne(int ligne);
    void cachePalette();

    EditionCouleurs m_edition;
    dao::Database m_db;
    QString m_table;
    QStringList m_references; // per entry of the field boxes (after the blank one)
    int m_ligneCouleur = -1;
    QPointF m_clic; // where the last click on the window ended, in twips
    bool m_remplissage = false;
};

} // namespace lists
