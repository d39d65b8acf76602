// The analytic editions' criteria windows driven as a user would: opened from the menu's names,
// their boxes, the dynamic output and its contexts, each shipped model printed to PDF with its
// figures read back, and the dynamic balance handed to the screen edition.

#include "analytic/fenetres/frmeditana.h"
#include "analytic/fenetres/frmrepana.h"
#include "company/poste.h"
#include "editions/requeteecran.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "session/editionecran.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The screen edition as the dynamic edition asks it, with the rows of its table at that moment.
class EditionEcranNotee : public session::ServicesEditionEcran
{
public:
    // Stands in for the screen edition: nothing is shown, the request is noted as "type|SQL" and
    // true tells the caller that the edition was opened. A request without SQL leaves an empty
    // text after the bar.
    bool OuvreEdEcran(session::ParamEdEcran& param) override
    {
        demandes << param.TypeEdition + u'|' + param.Sql.value_or(QString());
        // The rows are counted during the call because the query reads a work table that is gone
        // once the window is unloaded. Wrapping the SQL in a subquery counts its rows whatever
        // columns it selects.
        lignes << vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM (") + param.Sql.value_or(QString())
            + QStringLiteral(")")));
        return true;
    }
    QStringList demandes;
    QList<long> lignes;
};

// Fixture for frmEditAjg and frmBalAna. SetUp writes five analytic lines, ouvre opens a window by
// its menu name over May 2007, and imprimePdf runs it and hands back the text that ligneDe
// searches. The totals expected by the tests are sums of those five lines, so changing one line
// here changes the figures of several tests.
class FenetresEditionsAna : public SocieteCriteres
{
protected:
    void SetUp() override
    {
        SocieteCriteres::SetUp();
        analytic::enregistreFenetres();
        for (const char* c : { "401000", "411000", "601000", "706000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCAna) VALUES ('%1', 'Compte %1', True)")
                        .arg(QString::fromLatin1(c)));
        execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('ATELIER', 'Atelier', 'PROD.A')"));
        execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom, CodeFam) VALUES ('BUREAU', 'Bureau', 'ADM.B')"));
        // Voucher 1 is in state 2 and voucher 2 in state 1, the draft state that the query
        // excludes when box 1 is unticked. The line of 25 hangs on the second voucher, so it is
        // the one that disappears without drafts.
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (1, 'AC', #05/10/2007#, 2)"));
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (2, 'AC', #05/11/2007#, 1)"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens) "
                               "VALUES (1, 1, 'AC', '601000', #05/10/2007#, 100, 1)"));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens) "
                               "VALUES (2, 2, 'AC', '601000', #05/11/2007#, 25, 1)"));
        // The first argument links a line to its accounting entry, and 0 makes it a free line.
        // ATELIER gets 100 + 25 in debit and 40 in credit, BUREAU 10 + 30 in debit: 165 and 40 in
        // all, of which 125 comes from linked lines.
        ligne(1, 1, QStringLiteral("ATELIER"), QStringLiteral("601000"), QStringLiteral("AC"), 10, 1, 100);
        ligne(2, 1, QStringLiteral("ATELIER"), QStringLiteral("601000"), QStringLiteral("AC"), 11, 1, 25);
        ligne(0, 1, QStringLiteral("ATELIER"), QStringLiteral("706000"), QStringLiteral("OD"), 20, -1, 40);
        ligne(0, 2, QStringLiteral("BUREAU"), QStringLiteral("411000"), QStringLiteral("OD"), 21, 1, 10);
        ligne(0, 3, QStringLiteral("BUREAU"), QStringLiteral("601000"), QStringLiteral("OD"), 22, 1, 30);
        print::installeMoteurImpression(&moteurNul);
    }
    void TearDown() override
    {
        // The name is asked again after each unload until no window bears it, so a test that
        // stopped halfway leaves nothing open for the next one.
        for (const char* nom : { "frmEditAjg", "frmBalAna" })
            while (forms::Form* f = pilote->fenetre(QString::fromLatin1(nom))) forms::Unload(*f);
        // The recorder is a local variable of the test that installs it, so its address must not
        // stay installed for the tests that follow.
        session::installeServicesEditionEcran(nullptr);
        // moteurNul is a member of the fixture: its address has to be withdrawn before the fixture
        // is destroyed.
        print::installeMoteurImpression(nullptr);
        SocieteCriteres::TearDown();
    }
    // Writes one analytic line dated in May 2007, with Signe fixed at 1. The date literal is month
    // first, so `jour` fills the middle part: 10 gives #05/10/2007#, 10 May. `lig` is used twice,
    // as the rank and in the label, and `sens` is 1 for debit and -1 for credit.
    void ligne(long numEcr, int lig, const QString& code, const QString& compte, const QString& journal, int jour, int sens,
        double montant)
    {
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Compte, Journal, [Date], Sens, Signe, Montant, LibManu) "
                               "VALUES (%1, %2, '%3', '%4', '%5', #05/%6/2007#, %7, 1, %8, 'Ligne %2')")
                    .arg(numEcr)
                    .arg(lig)
                    .arg(code, compte, journal)
                    .arg(jour)
                    .arg(sens)
                    .arg(montant));
    }
    // Opens the window through the session's opener, as the menu does, with the edition type as
    // its argument. The dates are then set to May 2007, which covers the fixture's lines, dated
    // from the 10th to the 22nd.
    template <class F> F& ouvre(const char* nom, int typeEdition = 0)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(nom), { typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<F*>(pilote->fenetre(QString::fromLatin1(nom)));
        // An EXPECT would let the method go on, and it must return a reference. The exception ends
        // the test here instead of dereferencing a null pointer.
        if (!f) throw std::runtime_error("window not open");
        f->Saisie(0).Text(QStringLiteral("01/05/2007"));
        f->Saisie(1).Text(QStringLiteral("31/05/2007"));
        return *f;
    }
    static QStringList parametres(const forms::ListBox& l)
    {
        QStringList r;
        for (int i = 0; i < l.ListCount(); ++i) r << l.List(i);
        return r;
    }
    // Prints to a PDF file through the window, as F2 with the output "P"; the text of the file.
    QString imprimePdf(analytic::FenetreEditionAna& f, const QString& image)
    {
        // Field 8 opens on "D", the dynamic output, which hands the job to the screen edition. It
        // is moved to "I" first, and the events are run so that the window has followed the change
        // before the launch.
        f.Saisie(8).Text(QStringLiteral("I"));
        forms::DoEvents();
        // The path must be set before the launch, since the window takes its target from
        // FichierPDF. Each test passes its own image name, so the files do not overwrite one
        // another.
        f.FichierPDF = donnees() + u'/' + image + QStringLiteral(".pdf");
        {
            // The real engine lives only in this block, so it is destroyed before the size and the
            // text of the file are read.
            MoteurReel moteurReel;
            int code = statements::CodeLanceEdition;
            QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
            EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << textesBoites().join(u'\n').toStdString();
        }
        // A size above 1000 bytes shows that a file with some content was written; a missing file
        // has size 0 and fails here too.
        EXPECT_GT(QFileInfo(f.FichierPDF).size(), 1000);
        // The text comes back empty when pdftotext is not installed, which is why each caller
        // skips its test on an empty result.
        return textePdf(f.FichierPDF, image);
    }
    // Finds the occurrence number `rang`, counted from 0, of a line starting with `debut`. The
    // runs of spaces between the columns shrink to one, which lets the tests compare a whole line
    // of figures. Too few matches give an empty text.
    static QString ligneDe(const QString& contenu, const QString& debut, int rang = 0)
    {
        // The count goes down only on a line that matches, because && stops before it otherwise.
        // With rang 1, the first match compares 1 with 0 and leaves 0, and the second match is
        // returned.
        for (const QString& l : contenu.split(u'\n'))
            if (l.trimmed().startsWith(debut) && rang-- == 0) return l.simplified();
        return {};
    }

    print::MoteurImpression moteurNul;
};

TEST_F(FenetresEditionsAna, LesEditionsAnalytiquesSOuvrentDepuisLeMenu)
{
    // SetUp has registered the analytic windows, so neither name may remain in the list of windows
    // without an opener.
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmEditAjg")));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmBalAna")));
    const struct
    {
        int type;
        const char* caption;
        int aide;
    } cas[] = { { 1, "Edition des Journaux analytiques", 103 }, { 2, "Edition du Grand-Livre analytique", 105 },
        { 3, "Edition des Statistiques analytiques", 107 } };
    for (const auto& c : cas) {
        // The type is the only thing that differs from one turn to the next: the same window class
        // takes its caption and its edition code from it.
        auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", c.type);
        EXPECT_EQ(f.Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.CodeEdition(), analytic::DescriptionAna(c.type).code);
        EXPECT_FALSE(f.Saisie(4).Visible());
        EXPECT_FALSE(f.Coche(2).Visible());
        // ouvre looks the window up by its name, so the one of this turn has to go before the next
        // type is opened.
        forms::Unload(f);
    }
    auto& b = ouvre<analytic::frmBalAna>("frmBalAna");
    EXPECT_EQ(b.Caption(), QStringLiteral("Edition de la balance analytique"));
    EXPECT_EQ(b.Saisie(6).Text(), QStringLiteral("T"));
}

TEST_F(FenetresEditionsAna, LaSortieDynamiqueListeLesContextesPuisLesParametrages)
{
    // The result is closed unread: only the opening counts here, and it comes before the window
    // lists its contexts.
    editions::OuvreSysContextes(core::base().DbDossier).Close();
    auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", 1);
    EXPECT_EQ(f.Saisie(8).Text(), QStringLiteral("D"));
    EXPECT_TRUE(f.editionDynamique());
    // In dynamic output the list starts with the entry for a new context, which pushes the
    // standard setting to index 1. That one is selected, not the first row.
    EXPECT_EQ(parametres(f.lstParam), (QStringList { session::NouveauContexte, QStringLiteral(" 1. Standard") }));
    EXPECT_EQ(f.lstParam.ListIndex(), 1);
    EXPECT_EQ(f.HelpContextID(), 6220);
    image(f, QStringLiteral("criteres-journal-analytique.png"));
    // Leaving the dynamic output takes the new-context entry away, so the list shrinks to the
    // standard setting alone.
    f.Saisie(8).Text(QStringLiteral("E"));
    forms::DoEvents();
    EXPECT_FALSE(f.editionDynamique());
    EXPECT_EQ(parametres(f.lstParam), QStringList { QStringLiteral(" 1. Standard") });
}

TEST_F(FenetresEditionsAna, NonLieesCocheLesEtatsEtDecocherBrouillardLaDecoche)
{
    auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", 1);
    // Box 0 is cleared so that its tick further down can only come from the click on "Non liées".
    // The linked lines are switched off too, which leaves a query limited to free lines, NumEcr =
    // 0.
    f.Coche(0).Valeur(0);
    f.Coche(analytic::frmEditAjg::CocheNonLiees).Valeur(0);
    f.Coche(analytic::frmEditAjg::CocheLiees).Valeur(0);
    pilote->clique(f.Coche(analytic::frmEditAjg::CocheNonLiees));
    forms::DoEvents();
    ASSERT_EQ(f.Coche(analytic::frmEditAjg::CocheNonLiees).Valeur(), 1);
    EXPECT_EQ(f.Coche(0).Valeur(), 1);
    EXPECT_EQ(f.Coche(1).Valeur(), 1);
    EXPECT_EQ(f.Coche(2).Valeur(), 1);
    EXPECT_TRUE(f.CreeRequete().contains(QStringLiteral("  NumEcr = 0 ")));
    // The rule also works backwards. A free line has no voucher whose state could be tested, so
    // free lines go with every state ticked, and removing the drafts has to remove "Non liées" as
    // well.
    pilote->clique(f.Coche(1));
    forms::DoEvents();
    EXPECT_EQ(f.Coche(analytic::frmEditAjg::CocheNonLiees).Valeur(), 0);
    const analytic::CriteresEditionAna c = f.Criteres();
    EXPECT_FALSE(c.brouillard);
    // With the free lines gone the query can filter on the voucher, and state 1, the drafts, is
    // excluded.
    EXPECT_TRUE(f.CreeRequete().contains(QStringLiteral("EcrEnt.Etat <> 1"))) << f.CreeRequete().toStdString();
}

TEST_F(FenetresEditionsAna, SansLienCocheValiderLeDitEtNImprimeRien)
{
    auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", 1);
    f.Coche(analytic::frmEditAjg::CocheLiees).Valeur(0);
    f.Coche(analytic::frmEditAjg::CocheNonLiees).Valeur(0);
    // The answer is queued before Valide because the message box is asked during that call.
    pilote->messages().reponds(QStringLiteral("Ok"));
    EXPECT_FALSE(f.Valide());
    // MessageValidation holds the text with its formatting marks, so the comparison includes them.
    EXPECT_EQ(f.MessageValidation,
        QStringLiteral("!#Sélectionnez au moins un état d'écriture @liée comptablement, et/ou non liée comptablement."));
}

// Each model printed from its window: its figures are the raw sums of the lines.
TEST_F(FenetresEditionsAna, LeJournalAnalytiqueEnPDFTotaliseChaquePoste)
{
    auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", 1);
    // "Non liées" is left unticked by the load (the simulated vouchers are not taken); ticked, it
    // brings the free lines and takes every state.
    EXPECT_EQ(f.Coche(analytic::frmEditAjg::CocheNonLiees).Valeur(), 0);
    pilote->clique(f.Coche(analytic::frmEditAjg::CocheNonLiees));
    const QString contenu = imprimePdf(f, QStringLiteral("journal-analytique-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(contenu.contains(QStringLiteral("Journal analytique"))) << contenu.toStdString();
    // ATELIER comes first: 100 + 25 in debit, 40 in credit. BUREAU follows with 10 + 30 = 40 and
    // no credit, and the general total adds both posts.
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total du poste"), 0), QStringLiteral("Total du poste 125,00 40,00"))
        << contenu.toStdString();
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total du poste"), 1), QStringLiteral("Total du poste 40,00 0,00"));
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total général")), QStringLiteral("Total général 165,00 40,00"));
}

TEST_F(FenetresEditionsAna, LeGrandLivreAnalytiqueSansBrouillardTotaliseChaqueCompte)
{
    auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", 2);
    // Unticking box 1 leaves the drafts out. "Non liées" is not clicked either, so of the five
    // lines only the 100 on voucher 1 remains.
    f.Coche(1).Valeur(0);
    const QString contenu = imprimePdf(f, QStringLiteral("grand-livre-analytique-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    // The draft voucher's line (25) is left out, and the free lines with "Non liées".
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total du compte"), 0), QStringLiteral("Total du compte 100,00 0,00"))
        << contenu.toStdString();
    // Rank 1 asks for a second account total: the empty text proves that 601000 is the only
    // account printed.
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total du compte"), 1), QString());
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total général")), QStringLiteral("Total général 100,00 0,00"));
}

TEST_F(FenetresEditionsAna, LesStatistiquesAnalytiquesEnPDFDonnentLesPartsDeChaquePoste)
{
    auto& f = ouvre<analytic::frmEditAjg>("frmEditAjg", 3);
    pilote->clique(f.Coche(analytic::frmEditAjg::CocheNonLiees));
    const QString contenu = imprimePdf(f, QStringLiteral("statistiques-analytiques-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    // Charges 155, products 40, others 10: 205 in all.
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total général")), QStringLiteral("Total général 155,00 75,61 40,00 19,51 10,00 205,00"))
        << contenu.toStdString();
    // On a post the percentages are shares of the column's total, not of the whole: 125 of the 155
    // charges give 80,65 and 40 of the 40 products give 100. For BUREAU, 30 / 155 gives 19,35.
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total ATELIER")), QStringLiteral("Total ATELIER 125,00 80,65 40,00 100,00 0,00 165,00"));
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total BUREAU")), QStringLiteral("Total BUREAU 30,00 19,35 0,00 0,00 10,00 40,00"));
}

TEST_F(FenetresEditionsAna, LaBalanceAnalytiqueEnPDFPorteLesTotauxDesRacines)
{
    auto& f = ouvre<analytic::frmBalAna>("frmBalAna");
    // Recap(2) asks for the totals by two-digit root. No box is clicked for the free lines, yet
    // they count, since field 6 opens on "T".
    f.Recap(2).Valeur(1);
    const QString contenu = imprimePdf(f, QStringLiteral("balance-analytique-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    // The root 60 of the post closes before its account 706000; the root 41 of the second post.
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Racine 60")), QStringLiteral("Racine 60 125,00 0,00 125,00"))
        << contenu.toStdString();
    EXPECT_LT(contenu.indexOf(QStringLiteral("Racine 60")), contenu.indexOf(QStringLiteral("706000")));
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Racine 41")), QStringLiteral("Racine 41 10,00 0,00 10,00"));
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total du poste"), 1), QStringLiteral("Total du poste 40,00 0,00"));
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total du poste"), 0), QStringLiteral("Total du poste 125,00 40,00"));
    EXPECT_EQ(ligneDe(contenu, QStringLiteral("Total général")), QStringLiteral("Total général 165,00 40,00"));
}

TEST_F(FenetresEditionsAna, SansNiveauLaBalanceNeSImprimePas)
{
    auto& f = ouvre<analytic::frmBalAna>("frmBalAna");
    f.Saisie(8).Text(QStringLiteral("E"));
    forms::DoEvents();
    // The refusal shows a message box during Valide, so its answer must already be waiting. No
    // Recap box has been ticked since the opening, and that is the cause of the refusal.
    pilote->messages().reponds(QStringLiteral("Ok"));
    EXPECT_FALSE(f.Valide());
    EXPECT_EQ(f.MessageValidation, analytic::MessageNiveauRupture);
}

TEST_F(FenetresEditionsAna, LaBalanceDynamiqueOuvreLEditionEcranSurLaTableDuPoste)
{
    editions::OuvreSysContextes(core::base().DbDossier).Close();
    EditionEcranNotee ecran;
    // The recorder must be in place before F2, as the dynamic output goes through the installed
    // service.
    session::installeServicesEditionEcran(&ecran);
    auto& f = ouvre<analytic::frmBalAna>("frmBalAna");
    image(f, QStringLiteral("criteres-balance-analytique.png"));
    f.Recap(1).Valeur(1);
    // "E" in field 6 keeps the free lines only, which brings the five lines of the fixture down to
    // three.
    f.Saisie(6).Text(QStringLiteral("E"));
    pilote->focus(f.lstParam);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'\n').toStdString();
    // An ASSERT, because the next checks read element 0 of both lists.
    ASSERT_EQ(ecran.demandes.size(), 1);
    // The work table's name ends with LettrePoste(), so the expected SQL is built from it and does
    // not depend on the machine running the test.
    const QString table = QStringLiteral("TempoAnaBalance") + company::LettrePoste();
    EXPECT_EQ(ecran.demandes.at(0), QStringLiteral("ANABAL|SELECT * FROM ") + table);
    EXPECT_EQ(ecran.lignes.at(0), 3); // the free lines only: ATELIER 706000, BUREAU 411000 and 601000
    forms::Unload(f);
    // The table is dropped when the window unloads. The collection of table definitions has to be
    // refreshed before it is asked, otherwise it could still list the dropped table.
    core::base().DbDossier.tableDefs().Refresh();
    EXPECT_FALSE(core::base().DbDossier.tableDefs().contains(table));
}

} // namespace
