// Every message box the program builds by hand (its buttons, default and Escape button set in the
// code rather than by a text given to MsgBoite), opened by the code that builds it and shown in the
// real message window: Enter presses its default button, Escape its cancel button (or its only
// button); a box without a cancel button stays open on Escape, as the system's do.

#include "company/sauvegarde.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/processus.h"
#include "dialogs/fenetres/frmmessage.h"
#include "platform/forms/clavier.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/fenetre.h"
#include "platform/forms/message.h"
#include "platform/forms/pilote.h"
#include "platform/script/moteurscript.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "session/ressource.h"
#include "triggers/declencheurs.h"
#include "triggers/fenetres/frmdclconsole.h"
#include "triggers/hote.h"
#include "vatreturn/rapport.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The real message window, each answer noted.
class PresentateurNote : public forms::PresentateurMessages
{
public:
    // Returns the real window's answer unchanged, so the code that opened the box goes on as it
    // would in the program, while the test can read the answer afterwards.
    int presente(const forms::BoiteMessage& boite) override
    {
        const int r = m_fenetre.presente(boite);
        reponses.append(r);
        return r;
    }
    QList<int> reponses;

private:
    dialogs::PresentateurFrmMessage m_fenetre;
};

// A bare window serving as owner of the file dialogs and as caller or called window in the chain.
// The name is a parameter so that two can exist side by side.
class frmAppelante : public forms::Form
{
public:
    frmAppelante(const char* nom)
        : Form(nom)
    {
    }
    forms::CommonDialog Dialogue { this, "Dialogue" };
};

// A box that opens, and what Enter and Escape answer (the button's number; 0: the box stays open).
struct CasBoite
{
    const char* quoi;
    // Run once for Enter and once for Escape, so it must open exactly one box each time and put
    // back any state it changes.
    std::function<void()> ouvre;
    int entree;
    int echap;
};

// Installs the noting presenter in place of the current one and offers presse, which opens a
// case's box, sends one key and reports the answers. The clock is frozen and the machine's root
// lies in the temporary folder; tear-down puts both back, along with the former presenter.
class BoitesConstruites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        win::definitRacineMachine(temp.filePath(QStringLiteral("machine")));
        core::programme().TitreApplication = QStringLiteral("BRENNAC - Vurezo");
        forms::App::Title(QStringLiteral("BRENNAC - Vurezo"));
        // Noon on 3 December 2026. The clock then moves only when presse advances it.
        vb::Horloge::fixe(vb::DateVB(vb::DateSerial(2026, 12, 3).serie + 0.5));
        auto p = std::make_unique<PresentateurNote>();
        // The presenter's ownership passes to the forms layer on the next line, so this plain
        // pointer is kept to read the answers. It is valid only until tear-down installs the
        // former presenter.
        note = p.get();
        ancien = forms::installePresentateur(std::move(p));
    }
    void TearDown() override
    {
        forms::installePresentateur(std::move(ancien));
        vb::Horloge::libere();
        win::definitRacineMachine({});
    }

    // The box opened, then the key pressed once the box has been up longer than its protection
    // against early keys: the answers it gave (none when it stayed open, then closed by a click on
    // its last button, which is noted too).
    QList<int> presse(const CasBoite& cas, int touche, bool& resteeOuverte)
    {
        note->reponses.clear();
        resteeOuverte = false;
        // Queued before the box opens, as cas.ouvre() blocks while the box is up and this handler
        // runs inside that call.
        pilote.pendantModal([&](forms::Form& f) {
            // With the clock frozen, the protection against early keys would never run out without
            // this step.
            vb::Horloge::avance(1);
            forms::Pilote::envoie(
                touche == forms::vbKeyReturn ? QStringLiteral("{ENTER}") : QStringLiteral("{ESC}"));
            if (!f.Visible()) return;
            // The condition is never true, so the whole delay elapses and a box that is slow to
            // close is not mistaken for one that stays open.
            pilote.attend([] { return false; }, 50);
            resteeOuverte = f.Visible();
            if (resteeOuverte) {
                auto& m = static_cast<dialogs::frmMessage&>(f);
                // The last button frees the blocked call. Its answer is noted as well, so one box
                // gives one answer whether or not the key closed it.
                pilote.clique(m.cmd(m.cmd.UBound()));
            }
        });
        cas.ouvre();
        return note->reponses;
    }

    QTemporaryDir temp;
    // Members are built in the order declared and destroyed in reverse: the process object exists
    // before the driver and outlives it, and the temporary folder outlives both.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
    forms::Pilote pilote;
    PresentateurNote* note = nullptr;
    std::unique_ptr<forms::PresentateurMessages> ancien;
};

TEST_F(BoitesConstruites, ChaqueBoiteRepondAEntreeEtAEchap)
{
    const QString existant = temp.filePath(QStringLiteral("existant.txt"));
    {
        QFile f(existant);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    frmAppelante appelante("frmAppelante");
    frmAppelante fille("frmFille");
    // Two replies are queued: the first names the file that provokes the message, the second
    // cancels the dialog when it comes back after the file is refused. Without the second, the
    // dialog would have no reply left.
    const auto boiteFichier = [&](bool ouvrir, const QString& fichier) {
        pilote.dialogues().repondsFichier(win::cheminWindows(fichier));
        pilote.dialogues().annule();
        appelante.Dialogue.Flags = ouvrir ? forms::cdlOFNFileMustExist : forms::cdlOFNOverwritePrompt;
        ouvrir ? appelante.Dialogue.ShowOpen() : appelante.Dialogue.ShowSave();
    };
    // For the script boxes the number adds the buttons and the default: 3 + 256 is Yes, No, Cancel
    // with the second as default, so Enter gives 2 and Escape 3. With 4 (Yes, No) or 2 + 512
    // (Abort, Retry, Ignore, third as default) there is no cancel button, hence 0 for Escape.
    const CasBoite cas[] = {
        { "l'erreur d'exécution non traitée",
            [] {
                // The box of the program, not the driver's record of the error.
                forms::gestionnaireErreurs({});
                forms::signaleErreurNonTraitee(vb::Erreur(5, QStringLiteral("Argument incorrect")));
                // Installs a handler that fails the test, so that an unhandled error in a later
                // case is reported instead of opening a box.
                forms::gestionnaireErreurs(
                    [](const vb::Erreur& e) { ADD_FAILURE() << e.description().toStdString(); });
            },
            1, 1 },
        { "le fichier à ouvrir introuvable",
            [&] { boiteFichier(true, temp.filePath(QStringLiteral("absent.txt"))); }, 1, 1 },
        { "le fichier à remplacer", [&] { boiteFichier(false, existant); }, 2, 2 },
        { "la ressource non initialisée", [] { session::LitCleRessource(QStringLiteral("COMPANY_NAME")); }, 1,
            1 },
        { "le fichier ignoré de la sauvegarde",
            [] { company::FenetreSauvegarde().FichierIgnore(QStringLiteral("C:\\SOC01\\Vurezo.mdb"), 1); }, 1,
            1 },
        { "l'opération de la déclaration de TVA", [] { vatreturn::rapport::Montre(QStringLiteral("Échec")); },
            1, 1 },
        { "le dossier de données absent",
            [&] {
                core::InitEnvironnement(win::cheminWindows(temp.path()),
                    win::cheminWindows(temp.filePath(QStringLiteral("absent"))));
            },
            1, 1 },
        { "la chaîne des fenêtres pleine",
            [&] {
                auto& etat = core::etatChaine();
                // A full copy, not a reference, so the chain can be restored once the box has
                // closed.
                const auto avant = etat;
                for (auto& e : etat.chaine)
                    e.hWndAppelant = 1;
                // Every link now has a caller and none is free, so opening one more window must
                // end in the message.
                core::OuvreFenetre(&appelante, fille);
                etat = avant;
            },
            1, 1 },
        { "l'alerte d'un déclencheur",
            [] {
                declencheurs::DclClsScriptHost hote;
                QList<vbscript::Valeur> args { vbscript::Valeur(vb::Variant(QStringLiteral("Attention"))) };
                hote.Appelle(QStringLiteral("ALERT"), args);
            },
            1, 1 },
        { "MsgBox OK d'un déclencheur", [] { declencheurs::MsgBoxScript(QStringLiteral("?"), 0, {}); }, 1,
            1 },
        { "MsgBox OK Annuler d'un déclencheur",
            [] { declencheurs::MsgBoxScript(QStringLiteral("?"), 1, {}); }, 1, 2 },
        { "MsgBox Oui Non Annuler, Non par défaut",
            [] { declencheurs::MsgBoxScript(QStringLiteral("?"), 3 + 256, {}); }, 2, 3 },
        { "MsgBox Oui Non d'un déclencheur", [] { declencheurs::MsgBoxScript(QStringLiteral("?"), 4, {}); },
            1, 0 },
        { "MsgBox Abandonner Réessayer Ignorer",
            [] { declencheurs::MsgBoxScript(QStringLiteral("?"), 2 + 512, {}); }, 3, 0 },
        { "l'erreur de la console des déclencheurs",
            [&] {
                // Loading a file that does not exist leaves the error that the console then
                // displays. It is cleared afterwards so that the second key starts from the same
                // state.
                declencheurs::ChargeDeclencheur(temp.filePath(QStringLiteral("absent.dcl")));
                declencheurs::FrmDclConsole().DisplayError();
                declencheurs::EffaceErreur();
            },
            1, 1 },
    };
    for (const CasBoite& c : cas) {
        for (const int touche : { forms::vbKeyReturn, forms::vbKeyEscape }) {
            const int attendu = touche == forms::vbKeyReturn ? c.entree : c.echap;
            const char* nomTouche = touche == forms::vbKeyReturn ? "Entrée" : "Échap";
            bool resteeOuverte = false;
            const QList<int> reponses = presse(c, touche, resteeOuverte);
            // No answer means that no box opened, and several mean that more than one did. Either
            // way the checks below would have no meaning, so the test stops here.
            ASSERT_EQ(reponses.size(), 1) << c.quoi << ", " << nomTouche << " : pas une boîte";
            if (attendu == 0) {
                EXPECT_TRUE(resteeOuverte) << c.quoi << ", " << nomTouche << " la ferme";
            } else {
                EXPECT_FALSE(resteeOuverte) << c.quoi << ", " << nomTouche << " la laisse ouverte";
                EXPECT_EQ(reponses.first(), attendu) << c.quoi << ", " << nomTouche;
            }
        }
    }
    // Checked after all the cases: no modal window may have been left waiting for an action.
    EXPECT_EQ(pilote.modalesBloquees(), 0);
}

// The rescue box of the screen, shown when the message window itself cannot be: the system's own,
// which Enter and Escape close.
TEST_F(BoitesConstruites, LaBoiteDeSecoursSeFermeParEntreeEtParEchap)
{
    for (const Qt::Key touche : { Qt::Key_Return, Qt::Key_Escape }) {
        int essais = 0;
        bool vue = false;
        // Reschedules itself every 10 milliseconds until the box is up and has closed. It captures
        // itself and the counters by reference, which holds because MessageDeSecours blocks while
        // these locals are alive.
        std::function<void()> presse = [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite) {
                vue = true;
                QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
                // The key goes to the widget with the focus, as the keyboard would send it, or to
                // the box itself when none has it. The event is handled before sendEvent returns,
                // so visibility can be tested at once.
                QApplication::sendEvent(boite->focusWidget() ? boite->focusWidget() : boite, &appui);
                if (!boite->isVisible()) return;
                // Only key presses are counted, not the waits for the box. At the 21st without
                // effect the failure is recorded and the box closed by force, otherwise the
                // blocked call would never return.
                if (++essais > 20) {
                    ADD_FAILURE() << "la boîte de secours reste ouverte après " << touche;
                    boite->done(0);
                    return;
                }
            }
            QTimer::singleShot(10, presse);
        };
        // Scheduled before the blocking call, whose own event loop then runs it.
        QTimer::singleShot(0, presse);
        core::EcranFenetres().MessageDeSecours(QStringLiteral("Vurezo"), QStringLiteral("Erreur grave"));
        EXPECT_TRUE(vue);
    }
}

} // namespace
