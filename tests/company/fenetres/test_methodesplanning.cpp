// The backup methods window and the weekly plan window driven by keys: a folder method and a
// method of commands created, changed after a question, deleted; the checks' messages; a
// removable unit forcing compression; the plan's days checked, stored, moved through with Enter,
// and read again on return from the methods window.

#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmplanning.h"
#include "company/fenetres/methodesauve.h"
#include "company/methodessauvegarde.h"
#include "company/societes.h"
#include "core/ini.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/win/chemins.h"

#include <QDir>

using namespace company;

namespace {

class MethodesFenetres : public CompanyFenetresTest
{
protected:
    // The folder and both databases are made before OuvreSte, so the opening finds its files and
    // raises no box; a box would upset the tests that compare the messages. The services are not
    // replaced here, so the opening is the subsystem's own.
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        registre().CleSociete(QStringLiteral("SOC1"));
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb")).Close();
        dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/PrmEdt.mdb")).Close();
        servicesSociete().OuvreSte();
    }
    // The order matters: the errors are read from the driver, the driver is released with its
    // windows out of use, and then the company's databases are closed.
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        servicesSociete().FermeDossier();
        CompanyFenetresTest::TearDown();
    }
    // Serves both windows. The pending events are run before returning, so what the window does at
    // opening is finished when a test reads its controls.
    template <class F> F& ouvre()
    {
        auto& f = forms::Instance<F>();
        f.Show();
        forms::DoEvents();
        return f;
    }
    // Methods are kept in the ini file in sections numbered from 0: lit(0, "Nom") reads the name
    // in "Méthode 0".
    static QString lit(int n, const QString& cle)
    {
        return core::LitIni(QStringLiteral("Méthode ") + QString::number(n), cle);
    }
    // Saves a picture when VZ_IMAGES names a folder and does nothing otherwise, so the tests can
    // call it in passing.
    void image(forms::Form& f, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
    }
};

} // namespace

TEST_F(MethodesFenetres, UneMethodeDossierSeCreeSeRelitEtSEcraseApresLaQuestion)
{
    auto& f = ouvre<MethodeSauve>();
    EXPECT_EQ(f.Caption(), QStringLiteral("Méthode de sauvegarde/restauration"));
    EXPECT_FALSE(f.Compression.Enabled());
    pilote->saisit(f.Nom, QStringLiteral("Hebdo"));
    pilote->saisit(f.Saisie, QStringLiteral("E:\\Save\\"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(lit(0, QStringLiteral("Nom")), QStringLiteral("Hebdo"));
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("E:\\Save"));
    EXPECT_EQ(lit(0, QStringLiteral("Standard")), QStringLiteral("1"));
    // The window is reset and lists the new method.
    EXPECT_TRUE(f.Nom.Text().isEmpty());
    ASSERT_EQ(f.Nom.ListCount(), 1);

    // Chosen again: loaded unchanged; Valider stores nothing and asks nothing.
    f.Nom.ListIndex(0);
    EXPECT_EQ(f.Saisie.Text(), QStringLiteral("E:\\Save"));
    // Loading a method fills the same boxes as typing does, yet must not mark it as changed;
    // otherwise Valider would ask whether to overwrite it.
    EXPECT_FALSE(f.Modifie);
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(textesBoites().isEmpty());

    // Changed: the question, answered Non, keeps the method; answered Oui, overwrites it.
    f.Nom.ListIndex(0);
    pilote->saisit(f.Saisie, QStringLiteral("F:\\Autre"));
    // Answers are numbered from 1 in button order, so 2 is Non and 1, used further on, is Oui.
    pilote->messages().reponds(2);
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Cette méthode existe déjà .\nVoulez-vous l'écraser ?") });
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("E:\\Save"));
    // The method is chosen again to start from its stored folder, still E:\Save, before the same
    // change is made and accepted this time.
    f.Nom.ListIndex(0);
    pilote->saisit(f.Saisie, QStringLiteral("F:\\Autre"));
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("F:\\Autre"));
    // The overwriting reuses section 0; a second entry with the same name would show here.
    EXPECT_EQ(NomsMethodes(), QStringList { QStringLiteral("Hebdo") });
}

TEST_F(MethodesFenetres, LesControlesParlentEtUneUniteAmovibleImposeLaCompression)
{
    auto& f = ouvre<MethodeSauve>();
    pilote->saisit(f.Nom, QStringLiteral("Réseau"));
    // Once the C++ escapes are removed this is \\srv\x. The unit is its first two characters, the
    // two backslashes the message quotes, which name no drive.
    pilote->saisit(f.Saisie, QStringLiteral("\\\\srv\\x"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("L'unité saisie n'est pas valide : \\\\ .") });
    EXPECT_EQ(f.ActiveControl(), &f.Saisie);
    EXPECT_TRUE(NomsMethodes().isEmpty());

    // Drive A is a removable unit: compression checked and greyed.
    pilote->saisit(f.Saisie, QStringLiteral("A:\\"));
    // The unit is examined when the folder box is left, so the focus has to move before the
    // compression box is read.
    pilote->focus(f.Nom);
    EXPECT_EQ(f.Compression.Value(), forms::vbChecked);
    EXPECT_FALSE(f.Compression.Enabled());
    pilote->saisit(f.Saisie, QStringLiteral("C:\\svg"));
    pilote->focus(f.Nom);
    // A fixed unit gives the choice back: the box can be changed again.
    EXPECT_TRUE(f.Compression.Enabled());
    image(f, QStringLiteral("methode-dossier.png"));
}

TEST_F(MethodesFenetres, UneMethodeDeCommandesRevientEnDeuxLignesEtSeSupprime)
{
    auto& f = ouvre<MethodeSauve>();
    pilote->saisit(f.Nom, QStringLiteral("Bande"));
    // Option 1 is the method made of commands: the folder box is greyed and the two command boxes,
    // backup then restore, open up.
    pilote->clique(f.SSOption(1));
    EXPECT_FALSE(f.Saisie.Enabled());
    EXPECT_TRUE(f.Text(0).Enabled());
    pilote->focus(f.Text(0));
    // Two commands, one per line. The restore box is still empty, so Valider refuses and moves the
    // focus there.
    f.Text(0).Text(QStringLiteral("tar cf /b/$Dossier.tar\nsync"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Les commandes de restauration doivent être renseignées") });
    EXPECT_EQ(f.ActiveControl(), &f.Text(1));
    f.Text(1).Text(QStringLiteral("tar xf /b/$Dossier.tar"));
    image(f, QStringLiteral("methode-avancee.png"));
    pilote->touche(forms::vbKeyF2);
    // "Standard" is 0 for a method of commands and 1 for a folder.
    EXPECT_EQ(lit(0, QStringLiteral("Standard")), QStringLiteral("0"));

    f.Nom.ListIndex(0);
    EXPECT_TRUE(f.SSOption(1).Value());
    // The line break survives being stored in the ini file, where a value takes one line: both
    // commands come back separate.
    EXPECT_EQ(f.Text(0).Text().split(QLatin1Char('\n')).size(), 2);
    // F10 deletes the method loaded in the window, which then returns to its initial state with
    // option 0 selected.
    pilote->touche(forms::vbKeyF10);
    EXPECT_TRUE(NomsMethodes().isEmpty());
    EXPECT_EQ(f.Nom.ListCount(), 0);
    EXPECT_TRUE(f.SSOption(0).Value());
}

TEST_F(MethodesFenetres, LePlanningVerifieSesJoursEtLesEnregistre)
{
    // Ten methods are written, one more than the nine a day offers: M0 to M8 are listed, and M9
    // serves below as a name that is refused.
    for (int n = 0; n < 10; ++n)
        core::EcritIni(QStringLiteral("Méthode ") + QString::number(n), QStringLiteral("Nom"),
            QString(QStringLiteral("M") + QString::number(n)));
    auto& f = ouvre<FrmPlanning>();
    EXPECT_EQ(f.Caption(), QStringLiteral("Planning"));
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(f.saisie(i).Text().isEmpty());
        EXPECT_EQ(f.saisie(i).ListCount(), 9);
    }
    // Enter moves to the next day, from Dimanche back to Lundi.
    pilote->focus(f.saisie(6));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.saisie(0));

    pilote->saisit(f.saisie(0), QStringLiteral("M0"));
    // Day 2 is wrong while day 0 is right, so the focus must land on day 2, the one at fault, and
    // the window stays open.
    pilote->saisit(f.saisie(2), QStringLiteral("M9"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("La méhode saisie n'existe pas.") });
    EXPECT_EQ(f.ActiveControl(), &f.saisie(2));
    EXPECT_TRUE(f.Loaded());
    // The name must match in case too: "m1" is not accepted for M1.
    pilote->saisit(f.saisie(2), QStringLiteral("m1"));
    EXPECT_FALSE(f.TestOk());
    // M8 is the last name offered, at the limit of what the check accepts.
    pilote->saisit(f.saisie(2), QStringLiteral("M8"));
    image(f, QStringLiteral("planning.png"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPlanning")));
    // One entry per day, empty where no method was chosen, so the position in the list gives the
    // day: 0 and 2 here.
    EXPECT_EQ(LitPlanning(),
        (QStringList { QStringLiteral("M0"), {}, QStringLiteral("M8"), {}, {}, {}, {} }));
}

TEST_F(MethodesFenetres, LeRetourDesMethodesRelitLePlanningEtOublieLesJoursNonValides)
{
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Hebdo"));
    // The mark after the 1 is read as compression, as the checked box shows further down.
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Standard"), QStringLiteral("1 (+)"));
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Sauvegarde"), QStringLiteral("C:\\svg"));
    // Seven empty entries, one per day. The list needs its full length before the second day can
    // be set by index.
    QStringList jours(7);
    jours[1] = QStringLiteral("Hebdo");
    EcritPlanning(jours);
    auto& f = ouvre<FrmPlanning>();
    EXPECT_EQ(f.saisie(1).Text(), QStringLiteral("Hebdo"));
    // Typed but not validated: this is the day that must be forgotten on return.
    pilote->saisit(f.saisie(0), QStringLiteral("Hebdo"));
    pilote->touche(forms::vbKeyF7);
    ASSERT_TRUE(pilote->attendOuverture(QStringLiteral("MethodeSauve")));
    auto& m = forms::Instance<MethodeSauve>();
    // The methods window opens on the method of the day left last.
    EXPECT_EQ(m.Nom.Text(), QStringLiteral("Hebdo"));
    // The folder box shows the folder as a user of this computer reads it.
    EXPECT_EQ(m.Saisie.Text(), win::cheminLinux(QStringLiteral("C:\\svg")));
    EXPECT_EQ(m.Compression.Value(), forms::vbChecked);
    pilote->touche(forms::vbKeyEscape);
    pilote->clique(m.Bouton(0));
    ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("MethodeSauve")));
    // The plan is read again once the methods window has closed, so the pending events are run
    // before its days are checked.
    forms::DoEvents();
    // The first day goes back to what is stored, nothing, while the second keeps its saved method.
    EXPECT_TRUE(f.saisie(0).Text().isEmpty());
    EXPECT_EQ(f.saisie(1).Text(), QStringLiteral("Hebdo"));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmPlanning")));
}
