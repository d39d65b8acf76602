// The copy of data as the program runs it: the menu's "frmCopyData" in dossier mode, the source
// company's login window, and the chart of accounts copied between two companies of the declared
// structure.

#include "company/fenetres/frmcopydata.h"

#include "company/taches.h"
#include "core/modbase.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "shell/fenetres/astuces.h"
#include "tests/session/societe_test.h"

using namespace shell;
using namespace session;

namespace {

// Two companies are created: ABC, opened as the current one, and SRC, whose chart of accounts
// receives one more account. The copy window is opened by its menu name and driven by queued
// answers, and the account is then sought through the current company's base. The driver is
// destroyed before the bases are closed.
class CopieDonneesProgramme : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        enregistreFenetres();
        ASSERT_TRUE(company::registre().InitTache());
        societe(QStringLiteral("ABC"));
        societe(QStringLiteral("SRC"), "Source SARL");
        dao::Database src = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/SRC/Vurezo.mdb"));
        // dbFailOnError turns a failed insertion into an error here; otherwise it would only show
        // up later as a copy that found nothing.
        src.Execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('607000', 'Achats de marchandises')"),
            dao::dbFailOnError);
        src.Close();
        core::dossier().CodeDossier = QStringLiteral("ABC");
        core::dossier().RepDossier = donneesWin() + QStringLiteral("ABC\\");
        core::base().DbDossier = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/ABC/Vurezo.mdb"));
        core::base().DbParam = dao::DBEngine().OpenDatabase(donnees() + QStringLiteral("/ABC/PrmEdt.mdb"));
    }
    void TearDown() override
    {
        pilote.reset();
        core::base().DbDossier.Close();
        core::base().DbParam.Close();
        SocieteTest::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(CopieDonneesProgramme, LeMenuCopieLePlanApresLaConnexionALaSource)
{
    ASSERT_TRUE(OuvreFenetreParNom(QStringLiteral("frmCopyData"), { 1 }));
    auto* f = dynamic_cast<company::frmCopyData*>(pilote->fenetre(QStringLiteral("frmCopyData")));
    ASSERT_NE(f, nullptr);
    // Two companies exist but one is listed, as the current company is not offered as its own
    // source.
    ASSERT_EQ(f->LstSoc.ListCount(), 1);
    for (int i = 0; i < f->Tables.ListCount(); ++i)
        f->Tables.Selected(i, i == 1); // the chart alone
    bool connexion = false;
    // The login window opens in the middle of the click on the button, so its handler has to be
    // queued first. The name is noted to prove that this window was the one that appeared.
    pilote->pendantModal([&](forms::Form& login) {
        connexion = login.Name() == QLatin1String("frmPassBaseAux");
        pilote->touche(forms::vbKeyF2); // a company without users: the password is empty
    });
    pilote->messages().reponds(1); // the confirmation
    pilote->messages().reponds(1); // "Procédure terminée."
    pilote->clique(f->Bouton(1));
    EXPECT_TRUE(connexion);
    QStringList textes;
    for (const forms::BoiteMessage& b : pilote->messages().boites())
        textes << b.texte;
    // The second box must announce the end. value() gives an empty text when there are fewer
    // boxes, so the check fails with all the messages listed instead of reading outside the list.
    EXPECT_EQ(textes.value(1), QStringLiteral("Procédure terminée.")) << textes.join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(core::ValeurRequete(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '607000'"))),
        QStringLiteral("Achats de marchandises"));
}

} // namespace
