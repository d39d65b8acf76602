// The account object: loading by number with its customer or supplier details, the load modes,
// the default options of a new account, the write rules of its properties, the movement checks,
// the update (alone or in a batch under the caller's transaction) and the deletion with their
// refusals.

#include "tests/server/societe_serveur.h"

#include "company/transaction.h"
#include "platform/vb/format.h"
#include "server/clscompte.h"
#include "tests/support/noms.h"

namespace {

using server::ClsCompte;
using vb::Currency;

// Two accounts serve the tests: customer 411DUPONT, with details, totals and a payment schedule,
// and 601000, with an analytic split of 60 and 40.
class Compte : public SocieteServeur
{
protected:
    void SetUp() override
    {
        SocieteServeur::SetUp();
        // The lines of the automatic voucher models, whose tables the reference data declares.
        execute(QStringLiteral("CREATE TABLE PieceL (Code TEXT(8), Lig SHORT, Compte TEXT(9))"));
        // Totals are 800 debit and 100 credit on N and 100 debit on N1, with nothing on the other
        // amounts.
        compte(QStringLiteral("411DUPONT"), QStringLiteral("Dupont"),
            QStringLiteral("DebitN, CreditN, Debitn1, FlCech"), QStringLiteral("800, 100, 100, True"));
        // The civility is stored in capitals and the other columns stay Null, so the tests can
        // tell the stored form from the one the object keeps.
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Civilite, Ville, Plafond, CodeGest) "
                               "VALUES ('411DUPONT', 'MONSIEUR', 'Rennes', 1000, 'G1')"));
        compte(QStringLiteral("601000"), QStringLiteral("Achats"), QStringLiteral("FLCana"),
            QStringLiteral("True"));
        execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('601000', 'P1', 60)"));
        execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('601000', 'P2', 40)"));
    }
};

TEST_F(Compte, ChargeParNumeroAvecSesCoordonneesDeTiers)
{
    ClsCompte c;
    EXPECT_TRUE(c.Init(QStringLiteral("411DUPONT")));
    EXPECT_EQ(c.vNom(), QStringLiteral("Dupont"));
    EXPECT_EQ(c.vAttribut(), 70);
    // The civility is put in its own form on loading; the row still holds "MONSIEUR".
    EXPECT_EQ(c.tiers(ClsCompte::Civilite), QStringLiteral("Monsieur"));
    EXPECT_EQ(c.tiers(ClsCompte::Ville), QStringLiteral("Rennes"));
    EXPECT_EQ(c.vTPlaf(), Currency::fromDouble(1000));
    EXPECT_TRUE(c.option(ClsCompte::CEch));
    // Index 2 is the sum of both years: 800 on N plus 100 on N1.
    EXPECT_EQ(c.vDebit(2), Currency::fromDouble(900));
    EXPECT_EQ(c.vCredit(0), Currency::fromDouble(100));
    EXPECT_EQ(c.vNomc(), QStringLiteral("Dupont")) << "an empty short name reads the name";
}

// A field that cannot be read stops neither the load nor the fields after it: none keeps the value
// of the account loaded before. The load answers false, with the error text.
TEST_F(Compte, UnChampIllisiblePendantLeChargementLaisseLaSuiteSeCharger)
{
    execute(QStringLiteral("UPDATE PlanCP SET FlCech = 'illisible' WHERE Compte = '411DUPONT'"));
    ClsCompte c;
    // An account with an analytic split is loaded first, so that anything left over from it would
    // show after the second load.
    ASSERT_TRUE(c.Init(QStringLiteral("601000")));
    // The answer is false although the rest of the account is loaded, so a caller must not take
    // false to mean that the account is missing.
    EXPECT_FALSE(c.Init(QStringLiteral("411DUPONT")));
    EXPECT_TRUE(c.VErreur().startsWith(QStringLiteral("ClsPc (Init)\r\rErreur :")))
        << c.VErreur().toStdString();
    EXPECT_EQ(c.vCompte(), QStringLiteral("411DUPONT"));
    EXPECT_EQ(c.vNom(), QStringLiteral("Dupont"));
    EXPECT_EQ(c.vDebit(2), Currency::fromDouble(900));
    EXPECT_EQ(c.tiers(ClsCompte::Ville), QStringLiteral("Rennes"));
    EXPECT_EQ(c.vAposte(1), QString()) << "the analytic split of the account before";
    EXPECT_EQ(c.dernierIdentifiant(), QStringLiteral("411DUPONT"));
}

// The totals' load goes on past an unreadable field too, and answers whether the account was found.
TEST_F(Compte, UnChampIllisibleDesCumulsLaisseLaSuiteSeCharger)
{
    execute(QStringLiteral(
        "UPDATE PlanCP SET DebitN = 'illisible', DateCreation = #02/01/2008# WHERE Compte = '411DUPONT'"));
    ClsCompte c;
    ASSERT_TRUE(c.Init(QStringLiteral("601000")));
    // Unlike Init, CumulInit answers true here, since the account was found. The unreadable total
    // shows only in VErreur.
    EXPECT_TRUE(c.CumulInit(QStringLiteral("411DUPONT")));
    EXPECT_TRUE(c.VErreur().startsWith(QStringLiteral("ClsPc (CumulInit)"))) << c.VErreur().toStdString();
    EXPECT_EQ(c.vNom(), QStringLiteral("Dupont"));
    // In the SQL the date is written month first: #02/01/2008# is 1 February.
    EXPECT_EQ(vb::Format(c.vDateCreat(), QStringLiteral("dd/mm/yyyy")), QStringLiteral("01/02/2008"));
}

TEST_F(Compte, ChargeLaRepartitionAnalytique)
{
    // The lines are read from the shared cursor up to the next account's: neither its lines nor
    // those of the account loaded before stay.
    compte(QStringLiteral("602000"), QStringLiteral("Fournitures"), QStringLiteral("FLCana"), QStringLiteral("True"));
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('602000', 'P3', 100)"));
    ClsCompte c;
    // The order of loads matters: one line, then two, then one again. Each step would show lines
    // left from the account before.
    ASSERT_TRUE(c.Init(QStringLiteral("602000")));
    EXPECT_EQ(c.vAposte(1), QStringLiteral("P3"));
    ASSERT_TRUE(c.Init(QStringLiteral("601000")));
    EXPECT_EQ(c.vAposte(1), QStringLiteral("P1"));
    EXPECT_EQ(c.vApourcent(2), 40);
    // 601000 has two lines and the next in the table is P3 of 602000: the third place must stay
    // empty.
    EXPECT_EQ(c.vAposte(3), QString());
    ASSERT_TRUE(c.Init(QStringLiteral("602000")));
    EXPECT_EQ(c.vAposte(1), QStringLiteral("P3"));
    // The second place held P2 of 601000 just before and must be emptied by this load.
    EXPECT_EQ(c.vAposte(2), QString());
}

TEST_F(Compte, AnalytiqueRenseigneVeutLOptionEtUnPremierPoste)
{
    compte(QStringLiteral("602000"), QStringLiteral("Achats sans clé"), QStringLiteral("FLCana"),
        QStringLiteral("True"));
    // Three accounts: one with the option and a first code, one without the option, one with the
    // option but no line in PlanAna. Only the first counts as filled in.
    ClsCompte avecCle, tiers, sansCle;
    ASSERT_TRUE(avecCle.Init(QStringLiteral("601000")));
    ASSERT_TRUE(tiers.Init(QStringLiteral("411DUPONT")));
    ASSERT_TRUE(sansCle.Init(QStringLiteral("602000")));
    EXPECT_TRUE(server::AnalytiqueRenseigne(&avecCle));
    EXPECT_FALSE(server::AnalytiqueRenseigne(&tiers));
    EXPECT_FALSE(server::AnalytiqueRenseigne(&sansCle));
    EXPECT_FALSE(server::AnalytiqueRenseigne(nullptr));
}

TEST_F(Compte, ModesDInit)
{
    ClsCompte c;
    QString vide;
    EXPECT_TRUE(c.Init(vide)) << "an empty identifier prepares a new account";
    // In read mode a missing account answers false, yet the object takes the number asked and the
    // defaults of a new account.
    EXPECT_FALSE(c.Init(QStringLiteral("512999"))) << "missing account, mode read";
    EXPECT_EQ(c.vCompte(), QStringLiteral("512999"));
    EXPECT_EQ(c.vTypeTva(), QStringLiteral("F"));
    EXPECT_TRUE(c.Init(QStringLiteral("512999"), server::ModeCreation));
    // A duplicate keeps the data but loses its number and its totals, so the copy has to be given
    // its own number before it is written.
    EXPECT_TRUE(c.Init(QStringLiteral("411DUPONT"), server::ModeDuplication));
    EXPECT_EQ(c.vCompte(), QString());
    EXPECT_EQ(c.vNom(), QStringLiteral("Dupont"));
    EXPECT_EQ(c.vDebit(0), Currency());
}

TEST_F(Compte, NumeroLibreSousUneRacine)
{
    ClsCompte c;
    // The object holds an account under another root, which must not influence the search.
    c.Init(QStringLiteral("411DUPONT"));
    // The root is filled with zeros up to nine characters: "512" gives "512000000". Once that
    // number and the next are taken, the answer is "512000002".
    EXPECT_EQ(c.NextFreeCode(QStringLiteral("512")), QStringLiteral("512000000"));
    compte(QStringLiteral("512000000"), QStringLiteral("Banque"));
    compte(QStringLiteral("512000001"), QStringLiteral("Banque 2"));
    EXPECT_EQ(c.NextFreeCode(QStringLiteral("512")), QStringLiteral("512000002"));
    EXPECT_EQ(c.NextFreeCode(QStringLiteral("5'")), QStringLiteral("5'0000000"))
        << "a root is a value, not SQL";
}

TEST_F(Compte, CumulInitDUnCompteAbsentLaisseLesValeurs)
{
    ClsCompte c;
    ASSERT_TRUE(c.CumulInit(QStringLiteral("411DUPONT")));
    // The failed call leaves the former account in the object. This differs from Init, which takes
    // the number asked even when the account is missing.
    EXPECT_FALSE(c.CumulInit(QStringLiteral("999")));
    EXPECT_EQ(c.vNom(), QStringLiteral("Dupont"));
    EXPECT_EQ(c.vDebit(0), Currency::fromDouble(800));
}

// The start of the number decides the set of preferences: 411 takes P11, P13 and the ceiling P15,
// while 401 takes P12 and P14.
TEST_F(Compte, NouveauClientEtFournisseurPrennentLeursPreferences)
{
    company::PutPref(QStringLiteral("P11"), QStringLiteral("FAMC"));
    company::PutPref(QStringLiteral("P12"), QStringLiteral("FAMF"));
    company::PutPref(QStringLiteral("P13"), QStringLiteral("C30"));
    company::PutPref(QStringLiteral("P14"), QStringLiteral("F60"));
    company::PutPref(QStringLiteral("P15"), QStringLiteral("5000"));
    ClsCompte c;
    EXPECT_TRUE(c.Init(QStringLiteral("411XYZ"), server::ModeCreation));
    EXPECT_EQ(c.vFam(), QStringLiteral("FAMC"));
    EXPECT_EQ(c.tiers(ClsCompte::CodeRgl), QStringLiteral("C30"));
    EXPECT_EQ(c.vTPlaf(), Currency::fromDouble(5000));
    // The details count as changed although no setter was called, because the preferences have
    // filled them.
    EXPECT_TRUE(c.tiersModifies());
    EXPECT_TRUE(c.Init(QStringLiteral("401XYZ"), server::ModeCreation));
    EXPECT_EQ(c.vFam(), QStringLiteral("FAMF"));
    EXPECT_EQ(c.tiers(ClsCompte::CodeRgl), QStringLiteral("F60"));
    // The ceiling preference applies to customers. The 5000 of the account prepared just before
    // must not remain in the object.
    EXPECT_EQ(c.vTPlaf(), Currency());
}

TEST_F(Compte, LaRacineLaPlusLongueDePrefoptDonneLesOptions)
{
    // Roots sorted, as the options window writes them; options: FlCech, Flclet, FLCana...
    vztest::ecrit(dossierSociete() + QStringLiteral("/Prefopt.dat"),
        "\"4\",\"0100000000000\"\r\n\"41\",\"1100000000000\"\r\n\"411\",\"1110000000001\"\r\n\"5\","
        "\"0000000000001\"\r\n");
    ClsCompte c;
    // Roots 4, 41 and 411 all begin this number, and the longest gives the options: its first
    // three flags set CEch, CLet and CAna.
    c.Init(QStringLiteral("4110001"), server::ModeCreation);
    EXPECT_TRUE(c.option(ClsCompte::CEch));
    EXPECT_TRUE(c.option(ClsCompte::CLet));
    EXPECT_TRUE(c.option(ClsCompte::CAna)) << "a customer may carry an analytic split";
    // The line for 411 has its last flag set, as the line for 5 does, but this option is kept for
    // treasury accounts: 512000 gets it below.
    EXPECT_FALSE(c.option(ClsCompte::RPoint)) << "bank reconciliation only for treasury accounts";
    // 401 doesn't begin with 41, so this number falls back on root 4, where only the second flag
    // is set.
    c.Init(QStringLiteral("4010001"), server::ModeCreation);
    EXPECT_FALSE(c.option(ClsCompte::CEch));
    EXPECT_TRUE(c.option(ClsCompte::CLet));
    c.Init(QStringLiteral("512000"), server::ModeCreation);
    EXPECT_TRUE(c.option(ClsCompte::RPoint));
}

// The setters refuse silently: a value that the account's class or another option doesn't allow is
// dropped, and the getter shows what was kept.
TEST_F(Compte, ReglesDEcritureDesProprietes)
{
    ClsCompte c;
    c.Init(QStringLiteral("601000"));
    c.setTva(20);
    EXPECT_EQ(c.vTva(), 0) << "a class 6 account has no VAT rate";
    // The option CEnc is refused on this class 6 account.
    c.setOption(ClsCompte::CEnc, true);
    EXPECT_FALSE(c.option(ClsCompte::CEnc));
    c.setOption(ClsCompte::SQte, false);
    c.setUnit(QStringLiteral("KG"));
    EXPECT_EQ(c.vUnit(), QString()) << "no unit without quantities";
    // With quantities allowed the unit is accepted; clearing the option then erases it, so the two
    // can't contradict each other.
    c.setOption(ClsCompte::SQte, true);
    c.setUnit(QStringLiteral("KG"));
    c.setOption(ClsCompte::SQte, false);
    EXPECT_EQ(c.vUnit(), QString());
    c.setTiers(ClsCompte::Ville, QStringLiteral("Brest"));
    EXPECT_EQ(c.tiers(ClsCompte::Ville), QString()) << "no details on a class 6 account";
    c.setNomc(QString());
    EXPECT_EQ(c.vNomc(), QStringLiteral("Achats"));

    c.Init(QStringLiteral("411DUPONT"));
    // Accepted because the row has FlCech set. SEch depends on CEch: clearing the second clears
    // the first, which is then refused until CEch is set again.
    c.setOption(ClsCompte::SEch, true);
    EXPECT_TRUE(c.option(ClsCompte::SEch));
    c.setOption(ClsCompte::CEch, false);
    EXPECT_FALSE(c.option(ClsCompte::SEch)) << "clearing the schedule clears its entry option";
    c.setOption(ClsCompte::SEch, true);
    EXPECT_FALSE(c.option(ClsCompte::SEch));
}

// ---------------------------------------------------------------------------------------------
// Movement checks, as a table: each rule and its message.

struct CasMouvement
{
    const char* nom;
    const char* compte;
    // 1 for a debit, -1 for a credit, 0 when the side isn't known.
    int sens;
    const char* racines; // nullptr: the journal's
    // 0 means that no amount is passed to MvtOk.
    double montant;
    bool accepte;
    const char* erreur; // the start of VErreur after a refusal or a warning; "" to leave it alone
};

void PrintTo(const CasMouvement& c, std::ostream* os)
{
    *os << c.nom;
}

// Sets up accounts with a known balance and limit, so that each case can stay under its limit or
// go just over it.
class Mouvements : public SocieteServeur, public ::testing::WithParamInterface<CasMouvement>
{
protected:
    void SetUp() override
    {
        SocieteServeur::SetUp();
        // A debit balance of 800 against a ceiling of 1000 leaves room for 200 more.
        compte(QStringLiteral("411CLI"), QStringLiteral("Client"), QStringLiteral("DebitN"),
            QStringLiteral("800"));
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Plafond) VALUES ('411CLI', 1000)"));
        // A supplier is the mirror of a customer: the balance of 900 is on the credit side, and
        // the ceiling of 1000 limits credits.
        compte(QStringLiteral("401FOU"), QStringLiteral("Fournisseur"), QStringLiteral("CreditN"),
            QStringLiteral("900"));
        execute(QStringLiteral("INSERT INTO PlanTiers (Compte, Plafond) VALUES ('401FOU', 1000)"));
        compte(QStringLiteral("512000"), QStringLiteral("Banque"), QStringLiteral("DebitN"),
            QStringLiteral("100"));
        compte(QStringLiteral("530000"), QStringLiteral("Caisse"), QStringLiteral("DebitN"),
            QStringLiteral("100"));
        compte(QStringLiteral("606000"), QStringLiteral("Gelé"), QStringLiteral("FlSGelD, FlSGelC"),
            QStringLiteral("True, True"));
        compte(QStringLiteral("607000"), QStringLiteral("Gelé au débit"), QStringLiteral("FlSGelD"),
            QStringLiteral("True"));
        compte(QStringLiteral("706000"), QStringLiteral("Ventes"));
        // The journal gives class 5 as its allowed roots and an overdraft of 50, which the bank
        // cases use.
        journal(QStringLiteral("BQ"), QStringLiteral("T"), QStringLiteral("Racines, MtDecouvert"),
            QStringLiteral("'5', 50"));
        journal(
            QStringLiteral("VT"), QStringLiteral("V"), QStringLiteral("Racines"), QStringLiteral("'41,7'"));
        // With these two values a credit that takes the cash account below zero is refused, while
        // a bank account beyond its overdraft is accepted with a warning left in VErreur.
        company::PutPref(QStringLiteral("PCAISC"), QStringLiteral("B"));
        company::PutPref(QStringLiteral("PBANC"), QStringLiteral("O"));
    }
};

TEST_P(Mouvements, RegleEtMessage)
{
    const CasMouvement& cas = GetParam();
    ClsCompte c;
    c.SetMessage(false);
    c.Init(QString::fromUtf8(cas.compte));
    c.SetMessage(false);
    // An absent value makes MvtOk read the roots from the journal; a text, given by the case,
    // replaces them.
    const std::optional<QString> racines
        = cas.racines ? std::optional<QString>(QString::fromUtf8(cas.racines)) : std::nullopt;
    const std::optional<double> montant
        = cas.montant != 0 ? std::optional<double>(cas.montant) : std::nullopt;
    // Class 5 accounts go through BQ and the others through VT, since each journal allows its own
    // roots.
    const QString journal
        = QString::fromUtf8(cas.compte).startsWith(u'5') ? QStringLiteral("BQ") : QStringLiteral("VT");
    EXPECT_EQ(c.MvtOk(QString::fromUtf8(cas.compte), cas.sens, journal, racines, montant), cas.accepte);
    // An empty text means that VErreur isn't checked; it doesn't state that VErreur is empty.
    if (*cas.erreur) {
        EXPECT_TRUE(c.VErreur().startsWith(QString::fromUtf8(cas.erreur))) << qPrintable(c.VErreur());
    }
    EXPECT_EQ(ecran->boites().size(), 0) << "a silent object shows nothing";
}

// Limits, by number: the customer at 800 is refused 300 (1100 over 1000) and allowed 100. The
// supplier at 900 is refused 200. The bank at 100 gets a warning for a credit of 200 (100 below
// zero, with 50 allowed) and none for 120 (20 below). A "d" after a root asks for the debit side,
// which a silent object doesn't enforce.
const CasMouvement kMouvements[] = {
    { "CompteGeleDansLesDeuxSens", "606000", -1, "6", 10, false,
        "Le compte '606000' est gelé.@Il ne peut être utilisé." },
    { "GeleAuDebitRefuseLeDebit", "607000", 1, "6", 10, false, "Ce compte est gelé au débit." },
    { "GeleAuDebitPrendLeCredit", "607000", -1, "6", 10, true, "" },
    { "RacineAbsenteDuJournal", "706000", 1, "41,6", 10, false,
        "Ce compte ne peut être mouvementé sur le journal .@Les racines autorisées sont :@41,6" },
    { "RacinesAvecVirguleEtBlanc", "706000", 1, "6, 7", 10, true, "" },
    { "RacineDuJournal", "706000", -1, nullptr, 10, true, "" },
    { "RacineAuDebitSeulementEnSilence", "411CLI", -1, "401,411d", 10, true, "" },
    { "ClientAuDelaDuPlafond", "411CLI", 1, nullptr, 300, false, "Le solde de ce compte est de " },
    { "ClientSousLePlafond", "411CLI", 1, nullptr, 100, true, "" },
    { "FournisseurAuDelaDuPlafond", "401FOU", -1, "401", 200, false, "Le solde de ce compte est de " },
    { "CaisseCreditriceInterdite", "530000", -1, nullptr, 200, false,
        "Le mouvement au crédit est interdit." },
    { "BanqueAuDelaDuDecouvertAcceptee", "512000", -1, nullptr, 200, true, "Le solde de ce compte est de " },
    { "BanqueDansLeDecouvert", "512000", -1, nullptr, 120, true, "" },
    { "SansSensPasDeControleDeSolde", "411CLI", 0, nullptr, 0, true, "" },
};
INSTANTIATE_TEST_SUITE_P(Compte, Mouvements, ::testing::ValuesIn(kMouvements), vztest::NomLisible());

// An account that doesn't exist is refused without any text, so the caller has to tell this case
// apart itself.
TEST_F(Compte, MvtOkDUnCompteAbsentNeChangeRien)
{
    ClsCompte c;
    c.SetMessage(false);
    EXPECT_FALSE(c.MvtOk(QStringLiteral("999999"), 1));
    EXPECT_EQ(c.VErreur(), QString());
}

TEST_F(Compte, RacineAuDebitDemandeConfirmationQuandLObjetParle)
{
    ClsCompte c;
    c.Init(QStringLiteral("411DUPONT"));
    // The answer must be queued before the call that asks. The object isn't silenced here, so the
    // root "411d", which passes without a word in the table above, now asks for confirmation, and
    // "Non" refuses the movement.
    ecran->reponds(QStringLiteral("Non"));
    EXPECT_FALSE(c.MvtOk(QStringLiteral("411DUPONT"), -1, QString(), QStringLiteral("401,411d"), 10.0));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte,
        QStringLiteral("Ce compte doit être mouvementé au débit \nConfirmez-vous votre saisie ?"));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Racines autorisées"));
}

// A missing account is refused both times; the last argument decides whether the user is told with
// a box.
TEST_F(Compte, SaisieDUnCompteAbsent)
{
    ClsCompte c;
    QString code = QStringLiteral("999999");
    EXPECT_FALSE(c.InitIdSaisi(code));
    EXPECT_EQ(ecran->boites().size(), 0) << "the client may offer to create it";
    EXPECT_FALSE(c.InitIdSaisi(code, 0, QString(), std::nullopt, true));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Le compte '999999' n'existe pas."));
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("Compte comptable"));
}

// ---------------------------------------------------------------------------------------------
// Update

TEST_F(Compte, CreationEcritLeCompteSesTiersEtSaRepartition)
{
    ClsCompte c;
    QString numero = QStringLiteral("411NEUF");
    // The number belongs to no account yet, and creation mode prepares the object with that number
    // and the defaults.
    ASSERT_TRUE(c.Init(numero, server::ModeCreation));
    c.setNom(QStringLiteral("Client neuf"));
    c.setTiers(ClsCompte::Ville, QStringLiteral("Quimper"));
    c.setOption(ClsCompte::CAna, true);
    c.setAposte(1, QStringLiteral("P1"));
    c.setApourcent(1, 100);
    // A creation answers MajEcriteListe and a later change MajEcrite, so the caller knows whether
    // its list has a new line or an altered one.
    EXPECT_EQ(c.Maj(), server::MajEcriteListe);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '411NEUF'")),
        vb::Variant("Client neuf"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Ville FROM PlanTiers WHERE Compte = '411NEUF'")),
        vb::Variant("Quimper"));
    // One place of the split was filled, so one row is written; the empty places give none.
    EXPECT_EQ(nombre(QStringLiteral("PlanAna WHERE Compte = '411NEUF'")), 1);
    EXPECT_FALSE(valeur(QStringLiteral("SELECT DateCreation FROM PlanCP WHERE Compte = '411NEUF'")).isNull());

    // The same object is used again: after its first update it stands for an existing account, and
    // the second Maj changes the row.
    c.setNom(QStringLiteral("Client renommé"));
    EXPECT_EQ(c.Maj(), server::MajEcrite) << "a change refreshes the list's line";
}

// Ecrit gives its refusal in VErreur and shows no box, even though messages were not turned off on
// the object.
TEST_F(Compte, EcritRefuseSansDesignationEnSilence)
{
    ClsCompte c;
    c.Init(QStringLiteral("512100"), server::ModeCreation);
    EXPECT_FALSE(c.Ecrit());
    EXPECT_EQ(c.VErreur(), QStringLiteral("Veuillez renseigner la désignation."));
    EXPECT_EQ(ecran->boites().size(), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '512100'")), 0);
}

TEST_F(Compte, UnNumeroAvecApostropheResteUneValeur)
{
    ClsCompte c;
    c.Init(QStringLiteral("6'1"), server::ModeCreation);
    c.setNom(QStringLiteral("Quote"));
    // The analytic code holds a quote as well, so both the account and its split lines go through
    // the SQL with one.
    c.setOption(ClsCompte::CAna, true);
    c.setAposte(1, QStringLiteral("P'1"));
    c.setApourcent(1, 100);
    ASSERT_EQ(c.Maj(), server::MajEcriteListe) << qPrintable(c.VErreur());
    EXPECT_EQ(nombre(QStringLiteral("PlanAna WHERE Compte = '6''1' AND Code = 'P''1'")), 1);
    // Deleting also passes the number through SQL. The two lines of 601000 must remain.
    EXPECT_TRUE(c.Supprime(QStringLiteral("6'1")));
    EXPECT_EQ(nombre(QStringLiteral("PlanAna")), 2) << "only the quoted account's rows went";
}

TEST_F(Compte, CreationSurUnCompteMouvementeRefusee)
{
    // One entry is enough for the account to count as used. The date is 1 March 2008, in the
    // second fiscal year.
    execute(QStringLiteral("INSERT INTO Ecritures (Piece, Journal, [Date], Compte, Montant, Sens) VALUES (1, "
                           "'VT', #03/01/2008#, '411DUPONT', 10, 1)"));
    ClsCompte c;
    // Creation mode is asked for an account that exists: writing it would overwrite that account,
    // which is refused because it has entries.
    c.Init(QStringLiteral("411DUPONT"), server::ModeCreation);
    c.setNom(QStringLiteral("Autre"));
    EXPECT_EQ(c.Maj(), server::MajRefusee);
    ASSERT_GE(ecran->boites().size(), 1);
    EXPECT_TRUE(
        ecran->boites().at(0).texte.endsWith(QStringLiteral("Il ne peut être écrasé par votre saisie.")));
    EXPECT_EQ(
        c.VErreur(), QStringLiteral("Ce compte existe déjà vous ne pouvez pas l'écraser par ces données."));
}

TEST_F(Compte, UneMiseAJourReecritLesTiersQuandUnChampStockeDiffereDeSaForme)
{
    // The row holds Null fields and a civility in capitals: the update writes them as the object
    // keeps them ("" and "Monsieur"), even though none of its values was changed.
    ClsCompte c;
    ASSERT_TRUE(c.Init(QStringLiteral("411DUPONT")));
    // Only the name is changed, in PlanCP; the checks below look at PlanTiers.
    c.setNom(QStringLiteral("Dupont SA"));
    ASSERT_EQ(c.Maj(), server::MajEcrite) << qPrintable(c.VErreur());
    EXPECT_EQ(valeur(QStringLiteral("SELECT Civilite FROM PlanTiers WHERE Compte = '411DUPONT'")),
        vb::Variant("Monsieur"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Interlocuteur FROM PlanTiers WHERE Compte = '411DUPONT'")),
        vb::Variant(""));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Ville FROM PlanTiers WHERE Compte = '411DUPONT'")),
        vb::Variant("Rennes"));
    // The row is rewritten in place, not added a second time.
    EXPECT_EQ(nombre(QStringLiteral("PlanTiers WHERE Compte = '411DUPONT'")), 1);
}

// ---------------------------------------------------------------------------------------------
// Update in a batch

TEST_F(Compte, UnLotHorsTransactionEstRefuseSansRienEcrire)
{
    ClsCompte c;
    ASSERT_TRUE(c.Init(QStringLiteral("411DUPONT")));
    c.setNom(QStringLiteral("Dupont SA"));
    // MajDansLot opens no transaction of its own and relies on the caller's. Without one it
    // refuses before writing anything.
    EXPECT_EQ(c.MajDansLot(), server::MajRefusee);
    EXPECT_EQ(
        valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '411DUPONT'")), vb::Variant("Dupont"));
}

TEST_F(Compte, UnLotAnnuleParSonAppelantLaisseLesComptesCommeAvant)
{
    {
        // The block limits the life of the transaction: leaving it without `valide` rolls
        // everything back, so the checks must stand after the closing brace.
        company::TransactionPoste transaction;
        ASSERT_TRUE(transaction.debutee());
        ClsCompte c;
        ASSERT_TRUE(c.Init(QStringLiteral("411DUPONT")));
        c.setNom(QStringLiteral("Dupont SA"));
        // Index 3 is the previous year's debit, stored in DebitP1.
        c.setDebit(3, Currency::fromDouble(250));
        // As a balance import, the previous year's amounts are written without a carry-forward
        // voucher.
        c.setImportBalance(true);
        ASSERT_EQ(c.MajDansLot(), server::MajEcrite) << qPrintable(c.VErreur());
        // The same object goes on to a second account inside the same transaction, as a batch
        // would do.
        c.Init(QStringLiteral("411NEUF"), server::ModeCreation);
        c.setNom(QStringLiteral("Client neuf"));
        ASSERT_EQ(c.MajDansLot(), server::MajEcriteListe) << qPrintable(c.VErreur());
        EXPECT_EQ(nombre(QStringLiteral("PlanTiers WHERE Compte = '411NEUF'")), 1);
        // Left without its commit: the caller's rollback takes both accounts back.
    }
    EXPECT_EQ(
        valeur(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '411DUPONT'")), vb::Variant("Dupont"));
    // Nz turns the Null of a column that was never filled into 0.
    EXPECT_EQ(
        vb::CDbl(valeur(QStringLiteral("SELECT Nz(DebitP1, 0) FROM PlanCP WHERE Compte = '411DUPONT'"))), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '411NEUF'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanTiers WHERE Compte = '411NEUF'")), 0);
    // Back in capitals: the details rewritten by the first MajDansLot were rolled back too, not
    // just the account's row.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Civilite FROM PlanTiers WHERE Compte = '411DUPONT'")),
        vb::Variant("MONSIEUR"));
}

TEST_F(Compte, ApresUnLotLObjetTientLesTotauxStockesEtLesChangeParDifference)
{
    // The transaction covers both updates, and both are committed together.
    company::TransactionPoste transaction;
    ASSERT_TRUE(transaction.debutee());
    ClsCompte c;
    ASSERT_TRUE(c.Init(QStringLiteral("411DUPONT")));
    c.setDebit(3, Currency::fromDouble(250));
    c.setCredit(3, Currency::fromDouble(40));
    c.setImportBalance(true);
    ASSERT_EQ(c.MajDansLot(), server::MajEcrite) << qPrintable(c.VErreur());
    // Another workstation's movement on N meanwhile would be kept: the next change is a difference.
    execute(QStringLiteral("UPDATE PlanCP SET DebitN = DebitN + 5 WHERE Compte = '411DUPONT'"));
    // The object still believes that the debit is 800, so 810 means 10 more. The row has reached
    // 805 meanwhile, and adding the difference gives 815; writing 810 would lose the other
    // movement of 5.
    c.setDebit(0, Currency::fromDouble(810));
    ASSERT_EQ(c.MajDansLot(), server::MajEcrite) << qPrintable(c.VErreur());
    ASSERT_TRUE(transaction.valide());
    // Read through a second object, so that the stored values are checked and not those the first
    // one keeps.
    ClsCompte lu;
    ASSERT_TRUE(lu.Init(QStringLiteral("411DUPONT")));
    EXPECT_EQ(lu.vDebit(0), Currency::fromDouble(815));
    EXPECT_EQ(lu.vDebit(3), Currency::fromDouble(250));
    EXPECT_EQ(lu.vCredit(3), Currency::fromDouble(40));
    // N at 815 plus the 100 of N1.
    EXPECT_EQ(lu.vDebit(2), Currency::fromDouble(915));
    EXPECT_EQ(c.vDebit(3), lu.vDebit(3));
    EXPECT_EQ(c.vCredit(0), lu.vCredit(0));
}

// ---------------------------------------------------------------------------------------------
// Deletion

TEST_F(Compte, SuppressionDUnCompteMouvementeRefusee)
{
    // The entry is dated 1 March 2008, inside the open fiscal years; entries of the history are
    // treated differently further down.
    execute(QStringLiteral("INSERT INTO Ecritures (Piece, Journal, [Date], Compte, Montant, Sens) VALUES (1, "
                           "'AC', #03/01/2008#, '601000', 10, 1)"));
    ClsCompte c;
    c.SetMessage(false);
    QString message;
    // The reason comes back through the last argument, which lets a silent caller show it in its
    // own way.
    EXPECT_FALSE(c.Supprime(QStringLiteral("601000"), false, &message));
    EXPECT_EQ(message,
        QStringLiteral("Vous ne pouvez pas supprimer ce compte@car il est mouvementé sur l'exercice."));
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '601000'")), 1);
}

TEST_F(Compte, SuppressionRefuseeParLesPiecesAutomatiquesEtLesEcrituresDifferees)
{
    execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte) VALUES ('M1', 1, '601000')"));
    // The account appears here in CompteTVA and not in Compte: each column that names an account
    // has to be searched before a deletion.
    execute(QStringLiteral(
        "INSERT INTO EcrSimple (Compte, CompteTVA, CompteHT) VALUES ('401X', '411DUPONT', '607')"));
    ClsCompte c;
    EXPECT_TRUE(ClsCompte::IsDansEcrDiff(QStringLiteral("411DUPONT"))) << "named only as the VAT account";
    // 601000 has no entry; the automatic voucher line alone is enough to refuse.
    EXPECT_FALSE(c.Supprime(QStringLiteral("601000")));
    EXPECT_EQ(c.VErreur(),
        QStringLiteral(
            "Ce compte est présent dans les pièces automatiques !@Vous ne pouvez pas le supprimer."));
    EXPECT_FALSE(c.Supprime(QStringLiteral("411DUPONT")));
    EXPECT_EQ(c.VErreur(),
        QStringLiteral("Ce compte est présent dans écritures différées !@Vous ne pouvez pas le supprimer."));
}

TEST_F(Compte, SuppressionDUnCompteInutiliseAvecSesLignes)
{
    // With the split lines of the fixture, the account has rows in two dependent tables, and both
    // must be emptied with it.
    execute(QStringLiteral("INSERT INTO PlanRib (Compte, Banque) VALUES ('601000', '30004')"));
    ClsCompte c;
    EXPECT_TRUE(c.Supprime(QStringLiteral("601000")));
    EXPECT_EQ(nombre(QStringLiteral("PlanCP WHERE Compte = '601000'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanAna WHERE Compte = '601000'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("PlanRib WHERE Compte = '601000'")), 0);
}

TEST_F(Compte, SuppressionDUnCompteDeLHistoriqueLeGeleSurOui)
{
    // The entry is in HEcritures, the history, and dated 2006, before the open years.
    execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Journal, [Date], Compte, Montant, Sens) "
                           "VALUES (1, 1, 'AC', #03/01/2006#, '601000', 10, 1)"));
    ClsCompte c;
    // The question must have its answer ready. "Oui" freezes the account on both sides instead of
    // deleting it, so Supprime still answers false.
    ecran->reponds(QStringLiteral("Oui"));
    EXPECT_FALSE(c.Supprime(QStringLiteral("601000")));
    EXPECT_EQ(
        valeur(QStringLiteral("SELECT FlSGelD FROM PlanCP WHERE Compte = '601000'")), vb::Variant(true));
    EXPECT_EQ(
        valeur(QStringLiteral("SELECT FlSGelC FROM PlanCP WHERE Compte = '601000'")), vb::Variant(true));
}

// The carry-forward voucher of the N-1 balance on the closing journal.
struct CasReport
{
    const char* nom;
    const char* journalPref; // CLOTBJOU
    // Stored in DebitP1 and CreditP1; their difference is the balance to carry forward.
    double debitN1, creditN1;
    bool ecrit; // MajReport's result
    int pieces; // vouchers of the account's carry-forward afterwards
    double montant; // its line
    int sens;
};

void PrintTo(const CasReport& c, std::ostream* os)
{
    *os << c.nom;
}

const CasReport kReports[] = {
    { "SoldeDebiteur", "RAN", 500, 200, true, 1, 300, 1 },
    { "SoldeCrediteur", "RAN", 0, 750.5, true, 1, 750.5, -1 },
    { "SoldeNulRienNEstEcrit", "RAN", 400, 400, true, 0, 0, 0 },
    { "JournalAbsentRefuse", "ZZ", 500, 0, false, 0, 0, 0 },
    { "PreferenceVideRefusee", "", 500, 0, false, 0, 0, 0 },
};

// Serves both the table of cases and the single tests below; the latter have no parameter and must
// not call GetParam.
class Reports : public SocieteServeur, public ::testing::WithParamInterface<CasReport>
{
protected:
    void SetUp() override
    {
        SocieteServeur::SetUp();
        // The table's "ZZ" is not created, so a preference naming it points to a missing journal.
        journal(QStringLiteral("RAN"), QStringLiteral("D"));
        // An earlier voucher: the new one takes the next number.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date]) VALUES (7, 'AC', #01/15/2007#)"));
    }
    // Counts the lines by account and label, whatever FlReport holds, so a generated carry-forward
    // line is counted too.
    long lignesReport()
    {
        return nombre(QStringLiteral("Ecritures WHERE Compte = '110000' AND LibManu = 'Report à nouveau'"));
    }
};

TEST_P(Reports, VoucherDuSoldeN1)
{
    const CasReport& cas = GetParam();
    company::PutPref(QStringLiteral("CLOTBJOU"), QString::fromUtf8(cas.journalPref));
    // The amounts are written into the SQL by QString::arg, which uses a decimal point whatever
    // the locale, as SQL needs for 750.5.
    compte(QStringLiteral("110000"), QStringLiteral("Report"), QStringLiteral("DebitP1, CreditP1"),
        QStringLiteral("%1, %2").arg(cas.debitN1).arg(cas.creditN1));
    ClsCompte c;
    c.SetMessage(false);
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    EXPECT_EQ(c.MajReport(), cas.ecrit);
    // The text about something that doesn't exist must be there exactly when the update is
    // refused.
    EXPECT_EQ(c.VErreur().contains(QStringLiteral("n'existe pas")), !cas.ecrit) << c.VErreur().toStdString();
    EXPECT_EQ(lignesReport(), cas.pieces);
    // The one voucher already there, number 7, plus the carry-forward if there is one.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1 + cas.pieces) << "no voucher without its line";
    if (cas.pieces == 0) return;
    // The highest number was 7, so the new voucher takes 8.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Piece FROM Ecritures WHERE Compte = '110000'")), vb::Variant(8));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Journal FROM EcrEnt WHERE Piece = 8")), vb::Variant(QStringLiteral("RAN")));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Journal FROM Ecritures WHERE Piece = 8")),
        vb::Variant(QStringLiteral("RAN")));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Piece = 8"))), cas.montant);
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT Sens FROM Ecritures WHERE Piece = 8"))), cas.sens);
    // The amount is kept positive and Sens gives the side, so Signe stays at 1 even for a credit.
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT Signe FROM Ecritures WHERE Piece = 8"))), 1);
    // The voucher's header must hold the same amount as its line, on the same side.
    const char* cote = cas.sens == 1 ? "Debit" : "Credit";
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT %1 FROM EcrEnt WHERE Piece = 8").arg(QLatin1String(cote)))),
        cas.montant);
    EXPECT_EQ(valeur(QStringLiteral("SELECT [Date] FROM Ecritures WHERE Piece = 8")),
        vb::Variant(vb::DateSerial(2007, 1, 1)))
        << "dated the first day of the fiscal year";
}

INSTANTIATE_TEST_SUITE_P(Compte, Reports, ::testing::ValuesIn(kReports), vztest::NomLisible());

TEST_F(Reports, UnNouveauSoldeRemplaceLeReportPrecedentEtUnSoldeNulLeRetire)
{
    company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("RAN"));
    compte(QStringLiteral("110000"), QStringLiteral("Report"), QStringLiteral("DebitP1"), QStringLiteral("100"));
    // A generated carry-forward line of the account stays whatever happens.
    execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal, [Date], Compte, Montant, Sens, LibManu, "
                           "FlReport) VALUES (7, '000', 'RAN', #01/01/2007#, '110000', 5, 1, 'Report à nouveau', 1)"));
    ClsCompte c;
    c.SetMessage(false);
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    // First carry-forward: 100 on the debit, as a new voucher beside number 7.
    ASSERT_TRUE(c.MajReport());
    // Changed in the object and not in the table: MajReport works on the amounts the object holds.
    // 100 - 250 gives 150 on the credit.
    c.setCredit(3, Currency::fromDouble(250));
    ASSERT_TRUE(c.MajReport());
    // The generated line, with FlReport 1, and the new one. Three would mean that the first
    // carry-forward had stayed.
    EXPECT_EQ(lignesReport(), 2);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2) << "the first carry-forward voucher went with its line";
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE FlReport = 0"))), 150);
    EXPECT_EQ(vb::CInt(valeur(QStringLiteral("SELECT Sens FROM Ecritures WHERE FlReport = 0"))), -1);
    // Debit and credit are now both 250: the balance is zero, so the carry-forward is taken away
    // and not replaced. The generated line and voucher 7 remain.
    c.setDebit(3, Currency::fromDouble(250));
    ASSERT_TRUE(c.MajReport());
    EXPECT_EQ(lignesReport(), 1);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
}

TEST_F(Reports, UnReportDeclareEnTvaResteEtLaMiseAJourEstRefusee)
{
    company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("RAN"));
    compte(QStringLiteral("110000"), QStringLiteral("Report"), QStringLiteral("DebitP1"), QStringLiteral("100"));
    ClsCompte c;
    c.SetMessage(false);
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    ASSERT_TRUE(c.MajReport());
    // The voucher written just above, number 8, is marked as declared, which locks it.
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'INIT' WHERE Piece = 8"));
    c.setCredit(3, Currency::fromDouble(250));
    EXPECT_FALSE(c.MajReport());
    EXPECT_TRUE(c.VErreur().startsWith(QStringLiteral("La pièce 8 a été déclarée en TVA (Déclaration INIT)."))) << c.VErreur().toStdString();
    // The refusal comes before the former line is removed: it stays with its 100, and no second
    // voucher appears.
    EXPECT_EQ(lignesReport(), 1);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures WHERE Piece = 8"))), 100);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
}

} // namespace

namespace {

    // An account whose N-1 debit goes from 100 to 300 through Maj, with the questions answered
    // from `reponses`: what stands afterwards.
    struct CasMajN1
    {
        const char* nom;
        const char* paffn1; // PAFFN1
        const char* avant; // "" no carry-forward line yet, "ecrite" the one Maj wrote before,
                           // "lettree" that one lettered, "generee" a line of the year-end carry-forward
        bool journalClos;
        // When true, the previous year's amounts become 300 debit and 100 credit.
        bool changeN1; // false: only the name changes
        const char* reponses; // answers to the questions, in order, separated by "|"
        bool ecrit; // Maj wrote the account
        const char* derniereBoite; // the start of the last box's text ("" none)
        const char* titre; // its title
        double report; // the carry-forward line of the account afterwards (0: none)
        double debitN, totDebN; // the account's and the journal's N debit afterwards
    };

    void PrintTo(const CasMajN1& c, std::ostream* os)
    {
        *os << c.nom;
    }

    // When written, the carry-forward is 300 - 100 = 200, on the account and on the journal alike.
    // With "ecrite", the former 100 leaves the totals before the 200 enters, so they end at 200
    // and not 300. A closed journal, a lettered line or a generated one refuses the whole update,
    // and the account keeps its former amounts.
    const CasMajN1 kMajN1[] = {
        { "QuestionOuiEcritLeReport", "", "", false, true, "Oui|Oui", true, "Vous venez de saisir les montants de l'exercice N-1,",
            "Modification N-1", 200, 200, 200 },
        { "QuestionNonNEcritRien", "", "", false, true, "Oui|Non", false, "Vous venez de saisir les montants de l'exercice N-1,",
            "Modification N-1", 0, 0, 0 },
        { "PreferenceNSansQuestion", "N", "", false, true, "Oui", true, "Vous avez modifié le débit et/ou le crédit de l'exercice n-1.",
            "Mise à jour", 200, 200, 200 },
        { "ReportPrecedentRemplace", "", "ecrite", false, true, "Oui|Oui", true, "Vous avez modifié le débit et/ou le crédit de l'exercice n-1.\nLes écritures de report",
            "Modification N-1", 200, 200, 200 },
        { "JournalCloture", "", "", true, true, "Oui", false, "Vous avez modifié le débit et/ou le crédit de l'exercice n-1.\nOr les écritures",
            "Mise à jour", 0, 0, 0 },
        { "ReportLettre", "", "lettree", false, true, "Oui", false, "L'écriture de report à nouveau du compte 110000 est\nlettrée, \nAucune modification",
            "Mise à jour", 0, 0, 0 },
        { "ReportGenereParLaCloture", "", "generee", false, true, "Oui", false, "Vous avez modifié le débit et/ou le crédit de l'exercice n-1.\nOr les écritures correspondant à ces montants ne peuvent\nêtre modifiées :\nLes écritures de report correspondent",
            "Mise à jour", 0, 0, 0 },
        { "MontantsInchanges", "", "", false, false, "", true, "", "", 0, 0, 0 },
    };

    class MajN1 : public SocieteServeur, public ::testing::WithParamInterface<CasMajN1>
    {
    };

} // namespace

TEST_P(MajN1, ReportDesMontantsN1)
{
    const CasMajN1& cas = GetParam();
    company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("RAN"));
    company::PutPref(QStringLiteral("PAFFN1"), QString::fromUtf8(cas.paffn1));
    // The carry-forward is dated 1 January 2007, so a journal closed up to 31 January 2007 can't
    // take it.
    journal(QStringLiteral("RAN"), QStringLiteral("D"), QStringLiteral("DernMoisClot"),
        cas.journalClos ? QStringLiteral("#01/31/2007#") : QStringLiteral("Null"));
    compte(QStringLiteral("110000"), QStringLiteral("Report"), QStringLiteral("DebitP1"), QStringLiteral("100"));
    const QString avant = QString::fromUtf8(cas.avant);
    double ancien = 0; // the former line's weight on the N totals
    if (!avant.isEmpty()) {
        // The former line, counted in the totals as Maj counts it.
        ancien = 100;
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], LibPiece, Debit) VALUES "
                               "(5, 'RAN', #01/01/2007#, 'Report à nouveau', 100)"));
        execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal, [Date], Compte, Montant, Sens, "
                               "LibManu, FlReport, CarLett) VALUES (5, '000', 'RAN', #01/01/2007#, '110000', 100, 1, "
                               "'Report à nouveau', %1, %2)")
                    .arg(avant == QLatin1String("generee") ? 2 : 0)
                    .arg(avant == QLatin1String("lettree") ? QStringLiteral("'A'") : QStringLiteral("''")));
        // The account and the journal must both count the former line, or its removal would leave
        // them at -100.
        execute(QStringLiteral("UPDATE PlanCP SET DebitN = 100 WHERE Compte = '110000'"));
        execute(QStringLiteral("UPDATE Journaux SET TotDebN = 100 WHERE Code = 'RAN'"));
    }
    // Answers are queued in the order of the questions. Empty parts are skipped, so the case
    // without a question queues none.
    for (const QString& r : QString::fromUtf8(cas.reponses).split(u'|', Qt::SkipEmptyParts))
        ecran->reponds(r);

    ClsCompte c;
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    if (cas.changeN1)
        c.setDebit(3, Currency::fromDouble(300));
    else
        c.setNom(QStringLiteral("Report à nouveau"));
    // Without a change to N-1 this sets 0 on a credit that was never filled, which must not count
    // as a modification or raise a question.
    c.setCredit(3, Currency::fromDouble(cas.changeN1 ? 100 : 0));
    // Both results that mean a written account count as success; only MajRefusee is a refusal.
    EXPECT_EQ(c.Maj() != server::MajRefusee, cas.ecrit) << c.VErreur().toStdString();

    const QString derniere = QString::fromUtf8(cas.derniereBoite);
    if (derniere.isEmpty()) {
        EXPECT_TRUE(ecran->boites().isEmpty());
    } else {
        ASSERT_FALSE(ecran->boites().isEmpty());
        EXPECT_TRUE(ecran->boites().last().texte.startsWith(derniere)) << ecran->boites().last().texte.toStdString();
        EXPECT_EQ(ecran->boites().last().titre, QString::fromUtf8(cas.titre));
    }
    // The account's own row is refused together with its carry-forward: DebitP1 is 300 when all
    // was written and stays at 100 otherwise.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT DebitP1 FROM PlanCP WHERE Compte = '110000'"))),
        cas.ecrit && cas.changeN1 ? 300 : 100);
    // Leaves out the lines generated by the closing, whose FlReport isn't 0; Nz counts a Null as
    // 0.
    const long lignes = nombre(QStringLiteral("Ecritures WHERE Compte = '110000' AND Nz(FlReport, 0) = 0"));
    if (cas.report != 0) {
        EXPECT_EQ(lignes, 1);
        EXPECT_EQ(vb::CDbl(valeur(QStringLiteral(
                      "SELECT Montant FROM Ecritures WHERE Compte = '110000' AND Nz(FlReport, 0) = 0"))),
            cas.report);
        EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1) << "the former voucher went with its line";
    } else {
        // After a refusal the former line must still be there. The generated one isn't in this
        // count, so that case expects 0.
        EXPECT_EQ(lignes, avant == QLatin1String("ecrite") || avant == QLatin1String("lettree") ? 1 : 0);
    }
    // The carry-forward line counts in the N totals as an entered line does.
    const double attendu = cas.ecrit ? cas.debitN : ancien;
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT DebitN FROM PlanCP WHERE Compte = '110000'"))), attendu);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT TotDebN FROM Journaux WHERE Code = 'RAN'"))),
        cas.ecrit ? cas.totDebN : ancien);
    if (cas.ecrit && cas.changeN1) {
        // The new line was added to the N debit in the table, and the object must show the same
        // total without being loaded again.
        EXPECT_EQ(c.vDebit(0), Currency::fromDouble(cas.debitN)) << "the object follows";
    }
}

INSTANTIATE_TEST_SUITE_P(Compte, MajN1, ::testing::ValuesIn(kMajN1), vztest::NomLisible());

TEST_F(Reports, LeReportPrecedentDeLAncienneFormeQuitteLesTotauxPourSonMontant)
{
    company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("RAN"));
    compte(QStringLiteral("110000"), QStringLiteral("Report"), QStringLiteral("DebitP1"), QStringLiteral("100"));
    // The former carry-forward of 100 as older rows hold it: on the credit side, Signe -1, counted
    // in the totals as a credit of -100.
    execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], LibPiece, Credit) VALUES "
                           "(5, 'RAN', #01/01/2007#, 'Report à nouveau', -100)"));
    execute(QStringLiteral("INSERT INTO Ecritures (Piece, Ligne, Journal, [Date], Compte, Montant, Sens, Signe, LibManu, "
                           "FlReport) VALUES (5, '000', 'RAN', #01/01/2007#, '110000', 100, -1, -1, 'Report à nouveau', 0)"));
    // The weight of the former line is its amount times Signe, 100 x -1, on the credit side.
    execute(QStringLiteral("UPDATE PlanCP SET CreditN = -100 WHERE Compte = '110000'"));
    execute(QStringLiteral("UPDATE Journaux SET TotCredN = -100 WHERE Code = 'RAN'"));
    ClsCompte c;
    c.SetMessage(false);
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    // The balance is the same 100 as before, yet the line is written again, now on the debit side.
    ASSERT_TRUE(c.MajReport());
    EXPECT_EQ(lignesReport(), 1);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT DebitN FROM PlanCP WHERE Compte = '110000'"))), 100);
    // Taking back the signed weight gives -100 + 100 = 0. Taking back the plain 100 would leave
    // -200.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT CreditN FROM PlanCP WHERE Compte = '110000'"))), 0);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT TotCredN FROM Journaux WHERE Code = 'RAN'"))), 0);
}

TEST_F(Reports, SansMessageLeReportSEcritSansQuestion)
{
    company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("RAN"));
    compte(QStringLiteral("110000"), QStringLiteral("Report"));
    ClsCompte c;
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    c.setCredit(3, Currency::fromDouble(40));
    // Ecrit writes the carry-forward without asking, although the object wasn't silenced and a
    // question would come with Maj.
    EXPECT_TRUE(c.Ecrit()) << c.VErreur().toStdString();
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_EQ(lignesReport(), 1);
    // 0 - 40 is a credit balance, so the line adds 40 to the N credit.
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT CreditN FROM PlanCP WHERE Compte = '110000'"))), 40);
}

TEST_F(Reports, UnImportDeBalanceNEcritPasDeReport)
{
    company::PutPref(QStringLiteral("CLOTBJOU"), QStringLiteral("RAN"));
    compte(QStringLiteral("110000"), QStringLiteral("Report"));
    ClsCompte c;
    c.SetMessage(false);
    ASSERT_TRUE(c.Init(QStringLiteral("110000")));
    // Marks the amounts as coming from an imported balance: they are stored on the account and
    // give no voucher, even with a valid closing journal.
    c.setImportBalance(true);
    c.setDebit(3, Currency::fromDouble(40));
    EXPECT_NE(c.Maj(), server::MajRefusee);
    EXPECT_EQ(lignesReport(), 0);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT DebitP1 FROM PlanCP WHERE Compte = '110000'"))), 40);
}
