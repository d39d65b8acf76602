// The file box as a Linux user meets it: an edition archived from the preview's save button, the
// library proposed in the company's folder shown as its Linux path and taken as it is.

#include "tests/parcours/gestes.h"

#include <QFileInfo>

namespace parcours {

// A newcomer shows the sales journal of Dupont's invoice on the screen and saves it to the
// archive library: the file box opens in the company's folder, written as the disk writes it
// ("…/donnees/SOC01", no "Z:\" and no upper case), with "SauveEdt.Fae" proposed. Enter takes the
// proposal: the library is made there, under that name, with the archive the user names.
TEST_F(Parcours, LaBoiteDeFichierDeLArchivageMontreLeCheminLinuxDuDossier)
{
    const QString criteres = QStringLiteral("frmEditjou");
    const QString apercu = QStringLiteral("frmVisu");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(criteres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(criteres, QStringLiteral("Coche(1)"))); // with the drafts
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, criteres));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    // The preview's one page produced.
    QString page;
    for (int i = 0; i < 100 && page != QLatin1String("1/1") && poste->attends(apercu); ++i)
        page = poste->texte(apercu, QStringLiteral("label(1)"));
    ASSERT_EQ(page, QStringLiteral("1/1")) << poste->etat().toStdString();

    // The preview's save button, confirmed: the box of the library.
    ASSERT_TRUE(poste->clique(apercu, QStringLiteral("Bouton(11)")));
    repond(*poste, QStringLiteral("Impression"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->commande(QStringLiteral("attendsboitefichier"))) << poste->etat().toStdString();
    QStringList boite;
    ASSERT_TRUE(poste->commande(QStringLiteral("boitefichier"), &boite));
    ASSERT_EQ(boite.size(), 1);
    const QStringList champs = boite.first().split(QLatin1Char('\t'));
    ASSERT_EQ(champs.size(), 3) << boite.first().toStdString();
    EXPECT_EQ(champs[0], QStringLiteral("Bibliothèque d'archivage"));
    EXPECT_EQ(champs[1], m_donnees + QStringLiteral("/SOC01"));
    EXPECT_EQ(champs[2], QStringLiteral("SauveEdt.Fae"));
    EXPECT_FALSE(boite.first().contains(u'\\')) << boite.first().toStdString();
    photographie(*poste, QStringLiteral("BoiteFichier"), QStringLiteral("boite-fichier-linux"));

    // Enter takes the proposal; the archive gets its name.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const Boite nom = poste->attendsBoite(QStringLiteral("frmInput"));
    EXPECT_EQ(nom.titre, QStringLiteral("Enregistrer sous...")) << nom.texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Ventes")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const QString bibliotheque = QStringLiteral("SOC01/SauveEdt.Fae");
    QStringList editions;
    for (int i = 0; i < 300 && editions.isEmpty(); ++i) {
        if (QFileInfo::exists(m_donnees + u'/' + bibliotheque))
            editions = lignes(bibliotheque, QStringLiteral("SELECT Titre FROM Editions"));
        if (!poste->attends(criteres)) break;
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(editions, QStringList { QStringLiteral("Ventes") }) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(criteres)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
