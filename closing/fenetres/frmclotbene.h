#pragma once
// FrmClotBene, "Calcul du résultat": the journal, reference, date, label and the profit and loss
// accounts of the result voucher of N (closing/resultat.h). "&Valider" runs the checks in a loop
// (the monthly closing or the backup in between when they ask) and then the computation.
// Option 81, exclusive across workstations while the window is open.

#include "closing/fenetres/fenetrecloture.h"
#include "closing/resultat.h"
#include "company/droitsleves.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"
#include <optional>

namespace closing {

class FrmClotBene : public FenetreCloture
{
public:
    static constexpr int ChampJournal = 0;
    static constexpr int ChampReference = 1;
    static constexpr int ChampDate = 2;
    static constexpr int ChampLibelle = 3;
    static constexpr int ChampBenefice = 4;
    static constexpr int ChampPerte = 5;

    FrmClotBene();

    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdLabel> info { this, QStringLiteral("info") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // Fills the journal and accounts from the preferences "CLOT".
    void InitPreferences();
    // 0 closes, 1 checks and computes, 8 the preferences.
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton) override;
    // The fields as the run takes them.
    ParametresResultat parametres();

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void quitte() override { Bouton_Click(0); }
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_GotFocus(int Index);
    void Saisie_Sortie(int Index);
    void Saisie_Recherche(int Index);
    bool valideChamp(int Index);
    int m_dernier = ChampJournal;
    int m_compteListe = ChampBenefice;
    QString m_racines;
    // The rights check as the window found it, put back when it unloads.
    std::optional<company::DroitsLeves> m_droits;
    bool m_option = false;
};

void enregistreFrmClotBene();

} // namespace closing
