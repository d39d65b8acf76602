#pragma once
// frmRechNumFax, "Paramètres d'envoi": the recipient of a fax job outside a batch. The name,
// number, send date and time are typed or the name and number taken from the fax directory
// (double click or Enter on a line); "&Valider;F2" needs a number (blanks pass: the check is on
// the empty text) and records the fax with FixeParamFax; "&Quitter;Ech" and the system menu
// give false.

#include "platform/dao/dao.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

#include <optional>

namespace fax {

class frmRechNumFax : public forms::Form
{
public:
    frmRechNumFax();

    forms::ControlArray<qorctl::StdSais> SAISIE { this, QStringLiteral("SAISIE") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ListBox ListAnnu { this, QStringLiteral("ListAnnu") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Fills the fields given (number, date, time, name; the title is held), opens the window
    // modally over the main window; true when it was validated.
    static bool AffRechercheFax(const std::optional<QString>& numero = std::nullopt,
        const std::optional<QString>& date = std::nullopt, const std::optional<QString>& heure = std::nullopt,
        const std::optional<QString>& nom = std::nullopt, const std::optional<QString>& titre = std::nullopt);
    // 1 validates, 0 leaves.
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
    void remplitAnnuaire();
    void choisitLigne();

    bool m_ok = false;
    QString m_titre;
    QStringList m_codes; // the directory code of each line of ListAnnu
    dao::Recordset m_annuaire;
};

// The fax windows: the recipient of a fax job outside a batch, the fax mode window and the fax
// manager.
void enregistreFenetres();

} // namespace fax
