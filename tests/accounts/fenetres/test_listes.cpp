// The management lists of the reference data get their record class as owner, and the shell opens
// a record's sheet by list code.

#include "accounts/groupe.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/listes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/support/texte.h"

using namespace accounts;

namespace {

class ListesReferences : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        lists::installeListes();
        execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('LO', 'Loyer')"));
    }
    void TearDown() override
    {
        for (lists::frmQORListe* l : lists::ListesOuvertes()) forms::Unload(*l);
        session::installeServicesListes(nullptr);
        SocieteFenetres::TearDown();
    }
};

} // namespace

TEST_F(ListesReferences, LaListeDesLibellesAppartientAUnClsGroupe)
{
    session::DemandeListe d;
    d.code = ListeLibAuto;
    d.proprietaire = QString();
    ASSERT_TRUE(session::OuvreListe(d));
    const QList<lists::frmQORListe*> ouvertes = lists::ListesOuvertes();
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_TRUE(dynamic_cast<ClsGroupe*>(ouvertes.first()->liste().GetFeuille()));
}
