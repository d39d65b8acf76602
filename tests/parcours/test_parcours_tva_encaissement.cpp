// A newcomer's VAT on encashments: the company's switch in its VAT settings, the collected VAT
// account marked for it on its card, a customer invoice and its payment entered by keys, then
// the payment's register computed by Ctrl+L and saved.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kRegistre = QStringLiteral("FrmTvaEnc");

} // namespace

TEST_F(Parcours, UnNouvelUtilisateurCalculeEtEnregistreLeRegistreDeTVASurEncaissementDUnReglement)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));

    // "Gestion TVA sur Encaissements" ticked in the VAT settings of the company information.
    const QString rensGen = QStringLiteral("FrmRensGen");
    const QString parametres = QStringLiteral("frmParamTVA");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
    ASSERT_TRUE(poste->attends(rensGen)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F6}")));
    ASSERT_TRUE(poste->attends(parametres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(parametres, QStringLiteral("Coche(0)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(parametres)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(rensGen)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // The collected VAT account, on its card's "TVA" tab, is marked for encashments.
    const QString liste = QStringLiteral("frmQORListe");
    const QString carte = QStringLiteral("FrmPlanCp");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Init."), QStringLiteral("Plan Comptable"), QStringLiteral("Plan Comptable Dossier") }));
    ASSERT_TRUE(poste->attends(liste));
    // The number typed goes to the list's search box: Enter finds the account, Enter again opens
    // its card.
    ASSERT_TRUE(poste->tape(QStringLiteral("445710000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsLegende(carte, QStringLiteral("Plan comptable [Modifier]"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(carte, QStringLiteral("Saisie(0)")), QStringLiteral("445710000"));
    ASSERT_TRUE(poste->touches(QStringLiteral("%t")));
    ASSERT_TRUE(poste->clique(carte, QStringLiteral("Coche(12)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(carte)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(liste));

    // Dupont's payment in the bank journal: the bank debited, the customer credited.
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("BQ"), QStringLiteral("Banque")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("COMPTE"), QStringLiteral("512000000")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("LIBMANU"), QStringLiteral("Règlement Dupont")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("DEBIT"), QStringLiteral("1200")));
    for (const QString ligne = curseur(*poste).value(1); curseur(*poste).value(1) == ligne;)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("COMPTE"), QStringLiteral("411000000")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("CREDIT"), QStringLiteral("1200")));
    for (const QString ligne = curseur(*poste).value(1); curseur(*poste).value(1) == ligne;)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    EXPECT_EQ(poste->texte(kEcri, QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));

    // The customer's line, stored: its register from the button "TVA / Encaissement".
    ASSERT_TRUE(poste->touches(QStringLiteral("{UP}")));
    ASSERT_EQ(curseur(*poste).value(0), QStringLiteral("COMPTE")) << poste->etat().toStdString();
    ASSERT_EQ(poste->texte(kEcri, QStringLiteral("Saisie1")), QStringLiteral("411000000")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kEcri, QStringLiteral("Bouton(28)")));
    ASSERT_TRUE(poste->attends(kRegistre)) << poste->etat().toStdString() << poste->erreurs().toStdString();
    EXPECT_EQ(poste->legende(kRegistre), QStringLiteral("Registre de TVA sur Encaissements"));

    // Ctrl+L computes the share of the invoice's VAT the payment settles: the VAT of 200, typed
    // over the 196 proposed at 19,6 %, gives back an invoice of 1 220,41 of which the payment
    // settles 1 200, so 196,66.
    ASSERT_TRUE(poste->touches(QStringLiteral("^l")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    EXPECT_EQ(poste->texte(kRegistre, QStringLiteral("infoTotaux(0)")).trimmed(), QStringLiteral("196,66")) << poste->etat().toStdString();
    photographie(*poste, kRegistre, QStringLiteral("../tva/registre-tva-calcule"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(kRegistre)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEcri)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // The company declares on encashments, the account is marked, and the register holds the
    // invoice's VAT for the payment line, not declared yet: an invoice ("F") settled by a credit,
    // so stored negative.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT IIF(FlEnc, 'oui', 'non') FROM DefSte")), QStringList { QStringLiteral("oui") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT IIF(FlCEnc, 'oui', 'non') FROM PlanCP WHERE Compte = '445710000'")),
        QStringList { QStringLiteral("oui") });
    const QString reglement
        = lignes(kBase, QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '411000000' AND Sens = -1")).value(0);
    ASSERT_FALSE(reglement.isEmpty());
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT NumeroEcriture, Compte, Format(Montant, '0.00'), TypeDoc, DeclarationTVA FROM TVAEncaissement")),
        QStringList { reglement + QStringLiteral("\t445710000\t-196,66\tF\t") });
}

} // namespace parcours
