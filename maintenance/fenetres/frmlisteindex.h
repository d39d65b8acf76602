#pragma once
// "Optimisation des recherches" (frmListeIndex): the user indexes of one offered table of the
// company database, deleted here; "&Créer;F9" and "&Modifier;Ent" open the index editor
// frmListeIndex1 ("Création d'un index", "Modification de l'index "), which builds the index from
// the table's fields, each ascending or descending. The decisions are maintenance/indexrecherche.h's.

#include "maintenance/indexrecherche.h"

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace maintenance {

class frmListeIndex : public forms::Form
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonCreer = 1;
    static constexpr int BoutonSupprimer = 2;
    static constexpr int BoutonModifier = 3;

    frmListeIndex();

    qorctl::StdLabel Label1 { this, QStringLiteral("Label1") };
    forms::ComboBox ListTable { this, QStringLiteral("ListTable") };
    qorctl::StdLabel Label2 { this, QStringLiteral("Label2") };
    forms::ListBox ListInd { this, QStringLiteral("ListInd") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void MajListIndex();
    void Bouton_Click(int Index);
    void ActiveForm();
    // The chosen table's name, empty when none.
    QString TableChoisie() const;

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    QList<TableIndexable> m_tables;
};

class frmListeIndex1 : public forms::Form
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    frmListeIndex1();

    qorctl::StdLabel Label1 { this, QStringLiteral("Label1") };
    forms::ListBox ListChp { this, QStringLiteral("ListChp") };
    forms::ControlArray<qorctl::StdBout> BtList { this, QStringLiteral("BtList") };
    qorctl::StdLabel Label2 { this, QStringLiteral("Label2") };
    forms::ListBox ListInd { this, QStringLiteral("ListInd") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Creation when `index` is -1, else the change of the index at that position of the table's
    // indexes.
    void ActiveForm(forms::Form* parent, int table, int index = -1);
    void Bouton_Click(int Index);
    void BtList_Click(int Index);
    const ChampsIndex& champs() const { return m_champs; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void afficheListes();
    QString libelle(const QString& nomClair) const;
    void valide();

    // The list window refreshed when this one closes, found by name then (it may be gone).
    bool m_avecParent = false;
    QString m_table;
    QString m_ancien;
    ChampsIndex m_champs;
};

// Registers "frmListeIndex" with the shell's openers.
void enregistreFenetresIndex();

} // namespace maintenance
