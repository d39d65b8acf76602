/*
 * Gives the server tests an open company to work on. SetUp has creeSociete build the database from
 * the declared tables, then points the global state of core at it and registers the workstation.
 * The helpers db and execute use that same global connection, so tests and tested code share it
 * and its transactions. A derived fixture calls this SetUp before adding its own rows; TearDown
 * closes the shared cursors first, then lets the base class finish.
 */
#pragma once
// A company SOC1 whose database has every declared table, opened as the server opens it
// (DbDossier, the workstation in the task registry), with fiscal years 01/01/2007 to 31/12/2008,
// boxes answered by script, and the record objects' shared cursors closed after each test.

#include "company/schema_societe.h"
#include "tests/company/fixture.h"

#include "company/preferences.h"
#include "core/schema.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "server/schema_serveur.h"
#include "server/serveur.h"
#include "session/schema_session.h"
#include "tools/schema/structure.h"

class SocieteServeur : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The clock stops on 20 March 2008, inside the second fiscal year, so results that depend
        // on today stay the same on each run.
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
        creeSociete(donnees());
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        core::dossier().FichierIniSte = core::dossier().RepDossier + QStringLiteral("Ste.ini");
        core::base().DbDossier = dao::DBEngine().OpenDatabase(base());
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(vb::DateSerial(2007, 1, 1));
        d.DateFinN = vb::Variant(vb::DateSerial(2007, 12, 31));
        d.DateDebutN1 = vb::Variant(vb::DateSerial(2008, 1, 1));
        d.DateFinN1 = vb::Variant(vb::DateSerial(2008, 12, 31));
        // The open period runs from the start of N to the end of N1, both years together.
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
        ASSERT_TRUE(company::registre().InitTache());
        // Done once the company is open, so that preferences of an earlier test's company don't
        // carry over.
        company::preferences().reinitialise();
    }
    void TearDown() override
    {
        server::FermeTablesGlobales(); // the shared cursors before their database
        CompanyTest::TearDown();
    }

    // The company folder SOC1 of a data folder, its database made from the declarations.
    static void creeSociete(const QString& donnees)
    {
        // Each call adds its tables to this one registry, and the database is created from it in a
        // single step.
        core::schema::Registre r;
        core::schema::declareStructureCore(r);
        session::declareStructureSession(r);
        structure::declareVoisinsSession(r);
        company::schema::declareDefSte(r);
        server::declareStructureServeur(r);
        QDir(donnees).mkpath(QStringLiteral("SOC1"));
        core::schema::CreeBase(donnees + QStringLiteral("/SOC1/") + core::schema::BaseDossier,
            *r.base(core::schema::BaseDossier));
    }

    QString base() const { return donnees() + QStringLiteral("/SOC1/Vurezo.mdb"); }
    QString dossierSociete() const { return donnees() + QStringLiteral("/SOC1"); }
    dao::Database& db() { return core::base().DbDossier; }
    void execute(const QString& sql) { db().Execute(sql, dao::dbFailOnError); }
    vb::Variant valeur(const QString& sql) { return core::ValeurRequete(sql); }
    // The text follows FROM directly, so it may carry a condition: "PlanCP WHERE Compte = '6'".
    long nombre(const QString& sql)
    {
        return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql));
    }

    // `autres` and `valeurs` go together, column for column: "DebitN" with "800" adds that column
    // and its value. All texts enter the SQL as they are, so a quote must be doubled by the
    // caller.
    void compte(const QString& numero, const QString& nom, const QString& autres = QString(),
        const QString& valeurs = QString())
    {
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom%1) VALUES ('%2', '%3'%4)")
                    .arg(autres.isEmpty() ? QString() : u", " + autres, numero, nom,
                        valeurs.isEmpty() ? QString() : u", " + valeurs));
    }
    // The journal's name comes from its code, such as "Journal VT"; the two lists work as in
    // `compte`.
    void journal(const QString& code, const QString& type, const QString& autres = QString(),
        const QString& valeurs = QString())
    {
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type%1) VALUES ('%2', 'Journal %2', '%3'%4)")
                    .arg(autres.isEmpty() ? QString() : u", " + autres, code, type,
                        valeurs.isEmpty() ? QString() : u", " + valeurs));
    }
};
