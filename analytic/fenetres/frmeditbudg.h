#pragma once
// frmEditBudg, "Edition budgétaire": the criteria window of the two budget editions
// (analytic/editionbudget.h), opened by the budget menu with its type: 0 the forecasts
// ("BUDGPREV"), 1 the comparison with the realised amounts ("BUDGCOMP"). The user picks the range,
// the budgets, the type of budget (all, accounting, analytic with their posts), the months on each
// printed line and, for the comparison, which budgets the realised amounts keep; the model then
// reads the periods through the window's verbs and numbered values.

#include "analytic/editionbudget.h"
#include "statements/fenetres/frmcriteres.h"

#include <memory>

namespace analytic {

class frmEditBudg : public statements::FenetreCriteresEdition
{
public:
    static constexpr int ChampDu = 0;
    static constexpr int ChampAu = 1;
    static constexpr int ChampPeriode = 2;
    static constexpr int ChampBudgets = 3;
    static constexpr int ChampType = 4;
    static constexpr int ChampPostes = 5;
    static constexpr int ChampMoisParLigne = 6;
    static constexpr int ChampSortie = 8;

    frmEditBudg();

    // The realised boxes (comparison): "Budget non respecté", "Conforme à la prévision
    // pessimiste", "Conforme à la prévision".
    forms::ControlArray<qorctl::StdCoche> CocheR { this, QStringLiteral("CocheR") };
    forms::ControlArray<qorctl::StdLabel> TexteR { this, QStringLiteral("TexteR") };

    QString CodeEdition() const override;
    QString TitreEdition() const override;
    // The budgets the criteria select, by code.
    QString CreeRequete() override;
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;

    EditionBudget& edition() { return *m_edition; }
    // The selection index of the realised boxes.
    int IndexSelection() const;
    // The months per line proposed for the dates typed: the field's bound, its value when empty.
    void CalculeMoisParLigne();

protected:
    void Construit() override;
    void Form_Load() override;
    void AvantControle() override;
    bool ControleGroupes() override;
    bool RequeteVide(const QString& sql) override;
    void FinEdition(bool imprime, const QString& sortie) override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    void SaisieQuittee(int Index) override;
    void FocusApresRefus(int coche) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(ChampSortie); }
    forms::Control* ApresListeParametrages() override { return &Saisie(ChampDu); }
    void DechargeFenetre() override;

private:
    bool comparatif() const { return TypeEdition == EditionBudget::Comparatif; }
    // Field 4 changed: the posts field follows the type "A".
    void ChangeType();
    void LitCriteres();

    std::unique_ptr<EditionBudget> m_edition;
    QString m_postesGardes;
};

// Registers "frmEditBudg" with the shell's openers (the argument is the edition type).
void enregistreFenetreEditionBudget();

} // namespace analytic
