#pragma once
// A company database made from the declared structure in a temporary folder, opened as
// DbDossier, with the data folder's INI file and the company's Ste.ini beside it; boxes are
// answered by script and the clock is fixed.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class BaseDossierTest : public ::testing::Test
{
protected:
    // The declarations the database is made from; the core's by default.
    virtual void declare(core::schema::Registre& r) { core::schema::declareStructureCore(r); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 15));
        const QString win = win::cheminWindows(m_dir.path()) + QStringLiteral("\\");
        core::programme().RepDonnees = win;
        core::programme().FichierIni = win + QStringLiteral("VUREZO.ini");
        core::dossier().RepDossier = win;
        core::dossier().FichierIniSte = win + QStringLiteral("Ste.ini");
        declare(registre);
        core::schema::CreeBase(chemin(), *registre.base(core::schema::BaseDossier));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin());
        ecran = std::make_unique<core::EcranScript>();
    }
    void TearDown() override
    {
        ecran.reset();
    }

    QString chemin() const { return m_dir.filePath(QStringLiteral("Vurezo.mdb")); }
    QString dossier() const { return m_dir.path(); }
    dao::Database& db() { return core::base().DbDossier; }
    void execute(const QString& sql) { db().Execute(sql, dao::dbFailOnError); }
    vb::Variant valeur(const QString& sql) { return core::ValeurRequete(sql); }

    core::schema::Registre registre;
    std::unique_ptr<core::EcranScript> ecran;

private:
    QTemporaryDir m_dir;
    // The state of a new process; gone, its database closed, before the folder.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};
