#pragma once
// FrmEditAgee, "Balance âgée sur écritures": the aged balance of the third parties' accounts
// (edition "LBAGEE"), a criteria window of the frame. Its fields give the reference date, the
// width of the columns, the accounts, the entry states, the carry-forward and lettering boxes; the
// run (statements/balanceagee.h) prints the blocks itself when the copy starts.

#include "statements/balanceagee.h"
#include "statements/fenetres/frmcriteres.h"

namespace statements {

class FrmEditAgee : public FenetreCriteresEdition
{
public:
    FrmEditAgee();

    QString CodeEdition() const override { return EditionAgee; }
    QString TitreEdition() const override { return QStringLiteral("Balance âgée"); }
    QString CreeRequete() override { return RequeteAgee(Criteres()); }
    CriteresAgee Criteres() const;
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    // The columns of the last run.
    const Tranches& tranches() const { return m_run.tranches(); }

protected:
    void Construit() override;
    void Form_Load() override;
    bool RechercheFenetre(int Index) override;
    QList<QPair<QString, QString>> VariablesEdition() const override { return VariablesAgee(Criteres()); }
    forms::Control* AvantListeParametrages() override { return &Coche(5); }
    bool RestaureSurErreurSaisie() const override { return true; }
    // Only the parameter set is checked before the run: the state boxes are not.
    std::optional<EtatsEcritures> Etats() const override { return std::nullopt; }

private:
    ImpressionAgee m_run;
};

// Registers "FrmEditAgee" with the shell's openers.
void enregistreFenetreAgee();

} // namespace statements
