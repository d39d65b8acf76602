// The roots of a VAT rubric as the roots window loads and saves them, and the delivered rubric
// set put into a master database.

#include "tests/entry/societe_ecritures.h"
#include "platform/vb/erreur.h"
#include "tests/support/fichiers.h"
#include "tools/schema/structure.h"

#include <QDir>
#include "vat/rubriques.h"

namespace {

// Checks how VAT rubrics and their account roots travel between three forms: the letters of the
// roots window, the codes stored in LigneRubriqueTVA, and the XML content delivered for a master
// database. Tests load through ChargeRubriqueTVA, save through EnregistreRacinesTVA, and read the
// raw rows with lignesStockees to confirm the stored codes. A rubric is identified by its printed
// form and its code together, so the fixture puts the code HB in both CA3 and CA3A to catch any
// mix-up. The delivered set goes through LitContenuRubriques and CompleteRubriquesMaitre, which
// fills a database without rubrics and leaves a filled one as it is.
const QString kContenu = QStringLiteral(VZ_DONNEES_TVA "/rubriques.xml");

// Starts each test with two HB headers, one per printed form, two roots for HB and one for HA. HA
// has no header: its root is there to show that work on HB does not spill over.
class RubriquesTVA : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                               "('CA3', 'HB', 'Autres biens et services', True, 'V')"));
        // The doubled apostrophe is SQL quoting; the stored label has a single one, as the annex
        // test reads it back.
        execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Libelle, Visible, Type) VALUES "
                               "('CA3A', 'HB', 'Homonyme de l''annexe', True, 'V')"));
        racine(QStringLiteral("HB"), QStringLiteral("44566"), 1, QStringLiteral("0"), 1, false);
        racine(QStringLiteral("HB"), QStringLiteral("4456"), 9, QStringLiteral("5"), 0, true);
        racine(QStringLiteral("HA"), QStringLiteral("44562"), 9, QStringLiteral("9"), 1, false);
    }
    // The INSERT names no columns, so the arguments must follow the table's order: rubric, root,
    // rate type, category, direction, subtract flag. Values are placed between quotes as they are
    // and must not contain an apostrophe.
    void racine(const QString& rubrique, const QString& r, int typeTaux, const QString& cat, int sens, bool soustrait)
    {
        execute(QStringLiteral("INSERT INTO LigneRubriqueTVA VALUES ('%1', '%2', %3, '%4', %5, %6)")
                    .arg(rubrique, r)
                    .arg(typeTaux)
                    .arg(cat)
                    .arg(sens)
                    .arg(soustrait ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // Joins the six columns in table order, with booleans spelt "Vrai" or "Faux" by vb::CStr. The
    // rubric goes into the SQL unchanged, so a caller must double any apostrophe in it. The query
    // has no ORDER BY: rows are compared in the order the table returns them.
    QStringList lignesStockees(const QString& rubrique)
    {
        QStringList l;
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT * FROM LigneRubriqueTVA WHERE CodeRubrique = '") + rubrique + u'\'', dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList champs;
            for (int i = 0; i < 6; ++i) champs << vb::CStr(rs(i).Value());
            l << champs.join(u'|');
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }
    // Fields in grid order: root, rate, category, direction, mode, all as the window's text rather
    // than the stored codes.
    static vat::LigneRacine ligne(const char* r, const char* tx, const char* cat, const char* sens, const char* mode)
    {
        return { QString::fromLatin1(r), QString::fromLatin1(tx), QString::fromLatin1(cat), QString::fromLatin1(sens),
            QString::fromLatin1(mode) };
    }
};

TEST_F(RubriquesTVA, LaRubriqueDuCA3SeChargeAvecSesRacinesEnLettres)
{
    // With no printed form given, the return CA3 is meant, so the label must not be that of the
    // annex's HB.
    const vat::RubriqueTVA r = vat::ChargeRubriqueTVA(QStringLiteral("HB"));
    ASSERT_TRUE(r.trouvee);
    EXPECT_EQ(r.libelle, QStringLiteral("Autres biens et services"));
    ASSERT_EQ(r.lignes.size(), 2);
    // Stored 1, "0", 1, False come back as rate "N", category "F", direction "D" and mode "A".
    EXPECT_EQ(r.lignes.at(0), ligne("44566", "N", "F", "D", "A"));
    // The older "either" direction and the categories without an entry in the list keep a letter.
    EXPECT_EQ(r.lignes.at(1), ligne("4456", "T", "1", "L", "S"));
    // An unknown code is reported by trouvee and an empty list, not by an exception.
    const vat::RubriqueTVA vide = vat::ChargeRubriqueTVA(QStringLiteral("ZZ"));
    EXPECT_FALSE(vide.trouvee);
    EXPECT_TRUE(vide.lignes.isEmpty());
}

TEST_F(RubriquesTVA, LEnregistrementRemplaceLesRacinesDeLaRubriqueSeuleDansLOrdreDeLaGrille)
{
    // Traced to storage, "R", "I", "C", "A" become 2, 2, -1, Faux, and "T", "E", "D", "S" become
    // 9, 4, 1, Vrai. In the third line the digits "3" and "2" stand for stored 5 and 6, two codes
    // higher than the letter-coded entries would suggest, and "L" for direction 0.
    const QList<vat::LigneRacine> grille { ligne("445", "R", "I", "C", "A"), ligne("  ", "N", "F", "D", "S"),
        ligne("4457", "3", "2", "L", "X"), ligne("44571", "T", "E", "D", "S") };
    ASSERT_TRUE(vat::EnregistreRacinesTVA(QStringLiteral("HB"), grille));
    // The blank root dropped; a letter other than "A" subtracts; an unchanged "L" or "2" comes back.
    EXPECT_EQ(lignesStockees(QStringLiteral("HB")),
        (QStringList { QStringLiteral("HB|445|2|2|-1|Faux"), QStringLiteral("HB|4457|5|6|0|Vrai"),
            QStringLiteral("HB|44571|9|4|1|Vrai") }));
    EXPECT_EQ(lignesStockees(QStringLiteral("HA")).size(), 1);
    // The "X" typed above returns as "S", because storage keeps a yes/no flag and not the letter.
    EXPECT_EQ(vat::ChargeRubriqueTVA(QStringLiteral("HB")).lignes.at(1), ligne("4457", "3", "2", "L", "S"));
}

TEST_F(RubriquesTVA, EffacerToutesLesRacinesOteLesLignesDeLaRubrique)
{
    // The old rows are removed even when no line is left to insert, so a grid with nothing but a
    // blank root empties the rubric and still succeeds.
    ASSERT_TRUE(vat::EnregistreRacinesTVA(QStringLiteral("HB"), { ligne(" ", "T", "T", "D", "A") }));
    EXPECT_TRUE(lignesStockees(QStringLiteral("HB")).isEmpty());
    EXPECT_EQ(lignesStockees(QStringLiteral("HA")).size(), 1);
}

TEST_F(RubriquesTVA, LesRacinesDeLAnnexeSeGardentSousLIdentifiantLongSansToucherLHomonymeDuCA3)
{
    EXPECT_EQ(vat::CleRacines(QStringLiteral("CA3"), QStringLiteral("HB")), QStringLiteral("HB"));
    // The annex's key is its printed form in capitals followed by the code, whatever the case
    // passed in; the return CA3 keeps the bare code. This is what lets both HB rubrics share one
    // table that has no column for the printed form.
    EXPECT_EQ(vat::CleRacines(QStringLiteral("ca3a"), QStringLiteral("HB")), QStringLiteral("CA3AHB"));
    // Written directly under the long key, as it is stored; the load below is given plain "HB" and
    // the annex, and must build that key itself.
    racine(QStringLiteral("CA3AHB"), QStringLiteral("4471"), 9, QStringLiteral("9"), -1, false);

    const vat::RubriqueTVA annexe = vat::ChargeRubriqueTVA(QStringLiteral("HB"), vat::ImprimeAnnexe);
    ASSERT_TRUE(annexe.trouvee);
    EXPECT_EQ(annexe.libelle, QStringLiteral("Homonyme de l'annexe"));
    EXPECT_EQ(annexe.lignes, QList<vat::LigneRacine> { ligne("4471", "T", "T", "C", "A") });
    EXPECT_EQ(vat::ChargeRubriqueTVA(QStringLiteral("HB")).lignes.size(), 2) << "the return's HB keeps its own roots";

    ASSERT_TRUE(vat::EnregistreRacinesTVA(QStringLiteral("HB"), { ligne("4472", "N", "C", "D", "S") }, vat::ImprimeAnnexe));
    // The former root 4471 is replaced, not joined, by 4472: "N", "C", "D", "S" are stored as 1,
    // 1, 1, Vrai.
    EXPECT_EQ(lignesStockees(QStringLiteral("CA3AHB")), QStringList { QStringLiteral("CA3AHB|4472|1|1|1|Vrai") });
    EXPECT_EQ(lignesStockees(QStringLiteral("HB")).size(), 2);
}

TEST_F(RubriquesTVA, UnCodeDeRubriqueAvecApostropheNEffaceQueSaPropreRubrique)
{
    // The code must reach the SQL with its apostrophes doubled. Pasted in as it is, its OR
    // condition would hold for every row and the replacement would also delete the roots of HB and
    // HA.
    ASSERT_TRUE(vat::EnregistreRacinesTVA(QStringLiteral("HB' OR '1'='1"), { ligne("401", "T", "T", "D", "A") }));
    EXPECT_EQ(lignesStockees(QStringLiteral("HB")).size(), 2);
    EXPECT_EQ(lignesStockees(QStringLiteral("HA")).size(), 1);
    // Apostrophes are doubled here because lignesStockees does not do it. The one row found shows
    // the code was stored whole.
    EXPECT_EQ(lignesStockees(QStringLiteral("HB'' OR ''1''=''1")).size(), 1);
}

TEST_F(RubriquesTVA, LeContenuLivreRemplitUneBaseSansRubriquesEtNeRemplaceRien)
{
    const vat::ContenuRubriques contenu = vat::LitContenuRubriques(kContenu);
    ASSERT_EQ(contenu.rubriques.size(), 5);
    EXPECT_EQ(contenu.rubriques.at(1).libelle, QStringLiteral("TVA déductible sur immobilisations"));
    EXPECT_FALSE(contenu.rubriques.at(0).visible);
    // The annex's line is kept under the rubric's long identifier.
    ASSERT_EQ(contenu.racines.size(), 4);
    EXPECT_EQ(contenu.racines.at(3).rubrique, QStringLiteral("CA3AJF"));
    EXPECT_EQ(contenu.dependances.size(), 3);

    // This company has rubrics: nothing replaced.
    EXPECT_FALSE(vat::CompleteRubriquesMaitre(db(), contenu));
    EXPECT_EQ(nombre(QStringLiteral("EnteteRubrique")), 2);

    execute(QStringLiteral("DELETE * FROM EnteteRubrique"));
    // The roots are cleared as well, so that the rows compared below can come from the delivered
    // content alone.
    execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA"));
    ASSERT_TRUE(vat::CompleteRubriquesMaitre(db(), contenu));
    EXPECT_EQ(nombre(QStringLiteral("EnteteRubrique")), 5);
    EXPECT_EQ(nombre(QStringLiteral("EnteteRubrique WHERE CodeImprime = 'CA3A' AND CodeRubrique = 'JF'")), 1);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Longueur FROM EnteteRubrique WHERE CodeRubrique = 'HA'"))), 9);
    // A length missing from the content must stay empty in the table and not become 0, in contrast
    // to HA, which has 9.
    EXPECT_TRUE(core::EstVide(valeur(QStringLiteral("SELECT Longueur FROM EnteteRubrique WHERE CodeRubrique = 'HB'"))));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Condition FROM EnteteRubrique WHERE CodeRubrique = 'HG'"))),
        QStringLiteral("POSITIF"));
    EXPECT_EQ(lignesStockees(QStringLiteral("HB")),
        (QStringList { QStringLiteral("HB|44566|1|0|1|Faux"), QStringLiteral("HB|44566|9|9|-1|Vrai") }));
    EXPECT_EQ(nombre(QStringLiteral("DependanceRubrique WHERE CodeRubrique = 'HG' AND CodeRubrique_Parent = 'JA' AND Sens = -1")), 1);
    // The root is stored under the long key while the header above keeps CA3A and JF in separate
    // columns; the load by "JF" and the annex has to bring the two together.
    EXPECT_EQ(lignesStockees(QStringLiteral("CA3AJF")), QStringList { QStringLiteral("CA3AJF|4457|9|9|-1|Faux") });
    EXPECT_EQ(vat::ChargeRubriqueTVA(QStringLiteral("JF"), vat::ImprimeAnnexe).libelle, QStringLiteral("Annexe"));
    EXPECT_EQ(vat::ChargeRubriqueTVA(QStringLiteral("HA")).libelle, QStringLiteral("TVA déductible sur immobilisations"));
}

TEST_F(RubriquesTVA, UnFichierDeContenuAbsentOuIlliseEstUneErreur)
{
    // A missing file and one cut off inside a tag both raise an error; an empty result would look
    // like a content without rubrics.
    EXPECT_THROW(vat::LitContenuRubriques(kContenu + QStringLiteral(".absent")), vb::Erreur);
    const QString faux = donnees() + QStringLiteral("/faux.xml");
    vztest::ecrit(faux, QByteArray("<RUBRIQUESTVA><IMPRIME"));
    EXPECT_THROW(vat::LitContenuRubriques(faux), vb::Erreur);
}

} // namespace

namespace {

// The delivered 2008 set, as the installation puts it into a new master.
TEST_F(RubriquesTVA, LeJeuDeRubriquesLivreVaDansUneBaseMaitreNeuveUneSeuleFois)
{
    const QString fichier = QStringLiteral(VZ_RUBRIQUES_LIVREES);
    const QString maitres = donnees() + QStringLiteral("/maitres");
    QDir().mkpath(maitres);
    core::schema::Registre r;
    // The table declarations must be in the registry before the master databases are created from
    // it.
    structure::declareTout(r);
    core::schema::CreeBasesMaitres(maitres, r);
    const QString base = maitres + u'/' + core::schema::BaseDossier;
    ASSERT_TRUE(vat::CompleteRubriquesMaitre(base, fichier));
    // The second call finds the rubrics put in by the first and returns false, so running the
    // installation step again does not duplicate them.
    EXPECT_FALSE(vat::CompleteRubriquesMaitre(base, fichier));
    dao::Database m = dao::DBEngine().OpenDatabase(base);
    // Takes what follows FROM, so a caller can pass a bare table name or add a WHERE clause.
    auto compte = [&m](const QString& sql) {
        dao::Recordset rs = m.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + sql, dao::dbOpenSnapshot);
        const long n = vb::CLng(rs(0).Value());
        rs.Close();
        return n;
    };
    // Lower bounds rather than exact counts, so the delivered set can gain rubrics without
    // breaking the test.
    EXPECT_GT(compte(QStringLiteral("EnteteRubrique WHERE CodeImprime = 'CA3'")), 20);
    EXPECT_GT(compte(QStringLiteral("EnteteRubrique WHERE CodeImprime = 'CA3A'")), 0);
    // Each text is a printed form and a code parted by a space. An exact count of 1 catches a
    // missing rubric as well as one entered twice under the same form.
    for (const char* code : { "CA3 GG", "CA3 JC", "CA3 HD", "CA3 AADATEDEBUT", "CA3A JD", "CA3A JE", "CA3A JF", "CA3A X3" }) {
        const QStringList c = QString::fromLatin1(code).split(u' ');
        EXPECT_EQ(compte(QStringLiteral("EnteteRubrique WHERE CodeImprime = '%1' AND CodeRubrique = '%2'").arg(c.at(0), c.at(1))), 1)
            << code;
    }
    EXPECT_GT(compte(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'HA' AND Racine = '44562'")), 0);
    EXPECT_GT(compte(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = 'HB' AND Racine = '44566'")), 0);
    EXPECT_GT(compte(QStringLiteral("LigneRubriqueTVA WHERE ModeCumul = True")), 0);
    EXPECT_GT(compte(QStringLiteral("DependanceRubrique")), 0);
    m.Close();
}

} // namespace
