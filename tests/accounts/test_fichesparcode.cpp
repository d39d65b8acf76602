// The sheet of one code typed in another window (the shell's OuvreFicheListe) through the sheets
// the record classes and controllers register: an absent code opens a new record under it, an
// empty one the next free code, the code stays reserved while the sheet shows it and is released
// after; a card not built yet, or a code held by another workstation, opens nothing.

#include "accounts/affichage.h"
#include "accounts/proprietaires.h"
#include "lists/proprietaires.h"
#include "server/clsana.h"
#include "server/clscompte.h"
#include "server/serveur.h"
#include "session/listes.h"
#include "tests/accounts/societe_comptes.h"

#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Each test plays the user who types a code in another window: a FicheScript stands in for the
// real sheet, the list code and the typed code go through session::OuvreFicheListe, and the test
// then looks at the code returned, the opening modes and the messages. Reservations are judged
// from the second workstation, autre, because only a refusal there proves that this side holds the
// code.
class FichesParCode : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // The openers have to be registered before the loop below can withdraw two of them.
        enregistreProprietairesFiches();
        session::installeServicesListes(&services);
        // The cards of later subsystems have no opener here.
        for (const char* nom : { "FrmPlanCp", "FrmFicheAna" })
            session::RetireOuvreur(QString::fromLatin1(nom));
    }
    void TearDown() override
    {
        // The installed pointer is the address of a member of this fixture, so it is withdrawn
        // before that member is destroyed.
        session::installeServicesListes(nullptr);
        SocieteComptes::TearDown();
    }
    // The sheet `nom` opens as `fiche`, shows the host's code, and at its first pass runs
    // `pendant` then leaves.
    void carte(const QString& nom, FicheScript& fiche, std::function<QString()> code, std::function<void()> pendant = {})
    {
        fiche.codeDeHote = std::move(code);
        ouvreComme(nom, fiche);
        // The queued step keeps a reference to fiche, so the caller's FicheScript must outlive the
        // opening; pendant is copied and may be a temporary. Quitting from inside the step is what
        // ends the sheet.
        ecranFiches->etapes.push_back([&fiche, pendant] {
            if (pendant) pendant();
            fiche.hote->indexBouton(BoutonQuitte);
        });
    }
    // Tries to reserve the key from the other workstation: an empty answer means granted, any text
    // means it is held. A granted probe is given back at once, otherwise the test itself would
    // leave the code taken.
    bool tenuIci(const QString& cle)
    {
        const bool tenu = !autre.ReserveTache(cle, cle).isEmpty();
        if (!tenu) autre.EnleveTache(cle);
        return tenu;
    }

    lists::ServicesFiches services;
};

TEST_F(FichesParCode, UnJournalAbsentOuvreUneFicheNouvelleSousCeCodeTenuPendantLaFiche)
{
    FicheScript fiche;
    bool tenuPendant = false;
    // The host's code is set at the moment it is asked for, and the same assignment yields the
    // value returned. The key probed below is the journal prefix 18= followed by the typed code.
    carte(QStringLiteral("frmjournal"), fiche, [&] { return fiche.code = QStringLiteral("XX"); },
        [&] { tenuPendant = tenuIci(QStringLiteral("18=XX")); });
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LJOURN"), QStringLiteral("XX")), QStringLiteral("XX"));
    EXPECT_EQ(fiche.modes, QList<int>({ ModeCreationCode }));
    EXPECT_TRUE(tenuPendant) << "the typed code is reserved while its sheet shows it";
    EXPECT_FALSE(tenuIci(QStringLiteral("18=XX"))) << "and released when the sheet closes";
    EXPECT_EQ(fiche.dechargements, 1);
}

TEST_F(FichesParCode, UnLibelleExistantSOuvreEnModificationEtSansCodeSurLeSuivantLibre)
{
    execute(QStringLiteral("INSERT INTO LibAuto (Code, Nom) VALUES ('L1', 'Loyer')"));
    FicheScript existant;
    carte(QStringLiteral("FrmFiches"), existant, [] { return QString(); });
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LLIBAUTO"), QStringLiteral("L1")), QStringLiteral("L1"));
    EXPECT_EQ(existant.modes, QList<int>({ ModeModification }));

    FicheScript nouveau;
    carte(QStringLiteral("FrmFiches"), nouveau, [] { return QString(); });
    // L1 is already in the table, so an empty code leads to L2, and that new code is what the
    // caller gets back.
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LLIBAUTO"), QString()), QStringLiteral("L2"));
    EXPECT_EQ(nouveau.modes, QList<int>({ ModeCreationCode }));
}

TEST_F(FichesParCode, UneCarteNonConstruiteLeDitEtNeTientRien)
{
    // SetUp withdrew the opener of this card, so the typed account comes back unchanged with a
    // single message.
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LPC"), QStringLiteral("401000")), QStringLiteral("401000"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).texte, QStringLiteral("Cette option n'est pas encore disponible."));
    EXPECT_FALSE(tenuIci(QStringLiteral("14=401000")));
}

TEST_F(FichesParCode, UnCodeTenuParUnAutrePosteNOuvreRien)
{
    FicheScript fiche;
    carte(QStringLiteral("frmjournal"), fiche, [] { return QString(); });
    // An empty answer means the other workstation now holds VT, which the opening below must run
    // into.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("18=VT"), QStringLiteral("18=VT")).isEmpty());
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LJOURN"), QStringLiteral("VT")), QStringLiteral("VT"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites().at(0).titre, QStringLiteral("ouverture impossible"));
    EXPECT_TRUE(fiche.modes.isEmpty());
    // No sheet opened, so the queued step never ran; it is dropped here because it refers to the
    // local fiche.
    ecranFiches->etapes.clear();
}

TEST_F(FichesParCode, UnCollectifSansFicheRendLaValeurSansRienTenir)
{
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LCOL"), QStringLiteral("CLI")), QStringLiteral("CLI"));
    EXPECT_EQ(session::OuvreFicheListe(QStringLiteral("LCOL"), QString()), QString());
    EXPECT_TRUE(ecran->boites().isEmpty());
    EXPECT_FALSE(tenuIci(QStringLiteral("12=CLI")));
}

TEST_F(FichesParCode, LeControleurDUnCodeDeListePrendUnObjetDeSonGenreSeulement)
{
    EXPECT_TRUE(dynamic_cast<ClsAffCompte*>(CreeControleurFiche(QStringLiteral("LPC")).get()));
    // The list code is recognised in lower case too.
    EXPECT_TRUE(dynamic_cast<ClsAffJournal*>(CreeControleurFiche(QStringLiteral("ljourn")).get()));
    EXPECT_TRUE(dynamic_cast<ClsAffPosteAna*>(CreeControleurFiche(QStringLiteral("LPOSTANA")).get()));
    EXPECT_EQ(CreeControleurFiche(QStringLiteral("LBUDGET")), nullptr);

    auto compte = std::make_shared<server::ClsCompte>();
    // Comparing addresses shows that the controller works on the very object passed in, not on a
    // copy.
    EXPECT_EQ(&CreeControleurFiche(QStringLiteral("LPC"), compte)->ClsDonnees(), compte.get());
    auto poste = std::make_shared<server::ClsAna>();
    // A ClsAna does not suit the accounts' controller, which then works on an object of its own.
    EXPECT_NE(&CreeControleurFiche(QStringLiteral("LPC"), poste)->ClsDonnees(), poste.get());
}

} // namespace
