#pragma once
// Each test gets its own machine root and data folder and a program that never logged in
// (CompanyBase); the tests of the logic get the scripted screen (CompanyTest), those of the
// windows the forms test driver (tests/company/fenetres/fixture.h). autrePoste() is a second
// workstation: a separate process on the same data folder (vz_company_aide, driven line by line).

#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "platform/dao/dao.h"
#include "core/ecranscript.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "tests/support/fichiers.h"
#include "tests/support/processus.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A registry entry as the file holds it.
inline QByteArray entree(const QString& societe, const QString& cle, char lettre)
{
    return societe.leftJustified(8, u' ').toLatin1() + cle.leftJustified(31, u' ', true).toLatin1() + lettre;
}

class CompanyBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("donnees"));
        win::definitRacineMachine(racine());
        core::Programme& p = core::programme();
        p.RepDonnees = donneesWin();
        p.FichierIni = p.RepDonnees + QStringLiteral("VUREZO.ini");
        p.LgCodeDossier = 8;
        p.TitreApplication = QStringLiteral("Vurezo");
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        company::etatTransactions().pauseEssais = 5;
    }
    void TearDown() override
    {
        processus.reset(); // the registry's files and the databases closed, as the process ends
        win::definitRacineMachine({});
    }

    QString racine() const { return tmp.path() + QStringLiteral("/machine"); }
    QString donnees() const { return tmp.path() + QStringLiteral("/donnees"); }
    QString donneesWin() const { return vztest::dossierWindows(donnees()); }
    QString fichierTaches() const { return donnees() + QStringLiteral("/TacheRes.Dat"); }
    std::unique_ptr<vztest::ProcessusAide> autrePoste()
    {
        return std::make_unique<vztest::ProcessusAide>(
            QStringLiteral("vz_company_aide"), QStringList { racine(), donneesWin() });
    }

    static QByteArray contenu(const QString& chemin) { return vztest::contenu(chemin); }
    static void ecrit(const QString& chemin, const QByteArray& octets) { vztest::ecrit(chemin, octets); }
    // How many entries of the main program's registry hold that key.
    static int nombre(const QString& cle)
    {
        int n = 0;
        for (const QString& e : company::registre().entrees())
            if (e.mid(8, 31).trimmed() == cle) ++n;
        return n;
    }

    QTemporaryDir tmp;
    // The state of a new process: made before each test, ended after it.
    std::optional<core::Processus> processus { std::in_place, core::Processus::Plateforme::Neuve };
};

// The logic's tests: boxes answered by the scripted screen.
class CompanyTest : public CompanyBase
{
protected:
    void SetUp() override
    {
        CompanyBase::SetUp();
        ecran = std::make_unique<core::EcranScript>();
    }
    void TearDown() override
    {
        ecran.reset();
        CompanyBase::TearDown();
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const core::BoiteMessage& b : ecran->boites())
            t << b.texte;
        return t;
    }

    std::unique_ptr<core::EcranScript> ecran;
};
