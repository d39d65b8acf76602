#pragma once
// The trial balances' criteria windows: frmEditBal (general balance, TypeEdition 0; historic, 1;
// edition "EDBALG") and frmEditBal2 (customers 0, suppliers 1, third parties 2, global 3;
// "EDBALGLO"). Both are criteria windows of the frame; what they add is their fields (period,
// accounts, collective group for frmEditBal, order, root totals, entry states, carry-forward,
// account states), the query and the verbs of statements/balance.h.

#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "statements/balance.h"
#include "statements/fenetres/frmcriteres.h"

namespace statements {

class FenetreBalanceCriteres : public FenetreCriteresEdition
{
public:
    forms::ControlArray<qorctl::StdCoche> Recap { this, QStringLiteral("Recap") };

    // The criteria of the fields as they are now.
    CriteresBalance Criteres() const;
    QList<int> Recapitulatifs() const;
    // The balance's query (frmEditBal2: with an account and a place, 2 before the period, 1 after).
    QString CreeRequete() override { return RequeteBalance(Criteres()); }
    QString CreeRequete(const QString& compte, int place) { return RequeteBalance(Criteres(), compte, place); }

    QString CodeEdition() const override { return CodeBalance(m_genre); }
    QString TitreEdition() const override { return TitreBalance(m_genre, TypeEdition); }
    // True when a root-total box is checked (recomputed by each check).
    bool Recapitulatif() const { return m_recap; }

protected:
    FenetreBalanceCriteres(const QString& nom, FenetreBalance genre);

    void Construit() override;
    void Form_Load() override;
    void AvantControle() override;
    bool ControleGroupes() override;
    void DebutEdition() override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    void SaisieQuittee(int Index) override;
    forms::Control* AvantListeParametrages() override { return &Coche(4); }

private:
    void classementChange();
    void Recap_KeyDown(int Index, int& KeyCode);
    bool generale() const { return m_genre == FenetreBalance::Generale; }

    FenetreBalance m_genre;
    VerbesBalance m_verbes;
    bool m_recap = false;
};

class frmEditBal : public FenetreBalanceCriteres
{
public:
    frmEditBal()
        : FenetreBalanceCriteres(QStringLiteral("frmEditBal"), FenetreBalance::Generale)
    {
    }
};

class frmEditBal2 : public FenetreBalanceCriteres
{
public:
    frmEditBal2()
        : FenetreBalanceCriteres(QStringLiteral("frmEditBal2"), FenetreBalance::Tiers)
    {
    }
};

// Registers "frmEditBal" and "frmEditBal2" with the shell's openers (argument: TypeEdition) and
// frmEditBal2 with the legal archive's requests.
void enregistreFenetresBalances();

} // namespace statements
