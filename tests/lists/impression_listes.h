#pragma once
// The list printing's fixture: the small company of the list browser with the neighbours'
// structure, the edition models as the installation leaves them (the list template among
// them), a view of the chart of accounts, and the chart's list opened on it.

#include "core/etat.h"
#include "core/modbase.h"
#include "installation/installation.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "tests/lists/base_listes.h"
#include "tools/schema/structure.h"

#include <memory>

class BaseImpressionListesTest : public BaseListesTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        BaseListesTest::declare(r);
        structure::declareVoisinsSession(r);
    }
    // The models installed and the view of "LPC" stored under that name, with those widths and
    // parameter number.
    void prepareImpression(const QString& nomVue, const QStringList& largeurs, int paramNum = 0)
    {
        installation::InstalleMaitresEditions(dossier(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT));
        lists::Vue v = vueComptes();
        v.nom = nomVue;
        v.largeurs = largeurs;
        v.paramNum = paramNum;
        lists::CreeTablesVues(db());
        lists::EnregistreVue(db(), v);
    }
    void TearDown() override
    {
        core::FermeRecordset(core::base().RsParam);
        core::FermeRecordset(core::base().RsParam2);
        if (!core::base().DbParam.isNothing()) core::base().DbParam.Close();
        BaseListesTest::TearDown();
    }
    // The list of the chart of accounts, loaded, restricted by the condition when one is given.
    std::unique_ptr<lists::Liste> ouvre(const QString& condition = {})
    {
        auto l = std::make_unique<lists::Liste>();
        lists::InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.Titre = QStringLiteral("Plan comptable");
        i.Boutons = QStringLiteral("1,&Fermer,Ech,27");
        l->Init(i);
        EXPECT_TRUE(l->Charge());
        if (!condition.isEmpty()) {
            // As an owner does: the permanent condition, then the reading with it.
            l->AddWherePrincipal(condition);
            l->AddWhere(QString());
        }
        return l;
    }
};
