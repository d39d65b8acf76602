#pragma once
// The windows of the chart of accounts driven through the forms test driver: a data folder with
// the standard chart, a company folder and database made from the declarations.

#include "accounts/schema_comptes.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/schema.h"
#include "platform/dao/dao.h"
#include "platform/forms/message.h"
#include "platform/forms/pilote.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ComptesFenetresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        vb::Horloge::fixe(vb::DateSerial(2008, 3, 15));
        const QString win = win::cheminWindows(m_dir.path()) + QStringLiteral("\\");
        core::programme().RepDonnees = win;
        core::programme().FichierIni = win + QStringLiteral("VUREZO.ini");
        core::dossier().RepDossier = win;
        core::dossier().FichierIniSte = win + QStringLiteral("Ste.ini");
        core::schema::Registre r;
        core::schema::declareStructureCore(r);
        core::schema::CreeBase(chemin(QStringLiteral("Vurezo.mdb")), *r.base(core::schema::BaseDossier));
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin(QStringLiteral("Vurezo.mdb")));
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
    }
    QString chemin(const QString& fichier) const { return m_dir.filePath(fichier); }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const forms::BoiteMessage& b : pilote->messages().boites()) t << b.texte;
        return t;
    }
    // Saves a picture of the window when VZ_IMAGES names a folder.
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) {
            EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
        }
    }

private:
    QTemporaryDir m_dir;

protected:
    // Every state of a new process; the databases closed at the end, before the folder goes.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    std::unique_ptr<forms::Pilote> pilote;
};
