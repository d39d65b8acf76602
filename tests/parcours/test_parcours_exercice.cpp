// Journeys of a whole fiscal year: a company whose year is already over, its invoice of December,
// the months closed, the result computed, a backup, then the year-end assistant to the new year
// and its opening voucher; on the real program installed and started as ./run does, keys and
// clicks only.

#include "tests/parcours/gestes.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace parcours {

namespace {

    const QString kAssistant = QStringLiteral("FrmAssistantReport");

    // The box on the screen answered by the button of that caption, whatever its title.
    Boite reponds(Poste& poste, const QString& bouton)
    {
        const Boite b = poste.attendsBoite();
        const qsizetype i = b.boutons.indexOf(bouton);
        EXPECT_GE(i, 0) << bouton.toStdString() << " : " << b.titre.toStdString() << " : " << b.texte.toStdString() << " : "
                        << b.boutons.join(u'|').toStdString();
        if (i >= 0) poste.clique(b.fenetre, b.controlesBoutons[i]);
        return b;
    }

} // namespace

// The newcomer's company keeps the books of last year, which is over: its fiscal year is moved
// back a year from the general information, and December's invoice is typed in the sales journal.
// Then the months are closed, and the year-end assistant goes through its checks (the result
// computed from its question, a backup made from the utilities), its legal editions and the
// archive, to the new year, which it opens with the carry-forward. The opening voucher shows in
// the entry window of the new year's January, and the company file holds it.
TEST_F(Parcours, UnNouvelUtilisateurClotSonExerciceEtRetrouveLesANouveauxDansLaNouvelleAnnee)
{
    const int annee = QDate::currentDate().year() - 1;
    const QString aa = QString::number(annee % 100).rightJustified(2, u'0');
    const QString aa1 = QString::number((annee + 1) % 100).rightJustified(2, u'0');

    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // Last year from the general information, on its second page.
    const QString rg = QStringLiteral("FrmRensGen");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Renseignements généraux") }));
    ASSERT_TRUE(poste->attends(rg)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("%e")));
    ASSERT_TRUE(poste->clique(rg, QStringLiteral("saisie(20)"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("01/") + aa));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    // The year ends twelve months later; the next one follows it.
    ASSERT_TRUE(poste->clique(rg, QStringLiteral("saisie(21)"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("12/") + aa));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(rg, QStringLiteral("saisie(22)")), QStringLiteral("01/") + aa1);
    EXPECT_EQ(poste->texte(rg, QStringLiteral("saisie(23)")), QStringLiteral("12/") + aa1);
    photographie(*poste, rg, QStringLiteral("exercice-annee-passee"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    repond(*poste, QStringLiteral("Attention"), QStringLiteral("Oui"));
    ASSERT_NO_FATAL_FAILURE(fermeReorganisationDesCumuls(*poste));
    ASSERT_TRUE(poste->attendsFermeture(rg)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy'), Format(DatFinN, 'dd/mm/yyyy') FROM DefSte")),
        QStringList { QStringLiteral("01/01/%1\t31/12/%1").arg(annee) });

    // December's invoice.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Saisies comptables") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmEcri")));
    ASSERT_TRUE(poste->tape(QStringLiteral("VT")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("12/") + aa));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_EQ(poste->texte(QStringLiteral("frmEcri"), QStringLiteral("Saisie(1)")), QStringLiteral("12/") + aa) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(tapeLignesFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Journal, Format([Date], 'mm/yyyy'), Debit FROM EcrEnt")),
        QStringList { QStringLiteral("VT\t12/%1\t1200").arg(annee) });

    // The months of the year closed, through December.
    const QString m = QStringLiteral("frmClotM");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Clôture Mensuelle") }));
    ASSERT_TRUE(poste->attends(m)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(m, QStringLiteral("Saisie(0)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("12/") + aa));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->clique(m, QStringLiteral("Saisie(1)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("E")));
    EXPECT_EQ(poste->texte(m, QStringLiteral("Saisie(0)")), QStringLiteral("12/") + aa);
    ASSERT_TRUE(poste->clique(m, QStringLiteral("Bouton(2)")));
    const Boite clore = repond(*poste, QStringLiteral("Clôture mensuelle"), QStringLiteral("Oui"));
    EXPECT_TRUE(clore.texte.contains(QStringLiteral("Souhaitez-vous clôturer ?"))) << clore.texte.toStdString();
    Boite finMois = poste->attendsBoite();
    if (!finMois.existe() && poste->attends(QStringLiteral("frmVisu"))) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
        ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmVisu")));
        finMois = poste->attendsBoite();
    }
    EXPECT_TRUE(finMois.texte.contains(QStringLiteral("La clôture mensuelle est terminée."))) << finMois.texte.toStdString();
    if (finMois.existe()) poste->clique(finMois.fenetre, finMois.controlesBoutons.value(0));
    ASSERT_TRUE(poste->attends(m));
    ASSERT_TRUE(poste->clique(m, QStringLiteral("Bouton(0)")));
    repond(*poste, QStringLiteral("Assistant de clôture mensuelle"), QStringLiteral("Oui"));
    ASSERT_TRUE(poste->attendsFermeture(m)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT DISTINCT Format(DernMoisClot, 'mm/yy') FROM Journaux")), QStringList { QStringLiteral("12/") + aa });

    // The result, booked in an O.D. journal at the end of the year.
    const QString r = QStringLiteral("FrmClotBene");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Calcul du résultat") }));
    ASSERT_TRUE(poste->attends(r)) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(r, QStringLiteral("Saisie(2)")), QStringLiteral("31/12/") + aa);
    for (const auto& [champ, valeur] : { std::pair { "Saisie(0)", "OD" }, { "Saisie(4)", "120000000" }, { "Saisie(5)", "129000000" } }) {
        ASSERT_TRUE(poste->clique(r, QString::fromLatin1(champ))) << poste->etat().toStdString();
        ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste->tape(QString::fromLatin1(valeur)));
        ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
        EXPECT_FALSE(poste->boite().existe()) << champ << " : " << poste->boite().texte.toStdString();
    }
    photographie(*poste, r, QStringLiteral("exercice-calcul-resultat"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite sansSauvegarde = reponds(*poste, QStringLiteral("Calculer le résultat"));
    EXPECT_TRUE(sansSauvegarde.texte.contains(QStringLiteral("La sauvegarde n'a pas été réalisée."))) << sansSauvegarde.texte.toStdString();
    const Boite calcule = repond(*poste, QStringLiteral("Calcul du bénéfice"), QStringLiteral("Ok"));
    EXPECT_TRUE(calcule.texte.startsWith(QStringLiteral("Procédure terminée"))) << calcule.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(r)) << poste->etat().toStdString();
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures WHERE Journal = 'OD' ORDER BY Compte")),
        QStringList({ QStringLiteral("120000000\t-1\t1000"), QStringLiteral("706000000\t1\t1000") }));

    // The backup, by the method the window proposes (into the user's documents).
    const QStringList sauvegarde { QStringLiteral("Utilitaires"), QStringLiteral("Sauvegarde/Restauration"), QStringLiteral("Sauvegarde") };
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), sauvegarde));
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("FrmSauveResto2"), QStringLiteral("Sauvegarde")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    const Boite sauvee = repond(*poste, QStringLiteral("Sauvegarde"), QStringLiteral("Ok"));
    EXPECT_TRUE(sauvee.texte.contains(QStringLiteral("La sauvegarde est terminée"))) << sauvee.texte.toStdString();
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmSauveResto2"))) << poste->etat().toStdString();
    ASSERT_EQ(sauvegardesDesDocuments().size(), 1);
    EXPECT_TRUE(QFileInfo(sauvegardesDesDocuments().first()).fileName().startsWith(QStringLiteral("SOC01.")));

    // The assistant: every check passed.
    const QString f = kAssistant;
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Clôture"), QStringLiteral("Assistant de clôture annuelle") }));
    ASSERT_TRUE(poste->attends(f)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    for (int i = 0; i < 50 && poste->texte(f, QStringLiteral("lblCoche(0)")).trimmed().isEmpty() && poste->attends(f); ++i) { }
    EXPECT_EQ(poste->texte(f, QStringLiteral("TexteBas(1)")),
        QStringLiteral("Tous les contrôles ont été été vérifiés, vous pouvez passer à l'étape suivante.")) << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("exercice-assistant-verifications"));

    // Suivant: the recent backup is enough; the legal editions' page.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    const Boite recente = reponds(*poste, QStringLiteral("Continuer"));
    EXPECT_TRUE(recente.texte.startsWith(QStringLiteral("La dernière sauvegarde a été réalisée le "))) << recente.texte.toStdString();
    ASSERT_TRUE(montre(*poste, f, QStringLiteral("Page(2)"))) << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("exercice-assistant-editions"));

    // Suivant: the journals were never printed, which the user accepts; then the archive of the
    // year, which the user leaves for later.
    const QString nonEdites = QStringLiteral("n'ont pas été entièrement édités.");
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    const Boite editions = reponds(*poste, QStringLiteral("Oui"));
    EXPECT_TRUE(editions.texte.contains(nonEdites)) << editions.texte.toStdString();
    ASSERT_TRUE(montre(*poste, f, QStringLiteral("Page(3)"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(2)")), QStringLiteral("01-%1 à 12-%1 (Exercice)").arg(annee));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    reponds(*poste, QStringLiteral("Non"));

    // The new year: twelve months, the carry-forward in the company's journal of O.D.
    ASSERT_TRUE(montre(*poste, f, QStringLiteral("Page(4)"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(0)")), QStringLiteral("01/") + aa1);
    EXPECT_EQ(poste->texte(f, QStringLiteral("Saisie(1)")), QStringLiteral("12/") + aa1);
    const QString journalReports = poste->texte(f, QStringLiteral("Saisie(5)"));
    const QStringList nomJournal = lignes(kBase, QStringLiteral("SELECT Nom FROM Journaux WHERE Code = '%1'").arg(journalReports));
    ASSERT_EQ(nomJournal.size(), 1) << journalReports.toStdString();
    EXPECT_EQ(poste->texte(f, QStringLiteral("info(5)")), nomJournal.first());
    photographie(*poste, f, QStringLiteral("exercice-assistant-nouvel-exercice"));

    // Suivant: the checks again (the editions, the backup confirmed); Terminer runs the
    // carry-forward.
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(2)")));
    EXPECT_TRUE(reponds(*poste, QStringLiteral("Oui")).texte.contains(nonEdites));
    reponds(*poste, QStringLiteral("Confirmer"));
    ASSERT_TRUE(montre(*poste, f, QStringLiteral("Page(5)"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(3)")));
    for (int i = 0; i < 100 && !montre(*poste, f, QStringLiteral("Page(6)")); ++i) {
        const Boite b = poste->boite();
        ASSERT_FALSE(b.existe()) << b.titre.toStdString() << " : " << b.texte.toStdString();
        poste->attends(f);
    }
    ASSERT_TRUE(montre(*poste, f, QStringLiteral("Page(6)"))) << poste->etat().toStdString();
    photographie(*poste, f, QStringLiteral("exercice-assistant-fin"));
    ASSERT_TRUE(poste->clique(f, QStringLiteral("Bouton(0)")));
    ASSERT_TRUE(poste->attendsFermeture(f)) << poste->etat().toStdString();

    // The company is in its new year.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Format(DatDebN, 'dd/mm/yyyy'), Format(DatFinN, 'dd/mm/yyyy') FROM DefSte")),
        QStringList { QStringLiteral("01/01/%1\t31/12/%1").arg(annee + 1) });
    // The opening voucher: the entry window passes carry-forward vouchers over, the journal of
    // the year shows it, with the drafts, in the preview.
    const QString j = QStringLiteral("frmEditjou");
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Quotidien"), QStringLiteral("Journaux"), QStringLiteral("Exercices") }));
    ASSERT_TRUE(poste->attends(j)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(j, QStringLiteral("Coche(1)")));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, j));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, QStringLiteral("frmVisu"), QStringLiteral("exercice-a-nouveaux-apercu"));
    ASSERT_NO_FATAL_FAILURE(fermeApercuEtCriteres(*poste, j));
    // Backed up today: the program ends without the reminder.
    EXPECT_EQ(poste->menuQuiTermine(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Quitter") }), 0)
        << poste->erreurs().toStdString();

    // In the company file: the opening voucher on the first day of the new year, its lines carried.
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Journal, Format([Date], 'dd/mm/yyyy'), Etat, Debit, Credit FROM EcrEnt "
                                           "WHERE FlReport = -1 AND [Date] > #12/31/%1#").arg(annee)),
        QStringList { QStringLiteral("%1\t01/01/%2\t1\t1200\t1200").arg(journalReports).arg(annee + 1) });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures WHERE FlReport = 2 ORDER BY Compte")),
        QStringList({ QStringLiteral("120000000\t-1\t1000"), QStringLiteral("411000000\t1\t1200"), QStringLiteral("445710000\t-1\t200") }));
}

} // namespace parcours

