/*
 * Adds to the base window fixture a company database built from the full declared structure, and
 * makes it the current one. A test then changes rows through SQL, drives a window, and reads the
 * result back from the same database. The set-up order counts: the file is created before it is
 * opened, and the task, the user and the windows are registered after that. The driver's errors
 * are checked before the base tear-down runs.
 */
#pragma once
// The record cards of the reference data driven through the forms test driver: a company SOC1
// with every declared table, this workstation in the task registry, user "JEAN" logged in.

#include "accounts/fenetres/fenetres.h"
#include "accounts/fiche.h"
#include "core/schema.h"
#include "lists/vues.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "session/societe.h"
#include "tests/company/fenetres/fixture.h"
#include "tools/schema/structure.h"

#include <QDir>

class SocieteFenetres : public CompanyFenetresTest
{
protected:
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        // Set after the base set-up, so that this date holds whatever the base class does with the
        // clock.
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 20));
        core::schema::Registre r;
        structure::declareTout(r);
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        const QString base = donnees() + QStringLiteral("/SOC1/Vurezo.mdb");
        core::schema::CreeBase(base, *r.base(core::schema::BaseDossier));
        // The folder must keep its final backslash, because the ini path is made by simply
        // appending the file name.
        core::dossier().RepDossier = donneesWin() + QStringLiteral("SOC1\\");
        core::dossier().FichierIniSte = core::dossier().RepDossier + QStringLiteral("Ste.ini");
        core::base().DbDossier = dao::DBEngine().OpenDatabase(base);
        ASSERT_TRUE(company::registre().InitTache());
        session::session().UtilisateurCourant = QStringLiteral("JEAN");
        accounts::enregistreFenetresReferences();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        CompanyFenetresTest::TearDown();
    }
    void execute(const QString& sql) { core::base().DbDossier.Execute(sql, dao::dbFailOnError); }
    vb::Variant valeur(const QString& sql) { return core::ValeurRequete(sql); }
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) {
            EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
        }
    }
};
