/*
 * Letters sets of entry lines under a three-letter code and checks that a set is written whole or
 * not at all. `LettreEnsemble` takes the line numbers, reserves their vouchers, picks the code
 * that follows the company's last one, then writes the lines and that code in one transaction. The
 * tests look at the lines, the last code, the reservations and the transaction depth after
 * success, refusal, a conflict with another workstation and a failed commit. Removing a code, and
 * the lettering started by the entry writers, are checked on the same data.
 */
#include "tests/lettering/societe_lettrage.h"

#include "company/transaction.h"
#include "core/statut.h"
#include "platform/vb/erreur.h"

namespace {

struct CasCode
{
    const char* nom;
    const char* code;
    const char* suivant;
};

class CodeSuivant : public ::testing::TestWithParam<CasCode>
{
};

// The code counts like a number with letters for digits: AAZ carries into the second letter and
// gives ABA, AZZ carries twice and gives BAA, and ZZZ starts again at AAA. An empty or blank code
// counts as no code yet.
TEST_P(CodeSuivant, SuitLAlphabetEtRevientAAAA)
{
    EXPECT_EQ(lettering::mtCalLettre(QString::fromLatin1(GetParam().code)), QString::fromLatin1(GetParam().suivant));
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeSuivant,
    ::testing::Values(CasCode { "Vide", "", "AAA" }, CasCode { "Blancs", "   ", "AAA" },
        CasCode { "Dernier", "AAA", "AAB" }, CasCode { "RetenueSurLeDeuxieme", "AAZ", "ABA" },
        CasCode { "RetenueSurLePremier", "AZZ", "BAA" }, CasCode { "BoucleApresZZZ", "ZZZ", "AAA" }),
    [](const ::testing::TestParamInfo<CasCode>& i) { return std::string(i.param.nom); });

// A commit the engine refuses, after a real begin; the rollback is the real one.
class ValidationRefusee : public company::MoteurTransactions
{
public:
    // Only the commit is replaced, so the lines have really been written inside the transaction
    // when the error is raised.
    void CommitTrans(bool) override { vb::leveErreur(3022, QStringLiteral("Validation refusée")); }
};

using Lettrage = SocieteLettrage;

TEST_F(Lettrage, UnCodeNulOuBlancDonneAAA)
{
    // A company that has never lettered may hold Null or blanks; both must lead to the first code.
    execute(QStringLiteral("UPDATE DefSte SET DernCarLett = Null"));
    EXPECT_EQ(lettering::mtLireCarLetSuiv(), QStringLiteral("AAA"));
    execute(QStringLiteral("UPDATE DefSte SET DernCarLett = '   '"));
    EXPECT_EQ(lettering::mtLireCarLetSuiv(), QStringLiteral("AAA"));
}

TEST_F(Lettrage, UnEnsembleSoldePrendLeCodeSuivantEtLeGardeDansLaSociete)
{
    // AAZ forces a carry, and clearing the modification date makes any later value proof that the
    // lettering has set it.
    execute(QStringLiteral("UPDATE DefSte SET DernCarLett = 'AAZ', DateDerModif = Null"));
    const long d = ecriture(QStringLiteral("411000001"), 100);
    const long c = ecriture(QStringLiteral("411000001"), -100, kDate, QStringLiteral("R1"), QStringLiteral("BQ"));
    // The two lines come from different journals, hence from different vouchers, and both must be
    // reserved for the writing.
    const lettering::Issue r = lettering::LettreEnsemble(ensemble(QStringLiteral("411000001"), { d, c }));
    ASSERT_TRUE(r.fait) << r.refus.toStdString();
    EXPECT_EQ(r.code, QStringLiteral("ABA"));
    for (long n : { d, c }) {
        EXPECT_EQ(champ(n, QStringLiteral("CarLett")), QStringLiteral("ABA"));
        EXPECT_EQ(champ(n, QStringLiteral("TypeLett")), QStringLiteral("M"));
        // The lettering date is the one given with the set, which is `kDate` unless the test
        // passes another.
        EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateLett FROM Ecritures WHERE Numero = ") + QString::number(n))),
            vb::CDate(kDate));
    }
    // The code stored is the one just used, not the next one to use.
    EXPECT_EQ(dernierCode(), QStringLiteral("ABA"));
    EXPECT_FALSE(core::EstVide(valeur(QStringLiteral("SELECT DateDerModif FROM DefSte"))));
    // The reservations of the two vouchers are released.
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("25=") + QString::number(piece(d))), 0);
}

// The code's record written inside the set's transaction once left a bracket of its own open:
// the set, and everything written after it until the program ended, stayed uncommitted.
TEST_F(Lettrage, UnEnsembleLettreNeLaisseAucuneTransactionOuverte)
{
    const long d = ecriture(QStringLiteral("411000001"), 100);
    const long c = ecriture(QStringLiteral("411000001"), -100, kDate, QStringLiteral("R1"), QStringLiteral("BQ"));
    // Checked before the call, so that a depth other than zero afterwards can only come from the
    // lettering.
    ASSERT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0);
    ASSERT_TRUE(lettering::LettreEnsemble(ensemble(QStringLiteral("411000001"), { d, c })).fait);
    EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0);
    // The code is read back from a line, so the removal works on the set just written; it must
    // close its transaction too.
    ASSERT_TRUE(lettering::mtDLettreEcritures(QStringLiteral("411000001"), champ(d, QStringLiteral("CarLett"))));
    EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0);
}

TEST_F(Lettrage, SansDateLaDateDeLettrageEstCelleDeLaDerniereEcriture)
{
    const long d = ecriture(QStringLiteral("411000001"), 50, vb::Variant(vb::DateSerial(2007, 3, 1)));
    const long c = ecriture(QStringLiteral("411000001"), -50, vb::Variant(vb::DateSerial(2007, 6, 30)));
    // An empty date asks for the default: of 1 March and 30 June, the later is taken, and the line
    // of March gets it as well.
    ASSERT_TRUE(lettering::LettreEnsemble(ensemble(QStringLiteral("411000001"), { d, c }, vb::Variant())).fait);
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateLett FROM Ecritures WHERE Numero = ") + QString::number(d))),
        vb::DateSerial(2007, 6, 30));
}

struct CasRefus
{
    const char* nom;
    // May differ from the account of the lines, which stays 411000001.
    const char* compte; // of the set
    double montants[2]; // the two lines on 411000001 (0: a line already lettered)
    // A part of the message is enough: the test looks for it inside the refusal.
    const char* refus;
};

class RefusDeLettrage : public SocieteLettrage, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(RefusDeLettrage, NeTouchePasAuxEcrituresNiAuCode)
{
    const CasRefus& cas = GetParam();
    QList<long> numeros;
    for (double m : cas.montants) {
        // A zero stands for a line of 10 already lettered XYZ. The case { 0, -10 } therefore
        // balances, and the existing code is the only reason to refuse it.
        const long n = ecriture(QStringLiteral("411000001"), m == 0 ? 10 : m);
        if (m == 0) execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'XYZ' WHERE Numero = ") + QString::number(n));
        numeros << n;
    }
    const lettering::Issue r = lettering::LettreEnsemble(ensemble(QString::fromLatin1(cas.compte), numeros));
    EXPECT_FALSE(r.fait);
    EXPECT_TRUE(r.refus.contains(QString::fromUtf8(cas.refus))) << r.refus.toStdString();
    // XYZ was put there by the test, so it is left out; any other code would come from the refused
    // set.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> '' AND CarLett <> 'XYZ'")), 0);
    // A refusal must not use up a code, so the company's last code is still empty.
    EXPECT_EQ(dernierCode(), QString());
}

// Each case breaks one condition: 100 - 90 leaves 10, a line has a code, or the lines are
// elsewhere. For 706000000 the lines are elsewhere too, yet the message is about the account
// itself, so that check comes first.
INSTANTIATE_TEST_SUITE_P(Condition, RefusDeLettrage,
    ::testing::Values(CasRefus { "NonSolde", "411000001", { 100, -90 }, "ne sont pas soldées" },
        CasRefus { "DejaLettree", "411000001", { 0, -10 }, "déjà lettrée" },
        CasRefus { "AutreCompte", "411000002", { 10, -10 }, "n'est pas sur le compte" },
        CasRefus { "CompteNonLettrable", "706000000", { 10, -10 }, "n'est pas lettrable" }),
    [](const ::testing::TestParamInfo<CasRefus>& i) { return std::string(i.param.nom); });

TEST_F(Lettrage, ApresLeTourDeLAlphabetUnCodeEncorePorteParLeCompteEstSaute)
{
    // The next code is AAA again, which an old set of this account still carries.
    execute(QStringLiteral("UPDATE DefSte SET DernCarLett = 'ZZZ'"));
    const long a = ecriture(QStringLiteral("411000001"), 10);
    const long b = ecriture(QStringLiteral("411000001"), -10);
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAA', TypeLett = 'M' WHERE Numero IN (%1, %2)").arg(a).arg(b));
    // The same code on another account does not count.
    const long autre = ecriture(QStringLiteral("411000002"), 5);
    // AAB must stay available to 411000001, since a code identifies a set within its account only.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AAB' WHERE Numero = ") + QString::number(autre));
    const long d = ecriture(QStringLiteral("411000001"), 30);
    const long c = ecriture(QStringLiteral("411000001"), -30);
    const lettering::Issue r = lettering::LettreEnsemble(ensemble(QStringLiteral("411000001"), { d, c }));
    ASSERT_TRUE(r.fait);
    // AAA is skipped and AAB taken. Reusing AAA would have merged the new pair with the old one,
    // which must still count two lines.
    EXPECT_EQ(r.code, QStringLiteral("AAB"));
    EXPECT_EQ(dernierCode(), QStringLiteral("AAB"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411000001' AND CarLett = 'AAA'")), 2);
}

TEST_F(Lettrage, UnEcartDeReglementEstPasseEnEcritureQuiRejointLEnsemble)
{
    // The payment falls short by 100 - 98 = 2, which would be refused as unbalanced without the
    // difference set below.
    const long d = ecriture(QStringLiteral("411000001"), 100);
    const long c = ecriture(QStringLiteral("411000001"), -98, kDate, QStringLiteral("R1"), QStringLiteral("BQ"));
    lettering::Ensemble e = ensemble(QStringLiteral("411000001"), { d, c });
    lettering::Ecart ecart;
    ecart.journal = QStringLiteral("OD");
    ecart.date = kDate;
    ecart.libelle = QStringLiteral("Ecart de règlement");
    ecart.reference = QStringLiteral("ECART");
    ecart.compte = QStringLiteral("658000000");
    e.ecart = ecart;
    const lettering::Issue r = lettering::LettreEnsemble(e);
    ASSERT_TRUE(r.fait) << r.refus.toStdString();
    // The number of the voucher created for the difference; the checks that follow start from it.
    ASSERT_GT(r.pieceEcart, 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Piece = ") + QString::number(r.pieceEcart)), 2);
    // The difference is a debit of 2 on 658000000. Its other line, a credit of 2, goes to
    // 411000001.
    EXPECT_EQ(somme(QStringLiteral("SELECT Montant FROM Ecritures WHERE Compte = '658000000'")), 2);
    EXPECT_EQ(somme(QStringLiteral("SELECT Sens FROM Ecritures WHERE Compte = '658000000'")), 1);
    // The two lines given and the one just created: 100 - 98 - 2 = 0, so the set balances.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411000001' AND CarLett = '") + r.code + u'\''), 3);
    EXPECT_EQ(ensemblesDesequilibres(QStringLiteral("411000001")), 0);
}

TEST_F(Lettrage, UnePieceAbandonneeLaisseToutLEnsembleNonLettre)
{
    const long d = ecriture(QStringLiteral("411000001"), 100);
    const long c = ecriture(QStringLiteral("411000001"), -100);
    // A second process plays the other workstation, because the reservation must be held by
    // someone else to stand in the way.
    auto b = std::make_unique<vztest::ProcessusAide>(QStringLiteral(VZ_AIDE_SOCIETE), QStringList { racine(), donneesWin() });
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    // The key is 25= followed by the voucher number. Holding the voucher of the second line lets
    // the first be reserved before the lettering is stopped.
    ASSERT_EQ(b->commande(QStringLiteral("reserve 25=") + QString::number(piece(c))), QStringLiteral("OK"));
    // The wait window is left at once (the scripted screen opens nothing): the user gave up.
    const lettering::Issue r = lettering::LettreEnsemble(ensemble(QStringLiteral("411000001"), { d, c }));
    EXPECT_FALSE(r.fait);
    EXPECT_TRUE(ecran->fenetresDemandees().contains(QStringLiteral("FrmWait"))) << ecran->fenetresDemandees().join(u',').toStdString();
    // Neither line is lettered, not even the one whose voucher was obtained, and the last code has
    // not moved.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> ''")), 0);
    EXPECT_EQ(dernierCode(), QString());
    // The refusal names the voucher that could not be had, so the user knows which one to wait
    // for.
    EXPECT_TRUE(r.refus.contains(QString::number(piece(c)))) << r.refus.toStdString();
    // The voucher taken before the one given up is released.
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("25=") + QString::number(piece(d))), 0);
}

TEST_F(Lettrage, UneValidationRefuseeNeLaisseAucunEnsembleAMoitieLettre)
{
    const long d = ecriture(QStringLiteral("411000001"), 100);
    const long c1 = ecriture(QStringLiteral("411000001"), -60);
    const long c2 = ecriture(QStringLiteral("411000001"), -40);
    ValidationRefusee moteur;
    // The engine is kept by address and is local to this test, so it must be removed before the
    // test ends.
    company::installeMoteurTransactions(&moteur);
    company::etatTransactions().delaiAttente = 0;
    const lettering::Issue r = lettering::LettreEnsemble(ensemble(QStringLiteral("411000001"), { d, c1, c2 }));
    company::installeMoteurTransactions(nullptr);
    // The sum 100 - 60 - 40 is zero, so the set passes the checks and the commit is the one thing
    // that fails.
    EXPECT_FALSE(r.fait) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> ''")), 0);
    // The code is written in the same transaction as the lines, so the rollback takes it back with
    // them.
    EXPECT_EQ(dernierCode(), QString());
}

TEST_F(Lettrage, UnCompteTenuParUnAutrePosteEstRefuse)
{
    auto b = std::make_unique<vztest::ProcessusAide>(QStringLiteral(VZ_AIDE_SOCIETE), QStringList { racine(), donneesWin() });
    ASSERT_NE(b->commande(QStringLiteral("init")), QStringLiteral("ECHEC"));
    ASSERT_EQ(b->commande(QStringLiteral("cle SOC1")), QStringLiteral("OK"));
    // Any one of these reservations on the account is enough to refuse it.
    for (const char* option : { "41", "130", "46", "47" }) {
        const QString cle = QString::fromLatin1(option) + QStringLiteral("=411000001");
        ASSERT_EQ(b->commande(QStringLiteral("reserve ") + cle), QStringLiteral("OK"));
        EXPECT_TRUE(lettering::ReserveCompte(QStringLiteral("411000001")).startsWith(u'!')) << option;
        // Released before the next turn, so that each refusal is due to its own key.
        ASSERT_EQ(b->commande(QStringLiteral("enleve ") + cle), QStringLiteral("OK"));
    }
    // Another account of the same workstation is free.
    EXPECT_EQ(lettering::ReserveCompte(QStringLiteral("411000002")), QString());
    // A successful call keeps the account reserved, so the test must give it back.
    lettering::LibereCompte(QStringLiteral("411000002"));
}

TEST_F(Lettrage, DelettrerUnCodeLaisseLesAutresComptesEtViderLeRegistreDeTva)
{
    const long a = ecriture(QStringLiteral("411000001"), 10);
    const long b = ecriture(QStringLiteral("411000001"), -10);
    // The same code on another account: it must survive, with its own row in the VAT register.
    const long f = ecriture(QStringLiteral("401000001"), -10);
    // The date is set along with the code and the type, so the test can see that all three are
    // cleared.
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'ABC', TypeLett = 'V', DateLett = #05/15/2007# "
                           "WHERE Numero IN (%1, %2, %3)")
                .arg(a)
                .arg(b)
                .arg(f));
    execute(QStringLiteral("INSERT INTO TVAEncaissement (NumeroEcriture) VALUES (") + QString::number(a) + u')');
    execute(QStringLiteral("INSERT INTO TVAEncaissement (NumeroEcriture) VALUES (") + QString::number(f) + u')');
    ASSERT_TRUE(lettering::mtDLettreEcritures(QStringLiteral("411000001"), QStringLiteral("ABC")));
    for (long n : { a, b }) {
        EXPECT_EQ(champ(n, QStringLiteral("CarLett")), QString());
        EXPECT_EQ(champ(n, QStringLiteral("TypeLett")), QString());
        EXPECT_EQ(champ(n, QStringLiteral("DateLett")), QString());
    }
    // The removal is limited to the account named, although the code is the same.
    EXPECT_EQ(champ(f, QStringLiteral("CarLett")), QStringLiteral("ABC"));
    // Of the two rows inserted, the one for the line no longer lettered goes and the other stays.
    EXPECT_EQ(nombre(QStringLiteral("TVAEncaissement")), 1);
    // No line left with that code: nothing to do.
    EXPECT_FALSE(lettering::mtDLettreEcritures(QStringLiteral("411000001"), QStringLiteral("ABC")));
}

TEST_F(Lettrage, LeLettrageParReferenceDesEcrivainsPrendLeCodeDeLaSociete)
{
    ecriture(QStringLiteral("411000001"), 60, kDate, QStringLiteral("REF1"));
    ecriture(QStringLiteral("411000001"), -60, kDate, QStringLiteral("REF1"));
    // Starting from BCD, finding BCE on the lines shows that this path takes its code from the
    // company, as the manual lettering does.
    execute(QStringLiteral("UPDATE DefSte SET DernCarLett = 'BCD'"));
    ASSERT_TRUE(entry::LettrageReference(1, QStringLiteral("411000001"), QStringLiteral("REF1")))
        << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411000001' AND CarLett = 'BCE'")), 2);
    EXPECT_EQ(dernierCode(), QStringLiteral("BCE"));
    // This lettering runs while entries are being written, so success must raise no box.
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(Lettrage, LeLettrageDUneImportSuitLeModeDeLaPreference)
{
    // Two accounts: on 411000001 the lines of REF1 balance and its unlettered lines do not (a
    // line of 5 besides); on 411000002 the reverse (REF1 of 60 against another reference). Each
    // mode letters what its order of tries reaches first; an unknown mode letters nothing.
    const struct
    {
        const char* mode;
        // What each call returns, for 411000001 then for 411000002.
        bool lettre1, lettre2;
        // One place per line, separated by bars, so an empty place is a line without a code:
        // "R|R|" is two lines lettered by reference and a third left alone. The type also tells
        // which try succeeded, R for the reference and S for the balance.
        const char* types1; // TypeLett of 411000001's lines
        const char* types2; // of 411000002's
    } cas[] = {
        { "R", true, false, "R|R|", "|" },
        { "S", false, true, "||", "S|S" },
        { "F", true, true, "R|R|", "S|S" },
        { "D", true, true, "R|R|", "S|S" },
        { "f", true, true, "R|R|", "S|S" },
        { "", false, false, "||", "|" },
        { "X", false, false, "||", "|" },
    };
    // On each account only one of the two tries can succeed, so F and D end alike: by reference on
    // the first, by balance on the second. The small f shows that the case of the letter does not
    // matter.
    for (const auto& c : cas) {
        // Starts each mode on empty accounts, since lines left from the turn before would change
        // the balances.
        execute(QStringLiteral("DELETE FROM Ecritures"));
        // REF1 gives 60 - 60 = 0, but the whole account gives 5, so a lettering by balance finds
        // nothing here.
        const QList<long> un { ecriture(QStringLiteral("411000001"), 60, kDate, QStringLiteral("REF1")),
            ecriture(QStringLiteral("411000001"), -60, kDate, QStringLiteral("REF1")),
            ecriture(QStringLiteral("411000001"), 5, kDate, QStringLiteral("AUTRE")) };
        // The account gives 60 - 60 = 0, but REF1 alone is 60, so a lettering by reference finds
        // nothing here.
        const QList<long> deux { ecriture(QStringLiteral("411000002"), 60, kDate, QStringLiteral("REF1")),
            ecriture(QStringLiteral("411000002"), -60, kDate, QStringLiteral("AUTRE")) };
        const QString mode = QString::fromLatin1(c.mode);
        EXPECT_EQ(
            entry::LettrageSelonMode(mode, QStringLiteral("411000001"), QStringLiteral("REF1")), c.lettre1)
            << c.mode;
        EXPECT_EQ(
            entry::LettrageSelonMode(mode, QStringLiteral("411000002"), QStringLiteral("REF1")), c.lettre2)
            << c.mode;
        const auto types = [&](const QList<long>& lignes) {
            QStringList t;
            for (long n : lignes)
                t << champ(n, QStringLiteral("TypeLett"));
            return t.join(u'|');
        };
        // Reading the types back checks more than the returned value: it shows which lines were
        // taken, and that the line of 5 was not.
        EXPECT_EQ(types(un), QString::fromLatin1(c.types1)) << c.mode;
        EXPECT_EQ(types(deux), QString::fromLatin1(c.types2)) << c.mode;
        // Whatever the mode, no set may be left with a total other than zero.
        EXPECT_EQ(ensemblesDesequilibres(QStringLiteral("411000001")), 0) << c.mode;
    }
}

} // namespace
