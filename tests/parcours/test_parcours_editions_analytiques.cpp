// A newcomer's analytic editions: two posts and an analytic purchase account created from their
// lists, three free lines typed in the analytic entry for a month of a quarter, then the analytic
// journal printed to the preview and read there through its PDF export, the quarter's analytic
// balance by post with two root levels the same way, and that balance shown as a screen edition.
// The quarter is the first of the company's current year, whatever today's date. On the real
// program installed and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

#include <QDate>

namespace parcours {

namespace {

    const QString kSaisie = QStringLiteral("FrmSaisieAna");
    const QString kJournal = QStringLiteral("frmEditAjg");
    const QString kBalance = QStringLiteral("frmBalAna");
    const QString kEcran = QStringLiteral("FrmEdEcran");

    QString jma(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yy")); }

    struct LigneAna
    {
        QString poste;
        int jour;
        QString debit;
        QString credit;
    };

    // The analytic entry of "OD" for `mois`: each line typed on the purchase account, Tab from
    // column to column and on to the next line; F2 saves them, "Quitter" closes the window.
    void saisitLignesLibres(Poste& poste, const QDate& mois, const QList<LigneAna>& lignesAna)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Saisie ") }))
            << poste.etat().toStdString();
        ASSERT_TRUE(poste.attendsLegende(kSaisie, QStringLiteral("Saisie des écritures analytiques"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(kSaisie, QStringLiteral("Saisie(0)")));
        ASSERT_TRUE(poste.tape(QStringLiteral("OD")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(mois.toString(QStringLiteral("MM/yy"))));
        ASSERT_TRUE(poste.clique(kSaisie, QStringLiteral("picture1")));
        const auto curseurSaisie = [&] { return curseurGrille(poste, kSaisie, QStringLiteral("picture1")); };
        for (int i = 0; i < 20 && curseurSaisie().value(0) != QLatin1String("POSTE"); ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        for (int i = 0; i < 5 && curseurSaisie().value(1) != QLatin1String("1"); ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{UP}")));
        ASSERT_EQ(curseurSaisie(), (QStringList { QStringLiteral("POSTE"), QStringLiteral("1") })) << poste.etat().toStdString();
        const auto cellule = [&](const QString& colonne, const QString& valeur) {
            for (int i = 0; i < 12 && curseurSaisie().value(0) != colonne; ++i)
                ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
            ASSERT_EQ(curseurSaisie().value(0), colonne) << poste.etat().toStdString();
            ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
            ASSERT_TRUE(poste.tape(valeur));
        };
        int rang = 1;
        for (const LigneAna& l : lignesAna) {
            const QString numero = QString::number(rang++);
            for (int i = 0; i < 20 && curseurSaisie().value(1) != numero; ++i)
                ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
            ASSERT_EQ(curseurSaisie().value(1), numero) << poste.etat().toStdString();
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("POSTE"), l.poste));
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("DATE"), jma(QDate(mois.year(), mois.month(), l.jour))));
            ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("COMPTE"), QStringLiteral("601100000")));
            if (!l.debit.isEmpty()) ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("DEBIT"), l.debit));
            if (!l.credit.isEmpty()) ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("CREDIT"), l.credit));
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
            EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        }
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
        ASSERT_TRUE(poste.clique(kSaisie, QStringLiteral("Bouton(0)")));
        ASSERT_TRUE(poste.attendsFermeture(kSaisie)) << poste.etat().toStdString();
    }

    // The line of the text starting with `debut` (its `rang`-th), its spaces folded.
    QString ligneDe(const QString& texte, const QString& debut, int rang = 0)
    {
        for (const QString& l : texte.split(u'\n'))
            if (l.trimmed().startsWith(debut) && rang-- == 0) return l.simplified();
        return {};
    }

    // A field's text typed over after a click on it.
    void tapeSur(Poste& poste, const QString& fenetre, const QString& controle, const QString& texte)
    {
        ASSERT_TRUE(poste.clique(fenetre, controle));
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(texte));
    }

} // namespace

TEST_F(Parcours, LeJournalEtLaBalanceAnalytiquesDuTrimestreSImprimentPuisSAffichentALEcran)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    // The first quarter of the company's current year.
    const QDate debut = exerciceCourant().first;
    ASSERT_TRUE(debut.isValid());
    const QDate fin = debut.addMonths(3).addDays(-1);
    ASSERT_NO_FATAL_FAILURE(creePostesAnalytiques(*poste,
        { { QStringLiteral("ATELIER"), QStringLiteral("Atelier de Lyon") }, { QStringLiteral("BOUTIQUE"), QStringLiteral("Boutique") } }));
    ASSERT_NO_FATAL_FAILURE(creeCompteAnalytique(*poste, QStringLiteral("601100000"), QStringLiteral("Achats de farine")));

    // The quarter's middle month: 100 of flour and a refund of 15 for the workshop, 40 for the shop.
    ASSERT_NO_FATAL_FAILURE(saisitLignesLibres(*poste, debut.addMonths(1),
        { { QStringLiteral("ATELIER"), 10, QStringLiteral("100"), QString() },
            { QStringLiteral("BOUTIQUE"), 12, QStringLiteral("40"), QString() },
            { QStringLiteral("ATELIER"), 20, QString(), QStringLiteral("15") } }));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Code, Sum(IIf(Sens = 1, Montant, 0)), Sum(IIf(Sens = -1, Montant, 0)) "
                                           "FROM EcrAna GROUP BY Code ORDER BY Code")),
        (QStringList { QStringLiteral("ATELIER\t100\t15"), QStringLiteral("BOUTIQUE\t40\t0") }));

    // The journal of the quarter with the lines free of any voucher ("Non liées"), in the preview.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Journaux") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(kJournal, QStringLiteral("Edition des Journaux analytiques"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapeSur(*poste, kJournal, QStringLiteral("Saisie(0)"), jma(debut)));
    ASSERT_NO_FATAL_FAILURE(tapeSur(*poste, kJournal, QStringLiteral("Saisie(1)"), jma(fin)));
    ASSERT_TRUE(poste->clique(kJournal, QStringLiteral("Coche(4)"))); // "Non liées"
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, kJournal));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    const QString journal = exporteApercuEnPdf(*poste, kJournal, m_temp->filePath(QStringLiteral("journal.pdf")), QStringLiteral("Total général"));
    EXPECT_TRUE(journal.contains(QStringLiteral("Journal analytique"))) << journal.toStdString();
    EXPECT_EQ(ligneDe(journal, QStringLiteral("Total du poste"), 0), QStringLiteral("Total du poste 100,00 15,00")) << journal.toStdString();
    EXPECT_EQ(ligneDe(journal, QStringLiteral("Total du poste"), 1), QStringLiteral("Total du poste 40,00 0,00"));
    EXPECT_EQ(ligneDe(journal, QStringLiteral("Total général")), QStringLiteral("Total général 140,00 15,00"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kJournal)) << poste->etat().toStdString();

    // The quarter's balance by post, with the roots of one and two characters, in the preview.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Balance") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(kBalance, QStringLiteral("Edition de la balance analytique"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapeSur(*poste, kBalance, QStringLiteral("Saisie(0)"), jma(debut)));
    ASSERT_NO_FATAL_FAILURE(tapeSur(*poste, kBalance, QStringLiteral("Saisie(1)"), jma(fin)));
    ASSERT_TRUE(poste->clique(kBalance, QStringLiteral("Recap(1)")));
    ASSERT_TRUE(poste->clique(kBalance, QStringLiteral("Recap(2)")));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, kBalance));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, kVisu, QStringLiteral("../analytique/parcours-balance-apercu"));
    const QString balance = exporteApercuEnPdf(*poste, kBalance, m_temp->filePath(QStringLiteral("balance.pdf")), QStringLiteral("Total général"));
    // Under each post its account, then the totals of its roots 60 and 6, then the post's total.
    const auto lignesFinissantPar = [&](const QString& fin) {
        QStringList r;
        for (const QString& l : balance.split(u'\n'))
            if (l.simplified().endsWith(fin)) r << l.simplified();
        return r;
    };
    EXPECT_EQ(lignesFinissantPar(QStringLiteral(" 100,00 15,00 85,00")).size(), 3) << balance.toStdString();
    EXPECT_EQ(lignesFinissantPar(QStringLiteral(" 40,00 0,00 40,00")).size(), 2) << balance.toStdString();
    EXPECT_EQ(ligneDe(balance, QStringLiteral("601100000")), QStringLiteral("601100000 100,00 15,00 85,00"));
    // Each root named after the chart: 60 as the purchases, 6 as the charges.
    EXPECT_EQ(ligneDe(balance, QStringLiteral("Achats (sauf 603)")), QStringLiteral("Achats (sauf 603) 100,00 15,00 85,00"));
    EXPECT_EQ(ligneDe(balance, QStringLiteral("Comptes de charges"), 1), QStringLiteral("Comptes de charges 40,00 0,00 40,00"));
    EXPECT_EQ(ligneDe(balance, QStringLiteral("Total du poste"), 0), QStringLiteral("Total du poste 100,00 15,00"));
    EXPECT_EQ(ligneDe(balance, QStringLiteral("Total du poste"), 1), QStringLiteral("Total du poste 40,00 0,00"));
    EXPECT_EQ(ligneDe(balance, QStringLiteral("Total général")), QStringLiteral("Total général 140,00 15,00"));

    // The same balance as a screen edition: the dynamic output, its context "ANABAL" proposed.
    ASSERT_NO_FATAL_FAILURE(tapeSur(*poste, kBalance, QStringLiteral("Saisie(8)"), QStringLiteral("D")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attends(kEcran)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QList<QStringList> grille = poste->grille(kEcran, QStringLiteral("PictScroll"));
    const QString cellules = [&] {
        QStringList t;
        for (const QStringList& l : grille) t << l.join(u'|');
        return t.join(u'\n');
    }();
    for (const QString& attendu : { QStringLiteral("ATELIER"), QStringLiteral("BOUTIQUE"), QStringLiteral("601100000") })
        EXPECT_TRUE(cellules.contains(attendu)) << attendu.toStdString() << "\n" << cellules.toStdString();
    // Grouped by post as its context says, closed by the whole's total.
    const QStringList total = [&] {
        for (const QStringList& l : grille)
            if (l.value(0).trimmed() == QStringLiteral("Total général")) return l;
        return QStringList();
    }();
    EXPECT_TRUE(total.contains(QStringLiteral("140,00")) && total.contains(QStringLiteral("15,00"))) << cellules.toStdString();
    photographie(*poste, kEcran, QStringLiteral("../analytique/edition-ecran-balance-analytique"));
    ASSERT_TRUE(poste->clique(kEcran, QStringLiteral("Bouton(0)"))); // "Quitter"
    ASSERT_TRUE(poste->attendsFermeture(kEcran)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kBalance)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
