// A newcomer enters a sales invoice by the keyboard alone: after the journal and the month, Tab
// goes on to the new voucher's first cell, and the amounts the cells propose (the voucher's
// balance, the VAT) are typed over as they stand; F2 saves it. On the real program installed and
// started as ./run does, keys only: no click on a cell.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    // Enter carries the cursor along the line to the column, where the value is typed as the
    // cell stands (a proposed amount is selected on arrival). The text the cell showed on arrival.
    QString tapeDans(Poste& poste, const QString& colonne, const QString& valeur)
    {
        for (int i = 0; i < 12 && curseur(poste).value(0) != colonne; ++i) {
            EXPECT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
        EXPECT_EQ(curseur(poste).value(0), colonne) << poste.etat().toStdString();
        const QString arrivee = poste.texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie1"));
        EXPECT_TRUE(poste.tape(valeur));
        return arrivee;
    }

    // Enter to the next line's first cell.
    void ligneSuivante(Poste& poste)
    {
        const QString ligne = curseur(poste).value(1);
        for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
    }

} // namespace

TEST_F(Parcours, UneFactureDeVenteSeSaisitAuClavierSeulDuJournalALEnregistrement)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecJournalVentes(*poste));

    // The journal typed, Tab, the month proposed, Tab: the cursor waits in the new voucher's
    // first cell, and the account is typed straight away.
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste, QStringLiteral("VT")));
    QStringList focus;
    ASSERT_TRUE(poste->commande(QStringLiteral("focus"), &focus));
    EXPECT_EQ(focus.value(0), QStringLiteral("frmEcri\tSaisie1")) << poste->etat().toStdString();
    ASSERT_EQ(curseur(*poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    tapeDans(*poste, QStringLiteral("LIBMANU"), QStringLiteral("Facture Dupont"));
    tapeDans(*poste, QStringLiteral("DEBIT"), QStringLiteral("1200"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));

    // The sale: the cell proposes the balance, 1 000 typed over it.
    ASSERT_TRUE(poste->tape(QStringLiteral("706000000")));
    EXPECT_EQ(tapeDans(*poste, QStringLiteral("CREDIT"), QStringLiteral("1000")), QStringLiteral("1 200,00"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));

    // The VAT: the cell proposes the VAT of the sale at the account's rate (19,6 %), 200 typed
    // over it.
    ASSERT_TRUE(poste->tape(QStringLiteral("445710000")));
    EXPECT_EQ(tapeDans(*poste, QStringLiteral("CREDIT"), QStringLiteral("200")), QStringLiteral("196,00"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));
    EXPECT_EQ(poste->texte(QStringLiteral("frmEcri"), QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde 0,00"));

    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(QStringLiteral("SOC01/Vurezo.mdb"),
                  QStringLiteral("SELECT Compte, Sens, Montant, LibManu FROM Ecritures WHERE Journal = 'VT' ORDER BY Numero")),
        (QStringList { QStringLiteral("411000000\t1\t1200\tFacture Dupont"), QStringLiteral("706000000\t-1\t1000\tFacture Dupont"),
            QStringLiteral("445710000\t-1\t200\tFacture Dupont") }));
}

} // namespace parcours
