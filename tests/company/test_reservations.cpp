/*
 * Two task registries on one data folder, both in this process, play two workstations: the global
 * one holds slot A and autre holds slot B. A reservation writes an entry in the shared list, and
 * an attempt by either side is checked against the entries already there. The tests cover records,
 * linked options, exclusive use of a company and the wait for a task to end. They also check the
 * sentence that tells the user what blocks, whose workstation name comes from the slot's record in
 * LOGUTIL.DAT.
 */
#include "tests/company/fixture.h"

#include "company/poste.h"
#include "dialogs/attente.h"

using namespace company;

namespace {

class ReservationsTest : public CompanyTest
{
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The order decides the letters: the global registry takes A first, which leaves B for
        // autre. The entries and log records built below rely on this, so a failed assertion here
        // keeps the test body from running.
        ASSERT_TRUE(registre().InitTache());
        // A second program on the same data folder (the automation server in this process).
        ASSERT_TRUE(autre.InitTache());
        ASSERT_EQ(autre.LettrePoste(), QStringLiteral("B"));
    }
    void TearDown() override
    {
        // The second registry lets go of the data folder before the base class cleans up.
        autre.reinitialise();
        CompanyTest::TearDown();
    }

    RegistreTaches autre;
};

} // namespace

TEST_F(ReservationsTest, UnEnregistrementReserveDeuxFoisParLeMemePoste)
{
    // An empty answer means the record is reserved; otherwise the answer is the text to show the
    // user.
    EXPECT_EQ(VerrouEnregistrement(14, QStringLiteral("401000")), QString());
    const QString refus = VerrouEnregistrement(14, QStringLiteral("401000"));
    EXPECT_TRUE(refus.startsWith(QStringLiteral("!#")));
    EXPECT_TRUE(refus.contains(QStringLiteral("14")));
    EXPECT_TRUE(refus.endsWith(QStringLiteral(" sur votre poste."))) << refus.toStdString();
    // The refused second call must not add an entry, so there is still exactly one.
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 1);
    // The options of a call are cleared after it.
    EXPECT_TRUE(registre().TacheIgnoree.isEmpty());
}

TEST_F(ReservationsTest, UneOptionLieeEntreAccoladeBloqueToutEnregistrementDeCetteOption)
{
    // Twenty blanks fill the record of slot A, which puts "COMPTA2" in that of slot B, the slot of
    // autre.
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray(20, ' ') + "COMPTA2             ");
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("83=ANA1"), QString()).isEmpty());
    // The brace makes every reservation of option 83 a conflict, so 83=ANA1 blocks account 401000
    // although the records differ. Without it, only 83=401000 would block, and the last call
    // succeeds.
    const QString refus = VerrouEnregistrement(14, QStringLiteral("401000"), { QStringLiteral("{83") });
    EXPECT_TRUE(refus.contains(QStringLiteral("@par le poste 'COMPTA2'"))) << refus.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("14=401000")), 0);
    // Without "{" only the same record under the related option counts.
    EXPECT_EQ(VerrouEnregistrement(14, QStringLiteral("401000"), { QStringLiteral("83") }), QString());
}

TEST_F(ReservationsTest, SansControleDesDroitsRienNEstInscrit)
{
    controleDroits().SansControleDroits = true;
    // The answer is the same as for a successful reservation, yet the list stays empty: with the
    // checks switched off, an empty answer does not prove that an entry exists.
    EXPECT_EQ(VerrouEnregistrement(14, QStringLiteral("401000")), QString());
    EXPECT_TRUE(registre().entrees().isEmpty());
}

TEST_F(ReservationsTest, OptionExclusiveSurUneSocieteLibrePuisUtilisee)
{
    registre().ReserveTache(QStringLiteral("-1"), QString()); // this workstation's own mark never conflicts
    // Success leaves an "X 4" entry in the list, which the caller must remove with
    // LibereOptionExclusive when the option ends.
    ASSERT_TRUE(VerifSocieteLibre(4));
    EXPECT_EQ(nombre(QStringLiteral("X 4")), 1);
    LibereOptionExclusive(4);
    EXPECT_EQ(nombre(QStringLiteral("X 4")), 0);

    autre.ReserveTache(QStringLiteral("-1"), QString());
    // The mark "-1" is now held by the other slot, so the company counts as in use. The refusal
    // shows one message box and leaves no "X 5" entry.
    EXPECT_FALSE(VerifSocieteLibre(5));
    ASSERT_EQ(ecran->boites().size(), 1);
    const core::BoiteMessage& b = ecran->boites()[0];
    EXPECT_EQ(b.titre, QStringLiteral("Accès refusé"));
    EXPECT_TRUE(b.texte.startsWith(
        QStringLiteral("Vous ne pouvez pas lancer cette option tant que\nla société est utilisée !")));
    // No log record was written in this test, so the sentence cannot name the workstation.
    EXPECT_TRUE(b.texte.endsWith(QStringLiteral("sur un autre poste."))) << b.texte.toStdString();
    EXPECT_EQ(nombre(QStringLiteral("X 5")), 0);
}

TEST_F(ReservationsTest, LaDescriptionNommeLaTacheDuCatalogue)
{
    const QString conflit
        = QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("14=401000"), 'B'));
    // Without the master database the option goes by its number.
    EXPECT_TRUE(DescriptionTache(conflit).contains(QStringLiteral("Travail en cours (option 14 : 401000)")))
        << DescriptionTache(conflit).toStdString();
    {
        // The database is built and closed inside this block, before the description is asked for
        // again. The same entry then gives the label "Plan comptable" where it gave "option 14"
        // before.
        dao::Database db = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/VUREZO.mdb"));
        db.Execute(QStringLiteral("CREATE TABLE SysGroupe (Code LONG, IdParent LONG, Libelle TEXT(50))"),
            dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO SysGroupe VALUES (1, 0, 'Quotidien')"), dao::dbFailOnError);
        db.Execute(
            QStringLiteral("INSERT INTO SysGroupe VALUES (14, 1, 'Plan comptable')"), dao::dbFailOnError);
        db.Close();
    }
    EXPECT_TRUE(
        DescriptionTache(conflit).contains(QStringLiteral("Travail en cours (Plan comptable : 401000)")))
        << DescriptionTache(conflit).toStdString();
    // An option the catalogue does not hold.
    const QString autreOption
        = QString::fromLatin1(entree(QStringLiteral("SOC1"), QStringLiteral("99"), 'B'));
    EXPECT_TRUE(DescriptionTache(autreOption).contains(QStringLiteral("Travail en cours (option 99)")));
}

// The wait goes through the screen: the wait window is asked for with what blocks, the legend
// and the registry's own test, and its outcome is the result.
TEST_F(ReservationsTest, LAttenteOuvreLaFenetreDAttenteParLEcran)
{
    autre.IgnorePostePropre = true;
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    // Keeps a copy of the window's state as it was on opening, because the checks run after
    // AttendFinTache has returned.
    dialogs::AttenteReservation vue;
    ecran->quandOuverture(QStringLiteral("FrmWait"), [&](core::LogiqueFenetre& l, core::ModeOuverture mode) {
        // Casting to a reference throws if another kind of window is opened under this name, so
        // the test cannot go on with the wrong object.
        auto& a = dynamic_cast<dialogs::AttenteReservation&>(l);
        EXPECT_EQ(mode, core::OuvertureModale);
        vue = a;
        // The other workstation lets go: the window's next try registers the task.
        autre.EnleveTache(QStringLiteral("MAJECR"));
        // The test plays the window's part: it retries through the registry it was handed, and an
        // empty answer sets the outcome that AttendFinTache returns.
        a.issue = a.reservation && a.reservation->ReserveTache(a.tache, a.conflits).isEmpty();
        return true;
    });
    registre().IgnorePostePropre = true;
    EXPECT_TRUE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez"), 5));
    EXPECT_EQ(ecran->fenetresDemandees(), QStringList { QStringLiteral("FrmWait") });
    EXPECT_EQ(vue.tache, QStringLiteral("MAJECR"));
    EXPECT_EQ(vue.conflits, QStringLiteral("*"));
    EXPECT_EQ(vue.legende, QStringLiteral("Patientez"));
    EXPECT_EQ(vue.delaiMaxi, 5);
    EXPECT_TRUE(vue.bloquant.startsWith(QStringLiteral("Traitement non autorisé pour l'instant. Travail en cours")))
        << vue.bloquant.toStdString();
    // The entry of autre was removed in the handler, so the one counted here is the new
    // reservation.
    EXPECT_EQ(nombre(QStringLiteral("MAJECR")), 1);
}

// Without a window to wait in, nothing is registered and the caller is told no.
TEST_F(ReservationsTest, SansFenetreDAttenteLaTacheNEstPasPrise)
{
    autre.ReserveTache(QStringLiteral("MAJECR"), QString());
    // No handler was set for the wait window, so the wait ends at once with false and the task
    // stays with its holder.
    EXPECT_FALSE(AttendFinTache(QStringLiteral("MAJECR"), QStringLiteral("*"), QStringLiteral("Patientez")));
    EXPECT_EQ(nombre(QStringLiteral("MAJECR")), 1); // the other's entry only
}

// The company of another company's entry is named inside the sentence, before its full stop; a
// blank entry names none.
TEST_F(ReservationsTest, LaSocieteDUneAutreTacheEstNommeeAvantLePoint)
{
    // Slot A is blank, slot B is "PC-COMPTA", and slot C lies past the end of the file and has no
    // name.
    ecrit(
        donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray(20, ' ') + QByteArray("PC-COMPTA           "));
    // The slot letter chooses the wording: A is this workstation, B is named from the log and C
    // stays "un autre poste". parPoste replaces " sur le poste" with "@par le poste". The named
    // forms end without a full stop, so the company is simply added after the name. "soc1" counts
    // as the current company despite its case and is not mentioned.
    const struct
    {
        QByteArray entree;
        bool parPoste;
        const char* fin;
    } cas[] = {
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'C'), false,
            "(option 14 : 1) sur un autre poste sur la société SOC2." },
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'A'), false,
            "(option 14 : 1) sur votre poste sur la société SOC2." },
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'B'), false,
            "(option 14 : 1) sur le poste 'PC-COMPTA' sur la société SOC2" },
        { entree(QStringLiteral("SOC2"), QStringLiteral("14=1"), 'B'), true,
            "(option 14 : 1)@par le poste 'PC-COMPTA' sur la société SOC2" },
        { entree(QStringLiteral("soc1"), QStringLiteral("14=1"), 'C'), false,
            "(option 14 : 1) sur un autre poste." },
        { QByteArray(40, ' '), false, "(option ) sur un autre poste." },
    };
    for (const auto& c : cas) {
        const QString texte = DescriptionTache(QString::fromLatin1(c.entree), c.parPoste);
        // Only the end of the sentence is compared, as its beginning is the same in every case.
        EXPECT_TRUE(texte.endsWith(QString::fromUtf8(c.fin))) << texte.toStdString();
    }
}
