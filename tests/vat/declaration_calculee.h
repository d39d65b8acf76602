#pragma once
// The return the library computes from the two files the preparation writes for a return, and
// the amount of one of its rubrics, for the tests that follow the ledger up to the form.

#include "vat/preparation.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/itemrubrique.h"

#include <gtest/gtest.h>

#include <memory>

namespace vztest {

inline std::unique_ptr<vatreturn::TCalculTVA> declarationCalculee(const vat::PreparationTVA& p)
{
    auto calcul = std::make_unique<vatreturn::TCalculTVA>();
    calcul->m_FichierDonnees = vat::EcritDonneesTVA(p);
    calcul->m_FichierRubriques = vat::EcritRubriquesTVA();
    calcul->CreateRubriques();
    calcul->FillRubriques();
    return calcul;
}

// The amount of the rubric of the return (form CA3); a failure when the set lacks it.
inline double montantCA3(const vatreturn::TCalculTVA& calcul, const char* rubrique)
{
    const vatreturn::TItemRubrique* r = calcul.GetRubriqueByIdLong(QStringLiteral("CA3") + QLatin1String(rubrique));
    EXPECT_NE(r, nullptr) << rubrique;
    return r ? r->GetAsDouble() : -1e9;
}

} // namespace vztest
