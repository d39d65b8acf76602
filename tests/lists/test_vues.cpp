// The saved views: their tables created or completed, the encodings of the presentation fields,
// the standard view, the initial view, and the window positions.

#include "core/schema.h"
#include "lists/vues.h"
#include "tools/schema/structure.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace lists;

namespace {

class Vues : public BaseListesTest
{
};

TEST(EncodageVue, ChaqueEntreeEstSuivieDUneTabulation)
{
    // The tab closes an entry instead of separating two: three entries give three tabs, and the
    // empty middle one shows as two tabs in a row.
    EXPECT_EQ(JoinListeVue({ "Compte", "", "Solde" }), QStringLiteral("Compte\t\tSolde\t"));
    EXPECT_EQ(DecoupeListeVue(QStringLiteral("Compte\t\tSolde\t")), QStringList({ "Compte", "", "Solde" }));
    // A lone tab reads as no entry at all, like a null string, and not as one empty entry.
    EXPECT_TRUE(DecoupeListeVue(QStringLiteral("\t")).isEmpty());
    EXPECT_TRUE(DecoupeListeVue(QString()).isEmpty());
    // A value written without its last tab reads the same.
    EXPECT_EQ(DecoupeListeVue(QStringLiteral("a\tb")), QStringList({ "a", "b" }));
}

TEST(EncodageVue, LesReglesDeCouleurFontUnAllerRetour)
{
    // The comma in "1,9" must come back intact, which works because the encoding cuts on line
    // feeds and tabs.
    const QList<RegleCouleur> regles { { "PlanCp.Compte", "Comme", "41*", 255 },
        { "Solde", "Entre", "1,9", 65280 } };
    const QString texte = JoinReglesCouleur(regles);
    // The four parts of a rule are joined by line feeds, the colour as a decimal number, and a tab
    // closes the rule, the last one included.
    EXPECT_EQ(texte, QStringLiteral("PlanCp.Compte\nComme\n41*\n255\tSolde\nEntre\n1,9\n65280\t"));
    EXPECT_EQ(DecoupeReglesCouleur(texte), regles);
}

TEST_F(Vues, LesTablesSontCreeesPuisCompleteesSurUneBaseAncienne)
{
    // This older SysVues lacks the three columns checked below, and there is no positions table,
    // so the call has to complete one table and create the other.
    execute(
        QStringLiteral("CREATE TABLE SysVues (ID COUNTER, TypeVue TEXT(10), [Table] TEXT(30), Nom TEXT(50), "
                       "Sql MEMO, Titres MEMO, Largeurs MEMO, Formats MEMO, Couleurs MEMO, ColFixe BYTE, "
                       "Modifiable BIT, [Défaut] BIT, ParamType TEXT(10), ParamNum BYTE)"));
    CreeTablesVues(db());
    // The collection must be read again before it can be trusted to show a table added since it
    // was filled.
    db().tableDefs().Refresh();
    EXPECT_TRUE(db().tableDefs().contains(TablePositions));
    for (const char* champ : { "nLigParEnreg", "TotalisableCol", "ModeSortie" })
        EXPECT_TRUE(core::ChampExiste(db(), TableVues, QString::fromUtf8(champ))) << champ;
}

TEST_F(Vues, LaVueStandardPuisLaVueInitiale)
{
    CreeTablesVues(db());
    Vue v;
    // Id 0 asks for the initial view of the type. With none saved, the load answers false instead
    // of failing.
    EXPECT_FALSE(ChargeVue(db(), QStringLiteral("LPC"), 0, v));
    const long standard = CreeVueStandard(
        db(), QStringLiteral("LPC"), QStringLiteral("PlanCp"), QStringLiteral("SELECT * FROM PlanCp"));
    Vue clients;
    clients.typeVue = QStringLiteral("LPC");
    clients.nom = QStringLiteral("Clients");
    clients.sql = QStringLiteral("SELECT * FROM PlanCp WHERE Compte LIKE '411*'");
    // The empty first title has to survive the round trip, or "Intitulé" would slide onto the
    // first column.
    clients.titres = QStringList { "", "Intitulé" };
    clients.couleurs = { { "PlanCp.Solde", "<", "0", 255 } };
    // The save must put the new id into clients: the load by clients.id further down depends on
    // it.
    EnregistreVue(db(), clients);
    // A named view now exists too, yet id 0 still gives the standard one, known by its empty name
    // and its defaut flag.
    ASSERT_TRUE(ChargeVue(db(), QStringLiteral("LPC"), 0, v));
    EXPECT_EQ(v.id, standard);
    EXPECT_TRUE(v.nom.isEmpty());
    EXPECT_TRUE(v.defaut);
    ASSERT_TRUE(ChargeVue(db(), QStringLiteral("LPC"), clients.id, v));
    EXPECT_EQ(v.nom, QStringLiteral("Clients"));
    EXPECT_EQ(v.titres, clients.titres);
    EXPECT_EQ(v.couleurs, clients.couleurs);
    const QList<Vue> toutes = VuesDuType(db(), QStringLiteral("LPC"));
    ASSERT_EQ(toutes.size(), 2);
    // The standard view comes first in the list, before the named ones.
    EXPECT_TRUE(toutes[0].nom.isEmpty());
    // Views belong to one type: those saved for "LPC" do not appear under another code.
    EXPECT_TRUE(VuesDuType(db(), QStringLiteral("LJOURN")).isEmpty());
}

TEST_F(Vues, LaPositionEstGardeeParListeEtParFenetreAppelante)
{
    CreeTablesVues(db());
    EcritPositionListe(db(), QStringLiteral("LPC"), QStringLiteral("frmSaisie"), { 100, 200, 3000, 4000 });
    // The same list and calling window again: this write replaces the first, so the left edge read
    // back is 150 and not 100.
    EcritPositionListe(db(), QStringLiteral("LPC"), QStringLiteral("frmSaisie"), { 150, 250, 3000, 4000 });
    PositionListe p;
    ASSERT_TRUE(LitPositionListe(db(), QStringLiteral("LPC"), QStringLiteral("frmSaisie"), p));
    EXPECT_EQ(p.left, 150);
    EXPECT_EQ(p.height, 4000);
    // Same list, but a calling window that never saved a position: nothing is found, and the one
    // of "frmSaisie" is not lent to it.
    EXPECT_FALSE(LitPositionListe(db(), QStringLiteral("LPC"), QStringLiteral("frmMenu"), p));
}

TEST_F(Vues, LaBaseMaitreLivreLesVuesStandardEtNommeesQuiSOuvrent)
{
    core::schema::Registre r;
    // The registry must be filled before CreeBase, which builds the master from the structure
    // declared for BaseDossier.
    structure::declareTout(r);
    const QString maitre = QFileInfo(chemin()).dir().filePath(QStringLiteral("Maitre.mdb"));
    core::schema::CreeBase(maitre, *r.base(core::schema::BaseDossier));
    dao::Database m = dao::DBEngine().OpenDatabase(maitre);
    QStringList noms;
    for (const char* code : { "LPC", "LECR", "LJOURN" }) {
        const QList<Vue> vues = VuesDuType(m, QString::fromLatin1(code));
        // Stops the test before first() is called on an empty list.
        ASSERT_FALSE(vues.isEmpty()) << code;
        EXPECT_TRUE(vues.first().nom.isEmpty());
        EXPECT_TRUE(vues.first().defaut);
        for (const Vue& v : vues) {
            noms << v.nom;
            // The standard views are the lists' default SELECTs; the named ones must open here.
            if (!v.nom.isEmpty()) {
                // Opening the recordset makes the engine resolve the tables and fields of the
                // SELECT, so a view naming one the master lacks would throw here.
                EXPECT_NO_THROW(m.OpenRecordset(v.sql).Close()) << v.sql.toStdString();
            }
        }
    }
    // The names follow the order of the codes, and an empty one starts each type: four views for
    // "LPC", then two for "LECR" and two for "LJOURN".
    EXPECT_EQ(
        noms, QStringList({ "", "Clients", "Fournisseurs", "Trésorerie", "", "Par compte", "", "Par type" }));
    Vue parCompte;
    // Position 1 in "LECR" is "Par compte", just after the standard view. It is loaded by its id
    // to go through ChargeVue as well.
    ASSERT_TRUE(
        ChargeVue(m, QStringLiteral("LECR"), VuesDuType(m, QStringLiteral("LECR")).at(1).id, parCompte));
    // value() gives an empty string past the end, so a list that is too short fails the comparison
    // without a crash.
    EXPECT_EQ(parCompte.totalisables.value(3), QStringLiteral("-1"));
    m.Close();
}

} // namespace
