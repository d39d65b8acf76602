#include "core/etat.h"
#include "core/fichiers.h"
#include "core/processus.h"
#include "core/ini.h"
#include "core/registre.h"
#include "installation/installation.h"
#include "platform/automation/automation.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "shell/produits.h"
#include "tests/support/fichiers.h"
#include "tests/support/processus.h"

#include "platform/win/documents.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A computer of its own (machine root), a program folder installed from the build, a data folder.
class Installation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("machine"));
        win::definitRacineMachine(tmp.filePath(QStringLiteral("machine")));
    }
    void TearDown() override
    {
        dao::DBEngine().reinitialise();
        win::definitRacineMachine(QString());
    }
    QString programme() const { return tmp.filePath(QStringLiteral("programme")); }
    QString donnees() const { return tmp.filePath(QStringLiteral("donnees")); }
    QString donnee(const QString& nom) const { return QDir(donnees()).filePath(nom); }
    QStringList installe() { return installation::Installe(programme(), donnees(), QStringLiteral(VZ_PROGRAMME_CONSTRUIT)); }
    QStringList lignesVersion() const
    {
        return codepage::fromCp1252(vztest::contenu(donnee(QStringLiteral("VUREZO.dat")))).split(QStringLiteral("\r\n"));
    }

    QTemporaryDir tmp;
};

// The products of the range are delivered beside the program: the installed program knows the
// maker's other products, and its own row stays the one its identity gives.
TEST_F(Installation, LesProduitsDeLaGammeSontLivresAvecLeProgramme)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    ASSERT_NO_THROW(installation::InstalleFichiersProgramme(QStringLiteral(VZ_PROGRAMME_CONSTRUIT), programme()));
    core::Programme& p = core::programme();
    p.RepProgramme = win::cheminWindows(programme());
    p.NomApplication = QStringLiteral("Vurezo");
    p.NomEditeur = QStringLiteral("BRENNAC");
    p.TypeGamme = QStringLiteral("BASSE");
    EXPECT_EQ(shell::FamilleProduit(QStringLiteral("GESCOM")), QStringLiteral("G"));
    EXPECT_EQ(shell::FamilleProduit(QStringLiteral("IMMO")), QStringLiteral("I"));
    EXPECT_EQ(shell::MarqueProduit(QStringLiteral("CORDCOMPTA")), QStringLiteral("CORDALIS"));
    EXPECT_EQ(shell::GammeProduit(QStringLiteral("VANTCOMPTE")), QStringLiteral("BASSE"));
    EXPECT_EQ(shell::FamilleProduit(QStringLiteral("VUREZO")), QStringLiteral("C"));
    EXPECT_EQ(shell::GammeProduit(QStringLiteral("VUREZO")), QStringLiteral("BASSE"));
    EXPECT_EQ(shell::TableProduits().size(), 10);
}

TEST_F(Installation, UnOrdinateurNeufRecoitToutCeQueLeDemarrageAttend)
{
    ASSERT_NO_THROW(installe());
    for (const QString& f : installation::FichiersProgramme())
        EXPECT_TRUE(QFileInfo::exists(QDir(programme()).filePath(f))) << f.toStdString();
    // The help book beside the program, which F1 opens: its contents and every page.
    for (const char* page : { "aide/index.html", "aide/saisie.html", "aide/sauvegarde.html" })
        EXPECT_TRUE(QFileInfo::exists(QDir(programme()).filePath(QString::fromLatin1(page)))) << page;
    for (const char* f : { "Vurezo.mdb", "PrmEdt.mdb", "PARAMDEF.MDB", "STANDARD.MDB", "PCG.TXT", "ParamRub.Dat" })
        EXPECT_TRUE(QFileInfo::exists(donnee(QString::fromLatin1(f)))) << f;
    // The edition masters carry the models the program ships: the list printing's template and
    // the standard set of each edition authored, every one in the rubric settings' menu.
    {
        dao::Database prm = dao::DBEngine().OpenDatabase(donnee(QStringLiteral("PrmEdt.mdb")), false, true);
        dao::Recordset rs = prm.OpenRecordset(QStringLiteral("SELECT TypParam, NumParam FROM Param ORDER BY TypParam, NumParam"));
        QStringList modeles;
        for (; !rs.Eof(); rs.MoveNext())
            modeles << vb::CStr(rs(0).Value()) + u' ' + vb::CStr(rs(1).Value());
        rs.Close();
        prm.Close();
        for (const char* m : { "SYS_MODELE 0", "SYS_EDEC 1", "PIENONEQU 1", "EDITSIMP 1", "EDITSIMPT 1", "EDJOU 1", "EDJOU 2",
                 "GDLIVRE 1", "GDLIVRE 2", "GDLIVREGEN 1", "GDLIVREHIS 1", "GDL1 1", "EDHJOU 1", "EDJOCE 1", "EDJOCE 2",
                 "EDHJOCE 1", "LIBRE 1", "RELANCLI 1" })
            EXPECT_TRUE(modeles.contains(QString::fromLatin1(m))) << m;
        const QByteArray rubriques = vztest::contenu(donnee(QStringLiteral("ParamRub.Dat")));
        for (const char* code : { "SYS_MODELE", "EDITSIMP", "RELANCLI", "CLOTM" })
            EXPECT_TRUE(rubriques.left(3000).contains(QByteArray(code).append('\t'))) << code;
    }
    // The version file: the name a new company starts with, then the program's levels.
    EXPECT_EQ(lignesVersion(),
        QStringList({ installation::NomSocieteDefaut, QStringLiteral("Structure : 6.0.0"),
            QStringLiteral("Paramètres : 6.0.0"), QString() }));
    // PROJET.INI names the data folder, as the program and its automation server read it.
    QString nom;
    core::LitProfil(QStringLiteral("Chemin"), QStringLiteral("Nom"), QString(), nom, 500,
        win::cheminWindows(programme()) + QStringLiteral("\\PROJET.INI"));
    EXPECT_EQ(win::cheminLinux(nom), donnees());
    // The program folder under the maker's key, and the server registered from its shared copy.
    EXPECT_EQ(core::LitRegistre(core::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\BRENNAC\\ORVELIA\\BRENNAC\\HAUTE"), QString()),
        win::cheminWindows(programme()) + u'\\');
    const QString serveur = automation::BibliothequeServeur(QStringLiteral("VELNOR.ClsProjet"));
    EXPECT_EQ(serveur,
        win::cheminLinux(core::AvecAntislash(core::RepertoireFichiersCommuns()) + QStringLiteral("BRENNAC\\libVelnor.so")));
    EXPECT_TRUE(QFileInfo::exists(serveur));
}

TEST_F(Installation, UneSecondeInstallationNeChangeRien)
{
    ASSERT_NO_THROW(installe());
    const QByteArray version = vztest::contenu(donnee(QStringLiteral("VUREZO.dat")));
    const QDateTime base = QFileInfo(donnee(QStringLiteral("Vurezo.mdb"))).lastModified();
    EXPECT_EQ(installe(), QStringList());
    EXPECT_EQ(vztest::contenu(donnee(QStringLiteral("VUREZO.dat"))), version);
    EXPECT_EQ(QFileInfo(donnee(QStringLiteral("Vurezo.mdb"))).lastModified(), base);
}

TEST_F(Installation, LesFichiersDeLUtilisateurRestentLesSiens)
{
    QDir().mkpath(donnees());
    vztest::ecrit(donnee(QStringLiteral("PCG.TXT")), "401000 Fournisseurs\r\n");
    vztest::ecrit(donnee(QStringLiteral("Vurezo.mdb")), "pas une base");
    // An older version file: only its levels move; the name and the lines after them stay.
    vztest::ecrit(donnee(QStringLiteral("VUREZO.dat")),
        "Boulangerie Martin\r\nStructure : 2.1.5\r\nParam\xe8tres : 7.0.0\r\nVersion Soc Appli : 21005\r\n");
    ASSERT_NO_THROW(installe());
    EXPECT_EQ(vztest::contenu(donnee(QStringLiteral("PCG.TXT"))), QByteArray("401000 Fournisseurs\r\n"));
    EXPECT_EQ(vztest::contenu(donnee(QStringLiteral("Vurezo.mdb"))), QByteArray("pas une base"));
    EXPECT_EQ(lignesVersion(),
        QStringList({ QStringLiteral("Boulangerie Martin"), QStringLiteral("Structure : 6.0.0"),
            QStringLiteral("Paramètres : 7.0.0"), QStringLiteral("Version Soc Appli : 21005"), QString() }));
}

TEST_F(Installation, LeProgrammeNeCompletePROJETINIQueSIlNeNommeAucunDossier)
{
    const QString autre = tmp.filePath(QStringLiteral("autres"));
    QDir().mkpath(autre);
    const QString projet = win::cheminWindows(programme()) + QStringLiteral("\\PROJET.INI");
    QDir().mkpath(programme());
    const auto nom = [&] {
        QString n;
        core::LitProfil(QStringLiteral("Chemin"), QStringLiteral("Nom"), QString(), n, 500, projet);
        return n;
    };
    // Nothing named: the data folder in use is written.
    EXPECT_FALSE(installation::EnregistreDossierDonnees(programme(), autre, true).isEmpty());
    EXPECT_EQ(win::cheminLinux(nom()), autre);
    // A folder that exists is the user's choice: kept.
    EXPECT_TRUE(installation::EnregistreDossierDonnees(programme(), donnees(), true).isEmpty());
    EXPECT_EQ(win::cheminLinux(nom()), autre);
    // The installation itself names the folder it was given.
    EXPECT_FALSE(installation::EnregistreDossierDonnees(programme(), donnees()).isEmpty());
    EXPECT_EQ(win::cheminLinux(nom()), donnees());
}

TEST_F(Installation, LOutilDitPourquoiIlNePeutPasInstaller)
{
    // A data folder that cannot be made: a file stands in its place.
    vztest::ecrit(tmp.filePath(QStringLiteral("fichier")), "x");
    const vztest::ResultatOutil r = vztest::lanceOutil(QStringLiteral(VZ_INSTALLE),
        { QStringLiteral("--programme"), programme(), tmp.filePath(QStringLiteral("fichier/donnees")) },
        [&] {
            vztest::OptionsOutil o;
            o.environnement = { QStringLiteral("VZ_MACHINE=") + tmp.filePath(QStringLiteral("machine")) };
            return o;
        }());
    EXPECT_EQ(r.statut, 1);
    EXPECT_TRUE(r.erreur.startsWith("Installation impossible : ")) << r.erreur.toStdString();
}

} // namespace

// A new data folder's company masters hold the delivered VAT rubric set, so that a new company has it.
TEST_F(Installation, LesBasesMaitresNeuvesTiennentLesRubriquesDeTVA)
{
    ASSERT_NO_THROW(installe());
    for (const char* maitre : { "Vurezo.mdb", "STANDARD.MDB" }) {
        dao::Database db = dao::DBEngine().OpenDatabase(donnee(QString::fromLatin1(maitre)), false, true);
        for (const char* table : { "EnteteRubrique", "LigneRubriqueTVA", "DependanceRubrique" }) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + QString::fromLatin1(table), dao::dbOpenSnapshot);
            EXPECT_GT(vb::CLng(rs(0).Value()), 0) << maitre << ' ' << table;
            rs.Close();
        }
        db.Close();
    }
}

TEST_F(Installation, LesBasesMaitresNeuvesTiennentLesVuesDuControleDeTVAEtGardentCellesDeLUtilisateur)
{
    const auto vues = [this](const char* maitre, const QString& condition = QString()) {
        dao::Database db = dao::DBEngine().OpenDatabase(donnee(QString::fromLatin1(maitre)), false, true);
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Count(*) FROM SysContextes WHERE Type = 'CONTTVA'") + condition, dao::dbOpenSnapshot);
        const long n = vb::CLng(rs(0).Value());
        rs.Close();
        db.Close();
        return n;
    };
    ASSERT_NO_THROW(installe());
    for (const char* maitre : { "Vurezo.mdb", "STANDARD.MDB" }) {
        EXPECT_EQ(vues(maitre), 3) << maitre;
        EXPECT_EQ(vues(maitre, QStringLiteral(" AND Defaut")), 1) << maitre;
    }
    // A master whose views were changed keeps them as they are.
    {
        dao::Database db = dao::DBEngine().OpenDatabase(donnee(QStringLiteral("Vurezo.mdb")));
        db.Execute(QStringLiteral("DELETE FROM SysContextes WHERE Type = 'CONTTVA' AND Id > 1"), dao::dbFailOnError);
        db.Close();
    }
    ASSERT_NO_THROW(installe());
    EXPECT_EQ(vues("Vurezo.mdb"), 1);
    EXPECT_EQ(vues("STANDARD.MDB"), 3);
}

namespace {

QString reglage(const QString& donnees, const char* cle)
{
    QString valeur;
    core::LitProfil(QStringLiteral("DIVERS"), QString::fromLatin1(cle), QString(), valeur, 500,
        win::cheminWindows(QDir(donnees).filePath(QStringLiteral("VUREZO.ini"))));
    return valeur;
}

// A new installation shows the VAT menu and the EDIFACT exports; a data folder whose settings
// file is there already keeps it as it is, even without those keys.
TEST_F(Installation,
    UneNouvelleInstallationMontreLaTVALEDIFACTEtSaMethodeDeSauvegardeUnFichierExistantResteLeMeme)
{
    ASSERT_NO_THROW(installe());
    EXPECT_EQ(reglage(donnees(), "TVAV5"), QStringLiteral("O"));
    EXPECT_EQ(reglage(donnees(), "EDIFACT"), QStringLiteral("V2"));

    // The backup method a user finds, into "Sauvegardes Vurezo" of the documents folder, zipped.
    const auto methode = [&](const char* cle, const QString& donneesDe) {
        QString valeur;
        core::LitProfil(QStringLiteral("Méthode 0"), QString::fromUtf8(cle), QString(), valeur, 500,
            win::cheminWindows(QDir(donneesDe).filePath(QStringLiteral("VUREZO.ini"))));
        return valeur;
    };
    const QString sauvegardes
        = win::cheminWindows(QDir(win::dossierDocuments()).filePath(QStringLiteral("Sauvegardes Vurezo")));
    EXPECT_EQ(methode("Nom", donnees()), QStringLiteral("Dossier Sauvegardes Vurezo"));
    EXPECT_EQ(methode("Standard", donnees()), QStringLiteral("1 (+)"));
    EXPECT_EQ(methode("Sauvegarde", donnees()), sauvegardes);
    EXPECT_EQ(methode("Restauration", donnees()), sauvegardes);
    EXPECT_EQ(methode("Archives datées", donnees()), QStringLiteral("O"));

    const QString autres = tmp.filePath(QStringLiteral("autres"));
    QDir().mkpath(autres);
    // Under the name the program keeps it, or a plain one of any case that it will move there.
    for (const char* nom : { "VUREZO.ini.TXT", "vurezo.INI" }) {
        const QByteArray avant = "[Poste : 01]\r\nDerSoc=-SOC1\r\n";
        vztest::ecrit(QDir(autres).filePath(QString::fromLatin1(nom)), avant);
        ASSERT_NO_THROW(installation::InstalleDonnees(autres, programme()));
        EXPECT_EQ(vztest::contenu(QDir(autres).filePath(QString::fromLatin1(nom))), avant) << nom;
        QFile::remove(QDir(autres).filePath(QString::fromLatin1(nom)));
    }
}

} // namespace
