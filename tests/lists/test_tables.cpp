// The tables offered by the table chooser of the data export.

#include "core/modbase.h"
#include "lists/tables.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Adds tables with or without a NomClair property to the test database, then checks which of them
// TablesProposees offers.
class TablesProposeesTest : public BaseListesTest
{
protected:
    void table(const QString& nom, const QString& nomClair)
    {
        execute(QStringLiteral("CREATE TABLE [%1] (Code TEXT(10))").arg(nom));
        // The table was created by SQL, so the collection is refreshed before the table is looked
        // up in it by name.
        db().tableDefs().Refresh();
        if (!nomClair.isEmpty())
            core::EcritProprieteTable(
                db().tableDefs()(nom), QStringLiteral("NomClair"), dao::dbText, vb::Variant(nomClair));
    }
};

TEST_F(TablesProposeesTest, SeulesLesTablesDeLUtilisateurQuiOntUnNomClair)
{
    table(QStringLiteral("Banques"), QStringLiteral("Banques"));
    table(QStringLiteral("TmpExport"), QStringLiteral("Provisoire"));
    table(QStringLiteral("sysTools"), QStringLiteral("Outils"));
    table(QStringLiteral("Notes"), QString());
    // TmpExport and sysTools are left out despite their clear names, Notes for having none.
    EXPECT_EQ(TablesProposees(db()), QStringList({ "BANQUES", "PLANCP", "PLANTIERS" })); // the collection's order
}

} // namespace
