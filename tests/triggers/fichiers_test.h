#pragma once
// The files the trigger tests lay out under their temporary folder.

#include "core/etat.h"
#include "core/journal.h"
#include "platform/res/qorres.h"
#include "platform/win/chemins.h"
#include "session/ressource.h"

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

// The program and data folders under `racine`, the journal, and a package of those keys opened:
// its working folder is the trigger folder. Fails the test when the package cannot be made.
inline void PrepareDossiersEtPaquet(const QString& racine, const QByteArray& cles)
{
    for (const char* d : { "prog", "donnees", "source" })
        QDir(racine).mkpath(QString::fromLatin1(d));
    core::programme().RepProgramme = win::cheminWindows(racine + u"/prog");
    core::programme().RepDonnees = win::cheminWindows(racine + u"/donnees") + u'\\';
    core::programme().FichierIni = core::programme().RepDonnees + u"VUREZO.ini";
    core::OuvreJournalLocal(racine + u"/donnees/STE.JNL");
    EcritFichierTest(racine, QStringLiteral("source/cles.txt"), cles);
    QStringList erreurs;
    ASSERT_TRUE(qorres::construitPaquet(racine + u"/source", racine + u"/config.ars", erreurs)) << erreurs.join(u'\n').toStdString();
    ASSERT_TRUE(session::InitRessource(racine + u"/config.ars"));
}

} // namespace declencheurs::test
