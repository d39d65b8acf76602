#pragma once
// The criteria windows of the books over the frame: the general ledger FrmEditGdL (seven variants
// by TypeEdition), the journals frmEditjou and the centralising journals frmEditjoce (TypeEdition
// False the open years, True the past year), and the free editions FrmEditLibre. Each reads its
// fields into the criteria of statements/grandlivre.h or statements/journaux.h and lets the owner
// of that logic answer the verbs of its models.

#include "platform/forms/tableau.h"
#include "platform/qorctl/controles.h"
#include "statements/fenetres/frmcriteres.h"
#include "statements/grandlivre.h"
#include "statements/journaux.h"

#include <memory>

namespace statements {

class FrmEditGdL : public FenetreCriteresEdition
{
public:
    FrmEditGdL();
    CriteresGrandLivre Criteres() const;
    bool banque() const { return TypeEdition == int(VarianteGrandLivre::Banque); }

    QString CodeEdition() const override { return DescriptionVariante(TypeEdition).code; }
    QString TitreEdition() const override { return DescriptionVariante(TypeEdition).titre; }
    QString CreeRequete() override { return statements::CreeRequete(Criteres()).value_or(QString()); }
    QString GetNewRequete() { return statements::GetNewRequete(Criteres()).value_or(QString()); }
    // The balance brought forward of the run under way; 0 outside a run.
    vb::Currency GetReport(const QString& compte) const { return m_livre ? m_livre->GetReport(compte) : vb::Currency(); }

protected:
    void Construit() override;
    void Form_Load() override;
    bool ControleGroupes() override;
    bool RequeteVide(const QString& sql) override;
    QList<QPair<QString, QString>> VariablesEdition() const override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(9); }
    // The arrows leaving a check box move among the groups.
    void ToucheFenetre(int& KeyCode, int Shift) override;

private:
    std::unique_ptr<GrandLivre> m_livre;
};

class frmEditjou : public FenetreCriteresEdition
{
public:
    frmEditjou();
    forms::ControlArray<qorctl::StdCoche> Recap { this, QStringLiteral("Recap") };
    CriteresJournaux Criteres() const;

    QString CodeEdition() const override { return DescriptionJournal(TypeEdition != 0).code; }
    QString TitreEdition() const override { return QStringLiteral("Journal"); }
    QString CreeRequete() override { return RequeteJournaux(Criteres()).value_or(QString()); }
    // True when a root-total box is checked (set by each check).
    bool Recapitulatif() const { return m_recap; }

protected:
    void Construit() override;
    void Form_Load() override;
    void AvantControle() override;
    bool ControleGroupes() override;
    bool RequeteVide(const QString& sql) override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    void FinEdition(bool imprime, const QString& sortie) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(9); }
    bool RestaureSurErreurSaisie() const override { return true; }

private:
    std::unique_ptr<EditionJournaux> m_journaux;
    bool m_recap = false;
};

class frmEditjoce : public FenetreCriteresEdition
{
public:
    frmEditjoce();
    CriteresCentralisateur Criteres() const;

    QString CodeEdition() const override { return DescriptionCentralisateur(TypeEdition != 0).code; }
    QString TitreEdition() const override { return QStringLiteral("Journal centralisateur"); }
    QString CreeRequete() override { return RequeteCentralisateur(Criteres()).value_or(QString()); }

protected:
    void Construit() override;
    void Form_Load() override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(8); }
    bool RestaureSurErreurSaisie() const override { return true; }
};

class FrmEditLibre : public FenetreCriteresEdition
{
public:
    FrmEditLibre();
    QString CodeEdition() const override;
    QString TitreEdition() const override { return QStringLiteral("Edition libre"); }
    // The model's script selects its data: the window gives no query.
    QString CreeRequete() override { return {}; }

protected:
    void Construit() override;
    void Form_Load() override;
    bool RequeteVide(const QString& sql) override;
    void FinEdition(bool imprime, const QString& sortie) override;
    void ToucheFenetre(int& KeyCode, int Shift) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(0); }
    forms::Control* ApresListeParametrages() override { return &Saisie(0); }
};

// Registers the four windows with the shell's openers (argument: TypeEdition) and the journal,
// centralising journal and ledger windows with the legal archive's requests.
void enregistreFenetresLivres();

} // namespace statements
