// The EDIFICAS file: layouts tiling their lengths, number and date forms, the entries and balance
// messages record by record, the file put in place only when whole.

#include "tests/exports/societe_exports.h"

#include "exports/disposition.h"
#include "exports/nomfichier.h"
#include "platform/vb/convention.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace exports;

namespace {

// Every record of the file has the length of its layout.
void verifieLongueurs(const QStringList& lignes, bool balance)
{
    const QHash<QString, Disposition> d = DispositionsEdificas(QStringLiteral("EUR"));
    for (const QString& l : lignes) {
        QString code = l.left(5);
        // The file writes 00030 in both messages, but the balance's layout has its own key,
        // 00030B, so the code read from the line has to be changed before the lookup.
        if (balance && code == QLatin1String("00030")) code = QStringLiteral("00030B");
        // Leaves only this helper on failure; the calling test goes on to its own checks.
        ASSERT_TRUE(d.contains(code)) << l.toStdString();
        EXPECT_EQ(l.size(), d[code].longueur) << l.toStdString();
    }
}

} // namespace

TEST(Dispositions, ChaqueEnregistrementTuileSaLongueur)
{
    const QHash<QString, Disposition> d = DispositionsEdificas(QStringLiteral("FRF"));
    const QList<QPair<const char*, int>> longueurs { { "00010", 138 }, { "00030", 102 }, { "00030B", 102 }, { "00110", 101 },
        { "00130", 101 }, { "00150", 101 }, { "00200", 27 }, { "00250", 64 }, { "00285", 155 }, { "00370", 44 },
        { "00400", 140 }, { "00450", 144 }, { "00480", 144 }, { "01110", 101 }, { "01130", 101 }, { "01150", 101 },
        { "01200", 40 }, { "01220", 161 }, { "01230", 161 }, { "01475", 6 }, { "01480", 207 } };
    // Equal sizes mean that a layout added to the table without a length here makes the test fail.
    EXPECT_EQ(d.size(), longueurs.size());
    for (const auto& [code, longueur] : longueurs) {
        // On a const hash a missing code gives a default layout, so it shows up as a wrong length,
        // not as a crash.
        const Disposition& x = d[QString::fromLatin1(code)];
        EXPECT_EQ(x.longueur, longueur) << code;
        EXPECT_EQ(DefautDisposition(x), QString()) << code;
    }
}

TEST(Dispositions, UnTrouOuUnChevauchementEstSignale)
{
    // Columns 1 to 5 and 7 to 10 are covered, so column 6 belongs to no field. The last field
    // still ends at 10, the full length, so only the hole can be reported.
    Disposition trou { QStringLiteral("00999"), 10, { { 1, 5, Genre::Litteral, QStringLiteral("00999") }, { 7, 4, Genre::Blancs, {} } } };
    EXPECT_FALSE(DefautDisposition(trou).isEmpty());
    // No hole between the fields this time, but they stop at column 9 of a record of 10.
    Disposition court { QStringLiteral("00999"), 10, { { 1, 5, Genre::Litteral, QStringLiteral("00999") }, { 6, 4, Genre::Blancs, {} } } };
    EXPECT_FALSE(DefautDisposition(court).isEmpty());
    // The columns tile here, 5 + 3 = 8. The fault is in the literal: AB has two characters for a
    // field of three.
    Disposition litteral { QStringLiteral("00999"), 8, { { 1, 5, Genre::Litteral, QStringLiteral("00999") }, { 6, 3, Genre::Litteral, QStringLiteral("AB") } } };
    EXPECT_FALSE(DefautDisposition(litteral).isEmpty());
}

TEST(Dispositions, ChampsTexteNombreEtMontant)
{
    // Widths 5 + 4 + 4 + 4 = 17. The literal carries its own text and takes no value, so the cases
    // give three values for four fields.
    const Disposition d { QStringLiteral("00999"), 17,
        { { 1, 5, Genre::Litteral, QStringLiteral("00999") }, { 6, 4, Genre::Texte, {} }, { 10, 4, Genre::Nombre, {} },
            { 14, 4, Genre::Montant, {} } } };
    struct Cas
    {
        QStringList valeurs;
        const char* attendu;
    };
    // Text is aligned left and cut on the right, so ABCDEF becomes ABCD. Numbers are aligned right
    // and keep their last digits, so 123456 becomes 3456. The amount 9,99 fills its four columns
    // exactly. Values left out are written as blanks.
    const Cas cas[] = {
        { { QStringLiteral("AB"), QStringLiteral("12"), QStringLiteral("1,5") }, "00999AB    12 1,5" },
        { { QStringLiteral("ABCDEF"), QStringLiteral("123456"), QStringLiteral("9,99") }, "00999ABCD34569,99" },
        { {}, "00999            " },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Ligne(d, c.valeurs), QString::fromLatin1(c.attendu));
    try {
        // 10,50 has five characters for four columns. Unlike text and numbers, an amount is never
        // shortened, as a cut one would still look valid: Ligne throws.
        Ligne(d, { QString(), QString(), QStringLiteral("10,50") }, QStringLiteral("compte 411000"));
        FAIL() << "un montant coupé";
    } catch (const MontantTropLong& e) {
        // The message has to name both the record and the context passed as third argument, which
        // is how the user finds the line to correct.
        EXPECT_TRUE(e.message().contains(QStringLiteral("00999"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("compte 411000"))) << e.message().toStdString();
    }
}

TEST(FormesNombres, DeuxDecimalesEtFormeSimple)
{
    // The expected texts have a decimal comma, so the convention is reset before any number is
    // formatted.
    vb::reinitialiseConvention();
    // No separator between thousands. 0.1 + 0.2 is slightly more than 0.3 in binary and must round
    // to 0,30; -0.001 rounds to zero and must not keep its minus sign.
    const QList<QPair<double, const char*>> deux { { 0, "0,00" }, { 12.5, "12,50" }, { -12.5, "-12,50" }, { 1234567.891, "1234567,89" },
        { 0.1 + 0.2, "0,30" }, { -0.001, "0,00" } };
    for (const auto& [v, t] : deux)
        EXPECT_EQ(DeuxDecimales(v), QString::fromLatin1(t)) << v;
    // The short form drops decimals that are not needed, so 12 has no comma, and it must still
    // hide the binary remainder of 0.1 + 0.2.
    const QList<QPair<double, const char*>> simple { { 0, "0" }, { 12.5, "12,5" }, { 12, "12" }, { 0.1 + 0.2, "0,3" },
        { -150, "-150" }, { 1234567.25, "1234567,25" } };
    for (const auto& [v, t] : simple)
        EXPECT_EQ(FormeSimple(v), QString::fromLatin1(t)) << v;
}

TEST(FormesNombres, SoldePositifSelonLeSens)
{
    struct Cas
    {
        double montant;
        int sens;
        double attendu;
    };
    // The result is the amount times the direction when that is positive, otherwise 0: -150 with
    // direction -1 gives 150, with direction 1 gives 0. Asked for both directions, a balance thus
    // fills only one of the two.
    for (const Cas& c : { Cas { 150, 1, 150 }, Cas { -150, 1, 0 }, Cas { -150, -1, 150 }, Cas { 150, -1, 0 }, Cas { 0, 1, 0 } })
        EXPECT_EQ(SoldePositif(c.montant, c.sens), c.attendu) << c.montant << " " << c.sens;
}

TEST(FormesNombres, NomDeFichierEtPeriode)
{
    // The name starts after the last slash, backslash or drive colon. A path that ends with a
    // separator has no name after it and comes back whole.
    const QList<QPair<const char*, const char*>> cas { { "C:\\EXPORT\\DATA.ECR", "DATA.ECR" }, { "A:DATA.ECR", "DATA.ECR" },
        { "DATA.ECR", "DATA.ECR" }, { "C:\\EXPORT\\", "C:\\EXPORT\\" }, { "/home/compta/envoi.ecr", "envoi.ecr" } };
    for (const auto& [chemin, nom] : cas)
        EXPECT_EQ(ExtraitNomFichier(QString::fromLatin1(chemin)), QString::fromLatin1(nom)) << chemin;
    // Both dates as year, month and day with no separator, the start first: 16 characters, the
    // width of the period zone in the entries file.
    EXPECT_EQ(FormatDate(vb::Variant(vb::DateSerial(2007, 1, 1)), vb::Variant(vb::DateSerial(2008, 12, 31))),
        QStringLiteral("2007010120081231"));
}

class ExportEcritures : public SocieteExports
{
};

TEST_F(ExportEcritures, LeFichierEstCeluiAttenduOctetParOctet)
{
    ecritures();
    const ResultatExport r = ExporteEcritures(chemin(QStringLiteral("ENVOI.ECR")), {});
    ASSERT_TRUE(r.ecrit) << r.message.toStdString();
    // The file holds the date and time of its making, so it can only equal the stored reference
    // while the clock read by the export is the fixture's fixed one.
    EXPECT_EQ(contenu(chemin(QStringLiteral("ENVOI.ECR"))),
        contenu(QStringLiteral(VZ_DONNEES_EXPORTS) + QStringLiteral("/ENVOI.ECR")));
}

TEST_F(ExportEcritures, ChaqueZoneASaPlaceEtSaForme)
{
    ecritures();
    const ResultatExport r = ExporteEcritures(chemin(QStringLiteral("ENVOI.ECR")), {});
    ASSERT_TRUE(r.ecrit) << r.message.toStdString();
    const QStringList l = lignes(chemin(QStringLiteral("ENVOI.ECR")));
    verifieLongueurs(l, false);
    // The fixed indexes below rely on this order. Journals open at l[6], l[14] and l[16] and close
    // with 00400 at l[13], l[15] and l[23]; each 00285 line is followed by its 00370 label.
    EXPECT_EQ(codes(l),
        (QStringList { "00010", "00030", "00110", "00130", "00150", "00200", "00250", "00285", "00370", "00285", "00370",
            "00285", "00370", "00400", "00250", "00400", "00250", "00285", "00370", "00285", "00370", "00285", "00370",
            "00400", "00450", "00480" }));
    // Date and time with their leading zeros; the name in capitals without accents, cut to 35.
    EXPECT_EQ(zone(l[0], 115, 124), QStringLiteral("0801030905"));
    EXPECT_EQ(zone(l[0], 11, 45), QStringLiteral("SOCIETE GENERALE DES ETUDES DE MARC"));
    EXPECT_EQ(zone(l[1], 88, 99), QStringLiteral("200801030905"));
    // Only the file's name is written, not its path, padded to 17 columns.
    EXPECT_EQ(zone(l[1], 43, 59), QStringLiteral("ENVOI.ECR        "));
    EXPECT_EQ(zone(l[1], 66, 81), QStringLiteral("2007010120081231"));
    // The AC journal: by account, so 401000 first, then the two 607000 lines.
    EXPECT_EQ(zone(l[6], 53, 58), QStringLiteral("ACH   "));
    EXPECT_EQ(zone(l[7], 27, 43), QStringLiteral("401000           "));
    // Amounts are aligned right in 18 columns, with two decimals even when they are whole.
    EXPECT_EQ(zone(l[7], 104, 121), QStringLiteral("            100,00"));
    EXPECT_EQ(zone(l[7], 122, 129), QStringLiteral("EUR003CP"));
    EXPECT_EQ(zone(l[7], 73, 88), QStringLiteral("20080102        "));
    // Both lines are on 607000, so sorting by account does not settle which comes first. The label
    // in the following 00370 record tells them apart: l[10] belongs to l[9], and otherwise the
    // null line is l[11].
    const QString nulle = zone(l[9], 27, 43).trimmed() == QLatin1String("607000") && zone(l[10], 15, 44).startsWith(QLatin1String("LIGNE NULLE")) ? l[9] : l[11];
    // An amount of 0 is not positive, so a null debit is marked DN like a negative one.
    EXPECT_EQ(zone(nulle, 104, 129), QStringLiteral("              0,00EUR003DN"));
    // Bank: no line, a count and totals of 0.
    EXPECT_EQ(l[14].left(11), QStringLiteral("00250BQ    "));
    EXPECT_EQ(zone(l[15], 9, 23), QStringLiteral("              0"));
    EXPECT_EQ(zone(l[15], 30, 48), QStringLiteral("                  0"));
    // Sales: the negative debit written with its sign, code DN; the line without account absent.
    bool negatif = false;
    // Steps by 2 because label records stand between the lines. The accounts are looked for by
    // name, so their order does not matter here.
    for (int i = 17; i < 23; i += 2) {
        if (zone(l[i], 27, 43).trimmed() == QLatin1String("445710")) {
            negatif = true;
            EXPECT_EQ(zone(l[i], 104, 129), QStringLiteral("            -12,50EUR003DN"));
        }
        if (zone(l[i], 27, 43).trimmed() == QLatin1String("411000"))
            EXPECT_EQ(zone(l[i + 1], 15, 44), QStringLiteral("LIBELLE DE TRENTE ET UN CARACT"));
    }
    // Makes sure the loop met the 445710 line; otherwise its check would have been skipped unseen.
    EXPECT_TRUE(negatif);
    // VE: 1 line + 1 debit 120 positive, 12.5 other debit, 107.5 credit.
    EXPECT_EQ(zone(l[23], 9, 23).trimmed(), QStringLiteral("3"));
    // Totals use the short form, 120 and not 120,00. The negative debit is totalled apart and
    // without its sign: 120 - 12.5 = 107.5, which balances the credit.
    EXPECT_EQ(zone(l[23], 30, 48).trimmed(), QStringLiteral("120"));
    EXPECT_EQ(zone(l[23], 57, 75).trimmed(), QStringLiteral("12,5"));
    EXPECT_EQ(zone(l[23], 84, 102).trimmed(), QStringLiteral("107,5"));
    EXPECT_EQ(zone(l[23], 111, 129).trimmed(), QStringLiteral("0"));
    // The file's totals are the sums of the journals'.
    for (int i : { 24, 25 }) {
        // 3 lines in AC, 0 in BQ and 3 in VE. The positive debits are 100 + 120 = 220 and the
        // credits 100 + 107.5 = 207.5. The amounts have 20 columns here, one more than in the
        // journals' totals.
        EXPECT_EQ(zone(l[i], 9, 23).trimmed(), QStringLiteral("6"));
        EXPECT_EQ(zone(l[i], 30, 49).trimmed(), QStringLiteral("220"));
        EXPECT_EQ(zone(l[i], 58, 77).trimmed(), QStringLiteral("12,5"));
        EXPECT_EQ(zone(l[i], 86, 105).trimmed(), QStringLiteral("207,5"));
        EXPECT_EQ(zone(l[i], 114, 133).trimmed(), QStringLiteral("0"));
    }
    EXPECT_EQ(r.enregistrements, 6);
    EXPECT_EQ(r.message, QStringLiteral("i# 6 enregistrements générés."));
}

TEST_F(ExportEcritures, LaSelectionDesDatesEtatsEtReports)
{
    ecritures();
    // The last argument marks the entry as a draft. It adds one line to the six of ecritures().
    const long brouillard = piece(QStringLiteral("VE"), 15, 1, 2008, 1);
    ligneEcriture(brouillard, QStringLiteral("VE"), QStringLiteral("411000"), 10, 1, QStringLiteral("Brouillard"), 15, 1, 2008);
    const long report = piece(QStringLiteral("AC"), 1, 1, 2008);
    // The last argument marks the line as brought forward, which the default selection leaves out.
    ligneEcriture(report, QStringLiteral("AC"), QStringLiteral("401000"), 5, -1, QStringLiteral("Report"), 1, 1, 2008, 1);
    struct Cas
    {
        SelectionEcritures s;
        long lignes;
    };
    SelectionEcritures tout;
    tout.reports = true;
    SelectionEcritures validees = tout;
    validees.brouillards = false;
    SelectionEcritures sansReports;
    SelectionEcritures au2;
    au2.au = QStringLiteral("02/01/2008");
    au2.reports = true;
    // 6 + 1 draft + 1 brought forward = 8; leaving out either one gives 7. Up to 2 January there
    // remain the three AC lines and the one brought forward, so 4. The end date is included, and
    // an empty start date sets no limit.
    for (const Cas& c : { Cas { tout, 8 }, Cas { validees, 7 }, Cas { sansReports, 7 }, Cas { au2, 4 } }) {
        const ResultatExport r = ExporteEcritures(chemin(QStringLiteral("SEL.ECR")), c.s);
        EXPECT_EQ(r.enregistrements, c.lignes) << c.s.au.toStdString() << c.s.brouillards << c.s.reports;
    }
}

TEST_F(ExportEcritures, UnCodeJournalAJokerNeSelectionneQueSonJournal)
{
    ecritures();
    // V* and ?E would both match VE if the code were used as a pattern: the three sales lines
    // would be written again for each, and the count would be 12 instead of 6.
    journal(QStringLiteral("V*"), QStringLiteral("V"));
    journal(QStringLiteral("?E"), QStringLiteral("V"));
    const ResultatExport r = ExporteEcritures(chemin(QStringLiteral("JOKER.ECR")), {});
    ASSERT_TRUE(r.ecrit);
    EXPECT_EQ(r.enregistrements, 6);
}

TEST_F(ExportEcritures, UnDossierEnFrancsEcritFRF)
{
    ecritures();
    // Changed after the entries are made and before the export, which turns the code F into FRF in
    // the lines and in the file's totals.
    core::dossier().MonnaieDossier = QStringLiteral("F");
    ASSERT_TRUE(ExporteEcritures(chemin(QStringLiteral("FRANCS.ECR")), {}).ecrit);
    const QStringList l = lignes(chemin(QStringLiteral("FRANCS.ECR")));
    EXPECT_EQ(zone(l[7], 122, 124), QStringLiteral("FRF"));
    EXPECT_EQ(zone(l[24], 50, 52), QStringLiteral("FRF"));
}

// Stops after the first journal, or always continues.
class SuiviArret : public SuiviExport
{
public:
    long arret = 1;
    // Starts at -1, a count debut() could not give, so a run that never announces its total is
    // noticed.
    long total = -1;
    void debut(long t) override { total = t; }
    // Returning false asks the export to stop. With arret at 1, position 0 goes on and position 1
    // stops; a larger arret lets it run further.
    bool avance(long position) override { return position < arret; }
};

TEST_F(ExportEcritures, UnArretEnCoursLaisseLAncienFichierEtRienDAutre)
{
    ecritures();
    const QString f = chemin(QStringLiteral("ARRET.ECR"));
    {
        // The inner block closes the file before the export starts; left open, its content might
        // not yet be on disk, and Windows could refuse to replace it.
        QFile ancien(f);
        ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
    }
    SuiviArret suivi;
    const ResultatExport r = ExporteEcritures(f, {}, &suivi);
    EXPECT_TRUE(r.interrompu);
    EXPECT_FALSE(r.ecrit);
    // Progress counts journals, three here, and not the six lines.
    EXPECT_EQ(suivi.total, 3);
    EXPECT_EQ(contenu(f), QByteArray("ancien"));
    // The pattern would also show a working file left beside the target under the same beginning.
    EXPECT_EQ(QDir(donnees()).entryList({ QStringLiteral("ARRET*") }, QDir::Files), QStringList { QStringLiteral("ARRET.ECR") });
}

TEST_F(ExportEcritures, UnMontantTropLongEstRefuseEnNommantLeCompte)
{
    const long a = piece(QStringLiteral("AC"), 2, 1, 2008);
    // 15 digits, a comma, two decimals and the sign make 19 characters for a zone of 18. The same
    // amount without its minus sign would just fit, so the sign must count in the width.
    ligneEcriture(a, QStringLiteral("AC"), QStringLiteral("607000"), -900000000000000.0, 1, QStringLiteral("Enorme"), 2, 1, 2008);
    const ResultatExport r = ExporteEcritures(chemin(QStringLiteral("TROP.ECR")), {});
    EXPECT_FALSE(r.ecrit);
    // Refusals start with !#, plain information with i#. The record and the account must both be
    // named.
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("!#"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("00285"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("607000"))) << r.message.toStdString();
    // Lines ahead of the refused one must not leave a partial file either.
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("TROP.ECR"))));
}

class ExportBalance : public SocieteExports
{
protected:
    // Four accounts chosen to differ: 401000 has both years, 411000 moved but is balanced, 512000
    // never moved, and 607000 has a negative debit.
    void comptes()
    {
        compte(QStringLiteral("401000"), QStringLiteral("DebitN, CreditN, DebitP1, CreditP1"), QStringLiteral("100, 250, 40, 10"));
        compte(QStringLiteral("411000"), QStringLiteral("DebitN, CreditN"), QStringLiteral("80, 80"));
        compte(QStringLiteral("512000"), QStringLiteral("DebitN, CreditN"), QStringLiteral("0, 0"));
        compte(QStringLiteral("607000"), QStringLiteral("DebitN, CreditN"), QStringLiteral("-20, 0"));
    }
};

TEST_F(ExportBalance, LesMouvementsEtLesSoldes)
{
    comptes();
    const QString f = chemin(QStringLiteral("BAL.BAL"));
    const ResultatExport r = ExporteBalance(f, {});
    ASSERT_TRUE(r.ecrit) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("i# 4 enregistrements générés."));
    const QStringList l = lignes(f);
    verifieLongueurs(l, true);
    // Five opening records, three for each of the four accounts, two closing ones: 19.
    ASSERT_EQ(l.size(), 5 + 4 * 3 + 2);
    EXPECT_EQ(zone(l[1], 20, 25), QStringLiteral("BALANC"));
    EXPECT_EQ(zone(l[4], 32, 66).trimmed(), QStringLiteral("SOCIETE GENERALE DES ETUDES DE MARC"));
    // 401000: SFD 0, SFC 150, SND 30 from year N-1; 607000's negative debit goes to MDN and SFC.
    int i = 5;
    // Starts after the opening records and advances by one account, three records, at a time.
    while (i < l.size() && zone(l[i], 15, 31).trimmed() != QLatin1String("401000"))
        i += 3;
    ASSERT_LT(i, l.size());
    // Four groups of 22 columns, a three-letter code and 19 columns for the amount. Positive and
    // negative movements go to separate groups.
    EXPECT_EQ(zone(l[i + 1], 74, 161),
        QStringLiteral("MDP                100MCP                250MDN                  0MCN                  0"));
    // 100 - 250 = -150, so the closing balance is on the credit side; for the earlier year 40 - 10
    // = 30, on the debit side. The opposite group gets 0, following SoldePositif.
    EXPECT_EQ(zone(l[i + 2], 74, 161),
        QStringLiteral("SFD                  0SFC                150SND                 30SNC                  0"));
    const QString dernier = l.last();
    EXPECT_EQ(zone(dernier, 9, 23).trimmed(), QStringLiteral("4"));
    // 100 + 80 = 180. The -20 of 607000 is not subtracted but appears in TDN as 20.
    EXPECT_EQ(zone(dernier, 24, 46), QStringLiteral("TDP                 180"));
    EXPECT_EQ(zone(dernier, 70, 92), QStringLiteral("TDN                  20"));
    // 150 from 401000 and 20 from 607000, whose negative debit leaves a credit balance.
    EXPECT_EQ(zone(dernier, 139, 161), QStringLiteral("TFC                 170"));
}

TEST_F(ExportBalance, LesCriteresDesComptes)
{
    comptes();
    struct Cas
    {
        SelectionComptes s;
        long comptes;
    };
    // Each criterion is turned off alone. Without balanced accounts, 401000 and 607000 remain.
    // Without unmoved ones, only 512000 goes, as 411000 is balanced but has moved. Without moved
    // ones, only 512000 stays. The list separates its accounts with commas.
    SelectionComptes soldes;
    soldes.nonSoldes = false;
    SelectionComptes mouvementes;
    mouvementes.nonMouvementes = false;
    SelectionComptes nonMouvementes;
    nonMouvementes.mouvementes = false;
    SelectionComptes liste;
    liste.comptes = QStringLiteral("401000,512000");
    for (const Cas& c : { Cas { {}, 4 }, Cas { soldes, 2 }, Cas { mouvementes, 3 }, Cas { nonMouvementes, 1 }, Cas { liste, 2 } })
        EXPECT_EQ(ExporteBalance(chemin(QStringLiteral("CRIT.BAL")), c.s).enregistrements, c.comptes) << c.s.comptes.toStdString();
}

TEST_F(ExportBalance, NeufMilleNeufCentQuatreVingtDixNeufComptesAuPlus)
{
    dao::Workspace ws = dao::DBEngine().Workspaces(0);
    // One transaction around the 9999 inserts, so that they are not committed one by one.
    ws.BeginTrans();
    // Accounts 400001 to 409999, exactly the limit. 499999, added later, lies outside the range
    // and so cannot be a duplicate.
    for (int i = 1; i <= 9999; ++i)
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', 'C')").arg(400000 + i));
    ws.CommitTrans();
    ResultatExport r = ExporteBalance(chemin(QStringLiteral("GRAND.BAL")), {});
    EXPECT_TRUE(r.ecrit);
    EXPECT_EQ(r.enregistrements, 9999);
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('499999', 'C')"));
    // The first export left this file; unless it is removed, the last check could not show that
    // the refused one writes nothing.
    QFile::remove(chemin(QStringLiteral("GRAND.BAL")));
    r = ExporteBalance(chemin(QStringLiteral("GRAND.BAL")), {});
    EXPECT_FALSE(r.ecrit);
    EXPECT_EQ(r.message, QStringLiteral("i#Il n'est pas possible de transférer plus de 9999 comptes en même temps."));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("GRAND.BAL"))));
}

TEST_F(ExportBalance, AucunCompteNEcritRien)
{
    const ResultatExport r = ExporteBalance(chemin(QStringLiteral("VIDE.BAL")), {});
    EXPECT_FALSE(r.ecrit);
    EXPECT_EQ(r.message, QStringLiteral("i#Aucun enregistrement n'a été trouvé !"));
    // The file is not even created empty.
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("VIDE.BAL"))));
}

TEST(NomFichier, LesReglesDuNomTape)
{
    struct Cas
    {
        const char* chemin;
        const char* message;
    };
    // The point is not counted in the 11 characters: ABCDEFGH and ECR make 11 and pass, ABCDEFGHI
    // and ECR make 12. Points are counted over the whole path, so EXPORT.V1 with DATA.ECR is
    // refused while EXPORT.V1 with DATA passes. Reserved words are found inside a longer name and
    // in lower case.
    const Cas cas[] = {
        { "ABCDEFGH.ECR", "" },
        { "C:\\EXPORT\\ABCDEFGH.ECR", "" },
        { "ABCDEFGHI.ECR", "!#Le Fichier ne peut pas contenir plus de 11 caractères." },
        { "C:\\EXPORT.V1\\DATA.ECR", "!#Un nom de fichier ne peut pas contenir plusieurs points ." },
        { "C:\\EXPORT.V1\\DATA", "" },
        { "C:\\EXPORT.V1\\DATA.V2.ECR", "!#Un nom de fichier ne peut pas contenir plusieurs points ." },
        { "JOURNAL1.ECR", "!#Le terme JOURNAL est un mot réservé. Veuillez en choisir un autre " },
        { "balance.bal", "!#Le terme BALANC est un mot réservé. Veuillez en choisir un autre " },
        { "C:\\PIVOT\\DATA.ECR", "" },
    };
    // Messages have accents and are read as UTF-8; the paths are plain ASCII, for which Latin-1 is
    // enough.
    for (const Cas& c : cas)
        EXPECT_EQ(exports::RefusNomFichier(QString::fromLatin1(c.chemin)), QString::fromUtf8(c.message)) << c.chemin;
    // The folder keeps its final backslash, so a name can be added directly. A bare name has no
    // folder and gives an empty string.
    EXPECT_EQ(exports::DossierDuChemin(QStringLiteral("C:\\NOUVEAU\\SOUS\\ENTRE.ECR")), QStringLiteral("C:\\NOUVEAU\\SOUS\\"));
    EXPECT_EQ(exports::DossierDuChemin(QStringLiteral("ENTRE.ECR")), QString());
}

// On Linux a path goes through folders whose point the user never chose: the home folder
// ("jean.dupont") and hidden folders (".local"). Those points do not count; a point in a folder
// the user named does, as on Windows.
TEST(NomFichier, LesPointsDuDossierPersonnelEtDesDossiersCachesNeComptentPas)
{
    // HOME belongs to the whole process, so its value is kept to be put back at the end for the
    // tests that follow.
    const QByteArray avant = qgetenv("HOME");
    qputenv("HOME", "/home/jean.dupont");
    const QString refus = QStringLiteral("!#Un nom de fichier ne peut pas contenir plusieurs points .");
    // The home folder is recognised whatever the drive letter, separators or case, but only as a
    // whole name: a folder that merely begins like it still counts. For a hidden folder only the
    // leading point is ignored, so .local.old keeps one, which with that of DATA.ECR makes two.
    // The points of .. count as well.
    const struct
    {
        const char* chemin;
        bool refuse;
    } cas[] = {
        { "/home/jean.dupont/DATA.ECR", false },
        { "/home/jean.dupont/.local/share/vurezo/DATA.ECR", false },
        { "Z:\\home\\jean.dupont\\.config\\DATA.ECR", false },
        { "z:\\HOME\\JEAN.DUPONT\\DATA.ECR", false },
        { "/srv/.compta/DATA.ECR", false },
        { "/home/jean.dupont/compta.2024/DATA.ECR", true },
        { "/home/jean.dupont/.local/DATA.V1.ECR", true },
        { "/home/jean.dupont/.local.old/DATA.ECR", true },
        { "/home/jean.dupontel/DATA.ECR", true },
        { "../DATA.ECR", true },
    };
    // EXPECT and not ASSERT: a failing case must not leave the test before HOME is restored.
    for (const auto& c : cas)
        EXPECT_EQ(exports::RefusNomFichier(QString::fromLatin1(c.chemin)), c.refuse ? refus : QString())
            << c.chemin;
    // A null value means HOME was not set, which differs from set but empty, so it is removed
    // instead of being written back as an empty text.
    if (avant.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", avant);
}
