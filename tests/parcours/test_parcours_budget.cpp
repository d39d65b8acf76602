// A newcomer's budget: a purchase entered in "AC", then from "Extra-comptable" > "Budgétaire" an
// expense budget on the roots 60 and 61 created in its sheet, its fiscal-year forecast spread
// over the 24 months and its realised amounts read from the books; then the comparison printed to
// the preview and read there through its PDF export. On the real program installed and started as
// ./run does, keys and clicks only.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kBase = QStringLiteral("SOC01/Vurezo.mdb");
    const QString kListe = QStringLiteral("frmQORListe");
    const QString kFiche = QStringLiteral("frmBudget");
    const QString kEdition = QStringLiteral("frmEditBudg");
    const QString kVisu = QStringLiteral("frmVisu");

} // namespace

TEST_F(Parcours, UnBudgetDeChargesSeRepartitSeCompareAuRealiseEtSImprime)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));

    // A purchase of 300: 250 of goods and 50 of VAT.
    ASSERT_NO_FATAL_FAILURE(ouvreJournalNomme(*poste, QStringLiteral("AC"), QStringLiteral("Achats")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{INSERT}")));
    for (const auto& [compte, libelle, colonne, montant] : { std::tuple { "401000000", "Facture Moulin", "CREDIT", "300" },
             { "607000000", "", "DEBIT", "250" }, { "445660000", "", "DEBIT", "50" } }) {
        ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("COMPTE"), QString::fromUtf8(compte)));
        if (*libelle) {
            ASSERT_NO_FATAL_FAILURE(cellule(*poste, QStringLiteral("LIBMANU"), QString::fromUtf8(libelle)));
        }
        ASSERT_NO_FATAL_FAILURE(cellule(*poste, QString::fromUtf8(colonne), QString::fromUtf8(montant)));
        const QString ligne = curseur(*poste).value(1);
        for (int i = 0; i < 12 && curseur(*poste).value(1) == ligne; ++i) {
            ASSERT_TRUE(poste->touches(QStringLiteral("{ENTER}")));
        }
    }
    ASSERT_NO_FATAL_FAILURE(enregistreFactureEtFerme(*poste));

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
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("2400")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    ASSERT_TRUE(poste->tape(QStringLiteral("60 61")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{TAB}")));
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    // Each month its share, the purchase realised in its month.
    EXPECT_EQ(poste->texte(kFiche, QStringLiteral("Total(0)")), QStringLiteral("4 800,00")) << poste->etat().toStdString();
    EXPECT_EQ(poste->texte(kFiche, QStringLiteral("Total(4)")), QStringLiteral("250,00")) << poste->etat().toStdString();
    photographie(*poste, kFiche, QStringLiteral("../budgets/budget-mois"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    QString code = poste->texte(kFiche, QStringLiteral("Saisie(0)"));
    for (int i = 0; i < 50 && !code.isEmpty() && poste->attends(kFiche); ++i)
        code = poste->texte(kFiche, QStringLiteral("Saisie(0)"));
    EXPECT_EQ(code, QString()) << poste->etat().toStdString();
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
             QStringLiteral("4 800,00"), QStringLiteral("250,00") })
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
