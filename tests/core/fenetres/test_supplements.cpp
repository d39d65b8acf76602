// The extra tab of a record sheet: the supplementary fields laid out as caption and entry field,
// the record's values shown and written back, the obligatory check, and the amount fields tagged
// for the currency converter.

#include "core/fenetres/supplements.h"
#include "core/modbase.h"
#include "platform/forms/communs.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "tests/core/base_dossier.h"

namespace {

// Element 0 of each control array is created hidden by the window itself; the loading routine adds
// the later ones and uses element 0 for the first supplementary field.
class FrmFicheSup : public forms::Form
{
public:
    FrmFicheSup()
        : Form(QStringLiteral("FrmFicheSup"))
    {
    }
    forms::SSTab Onglet { this, QStringLiteral("Onglet") };
    forms::ControlArray<qorctl::StdLabel> TxtSup { this, QStringLiteral("TxtSup") };
    forms::ControlArray<qorctl::StdSais> RubSup { this, QStringLiteral("RubSup") };

protected:
    void Construit() override
    {
        Move(0, 0, 9000, 6000);
        Onglet.Move(120, 120, 6000, 5000);
        TxtSup.cree(0).Visible(false);
        RubSup.cree(0).Visible(false);
    }
};

class OngletSupplements : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        execute(QStringLiteral("CREATE TABLE Fiches (Code TEXT(8), Note TEXT(255), Plafond DOUBLE)"));
        const dao::TableDef t = db().tableDefs()(QStringLiteral("Fiches"));
        // Only Note and Plafond are marked as supplementary. Code has no such property and gets no
        // entry on the tab, which is why the last index is 1 and not 2.
        for (const auto& [nom, libelle, format] : { std::tuple { "Note", "Note", "255;O" }, std::tuple { "Plafond", "Plafond", "12.2" } }) {
            const dao::Field f = t.fields()(QString::fromLatin1(nom));
            core::EcritProprieteChamp(f, QStringLiteral("Supplement"), dao::dbBoolean, true);
            core::EcritProprieteChamp(f, QStringLiteral("NomClair"), dao::dbText, QString::fromLatin1(libelle));
            core::EcritProprieteChamp(f, QStringLiteral("FormatSaisie"), dao::dbText, QString::fromLatin1(format));
        }
        // This mark is set on Plafond alone, and it is what the currency tag checked in the test
        // comes from.
        core::EcritProprieteChamp(t.fields()(QStringLiteral("Plafond")), QStringLiteral("Monetaire"), dao::dbBoolean, true);
        execute(QStringLiteral("INSERT INTO Fiches VALUES ('A1', 'à voir', 1500.5)"));
    }
    void TearDown() override
    {
        // The window is unloaded before the base fixture closes down the database its values came
        // from.
        forms::Unload(forms::Instance<FrmFicheSup>());
        BaseDossierTest::TearDown();
    }
};

TEST_F(OngletSupplements, LaFicheMontreModifieEtVerifieSesChampsSupplementaires)
{
    auto& f = forms::Instance<FrmFicheSup>();
    forms::Load(f);
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("Fiches"), dao::dbOpenTable);
    const int dernier = core::ChargeRubSup(rs, f.TxtSup, f.RubSup);
    ASSERT_EQ(dernier, 1);
    EXPECT_EQ(f.TxtSup(1).Caption(), QStringLiteral("Plafond:"));
    EXPECT_EQ(f.RubSup(1).Tag(), QStringLiteral("2//MS"));
    // 6000 is the width of the tab control. A note of up to 255 characters would run past it, so
    // its field is cut to what remains after the caption and a margin of 300.
    EXPECT_LE(f.RubSup(0).Width(), 6000 - f.TxtSup(0).Width() - 300) << "a text stays within the tab control";

    core::LitValeursRubSup(rs, f.RubSup, dernier);
    EXPECT_EQ(f.RubSup(0).Text(), QStringLiteral("à voir"));
    EXPECT_EQ(f.RubSup(1).ValeurNum(), 1500.5);

    // The converter sees the amount as "MS" while it runs.
    QStringList tags;
    // Passing 0 strips the tag down to "MS" and passing -1 restores "2//MS". The same tags list
    // has to go to both calls.
    core::BasculeTagRubSup(f.RubSup, 0, tags, dernier);
    EXPECT_EQ(f.RubSup(1).Tag(), QStringLiteral("MS"));
    core::BasculeTagRubSup(f.RubSup, -1, tags, dernier);
    EXPECT_EQ(f.RubSup(1).Tag(), QStringLiteral("2//MS"));

    // Note was declared with "255;O", so an empty text fails the check, and the message names the
    // field by its NomClair without the caption's colon.
    f.RubSup(0).Text(QString());
    EXPECT_FALSE(core::VerifRubSupObligatoires(f.TxtSup, f.RubSup, dernier));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Veuillez renseigner le champ Note."));

    f.RubSup(0).Text(QStringLiteral("revue"));
    f.RubSup(1).ValeurNum(2000);
    // DAO accepts new field values only between Edit and Update, so the write has to stay between
    // these two calls.
    rs.Edit();
    core::EcritValeursRubSup(rs, f.RubSup, dernier);
    rs.Update();
    // The values are read back by separate queries, which shows that they reached the table and
    // not just the recordset's buffer.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Note FROM Fiches"))), QStringLiteral("revue"));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Plafond FROM Fiches"))), 2000);
}

} // namespace
