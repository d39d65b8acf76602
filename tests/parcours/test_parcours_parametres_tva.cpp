// A newcomer's VAT settings: from the company information window, "&TVA" (F6) opens the VAT
// settings, where the tax office and the regime are typed and saved; on the rubrics' tab, rubric
// HB's account roots are opened and one root changed. The company file holds them, and nothing
// else of the company record moved.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kRacines = QStringLiteral("frmParamRubTVARacine");

} // namespace

TEST_F(Parcours, UnNouvelUtilisateurRegleSaTVAPuisChangeUneRacineDeLaRubriqueHB)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QStringList societe = lignes(kBase, QStringLiteral("SELECT Nom, Adresse, RegFiscal FROM DefSte"));

    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
    ASSERT_TRUE(poste->attends(kRensGen)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F6}")));
    ASSERT_TRUE(poste->attends(kParametres)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kParametres), QStringLiteral("Paramétrage TVA"));

    // The tax office, field after field, and the quarterly real regime by its letter.
    const QList<QPair<int, const char*>> champs { { 0, "SIE de Brest" }, { 1, "4 rue de Siam" }, { 3, "29200" }, { 4, "BREST" },
        { 5, "2900100" }, { 6, "123456" }, { 7, "T" }, { 8, "12" }, { 9, "29" }, { 10, "001" } };
    for (const auto& [champ, texte] : champs) {
        ASSERT_TRUE(poste->clique(kParametres, QStringLiteral("saisie(%1)").arg(champ))) << poste->etat().toStdString();
        if (champ == 5) {
            // Leaving the town: the postcode file does not know it, and the town is not added.
            repond(*poste, QStringLiteral("Saisie d'un code postal"), QStringLiteral("Non"));
            ASSERT_TRUE(poste->clique(kParametres, QStringLiteral("saisie(5)"))) << poste->etat().toStdString();
        }
        ASSERT_TRUE(poste->tape(QString::fromUtf8(texte)));
    }
    ASSERT_TRUE(poste->clique(kParametres, QStringLiteral("saisie(0)")));
    EXPECT_EQ(poste->texte(kParametres, QStringLiteral("saisie(7)")), QStringLiteral("ET : Régime Réel Trimestriel"))
        << poste->etat().toStdString();
    photographie(*poste, kParametres, QStringLiteral("parametres-tva-saisis"));

    // Page Down to the rubrics' tab, HB by its first letters, its roots by F12.
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("HB")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F12}")));
    ASSERT_TRUE(poste->attends(kRacines)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kRacines, QStringLiteral("saisie(0)")), QStringLiteral("HB"));
    // The first root typed over: 445660 instead of 44566.
    ASSERT_TRUE(poste->clique(kRacines, QStringLiteral("saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("445660")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    photographie(*poste, kRacines, QStringLiteral("racines-hb-modifiees"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(kRacines)) << poste->etat().toStdString();

    // Saved, the settings close; the company information window is left as it was.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(kParametres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kRensGen)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT NomTresor, AdresseTresor, CptTresor, VilleTresor, RecetteTresor, "
                                           "DossierTresor, Regime, CleTresor, CDITresor, InspTresor FROM DefSte")),
        QStringList { QStringLiteral("SIE de Brest\t4 rue de Siam\t29200\tBREST\t2900100\t123456\tET\t12\t29\t001") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Nom, Adresse, RegFiscal FROM DefSte")), societe);
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Racine, Sens FROM LigneRubriqueTVA WHERE CodeRubrique = 'HB' AND Racine LIKE '44566*' "
                                           "ORDER BY Racine, Sens")),
        (QStringList { QStringLiteral("44566\t-1"), QStringLiteral("445660\t1") }));
}

} // namespace parcours
