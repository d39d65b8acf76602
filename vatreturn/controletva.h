#pragma once
// The checks a CA3 return must pass before it is printed as an official document: the edition
// year, the mandatory header fields, the amounts (taxes against bases and rates, totals,
// balances), the coherence of the period, then the cross checks of the return and of its annex
// 3310 A. The driver runs them in that order and stops at the first rule that fails; its message,
// one French sentence, goes back to the caller. A failed rule is no error: nothing is raised and
// no rubric changes. A rubric a rule needs and the set lacks, or a period that is not a number,
// is a failure of the library's kind, reported by the check and by the driver.
//
// Amounts are compared exactly, as doubles, without tolerance.

#include "vatreturn/edition.h"

#include <QString>

namespace vatreturn {

class TCalculTVA;
class TItemRubrique;

class TControleTVA
{
public:
    // The set is not owned; the edition gives the year the checks are approved for and the
    // annex codes of the assimilated-taxes sum.
    explicit TControleTVA(TCalculTVA* calcul, const Edition& edition = EditionCourante());
    ~TControleTVA();
    TControleTVA(const TControleTVA&) = delete;
    TControleTVA& operator=(const TControleTVA&) = delete;

    // Every check in the driver's order; false with the first failing rule's message. The annex
    // rules run when `avecAnnexe` (the annex pages are open).
    bool ControleTVA(QString& message, bool avecAnnexe);

    // Each check: true, `message` untouched, when all its rules hold; else false with the
    // message of the first rule that fails.
    bool ControleMillesime(QString& message);
    bool ControleZonesObligatoires(QString& message);
    bool ControleArithmetique(QString& message);
    bool ControleCoherence(QString& message);
    bool ControleIntercontrol(QString& message);

    bool AvecAnnexe() const { return m_AvecAnnexe; }
    // What ControleTVA sets before its checks, for a check run alone.
    void AvecAnnexe(bool annexe) { m_AvecAnnexe = annexe; }

private:
    TCalculTVA* m_CalculTVA;
    bool m_AvecAnnexe = false;
    const Edition& m_Edition;

    TItemRubrique& Rubrique(const QString& imprime, const QString& code) const;
    double Montant(const QString& imprime, const QString& code) const;
    QString Texte(const QString& code) const;
};

} // namespace vatreturn
