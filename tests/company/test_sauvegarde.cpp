// Backups of a company: the zip and copy round trips (every file identical afterwards), archives
// that would write outside the restore folder, names of a new company folder, the schedule at
// close with the date recorded only after a backup that succeeded, the commands of a
// workstation's own methods, and a company another workstation uses.

#include "disquettes.h"
#include "fermeture.h"
#include "fixture.h"
#include "platform/win/chemins.h"

#include "company/methodessauvegarde.h"
#include "company/sauvegarde.h"
#include "company/societes.h"
#include "core/ini.h"
#include "dialogs/saisie.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/win/machine.h"
#include "platform/win/renommage.h"
#include "tests/support/noms.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>
#include <functional>
#include <sys/stat.h>
#include <zip.h>

using namespace company;

namespace {

// Runs backups and restores of a small company on real files under a temporary folder, and
// compares that company before and after. SetUp builds the company SOC1 and opens it. A test then
// queues the answers to the message boxes on ecran, calls the code under test with fenetre, and
// reads back the files, the rows, the box texts and fenetre.historique. The fixtures derived from
// this one add commands, floppy disks or a second process that gets killed. The open company is
// shared through core::base().DbDossier, so a helper that reads rows needs it open, while a second
// process needs it closed.
class Sauvegarde : public CompanyTest
{
protected:
    // The order counts. The registry is initialised before it receives the company key, the
    // folders exist before the databases are created in them, and the services are installed
    // before OuvreSte is called through them. A failed ASSERT here makes GoogleTest skip the test
    // body, so a test can rely on an open company.
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        registre().CleSociete(QStringLiteral("SOC1"));
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        // A second company folder, left empty. It is there so that the code AUTRE counts as taken
        // when a test proposes it as the name of a new folder.
        QDir(donnees()).mkpath(QStringLiteral("AUTRE"));
        QDir(tmp.path()).mkpath(QStringLiteral("svg"));
        dao::Database db = dao::DBEngine().CreateDatabase(societe() + QStringLiteral("/VUREZO.mdb"));
        // These are the three columns lignes() reads back, one of each kind of value: a number, a
        // text and a decimal amount.
        db.Execute(QStringLiteral("CREATE TABLE Ecritures (Id LONG, Libelle TEXT(40), Montant DOUBLE)"));
        // The other tables every company database has had since its first version.
        for (const char* table : { "DefSte", "PlanCp", "Journaux", "EcrEnt" })
            db.Execute(QStringLiteral("CREATE TABLE %1 (Code TEXT(10))").arg(QLatin1String(table)));
        // Fifty rows, where row 3 is 'Pièce 3' with the amount 31.5. The first arg() replaces both
        // %1 markers with the row number, then the second fills %2. abime() later keeps only the
        // first ten.
        for (int i = 1; i <= 50; ++i)
            db.Execute(
                QStringLiteral("INSERT INTO Ecritures VALUES (%1, 'Pièce %1', %2)").arg(i).arg(i * 10.5));
        db.Close();
        // A second database without tables of its own, so that the round trips also carry a .mdb
        // file that is not the company's main one.
        dao::DBEngine().CreateDatabase(societe() + QStringLiteral("/PrmEdt.mdb")).Close();
        ecrit(societe() + QStringLiteral("/Ste.Dat"), "SOCIETE UN\r\n");
        ecrit(societe() + QStringLiteral("/StePref.Dat"), "[E20]O\r\n");
        installeServicesSociete(&societes);
        servicesSociete().OuvreSte();
        ASSERT_FALSE(core::base().DbDossier.isNothing());
        // This state lives outside the fixture, so it is put back to its default here; otherwise
        // one test would start with what the previous one left in it.
        etatSauvegarde() = {};
    }
    // Undoes SetUp from the inside out. The clock is released because a test may have fixed it,
    // and the fixed date would otherwise reach the tests that follow.
    void TearDown() override
    {
        autre.reinitialise();
        vb::Horloge::libere();
        // The company is closed through servicesSociete(), so this has to come before the services
        // are taken away on the next line.
        servicesSociete().FermeDossier();
        installeServicesSociete(nullptr);
        CompanyTest::TearDown();
    }

    QString societe() const { return donnees() + QStringLiteral("/SOC1"); }
    QString svg() const { return tmp.path() + QStringLiteral("/svg"); }
    // The backup folder as the code under test expects it, in Windows form. Tests append a file
    // name straight to it, as in svgWin() + "SOC1.zip", so they count on a separator at its end.
    QString svgWin() const { return vztest::dossierWindows(svg()); }

    // Every file of a folder with its bytes; a database (whose header the engine rewrites at each
    // opening) as the rows of each of its tables.
    QMap<QString, QByteArray> fichiers(const QString& dossier)
    {
        // The company is closed while its files are read and opened again before returning. A
        // caller that needs it closed afterwards, for instance to hand it to a second process,
        // must call FermeDossier again. The opening can also repair a restore that was stopped
        // halfway, so what the folder holds may change after the reading.
        servicesSociete().FermeDossier();
        QMap<QString, QByteArray> r;
        for (const QFileInfo& f : QDir(dossier).entryInfoList(QDir::Files)) {
            // The engine's lock and journal files: a database is compared by its rows.
            if (f.fileName().endsWith(QLatin1String(".ldb")) || f.fileName().endsWith(QLatin1String("-wal"))
                || f.fileName().endsWith(QLatin1String("-shm")))
                continue;
            // The map is sorted by file name, so two snapshots compare equal whatever order the
            // folder was listed in. Only the direct files are taken: QDir::Files leaves out
            // subfolders and hidden files.
            r.insert(f.fileName(),
                f.suffix() == QLatin1String("mdb") ? tables(f.filePath()) : contenu(f.filePath()));
        }
        servicesSociete().OuvreSte();
        return r;
    }
    // Turns a database into text that two snapshots can compare: the table name and a colon on one
    // line, then one line for each row with '|' after each value. The rows come in the engine's
    // own order, so a restored database must also give its tables and rows back in the same order.
    static QByteArray tables(const QString& chemin)
    {
        QByteArray r;
        dao::Database db = dao::DBEngine().OpenDatabase(chemin);
        for (int t = 0; t < db.tableDefs().Count(); ++t) {
            const QString nom = db.tableDefs()(t).Name();
            // The engine's system tables describe the file rather than the company, so they are
            // passed over, whatever the letter case of their prefix.
            if (nom.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) continue;
            r += nom.toUtf8() + ":\n";
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + nom, dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                // A Null is written as <Null>, which keeps it apart from an empty text. Without
                // that, a restore that turned one into the other would go unnoticed.
                for (int c = 0; c < rs.fields().Count(); ++c)
                    r += vb::CStr(vb::Variant(rs(c).Value()).isNull() ? vb::Variant(QStringLiteral("<Null>"))
                                                                      : rs(c).Value())
                             .toUtf8()
                        + '|';
                r += '\n';
            }
            rs.Close();
        }
        db.Close();
        return r;
    }
    // Reads the rows through the connection the program itself holds, not through a new one, so it
    // also shows that the company was really reopened after an operation. It needs the company
    // open. The ORDER BY makes two lists comparable.
    QStringList lignes()
    {
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Id, Libelle, Montant FROM Ecritures ORDER BY Id"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r << vb::CStr(rs(0).Value()) + u'|' + vb::CStr(rs(1).Value()) + u'|' + vb::CStr(rs(2).Value());
        rs.Close();
        return r;
    }
    // Changes both kinds of content: the database drops from 50 rows to 10, and StePref.Dat goes
    // from O to N. A restore that did nothing, or that handled only one of the two, then fails the
    // comparison. It runs on the open connection, so the company must be open.
    void abime()
    {
        core::base().DbDossier.Execute(QStringLiteral("DELETE FROM Ecritures WHERE Id > 10"));
        ecrit(societe() + QStringLiteral("/StePref.Dat"), "[E20]N\r\n");
    }
    // Declares method n in the shared settings, under the section "Méthode n". The same folder
    // serves for backup and restore, so a restore by this method looks where its backup wrote.
    // Calling it again with the same n replaces these four keys and leaves other keys of the
    // section as they were.
    void methode(int n, const QString& nom, const QString& standard, const QString& dossier)
    {
        const QString s = QStringLiteral("Méthode ") + QString::number(n);
        core::EcritIni(s, QStringLiteral("Nom"), nom);
        core::EcritIni(s, QStringLiteral("standard"), standard);
        core::EcritIni(s, QStringLiteral("sauvegarde"), dossier);
        core::EcritIni(s, QStringLiteral("restauration"), dossier);
    }
    void planifie(const QString& nom)
    {
        // The table has to exist before the DELETE below, and a company without a plan may not
        // have it yet.
        CreeTableSauvegarde();
        // Weekday counted from Monday gives 1 to 7, so one is taken off to index the list: a
        // Wednesday gives 3, index 2, "Mercredi". The names are also the column names of the
        // table, so they must be spelled as there.
        const QString jour
            = QStringList { "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche" }.at(
                vb::Weekday(vb::Date(), vb::vbMonday) - 1);
        // The old plan is removed first, so a second call in the same test replaces the method of
        // the day and leaves a single row. The name goes between quotes as it stands and so must
        // not contain an apostrophe.
        core::base().DbDossier.Execute(QStringLiteral("DELETE FROM SauveGarde"));
        core::base().DbDossier.Execute(
            QStringLiteral("INSERT INTO SauveGarde (Defaut, %1) VALUES (0, '%2')").arg(jour, nom));
    }

    // Its address is handed to installeServicesSociete, so it must live until TearDown installs
    // nullptr.
    FermetureImmediate societes;
    // Gathers the outcome of each operation in historique, oldest first. In the method tests its
    // TypeSR says which way to go: "1" for a backup, "2" for a restore.
    FenetreSauvegarde fenetre;
    // A second registry on the same data, which plays the other workstation. It stays idle until a
    // test initialises it, and TearDown resets it.
    RegistreTaches autre;
};

} // namespace

// The third argument chooses the form of the backup, true for a zip and false for a copied folder;
// the fourth asks for the secured variant. The snapshot is taken before the backup, and the
// company is changed between backup and restore, so equality at the end can only come from the
// restore.
TEST_F(Sauvegarde, UneArchiveZipRestaureChaqueFichierEtChaqueLigneALIdentique)
{
    const QMap<QString, QByteArray> avant = fichiers(societe());
    const QStringList lignesAvant = lignes();
    ecran->reponds(1); // "La sauvegarde est terminée"
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), true, false));
    EXPECT_TRUE(QFile::exists(svg() + QStringLiteral("/SOC1.zip")));
    EXPECT_TRUE(SauvegardeDuJour(vb::Date()));

    abime();
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1); // "La restauration est terminée."
    ASSERT_TRUE(RestaurationStandard(fenetre, svgWin(), true, false))
        << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(lignes(), lignesAvant);
    QMap<QString, QByteArray> apres = fichiers(societe());
    // svg.dat holds the date of the last backup. It did not exist when the first snapshot was
    // taken, so it is left out of the comparison.
    apres.remove(QStringLiteral("svg.dat"));
    EXPECT_EQ(apres, avant);
    ASSERT_EQ(fenetre.historique.size(), 2);
    EXPECT_EQ(fenetre.historique.at(0).ok, std::optional<bool>(true));
    EXPECT_EQ(fenetre.historique.at(1).ok, std::optional<bool>(true));
    // The staging folder in which a restore prepares the company must be gone once the restore has
    // ended. QFile::exists is also true for a folder, so the check covers it.
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.rst")));
    // Zero here means that no box appeared beyond those the test had prepared an answer for.
    EXPECT_EQ(ecran->inattendues(), 0);
    const QByteArray historique = contenu(donnees() + QStringLiteral("/svgrst.irs"));
    EXPECT_TRUE(historique.contains("dossier=\"SOC1\" resultat=\"Ok\"")) << historique.constData();
    EXPECT_TRUE(historique.contains(QString(QStringLiteral("origine=\"") + svgWin() + QStringLiteral("SOC1.zip")).toUtf8())) << historique.constData();
}

TEST_F(Sauvegarde, UneCopieAvecSonManifesteRestaureChaqueFichierALIdentique)
{
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, false));
    const QByteArray manifeste = contenu(svg() + QStringLiteral("/SOC1/SOC1.svg"));
    // The manifest is one text: the company code first, each file name between semicolons, such as
    // ";Ste.Dat;", and "####" as its end mark. The names come from the snapshot, so a file left
    // out of the manifest fails here.
    EXPECT_TRUE(manifeste.startsWith("SOC1;")) << manifeste.constData();
    EXPECT_TRUE(manifeste.endsWith(";####"));
    for (const QString& f : avant.keys())
        EXPECT_TRUE(manifeste.contains((';' + f + ';').toLatin1())) << f.toStdString();
    // The manifest belongs to the copy alone; one left in the company folder would become a file
    // of the company at the next backup.
    EXPECT_FALSE(QFile::exists(societe() + QStringLiteral("/SOC1.svg")));
    EXPECT_EQ(textesBoites().last(), QStringLiteral("La sauvegarde est terminée"));

    abime();
    // One answer is enough: unlike the zip restore, a restore from a copied folder shows only the
    // question, and the check for unexpected boxes at the end confirms it.
    ecran->reponds(QStringLiteral("Oui"));
    ASSERT_TRUE(RestaurationStandard(fenetre, svgWin(), false, false))
        << textesBoites().join(u'\n').toStdString();
    QMap<QString, QByteArray> apres = fichiers(societe());
    apres.remove(QStringLiteral("svg.dat"));
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(ecran->inattendues(), 0);
}

// The secured backup goes to "_SOC1" instead of "SOC1", beside the ordinary copy, so one does not
// overwrite the other. Its closing message differs too.
TEST_F(Sauvegarde, UneSauvegardeSecuriseeVaDansLeDossierSouligne)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, true));
    EXPECT_TRUE(QFile::exists(svg() + QStringLiteral("/_SOC1/SOC1.svg")));
    EXPECT_EQ(textesBoites().last(), QStringLiteral("La sauvegarde sécurisée est terminée"));
}

TEST_F(Sauvegarde, UneSauvegardePresenteEstEcraseeApresLaQuestion)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, false));
    // A file no backup would write. Its absence after the second backup shows that the old folder
    // was replaced and not merely written over.
    ecrit(svg() + QStringLiteral("/SOC1/ancien.txt"), "ancien");
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, false));
    // Box 0 closed the first backup, box 1 is the question asked by the second, and box 2 closes
    // it.
    EXPECT_TRUE(textesBoites().at(1).startsWith(
        QStringLiteral("Une sauvegarde est déjà présente à cet emplacement :")));
    EXPECT_TRUE(textesBoites().at(1).contains(QStringLiteral(" Dossier SOC1 sauvegardé le ")));
    EXPECT_FALSE(QFile::exists(svg() + QStringLiteral("/SOC1/ancien.txt")));

    // Refusing to overwrite makes the call return false, so the caller can tell it from a backup
    // that was made.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(SauvegardeStandard(fenetre, svgWin(), false, false));
}

TEST_F(Sauvegarde, UneRestaurationDansUnNouveauDossierLaisseLeDossierEnCours)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), true, false));
    // The archive no longer carries the code of the open company, which leads to the choice of
    // restoring into a new folder.
    QFile::rename(svg() + QStringLiteral("/SOC1.zip"), svg() + QStringLiteral("/AUTRE.zip"));
    const QMap<QString, QByteArray> enCours = fichiers(societe());
    // Proposed in this order: a name that is no company code, the code of an existing folder, then
    // a free one. takeFirst needs a name left in the list, so the dialog may be opened three times
    // and no more.
    QStringList noms { QStringLiteral("trop.long.9"), QStringLiteral("AUTRE"), QStringLiteral("NOUVEAU") };
    // Takes the place of the user in the input dialog: it fills in the next name and confirms. The
    // cast relies on frmInput being driven by a DemandeSaisie.
    ecran->quandOuverture(QStringLiteral("frmInput"), [&](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& d = static_cast<dialogs::DemandeSaisie&>(l);
        d.texte = noms.takeFirst();
        d.valide = true;
        return true;
    });
    ecran->reponds(QStringLiteral("Nouveau dossier"));
    ecran->reponds(1); // the refused names
    ecran->reponds(1);
    ecran->reponds(1); // "La restauration est terminée."
    ASSERT_TRUE(RestaurationStandard(fenetre, svgWin(), true, false))
        << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/NOUVEAU/VUREZO.mdb")));
    // The new company is made beside the open one, which keeps its files and stays the current
    // company.
    EXPECT_EQ(fichiers(societe()), enCours);
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
}

// A wrong archive on a removable unit is refused with its reason, and that box is the last: the
// file was there, so no "does not exist" follows it.
TEST_F(Sauvegarde, UneMauvaiseArchiveSurUneUniteAmovibleDitPourquoiEtRienDePlus)
{
    // Declares E: as a removable unit whose contents are the backup folder, so the restore below
    // goes through the request for a disk.
    ecrit(racine() + QStringLiteral("/lecteurs.ini"), ("[E]\nDossier=" + svg() + "\nType=Amovible\n").toUtf8());
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(svg() + QStringLiteral("/SOC1.zip")).constData(),
            ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        // Plain text under the name of the database. libzip reads a buffer source only when the
        // archive is closed, so the bytes are static; the -1 drops the final zero of the string.
        static const char lettre[] = "Cher client, veuillez trouver ci-joint";
        zip_file_add(z, "VUREZO.mdb", zip_source_buffer(z, lettre, sizeof lettre - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->reponds(1); // the volume
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, QStringLiteral("E:"), true, false));
    const QStringList boites = textesBoites();
    // Three boxes: the request for the disk, the question, and the refusal. A fourth would be a
    // second explanation for the same failure.
    ASSERT_EQ(boites.size(), 3) << boites.join(u'\n').toStdString();
    EXPECT_TRUE(boites.last().contains(QStringLiteral("VUREZO.mdb : le fichier n'est pas une base de données")))
        << boites.last().toStdString();
    EXPECT_EQ(fichiers(societe()), avant);
    EXPECT_EQ(ecran->inattendues(), 0);
}

namespace {

// One archive entry to be refused: the test name, the name of the entry, and whether the entry is
// a symbolic link. PrintTo makes GoogleTest show the name of a failing case instead of its raw
// bytes.
struct CasArchive
{
    const char* nom;
    const char* entree;
    bool lien;
    friend void PrintTo(const CasArchive& c, std::ostream* os) { *os << c.nom; }
};

class ArchiveRefusee : public Sauvegarde, public ::testing::WithParamInterface<CasArchive>
{
};

// Writes an archive with an ordinary entry followed by the one to be refused. The order makes the
// test stricter: a restore that wrote entries as it met them would already have put down the first
// when it reached the second.
void archive(const QString& chemin, const char* entree, bool lien)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const char bon[] = "bon";
    // These three bytes are no database either, yet the box expected is the one about the name, so
    // names are checked before contents.
    zip_file_add(z, "VUREZO.mdb", zip_source_buffer(z, bon, 3, 0), 0);
    static const char mauvais[] = "/etc/passwd";
    const zip_int64_t i = zip_file_add(z, entree, zip_source_buffer(z, mauvais, sizeof mauvais - 1, 0), 0);
    // In an entry of Unix origin the upper 16 bits of the external attributes hold the file mode.
    // S_IFLNK with 0777 is 0xA1FF, which gives 0xA1FF0000 after the shift. The content of such an
    // entry is the target of the link, here an absolute path.
    if (lien)
        zip_file_set_external_attributes(
            z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

TEST_P(ArchiveRefusee, RienNEstEcritEtLeDossierResteCeQuIlEtait)
{
    archive(svg() + QStringLiteral("/SOC1.zip"), GetParam().entree, GetParam().lien);
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, svgWin(), true, false));
    EXPECT_TRUE(
        textesBoites().last().startsWith(QStringLiteral("L'archive contient un nom de fichier refusé")))
        << textesBoites().last().toStdString();
    EXPECT_EQ(fichiers(societe()), avant);
    // From the staging folder SOC1.rst, "../x" leads to this path. The line after it looks one
    // possible step further up, in the temporary folder itself.
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/x")));
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.rst")));
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(false));
}

// Each entry would leave the restore folder in its own way. "a/../../x" goes down one level and up
// two, so it ends at "../x" although it does not begin with dots. The last one has a harmless name
// and is refused only because it is a link.
const CasArchive kArchives[] = {
    { "RemonteDuDossier", "../x", false },
    { "RemonteApresUnSousDossier", "a/../../x", false },
    { "CheminAbsolu", "/etc/x", false },
    { "CheminWindowsAbsolu", "\\x", false },
    { "Lecteur", "C:x", false },
    { "Lien", "lien", true },
};
INSTANTIATE_TEST_SUITE_P(Cas, ArchiveRefusee, ::testing::ValuesIn(kArchives), vztest::NomLisible());

namespace {

// A proposed folder name and the verdict expected. The name is UTF-8 text, and cas is used only to
// name the test.
struct CasNom
{
    const char* cas;
    const char* nom;
    bool accepte;
    friend void PrintTo(const CasNom& c, std::ostream* os) { *os << c.cas; }
};

class NomDossier : public Sauvegarde, public ::testing::WithParamInterface<CasNom>
{
};

} // namespace

TEST_P(NomDossier, SeulUnCodeDeSocieteNouveauEstAccepte)
{
    // Meant for the refusal box. For an accepted name, or an empty one, no box is shown and this
    // answer stays unused.
    ecran->reponds(1);
    EXPECT_EQ(VerifNomDossierSauvegarde(QString::fromUtf8(GetParam().nom)), GetParam().accepte);
    // An empty name is refused without a word, as when the user gives up. "nouveau" is neither
    // accepted nor empty, so a box is expected; for "NOUVEAU1" and for "" there must be none.
    EXPECT_EQ(ecran->boites().isEmpty(), GetParam().accepte || QString::fromUtf8(GetParam().nom).isEmpty());
}

// The limits of a company code: eight characters pass and nine do not, and lower case is refused.
// AUTRE is valid in form but SetUp has made its folder, so it is refused as already present.
const CasNom kNoms[] = {
    { "CodeNouveau", "NOUVEAU1", true },
    { "HuitCaracteres", "ABCDEFGH", true },
    { "Vide", "", false },
    { "Point", ".", false },
    { "PointPoint", "..", false },
    { "Blanc", " ", false },
    { "Minuscules", "nouveau", false },
    { "NeufCaracteres", "ABCDEFGHI", false },
    { "Arobase", "A@B", false },
    { "Antislash", "A\\B", false },
    { "DossierExistant", "AUTRE", false },
    { "DossierExistantEnMinuscules", "autre", false },
};
INSTANTIATE_TEST_SUITE_P(Cas, NomDossier, ::testing::ValuesIn(kNoms), vztest::NomLisible());

TEST_F(Sauvegarde, LaDateEnregistreeEstLuePourLeJourEtUnEnregistrementIlisibleNeCompteCommeRien)
{
    // With no svg.dat yet, the answer is that no backup was made that day.
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
    // A VB date is a number of days, with the time of day as its fraction: 10:15:02 is 36902
    // seconds out of 86400, about 0.427. Adding the two serials gives the full moment.
    vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2026, 3, 12).serie + vb::TimeSerial(10, 15, 2).serie));
    EcritDateSauvegarde();
    const QByteArray octets = contenu(societe() + QStringLiteral("/svg.dat"));
    // The record has a fixed size of 128 bytes and begins with the length of its text on two
    // bytes, low byte first: 0x13 is 19, the length of "12/03/2026 10:15:02".
    ASSERT_EQ(octets.size(), 128);
    EXPECT_EQ(octets.mid(0, 2), QByteArray("\x13\x00", 2));
    EXPECT_EQ(LitDateSauvegarde(), QStringLiteral("12/03/2026 10:15:02"));
    EXPECT_TRUE(SauvegardeDuJour(vb::DateSerial(2026, 3, 12)));
    EXPECT_FALSE(SauvegardeDuJour(vb::DateSerial(2026, 3, 13)));
    // A length of 0xFFFF with no text behind it. The record cannot be read, and that must lead to
    // a new backup rather than to an error.
    ecrit(societe() + QStringLiteral("/svg.dat"), QByteArray("\xff\xff", 2));
    EXPECT_FALSE(SauvegardeDuJour(vb::DateSerial(2026, 3, 12)));
}

TEST_F(Sauvegarde, LaSauvegardeProgrammeeDuJourSeFaitUneFoisEtNeDemandePlusRien)
{
    // The plan names its method, not a position. This first method points to another folder, so
    // the archive found in SOC1 below shows that the second one was run.
    methode(0, QStringLiteral("Autre"), QStringLiteral("1"), svgWin() + QStringLiteral("\\autre"));
    methode(1, QStringLiteral("Quotidienne"), QStringLiteral("1+"), svgWin() + QStringLiteral("\\$Dossier"));
    planifie(QStringLiteral("Quotidienne"));
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    SauvegardeProgrammee(fenetre, OptionSauvegarde);
    EXPECT_TRUE(textesBoites().first().startsWith(QStringLiteral("La sauvegarde programmée aujourd'hui")));
    EXPECT_TRUE(QFile::exists(svg() + QStringLiteral("/SOC1/SOC1.zip")));
    EXPECT_TRUE(SauvegardeDuJour(vb::Date()));
    EXPECT_EQ(nombre(QStringLiteral("115")), 0);

    // The first run recorded today's date, so the second call returns without a question and the
    // number of boxes does not move.
    const int avant = static_cast<int>(ecran->boites().size());
    SauvegardeProgrammee(fenetre, OptionSauvegarde);
    EXPECT_EQ(ecran->boites().size(), avant);
}

// A company that has not chosen its default method takes the installation's, counted after the
// standard method among the methods that have a name; its own choice, once made, wins.
TEST_F(Sauvegarde, SansChoixDeLaSocieteLaMethodeDeLInstallationEstLaPositionParDefaut)
{
    // With no method declared, the default is position 0, the standard method.
    EXPECT_EQ(LitReglageSauvegarde().defaut, 0);
    methode(0, QStringLiteral("Autre"), QStringLiteral("1"), svgWin() + QStringLiteral("\\autre"));
    // Number 1 is left undeclared on purpose. The standard method is position 0, "Autre" is 1, and
    // this one is 2 because only methods with a name are counted, not the gaps between their
    // section numbers.
    methode(2, MethodeSauvegardesVurezo, QStringLiteral("1 (+)"), svgWin());
    const ReglageSauvegarde r = LitReglageSauvegarde();
    EXPECT_FALSE(r.existe);
    EXPECT_EQ(r.defaut, 2);
    // The row the weekly plan makes keeps that default.
    EcritPlanning(QStringList { QStringLiteral("Autre") } + QStringList(6));
    // The plan just written has seven entries, one a day, with only Monday filled. Writing it
    // creates the settings row, and from then on the default is read from that row, so it must
    // have been stored there.
    EXPECT_TRUE(LitReglageSauvegarde().existe);
    EXPECT_EQ(LitReglageSauvegarde().defaut, 2);
    EcritReglageSauvegarde({ true, 1, QString() });
    EXPECT_EQ(LitReglageSauvegarde().defaut, 1);
}

TEST_F(Sauvegarde, UneReponseNonOuUneMethodeInconnueNeSauvegardeRien)
{
    methode(0, QStringLiteral("Quotidienne"), QStringLiteral("1+"), svgWin());
    // A plan whose method no longer exists is passed over without a box, since closing the company
    // must not stop on it.
    planifie(QStringLiteral("Inconnue"));
    SauvegardeProgrammee(fenetre, OptionSauvegarde);
    EXPECT_TRUE(ecran->boites().isEmpty());

    planifie(QStringLiteral("Quotidienne"));
    ecran->reponds(QStringLiteral("Non"));
    ecran->reponds(1);
    SauvegardeProgrammee(fenetre, OptionSauvegarde);
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Sauvegarde non effectuée."));
    // A refusal leaves the date unrecorded, so the program can offer the backup again the same
    // day.
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
}

TEST_F(Sauvegarde, SansQuestionDansSteIniLaSauvegardeProgrammeeDemarreDirectement)
{
    methode(0, QStringLiteral("Quotidienne"), QStringLiteral("1+"), svgWin());
    planifie(QStringLiteral("Quotidienne"));
    // This setting of the company removes the question. The list of boxes is compared whole, so
    // the closing message must be the only one.
    core::EcritIniAux(QStringLiteral("Sauvegarde"), QStringLiteral("Question"), QStringLiteral("non"));
    ecran->reponds(1);
    SauvegardeProgrammee(fenetre, OptionSauvegarde);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("La sauvegarde est terminée") });
}

TEST_F(Sauvegarde, UneSocieteOuverteParUnAutrePosteNEstPasSauvegardee)
{
    ASSERT_TRUE(autre.InitTache());
    autre.CleSociete(QStringLiteral("SOC1"));
    // An empty text means the reservation was obtained. From here on the other registry holds
    // SOC1, and a backup that needs the company to itself has to give up.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("-1"), QString()).isEmpty());
    ecran->reponds(1);
    EXPECT_FALSE(SauvegardeStandard(fenetre, svgWin(), true, false));
    EXPECT_TRUE(
        textesBoites().last().startsWith(QStringLiteral("Vous ne pouvez pas lancer cette option tant que")));
    EXPECT_FALSE(QFile::exists(svg() + QStringLiteral("/SOC1.zip")));
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(false));
    // The refused backup must leave this workstation working, with the company still open.
    EXPECT_FALSE(core::base().DbDossier.isNothing());

    ecran->vide();
    ecran->reponds(1);
    EXPECT_FALSE(SauvegardeStandard(fenetre, svgWin(), false, false));
    // The copy form is refused just as early: neither a database, nor a manifest, nor a manifest
    // prepared in the company folder.
    EXPECT_FALSE(QFile::exists(svg() + QStringLiteral("/SOC1/VUREZO.mdb")));
    EXPECT_FALSE(QFile::exists(svg() + QStringLiteral("/SOC1/SOC1.svg")));
    EXPECT_FALSE(QFile::exists(societe() + QStringLiteral("/SOC1.svg")));
}

namespace {

// Archives holding no usable company. Each is refused before anything of the company is touched,
// with a box naming the reason, and every file of the company keeps its bytes.
struct CasArchiveInutilisable
{
    // The entries come from a function, not from stored bytes, because some cases need a real
    // database that can only be made in the scratch folder once the test runs.
    const char* nom;
    // The entries, made in a scratch folder from the company's own database when needed.
    std::function<QList<std::pair<QString, QByteArray>>(const QString& scratch)> entrees;
    const char* motif; // in the refusal box
    friend void PrintTo(const CasArchiveInutilisable& c, std::ostream* os) { *os << c.nom; }
};

// Gives an empty array for a file that cannot be opened, so a missing file and an empty one look
// alike to the caller.
QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sound database of the engine with the tables named.
QByteArray base(const QString& scratch, const QStringList& tables)
{
    // The file name depends only on the number of tables: modele0.mdb for none, modele5.mdb for
    // the company's five. Two lists of the same length share it, so the file of an earlier call is
    // removed first.
    const QString chemin = scratch + QStringLiteral("/modele%1.mdb").arg(tables.size());
    QFile::remove(chemin);
    dao::Database db = dao::DBEngine().CreateDatabase(chemin);
    for (const QString& t : tables)
        db.Execute(QStringLiteral("CREATE TABLE %1 (Code TEXT(10))").arg(t));
    // Closed before it is read, so the engine has finished with the file when its bytes are taken.
    db.Close();
    return lit(chemin);
}

// The five tables SetUp gives the company. A database with these gets past the table check, so a
// case built on it is refused for its own reason.
const QStringList kTablesSociete { "DefSte", "PlanCp", "Journaux", "EcrEnt", "Ecritures" };
// A text that differs from the company's own Ste.Dat. If a refused archive let it through, the
// byte comparison would show it.
const std::pair<QString, QByteArray> kSteDat { "Ste.Dat", "SOCIETE PIRATE\r\n" };

// Each case pairs an archive with the words its refusal must contain. They go from no usable file
// at all to a sound main database beside a bad companion, so each check has to act on its own.
const CasArchiveInutilisable kInutilisables[] = {
    { "BaseQuiEstUnTexte",
        [](const QString&) {
            return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", "ceci n'est pas une base\r\n" },
                kSteDat };
        },
        "VUREZO.mdb : le fichier n'est pas une base de données" },
    { "SansBaseDeLaSociete",
        [](const QString&) { return QList<std::pair<QString, QByteArray>> { kSteDat }; },
        "la sauvegarde ne contient pas la base de la société (Vurezo.mdb)" },
    { "BaseVide",
        [](const QString& s) { return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", base(s, {}) } }; },
        "VUREZO.mdb : la table DefSte manque" },
    { "BaseDeZeroOctet",
        [](const QString&) { return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", {} } }; },
        "VUREZO.mdb : le fichier n'est pas une base de données" },
    { "BaseFaiteDeZeros",
        [](const QString&) {
            // 8 << 20 is 8,388,608 bytes, all zero: a file of a believable size without a database
            // header, where the case before it has no bytes at all.
            return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", QByteArray(8 << 20, '\0') } };
        },
        "VUREZO.mdb : le fichier n'est pas une base de données" },
    { "BaseEndommagee",
        [](const QString& s) {
            QByteArray b = base(s, kTablesSociete);
            // Bytes 16 and 17 of the file give its page size, high byte first: 0x10 and 0x00 make
            // 4096. Damage begins at the second page, so the header stays readable and only an
            // examination of the contents finds it.
            const int page = (quint8(b[16]) << 8) | quint8(b[17]);
            // A fixed pattern that changes from one byte to the next and is the same in each run:
            // offset 4096 gives 0x5A, offset 4097 gives 0x57.
            for (qsizetype i = page; i < b.size(); ++i)
                b[i] = char(0x5A ^ (i * 13));
            return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", b } };
        },
        "VUREZO.mdb : la base est endommagée" },
    { "BasesDEditionQuiEstUnTexte",
        [](const QString& s) {
            return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", base(s, kTablesSociete) },
                { "PrmEdt.mdb", "texte" } };
        },
        "PrmEdt.mdb : le fichier n'est pas une base de données" },
    { "DeuxBasesQuiNeDifferentQueParLaCasse",
        [](const QString& s) {
            // On Windows these two names are the same file, so the second would replace the first.
            // The refusal names the second, as it is spelled in the archive.
            return QList<std::pair<QString, QByteArray>> { { "VUREZO.mdb", base(s, kTablesSociete) },
                { "vurezo.MDB", "texte" } };
        },
        "L'archive contient deux fois le fichier vurezo.MDB" },
};

// Compares raw bytes where its base compares rows, since a refused archive must leave even the
// database files as they were.
class ArchiveInutilisable : public Sauvegarde, public ::testing::WithParamInterface<CasArchiveInutilisable>
{
protected:
    // The bytes of every file of the company (the engine's own files aside).
    QMap<QString, QByteArray> octets()
    {
        // Unlike fichiers(), this does not close and reopen the company, because reopening makes
        // the engine rewrite the database header. Hidden files are taken too, so a leftover under
        // such a name would be seen.
        QMap<QString, QByteArray> r;
        for (const QFileInfo& f : QDir(societe()).entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString n = f.fileName();
            if (n.endsWith(QLatin1String(".ldb")) || n.endsWith(QLatin1String("-wal"))
                || n.endsWith(QLatin1String("-shm")))
                continue;
            r.insert(n, lit(f.filePath()));
        }
        return r;
    }
};

} // namespace

TEST_P(ArchiveInutilisable, EstRefuseeEtLaSocieteGardeChaqueOctet)
{
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(svg() + QStringLiteral("/SOC1.zip")).constData(),
            ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        const auto entrees = GetParam().entrees(tmp.path());
        QList<QByteArray> gardes; // alive until the archive is closed
        // Inside this loop donnees is the content of the entry and hides the fixture's function.
        // The list may move its QByteArray objects as it grows, but the bytes they point to stay
        // in place, so the pointers given to libzip remain valid.
        for (const auto& [nom, donnees] : entrees) {
            gardes.append(donnees);
            zip_file_add(z, nom.toUtf8().constData(),
                zip_source_buffer(z, gardes.last().constData(), zip_uint64_t(gardes.last().size()), 0), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    const QMap<QString, QByteArray> avant = octets();
    const QStringList lignesAvant = lignes();
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, svgWin(), true, false));
    const QString box = textesBoites().last();
    EXPECT_TRUE(box.contains(QString::fromUtf8(GetParam().motif))) << box.toStdString();
    EXPECT_FALSE(textesBoites().join(u'\n').contains(QStringLiteral("La restauration est terminée")));
    EXPECT_EQ(octets(), avant);
    // The refusal comes before the company is closed for replacement, or it is opened again; in
    // both cases the user can go on working.
    EXPECT_FALSE(core::base().DbDossier.isNothing()) << "the company stays open";
    EXPECT_EQ(lignes(), lignesAvant);
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.rst")));
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(false));
    EXPECT_EQ(ecran->inattendues(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cas, ArchiveInutilisable, ::testing::ValuesIn(kInutilisables), vztest::NomLisible());

// The same check guards a restore from a copied folder.
TEST_F(Sauvegarde, UneCopieDontLaBaseEstUnTexteEstRefuseeSansToucherLaSociete)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, false));
    // The manifest is left intact and still lists this file, so only a look at the content can
    // refuse the copy.
    ecrit(svg() + QStringLiteral("/SOC1/VUREZO.mdb"), "plus une base");
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, svgWin(), false, false));
    EXPECT_TRUE(textesBoites().last().contains(QStringLiteral("le fichier n'est pas une base de données")))
        << textesBoites().last().toStdString();
    EXPECT_EQ(fichiers(societe()), avant);
}

TEST_F(Sauvegarde, UneCopieDUnAutreLogicielNEstPasRestauree)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, false));
    // An empty file under this name is enough to mark the copy as made by other software.
    ecrit(svg() + QStringLiteral("/SOC1/AUTRELOG.sgf"), {});
    // The company is changed first, so a restore that went ahead in spite of its message would
    // bring back 50 rows and be noticed.
    abime();
    const QStringList apresDegat = lignes();
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, svgWin(), false, false));
    EXPECT_TRUE(textesBoites().last().startsWith(QStringLiteral("Cette sauvegarde n'a pas été créée ")));
    EXPECT_EQ(lignes(), apresDegat);
}

TEST_F(Sauvegarde, UnFichierManquantDansLaCopieLaisseLaSocieteCommeElleEtait)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), false, false));
    // A file that cannot be read any more: its copy fails half way.
    QFile::remove(svg() + QStringLiteral("/SOC1/Ste.Dat"));
    // The link points to a file that does not exist. The name is still present in the copy, but
    // opening it fails, which stops the restore while files are being copied.
    ASSERT_TRUE(QFile::link(svg() + QStringLiteral("/perdu"), svg() + QStringLiteral("/SOC1/Ste.Dat")));
    abime();
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, svgWin(), false, false));
    EXPECT_TRUE(textesBoites().last().startsWith(QStringLiteral("Le fichier Ste.Dat n'a pu être copié.")))
        << textesBoites().last().toStdString();
    // The snapshot was taken after abime(), so files copied before the failure must not have
    // reached the company folder.
    EXPECT_EQ(fichiers(societe()), avant);
    EXPECT_FALSE(core::base().DbDossier.isNothing());
}

TEST_F(Sauvegarde, UnLecteurDeCederomEstRefusePourUneSauvegardeEtAcceptePourUneRestauration)
{
    ecran->reponds(1);
    // The archive is made while the folder is still reached directly, because the unit declared
    // next accepts no backup.
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), true, false));
    ecrit(racine() + QStringLiteral("/lecteurs.ini"), ("[E]\nDossier=" + svg() + "\nType=CDROM\n").toUtf8());
    ecran->reponds(1);
    EXPECT_FALSE(SauvegardeStandard(fenetre, QStringLiteral("E:\\"), true, false));
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Impossible de sauvegarder le dossier sur cette unité ."));
    // A restore only reads the unit, so the same E: is accepted for it, and the rows go from 10
    // back to 50.
    abime();
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    EXPECT_TRUE(RestaurationStandard(fenetre, QStringLiteral("E:\\"), true, false)) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(lignes().size(), 50);
}

TEST_F(Sauvegarde, UneTableSansDimancheLeRecoit)
{
    // The table as an older company has it, with six days. CreeTableSauvegarde must add the
    // missing column to the existing table, not merely create the table when it is absent.
    core::base().DbDossier.Execute(QStringLiteral("CREATE TABLE SauveGarde (Defaut SHORT, Unite TEXT(50), "
                                                  "Lundi TEXT(30), Mardi TEXT(30), Mercredi TEXT(30), "
                                                  "Jeudi TEXT(30), Vendredi TEXT(30), Samedi TEXT(30))"));
    CreeTableSauvegarde();
    // The open database keeps its list of table definitions; it is read again here so that the new
    // column can be seen.
    core::base().DbDossier.tableDefs().Refresh();
    EXPECT_TRUE(core::base()
                    .DbDossier.tableDefs()(QStringLiteral("SauveGarde"))
                    .fields()
                    .contains(QStringLiteral("Dimanche")));
}

TEST_F(Sauvegarde, DollarDossierNeRemplaceQueLaPremiereOccurrence)
{
    // Replaced by the code of the current company, SOC1. The second occurrence stays as written,
    // and so does "$dossier" below, because the match respects letter case.
    EXPECT_EQ(RemplaceDossier(QStringLiteral("E:\\Svg\\$Dossier\\$Dossier")),
        QStringLiteral("E:\\Svg\\SOC1\\$Dossier"));
    EXPECT_EQ(RemplaceDossier(QStringLiteral("E:\\$dossier")), QStringLiteral("E:\\$dossier"));
}

// ---------------------------------------------------------------- methods of commands

namespace {

class Commandes : public Sauvegarde
{
protected:
    // Splits a method over two places: its name and kind go to the shared settings, its command
    // lines to the workstation's own file. Only lines from the second place may be run. The value
    // "0" of the key standard marks a method made of commands.
    void commandes(int n, const QString& lignes)
    {
        core::EcritIni(QStringLiteral("Méthode ") + QString::number(n), QStringLiteral("Nom"),
            QStringLiteral("Externe"));
        core::EcritIni(
            QStringLiteral("Méthode ") + QString::number(n), QStringLiteral("standard"), QStringLiteral("0"));
        core::EcritProfil(QStringLiteral("Méthode ") + QString::number(n), QStringLiteral("sauvegarde"),
            lignes, FichierMethodesPoste());
    }
    // A file the commands create with touch, so its presence proves that a command ran and its
    // absence that it did not.
    QString trace() const { return tmp.path() + QStringLiteral("/trace"); }
};

} // namespace

TEST_F(Commandes, ChaqueLigneEstUnProgrammeAvecSesArgumentsEtLaDateSuitLeSucces)
{
    // "<>" separates the commands of a method. $Dossier is replaced before the run, so the first
    // command creates "trace-SOC1".
    commandes(0,
        QStringLiteral("touch ") + trace() + QStringLiteral("-$Dossier<>touch ") + trace()
            + QStringLiteral("-2"));
    fenetre.TypeSR = QStringLiteral("1");
    EXPECT_TRUE(ExecuteMethodeSauvegarde(fenetre, 0, false)) << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(trace() + QStringLiteral("-SOC1")));
    EXPECT_TRUE(QFile::exists(trace() + QStringLiteral("-2")));
    EXPECT_TRUE(SauvegardeDuJour(vb::Date()));
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(true));
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/QORSVG01")));
    EXPECT_FALSE(core::base().DbDossier.isNothing());
}

TEST_F(Commandes, UneCommandeQuiEchoueArreteLaSuiteEtNEnregistreAucuneDate)
{
    // The program false does nothing but fail, so the touch after it must not be run.
    commandes(0, QStringLiteral("false<>touch ") + trace());
    fenetre.TypeSR = QStringLiteral("1");
    ecran->reponds(1);
    EXPECT_FALSE(ExecuteMethodeSauvegarde(fenetre, 0, false));
    EXPECT_EQ(textesBoites().last().split(u'\n').mid(0, 2),
        QStringList({ "La commande suivante a échoué :", "false" }));
    EXPECT_FALSE(QFile::exists(trace()));
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(false));

    // A program that cannot be started counts as a failed command: the call returns false and no
    // date is recorded.
    commandes(0, QStringLiteral("programme-introuvable-de-vurezo"));
    ecran->reponds(1);
    EXPECT_FALSE(ExecuteMethodeSauvegarde(fenetre, 0, false));
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
}

TEST_F(Commandes, LesCommandesDuFichierPartageNeSontPasLancees)
{
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Externe"));
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("standard"), QStringLiteral("0"));
    // The command is placed in the shared settings, where each workstation would read it. It must
    // be ignored, with a box saying that this workstation defines none.
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("sauvegarde"),
        QString(QStringLiteral("touch ") + trace()));
    fenetre.TypeSR = QStringLiteral("1");
    ecran->reponds(1);
    EXPECT_FALSE(ExecuteMethodeSauvegarde(fenetre, 0, false));
    EXPECT_FALSE(QFile::exists(trace()));
    EXPECT_TRUE(textesBoites().last().startsWith(
        QStringLiteral("Aucune commande de cette méthode n'est définie sur ce poste.")));
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/Execute.bat")));
}

TEST_F(Sauvegarde, UneUniteAmovibleRecoitLArchiveEtLaRestaure)
{
    ecrit(racine() + QStringLiteral("/lecteurs.ini"), ("[E]\nDossier=" + svg() + "\nType=Amovible\n").toUtf8());
    const QStringList avant = lignes();
    ecran->reponds(1); // "Veuillez insérer la disquette N° 1"
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, QStringLiteral("E:"), true, false)) << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(textesBoites().first().startsWith(QStringLiteral("Veuillez insérer la disquette N° 1 dans le lecteur E:")));
    EXPECT_TRUE(QFile::exists(svg() + QStringLiteral("/SOC1.zip")));

    abime();
    // Forgets the boxes of the backup, so that what is counted from here on belongs to the
    // restore.
    ecran->vide();
    ecran->reponds(1); // the volume
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1); // "La restauration est terminée."
    ASSERT_TRUE(RestaurationStandard(fenetre, QStringLiteral("E:"), true, false)) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(lignes(), avant);
    EXPECT_EQ(ecran->inattendues(), 0);
}

TEST_F(Sauvegarde, UnRemplacementInterrompuEntreSesDeuxRenommagesRendLaSocieteALOuverture)
{
    const QMap<QString, QByteArray> avant = fichiers(societe());
    servicesSociete().FermeDossier();
    // The state a process killed between the two renames leaves: the company aside, the staging
    // folder beside it, nothing in the company's place.
    ASSERT_TRUE(QDir(donnees()).rename(QStringLiteral("SOC1"), QStringLiteral("SOC1.old")));
    QDir(donnees()).mkpath(QStringLiteral("SOC1.rst"));
    ecrit(donnees() + QStringLiteral("/SOC1.rst/VUREZO.mdb"), "à moitié");

    // Opening the company notices SOC1.old without a SOC1 and gives the folder its name back. The
    // staging folder is not used instead, since nothing shows that it was complete.
    servicesSociete().OuvreSte();
    EXPECT_FALSE(core::base().DbDossier.isNothing());
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1.old")));
    servicesSociete().FermeDossier();
    EXPECT_EQ(fichiers(societe()), avant);
    servicesSociete().OuvreSte();
}

namespace {

// The company, made larger than a floppy by a file of random bytes, backed up onto the disks of a
// fake unit by the hands of EcranDisquettes.
class SauvegardeDisquettes : public Sauvegarde
{
protected:
    void SetUp() override
    {
        Sauvegarde::SetUp();
        // The old screen is destroyed before the new one is built, so two screens do not exist at
        // the same time.
        ecran.reset();
        auto e = std::make_unique<EcranDisquettes>();
        // A plain pointer kept to reach what EcranDisquettes adds to the base type. ecran owns the
        // object, so the pointer is valid as long as that screen is in place.
        mains = e.get();
        ecran = std::move(e);
        // 2,500,000 bytes that hardly compress: more than one disk of 1,457,664 bytes, less than
        // the 2,915,328 of two. The backup therefore needs exactly two disks.
        QByteArray gros(2500000, '\0');
        quint32 x = 97;
        // A generator with a fixed start, so the bytes are the same in each run. The 32-bit
        // product wraps around on purpose, and the top byte is kept because the low bits of such a
        // generator repeat after a short cycle.
        for (char& c : gros)
            c = char((x = x * 1103515245u + 12345u) >> 24);
        ecrit(societe() + QStringLiteral("/Gros.dat"), gros);
    }
    // Backs up to the unit; every "Disquettes" prompt is met with a blank disk.
    bool sauvegarde(Disquettes& d)
    {
        mains->mains = [&](const vb::BoiteMessage& b) {
            // The number is cut out of the prompt: in "la disquette n°2 dans le lecteur" the text
            // after "n°" up to the first space is "2". A change of wording in the prompt has to be
            // followed here and in restaure().
            const qsizetype i = b.texte.indexOf(QStringLiteral("n°"));
            d.metUneVierge(b.texte.mid(i + 2).section(u' ', 0, 0).toInt());
        };
        return fenetre.SauveDisk(repSociete(), QStringLiteral("E:\\"), false);
    }
    // Restores from disk 1 in the unit, each prompt answered by the disk asked for.
    bool restaure(Disquettes& d)
    {
        d.range();
        d.metLeDisque(1);
        mains->mains = [&](const vb::BoiteMessage& b) {
            const qsizetype i = b.texte.indexOf(QStringLiteral("n°"));
            // The prompt for the last disk of the set carries no number, so indexOf gives -1 and
            // the disk asked for is 0.
            d.metLeDisque(i < 0 ? 0 : b.texte.mid(i + 2).section(u' ', 0, 0).toInt());
        };
        return fenetre.RestaureDisk(QStringLiteral("E:"), repSociete());
    }
    QString repSociete() const { return donneesWin() + QStringLiteral("SOC1\\"); }

    EcranDisquettes* mains = nullptr;
};

} // namespace

TEST_F(SauvegardeDisquettes, UneDisquetteRecoitUnJeuDeVolumesQuiRestaureLaSocieteALIdentique)
{
    Disquettes d(racine(), tmp.path() + QStringLiteral("/E"), 1457664);
    const QMap<QString, QByteArray> avant = fichiers(societe());
    const QStringList lignesAvant = lignes();
    ecran->reponds(1); // "Veuillez insérer la disquette N° 1"
    ecran->reponds(1); // disk 2
    ecran->reponds(1); // "La sauvegarde est terminée"
    ASSERT_TRUE(sauvegarde(d)) << textesBoites().join(u'\n').toStdString();
    d.range();
    EXPECT_EQ(d.nombre(), 2);
    QStringList prompts;
    for (const vb::BoiteMessage& b : ecran->boites())
        if (b.titre == QLatin1String("Disquettes")) prompts << b.texte;
    // Only boxes titled "Disquettes" are gathered. The first disk is asked for by another box, so
    // a set of two disks leaves a single prompt, for disk 2.
    EXPECT_EQ(prompts, QStringList { QStringLiteral("\nVeuillez insérer la disquette n°2 dans le lecteur E:") });
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(true));

    abime();
    ecran->vide();
    ecran->reponds(1); // the first disk
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1); // the last disk
    ecran->reponds(1); // disk 1
    ecran->reponds(1); // "La restauration est terminée."
    ASSERT_TRUE(restaure(d)) << textesBoites().join(u'\n').toStdString();
    // Box 0 asks for a disk and box 1 is the question. The last disk comes next, before disk 1,
    // because a zip keeps its directory at its end, and only then are the volumes read from the
    // first.
    EXPECT_EQ(textesBoites().at(2), QStringLiteral("\nVeuillez insérer la dernière disquette de ce jeu dans le lecteur E:"));
    EXPECT_EQ(textesBoites().at(3), QStringLiteral("\nVeuillez insérer la disquette n°1 dans le lecteur E:"));
    EXPECT_EQ(lignes(), lignesAvant);
    QMap<QString, QByteArray> apres = fichiers(societe());
    apres.remove(QStringLiteral("svg.dat"));
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(ecran->inattendues(), 0);
    // The volumes joined into one file for the restore must not stay in the data folder.
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.jnt")));
}

TEST_F(SauvegardeDisquettes, UneGrandeUniteRecoitUneSeuleArchiveEtRienDAutreNestTouche)
{
    // 8,000,000 bytes hold the whole archive, so no cutting takes place and MultiVolume must stay
    // false.
    Disquettes d(racine(), tmp.path() + QStringLiteral("/E"), 8000000);
    ecrit(d.unite() + QStringLiteral("/lettre.doc"), "à garder");
    ecran->reponds(1);
    ecran->reponds(1);
    ASSERT_TRUE(sauvegarde(d)) << textesBoites().join(u'\n').toStdString();
    QStringList restes = QDir(d.unite()).entryList(QDir::Files);
    // This sort goes by character code, which puts capitals before small letters: "SOC1.zip" comes
    // before "lettre.doc".
    restes.sort();
    EXPECT_EQ(restes, (QStringList { QStringLiteral("SOC1.zip"), QStringLiteral("lettre.doc") }));
    EXPECT_FALSE(fenetre.MultiVolume);
    EXPECT_EQ(ecran->inattendues(), 0);
}

TEST_F(SauvegardeDisquettes, AnnulerUneDemandeDeDisquetteAnnuleLaSauvegardeEtLeDit)
{
    Disquettes d(racine(), tmp.path() + QStringLiteral("/E"), 1457664);
    ecran->reponds(1);
    // The first disk has been accepted; the refusal comes in the middle of the set, when part of
    // the backup is already written.
    ecran->reponds(QStringLiteral("Annuler")); // disk 2
    ecran->reponds(1);
    EXPECT_FALSE(sauvegarde(d));
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Procédure interrompue par l'utilisateur\n La sauvegarde est annulée. "));
    EXPECT_EQ(fenetre.historique.last().ok, std::optional<bool>(false));
    EXPECT_TRUE(contenu(donnees() + QStringLiteral("/svgrst.irs")).contains("La sauvegarde n'a pu aboutir."));
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
    // The whole archive waits under this name while it is cut into volumes. A cancelled backup has
    // to remove it as well.
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.vol")));
}

TEST_F(SauvegardeDisquettes, ViderUneDisquetteNEffaceQueLeJeuDeLaSociete)
{
    Disquettes d(racine(), tmp.path() + QStringLiteral("/E"), 1457664);
    // Two names belong to the company, one of them in small letters with a volume extension, and
    // two do not. Only SOC1.zip and soc1.z01 may go, without any box.
    for (const char* nom : { "lettre.doc", "AUTRE.zip", "SOC1.zip", "soc1.z01" })
        ecrit(d.unite() + u'/' + QLatin1String(nom), "x");
    EXPECT_TRUE(fenetre.VideDisk(QStringLiteral("E:")));
    QStringList restes = QDir(d.unite()).entryList(QDir::Files);
    restes.sort();
    EXPECT_EQ(restes, (QStringList { QStringLiteral("AUTRE.zip"), QStringLiteral("lettre.doc") }));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(SauvegardeDisquettes, SansDisquetteDansLeLecteurRienNEstEcrit)
{
    Disquettes d(racine(), tmp.path() + QStringLiteral("/E"), 1457664);
    // Removing the folder behind the unit stands for an empty drive.
    QDir(d.unite()).removeRecursively();
    ecran->reponds(1);
    ecran->reponds(1);
    EXPECT_FALSE(fenetre.SauveDisk(repSociete(), QStringLiteral("E:\\"), false));
    EXPECT_EQ(textesBoites().last(),
        QStringLiteral("La disquette n'est pas insérée dans le lecteur E: ,est \n defectueuse ou n'est pas formatée .\n "
                       "Veuillez insérer une autre disquette ."));
    // The backup gave up before it began, so the history has no entry, not even a failed one.
    EXPECT_TRUE(fenetre.historique.isEmpty());
}

// A set whose second disk is another company's: refused with its reason, the company untouched.
TEST_F(SauvegardeDisquettes, UnJeuDontUneDisquetteNEstPasLaBonneLaisseLaSocieteALOctetPres)
{
    Disquettes d(racine(), tmp.path() + QStringLiteral("/E"), 1457664);
    for (int i = 0; i < 3; ++i)
        ecran->reponds(1);
    ASSERT_TRUE(sauvegarde(d));
    d.range();
    QFile f(d.disque(1) + QStringLiteral("/SOC1.zip"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Four bytes are changed near the start of the volume, and its size stays the same. The
    // directory at the end of the archive is not touched, so the set still looks complete when the
    // disks are asked for.
    f.seek(40);
    f.write("faux");
    f.close();
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->vide();
    for (int i = 0; i < 3; ++i)
        ecran->reponds(1);
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1);
    ecran->reponds(1);
    EXPECT_FALSE(restaure(d));
    EXPECT_TRUE(textesBoites().last().endsWith(QStringLiteral("\nLa restauration est annulée.")))
        << textesBoites().last().toStdString();
    EXPECT_EQ(fichiers(societe()), avant);
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.rst")));
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.jnt")));
}

namespace {

struct CasIgnore
{
    const char* nom;
    int raison;
    const char* texte;
    friend void PrintTo(const CasIgnore& c, std::ostream* os) { *os << c.nom; }
};

// Needs no company: the function under test turns a file name and a reason into a text.
class TexteIgnore : public ::testing::TestWithParam<CasIgnore>
{
};

} // namespace

TEST_P(TexteIgnore, DitLaRaisonAvecLeNomDuFichier)
{
    EXPECT_EQ(TexteFichierIgnore(QStringLiteral("Ste.Dat"), GetParam().raison), QString::fromUtf8(GetParam().texte));
}

// The expected texts are compared character by character, spelling included. The last case shows
// that a reason without a message gives an empty text.
const CasIgnore kIgnores[] = {
    { "Introuvable", 0, "Fichier non trouvé: 'Ste.Dat'" },
    { "MethodeInconnue", 1, "Fichier non traité: 'Ste.Dat', méthode de compression inconnue." },
    { "MauvaisCrc", 2, "Fichier non traité: 'Ste.Dat', posséde un mauvais CRC." },
    { "AJour", 3, "Le Fichier 'Ste.Dat' est déjà à jour." },
    { "Ouverture", 4, "Impossible d'ouvrir le fichier 'Ste.Dat'. Fichier non traité." },
    { "MotDePasse", 5, "Mot de passe invalide ou manquant pour le fichier encrypté 'Ste.Dat'. Fichier non traité." },
    { "Corrompu", 6, "Fichier 'Ste.Dat' corrompu." },
    { "Autre", 7, "" },
};
INSTANTIATE_TEST_SUITE_P(Cas, TexteIgnore, ::testing::ValuesIn(kIgnores), vztest::NomLisible());

namespace {

struct CasEntreeIllisible
{
    const char* nom;
    // Spoils the archive holding the entry "Ste.Dat" (stored, "x" 1000 times).
    void (*abime)(const QString& archive);
    // The reason expected in the box. The test also uses it to decide whether the archive is made
    // with a password.
    int raison;
    friend void PrintTo(const CasEntreeIllisible& c, std::ostream* os) { *os << c.nom; }
};

class EntreeIllisible : public Sauvegarde, public ::testing::WithParamInterface<CasEntreeIllisible>
{
};

// The entry is either encrypted or stored without compression. Stored, its 1000 letters appear as
// they are in the file, so a case can find them and change one.
void archiveSte(const QString& chemin, bool chiffree)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // Static because libzip reads the buffer only at zip_close.
    static const QByteArray x(1000, 'x');
    const zip_int64_t i = zip_file_add(z, "Ste.Dat", zip_source_buffer(z, x.constData(), x.size(), 0), 0);
    if (chiffree)
        zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256, "secret");
    else
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(z), 0);
}

// The byte at that offset of every header of the archive (local and central) set to `valeur`.
void changeEntetes(const QString& chemin, int local, int central, char valeur)
{
    QByteArray b = vztest::contenu(chemin);
    // A zip describes an entry twice, before its data and in the directory at the end, and both
    // have to be changed alike. The archive holds a single entry, so the first match of each
    // signature is enough. Both must be present, since the position found is used as it is.
    b[b.indexOf(QByteArray("PK\x03\x04", 4)) + local] = valeur;
    b[b.indexOf(QByteArray("PK\x01\x02", 4)) + central] = valeur;
    vztest::ecrit(chemin, b);
}

} // namespace

TEST_P(EntreeIllisible, EstDiteDansSaBoiteEtLaSocieteResteCeQuElleEtait)
{
    const QString zip = svg() + QStringLiteral("/SOC1.zip");
    archiveSte(zip, GetParam().raison == IgnoreMotDePasse);
    GetParam().abime(zip);
    const QMap<QString, QByteArray> avant = fichiers(societe());
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1); // the skipped file
    ecran->reponds(1);
    EXPECT_FALSE(RestaurationStandard(fenetre, svgWin(), true, false));
    const QList<vb::BoiteMessage> boites = ecran->boites();
    // The question, the box for the skipped file, and the final refusal. One unreadable entry
    // cancels the whole restore; the company is not replaced by a partial one.
    ASSERT_EQ(boites.size(), 3) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(boites.at(1).titre, QStringLiteral("Erreur de traitement fichier"));
    EXPECT_EQ(boites.at(1).texte, TexteFichierIgnore(QStringLiteral("Ste.Dat"), GetParam().raison));
    EXPECT_EQ(boites.at(1).boutons, QStringList { QStringLiteral("OK") });
    EXPECT_EQ(boites.at(2).texte, QStringLiteral("Certains fichiers n'ont pu être décompressés\nLa restauration est annulée."));
    EXPECT_EQ(fichiers(societe()), avant);
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1.rst")));
}

const CasEntreeIllisible kIllisibles[] = {
    { "MauvaisCrc",
        [](const QString& zip) {
            QByteArray b = vztest::contenu(zip);
            // The first run of eight letters is the start of the data, so 500 further on is the
            // middle of the 1000. The checksum in the headers stays that of the old content and no
            // longer matches.
            b[b.indexOf("xxxxxxxx") + 500] = 'y';
            vztest::ecrit(zip, b);
        },
        IgnoreMauvaisCrc },
    { "MotDePasse", [](const QString&) { }, IgnoreMotDePasse },
    { "MethodeInconnue", [](const QString& zip) { changeEntetes(zip, 8, 10, 19); }, IgnoreMethodeInconnue },
};
INSTANTIATE_TEST_SUITE_P(Cas, EntreeIllisible, ::testing::ValuesIn(kIllisibles), vztest::NomLisible());

TEST_F(Sauvegarde, UnFichierQuiNePeutEtreLuNEntrePasDansUneArchiveEtLeDit)
{
    // A folder under a file name: it exists but cannot be opened for reading, so its reason
    // differs from that of Parti.dat, which does not exist.
    QDir(societe()).mkpath(QStringLiteral("Dossier.dat"));
    QList<std::pair<QString, int>> ignores;
    const auto note = [&](const QString& f, int raison) { ignores.append({ f, raison }); };
    const QString zip = svgWin() + QStringLiteral("SOC1.zip");
    // Ste.Dat can be read, yet the archive is not made: one missing file fails the whole call, and
    // the last check confirms that no partial zip remains.
    EXPECT_EQ(EcritArchiveZip(donneesWin() + QStringLiteral("SOC1"), { QStringLiteral("Ste.Dat"), QStringLiteral("Parti.dat") }, zip, {}, note).code,
        ZipErreurLecture);
    EXPECT_EQ(EcritArchiveZip(donneesWin() + QStringLiteral("SOC1"), { QStringLiteral("Dossier.dat") }, zip, {}, note).code,
        ZipErreurLecture);
    EXPECT_EQ(ignores,
        (QList<std::pair<QString, int>> { { QStringLiteral("Parti.dat"), IgnoreIntrouvable }, { QStringLiteral("Dossier.dat"), IgnoreOuverture } }));
    EXPECT_FALSE(QFile::exists(svg() + QStringLiteral("/SOC1.zip")));
}

namespace {

// A second process on the company, killed at each step of a backup or a restore in turn until
// one runs to its end.
class SauvegardeTuee : public Sauvegarde
{
protected:
    // Runs the command killed at step n; false when it ran to its end.
    bool tueA(const QString& commande, int n)
    {
        // The second process is told the company, then sent one line such as "sauvegarde 3" with
        // the folder. No answer is waited for at that point because the process may die first. Its
        // input is closed so that a run which survives comes to its end.
        auto p = autrePoste();
        EXPECT_EQ(p->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
        p->ecrit(commande + u' ' + QString::number(n) + u' ' + svgWin());
        p->fermeEntree();
        p->attendFin();
        // A killed process ends with CrashExit. A normal exit means that step n was not reached,
        // which is how the callers' loops know they have covered each step.
        if (p->processus().exitStatus() == QProcess::CrashExit) return true;
        reponse = p->lit(1000) + u' ' + p->erreurs();
        return false;
    }
    // What the run that was not killed answered, with its errors. It is shown when a loop ended
    // sooner than expected.
    QString reponse;
    // The company backed up (m_sauvee), then changed (m_avant), and closed: what a restore is
    // run on.
    void sauveEtAbime()
    {
        // The first snapshot precedes the backup and so holds no svg.dat. The second follows it,
        // which is why that file is removed there. The company is closed last because fichiers()
        // leaves it open and the second process needs it free.
        m_sauvee = fichiers(societe());
        ecran->reponds(1);
        ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), true, false));
        abime();
        m_avant = fichiers(societe());
        m_avant.remove(QStringLiteral("svg.dat"));
        servicesSociete().FermeDossier();
    }
    QMap<QString, QByteArray> m_sauvee, m_avant;
    // The history file is whole: it reads as XML to its end.
    void historiqueEntier(int n)
    {
        const QString chemin = donnees() + QStringLiteral("/svgrst.irs");
        // A process killed before its first entry leaves no history file, and that is accepted.
        if (!QFile::exists(chemin)) return;
        QXmlStreamReader xml(contenu(chemin));
        // An XML file cut short makes the reader stop with an error, so reading to the end is the
        // test of wholeness. The step number in the message tells which kill spoiled it.
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << n << ' ' << xml.errorString().toStdString();
    }
};

} // namespace

TEST_F(SauvegardeTuee, UneSauvegardeTueeAChaqueEtapeLaisseLaSocieteEtLArchivePrecedenteEntieres)
{
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), true, false));
    const QByteArray ancienne = contenu(svg() + QStringLiteral("/SOC1.zip"));
    // Makes the next archive differ from the old one. Otherwise a finished replacement could not
    // be told from an archive that was left alone.
    ecrit(societe() + QStringLiteral("/Ste.Dat"), "SOCIETE UN, NOUVEAU NOM\r\n");
    const QMap<QString, QByteArray> avant = fichiers(societe());
    const QByteArray ini = contenu(donnees() + QStringLiteral("/VUREZO.ini"));
    servicesSociete().FermeDossier();
    int n = 1;
    // Each turn kills a fresh process one step later, and the loop ends with the first run that
    // survives.
    for (; tueA(QStringLiteral("sauvegarde"), n); ++n) {
        const QByteArray archive = contenu(svg() + QStringLiteral("/SOC1.zip"));
        // There are only two acceptable states: the old archive byte for byte, or a new one whose
        // directory can be read. Anything between the two fails the checks below.
        if (archive != ancienne) {
            // The new archive, whole.
            QStringList noms;
            EXPECT_TRUE(ListeArchiveZip(svgWin() + QStringLiteral("SOC1.zip"), noms).ok()) << n;
            EXPECT_TRUE(noms.contains(QStringLiteral("Ste.Dat"))) << n;
        }
        EXPECT_EQ(fichiers(societe()), avant) << n;
        // fichiers() opened the company again, and the next process must find it free.
        servicesSociete().FermeDossier();
        EXPECT_EQ(contenu(donnees() + QStringLiteral("/VUREZO.ini")), ini) << n;
        historiqueEntier(n);
    }
    // More than 5 means that steps 1 to 5 were really killed. Without this, a process that
    // finished at once would let the test pass without testing anything.
    EXPECT_GT(n, 5) << reponse.toStdString();
    EXPECT_NE(contenu(svg() + QStringLiteral("/SOC1.zip")), ancienne);
}

TEST_F(SauvegardeTuee, UneRestaurationTueeAChaqueEtapeLaisseLaSocieteAvantOuApres)
{
    ASSERT_NO_FATAL_FAILURE(sauveEtAbime());
    const QMap<QString, QByteArray>& sauvee = m_sauvee;
    const QMap<QString, QByteArray>& avant = m_avant;
    int n = 1;
    int apres = 0;
    for (; tueA(QStringLiteral("restaure"), n); ++n) {
        // Opening the company puts a swap stopped halfway back.
        servicesSociete().OuvreSte();
        QMap<QString, QByteArray> maintenant = fichiers(societe());
        servicesSociete().FermeDossier();
        maintenant.remove(QStringLiteral("svg.dat"));
        // Once a kill has come after the swap, the company is the restored one and stays so for
        // the later turns, which are counted here too. Before that, it must be exactly the changed
        // company; a mixture of both fails.
        if (maintenant == sauvee) ++apres;
        else EXPECT_EQ(maintenant, avant) << n;
        historiqueEntier(n);
    }
    EXPECT_GT(n, 5) << reponse.toStdString();
    EXPECT_GT(apres, 0);
    QMap<QString, QByteArray> fin = fichiers(societe());
    fin.remove(QStringLiteral("svg.dat"));
    EXPECT_EQ(fin, sauvee);
}

namespace {

// The same process killed just before each rename it makes in turn, then the start of the
// program run on what it left.
class RenommageTue : public SauvegardeTuee
{
protected:
    // The entries of the data folder but the backup history (whose entry of a killed run stays
    // open).
    QStringList entreesDonnees() const
    {
        // Hidden and system entries are listed too, so that a folder put aside or a mark left
        // behind appears in the comparison.
        QStringList r = QDir(donnees()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        r.removeAll(QStringLiteral("svgrst.irs"));
        return r;
    }
    // What the start of the program does before the company list, with the boxes it showed.
    QList<RepriseRestauration> demarre()
    {
        // Cleared first, so that the boxes counted afterwards come from this start alone.
        ecran->vide();
        return RepriseSauvegardes();
    }
};

} // namespace

TEST_F(RenommageTue, UneRestaurationTueeAChaqueRenommageEstAcheveeOuAnnuleeAuDemarrageAvecUnMessage)
{
    ASSERT_NO_FATAL_FAILURE(sauveEtAbime());
    const QMap<QString, QByteArray>& sauvee = m_sauvee;
    const QMap<QString, QByteArray>& avant = m_avant;
    const QStringList entrees = entreesDonnees();
    int n = 1;
    int achevees = 0, annulees = 0;
    for (; tueA(QStringLiteral("restaure-renommage"), n); ++n) {
        // The recovery runs before the company is opened again, in the order of a real start of
        // the program. fichiers() would otherwise repair the folder first and hide what the
        // recovery did.
        const QList<RepriseRestauration> reprises = demarre();
        QMap<QString, QByteArray> maintenant = fichiers(societe());
        servicesSociete().FermeDossier();
        maintenant.remove(QStringLiteral("svg.dat"));
        // Recovery leaves the data folder with the same entries as before the restore: no staging
        // folder, no company put aside, no mark.
        EXPECT_EQ(entreesDonnees(), entrees) << n;
        // No answer was queued, so each box shown counts as unexpected; there must be exactly one
        // for each recovery reported.
        EXPECT_EQ(ecran->inattendues(), static_cast<int>(reprises.size())) << n;
        // The process died before there was anything to recover: the company is as it was and the
        // user is told nothing.
        if (reprises.isEmpty()) {
            EXPECT_EQ(maintenant, avant) << n;
            continue;
        }
        ASSERT_EQ(reprises.size(), 1) << n;
        const RepriseRestauration& r = reprises.first();
        EXPECT_EQ(r.dossier, QStringLiteral("SOC1"));
        EXPECT_EQ(r.archive, svgWin() + QStringLiteral("SOC1.zip"));
        ASSERT_EQ(textesBoites().size(), 1) << n;
        const QString texte = textesBoites().first();
        EXPECT_TRUE(texte.contains(QStringLiteral("La restauration du dossier SOC1 a été interrompue")))
            << texte.toStdString();
        EXPECT_TRUE(texte.contains(win::cheminPourUtilisateur(svgWin() + QStringLiteral("SOC1.zip"))))
            << texte.toStdString();
        // The message and the state of the files must agree: "achevée" goes with the restored
        // company, "annulée" with the one from before.
        if (r.achevee) {
            ++achevees;
            EXPECT_EQ(maintenant, sauvee) << n;
            EXPECT_TRUE(texte.contains(QStringLiteral("Elle a été achevée"))) << texte.toStdString();
        } else {
            ++annulees;
            EXPECT_EQ(maintenant, avant) << n;
            EXPECT_TRUE(texte.contains(QStringLiteral("Elle a été annulée"))) << texte.toStdString();
        }
        // Said once: the next start has nothing left to do.
        EXPECT_TRUE(demarre().isEmpty()) << n;
        historiqueEntier(n);
        // The next kill starts from the company as it was.
        if (r.achevee) {
            // abime() works on the open connection, so the company is opened for it and closed
            // again for the next process. The restored company becomes the changed one once more,
            // which keeps avant valid for the next turn.
            servicesSociete().OuvreSte();
            abime();
            servicesSociete().FermeDossier();
        }
    }
    // At least two renames were killed. Both counters must also have moved, which shows that the
    // kills fell on each side of the point where a restore is completed instead of undone.
    EXPECT_GE(n, 3) << reponse.toStdString();
    EXPECT_GT(achevees, 0);
    EXPECT_GT(annulees, 0);
    EXPECT_TRUE(reponse.startsWith(QStringLiteral("OK"))) << reponse.toStdString();
    QMap<QString, QByteArray> fin = fichiers(societe());
    fin.remove(QStringLiteral("svg.dat"));
    EXPECT_EQ(fin, sauvee);
}

TEST_F(RenommageTue, UneSauvegardeTueeAuRenommageDeSonArchiveNeLaisseAuDemarrageQueLArchiveEntiere)
{
    methode(0, QStringLiteral("Zip"), QStringLiteral("1+"), svgWin());
    ecran->reponds(1);
    ASSERT_TRUE(SauvegardeStandard(fenetre, svgWin(), true, false));
    const QByteArray ancienne = contenu(svg() + QStringLiteral("/SOC1.zip"));
    ecrit(societe() + QStringLiteral("/Ste.Dat"), "SOCIETE UN, NOUVEAU NOM\r\n");
    servicesSociete().FermeDossier();
    const QStringList entrees = entreesDonnees();
    int n = 1;
    int tuees = 0;
    for (; tueA(QStringLiteral("sauvegarde-renommage"), n); ++n) {
        ++tuees;
        EXPECT_TRUE(demarre().isEmpty()) << n;
        EXPECT_EQ(ecran->boites().size(), 0) << n;
        EXPECT_EQ(entreesDonnees(), entrees) << n;
        // The backup folder must hold the archive and nothing else, hidden entries included: the
        // file the new archive was written to before its rename has to be gone.
        EXPECT_EQ(
            QDir(svg()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("SOC1.zip") })
            << n;
        const QByteArray archive = contenu(svg() + QStringLiteral("/SOC1.zip"));
        // If the rename did not take place, the archive is the old one byte for byte, and there is
        // nothing more to check.
        if (archive == ancienne) continue;
        QStringList noms;
        EXPECT_TRUE(ListeArchiveZip(svgWin() + QStringLiteral("SOC1.zip"), noms).ok()) << n;
    }
    EXPECT_GT(tuees, 0) << reponse.toStdString();
    EXPECT_TRUE(reponse.startsWith(QStringLiteral("OK"))) << reponse.toStdString();
    EXPECT_NE(contenu(svg() + QStringLiteral("/SOC1.zip")), ancienne);
}

TEST_F(Sauvegarde, UneRestaurationEnCoursSurUnAutrePosteNEstPasToucheeAuDemarrage)
{
    servicesSociete().FermeDossier();
    // The other workstation's restore: its journal held, its staging folder being filled.
    QDir(donnees()).mkpath(QStringLiteral("SOC1.rst"));
    ecrit(donnees() + QStringLiteral("/SOC1.rst/VUREZO.mdb"), "en cours");
    auto p = autrePoste();
    // The other process holds the mark, and this shows that the work is in progress. The staging
    // folder alone would look the same as one left by a dead process.
    ASSERT_EQ(p->commande(QStringLiteral("marque ") + donnees() + QStringLiteral("/SOC1.rst.encours")),
        QStringLiteral("OK"));
    EXPECT_TRUE(RepriseSauvegardes().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1.rst/VUREZO.mdb")));
    EXPECT_TRUE(ecran->boites().isEmpty());
    // The death of the process releases its hold on the mark, though the files stay; this is the
    // state the next start has to clean up.
    p->tue();
    // Once it is dead, the next start rolls it back.
    const QList<RepriseRestauration> r = RepriseSauvegardes();
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r.first().achevee);
    // Rolled back, not completed: the staging folder held only a beginning, so it is removed
    // together with its mark.
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1.rst")));
    EXPECT_FALSE(QFileInfo::exists(donnees() + QStringLiteral("/SOC1.rst.encours")));
    servicesSociete().OuvreSte();
    EXPECT_FALSE(core::base().DbDossier.isNothing());
}

// A backup killed while it cut its archive into volumes leaves the whole archive aside in the
// data folder, under its mark: the next start removes both; a cutting still running is left alone.
TEST_F(Sauvegarde, LArchiveAMettreEnVolumesDUneSauvegardeTueeEstRetireeAuDemarrage)
{
    const QString aside = donnees() + QStringLiteral("/SOC1.vol");
    ecrit(aside, "archive entière");
    {
        // The block limits how long the mark is held. Inside it the cutting counts as running, and
        // the aside file must survive a start; after it, only the files are left.
        std::optional<win::MarqueTravail> enCours
            = win::MarqueTravail::prend(aside + QStringLiteral(".encours"), false);
        ASSERT_TRUE(enCours.has_value());
        EXPECT_TRUE(RepriseSauvegardes().isEmpty());
        EXPECT_TRUE(QFile::exists(aside));
        enCours->garde(); // as the killed process leaves it
    }
    RepriseSauvegardes();
    EXPECT_FALSE(QFile::exists(aside));
    EXPECT_FALSE(QFile::exists(aside + QStringLiteral(".encours")));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

// A dated archive takes its name at the start of the backup and its file time at the end: the
// restore list and the method's notes give the time of its name, the one the user reads there.
TEST_F(Sauvegarde, LaListeDesArchivesDateesDonneLHeureDeLeurNom)
{
    methode(0, QStringLiteral("Datée"), QStringLiteral("1 (+)"), svgWin());
    core::EcritIni(QStringLiteral("Méthode 0"), CleArchivesDatees, QStringLiteral("O"));
    ecran->reponds(1); // "La sauvegarde est terminée"
    ASSERT_TRUE(ExecuteMethodeSauvegarde(fenetre, 0, false));
    const QStringList ecrites = QDir(svg()).entryList({ QStringLiteral("*.zip") }, QDir::Files);
    // The name comes from the clock, so the test has to look it up before giving the archive a
    // name and time of its own.
    ASSERT_EQ(ecrites.size(), 1);
    const QString archive = svg() + QStringLiteral("/SOC1.2026-12-18_07h01m58.zip");
    ASSERT_TRUE(QFile::rename(svg() + u'/' + ecrites.first(), archive));
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Six seconds later than the time in the name, and in the next minute. The notes stop at
        // the minute, so 07:01 rather than 07:02 shows that the name was used and not the file
        // time.
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(7, 2, 4)), QFileDevice::FileModificationTime));
    }
    const QList<SauvegardeTrouvee> trouvees = SauvegardesMethode(0);
    ASSERT_EQ(trouvees.size(), 1);
    EXPECT_EQ(trouvees.first().texte(), QStringLiteral("SOC1 sauvegardé le 18/12/26 à 07:01:58"));
    EXPECT_EQ(InfosMethode(0).first(), QStringLiteral("Dernière sauvegarde le 18/12/26 à 07:01"));
}

// A method of dated archives writes a new archive at each backup and replaces none, also when a
// method of the same folder keeps the single "<code>.zip"; without a choice its restore takes the
// company's latest, and the window's dates are that latest's. Deleting the method moves its key
// with it.
TEST_F(Sauvegarde, UneMethodeDArchivesDateesGardeChaqueSauvegardeEtLaRestaurationPrendLaDerniere)
{
    methode(0, QStringLiteral("Datée"), QStringLiteral("1 (+)"), svgWin());
    core::EcritIni(QStringLiteral("Méthode 0"), CleArchivesDatees, QStringLiteral("O"));
    methode(1, QStringLiteral("Unique"), QStringLiteral("1 (+)"), svgWin());
    ecran->reponds(1); // "La sauvegarde est terminée"
    ASSERT_TRUE(ExecuteMethodeSauvegarde(fenetre, 1, false));
    ecran->reponds(1);
    ASSERT_TRUE(ExecuteMethodeSauvegarde(fenetre, 0, false));
    // The archives present before the last backup; the one missing from this list is the newest,
    // whatever its name.
    const QStringList avantDerniere = QDir(svg()).entryList({ QStringLiteral("*.zip") }, QDir::Files);
    // A 51st row that only the last archive holds, so the rows after the restore tell which
    // archive was taken.
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Ecritures VALUES (51, 'Pièce 51', 1)"));
    const QStringList lignesDerniere = lignes();
    ecran->reponds(1);
    ASSERT_TRUE(ExecuteMethodeSauvegarde(fenetre, 0, false)) << textesBoites().join(u'\n').toStdString();
    // A dated archive has a new name each time, so the question about overwriting has no reason to
    // appear.
    EXPECT_FALSE(textesBoites().join(u'\n').contains(QStringLiteral("déjà présente")));
    const QStringList archives = QDir(svg()).entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name);
    ASSERT_EQ(archives.size(), 3) << archives.join(u' ').toStdString();
    // By name, the dated archives come first: after "SOC1." a digit sorts before the z of "zip".
    EXPECT_EQ(archives.last(), QStringLiteral("SOC1.zip"));
    EXPECT_TRUE(archives.first().startsWith(
        QStringLiteral("SOC1.") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd_"))));
    // Two of the same second are told apart, in the order they were written.
    EXPECT_EQ(NomArchiveDatee(QStringLiteral("SOC1"), QDateTime(QDate(2026, 12, 17), QTime(9, 5, 7)), 2),
        QStringLiteral("SOC1.2026-12-17_09h05m07_2.zip"));
    // The folder's backups, the latest first.
    const QList<SauvegardeTrouvee> trouvees = SauvegardesMethode(0);
    ASSERT_EQ(trouvees.size(), 3);
    EXPECT_FALSE(avantDerniere.contains(trouvees.first().chemin.section(u'\\', -1)));
    // The list is ordered by time. SOC1.zip was written first, by the other method, and so comes
    // last.
    EXPECT_EQ(trouvees.last().chemin.section(u'\\', -1), QStringLiteral("SOC1.zip"));
    EXPECT_TRUE(InfosMethode(0).first().startsWith(QStringLiteral("Dernière sauvegarde le ")));

    abime();
    // The same method, now in the restore direction. No archive is named, so the choice of the
    // latest is left to the code.
    fenetre.TypeSR = QStringLiteral("2");
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(1); // "La restauration est terminée."
    ASSERT_TRUE(ExecuteMethodeSauvegarde(fenetre, 0, false)) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(lignes(), lignesDerniere);

    // The key follows its method when an earlier one is deleted.
    methode(0, QStringLiteral("Première"), QStringLiteral("1"), svgWin() + QStringLiteral("\\p"));
    methode(1, QStringLiteral("Datée"), QStringLiteral("1 (+)"), svgWin());
    // An empty value takes the dated setting away from position 0, which now belongs to another
    // method; position 1 receives it on the next line.
    core::EcritIni(QStringLiteral("Méthode 0"), CleArchivesDatees, QString());
    core::EcritIni(QStringLiteral("Méthode 1"), CleArchivesDatees, QStringLiteral("O"));
    ASSERT_TRUE(SupprimeMethode(QStringLiteral("Première")));
    // Deleting position 0 moves the following method down with its setting. Position 1 must not
    // keep a copy, or a method declared there later would start out dated.
    EXPECT_TRUE(LitMethode(0).datee);
    EXPECT_FALSE(LitMethode(1).datee);
}
