#pragma once
// frmListe, the pick list: the caller fills it (InitListe, AddListe), then GetChoix shows it
// modally under a title and gives back the 1-based number of the entry chosen (double click,
// Enter or "&Valider;F2"; 0 with "&Quitter;Ech", Escape or the close box). Asked for, it offers
// "&Suppr;F10" (after "?#Confirmez-vous la suppression ?" its owner deletes the entry,
// FromListe 9) and a check box that makes the selected entry the default (FromListe 11). The
// window keeps one place per title. Each GetChoix starts from the entries added since the
// previous one.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"

#include <QStringList>

namespace dialogs {

// The owner of a pick list, called back as the user deletes an entry or changes the default.
class ProprietaireChoixListe
{
public:
    virtual ~ProprietaireChoixListe() = default;
    virtual void FromListe(int action, int index) = 0;
};

// The actions FromListe receives: an entry deleted, an entry made the default (0-based index).
inline constexpr int ActionListeSupprime = 9;
inline constexpr int ActionListeDefaut = 11;

class frmListe : public forms::Form
{
public:
    frmListe();

    forms::ListBox Liste { this, QStringLiteral("Liste") };
    qorctl::StdCoche Coche { this, QStringLiteral("Coche") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // `titreCoche`: the check box's caption ("&" before its Alt key); `indexDefaut`: the default
    // entry, 0-based (below 0 counts as 0).
    void InitListe(ProprietaireChoixListe* proprietaire, const QString& titre, bool optionSuppression,
        bool optionCocheDefaut, const QString& titreCoche = {}, int indexDefaut = 0);
    void AddListe(const QString& item);
    // Selects an entry of the list shown (errors ignored).
    void SetListIndex(int index);
    // The 1-based number of the entry chosen, 0 when none (at once, showing nothing, for an empty
    // list); `choix` the entry's text ("" when none).
    int GetChoix(const QString& titre, QString& choix);
    // A new pick list over the items: true with `choix` set when one was chosen.
    static bool Choisit(const QStringList& items, const QString& titre, QString& choix);

    // 0 leaves, 1 validates, 2 deletes.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    // The buttons and the check box act only while the pick list is the active window.
    bool active();
    void supprime();
    void cocheClic();
    void montreDefaut();
    QString cleplace() const;
    QStringList m_items;
    ProprietaireChoixListe* m_proprietaire = nullptr;
    QString m_titre;
    bool m_suppression = false;
    bool m_cocheDefaut = false;
    int m_indexDefaut = 0;
    QChar m_accelerateur;
    bool m_dansCoche = false;
};

} // namespace dialogs
