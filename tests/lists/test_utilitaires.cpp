// The confirmation of an action on a list's rows and the priority levels of fields.

#include "lists/utilitaires.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Stands in for a real list with fixed counts. The two deletion methods delete nothing; they log
// which of them was called, so a test can tell the current row ("courante") from the marked rows
// ("marquées").
class ListeFictive : public ListeConfirmable
{
public:
    long marques = 0;
    long total = 5;
    QStringList suppressions;
    long NbrSelect() const override { return marques; }
    long NbrTotal() const override { return total; }
    void Delete() override { suppressions << QStringLiteral("courante"); }
    void DeleteSelect() override { suppressions << QStringLiteral("marquées"); }
};

class Confirmation : public BaseListesTest
{
};

TEST_F(Confirmation, LaPhraseSuitLeNombreLeGenreEtLArticle)
{
    struct Cas
    {
        long marques;
        QString nom;
        bool feminin;
        bool tout;
        QString fin;
    };
    // Several marks give the number and a plural ("niveau" becomes "niveaux", "Journal"
    // "journaux", "prix" stays as it is); one mark gives a singular with "du" or "de l'". With no
    // mark the phrase speaks of the current row, unless tout is set, which gives "tous les" or
    // "toutes les". A capital at the start of the name is lowered.
    const QList<Cas> cas {
        { 3, "compte", false, false, "des 3 comptes sélectionnés ?" },
        { 1, "écriture", true, false, "de l'écriture sélectionnée ?" },
        { 2, "Journal", false, false, "des 2 journaux sélectionnés ?" },
        { 2, "niveau", false, false, "des 2 niveaux sélectionnés ?" },
        { 2, "prix", false, false, "des 2 prix sélectionnés ?" },
        { 1, "Opération", true, false, "de l'opération sélectionnée ?" },
        { 1, "mode", false, false, "du mode sélectionné ?" },
        { 0, "ligne", true, false, "de la ligne courante ?" },
        { 0, "compte", false, true, "de tous les comptes de la liste ?" },
        { 0, "pièce", true, true, "de toutes les pièces de la liste ?" },
    };
    for (const Cas& c : cas) {
        ListeFictive l;
        l.marques = c.marques;
        // The answer is queued first because the box is asked inside ConfirmeAction; 1 stands for
        // "&Oui", 2 for "&Non".
        ecran->reponds(1);
        EXPECT_TRUE(ConfirmeAction(l, { "suppression", c.nom, c.feminin, {}, c.tout }));
        // An assertion that stops the test is needed here: constLast on an empty list is
        // undefined.
        ASSERT_FALSE(ecran->boites().isEmpty());
        const core::BoiteMessage& b = ecran->boites().constLast();
        EXPECT_EQ(b.texte, QStringLiteral("Confirmez-vous la suppression\n") + c.fin) << c.nom.toStdString();
        EXPECT_EQ(b.titre, QStringLiteral("Suppression"));
        EXPECT_EQ(b.boutons, QStringList({ "&Oui", "&Non" }));
        EXPECT_EQ(b.defaut, 1);
    }
}

TEST_F(Confirmation, UneListeVideLeDitSansQuestion)
{
    ListeFictive l;
    l.total = 0;
    // The fields not set keep their defaults, and no answer is queued since the box has a single
    // button and asks nothing.
    DemandeConfirmation demande;
    demande.action = QStringLiteral("suppression");
    demande.nom = QStringLiteral("compte");
    EXPECT_FALSE(ConfirmeAction(l, demande));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Suppression impossible : la liste est vide..."));
    EXPECT_EQ(ecran->boites()[0].boutons.size(), 1);
}

TEST_F(Confirmation, SupprimeApresOuiSeulementQuandDemande)
{
    ListeFictive l;
    l.marques = 2;
    ecran->reponds(2);
    // The sixth value asks ConfirmeAction to carry out the deletion itself. After a "no" neither
    // deletion method may have been called.
    EXPECT_FALSE(ConfirmeAction(l, { "suppression", "compte", false, {}, false, true }));
    EXPECT_TRUE(l.suppressions.isEmpty());
    ecran->reponds(1);
    // The fourth value is extra text, placed after the question and a blank line.
    EXPECT_TRUE(ConfirmeAction(l, { "suppression", "compte", false, "Les écritures restent.", false, true }));
    EXPECT_EQ(l.suppressions, QStringList({ "marquées" }));
    EXPECT_TRUE(ecran->boites().constLast().texte.endsWith(QStringLiteral("?\n\nLes écritures restent.")));
    // With no mark left, the deletion goes to Delete instead of DeleteSelect. The log still holds
    // "marquées" from the call before, hence two entries.
    l.marques = 0;
    ecran->reponds(1);
    ConfirmeAction(l, { "suppression", "compte", false, {}, false, true });
    EXPECT_EQ(l.suppressions, QStringList({ "marquées", "courante" }));
}

TEST_F(Confirmation, LesPrioritesSontDesBits)
{
    EXPECT_FALSE(PrioriteChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), 0));
    // The returned text is empty on success. Levels 0 and 2 are set while level 1 between them
    // stays clear, which a single "highest level" number could not express.
    EXPECT_TRUE(
        AffectePriorites(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), { 0, 2 }).isEmpty());
    EXPECT_TRUE(PrioriteChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), 0));
    EXPECT_FALSE(PrioriteChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), 1));
    EXPECT_TRUE(PrioriteChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), 2));
    // An empty list does not leave the field without a priority: level 1, clear just before, now
    // reads as set.
    AffectePriorites(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), {});
    EXPECT_TRUE(PrioriteChamp(db(), QStringLiteral("PlanCp"), QStringLiteral("Compte"), 1));
    // An unknown field is reported through the returned text, not by an exception.
    EXPECT_FALSE(AffectePriorites(db(), QStringLiteral("PlanCp"), QStringLiteral("Absent"), {}).isEmpty());
}

} // namespace
