// The code and label card of the automatic labels, driven as a user: creation from a typed code,
// modification with Enter in the label.

#include "accounts/fenetres/frmfiches.h"
#include "accounts/groupe.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

class FicheLibelle : public SocieteFenetres
{
};

} // namespace

// EA is absent from LibAuto, so InitIdSaisi asks a question and then opens the card. The answer
// and the card's handler are both set up before that call, since the question and the card appear
// while it is still running.
TEST_F(FicheLibelle, UnCodeInconnuSeCreeDansLaFiche)
{
    ClsGroupe g;
    QString code = QStringLiteral("EA");
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->quandAffichee(QStringLiteral("FrmFiches"), [this](forms::Form& f) {
        auto& fiche = static_cast<FrmFiches&>(f);
        EXPECT_EQ(fiche.Caption(), QStringLiteral("Libellé automatique [Créer]"));
        EXPECT_EQ(fiche.Saisie(0).Text(), QStringLiteral("EA"));
        EXPECT_FALSE(fiche.Precsuiv(0).Enabled());
        pilote->saisit(fiche.Saisie(1), QStringLiteral("Eau et assainissement"));
        image(f, QStringLiteral("fiche-libelle.png"));
        pilote->touche(forms::vbKeyF2);
    });
    // The true result alone would not prove the save; the query that follows finds the label typed
    // in the card under EA.
    EXPECT_TRUE(g.InitIdSaisi(ListeLibAuto, code));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM LibAuto WHERE Code = 'EA'")), vb::Variant(QStringLiteral("Eau et assainissement")));
}

TEST_F(FicheLibelle, EnModificationLeCodeEstFigeEtEntreeValide)
{
    // The row must exist before Init, which is asserted to find LO.
    execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('LO', 'Loyer')"));
    ClsGroupe g;
    ASSERT_TRUE(g.Init(ListeLibAuto, QStringLiteral("LO")));
    pilote->quandAffichee(QStringLiteral("FrmFiches"), [this](forms::Form& f) {
        auto& fiche = static_cast<FrmFiches&>(f);
        EXPECT_FALSE(fiche.Saisie(0).Enabled());
        // The two buttons differ by mode: in creation Precsuiv(0) is disabled, while here
        // Precsuiv(1) is enabled on an existing label.
        EXPECT_TRUE(fiche.Precsuiv(1).Enabled());
        pilote->saisit(fiche.Saisie(1), QStringLiteral("Loyer du mois"));
        // Return is pressed in the last field filled and takes the place of the F2 used in
        // creation.
        pilote->touche(forms::vbKeyReturn);
    });
    g.Affiche();
    EXPECT_EQ(valeur(QStringLiteral("SELECT Nom FROM LibAuto WHERE Code = 'LO'")), vb::Variant(QStringLiteral("Loyer du mois")));
}
