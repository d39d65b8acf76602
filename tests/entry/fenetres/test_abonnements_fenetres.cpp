// The subscription entries window and the reversal window, driven as a user drives them.

#include "core/fenetres/chainefenetre.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/contrepassation.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmcontrepasse.h"
#include "entry/fenetres/frmecrauto.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "session/commandes.h"
#include "session/droits.h"
#include "session/miseajour.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

// Checks both windows by what they leave in the company database, in the message boxes and in the
// list of open windows. Each test hands quandAffichee a callback first, then opens the window by
// name; the callback runs while that call is still in progress, reads the window into locals of
// the test, and presses a button to close it. The expectations after the call then compare those
// locals and the stored rows. LOYER is the subscription the generation tests work on, and the
// reversal fixture below builds on this one.
class FenetresAbonnements : public SocieteSaisieFenetres
{
protected:
    // The base SetUp has to come first: it opens the company and creates journal VT and accounts
    // 411000 and 706000, which the LOYER rows name.
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        // LOYER: a monthly invoice on the 15th, last generated on 15/12/2007 (today 20/03/2008).
        execute(QStringLiteral("INSERT INTO PieceE (Code, Nom, Type, Devise, automatique, DebProg, FinProg, DateProg, "
                               "jourProg, Intervalle, Journal) VALUES ('LOYER', 'Loyer du local', 'V', 'E', True, "
                               "#01/01/2007#, #12/31/2008#, #12/15/2007#, 15, 1, 'VT')"));
        execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES "
                               "('LOYER', 1, '411000', 'Loyer', 1, '1196')"));
        execute(QStringLiteral("INSERT INTO PieceL (Code, Lig, Compte, LibManu, Sens, Formule) VALUES "
                               "('LOYER', 2, '706000', 'IDEM', -1, 'SOLDE')"));
    }
    void TearDown() override
    {
        // Openers are held by name for the whole session, so both are taken out here, before the
        // base fixture undoes its own part.
        session::RetireOuvreur(QStringLiteral("FrmEcrAuto"));
        session::RetireOuvreur(QStringLiteral("FrmContrepasse"));
        SocieteSaisieFenetres::TearDown();
    }
    // The argument is all that follows FROM, so it may be a bare table name or a table with its
    // WHERE clause.
    long nombre(const QString& sql) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql)); }
};

TEST_F(FenetresAbonnements, LesTroisMoisDusSontListesEtValiderLesEcrit)
{
    // Filled inside the callback and read after the window has closed, since the form can no
    // longer be questioned by then.
    QString legende;
    int lignes = 0;
    pilote->quandAffichee(QStringLiteral("FrmEcrAuto"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmEcrAuto&>(f);
        legende = w.Caption();
        lignes = w.Lignes().size();
        image(w, QStringLiteral("abonnements.png"));
        // Button 1 validates and button 0 quits, in this window as in the reversal window.
        pilote->clique(w.Bouton(1));
    });
    // The argument false asks for the window itself; true is the automatic mode of the next test.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmEcrAuto"), { false }));
    EXPECT_EQ(legende, QStringLiteral("Ecritures d'abonnements du 20/03/08"));
    // One month at a time from 15/12/2007, the dates due by 20/03/2008 are 15/01, 15/02 and 15/03;
    // 15/04 is still to come.
    EXPECT_EQ(lignes, 3);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmEcrAuto")));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 3);
    // DateProg has moved to the last date generated, so the same three months are not due again.
    EXPECT_EQ(vb::CDate(valeur(QStringLiteral("SELECT DateProg FROM PieceE WHERE Code = 'LOYER'"))).serie,
        vb::DateSerial(2008, 3, 15).serie);
}

TEST_F(FenetresAbonnements, EnModeAutomatiqueRienDeDuNOuvreAucuneFenetre)
{
    // With 15/03/2008 already generated, the next date is 15/04/2008, after today, so nothing is
    // due.
    execute(QStringLiteral("UPDATE PieceE SET DateProg = #03/15/2008#"));
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmEcrAuto"), [&](forms::Form& f) {
        vue = true;
        // Should the window appear after all, it is closed at once and the test fails on `vue`
        // instead of staying behind an open window.
        forms::Unload(f);
    });
    // Opening still answers true: having nothing to generate is not a failure.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmEcrAuto"), { true }));
    forms::DoEvents();
    EXPECT_FALSE(vue);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmEcrAuto")));
}

TEST_F(FenetresAbonnements, UneDateAvantLaPremiereDateSaisissableEstRefusee)
{
    // January 2008 is closed for VT, so the first date due, 15/01/2008, cannot be used. The list
    // then holds a single waiting line instead of the three of the first test.
    execute(QStringLiteral("UPDATE Journaux SET DernMoisClot = #01/31/2008# WHERE Code = 'VT'"));
    QList<entry::LigneAbonnement> avant, apres;
    pilote->quandAffichee(QStringLiteral("FrmEcrAuto"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmEcrAuto&>(f);
        avant = w.Lignes();
        image(w, QStringLiteral("abonnements-mois-clos.png"));
        // The answer is queued before the date is typed, because the refusal box comes up while
        // Enter is being handled.
        pilote->messages().reponds(1);
        pilote->focus(w.Saisie1);
        // 20/01/08 lies in the closed month and is refused; 01/02/08, typed next, is the first day
        // allowed and turns the line from waiting to selected for generation.
        pilote->saisit(w.Saisie1, QStringLiteral("20/01/08"));
        pilote->touche(forms::vbKeyReturn);
        pilote->saisit(w.Saisie1, QStringLiteral("01/02/08"));
        pilote->touche(forms::vbKeyReturn);
        apres = w.Lignes();
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmEcrAuto"), { false }));
    ASSERT_EQ(avant.size(), 1);
    EXPECT_EQ(avant.at(0).selection, entry::SelectionAttente);
    EXPECT_EQ(avant.at(0).observation, QStringLiteral("Mois clôturé : pas avant le 01/02/08"));
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    // The expected sentence has 58 characters, so left(60) keeps it whole, and a box with more
    // text after the date would not match.
    EXPECT_EQ(pilote->messages().boites().at(0).texte.left(60),
        QStringLiteral("vous devez saisir une date supérieure ou égale au 01/02/08").left(60));
    ASSERT_EQ(apres.size(), 1);
    EXPECT_EQ(apres.at(0).selection, entry::SelectionGenerer);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 0) << "Quitter writes nothing";
}

class FenetreContrePassation : public FenetresAbonnements
{
protected:
    // Stores a balanced voucher of 100 on VT dated 10/02/2008 and returns its number, which can be
    // read from `e` only once EcritPiece has written it.
    long facture()
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(vb::DateSerial(2008, 2, 10));
        entry::LigneEcriture client, vente;
        entry::InitLigneEcriture(client);
        client.Compte = QStringLiteral("411000");
        client.Montant = vb::Currency::fromDouble(100);
        client.Reference = QStringLiteral("FA0100");
        entry::InitLigneEcriture(vente);
        // The sales line takes the amount and reference of the customer line; only the account and
        // the sign then differ, which keeps the voucher balanced.
        vente = client;
        vente.Compte = QStringLiteral("706000");
        vente.Sens = -1;
        QList<entry::LigneEcriture> lignes { client, vente };
        EXPECT_TRUE(entry::EcritPiece(e, lignes));
        return e.Piece;
    }
};

TEST_F(FenetreContrePassation, ValiderEcritLaPieceInverseEtDitSonNumero)
{
    const long piece = facture();
    QString legende;
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmContrePasse&>(f);
        legende = w.Caption();
        EXPECT_FALSE(w.Saisie(entry::FrmContrePasse::ChampGenre).Enabled()) << "E90 is not O";
        image(w, QStringLiteral("contrepassation.png"));
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
    });
    // The window takes the voucher number as its second argument, the first being left empty.
    // fromValue is needed because QVariant has no constructor for a long.
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmContrepasse"), { QVariant(), QVariant::fromValue(piece) }));
    EXPECT_EQ(legende, QStringLiteral("Contrepasser pièce N°") + QString::number(piece));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 2);
    // The original gives +100 on 411000 and the reversal must give -100. Multiplying by both Sens
    // and Signe makes the sum zero whichever of the two carries the inversion.
    EXPECT_DOUBLE_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(Montant * Sens * Signe) FROM Ecritures WHERE Compte = '411000'"))), 0.0);
    ASSERT_FALSE(pilote->messages().boites().isEmpty());
    EXPECT_TRUE(pilote->messages().boites().last().texte.contains(QStringLiteral(" a été créée.")));
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmContrepasse")));
}

TEST_F(FenetreContrePassation, UnePieceDeReportEstRefuseeEtLaFenetreReste)
{
    const long piece = facture();
    // The flag is set directly in the table once the voucher is stored, so the refusal met is that
    // of the reversal and not of the writing.
    execute(QStringLiteral("UPDATE EcrEnt SET FlReport = True WHERE Piece = ") + QString::number(piece));
    bool ouverte = false;
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmContrePasse&>(f);
        pilote->messages().reponds(1);
        pilote->clique(w.Bouton(1));
        // Read between the refusal and the click on button 0, the only moment that shows the
        // refusal left the window open.
        ouverte = core::FenetreOuverte(QStringLiteral("FrmContrepasse"));
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmContrepasse"), { QVariant(), QVariant::fromValue(piece) }));
    EXPECT_TRUE(ouverte);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Erreur de Saisie"));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
}

// Without the right of voucher entry the reversal does not open and writes nothing.
TEST_F(FenetreContrePassation, SansLeDroitDeSaisieLaFenetreNeSOuvrePas)
{
    const long piece = facture();
    bool affichee = false;
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& f) {
        affichee = true;
        // Runs only if the window opens in spite of the refused right; quitting lets the opening
        // call return so that the expectations can report it.
        pilote->clique(dynamic_cast<entry::FrmContrePasse&>(f).Bouton(0));
    });
    session::droit(entry::OptionSaisieEcritures).Refusee = true;
    session::OuvreFenetreParNom(QStringLiteral("FrmContrepasse"), { QVariant(), QVariant::fromValue(piece) });
    // The right is session-wide, so it is given back before the expectations: a failing ASSERT
    // leaves the test at once and would otherwise keep it refused for later tests.
    session::droit(entry::OptionSaisieEcritures).Refusee = false;
    forms::DoEvents();
    EXPECT_FALSE(affichee);
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().boites().at(0).titre, QStringLiteral("Droit d'accès"));
    EXPECT_EQ(pilote->messages().boites().at(0).texte, QStringLiteral("L'accès à cette option ne\nvous est pas autorisé."));
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
    EXPECT_FALSE(core::FenetreOuverte(QStringLiteral("FrmContrepasse")));
}

TEST_F(FenetreContrePassation, F4DansLaDateOuvreLeCalendrierSurLeChamp)
{
    QList<QVariantList> ouvertures;
    // Stands in for the calendar and records the arguments it is opened with. It holds a reference
    // to a local list, so it must be removed before the test ends, ahead of the first ASSERT.
    session::EnregistreOuvreur(QStringLiteral("frmCalendrier"), [&](const QVariantList& a) { ouvertures << a; });
    const long piece = facture();
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmContrePasse&>(f);
        pilote->focus(w.Saisie(entry::FrmContrePasse::ChampDate));
        pilote->touche(forms::vbKeyF4);
        pilote->clique(w.Bouton(0));
    });
    EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("FrmContrepasse"), { QVariant(), QVariant::fromValue(piece) }));
    session::RetireOuvreur(QStringLiteral("frmCalendrier"));
    EXPECT_TRUE(pilote->messages().boites().isEmpty());
    ASSERT_EQ(ouvertures.size(), 1);
    EXPECT_EQ(ouvertures.at(0).at(0).toString(), QStringLiteral("FrmContrepasse"));
    // Argument 0 names the calling window and argument 2 gives the index of the field within it.
    EXPECT_EQ(ouvertures.at(0).at(2).toInt(), entry::FrmContrePasse::ChampDate);
    EXPECT_EQ(nombre(QStringLiteral("EcrEnt")), 1);
}

} // namespace

namespace {

// A journal code that does not exist opens the journals' list on the first code at or after the
// one typed; the field gets back the journal it held, both while the list shows and after it.
TEST_F(FenetreContrePassation, UnJournalInconnuOuvreLaListeSurLeCodeTape)
{
    lists::installeListes();
    // VX gives the list a code after the unknown VU: in the order VT, VU, VX, the first code at or
    // after VU is VX.
    execute(QStringLiteral(
        "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('VX', 'Ventes export', 'V', 'M')"));
    const long piece = facture();
    QString courant, pendant, apres;
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmContrePasse&>(f);
        // Registered from inside the first callback and before Tab is pressed, since leaving the
        // field is what brings up the list.
        pilote->quandAffichee(QStringLiteral("frmQORListe"), [&](forms::Form& l) {
            forms::DoEvents();
            courant = vb::CStr(dynamic_cast<lists::frmQORListe&>(l).liste().GetID());
            pendant = w.Saisie(entry::FrmContrePasse::ChampJournal).Text();
            // Escape leaves the list without choosing, so the VT read afterwards is the restored
            // journal and not a choice.
            pilote->touche(forms::vbKeyEscape);
        });
        // CbSeuil belongs to the session, not to the window: it is 0 only while the list is
        // exercised and is set to 20 before the window closes.
        session::etatChargement().CbSeuil = 0;
        pilote->focus(w.Saisie(entry::FrmContrePasse::ChampJournal));
        pilote->saisit(w.Saisie(entry::FrmContrePasse::ChampJournal), QStringLiteral("VU"));
        pilote->touche(forms::vbKeyTab);
        // The field is read again only after the list has gone; read earlier, it would merely
        // repeat `pendant`.
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
        forms::DoEvents();
        apres = w.Saisie(entry::FrmContrePasse::ChampJournal).Text();
        session::etatChargement().CbSeuil = 20;
        pilote->clique(w.Bouton(0));
    });
    session::OuvreFenetreParNom(QStringLiteral("FrmContrepasse"), { QVariant(), QVariant::fromValue(piece) });
    EXPECT_EQ(courant, QStringLiteral("VX"));
    EXPECT_EQ(pendant, QStringLiteral("VT"));
    EXPECT_EQ(apres, QStringLiteral("VT"));
}

} // namespace

namespace {

// The journal field's status text goes when the window loses the activation.
TEST_F(FenetreContrePassation, LaDesactivationEffaceLeTexteDeStatut)
{
    // A status panel that just keeps its last text, so core::TexteStatut can be read without a
    // main window.
    struct : core::PanneauStatut
    {
        QString t;
        QString texte() const override { return t; }
        void montre(const QString& texte) override { t = texte; }
    } statut;
    core::installePanneauStatut(&statut);
    const long piece = facture();
    // Starts as "?" so that the empty text expected at the end can only come from the callback
    // having run.
    QString dansLeChamp, apres = QStringLiteral("?");
    pilote->quandAffichee(QStringLiteral("FrmContrepasse"), [&](forms::Form& f) {
        auto& w = dynamic_cast<entry::FrmContrePasse&>(f);
        // The focus goes to the date first, so that the journal field really receives it and shows
        // its text even if it had the focus on opening.
        pilote->focus(w.Saisie(entry::FrmContrePasse::ChampDate));
        pilote->focus(w.Saisie(entry::FrmContrePasse::ChampJournal));
        dansLeChamp = core::TexteStatut();
        w.evtDeactivate();
        apres = core::TexteStatut();
        pilote->clique(w.Bouton(0));
    });
    session::OuvreFenetreParNom(QStringLiteral("FrmContrepasse"), { QVariant(), QVariant::fromValue(piece) });
    // The panel is a local object installed by address, so it is uninstalled before it goes out of
    // scope.
    core::installePanneauStatut(nullptr);
    EXPECT_EQ(dansLeChamp, QStringLiteral("F4 : Recherche journal ; F7 : Accès Fiche"));
    EXPECT_EQ(apres, QString());
}

} // namespace
