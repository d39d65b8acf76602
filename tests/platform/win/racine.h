#pragma once
// Each test case gets its own machine root and data folder.

#include "platform/win/machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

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
    QString donneesWin() const
    {
        return QStringLiteral("Z:") + QString(donnees()).replace(u'/', u'\\') + u'\\';
    }

    static QByteArray contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void ecrit(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }

    // The helper program of the tests, built beside the test program.
    static QString aide()
    {
        QString dossier = qEnvironmentVariable("VZ_TEST_BIN");
        if (dossier.isEmpty()) dossier = QCoreApplication::applicationDirPath();
        return dossier + QStringLiteral("/vz_win_aide");
    }

    QTemporaryDir tmp;
};
