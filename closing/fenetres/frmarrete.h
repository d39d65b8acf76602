#pragma once
// frmArrete, "Arrêté intermédiaire": switches a company kept in francs to the euro in the middle
// of a fiscal year. Every journal is first closed from the start of year N up to the passage
// month, printing the closing report "CLOTM" as it goes; when every journal could be closed the
// company's books are converted to the euro. Opened from the menu "&Arrêté intermédiaire (Euro)".

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace closing {

class frmArrete : public forms::Form
{
public:
    static constexpr int ChampMois = 0;
    static constexpr int ChampSortie = 8;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    frmArrete();

    qorctl::StdLabel StdLabel1 { this, QStringLiteral("StdLabel1") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdCoche> Coche { this, QStringLiteral("Coche") };
    forms::TextBox Text1 { this, QStringLiteral("Text1") };
    qorctl::StdLabel StdLabel2 { this, QStringLiteral("StdLabel2") };
    forms::ListBox lstParam { this, QStringLiteral("lstParam") };
    forms::PictureBox PanelBouton { this, QStringLiteral("PanelBouton") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The window holds the option of the monthly closing (registered by its opener) and releases it
    // when it unloads.
    void TientOption() { m_optionTenue = true; }

    bool ControleEquilibre() const { return m_controleEquilibre; }
    bool TousJournauxClotures() const { return m_tousJournauxClotures; }

    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    // The checks before the closing: currency, parameter set, backup; true to go on.
    bool ControlesAvantCloture();
    // Asks for a backup until one of today exists; false when the user gives up.
    bool ControleSauvegarde();
    void Saisie_Sortie(int Index);
    void piege(const QString& suffixe);

    forms::Control* m_dernierControle = nullptr;
    bool m_controleEquilibre = true;
    bool m_tousJournauxClotures = false;
    bool m_optionTenue = false;
};

// The note shown in the window, as it is built at load.
QString NoteArrete();

void enregistreFrmArrete();

} // namespace closing
