// The automation server Velnor through its automation interface: loaded by ProgID in this
// process as the program loads it, and by the outside client in another process; the project
// object's members by name, its by-reference arguments, its claims in the task registry and the
// faults it no longer has (a refusal counted as granted, a folder outside the data folder, the
// password in the trace).

#include "company/liencomptable.h"
#include "company/poste.h"
#include "company/schema_societe.h"
#include "company/taches.h"
#include "core/divers.h"
#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/processus.h"
#include "core/schema.h"
#include "platform/automation/automation.h"
#include "platform/dao/dao.h"
#include "platform/forms/pilote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/win/machine.h"
#include "platform/win/registre.h"
#include "server/schema_serveur.h"
#include "session/acces.h"
#include "session/motdepasse.h"
#include "tests/support/fichiers.h"
#include "tests/support/instantane.h"
#include "tests/support/processus.h"
#include "tools/schema/structure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "installation/installation.h"
#include "shell/installation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using automation::Objet;
using vb::Variant;

class Velnor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        for (const char* d : { "machine", "programme", "donnees/SOC1", "donnees/SOC2" })
            QDir(tmp.path()).mkpath(QString::fromLatin1(d));
        win::definitRacineMachine(racine());
        pilote = std::make_unique<forms::Pilote>();
        // The program's folder as the installation leaves it: its resource package, PROJET.INI
        // naming the data folder, and its folder under the maker's key.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(VZ_CONFIG_ARS), tmp.path() + QStringLiteral("/programme/config.ars")));
        installation::EnregistreDossierDonnees(tmp.path() + QStringLiteral("/programme"), donnees());
        shell::EnregistreCheminProduit(QStringLiteral("BRENNAC"), QStringLiteral("HAUTE"),
            vztest::dossierWindows(tmp.path() + QStringLiteral("/programme")));
        // Two companies: their databases and names.
        for (const char* code : { "SOC1", "SOC2" }) {
            const QString dossier = donnees() + u'/' + QString::fromLatin1(code);
            dao::DBEngine().CreateDatabase(dossier + QStringLiteral("/VUREZO.mdb")).Close();
            dao::DBEngine().CreateDatabase(dossier + QStringLiteral("/PrmEdt.mdb")).Close();
            vztest::ecrit(dossier + QStringLiteral("/Ste.Dat"), QByteArray("Soci\xe9t\xe9 ") + code + "\r\n");
        }
        // SOC1 is protected: its user JEAN and the hash of his password.
        dao::Database db = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"));
        db.Execute(
            QStringLiteral("CREATE TABLE SysUtil (Nom TEXT(50), Codeutil TEXT(100), DROITS TEXT(255))"));
        db.Execute(QStringLiteral("CREATE INDEX Nom ON SysUtil (Nom)"));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SysUtil"));
        rs.AddNew();
        rs(QStringLiteral("Nom")).setValue(QStringLiteral("JEAN"));
        rs(QStringLiteral("Codeutil")).setValue(session::EmpreinteMotDePasse(QStringLiteral("s3cr")));
        session::EcritChampCrypte(rs, QStringLiteral("DROITS"), QStringLiteral("/25/"));
        rs.Update();
        rs.Close();
        db.Close();
        // SOC2's company record: its fiscal year and decimals.
        dao::Database soc2 = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC2/VUREZO.mdb"));
        creeDefSte(soc2);
        soc2.Execute(QStringLiteral("INSERT INTO DefSte (Nom, DatDebN, DatFinN, NbreDec) VALUES ('Société "
                                    "SOC2', #01/01/2026#, #12/31/2026#, 3)"));
        soc2.Close();
        // The data folder's master files, from which a client creates a company.
        dao::Database maitre = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/VUREZO.mdb"));
        creeDefSte(maitre);
        maitre.Execute(
            QStringLiteral("INSERT INTO DefSte (Nom, NbreDec) VALUES ('Votre raison sociale', 2)"));
        maitre.Close();
        dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/PrmEdt.mdb")).Close();
        vztest::ecrit(donnees() + QStringLiteral("/VUREZO.DAT"), "Votre raison sociale\r\n");
        vztest::ecrit(donnees() + QStringLiteral("/X.TXT"), "x");
        QDir(donnees()).mkpath(QStringLiteral("OLD.BAK"));
        // The library is registered from the program folder, through a link: its trace OLEERR.INI
        // goes beside it, in this test's own folder.
        ASSERT_TRUE(QFile::link(QStringLiteral(VZ_VELNOR), bibliotheque()));
        ASSERT_TRUE(automation::EnregistreServeur(bibliotheque()));
    }
    void TearDown() override
    {
        pilote.reset();
        win::definitRacineMachine({});
    }

    static void creeDefSte(dao::Database& db)
    {
        db.Execute(QStringLiteral(
            "CREATE TABLE DefSte (Nom TEXT(50), DatDebN DATETIME, DatFinN DATETIME, NbreDec SHORT)"));
    }
    // The entries of option 131 in the data folder's task registry, as this process reads it.
    static int liensEnregistres()
    {
        int n = 0;
        for (const QString& e : company::registre().entrees())
            if (e.mid(8, 31).trimmed() == QLatin1String("131")) ++n;
        return n;
    }
    // This process as a workstation of the data folder, in the company `code`.
    void posteDuProgramme(const QString& code)
    {
        core::programme().RepDonnees = donneesWin();
        core::programme().FichierIni = donneesWin() + QStringLiteral("VUREZO.ini");
        core::programme().LgCodeDossier = 8;
        core::dossier().CodeDossier = code;
        ASSERT_TRUE(company::registre().InitTache());
        company::registre().CleSociete(code);
    }
    // The program, as the server's client, working in `dossier` (Windows form) with its company SOC1.
    static void programmeDans(const QString& dossier)
    {
        core::Programme& p = core::programme();
        p.RepDonnees = dossier;
        p.FichierIni = dossier + QStringLiteral("VUREZO.ini");
        p.NomEditeur = QStringLiteral("BRENNAC");
        p.TypeGamme = QStringLiteral("HAUTE");
        p.CodeAppClient = QStringLiteral("vurezo");
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        core::dossier().RepDossier = dossier + QStringLiteral("SOC1\\");
    }
    // The link the program makes when its company opens, as workstation POSTE3 ("03") with JEAN.
    static void lieLeProgramme()
    {
        core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("03"), QStringLiteral("POSTE3"));
        core::programme().NumPoste = QStringLiteral("03");
        company::etatLien().LienVoulu = true;
        company::etatLien().UtilisateurCourant = QStringLiteral("JEAN");
        company::etatLien().MotDePasseCourant = QStringLiteral("s3cr");
        company::OuvreLienComptable();
    }
    // SOC2's tables, with an account, its third-party record and a journal.
    void remplitSoc2() const
    {
        core::schema::Registre r;
        core::schema::declareStructureCore(r);
        structure::declareVoisinsSession(r);
        company::schema::declareDefSte(r);
        server::declareStructureServeur(r);
        dao::Database soc2 = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC2/VUREZO.mdb"));
        for (const core::schema::Table& t : r.base(core::schema::BaseDossier)->tables)
            if (t.nom != QLatin1String("DefSte")) core::schema::CreeTable(soc2, t);
        soc2.Execute(
            QStringLiteral("INSERT INTO PlanCP (Compte, Nom, DebitN) VALUES ('411DUPONT', 'Dupont', 100)"));
        soc2.Execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Ville) VALUES ('411DUPONT', 'Rennes')"));
        soc2.Execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, Racines, DernMoisClot) VALUES "
                                    "('VT', 'Ventes', 'V', '41,7', #01/31/2026#)"));
        soc2.Close();
    }
    // The outside client, another program of the range, working in SOC2.
    QStringList environnementClient() const
    {
        return { QStringLiteral("VZ_MACHINE=") + racine(), QStringLiteral("QT_QPA_PLATFORM=offscreen") };
    }
    void ouvreSoc2(vztest::ProcessusAide& client) const
    {
        EXPECT_EQ(client.commande(QStringLiteral("appelle Init C|BRENNAC|HAUTE|vurezo")),
            QStringLiteral("#V|C|BRENNAC|HAUTE|vurezo"));
        for (const char* l : { "ecrit AppClient IMMO", "ecrit UtilisateurMachine COMP_IMMO" })
            EXPECT_EQ(client.commande(QString::fromLatin1(l)), QStringLiteral("OK"));
        EXPECT_EQ(
            client.commande(QStringLiteral("ecrit AppClientRepert ") + donneesWin()), QStringLiteral("OK"));
        EXPECT_EQ(
            client.commande(QStringLiteral("appelle DossierOuvre SOC2|#F")), QStringLiteral("#V|SOC2|#F"))
            << qPrintable(client.commande(QStringLiteral("lit Meserreur")));
    }
    // Plays a dialogue of (command, answer) pairs; an answer ending in "*" is a beginning.
    static void dialogue(vztest::ProcessusAide& client, const QStringList& lignes)
    {
        for (int i = 0; i + 1 < lignes.size(); i += 2) {
            const QString recu = client.commande(lignes.at(i));
            const QString attendu = lignes.at(i + 1);
            if (attendu.endsWith(u'*'))
                ASSERT_TRUE(recu.startsWith(attendu.chopped(1)))
                    << qPrintable(lignes.at(i)) << " -> " << qPrintable(recu);
            else
                ASSERT_EQ(recu, attendu) << qPrintable(lignes.at(i)) << qPrintable(client.erreurs());
        }
    }
    QString bibliotheque() const { return tmp.path() + QStringLiteral("/programme/libVelnor.so"); }
    // The product table beside the library, as its installation leaves it.
    void produits(const QByteArray& lignes) const
    {
        vztest::ecrit(tmp.path() + QStringLiteral("/programme/PRODUITS.TXT"), lignes);
    }
    QString fichierTrace() const { return tmp.path() + QStringLiteral("/programme/OLEERR.INI.TXT"); }
    QString trace() const { return QString::fromLatin1(vztest::contenu(fichierTrace())); }

    QString racine() const { return tmp.path() + QStringLiteral("/machine"); }
    QString donnees() const { return tmp.path() + QStringLiteral("/donnees"); }
    QString donneesWin() const { return vztest::dossierWindows(donnees()); }

    // A project object initialised as the program initialises its own.
    Objet projet(const QString& client)
    {
        Objet o = automation::CreateObject(QStringLiteral("VELNOR.ClsProjet"));
        QList<Variant> init { Variant("C"), Variant("BRENNAC"), Variant("HAUTE"), Variant("vurezo") };
        EXPECT_TRUE(vb::CBool(o.appelle(QStringLiteral("Init"), init)))
            << qPrintable(vb::CStr(o.lit(QStringLiteral("Meserreur"))));
        o.ecrit(QStringLiteral("AppClient"), Variant(client));
        o.ecrit(QStringLiteral("AppClientRepert"), Variant(donneesWin() + QStringLiteral("SOC1\\")));
        o.ecrit(QStringLiteral("Utilisateur"), Variant("JEAN"));
        o.ecrit(QStringLiteral("UtilisateurMachine"), Variant(QStringLiteral("COMP_") + client));
        o.ecrit(QStringLiteral("MotdePasse"), Variant("s3cr"));
        return o;
    }
    static bool ouvre(const Objet& o, const QString& code)
    {
        QList<Variant> a { Variant(code), Variant(false) };
        return vb::CBool(o.appelle(QStringLiteral("DossierOuvre"), a));
    }

    QTemporaryDir tmp;
    // The program's state: a new process's for each test, every database closed after it.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    // The server's boxes go through the process's forms run time; the program's logic through its screen.
    std::unique_ptr<forms::Pilote> pilote;
    core::EcranScript ecranProgramme;
};

// The fixed-assets program names itself only: the accounting program installed on the computer
// tells its publisher and range, and so the program folder of the link.
TEST_F(Velnor, LesImmobilisationsSeLientALaComptabiliteInstallee)
{
    produits("IMMO;I;BRENNAC;\nVANTCOMPTA;C;VANTELIS;HAUTE\nVANTCOMPTE;C;VANTELIS;BASSE\n"
             "CORDCOMPTA;C;CORDALIS;HAUTE\nCORDCOMPTE;C;CORDALIS;BASSE\n");
    const QString vantelis = tmp.path() + QStringLiteral("/vantelis");
    QDir().mkpath(vantelis);
    vztest::ecrit(vantelis + QStringLiteral("/VANTCOMPTA.EXE"), "programme");
    shell::EnregistreCheminProduit(
        QStringLiteral("VANTELIS"), QStringLiteral("HAUTE"), vztest::dossierWindows(vantelis));
    Objet o = automation::CreateObject(QStringLiteral("VELNOR.ClsProjet"));
    o.ecrit(QStringLiteral("AppClient"), Variant("IMMO"));
    EXPECT_EQ(vb::CStr(o.appelle(QStringLiteral("RepertEXE"))), vztest::dossierWindows(vantelis));
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << "nothing asked";
}

// With no accounting program installed, the tax-forms program's company list asks which edition
// it links to; the answer gives the range and the link's folders.
TEST_F(Velnor, SansComptabiliteInstalleeLaListeDesDossiersDemandeLaGamme)
{
    produits("LIASSE;L;VANTELIS;\nVANTCOMPTA;C;VANTELIS;HAUTE\nVANTCOMPTE;C;VANTELIS;BASSE\n");
    shell::EnregistreCheminProduit(QStringLiteral("VANTELIS"), QStringLiteral("BASSE"),
        vztest::dossierWindows(tmp.path() + QStringLiteral("/programme")));
    pilote->messages().reponds(2);
    Objet o = automation::CreateObject(QStringLiteral("VELNOR.ClsProjet"));
    o.ecrit(QStringLiteral("AppClient"), Variant("LIASSE"));
    const QString liste = vb::CStr(o.appelle(QStringLiteral("DossierListe")));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().first().texte,
        QStringLiteral("Veuillez indiquer à quel logiciel de comptabilité vous essayez de vous lier ?"));
    EXPECT_EQ(pilote->messages().boites().first().titre, QStringLiteral("Liaison Comptable"));
    EXPECT_EQ(vb::CStr(o.appelle(QStringLiteral("RepertEXE"))),
        vztest::dossierWindows(tmp.path() + QStringLiteral("/programme")));
    EXPECT_TRUE(liste.contains(QStringLiteral("SOC1 Société SOC1") + QChar(255))) << qPrintable(liste);
}

TEST_F(Velnor, LeServeurEstTrouveParSonProgIdDansLeRegistre)
{
    EXPECT_EQ(
        QFileInfo(automation::BibliothequeServeur(QStringLiteral("velnor.clsprojet"))).canonicalFilePath(),
        QFileInfo(QStringLiteral(VZ_VELNOR)).canonicalFilePath());
    EXPECT_EQ(automation::BibliothequeServeur(QStringLiteral("vurezo.ClsProjet")), QString());
    try {
        automation::CreateObject(QStringLiteral("vurezo.ClsProjet"));
        FAIL() << "un ProgID non enregistré ne crée rien";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 429);
    }
}

// The server's record objects give their clients its richer lists; the program's are unchanged.
TEST_F(Velnor, LesListesDesObjetsDuServeurOntSesColonnesEnPlus)
{
    Objet o = projet(QStringLiteral("TEST1"));
    ASSERT_TRUE(ouvre(o, QStringLiteral("SOC1")));
    {
        const Objet journal = o.litObjet(QStringLiteral("Cls_Jou"));
        ASSERT_FALSE(journal.IsNothing());
        EXPECT_EQ(vb::CStr(journal.lit(QStringLiteral("QorListeSql"))),
            QStringLiteral("SELECT Journaux.Code,Journaux.Nom,Journaux.Type,journaux.DernMoisClot FROM Journaux ORDER BY "
                           "Journaux.Nom;"));
        const Objet poste = o.litObjet(QStringLiteral("Cls_Ana"));
        ASSERT_FALSE(poste.IsNothing());
        EXPECT_EQ(vb::CStr(poste.lit(QStringLiteral("QorListeSql"))),
            QStringLiteral("SELECT PosteAna.Code,PosteAna.Nom,PosteAna.CodeFam FROM PosteAna ORDER BY PosteAna.Nom;"));
    }
    EXPECT_EQ(core::SqlListe(QStringLiteral("LJOURN")),
        QStringLiteral("SELECT Journaux.Code,Journaux.Nom FROM Journaux ORDER BY Journaux.Nom;"));
    EXPECT_TRUE(ouvre(o, QString()));
}

TEST_F(Velnor, OuvreUnDossierEtLeListe)
{
    Objet o = projet(QStringLiteral("TEST1"));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("NomDb"))), QString());
    EXPECT_TRUE(ouvre(o, QStringLiteral("SOC1")));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Dossier"))), QStringLiteral("SOC1"));
    EXPECT_TRUE(
        vb::CStr(o.lit(QStringLiteral("NomDb"))).endsWith(QStringLiteral("VUREZO.mdb"), Qt::CaseInsensitive));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("RepertDossier"))), donneesWin() + QStringLiteral("SOC1\\"));
    // The same code again opens nothing; an empty code closes.
    EXPECT_TRUE(ouvre(o, QStringLiteral("SOC1")));
    const QString liste = vb::CStr(o.appelle(QStringLiteral("DossierListe")));
    EXPECT_TRUE(liste.contains(QStringLiteral("SOC1 Société SOC1") + QChar(255))) << qPrintable(liste);
    EXPECT_TRUE(liste.contains(QStringLiteral("SOC2 Société SOC2") + QChar(255)));
    EXPECT_FALSE(liste.contains(QStringLiteral("OLD")));
    EXPECT_FALSE(liste.contains(QStringLiteral("X.TXT")));
    EXPECT_TRUE(ouvre(o, QString()));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Dossier"))), QString());
}

// The user and password the client gives are checked as the program's own login checks them.
TEST_F(Velnor, UnMotDePasseFauxNOuvrePasLeDossier)
{
    Objet o = projet(QStringLiteral("TEST6"));
    o.ecrit(QStringLiteral("MotdePasse"), Variant("faux"));
    EXPECT_FALSE(ouvre(o, QStringLiteral("SOC1")));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Meserreur"))),
        QStringLiteral("Le lien avec VELNOR n'a pu être effectué :@Erreur sur l'ouverture du dossier SOC1"));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Dossier"))), QString());
    o.ecrit(QStringLiteral("MotdePasse"), Variant("s3cr"));
    EXPECT_TRUE(ouvre(o, QStringLiteral("SOC1")));
}

// GetRensGen gives the fiscal year and decimals of the company record through its three
// arguments, written back by reference.
TEST_F(Velnor, LesArgumentsParReferenceSontRendus)
{
    Objet o = projet(QStringLiteral("TEST2"));
    ASSERT_TRUE(ouvre(o, QStringLiteral("SOC2")));
    QList<Variant> a { Variant(), Variant(), Variant(0) };
    o.appelle(QStringLiteral("GetRensGen"), a);
    ASSERT_EQ(a.at(0).kind(), vb::Kind::Date);
    EXPECT_DOUBLE_EQ(a.at(0).reelBrut(), vb::DateSerial(2026, 1, 1).serie);
    EXPECT_DOUBLE_EQ(a.at(1).reelBrut(), vb::DateSerial(2026, 12, 31).serie);
    EXPECT_EQ(vb::CInt(a.at(2)), 3);
}

// A client creates a company from the data folder's master files; the company record takes the
// name of the client's own company. A failed copy leaves no half-made folder.
TEST_F(Velnor, DossierCreeCopieLesFichiersMaitres)
{
    Objet o = projet(QStringLiteral("TEST7"));
    vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.dat"), "Client SA\r\n");
    QList<Variant> a { Variant("NOUVEAU"), Variant(true) };
    ASSERT_TRUE(vb::CBool(o.appelle(QStringLiteral("DossierOuvre"), a)))
        << qPrintable(vb::CStr(o.lit(QStringLiteral("Meserreur"))));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Dossier"))), QStringLiteral("NOUVEAU"));
    for (const char* f : { "VUREZO.mdb", "PrmEdt.mdb", "STE.DAT" })
        EXPECT_TRUE(QFileInfo::exists(donnees() + QStringLiteral("/NOUVEAU/") + QString::fromLatin1(f))) << f;
    EXPECT_TRUE(ouvre(o, QString()));
    dao::Database db = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/NOUVEAU/VUREZO.mdb"));
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Nom FROM DefSte"));
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Nom")).Value()), QStringLiteral("Client SA"));
    rs.Close();
    db.Close();

    QFile::remove(donnees() + QStringLiteral("/VUREZO.DAT"));
    QList<Variant> b { Variant("RATE"), Variant(true) };
    EXPECT_FALSE(vb::CBool(o.appelle(QStringLiteral("DossierOuvre"), b)));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Meserreur"))),
        QStringLiteral(
            "Le lien avec VELNOR n'a pu être créé.@La copie des fichiers maîtres ne peut s'effectuer."));
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/RATE")));
}

// Option 131 is registered at the first AjouteTacheVurezo and released at the last EnleveTacheVurezo.
TEST_F(Velnor, LesReservationsDuLienSeComptent)
{
    posteDuProgramme(QStringLiteral("SOC2"));
    Objet o = projet(QStringLiteral("TEST8"));
    ASSERT_TRUE(ouvre(o, QStringLiteral("SOC2")));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("AjouteTacheVurezo"))), QString());
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("AjouteTacheVurezo"))), QString());
    EXPECT_EQ(liensEnregistres(), 1);
    o.appelle(QStringLiteral("EnleveTacheVurezo"));
    EXPECT_EQ(liensEnregistres(), 1);
    o.appelle(QStringLiteral("EnleveTacheVurezo"));
    EXPECT_EQ(liensEnregistres(), 0);
    company::registre().reinitialise();
}

// Each project object gives back only what it took: a second object created and released leaves
// the first one's company open and its claim in place.
TEST_F(Velnor, UnObjetLibereNeRendQueCeQuIlAPris)
{
    posteDuProgramme(QStringLiteral("SOC2"));
    Objet premier = projet(QStringLiteral("TEST9"));
    ASSERT_TRUE(ouvre(premier, QStringLiteral("SOC2")));
    EXPECT_EQ(vb::CStr(premier.lit(QStringLiteral("AjouteTacheVurezo"))), QString());
    {
        Objet second = projet(QStringLiteral("TEST10"));
        EXPECT_EQ(vb::CStr(second.lit(QStringLiteral("Dossier"))), QStringLiteral("SOC2"));
    }
    EXPECT_EQ(vb::CStr(premier.lit(QStringLiteral("Dossier"))), QStringLiteral("SOC2"));
    EXPECT_EQ(liensEnregistres(), 1);
    premier = Objet();
    EXPECT_EQ(liensEnregistres(), 0);
    company::registre().reinitialise();
}

// DossierLien records the client under "APPCLI" and in the slot that holds its family letter.
TEST_F(Velnor, DossierLienEcritLeCasierDeLaFamille)
{
    vztest::ecrit(donnees() + QStringLiteral("/SOC2/Ste.ini.TXT"), "[AppClientV5]\r\n1=G\r\n3=C\r\n");
    Objet o = projet(QStringLiteral("TEST11"));
    ASSERT_TRUE(ouvre(o, QStringLiteral("SOC2")));
    o.appelle(QStringLiteral("DossierLien"));
    const QString ini = QString::fromLatin1(vztest::contenu(donnees() + QStringLiteral("/SOC2/Ste.ini.TXT")));
    EXPECT_TRUE(ini.contains(QStringLiteral("TEST11=") + donneesWin() + QStringLiteral("SOC1\\")))
        << qPrintable(ini);
    EXPECT_TRUE(ini.contains(QStringLiteral("C=") + donneesWin() + QStringLiteral("SOC1\\")))
        << qPrintable(ini);
    EXPECT_FALSE(ini.contains(QStringLiteral("G=")));
}

TEST_F(Velnor, MembresInconnusEtMauvaisNombreDArguments)
{
    Objet o = projet(QStringLiteral("TEST3"));
    for (const auto& [membre, numero] : { std::pair { "Inconnu", 438 }, std::pair { "DossierOuvre", 450 } }) {
        try {
            QList<Variant> a { Variant("x") };
            o.appelle(QString::fromLatin1(membre), a);
            ADD_FAILURE() << membre;
        } catch (const vb::Erreur& e) {
            EXPECT_EQ(e.numero(), numero) << membre;
        }
    }
}

TEST_F(Velnor, UnCodeQuiSortDuDossierDeDonneesEstRefuse)
{
    Objet o = projet(QStringLiteral("TEST4"));
    for (const char* code : { "..\\programme", "../x", "SOC1\\..", "TROPLONGCODE" }) {
        QList<Variant> a { Variant(QString::fromLatin1(code)), Variant(true) };
        EXPECT_FALSE(vb::CBool(o.appelle(QStringLiteral("DossierOuvre"), a))) << code;
        EXPECT_TRUE(vb::CStr(o.lit(QStringLiteral("Meserreur"))).contains(QStringLiteral("n'est pas valide")))
            << code;
    }
    EXPECT_FALSE(QDir(tmp.path() + QStringLiteral("/x")).exists());
    EXPECT_FALSE(QDir(tmp.path() + QStringLiteral("/programme/VUREZO.mdb")).exists());
    EXPECT_FALSE(ouvre(o, QStringLiteral("ABSENT")));
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Meserreur"))),
        QStringLiteral("Le lien avec VELNOR n'a pu être effectué.@Le répertoire ABSENT n'existe "
                       "pas.@Veuillez rétablir le chemin avec VELNOR"));
}

TEST_F(Velnor, LaTraceNeContientPasLeMotDePasse)
{
    Objet o = projet(QStringLiteral("TEST5"));
    QList<Variant> a { Variant("essai") };
    o.appelle(QStringLiteral("Espion"), a);
    const QByteArray contenu = vztest::contenu(fichierTrace());
    const qsizetype section = contenu.indexOf("[C-TEST5]");
    ASSERT_GE(section, 0) << contenu.constData();
    const QByteArray texte = contenu.mid(section, contenu.indexOf("\n[", section + 1) - section);
    EXPECT_TRUE(texte.contains("sub-txt=essai"));
    EXPECT_TRUE(texte.contains("MotPasse=****"));
    EXPECT_FALSE(contenu.contains("s3cr"));
    // Numbered traces: "resultat", the count with a blank for its sign.
    for (const char* t : { "un", "deux", "trois" }) {
        QList<Variant> n { Variant(QString::fromLatin1(t)), Variant(1) };
        o.appelle(QStringLiteral("Espion"), n);
    }
    EXPECT_TRUE(trace().contains(QStringLiteral("resultat  3=trois"))) << qPrintable(trace());
}

// The outside client and this process are two workstations of the task registry: an exclusive
// job here refuses the client's link, and a refusal is not counted as a claim.
TEST_F(Velnor, LeClientExterieurEtLeProgrammeSExcluent)
{
    core::programme().RepDonnees = donneesWin();
    core::programme().FichierIni = donneesWin() + QStringLiteral("VUREZO.ini");
    core::programme().LgCodeDossier = 8;
    core::dossier().CodeDossier = QStringLiteral("SOC2");
    company::RegistreTaches& registre = company::registre();
    ASSERT_TRUE(registre.InitTache());
    registre.CleSociete(QStringLiteral("SOC2"));
    ASSERT_EQ(registre.ReserveTache(QStringLiteral("X 5"), QStringLiteral("*")), QString());

    vztest::ProcessusAide client(QStringLiteral(VZ_CLIENT), { QStringLiteral("VELNOR.ClsProjet") },
        { QStringLiteral("VZ_MACHINE=") + racine(), QStringLiteral("QT_QPA_PLATFORM=offscreen") });
    EXPECT_EQ(client.commande(QStringLiteral("appelle Init C|BRENNAC|HAUTE|vurezo")),
        QStringLiteral("#V|C|BRENNAC|HAUTE|vurezo"));
    for (const char* l : { "ecrit AppClient AUTRE", "ecrit UtilisateurMachine COMP_AUTRE" })
        EXPECT_EQ(client.commande(QString::fromLatin1(l)), QStringLiteral("OK"));
    EXPECT_EQ(client.commande(QStringLiteral("ecrit AppClientRepert ") + donneesWin()), QStringLiteral("OK"));
    // A protected company needs the client's user; the other opens.
    EXPECT_EQ(client.commande(QStringLiteral("appelle DossierOuvre SOC1|#F")), QStringLiteral("#F|SOC1|#F"));
    EXPECT_EQ(client.commande(QStringLiteral("appelle DossierOuvre SOC2|#F")), QStringLiteral("#V|SOC2|#F"));
    EXPECT_EQ(client.commande(QStringLiteral("lit Dossier")), QStringLiteral("SOC2"));
    const QString refus = QStringLiteral("La liaison avec la société comptable n'a pu être établie suite à "
                                         "un traitement exclusif en comptabilité.");
    EXPECT_EQ(client.commande(QStringLiteral("lit AjouteTacheVurezo")), refus);
    // Still refused: the first refusal was not counted as granted.
    EXPECT_EQ(client.commande(QStringLiteral("lit AjouteTacheVurezo")), refus);
    registre.EnleveTache(QStringLiteral("X 5"));
    EXPECT_EQ(client.commande(QStringLiteral("lit AjouteTacheVurezo")), QString());
    // The client's claim is an entry of its own workstation letter.
    int claims = 0;
    for (const QString& e : registre.entrees())
        if (e.mid(8, 31).trimmed() == QLatin1String("131")) ++claims;
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(client.commande(QStringLiteral("objet compte Cls_Cmpt")), QStringLiteral("OK"));
    EXPECT_EQ(client.commande(QStringLiteral("libere compte")), QStringLiteral("OK"));
    EXPECT_EQ(client.commande(QStringLiteral("appelle EnleveTacheVurezo")), QString());
    claims = 0;
    for (const QString& e : registre.entrees())
        if (e.mid(8, 31).trimmed() == QLatin1String("131")) ++claims;
    EXPECT_EQ(claims, 0);
    client.fermeEntree();
    EXPECT_EQ(client.attendFin(), 0);
    registre.reinitialise();
}

// The program's side of the link: the project object created by ProgID (the client's own ProgID is
// not registered, so "VELNOR.ClsProjet" serves), initialised twice, holding the program's company.
TEST_F(Velnor, LeProgrammeEtablitSonLienComptable)
{
    programmeDans(donneesWin());
    company::reinitialiseLien();
    EXPECT_FALSE(company::VerifieLienComptable(true));
    EXPECT_TRUE(ecranProgramme.boites().isEmpty());
    EXPECT_TRUE(company::etatLien().MessageLien.contains(QStringLiteral("n'a pas été défini")));

    // This workstation is POSTE3: the server's connection takes a number of its own under "COMP_POSTE3".
    lieLeProgramme();
    ASSERT_FALSE(company::etatLien().LienComptable.IsNothing())
        << qPrintable(ecranProgramme.boites().isEmpty() ? QString() : ecranProgramme.boites().last().texte);
    EXPECT_TRUE(company::VerifieLienComptable(true));
    EXPECT_EQ(vb::CStr(company::etatLien().LienComptable.lit(QStringLiteral("Dossier"))), QStringLiteral("SOC1"));
    EXPECT_EQ(company::NumeroPosteIdentifiant(QStringLiteral("COMP_POSTE3")), QStringLiteral("00"));
    // The open company's currency goes with it: no beep for a missing one.
    EXPECT_EQ(ecranProgramme.bips(), 0);
    // The hourglass while the server opens the company, the pointer as it was after.
    ASSERT_FALSE(ecranProgramme.pointeurs().isEmpty());
    EXPECT_TRUE(ecranProgramme.pointeurs().contains(core::PointeurSablier));
    EXPECT_EQ(ecranProgramme.pointeurs().last(), core::PointeurDefaut);
    // A new record object on each request.
    EXPECT_FALSE(company::ObjetServeurOLE(QStringLiteral("CLSCOMPTE")).IsNothing());
    EXPECT_FALSE(company::ObjetServeurOLE(QStringLiteral("CLSJOURNAL")).IsNothing());
    EXPECT_FALSE(company::ObjetServeurOLE(QStringLiteral("POSTEANA")).IsNothing());
    company::FermeLienComptable();
    EXPECT_TRUE(company::etatLien().LienComptable.IsNothing());
    EXPECT_FALSE(company::VerifieLienComptable(true));
    company::reinitialiseLien();
    core::reinitialiseEtat();
}

// Started on another data folder ("/CH:"), the program's server works there too: nothing under
// the folder PROJET.INI names is opened, locked or written (bytes and modification times), and
// PROJET.INI keeps naming it.
TEST_F(Velnor, LeProgrammeSurUnAutreDossierNeToucheRienDuDossierDuProjet)
{
    const QString autre = tmp.path() + QStringLiteral("/autre");
    ASSERT_TRUE(vztest::copieDossier(donnees(), autre));
    const QString autreWin = vztest::dossierWindows(autre);
    const QString projetIni = tmp.path() + QStringLiteral("/programme/PROJET.INI.TXT");
    const QByteArray projetAvant = vztest::contenu(projetIni);
    ASSERT_TRUE(projetAvant.contains(donneesWin().chopped(1).toLatin1())) << projetAvant.toStdString();
    const vztest::Instantane avant = vztest::instantane(donnees());

    programmeDans(autreWin);
    company::reinitialiseLien();
    lieLeProgramme();
    ASSERT_FALSE(company::etatLien().LienComptable.IsNothing())
        << qPrintable(ecranProgramme.boites().isEmpty() ? QString() : ecranProgramme.boites().last().texte);
    const Objet& lien = company::etatLien().LienComptable;
    EXPECT_EQ(vb::CStr(lien.lit(QStringLiteral("RepertDossier"))), autreWin + QStringLiteral("SOC1\\"));
    EXPECT_TRUE(vb::CStr(lien.lit(QStringLiteral("NomDb"))).startsWith(autreWin, Qt::CaseInsensitive))
        << qPrintable(vb::CStr(lien.lit(QStringLiteral("NomDb"))));
    // The server's connection is a workstation of the other folder.
    EXPECT_EQ(company::NumeroPosteIdentifiant(QStringLiteral("COMP_POSTE3")), QStringLiteral("00"));
    const QStringList pendant = vztest::differences(avant, vztest::instantane(donnees()));
    company::FermeLienComptable();
    company::reinitialiseLien();
    core::reinitialiseEtat();
    EXPECT_TRUE(pendant.isEmpty()) << qPrintable(pendant.join(u'\n'));
    const QStringList apres = vztest::differences(avant, vztest::instantane(donnees()));
    EXPECT_TRUE(apres.isEmpty()) << qPrintable(apres.join(u'\n'));
    EXPECT_EQ(vztest::contenu(projetIni), projetAvant);
}

// The record objects driven by member name from another program: an account and a journal of SOC2
// read, checked, written and their totals moved.
TEST_F(Velnor, LeClientExterieurPiloteComptesEtJournaux)
{
    remplitSoc2();
    vztest::ProcessusAide client(
        QStringLiteral(VZ_CLIENT), { QStringLiteral("VELNOR.ClsProjet") }, environnementClient());
    ouvreSoc2(client);
    const QStringList dialogue {
        // command, answer
        QStringLiteral("objet c Cls_Cmpt"),
        QStringLiteral("OK"),
        QStringLiteral("sur c appelle Existe 411DUPONT"),
        QStringLiteral("#V|411DUPONT"),
        QStringLiteral("sur c lit vNom"),
        QStringLiteral("Dupont"),
        QStringLiteral("sur c lit vTVille"),
        QStringLiteral("Rennes"),
        QStringLiteral("sur c lit vDebit(2)"),
        QStringLiteral("100"),
        QStringLiteral("sur c appelle MvtOk 411DUPONT|#N1|VT"),
        QStringLiteral("#V|411DUPONT|1|VT"),
        QStringLiteral("sur c appelle MvtOk 411DUPONT|#N1||601"),
        QStringLiteral("#F|411DUPONT|1||601"),
        QStringLiteral("sur c lit VErreur"),
        QStringLiteral(
            "Ce compte ne peut être mouvementé sur le journal .@Les racines autorisées sont :@601"),
        QStringLiteral("sur c appelle CumulInit 411DUPONT"),
        QStringLiteral("#V|411DUPONT"),
        QStringLiteral("sur c ecrit vDebit(0) #N125.5"),
        QStringLiteral("OK"),
        QStringLiteral("sur c appelle CumulMaj"),
        QStringLiteral("-1"),
        QStringLiteral("sur c appelle LitCree 411NEUF"),
        QStringLiteral("#V|411NEUF"),
        QStringLiteral("sur c ecrit vNom Client neuf"),
        QStringLiteral("OK"),
        QStringLiteral("sur c appelle Ecrit"),
        QStringLiteral("#V"),
        QStringLiteral("objet j Cls_Jou"),
        QStringLiteral("OK"),
        QStringLiteral("sur j appelle Init VT"),
        QStringLiteral("#V|VT"),
        QStringLiteral("sur j lit vRacines"),
        QStringLiteral("41,7"),
        QStringLiteral("sur j appelle DateSaisissable 15/01/2026"),
        QStringLiteral("01/02/2026|15/01/2026"),
        QStringLiteral("sur j appelle InitIdSaisi VT||01/02/2026"),
        QStringLiteral("#V|VT||01/02/2026"),
        QStringLiteral("sur j appelle CumulInit VT"),
        QStringLiteral("#V|VT"),
        QStringLiteral("sur j ecrit vNumPiece V0001"),
        QStringLiteral("OK"),
        QStringLiteral("sur j appelle CumulMaj"),
        QStringLiteral("-1"),
    };
    for (int i = 0; i + 1 < dialogue.size(); i += 2)
        ASSERT_EQ(client.commande(dialogue.at(i)), dialogue.at(i + 1))
            << qPrintable(dialogue.at(i)) << qPrintable(client.erreurs());
    client.fermeEntree();
    EXPECT_EQ(client.attendFin(), 0);
    dao::Database soc2 = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC2/VUREZO.mdb"));
    dao::Recordset rs
        = soc2.OpenRecordset(QStringLiteral("SELECT DebitN FROM PlanCP WHERE Compte = '411DUPONT'"));
    EXPECT_EQ(vb::CDbl(rs(QStringLiteral("DebitN")).Value()), 125.5);
    rs.Close();
    rs = soc2.OpenRecordset(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '411NEUF'"));
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("Nom")).Value()), QStringLiteral("Client neuf"));
    rs.Close();
    rs = soc2.OpenRecordset(QStringLiteral("SELECT NumPiece FROM Journaux WHERE Code = 'VT'"));
    EXPECT_EQ(vb::CStr(rs(QStringLiteral("NumPiece")).Value()), QStringLiteral("V0001"));
    rs.Close();
    soc2.Close();
}

// Quit from the scripts' host inside the server, with no display: the company file the server
// opened is closed (its queries then have no database), the client's process goes on and opens it
// again.
TEST_F(Velnor, QuitterDansLeServeurFermeSonDossierSansFinirLeClient)
{
    Objet o = projet(QStringLiteral("TEST8"));
    ASSERT_TRUE(ouvre(o, QStringLiteral("SOC2"))) << qPrintable(vb::CStr(o.lit(QStringLiteral("Meserreur"))));
    Objet hote = automation::CreateObject(QStringLiteral("VELNOR.DclClsScriptHost"));
    const auto nom = [&]() -> QString {
        QList<Variant> sql { Variant("SELECT Nom FROM DefSte") };
        try {
            return vb::CStr(hote.appelle(QStringLiteral("ExecSQL"), sql));
        } catch (const vb::Erreur& e) {
            return u'#' + QString::number(e.numero());
        }
    };
    EXPECT_EQ(nom(), QStringLiteral("Société SOC2"));
    QList<Variant> aucun;
    hote.appelle(QStringLiteral("Quit"), aucun);
    EXPECT_EQ(vb::CStr(o.lit(QStringLiteral("Dossier"))), QString());
    EXPECT_EQ(nom(), QStringLiteral("#91"));
    QList<Variant> un { Variant(1) };
    EXPECT_THROW(hote.appelle(QStringLiteral("Quit"), un), vb::Erreur);
    ASSERT_TRUE(ouvre(o, QStringLiteral("SOC2"))) << qPrintable(vb::CStr(o.lit(QStringLiteral("Meserreur"))));
    EXPECT_EQ(nom(), QStringLiteral("Société SOC2"));
    EXPECT_TRUE(ouvre(o, QString()));
}

// The company database through GetDb, from another program: PlanCP read, an UPDATE counted, a
// wrong statement giving the engine's error, a row added, changed and deleted then read back; the
// client's Close leaves the server working, and DossierFerme leaves the old recordset failing.
TEST_F(Velnor, LeClientExterieurLitEtEcritLaBaseDuDossier)
{
    remplitSoc2();
    vztest::ProcessusAide client(
        QStringLiteral(VZ_CLIENT), { QStringLiteral("VELNOR.ClsProjet") }, environnementClient());
    ouvreSoc2(client);
    ASSERT_EQ(client.commande(QStringLiteral("objet db GetDb")), QStringLiteral("OK"));
    EXPECT_TRUE(client.commande(QStringLiteral("sur db lit Name"))
                    .endsWith(QStringLiteral("SOC2\\VUREZO.mdb"), Qt::CaseInsensitive));
    dialogue(client,
        {
            QStringLiteral("sur db objet rs OpenRecordset SELECT Compte, Nom FROM PlanCP ORDER BY Compte"),
            QStringLiteral("OK"),
            QStringLiteral("sur rs lit BOF"),
            QStringLiteral("#F"),
            QStringLiteral("sur rs lit EOF"),
            QStringLiteral("#F"),
            QStringLiteral("sur rs objet nom Fields Nom"),
            QStringLiteral("OK"),
            QStringLiteral("sur nom lit Value"),
            QStringLiteral("Dupont"),
            QStringLiteral("sur nom lit Name"),
            QStringLiteral("Nom"),
            QStringLiteral("sur nom lit Type"),
            QStringLiteral("10"),
            QStringLiteral("sur rs objet f Fields"),
            QStringLiteral("OK"),
            QStringLiteral("sur f lit Count"),
            QStringLiteral("2"),
            QStringLiteral("sur f objet c0 Item #N0"),
            QStringLiteral("OK"),
            QStringLiteral("sur c0 lit Value"),
            QStringLiteral("411DUPONT"),
            QStringLiteral("sur rs appelle MoveLast"),
            QString(),
            QStringLiteral("sur rs lit RecordCount"),
            QStringLiteral("1"),
            QStringLiteral("sur rs appelle MoveNext"),
            QString(),
            QStringLiteral("sur rs lit EOF"),
            QStringLiteral("#V"),
            // An UPDATE through the engine, and how many rows it changed.
            QStringLiteral(
                "sur db appelle Execute UPDATE PlanCP SET Nom = 'Durand' WHERE Compte LIKE '411*'|#N128"),
            QStringLiteral("|UPDATE PlanCP SET Nom = 'Durand' WHERE Compte LIKE '411*'|128"),
            QStringLiteral("sur db lit RecordsAffected"),
            QStringLiteral("1"),
            // A statement the engine refuses: its number and its text.
            QStringLiteral("sur db appelle Execute UPDATE TableAbsente SET X = 1"),
            QStringLiteral("ERREUR 3078 *"),
            QStringLiteral("sur db appelle Execute SELEC Nom FROM PlanCP"),
            QStringLiteral("ERREUR *"),
            // A row added through a table-type recordset, changed, then read back.
            QStringLiteral("sur db objet t OpenRecordset PlanCP"),
            QStringLiteral("OK"),
            QStringLiteral("sur t appelle AddNew"),
            QString(),
            QStringLiteral("sur t objet tc Fields Compte"),
            QStringLiteral("OK"),
            QStringLiteral("sur tc ecrit Value 401NEUF"),
            QStringLiteral("OK"),
            QStringLiteral("sur t objet tn Fields Nom"),
            QStringLiteral("OK"),
            QStringLiteral("sur tn ecrit Value Fournisseur neuf"),
            QStringLiteral("OK"),
            QStringLiteral("sur t appelle Update"),
            QString(),
            QStringLiteral("sur db objet r OpenRecordset SELECT Compte, Nom FROM PlanCP ORDER BY Compte"),
            QStringLiteral("OK"),
            QStringLiteral("sur r appelle FindFirst Compte = '401NEUF'"),
            QStringLiteral("|Compte = '401NEUF'"),
            QStringLiteral("sur r lit NoMatch"),
            QStringLiteral("#F"),
            QStringLiteral("sur r objet rn Fields Nom"),
            QStringLiteral("OK"),
            QStringLiteral("sur rn lit Value"),
            QStringLiteral("Fournisseur neuf"),
            QStringLiteral("sur r appelle Edit"),
            QString(),
            QStringLiteral("sur rn ecrit Value Fournisseur changé"),
            QStringLiteral("OK"),
            QStringLiteral("sur r appelle Update"),
            QString(),
            QStringLiteral("sur r appelle FindFirst Compte = '411DUPONT'"),
            QStringLiteral("|Compte = '411DUPONT'"),
            QStringLiteral("sur r lit Bookmark"),
            QStringLiteral("*"),
            QStringLiteral("sur r appelle Delete"),
            QString(),
            // The client's Close: its objects fail, the server's database and record objects go on.
            QStringLiteral("sur db appelle Close"),
            QString(),
            QStringLiteral("sur rs lit EOF"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("sur db lit RecordsAffected"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("objet compte Cls_Cmpt"),
            QStringLiteral("OK"),
            QStringLiteral("sur compte appelle Existe 401NEUF"),
            QStringLiteral("#V|401NEUF"),
            QStringLiteral("sur compte lit vNom"),
            QStringLiteral("Fournisseur changé"),
            // A new database object, then the company closed under an edit in progress.
            QStringLiteral("objet db2 GetDb"),
            QStringLiteral("OK"),
            QStringLiteral("sur db2 objet t2 OpenRecordset PlanCP"),
            QStringLiteral("OK"),
            QStringLiteral("sur t2 appelle AddNew"),
            QString(),
            QStringLiteral("sur t2 objet t2c Fields Compte"),
            QStringLiteral("OK"),
            QStringLiteral("sur t2c ecrit Value 401JAMAIS"),
            QStringLiteral("OK"),
            QStringLiteral("appelle DossierFerme"),
            QString(),
            QStringLiteral("sur t2 appelle Update"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("sur t2c lit Value"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("sur db2 objet t3 OpenRecordset PlanCP"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("objet db3 GetDb"),
            QStringLiteral("RIEN"),
        });
    client.fermeEntree();
    EXPECT_EQ(client.attendFin(), 0);
    dao::Database soc2 = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SOC2/VUREZO.mdb"));
    dao::Recordset rs = soc2.OpenRecordset(QStringLiteral("SELECT Compte, Nom FROM PlanCP ORDER BY Compte"));
    QStringList lignes;
    for (; !rs.Eof(); rs.MoveNext())
        lignes << vb::CStr(rs(QStringLiteral("Compte")).Value()) + u'='
                + vb::CStr(rs(QStringLiteral("Nom")).Value());
    rs.Close();
    soc2.Close();
    EXPECT_EQ(lignes, QStringList { QStringLiteral("401NEUF=Fournisseur changé") });
}

// Bad calls on the database objects: each gives its error, the client goes on.
TEST_F(Velnor, LesMauvaisAppelsSurLaBaseDonnentUneErreur)
{
    remplitSoc2();
    vztest::ProcessusAide client(
        QStringLiteral(VZ_CLIENT), { QStringLiteral("VELNOR.ClsProjet") }, environnementClient());
    ouvreSoc2(client);
    dialogue(client,
        {
            QStringLiteral("objet db GetDb"),
            QStringLiteral("OK"),
            QStringLiteral("sur db objet rs OpenRecordset PlanCP"),
            QStringLiteral("OK"),
            QStringLiteral("sur db appelle Inconnu"),
            QStringLiteral("ERREUR 438 *"),
            QStringLiteral("sur db lit Inconnu"),
            QStringLiteral("ERREUR 438 *"),
            QStringLiteral("sur db ecrit Name x"),
            QStringLiteral("ERREUR 438 *"),
            QStringLiteral("sur db appelle Inconnu a|b"),
            QStringLiteral("ERREUR 438 *"),
            QStringLiteral("sur rs lit Inconnu"),
            QStringLiteral("ERREUR 438 *"),
            QStringLiteral("sur db appelle Execute"),
            QStringLiteral("ERREUR 450 *"),
            QStringLiteral("sur db appelle Execute a|#N1|#N2"),
            QStringLiteral("ERREUR 450 *"),
            QStringLiteral("sur db appelle OpenRecordset"),
            QStringLiteral("ERREUR 450 *"),
            QStringLiteral("sur rs appelle MoveNext #N1"),
            QStringLiteral("ERREUR 450 *"),
            QStringLiteral("sur rs appelle FindFirst"),
            QStringLiteral("ERREUR 450 *"),
            QStringLiteral("sur rs appelle Move"),
            QStringLiteral("ERREUR 450 *"),
            QStringLiteral("sur db appelle OpenRecordset #N5"),
            QStringLiteral("ERREUR 13 *"),
            QStringLiteral("sur db appelle Execute #V"),
            QStringLiteral("ERREUR 13 *"),
            QStringLiteral("sur db appelle OpenRecordset PlanCP|deux"),
            QStringLiteral("ERREUR 13 *"),
            QStringLiteral("sur rs appelle Move trois"),
            QStringLiteral("ERREUR 13 *"),
            QStringLiteral("sur rs ecrit Bookmark #N3"),
            QStringLiteral("ERREUR 13 *"),
            QStringLiteral("sur db appelle OpenRecordset TableAbsente"),
            QStringLiteral("ERREUR 3078 *"),
            QStringLiteral("sur rs objet x Fields Absent"),
            QStringLiteral("ERREUR 3265 *"),
            QStringLiteral("sur rs objet x Fields #N99"),
            QStringLiteral("ERREUR 3265 *"),
            QStringLiteral("sur rs appelle Update"),
            QStringLiteral("ERREUR *"),
            QStringLiteral("sur rs appelle Close"),
            QString(),
            QStringLiteral("sur rs appelle MoveFirst"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("sur rs appelle Close"),
            QStringLiteral("ERREUR 3420 *"),
            // The shared recordsets closed before an upgrade: the clients' objects let the file go.
            QStringLiteral("sur db objet rs2 OpenRecordset PlanCP"),
            QStringLiteral("OK"),
            QStringLiteral("appelle FermetureRecordsetsGlobaux"),
            QString(),
            QStringLiteral("sur rs2 lit EOF"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("sur db appelle Execute DELETE FROM PlanCP"),
            QStringLiteral("ERREUR 3420 *"),
            QStringLiteral("lit Dossier"),
            QStringLiteral("SOC2"),
        });
    client.fermeEntree();
    EXPECT_EQ(client.attendFin(), 0);
}

} // namespace
