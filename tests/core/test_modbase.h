#pragma once
// The access layer's tests: a fresh engine and company database per test, the message boxes
// scripted, the status text recorded, and a lock-wait clock the test drives.

#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/statut.h"
#include "platform/dao/dao.h"
#include "core/ecranscript.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "tests/platform/dao/fixture.h" // EXPECT_JET

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Every text the status label showed, in order.
class StatutEnregistre : public core::PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& t) override
    {
        m_texte = t;
        textes.append(t);
    }
    QStringList textes;

private:
    QString m_texte;
};

// Each reading moves the clock by `pas` seconds and may act first (release a lock...).
class HorlogeTest : public core::HorlogeAttente
{
public:
    double secondes() override
    {
        ++lectures;
        if (avantLecture) avantLecture(lectures);
        t += pas;
        return t;
    }
    // It moves at readings only: a pause of the waits takes no time.
    void pause(int) override { }
    double t = 1000;
    double pas = 0;
    int lectures = 0;
    std::function<void(int)> avantLecture;
};

class BaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dao::DBEngine().nomOrdinateur = QStringLiteral("POSTE1");
        dao::DBEngine().lockRetry = 1;
        dao::DBEngine().lockDelay = 5;
        core::programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        core::programme().RepDonnees = QStringLiteral("C:\\VUREZO\\DONNEES\\");
        core::dossier().RepDossier = win::cheminWindows(m_dir.path()) + QStringLiteral("\\");
        script = std::make_unique<core::EcranScript>();
        core::installePanneauStatut(&statut);
        creeBase();
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin());
    }
    void TearDown() override
    {
        script.reset();
    }

    QString chemin() const { return m_dir.filePath(QStringLiteral("Vurezo.mdb")); }
    dao::Database& db() { return core::base().DbDossier; }

    // Comptes: Numero (primary), Compte (text 13, unique), Nom (text 30), Solde (double).
    void creeBase()
    {
        dao::Database b = dao::DBEngine().CreateDatabase(chemin());
        dao::TableDef td = b.CreateTableDef(QStringLiteral("Comptes"));
        td.fields().Append(td.CreateField(QStringLiteral("Numero"), dao::dbLong));
        td.fields().Append(td.CreateField(QStringLiteral("Compte"), dao::dbText, 13));
        dao::Field nom = td.CreateField(QStringLiteral("Nom"), dao::dbText, 30);
        nom.setAllowZeroLength(true);
        td.fields().Append(nom);
        td.fields().Append(td.CreateField(QStringLiteral("Solde"), dao::dbDouble));
        dao::Index p = td.CreateIndex(QStringLiteral("Primaire"));
        p.setFields(QStringLiteral("Numero"));
        p.setPrimary(true);
        p.setUnique(true);
        td.indexes().Append(p);
        dao::Index c = td.CreateIndex(QStringLiteral("Compte"));
        c.setFields(QStringLiteral("Compte"));
        c.setUnique(true);
        td.indexes().Append(c);
        b.tableDefs().Append(td);
        b.Execute(QStringLiteral(
            "INSERT INTO Comptes (Numero, Compte, Nom, Solde) VALUES (1, '401', 'Fournisseurs', 10)"));
        b.Execute(QStringLiteral(
            "INSERT INTO Comptes (Numero, Compte, Nom, Solde) VALUES (2, '411', 'Clients', 20)"));
        b.Close();
    }

    // A table-type recordset of Comptes on the row of that number.
    dao::Recordset sur(dao::Database& base, int numero)
    {
        dao::Recordset rs = core::OuvreRecordsetTable(
            base, QStringLiteral("Comptes"), std::nullopt, QStringLiteral("Primaire"));
        rs.Seek(QStringLiteral("="), numero);
        EXPECT_FALSE(rs.NoMatch());
        return rs;
    }

    // The row of that number, edited optimistically, its Nom changed.
    dao::Recordset enEdition(int numero, const QString& nom)
    {
        dao::Recordset rs = sur(db(), numero);
        rs.setLockEdits(false);
        rs.Edit();
        rs(QStringLiteral("Nom")) = nom;
        return rs;
    }

    QString nomDe(int numero)
    {
        dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
        dao::Recordset rs = sur(autre, numero);
        const QString n = rs.NoMatch() ? QString() : vb::CStr(core::ValeurChamp(rs, QStringLiteral("Nom")));
        rs.Close();
        autre.Close();
        return n;
    }

    int profondeur() { return dao::DBEngine().Workspaces(0).transactionDepth(); }

    std::unique_ptr<core::EcranScript> script;
    StatutEnregistre statut;
    HorlogeTest horloge;

private:
    QTemporaryDir m_dir;
    // The state of a new process, with what the test registers on it; gone before the folder.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};
