// The EDIFACT variant: its layouts, its settings in Ste.ini, the entries with state, third party
// and VAT, the balance computed from the lines over the chosen dates.

#include "tests/exports/societe_exports.h"

#include "core/ini.h"
#include "exports/edifact.h"
#include "platform/vb/convention.h"

#include <gtest/gtest.h>

using namespace exports;

namespace {

// Looks up each line's layout by its first five characters and compares the lengths. The ASSERT
// leaves only this helper, not the calling test, which carries on with its own checks.
void verifieLongueurs(const QStringList& lignes)
{
    const QHash<QString, Disposition> d = DispositionsEdifact();
    for (const QString& l : lignes) {
        // Checked before the lookup: on a const QHash, operator[] gives a default value for a
        // missing key, and the length comparison would then report the wrong cause.
        ASSERT_TRUE(d.contains(l.left(5))) << l.toStdString();
        EXPECT_EQ(l.size(), d[l.left(5)].longueur) << l.toStdString();
    }
}

} // namespace

TEST(DispositionsEdifact, ChaqueEnregistrementTuileSaLongueur)
{
    const QHash<QString, Disposition> d = DispositionsEdifact();
    // Tiling is checked for this whole list: DefautDisposition returns an empty string when the
    // fields cover the record exactly. That alone does not prove the length, since a layout can
    // tile a wrong one, so the second list compares lengths with fixed numbers.
    for (const char* code : { "00010", "01010", "00030", "01030", "00110", "00115", "00130", "00135", "00150", "00155", "01110",
             "01115", "01130", "01135", "01150", "01155", "00200", "00250", "00285", "00287", "00370", "00400", "00450", "00480",
             "00670", "00800", "01800", "01200", "01220", "01230", "01475", "01480" }) {
        ASSERT_TRUE(d.contains(QString::fromLatin1(code))) << code;
        EXPECT_EQ(DefautDisposition(d[QString::fromLatin1(code)]), QString()) << code;
    }
    // The lengths docs/edifact-variante.md gives.
    const QList<QPair<const char*, int>> longueurs { { "00010", 144 }, { "01010", 144 }, { "00030", 102 }, { "01030", 106 },
        { "00110", 191 }, { "01150", 191 }, { "00115", 77 }, { "01155", 77 }, { "00200", 27 }, { "00670", 9 }, { "00800", 218 },
        { "01800", 218 }, { "00285", 194 }, { "00287", 64 }, { "00370", 47 }, { "00400", 140 }, { "00450", 144 }, { "00480", 144 },
        { "01200", 75 }, { "01220", 181 }, { "01230", 181 }, { "01475", 6 }, { "01480", 247 } };
    for (const auto& [code, longueur] : longueurs)
        EXPECT_EQ(d[QString::fromLatin1(code)].longueur, longueur) << code;
}

TEST(DispositionsEdifact, FormesDeLaTva)
{
    // The expected texts carry a decimal comma, so the convention is reset here instead of being
    // left as an earlier test had it.
    vb::reinitialiseConvention();
    // Eight digits padded with zeros, a comma and three decimals. The sign stands outside the
    // padding, so -12.5 takes 13 characters where 120 takes 12. Zero is the exception and is not
    // padded.
    const QList<QPair<double, const char*>> montants { { 120, "00000120,000" }, { -12.5, "-00000012,500" }, { 0, "0,000" } };
    for (const auto& [v, t] : montants)
        EXPECT_EQ(MontantTva(v), QString::fromLatin1(t)) << v;
    // Two digits and four decimals, so 5.5 becomes 05,5000. A rate of 0 gives an empty text, not
    // 00,0000.
    const QList<QPair<double, const char*>> taux { { 20, "20,0000" }, { 5.5, "05,5000" }, { 0, "" } };
    for (const auto& [v, t] : taux)
        EXPECT_EQ(TauxTva(v), QString::fromLatin1(t)) << v;
}

// Points the company's ini file into the test's own data folder, so that settings written by a
// test land there.
class ExportEdifact : public SocieteExports
{
protected:
    void SetUp() override
    {
        SocieteExports::SetUp();
        // Set after the base SetUp so that this path is the one in force when the test starts. The
        // name is appended directly, so donneesWin() has to end with a separator.
        core::dossier().FichierIniSte = donneesWin() + QStringLiteral("SOC1\\Ste.ini");
    }
};

TEST_F(ExportEdifact, UneSectionVideDonneLesContactsAEtLeDossierDeLaSociete)
{
    execute(QStringLiteral("UPDATE DefSte SET CPVille = '75001 PARIS', Telephone = '0102030405'"));
    // Written before the settings are read: a name already in the ini file must survive
    // CompleteDossier, which fills in the values still absent.
    core::EcritIniAux(SectionEdifact, QStringLiteral("DossierNom"), vb::Variant(QStringLiteral("CABINET")));
    ParametresEdifact p = LitParametresEdifact();
    CompleteDossier(p);
    for (const char* cle : { "DossierContact", "EmetteurContact", "RecepteurContact" })
        EXPECT_EQ(p.valeur(QString::fromLatin1(cle)), QStringLiteral("A")) << cle;
    EXPECT_EQ(p.valeur(QStringLiteral("DossierPays")), QStringLiteral("FR"));
    // CPVille is one field, '75001 PARIS', split in two: the postal code keeps its blank, six
    // characters in all, and the town is what follows.
    EXPECT_EQ(p.valeur(QStringLiteral("DossierCP")), QStringLiteral("75001 "));
    EXPECT_EQ(p.valeur(QStringLiteral("DossierVille")), QStringLiteral("PARIS"));
    EXPECT_EQ(p.valeur(QStringLiteral("DossierNom")), QStringLiteral("CABINET"));
    EXPECT_EQ(p.valeur(QStringLiteral("DossierIdentification")), QStringLiteral("12345678900012"));
    // Neither key comes from the company, so both can only be read back if EcritParametresEdifact
    // wrote them.
    p.valeurs[QStringLiteral("Essai")] = QStringLiteral("1");
    p.valeurs[QStringLiteral("Texte1")] = QStringLiteral("Bonjour");
    EcritParametresEdifact(p);
    const ParametresEdifact relu = LitParametresEdifact();
    EXPECT_EQ(relu.valeur(QStringLiteral("Essai")), QStringLiteral("1"));
    EXPECT_EQ(relu.valeur(QStringLiteral("Texte1")), QStringLiteral("Bonjour"));
    // CompleteDossier is not called on relu, so PARIS comes from the ini file: saving also stores
    // the values completed from the company.
    EXPECT_EQ(relu.valeur(QStringLiteral("DossierVille")), QStringLiteral("PARIS"));
}

TEST_F(ExportEdifact, LesEcrituresPortentEtatTiersEtTva)
{
    ecritures();
    // Changes the entries made just before, so it must follow ecritures(). Only 706000 gets a VAT
    // rate, which makes it the one line expected to have a 00287 record.
    execute(QStringLiteral("UPDATE Ecritures SET TxTva = 20, FlEnc = True WHERE Compte = '706000'"));
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AB' WHERE Compte = '411000'"));
    ParametresEdifact p = LitParametresEdifact();
    p.valeurs[QStringLiteral("Emetteur")] = QStringLiteral("EMETTEUR SA");
    p.valeurs[QStringLiteral("EmetteurContact")] = QStringLiteral("E");
    const QString f = chemin(QStringLiteral("EDI.ECR"));
    // The empty braces stand for the default selection, which lets all six lines through.
    const ResultatExport r = ExporteEcrituresEdifact(f, {}, p, QStringLiteral("REF1"));
    ASSERT_TRUE(r.ecrit) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("i# 6 enregistrements générés."));
    const QStringList l = lignes(f);
    verifieLongueurs(l);
    // The fixed indexes used next rest on this order: l[0] is 00010, l[1] 00030, l[2] 00110 and
    // l[5] 00135.
    EXPECT_EQ(codes(l).mid(0, 11), (QStringList { "00010", "00030", "00110", "00115", "00130", "00135", "00150", "00155", "00200",
                                      "00670", "00800" }));
    EXPECT_EQ(zone(l[0], 11, 45).trimmed(), QStringLiteral("EMETTEUR SA"));
    // Columns count from 1 and both ends are included: 46 to 49 are four characters, so the blank
    // after OEC is part of the expected value.
    EXPECT_EQ(zone(l[0], 46, 49), QStringLiteral("OEC "));
    EXPECT_EQ(zone(l[1], 6, 19), QStringLiteral("REF1          "));
    EXPECT_EQ(zone(l[2], 26, 31), QStringLiteral("100107"));
    EXPECT_EQ(zone(l[5], 6, 11), QStringLiteral("ACSEC "));
    EXPECT_EQ(l[5].right(3), QStringLiteral("ASV"));
    int tva = 0;
    for (int i = 0; i < l.size(); ++i) {
        if (!l[i].startsWith(QLatin1String("00285"))) continue;
        const QString compte = zone(l[i], 27, 43).trimmed();
        EXPECT_EQ(zone(l[i], 79, 81), QStringLiteral("VAL"));
        EXPECT_EQ(zone(l[i], 143, 145), QStringLiteral("EUR"));
        // The third party's zone repeats the account for 411 and 401 accounts, and stays blank for
        // the others.
        EXPECT_EQ(zone(l[i], 53, 69).trimmed(), compte.startsWith(QLatin1String("411")) || compte.startsWith(QLatin1String("401")) ? compte : QString());
        if (compte == QLatin1String("411000")) EXPECT_EQ(zone(l[i], 174, 178), QStringLiteral("AB   "));
        if (compte == QLatin1String("706000")) {
            ++tva;
            // The VAT record comes directly after the line it belongs to. An ASSERT, since the
            // three checks that follow read its columns.
            ASSERT_TRUE(l[i + 1].startsWith(QLatin1String("00287")));
            // The sale is a credit of 107.5, so the amount is negative, in the 13-character form
            // of MontantTva.
            EXPECT_EQ(zone(l[i + 1], 8, 20), QStringLiteral("-00000107,500"));
            EXPECT_EQ(zone(l[i + 1], 24, 30), QStringLiteral("20,0000"));
            EXPECT_EQ(zone(l[i + 1], 49, 49), QStringLiteral("1"));
        }
    }
    // Without this count, a file with no 706000 line would skip the VAT checks in the loop and
    // still pass.
    EXPECT_EQ(tva, 1);
}

TEST_F(ExportEdifact, LaBalanceSeCalculeSurLesLignesDesDates)
{
    compte(QStringLiteral("411000"));
    compte(QStringLiteral("706000"));
    compte(QStringLiteral("512000"));
    // Dated before the selection starts: its 50 must reach the balances but not the movements of
    // January.
    const long a = piece(QStringLiteral("VE"), 15, 12, 2007);
    ligneEcriture(a, QStringLiteral("VE"), QStringLiteral("411000"), 50, 1, QStringLiteral("Avant"), 15, 12, 2007);
    ligneEcriture(a, QStringLiteral("VE"), QStringLiteral("706000"), 50, -1, QStringLiteral("Avant"), 15, 12, 2007);
    const long b = piece(QStringLiteral("VE"), 10, 1, 2008);
    ligneEcriture(b, QStringLiteral("VE"), QStringLiteral("411000"), 120, 1, QStringLiteral("Dans"), 10, 1, 2008);
    ligneEcriture(b, QStringLiteral("VE"), QStringLiteral("706000"), 120, -1, QStringLiteral("Dans"), 10, 1, 2008);
    SelectionBalanceEdifact s;
    s.du = QStringLiteral("01/01/2008");
    s.au = QStringLiteral("31/01/2008");
    const QString f = chemin(QStringLiteral("EDI.BAL"));
    const ResultatExport r = ExporteBalanceEdifact(f, s, LitParametresEdifact(), QString());
    ASSERT_TRUE(r.ecrit) << r.message.toStdString();
    // Three accounts: 512000 has no line at all, yet the default selection keeps it.
    EXPECT_EQ(r.enregistrements, 3);
    const QStringList l = lignes(f);
    verifieLongueurs(l);
    EXPECT_EQ(l.first().left(5), QStringLiteral("01010"));
    EXPECT_EQ(zone(l[1], 100, 106), QStringLiteral("    203"));
    int i = 0;
    // The bound is tested before l[i] is read. If the account is missing, i ends equal to l.size()
    // and the ASSERT below stops the test.
    while (i < l.size() && !(l[i].startsWith(QLatin1String("01200")) && zone(l[i], 15, 31).trimmed() == QLatin1String("411000")))
        ++i;
    ASSERT_LT(i, l.size());
    EXPECT_EQ(zone(l[i], 41, 75).trimmed(), QStringLiteral("COMPTE 411000"));
    // Each account has its 01200 record, then the movements, then the balances. The movement is
    // 120 only, the line of 10 January.
    EXPECT_EQ(zone(l[i + 1], 74, 100), QStringLiteral("MDP                120EURDT"));
    // The closing balance adds what came before the period: 50 + 120 = 170. SND, in the same
    // record, holds the 50 alone.
    EXPECT_EQ(zone(l[i + 2], 74, 100), QStringLiteral("SFD                170EURDT"));
    EXPECT_EQ(zone(l[i + 2], 128, 154), QStringLiteral("SND                 50EURDT"));
    SelectionBalanceEdifact mouvementes = s;
    mouvementes.comptes.nonMouvementes = false;
    // Without unmoved accounts, 512000 drops out and two of the three remain.
    EXPECT_EQ(ExporteBalanceEdifact(f, mouvementes, LitParametresEdifact(), QString()).enregistrements, 2);
}

// An older line carries a positive amount and its sign in Signe; a line without Signe counts as
// Signe 1: the balance's movements are the signed amounts.
TEST_F(ExportEdifact, LaBalanceCompteLeSigneDesLignesAnciennes)
{
    compte(QStringLiteral("411000"));
    compte(QStringLiteral("706000"));
    const long a = piece(QStringLiteral("VE"), 10, 1, 2008);
    ligneEcriture(
        a, QStringLiteral("VE"), QStringLiteral("411000"), 120, 1, QStringLiteral("Facture"), 10, 1, 2008);
    ligneEcriture(
        a, QStringLiteral("VE"), QStringLiteral("706000"), 120, -1, QStringLiteral("Facture"), 10, 1, 2008);
    const long b = piece(QStringLiteral("VE"), 12, 1, 2008);
    ligneEcriture(b, QStringLiteral("VE"), QStringLiteral("411000"), 30, 1, QStringLiteral("Avoir ancien"),
        12, 1, 2008);
    ligneEcriture(b, QStringLiteral("VE"), QStringLiteral("706000"), 30, -1, QStringLiteral("Avoir ancien"),
        12, 1, 2008);
    // Run after the lines are inserted, since it changes existing rows, and limited to this entry
    // so the others keep their sign. The debit of 30 on 411000 now counts as -30.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = -1 WHERE Piece = ") + QString::number(b));
    const long c = piece(QStringLiteral("VE"), 14, 1, 2008);
    ligneEcriture(
        c, QStringLiteral("VE"), QStringLiteral("411000"), 10, 1, QStringLiteral("Sans signe"), 14, 1, 2008);
    ligneEcriture(
        c, QStringLiteral("VE"), QStringLiteral("706000"), 10, -1, QStringLiteral("Sans signe"), 14, 1, 2008);
    // With Null in Signe, the 10 on 411000 must still be added, not lost in a product with Null.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = Null WHERE Piece = ") + QString::number(c));
    SelectionBalanceEdifact s;
    s.du = QStringLiteral("01/01/2008");
    s.au = QStringLiteral("31/01/2008");
    const QString f = chemin(QStringLiteral("EDI.BAL"));
    ASSERT_TRUE(ExporteBalanceEdifact(f, s, LitParametresEdifact(), QString()).ecrit);
    const QStringList l = lignes(f);
    int i = 0;
    while (i < l.size()
        && !(l[i].startsWith(QLatin1String("01200"))
            && zone(l[i], 15, 31).trimmed() == QLatin1String("411000")))
        ++i;
    // Compares i + 1 because the movements are read from the record after the 01200 one.
    ASSERT_LT(i + 1, l.size());
    // 120 - 30 + 10 = 100. Ignoring Signe would give 160, and dropping the line without Signe
    // would give 90.
    EXPECT_EQ(zone(l[i + 1], 74, 100), QStringLiteral("MDP                100EURDT"));
}
