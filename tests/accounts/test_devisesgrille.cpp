// The currencies grid without its window: which cells can be typed, the cell and line checks,
// the writes of a currency with its rate (one transaction), the rate in force at the update date,
// the conversion of the currency's vouchers at a rate change, and the removal of a currency.

#include "accounts/devisesgrille.h"
#include "core/devises.h"
#include "company/preferences.h"
#include "core/ini.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/texte.h"

#include <gtest/gtest.h>

using namespace accounts;
namespace col = accounts::colonnes_devise;

namespace {

// Drives GrilleDevises as its window would, but by direct calls. A test loads the grid at an
// update date, picks the current line, gives it the focus, changes the fields of ligne() and
// leaves the cell or the line; leaving the line checks it and writes it. Results are read back
// from the database, from the line and from the boxes kept by ecranFiches, whose answers must be
// queued beforehand. The fixtures build on one another: SocieteComptes gives the company and its
// query helpers, GrilleDevisesTest the currencies and the grid, ChangementCours the vouchers.
vb::DateVB le(int jour, int mois, int annee) { return vb::DateSerial(annee, mois, jour); }

class GrilleDevisesTest : public SocieteComptes
{
protected:
    // Sets the franc cut-off and, with OutEnEuro at "O", makes 'out' currencies take their rate in
    // euro after it. Most expected cells and rates below depend on these two settings.
    void SetUp() override
    {
        SocieteComptes::SetUp();
        core::EcritIni(QStringLiteral("Devise"), QStringLiteral("DateButoir"), QStringLiteral("31/12/98"));
        core::EcritIni(QStringLiteral("Devise"), QStringLiteral("OutEnEuro"), QStringLiteral("O"));
    }

    // Takes the switch date as typed text with a two-digit year, which DateSiecle completes before
    // the conversion; an empty text is stored as Null.
    void devise(const QString& code, const QString& nom, bool in = false, const QString& dateIn = {})
    {
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn, DateIn) VALUES (%1, %2, %3, %4)")
                    .arg(jetsql::sqlTexte(code), jetsql::sqlTexte(nom), in ? QStringLiteral("True") : QStringLiteral("False"),
                        dateIn.isEmpty() ? QStringLiteral("Null") : jetsql::sqlDate(vb::CDate(core::DateSiecle(vb::Variant(dateIn))))));
    }
    void cours(const QString& code, vb::DateVB date, double valeur, double valeuro)
    {
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES (%1, %2, %3, %4)")
                    .arg(jetsql::sqlTexte(code), jetsql::sqlDate(date), jetsql::sqlNombre(valeur), jetsql::sqlNombre(valeuro)));
    }
    // The grid loaded at the date, on the line of `code` (a new line when "").
    std::unique_ptr<GrilleDevises> grille(vb::DateVB date, const QString& code = {})
    {
        auto g = std::make_unique<GrilleDevises>(date);
        g->ChargeDevises();
        if (code.isEmpty()) {
            // The new line is added after the loading, so it comes last and its index is the size
            // less one.
            g->lignes << LigneDevise();
            g->courante = g->lignes.size() - 1;
        } else {
            for (int i = 0; i < g->lignes.size(); ++i)
                if (g->lignes.at(i).code == code) g->courante = i;
        }
        // Must follow the choice of the current line, since taking the focus prepares that line
        // and its editable cells.
        g->LigneGotFocus();
        return g;
    }
    // Gives each box as "title | text", with line breaks turned into '@' so that an expected
    // message fits in one string.
    QStringList messages() const
    {
        QStringList t;
        for (const auto& b : ecranFiches->boites())
            t << b.titre + QStringLiteral(" | ") + QString(b.texte).replace(QLatin1Char('\r'), QLatin1Char('@')).replace(QLatin1Char('\n'), QLatin1Char('@'));
        return t;
    }
    // Lists the editable cells in a fixed order, whatever the grid's own, so a case can be
    // compared as one string. The code column is left out and checked apart.
    QString modifiables(const GrilleDevises& g) const
    {
        QStringList t;
        for (const QString& c : { col::Nom, col::Symb, col::In, col::Val, col::ValEuro, col::DateIn })
            if (g.editable(c)) t << c;
        return t.join(QLatin1Char(' '));
    }
};

// ---------------------------------------------------------------- which cells can be typed

struct CasStyles
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from case to case.
    const char* nom;
    vb::DateVB dateMaj;
    // The state of the line before it takes the focus; an empty `in` is a currency not yet
    // declared either way.
    QString code, in, oDateIn;
    QString attendu;
};

class StylesDevise : public GrilleDevisesTest, public ::testing::WithParamInterface<CasStyles>
{
};

TEST_P(StylesDevise, LesCellulesModifiablesSuiventLEtatDeLaLigne)
{
    // The grid is not loaded from the database: its only line is the one built here, so the result
    // depends on the case and the settings alone.
    const CasStyles& c = GetParam();
    GrilleDevises g(c.dateMaj);
    LigneDevise l;
    l.code = c.code;
    l.in = c.in;
    l.oDateIn = c.oDateIn;
    g.lignes << l;
    g.LigneGotFocus();
    EXPECT_EQ(modifiables(g), c.attendu);
    if (!c.code.isEmpty() && c.in.isEmpty()) {
        EXPECT_EQ(g.ligne().in, QStringLiteral("N")) << "a new code is 'out' at first";
    }
    // Without a code nothing but the code can be typed, and the 'N' that the case put in `in` is
    // cleared.
    if (c.code.isEmpty()) {
        EXPECT_TRUE(g.editable(col::Code));
        EXPECT_TRUE(g.ligne().in.isEmpty());
    }
}

// An 'out' currency has a single rate cell: VAL in June 1998, VALEURO in June 2008, the cut-off
// being 31/12/98. An 'in' currency no longer offers IN. It opens both rates until its switch date,
// 01/01/99 here, and neither after it; DATEIN is open only while that date is missing. The franc
// never opens VAL.
INSTANTIATE_TEST_SUITE_P(Cas, StylesDevise,
    ::testing::Values(CasStyles { "SansCode", le(1, 6, 1998), {}, QStringLiteral("N"), {}, {} },
        CasStyles { "OutAvantButoir", le(1, 6, 1998), QStringLiteral("USD"), {}, {}, QStringLiteral("NOM SYMB IN VAL") },
        CasStyles { "OutApresButoirEnEuro", le(1, 6, 2008), QStringLiteral("USD"), QStringLiteral("N"), {},
            QStringLiteral("NOM SYMB IN VALEURO") },
        CasStyles { "InSansDateDeBascule", le(1, 6, 1998), QStringLiteral("DEM"), QStringLiteral("O"), {},
            QStringLiteral("NOM SYMB VAL VALEURO DATEIN") },
        CasStyles { "InAvantSaBascule", le(1, 6, 1998), QStringLiteral("DEM"), QStringLiteral("O"),
            QStringLiteral("01/01/99"), QStringLiteral("NOM SYMB VAL VALEURO") },
        CasStyles { "InApresSaBascule", le(1, 6, 1999), QStringLiteral("DEM"), QStringLiteral("O"),
            QStringLiteral("01/01/99"), QStringLiteral("NOM SYMB") },
        CasStyles { "FrancSansCours", le(1, 6, 1998), QStringLiteral("F"), QStringLiteral("O"), {},
            QStringLiteral("NOM SYMB VALEURO DATEIN") }),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(GrilleDevisesTest, SansSortieEnEuroLeCoursResteSaisiApresLeButoir)
{
    // Same date and currency as the case "OutApresButoirEnEuro", with the setting turned off: the
    // editable rate goes from VALEURO back to VAL.
    core::EcritIni(QStringLiteral("Devise"), QStringLiteral("OutEnEuro"), QStringLiteral("non"));
    auto g = grille(le(1, 6, 2008));
    // Stands for the typing of the code: the line was new, and its cells open only once it has
    // one.
    g->StylesLigneDevise(col::Code, QStringLiteral("USD"));
    EXPECT_TRUE(g->editable(col::Val));
    EXPECT_FALSE(g->editable(col::ValEuro));
}

// ---------------------------------------------------------------- cells

TEST_F(GrilleDevisesTest, LEuroEstReserveEtLeFrancDejaPresent)
{
    auto g = grille(le(1, 6, 1998));
    // Entering the cell keeps its value, here empty; a refused exit puts that value back. This is
    // why the tests enter a cell before changing it.
    g->CelluleGotFocus(col::Code);
    g->ligne().code = QStringLiteral("E");
    EXPECT_FALSE(g->CelluleLostFocus(col::Code));
    EXPECT_TRUE(g->ligne().code.isEmpty()) << "the value on entering the cell comes back";
    // The test has not added F: the franc is already among the currencies of the company.
    g->ligne().code = QStringLiteral("F");
    EXPECT_FALSE(g->CelluleLostFocus(col::Code));
    EXPECT_EQ(messages(),
        (QStringList { QStringLiteral("Attention | Ce code est réservé, choisissez une autre codification !"),
            QStringLiteral("Attention | Ce code est déjà présent dans la liste !") }));
    g->ligne().code = QStringLiteral("USD");
    EXPECT_TRUE(g->CelluleLostFocus(col::Code));
}

TEST_F(GrilleDevisesTest, LesCellulesRefuseesReprennentLeurValeur)
{
    devise(QStringLiteral("USD"), QStringLiteral("Dollar"));
    auto g = grille(le(1, 6, 2008), QStringLiteral("USD"));

    g->CelluleGotFocus(col::Nom);
    g->ligne().nom.clear();
    EXPECT_FALSE(g->CelluleLostFocus(col::Nom));
    EXPECT_EQ(g->ligne().nom, QStringLiteral("Dollar"));

    g->CelluleGotFocus(col::DateIn);
    // The cell was empty, so entering it fills in the cut-off 31/12/98 plus one day. That offered
    // date is then what a refusal brings back.
    EXPECT_EQ(g->ligne().dateIn, QStringLiteral("01/01/99")) << "the day after the franc cut-off is offered";
    // The cut-off day itself is refused, as the switch date must be strictly later.
    g->ligne().dateIn = QStringLiteral("31/12/98");
    EXPECT_FALSE(g->CelluleLostFocus(col::DateIn));
    EXPECT_EQ(g->ligne().dateIn, QStringLiteral("01/01/99"));

    g->CelluleGotFocus(col::ValEuro);
    g->ligne().valeuro = QStringLiteral("0");
    EXPECT_FALSE(g->CelluleLostFocus(col::ValEuro));

    // An error text handed in by the caller is enough to refuse the exit, and is shown under its
    // own title.
    EXPECT_FALSE(g->CelluleLostFocus(col::Val, false, QStringLiteral("!#Valeur incorrecte")));
    EXPECT_TRUE(g->CelluleLostFocus(col::Nom, true)) << "leaving by the quit button checks nothing";

    EXPECT_EQ(messages(),
        (QStringList { QStringLiteral("Attention | Vous devez saisir le nom de cette devise."),
            QStringLiteral("Devise 'In' | La date de bascule doit être supérieure au 31/12/98"),
            QStringLiteral("Devise 'OUT' | Vous devez saisir une valeur en Euro différente de zéro."),
            QStringLiteral("Erreur saisie | Valeur incorrecte") }));
}

// ---------------------------------------------------------------- lines and their writes

TEST_F(GrilleDevisesTest, UneNouvelleDeviseSEcritAvecSonCoursALaDateDeMiseAJour)
{
    auto g = grille(le(15, 6, 1998));
    g->ligne().code = QStringLiteral("USD");
    // Applies the typed code to the line, which makes it 'out' and opens its rate cell, as the
    // window does after the code is typed.
    g->StylesLigneDevise(col::Code, QStringLiteral("USD"));
    g->ligne().nom = QStringLiteral("Dollar");
    g->ligne().symbole = QStringLiteral("$");
    g->ligne().val = QStringLiteral("5.9");
    EXPECT_TRUE(g->LigneLostFocus());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(textes(QStringLiteral("SELECT Nom & '/' & Symbole & '/' & DeviseIn FROM DeviseE WHERE Code = 'USD'")),
        QStringList { QStringLiteral("Dollar/$/0") });
    // The rate is dated by the grid's update date, 15/06/1998.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Valeur FROM DeviseL WHERE Code = 'USD' AND [Date] = ")
                  + jetsql::sqlDate(le(15, 6, 1998)))),
        5.9);
    // Once written, the line no longer counts as changed.
    EXPECT_FALSE(g->ligne().modifiee());
}

TEST_F(GrilleDevisesTest, UnNomSeulChangeSEcritSansControleDuCours)
{
    devise(QStringLiteral("USD"), QStringLiteral("Dollar"));
    cours(QStringLiteral("USD"), le(1, 1, 1998), 5.8, 0);
    // A closed voucher uses the currency, yet changing only the name must bring up no box about
    // the rate or the entries.
    execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (1, 'AC', ")
        + jetsql::sqlDate(le(1, 2, 1998)) + QStringLiteral(", 'USD', 2)"));
    auto g = grille(le(15, 6, 1998), QStringLiteral("USD"));
    // Loading at 15/06/1998 reads the row of 01/01/1998 without adding one for the new date.
    EXPECT_EQ(nombre(QStringLiteral("DeviseL")), 1);
    EXPECT_EQ(g->ligne().val, QStringLiteral("5.8")) << "the rate in force is the row dated before";
    g->ligne().nom = QStringLiteral("Dollar US");
    EXPECT_TRUE(g->LigneLostFocus());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM DeviseE WHERE Code = 'USD'"))), QStringLiteral("Dollar US"));
}

TEST_F(GrilleDevisesTest, UneDeviseSansSonCoursNEstPasEcrite)
{
    // The rates' table is gone: the currency's row must not be left without its rate.
    execute(QStringLiteral("DROP TABLE DeviseL"));
    // The line is built by hand and written straight through MajOk, without the loading and the
    // line checks that the other tests go through.
    GrilleDevises g(le(15, 6, 1998));
    LigneDevise l;
    l.code = QStringLiteral("USD");
    l.nom = QStringLiteral("Dollar");
    l.in = QStringLiteral("N");
    l.val = QStringLiteral("5.9");
    g.lignes << l;
    // The failure must reach the caller, and the currency's insertion must be undone with it. The
    // level back at 0 shows that no transaction is left open for later writes.
    EXPECT_ANY_THROW(g.MajOk());
    EXPECT_EQ(nombre(QStringLiteral("DeviseE WHERE Code = 'USD'")), 0);
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0);
}

TEST_F(GrilleDevisesTest, UneDeclarationInSansDateProposeLeLendemainDuButoir)
{
    devise(QStringLiteral("DEM"), QStringLiteral("Mark"));
    cours(QStringLiteral("DEM"), le(1, 1, 1998), 3.35, 0);
    auto g = grille(le(15, 6, 1998), QStringLiteral("DEM"));
    g->ligne().in = QStringLiteral("O");
    // Leaving the line with 'O' and no date is not an error: the line stays, gets the day after
    // the cut-off and opens the date cell. No box is shown yet, as the count of one further down
    // proves.
    EXPECT_FALSE(g->LigneLostFocus());
    EXPECT_EQ(g->ligne().dateIn, QStringLiteral("01/01/99"));
    EXPECT_TRUE(g->complementDemande);
    EXPECT_TRUE(g->editable(col::DateIn));

    // The date is now there, so the second exit asks for confirmation, because the currency's data
    // are fixed once that date is reached.
    ecranFiches->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(g->LigneLostFocus());
    EXPECT_EQ(g->ligne().in, QStringLiteral("N")) << "'Non' keeps the currency 'out'";
    EXPECT_TRUE(g->ligne().dateIn.isEmpty());
    EXPECT_TRUE(g->editable(col::In));
    ASSERT_EQ(ecranFiches->boites().size(), 1);
    EXPECT_TRUE(ecranFiches->boites().at(0).texte.contains(QStringLiteral("plus modifiables aprés sa date officielle de bascule : 01/01/99.")));

    // Everything is typed again, since "Non" has put the currency back to 'out' and emptied its
    // date.
    g->ligne().in = QStringLiteral("O");
    g->ligne().dateIn = QStringLiteral("01/01/99");
    g->ligne().valeuro = QStringLiteral("1.95583");
    ecranFiches->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(g->LigneLostFocus());
    EXPECT_TRUE(vb::CBool(valeur(QStringLiteral("SELECT DeviseIn FROM DeviseE WHERE Code = 'DEM'"))));
    // The euro rate is stored at the switch date, 01/01/1999, and not at the grid's date of
    // 15/06/1998.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseL WHERE Code = 'DEM' AND [Date] = ")
                  + jetsql::sqlDate(le(1, 1, 1999)))),
        1.95583);
}

TEST_F(GrilleDevisesTest, UnCoursNulEstRefuse)
{
    devise(QStringLiteral("USD"), QStringLiteral("Dollar"));
    cours(QStringLiteral("USD"), le(1, 1, 1998), 5.8, 0);
    auto g = grille(le(15, 6, 1998), QStringLiteral("USD"));
    g->ligne().val = QStringLiteral("0");
    // In June 1998 the rate of an 'out' currency is VAL, so a valid euro value beside it does not
    // make up for a zero. The line gets 5.8 back and asks for the focus on that column.
    g->ligne().valeuro = QStringLiteral("1.1");
    EXPECT_FALSE(g->LigneLostFocus());
    EXPECT_EQ(g->ligne().val, QStringLiteral("5.8"));
    EXPECT_EQ(g->colonneDemandee, col::Val);
    EXPECT_EQ(messages(), QStringList { QStringLiteral("Devise | Vous devez saisir un cours différent de zéro.") });
}

// ---------------------------------------------------------------- rate changes and the entries

class ChangementCours : public GrilleDevisesTest
{
protected:
    void SetUp() override
    {
        GrilleDevisesTest::SetUp();
        // L11 holds the account used by the difference line when credits exceed debits.
        company::PutPref(QStringLiteral("L11"), QStringLiteral("666000"));
        company::PutPref(QStringLiteral("L12"), QStringLiteral("766000"));
        devise(QStringLiteral("USD"), QStringLiteral("Dollar"));
        // The starting rate is 1.5 in euro, dated well before the update date of 15/06/2008 used
        // by the tests.
        cours(QStringLiteral("USD"), le(1, 1, 2008), 0, 1.5);
    }
    // A voucher of 150 $ at 1.5 $ for one euro: 100 EUR on 401000 debit and 512000 credit.
    void piece(long numero, vb::DateVB date, int etat = 1)
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat, Debit, Credit) VALUES (%1, 'BQ', %2, 'USD', %3, 100, 100)")
                    .arg(numero)
                    .arg(jetsql::sqlDate(date))
                    .arg(etat));
        // The two lines differ only by account and side, 1 for debit and -1 for credit, so the
        // voucher starts balanced in both currencies.
        for (const auto& [ligne, compte, sens] :
            { std::tuple { "001", "401000", 1 }, std::tuple { "002", "512000", -1 } })
            execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe, "
                                   "devMontant) VALUES (%1, '%2', %3, 'BQ', '%4', 100, %5, 1, 150)")
                        .arg(numero)
                        .arg(QLatin1String(ligne))
                        .arg(jetsql::sqlDate(date))
                        .arg(QLatin1String(compte))
                        .arg(sens));
    }
    double montant(const QString& sql) { return vb::CDbl(valeur(sql)); }
};

TEST_F(ChangementCours, LesEcrituresDeLaDeviseSuiventLeNouveauCours)
{
    piece(1, le(20, 6, 2008));
    // Dated before 15/06/2008, the date of the new rate, so its two lines keep 100 each, 200 in
    // all.
    piece(2, le(1, 3, 2008)); // before the change: kept
    auto g = grille(le(15, 6, 2008), QStringLiteral("USD"));
    EXPECT_EQ(g->ligne().valeuro, QStringLiteral("1.5"));
    g->ligne().valeuro = QStringLiteral("1.25");
    ecranFiches->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(g->LigneLostFocus());
    ASSERT_EQ(ecranFiches->boites().size(), 1);
    EXPECT_EQ(ecranFiches->boites().at(0).titre, QStringLiteral("Mise à jour devise USD"));

    // 150 $ at 1.25 $ for one euro makes 120 EUR. The amount is worked out again from devMontant,
    // and the totals of the voucher's header follow.
    EXPECT_EQ(montant(QStringLiteral("SELECT Montant FROM Ecritures WHERE Piece = 1 AND Ligne = '001'")), 120);
    EXPECT_EQ(montant(QStringLiteral("SELECT Montant FROM Ecritures WHERE Piece = 1 AND Ligne = '002'")), 120);
    EXPECT_EQ(montant(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE Piece = 2")), 200);
    // Both sides moved alike: the voucher stays balanced without a difference line.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE LibManu = 'Ecart de conversion'")), 0);
    EXPECT_EQ(montant(QStringLiteral("SELECT Debit FROM EcrEnt WHERE Piece = 1")), 120);
    EXPECT_EQ(montant(QStringLiteral("SELECT valeuro FROM DeviseL WHERE Code = 'USD' AND [Date] = ")
                  + jetsql::sqlDate(le(15, 6, 2008))),
        1.25);
}

TEST_F(ChangementCours, UnEcartDeConversionEquilibreLaPiece)
{
    piece(1, le(20, 6, 2008));
    // The credit side holds 153 $ against 150 $ on the debit side.
    execute(QStringLiteral("UPDATE Ecritures SET devMontant = 153 WHERE Piece = 1 AND Ligne = '002'"));
    auto g = grille(le(15, 6, 2008), QStringLiteral("USD"));
    g->ligne().valeuro = QStringLiteral("1.25");
    ecranFiches->reponds(QStringLiteral("Oui"));
    ASSERT_TRUE(g->LigneLostFocus());
    EXPECT_EQ(textes(QStringLiteral("SELECT Ligne & ' ' & Compte & ' ' & Sens FROM Ecritures WHERE LibManu = 'Ecart de "
                                    "conversion'")),
        QStringList { QStringLiteral("003 666000 1") })
        << "credits above debits: a loss, on the debit side";
    // At 1.25 the credit is 153 / 1.25 = 122.4 and the debit 150 / 1.25 = 120, so the added line
    // carries 2.4 on the debit side.
    EXPECT_EQ(montant(QStringLiteral("SELECT Montant FROM Ecritures WHERE Ligne = '003'")), 2.4);
    EXPECT_EQ(montant(QStringLiteral("SELECT Debit - Credit FROM EcrEnt WHERE Piece = 1")), 0);

    // A second change replaces the difference line rather than adding one.
    g->ligne().valeuro = QStringLiteral("1.5");
    ecranFiches->reponds(QStringLiteral("Oui"));
    ASSERT_TRUE(g->LigneLostFocus());
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE LibManu = 'Ecart de conversion'")), 1);
    // Back at 1.5 the sides are 102 and 100, a difference of 2. Had the old 2.4 line been kept, it
    // would have counted in the debits and distorted this result.
    EXPECT_EQ(montant(QStringLiteral("SELECT Montant FROM Ecritures WHERE LibManu = 'Ecart de conversion'")), 2);
}

TEST_F(ChangementCours, DesEcrituresClotureesOuUnRefusGardentLAncienCours)
{
    // State 2 marks the voucher as closed, and it is dated after the new rate. The change is then
    // refused with a notice and no question, so no answer is queued.
    piece(1, le(20, 6, 2008), 2);
    auto g = grille(le(15, 6, 2008), QStringLiteral("USD"));
    g->ligne().valeuro = QStringLiteral("1.25");
    EXPECT_FALSE(g->LigneLostFocus());
    EXPECT_EQ(g->ligne().valeuro, QStringLiteral("1.5"));
    EXPECT_EQ(g->colonneDemandee, col::ValEuro);
    ASSERT_EQ(ecranFiches->boites().size(), 1);
    EXPECT_TRUE(ecranFiches->boites().at(0).texte.contains(QStringLiteral("écritures clôturées")));

    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 1"));
    // Typed again, because the refusal put 1.5 back. With the voucher open, the question is asked,
    // and "Non" must leave both the rates and the amounts untouched.
    g->ligne().valeuro = QStringLiteral("1.25");
    ecranFiches->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(g->LigneLostFocus());
    EXPECT_EQ(nombre(QStringLiteral("DeviseL WHERE Code = 'USD'")), 1) << "no rate row written on a refusal";
    EXPECT_EQ(montant(QStringLiteral("SELECT Sum(Montant) FROM Ecritures")), 200);
}

TEST_F(ChangementCours, UneDeviseDeLHistoriqueGardeSonCoursEtNeSeSupprimePas)
{
    // The voucher exists only in the history, which is enough to block both the rate change and
    // the removal.
    execute(QStringLiteral("INSERT INTO HEcrEnt (Piece, Journal, [Date], Devise, Etat, Debit, Credit) VALUES (7, 'AC', ")
        + jetsql::sqlDate(le(20, 6, 2008)) + QStringLiteral(", 'USD', 2, 100, 100)"));
    auto g = grille(le(15, 6, 2008), QStringLiteral("USD"));
    g->ligne().valeuro = QStringLiteral("1.25");
    EXPECT_FALSE(g->LigneLostFocus());
    EXPECT_EQ(g->ligne().valeuro, QStringLiteral("1.5"));
    // Answers the confirmation, which comes before the search for entries using the currency; the
    // refusal follows as a second box.
    ecranFiches->reponds(QStringLiteral("Oui"));
    EXPECT_FALSE(g->DeviseSupprimable());
    EXPECT_EQ(messages(),
        (QStringList { QStringLiteral("Mise à jour devise USD | Cette devise est utilisée par l'historique des écritures@sur le "
                                      "journal 'AC'@Vous ne pouvez plus actualiser son cours."),
            QStringLiteral("Suppression | Confirmez-vous la suppression de la devise USD ?"),
            QStringLiteral("Suppression devise USD | Cette devise est utilisée par l'historique des écritures@sur le "
                           "journal 'AC'@Vous ne pouvez pas la supprimer.") }));
    EXPECT_EQ(nombre(QStringLiteral("DeviseL WHERE Code = 'USD'")), 1);
}

// ---------------------------------------------------------------- removal

TEST_F(ChangementCours, UneDeviseSupprimeeEmporteSesCours)
{
    auto g = grille(le(15, 6, 2008), QStringLiteral("F"));
    // The franc is refused at once, with no confirmation to answer.
    EXPECT_FALSE(g->DeviseSupprimable());

    g = grille(le(15, 6, 2008), QStringLiteral("USD"));
    // Added after the grid was loaded, and still found: the use of the currency is looked up at
    // the time of the removal.
    piece(1, le(20, 6, 2008));
    ecranFiches->reponds(QStringLiteral("Oui"));
    EXPECT_FALSE(g->DeviseSupprimable());
    // Only the headers are deleted and the voucher's lines stay: the currency is carried by the
    // header, so that is what the check goes by.
    execute(QStringLiteral("DELETE * FROM EcrEnt"));
    ecranFiches->reponds(QStringLiteral("Oui"));
    EXPECT_TRUE(g->DeviseSupprimable());
    EXPECT_EQ(messages(),
        (QStringList { QStringLiteral("Suppression | Cette devise n'est pas supprimable."),
            QStringLiteral("Suppression | Confirmez-vous la suppression de la devise USD ?"),
            QStringLiteral("Suppression devise USD | Cette devise est utilisée sur le journal 'BQ'@Vous ne pouvez pas la supprimer."),
            QStringLiteral("Suppression | Confirmez-vous la suppression de la devise USD ?") }));

    // The rows are removed by this separate call, which needs only the code and no grid; the
    // currency and its rates go together.
    EXPECT_TRUE(GrilleDevises::SupprimeLignesDevise(QStringLiteral("USD")));
    EXPECT_EQ(nombre(QStringLiteral("DeviseE WHERE Code = 'USD'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("DeviseL WHERE Code = 'USD'")), 0);
}

} // namespace
