// The views manager's logic over SysVues: the lines, the initial view, new and modified views
// through the query editor (answered by script), copies, deletions, a refused statement, and the
// lock of another workstation.

#include "lists/gestionvues.h"
#include "platform/dao/constantes.h"
#include "tests/lists/base_listes.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// The tests compare two sides: what the manager shows in its lines, and what SysVues holds when it
// is read again through vue().
class GestionVuesTest : public BaseListesTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the lines below already use db().
        BaseListesTest::SetUp();
        CreeTablesVues(db());
        Vue v = vueComptes();
        // Titles, formats and widths are parallel lists: index i describes column i of the query.
        // The values differ from column to column so that a shift between them shows.
        v.titres = { QStringLiteral("Compte"), QStringLiteral("Libellé"), QStringLiteral("Solde") };
        v.formats = { QString(), QString(), QStringLiteral("0.00") };
        v.largeurs = { QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12") };
        // Values other than the defaults, so that the copy test can tell what is carried over from
        // what is reset.
        v.paramNum = 3;
        v.paramType = QStringLiteral("SYS_MODELE");
        v.lignesParEnreg = 2;
        EnregistreVue(db(), v);
        // Read after the save, so that it is the id of the stored row.
        standard = v.id;
    }
    void prepare(GestionVues& g)
    {
        g.TypeVue(QStringLiteral("LPC"));
        g.Db = db();
        g.Table = QStringLiteral("PlanCp");
        g.ChampsID = { QStringLiteral("Compte") };
    }
    // The text starts with "> " for the initial view and with three spaces for another one, so
    // comparing texts also checks the initial flag.
    static QStringList textes(const GestionVues& g)
    {
        QStringList l;
        for (const LigneVue& v : g.lignes())
            l << v.texte;
        return l;
    }
    // Reads the view from the base again instead of trusting the manager's lines. An unknown id
    // gives an empty Vue, whose id is 0.
    Vue vue(long id)
    {
        for (const Vue& v : VuesDuType(db(), QStringLiteral("LPC")))
            if (v.id == id) return v;
        return {};
    }
    // What the editor does when it opens: `action` on it, then it is validated.
    void editeurFait(std::function<void(EditeurRequete&)> action)
    {
        // The action is captured by copy because it runs later, when the manager opens the editor
        // and editeurFait has already returned.
        ecran->quandOuverture(QStringLiteral("frmRequête"), [action](core::LogiqueFenetre& l, core::ModeOuverture) {
            // The cast is to a reference, so a window logic of another type throws instead of
            // going on with a null pointer.
            auto& e = dynamic_cast<EditeurRequete&>(l);
            action(e);
            // An action may validate the editor itself; it is then not validated a second time. An
            // ASSERT that fails inside the action leaves only the action, and this line still
            // runs.
            if (!e.valide) e.Valide();
            return true;
        });
    }
    long standard = 0;
};

TEST_F(GestionVuesTest, LaVueStandardSeCopieAvecSaPresentationMaisPasSonRangInitial)
{
    GestionVues g;
    prepare(g);
    EXPECT_EQ(textes(g), QStringList { QStringLiteral("> Standard") });
    g.Selectionne(0);
    EXPECT_TRUE(g.defaut());
    EXPECT_TRUE(g.Copier());
    EXPECT_EQ(textes(g), QStringList({ QStringLiteral("> Standard"), QStringLiteral("   Standard (Copie)") }));
    const Vue copie = vue(g.lignes().at(1).id);
    // The copy keeps the query, the presentation and the model's type, but its model number falls
    // from 3 to 0 and it is not initial.
    EXPECT_EQ(copie.titres, vue(standard).titres);
    EXPECT_EQ(copie.formats, vue(standard).formats);
    EXPECT_EQ(copie.lignesParEnreg, 2);
    EXPECT_EQ(copie.paramType, QStringLiteral("SYS_MODELE"));
    EXPECT_EQ(copie.paramNum, 0);
    EXPECT_FALSE(copie.defaut);
    EXPECT_TRUE(copie.modifiable);
    EXPECT_EQ(copie.sql, vue(standard).sql);
}

TEST(NomsDeCopie, LeSuffixeNEntreQueDansLesCinquanteCaracteres)
{
    // An empty name stands for the standard view. The suffix has 8 characters: 42 + 8 = 50 still
    // fits, 43 + 8 = 51 does not, and the name then comes back unchanged.
    EXPECT_EQ(NomCopieVue(QString()), QStringLiteral("Standard (Copie)"));
    EXPECT_EQ(NomCopieVue(QString(42, u'a')), QString(42, u'a') + QStringLiteral(" (Copie)"));
    EXPECT_EQ(NomCopieVue(QString(43, u'a')), QString(43, u'a'));
}

TEST_F(GestionVuesTest, UneSeuleVueInitialeParCodeEtDecocherNeChangeRien)
{
    GestionVues g;
    prepare(g);
    g.Selectionne(0);
    ASSERT_TRUE(g.Copier());
    g.Selectionne(1);
    EXPECT_FALSE(g.defaut());
    // Ticking the copy takes the flag away from the standard view, and the selection stays on the
    // same line.
    g.ChangeDefaut(true);
    EXPECT_EQ(textes(g), QStringList({ QStringLiteral("   Standard"), QStringLiteral("> Standard (Copie)") }));
    EXPECT_EQ(g.selection(), 1);
    EXPECT_FALSE(vue(standard).defaut);
    // Unticking is ignored, otherwise the code would be left without an initial view. The way to
    // change it is to tick another one.
    g.ChangeDefaut(false);
    EXPECT_TRUE(g.defaut());
    EXPECT_TRUE(vue(g.lignes().at(1).id).defaut);
}

TEST_F(GestionVuesTest, UneColonneAjouteeGardeLaPresentationDesAutres)
{
    GestionVues g;
    prepare(g);
    g.Selectionne(0);
    editeurFait([](EditeurRequete& e) {
        ASSERT_FALSE(e.ModeSql());
        ASSERT_TRUE(e.AjouteChamp(QStringLiteral("PlanCp.Classe")));
        // DeplaceChamp returns the field's new index, which the outer call needs. The added field
        // goes from 3 to 2, then to 1, between Compte and Intitule.
        e.DeplaceChamp(e.DeplaceChamp(3, -1), -1);
        e.nom = QStringLiteral("Standard");
    });
    ASSERT_TRUE(g.Modifier());
    const Vue v = vue(standard);
    EXPECT_EQ(v.sql, QStringLiteral("SELECT PlanCp.Compte, PlanCp.Classe, PlanCp.Intitule, PlanCp.Solde FROM [PlanCp] "
                                    "ORDER BY PlanCp.Compte"));
    // The presentation follows its column, not its position: "Libellé" moves from index 1 to 2.
    // The new column has an empty title and width, and the format "Défaut".
    EXPECT_EQ(v.titres, QStringList({ QStringLiteral("Compte"), QString(), QStringLiteral("Libellé"),
                            QStringLiteral("Solde") }));
    EXPECT_EQ(v.formats, QStringList({ QString(), QStringLiteral("Défaut"), QString(), QStringLiteral("0.00") }));
    EXPECT_EQ(v.largeurs, QStringList({ QStringLiteral("10"), QString(), QStringLiteral("30"), QStringLiteral("12") }));
    EXPECT_EQ(v.nom, QString()); // still the standard view
    EXPECT_EQ(ecran->boites().size(), 0);
}

TEST_F(GestionVuesTest, UneRequeteTapeeRemetLaPresentationAUneTabulation)
{
    GestionVues g;
    prepare(g);
    g.Selectionne(0);
    // The answer is queued before the editor opens, as ActiveModeSql asks its question while
    // Modifier is running.
    ecran->reponds(1); // the SQL mode
    editeurFait([](EditeurRequete& e) {
        ASSERT_TRUE(e.ActiveModeSql());
        e.texteSql = QStringLiteral("SELECT Intitule, Compte FROM PlanCp");
    });
    ASSERT_TRUE(g.Modifier());
    // Titres is read raw to see the stored text itself. The old titles went with Compte, Intitule,
    // Solde; kept over the typed query, "Compte" would head the Intitule column.
    const QString stocke = vb::CStr(valeur(QStringLiteral("SELECT Titres FROM SysVues WHERE ID = %1").arg(standard)));
    EXPECT_EQ(stocke, QStringLiteral("\t"));
    EXPECT_EQ(vue(standard).sql, QStringLiteral("SELECT Intitule, Compte FROM PlanCp"));
}

TEST_F(GestionVuesTest, UneRequeteFausseRouvreLEditeurAvecLaSaisie)
{
    GestionVues g;
    prepare(g);
    // Both variables are captured by reference by the script below, which runs while Nouveau is on
    // the stack.
    int ouvertures = 0;
    QString revue;
    ecran->reponds(1); // the SQL mode
    ecran->quandOuverture(QStringLiteral("frmRequête"), [&](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& e = dynamic_cast<EditeurRequete&>(l);
        // The first opening validates an unfinished WHERE. The manager refuses it and opens the
        // editor again, and the second opening notes the text it finds, then quits so that the
        // exchange ends.
        if (++ouvertures == 1) {
            e.nom = QStringLiteral("Erronée");
            e.ActiveModeSql();
            e.texteSql = QStringLiteral("SELECT Compte FROM PlanCp WHERE Solde >");
            e.Valide();
        } else {
            revue = e.texteSql;
            e.valide = false; // "&Quitter"
        }
        return true;
    });
    EXPECT_FALSE(g.Nouveau());
    EXPECT_EQ(ouvertures, 2);
    EXPECT_EQ(revue, QStringLiteral("SELECT Compte FROM PlanCp WHERE Solde >"));
    // The first box is the question about the SQL mode, the second the refusal.
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites()[1].titre, QStringLiteral("Formulation incorrecte"));
    EXPECT_TRUE(ecran->boites()[1].texte.startsWith(QStringLiteral("Erreur dans la formulation de la requête.")));
    EXPECT_TRUE(ecran->boites()[1].texte.contains(QStringLiteral("Référence 3")));
    EXPECT_EQ(textes(g).size(), 1);
}

TEST_F(GestionVuesTest, UneVueNeLitNiLesDroitsNiRienApresSaRequete)
{
    GestionVues g;
    prepare(g);
    // Three forms are refused: reading the users' table, a second statement after a semicolon, and
    // a SELECT INTO that would create a table. Each one shows a box and leaves the view's id at 0,
    // so nothing is stored.
    for (const char* sql : { "SELECT Nom, Codeutil FROM SysUtil", "SELECT * FROM PlanCp; DELETE FROM PlanCp",
             "SELECT Compte INTO Copie FROM PlanCp" }) {
        Vue v;
        EXPECT_FALSE(g.UpdateVue(v, QStringLiteral("Espion"), true, QString::fromUtf8(sql))) << sql;
        EXPECT_EQ(v.id, 0);
    }
    ASSERT_EQ(ecran->boites().size(), 3);
    for (const vb::BoiteMessage& b : ecran->boites())
        EXPECT_EQ(b.titre, QStringLiteral("Formulation incorrecte"));
    EXPECT_EQ(textes(g).size(), 1);
    // A name "Standard" is the standard view's: stored empty.
    Vue v;
    // On success UpdateVue fills in v.id, which the next line uses to read the view again.
    EXPECT_TRUE(g.UpdateVue(v, QStringLiteral("Standard"), true, QStringLiteral("SELECT Compte FROM PlanCp")));
    EXPECT_EQ(vue(v.id).nom, QString());
}

TEST_F(GestionVuesTest, NouvelleVueSupprimeeApresConfirmation)
{
    GestionVues g;
    prepare(g);
    editeurFait([](EditeurRequete& e) {
        EXPECT_EQ(e.Caption(), QStringLiteral("Plan comptable : Nouvelle vue"));
        e.nom = QStringLiteral("Clients");
        // The script picks no column, yet the query selects PlanCp.Compte, the field given in
        // ChampsID. The value 411 becomes LIKE "411*".
        e.ChoisitFiltre(0, QStringLiteral("N° de compte"), QStringLiteral("PlanCp.Compte"));
        e.filtres[0].valeur = QStringLiteral("411");
    });
    ASSERT_TRUE(g.Nouveau());
    ASSERT_EQ(textes(g), QStringList({ QStringLiteral("> Standard"), QStringLiteral("   Clients") }));
    EXPECT_EQ(g.selection(), 1);
    const Vue v = vue(g.lignes().at(1).id);
    EXPECT_EQ(v.sql, QStringLiteral("SELECT PlanCp.Compte FROM [PlanCp] WHERE PlanCp.Compte LIKE \"411*\""));
    // Answer 2 refuses and the view stays; answer 1 confirms and its line disappears.
    ecran->reponds(2);
    EXPECT_FALSE(g.Supprimer());
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Supprimer la vue \"Clients\" ?"));
    ecran->reponds(1);
    EXPECT_TRUE(g.Supprimer());
    EXPECT_EQ(textes(g), QStringList { QStringLiteral("> Standard") });
}

TEST_F(GestionVuesTest, ActiverPasseLaVueALaListeEtSansLigneRienNeSeFait)
{
    GestionVues g;
    prepare(g);
    long activee = 0;
    // The callback stands for the open list and receives the id of the view to show.
    g.instanceListe = [&](long id) {
        activee = id;
        return true;
    };
    // Index -1 means no line is selected: button 5 then shows a message and never reaches the
    // callback.
    g.Selectionne(-1);
    g.Bouton(5);
    EXPECT_EQ(activee, 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Aucune liste n'est sélectionnée !"));
    g.Selectionne(0);
    g.Bouton(5);
    EXPECT_EQ(activee, standard);
    // The manager asks to be closed once the list has accepted the view.
    EXPECT_TRUE(g.fermer);
}

TEST_F(GestionVuesTest, UneVueTenueParUnAutrePosteLeDit)
{
    GestionVues g;
    prepare(g);
    g.Selectionne(0);
    ASSERT_TRUE(g.Copier());
    // Another workstation edits the standard view.
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    // The recordset belongs to a second connection on the same file, so its lock stands in the way
    // of the manager's own connection.
    dao::Recordset tenu = autre.OpenRecordset(
        QStringLiteral("SELECT * FROM SysVues WHERE ID = %1").arg(standard), dao::dbOpenDynaset);
    // With LockEdits on, DAO locks the record from Edit until Update or CancelUpdate, so the
    // standard view stays locked throughout ChangeDefaut.
    tenu.setLockEdits(true);
    tenu.Edit();
    g.Selectionne(1);
    // Two rows have to change: the copy gains the flag and the standard view loses it. Only the
    // second is locked, which is why both lines end up marked.
    g.ChangeDefaut(true);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("un autre poste est en modification")));
    // The list shows what is stored: the copy became initial, the standard view kept its flag.
    EXPECT_EQ(textes(g), QStringList({ QStringLiteral("> Standard"), QStringLiteral("> Standard (Copie)") }));
    // Cancelling the edit releases the lock before the recordset and its base are closed.
    tenu.CancelUpdate();
    tenu.Close();
    autre.Close();
}

} // namespace
