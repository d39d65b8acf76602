// The removable media mounted for the user, as the drive services see them: a folder of a medium is
// on a removable unit and has the medium's space; a medium taken out has none, and keeps its label.

#include "platform/win/chemins.h"
#include "platform/win/supports.h"
#include "racine.h"

using namespace win;

class SupportsTest : public RacineTemporaire
{
protected:
    void SetUp() override
    {
        RacineTemporaire::SetUp();
        media = tmp.path() + QStringLiteral("/media");
        QDir().mkpath(media + QStringLiteral("/CLE_USB/Sauvegardes"));
        definitRacinesSupports({ media });
    }
    void TearDown() override
    {
        definitRacinesSupports({});
        RacineTemporaire::TearDown();
    }
    QString media;
};

TEST_F(SupportsTest, UnDossierDUnSupportMonteEstSurUneUniteAmovibleALaPlaceDuSupport)
{
    const QString dossier = cheminWindows(media + QStringLiteral("/CLE_USB/Sauvegardes"));
    EXPECT_EQ(GetDriveType(dossier), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(media + QStringLiteral("/CLE_USB")), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType(cheminWindows(donnees())), DRIVE_FIXED);
    EXPECT_EQ(libelleSupport(dossier), QStringLiteral("CLE_USB"));
    EXPECT_EQ(dossierSupport(dossier), media + QStringLiteral("/CLE_USB"));
    EXPECT_TRUE(libelleSupport(cheminWindows(donnees())).isEmpty());

    // A stated size: that less what the medium holds.
    ecrit(racine() + QStringLiteral("/supports.ini"), "[CLE_USB]\nTaille=1000000\n");
    ecrit(media + QStringLiteral("/CLE_USB/Sauvegardes/a.zip"), QByteArray(1000, 'x'));
    std::uint64_t libre = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx(dossier, libre, total));
    EXPECT_EQ(total, 1000000u);
    EXPECT_EQ(libre, 999000u);

    // Taken out: no space, no drive type of another unit, the same label.
    ASSERT_TRUE(QDir().rename(media + QStringLiteral("/CLE_USB"), tmp.path() + QStringLiteral("/boite")));
    EXPECT_FALSE(GetDiskFreeSpaceEx(dossier, libre, total));
    EXPECT_EQ(GetDriveType(dossier), DRIVE_REMOVABLE);
    EXPECT_EQ(libelleSupport(dossier), QStringLiteral("CLE_USB"));
    EXPECT_TRUE(supportsAmovibles().isEmpty());
}

// What a user reads of a path and what the program keeps of what a user types.
TEST_F(SupportsTest, UnCheminSeMontreALInstallateurCommeSousLinux)
{
    EXPECT_EQ(cheminPourUtilisateur(QStringLiteral("Z:\\home\\jean\\Documents\\Sauvegardes Vurezo")),
        QStringLiteral("/home/jean/Documents/Sauvegardes Vurezo"));
    EXPECT_EQ(cheminPourUtilisateur(QStringLiteral("C:\\SVG")), racine() + QStringLiteral("/C/SVG"));
    // A drive this computer lacks, or a network share, stays as the program names it.
    EXPECT_EQ(cheminPourUtilisateur(QStringLiteral("Q:\\SVG")), QStringLiteral("Q:\\SVG"));
    EXPECT_EQ(cheminPourUtilisateur(QStringLiteral("\\\\srv\\svg")), QStringLiteral("\\\\srv\\svg"));
    EXPECT_EQ(cheminDuProgramme(QStringLiteral("/home/jean/Sauvegardes/")),
        QStringLiteral("Z:\\home\\jean\\Sauvegardes\\"));
    EXPECT_EQ(cheminDuProgramme(racine() + QStringLiteral("/C/SVG")), QStringLiteral("C:\\SVG"));
    EXPECT_EQ(cheminDuProgramme(QStringLiteral("E:\\Save")), QStringLiteral("E:\\Save"));
}

// The paths a text for the user names read as Linux paths, each taken whole (blanks and all) where
// it exists, or as far as its folder exists for a new file; the rest of the text is left alone.
TEST_F(SupportsTest, LesCheminsDUnMessageSeLisentCommeSousLinux)
{
    const QString c = racine() + QStringLiteral("/C");
    QDir().mkpath(c + QStringLiteral("/Program Files/Vurezo"));
    QDir().mkpath(c + QStringLiteral("/Données/SOC01"));
    ecrit(c + QStringLiteral("/Données/SOC01/Ste.ini"), "[x]\n");
    const struct
    {
        QString texte;
        QString attendu;
    } cas[] = {
        { QStringLiteral("Le fichier C:\\Données\\SOC01\\Ste.ini est illisible."),
            QStringLiteral("Le fichier ") + c + QStringLiteral("/Données/SOC01/Ste.ini est illisible.") },
        { QStringLiteral("Introuvable : C:\\Program Files\\Vurezo@Vérifiez l'installation"),
            QStringLiteral("Introuvable : ") + c
                + QStringLiteral("/Program Files/Vurezo@Vérifiez l'installation") },
        { QStringLiteral("Écriture impossible : C:\\Program Files\\Vurezo\\nouveau fichier.txt"),
            QStringLiteral("Écriture impossible : ") + c
                + QStringLiteral("/Program Files/Vurezo/nouveau fichier.txt") },
        { QStringLiteral("Le fichier \"C:\\Données\\SOC01\\absent.dat\" manque"),
            QStringLiteral("Le fichier \"") + c + QStringLiteral("/Données/SOC01/absent.dat\" manque") },
        { QStringLiteral("Dossier Z:\\home\\jean\\Documents\\ créé"),
            QStringLiteral("Dossier /home/jean/Documents/ créé") },
        // A drive this computer lacks, a share, a text that only looks like one: as they are.
        { QStringLiteral("Lecteur Q:\\SVG absent"), QStringLiteral("Lecteur Q:\\SVG absent") },
        { QStringLiteral("Partage \\\\srv\\svg"), QStringLiteral("Partage \\\\srv\\svg") },
        { QStringLiteral("Taux: 5,5 %"), QStringLiteral("Taux: 5,5 %") },
    };
    for (const auto& k : cas)
        EXPECT_EQ(cheminsPourUtilisateur(k.texte), k.attendu) << k.texte.toStdString();
}
