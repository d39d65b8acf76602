// Journeys of the VAT return, on the real program installed and started as ./run does, with the
// 2008 return library beside it, keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

// A newcomer with one sales invoice makes the company's first VAT return: the menu's advice for
// a first declaration sends to the initialisation of earlier movements, which marks nothing after
// its month; the wizard then opens itself, takes the quarter of the invoice, shows the control
// edition on screen, and calls the return library, whose window is closed as it stands: the
// declaration is recorded, not final, its values kept and no movement marked; opened again, the
// wizard lists it.
TEST_F(Parcours, UnNouvelUtilisateurFaitSaPremiereDeclarationDeTVA)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QString moisFacture
        = lignes(base, QStringLiteral("SELECT Format(Max([Date]), 'mm/yy') FROM EcrEnt")).value(0);
    ASSERT_EQ(moisFacture.size(), 5) << moisFacture.toStdString();
    const QString trimestre = debutTrimestre(moisFacture);

    // The first time: the advice, and the initialisation.
    const QStringList menuTVA { QStringLiteral("Quotidien"), QStringLiteral("Déclaration de T.V.A.") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuTVA));
    const Boite conseil
        = repond(*poste, QStringLiteral("Première déclaration de TVA"), QStringLiteral("Initialiser"));
    EXPECT_TRUE(conseil.texte.contains(QStringLiteral("Initialisez les anciennes déclarations")))
        << conseil.texte.toStdString();
    const QString init = QStringLiteral("FrmInitTVA");
    ASSERT_TRUE(poste->attends(init)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(init, QStringLiteral("Bouton(1)")));
    repond(*poste, QStringLiteral("Mise à jour des mouvements antérieurs"), QStringLiteral("Oui"));
    const Boite succes = poste->attendsBoite();
    EXPECT_EQ(succes.texte, QStringLiteral("Traitement terminé avec succès !"));
    repond(*poste, succes.titre, QStringLiteral("Ok"));
    ASSERT_TRUE(poste->clique(init, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(init)) << poste->etat().toStdString();

    // The wizard, straight from the menu now.
    const QString f = QStringLiteral("FrmDeclarationTVA");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuTVA));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Déclaration de TVA"));
    EXPECT_EQ(poste->texte(f, QStringLiteral("TitreForme")), QStringLiteral("DECLARATION DE TVA"));
    // A quarterly regime on page 0.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(8)")), QStringLiteral("ET : Régime Réel Trimestriel"))
        << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("../tva/assistant-tva-page0"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // Page 1: the quarter of the invoice.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(15)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(trimestre));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    const QString reference = QStringLiteral("ET20") + trimestre.mid(3, 2) + u'/' + trimestre.left(2);
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(16)")), reference);
    EXPECT_EQ(poste->texte(f, QStringLiteral("lblPeriode")), QStringLiteral("Période du"));
    photographie(*poste, f, QStringLiteral("../tva/assistant-tva-page1"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    ASSERT_TRUE(poste->attendsTexte(
        f, QStringLiteral("Titre(2)"), QStringLiteral("Contrôles des éléments à déclarer")))
        << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("../tva/assistant-tva-page2"));

    // Page 2: the control edition on screen, then page 3.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    const QString ecran = QStringLiteral("FrmEdEcran");
    if (poste->attends(ecran)) {
        photographie(*poste, ecran, QStringLiteral("../tva/edition-controle-tva"));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste->attendsFermeture(ecran)) << poste->etat().toStdString();
    } else {
        const Boite rien = poste->attendsBoite();
        EXPECT_TRUE(rien.texte.startsWith(QStringLiteral("Aucune écriture"))) << rien.texte.toStdString();
        repond(*poste, rien.titre, QStringLiteral("Ok"));
    }
    ASSERT_TRUE(poste->attendsTexte(
        f, QStringLiteral("Titre(3)"), QStringLiteral("Avant de lancer votre déclaration...")));
    photographie(*poste, f, QStringLiteral("../tva/assistant-tva-page3"));

    // Page 3: F2 calls the library; its window is closed as it stands.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString retour = QStringLiteral("frmInterfaceTVA");
    ASSERT_TRUE(poste->attends(retour)) << poste->etat().toStdString() << poste->erreurs().toStdString();
    photographie(*poste, retour, QStringLiteral("../tva/assistant-tva-retour"));
    ASSERT_TRUE(poste->clique(retour, QStringLiteral("BtQuitter")));
    ASSERT_TRUE(poste->attendsFermeture(retour)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsTexte(f, QStringLiteral("Titre(4)"), QStringLiteral("Déclaration terminée")));
    EXPECT_TRUE(
        poste->texte(f, QStringLiteral("TexteHaut(4)")).contains(QStringLiteral("n'est pas définitive")));
    photographie(*poste, f, QStringLiteral("../tva/assistant-tva-page4"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();

    // Opened again, the wizard lists the declaration and chooses it.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuTVA));
    ASSERT_TRUE(poste->attends(f));
    // The regime typed on page 0 served this declaration only: the company keeps none.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(16)")), reference);
    EXPECT_EQ(poste->texte(f, QStringLiteral("lblConseil")),
        QStringLiteral("Si vous souhaitez rééditer la déclaration ci-dessous, cliquez sur Suivant."));
    photographie(*poste, f, QStringLiteral("../tva/assistant-tva-liste"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)")));
    repond(*poste, QStringLiteral("Déclaration de TVA"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsFermeture(f));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // Recorded, not final, nothing marked; the earlier movements untouched by the initialisation.
    EXPECT_EQ(
        lignes(base, QStringLiteral("SELECT Reference, IIF(Edition, 'definitive', 'non') FROM EnteteTVA"))
            .join(u'|'),
        reference + QStringLiteral("\tnon"));
    EXPECT_NE(
        lignes(base, QStringLiteral("SELECT Count(*) FROM LigneTVA")), QStringList { QStringLiteral("0") });
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM EcrEnt WHERE DeclarationTVA <> ''")),
        QStringList { QStringLiteral("0") });
}

} // namespace parcours
