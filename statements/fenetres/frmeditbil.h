#pragma once
// frmEditBil, the criteria window of the year-end statements (statements/etatsfinanciers.h): seven
// variants by TypeEdition (1 balance sheet to 7 notes). Its fields: the statement's months
// (Saisie 0 and 1, period code 2), the reference months (7 and 8, code 9), the analytic posts (4)
// and families (5, always hidden), the entry states, the edition date (6), the output (3) and
// the parameter sets. The general layout shows the reference period; the analytic one ("RESANA")
// shows "Postes:" in its row, and its output "E&dition dynamique" lists the "ANABIL" contexts
// in place of the sets and opens the screen edition instead of printing.

#include "core/divers.h"
#include "statements/etatsfinanciers.h"
#include "statements/fenetres/frmcriteres.h"

#include <memory>

namespace statements {

class frmEditBil : public FenetreCriteresEdition, public core::SourcePeriode
{
public:
    frmEditBil();
    ~frmEditBil() override;

    CriteresEtats Criteres() const;
    QString CodeEdition() const override { return VarianteEtats(TypeEdition).code; }
    QString TitreEdition() const override { return VarianteEtats(TypeEdition).titre; }
    QString CreeRequete() override { return RequeteEtat(Criteres()); }
    bool LanceEdition(const QString& sortie) override;

    // The automatic reference period ("REFAUTO") of the statement's months.
    void GetPeriode(vb::Variant& debut, vb::Variant& fin) override;
    // The reference period checked against the statement (also when the user leaves Saisie(8));
    // false after cutting an overlapping reference, with its message.
    bool TestePeriodeRef();
    // Hides the families' row, and the posts' row (general) or the reference period's (analytic),
    // moving the rows below up.
    void ArrangeForm(bool general);
    // The parameter list: the "ANABIL" contexts while the output is the dynamic edition, else
    // the edition's sets.
    void InitListeParamContext();
    bool editionDynamique() const { return m_dynamique; }
    ExecutionEtats& execution() { return m_execution; }

protected:
    void Construit() override;
    void Form_Load() override;
    void AvantControle() override;
    QList<QPair<QString, QString>> VariablesEdition() const override { return VariablesEtats(Criteres()); }
    QString StatutRequete() const override { return StatutCreationRequete; }
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    void SaisieQuittee(int Index) override;
    void Form_Activate() override;
    void DechargeFenetre() override;
    forms::Control* AvantListeParametrages() override { return &Saisie(3); }
    // The dynamic edition lists the saved contexts of "ANABIL", not the statement's sets.
    bool ParametrageDeLEdition() const override { return !m_dynamique; }

private:
    void sortieChange();
    void aideSortie();
    void masqueLigne(double haut, forms::Control* a, forms::Control* b, forms::Control* c, forms::Control* d);

    std::unique_ptr<SuiviEtats> m_progression;
    ExecutionEtats m_execution;
    bool m_dynamique = false;
    QString m_valeurDebut; // the last statement start accepted
    double m_ligne = 0; // one row's height
};

// Registers "frmEditBil" with the shell's openers (argument: TypeEdition).
void enregistreFenetreEtats();

} // namespace statements
