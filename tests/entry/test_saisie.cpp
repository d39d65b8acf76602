// What the entry window decides about its header: the vouchers it refuses to open, the journal
// it loads, the months it accepts, the period and the new voucher's reference.

#include "entry/saisie.h"
#include "tests/entry/cas_refus.h"
#include "platform/vb/format.h"
#include "tests/entry/societe_saisie.h"
#include "tests/support/noms.h"
#include "tests/support/texte.h"

using entry::SaisieEcritures;

namespace {

// Checks the header side of the entry window without opening the window itself. Some rules are
// static calls that return a refusal text, where an empty text means accepted. The others work on
// a SaisieEcritures object: ChargeJournal fills its state, then ControleMois, BornesDates,
// MoisChange and NouvellePiece work from the journal loaded there, so a test loads one first. The
// fixture supplies the company's database, and the message boxes raised are read back from ecran.
QString jour(const vb::Variant& d)
{
    return vb::Format(d, QStringLiteral("dd/mm/yyyy"));
}

} // namespace

class EnteteSaisie : public SocieteSaisie
{
};


// The fixture has the same name as the method it tests, so the call in the test body is qualified
// with SaisieEcritures.
class RefusPiece : public SocieteSaisie, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(RefusPiece, UnePieceDonneeNEstOuverteQueModifiable)
{
    const CasRefus& c = GetParam();
    // The voucher is stored first because RefusPiece receives only its number and has to find the
    // state, the carry-forward flag and the declaration by itself.
    entete(7, QStringLiteral("VT"), c.etat, c.report, QString::fromUtf8(c.declaration));
    // An empty expected text means the voucher may be opened. Qt compares a null and an empty
    // QString as equal, so either form of "no refusal" passes.
    EXPECT_EQ(SaisieEcritures::RefusPiece(7), QString::fromUtf8(c.refus));
}

INSTANTIATE_TEST_SUITE_P(Refusees, RefusPiece, ::testing::ValuesIn(kPiecesRefusees), vztest::NomLisible());
// The accepted cases form a second instantiation with its own prefix, so a failure shows at once
// whether a refusal was lost or a good voucher was blocked. States 1 and 0 both open when there is
// no carry-forward and no declaration.
INSTANTIATE_TEST_SUITE_P(Ouvertes, RefusPiece,
    ::testing::Values(CasRefus { "Modifiable", 1, false, "", "" }, CasRefus { "Simulation", 0, false, "", "" }),
    vztest::NomLisible());

TEST_F(EnteteSaisie, UnJournalVideEstRefuse)
{
    // Two spaces, not an empty string: a code made of blanks must count as missing. The "!#"
    // prefix is part of the returned text.
    EXPECT_EQ(SaisieEcritures::ControleJournal(QStringLiteral("  ")),
        QStringLiteral("!#Veuillez renseigner le code du journal à mouvementer."));
    EXPECT_TRUE(SaisieEcritures::ControleJournal(QStringLiteral("VT")).isEmpty());
}

TEST_F(EnteteSaisie, ChargerUnJournalDonneSaNumerotationEtCreeSonCompteDAttente)
{
    SaisieEcritures s;
    // ASSERT rather than EXPECT, since the lines below read a state that means nothing if loading
    // failed.
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("VT")));
    const entry::EtatSaisie& e = s.etat();
    EXPECT_EQ(e.journal, QStringLiteral("VT"));
    EXPECT_EQ(e.typeJournal, QStringLiteral("V"));
    EXPECT_EQ(e.numerotation, QStringLiteral("A"));
    EXPECT_EQ(e.compteAttente, QStringLiteral("471000"));
    // The shortcuts are packed: the journal's third account, its second being empty, is Ctrl+2.
    EXPECT_EQ(e.comptesRaccourcis, (QStringList { QStringLiteral("411000"), QStringLiteral("706000") }));
    EXPECT_EQ(e.legende, QStringLiteral("Saisie des écritures"));
    EXPECT_EQ(jour(e.premiereDate), QStringLiteral("01/01/2007"));
    // The suspense account must really be in the chart of accounts after loading, not just named
    // in the state, and it is created without a message box.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '471000'")).toQVariant().toString(),
        QStringLiteral("Compte d'attente"));
    EXPECT_TRUE(ecran->boites().isEmpty());
}

TEST_F(EnteteSaisie, UnJournalDeTresorerieMontreSonCompteEtSonSolde)
{
    SaisieEcritures s;
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("BQ")));
    EXPECT_EQ(s.etat().legende,
        QStringLiteral("Saisie des écritures - Compte de trésorerie 512000 Banque (Solde : 1249,5)"));
}

TEST_F(EnteteSaisie, UnCompteDeTresorerieAbsentEstCree)
{
    // Points the journal at a new treasury account before loading, because ChargeJournal is what
    // reads it and creates it.
    execute(QStringLiteral("UPDATE Journaux SET cmptsold = '512100' WHERE Code = 'BQ'"));
    SaisieEcritures s;
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("BQ")));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '512100'")).toQVariant().toString(),
        QStringLiteral("Compte de trésorerie"));
    // The caption is built after the creation: it shows the default name just given to the
    // account, and a balance of 0.
    EXPECT_EQ(s.etat().legende,
        QStringLiteral("Saisie des écritures - Compte de trésorerie 512100 Compte de trésorerie (Solde : 0)"));
}

TEST_F(EnteteSaisie, UnJournalInconnuEstDitEtRienNeChange)
{
    SaisieEcritures s;
    // A good journal is loaded first so that the failed load has something to overwrite; VT must
    // still be there afterwards.
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("VT")));
    EXPECT_FALSE(s.ChargeJournal(QStringLiteral("ZZ")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Le journal 'ZZ' n'existe pas."));
    EXPECT_EQ(s.etat().journal, QStringLiteral("VT"));
}

TEST_F(EnteteSaisie, UnJournalClotureDonneLePremierJourApresSaCloture)
{
    clotureJournal(QStringLiteral("VT"), 2008, 1);
    SaisieEcritures s;
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("VT")));
    EXPECT_EQ(jour(s.etat().premiereDate), QStringLiteral("01/02/2008"));
    const QStringList mois = s.etat().moisSaisissables;
    // Twelve rows: "Tous", then the eleven months from February to December 2008. January and the
    // whole of 2007 are gone because the journal is closed up to January 2008.
    ASSERT_EQ(mois.size(), 12);
    EXPECT_EQ(mois.at(0), QStringLiteral("Tous"));
    EXPECT_EQ(mois.at(1), QStringLiteral("février 2008"));
    EXPECT_EQ(mois.last(), QStringLiteral("décembre 2008"));
}

struct CasMois
{
    const char* nom;
    const char* journal;
    bool releve;
    const char* mois;
    const char* refus;
};
// googletest finds this overload by argument lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const CasMois& c, std::ostream* os) { *os << c.nom; }

class ControleMois : public SocieteSaisie, public ::testing::WithParamInterface<CasMois>
{
};

TEST_P(ControleMois, LeMoisEstDansLaPeriodeSaisissable)
{
    const CasMois& c = GetParam();
    // Only VT is closed, so the BQ cases meet the limits of the financial years and not those of a
    // closing.
    clotureJournal(QStringLiteral("VT"), 2008, 1);
    SaisieEcritures s;
    ASSERT_TRUE(s.ChargeJournal(QString::fromUtf8(c.journal)));
    // Set after loading, straight on the state, so that the case's value is the one ControleMois
    // sees.
    s.etat().options.fixe(entry::option::E35, c.releve);
    EXPECT_EQ(s.ControleMois(QString::fromUtf8(c.mois)), QString::fromUtf8(c.refus));
}

// An empty month means the whole period and is refused only when E35 is on and the journal is a
// treasury one. With VT closed up to 01/08, 02/08 is the first month accepted; 12/06 and 01/09
// fall just outside 01/01/07 to 31/12/08.
INSTANTIATE_TEST_SUITE_P(Cas, ControleMois,
    ::testing::Values(CasMois { "VideToutLaPeriode", "VT", false, "", "" },
        CasMois { "VideEnReleveBancaire", "BQ", true, "",
            "!#Vous devez saisir un mois car vous utilisez@le mode saisie relevé bancaire" },
        CasMois { "VideReleveHorsTresorerie", "VT", true, "", "" },
        CasMois { "MoisClotureRefuse", "VT", false, "01/08",
            "!#Vous devez saisir un mois supérieur au dernier mois clôturé du journal.@Le premier mois saisissable est "
            "02/08" },
        CasMois { "MoisSuivantAccepte", "VT", false, "02/08", "" },
        CasMois { "HorsExercices", "BQ", false, "01/09",
            "!#Vous devez saisir un mois appartenant à l'exercice en cours.@Du 01/01/07 au 31/12/08." },
        CasMois { "AvantExercices", "BQ", false, "12/06",
            "!#Vous devez saisir un mois appartenant à l'exercice en cours.@Du 01/01/07 au 31/12/08." }),
    vztest::NomLisible());

TEST_F(EnteteSaisie, LaPeriodeEstLeMoisOuToutCeQuiEstSaisissable)
{
    clotureJournal(QStringLiteral("VT"), 2008, 1);
    SaisieEcritures s;
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("VT")));
    s.BornesDates(QStringLiteral("03/08"));
    EXPECT_EQ(jour(s.etat().debutPeriode), QStringLiteral("01/03/2008"));
    EXPECT_EQ(jour(s.etat().finPeriode), QStringLiteral("31/03/2008"));
    // MoisChange compares with the bounds in force: March is already the period here. Once the
    // period is everything open, the same "03/08" counts as a change.
    EXPECT_FALSE(s.MoisChange(QStringLiteral("03/08")));
    s.BornesDates(QString());
    EXPECT_EQ(jour(s.etat().debutPeriode), QStringLiteral("01/02/2008"));
    EXPECT_EQ(jour(s.etat().finPeriode), QStringLiteral("31/12/2008"));
    EXPECT_TRUE(s.MoisChange(QStringLiteral("03/08")));
}

TEST_F(EnteteSaisie, LaLigneDeLaListeDonneLeMois)
{
    EXPECT_EQ(SaisieEcritures::MoisDeLigne(QStringLiteral("février 2008")), QStringLiteral("02/08"));
    // The list shows "Tous"; the capitals check that case is ignored. It gives an empty month,
    // which BornesDates takes as the whole period.
    EXPECT_EQ(SaisieEcritures::MoisDeLigne(QStringLiteral("TOUS")), QString());
}

TEST_F(EnteteSaisie, LaDateInitialeResteDansLesExercices)
{
    EXPECT_EQ(jour(SaisieEcritures::DateInitiale()), QStringLiteral("20/03/2008"));
    // A date after the last year is brought back to its last day, and one before the first year to
    // its first day.
    vb::Horloge::fixe(vb::DateSerial(2010, 5, 2));
    EXPECT_EQ(jour(SaisieEcritures::DateInitiale()), QStringLiteral("31/12/2008"));
    vb::Horloge::fixe(vb::DateSerial(2005, 5, 2));
    EXPECT_EQ(jour(SaisieEcritures::DateInitiale()), QStringLiteral("01/01/2007"));
}

TEST_F(EnteteSaisie, UneNouvellePieceProposeLaReferenceSuivanteDuJournal)
{
    SaisieEcritures s;
    s.InitialiseEntete();
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("VT")));
    // The currency and the label are set by hand to tell apart what a new voucher keeps (USD) from
    // what it clears (the label).
    s.etat().entete.Devise = QStringLiteral("USD");
    s.etat().entete.LibPiece = QStringLiteral("Ancienne");
    s.NouvellePiece();
    const entry::EtatSaisie& e = s.etat();
    EXPECT_EQ(e.reference, QStringLiteral("FA0100"));
    EXPECT_EQ(e.entete.Piece, 0);
    EXPECT_EQ(e.journalPiece(), QStringLiteral("VT"));
    EXPECT_EQ(jour(e.entete.Date), QStringLiteral("20/03/2008"));
    EXPECT_EQ(e.devisePiece(), QStringLiteral("USD"));
    EXPECT_TRUE(e.libPiece().isEmpty());
    EXPECT_FALSE(e.session.isEmpty());
}

TEST_F(EnteteSaisie, UnJournalANumerotationManuelleNeProposeRien)
{
    SaisieEcritures s;
    s.InitialiseEntete();
    ASSERT_TRUE(s.ChargeJournal(QStringLiteral("OD")));
    s.NouvellePiece();
    EXPECT_TRUE(s.etat().reference.isEmpty());
}

TEST_F(EnteteSaisie, OuvrirUnePieceLitSonEnteteEnModePieceUnique)
{
    entete(7, QStringLiteral("VT"));
    SaisieEcritures s;
    ASSERT_TRUE(s.OuvrePiece(7, 31));
    EXPECT_TRUE(s.etat().pieceUnique);
    EXPECT_EQ(s.etat().numeroUnique, 31);
    EXPECT_EQ(s.etat().journalPiece(), QStringLiteral("VT"));
    EXPECT_EQ(s.etat().libPiece(), QStringLiteral("Facture Dupont"));
    EXPECT_EQ(jour(s.etat().entete.Date), QStringLiteral("05/03/2008"));
    // No voucher 8 was stored, so opening it must fail.
    EXPECT_FALSE(s.OuvrePiece(8, 0));
}
