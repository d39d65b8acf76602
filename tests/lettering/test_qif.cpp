// QIF bank files: dates, amounts and movements read from small files, faults listed with their
// line, and the import into Releve, whole or not at all.

#include "lettering/montants.h"
#include "lettering/qif.h"
#include "platform/win/chemins.h"
#include "tests/lettering/societe_rapprochement.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Exercises the QIF code at three depths: single date and amount fields, whole files parsed by
// LitQIF into movements and errors, and the import into Releve for a journal. Field formats are
// held in parameter tables, where a year of 0 or a false flag stands for a refusal. The bytes read
// here go straight to LitQIF or are first copied into the company's data folder, because the
// import takes a path. One test goes a step further and turns the Releve rows into MontantRap
// amounts.
QByteArray fixture(const char* nom)
{
    QFile f(QStringLiteral(VZ_QIF_FIXTURES "/") + QString::fromLatin1(nom));
    // EXPECT is used because ASSERT needs a function returning void; a missing fixture is reported
    // here and the caller then gets empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return f.readAll();
}

struct CasDate
{
    // Becomes the suffix of the test name, so it must be unique in its list and made of letters,
    // digits or underscores.
    const char* nom;
    const char* texte;
    int annee, mois, jour; // 0: refused
};

class DateQif : public ::testing::TestWithParam<CasDate>
{
};

TEST_P(DateQif, JourPuisMoisPuisAnnee)
{
    const CasDate& c = GetParam();
    const vb::Variant d = lettering::DateQIF(QString::fromUtf8(c.texte));
    // A refused date comes back as an empty Variant, not as an error.
    if (c.annee == 0) {
        EXPECT_TRUE(d.isEmpty());
    } else {
        EXPECT_EQ(d, vb::Variant(vb::DateSerial(c.annee, c.mois, c.jour)));
    }
}

// Two-digit years fall in either century: 08 gives 2008 and 99 gives 1999. An impossible day is
// refused, not carried over: 31/02/2008 does not become 2 March. Month 13 is not read as a day by
// swapping the two.
INSTANTIATE_TEST_SUITE_P(Dates, DateQif,
    ::testing::Values(CasDate { "QuatreChiffres", "15/03/2008", 2008, 3, 15 }, CasDate { "DeuxChiffres", "15/03/08", 2008, 3, 15 },
        CasDate { "Apostrophe", "5/3'08", 2008, 3, 5 }, CasDate { "Tirets", "28-03-08", 2008, 3, 28 },
        CasDate { "SiecleDernier", "31/12/99", 1999, 12, 31 }, CasDate { "JourImpossible", "31/02/2008", 0, 0, 0 },
        CasDate { "MoisTreize", "01/13/2008", 0, 0, 0 }, CasDate { "SansAnnee", "15/03", 0, 0, 0 },
        CasDate { "Texte", "hier", 0, 0, 0 }),
    [](const auto& i) { return std::string(i.param.nom); });

struct CasMontant
{
    const char* nom;
    const char* texte;
    // Ignored when lu is false.
    double attendu;
    bool lu;
};

class MontantQif : public ::testing::TestWithParam<CasMontant>
{
};

TEST_P(MontantQif, SeparateursEtSigne)
{
    const CasMontant& c = GetParam();
    vb::Currency m;
    EXPECT_EQ(lettering::MontantQIF(QString::fromUtf8(c.texte), m), c.lu);
    if (c.lu) {
        // Currency is a fixed-point type, so the amounts can be compared exactly.
        EXPECT_EQ(m, vb::Currency::fromDouble(c.attendu));
    }
}

// When both separators occur, the last one marks the decimals: "1.250,00" is 1250 and "1,250.75"
// is 1250.75. A lone separator followed by three digits groups thousands, so "1,250" is 1250,
// while "-45,50" has two digits after it and is -45.5. Blanks are dropped, even after the sign.
// Twenty digits exceed what a Currency can hold and are refused.
INSTANTIATE_TEST_SUITE_P(Montants, MontantQif,
    ::testing::Values(CasMontant { "Virgule", "-45,50", -45.5, true }, CasMontant { "Point", "120.00", 120, true },
        CasMontant { "MilliersPoint", "1.250,00", 1250, true }, CasMontant { "MilliersVirgule", "1,250.75", 1250.75, true },
        CasMontant { "MilliersSeuls", "1,250", 1250, true }, CasMontant { "Blancs", "- 1 234,5", -1234.5, true },
        CasMontant { "Plus", "+7", 7, true }, CasMontant { "Lettres", "dix", 0, false }, CasMontant { "Vide", "", 0, false },
        CasMontant { "TropLong", "99999999999999999999", 0, false }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(LectureQif, UnReleveDeMarsDonneTroisMouvements)
{
    const lettering::LectureQIF l = lettering::LitQIF(fixture("releve_mars.qif"));
    // The parser's own messages are printed on failure, and the test stops before it indexes the
    // movements.
    ASSERT_TRUE(l.valide()) << l.erreurs.join(u'\n').toStdString();
    ASSERT_EQ(l.mouvements.size(), 3);
    // The sign is kept as the bank gives it: negative is money out.
    EXPECT_EQ(l.mouvements.at(0).montant, vb::Currency::fromDouble(-45.5));
    EXPECT_EQ(l.mouvements.at(0).tiers, QStringLiteral("Frais bancaires"));
    EXPECT_EQ(l.mouvements.at(0).memo, QStringLiteral("Commission mars"));
    EXPECT_EQ(l.mouvements.at(1).date, vb::Variant(vb::DateSerial(2008, 3, 12)));
    EXPECT_EQ(l.mouvements.at(1).montant, vb::Currency::fromDouble(1250));
    EXPECT_EQ(l.mouvements.at(1).numero, QStringLiteral("1234567"));
    EXPECT_EQ(l.mouvements.at(2).tiers, QStringLiteral("Prélèvement EDF"));
}

struct CasFautif
{
    const char* nom;
    const char* fichier;
    const char* premiereErreur;
};

class QifFautif : public ::testing::TestWithParam<CasFautif>
{
};

// Checks the first error only; the complete list of the faulty statement is checked further down.
TEST_P(QifFautif, LaFauteEstDiteAvecSaLigne)
{
    const lettering::LectureQIF l = lettering::LitQIF(fixture(GetParam().fichier));
    ASSERT_FALSE(l.valide());
    EXPECT_EQ(l.erreurs.first(), QString::fromUtf8(GetParam().premiereErreur));
}

INSTANTIATE_TEST_SUITE_P(Fichiers, QifFautif,
    ::testing::Values(CasFautif { "DateEtMontantIllisibles", "releve_fautif.qif", "Ligne 2 : date illisible \"31/02/2008\"" },
        CasFautif { "PasUnCompteBancaire", "carte.qif", "Ligne 1 : en-tête \"!Type:Bank\" attendu" },
        CasFautif { "PasUnQif", "pas_un_qif.csv", "Ligne 1 : en-tête \"!Type:Bank\" attendu" }),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(LectureQif, ToutesLesFautesSontListees)
{
    const lettering::LectureQIF l = lettering::LitQIF(fixture("releve_fautif.qif"));
    ASSERT_EQ(l.erreurs.size(), 3);
    EXPECT_EQ(l.erreurs.at(1), QStringLiteral("Ligne 6 : montant illisible \"dix euros\""));
    EXPECT_EQ(l.erreurs.at(2), QStringLiteral("Ligne 10 : mouvement sans montant"));
}

TEST(LectureQif, LesTaillesSontBornees)
{
    // One byte over the limit. The content has no header either, yet size is the sole error, so it
    // is checked before any line is parsed.
    EXPECT_EQ(lettering::LitQIF(QByteArray(lettering::TailleMaxQIF + 1, 'x')).erreurs,
        QStringList { QStringLiteral("Fichier trop volumineux") });
    const QByteArray longue = "!Type:Bank\nP" + QByteArray(lettering::LongueurMaxLigneQIF + 1, 'a') + "\n";
    EXPECT_EQ(lettering::LitQIF(longue).erreurs.first(), QStringLiteral("Ligne 2 : ligne trop longue"));
    EXPECT_EQ(lettering::LitQIF(QByteArray()).erreurs, QStringList { QStringLiteral("Fichier vide") });
}

class ImportQif : public SocieteRapprochement
{
protected:
    // Returns a Windows path, the form handed to the import. The file is closed when f goes out of
    // scope, so its content is written out before the import opens it.
    QString copie(const char* nom)
    {
        const QString chemin = donnees() + u'/' + QString::fromLatin1(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fixture(nom));
        return win::cheminWindows(chemin);
    }
};

TEST_F(ImportQif, LesMouvementsEntrentDansReleveSousLeCompteDuJournal)
{
    ASSERT_TRUE(lettering::ImportFichierQIF(copie("releve_mars.qif"), QStringLiteral("BQ")));
    EXPECT_EQ(nombre(QStringLiteral("Releve WHERE CodeEnregistrement = 4 AND Traite = 0 AND NumCompte = '00012345678'")), 3);
    // Releve keeps the signs of the file, for a total of 1084.5.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant) FROM Releve")), -45.5 + 1250 - 120);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Libelle FROM Releve WHERE NumPiece = '7654321'"))), QStringLiteral("Prélèvement EDF"));
    EXPECT_EQ(ecran->boites().size(), 0);
    // Then taken as statement amounts, money out positive.
    EXPECT_EQ(lettering::ImportReleve(QStringLiteral("BQ"), QStringLiteral("512000")), 3);
    // Each sign is reversed on the way to MontantRap, so the total becomes -1084.5.
    EXPECT_DOUBLE_EQ(somme(QStringLiteral("SELECT Sum(Montant) FROM MontantRap")), 45.5 - 1250 + 120);
}

TEST_F(ImportQif, UnFichierFautifNImporteRien)
{
    EXPECT_FALSE(lettering::ImportFichierQIF(copie("releve_fautif.qif"), QStringLiteral("BQ")));
    // One fault is enough to keep every movement of the file out of the table.
    EXPECT_EQ(nombre(QStringLiteral("Releve")), 0);
    ASSERT_EQ(ecran->boites().size(), 1);
    // Only the start is compared, since the other faults follow in the same box.
    EXPECT_TRUE(ecran->boites().at(0).texte.startsWith(
        QStringLiteral("Importation du fichier QIF impossible, veuillez modifier le paramétrage du fichier.\nLigne 2 : ")));
}

// A missing file is refused with a single box; its wording is left open here.
TEST_F(ImportQif, UnFichierAbsentEstDit)
{
    EXPECT_FALSE(lettering::ImportFichierQIF(win::cheminWindows(donnees() + QStringLiteral("/absent.qif")), QStringLiteral("BQ")));
    EXPECT_EQ(ecran->boites().size(), 1);
}

} // namespace
