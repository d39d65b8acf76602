#pragma once
// The company of the criteria windows' tests: SOC1 with fiscal years 2007 (N) and 2008 (N+1), the
// edition models as the installation leaves them (data folder and company folder), the company
// record "Boulangerie Martin", and the criteria windows registered with the shell's openers.

#include "core/etat.h"
#include "installation/installation.h"
#include "session/editions.h"
#include "statements/fenetres/enregistrement.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

class SocieteCriteres : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        // The edition masters as the installation leaves them in the data folder (the rubric
        // settings, read there) and as the opening of a company copies the models into it.
        installation::InstalleMaitresEditions(donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        installation::InstalleMaitresEditions(donnees() + QStringLiteral("/SOC1"), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        execute(QStringLiteral("INSERT INTO DefSte (Nom) VALUES ('Boulangerie Martin')"));
        session::OuvreParamEdition();
        statements::enregistreFenetres();
    }
    void TearDown() override
    {
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        SocieteFenetres::TearDown();
    }
};
