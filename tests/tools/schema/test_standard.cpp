// STANDARD.MDB: the company structure with a chart and journals that the record checks accept.

#include "core/divers.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "tools/schema/standard.h"
#include "tools/schema/structure.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BaseStandard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        structure::declareTout(registre);
        chemin = dossier.filePath(structure::BaseStandard);
        structure::CreeBaseStandard(chemin, registre);
        db = dao::DBEngine().OpenDatabase(chemin);
    }
    void TearDown() override { db.Close(); }

    // Every value of one column, in the table's order.
    QStringList colonne(const QString& sql)
    {
        QStringList valeurs;
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            valeurs << vb::CStr(rs(0).Value());
        rs.Close();
        return valeurs;
    }

    QTemporaryDir dossier;
    core::schema::Registre registre;
    QString chemin;
    dao::Database db;
};

TEST_F(BaseStandard, ALaStructureDUneBaseDeSociete)
{
    EXPECT_TRUE(core::schema::CompareStructure(db, *registre.base(core::schema::BaseDossier)).isEmpty());
}

TEST_F(BaseStandard, ChaqueCompteEstUnNumeroValideEtUnique)
{
    const QStringList comptes = colonne(QStringLiteral("SELECT Compte FROM PlanCP ORDER BY Compte"));
    ASSERT_EQ(comptes.size(), structure::PlanStandard().size());
    EXPECT_EQ(QSet<QString>(comptes.begin(), comptes.end()).size(), comptes.size());
    for (const QString& compte : comptes) {
        QString normalise = compte;
        EXPECT_TRUE(core::ControleNumeroCompte(normalise)) << compte.toStdString();
        EXPECT_EQ(normalise, compte);
        const int classe = compte.left(1).toInt();
        EXPECT_TRUE(classe >= 1 && classe <= 7) << compte.toStdString();
    }
    for (const char* attendu : { "401000000", "411000000", "445661000", "445710000", "512000000", "530000000",
             "607000000", "707000000", "120000000", "129000000" })
        EXPECT_TRUE(comptes.contains(QString::fromLatin1(attendu))) << attendu;
}

TEST_F(BaseStandard, LesTiersSontLettrablesAvecLeursCoordonnees)
{
    EXPECT_EQ(colonne(QStringLiteral("SELECT Compte FROM PlanCP WHERE FLCLET <> 0 AND FlCech <> 0 "
                                     "AND (Compte LIKE '401*' OR Compte LIKE '411*')")),
        QStringList({ "401000000", "411000000" }));
    // Exactly the accounts of customers and suppliers have details.
    EXPECT_EQ(colonne(QStringLiteral("SELECT Compte FROM PlanTiers ORDER BY Compte")),
        colonne(QStringLiteral("SELECT Compte FROM PlanCP WHERE Compte LIKE '40*' OR Compte LIKE '41*' "
                               "ORDER BY Compte")));
}

TEST_F(BaseStandard, LesComptesDeTvaPortentLeurTaux)
{
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Compte, TxTVA, TvaTypeTaux FROM PlanCP WHERE TxTVA <> 0"), dao::dbOpenSnapshot);
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        const QString compte = vb::CStr(rs(0).Value());
        EXPECT_EQ(core::NatureCompte(compte), 96) << compte.toStdString();
        const double taux = vb::CDbl(rs(1).Value());
        EXPECT_EQ(vb::CStr(rs(2).Value()), taux < 10 ? QStringLiteral("2") : QStringLiteral("1"));
    }
    rs.Close();
    EXPECT_GE(n, 4);
}

TEST_F(BaseStandard, LesJournauxNeNommentQueDesComptesDuPlanDansLeursRacines)
{
    const QStringList comptes = colonne(QStringLiteral("SELECT Compte FROM PlanCP"));
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT Code, Type, Racines, CmptAtt, cmptsold FROM Journaux"), dao::dbOpenSnapshot);
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString code = vb::CStr(rs(0).Value());
        codes << code;
        const QString type = vb::CStr(rs(1).Value());
        const QString racines = vb::CStr(rs(2).Value());
        QString verifiees = racines;
        EXPECT_TRUE(racines.isEmpty() || core::ControleRacines(verifiees)) << code.toStdString();
        for (int i : { 3, 4 }) {
            const QString compte = vb::CStr(rs(i).Value());
            if (compte.isEmpty()) continue;
            EXPECT_TRUE(comptes.contains(compte)) << code.toStdString() << ' ' << compte.toStdString();
            bool admis = racines.isEmpty();
            for (const QString& racine : racines.split(u',', Qt::SkipEmptyParts))
                admis = admis || compte.startsWith(racine.trimmed());
            EXPECT_TRUE(admis) << code.toStdString() << ' ' << compte.toStdString();
        }
        EXPECT_EQ(type == QStringLiteral("T"), !vb::CStr(rs(4).Value()).isEmpty()) << code.toStdString();
    }
    rs.Close();
    EXPECT_EQ(codes.size(), structure::JournauxStandard().size());
    for (const char* type : { "A", "V", "T", "D" })
        EXPECT_FALSE(colonne(QStringLiteral("SELECT Code FROM Journaux WHERE Type = '%1'").arg(QLatin1String(type)))
                         .isEmpty())
            << type;
}

} // namespace
