// Currency conversion: the franc and the euro, the other currencies through the franc up to the
// cut-off and through the euro after it, the reserved rows, the settings and the converter.

#include "tests/core/base_dossier.h"

#include "core/devises.h"
#include "core/ini.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "tests/support/noms.h"

namespace {

vb::Variant jour(const char* texte)
{
    return core::DateSiecle(QString::fromLatin1(texte));
}

class Devises : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        // Runs after the base SetUp, which prepares the database, and creates the rows E and F.
        // The rates in valeuro are units for one euro: 6.55957 francs, 1.25 dollars.
        core::CreeDevisesEuroFranc(core::kFrancsParEuro);
        // The dollar: 1.25 for one euro in the table, dated values in 2000 and 2008.
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, Symbole, DeviseIn, valeuro) "
                               "VALUES ('USD', 'Dollar', 'USD', False, 1.25)"));
        // The dated values of DeviseL take precedence over the rate in DeviseE from their date on:
        // 0.9 from 2000 and 1.5 from 2008. Before 2000 the dollar is worth its 1.25.
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], valeuro) VALUES ('USD', #01/01/2000#, 0.9)"));
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], valeuro) VALUES ('USD', #01/01/2008#, 1.5)"));
        // The Deutsche Mark, in the euro zone from 1999.
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, Symbole, DeviseIn, DateIn, valeuro) "
                               "VALUES ('DEM', 'Mark', 'DM', True, #01/01/1999#, 1.95583)"));
    }
    double montant(const vb::Currency& c) { return c.toDouble(); }
};

struct CasConversion
{
    const char* nom;
    double montant;
    const char* date;
    const char* source;
    const char* cible;
    int decimales;
    double attendu;
};
void PrintTo(const CasConversion& c, std::ostream* os)
{
    *os << c.nom;
}

class Conversions : public Devises, public ::testing::WithParamInterface<CasConversion>
{
};

TEST_P(Conversions, DonneLeMontantArrondi)
{
    const CasConversion& c = GetParam();
    EXPECT_DOUBLE_EQ(montant(core::ConvertitMontant(
                         c.montant, jour(c.date), QString::fromLatin1(c.source), QString::fromLatin1(c.cible), c.decimales)),
        c.attendu);
}

// An amount is divided by the source's rate and multiplied by the target's, then rounded: 100 /
// 6.55957 = 15.2449, so 15.24, or 15 without decimals. In 1998 no dated value applies yet and 100
// dollars give 100 / 1.25 x 6.55957 = 524.77 francs. On 31/12/2007 the value of 2000 still holds:
// 9 / 0.9 = 10. In March 2008, 655.957 francs are 100 euros, so 150 dollars. The same currency on
// both sides is still rounded: 10.456 gives 10.46.
INSTANTIATE_TEST_SUITE_P(Devises, Conversions,
    ::testing::Values(CasConversion { "FrancsEnEuros", 100, "01/03/2008", "F", "E", 2, 15.24 },
        CasConversion { "EurosEnFrancs", 15.24, "01/03/2008", "E", "F", 2, 99.97 },
        CasConversion { "ZeroResteZero", 0, "01/03/2008", "F", "USD", 2, 0 },
        CasConversion { "MemeDeviseArrondie", 10.456, "01/03/2008", "E", "E", 2, 10.46 },
        CasConversion { "UnEuroEnDollarsAvecSixDecimales", 1, "15/03/2008", "E", "USD", 6, 1.5 },
        CasConversion { "DollarsEnEurosApresLaButee", 3, "15/03/2008", "USD", "E", 2, 2 },
        CasConversion { "FrancsEnDollarsApresLaButee", 655.957, "15/03/2008", "F", "USD", 2, 150 },
        CasConversion { "DollarsEnFrancsAvantLaButee", 100, "15/06/1998", "USD", "F", 2, 524.77 },
        CasConversion { "TauxDuTableauSansCoursDate", 125, "15/06/1998", "USD", "E", 2, 100 },
        CasConversion { "DernierCoursAvantLaDate", 9, "31/12/2007", "USD", "E", 2, 10 },
        CasConversion { "MarkEnEurosParSonTauxFixe", 195.583, "15/03/2008", "DEM", "E", 2, 100 },
        CasConversion { "DollarsEnMarksApresLaButee", 1.5, "15/03/2008", "USD", "DEM", 4, 1.9558 },
        CasConversion { "FrancsEnEurosSansDecimales", 100, "01/03/2008", "F", "E", 0, 15 }),
    vztest::NomLisible());

TEST_F(Devises, UnMontantFaitLAllerRetourEntreDeuxDevises)
{
    // One date on each side of the default cut-off, 31/12/1998, so that both routes are taken. The
    // way out keeps six decimals; with two, its rounding could show in the amount that comes back.
    // The tolerance is half a cent.
    for (const char* date : { "15/06/1998", "15/03/2008" }) {
        const double aller = montant(core::ConvertitMontant(1234.56, jour(date), "USD", "DEM", 6));
        EXPECT_NEAR(montant(core::ConvertitMontant(aller, jour(date), "DEM", "USD", 2)), 1234.56, 0.005) << date;
    }
}

TEST_F(Devises, UneDeviseInconnueArriveALAppelant)
{
    // Caught by hand because the number and the description are both checked. FAIL covers the case
    // where nothing is thrown. The description must name the unknown code.
    try {
        core::ConvertitMontant(10, jour("15/03/2008"), "XXX", "E");
        FAIL() << "aucune erreur";
    } catch (const vb::Erreur& e) {
        EXPECT_EQ(e.numero(), 3021);
        EXPECT_TRUE(e.description().contains(QStringLiteral("XXX")));
    }
}

TEST_F(Devises, UnTauxNulEstUneDivisionParZero)
{
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, Symbole, DeviseIn, valeuro) VALUES ('ZZ', 'Z', 'Z', False, 0)"));
    try {
        core::ConvertitMontant(10, jour("15/03/2008"), "ZZ", "E");
        FAIL() << "aucune erreur";
    } catch (const vb::Erreur& e) {
        // 11 is Visual Basic's division by zero: a rate of 0 is reported as an error and doesn't
        // yield an amount.
        EXPECT_EQ(e.numero(), 11);
    }
}

TEST_F(Devises, LaTableVideRecoitLEuroEtLeFranc)
{
    // Removes the dollar and the mark as well, so the end of the recordset after two rows proves
    // that nothing but E and F was created.
    execute(QStringLiteral("DELETE * FROM DeviseE"));
    core::CreeDevisesEuroFranc(core::kFrancsParEuro);
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM DeviseE ORDER BY Code"));
    // An ASSERT, since the fields read below need a current row.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::CStr(rs("Code").Value()), QStringLiteral("E"));
    EXPECT_EQ(vb::CStr(rs("Nom").Value()), QStringLiteral("Euro"));
    EXPECT_EQ(vb::CStr(rs("Symbole").Value()), QStringLiteral("EUR"));
    EXPECT_EQ(vb::CDate(rs("DateIn").Value()), vb::DateSerial(1999, 1, 1));
    EXPECT_DOUBLE_EQ(vb::CDbl(rs("valeuro").Value()), 1);
    EXPECT_TRUE(vb::CBool(rs("DeviseIn").Value()));
    rs.MoveNext();
    EXPECT_EQ(vb::CStr(rs("Code").Value()), QStringLiteral("F"));
    EXPECT_EQ(vb::CStr(rs("Nom").Value()), QStringLiteral("Franc"));
    EXPECT_EQ(vb::CStr(rs("Symbole").Value()), QStringLiteral("FF"));
    EXPECT_DOUBLE_EQ(vb::CDbl(rs("valeuro").Value()), 6.55957);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(Devises, UnSecondPassageNeChangeQueLeTauxDuFranc)
{
    const vb::Variant modif = valeur(QStringLiteral("SELECT DateDerModif FROM DeviseE WHERE Code = 'F'"));
    // The clock is moved before the second pass. If that pass stamped the franc's row,
    // DateDerModif would become 2009 and differ from the date read just above.
    vb::Horloge::fixe(vb::DateSerial(2009, 1, 1));
    core::CreeDevisesEuroFranc(6.5);
    // The existing rows are found again and not inserted twice; the new rate of 6.5 goes into the
    // franc's row.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM DeviseE WHERE Code IN ('E', 'F')"))), 2);
    EXPECT_DOUBLE_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseE WHERE Code = 'F'"))), 6.5);
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateDerModif FROM DeviseE WHERE Code = 'F'"))), vb::CDate(modif));
}

TEST_F(Devises, TauxEuroTableRecreeLeFrancManquant)
{
    execute(QStringLiteral("DELETE * FROM DeviseE WHERE Code = 'F'"));
    // Reading the rate has a side effect here: the missing row is created with the usual rate,
    // which the next line finds in the table.
    EXPECT_DOUBLE_EQ(core::TauxEuroTable(), 6.55957);
    EXPECT_DOUBLE_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseE WHERE Code = 'F'"))), 6.55957);
}

TEST_F(Devises, LaButeeEtLaSortieEnEurosSeLisentDansLeFichierIni)
{
    EXPECT_EQ(core::DateButoirDevise(), vb::DateSerial(1998, 12, 31));
    // The year has two digits and must be read as 2001. Without the entry the cut-off is
    // 31/12/1998, as checked above.
    core::EcritIni(QStringLiteral("Devise"), QStringLiteral("DateButoir"), QStringLiteral("31/12/01"));
    EXPECT_EQ(core::DateButoirDevise(), vb::DateSerial(2001, 12, 31));
    const struct
    {
        const char* valeur;
        bool attendu;
    } cas[] = { { "non", false }, { "N", false }, { "O", true }, { "", true } };
    // Asked before the entry is written: output in euros is the default. An empty value keeps it,
    // and "non" or "N" turns it off.
    EXPECT_TRUE(core::SortieEnEuro());
    for (const auto& c : cas) {
        core::EcritIni(QStringLiteral("Devise"), QStringLiteral("OutEnEuro"), QString::fromLatin1(c.valeur));
        EXPECT_EQ(core::SortieEnEuro(), c.attendu) << c.valeur;
    }
}

TEST_F(Devises, ValeurEnFrancsEtLibelle)
{
    EXPECT_DOUBLE_EQ(core::ValeurEnFrancs("F", jour("15/03/2008")), 1);
    EXPECT_DOUBLE_EQ(core::ValeurEnFrancs("E", jour("15/03/2008")), 6.55957);
    // The value of one unit in francs goes through the euro: 6.55957 / 1.5 is about 4.37 francs
    // for a dollar in March 2008.
    EXPECT_DOUBLE_EQ(core::ValeurEnFrancs("USD", jour("15/03/2008")), 6.55957 / 1.5);
    EXPECT_EQ(core::LibelleDevise("DEM"), QStringLiteral("DM"));
    // Unlike the conversion, which throws for an unknown code, the label is simply empty.
    EXPECT_EQ(core::LibelleDevise("XXX"), QString());
}

TEST_F(Devises, SaisieDeDevise)
{
    core::dossier().MonnaieDossier = QStringLiteral("F");
    // With a single currency the field is a choice between franc and euro that starts with the
    // company's own. Passing true puts "Tout" in front and selects it with "T". With MultiDevise
    // the field becomes a code to type, which starts with the company's currency.
    core::ReglageSaisieDevise r = core::ReglageDevise();
    EXPECT_EQ(r.typeChamp, 3);
    EXPECT_EQ(r.format, QStringLiteral("&Franc;&Euro;#F"));
    EXPECT_EQ(r.valeur, QStringLiteral("F"));
    EXPECT_EQ(r.libelle, QStringLiteral("Monnaie:"));
    core::dossier().MonnaieDossier = QStringLiteral("E");
    r = core::ReglageDevise(true);
    EXPECT_EQ(r.format, QStringLiteral("&Tout;&Euro;&Franc;#F"));
    EXPECT_EQ(r.valeur, QStringLiteral("T"));
    EXPECT_EQ(r.largeur, 720);
    core::dossier().MultiDevise = true;
    r = core::ReglageDevise();
    EXPECT_EQ(r.typeChamp, 0);
    EXPECT_EQ(r.param, QStringLiteral("A4@CODE Car=M RCH"));
    EXPECT_EQ(r.valeur, QStringLiteral("E"));
    EXPECT_EQ(r.libelle, QStringLiteral("Devise:"));
    EXPECT_EQ(core::ReglageDevise(true).format, QStringLiteral("255;R"));
}

TEST_F(Devises, ConvertisseurADeuxEtats)
{
    core::dossier().MonnaieDossier = QStringLiteral("F");
    EXPECT_EQ(core::MenuConvertisseur(0).offre, QStringLiteral("Convertir en Euro"));
    EXPECT_EQ(core::MenuConvertisseur(0).imageMonnaie, QStringLiteral("MONNAIE_FRANC"));
    // The converter keeps no state itself: the caller passes the current one and stores the etat
    // it gets back. From 0 a press leads to 1 with the franc's rate, and from 1 back to 0 with a
    // rate of 0.
    const core::PressionConvertisseur p1 = core::PanneauConvertisseur(0);
    EXPECT_EQ(p1.etat, 1);
    EXPECT_TRUE(p1.taux.inverse);
    EXPECT_DOUBLE_EQ(p1.taux.taux, 6.55957);
    EXPECT_EQ(core::MenuConvertisseur(p1.etat).offre, QStringLiteral("Convertir en Franc"));
    const core::PressionConvertisseur p2 = core::PanneauConvertisseur(p1.etat);
    EXPECT_EQ(p2.etat, 0);
    EXPECT_DOUBLE_EQ(p2.taux.taux, 0);
}

TEST_F(Devises, ConvertisseurATroisEtats)
{
    core::dossier().MultiDevise = true;
    const QString usd = QStringLiteral("USD");
    const QStringList offres { core::MenuConvertisseur(0, usd).offre, core::MenuConvertisseur(1, usd).offre,
        core::MenuConvertisseur(2, usd).offre };
    EXPECT_EQ(offres,
        (QStringList { QStringLiteral("Convertir en Euro"), QStringLiteral("Convertir en Franc"),
            QStringLiteral("Convertir en Devise") }));
    // The third state comes from the currency passed in, and the cycle is 0, 1, 2, 0. The rate 1.5
    // is the dollar's dated value of 2008, not the 1.25 of DeviseE. Back in state 0 the rate is 0
    // again.
    core::PressionConvertisseur p = core::PanneauConvertisseur(0, usd);
    EXPECT_EQ(p.etat, 1);
    EXPECT_DOUBLE_EQ(p.taux.taux, 1.5);
    EXPECT_TRUE(p.taux.inverse);
    p = core::PanneauConvertisseur(p.etat, usd);
    EXPECT_EQ(p.etat, 2);
    p = core::PanneauConvertisseur(p.etat, usd);
    EXPECT_EQ(p.etat, 0);
    EXPECT_DOUBLE_EQ(p.taux.taux, 0);
}

} // namespace
