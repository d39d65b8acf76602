#pragma once
// frmListeFiltre, "Filtres réalisés": up to three lines of field, operator and value that filter
// a list window. The list loads its conditions into it, shows it, waits, and unless the dialog
// was left with Escape reads them back (GetValeurs) and filters its rows.

#include "lists/liste.h"
#include "lists/requete.h"
#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace lists {

class frmListeFiltre : public forms::Form, public ProprietaireListe
{
public:
    frmListeFiltre();

    static constexpr int Lignes = 3;
    // The entry settings of a value: with the search button (F4) only when a list is offered.
    static inline const QString ParamValeur = QStringLiteral("A30000 SEL");
    static inline const QString ParamValeurListe = QStringLiteral("A30000 SEL RCH");

    forms::ControlArray<forms::Label> Label { this, "Label" };
    // 0 to 2: the fields of the lines (text the display name, Tag the reference, F4 or the
    // button the field chooser); 4 to 6: their values.
    forms::ControlArray<qorctl::StdSais> TxtFiltre { this, "TxtFiltre" };
    forms::ControlArray<forms::ComboBox> Combo { this, "Combo" }; // operators
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Before showing: the list's database, recordset and main table.
    void Prepare(const dao::Database& db, const dao::Recordset& rs, const QString& table);
    bool FlagSortie() const { return m_sortie; }
    void SetValeurs(const QList<LigneFiltre>& conditions);
    // The complete lines (field and operator set); `conditions` unchanged when left by Escape.
    void GetValeurs(QList<LigneFiltre>& conditions) const;
    void RAZFiltre();
    // The field chooser of line i (priority level 1), the field box as its target.
    void ChoisitChamp(int ligne);
    // The list offered for the value of line i ("" none), and its opening (F4 on the value).
    QString ListeOfferte(int ligne) const;
    void ChoisitValeur(int ligne);
    void FromQorListe(Liste& liste, const QString& typeListe, int& indexBouton) override;

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void champChange(int ligne);
    void videLigne(int ligne);
    QString reference(int ligne) const;

    dao::Database m_db;
    dao::Recordset m_rs;
    QString m_table;
    bool m_sortie = false;
    int m_ligneValeur = -1; // the line whose value list is open
    void suivant();
};

} // namespace lists
