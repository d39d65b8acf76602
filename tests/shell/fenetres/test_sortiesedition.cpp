// The outputs the company's preferences allow, as the print dialog offers them: the dialog reads
// the list the preferences rebuilt, not the start-up's full list.

#include "company/preferences.h"
#include "core/sortiesedition.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "print/fenetres/frmedtparam.h"
#include "session/sortieedition.h"
#include "tests/session/societe_complete.h"

namespace {

// Runs the print dialog against preferences that are reset before and after each test, so no
// choice of outputs leaks into the next one.
class SortiesDuDialogue : public SocieteComplete
{
protected:
    void SetUp() override
    {
        SocieteComplete::SetUp();
        ecran.reset(); // the windows' screen of the test main answers through the driver
        pilote = std::make_unique<forms::Pilote>();
        company::preferences().reinitialise();
    }
    void TearDown() override
    {
        // The dialog is a shared instance, so it is unloaded while the driver and the company
        // still exist.
        forms::Unload(forms::Instance<print::frmEdtParam>());
        company::preferences().reinitialise();
        pilote.reset();
        SocieteComplete::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(SortiesDuDialogue, LeDialogueNOffreQueLesSortiesDesPreferences)
{
    // The format always has eight places between its semicolons. A refused output leaves its place
    // empty instead of closing the gap: with EDIT01 and EDIT03 the third and fifth places are
    // filled and the fourth stays blank.
    const struct
    {
        const char* nom;
        QStringList offertes;
        const char* format;
    } cas[] = {
        { "aucune", {}, ";&Ecran;;;;;;#F" },
        { "soignee et archive", { "EDIT01", "EDIT03" }, ";&Ecran;&Imprimante soignée;;Archi&ve;;;#F" },
        { "rapide et courriel", { "EDIT02", "EDIT08" }, ";&Ecran;;Imprimante &rapide;;;Envoi d'e-&mail;#F" },
    };
    for (const auto& c : cas) {
        // Each preference is written as O or N on every pass, so nothing remains from the previous
        // case.
        for (const char* p : { "EDIT01", "EDIT02", "EDIT03", "EDIT04", "EDIT08" })
            company::PutPref(QString::fromLatin1(p), c.offertes.contains(QLatin1String(p)) ? QStringLiteral("O") : QStringLiteral("N"));
        // The list is rebuilt from the preferences first; the dialog picks it up when it loads,
        // hence the unload at the end of each pass.
        session::MenuSortieEdition();
        print::frmEdtParam& dialogue = forms::Instance<print::frmEdtParam>();
        forms::Load(dialogue);
        EXPECT_EQ(dialogue.saisSortie.Format(), QString::fromUtf8(c.format)) << c.nom;
        forms::Unload(dialogue);
    }
}

TEST_F(SortiesDuDialogue, LeNoirEtBlancSuitLaPreference)
{
    company::PutPref(QStringLiteral("EDIT05"), QStringLiteral("O"));
    session::MenuSortieEdition();
    EXPECT_TRUE(core::sortiesEdition().Edit05);
    company::PutPref(QStringLiteral("EDIT05"), QStringLiteral("N"));
    session::MenuSortieEdition();
    EXPECT_FALSE(core::sortiesEdition().Edit05);
}

// No preference is written and the list is not rebuilt here, so the dialog shows the default one.
TEST_F(SortiesDuDialogue, AvantToutDossierLeDialogueOffreToutesLesSorties)
{
    print::frmEdtParam& dialogue = forms::Instance<print::frmEdtParam>();
    forms::Load(dialogue);
    EXPECT_EQ(dialogue.saisSortie.Format(), core::ListeSortiesDefaut);
}

} // namespace
