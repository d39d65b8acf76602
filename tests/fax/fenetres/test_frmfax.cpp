// The fax manager and the fax mode window on a scripted modem control: the lists of each
// workstation, the send and the resend with their results, the cancel and the leaving during a
// send, the removals, the computers allowed to use the modem; the mode taking effect on
// validation only, the prefix, and the Windows fax service shown disabled.

#include "company/poste.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "fax/envoi.h"
#include "fax/fax.h"
#include "fax/fenetres/frmchoixfax.h"
#include "fax/fenetres/frmfax.h"
#include "fax/fenetres/frmrechnumfax.h"
#include "fax/gestionnaire.h"
#include "fax/pilote.h"
#include "platform/forms/clavier.h"
#include "platform/forms/controle.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "print/fax.h"
#include "session/commandes.h"
#include "session/sortieedition.h"
#include "tests/core/fenetres/place.h"
#include "tests/fax/fenetres/support_fenetres.h"
#include "tests/fax/support_fax.h"
#include "tests/print/impression_support.h"
#include "tests/support/horloge.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace fax::test {
namespace {

// Tests the fax manager, and through the derived fixture the fax mode window, against a scripted
// modem and a clock run by the tests. Faxes are queued and settings written first, because the
// windows read them when they open; a test that changes a setting therefore opens the window
// again. A send moves a fax from the waiting list to the errors or to the journal, and the tests
// follow it through the lists, the detail labels and the tables behind them. Buttons are either
// clicked through the pilot or called directly when only their handler matters.
class Gestionnaire : public FenetresFax
{
protected:
    frmFax& ouvre() { return gestionnaire(); }
    // Copies the rows out so that one comparison checks their number, text and order.
    QStringList lignesDe(const forms::ListBox& l)
    {
        QStringList t;
        for (int i = 0; i < l.ListCount(); ++i) t << l.List(i);
        return t;
    }
};

// ---------------------------------------------------------------- the manager

TEST_F(Gestionnaire, SansPortLePosteNeVoitQueSesTelecopies)
{
    attente({ .titre = QStringLiteral("Relevé de mars") });
    // Another workstation's fax: without a port it must not appear here.
    attente({ .titre = QStringLiteral("Facture"), .concepteur = QStringLiteral("POSTE-B") });
    frmFax& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Gestionnaire de Télécopie"));
    // The title is cut to its first 12 characters: Relevé de mars becomes Relevé de ma.
    EXPECT_EQ(lignesDe(f.ListFaxAtt), QStringList { QStringLiteral("Relevé de ma\tDupont SA") });
    // Nothing is chosen in the waiting list after its filling.
    EXPECT_EQ(f.ListFaxAtt.ListIndex(), -1);
    EXPECT_FALSE(f.FaxAttente(0).Enabled());
}

TEST_F(Gestionnaire, AvecUnPortEtUtilVideLaFileEstVideMemePourCePoste)
{
    regle("PORT", "1");
    attente();
    // UTIL holds the allowed computers, each name between its own slashes. The waiting fax shows
    // only once POSTE-A is among them; having a port is not enough.
    const struct
    {
        const char* util;
        int lignes;
    } cas[] = { { "", 0 }, { "/POSTE-B/", 0 }, { "/POSTE-B//POSTE-A/", 1 } };
    for (const auto& c : cas) {
        regle("UTIL", c.util);
        frmFax& f = ouvre();
        EXPECT_EQ(f.ListFaxAtt.ListCount(), c.lignes) << c.util;
        // The window must go before the next turn, which expects UTIL to be read afresh.
        forms::Unload(f);
    }
}

TEST_F(Gestionnaire, LesOrdinateursSontCeuxDuReseauEtUtilSuitLaSelection)
{
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("00"), vb::Variant(QStringLiteral("POSTE-A")));
    // The entry numbers jump from 00 to 03: a gap does not end the reading of the computers.
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("03"), vb::Variant(QStringLiteral("POSTE-C")));
    regle("UTIL", "/POSTE-C//POSTE-X/");
    frmFax& f = ouvre();
    // POSTE-X, listed nowhere, cannot be chosen.
    EXPECT_EQ(lignesDe(f.ListUt), (QStringList { QStringLiteral("POSTE-A"), QStringLiteral("POSTE-C") }));
    EXPECT_FALSE(f.ListUt.Selected(0));
    EXPECT_TRUE(f.ListUt.Selected(1));
    // Both rows are now selected. Validation rebuilds UTIL from the selection in list order, so
    // POSTE-A comes first and POSTE-X, which has no row, drops out.
    f.ListUt.Selected(0, true);
    f.Saisie(0).Text(QStringLiteral("2"));
    f.Bouton_Click(1);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(LitParamFax(SectionFax, QStringLiteral("UTIL")), QStringLiteral("/POSTE-A//POSTE-C/"));
    EXPECT_EQ(etatFax().PortFax, QStringLiteral("2"));

    frmFax& g = ouvre();
    g.ListUt.Selected(0, false);
    g.ListUt.Selected(1, false);
    g.Bouton_Click(1);
    // The default value absent tells a UTIL written as empty from one that is not there at all.
    EXPECT_EQ(LitParamFax(SectionFax, QStringLiteral("UTIL"), QStringLiteral("absent")), QString());
}

TEST_F(Gestionnaire, EnvoyerSansSelectionLeDit)
{
    attente();
    frmFax& f = ouvre();
    f.Onglet.Tab(frmFax::OngletAttente);
    // The waiting list starts with nothing chosen, so this click has no fax to send.
    f.FaxAttente(0).Click();
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Vous devez sélectionner un enregistrement\navant de l'envoyer !"));
    // The refusal comes before any exchange with the modem.
    EXPECT_TRUE(modem->commandes.isEmpty());
}

TEST_F(Gestionnaire, UnEnvoiEchoueVaAuxErreursPuisLeRenvoiReussitVersLeJournal)
{
    // Three failures are scripted, matching the 3 tries shown in the details below. Nothing is
    // scripted for the resend, which succeeds.
    modem->codes[ActionEmet] = { 32009, 32009, 32009 };
    attente();
    frmFax& f = ouvre();
    f.Onglet.Tab(frmFax::OngletAttente);
    f.ListFaxAtt.ListIndex(0);
    EXPECT_EQ(f.Detail(frmFax::DetailAttente).Caption(), QStringLiteral("0102030405"));
    image(f, QStringLiteral("gestionnaire-attente.png"));
    pilote->clique(f.FaxAttente(0));
    EXPECT_EQ(f.ListFaxAtt.ListCount(), 0);
    ASSERT_EQ(f.ListErreur.ListCount(), 1);
    // The failed fax is chosen as soon as it arrives, which fills the details and lets the resend
    // button work without a further selection.
    EXPECT_EQ(f.ListErreur.ListIndex(), 0);
    // The detail labels form one array in which each tab has its own starting index; here +5 is
    // the number of tries and +6 the result.
    EXPECT_EQ(f.Detail(frmFax::DetailErreur + 5).Caption(), QStringLiteral("3"));
    EXPECT_EQ(f.Detail(frmFax::DetailErreur + 6).Caption(), QStringLiteral("Le numéro de fax est occupé"));
    f.Onglet.Tab(frmFax::OngletErreurs);
    image(f, QStringLiteral("gestionnaire-erreurs.png"));

    pilote->clique(f.BtErreur(0));
    EXPECT_EQ(f.ListErreur.ListCount(), 0);
    // A successful resend takes the fax out of the errors and adds it to the journal.
    ASSERT_EQ(f.ListEnvoi.ListCount(), 1);
    EXPECT_EQ(f.ListEnvoi.List(0), QStringLiteral("Relevé\tDupont SA"));
    EXPECT_EQ(f.Detail(frmFax::DetailEnvoi + 3).Caption(), QStringLiteral("14400"));
    EXPECT_EQ(f.Detail(frmFax::DetailEnvoi + 7).Caption(), QStringLiteral("Emission du document réalisée"));
    f.Onglet.Tab(frmFax::OngletEnvois);
    image(f, QStringLiteral("gestionnaire-journal.png"));
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(Gestionnaire, QuitterPendantUnEnvoiProposeLAnnulationEtLaFenetreResteJusquALaFin)
{
    // Gives the modem's actions a duration on the test clock, so that something can happen while
    // the send is running.
    modem->delai = 1;
    // Oui cancels the send: the fax goes to the errors and the window stays. Non lets it finish:
    // the fax goes to the journal and the window then closes, since leaving had been asked for.
    const struct
    {
        const char* reponse;
        bool ouverteApres; // "Non": the window goes once the send has ended
        const char* table;
    } cas[] = { { "Oui", true, "Erreur" }, { "Non", false, "Journal" } };
    for (const auto& c : cas) {
        ecran.vide();
        attente();
        frmFax& f = ouvre();
        f.ListFaxAtt.ListIndex(0);
        // Both start at the value that would fail, so the test cannot pass if the scheduled code
        // never runs.
        bool envoiPossiblePendant = true;
        bool ouvertePendant = false;
        // Scheduled before the click, because the click returns only when the send is over. At 2.5
        // seconds the code runs inside that call, while the variables it captures by reference
        // still exist.
        vztest::horloge().apres(2.5, [&] {
            envoiPossiblePendant = f.FaxAttente(0).Enabled() || f.BtErreur(0).Enabled();
            // Leaving asks for confirmation at once, so the answer has to be there before the
            // button's handler is called.
            ecran.reponds(QString::fromLatin1(c.reponse));
            f.Bouton_Click(0);
            ouvertePendant = f.Loaded();
        });
        f.FaxAttente(0).Click();
        EXPECT_FALSE(envoiPossiblePendant);
        // Whatever the answer, the window is still there while the send is under way.
        EXPECT_TRUE(ouvertePendant);
        EXPECT_EQ(f.Loaded(), c.ouverteApres);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Confirmation"));
        EXPECT_EQ(ecran.boites().at(0).texte,
            QStringLiteral("Vous avez demandé l'annulation de l'émission du fax.\nConfirmez-vous cette action ?"));
        // The two cases look at different tables, so the row left by the first does not disturb
        // the count of the second.
        EXPECT_EQ(lignes(QString::fromLatin1(c.table)), 1);
        // The port is released after a cancelled send as after a complete one.
        EXPECT_FALSE(modem->PortOpen());
        if (c.ouverteApres) {
            EXPECT_EQ(f.Detail(frmFax::DetailErreur + 6).Caption(), QStringLiteral("Emission annulée"));
            // Needed only here: after Non the window has already closed.
            forms::Unload(f);
        }
    }
}

TEST_F(Gestionnaire, SupprimerUnFaxEnAttenteDemandeConfirmationEtRetireSonImage)
{
    attente({ .numero = QStringLiteral("0499") });
    frmFax& f = ouvre();
    f.ListFaxAtt.ListIndex(0);
    // Refused first: the row must survive, which also leaves it in place for the second request.
    ecran.reponds(QStringLiteral("Non"));
    f.FaxAttente(2).Click();
    EXPECT_EQ(f.ListFaxAtt.ListCount(), 1);
    ecran.reponds(QStringLiteral("Oui"));
    f.FaxAttente(2).Click();
    // The boxes were not emptied between the two requests, so the second question is at index 1.
    ASSERT_EQ(ecran.boites().size(), 2);
    EXPECT_EQ(ecran.boites().at(1).texte, QStringLiteral("Etes-vous sûr de vouloir supprimer l'enregistrement 0499"));
    EXPECT_EQ(f.ListFaxAtt.ListCount(), 0);
    EXPECT_EQ(lignes(QStringLiteral("ListeFax")), 0);
    // The image file goes with the row; otherwise it would stay in FIC with no fax to claim it.
    EXPECT_TRUE(QDir(donnees(QStringLiteral("FIC"))).entryList(QDir::Files).isEmpty());
    // With no row left, the detail labels are blank again.
    EXPECT_TRUE(f.Detail(frmFax::DetailAttente).Caption().isEmpty());
}

// Activated again, the window gives the focus back to the list last clicked.
TEST_F(Gestionnaire, LActivationRendLeFocusALaDerniereListeCliquee)
{
    attente({ .numero = QStringLiteral("0499") });
    frmFax& f = ouvre();
    // Setting the index in code counts as a click on the list.
    f.ListFaxAtt.ListIndex(0);
    // Moves the focus away and lets the pending events run. If the list still had the focus, the
    // last check would prove nothing.
    pilote->focus(f.Bouton(0));
    forms::DoEvents();
    ASSERT_NE(f.ActiveControl(), &f.ListFaxAtt);
    // Called directly, since nothing in the test makes the window lose and regain activation.
    f.Form_Activate();
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.ListFaxAtt);
}

TEST_F(Gestionnaire, LesBoutonsDuJournalEnModeArchiveRamenentAuJournal)
{
    frmFax& f = ouvre();
    f.SetModeArchive();
    EXPECT_TRUE(f.modeArchive());
    // In archive mode this button goes back to the journal; in the ordinary mode the same button
    // opens the archive window.
    f.BtEnvoi(0).Click();
    EXPECT_FALSE(f.modeArchive());
    EXPECT_TRUE(ecran.boites().isEmpty());
}

TEST_F(Gestionnaire, PageSuivanteEtPrecedenteFontLeTourDesOnglets)
{
    // The computers and the directory entry are there before opening, so the lists in the pictures
    // are not empty.
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("00"), vb::Variant(QStringLiteral("POSTE-A")));
    core::EcritIni(QStringLiteral("Réseau"), QStringLiteral("01"), vb::Variant(QStringLiteral("POSTE-B")));
    etatFax().BaseFax.Execute(QStringLiteral("Insert into Annuaire (Code, Nom, NumFax) values ('001', 'Cabinet Leroy', '0147200000')"));
    frmFax& f = ouvre();
    EXPECT_EQ(lignesDe(f.ListAnnu), QStringList { QStringLiteral("Cabinet Leroy\t0147200000") });
    image(f, QStringLiteral("gestionnaire-initialisation.png"));
    f.Onglet.Tab(frmFax::OngletAnnuaire);
    image(f, QStringLiteral("gestionnaire-annuaire.png"));
    // Tab 4 is the last: Page Down goes from 4 round to 0, and Page Up from 0 back to 4.
    f.Onglet.Tab(4);
    pilote->touche(forms::vbKeyPageDown);
    EXPECT_EQ(f.Onglet.Tab(), 0);
    pilote->touche(forms::vbKeyPageUp);
    EXPECT_EQ(f.Onglet.Tab(), 4);
}

TEST_F(Gestionnaire, LesFenetresDuGestionnaireSontToutesConstruites)
{
    for (const char* nom : { "frmChoixFax", "frmAnnuaire", "frmArchFax", "frmPurgeFax", "frmModifFax", "frmPic" })
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QString::fromLatin1(nom), Qt::CaseInsensitive)) << nom;
}

TEST_F(Gestionnaire, LePurgeAnnulRetireLesSeulsEnvoisAnnules)
{
    // Only the first of these results is a cancelled send. The busy number is also a failure, yet
    // it stays, which leaves 2 rows.
    for (const char* resultat : { "Emission annulée", "Le numéro de fax est occupé", "Emission du document réalisée" })
        etatFax().BaseFax.Execute(QStringLiteral("Insert into Journal (NumFax, Resultat) values ('01', '%1')")
                .arg(QString::fromUtf8(resultat)));
    EXPECT_TRUE(PurgeJournalFax(QStringLiteral("ANNUL")));
    EXPECT_EQ(lignes(QStringLiteral("Journal")), 2);
    // A keyword that is not known is reported as a failure.
    EXPECT_FALSE(PurgeJournalFax(QStringLiteral("X")));
}

// ---------------------------------------------------------------- the mode window

class ModeTelecopie : public Gestionnaire
{
protected:
    // Opens the window by name, as the session does, then looks it up among the open ones. The
    // cast relies on that name belonging to frmChoixFax. EXPECT is used because gtest's ASSERT
    // returns without a value, which a function returning a reference cannot do.
    frmChoixFax& ouvreMode()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmChoixFax")));
        forms::Form* f = forms::Pilote::fenetre(QStringLiteral("frmChoixFax"));
        EXPECT_NE(f, nullptr);
        return static_cast<frmChoixFax&>(*f);
    }
};

TEST_F(ModeTelecopie, LeServiceWindowsEstGriseEtLeGestionnaireSuitLeMode)
{
    // The options are numbered the other way round from the stored mode: mode 2 is option 0, mode
    // 1 is option 1 and mode 0 is option 2.
    regle("FAXMODE", "2");
    frmChoixFax& f = ouvreMode();
    EXPECT_EQ(f.Caption(), QStringLiteral("Configuration Télécopie"));
    // The saved mode stays ticked although its option can no longer be chosen.
    EXPECT_TRUE(f.optFax(0).Value());
    EXPECT_FALSE(f.optFax(0).Enabled());
    EXPECT_EQ(f.lblFax(0).ForeColor(), forms::couleurs::vbButtonShadow);
    EXPECT_FALSE(f.Bouton(2).Enabled());
    // Calls the handler directly, because the button is disabled: the handler must refuse by
    // itself and say why.
    f.Bouton_Click(2);
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Pas de gestionnaire de télécopie présent sur cette machine."));
    // The manager's button follows the option at once, enabled for option 1 and disabled for
    // option 2.
    f.optFax(1).Value(true);
    EXPECT_TRUE(f.Bouton(2).Enabled());
    f.optFax(2).Value(true);
    EXPECT_FALSE(f.Bouton(2).Enabled());
    f.optFax(1).Value(true);
    f.Bouton_Click(2);
    EXPECT_NE(forms::Pilote::fenetre(QStringLiteral("frmFax")), nullptr);
}

// A click on an option sets the mode at once; it is written only on validation, and closing
// without it puts the mode found back.
TEST_F(ModeTelecopie, LeModeChangeAuClicEtNeSEcritQuALaValidation)
{
    regle("FAXMODE", "0");
    // Brings the mode just written into the shared state; without it the checks would start from
    // an earlier mode.
    InitFax();
    EXPECT_FALSE(session::etatSortiesEdition().FaxActif);
    frmChoixFax& f = ouvreMode();
    EXPECT_TRUE(f.optFax(2).Value());
    f.optFax(1).Value(true);
    // The shared state changes before anything is written to the settings.
    EXPECT_EQ(etatFax().ModeFax, print::FaxImages);
    // Closes without validating: the stored mode is still 0 and the shared state returns to it.
    pilote->clique(f.Bouton(0));
    EXPECT_EQ(LitParamFax(SectionFax, QStringLiteral("FAXMODE")), QStringLiteral("0"));
    EXPECT_EQ(etatFax().ModeFax, print::FaxAucun);

    frmChoixFax& g = ouvreMode();
    g.optFax(1).Value(true);
    image(g, QStringLiteral("configuration-telecopie.png"));
    pilote->clique(g.Bouton(1));
    EXPECT_EQ(LitParamFax(SectionFax, QStringLiteral("FAXMODE")), QStringLiteral("1"));
    EXPECT_EQ(etatFax().ModeFax, print::FaxImages);
    // Validation also makes fax available to the rest of the program, not only to this window.
    EXPECT_TRUE(etatFax().FaxDisponible);
    EXPECT_TRUE(session::etatSortiesEdition().FaxActif);
}

TEST_F(ModeTelecopie, UnPrefixeCocheMaisVideSEcritVideEtLaCaseSeDecoche)
{
    // A ticked box with no text stores an empty prefix, a text without the tick is not kept, and
    // the spaces around a prefix are removed, so that " 0 " is stored as 0.
    const struct
    {
        int coche;
        const char* texte;
        const char* prefixe;
    } cas[] = { { 1, "", "" }, { 0, "9", "" }, { 1, " 0 ", "0" } };
    for (const auto& c : cas) {
        frmChoixFax& f = ouvreMode();
        f.chkPrefix.Value(c.coche);
        EXPECT_EQ(f.editPrefix.Enabled(), c.coche == 1);
        // Set as a property, which works even in the second case, where the zone is disabled.
        f.editPrefix.Text(QString::fromLatin1(c.texte));
        f.Bouton_Click(1);
        EXPECT_EQ(LitParamFax(SectionFax, QStringLiteral("PREFIXE")), QString::fromLatin1(c.prefixe));
        // Opened again to see the box as the stored prefix sets it: ticked only when there is one.
        frmChoixFax& g = ouvreMode();
        EXPECT_EQ(g.chkPrefix.Value(), qstrlen(c.prefixe) ? 1 : 0);
        // Closes without validating, so the next case starts from what was just stored.
        g.Bouton_Click(0);
    }
}

TEST_F(Gestionnaire, LaFenetreReprendSaPlace)
{
    // The database of window places must be open before the first window is shown.
    vztest::ouvreBaseDesPlaces(donnees(QStringLiteral("Places.mdb")));
    // The helper is given one whole life of the window, from opening to unloading, and looks at it
    // in between through regard. The events are run after the opening and after the unloading, so
    // nothing is left pending when regard is called or the cycle ends.
    vztest::verifieQueLaFenetreReprendSaPlace([&](const std::function<void(forms::Form&)>& regard) {
        frmFax& f = ouvre();
        forms::DoEvents();
        regard(f);
        forms::Unload(f);
        forms::DoEvents();
    });
}

} // namespace
} // namespace fax::test
