#pragma once
// frmArchFax, "Archive ": the journal rows sent before a number of days ago moved into a new
// archive file of the data folder's "Archive\", or one archive file shown by the fax manager
// ("Voir archive", the file typed in that folder or chosen with F4).

#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace fax {

class frmFax;

class frmArchFax : public forms::Form
{
public:
    frmArchFax();

    static constexpr int OptionVoir = 0, OptionArchiver = 1;
    static constexpr int ChampFichier = 0, ChampJours = 1;

    forms::ControlArray<forms::OptionButton> Arch { this, QStringLiteral("Arch") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel Texte { this, QStringLiteral("Texte") };
    forms::CommonDialog CDLG { this, QStringLiteral("CDLG") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Opens the window over the manager.
    void Ouvre(frmFax& gestionnaire);
    // 1 runs the chosen action, 0 closes.
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void choix();
    void cherche();
    void archive();
    void restaure();

    frmFax* m_gestionnaire = nullptr;
    QString m_choisi; // the file the dialog chose (Linux path), while the field shows it
};

} // namespace fax
