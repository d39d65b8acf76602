// The window "Mise à jour des devises" driven through the keyboard: the currencies at the update
// date, a new currency typed and written as its line is left, a zero euro value refused, the
// franc refused at deletion, and the window opened by the currency check of another window.

#include "accounts/controledevise.h"
#include "accounts/fenetres/frmdevises.h"
#include "company/conversioneuro.h"
#include "company/fenetres/frmpreference.h"
#include "core/ini.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmmemo.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/jetsql/quote.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/accounts/societe_comptes.h"
#include "tests/support/texte.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Opens the currencies window over the accounts company. The tests find two currencies there: the
// franc, which is present without being inserted here, and USD, added below with a euro value of
// 1.5 dated 1 January 2008.
class FenetreDevises : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // This cut-off lies before the 2008 dates the window is opened on, which is why the cursor
        // goes from IN to the euro value. A later cut-off would change the columns that the
        // keyboard test walks through.
        core::EcritIni(QStringLiteral("Devise"), QStringLiteral("DateButoir"), QStringLiteral("31/12/98"));
        enregistreFenetreDevises();
        pilote = std::make_unique<forms::Pilote>();
        // DeviseIn False makes USD an 'out' currency. Its DeviseL row has 0 in Valeur and 1.5 in
        // valeuro, so only the euro value carries a rate.
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('USD', 'Dollar', False)"));
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', ")
            + jetsql::sqlDate(vb::DateSerial(2008, 1, 1)) + QStringLiteral(", 0, 1.5)"));
    }
    void TearDown() override
    {
        // The windows are unloaded first, while the driver, the hooks and the database they may
        // still use are in place.
        forms::DechargeTout(0);
        pilote.reset();
        session::RetireOuvreur(QStringLiteral("FrmDevises"));
        // An empty function removes the hook that a test may have installed with references to its
        // own local variables. Left in place, it would be called in a later test on variables that
        // no longer exist.
        installeOuvertureDevises({});
        company::installeVerificationCours({});
        // Puts back the threshold that the date search test lowers to 0, so that the setting does
        // not leak into the next test.
        session::etatChargement().CbSeuil = 20;
        session::installeServicesListes(nullptr);
        // The panel is a member of this fixture, so core must drop its pointer before the fixture
        // is destroyed.
        core::installePanneauStatut(nullptr);
        SocieteComptes::TearDown();
    }
    FrmDevises& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDevises"), { QVariant(QDate(2008, 6, 15)) }));
        auto& f = forms::Instance<FrmDevises>();
        forms::DoEvents();
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        return f;
    }
    std::unique_ptr<forms::Pilote> pilote;
    PanneauStatutScript statut;
};

TEST_F(FenetreDevises, LesDevisesSAffichentALaDateDuDemandeur)
{
    auto& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Mise à jour des devises"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("15/06/08"));
    EXPECT_FALSE(f.Saisie(0).Enabled()) << "the caller's date is fixed";
    // The list behind the window and the grid are counted separately, and both must hold F and
    // USD. Other tests rely on this order: one Down from the opening line reaches the dollar.
    ASSERT_EQ(f.Devises()->lignes.size(), 2);
    ASSERT_EQ(f.Grille()->CurMaxLigne(), 2);
    EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(1, QStringLiteral("CODE"))), QStringLiteral("F"));
    EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(2, QStringLiteral("CODE"))), QStringLiteral("USD"));
    EXPECT_EQ(vb::CDbl(f.Grille()->DonneeL(2, QStringLiteral("VALEURO"))), 1.5);
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (!dossier.isEmpty()) {
        EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("devises.png"))));
    }
}

TEST_F(FenetreDevises, LeFrancNeSeSupprimePas)
{
    auto& f = ouvre();
    EXPECT_EQ(f.Grille()->CurLig(), 1);
    pilote->touche(forms::vbKeyF10);
    ASSERT_EQ(ecranFiches->boites().size(), 1);
    EXPECT_EQ(ecranFiches->boites().at(0).titre, QStringLiteral("Suppression"));
    EXPECT_EQ(f.Grille()->CurMaxLigne(), 2);
    EXPECT_EQ(nombre(QStringLiteral("DeviseE WHERE Code = 'F'")), 1);
}

TEST_F(FenetreDevises, UneDeviseTapeeAuClavierSEcritEnQuittantSaLigne)
{
    auto& f = ouvre();
    // F9 from the franc's name: the inserted line is entered at its code.
    pilote->touche(forms::vbKeyF9);
    ASSERT_EQ(f.Grille()->CurMaxLigne(), 3);
    ASSERT_EQ(f.Grille()->CurLig(), 1);
    ASSERT_EQ(f.Grille()->Curcol(), QStringLiteral("CODE"));
    pilote->tape(QStringLiteral("CHF"));
    pilote->touche(forms::vbKeyTab);
    ASSERT_EQ(f.Grille()->Curcol(), QStringLiteral("NOM"));
    pilote->tape(QStringLiteral("Franc suisse"));
    pilote->touche(forms::vbKeyTab);
    pilote->tape(QStringLiteral("FS"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.Grille()->Curcol(), QStringLiteral("IN"));
    // IN is passed without typing anything, which leaves the currency 'out': DeviseIn is read back
    // as False.
    pilote->touche(forms::vbKeyTab);
    // Past the franc's cut-off with the output in euro, an 'out' currency takes its euro value.
    ASSERT_EQ(f.Grille()->Curcol(), QStringLiteral("VALEURO"));
    // Typed with the decimal comma, and expected in the table as the number 1.6.
    pilote->tape(QStringLiteral("1,6"));
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(f.Grille()->CurLig(), 2);
    // The text after the expectation is evaluated only when it fails, that is when there is a box,
    // so at(0) is never reached on an empty list.
    EXPECT_TRUE(ecranFiches->boites().isEmpty()) << ecranFiches->boites().at(0).texte.toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Nom FROM DeviseE WHERE Code = 'CHF'"))), QStringLiteral("Franc suisse"));
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Symbole FROM DeviseE WHERE Code = 'CHF'"))), QStringLiteral("FS"));
    EXPECT_EQ(vb::CBool(valeur(QStringLiteral("SELECT DeviseIn FROM DeviseE WHERE Code = 'CHF'"))), false);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseL WHERE Code = 'CHF'"))), 1.6);
}

TEST_F(FenetreDevises, UneValeurEnEuroNulleEstRefuseeEtLeCurseurReste)
{
    auto& f = ouvre();
    pilote->touche(forms::vbKeyDown);
    ASSERT_EQ(f.Grille()->CurLig(), 2);
    f.Grille()->Curcol(QStringLiteral("VALEURO"));
    pilote->saisit(f.Saisie1, QStringLiteral("0"));
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(ecranFiches->boites().size(), 1);
    EXPECT_EQ(ecranFiches->boites().at(0).texte, QStringLiteral("Vous devez saisir une valeur en Euro différente de zéro."));
    EXPECT_EQ(ecranFiches->boites().at(0).titre, QStringLiteral("Devise 'OUT'"));
    EXPECT_EQ(f.Grille()->CurLig(), 2);
    EXPECT_EQ(f.Grille()->Curcol(), QStringLiteral("VALEURO"));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseL WHERE Code = 'USD'"))), 1.5);
}

// The euro conversion asks the currencies window for each currency's euro value: one missing is
// typed there, and the conversion goes on.
TEST_F(FenetreDevises, LaConversionEuroFaitSaisirUneValeurEuroManquante)
{
    // The conversion starts from a company kept in francs, with CHF declared but without a row in
    // DeviseL, while USD already has one.
    core::dossier().MonnaieDossier = QStringLiteral("F");
    execute(
        QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('CHF', 'Franc suisse', False)"));
    QList<QDate> ouvertures;
    // Takes the place of the window: it notes the date asked for, writes the missing CHF rate at
    // that date and returns true so that the conversion goes on. It refers to a local list, so it
    // may be called only while this test is running.
    installeOuvertureDevises([&](const vb::Variant& date) {
        ouvertures << vb::versQDate(vb::CDate(date));
        execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('CHF', ")
            + jetsql::sqlDate(vb::CDate(date)) + QStringLiteral(", 0, 1.6)"));
        return true;
    });
    // The answers are queued in the order the boxes appear: the warning, CHF, USD, then the
    // confirmation. A box added or removed in the conversion would shift the later answers, which
    // the list of titles at the end brings to light.
    ecranFiches->reponds(QStringLiteral("Continuer"));
    ecranFiches->reponds(QStringLiteral("Oui")); // CHF has no value: typed in the window
    ecranFiches->reponds(QStringLiteral("Non")); // USD's rate is old: kept
    ecranFiches->reponds(QStringLiteral("OK"));
    EXPECT_EQ(
        company::DemandeConversionEuro(true, vb::DateSerial(2001, 1, 1), vb::DateSerial(2001, 12, 31)), -1);
    // One opening is expected, on today's date and not on a date of the 2001 period given to the
    // conversion.
    EXPECT_EQ(ouvertures, QList<QDate> { vb::versQDate(vb::Date()) });
    QStringList titres;
    for (const core::BoiteMessage& b : ecranFiches->boites())
        titres << b.titre;
    EXPECT_EQ(titres,
        (QStringList { QStringLiteral("Avertissement sur la conversion Euro"), QStringLiteral("Devises"),
            QStringLiteral("Devises"), QStringLiteral("Confirmation du passage vers l'Euro") }));
}

TEST_F(FenetreDevises, LeControleDUneDeviseInconnueOuvreLaFenetrePuisLAccepte)
{
    // "Oui" to the creation question: the window opens on the document's date, the currency is
    // typed there with its euro value, the window is left, and the check passes.
    ecranFiches->reponds(QStringLiteral("Oui"));
    bool ouverte = false;
    // Set before the check is called, because the window opens and is left while InitIdSaisi is
    // still running. The flag shows that these steps took place.
    pilote->quandAffichee(QStringLiteral("FrmDevises"), [&](forms::Form& fenetre) {
        auto& f = static_cast<FrmDevises&>(fenetre);
        ouverte = true;
        EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("15/06/08"));
        pilote->focus(f.Saisie1);
        pilote->touche(forms::vbKeyF9);
        pilote->tape(QStringLiteral("CHF"));
        pilote->touche(forms::vbKeyTab);
        pilote->tape(QStringLiteral("Franc suisse"));
        // Goes straight to the euro value, passing over the symbol and IN, which keep what the new
        // line gave them.
        f.Grille()->Curcol(QStringLiteral("VALEURO"));
        pilote->tape(QStringLiteral("1,6"));
        // F2 both writes the line and leaves the window, so the check can then find CHF and return
        // true.
        pilote->touche(forms::vbKeyF2);
    });
    EXPECT_TRUE(InitIdSaisi(QStringLiteral("CHF"), vb::Variant(vb::DateSerial(2008, 6, 15))));
    EXPECT_TRUE(ouverte);
    EXPECT_FALSE(forms::Instance<FrmDevises>().Loaded());
    // Asserted rather than expected, since the next line reads the first box and needs one to
    // exist.
    ASSERT_FALSE(ecranFiches->boites().isEmpty());
    EXPECT_EQ(ecranFiches->boites().at(0).texte, QStringLiteral("La devise CHF n'existe pas.\nVoulez-vous la créer ?"));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT valeuro FROM DeviseL WHERE Code = 'CHF'"))), 1.6);
}

// The note is typed in a separate memo but saved with the currency's line. Button 9 shows picture
// 9 for a line without a note and picture 10 once there is one, even before the line is written.
TEST_F(FenetreDevises, LaNoteDeLaLigneSEcritAvecElle)
{
    auto& f = ouvre();
    EXPECT_TRUE(f.Bouton(9).Enabled()) << "the grid has the focus";
    pilote->touche(forms::vbKeyDown);
    ASSERT_EQ(f.Grille()->CurLig(), 2);
    EXPECT_EQ(f.Bouton(9).Image(), 9);
    QString titre;
    // Must be set before the click on button 9, because the memo is modal and the click does not
    // return until it is closed. The title it captures is built from the name Dollar, not from the
    // code USD.
    pilote->pendantModal([&](forms::Form& m) {
        auto& memo = static_cast<dialogs::frmMemo&>(m);
        titre = memo.Caption();
        pilote->saisit(memo.txtMemo, QStringLiteral("Cours de la BCE"));
        pilote->clique(memo.Bouton(1));
    });
    pilote->clique(f.Bouton(9));
    EXPECT_EQ(titre, QStringLiteral("Devise Dollar"));
    EXPECT_EQ(f.Bouton(9).Image(), 10);
    // The focus returns to the grid's entry field so that Up moves between lines; leaving the
    // dollar's line then writes the note.
    pilote->focus(f.Saisie1);
    pilote->touche(forms::vbKeyUp);
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Note FROM DeviseE WHERE Code = 'USD'"))), QStringLiteral("Cours de la BCE"));
}

TEST_F(FenetreDevises, LesPreferencesSOuvrentSurLeGroupeDesDevises)
{
    auto& f = ouvre();
    pilote->clique(f.Bouton(8));
    // The cast gives null if the window is absent or of another type, and the assertion stops the
    // test before p is used.
    auto* p = dynamic_cast<company::FrmPreference*>(pilote->fenetre(QStringLiteral("FrmPreference")));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->editeur().Section, QStringLiteral("DEVISES"));
}

TEST_F(FenetreDevises, LaDateDeMiseAJourChercheSesDatesDeValeurEtNaPasEncoreDeCalendrier)
{
    // Installed before the date field takes the focus, since it is the focus that sends the help
    // text to the panel.
    core::installePanneauStatut(&statut);
    lists::installeListes();
    // With the threshold at 0 the search opens the list window, which the steps below wait for,
    // and not a drop-down.
    session::etatChargement().CbSeuil = 0;
    // A second rate for USD, 1.4 on 1 March against 1.5 on 1 January, lets the final check tell
    // which date the grid shows.
    execute(QStringLiteral("INSERT INTO DeviseL (Code, [Date], Valeur, valeuro) VALUES ('USD', ")
        + jetsql::sqlDate(vb::DateSerial(2008, 3, 1)) + QStringLiteral(", 0, 1.4)"));
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmDevises")));
    auto& f = forms::Instance<FrmDevises>();
    forms::DoEvents();
    ASSERT_TRUE(f.Saisie(0).Enabled()) << "opened from the menu, on today";
    pilote->focus(f.Saisie(0));
    EXPECT_EQ(core::TexteStatut(), QStringLiteral("Shift + F4: Recherche des dates de valeurs; F4 : Calendrier"));
    EXPECT_FALSE(f.Bouton(11).Enabled());
    EXPECT_FALSE(f.Bouton(9).Enabled());

    pilote->touche(forms::vbKeyF4);
    ASSERT_EQ(ecranFiches->boites().size(), 1);
    EXPECT_EQ(ecranFiches->boites().at(0).texte, QStringLiteral("Cette option n'est pas encore disponible."));

    // The rows by date then currency, the franc's left out: the row of 01/03/2008 is after those before it.
    const int avant = vb::CInt(valeur(QStringLiteral("SELECT Count(*) FROM DeviseL WHERE Code <> 'F' AND [Date] < ")
        + jetsql::sqlDate(vb::DateSerial(2008, 3, 1))));
    pilote->touche(forms::vbKeyF4, forms::vbShiftMask);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
    EXPECT_EQ(lists::ListesOuvertes().first()->Caption(), QStringLiteral("Devises par dates de Valeurs"));
    // From the list's first row, one Down for each earlier row reaches 1 March. If the January
    // rate is the only earlier one, that makes a single Down.
    for (int i = 0; i < avant; ++i) pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeyReturn);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/03/08"));
    ASSERT_EQ(f.Grille()->CurMaxLigne(), 2);
    EXPECT_EQ(vb::CDbl(f.Grille()->DonneeL(2, QStringLiteral("VALEURO"))), 1.4) << "the grid at the date chosen";
}

} // namespace

