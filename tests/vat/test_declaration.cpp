// The declaration record: the header operations on EnteteTVA and the credit carried in from the
// declaration before.

#include "tests/entry/societe_ecritures.h"
#include "vat/declaration.h"

namespace {

// Declarations are written straight into the two tables, header and lines, so the tests do not
// rely on the code they check to prepare their data.
class DeclarationTVA : public SocieteEcritures
{
protected:
    // A declaration of `reference` starting on `debut`, with its rubric JC at `jc` when given.
    long declaration(const QString& reference, const vb::DateVB& debut, const QString& jc = QString())
    {
        // Jet reads a date between # signs as month/day/year, hence the order of the arguments.
        // Edition is set to True, which reads back as a definitive declaration.
        execute(QStringLiteral("INSERT INTO EnteteTVA (Reference, DateDebut, DateFin, DateTVA, Edition) VALUES ('%1', #%2/%3/%4#, "
                               "#%2/%3/%4#, #01/01/2008#, True)")
                    .arg(reference)
                    .arg(vb::Month(debut))
                    .arg(vb::Day(debut))
                    .arg(vb::Year(debut)));
        // The lines refer to the header by its Code, so it is read back by reference; a test must
        // not write the same reference twice.
        const long code = vb::CLng(valeur(QStringLiteral("SELECT Code FROM EnteteTVA WHERE Reference = '") + reference + u'\''));
        if (!jc.isEmpty())
            execute(QStringLiteral("INSERT INTO LigneTVA (CodeTVA, CodeImprime, CodeRubrique, ValeurXML, Force) VALUES (%1, "
                                   "'CA3', 'JC', '%2', False)")
                        .arg(code)
                        .arg(jc));
        // A second rubric, present in each declaration, with a value that would stand out if the
        // credit were read from the wrong line.
        execute(QStringLiteral("INSERT INTO LigneTVA (CodeTVA, CodeImprime, CodeRubrique, ValeurXML, Force) VALUES (%1, "
                               "'CA3', 'HD', '999', False)")
                    .arg(code));
        return code;
    }
};

TEST_F(DeclarationTVA, LeCreditDeLaDeclarationPrecedenteEstReporteEtAucuneDonneZero)
{
    vat::DeclarationCourante d;
    ASSERT_TRUE(vat::GereEnteteTVA(d, vat::ActionEntete::Nouvelle, QStringLiteral("ET2008/04")));
    // No declaration exists yet, so there is nothing to carry in.
    EXPECT_EQ(d.CreditTVA, 0);
    EXPECT_EQ(d.DateDebut, vb::DateSerial(2008, 4, 1));
    EXPECT_EQ(d.DateFin, vb::DateSerial(2008, 6, 30));
    EXPECT_FALSE(d.Definitive);

    // Two earlier declarations: the credit must come from the nearer one, 150 from January, not 80
    // from October and not their sum.
    declaration(QStringLiteral("ET2007/10"), vb::DateSerial(2007, 10, 1), QStringLiteral("80"));
    declaration(QStringLiteral("ET2008/01"), vb::DateSerial(2008, 1, 1), QStringLiteral("150.00"));
    // A later declaration is not the one before.
    declaration(QStringLiteral("ET2008/07"), vb::DateSerial(2008, 7, 1), QStringLiteral("999"));
    // The same object is used again, so the credit of 0 from the first call has to be replaced.
    ASSERT_TRUE(vat::GereEnteteTVA(d, vat::ActionEntete::Nouvelle, QStringLiteral("ET2008/04")));
    EXPECT_EQ(d.CreditTVA, 150);
}

TEST_F(DeclarationTVA, LaDeclarationPrecedenteSansRubriqueJCNeReporteRien)
{
    declaration(QStringLiteral("ET2008/01"), vb::DateSerial(2008, 1, 1));
    // The line HD with 999 is there, but without JC the credit stays 0.
    EXPECT_EQ(vat::CreditTVAReporte(vb::DateSerial(2008, 4, 1)), 0);
}

TEST_F(DeclarationTVA, LEnteteEcritSInsereUneFoisPuisSeMetAJourEtSeRetrouve)
{
    // The clock is fixed at midday on 15 July 2008: the half added to the serial is half a day.
    vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2008, 7, 15).serie + 0.5));
    declaration(QStringLiteral("ET2008/01"), vb::DateSerial(2008, 1, 1), QStringLiteral("42.5"));
    vat::DeclarationCourante d;
    ASSERT_TRUE(vat::GereEnteteTVA(d, vat::ActionEntete::Nouvelle, QStringLiteral("ET2008/04")));
    ASSERT_TRUE(vat::GereEnteteTVA(d, vat::ActionEntete::Ecrit, QStringLiteral("ET2008/04")));
    EXPECT_EQ(d.CreditTVA, 42.5);
    // The second write must find the header by its reference and update it; the count of 1 below
    // would otherwise be 2.
    ASSERT_TRUE(vat::GereEnteteTVA(d, vat::ActionEntete::Ecrit, QStringLiteral("ET2008/04")));
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA WHERE Reference = 'ET2008/04'")), 1);
    // DateTVA takes the moment of writing with its time, not the bare date.
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateTVA FROM EnteteTVA WHERE Reference = 'ET2008/04'"))).serie,
        vb::DateSerial(2008, 7, 15).serie + 0.5);
    // A declaration written this way is still provisional, unlike those of the helper.
    EXPECT_FALSE(vb::CBool(valeur(QStringLiteral("SELECT Edition FROM EnteteTVA WHERE Reference = 'ET2008/04'"))));

    vat::DeclarationCourante lue;
    // Searching for an unknown reference answers false and does not create a header.
    EXPECT_FALSE(vat::GereEnteteTVA(lue, vat::ActionEntete::Cherche, QStringLiteral("ET2008/07")));
    ASSERT_TRUE(vat::GereEnteteTVA(lue, vat::ActionEntete::Cherche, QStringLiteral("ET2008/01")));
    EXPECT_EQ(lue.ReferenceDeclaration, QStringLiteral("ET2008/01"));
    EXPECT_EQ(lue.DateDebut, vb::DateSerial(2008, 1, 1));
    EXPECT_TRUE(lue.Definitive);
}

TEST_F(DeclarationTVA, LaSuppressionOteLEnteteEtSesLignesSeulement)
{
    const long gardee = declaration(QStringLiteral("ET2008/01"), vb::DateSerial(2008, 1, 1), QStringLiteral("10"));
    declaration(QStringLiteral("ET2008/04"), vb::DateSerial(2008, 4, 1), QStringLiteral("20"));
    vat::DeclarationCourante d;
    ASSERT_TRUE(vat::GereEnteteTVA(d, vat::ActionEntete::Supprime, QStringLiteral("ET2008/04")));
    EXPECT_EQ(nombre(QStringLiteral("EnteteTVA")), 1);
    // Each declaration made with a credit has two lines, JC and HD, so 2 of the 4 must remain.
    EXPECT_EQ(nombre(QStringLiteral("LigneTVA")), 2);
    // Confirms that the two remaining lines belong to the declaration kept; the total alone could
    // not tell.
    EXPECT_EQ(nombre(QStringLiteral("LigneTVA WHERE CodeTVA = ") + QString::number(gardee)), 2);
}

TEST_F(DeclarationTVA, UneReferenceAvecApostropheResteUnLitteral)
{
    vat::DeclarationCourante d;
    EXPECT_FALSE(vat::GereEnteteTVA(d, vat::ActionEntete::Cherche, QStringLiteral("x' OR '1'='1")));
    // 0 is the answer when no declaration has the reference.
    EXPECT_EQ(vat::CodeDeclaration(QStringLiteral("x' OR '1'='1")), 0);
}

} // namespace
