// The backup history "svgrst.irs": created with both lists, one entry per operation with its
// outcome, and the entries of two workstations writing at once both kept.

#include "fixture.h"

#include "company/historiquesauvegarde.h"
#include "platform/xml/document.h"

using namespace company;

namespace {

class Historique : public CompanyTest
{
protected:
    qorxml::Element racine()
    {
        document = qorxml::Document();
        document.LoadXml(QString::fromUtf8(contenu(donnees() + QStringLiteral("/svgrst.irs"))));
        return document.Root();
    }
    qorxml::Document document;
};

} // namespace

TEST_F(Historique, UnePremiereSauvegardeCreeLeFichierAvecSesDeuxListes)
{
    HistoriqueSauvegarde h;
    h.Init(true, QStringLiteral("SOC1"));
    qorxml::Element r = racine();
    EXPECT_EQ(r.Name(), QStringLiteral("historique"));
    ASSERT_TRUE(r.FirstChild(QStringLiteral("restaurations")));
    EXPECT_EQ(r.FirstChild(QStringLiteral("restaurations")).ChildCount(), 0);
    qorxml::Element e = r.FirstChild(QStringLiteral("sauvegardes")).FirstChild(QStringLiteral("sauvegarde"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e.GetAttribute(QStringLiteral("dossier")), QStringLiteral("SOC1"));
    EXPECT_EQ(e.GetAttribute(QStringLiteral("resultat")), QString());
    EXPECT_TRUE(e.FirstChild(QStringLiteral("defste")));
    h.Close(true, false);
    EXPECT_EQ(racine()
                  .FirstChild(QStringLiteral("sauvegardes"))
                  .FirstChild(QStringLiteral("sauvegarde"))
                  .GetAttribute(QStringLiteral("resultat")),
        QStringLiteral("La sauvegarde n'a pu aboutir."));
}

TEST_F(Historique, DeuxPostesQuiEcriventEnMemeTempsGardentChacunLeurEntree)
{
    HistoriqueSauvegarde poste1, poste2;
    poste1.Init(false, QStringLiteral("SOC1"), QStringLiteral("Batch3"));
    poste2.Init(false, QStringLiteral("SOC2"), donneesWin());
    poste2.Close(false, true);
    poste1.Close(false, false);
    poste1.Close(false, true); // no entry open any more: nothing
    const QList<qorxml::Element> entrees = racine().FirstChild(QStringLiteral("restaurations")).Children();
    ASSERT_EQ(entrees.size(), 2);
    EXPECT_EQ(entrees.at(0).GetAttribute(QStringLiteral("resultat")),
        QStringLiteral("La restauration n'a pu aboutir."));
    EXPECT_EQ(entrees.at(0).GetAttribute(QStringLiteral("origine")), QStringLiteral("Batch3"));
    EXPECT_FALSE(entrees.at(0).HasAttribute(QStringLiteral("origine-date")));
    EXPECT_EQ(entrees.at(1).GetAttribute(QStringLiteral("resultat")), QStringLiteral("Ok"));
    EXPECT_TRUE(entrees.at(1).HasAttribute(QStringLiteral("origine-date")));
}
