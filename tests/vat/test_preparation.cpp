// The preparation of a VAT return: the selections' switches, the data file's rows and values, the
// rubric definitions file, and the movements kept for the marking.

#include "core/ecranscript.h"
#include "platform/jetsql/quote.h"
#include "platform/xml/document.h"
#include "tests/vat/societe_tva.h"
#include "vat/preparation.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using vat::SelectionTVA;

// Posts pieces in a test company, prepares a return for a regime and a period, and checks what
// comes out: the XML data file read back, the rows of the SQL selections, or the rubric file.
// Chart accounts, rubric roots and preferences are set before the file is written or the statement
// is run, because the result depends on them. Amounts are signed, sales and their VAT being
// negative. The SQL builders return text only, so a selection takes effect when the test counts
// its rows, sums it or executes it.
class PreparationDonnees : public SocieteTVA
{
protected:
    // The (COMPTE, MONTANT, TAUXTVA) of the data file's LIGNE elements, in file order.
    QList<QStringList> lignesFichier(const QString& fichier)
    {
        qorxml::Document doc;
        doc.Load(fichier);
        QList<QStringList> l;
        for (const qorxml::Element& e :
            doc.Root().FirstChild(QStringLiteral("DONNEES")).Children(QStringLiteral("LIGNE")))
            l << QStringList { e.GetAttribute(QStringLiteral("COMPTE")),
                e.GetAttribute(QStringLiteral("MONTANT")), e.GetAttribute(QStringLiteral("TAUXTVA")) };
        return l;
    }
};

TEST_F(PreparationDonnees, LesDatesEtLeCreditDuFichierSuiventLeRegimeEtLaPeriode)
{
    // The earlier return leaves a credit of 150 from January 2008. The two periods that follow it
    // carry the credit, while December 2007 comes before it and must show 0.
    declarationAnterieure(QStringLiteral("ET2008/01"), vb::DateSerial(2008, 1, 1), QStringLiteral("150.00"));
    const struct
    {
        const char* regime;
        const char* periode;
        const char* debut;
        const char* fin;
        const char* credit;
    } cas[] = {
        { "T", "04/08", "2008-04-01", "2008-06-30", "150" },
        { "E", "02/08", "2008-02-01", "2008-02-29", "150" },
        { "M", "12/2007", "2007-12-01", "2007-12-31", "0" },
    };
    for (const auto& c : cas) {
        const vat::PreparationTVA p
            = preparation(QString::fromLatin1(c.regime), QString::fromLatin1(c.periode));
        const QString fichier = vat::EcritDonneesTVA(p);
        EXPECT_TRUE(fichier.endsWith(QStringLiteral("/DonneesTVA.xml")));
        qorxml::Document doc;
        doc.Load(fichier);
        const qorxml::Element params = doc.Root().FirstChild(QStringLiteral("PARAMS"));
        EXPECT_EQ(params.GetAttribute(QStringLiteral("DATEDEBUT")), QString::fromLatin1(c.debut))
            << c.periode;
        EXPECT_EQ(params.GetAttribute(QStringLiteral("DATEFIN")), QString::fromLatin1(c.fin)) << c.periode;
        EXPECT_EQ(params.GetAttribute(QStringLiteral("CREDITTVA")), QString::fromLatin1(c.credit))
            << c.periode;
        EXPECT_EQ(params.GetAttribute(QStringLiteral("DEFINITIVE")), QStringLiteral("0"));
        // The encoding name is compared in lower case, as its case has no meaning in an XML
        // declaration.
        EXPECT_EQ(doc.Encoding().toLower(), QStringLiteral("windows-1252"));
        // Never in the program folder.
        EXPECT_NE(QFileInfo(fichier).absolutePath(),
            QFileInfo(win::cheminLinux(core::programme().RepProgramme)).absoluteFilePath());
    }
}

TEST_F(PreparationDonnees, LeFichierPorteLaTresorerieEtLaSocieteSansPerdreLesCaracteresWindows1252)
{
    societe(QStringLiteral("Bœuf & Cie €"));
    vat::PreparationTVA p = preparation(QStringLiteral("T"), QStringLiteral("04/08"));
    p.Tresorerie.Nom = QStringLiteral("SIE Œuvre");
    p.Tresorerie.CodePostal = QStringLiteral("75001");
    p.Tresorerie.Ville = QStringLiteral("PARIS");
    const QString fichier = vat::EcritDonneesTVA(p);
    // The bytes are read before any parsing, since a parser would give the same text back from a
    // file in another encoding. In Windows-1252 œ is the byte 9C and € the byte 80, two characters
    // that Latin-1 does not have, and the ampersand must be escaped.
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(octets.contains(QByteArray("B\x9C"
                                           "uf &amp; Cie \x80")))
        << octets.constData();
    qorxml::Document doc;
    doc.Load(fichier);
    const qorxml::Element params = doc.Root().FirstChild(QStringLiteral("PARAMS"));
    EXPECT_EQ(params.FirstChild(QStringLiteral("TIERS")).GetAttribute(QStringLiteral("NOM")),
        QStringLiteral("Bœuf & Cie €"));
    const qorxml::Element t = params.FirstChild(QStringLiteral("TRESORERIE"));
    EXPECT_EQ(t.GetAttribute(QStringLiteral("NOM")), QStringLiteral("SIE Œuvre"));
    // One attribute holds the postal code and the town, joined by a space.
    EXPECT_EQ(t.GetAttribute(QStringLiteral("CPVILLE")), QStringLiteral("75001 PARIS"));
    // The regime typed as T is written ET, the same prefix as in the reference ET2008/01.
    EXPECT_EQ(t.GetAttribute(QStringLiteral("REGIME")), QStringLiteral("ET"));
    EXPECT_TRUE(t.HasAttribute(QStringLiteral("PERIODE")));
}

TEST_F(
    PreparationDonnees, UneAcquisitionIntracommunautaireApporteSaBaseOpposeeEtLesComptesHorsPlanNeDonnentRien)
{
    // Both lines are VAT, -196 due and 196 deductible, so the piece has no line for the purchase
    // itself. The base has to be worked out: 196 / 0.196 = 1000, with the sign opposite to that of
    // the 445200 line.
    piece(QStringLiteral("AC"), { { "445200", -196 }, { "445660", 196 } }, QStringLiteral("A1"),
        vb::DateSerial(2008, 2, 10));
    // The credit carried and an account the chart no longer holds.
    piece(QStringLiteral("AC"), { { "445670", 50 }, { "445661", 10 }, { "401000001", -60 } },
        QStringLiteral("A2"), vb::DateSerial(2008, 2, 11));
    // The account goes after the piece is posted, so its entry line remains without a chart
    // account behind it.
    execute(QStringLiteral("DELETE * FROM PlanCP WHERE Compte = '445661'"));
    const QList<QStringList> lignes
        = lignesFichier(vat::EcritDonneesTVA(preparation(QStringLiteral("E"), QStringLiteral("02/08"))));
    // The base follows the VAT line it comes from.
    ASSERT_EQ(lignes.size(), 3);
    const qsizetype i = lignes.indexOf(QStringList { "445200", "-196", "19.6" });
    // indexOf gives -1 when the row is missing. Both assertions stop the test before at(i + 1)
    // could read the wrong row or go past the end of the list.
    ASSERT_GE(i, 0);
    ASSERT_LT(i + 1, lignes.size());
    EXPECT_EQ(lignes.at(i + 1), (QStringList { "607100000", "1000", "19.6" }));
    EXPECT_TRUE(lignes.contains(QStringList { "445660", "196", "19.6" }));
}

TEST_F(PreparationDonnees, LesTextesDUneLigneReviennentTelsQuels)
{
    // A category holding markup and characters beyond ASCII, one of them outside Windows-1252.
    const QString categorie = QStringLiteral("<&\"é€Ω>");
    // sqlTexte has to supply the quotes around the category, as the statement has none at that
    // place.
    execute(QStringLiteral("UPDATE PlanCP SET TvaTypeTaux = '1', TypeTVA = ") + jetsql::sqlTexte(categorie)
        + QStringLiteral(" WHERE Compte = '445660'"));
    piece(QStringLiteral("AC"), { { "445660", 196 }, { "401000001", -196 } }, QStringLiteral("A1"),
        vb::DateSerial(2008, 2, 10));
    qorxml::Document doc;
    doc.Load(vat::EcritDonneesTVA(preparation(QStringLiteral("E"), QStringLiteral("02/08"))));
    const QList<qorxml::Element> lignes
        = doc.Root().FirstChild(QStringLiteral("DONNEES")).Children(QStringLiteral("LIGNE"));
    ASSERT_EQ(lignes.size(), 1);
    // Ω has no byte in Windows-1252, so it can come back from this file only if it was written as
    // a character reference. The encoding check below shows that the file did not change encoding
    // to hold it.
    EXPECT_EQ(lignes.at(0).GetAttribute(QStringLiteral("CATEGORIEAV")), categorie);
    EXPECT_EQ(lignes.at(0).GetAttribute(QStringLiteral("TYPETAUX")), QStringLiteral("1"));
    EXPECT_EQ(lignes.at(0).GetAttribute(QStringLiteral("MONTANT")), QStringLiteral("196"));
    EXPECT_EQ(doc.Encoding().toLower(), QStringLiteral("windows-1252"));
}

TEST_F(PreparationDonnees, LeChiffreDAffairesSuitLesRacinesDesRubriquesDeLaCategorie)
{
    // Export (category 4) on 7061, both senses; intra-community (category 2) on 7062, sales only;
    // each account marked with the kind of its sales.
    racineRubrique(QStringLiteral("E1"), QStringLiteral("7061"), "4", 0);
    racineRubrique(QStringLiteral("F2"), QStringLiteral("7062"), "2", 0);
    execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = '4' WHERE Compte = '706100'"));
    execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = '2' WHERE Compte = '706200'"));
    // The sale and the credit note move both accounts in opposite senses: -200 then 20 on 706100,
    // -100 then 10 on 706200.
    piece(QStringLiteral("VE"), { { "411000001", 300 }, { "706100", -200 }, { "706200", -100 } });
    piece(QStringLiteral("VE"), { { "411000001", -30 }, { "706100", 20 }, { "706200", 10 } },
        QStringLiteral("AV1"));
    const QList<QStringList> lignes
        = lignesFichier(vat::EcritDonneesTVA(preparation(QStringLiteral("E"), QStringLiteral("02/08"))));
    // The two senses of 706100 stay on separate rows and are not netted to -180. The 10 of the
    // credit note on 706200 is absent, as category 2 takes sales only. The comparison of whole
    // lists also fixes the order of the rows.
    const QList<QStringList> attendu {
        { "706100", "-200", "0" },
        { "706100", "20", "0" },
        { "706200", "-100", "0" },
    };
    EXPECT_EQ(lignes, attendu);
}

// Amounts beyond the ten-thousandths (written by hand into the file, never by the entry): the
// turnover of their account is the sum the data engine makes of them.
TEST_F(PreparationDonnees, UnChiffreDAffairesAuDelaDesDixMilliemesEstLaSommeDuMoteur)
{
    racineRubrique(QStringLiteral("E1"), QStringLiteral("7061"), "4", 0);
    execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = '4' WHERE Compte = '706100'"));
    const QList<long> a = piece(QStringLiteral("VE"), { { "411000001", 200 }, { "706100", -200 } });
    // The second piece is posted with an ordinary amount of 0.1, and its 706100 line, at index 1,
    // is then overwritten with 0.000013.
    const QList<long> b
        = piece(QStringLiteral("VE"), { { "411000001", 0.1 }, { "706100", -0.1 } }, QStringLiteral("F2"));
    execute(
        QStringLiteral("UPDATE Ecritures SET Montant = 0.000013 WHERE Numero = ") + QString::number(b.at(1)));
    // The expected value is asked of the engine and not written as a constant, because a sum of
    // doubles may differ in its last digits from one computed elsewhere.
    const double moteur = core::ValNum(valeur(QStringLiteral(
        "SELECT Sum(Montant * Sens) FROM Ecritures WHERE Compte = '706100' AND Numero IN (%1, %2)")
                                                  .arg(a.at(1))
                                                  .arg(b.at(1))));
    const QList<QStringList> lignes
        = lignesFichier(vat::EcritDonneesTVA(preparation(QStringLiteral("E"), QStringLiteral("02/08"))));
    EXPECT_EQ(lignes, (QList<QStringList> { { "706100", vat::NombreXML(moteur), "0" } }));
    // Proves that the tiny amount reached the total. If both sides had lost it, the comparison
    // above would still pass with -200.
    EXPECT_NE(vat::NombreXML(moteur), QStringLiteral("-200"));
}

// One switch of the selections: the statement with the switch off and on, and the rows of each.
struct CasSelection
{
    const char* nom;
    // Called with false, then with true. Some cases also store a preference while building the
    // statement, so a call can change the state of the company.
    std::function<QString(const SelectionTVA&, bool)> sql;
    // Rows expected with the switch at false; avec is the count at true. Some cases use the switch
    // to clear a box, and avec is then the smaller number.
    int sans;
    int avec;
};

class SelectionsTVA : public SocieteTVA, public ::testing::WithParamInterface<CasSelection>
{
};

// The movements of February 2008: a sale with VAT on debits in VE, the same in the miscellaneous
// journal OD (type D), a payment whose VAT is on encashments in BQ and one with a line on 4455,
// one register row, and a January sale still undeclared; exports on 706.
TEST_P(SelectionsTVA, LeReglageChangeLesLignesPrises)
{
    // The root and the kind of sales set on the account both say category 4, which lets the
    // turnover selections find the sales on 706000.
    racineRubrique(QStringLiteral("E1"), QStringLiteral("706"), "4", 0);
    execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = '4' WHERE Compte = '706000'"));
    piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } });
    piece(QStringLiteral("OD"), { { "411000001", 119.6 }, { "706000", -100 }, { "445790", -19.6 } });
    // Dated before the period and never declared, so it counts only where a selection takes
    // earlier movements.
    piece(QStringLiteral("VE"), { { "411000001", 119.6 }, { "706000", -100 }, { "445790", -19.6 } },
        QStringLiteral("J1"), vb::DateSerial(2008, 1, 15));
    encaissement(QStringLiteral("BQ"), { { "512000", 119.6 }, { "411000001", -100 }, { "445710", -19.6 } });
    // Same VAT as the payment above, but the other side is on 445510. The encashment case expects
    // one row for the two payments, so this piece is left out.
    encaissement(QStringLiteral("BQ"), { { "512000", 119.6 }, { "445510", -100 }, { "445710", -19.6 } });
    ligneRegistre(4242, QStringLiteral("445710"), -98, vb::DateSerial(2008, 2, 20));
    const SelectionTVA s = selection(QStringLiteral("E"), QStringLiteral("02/08"));
    const CasSelection& c = GetParam();
    // Each statement is built and run before the next is built. Building both first would let the
    // second call change the preference under the first statement.
    EXPECT_EQ(lignes(c.sql(s, false)), c.sans) << c.nom;
    EXPECT_EQ(lignes(c.sql(s, true)), c.avec) << c.nom;
}

void pref(const char* code, bool oui)
{
    // The value is stored in the company and outlives the call, so the cases write it for both
    // positions of the switch, O or N.
    company::PutPref(QString::fromLatin1(code), oui ? QStringLiteral("O") : QStringLiteral("N"));
}

// The counts come from the movements posted by the test. For the debits, the February sale in VE
// gives 1, and either the OD sale or the January sale makes it 2. With earlier movements alone,
// January remains and the count falls from 2 to 1. The test names use the index because GoogleTest
// accepts only letters, digits and underscores there, and the texts of the cases have spaces and
// accents.
INSTANTIATE_TEST_SUITE_P(Reglages, SelectionsTVA,
    ::testing::Values(CasSelection { "TVA1 prend le journal OD aux débits",
                          [](const SelectionTVA& s, bool r) {
                              pref("TVA1", r);
                              return vat::SqlEcrituresDebit(s, false, false, false);
                          },
                          1, 2 },
        CasSelection { "débits avec les mouvements antérieurs",
            [](const SelectionTVA& s, bool r) { return vat::SqlEcrituresDebit(s, false, false, r); }, 1, 2 },
        CasSelection { "débits antérieurs seuls",
            [](const SelectionTVA& s, bool r) { return vat::SqlEcrituresDebit(s, false, false, true, r); }, 2,
            1 },
        CasSelection { "forme négative sans la case des débits",
            [](const SelectionTVA& s, bool r) {
                // The selection is received const, so the box is changed on a copy. The switch is
                // inverted: false leaves the box ticked and gives one row, true clears it and
                // gives none.
                SelectionTVA t = s;
                t.Debits = !r;
                return vat::SqlEcrituresDebit(t, true, false, false);
            },
            1, 0 },
        CasSelection { "encaissements sans la pièce en 4455, forme négative sans la case",
            [](const SelectionTVA& s, bool r) {
                SelectionTVA t = s;
                t.Encaissements = !r;
                return vat::SqlEcrituresEncaissement(t, true, false, false);
            },
            1, 0 },
        CasSelection { "registre selon TVAREG",
            [](const SelectionTVA& s, bool r) {
                pref("TVAREG", r);
                return vat::SqlRegistres(s, false, false, false);
            },
            0, 1 },
        CasSelection { "registre sans la case",
            [](const SelectionTVA& s, bool r) {
                // The preference is on for both runs, so that the box alone makes the difference.
                // With TVAREG off the count would be 0 either way, as the case before shows.
                pref("TVAREG", true);
                SelectionTVA t = s;
                t.Registre = !r;
                return vat::SqlRegistres(t, false, false, false);
            },
            1, 0 },
        CasSelection { "chiffre d'affaires avec les mouvements antérieurs",
            [](const SelectionTVA& s, bool r) {
                // Only the flag for earlier movements varies: the February sale on 706000 gives
                // one row, and the January sale adds the second.
                return vat::SqlChiffreAffaires(s, QStringLiteral("4"), false, false, r, false);
            },
            1, 2 },
        CasSelection { "chiffre d'affaires et TVA1",
            [](const SelectionTVA& s, bool r) {
                pref("TVA1", r);
                return vat::SqlChiffreAffaires(s, QStringLiteral("4"), false, false, false, true);
            },
            1, 2 }),
    [](const ::testing::TestParamInfo<CasSelection>& i) { return "cas" + std::to_string(i.index); });

TEST_F(PreparationDonnees, LaFormeNegativeRenverseLesMontantsEtLaFormeDeMarquageEcritLaReference)
{
    const QList<long> n
        = piece(QStringLiteral("VE"), { { "411000001", 1196 }, { "706000", -1000 }, { "445790", -196 } });
    SelectionTVA s = selection(QStringLiteral("E"), QStringLiteral("02/08"));
    // The stored VAT is -196 and the negative form returns 196. The sum is taken before the
    // marking below, after which the selection no longer finds the piece.
    EXPECT_EQ(somme(QStringLiteral("SELECT Sum(MontantTVA) FROM (")
                  + vat::SqlEcrituresDebit(s, true, false, false) + u')'),
        196);
    // The third argument turns the selection into an update. It writes the reference of the
    // return, EM2008/02 for regime E and February 2008, on the header of each piece selected.
    execute(vat::SqlEcrituresDebit(s, false, true, false));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT DeclarationTVA FROM EcrEnt WHERE Piece = ")
                  + QString::number(pieceDe(n[0])))),
        QStringLiteral("EM2008/02"));
    // A piece that carries a reference is no longer selected, so the same movement cannot be
    // declared twice.
    EXPECT_EQ(lignes(vat::SqlEcrituresDebit(s, false, false, false)), 0);
}

TEST_F(PreparationDonnees, LeFichierDesRubriquesSuitLesTablesDeRubriques)
{
    // The three tables are emptied so that the whole file can be compared with the few rows
    // inserted below.
    execute(QStringLiteral("DELETE * FROM EnteteRubrique"));
    execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA"));
    execute(QStringLiteral("DELETE * FROM DependanceRubrique"));
    execute(QStringLiteral(
        "INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Type, Longueur, Condition) VALUES "
        "('CA3', 'FL', 'N', 0, '')"));
    // A length of 40 and a condition are written as attributes, whereas the length 0 and the empty
    // condition of FL leave theirs out. AANOM is inserted after FL but comes before it in the
    // file.
    execute(QStringLiteral(
        "INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Type, Longueur, Condition) VALUES "
        "('CA3', 'AANOM', 'A', 40, 'POSITIF')"));
    execute(QStringLiteral(
        "INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Type, Longueur, Condition) VALUES "
        "('CA3A', 'X3', 'N', 0, '')"));
    racineRubrique(QStringLiteral("FL"), QStringLiteral("4457"), "9", -1, true);
    // This root is kept under X3 without the form's code, and the annex rubric X3 does not take
    // it: its element has a dependency and no LIGNE.
    racineRubrique(QStringLiteral("X3"), QStringLiteral("706"), "9", -1);
    // The sense -1 is written on the dependency. The sense 1 of the next one is left out of the
    // file, so a reader has to take a missing SENS as 1.
    execute(QStringLiteral("INSERT INTO DependanceRubrique (CodeImprime, CodeRubrique, CodeImprime_Parent, "
                           "CodeRubrique_Parent, Sens) VALUES ('CA3', 'FL', 'CA3', 'GH', -1)"));
    execute(QStringLiteral("INSERT INTO DependanceRubrique (CodeImprime, CodeRubrique, CodeImprime_Parent, "
                           "CodeRubrique_Parent, Sens) VALUES ('CA3A', 'X3', 'CA3', 'FL', 1)"));
    const QString fichier = vat::EcritRubriquesTVA();
    // Only the start of the name is checked; the rest is left free.
    EXPECT_TRUE(QFileInfo(fichier).fileName().startsWith(QStringLiteral("Rub")));
    qorxml::Document doc;
    doc.Load(fichier);
    // Blanks between tags are removed and one line break is put between each pair, so the
    // indentation of the file does not matter and a difference shows on its own line.
    EXPECT_EQ(doc.Root()
                  .Xml()
                  .replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"))
                  .replace(QStringLiteral("><"), QStringLiteral(">\n<")),
        QStringLiteral(
            "<RUBRIQUESTVA>\n<IMPRIME CODE=\"CA3\">\n<RUBRIQUE CODE=\"AANOM\" TYPE=\"A\" LONGUEUR=\"40\" "
            "CONDITION=\"POSITIF\"/>\n"
            "<RUBRIQUE CODE=\"FL\" TYPE=\"N\">\n<LIGNE COMPTE=\"4457\" TYPETAUX=\"9\" CATEGORIEAV=\"9\" "
            "SENS=\"-1\" "
            "TYPECUMUL=\"-1\"/>\n<DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"GH\" "
            "SENS=\"-1\"/>\n</RUBRIQUE>\n</IMPRIME>\n"
            "<IMPRIME CODE=\"CA3A\">\n<RUBRIQUE CODE=\"X3\" TYPE=\"N\">\n<DEPENDANCE CODEIMPRIME=\"CA3\" "
            "CODERUBRIQUE=\"FL\"/>\n</RUBRIQUE>\n</IMPRIME>\n</RUBRIQUESTVA>"));
}

TEST_F(PreparationDonnees, LesRacinesDUneRubriqueDeLAnnexeVontDansSaRubriqueSeule)
{
    execute(QStringLiteral("DELETE * FROM EnteteRubrique"));
    execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA"));
    execute(QStringLiteral("DELETE * FROM DependanceRubrique"));
    // The two forms share the code CA: each takes only the roots kept for it.
    for (const char* imprime : { "CA3", "CA3A" })
        execute(QStringLiteral("INSERT INTO EnteteRubrique (CodeImprime, CodeRubrique, Type, Longueur, Condition) VALUES "
                               "('%1', 'CA', 'V', 0, '')")
                    .arg(QString::fromLatin1(imprime)));
    racineRubrique(QStringLiteral("CA"), QStringLiteral("706"), "0", -1);
    // A root of the annex is kept under the form's code followed by the rubric's: CA3A and CA give
    // CA3ACA. The file must still show the plain code CA, with 445713 in the annex alone and 706
    // in CA3 alone. The last argument gives TYPECUMUL -1; without it the value is 1.
    racineRubrique(QStringLiteral("CA3ACA"), QStringLiteral("445713"), "1", -1, true);
    qorxml::Document doc;
    doc.Load(vat::EcritRubriquesTVA());
    EXPECT_EQ(doc.Root()
                  .Xml()
                  .replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"))
                  .replace(QStringLiteral("><"), QStringLiteral(">\n<")),
        QStringLiteral("<RUBRIQUESTVA>\n<IMPRIME CODE=\"CA3\">\n<RUBRIQUE CODE=\"CA\" TYPE=\"V\">\n"
                       "<LIGNE COMPTE=\"706\" TYPETAUX=\"9\" CATEGORIEAV=\"0\" SENS=\"-1\" TYPECUMUL=\"1\"/>\n"
                       "</RUBRIQUE>\n</IMPRIME>\n<IMPRIME CODE=\"CA3A\">\n<RUBRIQUE CODE=\"CA\" TYPE=\"V\">\n"
                       "<LIGNE COMPTE=\"445713\" TYPETAUX=\"9\" CATEGORIEAV=\"1\" SENS=\"-1\" TYPECUMUL=\"-1\"/>\n"
                       "</RUBRIQUE>\n</IMPRIME>\n</RUBRIQUESTVA>"));
}

TEST(NombreXML, LesNombresSEcriventSousLaFormeDesFichiersDEchange)
{
    EXPECT_EQ(vat::NombreXML(19.6), QStringLiteral("19.6"));
    EXPECT_EQ(vat::NombreXML(-196), QStringLiteral("-196"));
    EXPECT_EQ(vat::NombreXML(1234.5), QStringLiteral("1234.5"));
    // Negative zero loses its sign, so a nil amount has one form in the file.
    EXPECT_EQ(vat::NombreXML(-0.0), QStringLiteral("0"));
    // Written in full without an exponent. The value is beyond the range of a 64-bit integer, so a
    // shortcut through an integer conversion would fail here.
    EXPECT_EQ(vat::NombreXML(1e20), QStringLiteral("100000000000000000000"));
}

} // namespace
