// The export definitions: the table made and brought from its earlier layout, and a definition
// saved, read back and deleted.

#include "exports/definitions.h"
#include "platform/dao/constantes.h"
#include "tests/exports/base_exports.h"

#include <gtest/gtest.h>

using namespace exports;

namespace {

// Adds nothing to the base fixture; the separate name only groups these tests. Each one runs on a
// fresh fixture object, so definitions saved in one test are reached through that test's own db().
class DefinitionsExport : public BaseExportsTest
{
};

TEST_F(DefinitionsExport, LaTableACesOnzeChampsEtSonNomClair)
{
    // The body makes no table before reading this one, so the base fixture must already have
    // prepared it.
    const dao::TableDef t = db().tableDefs()(QStringLiteral("Export"));
    // An ASSERT, because the next lines read fields by position, and position 8 needs at least
    // nine of them.
    ASSERT_EQ(t.fields().Count(), 11);
    EXPECT_EQ(t.fields()(0).Name(), QStringLiteral("Nom"));
    EXPECT_EQ(t.fields()(8).Name(), QStringLiteral("ListeChamps"));
    EXPECT_EQ(t.fields()(8).Type(), dao::dbMemo);
    EXPECT_EQ(vb::CStr(t.properties()(QStringLiteral("NomClair")).Value()), QStringLiteral("Export"));
    EXPECT_TRUE(t.indexes()(QStringLiteral("Nom")).Primary());
    // Made again, a table of the current layout is left as it is.
    EcritDefinition(db(), DefinitionExport { .nom = QStringLiteral("GARDE") });
    // GARDE is the witness: had the second call rebuilt the table, the row would be gone and the
    // read below would return an empty optional.
    CreeTableExport(db());
    EXPECT_TRUE(LitDefinition(db(), QStringLiteral("GARDE")).has_value());
}

TEST_F(DefinitionsExport, EnregistreeRelueEtSupprimee)
{
    DefinitionExport d;
    d.nom = QStringLiteral("ABC");
    d.table = QStringLiteral("PlanCp");
    d.type = QStringLiteral("D");
    d.fichier = QStringLiteral("PLAN.TXT");
    // The two flags get opposite values, so columns swapped between writing and reading would fail
    // the checks further down.
    d.enEntete = false;
    d.suppression = true;
    d.separateur = QStringLiteral(";");
    // The first two zones of PlanCp are the account number and the title, in the order
    // ZonesParDefautSelonLeType checks.
    d.zones = ZonesDisponibles(db(), d.table).mid(0, 2);
    d.filtre = QStringLiteral("Tag 0=x|");
    d.tris = QStringLiteral("Saisie 1=y|");
    EcritDefinition(db(), d);
    // Saved under another name, the first stays.
    d.nom = QStringLiteral("ABD");
    // Cut to one zone so that the two definitions differ: if saving ABD had touched ABC, ABC would
    // no longer read back with two zones.
    d.zones = d.zones.mid(0, 1);
    EcritDefinition(db(), d);
    const std::optional<DefinitionExport> abc = LitDefinition(db(), QStringLiteral("ABC"));
    const std::optional<DefinitionExport> abd = LitDefinition(db(), QStringLiteral("ABD"));
    ASSERT_TRUE(abc && abd);
    // A zone is one string in three parts, name, width in brackets and format, separated by tabs.
    // The last tab stays even when the format is empty.
    EXPECT_EQ(abc->zones, QStringList({ QStringLiteral("N° de compte\t(9)\t"), QStringLiteral("Intitulé\t(30)\t") }));
    EXPECT_EQ(abd->zones.size(), 1);
    EXPECT_FALSE(abc->enEntete);
    EXPECT_TRUE(abc->suppression);
    EXPECT_EQ(abc->separateur, QStringLiteral(";"));
    EXPECT_EQ(abc->filtre, QStringLiteral("Tag 0=x|"));
    EXPECT_EQ(abc->tris, QStringLiteral("Saisie 1=y|"));
    EXPECT_TRUE(SupprimeDefinition(db(), QStringLiteral("ABC")));
    EXPECT_FALSE(LitDefinition(db(), QStringLiteral("ABC")).has_value());
    // An empty name deletes nothing and is answered with false.
    EXPECT_FALSE(SupprimeDefinition(db(), QString()));
}

TEST_F(DefinitionsExport, ZonesParDefautSelonLeType)
{
    // Asked for in lower case, the table is still found. Creation is the one zone here with a
    // format, [JJMMAA], whose six letters match its width of 6.
    EXPECT_EQ(ZonesDisponibles(db(), QStringLiteral("plancp")),
        QStringList({ QStringLiteral("N° de compte\t(9)\t"), QStringLiteral("Intitulé\t(30)\t"), QStringLiteral("Classe\t(6)\t"),
            QStringLiteral("Solde\t(15)\t"), QStringLiteral("Creation\t(6)\t[JJMMAA]") }));
    // RetourneNom goes from the label shown to the field name: the label differs for Compte, is
    // the same for Solde, and an unknown label gives an empty string.
    EXPECT_EQ(RetourneNom(db(), QStringLiteral("PlanCp"), QStringLiteral("N° de compte")), QStringLiteral("Compte"));
    EXPECT_EQ(RetourneNom(db(), QStringLiteral("PlanCp"), QStringLiteral("Solde")), QStringLiteral("Solde"));
    EXPECT_EQ(RetourneNom(db(), QStringLiteral("PlanCp"), QStringLiteral("Absent")), QString());
    // Any table of the company, the system's own among them; an unknown one is not offered.
    execute(QStringLiteral("CREATE TABLE SysEssai (Code TEXT(4))"));
    execute(QStringLiteral("CREATE TABLE MSysEssai (Code TEXT(4))"));
    // For this table the zone takes the field's own name, and its width comes from TEXT(4).
    EXPECT_EQ(
        ZonesDisponibles(db(), QStringLiteral("SysEssai")), QStringList { QStringLiteral("Code\t(4)\t") });
    // Created as MSysEssai and asked for in lower case: neither the prefix nor the case of the
    // letters excludes it.
    EXPECT_TRUE(TableExportable(db(), QStringLiteral("msysessai")));
    EXPECT_FALSE(TableExportable(db(), QStringLiteral("Inconnue")));
    // Blanks around the name are ignored.
    EXPECT_TRUE(TableExportable(db(), QStringLiteral(" PlanCp ")));
}

TEST_F(DefinitionsExport, AncienneDispositionRepriseAvecSesLignes)
{
    // The current table has to go first, since CREATE TABLE cannot make a second one under the
    // same name.
    core::SupprimeTable(db(), QStringLiteral("Export"), true);
    // Five columns only, one of them, NomUtilise, absent from the current layout. [Table] needs
    // its brackets because TABLE is a reserved word in SQL.
    execute(QStringLiteral("CREATE TABLE Export (Nom TEXT(30), NomUtilise TEXT(30), [Table] TEXT(40), TypeExport TEXT(1), "
                           "ListeChamps MEMO)"));
    execute(QStringLiteral("INSERT INTO Export (Nom, NomUtilise, [Table], TypeExport, ListeChamps) VALUES ('ANCIEN', 'x', 'PlanCp', 'P', "
                           "'Solde\t(15)\t')"));
    CreeTableExport(db());
    const dao::TableDef t = db().tableDefs()(QStringLiteral("Export"));
    EXPECT_FALSE(t.fields().contains(QStringLiteral("NomUtilise")));
    EXPECT_EQ(t.fields().Count(), 11);
    // No table named Export_Ancien may be left behind once the rows have been carried over.
    EXPECT_FALSE(db().tableDefs().contains(QStringLiteral("Export_Ancien")));
    const std::optional<DefinitionExport> d = LitDefinition(db(), QStringLiteral("ANCIEN"));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->table, QStringLiteral("PlanCp"));
    EXPECT_EQ(d->type, QStringLiteral("P"));
    EXPECT_EQ(d->zones, QStringList({ QStringLiteral("Solde\t(15)\t") }));
}

} // namespace
