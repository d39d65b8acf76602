#pragma once
// FrmSupprAna, "Suppression des écritures analytiques": deletes in one go the analytic lines a
// date range, journals, posts and a provenance select (free lines, lines tied to entry lines, or
// both; only free lines when "ANA100" is "O"), after a question. What it runs is
// analytic::SupprimeEcrituresAna: one transaction with the clean-up of `FlAna`.

#include "analytic/suppressionana.h"
#include "lists/liste.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/stdsais.h"

namespace analytic {

class FrmSupprAna : public forms::Form, public lists::ProprietaireListe
{
public:
    static constexpr int ChampDu = 0;
    static constexpr int ChampAu = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampJournaux = 3;
    static constexpr int ChampPostes = 4;
    static constexpr int ChampProvenance = 5;
    static constexpr int BoutonQuitter = 0;
    static constexpr int BoutonValider = 1;

    FrmSupprAna();

    forms::Frame Cadre { this, QStringLiteral("Cadre") };
    forms::ControlArray<qorctl::StdLabel> Texte { this, QStringLiteral("Texte") };
    forms::ControlArray<qorctl::StdSais> Saisie { this, QStringLiteral("Saisie") };
    forms::ControlArray<qorctl::StdBout> Bouton { this, QStringLiteral("Bouton") };

    // The criteria on screen.
    CriteresSuppressionAna criteres() const;
    // Deletes the analytic lines the criteria select, after the question.
    void Annulation();
    void Bouton_Click(int Index);
    void FromQorListe(lists::Liste& liste, const QString& typeListe, int& action) override;
    // What the last deletion did.
    const BilanSuppressionAna& bilan() const { return m_bilan; }

protected:
    void Construit() override;
    void Form_Load() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    void Saisie_GotFocus(int Index);
    void Saisie_Recherche(int Index);
    void Saisie_Sortie(int Index);

    bool m_ana100 = false;
    int m_cible = -1; // the criteria field that receives a list's choice
    bool m_charge = false;
    BilanSuppressionAna m_bilan;
};

// Registers "FrmSupprAna" (no arguments).
void enregistreFrmSupprAna();

} // namespace analytic
