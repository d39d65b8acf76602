#pragma once
// A company database made from every declaration the shell reads (the core's, the shell's and
// its neighbours'), opened as DbDossier in a temporary folder.

#include "accounts/schema_comptes.h"
#include "company/schema_societe.h"
#include "tests/core/base_dossier.h"

#include "server/schema_serveur.h"
#include "session/schema_session.h"
#include "tools/schema/structure.h"

class BaseSocieteTest : public BaseDossierTest
{
protected:
    void declare(core::schema::Registre& r) override
    {
        core::schema::declareStructureCore(r);
        session::declareStructureSession(r);
        structure::declareVoisinsSession(r);
        company::schema::declareDefSte(r);
        server::declareStructureServeur(r);
        accounts::declareStructureComptes(r);
    }
    // The company record with its fiscal years (texts "dd/mm/yyyy"; empty for none).
    void fiscal(const QString& debutN, const QString& finN, const QString& debutN1, const QString& finN1)
    {
        auto date = [](const QString& t) { return t.isEmpty() ? QStringLiteral("Null") : QStringLiteral("#%1#").arg(mdy(t)); };
        execute(QStringLiteral("DELETE * FROM DefSte"));
        execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, [DatDebN+1], [DatFinN+1], Monnaie, NbreDec) "
                               "VALUES ('Boulangerie Martin', %1, %2, %3, %4, 'E', 2)")
                    .arg(date(debutN), date(finN), date(debutN1), date(finN1)));
    }
    static QString mdy(const QString& jjmmaaaa)
    {
        const QStringList p = jjmmaaaa.split(u'/');
        return p.at(1) + u'/' + p.at(0) + u'/' + p.at(2);
    }
};
