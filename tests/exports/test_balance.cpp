// The trial balance sent to the accountant: its settings and default file names, its definitions,
// the statement per criteria, the run over a small company's entry lines (every line with no
// criteria, a period without lines, one row), and the file zipped and handed to a fake mail
// program.

#include "exchange/envoi.h"
#include "exports/balance.h"
#include "tests/exports/societe_exports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace exports;

namespace {

// Checks the trial balance export in three stages: the rules that need no database, the run over a
// small set of books, and the delivery of the result. BalanceTest supplies the accounts and entry
// lines, and execution() prepares a run that LanceExportBalance carries out, writing a file and
// returning a result. LivreBalance turns that result into the closing text and, when asked, mails
// the file. EnvoiBalanceTest adds a false mail program for this last stage. Messages pile up in
// ecran until vide() is called, so a test making several runs clears them in between.
TEST(ReglagesBalance, NomDeFichierParDefautSelonLeType)
{
    // An empty name becomes expbal in the company's folder, with an extension chosen by kind. For
    // kind E a given name is cut at the first dot after the last backslash: BAL.2008.TXT loses
    // .2008.TXT and becomes BAL.xls. A name without a dot there is left as it is and gains no
    // extension.
    const struct
    {
        const char* type;
        const char* fichier;
        const char* attendu;
    } cas[] = {
        { "A", "", "C:\\DONNEES\\SOC1\\expbal.mdb" },
        { "D", "", "C:\\DONNEES\\SOC1\\expbal.txt" },
        { "P", "", "C:\\DONNEES\\SOC1\\expbal.dat" },
        { "F", "", "C:\\DONNEES\\SOC1\\expbal.dat" },
        { "E", "C:\\EXPORT\\BAL.mdb", "C:\\EXPORT\\BAL.xls" },
        // A "." of a folder is no extension.
        { "E", "C:\\MES.DOCS\\BALANCE", "C:\\MES.DOCS\\BALANCE" },
        { "E", "C:\\MES.DOCS\\BAL.2008.TXT", "C:\\MES.DOCS\\BAL.xls" },
        { "E", "C:\\BALANCE", "C:\\BALANCE" },
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomFichierBalance(QString::fromUtf8(c.type), QString::fromUtf8(c.fichier), QStringLiteral("C:\\DONNEES\\"), QStringLiteral("SOC1")),
            QString::fromUtf8(c.attendu))
            << c.type << " " << c.fichier;
}

TEST(ReglagesBalance, SeparateurLongueurFormatEtPageDesColonnes)
{
    // Only the word TAB is normalised, whatever its case and blanks; another separator comes back
    // unchanged.
    EXPECT_EQ(SeparateurBalance(QStringLiteral("tab")), QStringLiteral("TAB"));
    EXPECT_EQ(SeparateurBalance(QStringLiteral(" Tab ")), QStringLiteral("TAB"));
    EXPECT_EQ(SeparateurBalance(QStringLiteral(";")), QStringLiteral(";"));
    EXPECT_EQ(RefusLongueur(QStringLiteral("0")), QStringLiteral("Vous devez saisir une longueur non nulle."));
    // An empty text means that the length is accepted.
    EXPECT_EQ(RefusLongueur(QStringLiteral("12")), QString());
    // A format of 12 characters on the account column of 9 raises it to 12.
    const QString compte = ColonnesBalance().at(0);
    // A column is a single text that carries its own length and format. ChangeFormat returns a new
    // text, so compte itself keeps its 9.
    EXPECT_EQ(LongueurZone(compte), 9);
    EXPECT_EQ(LongueurZone(ChangeFormat(compte, QStringLiteral("000000000000"))), 12);
    for (const char* t : { "A", "D", "E" })
        EXPECT_TRUE(SansPageColonnes(QString::fromLatin1(t))) << t;
    // Lengths matter to kind P, whose values are padded to their width, as the UN.DAT row further
    // down shows.
    for (const char* t : { "P", "F" })
        EXPECT_FALSE(SansPageColonnes(QString::fromLatin1(t))) << t;
}

TEST(InstructionBalanceTest, UneSeuleClauseWhereEtDesConditionsJointesParAnd)
{
    const QString groupe = QStringLiteral("GROUP BY Ecritures.Compte, PlanCp.Nom");
    // No condition: no WHERE at all.
    const QString sans = InstructionBalance(CritereBalance(QString(), QString()));
    EXPECT_FALSE(sans.contains(QStringLiteral("WHERE")));
    // With no condition the GROUP BY must follow the join directly, one blank apart.
    EXPECT_TRUE(sans.endsWith(QStringLiteral("PlanCp.Compte ") + groupe)) << sans.toStdString();
    const QString dates = QStringLiteral("(ECRITURES.DATE >= #01/01/2008#)");
    const QString comptes = QStringLiteral("(ECRITURES.COMPTE = '401000')");
    // AND appears only when both sides are present, so a lone condition leaves no joining word
    // behind.
    const struct
    {
        QString dates, comptes, condition;
    } cas[] = {
        { dates, QString(), dates },
        { QString(), comptes, comptes },
        { dates, comptes, dates + QStringLiteral(" AND ") + comptes },
    };
    for (const auto& c : cas) {
        EXPECT_EQ(CritereBalance(c.dates, c.comptes), c.condition);
        // Matching the end of the statement fixes the place of the condition as well as its text:
        // one WHERE just before it, the grouping just after.
        EXPECT_TRUE(InstructionBalance(c.condition).endsWith(QStringLiteral("WHERE ") + c.condition + u' ' + groupe));
    }
    // A null Signe counts as 1. The side is decided by Sens and not by the amount, so a line of
    // -12.5 with Sens 1 stays in the debit column as a negative figure.
    EXPECT_TRUE(sans.contains(QStringLiteral("SUM(IIf(Ecritures.Sens = 1, (Nz(Ecritures.Signe, 1) * Ecritures.Montant), 0)) as Debit")))
        << sans.toStdString();
}

class BalanceTest : public SocieteExports
{
protected:
    void SetUp() override
    {
        SocieteExports::SetUp();
        // The definitions test writes to this table, so it has to exist before any test body runs.
        CreeTableExport(db());
        // These are the five accounts used by ecritures(). The exported names, such as Compte
        // 401000, come from their PlanCp records.
        for (const char* c : { "607000", "401000", "411000", "706000", "445710" })
            compte(QString::fromLatin1(c));
        ecritures();
    }
    // Leaves dates and accounts empty, which selects everything; a test adds only the criteria it
    // is about.
    ExecutionBalance execution(const QString& type, const QString& fichier)
    {
        ExecutionBalance b;
        b.definition = DefinitionBalance();
        b.definition.nom = QStringLiteral("EXPERT");
        b.definition.type = type;
        b.definition.fichier = fichier;
        b.dossierSociete = core::dossier().RepDossier;
        return b;
    }
    // The same folder as RepDossier, but as a Linux path that QFile can open.
    QString fichierSociete(const QString& nom) const { return donnees() + QStringLiteral("/SOC1/") + nom; }
    QStringList textes() const
    {
        QStringList t;
        for (const vb::BoiteMessage& b : ecran->boites())
            t << b.texte;
        return t;
    }
};

TEST_F(BalanceTest, UneNouvelleDefinitionLaisseLesAutresEtLeFichierRevientDeNomAccess)
{
    DefinitionExport d = DefinitionBalance();
    d.nom = QStringLiteral("EXPERT");
    d.type = QStringLiteral("A");
    d.fichier = QStringLiteral("C:\\EXPORT\\BAL.mdb");
    EcritDefinitionBalance(db(), d);
    DefinitionExport autre = DefinitionBalance();
    autre.nom = QStringLiteral("AUTRE");
    // Saved second, so that reading EXPERT afterwards shows that one definition does not replace
    // another.
    EcritDefinitionBalance(db(), autre);
    const std::optional<DefinitionExport> lue = LitDefinitionBalance(db(), QStringLiteral("EXPERT"));
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->fichier, QStringLiteral("C:\\EXPORT\\BAL.mdb"));
    // The test never fills nomAccess: for kind A it comes back with the value of the file name.
    EXPECT_EQ(lue->nomAccess, QStringLiteral("C:\\EXPORT\\BAL.mdb"));
    EXPECT_EQ(lue->type, QStringLiteral("A"));
    EXPECT_EQ(lue->zones, ColonnesBalance());
    EXPECT_TRUE(LitDefinitionBalance(db(), QStringLiteral("AUTRE")));
}

TEST_F(BalanceTest, SansDatesNiComptesToutesLesLignesSontExportees)
{
    ExecutionBalance b = execution(QStringLiteral("D"), QStringLiteral("EXPBAL.TXT"));
    b.definition.separateur = QStringLiteral(";");
    const ResultatExportDonnees r = LanceExportBalance(db(), b);
    ASSERT_TRUE(r.termine) << textes().join(u'|').toStdString();
    // Seven entry lines give five rows. The two lines of 607000, 100 and 0, are summed into one
    // row, and the line without account drops out.
    EXPECT_EQ(r.lignes, 5);
    // The whole list is compared, so any further message would fail the test.
    EXPECT_EQ(textes(), QStringList { QStringLiteral(" 5 enregistrements générés.") });
    const QStringList l = lignes(fichierSociete(QStringLiteral("EXPBAL.TXT")));
    // The heading and the five accounts.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], QStringLiteral("Compte;Nom;Debit;Credit;"));
    EXPECT_TRUE(l.contains(QStringLiteral("401000;Compte 401000;0;100;")));
    // The negative debit keeps its side and is written with a decimal comma.
    EXPECT_TRUE(l.contains(QStringLiteral("445710;Compte 445710;-12,5;0;")));
    EXPECT_TRUE(l.contains(QStringLiteral("607000;Compte 607000;100;0;")));
}

// The separator field's three forms: empty (values quoted, "','" between them), a character of
// the user's, and "TAB" for the tab character, whatever its case and blanks.
TEST_F(BalanceTest, LeSeparateurVideUnCaractereOuTabulation)
{
    // A character or a tab also closes the last value of a row, whereas the quoted form puts its
    // commas only between values.
    const struct
    {
        const char* separateur;
        const char* entete;
        const char* ligne;
    } cas[] = {
        { "", "'Compte','Nom','Debit','Credit'", "'401000','Compte 401000','0','100'" },
        { ";", "Compte;Nom;Debit;Credit;", "401000;Compte 401000;0;100;" },
        { "TAB", "Compte\tNom\tDebit\tCredit\t", "401000\tCompte 401000\t0\t100\t" },
        { " tab ", "Compte\tNom\tDebit\tCredit\t", "401000\tCompte 401000\t0\t100\t" },
    };
    for (const auto& c : cas) {
        // Clears the messages of the turn before, so that a failure shows only those of its own
        // separator.
        ecran->vide();
        ExecutionBalance b = execution(QStringLiteral("D"), QStringLiteral("SEP.TXT"));
        b.definition.separateur = QString::fromLatin1(c.separateur);
        // Removed so that each turn reads a file it wrote itself, not the one left by the previous
        // separator.
        QFile::remove(fichierSociete(QStringLiteral("SEP.TXT")));
        ASSERT_TRUE(LanceExportBalance(db(), b).termine)
            << c.separateur << ' ' << textes().join(u'|').toStdString();
        const QStringList l = lignes(fichierSociete(QStringLiteral("SEP.TXT")));
        ASSERT_FALSE(l.isEmpty()) << c.separateur;
        EXPECT_EQ(l.at(0), QString::fromLatin1(c.entete)) << c.separateur;
        EXPECT_TRUE(l.contains(QString::fromLatin1(c.ligne)))
            << c.separateur << ' ' << l.join(u'|').toStdString();
    }
}

TEST_F(BalanceTest, UnCompteSansDatesEtUnePeriodeVideEtUneSeuleLigne)
{
    // Both dates empty and an account criterion: one row, told in the singular.
    ExecutionBalance b = execution(QStringLiteral("P"), QStringLiteral("UN.DAT"));
    b.comptes = QStringLiteral("401000");
    ASSERT_TRUE(LanceExportBalance(db(), b).termine) << textes().join(u'|').toStdString();
    EXPECT_EQ(textes(), QStringList { QStringLiteral(" 1 enregistrement généré.") });
    // The account takes its 9 positions, six digits and three blanks, and the other values are
    // padded likewise. The list holds this row alone, so no heading is written here.
    EXPECT_EQ(lignes(fichierSociete(QStringLiteral("UN.DAT"))),
        QStringList { QStringLiteral("401000   Compte 401000                 0              100            ") });

    // A period without lines.
    ecran->vide();
    // The entries are all dated January 2008, so June selects nothing and the user gets a message
    // instead of a count of zero.
    ExecutionBalance vide = execution(QStringLiteral("D"), QStringLiteral("VIDE.TXT"));
    vide.du = QStringLiteral("01/06/2008");
    vide.au = QStringLiteral("30/06/2008");
    LanceExportBalance(db(), vide);
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Aucune donnée trouvée pour ces critères !") });
}

TEST_F(BalanceTest, DeuxPointsDansLeCheminSontRefusesSansFichier)
{
    ExecutionBalance b = execution(QStringLiteral("D"), core::dossier().RepDossier + QStringLiteral("EXP.BAL.TXT"));
    const ResultatExportDonnees r = LanceExportBalance(db(), b);
    EXPECT_FALSE(r.termine);
    // The result names the field at fault, so the caller can tell which entry was refused.
    EXPECT_EQ(r.champ, ChampExport::Fichier);
    EXPECT_TRUE(textes().contains(QStringLiteral("Un nom de fichier ne peut pas contenir plusieurs points .")))
        << textes().join(u'|').toStdString();
}

TEST_F(BalanceTest, UnPointDansUnDossierNommeCompteAussi)
{
    // The folder really exists, so the refusal can only come from the dots and not from a missing
    // path.
    ASSERT_TRUE(QDir().mkpath(fichierSociete(QStringLiteral("EXPORT.V1"))));
    // One dot in the folder and one in the file name make two: the count covers the path, unlike
    // the default name rule, which looks only after the last backslash.
    ExecutionBalance b
        = execution(QStringLiteral("D"), core::dossier().RepDossier + QStringLiteral("EXPORT.V1\\BAL.TXT"));
    const ResultatExportDonnees r = LanceExportBalance(db(), b);
    EXPECT_FALSE(r.termine);
    EXPECT_EQ(r.champ, ChampExport::Fichier);
    EXPECT_EQ(textes(),
        QStringList { QStringLiteral("Un nom de fichier ne peut pas contenir plusieurs points .") });
    EXPECT_FALSE(QFileInfo::exists(fichierSociete(QStringLiteral("EXPORT.V1/BAL.TXT"))));
}

TEST_F(BalanceTest, LaPageDeFinDitLeFichierEcritOuLEchec)
{
    // A new result is not finished, which is enough for the failure text; no export is run in this
    // test.
    ResultatExportDonnees r;
    EXPECT_EQ(LivreBalance(r, QStringLiteral("C:\\X.TXT"), {}).texte, QStringLiteral("L'export n'a pas été réalisé."));
    r.termine = true;
    r.fichier = QStringLiteral("/tmp/X.TXT");
    // The file is named to the user by its Linux path.
    const QString fichier = core::dossier().RepDossier + QStringLiteral("X.TXT");
    // The text is built from the name passed in, not from r.fichier, which is deliberately
    // different here. The empty mail settings mean that nothing is sent.
    const IssueBalance i = LivreBalance(r, fichier, {});
    EXPECT_TRUE(i.reussi);
    EXPECT_EQ(i.texte,
        QStringLiteral("L'export est maintenant réalisé.\r\nL'export a été généré dans le fichier ")
            + win::cheminLinux(fichier) + QStringLiteral(". "));
}

class EnvoiBalanceTest : public BalanceTest
{
protected:
    void SetUp() override
    {
        BalanceTest::SetUp();
        exchange::RAZDestinataires();
        // PATH belongs to the whole process, so it is kept here for TearDown to put back;
        // otherwise later tests would inherit the false one.
        cheminAvant = qgetenv("PATH");
        bin = donnees() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        // PATH is replaced, not extended, so an installed xdg-email cannot be found and no real
        // mail leaves.
        qputenv("PATH", bin.toLocal8Bit());
        programmeMail(0);
    }
    // The mail program stands in: it notes its arguments and ends with the given code.
    void programmeMail(int code)
    {
        const QString script = bin + QStringLiteral("/xdg-email");
        QFile f(script);
        // Opening for writing empties the file, so a later call replaces the script with one that
        // ends in another code.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only shell built-ins are used, since PATH holds nothing but this folder. Each argument
        // goes on its own line, and the redirection covers the whole loop, so each launch starts
        // the file afresh. The %s meant for printf is no Qt place marker and passes through arg()
        // untouched.
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(donnees() + QStringLiteral("/arguments"))
                    .arg(code)
                    .toUtf8());
        // Closed before use, so that the whole script is on disk when it is launched.
        f.close();
        // Without the execute right the script could not be launched as a program.
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        qputenv("PATH", cheminAvant);
        BalanceTest::TearDown();
    }
    QStringList arguments() const
    {
        QFile f(donnees() + QStringLiteral("/arguments"));
        // No file means that the mail program was never started, and an empty list says so.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QByteArray cheminAvant;
    QString bin;
};

TEST_F(EnvoiBalanceTest, LeFichierCompresseEstEnvoyeEtLeTexteReste)
{
    // The full path is used because the same text goes on to LivreBalance, where the archive takes
    // its folder and base name.
    const QString fichier = core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT");
    ExecutionBalance b = execution(QStringLiteral("D"), fichier);
    const ResultatExportDonnees r = LanceExportBalance(db(), b);
    ASSERT_TRUE(r.termine);
    EnvoiBalance envoi;
    envoi.envoyer = true;
    envoi.compresser = true;
    envoi.destinataires = QStringLiteral("expert@cabinet.fr");
    envoi.nom = QStringLiteral("EXPERT");
    const IssueBalance i = LivreBalance(r, b.definition.fichier, envoi);
    ASSERT_TRUE(i.reussi) << textes().join(u'|').toStdString();
    const QString zip = core::dossier().RepDossier + QStringLiteral("EXPBAL.zip");
    EXPECT_EQ(i.texte,
        QStringLiteral(
            "L'export est maintenant réalisé.\r\nLe fichier a été envoyé par mail à expert@cabinet.fr. ")
            + QStringLiteral("Une copie du fichier envoyé a été enregistrée sur ") + win::cheminLinux(zip)
            + QStringLiteral(". "));
    const QString args = arguments().join(u'\n');
    EXPECT_TRUE(args.contains(QStringLiteral("Balance : EXPERT"))) << args.toStdString();
    // The archive is attached, not the text file it was made from.
    EXPECT_TRUE(args.contains(QStringLiteral("EXPBAL.zip"))) << args.toStdString();
    EXPECT_TRUE(args.contains(QStringLiteral("expert@cabinet.fr")));
    EXPECT_TRUE(QFileInfo::exists(fichierSociete(QStringLiteral("EXPBAL.TXT"))));
    EXPECT_FALSE(QFileInfo::exists(fichierSociete(QStringLiteral("EXPBAL.zip"))));
}

// A refused send keeps the archive beside the export file: the user can send it by other means.
TEST_F(EnvoiBalanceTest, UnEnvoiRefuseGardeLArchive)
{
    // Replaces the script of SetUp, which ended with 0; a code other than 0 is how the refusal is
    // reported.
    programmeMail(1);
    const QString fichier = core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT");
    ExecutionBalance b = execution(QStringLiteral("D"), fichier);
    const ResultatExportDonnees r = LanceExportBalance(db(), b);
    // The export itself succeeds: only the delivery fails, yet the closing text below reports an
    // error for the whole.
    ASSERT_TRUE(r.termine);
    EnvoiBalance envoi;
    envoi.envoyer = true;
    envoi.compresser = true;
    envoi.destinataires = QStringLiteral("expert@cabinet.fr");
    envoi.nom = QStringLiteral("EXPERT");
    const IssueBalance i = LivreBalance(r, b.definition.fichier, envoi);
    EXPECT_FALSE(i.reussi);
    EXPECT_EQ(i.texte, QStringLiteral("Une erreur s'est produite lors de l'export. \r\n"));
    EXPECT_TRUE(textes().contains(QStringLiteral("Le fichier d'export n'a pas pu être envoyé.")))
        << textes().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(fichierSociete(QStringLiteral("EXPBAL.zip"))));
    EXPECT_TRUE(QFileInfo::exists(fichierSociete(QStringLiteral("EXPBAL.TXT"))));
}

// The older mail method: the same mail path, nothing for an empty file name.
TEST_F(EnvoiBalanceTest, LAncienneMethodeDeMailPasseParLeMemeChemin)
{
    const QString fichier = core::dossier().RepDossier + QStringLiteral("EXPBAL.TXT");
    // The file is written by hand, as only the mailing is tested here.
    ecrit(fichierSociete(QStringLiteral("EXPBAL.TXT")), "101000000;Capital;0;80000;\r\n");
    // A name made of blanks counts as empty. This call has to come before the successful one,
    // because the check that nothing was started relies on the arguments file not existing yet.
    EXPECT_FALSE(GenereMail_OLD(QStringLiteral("Balance : EXPERT"), QStringLiteral("expert@cabinet.fr"), QStringLiteral("  ")));
    EXPECT_TRUE(arguments().isEmpty());
    ASSERT_TRUE(GenereMail_OLD(QStringLiteral("Balance : EXPERT"), QStringLiteral("expert@cabinet.fr"), fichier))
        << textes().join(u'|').toStdString();
    const QString args = arguments().join(u'\n');
    EXPECT_TRUE(args.contains(QStringLiteral("Balance : EXPERT"))) << args.toStdString();
    // This way sends the file as it is, without an archive.
    EXPECT_TRUE(args.contains(QStringLiteral("EXPBAL.TXT"))) << args.toStdString();
    EXPECT_TRUE(args.contains(QStringLiteral("expert@cabinet.fr")));
}

} // namespace
