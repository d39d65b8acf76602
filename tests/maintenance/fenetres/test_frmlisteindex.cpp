// "Optimisation des recherches" and its index editor on a company with the declared structure:
// an index created from selected fields, changed, refused when equivalent, and deleted.

#include "maintenance/fenetres/frmlisteindex.h"
#include "maintenance/indexrecherche.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

namespace {

using maintenance::frmListeIndex;
using maintenance::frmListeIndex1;

class FenetresIndex : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        // The base prepares the company and the pilot first; the windows are then registered so
        // that they can be opened by name.
        SocieteFenetres::SetUp();
        maintenance::enregistreFenetresIndex();
    }
    void TearDown() override
    {
        // The registration is global, so it is withdrawn here, before the base takes the company
        // down.
        session::RetireOuvreur(QStringLiteral("frmListeIndex"));
        SocieteFenetres::TearDown();
    }
    // Null when the window is not open, which the tests use to check that it has closed.
    frmListeIndex* liste() { return dynamic_cast<frmListeIndex*>(forms::Pilote::fenetre(QStringLiteral("frmListeIndex"))); }
    frmListeIndex1* editeur() { return dynamic_cast<frmListeIndex1*>(forms::Pilote::fenetre(QStringLiteral("frmListeIndex1"))); }
    frmListeIndex& ouvre()
    {
        // The window asks its question while opening, so the answer must be queued before; "&Oui"
        // lets it stay open.
        pilote->messages().reponds(QStringLiteral("&Oui"));
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmListeIndex")));
        frmListeIndex* f = liste();
        // A fatal assertion cannot be used here: it returns without a value, and this function
        // returns a reference.
        EXPECT_NE(f, nullptr);
        return *f;
    }
    void choisitTable(frmListeIndex& f, const QString& table)
    {
        // ItemData holds the position of the table in tableDefs. The match goes through it to the
        // real table name, whatever text the list displays.
        for (int i = 0; i < f.ListTable.ListCount(); ++i)
            if (core::base().DbDossier.tableDefs()(static_cast<int>(f.ListTable.ItemData(i))).Name() == table) f.ListTable.ListIndex(i);
        ASSERT_EQ(f.TableChoisie(), table);
    }
    // Selects the fields of these display names in the editor's list of table fields.
    void selectionne(frmListeIndex1& e, const QStringList& nomsClairs)
    {
        // Rows not named are set to false, so a former selection does not linger.
        for (int i = 0; i < e.ListChp.ListCount(); ++i)
            e.ListChp.Selected(i, nomsClairs.contains(e.ListChp.List(i)));
    }
    // The editor's list shows display names, so the tests read them from the database instead of
    // writing them out.
    QString nomClair(const QString& table, const QString& champ)
    {
        return vb::CStr(core::base().DbDossier.tableDefs()(table).fields()(champ).properties()(QStringLiteral("NomClair")).Value());
    }
};

TEST_F(FenetresIndex, NonALaQuestionFermeLaFenetre)
{
    // The window must have its opener, otherwise finding no window below would prove nothing.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmListeIndex")));
    pilote->messages().reponds(QStringLiteral("&Non"));
    session::OuvreFenetreParNom(QStringLiteral("frmListeIndex"));
    // After "&Non" the window is already gone when the opening call returns, and one box was
    // shown.
    EXPECT_EQ(liste(), nullptr);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().constFirst().titre, QStringLiteral("Information"));
}

TEST_F(FenetresIndex, CreerModifierPuisSupprimerUnIndex)
{
    frmListeIndex& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Optimisation des recherches"));
    choisitTable(f, QStringLiteral("Ecritures"));
    EXPECT_EQ(f.ListInd.ListCount(), 0);
    // With no index in the list there is nothing to change, so the button is disabled; it comes
    // back once one is created.
    EXPECT_FALSE(f.Bouton(frmListeIndex::BoutonModifier).Enabled());

    forms::Pilote::clique(f.Bouton(frmListeIndex::BoutonCreer));
    frmListeIndex1* e = editeur();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption(), QStringLiteral("Création d'un index"));
    const QString compte = nomClair(QStringLiteral("Ecritures"), QStringLiteral("Compte"));
    const QString date = nomClair(QStringLiteral("Ecritures"), QStringLiteral("Date"));
    selectionne(*e, { compte, date });
    // Button 0 moves the selected fields into the index in ascending order, button 1 in descending
    // order, and button 2 takes the selected ones out again.
    forms::Pilote::clique(e->BtList(0));
    ASSERT_EQ(e->ListInd.ListCount(), 2);
    EXPECT_TRUE(e->ListInd.List(1).endsWith(QLatin1String("\tASC")));
    pilote->saisit(e->Saisie(0), QStringLiteral("Cpt date"));
    image(*e, QStringLiteral("creation-d-un-index.png"));
    forms::Pilote::clique(e->Bouton(frmListeIndex1::BoutonValider));
    // The editor closes when the index is accepted. The pointer e is then out of use and is
    // fetched again at the next opening.
    EXPECT_EQ(editeur(), nullptr);
    EXPECT_EQ(f.ListInd.ListCount(), 1);
    image(f, QStringLiteral("optimisation-des-recherches.png"));
    EXPECT_EQ(f.ListInd.List(0), QStringLiteral("Cpt date"));
    EXPECT_TRUE(f.Bouton(frmListeIndex::BoutonModifier).Enabled());

    // Change: the dates descending.
    forms::Pilote::clique(f.Bouton(frmListeIndex::BoutonModifier));
    e = editeur();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Caption(), QStringLiteral("Modification de l'index "));
    EXPECT_EQ(e->Saisie(0).Text(), QStringLiteral("Cpt date"));
    // Button 2 acts on the selection, so the rows are all selected first to empty the index.
    for (int i = 0; i < e->ListInd.ListCount(); ++i)
        e->ListInd.Selected(i, true);
    forms::Pilote::clique(e->BtList(2));
    EXPECT_EQ(e->ListInd.ListCount(), 0);
    // The fields are added in two goes because a button gives one direction to the whole
    // selection: the account ascending, then the date descending.
    selectionne(*e, { compte });
    forms::Pilote::clique(e->BtList(0));
    selectionne(*e, { date });
    forms::Pilote::clique(e->BtList(1));
    EXPECT_TRUE(e->ListInd.List(1).endsWith(QLatin1String("\tDEC")));
    forms::Pilote::clique(e->Bouton(frmListeIndex1::BoutonValider));
    EXPECT_EQ(editeur(), nullptr);
    const dao::TableDef t = core::base().DbDossier.tableDefs()(QStringLiteral("Ecritures"));
    // The key lists the fields in order, in capitals, with Vrai for a descending one: COMPTE is
    // ascending and DATE descending. It is read from the database, so it shows what was really
    // saved.
    EXPECT_EQ(maintenance::CleIndex(t.indexes()(QStringLiteral("Cpt date"))), QStringLiteral("COMPTE//Faux//DATE//Vrai//"));

    // An equivalent index is refused and the editor stays.
    forms::Pilote::clique(f.Bouton(frmListeIndex::BoutonCreer));
    e = editeur();
    ASSERT_NE(e, nullptr);
    // The same fields, order and directions as "Cpt date", under another name: the refusal rests
    // on the content of the index and not on its name.
    selectionne(*e, { compte });
    forms::Pilote::clique(e->BtList(0));
    selectionne(*e, { date });
    forms::Pilote::clique(e->BtList(1));
    pilote->saisit(e->Saisie(0), QStringLiteral("Autre"));
    forms::Pilote::clique(e->Bouton(frmListeIndex1::BoutonValider));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_TRUE(pilote->messages().boites().constLast().texte.contains(QStringLiteral("Un index équivalent intitulé 'Cpt date' existe")));
    // The refusal leaves the editor open, so e is still valid for the click on Quitter.
    ASSERT_NE(editeur(), nullptr);
    forms::Pilote::clique(e->Bouton(frmListeIndex1::BoutonQuitter));
    EXPECT_EQ(editeur(), nullptr);

    // Deletion asks first.
    pilote->messages().reponds(QStringLiteral("&Annuler"));
    forms::Pilote::clique(f.Bouton(frmListeIndex::BoutonSupprimer));
    EXPECT_EQ(f.ListInd.ListCount(), 1);
    EXPECT_EQ(pilote->messages().boites().constLast().titre, QStringLiteral("Attention"));
    pilote->messages().reponds(QStringLiteral("&Confirmer"));
    forms::Pilote::clique(f.Bouton(frmListeIndex::BoutonSupprimer));
    EXPECT_EQ(f.ListInd.ListCount(), 0);
    // Looks in the database as well, since an empty list in the window alone would not prove the
    // deletion.
    EXPECT_FALSE(core::base().DbDossier.tableDefs()(QStringLiteral("Ecritures")).indexes().contains(QStringLiteral("Cpt date")));
    EXPECT_FALSE(f.Bouton(frmListeIndex::BoutonSupprimer).Enabled());
}

TEST_F(FenetresIndex, UnNomVideEstRefuse)
{
    frmListeIndex& f = ouvre();
    forms::Pilote::clique(f.Bouton(frmListeIndex::BoutonCreer));
    frmListeIndex1* e = editeur();
    ASSERT_NE(e, nullptr);
    // Validated untouched, with no name typed and no field added.
    forms::Pilote::clique(e->Bouton(frmListeIndex1::BoutonValider));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().constLast().titre, QStringLiteral("Contrôle de saisie"));
    // A refused entry keeps the editor open, so that the user can correct it.
    EXPECT_NE(editeur(), nullptr);
}

} // namespace
