#pragma once
// Small things the tests of several folders need around files: a file's bytes read or written
// whole, a Linux folder in the Windows form the program's paths take (and readable texts).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "tests/support/texte.h"

namespace vztest {

// The file's bytes; empty when it cannot be read.
inline QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file with these bytes.
inline void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

// A Linux folder as the program names it through drive Z: (the machine's root), with its "\".
inline QString dossierWindows(const QString& dossierLinux)
{
    return QStringLiteral("Z:") + QString(dossierLinux).replace(u'/', u'\\') + u'\\';
}

} // namespace vztest
