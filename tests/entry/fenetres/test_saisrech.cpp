// The search window FrmSaisRech driven as a user: the amount search validates from the direction
// field only, a one-field search on Enter, Escape leaves without a value, two dates typed in the
// wrong order are exchanged.

#include "session/commandes.h"
#include "entry/recherche.h"
#include "entry/fenetres/frmsaisrech.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

// Runs searches through entry::Recherche with the keyboard action prepared beforehand: recherche()
// registers it for the moment FrmSaisRech shows, and the call comes back once the action has ended
// the window by a key. What the window displayed must therefore be checked or copied inside the
// action; what it returned is read afterwards from d.Result, or through d.vide() after Escape.
class FenetreRecherche : public SocieteSaisieFenetres
{
protected:
    // The search of that kind, the user acting in the window once it shows.
    entry::DemandeRecherche recherche(int type, std::function<void(FrmSaisRech&)> action)
    {
        // Registered before Recherche is called, since that call does not hand back control until
        // the window has been left. The cast to a reference throws if another type of form shows
        // under that name, rather than running the action on it.
        pilote->quandAffichee(QStringLiteral("FrmSaisRech"), [action](forms::Form& f) {
            action(dynamic_cast<FrmSaisRech&>(f));
        });
        return entry::Recherche(type);
    }
};

// 100 in the first field and 150 in the second come back as bounds: 100 - 150 falls below zero and
// gives 0, 100 + 150 gives 250.
TEST_F(FenetreRecherche, LeMontantSeValideDepuisLeSensSeulement)
{
    bool ouverteApresEntree = false;
    const entry::DemandeRecherche d = recherche(recherche::Montant, [&](FrmSaisRech& f) {
        image(f, QStringLiteral("recherche-montant.png"));
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(0), QStringLiteral("100"));
        pilote->touche(forms::vbKeyReturn);
        pilote->saisit(f.Saisie(1), QStringLiteral("150"));
        pilote->touche(forms::vbKeyReturn);
        // Membership is tested first, so Visible is asked only of a form still listed.
        ouverteApresEntree = forms::Forms().contains(&f) && f.Visible();
        pilote->focus(f.Saisie(FrmSaisRech::ChampSens));
        pilote->saisit(f.Saisie(FrmSaisRech::ChampSens), QStringLiteral("C"));
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_TRUE(ouverteApresEntree);
    EXPECT_EQ(vb::CDbl(d.Result[0]), 0.0);
    EXPECT_EQ(vb::CDbl(d.Result[1]), 250.0);
    EXPECT_EQ(vb::CStr(d.Result[2]), QStringLiteral("C"));
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("FrmSaisRech")));
}

TEST_F(FenetreRecherche, EntreeDansLeSeulChampValide)
{
    QString legende;
    const entry::DemandeRecherche d = recherche(recherche::AllerReference, [&](FrmSaisRech& f) {
        legende = f.Caption();
        pilote->focus(f.Saisie(0));
        // The reference comes back in capitals, its apostrophe neither dropped nor doubled.
        pilote->saisit(f.Saisie(0), QStringLiteral("fa'12"));
        pilote->touche(forms::vbKeyReturn);
    });
    EXPECT_EQ(legende, QStringLiteral("Aller à la pièce de référence..."));
    EXPECT_EQ(vb::CStr(d.Result[0]), QStringLiteral("FA'12"));
}

TEST_F(FenetreRecherche, EchapPartSansValeur)
{
    const entry::DemandeRecherche d = recherche(recherche::LibellePiece, [&](FrmSaisRech& f) {
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(0), QStringLiteral("Loyer"));
        pilote->touche(forms::vbKeyEscape);
    });
    EXPECT_TRUE(d.vide());
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("FrmSaisRech")));
}

TEST_F(FenetreRecherche, LesDatesALEnversSontEchangeesEnQuittantLaDeuxieme)
{
    const entry::DemandeRecherche d = recherche(recherche::Dates, [&](FrmSaisRech& f) {
        EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/01/07"));
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(0), QStringLiteral("311208"));
        pilote->touche(forms::vbKeyTab);
        pilote->saisit(f.Saisie(1), QStringLiteral("010108"));
        pilote->touche(forms::vbKeyTab);
        // Checked before F2: the exchange happens on leaving the second field, so the user already
        // sees the dates in order before validating.
        EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/01/08"));
        EXPECT_EQ(f.Saisie(1).Text(), QStringLiteral("31/12/08"));
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_EQ(vb::CStr(d.Result[0]), QStringLiteral("01/01/08"));
    EXPECT_EQ(vb::CStr(d.Result[1]), QStringLiteral("31/12/08"));
}

TEST_F(FenetreRecherche, F4DansUneDateOuvreLeCalendrierSurLeChamp)
{
    QList<QVariantList> ouvertures;
    session::EnregistreOuvreur(QStringLiteral("frmCalendrier"), [&](const QVariantList& a) { ouvertures << a; });
    const entry::DemandeRecherche d = recherche(recherche::Dates, [&](FrmSaisRech& f) {
        pilote->focus(f.Saisie(0));
        pilote->touche(forms::vbKeyF4);
        pilote->touche(forms::vbKeyEscape);
    });
    // Withdrawn before the assertions: a failing ASSERT returns at once, and the opener would keep
    // a reference to the local list.
    session::RetireOuvreur(QStringLiteral("frmCalendrier"));
    EXPECT_TRUE(d.vide());
    EXPECT_TRUE(textesBoites().isEmpty());
    ASSERT_EQ(ouvertures.size(), 1);
    EXPECT_EQ(ouvertures.at(0).at(0).toString(), QStringLiteral("FrmSaisRech"));
    EXPECT_EQ(ouvertures.at(0).at(2).toInt(), 0);
}

} // namespace
