// Saving a list's presentation into its view: the questions before writing, before another view
// is activated, the new view made from a view that cannot be modified, and the messages of a
// view locked or deleted by another workstation.

#include "dialogs/saisie.h"
#include "lists/liste.h"
#include "lists/vues.h"
#include "tests/lists/base_listes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

class PresentationTest : public BaseListesTest
{
protected:
    // Opens the list on a default statement, which gives it a stored view that IDVue identifies.
    // EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    std::unique_ptr<Liste> ouvre()
    {
        auto l = std::make_unique<Liste>();
        InitListe i;
        i.TypeVue = QStringLiteral("LPC");
        i.Table = QStringLiteral("PlanCp");
        i.SqlDefaut = QStringLiteral("SELECT PlanCp.Compte, PlanCp.Intitule FROM PlanCp ORDER BY PlanCp.Compte");
        i.Titre = QStringLiteral("Plan comptable");
        l->Init(i);
        EXPECT_TRUE(l->Charge());
        return l;
    }
    // Tests call this before or after opening the list, so CreeTablesVues must accept tables that
    // already exist. The id is read from v once EnregistreVue has stored it.
    long ajouteVue(const QString& nom, bool modifiable = true)
    {
        Vue v;
        v.typeVue = QStringLiteral("LPC");
        v.table = QStringLiteral("PlanCp");
        v.nom = nom;
        v.sql = QStringLiteral("SELECT PlanCp.Compte FROM PlanCp");
        v.modifiable = modifiable;
        CreeTablesVues(db());
        EnregistreVue(db(), v);
        return v.id;
    }
    // Reads the view again from the database, so the tests check what was written and not what the
    // list holds in memory.
    Vue vue(long id)
    {
        Vue v;
        ChargeVue(db(), QStringLiteral("LPC"), id, v);
        return v;
    }
};

TEST_F(PresentationTest, UneVueNonModifieeNEstNiDemandeeNiEcrite)
{
    auto l = ouvre();
    l->EnregPropListe();
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_TRUE(vue(l->IDVue()).largeurs.isEmpty());
}

TEST_F(PresentationTest, LaQuestionDecideDeLEcriture)
{
    auto l = ouvre();
    // Changing a column's total is enough to mark the view as modified, without MarqueVueModifiee.
    l->setTotalisable(1, true);
    // Answers are prepared before the call that opens the box.
    ecran->reponds(QStringLiteral("&Non"));
    l->EnregPropListe();
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Attention"));
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral("La vue a été modifiée.\nVoulez-vous enregistrer les changements ?"));
    EXPECT_TRUE(vue(l->IDVue()).largeurs.isEmpty());
    // After a refusal the view still counts as modified, so the same call asks again, and this
    // time it writes.
    ecran->reponds(QStringLiteral("&Oui"));
    l->EnregPropListe();
    const Vue v = vue(l->IDVue());
    // The statement has two columns, hence two widths and two flags; only column 1 was set, which
    // gives 0 then -1. The modified mark is dropped once the write is done.
    EXPECT_EQ(v.largeurs.size(), 2);
    EXPECT_EQ(v.totalisables, QStringList({ "0", "-1" }));
    EXPECT_FALSE(l->vueModifiee());
}

TEST_F(PresentationTest, ActiverUneAutreVueProposeDEnregistrerLaVueModifiee)
{
    auto l = ouvre();
    // Kept now because IDVue changes with SetVue, and the saved titles must be looked for in the
    // view that was left.
    const long standard = l->IDVue();
    const long autre = ajouteVue(QStringLiteral("Comptes seuls"));
    l->MarqueVueModifiee();
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(l->SetVue(autre));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral("\navant d'en activer une autre ?")));
    // The changes go to the old view, with its two column titles, before the new one becomes
    // active.
    EXPECT_EQ(vue(standard).titres.size(), 2);
    EXPECT_EQ(l->IDVue(), autre);
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable : Comptes seuls"));
}

TEST_F(PresentationTest, UneVueNonModifiableDevientUneNouvelleVueNommee)
{
    const long fixe = ajouteVue(QStringLiteral("Figée"), false);
    auto l = ouvre();
    ASSERT_TRUE(l->SetVue(fixe));
    l->MarqueVueModifiee();
    ecran->reponds(QStringLiteral("&Oui"));
    QString propose;
    // Plays the name window: it notes the proposed name, types another and sets valide, without
    // which the entry would not count as accepted.
    ecran->quandOuverture(QStringLiteral("frmInput"), [&](core::LogiqueFenetre& f, core::ModeOuverture) {
        auto& d = dynamic_cast<dialogs::DemandeSaisie&>(f);
        EXPECT_EQ(d.legende, QStringLiteral("Création d'une vue"));
        EXPECT_EQ(d.libelle, QStringLiteral("Nom de la nouvelle vue"));
        propose = d.texte;
        d.texte = QStringLiteral("Ma vue");
        d.valide = true;
        return true;
    });
    l->EnregPropListe();
    EXPECT_EQ(propose, QStringLiteral("Figée (Copie)"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites()[0].texte.startsWith(QStringLiteral("Vous avez modifié certains éléments")));
    // The list moves on to the copy, so later changes are saved there and not in the fixed view.
    EXPECT_NE(l->IDVue(), fixe);
    const Vue nouvelle = vue(l->IDVue());
    EXPECT_EQ(nouvelle.nom, QStringLiteral("Ma vue"));
    EXPECT_TRUE(nouvelle.modifiable);
    EXPECT_EQ(nouvelle.titres.size(), 1);
    EXPECT_TRUE(vue(fixe).titres.isEmpty()); // the fixed view is left as it was
    EXPECT_EQ(l->Caption(), QStringLiteral("Plan comptable : Ma vue"));
}

TEST_F(PresentationTest, UneVueSupprimeeAilleursLeDit)
{
    auto l = ouvre();
    l->MarqueVueModifiee();
    execute(QStringLiteral("DELETE FROM SysVues WHERE ID = ") + QString::number(l->IDVue()));
    // With true the save goes ahead without a question, so the single box is the error message.
    // Nothing was written, and the view therefore stays modified.
    l->EnregPropListe(true);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("Cette vue vient d'être supprimée par un autre poste !")));
    EXPECT_TRUE(l->vueModifiee());
}

TEST_F(PresentationTest, LesErreursDeVerrouSeulesSontDites)
{
    // Of the two error numbers only 3260 brings up a message; 3021 is passed over, which is why
    // one box is expected after both calls.
    ErreurMajVue(3260);
    ErreurMajVue(3021);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("un autre poste est en modification")));
}

} // namespace
