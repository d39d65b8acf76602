// A typing error in a field of a criteria window: the message of the field, and in the journal
// windows and the aged balance the value the field had when it got the focus put back first.

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "statements/fenetres/frmcriteres.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <gtest/gtest.h>

namespace {

class ErreurSaisie : public SocieteCriteres
{
protected:
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        SocieteCriteres::TearDown();
    }
};

struct CasErreur
{
    const char* fenetre;
    int typeEdition;
    const char* faute; // typed over Saisie(0)
    bool restaure;
};

TEST_F(ErreurSaisie, LesJournauxEtLaBalanceAgeeRemettentLaValeurPrecedente)
{
    const CasErreur cas[] = {
        { "frmEditjou", 0, "45/13/07", true },
        { "frmEditjoce", 0, "13/07", true },
        { "FrmEditAgee", 0, "45/13/07", true },
        { "frmEditBal", 0, "45/13/07", false },
    };
    for (const CasErreur& c : cas) {
        SCOPED_TRACE(c.fenetre);
        ASSERT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(c.fenetre), { c.typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<statements::FenetreCriteresEdition*>(
            forms::Pilote::fenetre(QString::fromLatin1(c.fenetre)));
        ASSERT_NE(f, nullptr);
        pilote->focus(f->lstParam);
        pilote->focus(f->Saisie(0));
        const QString avant = f->Saisie(0).Text();
        pilote->saisit(f->Saisie(0), QString::fromLatin1(c.faute));
        const qsizetype vues = pilote->messages().boites().size();
        pilote->touche(forms::vbKeyTab);
        ASSERT_EQ(pilote->messages().boites().size(), vues + 1);
        EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Erreur de saisie"));
        EXPECT_EQ(f->Saisie(0).Text(), c.restaure ? avant : QString::fromLatin1(c.faute));
        EXPECT_EQ(forms::Screen::ActiveControl(), &f->Saisie(0));
        forms::Unload(*f);
    }
}

} // namespace
