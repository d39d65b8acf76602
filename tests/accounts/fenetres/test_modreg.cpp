// The payment terms card: its lines and total, a line deleted.

#include "accounts/fenetres/frmmodreg.h"
#include "accounts/rgl.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

// Saves a two-line payment term, code 3070, before each test, then drives its card through
// callbacks run when frmModReg is displayed. Each test reloads the record, registers its callback
// and only then calls Affiche, because the checks and the closing click on button 0 happen while
// the card is up. Expectations placed after Affiche rely on the card being gone by then.
class FicheReglement : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        ClsRgl r;
        ASSERT_TRUE(r.Init(QStringLiteral("3070"), ModeCreationCode));
        r.setNom(QStringLiteral("30 % comptant, 70 % à 30 jours"));
        r.setPour(1, 30);
        r.setTypeP(1, QStringLiteral("C"));
        r.setModeP(1, QStringLiteral("C"));
        r.setPour(2, 70);
        r.setTypeP(2, QStringLiteral("N"));
        r.setNj(2, 30);
        r.setModeP(2, QStringLiteral("V"));
        // Meserreur is printed if the write is refused, since both tests reload this record by its
        // code.
        ASSERT_NE(r.Maj(), MajNonEcrite) << r.Meserreur().toStdString();
    }
};

} // namespace

TEST_F(FicheReglement, LesLignesEtLeTotalSAffichent)
{
    ClsRgl r;
    ASSERT_TRUE(r.Init(QStringLiteral("3070")));
    pilote->quandAffichee(QStringLiteral("frmModReg"), [this](forms::Form& f) {
        auto& fiche = static_cast<frmModReg&>(f);
        EXPECT_EQ(fiche.Caption(), QStringLiteral("Mode règlement [Modifier]"));
        EXPECT_EQ(fiche.Grille()->CurMaxLigne(), 2);
        // The total adds the two saved lines: 30 + 70 gives 100,00.
        EXPECT_EQ(fiche.Info(0).Caption(), QStringLiteral("100,00"));
        image(f, QStringLiteral("modes-de-reglement.png"));
        pilote->clique(fiche.Bouton(0));
    });
    r.Affiche();
    EXPECT_FALSE(forms::InstanceParNom(QStringLiteral("frmModReg")));
}

TEST_F(FicheReglement, LesLignesRedonnentLeurAideEtLeursBoutonsQueLEnteteGrise)
{
    ClsRgl r;
    ASSERT_TRUE(r.Init(QStringLiteral("3070")));
    struct Etat
    {
        int aide;
        bool inserer, supprimer;
    };
    QList<Etat> etats;
    int aidePreferences = 0;
    pilote->quandAffichee(QStringLiteral("frmModReg"), [&](forms::Form& f) {
        auto& fiche = static_cast<frmModReg&>(f);
        const auto note = [&] {
            etats << Etat { fiche.HelpContextID(), fiche.Bouton(11).Enabled(), fiche.Bouton(12).Enabled() };
        };
        pilote->focus(fiche.Saisie(frmModReg::ChampLibelle));
        note();
        pilote->focus(fiche.Saisie1);
        note();
        // Leaving the grid entry for the label and coming back checks that help and buttons are
        // restored on every entry, not just the first.
        pilote->focus(fiche.Saisie(frmModReg::ChampLibelle));
        pilote->focus(fiche.Saisie1);
        note();
        pilote->clique(fiche.Bouton(8));
        if (forms::Form* p = pilote->fenetre(QStringLiteral("FrmPreference"))) {
            // If FrmPreference never opens, this stays 0 and the final check against 6230 fails.
            aidePreferences = fiche.HelpContextID(); // while the editor is open
            forms::Unload(*p);
        }
        pilote->clique(fiche.Bouton(0));
    });
    r.Affiche();
    // Stops here unless all three samples were taken, as the indexing below would otherwise run
    // past the list.
    ASSERT_EQ(etats.size(), 3);
    EXPECT_EQ(etats[0].aide, 16);
    EXPECT_FALSE(etats[0].inserer);
    EXPECT_FALSE(etats[0].supprimer);
    for (int i : { 1, 2 }) {
        EXPECT_EQ(etats[i].aide, 219) << i;
        EXPECT_TRUE(etats[i].inserer) << i;
        EXPECT_TRUE(etats[i].supprimer) << i;
    }
    EXPECT_EQ(aidePreferences, 6230);
}
