// The journal card "Journal" opened by the journals' controller and driven through the forms
// test driver: a treasury journal refused without its treasury account then written, the cash
// journal's rule on the treasury account and its search, F11 on the code.

#include "accounts/affichage.h"
#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/frmjournal.h"
#include "accounts/proprietaires.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/modbase.h"
#include "dialogs/fenetres/frmmemo.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/proprietaires.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "server/clsjournal.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/miseajour.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/accounts/societe_comptes.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Drives the journal card through its controller. Affiche does not return until the card is left,
// so a test cannot act after calling it: its actions are queued beforehand and played during the
// wait, which is what carte arranges.
class CarteJournalFenetre : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        // This preference is the treasury account the card proposes for a treasury journal;
        // several tests start from 512000 in field 38.
        company::PutPref(QStringLiteral("J11"), QStringLiteral("512000"));
        accounts::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
        // A test that forgot its card leaves it.
        ecranFiches->secours = [this] { controleur.indexBouton(BoutonQuitte); };
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        session::RetireOuvreur(QStringLiteral("frmjournal"));
        // Puts back the threshold and the list services that some tests change, so that the next
        // one starts from the usual state.
        session::etatChargement().CbSeuil = 20;
        session::installeServicesListes(nullptr);
        SocieteComptes::TearDown();
    }
    // Runs `etapes` on the card, one at each pass of the controller's wait, then leaves it.
    void carte(int mode, std::initializer_list<std::function<void(frmjournal&)>> etapes)
    {
        ASSERT_TRUE(controleur.InitAff(QString(), mode));
        // Each step is copied into its queued lambda, because e is only a reference into the list.
        // Events are run before the step, so that it sees a settled card, and after it, so that
        // the next one finds its effects.
        for (const auto& e : etapes)
            ecranFiches->etapes.push_back([this, e] {
                forms::DoEvents();
                auto* f = dynamic_cast<frmjournal*>(controleur.GetFeuille());
                ASSERT_NE(f, nullptr);
                e(*f);
                forms::DoEvents();
            });
        ecranFiches->etapes.push_back([this] {
            // The cast gives null when the card is already gone, and then nothing is clicked.
            if (auto* f = dynamic_cast<frmjournal*>(controleur.GetFeuille())) pilote->clique(f->Bouton(0));
        });
        controleur.Affiche();
    }
    // Gives the texts in the order shown, so comparing the whole list also checks that no other
    // box appeared.
    QStringList textesBoites() const
    {
        QStringList t;
        for (const auto& b : ecran->boites())
            t << b.texte;
        return t;
    }

    ClsAffJournal controleur;
    std::unique_ptr<forms::Pilote> pilote;
};

// Three passes over one card: the save without a treasury account is refused and writes nothing,
// the second with 514000 goes through, and the third finds the code field empty, ready for another
// journal.
TEST_F(CarteJournalFenetre, UnJournalDeTresorerieSansCompteEstRefusePuisEcritAvecLui)
{
    bool tresorerieVisible = false;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                EXPECT_EQ(f.Caption(), QStringLiteral("Journal [Créer]"));
                pilote->saisit(f.Saisie(0), QStringLiteral("BQ"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Banque"));
                // Type T brings up tab 1 and the proposed account. The tab's state is kept in a
                // local variable and checked once the card has closed.
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("T")));
                tresorerieVisible = f.Onglet.TabVisible(1);
                EXPECT_EQ(f.Saisie(38).Text(), QStringLiteral("512000")) << "the preference J11";
                // The proposed account has to be erased, otherwise the card would be complete and
                // the refusal would not occur.
                f.Saisie(38).Text(QString());
                pilote->clique(f.Bouton(1));
            },
            [&](frmjournal& f) {
                EXPECT_EQ(textesBoites(), QStringList({ "Vous devez renseigner le compte trésorerie" }));
                EXPECT_EQ(nombre(QStringLiteral("Journaux")), 0);
                f.Saisie(38).Text(QStringLiteral("514000"));
                pilote->clique(f.Bouton(1));
            },
            [&](frmjournal& f) {
                EXPECT_EQ(f.Saisie(0).Text(), QString()) << "the card goes on with a new journal";
            },
        });
    EXPECT_TRUE(tresorerieVisible);
    // The row must hold the account typed in the second pass, 514000, and not the preference's
    // 512000.
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Nom & '|' & Type & '|' & CmptSold FROM Journaux")),
        QStringList({ "BQ|Banque|T|514000" }));
    // Once left, the card is no longer held by the controller.
    EXPECT_EQ(controleur.GetFeuille(), nullptr);
}

// Ticking box 30 makes the treasury journal a cash journal. The proposed 512000 does not begin
// with 53, so it is cleared, and the F4 search is limited to the same root: an account such as
// 530000 would match the filter, 512000 would not.
TEST_F(CarteJournalFenetre, LeJournalDeCaisseVideUnCompteDeBanqueEtNeChercheQueLesComptesDeCaisse)
{
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("CA"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Caisse"));
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("T")));
                ASSERT_EQ(f.Saisie(38).Text(), QStringLiteral("512000"));
                // Box 30 is on this tab, which is brought to the front before the click.
                f.Onglet.Tab(1);
                pilote->clique(f.Coche(30));
                EXPECT_EQ(f.Saisie(38).Text(), QString());
                EXPECT_EQ(f.racinesCompteTresorerie(), QStringLiteral("53;R;F"));
                EXPECT_FALSE(f.Saisie(32).Enabled()) << "no bank details for a cash journal";
                pilote->focus(f.Saisie(38));
                pilote->touche(forms::vbKeyF4);
                EXPECT_EQ(f.dernierFiltreRecherche(), QStringLiteral("Plancp.Compte like '53*'"));
            },
        });
}

TEST_F(CarteJournalFenetre, UnOngletCliqueDonneLeFocusASonPremierChampEtSonAide)
{
    // The extra field gives the card a supplement page, without which the second tab click would
    // have nothing to show. It is added before the card opens.
    SocieteComptes::supplement(QStringLiteral("Journaux"), QStringLiteral("Service"),
        QStringLiteral("TEXT(20)"), QStringLiteral("Service"), QStringLiteral("20"));
    QStringList vus;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("BQ"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Banque"));
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("T")));
                // The complement page comes last, after the two others, so that its click really
                // changes the page and moves the focus.
                for (int onglet : { int(CarteJournal::PageTresorerie), int(CarteJournal::PageSupplement),
                         int(CarteJournal::PageComplement) }) {
                    EXPECT_TRUE(pilote->cliqueOnglet(f.Onglet, onglet));
                    forms::Control* actif = f.ActiveControl();
                    // Each visit is noted as tab, control with its index, then help number: 1
                    // Coche(30) 183 means tab 1, focus in box 30, help 183. Without an active
                    // control the name is empty and the index -1, so the comparison fails without
                    // a null pointer being used.
                    vus << QStringLiteral("%1 %2(%3) %4")
                               .arg(f.Onglet.Tab())
                               .arg(actif ? actif->Name() : QString())
                               .arg(actif ? actif->Index() : -1)
                               .arg(f.HelpContextID());
                }
            },
        });
    EXPECT_EQ(vus, QStringList({ "1 Coche(30) 183", "2 RubSup(0) 184", "0 Saisie(10) 181" }));
}

// J01 is already taken when F11 is pressed in an empty code field. The test fixes no particular
// code: the one proposed has only to be non-empty and different from J01.
TEST_F(CarteJournalFenetre, F11DansLeCodeDonneLePremierCodeLibreEtAilleursBipe)
{
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('J01', 'Achats', 'A')"));
    QString propose;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->focus(f.Saisie(0));
                pilote->touche(forms::vbKeyF11);
                propose = f.Saisie(0).Text();
                // The beeps are counted just before the second F11, so that earlier ones do not
                // matter and exactly one more is required.
                const int bips = ecran->bips();
                pilote->focus(f.Saisie(1));
                pilote->touche(forms::vbKeyF11);
                EXPECT_EQ(ecran->bips(), bips + 1);
            },
        });
    EXPECT_FALSE(propose.isEmpty());
    EXPECT_NE(propose, QStringLiteral("J01"));
}

// A field's status text goes when the card loses the activation.
TEST_F(CarteJournalFenetre, LaDesactivationEffaceLeTexteDeStatut)
{
    PanneauStatutScript statut;
    core::installePanneauStatut(&statut);
    // The question mark is a marker: if the step did not run, the final comparison with an empty
    // text would fail instead of passing by accident.
    QString dansLeChamp, apres = QStringLiteral("?");
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                // While the code is empty the other fields are disabled: the focus comes back from a button.
                pilote->focus(f.Bouton(1));
                pilote->focus(f.Saisie(0));
                dansLeChamp = core::TexteStatut();
                // The event is called directly, so the test depends on no other window taking the
                // activation.
                f.evtDeactivate();
                apres = core::TexteStatut();
            },
        });
    // The panel is local to this test and the fixture's tear-down does not remove it, so it has to
    // be withdrawn here, before it is destroyed.
    core::installePanneauStatut(nullptr);
    EXPECT_FALSE(dansLeChamp.isEmpty());
    EXPECT_EQ(apres, QString());
}

// Two fields are added to the journals table, and the card must give each a caption and an entry
// field, in the order they were added. Service is left empty for the first save, which is refused
// with the field's own caption in the message; once filled, the journal is written.
TEST_F(CarteJournalFenetre, LesChampsSupplementairesPrennentLeurLibelleEtLeurFormatEtSontEcrits)
{
    auto supplement = [&](const QString& champ, const QString& type, const QString& libelle, const QString& format) {
        return SocieteComptes::supplement(QStringLiteral("Journaux"), champ, type, libelle, format);
    };
    supplement(QStringLiteral("Service"), QStringLiteral("TEXT(20)"), QStringLiteral("Service"), QStringLiteral("O;20"));
    const dao::Field plafond
        = supplement(QStringLiteral("Plafond"), QStringLiteral("DOUBLE"), QStringLiteral("Plafond"), QStringLiteral("12.2"));
    // Marks the field as an amount before the card is opened. The card then gives RubSup(1) type 1
    // and enables the converter button.
    core::EcritProprieteChamp(plafond, QStringLiteral("Monetaire"), dao::dbBoolean, true);
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                EXPECT_TRUE(f.Onglet.TabVisible(CarteJournal::PageSupplement));
                EXPECT_EQ(f.TxtSup(0).Caption(), QStringLiteral("Service:"));
                EXPECT_EQ(f.TxtSup(1).Caption(), QStringLiteral("Plafond:"));
                EXPECT_EQ(f.RubSup(1).TypeChamp(), 1);
                // There are two extra fields, so the third entry field stays hidden.
                EXPECT_FALSE(f.RubSup(2).Visible());
                EXPECT_TRUE(f.Bouton(13).Enabled()) << "an amount field enables the converter";
                pilote->saisit(f.Saisie(0), QStringLiteral("OD"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Divers"));
                f.RubSup(1).ValeurNum(1500);
                // Takes a picture only when VZ_IMAGES names a folder, and brings the supplement
                // page to the front first so that the picture shows it.
                if (const QByteArray dossier = qgetenv("VZ_IMAGES"); !dossier.isEmpty()) {
                    f.Onglet.Tab(CarteJournal::PageSupplement);
                    EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("journal-supplements.png"))));
                }
                pilote->clique(f.Bouton(1));
            },
            [&](frmjournal& f) {
                EXPECT_EQ(textesBoites(), QStringList({ "Veuillez renseigner le champ Service." }));
                f.RubSup(0).Text(QStringLiteral("Compta"));
                pilote->clique(f.Bouton(1));
            },
        });
    // The 1500 was entered before the refused save and not typed again, so this also shows that a
    // refusal keeps what the card holds.
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Service & '|' & Plafond FROM Journaux")),
        QStringList({ "OD|Compta|1500" }));
}

// The card is moved and left, then opened a second time to read its position.
TEST_F(CarteJournalFenetre, LaCarteReprendLaPlaceOuElleAEteFermeeSurCePoste)
{
    carte(ModeCreation, { [&](frmjournal& f) { f.Move(150, 210); } });
    // Starting from -1, far outside the tolerance of 30, the checks fail if the second card's step
    // never runs.
    double gauche = -1;
    double haut = -1;
    carte(ModeCreation, {
                            [&](frmjournal& f) {
                                gauche = f.Left();
                                haut = f.Top();
                            },
                        });
    // Within the frame the window system adds (two pixels).
    EXPECT_NEAR(gauche, 150, 30);
    EXPECT_NEAR(haut, 210, 30);
    // The card has been closed twice, yet one row is expected: the second closing must replace the
    // saved position, not add another.
    EXPECT_EQ(nombre(QStringLiteral("SysPositFiches WHERE Fiche = 'frmjournal'")), 1);
}

// Opens the card by the path used when an unknown code is typed in another window, with XX already
// in the code field. The call must return that code once the journal has been written.
TEST_F(CarteJournalFenetre, UnCodeTapeAilleursOuvreLaCarteDUnNouveauJournalQuiLEcritSousCeCode)
{
    // The owners of the cards and the list services are both put in place before the call, which
    // is given only the list code LJOURN and the typed code.
    accounts::enregistreProprietairesFiches();
    lists::ServicesFiches services;
    session::installeServicesListes(&services);
    // carte cannot be used here, because the card is not opened by the fixture's controller. The
    // steps reach it through forms::Instance instead, and each is copied into the queue.
    auto etape = [this](std::function<void(frmjournal&)> e) {
        ecranFiches->etapes.push_back([e] {
            forms::DoEvents();
            e(forms::Instance<frmjournal>());
            forms::DoEvents();
        });
    };
    etape([&](frmjournal& f) {
        EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("XX"));
        // The focus enters the code and then leaves it for the name, giving the card the occasion
        // to check XX. The next step makes sure that it raised no message.
        pilote->focus(f.Saisie(0));
        pilote->saisit(f.Saisie(1), QStringLiteral("Extournes"));
    });
    etape([&](frmjournal& f) {
        EXPECT_TRUE(textesBoites().isEmpty()) << "the code it was opened on is not refused as held";
        pilote->clique(f.Bouton(1));
    });
    const QString montre = session::OuvreFicheListe(QStringLiteral("LJOURN"), QStringLiteral("XX"));
    // The services object is local to the test, so the session must let go of it before the test
    // ends.
    session::installeServicesListes(nullptr);
    EXPECT_EQ(montre, QStringLiteral("XX"));
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Nom FROM Journaux")), QStringList({ "XX|Extournes" }));
    EXPECT_EQ(CompanyBase::nombre(QStringLiteral("18=XX")), 0) << "nothing held once the card has closed";
}

TEST_F(CarteJournalFenetre, LaNoteSeSaisitDansLeMemoEtSEcritAvecLeJournal)
{
    int imageAvant = -1, imageApres = -1;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("AC"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Achats"));
                imageAvant = f.Bouton(9).Image();
                // The memo's handler comes before F12, since the memo is modal and the key press
                // does not return until it is closed.
                pilote->pendantModal([&](forms::Form& m) {
                    auto& memo = static_cast<dialogs::frmMemo&>(m);
                    pilote->saisit(memo.txtMemo, QStringLiteral("Fournisseurs étrangers"));
                    pilote->clique(memo.Bouton(1));
                });
                pilote->touche(forms::vbKeyF12);
                imageApres = f.Bouton(9).Image();
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("A")));
                pilote->clique(f.Bouton(1));
            },
        });
    // The picture changes from 9 to 10 as soon as the memo is accepted, before the journal is
    // saved.
    EXPECT_EQ(imageAvant, 9);
    EXPECT_EQ(imageApres, 10) << "the picture of a card with a note";
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Note FROM Journaux")), QStringList({ "AC|Fournisseurs étrangers" }));
}

// The card offers neither the bank-communication parameters nor the monthly view (the journal
// list opens it), whatever the journal's type.
TEST_F(CarteJournalFenetre, LesBoutonsEtebacEtMoisNeSontJamaisVisibles)
{
    // Collects the type and caption of each button found visible, so that a failure names them;
    // the test passes when the list stays empty.
    QStringList visibles;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("BQ"));
                // A sales type and a treasury type are tried in turn on the same card, as the
                // treasury type is the one that brings up more of it.
                for (const char* type : { "V", "T" }) {
                    f.Saisie(10).Valeur(vb::Variant(QString::fromLatin1(type)));
                    forms::DoEvents();
                    for (int i : { 2, 10 })
                        if (f.Bouton(i).Visible())
                            visibles << QString::fromLatin1(type) + u':' + f.Bouton(i).Caption();
                }
            },
        });
    EXPECT_EQ(visibles, QStringList());
}

TEST_F(CarteJournalFenetre, LesPreferencesSOuvrentSurLeGroupeDesJournaux)
{
    QString section;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("AC"));
                pilote->clique(f.Bouton(8));
                auto* p = dynamic_cast<company::FrmPreference*>(pilote->fenetre(QStringLiteral("FrmPreference")));
                ASSERT_NE(p, nullptr);
                // The section is copied while the preferences window still exists; it is unloaded
                // at the end of the step and p must not be used after that.
                section = p->editeur().Section;
                EXPECT_EQ(f.HelpContextID(), 9);
                forms::Unload(*p);
            },
        });
    EXPECT_EQ(section, QStringLiteral("JOURNAUX"));
}

// Works from a company kept in euro: 1000 at 6.55957 francs to the euro shows as 6559,57, and a
// second click must bring back 1000,00 without a rounding difference.
TEST_F(CarteJournalFenetre, LeConvertisseurMontreLeDecouvertDansLAutreMonnaieEtGardeLeMontant)
{
    QString enFrancs, enEuros;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("BQ"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Banque"));
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("T")));
                f.Onglet.Tab(1);
                pilote->saisit(f.Saisie(39), QStringLiteral("1000"));
                // Tab leaves the field so that the typed amount is taken in before the converter
                // is used.
                pilote->touche(forms::vbKeyTab);
                // The button's tag names the currency the next click leads to, which shows that
                // the field is in euro at this point.
                EXPECT_EQ(f.Bouton(13).Tag(), QStringLiteral("Convertir en Franc"));
                pilote->clique(f.Bouton(13));
                enFrancs = f.Saisie(39).Text();
                pilote->clique(f.Bouton(13));
                enEuros = f.Saisie(39).Text();
                // The third click puts the field back in francs, so that the save takes place
                // while 6559,57 is displayed. The row must nevertheless hold 1000.
                pilote->clique(f.Bouton(13));
                pilote->clique(f.Bouton(1));
            },
        });
    // Plain and no-break spaces are removed, so the thousands separator in use does not affect the
    // comparison.
    EXPECT_EQ(enFrancs.remove(u' ').remove(QChar(0xA0)), QStringLiteral("6559,57"));
    EXPECT_EQ(enEuros.remove(u' ').remove(QChar(0xA0)), QStringLiteral("1000,00"));
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & MtDecouvert FROM Journaux")), QStringList({ "BQ|1000" }))
        << "the amount stays in the company's currency while the converter shows francs";
}

TEST_F(CarteJournalFenetre, UnCompteChoisiDansLaListeOuCreeDepuisElleRevientDansLeChamp)
{
    lists::installeListes();
    // The list window, not the drop-down of short lists.
    session::etatChargement().CbSeuil = 0;
    // Two accounts are needed: 401000 comes first in the list, so getting 607000 shows that the
    // search worked and not that the first row was taken.
    execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('401000', 'Fournisseurs')"));
    execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('607000', 'Achats de marchandises')"));
    QString choisi, positionne;
    carte(ModeCreation,
        {
            [&](frmjournal& f) {
                pilote->saisit(f.Saisie(0), QStringLiteral("AC"));
                pilote->saisit(f.Saisie(1), QStringLiteral("Achats"));
                pilote->focus(f.Saisie(12));
                pilote->touche(forms::vbKeyF4);
                ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
                // The typed text moves the list to 607000 and is followed by two Returns. The
                // second list, opened already in place, needs only one.
                pilote->tape(QStringLiteral("607"));
                pilote->touche(forms::vbKeyReturn);
                pilote->touche(forms::vbKeyReturn);
                pilote->attendFermeture(QStringLiteral("frmQORListe"));
                choisi = f.Saisie(12).Text();
                // A list asked for on a typed account opens on it.
                pilote->saisit(f.Saisie(13), QStringLiteral("607"));
                pilote->touche(forms::vbKeyF4);
                ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("frmQORListe")));
                pilote->touche(forms::vbKeyReturn);
                pilote->attendFermeture(QStringLiteral("frmQORListe"));
                positionne = f.Saisie(13).Text();
                f.Saisie(10).Valeur(vb::Variant(QStringLiteral("A")));
                pilote->clique(f.Bouton(1));
            },
        });
    EXPECT_EQ(choisi, QStringLiteral("607000"));
    EXPECT_EQ(positionne, QStringLiteral("607000")) << "the first row would be 401000";
    // Fields 12 and 13 are written to Cmpt1 and Cmpt2, both with the full account and not the
    // three digits typed.
    EXPECT_EQ(textes(QStringLiteral("SELECT Code & '|' & Cmpt1 & '|' & Cmpt2 FROM Journaux")),
        QStringList({ "AC|607000|607000" }));
}

// The journals' list counts the journal its card creates: the card, opened by "Créer", saves it
// and goes on creating; once it is left, the list shows the new row and its count.
TEST_F(CarteJournalFenetre, LaListeDesJournauxCompteCeluiQueSaCarteCree)
{
    lists::installeListes();
    enregistreProprietairesFiches();
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')"));
    session::DemandeListe d;
    d.code = QStringLiteral("LJOURN");
    d.proprietaire = QString();
    ASSERT_TRUE(session::OuvreListe(d));
    lists::frmQORListe* l = lists::ListesOuvertes().value(0);
    ASSERT_NE(l, nullptr);
    // The rows are counted in the background, one step at each tick of the window's timer.
    const auto total = [l] {
        for (int i = 0; i < 50 && !l->liste().lectureTerminee(); ++i)
            l->tim.Tick();
        l->tim.Tick();
        return l->lblAffTotal.Caption();
    };
    EXPECT_EQ(total(), QStringLiteral("1"));
    // The list has its own controller, distinct from the fixture's, so the steps and the emergency
    // exit below are directed at that one.
    auto* proprietaire = dynamic_cast<ClsAffJournal*>(l->liste().GetFeuille());
    ASSERT_NE(proprietaire, nullptr);
    ecranFiches->secours = [proprietaire] { proprietaire->indexBouton(BoutonQuitte); };
    // Both steps are queued before the click on the list's button, which does not return until the
    // card is left: the first creates AC, the second quits the card that has gone on to a new
    // journal.
    ecranFiches->etapes.push_back([this, proprietaire] {
        forms::DoEvents();
        auto* f = dynamic_cast<frmjournal*>(proprietaire->GetFeuille());
        ASSERT_NE(f, nullptr);
        pilote->saisit(f->Saisie(0), QStringLiteral("AC"));
        pilote->saisit(f->Saisie(1), QStringLiteral("Achats"));
        f->Saisie(10).Valeur(vb::Variant(QStringLiteral("A")));
        pilote->clique(f->Bouton(1));
        forms::DoEvents();
    });
    ecranFiches->etapes.push_back([this, proprietaire] {
        if (auto* f = dynamic_cast<frmjournal*>(proprietaire->GetFeuille())) pilote->clique(f->Bouton(0));
    });
    pilote->clique(l->Bouton(2)); // "Créer"
    EXPECT_EQ(textes(QStringLiteral("SELECT Code FROM Journaux ORDER BY Code")), QStringList({ "AC", "VT" }));
    // The label must go from 1, for VT alone, to 2 with AC, without the refresh button being used.
    EXPECT_EQ(total(), QStringLiteral("2"));
    EXPECT_FALSE(l->btnRefresh.Visible()) << "the list's own creation is no change made elsewhere";
}

} // namespace

