/*
 * Each test gets its own registry of declarations, from which SetUp creates the master databases,
 * then the company's two. The company's main database is opened into the global core::base(), and
 * the SQL helpers all work through that one connection, except for the parameter sets, which are
 * written through a second, short-lived one. The clock stays fixed for the whole test. TearDown
 * releases this global state before the base fixture ends its own.
 */
#pragma once
// A company SOC1 of a data folder whose databases have every structure the shell declares
// (core, shell and its neighbours), opened as DbDossier with its Ste.ini, the workstation
// registered in the task registry and the rights catalogue loaded for a user without refusals.

#include "accounts/schema_comptes.h"
#include "company/schema_societe.h"
#include "tests/company/fixture.h"

#include "core/ini.h"
#include "core/schema.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "server/schema_serveur.h"
#include "session/droits.h"
#include "session/schema_session.h"
#include "tools/schema/structure.h"

class SocieteComplete : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Fixed before the databases are made, so whatever reads this clock during SetUp or the
        // test sees 20 March 2008; TearDown frees it.
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
        // Must come before the CreeBase calls, which dereference the bases found in the registry.
        declare(registre);
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        // The trailing backslash matters: the file name is appended directly on the next line.
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        core::dossier().FichierIniSte = core::dossier().RepDossier + QStringLiteral("Ste.ini");
        core::schema::CreeBasesMaitres(donnees(), registre);
        core::schema::CreeBase(societe(core::schema::BaseDossier), *registre.base(core::schema::BaseDossier));
        core::schema::CreeBase(societe(core::schema::BaseEditions), *registre.base(core::schema::BaseEditions));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(societe(core::schema::BaseDossier));
        session::ChargeCatalogueDroits();
        session::AppliqueDroitsUtilisateur(QString());
        ASSERT_TRUE(company::registre().InitTache());
    }
    void TearDown() override
    {
        session::VideDroits();
        core::FermeBasesAux();
        // TearDown also runs when SetUp stops early, so the database may never have been opened.
        if (!core::base().DbDossier.isNothing()) core::base().DbDossier.Close();
        vb::Horloge::libere();
        CompanyTest::TearDown();
    }
    static void declare(core::schema::Registre& r)
    {
        core::schema::declareStructureCore(r);
        session::declareStructureSession(r);
        structure::declareVoisinsSession(r);
        company::schema::declareDefSte(r);
        server::declareStructureServeur(r);
        accounts::declareStructureComptes(r);
    }
    QString societe(const QString& fichier) const { return donnees() + QStringLiteral("/SOC1/") + fichier; }
    dao::Database& db() { return core::base().DbDossier; }
    // With dbFailOnError a failing statement raises an error instead of being passed over.
    void execute(const QString& sql) { db().Execute(sql, dao::dbFailOnError); }
    vb::Variant valeur(const QString& sql) { return core::ValeurRequete(sql); }
    long nombreLignes(const QString& table) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + table)); }
    // A toolbox procedure: its parameter set in PrmEdt.mdb and, when given, its description.
    void ensemble(int numero, const char* nom, const char* descriptif = nullptr)
    {
        // Param is in the editions database, not in DbDossier, hence this separate connection,
        // closed before sysTools is written. The same numero ties the two rows together.
        dao::Database prm = dao::DBEngine().OpenDatabase(societe(core::schema::BaseEditions));
        prm.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam, Data) VALUES ('BOITEOUTIL', %1, '%2', "
                                   "'modèle')")
                        .arg(numero)
                        .arg(QString::fromUtf8(nom)),
            dao::dbFailOnError);
        prm.Close();
        if (descriptif)
            execute(QStringLiteral("INSERT INTO sysTools (NumParam, Descriptif) VALUES (%1, '%2')")
                        .arg(numero)
                        .arg(QString::fromUtf8(descriptif)));
    }

    core::schema::Registre registre;
};
