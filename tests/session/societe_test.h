/*
 * Every test starts with no company chosen, workstation 01, the rights of an empty user name and a
 * blank session. A test then calls societe() for each company it wants: this only puts the folder,
 * its Ste.Dat and two databases on disk, and opening one is left to the test.
 */
#pragma once
// A data folder with companies whose databases have the declared structure, for the tests of
// the company opening and of the main window.

#include "accounts/schema_comptes.h"
#include "company/schema_societe.h"
#include "tests/company/fixture.h"

#include "core/ini.h"
#include "core/schema.h"
#include "server/schema_serveur.h"
#include "session/droits.h"
#include "session/schema_session.h"
#include "session/societe.h"
#include "tools/schema/structure.h"

class SocieteTest : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        core::dossier().CodeDossier.clear();
        core::programme().NumPoste = QStringLiteral("01");
        session::ChargeCatalogueDroits();
        session::AppliqueDroitsUtilisateur(QString());
        session::session() = {};
    }
    void TearDown() override
    {
        // The company is closed first, while the session and its folder still exist.
        session::FermeDossier();
        session::VideDroits();
        session::session() = {};
        CompanyTest::TearDown();
    }
    void societe(const QString& code, const QByteArray& nom = "Boulangerie Martin")
    {
        QDir(donnees()).mkpath(code);
        // Ste.Dat holds three CRLF lines: the name, then the structure and parameter versions,
        // both 1.0.0.
        ecrit(donnees() + u'/' + code + QStringLiteral("/Ste.Dat"), nom + "\r\nStructure : 1.0.0\r\nParam : 1.0.0\r\n");
        // A fresh registry per call, so a second company does not declare everything twice.
        core::schema::Registre r;
        core::schema::declareStructureCore(r);
        session::declareStructureSession(r);
        structure::declareVoisinsSession(r);
        company::schema::declareDefSte(r);
        server::declareStructureServeur(r);
        accounts::declareStructureComptes(r);
        const QString chemin = donnees() + u'/' + code + u'/';
        core::schema::CreeBase(chemin + core::schema::BaseDossier, *r.base(core::schema::BaseDossier));
        core::schema::CreeBase(chemin + core::schema::BaseEditions, *r.base(core::schema::BaseEditions));
    }
    QString ini(const QString& section, const QString& cle) const
    {
        QString valeur;
        // Reads the program's ini file, the one ecritIni writes, with an empty default.
        core::LitProfil(section, cle, QString(), valeur, 500, core::programme().FichierIni);
        return valeur;
    }
    void ecritIni(const QString& section, const QString& cle, const QString& valeur)
    {
        core::EcritProfil(section, cle, valeur, core::programme().FichierIni);
    }
};
