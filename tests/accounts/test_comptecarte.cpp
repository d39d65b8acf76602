// What the account card decides over the accounts' controller: the options, tabs and fields that
// the kind of account allows, the number applied to the card with the default options of a new
// account, the reservation of a new number across two workstations, the RIB key check of the
// bank-details fields under P19, what a field or box left writes into the record, the number field
// left, the save steps, and the analytic split's total and checks.

#include "accounts/affichage.h"
#include "accounts/comptecarte.h"
#include "accounts/repartitioncarte.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "server/clscompte.h"
#include "server/serveur.h"
#include "session/rensgen.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

class CarteCompteTest : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // The controller must hold a blank account in creation before the card is built on it,
        // since the card works on the controller's record.
        ASSERT_TRUE(controleur.InitAff(QString(), ModeCreation));
        carte = std::make_unique<CarteCompte>(controleur);
    }
    void TearDown() override
    {
        // The card goes first, while the controller and the company it works with are still there.
        carte.reset();
        // This flag belongs to the whole program, so it is put back for the tests that follow.
        core::programme().SansFinancier = false;
        SocieteComptes::TearDown();
    }

    // Declared before the card, and so destroyed after it.
    ClsAffCompte controleur;
    std::unique_ptr<CarteCompte> carte;
};

// ---------------------------------------------------------------------------------------------
// What the kind of account allows

struct CasNature
{
    const char* nom;
    const char* compte;
    bool cocheAnalytique;
    // State of the account's own analytic box. It is separate from the right to use that box,
    // which comes from the kind of account.
    bool sansFinancier;
    CarteCompte::Droits attendu;
};

void PrintTo(const CasNature& c, std::ostream* os) { *os << c.nom; }

class NatureTest : public CarteCompteTest, public ::testing::WithParamInterface<CasNature>
{
};

// Two things combine here. The kind of account gives the analytic right, and the box then opens
// the tab: 601000 has the right in both of its cases but the tab only when checked, while 421000
// is checked without having the right and gets no tab. For 411000, the absence of the financial
// module removes the due-date boxes and nothing else.
TEST_P(NatureTest, LaNatureDuCompteOuvreSesOptionsEtSesOnglets)
{
    const CasNature& c = GetParam();
    // The last argument is the company's VAT on encashment, kept at true for all these cases; the
    // test below varies it.
    CarteCompte::Droits d = CarteCompte::DroitsNature(
        core::NatureCompte(QString::fromLatin1(c.compte)), c.cocheAnalytique, c.sansFinancier, true);
    EXPECT_EQ(d.rapprochement, c.attendu.rapprochement) << "box 42";
    EXPECT_EQ(d.analytique, c.attendu.analytique) << "boxes 32 and 37";
    EXPECT_EQ(d.echeancier, c.attendu.echeancier) << "boxes 30 and 35";
    EXPECT_EQ(d.tauxTva, c.attendu.tauxTva) << "field 91";
    EXPECT_EQ(d.tvaEncaissement, c.attendu.tvaEncaissement) << "box 12";
    EXPECT_EQ(d.ongletTiers, c.attendu.ongletTiers) << "tab 4";
    EXPECT_EQ(d.ongletBanque, c.attendu.ongletBanque) << "tab 1";
    EXPECT_EQ(d.ongletAnalytique, c.attendu.ongletAnalytique) << "tab 2";
}

// Fields of Droits: rapprochement, analytique, echeancier, tauxTva, tvaEncaissement, ongletTiers,
// ongletBanque, ongletAnalytique.
INSTANTIATE_TEST_SUITE_P(Cas, NatureTest,
    ::testing::Values(
        CasNature { "Banque512", "512000", true, false, { true, false, false, false, false, false, false, false } },
        CasNature { "Charge6AnalytiqueCochee", "601000", true, false, { false, true, false, false, false, false, false, true } },
        CasNature { "Charge6AnalytiqueDecochee", "601000", false, false, { false, true, false, false, false, false, false, false } },
        CasNature { "Fournisseur401", "401000", false, false, { false, true, true, false, false, true, true, false } },
        CasNature { "Client411SansFinancier", "411000", false, true, { false, true, false, false, false, true, true, false } },
        CasNature { "TvaDeductible44566", "445660", false, false, { false, false, false, true, true, false, false, false } },
        CasNature { "TvaSurImmobilisations44567", "445670", false, false, { false, false, false, false, false, false, true, false } },
        CasNature { "Personnel42", "421000", true, false, { false, false, false, false, false, false, true, false } },
        CasNature { "Capital1", "101000", true, false, { false, false, false, false, false, false, false, false } },
        CasNature { "Vide", "", true, false, {} }),
    [](const ::testing::TestParamInfo<CasNature>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, LaTvaSurEncaissementDeLaSocieteOuvreLaCase12DesComptesDeTva)
{
    const int nature = core::NatureCompte(QStringLiteral("445710"));
    EXPECT_TRUE(CarteCompte::DroitsNature(nature, false, false, true).tvaEncaissement);
    EXPECT_FALSE(CarteCompte::DroitsNature(nature, false, false, false).tvaEncaissement);
    // The rate field depends on the kind of account alone, so it stays open when the company does
    // not keep VAT on encashment.
    EXPECT_TRUE(CarteCompte::DroitsNature(nature, false, false, false).tauxTva);
}

// The company's VAT on encashment (its general information, read when it opens) enables box 12 of
// the VAT accounts; a new VAT account takes the option from its root in the default options only.
struct CasEncaissement
{
    const char* nom;
    bool societe; // the company keeps VAT on encashment
    const char* prefopt; // Prefopt.dat, "" none
    bool case12; // box 12 enabled
    bool option; // the new account's FlCEnc
};

void PrintTo(const CasEncaissement& c, std::ostream* os) { *os << c.nom; }

class EncaissementTest : public CarteCompteTest, public ::testing::WithParamInterface<CasEncaissement>
{
protected:
    void TearDown() override
    {
        // The company state is shared by the whole program, so the flag set by a case must not
        // reach the next one.
        session::etatSociete().FlEnc = false;
        CarteCompteTest::TearDown();
    }
};

TEST_P(EncaissementTest, LaTvaSurEncaissementDeLaSocieteSuitLeCompteDeTva)
{
    const CasEncaissement& c = GetParam();
    session::etatSociete().FlEnc = c.societe;
    // P1 supplies the rate that a new VAT account starts with, hence the 20 expected at the end in
    // all the cases.
    company::PutPref(QStringLiteral("P1"), QStringLiteral("20"));
    // The file must be there before ChangeCompte, which looks up the default options when it
    // applies the number. An empty text stands for a company without the file.
    if (*c.prefopt) ecrit(donnees() + QStringLiteral("/SOC1/Prefopt.dat"), c.prefopt);
    const CarteCompte::Droits d = carte->ChangeCompte(QStringLiteral("445710"), ModeCreation);
    EXPECT_EQ(d.tvaEncaissement, c.case12);
    EXPECT_EQ(carte->compte().option(server::ClsCompte::CEnc), c.option);
    EXPECT_DOUBLE_EQ(carte->compte().vTva(), 20);
}

// The last two cases differ only in the fifth flag of root 4457, and it alone turns the account's
// option on. Without a file the box is enabled but the option stays off, so the right and the
// value are independent.
INSTANTIATE_TEST_SUITE_P(Cas, EncaissementTest,
    ::testing::Values(CasEncaissement { "SocieteSansEncaissement", false, "", false, false },
        CasEncaissement { "SocieteSurEncaissementSansRacine", true, "", true, false },
        CasEncaissement { "LaRacineDecideDeLOption", true, "\"4457\",\"0000000000000\"\r\n", true, false },
        CasEncaissement { "RacineAvecEncaissement", true, "\"4457\",\"0000100000000\"\r\n", true, true }),
    [](const ::testing::TestParamInfo<CasEncaissement>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, P20ChoisitLaGrilleDesRibOuLesChamps)
{
    // P20 is read at each call, so changing the preference takes effect without building the card
    // again.
    company::PutPref(QStringLiteral("P20"), QStringLiteral("O"));
    EXPECT_TRUE(CarteCompte::DroitsNature(core::NatureCompte(QStringLiteral("411000")), false, false, false).ribEnGrille);
    company::PutPref(QStringLiteral("P20"), QStringLiteral("N"));
    EXPECT_FALSE(CarteCompte::DroitsNature(core::NatureCompte(QStringLiteral("411000")), false, false, false).ribEnGrille);
}

TEST_F(CarteCompteTest, UnNouveauCompteDeChargesPrendLesOptionsDeSaRacineEtMontreLOngletAnalytique)
{
    // Roots sorted; options: FlCech, Flclet, FLCana...
    ecrit(donnees() + QStringLiteral("/SOC1/Prefopt.dat"), "\"6\",\"0010000000000\"\r\n\"60\",\"0000000000000\"\r\n");
    bool applique = false;
    // 611000 matches root 6 but not root 60, so it takes the third flag of root 6, the analytic
    // one, and the tab opens with it.
    CarteCompte::Droits d = carte->ChangeCompte(QStringLiteral("611000"), ModeCreation, &applique);
    EXPECT_TRUE(applique);
    EXPECT_EQ(carte->compte().vCompte(), QStringLiteral("611000"));
    EXPECT_TRUE(carte->compte().option(server::ClsCompte::CAna));
    EXPECT_TRUE(d.ongletAnalytique);

    // 601000 matches both roots and the longer one, 60, wins: all its flags are 0, so the option
    // inherited by 611000 is not given here. The right to check the box remains.
    d = carte->ChangeCompte(QStringLiteral("601000"), ModeCreation);
    EXPECT_FALSE(carte->compte().option(server::ClsCompte::CAna));
    EXPECT_FALSE(d.ongletAnalytique);
    EXPECT_TRUE(d.analytique);

    // Box 32 clicked: the tab follows the record.
    carte->compte().setOption(server::ClsCompte::CAna, true);
    EXPECT_TRUE(carte->DroitsCourants().ongletAnalytique);
    // The same number again is not applied twice (the options clicked stay).
    carte->ChangeCompte(QStringLiteral("601000"), ModeCreation, &applique);
    EXPECT_FALSE(applique);
    EXPECT_TRUE(carte->compte().option(server::ClsCompte::CAna));
    // Once the card is shown again, it is.
    carte->Recommence();
    // Recommence makes the card forget the number last applied, so the same number counts as new
    // again.
    carte->ChangeCompte(QStringLiteral("601000"), ModeCreation, &applique);
    EXPECT_TRUE(applique);
}

// ---------------------------------------------------------------------------------------------
// The reservation of a new number

TEST_F(CarteCompteTest, UnNumeroEnCreationSurUnAutrePosteEstRefuseEtLeNumeroTenuResteReserve)
{
    // Key "14=" followed by the number marks an account being created. An empty answer means
    // granted, a text means refused.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("14=401100"), QStringLiteral("14=401100")).isEmpty());
    ASSERT_TRUE(carte->ReserveNumero(QStringLiteral("401000")));
    // The new number is tried before the old one is let go, so a refusal leaves the card with the
    // reservation it had.
    EXPECT_FALSE(carte->ReserveNumero(QStringLiteral("401100")));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Compte déjà réservé"));
    EXPECT_TRUE(ecran->boites()[0].texte.contains(QStringLiteral("Le compte 401100 est en instance de création")));
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral(" sur le poste indiqué ci-dessus.")));
    // The card shows 401000 again: it keeps it reserved.
    EXPECT_EQ(carte->numeroReserve(), QStringLiteral("401000"));
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("14=401000"), QStringLiteral("14=401000")).isEmpty())
        << "the other workstation cannot take the number this card still shows";

    // A second accepted number releases the first; emptying the field releases the second.
    ASSERT_TRUE(carte->ReserveNumero(QStringLiteral("401200")));
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("14=401000"), QStringLiteral("14=401000")).isEmpty());
    EXPECT_FALSE(autre.ReserveTache(QStringLiteral("14=401200"), QStringLiteral("14=401200")).isEmpty());
    // An empty number is accepted, not refused: it is the way to release the reservation without
    // taking another.
    ASSERT_TRUE(carte->ReserveNumero(QString()));
    EXPECT_TRUE(carte->numeroReserve().isEmpty());
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("14=401200"), QStringLiteral("14=401200")).isEmpty());
}

TEST_F(CarteCompteTest, UnNumeroEnSuppressionSurUnAutrePosteEstRefuse)
{
    // Key "15=" is a different reservation from the creation key "14=", so ReserveNumero has to
    // check both: nobody holds 401300 for creation here and it is still refused.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("15=401300"), QStringLiteral("15=401300")).isEmpty());
    EXPECT_FALSE(carte->ReserveNumero(QStringLiteral("401300")));
    EXPECT_EQ(ecran->boites().size(), 1);
    EXPECT_TRUE(carte->numeroReserve().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The RIB key of the bank-details fields

struct CasRib
{
    const char* nom;
    // Preference P19, which decides what a wrong key leads to: "N" refuses with a message, "O"
    // accepts, and an empty value refuses without a word.
    const char* p19;
    const char* banque;
    const char* guichet;
    const char* compte;
    const char* cle;
    bool accepte;
    const char* message; // "" : no box
};

void PrintTo(const CasRib& c, std::ostream* os) { *os << c.nom; }

class RibTest : public CarteCompteTest, public ::testing::WithParamInterface<CasRib>
{
};

TEST_P(RibTest, LaCleRibSuitP19)
{
    const CasRib& c = GetParam();
    company::PutPref(QStringLiteral("P19"), QString::fromLatin1(c.p19));
    // Modifiable copies are needed because ControleCleRib rewrites its four arguments, as the
    // framing test below shows.
    QString banque = QString::fromLatin1(c.banque), guichet = QString::fromLatin1(c.guichet),
            compte = QString::fromLatin1(c.compte), cle = QString::fromLatin1(c.cle);
    EXPECT_EQ(CarteCompte::ControleCleRib(banque, guichet, compte, cle), c.accepte);
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
        EXPECT_TRUE(ecran->boites().isEmpty());
    } else {
        ASSERT_EQ(ecran->boites().size(), 1);
        EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Attention"));
        // The message is compared in its raw form, with its layout marks, as kept by the message
        // service; the box is checked for its title only.
        EXPECT_EQ(core::messages().DernierMessage, message);
    }
}

// Raw text of the refusal for a wrong key, marks included. It has to match the program's message
// to the character, spaces before the @ signs as well.
const char* const kCleFausse
    = "!#@ La clé RIB ne Correspond pas aux Références du Compte Bancaire @ (Code Banque, Guichet, N° de Compte) @";
const char* const kRibVide = "!#@ Le RIB n'est pas renseigné.@ (Code Banque, Guichet, N° de Compte, Clef RIB) @";

// The key 06 follows from the standard calculation, with M counted as 4: 97 - ((89 × 20041 + 15 ×
// 1005 + 3 × 5000134026) mod 97) = 97 - 91 = 6. A key of 00 skips the check. An empty or all-zero
// RIB is refused under both "N" and "O", P19 then deciding only whether a message appears.
INSTANTIATE_TEST_SUITE_P(Cas, RibTest,
    ::testing::Values(
        CasRib { "CleJuste", "N", "20041", "01005", "0500013M026", "06", true, "" },
        CasRib { "CleJusteEnMinuscules", "N", "20041", "01005", "0500013m026", "06", true, "" },
        CasRib { "CleJusteSansZerosDeTete", "N", "20041", "1005", "500013M026", "6", true, "" },
        CasRib { "CleFausseP19N", "N", "20041", "01005", "0500013M026", "07", false, kCleFausse },
        CasRib { "CleFausseP19O", "O", "20041", "01005", "0500013M026", "07", true, "" },
        CasRib { "CleFausseP19Autre", "", "20041", "01005", "0500013M026", "07", false, "" },
        CasRib { "Cle00SansControle", "N", "20041", "01005", "0500013M026", "00", true, "" },
        CasRib { "RibVideP19N", "N", "", "", "", "45", false, kRibVide },
        CasRib { "RibVideP19O", "O", "00000", "", "0", "45", false, "" }),
    [](const ::testing::TestParamInfo<CasRib>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, LeRibEstCadreEtUnRibDeZerosEstVide)
{
    company::PutPref(QStringLiteral("P19"), QStringLiteral("O"));
    QString banque = QStringLiteral(" 20041"), guichet = QStringLiteral("1005"), compte = QStringLiteral("500013M026"),
            cle = QStringLiteral("6");
    EXPECT_TRUE(CarteCompte::ControleCleRib(banque, guichet, compte, cle));
    // Spaces are removed and each part is filled with zeros on the left to its fixed width: 5 for
    // the bank, 5 for the branch, 11 for the account and 2 for the key.
    EXPECT_EQ(banque + u'/' + guichet + u'/' + compte + u'/' + cle, QStringLiteral("20041/01005/0500013M026/06"));
    banque = QStringLiteral("0");
    guichet = QString();
    compte = QStringLiteral("000");
    cle = QStringLiteral("12");
    EXPECT_FALSE(CarteCompte::ControleCleRib(banque, guichet, compte, cle));
    // Bank, branch and account hold nothing but zeros, so the RIB counts as empty and all four
    // fields are cleared, including the key 12 that had been typed.
    EXPECT_TRUE(QString(banque + guichet + compte + cle).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// A field or box left: what goes into the record

struct CasChamp
{
    const char* nom;
    int champ;
    // Text and number are both handed to PrendChamp, which uses the one that suits the field. The
    // amounts below leave the text empty, and the others leave the number at 0.
    const char* texte;
    double nombre;
    // The record's member read back, as text.
    QString (*membre)(server::ClsCompte&);
    const char* attendu;
    // The account the card shows: the record keeps a VAT rate only for a VAT account.
    const char* compte = "411000";
};

void PrintTo(const CasChamp& c, std::ostream* os) { *os << c.nom; }

class ChampTest : public CarteCompteTest, public ::testing::WithParamInterface<CasChamp>
{
};

TEST_P(ChampTest, UnChampQuitteVaDansSonMembre)
{
    const CasChamp& c = GetParam();
    // The number is applied before the field is left, because what the record accepts depends on
    // the kind of account.
    carte->ChangeCompte(QString::fromLatin1(c.compte), ModeCreation);
    carte->PrendChamp(c.champ, QString::fromUtf8(c.texte), c.nombre);
    EXPECT_EQ(c.membre(carte->compte()), QString::fromUtf8(c.attendu));
}

// Always four decimals, so an amount can be compared as text and a rounding shows: 10.006 is kept
// as 10.01 and reads "10.0100".
QString texteMontant(vb::Currency m) { return QString::number(m.toDouble(), 'f', 4); }

// Fields 14 and 2 go to index 3 of the debits and credits, fields 15 and 3 to index 4. The
// designation fills two members at once, and a number with no member, 99, changes nothing. The
// lambdas spell out their QString result because they convert to a function pointer only if the
// return type matches exactly.
INSTANTIATE_TEST_SUITE_P(Cas, ChampTest,
    ::testing::Values(
        CasChamp { "Designation", 1, "Clients divers", 0, [](server::ClsCompte& c) -> QString { return c.vNom() + u'|' + c.vNomc(); }, "Clients divers|Clients divers" },
        CasChamp { "DebitN1ArrondiAuxDecimales", 14, "", 10.006, [](server::ClsCompte& c) -> QString { return texteMontant(c.vDebit(3)); }, "10.0100" },
        CasChamp { "CreditN1", 2, "", 7.5, [](server::ClsCompte& c) -> QString { return texteMontant(c.vCredit(3)); }, "7.5000" },
        CasChamp { "DebitN2", 15, "", 3, [](server::ClsCompte& c) -> QString { return texteMontant(c.vDebit(4)); }, "3.0000" },
        CasChamp { "CreditN2", 3, "", 4.25, [](server::ClsCompte& c) -> QString { return texteMontant(c.vCredit(4)); }, "4.2500" },
        CasChamp { "Plafond", 87, "", 1500, [](server::ClsCompte& c) -> QString { return texteMontant(c.vTPlaf()); }, "1500.0000" },
        CasChamp { "TauxTvaLuDuTexte", 91, "20", 0, [](server::ClsCompte& c) -> QString { return QString::number(c.vTva()); }, "20", "445660" },
        CasChamp { "TauxTvaDUnTiersNonGarde", 91, "20", 0, [](server::ClsCompte& c) -> QString { return QString::number(c.vTva()); }, "0" },
        CasChamp { "Interlocuteur", 51, "M. Martin", 0, [](server::ClsCompte& c) -> QString { return c.tiers(server::ClsCompte::Interlocuteur); }, "M. Martin" },
        CasChamp { "Ville", 55, "LYON", 0, [](server::ClsCompte& c) -> QString { return c.tiers(server::ClsCompte::Ville); }, "LYON" },
        CasChamp { "Telephone", 57, "0102030405", 0, [](server::ClsCompte& c) -> QString { return c.tiers(server::ClsCompte::Tel); }, "0102030405" },
        CasChamp { "Domiciliation", 81, "BNP", 0, [](server::ClsCompte& c) -> QString { return c.tiers(server::ClsCompte::Domi); }, "BNP" },
        CasChamp { "CodeBanque", 82, "20041", 0, [](server::ClsCompte& c) -> QString { return c.vTrib(1); }, "20041" },
        CasChamp { "CleRib", 85, "06", 0, [](server::ClsCompte& c) -> QString { return c.vTrib(4); }, "06" },
        CasChamp { "HorsPlaceEnLettre", 86, "H", 0, [](server::ClsCompte& c) -> QString { return c.tiers(server::ClsCompte::HsPlace); }, "H" },
        CasChamp { "TypeTva", 92, "E", 0, [](server::ClsCompte& c) -> QString { return c.vTypeTva(); }, "E" },
        CasChamp { "TypeTaux", 93, "R", 0, [](server::ClsCompte& c) -> QString { return c.vTvaTypeTaux(); }, "R" },
        CasChamp { "ChampSansMembre", 99, "rien", 99, [](server::ClsCompte& c) -> QString { return c.vNom(); }, "" }),
    [](const ::testing::TestParamInfo<CasChamp>& i) { return std::string(i.param.nom); });

TEST_F(CarteCompteTest, CeQuUnChampEcritIlLeMontre)
{
    carte->ChangeCompte(QStringLiteral("411000"), ModeCreation);
    // The unit (field 43) is kept only for an account that follows quantities (box 40).
    carte->PrendChamp(champscarte::kUnite, QStringLiteral("kg"));
    EXPECT_EQ(carte->TexteChamp(champscarte::kUnite), QString()) << "no quantities, no unit";
    // Checking the quantity box is what lets field 43 keep its text in the loop below; without it
    // that pass would fail like the line above.
    carte->PrendCoche(champscarte::kQuantite, true);
    for (int champ : { 1, 43, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 81, 82, 83, 84, 85, 92, 93 }) {
        const QString texte = QStringLiteral("V%1").arg(champ);
        // Each field gets a text built from its own number, such as V55, so two fields sharing a
        // member by mistake would be told apart.
        carte->PrendChamp(champ, texte);
        EXPECT_EQ(carte->TexteChamp(champ), texte) << "field " << champ;
    }
}

TEST_F(CarteCompteTest, DecocherUneOptionDuCompteDecocheSonOptionEnSaisie)
{
    carte->ChangeCompte(QStringLiteral("411000"), ModeCreation);
    // The entry-time box of an account option is shown again from the record each time the option
    // box is left: checking lettering leaves it unchecked.
    EXPECT_EQ(carte->PrendCoche(31, true), std::make_optional(std::make_pair(36, false)));
    EXPECT_EQ(carte->PrendCoche(36, true), std::nullopt);
    EXPECT_TRUE(carte->ValeurCoche(36));
    // Box 36 was checked just above, so this shows that clearing the option also clears its
    // entry-time option in the record, not just on screen.
    const auto suite = carte->PrendCoche(31, false);
    ASSERT_TRUE(suite);
    EXPECT_EQ(*suite, std::make_pair(36, false));
    EXPECT_FALSE(carte->ValeurCoche(36));
    // As a box, 43 marks the account as dormant; as a field, 43 is the unit. The two numberings
    // are separate and must not be mixed.
    EXPECT_EQ(carte->PrendCoche(43, true), std::nullopt);
    EXPECT_TRUE(carte->compte().vEnSommeil());
    EXPECT_TRUE(carte->ValeurCoche(43));
}

struct CasDependante
{
    const char* nom;
    int coche;
    bool cochee;
    bool droitAnalytique;
    bool sansFinancier;
    // Number of the box or field that the box opens, or -1 when nothing depends on it.
    int dependante;
    bool active;
};

void PrintTo(const CasDependante& c, std::ostream* os) { *os << c.nom; }

// The functions tested are static and take all they need as arguments, so no company or card is
// set up.
class DependanteTest : public ::testing::TestWithParam<CasDependante>
{
};

TEST_P(DependanteTest, UneCaseOuvreCeQuiEnDepend)
{
    const CasDependante& c = GetParam();
    CarteCompte::Droits d;
    d.analytique = c.droitAnalytique;
    EXPECT_EQ(CarteCompte::Dependante(c.coche), c.dependante);
    EXPECT_EQ(CarteCompte::DependanteActive(c.coche, c.cochee, d, c.sansFinancier), c.active);
}

// A dependent opens only if its box is checked, and some need more: 32 also needs the analytic
// right, and 30 needs the financial module. Box 40 leads to 43, which is the unit field here.
INSTANTIATE_TEST_SUITE_P(Cas, DependanteTest,
    ::testing::Values(
        CasDependante { "AnalytiqueCochee", 32, true, true, false, 37, true },
        CasDependante { "AnalytiqueCocheeSansDroit", 32, true, false, false, 37, false },
        CasDependante { "EcheancierCoche", 30, true, false, false, 35, true },
        CasDependante { "EcheancierSansFinancier", 30, true, false, true, 35, false },
        CasDependante { "LettrageDecoche", 31, false, false, false, 36, false },
        CasDependante { "QuantiteOuvreLUnite", 40, true, false, false, 43, true },
        CasDependante { "CumulableSansSuite", 34, true, true, false, -1, false }),
    [](const ::testing::TestParamInfo<CasDependante>& i) { return std::string(i.param.nom); });

// ---------------------------------------------------------------------------------------------
// The number field left

TEST_F(CarteCompteTest, LeNumeroQuitteSAppliqueSaufInchangeEnCopieOuEnModification)
{
    // The arguments are the number typed, the one present when the field was entered, the mode,
    // and whether a name is wanted. The result says separately whether the number was refused,
    // whether the card must apply it, and which name was found.
    auto r = carte->QuitteNumero(QStringLiteral("601000"), QString(), ModeCreation, false);
    EXPECT_FALSE(r.refuse);
    EXPECT_TRUE(r.appliquer);
    EXPECT_FALSE(r.nom);
    EXPECT_EQ(carte->compte().vCompte(), QStringLiteral("601000"));
    EXPECT_EQ(carte->numeroReserve(), QStringLiteral("601000"));

    r = carte->QuitteNumero(QStringLiteral("601000"), QStringLiteral("601000"), ModeCreation, true);
    EXPECT_FALSE(r.appliquer) << "unchanged since the field was entered";
    EXPECT_FALSE(r.nom);

    // In a copy the new number still goes into the record; only the default options of its root
    // are not applied, as they would overwrite those copied.
    r = carte->QuitteNumero(QStringLiteral("602000"), QStringLiteral("601000"), ModeCopie, false);
    EXPECT_FALSE(r.appliquer) << "a copy keeps the options copied";
    EXPECT_EQ(carte->compte().vCompte(), QStringLiteral("602000"));

    r = carte->QuitteNumero(QStringLiteral("603000"), QStringLiteral("602000"), ModeCreation, true);
    // Asserted because the next line dereferences the optional name.
    ASSERT_TRUE(r.nom) << "P16: the standard chart names a new number";
    EXPECT_EQ(carte->compte().vNom(), *r.nom);

    r = carte->QuitteNumero(QStringLiteral("604000"), QStringLiteral("603000"), ModeModification, true);
    EXPECT_FALSE(r.appliquer);
    EXPECT_EQ(carte->compte().vCompte(), QStringLiteral("603000")) << "the number of a modified account stays";
}

TEST_F(CarteCompteTest, UnNumeroTenuAilleursEstRefuseAuQuitter)
{
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("14=411100"), QStringLiteral("14=411100")).isEmpty());
    // The refusal comes before the number is put into the record, so the account is left as it
    // was.
    const auto r = carte->QuitteNumero(QStringLiteral("411100"), QString(), ModeCreation, false);
    EXPECT_TRUE(r.refuse);
    EXPECT_FALSE(r.appliquer);
    EXPECT_NE(carte->compte().vCompte(), QStringLiteral("411100"));
}

// ---------------------------------------------------------------------------------------------
// The save

TEST_F(CarteCompteTest, LEnregistrementEcritLaRepartitionEtLesRacinesAvecLeCompte)
{
    ASSERT_TRUE(carte->ReserveNumero(QStringLiteral("445660")));
    carte->ChangeCompte(QStringLiteral("445660"), ModeCreation);
    carte->PrendChamp(1, QStringLiteral("TVA déductible"));
    CarteCompte::Sauvegarde s;
    // The blank root stands for an empty line of the card; it is skipped at the save, so a single
    // row reaches PlanTva.
    s.racinesTva = QStringList { QStringLiteral("4456"), QString() };
    ASSERT_TRUE(carte->Enregistre(s));
    EXPECT_EQ(textes(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '445660'")),
        QStringList({ "TVA déductible" }));
    EXPECT_EQ(textes(QStringLiteral("SELECT Racine FROM PlanTva WHERE Compte = '445660'")), QStringList({ "4456" }));
}

TEST_F(CarteCompteTest, UnChampSupplementaireObligatoireVideRefuseLEnregistrement)
{
    carte->ChangeCompte(QStringLiteral("411200"), ModeCreation);
    carte->PrendChamp(1, QStringLiteral("Client"));
    CarteCompte::Sauvegarde s;
    // An additional field that is mandatory and has been left empty, which is enough to refuse the
    // save.
    s.supplements = { { QStringLiteral("Rubrique supplém. 1:"), QStringLiteral("O"), QString(), true, 0 } };
    // A valid VAT root is given so that a partial save would be visible: neither the account nor
    // its root may be written.
    s.racinesTva = QStringList { QStringLiteral("4457") };
    EXPECT_FALSE(carte->Enregistre(s));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
    EXPECT_TRUE(textes(QStringLiteral("SELECT Compte FROM PlanCP WHERE Compte = '411200'")).isEmpty());
    EXPECT_TRUE(textes(QStringLiteral("SELECT Racine FROM PlanTva")).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The analytic split

class RepartitionTest : public CarteCompteTest
{
protected:
    void SetUp() override
    {
        CarteCompteTest::SetUp();
        // Three posts exist but the account uses only A and B, which leaves C as a valid choice
        // for the third line.
        for (const char* p : { "A", "B", "C" })
            execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('%1', 'Poste %1')").arg(QLatin1String(p)));
        carte->ChangeCompte(QStringLiteral("601000"), ModeCreation);
        // The split starts complete, 60 + 40 = 100, so the tests must lower a line before any
        // remainder can appear.
        carte->compte().setAposte(1, QStringLiteral("A"));
        carte->compte().setApourcent(1, 60);
        carte->compte().setAposte(2, QStringLiteral("B"));
        carte->compte().setApourcent(2, 40);
        repartition = std::make_unique<RepartitionCarte>(*carte);
    }
    std::unique_ptr<RepartitionCarte> repartition;
};

TEST_F(RepartitionTest, LesLignesChargeesDonnentLeurNomEtLeTotal)
{
    EXPECT_FALSE(repartition->chargee());
    const QList<RepartitionCarte::Ligne> lignes = repartition->Charge();
    EXPECT_EQ(lignes,
        (QList<RepartitionCarte::Ligne> { { "A", "Poste A", 60 }, { "B", "Poste B", 40 } }));
    EXPECT_EQ(repartition->total(), 100);
    EXPECT_TRUE(repartition->chargee());
    // Oublie only drops the loaded state, so the lines have to be loaded again before they can be
    // relied on.
    repartition->Oublie();
    EXPECT_FALSE(repartition->chargee());
}

TEST_F(RepartitionTest, LeResteDeCentNEstProposeQuApresUneBaisse)
{
    repartition->Charge();
    EXPECT_EQ(repartition->EntreePourcentage(3, 0), 0) << "the lines already make 100 %";
    // The arguments are the line, its percentage before and the one now typed. The total moves by
    // the difference: 100 - 40 + 30 = 90.
    repartition->QuittePourcentage(2, 40, 30);
    EXPECT_EQ(repartition->total(), 90);
    EXPECT_EQ(carte->compte().vApourcent(2), 30);
    EXPECT_EQ(repartition->EntreePourcentage(3, 5), 0) << "a percentage typed is kept";
    // An empty line is offered what is missing, 100 - 90 = 10. The proposal goes straight into the
    // record and the total, without waiting for the field to be left.
    EXPECT_EQ(repartition->EntreePourcentage(3, 0), 10);
    EXPECT_EQ(repartition->total(), 100);
    EXPECT_EQ(carte->compte().vApourcent(3), 10);
}

TEST_F(RepartitionTest, CtrlMCompleteLaLigneACentEtRienQuandLeTotalYEst)
{
    repartition->Charge();
    EXPECT_EQ(repartition->Complete(2, 40), std::nullopt);
    repartition->QuittePourcentage(1, 60, 45); // 85 % with line 2 at 40
    // The line keeps its own 40 and takes the missing 15 on top: 40 + (100 - 85) = 55.
    EXPECT_EQ(repartition->Complete(2, 40), 55);
    EXPECT_EQ(carte->compte().vApourcent(2), 55);
    EXPECT_EQ(repartition->total(), 100);
    // The caller passes the percentage of the removed line, which is taken off the total: 100 - 55
    // = 45.
    repartition->LigneSupprimee(55);
    EXPECT_EQ(repartition->total(), 45);
}

TEST_F(RepartitionTest, UnPosteQuitteEstVerifie)
{
    repartition->Charge();
    // The posts as the grid shows them, one for each line, used to find duplicates; the third line
    // is still empty.
    const QStringList postes { "A", "B", "" };
    EXPECT_EQ(repartition->QuittePoste(3, QString(), QString(), postes).resultat, RepartitionCarte::Poste::Inchange);
    const auto inconnu = repartition->QuittePoste(3, QString(), QStringLiteral("Z"), postes);
    EXPECT_EQ(inconnu.resultat, RepartitionCarte::Poste::Inconnu);
    EXPECT_EQ(inconnu.poste, QStringLiteral("Z"));
    EXPECT_TRUE(ecran->boites().isEmpty()) << "an unknown post opens the list, silently";
    EXPECT_EQ(carte->compte().vAposte(3), QString());
    EXPECT_EQ(repartition->QuittePoste(3, QString(), QStringLiteral("a"), postes).resultat,
        RepartitionCarte::Poste::EnDouble);
    EXPECT_EQ(textesBoites(), QStringList({ " Ce poste analytique est déjà utilisé." }));
    // Only an accepted post is written into the record, and its name comes back with it for the
    // grid to show.
    const auto accepte = repartition->QuittePoste(3, QString(), QStringLiteral("C"), postes);
    EXPECT_EQ(accepte.resultat, RepartitionCarte::Poste::Accepte);
    EXPECT_EQ(accepte.nom, QStringLiteral("Poste C"));
    EXPECT_EQ(carte->compte().vAposte(3), QStringLiteral("C"));
    // Emptying a post is a result of its own, distinct from leaving it unchanged: the record's
    // line is cleared.
    EXPECT_EQ(repartition->QuittePoste(2, QStringLiteral("B"), QString(), postes).resultat,
        RepartitionCarte::Poste::Vide);
    EXPECT_EQ(carte->compte().vAposte(2), QString());
}

} // namespace
