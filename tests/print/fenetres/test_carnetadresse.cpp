// The recipients of an edition sent by e-mail over the address book of the company's third
// parties: items split on ";" (blank ones skipped), addresses taken as typed, names and accounts
// resolved, the dialog's cancel and an unknown name leaving the text as it was, without a word.

#include "print/carnetadresses.h"
#include "print/fenetres/frmcarnetadresse.h"
#include "print/fenetres/frmsaisemail.h"

#include "core/ecranscript.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "core/schema.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/machine.h"
#include "tests/support/fichiers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace print;

namespace {

class CarnetAdresse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.path());
        using namespace core::schema;
        Base societe;
        Table plan(QStringLiteral("PlanCP"), QStringLiteral("test"));
        plan.champs = { texte(QStringLiteral("Compte"), 9), texte(QStringLiteral("Nom"), 30).videPermis() };
        plan.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte"), true, true) };
        Table tiers(QStringLiteral("PlanTiers"), QStringLiteral("test"));
        tiers.champs = { texte(QStringLiteral("Compte"), 9), texte(QStringLiteral("internet"), 100).videPermis() };
        tiers.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte"), true, true) };
        societe.tables = { plan, tiers };
        const QString chemin = vztest::dossierWindows(temp.path()) + QStringLiteral("Vurezo.mdb");
        CreeBase(chemin, societe);
        dao::Database& db = core::base().DbDossier;
        db = core::OuvreBase(chemin);
        for (const auto& [compte, nom, adresse] : { std::tuple { "411DUP", "Dupont", "dupont@x.fr" },
                 { "411MAR", "Martin", "" }, { "401LEG", "Legrand", "compta@legrand.fr" } }) {
            db.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('%1', '%2')")
                           .arg(QString::fromLatin1(compte), QString::fromLatin1(nom)));
            db.Execute(QStringLiteral("INSERT INTO PlanTiers (Compte, internet) VALUES ('%1', '%2')")
                           .arg(QString::fromLatin1(compte), QString::fromLatin1(adresse)));
        }
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        pilote.reset();
        core::base().DbDossier.Close();
        core::base().DbDossier = dao::Database();
        win::definitRacineMachine(QString());
    }
    QTemporaryDir temp;
    core::Processus processus { core::Processus::Plateforme::Neuve };
    std::unique_ptr<forms::Pilote> pilote;
};

} // namespace

TEST_F(CarnetAdresse, LeCarnetTientLesTiersQuiOntUneAdresse)
{
    const QList<AdresseCarnet> carnet = CarnetAdresses();
    ASSERT_EQ(carnet.size(), 2);
    EXPECT_EQ(carnet.at(0).nom, QStringLiteral("Legrand")) << "in account order";
    EXPECT_EQ(carnet.at(1).adresse, QStringLiteral("dupont@x.fr"));
    for (const auto& [element, attendu] : { std::pair { "dupont", "dupont@x.fr" }, { "401leg", "compta@legrand.fr" },
             { "a@b", "a@b" }, { "Martin", "" }, { "Inconnu", "" } })
        EXPECT_EQ(ResoutDestinataire(QString::fromLatin1(element), carnet).value_or(QString()), QString::fromLatin1(attendu))
            << element;
}

TEST_F(CarnetAdresse, DeuxAdressesEtUnElementBlancDonnentDeuxDestinataires)
{
    QString champ;
    QString legende;
    pilote->pendantModal([&](forms::Form& f) {
        auto& c = static_cast<frmCarnetAdresse&>(f);
        legende = c.Caption();
        champ = c.Saisie(0).Text();
        // The third party chosen in the book joins them.
        c.lstCarnet.ListIndex(0);
        pilote->clique(c.Bouton(2));
        pilote->touche(forms::vbKeyF2);
    });
    QString email = QStringLiteral("a@x.fr; ;b@y.fr");
    EXPECT_TRUE(frmSaisEmail::SaisieDansCarnetAdresse(email));
    EXPECT_EQ(legende, QStringLiteral("Envoyer l'e-mail généré à ..."));
    EXPECT_EQ(champ, QStringLiteral("a@x.fr;b@y.fr"));
    EXPECT_EQ(email, QStringLiteral("a@x.fr;b@y.fr;compta@legrand.fr"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(CarnetAdresse, AnnulerLeCarnetLaisseLeTexteSansMessage)
{
    pilote->pendantModal([&](forms::Form&) { pilote->touche(forms::vbKeyEscape); });
    QString email = QStringLiteral("Dupont");
    EXPECT_FALSE(frmSaisEmail::SaisieDansCarnetAdresse(email));
    EXPECT_EQ(email, QStringLiteral("Dupont"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(CarnetAdresse, LaCompletionResoutLesNomsSansOuvrirLeCarnet)
{
    QString email = QStringLiteral("Dupont;z@z.fr");
    EXPECT_TRUE(frmSaisEmail::SaisieDansCarnetAdresse(email, true));
    EXPECT_EQ(email, QStringLiteral("dupont@x.fr;z@z.fr"));
    // A name the book does not know: nothing changes, nothing is said.
    email = QStringLiteral("Dupont;Martin");
    EXPECT_FALSE(frmSaisEmail::SaisieDansCarnetAdresse(email, true));
    EXPECT_EQ(email, QStringLiteral("Dupont;Martin"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(CarnetAdresse, CtrlKDansLaFenetreDAdresseResoutLeNomTape)
{
    QString champ;
    pilote->pendantModal([&](forms::Form& f) {
        auto& s = static_cast<frmSaisEmail&>(f);
        pilote->saisit(s.Saisie(0), QStringLiteral("legrand"));
        pilote->touche('K', forms::vbCtrlMask);
        champ = s.Saisie(0).Text();
        pilote->clique(s.Bouton(1));
    });
    QString adresse;
    EXPECT_TRUE(frmSaisEmail::SaisieAdresse(adresse));
    EXPECT_EQ(champ, QStringLiteral("compta@legrand.fr"));
    EXPECT_EQ(adresse, QStringLiteral("compta@legrand.fr"));
}
