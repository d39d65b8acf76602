// The correction of a failed fax's number: validated, refused when empty, left with Escape, the
// hidden second field handing the focus on, and the manager storing the number it got.

#include "fax/fenetres/frmmodiffax.h"
#include "platform/forms/clavier.h"
#include "session/commandes.h"
#include "tests/fax/fenetres/support_fenetres.h"

#include <gtest/gtest.h>

namespace fax::test {
namespace {

using Correction = FenetresFax;

// Each case scripts what the user does in the modal window, then calls RenvNumFax, which returns
// whether the number was validated and gives it back through its argument.
TEST_F(Correction, ValiderRendLeNumeroEchapRendFauxMemeApresUnRefus)
{
    const struct
    {
        const char* nom;
        const char* tape; // nullptr: unchanged
        bool echapApresRefus;
        bool ok;
        const char* numero;
    } cas[] = {
        { "inchangé", nullptr, false, true, "0102030405" },
        { "corrigé", "01 99 88 77 66", false, true, "01 99 88 77 66" },
        { "vide puis Echap", "", true, false, "0102030405" },
    };
    for (const auto& c : cas) {
        ecran.vide();
        QString legende;
        // Registered before RenvNumFax is called, because that call does not return until the
        // window is closed; the script runs in the meantime.
        pilote->pendantModal([&](forms::Form& f) {
            auto& m = static_cast<frmModifFax&>(f);
            // Copied out, since the window is closed by the time it is compared.
            legende = m.Caption();
            // The pointer is tested before the character it points to, as the unchanged case has
            // none.
            if (c.tape && *c.tape) pilote->saisit(m.SAISIE, QString::fromUtf8(c.tape));
            else if (c.tape) m.SAISIE.Text(QString());
            pilote->touche(forms::vbKeyF2);
            if (c.echapApresRefus) {
                // The empty number was refused, so the window must still be open to receive
                // Escape.
                EXPECT_TRUE(m.Loaded()) << c.nom;
                pilote->touche(forms::vbKeyEscape);
            }
        });
        // Both the number proposed and the place where the result is written. After Escape it must
        // still hold the original, even though the zone had been emptied.
        QString numero = QStringLiteral("0102030405");
        EXPECT_EQ(frmModifFax::RenvNumFax(nullptr, numero), c.ok) << c.nom;
        EXPECT_EQ(numero, QString::fromUtf8(c.numero)) << c.nom;
        EXPECT_EQ(legende, QStringLiteral("Modification"));
        if (c.echapApresRefus) {
            ASSERT_EQ(ecran.boites().size(), 1) << c.nom;
            EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Vous devez renseigner le numéro de fax!"));
        } else {
            EXPECT_TRUE(ecran.boites().isEmpty()) << c.nom;
        }
    }
}

TEST_F(Correction, EntreeEnQuittantLeNumeroValideEtLeSecondChampRendLeFocus)
{
    bool focusRendu = false;
    pilote->pendantModal([&](forms::Form& f) {
        auto& m = static_cast<frmModifFax&>(f);
        // The second field passes the focus straight back to the number, so Return, pressed below,
        // acts on the number zone.
        pilote->focus(m.StdSais1);
        focusRendu = forms::Screen::ActiveControl() == &m.SAISIE;
        pilote->saisit(m.SAISIE, QStringLiteral("0477"));
        pilote->touche(forms::vbKeyReturn);
    });
    QString numero = QStringLiteral("0102");
    EXPECT_TRUE(frmModifFax::RenvNumFax(nullptr, numero));
    EXPECT_TRUE(focusRendu);
    EXPECT_EQ(numero, QStringLiteral("0477"));
}

TEST_F(Correction, LeGestionnaireEnregistreLeNumeroCorrigeDeLaTelecopieEnErreur)
{
    // The identifier is kept to read this very row back after the correction.
    const int id = enErreur(QStringLiteral("0102030405"));
    frmFax& f = gestionnaire();
    f.Onglet.Tab(frmFax::OngletErreurs);
    f.ListErreur.ListIndex(0);
    // Has to be in place before the button of the manager is clicked, as that click opens the
    // modal window and waits for it.
    pilote->pendantModal([&](forms::Form& m) {
        pilote->saisit(static_cast<frmModifFax&>(m).SAISIE, QStringLiteral("0299887766"));
        image(m, QStringLiteral("modification.png"));
        pilote->clique(static_cast<frmModifFax&>(m).Bouton);
    });
    pilote->clique(f.BtErreur(2));
    EXPECT_EQ(f.Detail(frmFax::DetailErreur).Caption(), QStringLiteral("0299887766"));
    EXPECT_EQ(texte(QStringLiteral("Select NumFax from Erreur where IdFax=%1").arg(id)), QStringLiteral("0299887766"));
    // Escape changes nothing.
    pilote->pendantModal([&](forms::Form&) { pilote->touche(forms::vbKeyEscape); });
    pilote->clique(f.BtErreur(2));
    // Read from the table, so a label refreshed without a write, or a write after Escape, would be
    // noticed.
    EXPECT_EQ(texte(QStringLiteral("Select NumFax from Erreur where IdFax=%1").arg(id)), QStringLiteral("0299887766"));
    EXPECT_TRUE(ecran.boites().isEmpty());
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmModifFax"), Qt::CaseInsensitive));
}

} // namespace
} // namespace fax::test
