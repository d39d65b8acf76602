// The file and folder boxes on Linux: the program proposes Windows paths (upper-cased folders,
// drive letters); the box shows the Linux path in the real case of what exists, opens in the
// proposed file's folder, and gives the program back the Windows form of what the user chose.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/pilote.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"

using namespace forms;

namespace {

class frmBoites : public Form
{
public:
    frmBoites()
        : Form("frmBoites")
    {
    }
    CommonDialog Dialogue { this, "Dialogue" };
};

// A data folder as the disk holds it: "Données" composed, "Comptabilité" decomposed (as some
// systems write accents), a company folder and one of its files.
class BoitesFichiers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.filePath(QStringLiteral("machine")));
        base = temp.filePath(QStringLiteral("Base"));
        soc = base + QStringLiteral("/Données/SOC01");
        nfd = base + QStringLiteral("/Comptabilite\u0301");
        ASSERT_TRUE(QDir().mkpath(soc));
        ASSERT_TRUE(QDir().mkpath(nfd));
        QFile f(soc + QStringLiteral("/Journal été.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override { win::definitRacineMachine({}); }

    // The folder as the program holds it: its Windows form, upper-cased.
    QString enWindows(const QString& suite) const { return (win::cheminWindows(base) + suite).toUpper(); }

    // Runs the box of the desktop; `dedans` acts in it as the user does.
    void avecBoiteDuBureau(
        const std::function<void()>& ouvre, const std::function<void(QFileDialog&)>& dedans)
    {
        auto script = installePresentateurDialogues(std::make_unique<PresentateurDialoguesEcran>());
        bool vue = false;
        QTimer::singleShot(0, [&] {
            auto* boite = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!boite) return;
            vue = true;
            dedans(*boite);
            // A failed check leaves the box open: it is closed so that the test goes on.
            if (boite->isVisible()) boite->reject();
        });
        ouvre();
        installePresentateurDialogues(std::move(script));
        EXPECT_TRUE(vue) << "no box of the desktop";
    }

    Pilote pilote;
    QTemporaryDir temp;
    QString base, soc, nfd;
};

struct CasVue
{
    const char* quoi;
    DemandeDialogue::Type type;
    QString fichier; // after the base's Windows form, upper-cased
    QString initial; // the same; empty: none
    QString dossier; // after the base's Linux path
    QString nom; // a name that does not exist yet keeps the program's case
};

TEST_F(BoitesFichiers, LaBoiteMontreLeCheminLinuxDansSaCasseReelle)
{
    using T = DemandeDialogue::Type;
    const QString decompose = QStringLiteral("/Comptabilite\u0301");
    const CasVue cas[] = {
        { "a new file in the company folder", T::Enregistrer,
            QStringLiteral("\\Données\\SOC01\\SauveEdt.Fae"), {}, QStringLiteral("/Données/SOC01"),
            QStringLiteral("SAUVEEDT.FAE") },
        { "an existing file takes its real name", T::Ouvrir,
            QStringLiteral("\\DONNÉES\\SOC01\\JOURNAL ÉTÉ.TXT"), {}, QStringLiteral("/Données/SOC01"),
            QStringLiteral("Journal été.txt") },
        { "a decomposed folder found from the composed name", T::Ouvrir,
            QStringLiteral("\\COMPTABILITÉ\\Relevé.qif"), {}, decompose, QStringLiteral("RELEVÉ.QIF") },
        { "folders yet to be made stay in the name", T::Enregistrer,
            QStringLiteral("\\Données\\Archives 2026\\Clôture\\SauveEdt.Fae"), {}, QStringLiteral("/Données"),
            QStringLiteral("ARCHIVES 2026/CLÔTURE/SAUVEEDT.FAE") },
        { "a name alone in the initial folder", T::Enregistrer, QStringLiteral("PrmExp.Fae"),
            QStringLiteral("\\Données\\SOC01\\"), QStringLiteral("/Données/SOC01"),
            QStringLiteral("PrmExp.Fae") },
        { "a folder proposed as the file", T::Ouvrir, QStringLiteral("\\Données\\soc01\\"), {},
            QStringLiteral("/Données/SOC01"), {} },
        { "the folder box in its folder", T::Dossier, {}, QStringLiteral("\\données\\soc01"),
            QStringLiteral("/Données/SOC01"), {} },
        { "the folder box in the nearest existing parent", T::Dossier, {},
            QStringLiteral("\\Données\\Nouveau\\Archives"), QStringLiteral("/Données"), {} },
    };
    for (const CasVue& c : cas) {
        SCOPED_TRACE(c.quoi);
        DemandeDialogue d;
        d.type = c.type;
        // A name alone is the program's as it is; a path is upper-cased with its base.
        d.fichier = c.fichier.isEmpty() || !c.fichier.startsWith(u'\\') ? c.fichier : enWindows(c.fichier);
        d.dossierInitial = c.initial.isEmpty() ? QString() : enWindows(c.initial);
        const VueBoite vue = vueBoite(d);
        EXPECT_EQ(vue.dossier, base + c.dossier);
        EXPECT_EQ(vue.nom, c.nom);
    }
}

TEST_F(BoitesFichiers, SansDossierLaBoiteNOuvrePasDansLeDossierDuProgramme)
{
    for (const QString& fichier :
        { QStringLiteral("SauveEdt.Fae"), QStringLiteral("Q:\\Compta\\SauveEdt.Fae") }) {
        SCOPED_TRACE(fichier.toStdString());
        DemandeDialogue d;
        d.type = DemandeDialogue::Type::Enregistrer;
        d.fichier = fichier;
        const VueBoite vue = vueBoite(d);
        EXPECT_TRUE(QFileInfo(vue.dossier).isDir()) << vue.dossier.toStdString();
        EXPECT_NE(vue.dossier, QDir::currentPath());
        EXPECT_EQ(vue.nom, QStringLiteral("SauveEdt.Fae"));
    }
}

// What the box gives back is what the path service gives for that file, on a drive when the
// file is on one, and in letters Windows-1252 writes: a decomposed accent comes back composed,
// and the path service still finds the folder from it.
TEST_F(BoitesFichiers, LaBoiteRendLaFormeWindowsEcriteEnWindows1252)
{
    const QString surC = win::racineMachine() + QStringLiteral("/C/Compta/Relevé.qif");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(surC).path()));
    EXPECT_EQ(cheminRendu(surC), QStringLiteral("C:\\Compta\\Relevé.qif"));
    const QString linux = soc + QStringLiteral("/Journal été.txt");
    EXPECT_EQ(cheminRendu(linux), win::cheminWindows(linux));
    EXPECT_EQ(cheminRendu(soc + QStringLiteral("/../SOC01/")), win::cheminWindows(soc));

    const QString rendu = cheminRendu(nfd + QStringLiteral("/Relevé.qif"));
    EXPECT_TRUE(rendu.endsWith(QStringLiteral("\\Comptabilité\\Relevé.qif"))) << rendu.toStdString();
    QStringEncoder vers1252("windows-1252");
    QStringDecoder depuis1252("windows-1252");
    const QByteArray octets = vers1252(rendu);
    EXPECT_FALSE(vers1252.hasError());
    EXPECT_EQ(QString(depuis1252(octets)), rendu);
    EXPECT_EQ(win::cheminLinux(rendu), nfd + QStringLiteral("/Relevé.qif"));
}

// The box of the desktop: the Windows proposal shown as the Linux folder and name, and the name
// the user types given back in the Windows form.
TEST_F(BoitesFichiers, LaBoiteDuBureauMontreLinuxEtRendWindows)
{
    frmBoites& f = Instance<frmBoites>();
    f.Dialogue.DialogTitle = QStringLiteral("Bibliothèque d'archivage");
    f.Dialogue.Filter = QStringLiteral("Fichiers Fae|*.Fae");
    f.Dialogue.FileName = enWindows(QStringLiteral("\\Données\\SOC01\\")) + QStringLiteral("SauveEdt.Fae");
    QString dossierMontre, nomMontre;
    avecBoiteDuBureau([&] { f.Dialogue.ShowSave(); },
        [&](QFileDialog& boite) {
            EXPECT_EQ(boite.objectName(), QLatin1String(kNomBoiteFichier));
            dossierMontre = boite.directory().absolutePath();
            auto* nom = boite.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(nom);
            nomMontre = nom->text();
            nom->setText(QStringLiteral("Archives été.Fae"));
            static_cast<QDialog&>(boite).accept(); // the box's own button
        });
    EXPECT_EQ(dossierMontre, soc);
    EXPECT_EQ(nomMontre, QStringLiteral("SauveEdt.Fae"));
    EXPECT_EQ(f.Dialogue.FileName, win::cheminWindows(soc + QStringLiteral("/Archives été.Fae")));
    Unload(f);
}

// The program installs Qt's French translations at start: the desktop's box then names its
// fields and buttons in French, as the rest of the program does.
TEST_F(BoitesFichiers, LaBoiteDuBureauParleFrancaisUneFoisLesTraductionsInstallees)
{
    QTranslator* traduction = installeTraductionsQt();
    ASSERT_TRUE(traduction) << "qt6-translations-l10n est installé par scripts/install-deps";
    frmBoites& f = Instance<frmBoites>();
    f.Dialogue.FileName = enWindows(QStringLiteral("\\Données\\SOC01\\")) + QStringLiteral("SauveEdt.Fae");
    QStringList libelles;
    avecBoiteDuBureau([&] { f.Dialogue.ShowSave(); },
        [&](QFileDialog& boite) {
            for (const QLabel* l : boite.findChildren<QLabel*>()) libelles << l->text();
            boite.reject();
        });
    QCoreApplication::removeTranslator(traduction);
    delete traduction;
    EXPECT_TRUE(libelles.join(QLatin1Char('|')).contains(QStringLiteral("&Nom de fichier")))
        << libelles.join(QLatin1Char('|')).toStdString();
    Unload(f);
}

TEST_F(BoitesFichiers, LaBoiteDeDossierDuBureauOuvreLeParentExistantEtRendWindows)
{
    QString dossierMontre;
    QString choisi;
    avecBoiteDuBureau(
        [&] {
            choisi = ParcourirDossier(
                QStringLiteral("Archives"), enWindows(QStringLiteral("\\Données\\Nouveau")));
        },
        [&](QFileDialog& boite) {
            EXPECT_EQ(boite.objectName(), QLatin1String(kNomBoiteDossier));
            dossierMontre = boite.directory().absolutePath();
            boite.selectFile(soc);
            static_cast<QDialog&>(boite).accept(); // the box's own button
        });
    EXPECT_EQ(dossierMontre, base + QStringLiteral("/Données"));
    EXPECT_EQ(choisi, win::cheminWindows(soc));
}

// The program's Windows form of an existing file is that file: replacing it is asked, naming it
// as the system does.
TEST_F(BoitesFichiers, RemplacerUnFichierProposeEnWindowsDemandeConfirmation)
{
    frmBoites& f = Instance<frmBoites>();
    f.Dialogue.Flags = cdlOFNOverwritePrompt;
    const QString existant = enWindows(QStringLiteral("\\Données\\SOC01\\Journal été.txt"));
    pilote.dialogues().repondsFichier(existant);
    pilote.messages().reponds("Oui");
    f.Dialogue.ShowSave();
    EXPECT_EQ(f.Dialogue.FileName, existant);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().texte,
        soc + QStringLiteral("/Journal été.txt existe déjà.\rVoulez-vous le remplacer ?"));
    Unload(f);
}

} // namespace
