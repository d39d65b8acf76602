// A newcomer reorganises the company's databases: a simple reorganisation from the menu, its
// report read in the wizard; then an advanced one of every company, with the extended control.
// The real program installed and started as ./run does, keys only.

#include "tests/parcours/gestes.h"

#include <QDir>
#include <QFile>

namespace parcours {

// The number of accounts is read before anything runs and compared after each of the two runs, so
// a reorganisation that loses or duplicates a row of PlanCp fails here. Both runs go through the
// same window, frmUtiReorg, which has to be closed after the first before the menu is used again.
TEST_F(Parcours, UneReorganisationSimplePuisAvanceeDeTousLesDossiers)
{
    auto poste = demarre();
    // An ASSERT that fails inside a helper leaves only that helper; this wrapper stops the test as
    // well, instead of sending keys to a program without its company.
    ASSERT_NO_FATAL_FAILURE(dossierStandard(*poste));
    const QString base = QStringLiteral("SOC01/Vurezo.mdb");
    // Kept as the query returned it, so that no number of accounts has to be written in the test.
    const QStringList comptes = lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp"));
    const QStringList menuReorganisation { QStringLiteral("Utilitaires"), QStringLiteral("Réorganisation") };

    // The simple one: the advice accepted, "Lancer" (Alt+L), confirmed.
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuReorganisation + QStringList { QStringLiteral("Fichiers") }));
    const Boite conseil = repond(*poste, QStringLiteral("Réorganisation"), QStringLiteral("Oui"));
    // The box is already answered here; its text comes from the copy that repond returned. A wrong
    // wording is an EXPECT, since the run can go on, while a window that fails to come is an
    // ASSERT, since the next keys depend on it.
    EXPECT_TRUE(conseil.texte.contains(QStringLiteral("Confirmez-vous la réorganisation ?"))) << conseil.texte.toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmUtiReorg"), QStringLiteral("Utilitaire de réorganisation")))
        << poste->etat().toStdString();
    // The folder is made before the first picture is taken; mkpath also succeeds when it already
    // exists.
    QDir().mkpath(QStringLiteral(VZ_IMAGES "/../reorganisation"));
    photographie(*poste, QStringLiteral("frmUtiReorg"), QStringLiteral("../reorganisation/assistant-page0"));
    ASSERT_TRUE(poste->touches(QStringLiteral("%L")));
    const Boite confirmation = repond(*poste, QStringLiteral("Réorganisation"), QStringLiteral("Confirmer"));
    EXPECT_TRUE(confirmation.texte.contains(QStringLiteral("Confirmez-vous la réorganisation du dossier"))) << confirmation.texte.toStdString();
    // The report is read only once this end text shows, so that its closing line can be there.
    ASSERT_TRUE(poste->attendsTexte(QStringLiteral("frmUtiReorg"), QStringLiteral("TypeAvancement"), QStringLiteral("Procédure terminée.")))
        << poste->etat().toStdString();
    const QString rapport = poste->texte(QStringLiteral("frmUtiReorg"), QStringLiteral("SaisieAnalyse"));
    EXPECT_TRUE(rapport.contains(QStringLiteral("Compactage base de données principale"))) << rapport.toStdString();
    EXPECT_TRUE(rapport.contains(QStringLiteral("Fin de l'analyse de bases de données"))) << rapport.toStdString();
    photographie(*poste, QStringLiteral("frmUtiReorg"), QStringLiteral("../reorganisation/assistant-page3-rapport"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmUtiReorg"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);
    EXPECT_TRUE(QFile::exists(m_donnees + QStringLiteral("/SOC01/Analyse.txt")));
    // Hidden files are listed too: no file with VZR in its name may remain in the company folder
    // after the run.
    EXPECT_EQ(QDir(m_donnees + QStringLiteral("/SOC01")).entryList({ QStringLiteral("*VZR*") }, QDir::Files | QDir::Hidden), QStringList());

    // The advanced one of every company: "Réorganisation avancée" ticked (Space), "Détails" (F3)
    // to the options, then "Lancer".
    ASSERT_TRUE(poste->menu(QStringLiteral("frmMenu"), menuReorganisation + QStringList { QStringLiteral("Tous les dossiers") }));
    // Unlike the simple run, no advice box is answered on this path: the window is awaited
    // straight from the menu.
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmUtiReorg"), QStringLiteral("Utilitaire de réorganisation")))
        << poste->etat().toStdString();
    ASSERT_TRUE(poste->clique(QStringLiteral("frmUtiReorg"), QStringLiteral("chAvancee")));
    ASSERT_TRUE(poste->touches(QStringLiteral("{F3}")));
    photographie(*poste, QStringLiteral("frmUtiReorg"), QStringLiteral("../reorganisation/assistant-page2-options"));
    ASSERT_TRUE(poste->touches(QStringLiteral("%L")));
    const Boite tous = repond(*poste, QStringLiteral("Réorganisation"), QStringLiteral("Confirmer"));
    EXPECT_TRUE(tous.texte.contains(QStringLiteral("l'ensemble des dossiers"))) << tous.texte.toStdString();
    // The first run ended with this same text, so the wait relies on that window having closed in
    // between. On failure the last 3000 characters of the report are printed, which show how far
    // the run got.
    ASSERT_TRUE(poste->attendsTexte(QStringLiteral("frmUtiReorg"), QStringLiteral("TypeAvancement"), QStringLiteral("Procédure terminée.")))
        << poste->texte(QStringLiteral("frmUtiReorg"), QStringLiteral("TypeAvancement")).toStdString()
        << poste->texte(QStringLiteral("frmUtiReorg"), QStringLiteral("SaisieAnalyse")).right(3000).toStdString();
    const QString avance = poste->texte(QStringLiteral("frmUtiReorg"), QStringLiteral("SaisieAnalyse"));
    EXPECT_TRUE(avance.contains(QStringLiteral("Vérification base de données principale"))) << avance.toStdString();
    photographie(*poste, QStringLiteral("frmUtiReorg"), QStringLiteral("../reorganisation/tous-les-dossiers"));
    ASSERT_TRUE(poste->touches(QStringLiteral("{ESC}")));
    ASSERT_TRUE(poste->attendsFermeture(QStringLiteral("frmUtiReorg"))) << poste->etat().toStdString();
    ASSERT_TRUE(poste->attendsLegende(QStringLiteral("frmMenu"), QStringLiteral("[Boulangerie Martin]")));
    // Still compared with the count taken before the first run, so it covers both runs together.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Count(*) FROM PlanCp")), comptes);
}

} // namespace parcours
