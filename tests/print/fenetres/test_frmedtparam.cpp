// The print dialog: its parameter face chooses a parameter set, an output and copies and keeps
// the workstation's defaults; its progress face lets the user interrupt the running job.

#include "core/sortiesedition.h"
#include "core/environnement.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "platform/forms/clavier.h"
#include "print/fenetres/frmedtparam.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "platform/vb/erreur.h"
#include "tests/print/fenetres/apercu_support.h"

#include <QDir>

namespace print::test {
namespace {

    // Adds to the shared print fixture a small parameter base and a Ste.ini path, which the dialog
    // reads for its list and its defaults. Both hang on program-wide state, so TearDown has to
    // undo them.
    class DialogueImpressionTest : public FenetresImpressionTest
    {
    protected:
        void SetUp() override
        {
            FenetresImpressionTest::SetUp();
            core::dossier().FichierIniSte = core::programme().RepDonnees + QStringLiteral("Ste.ini");
            core::sortiesEdition().ListeSorties
                = QStringLiteral("Edition &Dynamique;Ap&erçu avant impression;&Imprimante "
                                 "Soignée;Imprimante &Rapide;Archi&ve;&Télécopie;E-&mail#F");
            // This state is shared by the whole program and outlives the window, so it is cleared
            // both here and in TearDown; otherwise one test's answers would reach the next.
            etatEdtParam() = EtatEdtParam();
            dao::Database db = dao::DBEngine().CreateDatabase(temp.filePath(QStringLiteral("PrmEdt.mdb")));
            db.Execute(
                QStringLiteral("CREATE TABLE Param (TypParam TEXT(20), NumParam SHORT, NomParam TEXT(50))"),
                dao::dbFailOnError);
            // The key is the pair, so a number may occur again under another type, as 1 does here,
            // but not twice under the same one.
            db.Execute(
                QStringLiteral("CREATE UNIQUE INDEX TypNum ON Param (TypParam, NumParam) WITH PRIMARY"),
                dao::dbFailOnError);
            // LJOURN has numbers 1 and 3 with a gap, so a list index cannot pass for a number:
            // index 1 is number 3. LJOURNX starts with the same letters and must stay out of
            // LJOURN's list.
            for (const char* ligne : { "'LGDL', 1, 'Grand livre'", "'LJOURN', 1, 'Journal général'",
                     "'LJOURN', 3, 'Journal détaillé'", "'LJOURNX', 1, 'Autre'" })
                db.Execute(QStringLiteral("INSERT INTO Param (TypParam, NumParam, NomParam) VALUES (%1)")
                               .arg(QString::fromUtf8(ligne)),
                    dao::dbFailOnError);
            core::base().DbParam = db;
        }
        void TearDown() override
        {
            etatEdtParam() = EtatEdtParam();
            FenetresImpressionTest::TearDown();
            core::base().DbParam.Close();
            // The closed handle is replaced by an empty one, so the shared base does not keep a
            // database whose file belongs to this test's folder.
            core::base().DbParam = dao::Database();
            core::dossier().FichierIniSte.clear();
        }
        frmEdtParam& dialogue() { return forms::Instance<frmEdtParam>(); }
        // Copies the list's texts while the dialog is open, so that a test can compare them after
        // Saisie has returned.
        QStringList entrees(const frmEdtParam& d)
        {
            QStringList l;
            for (int i = 0; i < d.lstParam.ListCount(); ++i)
                l << d.lstParam.List(i);
            return l;
        }
    };

    TEST_F(DialogueImpressionTest, LaSaisieRendLeParametrageLaSortieEtLesExemplaires)
    {
        QStringList vus;
        bool defautVisible = false;
        // Saisie does not return until the dialog is closed, so what the user does is registered
        // beforehand and runs while it shows. The lambda has to close the dialog itself, here with
        // F2.
        pilote->pendantModal([&](forms::Form& f) {
            auto& d = static_cast<frmEdtParam&>(f);
            vus = entrees(d);
            defautVisible = d.Bouton(4).Visible();
            // Number 3 was asked for and is the second entry, hence index 1.
            EXPECT_EQ(d.lstParam.ListIndex(), 1);
            EXPECT_FALSE(d.panEditEnCours.Visible());
            pilote->saisit(d.saisExempl, QStringLiteral("2"));
            if (!images().isEmpty()) {
                EXPECT_TRUE(
                    pilote->capture(d, images() + QStringLiteral("/impression/dialogue-parametres.png")));
            }
            pilote->touche(forms::vbKeyF2);
        });
        frmEdtParam& d = dialogue();
        // The output is given in lower case on purpose: Mode() must answer with the capital "I".
        // The last argument proposes one copy, which the lambda changes to 2.
        ASSERT_TRUE(d.Saisie(nullptr, QStringLiteral("LJOURN"), 3, QStringLiteral("i"), 1));
        // The number is padded to two places in front of the name, and neither LGDL nor LJOURNX
        // appears.
        EXPECT_EQ(vus,
            (QStringList { QStringLiteral(" 1. Journal général"), QStringLiteral(" 3. Journal détaillé") }));
        EXPECT_TRUE(defautVisible);
        EXPECT_EQ(d.Mode(), QStringLiteral("I"));
        EXPECT_EQ(d.Numero(), 3);
        EXPECT_EQ(d.Exemplaires(), 2);
        EXPECT_TRUE(d.EditionFixe());
        EXPECT_EQ(pilote->modalesBloquees(), 0);
    }

    // Escape on the parameter face of a journal's print: "&Annuler;Ech" is pressed, not the
    // progress face's hidden "&Interrompre;Ech"; nothing is validated and no error shows.
    TEST_F(DialogueImpressionTest, EchapSurLesParametresAnnuleSansErreur)
    {
        frmEdtParam& d = dialogue();
        // A first validated round leaves known answers, I, 3 and 1 copy, against which the
        // cancelled round is compared.
        pilote->pendantModal([&](forms::Form& f) { static_cast<frmEdtParam&>(f).Bouton_Click(2); });
        ASSERT_TRUE(d.Saisie(nullptr, QStringLiteral("LJOURN"), 3, QStringLiteral("I"), 1));

        bool restee = false;
        pilote->pendantModal([&](forms::Form& f) {
            auto& p = static_cast<frmEdtParam&>(f);
            // Something is typed before Escape so that a cancel which kept the entry would show:
            // Exemplaires() must stay at 1, not become 2.
            pilote->saisit(p.saisExempl, QStringLiteral("2"));
            pilote->touche(forms::vbKeyEscape);
            // Left open, the dialog would hold the test: closed by its button.
            restee = p.Loaded() && p.Visible();
            // Bouton_Click(1) cancels, so Saisie returns and restee reports the failure instead of
            // the test waiting for ever.
            if (restee) p.Bouton_Click(1);
        });
        // Number 1 and output E both differ from the first round's 3 and I, so the checks below
        // can tell old answers from new ones.
        EXPECT_FALSE(d.Saisie(nullptr, QStringLiteral("LJOURN"), 1, QStringLiteral("E"), 1));
        EXPECT_FALSE(restee);
        EXPECT_TRUE(ecran.boites().isEmpty()) << ecran.boites().value(0).texte.toStdString();
        EXPECT_FALSE(d.Loaded());
        // The last validation's answers stand.
        EXPECT_EQ(d.Mode(), QStringLiteral("I"));
        EXPECT_EQ(d.Numero(), 3);
        EXPECT_EQ(d.Exemplaires(), 1);
        EXPECT_EQ(pilote->modalesBloquees(), 0);
    }

    TEST_F(DialogueImpressionTest, AvecLeSeulCodeLaListeEtLesBoutonsSeulsEtLaPremiereEntreeParDefaut)
    {
        pilote->pendantModal([&](forms::Form& f) {
            auto& d = static_cast<frmEdtParam&>(f);
            EXPECT_FALSE(d.panSortie.Visible());
            EXPECT_FALSE(d.panExempl.Visible());
            EXPECT_FALSE(d.PanChkOptionel.Visible());
            // With no entry selected, validation falls back on the first one, number 1, instead of
            // failing.
            d.lstParam.ListIndex(-1);
            d.Bouton_Click(2);
        });
        frmEdtParam& d = dialogue();
        ASSERT_TRUE(d.Saisie(nullptr, QStringLiteral("LJOURN")));
        EXPECT_EQ(d.Numero(), 1);
        EXPECT_EQ(d.Exemplaires(), 1);
        // No output was passed to Saisie and its panel is hidden, so the mode stays empty; the
        // copies still come out as 1.
        EXPECT_EQ(d.Mode(), QString());
    }

    TEST_F(DialogueImpressionTest, LesDefautsDuPosteSontGardesEtResservent)
    {
        pilote->pendantModal([&](forms::Form& f) {
            auto& d = static_cast<frmEdtParam&>(f);
            // Index 1 is number 3, while Saisie is called with number 1: what is kept must be the
            // user's selection, not the argument.
            d.lstParam.ListIndex(1);
            d.ChkOptionel.Valeur(1);
            // Bouton 4 stores the defaults at once and bouton 1 then cancels. Saisie therefore
            // returns false, yet the values must be in the file.
            d.Bouton_Click(4);
            d.Bouton_Click(1);
        });
        frmEdtParam& d = dialogue();
        EXPECT_FALSE(d.Saisie(nullptr, QStringLiteral("LJOURN"), 1, QStringLiteral("E"), std::nullopt, true,
            QStringLiteral("Avec les totaux")));
        const QString section = core::SectionPoste();
        // The type is part of the key, so each parameter type has its own defaults. The number 3
        // is stored, not the list index 1, which would change if an entry were added before it.
        EXPECT_EQ(core::LitIniAux(section, QStringLiteral("ParamDéfaut_LJOURN")), QStringLiteral("3"));
        EXPECT_EQ(core::LitIniAux(section, QStringLiteral("SortieDéfaut_LJOURN")), QStringLiteral("E"));
        EXPECT_EQ(core::LitIniAux(section, QStringLiteral("ChkOptDéfaut_LJOURN")), QStringLiteral("1"));
        // A later Saisie that gives no number selects the one kept; the box is ticked from Ste.ini.
        pilote->pendantModal([&](forms::Form& f) {
            auto& d2 = static_cast<frmEdtParam&>(f);
            EXPECT_EQ(d2.lstParam.ListIndex(), 1);
            EXPECT_EQ(d2.ChkOptionel.Valeur(), 1);
            d2.Bouton_Click(2);
        });
        // Only the parameter number is left out; the output is still given, so this call proves
        // the return of the kept number and of the tick, not that of the output.
        EXPECT_TRUE(d.Saisie(nullptr, QStringLiteral("LJOURN"), std::nullopt, QStringLiteral("E"),
            std::nullopt, true, QStringLiteral("Avec les totaux")));
        EXPECT_EQ(d.Numero(), 3);
        EXPECT_EQ(d.ValeurChkOpt(), 1);
    }

    TEST_F(DialogueImpressionTest, LEditionDynamiqueOffreUnNouveauContexte)
    {
        QStringList vus;
        pilote->pendantModal([&](forms::Form& f) {
            vus = entrees(static_cast<frmEdtParam&>(f));
            static_cast<frmEdtParam&>(f).Bouton_Click(2);
        });
        frmEdtParam& d = dialogue();
        ASSERT_TRUE(d.Saisie(nullptr, QStringLiteral("LJOURN"), 0, QStringLiteral("D"), std::nullopt, false));
        // The two LJOURN sets of the base are absent: for this output the list holds the single
        // entry numbered 0, and Numero() returns that 0.
        EXPECT_EQ(vus, QStringList { QStringLiteral(" 0. <Nouveau contexte>") });
        EXPECT_EQ(d.Mode(), QStringLiteral("D"));
        EXPECT_EQ(d.Numero(), 0);
        EXPECT_FALSE(d.EditionFixe());
    }

    // The progress face of a printing job: Escape asks, "Poursuivre" lets the job go on,
    // "Interrompre" stops it.
    TEST_F(DialogueImpressionTest, EchapPendantLImpressionDemandeConfirmation)
    {
        fenetres.pages = 3;
        // Counts the passes through the callback. Without it, a job that never called apresPage
        // would skip the checks inside and still look right.
        int vue = 0;
        fenetres.apresPage = [&](int page) {
            // Acting on the first of three pages leaves two more, which shows whether the job went
            // on or stopped.
            if (page != 1) return;
            frmEdtParam* d = nullptr;
            // The job opens the dialog itself and hands no reference to the test, so it is looked
            // for among the open forms.
            for (forms::Form* f : forms::Forms())
                if (auto* p = dynamic_cast<frmEdtParam*>(f)) d = p;
            // A failed ASSERT leaves only this lambda, not the test, but it does keep the null
            // pointer from being used below.
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->panEditEnCours.Visible());
            EXPECT_TRUE(d->lbl.Caption().contains(QStringLiteral("Pièces")));
            if (!images().isEmpty()) {
                EXPECT_TRUE(
                    pilote->capture(*d, images() + QStringLiteral("/impression/dialogue-progression.png")));
            }
            // The answer must be waiting before the key is sent, since Escape opens the
            // confirmation box while the key is being handled.
            ecran.reponds(QStringLiteral("Poursuivre"));
            // The key goes to the window that has the focus, so the dialog takes it first.
            d->SetFocus();
            pilote->touche(forms::vbKeyEscape);
            ++vue;
        };
        TravailImpression t = travail(QStringLiteral("I"));
        ImprimeEdition(t);
        EXPECT_EQ(vue, 1);
        ASSERT_EQ(ecran.boites().size(), 1);
        EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Confirmez l'interruption de l'édition"));
        EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Interruption"));
        // All three pages came out although the box opened after page 1: asking does not stop the
        // job by itself.
        EXPECT_EQ(fenetres.produites, 3);
        EXPECT_FALSE(ImpressionArretee());
        // The job's end closes the face.
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmEdtParam")), nullptr);

        // The fixture's counter would otherwise go on from 3, and the second job's single page
        // would read as 4.
        fenetres.produites = 0;
        fenetres.apresPage = [&](int page) {
            if (page != 1) return;
            ecran.reponds(QStringLiteral("Interrompre"));
            forms::Pilote::fenetre(QStringLiteral("frmEdtParam"))->SetFocus();
            pilote->touche(forms::vbKeyEscape);
        };
        TravailImpression t2 = travail(QStringLiteral("I"));
        ImprimeEdition(t2);
        // Interrupted after page 1, the job makes neither page 2 nor page 3.
        EXPECT_EQ(fenetres.produites, 1);
        EXPECT_TRUE(ImpressionArretee());
        EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmEdtParam")), nullptr);
    }

    // An error trapped by a handler while an edition prints goes to the central error handler,
    // which stops the job the program's print engine runs: the pages after it are not produced.
    TEST_F(DialogueImpressionTest, UneErreurPendantLEditionArreteLeTravail)
    {
        // The handler receives no engine, only a caption, so the program's own engine has to be
        // installed and given the test's devices and windows for the stop to reach the job.
        installeImpression();
        moteur.Fabrique = &fabrique;
        moteur.Services = &fenetres;
        core::dossier().RepDossier = core::programme().RepDonnees;
        fenetres.pages = 3;
        fenetres.apresPage = [&](int page) {
            if (page != 1) return;
            // The error is trapped inside the callback, so no exception travels up through the
            // engine: if the job ends, it is through GereErreur alone, called while the exception
            // is still the current one.
            try {
                vb::leveErreur(3021, QStringLiteral("Aucun enregistrement en cours."));
            } catch (...) {
                EXPECT_FALSE(core::GereErreur(QStringLiteral("Pièces (BC)")));
            }
        };
        TravailImpression t = travail(QStringLiteral("I"));
        ImprimeEdition(t);
        EXPECT_EQ(fenetres.produites, 1);
        EXPECT_TRUE(ImpressionArretee());
        ASSERT_FALSE(ecran.boites().isEmpty());
        EXPECT_EQ(ecran.boites().last().titre, QStringLiteral("Erreur"));
        // With no job running, a trapped error leaves the next job whole.
        fenetres.produites = 0;
        // The callback is emptied so that the second job raises nothing of its own; only the error
        // trapped between the two jobs could disturb it.
        fenetres.apresPage = {};
        try {
            vb::leveErreur(3021, QStringLiteral("Aucun enregistrement en cours."));
        } catch (...) {
            core::GereErreur(QStringLiteral("Pièces (BC)"));
        }
        TravailImpression t2 = travail(QStringLiteral("I"));
        ImprimeEdition(t2);
        // Three pages again: neither the first job's stop nor the error trapped in between is
        // carried into this job.
        EXPECT_EQ(fenetres.produites, 3);
    }

} // namespace
} // namespace print::test
