#pragma once
// The company closed at once: the program's close waits a second for the other workstations.

#include "company/societes.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"

class FermetureImmediate : public company::ServicesSociete
{
public:
    void FermeDossier() override
    {
        for (dao::Database* db : { &core::base().DbDossier, &core::base().DbParam })
            if (!db->isNothing()) {
                db->Close();
                *db = dao::Database();
            }
    }
};
