// The access layer: lock retries and waits, conflicts, transactions, reading with the Null rule,
// table and field helpers.

#include "test_modbase.h"
#include "platform/win/chemins.h"

#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "tests/support/horloge.h"
#include "tests/support/noms.h"

using namespace core;

namespace {

// The trailing blank is part of the text: the tests compare the whole string, so it must match
// what the layer shows to the last character.
const QString kAttente = QStringLiteral("Transaction en cours, veuillez patienter ... ");

// Another connection of this program holds a pessimistic lock on a row of Comptes.
struct Verrou
{
    Verrou(const QString& chemin, int numero)
    {
        db = dao::DBEngine().OpenDatabase(chemin);
        rs = db.OpenRecordset(QStringLiteral("Comptes"), dao::dbOpenTable);
        // Seek works on the current index of a table recordset, so the index has to be chosen
        // first.
        rs.setIndex(QStringLiteral("Primaire"));
        rs.Seek(QStringLiteral("="), numero);
        // Must come before Edit: with LockEdits on, the engine takes the lock at Edit and keeps it
        // until the edit ends. With it off, the lock would come only at Update and the tests would
        // find the row free.
        rs.setLockEdits(true);
        rs.Edit();
    }
    // Giving up the edit drops its lock and leaves the row unchanged, so whatever a test then
    // reads in that row comes from the code under test.
    void libere()
    {
        if (!rs.isNothing()) rs.CancelUpdate();
    }
    dao::Database db;
    dao::Recordset rs;
};

} // namespace

// ---------------------------------------------------------------- the lock-retry loop

TEST_F(BaseTest, UnVerrouQuiSeLibereEstReessayeJusquAuSucces)
{
    Verrou v(chemin(), 1);
    horloge.pas = 1;
    // The hook gets the number of the clock reading, which makes the release happen inside the
    // wait itself. No second thread is needed: the lock goes at the fourth reading and the next
    // try succeeds.
    horloge.avantLecture = [&](int n) {
        if (n == 4) v.libere();
    };
    installeHorlogeAttente(&horloge);
    dao::Recordset rs = enEdition(1, QStringLiteral("Fournisseurs France"));
    EXPECT_EQ(MajEnregistrement(rs), StatutOk);
    EXPECT_EQ(nomDe(1), QStringLiteral("Fournisseurs France"));
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_TRUE(statut.textes.contains(kAttente));
    // The waiting text was shown, as the list of past texts proves, and has to be gone again once
    // the write is through.
    EXPECT_EQ(statut.texte(), QString());
}

TEST_F(BaseTest, UneSuppressionAttendAussiLaFinDuVerrou)
{
    Verrou v(chemin(), 2);
    horloge.pas = 1;
    horloge.avantLecture = [&](int n) {
        if (n == 3)
            v.libere();
    };
    installeHorlogeAttente(&horloge);
    dao::Recordset rs = sur(db(), 2);
    EXPECT_EQ(SupprimeEnregistrement(rs), StatutOk);
    // Three readings at least show that the deletion really met the lock and waited, rather than
    // passing straight through.
    EXPECT_GE(horloge.lectures, 3);
    EXPECT_EQ(vb::CLng(ValeurRequete(QStringLiteral("SELECT Count(*) FROM Comptes"))), 1);
    EXPECT_TRUE(script->boites().isEmpty());
}

// The wait gives up silently after 120 seconds, and says so to the caller: nothing was written.
TEST_F(BaseTest, UnVerrouTenuPlusDe120SecondesAbandonneSansMessageNiEcriture)
{
    Verrou v(chemin(), 1);
    // Ten seconds pass per reading, so the 120-second limit is reached after about a dozen of
    // them. The upper bound of 150 leaves room for a few more readings, not for a second wait.
    horloge.pas = 10;
    installeHorlogeAttente(&horloge);
    dao::Recordset rs = enEdition(1, QStringLiteral("Jamais"));
    EXPECT_EQ(MajEnregistrement(rs), StatutAbandon);
    EXPECT_GE(horloge.t - 1000, 120);
    EXPECT_LT(horloge.t - 1000, 150);
    // The lock is still held at this point, so a second attempt has to fail as well.
    EXPECT_NE(MajEnregistrement(rs), StatutOk) << "a given-up wait is a failure for every caller";
    EXPECT_TRUE(script->boites().isEmpty());
    v.libere();
    EXPECT_EQ(nomDe(1), QStringLiteral("Fournisseurs"));
}

// With a delay of its own, a wait that runs out asks the user instead of giving up in silence. The
// first answer starts a whole new period, the second one leads to the advice box and to
// StatutAbandon. That makes three boxes, in the order the answers were queued.
TEST_F(BaseTest, UnDelaiDonneDemandeAttendreQuiRepartPourUnDelaiEntier)
{
    Verrou v(chemin(), 1);
    horloge.pas = 5;
    installeHorlogeAttente(&horloge);
    script->reponds(1); // Attendre
    script->reponds(2); // Interrompre
    script->reponds(1); // Ok of the advice
    dao::Recordset rs = enEdition(1, QStringLiteral("Jamais"));
    EXPECT_EQ(MajEnregistrement(rs, false, 30), StatutAbandon);
    ASSERT_EQ(script->boites().size(), 3);
    const core::BoiteMessage& question = script->boites().at(0);
    EXPECT_EQ(question.titre, QStringLiteral("Réseau"));
    EXPECT_EQ(question.boutons, QStringList({ QStringLiteral("&Attendre"), QStringLiteral("&Interrompre") }));
    EXPECT_TRUE(question.texte.startsWith(
        QStringLiteral("Temps de réponse anormalement élevé : le logiciel attend")));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("par un autre poste.")));
    EXPECT_TRUE(question.texte.contains(QStringLiteral("vous perdrez les données non enregistrées.")));
    const core::BoiteMessage& conseil = script->boites().at(2);
    EXPECT_EQ(conseil.titre, QStringLiteral("Interrompre"));
    EXPECT_TRUE(conseil.texte.startsWith(QStringLiteral("Le traitement va être interrompu.")));
    EXPECT_TRUE(conseil.texte.contains(QStringLiteral("TacheRes.Dat")));
    // The data folder named by its Linux path.
    EXPECT_TRUE(conseil.texte.endsWith(win::cheminPourUtilisateur(QStringLiteral("C:\\VUREZO\\DONNEES\\"))))
        << conseil.texte.toStdString();
    // Each question after a full 30-second period: the second one 30 s after "Attendre".
    EXPECT_GE(horloge.lectures, 2 * (30 / 5));
}

struct CasDetenteur
{
    const char* description;
    const char* detenteur;
    friend void PrintTo(const CasDetenteur& c, std::ostream* os) { *os << c.detenteur; }
};

// BaseTest is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class Detenteur : public BaseTest, public ::testing::WithParamInterface<CasDetenteur>
{
};

TEST_P(Detenteur, LaQuestionNommeLePosteQuiTientLeVerrou)
{
    horloge.pas = 0;
    installeHorlogeAttente(&horloge);
    script->reponds(2);
    script->reponds(1);
    // The clock stands still here, so the start is set 31 seconds back: the 30-second delay is
    // over at the first call and the question comes at once.
    double debut = InstantAttente() - 31;
    // The two queued answers are Interrompre and the Ok of the advice, hence a wait that ends in
    // false.
    EXPECT_FALSE(AttenteVerrou(debut, QString::fromUtf8(GetParam().description), 30));
    ASSERT_FALSE(script->boites().isEmpty());
    EXPECT_TRUE(script->boites().first().texte.contains(
        QStringLiteral("la fin des traitements effectués ") + QString::fromUtf8(GetParam().detenteur)))
        << script->boites().first().texte.toStdString();
}

// The name of the workstation is taken from the text of the engine's error and trimmed: ' PC2 '
// becomes PC2, and the user name is ignored. When the text names no computer, or an empty one, the
// question speaks of another workstation; with no text at all, of one or several.
INSTANTIATE_TEST_SUITE_P(Descriptions, Detenteur,
    ::testing::Values(CasDetenteur { "", "par un ou plusieurs autres postes." },
        CasDetenteur { "Mise à jour impossible ; actuellement verrouillé par l'utilisateur 'Admin' sur "
                       "l'ordinateur ' PC2 '.",
            "par le poste PC2." },
        CasDetenteur { "Mise à jour impossible ; actuellement verrouillé.", "par un autre poste." },
        CasDetenteur { "verrouillé sur l'ordinateur ''.", "par un autre poste." }),
    vztest::NomLisible());

// ---------------------------------------------------------------- opening

TEST_F(BaseTest, LOuvertureAttendLaFinDUneOuvertureExclusiveDUnAutrePoste)
{
    // The fixture's own connection must go first, or the exclusive opening on the next line would
    // be refused.
    core::base().DbDossier.Close();
    dao::Database exclusive = dao::DBEngine().OpenDatabase(chemin(), true);
    horloge.pas = 1;
    horloge.avantLecture = [&](int n) {
        if (n == 3) exclusive.Close();
    };
    installeHorlogeAttente(&horloge);
    dao::Database db = OuvreBase(chemin());
    EXPECT_FALSE(db.isNothing());
    EXPECT_TRUE(statut.textes.contains(kAttente));
    EXPECT_TRUE(script->boites().isEmpty());
}

TEST_F(BaseTest, LOuvertureAbandonneApresLeDelaiEtNAttendPasUnFichierAbsent)
{
    core::base().DbDossier.Close();
    dao::Database exclusive = dao::DBEngine().OpenDatabase(chemin(), true);
    // Thirty seconds a reading bring the limit within a few readings. The other opening stays
    // exclusive throughout, so the engine's error has to reach the caller once the wait is over.
    horloge.pas = 30;
    installeHorlogeAttente(&horloge);
    EXPECT_JET(3051, OuvreBase(chemin()));
    EXPECT_TRUE(script->boites().isEmpty());
    // Reset so that the bound below counts the readings of the second opening alone.
    horloge.lectures = 0;
    // Waiting cannot make a missing file appear, so this error must come out at once. One reading
    // of the clock is tolerated, which is too few for a wait.
    EXPECT_JET(3024, OuvreBase(chemin() + QStringLiteral(".absent")));
    EXPECT_LE(horloge.lectures, 1);
}

TEST_F(BaseTest, AttenteVerrouReessaieSansPauseAvantLeDelai)
{
    horloge.pas = 0;
    installeHorlogeAttente(&horloge);
    // The limit is inclusive: 119 seconds elapsed still means another try, 120 means giving up.
    double debut = InstantAttente() - 119;
    EXPECT_TRUE(AttenteVerrou(debut));
    debut = InstantAttente() - 120;
    EXPECT_FALSE(AttenteVerrou(debut));
    // A delay of 120 given by the caller stays as silent as the default, unlike the 30 seconds
    // that bring up a question.
    EXPECT_FALSE(AttenteVerrou(debut, QString(), 120));
    EXPECT_TRUE(script->boites().isEmpty());
    // AttenteVerrou leaves its text on display; putting the former one back is left to the
    // operation that waits.
    EXPECT_EQ(statut.texte(), kAttente);
}

// The real clock measures elapsed time, not the time of day: a wait begun just before midnight
// still gives up 120 seconds later.
TEST_F(BaseTest, LeTempsEcouleNeDependPasDeLHeureDuJour)
{
    // 86399 / 86400 of a day is 23:59:59, so the step of 2 below crosses midnight. A count of
    // seconds since midnight would drop back to almost nothing, the elapsed time would turn
    // negative, and the wait would go on.
    vb::Horloge::fixe(vb::DateVB(46000.0 + 86399.0 / 86400.0));
    double debut = InstantAttente() - 121;
    vb::Horloge::avance(2);
    EXPECT_FALSE(AttenteVerrou(debut));
    vb::Horloge::libere();
}

// ---------------------------------------------------------------- closing

// The engine is left a second to free what this workstation held; a test pays it on its clock.
TEST_F(BaseTest, FermerUneBaseLaisseUneSecondeAuMoteurSurLHorlogeDesAttentes)
{
    dao::Database db = dao::DBEngine().OpenDatabase(chemin());
    // Measured on the shared test clock, which the pause moves forward. The narrow range from 1.0
    // to 1.1 also rules out a pause taken twice.
    const double debut = vztest::horloge().secondes();
    FermeBase(db);
    EXPECT_TRUE(db.isNothing());
    EXPECT_GE(vztest::horloge().secondes() - debut, 1.0);
    EXPECT_LT(vztest::horloge().secondes() - debut, 1.1);
}

// ---------------------------------------------------------------- conflicts

TEST_F(BaseTest, UneCleEnDoubleEstMiseAJourParUneAutreTache)
{
    dao::Recordset rs = sur(db(), 2);
    rs.Edit();
    // 401 already belongs to the other row and the index on Compte takes no duplicates. The
    // engine's refusal is shown as a conflict with another task, not as a raw engine error.
    rs(QStringLiteral("Compte")) = QStringLiteral("401");
    EXPECT_EQ(MajEnregistrement(rs), StatutErreur);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites().first().titre, QStringLiteral("Mise à jour"));
    EXPECT_EQ(script->boites().first().texte,
        QStringLiteral(" Les données ont été mises à jour par une autre tâche."));
    EXPECT_EQ(script->boites().first().icone, core::IconeMessage::Avertissement);
    EXPECT_EQ(script->boites().first().boutons, QStringList({ QStringLiteral("&Ok") }));
}

TEST_F(BaseTest, UnEnregistrementEffaceParUneAutreTacheEstSignale)
{
    dao::Recordset rs = sur(db(), 2);
    rs.Edit();
    rs(QStringLiteral("Nom")) = QStringLiteral("Clients France");
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    // The row goes between Edit and the update. This works because Edit has not locked it here;
    // under a lock the other connection could not delete it.
    autre.Execute(QStringLiteral("DELETE FROM Comptes WHERE Numero = 2"));
    EXPECT_EQ(MajEnregistrement(rs), StatutErreur);
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites().first().titre, QStringLiteral("Mise à jour"));
    EXPECT_TRUE(script->boites().first().texte.startsWith(QStringLiteral("Les données à mettre à jour")));
    EXPECT_TRUE(
        script->boites().first().texte.endsWith(QStringLiteral(" ont été effacées par une autre tâche.")));
}

// The silent flag changes what is shown, not what is returned: the caller still gets StatutErreur
// and has to act on it.
TEST_F(BaseTest, EnSilenceLesConflitsNeMontrentRienEtRendentUn)
{
    dao::Recordset rs = sur(db(), 2);
    rs.Edit();
    rs(QStringLiteral("Compte")) = QStringLiteral("401");
    EXPECT_EQ(MajEnregistrement(rs, true), StatutErreur);
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Comptes SET Compte = '401'"), true), StatutErreur);
    EXPECT_TRUE(script->boites().isEmpty());
    // Given false, the flag is not silent.
    EXPECT_EQ(
        ExecuteSQLTransaction(QStringLiteral("UPDATE Comptes SET Compte = '401'"), false), StatutErreur);
    // One box in all, so the two silent failures before it added none.
    EXPECT_EQ(script->boites().size(), 1);
}

TEST_F(BaseTest, UneAutreErreurVaAuGestionnaireAvecLeContexteDeLOperation)
{
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Inconnue SET X = 1")), StatutErreur);
    // How many boxes the general handler shows is not fixed here, only that there is at least one.
    // The count is kept so that the silent call can be checked to add nothing to it.
    const auto montrees = script->boites().size();
    EXPECT_GE(montrees, 1);
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Inconnue SET X = 1"), true), StatutErreur);
    EXPECT_EQ(script->boites().size(), montrees);
}

TEST_F(BaseTest, SupprimerUnEnregistrementDejaEffaceReussitSansMessage)
{
    // Positioned before the other connection deletes the row, so the recordset still stands on a
    // record that no longer exists.
    dao::Recordset rs = sur(db(), 2);
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("DELETE FROM Comptes WHERE Numero = 2"));
    // The row is gone, which is what the caller wanted, so this counts as success. An update of
    // the same vanished row is a conflict.
    EXPECT_EQ(SupprimeEnregistrement(rs), StatutOk);
    EXPECT_TRUE(script->boites().isEmpty());
}

// ---------------------------------------------------------------- transactions

TEST_F(BaseTest, AjouterPuisValiderOuvreEtFermeLaTransaction)
{
    dao::Recordset rs = OuvreRecordsetTable(db(), QStringLiteral("Comptes"));
    // Adding opens a transaction that stays open while the fields are filled in;
    // ValideEnregistrement writes the row and commits. Code that adds without validating would
    // leave the depth at 1.
    AjouteEnregistrement(rs);
    EXPECT_EQ(profondeur(), 1);
    rs(QStringLiteral("Numero")) = 3;
    rs(QStringLiteral("Compte")) = QStringLiteral("512");
    EXPECT_EQ(ValideEnregistrement(rs), StatutOk);
    EXPECT_EQ(profondeur(), 0);
    EXPECT_EQ(vb::CLng(ValeurRequete(QStringLiteral("SELECT Count(*) FROM Comptes"))), 3);
}

TEST_F(BaseTest, SansTransactionAjouterPuisValiderNOuvreAucuneTransaction)
{
    // Validating has to notice that adding opened nothing: a commit without a matching begin would
    // be an error, or would end a transaction belonging to someone else.
    base().SansTransaction = true;
    dao::Recordset rs = OuvreRecordsetTable(db(), QStringLiteral("Comptes"));
    AjouteEnregistrement(rs);
    EXPECT_EQ(profondeur(), 0);
    rs(QStringLiteral("Numero")) = 3;
    rs(QStringLiteral("Compte")) = QStringLiteral("512");
    EXPECT_EQ(ValideEnregistrement(rs), StatutOk);
    EXPECT_EQ(profondeur(), 0);
    // Nom was not filled in, so it is read back as an empty string; the count on the next line
    // proves that the row exists.
    EXPECT_EQ(nomDe(3), QString());
    EXPECT_EQ(vb::CLng(ValeurRequete(QStringLiteral("SELECT Count(*) FROM Comptes"))), 3);
}

// A successful edit does two things that outlive the call: it opens a transaction and switches the
// recordset to pessimistic locking. ValideEnregistrement undoes both, so each successful edit
// needs its matching validation.
TEST_F(BaseTest, UneEditionReussieGardeSaTransactionJusquAValider)
{
    dao::Recordset rs = sur(db(), 1);
    EXPECT_EQ(EditeEnregistrement(rs), StatutOk);
    EXPECT_EQ(profondeur(), 1);
    EXPECT_TRUE(rs.LockEdits());
    rs(QStringLiteral("Nom")) = QStringLiteral("Fournisseurs divers");
    EXPECT_EQ(ValideEnregistrement(rs), StatutOk);
    EXPECT_EQ(profondeur(), 0);
    EXPECT_FALSE(rs.LockEdits());
    EXPECT_EQ(nomDe(1), QStringLiteral("Fournisseurs divers"));
}

TEST_F(BaseTest, UneEditionEchoueeNeLaissePasDeTransactionOuverte)
{
    dao::Recordset rs = sur(db(), 2);
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    autre.Execute(QStringLiteral("DELETE FROM Comptes WHERE Numero = 2"));
    // The row is already gone, so the edit cannot start. The function then has to undo its own
    // preparation, both the transaction and the lock mode, since the caller has no reason to
    // validate after a failure.
    EXPECT_EQ(EditeEnregistrement(rs), StatutErreur);
    EXPECT_EQ(profondeur(), 0);
    EXPECT_FALSE(rs.LockEdits());
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites().first().titre, QStringLiteral("Mise à jour"));
}

TEST_F(BaseTest, ValiderNeFinitQueLaTransactionOuverteParLAjoutOuLEdition)
{
    // The caller's own bracket, then a row edited without the layer and one added through it.
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    // Depth 1 from here on belongs to the caller.
    ws.BeginTrans();
    dao::Recordset rs = enEdition(1, QStringLiteral("Fournisseurs divers"));
    // The edit did not go through the layer, so this call writes the row and leaves the depth
    // alone. Were it to commit, the caller's transaction would end here and the Rollback further
    // down could no longer undo the change.
    EXPECT_EQ(ValideEnregistrement(rs), StatutOk);
    EXPECT_EQ(profondeur(), 1);
    AjouteEnregistrement(rs);
    // The transaction of the addition is nested in the caller's: 2 while the row is being filled
    // in, back to 1 once it is validated.
    EXPECT_EQ(profondeur(), 2);
    rs(QStringLiteral("Numero")) = 3;
    rs(QStringLiteral("Compte")) = QStringLiteral("512");
    EXPECT_EQ(ValideEnregistrement(rs), StatutOk);
    EXPECT_EQ(profondeur(), 1);
    // Both writes were inside the caller's bracket and go with it.
    ws.Rollback();
    EXPECT_EQ(nomDe(1), QStringLiteral("Fournisseurs"));
    EXPECT_EQ(vb::CLng(ValeurRequete(QStringLiteral("SELECT Count(*) FROM Comptes"))), 2);
}

TEST_F(BaseTest, UneInstructionEchoueeNeLaissePasDeTransactionOuverte)
{
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Comptes SET Compte = '401'"), true), StatutErreur);
    // A depth of 1 would mean that the failed statement left its transaction behind, and later
    // writes would then hang on a commit that does not come.
    EXPECT_EQ(profondeur(), 0);
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Comptes SET Solde = Solde * 2")), StatutOk);
    EXPECT_EQ(profondeur(), 0);
    // The two rows hold 10 and 20, so doubling them gives 60. The sum also shows that the failed
    // statement before it left nothing behind that blocks this one.
    EXPECT_EQ(vb::CDbl(ValeurRequete(QStringLiteral("SELECT Sum(Solde) FROM Comptes"))), 60.0);
}

TEST_F(BaseTest, LeStatutNoteEstRemisApresUneInstruction)
{
    // The statement may show texts of its own while it runs; whatever was displayed before has to
    // come back afterwards.
    statut.montre(QStringLiteral("Saisie en cours"));
    EXPECT_EQ(ExecuteSQLTransaction(QStringLiteral("UPDATE Comptes SET Solde = 0")), StatutOk);
    EXPECT_EQ(statut.texte(), QStringLiteral("Saisie en cours"));
}

// The counter before the call, and whether that call is expected to commit.
struct CasPaquet
{
    long avant;
    bool valide;
    friend void PrintTo(const CasPaquet& c, std::ostream* os) { *os << c.avant; }
};

class Paquets : public BaseTest, public ::testing::WithParamInterface<CasPaquet>
{
};

TEST_P(Paquets, LeMoteurValideToutesLes200Ecritures)
{
    dao::Workspace w = dao::DBEngine().Workspaces(0);
    w.BeginTrans();
    db().Execute(QStringLiteral("UPDATE Comptes SET Nom = 'Lot' WHERE Numero = 1"));
    long compteur = GetParam().avant;
    // The counter is raised first and tested afterwards: 199 becomes 200 and commits, 200 becomes
    // 201 and does not. A start at 0 does not commit either, since it is tested as 1.
    ValideParPaquetMoteur(compteur);
    EXPECT_EQ(compteur, GetParam().avant + 1);
    // A transaction is open in both cases, because a commit is followed at once by a new begin.
    // The caller can go on writing without knowing which case it was.
    EXPECT_EQ(profondeur(), 1);
    // Tells the cases apart: the rollback undoes the update unless the call has committed it, so
    // the name Lot remains only after a commit.
    w.Rollback();
    EXPECT_EQ(nomDe(1), GetParam().valide ? QStringLiteral("Lot") : QStringLiteral("Fournisseurs"));
}

INSTANTIATE_TEST_SUITE_P(Compteurs, Paquets,
    ::testing::Values(
        CasPaquet { 199, true }, CasPaquet { 200, false }, CasPaquet { 399, true }, CasPaquet { 0, false }),
    vztest::NomLisible());

TEST_F(BaseTest, LePaquetDuPosteValideEtRecommenceLaTransactionDuPoste)
{
    // Records the calls in the order they arrive, so that the test can require the commit to come
    // before the new begin.
    struct Poste : TransactionsPoste
    {
        void valide() override { journal << QStringLiteral("valide"); }
        void debute() override { journal << QStringLiteral("debute"); }
        QStringList journal;
    } poste;
    installeTransactionsPoste(&poste);
    // The first call brings the counter to 199 and does nothing; the second reaches 200 and
    // triggers the pair.
    long compteur = 198;
    ValideParPaquet(compteur);
    EXPECT_TRUE(poste.journal.isEmpty());
    ValideParPaquet(compteur);
    EXPECT_EQ(poste.journal, QStringList({ QStringLiteral("valide"), QStringLiteral("debute") }));
}

// ---------------------------------------------------------------- reading

struct CasNull
{
    int type;
    // An empty Variant is a value expected in its own right: it is what a Null date becomes.
    vb::Variant attendu;
    friend void PrintTo(const CasNull& c, std::ostream* os) { *os << "type " << c.type; }
};

class RegleDuNull : public BaseTest, public ::testing::WithParamInterface<CasNull>
{
};

TEST_P(RegleDuNull, UnNullDevientLaValeurDuType)
{
    dao::TableDef td = db().CreateTableDef(QStringLiteral("Valeurs"));
    td.fields().Append(td.CreateField(QStringLiteral("Id"), dao::dbLong));
    td.fields().Append(td.CreateField(QStringLiteral("V"), GetParam().type));
    db().tableDefs().Append(td);
    // V is left out of the insertion, which is what makes it Null.
    db().Execute(QStringLiteral("INSERT INTO Valeurs (Id) VALUES (1)"));
    dao::Recordset rs = OuvreRecordsetTable(db(), QStringLiteral("Valeurs"));
    const vb::Variant v = ValeurChamp(rs, QStringLiteral("V"));
    EXPECT_EQ(v.kind(), GetParam().attendu.kind());
    // For an empty expectation the kind compared above says it all, so the comparison of values is
    // skipped.
    EXPECT_TRUE(GetParam().attendu.isEmpty() || v == GetParam().attendu);
    // Fields are counted from 0, so 1 is V. Reading by position must follow the same rule as
    // reading by name.
    EXPECT_EQ(ValeurNonNulle(rs, 1).kind(), GetParam().attendu.kind());
}

// Numeric types, Boolean included, give the same integer 0 whatever their own width, so a caller
// must not expect a Null Currency to come back as a Currency. Text, memo and binary give an empty
// string. Dates give Empty, as 0 would be a real date.
INSTANTIATE_TEST_SUITE_P(Types, RegleDuNull,
    ::testing::Values(CasNull { dao::dbBoolean, vb::Variant(0) }, CasNull { dao::dbByte, vb::Variant(0) },
        CasNull { dao::dbInteger, vb::Variant(0) }, CasNull { dao::dbLong, vb::Variant(0) },
        CasNull { dao::dbCurrency, vb::Variant(0) }, CasNull { dao::dbSingle, vb::Variant(0) },
        CasNull { dao::dbDouble, vb::Variant(0) }, CasNull { dao::dbDate, vb::Variant() },
        CasNull { dao::dbText, vb::Variant(QString()) }, CasNull { dao::dbMemo, vb::Variant(QString()) },
        CasNull { dao::dbLongBinary, vb::Variant(QString()) }),
    vztest::NomLisible());

TEST_F(BaseTest, ValeurChampRendUneValeurPresenteTelleQuelleEtPiegeSurDemande)
{
    dao::Recordset rs = sur(db(), 1);
    EXPECT_EQ(vb::CStr(ValeurChamp(rs, QStringLiteral("Nom"))), QStringLiteral("Fournisseurs"));
    EXPECT_EQ(vb::CDbl(ValeurChamp(rs, 3)), 10.0);
    // The third argument traps the error: an unknown field then gives Empty. Without it the
    // engine's error 3265 goes to the caller, as the next line requires.
    EXPECT_TRUE(ValeurChamp(rs, QStringLiteral("Inconnu"), true).isEmpty());
    EXPECT_JET(3265, ValeurChamp(rs, QStringLiteral("Inconnu")));
}

TEST_F(BaseTest, ValeurRequeteRendNullPourUnMaxSansLigne)
{
    // Max without a matching row still returns one row, whose value is Null. ValeurRequete passes
    // that Null on, where ValeurChamp would replace it, so callers have to test for it before
    // converting.
    EXPECT_TRUE(ValeurRequete(QStringLiteral("SELECT Max(Solde) FROM Comptes WHERE Numero > 10")).isNull());
    // Two rows come back in descending order, and the value is that of the first.
    EXPECT_EQ(vb::CStr(ValeurRequete(QStringLiteral("SELECT Compte FROM Comptes ORDER BY Compte DESC"))),
        QStringLiteral("411"));
}

TEST_F(BaseTest, VerifTableVideGardeLaPositionEtSignaleLaTableVide)
{
    dao::Recordset rs = sur(db(), 2);
    EXPECT_FALSE(VerifTableVide(rs, QStringLiteral("Comptes")));
    // The check must not move the recordset: it stood on row 2 before and still does.
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 2);
    EXPECT_TRUE(script->boites().isEmpty());
    db().Execute(QStringLiteral("DELETE FROM Comptes"));
    dao::Recordset vide = OuvreRecordsetTable(db(), QStringLiteral("Comptes"));
    // Without a title the answer comes back with no box; the title given two lines below is what
    // asks for the warning, and it becomes the title of that box.
    EXPECT_TRUE(VerifTableVide(vide));
    EXPECT_TRUE(script->boites().isEmpty());
    EXPECT_TRUE(VerifTableVide(vide, QStringLiteral("Comptes")));
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites().first().titre, QStringLiteral("Comptes"));
    EXPECT_TRUE(script->boites().first().texte.startsWith(QStringLiteral("La table est vide.")));
    // An empty recordset is at its beginning and at its end at once, so both tests hold.
    EXPECT_TRUE(EstVideDebut(vide));
    EXPECT_TRUE(EstVideFin(vide));
}

TEST_F(BaseTest, RafraichirRelitLaLigneChangeeAilleursEtSeTaitApresUneRechercheVaine)
{
    dao::Recordset rs = sur(db(), 1);
    // Read once before the change, to show that the recordset has the old name in hand. The new
    // name below then has to come from the refresh.
    EXPECT_EQ(vb::CStr(ValeurChamp(rs, QStringLiteral("Nom"))), QStringLiteral("Fournisseurs"));
    {
        dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
        autre.Execute(QStringLiteral("UPDATE Comptes SET Nom = 'Fournisseurs France' WHERE Numero = 1"),
            dao::dbFailOnError);
        autre.Close();
    }
    RafraichitEnregistrement(rs);
    EXPECT_EQ(vb::CStr(ValeurChamp(rs, QStringLiteral("Nom"))), QStringLiteral("Fournisseurs France"));
    // A seek that found nothing leaves no current record to read again.
    rs.Seek(QStringLiteral("="), 99);
    ASSERT_TRUE(rs.NoMatch());
    // With no current record the engine would raise an error; the refresh has to swallow it, so
    // callers may refresh after a search without checking its result.
    EXPECT_NO_THROW(RafraichitEnregistrement(rs));
}

TEST_F(BaseTest, ChercheCleTrouveSurLIndexCourant)
{
    dao::Recordset rs
        = OuvreRecordsetTable(db(), QStringLiteral("Comptes"), dao::dbOpenTable, QStringLiteral("Compte"));
    EXPECT_TRUE(ChercheCle(rs, QStringLiteral("="), { vb::Variant(QStringLiteral("411")) }));
    EXPECT_EQ(vb::CLng(rs(QStringLiteral("Numero")).Value()), 2);
    EXPECT_FALSE(ChercheCle(rs, QStringLiteral("="), { vb::Variant(QStringLiteral("999")) }));
    // No account is numbered 402, so >= settles on the next key, 411.
    EXPECT_TRUE(ChercheCle(rs, QStringLiteral(">="), { vb::Variant(QStringLiteral("402")) }));
    // The index has a single field, so two keys are one too many. This is a programming mistake
    // and shows a box, unlike a plain key not found, which just returns false.
    EXPECT_FALSE(ChercheCle(rs, QStringLiteral("="), { vb::Variant(QStringLiteral("411")), vb::Variant(1) }));
    ASSERT_EQ(script->boites().size(), 1);
    EXPECT_EQ(script->boites().first().texte, QStringLiteral("Nombre d'arguments incorrect !"));
}

// The same function takes a table name or a SELECT. A query cannot be opened as a table, so the
// recordset becomes a dynaset, and the functions that need an index do not apply to it.
TEST_F(BaseTest, OuvreRecordsetTableOuvreAussiLesLignesDUneRequete)
{
    dao::Recordset rs
        = OuvreRecordsetTable(db(), QStringLiteral("SELECT Compte FROM Comptes WHERE Solde > 15"));
    EXPECT_EQ(rs.Type(), dao::dbOpenDynaset);
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("411"));
    EXPECT_JET(3078, OuvreRecordsetTable(db(), QStringLiteral("Absente")));
}

TEST_F(BaseTest, BaseDuRecordsetTrouveLaBaseQuiLAOuvert)
{
    dao::Database autre = dao::DBEngine().OpenDatabase(chemin());
    dao::Recordset rs = OuvreRecordsetTable(autre, QStringLiteral("Comptes"));
    EXPECT_TRUE(BaseDuRecordset(rs) == autre);
    rs.Close();
    // A closed recordset has no base left to name, and the answer is Nothing rather than an error.
    EXPECT_TRUE(BaseDuRecordset(rs).isNothing());
}

TEST_F(BaseTest, FermerUnRecordsetLeRendNothingEtUnSecondAppelNeFaitRien)
{
    dao::Recordset rs = OuvreRecordsetTable(db(), QStringLiteral("Comptes"));
    FermeRecordset(rs);
    EXPECT_TRUE(rs.isNothing());
    // The first call has set the variable to Nothing, and closing Nothing is allowed, so clean-up
    // code can close without keeping track.
    FermeRecordset(rs);
    EXPECT_TRUE(rs.isNothing());
}

// ---------------------------------------------------------------- tables, fields, properties

TEST_F(BaseTest, SupprimerUneTableAbsenteReussitAjouterUneTableExistanteLaVide)
{
    EXPECT_EQ(SupprimeTable(db(), QStringLiteral("Absente")), StatutOk);
    dao::TableDef td = db().CreateTableDef(QStringLiteral("Comptes"));
    td.fields().Append(td.CreateField(QStringLiteral("X"), dao::dbLong));
    // The name is taken, so the existing table is emptied instead of being replaced. Solde is
    // still there two lines below: the old fields survive, and so does success with no message.
    // Callers lose the rows without warning.
    EXPECT_EQ(AjouteTable(db(), td), StatutOk);
    EXPECT_EQ(vb::CLng(ValeurRequete(QStringLiteral("SELECT Count(*) FROM Comptes"))), 0);
    EXPECT_TRUE(ChampExiste(db(), QStringLiteral("Comptes"), QStringLiteral("Solde")));
    EXPECT_EQ(SupprimeTable(db(), QStringLiteral("Comptes")), StatutOk);
    EXPECT_FALSE(db().tableDefs().contains(QStringLiteral("Comptes")));
    EXPECT_TRUE(script->boites().isEmpty());
}

TEST_F(BaseTest, CreeTableChampDonneLesValeursParDefautDuType)
{
    // Serial 45000.5 is 15 March 2023 at noon. A date field takes the moment of its creation as
    // its default, written as a literal with the month first, so the clock has to be fixed for the
    // comparison.
    vb::Horloge::fixe(vb::DateVB(45000.5));
    CreeTableChamp(db(), QStringLiteral("VerifTransaction"), QStringLiteral("Verif"), dao::dbText, 8);
    CreeTableChamp(db(), QStringLiteral("Nombres"), QStringLiteral("N"), dao::dbLong, 0);
    CreeTableChamp(db(), QStringLiteral("Dates"), QStringLiteral("D"), dao::dbDate, 0);
    CreeTableChamp(db(), QStringLiteral("Montants"), QStringLiteral("M"), dao::dbCurrency, 0);
    vb::Horloge::libere();
    const dao::Field verif
        = db().tableDefs()(QStringLiteral("VerifTransaction")).fields()(QStringLiteral("Verif"));
    EXPECT_EQ(verif.Size(), 8);
    EXPECT_TRUE(verif.AllowZeroLength());
    // The default is an expression, so the empty string appears as a pair of quotes. An empty
    // DefaultValue, as for the currency field below, means that there is no default at all.
    EXPECT_EQ(verif.DefaultValue(), QStringLiteral("\"\""));
    EXPECT_EQ(db().tableDefs()(QStringLiteral("Nombres")).fields()(0).DefaultValue(), QStringLiteral("0"));
    EXPECT_EQ(db().tableDefs()(QStringLiteral("Dates")).fields()(0).DefaultValue(),
        QStringLiteral("#03/15/2023 12:00:00#"));
    EXPECT_EQ(db().tableDefs()(QStringLiteral("Montants")).fields()(0).DefaultValue(), QString());
    // Unlike AjouteTable, this function does not accept a name already in use and lets the
    // engine's error out.
    EXPECT_JET(3010, CreeTableChamp(db(), QStringLiteral("Nombres"), QStringLiteral("N"), dao::dbLong, 0));
}

TEST_F(BaseTest, AjouteChampEcritNomClairEtFormatEtLaisseUnChampExistant)
{
    AjouteChamp(db(), QStringLiteral("Comptes"), QStringLiteral("RegFiscal"), dao::dbText, 1,
        QStringLiteral("Régime fiscal"), QStringLiteral("{REGIMEFISCAL}"));
    ASSERT_TRUE(ChampExiste(db(), QStringLiteral("Comptes"), QStringLiteral("RegFiscal")));
    const dao::Field f = db().tableDefs()(QStringLiteral("Comptes")).fields()(QStringLiteral("RegFiscal"));
    EXPECT_EQ(f.Size(), 1);
    EXPECT_FALSE(f.Required());
    EXPECT_EQ(
        vb::CStr(LitPropriete(f.properties(), QStringLiteral("NomClair"))), QStringLiteral("Régime fiscal"));
    EXPECT_EQ(vb::CStr(LitPropriete(f.properties(), QStringLiteral("QORFormat"))),
        QStringLiteral("{REGIMEFISCAL}"));
    // Nom already exists, so the call changes nothing: the type stays text despite dbLong, and the
    // readable name is not written either.
    AjouteChamp(db(), QStringLiteral("Comptes"), QStringLiteral("Nom"), dao::dbLong, 0,
        QStringLiteral("Autre"), QString());
    const dao::Field nom = db().tableDefs()(QStringLiteral("Comptes")).fields()(QStringLiteral("Nom"));
    EXPECT_EQ(nom.Type(), dao::dbText);
    EXPECT_TRUE(LitPropriete(nom.properties(), QStringLiteral("NomClair")).isEmpty());
    // An absent table is passed over without an error, and it is not created.
    AjouteChamp(db(), QStringLiteral("Absente"), QStringLiteral("X"), dao::dbLong, 0, QString(), QString());
    EXPECT_FALSE(ChampExiste(db(), QStringLiteral("Absente"), QStringLiteral("X")));
    EXPECT_FALSE(ChampExiste(db(), QStringLiteral("Comptes"), QStringLiteral("X")));
}

TEST_F(BaseTest, AjouteIndexCreeLIndexNomme)
{
    // The semicolon separates the fields of the index, and their order is that of the keys in a
    // search: the name first, then the balance.
    AjouteIndex(db(), QStringLiteral("Comptes"), QStringLiteral("NomSolde"), QStringLiteral("Nom;Solde"),
        false, false);
    dao::Recordset rs
        = OuvreRecordsetTable(db(), QStringLiteral("Comptes"), std::nullopt, QStringLiteral("NomSolde"));
    EXPECT_TRUE(
        ChercheCle(rs, QStringLiteral("="), { vb::Variant(QStringLiteral("Clients")), vb::Variant(20.0) }));
    // The name NomSolde is taken by now. An existing index is neither kept in silence nor
    // replaced; the error goes to the caller.
    EXPECT_JET(3375,
        AjouteIndex(db(), QStringLiteral("Comptes"), QStringLiteral("NomSolde"), QStringLiteral("Nom"), false,
            false));
}

TEST_F(BaseTest, EcrireUneProprieteLaCreeOuLaChangeEtLaSupprimer)
{
    const dao::TableDef td = db().tableDefs()(QStringLiteral("Comptes"));
    const dao::Field solde = td.fields()(QStringLiteral("Solde"));
    EXPECT_TRUE(EcritProprieteChamp(solde, QStringLiteral("Monetaire"), dao::dbBoolean, true));
    // The same call twice: the first has to create the property, the second finds it there and has
    // to change it instead of failing on a duplicate. Priorite goes through the same two paths
    // with different values, 5 then 7.
    EXPECT_TRUE(EcritProprieteChamp(solde, QStringLiteral("Monetaire"), dao::dbBoolean, true));
    EXPECT_TRUE(
        EcritProprieteChamp(solde, QStringLiteral("Priorite"), dao::dbInteger, vb::Variant(short(5))));
    EXPECT_TRUE(
        EcritProprieteChamp(solde, QStringLiteral("Priorite"), dao::dbInteger, vb::Variant(short(7))));
    EXPECT_TRUE(
        EcritProprieteTable(td, QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Plan comptable")));
    // Closing and reopening makes sure that the values read below come from the file and not from
    // objects still in memory. The table and field taken earlier belong to the closed base, so
    // they are fetched anew.
    db().Close();
    db() = dao::DBEngine().OpenDatabase(chemin());
    const dao::TableDef relue = db().tableDefs()(QStringLiteral("Comptes"));
    const dao::Field f = relue.fields()(QStringLiteral("Solde"));
    EXPECT_EQ(vb::CLng(LitPropriete(f.properties(), QStringLiteral("Priorite"))), 7);
    EXPECT_TRUE(vb::CBool(LitPropriete(f.properties(), QStringLiteral("Monetaire"))));
    EXPECT_EQ(vb::CStr(LitPropriete(relue.properties(), QStringLiteral("NomClair"))),
        QStringLiteral("Plan comptable"));
    EXPECT_TRUE(SupprimePropriete(f, QStringLiteral("Monetaire")));
    // The result tells whether there was something to delete, so a second deletion gives false
    // without raising an error.
    EXPECT_FALSE(SupprimePropriete(f, QStringLiteral("Monetaire")));
    EXPECT_TRUE(LitPropriete(f.properties(), QStringLiteral("Monetaire")).isEmpty());
}

TEST_F(BaseTest, MotsReservesDansLOrdreAvecByDeuxFois)
{
    const QStringList mots = MotsReservesSQL().split(QLatin1Char(';'));
    EXPECT_EQ(mots.first(), QStringLiteral("Add"));
    EXPECT_EQ(mots.last(), QStringLiteral("YESNO"));
    EXPECT_EQ(mots.count(QStringLiteral("by")), 2);
    // A closing semicolon would add an empty last word to the split list.
    EXPECT_FALSE(MotsReservesSQL().endsWith(QLatin1Char(';')));
    // The second "by" must directly follow GROUP, which is why the list holds the word twice.
    // Removing duplicates or sorting the list would break this.
    EXPECT_EQ(mots.indexOf(QStringLiteral("GROUP")) + 1, mots.lastIndexOf(QStringLiteral("by")));
    EXPECT_TRUE(mots.contains(QStringLiteral("TableDefs")));
}
