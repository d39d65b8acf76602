#pragma once
// A company database for the criteria and the screen edition: the list browser's chart of
// accounts and third parties (related by account), with the tables of the saved criteria and of
// the saved contexts.

#include "editions/requeteecran.h"
#include "tests/lists/base_listes.h"

class BaseEditionsTest : public BaseListesTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        BaseListesTest::declare(r);
        editions::declareStructureEditions(r);
    }
};
