#pragma once
// frmInfoBalance: what a converter plug-in asks before a balance goes out in its format (qorEbpV3:
// "Info EBP", the balance journal and date). The window is made from the plug-in's items through
// the engine (MoteurEchange::GetObjBalance): its caption is "TITRE", its text "MEMO", and each of
// "SAISIE1", "SAISIE2"... a field with its label, its input format and the value the plug-in
// proposes. "&Valider;F2" hands every value back to the plug-in, which keeps them for its next
// balance exports; "&Quitter;Ech" gives up.

#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace exchange {

class frmInfoBalance : public forms::Form
{
public:
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;
    // The fields a plug-in may ask, "SAISIE1" to "SAISIE9".
    static constexpr int kSaisiesMax = 9;

    explicit frmInfoBalance(const QString& greffon);

    qorctl::StdLabel lblMemo { this, QStringLiteral("lblMemo") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void Bouton_Click(int Index);
    // True once the values were handed to the plug-in.
    bool Valide() const { return m_valide; }
    // The plug-in's items found ("SAISIE1"...), in order.
    QStringList Items() const { return m_items; }

protected:
    void Construit() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void Valider();

    QString m_greffon;
    QStringList m_items;
    bool m_valide = false;
};

// Asks the balance information of the plug-in `greffon`, when it asks any, in frmInfoBalance shown
// modally over the active window; true when it asks nothing or its values were taken.
bool DemandeInfoBalance(const QString& greffon);

} // namespace exchange
