// Journeys of several workstations on one data folder: each computer its own name, on the real
// program installed and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"
#include "tests/support/fichiers.h"
#include "tests/support/instantane.h"

#include <QFile>

namespace parcours {

namespace {

    // The names recorded in the data folder's LOGUTIL.DAT (20 bytes a workstation), sorted.
    QStringList enregistres(const QString& donnees)
    {
        QFile f(QDir(donnees).filePath(QStringLiteral("LOGUTIL.DAT")));
        QStringList noms;
        if (!f.open(QIODevice::ReadOnly)) return noms;
        for (QByteArray n = f.read(20); !n.isEmpty(); n = f.read(20))
            if (!n.trimmed().isEmpty()) noms << QString::fromLatin1(n).trimmed();
        noms.sort();
        return noms;
    }

} // namespace

// A second computer joins the data folder while the first one works: the name of the first is
// offered, and refused while it runs; the window stays, the second computer gets a name of its
// own and works in the same company, without any warning about a previous session.
TEST_F(Parcours, UnSecondPosteSeVoitRefuserLeNomDuPremierQuiTournePuisCreeLeSien)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    ASSERT_TRUE(installe(QStringLiteral("poste2")));
    auto poste2 = demarre(QStringLiteral("poste2"));
    ASSERT_TRUE(poste2->attends(QStringLiteral("frmUtilisateurs"))) << poste2->etat().toStdString();
    // The computers of the data folder only, not the first one's link to the accounting server.
    EXPECT_EQ(poste2->texte(QStringLiteral("frmUtilisateurs"), QStringLiteral("ListUtil")),
        QStringLiteral("POSTE1"));
    // Enter validates the name selected.
    ASSERT_TRUE(poste2->touches(QStringLiteral("{ENTER}")));
    const Boite refus = repond(*poste2, QStringLiteral("Information"), QStringLiteral("Ok"));
    EXPECT_TRUE(refus.texte.contains(QStringLiteral("L'identifiant \"POSTE1\" est déjà")))
        << refus.texte.toStdString();
    EXPECT_TRUE(refus.texte.contains(QStringLiteral("utilisé sur un autre poste.")))
        << refus.texte.toStdString();
    ASSERT_TRUE(poste2->attendsModale(QStringLiteral("frmUtilisateurs"))) << poste2->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(identifie(*poste2, QStringLiteral("POSTE2")));

    ASSERT_TRUE(poste2->attends(QStringLiteral("frmChoixSoc"))) << poste2->etat().toStdString();
    ASSERT_TRUE(poste2->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste2->attendsFermeture(QStringLiteral("frmChoixSoc"))) << poste2->etat().toStdString();
    ASSERT_TRUE(poste2->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste2->etat().toStdString();
    EXPECT_FALSE(poste2->boite().existe()) << poste2->boite().texte.toStdString();

    // Who works: each workstation and its link to the accounting server, under its own name.
    EXPECT_EQ(enregistres(m_donnees),
        (QStringList { QStringLiteral("COMP_POSTE1"), QStringLiteral("COMP_POSTE2"), QStringLiteral("POSTE1"),
            QStringLiteral("POSTE2") }));

    ASSERT_NO_FATAL_FAILURE(quitte(*poste2));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(enregistres(m_donnees), QStringList());
}

// Started on another data folder ("/CH:", a copy of the first), the program and its automation
// server work there: the folder PROJET.INI names stays as it was to the byte and to the
// modification time, while the other folder records the workstation and the server's connection.
TEST_F(Parcours, LancerSurUnAutreDossierDeDonneesNeToucheRienDuDossierDuProjet)
{
    {
        auto poste = demarre();
        ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
        ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    }
    const QString autre = m_temp->filePath(QStringLiteral("autre"));
    ASSERT_TRUE(vztest::copieDossier(m_donnees, autre));
    const QString projet = m_programme + QStringLiteral("/PROJET.INI.TXT");
    const QByteArray projetAvant = vztest::contenu(projet);
    const vztest::Instantane avant = vztest::instantane(m_donnees);

    QString dossier = vztest::dossierWindows(autre);
    dossier.chop(1);
    auto poste = demarre(QStringLiteral("poste1"), {}, { QStringLiteral("/CH:") + dossier });
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    // While it runs: the workstation and the server's connection are those of the other folder.
    EXPECT_EQ(enregistres(autre).size(), 2) << enregistres(autre).join(u' ').toStdString();
    const QStringList pendant = vztest::differences(avant, vztest::instantane(m_donnees));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_TRUE(pendant.isEmpty()) << pendant.join(u'\n').toStdString();
    const QStringList apres = vztest::differences(avant, vztest::instantane(m_donnees));
    EXPECT_TRUE(apres.isEmpty()) << apres.join(u'\n').toStdString();
    EXPECT_EQ(vztest::contenu(projet), projetAvant);
}

} // namespace parcours
