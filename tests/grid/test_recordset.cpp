// Recordset grids: loading, the line buffer, writing a changed line back, free lines, deletions,
// a record deleted or locked by another workstation, the line limit.

#include "core/modbase.h"
#include "platform/win/chemins.h"
#include "tests/grid/grille_test.h"
#include "tests/support/processus.h"

#include <QCoreApplication>

namespace grid {
namespace {

// Every reading of the lock wait's clock jumps past its time-out.
class HorlogeRapide : public core::HorlogeAttente
{
public:
    // Gives 1000, then 2000, and so on: two readings are 1000 seconds apart, so a test that meets
    // a lock does not really wait.
    double secondes() override { return t += 1000; }
    double t = 0;
};

// Each test gets its own database file with an empty table Comptes. The grid reads and writes
// through base, and valeur looks at the same table without going through the grid, which tells a
// value held in the line buffer from one already saved.
class Recordset : public GrilleTest
{
protected:
    void SetUp() override
    {
        GrilleTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The engine is reached through a global accessor, so its state outlives a test. It is
        // reset first and the lock settings are made after, so that they apply to this test;
        // TearDown resets it again.
        dao::DBEngine().reinitialise();
        dao::DBEngine().lockRetry = 1;
        dao::DBEngine().lockDelay = 5;
        core::reinitialiseBase();
        // The pointer refers to a member of this fixture, so TearDown must remove it before the
        // fixture is destroyed.
        core::installeHorlogeAttente(&m_horloge);
        dao::Database b = dao::DBEngine().CreateDatabase(chemin());
        dao::TableDef td = b.CreateTableDef(QStringLiteral("Comptes"));
        dao::Field n = td.CreateField(QStringLiteral("Numero"), dao::dbLong);
        // Numbers the records as they are added. The tests count on it: in a fresh table the
        // record made with i = 1 has Numero 1, which is how they find it again in SQL.
        n.setAttributes(dao::dbAutoIncrField);
        td.fields().Append(n);
        td.fields().Append(td.CreateField(QStringLiteral("Compte"), dao::dbText, 13));
        dao::Field nom = td.CreateField(QStringLiteral("Nom"), dao::dbText, 30);
        // Lets an empty name be stored as a text of length zero.
        nom.setAllowZeroLength(true);
        td.fields().Append(nom);
        td.fields().Append(td.CreateField(QStringLiteral("Solde"), dao::dbDouble));
        // Has no column in the grid, so a record the grid adds must leave it Null.
        td.fields().Append(td.CreateField(QStringLiteral("Ouvert"), dao::dbDate));
        b.tableDefs().Append(td);
        b.Close();
        base = dao::DBEngine().OpenDatabase(chemin());
    }
    void TearDown() override
    {
        // The grid is given an empty recordset first, so that it no longer holds one of this
        // database when the engine is reset below.
        grille.Recordset(dao::Recordset());
        core::installeHorlogeAttente(nullptr);
        core::reinitialiseBase();
        dao::DBEngine().reinitialise();
        GrilleTest::TearDown();
    }
    QString chemin() const { return m_dir.filePath(QStringLiteral("Vurezo.mdb")); }
    // Record i gets the account i, the name "Nom i" and the balance i, since arg replaces every %1
    // in the text. In a fresh table the expected content of a line can thus be told from its
    // number.
    void ajoute(int lignes)
    {
        // Database objects opened directly from the engine belong to this default workspace, so
        // its transaction covers the inserts made through base. One commit for the lot keeps the
        // tests with tens of thousands of records quick.
        dao::Workspace ws = dao::DBEngine().Workspaces(0);
        ws.BeginTrans();
        for (int i = 1; i <= lignes; ++i)
            base.Execute(QStringLiteral("INSERT INTO Comptes (Compte, Nom, Solde) VALUES ('%1', 'Nom %1', %1)").arg(i));
        ws.CommitTrans();
    }
    // Must come before JeuEnregistrement: it gives the grid its screen, host, database and
    // columns. The caller's style bits are added to those that make the host hear of lines gained
    // and lost.
    void prepare(long style = 0)
    {
        grille.ecran(&ecran);
        grille.Form(&hote);
        grille.DataBase(base);
        // The parameter does not hide the namespace of the same name: before :: the language looks
        // for namespaces and types alone.
        grille.Style(style::Recordset | style::LigneGotFocus | style::LigneLostFocus | style);
        // The column's identifier and its field differ: the tests use CPT with the grid and Compte
        // in SQL. NOM and MT likewise stand for Nom and Solde.
        grille.AddCol(nouvelleColonne(QStringLiteral("CPT"), 60, types::Texte, 10, QStringLiteral("Compte")));
        grille.AddCol(nouvelleColonne(QStringLiteral("NOM"), 100, types::Texte, 10, QStringLiteral("Nom")));
        grille.AddCol(nouvelleColonne(QStringLiteral("MT"), 60, types::Nombre, 10, QStringLiteral("Solde")));
        grille.FinParam();
        grille.MajEcran(-1);
    }
    // 3000 accounts under the rollback journal, shown in the grid (read whole at loading), a page down.
    void afficheDescendue()
    {
        ajoute(3000);
        // The database is closed and opened again so that the file is opened under the journal
        // setting changed in between.
        base.Close();
        dao::DBEngine().journalWal = false;
        base = dao::DBEngine().OpenDatabase(chemin());
        prepare();
        grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
        EXPECT_FALSE(grille.LectureEnCours());
        grille.GotFocus();
        grille.Deplacement(deplacement::PageBas);
    }
    // The grid goes to its last line, the one it had read, without a message.
    void verifieDerniereLigne()
    {
        // The tests call this after another workstation has added a record. The count must stay
        // 3000, because the grid shows the records it read at loading and not the new one.
        grille.Deplacement(deplacement::Derniere);
        EXPECT_EQ(grille.CurMaxLigne(), 3000);
        EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("Nom 3000"));
        EXPECT_TRUE(script->boites().isEmpty());
    }
    // Returns the first field of the first record as text. A query without a record gives <aucun>,
    // which cannot be mistaken for an empty field.
    QString valeur(const QString& sql)
    {
        dao::Recordset rs = base.OpenRecordset(sql);
        const QString t = rs.Eof() ? QStringLiteral("<aucun>") : vb::CStr(core::SansNull(rs(0).Value()));
        rs.Close();
        return t;
    }

    // Opened again under another journal by some tests, so it must be reopened before prepare
    // hands it to the grid.
    dao::Database base;

private:
    // A folder of its own for each test, deleted with the fixture, so no record passes from one
    // test to the next.
    QTemporaryDir m_dir;
    HorlogeRapide m_horloge;
};

// The grid keeps one line even with no record. An empty bookmark marks that line as free, so a
// count of 1 does not mean there is data: DonneesPresentes tells the difference.
TEST_F(Recordset, UneTableVideMontreUneLigneLibre)
{
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes"));
    EXPECT_EQ(grille.CurMaxLigne(), 1);
    ASSERT_EQ(grille.Signets().size(), 1);
    EXPECT_TRUE(grille.Signets()[0].isEmpty());
    EXPECT_FALSE(grille.DonneesPresentes());
}

TEST_F(Recordset, LeChargementDessineEtAnnonceLesPremieresLignes)
{
    ajoute(20);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    EXPECT_EQ(grille.CurMaxLigne(), 20);
    EXPECT_EQ(grille.Signets().size(), 20);
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(2, 3)), QStringLiteral("Nom 3"));
    // One LigneGotFocus per line drawn, then one for the first line.
    QStringList attendu;
    // The 20 records are all read, but the lines announced stop at NbLigne, the number the screen
    // can show.
    for (int l = 1; l <= grille.NbLigne(); ++l) attendu.append(QStringLiteral("LigneGotFocus@%1").arg(l));
    attendu.append(QStringLiteral("LigneGotFocus@1"));
    EXPECT_EQ(hote.appels(true), attendu);
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("Nom 1"));
    EXPECT_EQ(ecran.texteChamp, QStringLiteral("1"));
}

// The assignment goes to the line buffer; the record changes when the line is left. The name 0123
// must keep its leading zero, which a passage through a number would turn into 123.
TEST_F(Recordset, UneLigneModifieeEstEcriteEnLaQuittantEtUnTexteResteUnTexte)
{
    ajoute(3);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    grille.Donnee(QStringLiteral("NOM"), QStringLiteral("0123"));
    EXPECT_TRUE(grille.LigneModifiee());
    // Still the old name in the table, although the grid already holds the new one.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM Comptes WHERE Numero = 1")), QStringLiteral("Nom 1"));
    hote.efface();
    EXPECT_TRUE(grille.Deplacement(deplacement::Bas));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM Comptes WHERE Numero = 1")), QStringLiteral("0123"));
    EXPECT_FALSE(grille.LigneModifiee());
    EXPECT_EQ(hote.appels(), QStringList({ "LigneLostFocus", "LigneGotFocus" }));
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("Nom 2"));
}

TEST_F(Recordset, UneLigneLibreEcriteAjouteUnEnregistrementASaPlace)
{
    ajoute(2);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    grille.Deplacement(deplacement::Derniere);
    grille.Deplacement(deplacement::Bas);
    EXPECT_EQ(grille.CurLig(), 3);
    EXPECT_EQ(grille.CurMaxLigne(), 3);
    ASSERT_EQ(grille.Signets().size(), 3);
    EXPECT_TRUE(grille.Signets()[2].isEmpty());
    grille.Donnee(QStringLiteral("CPT"), QStringLiteral("512"));
    // Writes the line without leaving it. The bookmark filled in afterwards shows that the line
    // now stands for a real record.
    EXPECT_TRUE(grille.EcritLigne());
    EXPECT_FALSE(grille.Signets()[2].isEmpty());
    // Fields shown in the grid but not typed are written as 0 or as an empty text.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Solde FROM Comptes WHERE Compte = '512'")), QStringLiteral("0"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM Comptes WHERE Compte = '512'")), QString());
    // Three records: the two from ajoute and the one the grid wrote, none of which was given a
    // date.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Count(*) FROM Comptes WHERE Ouvert Is Null")), QStringLiteral("3"));
}

TEST_F(Recordset, UneLigneInsereeEcriteGardeSaPlace)
{
    ajoute(3);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    grille.GotFocus();
    grille.CurLig(2);
    grille.Insere();
    EXPECT_EQ(grille.CurMaxLigne(), 4);
    ASSERT_EQ(grille.Signets().size(), 4);
    EXPECT_TRUE(grille.Signets()[1].isEmpty());
    EXPECT_EQ(vb::CStr(grille.DonneeL(3, QStringLiteral("NOM"))), QStringLiteral("Nom 2"));
    grille.CurLig(2);
    grille.Donnee(QStringLiteral("CPT"), QStringLiteral("512"));
    grille.Donnee(QStringLiteral("NOM"), QStringLiteral("Banque"));
    EXPECT_TRUE(grille.Deplacement(deplacement::Bas));
    EXPECT_FALSE(grille.Signets()[1].isEmpty());
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM Comptes WHERE Compte = '512'")), QStringLiteral("Banque"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(2, QStringLiteral("NOM"))), QStringLiteral("Banque"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(4, QStringLiteral("NOM"))), QStringLiteral("Nom 3"));
}

TEST_F(Recordset, UnEnregistrementSupprimeParUnAutrePosteSeMontreCommeTel)
{
    ajoute(3);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    // A second connection to the same file plays the part of the other workstation.
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("DELETE FROM Comptes WHERE Numero = 2"));
    autre.Close();
    // Makes the engine drop what it has cached, so that the grid's connection sees the deletion.
    dao::DBEngine().Idle(dao::dbRefreshCache);
    grille.GotFocus();
    grille.Deplacement(deplacement::Bas);
    EXPECT_TRUE(grille.EnregistrementPerdu());
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("<Elément supprimé>"));
    EXPECT_FALSE(grille.Saisie());
    grille.Deplacement(deplacement::Bas);
    EXPECT_FALSE(grille.EnregistrementPerdu());
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("Nom 3"));
}

TEST_F(Recordset, UneEcritureQuiEchoueGardeLaLigneCouranteEtModifiee)
{
    ajoute(2);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    dao::Recordset verrou = autre.OpenRecordset(QStringLiteral("SELECT * FROM Comptes WHERE Numero = 1"));
    // With this setting the record is locked from Edit until the update is made or cancelled, and
    // not just at the moment of saving.
    verrou.setLockEdits(true);
    verrou.Edit();
    grille.Donnee(QStringLiteral("NOM"), QStringLiteral("Changé"));
    // The write fails on the lock, so the move is refused. The line stays current and modified,
    // and what the user typed is kept for another try.
    EXPECT_FALSE(grille.Deplacement(deplacement::Bas));
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_TRUE(grille.LigneModifiee());
    verrou.CancelUpdate();
    verrou.Close();
    autre.Close();
    // Once the lock is gone, the same move writes the kept change without typing it again.
    EXPECT_TRUE(grille.Deplacement(deplacement::Bas));
    EXPECT_EQ(grille.CurLig(), 2);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM Comptes WHERE Numero = 1")), QStringLiteral("Changé"));
}

TEST_F(Recordset, SupprimerLaSeuleLigneSupprimeSonEnregistrementEtLaisseUneLigneLibre)
{
    ajoute(1);
    prepare();
    // The name of a table is accepted in place of a query.
    grille.JeuEnregistrement(QStringLiteral("Comptes"));
    // The record leaves the table as well as the grid, which ends in the same state as one loaded
    // from an empty table: one free line with an empty bookmark.
    grille.Supprime();
    EXPECT_EQ(valeur(QStringLiteral("SELECT Count(*) FROM Comptes")), QStringLiteral("0"));
    EXPECT_EQ(grille.CurMaxLigne(), 1);
    EXPECT_FALSE(grille.DonneesPresentes());
    ASSERT_EQ(grille.Signets().size(), 1);
    EXPECT_TRUE(grille.Signets()[0].isEmpty());
}

TEST_F(Recordset, EffacerDesLignesRetireLeursSignets)
{
    ajoute(10);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    grille.EffaceDonnee(3, 5);
    EXPECT_EQ(grille.CurMaxLigne(), 7);
    EXPECT_EQ(grille.Signets().size(), 7);
    EXPECT_EQ(vb::CStr(grille.DonneeL(3, QStringLiteral("NOM"))), QStringLiteral("Nom 6"));
}

TEST_F(Recordset, UneLigneInexistanteNePeutEtreAffectee)
{
    ajoute(2);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("Comptes"));
    grille.DonneeL(5, QStringLiteral("NOM"), QStringLiteral("x"));
    grille.DonneeL(5, 2, QStringLiteral("x"));
    EXPECT_EQ(textesBoites(), QStringList({ "Affectation non autorisée : Ligne inexistante",
                                  "Affectation non autorisée : Ligne inexistante" }));
    EXPECT_EQ(script->boites()[0].icone, core::IconeMessage::Avertissement);
    EXPECT_EQ(script->boites()[1].icone, core::IconeMessage::Information);
}

TEST_F(Recordset, LireUneAutreLigneLaRendCouranteSaufRefusDeLHote)
{
    ajoute(3);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    hote.efface();
    hote.reponsesLigne.enqueue(false);
    EXPECT_TRUE(grille.DonneeL(3, QStringLiteral("NOM")).isEmpty());
    EXPECT_EQ(grille.CurLig(), 1);
    EXPECT_EQ(vb::CStr(grille.DonneeL(3, QStringLiteral("NOM"))), QStringLiteral("Nom 3"));
    EXPECT_EQ(grille.CurLig(), 3);
}

TEST_F(Recordset, AuDelaDe32767EnregistrementsLesSignetsSuiventLesLignes)
{
    // Three records more than 32767, the largest value of a signed 16-bit integer.
    ajoute(32770);
    prepare();
    grille.MajEcran(0);
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    // The limit is met while the grid loads, before anything else is asked of it.
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_TRUE(script->boites()[0].texte.startsWith(QStringLiteral("Le nombre maximum de ligne affichable est atteint.")));
    EXPECT_EQ(script->boites()[0].titre, QStringLiteral("Avertissement"));
    EXPECT_EQ(grille.CurMaxLigne(), 32767);
    EXPECT_EQ(grille.Signets().size(), 32767);
    EXPECT_FALSE(grille.LectureEnCours());
    grille.Deplacement(deplacement::Derniere);
    // Asking for the last line must not show the message a second time.
    EXPECT_EQ(script->boites().size(), 1);
    grille.CurLig(32767);
    // Account and line number are equal by construction, so this shows that the last bookmark has
    // not slipped from its line.
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("CPT"))), QStringLiteral("32767"));
}

// A long recordset is read whole when it is loaded: the count of lines is right at once, and a
// line far down is reached without a later reading.
TEST_F(Recordset, UnLongJeuEstLuEntierAuChargement)
{
    ajoute(5000);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    EXPECT_FALSE(grille.LectureEnCours());
    EXPECT_EQ(grille.CurMaxLigne(), 5000);
    EXPECT_EQ(grille.Signets().size(), 5000);
    EXPECT_EQ(ecran.texteA(grille.zoneTexte(2, 3)), QStringLiteral("Nom 3"));

    grille.GotFocus();
    // Without a direction, the second argument is the line to reach.
    EXPECT_TRUE(grille.Deplacement(std::nullopt, 4000));
    EXPECT_EQ(grille.CurLig(), 4000);
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("Nom 4000"));
    grille.Deplacement(deplacement::Derniere);
    EXPECT_EQ(grille.CurMaxLigne(), 5000);
    EXPECT_EQ(vb::CStr(grille.Donnee(QStringLiteral("NOM"))), QStringLiteral("Nom 5000"));
    EXPECT_TRUE(script->boites().isEmpty());
}

// Lines added and deleted keep the count right: a record the grid wrote is not shown twice, a
// deleted one does not come back.
TEST_F(Recordset, UnAjoutEtUneSuppressionGardentLeCompte)
{
    ajoute(3000);
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    // The line deleted below, far enough down to have lines shifted on both sides of it.
    const int lues = 300;
    grille.GotFocus();
    grille.CurLig(lues);
    grille.Supprime();
    EXPECT_EQ(valeur(QStringLiteral("SELECT Count(*) FROM Comptes")), QStringLiteral("2999"));
    grille.CurLig(2);
    grille.Insere();
    grille.Donnee(QStringLiteral("CPT"), QStringLiteral("512"));
    EXPECT_TRUE(grille.Deplacement(deplacement::Bas));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Count(*) FROM Comptes")), QStringLiteral("3000"));
    grille.Deplacement(deplacement::Derniere);
    EXPECT_EQ(grille.CurMaxLigne(), 3000);
    EXPECT_EQ(vb::CStr(grille.DonneeL(2, QStringLiteral("CPT"))), QStringLiteral("512"));
    EXPECT_EQ(vb::CStr(grille.DonneeL(lues, QStringLiteral("CPT"))), QString::number(lues - 1));
    EXPECT_EQ(vb::CStr(grille.DonneeL(lues + 1, QStringLiteral("CPT"))), QString::number(lues + 1));
    EXPECT_EQ(vb::CStr(grille.DonneeL(3000, QStringLiteral("CPT"))), QStringLiteral("3000"));
}

// Under the rollback journal (a data folder on the network) an unfinished read would hold the file:
// the grid has read its recordset whole at loading, so another workstation saves while the first
// page is shown, and the grid still goes to its last line.
TEST_F(Recordset, UneGrilleAfficheeNeRetientPasLesEcrituresDUnAutrePoste)
{
    afficheDescendue();
    // A fatal assertion ends only the function it is in, so the test has to look for one itself
    // after calling a helper.
    if (HasFatalFailure()) return;

    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    // With this option a failed write raises an error instead of passing unnoticed.
    autre.Execute(QStringLiteral("INSERT INTO Comptes (Compte, Nom) VALUES ('A1', 'Autre poste')"), dao::dbFailOnError);
    EXPECT_EQ(autre.RecordsAffected(), 1);
    autre.Close();

    verifieDerniereLigne();
}

// The other workstation is another process, waiting on the file as the engine does by default.
TEST_F(Recordset, UneGrilleAfficheeLaisseUnAutreProcessusEnregistrer)
{
    afficheDescendue();
    if (HasFatalFailure()) return;

    vztest::ProcessusAide autre(QStringLiteral(VZ_DAO_AIDE),
        { QStringLiteral("enregistre"), chemin(),
            QStringLiteral("INSERT INTO Comptes (Compte, Nom) VALUES ('A1', 'Autre poste')") });
    // Waits for the helper's answer, then for its end with code 0; its error output is joined to
    // the message if that fails.
    ASSERT_TRUE(autre.attend(QStringLiteral("1")));
    EXPECT_EQ(autre.attendFin(), 0) << autre.erreurs().toStdString();

    verifieDerniereLigne();
}

// Past the most lines a grid shows, the rows beyond are left unread: the file is free as well.
TEST_F(Recordset, AuDelaDuMaximumDeLignesLaSuiteNeRetientPasLeFichier)
{
    // Ten records too many, so the loading stops before the end of the query. If it stayed open
    // there, the deletion below would meet a locked file.
    ajoute(LignesMax + 10);
    base.Close();
    dao::DBEngine().journalWal = false;
    base = dao::DBEngine().OpenDatabase(chemin());
    prepare();
    grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Numero"));
    EXPECT_FALSE(grille.LectureEnCours());
    EXPECT_EQ(grille.CurMaxLigne(), LignesMax);

    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("DELETE FROM Comptes WHERE Numero = 1"), dao::dbFailOnError);
    EXPECT_EQ(autre.RecordsAffected(), 1);
    autre.Close();
}

} // namespace
} // namespace grid
