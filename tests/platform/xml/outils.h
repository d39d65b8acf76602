#pragma once
// A scratch folder for the file tests of the XML library, and raw byte access to its files.

#include "platform/xml/document.h"
#include "tests/platform/vb/outils.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class DossierXml : public ::testing::Test
{
protected:
    QTemporaryDir dossier;

    QString chemin(const QString& nom) const { return dossier.filePath(nom); }

    QString ecrit(const QString& nom, const QByteArray& octets) const
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin(nom);
    }

    QByteArray lit(const QString& nom) const
    {
        QFile f(chemin(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

using qorxml::Document;
using qorxml::Element;
using vbtest::numeroErreur;
