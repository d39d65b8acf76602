// The printer choice, the margins and the text-mode codes as a user works them.

#include "core/environnement.h"
#include "platform/forms/clavier.h"
#include "platform/win/profil.h"
#include "print/fenetres/frmimprimante.h"
#include "print/fenetres/frmvisu.h"
#include "print/fenetres/infobull.h"
#include "tests/print/fenetres/apercu_support.h"

#include <QCursor>

namespace print::test {
namespace {

    // Plays the user in the printer choice, the margins window and the text-mode window. In most
    // tests a lambda given to `pendantModal` acts on the window while the call that opens it is
    // still running; what it sees goes into locals, checked mainly after that call returns. The
    // fixture supplies the data the windows work on: two printers with three ports in the Windows
    // profile, a text-sequence file in the temporary folder, and no current printer. Results are
    // read back from the engine's current printer, the profile or the stored text-mode definition.
    // The last test works the tooltip over an open preview instead of a modal window.
    class ImprimantesTest : public FenetresImpressionTest
    {
    protected:
        void SetUp() override
        {
            FenetresImpressionTest::SetUp();
            // The folder and the file name are joined with no separator between them, so this
            // relies on `dossierWindows` returning a path that ends in one.
            core::environnement().FichierSeqTexte
                = vztest::dossierWindows(temp.path()) + QStringLiteral("SeqTexte.ini");
            // The value holds the driver, then the ports. X has two of them, so it takes two lines
            // in the choice window, at indexes 0 and 1.
            win::WriteProfileString(
                QStringLiteral("Devices"), QStringLiteral("X"), QStringLiteral("EPSON,LPT1:,LPT2:"));
            // A second printer with a single port makes the third line, at index 2, and gives the
            // search by name another candidate.
            win::WriteProfileString(
                QStringLiteral("Devices"), QStringLiteral("Bureau"), QStringLiteral("CUPS,Bureau:"));
            // Starting with no current printer means that a name or port found there later was put
            // there by the call under test.
            moteur.Courante = {};
        }
        void TearDown() override
        {
            FenetresImpressionTest::TearDown();
            // The path belongs to the shared environment, not to the fixture, and would otherwise
            // go on naming a file in this test's temporary folder.
            core::environnement().FichierSeqTexte.clear();
        }
        // Reads one key back from the Windows profile. `GetProfileString` fills `v` and returns a
        // length; the argument is evaluated before `left` runs, so the cut applies to the text
        // just read. A missing key gives the empty default.
        static QString winIni(const QString& section, const QString& cle)
        {
            QString v;
            return v.left(win::GetProfileString(section, cle, QString(), v, 256));
        }
    };

    TEST_F(ImprimantesTest, ChoisirLeSecondPortGardeCePort)
    {
        QStringList lignes;
        pilote->pendantModal([&](forms::Form& f) {
            auto& w = static_cast<frmImprimante&>(f);
            for (int i = 0; i < w.lstImprimantes.ListCount(); ++i)
                lignes << w.lstImprimantes.List(i);
            // Index 1 is X on LPT2:. The first line has the same name and driver, so only the port
            // can show which of the two lines was kept.
            w.lstImprimantes.ListIndex(1);
            if (!images().isEmpty()) {
                EXPECT_TRUE(
                    pilote->capture(w, images() + QStringLiteral("/impression/choix-imprimante.png")));
            }
            // F2 accepts the selected line and ends the window, which lets `OuvreChoixImprimante`
            // return to the checks below.
            pilote->touche(forms::vbKeyF2);
        });
        OuvreChoixImprimante();
        // There is one line for each printer and port pair, in the order of the profile entries,
        // with two tabs between name and port.
        EXPECT_EQ(lignes,
            (QStringList { QStringLiteral("X\t\tLPT1:"), QStringLiteral("X\t\tLPT2:"),
                QStringLiteral("Bureau\t\tBureau:") }));
        EXPECT_EQ(moteur.Courante.Nom, QStringLiteral("X"));
        EXPECT_EQ(moteur.Courante.Pilote, QStringLiteral("EPSON"));
        EXPECT_EQ(moteur.Courante.Port, QStringLiteral("LPT2:"));
        EXPECT_EQ(pilote->modalesBloquees(), 0);
    }

    TEST_F(ImprimantesTest, SelectionneSansCorrespondanceLeDitEtNeChangeRien)
    {
        frmImprimante& w = forms::Instance<frmImprimante>();
        // The text is split at the comma, and the message quotes both halves. LPT1: does exist,
        // but under X: a port without its printer is no match.
        w.Selectionne(QStringLiteral("Canon,LPT1:"));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte,
            QStringLiteral("Imprimante \"Canon\" sur le port \"LPT1:\" non trouvée."));
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Erreur"));
        EXPECT_TRUE(moteur.Courante.Nom.isEmpty());
        // The failed search must leave no window loaded behind it. The next search asks for the
        // instance again rather than relying on this one.
        EXPECT_FALSE(w.Loaded());
        // A lower-case beginning of the name, with no port, is enough: "bur" finds "Bureau" and
        // takes its port, again without leaving the window loaded.
        forms::Instance<frmImprimante>().Selectionne(QStringLiteral("bur"));
        EXPECT_EQ(moteur.Courante.Port, QStringLiteral("Bureau:"));
        EXPECT_FALSE(forms::Instance<frmImprimante>().Loaded());
    }

    TEST_F(ImprimantesTest, LesMargesTapeesSontEcritesSousImprimanteEtPort)
    {
        // Two scripts are queued, one for each window. Button 4 of the choice window opens the
        // margins, where the second script runs; only once that window has closed does this lambda
        // go on to button 0 and end the choice.
        pilote->pendantModal([&](forms::Form& f) {
            auto& w = static_cast<frmImprimante&>(f);
            w.lstImprimantes.ListIndex(1);
            w.Bouton_Click(4);
            w.Bouton_Click(0);
        });
        pilote->pendantModal([&](forms::Form& f) {
            auto& m = static_cast<frmMargesImp&>(f);
            EXPECT_EQ(m.Caption(), QStringLiteral("Marges Imprimantes"));
            EXPECT_EQ(m.Saisie(0).Text(), QStringLiteral("0")); // no key yet: four zeros
            // The two different values show the order in which the fields are joined: fields 0 to
            // 3 become "10,5,10,5".
            const char* valeurs[] = { "10", "5", "10", "5" };
            for (int i = 0; i < 4; ++i)
                pilote->saisit(m.Saisie(i), QString::fromLatin1(valeurs[i]));
            if (!images().isEmpty()) {
                EXPECT_TRUE(
                    pilote->capture(m, images() + QStringLiteral("/impression/marges-imprimante.png")));
            }
            pilote->touche(forms::vbKeyF2);
        });
        OuvreChoixImprimante();
        // The section is made of the printer's name and port without the final colon, so X on
        // LPT2: gives "X,LPT2". Margins are thus kept apart for two ports of the same printer.
        EXPECT_EQ(
            winIni(QStringLiteral("X,LPT2"), QStringLiteral("Marges QOR")), QStringLiteral("10,5,10,5"));
        EXPECT_EQ(pilote->modalesBloquees(), 0);
    }

    TEST_F(ImprimantesTest, LesCodesDuModeTexteSeLisentEnClairEtSeTapent)
    {
        // The definition has sixteen fields, numbered from 0. Codes are stored as decimal numbers
        // separated by spaces; field 14, here 15, is the one changed below.
        EcritModeTexte(QStringLiteral("X"),
            { "27 64 13 10", "", "12", "", "", "", "", "", "", "", "N", "6", "66", "17", "15", "10" });
        QString lu, caption, decimal;
        frmModeTexte& w = forms::Instance<frmModeTexte>();
        // The window learns from its tag which printer it is to edit, so the tag has to be set
        // before the window opens.
        w.Tag(QStringLiteral("X"));
        pilote->pendantModal([&](forms::Form& f) {
            auto& m = static_cast<frmModeTexte&>(f);
            // Read while the window shows the codes in clear: 27 becomes Esc, 64 becomes @, and
            // the control codes 13 and 10 stay as numbers in parentheses.
            lu = m.saisie(0).Text();
            caption = m.Caption();
            pilote->saisit(m.saisie(1), QStringLiteral("AB"));
            m.saisie(14).Text(QStringLiteral("12"));
            // Button 2 switches the display to decimal and, pressed again, back to clear text. The
            // codes are therefore validated from the clear display, and field 0 has to come
            // through both conversions unchanged.
            m.Bouton_Click(2);
            decimal = m.saisie(0).Text();
            m.Bouton_Click(2);
            if (!images().isEmpty()) {
                EXPECT_TRUE(pilote->capture(m, images() + QStringLiteral("/impression/mode-texte.png")));
            }
            // The answer is queued before the click because the box appears while
            // `Bouton_Click(1)` is still running.
            ecran.reponds(1);
            m.Bouton_Click(1);
        });
        core::OuvreFenetre(nullptr, w, nullptr, core::ModeModal);
        EXPECT_EQ(lu, QStringLiteral("Esc @ (13) (10)"));
        EXPECT_EQ(caption, QStringLiteral("Mode Rapide - X (ASCII)"));
        EXPECT_EQ(decimal, QStringLiteral("27 64 13 10"));
        QStringList v;
        ASSERT_TRUE(LitModeTexte(QStringLiteral("X"), v));
        // The letters typed are stored as their character codes: A is 65 and B is 66.
        EXPECT_EQ(v.at(1), QStringLiteral("65 66"));
        EXPECT_EQ(v.at(0), QStringLiteral("27 64 13 10"));
        EXPECT_EQ(v.at(14), QStringLiteral("12"));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Attention"));
        EXPECT_EQ(pilote->modalesBloquees(), 0);
    }

    TEST_F(ImprimantesTest, UneDefinitionDUneAutreImprimanteSeRecopie)
    {
        // Bureau alone gets a definition, so the list of defined printers must hold that one name,
        // and whatever X has afterwards came from the copy.
        EcritModeTexte(QStringLiteral("Bureau"),
            { "27 69", "", "", "", "", "", "", "", "", "", "O", "8", "72", "17", "17", "10" });
        frmModeTexte& w = forms::Instance<frmModeTexte>();
        w.Tag(QStringLiteral("X"));
        QStringList definies;
        QString copie;
        pilote->pendantModal([&](forms::Form& f) {
            auto& m = static_cast<frmModeTexte&>(f);
            EXPECT_TRUE(m.saisie(0).Text().isEmpty()); // X has no definition
            // Button 3 opens the panel of the printers that have a definition. While it is open,
            // button 1, which validates the window, is disabled.
            m.Bouton_Click(3);
            EXPECT_FALSE(m.Bouton(1).Enabled());
            for (int i = 0; i < m.lstCourantes.ListCount(); ++i)
                definies << m.lstCourantes.List(i);
            // The script picks no line, so the copy takes the entry as the panel presents it. The
            // codes go into the fields first; button 1 then stores them under X.
            m.Bouton_Click(5);
            copie = m.saisie(0).Text();
            m.Bouton_Click(1);
        });
        core::OuvreFenetre(nullptr, w, nullptr, core::ModeModal);
        EXPECT_EQ(definies, QStringList { QStringLiteral("Bureau") });
        EXPECT_EQ(copie, QStringLiteral("Esc E"));
        QStringList v;
        ASSERT_TRUE(LitModeTexte(QStringLiteral("X"), v));
        EXPECT_EQ(v.at(0), QStringLiteral("27 69"));
        EXPECT_TRUE(ecran.boites().isEmpty()); // 17 characters per inch: no warning
    }

    // The mouse pressed on the label "Imprimantes définies" drags the panel.
    TEST_F(ImprimantesTest, LeLibelleDesImprimantesDefiniesDeplaceLePanneau)
    {
        frmModeTexte& w = forms::Instance<frmModeTexte>();
        w.Tag(QStringLiteral("X"));
        QPointF avant, apres;
        pilote->pendantModal([&](forms::Form& f) {
            auto& m = static_cast<frmModeTexte&>(f);
            m.Bouton_Click(3);
            // Pending events are handled before the position is read, so that opening the panel
            // cannot be mistaken for part of the drag.
            forms::DoEvents();
            avant = QPointF(m.panCourantes.Left(), m.panCourantes.Top());
            QWidget* l = m.lblCourantes.widget();
            // The drag goes from (10, 5) to (50, 25) in the label, which is 40 pixels across and
            // 20 down. The end is turned into screen coordinates before the drag starts, because
            // the label moves along with its panel.
            pilote->glisse(m.lblCourantes, 10, 5, l->mapToGlobal(QPoint(50, 25)));
            apres = QPointF(m.panCourantes.Left(), m.panCourantes.Top());
            m.Bouton_Click(0);
        });
        core::OuvreFenetre(nullptr, w, nullptr, core::ModeModal);
        EXPECT_EQ(apres - avant, QPointF(40 * 15, 20 * 15)) << "40 and 20 pixels, in twips";
    }

    TEST_F(ImprimantesTest, LInfoBulleDUnBoutonSAfficheSousLaSourisEtDisparait)
    {
        TravailImpression t = travail(QStringLiteral("E"));
        ImprimeEdition(t);
        frmVisu* v = ApercuOuvert();
        ASSERT_NE(v, nullptr);
        v->widget()->activateWindow();
        // Activation takes effect through the event loop, so the test waits for the preview to be
        // the active form before asking for a tooltip.
        ASSERT_TRUE(pilote->attend([&] { return forms::Screen::ActiveForm() == v; }));
        InfoBull& bulle = infoBull();
        bulle.MenuhWnd(v->hWnd());
        QWidget* bouton = v->Bouton(7).widget();
        // The pointer is put on the button because the tooltip is placed from the mouse position.
        QCursor::setPos(bouton->mapToGlobal(bouton->rect().center()));
        bulle.Affiche(&v->Bouton(7));
        ASSERT_TRUE(bulle.Loaded());
        EXPECT_TRUE(bulle.Visible());
        EXPECT_EQ(bulle.Texte.Caption(), QStringLiteral(" Imprimer la page courante  "));
        EXPECT_GE(bulle.Height(), 285);
        if (!images().isEmpty()) {
            EXPECT_TRUE(pilote->capture(bulle, images() + QStringLiteral("/impression/info-bulle.png")));
        }
        bulle.MenuhWnd(0);
        EXPECT_FALSE(bulle.Visible());
        // Tooltips off (preference INFOB "N"): nothing shows.
        bulle.MenuhWnd(v->hWnd());
        // The preview has just been attached again, so the switch alone can account for the
        // tooltip not showing. It is put back at the end so that it does not stay off for the next
        // use.
        bulle.Desactive(true);
        bulle.Affiche(&v->Bouton(7));
        EXPECT_FALSE(bulle.Visible());
        bulle.Desactive(false);
    }

} // namespace
} // namespace print::test
