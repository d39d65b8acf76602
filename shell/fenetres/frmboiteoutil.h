#pragma once
// The toolbox window "Boîte à outils" and its password window, over shell::BoiteOutil.
// OuvreBoiteOutil is the main window's way in: the right to option 140 with no other workstation
// in the company, the toolbox password, then the window until it closes.

#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include "shell/boiteoutil.h"

namespace shell {

void OuvreBoiteOutil();

class frmMotPasse : public forms::Form
{
public:
    frmMotPasse();

    forms::ControlArray<qorctl::StdLabel> Texte { this, "Texte" };
    forms::ControlArray<qorctl::StdSais> Saisie { this, "Saisie" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };

    // Asks the password; true once the right one was validated. An installation without a
    // toolbox password says so and opens nothing.
    static bool GetMotDePasse();
    void Bouton_Click(int Index);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
};

class frmBoiteOutil : public forms::Form
{
public:
    frmBoiteOutil();

    forms::ListBox lst { this, "lst" };
    qorctl::StdLabel Label1 { this, "Label1" };
    qorctl::StdLabel Descriptif { this, "Descriptif" };
    forms::ControlArray<qorctl::StdLabel> Label3 { this, "Label3" };
    forms::ControlArray<qorctl::StdBout> Bouton { this, "Bouton" };
    forms::CommonDialog ComDial { this, "ComDial" };

    void Bouton_Click(int Index);
    // mode 0 imports from a library, 1 exports the set `numero`.
    void ImportExportBoiteOutil(int mode, const QString& type, int numero);
    void Edt_Prepare(const QString& sortie);

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void remplit();
    void selection();
    int numeroSelectionne() const;
    QString choisitBibliotheque(int mode);

    BoiteOutil m_boite;
    QList<ProcedureOutil> m_liste;
};

} // namespace shell
