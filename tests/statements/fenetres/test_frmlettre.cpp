// The aged balance's window and the payment letters' windows driven as a user would: opened from
// the menu, checked before a run, the entries chosen in FrmLettre2 (F9, validation), and the
// payments booked once the job is over.

#include "company/transaction.h"
#include "core/valeurs.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "print/impression.h"
#include "session/commandes.h"
#include "statements/fenetres/frmeditagee.h"
#include "statements/fenetres/frmlettre.h"
#include "tests/statements/fenetres/societe_criteres.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The engine as the windows see it: every job noted; it prints (true) unless told otherwise.
class MoteurNote : public print::MoteurImpression
{
public:
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        // The job is noted before the outcome is decided, so a stopped run still counts as one job
        // in travaux.
        travaux << travail;
        if (arrete) print::ArreteImpression();
        return !arrete;
    }
    QList<print::TravailImpression> travaux;
    bool arrete = false;
};

// Four purchase vouchers of March 2008 for two suppliers. 401000012 is owed 700 + 500 = 1200;
// 401000013 has an invoice of 80 and a credit note of 100, so its total goes the other way by 20.
// The tests choose among these four to get a payment, a refusal or a stopped run.
class FenetresLettres : public SocieteCriteres
{
protected:
    void SetUp() override
    {
        SocieteCriteres::SetUp();
        execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN) VALUES (#01/01/2007#, #12/31/2007#, True)"));
        execute(QStringLiteral("INSERT INTO Exercices (DateDeb, DateFin, ExerciceN1) VALUES (#01/01/2008#, #12/31/2008#, True)"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'A')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, cmptsold) VALUES ('BQ', 'Banque', 'T', 'A', '512000')"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCLet) VALUES ('401000012', 'Minoterie Dupuis', True)"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom, FlCLet) VALUES ('401000013', 'Cartonnages Roux', True)"));
        execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('411000', 'Clients')"));
        for (const char* c : { "512000", "607000" })
            execute(QStringLiteral("INSERT INTO PlanCp (Compte, Nom) VALUES ('%1', 'Compte %1')").arg(QString::fromLatin1(c)));
        // Two invoices of the first supplier, one of the second, and a credit note of the second
        // larger than its invoice.
        ligne(1, 1, "401000012", "FA1", 3, 2, 700, -1);
        ligne(2, 2, "401000012", "FA2", 3, 9, 500, -1);
        ligne(3, 3, "401000013", "FB1", 3, 4, 80, -1);
        ligne(4, 4, "401000013", "AV1", 3, 6, 100, 1);
        print::installeMoteurImpression(&moteur);
    }
    void TearDown() override
    {
        // Either window may be open, or neither; both are unloaded before the engine they print
        // through is removed.
        for (const char* nom : { "FrmLettre", "FrmEditAgee" })
            if (forms::Form* f = pilote->fenetre(QString::fromLatin1(nom))) forms::Unload(*f);
        print::installeMoteurImpression(nullptr);
        SocieteCriteres::TearDown();
    }
    // A validated purchase voucher of one supplier line (and its expense).
    void ligne(int piece, int numero, const char* compte, const char* reference, int mois, int jour, double montant, int sens)
    {
        // The month comes first in this SQL, so mois 3 and jour 2 give #3/2/2008#, 2 March.
        const QString date = QStringLiteral("#%1/%2/2008#").arg(mois).arg(jour);
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat) VALUES (%1, 'AC', %2, 2)").arg(piece).arg(date));
        // A marker used twice is filled twice by one arg: %4 is the reference and the end of the
        // label, as in FA1 and Facture FA1, and %6 serves Montant and devMontant. The call with
        // three strings fills %3, %4 and %5 together.
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, Journal, Compte, Reference, LibManu, [Date], Montant, "
                               "devMontant, Sens) VALUES (%1, %2, '001', 'AC', '%3', '%4', 'Facture %4', %5, %6, %6, %7)")
                    .arg(numero)
                    .arg(piece)
                    .arg(QString::fromLatin1(compte), QString::fromLatin1(reference), date)
                    .arg(montant)
                    .arg(sens));
        execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Ligne, Journal, Compte, LibManu, [Date], Montant, devMontant, "
                               "Sens) VALUES (%1, %2, '002', 'AC', '607000', 'Achat', %3, %4, %4, %5)")
                    .arg(numero + 100)
                    .arg(piece)
                    .arg(date)
                    .arg(montant)
                    .arg(-sens));
    }
    // One opener for both window classes: nom finds the window and F is the class expected. A
    // missing window or another class throws, since a reference cannot be null.
    template <class F> F& ouvre(const char* nom, int typeEdition)
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QString::fromLatin1(nom), { typeEdition }));
        forms::DoEvents();
        auto* f = dynamic_cast<F*>(pilote->fenetre(QString::fromLatin1(nom)));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    // The cheque letters with payments by cheque from 1000 on journal BQ, lettering asked.
    statements::FrmLettre& cheques(bool lettrage = true)
    {
        auto& f = mars(ouvre<statements::FrmLettre>("FrmLettre", 0));
        // This box comes first: until it is ticked the journal and cheque fields are hidden and
        // the lettering box is disabled.
        f.CocheEcr.Valeur(1);
        forms::DoEvents();
        f.Saisie(6).Text(QStringLiteral("BQ"));
        f.Saisie(3).Text(QStringLiteral("1000"));
        f.CocheLet.Valeur(lettrage ? 1 : 0);
        return f;
    }
    // The invoices of March asked for.
    static statements::FrmLettre& mars(statements::FrmLettre& f)
    {
        f.Saisie(0).Text(QStringLiteral("01/03/08"));
        f.Saisie(1).Text(QStringLiteral("31/03/08"));
        return f;
    }
    // Clicking the validation button of the criteria window runs its checks and then the search;
    // it does not print. The choice window is returned even when a check refused the search, so
    // callers test Visible() where that matters.
    statements::FrmLettre2& cherche(statements::FrmLettre& f)
    {
        pilote->clique(f.Bouton(statements::FenetreCriteresEdition::BoutonValider));
        forms::DoEvents();
        return f.choix();
    }
    // from is what follows FROM, conditions included, for example Ecritures WHERE Journal = 'BQ'.
    int nombre(const QString& from) { return int(core::ValNum(valeur(QStringLiteral("SELECT Count(*) FROM ") + from))); }

    MoteurNote moteur;
};

TEST_F(FenetresLettres, LesDeuxFenetresNeSontPlusNonBranchees)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmEditAgee")));
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("FrmLettre")));
}

TEST_F(FenetresLettres, LaBalanceAgeeSOuvreAujourdhuiEtImprimeParF2)
{
    auto& f = ouvre<statements::FrmEditAgee>("FrmEditAgee", 0);
    EXPECT_EQ(f.Caption(), QStringLiteral("Balance âgée sur écritures"));
    // The current day in these tests is 20 March 2008, later than the four vouchers of 2 to 9
    // March.
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("20/03/08"));
    EXPECT_EQ(f.Saisie(1).Text(), QStringLiteral("1"));
    EXPECT_EQ(f.Saisie(4).Text(), QStringLiteral("Tout"));
    EXPECT_FALSE(f.Coche(2).Visible());
    EXPECT_FALSE(f.Saisie(7).Visible()) << "no edition date";
    image(f, QStringLiteral("balance-agee.png"));
    pilote->focus(f.lstParam);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(moteur.travaux[0].TypeEdition, QStringLiteral("LBAGEE"));
    EXPECT_EQ(moteur.travaux[0].NumEdition, 1);
}

// Only the parameter set is checked: Validées and Brouillard both cleared is no refusal, the run
// simply finds nothing.
TEST_F(FenetresLettres, LaBalanceAgeeNeVerifiePasLesEtats)
{
    auto& f = ouvre<statements::FrmEditAgee>("FrmEditAgee", 0);
    f.Coche(0).Valeur(0);
    f.Coche(1).Valeur(0);
    pilote->focus(f.lstParam);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_TRUE(moteur.travaux.isEmpty());
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites().first().startsWith(QStringLiteral("Aucune donnée")))
        << textesBoites().first().toStdString();
}

TEST_F(FenetresLettres, LesLettresChequesSOuvrentSansGeneration)
{
    auto& f = ouvre<statements::FrmLettre>("FrmLettre", 0);
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des lettres chèques"));
    EXPECT_EQ(f.Saisie(4).Text(), QStringLiteral("20/03/08"));
    EXPECT_FALSE(f.Saisie(6).Visible());
    EXPECT_FALSE(f.CocheLet.Enabled());
    EXPECT_FALSE(f.Saisie(8).Visible());
    // Ticking this box is what opens the payment part: it shows the journal and cheque fields and
    // frees the lettering box. cheques() relies on that order.
    f.CocheEcr.Valeur(1);
    forms::DoEvents();
    EXPECT_TRUE(f.Saisie(6).Visible());
    EXPECT_TRUE(f.Saisie(3).Visible());
    EXPECT_TRUE(f.CocheLet.Enabled());
    image(f, QStringLiteral("lettres-cheques.png"));
}

// The period opens on its period-code box, "Exercices N et N+1": every invoice of the fiscal
// years is listed; narrowed to today, the invoices of early March are not.
TEST_F(FenetresLettres, LesLettresSOuvrentSurLesExercicesNEtNPlus1)
{
    auto& f = ouvre<statements::FrmLettre>("FrmLettre", 0);
    EXPECT_EQ(f.Saisie(2).Text(), QStringLiteral("Exercices N et N+1"));
    EXPECT_EQ(f.Saisie(0).Text(), QStringLiteral("01/01/2007"));
    EXPECT_EQ(f.Saisie(1).Text(), QStringLiteral("31/12/2008"));
    statements::FrmLettre2& c = cherche(f);
    // Four rows for eight entries: the supplier lines are listed, not their expense lines on
    // 607000.
    EXPECT_EQ(c.ListeEcr.ListCount(), 4);
    c.Hide();
    // Narrowing to 20 March leaves out the invoices of 2, 4, 6 and 9 March; the choice window must
    // still appear.
    f.Saisie(0).Text(QStringLiteral("20/03/08"));
    f.Saisie(1).Text(QStringLiteral("20/03/08"));
    EXPECT_TRUE(cherche(f).Visible()) << "shown, even empty";
    EXPECT_EQ(f.choix().ListeEcr.ListCount(), 0);
}

TEST_F(FenetresLettres, LesLettresTraitesDemandentLEcheanceEtPasDeCheque)
{
    auto& f = ouvre<statements::FrmLettre>("FrmLettre", 1);
    EXPECT_EQ(f.Caption(), QStringLiteral("Edition des lettres traites"));
    EXPECT_EQ(f.Cadre4.Caption(), QStringLiteral("Informations traite"));
    f.CocheEcr.Valeur(1);
    forms::DoEvents();
    // Same box, other result than for cheques: a draft letter has no cheque number, Saisie(3), and
    // asks for a due date in Saisie(8).
    EXPECT_FALSE(f.Saisie(3).Visible());
    EXPECT_TRUE(f.Saisie(8).Visible());
    EXPECT_EQ(f.CodeEdition(), QStringLiteral("LETTRAIT"));
}

TEST_F(FenetresLettres, LesControlesArretentAvantLaRecherche)
{
    auto& f = ouvre<statements::FrmLettre>("FrmLettre", 0);
    // The lettering box is disabled while CocheEcr is clear. It is enabled by force to reach the
    // check on a combination the window does not let a user make.
    f.CocheLet.Enabled(true);
    f.CocheLet.Valeur(1);
    cherche(f);
    EXPECT_EQ(textesBoites(),
        QStringList { QStringLiteral("Vous ne pouvez pas lettrer les écritures\nsans générer d'écritures de trésorerie .") });
    EXPECT_FALSE(f.choix().Visible());
    // Boxes pile up in one list, so mid(avant) below keeps those of the second attempt.
    const qsizetype avant = textesBoites().size();
    f.CocheEcr.Valeur(1);
    forms::DoEvents();
    f.Saisie(6).Text(QStringLiteral("BQ"));
    f.Saisie(3).Text(QString());
    cherche(f);
    EXPECT_EQ(textesBoites().mid(avant), QStringList { QStringLiteral("Le numéro de chèque doit être renseigné . ") });
}

TEST_F(FenetresLettres, LaRechercheListeLesPiecesEtF9BasculeLaSelection)
{
    // Entry 2, the invoice FA2 of 500, is marked as already produced before the search.
    execute(QStringLiteral("UPDATE Ecritures SET FlGenere = True WHERE Numero = 2"));
    auto& f = mars(ouvre<statements::FrmLettre>("FrmLettre", 0));
    statements::FrmLettre2& c = cherche(f);
    ASSERT_TRUE(c.Visible()) << textesBoites().join(u'\n').toStdString();
    ASSERT_EQ(c.ListeEcr.ListCount(), 4) << textesBoites().join(u'|').toStdString() << f.Saisie(0).Text().toStdString() << " "
                                         << f.Saisie(1).Text().toStdString() << " " << f.requete().toStdString();
    // Row 1 is entry 2. It stays in the list with Oui at its end but is not preselected, so a
    // letter is not produced twice unless the user selects it.
    EXPECT_TRUE(c.ListeEcr.List(1).endsWith(QStringLiteral(" Oui ")));
    EXPECT_FALSE(c.ListeEcr.Selected(1)) << "its letter was produced";
    EXPECT_TRUE(c.ListeEcr.Selected(0));
    // ItemData carries the entry's Numero, which links a row back to Ecritures.
    EXPECT_EQ(c.ListeEcr.ItemData(0), 1);
    EXPECT_EQ(c.ImageSelection(), QStringLiteral("DESELECT"));
    image(c, QStringLiteral("lettres-choix.png"));
    // While rows are selected F9 clears them; with none selected it takes the four, FA2 included
    // though the search had left it out. The button caption announces the next press, so it
    // changes with the state.
    pilote->touche(forms::vbKeyF9);
    forms::DoEvents();
    EXPECT_EQ(c.ListeEcr.SelCount(), 0);
    EXPECT_EQ(c.Bouton(2).Caption(), QStringLiteral("&Sélection;F9"));
    pilote->touche(forms::vbKeyF9);
    forms::DoEvents();
    EXPECT_EQ(c.ListeEcr.SelCount(), 4);
    EXPECT_EQ(c.Bouton(2).Caption(), QStringLiteral("&Désélection;F9"));
}

TEST_F(FenetresLettres, UnCompteAuTotalNegatifNImprimeAucuneLettre)
{
    auto& f = cheques();
    statements::FrmLettre2& c = cherche(f);
    ASSERT_EQ(c.ListeEcr.ListCount(), 4);
    // 401000013: the credit note of 100 against an invoice of 80.
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    // The selection of 401000013 nets to 100 - 80 = 20 on the wrong side for a payment. That one
    // account holds back the whole run: 401000012, with 1200 to pay, gets no letter either, and
    // nothing is booked.
    EXPECT_TRUE(moteur.travaux.isEmpty());
    EXPECT_FALSE(c.Visible());
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'BQ'")), 0);
}

TEST_F(FenetresLettres, LaValidationImprimePuisPasseLeReglementLettre)
{
    auto& f = cheques();
    statements::FrmLettre2& c = cherche(f);
    ASSERT_EQ(c.ListeEcr.ListCount(), 4);
    // Rows 2 and 3 belong to 401000013. Without them the selection is FA1 and FA2, one supplier
    // and one cheque of 1200.
    c.ListeEcr.Selected(2, false);
    c.ListeEcr.Selected(3, false);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(moteur.travaux[0].TypeEdition, QStringLiteral("LETCHEQU"));
    EXPECT_EQ(moteur.travaux[0].Titre, QStringLiteral("Edition de lettres chèques"));
    EXPECT_TRUE(f.dernierLettrage()) << textesBoites().join(u'\n').toStdString();
    // Two lines in BQ share this label, the supplier side and the bank side of the one payment.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'BQ' AND LibManu = 'Règlement chèque N° 1000 (Minoterie Dupuis)'")), 2);
    // Three lettered lines: the two invoices and the payment that settles them.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '401000012' AND CarLett <> '' AND TypeLett = 'S'")), 3);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlGenere = True")), 2);
    // The journal keeps the last cheque number used, 1000, from which the field goes on to 1001.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'"))), QStringLiteral("1000"));
    // The next cheque is proposed; the journal is free again.
    EXPECT_EQ(f.Saisie(3).Text().trimmed(), QStringLiteral("1001"));
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0) << "every bracket ended: the payments are committed";
    // An empty result means the reservation was granted, so the run had released BQ. The test now
    // holds it and frees it on the next line.
    EXPECT_EQ(statements::ReserveJournalLettres(QStringLiteral("BQ")), QString());
    statements::LibereJournalLettres(QStringLiteral("BQ"));
}

// The cheque number is a number field: typed and left, it shows "1 000". The checks and the
// payments read its value, so the number passes the "digits only" check and the first cheque
// booked is 1000.
TEST_F(FenetresLettres, UnNumeroDeChequeTapeSeLitParSaValeurEtNonParSonAffichage)
{
    auto& f = cheques();
    // Typed and left with Tab, unlike the Text call in cheques(), because leaving the field is
    // what formats it.
    pilote->saisit(f.Saisie(3), QStringLiteral("1000"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_NE(f.Saisie(3).texteVisible().trimmed(), QStringLiteral("1000")) << "the field shows its thousands apart";
    EXPECT_EQ(f.Saisie(3).Valeur().toQVariant().toInt(), 1000);
    statements::FrmLettre2& c = cherche(f);
    ASSERT_TRUE(c.Visible()) << textesBoites().join(u'\n').toStdString();
    // The check on digits would complain with the word chiffres; its absence shows that the value
    // was read, not the spaced display.
    for (const QString& t : textesBoites()) {
        EXPECT_FALSE(t.contains(QStringLiteral("chiffres"))) << t.toStdString();
    }
    c.ListeEcr.Selected(2, false);
    c.ListeEcr.Selected(3, false);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(moteur.travaux.size(), 1) << textesBoites().join(u'\n').toStdString();
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'BQ' AND LibManu = 'Règlement chèque N° 1000 (Minoterie Dupuis)'")), 2);
}

TEST_F(FenetresLettres, UneImpressionArreteeNEcritRien)
{
    moteur.arrete = true;
    auto& f = cheques();
    statements::FrmLettre2& c = cherche(f);
    // Dropping the credit note leaves FB1 with 80 to pay, so both accounts can be paid and the run
    // gets as far as the engine.
    c.ListeEcr.Selected(3, false);
    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    ASSERT_EQ(moteur.travaux.size(), 1);
    // The job reached the engine, yet payments, lettering, flags and cheque number must be
    // unchanged: they are written after the print succeeds.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'BQ'")), 0);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE FlGenere = True OR CarLett <> ''")), 0);
    const vb::Variant cheque = core::SansNull(valeur(QStringLiteral("SELECT Cheque FROM Journaux WHERE Code = 'BQ'")));
    // The column was never filled, so an empty value and an empty string are both accepted.
    EXPECT_TRUE(cheque.isEmpty() || vb::CStr(cheque).isEmpty());
}

// The aged balance and a cheque letter to PDF files with the real engine.
TEST_F(FenetresLettres, LaBalanceAgeeEnPDFRepartitLesFournisseurs)
{
    auto& f = ouvre<statements::FrmEditAgee>("FrmEditAgee", 0);
    f.FichierPDF = donnees() + QStringLiteral("/agee.pdf");
    {
        MoteurReel moteurReel;
        int code = statements::CodeLanceEdition;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
        EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << textesBoites().join(u'\n').toStdString();
    }
    ASSERT_GT(QFileInfo(f.FichierPDF).size(), 1000);
    const QString contenu = textePdf(f.FichierPDF, QStringLiteral("balance-agee-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(contenu.contains(QStringLiteral("Date de référence : 20/03/08"))) << contenu.toStdString();
    for (const QString& l : contenu.split(u'\n'))
        if (l.contains(QStringLiteral("Minoterie Dupuis"))) {
            // 700 + 500 = 1200 falls in the third amount column, negative because the invoices
            // carry Sens -1. simplified() reduces the runs of spaces between columns to one, which
            // allows a comparison of the whole line.
            EXPECT_EQ(l.simplified(), QStringLiteral("401000012 Minoterie Dupuis 0,00 0,00 -1 200,00 0,00 0,00 0,00"));
        }
}

TEST_F(FenetresLettres, LaLettreChequeEnPDFEstPasseeEnComptabilite)
{
    auto& f = cheques();
    statements::FrmLettre2& c = cherche(f);
    ASSERT_EQ(c.ListeEcr.ListCount(), 4);
    c.ListeEcr.Selected(2, false);
    c.ListeEcr.Selected(3, false);
    // The selection is made and the window hidden; the run below is then called on the criteria
    // window and works from the rows left selected.
    c.Hide();
    f.FichierPDF = donnees() + QStringLiteral("/lettres.pdf");
    {
        MoteurReel moteurReel;
        int code = statements::CodeLanceEdition;
        QList<vb::Variant> args { vb::Variant(QStringLiteral("P")) };
        EXPECT_TRUE(vb::CBool(f.FROMQORIMPR(code, args))) << textesBoites().join(u'\n').toStdString();
    }
    EXPECT_TRUE(f.dernierLettrage());
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Journal = 'BQ'")), 2);
    EXPECT_EQ(company::etatTransactions().NiveauTransaction, 0) << "every bracket ended: the payments are committed";
    ASSERT_GT(QFileInfo(f.FichierPDF).size(), 1000);
    const QString contenu = textePdf(f.FichierPDF, QStringLiteral("lettre-cheque-page1"));
    if (contenu.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    // Line breaks of the page become single spaces, so a phrase split over two lines is still
    // found.
    const QString texte = contenu.simplified();
    EXPECT_TRUE(texte.contains(QStringLiteral("Minoterie Dupuis"))) << contenu.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Chèque N° 1000"))) << contenu.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("mille deux cents euros"))) << contenu.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Total 1 200,00"))) << contenu.toStdString();
}

} // namespace
