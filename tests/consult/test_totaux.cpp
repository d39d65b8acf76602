// The consultation's totals: the period totals over the lines shown, their progress, and the
// stored totals of the account or journal for the fiscal years the period covers.

#include "tests/consult/societe_consult.h"

namespace {

// Records the calls made while totals are computed and can ask for a stop. avance counts first,
// then answers: with arretA at 30, calls 1 to 29 return true and the 30th false; with arretA at 0
// the second test holds and it never stops.
class Suivi : public consult::SuiviTotaux
{
public:
    void debut(long total) override { debuts << total; }
    bool avance() override { return ++avances < arretA || arretA == 0; }
    void partiel(const consult::TotauxPeriode& t) override { partiels << t.lignes; }
    void fin() override { ++fins; }
    QList<long> debuts, partiels;
    int avances = 0, arretA = 0, fins = 0;
};

} // namespace

class TotauxConsultation : public SocieteConsult
{
protected:
    // `n` lines of 1 on 512000 in one voucher of 2007 (debit when odd).
    void lignes512(int n)
    {
        // The voucher number is fixed, so the helper is meant to be called once per test.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (500, 'BQ', #03/01/2007#, 'E', 1)"));
        // Line numbers are padded to three digits, '001' to '201', which is the form the DELETE
        // further down relies on. An odd n gives one more debit than credit: 201 lines make 101
        // against 100.
        for (int i = 1; i <= n; ++i)
            execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, Signe, "
                                   "CarLett, CarRap, DevMontant) VALUES (500, '%1', #03/01/2007#, 'BQ', 'B', '512000', 1, %2, 1, '', '', 1)")
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(i % 2 ? 1 : -1));
    }
    // Builds the query from the account alone, without dates, so archived lines are included. The
    // totals are a value of their own and remain usable once the recordset is closed; suivi may be
    // null.
    consult::TotauxPeriode totaux(const QString& compte, Suivi* suivi)
    {
        consult::Criteres c;
        c.compte = compte;
        dao::Recordset rs = ouvre(consult::ConstruitRequete(c, exercices(), {}, {}));
        const consult::TotauxPeriode t = consult::CalculeTotaux(rs, suivi);
        rs.Close();
        return t;
    }
};

TEST_F(TotauxConsultation, TotauxDesLignesAvecArchives)
{
    plan();
    archive(1, 6, 50);
    facture(vb::Variant(vb::DateSerial(2007, 2, 10)));
    // Must run before the second invoice, which has to stay a debit. It touches the open years
    // only, so the debit is 50 archived + 120 of 2008 = 170, against a credit of 120 from 2007.
    execute(QStringLiteral("UPDATE Ecritures SET Sens = -1 WHERE Compte = '411000'"));
    facture(vb::Variant(vb::DateSerial(2008, 2, 10)), nullptr, QStringLiteral("FA2"));
    const consult::TotauxPeriode t = totaux(QStringLiteral("411000"), nullptr);
    EXPECT_EQ(t.lignes, 3);
    EXPECT_EQ(t.debit.toDouble(), 170);
    EXPECT_EQ(t.credit.toDouble(), 120);
    EXPECT_EQ(t.solde().toDouble(), 50);
}

// Progress is reported above 200 lines: 201 lines announce their count once, give 20 partial
// totals and end once.
TEST_F(TotauxConsultation, ProgressionAuDelaDeDeuxCentsLignes)
{
    journal(QStringLiteral("BQ"), QStringLiteral("T"));
    lignes512(201);
    Suivi au201;
    const consult::TotauxPeriode t = totaux(QStringLiteral("512000"), &au201);
    EXPECT_EQ(au201.debuts, (QList<long> { 201 }));
    EXPECT_EQ(au201.fins, 1);
    EXPECT_EQ(au201.partiels.size(), 20);
    EXPECT_EQ(t.debit.toDouble(), 101);
    EXPECT_EQ(t.credit.toDouble(), 100);

    // Removing the last line leaves exactly 200, the largest count that is still computed without
    // announcing anything.
    execute(QStringLiteral("DELETE FROM Ecritures WHERE Ligne = '201'"));
    Suivi au200;
    totaux(QStringLiteral("512000"), &au200);
    EXPECT_TRUE(au200.debuts.isEmpty());
    EXPECT_EQ(au200.fins, 0);
}

// The 250 lines put the computation above the threshold for progress. After a stop both totals are
// 0 rather than the sums reached so far, and interrompu tells this from an account whose totals
// really are 0.
TEST_F(TotauxConsultation, InterruptionRemetAZero)
{
    journal(QStringLiteral("BQ"), QStringLiteral("T"));
    lignes512(250);
    Suivi suivi;
    suivi.arretA = 30;
    const consult::TotauxPeriode t = totaux(QStringLiteral("512000"), &suivi);
    EXPECT_TRUE(t.interrompu);
    EXPECT_EQ(t.debit.toDouble(), 0);
    EXPECT_EQ(t.credit.toDouble(), 0);
}

TEST_F(TotauxConsultation, TotauxStockesSelonLaPeriode)
{
    // Each stored amount has its own power of ten, so a result shows which years were added: 110
    // is 10 for N plus 100 for N+1.
    compte(QStringLiteral("401000"), QStringLiteral("DebitP1, CreditP1, DebitN, CreditN, DebitN1, CreditN1"),
        QStringLiteral("1, 2, 10, 20, 100, 200"));
    journal(QStringLiteral("AC"), QStringLiteral("A"));
    execute(QStringLiteral("UPDATE Journaux SET TotDebN = 5, TotCredN = 6, TotDebN1 = 50, TotCredN1 = 60 WHERE Code = 'AC'"));
    struct Cas
    {
        QString compte, journal, du, au;
        double debit, credit;
        QString libelle;
    };
    // Stored totals are per fiscal year, so February to June 2008 still gives the whole of N+1.
    // For 2006 to 2007 the account answers with N-1 alone, while the journal, filled here for N
    // and N+1, answers with N. An empty end date is accepted, and unknown codes give zeros and an
    // empty label.
    const QList<Cas> cas {
        { "401000", "", "01/01/2007", "31/12/2007", 10, 20, "compte sur exercice N" },
        { "401000", "", "01/01/2007", "30/06/2008", 110, 220, "compte sur exercices N et N+1" },
        { "401000", "", "01/02/2008", "30/06/2008", 100, 200, "compte sur exercice N+1" },
        { "401000", "", "01/01/2006", "31/12/2007", 1, 2, "sur exercice N-1" },
        { "", "AC", "01/01/2006", "31/12/2007", 5, 6, "journal sur exercice N" },
        { "", "AC", "01/01/2006", "31/12/2008", 55, 66, "journal sur exercices N et N+1" },
        { "", "AC", "01/01/2008", "", 50, 60, "journal sur exercice N+1" },
        { "", "", "01/01/2007", "31/12/2007", 0, 0, "" },
        { "999", "ZZ", "01/01/2007", "31/12/2007", 0, 0, "" },
    };
    for (const Cas& k : cas) {
        const consult::TotauxExercice t = consult::TotauxStockes(db(), k.compte, k.journal, k.du, k.au, consult::DatesOuvertes());
        EXPECT_EQ(t.libelle, k.libelle) << k.compte.toStdString() << k.journal.toStdString() << k.du.toStdString();
        EXPECT_EQ(t.debit.toDouble(), k.debit) << k.libelle.toStdString();
        EXPECT_EQ(t.credit.toDouble(), k.credit) << k.libelle.toStdString();
        EXPECT_EQ(t.solde().toDouble(), k.debit - k.credit);
    }
}

TEST(TotauxLibelle, PeriodeDuLibelle)
{
    // What follows "sur" is kept, with or without words before it; an empty label falls back to
    // "exercice N".
    EXPECT_EQ(consult::PeriodeDuLibelle(QStringLiteral("Débit/Crédit/Solde compte sur exercices N et N+1")),
        QStringLiteral("exercices N et N+1"));
    EXPECT_EQ(consult::PeriodeDuLibelle(QStringLiteral("sur exercice N-1")), QStringLiteral("exercice N-1"));
    EXPECT_EQ(consult::PeriodeDuLibelle(QStringLiteral("journal sur exercice N+1")), QStringLiteral("exercice N+1"));
    EXPECT_EQ(consult::PeriodeDuLibelle(QString()), QStringLiteral("exercice N"));
}

// ---------------------------------------------------------------- dynamic edition

TEST_F(TotauxConsultation, EditionDynamiqueRefuseeAvantLExerciceN)
{
    const consult::DatesExercices d = consult::DatesOuvertes();
    // The day before the year N opens is refused, the opening day itself is accepted, and so is an
    // empty date. The period quoted in the message is built from the two dates passed in.
    EXPECT_EQ(consult::RefusEditionDynamique(QStringLiteral("31/12/06"), d.debutN, core::dossier().DateFinN1),
        QStringLiteral("!#L'édition dynamique n'est pas réalisable sur @une période antérieure à l'exercice courant.@"
                       "Veuillez sélectionner une période comprise sur @la période de saisie (01/01/07 - 31/12/08)"));
    EXPECT_TRUE(consult::RefusEditionDynamique(QStringLiteral("01/01/07"), d.debutN, core::dossier().DateFinN1).isEmpty());
    EXPECT_TRUE(consult::RefusEditionDynamique(QString(), d.debutN, core::dossier().DateFinN1).isEmpty());
}

TEST_F(TotauxConsultation, EditionDynamiqueRemplitLaTableDuPoste)
{
    plan();
    facture(vb::Variant(vb::DateSerial(2007, 2, 10)));
    facture(vb::Variant(vb::DateSerial(2008, 2, 10)), nullptr, QStringLiteral("FA2"));
    consult::Criteres c;
    c.dateDebut = QStringLiteral("01/01/2007");
    c.compte = QStringLiteral("411000");
    // The start date keeps the query on the open years. The ASSERT stops the test if archives were
    // drawn in, as the counts below rest on the two invoices alone.
    const consult::Requete r = consult::ConstruitRequete(c, exercices(), {}, {}, std::nullopt, true);
    ASSERT_FALSE(r.archive);
    EXPECT_EQ(consult::RemplitTableConsultation(db(), r.texte), 2);
    // Filled again: the previous table is replaced, not added to.
    EXPECT_EQ(consult::RemplitTableConsultation(db(), r.texte), 2);
    const QString table = consult::TableTemporaire();
    // Two customer lines of 120; a table filled twice without being replaced would give 480.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Solde) FROM ") + table), 240.0);
    // Captions are stored as NomClair properties on the table and on its fields, so they have to
    // be set again each time the table is rebuilt.
    dao::TableDef td = db().tableDefs()(table);
    EXPECT_EQ(vb::CStr(core::LitPropriete(td.properties(), QStringLiteral("NomClair"))), QStringLiteral("Consultation Comptable"));
    EXPECT_EQ(vb::CStr(core::LitPropriete(td.fields()(QStringLiteral("Debit")).properties(), QStringLiteral("NomClair"))),
        QStringLiteral("Débit"));
    EXPECT_TRUE(td.indexes()(QStringLiteral("Codes")).Unique());
}
