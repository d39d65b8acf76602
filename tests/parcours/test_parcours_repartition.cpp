// A newcomer splits a purchase over two analytic posts: the posts created from their list, the
// purchase account made analytic in its card, the invoice entered in "AC", then the line's
// distribution opened by the entry window's "&Analytiq." (Alt+A) and split 60/40; the line's amount
// changed, the distribution follows it and is reopened. On the real program installed and started
// as ./run does, keys and clicks only. Then a model voucher line given a 70/30 key, the analytic
// entry and its deletion: a free line posted on a post for the first month of the company's
// current year, and that month's free lines deleted.

#include "tests/parcours/gestes.h"

#include <QDate>

namespace parcours {

namespace {

    const QString kRep = QStringLiteral("FrmRepAna");

    // The distribution grid's cursor: its column, then its line.
    QStringList curseurRep(Poste& poste) { return curseurGrille(poste, kRep, QStringLiteral("Picture1")); }

    // Enter carries the distribution's cursor to that column, where the value is typed over.
    void celluleRep(Poste& poste, const QString& colonne, const QString& valeur)
    {
        for (int i = 0; i < 8 && curseurRep(poste).value(0) != colonne; ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_EQ(curseurRep(poste).value(0), colonne) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste.tape(valeur));
    }

    // Enter until the entry grid's cursor leaves that line.
    void quitteLigne(Poste& poste, const QString& ligne)
    {
        for (int i = 0; i < 12 && curseur(poste).value(1) == ligne; ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
    }

    // The supplier's line, the cursor in its account: the credit typed, the voucher balanced.
    void crediteEtSolde(Poste& poste, const QString& montant)
    {
        ASSERT_NO_FATAL_FAILURE(cellule(poste, QStringLiteral("CREDIT"), montant));
        ASSERT_NO_FATAL_FAILURE(quitteLigne(poste, QStringLiteral("2")));
        EXPECT_EQ(poste.texte(kEcri, QStringLiteral("info(3)")).trimmed(), QStringLiteral("Solde"));
    }

    // Up to the voucher's first line, then Alt+A: the distribution window over the entry window.
    void ouvreRepartitionPremiereLigne(Poste& poste)
    {
        for (int i = 0; i < 6 && curseur(poste).value(1) != QLatin1String("1"); ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{UP}")));
        ASSERT_EQ(curseur(poste).value(1), QStringLiteral("1")) << poste.etat().toStdString();
        ASSERT_TRUE(poste.touches(QStringLiteral("%a"))); // "&Analytiq."
        ASSERT_TRUE(poste.attends(kRep)) << poste.etat().toStdString();
    }

    // Enter past the last line of a complete distribution validates it: the window closes.
    void valideParLaLigneSuivante(Poste& poste)
    {
        for (int i = 0; i < 8 && poste.fenetresVisibles().contains(kRep); ++i)
            ASSERT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        ASSERT_TRUE(poste.attendsFermeture(kRep)) << poste.etat().toStdString();
        EXPECT_FALSE(poste.boite().existe()) << poste.boite().texte.toStdString();
    }

} // namespace

TEST_F(Parcours, UnAchatSeRepartitSoixanteQuaranteSurDeuxPostesDepuisLaSaisie)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    ASSERT_NO_FATAL_FAILURE(creePostesAnalytiques(*poste,
        { { QStringLiteral("ATELIER"), QStringLiteral("Atelier de Lyon") }, { QStringLiteral("BOUTIQUE"), QStringLiteral("Boutique") } }));
    ASSERT_NO_FATAL_FAILURE(creeCompteAnalytique(*poste, QStringLiteral("601100000"), QStringLiteral("Achats de farine")));

    // The invoice: the flour on the analytic account, the supplier for the whole.
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("AC"), QStringLiteral("Achats")));
    ASSERT_EQ(curseur(*poste), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("601100000")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("LIBMANU"), QStringLiteral("Farine Moulin")));
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("DEBIT"), QStringLiteral("500")));
    ASSERT_NO_FATAL_FAILURE(quitteLigne(*poste, QStringLiteral("1")));
    EXPECT_FALSE(poste->fenetresVisibles().contains(kRep)) << "no automatic distribution without the option in entry";
    ASSERT_TRUE(poste->tape(QStringLiteral("401000000")));
    ASSERT_NO_FATAL_FAILURE(crediteEtSolde(*poste, QStringLiteral("500")));

    // The distribution of the flour's line: 60 % on the workshop, 40 % on the shop.
    ASSERT_NO_FATAL_FAILURE(ouvreRepartitionPremiereLigne(*poste));
    EXPECT_EQ(curseurRep(*poste), (QStringList { QStringLiteral("POSTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("ATELIER")));
    ASSERT_NO_FATAL_FAILURE(celluleRep(*poste, QStringLiteral("%"), QStringLiteral("60")));
    for (int i = 0; i < 8 && curseurRep(*poste).value(1) == QLatin1String("1"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    EXPECT_EQ(poste->texte(kRep, QStringLiteral("Saisie(8)")), QStringLiteral("200,00")) << poste->etat().toStdString();
    photographie(*poste, kRep, QStringLiteral("repartition-achat-reste"));
    ASSERT_TRUE(poste->tape(QStringLiteral("BOUTIQUE")));
    ASSERT_NO_FATAL_FAILURE(celluleRep(*poste, QStringLiteral("%"), QStringLiteral("40")));
    ASSERT_NO_FATAL_FAILURE(valideParLaLigneSuivante(*poste));

    // The amount of the line changed to 600: the distribution follows it (360 and 240), and says
    // so; reopened, it shows the new rows with nothing left, and Escape leaves them.
    ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("DEBIT"), QStringLiteral("600")));
    for (int i = 0; i < 12 && !poste->boite().existe() && curseur(*poste).value(1) == QLatin1String("1"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    const Boite suivie = repond(*poste, QStringLiteral("Analytique"), QStringLiteral("Ok"));
    EXPECT_TRUE(suivie.texte.contains(QStringLiteral("en fonction du nouveau montant de 600,00"))) << suivie.texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(quitteLigne(*poste, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(crediteEtSolde(*poste, QStringLiteral("600")));
    ASSERT_NO_FATAL_FAILURE(ouvreRepartitionPremiereLigne(*poste));
    EXPECT_EQ(poste->texte(kRep, QStringLiteral("Saisie(7)")), QStringLiteral("600,00")) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kRep, QStringLiteral("Saisie(8)")), QStringLiteral("0,00")) << poste->etat().toStdString();
    photographie(*poste, kRep, QStringLiteral("repartition-montant-change"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kRep)) << poste->etat().toStdString();

    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEcri)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    EXPECT_EQ(lignes(base,
                  QStringLiteral("SELECT Lig, Code, Montant, Sens * Signe FROM EcrAna "
                                 "WHERE NumEcr IN (SELECT Numero FROM Ecritures WHERE Compte = '601100000') ORDER BY Lig")),
        (QStringList { QStringLiteral("1\tATELIER\t360\t1"), QStringLiteral("2\tBOUTIQUE\t240\t1") }));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Compte, FlAna FROM Ecritures WHERE Journal = 'AC' ORDER BY Numero")),
        (QStringList { QStringLiteral("601100000\tVrai"), QStringLiteral("401000000\tFaux") }));
}

TEST_F(Parcours, UneCleDeModelePuisUneLigneLibreSaisieEtSupprimeeAuClavier)
{
    const QString saisie = QStringLiteral("FrmSaisieAna");
    const QString suppression = QStringLiteral("FrmSupprAna");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    // The first month of the company's current year, whatever today's date.
    const QDate mois = exerciceCourant().first;
    ASSERT_TRUE(mois.isValid());
    const QString jour = QDate(mois.year(), mois.month(), 15).toString(QStringLiteral("dd/MM/yy"));
    ASSERT_NO_FATAL_FAILURE(creePostesAnalytiques(*poste,
        { { QStringLiteral("ATELIER"), QStringLiteral("Atelier de Lyon") }, { QStringLiteral("BOUTIQUE"), QStringLiteral("Boutique") } }));
    ASSERT_NO_FATAL_FAILURE(creeCompteAnalytique(*poste, QStringLiteral("601100000"), QStringLiteral("Achats de farine")));

    // A model voucher whose flour line takes a 70/30 key ("&Ana.;F5"), saved with the model.
    const QString modele = QStringLiteral("frmPieces");
    const QString cle = QStringLiteral("FrmRepAnaPiece");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Pièces automatiques") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kListe)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kListe, QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste->attendsLegende(modele, QStringLiteral("Pièce automatique [Créer]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("FARINE")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Farine du mois")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("A")));
    ASSERT_TRUE(poste->clique(modele, QStringLiteral("Picture1")));
    const auto curseurModele = [&] { return curseurGrille(*poste, modele, QStringLiteral("Picture1")); };
    // Shift+Tab back from where the click put the cursor to the first line's account.
    const QStringList premierCompte { QStringLiteral("COMPTE"), QStringLiteral("1") };
    for (int i = 0; i < 80 && curseurModele() != premierCompte; ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("+{TAB}")));
    ASSERT_EQ(curseurModele(), (QStringList { QStringLiteral("COMPTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("601100000")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F5}")));
    ASSERT_TRUE(poste->attends(cle)) << poste->etat().toStdString();
    const auto curseurCle = [&] { return curseurGrille(*poste, cle, QStringLiteral("Picture1")); };
    ASSERT_EQ(curseurCle(), (QStringList { QStringLiteral("POSTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("ATELIER")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    for (int i = 0; i < 4 && curseurCle().value(0) != QLatin1String("%"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("70")));
    for (int i = 0; i < 4 && curseurCle().value(1) == QLatin1String("1"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("BOUTIQUE")));
    for (int i = 0; i < 4 && curseurCle().value(0) != QLatin1String("%"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    // The remainder is proposed: 30; going on past the last line validates the key.
    EXPECT_EQ(poste->texte(cle, QStringLiteral("Texte(4)")), QStringLiteral("30,00")) << poste->etat().toStdString();
    photographie(*poste, cle, QStringLiteral("../analytique/parcours-cle"));
    for (int i = 0; i < 6 && poste->fenetresVisibles().contains(cle); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(cle)) << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->attends(modele)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    // Saved with its key (the sheet then goes on with the next model).
    const QString cleModele
        = QStringLiteral("SELECT Lig, LigA, Poste, Pourcent FROM PieceA WHERE Code = 'FARINE' AND Poste <> '' ORDER BY LigA");
    QStringList paires;
    for (int i = 0; i < 50 && paires.isEmpty(); ++i) {
        paires = lignes(QStringLiteral("SOC01/Vurezo.mdb"), cleModele);
        if (paires.isEmpty()) poste->attends(modele);
    }
    EXPECT_EQ(paires, (QStringList { QStringLiteral("1\t1\tATELIER\t70"), QStringLiteral("1\t2\tBOUTIQUE\t30") }));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_NO_FATAL_FAILURE(fermeFicheEtListe(*poste, modele));

    // The analytic entry of "AC" for that month: one free line of 100 on the workshop.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Saisie ") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(saisie, QStringLiteral("Saisie des écritures analytiques"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(saisie, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->tape(QStringLiteral("AC")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(mois.toString(QStringLiteral("MM/yy"))));
    ASSERT_TRUE(poste->clique(saisie, QStringLiteral("picture1")));
    const auto curseurSaisie = [&] { return curseurGrille(*poste, saisie, QStringLiteral("picture1")); };
    for (int i = 0; i < 20 && curseurSaisie().value(0) != QLatin1String("POSTE"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    for (int i = 0; i < 5 && curseurSaisie().value(1) != QLatin1String("1"); ++i)
        ASSERT_TRUE(poste->touches(QStringLiteral("{UP}")));
    ASSERT_EQ(curseurSaisie(), (QStringList { QStringLiteral("POSTE"), QStringLiteral("1") })) << poste->etat().toStdString();
    const auto cellule = [&](const QString& colonne, const QString& valeur) {
        for (int i = 0; i < 12 && curseurSaisie().value(0) != colonne; ++i)
            ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
        ASSERT_EQ(curseurSaisie().value(0), colonne) << poste->etat().toStdString();
        ASSERT_TRUE(poste->tape(valeur));
    };
    ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("POSTE"), QStringLiteral("ATELIER")));
    ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("DATE"), jour));
    ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("COMPTE"), QStringLiteral("601100000")));
    ASSERT_NO_FATAL_FAILURE(cellule(QStringLiteral("DEBIT"), QStringLiteral("100")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographie(*poste, saisie, QStringLiteral("../analytique/parcours-saisie"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->clique(saisie, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(saisie)) << poste->etat().toStdString();
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT NumEcr, Code, Montant, Sens, Journal, Compte FROM EcrAna")),
        QStringList { QStringLiteral("0\tATELIER\t100\t1\tAC\t601100000") });

    // That month's free lines deleted: the dates typed, the question answered "Oui".
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Analytique"), QStringLiteral("Suppression") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(suppression, QStringLiteral("Suppression des écritures analytiques")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(suppression, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QDate(mois.year(), mois.month(), 1).toString(QStringLiteral("dd/MM/yy"))));
    ASSERT_TRUE(poste->clique(suppression, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QDate(mois.year(), mois.month(), mois.daysInMonth()).toString(QStringLiteral("dd/MM/yy"))));
    photographie(*poste, suppression, QStringLiteral("../analytique/parcours-suppression"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite question = repond(*poste, QStringLiteral("Annulation saisie"), QStringLiteral("Oui"));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("Voulez-vous vraiment annuler"))) << question.texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(suppression)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM EcrAna")), QStringList { QStringLiteral("0") });
}

} // namespace parcours
