// The rubric converter window: the keyword file chosen with "...", the result named beside it,
// "&Convertir" writing a ParamRub.Dat the engine reads, a rubric numbered 0 reported.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/processus.h"
#include "platform/forms/dialogue.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/fenetres/convrubr.h"
#include "print/paramrub.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

    // Each test gets its own temporary folder as the machine root, so the Windows paths it builds
    // lead there; QTemporaryDir removes the folder when the fixture is destroyed.
    class ConvRubrTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(temp.isValid());
            win::definitRacineMachine(temp.path());
            core::reinitialiseChaine();
            pilote = std::make_unique<forms::Pilote>();
        }
        void TearDown() override
        {
            // The driver's errors are read through pilote, so this check has to come before the
            // reset below.
            EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(u'\n').toStdString();
            // Covers a test that ends without clicking Bouton(0), by design or after a failed
            // ASSERT: the next one must not find its window.
            if (auto* f = forms::Pilote::fenetre(QStringLiteral("ConvRubr"))) forms::Unload(*f);
            pilote.reset();
            core::reinitialiseChaine();
            win::definitRacineMachine(QString());
        }
        QTemporaryDir temp;
        core::EcranScript ecran;
        std::unique_ptr<forms::Pilote> pilote;
        core::Processus m_processus { core::Processus::Plateforme::Neuve };
    };

    TEST_F(ConvRubrTest, ConvertitLeFichierChoisiEnParamRubAcote)
    {
        const QString ascii = temp.filePath(QStringLiteral("RUBRIQ.TXT"));
        QFile f(ascii);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two rubrics, the second on a continuation line that starts with blanks. Number 1 is
        // valid; number 0 is there to raise the message checked below.
        f.write("TYPE   ED_BAL\r\nNOM    Balance\r\nPAYSAG O\r\nRUBRIQ 1:Compte:T:10::PlanCp\r\n       0:Rien:T:1\r\n");
        f.close();

        OuvreConvRubr();
        auto& w = static_cast<ConvRubr&>(*forms::Pilote::fenetre(QStringLiteral("ConvRubr")));
        EXPECT_EQ(w.Caption(), QStringLiteral("Conversion rubriques"));
        // The answer is queued first, because the click itself asks for the file and needs it
        // ready.
        pilote->dialogues().repondsFichier(win::cheminWindows(ascii));
        pilote->clique(w.Bouton(2));
        ASSERT_EQ(pilote->dialogues().demandes().size(), 1);
        EXPECT_EQ(pilote->dialogues().demandes().at(0).filtre, QStringLiteral("*.TXT|*.TXT|.DAT|*.DAT|Tous|*.*"));
        EXPECT_EQ(w.Sais(0).Text(), win::cheminWindows(ascii));
        // Expected in the folder of the chosen source, under a fixed name: RUBRIQ.TXT gives
        // ParamRub.Dat beside it.
        const QString resultat = win::cheminWindows(temp.filePath(QStringLiteral("ParamRub.Dat")));
        EXPECT_EQ(w.Sais(1).Text(), resultat);

        pilote->clique(w.Bouton(1));
        ASSERT_EQ(ecran.boites().size(), 1);
        // The box is titled with the TYPE of the edition at fault, not with the window's caption
        // as for a missing file.
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("ED_BAL"));
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Pas de numéro de rubrique nul !"));
        QFile r(win::cheminLinux(resultat));
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        QString nom;
        // The returned position is what LitDetailRubriques needs to find the same edition; the
        // name comes back through nom.
        const qint32 pos = LitParamRub(QStringLiteral("ED_BAL"), r, nom);
        EXPECT_EQ(nom, QStringLiteral("Balance"));
        EditionRubriques e;
        ASSERT_TRUE(LitDetailRubriques(r, pos, e));
        // "PAYSAG O" is read back as -1, the Visual Basic value of True, so a comparison with 1
        // would fail.
        EXPECT_EQ(e.paysage, -1);
        // Two rubrics went in and one comes out: the one numbered 0 is reported and left out,
        // without stopping the conversion.
        EXPECT_EQ(e.rubriques.size(), 1);

        if (const QString dossier = qEnvironmentVariable("VZ_IMAGES"); !dossier.isEmpty()) {
            w.VScroll1.Value(5);
            EXPECT_TRUE(pilote->capture(w, dossier + QStringLiteral("/impression/conversion-rubriques.png")));
        }
        pilote->clique(w.Bouton(0));
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("ConvRubr")), nullptr);
    }

    TEST_F(ConvRubrTest, UnFichierIntrouvableLeDitSansRienEcrire)
    {
        OuvreConvRubr();
        auto& w = static_cast<ConvRubr&>(*forms::Pilote::fenetre(QStringLiteral("ConvRubr")));
        // Both paths are set directly, without the file dialog, so that the conversion itself
        // meets the missing source.
        w.Sais(0).Text(win::cheminWindows(temp.filePath(QStringLiteral("absent.txt"))));
        w.Sais(1).Text(win::cheminWindows(temp.filePath(QStringLiteral("ParamRub.Dat"))));
        pilote->clique(w.Bouton(1));
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Conversion rubriques"));
        EXPECT_TRUE(ecran.boites().at(0).texte.startsWith(QStringLiteral("Buf :")));
        // The destination must not be left behind, even empty, when the source cannot be read.
        EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("ParamRub.Dat"))));
    }

} // namespace
} // namespace print
