// The progress window of an export run driven as a run and a user drive it: the gauges, counts and
// time left a run reports, Quit answered "Non" or "Oui", Quit once the run has ended, Escape.

#include "exchange/fenetres/progrecx.h"

#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "tests/core/base_dossier.h"

#include <QDir>
#include <gtest/gtest.h>

using exchange::progrEcx;
using exchange::SuiviListe;

namespace {

class FenetreProgrEcx : public BaseDossierTest
{
protected:
    void SetUp() override
    {
        BaseDossierTest::SetUp();
        ecran.reset(); // the boxes go to the windows' script
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        BaseDossierTest::TearDown();
    }
    // The window opened as the export opens it; `p` what the run is handed.
    progrEcx& ouvre()
    {
        progrEcx& f = forms::Instance<progrEcx>();
        forms::Load(f);
        f.Show();
        forms::DoEvents();
        p = f.progression();
        return f;
    }
    // A clock the test moves: seconds since the run started.
    std::function<double()> horloge()
    {
        return [this] { return secondes; };
    }

    double secondes = 0;
    std::shared_ptr<exchange::ProgressionEchange> p;
    std::unique_ptr<forms::Pilote> pilote;
};

TEST_F(FenetreProgrEcx, LaFenetreMontreLesComptesEtLesEcrituresDuTravail)
{
    progrEcx& f = ouvre();
    EXPECT_EQ(f.Caption(), QStringLiteral("Export Ecr / Ecx"));
    EXPECT_TRUE(p->vIsLoad());
    EXPECT_FALSE(p->vIsInterrompu());

    SuiviListe comptes(p.get(), SuiviListe::Genre::Comptes, horloge());
    comptes.estime();
    EXPECT_EQ(f.txtTempsComptes.Caption(), QStringLiteral("Estimation du temps ..."));
    ASSERT_TRUE(comptes.commence(4));
    EXPECT_EQ(f.pbComptes.Max(), 4);
    EXPECT_EQ(f.pbComptes.Value(), 0);
    for (int i = 0; i < 2; ++i) {
        secondes += 1.5;
        ASSERT_TRUE(comptes.avant());
        ASSERT_TRUE(comptes.apres());
    }
    secondes += 1.5;
    ASSERT_TRUE(comptes.avant());
    // Two accounts in 3 s: two more take 3 s.
    EXPECT_EQ(f.txtEnrComptes.Caption(), QStringLiteral("2 / 4"));
    EXPECT_EQ(f.txtTempsComptes.Caption(), QStringLiteral("4 secondes restantes"));
    EXPECT_EQ(f.pbComptes.Value(), 2);
    comptes.termine();
    EXPECT_EQ(f.txtEnrComptes.Caption(), QStringLiteral("4 / 4"));
    EXPECT_EQ(f.txtTempsComptes.Caption(), QStringLiteral("Traitement terminé."));

    // No entry line: said so, and a gauge of maximum 0 that shows empty.
    SuiviListe ecritures(p.get(), SuiviListe::Genre::Ecritures, horloge());
    EXPECT_FALSE(ecritures.commence(0));
    EXPECT_EQ(f.txtTempsEcritures.Caption(), QStringLiteral("Aucune ecriture à exporter."));
    EXPECT_EQ(f.etat().ecritures().maximum, 0);
    EXPECT_EQ(f.pbEcritures.Value(), 0);

    // A number above the maximum leaves the gauge as it was and the run goes on.
    p->vEcrituresMax(10);
    EXPECT_TRUE(p->IncrementeEcritures(7));
    EXPECT_TRUE(p->IncrementeEcritures(11));
    EXPECT_EQ(f.pbEcritures.Value(), 7);

    // The due-date and payment counters are kept in their labels.
    p->vTxtEch(QStringLiteral("3"));
    p->vTxtReg(QStringLiteral("1"));
    EXPECT_EQ(f.txtEch.Caption(), QStringLiteral("3"));
    EXPECT_EQ(p->vTxtEch(), QStringLiteral("3"));
    EXPECT_EQ(p->vTxtReg(), QStringLiteral("1"));

    // Quit once the run has ended: no question, the window goes and its labels are emptied.
    p->vFinExport(true);
    pilote->clique(f.btQuitter);
    forms::DoEvents();
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->fenetre(QStringLiteral("progrEcx")), nullptr);
    EXPECT_FALSE(p->vIsLoad());
    EXPECT_FALSE(p->vIsInterrompu());
    EXPECT_EQ(p->vTxtEch(), QString());
}

// Quit, or the window's close box, while the run goes on: "Non" lets it go on, "Oui" stops both
// lists.
TEST_F(FenetreProgrEcx, QuitterPendantLeTravailDemandeAvantDInterrompre)
{
    const struct
    {
        QString reponse;
        bool interrompu;
        bool caseSysteme;
    } cas[] = {
        { QStringLiteral("Non"), false, false },
        { QStringLiteral("Oui"), true, false },
        { QStringLiteral("Non"), false, true },
        { QStringLiteral("Oui"), true, true },
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reponse.toStdString() + (c.caseSysteme ? " (case système)" : ""));
        progrEcx& f = ouvre();
        p->vComptesMax(100);
        p->vEcrituresMax(100);
        SuiviListe ecritures(p.get(), SuiviListe::Genre::Ecritures, horloge());
        ASSERT_TRUE(ecritures.commence(100));
        pilote->messages().reponds(c.reponse);
        if (c.caseSysteme)
            pilote->fermeParCaseSysteme(f);
        else
            pilote->clique(f.btQuitter);
        forms::DoEvents();
        ASSERT_EQ(pilote->messages().boites().size(), 1);
        EXPECT_EQ(pilote->messages().boites().at(0).texte,
            QStringLiteral("Voulez-vous vraiment interrompre l'export ?"));
        EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Export Ecr / Ecx"));
        EXPECT_EQ(p->vIsInterrompu(), c.interrompu);
        EXPECT_EQ(pilote->fenetre(QStringLiteral("progrEcx")) != nullptr, !c.interrompu);
        EXPECT_EQ(p->IncrementeComptes(5), !c.interrompu);
        EXPECT_EQ(ecritures.avant(), !c.interrompu);
        if (!c.interrompu) {
            EXPECT_EQ(f.pbComptes.Value(), 5);
            EXPECT_TRUE(ecritures.apres());
            forms::Unload(f);
        }
        pilote->messages().videReponses();
    }
}

TEST_F(FenetreProgrEcx, EchapPresseQuitter)
{
    progrEcx& f = ouvre();
    p->vEcrituresMax(10);
    pilote->messages().reponds(QStringLiteral("Oui"));
    f.SetFocus();
    pilote->touche(forms::vbKeyEscape);
    pilote->attend([&] { return !p->vIsLoad(); });
    EXPECT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(p->vIsInterrompu());
    EXPECT_FALSE(p->IncrementeEcritures(1));
}

// The window in the middle of a long export, as a picture for the notes.
TEST_F(FenetreProgrEcx, Image)
{
    const QString dossier = qEnvironmentVariable("VZ_IMAGES");
    if (dossier.isEmpty()) GTEST_SKIP() << "VZ_IMAGES names the folder of the pictures";
    progrEcx& f = ouvre();
    SuiviListe comptes(p.get(), SuiviListe::Genre::Comptes, horloge());
    comptes.commence(1250);
    for (int i = 0; i < 1250; ++i)
        comptes.apres();
    comptes.termine();
    SuiviListe ecritures(p.get(), SuiviListe::Genre::Ecritures, horloge());
    ecritures.commence(120000);
    for (int i = 0; i < 48000; ++i) {
        secondes += 0.002;
        ecritures.avant();
        ecritures.apres();
    }
    secondes += 6;
    ecritures.avant();
    p->vTxtEch(QStringLiteral("312"));
    p->vTxtReg(QStringLiteral("127"));
    forms::DoEvents();
    QDir().mkpath(dossier + QStringLiteral("/echange"));
    EXPECT_TRUE(pilote->capture(f, dossier + QStringLiteral("/echange/progression-export.png")));
    p->vFinExport(true);
    forms::Unload(f);
}

} // namespace
