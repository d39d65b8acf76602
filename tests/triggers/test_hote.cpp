// The trigger scripts' host: its members called by small scripts through the engine, the path rule,
// the SELECT rule, the registry paths, the information keys on a faked workstation, mail and
// commands handed to stub programs.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/journal.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "platform/dao/dao.h"
#include "platform/res/qorres.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/registre.h"
#include "session/ressource.h"
#include "triggers/declencheurs.h"
#include "tests/triggers/fichiers_test.h"
#include "triggers/hote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

// Gives fixed answers for memory, disk, names and system version, so that what GetInfo returns can
// be compared with literal strings on whatever machine the tests run. The values are chosen for
// their formatting: a padded user name, half a megabyte, a few bytes too many.
class SystemeFactice : public SystemePoste
{
public:
    win::EtatMemoire Memoire() override
    {
        win::EtatMemoire m;
        m.physiqueTotale = 512ull * 1024 * 1024;
        // 1024 * 1024 * 3 / 2 is 1572864 bytes. POSTE/MEMFREE is expected as 1.5 with a point,
        // whereas a fraction that a script turns into text comes out with a comma, as in 4,5
        // further down.
        m.physiqueDisponible = 1024ull * 1024 * 3 / 2; // 1.5 MB
        return m;
    }
    bool Disque(const QString& dossier, std::uint64_t& total, std::uint64_t& libre) override
    {
        // Records which folder the host asked about, so that a test can check it is the data
        // folder.
        dossierDisque = dossier;
        // The 5 odd bytes must vanish when the total is given in megabytes: POSTE/DISKTOTAL is
        // expected as 2048. The ull suffix matters, since 2048 * 1024 * 1024 is 2^31 and overflows
        // a signed 32-bit int.
        total = 2048ull * 1024 * 1024 + 5;
        libre = 100ull * 1024 * 1024;
        return true;
    }
    // The spaces are deliberate: the expected answer has none, so the trimming has to happen on
    // the host's side of this interface.
    QString Utilisateur() override { return QStringLiteral("  jeanne "); }
    QString Ordinateur() override { return QStringLiteral("POSTE1"); }
    QString AdresseIP() override { return QStringLiteral("192.168.1.20"); }
    // POSTE/OS is built from the last text and the three numbers: the text, then Version 6.1, then
    // (Build 0).
    win::VersionSysteme Version() override { return { QStringLiteral("Linux"), 6, 1, 0, QStringLiteral("Linux 6.1.0 (Debian)") }; }
    QString dossierDisque;
};

// Builds a temporary tree, points the program's global paths into it and starts the script engine
// on the fake workstation. These globals, the journal, the engine and PATH belong to the process
// and not to the object, which is why TearDown has to undo what could leak into the next test.
class Hote : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs with paths that
        // lead nowhere. TearDown still runs.
        ASSERT_TRUE(tmp.isValid());
        // prog and donnees become the program's own folders. dehors lies beside them and plays a
        // place scripts may not reach, and source holds the text from which the resource package
        // is built.
        for (const char* d : { "prog", "donnees", "dehors", "source" })
            QDir(tmp.path()).mkpath(QString::fromLatin1(d));
        core::programme().RepProgramme = win::cheminWindows(tmp.path() + u"/prog");
        // Unlike RepProgramme, this path ends with a backslash. The next line and the scripts
        // below append a file name to it directly, while names under RepProgramme need their own
        // separator.
        core::programme().RepDonnees = win::cheminWindows(tmp.path() + u"/donnees") + u'\\';
        core::programme().FichierIni = core::programme().RepDonnees + u"VUREZO.ini";
        core::OuvreJournalLocal(tmp.path() + u"/donnees/STE.JNL");
        PrepareMoteurScript();
        // Comes after PrepareMoteurScript, because the call goes through the host that HoteScript
        // returns. The fixture keeps its own share of the object to read it back later.
        HoteScript()->DefinitSysteme(systeme);
    }
    void TearDown() override
    {
        // The engine is released while the journal is still open, the reverse of the order in
        // SetUp.
        LibereScript();
        core::FermeJournal();
        // programmeEspion and the mail test replace PATH for the whole process, so the value saved
        // at construction is put back.
        qputenv("PATH", cheminAvant);
    }

    QString ecrit(const QString& nom, const QByteArray& octets) { return EcritFichierTest(tmp.path(), nom, octets); }
    // A file that cannot be opened reads as <absent>, which keeps a missing file apart from an
    // empty one in the comparisons.
    QByteArray lit(const QString& nom) const
    {
        QFile f(tmp.path() + u'/' + nom);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    // The script's variable r after it ran, or "#" and the error's number.
    QString r(const QString& script)
    {
        // One test runs many scripts through here and some are meant to fail, so the error state
        // is cleared before the next one starts.
        EffaceErreur();
        // A failure comes back as text such as #70, so a case table can hold values and error
        // numbers in the same column. r is not evaluated then, since the script may have stopped
        // before setting it.
        if (!ExecuteScript(script)) return u'#' + QString::number(etatDeclencheurs().Script->Erreur().Number);
        // CStr writes booleans as Vrai and Faux and decimals with a comma, and the expected texts
        // depend on it.
        return vb::CStr(EvalueExpression(QStringLiteral("r")).v);
    }
    // A program of that name on the PATH that writes its arguments, one a line, into `sortie`.
    void programmeEspion(const QString& nom, const QString& sortie, int code = 0)
    {
        // The quotes around $a keep an argument with spaces on one line and turn an empty argument
        // into an empty line. The output path stands in single quotes, so it must not contain one.
        // It is also substituted before the exit code, so it must not contain a % followed by a
        // digit.
        const QString chemin = ecrit(u"bin/" + nom,
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n").arg(sortie).arg(code).toUtf8());
        // Without the execute bit the stub could not be started from the PATH.
        QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // PATH is replaced rather than extended, so a program of the same name installed on the
        // machine cannot be picked up. The stub still runs because it names /bin/sh in full.
        qputenv("PATH", (tmp.path() + u"/bin").toLocal8Bit());
    }

    // Members are built in this order and destroyed in reverse, so the process object exists
    // before the script screen and outlives it.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    // Deletes its folder when destroyed, which happens after TearDown has closed the journal kept
    // in it.
    QTemporaryDir tmp;
    std::shared_ptr<SystemeFactice> systeme = std::make_shared<SystemeFactice>();
    QByteArray cheminAvant = qgetenv("PATH");
};

// A plain file name is joined to the program's folder. A drive prefix, a double backslash and a
// leading slash leave the name as it is, and so does the short name ab, which is the case easiest
// to break.
TEST_F(Hote, LesCheminsRelatifsPartentDuDossierDuProgramme)
{
    const QString prog = core::programme().RepProgramme;
    const std::pair<const char*, QString> cas[] = {
        { "dcl.ini", prog + QStringLiteral("\\dcl.ini") },
        { "C:x", QStringLiteral("C:x") },
        { "\\\\s", QStringLiteral("\\\\s") },
        { "/a", QStringLiteral("/a") },
        { "ab", QStringLiteral("ab") },
    };
    // A backslash is an ordinary character in a VBScript literal, so only the C++ escapes count:
    // the third name reaches the script as two backslashes and an s.
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(r(QStringLiteral("r = GetAbsolutePath(\"%1\")").arg(QString::fromLatin1(nom))), attendu) << nom;
}

// A path that leads outside raises error 70, permission denied, when content is read or written,
// while FileExists and RemoveFile just answer False. Both behaviours must hold for absolute paths,
// for climbing with dots and for links.
TEST_F(Hote, LesFichiersNeSAtteignentQueSousLesTroisDossiers)
{
    // The mixed-case name is read again below as lisez.txt, which checks that case is ignored even
    // on a file system that tells cases apart. The blank line and the final line end are there to
    // be dropped: the result is un, one line break, deux.
    ecrit(QStringLiteral("prog/Lisez.TXT"), "un\r\n\r\ndeux\r\n");
    ecrit(QStringLiteral("donnees/note.txt"), "note");
    ecrit(QStringLiteral("dehors/secret.txt"), "secret");
    // Sits directly above prog, so ..\secret.txt names a file that exists and the refusal cannot
    // be mistaken for a missing file.
    ecrit(QStringLiteral("secret.txt"), "secret");
    // This link and the next have names inside prog but targets outside. Comparing path texts
    // would let them through, so the rule has to look at where a link leads.
    QFile::link(tmp.path() + u"/dehors/secret.txt", tmp.path() + u"/prog/lien.txt");
    QFile::link(tmp.path() + u"/dehors", tmp.path() + u"/prog/sortie");
    const QString dehors = win::cheminWindows(tmp.path() + u"/dehors/secret.txt");
    // An absent file inside the folders reads as empty text, not as an error. In
    // nouveau\..\..\neuf.txt the first pair of dots cancels a folder that does not exist and the
    // second leaves prog. FileExists answers Faux for the outside file although it is there, and
    // GetInfo gives 1 and 0 where FileExists gives Vrai and Faux, hence 10.
    const std::pair<QString, QString> cas[] = {
        { QStringLiteral("r = GetFileContent(\"Lisez.TXT\")"), QStringLiteral("un\r\ndeux") },
        { QStringLiteral("r = GetFileContent(\"lisez.txt\")"), QStringLiteral("un\r\ndeux") },
        { QStringLiteral("r = GetFileContent(\"%1note.txt\")").arg(core::programme().RepDonnees), QStringLiteral("note") },
        { QStringLiteral("r = GetFileContent(\"absent.txt\")"), QString() },
        { QStringLiteral("r = GetFileContent(\"..\\secret.txt\")"), QStringLiteral("#70") },
        { QStringLiteral("r = GetFileContent(\"..\\..\\x\")"), QStringLiteral("#70") },
        { QStringLiteral("r = GetFileContent(\"%1\")").arg(dehors), QStringLiteral("#70") },
        { QStringLiteral("r = GetFileContent(\"lien.txt\")"), QStringLiteral("#70") },
        { QStringLiteral("r = GetFileContent(\"sortie\\secret.txt\")"), QStringLiteral("#70") },
        { QStringLiteral("r = GetFileContent(\"/etc/passwd\")"), QStringLiteral("#70") },
        { QStringLiteral("SetFileContent \"sortie\\neuf.txt\", \"x\""), QStringLiteral("#70") },
        { QStringLiteral("SetFileContent \"nouveau\\..\\..\\neuf.txt\", \"x\""), QStringLiteral("#70") },
        { QStringLiteral("r = FileExists(\"%1\") & FileExists(\"lisez.txt\")").arg(dehors), QStringLiteral("FauxVrai") },
        { QStringLiteral("r = RemoveFile(\"%1\") & RemoveFile(\"absent.txt\")").arg(dehors), QStringLiteral("FauxFaux") },
        { QStringLiteral("r = GetInfo(\"FILE/EXISTS/lisez.txt\") & GetInfo(\"FILE/EXISTS/autre.txt\")"), QStringLiteral("10") },
        { QStringLiteral("Set d = CreateXMLDocument(\"r\")\nd.save \"%1\"").arg(dehors), QStringLiteral("#70") },
    };
    for (const auto& [script, attendu] : cas)
        EXPECT_EQ(r(script), attendu) << script.toStdString();
    // An error number alone does not prove that the disk was left alone. The RemoveFile and d.save
    // rows aimed at this file, and the write through the folder link would have created the one
    // checked next.
    EXPECT_EQ(lit(QStringLiteral("dehors/secret.txt")), QByteArray("secret"));
    EXPECT_EQ(lit(QStringLiteral("dehors/neuf.txt")), QByteArray("<absent>"));
}

TEST_F(Hote, LesFichiersSEcriventSeLisentEtSEffacent)
{
    // Only the year is compared, so the result does not depend on when the test runs.
    EXPECT_EQ(r(QStringLiteral("SetFileContent \"sortie.txt\", \"abc\"\nr = GetFileContent(\"sortie.txt\") & \"/\" & (Year(GetFileDate(\"sortie.txt\")) > 2000)")), QStringLiteral("abc/Vrai"));
    // SetFileContent ends the text with CR LF and GetFileContent drops it again, which is why the
    // script above got back abc while the file holds five bytes.
    EXPECT_EQ(lit(QStringLiteral("prog/sortie.txt")), QByteArray("abc\r\n"));
    // The XML document's save and load take a relative name as the file members do. Vrai is what
    // load returns and racine is the root read back.
    EXPECT_EQ(r(QStringLiteral("Set d = CreateXMLDocument(\"racine\")\nd.save \"d.xml\"\nSet e = CreateXMLDocument()\nr = e.load(\"d.xml\") & e.documentElement.nodeName")), QStringLiteral("Vrairacine"));
    // Operands are evaluated from left to right, so FileExists looks after the removal.
    EXPECT_EQ(r(QStringLiteral("r = RemoveFile(\"sortie.txt\") & FileExists(\"sortie.txt\")")), QStringLiteral("VraiFaux"));
    // 16 * 1024 * 1024 + 1 is 16777217 bytes, one more than 16 MB, and the read is refused with
    // error 7, out of memory.
    ecrit(QStringLiteral("prog/gros.txt"), QByteArray(16 * 1024 * 1024 + 1, 'x'));
    EXPECT_EQ(r(QStringLiteral("r = GetFileContent(\"gros.txt\")")), QStringLiteral("#7"));
}

// A missing setting has three answers: empty text when no file is named, Faux from FileIniGet with
// a named file, and 0 from GetInfo with a named file. Scripts may test for these, so they must not
// be merged.
TEST_F(Hote, LesReglagesIniSeLisentDansVurezoIniOuDansLeFichierNomme)
{
    ecrit(QStringLiteral("prog/other.ini"), "[S]\r\nK=valeur\r\n");
    // The brackets make an empty result visible. Incomplete or unknown information keys also give
    // empty text instead of an error. The last row shows that the name of an INI file obeys the
    // same folder rule as other files.
    const std::pair<const char*, const char*> cas[] = {
        { "r = \"[\" & FileIniGet(\"S\", \"absent\") & \"]\"", "[]" },
        { "r = FileIniGet(\"S\", \"absent\", \"other.ini\")", "Faux" },
        { "r = FileIniGet(\"S\", \"K\", \"other.ini\")", "valeur" },
        { "r = GetInfo(\"INI/S/absent/other.ini\") & GetInfo(\"INI/S/K/other.ini\")", "0valeur" },
        { "r = FileIniSet(\"A\", \"B\", \"c\") & FileIniGet(\"A\", \"B\") & GetInfo(\"INI/A/B\")", "Vraicc" },
        { "r = FileIniSet(\"A\", \"B\", \"d\", \"other.ini\") & FileIniGet(\"A\", \"B\", \"other.ini\")", "Vraid" },
        { "r = \"[\" & GetInfo(\"INI/S\") & GetInfo(\"POSTE\") & GetInfo(\"XYZ/a\") & GetInfo(\"POSTE/AUTRE\") & \"]\"", "[]" },
        { "r = FileIniGet(\"S\", \"K\", \"..\\dehors\\x.ini\")", "#70" },
    };
    for (const auto& [script, attendu] : cas)
        EXPECT_EQ(r(QString::fromUtf8(script)), QString::fromUtf8(attendu)) << script;
}

// The last backslash separates the key from the value's name, and a root is recognised whatever
// its case. A path that starts with no known root belongs under the product's key, so HKEY_AUTRE
// becomes an ordinary subkey there.
TEST_F(Hote, LesCheminsDuRegistreNommentRacineCleEtValeur)
{
    const QString produit = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Brennac\\Compta");
    const struct
    {
        const char* chemin;
        std::uint32_t racine;
        const char* cle;
        // Empty for hkey_classes_root\.txt: a single part after the root is taken as the key, and
        // an empty name designates the key's default value.
        const char* valeur;
    } cas[] = {
        { "Options\\Delai", win::HKEY_LOCAL_MACHINE, "Software\\Brennac\\Compta\\Options", "Delai" },
        { "HKEY_CURRENT_USER\\Software\\X\\Val", win::HKEY_CURRENT_USER, "Software\\X", "Val" },
        { "hkey_classes_root\\.txt", win::HKEY_CLASSES_ROOT, ".txt", "" },
        { "DERINSTALL", win::HKEY_LOCAL_MACHINE, "Software\\Brennac\\Compta", "DERINSTALL" },
        { "HKEY_AUTRE\\X\\Y", win::HKEY_LOCAL_MACHINE, "Software\\Brennac\\Compta\\HKEY_AUTRE\\X", "Y" },
    };
    for (const auto& c : cas) {
        const CheminRegistre r = AnalyseCheminRegistre(QString::fromLatin1(c.chemin), produit);
        EXPECT_EQ(r.racine, c.racine) << c.chemin;
        EXPECT_EQ(r.cle, QString::fromLatin1(c.cle)) << c.chemin;
        EXPECT_EQ(r.valeur, QString::fromLatin1(c.valeur)) << c.chemin;
    }
    win::HKEY h = 0;
    // The key has to exist first, because RegKeySet does not create one: in the Absente row below
    // the write raises no error, yet the read returns its default of -1.
    ASSERT_EQ(win::RegCreateKeyEx(win::HKEY_CURRENT_USER, QStringLiteral("Software\\X"), h), win::ERROR_SUCCESS);
    win::RegSetValueEx(h, QStringLiteral("Val"), win::ValeurRegistre::sz(QStringLiteral("texte")));
    win::RegCloseKey(h);
    // The rows run in order, and the last reads the N that the second wrote. In the third, a text
    // given to RegKeySet is not read back and the default comes instead, while Val, stored here as
    // a string value, can be read.
    const std::pair<const char*, const char*> scripts[] = {
        { "r = RegKeyGet(\"HKEY_CURRENT_USER\\Software\\X\\Val\")", "texte" },
        { "RegKeySet \"HKEY_CURRENT_USER\\Software\\X\\N\", 7\nr = RegKeyGet(\"HKEY_CURRENT_USER\\Software\\X\\N\", 0) + 1", "8" },
        { "RegKeySet \"HKEY_CURRENT_USER\\Software\\X\\T\", \"abc\"\nr = RegKeyGet(\"HKEY_CURRENT_USER\\Software\\X\\T\", \"rien\")", "rien" },
        { "RegKeySet \"HKEY_CURRENT_USER\\Software\\Absente\\N\", 7\nr = RegKeyGet(\"HKEY_CURRENT_USER\\Software\\Absente\\N\", -1)", "-1" },
        { "r = GetInfo(\"REG/DWORD/HKEY_CURRENT_USER\\Software\\X\\N\") & \"/\" & GetInfo(\"REG/SZ/HKEY_CURRENT_USER\\Software\\X\\Val\")", "7/texte" },
    };
    for (const auto& [script, attendu] : scripts)
        EXPECT_EQ(r(QString::fromUtf8(script)), QString::fromUtf8(attendu)) << script;
}

// CreateDate takes day, month, year and carries surplus days over: 2008 is a leap year, so 30
// February is 1 March, and in 2009 the 31st is three days past the 28th, so 3 March. SetDatePart
// changes the variable it is given, turning the text into a Date, and returns the same value. An
// unknown part such as zz changes nothing, and a text that is no date raises error 13.
TEST_F(Hote, LesDatesSeComposentPartieParPartie)
{
    const std::pair<const char*, const char*> cas[] = {
        { "r = CreateDate(29, 2, 2008)", "29/02/2008" },
        { "r = CreateDate(30, 2, 2008)", "01/03/2008" },
        { "r = CreateDate(31, 2, 2009)", "03/03/2009" },
        { "d = \"31/01/2008\"\nx = SetDatePart(\"m\", 5, d)\nr = TypeName(d) & \" \" & Month(d) & \" \" & (x = d)", "Date 5 Vrai" },
        { "d = #1/15/2008#\nx = SetDatePart(\"zz\", 5, d)\nr = d", "15/01/2008" },
        { "r = SetHour(#1/15/2008#, 14, 30, 5)", "15/01/2008 14:30:05" },
        { "r = SetDatePart(\"m\", 5, \"pas une date\")", "#13" },
    };
    for (const auto& [script, attendu] : cas)
        EXPECT_EQ(r(QString::fromUtf8(script)), QString::fromUtf8(attendu)) << script;
}

// Replaced text is searched again: aaa with aa made a gives aa, then a, where one pass would stop
// at aa. When the replacement contains the sought text, as with b made bb, repeating would have no
// end, so each occurrence is replaced once. An empty search text returns the input unchanged.
TEST_F(Hote, ReplaceTextRemplaceJusquAuBoutSansBoucler)
{
    const struct
    {
        const char *texte, *cherche, *remplace, *attendu;
    } cas[] = {
        { "a.b.c", ".", "/", "a/b/c" },
        { "aaa", "aa", "a", "a" },
        { "abc", "", "x", "abc" },
        { "ab", "b", "bb", "abb" },
        { "xaxa", "a", "aa", "xaaxaa" },
        { "abc", "z", "y", "abc" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(ReplaceText(QString::fromLatin1(c.texte), QString::fromLatin1(c.cherche), QString::fromLatin1(c.remplace)),
            QString::fromLatin1(c.attendu))
            << c.texte << " " << c.cherche;
    // The rows above call the C++ function directly, and this one checks that the script member
    // leads to the same result.
    EXPECT_EQ(r(QStringLiteral("r = ReplaceText(\"a.b.c\", \".\", \"/\")")), QStringLiteral("a/b/c"));
}

TEST_F(Hote, ShowMessageLanceLActionDuBoutonPresse)
{
    // The trigger's own script answers to number 1 and the action added next to number 2. They
    // leave different values in VU, which shows which one ran.
    DefinitDeclencheur(QStringLiteral("T1"), QString(), QStringLiteral("PropSet \"VU\", \"un\""));
    AjouteAction(QStringLiteral("PropSet \"VU\", \"deux\""), QString());
    // The number of the pressed button is looked up among the actions of the current trigger, so
    // one has to be set.
    etatDeclencheurs().IdCourant = QStringLiteral("T1");
    // The reply is queued before the script runs, since ShowMessage waits for it. It is given by
    // the button's label, not by the value before the colon.
    ecran.reponds(QStringLiteral("Non"));
    // PropGet is evaluated after ShowMessage has returned, so deux proves that the action ran
    // before the script went on.
    EXPECT_EQ(r(QStringLiteral("r = ShowMessage(\"T\", \"M\", \"1:Oui;2:Non\") & \"/\" & PropGet(\"VU\")")), QStringLiteral("2/deux"))
        << ErreurCourante().description.toStdString();
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).boutons, QStringList({ QStringLiteral("Oui"), QStringLiteral("Non") }));
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("T"));
    ecran.reponds(QStringLiteral("Oui"));
    // Without a value before the label, Oui gives -1 and VU keeps its earlier value, so no action
    // ran.
    EXPECT_EQ(r(QStringLiteral("r = ShowMessage(\"T\", \"M\", \"Oui;Non\") & \"/\" & PropGet(\"VU\")")), QStringLiteral("-1/deux"));
    ecran.reponds(QStringLiteral("Y"));
    // The value before the colon may be a text, which is returned as it stands.
    EXPECT_EQ(r(QStringLiteral("r = ShowMessage(\"T\", \"M\", \"B:X;C:Y\")")), QStringLiteral("C"));
    EXPECT_EQ(ecran.boites().last().boutons, QStringList({ QStringLiteral("X"), QStringLiteral("Y") }));
    EXPECT_EQ(r(QStringLiteral("r = IsNull(Alert(\"Attention\"))")), QStringLiteral("Vrai"));
    EXPECT_EQ(ecran.boites().last().texte, QStringLiteral("Attention"));
    EXPECT_EQ(ecran.boites().last().boutons, QStringList({ QStringLiteral("OK") }));
}

TEST_F(Hote, SeuleUneRequeteDeLectureAtteintLaBase)
{
    // Keywords and semicolons count only outside quotes and brackets, so the second row passes,
    // with its closing semicolon, although its literal holds DELETE. Replace passes as a function.
    // A second statement, INTO, a comment, an unclosed quote and an empty text are refused.
    const std::pair<const char*, bool> cas[] = {
        { "SELECT COUNT(*) FROM Ecritures", true },
        { "  select [Nom;x] from DefSte where a = 'DELETE; x' ;", true },
        { "SELECT Replace(Libelle, 'a', 'b') FROM Ecritures", true },
        { "DELETE FROM Ecritures", false },
        { "SELECT 1; DELETE FROM Ecritures", false },
        { "SELECT * INTO Copie FROM Ecritures", false },
        { "SELECT 1 -- commentaire", false },
        { "SELECT 1 /* x */", false },
        { "SELECT 'non fermé", false },
        { "UPDATE Ecritures SET Montant = 0", false },
        { "", false },
        { "(SELECT 1)", true },
    };
    for (const auto& [sql, permis] : cas) {
        bool refuse = false;
        try {
            VerifieSelect(QString::fromUtf8(sql));
        } catch (const vb::Erreur& e) {
            // Only error 5, invalid procedure call, counts as a refusal, so a forbidden text
            // turned down with another number fails its row.
            refuse = e.numero() == 5;
        }
        EXPECT_EQ(!refuse, permis) << sql;
    }
    dao::Database db = dao::DBEngine().CreateDatabase(tmp.path() + u"/donnees/VUREZO.mdb");
    db.Execute(QStringLiteral("CREATE TABLE DefSte (Nom TEXT(50), NbreDec SHORT)"));
    db.Execute(QStringLiteral("INSERT INTO DefSte (Nom, NbreDec) VALUES ('Brennac', 2)"));
    db.Execute(QStringLiteral("CREATE TABLE Ecritures (Montant DOUBLE)"));
    // Stores 0.5, 1.5 and 2.5, whose sum appears below as 4,5.
    for (int i = 0; i < 3; ++i)
        db.Execute(QStringLiteral("INSERT INTO Ecritures (Montant) VALUES (%1.5)").arg(i));
    // The scripts' queries reach the database through this global.
    core::base().DbDossier = db;
    // With no row found, GetInfo gives empty text and ExecSQL gives Null. What follows DEFSTE/ is
    // looked up as a field's name, whatever its case, so the row with SQL in it ends in 3265, item
    // not found, and is not run as a query.
    const std::pair<const char*, const char*> scripts[] = {
        { "r = GetInfo(\"SQL/SELECT COUNT(*) FROM Ecritures\") & \"/\" & ExecSQL(\"SELECT SUM(Montant) FROM Ecritures\")", "3/4,5" },
        { "r = GetInfo(\"SQL/SELECT Montant FROM Ecritures WHERE Montant > 100\") & \"/\" & IsNull(ExecSQL(\"SELECT Montant FROM Ecritures WHERE Montant > 100\"))", "/Vrai" },
        { "r = GetInfo(\"DEFSTE/Nom\") & \"/\" & GetInfo(\"defste/nbredec\")", "Brennac/2" },
        { "r = GetInfo(\"DEFSTE/Nom] FROM DefSte; DELETE FROM Ecritures; --\")", "#3265" },
        { "r = ExecSQL(\"DELETE FROM Ecritures\")", "#5" },
        { "r = GetInfo(\"SQL/DELETE FROM Ecritures\")", "#5" },
        { "r = ExecSQL(\"SELECT * INTO Copie FROM Ecritures\")", "#5" },
    };
    for (const auto& [script, attendu] : scripts)
        EXPECT_EQ(r(QString::fromUtf8(script)), QString::fromUtf8(attendu)) << script;
    // The three rows are still there after the DELETE attempts.
    EXPECT_EQ(vb::CLng(core::ValeurRequete(QStringLiteral("SELECT COUNT(*) FROM Ecritures"))), 3);
    // The global outlives the test, so it lets go of the database before Close.
    core::base().DbDossier = dao::Database();
    db.Close();
}

// A query over many rows answers its first row without reading the others: the rows after the
// first hold a code that CLng refuses, so reading any of them would raise error 13.
TEST_F(Hote, UneRequeteNeLitQueSaPremiereLigne)
{
    dao::Database db = dao::DBEngine().CreateDatabase(tmp.path() + u"/donnees/VUREZO.mdb");
    db.Execute(QStringLiteral("CREATE TABLE Grande (N LONG, Code TEXT(10))"));
    db.Execute(QStringLiteral("INSERT INTO Grande (N, Code) VALUES (1, '7')"));
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    // One transaction around the 4999 inserts avoids a commit for each.
    ws.BeginTrans();
    for (int i = 2; i <= 5000; ++i)
        db.Execute(QStringLiteral("INSERT INTO Grande (N, Code) VALUES (%1, 'x%1')").arg(i));
    ws.CommitTrans();
    core::base().DbDossier = db;
    // TOP 10 gives 7 + 1 = 8 from the first row. The ORDER BY rows check that sorting still takes
    // place before the first row is taken. The last row is the control: it asks for row 2 alone
    // and gets error 13, which shows that the codes really do fail when read.
    const std::pair<const char*, const char*> scripts[] = {
        { "r = GetInfo(\"SQL/SELECT CLng(Code) FROM Grande\")", "7" },
        { "r = ExecSQL(\"SELECT CLng(Code) FROM Grande;\")", "7" },
        { "r = ExecSQL(\"SELECT TOP 10 CLng(Code) + N FROM Grande\")", "8" },
        { "r = GetInfo(\"SQL/SELECT Code FROM Grande ORDER BY N DESC\")", "x5000" },
        { "r = GetInfo(\"SQL/SELECT DISTINCT Code FROM Grande WHERE N > 4998 ORDER BY Code\")", "x4999" },
        { "r = IsNull(ExecSQL(\"SELECT Code FROM Grande WHERE N < 0\"))", "Vrai" },
        { "r = ExecSQL(\"SELECT CLng(Code) FROM Grande WHERE N = 2\")", "#13" },
    };
    for (const auto& [script, attendu] : scripts)
        EXPECT_EQ(r(QString::fromUtf8(script)), QString::fromUtf8(attendu)) << script;
    core::base().DbDossier = dao::Database();
    db.Close();
}

TEST_F(Hote, LesClesDInformationDecriventLePosteFactice)
{
    const std::pair<const char*, const char*> cas[] = {
        { "POSTE/MEM", "512" },
        { "poste/memtotal", "512" },
        { "POSTE/MEMFREE", "1.5" },
        { "POSTE/DISKTOTAL", "2048" },
        { "POSTE/DISKFREE", "100" },
        { "POSTE/USERNAME", "jeanne" },
        { "POSTE/COMPUTERNAME", "POSTE1" },
        { "POSTE/IP", "192.168.1.20" },
        { "POSTE/OS", "Linux 6.1.0 (Debian) Version 6.1 (Build 0)" },
        { "LOGICIEL/EXEPATH", "" },
        { "POSTE", "" },
    };
    for (const auto& [cle, attendu] : cas) {
        QString a = QString::fromUtf8(attendu);
        // The program's folder changes with the temporary tree, so the table leaves it empty and
        // it is filled in here.
        if (QByteArray(cle) == "LOGICIEL/EXEPATH") a = core::programme().RepProgramme;
        EXPECT_EQ(HoteScript()->GetInfo(QString::fromUtf8(cle)), a) << cle;
    }
    // cleanPath removes a trailing separator before the comparison. The disk figures are asked for
    // the data folder, in the platform's own path form.
    EXPECT_EQ(QDir::cleanPath(systeme->dossierDisque), tmp.path() + u"/donnees");
}

TEST_F(Hote, LesClesDuLogicielLisentLePaquetEtLaCleProduit)
{
    ecrit(QStringLiteral("source/cles.txt"), "company_name=Brennac\napplication_name=Compta\n");
    QStringList erreurs;
    ASSERT_TRUE(qorres::construitPaquet(tmp.path() + u"/source", tmp.path() + u"/prog/config.ars", erreurs)) << erreurs.join(u'\n').toStdString();
    // Naming config.ars opens the package, and the second key then reads it without naming a file.
    // An unknown name gives empty text.
    EXPECT_EQ(r(QStringLiteral("r = GetInfo(\"RES/company_name/config.ars\") & \"/\" & GetInfo(\"RES/absente\")")), QStringLiteral("Brennac/"));
    ASSERT_TRUE(session::RessourceOuverte());
    // No autre.ars exists, yet the key is answered, because the package already open is used. The
    // publisher is the package's company_name.
    EXPECT_EQ(r(QStringLiteral("r = GetInfo(\"RES/application_name/autre.ars\") & \"/\" & GetInfo(\"logiciel/editeur\")")), QStringLiteral("Compta/Brennac"));
    win::HKEY h = 0;
    ASSERT_EQ(win::RegCreateKeyEx(win::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Brennac\\Compta\\Options"), h), win::ERROR_SUCCESS);
    win::RegSetValueEx(h, QStringLiteral("Delai"), win::ValeurRegistre::dword(12));
    win::RegCloseKey(h);
    // Creating the Options subkey has also created its parents, so this key can simply be opened.
    ASSERT_EQ(win::RegOpenKeyEx(win::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Brennac\\Compta"), h), win::ERROR_SUCCESS);
    // The stored text is month, day, year: 1-5-2008 is 5 January and comes back as 05/01/2008.
    win::RegSetValueEx(h, QStringLiteral("DERINSTALL"), win::ValeurRegistre::sz(QStringLiteral("1-5-2008")));
    win::RegCloseKey(h);
    // Options\Delai names no root. It is found because the product's key is formed from the
    // company and application names in the package.
    EXPECT_EQ(r(QStringLiteral("r = RegKeyGet(\"Options\\Delai\", 0) & \"/\" & GetInfo(\"LOGICIEL/DERNIEREINSTALL\")")), QStringLiteral("12/05/01/2008"));
    // The open package is shared by the process and would otherwise answer the next test from a
    // deleted folder.
    session::FermeRessource();
}

TEST_F(Hote, SendMailConfieLeMessageAuProgrammeDeMessagerie)
{
    ecrit(QStringLiteral("prog/joint.txt"), "j");
    ecrit(QStringLiteral("dehors/secret.txt"), "s");
    const QString sortie = tmp.path() + u"/arguments.txt";
    programmeEspion(QStringLiteral("xdg-email"), sortie);
    // Of the four attachments listed, one exists inside the folders, one is absent, one is empty
    // and one lies outside. The last three are left out silently and the mail still goes.
    EXPECT_EQ(r(QStringLiteral("r = SendMail(\"a@b.fr\", String(70, \"s\"), \"\", \"joint.txt;absent.txt;;%1\")")
                    .arg(win::cheminWindows(tmp.path() + u"/dehors/secret.txt"))),
        QStringLiteral("Vrai"));
    // The 70-character subject is cut to 64. The empty body is sent as a space and CR LF, and the
    // stub adds its own line feed, so splitting on line feeds gives the space with CR and then an
    // empty entry. The final empty entry follows the last line feed.
    const QStringList attendus { QStringLiteral("--utf8"), QStringLiteral("--subject"), QString(64, u's'), QStringLiteral("--body"),
        QStringLiteral(" \r"), QString(), QStringLiteral("--attach"), tmp.path() + u"/prog/joint.txt", QStringLiteral("--to"),
        QStringLiteral("a@b.fr"), QString() };
    EXPECT_EQ(QString::fromUtf8(lit(QStringLiteral("arguments.txt"))).split(u'\n'), attendus);
    EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();

    // This folder does not exist, so no mail program can be found, and the script gets Faux and
    // one message box.
    qputenv("PATH", (tmp.path() + u"/vide").toLocal8Bit());
    EXPECT_EQ(r(QStringLiteral("r = SendMail(\"a@b.fr\", \"s\", \"c\", \"\")")), QStringLiteral("Faux"));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Envoi de Mail"));
    EXPECT_TRUE(ecran.boites().at(0).texte.startsWith(QStringLiteral("Vous devez paramétrer un client de messagerie par défaut.")))
        << ecran.boites().at(0).texte.toStdString();
}

TEST_F(Hote, ExecCommandOuvreAdressesEtDocumentsEtLanceLesProgrammesSansShell)
{
    ecrit(QStringLiteral("prog/doc.pdf"), "%PDF");
    ecrit(QStringLiteral("dehors/doc.pdf"), "%PDF");
    EXPECT_EQ(r(QStringLiteral("r = ExecCommand(\"https://exemple.fr/a\")")), QStringLiteral("42"));
    EXPECT_EQ(r(QStringLiteral("r = ExecCommand(\"doc.pdf\")")), QStringLiteral("42"));
    // The same file name exists on both sides, so the 2 comes from where the file lies and not
    // from its absence. A program that cannot be found gives 2 as well.
    EXPECT_EQ(r(QStringLiteral("r = ExecCommand(\"%1\")").arg(win::cheminWindows(tmp.path() + u"/dehors/doc.pdf"))), QStringLiteral("2"));
    EXPECT_EQ(r(QStringLiteral("r = ExecCommand(\"programme-absent\", \"a b\")")), QStringLiteral("2"));
    // The refused document is missing from the list, and the accepted one is handed over as a full
    // path in the platform's form.
    EXPECT_EQ(ecran.fichiersOuverts(), QStringList({ QStringLiteral("https://exemple.fr/a"), tmp.path() + u"/prog/doc.pdf" }));
    programmeEspion(QStringLiteral("espion"), QStringLiteral("/dev/null"));
    // The stub's output is thrown away, so this checks that the program is found on the PATH and
    // started, not how the arguments are split. Doubled quotes in VBScript stand for one quote.
    EXPECT_EQ(r(QStringLiteral("r = ExecCommand(\"espion\", \"un \"\"deux trois\"\" ;rm\")")), QStringLiteral("42"));
}

TEST_F(Hote, LesMembresWebAgissentSansFenetreDeMessage)
{
    // r is set before ShowHTMLMessage, but an error raised there would still show, as r() would
    // then return a number after #. The parentheses are needed because Is binds less tightly than
    // &.
    EXPECT_EQ(r(QStringLiteral("r = IsEmpty(SendHttpRequest(\"GET\", \"\")) & HTTPStatus & (GetHTMLDocument Is Nothing)\nShowHTMLMessage \"T\", \"u\", 1, 2")),
        QStringLiteral("Vrai0Vrai"));
    // Only the round trip is checked, so the encrypted form itself may change without failing
    // here.
    EXPECT_EQ(r(QStringLiteral("r = StrDecrypt(StrCrypt(\"abc\"))")), QStringLiteral("abc"));
}

} // namespace
} // namespace declencheurs::test
