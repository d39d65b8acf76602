// The manual lettering window driven as a user drives it: lines selected with the space bar in the
// grid, the balance shown, "&Valider;F2" lettering them (after a compensating entry when they do
// not balance), "&Délettrage;F8" taking a code off, and the opening from an entry line.

#include "company/taches.h"
#include "core/fenetres/chainefenetre.h"
#include "core/valeurs.h"
#include "entry/voisinsecritures.h"
#include "lettering/fenetres/frmlettragemanuel.h"
#include "lettering/fenetres/frmlettragepiece.h"
#include "tests/lettering/fenetres/societe_lettrage_fenetres.h"

#include <gtest/gtest.h>

namespace {

using lettering::frmLettrageManuel;

class FenetreLettrageManuel : public SocieteLettrageFenetres
{
protected:
    void SetUp() override
    {
        SocieteLettrageFenetres::SetUp();
        // The account comes with the base company; the flag makes it lettrable, without which the
        // window refuses it.
        execute(QStringLiteral("UPDATE PlanCP SET FlCLet = True WHERE Compte = '411000'"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('658000000', 'Charges diverses')"));
        // The last code used is AAZ, so the next one is ABA: the last letter goes past Z back to A
        // and carries one to the middle letter. Tests that letter something expect ABA.
        societe(QStringLiteral("AAZ"));
        // L11 names the account that takes a settlement difference and L17 the largest difference
        // accepted, 5 here. Both must be set before the window opens.
        company::PutPref(QStringLiteral("L11"), QStringLiteral("658000000"));
        company::PutPref(QStringLiteral("L17"), QStringLiteral("5"));
    }
    // A positive amount is a debit and a negative one a credit. Returns the entry's Numero, which
    // the tests use to find the line again. It hides the base class's version, fixing the account
    // to 411000.
    long ligne(double montant, const vb::DateVB& date = vb::DateSerial(2008, 3, 10))
    {
        return SocieteLettrageFenetres::ligne(QStringLiteral("411000"), montant, date);
    }
    // The column name is pasted into the query as it is, so it must be a field of Ecritures. An
    // empty value comes back as an empty string, ready for comparison.
    QString champ(long numero, const QString& nom)
    {
        const vb::Variant v = valeur(QStringLiteral("SELECT ") + nom + QStringLiteral(" FROM Ecritures WHERE Numero = ") + QString::number(numero));
        return core::EstVide(v) ? QString() : vb::CStr(v);
    }
    // Casting a null pointer gives null, so one test covers both a closed window and one of
    // another type. Throwing fails the current test with a message, where a null reference would
    // bring the whole run down.
    frmLettrageManuel& fenetre()
    {
        auto* f = dynamic_cast<frmLettrageManuel*>(forms::Pilote::fenetre(QStringLiteral("frmLettrageManuel")));
        if (!f) throw std::runtime_error("window not open");
        return *f;
    }
    frmLettrageManuel& ouvre(const QString& compte = QStringLiteral("411000"))
    {
        // The account list's way in: the account is known and no entry line is imposed. Events run
        // before the window is looked up.
        frmLettrageManuel::OuvreDepuisListe(compte, nullptr);
        forms::DoEvents();
        return fenetre();
    }
    // Selects grid line n (from 1) with the space bar.
    void selectionne(frmLettrageManuel& f, int n)
    {
        // The key goes to the control that has the focus, so the focus is settled before the line
        // is chosen. The space bar toggles: calling this twice on the same line takes it off
        // again.
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        f.grille().CurLig(n);
        pilote->touche(forms::vbKeySpace);
        forms::DoEvents();
    }
    // Finds an entry by its number, so the tests do not depend on the order in which the grid
    // sorts its lines. Returns 0, which is not a valid line, when the entry is not shown.
    int ligneDe(frmLettrageManuel& f, long numero)
    {
        for (int n = 1; n <= f.grille().CurMaxLigne(); ++n)
            if (vb::CLng(f.grille().DonneeL(n, QStringLiteral("NUMERO"))) == numero) return n;
        return 0;
    }
    // Counts the codes whose lines do not balance, debits added and credits subtracted. A code
    // with 100 at debit and 98 and 2 at credit sums to 0 and is not counted.
    long desequilibres()
    {
        return nombre(QStringLiteral("(SELECT CarLett FROM Ecritures WHERE Compte = '411000' AND CarLett <> '' "
                                     "GROUP BY CarLett HAVING Sum(IIf(Sens = 1, Montant, -Montant)) <> 0)"));
    }
};

TEST_F(FenetreLettrageManuel, DeuxLignesSoldeesSontLettreesSousLeCodeSuivant)
{
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmLettrageManuel")));
    const long facture = ligne(100);
    const long reglement = ligne(-100);
    ligne(250);
    frmLettrageManuel& f = ouvre();
    EXPECT_TRUE(f.Caption().startsWith(QStringLiteral("Lettrage du compte : 411000   Clients   (Solde : ")));
    ASSERT_EQ(f.grille().CurMaxLigne(), 3);
    selectionne(f, ligneDe(f, facture));
    // The balance follows the selection: one debit of 100 gives "100,00 au débit", then the credit
    // of 100 brings it to "0,00 soldé".
    EXPECT_EQ(f.Saisie(frmLettrageManuel::ChampSolde).Text(), QStringLiteral("100,00"));
    EXPECT_EQ(f.Texte(frmLettrageManuel::TexteSens).Caption(), QStringLiteral(" au débit"));
    selectionne(f, ligneDe(f, reglement));
    EXPECT_EQ(f.Saisie(frmLettrageManuel::ChampSolde).Text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.Texte(frmLettrageManuel::TexteSens).Caption(), QStringLiteral(" soldé"));
    EXPECT_EQ(f.selection().nombre, 2);
    image(f, QStringLiteral("manuel.png"));

    pilote->touche(forms::vbKeyF2);
    forms::DoEvents();
    // A balanced selection is lettered without a question or a report.
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    for (long n : { facture, reglement }) {
        EXPECT_EQ(champ(n, QStringLiteral("CarLett")), QStringLiteral("ABA"));
        EXPECT_EQ(champ(n, QStringLiteral("TypeLett")), QStringLiteral("M"));
        // The lines of one lettering share the same date.
        EXPECT_EQ(champ(n, QStringLiteral("DateLett")), champ(facture, QStringLiteral("DateLett")));
    }
    // The company's last code moves forward with the lettering, so that the next one does not use
    // ABA again.
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT DernCarLett FROM DefSte"))), QStringLiteral("ABA"));
    // The grid reloaded on the open lines: only the third one is left, nothing selected.
    EXPECT_EQ(f.grille().CurMaxLigne(), 1);
    // Blank, and not " soldé": an empty selection is told apart from one that balances.
    EXPECT_EQ(f.Texte(frmLettrageManuel::TexteSens).Caption(), QString());
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonQuitter));
    forms::DoEvents();
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmLettrageManuel")));
}

// Each line toggled with the space bar becomes the current line of the open entry windows, and
// Ctrl+Alt+O gives the grid its starting columns back.
TEST_F(FenetreLettrageManuel, LaLigneBasculeeDevientCouranteEtCtrlAltORameneLesColonnes)
{
    // An entry window reduced to a recorder: it notes, in order, the piece and number it is asked
    // to make current.
    struct Saisie : entry::FenetreEcritures
    {
        bool Visible() const override { return true; }
        void Courante(const vb::Variant& piece, const vb::Variant& numero) override
        {
            recues << qMakePair(vb::CLng(piece), vb::CLng(numero));
        }
        QList<QPair<long, long>> recues;
    } saisie;
    const long facture = ligne(100);
    const long reglement = ligne(-100);
    frmLettrageManuel& f = ouvre();
    // Registered after the window has opened, so that just the three toggles are recorded.
    entry::inscritFenetreEcritures(&saisie);
    selectionne(f, ligneDe(f, facture));
    selectionne(f, ligneDe(f, reglement));
    selectionne(f, ligneDe(f, facture)); // taken off again: a toggle too
    // The recorder is a local object, so it is taken off the list before it goes out of scope.
    entry::desinscritFenetreEcritures(&saisie);
    // The entry's number alone is known here, so its piece is read back from the table.
    const long pieceFacture
        = vb::CLng(valeur(QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = %1").arg(facture)));
    const long pieceReglement
        = vb::CLng(valeur(QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = %1").arg(reglement)));
    const QList<QPair<long, long>> attendues { { pieceFacture, facture }, { pieceReglement, reglement },
        { pieceFacture, facture } };
    EXPECT_EQ(saisie.recues, attendues);

    const QString origine = f.grille().ListeGrille();
    f.grille().GetCol(QStringLiteral("LIBM"))->Largeur = 7;
    // Makes sure the new width really changes the description; otherwise the equality at the end
    // would hold even if the shortcut did nothing.
    ASSERT_NE(f.grille().ListeGrille(), origine);
    pilote->focus(f.Saisie1);
    pilote->touche('O', forms::vbCtrlMask | forms::vbAltMask);
    forms::DoEvents();
    EXPECT_EQ(f.grille().ListeGrille(), origine);
}

// One refused validation: what is selected and the exact message expected.
struct CasRefus
{
    const char* nom;
    double debit, credit; // 0: no line selected
    const char* message;
};

class ValidationRefusee : public FenetreLettrageManuel, public ::testing::WithParamInterface<CasRefus>
{
};

TEST_P(ValidationRefusee, RienNEstEcrit)
{
    const CasRefus& c = GetParam();
    // An amount of 0 still creates a line, of 100, so the grid holds two lines in both cases and
    // the difference lies in what is selected.
    const long d = ligne(c.debit ? c.debit : 100);
    const long r = ligne(-(c.credit ? c.credit : 100));
    frmLettrageManuel& f = ouvre();
    if (c.debit) {
        selectionne(f, ligneDe(f, d));
        selectionne(f, ligneDe(f, r));
    }
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonValider));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QString::fromUtf8(c.message));
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Validation"));
    // Counts over the whole table, not just the account, so that a code written anywhere would
    // show.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> ''")), 0);
    EXPECT_EQ(f.grille().CurMaxLigne(), 2) << "the window stays as it was";
}

// In the second case 100 - 90 leaves 10, above the maximum of 5 set by L17, so no compensating
// entry is offered.
INSTANTIATE_TEST_SUITE_P(Cas, ValidationRefusee,
    ::testing::Values(CasRefus { "RienDeSelectionne", 0, 0, "Vous n'avez pas sélectionné d'écriture,\nValidation impossible." },
        CasRefus { "EcartAuDelaDuMaximum", 100, 90,
            "Le solde est supérieur au montant maximum (5,00) de régularisation.\n Validation impossible." }),
    [](const ::testing::TestParamInfo<CasRefus>& i) { return std::string(i.param.nom); });

// 100 - 98 leaves 2, within the maximum of 5, so the window asks for a confirmation and then opens
// the compensating entry's window.
TEST_F(FenetreLettrageManuel, UnEcartAccepteEcritLaPieceCompensatriceDansLEnsemble)
{
    const long d = ligne(100);
    const long r = ligne(-98);
    frmLettrageManuel& f = ouvre();
    selectionne(f, ligneDe(f, d));
    selectionne(f, ligneDe(f, r));
    EXPECT_EQ(f.Saisie(frmLettrageManuel::ChampSolde).Text(), QStringLiteral("2,00"));
    // The answer and the callback for the second window are both in place before the click on
    // Valider, which sets off the whole chain.
    pilote->messages().reponds(QStringLiteral("Oui"));
    QString legende;
    pilote->quandAffichee(QStringLiteral("frmLettragePiece"), [&](forms::Form& w) {
        auto& p = dynamic_cast<lettering::frmLettragePiece&>(w);
        legende = p.Caption();
        p.Saisie(lettering::frmLettragePiece::ChampReference).Text(QStringLiteral("ECART"));
        pilote->clique(p.Bouton(1));
    });
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonValider));
    forms::DoEvents();
    EXPECT_EQ(legende, QStringLiteral("Ecart de règlement"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Confirmation"));
    const QString code = champ(d, QStringLiteral("CarLett"));
    EXPECT_EQ(code, QStringLiteral("ABA"));
    EXPECT_EQ(champ(r, QStringLiteral("CarLett")), code);
    // The invoice, the payment and the compensating line on the customer account all share the
    // code; the other side of the entry goes to 658000000.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411000' AND CarLett = 'ABA'")), 3);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '658000000'")), 1);
    // 100 - 98 - 2 = 0: the compensating line makes the lettering balance.
    EXPECT_EQ(desequilibres(), 0);
}

TEST_F(FenetreLettrageManuel, UnFiltreDeCodeMalFormeEstRefuseEtLeFiltrePrecedentRemis)
{
    ligne(100);
    frmLettrageManuel& f = ouvre();
    for (const char* faux : { "AB", "X" }) {
        // The boxes add up over the test, so each round compares with the count before it, and
        // that count is also the index of the new box.
        const qsizetype avant = pilote->messages().boites().size();
        pilote->focus(f.Saisie(frmLettrageManuel::ChampCode));
        pilote->saisit(f.Saisie(frmLettrageManuel::ChampCode), QString::fromLatin1(faux));
        // The filter is checked when the field is left, which the Tab key does.
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        ASSERT_EQ(pilote->messages().boites().size(), avant + 1) << faux;
        EXPECT_TRUE(pilote->messages().boites().at(avant).texte.startsWith(QStringLiteral("Le caractère de lettrage est incorrect")));
        // The refused text does not stay in the field: "N" is back, so the second round starts
        // from the same filter as the first.
        EXPECT_EQ(f.Saisie(frmLettrageManuel::ChampCode).Text(), QStringLiteral("N"));
    }
    // "L" shows the lettered lines only: none here.
    pilote->focus(f.Saisie(frmLettrageManuel::ChampCode));
    pilote->saisit(f.Saisie(frmLettrageManuel::ChampCode), QStringLiteral("L"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_EQ(f.grille().CurMaxLigne(), 0);
}

TEST_F(FenetreLettrageManuel, UneLigneLettreeNeSeSelectionnePasEtSeDelettreParF8)
{
    const long d = ligne(100);
    const long r = ligne(-100);
    frmLettrageManuel& f = ouvre();
    selectionne(f, ligneDe(f, d));
    selectionne(f, ligneDe(f, r));
    // The balanced pair is lettered first, without any box, so that the confirmation below is the
    // first and only one.
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonValider));
    forms::DoEvents();
    pilote->focus(f.Saisie(frmLettrageManuel::ChampCode));
    // A full code is a filter too and shows the lines that carry it, here both of them.
    pilote->saisit(f.Saisie(frmLettrageManuel::ChampCode), QStringLiteral("ABA"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_EQ(f.grille().CurMaxLigne(), 2);
    selectionne(f, 1);
    EXPECT_EQ(f.selection().nombre, 0) << "a lettered line is not selected";
    // Being on a lettered line is enough for the unlettering button, although nothing is selected,
    // and F8 depends on that button being enabled.
    EXPECT_TRUE(f.Bouton(frmLettrageManuel::BoutonDelettrage).Enabled());
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->touche(forms::vbKeyF8);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Confirmez vous le délettrage du caractère 'ABA'?"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> ''")), 0);
}

TEST_F(FenetreLettrageManuel, AvecLaRegleDeLaDerniereDateLeLettrageEstDateDeLaPlusRecenteLigne)
{
    // Written before the window opens: it hides the lettering date, which is then worked out from
    // the lines.
    company::PutPref(QStringLiteral("L19"), QStringLiteral("O"));
    const long d = ligne(100, vb::DateSerial(2008, 2, 5));
    const long r = ligne(-100, vb::DateSerial(2008, 3, 12));
    frmLettrageManuel& f = ouvre();
    EXPECT_FALSE(f.Saisie(frmLettrageManuel::ChampDateLettrage).Visible());
    // A date planted in the hidden field, which must be ignored: the lettering has to be dated
    // 12/03/08, the later of the two lines, and not 01/01/08.
    f.Saisie(frmLettrageManuel::ChampDateLettrage).Text(QStringLiteral("01/01/08"));
    selectionne(f, ligneDe(f, d));
    selectionne(f, ligneDe(f, r));
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonValider));
    forms::DoEvents();
    // Read from the invoice, the older line, so that its own date of 05/02/08 cannot pass for the
    // expected one. The serial numbers are compared.
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateLett FROM Ecritures WHERE Numero = ") + QString::number(d))).serie,
        vb::DateSerial(2008, 3, 12).serie);
}

TEST_F(FenetreLettrageManuel, DepuisUneLigneDeSaisieLaLigneEstChoisieEtLeReste)
{
    const long d = ligne(100);
    const long r = ligne(-100);
    // The opening from an entry passes the entry's number as the second argument; the account is
    // left empty and found from the entry.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmLettrageManuel"), { QString(), QVariant::fromValue(r), 0 }));
    forms::DoEvents();
    frmLettrageManuel& f = fenetre();
    EXPECT_EQ(f.mode(), 2);
    // The code filter is hidden and the inversion disabled, since the selection has to keep the
    // origin line.
    EXPECT_FALSE(f.Saisie(frmLettrageManuel::ChampCode).Visible());
    EXPECT_FALSE(f.Bouton(frmLettrageManuel::BoutonInverser).Enabled());
    EXPECT_EQ(f.selection().nombre, 1);
    EXPECT_EQ(f.Texte(frmLettrageManuel::TexteSens).Caption(), QStringLiteral(" au crédit"));
    // The origin line stays selected.
    selectionne(f, ligneDe(f, r));
    EXPECT_EQ(f.selection().nombre, 1);
    // A second window is refused while this one is shown.
    frmLettrageManuel::OuvreDepuisListe(QStringLiteral("411000"), nullptr);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Veuillez quitter le lettrage en cours."));
    // The refusal must leave the open window usable, so the lettering is carried through after it.
    selectionne(f, ligneDe(f, d));
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonValider));
    forms::DoEvents();
    EXPECT_EQ(champ(d, QStringLiteral("CarLett")), QStringLiteral("ABA"));
    EXPECT_EQ(champ(r, QStringLiteral("CarLett")), QStringLiteral("ABA"));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmLettrageManuel"))) << "from an entry line the window closes";
    EXPECT_EQ(dao::DBEngine().Workspaces(0).transactionDepth(), 0) << "the lettering is committed";
}

TEST_F(FenetreLettrageManuel, UnCompteNonLettrableEstRefuseDepuisLaSaisie)
{
    ligne(100);
    // The latest entry on a product account, which is not marked as lettrable in the chart.
    const long produit = vb::CLng(valeur(QStringLiteral("SELECT Max(Numero) FROM Ecritures WHERE Compte = '706000'")));
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmLettrageManuel"), { QString(), QVariant::fromValue(produit), 0 }));
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Le compte n'est pas lettrable !"));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmLettrageManuel")));
}

// Opened from an entry line the code field is hidden: leaving a date of the period is what
// reloads the grid on the new period, the origin line still selected.
TEST_F(FenetreLettrageManuel, DepuisUneLigneDeSaisieQuitterUneDateDeLaPeriodeRechargeLaGrille)
{
    const long fevrier = ligne(100, vb::DateSerial(2008, 2, 5));
    const long r = ligne(-100, vb::DateSerial(2008, 3, 10));
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmLettrageManuel"), { QString(), QVariant::fromValue(r), 0 }));
    forms::DoEvents();
    frmLettrageManuel& f = fenetre();
    // Both lines are within the opening period, which makes the drop to one line below the effect
    // of the new date.
    ASSERT_EQ(f.grille().CurMaxLigne(), 2);
    pilote->focus(f.Saisie(frmLettrageManuel::ChampDebut));
    pilote->saisit(f.Saisie(frmLettrageManuel::ChampDebut), QStringLiteral("01/03/08"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    ASSERT_EQ(f.grille().CurMaxLigne(), 1) << "the February invoice is outside the new period";
    // 0 from ligneDe means the entry is no longer in the grid; the line that remains is the origin
    // one.
    EXPECT_EQ(ligneDe(f, fevrier), 0);
    EXPECT_EQ(f.selection().nombre, 1) << "the origin line is selected again";
    EXPECT_EQ(f.Texte(frmLettrageManuel::TexteSens).Caption(), QStringLiteral(" au crédit"));
}

// "&Euro;F8" (F8 while "&Délettrage;F8" is off) shows the account's amounts and the balance in
// francs, then back in euros; nothing is written and the selection is kept.
TEST_F(FenetreLettrageManuel, EuroMontreLesMontantsEnFrancsPuisEnEurosSansRienChanger)
{
    ligne(100);
    frmLettrageManuel& f = ouvre();
    selectionne(f, 1);
    ASSERT_EQ(f.Saisie(frmLettrageManuel::ChampSolde).Text(), QStringLiteral("100,00"));
    // F8 serves two buttons and goes to Euro only while the unlettering button is disabled, so
    // this is made sure of before the key is sent.
    ASSERT_FALSE(f.Bouton(frmLettrageManuel::BoutonDelettrage).Enabled());
    EXPECT_EQ(f.Bouton(frmLettrageManuel::BoutonEuro).ToolTipText(), QStringLiteral("Affichage Euro/franc"));
    pilote->touche(forms::vbKeyF8);
    forms::DoEvents();
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    // One euro is 6.55957 francs, so 100 euros show as 655.957, rounded to 655,96. The rate is a
    // floating-point number, hence the tolerance.
    EXPECT_NEAR(f.coursAffiche(), 6.55957, 1e-9);
    EXPECT_EQ(f.grille().Cours(), f.coursAffiche());
    EXPECT_EQ(f.Saisie(frmLettrageManuel::ChampSolde).Text(), QStringLiteral("655,96"));
    EXPECT_EQ(f.Texte(frmLettrageManuel::TexteSens).Caption(), QStringLiteral(" au débit"));
    EXPECT_EQ(f.selection().nombre, 1);
    // The conversion is applied for display, so the selection and the lettering still work on the
    // euro amounts.
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(1, QStringLiteral("DEBIT"))), 100) << "the grid keeps the stored amount";
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonEuro));
    forms::DoEvents();
    // A rate of 0 means that no conversion is applied.
    EXPECT_EQ(f.coursAffiche(), 0);
    EXPECT_EQ(f.Saisie(frmLettrageManuel::ChampSolde).Text(), QStringLiteral("100,00"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE CarLett <> ''")), 0);
}

// Another workstation lettering the account: the window is refused under the account's name and
// opens once the account is free.
class LettrageManuelDeuxPostes : public FenetreLettrageManuel
{
protected:
    void SetUp() override
    {
        FenetreLettrageManuel::SetUp();
        // The second registry acts as the other workstation and must be initialised before it
        // reserves anything.
        ASSERT_TRUE(autre.InitTache());
    }
    void TearDown() override
    {
        // The other workstation's registry is reset first, while the company set up by the base
        // class is still in place.
        autre.reinitialise();
        FenetreLettrageManuel::TearDown();
    }
    company::RegistreTaches autre;
};

TEST_F(LettrageManuelDeuxPostes, UnCompteLettreAilleursEstRefuseSousLeNomDuCompte)
{
    ligne(100);
    // An empty answer means the reservation is granted. The key contains the account's number, so
    // the lock covers this account and not lettering as a whole.
    ASSERT_TRUE(autre.ReserveTache(QStringLiteral("41=411000"), QStringLiteral("41=411000")).isEmpty());
    frmLettrageManuel::OuvreDepuisListe(QStringLiteral("411000"), nullptr);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Accès impossible - Compte 411000"));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("frmLettrageManuel")));
    // Released under the same key as it was reserved; the same opening then succeeds, which shows
    // that the lock was the sole obstacle.
    autre.EnleveTache(QStringLiteral("41=411000"));
    frmLettrageManuel& f = ouvre();
    EXPECT_EQ(f.grille().CurMaxLigne(), 1);
    pilote->clique(f.Bouton(frmLettrageManuel::BoutonQuitter));
    forms::DoEvents();
}

// Signe has to be taken into account along with Sens. Reading Sens alone would count the payment
// as a debit and give 100 + 40 = 140; with Signe -1 it is subtracted and the title shows 60,00.
TEST_F(FenetreLettrageManuel, LeSoldeDuTitreLitUneLigneDeLAncienneForme)
{
    ligne(100);
    const long reglement = ligne(-40);
    // The payment as older rows hold it: on the debit side, Signe -1.
    execute(QStringLiteral("UPDATE Ecritures SET Sens = 1, Signe = -1 WHERE Numero = ") + QString::number(reglement));
    frmLettrageManuel& f = ouvre();
    EXPECT_TRUE(f.Caption().endsWith(QStringLiteral("(Solde : 60,00)"))) << f.Caption().toStdString();
}

} // namespace
