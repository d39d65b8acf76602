// Journeys of the VAT return: a company that starts declaring in the middle of its year sets its
// earlier movements aside from the first-declaration advice. On the real program installed and
// started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

#include <QDate>

namespace parcours {

// Dupont's invoice is typed, then the VAT return chosen for the first time: the advice offers
// "Initialiser", whose window takes the month after the invoice's; confirmed, the invoice counts
// as declared before the first return ("INIT"), and the window then only closes.
TEST_F(Parcours, UnNouvelUtilisateurInitialiseSesMouvementsAnterieursDeTVADepuisLeConseilDePremiereDeclaration)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    const QStringList mois = lignes(base, QStringLiteral("SELECT Format([Date], 'mm/yyyy') FROM EcrEnt"));
    ASSERT_EQ(mois.size(), 1);
    const QDate suivant = QDate::fromString(QStringLiteral("01/") + mois.first(), QStringLiteral("dd/MM/yyyy")).addMonths(1);
    ASSERT_TRUE(suivant.isValid()) << mois.first().toStdString();

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Déclaration de T.V.A.") }));
    repond(*poste, QStringLiteral("Première déclaration de TVA"), QStringLiteral("Initialiser"));
    const QString f = QStringLiteral("FrmInitTVA");
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Initialisation des mouvements antérieurs de TVA"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(suivant.toString(QStringLiteral("MM/yy"))));
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie")), suivant.toString(QStringLiteral("MM/yy")));
    photographie(*poste, f, QStringLiteral("initialisation-tva"));

    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Mise à jour des mouvements antérieurs"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(suivant.toString(QStringLiteral("01/MM/yy")))) << question.texte.toStdString();
    const Boite fin = repond(*poste, QStringLiteral("Initialisation des mouvements antérieurs de TVA"), QStringLiteral("Ok"));
    EXPECT_TRUE(fin.texte.startsWith(QStringLiteral("Traitement terminé avec succès !"))) << fin.texte.toStdString();
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT DeclarationTVA FROM EcrEnt")), QStringList { QStringLiteral("INIT") });

    // Done once: Escape closes it.
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
