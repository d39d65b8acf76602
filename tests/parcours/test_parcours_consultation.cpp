// Journey of the account consultation: a newcomer's two invoices, the customer's account
// consulted from the menu with its running balance and totals, and a voucher opened from it, on
// the real program as ./run installs it.

#include "tests/parcours/gestes.h"

#include <tuple>

namespace parcours {

namespace {

    // "Quotidien" > "Consultations" > "Comptable", the account typed, PgDn shows its lines.
    void consulte(Poste& poste, const QString& compte)
    {
        const QString c = QStringLiteral("frmConsult");
        ASSERT_TRUE(poste.menu(QStringLiteral("frmMenu"),
            { QStringLiteral("Quotidien"), QStringLiteral("Consultations"), QStringLiteral("Comptable") }));
        ASSERT_TRUE(poste.attends(c)) << poste.etat().toStdString();
        ASSERT_TRUE(poste.clique(c, QStringLiteral("Saisie(2)")));
        ASSERT_TRUE(poste.tape(compte));
        ASSERT_TRUE(poste.touches(QStringLiteral("{TAB}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{PGDN}")));
        ASSERT_TRUE(poste.attendsLegende(c, compte)) << poste.etat().toStdString();
    }

    // Enter on the current line opens its voucher in the entry window; Escape twice leaves it.
    void ouvrePieceEtRevient(Poste& poste)
    {
        ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_TRUE(poste.attends(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
    }

} // namespace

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
    ASSERT_NO_FATAL_FAILURE(consulte(*poste, QStringLiteral("411000000")));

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
    ASSERT_NO_FATAL_FAILURE(ouvrePieceEtRevient(*poste));
    // Back on the consultation: "&Quitter" (Escape) goes to the criteria, then closes it.
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(c)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

namespace {

    // A purchase of the supplier Moulin in AC, in the month typed ("mm/yy"), saved and left.
    void achatMoulin(Poste& poste, const QString& mois, const QString& montant)
    {
        ASSERT_NO_FATAL_FAILURE(ouvreJournalAuMois(poste, QStringLiteral("AC"), mois));
        ASSERT_EQ(curseur(poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste.etat().toStdString();
        ASSERT_TRUE(poste.tape(QStringLiteral("401000000")));
        tapeDans(poste, QStringLiteral("LIBMANU"), QStringLiteral("Facture Moulin"));
        tapeDans(poste, QStringLiteral("CREDIT"), montant);
        ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));
        ASSERT_TRUE(poste.tape(QStringLiteral("607000000")));
        tapeDans(poste, QStringLiteral("DEBIT"), montant);
        ASSERT_NO_FATAL_FAILURE(ligneSuivante(poste));
        ASSERT_NO_FATAL_FAILURE(enregistrePiece(poste, 2));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste.attendsFermeture(QStringLiteral("frmEcri"))) << poste.etat().toStdString();
    }

    // The amounts of a column of the consultation's grid, on the lines that show an account.
    QList<double> colonne(Poste& poste, const QString& id)
    {
        const QList<QStringList> g = poste.grille(QStringLiteral("frmConsult"), QStringLiteral("Picture1"));
        QList<double> l;
        if (g.isEmpty()) return l;
        const qsizetype c = g.first().indexOf(id);
        const qsizetype compte = g.first().indexOf(QStringLiteral("COMPTE"));
        for (qsizetype i = 1; i < g.size() && g[i].value(0) != QLatin1String("curseur"); ++i)
            if (!g[i].value(compte).trimmed().isEmpty()) l << montantAffiche(g[i].value(c));
        return l;
    }

} // namespace

// The supplier Moulin invoiced in each of the two open years (300, then 500 in the second);
// "Quotidien" > "Consultations" > "Comptable" on 401000000 over both years shows both lines with
// their running balance; the amount 498 with a tolerance of 2 keeps the invoice of 500; Enter
// opens its voucher; "ContrePasse" then F2 reverses it at its own date, and after the refresh the
// reversal shows too (it matches the amount); "Editer" as a dynamic edition shows both lines in
// the screen edition. The reversal is read back in EcrEnt and Ecritures.
TEST_F(Parcours, UnNouvelUtilisateurConsulteUnFournisseurSurDeuxAnsEtContrepasseUneFacture)
{
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QStringList debuts = lignes(base, QStringLiteral("SELECT Format(DatDebN, 'mm/yy'), Format([DatDebN+1], 'mm/yy') FROM DefSte"));
    ASSERT_EQ(debuts.size(), 1);
    const QStringList mois = debuts.first().split(u'\t');
    ASSERT_EQ(mois.size(), 2) << debuts.first().toStdString();
    ASSERT_NO_FATAL_FAILURE(achatMoulin(*poste, mois.at(0), QStringLiteral("300")));
    ASSERT_NO_FATAL_FAILURE(achatMoulin(*poste, mois.at(1), QStringLiteral("500")));

    const QString c = QStringLiteral("frmConsult");
    ASSERT_NO_FATAL_FAILURE(consulte(*poste, QStringLiteral("401000000")));
    EXPECT_EQ(colonne(*poste, QStringLiteral("CREDIT")), (QList<double> { 300, 500 })) << poste->etat().toStdString();
    EXPECT_EQ(montantAffiche(poste->texte(c, QStringLiteral("SaisiePan(1)"))), 800);
    EXPECT_EQ(poste->texte(c, QStringLiteral("PanelLigne(1)")), QStringLiteral("Débit/Crédit/Solde compte sur exercices N et N+1"));

    // The amount and its tolerance: the lines shown are replaced, once confirmed.
    ASSERT_TRUE(poste->clique(c, QStringLiteral("Saisie(8)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("498")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("2")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    if (poste->boite().existe()) repond(*poste, QStringLiteral("Consultation"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    if (poste->boite().existe()) repond(*poste, QStringLiteral("Consultation"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsTexte(c, QStringLiteral("Totaux"), QStringLiteral("Nbre Lignes: 1"))) << poste->etat().toStdString();
    EXPECT_EQ(colonne(*poste, QStringLiteral("CREDIT")), QList<double> { 500 });

    // Its voucher, then back.
    ASSERT_NO_FATAL_FAILURE(ouvrePieceEtRevient(*poste));
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();

    // Back in the grid, the reversal at the voucher's own journal and date.
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->clique(c, QStringLiteral("Bouton(9)")));
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmContrepasse"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite fait = poste->attendsBoite();
    EXPECT_TRUE(fait.texte.contains(QStringLiteral("La pièce 3 a été créée."))) << fait.texte.toStdString();
    ASSERT_FALSE(fait.controlesBoutons.isEmpty()) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(fait.fenetre, fait.controlesBoutons.first()));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmContrepasse"))) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attendsTexte(c, QStringLiteral("Totaux"), QStringLiteral("Nbre Lignes: 2"))) << poste->etat().toStdString();
    EXPECT_EQ(colonne(*poste, QStringLiteral("DEBIT")), (QList<double> { 0, 500 }));
    EXPECT_EQ(montantAffiche(poste->texte(c, QStringLiteral("SaisiePan(2)"))), 0);

    // "Editer" as a dynamic edition: the two lines in the screen edition.
    const QString dialogue = QStringLiteral("frmEdtParam");
    ASSERT_TRUE(poste->clique(c, QStringLiteral("Bouton(4)")));
    ASSERT_TRUE(poste->attends(dialogue)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(dialogue, QStringLiteral("saisSortie")));
    ASSERT_TRUE(poste->touches(QStringLiteral("D")));
    EXPECT_EQ(poste->texte(dialogue, QStringLiteral("saisSortie")), QStringLiteral("Edition dynamique"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const QString ecran = QStringLiteral("FrmEdEcran");
    ASSERT_TRUE(poste->attends(ecran)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    const QList<QStringList> edition = poste->grille(ecran, QStringLiteral("PictScroll"));
    qsizetype lignesEdition = 0;
    for (qsizetype i = 1; i < edition.size() && edition[i].value(0) != QLatin1String("curseur"); ++i)
        if (edition[i].join(u'|').contains(QStringLiteral("401000000"))) ++lignesEdition;
    EXPECT_EQ(lignesEdition, 2) << poste->etat().toStdString();
    photographie(*poste, ecran, QStringLiteral("../consultation/edition-dynamique"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(ecran)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(c)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    const QString dernier = QStringLiteral("(SELECT Max(Piece) FROM EcrEnt)");
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Journal, Format([Date], 'mm/yy'), Etat FROM EcrEnt WHERE Piece = ") + dernier),
        QStringList { QStringLiteral("AC\t") + mois.at(1) + QStringLiteral("\t1") });
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Compte, Sens * Signe * Montant FROM Ecritures WHERE Piece = ") + dernier
                      + QStringLiteral(" ORDER BY Numero")),
        (QStringList { QStringLiteral("401000000\t500"), QStringLiteral("607000000\t-500") }));
}

} // namespace parcours

namespace parcours {

// An invoice of Dupont (1,200) with a second sale of 300 in the same voucher; the consultation
// of 411000000 shows both debits; Enter opens the voucher, F10 on the 300 deletes that line and
// the sale under it (each answered "Oui"), Escape leaves the balanced voucher: back on the
// consultation, which waited for the entry window, only the 1,200 is left.
TEST_F(Parcours, UneLigneSupprimeeDepuisLaConsultationDisparaitDeLaConsultation)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(ouvreJournal(*poste, QStringLiteral("VT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(tapeLignes(*poste,
        { { QStringLiteral("411000000"), QString(), QStringLiteral("DEBIT"), QStringLiteral("300") },
            { QStringLiteral("706000000"), QString(), QStringLiteral("CREDIT"), QStringLiteral("300") } }));
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 5));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();

    const QString c = QStringLiteral("frmConsult");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Quotidien"), QStringLiteral("Consultations"), QStringLiteral("Comptable") }));
    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(c, QStringLiteral("Saisie(2)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("411000000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{PGDN}")));
    ASSERT_TRUE(poste->attendsLegende(c, QStringLiteral("411000000"))) << poste->etat().toStdString();
    ASSERT_EQ(colonne(*poste, QStringLiteral("DEBIT")), (QList<double> { 1200, 300 }))
        << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    // The second sale's customer line is the voucher's fourth.
    for (int i = 0; i < 6 && curseur(*poste).value(1) != QLatin1String("4"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{DOWN}")));
    ASSERT_EQ(curseur(*poste).value(1), QStringLiteral("4")) << poste->etat().toStdString();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{F10}")));
        const Boite question = poste->attendsBoite();
        ASSERT_EQ(question.titre, QStringLiteral("Suppression de l'écriture")) << poste->etat().toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral("%o")));
        ASSERT_TRUE(poste->attends(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    }
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    if (!poste->attendsFermeture(QStringLiteral("frmEcri")))
        ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();

    ASSERT_TRUE(poste->attends(c)) << poste->etat().toStdString();
    EXPECT_EQ(colonne(*poste, QStringLiteral("DEBIT")), (QList<double> { 1200 }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(c)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
}

} // namespace parcours
