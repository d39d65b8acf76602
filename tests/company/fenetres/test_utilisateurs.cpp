/*
 * Drives the window that manages workstation identifiers with simulated clicks and keys, then
 * checks the list, the message boxes and the numbered entries of the "Réseau" ini section. The
 * tests that need an identifier or a connected user write it to disk before the window opens,
 * because the window takes its rows from there. Button 0 starts an entry, button 1 deletes the
 * selected identifier and button 2 validates it for this workstation. The last test goes through
 * InitUtil, where the window runs modally.
 */
#include "tests/company/fenetres/fixture.h"

#include "company/fenetres/frmutilisateurs.h"
#include "company/poste.h"
#include "core/ini.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

using namespace company;

namespace {

class UtilisateursTest : public CompanyFenetresTest
{
protected:
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no window opens on a
        // registry that did not start.
        ASSERT_TRUE(registre().InitTache());
    }
    // Keys are zero-padded to two digits, so 5 is written as "05"; numero() must pad the same way
    // to find the entry.
    void reseau(int numero, const QString& identifiant)
    {
        core::EcritIni(
            QStringLiteral("Réseau"), QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0')), identifiant);
    }
    QString numero(int n)
    {
        return core::LitIni(QStringLiteral("Réseau"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    frmUtilisateurs& ouvre()
    {
        frmUtilisateurs& f = forms::Instance<frmUtilisateurs>();
        f.Show();
        forms::DoEvents();
        return f;
    }
    // The Return key names no control: it goes to whichever one has the focus, so the text has to
    // be typed first.
    void tapeEtEntree(frmUtilisateurs& f, const QString& texte)
    {
        pilote->saisit(f.Saisie, texte);
        pilote->touche(forms::vbKeyReturn);
    }
    // The empty check matters because last() must not be called on an empty list; with no box
    // shown, the comparison simply fails.
    QString derniereBoite() const
    {
        const auto& b = pilote->messages().boites();
        return b.isEmpty() ? QString() : b.last().texte;
    }
};

} // namespace

TEST_F(UtilisateursTest, UneListeVideOuvreLaSaisieEtRefuseLesNomsCourtsOuDejaConnus)
{
    reseau(5, QStringLiteral("Compta"));
    frmUtilisateurs& f = ouvre();
    ASSERT_EQ(f.ListUtil.ListCount(), 1);
    pilote->clique(f.Bouton(0));
    EXPECT_TRUE(f.Saisie.Visible());
    // Three characters typed, but only one left without the blanks, so the two-character minimum
    // refuses it.
    tapeEtEntree(f, QStringLiteral(" X "));
    EXPECT_EQ(derniereBoite(),
        QStringLiteral("Vous devez saisir des noms d'utilisateur\nde deux caractères minimum."));
    EXPECT_EQ(pilote->messages().boites().last().titre, QStringLiteral("Erreur de saisie"));
    // Differs from "Compta" only in case, which is enough to count as a duplicate.
    tapeEtEntree(f, QStringLiteral("COMPTA"));
    EXPECT_EQ(derniereBoite(), QStringLiteral("Cet ordinateur existe déjà."));
    EXPECT_TRUE(f.Saisie.Visible());
    tapeEtEntree(f, QStringLiteral("Accueil"));
    // Still the two earlier refusals: the valid name was accepted without a box.
    EXPECT_EQ(pilote->messages().boites().size(), 2) << textesBoites().join(u'|').toStdString();
    EXPECT_FALSE(f.Saisie.Visible());
    ASSERT_EQ(f.ListUtil.ListCount(), 2);
    EXPECT_EQ(f.ListUtil.ListIndex(), 1);
    EXPECT_EQ(f.ActiveControl(), &f.ListUtil);
}

TEST_F(UtilisateursTest, SupprimerLeDernierIdentifiantOuvreLaSaisie)
{
    reseau(0, QStringLiteral("SEUL"));
    frmUtilisateurs& f = ouvre();
    pilote->clique(f.Bouton(1));
    EXPECT_EQ(f.ListUtil.ListCount(), 0);
    // The ini entry goes with the deletion itself; button 2 was never clicked.
    EXPECT_TRUE(numero(0).isEmpty());
    EXPECT_TRUE(f.Saisie.Visible());
}

TEST_F(UtilisateursTest, ValiderNumeroteAussiLesAutresNouveauxIdentifiants)
{
    reseau(0, QStringLiteral("ANCIEN"));
    frmUtilisateurs& f = ouvre();
    pilote->clique(f.Bouton(0));
    tapeEtEntree(f, QStringLiteral("PREMIER"));
    pilote->clique(f.Bouton(0));
    tapeEtEntree(f, QStringLiteral("SECOND"));
    f.ListUtil.ListIndex(2);
    pilote->clique(f.Bouton(2));
    // Number 0 is taken by ANCIEN, so the selected row gets the first free one, 1, and PREMIER,
    // though entered earlier, gets 2.
    EXPECT_EQ(numero(1), QStringLiteral("SECOND"));
    EXPECT_EQ(numero(2), QStringLiteral("PREMIER"));
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("01"));
    EXPECT_EQ(IdentifiantOrdinateur(), QStringLiteral("SECOND"));
    EXPECT_EQ(LitLogUtil(LettrePoste()), QStringLiteral("SECOND"));
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmUtilisateurs")), nullptr);
}

TEST_F(UtilisateursTest, UnIdentifiantConnecteNeSeSupprimeNiNeSeValide)
{
    reseau(0, QStringLiteral("OCCUPE"));
    // Twenty blank bytes, then the name padded to twenty: the second slot of the log marks OCCUPE
    // as connected.
    ecrit(donnees() + QStringLiteral("/LOGUTIL.DAT"), QByteArray(20, ' ') + "OCCUPE              ");
    frmUtilisateurs& f = ouvre();
    pilote->clique(f.Bouton(1));
    EXPECT_EQ(
        derniereBoite(), QStringLiteral("Suppression impossible.\n\"OCCUPE\" travaille actuellement !"));
    EXPECT_EQ(numero(0), QStringLiteral("OCCUPE"));
    pilote->clique(f.Bouton(2));
    EXPECT_EQ(
        derniereBoite(), QStringLiteral("L'identifiant \"OCCUPE\" est déjà\nutilisé sur un autre poste."));
    EXPECT_NE(pilote->fenetre(QStringLiteral("frmUtilisateurs")), nullptr);
}

TEST_F(UtilisateursTest, ValiderSansSelectionOuSansIdentifiant)
{
    frmUtilisateurs& f = ouvre();
    pilote->clique(f.Bouton(2));
    EXPECT_EQ(derniereBoite(), QStringLiteral("Vous devez saisir un identifiant pour votre ordinateur."));
    // Escape hides the entry panel while the focus is elsewhere than on the list...
    pilote->focus(f.Saisie);
    pilote->touche(forms::vbKeyEscape);
    EXPECT_FALSE(f.Saisie.Visible());
    EXPECT_NE(pilote->fenetre(QStringLiteral("frmUtilisateurs")), nullptr);
    // ... and closes the window from the list.
    pilote->touche(forms::vbKeyEscape);
    EXPECT_EQ(pilote->fenetre(QStringLiteral("frmUtilisateurs")), nullptr);
}

TEST_F(UtilisateursTest, InitUtilRendLIssueDeLaFenetre)
{
    reseau(3, QStringLiteral("POSTE3"));
    pilote->pendantModal(
        [this](forms::Form& f) { pilote->doubleClique(pilote->controle(f, QStringLiteral("ListUtil"))); });
    // InitUtil returns only once the window has closed, so the action must be registered
    // beforehand. The double-click validates the row, which keeps its number 3, hence "03".
    EXPECT_TRUE(InitUtil());
    EXPECT_EQ(core::programme().NumPoste, QStringLiteral("03"));
    pilote->pendantModal([this](forms::Form&) { pilote->touche(forms::vbKeyEscape); });
    EXPECT_FALSE(InitUtil());
}
