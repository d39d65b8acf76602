// The hourglass and the text routines the windows share.

#include "core/formulaires.h"
#include "core/ecranscript.h"
#include "core/servicesecran.h"
#include "core/statut.h"

#include <gtest/gtest.h>

using namespace core;

TEST(Formulaires, CompleteZeros)
{
    // With true the zeros go on the left after the blanks are trimmed; a text that is too long
    // keeps its last characters, so 1234567 in width 5 loses 12.
    EXPECT_EQ(CompleteZeros(QStringLiteral(" 45 "), 5, true), QStringLiteral("00045"));
    EXPECT_EQ(CompleteZeros(QStringLiteral("1234567"), 5, true), QStringLiteral("34567"));
    EXPECT_EQ(CompleteZeros(QStringLiteral("45"), 5, false), QStringLiteral("45000"));
    // Longer than the width on the right: given back as it is rather than failing.
    EXPECT_EQ(CompleteZeros(QStringLiteral("1234567"), 5, false), QStringLiteral("1234567"));
}

TEST(Formulaires, TexteSansAccentsTronqueEtDecimales)
{
    EXPECT_EQ(SansAccents(QStringLiteral("Réglé à Noël")), QStringLiteral("REGLE A NOEL"));
    EXPECT_EQ(TronqueTexte(3, QStringLiteral("abcdef")), QStringLiteral("abc"));
    EXPECT_EQ(TronqueTexte(9, QStringLiteral("abc")), QStringLiteral("abc"));
    // A lone digit is taken as the number of decimals and another single character gives the
    // default, here 2. The longer text abc gives 0, not the default.
    EXPECT_EQ(NombreDecimales(QStringLiteral("x"), 2), 2);
    EXPECT_EQ(NombreDecimales(QStringLiteral("3"), 2), 3);
    EXPECT_EQ(NombreDecimales(QStringLiteral("abc"), 2), 0);
}

namespace {
// Keeps the last text shown so that the test can read it back.
class PanneauMemoire : public PanneauStatut
{
public:
    QString texte() const override { return m_texte; }
    void montre(const QString& t) override { m_texte = t; }
    QString m_texte;
};
} // namespace

TEST(Formulaires, LeSablierMontreSonTexteEtSaFinLEfface)
{
    PanneauMemoire panneau;
    installePanneauStatut(&panneau);
    EcranScript ecran;
    // Neither ecran nor panneau is passed: the hourglass reaches them through what is installed,
    // so both must exist before this call.
    SablierDebut(QStringLiteral("Calcul des soldes"));
    EXPECT_EQ(ecran.PointeurSouris(), PointeurSablier);
    EXPECT_EQ(panneau.texte(), QStringLiteral("Veuillez patientez Svp... Calcul des soldes"));
    SablierFin();
    EXPECT_EQ(ecran.PointeurSouris(), PointeurDefaut);
    EXPECT_EQ(panneau.texte(), QString());
    // The panel is a local variable; the shared pointer must be cleared before it is destroyed.
    installePanneauStatut(nullptr);
}
