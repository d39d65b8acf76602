// The guarded openings of the entry windows: a window of the same kind that is visible refuses
// the opening with its message; a hidden one does not; a split of line 0 opens nothing.

#include "session/fenetres/ouverturessaisie.h"

#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"

#include <gtest/gtest.h>

using namespace session;

namespace {

class OuverturesSaisie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* nom : { "frmLettrageManuel", "FrmRepAna" })
            EnregistreOuvreur(QString::fromLatin1(nom), [this, nom](const QVariantList& v) {
                ouvertures << QString::fromLatin1(nom) + u'/' + QString::number(v.size());
            });
    }
    void TearDown() override
    {
        RetireOuvreur(QStringLiteral("frmLettrageManuel"));
        RetireOuvreur(QStringLiteral("FrmRepAna"));
    }
    QStringList textes()
    {
        QStringList t;
        for (const forms::BoiteMessage& b : pilote.messages().boites())
            t << b.texte;
        return t;
    }
    forms::Pilote pilote;
    QStringList ouvertures;
};

TEST_F(OuverturesSaisie, UnLettrageVisibleRefuseUnSecond)
{
    forms::Form lettrage(QStringLiteral("frmLettrageManuel"));
    lettrage.Show();
    EXPECT_FALSE(OuvreLettrageDepuisSaisie({ 1, 2, 3 }));
    EXPECT_EQ(textes(), QStringList { QStringLiteral("Veuillez quitter le lettrage en cours.") });
    EXPECT_TRUE(ouvertures.isEmpty());
    // Loaded but hidden, it does not count.
    lettrage.Hide();
    EXPECT_TRUE(OuvreLettrageDepuisSaisie({ 1, 2, 3 }));
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("frmLettrageManuel/3") });
    forms::Unload(lettrage);
}

TEST_F(OuverturesSaisie, LaLigneZeroNOuvrePasLaRepartitionAnalytique)
{
    EXPECT_FALSE(OuvreRepartitionAnalytique(QVariant(), 0, QVariant()));
    EXPECT_TRUE(ouvertures.isEmpty());
    EXPECT_TRUE(textes().isEmpty());
    EXPECT_TRUE(OuvreRepartitionAnalytique(QVariant(), 3, QVariant(), { 1, 2 }));
    EXPECT_EQ(ouvertures, QStringList { QStringLiteral("FrmRepAna/5") });
}

} // namespace
