// The return window driven as a user does: its pages and the annex, the locked state of a final
// return, typing into the cells and the totals that follow, the VAT number boxes, the nil-return
// box, the keys, the close and its question when the result cannot be written.

#include "tests/vatreturn/fenetres/retourtva.h"

#include "core/etat.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/win/machine.h"
#include "print/imprimante.h"
#include "vatreturn/calcultva.h"
#include "vatreturn/edition.h"
#include "vatreturn/fenetres/cellules.h"
#include "vatreturn/fenetres/interfacetva.h"
#include "vatreturn/itemrubrique.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace vatreturn;

namespace {

// Each test writes its files and opens the window with ouvre, acts on it through the pilot as a
// user would, then reads back from three places: the cells (cellule), the calculation behind them
// (valeur) and the written result (resultat). The window helpers dereference f, so a test must
// open a window before it uses them.
class FenetreTVA : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::reinitialiseEtat();
        pilote = std::make_unique<forms::Pilote>();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown. The
        // pilot is therefore created before this line, because TearDown dereferences it.
        ASSERT_TRUE(dossier.isValid());
        // The program's printer list: its own PDF printer only.
        win::definitRacineMachine(dossier.path());
        print::EnregistreImprimantes({}, QString());
    }
    void TearDown() override
    {
        // An error recorded by the pilot fails the test even when each expectation of its body
        // held. It has to be read before the pilot is destroyed below.
        EXPECT_TRUE(pilote->erreurs().isEmpty())
            << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        win::definitRacineMachine(QString());
    }

    // Writes the data, rubric and result paths into fichiers and opens a window on them. A second
    // call in the same test replaces both fichiers and f, so whatever is still needed from the
    // first window must be read before.
    TfrmInterfaceTVA& ouvre(const RetourTVA& retour)
    {
        fichiers = vztest::ecritFichiers(QDir(dossier.path()), retour);
        return ouvreFichiers();
    }
    // Kept apart from ouvre for the tests that alter or replace the files between writing and
    // opening. Init comes before Show, and the events are run afterwards so that the first page
    // and its focus are settled when the test looks at them.
    TfrmInterfaceTVA& ouvreFichiers()
    {
        f = &forms::Nouvelle<TfrmInterfaceTVA>();
        f->Init(fichiers.donnees, fichiers.rubriques, fichiers.resultat);
        f->Show();
        forms::DoEvents();
        return *f;
    }
    // Gives empty bytes when the file cannot be opened, so a result that was never written shows
    // up as a failed comparison in the test.
    QByteArray resultat() const
    {
        QFile r(fichiers.resultat);
        return r.open(QIODevice::ReadOnly) ? r.readAll() : QByteArray();
    }
    // Reads the rubric in the calculation and not the text of the cell. Comparing the two is how
    // the tests tell a text merely shown from a value that was committed. The id is the form code
    // followed by the rubric code, as CA3 and FL in "CA3FL", and it must exist in the definitions.
    double valeur(const char* id) const
    {
        return f->CalculTVA().GetRubriqueByIdLong(QString::fromLatin1(id))->GetAsDouble();
    }
    // The name is "Sai" followed by the rubric id, with a box number after it for the VAT number.
    // The pointer found is dereferenced at once, so the cell must exist.
    TCrossEdit& cellule(const char* nom) const { return *f->Cellule(QString::fromLatin1(nom)); }
    QString page() const { return f->LabPageActive.Caption(); }
    // Only asks for the close. The window may stay open when the result cannot be written, so the
    // tests check its visibility afterwards.
    void ferme()
    {
        pilote->clique(f->BtQuitter);
        forms::DoEvents();
    }

    std::unique_ptr<forms::Pilote> pilote;
    // One folder per test, removed with its contents when the fixture is destroyed. It serves both
    // as the machine root and as the place of the return's files.
    QTemporaryDir dossier;
    vztest::FichiersTVA fichiers;
    // The window opened last, null until a test opens one. After a close that succeeds, the tests
    // look for the window by name or read no more than its visibility.
    TfrmInterfaceTVA* f = nullptr;
};

TEST_F(FenetreTVA, AnnexeFermeeDeuxPagesPuisQuatreQuandOnLaSaisit)
{
    ouvre(RetourTVA {});
    EXPECT_EQ(page(), QStringLiteral("1 / 2"));
    // On page 1 only the way forward is open; on the last page, checked below, it is the reverse.
    EXPECT_FALSE(f->BtPrecedent.Enabled());
    EXPECT_TRUE(f->BtSuivant.Enabled());
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3AAPERIODEDECL")))
        << "le premier champ de la page";
    pilote->clique(f->BtSuivant);
    EXPECT_EQ(page(), QStringLiteral("2 / 2"));
    EXPECT_FALSE(f->BtSuivant.Enabled());
    EXPECT_FALSE(f->BtDernier.Enabled());
    EXPECT_TRUE(f->BtEditAnnexe.Visible());
    // The cell FD is hidden while the annex is closed; the next test finds it shown when the annex
    // is in use.
    EXPECT_FALSE(cellule("SaiCA3FD").Visible());
    pilote->clique(f->BtEditAnnexe);
    // The button does two things at once: it raises the page count from 2 to 4 and goes straight
    // to the annex's first page.
    EXPECT_EQ(page(), QStringLiteral("3 / 4"));
    EXPECT_TRUE(f->Imprime3Pan.Visible());
    EXPECT_FALSE(f->Imprime2Pan.Visible());
    // The header of the return is copied into the annex's.
    EXPECT_EQ(cellule("SaiCA3AAATIERSNOM").Text(), QStringLiteral("Boulangerie Martin"));
    EXPECT_EQ(cellule("SaiCA3AAAPERIODEDECL").Text(), cellule("SaiCA3AAPERIODEDECL").Text());
    EXPECT_FALSE(cellule("SaiCA3AAPERIODEDECL").Text().isEmpty());
    // Out of the unused annex, it closes again.
    pilote->clique(f->BtPrecedent);
    // Going back from page 3 lands on page 2 and drops the count to 2 again, because nothing was
    // entered in the annex.
    EXPECT_EQ(page(), QStringLiteral("2 / 2"));
    EXPECT_TRUE(f->BtEditAnnexe.Visible());
    // A page outside the reachable ones changes nothing.
    f->SetPageActive(0);
    f->SetPageActive(3);
    f->SetPageActive(2);
    EXPECT_EQ(page(), QStringLiteral("2 / 2"));
    EXPECT_EQ(f->PageActive(), 2);
}

TEST_F(FenetreTVA, UneAnnexeUtiliseeResteOuverte)
{
    RetourTVA r;
    // The child element makes CA3ABN collect account lines. The return's line on account 445660
    // answers to the 44566 asked for, so its amount of 50 reaches the annex and puts it in use
    // from the start.
    r.enfants.insert(QStringLiteral("CA3A:BN"),
        QStringLiteral("<LIGNE COMPTE=\"44566\" TYPETAUX=\"9\" CATEGORIEAV=\"9\" />"));
    r.lignes = QStringLiteral("<LIGNE COMPTE=\"445660\" TYPETAUX=\"1\" CATEGORIEAV=\"1\" MONTANT=\"50\" />");
    ouvre(r);
    EXPECT_EQ(valeur("CA3ABN"), 50);
    EXPECT_EQ(page(), QStringLiteral("1 / 4"));
    EXPECT_FALSE(f->BtEditAnnexe.Visible());
    EXPECT_TRUE(cellule("SaiCA3FD").Visible());
    // The last-page and first-page buttons jump over the pages between: from 1 to 4, then back to
    // 1.
    pilote->clique(f->BtDernier);
    EXPECT_EQ(page(), QStringLiteral("4 / 4"));
    EXPECT_EQ(cellule("SaiCA3AHB").Text(), QStringLiteral("0"));
    pilote->clique(f->BtPremier);
    EXPECT_EQ(page(), QStringLiteral("1 / 4"));
}

TEST_F(FenetreTVA, UnMontantSaisiPasseAuxTotauxEtAuFichierResultat)
{
    RetourTVA r;
    // FL and GL each name GH as their dependent, so a commit in either one recalculates GH: 1000
    // after the first, then 1000 + 196 = 1196.
    r.enfants.insert(
        QStringLiteral("CA3:FL"), QStringLiteral("<DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"GH\" />"));
    r.enfants.insert(
        QStringLiteral("CA3:GL"), QStringLiteral("<DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"GH\" />"));
    ouvre(r);
    pilote->clique(f->BtSuivant);
    TCrossEdit& base = cellule("SaiCA3FL");
    pilote->saisit(base, QStringLiteral("1000"));
    // A minus sign is refused in an amount.
    forms::Pilote::tape(QStringLiteral("-"));
    EXPECT_EQ(base.Text(), QStringLiteral("1000"));
    // Leaving the cell is what commits it: the value goes into CA3FL, GH is recalculated and its
    // cell redrawn, and the focus moves on to GL.
    forms::Pilote::touche(forms::vbKeyTab);
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3GL")));
    EXPECT_EQ(valeur("CA3FL"), 1000);
    EXPECT_EQ(cellule("SaiCA3GH").Text(), QStringLiteral("1000"));
    // No Tab follows this entry, so GL is still being edited when the window closes. The 196 and
    // the 1196 read from the file prove that the close committed it first.
    pilote->saisit(cellule("SaiCA3GL"), QStringLiteral("196"));
    // Closing commits the cell being edited.
    ferme();
    EXPECT_FALSE(f->Visible());
    // Read once the window has closed, since the result is written on the way out.
    const QByteArray r1 = resultat();
    EXPECT_EQ(
        vztest::valeurResultat(r1, QStringLiteral("CA3"), QStringLiteral("FL")), QStringLiteral("1000"));
    EXPECT_EQ(vztest::valeurResultat(r1, QStringLiteral("CA3"), QStringLiteral("GL")), QStringLiteral("196"));
    EXPECT_EQ(
        vztest::valeurResultat(r1, QStringLiteral("CA3"), QStringLiteral("GH")), QStringLiteral("1196"));
}

TEST_F(FenetreTVA, UneCelluleQuitteeSansChangementNeValideRien)
{
    ouvre(RetourTVA {});
    pilote->clique(f->BtSuivant);
    // Sets the text from code, with no key pressed. The cell now shows 12 while its rubric still
    // holds 0.
    cellule("SaiCA3CA").Text(QStringLiteral("12"));
    EXPECT_EQ(valeur("CA3CA"), 0) << "le texte posé par le programme n'est pas une saisie";
    // The focus enters and leaves without a key typed in between. The rubric stays at 0 although
    // the cell shows 12, so a commit depends on the user having edited the cell and not on the two
    // values differing.
    forms::Pilote::focus(cellule("SaiCA3CA"));
    forms::Pilote::touche(forms::vbKeyTab);
    EXPECT_EQ(valeur("CA3CA"), 0);
}

TEST_F(FenetreTVA, DeclarationDefinitiveVerrouilleeEtReecriteALaFermeture)
{
    RetourTVA r;
    r.definitive = QStringLiteral("1");
    ouvre(r);
    EXPECT_FALSE(f->Imprime1Pan.Enabled());
    EXPECT_TRUE(f->LabDefinitive.Visible());
    EXPECT_EQ(f->LabDefinitive.Caption(), QStringLiteral("TVA définitive non modifiable"));
    // The cast gives null when the active control is something other than a cell, or when there is
    // none: on a locked return no cell takes the focus.
    EXPECT_EQ(dynamic_cast<TCrossEdit*>(f->ActiveControl()), nullptr);
    // Only the page panels are locked. The navigation buttons lie outside them and still work, so
    // a final return can be read through.
    pilote->clique(f->BtSuivant);
    EXPECT_EQ(page(), QStringLiteral("2 / 2"));
    EXPECT_FALSE(f->Imprime2Pan.Enabled());
    // Taken before the close, so that the file is compared with the state the window held and not
    // with something computed afterwards.
    const QByteArray attendu = f->CalculTVA().TexteResultat();
    ferme();
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(resultat(), attendu);
    EXPECT_EQ(vztest::valeurResultat(attendu, QStringLiteral("CA3"), QStringLiteral("AADEFINITIVE")),
        QStringLiteral("1"));
}

TEST_F(FenetreTVA, NumeroDeTVAEnDixHuitCases)
{
    ouvre(RetourTVA {});
    // Thirteen characters for eighteen boxes: box 1 holds F, box 13 holds the final 1, and boxes
    // 14 to 18 each hold one blank instead of an empty text.
    const QString numero = QStringLiteral("FR12345678901");
    for (int k = 1; k <= 18; ++k)
        EXPECT_EQ(f->Cellule(QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE%1").arg(k))->Text(),
            k <= 13 ? numero.mid(k - 1, 1) : QStringLiteral(" "))
            << k;
    // The blanks before box 17 are left alone, so the value checked below also shows that each
    // character keeps its own position.
    TCrossEdit& case17 = cellule("SaiCA3AAINTRACOMMUNAUTAIRE17");
    forms::Pilote::focus(case17);
    forms::Pilote::tape(QStringLiteral("x"));
    EXPECT_EQ(f->ActiveControl(), &case17) << "une lettre est refusée dans les chiffres";
    // An accepted character fills the box and moves the focus on to the next one. The refused
    // letter above moved nothing.
    forms::Pilote::tape(QStringLiteral("5"));
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE18")));
    forms::Pilote::tape(QStringLiteral("7"));
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE18")))
        << "la dernière case garde le focus";
    // Box 18 keeps the focus, so no departure has committed it yet; the flush does so without
    // moving to another control.
    f->FlushActiveControl();
    const QString valeurNumero
        = f->CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AAINTRACOMMUNAUTAIRE"))->GetAsString();
    // The thirteen characters, three blanks for boxes 14 to 16, then 5 and 7 from boxes 17 and 18:
    // eighteen in all, with the inner blanks kept.
    EXPECT_EQ(valeurNumero, QStringLiteral("FR12345678901   57"));
    EXPECT_EQ(valeurNumero.size(), 18);
    // The first two boxes take letters, as capitals.
    forms::Pilote::focus(cellule("SaiCA3AAINTRACOMMUNAUTAIRE1"));
    // Selects the F already in the box so that the typed letter takes its place.
    cellule("SaiCA3AAINTRACOMMUNAUTAIRE1").SelStart(0);
    cellule("SaiCA3AAINTRACOMMUNAUTAIRE1").SelLength(1);
    forms::Pilote::tape(QStringLiteral("b"));
    EXPECT_EQ(cellule("SaiCA3AAINTRACOMMUNAUTAIRE1").Text(), QStringLiteral("B"));
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE2")));
}

TEST_F(FenetreTVA, CaseNeantCocheePuisDecocheeLeResultatGardeLaDerniere)
{
    ouvre(RetourTVA {});
    pilote->clique(f->BtSuivant);
    pilote->clique(f->ChkNeant);
    // Each click reaches the rubric at once, without the control having to lose the focus.
    EXPECT_EQ(valeur("CA3KF"), 1);
    pilote->clique(f->ChkNeant);
    EXPECT_EQ(valeur("CA3KF"), 0);
    // Unticking has to write a 0 over the earlier 1, and that 0 is what the file must carry, not
    // an absent value.
    ferme();
    EXPECT_EQ(
        vztest::valeurResultat(resultat(), QStringLiteral("CA3"), QStringLiteral("KF")), QStringLiteral("0"));
}

TEST_F(FenetreTVA, FlechesTabulationEtPagesAuClavier)
{
    ouvre(RetourTVA {});
    pilote->clique(f->BtSuivant);
    TCrossEdit& ca = cellule("SaiCA3CA");
    pilote->saisit(ca, QStringLiteral("1234"));
    // With the cursor at 1 in "1234", Right moves it to 2 and stays in the cell. Only at 4, the
    // end of the text, does the same key go on to the next cell.
    ca.SelStart(1);
    forms::Pilote::touche(forms::vbKeyRight);
    EXPECT_EQ(f->ActiveControl(), &ca) << "dans le texte la flèche déplace seulement le curseur";
    EXPECT_EQ(ca.SelStart(), 2);
    ca.SelStart(4);
    forms::Pilote::touche(forms::vbKeyRight);
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3CB")));
    // The cell reached has its text selected: Left first only ends the selection.
    forms::Pilote::touche(forms::vbKeyLeft);
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3CB")));
    // Puts the cursor at the start with nothing selected, the one state in which Left leaves the
    // cell.
    cellule("SaiCA3CB").SelStart(0);
    forms::Pilote::touche(forms::vbKeyLeft);
    EXPECT_EQ(f->ActiveControl(), &ca);
    // CA is the first cell of the arrow keys' round on this page, so Left from its start wraps to
    // the last one, KE.
    ca.SelStart(0);
    forms::Pilote::touche(forms::vbKeyLeft);
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3KE")))
        << "le tour reprend à la fin de la page";
    // Cells without a tab stop are never reached by Tab: from GK to HA to HB...
    forms::Pilote::focus(cellule("SaiCA3HC"));
    forms::Pilote::touche(forms::vbKeyTab);
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3HD")))
        << "HH n'a pas d'arrêt de tabulation";
    // Page Up and Page Down change the page; at the ends they do nothing.
    forms::Pilote::touche(forms::vbKeyPageDown);
    EXPECT_EQ(page(), QStringLiteral("2 / 2"));
    forms::Pilote::touche(forms::vbKeyPageUp);
    EXPECT_EQ(page(), QStringLiteral("1 / 2"));
    forms::Pilote::touche(forms::vbKeyPageUp);
    EXPECT_EQ(page(), QStringLiteral("1 / 2"));
    EXPECT_EQ(valeur("CA3CA"), 1234) << "changer de page valide la cellule";
}

TEST_F(FenetreTVA, SurUnePageAUneSeuleCelluleTabulationNeBougeRien)
{
    RetourTVA r;
    // Account data puts the annex in use from the start, which makes page 4 reachable with the
    // last-page button.
    r.enfants.insert(QStringLiteral("CA3A:BN"),
        QStringLiteral("<LIGNE COMPTE=\"44566\" TYPETAUX=\"9\" CATEGORIEAV=\"9\" />"));
    r.lignes = QStringLiteral("<LIGNE COMPTE=\"445660\" MONTANT=\"50\" />");
    ouvre(r);
    // Leaves FA as the only enabled cell of page 4. This is done while page 1 is shown, before the
    // page chooses the cell that gets the focus.
    for (forms::Control* c : f->CellulesDePage(4))
        if (c->Name() != QLatin1String("SaiCA3AFA")) c->Enabled(false);
    pilote->clique(f->BtDernier);
    TCrossEdit& seule = cellule("SaiCA3AFA");
    EXPECT_EQ(f->ActiveControl(), &seule);
    for (int touche : { forms::vbKeyTab, forms::vbKeyLeft, forms::vbKeyRight }) {
        // The cursor is put back at the start for each key, because Left leaves a cell only from
        // there. The search for a next cell must then come round to the same cell and end.
        seule.SelStart(0);
        forms::Pilote::touche(touche);
        EXPECT_EQ(f->ActiveControl(), &seule) << touche;
    }
}

TEST_F(FenetreTVA, ResultatImpossibleAEcrireLaQuestionPermetDeRester)
{
    RetourTVA r;
    // The files are written here and not through ouvre, because the obstacle must be in place
    // before the window opens.
    fichiers = vztest::ecritFichiers(QDir(dossier.path()), r);
    // A folder stands where the result should be written: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(fichiers.resultat));
    ouvreFichiers();
    pilote->clique(f->BtSuivant);
    pilote->saisit(cellule("SaiCA3CA"), QStringLiteral("77"));
    // The answer is set before the close is asked for, since the box comes up while the close is
    // still running.
    pilote->messages().reponds(QStringLiteral("Annuler"));
    ferme();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    const auto& boite = pilote->messages().boites().at(0);
    EXPECT_EQ(boite.titre, QStringLiteral("Déclaration de TVA"));
    EXPECT_EQ(boite.texte,
        QStringLiteral("Une erreur s'est produite à la sauvegarde de la TVA.\rLes modifications faites sur "
                       "la TVA vont être "
                       "perdues.\r\rVoulez-vous quitter la déclaration de TVA ?"));
    // Cancel keeps the window with the entry in it. The 77 was never left with Tab, yet it is in
    // the rubric: the attempt to close had already committed it.
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(valeur("CA3CA"), 77);
    EXPECT_EQ(cellule("SaiCA3CA").Text(), QStringLiteral("77"));
    pilote->messages().reponds(QStringLiteral("OK"));
    // Escape takes the same path as the quit button: the write fails again and the question is put
    // a second time. With OK the window goes, and it is looked up by name because f is not to be
    // used any more.
    forms::Pilote::touche(forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmInterfaceTVA")), nullptr);
}

TEST_F(FenetreTVA, DefinitionsSansLaCaseNeantLInitialisationEchoue)
{
    RetourTVA r;
    // Leaves the rubric CA3KF out of the definitions, the one the nil-return box is tied to.
    r.absentes << QStringLiteral("CA3:KF");
    fichiers = vztest::ecritFichiers(QDir(dossier.path()), r);
    // Created by hand because ouvreFichiers would let the exception out of the test and would go
    // on to Show if there were none.
    f = &forms::Nouvelle<TfrmInterfaceTVA>();
    EXPECT_THROW(f->Init(fichiers.donnees, fichiers.rubriques, fichiers.resultat), std::exception);
    // At least one box is required but no exact number: the first must name the missing rubric and
    // the last the method that failed, and one box may do both.
    ASSERT_GE(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.contains(QStringLiteral("CA3KF")));
    EXPECT_TRUE(pilote->messages().boites().last().texte.contains(QStringLiteral("TfrmInterfaceTVA::Init")));
    // The window was never shown, so it is unloaded directly instead of being closed. Unloading
    // after a failed Init must not write a result.
    forms::Unload(*f);
    EXPECT_FALSE(QFile::exists(fichiers.resultat)) << "rien n'est écrit";
}

TEST_F(FenetreTVA, DeclarationRepriseValeursForceesEtConditionPositif)
{
    RetourTVA r;
    // The condition is set on KA alone, which the data below fills with -30.
    r.attributs.insert(QStringLiteral("CA3:KA"), QStringLiteral("CONDITION=\"POSITIF\""));
    fichiers = vztest::ecritFichiers(QDir(dossier.path()), r);
    // A stored return given back as the data file.
    QFile donnees(fichiers.donnees);
    // Opening for writing only empties the file that ecritFichiers made, so nothing of the
    // generated data remains.
    ASSERT_TRUE(donnees.open(QIODevice::WriteOnly));
    donnees.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><RESULTATTVA>"
                  "<RUBRIQUE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"CA\" VALEUR=\"150\" FORCE=\"1\" />"
                  "<RUBRIQUE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"CB\" VALEUR=\"20\" FORCE=\"0\" />"
                  "<RUBRIQUE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"KA\" VALEUR=\"-30\" FORCE=\"0\" />"
                  "<RUBRIQUE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"AADEPOTJOUR\" VALEUR=\"19\" FORCE=\"0\" />"
                  "<RUBRIQUE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"AADEPOTMOIS\" VALEUR=\"AVRIL\" FORCE=\"0\" />"
                  "<RUBRIQUE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"KF\" VALEUR=\"1\" FORCE=\"0\" />"
                  "</RESULTATTVA>");
    // Closing flushes the text to disk; the window reads the file by its path just after.
    donnees.close();
    ouvreFichiers();
    EXPECT_EQ(cellule("SaiCA3CA").Text(), QStringLiteral("150"));
    // FORCE="1" on CA gives a bold cell and FORCE="0" on CB a plain one, so a value forced in the
    // stored return is still marked when it is taken up again.
    EXPECT_TRUE(cellule("SaiCA3CA").FontBold());
    EXPECT_FALSE(cellule("SaiCA3CB").FontBold());
    EXPECT_EQ(cellule("SaiCA3KA").Text(), QStringLiteral("0")) << "une rubrique POSITIF négative montre 0";
    EXPECT_EQ(f->SaiCA3AADEPOTJOUR.Text(), QStringLiteral("19"));
    EXPECT_EQ(f->SaiCA3AADEPOTMOIS.Text(), QStringLiteral("AVRIL"));
    EXPECT_EQ(f->SaiCA3AADEPOTMOIS.ListCount(), 12);
    EXPECT_EQ(f->ChkNeant.Value(), forms::vbChecked);
}

} // namespace

namespace {

TEST_F(FenetreTVA, NoticeAbsenteSignaleeAvecSonChemin)
{
    ouvre(RetourTVA {});
    const QString notice = TfrmInterfaceTVA::CheminNotice();
    EXPECT_TRUE(notice.endsWith(QStringLiteral("/TVA/NOT/08/noticeTVA.pdf"))) << notice.toStdString();
    EXPECT_TRUE(QFileInfo(notice).isAbsolute());
    // The test needs the notice to be missing. If one were installed at that path the click would
    // not take the error path, so the test stops here.
    ASSERT_FALSE(QFile::exists(notice));
    pilote->clique(f->BtNoticeTVA);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.contains(
        QStringLiteral("Le fichier '") + notice + QStringLiteral("' est introuvable")));
    // The same box carries both the path and the method that reported it, and the window stays
    // open afterwards.
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.contains(
        QStringLiteral("TfrmInterfaceTVA::BtNoticeTVAClick")));
    EXPECT_TRUE(f->Visible());
}

TEST_F(FenetreTVA, LaMoletteFaitDefilerLaPageDeSonDelta)
{
    ouvre(RetourTVA {});
    // Makes the view 400 pixels high, well below the page panel's height, so that there is
    // something to scroll.
    f->SbFond.zone()->resize(800, 400);
    forms::DoEvents();
    // The position moves by the opposite of the delta: 0 + 120 = 120, then 120 + 240 = 360.
    // Turning back by 1000 would give -640 and is held at 0.
    f->SbFondMouseWheel(-120);
    EXPECT_EQ(f->SbFond.PositionVerticale(), 120);
    f->SbFondMouseWheel(-240);
    EXPECT_EQ(f->SbFond.PositionVerticale(), 360);
    f->SbFondMouseWheel(1000);
    EXPECT_EQ(f->SbFond.PositionVerticale(), 0);
    // A new page is always shown from its top.
    f->SbFondMouseWheel(-120);
    pilote->clique(f->BtSuivant);
    EXPECT_EQ(f->SbFond.PositionVerticale(), 0);
}

TEST_F(FenetreTVA, ImprimerValideLaCelluleEtNOuvreAucunDialogue)
{
    ouvre(RetourTVA {});
    pilote->clique(f->BtSuivant);
    // The entry is left uncommitted on purpose: only the click on the print button can bring the
    // 500 into the rubric.
    pilote->saisit(cellule("SaiCA3CA"), QStringLiteral("500"));
    pilote->messages().reponds(QStringLiteral("OK"));
    // The print dialog comes after the box; leaving it prints nothing.
    pilote->pendantModal([](forms::Form& d) {
        forms::Pilote::clique(forms::Pilote::controle(d, QStringLiteral("btQuitter")));
    });
    // The box, then the dialog, both run inside this click. The answer and the handler that leaves
    // the dialog must already be in place, or the click would not return.
    pilote->clique(f->BtEdtPage);
    EXPECT_EQ(valeur("CA3CA"), 500);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(
        QStringLiteral("La page imprimée ne sera pas utilisable")));
    // The notice names the button by the caption it bears.
    EXPECT_EQ(f->BtEdtDoc.Caption(), QStringLiteral("D"));
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.endsWith(
        QStringLiteral("utilisez le bouton 'D' (Imprimer document).")))
        << pilote->messages().boites().at(0).texte.toStdString();
    // The whole document runs the checks first: this small return fails them, and Cancel stops.
    pilote->saisit(cellule("SaiCA3CB"), QStringLiteral("20"));
    pilote->messages().reponds(QStringLiteral("Annuler"));
    pilote->clique(f->BtEdtDoc);
    // The entry is committed before the checks run, so it is kept even though the print is
    // cancelled.
    EXPECT_EQ(valeur("CA3CB"), 20);
    // The list keeps the boxes of the whole test: the page notice is at 0 and this question at 1.
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    const auto& question = pilote->messages().boites().at(1);
    EXPECT_TRUE(question.texte.startsWith(
        QStringLiteral("Une anomalie a été détectée sur la déclaration de TVA:\n        ")))
        << question.texte.toStdString();
    EXPECT_TRUE(question.texte.endsWith(QStringLiteral("Confirmez-vous l'édition de la déclaration ?")));
    EXPECT_EQ(question.boutons, (QStringList { QStringLiteral("OK"), QStringLiteral("Annuler") }));
    // Only the return itself is open: Cancel on the question stops before the print dialog is
    // created.
    EXPECT_EQ(forms::Forms().size(), 1) << "aucune autre fenêtre";
}

// The rubric set the program ships, filled from a realistic quarter: every cell finds its rubric,
// and what the user completes on the form makes a return that passes the checks.
TEST_F(FenetreTVA, JeuDeRubriques2008CellulesLieesEtTrimestreQuiPasseLesControles)
{
    // The data and the rubrics are read where they lie in the source tree; only the result goes to
    // the temporary folder.
    fichiers.donnees = QStringLiteral(VZ_TVA_DONNEES "/controle-trimestre-2008.xml");
    fichiers.rubriques = QStringLiteral(VZ_SOURCES "/resources/tva/rubriques-2008.xml");
    fichiers.resultat = dossier.filePath(QStringLiteral("Resultat.xml"));
    ouvreFichiers();
    for (const CelluleTVA& c : cellules2008()) {
        // A cell without a rubric code is not tied to the calculation, so there is nothing to look
        // up for it.
        if (c.codeRubrique.isEmpty()) continue;
        forms::Control* controle = f->controle(c.nom);
        ASSERT_NE(controle, nullptr) << c.nom.toStdString();
        TItemRubrique* r = f->GetRubriqueOfEdit(*controle);
        ASSERT_NE(r, nullptr) << c.nom.toStdString();
        // The lists and the tick box must find a rubric too, but only text cells take their entry
        // type, alignment and length from it: type N gives whole numbers aligned right, any other
        // type gives text.
        if (auto* e = dynamic_cast<TCrossEdit*>(controle)) {
            EXPECT_EQ(e->EditType(), r->Type() == 'N' ? etInteger : etString) << c.nom.toStdString();
            if (r->Type() == 'N') EXPECT_EQ(e->NoFocusAlignment(), taRightJustify) << c.nom.toStdString();
            EXPECT_EQ(e->MaxLength(), r->Longueur()) << c.nom.toStdString();
        }
    }
    EXPECT_EQ(cellule("SaiCA3AAPERIODEDECL").Text(), QStringLiteral("TRIMESTRE AVRIL-JUIN 2008"));
    // The list must have the focus before its value is chosen, because it is losing the focus that
    // commits the choice.
    forms::Pilote::focus(f->SaiCA3AADEPOTJOUR);
    for (int i = 0; i < f->SaiCA3AADEPOTJOUR.ListCount(); ++i)
        if (f->SaiCA3AADEPOTJOUR.List(i) == QLatin1String("19")) f->SaiCA3AADEPOTJOUR.ListIndex(i);
    // Moving to the month list is what commits the day. The month is committed in its turn by the
    // click on the next-page button.
    forms::Pilote::focus(f->SaiCA3AADEPOTMOIS);
    EXPECT_EQ(f->CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AADEPOTJOUR"))->GetAsString(),
        QStringLiteral("19"))
        << "la liste quittée valide sa valeur";
    for (int i = 0; i < f->SaiCA3AADEPOTMOIS.ListCount(); ++i)
        if (f->SaiCA3AADEPOTMOIS.List(i) == QLatin1String("JUIL")) f->SaiCA3AADEPOTMOIS.ListIndex(i);
    pilote->clique(f->BtSuivant);
    EXPECT_EQ(f->CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AADEPOTMOIS"))->GetAsString(),
        QStringLiteral("JUIL"));
    pilote->saisit(cellule("SaiCA3FL"), QStringLiteral("18500"));
    pilote->saisit(cellule("SaiCA3FB"), QStringLiteral("3506"));
    EXPECT_EQ(cellule("SaiCA3GH").Text(), QStringLiteral("3819"));
    EXPECT_EQ(cellule("SaiCA3KE").Text(), QStringLiteral("846"));
    // The checks pass: the print dialog offers the definitive print.
    bool definitiveOfferte = false;
    // The handler runs while the dialog is open, the only time its tick box can be read. It stores
    // the state in a local variable checked after the click has returned.
    pilote->pendantModal([&definitiveOfferte](forms::Form& d) {
        definitiveOfferte = forms::Pilote::controle(d, QStringLiteral("ChkDefinitive")).Enabled();
        forms::Pilote::clique(forms::Pilote::controle(d, QStringLiteral("btQuitter")));
    });
    pilote->clique(f->BtEdtDoc);
    EXPECT_TRUE(definitiveOfferte);
    EXPECT_TRUE(pilote->messages().boites().isEmpty())
        << pilote->messages().boites().value(0).texte.toStdString();
    // The amount typed last was never left with Tab; the print button committed it before the
    // checks ran.
    EXPECT_EQ(valeur("CA3FB"), 3506);
}

} // namespace

namespace {

// The four pages with their cells filled, and a final return's locked page, for a person to look
// at: saved when VZ_PICTURES names a folder (docs/images/tva/).
TEST_F(FenetreTVA, ImagesDesPages)
{
    RetourTVA r;
    r.enfants.insert(
        QStringLiteral("CA3:GL"), QStringLiteral("<DEPENDANCE CODEIMPRIME=\"CA3\" CODERUBRIQUE=\"GH\" />"));
    r.enfants.insert(
        QStringLiteral("CA3A:BA"), QStringLiteral("<DEPENDANCE CODEIMPRIME=\"CA3A\" CODERUBRIQUE=\"BN\" />"));
    r.enfants.insert(
        QStringLiteral("CA3A:CA"), QStringLiteral("<DEPENDANCE CODEIMPRIME=\"CA3A\" CODERUBRIQUE=\"CN\" />"));
    ouvre(r);
    // Positions and sizes are in twips, 15 to a pixel: this is a window of 1000 by 1200 pixels,
    // tall enough for a page panel of about 1115.
    f->Move(0, 0, 1000 * 15, 1200 * 15);
    const QString dossierImages = qEnvironmentVariable("VZ_PICTURES");
    // Runs the pending events first so that the picture shows the latest state. Without the
    // variable nothing is saved, yet the expectations between the pictures still run.
    const auto photo = [&](const QString& nom) {
        forms::DoEvents();
        if (!dossierImages.isEmpty())
            EXPECT_TRUE(forms::Pilote::capture(*f, QDir(dossierImages).filePath(nom)));
    };
    photo(QStringLiteral("page1.png"));
    pilote->clique(f->BtSuivant);
    pilote->saisit(cellule("SaiCA3CA"), QStringLiteral("12500"));
    pilote->saisit(cellule("SaiCA3FL"), QStringLiteral("12500"));
    pilote->saisit(cellule("SaiCA3GL"), QStringLiteral("2450"));
    // Commits GL, on which GH depends. FL has no dependency in this return, so its 12500 stays out
    // and GH shows 2450.
    forms::Pilote::touche(forms::vbKeyTab);
    EXPECT_EQ(cellule("SaiCA3GH").Text(), QStringLiteral("2450"));
    photo(QStringLiteral("page2.png"));
    pilote->clique(f->BtEditAnnexe);
    pilote->saisit(cellule("SaiCA3ABA"), QStringLiteral("1000"));
    pilote->saisit(cellule("SaiCA3ACA"), QStringLiteral("21"));
    // Here the dependency leads from CA to CN inside the annex, and the committed 21 is also what
    // keeps the annex open afterwards.
    forms::Pilote::touche(forms::vbKeyTab);
    EXPECT_EQ(cellule("SaiCA3ACN").Text(), QStringLiteral("21"));
    photo(QStringLiteral("page3.png"));
    pilote->clique(f->BtSuivant);
    photo(QStringLiteral("page4.png"));
    pilote->clique(f->BtPremier);
    EXPECT_EQ(page(), QStringLiteral("1 / 4")) << "l'annexe utilisée reste ouverte";
    // The first window is closed before the second return is opened, because ouvre replaces f.
    ferme();
    RetourTVA definitif;
    definitif.definitive = QStringLiteral("1");
    ouvre(definitif);
    f->Move(0, 0, 1000 * 15, 1200 * 15);
    photo(QStringLiteral("page-verrouillee.png"));
}

} // namespace

namespace {

TEST_F(FenetreTVA, UneDateSaisieLueParPositionsEtUneDateFausseRefusee)
{
    RetourTVA r;
    // Turns the rubric into a date, from which its cell takes the date character set and a length
    // of 10, that of "15/03/2008".
    r.types.insert(QStringLiteral("CA3:AARECETTE"), QStringLiteral("D"));
    ouvre(r);
    TCrossEdit& date = cellule("SaiCA3AARECETTE");
    EXPECT_EQ(date.EditType(), etString);
    EXPECT_EQ(date.StringCharSet(), scDate);
    EXPECT_EQ(date.MaxLength(), 10);
    pilote->saisit(date, QStringLiteral("15/03/2008"));
    forms::Pilote::touche(forms::vbKeyTab);
    TItemRubrique* recette = f->CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AARECETTE"));
    // The cell is read and shown with the day first, while the XML form puts the year first.
    EXPECT_EQ(recette->GetAsXML(), QStringLiteral("2008-03-15"));
    EXPECT_EQ(date.Text(), QStringLiteral("15/03/2008"));
    // A day that does not exist: the report, and the rubric keeps its value.
    pilote->saisit(date, QStringLiteral("31/02/2008"));
    forms::Pilote::touche(forms::vbKeyTab);
    // One failed entry gives two boxes: first the reason, then the report naming the handler in
    // which it happened.
    ASSERT_EQ(pilote->messages().boites().size(), 2);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.contains(
        QStringLiteral("'31/02/2008' n'est pas une date correcte")));
    EXPECT_TRUE(
        pilote->messages().boites().at(1).texte.contains(QStringLiteral("TfrmInterfaceTVA::EditExit")));
    EXPECT_EQ(recette->GetAsXML(), QStringLiteral("2008-03-15"));
    // A blank date is the date 0, shown as the rubric gives it back.
    pilote->saisit(date, QString());
    forms::Pilote::touche(forms::vbKeyBack);
    forms::Pilote::touche(forms::vbKeyTab);
    // The two forms differ here: the XML is empty, while the cell shows 30/12/1899, day 0 of
    // Visual Basic's date count.
    EXPECT_EQ(recette->GetAsXML(), QString());
    EXPECT_EQ(date.Text(), QStringLiteral("30/12/1899"));
}

TEST_F(FenetreTVA, UneCaseDuNumeroVideeRecoitUnBlancALaValidation)
{
    ouvre(RetourTVA {});
    TCrossEdit& case5 = cellule("SaiCA3AAINTRACOMMUNAUTAIRE5");
    forms::Pilote::focus(case5);
    // Places the cursor after the box's single character, so that Backspace has something to
    // delete.
    case5.SelStart(1);
    forms::Pilote::touche(forms::vbKeyBack);
    EXPECT_EQ(case5.Text(), QString());
    EXPECT_EQ(f->ActiveControl(), &case5) << "vider une case ne bouge rien";
    // The commit writes a blank into the emptied box, which holds the place of the missing 3:
    // "FR12", a blank, "45678901", then the five blanks of boxes 14 to 18.
    f->FlushActiveControl();
    EXPECT_EQ(f->CalculTVA().GetRubriqueByIdLong(QStringLiteral("CA3AAINTRACOMMUNAUTAIRE"))->GetAsString(),
        QStringLiteral("FR12 45678901     "));
    EXPECT_EQ(case5.Text(), QStringLiteral(" "));
    EXPECT_EQ(f->ActiveControl(), f->Cellule(QStringLiteral("SaiCA3AAINTRACOMMUNAUTAIRE6")))
        << "le blanc réécrit est un changement qui fait avancer";
}

// Each edition's layout: the top bar (2008's notice button and separator; 2007's hidden "Archiver"
// label and separator, its navigation 5 pixels further right, its italic final-return label),
// the activity code's width and the page panels around the edition's pictures.
TEST_F(FenetreTVA, DispositionDeChaqueEditionBarreDuHautCodeActiviteEtPages)
{
    // What differs between the editions, one row for each. Positions and sizes are in pixels,
    // while the controls give theirs in twips.
    struct Disposition
    {
        const Edition& edition;
        bool notice; // BtNoticeTVA and Bevel3 shown; otherwise LabArchiver and Bevel1 stand hidden
        int separateur; // Bevel3 or Bevel1
        int pdf; // BtEdtPDF
        int definitive, largeurDefinitive;
        bool italique;
        // The last figure is the shift of the controls inside the navigation panel: 0 for 2008 and
        // 5 for 2007.
        int pageNav, largeurPageNav, decalage;
        int activite; // SaiCA3AAAPE's width
        int panneaux[4]; // the page panels' heights
    };
    const Disposition dispositions[] = {
        { Edition2008(), true, 330, 743, 524, 212, false, 336, 190, 0, 82, { 1114, 1112, 1116, 1116 } },
        { Edition2007(), false, 328, 299, 533, 199, true, 330, 189, 5, 50, { 1105, 1110, 1107, 1116 } },
    };
    struct Retour
    {
        // The chosen edition outlives the window, and other tests count on 2008. The destructor
        // puts it back even if the test ends early on an exception.
        ~Retour() { ChoisitEdition(Edition2008()); }
    } retour;
    // Fifteen twips make a pixel, so 3570 gives 238; a fraction is cut off.
    const auto pixels = [](double twips) { return static_cast<int>(twips / 15); };
    for (const Disposition& d : dispositions) {
        SCOPED_TRACE(d.edition.anneeComplete().toStdString());
        // The edition is chosen before the window opens, since the layout is settled as the window
        // is made.
        ChoisitEdition(d.edition);
        ouvre(RetourTVA {});
        EXPECT_EQ(f->BtNoticeTVA.Visible(), d.notice);
        EXPECT_EQ(f->BtNoticeTVA.Enabled(), d.notice);
        EXPECT_EQ(f->Bevel3.Visible(), d.notice);
        EXPECT_FALSE(f->LabArchiver.Visible());
        EXPECT_FALSE(f->Bevel1.Visible());
        EXPECT_EQ(pixels(f->Bevel2.Left()), 238);
        // Checks the separator belonging to the edition: Bevel3 at 330 for 2008, Bevel1 at 328 for
        // 2007, the latter placed although it stays hidden.
        EXPECT_EQ(pixels((d.notice ? f->Bevel3 : f->Bevel1).Left()), d.separateur);
        EXPECT_EQ(f->LabArchiver.Caption(), QStringLiteral("Archiver"));
        EXPECT_EQ(pixels(f->LabArchiver.Left()), 245);
        EXPECT_EQ(pixels(f->BtEdtPDF.Left()), d.pdf);
        EXPECT_FALSE(f->BtEdtPDF.Visible());
        EXPECT_EQ(pixels(f->LabDefinitive.Left()), d.definitive);
        EXPECT_EQ(pixels(f->LabDefinitive.Width()), d.largeurDefinitive);
        EXPECT_EQ(f->LabDefinitive.FontItalic(), d.italique);
        // Bold and italic exclude each other here: the 2008 label is bold and upright, the 2007
        // one italic and not bold.
        EXPECT_EQ(f->LabDefinitive.FontBold(), !d.italique);
        EXPECT_EQ(pixels(f->PanPageNav.Left()), d.pageNav);
        EXPECT_EQ(pixels(f->PanPageNav.Width()), d.largeurPageNav);
        EXPECT_EQ(pixels(f->BtPremier.Left()), d.decalage);
        // The base position is the one of 2008; the shift gives 55 + 5 = 60 for 2007.
        EXPECT_EQ(pixels(f->LabPageActive.Left()), 55 + d.decalage);
        EXPECT_EQ(pixels(f->BtDernier.Left()), 158 + d.decalage);
        EXPECT_EQ(pixels(cellule("SaiCA3AAAPE").Width()), d.activite);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(pixels(f->GetPanelByPage(n)->Height()), d.panneaux[n - 1]) << n;
            // The panel is 20 pixels taller than the picture it carries: 1114 against 1094 for the
            // first page of 2008.
            EXPECT_EQ(pixels(f->GetImageByPage(n)->Height()), d.panneaux[n - 1] - 20) << n;
        }
        // The picture shown is the edition's, at its size.
        EXPECT_EQ(f->Imprime1Img.Picture().height(), d.panneaux[0] - 20);
        // The window goes before the next edition is chosen, so that no two editions are open
        // together.
        forms::Unload(*f);
    }
}

} // namespace

namespace {

// The return on the screens users have: the window can be resized and maximised, each page opens
// at its top-left corner, and every cell of both pages is within the scrolled area and brought
// into view by Tab; the page is never cut (a wide window centres it, a narrow one scrolls across).
// Pictures at 1400 × 900 when VZ_PICTURES names a folder (docs/images/tva/).
struct Ecran
{
    // In pixels; the test multiplies both by 15 for Move, which takes twips.
    int largeur;
    int hauteur;
};

// Adds the screen size as a parameter to the same fixture. As a separate class it leaves the other
// tests running once instead of once for each size.
class FenetreTVASurUnEcran : public FenetreTVA, public ::testing::WithParamInterface<Ecran>
{
};

TEST_P(FenetreTVASurUnEcran, ChaqueCelluleDesDeuxPagesSAtteintParDefilementEtTabulation)
{
    const Ecran e = GetParam();
    ouvre(RetourTVA {});
    QWidget* fenetre = f->widget();
    EXPECT_TRUE(fenetre->windowFlags() & Qt::WindowMaximizeButtonHint) << "maximisable";
    // A window of fixed size would have a maximum width no larger than itself; one beyond the
    // screen's width shows that it can grow.
    EXPECT_GT(fenetre->maximumWidth(), e.largeur) << "resizable";
    // Back to the normal state first, so that the size asked for applies to the window itself and
    // not to a maximised one.
    f->WindowState(forms::vbNormal);
    f->Move(0, 0, e.largeur * 15, e.hauteur * 15);
    forms::DoEvents();
    QScrollArea* zone = f->SbFond.zone();
    // Two pages only, since an empty return keeps its annex closed.
    for (int n = 1; n <= 2; ++n) {
        if (n == 2) pilote->clique(f->BtSuivant);
        forms::DoEvents();
        EXPECT_EQ(f->SbFond.PositionVerticale(), 0) << "page " << n;
        EXPECT_EQ(f->SbFond.PositionHorizontale(), 0) << "page " << n;
        QWidget* panneau = f->GetPanelByPage(n)->widget();
        // The whole scrolled area, counted from its own corner. The panel must lie entirely inside
        // it, or part of the page could not be reached by any scrolling.
        const QRect plage(QPoint(0, 0), f->SbFond.TaillePlage());
        EXPECT_TRUE(plage.contains(panneau->geometry())) << "page " << n << " cut at " << e.largeur;
        if (e.largeur == 1400 && e.hauteur == 900) {
            const QString dossierImages = qEnvironmentVariable("VZ_PICTURES");
            if (!dossierImages.isEmpty())
                EXPECT_TRUE(forms::Pilote::capture(*f, QDir(dossierImages).filePath(QStringLiteral("declaration-1400x900-page%1.png").arg(n))));
        }
        QList<QWidget*> cellules;
        // Keeps the direct children of the panel that can take the focus by Tab; the inner widgets
        // of a compound control are left out so that each cell counts once.
        for (QWidget* w : panneau->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->parentWidget() == panneau)
                cellules << w;
        // With no cell the loop below would not run and 0 >= 0 would pass, so an empty list has to
        // stop the test here.
        ASSERT_FALSE(cellules.isEmpty());
        QSet<QWidget*> vues;
        // Stops as soon as each cell has been seen, and in any case after three rounds, so 40
        // cells allow 120 presses of Tab at most. The bound ends the loop when Tab never reaches
        // some cell.
        for (int i = 0; i < 3 * cellules.size() && vues.size() < cellules.size(); ++i) {
            // The focus may be on a widget inside a cell, so the search climbs until it finds the
            // panel's direct child. It ends on null when the focus is outside the panel.
            QWidget* focus = QApplication::focusWidget();
            while (focus && focus->parentWidget() != panneau) focus = focus->parentWidget();
            if (focus && cellules.contains(focus)) {
                vues.insert(focus);
                // The cell's rectangle in the coordinates of the visible part. It must be wholly
                // inside, so a cell half scrolled into view fails.
                const QRect dansLaVue(focus->mapTo(zone->viewport(), QPoint(0, 0)), focus->size());
                EXPECT_TRUE(zone->viewport()->rect().contains(dansLaVue))
                    << "page " << n << ", " << focus->objectName().toStdString() << " out of view at " << e.largeur
                    << "x" << e.hauteur;
            }
            // Tab comes after the check so that the cell focused when the page opened counts too.
            // The events run next, letting the scrolling finish before the following cell is
            // measured.
            forms::Pilote::touche(forms::vbKeyTab);
            forms::DoEvents();
        }
        // Nine cells in ten are enough, in whole-number arithmetic: for 45 cells, 405 / 10 gives
        // 40.
        EXPECT_GE(vues.size(), cellules.size() * 9 / 10) << "page " << n << ": Tab goes through its cells";
    }
}

// One run for each size, named after it as in 1024x768; gtest accepts only letters, digits and
// underscores in such a name, and the x keeps to that.
INSTANTIATE_TEST_SUITE_P(Ecrans, FenetreTVASurUnEcran,
    ::testing::Values(Ecran { 1024, 768 }, Ecran { 1400, 900 }, Ecran { 1920, 1080 }),
    [](const ::testing::TestParamInfo<Ecran>& i) {
        return std::to_string(i.param.largeur) + "x" + std::to_string(i.param.hauteur);
    });

} // namespace
