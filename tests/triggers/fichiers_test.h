#pragma once
// The files the trigger tests lay out under their temporary folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace declencheurs::test {

// Writes the bytes into dossier/nom, making the folders; the file's path.
inline QString EcritFichierTest(const QString& dossier, const QString& nom, const QByteArray& octets)
{
    const QString chemin = dossier + u'/' + nom;
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
}

} // namespace declencheurs::test
