// The reorganisation wizard on a company with the declared structure: the advice refused, a
// forced run, the confirmation, a run with its report, and the all-company loop.

#include "maintenance/fenetres/frmutireorg.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/vb/erreur.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "tests/accounts/fenetres/societe_fenetres.h"
#include "tests/support/fichiers.h"

namespace {

using maintenance::frmUtiReorg;

// The run's services: nothing of the program is closed or reopened.
class ServicesMuets : public maintenance::ServicesReorganisation
{
public:
    // Only the reopening and the version update are written down, each with the company code
    // current at the time of the call, so tests can check both their order and their company.
    QStringList appels;
    // The one service that really acts: the company's database is closed, and RouvreBases below
    // only notes its call without opening it again.
    void FermeBases() override { core::FermeBase(core::base().DbDossier); }
    void MiseEnVeilleFax() override { }
    void ReveilleFax() override { }
    void RouvreBases() override { appels << QStringLiteral("RouvreBases ") + core::dossier().CodeDossier; }
    void MiseAJourVersions() override { appels << QStringLiteral("MiseAJourVersions ") + core::dossier().CodeDossier; }
    void InitialiseDossier() override { }
    void Etape(const QString& nom) override
    {
        // Makes a run fail in its middle: when the step named in etapeEchec is reached, the VB
        // error is raised from inside the reorganisation, as a real failure would be.
        if (nom == etapeEchec) vb::leveErreur(erreur);
    }
    QString etapeEchec; // the step where `erreur` is raised
    int erreur = 0;
};

// The company closed and opened again as the main window does, recorded.
class CommandesEnregistrees : public session::ServicesCommandes
{
public:
    QStringList appels;
    void FermeSociete() override { appels << QStringLiteral("ferme"); }
    // The code is read at the moment of the call, so the list shows which company was current at
    // each opening.
    void RouvreSociete() override { appels << QStringLiteral("ouvre ") + core::dossier().CodeDossier; }
};

// Every test gets company SOC1 as the current one, with silent services installed in place of the
// program's. The window is reached through the opener registered under its name, except in the
// tests of a forced run.
class FenetreReorganisation : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        maintenance::enregistreFenetresReorganisation();
        // The services are handed over by address and belong to the fixture, so TearDown must take
        // them back before the fixture is destroyed.
        maintenance::installeServicesReorganisation(&m_services);
        core::dossier().CodeDossier = QStringLiteral("SOC1");
        // The folders of the other companies made for the all-company loop carry a Ste.Dat too.
        vztest::ecrit(donnees() + QStringLiteral("/SOC1/Ste.Dat"), "Société Un\r\n");
    }
    void TearDown() override
    {
        maintenance::installeServicesReorganisation(nullptr);
        session::RetireOuvreur(QStringLiteral("FrmUtiReorg"));
        session::RetireOuvreur(QStringLiteral("FrmUtiReorgTous"));
        // The hook for forced runs goes with the two openers, so that nothing registered here
        // remains for the next fixture.
        session::installeReorganisationForcee(nullptr);
        SocieteFenetres::TearDown();
    }
    // The form is found as "frmUtiReorg" while its opener is registered as "FrmUtiReorg": the two
    // spellings are not interchangeable in these tests. Gives null when the window is not open.
    frmUtiReorg* fenetre() { return dynamic_cast<frmUtiReorg*>(forms::Pilote::fenetre(QStringLiteral("frmUtiReorg"))); }
    frmUtiReorg& ouvre()
    {
        // The advice box is shown during the opening itself, so its answer must be queued before
        // the call. Buttons are named by their full caption, ampersand included.
        pilote->messages().reponds(QStringLiteral("&Oui"));
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmUtiReorg")));
        frmUtiReorg* f = fenetre();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    ServicesMuets m_services;
};

TEST_F(FenetreReorganisation, LesDeuxOptionsSontBranchees)
{
    for (const char* nom : { "FrmUtiReorg", "FrmUtiReorgTous" }) {
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QString::fromLatin1(nom))) << nom;
        EXPECT_TRUE(session::OuvreurEnregistre(QString::fromLatin1(nom))) << nom;
    }
}

TEST_F(FenetreReorganisation, NonAuConseilNeMontreRien)
{
    pilote->messages().reponds(QStringLiteral("&Non"));
    session::OuvreFenetreParNom(QStringLiteral("FrmUtiReorg"));
    EXPECT_EQ(fenetre(), nullptr);
    // Stops the test if no box was shown, because constFirst() below needs a list that is not
    // empty.
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().constFirst().titre, QStringLiteral("Réorganisation"));
    EXPECT_FALSE(core::base().SansTransaction) << "the switch is put back";
}

TEST_F(FenetreReorganisation, LaPageDOuvertureEtLesOptionsParDefaut)
{
    frmUtiReorg& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Utilitaire de réorganisation de bases de données"));
    EXPECT_EQ(f.PageCourante(), 0);
    // The switch is on for as long as the window is open; other tests check that it goes off again
    // on a refusal and on quitting.
    EXPECT_TRUE(core::base().SansTransaction);
    EXPECT_FALSE(f.Bouton(frmUtiReorg::BoutonDetails).Enabled());
    // The options up to CocheSecurise are ticked by default and those after it are not.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.Coche(i).Valeur(), i <= frmUtiReorg::CocheSecurise ? 1 : 0) << i;
    EXPECT_TRUE(f.Texte1(frmUtiReorg::CocheSecurise).Caption().endsWith(QStringLiteral("sur votre disque dur.)")));
    // The advanced box does two things: it enables the details button and ticks the extended
    // option. Unticking it, further down, takes that tick away.
    f.chAvancee.Valeur(1);
    EXPECT_TRUE(f.Bouton(frmUtiReorg::BoutonDetails).Enabled());
    EXPECT_EQ(f.Coche(frmUtiReorg::CocheEtendu).Valeur(), 1);
    f.Bouton(frmUtiReorg::BoutonDetails).Value(true);
    EXPECT_EQ(f.PageCourante(), 2) << "page 1 is skipped";
    EXPECT_TRUE(f.Coche(0).Visible());
    // The same button works both ways: from page 0 it goes to page 2, and from page 2 it comes
    // back to page 0.
    f.Bouton(frmUtiReorg::BoutonDetails).Value(true);
    EXPECT_EQ(f.PageCourante(), 0);
    f.chAvancee.Valeur(0);
    EXPECT_EQ(f.Coche(frmUtiReorg::CocheEtendu).Valeur(), 0);
    f.Bouton(frmUtiReorg::BoutonQuitter).Value(true);
    EXPECT_EQ(fenetre(), nullptr);
}

TEST_F(FenetreReorganisation, UneReorganisationForceeVerrouilleToutesLesOptions)
{
    // Starts from 0 so that the 2 found below can only come from the forced call.
    core::dossier().EtatDossier = 0;
    frmUtiReorg& f = forms::Nouvelle<frmUtiReorg>();
    // The form is created and called directly, without the opener; true asks for the forced mode,
    // in which the user can change no option.
    ASSERT_TRUE(f.Reorganisation(true));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.Coche(i).Valeur(), 1) << i;
        EXPECT_FALSE(f.Coche(i).Enabled()) << i;
    }
    EXPECT_FALSE(f.chAvancee.Enabled());
    EXPECT_FALSE(f.Bouton(frmUtiReorg::BoutonDetails).Enabled());
    // 2 is the blocked state. It is set as soon as the window is prepared, before any run, and a
    // completed run turns it into 3.
    EXPECT_EQ(core::dossier().EtatDossier, 2);
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << "no advice asked";
    forms::Unload(f);
}

TEST_F(FenetreReorganisation, AnnulerALaConfirmationNeLanceRien)
{
    // A company name made of blanks counts as no name: the question below then speaks of "du
    // dossier" alone.
    core::dossier().RaisonSocialeDossier = QStringLiteral("  ");
    frmUtiReorg& f = ouvre();
    // The "&Oui" queued by ouvre() went to the advice box, so this answer goes to the confirmation
    // that follows it.
    pilote->messages().reponds(QStringLiteral("&Annuler"));
    f.Bouton(frmUtiReorg::BoutonLancer).Value(true);
    EXPECT_EQ(pilote->messages().boites().constLast().texte, QStringLiteral("Confirmez-vous la réorganisation du dossier ?"))
        << pilote->messages().boites().constLast().texte.toStdString();
    EXPECT_EQ(f.PageCourante(), 0);
    EXPECT_TRUE(f.Bouton(frmUtiReorg::BoutonQuitter).Enabled());
    EXPECT_TRUE(m_services.appels.isEmpty());
    // The report file is written by a run, so its absence shows that none began.
    EXPECT_FALSE(QFile::exists(donnees() + QStringLiteral("/SOC1/Analyse.txt")));
    forms::Unload(f);
}

TEST_F(FenetreReorganisation, LancerMontreLeRapportEtDebloqueLeDossier)
{
    core::dossier().RaisonSocialeDossier = QStringLiteral("Société Un");
    // The company starts blocked, so the 3 checked below shows that the run itself released it.
    core::dossier().EtatDossier = 2;
    frmUtiReorg& f = ouvre();
    pilote->messages().reponds(QStringLiteral("&Confirmer"));
    f.Bouton(frmUtiReorg::BoutonLancer).Value(true);
    EXPECT_EQ(f.PageCourante(), 3);
    EXPECT_TRUE(f.SaisieAnalyse.Text().contains(QStringLiteral("Analyse de bases de données")));
    // The closing sentence proves that the report goes to its end; the opening one would also be
    // there after a run that stopped halfway.
    EXPECT_TRUE(f.SaisieAnalyse.Text().contains(QStringLiteral("Fin de l'analyse de bases de données"))) << f.SaisieAnalyse.Text().toStdString();
    EXPECT_EQ(f.TypeAvancement.Caption(), QStringLiteral("Procédure terminée."));
    EXPECT_TRUE(f.VisuRapport.Visible());
    EXPECT_TRUE(f.Bouton(frmUtiReorg::BoutonQuitter).Enabled());
    EXPECT_FALSE(f.Bouton(frmUtiReorg::BoutonLancer).Enabled());
    EXPECT_TRUE(f.Traite());
    EXPECT_EQ(core::dossier().EtatDossier, 3);
    // The order counts: the bases are reopened before the versions are brought up to date, and
    // both calls happen once, on SOC1.
    EXPECT_EQ(m_services.appels, (QStringList { QStringLiteral("RouvreBases SOC1"), QStringLiteral("MiseAJourVersions SOC1") }));
    // Back to the first page from the report, without closing the window.
    f.BoutonNew.Value(true);
    EXPECT_EQ(f.PageCourante(), 0);
    f.Bouton(frmUtiReorg::BoutonQuitter).Value(true);
    EXPECT_FALSE(core::base().SansTransaction);
}

TEST_F(FenetreReorganisation, UneErreurDeContexteRouvreLeDossierEtFermeLaFenetre)
{
    core::dossier().RaisonSocialeDossier = QStringLiteral("Société Un");
    // The failure is planned for a step inside the run, after the bases were closed, to check that
    // the company is still given back.
    m_services.etapeEchec = QStringLiteral("structure 2");
    m_services.erreur = 13;
    frmUtiReorg& f = ouvre();
    f.chAvancee.Valeur(1);
    pilote->messages().reponds(QStringLiteral("&Confirmer"));
    f.Bouton(frmUtiReorg::BoutonLancer).Value(true);
    // Lets the waiting events through, so that a close requested during the error is finished
    // before the window is looked for. f is not used after this point.
    forms::DoEvents();
    EXPECT_TRUE(pilote->messages().boites().constLast().texte.contains(
        QStringLiteral("La réorganisation ne peut s'effectuer")))
        << pilote->messages().boites().constLast().texte.toStdString();
    // The reopening takes place although the run was interrupted.
    EXPECT_TRUE(m_services.appels.contains(QStringLiteral("RouvreBases SOC1")));
    EXPECT_EQ(fenetre(), nullptr);
}

TEST_F(FenetreReorganisation, TousLesDossiersSontReorganisesPuisLeDossierCourantRouvert)
{
    CommandesEnregistrees commandes;
    session::installeServicesCommandes(&commandes);
    for (const char* code : { "SOC2", "SOC3" }) {
        QDir(donnees()).mkpath(QString::fromLatin1(code));
        // SOC2 and SOC3 receive copies of SOC1's database, so each company in the loop has a real
        // structure to reorganise.
        QFile::copy(donnees() + QStringLiteral("/SOC1/Vurezo.mdb"), donnees() + u'/' + QString::fromLatin1(code) + QStringLiteral("/Vurezo.mdb"));
        vztest::ecrit(donnees() + u'/' + QString::fromLatin1(code) + QStringLiteral("/Ste.Dat"), "Autre\r\n");
    }
    // A folder that has its Ste.Dat and yet must be passed over: it does not appear in the
    // openings checked below.
    QDir(donnees()).mkpath(QStringLiteral("ARCH.OLD"));
    vztest::ecrit(donnees() + QStringLiteral("/ARCH.OLD/Ste.Dat"), "Archive\r\n");
    core::FermeBase(core::base().DbDossier);
    session::OuvreFenetreParNom(QStringLiteral("FrmUtiReorgTous"));
    frmUtiReorg* f = fenetre();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LabelLiasse.Caption(), QStringLiteral("Réorganiser tous les dossiers"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << "no advice in all-company mode";
    pilote->messages().reponds(QStringLiteral("&Confirmer"));
    f->Bouton(frmUtiReorg::BoutonLancer).Value(true);
    EXPECT_EQ(pilote->messages().boites().constLast().texte, QStringLiteral("Confirmez-vous la réorganisation de l'ensemble des dossiers ?"));
    // Only the openings are compared; the closings noted between them are filtered out.
    QStringList ouvertures = commandes.appels.filter(QStringLiteral("ouvre"));
    // Three companies give four openings: SOC1, SOC2 and SOC3 in turn, then SOC1 again because it
    // was current at the start.
    EXPECT_EQ(ouvertures, (QStringList { QStringLiteral("ouvre SOC1"), QStringLiteral("ouvre SOC2"), QStringLiteral("ouvre SOC3"),
                              QStringLiteral("ouvre SOC1") }));
    for (const char* code : { "SOC1", "SOC2", "SOC3" })
        EXPECT_TRUE(QFile::exists(donnees() + u'/' + QString::fromLatin1(code) + QStringLiteral("/Analyse.txt"))) << code;
    EXPECT_EQ(core::dossier().CodeDossier, QStringLiteral("SOC1"));
    // The all-company mode ends with its loop, though the window stays open.
    EXPECT_FALSE(f->ToutesSocietes());
    EXPECT_FALSE(maintenance::etatReorganisation().enCours);
    f->Bouton(frmUtiReorg::BoutonQuitter).Value(true);
    // commandes is a local variable, so it is uninstalled before the test returns.
    session::installeServicesCommandes(nullptr);
}

TEST_F(FenetreReorganisation, LaMiseAJourDuDossierForceUneReorganisation)
{
    EXPECT_TRUE(session::OuvreurEnregistre(QStringLiteral("FrmUtiReorg")));
    // A forced run opens the window with every option locked; closing it without a run leaves
    // the company blocked.
    core::dossier().EtatDossier = 0;
    // Prepared before the call, because the forced reorganisation opens its window and only
    // returns once that window is closed.
    pilote->quandAffichee(QStringLiteral("frmUtiReorg"), [](forms::Form& f) { forms::Unload(f); });
    // False tells the caller that no reorganisation was done.
    EXPECT_FALSE(session::servicesChargement().Reorganisation());
    EXPECT_EQ(core::dossier().EtatDossier, 2);
}

// The keys of the wizard, pressed in turn from page 0 with the advanced options ticked.
TEST_F(FenetreReorganisation, LesTouchesDeNavigation)
{
    frmUtiReorg& f = ouvre();
    // The details button is disabled until this box is ticked, and page 2 is the page it leads to.
    f.chAvancee.Valeur(1);
    pilote->focus(f.chAvancee);
    struct Cas
    {
        int touche;
        bool precedentActif;
        int page;
    };
    // Page Up and the right arrow go forward except on page 2, F2 goes back from it, Page Down and
    // the left arrow press "Précédent" only when it may be pressed.
    const Cas cas[] = { { forms::vbKeyPageUp, false, 2 }, { forms::vbKeyRight, false, 2 }, { forms::vbKeyPageDown, false, 2 },
        { forms::vbKeyLeft, true, 0 }, { forms::vbKeyRight, false, 2 }, { forms::vbKeyPageDown, true, 0 }, { forms::vbKeyF2, false, 0 },
        { forms::vbKeyReturn, false, 2 }, { forms::vbKeyF2, false, 0 } };
    // The cases form one path, each starting on the page where the last one ended: 0 to 2, two
    // keys without effect, back to 0, to 2, to 0, F2 without effect on page 0, Enter to 2, F2 back
    // to 0. Moving a row changes what the following ones expect.
    for (const Cas& c : cas) {
        // The state of the button is forced for each key, so that a case does not depend on what
        // the page change left behind.
        f.Bouton(frmUtiReorg::BoutonPrecedent).Enabled(c.precedentActif);
        pilote->touche(c.touche);
        EXPECT_EQ(f.PageCourante(), c.page) << c.touche;
    }
    forms::Unload(f);
}

TEST_F(FenetreReorganisation, UnDoubleClicSurLeTitreChangeLesCouleurs)
{
    frmUtiReorg& f = ouvre();
    EXPECT_EQ(f.StyleCouleurs(), 0);
    EXPECT_EQ(f.BackColor(), forms::couleurs::vbButtonFace);
    EXPECT_EQ(f.Text1.ForeColor(), 0x800000);
    EXPECT_FALSE(f.imgDecors.Visible());
    forms::Pilote::doubleClique(f.Image1);
    EXPECT_EQ(f.StyleCouleurs(), 1);
    // VB colours hold blue in the high byte: 14054755 is 0xD67563, that is red 99, green 117 and
    // blue 214.
    EXPECT_EQ(f.BackColor(), 14054755) << "page 0 blue";
    EXPECT_EQ(f.Text1.ForeColor(), forms::couleurs::vbWhite);
    EXPECT_EQ(f.chAvancee.ForeColor(), forms::couleurs::vbWhite);
    EXPECT_TRUE(f.imgDecors.Visible());
    // The option text keeps its dark blue on white and does not follow the white text of page 0,
    // where it could not be read on its own background.
    EXPECT_EQ(f.Texte1(0).ForeColor(), 0x800000);
    EXPECT_EQ(f.Texte1(0).BackColor(), forms::couleurs::vbWhite);
    f.chAvancee.Valeur(1);
    f.Bouton(frmUtiReorg::BoutonDetails).Value(true);
    EXPECT_EQ(f.BackColor(), forms::couleurs::vbWhite) << "the other pages white";
    // The decoration belongs to page 0 only, and leaving that page hides it even though the colour
    // style is still 1.
    EXPECT_FALSE(f.imgDecors.Visible());
    // The second double click is made from page 2: the style goes back to 0 from there as well,
    // not just from the first page.
    forms::Pilote::doubleClique(f.Image1);
    EXPECT_EQ(f.StyleCouleurs(), 0);
    EXPECT_EQ(f.BackColor(), forms::couleurs::vbButtonFace);
    EXPECT_EQ(f.Texte1(0).BackColor(), forms::couleurs::vbButtonFace);
    forms::Unload(f);
}

} // namespace
