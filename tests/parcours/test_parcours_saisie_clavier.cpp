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
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitAchatAuClavier(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant, LibManu FROM Ecritures WHERE Journal = 'AC' ORDER BY Numero")),
        (QStringList { QStringLiteral("401000000\t-1\t300\tFacture Moulin"), QStringLiteral("607000000\t1\t250\tFacture Moulin"),
            QStringLiteral("445661000\t1\t50\tFacture Moulin") }));
}

} // namespace parcours
