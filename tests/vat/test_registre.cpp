// The register of a payment line: the opening checks and default type, the saving, the deletion
// of an entry line's register, the check at loading and the declaration of a pièce.

#include "core/ecranscript.h"
#include "core/ini.h"
#include "entry/voisinsecritures.h"
#include "tests/support/noms.h"
#include "tests/vat/societe_registre.h"
#include "vat/registre.h"

namespace {

// Drives vat::RegistrePaiement through its life: Ouvre accepts or refuses a payment line and sets
// the default type, Enregistre replaces the stored rows, and an instance holds the grid between
// the two. The parameterised suites cover the opening. The RegistreDuReglement fixture then saves
// real payments and checks the TVAEncaissement table with SQL counts and sums, so the stored signs
// are tested as well as the object's view. A register must be opened before it is saved, because
// the save relies on the default type and on the read-only state found at opening. The remaining
// tests call the free functions that delete, verify, look up a declaration and sign an amount.
struct CasOuverture
{
    const char* nom;
    // Account attribute handed to Ouvre; in these cases 4 goes with a customer, 8 with a supplier
    // and 32 with a VAT account on receipts.
    int attribut;
    const char* journal;
    // Compared as a prefix, so a case can stop as soon as its text tells one refusal from another.
    // It holds accents, hence fromUtf8 in the test where the journal uses fromLatin1.
    const char* debutMessage;
};
// googletest finds this overload by argument-dependent lookup; without it a failing case would be
// shown as raw bytes.
void PrintTo(const CasOuverture& c, std::ostream* os) { *os << c.nom; }

class OuvertureRegistre : public SocieteRegistre, public ::testing::WithParamInterface<CasOuverture>
{
};

TEST_P(OuvertureRegistre, UneLigneQuiNEstPasUnReglementDeTiersNOuvreRienEtDitPourquoi)
{
    vat::RegistrePaiement r;
    EXPECT_FALSE(r.Ouvre(1, QStringLiteral("445710"), GetParam().attribut, QString::fromLatin1(GetParam().journal), vb::Variant()));
    EXPECT_TRUE(r.message().startsWith(QString::fromUtf8(GetParam().debutMessage))) << r.message().toStdString();
}

// The cases also fix the order of the checks: attribute 0 in journal "V" is refused for its
// journal, and the same attribute in "T" for its account, so the journal is judged before the
// third-party test.
INSTANTIATE_TEST_SUITE_P(Refus, OuvertureRegistre,
    ::testing::Values(
        CasOuverture { "compte_tva_encaissement", 32, "T",
            "i#Le compte 445710 est un compte de TVA gérant l'encaissement.@Vous ne pouvez pas consultez" },
        CasOuverture { "ni_client_ni_fournisseur_journal_vente", 0, "V", "i#Le journal n'est pas de type trésorerie" },
        CasOuverture { "ni_client_ni_fournisseur", 0, "T", "!#Le compte 445710 n'est pas un compte de tiers@Vous ne pouvez pas" },
        CasOuverture { "client_journal_vente", 4, "V", "i#Le journal n'est pas de type trésorerie ou opérations diverses." },
        CasOuverture { "fournisseur_journal_achat", 8, "A", "i#Le journal n'est pas de type trésorerie" }),
    vztest::NomLisible());

struct CasType
{
    const char* nom;
    const char* compte;
    int attribut;
    double montant; // positive: debit
    const char* type;
};
void PrintTo(const CasType& c, std::ostream* os) { *os << c.nom; }

class TypeParDefaut : public SocieteRegistre, public ::testing::WithParamInterface<CasType>
{
};

// The expected type depends on the side of the account as well as the sign: a credit of 598 on a
// customer is an ordinary payment, "F", while the supplier's ordinary payment is a debit of 600.
// The opposite sign is a refund, "A".
TEST_P(TypeParDefaut, LeSensDuReglementDonneLeTypeParDefaut)
{
    // The second line balances the pièce on 512000. The third-party line is passed first, so at(0)
    // is the entry number the register belongs to.
    const long n = piece(QStringLiteral("BQ"),
        { { GetParam().compte, GetParam().montant }, { "512000", -GetParam().montant } })
                       .at(0);
    vat::RegistrePaiement r;
    ASSERT_TRUE(r.Ouvre(n, QString::fromLatin1(GetParam().compte), GetParam().attribut, QStringLiteral("T"),
        vb::DateSerial(2008, 3, 5)));
    EXPECT_EQ(r.typeDefaut(), QString::fromLatin1(GetParam().type));
}

INSTANTIATE_TEST_SUITE_P(Types, TypeParDefaut,
    ::testing::Values(CasType { "reglement_client", "411000001", 4, -598, "F" },
        CasType { "remboursement_client", "411000001", 4, 598, "A" },
        CasType { "reglement_fournisseur", "401000001", 8, 600, "F" },
        CasType { "remboursement_fournisseur", "401000001", 8, -600, "A" }),
    vztest::NomLisible());

class RegistreDuReglement : public SocieteRegistre
{
protected:
    // EXPECT_TRUE is needed here because googletest's ASSERT macros return void and cannot be used
    // in a function that returns a value. A failed opening therefore still hands back the
    // register.
    vat::RegistrePaiement ouvre(long numero, const QString& compte = QStringLiteral("411000001"), int attribut = 4)
    {
        vat::RegistrePaiement r;
        EXPECT_TRUE(r.Ouvre(numero, compte, attribut, QStringLiteral("T"), vb::DateSerial(2008, 3, 5)));
        return r;
    }
    // An empty type leaves the choice to the save, which puts in the default type found at
    // opening.
    static vat::LigneGrilleRegistre ligne(const char* compte, double montant, const char* type = "")
    {
        vat::LigneGrilleRegistre l;
        l.compte = QString::fromLatin1(compte);
        l.montant = montant;
        l.typeDoc = QString::fromLatin1(type);
        l.reference = QStringLiteral("F1");
        l.dateTVA = vb::DateSerial(2008, 3, 5);
        return l;
    }
    // Sums over all accounts of the given type, with the sign as stored in the table, unlike the
    // amounts shown in the grid.
    double montant(long numero, const QString& type)
    {
        return somme(QStringLiteral("SELECT Sum(Montant) FROM TVAEncaissement WHERE NumeroEcriture = ") + QString::number(numero)
            + QStringLiteral(" AND TypeDoc = '") + type + u'\'');
    }
};

TEST_F(RegistreDuReglement, LEnregistrementEcritLesLignesSigneesEtLaissePasLesLignesVides)
{
    const long credit = reglement(598);
    vat::RegistrePaiement r = ouvre(credit);
    // Of the four lines two are kept: the third has no account and the fourth a zero amount.
    // Amounts are typed positive and the save applies the sign of the payment.
    ASSERT_TRUE(r.Enregistre({ ligne("445710", 98), ligne("445710", 10, "A"), ligne("", 5), ligne("445720", 0) }));
    EXPECT_EQ(lignesRegistre(credit), 2);
    // A payment of negative sign writes negative amounts; the line without type took the default.
    EXPECT_EQ(montant(credit, QStringLiteral("F")), -98);
    EXPECT_EQ(montant(credit, QStringLiteral("A")), -10);
    ASSERT_EQ(r.lignes().size(), 2);
    // Total counts "A" lines as negative: 98 - 10 = 88. The grid amounts read back are positive
    // again, though the table holds -98 and -10.
    EXPECT_EQ(vat::RegistrePaiement::Total(r.lignes()), 88);
    // The credit note's amount from 10 to 15: the total goes down by 5.
    QList<vat::LigneGrilleRegistre> lignes = r.lignes();
    for (vat::LigneGrilleRegistre& l : lignes)
        if (l.typeDoc == u"A") l.montant = 15;
    EXPECT_EQ(vat::RegistrePaiement::Total(lignes), 83);

    // A supplier payment is a debit, so its sign is positive and the typed 100 is stored
    // unchanged.
    const long debit = piece(QStringLiteral("BQ"), { { "401000001", 600 }, { "512000", -600 } }).at(0);
    vat::RegistrePaiement f = ouvre(debit, QStringLiteral("401000001"), 8);
    ASSERT_TRUE(f.Enregistre({ ligne("445720", 100) }));
    EXPECT_EQ(montant(debit, QStringLiteral("F")), 100);

    // An empty grid deletes the register.
    ASSERT_TRUE(r.Enregistre({}));
    EXPECT_EQ(lignesRegistre(credit), 0);
    // Emptying the customer's register must leave the supplier's row, since the deletion is tied
    // to one entry number.
    EXPECT_EQ(lignesRegistre(debit), 1);
}

TEST_F(RegistreDuReglement, UnRegistreDeclareSeLitSeulementEtNeSEnregistrePlus)
{
    const long n = reglement(598);
    registre(n, QStringLiteral("445710"), -98, QStringLiteral("ET2008/01"));
    // This row carries no declaration, yet the whole register opens read-only: one declared row is
    // enough to lock the others.
    registre(n, QStringLiteral("445720"), -5);
    core::EcranScript ecran;
    vat::RegistrePaiement r = ouvre(n);
    EXPECT_TRUE(r.lectureSeule());
    EXPECT_EQ(r.lignes().size(), 2);
    EXPECT_FALSE(r.Enregistre({ ligne("445710", 1) }));
    EXPECT_EQ(lignesRegistre(n), 2);
    // The scripted screen was set up before the opening, so this single box counts for the opening
    // and the refused save together.
    ASSERT_EQ(ecran.boites().size(), 1);
    // Deleting the entry line's register keeps the declared row.
    EXPECT_TRUE(vat::SupprimeRegistre(n, true));
    EXPECT_EQ(lignesRegistre(n), 1);
    vat::installeRegistre();
    // Same deletion reached through the entry services once installeRegistre has run. It succeeds
    // although the one remaining row is declared and stays.
    EXPECT_TRUE(entry::servicesEcritures().SupprimeTvaEncaissement(n, true));
    EXPECT_EQ(lignesRegistre(n), 1);
}

TEST_F(RegistreDuReglement, LaVerificationAuChargementNeSupprimeQueLesLignesNonDeclareesSansEcriture)
{
    const long client = reglement(598);
    // Relies on reglement writing the bank line right after the customer line, with the next entry
    // number.
    const long banque = client + 1;
    registre(client, QStringLiteral("445710"), -98);
    // A row the ECX import wrote on a line of another account: kept.
    registre(banque, QStringLiteral("445710"), -1);
    registre(999999, QStringLiteral("445710"), -7);
    registre(999998, QStringLiteral("445710"), -8, QStringLiteral("INIT"));
    EXPECT_TRUE(vat::VerifieRegistre());
    // Four rows went in and three remain: 999999 has neither entry nor declaration and goes, while
    // 999998 has no entry either but is kept by its declaration "INIT".
    EXPECT_EQ(nombre(QStringLiteral("TVAEncaissement")), 3);
    EXPECT_EQ(lignesRegistre(999999), 0);
    EXPECT_EQ(lignesRegistre(999998), 1);
    // This setting records that the check has run; it is what makes the second call below leave a
    // new orphan row alone.
    EXPECT_EQ(core::LitIniAux(QStringLiteral("Verification lettrage"), QStringLiteral("VerifRegistre")), QStringLiteral("O"));
    // Once done, never again.
    registre(999997, QStringLiteral("445710"), -9);
    EXPECT_TRUE(vat::VerifieRegistre());
    EXPECT_EQ(lignesRegistre(999997), 1);
}

TEST_F(RegistreDuReglement, LaDeclarationDUnePieceEstSaReferenceOuRien)
{
    const long n = reglement(598);
    const long p = pieceDe(n);
    EXPECT_EQ(vat::DeclarationPiece(p), QString());
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = 'ET2008/01' WHERE Piece = ") + QString::number(p));
    EXPECT_EQ(vat::DeclarationPiece(p), QStringLiteral("ET2008/01"));
    // An unknown pièce gives the same empty string as an undeclared one, so a caller cannot tell
    // the two apart from the result.
    EXPECT_EQ(vat::DeclarationPiece(p + 1000), QString());
}

TEST(MontantSigneRegistre, LesQuatreModes)
{
    // Mode 0 drops the sign. Mode 1 lets the type decide: "A" turns 12.5 into -12.5, and "F" keeps
    // 12.5 even with a direction of -1.
    EXPECT_EQ(vat::MontantSigne(-12.5, 1, QStringLiteral("F"), 0), vb::Variant(12.5));
    EXPECT_EQ(vat::MontantSigne(12.5, 1, QStringLiteral("A"), 1), vb::Variant(-12.5));
    EXPECT_EQ(vat::MontantSigne(12.5, -1, QStringLiteral("F"), 1), vb::Variant(12.5));
    EXPECT_EQ(vat::MontantSigne(12.5, -1, QStringLiteral("F"), 2), vb::Variant(-12.5));
    EXPECT_EQ(vat::MontantSigne(-12.5, 1, QStringLiteral("A"), 2), vb::Variant(12.5));
    // In mode 2 the direction counts too, and a missing type is not handled as "F": with -1, "F"
    // gives -12.5 where the empty type gives 12.5.
    EXPECT_EQ(vat::MontantSigne(12.5, -1, QString(), 2), vb::Variant(12.5));
    // A mode outside 0 to 2 yields an empty Variant rather than zero.
    EXPECT_TRUE(vat::MontantSigne(12.5, 1, QStringLiteral("F"), 3).isEmpty());
}

} // namespace
