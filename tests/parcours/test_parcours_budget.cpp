// A newcomer's budget: from "Extra-comptable" > "Budgétaire" an expense budget on the roots 60 and
// 61 created in its sheet, its fiscal-year forecast spread over the 24 months and compared with the
// books (a new company has no expense yet: nothing realised); then the comparison printed to the
// preview and read there through its PDF export. On the real program installed and started as
// ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kFiche = QStringLiteral("frmBudget");
    const QString kEdition = QStringLiteral("frmEditBudg");

} // namespace

TEST_F(Parcours, UnBudgetDeChargesSeRepartitSeCompareAuRealiseEtSImprime)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // The budget's sheet from its list.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Budgétaire"), QStringLiteral("Saisie") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kListe)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(kListe, QStringLiteral("Bouton(2)"))); // "Créer"
    ASSERT_TRUE(poste->attendsLegende(kFiche, QStringLiteral("Budgétaire [Créer]"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->tape(QStringLiteral("FRAIS")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("Frais généraux")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->clique(kFiche, QStringLiteral("Saisie(3)")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{HOME}+{END}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("2400")));
    ASSERT_TRUE(poste->clique(kFiche, QStringLiteral("comptes")));
    ASSERT_TRUE(poste->tape(QStringLiteral("60 61")));
    ASSERT_TRUE(poste->clique(kFiche, QStringLiteral("Saisie(1)")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    // Each month its share of the forecast of its fiscal year; nothing realised yet.
    EXPECT_EQ(poste->texte(kFiche, QStringLiteral("Total(0)")), QStringLiteral("4 800,00")) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kFiche, QStringLiteral("Total(4)")), QStringLiteral("0,00")) << poste->etat().toStdString();
    photographie(*poste, kFiche, QStringLiteral("../budgets/budget-mois"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    // Saved: the sheet goes on with a new, blank budget, whatever the list does meanwhile.
    for (int i = 0; i < 50 && !poste->texte(kFiche, QStringLiteral("Saisie(0)")).isEmpty() && poste->attends(kFiche); ++i) { }
    EXPECT_EQ(poste->texte(kFiche, QStringLiteral("Saisie(0)")), QString()) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kFiche), QStringLiteral("Budgétaire [Créer]")) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kFiche)) << poste->etat().toStdString();
    // The list shows the budget written.
    poste->attendsTexte(kListe, QStringLiteral("lblAffTotal"), QStringLiteral("1"));
    EXPECT_EQ(poste->texte(kListe, QStringLiteral("lblAffTotal")).trimmed(), QStringLiteral("1")) << poste->etat().toStdString();

    // The budget again from the list, and its chart.
    ASSERT_TRUE(poste->clique(kListe, QStringLiteral("Bouton(3)"))); // "Modifier"
    ASSERT_TRUE(poste->attendsLegende(kFiche, QStringLiteral("Budgétaire [Modifier]"))) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kFiche, QStringLiteral("Saisie(0)")), QStringLiteral("FRAIS"));
    ASSERT_TRUE(poste->clique(kFiche, QStringLiteral("Bouton(7)"))); // "Graphiques"
    ASSERT_TRUE(poste->attends(QStringLiteral("FrmGraphique"))) << poste->etat().toStdString();
    photographie(*poste, QStringLiteral("FrmGraphique"), QStringLiteral("../budgets/graphique"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("FrmGraphique"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kFiche)) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kListe)) << poste->etat().toStdString();

    // The comparison over both fiscal years, in the preview.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"),
        { QStringLiteral("Extra-comptable"), QStringLiteral("Budgétaire"), QStringLiteral("Editions du Comparatif") }))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->attends(kEdition)) << poste->etat().toStdString();
    EXPECT_EQ(poste->legende(kEdition), QStringLiteral("Edition des Comparatifs Budgétaires"));
    ASSERT_NO_FATAL_FAILURE(choisitEcran(*poste, kEdition));
    ASSERT_NO_FATAL_FAILURE(valideVersApercu(*poste));
    photographie(*poste, kVisu, QStringLiteral("../budgets/comparatif"));
    const QString texte = exporteApercuEnPdf(*poste, kEdition, m_temp->filePath(QStringLiteral("comparatif.pdf")), QStringLiteral("FRAIS"));
    for (const QString& attendu : { QStringLiteral("Budgétaire comparatifs"), QStringLiteral("FRAIS"), QStringLiteral("Frais généraux"),
             QStringLiteral("4 800,00"), QStringLiteral("0,00") })
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kEdition)) << poste->etat().toStdString();
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Code, Nom, Comptes, PrevExer FROM Budget")),
        QStringList { QStringLiteral("FRAIS\tFrais généraux\t60 61\t2400") });
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Count(*), Sum(Prevu) FROM BudgLig WHERE Code = 'FRAIS'")),
        QStringList { QStringLiteral("24\t4800") });
}

} // namespace parcours
