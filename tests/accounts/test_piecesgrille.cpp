// The model window's rules without the window: the model's lines as the grid shows them (side,
// analytic split kind, designations) and back, a line inserted or removed with its analytic
// posts, the manual label "IDEM", the journal question and the insertion that would push a
// line off the model.

#include "accounts/pieces.h"
#include "accounts/piecesgrille.h"
#include "company/preferences.h"
#include "platform/jetsql/quote.h"
#include "server/clsjournal.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// The model is a member of the fixture, and GoogleTest builds a new fixture for each test, so a
// change made to p in one test cannot reach another.
class GrillePieces : public SocieteComptes
{
protected:
    void SetUp() override
    {
        // The base class is set up first because the inserts that follow use the database it
        // provides.
        SocieteComptes::SetUp();
        compte(QStringLiteral("613200"), QStringLiteral("Locations immobilières"), true);
        // Only 613200 gets an analytic key. 615000 is analytic too but has none, which lets the
        // tests tell a split that comes from the account from one held by the model's line.
        execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('613200', 'ATELIER', 100)"));
        compte(QStringLiteral("615000"), QStringLiteral("Entretien"), true);
        compte(QStringLiteral("445660"), QStringLiteral("TVA déductible"), false);
        compte(QStringLiteral("401000"), QStringLiteral("Fournisseurs"), false);
    }
    void compte(const QString& numero, const QString& nom, bool analytique)
    {
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FLCana) VALUES (%1, %2, %3)")
                    .arg(jetsql::sqlTexte(numero), jetsql::sqlTexte(nom),
                        analytique ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // A rent: the rent on an analytic account with a key, its VAT, a maintenance line on an
    // analytic account without key, the supplier's balance on line 5.
    ClsPiece& loyer()
    {
        // EXPECT is used because this method returns a value: the ASSERT macros leave with a plain
        // return and compile only in a function returning void.
        EXPECT_TRUE(p.Init(QStringLiteral("LOYER"), ModeCreationCode));
        p.setCmpt(1, QStringLiteral("613200"));
        p.setSens(1, 1);
        p.setFormule(1, QStringLiteral("1000"));
        p.setCmpt(2, QStringLiteral("445660"));
        p.setSens(2, 1);
        p.setFormule(2, QStringLiteral("TVA(#1)"));
        p.setCmpt(3, QStringLiteral("615000"));
        p.setSens(3, 1);
        // The post is given on the model's line itself, since the account has no key to supply
        // one.
        p.setAposte(3, 1, QStringLiteral("BUREAU"));
        p.setApourcent(3, 1, 100);
        p.setCmpt(5, QStringLiteral("401000"));
        p.setSens(5, -1);
        p.setLibM(5, QStringLiteral("IDEM"));
        p.setFormule(5, QStringLiteral("SOLDE"));
        return p;
    }
    ClsPiece p;
};

TEST_F(GrillePieces, LesLignesDuModeleMontrentLeurSensEtLeurRepartition)
{
    const QList<LigneGrillePiece> l = LignesDuModele(loyer());
    // The list has one entry for every line of the model, filled or not, so an index always leads
    // to the same line.
    ASSERT_EQ(l.size(), LignesModele);
    EXPECT_EQ(l[0].desCompte, QStringLiteral("Locations immobilières"));
    EXPECT_EQ(l[0].sens, QStringLiteral("D"));
    EXPECT_EQ(l[0].repartition, QStringLiteral("C")) << "an analytic account with its key";
    EXPECT_EQ(l[1].repartition, QStringLiteral("A")) << "an account without analytic";
    EXPECT_EQ(l[2].repartition, QStringLiteral("P")) << "the model line's own split";
    EXPECT_EQ(l[3].sens, QString()) << "an empty line has no side";
    EXPECT_EQ(l[3].repartition, QString());
    EXPECT_EQ(l[4].sens, QStringLiteral("C"));
    EXPECT_EQ(l[4].libManu, QStringLiteral("IDEM"));
    EXPECT_EQ(l[98].sens, QString());
}

TEST_F(GrillePieces, LesLignesReviennentAuModeleEtUneLigneVideEstAuCredit)
{
    // The returned reference is not needed: the call fills the fixture's p, which is used directly
    // below.
    loyer();
    QList<LigneGrillePiece> l = LignesDuModele(p);
    l[1].compte = QStringLiteral("445620");
    // The letters turn back into signs: C is saved as -1 and D as 1.
    l[1].sens = QStringLiteral("C");
    l[3].compte = QStringLiteral("401000");
    l[3].sens = QStringLiteral("D");
    l.removeLast();
    RecupereLignes(p, l);
    EXPECT_EQ(p.vCmpt(2), QStringLiteral("445620"));
    EXPECT_EQ(p.vSens(2), -1);
    EXPECT_EQ(p.vCmpt(4), QStringLiteral("401000"));
    EXPECT_EQ(p.vSens(4), 1);
    EXPECT_EQ(p.vSens(6), -1) << "an empty line is saved with the direction -1";
    EXPECT_EQ(p.vSens(99), -1);
    // The grid's lines carry the kind of split but the test gives no post back, so the posts must
    // be left as the model holds them.
    EXPECT_EQ(p.vAposte(3, 1), QStringLiteral("BUREAU")) << "the posts stay with their line";
}

TEST_F(GrillePieces, UneLigneInsereeOuEnleveeEmporteSesPostes)
{
    loyer();
    p.InsereLigneEnMemoire(2);
    EXPECT_TRUE(p.vCmpt(2).isEmpty());
    EXPECT_EQ(p.vCmpt(3), QStringLiteral("445660"));
    EXPECT_EQ(p.vCmpt(4), QStringLiteral("615000"));
    EXPECT_EQ(p.vAposte(4, 1), QStringLiteral("BUREAU"));
    // The VAT line now has number 3, where BUREAU was; the post must not remain there, or it would
    // be attached to the wrong account.
    EXPECT_TRUE(p.vAposte(3, 1).isEmpty());
    EXPECT_EQ(p.vCmpt(6), QStringLiteral("401000"));
    p.EnleveLigneEnMemoire(2);
    EXPECT_EQ(p.vCmpt(3), QStringLiteral("615000"));
    EXPECT_EQ(p.vAposte(3, 1), QStringLiteral("BUREAU"));
}

TEST_F(GrillePieces, UneInsertionNePousseAucuneLigneHorsDuModele)
{
    QList<LigneGrillePiece> l = LignesDuModele(loyer());
    EXPECT_TRUE(InsertionPossible(l));
    l[98].libManu = QStringLiteral("Dernière ligne");
    EXPECT_FALSE(InsertionPossible(l));
}

TEST_F(GrillePieces, IdemSeReconnaitSansCasseNiBlancs)
{
    // tape is the text as typed and garde the text expected afterwards. "Idem." shows that the
    // whole word must match, and that a text which is not recognised keeps its case.
    const struct
    {
        const char* tape;
        bool idem;
        const char* garde;
    } cas[] = { { " idem ", true, "IDEM" }, { "Idem", true, "IDEM" }, { "Idem.", false, "Idem." }, { "", false, "" } };
    for (const auto& c : cas) {
        // The variable is needed because NormaliseIdem also changes the text it is given, besides
        // telling whether it is IDEM.
        QString l = QString::fromUtf8(c.tape);
        EXPECT_EQ(NormaliseIdem(l), c.idem) << c.tape;
        EXPECT_EQ(l, QString::fromUtf8(c.garde)) << c.tape;
    }
}

TEST_F(GrillePieces, UnBlancApresUnCodeDeLibelleLeRemplaceParSonNom)
{
    execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('LO', 'Loyer')"));
    // The code is found whatever its case and despite a leading blank. An unknown text of one or
    // two characters comes back unchanged with the blank added, while three characters, or nothing
    // but blanks, leave the key to act as usual.
    const struct
    {
        const char* tape;
        const char* devient; // nullptr: an ordinary blank
    } cas[] = { { "LO", "Loyer " }, { "lo", "Loyer " }, { " LO", "Loyer " }, { "ZZ", "ZZ " }, { "L", "L " },
        { "LOY", nullptr }, { "", nullptr }, { "  ", nullptr } };
    for (const auto& c : cas) {
        // No value and a returned text are different answers, so they are checked apart; the
        // "(rien)" used below makes a missing value fail as a plain comparison.
        const std::optional<QString> r = RaccourciLibelle(QString::fromUtf8(c.tape));
        if (!c.devient)
            EXPECT_FALSE(r.has_value()) << c.tape;
        else
            EXPECT_EQ(r.value_or(QStringLiteral("(rien)")), QString::fromUtf8(c.devient)) << c.tape;
    }
}

TEST_F(GrillePieces, LesRacinesDUnModeleSansJournalSuiventSonType)
{
    // Each type is given its own list, so that a mix-up between purchases and sales would show.
    // Type T has no such preference here and must fall back on the roots recommended by
    // ClsJournal.
    company::preferences().PutPref(QStringLiteral("PAC"), QStringLiteral("6,401"));
    company::preferences().PutPref(QStringLiteral("PVE"), QStringLiteral("7,411"));
    EXPECT_EQ(RacinesModele(QStringLiteral("A")), QStringLiteral("6,401"));
    EXPECT_EQ(RacinesModele(QStringLiteral("V")), QStringLiteral("7,411"));
    EXPECT_EQ(RacinesModele(QStringLiteral("T")), server::ClsJournal::RacinesPreconisees(QStringLiteral("T")));
}

TEST_F(GrillePieces, LaQuestionDuJournalNommeLesDeuxTypes)
{
    // The arguments are the journal's code, the journal's type and then the model's type; swapping
    // the last two would ask the user for the wrong kind of journal.
    EXPECT_EQ(MessageJournal(QStringLiteral("VT"), QStringLiteral("V"), QStringLiteral("A")),
        QStringLiteral("!#Le journal 'VT' est un journal de type V@vous devez saisir un journal de type A,"
                       "@ou bien modifier le type de votre pièce.@Entrez votre choix :"));
    // A journal that does not exist has an empty type, not an error.
    EXPECT_TRUE(TypeJournal(QStringLiteral("ZZ")).isEmpty());
}

} // namespace
