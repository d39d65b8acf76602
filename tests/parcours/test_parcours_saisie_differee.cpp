// Journey of the deferred entry and the re-imputation, by keys alone on a fresh data folder: a
// purchase typed in the deferred entry (its supplier chosen with F4 among the journal's accounts,
// its complement and a note), integrated from the journals picked in the integration's list, then
// its purchase line moved to another account over a period chosen in the dates' pop-up. Then a
// voucher entered from a model of three lines, one of which the user deletes before saving. Last,
// two purchases sharing a comment through their complement's keys, and the deferred entry's
// preferences opened over it.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QRegularExpression>

namespace parcours {

namespace {

    // The deferred entry grid's cursor: its column, then its line.
    QStringList curseurDiffere(Poste& poste, const QString& f)
    {
        const QList<QStringList> g = poste.grille(f, QStringLiteral("picture1"));
        if (g.isEmpty() || g.last().value(0) != QLatin1String("curseur")) return {};
        return { g.last().value(2), g.last().value(1) };
    }

    // The text of that column on the cursor's line.
    QString celluleLue(Poste& poste, const QString& f, const QString& colonne)
    {
        const QList<QStringList> g = poste.grille(f, QStringLiteral("picture1"));
        if (g.size() < 2 || g.last().value(0) != QLatin1String("curseur")) return {};
        const int ligne = g.last().value(1).toInt();
        return g.value(ligne).value(int(g.first().indexOf(colonne))).trimmed();
    }

    // Enter carries the cursor to that column of the line, where the value is typed over the cell.
    void celluleDifferee(Poste& poste, const QString& f, const QString& colonne, const QString& valeur)
    {
        for (int i = 0; i < 20 && curseurDiffere(poste, f).value(0) != colonne; ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        }
        ASSERT_EQ(curseurDiffere(poste, f).value(0), colonne) << poste.etat().toStdString();
        if (valeur.isNull()) return;
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(valeur));
    }

} // namespace

// A newcomer types a purchase of flour in the deferred purchase entry. In the supplier's cell F4
// drops the journal's accounts down: only suppliers' accounts (class 40), the first of them taken
// with Home and Enter. F6 shows the line's complement, F12 keeps a note for the session, which F12
// shows again. Stored by F2, the purchase waits in the deferred entries. The integration's F4 lists
// the journals, two are marked with the space bar and come back joined by a comma; F2 integrates
// the purchase into a voucher of three lines. Last, "Réimputations comptables" > "Compte": F4 on
// the first date opens the period pop-up, where Insert defines the period "Exercice en cours"
// (EXEN); chosen, it fills both dates and shows in the period field. The purchase line goes from
// 601000000 to 607000000. The company file, read by another connection, holds each step.
TEST_F(Parcours, UnAchatSaisiEnDiffereEstIntegrePuisReimputeSurUnAutreCompte)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QDate jour = exerciceCourant().first.addDays(14);
    const QString date = jour.toString(QStringLiteral("dd/MM/yy"));

    // The deferred purchase entry on the purchase journal.
    const QString f = QStringLiteral("FrmSaisieSimple");
    const QStringList differees { QStringLiteral("Quotidien"), QStringLiteral("Saisies différées") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), differees + QStringList { QStringLiteral("Achat") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    for (int i = 0; i < 50 && focus(*poste) != f + QStringLiteral("\tSaisie(0)") && poste->attends(f); ++i) {
    }
    ASSERT_TRUE(poste->tape(QStringLiteral("AC")));
    ASSERT_TRUE(poste->attendsTexte(f, QStringLiteral("Saisie(0)"), QStringLiteral("AC")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    for (int i = 0; i < 50 && focus(*poste) != f + QStringLiteral("\tSaisie1") && poste->attends(f); ++i) { }
    ASSERT_EQ(focus(*poste), f + QStringLiteral("\tSaisie1")) << poste->etat().toStdString();

    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("REF"), QStringLiteral("FA10")));
    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("DATE"), date));
    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("LIBMANU"), QStringLiteral("Farine")));
    // The supplier from the journal's accounts: the first of the list is a supplier's.
    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("COMPTE"), QString()));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    for (int i = 0; i < 50 && celluleLue(*poste, f, QStringLiteral("COMPTE")).isEmpty() && poste->attends(f);
         ++i) { }
    EXPECT_EQ(celluleLue(*poste, f, QStringLiteral("COMPTE")), QStringLiteral("401000000"))
        << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("../saisie-differee/parcours-fournisseur-f4"));
    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("SOLDE"), QStringLiteral("119,60")));
    ASSERT_NO_FATAL_FAILURE(
        celluleDifferee(*poste, f, QStringLiteral("CMPTTVA"), QStringLiteral("445661000")));
    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("SOLDETVA"), QStringLiteral("19,60")));
    ASSERT_NO_FATAL_FAILURE(
        celluleDifferee(*poste, f, QStringLiteral("CMPTAV"), QStringLiteral("601000000")));
    ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("SOLDEAV"), QStringLiteral("100")));

    // F6: the line's complement; F12: the note, kept while the window stays open.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F6}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmScrollParam"))) << poste->etat().toStdString();
    // The complement shows the line's other columns: the accounts' names, the currency.
    const QString complement = poste->boite().texte;
    EXPECT_TRUE(complement.contains(QStringLiteral("Fournisseurs"))) << complement.toStdString();
    EXPECT_TRUE(complement.contains(QStringLiteral("Achats de matières premières")))
        << complement.toStdString();
    photographie(
        *poste, QStringLiteral("FrmScrollParam"), QStringLiteral("../saisie-differee/parcours-complement"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmScrollParam"))) << poste->etat().toStdString();
    const QString memo = QStringLiteral("frmMemo");
    ASSERT_TRUE(poste->touches(QStringLiteral("{F12}")));
    ASSERT_TRUE(poste->attends(memo)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("Relancer le meunier")));
    photographie(*poste, memo, QStringLiteral("../saisie-differee/parcours-note"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(memo)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F12}")));
    ASSERT_TRUE(poste->attends(memo)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(memo, QStringLiteral("txtMemo")), QStringLiteral("Relancer le meunier"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(memo)) << poste->etat().toStdString();

    photographie(*poste, f, QStringLiteral("../saisie-differee/parcours-achat"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_EQ(
        lignes(kBase,
            QStringLiteral(
                "SELECT Count(*) FROM EcrSimple WHERE Journal = 'AC' AND Reference = 'FA10' AND Compte = "
                "'401000000' AND Montant = 119.6 AND CompteTva = '445661000' AND MontantTva = 19.6 AND "
                "CompteHT = '601000000' AND MontantHT = 100")),
        QStringList { QStringLiteral("1") });

    // The integration of the journals picked in its list.
    const QString v = QStringLiteral("FrmValideSimple");
    const QString liste = QStringLiteral("frmQORListe");
    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), differees + QStringList { QStringLiteral("Intégration ") }));
    ASSERT_TRUE(poste->attends(v)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, v, QStringLiteral("Saisie(0)"), 12));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    ASSERT_TRUE(poste->attends(liste)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral(" ")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_TRUE(poste->tape(QStringLiteral(" ")));
    photographie(*poste, liste, QStringLiteral("../saisie-differee/parcours-journaux-marques"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(liste)) << poste->etat().toStdString();
    const QString journaux = poste->texte(v, QStringLiteral("Saisie(0)"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^AC,\\w+$")).match(journaux).hasMatch())
        << journaux.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question
        = repond(*poste, QStringLiteral("intégration écritures différées"), QStringLiteral("Oui"));
    EXPECT_EQ(question.texte.section(u'\n', 0, 0), QStringLiteral("Voulez-vous intégrer ces écritures ?"));
    ASSERT_TRUE(poste->attendsTexte(v, QStringLiteral("Texte1(0)"), QStringLiteral("1")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(v)) << poste->etat().toStdString();
    EXPECT_EQ(
        lignes(kBase, QStringLiteral("SELECT Count(*) FROM EcrSimple")), QStringList { QStringLiteral("0") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Compte, Sens FROM Ecritures ORDER BY Compte")),
        (QStringList { QStringLiteral("401000000\t-1"), QStringLiteral("445661000\t1"),
            QStringLiteral("601000000\t1") }));
    EXPECT_EQ(
        lignes(kBase,
            QStringLiteral(
                "SELECT Count(*) FROM Ecritures WHERE (Compte = '401000000' AND Montant = 119.6) "
                "OR (Compte = '445661000' AND Montant = 19.6) OR (Compte = '601000000' AND Montant = 100)")),
        QStringList { QStringLiteral("3") });

    // The re-imputation of the purchase account, over the current fiscal year chosen by name.
    const QString r = QStringLiteral("FrmReimpute");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Réimputations comptables"),
            QStringLiteral("Compte") }));
    ASSERT_TRUE(poste->attends(r)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, r, QStringLiteral("Saisie(0)"), 12));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F4}")));
    const QString p = QStringLiteral("FrmPeriode");
    ASSERT_TRUE(poste->attends(p)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    const QString definition = QStringLiteral("FrmPeriodeParam");
    ASSERT_TRUE(poste->attends(definition)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("Exercice en cours")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("EXEN")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->attendsFermeture(definition)) << poste->etat().toStdString();
    photographie(*poste, p, QStringLiteral("../saisie-differee/parcours-periode"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(p)) << poste->etat().toStdString();
    const QPair<QDate, QDate> exercice = exerciceCourant();
    EXPECT_EQ(
        poste->texte(r, QStringLiteral("Saisie(0)")), exercice.first.toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(
        poste->texte(r, QStringLiteral("Saisie(1)")), exercice.second.toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(poste->texte(r, QStringLiteral("Saisie(2)")), QStringLiteral("Exercice en cours"));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, r, QStringLiteral("Saisie(3)"), 12));
    ASSERT_TRUE(poste->tape(QStringLiteral("601000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_NO_FATAL_FAILURE(tabulationJusquA(*poste, r, QStringLiteral("Saisie(4)"), 12));
    ASSERT_TRUE(poste->tape(QStringLiteral("607000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographie(*poste, r, QStringLiteral("../saisie-differee/parcours-reimputation"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    repond(*poste, QStringLiteral("Validation"), QStringLiteral("Oui"));
    const Boite resultat
        = repond(*poste, QStringLiteral("Résultat de la réimputation"), QStringLiteral("Ok"));
    EXPECT_EQ(resultat.texte.section(u'\n', 0, 0), QStringLiteral("Une écriture a été modifiée."))
        << resultat.texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(r)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Compte, Sens FROM Ecritures ORDER BY Compte")),
        (QStringList { QStringLiteral("401000000\t-1"), QStringLiteral("445661000\t1"),
            QStringLiteral("607000000\t1") }));
}

namespace {

    // The text of that column on that line of a grid.
    QString celluleGrille(
        Poste& poste, const QString& f, const QString& grille, int ligne, const QString& colonne)
    {
        const QList<QStringList> g = poste.grille(f, grille);
        if (g.isEmpty()) return {};
        return g.value(ligne).value(int(g.first().indexOf(colonne))).trimmed();
    }

    // In the model's sheet: Tab carries the focus into the grid and its cursor to that cell, where
    // the value is typed.
    void celluleModele(Poste& poste, int ligne, const QString& colonne, const QString& valeur)
    {
        const QString f = QStringLiteral("frmPieces");
        const QStringList cible { colonne, QString::number(ligne) };
        const auto arrive = [&] {
            return focus(poste) == f + QStringLiteral("\tSaisie1")
                && curseurGrille(poste, f, QStringLiteral("Picture1")) == cible;
        };
        for (int i = 0; i < 40 && !arrive(); ++i) {
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        }
        ASSERT_TRUE(arrive()) << focus(poste).toStdString() << poste.etat().toStdString();
        ASSERT_TRUE(poste.tape(valeur));
    }

} // namespace

// A newcomer keeps the purchase of goods as a model: "Init." > "Pièces automatiques", Insert
// creates the model "MARCH" of the purchase type, its three lines typed by Tab from the code
// (goods 607000000 and VAT 445661000 in the debit, the supplier 401000000 in the credit). In the
// purchase journal's entry (automatic numbering: the reference is not typed) "&Pièces" (Alt+P)
// offers the journal's models for a choice, dropped down under the cell as they are few; Enter
// applies the one taken: the grid shows its three accounts. This purchase bears no VAT: F10 on
// the VAT line deletes it, and the supplier's line below keeps its own account and side. The
// amounts typed, F2 saves a voucher of two lines, which the company file, read by another
// connection, holds without the VAT line.
TEST_F(Parcours, UneLigneDeModeleSupprimeeAvantLEnregistrementNeLaissePasDeTrace)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    const QString fiche = QStringLiteral("frmPieces");
    const QString liste = QStringLiteral("frmQORListe");
    ASSERT_TRUE(poste->menu(
        QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Pièces automatiques") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(liste)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_TRUE(poste->attendsLegende(fiche, QStringLiteral("Pièce automatique [Créer]")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("MARCH")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Achat de marchandises")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("A")));
    const struct
    {
        const char *compte, *sens;
    } modele[] = { { "607000000", "D" }, { "445661000", "D" }, { "401000000", "C" } };
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(
            celluleModele(*poste, i + 1, QStringLiteral("COMPTE"), QString::fromLatin1(modele[i].compte)));
        ASSERT_NO_FATAL_FAILURE(
            celluleModele(*poste, i + 1, QStringLiteral("SENS"), QString::fromLatin1(modele[i].sens)));
    }
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographie(*poste, fiche, QStringLiteral("../saisie-differee/parcours-modele"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString lignesModele = QStringLiteral(
        "SELECT Lig, Compte, Sens FROM PieceL WHERE Code = 'MARCH' AND Compte <> '' ORDER BY Lig");
    QStringList stockees;
    for (int i = 0; i < 50 && stockees.size() < 3; ++i) {
        stockees = lignes(kBase, lignesModele);
        if (stockees.size() < 3) poste->attends(fiche);
    }
    ASSERT_EQ(stockees,
        (QStringList { QStringLiteral("1\t607000000\t1"), QStringLiteral("2\t445661000\t1"),
            QStringLiteral("3\t401000000\t-1") }))
        << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(fermeFicheEtListe(*poste, fiche));

    // The model applied in the purchase journal's entry.
    const QString e = QStringLiteral("frmEcri");
    const QString grille = QStringLiteral("Picture1");
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("AC"), QStringLiteral("Achats")));
    ASSERT_EQ(curseur(*poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") }))
        << poste->etat().toStdString();
    // "&Pièces" drops the journal's models down for a choice: the first is taken.
    ASSERT_TRUE(poste->touches(QStringLiteral("%p")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    EXPECT_FALSE(poste->fenetresVisibles().contains(liste) || poste->fenetresVisibles().contains(fiche))
        << "the models are offered for a choice, not for managing them: " << poste->etat().toStdString();
    for (int i = 0; i < 50 && celluleGrille(*poste, e, grille, 3, QStringLiteral("COMPTE")).isEmpty()
         && poste->attends(e);
         ++i) { }
    ASSERT_EQ(celluleGrille(*poste, e, grille, 1, QStringLiteral("COMPTE")), QStringLiteral("607000000"))
        << poste->etat().toStdString();
    ASSERT_EQ(celluleGrille(*poste, e, grille, 2, QStringLiteral("COMPTE")), QStringLiteral("445661000"))
        << poste->etat().toStdString();
    ASSERT_EQ(celluleGrille(*poste, e, grille, 3, QStringLiteral("COMPTE")), QStringLiteral("401000000"))
        << poste->etat().toStdString();

    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("1")) << poste->etat().toStdString();
    tapeDans(*poste, QStringLiteral("DEBIT"), QStringLiteral("250"));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));
    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("2")) << poste->etat().toStdString();
    photographie(*poste, e, QStringLiteral("../saisie-differee/parcours-modele-applique"));

    // F10 on the VAT line: the supplier's line comes up with its own account and side.
    ASSERT_TRUE(poste->touches(QStringLiteral("{F10}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    for (int i = 0;
         i < 50 && celluleGrille(*poste, e, grille, 2, QStringLiteral("COMPTE")) == QLatin1String("445661000")
         && poste->attends(e);
         ++i) { }
    ASSERT_EQ(celluleGrille(*poste, e, grille, 2, QStringLiteral("COMPTE")), QStringLiteral("401000000"))
        << poste->etat().toStdString();
    EXPECT_EQ(celluleGrille(*poste, e, grille, 3, QStringLiteral("COMPTE")), QString())
        << poste->etat().toStdString();
    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("2")) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("CREDIT"), QStringLiteral("250")));
    ASSERT_NO_FATAL_FAILURE(ligneSuivante(*poste));
    EXPECT_EQ(poste->texte(e, QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));
    photographie(*poste, e, QStringLiteral("../saisie-differee/parcours-modele-ligne-supprimee"));
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 2));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(e)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // The voucher holds two lines numbered without a gap, balanced, and nothing anywhere, not
    // even the modification trail, keeps the deleted VAT line.
    EXPECT_EQ(lignes(kBase,
                  QStringLiteral("SELECT Ligne, Compte, Sens, Montant FROM Ecritures WHERE Journal = 'AC' "
                                 "ORDER BY Numero")),
        (QStringList {
            QStringLiteral("000\t607000000\t1\t250"), QStringLiteral("001\t401000000\t-1\t250") }));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Debit, Credit FROM EcrEnt WHERE Journal = 'AC'")),
        QStringList { QStringLiteral("250\t250") });
    for (const char* table : { "Ecritures", "EcrituresModif" })
        EXPECT_EQ(lignes(kBase,
                      QStringLiteral("SELECT Count(*) FROM %1 WHERE Compte = '445661000'")
                          .arg(QString::fromLatin1(table))),
            QStringList { QStringLiteral("0") })
            << table;
}

} // namespace parcours

namespace parcours {

namespace {

    // The complement window's field whose label begins with that text, given the focus by Tab.
    void zoneComplement(Poste& poste, const QString& libelle)
    {
        const QString c = QStringLiteral("FrmScrollParam");
        QString zone;
        for (int k = 0; k < 12 && zone.isEmpty(); ++k)
            if (poste.texte(c, QStringLiteral("Texte(%1)").arg(k)).startsWith(libelle))
                zone = QStringLiteral("Saisie(%1)").arg(k);
        ASSERT_FALSE(zone.isEmpty()) << poste.etat().toStdString();
        for (int i = 0; i < 12 && focus(poste) != c + u'\t' + zone; ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_EQ(focus(poste), c + u'\t' + zone) << poste.etat().toStdString();
    }

} // namespace

// Two purchases typed in the deferred entry: the first one's comment typed in the line's
// complement (F6), the second one's copied there from the line above by Ctrl+L. Alt+P opens the
// deferred entry's preferences over the window; closed, the entry goes on, and F2 stores both
// purchases with their comment.
TEST_F(Parcours, DeuxAchatsDifferesPartagentLeurCommentaireParLeComplement)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString date = exerciceCourant().first.addDays(14).toString(QStringLiteral("dd/MM/yy"));
    const QString f = QStringLiteral("FrmSaisieSimple");
    const QString c = QStringLiteral("FrmScrollParam");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Saisies différées"), QStringLiteral("Achat") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    for (int i = 0; i < 50 && focus(*poste) != f + QStringLiteral("\tSaisie(0)") && poste->attends(f); ++i) {
    }
    ASSERT_TRUE(poste->tape(QStringLiteral("AC")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    for (int i = 0; i < 50 && focus(*poste) != f + QStringLiteral("\tSaisie1") && poste->attends(f); ++i) { }
    ASSERT_EQ(focus(*poste), f + QStringLiteral("\tSaisie1")) << poste->etat().toStdString();

    const QString commentaire = QStringLiteral("Livraison du mardi");
    for (const QString& reference : { QStringLiteral("FA20"), QStringLiteral("FA21") }) {
        SCOPED_TRACE(reference.toStdString());
        ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("REF"), reference));
        ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("DATE"), date));
        ASSERT_NO_FATAL_FAILURE(
            celluleDifferee(*poste, f, QStringLiteral("COMPTE"), QStringLiteral("401000000")));
        ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("SOLDE"), QStringLiteral("120")));
        ASSERT_NO_FATAL_FAILURE(
            celluleDifferee(*poste, f, QStringLiteral("CMPTTVA"), QStringLiteral("445661000")));
        ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("SOLDETVA"), QStringLiteral("20")));
        ASSERT_NO_FATAL_FAILURE(
            celluleDifferee(*poste, f, QStringLiteral("CMPTAV"), QStringLiteral("601000000")));
        ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("SOLDEAV"), QStringLiteral("100")));
        ASSERT_TRUE(poste->touches(QStringLiteral("{F6}")));
        ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
        ASSERT_NO_FATAL_FAILURE(zoneComplement(*poste, QStringLiteral("Comment")));
        if (reference == QLatin1String("FA20")) {
            ASSERT_TRUE(poste->tape(commentaire));
        } else {
            ASSERT_TRUE(poste->touches(QStringLiteral("^l")));
            EXPECT_EQ(poste->texte(c, focus(*poste).section(u'\t', 1)), commentaire)
                << poste->etat().toStdString();
            photographie(*poste, c, QStringLiteral("../saisie-differee/parcours-complement-ctrl-l"));
        }
        ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
        ASSERT_TRUE(poste->attendsFermeture(c)) << poste->etat().toStdString();
        ASSERT_NO_FATAL_FAILURE(celluleDifferee(*poste, f, QStringLiteral("REF"), QString()));
    }

    // The deferred entry's preferences, over the window, then back to the entry.
    ASSERT_TRUE(poste->touches(QStringLiteral("%p")));
    const QString p = QStringLiteral("FrmPreference");
    ASSERT_TRUE(poste->attends(p)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(p), QStringLiteral("Préférences"));
    photographie(*poste, p, QStringLiteral("../saisie-differee/parcours-preferences"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(p)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();
    EXPECT_EQ(
        lignes(kBase,
            QStringLiteral(
                "SELECT Reference, Commentaire FROM EcrSimple WHERE Journal = 'AC' ORDER BY Reference")),
        (QStringList { QStringLiteral("FA20\t") + commentaire, QStringLiteral("FA21\t") + commentaire }));
}

} // namespace parcours
