// The pop-up menu, the drop-down list, the text container and the exports of the common
// library, chosen from with the keyboard as a user does.

#include "platform/qorcmn/qorcmn.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/qorcmn/qortextcontainer.h"

#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/qormessage.h"
#include "platform/qorctl/stdsais.h"
#include "tests/platform/qorctl/fenetre_test.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qorcmn;

namespace {

// Opens menus and drop-down lists over a small form, answers them with queued keystrokes and
// checks the key, text or message that comes back. The keystrokes are queued before the call that
// opens the popup, because that call returns only once it is closed; a list given a recipient
// window is the exception, returning at once and reporting later by message. FrmListe provides the
// field the lists hang from and a journal shared by its key handler and its message hook.
class FrmListe : public forms::Form
{
public:
    FrmListe()
        : Form(QStringLiteral("frmListe"))
    {
    }
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    qorctl::QorMessage QorMessage1 { this, QStringLiteral("QorMessage1") };
    QorTextContainer DC_CSS { this, QStringLiteral("DC_CSS") };
    QStringList journal;

protected:
    void Form_KeyDown(int& KeyCode, int) override { journal << QStringLiteral("KeyDown %1").arg(KeyCode); }
    void Construit() override
    {
        // The form sees keys before the focused field does, so a key that escapes a popup shows up
        // in the journal. Without this, an empty journal would prove little.
        KeyPreview(true);
        Saisie.Move(120, 120, 2400, 300);
        Saisie.Param(QStringLiteral("A30 RCH"));
        DC_CSS.Text(QStringLiteral("body { font-family: Arial; }"));
        // The handler fetches the choice itself with GetLastPopupListBoxResult. Choosing the third
        // month is journaled as "1025 2 Mars": message, zero-based index, text.
        QorMessage1.Message = [this](int message, long, long, long&) {
            int index = 0;
            QString valeur;
            GetLastPopupListBoxResult(index, valeur);
            journal << QStringLiteral("%1 %2 %3").arg(message).arg(index).arg(valeur);
        };
    }
};

using Commun = FenetreSousTest<FrmListe>;

// Two top-level entries, and four under IMG, attached by passing its key as the third argument;
// the separator has no key but counts among the six. Order matters, since the tests reach an entry
// by counting arrow presses.
QorPopupMenu menuDuFond()
{
    QorPopupMenu menu;
    menu.AddItem(QStringLiteral("Couleur de fond"), QStringLiteral("COULEUR"));
    menu.AddItem(QStringLiteral("Image"), QStringLiteral("IMG"));
    menu.AddItem(QStringLiteral("Changer d'image..."), QStringLiteral("IMG_LOAD"), QStringLiteral("IMG"));
    menu.AddItem(QStringLiteral("-"), {}, QStringLiteral("IMG"));
    menu.AddItem(
        QStringLiteral("Taille d'origine"), QStringLiteral("IMG_ORGSIZE"), QStringLiteral("IMG"), true);
    menu.AddItem(QStringLiteral("Etirer"), QStringLiteral("IMG_STRETCH"), QStringLiteral("IMG"));
    return menu;
}

TEST_F(Commun, LeMenuRendLaCleChoisie)
{
    QorPopupMenu menu = menuDuFond();
    // A menu opens with nothing selected, so the first Down lands on the first entry.
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_EQ(menu.Execute(100, 100, f->widget()), QStringLiteral("COULEUR"));
    // Into the submenu: its first item.
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    EXPECT_EQ(menu.Execute(100, 100, f->widget()), QStringLiteral("IMG_LOAD"));
    touchesDansPopup({ Qt::Key_Escape });
    EXPECT_EQ(menu.Execute(100, 100, f->widget()), QString());
}

TEST_F(Commun, LesImagesParNomOuDonnees)
{
    QStringList demandees;
    QorPopupMenu::resolveurImages([&](const QString& nom) {
        demandees << nom;
        QPixmap p(16, 16);
        p.fill(Qt::red);
        return QIcon(p);
    });
    QorPopupMenu menu;
    menu.AddItem(
        QStringLiteral("Fichier PDF"), QStringLiteral("ID_PDF"), {}, false, true, QStringLiteral("IMG_PDF"));
    menu.AddItem(QStringLiteral("Excel"), QStringLiteral("ID_EXCEL"));
    QPixmap p(16, 16);
    p.fill(Qt::green);
    menu.Picture(QStringLiteral("ID_EXCEL"), QIcon(p));
    QList<bool> avecImage;
    // Execute blocks, so the open menu can be inspected only from a timer that fires while it
    // waits. Closing the menu there lets Execute return, with an empty key as nothing was chosen.
    QTimer::singleShot(20, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : m->actions())
                avecImage << !a->icon().isNull();
            m->close();
        }
    });
    EXPECT_EQ(menu.Execute(100, 100, f->widget()), QString());
    EXPECT_EQ(demandees, QStringList { "IMG_PDF" });
    EXPECT_EQ(avecImage, (QList<bool> { true, true }));
    // The resolver belongs to the class, not to this menu, and refers to the local demandees; left
    // installed, it could be called after that list is gone.
    QorPopupMenu::resolveurImages({});
}

TEST_F(Commun, UnElementCacheOuInactifNEstPasPropose)
{
    QorPopupMenu menu = menuDuFond();
    menu.Visible(QStringLiteral("COULEUR"), false);
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Return });
    EXPECT_EQ(menu.Execute(100, 100, f->widget()), QStringLiteral("IMG_LOAD"));
    menu.Visible(QStringLiteral("COULEUR"), true);
    menu.Enabled(QStringLiteral("COULEUR"), false);
    // Disabled, COULEUR is passed over just as when hidden: Down reaches IMG, Right opens it on
    // IMG_LOAD, and the next Down skips the separator to IMG_ORGSIZE.
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return });
    EXPECT_EQ(menu.Execute(100, 100, f->widget()), QStringLiteral("IMG_ORGSIZE"));
}

TEST(MenuSurgissant, GardeSesProprietesParCle)
{
    QorPopupMenu menu = menuDuFond();
    EXPECT_EQ(menu.Count(), 6);
    EXPECT_TRUE(menu.Checked(QStringLiteral("img_orgsize")));
    menu.UserData(QStringLiteral("IMG_STRETCH"), vb::Variant(42));
    EXPECT_EQ(vb::CLng(menu.UserData(QStringLiteral("IMG_STRETCH"))), 42);
    EXPECT_TRUE(menu.UserData(QStringLiteral("INCONNUE")).isEmpty());
    menu.Visible(QStringLiteral("INCONNUE"), false); // ignored
    EXPECT_FALSE(menu.Visible(QStringLiteral("INCONNUE")));
    menu.RemoveItem(QStringLiteral("IMG_STRETCH"));
    EXPECT_FALSE(menu.existe(QStringLiteral("IMG_STRETCH")));
    menu.Clear();
    EXPECT_EQ(menu.Count(), 0);
}

TEST_F(Commun, LaListeDeroulanteRendLeTexteChoisi)
{
    const QStringList fichiers { "banque.txt", "ventes.txt", "Autre fichier ... " };
    // Unlike the menu, the list opens with its first line current, so one Down gives the second.
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_EQ(PopupListBox(f->Saisie, fichiers), QStringLiteral("ventes.txt"));
    // Starting on the current text of the field.
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_EQ(PopupListBox(f->Saisie, fichiers, nullptr, -1, QStringLiteral("ventes.txt")),
        QStringLiteral("Autre fichier ... "));
    touchesDansPopup({ Qt::Key_Escape });
    EXPECT_EQ(PopupListBox(f->Saisie, fichiers), QString());
    int index = 0;
    QString valeur;
    // A cancelled list leaves a negative index, which tells it apart from a chosen line with an
    // empty text.
    GetLastPopupListBoxResult(index, valeur);
    EXPECT_LT(index, 0);
}

TEST_F(Commun, LesTouchesDeLaListeNeVontPasALaFenetreDessous)
{
    f->Saisie.SetFocus();
    forms::DoEvents();
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    EXPECT_EQ(PopupListBox(f->Saisie, { "Janvier", "Février" }), QStringLiteral("Février"));
    EXPECT_TRUE(f->journal.isEmpty()) << f->journal.join(u',').toStdString();
}

TEST_F(Commun, AvecUnDestinataireLaListePrevientParMessage)
{
    f->QorMessage1.Surveille(*f);
    f->QorMessage1.AjouteMessage(kMessageFinListe);
    // With a recipient, the call returns an empty text at once, so the keys are queued afterwards.
    // The last argument is the starting line: from 1, one Down chooses index 2.
    EXPECT_EQ(PopupListBox(f->Saisie, { "Janvier", "Février", "Mars" }, f->widget(), 1), QString());
    touchesDansPopup({ Qt::Key_Down, Qt::Key_Return });
    ASSERT_TRUE(pilote->attend([&] { return !f->journal.isEmpty(); }));
    EXPECT_EQ(f->journal, QStringList { "1025 2 Mars" });
}

TEST_F(Commun, LeConteneurGardeSonTexte)
{
    EXPECT_EQ(f->DC_CSS.Text(), QStringLiteral("body { font-family: Arial; }"));
    EXPECT_EQ(f->DC_CSS.TypeName(), QStringLiteral("QorTextContainer"));
}

TEST(ExportsCommuns, TaillesDePoliceEtTelecopie)
{
    const QString tailles = getFontSizes(0, QStringLiteral("Arial"));
    EXPECT_FALSE(tailles.isEmpty());
    EXPECT_LE(tailles.size(), 100);
    // toInt gives 0 for anything that is not a number, so an empty piece between separators fails
    // here too.
    for (const QString& t : tailles.split(u';'))
        EXPECT_GT(t.toInt(), 0) << t.toStdString();
    // Fax is reported as unsupported: starting one returns 0, puts a non-zero code in etat and
    // leaves a message to read.
    EXPECT_EQ(QorMSFAX_IsSupported(), 0);
    long etat = 0;
    EXPECT_EQ(
        QorMSFAX_StartNewFax(QStringLiteral("0 0102030405"), QStringLiteral("Durand"), {}, {}, etat), 0);
    EXPECT_NE(etat, 0);
    EXPECT_FALSE(QorMSFAX_DernierMessage().isEmpty());
}

} // namespace
