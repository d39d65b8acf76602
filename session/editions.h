#pragma once
// The edition-code operations of the company upgrade, on the table Param of the company's
// edition-parameter database (the shared recordsets of core::base()). A model is a row of Param
// found by its type (the edition code, TypParam) and number (NumParam), index TypNum.

#include "company/conversioneuro.h"

#include <QString>

namespace session {

// Opens the company's edition database when closed and the shared recordsets on Param.
void OuvreParamEdition();

// The models of `ancien` that `nouveau` lacks (by number) are copied to `nouveau`; the old
// models stay. An empty `nouveau` brings the master's models of `ancien` (data folder's
// PrmEdt.mdb) that the company lacks.
void DeriveCodeEdition(const QString& ancien, const QString& nouveau);
// The rubric set `destination` (the parameter sets of that edition code) becomes a copy of the set
// `source`; with no source set, the destination is left as it is.
void CopieRubriques(const QString& source, const QString& destination);
// The derivation, for a new code that has no model yet.
void PrepareCodeEdition(const QString& ancien, const QString& nouveau);
// The derivation, completing a new code that already has models.
void CompleteCodeEdition(const QString& ancien, const QString& nouveau);
// The models of `ancien` move to `nouveau` where their number is free there.
void RenommeCodeEdition(const QString& ancien, const QString& nouveau);

// Whether the edition has that numbered parameter set.
bool ExisteParametrageEdition(const QString& code, int numero);

// The franc editions of the financial statements bound to their statements' rubric sets: while the
// open company's parameter version is below 21002, the parameter sets of "ED_BILAN_STDFRS",
// "ED_COMPTERESULT_STDFRS", "ED_SIG_STDFRS" and "ED_CAFDETAIL_STDFRS" that exist become sets of
// "BILAN", "RESCOMPT", "SIG" and "CAF" (where their number is free there; the old ones stay), and
// the parameter version is brought up to the program's. Nothing is bound where no such set exists.
void LieRubriquesFrancs();

// The euro conversion's services with the binding above (the program installs it); its progress
// goes to `progression` (the progress window) when given.
class ServicesConversionEditions : public company::ServicesConversion
{
public:
    explicit ServicesConversionEditions(company::ServicesConversion* progression = nullptr)
        : m_progression(progression)
    {
    }
    void SetProgress(const QString& etape, int total) override
    {
        m_progression ? m_progression->SetProgress(etape, total) : company::ServicesConversion::SetProgress(etape, total);
    }
    bool DoProgress(int compteur) override { return m_progression ? m_progression->DoProgress(compteur) : true; }
    void FinProgress() override { m_progression ? m_progression->FinProgress() : company::ServicesConversion::FinProgress(); }
    void LieRubriquesFrancs() override { session::LieRubriquesFrancs(); }

private:
    company::ServicesConversion* m_progression;
};

} // namespace session
