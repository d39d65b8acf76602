// The voucher's day or date field: how it is set up by month or by date, what a typed day or date
// gives, the open-period refusal, a stored voucher moved to another date (its lines re-dated and,
// in a foreign currency, converted again), the treasury journal whose lines keep their own dates,
// the financial module's refusal and the order of the sales journal's references.

#include "company/preferences.h"
#include "core/devises.h"
#include "platform/vb/format.h"
#include "entry/colonnes.h"
#include "entry/datesaisie.h"
#include "tests/entry/societe_ecritures.h"
#include "tests/entry/cellules_table.h"
#include "tests/support/noms.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace entry;

namespace {

// The grid as a list of lines; the cells a line hands out write through to it.
class GrilleDate : public HoteDateJour
{
public:
    // A view keeps only a reference to one element of the list, so that writes reach the grid
    // itself. It must not be used after lines have been added to or removed from that list, since
    // its element may then have moved.
    class Vue : public CellulesLigne
    {
    public:
        explicit Vue(CellulesTable& t)
            : m_t(t)
        {
        }
        vb::Variant cellule(const QString& id) const override { return m_t.cellule(id); }
        void fixe(const QString& id, const vb::Variant& v) override { m_t.fixe(id, v); }

    private:
        CellulesTable& m_t;
    };

    QList<CellulesTable> lignes;
    bool refusFinancier = false;
    bool refusAnteriorite = false;
    // Calls are kept as text in the order received, so a test can check both what was called and
    // what came first.
    QStringList appels;

    int nombreLignes() const override { return static_cast<int>(lignes.size()); }
    // Line numbers start at 1 and list positions at 0, so ligne(1) gives lignes[0]. Nothing checks
    // the range here: the caller must stay between 1 and nombreLignes().
    std::unique_ptr<CellulesLigne> ligne(int numero) override { return std::make_unique<Vue>(lignes[numero - 1]); }
    bool ControleFinancier(int ligne, const QString& quoi, const QString&, double, double) override
    {
        // The call is noted before the answer is given, so a refused check leaves its trace too.
        appels << QStringLiteral("ControleFinancier %1 %2").arg(ligne).arg(quoi);
        return !refusFinancier;
    }
    // Answers from a flag without looking at any reference. The real check on references is called
    // directly by the tests at the end.
    bool ControleAnteriorite(const vb::Variant&) override { return !refusAnteriorite; }
    void ChampDateRemis(const ChampJour& champ, const QString& valeur) override
    {
        appels << QStringLiteral("ChampDateRemis %1 %2").arg(champ.libelle, valeur);
    }
    void DateDeplacee(const vb::Variant& ancienne) override
    {
        appels << QStringLiteral("DateDeplacee ") + vb::Format(ancienne, QStringLiteral("dd/mm/yy"));
    }
};

// Takes day, month, year, the reverse of DateSerial, so that calls read like the dates on screen:
// jour(10, 3) is 10 March 2008.
vb::Variant jour(int j, int m, int a = 2008) { return vb::Variant(vb::DateSerial(a, m, j)); }

// Gives each test a company with a dollar quoted on two dates, an entry state set to a sales
// journal, and an in-memory grid. Tests change the state, then call valide or DateJourValide and
// look at the database, the grid and the running totals.
class DateSaisie : public SocieteEcritures
{
protected:
    void SetUp() override
    {
        SocieteEcritures::SetUp();
        plan();
        core::dossier().MultiDevise = true;
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('USD', 'Dollar', 0)"));
        // Two different rates, 2 on 10 March and 4 on 20 March, make a move between those days
        // change the converted amounts. With a single rate, a forgotten conversion would go
        // unnoticed.
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', #03/10/2008#, 2, 2)"));
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', #03/20/2008#, 4, 4)"));
        EtatSaisie& e = saisie.etat();
        // The reset comes before the journal is set, so that the tests begin from a clean state
        // with only these two values chosen.
        e.reinitialise();
        e.journal = QStringLiteral("VE");
        e.typeJournal = QStringLiteral("V");
    }
    // The window's state on a stored voucher of `date`, its lines in the grid as the window shows them.
    long ouvre(const EntetePiece& piece, const QString& mois)
    {
        EtatSaisie& e = saisie.etat();
        EXPECT_TRUE(saisie.LitEntete(piece.Piece));
        // The header must be loaded first, because BornesDates can change its date: a month other
        // than the voucher's puts the day back to 1. Callers therefore pass the month of the
        // voucher itself.
        saisie.BornesDates(mois);
        dao::Recordset& rs = lignes();
        // DAO needs a current index before Seek. Only the voucher number is given as key, so the
        // search lands on the voucher's first line.
        rs.setIndex(QStringLiteral("PieceLigne"));
        rs.Seek(QStringLiteral(">="), static_cast<int>(piece.Piece));
        ContexteLignes ctx;
        ctx.devise = e.devisePiece();
        ctx.deviseDossier = ctx.devise.isEmpty() || ctx.devise == QLatin1String("E");
        // NoMatch and Eof are tested before the field is read, because there may be no current
        // record. The comparison of numbers ends the loop when the index runs on into the next
        // voucher.
        while (!rs.NoMatch() && !rs.Eof() && vb::CLng(rs(QStringLiteral("Piece")).Value()) == piece.Piece) {
            LigneEcriture l;
            LitLigneEcriture(rs, l);
            // The line is added empty and then filled in place. The same call receives totaux, so
            // the running totals already match the grid when the test starts.
            grille.lignes.append(CellulesTable());
            LigneVersCellules(l, grille.lignes.last(), totaux, ctx, QString());
            rs.MoveNext();
        }
        return piece.Piece;
    }
    // A dollar invoice of 300 USD dated 10/03/08 (150 euros at 2 dollars for a euro).
    EntetePiece factureDollars()
    {
        EntetePiece e = entete(QStringLiteral("VE"), jour(10, 3));
        e.Devise = QStringLiteral("USD");
        QList<LigneEcriture> l { ligne(QStringLiteral("411000"), 150, QStringLiteral("FD1")),
            ligne(QStringLiteral("706000"), -150, QStringLiteral("FD1")) };
        // Both lines get 300 without a sign, since the side is held apart from the amount.
        for (LigneEcriture& x : l)
            x.devMontant = vb::Currency::fromDouble(300);
        EXPECT_TRUE(EcritPiece(e, l));
        return e;
    }
    // The typed text is passed by value, so any correction made to it is lost here. A test that
    // needs the corrected text calls DateJourValide with its own variable.
    bool valide(QString valeur) { return DateJourValide(saisie, valeur, grille, totaux); }

    SaisieEcritures saisie;
    GrilleDate grille;
    TotauxLignes totaux;
};

// ---------------------------------------------------------------------------------------------
// The field

struct CasChamp
{
    const char* nom;
    const char* mois;
    bool remise;
    ChampJour attendu;
};
void PrintTo(const CasChamp& c, std::ostream* os) { *os << c.nom; }

class ChampDate : public ::testing::TestWithParam<CasChamp>
{
};

// The description depends on two things only, the month and whether the field is being put back,
// so no database or entry window is needed.
TEST_P(ChampDate, SuitLeMois)
{
    EXPECT_EQ(DescriptionChampDate(QString::fromUtf8(GetParam().mois), GetParam().remise), GetParam().attendu);
}

// With a month the field takes a day, and the upper limit follows the calendar: 29 for February
// 2008, a leap year, 31 for March, 30 for April. Without a month it takes a full date. Putting the
// field back makes it 5 narrower, 35 to 30 and 70 to 65.
INSTANTIATE_TEST_SUITE_P(Champs, ChampDate,
    ::testing::Values(CasChamp { "FevrierBissextile", "02/08", false, { "Jour:", 1, 35, "2.0;>1;<29;R" } },
        CasChamp { "Mars", "03/08", false, { "Jour:", 1, 35, "2.0;>1;<31;R" } },
        CasChamp { "JourRemis", "04/08", true, { "Jour:", 1, 30, "2.0;>1;<30;R" } },
        CasChamp { "SansMois", "", false, { "Date:", 2, 70, "JMA;R" } },
        CasChamp { "DateRemise", "", true, { "Date:", 2, 65, "JMA;R" } }),
    [](const auto& i) { return std::string(i.param.nom); });

struct CasTape
{
    const char* nom;
    const char* mois;
    const char* tape;
    const char* valeur; // the field afterwards
    // True when the text had to be replaced, so that the window knows it must show the field
    // again.
    bool remise;
    int j, m, a;
};
void PrintTo(const CasTape& c, std::ostream* os) { *os << c.nom; }

class DateTapeeTest : public ::testing::TestWithParam<CasTape>
{
protected:
    // Two cases fall back on today's date, so the clock is held at 20 March 2008. TearDown lets it
    // go even after a failure, so that later tests do not inherit it.
    void SetUp() override { vb::Horloge::fixe(vb::DateSerial(2008, 3, 20)); }
    void TearDown() override { vb::Horloge::libere(); }
};

TEST_P(DateTapeeTest, DonneLaDate)
{
    const CasTape& c = GetParam();
    EtatSaisie e;
    // The remembered month decides how the text is read: as a day of that month when it is set, as
    // a full date when it is empty.
    e.moisMemorise = QString::fromUtf8(c.mois);
    QString valeur = QString::fromUtf8(c.tape);
    // Starts at false, so a true found afterwards was set by the call.
    bool remise = false;
    const vb::Variant d = DateTapee(e, valeur, remise);
    EXPECT_EQ(valeur, QString::fromUtf8(c.valeur));
    EXPECT_EQ(remise, c.remise);
    EXPECT_EQ(vb::Format(d, QStringLiteral("dd/mm/yyyy")), vb::Format(jour(c.j, c.m, c.a), QStringLiteral("dd/mm/yyyy")));
}

// In February 2008 "5" gives 5 February and stays as typed, while "123" is cut to "12" and
// reported as changed. Without a month "15" is not taken for a day: like an empty field, it is
// replaced by today, 20/03/08.
INSTANTIATE_TEST_SUITE_P(Saisies, DateTapeeTest,
    ::testing::Values(CasTape { "JourDuMois", "02/08", "5", "5", false, 5, 2, 2008 },
        CasTape { "JourTropLongCoupe", "02/08", "123", "12", true, 12, 2, 2008 },
        CasTape { "DateComplete", "", "15/01/08", "15/01/08", false, 15, 1, 2008 },
        CasTape { "DeuxChiffresSansMoisDonnentAujourdhui", "", "15", "20/03/08", true, 20, 3, 2008 },
        CasTape { "VideSansMoisDonneAujourdhui", "", "", "20/03/08", true, 20, 3, 2008 }),
    [](const auto& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------------------------
// A change of date

// The month moves from 01/08 to 02/08 while the voucher is dated 15/01/08: the day starts on 1.
TEST_F(DateSaisie, UnNouveauMoisRemetLeJourAUn)
{
    EtatSaisie& e = saisie.etat();
    e.entete.Date = jour(15, 1);
    // The date already lies in this month, so the day stays at 15; only the next call, with
    // another month, moves the date.
    saisie.BornesDates(QStringLiteral("01/08"));
    EXPECT_EQ(saisie.TexteDate(), QStringLiteral("15"));
    saisie.BornesDates(QStringLiteral("02/08"));
    EXPECT_EQ(saisie.TexteDate(), QStringLiteral("1"));
    EXPECT_EQ(vb::Format(e.entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("01/02/08"));
}

TEST_F(DateSaisie, UneDateHorsDeLaPeriodeOuverteEstRefusee)
{
    EtatSaisie& e = saisie.etat();
    // Sets the lower limit quoted in the message. The upper one, 31/12/08, is the end of the
    // company's following year.
    e.premiereDate = jour(1, 2);
    e.entete.Date = jour(10, 3);
    // An empty month switches the field to full dates, which the values typed below need.
    saisie.BornesDates(QString());
    // Each value lies one day outside a limit: 31 January just before 1 February, 1 January 2009
    // just after 31 December.
    for (const char* tape : { "31/01/08", "01/01/09" }) {
        // Clears the boxes of the previous pass, so that the count of one holds for each typed
        // date.
        ecran->vide();
        EXPECT_FALSE(valide(QString::fromUtf8(tape))) << tape;
        ASSERT_EQ(ecran->boites().size(), 1) << tape;
        EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Date"));
        EXPECT_EQ(ecran->boites().at(0).texte,
            QStringLiteral("Vous devez saisir une date comprise\nentre le 01/02/08 et le 31/12/08."));
    }
    EXPECT_EQ(vb::Format(e.entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("10/03/08"));
    // A date of year N+1 is within the open years.
    EXPECT_TRUE(valide(QStringLiteral("15/06/08")));
}

// A stored dollar voucher moved from 10/03/08 to 20/03/08: every line re-dated, stored and in the
// grid, its amounts converted at the rate of 20/03/08, the header, the journal and the running
// totals following.
TEST_F(DateSaisie, UnePieceEnDollarsDeplaceeEstConvertieALaNouvelleDate)
{
    const EntetePiece piece = factureDollars();
    ouvre(piece, QStringLiteral("03/08"));
    // The expected amount comes from the conversion function itself. The two assertions that
    // follow make sure it is neither the old 150 nor 0; otherwise the checks below could pass
    // without any conversion.
    const double euros
        = vb::CDbl(vb::Variant(core::ConvertitMontant(300, jour(20, 3), QStringLiteral("USD"), QStringLiteral("E"))));
    ASSERT_NE(euros, 150);
    ASSERT_NE(euros, 0);
    ASSERT_EQ(totaux.debit, 150);
    EXPECT_TRUE(valide(QStringLiteral("20")));
    EXPECT_TRUE(ecran->boites().isEmpty());
    const QString p = QString::number(piece.Piece);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + p + QStringLiteral(" AND [Date] = #03/20/2008#")), 2);
    // Montant is unsigned, so the debit and the credit line add up to twice the amount instead of
    // cancelling.
    EXPECT_EQ(somme(QStringLiteral("SELECT Sum(Montant) FROM Ecritures WHERE Piece = ") + p), 2 * euros);
    EXPECT_EQ(entete(piece.Piece, QStringLiteral("Debit")), euros);
    EXPECT_EQ(entete(piece.Piece, QStringLiteral("Credit")), euros);
    // The voucher is dated 2008, the company's year N+1, hence the N1 column.
    EXPECT_EQ(totalJournal(QStringLiteral("TotDebN1")), euros);
    EXPECT_EQ(vb::Format(saisie.etat().entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("20/03/08"));
    EXPECT_EQ(core::ValNum(saisie.etat().entete.Debit), euros);
    for (const CellulesTable& l : grille.lignes) {
        EXPECT_EQ(l.texte(colonne::Date), QStringLiteral("20/03/08"));
        // A line fills only one of the two columns, so their sum is its amount whichever side it
        // is on.
        EXPECT_EQ(l.nombre(colonne::Debit) + l.nombre(colonne::Credit), euros);
    }
    EXPECT_EQ(totaux.debit, euros);
    EXPECT_EQ(totaux.credit, euros);
    // The grid's host is told the date the voucher had before the move, not the new one.
    EXPECT_TRUE(grille.appels.contains(QStringLiteral("DateDeplacee 10/03/08")));
}

TEST_F(DateSaisie, LeModuleFinancierPeutRefuserLaDate)
{
    const EntetePiece piece = facture(jour(10, 3));
    ouvre(piece, QStringLiteral("03/08"));
    // Set after the voucher is loaded, so only the change of date meets the refusal.
    grille.refusFinancier = true;
    EXPECT_FALSE(valide(QStringLiteral("20")));
    EXPECT_EQ(grille.appels.first(), QStringLiteral("ControleFinancier 1 la date"));
    // The refusal comes before anything is written: all three stored lines, the header in memory
    // and the grid keep 10 March.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] = #03/10/2008#")), 3);
    EXPECT_EQ(vb::Format(saisie.etat().entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("10/03/08"));
    EXPECT_EQ(grille.lignes.first().texte(colonne::Date), QStringLiteral("10/03/08"));
}

TEST_F(DateSaisie, UneDeviseSansCoursALaDateEstRefusee)
{
    // The currency exists but gets no DeviseL row, so no rate can be found for any date.
    execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('CHF', 'Franc suisse', 0)"));
    EtatSaisie& e = saisie.etat();
    e.entete.Date = jour(10, 3);
    e.entete.Devise = QStringLiteral("CHF");
    saisie.BornesDates(QStringLiteral("03/08"));
    // The answer is prepared before the call that raises the question.
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(valide(QStringLiteral("20")));
    EXPECT_EQ(vb::Format(e.entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("10/03/08"));
}

// A treasury journal whose lines carry their own dates (E35): a later day leaves the header, an
// earlier one moves the header's date back; the stored lines keep their dates.
TEST_F(DateSaisie, EnReleveBancaireSeuleUneDateAnterieureDeplaceLEntete)
{
    journal(QStringLiteral("BQ"), QStringLiteral("T"));
    compte(QStringLiteral("512000"));
    EntetePiece piece = entete(QStringLiteral("BQ"), jour(10, 3));
    QList<LigneEcriture> l { ligne(QStringLiteral("512000"), 50), ligne(QStringLiteral("411000"), -50) };
    ASSERT_TRUE(EcritPiece(piece, l));
    EtatSaisie& e = saisie.etat();
    // Replaces the sales journal chosen by SetUp; the behaviour tested here needs both the
    // treasury type and option E35.
    e.journal = QStringLiteral("BQ");
    e.typeJournal = QStringLiteral("T");
    e.options.fixe(option::E35, true);
    ouvre(piece, QStringLiteral("03/08"));
    // Day 25 is later than the header's 10 March: it is accepted, yet the header does not move.
    EXPECT_TRUE(valide(QStringLiteral("25")));
    EXPECT_EQ(vb::Format(e.entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("10/03/08"));
    EXPECT_TRUE(valide(QStringLiteral("5")));
    EXPECT_EQ(vb::Format(e.entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("05/03/08"));
    // The date is read back as a number and compared with the serial of 5 March, which shows that
    // the earlier date was also stored. The brackets are needed because Date is a reserved word in
    // Jet SQL.
    EXPECT_EQ(entete(piece.Piece, QStringLiteral("[Date]")), vb::CDbl(jour(5, 3)));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE [Date] = #03/10/2008#")), 2);
}

TEST_F(DateSaisie, UnJourTropLongRemetLeChamp)
{
    EtatSaisie& e = saisie.etat();
    e.entete.Date = jour(10, 3);
    saisie.BornesDates(QStringLiteral("03/08"));
    // "150" has one digit too many for a day and is cut to "15", which March allows. The
    // correction is not a refusal: the call returns true, the field is shown again and the header
    // takes 15 March.
    QString valeur = QStringLiteral("150");
    EXPECT_TRUE(DateJourValide(saisie, valeur, grille, totaux));
    EXPECT_EQ(valeur, QStringLiteral("15"));
    EXPECT_EQ(grille.appels.first(), QStringLiteral("ChampDateRemis Jour: 15"));
    EXPECT_EQ(vb::Format(e.entete.Date, QStringLiteral("dd/mm/yy")), QStringLiteral("15/03/08"));
}

// ---------------------------------------------------------------------------------------------
// The order of references

class Anteriorite : public DateSaisie
{
protected:
    void SetUp() override
    {
        DateSaisie::SetUp();
        EtatSaisie& e = saisie.etat();
        e.options.fixe(option::E31, true);
        // Reference 104 of 12 March is the sales invoice that the tests compare with.
        facture(jour(12, 3), nullptr, QStringLiteral("104"));
        journal(QStringLiteral("AC"), QStringLiteral("A"));
        // Reference 1045 sits in a purchase journal with a later date. It is closer to 1046 than
        // 104 is, so it would be picked if journals were not told apart.
        EntetePiece achat = entete(QStringLiteral("AC"), jour(25, 3));
        QList<LigneEcriture> l { ligne(QStringLiteral("401000"), -10, QStringLiteral("1045")),
            ligne(QStringLiteral("706000"), 10, QStringLiteral("1045")) };
        EXPECT_TRUE(EcritPiece(achat, l));
    }
};

// Invoice 105 dated 10/03 while 104 is dated 12/03: the question, "Non" by default refuses.
TEST_F(Anteriorite, UneReferenceDateeAvantLaPrecedenteDemandeConfirmation)
{
    const EtatSaisie& e = saisie.etat();
    ecran->reponds(QStringLiteral("&Non"));
    EXPECT_FALSE(ControleAnteriorite(e, QStringLiteral("105"), QString(), jour(10, 3)));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Contrôle de cohérence"));
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("L'écriture de référence 104 est datée du 12/03/08.\nalors que l'écriture en cours de "
                       "référence 105 est datée du 10/03/08.\nLe principe d'antériorité des références dans le "
                       "temps n'est pas respecté.\nLa référence 105 devrait être postérieure à la référence 104."
                       "\nConfirmez-vous votre saisie ?"));
    // The same call with the other answer goes through, so the order of references is a warning
    // the user may override.
    ecran->reponds(QStringLiteral("&Oui"));
    EXPECT_TRUE(ControleAnteriorite(e, QStringLiteral("105"), QString(), jour(10, 3)));
}

struct CasAnteriorite
{
    const char* nom;
    const char* reference;
    // The reference on the line above; empty when there is none.
    const char* dessus;
    int jourDate;
    bool e31;
    const char* typeJournal;
};
void PrintTo(const CasAnteriorite& c, std::ostream* os) { *os << c.nom; }

class AnterioriteSansQuestion : public Anteriorite, public ::testing::WithParamInterface<CasAnteriorite>
{
};

// The purchase journal's reference 1045 dated 25/03 is passed over: only VE counts.
TEST_P(AnterioriteSansQuestion, NeDemandeRien)
{
    const CasAnteriorite& c = GetParam();
    EtatSaisie& e = saisie.etat();
    // Overrides the option that SetUp turned on, so that one case can run without it.
    e.options.fixe(option::E31, c.e31);
    e.typeJournal = QString::fromUtf8(c.typeJournal);
    EXPECT_TRUE(ControleAnteriorite(
        e, QString::fromUtf8(c.reference), QString::fromUtf8(c.dessus), jour(c.jourDate, 3)));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

// Each case removes one reason to ask. 105 on the 13th follows 104 on the 12th. 1046 on the 20th
// precedes only the purchase of the 25th. 105 under 105 repeats the line above. Then the option is
// off, or the journal is not a sales one. Finally 100 has no lower reference before it, since the
// first is 104.
INSTANTIATE_TEST_SUITE_P(Cas, AnterioriteSansQuestion,
    ::testing::Values(CasAnteriorite { "DatePosterieureALaPrecedente", "105", "", 13, true, "V" },
        CasAnteriorite { "AutreJournalIgnore", "1046", "", 20, true, "V" },
        CasAnteriorite { "MemeReferenceQueLaLigneDuDessus", "105", "105", 10, true, "V" },
        CasAnteriorite { "SansOptionE31", "105", "", 10, false, "V" },
        CasAnteriorite { "JournalQuiNestPasDeVentes", "105", "", 10, true, "A" },
        CasAnteriorite { "PremiereReference", "100", "", 1, true, "V" }),
    [](const auto& i) { return std::string(i.param.nom); });

} // namespace
