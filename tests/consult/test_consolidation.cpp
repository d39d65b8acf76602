// The consolidation of another company's entries and analytic lines into the open one, on two
// companies of one data folder.

#include "company/copiedonnees.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "consult/consolidation.h"
#include "tests/consult/societe_controle.h"

#include <csignal>
#include <utility>

namespace {

using consult::ConsoAnalytique;
using consult::ConsoEcritures;

// Builds a second company, FILIALE, beside the open SOC1, runs consult::Consolide from the one
// into the other and reads back what arrived. SetUp fills FILIALE with three vouchers and answers
// the password window; consolide() queues the user's confirmation and starts the run;
// lignesCopiees() and row counts give the result. The tests steer a run through two shared fields,
// to be set before the call: motDePasseJuste, the answer to the password, and suivi, the observer
// handed to the run. A third, connexions, counts the password windows opened.
class Consolidation : public SocieteControle
{
protected:
    void SetUp() override
    {
        SocieteControle::SetUp();
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("A"));
        execute(QStringLiteral("UPDATE Journaux SET CmptSold = '512000' WHERE Code = 'BQ'"));
        core::schema::Registre r;
        structure::declareTout(r);
        // source() lies inside this folder, so it has to exist before CreeBase puts the database
        // there.
        QDir(donnees()).mkpath(QStringLiteral("FILIALE"));
        core::schema::CreeBase(source(), *r.base(core::schema::BaseDossier));
        // VE, 411000 and 706000 exist on both sides, while OD, 512100 and ATELIER are known to
        // FILIALE alone. The numbers of journals, accounts and posts created in the tests rest on
        // this difference.
        sql({ "INSERT INTO DefSte (Nom, Monnaie, NbreDec) VALUES ('Filiale', 'E', 2)",
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VE', 'Ventes filiale', 'V', 'A')",
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('OD', 'Opérations diverses', 'D', 'A')",
            "INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients filiale')",
            "INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes filiale')",
            "INSERT INTO PlanCP (Compte, Nom) VALUES ('512100', 'Banque filiale')",
            "INSERT INTO PosteAna (Code, Nom) VALUES ('ATELIER', 'Atelier filiale')" });
        // Voucher 1 (10/01/2008) invoices 50 lettered ZZA alone (unbalanced); vouchers 2 and 3
        // (15/03 and 20/03/2008) invoice and settle 120, lettered ZZB together.
        pieceSource(1, "VE", "1/10/2008", { { "411000", 50, 1, "ZZA" }, { "706000", 50, -1, "" } });
        pieceSource(2, "VE", "3/15/2008", { { "411000", 120, 1, "ZZB" }, { "706000", 120, -1, "" } });
        pieceSource(3, "OD", "3/20/2008", { { "512100", 120, 1, "" }, { "411000", 120, -1, "ZZB" } });
        ecran->quandOuverture(
            QStringLiteral("frmPassBaseAux"), [this](core::LogiqueFenetre& l, core::ModeOuverture) {
                // The cast to a reference throws if another kind of window logic opens under this
                // name. The other company must be open read-only, which is checked at each
                // connection before the test's answer is given.
                auto& d = dynamic_cast<company::DemandeConnexionSource&>(l);
                ++connexions;
                EXPECT_FALSE(d.base.Updatable());
                d.accepte = motDePasseJuste;
                return true;
            });
    }

    QString source() const { return donnees() + QStringLiteral("/FILIALE/Vurezo.mdb"); }
    // Works on FILIALE's own database, not on the open company's. With dbFailOnError a refused
    // statement raises an error instead of being skipped in silence.
    void sql(std::initializer_list<const char*> lignes)
    {
        dao::Database db = dao::DBEngine().OpenDatabase(source());
        for (const char* l : lignes)
            db.Execute(QString::fromUtf8(l), dao::dbFailOnError);
        db.Close();
    }
    // One line of a source voucher: sens is 1 for a debit and -1 for a credit, and an empty lettre
    // means unlettered. lettre must not be null, since pieceSource() reads its first character.
    struct Ligne
    {
        const char* compte;
        double montant;
        int sens;
        const char* lettre;
    };
    // Writes the lines, then one validated header (Etat 2) whose Debit and Credit both take the
    // debit total. The lines passed must therefore balance: 50 on 411000 against 50 on 706000
    // gives a header of 50/50. Dates are month first, as Jet reads them between # signs.
    void pieceSource(long piece, const char* journal, const char* date, std::initializer_list<Ligne> lignes)
    {
        dao::Database db = dao::DBEngine().OpenDatabase(source());
        double total = 0;
        int n = 0;
        for (const Ligne& l : lignes) {
            // arg() replaces the lowest number left wherever it occurs, so the voucher number
            // fills both Piece and Reference: voucher 2 gets 'F2'. A lettered line has the type M,
            // an unlettered one empty text in both lettering columns.
            db.Execute(
                QStringLiteral(
                    "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Reference, Montant, Sens, "
                    "Signe, CarLett, TypeLett) VALUES (%1, '%2', #%3#, '%4', '%5', 'F%1', %6, %7, 1, '%8', "
                    "'%9')")
                    .arg(piece)
                    .arg(QString::number(++n).rightJustified(3, u'0'), QString::fromLatin1(date),
                        QString::fromLatin1(journal), QString::fromLatin1(l.compte))
                    .arg(l.montant)
                    .arg(l.sens)
                    .arg(QString::fromLatin1(l.lettre), *l.lettre ? QStringLiteral("M") : QString()),
                dao::dbFailOnError);
            if (l.sens == 1) total += l.montant;
        }
        db.Execute(QStringLiteral(
                       "INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, Debit, Credit, LibPiece) VALUES "
                       "(%1, '%2', #%3#, 2, %4, %4, 'Pièce %1')")
                       .arg(piece)
                       .arg(QString::fromLatin1(journal), QString::fromLatin1(date))
                       .arg(total),
            dao::dbFailOnError);
        db.Close();
    }

    // The answer is queued first because the confirmation is asked inside Consolide. The selection
    // is given here as code, tab and name; other tests pass the bare code. The default period is
    // the whole of 2008 and takes in the three vouchers.
    consult::ResultatConsolidation consolide(int genre = ConsoEcritures, int jourDebut = 1, int moisDebut = 1)
    {
        ecran->reponds(QStringLiteral("Oui"));
        return consult::Consolide(genre, QStringLiteral("FILIALE \tFiliale"),
            vb::Variant(vb::DateSerial(2008, moisDebut, jourDebut)),
            vb::Variant(vb::DateSerial(2008, 12, 31)), suivi);
    }
    // Empty when no box was shown, so a missing box fails the test's comparison instead of reading
    // past the list.
    QString derniereBoite() const
    {
        return ecran->boites().isEmpty() ? QString() : ecran->boites().last().texte;
    }
    // The copied lines: account, amount, side, lettering code and type.
    QStringList lignesCopiees()
    {
        QStringList l;
        // Ordering by Origineinfo, the voucher's number in FILIALE, keeps the expected list
        // independent of the numbers given here. The join leaves out a line whose header did not
        // arrive.
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral(
                "SELECT EcrEnt.Origineinfo, Ecritures.Compte, Ecritures.Montant, Ecritures.Sens, "
                "Ecritures.CarLett, "
                "Ecritures.TypeLett FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE "
                "EcrEnt.OrigineDossier = 'FILIALE' ORDER BY EcrEnt.Origineinfo, Ecritures.Ligne"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList c;
            // Null and empty text both become an empty field, so an unlettered credit line reads
            // 2|706000|120|-1|| in either case.
            for (int i = 0; i < 6; ++i)
                c << (core::EstVide(rs(i).Value()) ? QString() : vb::CStr(rs(i).Value()));
            l << c.join(u'|');
            rs.MoveNext();
        }
        rs.Close();
        return l;
    }

    int connexions = 0;
    bool motDePasseJuste = true;
    // Not owned: a test points it at a local observer and sets it back to null before a run that
    // must go unobserved.
    consult::SuiviConsolidation* suivi = nullptr;
};

TEST_F(Consolidation, LesVerificationsAvantLeTraitement)
{
    // The start lies one day before 2007 opens, which is enough for a refusal although the end is
    // inside. The span allowed covers both open fiscal years.
    EXPECT_EQ(consult::RefusPeriodeConsolidation(
                  vb::Variant(vb::DateSerial(2006, 12, 31)), vb::Variant(vb::DateSerial(2007, 3, 1))),
        QStringLiteral(
            "!#Vous devez choisir une période@ dans l'exercice en cours : @01/01/2007 - 31/12/2008."));
    // The first and last day belong to the span, and an empty text means no refusal.
    EXPECT_EQ(consult::RefusPeriodeConsolidation(
                  vb::Variant(vb::DateSerial(2007, 1, 1)), vb::Variant(vb::DateSerial(2008, 12, 31))),
        QString());

    consult::Consolide(ConsoEcritures, QStringLiteral("  "), vb::Variant(vb::DateSerial(2008, 1, 1)),
        vb::Variant(vb::DateSerial(2008, 1, 31)));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().first().titre, QStringLiteral("Sélection Vide"));

    ecran->vide();
    QDir(donnees() + QStringLiteral("/FILIALE")).removeRecursively();
    const consult::ResultatConsolidation r = consolide();
    EXPECT_FALSE(r.lancee);
    EXPECT_TRUE(derniereBoite().contains(QStringLiteral("Le dossier FILIALE a été supprimé !")))
        << derniereBoite().toStdString();
    // The missing folder is noticed before the password window would open.
    EXPECT_EQ(connexions, 0);
}

TEST_F(Consolidation, UnMauvaisMotDePasseNeCopieRien)
{
    motDePasseJuste = false;
    const consult::ResultatConsolidation r = consolide();
    EXPECT_EQ(connexions, 1);
    // A refused password does not count as a run refused at the start: lancee is true and the
    // usual summary closes the run, with zero vouchers. The chart is checked as well, since a run
    // also creates accounts.
    EXPECT_TRUE(r.lancee);
    EXPECT_EQ(r.pieces, 0);
    EXPECT_TRUE(derniereBoite().contains(QStringLiteral("0 pièce créée."))) << derniereBoite().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '512100'")), 0);
}

TEST_F(Consolidation, UneAutreMonnaieNEstJamaisConsolidee)
{
    sql({ "UPDATE DefSte SET Monnaie = 'F'" });
    const consult::ResultatConsolidation r = consolide();
    EXPECT_EQ(r.pieces, 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    QStringList titres;
    // The titles are gathered and searched together, so the test does not depend on the refusal
    // being the last box.
    for (const core::BoiteMessage& b : ecran->boites())
        titres << b.titre;
    EXPECT_TRUE(titres.contains(QStringLiteral("Consolidation.")));
}

// Every voucher arrives once, with its origin, its accounts and journals; a balanced lettered
// group takes the next free code of the account here, an unbalanced one arrives unlettered.
TEST_F(Consolidation, LesPiecesArriventUneSeuleFoisAvecLeurLettrage)
{
    // The code ZZB is already in use here on 411000: the group must not join it.
    execute(QStringLiteral(
        "INSERT INTO Ecritures (Piece, Ligne, [Date], Journal, Compte, Montant, Sens, Signe, CarLett) "
        "VALUES (0, '001', #1/5/2008#, 'VE', '411000', 0, 1, 1, 'ZZB')"));
    // The line holding ZZB has an amount of 0, so it occupies the code without changing the total
    // of 170 expected below.
    execute(
        QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (0, 'VE', #1/5/2008#, 1)"));
    // The search for a code goes on from the last one given: AAA leads to AAB, which both lines of
    // the group must share.
    execute(QStringLiteral("UPDATE DefSte SET DernCarLett = 'AAA'"));
    const consult::ResultatConsolidation r = consolide();
    EXPECT_EQ(r.pieces, 3);
    EXPECT_EQ(r.journaux, 1); // OD
    EXPECT_EQ(r.comptes, 1); // 512100
    EXPECT_TRUE(derniereBoite().contains(QStringLiteral("3 pièces créées.")))
        << derniereBoite().toStdString();
    // Vouchers 2 and 3 stay linked under AAB, 120 debit against 120 credit. ZZA had 50 with
    // nothing against it, so that line arrives without a code and its type goes from M to O.
    EXPECT_EQ(lignesCopiees(),
        (QStringList { QStringLiteral("1|411000|50|1||O"), QStringLiteral("1|706000|50|-1||"),
            QStringLiteral("2|411000|120|1|AAB|M"), QStringLiteral("2|706000|120|-1||"),
            QStringLiteral("3|512100|120|1||"), QStringLiteral("3|411000|120|-1|AAB|M") }));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '512100'"))),
        QStringLiteral("Banque filiale"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM Journaux WHERE Code = 'OD'"))),
        QStringLiteral("Opérations diverses"));
    // 50 from voucher 1 plus 120 from voucher 2; the 120 of voucher 3 is a credit. The dates lie
    // in 2008, hence the N+1 column.
    EXPECT_EQ(totalCompte(QStringLiteral("DebitN1"), QStringLiteral("411000")), 170);

    ecran->vide();
    const consult::ResultatConsolidation second = consolide();
    EXPECT_EQ(second.pieces, 0);
    // Vouchers already here are recognised and counted apart, which lets the same period be run
    // again.
    EXPECT_EQ(second.dejaCopiees, 3) << textesBoites().join(u'\n').toStdString();
    EXPECT_TRUE(derniereBoite().contains(QStringLiteral("0 pièce créée."))) << derniereBoite().toStdString();
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE OrigineDossier = 'FILIALE'")), 3);
}

TEST_F(Consolidation, UnJournalClosNeRecoitQueLesPiecesPosterieures)
{
    // With VE closed through February 2008, 10/01 is refused and 15/03 still passes. The closing
    // bears on VE alone, so the OD voucher is not held back.
    clotureJournal(QStringLiteral("VE"), 2008, 2);
    const consult::ResultatConsolidation r = consolide();
    EXPECT_EQ(r.pieces, 2); // 15/03 in VE, 20/03 in OD; not 10/01 in VE
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE Origineinfo = '1'")), 0);
}

TEST_F(Consolidation, LesLignesAnalytiquesArriventSansEcritureApresLaDerniereLibre)
{
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, [Date]) VALUES (0, 4, 'X', "
                           "1, 1, #1/1/2008#)"));
    execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, [Date]) VALUES (7, 9, 'X', "
                           "1, 1, #1/1/2008#)"));
    // ATELIER has a name in FILIALE, MAGASIN has no PosteAna row there. The two posts created thus
    // show both outcomes: the other company's name, or 'Nom à définir'.
    sql({ "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal, Compte) VALUES "
          "(1, 1, 'ATELIER', 30, 1, 1, #3/15/2008#, 'VE', '706000')",
        "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal, Compte) VALUES "
        "(1, 2, 'MAGASIN', 20, 1, 1, #3/16/2008#, 'OD', '512100')" });
    const consult::ResultatConsolidation r = consolide(ConsoAnalytique);
    EXPECT_EQ(r.lignesAna, 2);
    EXPECT_EQ(r.postes, 2);
    EXPECT_TRUE(derniereBoite().contains(QStringLiteral("2 écritures analytiques créées.")))
        << derniereBoite().toStdString();
    EXPECT_EQ(nombre(QStringLiteral(
                  "EcrAna WHERE NumEcr = 0 AND Lig IN (5, 6) AND Code IN ('ATELIER', 'MAGASIN')")),
        2);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PosteAna WHERE Code = 'ATELIER'"))),
        QStringLiteral("Atelier filiale"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM PosteAna WHERE Code = 'MAGASIN'"))),
        QStringLiteral("Nom à définir"));
}

// Run again, the analytic consolidation copies nothing twice: two lines alike of the other company
// stand for two copies, and a third one added there since arrives alone. A stopped run keeps its
// lines and the next one adds only the rest.
TEST_F(Consolidation, UneSecondeConsolidationAnalytiqueNeRecopieAucuneLigne)
{
    // The label holds an apostrophe, doubled for SQL, so recognising a copy also has to cope with
    // a quote inside a value.
    const char* ligne
        = "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal, Compte, "
          "LibManu) VALUES (%1, %2, 'ATELIER', 30, 1, 1, #3/15/2008#, 'VE', '706000', 'Main d''oeuvre')";
    // Adds lines that differ in NumEcr and Lig alone. Those two numbers must not serve to tell
    // copies apart, since the copies are renumbered under NumEcr 0.
    const auto ajouteSource = [&](int numEcr, int lig) {
        dao::Database db = dao::DBEngine().OpenDatabase(source());
        db.Execute(QString::fromLatin1(ligne).arg(numEcr).arg(lig), dao::dbFailOnError);
        db.Close();
    };
    ajouteSource(1, 1);
    ajouteSource(2, 1);
    sql({ "INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal, Compte) VALUES "
          "(3, 1, 'ATELIER', 20, -1, 1, #3/16/2008#, 'VE', '411000')" });
    const QString copiees = QStringLiteral("EcrAna WHERE NumEcr = 0");
    EXPECT_EQ(consolide(ConsoAnalytique).lignesAna, 3);
    EXPECT_EQ(nombre(copiees), 3);

    ecran->vide();
    const consult::ResultatConsolidation second = consolide(ConsoAnalytique);
    EXPECT_EQ(second.lignesAna, 0);
    EXPECT_EQ(second.lignesAnaDejaCopiees, 3);
    EXPECT_TRUE(derniereBoite().contains(QStringLiteral("0 écriture analytique créée.")))
        << derniereBoite().toStdString();
    EXPECT_EQ(nombre(copiees), 3);

    // FILIALE now has three lines alike and two copies are here, so one is missing. Lines are
    // matched by how many there are, not merely by whether one exists.
    ajouteSource(4, 1);
    EXPECT_EQ(consolide(ConsoAnalytique).lignesAna, 1);
    EXPECT_EQ(nombre(copiees), 4);
    EXPECT_EQ(nombre(QStringLiteral("EcrAna WHERE NumEcr = 0 AND Montant = 30")), 3);

    // Stopped after its first line, then run again: every line once.
    execute(QStringLiteral("DELETE FROM EcrAna"));
    // std::exchange hands back true at the first question and leaves false for the following ones,
    // so the run is asked to stop a single time.
    class SuiviArretUneFois : public consult::SuiviConsolidation
    {
    public:
        bool arretDemande() override { return std::exchange(m_une, false); }

    private:
        bool m_une = true;
    } arret;
    suivi = &arret;
    // The answers are taken in the order of the boxes: the start, then the stop. consolide()
    // queues just the first, hence the direct call to Consolide.
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(QStringLiteral("Arrêter"));
    consult::Consolide(ConsoAnalytique, QStringLiteral("FILIALE"), vb::Variant(vb::DateSerial(2008, 1, 1)),
        vb::Variant(vb::DateSerial(2008, 12, 31)), suivi);
    EXPECT_EQ(nombre(copiees), 1) << textesBoites().join(u'\n').toStdString();
    suivi = nullptr;
    // Four lines in FILIALE less the one kept by the stopped run leave three to copy.
    EXPECT_EQ(consolide(ConsoAnalytique).lignesAna, 3);
    EXPECT_EQ(nombre(copiees), 4);
}

// Dies at the first progress report. SIGKILL cannot be caught, so no destructor or handler gets to
// undo anything: what is found afterwards is what the database itself kept.
class SuiviTue : public consult::SuiviConsolidation
{
public:
    void avance(int) override { ::raise(SIGKILL); }
};

class SuiviArret : public consult::SuiviConsolidation
{
public:
    bool arretDemande() override { return true; }
};

// Killed after its first voucher, the run leaves nothing; stopped by the user, it keeps what is
// whole, and the next run adds only the rest.
TEST_F(Consolidation, UnPosteTueNeLaisseRienEtUnArretGardeLesPiecesEntieres)
{
    // The fast style forks at this point, so the child works on the data folder already set up and
    // the parent can read what it left there.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child changes its own copies of suivi and of the queued answers. If the run ended
    // normally, _Exit(0) would close the child and the expected signal would be missing.
    EXPECT_EXIT(
        {
            SuiviTue s;
            suivi = &s;
            consolide();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '512100'")), 0);
    // The lock the killed run held on the other company goes with its workstation's restart.
    company::registre().CleSociete(QStringLiteral("FILIALE"));
    // The registry is turned to FILIALE to free the option there, then back to SOC1 for the runs
    // that follow.
    company::LibereOptionExclusive(consult::OptionConsolidation);
    company::registre().CleSociete(QStringLiteral("SOC1"));

    SuiviArret arret;
    suivi = &arret;
    ecran->reponds(QStringLiteral("Oui"));
    ecran->reponds(QStringLiteral("Arrêter"));
    consult::Consolide(ConsoEcritures, QStringLiteral("FILIALE"), vb::Variant(vb::DateSerial(2008, 1, 1)),
        vb::Variant(vb::DateSerial(2008, 12, 31)), suivi);
    // One whole voucher is kept. The next run adds the two others, which makes three without a
    // duplicate.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE OrigineDossier = 'FILIALE'")), 1)
        << textesBoites().join(u'\n').toStdString();
    suivi = nullptr;
    EXPECT_EQ(consolide().pieces, 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt WHERE OrigineDossier = 'FILIALE'")), 3);
}

} // namespace
