// The batch change of account options driven through the forms test driver: the three states
// of a box by clicks, nothing to change, a criterion that selects no account, and a run.

#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/frmpcoptions.h"
#include "core/statut.h"
#include "lists/fenetres/frmfiltre.h"
#include "lists/fenetres/frmlistechamps.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/res/qorres.h"
#include "server/serveur.h"
#include "session/commandes.h"
#include "session/ressource.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/accounts/societe_comptes.h"

#include <QAbstractButton>
#include <QDir>
#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Drives the account options form by clicks and typing, then checks the message boxes, the status
// text and the PlanCP rows that result. The tests start with accounts 401000 and 601000 in the
// table and the form already shown, so the criterion typed in Saisie(0) decides which of them a
// run by Bouton(1) touches. An answer to a message box is queued on ecran before the click that
// raises the box, and the texts are read back after it. TearDown fails the test when the driver
// has recorded an error.
class OptionsSurComptes : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        pilote = std::make_unique<forms::Pilote>();
        core::installePanneauStatut(&statut);
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('401000', 'x', 'x')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('601000', 'x', 'x')"));
        // The form is asked for last, so that its loading and first display already run under the
        // driver, the status panel and the two accounts.
        f = &forms::Instance<FrmPcOptions>();
        f->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        forms::Unload(*f);
        pilote.reset();
        // statut is a member of this fixture: the installed pointer must be cleared before the
        // fixture object is destroyed.
        core::installePanneauStatut(nullptr);
        SocieteComptes::TearDown();
    }

    std::unique_ptr<forms::Pilote> pilote;
    PanneauStatutScript statut;
    FrmPcOptions* f = nullptr;
};

TEST_F(OptionsSurComptes, LaCleAnalytiquePorteSonImage)
{
    // SetUp showed the form before any resource package was open. It is unloaded here and fetched
    // again once the package is there; f is reassigned because TearDown unloads the form through
    // it.
    forms::Unload(*f);
    QStringList erreurs;
    const QString paquet = tmp.filePath(QStringLiteral("config.ars"));
    ASSERT_TRUE(
        qorres::construitPaquet(QStringLiteral(VZ_DOSSIER_SOURCES "/resources/config"), paquet, erreurs))
        << erreurs.join(u'\n').toStdString();
    ASSERT_TRUE(session::InitRessource(paquet));
    f = &forms::Instance<FrmPcOptions>();
    f->Show();
    forms::DoEvents();
    // The icon is read on the Qt widget behind the control. The cast gives null for another kind
    // of widget, and the assertion then stops the test before the pointer is used.
    auto* bouton = dynamic_cast<QAbstractButton*>(f->Bouton(5).widget());
    ASSERT_NE(bouton, nullptr);
    EXPECT_FALSE(bouton->icon().isNull());
    EXPECT_EQ(f->Bouton(5).Caption(), QStringLiteral("&Ana."));
    session::FermeRessource();
}

TEST_F(OptionsSurComptes, TroisClicsRamenentUneCaseAInchangee)
{
    EXPECT_EQ(f->Saisie(0).Text(), QStringLiteral("Tout"));
    // Value 2 is the unchanged state. Clicks go 2, 0, 1, 2: one click means no, two mean yes and a
    // third gives the change up.
    EXPECT_EQ(f->Check(1).Value(), 2);
    QList<int> valeurs;
    for (int i = 0; i < 3; ++i) {
        pilote->clique(f->Check(1));
        valeurs << f->Check(1).Value();
    }
    EXPECT_EQ(valeurs, QList<int>({ 0, 1, 2 }));
    EXPECT_EQ(
        core::TexteStatut(), QStringLiteral("Option Lettrable Inchangée, un click =Non, deux click = Oui"));
}

TEST_F(OptionsSurComptes, RienAModifierNeDemandeRien)
{
    pilote->clique(f->Bouton(1));
    // The list holds this one box, which also proves that no confirmation was asked first.
    EXPECT_EQ(textesBoites(),
        QStringList({ "Aucune option n'est à modifier.\nIndiquez les nouveaux états des options." }));
}

TEST_F(OptionsSurComptes, DesCriteresSansCompteNeChangentRienEtUnLotModifieLesComptes)
{
    // 7* matches neither account. The two clicks take the box from 2 to 1, so there is a change to
    // apply and the run gets as far as looking for accounts.
    pilote->saisit(f->Saisie(0), QStringLiteral("7*"));
    pilote->clique(f->Check(1));
    pilote->clique(f->Check(1));
    ecran->reponds(QStringLiteral("Oui"));
    pilote->clique(f->Bouton(1));
    // The confirmation comes before the search for accounts, so a criterion that selects nothing
    // still asks it.
    EXPECT_EQ(textesBoites(),
        QStringList(
            { "Les options sur les comptes sélectionnés vont être modifiées.\nConfirmez-vous votre choix ?",
                "Aucune donnée correspondant aux critères saisis." }));

    ecran->vide();
    // The box still holds 1 from the first run; only the criterion changes. 4* takes 401000 and
    // leaves 601000 at zero.
    pilote->saisit(f->Saisie(0), QStringLiteral("4*"));
    ecran->reponds(QStringLiteral("Oui"));
    pilote->clique(f->Bouton(1));
    EXPECT_EQ(
        textes(QStringLiteral("SELECT Compte FROM PlanCP WHERE FLCLET <> 0")), QStringList({ "401000" }));
    EXPECT_EQ(ecran->boites().last().texte, QStringLiteral("Mise à jour terminée.\nUn compte"));
}

TEST_F(OptionsSurComptes, LesFiltresSAjoutentAuCritereDesComptes)
{
    // SetUp names both accounts x; they need different names for a filter on Nom to separate them.
    execute(QStringLiteral("UPDATE PlanCP SET Nom = 'Fournisseurs' WHERE Compte = '401000'"));
    execute(QStringLiteral("UPDATE PlanCP SET Nom = 'Achats' WHERE Compte = '601000'"));
    EXPECT_EQ(f->Bouton(4).ToolTipText(), QStringLiteral("Autres filtres"));
    pilote->clique(f->Bouton(4));
    lists::FrmFiltre* filtre = f->filtre();
    ASSERT_NE(filtre, nullptr);
    EXPECT_TRUE(filtre->Visible());
    EXPECT_EQ(f->Bouton(4).Image(), 18) << "no filter yet";
    // The account's name is offered under its display name; the condition names the field.
    pilote->quandAffichee(QStringLiteral("frmListeChamps"), [this](forms::Form& choix) {
        auto& c = dynamic_cast<lists::frmListeChamps&>(choix);
        for (int i = 0; i < c.lstChamps.ListCount(); ++i)
            if (c.lstChamps.List(i) == QStringLiteral("Intitulé")) c.lstChamps.ListIndex(i);
        pilote->touche(forms::vbKeyReturn);
    });
    // Opens the list of fields, so the handler that picks the entry and presses Return has to be
    // registered before this call.
    filtre->ChoisitChampLigne(0);
    EXPECT_EQ(filtre->txtFiltre(0).Text(), QStringLiteral("Intitulé"));
    pilote->saisit(filtre->txtFiltre(4), QStringLiteral("Four*"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_TRUE(filtre->sqlwhere().contains(QStringLiteral("Nom"))) << filtre->sqlwhere().toStdString();
    EXPECT_FALSE(filtre->sqlwhere().contains(QStringLiteral("Intitulé"))) << filtre->sqlwhere().toStdString();
    pilote->touche(forms::vbKeyEscape);
    EXPECT_FALSE(filtre->Visible());
    f->Show();
    forms::DoEvents();
    EXPECT_EQ(f->Bouton(4).Image(), 19) << "a filter is set";

    // Two clicks set the box to yes. Saisie(0) is not touched in this test, so the filter Four*
    // alone keeps 601000 out of the run.
    pilote->clique(f->Check(1));
    pilote->clique(f->Check(1));
    ecran->reponds(QStringLiteral("Oui"));
    pilote->clique(f->Bouton(1));
    EXPECT_EQ(textes(QStringLiteral("SELECT Compte FROM PlanCP WHERE FLCLET <> 0")), QStringList({ "401000" }));
}

TEST_F(OptionsSurComptes, LesCriteresSauvesEtLaRepartitionDisentQuIlsNeSontPasDisponibles)
{
    for (int i : { 2, 3, 5 }) {
        ecran->vide();
        pilote->clique(f->Bouton(i));
        EXPECT_EQ(textesBoites(), QStringList({ "Cette option n'est pas encore disponible." })) << "button " << i;
    }
    // The saved-criteria dialogs and the analytic key are built (they open by name once the
    // program registers them).
    for (const char* nom : { "FrmSauvDonnees", "frmParaMasque", "FrmRepAnaPiece" })
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QString::fromLatin1(nom))) << nom;
}

TEST_F(OptionsSurComptes, Image)
{
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    // A variable that is not set and one set to nothing both give an empty array, so both skip the
    // test.
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES not set";
    EXPECT_TRUE(pilote->capture(
        *f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("FrmPcOptions.png"))));
}

} // namespace
