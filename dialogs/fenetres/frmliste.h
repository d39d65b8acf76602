#pragma once
// frmListe, the choice list: the caller adds the items (AddListe), then GetChoix shows them
// modally under a title and gives back the item chosen (double click, Enter or "&Valider;F2");
// "&Quitter;Ech", Escape and the close box choose nothing. Each GetChoix starts from the items
// added since the previous one.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QStringList>

namespace dialogs {

class frmListe : public forms::Form
{
public:
    frmListe();

    forms::ListBox Liste { this, QStringLiteral("Liste") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void AddListe(const QString& item);
    // True with `choix` set when an item was chosen.
    bool GetChoix(const QString& titre, QString& choix);
    // A new choice list over the items.
    static bool Choisit(const QStringList& items, const QString& titre, QString& choix);

    // 1 validates, 0 leaves.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    QStringList m_items;
};

} // namespace dialogs
