// The backup window: its list of methods, a backup by a method of the INI file run from Valider
// with the progress in the window, the default method kept in table SauveGarde, and the restore
// mode's secured check box.

#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmsauveresto2.h"
#include "company/societes.h"
#include "core/ini.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/horloge.h"

#include "platform/win/supports.h"
#include "tests/support/fichiers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QWidget>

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
    // The method's folder as a user of this computer reads it.
    EXPECT_EQ(f.comment.Caption(), tmp.path() + QStringLiteral("/svg/"));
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

// The history of backups cannot be written (a folder holds its name): the backup does not start
// and the window says so.
TEST_F(SauveRestoFenetre, UnHistoriqueImpossibleAEcrireArreteLaSauvegarde)
{
    ASSERT_TRUE(QDir(donnees()).mkpath(QStringLiteral("svgrst.irs/bloque")));
    auto& f = ouvre(QStringLiteral("1"));
    f.ListeMethode.ListIndex(1);
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    EXPECT_FALSE(QFile::exists(tmp.path() + QStringLiteral("/svg/SOC1.zip")));
    const QStringList boites = textesBoites();
    EXPECT_TRUE(boites.contains(
        QStringLiteral("Fermez votre logiciel, puis essayer de nouveau de lancer une sauvegarde.")))
        << boites.join(u'|').toStdString();
    EXPECT_FALSE(boites.contains(QStringLiteral("La sauvegarde est terminée")));
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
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

// Every visible control lies inside the client area of its parent, for a backup and for a
// restore (which makes room for the list of backups): the buttons are never cut at the bottom.
TEST_F(SauveRestoFenetre, LesControlesTiennentDansLaFenetre)
{
    for (const QString& sens : { QStringLiteral("1"), QStringLiteral("2") }) {
        auto& f = ouvre(sens);
        QStringList dehors;
        const auto enfants = f.widget()->findChildren<QWidget*>();
        for (const QWidget* w : enfants) {
            if (!w->isVisible() || w->isWindow() || !w->parentWidget()) continue;
            if (!w->parentWidget()->contentsRect().contains(w->geometry()))
                dehors << w->objectName() + QStringLiteral(" ")
                        + QString::fromLatin1(w->metaObject()->className());
        }
        EXPECT_TRUE(dehors.isEmpty()) << sens.toStdString() << ": " << dehors.join(u'\n').toStdString();
        forms::Unload(f);
        forms::DoEvents();
    }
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

// The unit list of the standard method shows the removable media mounted on this computer by
// their labels (a folder the platform reports as one, of a stated size); the floppy drives of the
// machine root are not offered. A backup larger than the medium's free space is refused with the
// message of a full disk, and nothing is written on it; with room, the archive goes there and the
// medium is remembered by its label.
TEST_F(SauveRestoFenetre, LaMethodeStandardSauvegardeSurUnSupportMonteSelonSaPlace)
{
    const QString media = tmp.path() + QStringLiteral("/media");
    QDir().mkpath(media + QStringLiteral("/CLE_USB"));
    win::definitRacinesSupports({ media });
    // A medium of 8,000,000 bytes (one archive, no volumes), nearly full.
    vztest::ecrit(racine() + QStringLiteral("/supports.ini"), "[CLE_USB]\nTaille=8000000\n");
    QFile plein(media + QStringLiteral("/CLE_USB/photos.dat"));
    ASSERT_TRUE(plein.open(QIODevice::WriteOnly));
    ASSERT_TRUE(plein.resize(8000000 - 100));
    plein.close();

    auto& f = ouvre(QStringLiteral("1"));
    f.ListeMethode.ListIndex(0);
    ASSERT_EQ(f.Drive1.ListCount(), 1);
    EXPECT_EQ(f.Drive1.List(0), QStringLiteral("CLE_USB"));
    EXPECT_TRUE(f.Drive1.Visible());
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    EXPECT_EQ(textesBoites(),
        (QStringList {
            QStringLiteral("Veuillez insérer la disquette N° 1 dans le lecteur CLE_USB\n\nAttention: Toutes "
                           "les données contenues sur le support seront effacées !"),
            QStringLiteral("Le disque est plein\n La sauvegarde est annulée. ") }))
        << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(QDir(media + QStringLiteral("/CLE_USB")).entryList(QDir::Files),
        QStringList { QStringLiteral("photos.dat") });
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));

    // Room made on the medium: the archive is written there.
    ASSERT_TRUE(QFile::remove(media + QStringLiteral("/CLE_USB/photos.dat")));
    const qsizetype avant = textesBoites().size();
    auto& g = ouvre(QStringLiteral("1"));
    g.ListeMethode.ListIndex(0);
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    EXPECT_TRUE(QFile::exists(media + QStringLiteral("/CLE_USB/SOC1.zip")));
    EXPECT_EQ(textesBoites().value(avant + 1), QStringLiteral("La sauvegarde est terminée"));
    EXPECT_EQ(LitReglageSauvegarde().unite, QStringLiteral("CLE_USB"));
    win::definitRacinesSupports({});
}

// Without a mounted medium the unit list says so, and Valider on the standard method points to
// the methods instead of asking for a medium.
TEST_F(SauveRestoFenetre, SansSupportMonteLaListeLeDitEtValiderRenvoieAuxMethodes)
{
    win::definitRacinesSupports({ tmp.path() + QStringLiteral("/aucun-support") });
    auto& f = ouvre(QStringLiteral("1"));
    f.ListeMethode.ListIndex(0);
    ASSERT_EQ(f.Drive1.ListCount(), 1);
    EXPECT_EQ(f.Drive1.List(0), QStringLiteral("Aucun support amovible"));
    EXPECT_TRUE(f.Infos.Caption().contains(QStringLiteral("choisissez une méthode de sauvegarde")))
        << f.Infos.Caption().toStdString();
    pilote->touche(forms::vbKeyF2);
    EXPECT_EQ(textesBoites(),
        QStringList {
            QStringLiteral("Aucun support amovible (clé USB, carte) n'est branché.\nBranchez-en un, ou "
                           "choisissez une méthode de sauvegarde dans la liste.") });
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(SauvegardeDuJour(vb::Date()));
    win::definitRacinesSupports({});
}

// A restore by a method of a folder lists the backups the folder holds, each with its date: the
// company's own and another company's of the data folder, not a file of no company.
TEST_F(SauveRestoFenetre, LaRestaurationMontreLesSauvegardesDuDossierAvecLeurDate)
{
    QDir(donnees()).mkpath(QStringLiteral("SOC2"));
    for (const char* nom : { "SOC1.zip", "SOC2.zip", "photos.zip" })
        vztest::ecrit(tmp.path() + QStringLiteral("/svg/") + QString::fromLatin1(nom), "PK");
    auto& f = ouvre(QStringLiteral("2"));
    f.ListeMethode.ListIndex(1);
    const QString jour = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    // Above, what the window says of the company's own last backup; below, the folder's backups.
    ASSERT_TRUE(f.Infos.Caption().startsWith(QStringLiteral("Dernière sauvegarde le ")))
        << f.Infos.Caption().toStdString();
    EXPECT_TRUE(f.ListeSauvegardes.Visible());
    EXPECT_EQ(f.TxtSauvegardes.Caption(), QStringLiteral("Sauvegardes de ce dossier :"));
    ASSERT_EQ(f.ListeSauvegardes.ListCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString l = f.ListeSauvegardes.List(i);
        EXPECT_TRUE(
            l.startsWith(QStringLiteral("SOC")) && l.contains(QStringLiteral(" sauvegardé le ") + jour))
            << l.toStdString();
    }
    // The company's own is proposed.
    EXPECT_TRUE(f.ListeSauvegardes.List(f.ListeSauvegardes.ListIndex()).startsWith(QStringLiteral("SOC1 ")));
    // A backup has no such list.
    f.ListeMethode.ListIndex(0);
    EXPECT_FALSE(f.ListeSauvegardes.Visible());
}

// A method of dated archives keeps each backup beside the earlier ones; the restore takes the one
// picked in the folder's list with the mouse, here the older: its data comes back.
TEST_F(SauveRestoFenetre, LaRestaurationPrendLaSauvegardeChoisieDansLaListe)
{
    core::EcritIni(QStringLiteral("Méthode 0"), CleArchivesDatees, QStringLiteral("O"));
    dao::Database& db = core::base().DbDossier;
    for (const char* table : { "DefSte", "PlanCp", "Journaux", "EcrEnt" })
        db.Execute(QStringLiteral("CREATE TABLE %1 (Code TEXT(10))").arg(QLatin1String(table)));
    db.Execute(QStringLiteral("CREATE TABLE Ecritures (Libelle TEXT(40))"));
    const auto libelles = [] {
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Libelle FROM Ecritures ORDER BY Libelle"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r << vb::CStr(rs(QStringLiteral("Libelle")).Value());
        rs.Close();
        return r;
    };
    const auto sauvegarde = [&] {
        auto& f = ouvre(QStringLiteral("1"));
        f.ListeMethode.ListIndex(1);
        pilote->messages().reponds(1);
        pilote->touche(forms::vbKeyF2);
        ASSERT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    };
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Ecritures VALUES ('premiere')"));
    ASSERT_NO_FATAL_FAILURE(sauvegarde());
    core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Ecritures VALUES ('seconde')"));
    ASSERT_NO_FATAL_FAILURE(sauvegarde());
    EXPECT_EQ(textesBoites(),
        QStringList(
            { QStringLiteral("La sauvegarde est terminée"), QStringLiteral("La sauvegarde est terminée") }));

    // Two archives, each named by its moment, none replaced.
    const QStringList archives = QDir(tmp.path() + QStringLiteral("/svg"))
                                     .entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name);
    ASSERT_EQ(archives.size(), 2) << archives.join(u' ').toStdString();
    const QRegularExpression forme(
        QStringLiteral("^SOC1\\.\\d{4}-\\d\\d-\\d\\d_\\d\\dh\\d\\dm\\d\\d(_\\d+)?\\.zip$"));
    for (const QString& a : archives)
        EXPECT_TRUE(forme.match(a).hasMatch()) << a.toStdString();

    auto& f = ouvre(QStringLiteral("2"));
    f.ListeMethode.ListIndex(1);
    ASSERT_EQ(f.ListeSauvegardes.ListCount(), 2);
    EXPECT_EQ(f.ListeSauvegardes.ListIndex(), 0);
    EXPECT_TRUE(f.Infos.Caption().startsWith(QStringLiteral("Dernière sauvegarde le ")))
        << f.Infos.Caption().toStdString();
    // The older, below the newer: a click on the second line.
    auto* liste = qobject_cast<QListWidget*>(f.ListeSauvegardes.widget());
    ASSERT_NE(liste, nullptr);
    const QPoint seconde = liste->viewport()->mapTo(liste, liste->visualItemRect(liste->item(1)).center());
    pilote->cliqueEn(f.ListeSauvegardes, seconde.x(), seconde.y());
    ASSERT_EQ(f.ListeSauvegardes.ListIndex(), 1);
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->messages().reponds(1);
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("FrmSauveResto2")));
    EXPECT_TRUE(textesBoites().contains(QStringLiteral("La restauration est terminée.")))
        << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(libelles(), QStringList { QStringLiteral("premiere") });
    // Restoring changes neither archive.
    EXPECT_EQ(QDir(tmp.path() + QStringLiteral("/svg"))
                  .entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name),
        archives);
}

// A method whose folder lies on a removable medium restores as the medium's set is read, asking
// about each archive in turn: the window offers no choice among them.
TEST_F(SauveRestoFenetre, UneMethodeSurUnSupportAmovibleNeProposePasDeChoix)
{
    const QString media = tmp.path() + QStringLiteral("/media");
    QDir().mkpath(media + QStringLiteral("/CLE_USB"));
    win::definitRacinesSupports({ media });
    vztest::ecrit(media + QStringLiteral("/CLE_USB/SOC1.zip"), "PK");
    const QString cle = vztest::dossierWindows(media + QStringLiteral("/CLE_USB"));
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("sauvegarde"), cle);
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("restauration"), cle);
    auto& f = ouvre(QStringLiteral("2"));
    f.ListeMethode.ListIndex(1);
    EXPECT_FALSE(f.ListeSauvegardes.Visible());
    EXPECT_TRUE(f.Infos.Caption().startsWith(QStringLiteral("Dernière sauvegarde le ")))
        << f.Infos.Caption().toStdString();
    win::definitRacinesSupports({});
}

// The window comes back where the user left it; its lists turn white with the focus (the dates
// light yellow with the methods') and back to the lightened button face without it.
TEST_F(SauveRestoFenetre, LaFenetreReprendSaPlaceEtSesListesSeColorentAuFocus)
{
    // The places of the windows, kept in the company database as every company has them.
    core::base().DbDossier.Execute(QStringLiteral(
        "CREATE TABLE SysPositFiches (Fiche TEXT(50), PosteFiche TEXT(10), [Left] LONG, [Top] LONG, "
        "[Width] LONG, [Height] LONG)"));
    auto& f = ouvre(QStringLiteral("1"));
    const long clair = qorctl::Eclaircir(0xC0C0C0);
    EXPECT_EQ(f.Drive1.BackColor(), clair);
    pilote->focus(f.ListeMethode);
    EXPECT_EQ(f.ListeMethode.BackColor(), 0xFFFFFF);
    EXPECT_EQ(f.Infos.BackColor(), 0xC0FFFF);
    pilote->focus(f.Bouton(1));
    EXPECT_EQ(f.ListeMethode.BackColor(), clair);
    EXPECT_EQ(f.Infos.BackColor(), clair);

    f.Move(600, 900);
    const double gauche = f.Left(), haut = f.Top();
    forms::Unload(f);
    auto& g = ouvre(QStringLiteral("2"));
    // Within the frame's few pixels that the platform adds or takes.
    EXPECT_NEAR(g.Left(), gauche, 45);
    EXPECT_NEAR(g.Top(), haut, 45);
}

// Moving the selection off the default method unchecks "Défaut" on the screen without changing the
// company's default: only the user's click on the box does.
TEST_F(SauveRestoFenetre, ParcourirLaListeNeChangePasLaMethodeParDefaut)
{
    EcritReglageSauvegarde({ true, 1, QString() });
    auto& f = ouvre(QStringLiteral("1"));
    EXPECT_EQ(f.ListeMethode.ListIndex(), 1);
    EXPECT_EQ(f.Defaut.Value(), 1);
    f.ListeMethode.ListIndex(2);
    EXPECT_EQ(f.Defaut.Value(), 0);
    EXPECT_EQ(LitReglageSauvegarde().defaut, 1);
    pilote->clique(f.Defaut);
    EXPECT_EQ(LitReglageSauvegarde().defaut, 2);
}
