// The field chooser's lines: the columns of a recordset by display name (table.field without
// one), computed columns left out in search mode, the priority levels, the fields of named
// tables, the predefined parameters, and the column a reference names.

#include "lists/champs.h"
#include "lists/parametres.h"
#include "lists/utilitaires.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Checks the lines that ListeChamps offers and what a chosen line gives back, a reference and a
// label. champs() prepares the database, the table and the statement; handing over the recordset
// then fills the lines, so the search flag and the priority level are set before that call. Other
// tests fill the lines from named tables or from the predefined parameters, without a recordset,
// and the last one finds the column number of a reference.
class ChampsTest : public BaseListesTest
{
protected:
    // Four columns for three cases: Compte and Intitule have a display name, Solde has none, and
    // Double is computed and known by its alias alone.
    const QString kSql = QStringLiteral(
        "SELECT PlanCp.Compte, PlanCp.Intitule, PlanCp.Solde, PlanCp.Solde * 2 AS Double FROM PlanCp");
    dao::Recordset rs() { return db().OpenRecordset(kSql, dao::dbOpenDynaset); }
    ListeChamps champs()
    {
        ListeChamps c;
        c.Db = db();
        c.NomTable(QStringLiteral("PlanCp"));
        c.Sql = kSql;
        return c;
    }
    static QStringList libelles(const ListeChamps& c)
    {
        QStringList l;
        for (const LigneChamp& ligne : c.lignes())
            l << ligne.libelle;
        return l;
    }
};

TEST_F(ChampsTest, LesColonnesParLeurNomClairSinonTablePointChamp)
{
    ListeChamps c = champs();
    c.Recordset(rs());
    EXPECT_EQ(libelles(c), QStringList({ "N° de compte", "Intitulé", "PlanCp.Solde", "Double" }));
    QString reference;
    QString libelle;
    ASSERT_TRUE(c.Choix(1, reference, libelle));
    EXPECT_EQ(reference, QStringLiteral("PlanCp.Intitule"));
    EXPECT_EQ(libelle, QStringLiteral("Intitulé"));
    ASSERT_TRUE(c.Choix(3, reference, libelle));
    EXPECT_EQ(reference, QStringLiteral("Double"));
    // The lines are numbered 0 to 3, so 4 is the first index refused.
    EXPECT_FALSE(c.Choix(4, reference, libelle));
}

TEST_F(ChampsTest, EnModeRechercheLesColonnesCalculeesNeSontPasOffertes)
{
    ListeChamps c = champs();
    c.flagChercher = true;
    c.Recordset(rs());
    EXPECT_EQ(libelles(c), QStringList({ "N° de compte", "Intitulé", "PlanCp.Solde" }));
    EXPECT_FALSE(c.flagChercher); // for the next filling only
}

TEST_F(ChampsTest, UnNiveauDePrioriteNeGardeQueLesChampsQuiLOnt)
{
    AffectePriorites(db(), QStringLiteral("PlanCp"), QStringLiteral("Intitule"), { 0 });
    // With level 2 asked for, Intitule (level 0) drops out and Solde stays. Compte is left without
    // the property.
    AffectePriorites(db(), QStringLiteral("PlanCp"), QStringLiteral("Solde"), { 2 });
    ListeChamps c = champs();
    c.DefPriorite = 2;
    c.Recordset(rs());
    // A field without the property has every level; a computed column has none.
    EXPECT_EQ(libelles(c), QStringList({ "N° de compte", "PlanCp.Solde" }));
    // The odd letter case shows that the name is matched without regard to case. The lines change
    // at once, with no new call to Recordset.
    c.SupprChampClair(QStringLiteral("planCP.compte"));
    EXPECT_EQ(libelles(c), QStringList({ "PlanCp.Solde" }));
}

TEST_F(ChampsTest, SansRecordsetLesChampsDesTablesNommees)
{
    ListeChamps c;
    c.Db = db();
    c.NomTable(QStringLiteral("PlanCp"), { QStringLiteral("PlanTiers") });
    const QStringList l = libelles(c);
    EXPECT_TRUE(l.contains(QStringLiteral("Intitulé")));
    EXPECT_TRUE(l.contains(QStringLiteral("Ville (Tiers)")));
    // Five fields of PlanCp plus three of PlanTiers, the further table named in the second
    // argument.
    EXPECT_EQ(c.lignes().size(), 5 + 3);
}

TEST_F(ChampsTest, LesParametresPredefinisSeChoisissentEntreCrochets)
{
    core::schema::Registre r;
    declareParametresPredefinis(r);
    // The parameter base is created in the test's folder before NomTable runs; c is given no Db
    // here, unlike in the other tests.
    core::schema::CreeBase(dossier() + QStringLiteral("/PARAMDEF.MDB"), *r.base(BaseParametres));
    ListeChamps c;
    c.NomTable(ParametresPredefinis);
    ASSERT_TRUE(c.modeParametres());
    ASSERT_FALSE(c.lignes().isEmpty());
    // The label has two parts separated by a tab, while the reference below is the bracketed name
    // alone.
    EXPECT_EQ(c.lignes()[0].libelle, QStringLiteral("Journal\tJournal"));
    QString reference;
    QString libelle;
    ASSERT_TRUE(c.Choix(0, reference, libelle));
    EXPECT_EQ(reference, QStringLiteral("[Journal]"));
}

TEST_F(ChampsTest, LaColonneDUneReference)
{
    dao::Recordset r = rs();
    EXPECT_EQ(ColonneDeReference(r, QStringLiteral("PlanCp.Intitule")), 1);
    EXPECT_EQ(ColonneDeReference(r, QStringLiteral("Double")), 3);
    // A field of a table that the statement does not read and an empty reference both give -1,
    // since 0 is a real column.
    EXPECT_EQ(ColonneDeReference(r, QStringLiteral("PlanTiers.Nom")), -1);
    EXPECT_EQ(ColonneDeReference(r, QString()), -1);
}

} // namespace
