// The display names of the company tables: declared for every table but the work tables and the
// few left out on purpose, carried by the masters a new company copies, and given to an older
// company by the upgrade's structure step.

#include "core/schema.h"
#include "maintenance/statistiques.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tools/schema/standard.h"
#include "tools/schema/structure.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using core::schema::BaseDossier;

QString nomClair(const core::schema::Table& t)
{
    for (const core::schema::Propriete& p : t.proprietes)
        if (p.nom == QLatin1String("NomClair")) return vb::CStr(p.valeur).trimmed();
    return {};
}

bool tableDeTravail(const QString& nom)
{
    return nom.startsWith(QLatin1String("Sys"), Qt::CaseInsensitive)
        || nom.startsWith(QLatin1String("Tmp"), Qt::CaseInsensitive);
}

class NomsClairs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        structure::declareTout(registre);
    }
    // The described tables of a database file, by name.
    QMap<QString, QString> decrites(const QString& chemin)
    {
        dao::Database db = dao::DBEngine().OpenDatabase(chemin);
        QMap<QString, QString> r;
        for (const maintenance::LigneTable& t : maintenance::TablesDecrites(db, QStringLiteral("TMP//SYS")))
            r.insert(t.table, t.nom);
        db.Close();
        return r;
    }
    QMap<QString, QString> declarees()
    {
        QMap<QString, QString> r;
        for (const core::schema::Table& t : registre.base(BaseDossier)->tables)
            if (!nomClair(t).isEmpty()) r.insert(t.nom, nomClair(t));
        return r;
    }

    QTemporaryDir dossier;
    core::schema::Registre registre;
};

TEST_F(NomsClairs, ChaqueTableDeLaSocieteEstDecriteOuLaisseeDeCoteExpres)
{
    QStringList sansNom, ecarteesDecrites;
    for (const core::schema::Table& t : registre.base(BaseDossier)->tables) {
        const bool ecartee = tableDeTravail(t.nom) || structure::TablesNonDecrites().contains(t.nom);
        if (!ecartee && nomClair(t).isEmpty()) sansNom << t.nom;
        if (ecartee && !nomClair(t).isEmpty()) ecarteesDecrites << t.nom;
    }
    EXPECT_TRUE(sansNom.isEmpty()) << "sans nom en clair : " << sansNom.join(u' ').toStdString();
    EXPECT_TRUE(ecarteesDecrites.isEmpty()) << ecarteesDecrites.join(u' ').toStdString();
    for (const QString& t : structure::TablesNonDecrites())
        EXPECT_NE(registre.table(BaseDossier, t), nullptr) << t.toStdString();
    EXPECT_EQ(declarees().value(QStringLiteral("Ecritures")), QStringLiteral("Écritures"));
}

TEST_F(NomsClairs, UnNomPourUneTableNonDeclareeEstRefuse)
{
    try {
        registre.ajoutePropriete(BaseDossier, QStringLiteral("Inconnue"),
            { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("X")) });
        FAIL() << "accepted";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 3265);
    }
}

// What a new company copies: the master of the company file and the standard database.
TEST_F(NomsClairs, LeMaitreEtLaBaseStandardPortentLesNomsDesTables)
{
    core::schema::CreeBasesMaitres(dossier.path(), registre);
    EXPECT_EQ(decrites(dossier.filePath(BaseDossier)), declarees());
    const QString standard = dossier.filePath(structure::BaseStandard);
    structure::CreeBaseStandard(standard, registre);
    EXPECT_EQ(decrites(standard), declarees());
}

// A company made before the names: the upgrade's structure step completes the structure with the
// declarations, which adds the missing properties.
TEST_F(NomsClairs, UneSocieteAncienneLesRecoitParLaMiseAJourDeSaStructure)
{
    core::schema::Base ancienne = *registre.base(BaseDossier);
    for (core::schema::Table& t : ancienne.tables)
        t.proprietes.clear();
    const QString chemin = dossier.filePath(QStringLiteral("ancienne.mdb"));
    core::schema::CreeBase(chemin, ancienne);
    EXPECT_TRUE(decrites(chemin).isEmpty());
    {
        dao::Database db = dao::DBEngine().OpenDatabase(chemin);
        const QList<core::schema::Ecart> restants
            = core::schema::CompleteStructure(db, *registre.base(BaseDossier));
        EXPECT_TRUE(restants.isEmpty());
        db.Close();
    }
    EXPECT_EQ(decrites(chemin), declarees());
}

} // namespace
