// The consultation window through the forms test driver: a company with vouchers of 2007 and
// 2008 (the open years) and an archived voucher of 2006.

#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "consult/fenetres/frmconsult.h"
#include "consult/presentation.h"
#include "core/devises.h"
#include "core/divers.h"
#include "core/environnement.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/valeurs.h"
#include "editions/requeteecran.h"
#include "entry/fenetres/frmcontrepasse.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/proprietaires.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "print/fenetres/frmedtparam.h"
#include "print/impression.h"
#include "print/proprietaire.h"
#include "session/editionecran.h"
#include "session/listes.h"
#include "session/miseajour.h"
#include "session/sortieedition.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/print/impression_support.h"
#include "tests/support/popup.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <gtest/gtest.h>
#include <utility>

namespace {

using consult::frmConsult;

// Each test starts from two vouchers on the same customer account: FA1 of 100 in 2007 and FA2 of
// 50 in 2008. The expected figures below nearly all come from these two amounts, plus the 30 of
// the archived voucher where a test adds it. Changing an amount, a date or the account here means
// recomputing the balances, totals and line counts across the tests.
class FenetreConsultation : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the registration, the vouchers and the SQL updates
        // below work on the company it sets up.
        SocieteSaisieFenetres::SetUp();
        consult::enregistreFenetres();
        // The voucher numbers are kept because later tests address a voucher's header or lines
        // directly with "WHERE Piece = ". The reference, FA1 or FA2, serves where a test looks for
        // a line by its text.
        m_fa1 = pieceVT(vb::DateSerial(2007, 2, 10), QStringLiteral("FA1"), 100);
        m_fa2 = pieceVT(vb::DateSerial(2008, 3, 5), QStringLiteral("FA2"), 50);
        // The accounts as the chart's fields pad them, on nine digits.
        execute(QStringLiteral("UPDATE Ecritures SET Compte = Compte + '000' WHERE Len(Compte) = 6"));
        // The chart must get the same padding as the entry lines, 411000 becoming 411000000. With
        // only one table padded, the account of a line would no longer be equal to the account in
        // the chart.
        execute(QStringLiteral("UPDATE PlanCP SET Compte = Compte + '000' WHERE Len(Compte) = 6"));
        // This has to follow the padding, since it looks for the nine-digit account and would
        // update no row before it. The two amounts repeat the vouchers, 100 for 2007 and 50 for
        // 2008, so the account's totals agree with its lines.
        execute(QStringLiteral("UPDATE PlanCP SET DebitN = 100, DebitN1 = 50 WHERE Compte = '411000000'"));
        // The current lines numbered after the archived ones, as the years follow each other.
        execute(QStringLiteral("UPDATE Ecritures SET Numero = Numero + 1000"));
    }
    void TearDown() override
    {
        // The window's opener and its list ownership are both registered under the name
        // "frmConsult", outside the fixture object. They are withdrawn before the base fixture
        // closes down, so that the next SetUp registers them afresh.
        session::RetireOuvreur(QStringLiteral("frmConsult"));
        lists::RetireProprietaire(QStringLiteral("frmConsult"));
        SocieteSaisieFenetres::TearDown();
    }

    // An archived voucher of 2006: 411000 debit 30.
    void archive()
    {
        // The header and its line share Piece 1, and the line takes Numero 1, well below the
        // current lines, which SetUp moved up by 1000. That is what puts it first in the running
        // balance. The date literals are month first, as Access SQL reads them: #06/15/2006# is 15
        // June. Tests call this before the query runs, so that the line is there to be read.
        execute(QStringLiteral("INSERT INTO HEcrEnt (Piece, Journal, [Date], Devise, Etat) VALUES (1, 'VT', #06/15/2006#, 'E', 2)"));
        execute(QStringLiteral("INSERT INTO HEcritures (Numero, Piece, Ligne, [Date], Journal, Reference, Compte, Montant, Sens, "
                               "Signe, CarLett, CarRap, DevMontant) VALUES (1, 1, '001', #06/15/2006#, 'VT', 'AR1', '411000000', 30, 1, 1, "
                               "'', '', 30)"));
    }

    frmConsult& ouvreConsultation()
    {
        // A failed EXPECT does not stop the function, so the cast below still has to be checked.
        // The exception then ends the test, because a function returning a reference has nothing
        // to return without a window.
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsult")));
        // Pending events are run before the window is looked up, so that what its opening has
        // posted is done when the caller starts typing.
        forms::DoEvents();
        auto* f = dynamic_cast<frmConsult*>(forms::Pilote::fenetre(QStringLiteral("frmConsult")));
        if (!f) throw std::runtime_error("frmConsult is not open");
        return *f;
    }
    // Types the account and enters the grid.
    void consulte(frmConsult& f, const QString& compte)
    {
        // The steps follow the user's path. Tab leaves the account field, which completes a short
        // account to nine digits, and giving the focus to the grid runs the query. If lines are
        // already shown and the criteria differ, that last step raises the question about the
        // changed criteria, so a test must queue its answer before calling this.
        pilote->focus(f.Saisie(frmConsult::ChampCompte));
        pilote->saisit(f.Saisie(frmConsult::ChampCompte), compte);
        pilote->touche(forms::vbKeyTab);
        pilote->focus(f.Saisie1);
        forms::DoEvents();
    }
    // 411000000 over the three years, archived one included: three lines.
    frmConsult& consulteLesTroisAnnees()
    {
        // The archived voucher is inserted first, then the start date is moved back to 2006, and
        // only then is the account consulted. With the window's own period the archived line would
        // stay out of the result.
        archive();
        frmConsult& f = ouvreConsultation();
        pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/06"));
        consulte(f, QStringLiteral("411000000"));
        return f;
    }
    // Grid lines count from 1. A line without a running balance is skipped, so the list can be
    // shorter than the grid and its positions match the line numbers only when each line has a
    // balance.
    static QList<double> soldes(frmConsult& f)
    {
        QList<double> l;
        for (int i = 1; i <= f.grille()->CurMaxLigne(); ++i)
            if (const std::optional<vb::Currency> c = f.soldeCumule(i)) l << c->toDouble();
        return l;
    }

    long m_fa1 = 0, m_fa2 = 0;
};

// Running balances add up line after line: 30 from the archive, 30 + 100 = 130 with FA1, 130 + 50
// = 180 with FA2. The first three panels then give debit 180, credit 0 and balance 180.
TEST_F(FenetreConsultation, CompteSurDeuxExercicesSoldeCumuleEtTotaux)
{
    archive();
    frmConsult& f = ouvreConsultation();
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/06"));
    consulte(f, QStringLiteral("411000000"));
    ASSERT_NE(f.grille(), nullptr);
    EXPECT_EQ(f.grille()->CurMaxLigne(), 3);
    EXPECT_EQ(soldes(f), (QList<double> { 30, 130, 180 })) << "by account then line number, across both branches";
    // The archived lines sit in HEcritures and the current ones in Ecritures, so a period covering
    // both needs the two SELECTs joined in one query.
    EXPECT_TRUE(f.requeteCourante().contains(QStringLiteral(" UNION ALL ")));
    EXPECT_EQ(f.Caption(), QStringLiteral("Consultation - 411000000 Clients"));
    f.grille()->MoveCellule(2, QStringLiteral("DEBIT"));
    forms::DoEvents();
    EXPECT_DOUBLE_EQ(core::ValNum(f.grille()->DonneeL(2, QStringLiteral("SOLDECUM"))), 130.0);
    EXPECT_EQ(f.SaisiePan(0).Caption().trimmed(), QStringLiteral("180,00"));
    EXPECT_EQ(f.SaisiePan(1).Caption().trimmed(), QStringLiteral("0,00"));
    EXPECT_EQ(f.SaisiePan(2).Caption().trimmed(), QStringLiteral("180,00"));
    EXPECT_EQ(f.PanelLigne(1).Caption(), QStringLiteral("Débit/Crédit/Solde sur exercice N-1"));
    EXPECT_EQ(f.Totaux.Caption(), QStringLiteral("Nbre Lignes: 3"));
    // Any message box shown during the test is turned into a failure carrying its text, so an
    // unexpected question or error is named in the test report.
    for (const auto& b : pilote->messages().boites()) ADD_FAILURE() << b.texte.toStdString();
}

// With the period closed on 31/12/07 only FA1 remains. No archived year is touched, so the query
// has a single branch and no UNION. Panel 3 shows 100,00, the DebitN that SetUp wrote in the
// chart.
TEST_F(FenetreConsultation, ExerciceNSeulEtLibelleDuCompte)
{
    frmConsult& f = ouvreConsultation();
    pilote->saisit(f.Saisie(frmConsult::ChampFin), QStringLiteral("31/12/07"));
    consulte(f, QStringLiteral("411000000"));
    EXPECT_EQ(f.grille()->CurMaxLigne(), 1);
    EXPECT_FALSE(f.requeteCourante().contains(QStringLiteral("UNION")));
    EXPECT_EQ(f.PanelLigne(1).Caption(), QStringLiteral("Débit/Crédit/Solde compte sur exercice N"));
    EXPECT_EQ(f.SaisiePan(3).Caption().trimmed(), QStringLiteral("100,00"));
}

TEST_F(FenetreConsultation, OuverteAvecUnCompteEtUnePeriode)
{
    // This flag is set in the callback and tested after the opening. Without it, a window that
    // never appeared would skip the checks inside the callback and the test would still pass them
    // over.
    bool vue = false;
    // Opened with arguments, the window keeps its caller waiting until it closes. The checks
    // therefore have to be registered before the opening and run from inside it, while the window
    // is displayed.
    pilote->quandAffichee(QStringLiteral("frmConsult"), [&](forms::Form& w) {
        auto& f = dynamic_cast<frmConsult&>(w);
        vue = true;
        EXPECT_EQ(f.grille()->CurMaxLigne(), 2) << "the query runs at load";
        // Reached this way, the window hides the buttons that would lead on to other work on the
        // entry: analytics, matching, due dates, modification and reversal.
        for (int i : { frmConsult::BoutonAnalytique, frmConsult::BoutonLettrage, frmConsult::BoutonEcheances,
                 frmConsult::BoutonModifier, frmConsult::BoutonContrepasse })
            EXPECT_FALSE(f.Bouton(i).Visible()) << i;
        // Other criteria then the grid: the new query runs without the question.
        pilote->focus(f.Saisie(frmConsult::ChampCompte));
        // Six digits are typed, and the query is expected to hold '706000000', so the account was
        // completed on leaving the field. The empty list of message boxes checked at the end
        // proves that no question was asked.
        pilote->saisit(f.Saisie(frmConsult::ChampCompte), QStringLiteral("706000"));
        pilote->touche(forms::vbKeyTab);
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        EXPECT_TRUE(f.requeteCourante().contains(QStringLiteral("'706000000'")));
        // The window must be closed here, inside the callback, otherwise the call that opened it
        // would not return.
        forms::Unload(f);
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmConsult"), { QStringLiteral("411000000"), QStringLiteral("VT") }));
    EXPECT_TRUE(vue) << "the entry window's caller waits until the consultation closes";
    // The driver still holds the boxes shown while the window was open, so this one check after
    // the closing covers the whole visit.
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
}

TEST_F(FenetreConsultation, ChangerDeCompteDemandeEtNonGardeLesLignes)
{
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    // The query text is saved to prove that a refusal leaves it as it was, along with the two
    // lines on display.
    const QString avant = f.requeteCourante();
    // The answer is queued before the action that raises the question, since the box has to be
    // answered while that action is still running.
    pilote->messages().reponds(QStringLiteral("Non"));
    consulte(f, QStringLiteral("706000000"));
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Vous avez modifié les critères d'affichage")));
    EXPECT_EQ(f.requeteCourante(), avant);
    EXPECT_EQ(f.grille()->CurMaxLigne(), 2);
    pilote->messages().reponds(QStringLiteral("Oui"));
    // The refused account is still in its field, so the criteria still differ from the lines
    // shown. Leaving the grid and entering it again asks the question a second time, and "Oui" now
    // runs the query on 706000000.
    pilote->focus(f.Saisie(frmConsult::ChampCompte));
    pilote->focus(f.Saisie1);
    forms::DoEvents();
    EXPECT_TRUE(f.requeteCourante().contains(QStringLiteral("'706000000'")));
}

TEST_F(FenetreConsultation, CompteInconnuRemetLAncien)
{
    frmConsult& f = ouvreConsultation();
    // A first valid account is typed and left with Tab, so that the field has an accepted value,
    // 411000000, to come back to when 999 is refused.
    pilote->focus(f.Saisie(frmConsult::ChampCompte));
    pilote->saisit(f.Saisie(frmConsult::ChampCompte), QStringLiteral("411000"));
    pilote->touche(forms::vbKeyTab);
    pilote->focus(f.Saisie(frmConsult::ChampCompte));
    pilote->saisit(f.Saisie(frmConsult::ChampCompte), QStringLiteral("999"));
    // The account list drops down under the field: left without a choice.
    vztest::touchesDansPopup({ Qt::Key_Escape });
    // The Escape for the drop-down is prepared before this Tab, because the key press is what
    // opens the list and the list must find its answer waiting.
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_EQ(f.Saisie(frmConsult::ChampCompte).Text().trimmed(), QStringLiteral("411000000"));
}

// F4 on the account opens the chart on the account typed; an unknown journal opens the journals
// on the code typed (lists as long as a real chart: the list window, not a drop-down).
TEST_F(FenetreConsultation, LesListesSOuvrentSurCeQuiEstTape)
{
    // The threshold is global session state. Setting it to 0 makes any list count as long, and the
    // destructor puts the old value back even when an ASSERT leaves the test early.
    struct SansDeroulante
    {
        int seuil = std::exchange(session::etatChargement().CbSeuil, 0);
        ~SansDeroulante() { session::etatChargement().CbSeuil = seuil; }
    } sansDeroulante;
    frmConsult& f = ouvreConsultation();
    // The open lists are asked for again at each call instead of keeping a pointer, because the
    // test unloads one list window and then opens another. Null means that no list is open.
    auto liste = []() -> lists::frmQORListe* {
        const QList<lists::frmQORListe*> l = lists::ListesOuvertes();
        return l.isEmpty() ? nullptr : l.last();
    };
    pilote->focus(f.Saisie(frmConsult::ChampCompte));
    pilote->saisit(f.Saisie(frmConsult::ChampCompte), QStringLiteral("706"));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    ASSERT_NE(liste(), nullptr);
    EXPECT_EQ(liste()->liste().GetType(), QStringLiteral("LPC"));
    EXPECT_EQ(vb::CStr(liste()->liste().GetID()), QStringLiteral("706000000"));
    // The chart's window is closed before the journal is tried, so that the list found next can
    // only be the one opened by the journal field.
    forms::Unload(*liste());

    pilote->focus(f.Saisie(frmConsult::ChampJournal));
    // "V" matches no journal exactly, so leaving the field opens the list of journals, placed on
    // VT, whose code starts with what was typed.
    pilote->saisit(f.Saisie(frmConsult::ChampJournal), QStringLiteral("V"));
    pilote->touche(forms::vbKeyTab);
    forms::DoEvents();
    ASSERT_NE(liste(), nullptr);
    EXPECT_EQ(liste()->liste().GetType(), QStringLiteral("LJOURN"));
    EXPECT_EQ(vb::CStr(liste()->liste().GetID()), QStringLiteral("VT"));
    forms::Unload(*liste());
}

TEST_F(FenetreConsultation, EntreeSurUneLigneArchiveeNOuvreRien)
{
    archive();
    frmConsult& f = ouvreConsultation();
    // Both ends of the period are set within 2006, so that the archived line is the only one and
    // the cursor is on it when Enter is pressed.
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/06"));
    pilote->saisit(f.Saisie(frmConsult::ChampFin), QStringLiteral("31/12/06"));
    consulte(f, QStringLiteral("411000000"));
    ASSERT_EQ(f.grille()->CurMaxLigne(), 1);
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("Cette écriture n'appartient pas à")));
    // The message alone would not prove the refusal: the entry window must also be absent.
    EXPECT_EQ(forms::Pilote::fenetre(QStringLiteral("frmEcri")), nullptr);
}

TEST_F(FenetreConsultation, EntreeSurUnePieceDeclareeEnTvaNOuvreRien)
{
    // The declaration mark is written on the voucher's header before the consultation reads its
    // lines. The period then starts in 2008, which leaves FA2 alone in the grid and therefore
    // under the cursor.
    execute(QStringLiteral("UPDATE EcrEnt SET DeclarationTVA = '200801' WHERE Piece = ") + QString::number(m_fa2));
    frmConsult& f = ouvreConsultation();
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/08"));
    consulte(f, QStringLiteral("411000000"));
    ASSERT_EQ(f.grille()->CurMaxLigne(), 1);
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("Cette écriture a été déclarée en TVA,\nvous ne pouvez pas la modifier."));
}

// Enter on a line opens its voucher in the entry window and waits for it; there the line is
// deleted with "&Suppr.;F10" and the voucher left: back on the consultation, the line is gone.
TEST_F(FenetreConsultation, UneLigneSupprimeeDansLaPieceOuverteDisparaitDeLaConsultation)
{
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    ASSERT_EQ(f.grille()->CurMaxLigne(), 2);
    // The cursor starts on FA1, so one press moves it to FA2, whose voucher number is checked once
    // the entry window opens.
    pilote->touche(forms::vbKeyDown);
    bool ouverte = false;
    // The callback is registered before Enter is pressed, because the consultation waits for the
    // entry window and control comes back here only after that window has been dealt with.
    pilote->quandAffichee(QStringLiteral("frmEcri"), [&](forms::Form& w) {
        ouverte = true;
        auto& e = dynamic_cast<frmEcri&>(w);
        EXPECT_EQ(e.etat().entete.Piece, m_fa2);
        EXPECT_EQ(vb::CStr(e.grille().Donnee(colonne::Compte)), QStringLiteral("411000000"));
        // The answers are queued ahead of F10 and Escape, the keys that delete the line and leave
        // the voucher and that may each ask for confirmation.
        for (int i = 0; i < 4; ++i)
            pilote->messages().reponds(QStringLiteral("Oui"));
        pilote->touche(forms::vbKeyF10);
        forms::DoEvents();
        pilote->touche(forms::vbKeyEscape);
        forms::DoEvents();
    });
    pilote->touche(forms::vbKeyReturn);
    forms::DoEvents();
    ASSERT_TRUE(ouverte);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmEcri")));
    // The database is checked first, then the grid. One line left in the table shows that the
    // deletion was saved, and the grid's single balance of 100 shows that the window read the
    // table again.
    EXPECT_EQ(nombre(QStringLiteral("Ecritures WHERE Compte = '411000000'")), 1);
    EXPECT_EQ(f.grille()->CurMaxLigne(), 1) << "the consultation read its lines again";
    EXPECT_EQ(soldes(f), (QList<double> { 100.0 }));
}

TEST_F(FenetreConsultation, CouleursEtBoutonsSelonLEtatDeLaPiece)
{
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 2 WHERE Piece = ") + QString::number(m_fa1));
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 0 WHERE Piece = ") + QString::number(m_fa2));
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    f.grille()->MoveCellule(1, QStringLiteral("DEBIT"));
    // The colour is not read from the painted screen: formatting a line leaves its text colour in
    // the grid's ForeColor, which is why this call comes just before each colour check.
    f.SetFormatLigne(QString(), 1);
    EXPECT_EQ(f.grille()->ForeColor(), vb::RGB(255, 0, 0));
    EXPECT_FALSE(f.Bouton(frmConsult::BoutonModifier).Enabled());
    EXPECT_FALSE(f.Bouton(frmConsult::BoutonContrepasse).Enabled());
    f.grille()->MoveCellule(2, QStringLiteral("DEBIT"));
    f.SetFormatLigne(QString(), 2);
    EXPECT_EQ(f.grille()->ForeColor(), vb::RGB(0, 0, 255));
    EXPECT_TRUE(f.Bouton(frmConsult::BoutonModifier).Enabled());
    // The account changed without running again: the lines shown are grey.
    f.Saisie(frmConsult::ChampCompte).Text(QStringLiteral("706000"));
    f.SetFormatLigne(QString(), 2);
    EXPECT_EQ(f.grille()->ForeColor(), vb::RGB(128, 128, 128));
}

TEST_F(FenetreConsultation, ContrepassationDepuisUneLigne)
{
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    ASSERT_EQ(f.grille()->CurMaxLigne(), 2);
    // The reversal applies to the line under the cursor, here FA1 with its 100.
    f.grille()->MoveCellule(1, QStringLiteral("DEBIT"));
    forms::DoEvents();
    bool ouverte = false;
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& w) {
        ouverte = true;
        // The confirmation is answered by button number here, not by its caption, and queued
        // before the click that asks for it.
        pilote->messages().reponds(1);
        pilote->clique(dynamic_cast<entry::FrmContrePasse&>(w).Bouton(1));
    });
    f.Bouton_Click(frmConsult::BoutonContrepasse);
    forms::DoEvents();
    EXPECT_TRUE(ouverte);
    // Two vouchers plus the reversal make three headers. On the account, 100 + 50 - 100 leaves a
    // final balance of 50.
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
    EXPECT_EQ(f.grille()->CurMaxLigne(), 3) << "the reversed voucher is shown after the refresh";
    EXPECT_EQ(soldes(f).last(), 50.0);
}

TEST_F(FenetreConsultation, TailleMinimale)
{
    frmConsult& f = ouvreConsultation();
    // The size asked for is too small on purpose. The window is resized back to its minimum, and
    // the events are run before measuring so that the correction has taken place.
    f.Move(0, 0, 5000, 2000);
    forms::DoEvents();
    EXPECT_GE(f.Width(), frmConsult::LargeurMin);
    EXPECT_GE(f.Height(), frmConsult::HauteurMin);
}

TEST_F(FenetreConsultation, ProprietaireDeLaListeDesEcritures)
{
    // Both checks rest on the registration done in SetUp: the window can supply the owner of a
    // list, and its name no longer figures among the windows that have no opener.
    EXPECT_NE(lists::CreeProprietaire(QStringLiteral("frmConsult")), nullptr);
    EXPECT_FALSE(session::FenetresNonBranchees().contains(QStringLiteral("frmConsult")));
}

TEST_F(FenetreConsultation, ImageDeLaConsultation)
{
    archive();
    execute(QStringLiteral("UPDATE Ecritures SET CarLett = 'AA', FlEnc = True WHERE Compte = '411000000' AND Reference = 'FA1'"));
    execute(QStringLiteral("UPDATE Ecritures SET FlEch = 1 WHERE Compte = '411000000' AND Reference = 'FA2'"));
    execute(QStringLiteral("UPDATE EcrEnt SET Etat = 0, OrigineCreation = 'Transfert comptable' WHERE Piece = ") + QString::number(m_fa2));
    frmConsult& f = ouvreConsultation();
    // The information column, one of those the user adds from the header's menu, shown.
    const grid::ColonnePtr info = f.grille()->colonne(f.grille()->GetNumCol(QStringLiteral("INFO"), false));
    ASSERT_NE(info, nullptr);
    // Column position and width are set directly, so InitFnctTaille is called afterwards to lay
    // out the grid again. The width of 60 leaves room for several badges side by side.
    info->Localisation = grid::localisation::Grille;
    info->Largeur = 60;
    f.grille()->InitFnctTaille();
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/06"));
    consulte(f, QStringLiteral("411000000"));
    f.grille()->MoveCellule(2, QStringLiteral("DEBIT"));
    forms::DoEvents();
    // The badges: a green L and a blue T on the lettered line under VAT on encashment, a pink E,
    // a purple S and a dark green T on the simulated transferred voucher.
    const QImage grille = f.Picture1.widget()->grab().toImage();
    const int x = f.grille()->DimColonne(0, QStringLiteral("INFO"));
    // A band 58 pixels wide and 7 high is read around the middle of the line, just inside the 60
    // pixels of the column. The mask drops the alpha byte so that only red, green and blue are
    // compared. The test on the image's width keeps the reading from running off the right edge.
    auto couleursLigne = [&](int ligne) {
        QSet<QRgb> vues;
        const int y = f.grille()->zoneTexte(f.grille()->GetNumCol(QStringLiteral("INFO")), ligne).center().y();
        for (int dx = 0; dx < 58 && x + dx < grille.width(); ++dx)
            for (int dy = -3; dy <= 3; ++dy) vues.insert(grille.pixel(x + dx, y + dy) & 0xFFFFFF);
        return vues;
    };
    // A box's gradient runs from its colour lightened to its colour darkened: its middle tones.
    auto contient = [](const QSet<QRgb>& vues, const std::function<bool(int, int, int)>& teinte) {
        // One matching pixel is enough. The tests give ranges instead of exact colours because the
        // gradient spreads each badge over many tones.
        for (const QRgb c : vues)
            if (teinte(qRed(c), qGreen(c), qBlue(c))) return true;
        return false;
    };
    const QSet<QRgb> lt = couleursLigne(2);
    EXPECT_TRUE(contient(lt, [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; })) << "green L";
    EXPECT_TRUE(contient(lt, [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; })) << "blue T";
    const QSet<QRgb> gsc = couleursLigne(3);
    EXPECT_TRUE(contient(gsc, [](int r, int g, int b) { return r > 200 && b > 200 && g > 140 && g < 215; })) << "pink E";
    EXPECT_TRUE(contient(gsc, [](int r, int g, int b) { return g > 70 && g < 150 && r < 50 && b < 50; })) << "dark green T";
    EXPECT_FALSE(contient(couleursLigne(1), [](int r, int g, int b) { return g > 150 && r < 90 && b < 90; })) << "no badge";
    image(f, QStringLiteral("consultation.png"));
    // The window is then drawn at its minimum width with extra height, for a second picture of the
    // narrow layout. The lines must survive the resizing, hence the count checked last.
    f.Move(0, 0, frmConsult::LargeurMin, frmConsult::HauteurMin + 1500);
    forms::DoEvents();
    image(f, QStringLiteral("consultation-etroite.png"));
    EXPECT_EQ(f.grille()->CurMaxLigne(), 3);
}

// After Page Down, each line's running balance is painted once: the picture of its cell is the
// one it keeps once the cursor has passed over the line, and no two lines show the same picture.
TEST_F(FenetreConsultation, PageBasPeintLeSoldeCumuleUneSeuleFoisParLigne)
{
    frmConsult& f = consulteLesTroisAnnees();
    ASSERT_EQ(f.grille()->CurMaxLigne(), 3);
    pilote->touche(forms::vbKeyPageDown);
    forms::DoEvents();
    ASSERT_EQ(f.grille()->CurLig(), 3);
    const int colonne = f.grille()->GetNumCol(QStringLiteral("SOLDECUM"));
    auto cellules = [&] {
        const QImage grille = f.Picture1.widget()->grab().toImage();
        QList<QImage> l;
        for (int rang = 1; rang <= 2; ++rang) {
            const QRect r = f.grille()->zoneTexte(colonne, rang - f.grille()->PremiereLigneAff() + 1);
            l << grille.copy(r.adjusted(1, 1, -1, -1));
        }
        return l;
    };
    const QList<QImage> apresPageBas = cellules();
    ASSERT_EQ(apresPageBas.size(), 2);
    EXPECT_NE(apresPageBas[0], apresPageBas[1]) << "30,00 and 130,00";
    // The cursor up to the first line and back down to the last.
    for (const int touche : { forms::vbKeyUp, forms::vbKeyUp, forms::vbKeyDown, forms::vbKeyDown })
        pilote->touche(touche);
    // The cursor has gone 3, 2, 1, 2, 3, so it has been on both compared lines and is back where
    // the first picture was taken. Any difference left is in the cells themselves.
    forms::DoEvents();
    ASSERT_EQ(f.grille()->CurLig(), 3);
    const QList<QImage> apresPassage = cellules();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(apresPageBas[i] == apresPassage[i])
            << "line " << i + 1 << " painted otherwise before the cursor passed";
    for (const auto& b : pilote->messages().boites())
        ADD_FAILURE() << b.texte.toStdString();
}

// The period's dates show whole in their fields, the first digit too, beside the button of the
// period's list.
TEST_F(FenetreConsultation, LesDatesDeLaPeriodeSeLisentEntieres)
{
    frmConsult& f = ouvreConsultation();
    for (const int champ : { frmConsult::ChampDebut, frmConsult::ChampFin }) {
        f.Saisie(champ).Text(QStringLiteral("01/01/26"));
        forms::DoEvents();
        // The check needs the Qt line edit inside the form's control, because only that widget can
        // tell which character is drawn at a given point.
        auto* edition = f.Saisie(champ).widget()->findChild<QLineEdit*>();
        ASSERT_NE(edition, nullptr);
        // With the cursor at the end, a line edit too narrow for its text scrolls and hides the
        // beginning. This is the hardest case for the field's width.
        edition->setCursorPosition(edition->text().size());
        const QRect zone = edition->contentsRect();
        EXPECT_EQ(edition->text(), QStringLiteral("01/01/26"));
        // The point tested is 3 pixels inside the left edge. Position 0 there means that the first
        // digit is in view; a scrolled text would give a higher position.
        EXPECT_EQ(edition->cursorPositionAt(QPoint(zone.left() + 3, zone.center().y())), 0)
            << champ << ": the text's start scrolled out of sight";
    }
}

} // namespace

namespace {

class EditionEcranRetenue : public session::ServicesEditionEcran
{
public:
    // The request is copied into the list and reported as opened. The tests can then examine it
    // afterwards without any dynamic edition being displayed.
    bool OuvreEdEcran(session::ParamEdEcran& param) override
    {
        demandes << param;
        return true;
    }
    QList<session::ParamEdEcran> demandes;
};

TEST_F(FenetreConsultation, VdrVaDroitALEditionDynamique)
{
    EditionEcranRetenue edition;
    session::installeServicesEditionEcran(&edition);
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    // This start date is 1 June 2006, in the archived year. The edition must be refused with its
    // message, and before anything is prepared: no request recorded and no temporary table
    // created.
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/06/06"));
    f.Bouton_Click(frmConsult::BoutonVdr);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_TRUE(pilote->messages().boites().at(0).texte.startsWith(QStringLiteral("L'édition dynamique n'est pas réalisable")));
    EXPECT_TRUE(edition.demandes.isEmpty());
    EXPECT_FALSE(core::TableExiste(consult::TableTemporaire()));

    // From 2007 on the same button goes through. The temporary table then holds the two lines of
    // the account, one for each open year.
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/07"));
    f.Bouton_Click(frmConsult::BoutonVdr);
    session::installeServicesEditionEcran(nullptr);
    ASSERT_EQ(edition.demandes.size(), 1);
    EXPECT_EQ(nombre(consult::TableTemporaire()), 2);
}

// "&VDR" with views saved under "CONSULT": the pop-up lists them by name, the one chosen opens
// the dynamic edition (its rank plus 1 as the mode); leaving the pop-up opens nothing.
TEST_F(FenetreConsultation, VdrProposeLesVuesSauveesEtOuvreCelleChoisie)
{
    // The object returned is closed at once and not used further. What matters is that
    // SysContextes can be written to by the INSERTs that follow.
    editions::OuvreSysContextes(core::base().DbDossier).Close();
    // The third view belongs to another edition, "ANABIL". It is there to check the selection by
    // type, as only the views of "CONSULT" concern this window.
    for (const char* v : { "('CONSULT', 1, 'Par mois', False, '')",
             "('CONSULT', 2, 'Par journal', False, '')", "('ANABIL', 3, 'Autre edition', False, '')" })
        execute(QStringLiteral("INSERT INTO SysContextes (Type, Id, Nom, Defaut, Contexte) VALUES ")
            + QString::fromLatin1(v));
    EditionEcranRetenue edition;
    session::installeServicesEditionEcran(&edition);
    frmConsult& f = ouvreConsultation();
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/07"));
    consulte(f, QStringLiteral("411000000"));

    vztest::touchesDansPopup({ Qt::Key_Escape });
    f.Bouton_Click(frmConsult::BoutonVdr);
    EXPECT_TRUE(edition.demandes.isEmpty()) << "left without a choice";
    // The temporary table must be missing too, which shows that the lines are prepared only after
    // a view has been chosen.
    EXPECT_FALSE(core::TableExiste(consult::TableTemporaire()));

    // "Par journal" then "Par mois", in the order of their names.
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    f.Bouton_Click(frmConsult::BoutonVdr);
    // The service is withdrawn before the ASSERT below. A failing ASSERT leaves the function and
    // destroys the local recorder, which must not stay installed after that.
    session::installeServicesEditionEcran(nullptr);
    ASSERT_EQ(edition.demandes.size(), 1);
    // The choice numbered 2 reaches the edition as mode 3, by the rule of rank plus 1.
    EXPECT_EQ(f.vueChoisie(), 2);
    EXPECT_EQ(edition.demandes.at(0).Mode, 3);
    EXPECT_EQ(edition.demandes.at(0).TypeEdition, QStringLiteral("CONSULT"));
    EXPECT_EQ(nombre(consult::TableTemporaire()), 2);
    for (const auto& b : pilote->messages().boites())
        ADD_FAILURE() << b.texte.toStdString();
}

// "Euro;F8" shows the six totals in francs, a second press shows them again as computed; a new
// query while the grid is converted gives converted totals.
TEST_F(FenetreConsultation, EuroConvertitLesTotauxPuisLesRend)
{
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    // The six panels are read as one list, so that each stage of the test compares them all at
    // once: debit, credit and balance, twice.
    auto totaux = [&f] {
        QStringList l;
        for (int i = 0; i < 6; ++i)
            l << f.SaisiePan(i).Caption().trimmed();
        return l;
    };
    // Both groups of three give 150: the first from the lines shown, 100 + 50, the second from the
    // chart, where SetUp wrote the same two amounts.
    const QStringList euros { QStringLiteral("150,00"), QStringLiteral("0,00"), QStringLiteral("150,00"),
        QStringLiteral("150,00"), QStringLiteral("0,00"), QStringLiteral("150,00") };
    ASSERT_EQ(totaux(), euros);
    f.Bouton_Click(frmConsult::BoutonEuro);
    // At 6.55957 francs to the euro, 150 gives 983.9355, shown as 983,94.
    const QStringList francs { QStringLiteral("983,94"), QStringLiteral("0,00"), QStringLiteral("983,94"),
        QStringLiteral("983,94"), QStringLiteral("0,00"), QStringLiteral("983,94") };
    EXPECT_EQ(totaux(), francs);
    EXPECT_NE(f.grille()->Cours(), 0) << "the grid's amounts are converted too";
    // The query is run again while francs are on display. Its totals are computed in euros, so
    // they have to be converted once more, and the grid must not fall back to euros by itself.
    f.LanceConsultation();
    EXPECT_EQ(totaux(), francs) << "computed again, still in francs";
    f.Bouton_Click(frmConsult::BoutonEuro);
    EXPECT_EQ(totaux(), euros);
    // A rate of 0 is how the grid says that its amounts are not converted.
    EXPECT_EQ(f.grille()->Cours(), 0);
    for (const auto& b : pilote->messages().boites())
        ADD_FAILURE() << b.texte.toStdString();
}

} // namespace

namespace {

// Keeps the job the window asks for, then prints it to the recording device.
class MoteurRetenu : public print::MoteurImpression
{
public:
    bool ImprimeEdition(print::TravailImpression& travail) override
    {
        // The copy is taken before the base engine runs. The job is passed by reference and can be
        // modified, so this order keeps it as the window asked for it.
        travaux << travail;
        return print::MoteurImpression::ImprimeEdition(travail);
    }
    QList<print::TravailImpression> travaux;
};

// The content's edition models in the company's edition database, the careful printer allowed.
class EditionConsultation : public FenetreConsultation
{
protected:
    void SetUp() override
    {
        FenetreConsultation::SetUp();
        // A failed ASSERT in SetUp makes googletest skip the test body, while TearDown still runs.
        // A missing edition model is thus reported once, with the list of errors.
        ASSERT_TRUE(m_modeles.installe(donnees() + QStringLiteral("/PrmEdt.mdb"), QStringLiteral(VZ_CONTENU_EDITIONS)))
            << m_modeles.erreurs.join(u'\n').toStdString();
        print::installeMoteurImpression(&m_moteur);
        // The careful printer among the outputs the company allows; "Editer" adds the dynamic edition.
        company::PutPref(QStringLiteral("EDIT01"), QStringLiteral("O"));
    }
    void TearDown() override
    {
        // The engine is a member of this fixture, so it is taken out of the printing module before
        // the fixture is destroyed. The models are removed next, and the company is closed last.
        print::installeMoteurImpression(nullptr);
        m_modeles.desinstalle();
        FenetreConsultation::TearDown();
    }
    // "Editer", the print dialog answered with that output (its letter) and validated or not.
    void editer(frmConsult& f, const QString& sortie, bool valide = true)
    {
        // The print dialog is modal, so the reply is registered before the button is clicked. The
        // lambda takes the output letter and the choice by value because it runs later, from
        // within the dialog. Button 2 validates and button 1 cancels.
        pilote->pendantModal([sortie, valide](forms::Form& w) {
            auto& d = dynamic_cast<print::frmEdtParam&>(w);
            d.saisSortie.Valeur(vb::Variant(sortie));
            forms::Pilote::clique(d.Bouton(valide ? 2 : 1));
        });
        f.Bouton_Click(frmConsult::BoutonEditer);
    }

    print::test::ModelesDuContenu m_modeles;
    MoteurRetenu m_moteur;
};

TEST_F(EditionConsultation, EditerImprimeLesLignesAfficheesDansLeurOrdreAvecLeSoldeProgressif)
{
    archive();
    frmConsult& f = ouvreConsultation();
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/06"));
    pilote->saisit(f.Saisie(frmConsult::ChampFin), QStringLiteral("31/12/08"));
    consulte(f, QStringLiteral("411000000"));
    ASSERT_EQ(f.grille()->CurMaxLigne(), 3);

    // Cancelling is tried first, while the list of jobs is still empty, so the single job counted
    // afterwards can only come from the validated dialog.
    editer(f, QStringLiteral("I"), false);
    EXPECT_TRUE(m_moteur.travaux.isEmpty()) << "cancelled in the print dialog";

    editer(f, QStringLiteral("I"));
    ASSERT_EQ(m_moteur.travaux.size(), 1);
    const print::TravailImpression& t = m_moteur.travaux.first();
    EXPECT_EQ(t.TypeEdition, QStringLiteral("CONSULT"));
    EXPECT_EQ(t.NumEdition, 1);
    EXPECT_EQ(t.ModeSortie, QStringLiteral("I"));
    EXPECT_EQ(t.Titre, QStringLiteral("Consultation - 411000000 Clients"));
    // The job receives the query on display followed by its sort clause. Printing therefore reads
    // the same lines in the same order as the grid, on which the running balance depends.
    EXPECT_TRUE(t.Variables.contains({ QStringLiteral("INITSQL"), f.requeteCourante() + u' ' + f.clauseTri() }));

    const QStringList textes = m_modeles.fabrique.journal.textes();
    const std::string tout = textes.join(u'|').toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("Consultation - 411000000 Clients"))) << tout;
    EXPECT_TRUE(textes.contains(QStringLiteral("01/01/2006"))) << tout;
    EXPECT_TRUE(textes.contains(QStringLiteral("31/12/2008"))) << tout;
    // The archived line first, then 2007 and 2008, each with its running balance.
    const qsizetype ar1 = textes.indexOf(QStringLiteral("AR1"));
    // indexOf gives -1 for a missing text. Checking that AR1 is at 0 or more and then that the
    // positions increase also proves that FA1 and FA2 were printed.
    const qsizetype fa1 = textes.indexOf(QStringLiteral("FA1"));
    const qsizetype fa2 = textes.indexOf(QStringLiteral("FA2"));
    ASSERT_GE(ar1, 0) << tout;
    EXPECT_LT(ar1, fa1) << tout;
    EXPECT_LT(fa1, fa2) << tout;
    // The search starts at the voucher's own reference, so a balance printed earlier cannot
    // satisfy it: 130,00 has to come after FA1, and 180,00 after FA2.
    EXPECT_TRUE(textes.mid(fa1).contains(QStringLiteral("130,00"))) << tout;
    EXPECT_TRUE(textes.mid(fa2).contains(QStringLiteral("180,00"))) << tout;
    for (const auto& b : pilote->messages().boites()) ADD_FAILURE() << b.texte.toStdString();
}

// While a job prints: 1 opens the entry lines, the rubrics 20 to 25 give a line's amounts by its
// number (a credit line stored negative with Signe -1 reads as a credit of 40), 4 closes them; 12
// and 13 give an amount in francs.
TEST_F(EditionConsultation, RappelsDeLImpressionMontantsDesLignes)
{
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    // Sens = -1 selects the credit side of FA2, the sales line, and gives it an amount of -40 with
    // Signe -1. It is changed before the job starts, so that the rubrics read it in this form.
    execute(QStringLiteral("UPDATE Ecritures SET Signe = -1, Montant = -40, DevMontant = -40 WHERE Piece = ")
        + QString::number(m_fa2) + QStringLiteral(" AND Sens = -1"));
    // Line numbers are looked up by account and voucher instead of being written in the test,
    // since SetUp shifts them by 1000.
    auto numero = [this](const char* compte, long piece) {
        return static_cast<long>(
            core::ValNum(valeur(QStringLiteral("SELECT Numero FROM Ecritures WHERE Compte = '")
                + QString::fromLatin1(compte) + QStringLiteral("' AND Piece = ") + QString::number(piece))));
    };
    const long client = numero("411000000", m_fa1);
    const long vente = numero("706000000", m_fa2);
    // The arguments are taken by value, which gives FROMQORIMPR a list of its own at each call and
    // lets the tests pass them inline.
    auto demande = [&f](int code, QList<vb::Variant> args) { return f.FROMQORIMPR(code, args); };
    auto rubrique = [&](int numero, long ligne) {
        return core::ValNum(demande(
            print::ValeurRubrique, { vb::Variant(numero), vb::Variant(static_cast<std::int32_t>(ligne)) }));
    };
    EXPECT_EQ(vb::CStr(demande(print::ValeurRubrique,
                  { vb::Variant(20), vb::Variant(static_cast<std::int32_t>(client)) })),
        QString())
        << "no amount before the job starts";
    demande(print::ExemplaireDebute, {});
    // For the customer's line, 20, 21 and 22 give debit 100, credit 0 and balance 100. The sales
    // line, stored as -40 with Signe -1, gives debit 0, credit 40 and balance -40, and 24 and 25
    // repeat the last two. Number 999999 matches no line and must read as 0, not as an error.
    const struct
    {
        int rubrique;
        long ligne;
        double montant;
    } cas[] = { { 20, client, 100 }, { 21, client, 0 }, { 22, client, 100 }, { 20, vente, 0 },
        { 21, vente, 40 }, { 22, vente, -40 }, { 24, vente, 40 }, { 25, vente, -40 }, { 20, 999999, 0 } };
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(rubrique(c.rubrique, c.ligne), c.montant) << c.rubrique << ' ' << c.ligne;
    demande(print::ExemplaireTermine, {});
    // Once the job has ended, the same request is empty again, as before the start: the amounts
    // are available only between the two calls.
    EXPECT_EQ(vb::CStr(demande(print::ValeurRubrique,
                  { vb::Variant(20), vb::Variant(static_cast<std::int32_t>(client)) })),
        QString());
    // These conversions are asked for after the job has ended, so they do not need the entry lines
    // to be open. 100 euros give 655.957 francs, and 10 euros give 65.5957; the tolerance of 0.005
    // accepts either the exact or the rounded value.
    EXPECT_NEAR(
        core::ValNum(demande(print::ValeurCalculee, { vb::Variant(20), vb::Variant(100.0) })), 655.96, 0.005);
    EXPECT_NEAR(core::ValNum(demande(print::ValeurDeControle,
                    { vb::Variant(), vb::Variant(QStringLiteral("Debit")), vb::Variant(10.0) })),
        65.60, 0.005);
}

// "&Imprimer" of the list of entry lines, which the consultation owns, prints the list's view with
// the euro's rate for its converted amounts.
TEST_F(EditionConsultation, LaListeDesEcrituresSImprimeAvecLeCoursDeLEuro)
{
    lists::installeListes();
    session::DemandeListe d;
    d.code = QStringLiteral("LECR");
    ASSERT_TRUE(session::OuvreListe(d));
    const QList<lists::frmQORListe*> ouvertes = lists::ListesOuvertes();
    ASSERT_EQ(ouvertes.size(), 1);
    lists::Liste& liste = ouvertes.first()->liste();
    // The list must have found its owner before the print action is sent, as the printing is
    // carried out through the window that owns it.
    ASSERT_NE(liste.GetFeuille(), nullptr) << "the consultation's owner of the list";
    liste.EnvoieAction(6);
    forms::Unload(*ouvertes.first());
    ASSERT_EQ(m_moteur.travaux.size(), 1);
    EXPECT_EQ(m_moteur.travaux.first().TypeEdition, QStringLiteral("LECR"));
    // The rate is handed over as a multiplier, hence CoursDiviseur false. DepuisListe tells this
    // job from one started by the "Editer" button of the consultation.
    EXPECT_DOUBLE_EQ(m_moteur.travaux.first().Cours, core::TauxEuro());
    EXPECT_FALSE(m_moteur.travaux.first().CoursDiviseur);
    EXPECT_TRUE(m_moteur.travaux.first().DepuisListe);
}

TEST_F(EditionConsultation, EditerEnEditionDynamiqueOuvreLEditionEcran)
{
    EditionEcranRetenue edition;
    session::installeServicesEditionEcran(&edition);
    frmConsult& f = ouvreConsultation();
    pilote->saisit(f.Saisie(frmConsult::ChampDebut), QStringLiteral("01/01/07"));
    consulte(f, QStringLiteral("411000000"));
    // The same dialog as for paper is answered with "D". The request then goes to the screen
    // edition with a temporary table of two lines, and the print engine must receive nothing.
    editer(f, QStringLiteral("D"));
    session::installeServicesEditionEcran(nullptr);
    EXPECT_TRUE(m_moteur.travaux.isEmpty()) << "the dynamic edition is not printed";
    ASSERT_EQ(edition.demandes.size(), 1);
    EXPECT_EQ(nombre(consult::TableTemporaire()), 2);
}

} // namespace

namespace {

// The record sheets as the shell opens them: records what is asked and shows another code.
class FichesRetenues : public session::ServicesListes
{
public:
    bool FicheBranchee(const QString&) override { return true; }
    // The code returned differs from the value received for the account, 706000000 against
    // 411000000, so the test can see that the field really takes over what the sheet gives back.
    std::optional<QString> AfficheFiche(const QString& code, const QString& valeur, int) override
    {
        demandes << code + u'=' + valeur;
        return code == u"LPC" ? QStringLiteral("706000000") : QStringLiteral("VT");
    }
    QStringList demandes;
};

TEST_F(FenetreConsultation, F7OuvreLaFicheDuCompteOuDuJournalEtPrendSonCode)
{
    FichesRetenues fiches;
    // The service in place is remembered so that it can be put back at the end; the recorder is a
    // local object and must not remain installed after the test.
    session::ServicesListes* avant = &session::servicesListes();
    session::installeServicesListes(&fiches);
    frmConsult& f = ouvreConsultation();
    pilote->focus(f.Saisie(frmConsult::ChampCompte));
    pilote->saisit(f.Saisie(frmConsult::ChampCompte), QStringLiteral("411000000"));
    pilote->touche(forms::vbKeyF7);
    EXPECT_EQ(f.Saisie(frmConsult::ChampCompte).Text(), QStringLiteral("706000000"));
    // An empty journal: the sheet of a new journal, whose code the field takes.
    pilote->focus(f.Saisie(frmConsult::ChampJournal));
    // F7 is pressed on an empty field, which is why the request recorded for the journal reads
    // "LJOURN=" with nothing after the sign.
    pilote->touche(forms::vbKeyF7);
    EXPECT_EQ(f.Saisie(frmConsult::ChampJournal).Text(), QStringLiteral("VT"));
    // Elsewhere F7 only beeps.
    pilote->focus(f.Saisie(frmConsult::ChampReference));
    pilote->touche(forms::vbKeyF7);
    session::installeServicesListes(avant);
    // Three presses of F7 but only two requests: the one on the reference field must not have
    // asked for any sheet.
    EXPECT_EQ(fiches.demandes, QStringList({ QStringLiteral("LPC=411000000"), QStringLiteral("LJOURN=") }));
}

// The two dates are a period pair: F4 on either opens the period pop-up, and the pop-up and the
// registration go with the window.
TEST_F(FenetreConsultation, LesDatesSontUnePeriodeQueF4Ouvre)
{
    // A plain form stands in for the period pop-up. It is declared before the function that
    // returns its address, and it must outlive that function's registration.
    forms::Form popup(QStringLiteral("FrmPeriode"));
    QStringList champs;
    core::installeFenetrePeriode([&](core::EnregistrementPeriode& e) {
        champs << e.champ->Name() + QString::number(e.champ->Index());
        popup.Show();
        return &popup;
    });
    // The registered function refers to this test's local variables. The guard is destroyed before
    // them, as locals go in reverse order, and it acts even when an ASSERT ends the test early.
    const auto remet = qScopeGuard([] { core::installeFenetrePeriode(nullptr); });
    frmConsult& f = ouvreConsultation();
    core::EnregistrementPeriode* debut = core::ChampPeriodeEnregistre(f.Saisie(frmConsult::ChampDebut));
    ASSERT_NE(debut, nullptr);
    // The start field's registration points to the end field, which is what makes F4 on the end
    // date open the same period.
    EXPECT_EQ(debut->paire, &f.Saisie(frmConsult::ChampFin));
    EXPECT_EQ(debut->parametres, QStringLiteral("JMA"));
    pilote->focus(f.Saisie(frmConsult::ChampFin));
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_TRUE(core::PeriodeOuverte(f));
    EXPECT_EQ(champs, QStringList { QStringLiteral("Saisie%1").arg(frmConsult::ChampFin) });
    forms::Unload(f);
    EXPECT_FALSE(popup.Loaded()) << "the pop-up goes with its window";
}

TEST_F(FenetreConsultation, F11VaALaDerniereLigneEtCtrlAltORameneLesColonnes)
{
    frmConsult& f = consulteLesTroisAnnees();
    ASSERT_EQ(f.grille()->CurMaxLigne(), 3);
    EXPECT_EQ(f.grille()->CurLig(), 1);
    // 122 is the key code of F11.
    pilote->touche(122);
    EXPECT_EQ(f.grille()->CurLig(), 3);

    const QString origine = f.grille()->ListeGrille();
    f.grille()->GetCol(QStringLiteral("LIBM"))->Largeur = 7;
    // This ASSERT gives the last check its value: if the new width did not show in the grid's
    // description, the comparison after Ctrl+Alt+O would succeed without anything having been
    // restored.
    ASSERT_NE(f.grille()->ListeGrille(), origine);
    pilote->touche('O', forms::vbCtrlMask | forms::vbAltMask);
    EXPECT_EQ(f.grille()->ListeGrille(), origine);
}

} // namespace

namespace {

TEST_F(FenetreConsultation, PreferencesModifieesProposentLaNouvellePeriode)
{
    // The window's own preference editor, on the group "CONSULT", closed at once with a period of
    // the last 3 months; the window reads its period again only then.
    QStringList groupes;
    // The editor plays the user's visit: it notes the group shown, changes the period preference
    // and closes. It is registered again before the second click, so that both visits are handled
    // alike.
    const auto editeur = [&](forms::Form& p) {
        groupes << dynamic_cast<company::FrmPreference&>(p).editeur().Section;
        company::PutPref(QStringLiteral("CPER"), QStringLiteral("3"));
        forms::Unload(p);
    };
    frmConsult& f = ouvreConsultation();
    consulte(f, QStringLiteral("411000000"));
    const QString du = f.Saisie(frmConsult::ChampDebut).Text();
    const QString au = f.Saisie(frmConsult::ChampFin).Text();

    // After "Non" the preference is already saved but the two dates must not move, so the fields
    // are compared with the texts read before the click.
    pilote->messages().reponds(QStringLiteral("Non"));
    pilote->quandAffichee(QStringLiteral("FrmPreference"), editeur);
    f.Bouton_Click(frmConsult::BoutonPreferences);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).texte,
        QStringLiteral("Souhaitez-vous réactualiser la consultation en fonction des nouvelles préférences ?"));
    EXPECT_EQ(f.Saisie(frmConsult::ChampDebut).Text(), du);
    EXPECT_EQ(f.Saisie(frmConsult::ChampFin).Text(), au);

    // The preference has the same value as after the first visit. Only the answer differs, which
    // shows that the answer decides whether the period is read again.
    pilote->messages().reponds(QStringLiteral("Oui"));
    pilote->quandAffichee(QStringLiteral("FrmPreference"), editeur);
    f.Bouton_Click(frmConsult::BoutonPreferences);
    forms::DoEvents();
    const vb::Variant aujourdhui(vb::Date());
    EXPECT_EQ(f.Saisie(frmConsult::ChampFin).Text(), vb::Format(aujourdhui, QStringLiteral("dd/mm/yy")));
    // The expected start is computed from today, three months back, and so is the end date, so the
    // test does not depend on the day it runs.
    EXPECT_EQ(f.Saisie(frmConsult::ChampDebut).Text(),
        vb::Format(vb::Variant(vb::DateAdd(QStringLiteral("m"), -3, aujourdhui)), QStringLiteral("dd/mm/yy")));
    EXPECT_EQ(groupes, (QStringList { QStringLiteral("CONSULT"), QStringLiteral("CONSULT") }));
}

} // namespace
