// Sending an export by e-mail: the archive's name, the archive itself (no folder entry, no path,
// a foreign file of that name never replaced), the recipients typed and resolved, and the message
// handed to a fake xdg-email on the path, which records its arguments.

#include "exchange/envoi.h"

#include "print/courriel.h"
#include "tests/core/base_dossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

using namespace exchange;

namespace {

TEST(NomArchiveEnvoi, LArchivePorteLeNomDuFichierDansSonDossier)
{
    const struct
    {
        const char* fichiers;
        const char* archive;
    } cas[] = {
        { "C:\\EXPORT\\export.ecx", "C:\\EXPORT\\export.zip" },
        // A "." of the folder part never cuts the name: the archive stays in the export's folder.
        { "C:\\data.v2\\qor.ecx", "C:\\data.v2\\qor.zip" },
        { "C:\\EXPORT\\qor.2008.ecx", "C:\\EXPORT\\qor.zip" },
        { "C:\\EXPORT\\sansextension", "C:\\EXPORT\\sansextension.zip" },
        { "C:\\COMPTA\\SOC01\\ecr\\", "C:\\COMPTA\\SOC01\\ecr\\ecr.zip" },
        { "C:\\COMPTA\\SOC01\\ecr\\ecr*.dat", "C:\\COMPTA\\SOC01\\ecr\\ecr.zip" },
        { "/tmp/x.y/export.ecx", "/tmp/x.y/export.zip" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomArchive(QString::fromUtf8(c.fichiers)), QString::fromUtf8(c.archive)) << c.fichiers;
}

class EnvoiTest : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        RAZDestinataires();
        cheminAvant = qgetenv("PATH");
        bin = dossier() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        qputenv("PATH", bin.toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", cheminAvant);
        BaseDossierTest::TearDown();
    }
    // A file of the test's folder, written with its name as content.
    QString fichier(const QString& relatif)
    {
        const QString chemin = dossier() + u'/' + relatif;
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(relatif.toUtf8());
        return chemin;
    }
    // The entries of an archive, in order.
    static QStringList entrees(const QString& zip)
    {
        int erreur = 0;
        zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &erreur);
        if (!z) return { QStringLiteral("<illisible>") };
        QStringList l;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            l << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_close(z);
        return l;
    }
    // A fake mail program writing its arguments one a line.
    void programmeMail(int sortie = 0)
    {
        const QString script = bin + QStringLiteral("/xdg-email");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(dossier() + QStringLiteral("/arguments"))
                    .arg(sortie)
                    .toUtf8());
        f.close();
        QFile::setPermissions(
            script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList arguments()
    {
        QFile f(dossier() + QStringLiteral("/arguments"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList textesBoites() const
    {
        QStringList l;
        for (const auto& b : ecran->boites())
            l << b.texte;
        return l;
    }

    QByteArray cheminAvant;
    QString bin;
};

TEST_F(EnvoiTest, LesDestinatairesTapesSeRetrouventParmiCeuxQueLeCarnetAResolus)
{
    // "a" resolved first, then "a;b" typed: a's address kept, b waits.
    ChoixDestinataires(QStringLiteral("a@exemple.fr"));
    EXPECT_EQ(destinataires().NomsDestinataires, QStringLiteral("a@exemple.fr"));
    AnalyseDestinataires(QStringLiteral("a@exemple.fr;b@exemple.fr"));
    EXPECT_EQ(destinataires().AdressesDestinataires, QStringLiteral("a@exemple.fr;"));
    EXPECT_EQ(destinataires().AutresDestinataires, QStringLiteral("b@exemple.fr;"));

    // Ctrl+K: the names emptied, the others resolved; both are in the table, then its spare.
    destinataires().NomsDestinataires.clear();
    ChoixDestinataires(destinataires().AutresDestinataires);
    const EtatDestinataires& e = destinataires();
    EXPECT_EQ(e.NomsDestinataires, QStringLiteral("a@exemple.fr;b@exemple.fr"));
    EXPECT_EQ(e.AdressesDestinataires, QStringLiteral("a@exemple.fr;b@exemple.fr;"));
    ASSERT_EQ(e.TableDestinataires.size(), 3);
    EXPECT_EQ(e.TableDestinataires.at(1).Nom, QStringLiteral("b@exemple.fr"));
    EXPECT_EQ(e.TableDestinataires.at(1).Index, 1);
    EXPECT_EQ(e.TableDestinataires.at(1).Debut, 13);
    EXPECT_EQ(e.TableDestinataires.at(1).Fin, 25);
    EXPECT_TRUE(e.TableDestinataires.at(2).Nom.isEmpty());

    // A blank after the ";" is part of the name: it matches nothing.
    AnalyseDestinataires(QStringLiteral("a@exemple.fr; b@exemple.fr"));
    EXPECT_EQ(destinataires().AdressesDestinataires, QStringLiteral("a@exemple.fr;"));
    EXPECT_EQ(destinataires().AutresDestinataires, QStringLiteral(" b@exemple.fr;"));

    // A name the address book does not know is dropped at the resolution.
    RAZDestinataires();
    ChoixDestinataires(QStringLiteral("Durand; ;c@exemple.fr"));
    EXPECT_EQ(destinataires().NomsDestinataires, QStringLiteral("c@exemple.fr"));
    EXPECT_EQ(destinataires().TableDestinataires.size(), 2);

    // An empty field empties everything.
    AnalyseDestinataires(QString());
    EXPECT_TRUE(destinataires().NomsDestinataires.isEmpty());
    EXPECT_EQ(destinataires().TableDestinataires.size(), 1);
}

TEST_F(EnvoiTest, LArchiveTientLesFichiersSansDossierNiCheminEtNeRemplaceQueLesSiennes)
{
    const QString ecx = fichier(QStringLiteral("data.v2/export.ecx"));
    QString zip;
    ASSERT_TRUE(CompresseFichiers(win::cheminWindows(ecx), zip));
    EXPECT_EQ(win::cheminLinux(zip), dossier() + QStringLiteral("/data.v2/export.zip"));
    EXPECT_EQ(entrees(win::cheminLinux(zip)), QStringList { QStringLiteral("export.ecx") });
    EXPECT_FALSE(QFileInfo::exists(dossier() + QStringLiteral("/data.zip")));
    // Its own archive is replaced by the next run.
    ASSERT_TRUE(CompresseFichiers(win::cheminWindows(ecx), zip));

    // The three ECR files of a folder by their pattern, not the other file.
    for (const char* nom : { "ecrAC  .dat", "ecrVE  .dat", "ecrBQ  .dat", "notes.txt" })
        fichier(QStringLiteral("SOC/ecr/") + QString::fromLatin1(nom));
    ASSERT_TRUE(
        CompresseFichiers(win::cheminWindows(dossier()) + QStringLiteral("\\SOC\\ecr\\ecr*.dat"), zip));
    EXPECT_EQ(win::cheminLinux(zip), dossier() + QStringLiteral("/SOC/ecr/ecr.zip"));
    QStringList e = entrees(win::cheminLinux(zip));
    e.sort();
    EXPECT_EQ(e, (QStringList { "ecrAC  .dat", "ecrBQ  .dat", "ecrVE  .dat" }));
    EXPECT_TRUE(ecran->boites().isEmpty());

    // A file of that name the user keeps is never replaced: nothing is sent.
    const QString autre = fichier(QStringLiteral("garde/releve.ecx"));
    fichier(QStringLiteral("garde/releve.zip"));
    EXPECT_FALSE(CompresseFichiers(win::cheminWindows(autre), zip));
    EXPECT_EQ(textesBoites(),
        QStringList { QStringLiteral("Les données n'ont pu être compressées. L'envoi est annulé.") });
    QFile garde(dossier() + QStringLiteral("/garde/releve.zip"));
    ASSERT_TRUE(garde.open(QIODevice::ReadOnly));
    EXPECT_EQ(garde.readAll(), QByteArray("garde/releve.zip"));
}

TEST_F(EnvoiTest, LeMessageArriveAuProgrammeDeMessagerieAvecSesPiecesJointes)
{
    programmeMail();
    for (const char* nom : { "ecrAC  .dat", "ecrVE  .dat", "ecrBQ  .dat" })
        fichier(QStringLiteral("SOC/ecr/") + QString::fromLatin1(nom));
    const QString sujet = QString(80, u'S');
    ASSERT_TRUE(EnvoiMail(sujet, QStringLiteral(" compta@cabinet.fr ;;aide@cabinet.fr;"),
        win::cheminWindows(dossier()) + QStringLiteral("\\SOC\\ecr\\ecr*.dat")));
    EXPECT_TRUE(ecran->boites().isEmpty());
    const QStringList a = arguments();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a.at(a.indexOf(QStringLiteral("--subject")) + 1), QString(64, u'S'));
    EXPECT_EQ(a.mid(a.size() - 4), (QStringList { "--to", "compta@cabinet.fr", "--to", "aide@cabinet.fr" }));
    QStringList pieces;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) == QLatin1String("--attach")) pieces << a.at(i + 1);
    ASSERT_EQ(pieces.size(), 3);
    // Copies the mail program reads later, in the user's private folder.
    for (const QString& p : pieces) {
        EXPECT_TRUE(p.startsWith(print::DossierMail())) << p.toStdString();
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
    }
}

TEST_F(EnvoiTest, SansDestinataireNiProgrammeDeMessagerieRienNePart)
{
    const QString ecx = win::cheminWindows(fichier(QStringLiteral("export.ecx")));
    EXPECT_FALSE(EnvoiMail(QStringLiteral("Export"), QStringLiteral(" ; "), ecx));
    EXPECT_EQ(textesBoites(),
        QStringList { QStringLiteral("Aucun destinataire n'a été trouvé, choisissez un destinataire.") });
    ecran->vide();
    EXPECT_FALSE(EnvoiMail(QStringLiteral("Export"), QStringLiteral("a@b.fr"), QString()));
    EXPECT_TRUE(ecran->boites().isEmpty());
    // No xdg-email on the path: the user is told to set up a mail program.
    EXPECT_FALSE(EnvoiMail(QStringLiteral("Export"), QStringLiteral("a@b.fr"), ecx));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(
        QStringLiteral("Vous devez paramétrer un client de messagerie")));
}

} // namespace
