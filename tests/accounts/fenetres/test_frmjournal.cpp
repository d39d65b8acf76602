// The journal card "Journal" opened by the journals' controller and driven through the forms
// test driver: a treasury journal refused without its treasury account then written, the cash
// journal's rule on the treasury account and its search, F11 on the code.

#include "accounts/affichage.h"
#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/frmjournal.h"
#include "company/preferences.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "server/clsjournal.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

constexpr int kToucheF11 = forms::vbKeyF2 + 9;

class CarteJournalFenetre : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        server::reinitialiseServeur();
        company::PutPref(QStringLiteral("J11"), QStringLiteral("512000"));
        accounts::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
        // A test that forgot its card leaves it.
        ecranFiches->secours = [this] { controleur.indexBouton(BoutonQuitte); };
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        shell::RetireOuvreur(QStringLiteral("frmjournal"));
        server::reinitialiseServeur();
        SocieteComptes::TearDown();
    }
    // Runs `etapes` on the card, one at each pass of the controller's wait, then leaves it.
    void carte(int mode, std::initializer_list<std::function<void(frmjournal&)>> etapes)
    {
        ASSERT_TRUE(controleur.InitAff(QString(), mode));
        for (const auto& e : etapes)
            ecranFiches->etapes.push_back([this, e] {
                forms::DoEvents();
                auto* f = dynamic_cast<frmjournal*>(controleur.GetFeuille());
                ASSERT_NE(f, nullptr);
                e(*f);
                forms::DoEvents();
            });
        ecranFiches->etapes.push_back([this] {
            if (auto* f = dynamic_cast<frmjournal*>(controleur.GetFeuille())) pilote->clique(f->Bouton(0));
        });
        controleur.Affiche();
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const auto& b : ecran->boites())
            t << b.texte;
        return t;
    }

    ClsAffJournal controleur;
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(CarteJournalFenetre, UnJournalDeTresorerieSansCompteEstRefusePuisEcritAvecLui)
{
    bool tresorerieVisible = false;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                EXPECT_EQ(f.Caption(), QStringLiteral("Journal [Créer]"));
                pilote->saisit(f.Saisie(0), QStringLiteral("BQ"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Banque"));
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("T")));
                tresorerieVisible = f.Onglet.TabVisible(1);
                EXPECT_EQ(f.Saisie(38).Text(), QStringLiteral("512000")) << "the preference J11";
                f.Saisie(38).Text(QString());
                pilote->clique(f.Bouton(1));
            },
            [&](frmjournal& f) {
                EXPECT_EQ(textesBoites(), QStringList({ "Vous devez renseigner le compte trésorerie" }));
                EXPECT_EQ(nombre(QStringLiteral("Journaux")), 0);
                f.Saisie(38).Text(QStringLiteral("514000"));
                pilote->clique(f.Bouton(1));
            },
            [&](frmjournal& f) {
                EXPECT_EQ(f.Saisie(0).Text(), QString()) << "the card goes on with a new journal";
            },
        });
    EXPECT_TRUE(tresorerieVisible);
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Nom & '|' & Type & '|' & CmptSold FROM Journaux")),
        QStringList({ "BQ|Banque|T|514000" }));
    EXPECT_EQ(controleur.GetFeuille(), nullptr);
}

TEST_F(CarteJournalFenetre, LeJournalDeCaisseVideUnCompteDeBanqueEtNeChercheQueLesComptesDeCaisse)
{
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("CA"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Caisse"));
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("T")));
                ASSERT_EQ(f.Saisie(38).Text(), QStringLiteral("512000"));
                f.Onglet.Tab(1);
                pilote->clique(f.Coche(30));
                EXPECT_EQ(f.Saisie(38).Text(), QString());
                EXPECT_EQ(f.racinesCompteTresorerie(), QStringLiteral("53;R;F"));
                EXPECT_FALSE(f.Saisie(32).Enabled()) << "no bank details for a cash journal";
                pilote->focus(f.Saisie(38));
                pilote->touche(forms::vbKeyF2 + 2);
                EXPECT_EQ(f.dernierFiltreRecherche(), QStringLiteral("Plancp.Compte like '53*'"));
            },
        });
}

TEST_F(CarteJournalFenetre, F11DansLeCodeDonneLePremierCodeLibreEtAilleursBipe)
{
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('J01', 'Achats', 'A')"));
    QString propose;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->focus(f.Saisie(0));
                pilote->touche(kToucheF11);
                propose = f.Saisie(0).Text();
                const int bips = ecran->bips();
                pilote->focus(f.Saisie(1));
                pilote->touche(kToucheF11);
                EXPECT_EQ(ecran->bips(), bips + 1);
            },
        });
    EXPECT_FALSE(propose.isEmpty());
    EXPECT_NE(propose, QStringLiteral("J01"));
}

} // namespace
