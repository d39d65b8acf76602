#pragma once
// Resource packages for the tests: built in a temporary folder from the keys given.

#include "platform/res/qorres.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The identity keys of a complete package.
inline const QByteArray kClesIdentite
    = "COMPANY_NAME=BRENNAC\nAPPLICATION_NAME=Vurezo\nAPPLICATION_GAMME=ORVELIA\n"
      "APPLICATION_HELPFILE=\nAPPLICATION_WEBSITE=\nAPPLICATIF/APPLICATION_FOND=0\n"
      "APPLICATIF/PASSWD_OUTILS=\nAPPLICATIF/TYPEGAMME=HAUTE\n"
      "APPLICATIF/EXENAME=vurezo\nAPPLICATIF/EXEFIN=\nAPPLICATIF/OLEFIN=FINANCIER\n";

// Builds `dossier`/`nom` with the keys and, when given, a stored file (named `nomFichier`); its path.
inline QString construitPaquetTest(const QString& dossier, const QString& nom, const QByteArray& cles,
    const QByteArray& fichier = {}, const QString& nomFichier = QStringLiteral("notes.txt"))
{
    const QString source = dossier + QStringLiteral("/source-") + nom;
    QDir().mkpath(source);
    QFile f(source + QStringLiteral("/cles.txt"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cles);
    f.close();
    if (!fichier.isEmpty()) {
        QFile d(source + QLatin1Char('/') + nomFichier);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(fichier);
    }
    QStringList erreurs;
    const QString chemin = dossier + QLatin1Char('/') + nom;
    EXPECT_TRUE(qorres::construitPaquet(source, chemin, erreurs))
        << erreurs.join(QLatin1Char('\n')).toStdString();
    return chemin;
}
