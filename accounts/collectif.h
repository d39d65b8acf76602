#pragma once
// ClsCol: the record class of the collective accounts (table Collectifs, list "LCOL"): a code, a
// name and the roots that make the grouping (accounts/racines.h). The criteria windows of the
// general ledger and the trial balance check a typed collective with InitIdSaisi and read it
// with Lit. It has no card: Affiche shows nothing.

#include "accounts/fiche.h"

namespace accounts {

class ClsCol : public ClsFiche
{
public:
    ClsCol();

    // The code typed in a field: true when the collective exists (loaded); `code` given back
    // trimmed.
    bool InitIdSaisi(QString& code);

    QString vRacines() const { return m_racines; }
    // Takes the roots when their syntax and their counts pass (normalised: trimmed, upper case);
    // otherwise tells why (while messages are on), keeps the roots held and answers false.
    bool setRacines(const QString& racines);
    // The count of every root: false with the refusal shown under its group's title.
    bool R_TestOccurences(const QString& racines);
    // The groups of a roots text (one a line); empty for a blank text.
    static QStringList TableauRacines(const QString& racines);

protected:
    void videEnregistrement() override { m_racines.clear(); }
    void litEnregistrement(dao::Recordset& principale) override;
    void ecritEntete(dao::Recordset& principale) override;
    QStringList manquants() const override;

private:
    QString m_racines;
};

} // namespace accounts
