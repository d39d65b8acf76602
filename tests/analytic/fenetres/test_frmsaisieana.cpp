// The analytic key window, the analytic entry and the deletion of analytic entries, driven as a
// user drives them: keys and clicks, message boxes answered by script.

#include "accounts/fenetres/frmpieces.h"
#include "accounts/pieces.h"
#include "analytic/fenetres/frmrepana.h"
#include "analytic/fenetres/frmrepanapiece.h"
#include "analytic/fenetres/frmsaisieana.h"
#include "analytic/fenetres/frmsupprana.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/fenetres/chainefenetre.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "grid/fenetres/frmscrollparam.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/analytique.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

using namespace analytic;

namespace {

// Builds a small company with journal AC, two accounts flagged for analytics and three posts, then
// opens the analytic windows by name and works them through the pilot. Windows whose work ends
// when they close are handled in a callback registered with quandAffichee before the opening call,
// because the callback runs while the window is shown. The others are fetched from the pilot after
// opening and closed by the test. Results are read back from three places: the window's own state,
// the key object passed to it, and the database rows. Handlers set a flag or fill a variable so
// that a window that never appeared makes the test fail.
class FenetresAnalytiques : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        // The base fixture must come first because the inserts below need its open database.
        // FlCAna is True on 601000 and 701000, which is what lets both accounts carry analytic
        // lines in these tests.
        SocieteFenetres::SetUp();
        enregistreFenetres();
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'M')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCAna) VALUES ('601000', 'Achats', True)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlCAna) VALUES ('701000', 'Ventes', True)"));
        for (const char* p : { "A1 Atelier", "A2 Bureau", "A3 Magasin" }) {
            // Each string splits at the first space into code and name, so "A1 Atelier" gives post
            // A1 named Atelier. A code containing a space would be cut in the wrong place.
            const QString t = QString::fromUtf8(p);
            execute(QStringLiteral("INSERT INTO PosteAna (Code, Nom) VALUES ('%1', '%2')")
                        .arg(t.section(u' ', 0, 0), t.section(u' ', 1)));
        }
    }
    void TearDown() override
    {
        // The openers are registered by name outside the fixture object, so each one is withdrawn
        // here, before the base fixture is torn down. A window added to the tests needs its name
        // in this list too.
        for (const char* n : { "FrmRepAna", "FrmFicheAna", "FrmRepAnaPiece", "FrmSaisieAna", "FrmSupprAna" })
            session::RetireOuvreur(QString::fromLatin1(n));
        SocieteFenetres::TearDown();
    }
    // Types `texte` in cell (ligne, colonne) of a grid and leaves it with Tab.
    void tape(grid::Scroll& g, qorctl::StdSais& saisie, int ligne, const QString& colonne, const QString& texte)
    {
        // Focus goes to the entry control first, since the arrow keys and the text are sent to
        // whatever holds it. Lines are counted from 1.
        pilote->focus(saisie);
        // The move stops after 20 presses, so a grid that refuses to change line makes the later
        // checks fail instead of hanging the test. Only one of the two loops does any work for a
        // given target.
        for (int i = 0; i < 20 && g.CurLig() < ligne; ++i)
            pilote->touche(forms::vbKeyDown);
        for (int i = 0; i < 20 && g.CurLig() > ligne; ++i)
            pilote->touche(forms::vbKeyUp);
        // The column is set directly and not reached by key, so the grid's own rules for moving
        // between cells apply only to the Tab that leaves the cell. That Tab is also what makes
        // the grid take the typed text.
        g.Curcol(colonne);
        pilote->saisit(saisie, texte);
        pilote->touche(forms::vbKeyTab);
    }
    // Gives one "code:amount" string per analytic row, in the order of Numero. The amount is Sens
    // times Montant with two decimals, so a credit of 100 on A1 reads "A1:-100.00".
    QStringList lignesAna()
    {
        QStringList r;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Code, Sens, Montant, NumEcr FROM EcrAna ORDER BY Numero"));
        while (!rs.Eof()) {
            r << QStringLiteral("%1:%2")
                     .arg(vb::CStr(rs(QStringLiteral("Code")).Value()).trimmed())
                     .arg(vb::CLng(rs(QStringLiteral("Sens")).Value()) * core::ValNum(rs(QStringLiteral("Montant")).Value()),
                         0, 'f', 2);
            rs.MoveNext();
        }
        rs.Close();
        return r;
    }
};

TEST_F(FenetresAnalytiques, UneCleLibreDe90DemandeConfirmationEtSolderLaComplete)
{
    // The key is passed to the window by address, so it must outlive the window, and the window's
    // result is read from it afterwards. With libre set no account is needed; the test on a key
    // without an account shows the refusal otherwise.
    session::CleRepartitionSaisie cle;
    cle.libre = true;
    bool vue = false;
    pilote->quandAffichee(QStringLiteral("FrmRepAnaPiece"), [&](forms::Form& form) {
        auto& f = static_cast<FrmRepAnaPiece&>(form);
        vue = true;
        EXPECT_EQ(f.Caption(), QStringLiteral("Répartition analytique"));
        // The post is typed in lower case and still finds A1, whose name then fills the DESP
        // column.
        tape(f.grille(), f.Saisie1, 1, QStringLiteral("POSTE"), QStringLiteral("a1"));
        EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, QStringLiteral("DESP"))), QStringLiteral("Atelier"));
        tape(f.grille(), f.Saisie1, 1, QStringLiteral("%"), QStringLiteral("60"));
        tape(f.grille(), f.Saisie1, 2, QStringLiteral("POSTE"), QStringLiteral("A2"));
        tape(f.grille(), f.Saisie1, 2, QStringLiteral("%"), QStringLiteral("30"));
        // 60 + 30 = 90 is distributed, which leaves 10. Both captions use the decimal comma.
        EXPECT_EQ(f.Texte(FrmRepAnaPiece::TexteTotal).Caption(), QStringLiteral("90,00"));
        EXPECT_EQ(f.Texte(FrmRepAnaPiece::TexteReste).Caption(), QStringLiteral("10,00"));
        // "&Non" keeps the window and saves nothing.
        pilote->messages().reponds(2);
        // The answer is queued before the click because the box is answered as soon as it appears.
        // With a total of 90 the validation has to ask.
        pilote->clique(f.Bouton(FrmRepAnaPiece::BoutonValider));
        ASSERT_FALSE(pilote->messages().boites().isEmpty());
        EXPECT_EQ(pilote->messages().boites().last().texte,
            QStringLiteral("La répartition analytique est différente de 100%.\n(répartition de 90,00%).\nConfirmez-vous "
                           "votre saisie ?"));
        EXPECT_TRUE(f.Visible());
        // A post typed twice is refused.
        tape(f.grille(), f.Saisie1, 3, QStringLiteral("POSTE"), QStringLiteral("A1"));
        EXPECT_EQ(pilote->messages().boites().last().texte, QStringLiteral(" Ce poste analytique est déjà utilisé."));
        // The refused post leaves no third line in the key: the count stays at 2, so the total is
        // still 90 when the remainder is taken.
        EXPECT_EQ(f.cle().nombre(), 2);
        image(form, QStringLiteral("cle-reste.png"));
        // The second line takes the remainder.
        f.grille().CurLig(2);
        pilote->clique(f.Bouton(FrmRepAnaPiece::BoutonSolder));
        EXPECT_EQ(f.cle().ligne(1).Pourcent, 40);
        // The number of boxes is noted first, because earlier boxes stay in the list. At exactly
        // 100 % the validation must add none.
        const qsizetype avant = pilote->messages().boites().size();
        pilote->clique(f.Bouton(FrmRepAnaPiece::BoutonValider));
        EXPECT_EQ(pilote->messages().boites().size(), avant);
    });
    session::OuvreFenetreParNom(QStringLiteral("FrmRepAnaPiece"), { QString(), QVariant::fromValue<void*>(&cle) });
    // Without this check a window that never opened would go unnoticed, since the expectations
    // inside the handler would simply not run.
    ASSERT_TRUE(vue);
    EXPECT_TRUE(cle.validee);
    // The list handed back is longer than the two posts entered: it holds at least one blank entry
    // after them, so a reader of the key has to stop at, or skip, an empty post.
    ASSERT_GE(cle.postes.size(), 3);
    EXPECT_EQ(cle.postes.at(0).poste, QStringLiteral("A1"));
    EXPECT_EQ(cle.postes.at(0).pourcent, 60);
    EXPECT_EQ(cle.postes.at(1).poste, QStringLiteral("A2"));
    EXPECT_EQ(cle.postes.at(1).pourcent, 40);
    EXPECT_TRUE(cle.postes.at(2).poste.isEmpty());
}

TEST_F(FenetresAnalytiques, LaCleDUneLigneDeModeleVaDansLeModele)
{
    accounts::ClsPiece p;
    ASSERT_TRUE(p.Init(QStringLiteral("LOYER"), accounts::ModeCreationCode));
    p.setNom(QStringLiteral("Loyer"));
    p.setType(QStringLiteral("A"));
    p.setCmpt(1, QStringLiteral("601000"));
    p.setSens(1, 1);
    ASSERT_NE(p.Maj(), accounts::MajNonEcrite);
    ASSERT_TRUE(p.Init(QStringLiteral("LOYER")));
    bool cle = false;
    // Two handlers are nested here. The model window's handler presses F5, which opens the key
    // window, whose handler runs to its end before the first one goes on. Both must be registered
    // before p.Affiche().
    pilote->quandAffichee(QStringLiteral("FrmRepAnaPiece"), [&](forms::Form& form) {
        auto& f = static_cast<FrmRepAnaPiece&>(form);
        cle = true;
        tape(f.grille(), f.Saisie1, 1, QStringLiteral("POSTE"), QStringLiteral("A1"));
        tape(f.grille(), f.Saisie1, 1, QStringLiteral("%"), QStringLiteral("70"));
        tape(f.grille(), f.Saisie1, 2, QStringLiteral("POSTE"), QStringLiteral("A2"));
        // Entering the percentage proposes the remainder.
        EXPECT_EQ(core::ValNum(f.grille().DonneeL(2, QStringLiteral("%"))), 30);
        pilote->touche(forms::vbKeyTab);
        EXPECT_EQ(f.Texte(FrmRepAnaPiece::TexteReste).Caption(), QStringLiteral("0,00"));
        // The Tab on a completed key may leave the window already closed, so the button is clicked
        // only while it is still visible.
        if (f.Visible()) pilote->clique(f.Bouton(FrmRepAnaPiece::BoutonValider));
    });
    pilote->quandAffichee(QStringLiteral("frmPieces"), [&](forms::Form& fenetre) {
        auto& f = static_cast<accounts::frmPieces&>(fenetre);
        pilote->focus(f.Saisie1);
        f.Grille()->CurLig(1);
        EXPECT_TRUE(f.Bouton(4).Enabled());
        pilote->touche(forms::vbKeyF5); // "&Ana.;F5"
        // Closing the key window marks the model's line with "P" in REPARTANNAL. The key itself is
        // written to PieceA with the model, after F2.
        EXPECT_EQ(vb::CStr(f.Grille()->DonneeL(1, QStringLiteral("REPARTANNAL"))), QStringLiteral("P"));
        pilote->touche(forms::vbKeyF2);
    });
    p.Affiche();
    ASSERT_TRUE(cle) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(valeur(QStringLiteral("SELECT Poste FROM PieceA WHERE Code = 'LOYER' AND Lig = 1 AND LigA = 1"))).trimmed(),
        QStringLiteral("A1"));
    EXPECT_EQ(core::ValNum(valeur(QStringLiteral("SELECT Sum(Pourcent) FROM PieceA WHERE Code = 'LOYER' AND Lig = 1"))), 100);
}

TEST_F(FenetresAnalytiques, UneCleDeCompteSansCompteNeMontreRien)
{
    // A default key has neither libre nor an account, so the window stops at a message. No handler
    // is registered, as no window is expected to appear.
    session::CleRepartitionSaisie cle;
    session::OuvreFenetreParNom(QStringLiteral("FrmRepAnaPiece"), { QString(), QVariant::fromValue<void*>(&cle) });
    EXPECT_EQ(textesBoites(), QStringList { QStringLiteral("Veuillez saisir le compte comptable") });
    EXPECT_FALSE(cle.validee);
    // This account is inserted without FlCAna, unlike those of SetUp. It exists, so the refusal
    // comes from the missing flag and not from an unknown account.
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('401000', 'Fournisseurs')"));
    cle.compte = QStringLiteral("401000");
    session::OuvreFenetreParNom(QStringLiteral("FrmRepAnaPiece"), { QString(), QVariant::fromValue<void*>(&cle) });
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Le compte 401000 n'est pas défini comme un compte gérant l'analytique."));
}

TEST_F(FenetresAnalytiques, UneLigneLibreSaisieSurUnPosteEstEcriteParF2)
{
    // A voucher of March whose charge line is distributed on A2 and A3.
    execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Etat, FlReport) VALUES (1, 'AC', #03/05/2008#, 1, False)"));
    // The entry line has number 7 and an amount of 200. The analytic rows below refer to it
    // through NumEcr and share that amount, 120 on A2 and 80 on A3.
    execute(QStringLiteral("INSERT INTO Ecritures (Numero, Piece, Journal, [Date], Reference, Compte, Montant, Sens, "
                           "Signe, LibManu, FlReport, FlAna) VALUES (7, 1, 'AC', #03/05/2008#, 'F1', '601000', 200, 1, "
                           "1, 'Fournitures', False, True)"));
    // k is the line number and k + 1 the post number, so k = 1 gives A2 with 120 and k = 2 gives
    // A3 with 80. Post A1 stays free for the line typed later.
    for (int k : { 1, 2 })
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal, Compte, "
                               "Reference) VALUES (7, %1, 'A%2', %3, 1, 1, #03/05/2008#, 'AC', '601000', 'F1')")
                    .arg(k)
                    .arg(k + 1)
                    .arg(k == 1 ? 120 : 80));
    session::OuvreFenetreParNom(QStringLiteral("FrmSaisieAna"));
    // The cast gives null when the window is absent or of another type, and the assertion then
    // stops the test before f is used.
    auto* f = dynamic_cast<FrmSaisieAna*>(forms::Pilote::fenetre(QStringLiteral("FrmSaisieAna")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Caption(), QStringLiteral("Saisie des écritures analytiques"));
    EXPECT_EQ(f->Saisie(FrmSaisieAna::ChampMois).Text(), QStringLiteral("03/08"));
    pilote->focus(f->Saisie(FrmSaisieAna::ChampJournal));
    // Tab is needed for the journal to be looked up. "ac" typed in lower case must find AC, whose
    // name then shows beside the field.
    pilote->saisit(f->Saisie(FrmSaisieAna::ChampJournal), QStringLiteral("ac"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f->Info(0).Caption(), QStringLiteral("Achats"));
    pilote->clique(f->LienCoche);
    // The tied lines first, then a free line typed below them.
    tape(f->grille(), f->Saisie1, 3, QStringLiteral("POSTE"), QStringLiteral("A1"));
    ASSERT_EQ(f->saisie().nombre(), 3);
    EXPECT_TRUE(f->saisie().ligne(0).liee());
    // Tied lines carry 1 in "LIEN", shown as the link picture; free lines 0.
    EXPECT_EQ(vb::CLng(f->grille().DonneeL(1, QStringLiteral("LIEN"))), 1);
    EXPECT_EQ(f->Ressource.Picture().size(), QSize(32, 16));
    tape(f->grille(), f->Saisie1, 3, QStringLiteral("DATE"), QStringLiteral("12/03/08"));
    tape(f->grille(), f->Saisie1, 3, QStringLiteral("COMPTE"), QStringLiteral("701000"));
    // A product account: moving forward into the debit sends the cursor to the credit.
    EXPECT_EQ(f->grille().Curcol(), QStringLiteral("CREDIT"));
    // Here the debit cell is chosen directly, so the jump to the credit does not prevent typing in
    // it. The debit total becomes 120 + 80 + 50 = 250.
    tape(f->grille(), f->Saisie1, 3, QStringLiteral("DEBIT"), QStringLiteral("50"));
    EXPECT_EQ(f->infoTotaux(0).Caption().trimmed(), QStringLiteral("250,00"));
    // A line holds a debit or a credit, not both: typing 100 in the credit clears the 50. The
    // totals become 200 and 100.
    tape(f->grille(), f->Saisie1, 3, QStringLiteral("CREDIT"), QStringLiteral("100"));
    EXPECT_EQ(f->saisie().ligne(2).Debit, 0);
    // The debit the credit replaced shows blank, not 0.
    EXPECT_EQ(f->grille().TexteAffiche(3, QStringLiteral("DEBIT")), QString());
    EXPECT_EQ(f->grille().TexteAffiche(3, QStringLiteral("CREDIT")), QStringLiteral("100,00"));
    EXPECT_EQ(f->infoTotaux(0).Caption().trimmed(), QStringLiteral("200,00"));
    EXPECT_EQ(f->infoTotaux(1).Caption().trimmed(), QStringLiteral("100,00"));
    image(*f, QStringLiteral("saisie-liees-et-libre.png"));
    pilote->clique(f->Bouton(FrmSaisieAna::BoutonValider));
    // The free line is written as a credit, hence -100, and comes last by Numero. The two tied
    // rows come out of the validation with their amounts unchanged.
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("A2:120.00"), QStringLiteral("A3:80.00"), QStringLiteral("A1:-100.00") }));
    // An entry number of 0 is what marks a row as free. The deletion test relies on the same rule.
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT NumEcr FROM EcrAna WHERE Code = 'A1'"))), 0);
    // The window starts again from the journal.
    EXPECT_TRUE(f->Saisie(FrmSaisieAna::ChampJournal).Text().isEmpty());
    EXPECT_EQ(f->saisie().nombre(), 0);
    pilote->clique(f->Bouton(FrmSaisieAna::BoutonQuitter));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmSaisieAna")));
}

TEST_F(FenetresAnalytiques, UnCodeSuiviDUnBlancDansLeLibelleDonneSonLibelleAutomatique)
{
    execute(QStringLiteral("INSERT INTO Libauto (Code, Nom) VALUES ('FA', 'Facture')"));
    // SetUp registers only the analytic windows. The complement belongs to the grid module, so its
    // opener has to be registered before the button is clicked.
    grid::enregistreFenetres(); // the complement window
    session::OuvreFenetreParNom(QStringLiteral("FrmSaisieAna"));
    auto* f = dynamic_cast<FrmSaisieAna*>(forms::Pilote::fenetre(QStringLiteral("FrmSaisieAna")));
    ASSERT_TRUE(f);
    pilote->focus(f->Saisie(FrmSaisieAna::ChampJournal));
    pilote->saisit(f->Saisie(FrmSaisieAna::ChampJournal), QStringLiteral("AC"));
    pilote->touche(forms::vbKeyTab);
    tape(f->grille(), f->Saisie1, 1, QStringLiteral("POSTE"), QStringLiteral("A1"));
    // The label is typed in the complement: "FA" then a space, an unknown code keeps its space.
    QStringList textes;
    // saisit replaces the content of the field, while forms::Pilote::tape sends keys after what is
    // there: "FA" replaces "ZZ ", then the space triggers the lookup and "Dupont" is added to
    // "Facture ".
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& zone = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 0);
        pilote->saisit(zone, QStringLiteral("ZZ"));
        forms::Pilote::tape(QStringLiteral(" "));
        textes << zone.Text();
        pilote->saisit(zone, QStringLiteral("FA"));
        forms::Pilote::tape(QStringLiteral(" "));
        textes << zone.Text();
        forms::Pilote::tape(QStringLiteral("Dupont"));
        textes << zone.Text();
        // F2 confirms the complement, which carries the label back to the line being entered. The
        // check on LibManu after the click depends on it.
        pilote->touche(forms::vbKeyF2);
    });
    pilote->clique(f->Bouton(FrmSaisieAna::BoutonComplement));
    // Lets the pending events run, so the complement's work is finished before its texts and the
    // line are compared.
    forms::DoEvents();
    EXPECT_EQ(textes, (QStringList { QStringLiteral("ZZ "), QStringLiteral("Facture "), QStringLiteral("Facture Dupont") }));
    EXPECT_EQ(f->saisie().ligne(0).LibManu, QStringLiteral("Facture Dupont"));
    // Up from line 1 goes back to the month.
    pilote->focus(f->Saisie1);
    f->grille().Curcol(QStringLiteral("POSTE"));
    pilote->touche(forms::vbKeyUp);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f->Saisie(FrmSaisieAna::ChampMois));
    pilote->clique(f->Bouton(FrmSaisieAna::BoutonQuitter));
}

TEST_F(FenetresAnalytiques, E90ChoisitLeFormatDeSaisieDesMontants)
{
    // "O": the main format, amounts typed with their sign; otherwise the second, positive only.
    for (const auto& [e90, signes] : { std::pair { "O", true }, std::pair { "N", false } }) {
        // The preference is written before the window opens, and the window is closed and opened
        // again for each value, so each turn sees the format chosen at its own opening.
        company::PutPref(QStringLiteral("E90"), QString::fromLatin1(e90));
        session::OuvreFenetreParNom(QStringLiteral("FrmSaisieAna"));
        auto* f = dynamic_cast<FrmSaisieAna*>(forms::Pilote::fenetre(QStringLiteral("FrmSaisieAna")));
        ASSERT_TRUE(f);
        for (const QString& id : { QStringLiteral("DEBIT"), QStringLiteral("CREDIT") }) {
            const auto c = f->grille().colonne(f->grille().GetNumCol(id, false));
            ASSERT_TRUE(c) << qPrintable(id);
            // Both amount columns follow the preference, and the suffix ";B" is expected in either
            // case.
            EXPECT_EQ(c->Format, (signes ? entry::FormatMontantsSignes() : entry::FormatMontants()) + QStringLiteral(";B"))
                << e90 << qPrintable(id);
        }
        pilote->clique(f->Bouton(FrmSaisieAna::BoutonQuitter));
        // The window must really be gone before the next turn, or the search by name could find
        // the one built with the earlier preference.
        ASSERT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmSaisieAna")));
    }
}

TEST_F(FenetresAnalytiques, LaSuppressionDemandeEtNeSupprimeQueLesLignesChoisies)
{
    // Each string holds the post, the date and the entry number. Dates between # signs are month
    // first, so A1 is a free line of 10 May, A2 a free line of 10 June and A3 a line of 12 May
    // tied to entry 7.
    for (const char* l : { "A1 05/10/2007 0", "A2 06/10/2007 0", "A3 05/12/2007 7" })
        execute(QStringLiteral("INSERT INTO EcrAna (NumEcr, Lig, Code, Montant, Sens, Signe, [Date], Journal) "
                               "VALUES (%3, %4, '%1', 10, 1, 1, #%2#, 'AC')")
                    .arg(QString::fromLatin1(l).section(u' ', 0, 0), QString::fromLatin1(l).section(u' ', 1, 1),
                        QString::fromLatin1(l).section(u' ', 2, 2))
                    .arg(QString::fromLatin1(l).startsWith("A2") ? 2 : 1));
    session::OuvreFenetreParNom(QStringLiteral("FrmSupprAna"));
    auto* f = dynamic_cast<FrmSupprAna*>(forms::Pilote::fenetre(QStringLiteral("FrmSupprAna")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Caption(), QStringLiteral("Suppression des écritures analytiques"));
    EXPECT_TRUE(f->Saisie(FrmSupprAna::ChampProvenance).Visible());
    // The fields take dates day first, unlike the SQL literals above, and the bounds are given in
    // reverse: from 31 May to 1 May.
    f->Saisie(FrmSupprAna::ChampDu).Text(QStringLiteral("31/05/07"));
    f->Saisie(FrmSupprAna::ChampAu).Text(QStringLiteral("01/05/07"));
    f->Saisie(FrmSupprAna::ChampProvenance).Text(QStringLiteral("E"));
    image(*f, QStringLiteral("suppression.png"));
    // "&Non": nothing goes.
    pilote->messages().reponds(2);
    pilote->clique(f->Bouton(FrmSupprAna::BoutonValider));
    EXPECT_EQ(textesBoites().last(), QStringLiteral("Voulez-vous vraiment annuler les écritures analytiques ?"));
    EXPECT_EQ(lignesAna().size(), 3);
    // The dates were put in order; "&Oui": the free line of May goes, the tied one and June stay.
    EXPECT_EQ(f->Saisie(FrmSupprAna::ChampDu).Text(), QStringLiteral("01/05/07"));
    pilote->messages().reponds(1);
    pilote->clique(f->Bouton(FrmSupprAna::BoutonValider));
    // A2 stays because of its date. A3 is inside the range but tied to entry 7, and with "E" as
    // provenance it stays as well.
    EXPECT_EQ(lignesAna(), (QStringList { QStringLiteral("A2:10.00"), QStringLiteral("A3:10.00") }));
    EXPECT_EQ(f->bilan().supprimees, 1);
    pilote->clique(f->Bouton(FrmSupprAna::BoutonQuitter));
    EXPECT_FALSE(forms::Pilote::fenetre(QStringLiteral("FrmSupprAna")));
}

TEST_F(FenetresAnalytiques, AvecAna100LaProvenanceEstCachee)
{
    // The preference is set before opening because the window decides on the field while it is
    // being built up. The previous test shows the field visible without it.
    company::PutPref(QStringLiteral("ANA100"), QStringLiteral("O"));
    session::OuvreFenetreParNom(QStringLiteral("FrmSupprAna"));
    auto* f = dynamic_cast<FrmSupprAna*>(forms::Pilote::fenetre(QStringLiteral("FrmSupprAna")));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Saisie(FrmSupprAna::ChampProvenance).Visible());
    EXPECT_TRUE(f->criteres().ana100);
    forms::Unload(*f);
}

} // namespace

namespace {

// "&Préférences": the window's own editor opens on the group "ANA" as its child; ANA100 is read
// again once the editor is closed.
TEST_F(FenetresAnalytiques, PreferencesOuvreLEditeurSurAnaPuisRelitAna100)
{
    // Starting from "N" makes the later True meaningful: it can then only come from a second
    // reading of the preference.
    company::PutPref(QStringLiteral("ANA100"), QStringLiteral("N"));
    session::OuvreFenetreParNom(QStringLiteral("FrmSaisieAna"));
    auto* f = dynamic_cast<FrmSaisieAna*>(forms::Pilote::fenetre(QStringLiteral("FrmSaisieAna")));
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->saisie().ana100());
    QString groupe;
    bool enfant = false;
    // The handler stands in for the user: it notes the group and the place in the window chain,
    // changes the stored preference directly, then closes the editor, since the entry window reads
    // ANA100 again only after that.
    pilote->quandAffichee(QStringLiteral("FrmPreference"), [&](forms::Form& p) {
        groupe = dynamic_cast<company::FrmPreference&>(p).editeur().Section;
        enfant = core::EstDansChaine(p);
        company::PutPref(QStringLiteral("ANA100"), QStringLiteral("O"));
        forms::Unload(p);
    });
    pilote->clique(f->Bouton(FrmSaisieAna::BoutonPreferences));
    EXPECT_EQ(groupe, QStringLiteral("ANA"));
    EXPECT_TRUE(enfant);
    EXPECT_TRUE(f->saisie().ana100());
    pilote->clique(f->Bouton(FrmSaisieAna::BoutonQuitter));
}

} // namespace
