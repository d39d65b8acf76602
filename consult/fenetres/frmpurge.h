#pragma once
// FrmPurge, "Suppression des écritures historiques": the period to purge, the check that it lies
// before the current fiscal year and that a fiscal-year archive covers it (else the archiving is
// offered), and the purge. Opened from "Purge des &historiques", option 137.

#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace consult {

class FrmPurge : public forms::Form
{
public:
    static constexpr int ChampDebut = 0;
    static constexpr int ChampFin = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    FrmPurge();

    qorctl::StdLabel Label1 { this, QStringLiteral("Label1") };
    forms::ControlArray<qorctl::StdLabel> Texte1 { this, QStringLiteral("Texte1") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    qorctl::StdLabel Info { this, QStringLiteral("Info") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    void TientOption() { m_optionTenue = true; }
    void Bouton_Click(int Index);
    // The purge of the period typed, or the offer to archive it first.
    void Annulation();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    bool m_optionTenue = false;
};

void enregistreFrmPurge();

} // namespace consult
