// The supplementary fields of a table: described for the record sheet's tab, their values read
// and written, and the obligatory ones checked.

#include "tests/core/base_dossier.h"

#include "core/modbase.h"
#include "core/supplements.h"

namespace {

class Supplements : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        execute(QStringLiteral("CREATE TABLE Fiches (Code TEXT(8), Actif TEXT(1), Note TEXT(255), Plafond DOUBLE, "
                               "Visite DATETIME, Compteur LONG)"));
        const dao::TableDef t = db().tableDefs()(QStringLiteral("Fiches"));
        auto supplement = [&](const char* nom, const char* libelle, const char* format) {
            const dao::Field f = t.fields()(QString::fromLatin1(nom));
            core::EcritProprieteChamp(f, QStringLiteral("Supplement"), dao::dbBoolean, true);
            core::EcritProprieteChamp(f, QStringLiteral("NomClair"), dao::dbText, QString::fromUtf8(libelle));
            core::EcritProprieteChamp(f, QStringLiteral("FormatSaisie"), dao::dbText, QString::fromUtf8(format));
        };
        supplement("Actif", "Actif", "&Oui;&Non");
        supplement("Note", "Note", "255;O");
        supplement("Plafond", "Plafond", "12.2");
        core::EcritProprieteChamp(t.fields()(QStringLiteral("Plafond")), QStringLiteral("Monetaire"), dao::dbBoolean, true);
        supplement("Visite", "Dernière visite", "");
        supplement("Compteur", "Compteur", "");
        execute(QStringLiteral("INSERT INTO Fiches VALUES ('A1', 'O', 'note', 1500.5, #03/15/2008#, 3)"));
    }
};

TEST_F(Supplements, LaFicheDecritChaqueChampSupplementaire)
{
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("Fiches"), dao::dbOpenTable);
    EXPECT_EQ(core::ListeChampsSupplement(rs), QList<int>({ 1, 2, 3, 4, 5 }));
    const auto rubriques = core::DecritRubSup(rs, 100);
    ASSERT_EQ(rubriques.size(), 5);
    // A one-character text with choices is a closed choice.
    EXPECT_EQ(rubriques[0].typeChamp, 3);
    EXPECT_EQ(rubriques[0].format, QStringLiteral("&Oui;&Non;#F"));
    EXPECT_EQ(rubriques[0].largeur, 1700);
    // A long text is capped at 3500 twips.
    EXPECT_EQ(rubriques[1].typeChamp, 0);
    EXPECT_EQ(rubriques[1].largeur, 3500);
    // An amount is tagged for the currency converter.
    EXPECT_EQ(rubriques[2].tag(), QStringLiteral("3//MS"));
    EXPECT_EQ(core::ChampDuTag(rubriques[2].tag()), 3);
    EXPECT_EQ(rubriques[3].libelle, QStringLiteral("Dernière visite:"));
    EXPECT_EQ(rubriques[3].largeur, 800);
    EXPECT_EQ(rubriques[4].typeChamp, -1) << "another type gets a caption and a tag only";
}

TEST_F(Supplements, LesValeursVontALaFicheEtEnReviennent)
{
    dao::Recordset rs = db().OpenRecordset(QStringLiteral("Fiches"), dao::dbOpenTable);
    EXPECT_EQ(vb::CStr(core::ValeurRubSup(rs, 4)), QStringLiteral("15/03/08"));
    EXPECT_EQ(vb::CDbl(core::ValeurRubSup(rs, 3)), 1500.5);
    rs.Edit();
    core::EcritValeurRubSup(rs, 2, QString(150, u'x'));
    core::EcritValeurRubSup(rs, 3, QStringLiteral("2000,25"));
    core::EcritValeurRubSup(rs, 4, QStringLiteral("01/02/30"));
    core::EcritValeurRubSup(rs, 5, QStringLiteral("9"));
    rs.Update();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Note FROM Fiches"))).size(), 100);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Plafond FROM Fiches"))), 2000.25);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Format(Visite, 'dd/mm/yyyy') FROM Fiches"))), QStringLiteral("01/02/2030"));
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Compteur FROM Fiches"))), 3) << "other types are not written";
}

TEST_F(Supplements, SeulsLesChampsObligatoiresVisiblesEtVidesBloquent)
{
    const QList<core::EtatRubSup> remplis { { QStringLiteral("Note:"), true, 0, QStringLiteral("255;O"), false } };
    EXPECT_TRUE(core::VerifRubSupObligatoires(remplis));
    // A choice whose captions hold a capital O is not obligatory; a hidden field does not block.
    const QList<core::EtatRubSup> vides { { QStringLiteral("Actif:"), true, 3, QStringLiteral("&Oui;&Non;#F"), true },
        { QStringLiteral("Note:"), true, 0, QStringLiteral("255;O"), true },
        { QStringLiteral("Cachée:"), false, 0, QStringLiteral("O"), true },
        { QStringLiteral("Code:"), true, 0, QStringLiteral("O;10"), true } };
    EXPECT_FALSE(core::VerifRubSupObligatoires(vides));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].texte, QStringLiteral("Veuillez renseigner le champ Note,le champ Code."));
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Mise à jour"));
}

} // namespace
