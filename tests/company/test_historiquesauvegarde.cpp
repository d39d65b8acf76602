// The backup history "svgrst.irs": created with both lists, one entry per operation with its
// outcome, and the entries of two workstations writing at once both kept.

#include "fixture.h"

#include "company/historiquesauvegarde.h"
#include "platform/xml/document.h"

#include <QDir>

using namespace company;

namespace {

// The tests write the history through HistoriqueSauvegarde and check it on disk, reading the file
// again with racine() instead of asking the object. Init adds an entry at once, with its outcome
// empty, and Close later fills "resultat". The first argument of both picks the list: true for
// "sauvegardes", false for "restaurations". The second argument of Close tells whether the
// operation succeeded.
class Historique : public CompanyTest
{
protected:
    // Parses the file again at each call, so an element taken before an Init or a Close does not
    // show what that call wrote: call it again after each step.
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
    // QString() also equals an empty string, so this does not tell a missing attribute from an
    // empty one.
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
    // Both entries are opened before either is closed, and they are closed in the opposite order.
    // If Close wrote back a copy of the file kept since Init, one of the two outcomes would be
    // lost.
    HistoriqueSauvegarde poste1, poste2;
    poste1.Init(false, QStringLiteral("SOC1"), QStringLiteral("Batch3"));
    poste2.Init(false, QStringLiteral("SOC2"), donneesWin());
    poste2.Close(false, true);
    poste1.Close(false, false);
    poste1.Close(false, true); // no entry open any more: nothing
    const QList<qorxml::Element> entrees = racine().FirstChild(QStringLiteral("restaurations")).Children();
    ASSERT_EQ(entrees.size(), 2);
    // Entries stay in the order of the Init calls: poste1 comes first although it closed last.
    EXPECT_EQ(entrees.at(0).GetAttribute(QStringLiteral("resultat")),
        QStringLiteral("La restauration n'a pu aboutir."));
    EXPECT_EQ(entrees.at(0).GetAttribute(QStringLiteral("origine")), QStringLiteral("Batch3"));
    EXPECT_FALSE(entrees.at(0).HasAttribute(QStringLiteral("origine-date")));
    EXPECT_EQ(entrees.at(1).GetAttribute(QStringLiteral("resultat")), QStringLiteral("Ok"));
    EXPECT_TRUE(entrees.at(1).HasAttribute(QStringLiteral("origine-date")));
}

TEST_F(Historique, UneSauvegardeGardeLaFicheDeLaSocieteSeulementAvecUneSocieteOuverte)
{
    HistoriqueSauvegarde h;
    h.Init(true, QStringLiteral("SOC1"));
    EXPECT_FALSE(racine()
            .FirstChild(QStringLiteral("sauvegardes"))
            .FirstChild(QStringLiteral("sauvegarde"))
            .FirstChild(QStringLiteral("defste"))
            .HasChildNodes());

    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    core::base().DbDossier = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"));
    core::base().DbDossier.Execute(QStringLiteral("CREATE TABLE DefSte (Code TEXT(10), RaisonSociale TEXT(40))"));
    // The accent and the characters <, > and & check that the name survives being written to XML
    // and parsed again.
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO DefSte VALUES ('SOC1', 'Société <Un> & fils')"));
    h.Init(true, QStringLiteral("SOC1"));
    // The open database is state shared through core::base(). It is put back before the checks
    // because a failing ASSERT_TRUE leaves the test at once.
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
    // Index 1 is the second entry, counting from 0: the one of the first Init, never closed, is
    // still in the file.
    const qorxml::Element d = racine()
                                  .FirstChild(QStringLiteral("sauvegardes"))
                                  .Child(QStringLiteral("sauvegarde"), 1)
                                  .FirstChild(QStringLiteral("defste"));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d.FirstChild(QStringLiteral("SOURCE")));
    EXPECT_TRUE(d.FirstChild(QStringLiteral("COLUMNS")));
    ASSERT_TRUE(d.FirstChild(QStringLiteral("DATA")));
    EXPECT_TRUE(d.FirstChild(QStringLiteral("DATA")).Text().contains(QStringLiteral("Société <Un> & fils")));
}
