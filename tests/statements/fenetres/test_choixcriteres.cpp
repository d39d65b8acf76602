// The selection fields of the criteria windows: F4 opens the field's list, several rows marked
// there come back into the field joined with commas, as the list's validation hands them over.

#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/liste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "statements/fenetres/frmcriteres.h"
#include "tests/statements/fenetres/societe_criteres.h"
#include "tests/support/popup.h"

#include <gtest/gtest.h>

namespace {

class ChoixCriteres : public SocieteCriteres
{
protected:
    void SetUp() override
    {
        SocieteCriteres::SetUp();
        for (const char* c : { "401000", "411000", "512000", "706000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        for (const char* j : { "AC", "BQ", "VE" })
            execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('%1', 'Journal %1', 'A')").arg(QString::fromLatin1(j)));
    }
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            if (f->Loaded()) forms::Unload(*f);
        SocieteCriteres::TearDown();
    }
};

struct CasChoix
{
    const char* fenetre;
    int typeEdition;
    int champ;
    const char* codeListe;
    QStringList marques;
};

// F4 on each selection field opens its list for several rows; the rows marked there come back
// into that field, in the list's order, and the window stays as it was (it once gave the focus
// to the field while the list still held it disabled, and its error handling lost the choice).
TEST_F(ChoixCriteres, PlusieursLignesMarqueesReviennentDansLeChamp)
{
    const CasChoix cas[] = {
        { "frmEditBal", 0, 4, "LPC", { QStringLiteral("411000"), QStringLiteral("706000") } },
        { "FrmEditGdL", 4, 4, "LPC", { QStringLiteral("401000"), QStringLiteral("512000") } },
        { "frmEditjou", 0, 3, "LJOURN", { QStringLiteral("BQ"), QStringLiteral("AC") } },
    };
    for (const CasChoix& c : cas) {
        SCOPED_TRACE(c.fenetre);
        ASSERT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(c.fenetre), { c.typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<statements::FenetreCriteresEdition*>(forms::Pilote::fenetre(QString::fromLatin1(c.fenetre)));
        ASSERT_NE(f, nullptr);
        pilote->focus(f->Saisie(c.champ));
        pilote->touche(forms::vbKeyF4);
        forms::DoEvents();
        const QList<lists::frmQORListe*> listes = lists::ListesOuvertes();
        ASSERT_EQ(listes.size(), 1);
        lists::Liste& l = listes.first()->liste();
        EXPECT_EQ(l.GetType(), QString::fromLatin1(c.codeListe));
        l.Positionne(0, 0);
        do {
            if (c.marques.contains(vb::CStr(l.GetID()))) l.Selectionne();
        } while (l.Positionne(1));
        ASSERT_EQ(l.NbrSelect(), 2) << "the list lets several rows be marked";
        // The list's validation: the owner answers while the list is still open, then it closes.
        EXPECT_TRUE(l.CliqueBouton(session::ActionChoixListe));
        for (lists::frmQORListe* w : lists::ListesOuvertes()) forms::Unload(*w);
        forms::DoEvents();
        ASSERT_TRUE(f->Loaded()) << "the window stays open";
        QStringList attendu = c.marques;
        attendu.sort();
        EXPECT_EQ(f->Saisie(c.champ).Text(), attendu.join(u','));
        EXPECT_TRUE(pilote->messages().boites().isEmpty());
        forms::Unload(*f);
    }
}

// F4 on the reconciliation statement's journal offers the treasury journals only: the first row
// of its drop-down list, taken by Enter, is the only treasury journal.
TEST_F(ChoixCriteres, LEtatDeRapprochementNeProposeQueLesJournauxDeTresorerie)
{
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('CA', 'Caisse', 'T')"));
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEditRapb"), { 0 }));
    forms::DoEvents();
    auto* f = dynamic_cast<statements::FenetreCriteresEdition*>(
        forms::Pilote::fenetre(QStringLiteral("frmEditRapb")));
    ASSERT_NE(f, nullptr);
    pilote->focus(f->Saisie(3));
    vztest::touchesDansPopup({ Qt::Key_Return });
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_EQ(f->Saisie(3).Text(), QStringLiteral("CA"));
    forms::Unload(*f);
}

} // namespace
