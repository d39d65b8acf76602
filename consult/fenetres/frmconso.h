#pragma once
// frmConso: "Consolidation des écritures" (mode 0) or "Consolidation des écritures analytiques"
// (mode 1): the other company chosen in the list of the data folder's companies, the period, and
// the run with its progress and the counts of what it created. Opened by name with the mode,
// option 124.

#include "consult/consolidation.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace consult {

class FrmConso : public forms::Form
{
public:
    static constexpr int ChampDebut = 0;
    static constexpr int ChampFin = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    FrmConso();

    forms::Frame Carre3 { this, QStringLiteral("Carre3") };
    forms::ListBox LstSoc { this, QStringLiteral("LstSoc") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::Frame Panel { this, QStringLiteral("Panel") };
    forms::ProgressBar Progress { this, QStringLiteral("Progress") };
    forms::Frame PanelAna { this, QStringLiteral("PanelAna") };
    forms::ProgressBar ProgressAna { this, QStringLiteral("ProgressAna") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    int TypeConso() const { return m_type; }
    void TypeConso(int type) { m_type = type; }
    void TientOption() { m_optionTenue = true; }

    void ArrangePanel(bool traitement);
    void Bouton_Click(int Index);
    // Leaving a field: the date's input error, the period of the fiscal years (refused for the
    // entries, asked for the analytic lines); Up from the first date goes back to the list, Enter
    // on the last date launches.
    void Saisie_Sortie(int Index);

    // What the run shows and reads of the window.
    void Avance(int pourcent);
    void Compteurs(int journaux, int comptes, int postes);
    bool LitArret();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    int m_type = 0;
    bool m_enCours = false;
    bool m_arret = false;
    bool m_optionTenue = false;
    bool m_sortieEnCours = false;
    QString m_horsExerciceAccepte; // the period outside the fiscal years the user accepted
    QString periode();
};

void enregistreFrmConso();

} // namespace consult
