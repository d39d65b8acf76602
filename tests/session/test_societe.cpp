// Opening and closing a company, the reopening of the workstation's last company, the user
// check and the transaction probe.

#include "tests/session/societe_test.h"

#include "core/ini.h"
#include "core/modbase.h"
#include "platform/dao/dao.h"
#include "platform/vb/variant.h"
#include "session/acces.h"
#include "session/motdepasse.h"
#include "tests/support/instantane.h"

#include <QFile>
#include <functional>

using namespace session;

namespace {

// Adds nothing to the shared fixture and only gives these tests their own suite name.
class Societes : public SocieteTest
{
};

TEST_F(Societes, SansSocieteNiDerSocLaListeSuit)
{
    EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Aucune);
    EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    // The entry didn't exist before the call: finding no last company writes a lone dash.
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("-"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(Societes, LaDerniereSocieteInterrompueEstSignaleePuisRouverte)
{
    societe(QStringLiteral("ABC"));
    // The first character records how the last session ended and the rest is the company code: "#"
    // for a session that never closed, "-" for a normal stop.
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Ouverte);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Attention !"));
    EXPECT_TRUE(ecran->boites().first().texte.contains(QStringLiteral("(société ABC)")));
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    EXPECT_EQ(core::dossier().EtatDossier, 0);
    // The mark is "#" again because the company is now in use. It would announce an interrupted
    // session if the program stopped here.
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("#ABC"));
    EXPECT_EQ(nombre(QStringLiteral("-1")), 1) << "this workstation uses the company";
    EXPECT_FALSE(core::base().DbDossier.isNothing());
}

TEST_F(Societes, UneSocieteDisparueRemetDerSocAuTiret)
{
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Aucune);
    // The folder of ABC doesn't exist, so the stale code is dropped and the next start won't look
    // for it again.
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("-"));
    EXPECT_TRUE(ecran->boites().isEmpty()) << "a normal stop warns of nothing";
}

TEST_F(Societes, LaLigneDeCommandeNeNommeQuUnCodeDeSociete)
{
    societe(QStringLiteral("ABC"));
    // The code ends at the next slash, so "/UT:X" isn't read as part of it.
    core::programme().LigneCommande = QStringLiteral("vurezo /DERSOC:ABC/UT:X");
    EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Ouverte);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("ABC"));
    // The company must be closed first, otherwise the empty code expected in the loop would fail
    // on the company left open above.
    FermeDossier();
    // A name that would leave the data folder is no company code: the list opens.
    for (const char* ligne : { "vurezo /DERSOC:..\\ABC", "vurezo /DERSOC:", "vurezo /DERSOC:TROPLONGCODE" }) {
        core::programme().LigneCommande = QString::fromLatin1(ligne);
        EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Aucune) << ligne;
        EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
    }
    EXPECT_FALSE(CodeDossierValide(QStringLiteral("A/B")));
    EXPECT_TRUE(CodeDossierValide(QStringLiteral("SOC_1")));
}

TEST_F(Societes, UnAutrePosteEnOptionExclusiveEmpecheLaReouverture)
{
    societe(QStringLiteral("ABC"));
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
    // A second task register plays the other workstation. It reserves its exclusive task while ABC
    // is the current company, and the empty string returned means that the reservation was
    // granted.
    company::RegistreTaches autre;
    ASSERT_TRUE(autre.InitTache());
    core::dossier().CodeDossier = QStringLiteral("ABC");
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("X 119"), QStringLiteral("X ")).isEmpty());
    EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Aucune);
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Accès refusé"));
    // Unlike a company that has disappeared, a refused one stays recorded, so a later start can
    // try it again.
    EXPECT_EQ(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")), QStringLiteral("-ABC"));
    autre.reinitialise();
}

TEST_F(Societes, UneBaseIllisibleDemandeEtPoursuivreDonneLEtat2)
{
    QDir(donnees()).mkpath(QStringLiteral("ABC"));
    ecrit(donnees() + QStringLiteral("/ABC/VUREZO.mdb"), "pas une base");
    core::dossier().CodeDossier = QStringLiteral("ABC");
    // The answer is queued before the call, because the question is asked while OuvreSte runs.
    ecran->reponds(QStringLiteral("Poursuivre"));
    OuvreSte(true);
    // State 2 is a company kept after its opening failed, as opposed to 0 for a normal opening.
    // The error is noted in the ini file and the company isn't recorded as the last one opened.
    EXPECT_EQ(core::dossier().EtatDossier, 2);
    EXPECT_TRUE(ini(QStringLiteral("Ole"), QStringLiteral("Erreur")).startsWith(QStringLiteral("OuvreSte_1: ")));
    EXPECT_TRUE(ini(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc")).isEmpty());
}

// A version file emptied or that cannot be read would be taken for version 0 and start every
// upgrade step on a company that is up to date: the company is not opened, the message names the
// file, and nothing of the company folder changes.
TEST_F(Societes, UnFichierDeVersionVideOuIllisibleNOuvrePasLaSociete)
{
    // One way to spoil the version file, with a label for the trace and the words the message must
    // contain.
    struct Cas
    {
        const char* nom;
        std::function<void(const QString&)> abime;
        const char* defaut;
    };
    const QList<Cas> cas {
        { "vidé", [](const QString& f) { vztest::ecrit(f, QByteArray()); }, "est vide" },
        { "lignes blanches", [](const QString& f) { vztest::ecrit(f, "\r\n   \r\n"); }, "est vide" },
        { "dossier",
            [](const QString& f) {
                // A folder in place of the file makes it exist but impossible to read as a file,
                // without depending on access rights.
                QFile::remove(f);
                QDir().mkpath(f);
            },
            "est illisible" },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case needs an intact company to damage, and the previous one left its folder
        // spoilt.
        QDir(donnees() + QStringLiteral("/ABC")).removeRecursively();
        societe(QStringLiteral("ABC"));
        const QString fichier = donnees() + QStringLiteral("/ABC/Ste.Dat");
        c.abime(fichier);
        // The dash marks a normal stop. With "#" the interrupted-session warning would add a box
        // and the count of one below would fail.
        ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("-ABC"));
        // Taken after the damage, so any difference found later comes from the attempt to open the
        // company.
        const vztest::Instantane avant = vztest::instantane(donnees() + QStringLiteral("/ABC"));
        ecran->vide();
        EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Aucune);
        EXPECT_TRUE(core::dossier().CodeDossier.isEmpty());
        EXPECT_TRUE(core::base().DbDossier.isNothing());
        ASSERT_EQ(ecran->boites().size(), 1);
        const QString texte = ecran->boites().first().texte;
        EXPECT_TRUE(texte.contains(fichier)) << qPrintable(texte);
        EXPECT_TRUE(texte.contains(QString::fromUtf8(c.defaut))) << qPrintable(texte);
        EXPECT_TRUE(texte.contains(QStringLiteral("n'est pas ouverte"))) << qPrintable(texte);
        EXPECT_EQ(nombre(QStringLiteral("-1")), 0) << "the company is left to the other workstations";
        const QStringList changes
            = vztest::differences(avant, vztest::instantane(donnees() + QStringLiteral("/ABC")));
        EXPECT_TRUE(changes.isEmpty()) << qPrintable(changes.join(u'\n'));
    }
}

// The program was killed during a monthly closing of ABC: reopened at the next start, the company
// is followed by what the closing did, after the warning about the session that did not end.
TEST_F(Societes, UneClotureInterrompueEstDiteALaReouvertureDeSaSociete)
{
    societe(QStringLiteral("ABC"));
    // The closing is recorded for the current company, so the code has to be set first. Clearing
    // it afterwards, with no end of closing, leaves the state of a program that was killed.
    core::dossier().CodeDossier = QStringLiteral("ABC");
    DebuteClotureMensuelle({ { QStringLiteral("VT"), QStringLiteral("01/08") } });
    core::dossier().CodeDossier.clear();
    ecritIni(QStringLiteral("Poste : 01"), QStringLiteral("DerSoc"), QStringLiteral("#ABC"));
    EXPECT_EQ(OuvreDerniereSociete(), ReouvertureSociete::Ouverte);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Attention !"));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Clôture mensuelle interrompue"));
    EXPECT_TRUE(
        ecran->boites().at(1).texte.contains(QStringLiteral("Journaux non clôturés : VT jusqu'à 01/08")))
        << qPrintable(ecran->boites().at(1).texte);
    // Reporting the interrupted closing also erases its record, so the next opening won't announce
    // it again.
    EXPECT_TRUE(ini(QStringLiteral("Poste : 01"), QStringLiteral("ClotureMensuelle")).isEmpty());
}

// The question names the company as the program writes it, and the automation server with a capital.
TEST_F(Societes, LaQuestionDUneBaseIllisibleSuitLeProgramme)
{
    QDir(donnees()).mkpath(QStringLiteral("ABC"));
    ecrit(donnees() + QStringLiteral("/ABC/VUREZO.mdb"), "pas une base");
    for (const bool serveur : { false, true }) {
        SCOPED_TRACE(serveur);
        ecran->vide();
        core::programme().ServeurAutomation = serveur;
        core::messages().AffichageMessages = serveur; // a server whose client shows its messages
        core::dossier().CodeDossier = QStringLiteral("ABC");
        ecran->reponds(QStringLiteral("Abandonner"));
        OuvreSte(true);
        // Both settings are global and are restored before the assertions, since a failed ASSERT
        // leaves the function at once and would let them leak into other tests.
        core::programme().ServeurAutomation = false;
        core::messages().AffichageMessages = false;
        ASSERT_FALSE(ecran->boites().isEmpty());
        EXPECT_TRUE(ecran->boites().first().texte.startsWith(serveur
                ? QStringLiteral("Une Erreur est survenue à l'ouverture de la Société.")
                : QStringLiteral("Une Erreur est survenue à l'ouverture de la société.")))
            << ecran->boites().first().texte.toStdString();
    }
}

// A user in the store the company holds (SysUtil, declared with the company's tables), his
// password in the scrambled form of older versions.
void utilisateurs(const QString& nom, const QString& code, const QString& droits)
{
    // Needs an open company. The tests therefore open it once without a user, add the row, close
    // it, and then open it again with a name and password.
    dao::Database& db = core::base().DbDossier;
    dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("SysUtil"));
    rs.AddNew();
    rs(QStringLiteral("Nom")).setValue(nom);
    // Storing the old form on purpose lets the login test check that a successful opening replaces
    // it.
    rs(QStringLiteral("Codeutil")).setValue(CrypteDroit(code));
    EcritChampCrypte(rs, QStringLiteral("DROITS"), droits);
    rs.Update();
    core::FermeRecordset(rs);
}

TEST_F(Societes, UnUtilisateurReconnuRecoitSesDroitsEtSonMotDePasseEstHache)
{
    societe(QStringLiteral("ABC"));
    core::dossier().CodeDossier = QStringLiteral("ABC");
    OuvreSte();
    utilisateurs(QStringLiteral("MARIE"), QStringLiteral("secret"), QStringLiteral("/25/119/"));
    FermeDossier();
    OuvreSte(true, QStringLiteral("MARIE"), QStringLiteral("secret"));
    ASSERT_EQ(core::dossier().EtatDossier, 0);
    EXPECT_EQ(session::session().UtilisateurCourant, QStringLiteral("MARIE"));
    // The rights string lists what is forbidden: "/25/119/" blocks options 25 and 119, while
    // option 1, which isn't listed, stays allowed.
    EXPECT_FALSE(OptionAutorisee(25));
    EXPECT_FALSE(OptionAutorisee(119));
    EXPECT_TRUE(OptionAutorisee(1));
    // The password is read back from the database because the conversion happens during the login
    // itself. The new value must carry the PBKDF2 prefix and still accept the same password.
    const QString stocke = vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Codeutil FROM SysUtil")));
    EXPECT_TRUE(stocke.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stocke.toStdString();
    EXPECT_TRUE(VerifieMotDePasse(stocke, QStringLiteral("secret")).accepte);
    // The user action journal now has someone to name.
    JournalUtilisateur(QStringLiteral("Quotidien"), QString(250, u'x'));
    // The action text is cut to 200 characters: 250 were given.
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Len(action) FROM HUtil"))), 200);
}

TEST_F(Societes, UnUtilisateurRefuseFermeLaSocieteMemeDansLeServeur)
{
    societe(QStringLiteral("ABC"));
    core::dossier().CodeDossier = QStringLiteral("ABC");
    OuvreSte();
    utilisateurs(QStringLiteral("MARIE"), QStringLiteral("secret"), QStringLiteral("/25/"));
    FermeDossier();
    core::programme().ServeurAutomation = true;
    OuvreSte(true, QStringLiteral("MARIE"), QStringLiteral("faux"));
    // State 1 goes with a closed company: the database handle is empty and no user is set,
    // although the automation server is on.
    EXPECT_EQ(core::dossier().EtatDossier, 1);
    EXPECT_TRUE(core::base().DbDossier.isNothing());
    EXPECT_TRUE(OptionAutorisee(25)) << "the rights of the refused user are not applied";
    EXPECT_TRUE(session::session().UtilisateurCourant.isEmpty());
    core::programme().ServeurAutomation = false;
}

TEST_F(Societes, SansUtilisateurLeJournalNEcritRien)
{
    societe(QStringLiteral("ABC"));
    core::dossier().CodeDossier = QStringLiteral("ABC");
    OuvreSte();
    // The opening named no user, so the call must return without adding a row to the journal.
    JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Saisie"));
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT COUNT(*) FROM HUtil"))), 0);
}

TEST_F(Societes, LaSondeDeTransactionSuitLesReglages)
{
    societe(QStringLiteral("ABC"));
    core::dossier().CodeDossier = QStringLiteral("ABC");
    OuvreSte();
    // With no setting in the ini file the probe is off, and the call writes the "N" it assumed,
    // which leaves a key ready to edit.
    ReglageVerifTransaction r = ActiveVerifTransaction();
    EXPECT_FALSE(r.active);
    EXPECT_EQ(ini(QStringLiteral("TRANSACTIONS"), QStringLiteral("ACTIVE")), QStringLiteral("N"));
    // "oui" in lower case is accepted as well as the "O" used further down. As the test sets no
    // delay here, the interval is 5000 ms.
    ecritIni(QStringLiteral("TRANSACTIONS"), QStringLiteral("ACTIVE"), QStringLiteral("oui"));
    r = ActiveVerifTransaction();
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.intervalleMs, 5000);
    EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Verif FROM VerifTransaction"))), QStringLiteral("Verif"));
    // Nothing is compared after this call. It checks that the probe runs on the prepared table,
    // since an exception would fail the test.
    VerifieTransaction();
    ecritIni(QStringLiteral("TRANSACTIONS"), QStringLiteral("ACTIVE"), QStringLiteral("O"));
    ecritIni(QStringLiteral("TRANSACTIONS"), QStringLiteral("DELAI"), QStringLiteral("40"));
    // A delay of 40 turns the probe off even though ACTIVE says "O", so an unaccepted delay isn't
    // brought back to a limit. The value is in seconds, as 12 gives 12000 ms below.
    EXPECT_FALSE(ActiveVerifTransaction().active);
    ecritIni(QStringLiteral("TRANSACTIONS"), QStringLiteral("DELAI"), QStringLiteral("12"));
    EXPECT_EQ(ActiveVerifTransaction().intervalleMs, 12000);
}

} // namespace
