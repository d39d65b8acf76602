// The treasury entry generated from a statement amount: the dialog's checks, the voucher written
// whole with its pointed lines, and the link in each mode.

#include "lettering/ecriturerap.h"
#include "tests/lettering/societe_rapprochement.h"

#include <gtest/gtest.h>

namespace {

// Fills the entry from its first slot, one slot per tuple, and leaves the others at their
// defaults. The index is not checked, so a list must not be longer than the entry's arrays. The
// date 12/03/08 falls inside the 2008 bounds used by the checks below.
lettering::SaisieEcritureRap saisie(std::initializer_list<std::tuple<const char*, const char*, double>> lignes)
{
    lettering::SaisieEcritureRap s;
    s.abandon = false;
    s.journal = QStringLiteral("BQ");
    s.date = vb::Variant(QStringLiteral("12/03/08"));
    s.reference = QStringLiteral("CB12");
    int i = 0;
    for (const auto& [compte, libelle, montant] : lignes) {
        s.comptes[i] = QString::fromLatin1(compte);
        s.libelles[i] = QString::fromUtf8(libelle);
        s.montants[i] = vb::Currency::fromDouble(montant);
        ++i;
    }
    return s;
}

struct CasValidation
{
    const char* nom;
    lettering::SaisieEcritureRap saisie;
    // The expected text in full; an empty one means that the entry is accepted.
    const char* message;
};

class Validation : public ::testing::TestWithParam<CasValidation>
{
};

// The amount to reconcile is fixed at 100 and the journal's bounds at the year 2008, so each case
// departs from a valid entry by its lines or its date alone.
TEST_P(Validation, ControlesDeValider)
{
    const vb::Variant min(vb::DateSerial(2008, 1, 1));
    const vb::Variant max(vb::DateSerial(2008, 12, 31));
    EXPECT_EQ(lettering::ValideEcriture(GetParam().saisie, vb::Currency::fromDouble(100), min, max),
        QString::fromUtf8(GetParam().message));
}

// Works on its own copy, so that a case can change the date of an otherwise valid entry in one
// expression.
lettering::SaisieEcritureRap datee(lettering::SaisieEcritureRap s, const char* date)
{
    s.date = vb::Variant(QString::fromLatin1(date));
    return s;
}

// Amounts without an account are left out of the total: in MontantSansCompte 60 + 40 would make
// 100, yet 60 alone is counted and the total is refused. When no line has an account, the message
// about the missing account comes before the one about the total.
INSTANTIATE_TEST_SUITE_P(Cas, Validation,
    ::testing::Values(CasValidation { "Juste", saisie({ { "627000", "Frais", 60 }, { "606000", "Frais", 40 } }), "" },
        CasValidation { "TotalDifferent", saisie({ { "627000", "Frais", 60 }, { "606000", "Frais", 30 } }),
            "!#Le total des écritures de pointage est différent du montant à rapprocher." },
        CasValidation { "AucunCompte", saisie({ { "", "Frais", 100 } }),
            "!#Vous devez renseigner au moins un compte à mouvementer en contrepartie." },
        CasValidation { "MontantSansCompte", saisie({ { "627000", "Frais", 60 }, { "", "Frais", 40 } }),
            "!#Le total des écritures de pointage est différent du montant à rapprocher." },
        CasValidation { "AvantLeJournal", datee(saisie({ { "627000", "Frais", 100 } }), "31/12/07"),
            "!#La date de l'écriture doit être supérieure ou égale au 01/01/08." },
        CasValidation { "ApresLeJournal", datee(saisie({ { "627000", "Frais", 100 } }), "02/01/09"),
            "!#La date de l'écriture doit être inférieure ou égale au 31/12/08." }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(EcritMontant, LeResteVaSurLaLigneCourante)
{
    // The four amounts not given start at zero, so the rest is 100 - 70 = 30.
    const std::array<vb::Currency, 5> m { vb::Currency::fromDouble(70) };
    EXPECT_EQ(lettering::ResteEcriture(m, vb::Currency::fromDouble(100)), vb::Currency::fromDouble(30));
}

TEST(LibelleBanque, UnSeulLibelleOuLeRegroupement)
{
    // The label is kept when the lines share it; two different labels give the grouping text,
    // built with the entry's reference CB12.
    EXPECT_EQ(lettering::LibelleBanque(saisie({ { "627000", "Frais", 70 }, { "606000", "Frais", 50 } })), QStringLiteral("Frais"));
    EXPECT_EQ(lettering::LibelleBanque(saisie({ { "627000", "Frais", 70 }, { "606000", "Agios", 50 } })),
        QStringLiteral("Ecr. de regroupement (Réf: CB12)"));
}

class Generation : public SocieteRapprochement
{
protected:
    // A positive amount leaves the bank, which is credited; a negative one enters it.
    static lettering::MontantReleve montant(double m)
    {
        lettering::MontantReleve r;
        r.montant = cur(m);
        r.devise = QStringLiteral("E");
        return r;
    }
    // The counterparts are fixed at 70 + 50, so `m` must stay at 120 or -120 for the entry to
    // match the amount: only its sign is free. The two labels differ on purpose, which gives the
    // bank line the grouping label.
    lettering::EcritureGeneree genere(const QString& mode, double m = 120)
    {
        return lettering::PasseEcriture(saisie({ { "627000", "Frais", 70 }, { "606000", "Agios", 50 } }), montant(m), mode,
            QStringLiteral("512000"), marques(), QStringLiteral("E"));
    }
    // Reads the first line found on the account and joins its fields with bars, so a test must
    // have a single line there. Concatenating an empty text turns a Null field into an empty one,
    // which keeps its place between the bars.
    QString ligneDe(const QString& compte, const QString& champs)
    {
        dao::Recordset rs = db().OpenRecordset(
            QStringLiteral("SELECT ") + champs + QStringLiteral(" FROM Ecritures WHERE Compte = '") + compte + u'\'', dao::dbOpenSnapshot);
        QStringList v;
        for (int i = 0; i < rs.fields().Count(); ++i)
            v << vb::CStr(rs(i).Value() & vb::Variant(QString()));
        rs.Close();
        return v.join(u'|');
    }
};

TEST_F(Generation, EnModeCompteLaLigneDeBanqueEstPointeeEtLiee)
{
    const lettering::EcritureGeneree g = genere(QStringLiteral("C"));
    ASSERT_TRUE(g.ecrite);
    // The bank line takes the whole 70 + 50 = 120 as a credit. The amount is stored without a
    // sign, and `Sens` gives the direction: -1 for credit, 1 for debit.
    EXPECT_EQ(ligneDe(QStringLiteral("512000"), QStringLiteral("Sens, Montant, CarRap, TypeRap, LibManu, Reference")),
        QStringLiteral("-1|120|8C3|C|Ecr. de regroupement (Réf: CB12)|CB12"));
    EXPECT_EQ(ligneDe(QStringLiteral("627000"), QStringLiteral("Sens, Montant, CarRap")), QStringLiteral("1|70|"));
    EXPECT_EQ(ligneDe(QStringLiteral("606000"), QStringLiteral("Sens, Montant, LibManu")), QStringLiteral("1|50|Agios"));
    // In this mode the link is the number of the bank line alone.
    EXPECT_EQ(g.lien, vb::CStr(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '512000'"))));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
}

TEST_F(Generation, EnModeContrepartieLesContrepartiesSontPointeesEtLiees)
{
    // The mark moves to the other side: the bank line stays unmarked, and the counterparts carry
    // it with the type J instead of C.
    const lettering::EcritureGeneree g = genere(QStringLiteral("T"));
    ASSERT_TRUE(g.ecrite);
    EXPECT_EQ(ligneDe(QStringLiteral("512000"), QStringLiteral("CarRap")), QString());
    EXPECT_EQ(ligneDe(QStringLiteral("627000"), QStringLiteral("CarRap, TypeRap")), QStringLiteral("8C3|J"));
    const long a = vb::CLng(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '627000'")));
    const long b = vb::CLng(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '606000'")));
    // The link lists the marked lines in the order they were entered, separated by an at sign.
    EXPECT_EQ(g.lien, QString::number(a) + u'@' + QString::number(b));
}

TEST_F(Generation, SansModeLesContrepartiesSontPointeesMaisLeMontantResteSansLien)
{
    // An empty mode marks the same lines as T, but gives back no link, so the two results have to
    // be checked separately.
    const lettering::EcritureGeneree g = genere(QString());
    ASSERT_TRUE(g.ecrite);
    EXPECT_EQ(ligneDe(QStringLiteral("512000"), QStringLiteral("CarRap")), QString());
    EXPECT_EQ(ligneDe(QStringLiteral("627000"), QStringLiteral("CarRap, TypeRap")), QStringLiteral("8C3|J"));
    EXPECT_EQ(ligneDe(QStringLiteral("606000"), QStringLiteral("CarRap, TypeRap")), QStringLiteral("8C3|J"));
    EXPECT_EQ(g.lien, QString());
}

TEST_F(Generation, UnMontantEntrantPasseLaBanqueAuDebit)
{
    // The lines typed stay positive; the sign of the statement amount alone turns both sides
    // round, the bank to debit and the counterparts to credit.
    ASSERT_TRUE(genere(QStringLiteral("C"), -120).ecrite);
    EXPECT_EQ(ligneDe(QStringLiteral("512000"), QStringLiteral("Sens, Montant")), QStringLiteral("1|120"));
    EXPECT_EQ(ligneDe(QStringLiteral("627000"), QStringLiteral("Sens")), QStringLiteral("-1"));
}

TEST_F(Generation, UnAbandonNEcritRien)
{
    // The entry is valid and its total matches, so nothing but the abandon flag can stop the
    // writing.
    lettering::SaisieEcritureRap s = saisie({ { "627000", "Frais", 120 } });
    s.abandon = true;
    EXPECT_FALSE(lettering::PasseEcriture(
        s, montant(120), QStringLiteral("C"), QStringLiteral("512000"), marques(), QStringLiteral("E"))
                     .ecrite);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
}

TEST_F(Generation, UnJournalClosNEcritNiEnteteNiLigne)
{
    // The entry is dated 12 March 2008, so closing the journal up to 31 March puts it in a closed
    // month. The SQL date literal has the month first.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #03/31/2008# WHERE Code = 'BQ'"));
    // The answer is queued before the call, which would otherwise find none for its box.
    ecran->reponds(1);
    EXPECT_FALSE(genere(QStringLiteral("C")).ecrite);
    // Both tables are checked, since a header left without lines would be a voucher written by
    // halves.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 0);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0);
}

} // namespace

namespace {

// A blank typed in the entry label: one or two characters are an automatic label's code, which
// gives its label and a blank, or empties the cell when it has none; anything else is a blank.
struct CasLibelleAuto
{
    const char* nom;
    const char* saisi;
    // No value means that the blank is typed as usual; an empty text means that the cell is
    // cleared. The two must not be confused.
    std::optional<const char*> attendu;
};

// The company fixture is already a test class, so the parameter comes from the interface alone;
// `TestWithParam` would bring in a second test base.
class LibelleAutomatique : public SocieteRapprochement, public ::testing::WithParamInterface<CasLibelleAuto>
{
protected:
    void SetUp() override
    {
        // The base goes first, because the inserts below need the company it sets up.
        SocieteRapprochement::SetUp();
        execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('FR', 'Frais bancaires')"));
        execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('A', 'Agios')"));
    }
};

TEST_P(LibelleAutomatique, UnBlancApresUnCodeDonneSonLibelle)
{
    const std::optional<QString> r = lettering::LibelleAutoEcriture(QString::fromUtf8(GetParam().saisi));
    // Stops the test when one side has a value and the other has none, so that the next line can
    // read both.
    ASSERT_EQ(r.has_value(), GetParam().attendu.has_value());
    if (r) EXPECT_EQ(*r, QString::fromUtf8(*GetParam().attendu));
}

// The blanks around the code are ignored, so " A " finds A, while two blanks leave no code at all.
// ZZ has the length of a code but no row, hence the empty text; Agios is too long to be one.
INSTANTIATE_TEST_SUITE_P(Cas, LibelleAutomatique,
    ::testing::Values(CasLibelleAuto { "DeuxLettres", "FR", "Frais bancaires " },
        CasLibelleAuto { "UneLettreEntreBlancs", " A ", "Agios " },
        CasLibelleAuto { "CodeSansLibelle", "ZZ", "" }, CasLibelleAuto { "TexteLong", "Agios", std::nullopt },
        CasLibelleAuto { "Rien", "  ", std::nullopt }),
    [](const auto& i) { return std::string(i.param.nom); });

// The date on leaving its field: inside the journal's bounds, or the bound it crosses.
TEST(DateEcriture, HorsDesBornesLeMessageNommeLaBorne)
{
    // Both bounds belong to the period; the refused dates are the day just before it and the day
    // just after. Unlike those of the full check, these messages have no final stop.
    const vb::Variant min(vb::DateSerial(2008, 1, 1));
    const vb::Variant max(vb::DateSerial(2008, 12, 31));
    EXPECT_EQ(lettering::RefusDateEcriture(vb::Variant(vb::DateSerial(2008, 3, 10)), min, max), QString());
    EXPECT_EQ(lettering::RefusDateEcriture(vb::Variant(vb::DateSerial(2007, 12, 31)), min, max),
        QStringLiteral("!#La date de l'écriture doit être supérieure ou égale au 01/01/08"));
    EXPECT_EQ(lettering::RefusDateEcriture(vb::Variant(vb::DateSerial(2009, 1, 1)), min, max),
        QStringLiteral("!#La date de l'écriture doit être inférieure ou égale au 31/12/08"));
    // Empty bounds set no limit, so a date far from the others passes.
    EXPECT_EQ(
        lettering::RefusDateEcriture(vb::Variant(vb::DateSerial(2001, 1, 1)), vb::Variant(), vb::Variant()),
        QString());
}

} // namespace
