// The run of an export: each kind's bytes against the small chart of accounts, the messages and
// questions, the files written whole or not at all, the table of another database written in
// one transaction, and the workbook read back by cell.

#include "exports/execution.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/win/chemins.h"
#include "tests/exports/base_exports.h"
#include "tests/exports/execution_zones.h"
#include "tests/support/classeur.h"
#include "tests/support/noms.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace exports;

namespace {

// Runs whole exports against the small chart of accounts and checks what they leave behind: bytes,
// message boxes, progress calls, Access tables and workbook cells. A test builds an
// ExecutionExport through the fixture, adjusts its definition, condition or sort, then hands it to
// LanceExport with the open database. Answers to the questions have to be queued on the screen
// before the run that asks them. LanceExport writes completed file names back into the same
// object, so tests read them there afterwards, and some run one object twice.
class ExecutionExportTest : public BaseExportsTest
{
protected:
    // The definition of the zones given by their display names, over PlanCp.
    ExecutionExport execution(const QString& type, const QString& fichier, const QStringList& noms)
    {
        // The sort on PlanCp.Compte is the default on which the row numbers and first lines
        // expected below rest; a test that needs another order overwrites e.tri.
        ExecutionExport e = executionDesZones(db(), QStringLiteral("PlanCp"), type, fichier, noms, QStringLiteral("PlanCp.Compte"));
        // The lambda holds the fixture's address, so the returned object must not outlive the test
        // that asked for it.
        e.progression = [this](long valeur, long maximum) { progres << qMakePair(valeur, maximum); };
        return e;
    }
    QString chemin(const QString& nom) const { return QDir(dossier()).filePath(nom); }
    // The (value, maximum) pairs in the order the run reported them; they pile up if one test runs
    // several exports.
    QList<QPair<long, long>> progres;
};

TEST_F(ExecutionExportTest, DelimiteAvecEnteteFiltreEtTri)
{
    // "Fournisseurs" is cut to "Fourn" by the length of 5, but the header keeps "Intitule" whole:
    // the length applies to values, not to names. The header also shows the field's own name,
    // without the accent of the display name.
    ExecutionExport e = execution(QStringLiteral("D"), QStringLiteral("PLAN.TXT"), { QStringLiteral("N° de compte"), QStringLiteral("Intitulé") });
    // The blanks around the separator are dropped: the file has ";" alone, after each value and
    // also after the last.
    e.definition.separateur = QStringLiteral(" ; ");
    e.definition.enEntete = true;
    // Removes the padding: the account zone is 9 wide, yet "401000" is written without its three
    // trailing blanks.
    e.definition.suppression = true;
    e.definition.zones[1] = ChangeLongueur(e.definition.zones[1], 5);
    e.condition = QStringLiteral("PlanCp.Classe = 4");
    const ResultatExportDonnees r = LanceExport(db(), e);
    EXPECT_TRUE(r.termine);
    EXPECT_EQ(r.lignes, 3);
    EXPECT_EQ(lit(chemin(QStringLiteral("PLAN.TXT"))), QByteArray("Compte;Intitule;\r\n401000;Fourn;\r\n411000;Clien;\r\n411DUP;Dupon;\r\n"));
    EXPECT_EQ(textes(), QStringList({ QStringLiteral(" 3 enregistrements générés.") }));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Export de données Terminé"));
    // The first call comes before a row is done and already knows the total, 0 of 3; the last row
    // has to be reported as 3 of 3.
    EXPECT_EQ(progres.first(), qMakePair(0L, 3L));
    EXPECT_TRUE(progres.contains(qMakePair(3L, 3L)));
}

TEST_F(ExecutionExportTest, DelimiteParDefautSansSuppressionGardeLesBlancs)
{
    ExecutionExport e = execution(QStringLiteral("D"), QStringLiteral("PLAN.TXT"), { QStringLiteral("N° de compte"), QStringLiteral("Solde") });
    // With no separator set, values stand between apostrophes with a comma between them and none
    // at the end. "512000" is padded to 7 and "-3,00" to 6, and the padding stays inside the
    // apostrophes because suppression is left off.
    e.definition.zones[0] = ChangeLongueur(e.definition.zones[0], 7);
    e.definition.zones[1] = ChangeFormat(ChangeLongueur(e.definition.zones[1], 6), QStringLiteral("0.00"));
    e.condition = QStringLiteral("PlanCp.Classe = 5");
    ASSERT_TRUE(LanceExport(db(), e).termine);
    EXPECT_EQ(lit(chemin(QStringLiteral("PLAN.TXT"))), QByteArray("'512000 ','-3,00 '\r\n"));
}

TEST_F(ExecutionExportTest, PurEnLargeurFixeEtFiscalSepareParQuatorze)
{
    // The plain kind has no separator, so position alone tells the zones apart: 9 for the account,
    // 8 for the title, 6 for the date as day, month, year. A change of one length shifts all that
    // follows it.
    ExecutionExport pur = execution(QStringLiteral("P"), QStringLiteral("PUR.TXT"), { QStringLiteral("N° de compte"), QStringLiteral("Intitulé"), QStringLiteral("Creation") });
    pur.definition.zones[1] = ChangeLongueur(pur.definition.zones[1], 8);
    pur.condition = QStringLiteral("PlanCp.Classe >= 5");
    ASSERT_TRUE(LanceExport(db(), pur).termine);
    EXPECT_EQ(lit(chemin(QStringLiteral("PUR.TXT"))), QByteArray("512000   Banque  311208\r\n607000   Achats  311208\r\n"));

    ExecutionExport fiscal = execution(QStringLiteral("F"), QStringLiteral("FISCAL.TXT"), { QStringLiteral("Intitulé"), QStringLiteral("Solde"), QStringLiteral("Creation") });
    fiscal.definition.zones[0] = ChangeLongueur(fiscal.definition.zones[0], 7);
    fiscal.definition.zones[1] = ChangeLongueur(fiscal.definition.zones[1], 6);
    fiscal.condition = QStringLiteral("PlanCp.Classe >= 5");
    ASSERT_TRUE(LanceExport(db(), fiscal).termine);
    // The fiscal kind ends each zone with byte 14 and each line with a bare line feed, writes
    // upper case, a decimal point and the date as year, month, day. The literals are split after
    // \x0e because a hexadecimal escape takes in every hex digit that follows, so "\x0e007.00"
    // would not mean byte 14 then "007.00".
    EXPECT_EQ(lit(chemin(QStringLiteral("FISCAL.TXT"))), QByteArray("BANQUE \x0e-03.00\x0e" "081231\x0e\nACHATS \x0e" "007.00\x0e" "081231\x0e\n"));
}

TEST_F(ExecutionExportTest, FiscalTropLongArreteSansFichier)
{
    ExecutionExport e = execution(QStringLiteral("F"), QStringLiteral("FISCAL.TXT"), { QStringLiteral("N° de compte"), QStringLiteral("Solde") });
    // 100.50 needs six characters and the zone has five. An amount is not cut to fit, so the run
    // stops there.
    e.definition.zones[1] = ChangeLongueur(e.definition.zones[1], 5);
    const ResultatExportDonnees r = LanceExport(db(), e);
    EXPECT_FALSE(r.termine);
    EXPECT_EQ(r.lignes, 0);
    // The first row did fit, so this shows that rows already formatted leave no partial file.
    EXPECT_FALSE(QFileInfo::exists(chemin(QStringLiteral("FISCAL.TXT"))));
    ASSERT_EQ(textes().size(), 1);
    // 100,50 is the second row in account order.
    EXPECT_TRUE(textes().at(0).contains(QStringLiteral("zone Solde de la ligne 2"))) << textes().at(0).toStdString();
}

TEST_F(ExecutionExportTest, AucuneLigneLaisseUnFichierVideEtUneLigneAuSingulier)
{
    ExecutionExport e = execution(QStringLiteral("P"), QStringLiteral("VIDE.TXT"), { QStringLiteral("N° de compte") });
    e.condition = QStringLiteral("PlanCp.Classe = 9");
    // No row found still counts as a finished run: the message says so and an empty file is left.
    EXPECT_TRUE(LanceExport(db(), e).termine);
    EXPECT_TRUE(QFileInfo::exists(chemin(QStringLiteral("VIDE.TXT"))));
    EXPECT_EQ(QFileInfo(chemin(QStringLiteral("VIDE.TXT"))).size(), 0);
    e.condition = QStringLiteral("PlanCp.Classe = 6");
    // The empty file is replaced without a question.
    EXPECT_EQ(LanceExport(db(), e).lignes, 1);
    // The exact list also proves that the second run asked nothing about the file left by the
    // first one.
    EXPECT_EQ(textes(), QStringList({ QStringLiteral("Aucune donnée trouvée pour ces critères !"), QStringLiteral(" 1 enregistrement généré.") }));
}

TEST_F(ExecutionExportTest, FichierExistantRemplaceSeulementSurConfirmation)
{
    QFile f(chemin(QStringLiteral("PLAN.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ancien");
    f.close();
    ExecutionExport e = execution(QStringLiteral("P"), QStringLiteral("PLAN.TXT"), { QStringLiteral("N° de compte") });
    // A refusal ends the run unfinished and leaves the old bytes alone; the same object can then
    // be run again, and the second answer lets all five accounts through.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(LanceExport(db(), e).termine);
    EXPECT_EQ(lit(chemin(QStringLiteral("PLAN.TXT"))), QByteArray("ancien"));
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("PLAN.TXT existe déjà.\nConfirmez-vous la procédure d'exportation ?"));
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(LanceExport(db(), e).lignes, 5);
    EXPECT_TRUE(lit(chemin(QStringLiteral("PLAN.TXT"))).startsWith("401000   \r\n"));
}

TEST_F(ExecutionExportTest, DossierManquantCreeAvecSesParents)
{
    // Two levels are missing, EXPORTS and 2008 under it, and the path is given in Windows form.
    // One "Oui" is enough for both.
    const QString sous = win::cheminWindows(dossier()) + QStringLiteral("\\EXPORTS\\2008\\PLAN.TXT");
    ExecutionExport e = execution(QStringLiteral("P"), sous, { QStringLiteral("N° de compte") });
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(LanceExport(db(), e).termine);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Le repertoire saisi n'existe pas.\nVoulez-vous le créer ?"));
    EXPECT_TRUE(QFileInfo::exists(QDir(dossier()).filePath(QStringLiteral("EXPORTS/2008/PLAN.TXT"))));
}

// One refused export: the table, kind and file name asked for, and the exact message expected. The
// texts are UTF-8 and are converted in the test.
struct CasRefus
{
    const char* nom;
    const char* table;
    const char* type;
    const char* fichier;
    const char* message;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures; otherwise it
// would dump the bytes of the struct.
void PrintTo(const CasRefus& c, std::ostream* os)
{
    *os << c.nom;
}

// Takes WithParamInterface rather than TestWithParam, since the fixture already derives from the
// GoogleTest base class and must not get it twice.
class RefusExport : public ExecutionExportTest, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(RefusExport, RienNEstEcrit)
{
    const CasRefus& c = GetParam();
    ExecutionExport e = execution(QString::fromUtf8(c.type), QString::fromUtf8(c.fichier), { QStringLiteral("N° de compte") });
    // The table is replaced only after the zones were built over PlanCp, so the zones are valid
    // and the refusal comes from the table or file name alone.
    e.definition.table = QString::fromUtf8(c.table);
    const ResultatExportDonnees r = LanceExport(db(), e);
    EXPECT_FALSE(r.termine);
    // Comparing the whole list checks that the first refusal ends the run, with no second message
    // and no question.
    EXPECT_EQ(textes(), QStringList({ QString::fromUtf8(c.message) }));
    EXPECT_TRUE(QDir(dossier()).entryList({ QStringLiteral("*.TXT") }).isEmpty());
}

// A blank table name counts as none. A system table and a name that closes the bracket to add an
// instruction get the same refusal. One point is fine in a file name, where it starts the
// extension, and two are refused; for the Access kind the name is a table's, so even one point is
// refused.
const CasRefus kRefus[] = {
    { "TableVide", " ", "P", "A.TXT", "Vous devez sélectionner le nom de la table à exporter." },
    { "TableSysteme", "SysScroll", "P", "A.TXT", "Le nom de la table n'est pas valide." },
    { "TableAvecInstruction", "PlanCp] ; DROP TABLE [PlanCp", "P", "A.TXT", "Le nom de la table n'est pas valide." },
    { "FichierVide", "PlanCp", "P", "", "Vous devez renseigner le nom du fichier à exporter ." },
    { "DeuxPoints", "PlanCp", "P", "A.B.TXT", "Un nom de fichier ne peut pas contenir plusieurs points ." },
    { "TableAccessAvecPoint", "PlanCp", "A", "T.X", "Le nom de la table ne peut pas contenir le caractère '.' " },
};
INSTANTIATE_TEST_SUITE_P(Cas, RefusExport, ::testing::ValuesIn(kRefus), vztest::NomLisible());

TEST_F(ExecutionExportTest, AccessBaseEtTableCreeesSurDemande)
{
    ExecutionExport e = execution(QStringLiteral("A"), QStringLiteral("Comptes"), { QStringLiteral("N° de compte"), QStringLiteral("Solde") });
    e.definition.nomAccess = QStringLiteral("DEST");
    // The order matters: the run asks about the missing database first, then about the missing
    // table.
    ecran->reponds(QStringLiteral("Oui")); // the database
    ecran->reponds(QStringLiteral("Oui")); // the table
    const ResultatExportDonnees r = LanceExport(db(), e);
    EXPECT_TRUE(r.termine);
    // The extension was added by the run, in the caller's own definition.
    EXPECT_EQ(e.definition.nomAccess, QStringLiteral("DEST.MDB"));
    EXPECT_EQ(r.lignes, 5);
    dao::Database dest = dao::DBEngine().OpenDatabase(chemin(QStringLiteral("DEST.MDB")));
    dao::Recordset rs = dest.OpenRecordset(QStringLiteral("SELECT Compte, Solde FROM Comptes ORDER BY Compte"));
    ASSERT_FALSE(rs.Eof());
    // DAO counts only the records visited so far, so RecordCount is exact only after MoveLast.
    // MoveLast fails on an empty recordset, hence the Eof check before it. It also places the
    // reads below on the last account, 607000.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("607000"));
    EXPECT_EQ(vb::CDbl(rs(1).Value()), 7.0);
    rs.Close();
    dest.Close();
}

TEST_F(ExecutionExportTest, AccessTableAUnChampDePlusRienNEstEcrit)
{
    dao::Database dest = dao::DBEngine().CreateDatabase(chemin(QStringLiteral("DEST.MDB")));
    // Three fields against two exported zones. The database is closed again before the run, which
    // opens the file itself.
    dest.Execute(QStringLiteral("CREATE TABLE Comptes (Compte TEXT(9), Solde DOUBLE, Autre TEXT(5))"));
    dest.Close();
    ExecutionExport e = execution(QStringLiteral("A"), QStringLiteral("Comptes"), { QStringLiteral("N° de compte"), QStringLiteral("Solde") });
    e.definition.nomAccess = QStringLiteral("DEST.MDB");
    EXPECT_FALSE(LanceExport(db(), e).termine);
    // One message only: as both the database and the table exist, no creation question comes
    // before the refusal.
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().at(0).startsWith(QStringLiteral("La table Comptes contient 3 champs .\n Vous essayez d'en exporter 2")));
    dest = dao::DBEngine().OpenDatabase(chemin(QStringLiteral("DEST.MDB")));
    EXPECT_EQ(vb::CDbl(dest.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Comptes"))(0).Value()), 0.0);
    dest.Close();
}

TEST_F(ExecutionExportTest, AccessLigneTroisEnEchecToutEstRepris)
{
    dao::Database dest = dao::DBEngine().CreateDatabase(chemin(QStringLiteral("DEST.MDB")));
    dest.Execute(QStringLiteral("CREATE TABLE Comptes (Compte TEXT(9), Classe SHORT)"));
    // The unique index makes the insertion itself fail partway through, which a check before the
    // run could not foresee.
    dest.Execute(QStringLiteral("CREATE UNIQUE INDEX UneClasse ON Comptes (Classe)"));
    dest.Close();
    ExecutionExport e = execution(QStringLiteral("A"), QStringLiteral("Comptes"), { QStringLiteral("N° de compte"), QStringLiteral("Classe") });
    e.definition.nomAccess = QStringLiteral("DEST.MDB");
    // Achats (6), Clients (4), Dupont (4): the third row repeats a class.
    e.condition = QStringLiteral("PlanCp.Classe <> 5");
    // By title, Banque (5) would come second and push the repeated class to row 4; the condition
    // above takes it out so that the failure falls on row 3.
    e.tri = QStringLiteral("PlanCp.Intitule");
    const ResultatExportDonnees r = LanceExport(db(), e);
    EXPECT_FALSE(r.termine);
    EXPECT_EQ(r.lignes, 0);
    ASSERT_EQ(textes().size(), 1);
    EXPECT_TRUE(textes().at(0).startsWith(QStringLiteral("La ligne 3 n'a pas pu être ajoutée à la table Comptes"))) << textes().at(0).toStdString();
    dest = dao::DBEngine().OpenDatabase(chemin(QStringLiteral("DEST.MDB")));
    // Rows 1 and 2 had been accepted before the failure, so zero rows here proves that the
    // transaction was rolled back.
    EXPECT_EQ(vb::CDbl(dest.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Comptes"))(0).Value()), 0.0);
    dest.Close();
}

TEST_F(ExecutionExportTest, UnPointDansLeDossierNEstNiUnSecondPointNiLExtension)
{
    // As in "/home/jean.dupont/": the points and the extension are the file's own.
    const QString sous = dossier() + QStringLiteral("/export.2008");
    // The folder is made beforehand so that the run has no reason to ask about creating it.
    ASSERT_TRUE(QDir().mkpath(sous));
    ExecutionExport e = execution(QStringLiteral("E"), sous + QStringLiteral("/PLAN"), { QStringLiteral("N° de compte") });
    ASSERT_TRUE(LanceExport(db(), e).termine) << textes().join(u'|').toStdString();
    // "PLAN" has no extension of its own, so ".xlsx" is added at the end of the full path; ".2008"
    // in the folder is not taken for one.
    EXPECT_EQ(e.definition.fichier, sous + QStringLiteral("/PLAN.xlsx"));
    EXPECT_TRUE(vztest::litClasseur(sous + QStringLiteral("/PLAN.xlsx")).lisible);
}

TEST_F(ExecutionExportTest, ClasseurNomsEnLigneUnEtCellulesTypees)
{
    // This account sorts before 401000, so it takes row 2, under the names. Classes up to 4 then
    // give four accounts, rows 2 to 5, and row 6 must be empty.
    execute(QStringLiteral("INSERT INTO PlanCp VALUES ('0123', '=1+1', 1, 2.5, #01/01/2008#)"));
    ExecutionExport e = execution(QStringLiteral("E"), QStringLiteral("PLAN"), { QStringLiteral("N° de compte"), QStringLiteral("Intitulé"), QStringLiteral("Solde") });
    e.condition = QStringLiteral("PlanCp.Classe <= 4");
    const ResultatExportDonnees r = LanceExport(db(), e);
    ASSERT_TRUE(r.termine);
    EXPECT_EQ(e.definition.fichier, QStringLiteral("PLAN.xlsx"));
    const vztest::ClasseurLu c = vztest::litClasseur(chemin(QStringLiteral("PLAN.xlsx")));
    ASSERT_TRUE(c.lisible);
    EXPECT_FALSE(c.formule);
    EXPECT_EQ(c.texte(QStringLiteral("A1")), QStringLiteral("Compte"));
    EXPECT_EQ(c.texte(QStringLiteral("C1")), QStringLiteral("Solde"));
    // The leading zero and the formula stay texts.
    EXPECT_EQ(c.texte(QStringLiteral("A2")), QStringLiteral("0123"));
    EXPECT_NE(c.type(QStringLiteral("A2")), QStringLiteral("n"));
    EXPECT_EQ(c.texte(QStringLiteral("B2")), QStringLiteral("=1+1"));
    // C3 is the balance of 401000. Amounts are stored as number cells, and 100.5 below has a
    // point, where the text exports write a comma.
    EXPECT_EQ(c.type(QStringLiteral("C3")), QStringLiteral("n"));
    EXPECT_EQ(c.texte(QStringLiteral("C4")), QStringLiteral("100.5"));
    EXPECT_EQ(c.texte(QStringLiteral("A5")), QStringLiteral("411DUP"));
    EXPECT_TRUE(c.texte(QStringLiteral("A6")).isEmpty());
}

TEST_F(ExecutionExportTest, TriSurUneTableLieeAjouteSaJointure)
{
    ExecutionExport e = execution(QStringLiteral("P"), QStringLiteral("PLAN.TXT"), { QStringLiteral("N° de compte") });
    // The only zone exported belongs to PlanCp, so the sort is the sole reason for the statement
    // to join PlanTiers.
    e.tri = QStringLiteral("PlanTiers.Ville DESC, PlanCp.Compte");
    const ResultatExportDonnees r = LanceExport(db(), e);
    ASSERT_TRUE(r.termine);
    EXPECT_TRUE(r.instruction.contains(QStringLiteral("JOIN"), Qt::CaseInsensitive)) << r.instruction.toStdString();
    // Account order alone would put 401000 first; 411DUP ahead of it shows that the city really
    // drives the sort.
    EXPECT_TRUE(lit(chemin(QStringLiteral("PLAN.TXT"))).startsWith("411DUP   \r\n401000   \r\n"));
}

} // namespace
