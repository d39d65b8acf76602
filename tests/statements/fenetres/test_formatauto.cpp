// The format a criteria window gives a field printed with "{AUTO}" (code 7 of the print engine):
// the field's display format in the company database, nothing for a rubric or an unknown field.

#include "session/commandes.h"
#include "statements/criteresedition.h"
#include "statements/fenetres/frmcriteres.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <gtest/gtest.h>

namespace {

class FormatAuto : public SocieteCriteres
{
protected:
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        SocieteCriteres::TearDown();
    }
};

TEST_F(FormatAuto, UnChampAutoPrendLeFormatDuChampDeLaBase)
{
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEditjou"), { 0 }));
    auto* f = dynamic_cast<statements::FenetreCriteresEdition*>(
        forms::Pilote::fenetre(QStringLiteral("frmEditjou")));
    ASSERT_NE(f, nullptr);
    struct Cas
    {
        vb::Variant table, champ;
        vb::Variant format;
    };
    const Cas cas[] = {
        { vb::Variant(QStringLiteral("Ecritures")), vb::Variant(QStringLiteral("Date")),
            vb::Variant(QStringLiteral("dd/mm/yy")) },
        { vb::Variant(QStringLiteral("ecritures")), vb::Variant(QStringLiteral("Montant")),
            vb::Variant(QStringLiteral("#,0.00")) },
        { vb::Variant(QString()), vb::Variant(12), vb::Variant() }, // a rubric
        { vb::Variant(QStringLiteral("Ecritures")), vb::Variant(QStringLiteral("Inconnu")), vb::Variant() },
    };
    for (const Cas& c : cas) {
        int code = statements::CodeFormatAuto;
        QList<vb::Variant> args { c.table, c.champ };
        const vb::Variant format = f->FROMQORIMPR(code, args);
        EXPECT_EQ(format.isEmpty(), c.format.isEmpty()) << vb::CStr(c.champ).toStdString();
        if (!c.format.isEmpty()) EXPECT_EQ(vb::CStr(format), vb::CStr(c.format));
    }
}

} // namespace
