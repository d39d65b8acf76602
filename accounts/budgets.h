#pragma once
// ClsBudget: a budget (table Budget) names an analytic post and a set of accounts, carries a
// yearly forecast, and spreads forecasts over 24 months (table BudgLig, one row per month dated
// by its last day): for each month a forecast, a pessimistic percentage and a pessimistic
// amount. Month i is the month ending i - 1 months after the start of fiscal year N, so the 24
// months run from the first month of year N. Its sheet is frmBudget, its list "LBUDGET".

#include "accounts/fiche.h"

#include <array>

namespace accounts {

inline constexpr int MoisBudget = 24;

class ClsBudget : public ClsFiche
{
public:
    ClsBudget();

    QString vNote() const { return m_note; }
    void setNote(const QString& note) { change(m_note, note); }
    QString vPosteAna() const { return m_posteAna; }
    void setPosteAna(const QString& poste) { change(m_posteAna, poste); }
    QString vComptes() const { return m_comptes; }
    void setComptes(const QString& comptes) { change(m_comptes, comptes); }
    double vPrevExer() const { return m_prevExer; }
    void setPrevExer(double montant) { change(m_prevExer, montant); }

    // The months, 1 to 24.
    QString vCodeLig(int i) const { return mois(i).code; }
    void setCodeLig(int i, const QString& code) { change(mois(i).code, code); }
    vb::Variant vMois(int i) const { return mois(i).date; }
    void setMois(int i, const vb::Variant& date) { change(mois(i).date, date); }
    double vPrevu(int i) const { return mois(i).prevu; }
    void setPrevu(int i, double montant) { change(mois(i).prevu, montant); }
    double vPourcPess(int i) const { return mois(i).pourcPess; }
    void setPourcPess(int i, double pourcentage) { change(mois(i).pourcPess, pourcentage); }
    double vMtPess(int i) const { return mois(i).mtPess; }
    void setMtPess(int i, double montant) { change(mois(i).mtPess, montant); }

    // Seeks the month's row: true when found, the row becoming current.
    bool PositionneL(const QString& code, const vb::Variant& date);

    // The last day of month i (1 to 24) of the company's fiscal years N and N+1.
    static vb::Variant DateMois(int i);

protected:
    void videEnregistrement() override;
    void litEnregistrement(dao::Recordset& principale) override;
    void ecritEntete(dao::Recordset& principale) override;
    void ecritLignes() override;
    void supprimeDepuisListe(lists::Liste& liste) override;
    // A budget's own wording: each item on a line of its own ("@le code ,").
    QStringList manquants() const override;

private:
    struct Mois
    {
        QString code;
        vb::Variant date;
        double prevu = 0;
        double pourcPess = 0;
        double mtPess = 0;
    };
    Mois& mois(int i);
    const Mois& mois(int i) const;
    // Deletes the month rows of a budget.
    void supprimeLignes(const QString& code);

    QString m_note, m_posteAna, m_comptes;
    double m_prevExer = 0;
    std::array<Mois, MoisBudget> m_mois;
};

} // namespace accounts
