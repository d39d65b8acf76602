// Values as they are shown: a field's display format, a value's display text, and the rows of a
// recordset in display form.

#include "core/modbase.h"
#include "print/affichage.h"
#include "tests/core/base_dossier.h"

namespace {

// Creates a Comptes table with one row before each test and checks its display form at two levels:
// the format string chosen for a field, then a whole recordset turned into an array of texts. The
// columns are a text, a number, a date, a boolean and an RTF memo, so the rules by type have
// samples to work on. Properties written on the fields matter as much as the row, since they can
// replace a heading or a format.
class Affichage : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        execute(QStringLiteral("CREATE TABLE Comptes (Compte TEXT(13), Solde DOUBLE, Ouvert DATETIME, Actif BIT, Note MEMO)"));
        execute(QStringLiteral("INSERT INTO Comptes VALUES ('401000', 1234.5, #03/15/2008#, True, "
                               "'{\\rtf1\\ansi Fournisseur {\\b important}}')"));
        const dao::TableDef t = db().tableDefs()(QStringLiteral("Comptes"));
        // Solde gets no NomClair, so the headings show both cases: the clear name for Compte and
        // the plain column name for Solde.
        core::EcritProprieteChamp(t.fields()(QStringLiteral("Compte")), QStringLiteral("NomClair"), dao::dbText,
            QStringLiteral("N° de compte"));
    }
};

TEST_F(Affichage, LeFormatDUnChampSuitSonTypeSaufFormatPropre)
{
    const dao::TableDef t = db().tableDefs()(QStringLiteral("Comptes"));
    EXPECT_EQ(print::FormatChamp(t.fields()(QStringLiteral("Solde"))), QStringLiteral("#,0.00"));
    EXPECT_EQ(print::FormatChamp(t.fields()(QStringLiteral("Ouvert"))), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(print::FormatChamp(t.fields()(QStringLiteral("Actif"))), QStringLiteral("{OUI/NON}"));
    EXPECT_EQ(print::FormatChamp(t.fields()(QStringLiteral("Compte"))), QString());
    // The format is written with a space at both ends and must come back trimmed, in place of the
    // #,0.00 that the type gave above.
    core::EcritProprieteChamp(t.fields()(QStringLiteral("Solde")), QStringLiteral("QORFormat"), dao::dbText, QStringLiteral(" 0.0 "));
    EXPECT_EQ(print::FormatChamp(db().tableDefs()(QStringLiteral("Comptes")).fields()(QStringLiteral("Solde"))), QStringLiteral("0.0"));
}

TEST_F(Affichage, LesLignesSousLeurFormeAffichee)
{
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Comptes"), dao::dbOpenSnapshot);
    const core::TableauVariant t = print::RecordsetVersTableauAffiche(rs, true, true);
    // One record gives two rows here: the headings at index 0, then the data from t[1].
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(vb::CStr(t[0][0]), QStringLiteral("N° de compte"));
    EXPECT_EQ(vb::CStr(t[0][1]), QStringLiteral("Solde"));
    EXPECT_EQ(vb::CStr(t[1][1]), QStringLiteral("1 234,50"));
    EXPECT_EQ(vb::CStr(t[1][2]), QStringLiteral("15/03/08"));
    EXPECT_EQ(vb::CStr(t[1][4]).trimmed(), QStringLiteral("Fournisseur important"));
    // Without the display form, the values as stored.
    rs.MoveFirst();
    // No heading row this time, so the record is at index 0 and Solde is still the number 1234.5,
    // not the text 1 234,50.
    const core::TableauVariant brut = print::RecordsetVersTableauAffiche(rs, false);
    EXPECT_EQ(vb::CDbl(brut[0][1]), 1234.5);
}

} // namespace
