// The analytic post fiche driven by the posts' controller: posts created in a row, the first free
// code, a code being created on another workstation, and a post modified then left for the next.

#include "accounts/affichage.h"
#include "analytic/fenetres/frmficheana.h"
#include "analytic/fenetres/frmrepana.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;
using analytic::FrmFicheAna;

namespace {

// Fixture for the post fiche. The controller opens the fiche and waits on it, so a test cannot act
// after the call: it hands its steps to fiche(), which queues them to run during that wait, and
// checks the database once the fiche is left.
class FicheAnalytique : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        analytic::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
        // A test that forgot its fiche leaves it.
        ecranFiches->secours = [this] { controleur.indexBouton(BoutonQuitte); };
    }
    void TearDown() override
    {
        // The errors are read before the pilot is destroyed, since it holds them; any error caught
        // while driving the fiche fails the test here.
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        session::RetireOuvreur(QStringLiteral("FrmFicheAna"));
        session::RetireOuvreur(QStringLiteral("FrmRepAna"));
        SocieteComptes::TearDown();
    }
    // Runs `etapes` on the fiche, one at each pass of the controller's wait, then leaves it.
    void fiche(const QString& code, int mode, std::initializer_list<std::function<void(FrmFicheAna&)>> etapes)
    {
        ASSERT_TRUE(controleur.InitAff(code, mode));
        // The steps are queued before Affiche, which runs them while it waits. Each one is copied
        // into its lambda, and fetches the form again because the controller may have changed it
        // since the previous step.
        for (const auto& e : etapes)
            ecranFiches->etapes.push_back([this, e] {
                forms::DoEvents();
                auto* f = dynamic_cast<FrmFicheAna*>(controleur.GetFeuille());
                // This ASSERT leaves only the current step; the steps that follow still run,
                // including the one that closes the fiche.
                ASSERT_NE(f, nullptr);
                e(*f);
                forms::DoEvents();
            });
        // A last step clicks button 0 so that the controller's wait ends. The test on the form
        // covers a fiche that a previous step has already closed.
        ecranFiches->etapes.push_back([this] {
            if (auto* f = dynamic_cast<FrmFicheAna*>(controleur.GetFeuille()))
                pilote->clique(f->Bouton(0));
        });
        controleur.Affiche();
    }
    // Tab matters as much as the text: leaving the field is what makes the fiche check and accept
    // the value.
    void tape(FrmFicheAna& f, int champ, const QString& texte)
    {
        pilote->saisit(f.Saisie(champ), texte);
        pilote->touche(forms::vbKeyTab);
    }
    void image(forms::Form& f, const QString& nom)
    {
        // Pictures are taken only when VZ_IMAGES names a folder, so an ordinary run writes none.
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
    }

    ClsAffPosteAna controleur;
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FicheAnalytique, LesPostesSeCreentALaSuite)
{
    fiche(QString(), ModeCreation,
        {
            [&](FrmFicheAna& f) {
                EXPECT_EQ(f.Caption(), QStringLiteral("Poste analytique [Créer]"));
                EXPECT_FALSE(f.Precsuiv(1).Visible());
                tape(f, FrmFicheAna::ChampCode, QStringLiteral("ATELIER"));
                tape(f, FrmFicheAna::ChampNom, QStringLiteral("Atelier de Lyon"));
                image(f, QStringLiteral("fiche-poste-creation.png"));
                // Button 1 writes the post. In creation mode the fiche does not close after that,
                // which is why a second step finds it still open.
                pilote->clique(f.Bouton(1));
            },
            [&](FrmFicheAna& f) {
                // The fiche goes on with a new, empty post.
                EXPECT_EQ(f.Caption(), QStringLiteral("Poste analytique [Créer]"));
                EXPECT_EQ(f.Saisie(FrmFicheAna::ChampCode).Text(), QString());
            },
        });
    // Only ATELIER is in the table: the empty fiche offered next was left by button 0 and wrote
    // nothing.
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Nom FROM PosteAna")), QStringList({ "ATELIER|Atelier de Lyon" }));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmFicheAna")));
}

TEST_F(FicheAnalytique, UnCodeEnCreationAilleursEstRefuseEtRemisAuPrecedent)
{
    // The other session reserves BUREAU first, as if it were creating that post. ReserveTache
    // returns an empty text when the reservation is granted.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("83=BUREAU"), QStringLiteral("83=BUREAU")).isEmpty());
    QString affiche, reserve;
    fiche(QString(), ModeCreation,
        {
            [&](FrmFicheAna& f) {
                // ATELIER is accepted and reserved first, so that there is a previous code to come
                // back to when BUREAU is refused.
                tape(f, FrmFicheAna::ChampCode, QStringLiteral("ATELIER"));
                pilote->saisit(f.Saisie(FrmFicheAna::ChampCode), QStringLiteral("BUREAU"));
                pilote->touche(forms::vbKeyTab);
                // The values are copied out because the form is gone when fiche() returns; they
                // are compared after that.
                affiche = f.Saisie(FrmFicheAna::ChampCode).Text();
                reserve = f.codeReserve();
            },
        });
    EXPECT_EQ(affiche, QStringLiteral("ATELIER"));
    EXPECT_EQ(reserve, QStringLiteral("ATELIER"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Poste déjà réservé"));
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(
        QStringLiteral("\nLe poste BUREAU est en instance de création\n sur le poste indiqué ci-dessus.")))
        << qPrintable(ecran->boites()[0].texte);
    // Leaving the fiche must release its reservation. The other session proves it by obtaining
    // ATELIER in its turn.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("83=ATELIER"), QStringLiteral("83=ATELIER")).isEmpty())
        << "the fiche left, its code is free";
}

TEST_F(FicheAnalytique, EnModificationLeCodeEstFigeEtPageSuivanteEcritPuisMontreLeSuivant)
{
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('A1', 'Atelier')"));
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('A2', 'Bureau')"));
    fiche(QStringLiteral("A1"), ModeModification,
        {
            [&](FrmFicheAna& f) {
                EXPECT_EQ(f.Caption(), QStringLiteral("Poste analytique [Modifier]"));
                // The code identifies the post, so an existing one cannot be renamed from here;
                // only the name is typed.
                EXPECT_FALSE(f.Saisie(FrmFicheAna::ChampCode).Enabled());
                pilote->saisit(f.Saisie(FrmFicheAna::ChampNom), QStringLiteral("Atelier central"));
                pilote->touche(forms::vbKeyTab);
                // Moving to the next post writes the pending change before A2 is loaded. No
                // validation button is clicked, so the new name of A1 found in the table can only
                // come from this move.
                f.PRECSUIV_CLICK(1);
                EXPECT_EQ(f.Saisie(FrmFicheAna::ChampCode).Text(), QStringLiteral("A2"));
            },
        });
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Nom FROM PosteAna ORDER BY Code")),
        QStringList({ "A1|Atelier central", "A2|Bureau" }));
}

TEST_F(FicheAnalytique, LaCreationParCodeProposeLePremierLibreEtF11LeDonneDepuisLeTexte)
{
    execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('P1', 'Un')"));
    QString propose, depuisTexte;
    fiche(QString(), ModeCreationCode,
        {
            [&](FrmFicheAna& f) {
                // The proposed code is read before anything is typed. Its value is not fixed by
                // the test, which only requires that there is one.
                propose = f.Saisie(FrmFicheAna::ChampCode).Text();
                pilote->focus(f.Saisie(FrmFicheAna::ChampCode));
                // F11 starts from the text in the field: P1 already exists, so the first free code
                // after it is P2.
                f.Saisie(FrmFicheAna::ChampCode).Text(QStringLiteral("P1"));
                pilote->touche(forms::vbKeyF11);
                depuisTexte = f.Saisie(FrmFicheAna::ChampCode).Text();
            },
        });
    EXPECT_FALSE(propose.isEmpty());
    EXPECT_EQ(depuisTexte, QStringLiteral("P2"));
}

} // namespace
