// The signed amount of a line, as queries write it and as code reads it from a row.

#include "core/montantsigne.h"

#include <gtest/gtest.h>

namespace {

// The text is compared character by character, so a change of spacing or brackets fails here. The
// prefix given first goes on all three columns, and the second argument replaces only Montant. Nz
// turns a null Signe into 1, and the outer brackets keep the product whole inside a longer
// expression.
TEST(MontantSigne, LaRequeteEcritLeProduitDesTroisColonnes)
{
    EXPECT_EQ(core::SqlMontantSigne(), QStringLiteral("(Sens * Nz(Signe, 1) * Montant)"));
    EXPECT_EQ(core::SqlMontantSigne(QStringLiteral("L"), QStringLiteral("DevMontant")),
        QStringLiteral("(L.Sens * Nz(L.Signe, 1) * L.DevMontant)"));
}

TEST(MontantSigne, LesDeuxFormesDUnMontantSeLisentPareil)
{
    // A Variant left without a value plays the absent column: as signe it counts as 1, so -1 * 1 *
    // 3 gives -3; as montant it gives 0.
    const vb::Variant vide;
    // A negative debit is 1 * 1 * -12.5 in one form and 1 * -1 * 12.5 in the other.
    const struct
    {
        const char* nom;
        vb::Variant sens, signe, montant;
        double attendu;
    } cas[] = {
        { "un débit", vb::Variant(1), vb::Variant(1), vb::Variant(vb::Currency::fromDouble(12.5)), 12.5 },
        { "un crédit", vb::Variant(-1), vb::Variant(1), vb::Variant(vb::Currency::fromDouble(12.5)), -12.5 },
        { "un débit négatif", vb::Variant(1), vb::Variant(1), vb::Variant(vb::Currency::fromDouble(-12.5)),
            -12.5 },
        { "le même en ancienne forme", vb::Variant(1), vb::Variant(-1),
            vb::Variant(vb::Currency::fromDouble(12.5)), -12.5 },
        { "un crédit en ancienne forme", vb::Variant(-1), vb::Variant(-1),
            vb::Variant(vb::Currency::fromDouble(12.5)), 12.5 },
        { "sans signe", vb::Variant(-1), vide, vb::Variant(vb::Currency::fromDouble(3)), -3 },
        { "sans montant", vb::Variant(1), vb::Variant(-1), vide, 0 },
    };
    for (const auto& x : cas)
        EXPECT_EQ(core::MontantSigne(x.sens, x.signe, x.montant), vb::Currency::fromDouble(x.attendu))
            << x.nom;
}

} // namespace
