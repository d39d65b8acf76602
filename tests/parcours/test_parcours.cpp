// Journeys a user would tell, on the real program installed and started as ./run does, keys
// and clicks only.

#include "tests/parcours/parcours.h"

namespace parcours {
namespace {

    const QString kBoite = QStringLiteral("frmMessage");

    // The box on the screen, its title checked, answered with keys.
    Boite repond(Poste& poste, const QString& titre, const QString& touches)
    {
        const Boite b = poste.attendsBoite();
        EXPECT_EQ(b.titre, titre) << b.texte.toStdString() << "\n" << poste.etat().toStdString();
        if (b.existe()) poste.touches(touches);
        return b;
    }

    // First start on a new computer: the computer gets its name, then the company list shows.
    void identifie(Poste& poste, const QString& nom)
    {
        ASSERT_TRUE(poste.attends(QStringLiteral("frmUtilisateurs")));
        EXPECT_EQ(poste.legende(QStringLiteral("frmUtilisateurs")), QStringLiteral("Identification Ordinateur"));
        ASSERT_TRUE(poste.tape(nom));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmUtilisateurs")));
    }

} // namespace

// A newcomer names the computer, creates a company from the standard chart and opens it; the
// company stays the one reopened at the next start, without any warning about the session.
TEST_F(Parcours, UnNouvelUtilisateurCreeSonDossierEtLeRetrouveAuDemarrageSuivant)
{
    auto poste = demarre();
    identifie(*poste, QStringLiteral("POSTE1"));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmChoixSoc")), QStringLiteral("Liste des dossiers"));

    ASSERT_TRUE(poste->touches(QStringLiteral("{F9}")));
    const Boite confirmation = repond(*poste, QStringLiteral("Création de dossier"), QStringLiteral("o"));
    EXPECT_TRUE(confirmation.texte.contains(QStringLiteral("Confirmez-vous la création d'un nouveau dossier ?")))
        << confirmation.texte.toStdString();
    EXPECT_EQ(confirmation.boutons, QStringList({ QStringLiteral("Oui"), QStringLiteral("Non") }));

    // Its general information: the name, then the standard data.
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmRensGen"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(QStringLiteral("FrmRensGen")), QStringLiteral("Renseignements généraux"));
    ASSERT_TRUE(poste->clique(QStringLiteral("FrmRensGen"), QStringLiteral("saisie(1)")));
    EXPECT_EQ(poste->texte(QStringLiteral("FrmRensGen"), QStringLiteral("saisie(1)")), QStringLiteral("Votre raison sociale"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Boulangerie Martin")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite copie = repond(*poste, QStringLiteral("Copie de données"), QStringLiteral("s"));
    EXPECT_EQ(copie.boutons, QStringList({ QStringLiteral("Quitter"), QStringLiteral("Standard"), QStringLiteral("Autre Sté") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCopyData")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmCopyData")), QStringLiteral("Copie de données (standard)"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite confirmation2 = repond(*poste, QStringLiteral("Confirmation"), QStringLiteral("o"));
    EXPECT_TRUE(confirmation2.texte.contains(QStringLiteral("sur le dossier courant SOC01 ?"))) << confirmation2.texte.toStdString();
    const Boite fin = repond(*poste, QStringLiteral("Copie de données (standard)"), QStringLiteral("{ENTER}"));
    EXPECT_EQ(fin.texte, QStringLiteral("Procédure terminée."));
    ASSERT_TRUE(poste->attendsModale(QStringLiteral("frmCopyData")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));

    // The company is open in the main window.
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(poste->fenetresVisibles(), QStringList { QStringLiteral("frmMenu") });
    photographie(*poste, QStringLiteral("frmMenu"), QStringLiteral("menu-dossier-ouvert"));

    // The company list shows it.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    EXPECT_TRUE(poste->texte(QStringLiteral("frmChoixSoc"), QStringLiteral("LstSoc")).contains(QStringLiteral("Boulangerie Martin")));
    photographie(*poste, QStringLiteral("frmChoixSoc"), QStringLiteral("liste-dossiers"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmChoixSoc")));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));

    // Closing from the menu.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }));
    EXPECT_EQ(poste->attendFin(), 0) << poste->etat().toStdString();

    const QStringList societe = lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Nom FROM DefSte"));
    EXPECT_EQ(societe, QStringList { QStringLiteral("Boulangerie Martin") });

    // The next start reopens it without a word.
    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->fenetresVisibles(), QStringList { QStringLiteral("frmMenu") });
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }));
    EXPECT_EQ(poste->attendFin(), 0) << poste->etat().toStdString();
}

} // namespace parcours
