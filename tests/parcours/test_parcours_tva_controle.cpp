// A newcomer's quarterly VAT return read over in its control edition: two sales of one quarter
// entered by keys, one of them with its VAT on two lines, then the wizard's control edition on the
// screen, which lists each VAT line of the quarter once, by voucher, and their total.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kAssistant = QStringLiteral("FrmDeclarationTVA");
    const QString kEcran = QStringLiteral("FrmEdEcran");

    // The grid of the screen edition as the driver reads it, a line per row, its cells by tabs.
    QStringList lignesEcran(Poste& poste)
    {
        QStringList l;
        for (const QStringList& ligne : poste.grille(kEcran, QStringLiteral("PictScroll")))
            l << ligne.join(u'\t');
        return l;
    }

} // namespace

// Dupont's invoice (1 000 without VAT) and a second sale of the same month (500 without VAT, its
// 98 of VAT typed on two lines of 49): the first return, quarterly, of that quarter; its control
// edition on the screen lists the collected VAT's three lines, each once under its voucher, and
// their total of 298.
TEST_F(Parcours, LEditionDeControleDUnTrimestreListeChaqueLigneDeTVADesPiecesUneFois)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierAvecFacture(*poste));
    const QString moisFacture
        = lignes(kBase, QStringLiteral("SELECT Format(Max([Date]), 'mm/yy') FROM EcrEnt")).value(0);
    ASSERT_EQ(moisFacture.size(), 5) << moisFacture.toStdString();

    // The second sale, in the invoice's month.
    ASSERT_NO_FATAL_FAILURE(ouvreJournalAuMois(*poste, QStringLiteral("VT"), moisFacture));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(tapeLignes(*poste,
        { { QStringLiteral("411000000"), QStringLiteral("Facture Durand"), QStringLiteral("DEBIT"),
              QStringLiteral("598") },
            { QStringLiteral("706000000"), QString(), QStringLiteral("CREDIT"), QStringLiteral("500") },
            { QStringLiteral("445710000"), QString(), QStringLiteral("CREDIT"), QStringLiteral("49") },
            { QStringLiteral("445710000"), QString(), QStringLiteral("CREDIT"), QStringLiteral("49") } }));
    EXPECT_EQ(poste->texte(kEcri, QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 7));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEcri)) << poste->etat().toStdString();

    // The first return: the advice lets it start; a quarterly regime on page 0.
    ASSERT_TRUE(poste->menu(
        QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Déclaration de T.V.A.") }));
    repond(*poste, QStringLiteral("Première déclaration de TVA"), QStringLiteral("Lancer la déclaration"));
    ASSERT_TRUE(poste->attends(kAssistant)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie(8)")),
        QStringLiteral("ET : Régime Réel Trimestriel"));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // Page 1: the invoice's quarter, from its first month.
    const int m = moisFacture.left(2).toInt();
    const QString trimestre
        = QStringLiteral("%1/").arg((m - 1) / 3 * 3 + 1, 2, 10, QLatin1Char('0')) + moisFacture.mid(3, 2);
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Saisie(15)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(trimestre));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(kAssistant, QStringLiteral("Saisie(16)")),
        QStringLiteral("ET20") + trimestre.mid(3, 2) + u'/' + trimestre.left(2));
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    // Page 2: the control edition, on the screen.
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(2)")));
    ASSERT_TRUE(poste->attends(kEcran)) << poste->etat().toStdString() << poste->boite().texte.toStdString();
    const QStringList controle = lignesEcran(*poste);
    // Account, number, amount, date, table, line, voucher, label, direction, account's name.
    QStringList detail;
    QString total;
    for (const QString& ligne : controle) {
        const QStringList c = ligne.split(u'\t');
        if (c.value(0) == QLatin1String("445710000") && !c.value(1).isEmpty())
            detail << QStringList { c.value(2), c.value(6), c.value(7), c.value(8) }.join(u'|');
        if (c.value(0) == QStringLiteral("Total général")) total = c.value(2);
    }
    EXPECT_EQ(detail,
        (QStringList { QStringLiteral("200,00|1|Facture Dupont|C"),
            QStringLiteral("49,00|2|Facture Durand|C"), QStringLiteral("49,00|2|Facture Durand|C") }))
        << controle.join(u'\n').toStdString();
    EXPECT_EQ(total, QStringLiteral("298,00")) << controle.join(u'\n').toStdString();
    photographie(*poste, kEcran, QStringLiteral("../tva/edition-controle-trimestre"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEcran)) << poste->etat().toStdString();

    // Left before the return: the wizard asks, and closes.
    ASSERT_TRUE(poste->clique(kAssistant, QStringLiteral("Bouton(0)")));
    repond(*poste, QStringLiteral("Déclaration de TVA"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsFermeture(kAssistant)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
