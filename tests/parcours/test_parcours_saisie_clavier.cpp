// A newcomer enters a sales invoice, then a purchase invoice, by the keyboard alone: after the
// journal and the month, Tab goes on to the new voucher's first cell, and the amounts the cells
// propose (the voucher's balance, the VAT) are typed over as they stand; F2 saves it. On the real
// program installed and started as ./run does, keys only: no click on a cell.

#include "tests/parcours/gestes.h"

namespace parcours {

TEST_F(Parcours, UneFactureDeVenteSeSaisitAuClavierSeulDuJournalALEnregistrement)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFactureAuClavier(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant, LibManu FROM Ecritures WHERE Journal = 'VT' ORDER BY Numero")),
        (QStringList { QStringLiteral("411000000\t1\t1200\tFacture Dupont"), QStringLiteral("706000000\t-1\t1000\tFacture Dupont"),
            QStringLiteral("445710000\t-1\t200\tFacture Dupont") }));
}

// The purchase: the supplier's credit on the first line, then the charge, whose line stops in the
// debit where the balance is proposed. The VAT account is typed as the newcomer remembers it,
// 445660000, which the standard chart does not hold (it has 445661000 at 19,6 %): the chart opens
// on the spot, the right account is sought there and chosen, and its line stops in the debit too.
TEST_F(Parcours, UneFactureDAchatSeSaisitAuClavierSeulEtUnCompteInconnuOuvreLePlan)
{
    const QString liste = QStringLiteral("frmQORListe");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("AC"), QStringLiteral("Achats")));
    ASSERT_EQ(curseur(*poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("401000000")));
    tapeDans(*poste, QStringLiteral("LIBMANU"), QStringLiteral("Facture Moulin"));
    tapeDans(*poste, QStringLiteral("CREDIT"), QStringLiteral("300"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));

    ASSERT_TRUE(poste->tape(QStringLiteral("607000000")));
    EXPECT_EQ(tapeDans(*poste, QStringLiteral("DEBIT"), QStringLiteral("250")), QStringLiteral("300,00"));
    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("2"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));

    ASSERT_TRUE(poste->tape(QStringLiteral("445660000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(liste)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    // The list opens on the account typed, which its search box shows; emptied, the search takes
    // the characters typed; Enter seeks, Enter chooses.
    ASSERT_TRUE(poste->touches(QStringLiteral("{BS}").repeated(9)));
    ASSERT_TRUE(poste->tape(QStringLiteral("445661")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(liste)) << poste->etat().toStdString();
    ASSERT_EQ(curseur(*poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("3") })) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie1")), QStringLiteral("445661000"));
    // The VAT of the charge above at the account's rate is proposed; 50 typed over it.
    EXPECT_EQ(tapeDans(*poste, QStringLiteral("DEBIT"), QStringLiteral("50")), QStringLiteral("49,00"));
    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));
    EXPECT_EQ(poste->texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(),
        QStringLiteral("Solde"));

    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant, LibManu FROM Ecritures WHERE Journal = 'AC' ORDER BY Numero")),
        (QStringList { QStringLiteral("401000000\t-1\t300\tFacture Moulin"), QStringLiteral("607000000\t1\t250\tFacture Moulin"),
            QStringLiteral("445661000\t1\t50\tFacture Moulin") }));
}

} // namespace parcours
