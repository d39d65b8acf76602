// The upkeep of the VAT tables at company opening: companies as older programs left them brought
// up to the VAT rules, once and only once (each case runs twice and the second run changes
// nothing), from the data folder's master as the installation makes it.

#include "tests/entry/societe_ecritures.h"

#include "core/ini.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"
#include "tests/support/fichiers.h"
#include "tests/support/noms.h"
#include "tools/schema/standard.h"
#include "vat/entretien.h"
#include "vat/rubriques.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <vector>
#include <functional>

namespace {

// The status line's texts, in order.
class StatutsNotes : public core::PanneauStatut
{
public:
    // Gives the last text shown, while the list keeps the earlier ones, including the empty text
    // that clears the line.
    QString texte() const override { return m_textes.isEmpty() ? QString() : m_textes.last(); }
    void montre(const QString& t) override { m_textes << t; }
    QStringList m_textes;
};

// Sets up a company at structure 6.0.0 beside a master database filled as delivered. The tests
// bend the company into an older state with the helpers, run MiseAJourRubriquesTVA, then read the
// tables back as lines of text.
class EntretienTVA : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        // The panel is handed over as a bare pointer to a member of this fixture, so TearDown must
        // take it back before the fixture is destroyed.
        core::installePanneauStatut(&statuts);
        // The data folder's master as the installation makes it: the declared structure and
        // content, then the delivered rubric set; and one view of the control edition.
        core::schema::Registre r;
        structure::declareTout(r);
        // The master must exist with its structure before the delivered rubrics can be loaded into
        // it on the next line.
        core::schema::CreeBasesMaitres(donnees(), structure::AvecContenuStandard(r));
        ASSERT_TRUE(vat::CompleteRubriquesMaitre(vat::BaseMaitreTVA(), QStringLiteral(VZ_RUBRIQUES_LIVREES)));
        dao::Database maitre = dao::DBEngine().OpenDatabase(vat::BaseMaitreTVA());
        maitre.Execute(QStringLiteral("INSERT INTO SysContextes (Type, Id, Nom, Defaut, Contexte) VALUES ('CONTTVA', 1, "
                                      "'Par compte', True, 'vue')"),
            dao::dbFailOnError);
        // The count and the lines are read from the master itself rather than written as figures,
        // so the tests follow the delivered set when it changes.
        rubriquesMaitre = compteMaitre(maitre, QStringLiteral("EnteteRubrique"));
        lignesMaitre = lignesDe(maitre, QStringLiteral("LigneRubriqueTVA"));
        // Closed so that the upkeep opens the master by itself, with no connection of the test
        // still on it.
        maitre.Close();
        // This calls the fixture's method, while structure:: above names the namespace. A name
        // before :: is looked up only among namespaces, types and templates, so the two do not
        // clash.
        structure(QStringLiteral("6.0.0"));
    }
    // The pointer is withdrawn first, so that nothing the base class does while closing can write
    // to the status list.
    void TearDown() override
    {
        core::installePanneauStatut(nullptr);
        SocieteEcritures::TearDown();
    }
    // Static and given its database, because it reads the master and not the company that nombre
    // looks at.
    static long compteMaitre(dao::Database& maitre, const QString& table)
    {
        dao::Recordset rs = maitre.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + table, dao::dbOpenSnapshot);
        const long n = vb::CLng(rs(0).Value());
        rs.Close();
        return n;
    }
    // Writes the company's file anew with one version for both the structure and the parameters.
    // SetUp puts 6.0.0; a case for an older company calls it again to replace that.
    void structure(const QString& version)
    {
        vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.Dat"),
            QStringLiteral("Boulangerie Martin\r\nStructure : %1\r\nParamètres : %1\r\n").arg(version).toUtf8());
    }
    void rubrique(const QString& imprime, const QString& code, bool visible = true)
    {
        execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                               "('%1', '%2', 'Rubrique %2', %3, 'V')")
                    .arg(imprime, code, visible ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // The ModeCumul column and its value are added only when the field exists, because some tests
    // drop it first. For HB, 44566 and direction 1 the values are 'HB', '44566', 9, '9', 1,
    // followed by False when the field is there.
    void ligneRacine(const QString& rubrique, const QString& r, int sens, bool soustrait = false, const QString& cat = QStringLiteral("9"))
    {
        execute(QStringLiteral("INSERT INTO LigneRubriqueTVA (CodeRubrique, Racine, TypeTaux, CategorieAV, Sens%6) VALUES "
                               "('%1', '%2', 9, '%3', %4%5)")
                    .arg(rubrique, r, cat)
                    .arg(sens)
                    .arg(champModeCumul() ? (soustrait ? QStringLiteral(", True") : QStringLiteral(", False")) : QString(),
                        champModeCumul() ? QStringLiteral(", ModeCumul") : QString()));
    }
    bool champModeCumul()
    {
        // The field may just have been dropped through SQL, which the collection already loaded
        // does not reflect until it is refreshed.
        db().tableDefs().Refresh();
        return core::ChampExiste(db(), QStringLiteral("LigneRubriqueTVA"), QStringLiteral("ModeCumul"));
    }
    // What an older program left: the rubric lines without their cumulation mode.
    void sansModeCumul() { execute(QStringLiteral("ALTER TABLE LigneRubriqueTVA DROP COLUMN ModeCumul")); }
    // Empty until the step that adds the credit-note lines has been done, then FAIT. This key is
    // what keeps that step from running twice.
    QString cle() { return core::LitIniAux(vat::SectionEntretienTVA, vat::CleAvoirsFournisseurs); }

    // The rows of the upkeep's tables, each a line of its values, sorted.
    QStringList lignes(const QString& table, const QString& condition = QString()) { return lignesDe(db(), table, condition); }
    // Takes the database as an argument so that the master and the company are read in the same
    // form and can be compared directly. The rows are sorted, so their order in the table does not
    // count.
    static QStringList lignesDe(dao::Database& base, const QString& table, const QString& condition = QString())
    {
        QStringList l;
        dao::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT * FROM ") + table + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList v;
            // Null is written as <nul> to keep it apart from an empty text, and Booleans come out
            // as Vrai or Faux. A root line reads HB|4456|9|0|-1|Vrai: rubric, root, rate type,
            // category, direction, cumulation mode.
            for (int i = 0; i < rs.fields().Count(); ++i) v << vb::CStr(rs(i).Value().isNull() ? vb::Variant(QStringLiteral("<nul>")) : rs(i).Value());
            l << v.join(u'|');
        }
        rs.Close();
        l.sort();
        return l;
    }
    // A picture of what the upkeep may change: the rows of four tables, the number of views and
    // the key. Two equal pictures show that a second run did nothing to them.
    QStringList photo()
    {
        QStringList p;
        for (const char* t : { "EnteteRubrique", "LigneRubriqueTVA", "DependanceRubrique", "LigneTVA" })
            p << QString::fromLatin1(t) + QStringLiteral(": ") + lignes(QString::fromLatin1(t)).join(QStringLiteral(" / "));
        p << QStringLiteral("vues: ") + QString::number(nombre(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")));
        p << QStringLiteral("clé: ") + cle();
        return p;
    }

    StatutsNotes statuts;
    long rubriquesMaitre = 0;
    QStringList lignesMaitre;
};

// Declared ahead because CasSociete takes it by reference in its functions, while the class itself
// needs CasSociete as its parameter type.
class EntretienTVAParSociete;

// A company as an older program left it, and what it holds once brought up.
struct CasSociete
{
    const char* nom;
    std::function<void(EntretienTVAParSociete&)> prepare;
    std::function<void(EntretienTVAParSociete&)> verifie;
};
// GoogleTest finds this function by the type of its argument and prints the name of the case;
// without it a failure would show the bytes of the structure.
void PrintTo(const CasSociete& c, std::ostream* os)
{
    *os << c.nom;
}

// The functions held in CasSociete are not members of the fixture, so the protected helpers they
// call are made public here by the using lines.
class EntretienTVAParSociete : public EntretienTVA, public ::testing::WithParamInterface<CasSociete>
{
public:
    using EntretienTVA::cle;
    using EntretienTVA::execute;
    using EntretienTVA::lignes;
    using EntretienTVA::nombre;
    using EntretienTVA::ligneRacine;
    using EntretienTVA::rubrique;
    using EntretienTVA::sansModeCumul;
    using EntretienTVA::structure;
    using EntretienTVA::valeur;
    long rubriques() const { return rubriquesMaitre; }
    QStringList lignesLivrees() const { return lignesMaitre; }
};

// Runs the upkeep twice on the same company. The check is made after each run, and the pictures
// are compared as well, which catches a change in a row that the case does not look at.
TEST_P(EntretienTVAParSociete, DeuxOuverturesAmenentLaSocieteAuxReglesUneSeuleFois)
{
    const CasSociete& c = GetParam();
    c.prepare(*this);
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    c.verifie(*this);
    const QStringList apres = photo();
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    EXPECT_EQ(photo(), apres);
    c.verifie(*this);
    // The upkeep works at company opening without asking anything, so neither an unexpected dialog
    // nor a message is allowed.
    EXPECT_EQ(ecran->inattendues(), 0);
    EXPECT_TRUE(ecran->boites().isEmpty()) << textesBoites().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Societes, EntretienTVAParSociete,
    ::testing::Values(
        // Older than 6.0.0: nothing is touched.
        CasSociete { "Structure5",
            [](EntretienTVAParSociete& t) {
                t.structure(QStringLiteral("5.0.0"));
                // Direction 0 is the old form that a newer company would have split in two; here
                // it must stay as it is.
                t.ligneRacine(QStringLiteral("HB"), QStringLiteral("4456"), 0);
            },
            [](EntretienTVAParSociete& t) {
                EXPECT_EQ(t.nombre(QStringLiteral("EnteteRubrique")), 0);
                EXPECT_EQ(t.lignes(QStringLiteral("LigneRubriqueTVA")), QStringList { QStringLiteral("HB|4456|9|9|0|Faux") });
                EXPECT_EQ(t.nombre(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")), 0);
                // The key stays empty too, so the steps are still to be done once the structure of
                // this company has been raised.
                EXPECT_EQ(t.cle(), QString());
            } },
        // 6.0.0 without rubrics nor views nor cumulation mode: all from the master.
        CasSociete { "Structure6SansRubriques",
            [](EntretienTVAParSociete& t) { t.sansModeCumul(); },
            [](EntretienTVAParSociete& t) {
                EXPECT_EQ(t.nombre(QStringLiteral("EnteteRubrique")), t.rubriques());
                // The dependencies come from the master together with the rubrics, not only the
                // rubric headers.
                EXPECT_GT(t.nombre(QStringLiteral("DependanceRubrique")), 0);
                EXPECT_EQ(t.lignes(QStringLiteral("SysContextes"), QStringLiteral("Type = 'CONTTVA'")),
                    QStringList { QStringLiteral("CONTTVA|1|Par compte|Vrai|vue") });
                // The delivered lines with their cumulation mode; the credit-note lines are among them.
                EXPECT_EQ(t.lignes(QStringLiteral("LigneRubriqueTVA")), t.lignesLivrees());
                EXPECT_GT(t.nombre(QStringLiteral("LigneRubriqueTVA WHERE ModeCumul <> 0")), 0);
                // These two lines, one for HA and one for HB, are the credit-note lines. Their
                // being there once shows that the step adding them does not double what the master
                // already brought.
                EXPECT_EQ(t.lignes(QStringLiteral("LigneRubriqueTVA"),
                              QStringLiteral("Racine IN ('44566', '44562') AND Sens = -1 AND ModeCumul <> 0")),
                    (QStringList { QStringLiteral("HA|44562|9|9|-1|Vrai"), QStringLiteral("HB|44566|9|9|-1|Vrai") }));
                EXPECT_EQ(t.cle(), QStringLiteral("FAIT"));
            } },
        // 6.0.0 with rubrics of its own: kept, brought up in place.
        CasSociete { "Structure6AvecSesRubriques",
            [](EntretienTVAParSociete& t) {
                t.sansModeCumul();
                // Created hidden on purpose: the expected rows show GG as visible afterwards.
                t.rubrique(QStringLiteral("CA3"), QStringLiteral("GG"), false);
                t.rubrique(QStringLiteral("CA3"), QStringLiteral("HB"));
                t.rubrique(QStringLiteral("CA3"), QStringLiteral("HC"));
                // The same code exists under two forms. Only the one under CA3A is renamed, to JE,
                // while HC under CA3 keeps its code.
                t.rubrique(QStringLiteral("CA3A"), QStringLiteral("HC"));
                t.rubrique(QStringLiteral("CA3A"), QStringLiteral("X2"));
                // The dependency names X2 as the child, so it must follow the renaming to JD,
                // while its parent HB under CA3A is left alone.
                t.execute(QStringLiteral("INSERT INTO DependanceRubrique (CodeImprime, CodeRubrique, CodeImprime_Parent, "
                                         "CodeRubrique_Parent, Sens) VALUES ('CA3A', 'X2', 'CA3A', 'HB', 1)"));
                // A value already recorded under the old code must move with the rubric, or the
                // stored return would point to a code that no longer exists.
                t.execute(QStringLiteral("INSERT INTO LigneTVA (CodeTVA, CodeImprime, CodeRubrique, ValeurXML, Force) VALUES "
                                         "(1, 'CA3A', 'HC', '12', False)"));
                // A line for either direction becomes two: -1 with the mode True and 1 with False.
                // Both keep category 0, which shows that the split copies the line and does not
                // reset it.
                t.ligneRacine(QStringLiteral("HB"), QStringLiteral("4456"), 0, false, QStringLiteral("0"));
                // This line already has a direction, so it is not split; the -1 line found for HA
                // afterwards is the added credit-note line.
                t.ligneRacine(QStringLiteral("HA"), QStringLiteral("44562"), 1);
            },
            [](EntretienTVAParSociete& t) {
                // In the sorted list CA3A comes before CA3 because the letter A sorts before the
                // separator that follows CA3.
                EXPECT_EQ(t.lignes(QStringLiteral("EnteteRubrique")),
                    (QStringList { QStringLiteral("CA3A|JD|Rubrique X2|Vrai|V|<nul>|<nul>"),
                        QStringLiteral("CA3A|JE|Rubrique HC|Vrai|V|<nul>|<nul>"),
                        QStringLiteral("CA3|GG|Rubrique GG|Vrai|V|<nul>|<nul>"),
                        QStringLiteral("CA3|HB|Rubrique HB|Vrai|V|<nul>|<nul>"),
                        QStringLiteral("CA3|HC|Rubrique HC|Vrai|V|<nul>|<nul>") }));
                EXPECT_EQ(t.lignes(QStringLiteral("DependanceRubrique")), QStringList { QStringLiteral("CA3A|JD|CA3A|HB|1") });
                EXPECT_EQ(vb::CStr(t.valeur(QStringLiteral("SELECT CodeRubrique FROM LigneTVA"))), QStringLiteral("JE"));
                // The line of either direction became a pair; the credit-note lines came once.
                EXPECT_EQ(t.lignes(QStringLiteral("LigneRubriqueTVA")),
                    (QStringList { QStringLiteral("HA|44562|9|9|-1|Vrai"), QStringLiteral("HA|44562|9|9|1|Faux"),
                        QStringLiteral("HB|44566|9|9|-1|Vrai"), QStringLiteral("HB|4456|9|0|-1|Vrai"),
                        QStringLiteral("HB|4456|9|0|1|Faux") }));
                EXPECT_EQ(t.nombre(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")), 1);
            } },
        // Already brought up, then the user deleted the HB credit-note line: it stays deleted.
        CasSociete { "DejaAJour",
            [](EntretienTVAParSociete& t) {
                t.rubrique(QStringLiteral("CA3"), QStringLiteral("HB"));
                t.ligneRacine(QStringLiteral("HB"), QStringLiteral("44566"), 1);
                // One view of the company's own is enough to keep the master's view out, even
                // though their numbers, 7 and 1, differ.
                t.execute(QStringLiteral("INSERT INTO SysContextes (Type, Id, Nom, Defaut, Contexte) VALUES ('CONTTVA', 7, "
                                         "'La mienne', True, 'x')"));
                // With the key already written, the missing credit-note line is taken as the
                // user's choice and not as work left to do.
                core::EcritIniAux(vat::SectionEntretienTVA, vat::CleAvoirsFournisseurs, QStringLiteral("FAIT"));
            },
            [](EntretienTVAParSociete& t) {
                EXPECT_EQ(t.lignes(QStringLiteral("LigneRubriqueTVA")), QStringList { QStringLiteral("HB|44566|9|9|1|Faux") });
                EXPECT_EQ(t.lignes(QStringLiteral("SysContextes"), QStringLiteral("Type = 'CONTTVA'")),
                    QStringList { QStringLiteral("CONTTVA|7|La mienne|Vrai|x") });
            } }),
    vztest::NomLisible());

TEST_F(EntretienTVA, LesAnciensTypesDuPlanDeviennentDesChiffres)
{
    // Old code and expected digit. The last two pairs are already digits and must come through
    // unchanged, which is what makes a second conversion harmless.
    const QList<QPair<const char*, const char*>> cas { { "0", "1" }, { "I", "2" }, { "A", "3" }, { "E", "4" }, { "1", "1" },
        { "2", "2" } };
    int n = 0;
    for (const auto& [ancien, nouveau] : cas)
        compte(QStringLiteral("44566%1").arg(++n), QStringLiteral("TypeTVA"), QStringLiteral("'%1'").arg(QString::fromLatin1(ancien)));
    // Called twice because the new 1 must not be taken for an old code: 0 becomes 1 on the first
    // pass and stays 1 on the second.
    vat::ConvertitTypesTVA();
    vat::ConvertitTypesTVA();
    // Numbering restarts so that the second loop meets accounts 445661 to 445666 in the order they
    // were created.
    n = 0;
    for (const auto& [ancien, nouveau] : cas)
        EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT TypeTVA FROM PlanCP WHERE Compte = '44566%1'").arg(++n))),
            QString::fromLatin1(nouveau))
            << ancien;
}

TEST_F(EntretienTVA, LAjoutDuModeDeCumulLeDitEtOublieLesDispositionsDeLaFenetreDesRacines)
{
    // The field is dropped before the line is inserted, so the row is one that never had a
    // cumulation mode.
    sansModeCumul();
    rubrique(QStringLiteral("CA3"), QStringLiteral("HB"));
    ligneRacine(QStringLiteral("HB"), QStringLiteral("44566"), 1);
    // Of the two forms and two views stored here, one of each belongs to the roots window and is
    // to be forgotten; FrmTvaEnc and ECRITURES are there to show that the others are kept.
    execute(QStringLiteral("INSERT INTO SysPositFiches (Fiche) VALUES ('frmParamRubTVARacine')"));
    execute(QStringLiteral("INSERT INTO SysPositFiches (Fiche) VALUES ('FrmTvaEnc')"));
    execute(QStringLiteral("INSERT INTO SysScroll (TypeVue) VALUES ('RUBTVA')"));
    execute(QStringLiteral("INSERT INTO SysScroll (TypeVue) VALUES ('ECRITURES')"));
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    // The message is followed by an empty text, so the status line is cleared once the field has
    // been added.
    EXPECT_EQ(statuts.m_textes, (QStringList { QStringLiteral("Ajout du champ 'ModeCumul'..."), QString() }));
    EXPECT_EQ(db().tableDefs()(QStringLiteral("LigneRubriqueTVA")).fields()(QStringLiteral("ModeCumul")).Type(), dao::dbBoolean);
    // The row that was there before takes False in the new field. The condition on direction 1
    // leaves out the credit-note line added in the same run.
    EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA"), QStringLiteral("Racine = '44566' AND Sens = 1")),
        QStringList { QStringLiteral("HB|44566|9|9|1|Faux") });
    EXPECT_EQ(lignes(QStringLiteral("SysPositFiches"), QStringLiteral("Fiche LIKE 'F*'")).size(), 1);
    EXPECT_EQ(nombre(QStringLiteral("SysPositFiches")), 1);
    EXPECT_EQ(nombre(QStringLiteral("SysScroll")), 1);
    EXPECT_EQ(nombre(QStringLiteral("SysScroll WHERE TypeVue = 'ECRITURES'")), 1);

    // Present, it is not added again, and the layouts saved since stay.
    statuts.m_textes.clear();
    // Puts back a layout as if the user had saved one since. Forgetting goes with adding the
    // field, so a run that adds nothing must leave it.
    execute(QStringLiteral("INSERT INTO SysScroll (TypeVue) VALUES ('RUBTVA')"));
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    EXPECT_TRUE(statuts.m_textes.isEmpty()) << statuts.m_textes.join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("SysScroll WHERE TypeVue = 'RUBTVA'")), 1);
}

// The field added by the structure completion before, without values: the rows get False.
TEST_F(EntretienTVA, UnModeDeCumulSansValeurPrendFaux)
{
    sansModeCumul();
    ligneRacine(QStringLiteral("HB"), QStringLiteral("44566"), 1);
    // Adds the field through the table's definition, without running the upkeep step that would
    // add it and fill it.
    db().tableDefs()(QStringLiteral("LigneRubriqueTVA")).fields().Append(
        db().tableDefs()(QStringLiteral("LigneRubriqueTVA")).CreateField(QStringLiteral("ModeCumul"), dao::dbBoolean));
    // Sets the Null outright, so that the case does not depend on what a newly appended Boolean
    // field holds.
    execute(QStringLiteral("UPDATE LigneRubriqueTVA SET ModeCumul = Null"));
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    // Finding the field present is not enough for the upkeep to leave it: rows still without a
    // value have to be filled.
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE ModeCumul IS NULL")), 0);
    EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA"), QStringLiteral("Racine = '44566' AND Sens = 1")),
        QStringList { QStringLiteral("HB|44566|9|9|1|Faux") });
}

// Step 4 interrupted before its key was written runs again, and its guards keep the lines single.
TEST_F(EntretienTVA, UnPassageInterrompuAvantLaCleNeDoublePasLesLignesDAvoirs)
{
    rubrique(QStringLiteral("CA3"), QStringLiteral("HB"));
    // These are the same two lines the step would add, entered while the key is still empty, as
    // after a stop between the lines and the key.
    ligneRacine(QStringLiteral("HB"), QStringLiteral("44566"), -1, true);
    ligneRacine(QStringLiteral("HA"), QStringLiteral("44562"), -1, true);
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    // Still 2 lines, where a step trusting the key alone would have made 4.
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA")), 2);
    EXPECT_EQ(cle(), QStringLiteral("FAIT"));
}

// A copy the company's table refuses (a required column the master lacks) is told under its
// context and leaves none of the three tables half filled; the later steps still run.
TEST_F(EntretienTVA, UneCopieRefuseeEstDiteEtAnnuleeEtLesEtapesSuivantesPassent)
{
    dao::TableDef table = db().tableDefs()(QStringLiteral("EnteteRubrique"));
    dao::Field champ = table.CreateField(QStringLiteral("Exige"), dao::dbText, 5);
    // Required is set before the field joins the table, so every later row must give it a value,
    // which a copy from the master cannot do.
    champ.setRequired(true);
    table.fields().Append(champ);
    // Gives a later step something to do: this line of direction 0 must be split even though the
    // copy fails.
    ligneRacine(QStringLiteral("HB"), QStringLiteral("4456"), 0);
    // The failure is reported in the result although the remaining steps are carried out.
    EXPECT_FALSE(vat::MiseAJourRubriquesTVA());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(ecran->boites().at(0).texte.contains(QStringLiteral("RTTVA - Erreur sur la mise à jour des paramétrages TVA")))
        << ecran->boites().at(0).texte.toStdString();
    // The headers and their dependencies are copied as a whole or not at all, so no part of the
    // refused copy may remain.
    EXPECT_EQ(nombre(QStringLiteral("EnteteRubrique")), 0);
    EXPECT_EQ(nombre(QStringLiteral("DependanceRubrique")), 0);
    EXPECT_EQ(nombre(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")), 1);
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE Sens = 0")), 0);
    // The key is written despite the failed copy, since it belongs to the credit-note step, which
    // did succeed.
    EXPECT_EQ(cle(), QStringLiteral("FAIT"));
}

// Without a master database the company's own tables are still brought up.
TEST_F(EntretienTVA, SansBaseMaitreLesAutresEtapesPassent)
{
    // Removed after SetUp built it, so only the copies from the master lose their source.
    QFile::remove(vat::BaseMaitreTVA());
    ligneRacine(QStringLiteral("HB"), QStringLiteral("4456"), 0);
    // A missing master is not a failure: the result stays True and no message is shown, unlike a
    // copy that is refused.
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    EXPECT_EQ(nombre(QStringLiteral("EnteteRubrique")), 0);
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE Sens = 0")), 0);
    EXPECT_EQ(cle(), QStringLiteral("FAIT"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

// Two workstations open an old company at the same moment: each step is done once, by one of
// them, and the other finds nothing left to do.
TEST_F(EntretienTVA, DeuxPostesQuiOuvrentUneAncienneSocieteEnMemeTempsLaMettentAJourUneFois)
{
    // With the field missing, a line of direction 0 and no rubrics, both processes find the same
    // steps waiting.
    sansModeCumul();
    ligneRacine(QStringLiteral("HB"), QStringLiteral("4456"), 0, false, QStringLiteral("0"));
    // The test lets go of its own connection, so that the company is opened by the two processes
    // alone.
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
    std::vector<std::unique_ptr<vztest::ProcessusAide>> postes;
    for (int i = 0; i < 2; ++i) {
        postes.push_back(std::make_unique<vztest::ProcessusAide>(
            QStringLiteral("vz_vat_entretien_aide"), QStringList { racine(), donneesWin() }));
        // Each process is waited for until it says it is ready, before either is told to go.
        // Otherwise the first could have finished before the second had started.
        ASSERT_TRUE(postes.back()->attend(QStringLiteral("pret")));
    }
    for (auto& p : postes)
        p->ecrit(QStringLiteral("go"));
    // The answers are read only after both have been told to go; each must report the same end and
    // leave with code 0.
    for (auto& p : postes) {
        EXPECT_EQ(p->lit(120000), QStringLiteral("fini 1 0")) << p->erreurs().toStdString();
        p->fermeEntree();
        EXPECT_EQ(p->attendFin(), 0);
    }
    // The connection was closed for the two processes, so the company is opened again before its
    // tables are read.
    ouvreSociete();
    // The same number as the master, where a copy made by both would give twice as many.
    EXPECT_EQ(nombre(QStringLiteral("EnteteRubrique")), rubriquesMaitre);
    EXPECT_EQ(nombre(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")), 1);
    // The company had a root line already, so the master's lines are not copied in. The one line
    // gives a pair, plus the two credit-note lines: 4 in all, each once.
    EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA")),
        (QStringList { QStringLiteral("HA|44562|9|9|-1|Vrai"), QStringLiteral("HB|44566|9|9|-1|Vrai"),
            QStringLiteral("HB|4456|9|0|-1|Vrai"), QStringLiteral("HB|4456|9|0|1|Faux") }));
    EXPECT_EQ(cle(), QStringLiteral("FAIT"));
}

// A company of the previous delivery: its rubrics still as delivered take the roots the set
// gained (line 01 and the bases of the sales), those the user changed keep the user's; the
// chart's accounts still as delivered get their VAT kind, an account the user changed or made
// keeps its own, and a VAT account without base roots gets the delivered ones. Once only: a root
// the user removes afterwards stays removed.
TEST_F(EntretienTVA, LesRacinesLivreesRejoignentLesRubriquesResteesCommeLivrees)
{
    // The delivered set is placed in a program folder of the test's own, where the upkeep finds it
    // through RepProgramme.
    QDir().mkpath(donnees() + QStringLiteral("/programme"));
    QFile::copy(QStringLiteral(VZ_RUBRIQUES_LIVREES), donnees() + QStringLiteral("/programme/") + vat::FichierRubriquesLivrees);
    core::programme().RepProgramme = vztest::dossierWindows(donnees() + QStringLiteral("/programme")).chopped(1);
    // Five rubrics in different states: CA has no line, FL and HB stand as delivered before, DA
    // and FB are given lines of the user's.
    for (const char* code : { "CA", "DA", "FL", "FB", "HB" }) rubrique(QStringLiteral("CA3"), QString::fromLatin1(code));
    // Unlike ligneRacine, this also sets the rate type, which the delivered lines of FL and FB
    // need.
    const auto racine = [&](const char* rubrique, const char* r, int typeTaux, const char* cat, int sens, bool soustrait) {
        execute(QStringLiteral("INSERT INTO LigneRubriqueTVA (CodeRubrique, Racine, TypeTaux, CategorieAV, Sens, ModeCumul) "
                               "VALUES ('%1', '%2', %3, '%4', %5, %6)")
                    .arg(QString::fromLatin1(rubrique), QString::fromLatin1(r))
                    .arg(typeTaux)
                    .arg(QString::fromLatin1(cat))
                    .arg(sens)
                    .arg(soustrait ? QStringLiteral("True") : QStringLiteral("False")));
    };
    // As delivered before: the bases of the intra-community acquisitions, the deductible VAT.
    for (const char* r : { "6", "2" }) {
        // Two roots in two directions give 4 lines to FL and 4 to FB, with the mode True on the -1
        // side.
        racine("FL", r, 1, "2", 1, false);
        racine("FL", r, 1, "2", -1, true);
        racine("FB", r, 2, "2", 1, false);
        racine("FB", r, 2, "2", -1, true);
    }
    racine("HB", "44566", 9, "9", 1, false);
    racine("HB", "44566", 9, "9", -1, true);
    // The user's own: the exports of 7073, the reduced-rate sales of 7071.
    racine("DA", "7073", 9, "4", -1, false);
    // This fifth line is enough for FB to count as changed by the user, so the whole rubric is
    // left alone.
    racine("FB", "7071", 2, "0", -1, false);
    // The chart as delivered before, an account the user marked export, one the user made.
    compte(QStringLiteral("707000000"));
    compte(QStringLiteral("706000000"), QStringLiteral("TypeTVA"), QStringLiteral("'4'"));
    compte(QStringLiteral("707500000"));
    // Holds the old code 0, which has to become 2 for this account, while 707000000 starts without
    // a kind and receives 0.
    compte(QStringLiteral("445200000"), QStringLiteral("TxTVA, TypeTVA, TvaTypeTaux"), QStringLiteral("19.6, '0', '1'"));
    compte(QStringLiteral("445710000"), QStringLiteral("TxTVA, TypeTVA, TvaTypeTaux"), QStringLiteral("19.6, '0', '1'"));
    // Gives one VAT account a base root of the user's; 445710000 has none, so only that one is to
    // receive the delivered root.
    execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('445200000', '607100')"));

    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    // A sales base counts the other way round from deductible VAT: direction -1 has the mode False
    // and direction 1 has True.
    EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA"), QStringLiteral("CodeRubrique = 'CA'")),
        (QStringList { QStringLiteral("CA|70|9|0|-1|Faux"), QStringLiteral("CA|70|9|0|1|Vrai") }));
    // FL goes from 4 lines to 8, and root 70 accounts for two of the new ones, one in each
    // direction.
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'FL'")), 8);
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'FL' AND Racine = '70' AND TypeTaux = 1 AND CategorieAV = '0'")), 2);
    EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA"), QStringLiteral("CodeRubrique = 'DA'")),
        (QStringList { QStringLiteral("DA|7073|9|4|-1|Faux") }));
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'FB'")), 5);
    EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'HB'")), 2);
    // The four accounts entered above and no others: the upkeep completes the chart but adds no
    // account to it.
    EXPECT_EQ(lignes(QStringLiteral("PlanCP"), QStringLiteral("Compte LIKE '70*' OR Compte LIKE '4452*'")).size(), 4);
    // The & operator treats Null as an empty text, so an account without a kind reads /1 instead
    // of making the whole expression Null.
    const auto genre = [&](const char* compte) {
        return vb::CStr(valeur(QStringLiteral("SELECT TypeTVA & '/' & TvaTypeTaux FROM PlanCP WHERE Compte = '%1'")
                                   .arg(QString::fromLatin1(compte))));
    };
    EXPECT_EQ(genre("707000000"), QStringLiteral("0/1"));
    EXPECT_EQ(genre("706000000"), QStringLiteral("4/1"));
    EXPECT_EQ(genre("707500000"), QStringLiteral("/1"));
    EXPECT_EQ(genre("445200000"), QStringLiteral("2/1"));
    // The user's root 607100 stays the only one of its account, and 445710000 takes root 70.
    EXPECT_EQ(lignes(QStringLiteral("PlanTva")),
        (QStringList { QStringLiteral("445200000|607100|"), QStringLiteral("445710000|70|") }));
    EXPECT_EQ(core::LitIniAux(vat::SectionEntretienTVA, vat::CleRacinesLivrees), vat::RacinesLivreesFaites);

    // Removing the lines of CA puts that rubric back in the state that earned it the delivered
    // roots, so only the stored key can keep them from returning.
    execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA WHERE CodeRubrique = 'CA'"));
    const QStringList avant = photo();
    ASSERT_TRUE(vat::MiseAJourRubriquesTVA());
    EXPECT_EQ(photo(), avant);
}

// A company that had the delivery whose exports and intra-community deliveries took every class 7
// account (or made from a master database of then): its rubrics DA and DC still as delivered then
// take the roots of the export and intra-community accounts; a DC the user changed keeps the
// user's roots. After that delivery only those two change: a rubric the user emptied stays empty,
// the chart's kinds are left alone.
TEST_F(EntretienTVA, LesExportationsLivreesParGenrePassentAuxRacinesDeLeursComptes)
{
    QDir().mkpath(donnees() + QStringLiteral("/programme"));
    QFile::copy(QStringLiteral(VZ_RUBRIQUES_LIVREES),
        donnees() + QStringLiteral("/programme/") + vat::FichierRubriquesLivrees);
    core::programme().RepProgramme
        = vztest::dossierWindows(donnees() + QStringLiteral("/programme")).chopped(1);
    for (const char* code : { "CA", "DA", "DC" })
        rubrique(QStringLiteral("CA3"), QString::fromLatin1(code));
    compte(QStringLiteral("707000000"));
    const struct
    {
        // The value of the key before the run, then what is expected. FAIT stands for the earlier
        // delivery and leaves CA empty and the account without a kind; an empty key lets the full
        // step run, giving CA 2 lines and the account kind 0.
        const char* cle;
        int lignesCA;
        const char* genre707;
    } cas[] = { { "FAIT", 0, "" }, { "", 2, "0" } };
    for (const auto& c : cas) {
        // The round before has changed the lines and the kinds, so both are emptied to give each
        // case the same start.
        execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA"));
        execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = Null"));
        // DA has the pair on root 7 as it was delivered then, while DC has a single line on 7079,
        // which makes it the user's.
        for (const char* ligne : { "'DA', '7', 9, '4', -1, False", "'DA', '7', 9, '4', 1, True",
                 "'DC', '7079', 9, '2', -1, False" })
            execute(QStringLiteral(
                "INSERT INTO LigneRubriqueTVA (CodeRubrique, Racine, TypeTaux, CategorieAV, Sens, ModeCumul) "
                "VALUES (%1)")
                        .arg(QString::fromLatin1(ligne)));
        // The round before left the final value in the key; unless it is overwritten, the second
        // case would find nothing to do.
        core::EcritIniAux(vat::SectionEntretienTVA, vat::CleRacinesLivrees, QString::fromLatin1(c.cle));

        ASSERT_TRUE(vat::MiseAJourRubriquesTVA()) << c.cle;
        // Root 7 gives way to 7072 in both directions, with the same category and modes, and no
        // line on root 7 is left behind.
        EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA"), QStringLiteral("CodeRubrique = 'DA'")),
            (QStringList { QStringLiteral("DA|7072|9|4|-1|Faux"), QStringLiteral("DA|7072|9|4|1|Vrai") }))
            << c.cle;
        EXPECT_EQ(lignes(QStringLiteral("LigneRubriqueTVA"), QStringLiteral("CodeRubrique = 'DC'")),
            (QStringList { QStringLiteral("DC|7079|9|2|-1|Faux") }))
            << c.cle;
        EXPECT_EQ(nombre(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'CA'")), c.lignesCA) << c.cle;
        EXPECT_EQ(
            vb::CStr(valeur(QStringLiteral("SELECT TypeTVA & '' FROM PlanCP WHERE Compte = '707000000'"))),
            QString::fromLatin1(c.genre707))
            << c.cle;
        // Both starting points end with the same value in the key, so the next opening treats them
        // alike.
        EXPECT_EQ(
            core::LitIniAux(vat::SectionEntretienTVA, vat::CleRacinesLivrees), vat::RacinesLivreesFaites)
            << c.cle;
    }
}

} // namespace
