// The shared rules of the lists and codes: list SQL, period codes, account nature and checks,
// roots, month ends, and the view reset whose code is matched as itself.

#include "tests/core/base_dossier.h"

#include "core/divers.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "tests/support/noms.h"

#include <QDate>

namespace {

vb::Variant jour(const QString& texte)
{
    return core::DateSiecle(texte);
}
// Goes from a vb date to text in a fixed format, so that a failed comparison shows readable days
// and not serial numbers.
QString texteDate(const vb::Variant& d)
{
    return vb::versQDate(vb::CDate(d)).toString(QStringLiteral("dd/MM/yyyy"));
}

// Adds nothing to the base fixture: it names the tests of this group that need a database, while
// the others do without one.
class Divers : public BaseDossierTest
{
};

TEST(ListesParCode, RequetesParCode)
{
    EXPECT_EQ(core::SqlListe(QStringLiteral("LHECRENT")),
        QStringLiteral("SELECT HEcrEnt.Piece, HEcrEnt.Journal, HEcrEnt.date, HEcrEnt.LibPiece, HEcrEnt.Debit, "
                       "HEcrEnt.Credit FROM HEcrEnt, Journaux WHERE HEcrEnt.Journal=Journaux.Code ORDER BY "
                       "HEcrEnt.Journal, HEcrEnt.Date "));
    // Two codes can share a query. The codes are case-sensitive: "lpc" is as unknown as "XYZ", and
    // an unknown code gives an empty text, not an error.
    EXPECT_EQ(core::SqlListe(QStringLiteral("STCOMPTE")), core::SqlListe(QStringLiteral("LPC")));
    EXPECT_EQ(core::SqlListe(QStringLiteral("lpc")), QString());
    EXPECT_EQ(core::SqlListe(QStringLiteral("XYZ")), QString());
}

// Inside the automation server some lists give their clients more columns, and the family lists
// have a query; the program's own lists stay as they are.
TEST(ListesParCode, LeServeurAutomationARequetesPlusRiches)
{
    core::Processus processus { core::Processus::Plateforme::Neuve };
    const QString familles = QStringLiteral("SELECT FamCli.Code,FamCLi.Nom FROM FamCli ORDER BY FamCli.Nom;");
    const QString tiersServeur = QStringLiteral("SELECT PlanTiers.Compte,PlanCp.Nom, PlanTiers.interlocuteur, PlanTiers.Tel "
                                                "FROM PlanTiers INNER JOIN PlanCp on PlanTiers.Compte = PlanCp.Compte ORDER "
                                                "BY PlanTiers.Compte;");
    // Taken while ServeurAutomation is still false, so that the last comparison really sets one
    // mode against the other.
    const QString plan = core::SqlListe(QStringLiteral("LPC"));
    EXPECT_EQ(core::SqlListe(QStringLiteral("LFAMCLI")), QString());
    EXPECT_FALSE(core::SqlListe(QStringLiteral("TIERS")).contains(QStringLiteral("Tel")));
    core::programme().ServeurAutomation = true;
    EXPECT_EQ(core::SqlListe(QStringLiteral("LFAMCLI")), familles);
    EXPECT_EQ(core::SqlListe(QStringLiteral("STLFAMCLI")), familles);
    EXPECT_EQ(core::SqlListe(QStringLiteral("LFAMANA")),
        QStringLiteral("SELECT FamAna.Code,FamAna.Nom FROM FamAna ORDER BY FamAna.Nom;"));
    EXPECT_EQ(core::SqlListe(QStringLiteral("TIERS")), tiersServeur);
    EXPECT_EQ(core::SqlListe(QStringLiteral("LJOURN")),
        QStringLiteral("SELECT Journaux.Code,Journaux.Nom,Journaux.Type,journaux.DernMoisClot FROM Journaux ORDER BY "
                       "Journaux.Nom;"));
    EXPECT_EQ(core::SqlListe(QStringLiteral("LPC")), plan) << "the chart's list is the same in both";
    // Puts the flag back, as the lists depend on it wherever they are asked for.
    core::programme().ServeurAutomation = false;
}

TEST(ListesParCode, ListeDUnChamp)
{
    // The lookup takes a table and a field and gives the code of the list to open, or an empty
    // text. "PLANCP" and "PlanCp" are different entries here: the first has a list for CodeFam,
    // the second has none. For the name field of Journaux the list appears only when the third
    // argument is true.
    EXPECT_EQ(core::TableDeVue(QStringLiteral("Ecritures"), QStringLiteral("cmpt3")), QStringLiteral("LPC"));
    EXPECT_EQ(core::TableDeVue(QStringLiteral("PLANCP"), QStringLiteral("CodeFam")), QStringLiteral("LFAMCLI"));
    EXPECT_EQ(core::TableDeVue(QStringLiteral("PlanCp"), QStringLiteral("CodeFam")), QString());
    EXPECT_EQ(core::TableDeVue(QStringLiteral("ModeReglementL"), QStringLiteral("Code")), QStringLiteral("LMODREG"));
    EXPECT_EQ(core::TableDeVue(QStringLiteral("Journaux"), QStringLiteral("Nom")), QString());
    EXPECT_EQ(core::TableDeVue(QStringLiteral("Journaux"), QStringLiteral("Nom"), true), QStringLiteral("LJOURN"));
}

struct CasNature
{
    const char* compte;
    int nature;
};
// An empty account is printed as "CompteVide", so that its case can still be told apart in the
// results.
void PrintTo(const CasNature& c, std::ostream* os)
{
    *os << "Compte" << (*c.compte ? c.compte : "Vide");
}
class NatureDesComptes : public ::testing::TestWithParam<CasNature>
{
};
TEST_P(NatureDesComptes, SelonLesPremiersCaracteres)
{
    EXPECT_EQ(core::NatureCompte(QString::fromLatin1(GetParam().compte)), GetParam().nature);
}
// The longest known beginning decides, not the class alone: 44567 gives 80 while its neighbours
// 44566 and 44571 give 96, and 401, 411 and 421 all differ. An empty account gives 0.
INSTANTIATE_TEST_SUITE_P(Divers, NatureDesComptes,
    ::testing::Values(CasNature { "44567", 80 }, CasNature { "44566", 96 }, CasNature { "4452", 96 },
        CasNature { "44571", 96 }, CasNature { "401", 74 }, CasNature { "411", 70 }, CasNature { "512", 65 },
        CasNature { "601", 2 }, CasNature { "706", 2 }, CasNature { "1", 64 }, CasNature { "421", 80 },
        CasNature { "", 0 }),
    vztest::NomLisible());

TEST(ComptesEtRacines, NumeroDeCompteNormalise)
{
    const struct
    {
        const char* saisi;
        bool valide;
        const char* normal;
    } cas[] = { { " 411a ", true, "411A00000" }, { "A11", false, "A11000000" }, { "", false, "" },
        { "4011234567", true, "401123456" }, { "40-1", false, "40-100000" } };
    for (const auto& c : cas) {
        // The number is rewritten in place: spaces removed, letters in upper case, then filled
        // with zeros or cut to nine characters. " 411a " becomes 411A00000 and the ten digits of
        // 4011234567 lose their last. The rewriting doesn't depend on the verdict: A11 is refused
        // and still becomes A11000000.
        QString n = QString::fromLatin1(c.saisi);
        EXPECT_EQ(core::ControleNumeroCompte(n), c.valide) << c.saisi;
        // For an empty entry only the refusal is checked; what the variable then holds is left
        // open.
        if (*c.saisi) {
            EXPECT_EQ(n, QString::fromLatin1(c.normal)) << c.saisi;
        }
    }
}

TEST(ComptesEtRacines, RacinesVerifiees)
{
    core::EcranScript ecran;
    // The roots are separated by commas. The outer spaces go and the rest stays as typed, down to
    // the small c, which is allowed at the end of a root.
    QString racines = QStringLiteral(" 401, 411c ");
    EXPECT_TRUE(core::ControleRacines(racines));
    EXPECT_EQ(racines, QStringLiteral("401, 411c"));
    EXPECT_TRUE(ecran.boites().isEmpty());

    racines = QStringLiteral("4a1");
    EXPECT_FALSE(core::ControleRacines(racines));
    // An ASSERT, because the lines below read the first box.
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Erreur"));
    EXPECT_TRUE(ecran.boites().at(0).texte.endsWith(
        QStringLiteral("Les 2 premiers caractères de la\n racine doivent être numériques.")))
        << ecran.boites().at(0).texte.toStdString();

    racines = QStringLiteral("4011234567");
    // Ten characters, one over the limit of nine. The boxes pile up in ecran, so from here on the
    // latest is read with last().
    EXPECT_FALSE(core::ControleRacines(racines));
    EXPECT_TRUE(ecran.boites().last().texte.contains(QStringLiteral("sur 9 caractères maximum")));
    // The same letter that passes at the end of 411c is refused here, where a digit follows it,
    // and the message quotes it.
    racines = QStringLiteral("41c1");
    EXPECT_FALSE(core::ControleRacines(racines));
    EXPECT_TRUE(ecran.boites().last().texte.contains(QStringLiteral("'c'")));
}

TEST(ComptesEtRacines, CompteDansLesRacines)
{
    // In a row, + adds a root and - takes a longer one out: 401+411-4117 holds 411100000 but not
    // 411700000. The second number is the row's mark and starts at 0. The calls change it, so the
    // list carries state from one account to the next.
    QList<core::LigneRacines> lignes { { QStringLiteral("401+411-4117"), 0 }, { QStringLiteral("6"), 0 } };
    EXPECT_TRUE(core::CompteDansRacines(lignes, QStringLiteral("401000000")));
    EXPECT_FALSE(core::CompteDansRacines(lignes, QStringLiteral("411700000")));
    EXPECT_TRUE(core::CompteDansRacines(lignes, QStringLiteral("411100000")));
    EXPECT_EQ(lignes.at(0).marque, 0);
    // An ascending scan past 411 marks the first row passed.
    EXPECT_TRUE(core::CompteDansRacines(lignes, QStringLiteral("601000000")));
    EXPECT_EQ(lignes.at(0).marque, 1);
    // The first row does contain 401, but its mark now says that the scan has passed it, so the
    // row is skipped. The accounts must therefore be given in ascending order, and a new scan
    // needs the marks back at 0.
    EXPECT_FALSE(core::CompteDansRacines(lignes, QStringLiteral("401000000")));
}

struct CasPeriode
{
    const char* code;
    const char* debutN;
    const char* finN;
    const char* debut;
    const char* fin;
};
// The start date is printed with the code because the same code comes back with several financial
// years.
void PrintTo(const CasPeriode& c, std::ostream* os)
{
    *os << c.code << "_" << c.debutN;
}
class Periodes : public ::testing::TestWithParam<CasPeriode>
{
protected:
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};
TEST_P(Periodes, DatesDuCode)
{
    const CasPeriode& c = GetParam();
    core::DossierOuvert& d = core::dossier();
    d.DateDebutN = jour(QString::fromLatin1(c.debutN));
    d.DateFinN = jour(QString::fromLatin1(c.finN));
    // The following year is derived from the case's own. When that one ends on 29/02/2008, adding
    // a year gives 28/02/2009, as DateAdd falls back to the last day of a shorter month.
    d.DateDebutN1 = vb::Variant(vb::DateAdd(QStringLiteral("yyyy"), 1, d.DateDebutN));
    d.DateFinN1 = vb::Variant(vb::DateAdd(QStringLiteral("yyyy"), 1, d.DateFinN));
    d.DateDebutExercices = d.DateDebutN;
    d.DateFinExercices = d.DateFinN1;
    QString code = QString::fromLatin1(c.code);
    // An arbitrary value that a known code must leave alone; an unknown one sets it to 0 in the
    // test below.
    int type = 5;
    vb::Variant debut;
    vb::Variant fin;
    EXPECT_TRUE(core::DatesPeriode(code, type, debut, fin));
    EXPECT_EQ(type, 5);
    EXPECT_EQ(texteDate(debut), QString::fromLatin1(c.debut));
    EXPECT_EQ(texteDate(fin), QString::fromLatin1(c.fin));
}
// The half-years count six months from the start of the financial year, not from January: for a
// year that starts on 01/07/2029, SEM2 is January to June 2030 and SEM3 runs on into the next
// year. EXEP1 and EXEN1 move the whole year back or forward, and the end follows February:
// 29/02/2008 gives 28/02/2007. EXE covers both open years, up to 30/06/2031.
INSTANTIATE_TEST_SUITE_P(Divers, Periodes,
    ::testing::Values(CasPeriode { "SEM1", "01/01/2007", "31/12/2007", "01/01/2007", "30/06/2007" },
        CasPeriode { "SEM2", "01/01/2007", "31/12/2007", "01/07/2007", "31/12/2007" },
        CasPeriode { "EXEP1", "01/01/2007", "31/12/2007", "01/01/2006", "31/12/2006" },
        CasPeriode { "EXEP1", "01/03/2007", "29/02/2008", "01/03/2006", "28/02/2007" },
        CasPeriode { "EXEN1", "01/07/2029", "30/06/2030", "01/07/2030", "30/06/2031" },
        CasPeriode { "SEM2", "01/07/2029", "30/06/2030", "01/01/2030", "30/06/2030" },
        CasPeriode { "SEM1", "01/07/2029", "30/06/2030", "01/07/2029", "31/12/2029" },
        CasPeriode { "EXEP1", "01/03/2009", "28/02/2010", "01/03/2008", "28/02/2009" },
        CasPeriode { "SEM2", "01/03/2007", "29/02/2008", "01/09/2007", "29/02/2008" },
        CasPeriode { "SEM3", "01/07/2029", "30/06/2030", "01/07/2030", "31/12/2030" },
        CasPeriode { "EXE", "01/07/2029", "30/06/2030", "01/07/2029", "30/06/2031" }),
    vztest::NomLisible());

TEST(PeriodesInconnues, DeviennentLeJour)
{
    core::EcranScript ecran;
    // Fixes today's date, which an unknown code falls back to: the period becomes that one day and
    // the code is rewritten as "J".
    vb::Horloge::fixe(vb::DateSerial(2008, 3, 15));
    QString code = QStringLiteral("XX");
    int type = 3;
    vb::Variant debut;
    vb::Variant fin;
    EXPECT_TRUE(core::DatesPeriode(code, type, debut, fin));
    EXPECT_EQ(code, QStringLiteral("J"));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(texteDate(debut), QStringLiteral("15/03/2008"));
    EXPECT_EQ(texteDate(fin), QStringLiteral("15/03/2008"));
    EXPECT_TRUE(ecran.boites().isEmpty());
    // The first call has replaced the code by "J", so it is set again. With the last argument
    // true, an unknown code is refused with a message and no longer turned into the current day.
    code = QStringLiteral("XX");
    EXPECT_FALSE(core::DatesPeriode(code, type, debut, fin, nullptr, true));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_TRUE(ecran.boites().at(0).texte.startsWith(QStringLiteral("Le type de période XX n'existe pas.")));
    // The clock is shared by the whole program; left fixed, it would give the tests that follow a
    // day in 2008.
    vb::Horloge::libere();
}

TEST(FinDeMois, DUnMoisOuDUneDate)
{
    // A text holds a month and a year, with two or four digits, while a date stands for the month
    // it falls in. February 2008 has 29 days. An empty text gives an empty value, not an error.
    EXPECT_EQ(texteDate(core::FinDeMois(QStringLiteral("02/08"))), QStringLiteral("29/02/2008"));
    EXPECT_EQ(texteDate(core::FinDeMois(vb::Variant(vb::DateSerial(2030, 6, 12)))), QStringLiteral("30/06/2030"));
    EXPECT_TRUE(core::FinDeMois(QString()).isEmpty());
    EXPECT_EQ(texteDate(core::FinDeMois(vb::Variant(vb::DateSerial(2050, 1, 15)))), QStringLiteral("31/01/2050"));
    EXPECT_EQ(texteDate(core::FinDeMois(QStringLiteral("01/2050"))), QStringLiteral("31/01/2050"));
    QString a = QStringLiteral("03/08");
    QString b = QStringLiteral("01/08");
    // The two months are exchanged in place when the first is the later one: a held March and
    // comes back with January.
    core::OrdonneDates(QStringLiteral("MA"), a, b);
    EXPECT_EQ(a, QStringLiteral("01/08"));
}

TEST_F(Divers, RazVueNeLitPasLeCodeCommeUnMotif)
{
    execute(QStringLiteral("CREATE TABLE SysPositFiches (Fiche TEXT(20))"));
    execute(QStringLiteral("INSERT INTO SysPositFiches (Fiche) VALUES ('x')"));
    // sqlTexte quotes the names, as the apostrophe of AB'C would otherwise end the SQL text too
    // early.
    for (const char* vue : { "ECRI", "E*", "ECRIT", "AB'C" })
        execute(QStringLiteral("INSERT INTO SysScroll (TypeVue, Nom) VALUES (%1, 'v')").arg(jetsql::sqlTexte(QString::fromLatin1(vue))));
    core::RazVue(QStringLiteral("E*"));
    // Read as a pattern, E* would also have removed ECRI and ECRIT and left a single row. Three
    // remain, so it matched its own row alone.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysScroll"))), 3);
    core::RazVue(QStringLiteral("AB'C"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysScroll"))), 2);
    core::RazVue(QStringLiteral("ECRI"));
    // Two rows were left, ECRI and ECRIT, and both go: the code also takes the views whose name
    // begins with it. The form positions are empty by then too.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysScroll"))), 0);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM SysPositFiches"))), 0);
}

TEST_F(Divers, CodeDeDeviseDUnSymbole)
{
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, Symbole) VALUES ('USD', 'Dollar', '$')"));
    EXPECT_EQ(core::CodeDeviseDuSymbole(QStringLiteral("FRF")), QStringLiteral("F"));
    EXPECT_EQ(core::CodeDeviseDuSymbole(QStringLiteral("$")), QStringLiteral("USD"));
    core::dossier().MonnaieDossier = QStringLiteral("F");
    // No currency has this symbol, so the answer is the company's own. The symbol is an
    // apostrophe, which must get through the search without breaking the query.
    EXPECT_EQ(core::CodeDeviseDuSymbole(QStringLiteral("'")), QStringLiteral("F"));
}

// The structure of fields copied from another company's table: what the source field is, its
// custom properties but the list views' priority, which their own routine sets.
class CopieDeStructure : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        source = dao::DBEngine().CreateDatabase(dossier() + QStringLiteral("/Source.mdb"));
        source.Execute(QStringLiteral("CREATE TABLE Clients (Code TEXT(8) NOT NULL, Nom TEXT(30), Solde DOUBLE)"));
        dao::TableDef t = source.tableDefs()(QStringLiteral("Clients"));
        dao::Field nom = t.fields()(QStringLiteral("Nom"));
        nom.setAllowZeroLength(true);
        nom.properties().Append(nom.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QStringLiteral("Nom du client")));
        nom.properties().Append(nom.CreateProperty(QStringLiteral("Priorite"), dao::dbInteger, 3));
        t.fields()(QStringLiteral("Solde")).setDefaultValue(QStringLiteral("0"));
        // Takes the place of the routine that sets the priority and notes which fields it is
        // called for, as "table.field".
        core::installePrioriteChampVue([this](dao::Database&, const QString& table, const QString& champ) {
            priorites.append(table + QLatin1Char('.') + champ);
        });
    }
    void TearDown() override
    {
        // The function installed above holds a pointer to this fixture, so it is removed before
        // the fixture goes away. The source is then closed before the base TearDown, since its
        // file lies in the test's own folder.
        core::installePrioriteChampVue(nullptr);
        source.Close();
        BaseDossierTest::TearDown();
    }
    dao::Database source;
    QStringList priorites;
};

TEST_F(CopieDeStructure, LesChampsManquantsSontAjoutesALaTableExistante)
{
    execute(QStringLiteral("CREATE TABLE Clients (Code TEXT(8))"));
    dao::TableDef t = db().tableDefs()(QStringLiteral("Clients"));
    // The false says that the table already exists in the target, so the fields are appended to it
    // directly. Code is in the list although it is already there.
    ASSERT_TRUE(core::CopieStructureChamps(source, db(), QStringLiteral("Clients"), t, false,
        { QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Solde") }));
    // Read again from the database and not from t, so that the check is made on what was really
    // stored.
    const dao::Field nom = db().tableDefs()(QStringLiteral("Clients")).fields()(QStringLiteral("Nom"));
    EXPECT_EQ(nom.Type(), dao::dbText);
    EXPECT_EQ(nom.Size(), 30);
    EXPECT_TRUE(nom.AllowZeroLength());
    EXPECT_EQ(vb::CStr(nom.properties()(QStringLiteral("NomClair")).Value()), QStringLiteral("Nom du client"));
    // The priority is the one custom property that isn't copied; looking up a missing property
    // throws.
    EXPECT_THROW(nom.properties()(QStringLiteral("Priorite")), vb::Erreur);
    EXPECT_EQ(db().tableDefs()(QStringLiteral("Clients")).fields()(QStringLiteral("Solde")).DefaultValue(), QStringLiteral("0"));
    // The field already there is left as it is, and gets no priority.
    EXPECT_EQ(priorites, QStringList({ "Clients.Nom", "Clients.Solde" }));
}

TEST_F(CopieDeStructure, UneNouvelleTableEstAjouteeApresSonPremierChamp)
{
    // This only makes a definition in memory. With true, CopieStructureChamps adds it to the
    // database itself, and it can do so once there is a first field, as DAO refuses a table
    // without any.
    dao::TableDef t = db().CreateTableDef(QStringLiteral("Clients"));
    ASSERT_TRUE(core::CopieStructureChamps(source, db(), QStringLiteral("Clients"), t, true,
        { QStringLiteral("Code"), QStringLiteral("Nom") }));
    const dao::TableDef ajoutee = db().tableDefs()(QStringLiteral("Clients"));
    EXPECT_EQ(ajoutee.fields().Count(), 2);
    EXPECT_TRUE(ajoutee.fields()(QStringLiteral("Code")).Required());
    // An empty list of fields is a success with nothing to do.
    EXPECT_TRUE(core::CopieStructureChamps(source, db(), QStringLiteral("Clients"), t, true, {}));
}

TEST_F(CopieDeStructure, UnPremierChampIntrouvableEchoueUnSuivantRemonte)
{
    execute(QStringLiteral("CREATE TABLE Clients (Code TEXT(8))"));
    dao::TableDef t = db().tableDefs()(QStringLiteral("Clients"));
    // The two failures differ for the caller: an unknown first field gives a message and false,
    // while an unknown field further on throws. A caller has to be ready for both.
    EXPECT_FALSE(core::CopieStructureChamps(source, db(), QStringLiteral("Clients"), t, false, { QStringLiteral("Inconnu") }));
    ASSERT_FALSE(ecran->boites().isEmpty());
    EXPECT_THROW(core::CopieStructureChamps(source, db(), QStringLiteral("Clients"), t, false,
                     { QStringLiteral("Nom"), QStringLiteral("Inconnu") }),
        vb::Erreur);
    // The field before the failure stays.
    EXPECT_TRUE(core::ChampExiste(db(), QStringLiteral("Clients"), QStringLiteral("Nom")));
}

} // namespace
