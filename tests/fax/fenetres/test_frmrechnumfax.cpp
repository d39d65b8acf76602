// The sending parameters of a fax job: the directory pick list, its double click, the number
// required (blanks pass), Escape, and the job given what the user validated.

#include "fax/capture.h"
#include "fax/fax.h"
#include "fax/fenetres/frmrechnumfax.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "print/etat.h"
#include "print/fax.h"
#include "tests/core/fenetres/place.h"
#include "tests/print/impression_support.h"

#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Each test runs against a fax base opened by InitFax, with a pilot that plays the user in the
// modal window. The base class also supplies the temporary folder, the message boxes seen and the
// print engine used below.
class ParametresEnvoi : public print::test::ImpressionTest
{
protected:
    // The base class prepares its environment before InitFax runs. The assertion stops the test at
    // once if the fax base did not open, since annuaire writes to it directly.
    void SetUp() override
    {
        print::test::ImpressionTest::SetUp();
        pilote = std::make_unique<forms::Pilote>();
        InitFax();
        ASSERT_FALSE(etatFax().BaseFax.isNothing());
    }
    // The pilot goes first, while what the base class set up is still there, in the reverse order
    // of SetUp.
    void TearDown() override
    {
        pilote.reset();
        print::test::ImpressionTest::TearDown();
    }
    // Adds one directory line straight into the table; call it before the window opens, so that
    // the pick list finds it.
    void annuaire(const QString& code, const QString& nom, const QString& numero)
    {
        dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Code")) = vb::Variant(code);
        rs(QStringLiteral("Nom")) = vb::Variant(nom);
        rs(QStringLiteral("NumFax")) = vb::Variant(numero);
        rs.Update();
        rs.Close();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(ParametresEnvoi, UnAnnuaireVideDonneUneListeVideSansMessageEtLeNumeroSeTape)
{
    int lignes = -1;
    QString legende;
    // The callback runs while AffRechercheFax is waiting on the modal window, so it must be
    // registered first and must end by closing that window, here with F2.
    pilote->pendantModal([&](forms::Form& f) {
        auto& r = static_cast<frmRechNumFax&>(f);
        legende = r.Caption();
        lignes = r.ListAnnu.ListCount();
        pilote->saisit(r.SAISIE(1), QStringLiteral("01 23.45-67..89"));
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_TRUE(frmRechNumFax::AffRechercheFax());
    EXPECT_EQ(legende, QStringLiteral("Paramètres d'envoi"));
    EXPECT_EQ(lignes, 0);
    EXPECT_TRUE(ecran.boites().isEmpty());
    // Spaces, dots and hyphens are dropped when the number is stored, doubled ones too: "01
    // 23.45-67..89" gives "0123456789".
    EXPECT_EQ(etatFax().Param.NumFax, QStringLiteral("0123456789"));
    EXPECT_TRUE(etatFax().Param.TitreFax.isEmpty());
}

TEST_F(ParametresEnvoi, UneLigneChoisieCopieLeNomEtLeNumeroSeulement)
{
    annuaire(QStringLiteral("B"), QStringLiteral("Martin"), QStringLiteral("0299"));
    annuaire(QStringLiteral("A"), QStringLiteral("Dupont"), QStringLiteral("0111"));
    QStringList lignes;
    QString date, heure;
    pilote->pendantModal([&](forms::Form& f) {
        auto& r = static_cast<frmRechNumFax&>(f);
        for (int i = 0; i < r.ListAnnu.ListCount(); ++i) lignes << r.ListAnnu.List(i);
        // Enter on a line does what its double click does.
        r.ListAnnu.ListIndex(1);
        pilote->focus(r.ListAnnu);
        pilote->touche(forms::vbKeyReturn);
        // Date and time are read after the line was chosen, to show that the choice left the
        // values passed by the caller in place.
        date = r.SAISIE(2).Text();
        heure = r.SAISIE(3).Text();
        pilote->clique(r.Bouton(1));
    });
    // The call supplies a number, date, time, name and title. The chosen line replaces "0555" and
    // "Autre", while the title "Grand livre" and the 18:00 sending time come through unchanged.
    EXPECT_TRUE(frmRechNumFax::AffRechercheFax(QStringLiteral("0555"), QStringLiteral("13/03/2026"),
        QStringLiteral("18:00"), QStringLiteral("Autre"), QStringLiteral("Grand livre")));
    EXPECT_EQ(lignes, QStringList({ "Dupont\t0111", "Martin\t0299" })) << "in code order";
    EXPECT_EQ(etatFax().Param.NumFax, QStringLiteral("0299"));
    EXPECT_EQ(etatFax().Param.NomTiers, QStringLiteral("Martin"));
    EXPECT_EQ(etatFax().Param.TitreFax, QStringLiteral("Grand livre"));
    // The date and the time are stored as one text separated by a space; the test fixes the time
    // part and leaves the form of the date open.
    EXPECT_TRUE(etatFax().Param.DateHeureEnv.endsWith(QLatin1String(" 18:00"))) << etatFax().Param.DateHeureEnv.toStdString();
    EXPECT_TRUE(date.contains(QLatin1String("03"))) << date.toStdString();
    EXPECT_EQ(heure, QStringLiteral("18:00"));
}

TEST_F(ParametresEnvoi, UnDoubleClicSurUneLigneLaChoisit)
{
    annuaire(QStringLiteral("A"), QStringLiteral("Dupont"), QStringLiteral("0111"));
    pilote->pendantModal([&](forms::Form& f) {
        auto& r = static_cast<frmRechNumFax&>(f);
        // The line is selected first, then double-clicked; the choice fills the fields but does
        // not close the window, so Bouton(1) is still needed to validate.
        r.ListAnnu.ListIndex(0);
        pilote->doubleClique(r.ListAnnu);
        pilote->clique(r.Bouton(1));
    });
    EXPECT_TRUE(frmRechNumFax::AffRechercheFax());
    EXPECT_EQ(etatFax().Param.NumFax, QStringLiteral("0111"));
    EXPECT_EQ(etatFax().Param.NomTiers, QStringLiteral("Dupont"));
}

TEST_F(ParametresEnvoi, UnNumeroVideEstRefuseEtDesBlancsPassent)
{
    bool resteOuverte = false;
    pilote->pendantModal([&](forms::Form& f) {
        auto& r = static_cast<frmRechNumFax&>(f);
        // The first validation is made with an empty number: one message appears and the window
        // must stay visible. Three blanks then pass the check without a second message, and the
        // call returns true.
        pilote->clique(r.Bouton(1));
        resteOuverte = r.Visible();
        pilote->saisit(r.SAISIE(1), QStringLiteral("   "));
        pilote->clique(r.Bouton(1));
    });
    EXPECT_TRUE(frmRechNumFax::AffRechercheFax());
    EXPECT_TRUE(resteOuverte);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Vous devez renseigner le numéro de fax!"));
    // The blanks are removed on storing, so the validated number ends up empty.
    EXPECT_TRUE(etatFax().Param.NumFax.isEmpty());
}

TEST_F(ParametresEnvoi, EchapRendFauxSansRienEnregistrer)
{
    // Known values are stored beforehand, so that the test can tell an untouched parameter from
    // one overwritten by the "0999" typed before Escape.
    FixeParamFax(QStringLiteral("0111"), {}, {}, QStringLiteral("Avant"), QString());
    pilote->pendantModal([&](forms::Form& f) {
        pilote->saisit(static_cast<frmRechNumFax&>(f).SAISIE(1), QStringLiteral("0999"));
        pilote->touche(forms::vbKeyEscape);
    });
    EXPECT_FALSE(frmRechNumFax::AffRechercheFax());
    EXPECT_EQ(etatFax().Param.NumFax, QStringLiteral("0111"));
    EXPECT_EQ(etatFax().Param.NomTiers, QStringLiteral("Avant"));
}

TEST_F(ParametresEnvoi, LeTravailDeTelecopiePrendCeQueLUtilisateurAValide)
{
    enregistreFenetres();
    moteur.Services = nullptr; // the engine's own services, which reach the window
    pilote->pendantModal([&](forms::Form& f) {
        auto& r = static_cast<frmRechNumFax&>(f);
        pilote->saisit(r.SAISIE(1), QStringLiteral("02-40-00-00-00"));
        pilote->saisit(r.SAISIE(0), QStringLiteral("Durand"));
        pilote->touche(forms::vbKeyF2);
    });
    print::TravailImpression t = travail(QStringLiteral("T"));
    // The job is completed through the engine's services, which open the window and copy the
    // validated values into t; the callback above answers that window.
    ASSERT_TRUE(print::etat().services().SaisieTelecopie(t));
    EXPECT_EQ(t.NumeroFax, QStringLiteral("0240000000"));
    EXPECT_EQ(t.NomTiers, QStringLiteral("DURAND")) << "a name field in capitals";
    // The title is not typed in the window, so the job must still carry it after the name and
    // number were filled in.
    EXPECT_EQ(t.Titre, QStringLiteral("Pièces"));
    // The hook is shared by the whole program; clearing it keeps this test's registration from
    // acting in later ones.
    print::crochetsFax().saisie = nullptr;
}

TEST_F(ParametresEnvoi, LaFenetreReprendSaPlace)
{
    vztest::ouvreBaseDesPlaces(temp.filePath(QStringLiteral("Places.mdb")));
    // The helper decides when the window is opened and what is checked; the lambda opens it, hands
    // the live form to regard, then closes it with Escape. That is why the call is expected to
    // return false each time.
    vztest::verifieQueLaFenetreReprendSaPlace([&](const std::function<void(forms::Form&)>& regard) {
        pilote->pendantModal([&](forms::Form& f) {
            regard(f);
            pilote->touche(forms::vbKeyEscape);
        });
        EXPECT_FALSE(frmRechNumFax::AffRechercheFax());
    });
}

} // namespace
} // namespace fax::test
