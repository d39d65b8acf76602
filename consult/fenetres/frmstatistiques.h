#pragma once
// The statistics editions' criteria windows, on one frame: the account statistics frmStatCmpt
// (turnover by account "STATCA", compared with the two periods before "STATCOMP"), the margins
// frmStatMarge ("STATMARGE") and the last operations frmStatDernOpe ("STATOPE", by family
// "STATOPEF"). The statements are consult/statistiques.h; the frame is the criteria windows' own
// (statements/fenetres/frmcriteres.h: entry-state boxes with "Simulation:" hidden, parameter sets,
// output, saved criteria, keys), with what the three windows share added here.

#include "consult/statistiques.h"
#include "statements/fenetres/frmcriteres.h"

namespace consult {

// What the three statistics windows share.
class FenetreStatistiques : public statements::FenetreCriteresEdition
{
protected:
    explicit FenetreStatistiques(const QString& nom);

    // The groups "Etat des écritures" (with "Simulation:" hidden later) and "Edition" (the output
    // field `sortie`, and the edition date `date`, or none when -1), then the buttons with their
    // captions; no filter button. Returns the bottom.
    void ConstruitBas(double haut, int date, int sortie, const QString& sauver, const QString& restaurer);
    // After ChargeCadre: "Simulation:" hidden and unticked, the edition date hidden when the
    // window has none, the window's height following.
    void ArrangeBas();
    // Hides a row (its label and field) and moves what lies below up by a row.
    void MasqueLigne(forms::Control& libelle, forms::Control& champ);

private:
    bool m_sansDate = false;
};

class frmStatCmpt : public FenetreStatistiques
{
public:
    static constexpr int BoutonPreferences = 8;

    frmStatCmpt();

    QString CodeEdition() const override { return CodeEditionStat(TypeEdition); }
    QString TitreEdition() const override { return QStringLiteral("Statistiques des comptes par Chiffres d'affaires"); }
    QString CreeRequete() override;
    // The criteria as the fields and preferences hold them.
    CriteresStat Criteres() const;
    void InitPreferences();
    bool PrefComp1() const { return m_prefComp1; }
    // The comparison periods of the last run (rubrics 7 to 10).
    QPair<vb::DateVB, vb::DateVB> comparaison1() const { return m_comp1; }
    QPair<vb::DateVB, vb::DateVB> comparaison2() const { return m_comp2; }

protected:
    void Construit() override;
    void Form_Load() override;
    bool RechercheFenetre(int Index) override;
    void BoutonFenetre(int Index) override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;

private:
    QString m_prefJournaux;
    bool m_prefComp1 = false;
    QPair<vb::DateVB, vb::DateVB> m_comp1, m_comp2;
    QList<CumulFamille> m_cumuls; // the family statistic's totals by family, for "CUMUL"
};

class frmStatMarge : public FenetreStatistiques
{
public:
    frmStatMarge();

    forms::ControlArray<qorctl::StdCoche> Recap { this, QStringLiteral("Recap") };

    QString CodeEdition() const override { return QStringLiteral("STATMARGE"); }
    QString TitreEdition() const override { return QStringLiteral("Statistiques marges"); }
    QString CreeRequete() override;
    // The first ticked level, 0 when none.
    int Niveau() const;
    const QString& ConditionSelection() const { return m_condition; }
    vb::Variant FROMQORIMPR(int& code, QList<vb::Variant>& args) override;

protected:
    void Construit() override;
    void Form_Load() override;
    void SaisieQuittee(int Index) override;
    void ValideFenetre() override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    forms::Control* ApresListeParametrages() override { return &Saisie(0); }

private:
    void Recap_Click(int Index);
    void prepareSelection();

    QString m_condition;
    bool m_recapEnCours = false;
};

class frmStatDernOpe : public FenetreStatistiques
{
public:
    frmStatDernOpe();

    QString CodeEdition() const override;
    QString TitreEdition() const override { return QStringLiteral("Statistique dernière opé"); }
    QString CreeRequete() override;
    // The family variant has no statement of its own.
    QString CreeRequeteFam() const { return {}; }
    CriteresDernOpe Criteres() const;
    // The buttons' and the fields' errors carry the window's own name, whatever the caption.
    QString ContexteErreur(const QString& suffixe) const override;

protected:
    void Construit() override;
    void Form_Load() override;
    bool RechercheFenetre(int Index) override;
    void ValideFenetre() override;
    vb::Variant Verbe(const QString& verbe, QList<vb::Variant>& args) override;
    vb::Variant ValeurRubrique(QList<vb::Variant>& args) override;
    forms::Control* ApresListeParametrages() override { return &Saisie(0); }
};

// Registers "frmStatCmpt" (kinds 0 and 2), "frmStatDernOpe" and "frmStatMarge".
void enregistreFenetresStatistiques();

} // namespace consult
