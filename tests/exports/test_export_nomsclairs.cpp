// The data export over the company's own tables, whose fields carry French display names: the
// zones are offered by those names and each is found back as its own field, and what is written
// (a delimited file's header, a table of another database) keeps the fields' own names.

#include "exports/definitions.h"
#include "exports/execution.h"
#include "tests/core/base_dossier.h"
#include "tests/exports/execution_zones.h"
#include "tools/schema/structure.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace exports;

namespace {

class ExportDesTablesDeLaSociete : public BaseDossierTest
{
protected:
    void declare(core::schema::Registre& r) override { structure::declareTout(r); }
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        CreeTableExport(db());
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('401000', 'Fournisseurs')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('512000', 'Banque')"));
    }
    // The run over PlanCP of the zones shown as `noms`, in account order.
    ExecutionExport execution(const QString& type, const QString& fichier, const QStringList& noms)
    {
        return executionDesZones(db(), QStringLiteral("PlanCP"), type, fichier, noms, QStringLiteral("PlanCP.Compte"));
    }
};

TEST_F(ExportDesTablesDeLaSociete, ChaqueZoneOfferteRetrouveSonPropreChamp)
{
    for (const char* nom : { "Ecritures", "HEcritures", "EcrituresModif", "EcrEnt", "HEcrEnt", "EcrEntModif", "PlanCP",
             "PlanTiers", "Journaux", "PlanAna", "PosteAna", "EcrAna", "Budget", "BudgLig" }) {
        const QString table = QString::fromLatin1(nom);
        const QStringList zones = ZonesDisponibles(db(), table);
        const dao::Fields champs = db().tableDefs()(table).fields();
        ASSERT_EQ(zones.size(), champs.Count()) << nom;
        for (int i = 0; i < champs.Count(); ++i)
            EXPECT_EQ(RetourneNom(db(), table, NomZone(zones.at(i))), champs(i).Name())
                << nom << " : " << NomZone(zones.at(i)).toStdString();
    }
    // Offered by their display names; a definition saved with the fields' own names still runs.
    QStringList noms;
    for (const QString& zone : ZonesDisponibles(db(), QStringLiteral("PlanCP")))
        noms << NomZone(zone);
    EXPECT_TRUE(noms.contains(QStringLiteral("Intitulé")));
    EXPECT_FALSE(noms.contains(QStringLiteral("Nom")));
    EXPECT_EQ(RetourneNom(db(), QStringLiteral("PlanCP"), QStringLiteral("Nom")), QStringLiteral("Nom"));
}

TEST_F(ExportDesTablesDeLaSociete, LEnTeteEtLaTableEcritsGardentLesNomsDesChamps)
{
    ExecutionExport texte = execution(QStringLiteral("D"), QStringLiteral("PLAN.TXT"),
        { QStringLiteral("Compte"), QStringLiteral("Intitulé") });
    ASSERT_EQ(texte.definition.zones.size(), 2);
    texte.definition.separateur = QStringLiteral(";");
    texte.definition.enEntete = true;
    texte.definition.suppression = true;
    ASSERT_TRUE(LanceExport(db(), texte).termine);
    QFile fichier(QDir(dossier()).filePath(QStringLiteral("PLAN.TXT")));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), QByteArray("Compte;Nom;\r\n401000;Fournisseurs;\r\n512000;Banque;\r\n"));

    ExecutionExport table = execution(QStringLiteral("A"), QStringLiteral("Comptes"),
        { QStringLiteral("Compte"), QStringLiteral("Intitulé") });
    table.definition.nomAccess = QStringLiteral("DEST");
    ecran->reponds(QStringLiteral("Oui")); // the database
    ecran->reponds(QStringLiteral("Oui")); // the table
    ASSERT_TRUE(LanceExport(db(), table).termine);
    dao::Database dest = dao::DBEngine().OpenDatabase(QDir(dossier()).filePath(QStringLiteral("DEST.MDB")));
    const dao::Fields champs = dest.tableDefs()(QStringLiteral("Comptes")).fields();
    ASSERT_EQ(champs.Count(), 2);
    EXPECT_EQ(champs(0).Name(), QStringLiteral("Compte"));
    EXPECT_EQ(champs(1).Name(), QStringLiteral("Nom"));
    dest.Close();
}

} // namespace
