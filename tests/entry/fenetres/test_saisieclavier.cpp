// The entry window by the keyboard alone: after the journal and the month, Tab or Enter goes on to
// the first cell of the new voucher, where the digits typed land; an amount the cell proposes on
// arrival (the voucher's balance, the VAT of the line above) is selected, so that typing replaces
// it.

#include "company/preferences.h"
#include "core/valeurs.h"
#include "entry/colonnes.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/pilote.h"
#include "session/miseajour.h"
#include "tests/entry/fenetres/societe_fenetres_saisie.h"

#include <gtest/gtest.h>

namespace {

class SaisieClavier : public SocieteSaisieFenetres
{
protected:
    void SetUp() override
    {
        SocieteSaisieFenetres::SetUp();
        // Amounts proposed on a line without one, as a new company has it.
        company::PutPref(QStringLiteral("E22"), QStringLiteral("O"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, TxTVA) VALUES ('445710', 'TVA collectée', 20)"));
    }
    // The journal typed into the window just opened, then left by Tab for the month.
    frmEcri& ouvreEtTapeJournal(const QString& journal)
    {
        frmEcri& f = ouvre();
        pilote->focus(f.Saisie(frmEcri::ChampJournal));
        pilote->tape(journal);
        pilote->touche(forms::vbKeyTab);
        EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(frmEcri::ChampMois));
        return f;
    }
};

struct CasSortieMois
{
    const char* nom;
    int touche;
    const char* mois; // typed over the month proposed ("" the proposed one kept)
};

class SortieMois : public SaisieClavier, public ::testing::WithParamInterface<CasSortieMois>
{
};

TEST_P(SortieMois, LaPremiereCelluleDeLaPieceRecoitLesChiffresTapes)
{
    const CasSortieMois& c = GetParam();
    frmEcri& f = ouvreEtTapeJournal(QStringLiteral("VT"));
    if (*c.mois) {
        pilote->touche(forms::vbKeyHome);
        pilote->touche(forms::vbKeyEnd, forms::vbShiftMask);
        pilote->tape(QString::fromUtf8(c.mois));
    }
    pilote->touche(c.touche);
    EXPECT_EQ(f.etat().moisMemorise, QString::fromUtf8(*c.mois ? c.mois : "03/08"));
    ASSERT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
    EXPECT_EQ(f.grille().CurLig(), 1);
    // The reference is the journal's own ("A" numbering): the account is the first cell typed.
    EXPECT_EQ(f.grille().Curcol(), colonne::Compte);
    pilote->tape(QStringLiteral("411000"));
    EXPECT_EQ(f.Saisie1.Text(), QStringLiteral("411000"));
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

const CasSortieMois kSortiesMois[] = {
    { "TabApresUnMoisTape", forms::vbKeyTab, "02/08" },
    { "EntreeApresUnMoisTape", forms::vbKeyReturn, "02/08" },
    { "TabSurLeMoisPropose", forms::vbKeyTab, "" },
    { "EntreeSurLeMoisPropose", forms::vbKeyReturn, "" },
};

INSTANTIATE_TEST_SUITE_P(Clavier, SortieMois, ::testing::ValuesIn(kSortiesMois),
    [](const ::testing::TestParamInfo<CasSortieMois>& i) { return std::string(i.param.nom); });

// Going back is still going back: Shift+Tab from the month returns to the journal.
TEST_F(SaisieClavier, MajTabDepuisLeMoisRevientAuJournal)
{
    frmEcri& f = ouvreEtTapeJournal(QStringLiteral("VT"));
    pilote->touche(forms::vbKeyTab, forms::vbShiftMask);
    EXPECT_EQ(forms::Screen::ActiveControl(), &f.Saisie(frmEcri::ChampJournal));
}

struct CasProposition
{
    const char* nom;
    const char* compte; // the second line's account, after 411000 debit 1 200
    const char* propose; // what the credit cell shows on arrival
};

class Proposition : public SaisieClavier, public ::testing::WithParamInterface<CasProposition>
{
};

TEST_P(Proposition, LeMontantProposeEstSelectionneEtRemplaceParLaFrappe)
{
    const CasProposition& c = GetParam();
    frmEcri& f = ouvreEtTapeJournal(QStringLiteral("VT"));
    pilote->touche(forms::vbKeyTab);
    ASSERT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
    pilote->tape(QStringLiteral("411000"));
    tape(f, colonne::LibManu, QStringLiteral("Facture Dupont"));
    tape(f, colonne::Debit, QStringLiteral("1200"));
    ligneSuivante(f);
    ASSERT_EQ(f.grille().CurLig(), 2);
    pilote->tape(QString::fromUtf8(c.compte));
    for (int i = 0; i < 12 && !colonne::estMontant(f.grille().Curcol()); ++i)
        pilote->touche(forms::vbKeyReturn);
    // The proposal is on the credit side: the cursor goes there.
    ASSERT_EQ(f.grille().Curcol(), colonne::Credit);
    EXPECT_EQ(f.Saisie1.texteVisible(), QString::fromUtf8(c.propose));
    EXPECT_EQ(f.Saisie1.SelText(), QString::fromUtf8(c.propose));

    pilote->tape(QStringLiteral("1000"));
    EXPECT_EQ(f.Saisie1.texteVisible(), QStringLiteral("1000"));
    pilote->touche(forms::vbKeyReturn);
    EXPECT_EQ(core::ValNum(f.grille().DonneeL(2, colonne::Credit)), 1000);
    EXPECT_EQ(core::ValNum(f.grille().DonneeL(2, colonne::Debit)), 0);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
}

const CasProposition kPropositions[] = {
    { "LeSoldeDeLaPiece", "706000", "1 200,00" },
    { "LaTvaContenueDansLeMontantDuClient", "445710", "200,00" },
};

INSTANTIATE_TEST_SUITE_P(Clavier, Proposition, ::testing::ValuesIn(kPropositions),
    [](const ::testing::TestParamInfo<CasProposition>& i) { return std::string(i.param.nom); });

// A purchase by the keyboard alone in a purchase journal: the supplier's credit, then the charge,
// whose line stops in the debit cell where the voucher's balance is proposed. The VAT account is
// typed as the user remembers it (445660), which the chart does not hold: the chart opens on what
// was typed instead of the cell emptying without a word, the account sought and picked there comes
// back into the cell, and Enter goes on to the debit, where the rest of the balance is proposed.
TEST_F(SaisieClavier, AchatAuClavierUnCompteInconnuOuvreLePlanEtLaLigneVaAuDebit)
{
    lists::installeListes();
    session::etatChargement().CbSeuil = 0;
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('401000', 'Fournisseurs')"));
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('607000', 'Achats')"));
    execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom, TxTVA) VALUES ('445661', 'TVA déductible', 20)"));
    execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, NumPiece) VALUES ('AC', 'Achats', 'A', 'A', 'AC0001')"));
    frmEcri& f = ouvreEtTapeJournal(QStringLiteral("AC"));
    pilote->touche(forms::vbKeyTab);
    ASSERT_EQ(forms::Screen::ActiveControl(), &f.Saisie1);
    pilote->tape(QStringLiteral("401000"));
    tape(f, colonne::LibManu, QStringLiteral("Facture Moulin"));
    tape(f, colonne::Credit, QStringLiteral("300"));
    ligneSuivante(f);
    ASSERT_EQ(f.grille().CurLig(), 2);

    // The charge: Enter through the date, the currency and the label stops in the debit.
    pilote->tape(QStringLiteral("607000"));
    for (int i = 0; i < 12 && !colonne::estMontant(f.grille().Curcol()) && f.grille().CurLig() == 2; ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), colonne::Debit);
    EXPECT_EQ(f.Saisie1.SelText(), QStringLiteral("300,00"));
    pilote->tape(QStringLiteral("250"));
    ligneSuivante(f);
    ASSERT_EQ(f.grille().CurLig(), 3);

    pilote->tape(QStringLiteral("445660"));
    pilote->touche(forms::vbKeyReturn);
    const bool ouverte = pilote->attendOuverture(QStringLiteral("frmQORListe"));
    if (ouverte) {
        // The list opens on the account typed, which its search box shows: emptied, the account
        // sought is typed there, then chosen.
        for (int i = 0; i < 6; ++i)
            pilote->touche(forms::vbKeyBack);
        pilote->tape(QStringLiteral("445661"));
        pilote->touche(forms::vbKeyReturn);
        pilote->touche(forms::vbKeyReturn);
        pilote->attendFermeture(QStringLiteral("frmQORListe"));
    }
    session::etatChargement().CbSeuil = 20;
    ASSERT_TRUE(ouverte);
    EXPECT_TRUE(textesBoites().isEmpty()) << textesBoites().join(u'|').toStdString();
    EXPECT_EQ(vb::CStr(f.grille().DonneeL(3, colonne::Compte)), QStringLiteral("445661"));
    EXPECT_EQ(f.grille().Curcol(), colonne::Compte);
    for (int i = 0; i < 12 && !colonne::estMontant(f.grille().Curcol()) && f.grille().CurLig() == 3; ++i)
        pilote->touche(forms::vbKeyReturn);
    ASSERT_EQ(f.grille().Curcol(), colonne::Debit);
    EXPECT_EQ(f.grille().CurLig(), 3);
    EXPECT_EQ(f.Saisie1.SelText(), QStringLiteral("50,00"));
}

} // namespace
