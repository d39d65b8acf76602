// The period-code box of each criteria window: registered with its pair of dates, it shows the
// name of a period chosen in the pop-up, and a date typed in the pair empties it.

#include "session/commandes.h"
#include "statements/fenetres/frmcriteres.h"
#include "tests/dialogs/fenetres/choix_periode.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <gtest/gtest.h>

namespace {

class CodePeriode : public SocieteCriteres
{
protected:
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        SocieteCriteres::TearDown();
    }
};

struct CasCodePeriode
{
    const char* fenetre;
    int typeEdition;
    int du;
    int au;
    const char* debut; // the dates of the period chosen (today is 20/03/08)
    const char* fin;
    const char* tape; // a date typed over the first one
};

TEST_F(CodePeriode, UnePeriodeChoisieDonneSonNomEtUneDateTapeeLEfface)
{
    const CasCodePeriode cas[] = {
        { "frmEditBil", 1, 0, 1, "03/08", "03/08", "02/08" },
        { "FrmEditGdL", 4, 0, 3, "01/03/08", "31/03/08", "02/03/08" },
        { "frmEditjou", 0, 0, 1, "01/03/08", "31/03/08", "02/03/08" },
        { "frmEditjoce", 0, 0, 1, "03/08", "03/08", "02/08" },
        { "frmEditBal", 0, 0, 1, "01/03/08", "31/03/08", "02/03/08" },
        { "FrmLettre", 0, 0, 1, "01/03/08", "31/03/08", "02/03/08" },
        { "frmEditRapb", 0, 0, 1, "01/03/08", "31/03/08", "02/03/08" },
    };
    for (const CasCodePeriode& c : cas) {
        SCOPED_TRACE(c.fenetre);
        ASSERT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(c.fenetre), { c.typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<statements::FenetreCriteresEdition*>(
            forms::Pilote::fenetre(QString::fromLatin1(c.fenetre)));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Saisie(2).Text().trimmed(), QStringLiteral("Exercices N et N+1"));

        ASSERT_NO_FATAL_FAILURE(choisitMoisEnCours(f->Saisie(c.du)));
        EXPECT_EQ(f->Saisie(c.du).Text(), QString::fromLatin1(c.debut));
        EXPECT_EQ(f->Saisie(c.au).Text(), QString::fromLatin1(c.fin));
        EXPECT_EQ(f->Saisie(2).Text(), MoisEnCours);

        pilote->focus(f->Saisie(c.du));
        pilote->saisit(f->Saisie(c.du), QString::fromLatin1(c.tape));
        forms::DoEvents();
        EXPECT_EQ(f->Saisie(2).Text(), QString());
        forms::Unload(*f);
    }
}

} // namespace
