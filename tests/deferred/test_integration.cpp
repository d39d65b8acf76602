// The integration of the deferred entries into vouchers and their deletion: the sides of each
// line, the groups, the suspense and treasury counterparts, the journal criterion, the stops
// before any voucher, and a failure in the middle of a voucher that leaves neither the voucher
// nor a missing row.

#include "company/transaction.h"
#include "deferred/integration.h"
#include "deferred/requete.h"
#include "platform/vb/erreur.h"
#include "session/analytique.h"
#include "tests/deferred/societe_differee.h"

#include <gtest/gtest.h>
#include <functional>
#include <utility>

namespace {

// Turns deferred rows into balanced vouchers and checks both sides of the move: what reaches the
// vouchers and what leaves EcrSimple. Most tests start from troisDocuments, script the answer to
// the confirmation box, run the integration, then count rows and sum signed lines. Substitute
// transaction engines, progress followers and analytic services are installed or passed in to
// provoke a failure, a stop, a concurrent deletion or a cost split in the middle of a run.
// Whatever the interruption, a document is expected to be either wholly a voucher or still wholly
// deferred.
class Integration : public SocieteDifferee
{
protected:
    // The signed total of the lines of the vouchers (0 when they all balance).
    double desequilibre() { return somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures")); }
    // Debits count as positive and credits as negative, so a supplier owed 180 reads -180. The
    // account is pasted between quotes and must not contain one.
    double solde(const QString& compte)
    {
        return somme(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures WHERE Compte = '") + compte + u'\'');
    }
    // Three documents: a purchase invoice over two lines, a sales invoice, a sales credit note.
    void troisDocuments()
    {
        // The supplier amount covers both rows of the invoice: 100 + 20 here and 50 + 10 on the
        // next, hence 180.
        differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 180,
            QStringLiteral("445660"), 20, QStringLiteral("607000"), 100);
        // The second row names no supplier and carries 0, so the document has a single line on
        // 401000. In all, the three documents occupy four rows of EcrSimple.
        differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QString(), 0, QStringLiteral("445660"), 10,
            QStringLiteral("625000"), 50, true);
        differee(QStringLiteral("VE"), QStringLiteral("FV1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 120,
            QStringLiteral("445710"), 20, QStringLiteral("706000"), 100);
        differee(QStringLiteral("VE"), QStringLiteral("AV1"), QStringLiteral("03/12/2008"), QStringLiteral("411000"), 60,
            QStringLiteral("445710"), 10, QStringLiteral("706000"), 50, false, QStringLiteral("A"));
    }
};

TEST_F(Integration, ChaqueGroupeDevientUnePieceEquilibreeEtQuitteLaTable)
{
    troisDocuments();
    // The reply is queued before the call, because the integration asks for confirmation while it
    // runs.
    ecran->reponds(QStringLiteral("Oui"));
    const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"));
    EXPECT_TRUE(b.lance);
    EXPECT_FALSE(b.interrompu);
    EXPECT_EQ(b.pieces, 3);
    // FA1 gives one supplier line, two VAT lines and two HT lines; FV1 and AV1 give three lines
    // each.
    EXPECT_EQ(b.lignes, 5 + 3 + 3);
    // The sum of the three documents: 180 + 120 + 60. The credit note adds to both totals, it does
    // not reduce them.
    EXPECT_DOUBLE_EQ(b.debit, 360);
    EXPECT_DOUBLE_EQ(b.credit, 360);
    EXPECT_DOUBLE_EQ(b.solde(), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
    EXPECT_DOUBLE_EQ(desequilibre(), 0);
    // Purchases credit the supplier; sales debit the customer; the credit note the other way.
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("401000")), -180);
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("445660")), 30);
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("625000")), 50);
    // The invoice debits 120 and the credit note credits 60; on 706000 the same pair gives -100 +
    // 50 = -50.
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("411000")), 60);
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("706000")), -50);
    // Every line keeps the document's reference; the VAT line its rate.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FA1'")), 5);
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Max(TxTVA) FROM Ecritures WHERE Compte = '445710'")), 20);
    EXPECT_EQ(ecran->inattendues(), 0);
}

TEST_F(Integration, UnGroupeCourtAttendSurLeCompteDAttente)
{
    // The customer owes 130 but VAT and HT only reach 120. The missing 10 is credited to 471000,
    // which keeps the voucher balanced.
    differee(QStringLiteral("VE"), QStringLiteral("FV1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 130,
        QStringLiteral("445710"), 20, QStringLiteral("706000"), 100);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::IntegreDifferees(QStringLiteral("VE")).pieces, 1);
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("471000")), -10);
    EXPECT_DOUBLE_EQ(desequilibre(), 0);
}

TEST_F(Integration, LaTresorerieSeSoldeSurLeCompteDuJournal)
{
    differee(QStringLiteral("BQ"), QStringLiteral("R1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 500);
    // A payment without a third party: the 625000 pair sits where the sales rows put their VAT
    // pair.
    differee(QStringLiteral("BQ"), QStringLiteral("D1"), QStringLiteral("03/12/2008"), QString(), 0, QStringLiteral("625000"), 80);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::IntegreDifferees(QStringLiteral("BQ")).pieces, 2);
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("411000")), -500);
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("625000")), 80);
    // The bank account takes the opposite side of each row: 500 received less 80 paid leaves 420.
    EXPECT_DOUBLE_EQ(solde(QStringLiteral("512000")), 420);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT First(LibManu) FROM Ecritures WHERE Compte = '512000'"))),
        QStringLiteral("Journal BQ"));
}

TEST_F(Integration, LeCritereRestreintIntegrationEtSuppression)
{
    troisDocuments();
    differee(QStringLiteral("BQ"), QStringLiteral("R1"), QStringLiteral("03/11/2008"), QStringLiteral("411000"), 500);
    ecran->reponds(QStringLiteral("Oui"));
    // Lower case and a space after the comma are accepted. FA1 and R1 become vouchers, and the two
    // VE rows remain.
    EXPECT_EQ(deferred::IntegreDifferees(QStringLiteral("ac, bq")).pieces, 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Journal <> 'VE'")), 0);

    differee(QStringLiteral("AC"), QStringLiteral("FA2"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 12,
        QStringLiteral("445660"), 2, QStringLiteral("607000"), 10);
    ecran->reponds(QStringLiteral("Oui"));
    // The range takes in AC and stops short of VE, so FA2 goes and the two sales rows stay.
    EXPECT_EQ(deferred::SupprimeDifferees(QStringLiteral("AC-AZ")), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);
    ecran->reponds(QStringLiteral("Non"));
    // A refused confirmation returns -1, which keeps it distinct from a deletion that found
    // nothing.
    EXPECT_EQ(deferred::SupprimeDifferees(QStringLiteral("Tout")), -1);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);
    ecran->reponds(QStringLiteral("Oui"));
    // A null criterion selects every journal, as "Tout" does.
    EXPECT_EQ(deferred::SupprimeDifferees(QString()), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 0);
}

TEST_F(Integration, UnCritereEstLuPourCeQuIlEstJamaisCommeDuSql)
{
    troisDocuments();
    ecran->reponds(QStringLiteral("Oui"));
    // The confirmation is accepted, so it is the criterion itself that stops the deletion. The
    // second box gives the reason and the four rows remain.
    EXPECT_EQ(deferred::SupprimeDifferees(QStringLiteral("VE' OR 'A'='A")), -1);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 4);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_TRUE(ecran->boites().at(1).texte.startsWith(QStringLiteral("Le caractère ''' n'est pas permis")))
        << ecran->boites().at(1).texte.toStdString();
}

// The journal criterion speaks the selection criteria's grammar: lists, ranges with "-" or ">",
// patterns with "*", "?", "#" and "[...]"; a misuse is refused with its reason.
TEST_F(Integration, LeCritereDesJournauxSuitLaSyntaxeDesCriteres)
{
    troisDocuments();
    differee(QStringLiteral("BQ"), QStringLiteral("R1"), QStringLiteral("03/11/2008"),
        QStringLiteral("411000"), 500);
    // The counts rest on five rows: two in AC, two in VE and one in BQ. "[!A]*" therefore finds 2
    // + 1 = 3. "A#" is well formed but wants a digit, so it finds 0 and is not refused. The
    // refusals cover an empty item, a star inside a code, a range without an end and a range given
    // backwards.
    const struct
    {
        const char* critere;
        int lignes; // -1 refused
    } cas[] = { { "Tout", 5 }, { "ac,ve", 4 }, { "AC>BQ", 3 }, { "AC-BQ", 3 }, { "A?", 2 }, { "?E", 2 },
        { "[AB]*", 3 }, { "[!A]*", 3 }, { "A#", 0 }, { "AC,,VE", -1 }, { "A*C", -1 }, { "AC-", -1 },
        { "BQ>AC", -1 } };
    for (const auto& c : cas) {
        deferred::Requete r;
        QString erreur;
        // The Requete that receives the criterion is also the one that runs the count below; each
        // case starts with a fresh one.
        const std::optional<QString> condition = deferred::CritereJournaux(
            QString::fromLatin1(c.critere), QStringLiteral("EcrSimple.Journal"), r, &erreur);
        if (c.lignes < 0) {
            EXPECT_FALSE(condition.has_value()) << c.critere;
            EXPECT_FALSE(erreur.isEmpty()) << c.critere;
            continue;
        }
        ASSERT_TRUE(condition.has_value()) << c.critere << ' ' << erreur.toStdString();
        // An empty condition means no restriction, unlike a missing one, which means refused. The
        // WHERE keyword must then be dropped too, or the SQL would end on it.
        const QString where = condition->isEmpty() ? QString() : QStringLiteral(" WHERE ") + *condition;
        EXPECT_EQ(
            vb::CLng(r.premiereValeur(QStringLiteral("SELECT Count(*) FROM EcrSimple") + where)), c.lignes)
            << c.critere;
    }
}

TEST_F(Integration, RienATraiterOuJournalClotureNEcriventRien)
{
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_FALSE(deferred::IntegreDifferees(QStringLiteral("Tout")).lance);
    ASSERT_EQ(ecran->boites().size(), 2);
    EXPECT_EQ(ecran->boites().at(1).texte, QStringLiteral("Aucune donnée à traiter"));
    EXPECT_EQ(ecran->boites().at(1).titre, QStringLiteral("Sélection vide"));

    troisDocuments();
    // Only VE is closed, yet the purchase invoice in AC is not integrated either: the check covers
    // the whole selection before the first voucher is written.
    clotureJournal(QStringLiteral("VE"), 2008, 3);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_FALSE(deferred::IntegreDifferees(QStringLiteral("Tout")).lance);
    EXPECT_EQ(ecran->boites().last().titre, QStringLiteral("Arrêt de la procédure"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 4);
    // Answering "Non" stops before anything.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(deferred::IntegreDifferees(QStringLiteral("AC")).lance);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
}

// The engine's transactions, failing the commit of the n-th voucher after its writes.
class MoteurQuiEchoue : public company::MoteurTransactions
{
public:
    // The rank counts from 1 and covers outermost commits only; a rank never reached lets
    // everything through.
    explicit MoteurQuiEchoue(int echec)
        : m_echec(echec)
    {
    }
    void BeginTrans() override
    {
        // The depth is followed here so that CommitTrans can tell an outermost commit from a
        // nested one.
        ++m_profondeur;
        MoteurTransactions::BeginTrans();
    }
    void CommitTrans(bool vider) override
    {
        // The depth is tested first, so nested commits do not advance the count. The error is
        // raised before the base commit and before the depth drops, which leaves the transaction
        // open for the caller's Rollback to close and count down.
        if (m_profondeur == 1 && ++m_validations == m_echec) vb::leveErreur(3022);
        MoteurTransactions::CommitTrans(vider);
        --m_profondeur;
    }
    void Rollback() override
    {
        --m_profondeur;
        MoteurTransactions::Rollback();
    }

private:
    int m_echec;
    int m_profondeur = 0;
    int m_validations = 0;
};

TEST_F(Integration, UnEchecAuMilieuDUnePieceNeLaisseNiPieceNiLigneManquante)
{
    troisDocuments();
    // The second outermost commit fails, so FA1 is already saved when AV1 is refused.
    MoteurQuiEchoue moteur(2);
    company::installeMoteurTransactions(&moteur);
    ecran->reponds(QStringLiteral("Oui"));
    const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"));
    // The engine is a local variable and must be uninstalled before the test ends; the second run
    // below also needs commits that succeed.
    company::installeMoteurTransactions(nullptr);
    EXPECT_TRUE(b.interrompu);
    EXPECT_EQ(b.pieces, 1);
    // The first voucher and its rows' deletion stand; the second is wholly undone.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_DOUBLE_EQ(desequilibre(), 0);
    // Four rows less the two of FA1. Those of AV1 and FV1 are still there for the next run.
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'AV1'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Reference = 'AV1'")), 1);
    // Run again, the rest goes and nothing is doubled.
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::IntegreDifferees(QStringLiteral("Tout")).pieces, 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
    // Still five lines, as after the first run: FA1 had left the table and could not be taken
    // twice.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FA1'")), 5);
}

TEST_F(Integration, UnComptePerduEnRouteArreteSansDemiPiece)
{
    troisDocuments();
    // The account is changed after the entry was stored, so the trouble only shows when the
    // voucher for FV1 is being built.
    execute(QStringLiteral("UPDATE EcrSimple SET CompteHT = '999999' WHERE Reference = 'FV1'"));
    ecran->reponds(QStringLiteral("Oui"));
    const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"));
    EXPECT_TRUE(b.interrompu);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'FV1'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple WHERE Reference = 'FV1'")), 1);
    // Vouchers written before the stop may stand, so the check is on balance and not on their
    // number.
    EXPECT_DOUBLE_EQ(desequilibre(), 0);
}

class SuiviArret : public deferred::SuiviIntegration
{
public:
    void progression(int faites, int total) override
    {
        etapes << faites;
        this->total = total;
    }
    // No stop is requested until progress has been reported once, which lets the first document
    // through and ends the run before the second.
    bool arretDemande() override { return !etapes.isEmpty(); }
    QList<int> etapes;
    int total = 0;
};

TEST_F(Integration, UnArretDemandeFinitEntreDeuxPieces)
{
    troisDocuments();
    SuiviArret suivi;
    ecran->reponds(QStringLiteral("Oui"));
    const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"), &suivi);
    EXPECT_TRUE(b.interrompu);
    EXPECT_EQ(b.pieces, 1);
    // Progress counts rows, not vouchers: the one voucher written accounts for the two rows of
    // FA1, out of four.
    EXPECT_EQ(suivi.etapes, QList<int>({ 2 }));
    EXPECT_EQ(suivi.total, 4);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 2);
}

// Another workstation integrates (or deletes) the sales invoice while this one writes the
// purchase voucher: its rows are gone when its turn comes.
class SuiviAutrePoste : public deferred::SuiviIntegration
{
public:
    explicit SuiviAutrePoste(std::function<void()> autre)
        : m_autre(std::move(autre))
    {
    }
    void progression(int, int) override
    {
        // The action is taken out of the member before it is called, so it runs once, at the first
        // report, and later reports do nothing.
        if (m_autre) std::exchange(m_autre, nullptr)();
    }

private:
    std::function<void()> m_autre;
};

TEST_F(Integration, UnGroupePrisParUnAutrePosteNEstPasIntegreDeuxFois)
{
    troisDocuments();
    // AV1 disappears after the run has started and before its turn comes, in the gap between two
    // vouchers.
    SuiviAutrePoste autre([this] { execute(QStringLiteral("DELETE FROM EcrSimple WHERE Reference = 'AV1'")); });
    ecran->reponds(QStringLiteral("Oui"));
    const deferred::BilanIntegration b = deferred::IntegreDifferees(QStringLiteral("Tout"), &autre);
    // A group that has vanished is passed over without counting as an interruption, and the run
    // goes on to FV1.
    EXPECT_FALSE(b.interrompu);
    EXPECT_EQ(b.pieces, 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrSimple")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Reference = 'AV1'")), 0);
    // The numbers taken follow each other: the group passed over took none.
    EXPECT_EQ(somme(QStringLiteral("SELECT Max(Piece) - Min(Piece) FROM EcrEnt")), 1);
    EXPECT_DOUBLE_EQ(desequilibre(), 0);
    EXPECT_EQ(ecran->inattendues(), 0);
}

class AnalytiqueFixe : public session::ServicesAnalytique
{
public:
    // Only 607000 has a split; nullopt tells the caller that the other accounts have none.
    std::optional<QList<session::PosteRepartition>> RepartitionCompte(const QString& compte) override
    {
        if (compte != QLatin1String("607000")) return std::nullopt;
        return QList<session::PosteRepartition> { { QStringLiteral("P1"), 60 }, { QStringLiteral("P2"), 40 } };
    }
    QString Preference(const QString&) override { return {}; }
};

TEST_F(Integration, LaLigneHtSuitLaRepartitionDeSonCompte)
{
    // The account is flagged in the chart as well, so the flag and the split supplied by the
    // service are both in place before the run.
    execute(QStringLiteral("UPDATE PlanCP SET FLCana = True WHERE Compte = '607000'"));
    differee(QStringLiteral("AC"), QStringLiteral("FA1"), QStringLiteral("03/10/2008"), QStringLiteral("401000"), 120,
        QStringLiteral("445660"), 20, QStringLiteral("607000"), 100);
    AnalytiqueFixe services;
    session::installeServicesAnalytique(&services);
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_EQ(deferred::IntegreDifferees(QStringLiteral("AC")).pieces, 1);
    // Removed before the checks, since the services object lives only as long as this test.
    session::installeServicesAnalytique(nullptr);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna")), 2);
    // The HT amount is 100, so a share of 60 comes out as an amount of 60.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Montant FROM EcrAna WHERE Code = 'P1'")), 60);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlAna = True AND Compte = '607000'")), 1);
    // The join proves that both analytic rows point to an existing voucher line; a wrong NumEcr
    // would drop out of the count.
    EXPECT_EQ(nombre(QStringLiteral("EcrAna INNER JOIN Ecritures ON EcrAna.NumEcr = Ecritures.Numero")), 2);
}

} // namespace
