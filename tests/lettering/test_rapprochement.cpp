// The shared data of the bank reconciliation: the pointing character and date, the link and its
// SQL condition, and which booked lines a statement amount finds in each mode.

#include "platform/jetsql/quote.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules shared by pointing and searching, first on plain values and then against a test
// company. The early tests call the character, link, mode, amount and sort helpers directly and
// compare the strings they return, some of them SQL fragments. The Preferences tests show how
// stored settings and the clock combine into the marks. The Recherche tests book vouchers, have
// RequeteRecherche build the query, read it with LitLignes and compare the numbers of the lines
// found.
struct CasCaractere
{
    const char* nom;
    int annee, mois, jour;
    const char* attendu;
};

class CaractereDePointage : public ::testing::TestWithParam<CasCaractere>
{
};

// The character is the last digit of the year, a letter for the month from A to L, and the rank of
// the seven-day block in the month. 15 March 2008 gives 8, C and (15 - 1) / 7 + 1 = 3, hence
// "8C3".
TEST_P(CaractereDePointage, AnneeMoisEtSemaineDuMois)
{
    const CasCaractere& c = GetParam();
    EXPECT_EQ(lettering::CaractereDeDate(vb::Variant(vb::DateSerial(c.annee, c.mois, c.jour))), QString::fromUtf8(c.attendu));
}

// Blocks are counted from the first of the month, not by calendar week: day 7 is still in block 1,
// day 8 opens block 2, and days 29 to 31 fall in block 5. The year 2010 gives 0.
INSTANTIATE_TEST_SUITE_P(Dates, CaractereDePointage,
    ::testing::Values(CasCaractere { "Bissextile", 2008, 2, 29, "8B5" }, CasCaractere { "MiMars", 2008, 3, 15, "8C3" },
        CasCaractere { "FinDecembre", 2009, 12, 31, "9L5" }, CasCaractere { "PremierJanvier", 2010, 1, 1, "0A1" },
        CasCaractere { "SeptiemeJour", 2008, 4, 7, "8D1" }, CasCaractere { "HuitiemeJour", 2008, 4, 8, "8D2" }),
    [](const auto& i) { return std::string(i.param.nom); });

struct CasLien
{
    const char* nom;
    const char* lien;
    const char* sql;
};

class LienEnSql : public ::testing::TestWithParam<CasLien>
{
};

TEST_P(LienEnSql, ConditionSurLesNumeros)
{
    EXPECT_EQ(lettering::SetLienEnSql(QString::fromUtf8(GetParam().lien)), QString::fromUtf8(GetParam().sql));
}

// Numbers are joined by @ and each part is reduced to its digits before it enters the SQL: "12 OR
// 1=1" becomes 1211, a harmless number, and no operator gets through. An empty link gives an empty
// condition.
INSTANTIATE_TEST_SUITE_P(Liens, LienEnSql,
    ::testing::Values(CasLien { "Vide", "", "" }, CasLien { "UnNumero", "7", "(  Ecritures.Numero = 7)" },
        CasLien { "DeuxNumeros", "12@15", "(  Ecritures.Numero = 12 OR  Ecritures.Numero = 15)" },
        CasLien { "TexteEtranger", "12 OR 1=1@15", "(  Ecritures.Numero = 1211 OR  Ecritures.Numero = 15)" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(Lien, LesNumerosSAjoutentDansLOrdre)
{
    QString lien;
    // Starting from an empty link, the first number gets no separator in front.
    lien = lettering::AjouteAuLien(lien, 12);
    lien = lettering::AjouteAuLien(lien, 15);
    EXPECT_EQ(lien, QStringLiteral("12@15"));
    EXPECT_EQ(lettering::NumerosDuLien(lien), (QList<long> { 12, 15 }));
    // An empty link gives no number at all, rather than a single 0.
    EXPECT_TRUE(lettering::NumerosDuLien(QString()).isEmpty());
}

// Only C selects account mode; an empty or unknown code falls to counterpart mode without an
// error. The four type letters differ, so a line still tells its mode after being unpointed.
TEST(Mode, ToutAutreModeQueCEstLaContrepartie)
{
    EXPECT_EQ(lettering::ModeDuJournal(QStringLiteral("C")), Mode::Compte);
    for (const char* m : { "T", "", "X" })
        EXPECT_EQ(lettering::ModeDuJournal(QString::fromLatin1(m)), Mode::Contrepartie) << m;
    EXPECT_EQ(lettering::TypePointe(Mode::Compte), QStringLiteral("C"));
    EXPECT_EQ(lettering::TypeDepointe(Mode::Compte), QStringLiteral("D"));
    EXPECT_EQ(lettering::TypePointe(Mode::Contrepartie), QStringLiteral("J"));
    EXPECT_EQ(lettering::TypeDepointe(Mode::Contrepartie), QStringLiteral("O"));
}

TEST(Sql, UnTexteEtUnMontantNeChangentPasLaRequete)
{
    // Each apostrophe is doubled and the whole is quoted, so the text remains one literal.
    EXPECT_EQ(jetsql::sqlTexte(QStringLiteral("51' OR '1'='1")), QStringLiteral("'51'' OR ''1''=''1'"));
    EXPECT_EQ(lettering::MontantSql(vb::Currency::fromDouble(150)), QStringLiteral("150"));
    // The decimal mark is a point, as SQL requires, and no useless zero is added.
    EXPECT_EQ(lettering::MontantSql(vb::Currency::fromDouble(1234.5)), QStringLiteral("1234.5"));
    EXPECT_EQ(lettering::MontantSql(vb::Currency::fromDouble(-0.07)), QStringLiteral("-0.07"));
}

TEST(Tri, LOrdreSuitLaColonne)
{
    // Debit is sorted by an expression: the signed amount where Sens is 1, and 0 for the other
    // lines. The last argument asks for descending order.
    EXPECT_EQ(lettering::OrdreTri(QStringLiteral("DEBIT"), QStringLiteral("Debit"), true),
        QStringLiteral(" Order by IIf(Ecritures.Sens = 1, (Nz(Ecritures.Signe, 1) * Ecritures.Montant), 0) DESC"));
    EXPECT_EQ(lettering::OrdreTri(QStringLiteral("LIBM"), QStringLiteral("Libmanu"), false), QStringLiteral(" Order by Ecritures.Libmanu"));
    // The blank before the clause stays.
    EXPECT_EQ(lettering::SansOrdre(QStringLiteral("SELECT 1 ORDER BY x")), QStringLiteral("SELECT 1 "));
}

class Preferences : public SocieteRapprochement
{
};

TEST_F(Preferences, SansCaractereNiDateLeJourDonneLesDeux)
{
    // Sets the clock on a leap day: with nothing stored, both marks come from it.
    vb::Horloge::fixe(vb::DateSerial(2008, 2, 29));
    const lettering::Marques m = lettering::InitPreferences();
    EXPECT_EQ(m.caractere, QStringLiteral("8B5"));
    EXPECT_EQ(m.date, QStringLiteral("29/02/08"));
}

// The trailing blank is part of the character, so trimming the stored value would change the mark.
TEST_F(Preferences, LeCaractereGardeSonBlancEtLaDateDonneeEstPrise)
{
    company::PutPref(QStringLiteral("RAPCAR"), QStringLiteral("AB "));
    company::PutPref(QStringLiteral("RAPDTE"), QStringLiteral("15/03/08"));
    const lettering::Marques m = lettering::InitPreferences();
    EXPECT_EQ(m.caractere, QStringLiteral("AB "));
    EXPECT_EQ(m.date, QStringLiteral("15/03/08"));
}

// A stored text that is no date is passed over without an error, and the fixture's current day, 20
// March 2008, supplies the date as well as the character.
TEST_F(Preferences, UneDateQuiNEnEstPasUneDonneAujourdhui)
{
    company::PutPref(QStringLiteral("RAPDTE"), QStringLiteral("O"));
    const lettering::Marques m = lettering::InitPreferences();
    EXPECT_EQ(m.date, QStringLiteral("20/03/08"));
    EXPECT_EQ(m.caractere, QStringLiteral("8C3"));
}

class Recherche : public SocieteRapprochement
{
};

TEST_F(Recherche, EnModeCompteLaLigneDeBanqueAuCredit)
{
    const long sortie = mouvement(150); // the bank credited: money out
    const long entree = mouvement(-150); // the bank debited: money in
    EXPECT_EQ(numeros(cherche(Mode::Compte, 150)), QList<long> { sortie });
    // The sign takes part in the match: -150 finds the debit and not the credit of the same size.
    EXPECT_EQ(numeros(cherche(Mode::Compte, -150)), QList<long> { entree });
    // The match is exact; a difference of 1 finds nothing.
    EXPECT_TRUE(cherche(Mode::Compte, 151).lignes.isEmpty());
}

TEST_F(Recherche, EnModeContrepartieLaContrepartieAuDebit)
{
    const long sortie = mouvement(150);
    // Same size, opposite direction: its counterpart is a credit and must stay out of the result.
    mouvement(-150);
    EXPECT_EQ(numeros(cherche(Mode::Contrepartie, 150)), QList<long> { contrepartieDe(sortie) });
}

TEST_F(Recherche, UnMontantEnDevisesNeTrouveQueLesPiecesDeCetteDevise)
{
    // A decoy of 150 in the company's own currency, which a search in USD must leave out.
    mouvement(150);
    entry::EntetePiece e = entete(QStringLiteral("BQ"), vb::Variant(vb::DateSerial(2008, 3, 11)));
    e.Devise = QStringLiteral("USD");
    QList<entry::LigneEcriture> l { ligne(QStringLiteral("512000"), -100), ligne(QStringLiteral("401000"), 100) };
    // Booked for 100 but worth 150 in USD, so the line is found only if the currency amount is the
    // one compared.
    l[0].devMontant = vb::Currency::fromDouble(150);
    l[1].devMontant = vb::Currency::fromDouble(150);
    ASSERT_TRUE(entry::EcritPiece(e, l));
    // EcritPiece fills in the line numbers in l, which is why they can be read here.
    EXPECT_EQ(numeros(cherche(Mode::Compte, 150, QStringLiteral("USD"))), QList<long> { l.at(0).Numero });
}

TEST_F(Recherche, UneLignePointeeNEstPlusTrouveeSaufAvecRap03)
{
    const long n = mouvement(150);
    execute(QStringLiteral("UPDATE Ecritures SET CarRap = 'ZZ1' WHERE Numero = %1").arg(n));
    EXPECT_TRUE(cherche(Mode::Compte, 150).lignes.isEmpty());
    lettering::Recherche r;
    r.compte = QStringLiteral("512000");
    r.montant = cur(150);
    // This flag lifts the exclusion of lines that already bear a character.
    r.dejaPointees = true;
    EXPECT_EQ(numeros(lettering::LitLignes(lettering::RequeteRecherche(r))), QList<long> { n });
}

// Each linked line breaks a criterion: a is already pointed, b dates from June 2007, and neither
// equals 120, which is their sum. The third movement has the amount of a but is not linked, so it
// must not appear.
TEST_F(Recherche, UnLienMontreSesLignesQuelsQueSoientPeriodeEtPointage)
{
    const long a = mouvement(70);
    const long b = mouvement(50, QStringLiteral("627000"), vb::Variant(vb::DateSerial(2007, 6, 1)));
    mouvement(70);
    execute(QStringLiteral("UPDATE Ecritures SET CarRap = 'ZZ1' WHERE Numero = %1").arg(a));
    lettering::Recherche r;
    r.compte = QStringLiteral("512000");
    r.montant = cur(120);
    r.lien = QString::number(a) + u'@' + QString::number(b);
    r.periode = QStringLiteral("(Ecritures.Date >= #03/01/2008#)");
    // b comes first although the link names a first, so the order is that of OrdreRecherche and
    // not of the link.
    EXPECT_EQ(numeros(lettering::LitLignes(lettering::RequeteRecherche(r) + lettering::OrdreRecherche(true))),
        (QList<long> { b, a }));
}

TEST_F(Recherche, UnCompteAvecApostropheNeCassePasLaRequete)
{
    mouvement(150);
    lettering::Recherche r;
    // If the apostrophe ended the literal, the condition '1'='1' could let the booked line
    // through; the empty result shows it is searched as an account name.
    r.compte = QStringLiteral("51' OR '1'='1");
    r.montant = cur(150);
    EXPECT_TRUE(lettering::LitLignes(lettering::RequeteRecherche(r)).lignes.isEmpty());
}

} // namespace
