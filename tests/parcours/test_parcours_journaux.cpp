// The journals of a new company, as a newcomer finds them: the list shows the purchases, sales,
// bank, cash, miscellaneous and opening entries journals right after the creation, and its
// count follows a journal created from its card.

#include "tests/parcours/gestes.h"

namespace parcours {

namespace {

    const QString kCarte = QStringLiteral("frmjournal");

    // The list's count once it reads `attendu` (the rows are counted in the background), else
    // what it last read.
    QString compteDeLaListe(Poste& poste, const QString& attendu)
    {
        poste.attendsTexte(kListe, QStringLiteral("lblAffTotal"), attendu);
        return poste.texte(kListe, QStringLiteral("lblAffTotal")).trimmed();
    }

} // namespace

TEST_F(Parcours, UneNouvelleSocieteTientSesSixJournauxEtLeurListeCompteCeluiQuOnCree)
{
    auto poste = demarre();
    ASSERT_NO_FATAL_FAILURE(identifie(*poste, QStringLiteral("POSTE1")));
    ASSERT_TRUE(poste->attends(QStringLiteral("frmChoixSoc")));
    ASSERT_NO_FATAL_FAILURE(creeDossier(*poste));

    // "Journaux" right after the creation: six journals, none made by hand.
    ASSERT_TRUE(
        poste->menu(QStringLiteral("frmMenu"), { QStringLiteral("Init."), QStringLiteral("Journaux") }));
    ASSERT_TRUE(poste->attends(kListe));
    EXPECT_EQ(poste->legende(kListe), QStringLiteral("Journaux"));
    EXPECT_EQ(compteDeLaListe(*poste, QStringLiteral("6")), QStringLiteral("6"))
        << poste->etat().toStdString();
    photographie(*poste, kListe, QStringLiteral("journaux-nouvelle-societe"));

    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kListe));

    // A seventh from its card: saved, the card goes on creating, and once it is closed the list
    // counts it.
    ASSERT_NO_FATAL_FAILURE(ouvreCarteJournal(*poste, QStringLiteral("VE"), QStringLiteral("Ventes export"),
        QStringLiteral("V"), QStringLiteral("Vente")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F2}")));
    QString reste = poste->texte(kCarte, QStringLiteral("Saisie(0)"));
    for (int i = 0; i < 50 && !reste.isEmpty() && poste->attends(kCarte); ++i)
        reste = poste->texte(kCarte, QStringLiteral("Saisie(0)"));
    EXPECT_EQ(reste, QString()) << poste->etat().toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kCarte));
    EXPECT_EQ(compteDeLaListe(*poste, QStringLiteral("7")), QStringLiteral("7"))
        << poste->etat().toStdString();
    EXPECT_FALSE(poste->boite().existe()) << poste->boite().texte.toStdString();
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(kListe));
    ASSERT_NO_FATAL_FAILURE(quitte(*poste));

    // What is stored: the six standard journals with their types and counterparts, the one made
    // from the card, and the miscellaneous operations' journal of the company is "OD".
    EXPECT_EQ(lignes(kBase, QStringLiteral("SELECT Code, Nom, Type, cmptsold FROM Journaux ORDER BY Code")),
        QStringList({ QStringLiteral("AC\tAchats\tA\t"), QStringLiteral("AN\tA nouveaux\tD\t"),
            QStringLiteral("BQ\tBanque\tT\t512000000"), QStringLiteral("CA\tCaisse\tT\t530000000"),
            QStringLiteral("OD\tOpérations diverses\tD\t"), QStringLiteral("VE\tVentes export\tV\t"),
            QStringLiteral("VT\tVentes\tV\t") }));
    EXPECT_EQ(
        lignes(kBase, QStringLiteral("SELECT JournalOD FROM DefSte")), QStringList { QStringLiteral("OD") });
}

} // namespace parcours
