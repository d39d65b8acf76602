// Journey of the account consultation: a newcomer's two invoices, the customer's account
// consulted from the menu with its running balance and totals, and a voucher opened from it, on
// the real program as ./run installs it.

#include "tests/parcours/gestes.h"

#include <tuple>

namespace parcours {

// Two invoices of Dupont (1,200 and 500) saved in the sales journal; "Quotidien" > "Consultations"
// > "Comptable" opens the consultation, the account typed and PgDn shows its two lines, the
// running balance of the current line and the totals 1,700; Enter opens the line's voucher in
// the entry window, Escape leaves it, back on the consultation.
TEST_F(Parcours, UnNouvelUtilisateurConsulteLeCompteDUnClientEtOuvreUnePiece)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 3));
    // The second invoice in the same window.
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    for (const auto& [compte, colonne, valeur] : { std::tuple { "411000000", "DEBIT", "500" }, { "706000000", "CREDIT", "500" } }) {
        ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("COMPTE"), QString::fromLatin1(compte)));
        ASSERT_NO_FATAL_FAILURE(cellule(*poste, QString::fromLatin1(colonne), QString::fromLatin1(valeur)));
        const QString ligne = curseur(*poste).value(1);
        for (int i = 0; i < 12 && curseur(*poste).value(1) == ligne; ++i) {
            ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
        }
    }
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 5));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();

    const QString c = QStringLiteral("frmConsult");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Consultations"), QStringLiteral("Comptable") }));
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(c, QStringLiteral("Saisie(2)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->attendsLegende(c, QStringLiteral("411000000"))) << poste->etat().toStdString();

    const QList<QStringList> g = poste->grille(c, QStringLiteral("Picture1"));
    ASSERT_GE(g.size(), 3) << poste->etat().toStdString();
    const QStringList ids = g.first();
    QList<double> debits;
    for (qsizetype i = 1; i < g.size() && g[i].value(0) != QLatin1String("curseur"); ++i) {
        const double d = montantAffiche(g[i].value(ids.indexOf(QStringLiteral("DEBIT"))));
        if (d != 0) debits << d;
    }
    EXPECT_EQ(debits, (QList<double> { 1200, 500 })) << poste->etat().toStdString();
    EXPECT_EQ(montantAffiche(g[1].value(ids.indexOf(QStringLiteral("SOLDECUM")))), 1200);
    EXPECT_EQ(montantAffiche(poste->texte(c, QStringLiteral("SaisiePan(0)"))), 1700);
    EXPECT_EQ(montantAffiche(poste->texte(c, QStringLiteral("SaisiePan(2)"))), 1700);
    EXPECT_EQ(poste->texte(c, QStringLiteral("Totaux")), QStringLiteral("Nbre Lignes: 2"));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // The second line's running balance, then its voucher.
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    const QList<QStringList> g2 = poste->grille(c, QStringLiteral("Picture1"));
    ASSERT_GE(g2.size(), 3);
    EXPECT_EQ(montantAffiche(g2[2].value(ids.indexOf(QStringLiteral("SOLDECUM")))), 1700);
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    // Back on the consultation: "&Quitter" (Escape) goes to the criteria, then closes it.
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(c)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
