// The account card "Plan comptable" opened by the accounts' controller and driven through the
// forms test driver: a customer account created with the keyboard (address, payment terms, bank
// details), a refused RIB key and an unknown payment terms code, a number another workstation is
// creating, the tabs each kind of account shows, and an account modified.

#include "accounts/affichage.h"
#include "accounts/fenetres/enregistrement.h"
#include "accounts/fenetres/frmplancp.h"
#include "company/preferences.h"
#include "core/modbase.h"
#include "core/statut.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "server/clscompte.h"
#include "tests/accounts/fenetres/panneau_statut.h"
#include "tests/accounts/societe_comptes.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace accounts;

namespace {

// Drives the account card from its controller down to the rows it writes. carte() queues the steps
// of a test on ecranFiches, adds one that clicks Bouton(0), then calls controleur.Affiche(), whose
// wait plays them one at each pass; nouvelle() does the same for a creation. The steps act on the
// live form and copy what they see into locals, which the tests check with the database once the
// card is left. A test uses several steps where a save must be carried through before the next
// look at the card. GrillesCarteCompte reuses all this with preference P20 at O to edit the grids.
class CarteCompteFenetre : public SocieteComptes
{
protected:
    void SetUp() override
    {
        SocieteComptes::SetUp();
        accounts::enregistreFenetres();
        core::installePanneauStatut(&statut);
        pilote = std::make_unique<forms::Pilote>();
        // Gives the wait a way out of the card through the controller itself, besides the closing
        // step that carte() adds.
        ecranFiches->secours = [this] { controleur.indexBouton(BoutonQuitte); };
        // The one payment terms code of these tests: 30F is found, and another code such as ZZ is
        // unknown.
        execute(
            QStringLiteral("INSERT INTO Modereglement (Code, Nom) VALUES ('30F', '30 jours fin de mois')"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        core::installePanneauStatut(nullptr);
        // The openers registered for the windows are withdrawn, so that they do not outlast the
        // test.
        session::RetireOuvreur(QStringLiteral("frmjournal"));
        session::RetireOuvreur(QStringLiteral("FrmPlanCp"));
        // This flag belongs to the whole program and not to the fixture, so it is put back for the
        // tests that follow.
        core::programme().SansFinancier = false;
        SocieteComptes::TearDown();
    }
    // Runs `etapes` on the card, one at each pass of the controller's wait, then leaves it.
    void carte(std::initializer_list<std::function<void(FrmPlanCp&)>> etapes)
    {
        // Each step is captured by value: the queue holds its own copies and no reference into the
        // caller's initializer list.
        for (const auto& e : etapes)
            ecranFiches->etapes.push_back([this, e] {
                forms::DoEvents();
                // The form is asked of the controller at each step and not kept from one to the
                // next. If there is none, the assertion ends this step only.
                auto* f = dynamic_cast<FrmPlanCp*>(controleur.GetFeuille());
                ASSERT_NE(f, nullptr);
                e(*f);
                forms::DoEvents();
            });
        ecranFiches->etapes.push_back([this] {
            // A step may already have left the card, for instance by saving a modified account;
            // the cast then gives null and nothing is clicked.
            if (auto* f = dynamic_cast<FrmPlanCp*>(controleur.GetFeuille())) pilote->clique(f->Bouton(0));
        });
        controleur.Affiche();
    }
    void nouvelle(std::initializer_list<std::function<void(FrmPlanCp&)>> etapes)
    {
        // If the creation is refused, no step is queued and the card is not shown.
        ASSERT_TRUE(controleur.InitAff(QString(), ModeCreation));
        carte(etapes);
    }
    QStringList textesBoites() const
    {
        QStringList t;
        for (const auto& b : ecran->boites())
            t << b.texte;
        return t;
    }
    // Types the number of a new account and leaves the field.
    void numero(FrmPlanCp& f, const QString& n)
    {
        // The number is treated when the field is left: put in capitals, completed with zeros to
        // nine characters, and reserved against the other workstations.
        pilote->saisit(f.Saisie(0), n);
        pilote->touche(forms::vbKeyTab);
    }

    ClsAffCompte controleur;
    std::unique_ptr<forms::Pilote> pilote;
    PanneauStatutScript statut;
};

TEST_F(CarteCompteFenetre, UnClientSeCreeAuClavierAvecSonAdresseSonReglementEtSaBanque)
{
    // Each flag starts at the opposite of what is expected, so the checks fail if the step does
    // not run.
    bool tiers = false, tva = false, analytique = true;
    nouvelle({
        [&](FrmPlanCp& f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Plan comptable [Créer]"));
            EXPECT_TRUE(f.Saisie(0).Enabled());
            // 411dupont already has nine characters, so it is put in capitals and gets no zeros.
            numero(f, QStringLiteral("411dupont"));
            EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("411DUPONT"));
            tiers = f.Onglet.TabVisible(FrmPlanCp::PageTiers);
            tva = f.Onglet.TabVisible(FrmPlanCp::PageTva);
            analytique = f.Onglet.TabVisible(FrmPlanCp::PageAnalytique);
            pilote->saisit(f.Saisie(1), QStringLiteral("Dupont SA"));
            pilote->touche(forms::vbKeyTab);
            // The third party's tab, by the keyboard: the focus follows the fields.
            pilote->saisit(f.Saisie(52), QStringLiteral("12 rue des Lilas"));
            EXPECT_EQ(f.Onglet.Tab(), int(FrmPlanCp::PageTiers));
            pilote->saisit(f.Saisie(54), QStringLiteral("75011"));
            pilote->saisit(f.Saisie(55), QStringLiteral("PARIS"));
            // The code is typed in small letters; leaving the field finds 30F, shows its name in
            // Info(1), and 30F is what PlanTiers receives.
            pilote->saisit(f.Saisie(80), QStringLiteral("30f"));
            pilote->touche(forms::vbKeyTab);
            EXPECT_EQ(f.Info(1).Caption(), QStringLiteral("30 jours fin de mois"));
            pilote->saisit(f.Saisie(81), QStringLiteral("BNP Paris"));
            pilote->saisit(f.Saisie(82), QStringLiteral("20041"));
            pilote->saisit(f.Saisie(83), QStringLiteral("01005"));
            pilote->saisit(f.Saisie(84), QStringLiteral("0500013M026"));
            pilote->saisit(f.Saisie(85), QStringLiteral("06"));
            // Leaves the RIB key before saving, so that its check runs on the four parts of the
            // bank details. 06 is the right key for them, and no message is expected.
            pilote->touche(forms::vbKeyTab);
            pilote->touche(forms::vbKeyF2);
        },
        [&](FrmPlanCp& f) {
            // Seen at the next pass, once the save by F2 is done: a creation does not close the
            // card but empties it for another account.
            EXPECT_EQ(f.Saisie(0).Text(), QString()) << "the card goes on with a new account";
            EXPECT_EQ(textesBoites(), QStringList());
        },
    });
    EXPECT_TRUE(tiers);
    EXPECT_TRUE(tva) << "a customer's VAT type";
    EXPECT_FALSE(analytique);
    EXPECT_EQ(textes(QStringLiteral("SELECT Compte & '|' & Nom FROM PlanCP")),
        QStringList({ "411DUPONT|Dupont SA" }));
    // The bank details are joined without separators: 20041, 01005, 0500013M026 and 06.
    EXPECT_EQ(textes(QStringLiteral(
                  "SELECT Adresse & '|' & CodeP & '|' & Ville & '|' & CodeRgl & '|' & domi & '|' & "
                  "Banque & GuiChet & comptebqe & Rib FROM PlanTiers")),
        QStringList({ "12 rue des Lilas|75011|PARIS|30F|BNP Paris|20041010050500013M02606" }));
    // The reservation is tried from a second session; an empty answer means it was obtained, so
    // the card no longer holds the number.
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("14=411DUPONT"), QStringLiteral("14=411DUPONT")).isEmpty())
        << "the account created, its number is no longer held";
}

TEST_F(CarteCompteFenetre, UneCleRibFausseEstRefuseeAvecSonMessageEtLaCleRemiseEnPlace)
{
    company::PutPref(QStringLiteral("P19"), QStringLiteral("N"));
    QString cle;
    nouvelle({
        [&](FrmPlanCp& f) {
            numero(f, QStringLiteral("401000"));
            pilote->saisit(f.Saisie(82), QStringLiteral("20041"));
            pilote->saisit(f.Saisie(83), QStringLiteral("01005"));
            pilote->saisit(f.Saisie(84), QStringLiteral("0500013M026"));
            // By the standard RIB rule, with M counted as 4, the weighted sum of these references
            // leaves 91 modulo 97, and 97 - 91 gives key 06. 07 is therefore refused.
            pilote->saisit(f.Saisie(85), QStringLiteral("07"));
            pilote->touche(forms::vbKeyTab);
            // Read while the card is still open: the refused key is cleared from the field, and
            // the account object below must not have received it either.
            cle = f.Saisie(85).Text();
            EXPECT_EQ(f.ActiveControl(), &f.Saisie(85)) << "the key keeps the focus";
            EXPECT_EQ(f.carte()->compte().vTrib(4), QString());
        },
    });
    EXPECT_EQ(cle, QString());
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Attention"));
    EXPECT_EQ(ecran->boites()[0].texte,
        QStringLiteral(
            "\n La clé RIB ne Correspond pas aux Références du Compte Bancaire \n (Code Banque, Guichet, N° "
            "de Compte) \n"));
}

TEST_F(CarteCompteFenetre, UnReglementInconnuRemetLAncienCodeEtOuvreLaListe)
{
    QString code, recherche;
    nouvelle({
        [&](FrmPlanCp& f) {
            numero(f, QStringLiteral("411000"));
            // ZZ is not in Modereglement. The field goes back to its former code, empty on a new
            // account, and ZZ is kept as the text to look for in the list.
            pilote->saisit(f.Saisie(80), QStringLiteral("ZZ"));
            pilote->touche(forms::vbKeyTab);
            code = f.Saisie(80).Text();
            recherche = f.rechercheReglement();
        },
    });
    EXPECT_EQ(code, QString());
    EXPECT_EQ(recherche, QStringLiteral("ZZ"));
}

TEST_F(CarteCompteFenetre, UnNumeroEnCreationAilleursEstRefuseEtRemisAuPrecedent)
{
    // The number field completes a number with zeros to nine characters.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("14=411200000"), QStringLiteral("14=411200000")).isEmpty());
    QString affiche;
    nouvelle({
        [&](FrmPlanCp& f) {
            numero(f, QStringLiteral("411100"));
            // The first number, 411100000, is free and becomes reserved. The second is held
            // elsewhere, so the field returns to the first and its reservation is kept, not
            // released.
            numero(f, QStringLiteral("411200"));
            affiche = f.Saisie(0).Text();
            EXPECT_EQ(f.carte()->numeroReserve(), QStringLiteral("411100000"));
        },
    });
    EXPECT_EQ(affiche, QStringLiteral("411100000"));
    ASSERT_EQ(ecran->boites().size(), 1);
    EXPECT_EQ(ecran->boites()[0].titre, QStringLiteral("Compte déjà réservé"));
    // Only the end of the message is compared; its beginning tells which workstation holds the
    // number.
    EXPECT_TRUE(ecran->boites()[0].texte.endsWith(QStringLiteral(
        "\nLe compte 411200000 est en instance de création\n sur le poste indiqué ci-dessus.")));
    EXPECT_TRUE(autre.ReserveTache(QStringLiteral("14=411100000"), QStringLiteral("14=411100000")).isEmpty())
        << "the card left, its number is free";
}

TEST_F(CarteCompteFenetre, UnOngletCliqueDonneLeFocusASonPremierChampEtSonAide)
{
    // What is seen on one tab is copied as plain values, since the active control changes with the
    // next tab and the form is gone when the checks are made.
    struct Vu
    {
        int onglet = -1;
        QString actif;
        int aide = 0;
        bool actifSurLOnglet = false;
    };
    QList<Vu> vus;
    QString premiereCoche;
    bool tauxTva = false; // a customer's VAT tab starts at its type when the rate is not its to set
    nouvelle({
        [&](FrmPlanCp& f) {
            numero(f, QStringLiteral("411dupont"));
            pilote->saisit(f.Saisie(1), QStringLiteral("Dupont SA"));
            for (int onglet :
                { int(FrmPlanCp::PageTiers), int(FrmPlanCp::PageTva), int(FrmPlanCp::PageComplement) }) {
                EXPECT_TRUE(pilote->cliqueOnglet(f.Onglet, onglet));
                forms::Control* actif = f.ActiveControl();
                // ActiveControl() may be null: the name is then empty and the flag false. The
                // controls of a tab that is not shown are moved to the left out of sight, so a
                // Left of zero or more means the control is on the visible one.
                vus << Vu { f.Onglet.Tab(),
                    actif ? actif->Name() + u'(' + QString::number(actif->Index()) + u')' : QString(),
                    f.HelpContextID(), actif && actif->Left() >= 0 };
            }
            // Tells which field the VAT tab must start at: 91 when the rate can be set, otherwise
            // 92.
            tauxTva = f.Saisie(91).Enabled();
            // Keeps the first enabled box in this order; the isEmpty() test stops a later one from
            // replacing it. That box is where the focus is expected on the last tab.
            for (int i : { 30, 31, 32, 34 })
                if (premiereCoche.isEmpty() && f.Coche(i).Enabled())
                    premiereCoche = QStringLiteral("Coche(%1)").arg(i);
        },
    });
    // Asserted first because the checks below index the list.
    ASSERT_EQ(vus.size(), 3);
    EXPECT_EQ(vus[0].onglet, int(FrmPlanCp::PageTiers));
    EXPECT_EQ(vus[0].actif, QStringLiteral("Saisie(50)"));
    EXPECT_EQ(vus[0].aide, 174);
    EXPECT_EQ(vus[1].onglet, int(FrmPlanCp::PageTva));
    EXPECT_EQ(vus[1].actif, tauxTva ? QStringLiteral("Saisie(91)") : QStringLiteral("Saisie(92)"));
    EXPECT_EQ(vus[1].aide, 6208);
    EXPECT_EQ(vus[2].onglet, int(FrmPlanCp::PageComplement));
    EXPECT_EQ(vus[2].actif, premiereCoche);
    EXPECT_EQ(vus[2].aide, 172);
    for (const Vu& v : vus)
        EXPECT_TRUE(v.actifSurLOnglet)
            << "the focus on a control of the tab shown, not one moved out of sight";
}

TEST_F(CarteCompteFenetre, LesRacinesDeTvaOntLeurLibelleSurLOngletTva)
{
    QString libelle;
    int onglet = -1;
    nouvelle({
        [&](FrmPlanCp& f) {
            libelle = f.StdLabel3.Caption();
            // The label's presence on the VAT tab is asked of the tab control itself, so the tab
            // need not be shown.
            onglet = f.Onglet.ongletDe(f.StdLabel3);
        },
    });
    EXPECT_EQ(libelle, QStringLiteral("Racine des bases HT associées :"));
    EXPECT_EQ(onglet, int(FrmPlanCp::PageTva));
}

TEST_F(CarteCompteFenetre, LesOngletsSuiventLaNatureDuCompte)
{
    struct Vu
    {
        // The last two fields do not always hold what their names say. They are boxes 42 and 32
        // for the bank and the expense account, boxes 42 and 37 once box 32 is checked, and fields
        // 91 and 92 for the VAT account. The messages of the checks tell which is meant.
        bool tiers, analytique, tva, rapprochement, analytiqueCoche;
    };
    Vu banque {}, charge {}, chargeCochee {}, tva {};
    nouvelle({
        [&](FrmPlanCp& f) {
            // The number is changed three times on the same new card: each time the field is left,
            // the tabs and boxes are set again for the new kind of account.
            numero(f, QStringLiteral("512000"));
            banque = { f.Onglet.TabVisible(1), f.Onglet.TabVisible(2), f.Onglet.TabVisible(4),
                f.Coche(42).Enabled(), f.Coche(32).Enabled() };
            numero(f, QStringLiteral("601000"));
            charge = { f.Onglet.TabVisible(1), f.Onglet.TabVisible(2), f.Onglet.TabVisible(4),
                f.Coche(42).Enabled(), f.Coche(32).Enabled() };
            // Box 32 is enabled for an expense account but starts unchecked, with the analytic tab
            // hidden. Checking it shows the tab and enables box 37.
            pilote->clique(f.Coche(32));
            chargeCochee = { f.Onglet.TabVisible(1), f.Onglet.TabVisible(2), f.Onglet.TabVisible(4),
                f.Coche(42).Enabled(), f.Coche(37).Enabled() };
            // The click also gave box 32 the focus, and its help text is read before the next
            // number moves the focus away.
            EXPECT_EQ(core::TexteStatut(),
                QStringLiteral("Cochez cette option, si vous désirez gérer l'analytique sur ce compte."));
            numero(f, QStringLiteral("445660"));
            tva = { f.Onglet.TabVisible(1), f.Onglet.TabVisible(2), f.Onglet.TabVisible(4),
                f.Saisie(91).Enabled(), f.Saisie(92).Enabled() };
        },
    });
    EXPECT_FALSE(banque.tiers);
    EXPECT_FALSE(banque.analytique);
    EXPECT_FALSE(banque.tva);
    EXPECT_TRUE(banque.rapprochement) << "box 42";
    EXPECT_FALSE(banque.analytiqueCoche) << "box 32";
    EXPECT_FALSE(charge.analytique) << "box 32 unchecked";
    EXPECT_TRUE(charge.analytiqueCoche);
    EXPECT_FALSE(charge.rapprochement);
    EXPECT_TRUE(chargeCochee.analytique);
    EXPECT_TRUE(chargeCochee.analytiqueCoche) << "box 37 follows box 32";
    EXPECT_TRUE(tva.tva) << "the rate of a VAT account";
    EXPECT_TRUE(tva.rapprochement) << "field 91";
    EXPECT_FALSE(tva.analytiqueCoche) << "fields 92 and 93 are a third party's";
    EXPECT_FALSE(tva.tiers);
}

TEST_F(CarteCompteFenetre, UnCompteModifieGardeSonNumeroEtSEcrit)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('601000', 'Achats', 'Achats')"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("601000"), ModeModification));
    // Starts at true, so that false can only come from the card.
    bool numeroActif = true;
    carte({
        [&](FrmPlanCp& f) {
            EXPECT_EQ(f.Caption(), QStringLiteral("Plan comptable [Modifier]"));
            numeroActif = f.Saisie(0).Enabled();
            EXPECT_TRUE(f.Precsuiv(1).Enabled()) << "opened without a parent window";
            pilote->saisit(f.Saisie(1), QStringLiteral("Achats de matières"));
            // Bouton(1) saves. The number field is disabled in modification, so the row is found
            // again under the same account.
            pilote->clique(f.Bouton(1));
        },
    });
    EXPECT_FALSE(numeroActif);
    EXPECT_EQ(textes(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '601000'")),
        QStringList({ "Achats de matières" }));
}

TEST_F(CarteCompteFenetre, LesBoutonsPortentLeurBulle)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('601000', 'Achats', 'Achats')"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("601000"), ModeModification));
    QStringList bulles;
    carte({
        [&](FrmPlanCp& f) {
            // Read without pressing anything: the card opens in euros, so the converter offers the
            // franc.
            for (int i : { 7, 8, 9, 13 }) bulles << f.Bouton(i).ToolTipText();
            bulles << f.Precsuiv(0).ToolTipText() << f.Precsuiv(1).ToolTipText();
        },
    });
    // The converter's button tells what its next press does.
    EXPECT_EQ(bulles,
        QStringList({ "Graphiques", "Préférences", "Notes", "Convertir en Franc", "Compte précèdent", "Compte suivant" }));
}

TEST_F(CarteCompteFenetre, LeConvertisseurMontreLesMontantsDansLAutreMonnaieEtLesGardeEnEuros)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc, DebitP1) VALUES ('411000', 'Clients', 'Clients', 1000)"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("411000"), ModeModification));
    QString enFrancs, apres;
    carte({
        [&](FrmPlanCp& f) {
            // One euro is 6.55957 francs, so the debit of 1000 is shown as 6559,57.
            pilote->touche(forms::vbKeyF8);
            enFrancs = f.Saisie(14).Text();
            // Typed while the card shows francs. It is kept as 6559.57 / 6.55957 = 1000 euros,
            // which is what the field shows after the next press and what PlanTiers receives.
            pilote->saisit(f.Saisie(87), QStringLiteral("6559,57"));
            pilote->touche(forms::vbKeyTab);
            pilote->clique(f.Bouton(13));
            apres = f.Saisie(87).Text();
            pilote->clique(f.Bouton(1));
        },
    });
    // Ordinary and no-break spaces are removed, so the comparison does not depend on the separator
    // of thousands.
    EXPECT_EQ(enFrancs.remove(u' ').remove(QChar(0xA0)), QStringLiteral("6559,57")) << "F8 presses the converter";
    EXPECT_EQ(apres.remove(u' ').remove(QChar(0xA0)), QStringLiteral("1000,00"));
    EXPECT_EQ(textes(QStringLiteral("SELECT Plafond FROM PlanTiers WHERE Compte = '411000'")), QStringList({ "1000" }))
        << "an amount typed in francs is kept in euros";
    // The debit was only shown in francs; after the conversion there and back it is saved
    // unchanged.
    EXPECT_EQ(textes(QStringLiteral("SELECT DebitP1 FROM PlanCP WHERE Compte = '411000'")), QStringList({ "1000" }));
}

TEST_F(CarteCompteFenetre, LesChampsSupplementairesPrennentLeurLibelleEtLeurFormatEtSontEcrits)
{
    auto supplement = [&](const QString& champ, const QString& type, const QString& libelle, const QString& format) {
        // The local lambda hides the base method of the same name and fixes the table, hence the
        // qualified call.
        return SocieteComptes::supplement(QStringLiteral("PlanCp"), champ, type, libelle, format);
    };
    // Secteur is the field the card refuses to leave empty: the first save below stops on it.
    supplement(QStringLiteral("Secteur"), QStringLiteral("TEXT(20)"), QStringLiteral("Secteur"), QStringLiteral("O;20"));
    const dao::Field budget
        = supplement(QStringLiteral("Budget"), QStringLiteral("DOUBLE"), QStringLiteral("Budget"), QStringLiteral("12.2"));
    // Marks Budget as an amount of money, which is what makes the converter treat it along with
    // the card's own amounts.
    core::EcritProprieteChamp(budget, QStringLiteral("Monetaire"), dao::dbBoolean, true);
    QString enFrancs;
    nouvelle({
        [&](FrmPlanCp& f) {
            numero(f, QStringLiteral("601000"));
            EXPECT_TRUE(f.Onglet.TabVisible(FrmPlanCp::PageSupplements));
            EXPECT_EQ(f.TxtSup(0).Caption(), QStringLiteral("Secteur:"));
            EXPECT_EQ(f.TxtSup(1).Caption(), QStringLiteral("Budget:"));
            EXPECT_EQ(f.RubSup(1).TypeChamp(), 1);
            // There are two supplementary fields, so the third place on the tab is hidden.
            EXPECT_FALSE(f.RubSup(2).Visible());
            pilote->saisit(f.Saisie(1), QStringLiteral("Achats"));
            f.RubSup(1).ValeurNum(1000);
            // The first press shows 1000 as 6559,57 and the second returns to euros before the
            // save, so the row keeps 1000.
            pilote->clique(f.Bouton(13));
            enFrancs = f.RubSup(1).Text();
            pilote->clique(f.Bouton(13));
            // This save is refused because Secteur is empty. The card stays open and the message
            // is checked at the next pass.
            pilote->clique(f.Bouton(1));
        },
        [&](FrmPlanCp& f) {
            EXPECT_EQ(textesBoites(), QStringList({ "Veuillez renseigner le champ Secteur." }));
            ecran->vide();
            f.RubSup(0).Text(QStringLiteral("Atelier"));
            pilote->clique(f.Bouton(1));
        },
        [&](FrmPlanCp&) {},
    });
    EXPECT_EQ(enFrancs.remove(u' ').remove(QChar(0xA0)), QStringLiteral("6559,57")) << "a monetary field is converted";
    EXPECT_EQ(textes(QStringLiteral("SELECT Compte & '|' & Secteur & '|' & Budget FROM PlanCp")),
        QStringList({ "601000000|Atelier|1000" })) << "the number padded to nine characters";
    EXPECT_EQ(nombre(QStringLiteral("SysPositFiches WHERE Fiche = 'FrmPlanCp'")), 1) << "the card's place is kept";
}

TEST_F(CarteCompteFenetre, F11ProposeUnNumeroLibreEtF5BipeHorsDeLaDesignation)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('411000', 'Clients', 'Clients')"));
    QString propose;
    int bips = 0;
    nouvelle({
        [&](FrmPlanCp& f) {
            // The number is left unfinished and the field is not left: F11 works from the
            // beginning 411 and must not offer 411000, which exists.
            pilote->saisit(f.Saisie(0), QStringLiteral("411"));
            pilote->touche(forms::vbKeyF11);
            propose = f.Saisie(0).Text();
            // Counted as a difference, so that beeps made before F5 are not included. The focus is
            // in the number and not in the designation, where F5 has a use.
            const int avant = ecran->bips();
            pilote->touche(forms::vbKeyF5);
            bips = ecran->bips() - avant;
        },
    });
    EXPECT_FALSE(propose.isEmpty());
    EXPECT_NE(propose, QStringLiteral("411000"));
    EXPECT_EQ(bips, 1);
}

TEST_F(CarteCompteFenetre, SousP16LeNumeroDonneSaDesignationEtF5LaRemet)
{
    // The chart file gives one root and its label on a line, separated by an exclamation mark.
    // 411100 begins with both 41 and 411, and the longer root wins: Clients.
    ecrit(donnees() + QStringLiteral("/PCG.TXT"), "41!Clients et comptes ratt.\r\n411!Clients\r\n");
    company::PutPref(QStringLiteral("P16"), QStringLiteral("O"));
    QString designation, apresF5;
    nouvelle({
        [&](FrmPlanCp& f) {
            // Typed before the number on purpose: with P16 at O, leaving the number field replaces
            // a designation already there.
            pilote->saisit(f.Saisie(1), QStringLiteral("Ma désignation"));
            numero(f, QStringLiteral("411100"));
            designation = f.Saisie(1).Text();
            pilote->saisit(f.Saisie(1), QStringLiteral("Autre"));
            // The focus is still in the designation, so F5 puts the label of the number back over
            // Autre.
            pilote->touche(forms::vbKeyF5);
            apresF5 = f.Saisie(1).Text();
        },
    });
    EXPECT_EQ(designation, QStringLiteral("Clients")) << "even over a designation typed before";
    EXPECT_EQ(apresF5, QStringLiteral("Clients"));
}

TEST_F(CarteCompteFenetre, LeCompteSuivantEnregistreDAbordLeCompteMontre)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('601000', 'Achats', 'Achats')"));
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('602000', 'Stockés', 'Stockés')"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("601000"), ModeModification));
    QString suivant;
    carte({
        [&](FrmPlanCp& f) {
            pilote->saisit(f.Saisie(1), QStringLiteral("Achats revus"));
            // No save button is pressed: going to the next account has to write the new name of
            // 601000 first, then show 602000.
            pilote->clique(f.Precsuiv(1));
            suivant = f.Saisie(0).Text();
        },
    });
    EXPECT_EQ(suivant, QStringLiteral("602000"));
    EXPECT_EQ(textes(QStringLiteral("SELECT Nom FROM PlanCP ORDER BY Compte")),
        QStringList({ "Achats revus", "Stockés" }));
}

TEST_F(CarteCompteFenetre, ImagesDeChaqueOnglet)
{
    // Pictures of the card, tab by tab, when VZ_IMAGES names a folder.
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES not set";
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('411000', 'Clients', 'Clients')"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("411000"), ModeModification));
    carte({
        [&](FrmPlanCp& f) {
            for (int onglet : { 0, 1, 4 }) {
                f.Onglet.Tab(onglet);
                // Lets the tab just chosen be painted before the picture is taken.
                forms::DoEvents();
                EXPECT_TRUE(pilote->capture(f,
                    QDir(QString::fromLocal8Bit(dossier))
                        .filePath(QStringLiteral("FrmPlanCp-%1.png").arg(onglet))));
            }
        },
    });
}

// Bank details kept in the card's fields (P20 "N"): saving the account drops its grid rows, which
// the card no longer shows; with the grid (P20 "O") an unchanged grid keeps them.
TEST_F(CarteCompteFenetre, SansGrilleDeRibEnregistrerLeCompteSupprimeSesLignesDeRib)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('411000', 'Clients', 'Clients')"));
    // The same save is made under both values of P20; only the fate of the PlanRib row differs.
    for (const char* p20 : { "N", "O" }) {
        SCOPED_TRACE(p20);
        company::PutPref(QStringLiteral("P20"), QString::fromLatin1(p20));
        // The row is put back at each pass, since the pass with N is expected to delete it.
        execute(QStringLiteral("DELETE FROM PlanRib"));
        execute(QStringLiteral(
            "INSERT INTO PlanRib (Compte, Domi, Banque, Guichet, CompteBqe, Rib, Principal) VALUES "
            "('411000', 'BNP', '20041', '01005', '0500013M026', '06', True)"));
        // The controller is initialised again for each pass, after the preference is written, so
        // that the card opens under the new value.
        ASSERT_TRUE(controleur.InitAff(QStringLiteral("411000"), ModeModification));
        carte({
            [&](FrmPlanCp& f) {
                pilote->saisit(f.Saisie(1), QStringLiteral("Clients France"));
                pilote->clique(f.Bouton(1));
            },
        });
        EXPECT_EQ(textes(QStringLiteral("SELECT Nom FROM PlanCP WHERE Compte = '411000'")),
            QStringList({ "Clients France" }));
        EXPECT_EQ(textes(QStringLiteral("SELECT Domi FROM PlanRib")),
            QString::fromLatin1(p20) == QLatin1String("N") ? QStringList() : QStringList({ "BNP" }));
        EXPECT_EQ(textesBoites(), QStringList());
    }
}

// ---------------------------------------------------------------------------------------------
// The grids

class GrillesCarteCompte : public CarteCompteFenetre
{
protected:
    void SetUp() override
    {
        CarteCompteFenetre::SetUp();
        // Set before a card is opened: with O, the bank details are edited in a grid and not in
        // the single fields of the card.
        company::PutPref(QStringLiteral("P20"), QStringLiteral("O"));
    }
    // Types `texte` in a cell of a grid and leaves it with Tab.
    void cellule(
        qorctl::StdSais& editeur, grid::Scroll& g, int ligne, const QString& colonne, const QString& texte)
    {
        pilote->focus(editeur);
        forms::DoEvents();
        // A line after the last is reached as a user would, with Down from the last one, so the
        // line asked for can be at most one further. In an empty grid there is no line to start
        // from, and the cell is chosen directly.
        if (ligne > g.CurMaxLigne() && g.CurMaxLigne() > 0) {
            // A new line: down from the last one.
            g.MoveCellule(g.CurMaxLigne(), colonne);
            forms::DoEvents();
            pilote->touche(forms::vbKeyDown);
        } else {
            g.MoveCellule(ligne, colonne);
        }
        forms::DoEvents();
        pilote->saisit(editeur, texte);
        // Leaving the cell runs its checks and its automatic values, so the caller can read the
        // result in the grid as soon as this returns.
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
    }
};

TEST_F(GrillesCarteCompte, UneSecondeLigneMarqueePrincipaleOteLaMarqueDeLaPremiere)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('411000', 'Clients', 'Clients')"));
    execute(QStringLiteral(
        "INSERT INTO PlanRib (Compte, Domi, Banque, Guichet, CompteBqe, Rib, Principal) VALUES "
        "('411000', 'BNP', '20041', '01005', '0500013M026', '06', True)"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("411000"), ModeModification));
    int lignes = 0;
    carte({
        [&](FrmPlanCp& f) {
            grid::Scroll& g = *f.Grille(QStringLiteral("RIB"));
            lignes = g.CurMaxLigne();
            // The row saved with Principal at True is shown with O in the Select column.
            EXPECT_EQ(vb::CStr(g.DonneeL(1, QStringLiteral("Select"))), QStringLiteral("O"));
            cellule(f.Saisie2, g, 2, QStringLiteral("Domi"), QStringLiteral("LCL"));
            cellule(f.Saisie2, g, 2, QStringLiteral("Banque"), QStringLiteral("20041"));
            cellule(f.Saisie2, g, 2, QStringLiteral("Guichet"), QStringLiteral("01005"));
            cellule(f.Saisie2, g, 2, QStringLiteral("CompteBqe"), QStringLiteral("0500013M026"));
            // The references are those of the first line, so key 06 is right here too and the line
            // is accepted.
            cellule(f.Saisie2, g, 2, QStringLiteral("Rib"), QStringLiteral("06"));
            g.DonneeL(2, QStringLiteral("Select"), QStringLiteral("O"));
            pilote->clique(f.Bouton(1));
        },
    });
    EXPECT_EQ(lignes, 1);
    EXPECT_EQ(
        textes(QStringLiteral("SELECT Domi & '|' & IIf(Principal, 'P', '-') FROM PlanRib ORDER BY Domi")),
        QStringList({ "BNP|-", "LCL|P" }));
}

TEST_F(GrillesCarteCompte, UneRacineTvaQuiEnCouvreUneAutreEstRefusee)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('411000', 'Clients', 'Clients')"));
    execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) VALUES ('411000', '4456')"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("411000"), ModeModification));
    QString refusee;
    carte({
        [&](FrmPlanCp& f) {
            grid::Scroll& g = *f.Grille(QStringLiteral("TVA"));
            ASSERT_EQ(g.CurMaxLigne(), 1);
            cellule(f.Saisie3, g, 2, QStringLiteral("Racine"), QStringLiteral("445"));
            refusee = vb::CStr(g.DonneeL(2, QStringLiteral("Racine")));
            cellule(f.Saisie3, g, 2, QStringLiteral("Racine"), QStringLiteral("4457"));
            pilote->clique(f.Bouton(1));
        },
    });
    EXPECT_EQ(refusee, QString());
    EXPECT_EQ(textesBoites(), QStringList({ "Ce code est déjà présent dans la liste !" }));
    EXPECT_EQ(textes(QStringLiteral("SELECT Racine FROM PlanTva ORDER BY Racine")),
        QStringList({ "4456", "4457" }));
}

TEST_F(GrillesCarteCompte, LaRepartitionProposeLeResteDeCentEtRefuseUnPosteEnDouble)
{
    for (const char* p : { "A", "B", "C" })
        execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('%1', 'Poste %1')")
                    .arg(QLatin1String(p)));
    // FLCana is True, so the analytic distribution of the account is in use and its grid can be
    // edited.
    execute(QStringLiteral(
        "INSERT INTO PlanCP (Compte, Nom, Nomc, FLCana) VALUES ('601000', 'Achats', 'Achats', True)"));
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('601000', 'A', 60)"));
    execute(QStringLiteral("INSERT INTO PlanAna (Compte, Code, Pourcent) VALUES ('601000', 'B', 40)"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("601000"), ModeModification));
    // The two proposals start at -1, which is not a possible share, so that a 0 read later really
    // comes from the grid.
    double total = 0, propose = -1, apres = -1;
    carte({
        [&](FrmPlanCp& f) {
            grid::Scroll& g = *f.Grille(QStringLiteral("ANA"));
            total = f.totalAnalytique();
            // The new line is offered what is left to 100: 60 + 40 are already shared, so 0.
            cellule(f.Saisie1, g, 3, QStringLiteral("Poste"), QStringLiteral("c"));
            propose = vb::CDbl(g.DonneeL(3, QStringLiteral("P")));
            cellule(f.Saisie1, g, 2, QStringLiteral("P"), QStringLiteral("30"));
            g.MoveCellule(3, QStringLiteral("P"));
            forms::DoEvents();
            apres = vb::CDbl(g.DonneeL(3, QStringLiteral("P")));
            cellule(f.Saisie1, g, 3, QStringLiteral("Poste"), QStringLiteral("A"));
        },
    });
    EXPECT_EQ(total, 100);
    EXPECT_EQ(propose, 0) << "the lines already make 100 %";
    EXPECT_EQ(apres, 10);
    EXPECT_EQ(textesBoites(), QStringList({ " Ce poste analytique est déjà utilisé." }));
}

TEST_F(GrillesCarteCompte, LesCoordonneesUniquesDeviennentLaPremiereLigneDeLaGrille)
{
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, Nomc) VALUES ('411000', 'Clients', 'Clients')"));
    // The bank details are in PlanTiers only and PlanRib has no row, as for an account kept
    // without the grid.
    execute(QStringLiteral("INSERT INTO PlanTiers (Compte, domi, Banque, GuiChet, comptebqe, Rib) VALUES "
                           "('411000', 'BNP', '20041', '01005', '0500013M026', '06')"));
    ASSERT_TRUE(controleur.InitAff(QStringLiteral("411000"), ModeModification));
    QString domi;
    carte({
        [&](FrmPlanCp& f) {
            domi = vb::CStr(f.Grille(QStringLiteral("RIB"))->DonneeL(1, QStringLiteral("Domi")));
            // Nothing is edited: opening and saving is enough to write the details as a PlanRib
            // row, marked as the main one.
            pilote->clique(f.Bouton(1));
        },
    });
    EXPECT_EQ(domi, QStringLiteral("BNP"));
    EXPECT_EQ(textes(QStringLiteral("SELECT Domi & '|' & IIf(Principal, 'P', '-') FROM PlanRib")),
        QStringList({ "BNP|P" }));
}

} // namespace
