// The keys of the entry grid's cells, typed in the entry window: a voucher typed with Tab, Enter
// and the arrows, the editor keys of the cells (F11, Ctrl+L, the shortcut accounts, Ctrl+D, the
// automatic label after a blank), an amount typed on one side emptying the other, Ctrl+Entrée,
// Ctrl+Alt+O, and Escape leaving the voucher.

#include "company/preferences.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "entry/fenetres/frmecrigrille.h"
#include "grid/scroll.h"
#include "lists/fenetres/frmqorliste.h"
#include "lists/fenetres/ouverture.h"
#include "lists/proprietaires.h"
#include "platform/forms/pilote.h"
#include "session/commandes.h"
#include "session/miseajour.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"
#include "tests/support/popup.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCtrl = forms::vbCtrlMask;
constexpr int lettre(char c) { return forms::vbKeyA + (c - 'A'); }

class TouchesFenetre : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        // Shortcut accounts 1 and 3 of the sales journal, the second left empty.
        execute(QStringLiteral("UPDATE Journaux SET Cmpt1 = '411000', Cmpt3 = '706000' WHERE Code = 'VT'"));
        execute(QStringLiteral("INSERT INTO Libauto (Code, Nom) VALUES ('FA', 'Facture')"));
        execute(QStringLiteral("UPDATE Journaux SET NumPiece = 'OD0041' WHERE Code = 'OD'"));
    }
    // The first line of a sales invoice, left for the second: 411000, "Facture Dupont", 120.
    void premiereLigne(frmEcri& f)
    {
        tape(f, colonne::Compte, QStringLiteral("411000"));
        tape(f, colonne::LibManu, QStringLiteral("Facture Dupont"));
        tape(f, colonne::Debit, QStringLiteral("120"));
        ligneSuivante(f);
    }
    // Moves the cursor to the column of the current line without typing: back with Shift+Tab
    // to REF (the cursor passes over the proposed reference), forward with Enter otherwise.
    void vaA(frmEcri& f, const QString& id)
    {
        const int ligne = f.grille().CurLig();
        const int touche = id == colonne::Ref ? forms::vbKeyTab : forms::vbKeyReturn;
        const int shift = id == colonne::Ref ? forms::vbShiftMask : 0;
        for (int i = 0; i < 12 && f.grille().Curcol() != id; ++i)
            pilote->touche(touche, shift);
        ASSERT_EQ(f.grille().Curcol(), id);
        ASSERT_EQ(f.grille().CurLig(), ligne);
    }
    // The cursor on a cell, as a click puts it.
    void clique(frmEcri& f, int ligne, const QString& id)
    {
        f.grille().MoveCellule(ligne, id);
        forms::DoEvents();
        ASSERT_EQ(f.grille().CurLig(), ligne);
        ASSERT_EQ(f.grille().Curcol(), id);
    }
};

// One key in one cell: the text the entry field shows afterwards.
struct CasTouche
{
    const char* nom;
    const char* journal; // "OD" (manual numbering) for the REF cell, which "VT" fills itself
    int ligne; // 2: a first line is typed before, the second gets the account 706000
    const char* colonne;
    const char* avant; // typed into the cell before the key ("" nothing)
    int touche; // 0: `frappe` is typed instead
    int shift;
    const char* frappe;
    const char* attendu;
};

class CasToucheTest : public TouchesFenetre, public ::testing::WithParamInterface<CasTouche>
{
};

TEST_P(CasToucheTest, LaToucheDonneLeTexteAttendu)
{
    const CasTouche& c = GetParam();
    frmEcri& f = ouvreSurJournal(QString::fromUtf8(c.journal));
    if (c.ligne == 2) {
        premiereLigne(f);
        tape(f, colonne::Compte, QStringLiteral("706000"));
    }
    const QString id = QString::fromUtf8(c.colonne);
    vaA(f, id);
    if (*c.avant) pilote->saisit(f.Saisie1, QString::fromUtf8(c.avant));
    if (c.touche != 0)
        pilote->touche(c.touche, c.shift);
    else
        pilote->tape(QString::fromUtf8(c.frappe));
    EXPECT_EQ(f.grille().CurLig(), c.ligne);
    EXPECT_EQ(f.grille().Curcol(), id);
    EXPECT_EQ(f.Saisie1.Text(), QString::fromUtf8(c.attendu));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    if (c.touche == 0 && QByteArray(c.avant) == "FA") image(f, QStringLiteral("saisie-libelle-automatique.png"));
}

// The last references: FA0099 in VT, OD0041 in OD; line 2 of the cases has the account 706000 "Ventes".
const CasTouche kCasTouches[] = {
    { "F11DansRefDonneLaReferenceSuivante", "OD", 1, "REF", "X", forms::vbKeyF11, 0, "", "OD0042" },
    { "F11HorsDeRefNeChangeRien", "VT", 1, "LIBMANU", "Vente", forms::vbKeyF11, 0, "", "Vente" },
    { "CtrlLEnPremiereLigneDeRefDonneLeNumeroDePiece", "OD", 1, "REF", "X", lettre('L'), kCtrl, "", "0" },
    { "CtrlLEnPremiereLigneDuCompteNeChangeRien", "VT", 1, "COMPTE", "41", lettre('L'), kCtrl, "", "41" },
    { "CtrlLCopieLaCelluleDeLaLigneDessus", "VT", 2, "LIBMANU", "Autre", lettre('L'), kCtrl, "",
        "Facture Dupont" },
    // VT's shortcut accounts are 411000, none, 706000: packed, 706000 is the second.
    { "Ctrl2DonneLeDeuxiemeCompteNonVideDuJournal", "VT", 1, "COMPTE", "", forms::vbKey0 + 2, kCtrl, "",
        "706000" },
    { "Ctrl3AuDelaDesComptesRaccourcisVideLaCellule", "VT", 1, "COMPTE", "41", forms::vbKey0 + 3, kCtrl, "",
        "" },
    { "CtrlPave1DonneLePremierCompte", "VT", 1, "COMPTE", "", forms::vbKeyNumpad0 + 1, kCtrl, "", "411000" },
    { "Ctrl3HorsDuCompteNeChangeRien", "VT", 1, "LIBMANU", "Vente", forms::vbKey0 + 3, kCtrl, "", "Vente" },
    { "CtrlDAjouteLaDesignationDuCompte", "VT", 2, "LIBMANU", "Facture", lettre('D'), kCtrl, "",
        "Facture Ventes" },
    { "CtrlDHorsDuLibelleNeChangeRien", "OD", 2, "REF", "X", lettre('D'), kCtrl, "", "X" },
    { "UnCodeDeLibelleSuiviDUnBlancDonneSonLibelle", "VT", 1, "LIBMANU", "FA", 0, 0, " ", "Facture " },
    { "UnCodeInconnuSuiviDUnBlancGardeLeBlanc", "VT", 1, "LIBMANU", "FB", 0, 0, " ", "FB " },
    { "TroisCaracteresSuivisDUnBlancGardentLeBlanc", "VT", 1, "LIBMANU", "FAC", 0, 0, " ", "FAC " },
};

INSTANTIATE_TEST_SUITE_P(Touches, CasToucheTest, ::testing::ValuesIn(kCasTouches),
    [](const ::testing::TestParamInfo<CasTouche>& i) { return std::string(i.param.nom); });

// A whole invoice typed with Tab between the cells, Enter, and the arrows between the lines.
TEST_F(TouchesFenetre, UnePieceTapeeAvecTabEntreeEtFleches)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    // The cursor passes over the proposed reference.
    ASSERT_EQ(f.grille().Curcol(), colonne::Compte);
    pilote->saisit(f.Saisie1, QStringLiteral("411000"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.grille().Curcol(), colonne::Date);
    // Shift+Tab goes back one cell.
    pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    EXPECT_EQ(f.grille().Curcol(), colonne::Compte);
    EXPECT_EQ(f.Saisie1.Text(), QStringLiteral("411000"));
    tape(f, colonne::LibManu, QStringLiteral("Facture Martin"));
    tape(f, colonne::Debit, QStringLiteral("300"));
    // Down arrow: the line is written, the cursor on line 2, where a line without an account takes
    // no amount yet: the cursor goes back to the label.
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(f.grille().CurLig(), 2);
    EXPECT_EQ(f.grille().Curcol(), colonne::LibManu);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 1);
    // Back to the account with Shift+Tab.
    for (int i = 0; i < 6 && f.grille().Curcol() != colonne::Compte; ++i)
        pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    ASSERT_EQ(f.grille().Curcol(), colonne::Compte);
    ASSERT_EQ(f.grille().CurLig(), 2);
    pilote->saisit(f.Saisie1, QStringLiteral("706000"));
    tape(f, colonne::Credit, QStringLiteral("300"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(f.grille().CurLig(), 3);
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    // Up arrow back to a stored line: its cells, nothing written again.
    pilote->touche(forms::vbKeyUp);
    EXPECT_EQ(f.grille().CurLig(), 2);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(2, colonne::Compte)), QStringLiteral("706000"));
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Debit FROM EcrEnt"))), 300);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Credit FROM EcrEnt"))), 300);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

// A stored line takes an amount on the side its amount cells leave open; an amount typed on a side
// empties the other at once, and the totals follow; going through the cells without typing
// changes nothing.
TEST_F(TouchesFenetre, UnMontantTapeVideLAutreCoteDeLaLigne)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::Credit, QStringLiteral("150"));
    ligneSuivante(f);
    ASSERT_EQ(f.grille().CurLig(), 2);
    // A credit line keeps its debit cell locked; a 0 typed on the credit opens both sides again.
    // (The amount cells of the line left have the styles of that line: the account first.)
    clique(f, 1, colonne::Compte);
    clique(f, 1, colonne::Credit);
    EXPECT_EQ(f.grille().GetCol(colonne::Debit)->Style, entry::style::Affichage);
    // The voucher's totals: the credit panel shows the amount typed.
    f.AfficheTotaux(true);
    f.AfficheTotaux(true);
    ASSERT_TRUE(f.info(0).Caption().contains(QStringLiteral("pièce"))) << f.info(0).Caption().toStdString();
    EXPECT_EQ(f.info(2).Caption().contains(QStringLiteral("150")), true) << f.info(2).Caption().toStdString();
    pilote->saisit(f.Saisie1, QStringLiteral("0"));
    EXPECT_EQ(f.grille().GetCol(colonne::Debit)->Style, entry::style::Saisie);
    clique(f, 1, colonne::Debit);
    pilote->saisit(f.Saisie1, QStringLiteral("12"));
    EXPECT_EQ(core::ValNum(f.grille().DonneeL(1, colonne::Credit)), 0);
    EXPECT_FALSE(f.info(2).Caption().contains(QStringLiteral("150"))) << f.info(2).Caption().toStdString();
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures"))), 12);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM Ecritures"))), 1);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Credit FROM EcrEnt"))), 0);
    // The debit line keeps its credit cell locked.
    clique(f, 1, colonne::Compte);
    EXPECT_EQ(f.grille().GetCol(colonne::Credit)->Style, entry::style::Affichage);
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(1, colonne::Debit)), 12);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

TEST_F(TouchesFenetre, UneLigneStockeeParcourueSansFrappeGardeSesMontants)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::LibManu, QStringLiteral("Ventes mars"));
    tape(f, colonne::Credit, QStringLiteral("150"));
    ligneSuivante(f);
    pilote->touche(forms::vbKeyUp);
    // Through every cell of the line and out of it.
    ligneSuivante(f);
    EXPECT_EQ(f.grille().CurLig(), 2);
    EXPECT_EQ(vb::CDbl(f.grille().DonneeL(1, colonne::Credit)), 150);
    EXPECT_EQ(vb::CDbl(valeur(QStringLiteral("SELECT Montant FROM Ecritures"))), 150);
    EXPECT_EQ(vb::CLng(valeur(QStringLiteral("SELECT Sens FROM Ecritures"))), -1);
}

// Ctrl+Entrée makes the line an automatic line and goes on as Enter.
TEST_F(TouchesFenetre, CtrlEntreeEstUneLigneAutomatique)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    pilote->saisit(f.Saisie1, QStringLiteral("411000"));
    pilote->touche(forms::vbKeyReturn, kCtrl);
    EXPECT_EQ(f.cellules().modeLigne, 2);
    // An automatic line passes over the cells already complete, to the amount.
    EXPECT_EQ(f.grille().CurLig(), 1);
    EXPECT_EQ(f.grille().Curcol(), colonne::Debit);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("411000"));
}

// With E23 the first forward move of a line turns the guided mode on.
TEST_F(TouchesFenetre, AvecE23LaPremiereAvanceGuideLaLigne)
{
    company::PutPref(QStringLiteral("E23"), QStringLiteral("O"));
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    ASSERT_EQ(f.cellules().modeLigne, 0);
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(f.cellules().modeLigne, 1);
}

// Ctrl+Alt+O gives the grid its first layout and leaves the focus in the grid (Ctrl+O alone goes
// to the month field).
TEST_F(TouchesFenetre, CtrlAltOResteDansLaGrille)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    pilote->touche(lettre('O'), kCtrl | forms::vbAltMask);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
    EXPECT_EQ(f.grille().Curcol(), colonne::Compte);
    pilote->touche(lettre('O'), kCtrl);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(frmEcri::ChampMois));
}

// Escape in the grid leaves the voucher, balanced, and goes back to the journal; the window stays.
TEST_F(TouchesFenetre, EchapDansLaGrilleQuitteLaPieceEtRevientAuJournal)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    premiereLigne(f);
    tape(f, colonne::Compte, QStringLiteral("706000"));
    tape(f, colonne::Credit, QStringLiteral("120"));
    ligneSuivante(f);
    ASSERT_NE(f.etat().entete.Piece, 0);
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.etat().entete.Piece, 0);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(frmEcri::ChampJournal));
    EXPECT_EQ(f.etat().reference, QStringLiteral("FA0101"));
    EXPECT_EQ(nombre(QStringLiteral("Ecritures")), 2);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

} // namespace

namespace {

// F4 in COMPTE opens the chart of accounts for a choice; the account chosen comes back into the
// cell of the current line with its name.
TEST_F(TouchesFenetre, F4DansLeCompteChoisitDansLePlanComptable)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    // The short chart opens as a drop-down list under the cell: the third account (411000, 471000, 706000) is chosen.
    vztest::touchesDansPopup({ Qt::Key_Down, Qt::Key_Down, Qt::Key_Return });
    pilote->touche(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_EQ(f.cellules().champListe, QStringLiteral("Compte"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("706000"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::DesCompte)), QStringLiteral("Ventes"));
}

// The chart asked for on a typed account opens on it (the list window, not the drop-down).
TEST_F(TouchesFenetre, F4SurUnCompteTapeOuvreLePlanSurLui)
{
    lists::installeListes();
    session::etatChargement().CbSeuil = 0;
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    pilote->tape(QStringLiteral("70"));
    pilote->touche(forms::vbKeyF4);
    const bool ouverte = pilote->attendOuverture(QStringLiteral("frmQORListe"));
    if (ouverte) {
        pilote->touche(forms::vbKeyReturn);
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
    }
    session::etatChargement().CbSeuil = 20;
    ASSERT_TRUE(ouverte);
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("706000"));
}

// An account card as the entry window reaches it: asked for a new record it "saves" 467000.
class FicheCompteTest : public lists::FicheDeListe
{
public:
    explicit FicheCompteTest(QStringList& demandes)
        : m_demandes(demandes)
    {
    }
    QString FenetreFiche() const override { return QStringLiteral("frmFicheCompteTest"); }
    bool ChargeFiche(const QString& code, int mode) override
    {
        m_demandes << code + u'/' + QString::number(mode);
        return true;
    }
    void MontreFiche(const QString&) override
    {
        core::base().DbDossier.Execute(
            QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('467000', 'Débiteurs divers')"));
        m_code = QStringLiteral("467000");
    }
    QString CodeMontre() const override { return m_code; }

private:
    QStringList& m_demandes;
    QString m_code;
};

// F4 in COMPTE, then Insert in the chart: the list goes, an empty account card opens, and the
// account saved there lands in the cell with its name.
TEST_F(TouchesFenetre, F4PuisInserCreeLeCompteQuiVaDansLaCellule)
{
    lists::installeListes();
    QStringList demandes;
    session::EnregistreOuvreur(QStringLiteral("frmFicheCompteTest"), [](const QVariantList&) { });
    lists::EnregistreFiche(QStringLiteral("LPC"), [&demandes] { return std::make_unique<FicheCompteTest>(demandes); });
    session::etatChargement().CbSeuil = 0;
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    pilote->touche(forms::vbKeyF4);
    const bool ouverte = pilote->attendOuverture(QStringLiteral("frmQORListe"));
    session::etatChargement().CbSeuil = 20;
    ASSERT_TRUE(ouverte);
    auto* liste = dynamic_cast<lists::frmQORListe*>(pilote->fenetre(QStringLiteral("frmQORListe")));
    ASSERT_NE(liste, nullptr);
    EXPECT_TRUE(liste->BtnIco(3).Visible()) << "the chart offers its create icon";
    pilote->touche(forms::vbKeyInsert);
    pilote->attendFermeture(QStringLiteral("frmQORListe"));
    lists::RetireFiche(QStringLiteral("LPC"));
    EXPECT_EQ(demandes, QStringList { QStringLiteral("/3") }) << "an empty card, for a new account";
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("467000"));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::DesCompte)), QStringLiteral("Débiteurs divers"));
}

} // namespace

namespace {

// The keys of the complement zone's fields reach the cells' keys too: a shortcut account; a
// line command (Ctrl+Inser) from there only beeps and touches no line.
TEST_F(TouchesFenetre, LesTouchesDuComplementPassentParLesCellules)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    f.EvenementDansComplement(QStringLiteral("Scroll"), entry::evenement::ToucheBas,
        vb::Variant(forms::vbKey0 + 2), vb::Variant(kCtrl));
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(1, colonne::Compte)), QStringLiteral("706000"));
    const int lignes = f.grille().CurMaxLigne();
    f.EvenementDansComplement(QStringLiteral("Scroll"), entry::evenement::ToucheBas,
        vb::Variant(forms::vbKeyInsert), vb::Variant(kCtrl));
    EXPECT_EQ(f.grille().CurMaxLigne(), lignes);
    EXPECT_EQ(f.grille().CurLig(), 1);
}

} // namespace

namespace {

// A card reached from a list of the header: asked for a new record, it "saves" `code`.
class FicheCreee : public lists::FicheDeListe
{
public:
    FicheCreee(QString fenetre, QString insertion, QString code)
        : m_fenetre(std::move(fenetre))
        , m_insertion(std::move(insertion))
        , m_code(std::move(code))
    {
    }
    QString FenetreFiche() const override { return m_fenetre; }
    bool ChargeFiche(const QString&, int) override { return true; }
    void MontreFiche(const QString&) override
    {
        core::base().DbDossier.Execute(m_insertion);
        m_montre = m_code;
    }
    QString CodeMontre() const override { return m_montre; }

private:
    QString m_fenetre, m_insertion, m_code, m_montre;
};

struct CasCreationEntete
{
    int champ;
    const char* liste;
    const char* insertion;
    const char* code;
    const char* attendu; // the header field once the card is saved
};

// F4 in the journal field and in the voucher's label field opens the list with its create icon;
// Insert there opens an empty card, and the code saved on it comes into the field.
TEST_F(TouchesFenetre, F4DansLEnteteOffreLaCreationEtPrendLeCodeCree)
{
    lists::installeListes();
    company::MagasinPreferences& p = company::preferences();
    p.Parametre = QStringLiteral("VT");
    p.PutPref(QStringLiteral("EENT"), QStringLiteral("O"));
    p.Parametre.clear();
    session::EnregistreOuvreur(QStringLiteral("frmFicheCreee"), [](const QVariantList&) {});
    const CasCreationEntete cas[] = {
        { frmEcri::ChampJournal, "LJOURN",
            "INSERT INTO Journaux (Code, Nom, Type, NumAuto) VALUES ('AC', 'Achats', 'A', 'A')", "AC", "AC" },
        { frmEcri::ChampLibelle, "LLIBAUTO", "INSERT INTO Libauto (Code, Nom) VALUES ('AV', 'Avoir')", "AV",
            "Avoir " },
    };
    session::etatChargement().CbSeuil = 0;
    for (const CasCreationEntete& c : cas) {
        SCOPED_TRACE(c.liste);
        const QString liste = QString::fromLatin1(c.liste);
        lists::EnregistreFiche(liste, [&c] {
            return std::make_unique<FicheCreee>(
                QStringLiteral("frmFicheCreee"), QString::fromUtf8(c.insertion), QString::fromLatin1(c.code));
        });
        frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
        pilote->focus(f.Saisie(c.champ));
        pilote->touche(forms::vbKeyF4);
        const bool ouverte = pilote->attendOuverture(QStringLiteral("frmQORListe"));
        auto* l = dynamic_cast<lists::frmQORListe*>(pilote->fenetre(QStringLiteral("frmQORListe")));
        if (ouverte && l) {
            EXPECT_EQ(l->liste().GetType(), liste);
            EXPECT_TRUE(l->BtnIco(3).Visible()) << "the list offers its create icon";
            pilote->touche(forms::vbKeyInsert);
            pilote->attendFermeture(QStringLiteral("frmQORListe"));
        }
        lists::RetireFiche(liste);
        ASSERT_TRUE(ouverte);
        EXPECT_EQ(f.Saisie(c.champ).Text(), QString::fromUtf8(c.attendu));
        forms::Unload(f);
        forms::DoEvents();
    }
    session::etatChargement().CbSeuil = 20;
}

} // namespace

namespace {

// The shortcut accounts list beside COMPTE goes when the window loses the activation and comes
// back with it; activation hides the counter-value panel and, while a model is laid into the
// grid, gives the grid's input the focus.
TEST_F(TouchesFenetre, LActivationRendLaListeDesComptesEtCacheLePanneauEuro)
{
    frmEcri& f = ouvreSurJournal(QStringLiteral("VT"));
    vaA(f, colonne::Compte);
    ASSERT_TRUE(entry::GrilleComptesOuverte());
    f.evtDeactivate();
    EXPECT_FALSE(entry::GrilleComptesOuverte());
    f.PanelEuro.Visible(true);
    f.evtActivate();
    EXPECT_TRUE(entry::GrilleComptesOuverte());
    EXPECT_FALSE(f.PanelEuro.Visible());

    pilote->focus(f.PictureEnt);
    forms::DoEvents();
    f.cellules().applique = true;
    f.evtActivate();
    f.cellules().applique = false;
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
}

} // namespace
