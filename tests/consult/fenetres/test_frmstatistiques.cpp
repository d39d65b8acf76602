// The statistics windows and the monthly consultation's print, driven as a user would: opened by
// the menu's names, their checks, and each shipped model printed to PDF with its figures read back.
// The company has sales of 2008 and 2007 (the open years) and an archived sale of 2006.

#include "consult/fenetres/frmconsmois.h"
#include "consult/fenetres/frmstatistiques.h"
#include "platform/forms/execution.h"
#include "session/commandes.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using consult::frmConsMois;
using consult::frmStatCmpt;
using consult::frmStatDernOpe;
using consult::frmStatMarge;

// Fixture of a company with five vouchers: sales of 120 in 2008 and of 100 and 10 in 2007, a
// purchase of 45 in 2008, and a sale of 80 in 2006 kept in the history tables. The figures
// expected in the tests are sums of these amounts. A test opens a window with ouvre, sets its
// fields, prints it with imprimePdf and picks lines out of the text with ligneDe; TearDown closes
// whatever is still open.
class FenetresStatistiques : public SocieteCriteres
{
protected:
    void SetUp() override
    {
        SocieteCriteres::SetUp();
        consult::enregistreFenetresStatistiques();
        consult::enregistreFrmConsMois();
        // Six digits here; the end of SetUp lengthens these codes to nine together with those of
        // the entries.
        for (const char* c : { "411000", "411200", "401000", "601000", "706000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('VT', 'Ventes', 'V')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('AC', 'Achats', 'A')"));
        // Dates are month first, so this is 10 February 2008, and voucher 4 is of 2 April 2007.
        // The lines of each voucher balance.
        piece(1, "VT", "02/10/2008", { { "411000", 1, 120 }, { "706000", -1, 120 } });
        piece(2, "VT", "05/20/2007", { { "411000", 1, 100 }, { "706000", -1, 100 } });
        piece(3, "AC", "03/15/2008", { { "601000", 1, 45 }, { "401000", -1, 45 } });
        piece(4, "VT", "04/02/2007", { { "411200", 1, 10 }, { "706000", -1, 10 } });
        // The last argument sends this voucher to the history tables.
        piece(5, "VT", "06/15/2006", { { "411000", 1, 80 }, { "706000", -1, 80 } }, true);
        // The accounts as the chart's fields pad them, on nine digits.
        for (const char* table : { "Ecritures", "HEcritures", "PlanCp" })
            execute(QStringLiteral("UPDATE %1 SET Compte = Compte + '000'").arg(QString::fromLatin1(table)));
    }
    void TearDown() override
    {
        // A test that skips or stops on an assertion leaves its window open. The loop unloads
        // windows until none of that name is found, before the openers and the base's own state
        // go.
        for (const char* nom : { "frmStatCmpt", "frmStatMarge", "frmStatDernOpe", "frmConsMois" })
            while (forms::Form* f = pilote->fenetre(QString::fromLatin1(nom))) forms::Unload(*f);
        for (const char* nom : { "frmStatCmpt", "frmStatMarge", "frmStatDernOpe", "frmConsMois" })
            session::RetireOuvreur(QString::fromLatin1(nom));
        SocieteCriteres::TearDown();
    }
    // One line of a voucher: the amount is positive and sens gives the side, 1 for debit and -1
    // for credit.
    struct Ligne
    {
        const char* compte;
        int sens;
        double montant;
    };
    void piece(int numero, const char* journal, const char* date, const QList<Ligne>& lignes, bool archivee = false)
    {
        // The prefix turns EcrEnt and Ecritures into HEcrEnt and HEcritures.
        const QString h = archivee ? QStringLiteral("H") : QString();
        execute(QStringLiteral("INSERT INTO %1EcrEnt (Piece, Journal, [Date], Etat) VALUES (%2, '%3', #%4#, 2)")
                    .arg(h)
                    .arg(numero)
                    .arg(QString::fromLatin1(journal), QString::fromLatin1(date)));
        int n = 0;
        for (const Ligne& l : lignes)
            execute(QStringLiteral("INSERT INTO %1Ecritures (Numero, Piece, Journal, Compte, [Date], Montant, Sens, Signe, FlReport) "
                                   "VALUES (%2, %3, '%4', '%5', #%6#, %7, %8, 1, 0)")
                        .arg(h)
                        .arg(numero * 10 + n++)
                        .arg(numero)
                        .arg(QString::fromLatin1(journal), QString::fromLatin1(l.compte), QString::fromLatin1(date))
                        .arg(l.montant)
                        .arg(l.sens));
    }
    // Opens a window by name and returns it still open; the caller unloads it or leaves that to
    // TearDown.
    template <class F> F& ouvre(const char* nom, QVariantList arguments = {})
    {
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(nom), arguments));
        forms::DoEvents();
        auto* f = dynamic_cast<F*>(pilote->fenetre(QString::fromLatin1(nom)));
        // Reached when the window is absent or of another type, as dynamic_cast gives null in both
        // cases. There is no reference to return, and gtest reports the exception as a failure of
        // the test.
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    // Prints through the window's run with the output "P"; the text of the file.
    QString imprimePdf(statements::FenetreCriteresEdition& f, const QString& image)
    {
        f.FichierPDF = donnees() + u'/' + image + QStringLiteral(".pdf");
        {
            // The block limits this object's life to the printing; the file is examined after it
            // is gone.
            MoteurReel moteurReel;
            int code = statements::CodeLanceEdition;
            QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
            EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << boites().join(u'\n').toStdString();
        }
        // A size check that needs no outside tool, so it still counts where the text cannot be
        // read back.
        EXPECT_GT(QFileInfo(f.FichierPDF).size(), 1000);
        // The callers take an empty text to mean that pdftotext is missing, and skip the checks on
        // the figures.
        return textePdf(f.FichierPDF, image);
    }
    QStringList boites() const
    {
        QStringList l;
        for (const auto& b : pilote->messages().boites()) l << b.texte;
        return l;
    }
    // Returns the first line that starts with debut once trimmed, or an empty string. The prefix
    // 411000 thus finds 411000000. Runs of spaces are reduced to one, so several columns can be
    // compared in a single string.
    static QString ligneDe(const QString& contenu, const QString& debut)
    {
        for (const QString& l : contenu.split(u'\n'))
            if (l.trimmed().startsWith(debut)) return l.simplified();
        return {};
    }
};

TEST_F(FenetresStatistiques, LesStatistiquesSOuvrentDepuisLeMenu)
{
    for (const char* nom : { "frmStatCmpt", "frmStatMarge", "frmStatDernOpe", "frmConsMois" })
        EXPECT_FALSE(session::FenetresNonBranchees().contains(QString::fromLatin1(nom), Qt::CaseInsensitive)) << nom;
    // The argument chooses the statistic: 0 for turnover by account, 1 by family, 2 for the
    // comparative by account, 3 by family. The same class serves the four.
    frmStatCmpt& ca = ouvre<frmStatCmpt>("frmStatCmpt", { 0 });
    EXPECT_EQ(ca.Caption(), QStringLiteral("Statistiques Chiffre d'affaires par compte "));
    EXPECT_EQ(ca.CodeEdition(), QStringLiteral("STATCA"));
    EXPECT_FALSE(ca.Saisie(7).Visible());
    EXPECT_FALSE(ca.Coche(2).Visible());
    EXPECT_TRUE(ca.Bouton(frmStatCmpt::BoutonPreferences).Visible());
    image(ca, QStringLiteral("statca.png"));
    // Unloaded before the next opening, since ouvre finds a window by its name and these share
    // one.
    forms::Unload(ca);
    frmStatCmpt& comp = ouvre<frmStatCmpt>("frmStatCmpt", { 2 });
    EXPECT_EQ(comp.Caption(), QStringLiteral("Statistiques Comparatives par compte "));
    EXPECT_EQ(comp.CodeEdition(), QStringLiteral("STATCOMP"));
    forms::Unload(comp);
    frmStatDernOpe& ope = ouvre<frmStatDernOpe>("frmStatDernOpe", { 0 });
    EXPECT_EQ(ope.Caption(), QStringLiteral("Statistiques des dernières opérations"));
    EXPECT_FALSE(ope.Saisie(9).Visible());
    EXPECT_EQ(ope.Saisie(1).Text(), QStringLiteral("20/03/08"));
    image(ope, QStringLiteral("statope.png"));
    // Its buttons' and fields' errors are reported under its own name, whatever the caption.
    EXPECT_EQ(ope.ContexteErreur(QStringLiteral(" (BC)")), QStringLiteral("Stat OP FAM (BC)"));
    EXPECT_EQ(ope.ContexteErreur(QStringLiteral(" (SLF)")), QStringLiteral("Stat OP FAM (SLF)"));
    forms::Unload(ope);
    frmStatMarge& marge = ouvre<frmStatMarge>("frmStatMarge");
    EXPECT_EQ(marge.Caption(), QStringLiteral("Statistiques des marges"));
    EXPECT_EQ(marge.Saisie(6).Text(), QStringLiteral("20/03/08"));
    image(marge, QStringLiteral("statmarge.png"));
    // Covers the three windows opened so far; the check at the end of the test covers the family
    // ones as well.
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();

    forms::Unload(marge);
    // The family statistics keep their family rows.
    frmStatCmpt& fam = ouvre<frmStatCmpt>("frmStatCmpt", { 1 });
    EXPECT_EQ(fam.Caption(), QStringLiteral("Statistiques Chiffre d'affaires par famille "));
    EXPECT_EQ(fam.CodeEdition(), QStringLiteral("STATFAM"));
    EXPECT_TRUE(fam.Saisie(7).Visible());
    EXPECT_TRUE(fam.Saisie(8).Visible());
    forms::Unload(fam);
    frmStatCmpt& compf = ouvre<frmStatCmpt>("frmStatCmpt", { 3 });
    EXPECT_EQ(compf.CodeEdition(), QStringLiteral("STATCOMPF"));
    EXPECT_TRUE(compf.Saisie(7).Visible());
    EXPECT_TRUE(boites().isEmpty()) << boites().join(u'\n').toStdString();
}

// The turnover by family: the customers grouped by their family, each family's total answered to
// "CUMUL" by its code; the comparative by family unites the three periods family by family.
TEST_F(FenetresStatistiques, LeChiffreDAffairesParFamilleEtSaComparative)
{
    execute(QStringLiteral("INSERT INTO FamCli (Code, Nom, Niveau) VALUES ('GROS', 'Grossistes', 1)"));
    execute(QStringLiteral("INSERT INTO FamCli (Code, Nom, Niveau) VALUES ('DETAIL', 'Détaillants', 1)"));
    // The condition names the nine-digit code that SetUp left in the chart.
    execute(QStringLiteral("UPDATE PlanCp SET CodeFam = 'GROS' WHERE Compte = '411000000'"));
    execute(QStringLiteral("UPDATE PlanCp SET CodeFam = 'DETAIL' WHERE Compte = '411200000'"));
    frmStatCmpt& f = ouvre<frmStatCmpt>("frmStatCmpt", { 1 });
    // Two years are asked for: GROS gets 120 + 100 = 220 and DETAIL gets 10. The 80 of 2006 falls
    // outside.
    f.Saisie(0).Text(QStringLiteral("01/01/07"));
    f.Saisie(1).Text(QStringLiteral("31/12/08"));
    const QString contenu = imprimePdf(f, QStringLiteral("statfam-pdf"));
    EXPECT_TRUE(f.requete().contains(QStringLiteral("PlanCp.CodeFam As Famille")))
        << f.requete().toStdString();
    // Asks the window for a family's total in the way the printed model does, and after the
    // printing.
    const auto cumul = [&](const char* famille) {
        QList<vb::Variant> a { vb::Variant(QString::fromLatin1(famille)) };
        return f.Proprietaire(QStringLiteral("CUMUL"), a);
    };
    EXPECT_EQ(vb::CDbl(cumul("GROS")), 220);
    EXPECT_EQ(vb::CDbl(cumul("DETAIL")), 10);
    // An unknown family gives an empty value and not a zero.
    EXPECT_TRUE(cumul("AUTRE").isEmpty());
    // A condition and not a skip, so that the comparative below is still tested without pdftotext.
    if (!contenu.isEmpty()) {
        EXPECT_TRUE(ligneDe(contenu, QStringLiteral("411000")).contains(QStringLiteral("220,00")))
            << contenu.toStdString();
        // GROS was inserted first, yet the first line starting with "Famille" must be DETAIL's,
        // which shows that the families are sorted.
        EXPECT_TRUE(ligneDe(contenu, QStringLiteral("Famille")).contains(QStringLiteral("DETAIL")))
            << "the families in their order";
    }
    forms::Unload(f);

    frmStatCmpt& c = ouvre<frmStatCmpt>("frmStatCmpt", { 3 });
    c.Saisie(0).Text(QStringLiteral("01/01/08"));
    c.Saisie(1).Text(QStringLiteral("31/12/08"));
    // The text is not used; the run is needed so that the window builds the query checked below.
    imprimePdf(c, QStringLiteral("statcompf-pdf"));
    EXPECT_TRUE(c.requete().contains(QStringLiteral(" UNION ALL "))) << c.requete().toStdString();
    EXPECT_TRUE(c.requete().contains(QStringLiteral("2 as Période")));
    EXPECT_TRUE(c.requete().contains(QStringLiteral("INNER JOIN FamCli ON PlanCp.CodeFam = FamCli.Code")));
}

TEST_F(FenetresStatistiques, LeChiffreDAffairesDesClientsEnPDF)
{
    frmStatCmpt& f = ouvre<frmStatCmpt>("frmStatCmpt", { 0 });
    // The period reaches back to 2006 so that the history tables are read along with the open
    // years.
    f.Saisie(0).Text(QStringLiteral("01/01/06"));
    f.Saisie(1).Text(QStringLiteral("31/12/08"));
    const QString contenu = imprimePdf(f, QStringLiteral("statca-pdf"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(contenu.contains(QStringLiteral("Statistiques des comptes par Chiffres d'affaires")));
    // Both parts (open years from 2007, archived 2006) for 411000: 220 and 80.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("411000")).contains(QStringLiteral("220,00"))) << contenu.toStdString();
    // 120 + 100 + 10 from the open years and 80 from the history make 310.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("Total")).contains(QStringLiteral("310,00"))) << contenu.toStdString();
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/01/06")) << "the fields keep the user's dates";
}

TEST_F(FenetresStatistiques, LaComparativeSurTroisAnsEnPDF)
{
    frmStatCmpt& f = ouvre<frmStatCmpt>("frmStatCmpt", { 2 });
    // Only 2008 is entered; the window works out the two years before it.
    f.Saisie(0).Text(QStringLiteral("01/01/08"));
    f.Saisie(1).Text(QStringLiteral("31/12/08"));
    const QString contenu = imprimePdf(f, QStringLiteral("statcomp-pdf"));
    // Reads a value as the printed model would, by its number: 7 and 8 are the bounds of the year
    // before, 9 and 10 those of the year before that.
    const auto rubrique = [&](int n) {
        QList<vb::Variant> a { vb::Variant(n) };
        int code = statements::CodeValeurRubrique;
        return vb::Format(f.FROMQORIMPR(code, a), QStringLiteral("dd/mm/yy"));
    };
    EXPECT_EQ(rubrique(7), QStringLiteral("01/01/07"));
    EXPECT_EQ(rubrique(8), QStringLiteral("31/12/07"));
    EXPECT_EQ(rubrique(9), QStringLiteral("01/01/06"));
    EXPECT_EQ(rubrique(10), QStringLiteral("31/12/06"));
    // The shifted periods must not be left in the user's fields.
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/01/08"));
    EXPECT_EQ(f.Saisie(1).Text(), QStringLiteral("31/12/08"));
    EXPECT_TRUE(f.requete().contains(QStringLiteral("2 as Période")));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    const QString l = ligneDe(contenu, QStringLiteral("411000"));
    // The columns are 2008, 2007, 2006 and the change from 2007 to 2008: 120 - 100 = 20. For
    // 411200 below, 0 - 10 = -10.
    EXPECT_TRUE(l.contains(QStringLiteral("120,00 100,00 80,00 20,00"))) << contenu.toStdString();
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("411200")).contains(QStringLiteral("0,00 10,00 0,00 -10,00"))) << contenu.toStdString();
}

TEST_F(FenetresStatistiques, LesMargesNiveauMoisEtPDF)
{
    frmStatMarge& f = ouvre<frmStatMarge>("frmStatMarge");
    // The levels exclude one another: ticking 3 must clear 5, and Niveau gives the one left.
    f.Recap(5).Valeur(1);
    f.Recap(3).Valeur(1);
    EXPECT_EQ(f.Niveau(), 3);
    EXPECT_EQ(f.Recap(5).Valeur(), 0);

    // A first month before fiscal year N is refused, the field keeps its former value.
    pilote->focus(f.Saisie(0));
    pilote->saisit(f.Saisie(0), QStringLiteral("12/06"));
    // Tab leaves the field, and the value typed is checked on the way out.
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_EQ(boites().size(), 1);
    EXPECT_TRUE(boites().at(0).startsWith(QStringLiteral("Les dates de sélection doivent être comprises")));
    EXPECT_NE(f.Saisie(0).Text(), QStringLiteral("12/06"));
    // Months are entered as month and year. The condition checked after the printing runs from the
    // first day of 01/07 to the last day of 12/08.
    f.Saisie(0).Text(QStringLiteral("01/07"));
    f.Saisie(1).Text(QStringLiteral("12/08"));

    // No level: refused before the states are looked at.
    f.Recap(3).Valeur(0);
    f.Coche(0).Valeur(0);
    f.Bouton_Click(statements::FenetreCriteresEdition::BoutonValider);
    EXPECT_EQ(boites().last(), QStringLiteral("Sélectionnez au moins un état récapitulatif."));
    // The state and a level are put back, otherwise the printing would meet the same refusal.
    f.Coche(0).Valeur(1);
    f.Recap(1).Valeur(1);
    f.Saisie(5).Text(QStringLiteral("15"));

    const QString contenu = imprimePdf(f, QStringLiteral("statmarge-pdf"));
    EXPECT_TRUE(f.ConditionSelection().startsWith(QStringLiteral("(Ecritures.Date between #01/01/2007# AND #12/31/2008#)")));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(contenu.contains(QStringLiteral("Produits"))) << contenu.toStdString();
    // Level 1 groups by the first digit, and the space after 7 keeps 706000 from matching. The
    // sales of 2007 and 2008 make 120 + 100 + 10 = 230.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("7 ")).contains(QStringLiteral("230,00"))) << contenu.toStdString();
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("6 ")).contains(QStringLiteral("45,00"))) << contenu.toStdString();
    // 230 - 45 = 185: the 15 entered as stock variation has its own line and is not counted in
    // this one.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("Marge")).contains(QStringLiteral("185,00"))) << contenu.toStdString();
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("Variation de stock")).contains(QStringLiteral("15,00"))) << contenu.toStdString();
}

TEST_F(FenetresStatistiques, LesDernieresOperationsEnPDF)
{
    frmStatDernOpe& f = ouvre<frmStatDernOpe>("frmStatDernOpe", { 0 });
    // Accounts whose last entry is earlier than this date are to be listed: 411200 stopped on 2
    // April 2007 and appears.
    f.Saisie(1).Text(QStringLiteral("01/01/08"));
    f.Saisie(2).Text(QStringLiteral("D"));
    const QString contenu = imprimePdf(f, QStringLiteral("statope-pdf"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    // 411200's last line is of 2007; 411000 has one of 2008; 401000 and 601000 too.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("411200")).contains(QStringLiteral("02/04/2007"))) << contenu.toStdString();
    // Last used on 10 February 2008, after the date asked for, so the account must be missing; the
    // same goes for 706000.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("411000")).isEmpty()) << contenu.toStdString();
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("706000")).isEmpty()) << contenu.toStdString();
}

TEST_F(FenetresStatistiques, LaConsultationMensuelleEnPDF)
{
    // Declared outside the handler because a skip inside the lambda would leave the lambda alone
    // and not the test.
    QString contenu;
    bool vue = false;
    // The work is done in the handler, while the window is displayed. The flag is read straight
    // after the opening call with no DoEvents between, so the handler must have finished by then.
    pilote->quandAffichee(QStringLiteral("frmConsMois"), [&](forms::Form& w) {
        auto& f = dynamic_cast<frmConsMois&>(w);
        vue = true;
        image(f, QStringLiteral("consmois.png"));
        f.FichierPDF = donnees() + QStringLiteral("/consmois.pdf");
        {
            MoteurReel moteurReel;
            int code = print::ProduitAutreSortie;
            QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
            EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args)));
        }
        contenu = textePdf(f.FichierPDF, QStringLiteral("consmois-pdf"));
        // Asks the window for the condition that limits the print to the account it was opened on.
        int code = 8;
        QList<vb::Variant> args { vb::Variant(QString()), vb::Variant(QStringLiteral("CPT")) };
        EXPECT_EQ(vb::CStr(f.FROMQORIMPR(code, args)), QStringLiteral("PlanCp.Compte ='411000000'"));
        // Closes the window from within the handler, so that the opening call can return.
        forms::Unload(f);
    });
    ASSERT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsMois"), { QStringLiteral("411000000"), QString(), QStringLiteral("01/01/06"), QStringLiteral("31/12/08") }));
    EXPECT_TRUE(vue);
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(contenu.contains(QStringLiteral("Consultation mensuelle"))) << contenu.toStdString();
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("2006/06")).contains(QStringLiteral("80,00"))) << contenu.toStdString();
    // The line for February 2008 carries a running total: 80 + 100 + 120 = 300, equal to the total
    // of the period because no later month has entries on this account.
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("2008/02")).contains(QStringLiteral("300,00"))) << contenu.toStdString();
    EXPECT_TRUE(ligneDe(contenu, QStringLiteral("Total de la période")).contains(QStringLiteral("300,00"))) << contenu.toStdString();
}

} // namespace
