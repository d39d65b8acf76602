// The display names of the company tables and of the fields of those users search and list:
// declared for every table but the work tables and the few left out on purpose, carried by the
// masters a new company copies, and given to an older company by the upgrade's structure step.

#include "core/schema.h"
#include "maintenance/statistiques.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tools/schema/standard.h"
#include "tools/schema/structure.h"

#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using core::schema::BaseDossier;

QString nomClair(const QList<core::schema::Propriete>& proprietes)
{
    for (const core::schema::Propriete& p : proprietes)
        if (p.nom == QLatin1String("NomClair")) return vb::CStr(p.valeur).trimmed();
    return {};
}

QString nomClair(const core::schema::Table& t)
{
    return nomClair(t.proprietes);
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
    // The described tables ("Table") and fields ("Table.Champ") of a database file, by name.
    QMap<QString, QString> decrites(const QString& chemin)
    {
        dao::Database db = dao::DBEngine().OpenDatabase(chemin);
        QMap<QString, QString> r;
        for (const maintenance::LigneTable& t : maintenance::TablesDecrites(db, QStringLiteral("TMP//SYS"))) {
            r.insert(t.table, t.nom);
            for (const maintenance::LigneChamp& c : maintenance::ChampsDecrits(db.tableDefs()(t.table)))
                r.insert(t.table + u'.' + c.nom, c.nomClair);
        }
        db.Close();
        return r;
    }
    QMap<QString, QString> declarees()
    {
        QMap<QString, QString> r;
        for (const core::schema::Table& t : registre.base(BaseDossier)->tables) {
            if (nomClair(t).isEmpty()) continue;
            r.insert(t.nom, nomClair(t));
            for (const core::schema::Champ& c : t.champs)
                if (!nomClair(c.proprietes).isEmpty()) r.insert(t.nom + u'.' + c.nom, nomClair(c.proprietes));
        }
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

// The tables users search and list show every field under a French name, so that the field
// choosers and the search-index editor offer them all; the account's EnSommeil stays without one
// (the company opening removes it).
TEST_F(NomsClairs, LesChampsDesTablesRechercheesOntChacunUnNom)
{
    for (const char* nom : { "Ecritures", "EcrEnt", "HEcritures", "HEcrEnt", "EcrituresModif", "EcrEntModif",
             "PlanCP", "PlanTiers", "Journaux", "EcrAna", "PlanAna", "PosteAna", "Budget", "BudgLig" }) {
        const core::schema::Table* t = registre.table(BaseDossier, QString::fromLatin1(nom));
        ASSERT_NE(t, nullptr) << nom;
        for (const core::schema::Champ& c : t->champs) {
            const bool enSommeil = c.nom == QLatin1String("EnSommeil");
            EXPECT_EQ(nomClair(c.proprietes).isEmpty(), enSommeil) << nom << '.' << c.nom.toStdString();
        }
    }
    const auto champ = [&](const char* table, const char* nom) {
        return nomClair(registre.champ(BaseDossier, QString::fromLatin1(table), QString::fromLatin1(nom))->proprietes);
    };
    EXPECT_EQ(champ("Ecritures", "LibManu"), QStringLiteral("Libellé"));
    EXPECT_EQ(champ("HEcritures", "Compte"), QStringLiteral("Compte"));
    EXPECT_EQ(champ("EcrEnt", "LibPiece"), QStringLiteral("Libellé de la pièce"));
    // Declared with their table, kept.
    EXPECT_EQ(champ("Journaux", "ModeRapp"), QStringLiteral("Mode rapprochement"));
    EXPECT_EQ(champ("DefSte", "RegFiscal"), QStringLiteral("Régime fiscal"));
}

// A display name is what the field choosers, the data export's zones and the list's search
// column are found by again: within a table it designates only its own field, never another
// field's display name nor another field's own name.
TEST_F(NomsClairs, DansUneTableChaqueNomDeChampNeDesigneQueSonChamp)
{
    int decrits = 0;
    for (const core::schema::Table& t : registre.base(BaseDossier)->tables) {
        QMap<QString, QString> parNom; // in lower case: the field it designates
        for (const core::schema::Champ& c : t.champs)
            parNom.insert(c.nom.toLower(), c.nom);
        QMap<QString, QString> parNomClair;
        for (const core::schema::Champ& c : t.champs) {
            const QString clair = nomClair(c.proprietes).toLower();
            if (clair.isEmpty()) continue;
            ++decrits;
            const QString autre = parNom.value(clair, c.nom);
            EXPECT_EQ(autre, c.nom) << t.nom.toStdString() << '.' << c.nom.toStdString() << " porte le nom du champ "
                                    << autre.toStdString();
            EXPECT_FALSE(parNomClair.contains(clair)) << t.nom.toStdString() << '.' << c.nom.toStdString() << " et "
                                                      << parNomClair.value(clair).toStdString();
            parNomClair.insert(clair, c.nom);
        }
    }
    EXPECT_GT(decrits, 200);
}

TEST_F(NomsClairs, UnNomPourUneTableOuUnChampNonDeclaresEstRefuse)
{
    const core::schema::Propriete nom { QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("X")) };
    const std::function<void()> cas[] = {
        [&] { registre.ajoutePropriete(BaseDossier, QStringLiteral("Inconnue"), nom); },
        [&] { registre.ajouteProprieteChamp(BaseDossier, QStringLiteral("Inconnue"), QStringLiteral("Compte"), nom); },
        [&] { registre.ajouteProprieteChamp(BaseDossier, QStringLiteral("Ecritures"), QStringLiteral("Inconnu"), nom); },
    };
    for (const auto& ajoute : cas) {
        try {
            ajoute();
            ADD_FAILURE() << "accepted";
        } catch (const vb::Erreur& e) {
            EXPECT_EQ(e.numero(), 3265);
        }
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
    for (core::schema::Table& t : ancienne.tables) {
        t.proprietes.clear();
        for (core::schema::Champ& c : t.champs)
            c.proprietes.clear();
    }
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
