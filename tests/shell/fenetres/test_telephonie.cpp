// The telephone fields' pop-up menu through the forms test driver: shown at the field's top-right
// corner, dialling greyed without telephony, the chosen item run; the tools menu's set-ups.

#include "session/fenetres/telephonie.h"

#include "core/fenetres/tableaux.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorcmn/qorpopupmenu.h"
#include "platform/telephonie/telephonie.h"
#include "session/commandes.h"
#include "shell/fenetres/astuces.h"
#include "tests/session/societe_test.h"
#include "tests/support/popup.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

using namespace shell;
using namespace session;

namespace {

// A minimal form with one telephone field, placed away from the form's corner so that the menu's
// position can be told from the window's.
class FicheTiers : public forms::Form
{
public:
    FicheTiers()
        : Form(QStringLiteral("FicheTiers"))
    {
    }
    forms::TextBox Telephone { this, QStringLiteral("Telephone") };

protected:
    void Construit() override
    {
        Move(0, 0, 6000, 3000);
        Telephone.Move(600, 600, 2400, 300);
    }
};

// Stands in for the telephony library: it reports telephony as available and counts the hang-ups
// instead of touching a line.
class Raccrocheur : public telephonie::QorPhone
{
public:
    int CTIAvailabled() override { return 1; }
    // Writes the name over the start of the caller's buffer and ends it with a null character, as
    // a C library would.
    void SelectedCTI(QString& tampon) override { tampon.replace(0, 4, QStringLiteral("TAPI") + QChar(0)); }
    int HangUp() override
    {
        ++raccroches;
        return 1;
    }
    int raccroches = 0;
};

class TelephonieFenetres : public SocieteTest
{
protected:
    void SetUp() override
    {
        SocieteTest::SetUp();
        ecran.reset();
        pilote = std::make_unique<forms::Pilote>();
        // Registers the windows under their names, which OuvreFenetreParNom relies on.
        enregistreFenetres();
    }
    void TearDown() override
    {
        // The installed phone is a local object of the test, so its address is withdrawn first of
        // all.
        telephonie::installeQorPhone(nullptr);
        pilote.reset();
        SocieteTest::TearDown();
    }
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(TelephonieFenetres, LeMenuSAfficheAuCoinDuChampEtGriseLaComposition)
{
    auto& f = forms::Nouvelle<FicheTiers>();
    f.Show();
    f.Telephone.Text(QStringLiteral("01 23 45 67 89"));
    QPoint position;
    QStringList textes;
    QList<bool> actifs;
    // MenuTelephone returns only once the menu is closed, so position, texts and states are read
    // from a timer running while it is up.
    QTimer::singleShot(20, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        position = m->pos();
        for (QAction* a : m->actions()) {
            textes << (a->isSeparator() ? QStringLiteral("-") : a->text());
            actifs << a->isEnabled();
        }
        m->close();
    });
    MenuTelephone(f.Telephone);
    QWidget* champ = f.Telephone.widget();
    EXPECT_EQ(position, champ->mapToGlobal(QPoint(champ->width(), 0)));
    EXPECT_EQ(textes,
        (QStringList { "&Composer le numéro 01 23 45 67 89", "&Raccrocher", "-", "C&onfiguration téléphonie", "-",
            "&Envoyer un SMS" }));
    // Only dialling and hanging up are greyed when no phone is installed; the two separators count
    // as enabled actions, which gives four true values.
    EXPECT_EQ(actifs, (QList<bool> { false, false, true, true, true, true }));
    EXPECT_TRUE(pilote->messages().boites().isEmpty()) << "closed without a choice: nothing happens";
}

TEST_F(TelephonieFenetres, LElementChoisiEstExecute)
{
    Raccrocheur phone;
    telephonie::installeQorPhone(&phone);
    auto& f = forms::Nouvelle<FicheTiers>();
    f.Show();
    // The keys are prepared before the menu opens. The first Down selects dialling, the second
    // hanging up, and Return runs it.
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    MenuTelephone(f.Telephone);
    EXPECT_EQ(phone.raccroches, 1);
}

TEST_F(TelephonieFenetres, LesReglagesDuMenuOutilsDisentQuIlNYAPasDeService)
{
    // Each of the two set-ups shows a box, so two answers are prepared.
    pilote->messages().reponds(1);
    pilote->messages().reponds(1);
    EXPECT_TRUE(OuvreFenetreParNom(QStringLiteral("ConfigurationTelephonie")));
    EXPECT_TRUE(OuvreFenetreParNom(QStringLiteral("ConfigurationSMS")));
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Configuration téléphonie"));
    EXPECT_EQ(pilote->messages().boites().at(1).titre, QStringLiteral("Configuration SMS"));
}

// The sizes come as one text separated by semicolons, at most 100 characters long and without
// padding at either end; the first entry must read as a positive number.
TEST(TaillesDePolice, LaReponseDeLaBibliothequeEnCentCaracteresAuPlus)
{
    const QString tailles = core::TaillesPolice(0, QStringLiteral("Arial"));
    EXPECT_FALSE(tailles.isEmpty());
    EXPECT_LE(tailles.size(), 100);
    EXPECT_EQ(tailles, tailles.trimmed());
    EXPECT_TRUE(tailles.split(u';').at(0).toInt() > 0) << tailles.toStdString();
}

} // namespace
