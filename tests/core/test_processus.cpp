// The owner of a process's state: each owner keeps its own open company, a new one starts as a
// new process does, its registrations go with it and those of the owner it was made under stay.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "platform/dao/dao.h"
#include "platform/vb/convention.h"
#include "platform/vb/variant.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A company as a fixture opens it: its code, its folder and its database in the owner's state.
struct SocieteOuverte
{
    core::Processus processus { core::Processus::Plateforme::Inchangee };

    SocieteOuverte(const QString& code, const QString& dossier)
    {
        QDir().mkpath(dossier);
        core::dossier().CodeDossier = code;
        core::dossier().RepDossier = dossier;
        const QString fichier = dossier + QStringLiteral("/Vurezo.mdb");
        dao::DBEngine().CreateDatabase(fichier).Close();
        core::base().DbDossier = dao::DBEngine().OpenDatabase(fichier);
        core::base().DbDossier.Execute(QStringLiteral("CREATE TABLE Societe (Code TEXT(8))"));
        core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Societe (Code) VALUES ('") + code + "')");
    }
    ~SocieteOuverte() { core::FermeBase(core::base().DbDossier); }
};

class ProprietaireEtat : public ::testing::Test
{
protected:
    // Each test starts from a platform as a new process has it, and leaves it so.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir temp;
};

TEST_F(ProprietaireEtat, DeuxProprietairesCoteACoteGardentChacunSaSociete)
{
    ASSERT_TRUE(temp.isValid());
    SocieteOuverte premiere(QStringLiteral("SOC1"), temp.filePath(QStringLiteral("SOC1")));
    SocieteOuverte seconde(QStringLiteral("SOC2"), temp.filePath(QStringLiteral("SOC2")));
    for (int tour = 0; tour < 2; ++tour) {
        {
            core::Processus::Courant c(premiere.processus);
            EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
            EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Code FROM Societe"))), QStringLiteral("SOC1"));
        }
        {
            core::Processus::Courant c(seconde.processus);
            EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC2"));
            EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Code FROM Societe"))), QStringLiteral("SOC2"));
        }
    }
    // The last one made is the current one.
    EXPECT_EQ(&core::processus(), &seconde.processus);
}

TEST_F(ProprietaireEtat, UnNouveauProprietaireRepartDesValeursDUnNouveauProcessus)
{
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    core::programme().NumPoste = QStringLiteral("07");
    core::base().SansTransaction = true;
    {
        core::Processus neuf;
        EXPECT_EQ(core::dossier().CodeDossier, QString());
        EXPECT_EQ(core::programme().NumPoste, QStringLiteral("01"));
        EXPECT_FALSE(core::base().SansTransaction);
        core::dossier().CodeDossier = QStringLiteral("SOC9");
    }
    // The one it was made under finds its own values again.
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("07"));
    EXPECT_TRUE(core::base().SansTransaction);
}

TEST_F(ProprietaireEtat, LesEnregistrementsDuProprietaireEnglobantRestentCeuxDuNouveauPartentAvecLui)
{
    core::EcranScript programme;
    {
        core::Processus fixture;
        EXPECT_EQ(&core::ecran(), &programme); // kept from the owner it was made under
        core::EcranScript propre;
        EXPECT_EQ(&core::ecran(), &propre);
        core::BoiteMessage boite;
        boite.texte = QStringLiteral("dans la fixture");
        core::ecran().MontreMessage(boite);
        EXPECT_EQ(propre.boites().size(), 1);
        // Registered on the owner by type, as the program does at start.
        core::ServicesEcran autre;
        core::ServicesEcran* avant = fixture.enregistre<core::ServicesEcran>(&autre);
        EXPECT_EQ(avant, &propre);
        EXPECT_EQ(&core::ecran(), &autre);
        fixture.enregistre<core::ServicesEcran>(avant);
    }
    EXPECT_EQ(&core::ecran(), &programme);
    EXPECT_TRUE(programme.boites().isEmpty());
}

TEST_F(ProprietaireEtat, UnProprietaireNeufFermeLesBasesEtRendLaConventionParDefaut)
{
    ASSERT_TRUE(temp.isValid());
    const QString fichier = temp.filePath(QStringLiteral("Vurezo.mdb"));
    dao::DBEngine().CreateDatabase(fichier).Close();
    dao::Database db = dao::DBEngine().OpenDatabase(fichier);
    ASSERT_EQ(dao::DBEngine().Workspaces(0).Databases().size(), 1);
    vb::convention().decimal = u'.';
    {
        core::Processus fixture { core::Processus::Plateforme::Neuve };
        EXPECT_TRUE(dao::DBEngine().Workspaces(0).Databases().isEmpty());
        EXPECT_EQ(vb::convention().decimal, u',');
    }
}

TEST_F(ProprietaireEtat, DesProprietairesDetruitsHorsDeLeurTourRendentUnProprietaireVivant)
{
    // Made a, b, c; ended a (out of turn), then c, then b: each time the current one is alive.
    auto a = std::make_unique<core::Processus>();
    auto b = std::make_unique<core::Processus>();
    auto c = std::make_unique<core::Processus>();
    a.reset();
    EXPECT_EQ(&core::processus(), c.get());
    c.reset();
    EXPECT_EQ(&core::processus(), b.get());
    b.reset();
    EXPECT_EQ(&core::processus(), &processus) << "the owner made before a, not a";
    core::dossier().CodeDossier = QStringLiteral("SOC1");
    EXPECT_EQ(processus.etat<core::DossierOuvert>().CodeDossier, QStringLiteral("SOC1"));
}

} // namespace
