#pragma once
// The tests of the company windows: the fixture of the logic's tests with the forms test driver,
// which answers the boxes, and the windows the logic opens registered.

#include "company/fenetres/frmutilisateurs.h"
#include "dialogs/fenetres/enregistrement.h"
#include "platform/forms/message.h"
#include "platform/forms/pilote.h"
#include "tests/company/fixture.h"

class CompanyFenetresTest : public CompanyBase
{
protected:
    void SetUp() override
    {
        CompanyBase::SetUp();
        dialogs::enregistreFenetres();
        company::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        pilote.reset();
        CompanyBase::TearDown();
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const forms::BoiteMessage& b : pilote->messages().boites())
            t << b.texte;
        return t;
    }

    std::unique_ptr<forms::Pilote> pilote;
};
