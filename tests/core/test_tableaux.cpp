// Tables handed between procedures: cells set and read, a flat text cut into rows, the rows of a
// query, and the display name of a field.

#include "tests/core/base_dossier.h"

#include "core/modbase.h"
#include "core/tableaux.h"

namespace {

using core::CelluleTableau;
using core::TableauVariant;

QStringList textes(const TableauVariant& t)
{
    QStringList r;
    for (const auto& ligne : t) {
        QStringList cellules;
        for (const auto& c : ligne) cellules << (c.isEmpty() ? QStringLiteral("<>") : vb::CStr(c));
        r << cellules.join(QLatin1Char('|'));
    }
    return r;
}

TEST(Tableaux, UneCelluleMiseAgranditLeTableauSansRienPerdre)
{
    TableauVariant t;
    core::MetCellule(t, 1, 1, QStringLiteral("a"));
    core::MetCellule(t, 3, 2, vb::Null);
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(vb::CStr(CelluleTableau(t, 1, 1)), QStringLiteral("a"));
    EXPECT_EQ(CelluleTableau(t, 3, 2).kind(), vb::Kind::String) << "a Null is kept as the empty text";
    for (const auto& [ligne, cellule] : { std::pair { 0, 1 }, std::pair { 4, 1 }, std::pair { 2, 1 }, std::pair { 1, 2 } })
        EXPECT_TRUE(CelluleTableau(t, ligne, cellule).isEmpty()) << ligne << "," << cellule;
}

TEST(Tableaux, UnTexteDecoupeEnLignes)
{
    EXPECT_EQ(textes(core::DecoupeTableau(QStringLiteral("a;b;c;d"), u';', 2)), QStringList({ "a|b", "c|d" }));
    // A last separator starts one more row, of empty cells.
    EXPECT_EQ(textes(core::DecoupeTableau(QStringLiteral("a;b;c;d;"), u';', 2)), QStringList({ "a|b", "c|d", "|" }));
    // The rest without a separator fills the rest of its row.
    EXPECT_EQ(textes(core::DecoupeTableau(QStringLiteral("a;b;c"), u';', 2)), QStringList({ "a|b", "c|c" }));
    EXPECT_TRUE(core::DecoupeTableau(QStringLiteral("a;b"), u';', 0).isEmpty());
}

class TableauxDeLaBase : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        execute(QStringLiteral("CREATE TABLE Villes (Code TEXT(5), Nom TEXT(30))"));
        execute(QStringLiteral("INSERT INTO Villes VALUES ('35000', 'Rennes')"));
        execute(QStringLiteral("INSERT INTO Villes (Code) VALUES ('29000')"));
    }
};

TEST_F(TableauxDeLaBase, LesLignesDUneRequeteAvecOuSansTitres)
{
    const QString sql = QStringLiteral("SELECT Code, Nom FROM Villes ORDER BY Code");
    EXPECT_EQ(textes(core::TableauRequete(sql, true)), QStringList({ "Code|Nom", "29000|", "35000|Rennes" }));
    EXPECT_TRUE(core::TableauRequete(QStringLiteral("SELECT * FROM Villes WHERE Code = 'X'"), false).isEmpty());
    dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
    rs.MoveNext();
    EXPECT_EQ(textes(core::RecordsetVersTableau(rs, false)), QStringList({ "35000|Rennes" }));
}

TEST_F(TableauxDeLaBase, LeNomClairDUnChampSinonSonNom)
{
    const dao::TableDef t = db().tableDefs()(QStringLiteral("Villes"));
    ASSERT_TRUE(core::EcritProprieteChamp(t.fields()(QStringLiteral("Nom")), QStringLiteral("NomClair"), dao::dbText,
        QStringLiteral(" Nom de la ville ")));
    EXPECT_EQ(core::NomChampClair(t.fields()(QStringLiteral("Nom"))), QStringLiteral("Nom de la ville"));
    EXPECT_EQ(core::NomChampClair(t.fields()(QStringLiteral("Code"))), QStringLiteral("Code"));
}

} // namespace
