// Journeys of the bank reconciliation, on the real program installed and started as ./run does,
// keys and clicks only: a bank journal and a few movements, then its statement reconciled line by
// line, or its lines pointed by hand and the reconciliation statement shown.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QFile>
#include <tuple>
#include <utility>

namespace parcours {

namespace {

    const QString kRapprochement = QStringLiteral("frmRapBanque");
    const QString kEcritureRap = QStringLiteral("frmRapEcriture");
    const QString kManuel = QStringLiteral("frmRapManu");

    const QString kBanque = QStringLiteral("512000000");

    // One voucher of the bank journal: its counterpart line typed; F2 leaves it and the journal
    // writes the bank's line for the balance. The band then shows `lignes` lines.
    void saisitMouvement(Poste& poste, const QString& compte, const QString& libelle, const QString& colonne,
        const QString& montant, int lignes)
    {
        ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(poste, QStringLiteral("BQ"), QStringLiteral("Banque")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{INSERT}")));
        ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("COMPTE"), compte));
        ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("LIBMANU"), libelle));
        ASSERT_NO_FATAL_FAILURE(cellule(poste, colonne, montant));
        const QString ligne = curseur(poste).value(1);
        for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
        ASSERT_TRUE(poste.touches(QStringLiteral("{F2}")));
        for (int i = 0; i < 50 && lignesBandeau(poste).size() < lignes && poste.attends(QStringLiteral("frmEcri")); ++i) { }
        ASSERT_EQ(lignesBandeau(poste).size(), lignes) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
    }

    // The company, the bank journal and two movements: a customer's payment of 300 in, a
    // supplier paid 150 out.
    void banqueEtMouvements(Poste& poste)
    {
        ASSERT_NO_FATAL_FAILURE(dossierStandard(poste));
        ASSERT_NO_FATAL_FAILURE(saisitMouvement(
            poste, QStringLiteral("411000000"), QStringLiteral("Règlement Dupont"), QStringLiteral("CREDIT"), QStringLiteral("300"), 2));
        ASSERT_NO_FATAL_FAILURE(saisitMouvement(
            poste, QStringLiteral("401000000"), QStringLiteral("Paiement Durand"), QStringLiteral("DEBIT"), QStringLiteral("150"), 4));
    }

    // The rows of a grid without its identifiers' row and its cursor's, each as the cells of the
    // named columns joined by "|"; the rows left blank (the first named cell empty or 0) are
    // left out.
    QStringList lignesGrille(Poste& poste, const QString& fenetre, const QString& controle, const QStringList& colonnes)
    {
        QStringList r;
        const QList<QStringList> g = poste.grille(fenetre, controle);
        if (g.size() < 2) return r;
        const QStringList ids = g.first();
        for (qsizetype i = 1; i + 1 < g.size(); ++i) {
            QStringList cellules;
            for (const QString& c : colonnes) cellules << g[i].value(ids.indexOf(c));
            const QString premiere = cellules.value(0).trimmed();
            if (premiere.isEmpty() || premiere == QLatin1String("0")) continue;
            r << cellules.join(u'|');
        }
        return r;
    }

    // The statement's grid: on line `ligne`, in the amount's column.
    void surMontant(Poste& poste, int ligne)
    {
        for (int i = 0; i < 12 && curseurGrille(poste, kRapprochement, QStringLiteral("Picture1(1)")).value(1).toInt() < ligne; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{DOWN}")));
        }
        for (int i = 0; i < 12 && curseurGrille(poste, kRapprochement, QStringLiteral("Picture1(1)")).value(1).toInt() > ligne; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{UP}")));
        }
        for (int i = 0; i < 8 && curseurGrille(poste, kRapprochement, QStringLiteral("Picture1(1)")).value(0) != QLatin1String("MT"); ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{RIGHT}")));
        }
        ASSERT_EQ(curseurGrille(poste, kRapprochement, QStringLiteral("Picture1(1)")),
            (QStringList { QStringLiteral("MT"), QString::number(ligne) }))
            << poste.etat().toStdString();
    }

    // The window of that command of the menu "Rapprochement bancaire", on the bank journal.
    void ouvreSurBQ(Poste& poste, const QString& commande, const QString& fenetre)
    {
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Quotidien"), QStringLiteral("Rapprochement bancaire"), commande }));
        ASSERT_TRUE(poste.attends(fenetre)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.tape(QStringLiteral("BQ")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
    }

    // In the entry dialog's grid, Enter until the cursor stands in that column.
    void colonneEcriture(Poste& poste, const QString& colonne, int ligne)
    {
        for (int i = 0; i < 6
             && curseurGrille(poste, kEcritureRap, QStringLiteral("Picture1"))
                 != QStringList { colonne, QString::number(ligne) };
             ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
        ASSERT_EQ(curseurGrille(poste, kEcritureRap, QStringLiteral("Picture1")),
            (QStringList { colonne, QString::number(ligne) }))
            << poste.etat().toStdString();
    }

} // namespace

// A newcomer reads on the statement a direct debit of 80 for two bank charges the books do not
// hold yet. In the reconciliation window, keys only: the amount typed on the statement's grid,
// Ctrl+Enter opens the entry of that amount; its date is chosen in the calendar (F4); the first
// line's account in the chart (F4, on the digits typed), its label and its 50; on the second line
// Ctrl+L takes the account and the label of the line above and the remaining 30 comes by itself;
// F2 writes the voucher. The company file, read by another connection, holds the two charges on
// the chosen date and the bank's line pointed.
TEST_F(Parcours, UneLigneDuReleveDevientUneEcritureAuClavierAvecCtrlLEtLeCalendrier)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    ASSERT_NO_FATAL_FAILURE(ouvreSurBQ(*poste, QStringLiteral("Relevé bancaire"), kRapprochement));
    ASSERT_TRUE(poste->attendsLegende(kRapprochement, QStringLiteral("Banque")))
        << poste->etat().toStdString();
    // PgDn: the statement's grid; the amount typed, then Ctrl+Enter.
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_NO_FATAL_FAILURE(surMontant(*poste, 1));
    ASSERT_TRUE(poste->tape(QStringLiteral("80")));
    ASSERT_TRUE(poste->touches(QStringLiteral("^{ENTER}")));
    ASSERT_TRUE(poste->attendsModale(kEcritureRap)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kEcritureRap, QStringLiteral("Saisie(0)")), QStringLiteral("BQ"));

    // The reference, then F4 on the date: the calendar, a day of the same month, Enter.
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, kEcritureRap, QStringLiteral("Saisie(1)"), 8));
    ASSERT_TRUE(poste->tape(QStringLiteral("PRLV")));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, kEcritureRap, QStringLiteral("Saisie(2)"), 8));
    const QDate proposee = QDate::fromString(
        poste->texte(kEcritureRap, QStringLiteral("Saisie(2)")), QStringLiteral("dd/MM/yy"))
                               .addYears(100);
    ASSERT_TRUE(proposee.isValid()) << poste->texte(kEcritureRap, QStringLiteral("Saisie(2)")).toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    const bool avant = proposee.day() > 1;
    ASSERT_TRUE(poste->touches(avant ? QStringLiteral("{LEFT}") : QStringLiteral("{RIGHT}")));
    const QDate choisie = proposee.addDays(avant ? -1 : 1);
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmCalendrier"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kEcritureRap, QStringLiteral("Saisie(2)")),
        choisie.toString(QStringLiteral("dd/MM/yy")));

    // PgDn: the lines. The first account chosen in the chart on the digits typed.
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_NO_FATAL_FAILURE(colonneEcriture(*poste, QStringLiteral("COMPTE"), 1));
    ASSERT_TRUE(poste->tape(QStringLiteral("627")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmQORListe"))) << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("frmQORListe"),
        QStringLiteral("../rapprochement/ecriture-releve-liste-comptes"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmQORListe"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(colonneEcriture(*poste, QStringLiteral("LIBECR"), 1));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Frais de tenue")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(colonneEcriture(*poste, QStringLiteral("MONTANT"), 1));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("50")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    // The second line: Ctrl+L in the account and in the label; the amount proposes what remains.
    ASSERT_NO_FATAL_FAILURE(colonneEcriture(*poste, QStringLiteral("COMPTE"), 2));
    ASSERT_TRUE(poste->touches(QStringLiteral("^l")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(colonneEcriture(*poste, QStringLiteral("LIBECR"), 2));
    ASSERT_TRUE(poste->touches(QStringLiteral("^l")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_NO_FATAL_FAILURE(colonneEcriture(*poste, QStringLiteral("MONTANT"), 2));
    const QStringList lignesSaisies = lignesGrille(*poste, kEcritureRap, QStringLiteral("Picture1"),
        { QStringLiteral("COMPTE"), QStringLiteral("LIBECR"), QStringLiteral("MONTANT") });
    ASSERT_EQ(lignesSaisies.size(), 2) << lignesSaisies.join(u'\n').toStdString();
    EXPECT_TRUE(lignesSaisies.at(0).startsWith(QStringLiteral("627")))
        << lignesSaisies.join(u'\n').toStdString();
    EXPECT_EQ(lignesSaisies.at(1).section(u'|', 0, 1), lignesSaisies.at(0).section(u'|', 0, 1))
        << lignesSaisies.join(u'\n').toStdString();
    EXPECT_EQ(lignesSaisies.at(1).section(u'|', 1, 1), QStringLiteral("Frais de tenue"));
    EXPECT_EQ(lignesSaisies.at(1).section(u'|', 2, 2), QStringLiteral("30"))
        << lignesSaisies.join(u'\n').toStdString();
    const QString compte = lignesSaisies.at(0).section(u'|', 0, 0);
    photographie(*poste, kEcritureRap, QStringLiteral("../rapprochement/ecriture-releve-ctrl-l"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(kEcritureRap)) << poste->etat().toStdString();

    // The statement's amount is reconciled.
    QStringList etat;
    for (int i = 0; i < 20 && poste->attends(kRapprochement); ++i) {
        etat = lignesGrille(*poste, kRapprochement, QStringLiteral("Picture1(1)"),
            { QStringLiteral("MT"), QStringLiteral("ETAT") });
        if (etat.size() == 1 && etat.at(0).section(u'|', 1) != QLatin1String("0")) break;
    }
    ASSERT_EQ(etat.size(), 1) << poste->etat().toStdString();
    EXPECT_NE(etat.at(0).section(u'|', 1), QStringLiteral("0")) << etat.join(u'\n').toStdString();
    photographie(*poste, kRapprochement, QStringLiteral("../rapprochement/releve-ecriture-passee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    repond(*poste, QStringLiteral("Sortie"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsFermeture(kRapprochement)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // In the books: the two charges on the chosen date with the reference typed, and the bank's
    // line of 80 pointed.
    const QString jour = choisie.toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(lignes(kBase,
                  QStringLiteral("SELECT Compte, Sens, Montant, LibManu, Reference, Format([Date], "
                                 "'dd/mm/yyyy') FROM Ecritures "
                                 "WHERE Compte = '%1' ORDER BY Montant")
                      .arg(compte)),
        (QStringList { QStringLiteral("%1\t1\t30\tFrais de tenue\tPRLV\t%2").arg(compte, jour),
            QStringLiteral("%1\t1\t50\tFrais de tenue\tPRLV\t%2").arg(compte, jour) }));
    const QStringList banque = lignes(kBase,
        QStringLiteral("SELECT Sens, Montant, Format([Date], 'dd/mm/yyyy') FROM Ecritures WHERE Compte = "
                       "'%1' AND CarRap <> ''")
            .arg(kBanque));
    EXPECT_EQ(banque, QStringList { QStringLiteral("-1\t80\t%1").arg(jour) });
}

// A newcomer keeps a bank journal, imports the month's statement from the QIF file the bank
// gave, reconciles its two movements line by line with the space bar, turns the bank's charges
// into an entry from the statement amount, and finds the charges and the marks in the books.
TEST_F(Parcours, UnReleveQIFSeRapprocheLigneALigneEtLesFraisDeviennentUneEcriture)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(banqueEtMouvements(*poste));

    // The bank's file: the payment in, the supplier's cheque out, the charges.
    const QDate jour = QDate::currentDate();
    const QString qif = m_temp->filePath(QStringLiteral("releve.qif"));
    {
        QFile f(qif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString d = jour.toString(QStringLiteral("dd/MM/yyyy"));
        f.write(QStringLiteral("!Type:Bank\r\nD%1\r\nT300.00\r\nPDupont\r\n^\r\nD%1\r\nT-150.00\r\nN1234\r\nPDurand\r\n^\r\n"
                               "D%1\r\nT-12.50\r\nMFrais de tenue de compte\r\n^\r\n")
                    .arg(d)
                    .toLatin1());
    }

    ASSERT_NO_FATAL_FAILURE(ouvreSurBQ(*poste, QStringLiteral("Relevé bancaire"), kRapprochement));
    ASSERT_TRUE(poste->attendsLegende(kRapprochement, QStringLiteral("Banque"))) << poste->etat().toStdString();
    EXPECT_TRUE(poste->texte(kRapprochement, QStringLiteral("lblInfosCompte")).startsWith(QStringLiteral("Compte ") + kBanque))
        << poste->texte(kRapprochement, QStringLiteral("lblInfosCompte")).toStdString();

    // "QIF": the open dialog, the file's name typed.
    ASSERT_TRUE(poste->clique(kRapprochement, QStringLiteral("Bouton(11)")));
    ASSERT_TRUE(poste->tape(qif));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const QStringList colonnes { QStringLiteral("MT"), QStringLiteral("ETAT") };
    QStringList montants;
    for (int i = 0; i < 50 && montants.size() < 3 && poste->attends(kRapprochement); ++i)
        montants = lignesGrille(*poste, kRapprochement, QStringLiteral("Picture1(1)"), colonnes);
    // Money out is positive on the statement's side.
    ASSERT_EQ(montants.size(), 3) << montants.join(u'\n').toStdString() << poste->etat().toStdString();
    EXPECT_TRUE(montants.value(0).startsWith(QStringLiteral("-300"))) << montants.join(u'\n').toStdString();
    EXPECT_TRUE(montants.value(1).startsWith(QStringLiteral("150"))) << montants.join(u'\n').toStdString();
    EXPECT_TRUE(montants.value(2).startsWith(QStringLiteral("12"))) << montants.join(u'\n').toStdString();
    photographie(*poste, kRapprochement, QStringLiteral("rapprochement-qif"));
    // PgDn: into the statement's grid.
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));

    // Each of the two movements: Enter on its amount finds its line, the space bar points it,
    // Enter goes back to the statement.
    for (int ligne : { 1, 2 }) {
        ASSERT_NO_FATAL_FAILURE(surMontant(*poste, ligne));
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
        QStringList trouvees;
        for (int i = 0; i < 20 && trouvees.size() != 1 && poste->attends(kRapprochement); ++i)
            trouvees = lignesGrille(*poste, kRapprochement, QStringLiteral("Picture1(0)"), { QStringLiteral("COMPTE") });
        ASSERT_EQ(trouvees.size(), 1) << poste->etat().toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
        EXPECT_FALSE(lignesGrille(*poste, kRapprochement, QStringLiteral("Picture1(0)"), { QStringLiteral("POINTAGE") })
                         .value(0)
                         .isEmpty())
            << poste->etat().toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    }

    // The charges: nothing booked of that amount; "Générer" opens the entry of the amount.
    ASSERT_NO_FATAL_FAILURE(surMontant(*poste, 3));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const Boite b = repond(*poste, QStringLiteral("Montant 12,5 non trouvé"), QStringLiteral("Générer"));
    EXPECT_TRUE(b.texte.contains(QStringLiteral("Générer une écriture de trésorerie."))) << b.texte.toStdString();
    ASSERT_TRUE(poste->attendsModale(kEcritureRap)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kEcritureRap, QStringLiteral("Saisie(0)")), QStringLiteral("BQ"));
    ASSERT_TRUE(poste->clique(kEcritureRap, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("FRAIS")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    // In the lines: the account, then Enter up to the amount, which proposes the remainder.
    for (int i = 0; i < 6 && curseurGrille(*poste, kEcritureRap, QStringLiteral("Picture1")).value(0) != QLatin1String("COMPTE"); ++i) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    }
    ASSERT_EQ(curseurGrille(*poste, kEcritureRap, QStringLiteral("Picture1")).value(0), QStringLiteral("COMPTE"))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("627000000")));
    for (int i = 0; i < 6 && curseurGrille(*poste, kEcritureRap, QStringLiteral("Picture1")).value(0) != QLatin1String("MONTANT"); ++i) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    }
    const QStringList ligneEcriture = lignesGrille(*poste, kEcritureRap, QStringLiteral("Picture1"),
        { QStringLiteral("COMPTE"), QStringLiteral("LIBCPT"), QStringLiteral("MONTANT") });
    EXPECT_EQ(ligneEcriture.value(0).section(u'|', 0, 0), QStringLiteral("627000000")) << ligneEcriture.join(u'\n').toStdString();
    EXPECT_TRUE(ligneEcriture.value(0).endsWith(QStringLiteral("|12,5"))) << ligneEcriture.join(u'\n').toStdString();
    photographie(*poste, kEcritureRap, QStringLiteral("rapprochement-ecriture-frais"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(kEcritureRap)) << poste->etat().toStdString();

    // Every statement amount is reconciled.
    QStringList etats;
    for (int i = 0; i < 20 && poste->attends(kRapprochement); ++i) {
        etats.clear();
        for (const QString& l : lignesGrille(*poste, kRapprochement, QStringLiteral("Picture1(1)"), colonnes))
            etats << l.section(u'|', 1);
        if (etats.size() == 3 && !etats.contains(QStringLiteral("0"))) break;
    }
    EXPECT_EQ(etats.size(), 3) << poste->etat().toStdString();
    EXPECT_FALSE(etats.contains(QStringLiteral("0"))) << etats.join(u'|').toStdString();
    photographie(*poste, kRapprochement, QStringLiteral("rapprochement-releve-rapproche"));

    ASSERT_TRUE(poste->clique(kRapprochement, QStringLiteral("Bouton(0)")));
    repond(*poste, QStringLiteral("Sortie"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsFermeture(kRapprochement)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // In the books: the charges' voucher, its bank line pointed; the two movements' lines
    // pointed; the statement's movements taken once; no amount left waiting.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures WHERE Compte = '627000000'")),
        QStringList { QStringLiteral("627000000\t1\t12,5") });
    const QStringList pointees = lignes(kBase,
        QStringLiteral("SELECT Montant FROM Ecritures WHERE Journal = 'BQ' AND CarRap <> '' ORDER BY Montant"));
    EXPECT_GE(pointees.size(), 3) << pointees.join(u'|').toStdString();
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM Releve WHERE Traite = 0")), QStringList { QStringLiteral("0") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM MontantRap")), QStringList { QStringLiteral("0") });
}

// A newcomer points one of the bank journal's lines by hand with the space bar, shows the
// reconciliation statement of the journal on the screen, then turns the journal over to
// counterpart reconciliation from its card.
TEST_F(Parcours, LesLignesDeBanquePointeesALaMainPuisLEtatDeRapprochementALEcran)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(banqueEtMouvements(*poste));

    ASSERT_NO_FATAL_FAILURE(ouvreSurBQ(*poste, QStringLiteral("Manuel"), kManuel));
    EXPECT_TRUE(poste->texte(kManuel, QStringLiteral("lblInfosCompte")).startsWith(QStringLiteral("Compte ") + kBanque))
        << poste->etat().toStdString();
    // F2: the lines of the criteria, the unpointed ones.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QStringList colonnes { QStringLiteral("LIBM"), QStringLiteral("CARRAP") };
    QStringList l;
    for (int i = 0; i < 20 && l.size() < 2 && poste->attends(kManuel); ++i)
        l = lignesGrille(*poste, kManuel, QStringLiteral("Picture1"), colonnes);
    ASSERT_EQ(l.size(), 2) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->touches(QStringLiteral(" ")));
    l = lignesGrille(*poste, kManuel, QStringLiteral("Picture1"), colonnes);
    EXPECT_FALSE(l.value(0).section(u'|', 1).isEmpty()) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.value(1).section(u'|', 1).isEmpty()) << l.join(u'\n').toStdString();
    photographie(*poste, kManuel, QStringLiteral("pointage-manuel"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kManuel)) << poste->etat().toStdString();

    // The statement of the journal, on the screen.
    const QString f = QStringLiteral("frmEditRapb");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Rapprochement bancaire"), QStringLiteral("Edition") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(f), QStringLiteral("Edition Rapprochement Bancaire"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Saisie(3)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("BQ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    // The movements are still in the draft, which is ticked beside the validated ones.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Coche(1)")));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, f));
    photographie(*poste, f, QStringLiteral("edition-rapprochement"));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("etat-rapprochement-apercu"));
    ASSERT_NO_FATAL_FAILURE(fermeApercuEtCriteres(*poste, f));

    // The bank journal goes over to counterpart reconciliation: F7 on the journal's field opens
    // its card, whose treasury tab holds the mode.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Rapprochement bancaire"), QStringLiteral("Manuel") }));
    ASSERT_TRUE(poste->attends(kManuel)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("BQ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F7}")));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmjournal"), QStringLiteral("Journal [Modifier]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("%t")));
    EXPECT_EQ(poste->texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(40)")), QStringLiteral("Compte"));
    ASSERT_TRUE(poste->clique(QStringLiteral("frmjournal"), QStringLiteral("Saisie(40)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("T")));
    EXPECT_EQ(poste->texte(QStringLiteral("frmjournal"), QStringLiteral("Saisie(40)")), QStringLiteral("Contrepartie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmjournal"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kManuel));
    ASSERT_TRUE(poste->clique(kManuel, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(kManuel, QStringLiteral("lblInfosCompte")), QStringLiteral("Compte ") + kBanque + QStringLiteral(" - Rapprochement sur contrepartie"))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kManuel)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT ModeRapp FROM Journaux WHERE Code = 'BQ'")), QStringList { QStringLiteral("T") });

    // One bank line pointed, with the day's character, the other not.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*) FROM Ecritures WHERE Journal = 'BQ' AND CarRap <> ''")),
        QStringList { QStringLiteral("1") });
}

} // namespace parcours
