// The voucher entry grid on a window's controls, driven through the forms test driver: the
// columns as the grid builds them, a line typed with the keyboard, a refused cell.

#include "core/fenetres/saisies.h"
#include "entry/cellules.h"
#include "entry/colonnes.h"
#include "entry/fenetres/grilleecritures.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/stdsais.h"
#include "core/valeurs.h"
#include "server/serveur.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

namespace {

// A window that holds the entry grid as the voucher entry window does: its picture, entry field
// and scroll bar, the column descriptions and the cell checks forwarded to the entry logic.
class FenetreGrille : public forms::Form, public grid::EvenementsScroll, public entry::HoteCellules
{
public:
    FenetreGrille()
        : Form(QStringLiteral("frmGrilleEcrituresTest"))
    {
    }
    // Members are destroyed in reverse order, so m_ecran goes before m_grille. Detaching here
    // keeps the grid from holding a destroyed screen if the window was not unloaded first.
    ~FenetreGrille() override { m_grille.ecran(nullptr); }

    forms::PictureBox Picture1 { this, QStringLiteral("Picture1") };
    forms::VScrollBar VScroll1 { this, QStringLiteral("VScroll1") };
    qorctl::StdSais Saisie1 { this, QStringLiteral("Saisie1") };

    grid::Scroll& grille() { return m_grille; }
    entry::CellulesSaisie& cellules() { return m_cellules; }
    // Read each time the grid asks for a column's description, so Form_Load fills it before the
    // grid is initialised.
    entry::ContexteColonnes contexte;
    // Status texts in the order the grid or the cell logic sent them, kept for the tests to
    // search.
    QStringList statuts;

    bool DescriptionColonne(const QString&, grid::Colonne& c, const QString& id) override
    {
        return entry::DescriptionColonne(c, id, contexte);
    }
    void CelluleGotFocus(const QString&) override { m_cellules.CelluleGotFocus(); }
    // A field that passes its own validation sends an empty error to the cell logic; otherwise the
    // message from ControleSaisie is sent. The boolean answer becomes -1 or 0, the Visual Basic
    // forms of true and false.
    int CelluleLostFocus(const QString&) override
    {
        const QString erreur = Saisie1.ValideSaisie() ? QString() : core::ControleSaisie(Saisie1);
        return m_cellules.CelluleLostFocus(erreur) ? -1 : 0;
    }
    void LigneGotFocus(const QString&) override { }
    // Lets the cursor leave a line without checking or saving it: these tests stop at the cells,
    // and nothing is written to the entries here.
    bool LigneLostFocus(const QString&) override { return true; }
    void ModificationColonnage() override { }
    void ForcerSortie(const QString&) override { }
    void retourentete2(const QString&) override { }
    void AfficheStatut(const QString& texte) override { statuts << texte; }

protected:
    void Construit() override
    {
        Caption(QStringLiteral("Saisie des écritures"));
        Move(0, 0, 12000, 4000);
        Picture1.Move(120, 120, 11600, 3000);
        Picture1.BackColor(0xFFFFFF);
        VScroll1.Move(11500, 120, 255, 3000);
    }
    // Prepares things in the order they depend on each other: the column context and the voucher
    // header, then the screen adapter, then the grid that uses both. The column positions come
    // last because they are read from the finished grid.
    void Form_Load() override
    {
        contexte.options.lues = true;
        contexte.numerotation = u'M';
        contexte.date = { QStringLiteral("Date:"), 2, QStringLiteral("JMA;R"), QString(), 60 };
        contexte.devise = { QStringLiteral("Monnaie:"), 0, QStringLiteral("4;M"), QString(), 50 };
        contexte.deviseEntete = QStringLiteral("E");
        // Measured on this window, so the text widths follow its font.
        contexte.largeurTexte = entry::LargeurTexteFenetre(*this);
        // The cell logic has a header of its own, separate from the column context. The currency E
        // and the numbering M are therefore set in both and must agree.
        m_cellules.entete.journal = QStringLiteral("AC");
        m_cellules.entete.typeJournal = QStringLiteral("A");
        m_cellules.entete.numerotation = u'M';
        m_cellules.entete.devise = QStringLiteral("E");
        // This date is what the DATE cell offers when the cursor reaches it.
        m_cellules.entete.date = QStringLiteral("20/03/08");
        m_cellules.options.lues = true;
        m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
        // Asks this window for the column descriptions, so contexte must be complete by now.
        entry::InitGrilleEcritures(m_grille, *m_ecran, *this, QStringLiteral("ECRITEST"), 0);
        m_grille.MajEcran(-1);
        m_cellules.gaucheDebit = m_grille.DimColonne(0, entry::colonne::Debit);
        m_cellules.gaucheCredit = m_grille.DimColonne(0, entry::colonne::Credit);
    }
    // Releases the account the cell logic may have reserved, then detaches the grid from its
    // screen, and destroys the screen last so that the grid does not point to a deleted object.
    void Form_Unload(int&) override
    {
        m_cellules.LibereCompteReserve();
        m_grille.ecran(nullptr);
        m_ecran.reset();
    }

private:
    // Declared before m_cellules, which is built on a reference to it and must be destroyed first.
    grid::Scroll m_grille;
    std::unique_ptr<grid::EcranForms> m_ecran;
    entry::CellulesSaisie m_cellules { m_grille, *this };
};

// Provides the currency, accounts and journal that the window's header and the typed lines refer
// to, and keeps track of the open window so that it is unloaded even when a test stops at a failed
// ASSERT.
class GrilleEcrituresFenetre : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('E', 'Euro', True)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, TxTVA) VALUES ('607000', 'Achats marchandises', 20)"));
        // The flag FlSGelD makes this account refuse a debit, which the last test relies on.
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, FlSGelD) VALUES ('622000', 'Honoraires', True)"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES ('AC', 'Achats', 'A')"));
    }
    void TearDown() override
    {
        // Unloaded before the base teardown, since Form_Unload still releases the reserved
        // account. The pointer is null if the test did not get as far as ouvre().
        if (m_fenetre) forms::Unload(*m_fenetre);
        SocieteFenetres::TearDown();
    }
    // Remembers the window before showing it, then gives the focus to the entry field so that the
    // driver's keys reach the grid. Events are processed after each step because both the display
    // and the change of focus must be complete before a test types.
    FenetreGrille& ouvre()
    {
        auto& f = forms::Instance<FenetreGrille>();
        m_fenetre = &f;
        f.Show();
        forms::DoEvents();
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        return f;
    }

private:
    FenetreGrille* m_fenetre = nullptr;
};

TEST_F(GrilleEcrituresFenetre, LesColonnesParDefautDansLOrdre)
{
    auto& f = ouvre();
    QStringList grille;
    // Grid columns are numbered from 1 to NbCol() inclusive. Hidden ones such as DesCompte are
    // skipped here, although their data can still be read.
    for (int i = 1; i <= f.grille().NbCol(); ++i) {
        const grid::ColonnePtr c = f.grille().colonne(i);
        if (c->affichee()) grille << c->Identifiant;
    }
    EXPECT_EQ(grille, (QStringList { "REF", "COMPTE", "DATE", "DEVISE", "LIBMANU", "DEBIT", "CREDIT", "ANA" }));
    EXPECT_EQ(f.grille().Style(), entry::StyleGrilleEcritures);
    EXPECT_EQ(f.grille().Maxligne(), 1000);
    // The complement width of a column comes from the window's font.
    EXPECT_GT(f.grille().GetCol(entry::colonne::DesCompte)->LargeurDansCompl,
        f.grille().GetCol(entry::colonne::Uni)->LargeurDansCompl);
    // The cursor starts in the first displayed column without any key being pressed.
    EXPECT_EQ(f.grille().Curcol(), entry::colonne::Ref);
}

TEST_F(GrilleEcrituresFenetre, UneLigneTapeeAuClavier)
{
    auto& f = ouvre();
    pilote->saisit(f.Saisie1, QStringLiteral("F12"));
    pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), entry::colonne::Compte);
    pilote->saisit(f.Saisie1, QStringLiteral("607000"));
    pilote->touche(forms::vbKeyReturn);
    // The account name is looked up when the COMPTE cell is left and stored in a column that is
    // not displayed by default.
    EXPECT_EQ(
        vb::CStr(f.grille().DonneeL(1, entry::colonne::DesCompte)), QStringLiteral("Achats marchandises"));
    // The cursor goes on to DATE, whose field already holds the date of the voucher header.
    EXPECT_EQ(f.grille().Curcol(), entry::colonne::Date);
    EXPECT_EQ(f.Saisie1.Text(), QStringLiteral("20/03/08"));
    EXPECT_TRUE(f.statuts.contains(QStringLiteral("Esc : Retour ; F4 : Recherche ; F7 : Accès fiche")));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(GrilleEcrituresFenetre, UnCompteInconnuGardeLeCurseur)
{
    auto& f = ouvre();
    // An empty reference is accepted, so Return alone moves from REF to COMPTE.
    pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), entry::colonne::Compte);
    pilote->saisit(f.Saisie1, QStringLiteral("999"));
    pilote->touche(forms::vbKeyReturn);
    // Account 999 is not in the chart of accounts: the cell refuses to be left, and the typed text
    // is cleared so that the user can start again.
    EXPECT_EQ(f.grille().Curcol(), entry::colonne::Compte);
    EXPECT_EQ(f.Saisie1.Text(), QString());
}

TEST_F(GrilleEcrituresFenetre, UnMontantRefuseParLeCompteGardeLeCurseur)
{
    auto& f = ouvre();
    pilote->touche(forms::vbKeyReturn);
    pilote->saisit(f.Saisie1, QStringLiteral("622000"));
    // Accepts the account and lands on DATE. The frozen account is not refused at this point; the
    // refusal comes when an amount is entered on the frozen side.
    pilote->touche(forms::vbKeyReturn); // DATE
    pilote->touche(forms::vbKeyReturn); // DEVISE
    pilote->touche(forms::vbKeyReturn); // LIBMANU
    pilote->saisit(f.Saisie1, QStringLiteral("Honoraires mars"));
    pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), entry::colonne::Debit);
    pilote->saisit(f.Saisie1, QStringLiteral("250"));
    pilote->touche(forms::vbKeyReturn);
    // The 250 is rejected as the cell is left: the cursor stays on DEBIT and the stored amount
    // still reads as 0.
    EXPECT_EQ(f.grille().Curcol(), entry::colonne::Debit);
    EXPECT_EQ(core::ValNum(f.grille().DonneeL(1, entry::colonne::Debit)), 0);
    // Exactly one message is expected, and the ASSERT also protects the access to the first text
    // below.
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_TRUE(textesBoites()[0].contains(QStringLiteral("gelé"))) << textesBoites()[0].toStdString();
    image(f, QStringLiteral("saisie-montant-refuse.png"));
}

} // namespace
