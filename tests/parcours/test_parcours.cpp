// Journeys a user would tell, on the real program installed and started as ./run does, keys
// and clicks only.

#include "tests/parcours/parcours.h"

#include <utility>

namespace parcours {
namespace {

    const QString kBoite = QStringLiteral("frmMessage");

    // The box on the screen, its title checked, answered by a click on the button of that caption
    // (the box ignores the keys typed in its first moments, as typed ahead by mistake).
    Boite repond(Poste& poste, const QString& titre, const QString& bouton)
    {
        const Boite b = poste.attendsBoite();
        EXPECT_EQ(b.titre, titre) << b.texte.toStdString() << "\n" << poste.etat().toStdString();
        const qsizetype i = b.boutons.indexOf(bouton);
        EXPECT_GE(i, 0) << bouton.toStdString() << " : " << b.boutons.join(u'|').toStdString();
        if (i >= 0) poste.clique(b.fenetre, b.controlesBoutons[i]);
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

    // Closing from the menu: the reminder of the backup, then the end.
    void quitte(Poste& poste)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }));
        const Boite b = repond(poste, QStringLiteral("BRENNAC - Vurezo"), QStringLiteral("Quitter"));
        EXPECT_TRUE(b.texte.contains(QStringLiteral("Confirmez-vous la sortie du logiciel ?"))) << b.texte.toStdString();
        EXPECT_EQ(poste.attendFin(), 0) << poste.etat().toStdString();
    }

} // namespace

// A newcomer names the computer, creates a company from the standard chart, opens it and adds a
// customer with its address to the chart of accounts; the
// company stays the one reopened at the next start, without any warning about the session.
TEST_F(Parcours, UnNouvelUtilisateurCreeSonDossierEtUnClientPuisLeRetrouveAuDemarrageSuivant)
{
    auto poste = demarre();
    identifie(*poste, QStringLiteral("POSTE1"));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmChoixSoc")), QStringLiteral("Liste des dossiers"));

    ASSERT_TRUE(poste->touches(QStringLiteral("{F9}")));
    const Boite confirmation = repond(*poste, QStringLiteral("Création de dossier"), QStringLiteral("Oui"));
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
    const Boite copie = repond(*poste, QStringLiteral("Copie de données"), QStringLiteral("Standard"));
    EXPECT_EQ(copie.boutons, QStringList({ QStringLiteral("Quitter"), QStringLiteral("Standard"), QStringLiteral("Autre Sté") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCopyData")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmCopyData")), QStringLiteral("Copie de données (standard)"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite confirmation2 = repond(*poste, QStringLiteral("Confirmation"), QStringLiteral("Oui"));
    EXPECT_TRUE(confirmation2.texte.contains(QStringLiteral("sur le dossier courant SOC01 ?"))) << confirmation2.texte.toStdString();
    const Boite fin = repond(*poste, QStringLiteral("Copie de données (standard)"), QStringLiteral("Ok"));
    EXPECT_EQ(fin.texte, QStringLiteral("Procédure terminée."));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCopyData")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    // Closing the copy window during the creation once took the program down.
    ASSERT_FALSE(poste->attendFinSiPlantage()) << poste->etat().toStdString();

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

    // The chart of accounts, and a new customer with its address.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmQORListe")));
    EXPECT_EQ(poste->legende(QStringLiteral("frmQORListe")), QStringLiteral("Plan comptable"));
    ASSERT_TRUE(poste->clique(QStringLiteral("frmQORListe"), QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmPlanCp"), QStringLiteral("Plan comptable [Créer]")));
    ASSERT_TRUE(poste->tape(QStringLiteral("411DUPONT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    // A new number proposes the designation of its root in the standard chart: typed over.
    EXPECT_EQ(poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(1)")), QStringLiteral("Clients"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Dupont SARL")));
    ASSERT_TRUE(poste->touches(QStringLiteral("%t")));
    for (const auto& [champ, texte] : { std::pair { "Saisie(52)", "12 rue des Lilas" }, { "Saisie(54)", "75011" }, { "Saisie(55)", "PARIS" } }) {
        ASSERT_TRUE(poste->clique(QStringLiteral("FrmPlanCp"), QString::fromUtf8(champ)));
        ASSERT_TRUE(poste->tape(QString::fromUtf8(texte)));
    }
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite ville = repond(*poste, QStringLiteral("Saisie d'un code postal"), QStringLiteral("Oui"));
    EXPECT_TRUE(ville.texte.contains(QStringLiteral("PARIS pour le code postal 75011 ?"))) << ville.texte.toStdString();
    // Saved, the card goes on creating: the next account, blank.
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmPlanCp"), QStringLiteral("Plan comptable [Créer]")));
    QString numero = poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(0)"));
    for (int i = 0; i < 50 && !numero.isEmpty() && poste->attends(QStringLiteral("FrmPlanCp")); ++i)
        numero = poste->texte(QStringLiteral("FrmPlanCp"), QStringLiteral("Saisie(0)"));
    EXPECT_EQ(numero, QString());
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmPlanCp")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmQORListe")));

    // Closing from the menu.
    quitte(*poste);

    const QStringList societe = lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Nom FROM DefSte"));
    EXPECT_EQ(societe, QStringList { QStringLiteral("Boulangerie Martin") });
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"), QStringLiteral("SELECT Compte, Nom FROM PlanCp WHERE Compte = '411DUPONT'")),
        QStringList { QStringLiteral("411DUPONT\tDupont SARL") });

    // The next start reopens it without a word.
    poste = demarre();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmSplashScreen")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->fenetresVisibles(), QStringList { QStringLiteral("frmMenu") });
    quitte(*poste);
}

} // namespace parcours
