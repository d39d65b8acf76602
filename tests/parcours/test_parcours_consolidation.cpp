// A head office consolidates its branch: the branch is a second company created from the company
// list, with two invoices of its own; back in the head office, "Utilitaires" > "Consolidation
// dossiers" > "Comptable" copies them, and a second run copies nothing again. On the real program
// installed and started as ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kConso = QStringLiteral("frmConso");

    // Valider in the consolidation window, confirmed, the branch's login given (it has no
    // password): the end box's text, closed.
    QString consolide(Poste& poste)
    {
        EXPECT_TRUE(poste.touches(QStringLiteral("{F2}")));
        const Boite confirmation = repond(poste, QStringLiteral("Confirmation"), QStringLiteral("Oui"));
        EXPECT_TRUE(confirmation.texte.contains(QStringLiteral("du dossier SOC02 sur le dossier courant SOC01 ?")))
            << confirmation.texte.toStdString();
        EXPECT_TRUE(poste.attends(QStringLiteral("frmPassBaseAux"))) << poste.etat().toStdString();
        EXPECT_EQ(poste.legende(QStringLiteral("frmPassBaseAux")), QStringLiteral("Mot de passe"));
        EXPECT_TRUE(poste.touches(QStringLiteral("{ENTER}")));
        EXPECT_TRUE(poste.attendsFermeture(QStringLiteral("frmPassBaseAux"))) << poste.etat().toStdString();
        const Boite fin = poste.attendsBoite();
        EXPECT_EQ(fin.boutons.size(), 1) << fin.texte.toStdString();
        if (!fin.controlesBoutons.isEmpty()) poste.clique(fin.fenetre, fin.controlesBoutons.first());
        EXPECT_TRUE(poste.attends(kConso)) << poste.etat().toStdString();
        return fin.texte;
    }

} // namespace

TEST_F(Parcours, UneSuccursaleConsolideeDeuxFoisNArriveQuUneFoisDansLeSiege)
{
    const QString siege = QStringLiteral("SOC01/Vurezo.mdb"), succursale = QStringLiteral("SOC02/Vurezo.mdb");
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // The branch, created from the company list, and its two invoices in its sales journal.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(creeDossier(*poste, QStringLiteral("Succursale Nord"), QStringLiteral("SOC02")));
    ASSERT_NO_FATAL_FAILURE(saisitFacture(*poste));
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 3));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    ASSERT_NO_FATAL_FAILURE(
        tapeLignesFacture(*poste, QStringLiteral("600"), QStringLiteral("500"), QStringLiteral("100")));
    ASSERT_NO_FATAL_FAILURE(enregistrePiece(*poste, 6));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmEcri"))) << poste->etat().toStdString();
    const QStringList periode = lignes(succursale,
        QStringLiteral("SELECT Format(Min([Date]), 'dd/mm/yyyy'), Format(Max([Date]), 'dd/mm/yyyy') FROM EcrEnt"))
                                    .value(0)
                                    .split(u'\t');
    ASSERT_EQ(periode.size(), 2);

    // Back in the head office, from the company list (its first company).
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Général"), QStringLiteral("Dossiers") }));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    EXPECT_TRUE(poste->texte(QStringLiteral("frmChoixSoc"), QStringLiteral("LstSoc")).contains(QStringLiteral("Succursale Nord")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{ENTER}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmChoixSoc"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]"))) << poste->etat().toStdString();

    // The consolidation of the entries: the branch chosen in the list (the head office itself is not
    // offered), Enter to the dates, the branch's period typed.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Utilitaires"), QStringLiteral("Consolidation dossiers"), QStringLiteral("Comptable") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kConso)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kConso), QStringLiteral("Consolidation des écritures"));
    const QString societes = poste->texte(kConso, QStringLiteral("LstSoc"));
    EXPECT_TRUE(societes.contains(QStringLiteral("Succursale Nord"))) << societes.toStdString();
    EXPECT_FALSE(societes.contains(QStringLiteral("Boulangerie Martin"))) << societes.toStdString();
    ASSERT_TRUE(poste->clique(kConso, QStringLiteral("LstSoc")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}{ENTER}")));
    for (const QString& date : periode) {
        ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
        ASSERT_TRUE(poste->tape(date));
        ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    }
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    photographie(*poste, kConso, QStringLiteral("../controle/consolidation-succursale"));

    const QString premiere = consolide(*poste);
    EXPECT_TRUE(premiere.contains(QStringLiteral("2 pièces créées."))) << premiere.toStdString();
    const QString pieces = QStringLiteral(
        "SELECT Journal, OrigineDossier, Origineinfo, Debit, Credit FROM EcrEnt ORDER BY Origineinfo");
    const QStringList copiees = lignes(siege, pieces);
    ASSERT_EQ(copiees.size(), 2) << copiees.join(u'\n').toStdString();
    EXPECT_TRUE(copiees[0].startsWith(QStringLiteral("VT\tSOC02\t"))) << copiees[0].toStdString();
    EXPECT_TRUE(copiees[1].startsWith(QStringLiteral("VT\tSOC02\t"))) << copiees[1].toStdString();
    const QString lignesCopiees = QStringLiteral("SELECT Compte, Sens, Montant FROM Ecritures ORDER BY Compte, Montant");
    EXPECT_EQ(lignes(siege, lignesCopiees), lignes(succursale, lignesCopiees));

    // The second run finds every voucher already there.
    const QString seconde = consolide(*poste);
    EXPECT_TRUE(seconde.contains(QStringLiteral("0 pièce créée."))) << seconde.toStdString();
    EXPECT_EQ(lignes(siege, pieces), copiees);
    EXPECT_EQ(lignes(siege, lignesCopiees), lignes(succursale, lignesCopiees));

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kConso)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));
    // The head office's totals are those its new lines make.
    EXPECT_EQ(lignes(siege, QStringLiteral("SELECT Compte, DebitN + DebitN1, CreditN + CreditN1 FROM PlanCP "
                                           "WHERE DebitN + CreditN + DebitN1 + CreditN1 <> 0 ORDER BY Compte")),
        lignes(succursale, QStringLiteral("SELECT Compte, DebitN + DebitN1, CreditN + CreditN1 FROM PlanCP "
                                          "WHERE DebitN + CreditN + DebitN1 + CreditN1 <> 0 ORDER BY Compte")));
}

} // namespace parcours
