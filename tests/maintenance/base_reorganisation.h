/*
 * Builds a data folder and a company folder on disk, runs the reorganisation on them and gives the
 * means to compare before and after. SetUp points the global program and company paths at a
 * temporary folder, then creates the databases there. A test prepares m_services, calls lance, and
 * looks at the result, the recorded calls, the report and the bytes of the files. The order inside
 * SetUp matters: the company database is copied from the master before its rows are added, so both
 * share a structure while the master stays empty.
 */
#pragma once
// A data folder with a master "VUREZO.mdb" and a company "SOC1" whose databases are small files
// of the data engine: the reorganisation runs there with services that record what it asks of
// the program and can fail or stop at a named step.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/processus.h"
#include "maintenance/reorganisation.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "tests/support/fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

class ServicesEnregistres : public maintenance::ServicesReorganisation
{
public:
    // Service calls and step names go into one list, so a test can check their order relative to
    // each other.
    QStringList appels;
    QString etapeEchec; // the step where `erreur` is raised
    int erreur = 0;
    // Lets a test look at the files or act in the middle of a run, at the step whose name it
    // receives.
    std::function<void(const QString&)> surEtape;
    void FermeBases() override { appels << QStringLiteral("FermeBases"); }
    void MiseEnVeilleFax() override { appels << QStringLiteral("MiseEnVeilleFax"); }
    void ReveilleFax() override { appels << QStringLiteral("ReveilleFax"); }
    void RouvreBases() override { appels << QStringLiteral("RouvreBases"); }
    void MiseAJourVersions() override { appels << QStringLiteral("MiseAJourVersions"); }
    void InitialiseDossier() override { appels << QStringLiteral("InitialiseDossier"); }
    void Etape(const QString& nom) override
    {
        // The step is noted first, then the hook runs, and the error comes last: a failing step
        // still appears in appels, and the hook sees the state just before the failure.
        appels << nom;
        if (surEtape) surEtape(nom);
        if (nom == etapeEchec) vb::leveErreur(erreur);
    }
};

class BaseReorganisation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("SOC1"));
        // RepDonnees has to end with a separator, since "SOC1\\" is appended to it directly on the
        // way to RepDossier.
        core::programme().RepDonnees = vztest::dossierWindows(m_dir.path());
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::dossier().RepDossier = core::programme().RepDonnees + QStringLiteral("SOC1\\");
        // The master, then the company's databases made from it.
        {
            dao::Database m = dao::DBEngine().CreateDatabase(donnees(QStringLiteral("VUREZO.mdb")));
            declareEcritures(m, 50);
            // Closed before the copy below, which reads the file from disk and needs it complete.
            m.Close();
        }
        QFile::copy(donnees(QStringLiteral("VUREZO.mdb")), societe(QStringLiteral("VUREZO.mdb")));
        // Two of these belong to the company and two to the data folder. The single row ('A', 'B')
        // gives them some content to keep through a run.
        for (const char* nom : { "SOC1/PrmEdt.mdb", "SOC1/Date.mdb", "Fax.mdb", "Cedex.mdb" }) {
            dao::Database db = dao::DBEngine().CreateDatabase(donnees(QString::fromLatin1(nom)));
            db.Execute(QStringLiteral("CREATE TABLE Param (Code TEXT(10), Valeur TEXT(50))"));
            db.Execute(QStringLiteral("INSERT INTO Param (Code, Valeur) VALUES ('A', 'B')"));
            db.Close();
        }
        // The data folder also gets its own copy of the company's two parameter databases,
        // identical at the start.
        QFile::copy(societe(QStringLiteral("PrmEdt.mdb")), donnees(QStringLiteral("PrmEdt.mdb")));
        QFile::copy(societe(QStringLiteral("Date.mdb")), donnees(QStringLiteral("Date.mdb")));
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        // Adds rows 1 to 3 to the company alone; %1 is replaced in both places, so the first row
        // is (1, '411', 'Ligne 1').
        for (int i = 1; i <= 3; ++i)
            db.Execute(QStringLiteral("INSERT INTO Ecritures (Numero, Compte, Libelle) VALUES (%1, '411', 'Ligne %1')").arg(i));
        db.Close();
    }
    // The journal lives in a global state and could stay open after a run that failed. It is
    // closed here, before the members go and the temporary folder is removed.
    void TearDown() override { maintenance::etatReorganisation().journal.Ferme(); }

    // Ecritures (Numero primary, Compte text 10 described, Libelle text of that size) and its
    // index on Compte.
    static void declareEcritures(dao::Database& db, int tailleLibelle)
    {
        // Fields, then indexes, then the table: an index names fields that must already be there,
        // and the whole definition is saved by the last Append. The size of Libelle is the only
        // part that varies, so two databases can be made to differ by that field alone.
        dao::TableDef t = db.CreateTableDef(QStringLiteral("Ecritures"));
        t.fields().Append(t.CreateField(QStringLiteral("Numero"), dao::dbLong));
        t.fields().Append(t.CreateField(QStringLiteral("Compte"), dao::dbText, 10));
        t.fields().Append(t.CreateField(QStringLiteral("Libelle"), dao::dbText, tailleLibelle));
        dao::Index p = t.CreateIndex(QStringLiteral("PrimaryKey"));
        p.setFields(QStringLiteral("+Numero"));
        p.setPrimary(true);
        p.setUnique(true);
        t.indexes().Append(p);
        dao::Index c = t.CreateIndex(QStringLiteral("Compte"));
        c.setFields(QStringLiteral("+Compte"));
        t.indexes().Append(c);
        db.tableDefs().Append(t);
        // Read back from the database, as the NomClair properties need a saved table and field.
        const dao::TableDef e = db.tableDefs()(QStringLiteral("Ecritures"));
        e.properties().Append(e.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Écritures"))));
        const dao::Field f = e.fields()(QStringLiteral("Compte"));
        f.properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, vb::Variant(QStringLiteral("Compte"))));
    }

    QString donnees(const QString& nom) const { return m_dir.filePath(nom); }
    QString societe(const QString& nom) const { return m_dir.filePath(QStringLiteral("SOC1/") + nom); }
    QString rapport() const { return QString::fromLatin1(vztest::contenu(societe(QStringLiteral("Analyse.txt")))); }
    // The databases of the company folder and of the data folder, and what a run leaves beside
    // them, with their bytes.
    QMap<QString, QByteArray> fichiers() const
    {
        // The key is the full path, so files of the same name in the two folders stay apart, and
        // comparing two of these maps shows a file added, removed or changed.
        QMap<QString, QByteArray> f;
        for (const QString& dossier : { m_dir.path(), m_dir.filePath(QStringLiteral("SOC1")) }) {
            const QDir d(dossier);
            // Hidden files must be asked for explicitly, or entryList would leave them out.
            for (const QString& nom : d.entryList(QDir::Files | QDir::Hidden))
                if (nom.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) || nom.contains(QLatin1String("VZR"))) f.insert(d.filePath(nom), vztest::contenu(d.filePath(nom)));
        }
        return f;
    }
    maintenance::ResultatReorganisation lance(const maintenance::OptionsReorganisation& options = {})
    {
        // Uses the members m_ecran and m_services, so a failing step or a hook has to be set
        // before the call, and appels read after it.
        return maintenance::LanceReorganisation(options, m_ecran, m_services);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
    QTemporaryDir m_dir;
    core::EcranScript m_script;
    maintenance::EcranReorganisation m_ecran;
    ServicesEnregistres m_services;
};
