#pragma once
// Each test case gets its own machine root and data folder.

#include "platform/win/machine.h"
#include "tests/support/fichiers.h"
#include "tests/support/processus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class RacineTemporaire : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        QDir(tmp.path()).mkpath(QStringLiteral("donnees"));
        win::definitRacineMachine(tmp.path() + QStringLiteral("/machine"));
    }
    void TearDown() override { win::definitRacineMachine({}); }

    QString racine() const { return tmp.path() + QStringLiteral("/machine"); }
    // The data folder in Linux form and the same in Windows form (with its trailing "\").
    QString donnees() const { return tmp.path() + QStringLiteral("/donnees"); }
    QString donneesWin() const { return vztest::dossierWindows(donnees()); }

    static QByteArray contenu(const QString& chemin) { return vztest::contenu(chemin); }
    static void ecrit(const QString& chemin, const QByteArray& octets) { vztest::ecrit(chemin, octets); }

    // The helper program of the tests, built beside the test program.
    static QString aide() { return vztest::programmeAide(QStringLiteral("vz_win_aide")); }

    QTemporaryDir tmp;
};
