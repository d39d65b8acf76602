// The recipient's address of an edition sent by e-mail: an empty one is refused and the window
// stays; Enter on a filled field validates; Escape leaves the address as it was.

#include "print/fenetres/frmsaisemail.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "tests/core/fenetres/place.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace print;

namespace {

// Runs the e-mail address window through its modal call, `SaisieAdresse`, with a script playing
// the user. The call returns true and fills the caller's string when the entry is accepted, and
// returns false with the string untouched on Escape. Each script is queued before the call, since
// the call does not return until the script has closed the window.
class SaisieAdresseMail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pilote = std::make_unique<forms::Pilote>();
    }
    // Members are destroyed in reverse order, so `m_processus` would go before `pilote`. Releasing
    // the driver here makes it go while the process object still exists.
    void TearDown() override { pilote.reset(); }
    std::unique_ptr<forms::Pilote> pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

} // namespace

TEST_F(SaisieAdresseMail, UneAdresseVideEstRefuseePuisEntreeValideLAdresseTapee)
{
    bool resteOuverte = false;
    QString legende;
    pilote->pendantModal([&](forms::Form& f) {
        auto& s = static_cast<frmSaisEmail&>(f);
        legende = s.Caption();
        pilote->saisit(s.Saisie(0), QString());
        pilote->clique(s.Bouton(1));
        // Visibility is noted inside the script, between the refusal and the accepted entry; after
        // the call the window is closed in either case.
        resteOuverte = s.Visible();
        pilote->saisit(s.Saisie(0), QStringLiteral("compta@dupont.fr;expert@cabinet.fr"));
        pilote->touche(forms::vbKeyReturn);
    });
    QString adresse;
    EXPECT_TRUE(frmSaisEmail::SaisieAdresse(adresse));
    EXPECT_EQ(legende, QStringLiteral("Saisie adresse e-mail du destinataire"));
    EXPECT_TRUE(resteOuverte);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("L'adresse email doit être renseignée."));
    EXPECT_EQ(adresse, QStringLiteral("compta@dupont.fr;expert@cabinet.fr"));
}

TEST_F(SaisieAdresseMail, EchapRendFauxEtLaisseLAdresseProposee)
{
    QString proposee;
    pilote->pendantModal([&](forms::Form& f) {
        proposee = static_cast<frmSaisEmail&>(f).Saisie(0).Text();
        // The field is changed before Escape, so there is an edit to throw away.
        pilote->tape(QStringLiteral("x"));
        pilote->touche(forms::vbKeyEscape);
    });
    QString adresse = QStringLiteral("a@b.fr");
    EXPECT_FALSE(frmSaisEmail::SaisieAdresse(adresse));
    EXPECT_EQ(proposee, QStringLiteral("a@b.fr"));
    EXPECT_EQ(adresse, QStringLiteral("a@b.fr"));
}

TEST_F(SaisieAdresseMail, LaFenetreReprendSaPlace)
{
    QTemporaryDir dossier;
    vztest::ouvreBaseDesPlaces(dossier.filePath(QStringLiteral("Places.mdb")));
    vztest::verifieQueLaFenetreReprendSaPlace([&](const std::function<void(forms::Form&)>& regard) {
        pilote->pendantModal([&](forms::Form& f) {
            regard(f);
            pilote->touche(forms::vbKeyEscape);
        });
        QString adresse;
        EXPECT_FALSE(frmSaisEmail::SaisieAdresse(adresse));
    });
    // The database lies in the temporary folder and is closed before `dossier` goes out of scope
    // and deletes it.
    core::base().DbDossier.Close();
}
