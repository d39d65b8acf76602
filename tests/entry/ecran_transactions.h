#pragma once
// A test screen that notes, for every box shown and every window opened, how deep the
// workstation-wide transaction bracket was at that moment: what waits on the user must come
// before the bracket opens (or after it closes), since the bracket holds every other workstation.
//
//     ecran.reset(); // the fixture's screen goes first
//     auto* e = new EcranTransactions;
//     ecran.reset(e);
//     ... the logic under test ...
//     EXPECT_EQ(e->niveaux, QList<int>({ 0, 0 }));

#include "company/transaction.h"
#include "core/ecranscript.h"

#include <QList>

class EcranTransactions : public core::EcranScript
{
public:
    int MontreMessage(const core::BoiteMessage& boite) override
    {
        niveaux << company::etatTransactions().NiveauTransaction;
        return EcranScript::MontreMessage(boite);
    }
    bool OuvreFenetre(core::LogiqueFenetre& logique, core::ModeOuverture mode) override
    {
        niveaux << company::etatTransactions().NiveauTransaction;
        return EcranScript::OuvreFenetre(logique, mode);
    }
    QList<int> niveaux;
};
