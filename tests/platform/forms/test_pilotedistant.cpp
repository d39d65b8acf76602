// The program's own driver, as a journey talks to it: command lines in, answers out, the
// actions played as a user's and served inside the modal displays they open.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <fcntl.h>
#include <unistd.h>

#include "platform/forms/clavier.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/pilotedistant.h"

using namespace forms;

namespace {

class frmQuestion : public Form
{
public:
    frmQuestion()
        : Form("frmQuestion")
    {
    }
    Label lbl { this, "lbl" };
    CommandButton cmdOui { this, "cmdOui" };

    // As a message box: the keys of its first moments, typed ahead of it, go by.
    int DelaiAvantTouchesMs() const override
    {
        return m_depuis.isValid() && m_depuis.elapsed() < 300 ? static_cast<int>(300 - m_depuis.elapsed())
                                                              : 0;
    }

protected:
    void Form_Load() override { m_depuis.start(); }
    // Enter says yes, once the box takes the keys.
    void Form_KeyDown(int& KeyCode, int) override
    {
        if (KeyCode != vbKeyReturn || DelaiAvantTouchesMs() > 0) return;
        KeyCode = 0;
        Unload(*this);
    }
    void Construit() override
    {
        KeyPreview(true);
        Caption("Question");
        lbl.Caption("Continuer ?");
        cmdOui.Caption("&Oui");
        cmdOui.Click = [this] { Unload(*this); };
    }

private:
    QElapsedTimer m_depuis;
};

class frmPrincipale : public Form
{
public:
    frmPrincipale()
        : Form("frmPrincipale")
    {
    }
    TextBox Nom { this, "Nom" };
    CommandButton Ouvrir { this, "Ouvrir" };
    CommandButton Fichier { this, "Fichier" };
    ListBox Liste { this, "Liste" };
    PictureBox Dessin { this, "Dessin" };
    SSTab Onglets { this, "Onglets" };
    QStringList journal;
    int redimensionnements = 0;

protected:
    void Form_Resize() override { ++redimensionnements; }
    void Construit() override
    {
        Caption("Principale");
        Ouvrir.Caption("&Ouvrir");
        Ouvrir.Move(0, 600, 1200, 400);
        Liste.Move(0, 1200, 2400, 800);
        // A painted area with no controls of its own, as a list's column titles.
        Dessin.Move(0, 2100, 3000, 900);
        Dessin.MouseDown = [this](int bouton, int, double x, double y) {
            journal << QStringLiteral("%1 %2 %3").arg(bouton).arg(qRound(x / 15)).arg(qRound(y / 15));
        };
        // A drag's moves, the button held, and its release.
        Dessin.MouseMove = [this](int bouton, int, double x, double y) {
            if (bouton) journal << QStringLiteral("bouge %1 %2").arg(qRound(x / 15)).arg(qRound(y / 15));
        };
        Dessin.MouseUp = [this](int, int, double x, double y) {
            if (!journal.isEmpty() && journal.last().startsWith(QStringLiteral("bouge")))
                journal << QStringLiteral("lâche %1 %2").arg(qRound(x / 15)).arg(qRound(y / 15));
        };
        Onglets.Tabs(3);
        for (int i = 0; i < 3; ++i)
            Onglets.TabCaption(i, QStringLiteral("Onglet %1").arg(i));
        Onglets.TabVisible(1, false);
        Onglets.Move(3000, 0, 3000, 1200);
        Fichier.Caption("&Fichier");
        Fichier.Move(1200, 600, 1200, 400);
        // The desktop's file box, as the program's dialogs show it.
        Fichier.Click = [this] {
            QFileDialog boite(nullptr, "Choisir un fichier");
            boite.setObjectName(QLatin1String(kNomBoiteFichier));
            boite.setAcceptMode(QFileDialog::AcceptSave);
            journal << (boite.exec() == QDialog::Accepted
                    ? QString("choisi " + boite.selectedFiles().value(0))
                    : QString("annulé"));
        };
        Ouvrir.Click = [this] {
            journal << "avant";
            Nouvelle<frmQuestion>().Show(vbModal);
            journal << "après";
        };
    }
};

// A driver on two pipes: what the test writes is its input, what it answers is read back.
class Distant : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::pipe(entree), 0);
        ASSERT_EQ(::pipe(sortie), 0);
        ::fcntl(sortie[0], F_SETFL, O_NONBLOCK);
        pilote = std::make_unique<PiloteDistant>(entree[0], sortie[1]);
    }
    void TearDown() override
    {
        pilote.reset();
        reinitialise();
        for (int fd : { entree[0], entree[1], sortie[0], sortie[1] }) ::close(fd);
    }

    // Sends the commands at once and collects the answers' lines until each command has its last
    // line ("ok" or "erreur ..."), the event loop running meanwhile.
    QStringList echange(const QStringList& commandes)
    {
        const QByteArray octets = (commandes.join('\n') + '\n').toUtf8();
        EXPECT_EQ(::write(entree[1], octets.constData(), octets.size()), octets.size());
        QStringList lignes;
        int fins = 0;
        QByteArray tampon;
        QEventLoop boucle;
        QSocketNotifier lecteur(sortie[0], QSocketNotifier::Read);
        QObject::connect(&lecteur, &QSocketNotifier::activated, [&] {
            char c[4096];
            for (ssize_t n; (n = ::read(sortie[0], c, sizeof c)) > 0;) tampon.append(c, n);
            for (qsizetype fin; (fin = tampon.indexOf('\n')) >= 0;) {
                const QString l = QString::fromUtf8(tampon.left(fin));
                tampon.remove(0, fin + 1);
                lignes << l;
                if (l == "ok" || l.startsWith("erreur")) ++fins;
            }
            if (fins == commandes.size()) boucle.quit();
        });
        QTimer::singleShot(30000, &boucle, &QEventLoop::quit);
        boucle.exec();
        EXPECT_EQ(fins, commandes.size()) << lignes.join('|').toStdString();
        return lignes;
    }

    int entree[2] {};
    int sortie[2] {};
    std::unique_ptr<PiloteDistant> pilote;
};

TEST_F(Distant, UnClicQuiOuvreUneModaleEstReponduEtLaModaleSeLitEtSeFermeAuClic)
{
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes = echange({ "clique frmPrincipale Ouvrir", "modale", "clique frmQuestion cmdOui",
        "attendsfermeture frmQuestion", "fenetres" });
    EXPECT_EQ(lignes,
        QStringList({ "ok", "= frmQuestion\tQuestion", "= lbl\tLabel\tContinuer ?", "= cmdOui\tCommandButton\t&Oui",
            "ok", "ok", "ok", "= frmPrincipale\t1\tPrincipale", "ok" }));
    EXPECT_EQ(f.journal, QStringList({ "avant", "après" }));
}

// A key typed at a box that lets its first moments' keys go by waits until the box takes it, as
// a user who reads the box first: Enter answers it.
TEST_F(Distant, LesTouchesAttendentQueLaBoiteLesPrenne)
{
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes = echange({ "clique frmPrincipale Ouvrir", "touches {ENTER}", "fenetres" });
    EXPECT_EQ(lignes, QStringList({ "ok", "ok", "= frmPrincipale\t1\tPrincipale", "ok" }));
    EXPECT_EQ(f.journal, QStringList({ "avant", "après" }));
}

TEST_F(Distant, LesTouchesVontAuChampQuiALeFocusEtSeRelisent)
{
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes
        = echange({ "tape Dupont", "touches {BACKSPACE}d", "texte frmPrincipale Nom", "focus", "active" });
    EXPECT_EQ(lignes,
        QStringList({ "ok", "ok", "= Dupond", "ok", "= frmPrincipale\tNom", "ok", "= frmPrincipale\tPrincipale", "ok" }));
}

// A click that opens the desktop's file box is answered as soon as the box shows, not after the
// delay the driver gives an action that waits in a loop of its own.
TEST_F(Distant, UnClicQuiOuvreLaBoiteDeFichierEstReponduQuandElleSAffiche)
{
    pilote->delaiActionMs = 600000;
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes = echange({ "clique frmPrincipale Fichier", "boitefichier", "touches {ESC}" });
    ASSERT_EQ(lignes.size(), 4) << lignes.join('|').toStdString();
    EXPECT_EQ(lignes[0], "ok");
    EXPECT_TRUE(lignes[1].startsWith("= Choisir un fichier\t")) << lignes[1].toStdString();
    EXPECT_EQ(lignes[3], "ok");
    EXPECT_EQ(f.journal, QStringList({ "annulé" }));
}

// A path typed whole in the file box, through a folder of one letter, then Enter: the box takes
// the file, as it does when a user types it. Typed with no turn of the event loop between the
// characters, the box's completion, which lists the folders as they are typed, took the Enter and
// the box stayed open on the folder (Escape then closes it, whichever way it went).
TEST_F(Distant, UnCheminTapeDansLaBoiteDeFichierEstPrisParEntree)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(QDir(dossier.path()).mkpath("v/sous"));
    const QString chemin = dossier.filePath("v/sous/Grand livre.pdf");
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes = echange({ "clique frmPrincipale Fichier", "boitefichier", "tape " + chemin,
        "touches {ENTER}", "touches {ESC}" });
    EXPECT_EQ(lignes.value(0), "ok");
    EXPECT_EQ(f.journal, QStringList({ "choisi " + chemin })) << lignes.join('|').toStdString();
}

// A list reads as a user sees it: all its lines, not only the selected one.
TEST_F(Distant, UneListeSeLitLigneALigne)
{
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    f.Liste.AddItem("01\tBoulangerie Martin");
    f.Liste.AddItem("02\tDupont SARL");
    f.Liste.ListIndex(1);
    EXPECT_EQ(echange({ "texte frmPrincipale Liste" }),
        QStringList({ "= 01\\tBoulangerie Martin\\n02\\tDupont SARL", "ok" }));
}

// A click at a point of a painted area reaches it there, with the button asked; a point that is
// not two numbers is refused.
TEST_F(Distant, UnClicEnUnPointArriveLaAvecSonBouton)
{
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes = echange({ "cliqueen frmPrincipale Dessin 40 12", "cliquedroiten frmPrincipale Dessin 150 30",
        "cliqueen frmPrincipale Dessin 40" });
    ASSERT_EQ(lignes.size(), 3) << lignes.join('|').toStdString();
    EXPECT_EQ(lignes[0], "ok");
    EXPECT_EQ(lignes[1], "ok");
    EXPECT_EQ(lignes[2], "erreur point attendu : 40");
    EXPECT_EQ(f.journal, QStringList({ QStringLiteral("%1 40 12").arg(vbLeftButton), QStringLiteral("%1 150 30").arg(vbRightButton) }));
}

// A drag with the left button, the window's frame dragged and a tab clicked reach the window as a
// user's gestures do; a point that is not a number, a size of nothing and a hidden tab are refused.
TEST_F(Distant, UnGlisserUnCadreTireEtUnOngletCliqueArriventCommeDesGestes)
{
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const int avant = f.redimensionnements;
    const QStringList lignes
        = echange({ "glisse frmPrincipale Dessin 10 5 110 25 2", "redimensionne frmPrincipale 420 260",
            "cliqueonglet frmPrincipale Onglets 2", "cliqueonglet frmPrincipale Onglets 1",
            "glisse frmPrincipale Dessin 10 5 x 25", "redimensionne frmPrincipale 0 260" });
    EXPECT_EQ(lignes,
        QStringList({ "ok", "ok", "ok", "erreur onglet caché : 1", "erreur deux points attendus : 10 5 x 25",
            "erreur largeur et hauteur attendues : 0 260" }));
    EXPECT_EQ(f.journal,
        QStringList(
            { QStringLiteral("%1 10 5").arg(vbLeftButton), "bouge 60 15", "bouge 110 25", "lâche 110 25" }));
    EXPECT_GT(f.redimensionnements, avant);
    EXPECT_EQ(f.widget()->width(), 420);
    EXPECT_EQ(f.widget()->height(), 260);
    EXPECT_EQ(f.Onglets.Tab(), 2);
}

// Every mistake is answered, never left waiting; a wait gives up after its polls.
TEST_F(Distant, LesErreursSontReponduesEtLesAttentesSontBornees)
{
    pilote->essaisAttente = 3;
    pilote->intervalleMs = 10;
    auto& f = Nouvelle<frmPrincipale>();
    f.Show();
    const QStringList lignes = echange({ "clique frmAbsente Ouvrir", "clique frmPrincipale Absent", "vole",
        "attends frmJamais", "attends frmPrincipale", "grille frmPrincipale Nom" });
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_EQ(lignes[0], "erreur fenêtre non chargée : frmAbsente");
    EXPECT_EQ(lignes[1], "erreur contrôle introuvable : frmPrincipale.Absent");
    EXPECT_EQ(lignes[2], "erreur commande inconnue : vole");
    EXPECT_EQ(lignes[3], "erreur délai dépassé : attends frmJamais");
    EXPECT_EQ(lignes[4], "ok");
    EXPECT_EQ(lignes[5], "erreur pas une grille : Nom");
    EXPECT_TRUE(f.journal.isEmpty());
}

} // namespace
