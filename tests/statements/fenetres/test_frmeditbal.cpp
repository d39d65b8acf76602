// The trial balances' criteria windows driven as a user would: opened from the menu with their
// variant, checked before a run, handing their job to the print engine; and frmEditBal2 driven
// hidden by the legal archive.

#include "core/etat.h"
#include "core/fenetres/periodes.h"
#include "editions/fenetres/criteresfenetre.h"
#include "editions/fenetres/frmparamasque.h"
#include "editions/fenetres/frmsauvdonnees.h"
#include "installation/installation.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "print/etat.h"
#include "print/fenetres/peripheriques.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "session/editions.h"
#include "session/editionslegales.h"
#include "statements/fenetres/enregistrement.h"
#include "statements/fenetres/frmeditbal.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The engine as the windows see it: every job noted, with what its owner answers then.
class MoteurNote : public print::MoteurImpression
{
public:
    // Stands in for a print run. It asks the owner for its query with INITSQL, as an engine would,
    // and returns true so that the window takes the job as printed. The answers are collected
    // during the call because the archive's window is already unloaded when the test looks at
    // them. A key is noted only when the owner is a criteria window.
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        travaux << travail;
        QList<vb::Variant> args;
        requetes << vb::CStr(travail.Proprietaire->Proprietaire(QStringLiteral("INITSQL"), args));
        if (auto* f = dynamic_cast<statements::FenetreCriteresEdition*>(travail.Proprietaire))
            cles << f->paramEdition().CleCriteres;
        return true;
    }
    QList<print::TravailImpression> travaux;
    QStringList requetes;
    QStringList cles;
};

// A company with one validated voucher of 5 March 2008, 120 debited to customer 411000 and
// credited to sales 706000, and the noting engine in place of the real one. Tests that need a real
// PDF put a MoteurReel over it for the time of the run.
class FenetresBalance : public SocieteCriteres
{
protected:
    void SetUp() override
    {
        SocieteCriteres::SetUp();
        for (const char* c : { "401000", "411000", "706000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        // Dates between # signs are month first: #03/05/2008# is 5 March, inside the month the
        // archive tests ask for.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (1, 'VE', #03/05/2008#, 2)"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens) "
                               "VALUES (1, 1, 'VE', '411000', #03/05/2008#, 120, 1)"));
        // Amounts are stored positive and Sens carries the side, 1 for debit and -1 for credit, so
        // these two lines balance.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens) "
                               "VALUES (2, 1, 'VE', '706000', #03/05/2008#, 120, -1)"));
        print::installeMoteurImpression(&moteur);
    }
    void TearDown() override
    {
        // The windows go before the engine and the company they work with. A test may have closed
        // its window already, in which case fenetre() gives null and there is nothing to unload.
        for (const char* nom : { "frmEditBal", "frmEditBal2" })
            if (forms::Form* f = pilote->fenetre(QString::fromLatin1(nom))) forms::Unload(*f);
        // The installed engine is a member of this fixture, so it must be withdrawn before the
        // fixture is destroyed.
        print::installeMoteurImpression(nullptr);
        SocieteCriteres::TearDown();
    }
    // Opens a window by name with its edition variant and returns it as its own class, so that
    // tests reach its fields. ASSERT macros cannot be used in a function that returns a value; the
    // exception stops the test instead, and GoogleTest reports it as a failure.
    template <class F> F& ouvre(const char* nom, int typeEdition)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(nom), { typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<F*>(pilote->fenetre(QString::fromLatin1(nom)));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }

    MoteurNote moteur;
};

TEST_F(FenetresBalance, LesBalancesNeSontPlusDesFenetresNonBranchees)
{
    // The base fixture has called statements::enregistreFenetres(), which must have given both
    // names an opener.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmEditBal")));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmEditBal2")));
}

TEST_F(FenetresBalance, LaBalanceGeneraleSeRemplitEtImprimeParF2)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    EXPECT_EQ(f.Caption(), QStringLiteral("Balance Générale"));
    EXPECT_EQ(f.Saisie(4).Text(), QStringLiteral("Tout"));
    // The tests run with today set to 20/03/08, which the edition date takes on opening.
    EXPECT_EQ(f.Saisie(7).Text(), QStringLiteral("20/03/08"));
    // The period follows the period code "Exercices N et N+1".
    EXPECT_TRUE(f.Saisie(0).Text().startsWith(QStringLiteral("01/01/"))) << f.Saisie(0).Text().toStdString();
    EXPECT_TRUE(f.Saisie(1).Text().startsWith(QStringLiteral("31/12/"))) << f.Saisie(1).Text().toStdString();
    // A set is already selected on opening, so F2 can run at once. Its row shows the number and
    // the name, and that number 1 is the NumEdition of the job below.
    ASSERT_GE(f.lstParam.ListIndex(), 0);
    EXPECT_EQ(f.lstParam.List(f.lstParam.ListIndex()), QStringLiteral(" 1. Standard"));
    image(f, QStringLiteral("balance-generale.png"));
    pilote->focus(f.lstParam);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(moteur.travaux[0].TypeEdition, QStringLiteral("EDBALG"));
    EXPECT_EQ(moteur.travaux[0].NumEdition, 1);
    EXPECT_EQ(moteur.travaux[0].Titre, QStringLiteral("BALANCE GENERALE"));
    EXPECT_TRUE(moteur.requetes[0].contains(QStringLiteral(" UNION "))) << moteur.requetes[0].toStdString();
    // A run from the menu carries the window's caption as its criteria key; the archive's run
    // carries another one, checked further down.
    EXPECT_EQ(moteur.cles[0], QStringLiteral("Balance Générale"));
}

TEST_F(FenetresBalance, SansEtatCocheValiderLeDitEtNImprimeRien)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    // These three boxes choose the states of the entries to print. With none ticked the run stops
    // at the message, before the engine is called, and the first box of the group becomes the last
    // control.
    f.Coche(0).Valeur(0);
    f.Coche(1).Valeur(0);
    f.Coche(2).Valeur(0);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_EQ(textesBoites(),
        QStringList { QStringLiteral("Sélectionnez au moins un état d'écriture comptable \nValidée et/ou brouillard.") });
    EXPECT_TRUE(moteur.travaux.isEmpty());
    EXPECT_EQ(f.DernierControle(), &f.Coche(0));
}

// A parameter set refused: the focus goes to the list of sets, where the user picks one.
TEST_F(FenetresBalance, UnParametrageRefuseDonneLeFocusALaListe)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    // An index of -1 leaves no set selected. The focus is put on the first date beforehand, so
    // that its move to the list can be seen.
    f.lstParam.ListIndex(-1);
    pilote->focus(f.Saisie(0));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_EQ(textesBoites(),
        QStringList {
            QStringLiteral("Veuillez sélectionner un paramètrage,\ndans la liste des paramètrages.") });
    EXPECT_TRUE(moteur.travaux.isEmpty());
    EXPECT_EQ(f.ActiveControl(), &f.lstParam);
    EXPECT_EQ(f.DernierControle(), &f.lstParam);
}

TEST_F(FenetresBalance, LesDatesInverseesSontEchangeesAvantLaRequete)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    // The first date is later than the second. The swap is written back into the two fields and
    // the run goes on, hence one job and no refusal. Only day and month are compared, which leaves
    // the display of the year out of the test.
    f.Saisie(0).Text(QStringLiteral("31/03/2008"));
    f.Saisie(1).Text(QStringLiteral("01/03/2008"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_EQ(f.Saisie(0).Text().left(5), QStringLiteral("01/03"));
    EXPECT_EQ(f.Saisie(1).Text().left(5), QStringLiteral("31/03"));
    EXPECT_EQ(moteur.travaux.size(), 1);
}

TEST_F(FenetresBalance, LeClassementParDesignationFigeLeCollectif)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    // "D" in the sort field disables the collective field and its label, forces the value 1 and
    // empties field 3. "C" enables the collective field again.
    f.Saisie(6).Text(QStringLiteral("D"));
    forms::DoEvents();
    EXPECT_FALSE(f.Saisie(5).Enabled());
    EXPECT_FALSE(f.Texte(5).Enabled());
    EXPECT_EQ(f.Saisie(5).Text(), QStringLiteral("1"));
    EXPECT_TRUE(f.Saisie(3).Text().isEmpty());
    f.Saisie(6).Text(QStringLiteral("C"));
    forms::DoEvents();
    EXPECT_TRUE(f.Saisie(5).Enabled());
}

// F7 and F8, which the buttons' captions carry, open the save and the restore dialogs once each:
// the criteria saved under a name come back by that name.
TEST_F(FenetresBalance, F7EtF8OuvrentUneFoisLaSauvegardeEtLaRestauration)
{
    // The base fixture registers the criteria windows only; the save and restore dialogs have
    // their own registration.
    editions::enregistreFenetres();
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    int encore = 0;
    // Handler for an opening that should not happen: it counts the dialog and closes it, so that
    // the test fails on the count and does not stay blocked on an open window.
    auto ferme = [&encore](forms::Form& d) {
        ++encore;
        forms::Unload(d);
    };
    f.Saisie(4).Text(QStringLiteral("411*"));
    pilote->focus(f.lstParam);
    // Handlers are set before the key is pressed, because they act while the dialog is open. The
    // first one answers the dialog; the second, under the same name, waits for another opening, so
    // a count of 0 shows that one key press opened one dialog.
    pilote->quandAffichee(QStringLiteral("FrmSauvDonnees"), [this](forms::Form& d) {
        auto& s = dynamic_cast<editions::FrmSauvDonnees&>(d);
        pilote->saisit(s.Saisie(0), QStringLiteral("Clients"));
        pilote->touche(forms::vbKeyReturn);
    });
    pilote->quandAffichee(QStringLiteral("FrmSauvDonnees"), ferme);
    pilote->touche(forms::vbKeyF7);
    forms::DoEvents();
    EXPECT_EQ(encore, 0);
    EXPECT_EQ(f.paramEdition().NomCriteres, QStringLiteral("Clients"));

    // The field is changed after the save, so that finding "411*" there again can only come from
    // the restoration.
    f.Saisie(4).Text(QStringLiteral("Tout"));
    pilote->quandAffichee(QStringLiteral("frmParaMasque"), [this](forms::Form& d) {
        auto& m = dynamic_cast<editions::frmParaMasque&>(d);
        pilote->focus(m.lstParam);
        pilote->touche(forms::vbKeyReturn);
    });
    pilote->quandAffichee(QStringLiteral("frmParaMasque"), ferme);
    pilote->touche(forms::vbKeyF8);
    forms::DoEvents();
    EXPECT_EQ(encore, 0);
    EXPECT_EQ(f.Saisie(4).Text(), QStringLiteral("411*"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'\n').toStdString();
}

TEST_F(FenetresBalance, UnChampDeSelectionVideDevientToutEtAucunMessageVersQuitter)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    // Leaving the emptied field by Tab puts "Tout" back, the value the field has on opening.
    pilote->saisit(f.Saisie(4), QString());
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_EQ(f.Saisie(4).Text(), QStringLiteral("Tout"));
    // A criterion refused, then the way out: no message.
    pilote->saisit(f.Saisie(4), QStringLiteral("4110000000000"));
    pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonQuitter));
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("frmEditBal")));
}

TEST_F(FenetresBalance, LaBalanceClientsCacheLaSimulation)
{
    // Variant 0 of this window is the customers' balance. The simulation box is hidden and also
    // unticked, so it cannot add entries the user has no means to see or remove.
    auto& f = ouvre<statements::frmEditBal2>("frmEditBal2", 0);
    EXPECT_EQ(f.Caption(), QStringLiteral("Balance Clients"));
    EXPECT_FALSE(f.Coche(2).Visible());
    EXPECT_EQ(f.Coche(2).Valeur(), 0);
    EXPECT_EQ(f.Coche(5).Top(), f.Coche(2).Top()) << "the carry-forward box takes the freed row";
    EXPECT_FALSE(f.Saisie.existe(5)) << "no collective group in the tiers balances";
    image(f, QStringLiteral("balance-clients.png"));
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(moteur.travaux.size(), 1);
    // The customers' balance and the global balance share this edition type; the title and the
    // account filter tell them apart. Here the filter keeps the accounts that begin with 41.
    EXPECT_EQ(moteur.travaux[0].TypeEdition, QStringLiteral("EDBALGLO"));
    EXPECT_EQ(moteur.travaux[0].Titre, QStringLiteral("BALANCE CLIENTS"));
    EXPECT_TRUE(moteur.requetes[0].contains(QStringLiteral("PlanCp.Compte Like '41*'")));
}

// Builds the archive's request for March 2008, the month of the fixture's voucher. The edition is
// looked up in the list of legal editions by the name of its window, so the test uses the same
// entry as the program.
session::DemandeEditionArchive demandeArchive(const QString& fichier)
{
    session::DemandeEditionArchive d;
    for (const session::EditionLegale& e : session::EditionsLegales())
        if (e.fenetre == QLatin1String("frmEditBal2")) d.edition = e;
    d.debut = vb::Variant(vb::DateSerial(2008, 3, 1));
    d.fin = vb::Variant(vb::DateSerial(2008, 3, 31));
    d.FichierPDF = fichier;
    return d;
}

TEST_F(FenetresBalance, LArchiveImprimeLaBalanceGlobaleSurSonParametrageCache)
{
    const QString fichier = donnees() + QStringLiteral("/EdBalance.pdf");
    // No window is opened by the test: the archive loads frmEditBal2 itself, fills it from the
    // request, prints and unloads it. Output mode "P" with a file name sends the job to a PDF.
    session::servicesEditionsArchive().ImprimeEditionArchive(demandeArchive(fichier));
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    const print::TravailImpression& t = moteur.travaux[0];
    EXPECT_EQ(t.TypeEdition, QStringLiteral("EDBALGLO"));
    EXPECT_EQ(t.NumEdition, 2) << "the set named Archivage DGI";
    EXPECT_EQ(t.ModeSortie, QStringLiteral("P"));
    EXPECT_EQ(t.FichierPDF, fichier);
    EXPECT_EQ(t.Titre, QStringLiteral("BALANCE GLOBALE"));
    // This key takes the place of the window's caption, which a run from the menu would carry.
    EXPECT_EQ(moteur.cles[0], QStringLiteral("NOTARESTAURER"));
    // The first day asked for, 1 March 2008, reaches the query in month-first form.
    EXPECT_TRUE(moteur.requetes[0].contains(QStringLiteral("#03/01/2008#"))) << moteur.requetes[0].toStdString();
    EXPECT_FALSE(pilote->fenetre(QStringLiteral("frmEditBal2"))) << "unloaded once printed";
}

// The archive with the real engine: the PDF file of the month is written from the model
// "Archivage DGI"; its text carries the title and the accounts.
TEST_F(FenetresBalance, LArchiveEcritLeFichierPDFDeLaBalance)
{
    const QString fichier = donnees() + QStringLiteral("/EdBalance.pdf");
    {
        // Its constructor takes the noting engine out, so the run really prints. The block ends
        // before the checks, which gives the print state back before the file is read. The noting
        // engine is not put back, so moteur.travaux says nothing about this run.
        MoteurReel moteurReel;
        session::servicesEditionsArchive().ImprimeEditionArchive(demandeArchive(fichier));
    }
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    // The file is checked before the text is extracted, so this part of the test counts even where
    // pdftotext is missing and the rest is skipped.
    ASSERT_GT(QFileInfo(fichier).size(), 1000);
    const QString contenu = textePdf(fichier, QStringLiteral("balance-globale-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(contenu.contains(QStringLiteral("BALANCE GLOBALE"))) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains(QStringLiteral("Période du 01/03/08 au 31/03/08"))) << contenu.toStdString();
    EXPECT_TRUE(contenu.contains(QStringLiteral("411000"))) << contenu.toStdString();
}

// The general balance to a PDF file from the window, with the totals of the roots of two
// characters checked: each root's total follows its accounts.
TEST_F(FenetresBalance, LaBalanceGeneraleEnPDFPorteLesTotauxDeSesRacines)
{
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    // Ticks the totals for roots of two characters: 411000 is totalled under "Racine 41" and
    // 706000 under "Racine 70".
    f.Recap(2).Valeur(1);
    f.FichierPDF = donnees() + QStringLiteral("/balance.pdf");
    {
        MoteurReel moteurReel;
        // The run is started through the window's own callback, with "P" for a PDF file. The file
        // name must be set on the window before this call.
        int code = statements::CodeLanceEdition;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
        EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << textesBoites().join(u'\n').toStdString();
    }
    ASSERT_GT(QFileInfo(f.FichierPDF).size(), 1000);
    const QString contenu = textePdf(f.FichierPDF, QStringLiteral("balance-generale-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    const QStringList lignes = contenu.split(u'\n');
    // Gives the first printed line that begins with the text, its runs of spaces reduced to one,
    // so that the column widths of the layout do not matter. A missing line gives an empty text
    // and fails the comparison.
    auto ligne = [&lignes](const QString& debut) {
        for (const QString& l : lignes)
            if (l.trimmed().startsWith(debut)) return l.simplified();
        return QString();
    };
    // The four amounts are debit, credit, debit balance and credit balance. The single voucher
    // debits 411000 by 120, which gives 120, 0, 120, 0 for root 41; root 70 is its mirror, and the
    // general total adds both to 120 in each column.
    EXPECT_EQ(ligne(QStringLiteral("Racine 41")), QStringLiteral("Racine 41 120,00 0,00 120,00 0,00")) << contenu.toStdString();
    EXPECT_EQ(ligne(QStringLiteral("Racine 70")), QStringLiteral("Racine 70 0,00 120,00 0,00 120,00")) << contenu.toStdString();
    EXPECT_EQ(ligne(QStringLiteral("Total général")), QStringLiteral("Total général 120,00 120,00 120,00 120,00"))
        << contenu.toStdString();
    EXPECT_LT(contenu.indexOf(QStringLiteral("411000")), contenu.indexOf(QStringLiteral("Racine 41")));
    EXPECT_LT(contenu.indexOf(QStringLiteral("Racine 41")), contenu.indexOf(QStringLiteral("706000")));
}

TEST_F(FenetresBalance, SansParametrageDArchiveRienNeSImprime)
{
    // Removes the set numbered 2, the one the archive's run uses. Set 1 stays in the table but is
    // not taken in its place: nothing is printed.
    core::base().DbParam.Execute(QStringLiteral("DELETE FROM Param WHERE TypParam = 'EDBALGLO' AND NumParam = 2"), dao::dbFailOnError);
    // The answer is prepared beforehand because the message appears during the archive's call.
    pilote->messages().reponds(QStringLiteral("Ok"));
    session::servicesEditionsArchive().ImprimeEditionArchive(demandeArchive(donnees() + QStringLiteral("/EdBalance.pdf")));
    EXPECT_TRUE(moteur.travaux.isEmpty());
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Veuillez sélectionner un paramètrage,\ndans la liste des paramètrages.") });
}

} // namespace

// The period's dates are date fields with their search: F4 on the first date opens the period
// pop-up on it (they were once plain texts, on which F4 did nothing).
TEST_F(FenetresBalance, F4SurLaPremiereDateOuvreLePopupDesPeriodes)
{
    // A plain form takes the place of the period window; the test only needs to know that it was
    // asked for, and for which field.
    forms::Form popup(QStringLiteral("FrmPeriode"));
    QList<int> champs;
    // The opener notes the index of the date field it is called for, shows the form and returns
    // it, which is how the pop-up becomes known as open for the window.
    core::installeFenetrePeriode([&](core::EnregistrementPeriode& e) {
        champs << e.champ->Index();
        popup.Show();
        return &popup;
    });
    auto& f = ouvre<statements::frmEditBal>("frmEditBal", 0);
    pilote->focus(f.Saisie(0));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    EXPECT_EQ(champs, QList<int> { 0 });
    // The window is unloaded and the opener withdrawn while popup and champs still exist: the
    // opener holds references to these local variables and must not outlive them.
    forms::Unload(f);
    core::installeFenetrePeriode(nullptr);
}
