// The backup window: its list of methods, a backup by a method of the INI file run from Valider
// with the progress in the window, the default method kept in table SauveGarde, and the restore
// mode's secured check box.

#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmsauveresto2.h"
#include "company/societes.h"
#include "core/ini.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/horloge.h"

#include <QDir>
#include <QFile>

using namespace company;

namespace {

class SauveRestoFenetre : public CompanyFenetresTest
{
protected:
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        ASSERT_TRUE(registre().InitTache());
        registre().CleSociete(QStringLiteral("SOC1"));
        QDir(donnees()).mkpath(QStringLiteral("SOC1"));
        QDir(tmp.path()).mkpath(QStringLiteral("svg"));
        dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb")).Close();
        dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/PrmEdt.mdb")).Close();
        servicesSociete().OuvreSte();
        core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Réseau"));
        core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("standard"), QStringLiteral("1+"));
        core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("sauvegarde"), svgWin());
        core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("restauration"), svgWin());
        core::EcritIni(QStringLiteral("Méthode 1"), QStringLiteral("Nom"), QStringLiteral("Copie"));
        core::EcritIni(QStringLiteral("Méthode 1"), QStringLiteral("standard"), QStringLiteral("1"));
        core::EcritIni(QStringLiteral("Méthode 1"), QStringLiteral("sauvegarde"),
            QString(svgWin() + QStringLiteral("\\copies")));
        core::EcritIni(QStringLiteral("Méthode 1"), QStringLiteral("Mode sécurisé"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        servicesSociete().FermeDossier();
        CompanyFenetresTest::TearDown();
    }
    FrmSauveResto2& ouvre(const QString& sens)
    {
        auto& f = forms::Instance<FrmSauveResto2>();
        f.TypeSR = sens;
        f.Show();
        forms::DoEvents();
        return f;
    }
    QString svgWin() const { return vztest::dossierWindows(tmp.path() + QStringLiteral("/svg")); }
};

} // namespace

TEST_F(SauveRestoFenetre, LaListeOffreLaMethodeStandardPuisLesMethodesDuFichier)
{
    auto& f = ouvre(QStringLiteral("1"));
    EXPECT_EQ(f.Caption(), QStringLiteral("Sauvegarde"));
    ASSERT_EQ(f.ListeMethode.ListCount(), 3);
    EXPECT_EQ(f.ListeMethode.List(0), QStringLiteral("Méthode standard"));
    EXPECT_EQ(f.ListeMethode.List(2), QStringLiteral("Copie\t\tS"));
    EXPECT_EQ(f.ListeMethode.ListIndex(), 0);
    EXPECT_FALSE(f.chSecu.Visible());
    f.ListeMethode.ListIndex(1);
    EXPECT_EQ(f.comment.Caption(), svgWin());
    EXPECT_TRUE(f.Infos.Caption().startsWith(QStringLiteral("Aucune information")));
}

TEST_F(SauveRestoFenetre, ValiderSauvegardeParLaMethodeEtGardeLeDefaut)
{
    auto& f = ouvre(QStringLiteral("1"));
    f.ListeMethode.ListIndex(1);
    f.Defaut.Value(1);
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/svg/SOC1.zip")));
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("La sauvegarde est terminée") });
    EXPECT_EQ(LitReglageSauvegarde().defaut, 1);
    EXPECT_TRUE(SauvegardeDuJour(vb::Date()));

    auto& g = ouvre(QStringLiteral("2"));
    EXPECT_EQ(g.Caption(), QStringLiteral("Restauration"));
    EXPECT_EQ(g.ListeMethode.ListIndex(), 1);
    EXPECT_TRUE(g.chSecu.Visible());
    EXPECT_TRUE(g.Infos.Caption().startsWith(QStringLiteral("Dernière sauvegarde le ")))
        << g.Infos.Caption().toStdString();
}

TEST_F(SauveRestoFenetre, UneProgressionSansTotalFermeLaFenetreHorsTraitement)
{
    // While Valider runs the close is refused and the display goes on.
    FrmSauveResto2& f = ouvre(QStringLiteral("1"));
    f.TraitementEnCours = true;
    f.SetProgress(0, 0);
    EXPECT_TRUE(f.Loaded());
    f.FinProgress();
    f.TraitementEnCours = false;
    f.SetProgress(0, 0);
    EXPECT_FALSE(f.Loaded());
}

TEST_F(SauveRestoFenetre, ImageDeLaFenetre)
{
    auto& f = ouvre(QStringLiteral("1"));
    f.ListeMethode.ListIndex(1);
    forms::DoEvents();
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    if (!dossier.isEmpty()) {
        EXPECT_TRUE(pilote->capture(
            f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("sauvegarde.png"))));
    }
    EXPECT_EQ(f.Caption(), QStringLiteral("Sauvegarde"));
}

TEST_F(SauveRestoFenetre, UneSauvegardeDeSecuriteEchoueeArreteLaRestauration)
{
    auto& f = ouvre(QStringLiteral("1"));
    f.ListeMethode.ListIndex(1);
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    ASSERT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/svg/SOC1.zip")));
    vztest::ecrit(donnees() + QStringLiteral("/SOC1/apres.txt"), "écrit après la sauvegarde");
    // The safety archive cannot be written: a folder holds its name.
    QDir(donnees()).mkpath(QStringLiteral("_SOC1.zip"));

    auto& g = ouvre(QStringLiteral("2"));
    g.ListeMethode.ListIndex(1);
    g.chSecu.Value(1);
    for (int i = 0; i < 6; ++i)
        pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().last().contains(QStringLiteral("La restauration est annulée.")))
        << textesBoites().join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(donnees() + QStringLiteral("/SOC1/apres.txt")));
    EXPECT_FALSE(core::base().DbDossier.isNothing());
}
