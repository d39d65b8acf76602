// The automatic voucher models: the load modes over a model with gaps in its lines and posts,
// the write and its checks, the schedule's due dates, the walk of the scheduled models, the
// formula check as the model shows it, and the deletion with the list.

#include "accounts/pieces.h"
#include "platform/jetsql/quote.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/noms.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// The Variant wrapper lets a date be compared directly with what the model's date getters and
// GetNextdate return.
vb::Variant jour(int a, int m, int j)
{
    return vb::Variant(vb::DateSerial(a, m, j));
}

// The helpers insert their rows by SQL, past ClsPiece, so a load can be tested on states chosen
// freely, such as a gap in the line numbers or a programmed day of 0, without relying on the
// class's own write.
class Pieces : public SocieteComptes
{
protected:
    // The date literals are in Jet's month-first order, so the range runs from 1 January to 1
    // December 2008. The day and the interval are stored as 0 and no last programmed date is
    // given, which is what the loading test needs to see the replacement values.
    void modele(const QString& code, bool automatique = false, const QString& journal = QString())
    {
        execute(QStringLiteral("INSERT INTO PieceE (Code, Nom, Type, Devise, automatique, DebProg, FinProg, jourProg, "
                               "Intervalle, Journal) VALUES (%1, 'Loyer', 'A', 'E', %2, #01/01/2008#, #12/01/2008#, 0, 0, %3)")
                    .arg(jetsql::sqlTexte(code), automatique ? QStringLiteral("True") : QStringLiteral("False"),
                        jetsql::sqlTexte(journal)));
    }
    // The arguments are filled in one call after another, so a text holding a marker such as %4
    // would be altered by the next call; the values given here must not contain one. The formula
    // is stored as it is, without the check that IsFormuleOk makes.
    void ligne(const QString& code, int lig, const QString& compte, int sens, const QString& formule)
    {
        execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES (%1, %2, %3, 'Loyer', %4, %5)")
                    .arg(jetsql::sqlTexte(code))
                    .arg(lig)
                    .arg(jetsql::sqlTexte(compte))
                    .arg(sens)
                    .arg(jetsql::sqlTexte(formule)));
    }
    // Lig is the model line the post belongs to and LigA its rank within that line, both counted
    // from 1. The percentages are not checked here, so a line may hold more than 100 in all.
    void poste(const QString& code, int lig, int ligA, const QString& poste, double pourcent)
    {
        execute(QStringLiteral("INSERT INTO PieceA (Code, Lig, LigA, Poste, Pourcent) VALUES (%1, %2, %3, %4, %5)")
                    .arg(jetsql::sqlTexte(code))
                    .arg(lig)
                    .arg(ligA)
                    .arg(jetsql::sqlTexte(poste))
                    .arg(pourcent));
    }
    // LOYER: lines 1, 2 and 5; line 1 split over posts 1, 2 and 4.
    void loyer()
    {
        modele(QStringLiteral("LOYER"));
        ligne(QStringLiteral("LOYER"), 1, QStringLiteral("613200"), 1, QStringLiteral("1000"));
        ligne(QStringLiteral("LOYER"), 2, QStringLiteral("445660"), 1, QStringLiteral("TVA(#1)"));
        ligne(QStringLiteral("LOYER"), 5, QStringLiteral("401000"), -1, QStringLiteral("SOLDE"));
        poste(QStringLiteral("LOYER"), 1, 1, QStringLiteral("ATELIER"), 60);
        poste(QStringLiteral("LOYER"), 1, 2, QStringLiteral("BUREAU"), 40);
        // Rank 3 is missing and the first two posts already make 60 + 40 = 100, so this one must
        // stay out of the loaded model.
        poste(QStringLiteral("LOYER"), 1, 4, QStringLiteral("PERDU"), 10);
    }
    // The condition is joined to the table name and nombre counts the rows that match. The code
    // goes through sqlTexte because one of the tests uses a code with an apostrophe.
    long lignesDe(const QString& table, const QString& code)
    {
        return nombre(table + QStringLiteral(" WHERE Code = ") + jetsql::sqlTexte(code));
    }
    // The explicit order keeps the comparison with a fixed list independent of the order in which
    // the rows were inserted or deleted.
    QStringList codes() { return textes(QStringLiteral("SELECT Code FROM PieceE ORDER BY Code")); }
};

// ------------------------------------------------------------------ loading

TEST_F(Pieces, UnNouveauModeleALaDeviseEtLesExercicesDeLaSociete)
{
    // The company's currency has to be set before Init, which copies it into the new model. It
    // differs from the 'E' that modele() stores, so the two sources cannot be confused.
    core::dossier().MonnaieDossier = QStringLiteral("F");
    ClsPiece p;
    EXPECT_TRUE(p.Init());
    EXPECT_TRUE(p.vCode().isEmpty());
    EXPECT_EQ(p.vDevise(), QStringLiteral("F"));
    EXPECT_EQ(p.vDebProg(), core::dossier().DateDebutExercices);
    EXPECT_EQ(p.vFinProg(), core::dossier().DateFinExercices);
    EXPECT_EQ(p.vJourProg(), 1);
    EXPECT_EQ(p.vInter(), 1);
    EXPECT_TRUE(p.vDateProg().isEmpty());
    // The object keeps the code it was asked for even though Init fails, so a caller has to test
    // the result: a filled vCode does not prove that a model was found.
    EXPECT_FALSE(p.Init(QStringLiteral("X"))) << "a code of no model, without mode, is mode 0";
    EXPECT_EQ(p.vCode(), QStringLiteral("X"));
}

TEST_F(Pieces, LesLignesSontLuesUneParUneEtLesPostesJusquAuPremierManquant)
{
    loyer();
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("LOYER")));
    EXPECT_EQ(p.vType(), QStringLiteral("A"));
    EXPECT_EQ(p.vDebProg(), jour(2008, 1, 1));
    EXPECT_EQ(p.vJourProg(), 1) << "a stored day of 0 loads as 1";
    EXPECT_EQ(p.vInter(), 1);
    EXPECT_TRUE(p.vDateProg().isEmpty());
    EXPECT_EQ(p.vCmpt(2), QStringLiteral("445660"));
    EXPECT_TRUE(p.vCmpt(3).isEmpty());
    EXPECT_TRUE(p.vCmpt(4).isEmpty());
    EXPECT_EQ(p.vCmpt(5), QStringLiteral("401000"));
    EXPECT_EQ(p.vSens(5), -1);
    EXPECT_EQ(p.vFormule(5), QStringLiteral("SOLDE"));
    EXPECT_EQ(p.vAposte(1, 2), QStringLiteral("BUREAU"));
    EXPECT_EQ(p.vApourcent(1, 1), 60.0);
    EXPECT_TRUE(p.vAposte(1, 4).isEmpty()) << "post 3 is missing: the reading of the line's posts ends there";
}

TEST_F(Pieces, LaCopieGardeToutSaufLeCodeEtLeMode3DonneLeCodeLibreSuivant)
{
    loyer();
    ClsPiece p;
    // A copy takes the lines and posts of the source but not its code, so that it has to receive
    // one of its own before it can be a separate model.
    EXPECT_TRUE(p.Init(QStringLiteral("LOYER"), ModeCopie));
    EXPECT_TRUE(p.vCode().isEmpty());
    EXPECT_EQ(p.vNom(), QStringLiteral("Loyer"));
    EXPECT_EQ(p.vAposte(1, 1), QStringLiteral("ATELIER"));
    // The source's code remains available here after vCode has been emptied.
    EXPECT_EQ(p.dernierCode(), QStringLiteral("LOYER"));
    modele(QStringLiteral("M07"));
    EXPECT_TRUE(p.Init(QString(), ModeCreationCode));
    // With LOYER and M07 in the table, the proposed code comes from M07: its number goes from 07
    // to 08 and the leading zero is kept.
    EXPECT_EQ(p.vCode(), QStringLiteral("M08"));
    // The same object held the copy of LOYER just before, so this also shows that Init clears the
    // lines of the previous load.
    EXPECT_TRUE(p.vCmpt(1).isEmpty());
}

// ------------------------------------------------------------------ writing

TEST_F(Pieces, UnModeleEcritSeRelitEtUneLigneEnleveeNeRevientPas)
{
    loyer();
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("LOYER")));
    // A text of month and year stands for the first day of that month: "03/08" is read back below
    // as 1 March 2008.
    p.setDebProg(vb::Variant(QStringLiteral("03/08")));
    p.setJourProg(31);
    p.setDateProg(vb::Variant(QStringLiteral("31/03/08")));
    p.EnleveLigneEnMemoire(1);
    EXPECT_EQ(p.vCmpt(1), QStringLiteral("445660")) << "the lines below move up";
    EXPECT_EQ(p.vCmpt(4), QStringLiteral("401000"));
    EXPECT_TRUE(p.vAposte(1, 1).isEmpty()) << "the posts moved with their line";
    // This is the supplier's line, number 5 before the removal. It had no post, so the single row
    // expected in PieceA after the write can come from here alone.
    p.setAposte(4, 1, QStringLiteral("BUREAU"));
    p.setApourcent(4, 1, 100);
    EXPECT_TRUE(p.analytiqueModifie());
    // The test goes on after any result but the refusal, and shows the model's own message if the
    // write was refused.
    ASSERT_NE(p.Maj(), MajNonEcrite) << p.Meserreur().toStdString();
    EXPECT_EQ(lignesDe(QStringLiteral("PieceL"), QStringLiteral("LOYER")), 2);
    EXPECT_EQ(lignesDe(QStringLiteral("PieceA"), QStringLiteral("LOYER")), 1) << "the former line 1's posts are gone";

    // A second object is loaded so that the values compared come from the database and not from
    // what p still holds in memory.
    ClsPiece q;
    ASSERT_TRUE(q.Init(QStringLiteral("LOYER")));
    EXPECT_EQ(q.vDebProg(), jour(2008, 3, 1));
    EXPECT_EQ(q.vDateProg(), jour(2008, 3, 31));
    EXPECT_EQ(q.vJourProg(), 31);
    EXPECT_EQ(q.vCmpt(1), QStringLiteral("445660"));
    EXPECT_EQ(q.vFormule(1), QStringLiteral("TVA(#1)"));
    EXPECT_TRUE(q.vCmpt(5).isEmpty());
    EXPECT_EQ(q.vAposte(4, 1), QStringLiteral("BUREAU"));
    EXPECT_EQ(q.vApourcent(4, 1), 100.0);
}

struct CasControle
{
    const char* nom;
    bool automatique;
    const char* journal;
    const char* compte;
    const char* message;
};

// GoogleTest finds this function through the namespace of its argument and uses it to show the
// case by name in a failure, where it would otherwise print the bytes of the structure.
void PrintTo(const CasControle& c, std::ostream* os)
{
    *os << c.nom;
}

// Pieces already brings the GoogleTest base class, so the parameter is added with
// WithParamInterface; TestWithParam would bring that base in a second time.
class ControleModele : public Pieces, public ::testing::WithParamInterface<CasControle>
{
};

TEST_P(ControleModele, RefuseAvecSonMessage)
{
    const CasControle& c = GetParam();
    // The journal is of type V while the model below is of type A, which is what the case of the
    // differing types relies on.
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')"));
    ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("M1"), ModeCreation));
    p.setNom(QStringLiteral("Modèle"));
    p.setType(QStringLiteral("A"));
    p.setAuto(c.automatique);
    // A new model starts with an interval of 1, so it must be set to 0 for the missing interval to
    // be reported.
    if (c.automatique) p.setInter(0);
    p.setJournal(QString::fromUtf8(c.journal));
    p.setCmpt(1, QString::fromUtf8(c.compte));
    // No box is shown with the messages off, but the text is still kept and can be read through
    // Meserreur.
    p.SetMessage(false);
    EXPECT_EQ(p.Maj(), MajNonEcrite);
    EXPECT_EQ(p.Meserreur(), QString::fromUtf8(c.message));
    // The refusal must come before anything is stored: not even the header row may be left behind.
    EXPECT_EQ(nombre(QStringLiteral("PieceE")), 0);
}

// The first case lacks two fields and expects both in a single message, separated by a comma. The
// last has no journal either, yet only its missing lines are reported: the journal is required of
// a programmed model, not of an ordinary one.
INSTANTIATE_TEST_SUITE_P(Modeles, ControleModele,
    ::testing::Values(
        CasControle { "ProgrammeSansIntervalleNiJournal", true, "", "601000",
            "Veuillez renseigner l'intervalle mensuel,le code du journal." },
        CasControle { "JournalInconnu", false, "XX", "601000", "Le journal 'XX' n'existe pas.@Vous devez le créer." },
        CasControle { "JournalDUnAutreType", false, "VT", "601000",
            "Veuillez modifier le type de la pièce @ou le code du journal @pour que ceux-ci soient du même type." },
        CasControle { "SansLigne", false, "", "",
            "Veuillez définir le contenu de cette pièce,@en saisissant au moins une ligne d'écriture." }),
    vztest::NomLisible());

// ------------------------------------------------------------------ schedule

struct CasEcheance
{
    const char* nom;
    int jourProg, intervalle;
    // An empty variant means no date: for dateProg, a model never generated; for precedente, no
    // earlier due date to start from; for attendue, no further due date.
    vb::Variant dateProg, precedente, attendue;
};

void PrintTo(const CasEcheance& c, std::ostream* os)
{
    *os << c.nom;
}

class Echeance : public Pieces, public ::testing::WithParamInterface<CasEcheance>
{
};

TEST_P(Echeance, DeJanvierADecembre2008)
{
    const CasEcheance& c = GetParam();
    ClsPiece p;
    ASSERT_TRUE(p.Init());
    p.setDebProg(vb::Variant(QStringLiteral("01/08")));
    p.setFinProg(vb::Variant(QStringLiteral("12/08")));
    p.setJourProg(c.jourProg);
    p.setInter(c.intervalle);
    p.setDateProg(c.dateProg);
    // GetNextdate reads the schedule set on the object just above, and the argument, when it is
    // given, replaces the last programmed date as the starting point.
    EXPECT_EQ(p.GetNextdate(c.precedente), c.attendue);
}

// The day is cut to the length of the month: 31 gives 29 February and 30 April 2008. From 15
// November, three months lead to February 2009, past the end, so nothing is due. A given previous
// date wins over the stored one: 10 May plus two months is 10 July, though January is stored. From
// 10 November 2007 the next date would be 10 December, before the start, and the result is empty.
INSTANTIATE_TEST_SUITE_P(Modele, Echeance,
    ::testing::Values(CasEcheance { "JamaisGenere", 31, 1, {}, {}, jour(2008, 1, 31) },
        CasEcheance { "ApresJanvierFevrierBissextile", 31, 1, jour(2008, 1, 31), {}, jour(2008, 2, 29) },
        CasEcheance { "Le31AvrilEstLe30", 31, 1, jour(2008, 3, 31), {}, jour(2008, 4, 30) },
        CasEcheance { "ApresDecembreRien", 31, 1, jour(2008, 12, 31), {}, {} },
        CasEcheance { "TrimestreAuDelaDeLaFin", 15, 3, jour(2008, 11, 15), {}, {} },
        CasEcheance { "DepuisUneEcheancePrecedente", 10, 2, jour(2008, 1, 10), jour(2008, 5, 10), jour(2008, 7, 10) },
        CasEcheance { "PrecedenteAvantLeDebut", 10, 1, {}, jour(2007, 11, 10), {} }),
    vztest::NomLisible());

TEST_F(Pieces, LesModelesProgrammesSeParcourentDansLOrdreDesCodes)
{
    modele(QStringLiteral("A1"), true);
    modele(QStringLiteral("B1"), false);
    modele(QStringLiteral("C1"), true);
    ClsPiece p;
    QStringList vus;
    // Each call receives the code found by the one before and returns the next programmed model,
    // so an empty code starts the walk and an empty result ends it. B1 is passed over because it
    // is not automatic.
    for (QString code = p.GetAGenerer(vb::Variant(), QString()); !code.isEmpty();
        code = p.GetAGenerer(vb::Variant(), code)) {
        vus << code;
        EXPECT_EQ(p.vCode(), code) << "the model found becomes the object's";
    }
    EXPECT_EQ(vus, QStringList({ "A1", "C1" }));
}

// ------------------------------------------------------------------ formulas

TEST_F(Pieces, UneFormuleRefuseeEstMontreeSousErreurDeSaisie)
{
    ClsPiece p;
    ASSERT_TRUE(p.Init());
    // The text is passed as a variable because the check rewrites it: the missing multiplication
    // sign is added and T becomes TVA.
    QString f = QStringLiteral("2T(#1)");
    EXPECT_TRUE(p.IsFormuleOk(f, 5));
    EXPECT_EQ(f, QStringLiteral("2*TVA(#1)"));
    EXPECT_TRUE(ecran->boites().isEmpty());
    f = QStringLiteral("SOLDE");
    EXPECT_FALSE(p.IsFormuleOk(f, 1));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Erreur de saisie"));
    EXPECT_EQ(p.Meserreur(), QStringLiteral("La formule 'SOLDE' ne doit pas se trouver sur la première ligne."));
    p.SetMessage(false);
    f = QStringLiteral("SOLDE+1");
    EXPECT_FALSE(p.IsFormuleOk(f, 3));
    EXPECT_EQ(ecran->boites().size(), 1) << "messages off: nothing shown";
    EXPECT_EQ(p.Meserreur(), QStringLiteral("Le mot 'SOLDE' doit être saisi sans complément."));
}

// ------------------------------------------------------------------ deletion and list

TEST_F(Pieces, SupprimerEnleveEnteteLignesEtPostesDuSeulModele)
{
    // LOYER is the witness: its rows in the three tables must survive the deletion of the other
    // model.
    loyer();
    // The apostrophe would end the SQL text early if a deletion put the code in its statement
    // without quoting it.
    const QString quote = QStringLiteral("L'A");
    modele(quote);
    ligne(quote, 1, QStringLiteral("601000"), 1, QStringLiteral("1"));
    poste(quote, 1, 1, QStringLiteral("ATELIER"), 100);
    ClsPiece p;
    ASSERT_TRUE(p.Init(quote));
    EXPECT_TRUE(p.Supprime(quote));
    for (const QString& t : { QStringLiteral("PieceE"), QStringLiteral("PieceL"), QStringLiteral("PieceA") }) {
        EXPECT_EQ(lignesDe(t, quote), 0) << t.toStdString();
        EXPECT_GT(lignesDe(t, QStringLiteral("LOYER")), 0) << t.toStdString();
    }
}

TEST_F(Pieces, SupprimerDeuxModelesMarquesDontUnReserveAilleurs)
{
    for (const char* c : { "M1", "M2", "M3" })
        modele(QString::fromLatin1(c));
    // Another user holds M2 before the deletion starts; the empty result means that the
    // reservation was granted.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("21=M2"), QStringLiteral("21=M2")).isEmpty());
    ClsPiece p;
    auto l = liste(QStringLiteral("LPIECES"), QStringLiteral("PieceE"), &p);
    marque(*l, { "M1", "M2" });
    // The answer has to be prepared before the call, since the confirmation is asked while
    // FromQorListe is running.
    ecran->reponds(QStringLiteral("Oui"));
    int action = 4;
    p.FromQorListe(*l, QStringLiteral("LPIECES"), action);
    // One box is the confirmation for the whole selection, the other the refusal for M2. M1 is
    // deleted without a box of its own.
    ASSERT_EQ(ecran->boites().size(), 2) << p.Meserreur().toStdString();
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Voulez-vous vraiment supprimer ces pièces ?"));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Suppression Pièces automatiques"));
    EXPECT_EQ(ecran->boites()[1].titre, QStringLiteral("Accès refusé - Suppression Pièce automatique M2"));
    // The refusal of one model does not undo or prevent the deletion of another: M1 is gone, M2
    // stays because it is reserved, and M3 was never marked.
    EXPECT_EQ(codes(), QStringList({ "M2", "M3" }));
    EXPECT_EQ(l->NbrTotal(), 2) << "the list no longer shows M1";
    // Two models were marked, but the user log receives a single deletion entry.
    EXPECT_EQ(nombre(QStringLiteral("HUtil WHERE action = 'Suppression de pièces automatiques'")), 1);
}

TEST_F(Pieces, LImpressionDeLaListeSeNoteAuJournalDesUtilisateurs)
{
    modele(QStringLiteral("M1"));
    ClsPiece p;
    auto l = liste(QStringLiteral("LPIECES"), QStringLiteral("PieceE"), &p);
    int action = 6;
    p.FromQorListe(*l, QStringLiteral("LPIECES"), action);
    EXPECT_EQ(nombre(QStringLiteral("HUtil WHERE action = 'Edition de pièces automatiques'")), 1);
}

TEST(FiltrePieces, LesDeuxCasesCocheesOuAucuneNeFiltrentRien)
{
    // The condition is compared as text, so the spelling matters here, including the capital that
    // differs between the two results, although Jet itself ignores case in column names.
    EXPECT_EQ(ClsPiece::ConditionFiltre(true, false), QStringLiteral("PieceE.automatique<>0"));
    EXPECT_EQ(ClsPiece::ConditionFiltre(false, true), QStringLiteral("PieceE.Automatique=0"));
    EXPECT_TRUE(ClsPiece::ConditionFiltre(true, true).isEmpty());
    EXPECT_TRUE(ClsPiece::ConditionFiltre(false, false).isEmpty());
}

} // namespace
