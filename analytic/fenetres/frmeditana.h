#pragma once
// The criteria windows of the analytic editions, over the editions' criteria frame
// (statements/fenetres/frmcriteres.h): frmEditAjg (TypeEdition 1 the analytic journal "ANAJOU",
// 2 the ledger "ANAGDL", 3 the statistics "ANASTA") and frmBalAna (the analytic balance
// "BALANA"). Both read their fields into the criteria of analytic/editionsana.h and answer the
// models through its runs; the output "E&dition dynamique" ("D") lists the screen edition's
// contexts ("ANAJOUR", "ANABAL") and fills the workstation's table for the screen edition instead
// of printing. The table goes with the window.

#include "analytic/editionsana.h"
#include "statements/fenetres/frmcriteres.h"

#include <memory>

namespace analytic {

// What both windows share: the dynamic output and its contexts, the table, the preference
// "ANARAC", the preferences button.
class FenetreEditionAna : public statements::FenetreCriteresEdition
{
public:
    bool editionDynamique() const { return m_dynamique; }
    bool racinesCumulees() const { return m_racinesCumulees; }
    // The parameter list: the screen edition's contexts while the output is "D" (the first saved
    // one chosen), else the edition's sets.
    void InitListeParamContext();
    void InitPreferences();
    bool LanceEdition(const QString& sortie) override;
    const QString& tableDynamique() const;

protected:
    explicit FenetreEditionAna(const QString& nom);
    // The contexts' code, the dynamic statement into `table`, its index, its display names.
    virtual QString CodeContexte() const = 0;
    virtual QString TableDuPoste() const = 0;
    virtual QString RequeteDynamique(const QString& table) = 0;
    virtual QString IndexDynamique() const = 0;
    virtual QString NomClairDynamique() const = 0;
    virtual QList<QPair<QString, QString>> NomsChampsDynamiques() const = 0;
    virtual int AideEdition() const = 0;

    // After ChargeCadre: the output "D" first, the preferences, the list.
    void ChargeSortie();
    void SaisieQuittee(int Index) override;
    void DechargeFenetre() override;
    bool ParametrageDeLEdition() const override { return !m_dynamique; }
    bool ControleFiltre();
    void BoutonFenetre(int Index) override;
    void ConstruitPreferences();

    int m_indexSortieAna = 8;

private:
    void sortieChange();
    void aideSortie();

    bool m_dynamique = false;
    bool m_racinesCumulees = false;
    std::unique_ptr<TableDynamique> m_table;
};

class frmEditAjg : public FenetreEditionAna
{
public:
    static constexpr int CocheLiees = 3;
    static constexpr int CocheNonLiees = 4;

    frmEditAjg();
    CriteresEditionAna Criteres() const;
    QString CodeEdition() const override { return DescriptionAna(TypeEdition).code; }
    QString TitreEdition() const override { return DescriptionAna(TypeEdition).titre; }
    QString CreeRequete() override;
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;
    ExecutionEditionAna& execution() { return m_run; }

protected:
    void Construit() override;
    void Form_Load() override;
    bool ControleGroupes() override;
    void CocheCliquee(int Index) override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(8); }
    QString CodeContexte() const override { return ContexteAjg; }
    QString TableDuPoste() const override { return TableTempoAjg(); }
    QString RequeteDynamique(const QString& table) override;
    QString IndexDynamique() const override { return QStringLiteral("NumEcr;Lig;Code"); }
    QString NomClairDynamique() const override { return QStringLiteral("Edition Comptable"); }
    QList<QPair<QString, QString>> NomsChampsDynamiques() const override;
    int AideEdition() const override { return DescriptionAna(TypeEdition).aide; }

private:
    ExecutionEditionAna m_run;
    bool m_coches = false;
};

class frmBalAna : public FenetreEditionAna
{
public:
    forms::ControlArray<qorctl::StdCoche> Recap { this, QStringLiteral("Recap") };

    frmBalAna();
    CriteresBalanceAna Criteres() const;
    QString CodeEdition() const override { return CodeBalanceAna; }
    QString TitreEdition() const override { return TitreBalanceAna; }
    QString CreeRequete() override { return RequeteBalanceAna(Criteres()); }
    ExecutionBalanceAna& execution() { return m_run; }

protected:
    void Construit() override;
    void Form_Load() override;
    bool ControleGroupes() override;
    void DebutEdition() override { m_run.Debut(); }
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    forms::Control* AvantListeParametrages() override { return &Saisie(8); }
    QString CodeContexte() const override { return ContexteBalanceAna; }
    QString TableDuPoste() const override { return TableTempoBalance(); }
    QString RequeteDynamique(const QString& table) override;
    QString IndexDynamique() const override { return QStringLiteral("Code;Compte"); }
    QString NomClairDynamique() const override { return QStringLiteral("Balance"); }
    QList<QPair<QString, QString>> NomsChampsDynamiques() const override;
    int AideEdition() const override { return 104; }

private:
    ExecutionBalanceAna m_run;
};

// Registers "frmEditAjg" (argument: TypeEdition) and "frmBalAna" with the shell's openers.
void enregistreFenetresEditions();

} // namespace analytic
